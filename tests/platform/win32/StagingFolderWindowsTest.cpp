/*
 * Checks on Windows how the staging folder is prepared, chosen, emptied and cleared, by reading
 * the access list the system keeps on the folder instead of trusting the module's own answers.
 * allowedIn and currentUserSid give the folder's allowed entries and the user the tests run as,
 * both as security identifiers in text form, so they can be compared. makeOpenFolder puts a folder
 * that others may change at the staging place, to show that prepareStagingFolder refuses it and
 * chooseStagingFolder then picks a substitute. Each test works in its own WindowsTestFolder, which
 * is deleted with everything in it afterwards.
 */
#include "platform/FileSystem.h"
#include "platform/StagingFolder.h"
#include "platform/win32/WideText.h"

#include "WindowsTestFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

// The security headers build on windows.h's types, so they come after it.
#include <aclapi.h>
#include <sddl.h>

namespace sonvark::platform {
namespace {

// Who the folder's access list lets in, as security identifiers in their text form.
std::vector<std::string> allowedIn(const std::string& folder) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring path = win32::plainSystemPath(folder);
    // Only the DACL is asked for. dacl points into descriptor, so descriptor stays allocated until
    // the loop has read every entry and is freed only at the end.
    if (GetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        ADD_FAILURE() << "the access list of " << folder << " cannot be read";
        return {};
    }
    std::vector<std::string> allowed;
    // A null DACL lets everybody in, unlike an empty one. It is reported as an entry of its own,
    // because an empty list would pass the caller's loop without a single check.
    if (dacl == nullptr) {
        allowed.push_back("everybody (no list)");
    }
    // Only access-allowed entries are collected. Deny entries and other types are passed over,
    // since the question is who may enter.
    for (DWORD index = 0; dacl != nullptr && index < dacl->AceCount; ++index) {
        void* ace = nullptr;
        if (GetAce(dacl, index, &ace) &&
            static_cast<ACE_HEADER*>(ace)->AceType == ACCESS_ALLOWED_ACE_TYPE) {
            wchar_t* text = nullptr;
            // SidStart is the first field of the SID stored inside the entry, so its address is
            // the SID itself. The system allocates the text, and it is freed with LocalFree once
            // it has been copied to UTF-8.
            ConvertSidToStringSidW(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart, &text);
            allowed.push_back(win32::utf8(text));
            LocalFree(text);
        }
    }
    LocalFree(descriptor);
    return allowed;
}

std::string currentUserSid() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    DWORD size = 0;
    // The first call only reports the size it needs, and that size sets the buffer for the second
    // call, which fills in the user.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> buffer(size);
    GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    wchar_t* text = nullptr;
    ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text);
    std::string sid = win32::utf8(text);
    LocalFree(text);
    return sid;
}

// A folder that everybody may change, made the way another program (or another user) might
// have made it at the staging folder's place.
void makeOpenFolder(const std::string& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // The descriptor becomes the folder's security when the folder is created, so the folder never
    // exists with rights inherited from its parent. It is freed once the folder has been made.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;OICI;FA;;;WD)", SDDL_REVISION_1, &descriptor, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
    ASSERT_TRUE(CreateDirectoryW(win32::systemPath(path).c_str(), &attributes));
    LocalFree(descriptor);
}

TEST(StagingFolderWindowsTest, AMadeFolderLetsInOnlyTheUser) {
    const testing::WindowsTestFolder tmp;
    const std::string staging = tmp / "Sonvark";
    EXPECT_EQ(prepareStagingFolder(staging), StagingState::Ready);
    ASSERT_TRUE(isDirectory(staging));
    const std::string user = currentUserSid();
    // An empty list would pass this loop, so isPrivateFolder is also checked below.
    for (const std::string& sid : allowedIn(staging)) {
        // The system account is the one Windows always lets in; nobody else may enter.
        EXPECT_TRUE(sid == user || sid == "S-1-5-18") << sid << " may enter the staging folder";
    }
    EXPECT_TRUE(isPrivateFolder(staging));
    // Once made, it is used again as it is.
    EXPECT_EQ(prepareStagingFolder(staging), StagingState::Ready);
    EXPECT_EQ(chooseStagingFolder(staging).origin, StagingOrigin::Preferred);
}

TEST(StagingFolderWindowsTest, AFolderOthersMayUseIsRefusedAndLeftAlone) {
    const testing::WindowsTestFolder tmp;
    const std::string open = tmp / "Sonvark";
    makeOpenFolder(open);
    ASSERT_TRUE(replaceFileContents(joinPath(open, "theirs.txt"), "kept"));
    EXPECT_FALSE(isPrivateFolder(open));
    // An open folder is refused as Unsafe, and the file already in it is still there afterwards.
    EXPECT_EQ(prepareStagingFolder(open), StagingState::Unsafe);

    EXPECT_EQ(readFileStart(joinPath(open, "theirs.txt"), 16), std::string("kept"));

    // Because the preferred folder is unsafe, the choice falls to a different path, marked
    // Substitute, which is itself prepared as Ready and private.
    const StagingChoice choice = chooseStagingFolder(open);
    EXPECT_EQ(choice.origin, StagingOrigin::Substitute);
    EXPECT_EQ(choice.state, StagingState::Ready);
    EXPECT_NE(choice.path, open);
    EXPECT_TRUE(isPrivateFolder(choice.path));
    // Clearing removes the substitute folder itself, not only what it holds.
    clearStagingFolder(choice.path);
    EXPECT_FALSE(pathExists(choice.path));
    // Choosing another folder left this one as it was.
    EXPECT_EQ(readFileStart(joinPath(open, "theirs.txt"), 16), std::string("kept"));
}

TEST(StagingFolderWindowsTest, AFileAtThePlaceIsUnsafe) {
    const testing::WindowsTestFolder tmp;
    ASSERT_TRUE(replaceFileContents(tmp / "Sonvark", "a file"));
    EXPECT_EQ(prepareStagingFolder(tmp / "Sonvark"), StagingState::Unsafe);
    // A regular file standing at the staging place is Unsafe too, and clearStagingFolder does not
    // delete it.
    clearStagingFolder(tmp / "Sonvark");
    EXPECT_TRUE(isRegularFile(tmp / "Sonvark"));
}

// A read-only, hidden file inside a nested folder and a name outside ASCII must all be removed.
// emptyStagingFolder keeps the folder, and clearStagingFolder then removes the folder as well.
TEST(StagingFolderWindowsTest, ClearingDeletesReadOnlyAndHiddenFilesAndNestedFolders) {
    const testing::WindowsTestFolder tmp;
    const std::string staging = tmp / "Sonvark";
    ASSERT_EQ(prepareStagingFolder(staging), StagingState::Ready);
    ASSERT_TRUE(createFolder(joinPath(staging, "nested")));
    const std::string readOnly = joinPath(staging, "nested/read-only.wav");
    ASSERT_TRUE(replaceFileContents(readOnly, "data"));
    // On Windows a plain delete fails on a read-only file, so this attribute tests that emptying
    // removes it.
    ASSERT_TRUE(SetFileAttributesW(win32::systemPath(readOnly).c_str(),
                                   FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(replaceFileContents(joinPath(staging, "Łódź.wav"), "data"));

    emptyStagingFolder(staging);
    EXPECT_TRUE(isDirectory(staging));
    EXPECT_TRUE(listFolder(staging).entries.empty());
    clearStagingFolder(staging);
    EXPECT_FALSE(pathExists(staging));
}

} // namespace
} // namespace sonvark::platform
