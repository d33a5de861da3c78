#include "engine/ffmpeg/LibavModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace sonvark::engine::libav {

namespace {

constexpr AVRational kMicroseconds{1, AV_TIME_BASE};

// Only plain files are read and written: a name that looks like a URL ("http:...") or a
// protocol of the library ("concat:...") is still taken as a file's name.
std::string fileUrl(const std::string& path) {
    return "file:" + path;
}

std::string libraryError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct InputCloser {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};

struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// One piece's file: its muxer, opened with the file, and where it stands.
class PieceFile {
public:
    explicit PieceFile(const CopiedPieceOutput& piece) : piece_(piece) {}
    ~PieceFile() {
        if (format_ != nullptr) {
            if (format_->pb != nullptr && !(format_->oformat->flags & AVFMT_NOFILE)) {
                avio_closep(&format_->pb);
            }
            avformat_free_context(format_);
        }
    }
    PieceFile(const PieceFile&) = delete;
    PieceFile& operator=(const PieceFile&) = delete;

    // The muxer the file's name asks for, as the converter chooses it; false when there is none.
    bool prepare(const AVFormatContext& input, const AVStream& audio, std::int64_t inputOffset) {
        if (avformat_alloc_output_context2(&format_, nullptr, nullptr, piece_.path.c_str()) < 0 ||
            format_ == nullptr || (format_->oformat->flags & AVFMT_NOFILE)) {
            return false;
        }
        AVStream* stream = avformat_new_stream(format_, nullptr);
        if (stream == nullptr || avcodec_parameters_copy(stream->codecpar, audio.codecpar) < 0) {
            return false;
        }
        AVCodecParameters& codec = *stream->codecpar;
        // The input's codec tag stays only where the output kind knows it for the same codec.
        const AVCodecTag* const* tags = format_->oformat->codec_tag;
        unsigned int knownTag = 0;
        if (tags != nullptr && av_codec_get_id(tags, audio.codecpar->codec_tag) != codec.codec_id &&
            av_codec_get_tag2(tags, codec.codec_id, &knownTag)) {
            codec.codec_tag = 0;
        }
        if (codec.codec_id == AV_CODEC_ID_MP3 &&
            (codec.block_align == 1 || codec.block_align == 1152 || codec.block_align == 576)) {
            codec.block_align = 0;
        }
        if (codec.codec_id == AV_CODEC_ID_AC3) {
            codec.block_align = 0;
        }
        stream->time_base = audio.time_base;
        stream->disposition = audio.disposition;
        for (int index = 0; index < audio.nb_side_data; ++index) {
            const AVPacketSideData& side = audio.side_data[index];
            std::uint8_t* data = av_stream_new_side_data(stream, side.type, side.size);
            if (data == nullptr) {
                return false;
            }
            std::copy_n(side.data, side.size, data);
        }
        // The input's tags, without those that only held for the whole input, then the piece's.
        av_dict_copy(&stream->metadata, audio.metadata, AV_DICT_DONT_OVERWRITE);
        av_dict_copy(&format_->metadata, input.metadata, AV_DICT_DONT_OVERWRITE);
        if (piece_.lengthMilliseconds) {
            av_dict_set(&format_->metadata, "duration", nullptr, 0);
        }
        for (const char* whole :
             {"creation_time", "company_name", "product_name", "product_version"}) {
            av_dict_set(&format_->metadata, whole, nullptr, 0);
        }
        for (const auto& [key, value] : piece_.tags) {
            av_dict_set(&format_->metadata, key.c_str(), value.c_str(), 0);
        }
        for (const auto& [key, value] : piece_.streamTags) {
            av_dict_set(&stream->metadata, key.c_str(), value.c_str(), 0);
        }
        av_dict_set(&format_->metadata, "encoder", LIBAVFORMAT_IDENT, 0);
        if (piece_.keepsChapters) {
            copyChapters(input, inputOffset);
        }
        return true;
    }

    // Opens the file and writes the header; the library's reason when it cannot.
    std::optional<std::string> open() {
        const int opened = avio_open2(&format_->pb, fileUrl(piece_.path).c_str(), AVIO_FLAG_WRITE,
                                      nullptr, nullptr);
        if (opened < 0) {
            return libraryError(opened);
        }
        opened_ = true;
        AVDictionary* options = nullptr;
        for (const auto& [key, value] : piece_.muxerOptions) {
            av_dict_set(&options, key.c_str(), value.c_str(), 0);
        }
        const int written = avformat_write_header(format_, &options);
        av_dict_free(&options);
        if (written < 0) {
            return libraryError(written);
        }
        return std::nullopt;
    }

