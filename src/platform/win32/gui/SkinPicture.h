#pragma once

#include <windows.h>

namespace sonvark::platform::win32 {

// One of the program's pictures, compiled into the executable as a resource (the artwork the
// Qt window shows too), decoded once and held as a bitmap the window can draw.
class SkinPicture {
public:
    SkinPicture() = default;
    // The picture of the resource number; an empty picture when it cannot be read.
    explicit SkinPicture(int resource);
    ~SkinPicture();
    SkinPicture(SkinPicture&& other) noexcept;
    SkinPicture& operator=(SkinPicture&& other) noexcept;
    SkinPicture(const SkinPicture&) = delete;
    SkinPicture& operator=(const SkinPicture&) = delete;

    bool empty() const { return bitmap_ == nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The whole picture, in its own pixels.
    RECT whole() const { return {0, 0, width_, height_}; }

    // Draws the part `source` of the picture (in its own pixels) into `place`, stretched on a
    // denser screen.
    void draw(HDC target, const RECT& place, const RECT& source) const;

    // The picture as the window's icon; null when there is none.
    HICON makeIcon() const;

private:
    HBITMAP bitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// GDI+ decodes the pictures; it is started once for the program's life.
class PictureDecoder {
public:
    PictureDecoder();
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

private:
    ULONG_PTR token_ = 0;
};

} // namespace sonvark::platform::win32
