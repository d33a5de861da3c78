/*
 * Loads a picture compiled into the executable, decodes it with GDI+ into a GDI bitmap, and draws
 * parts of it or makes an icon from it. PictureDecoder keeps GDI+ running for its own lifetime.
 * SkinPicture's constructor and makeIcon call into GDI+, so they need a PictureDecoder alive. A
 * SkinPicture owns its bitmap alone: a move hands the bitmap over and leaves the source empty, and
 * destruction deletes it.
 */
#include "platform/win32/gui/SkinPicture.h"

#include <algorithm>
#include <utility>

#include <objidl.h>
#include <shlwapi.h>
// GDI+'s headers use min and max, which the build keeps out of windows.h.
namespace Gdiplus {
using std::max;
using std::min;
} // namespace Gdiplus
#include <gdiplus.h>

namespace sonvark::platform::win32 {

PictureDecoder::PictureDecoder() {
    Gdiplus::GdiplusStartupInput input;
    // The token is kept for the matching shutdown in the destructor.
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
}

PictureDecoder::~PictureDecoder() {
    Gdiplus::GdiplusShutdown(token_);
}

SkinPicture::SkinPicture(int resource) {
    HMODULE module = GetModuleHandleW(nullptr);
    // A missing resource leaves the picture empty, with width and height 0.
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resource), MAKEINTRESOURCEW(10));
    if (found == nullptr) {
        return;
    }
    HGLOBAL loaded = LoadResource(module, found);
    const auto* bytes = static_cast<const BYTE*>(LockResource(loaded));
    const DWORD size = SizeofResource(module, found);
    if (bytes == nullptr || size == 0) {
        return;
    }
    // Wraps the resource's bytes in a memory stream that GDI+ can decode.
    IStream* stream = SHCreateMemStream(bytes, size);
    if (stream == nullptr) {
        return;
    }
    {
        // Scoped so the GDI+ bitmap is destroyed before the stream it read from is released.
        Gdiplus::Bitmap picture(stream);
        if (picture.GetLastStatus() == Gdiplus::Ok &&
            picture.GetHBITMAP(Gdiplus::Color(0, 0, 0), &bitmap_) == Gdiplus::Ok) {
            width_ = static_cast<int>(picture.GetWidth());
            height_ = static_cast<int>(picture.GetHeight());
        } else {
            // A failed decode or conversion leaves bitmap_ null, so empty() reports the picture
            // unusable and its size stays 0.
            bitmap_ = nullptr;
        }
    }
    stream->Release();
}

SkinPicture::~SkinPicture() {
    if (bitmap_ != nullptr) {
        DeleteObject(bitmap_);
    }
}

SkinPicture::SkinPicture(SkinPicture&& other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr)), width_(other.width_), height_(other.height_) {
}

SkinPicture& SkinPicture::operator=(SkinPicture&& other) noexcept {
    // A move onto itself keeps the bitmap rather than deleting it.
    if (this != &other) {
        if (bitmap_ != nullptr) {
            DeleteObject(bitmap_);
        }
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

void SkinPicture::draw(HDC target, const RECT& place, const RECT& source) const {
    if (bitmap_ == nullptr) {
        return;
    }
    HDC memory = CreateCompatibleDC(target);
    HGDIOBJ previous = SelectObject(memory, bitmap_);
    // HALFTONE smooths the picture when the place is larger or smaller than the source part.
    SetStretchBltMode(target, HALFTONE);
    StretchBlt(target, place.left, place.top, place.right - place.left, place.bottom - place.top,
               memory, source.left, source.top, source.right - source.left,
               source.bottom - source.top, SRCCOPY);
    // The memory DC's own bitmap is put back before the DC is deleted, so the picture's bitmap
    // stays usable for later draws.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

HICON SkinPicture::makeIcon() const {
    if (bitmap_ == nullptr) {
        return nullptr;
    }
    // The icon is made from a GDI+ bitmap built on the held bitmap; when the conversion fails,
    // icon stays null.
    Gdiplus::Bitmap picture(bitmap_, nullptr);
    HICON icon = nullptr;
    picture.GetHICON(&icon);
    return icon;
}

} // namespace sonvark::platform::win32
