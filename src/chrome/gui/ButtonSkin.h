#pragma once

#include <QObject>
#include <QPixmap>

#include <map>

namespace sonvark::chrome {

class ImageButton;

// The hover and pressed looks of the main window's image buttons: the toolbar images (each known
// by its image number) and the large start image. The window hands over the hover pictures its
// layout names; they are kept here, like hidden data images, and copied into an image while the
// mouse moves over it. The skin keeps no other state: the look of a button is the picture its
// image holds.
class ButtonSkin : public QObject {
    Q_OBJECT
public:
    explicit ButtonSkin(QObject* parent = nullptr);

    // Connects an image's mouse moves and presses to the skin. The images must outlive the skin.
    void addToolbarImage(int index, ImageButton& image, const QPixmap& hoverPicture);
    void setConvertImage(ImageButton& image, const QPixmap& hoverPicture);

    // Changes the start image's look: its picture at rest (a null picture shows the background
    // under it) and under the mouse. While a run goes on the start image is the Stop button,
    // which has pictures of its own; the image takes the resting picture at once.
    void setConvertLook(const QPixmap& restingPicture, const QPixmap& hoverPicture);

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
        QPixmap restingPicture;
    };
    void clearToolbar();

    std::map<int, Entry> toolbar_; // ordered by index
    Entry convert_;
};

} // namespace sonvark::chrome
