#include "engine/plan/PieceRetag.h"

#include "platform/FileSystem.h"

#ifdef SONVARK_HAVE_TAGLIB
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#endif

namespace sonvark::engine {

#ifdef SONVARK_HAVE_TAGLIB
namespace {

// The properties with the piece's own tags in place of the ones it had.
TagLib::PropertyMap withTags(TagLib::PropertyMap properties, const PieceTags& tags) {
    properties.replace("TITLE",
                       TagLib::StringList(TagLib::String(tags.title, TagLib::String::UTF8)));
    properties.replace("TRACKNUMBER",
                       TagLib::StringList(TagLib::String(tags.track, TagLib::String::UTF8)));
    if (!tags.artist.empty()) {
        properties.replace("ARTIST",
                           TagLib::StringList(TagLib::String(tags.artist, TagLib::String::UTF8)));
    }
    return properties;
}

} // namespace
#endif

bool retagPiece(const std::string& path, const PieceTags& tags) {
#ifdef SONVARK_HAVE_TAGLIB
    if (!platform::isRegularFile(path)) {
        return false;
    }
    TagLib::FileRef ref(path.c_str(), false);
    TagLib::File* file = ref.file();
    if (file == nullptr || !file->isValid()) {
        return false;
    }
    // An MP3's ID3v2 tag alone is written, in the version the converter wrote, so that no
    // ID3v1 tag or newer version appears beside it.
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
        TagLib::ID3v2::Tag* tag = mpeg->ID3v2Tag(true);
        tag->setProperties(withTags(tag->properties(), tags));
        return mpeg->save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3);
    }
    file->setProperties(withTags(file->properties(), tags));
    return file->save();
#else
    (void)path;
    (void)tags;
    return false;
#endif
}

} // namespace sonvark::engine
