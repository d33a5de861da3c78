/*
 * Converts between UTF-8 and the UTF-16 text that Windows calls take, and between the program's
 * forward-slash paths and the system's forms. systemPath builds a full path with the long-path
 * prefix for file calls, plainSystemPath builds the same without it, sonvarkPath turns a system
 * path back, and samePath compares two paths ignoring case and the prefix.
 */
#include "platform/win32/WideText.h"

#include <windows.h>

namespace sonvark::platform::win32 {

namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

std::wstring withoutLongPrefix(std::wstring path) {
    // The UNC form is tested first because it also starts with the plain prefix;
    // \\?\UNC\server\share becomes \\server\share.
    if (path.starts_with(kLongUncPrefix)) {
        return L"\\\\" + path.substr(kLongUncPrefix.size());
    }
    if (path.starts_with(kLongPrefix)) {
        return path.substr(kLongPrefix.size());
    }
    return path;
}

} // namespace

std::wstring wide(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // Each conversion runs twice: first with no buffer to learn the length, then into a buffer of
    // exactly that length.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

std::string utf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
    return out;
}

std::wstring plainSystemPath(std::string_view path) {
    std::wstring given = wide(path);
    for (wchar_t& c : given) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    if (given.empty()) {
        return given;
    }
    given = withoutLongPrefix(given);
    // GetFullPathNameW resolves "." and "..", which the long-path prefix would take literally.
    std::wstring full(MAX_PATH, L'\0');
    // A buffer that is too small makes GetFullPathNameW return the size it needs, so the buffer
    // grows to that and the call is tried again; a failed call leaves the path as given.
    for (;;) {
        const DWORD length =
            GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            return given;
        }
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length + 1);
    }
}

std::wstring systemPath(std::string_view path) {
    const std::wstring full = plainSystemPath(path);
    if (full.empty()) {
        return full;
    }
    if (full.starts_with(L"\\\\.\\")) {
        return full; // a device name keeps its own form
    }
    // \\server\share becomes \\?\UNC\server\share and C:\a becomes \\?\C:\a, so file calls are not
    // held to MAX_PATH.
    if (full.starts_with(L"\\\\")) {
        return std::wstring(kLongUncPrefix) + full.substr(2);
    }
    return std::wstring(kLongPrefix) + full;
}

std::string sonvarkPath(std::wstring_view path) {
    std::string out = utf8(withoutLongPrefix(std::wstring(path)));
    for (char& c : out) {
        if (c == '\\') {
            c = '/';
        }
    }
    return out;
}

std::wstring shownPath(std::string_view path) {
    std::wstring out = wide(path);
    for (wchar_t& c : out) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return out;
}

bool samePath(std::wstring_view a, std::wstring_view b) {
    const std::wstring plainA = withoutLongPrefix(std::wstring(a));
    const std::wstring plainB = withoutLongPrefix(std::wstring(b));
    return CompareStringOrdinal(plainA.data(), static_cast<int>(plainA.size()), plainB.data(),
                                static_cast<int>(plainB.size()), TRUE) == CSTR_EQUAL;
}

} // namespace sonvark::platform::win32
