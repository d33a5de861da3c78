/*
 * Checks the three ways outside files join the list: the open-file dialog, a drop on the overlay
 * and a drop on the list view. The dialog and overlay routes pass names through PathStaging.
 * PathStaging copies a file whose name the Windows-1252 code page cannot carry into the staging
 * folder and queues that copy, while the shown name keeps the original folder. The list-view drop
 * queues names unchanged. Every route adds only regular files, returns the rest as NotAdded
 * entries with reasons, and still adds the good files of the same batch; a hidden placeholder
 * marks a list that is not empty.
 */
#include "filelist/AddFileByDialog.h"
#include "filelist/DropHandling.h"

#include "../support/TemporaryFolder.h"
#include "../support/TestHost.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sonvark::filelist {
namespace {

using test::makeFolder;
using test::readFile;
using test::TemporaryFolder;
using test::writeFile;

const std::string kSong = "\xe6\xad\x8c"; // a character Windows-1252 lacks

// The three ways files join the list from outside, on a system whose 8-bit code page is
// Windows-1252, so that some names cannot be carried and are staged.
class AddingFilesTest : public ::testing::Test {
protected:
    // The music folder holds one file whose name the code page carries and one whose name it
    // cannot, each with its own content so that a staged copy can be recognised.
    AddingFilesTest() {
        makeFolder(root / "music");
        writeFile(plain, "plain");
        writeFile(foreign, "foreign");
    }

    TemporaryFolder root;
    std::string plain = root / "music/song.flac";
    std::string foreign = root / ("music/a" + kSong + ".mp3");
    std::unique_ptr<platform::CodePage> cp1252 = platform::makeWindows1252CodePage();
    // Staged copies go under root/staging; the clock function returns a fixed string, so staged
    // names do not change between runs.
    PathStaging staging{root / "staging", *cp1252, [] { return std::string("20240131-235959"); }};
    test::TestHost host;
    // The dialogs object sends its requests to the test host, which records each one and answers
    // from fileDialogAnswers.
    chrome::FileDialogs dialogs{host};
    FileList list;
};

TEST_F(AddingFilesTest, DialogStartsOnEverySupportedFileAndAddsThePickedFile) {
    // A leftover name and filter index are set first to show that the dialog still opens with an
    // empty name and the first filter.
    dialogs.FileName = "leftover";
    dialogs.FilterIndex = 5;
    host.fileDialogAnswers.push_back(std::vector<std::string>{plain});
    EXPECT_TRUE(addFileByDialog(list, dialogs, staging).empty());

    ASSERT_EQ(host.fileDialogs.size(), 1u);
    const auto& request = host.fileDialogs[0];
    EXPECT_EQ(request.title, "Open Files");
    EXPECT_EQ(request.initialName, "");
    EXPECT_EQ(request.selectedFilter, 0);
    EXPECT_TRUE(request.allowMultiple);
    // There are 18 filters: the combined one, one for each of the 16 extensions it lists, in the
    // same order (index 15 is .rm, the fifteenth), and the catch-all last.
    ASSERT_EQ(request.filters.size(), 18u);
    EXPECT_EQ(request.filters.front(),
              (std::pair<std::string, std::string>{
                  "All supported files", "*.mp3;*.wav;*.wma;*.flac;*.aac;*.ac3;*.ogg;*.mp4;*.avi;"
                                         "*.mpg;*.wmv;*.flv;*.mov;*.vob;*.rm;*.3gp"}));
    EXPECT_EQ(request.filters[1],
              (std::pair<std::string, std::string>{"MP3 Audio(*.mp3)", "*.mp3"}));
    EXPECT_EQ(request.filters[15],
              (std::pair<std::string, std::string>{"Real Video(*.rm)", "*.rm"}));
    EXPECT_EQ(request.filters.back(),
              (std::pair<std::string, std::string>{"All Media Formats(*.*)", "*.*"}));

    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0).queuePath, plain);
    EXPECT_EQ(list.at(0).fileNameCell, plain);
    // For song.flac the format cell is expected as LAC, three upper-case letters from the end of
    // the name; the overlay drop gives the same.
    EXPECT_EQ(list.at(0).formatCell, "LAC");
    EXPECT_FALSE(list.placeholderVisible());
}

