#include "platform/ChildProcess.h"

#include "WindowsTestFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace sonvark::platform {
namespace {

using testing::fakeConverter;

// Started with this argument, the test program stands in for Sonvark: it starts a converter
// that would run for ten minutes through the project's own process code, says the converter's
// process id on its standard output and waits for the converter. It does so before the tests'
// main function, so that it never runs a test itself.
constexpr const wchar_t* kHoldConverter = L"--sonvark-hold-converter";
constexpr const char* kConverterLine = "converter:";

[[maybe_unused]] const bool holdsConverter = [] {
    if (std::wcsstr(GetCommandLineW(), kHoldConverter) == nullptr) {
        return false;
    }
    auto started = ChildProcess::start({fakeConverter(), "sleep:600000"});
    if (!started) {
        std::fprintf(stderr, "the fake converter did not start: %s\n",
                     started.error().cause.text().c_str());
        std::exit(2);
    }
    std::printf("%s%ld\n", kConverterLine, static_cast<long>(started->pid()));
    std::fflush(stdout);
    (void)started->waitForExit();
    std::exit(0);
}();

// The full path of this test program.
std::wstring thisProgram() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path;
}

// A converter belongs to a job that kills it when the program that started it ends, however it
// ends: killed outright, the program gets no chance to end its converters itself.
TEST(ConverterJobWindowsTest, AConverterEndsWhenItsProgramIsKilled) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    const std::wstring program = thisProgram();
    std::wstring commandLine = L"\"" + program + L"\" " + kHoldConverter;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION holder{};
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &holder);
    CloseHandle(writeEnd);
    ASSERT_TRUE(started) << GetLastError();
    CloseHandle(holder.hThread);

    // The converter's id, once the stand-in has started it; the pipe's end instead means that
    // the stand-in ended first.
    std::string output;
    std::size_t line = std::string::npos;
    while ((line = output.find(kConverterLine)) == std::string::npos ||
           output.find('\n', line) == std::string::npos) {
        char bytes[256];
        DWORD read = 0;
        if (!ReadFile(readEnd, bytes, sizeof bytes, &read, nullptr) || read == 0) {
            break;
        }
        output.append(bytes, read);
    }
    CloseHandle(readEnd);
    ASSERT_NE(line, std::string::npos) << "the stand-in said: " << output;
    const DWORD converterId = static_cast<DWORD>(
        std::strtoul(output.c_str() + line + std::strlen(kConverterLine), nullptr, 10));
    HANDLE converter = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, converterId);
    ASSERT_NE(converter, nullptr) << "no converter runs as process " << converterId;
    // It sleeps for ten minutes: while its program lives, so does it.
    EXPECT_EQ(WaitForSingleObject(converter, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    ASSERT_TRUE(TerminateProcess(holder.hProcess, 9));
    EXPECT_EQ(WaitForSingleObject(holder.hProcess, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(holder.hProcess);

    // The converter's end is the event waited for; the bound only keeps a failure from hanging
    // the stage, and lies far below the ten minutes the converter would otherwise run.
    const DWORD ended = WaitForSingleObject(converter, 60000);
    if (ended != WAIT_OBJECT_0) {
        TerminateProcess(converter, 1);
    }
    CloseHandle(converter);
    EXPECT_EQ(ended, static_cast<DWORD>(WAIT_OBJECT_0))
        << "the converter ran on after its program was killed";
}

} // namespace
} // namespace sonvark::platform
