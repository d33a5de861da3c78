#include "platform/ProcessList.h"

#include "../support/NamedFakeConv.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace sonvark::platform {
namespace {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A sleeping process under a name of the test's own, ended when the test is over.
class Sleeper {
public:
    explicit Sleeper(const test::NamedFakeConv& program) : child_(program.start({"sleep:60000"})) {}
    ~Sleeper() {
        kill(child_.pid(), SIGKILL);
        child_.waitForExit();
    }
    ChildProcess& child() { return child_; }

private:
    ChildProcess child_;
};

TEST(ProcessListTest, FindsALiveProcessByItsWholeNameIgnoringCase) {
    test::NamedFakeConv program;
    const std::string& name = program.name();
    EXPECT_FALSE(isProcessRunning(name));

    Sleeper sleeper(program);
    EXPECT_TRUE(isProcessRunning(name));
    EXPECT_TRUE(isProcessRunning(upper(name)));
    for (const std::string& other :
         std::vector<std::string>{name.substr(1), name.substr(0, name.size() - 1), "x" + name,
                                  name + "x", std::string()}) {
        EXPECT_FALSE(isProcessRunning(other)) << other;
    }
}

TEST(ProcessListTest, NamesLongerThanTheKernelKeepsAreComparedWhole) {
    // The kernel keeps 15 characters of a name; the whole name must still be what counts.
    test::NamedFakeConv program(test::NamedFakeConv::uniqueName() + "longerthanfifteen");
    ASSERT_GT(program.name().size(), 15u);
    Sleeper sleeper(program);
    EXPECT_TRUE(isProcessRunning(program.name()));
    EXPECT_TRUE(isProcessRunning(upper(program.name())));
    EXPECT_FALSE(isProcessRunning(program.name().substr(0, 15)));
}

TEST(ProcessListTest, AZombieDoesNotCount) {
    test::NamedFakeConv program;
    ChildProcess child = program.start({"exit:0"});
    // Not reaped yet: the ended child stays in /proc as a zombie.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (test::processState(child.pid()) != std::optional<char>('Z') &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(test::processState(child.pid()), std::optional<char>('Z'));
    EXPECT_FALSE(isProcessRunning(program.name()));
    child.waitForExit();
}

} // namespace
} // namespace sonvark::platform
