#include "platform/ChildProcess.h"
#include "platform/FileSystem.h"

#include "WindowsTestFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace sonvark::platform {
namespace {

using testing::fakeConverter;

// Reads everything the child writes until the pipe reports its end. No sleep decides anything:
// the loop only waits for output or the end of the pipe, which the child's exit brings.
std::string readAll(ChildProcess& child) {
    std::string all;
    for (;;) {
        ReadResult read = child.read(4096);
        if (read.kind == ReadResult::Kind::Data) {
            all += read.bytes;
        } else if (read.kind == ReadResult::Kind::Nothing) {
            Sleep(1);
        } else {
            EXPECT_EQ(read.kind, ReadResult::Kind::EndOfFile) << read.error.text();
            return all;
        }
    }
}

ChildProcess startFake(const std::vector<std::string>& actions) {
    std::vector<std::string> arguments{fakeConverter()};
    arguments.insert(arguments.end(), actions.begin(), actions.end());
    auto started = ChildProcess::start(arguments);
    if (!started) {
        ADD_FAILURE() << "the fake converter did not start: " << started.error().cause.text();
        std::abort();
    }
    return *std::move(started);
}

TEST(ChildProcessWindowsTest, OutputAndErrorArriveInOrderOnOnePipeAndInputIsEmpty) {
    ChildProcess child = startFake({"print:one\\n", "eprint:two\\n", "print:three\\n", "stdin"});
    EXPECT_EQ(readAll(child), "one\ntwo\nthree\nstdin:0\n");
    const auto status = child.waitForExit();
    ASSERT_TRUE(status) << status.error().text();
    EXPECT_EQ(status->kind, ExitStatus::Kind::Exited);
    EXPECT_EQ(status->value, 0);
}

TEST(ChildProcessWindowsTest, KeepsTheExitCode) {
    for (const int code : {0, 3, 255, 1000}) {
        ChildProcess child = startFake({"exit:" + std::to_string(code)});
        const auto status = child.waitForExit();
        ASSERT_TRUE(status) << code;
        EXPECT_EQ(status->kind, ExitStatus::Kind::Exited);
        EXPECT_EQ(status->value, code);
        EXPECT_TRUE(child.tryReap());
    }
}

TEST(ChildProcessWindowsTest, MissingProgramOrFolderIsNotFound) {
    const testing::WindowsTestFolder tmp;
    for (const std::string& program : {tmp / "no-such-conv", tmp / "no-such-conv.exe", tmp.path(),
                                       std::string("sonvark-nowhere")}) {
        auto started = ChildProcess::start({program, "-version"});
        ASSERT_FALSE(started) << program;
        EXPECT_EQ(started.error().kind, StartError::Kind::NotFound) << program;
        EXPECT_NE(started.error().cause.code, 0) << program;
    }
}

// Windows hands a child one command line that its C runtime splits again; every argument must
// come out as it went in.
TEST(ChildProcessWindowsTest, ArgumentsArriveWhole) {
    const std::vector<std::string> arguments = {
        "plain",
        "with space",
        "",
        "quote\"inside",
        "\"",
        "ends with backslash\\",
        "C:\\folder with space\\",
        "two\\\\",
        "back\\\"slash quote",
        "tab\there",
        "%PATH% and 100%",
        "Łódź 'Tön' «ñ» 日本語",
        "-i",
    };
    std::vector<std::string> actions{"args"};
    actions.insert(actions.end(), arguments.begin(), arguments.end());
    ChildProcess child = startFake(actions);
    const std::string output = readAll(child);
    ASSERT_TRUE(child.waitForExit());

    std::string expected = "[" + fakeConverter() + "]\n[args]\n";
    for (const std::string& argument : arguments) {
        expected += "[" + argument + "]\n";
    }
    EXPECT_EQ(output, expected);
}

TEST(ChildProcessWindowsTest, BytesWaitingCountsUnreadOutputAndReadTakesAtMostTheLimit) {
    ChildProcess child = startFake({"fill:3000"});
    ASSERT_TRUE(child.waitForExit());
    EXPECT_EQ(child.bytesWaiting(), size_t{3000});
    const ReadResult first = child.read(1024);
    ASSERT_EQ(first.kind, ReadResult::Kind::Data);
    EXPECT_EQ(first.bytes.substr(0, 12), "012345678901");
    EXPECT_EQ(first.bytes.size(), 1024u);
    EXPECT_EQ(child.read(4096).bytes.size(), 3000u - 1024u);
    // Nothing more comes; the pipe's end follows the writer's exit (under Wine a moment
    // later), and is waited for.
    EXPECT_EQ(readAll(child), "");
}

// Only the pipe reaches the child: a handle that this process made inheritable for some other
// purpose must not stay open in a converter that runs on.
TEST(ChildProcessWindowsTest, TheChildInheritsOnlyItsOwnHandles) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    ChildProcess child = startFake({"print:ready\\n", "sleep:600000"});
    // The child runs (it has written), so it would hold an inherited copy of writeEnd by now.
    std::string seen;
    while (seen.find("ready") == std::string::npos) {
        const ReadResult read = child.read(64);
        ASSERT_NE(read.kind, ReadResult::Kind::EndOfFile);
        ASSERT_NE(read.kind, ReadResult::Kind::Failed);
        if (read.kind == ReadResult::Kind::Nothing) {
            Sleep(1);
        }
        seen += read.bytes;
    }
    CloseHandle(writeEnd);
    DWORD available = 0;
    const BOOL peeked = PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr);
    const DWORD error = GetLastError();
    EXPECT_FALSE(peeked) << "another writer holds the pipe open";
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_BROKEN_PIPE));
    CloseHandle(readEnd);

    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(child.pid()));
    ASSERT_NE(process, nullptr);
    TerminateProcess(process, 9);
    CloseHandle(process);
    const auto status = child.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->value, 9);
}

} // namespace
} // namespace sonvark::platform