// Several files picked at once join in the dialog's order, each staged where it needs to be;
// one that cannot be added is named, and the others are added all the same.
TEST_F(AddingFilesTest, DialogAddsSeveralPickedFilesAndNamesTheOnesItCannotAdd) {
    const std::string missing = root / "music/gone.mp3";
    host.fileDialogAnswers.push_back(std::vector<std::string>{foreign, missing, plain});
    // The missing file in the middle is the only entry returned, and the other two are added in
    // the order they were picked.
    EXPECT_EQ(addFileByDialog(list, dialogs, staging),
              (std::vector<NotAdded>{{missing, kNoSuchFile}}));
    ASSERT_EQ(list.count(), 2);
    // The character the code page lacks becomes a blank in both the staged name and the shown
    // name, and the staged copy takes a .tmp extension.
    EXPECT_EQ(list.at(0).queuePath, root / "staging/a .tmp");
    EXPECT_EQ(list.at(0).fileNameCell, root / "music/a .mp3");
    EXPECT_EQ(list.at(1).queuePath, plain);
    // The staged copy carries the original file's content.
    EXPECT_EQ(readFile(list.at(0).queuePath), "foreign");
}

TEST_F(AddingFilesTest, DialogStagesANameTheCodePageCannotCarry) {
    for (int i = 0; i < 2; ++i) {
        host.fileDialogAnswers.push_back(std::vector<std::string>{foreign});
        EXPECT_TRUE(addFileByDialog(list, dialogs, staging).empty());
    }
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0).queuePath, root / "staging/a .tmp");
    // Staging the same name again does not overwrite the first copy: " (2)" is added after the
    // stem, which leaves two blanks.
    EXPECT_EQ(list.at(1).queuePath, root / "staging/a  (2).tmp");
    EXPECT_EQ(list.at(0).fileNameCell, root / "music/a .mp3");
    EXPECT_EQ(list.at(0).formatCell, "MP3");
    EXPECT_EQ(readFile(list.at(1).queuePath), "foreign");
}

TEST_F(AddingFilesTest, CancelledDialogChangesNothingAndARefusedPickSaysWhy) {
    // With no answer queued, the host acts as if the dialog was cancelled, and nothing is
    // returned.
    EXPECT_TRUE(addFileByDialog(list, dialogs, staging).empty()); // no answer: cancelled

    const std::string fifo = root / "music/pipe.mp3";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A pick of 70000 bytes is refused as a whole, under the name "The chosen files" with
    // kPathTooLong, rather than under its path.
    const struct {
        const char* label;
        std::string picked;
        NotAdded expected;
    } refusals[] = {
        {"fifo", fifo, {fifo, kNotARegularFile}},
        {"folder", root / "music", {root / "music", kNotARegularFile}},
        {"missing", root / "gone.mp3", {root / "gone.mp3", kNoSuchFile}},
        {"longerThanTheBuffer", "/" + std::string(70000, 'x'), {"The chosen files", kPathTooLong}},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.label);
        host.fileDialogAnswers.push_back(std::vector<std::string>{refusal.picked});
        EXPECT_EQ(addFileByDialog(list, dialogs, staging), std::vector<NotAdded>{refusal.expected});
    }
    // None of the refused picks added a row, so the placeholder is still shown.
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.placeholderVisible());
}

TEST_F(AddingFilesTest, DialogAddsAPathLongerThanTheOldBuffer) {
    // 2 x 250 bytes of folder names and a file: far beyond 256, well within what Linux takes.
    std::string path = root.path();
    for (int level = 0; level < 2; ++level) {
        path += "/" + std::string(250, static_cast<char>('a' + level));
        makeFolder(path);
    }
    path += "/song.mp3";
    writeFile(path, "long");
    ASSERT_GT(path.size(), 500u);
    host.fileDialogAnswers.push_back(std::vector<std::string>{path});
    EXPECT_TRUE(addFileByDialog(list, dialogs, staging).empty());
    ASSERT_EQ(list.count(), 1);
    // The path of more than 500 bytes is queued as it is, without staging.
    EXPECT_EQ(list.at(0).queuePath, path);
}

