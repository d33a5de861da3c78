/*
 * Runs hasSupportedExtension over a table of paths and expected answers.
 */
#include "filelist/SupportedFiles.h"

#include <gtest/gtest.h>

namespace sonvark::filelist {
namespace {

TEST(SupportedFiles, OnlyTheOpenDialogsExtensionsCountInAnyCase) {
    struct Case {
        const char* name;
        bool supported;
    };
    // Only the ending after the last dot of the last path part counts, in any case and with a
    // trailing blank allowed; ".mp3" alone counts, "a." and "album.mp3/x" do not.
    const Case cases[] = {
        {"/m/Track 1.mp3", true}, {"/m/Track 1.MP3", true},  {"/m/a.FlAc", true},
        {"/m/clip.3gp", true},    {"/m/talk.rm", true},      {"/m/b.wav ", true},
        {"/m/cover.jpg", false},  {"/m/notes.txt", false},   {"/m/mp3", false},
        {"/m/a.mp3.part", false}, {"/m/album.mp3/x", false}, {"/m/.mp3", true},
        {"/m/a.m4a", false},      {"/m/a.", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasSupportedExtension(c.name), c.supported) << c.name;
    }
}

} // namespace
} // namespace sonvark::filelist
