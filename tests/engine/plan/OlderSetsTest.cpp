#include "engine/plan/OlderSets.h"
#include "engine/plan/PieceNames.h"

#include "../support/TemporaryFolder.h"
#include "settings/SettingLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

// The inputs found to have older sets, for one folder of pieces and the choices of a start:
// the format gives the extension (the input's own when its audio is kept), the unit the naming
// (numbered pieces, or one file named after the input), and a base name too long for the file
// system is looked for shortened, as the run names it.
TEST(OlderSetsTest, FindsTheInputsWhosePiecesARunWithTheseChoicesWouldMeet) {
    const std::string longName(300, 'x');
    struct Case {
        const char* name;
        int formatIndex;
        int unitIndex;
        std::vector<std::string> inFolder;
        std::vector<std::string> found; // base names of the inputs found
    };
    const int mp3 = 0;
    const int ogg = 2;
    const int seconds = 0;
    const Case cases[] = {
        {"numbered pieces of the chosen format",
         mp3,
         seconds,
         {"talk00000.mp3", "talk00001.mp3", "other.mp3"},
         {"talk"}},
        {"another format's pieces are no older set", ogg, seconds, {"talk00000.mp3"}, {}},
        {"a whole file is not a piece", mp3, seconds, {"talk.mp3", "song.mp3"}, {}},
        {"kept whole: the one file named after the input",
         mp3,
         settings::kWholeFileUnit,
         {"song.mp3", "talk00000.mp3"},
         {"song"}},
        {"kept audio: the input's own extension, any case",
         settings::kOriginalFormat,
         seconds,
         {"Song00003.flac", "talk00000.mp3"},
         {"talk"}},
        {"a name like a piece's but of another base name",
         mp3,
         seconds,
         {"talk 200000.mp3", "song(2)00000.mp3"},
         {}},
        {"a long base name, shortened",
         mp3,
         seconds,
         {fittingBaseName(longName, "mp3") + "00000.mp3"},
         {longName}},
        {"an empty folder", mp3, seconds, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TemporaryFolder folder{"older"};
        for (const std::string& name : c.inFolder) {
            test::writeFile((folder.root() / name).string(), "old");
        }
        settings::ConversionChoices choices;
        choices.outputFolder = folder.path();
        choices.formatIndex = c.formatIndex;
        choices.unitIndex = c.unitIndex;
        const std::vector<std::string> inputs = {"/in/talk.MP3", "/in/song.Flac",
                                                 "/in/" + longName + ".wav"};
        std::vector<std::string> expected;
        for (const std::string& input : inputs) {
            for (const std::string& base : c.found) {
                if (input.find("/" + base + ".") != std::string::npos) {
                    expected.push_back(input);
                }
            }
        }
        EXPECT_EQ(inputsWithOlderSets(inputs, expectedPieces(choices)), expected);
    }
}

} // namespace
} // namespace sonvark::engine
