/*
 * Keeps the hover and resting pictures of the toolbar images and the start image, and swaps them
 * into the images as their mouse-move and press signals arrive. A hover on one toolbar image first
 * empties every toolbar image, so at most one shows its hover look.
 */
#include "chrome/gui/ButtonSkin.h"

#include "chrome/gui/ImageButton.h"

namespace sonvark::chrome {

ButtonSkin::ButtonSkin(QObject* parent) : QObject(parent) {}

void ButtonSkin::addToolbarImage(int index, ImageButton& image, const QPixmap& hoverPicture) {
    toolbar_[index] = Entry{&image, hoverPicture, QPixmap()};
    // The lambda captures the index, so each image reports its own number to hoverToolbar.
    connect(&image, &ImageButton::mouseMoved, this, [this, index] { hoverToolbar(index); });
    connect(&image, &ImageButton::pressed, this, &ButtonSkin::pressToolbar);
}

void ButtonSkin::setConvertImage(ImageButton& image, const QPixmap& hoverPicture) {
    convert_ = Entry{&image, hoverPicture, QPixmap()};
    connect(&image, &ImageButton::mouseMoved, this, &ButtonSkin::hoverConvert);
    connect(&image, &ImageButton::pressed, this, &ButtonSkin::pressConvert);
}

void ButtonSkin::setConvertLook(const QPixmap& restingPicture, const QPixmap& hoverPicture) {
    convert_.hoverPicture = hoverPicture;
    convert_.restingPicture = restingPicture;
    // Applying the resting look at once means a new look shows without waiting for a press or a
    // mouse move.
    pressConvert();
}

void ButtonSkin::hoverToolbar(int index) {
    clearToolbar();
    const auto found = toolbar_.find(index);
    if (found != toolbar_.end()) {
        // An index that was never added only empties the toolbar.
        found->second.image->setPicture(found->second.hoverPicture);
    }
}

void ButtonSkin::pressToolbar() {
    clearToolbar();
}

void ButtonSkin::hoverConvert() {
    if (convert_.image != nullptr) {
        convert_.image->setPicture(convert_.hoverPicture);
    }
}

void ButtonSkin::pressConvert() {
    if (convert_.image == nullptr) {
        return;
    }
    if (convert_.restingPicture.isNull()) {
        // A null resting picture empties the image, so the background under it shows.
        convert_.image->clearPicture();
    } else {
        convert_.image->setPicture(convert_.restingPicture);
    }
}

void ButtonSkin::clearAll() {
    clearToolbar();
    pressConvert();
}

void ButtonSkin::clearToolbar() {
    for (auto& [index, entry] : toolbar_) {
        entry.image->clearPicture();
    }
}

} // namespace sonvark::chrome
