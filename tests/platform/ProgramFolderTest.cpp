#include "platform/ProgramFolder.h"
#include "../support/TemporaryFolder.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

namespace sonvark::platform {
namespace {

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
    const std::string folder = programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
    // The test programs are built into one folder together with the fake converter.
    EXPECT_TRUE(isExistingNonFolder(folder + "/fakeconv")) << folder;
}

TEST(DefaultOutputFolder, IsOutputInTheHomeFolder) {
    test::EnvironmentOverride home("HOME", "/home/someone");
    EXPECT_EQ(defaultOutputFolder(), "/home/someone/output");
}

} // namespace
} // namespace sonvark::platform