    // Whether the packet, at `at` microseconds into the span, begins the piece or goes on with
    // it; it ends the piece at or after its end. The converter's rule: a piece's first packet
    // is the first at or after its start, its last the one before the first at or after its end.
    enum class Take { Before, Writes, Ends };
    Take take(std::int64_t at) const {
        if (closed_) {
            return Take::Ends;
        }
        const std::int64_t start = piece_.startMilliseconds * 1000;
        if (piece_.lengthMilliseconds && at >= start + *piece_.lengthMilliseconds * 1000) {
            return Take::Ends;
        }
        // A piece from the span's start takes the packets before it as well (an MP3 encoder's
        // delay puts the first ones a little before the input's start time), as the converter
        // drops packets only before an output's own start.
        return piece_.startMilliseconds > 0 && at < start ? Take::Before : Take::Writes;
    }

    std::optional<std::string> write(AVPacket& packet, AVRational timeBase) {
        const std::int64_t start =
            av_rescale_q(piece_.startMilliseconds * 1000, kMicroseconds, timeBase);
        if (packet.pts != AV_NOPTS_VALUE) {
            packet.pts -= start;
        }
        if (packet.dts != AV_NOPTS_VALUE) {
            packet.dts -= start;
        }
        av_packet_rescale_ts(&packet, timeBase, format_->streams[0]->time_base);
        packet.stream_index = 0;
        packet.pos = -1;
        const int written = av_interleaved_write_frame(format_, &packet);
        if (written < 0) {
            return libraryError(written);
        }
        return std::nullopt;
    }

    std::optional<std::string> close() {
        if (closed_) {
            return std::nullopt;
        }
        closed_ = true;
        int result = av_write_trailer(format_);
        const int closedFile = avio_closep(&format_->pb);
        if (result >= 0) {
            result = closedFile;
        }
        if (result < 0) {
            return libraryError(result);
        }
        return std::nullopt;
    }

    const std::string& path() const { return piece_.path; }

    // Closes the file without its trailer, if it is still open, and deletes it: it was begun
    // by this copy alone.
    void discard() {
        closed_ = true;
        if (format_->pb != nullptr) {
            avio_closep(&format_->pb);
        }
        if (opened_) {
            // As the engine deletes a file: never a folder that took its place.
            std::error_code error;
            if (!std::filesystem::is_directory(
                    std::filesystem::symlink_status(piece_.path, error))) {
                (void)std::filesystem::remove(piece_.path, error);
            }
        }
    }

private:
    // The whole input's chapters, at their times in the piece, as the converter copies them.
    void copyChapters(const AVFormatContext& input, std::int64_t inputOffset) {
        for (unsigned index = 0; index < input.nb_chapters; ++index) {
            const AVChapter& from = *input.chapters[index];
            const std::int64_t shift = av_rescale_q(-inputOffset, kMicroseconds, from.time_base);
            const std::int64_t end = from.end - shift;
            if (end < 0) {
                continue;
            }
            auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
            if (chapter == nullptr ||
                av_dynarray_add_nofree(&format_->chapters,
                                       reinterpret_cast<int*>(&format_->nb_chapters),
                                       chapter) < 0) {
                av_free(chapter);
                return;
            }
            chapter->id = from.id;
            chapter->time_base = from.time_base;
            chapter->start = std::max<std::int64_t>(0, from.start - shift);
            chapter->end = end;
            av_dict_copy(&chapter->metadata, from.metadata, 0);
        }
    }

    const CopiedPieceOutput& piece_;
    AVFormatContext* format_ = nullptr;
    bool closed_ = false;
    bool opened_ = false;
};

PacketCopyOutcome refused() {
    return {PacketCopyOutcome::Kind::Refused, {}};
}

PacketCopyOutcome failed(const std::string& path, const std::string& reason) {
    return {PacketCopyOutcome::Kind::Failed,
            path + ": the piece could not be written: " + reason + "\n"};
}

} // namespace

