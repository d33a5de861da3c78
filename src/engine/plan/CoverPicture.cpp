/*
 * Reads a source's cover picture and writes one into a piece, through TagLib, for MP3 (ID3v2),
 * FLAC, Ogg Vorbis, Opus and MP4 files. Reading prefers a front cover and otherwise takes the
 * first picture; writing adds the picture as a front cover. Both functions first require a regular
 * file, and a file TagLib cannot open gives nothing or false. Without TagLib, sourceCover always
 * gives nothing and attachCover always gives false.
 */
#include "engine/plan/CoverPicture.h"

#include "platform/FileSystem.h"

#ifdef SONVARK_HAVE_TAGLIB
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

#include <memory>
#endif

namespace sonvark::engine {

#ifdef SONVARK_HAVE_TAGLIB
namespace {

// The string is built from a pointer and a size, so zero bytes inside the image are kept.
std::string bytesOf(const TagLib::ByteVector& bytes) {
    return {bytes.data(), bytes.size()};
}

TagLib::ByteVector byteVector(const std::string& bytes) {
    // The size is narrowed to the unsigned int that this ByteVector constructor takes.
    return {bytes.data(), static_cast<unsigned int>(bytes.size())};
}

// The front cover among FLAC pictures (a FLAC file's own, or those of a Xiph comment), or else
// the first one.
std::optional<CoverPicture> chosenPicture(const TagLib::List<TagLib::FLAC::Picture*>& pictures) {
    const TagLib::FLAC::Picture* chosen = nullptr;
    // The first picture is held as a fallback, and the first front cover replaces it and ends the
    // loop: for pictures typed back, front, front, the second is chosen.
    for (const TagLib::FLAC::Picture* picture : pictures) {
        if (chosen == nullptr || picture->type() == TagLib::FLAC::Picture::FrontCover) {
            chosen = picture;
        }
        if (picture->type() == TagLib::FLAC::Picture::FrontCover) {
            break;
        }
    }
    // A picture with no data counts as no cover.
    if (chosen == nullptr || chosen->data().isEmpty()) {
        return std::nullopt;
    }
    // to8Bit(true) gives the MIME type and the description as UTF-8.
    return CoverPicture{chosen->mimeType().to8Bit(true), bytesOf(chosen->data()),
                        chosen->description().to8Bit(true)};
}

std::optional<CoverPicture> id3Picture(TagLib::ID3v2::Tag* tag) {
    if (tag == nullptr) {
        return std::nullopt;
    }
    const TagLib::ID3v2::AttachedPictureFrame* chosen = nullptr;
    for (const TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
        // The cast skips any frame under the APIC id that is not a picture frame.
        const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (picture == nullptr) {
            continue;
        }
        if (chosen == nullptr ||
            picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) {
            chosen = picture;
        }
        // The same choice as for FLAC pictures: the first front cover wins, otherwise the first
        // picture.
        if (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) {
            break;
        }
    }
    if (chosen == nullptr || chosen->picture().isEmpty()) {
        return std::nullopt;
    }
    return CoverPicture{chosen->mimeType().to8Bit(true), bytesOf(chosen->picture()),
                        chosen->description().to8Bit(true)};
}

std::optional<CoverPicture> mp4Picture(TagLib::MP4::Tag* tag) {
    if (tag == nullptr || !tag->contains("covr")) {
        return std::nullopt;
    }
    const TagLib::MP4::CoverArtList covers = tag->item("covr").toCoverArtList();
    if (covers.isEmpty() || covers.front().data().isEmpty()) {
        return std::nullopt;
    }
    const TagLib::MP4::CoverArt& cover = covers.front();
    // MP4 cover art carries an image format rather than a MIME type; any format other than these
    // three is taken as JPEG.
    const char* type = cover.format() == TagLib::MP4::CoverArt::PNG   ? "image/png"
                       : cover.format() == TagLib::MP4::CoverArt::GIF ? "image/gif"
                       : cover.format() == TagLib::MP4::CoverArt::BMP ? "image/bmp"
                                                                      : "image/jpeg";
    // MP4 cover art has no description, so it is left empty.
    return CoverPicture{type, bytesOf(cover.data())};
}

// The FLAC picture block that Ogg and FLAC files hold, of the front cover.
TagLib::FLAC::Picture* flacPicture(const CoverPicture& cover) {
    // The picture is made with new because the file or comment it is added to takes ownership of
    // it.
    auto* picture = new TagLib::FLAC::Picture;
    picture->setType(TagLib::FLAC::Picture::FrontCover);
    picture->setMimeType(TagLib::String(cover.mimeType, TagLib::String::UTF8));
    picture->setDescription(TagLib::String(cover.description, TagLib::String::UTF8));
    picture->setData(byteVector(cover.data));
    return picture;
}

} // namespace
#endif

std::optional<CoverPicture> sourceCover(const std::string& input) {
#ifdef SONVARK_HAVE_TAGLIB
    // Opening a named pipe that took the input's place would wait for a writer for ever.
    if (!platform::isRegularFile(input)) {
        return std::nullopt;
    }
    // With false, only the tags are read and the audio properties are not.
    const TagLib::FileRef ref(input.c_str(), false);
    TagLib::File* file = ref.file();
    if (file == nullptr || !file->isValid()) {
        return std::nullopt;
    }
    // Each known file type is tried in turn; any other type falls through to the nothing at the
    // end.
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
        return id3Picture(mpeg->ID3v2Tag(false));
    }
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        // The FLAC file's own picture blocks come first, and the pictures in its Xiph comment only
        // when it has none.
        if (auto own = chosenPicture(flac->pictureList())) {
            return own;
        }
        return flac->hasXiphComment() ? chosenPicture(flac->xiphComment()->pictureList())
                                      : std::nullopt;
    }
    if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file)) {
        return chosenPicture(vorbis->tag()->pictureList());
    }
    if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file)) {
        return chosenPicture(opus->tag()->pictureList());
    }
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
        return mp4Picture(mp4->tag());
    }
