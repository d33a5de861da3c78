// Files dropped on the list: the cover that lies over the list during a drag, and the list
// itself. Real drop events, as the window system delivers them.
#include "MainWindowTestWorld.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>

#include <functional>

namespace sonvark::app::testing {
namespace {

std::unique_ptr<QMimeData> filesData(const std::vector<std::string>& files) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const auto& file : files) {
        urls << QUrl::fromLocalFile(QString::fromStdString(file));
    }
    data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> textData() {
    auto data = std::make_unique<QMimeData>();
    data->setText(QStringLiteral("just some text"));
    return data;
}

// Drags the data onto a widget and drops it there, offering copy and move as a file manager
// does when the user holds the key that asks for a move, and returns the action the window
// chose. Qt hands a drop only to the widget that took the drag when it entered.
Qt::DropAction drop(QWidget& target, const QMimeData& data, bool* accepted = nullptr) {
    QDragEnterEvent enter(QPoint(target.width() / 2, target.height() / 2),
                          Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::ShiftModifier);
    QCoreApplication::sendEvent(&target, &enter);
    QDropEvent event(QPointF(target.width() / 2.0, target.height() / 2.0),
                     Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
    event.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(&target, &event);
    if (accepted != nullptr) {
        *accepted = event.isAccepted();
    }
    return event.dropAction();
}

void dragOver(QTreeView& list, const QMimeData& data) {
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &event);
}

class MainWindowDrop : public ::testing::Test {
protected:
    void SetUp() override {
        window = world.open();
        window->show();
        for (const char* name : {"one.mp3", "two.wav", "three.flac"}) {
            files.push_back(world.path(name));
            writeFile(files.back(), name);
        }
    }
    QWidget& cover() { return child<QWidget>(*window, "picDrop"); }
    QTreeView& list() { return child<QTreeView>(*window, "LV"); }
    QWidget& placeholder() { return child<QWidget>(*window, "picText"); }

