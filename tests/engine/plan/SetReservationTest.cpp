#include "engine/plan/SetReservation.h"

#include "../support/TemporaryFolder.h"
#include "platform/ProcessList.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string withStart(pid_t pid, long long shift = 0) {
    const auto start = platform::processStartTime(pid);
    return std::to_string(pid) + " " + std::to_string(static_cast<long long>(*start) + shift);
}

// A reservation is held while its process lives: one whose process is gone, whose id now
// belongs to a process that began at another time, or that was left empty or unreadable and
// not written for long, is abandoned; the cleaning removes it and a new taker takes it over.
// The ages are set on the file, forward or back, so that no case waits for a clock.
TEST(SetReservationTest, OnlyAReservationOfALiveHolderKeepsOthersFromItsName) {
    const pid_t parent = ::getppid();
    ASSERT_TRUE(platform::processStartTime(parent).has_value());
    struct Case {
        const char* name;
        std::string content;
        std::chrono::seconds age; // below zero: written in the future, so always fresh
        bool held;
    };
    const Case cases[] = {
        {"a live holder with its start", withStart(parent), 3600s, true},
        {"a live holder written by an older version, without its start", std::to_string(parent),
         3600s, true},
        {"an id reused by a process that began later", withStart(parent, 1), 0s, false},
        {"an id reused by a process that began earlier", withStart(parent, -1), 0s, false},
        {"a holder that is gone", "2147483646 12345", -3600s, false},
        {"a holder that is gone, without its start", "2147483646", -3600s, false},
        {"empty, just made by a holder about to write it", "", -3600s, true},
        {"empty, left by a crash", "", 60s, false},
        {"unreadable, left by a crash", "12x", 60s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TemporaryFolder folder{"reservation"};
        const fs::path path = folder.root() / ".sonvark-set-talk.mp3";
        const auto write = [&] {
            test::writeFile(path.string(), c.content);
            fs::last_write_time(path, fs::file_time_type::clock::now() - c.age);
        };

        write();
        removeAbandonedReservations(folder.path());
        EXPECT_EQ(fs::exists(path), c.held) << "the cleaning keeps only a held reservation";

        write();
        EXPECT_EQ(takeSetReservation(folder.path(), "talk", "mp3"), !c.held);
        EXPECT_EQ(test::readFile(path.string()),
                  c.held ? c.content : withStart(platform::currentProcessId()))
            << "a taken reservation names its new holder with its start";
        dropSetReservation(folder.path(), "talk", "mp3");
        EXPECT_EQ(fs::exists(path), c.held) << "only the own reservation is dropped";
    }
}

} // namespace
} // namespace sonvark::engine