#else
    (void)input;
#endif
    return std::nullopt;
}

bool attachCover(const std::string& path, const CoverPicture& cover) {
#ifdef SONVARK_HAVE_TAGLIB
    // Empty picture data writes nothing and gives false.
    if (cover.data.empty() || !platform::isRegularFile(path)) {
        return false;
    }
    TagLib::FileRef ref(path.c_str(), false);
    TagLib::File* file = ref.file();
    if (file == nullptr || !file->isValid()) {
        return false;
    }
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        frame->setMimeType(TagLib::String(cover.mimeType, TagLib::String::UTF8));
        frame->setDescription(TagLib::String(cover.description, TagLib::String::UTF8));
        frame->setPicture(byteVector(cover.data));
        // ID3v2Tag(true) makes the tag when the file has none; the frame is added next to the
        // frames the tag already holds.
        mpeg->ID3v2Tag(true)->addFrame(frame);
        // Only the ID3v2 tag is written, in version 2.3, and StripNone leaves any other tags in
        // the file as they are.
        return mpeg->save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3);
    }
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        flac->addPicture(flacPicture(cover));
        return flac->save();
    }
    if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file)) {
        vorbis->tag()->addPicture(flacPicture(cover));
        return vorbis->save();
    }
    if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file)) {
        opus->tag()->addPicture(flacPicture(cover));
        return opus->save();
    }
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
        const TagLib::MP4::CoverArt::Format format =
            cover.mimeType == "image/png"   ? TagLib::MP4::CoverArt::PNG
            : cover.mimeType == "image/gif" ? TagLib::MP4::CoverArt::GIF
            : cover.mimeType == "image/bmp" ? TagLib::MP4::CoverArt::BMP
                                            : TagLib::MP4::CoverArt::JPEG;
        TagLib::MP4::CoverArtList covers;
        covers.append(TagLib::MP4::CoverArt(format, byteVector(cover.data)));
        // setItem replaces the whole covr item, so the piece ends up with this one cover.
        mp4->tag()->setItem("covr", TagLib::MP4::Item(covers));
        return mp4->save();
    }
#else
    (void)path;
    (void)cover;
#endif
    // Reached for file types not handled above, and always without TagLib.
    return false;
}

} // namespace sonvark::engine