    WindowWorld world;
    std::unique_ptr<MainWindow> window;
    std::vector<std::string> files;
};

TEST_F(MainWindowDrop, DraggingOverTheListLaysTheCoverOverIt) {
    const auto data = filesData(files);
    EXPECT_TRUE(cover().isHidden());
    dragOver(list(), *data);
    EXPECT_FALSE(cover().isHidden());
    EXPECT_EQ(cover().geometry(), list().geometry());
}

TEST_F(MainWindowDrop, FilesDroppedOnTheCoverJoinTheListInOrderAsCopies) {
    const auto data = filesData(files);
    dragOver(list(), *data);
    bool accepted = false;

    EXPECT_EQ(drop(cover(), *data, &accepted), Qt::CopyAction)
        << "the source must never delete the files";
    EXPECT_TRUE(accepted);

    EXPECT_EQ(window->fileList().queue(), files);
    ASSERT_EQ(list().model()->rowCount(), 3);
    EXPECT_EQ(list().model()->index(2, 1).data().toString(), QStringLiteral("LAC"));
    EXPECT_TRUE(cover().isHidden());
    EXPECT_TRUE(placeholder().isHidden());
    for (const auto& file : files) {
        EXPECT_TRUE(exists(file)) << file;
    }
}

TEST_F(MainWindowDrop, TextDroppedOnTheCoverAddsNothingAndHidesIt) {
    const auto data = textData();
    dragOver(list(), *data);
    EXPECT_EQ(drop(cover(), *data), Qt::CopyAction);
    EXPECT_EQ(window->fileList().count(), 0);
    EXPECT_TRUE(cover().isHidden());
    EXPECT_FALSE(placeholder().isHidden());
}

TEST_F(MainWindowDrop, TheSameFileDroppedTwiceIsListedTwice) {
    const auto data = filesData({files[0]});
    drop(cover(), *data);
    drop(cover(), *data);
    EXPECT_EQ(window->fileList().queue(), (std::vector<std::string>{files[0], files[0]}));
}

TEST_F(MainWindowDrop, FilesDroppedOnTheListItselfJoinItAsTheyCome) {
    const auto data = filesData({files[1], files[0]});
    EXPECT_EQ(drop(*list().viewport(), *data), Qt::CopyAction);
    EXPECT_EQ(window->fileList().queue(), (std::vector<std::string>{files[1], files[0]}));
    EXPECT_EQ(list().model()->index(0, 0).data().toString().toStdString(), files[1]);
    EXPECT_TRUE(placeholder().isHidden());
}

TEST_F(MainWindowDrop, TextDroppedOnTheListAddsNothing) {
    const auto data = textData();
    EXPECT_EQ(drop(*list().viewport(), *data), Qt::CopyAction);
    EXPECT_EQ(window->fileList().count(), 0);
    EXPECT_FALSE(placeholder().isHidden());
}

TEST_F(MainWindowDrop, ClickingTheCoverHidesIt) {
    const auto data = filesData(files);
    dragOver(list(), *data);
    ASSERT_FALSE(cover().isHidden());
    click(cover());
    EXPECT_TRUE(cover().isHidden());
    EXPECT_EQ(window->fileList().count(), 0);
}

TEST_F(MainWindowDrop, MovingOverTheBareBackgroundHidesTheCover) {
    const auto data = filesData(files);
    dragOver(list(), *data);
    ASSERT_FALSE(cover().isHidden());
    // A point of the window that no control covers: between the toolbar and the list.
    const QPointF bare(5, 110);
    ASSERT_EQ(window->childAt(bare.toPoint()), nullptr);
    QMouseEvent move(QEvent::MouseMove, bare, window->mapToGlobal(bare), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &move);
    EXPECT_TRUE(cover().isHidden());
}

// A folder dragged from a file manager is the way to add an album: its tree is searched as
// Add Folder searches it, in name order, and no row stands for the folder itself. Files of the
// same drop join at once; a second drop that comes while the first folder is still searched
// waits for it.
TEST_F(MainWindowDrop, DroppedFoldersAreSearchedLikeAddFolderOnTheCoverAndOnTheList) {
    const std::string album = world.path("Album");
    const std::string live = world.path("Live");
    makeFolder(album);
    makeFolder(album + "/CD2");
    makeFolder(live);
    for (const std::string& file : {album + "/Track 10.mp3", album + "/Track 2.mp3",
                                    album + "/cover.jpg", album + "/CD2/a.flac", live + "/b.ogg"}) {
        writeFile(file, "sound");
    }
    const std::vector<std::string> albumFiles = {album + "/cover.jpg", album + "/Track 2.mp3",
                                                 album + "/Track 10.mp3", album + "/CD2/a.flac"};

    struct Target {
        const char* label;
        std::function<QWidget&()> widget;
    };
    const Target targets[] = {
        {"the cover", [this]() -> QWidget& { return cover(); }},
        {"the list", [this]() -> QWidget& { return *list().viewport(); }},
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target.label);
        window->fileList().clear();
        const auto first = filesData({album, files[0]});
        const auto second = filesData({live});
        drop(target.widget(), *first);
        drop(target.widget(), *second);
        ASSERT_TRUE(processEventsUntil([&] {
            return window->fileList().count() == 6 &&
                   window->fileList().placeholderCaption() == filelist::kDropCaption;
        })) << window->fileList().count();

        std::vector<std::string> expected = {files[0]};
        expected.insert(expected.end(), albumFiles.begin(), albumFiles.end());
        expected.push_back(live + "/b.ogg");
        EXPECT_EQ(window->fileList().queue(), expected);
        EXPECT_EQ(list().model()->index(1, 1).data().toString(), QStringLiteral("JPG"));
        EXPECT_EQ(list().model()->index(4, 1).data().toString(), QStringLiteral("FLAC"));
        EXPECT_TRUE(placeholder().isHidden());
        EXPECT_TRUE(world.host.messages.empty());
    }
}

TEST_F(MainWindowDrop, DropsAreTakenDuringARunWhileTheToolbarIsDisabled) {
    window->windowModel().setCommands(engine::Commands::Disabled);
    const auto data = filesData({files[2]});
    drop(cover(), *data);
    EXPECT_EQ(window->fileList().count(), 1);
}

} // namespace
} // namespace sonvark::app::testing
