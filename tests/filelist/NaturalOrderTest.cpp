#include "filelist/NaturalOrder.h"
#include "filelist/FileSearch.h"

#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sonvark::filelist {
namespace {

using test::makeFolder;
using test::TemporaryFolder;
using test::writeFile;

TEST(NaturalOrder, PairsComeInTheOrderAPersonSortsThem) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"Track 2.mp3", "Track 10.mp3"},       // numbers by value, not by their first digit
        {"9", "10"},                           // a name that is only a number
        {"apple", "Banana"},                   // case ignored
        {"a", "B"},                            // ... in both directions
        {"Track 2", "Track 2b"},               // a shorter name that is the other's start
        {"track 1 part 9", "Track 1 part 10"}, // numbers later in the name count too
        {"Track 002", "Track 3"},              // leading zeros do not make a number larger
        {"Track 02", "Track 2"},               // same number: the bytes decide, '0' before '2' ...
        {"A", "a"},                            // ... and 'A' before 'a', so no two names tie
        {"99999999999999999999998", "99999999999999999999999"}, // numbers beyond 64 bits
        {"1", "A"},              // digits before letters, as in the bytes
        {"cafz", "caf\xc3\xa9"}, // other bytes count as themselves
        {"", "a"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(naturalLess(c.before, c.after)) << c.before << " < " << c.after;
        EXPECT_FALSE(naturalLess(c.after, c.before)) << c.after << " !< " << c.before;
    }
    EXPECT_FALSE(naturalLess("same 10", "same 10"));
}

TEST(NaturalOrder, AFolderIsSearchedFilesFirstThenSubfoldersEachInNaturalOrder) {
    TemporaryFolder root;
    // Made out of order, so that the order of making cannot pass for the order of names.
    for (const char* name : {"b", "10", "A", "2", "1"}) {
        writeFile(root / name, "");
    }
    for (const char* folder : {"disc 10", "Disc 2", "disc 1"}) {
        makeFolder(root / folder);
        writeFile(root / (std::string(folder) + "/x"), "");
    }

    std::vector<std::string> found;
    EXPECT_TRUE(searchFiles(root.path(), found).empty());

    std::vector<std::string> expected;
    for (const char* name : {"1", "2", "10", "A", "b", "disc 1/x", "Disc 2/x", "disc 10/x"}) {
        expected.push_back(root / name);
    }
    EXPECT_EQ(found, expected);
}

} // namespace
} // namespace sonvark::filelist
