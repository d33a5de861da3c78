#include "platform/DeleteFolderTree.h"
#include "platform/win32/WideText.h"

#include <vector>
#include <windows.h>

namespace sonvark::platform {

namespace {

// Deep enough for any real tree; it also bounds the recursion.
constexpr int kMaxDepth = 256;

struct Entry {
    std::wstring name;
    DWORD attributes;
};

// The entries of the folder, read once: deleting while reading could make the reading skip or
// repeat entries.
std::vector<Entry> entriesOf(const std::wstring& folder) {
    std::vector<Entry> entries;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            entries.push_back({name, found.dwFileAttributes});
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

// Read-only, hidden and system files are deleted like any other: on Windows the attribute,
// not the folder, decides, so it is cleared first.
void deleteOneFile(const std::wstring& path, DWORD attributes) {
    constexpr DWORD kGuarded =
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if ((attributes & kGuarded) != 0) {
        SetFileAttributesW(path.c_str(), attributes & ~kGuarded);
    }
    DeleteFileW(path.c_str());
}

void deleteContents(const std::wstring& folder, int depth,
                    const std::function<void()>& afterEachEntry) {
    for (const Entry& entry : entriesOf(folder)) {
        const std::wstring path = folder + L"\\" + entry.name;
        const bool isFolder = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if ((entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            // A symbolic link or a junction goes itself, never what it points to: removing a
            // folder link removes the link only.
            if (isFolder) {
                RemoveDirectoryW(path.c_str());
            } else {
                deleteOneFile(path, entry.attributes);
            }
        } else if (isFolder) {
            if (depth < kMaxDepth) {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                deleteContents(path, depth + 1, afterEachEntry);
            }
            RemoveDirectoryW(path.c_str());
        } else {
            deleteOneFile(path, entry.attributes);
        }
        if (afterEachEntry) {
            afterEachEntry();
        }
    }
}

} // namespace

void deleteFolderTree(const std::string& path, const std::function<void()>& afterEachEntry,
                      TreeRoot root) {
    std::string trimmed = path;
    while (!trimmed.empty() && (trimmed.back() == '/' || trimmed.back() == '\\')) {
        trimmed.pop_back();
    }
    // Emptying a drive's root is never what a caller means; refusing it guards against a path
    // that came out empty or short by mistake.
    if (trimmed.empty() || (trimmed.size() <= 2 && trimmed.back() == ':')) {
        return;
    }
    const std::wstring folder = win32::systemPath(trimmed);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // Missing, a file, or a link (a junction is a folder with a reparse point): nothing is
    // touched.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return;
    }
    deleteContents(folder, 1, afterEachEntry);
    if (root == TreeRoot::Removed) {
        RemoveDirectoryW(folder.c_str());
    }
}

} // namespace sonvark::platform