PacketCopyOutcome copyPackets(const PacketCopyPlan& plan, const CopyGoesOn& goOn) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    AVFormatContext* opening = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "scan_all_pmts", "1", 0);
    const int openResult =
        avformat_open_input(&opening, fileUrl(plan.input).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (openResult < 0) {
        return refused();
    }
    const std::unique_ptr<AVFormatContext, InputCloser> input(opening);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) {
        return refused();
    }
    int audioIndex = -1;
    for (unsigned index = 0; index < input->nb_streams; ++index) {
        if (input->streams[index]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            audioIndex = static_cast<int>(index);
            break;
        }
    }
    if (audioIndex < 0) {
        return refused();
    }
    const AVStream& audio = *input->streams[audioIndex];
    const AVRational timeBase = audio.time_base;
    if (timeBase.num <= 0 || timeBase.den <= 0) {
        return refused();
    }
    // As the converter opens its input at a time: from the key frame at or before the span's
    // start, counted from the input's own start.
    std::int64_t seekTo = plan.spanStartMilliseconds * 1000;
    if (input->start_time != AV_NOPTS_VALUE) {
        seekTo += input->start_time;
    }
    if (plan.spanStartMilliseconds > 0) {
        (void)avformat_seek_file(input.get(), -1, std::numeric_limits<std::int64_t>::min(), seekTo,
                                 seekTo, 0);
    }
    const std::int64_t inputOffset = -seekTo;

    std::vector<std::unique_ptr<PieceFile>> pieces;
    for (const CopiedPieceOutput& piece : plan.pieces) {
        pieces.push_back(std::make_unique<PieceFile>(piece));
        if (!pieces.back()->prepare(*input, audio, inputOffset)) {
            return refused();
        }
    }
    // A piece the library cannot begin (a header it cannot write for these packets, a folder it
    // cannot write into) is left to the command, whose converter then says why in its own words.
    for (size_t index = 0; index < pieces.size(); ++index) {
        if (pieces[index]->open()) {
            for (size_t begun = 0; begun <= index; ++begun) {
                pieces[begun]->discard();
            }
            return refused();
        }
    }

    const std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    if (!packet) {
        return failed(plan.pieces.front().path, libraryError(AVERROR(ENOMEM)));
    }
    const std::int64_t offset = av_rescale_q(inputOffset, kMicroseconds, timeBase);
    const std::int64_t spanEnd = plan.spanLengthMilliseconds
                                     ? *plan.spanLengthMilliseconds * 1000
                                     : std::numeric_limits<std::int64_t>::max();
    std::int64_t reached = 0;
    size_t unfinished = pieces.size();
    while (unfinished > 0) {
        if (!goOn(reached / 1000)) {
            for (const auto& piece : pieces) {
                piece->discard();
            }
            return {PacketCopyOutcome::Kind::Stopped, {}};
        }
        const int read = av_read_frame(input.get(), packet.get());
        if (read < 0) {
            // The end of the input, or a damaged part the converter would stop at as well.
            break;
        }
        if (packet->stream_index != audioIndex ||
            (packet->pts == AV_NOPTS_VALUE && packet->dts == AV_NOPTS_VALUE)) {
            av_packet_unref(packet.get());
            continue;
        }
        if (packet->pts != AV_NOPTS_VALUE) {
            packet->pts += offset;
        }
        if (packet->dts != AV_NOPTS_VALUE) {
            packet->dts += offset;
        }
        const std::int64_t decodeAt = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        const std::int64_t at = av_rescale_q(decodeAt, timeBase, kMicroseconds);
        if (at >= 0 && at < spanEnd) {
            const std::int64_t end =
                std::min(spanEnd, at + av_rescale_q(packet->duration, timeBase, kMicroseconds));
            reached = std::max(reached, end);
        }
        for (const auto& piece : pieces) {
            switch (piece->take(at)) {
            case PieceFile::Take::Before:
                continue;
            case PieceFile::Take::Ends:
                if (const auto reason = piece->close()) {
                    return failed(piece->path(), *reason);
                }
                continue;
            case PieceFile::Take::Writes:
                break;
            }
            AVPacket* copy = av_packet_clone(packet.get());
            if (copy == nullptr) {
                return failed(piece->path(), libraryError(AVERROR(ENOMEM)));
            }
            const std::unique_ptr<AVPacket, PacketFreer> owned(copy);
            if (const auto reason = piece->write(*copy, timeBase)) {
                return failed(piece->path(), *reason);
            }
        }
        unfinished =
            static_cast<size_t>(std::count_if(pieces.begin(), pieces.end(), [&](const auto& piece) {
                return piece->take(at) != PieceFile::Take::Ends;
            }));
        av_packet_unref(packet.get());
    }
    for (const auto& piece : pieces) {
        if (const auto reason = piece->close()) {
            return failed(piece->path(), *reason);
        }
    }
    (void)goOn(reached / 1000);
    return {PacketCopyOutcome::Kind::Copied, {}};
}

} // namespace sonvark::engine::libav
