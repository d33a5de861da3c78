// The question a start asks when files of the list already have pieces in the output folder:
// its buttons and check box as a screen reader finds them, and what each answer does to the
// older pieces, to the run and to the stored options.
#include "MainWindowTestWorld.h"

#include "../../support/ConverterLink.h"

#include "chrome/gui/ImageButton.h"
#include "settings/OptionValues.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include <vector>

namespace sonvark::app::testing {
namespace {

// A converter that fails the probe's command (two arguments) after giving a duration, and
// writes "new" into the first piece of any other command's output pattern, its last argument.
class OnePieceConverter {
public:
    explicit OnePieceConverter(const WindowWorld& world)
        : path_(world.path("onepiece" + std::to_string(::getpid() % 1000000))) {
        test::placeActingConverter(path_,
                                   {"print:  Duration: 00:00:05.00, start: 0.000000\\n", "if:probe",
                                    "exit:1", "if:any", "piece:new\\n", "exit:0"});
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// What the question showed: its text, its buttons' and check box's names, in their order.
struct Question {
    std::string text;
    std::vector<std::string> names;
    std::string defaultButton; // the one a stray Return presses
};

class OlderSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.converter = {converter.path()};
        window = world.open();
        folder = window->windowModel().currentChoices().outputFolder;
        ::mkdir(folder.c_str(), 0755);
        input = world.path("song.mp3");
        writeFile(input, "audio\n");
        window->fileList().append({input, "song.mp3", "MP3"});
    }

    std::string piece(const std::string& name) const { return folder + "/" + name; }

    // Answers the question whenever it is shown, by the button of that object name, after
    // ticking the check box when asked to; every question is recorded. The answer waits for the
    // question's own event loop, never for a time.
    void answerWith(const char* button, bool remember) {
        auto* answerer = new QTimer(window.get());
        answerer->setInterval(0);
        QObject::connect(answerer, &QTimer::timeout, window.get(), [=, this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box->objectName() != QStringLiteral("olderSetQuestion")) {
                return;
            }
            Question asked{box->text().toStdString(), {}, {}};
            for (QAbstractButton* shown : box->buttons()) {
                asked.names.push_back(shown->accessibleName().isEmpty()
                                          ? shown->text().toStdString()
                                          : shown->accessibleName().toStdString());
            }
            asked.names.push_back(box->checkBox()->text().toStdString());
            asked.defaultButton =
                box->defaultButton() ? box->defaultButton()->text().toStdString() : std::string();
            questions.push_back(asked);
            box->checkBox()->setChecked(remember);
            box->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        answerer->start();
    }

    // Clicks the start image and waits for the start's end: the run over, or no run begun.
    void convert() {
        click(window->convertImage());
        EXPECT_TRUE(processEventsUntil([&] {
            return !window->conversionRun().running() &&
                   window->convertImage().accessibleName() == QStringLiteral("Convert");
        }));
    }

    WindowWorld world;
    OnePieceConverter converter{world};
    std::unique_ptr<MainWindow> window;
    std::string folder;
    std::string input;
    std::vector<Question> questions;
};

TEST_F(OlderSetTest, EachAnswerReplacesKeepsOrLeavesTheOlderSetAndIsRememberedWhenTicked) {
    struct Case {
        const char* name;
        const char* button;
        bool remember;
        const char* first;       // song00000.mp3 afterwards
        bool secondStays;        // song00001.mp3 of the older set
        const char* keptAside;   // "song (2)00000.mp3" afterwards; empty: not there
        std::int16_t remembered; // the options' value afterwards
    };
    const Case cases[] = {
        {"replace", "btnReplace", false, "new\n", false, "", settings::kExistingAsk},
        {"keep both, remembered", "btnKeepBoth", true, "old\n", true, "new\n",
         settings::kExistingKeep},
        {"replace, remembered", "btnReplace", true, "new\n", false, "", settings::kExistingReplace},
        {"cancel", "btnCancel", true, "old\n", true, "", settings::kExistingAsk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(world.configFolder);
        ::mkdir(folder.c_str(), 0755);
        writeFile(piece("song00000.mp3"), "old\n");
        writeFile(piece("song00001.mp3"), "old\n");
        // A window of its own for each answer, which starts from the options on disk.
        window.reset();
        window = world.open();
        window->fileList().append({input, "song.mp3", "MP3"});
        questions.clear();
        answerWith(c.button, c.remember);

        convert();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].text.find("song.mp3"), std::string::npos) << questions[0].text;
        EXPECT_EQ(questions[0].names, (std::vector<std::string>{"Replace", "Keep both", "Cancel",
                                                                "Remember my answer"}));
        EXPECT_EQ(questions[0].defaultButton, "Cancel");
        EXPECT_EQ(readFile(piece("song00000.mp3")), c.first);
        EXPECT_EQ(exists(piece("song00001.mp3")), c.secondStays);
        EXPECT_EQ(exists(piece("song (2)00000.mp3")), *c.keptAside != '\0');
        if (*c.keptAside != '\0') {
            EXPECT_EQ(readFile(piece("song (2)00000.mp3")), c.keptAside);
        }
        EXPECT_EQ(window->fileList().count(), std::string(c.button) == "btnCancel" ? 1 : 0)
            << "a cancelled start leaves the list as it was";
        EXPECT_EQ(window->optionValues().existingSet, c.remembered);
        const std::string stored = readFile(world.configFolder + "/options.ini");
        if (c.remember && std::string(c.button) != "btnCancel") {
            EXPECT_TRUE(stored.ends_with("\r\n" + std::to_string(c.remembered) + "\r\n")) << stored;
        } else {
            EXPECT_EQ(stored, "") << "nothing remembered, nothing written";
        }
    }
}

// A remembered answer is not asked again; a folder without older pieces asks nothing either.
TEST_F(OlderSetTest, NothingIsAskedWithoutOlderPiecesOrAfterARememberedAnswer) {
    answerWith("btnKeepBoth", true);
    convert();
    EXPECT_TRUE(questions.empty()) << "no older pieces yet";
    EXPECT_EQ(readFile(piece("song00000.mp3")), "new\n");

    writeFile(piece("song00000.mp3"), "old\n");
    window->fileList().append({input, "song.mp3", "MP3"});
    convert();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(readFile(piece("song (2)00000.mp3")), "new\n");

    window->fileList().append({input, "song.mp3", "MP3"});
    convert();
    EXPECT_EQ(questions.size(), 1u) << "the remembered answer is not asked again";
    EXPECT_EQ(readFile(piece("song00000.mp3")), "old\n");
    EXPECT_EQ(readFile(piece("song (3)00000.mp3")), "new\n");
}

} // namespace
} // namespace sonvark::app::testing