TEST_F(AddingFilesTest, DropOnOverlayStagesWhereNeededAndLabelsFromTheFullName) {
    // plain is dropped twice, and each copy becomes its own row.
    const std::vector<std::string> dropped = {plain, foreign, plain};
    EXPECT_TRUE(dropOnOverlay(list, dropped, staging).empty());
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(0).queuePath, plain);
    EXPECT_EQ(list.at(0).formatCell, "LAC");
    EXPECT_EQ(list.at(1).queuePath, root / "staging/a .tmp");
    EXPECT_EQ(list.at(1).fileNameCell, root / "music/a .mp3");
    EXPECT_EQ(list.at(1).formatCell, "MP3");
    EXPECT_EQ(list.at(2).queuePath, plain);
    EXPECT_FALSE(list.placeholderVisible());
}

TEST_F(AddingFilesTest, DropOnListViewTakesNamesAsTheyCome) {
    // Without staging, the name the code page lacks is queued and shown unchanged.
    EXPECT_TRUE(dropOnListView(list, {foreign, plain, plain}).empty());
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(0).queuePath, foreign);
    EXPECT_EQ(list.at(0).fileNameCell, foreign);
    EXPECT_EQ(list.at(0).formatCell, "MP3");
    EXPECT_EQ(list.at(2).queuePath, plain);
    EXPECT_FALSE(list.placeholderVisible());
}

TEST_F(AddingFilesTest, DropWithoutFilesLeavesThePlaceholder) {
    // Both empty drops return nothing and leave the empty list with its placeholder.
    EXPECT_TRUE(dropOnOverlay(list, {}, staging).empty());
    EXPECT_TRUE(dropOnListView(list, {}).empty());
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.placeholderVisible());
}

// Only regular files join the list from a drop; the rest come back with their reasons and the
// good files of the same drop are still added. Nothing is opened, so a FIFO cannot block.
TEST_F(AddingFilesTest, DropsAddOnlyRegularFilesAndReturnTheRest) {
    const std::string fifo = root / "music/pipe.mp3";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string linkToFifo = root / "music/link.mp3";
    // A link is judged by what it points at: the link to the FIFO is refused, and the link to
    // plain is added under the link's own path.
    test::makeLink(fifo, linkToFifo);
    const std::string linkToPlain = root / "music/alias.flac";
    test::makeLink(plain, linkToPlain);
    const std::vector<std::string> dropped = {
        fifo, plain, linkToFifo, "/dev/zero", root / "music", root / "gone", linkToPlain};
    // Refusals come back in the order they were dropped, and both drop routes are expected to
    // return the same list.
    const std::vector<NotAdded> expected = {{fifo, kNotARegularFile},
                                            {linkToFifo, kNotARegularFile},
                                            {"/dev/zero", kNotARegularFile},
                                            {root / "music", kNotARegularFile},
                                            {root / "gone", kNoSuchFile}};

    EXPECT_EQ(dropOnOverlay(list, dropped, staging), expected);
    EXPECT_EQ(list.queue(), (std::vector<std::string>{plain, linkToPlain}));
    list.clear();
    EXPECT_EQ(dropOnListView(list, dropped), expected);
    EXPECT_EQ(list.queue(), (std::vector<std::string>{plain, linkToPlain}));

    // notAddedFilesMessage writes each entry as its path, a colon and its reason.
    const std::string message = notAddedFilesMessage(expected);
    EXPECT_NE(message.find(fifo + ": not a regular file"), std::string::npos) << message;
    EXPECT_NE(message.find(root / "gone: no such file"), std::string::npos) << message;
}

} // namespace
} // namespace sonvark::filelist
