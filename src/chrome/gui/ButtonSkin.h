#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

#include <map>

namespace sonvark::chrome {

class ImageButton;

// The hover and pressed looks of the main window's image buttons: the toolbar images (indices
// 0, 1, 2, 3, 4 and 6) and the large start image. The hover pictures are kept here, like hidden
// data images, and copied into an image while the mouse moves over it. The skin keeps no other
// state: the look of a button is the picture its image holds.
class ButtonSkin : public QObject {
    Q_OBJECT
public:
    explicit ButtonSkin(QObject* parent = nullptr);

    // The hover picture that belongs to a toolbar index in the program's resources (empty for
    // an index that has none), and the start image's.
    static QString toolbarHoverResource(int index);
    static QString convertHoverResource();

    // Connects an image's mouse moves and presses to the skin. The images must outlive the skin.
    void addToolbarImage(int index, ImageButton& image, const QPixmap& hoverPicture);
    void setConvertImage(ImageButton& image, const QPixmap& hoverPicture);

    // Mouse move over toolbar image `index`: all toolbar images are emptied, then that one
    // shows its hover picture. Assigned again on every move.
    void hoverToolbar(int index);
    // A press on any toolbar image empties all toolbar images.
    void pressToolbar();
    void hoverConvert();
    void pressConvert();

    // Empties the toolbar images in index order, then the start image.
    void clearAll();

private:
    struct Entry {
        ImageButton* image = nullptr;
        QPixmap hoverPicture;
    };
    void clearToolbar();

    std::map<int, Entry> toolbar_; // ordered by index
    Entry convert_;
};

} // namespace sonvark::chrome
