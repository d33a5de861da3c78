#include "engine/ffmpeg/LibavModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>

namespace sonvark::engine::libav {

namespace {

// Where the demuxer's bytes come from: the file, or bytes in memory for the fuzz target.
class Source {
public:
    virtual ~Source() = default;
    virtual int read(std::uint8_t* buffer, int size) = 0;
    virtual std::int64_t seek(std::int64_t offset, int whence) = 0;
};

class FileSource : public Source {
public:
    explicit FileSource(std::FILE* file) : file_(file) {}
    ~FileSource() override { std::fclose(file_); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    int read(std::uint8_t* buffer, int size) override {
        const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), file_);
        if (got == 0) {
            return std::ferror(file_) ? AVERROR(EIO) : AVERROR_EOF;
        }
        return static_cast<int>(got);
    }

    std::int64_t seek(std::int64_t offset, int whence) override {
        if (whence == AVSEEK_SIZE) {
            const long here = std::ftell(file_);
            if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) {
                return -1;
            }
            const long size = std::ftell(file_);
            std::fseek(file_, here, SEEK_SET);
            return size;
        }
        if (std::fseek(file_, static_cast<long>(offset), whence) != 0) {
            return -1;
        }
        return std::ftell(file_);
    }

private:
    std::FILE* file_;
};

class MemorySource : public Source {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}

    int read(std::uint8_t* buffer, int size) override {
        const size_t left = bytes_.size() - position_;
        if (left == 0) {
            return AVERROR_EOF;
        }
        const size_t count = std::min(left, static_cast<size_t>(size));
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return static_cast<int>(count);
    }

    std::int64_t seek(std::int64_t offset, int whence) override {
        const auto size = static_cast<std::int64_t>(bytes_.size());
        std::int64_t target = 0;
        switch (whence) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = static_cast<std::int64_t>(position_) + offset;
            break;
        case SEEK_END:
            target = size + offset;
            break;
        default:
            return -1;
        }
        if (target < 0 || target > size) {
            return -1;
        }
        position_ = static_cast<size_t>(target);
        return target;
    }

private:
    std::string_view bytes_;
    size_t position_ = 0;
};

int readPacket(void* opaque, std::uint8_t* buffer, int size) {
    return static_cast<Source*>(opaque)->read(buffer, size);
}

std::int64_t seekTo(void* opaque, std::int64_t offset, int whence) {
    return static_cast<Source*>(opaque)->seek(offset, whence & ~AVSEEK_FORCE);
}

// A demuxer that names other files or addresses inside the media (playlists, references in
// an MP4 file, concatenation lists) gets none of them: only the bytes of the given file count.
int refuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

constexpr int kBufferSize = 32768; // the converter's own read size

// The library's context and its I/O context, freed together whatever happened.
struct Opened {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    ~Opened() {
        avformat_close_input(&format);
        if (io != nullptr) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

// A chapter time in the probe's own text ("%f" of the seconds), which the engine reads back as
// the probe text's reader does, so that both ways of reading a file round it alike; nothing for
// a time the probe would print as something other than a plain number.
std::optional<std::string> chapterTime(std::int64_t time, AVRational timeBase) {
    const double seconds = static_cast<double>(time) * av_q2d(timeBase);
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 1e15) {
        return std::nullopt;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%f", seconds);
    return std::string(text);
}

void readChapters(const AVFormatContext& format, ModuleMediaFacts& facts) {
    for (unsigned index = 0; index < format.nb_chapters; ++index) {
        const AVChapter* chapter = format.chapters[index];
        auto start = chapterTime(chapter->start, chapter->time_base);
        auto end = chapterTime(chapter->end, chapter->time_base);
        if (!start || !end) {
            continue;
        }
        const AVDictionaryEntry* title = av_dict_get(chapter->metadata, "title", nullptr, 0);
        facts.chapters.push_back(ModuleChapter{
            std::move(*start), std::move(*end),
            title != nullptr ? std::optional<std::string>(title->value) : std::nullopt});
    }
}

// The name only helps the library tell the kind: raw streams (AAC, AC3, MP3 without a tag) are
// known partly by their extension, as they are when the converter opens the file by its name.
bool readFrom(Source& source, const char* name, ModuleMediaFacts& facts) {
    // The library prints nothing of its own into the program's console.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    Opened opened;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (buffer == nullptr) {
        return false;
    }
    opened.io = avio_alloc_context(buffer, kBufferSize, 0, &source, readPacket, nullptr, seekTo);
    if (opened.io == nullptr) {
        av_free(buffer);
        return false;
    }
    opened.format = avformat_alloc_context();
    if (opened.format == nullptr) {
        return false;
    }
    opened.format->pb = opened.io;
    opened.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    opened.format->io_open = refuseOpen;
    // As the converter opens its input: every program of a transport stream is looked at.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "scan_all_pmts", "1", AV_DICT_DONT_OVERWRITE);
    const int openResult = avformat_open_input(&opened.format, name, nullptr, &options);
    av_dict_free(&options);
    if (openResult < 0) {
        return false; // the library freed its context; the I/O context is still ours
    }
    if (avformat_find_stream_info(opened.format, nullptr) < 0) {
        return false;
    }
    facts = ModuleMediaFacts{};
    facts.containers = opened.format->iformat->name != nullptr ? opened.format->iformat->name : "";
    if (opened.format->duration != AV_NOPTS_VALUE) {
        facts.durationMicroseconds = opened.format->duration;
    }
    for (unsigned index = 0; index < opened.format->nb_streams; ++index) {
        const AVStream* stream = opened.format->streams[index];
        const AVCodecParameters* codec = stream->codecpar;
        if (codec->codec_type == AVMEDIA_TYPE_VIDEO &&
            (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0) {
            facts.hasVideo = true;
        }
        if (codec->codec_type == AVMEDIA_TYPE_AUDIO && facts.audioCodec.empty()) {
            facts.audioCodec = avcodec_get_name(codec->codec_id);
            // A damaged or crafted header can carry any number here; a rate or a count
            // below zero means nothing, so it is left unknown, as a missing one is.
            facts.sampleRate = std::max(codec->sample_rate, 0);
            facts.channels = std::max(codec->ch_layout.nb_channels, 0);
        }
    }
    readChapters(*opened.format, facts);
    return true;
}

} // namespace

bool readFile(const char* path, ModuleMediaFacts& facts) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    FileSource source(file);
    return readFrom(source, path, facts);
}

bool readBytes(const char* bytes, std::size_t size, ModuleMediaFacts& facts) {
    MemorySource source(std::string_view(bytes, size));
    return readFrom(source, "", facts);
}

} // namespace sonvark::engine::libav
