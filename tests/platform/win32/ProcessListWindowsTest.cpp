#include "platform/ChildProcess.h"
#include "platform/FileSystem.h"
#include "platform/ProcessList.h"

#include "WindowsTestFolder.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <gtest/gtest.h>
#include <windows.h>

namespace sonvark::platform {
namespace {

using testing::fakeConverter;

// Waits for what the test asserts next; the deadline only keeps a broken build from hanging.
template <typename Condition> bool waitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Sleep(5);
    }
    return true;
}

ChildProcess startSleeping(const std::string& program) {
    auto started = ChildProcess::start({program, "sleep:600000"});
    if (!started) {
        ADD_FAILURE() << program << " did not start: " << started.error().cause.text();
        std::abort();
    }
    return *std::move(started);
}

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Two copies of one program called conv.exe: Sonvark's in its program folder and a stranger's
// of the same name elsewhere. Only the one started through Sonvark's path is found and ended.
TEST(ProcessListWindowsTest, FindsAndEndsOnlyTheConverterOfItsOwnFolder) {
    const testing::WindowsTestFolder tmp;
    ASSERT_TRUE(createFolder(tmp / "program"));
    ASSERT_TRUE(createFolder(tmp / "program/data"));
    ASSERT_TRUE(createFolder(tmp / "elsewhere"));
    ASSERT_TRUE(copyFileReplace(fakeConverter(), tmp / "program/data/conv.exe"));
    ASSERT_TRUE(copyFileReplace(fakeConverter(), tmp / "elsewhere/conv.exe"));
    // Sonvark names its converter without the extension, as on Linux.
    const std::string ours = tmp / "program/data/conv";

    EXPECT_FALSE(isProgramRunning(ours));
    ChildProcess stranger = startSleeping(tmp / "elsewhere/conv.exe");
    ChildProcess converter = startSleeping(ours);
    ASSERT_TRUE(waitFor([&] { return isProgramRunning(ours); }));
    // The file system ignores case, and so does the comparison of paths.
    EXPECT_TRUE(isProgramRunning(upperCase(ours)));
    EXPECT_TRUE(isProgramRunning(tmp / "program\\data\\conv.exe"));
    EXPECT_FALSE(isProgramRunning(tmp / "program/conv"));
    EXPECT_EQ(processImageName(converter.pid()), std::optional<std::string>("conv.exe"));

    killProgram(ours);
    const auto ended = converter.waitForExit();
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->value, 1);
    EXPECT_FALSE(isProgramRunning(ours));
    EXPECT_FALSE(stranger.tryReap()) << "the other program of the same name was ended too";
    EXPECT_TRUE(isProgramRunning(tmp / "elsewhere/conv"));

    killProgram(tmp / "elsewhere/conv.exe");
    ASSERT_TRUE(stranger.waitForExit());
    EXPECT_FALSE(isProgramRunning(tmp / "elsewhere/conv"));
}

// The command-line tool starts its converter through a link of its own, so that its converters
// and the window's never end each other.
TEST(ProcessListWindowsTest, ALinkedProgramIsToldFromItsTarget) {
    const testing::WindowsTestFolder tmp;
    ASSERT_TRUE(copyFileReplace(fakeConverter(), tmp / "conv.exe"));
    ASSERT_TRUE(linkProgram(tmp / "conv", tmp / "svcli42"));
    EXPECT_TRUE(isRegularFile(tmp / "svcli42.exe"));

    ChildProcess linked = startSleeping(tmp / "svcli42");
    ASSERT_TRUE(waitFor([&] { return isProgramRunning(tmp / "svcli42"); }));
    EXPECT_FALSE(isProgramRunning(tmp / "conv"));
    killProgram(tmp / "conv");
    EXPECT_FALSE(linked.tryReap());
    killProgram(tmp / "svcli42");
    ASSERT_TRUE(linked.waitForExit());

    EXPECT_FALSE(linkProgram(tmp / "missing", tmp / "svcli43"));
}

TEST(ProcessListWindowsTest, ImageNameOnlyOfLiveProcesses) {
    ChildProcess child = startSleeping(fakeConverter());
    EXPECT_EQ(processImageName(child.pid()), std::optional<std::string>("fakeconv.exe"));
    killProgram(fakeConverter());
    ASSERT_TRUE(child.waitForExit());
    EXPECT_EQ(processImageName(child.pid()), std::nullopt);
    EXPECT_EQ(processImageName(0), std::nullopt);
}

} // namespace
} // namespace sonvark::platform
