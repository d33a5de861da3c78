/*
 * Builds WAVE files byte by byte and checks the AMR-NB encoder against them. Each accepted header
 * layout of mono 8000 Hz 16-bit PCM must give the AMR magic followed by whole 7.4 kbit/s frames.
 * Each refused layout must return its error kind and leave the output folder empty. WaveLayout
 * holds the header fields, and waveBytes joins them with a tone from toneSamples; the fixture
 * supplies a temporary folder whose "out" subfolder receives the piece. The last test drives the
 * encoder a few frames at a time to show the target keeps its old bytes until the final step, and
 * that a file already bearing the temporary name is left alone.
 */
#include "engine/amr/AmrNbEncoder.h"
#include "engine/plan/TemporaryPieces.h"

#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::TemporaryFolder;

constexpr char kMagic[] = "#!AMR\n";
constexpr size_t kMr74FrameBytes = 20;      // the header byte and 19 bytes of speech
constexpr unsigned char kMr74Header = 0x24; // frame type 4 (7.4 kbit/s), quality bit set

// Emits the low `bytes` bytes least significant first, as RIFF fields are stored: little(8000, 2)
// gives 0x40 then 0x1F.
std::string little(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

// The stated length excludes the pad byte added for an odd body, so a 5-byte body takes 4 + 4 + 5
// + 1 = 14 bytes.
std::string chunk(const std::string& id, const std::string& body) {
    return id + little(static_cast<std::uint32_t>(body.size()), 4) + body +
           (body.size() % 2 != 0 ? std::string(1, '\0') : std::string());
}

// The fields of a WAVE file of the test's own making; the defaults make a file the encoder
// takes.
struct WaveLayout {
    int formatTag = 1;
    int channels = 1;
    int sampleRate = 8000;
    int bits = 16;
    bool extensible = false;
    std::string riff = "RIFF";
    std::string form = "WAVE";
    std::vector<std::string> chunksBeforeFormat;
    std::vector<std::string> chunksBeforeData;
    bool withFormat = true;
    bool withData = true;
    std::optional<std::uint32_t> dataSizeField; // the size the header states, if not the real one
};

// `count` samples of a 440 Hz tone, as 16-bit little-endian bytes.
std::string toneSamples(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        // An amplitude of 8000 keeps every value inside the 16-bit range; the cast to uint16
        // before little keeps the two's-complement bits of negative samples.
        const auto value = static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / 8000));
        out += little(static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

std::string waveBytes(const WaveLayout& layout, const std::string& samples) {
    // Bytes per sample frame: mono 16-bit gives 1 × 16 / 8 = 2, so the byte rate written next is
    // 8000 × 2 = 16000.
    const int blockAlign = layout.channels * layout.bits / 8;
    // An extensible header states 0xFFFE here and carries formatTag only in the sub-format, so the
    // encoder must read that far to tell PCM from float.
    std::string format = little(layout.extensible ? 0xFFFE : layout.formatTag, 2) +
                         little(layout.channels, 2) + little(layout.sampleRate, 4) +
                         little(layout.sampleRate * blockAlign, 4) + little(blockAlign, 2) +
                         little(layout.bits, 2);
    if (layout.extensible) {
        // The size of the extension, valid bits, channel mask, and the sub-format's GUID, whose
        // first two bytes are the real format tag.
        format += little(22, 2) + little(layout.bits, 2) + little(4, 4) +
                  little(layout.formatTag, 2) + std::string(14, '\x01');
    }
    // The body opens with the form type, so changing form or riff yields the not-WAVE cases.
    std::string body = layout.form;
    for (const std::string& c : layout.chunksBeforeFormat) {
        body += c;
    }
    if (layout.withFormat) {
        body += chunk("fmt ", format);
    }
    for (const std::string& c : layout.chunksBeforeData) {
        body += c;
    }
    if (layout.withData) {
        // The data chunk bypasses chunk so its size field can differ from the real sample count;
        // the accepted 0 and 0xFFFFFFFF cases show the encoder still takes the samples up to the
        // end of the file.
        body +=
            "data" +
            little(layout.dataSizeField.value_or(static_cast<std::uint32_t>(samples.size())), 4) +
            samples;
    }
    // The RIFF size counts everything after its own field, starting at the form type.
    return layout.riff + little(static_cast<std::uint32_t>(body.size()), 4) + body;
}

void writeFile(const std::string& path, const std::string& bytes) {
    // Each write replaces the whole file, since the same path serves every case.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only file names are gathered, so a test can see whether any temporary or partial file stayed
// beside the piece.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class AmrNbEncoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so every test here needs the encoder
        // library.
        if (!AmrNbEncoder::available()) {
            GTEST_SKIP() << "this build has no AMR encoder library";
        }
        // The piece gets its own subfolder so emptiness checks on it are not disturbed by in.wav.
        std::filesystem::create_directory(folder / "out");
    }

    TemporaryFolder folder;
    const std::string wave = folder / "in.wav";
    const std::string amr = folder / "out" + "/piece00000.amr";
};

TEST_F(AmrNbEncoderTest, EveryHeaderLayoutOfMono8000PcmGivesWholeMr74Frames) {
    // 1000 samples: six whole frames and one that is filled up with silence.
    const std::string samples = toneSamples(1000);
    // At 8000 Hz a 20 ms frame holds 160 samples, and 1000 / 160 = 6.25 rounds up to 7 frames.
    constexpr size_t kFrames = 7;
    struct Case {
        std::string what;
        std::function<void(WaveLayout&)> change;
    };
    const Case cases[] = {
        {"the plain header", [](WaveLayout&) {}},
        {"a LIST chunk of odd length, padded, and a fact chunk before the samples",
         [](WaveLayout& s) {
             s.chunksBeforeData = {chunk("LIST", "INFOISFT\x05\0\0\0Lavf\0"s),
                                   chunk("fact", little(1000, 4))};
         }},
        {"an unknown chunk before the format",
         [](WaveLayout& s) { s.chunksBeforeFormat = {chunk("JUNK", std::string(28, '\0'))}; }},
        {"a data size a streaming writer left unknown",
         [](WaveLayout& s) { s.dataSizeField = 0xFFFFFFFF; }},
        {"a data size of zero", [](WaveLayout& s) { s.dataSizeField = 0; }},
        {"an extensible header naming PCM", [](WaveLayout& s) { s.extensible = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveLayout layout;
        c.change(layout);
        writeFile(wave, waveBytes(layout, samples));
        // The previous case's piece is removed so the checks below see only this case's output.
        fs::remove(amr);

        ASSERT_EQ(encodeAmrFile(wave, amr), AmrDone{});

        const std::string bytes = readFile(amr);
        // Six magic bytes plus 7 × 20 = 146 bytes; a frame of any other mode would change this
        // total.
        ASSERT_EQ(bytes.size(), sizeof kMagic - 1 + kFrames * kMr74FrameBytes);
        EXPECT_EQ(bytes.substr(0, sizeof kMagic - 1), kMagic);
        for (size_t frame = 0; frame < kFrames; ++frame) {
            EXPECT_EQ(
                static_cast<unsigned char>(bytes[sizeof kMagic - 1 + frame * kMr74FrameBytes]),
                kMr74Header)
                << "frame " << frame;
        }
        // Only the finished piece may remain; a leftover temporary file would show up in this set.
        EXPECT_EQ(namesIn(folder / "out"), std::set<std::string>{"piece00000.amr"});
    }
}

TEST_F(AmrNbEncoderTest, RefusesWhatIsNotMono8000PcmAndLeavesNothing) {
    struct Case {
        std::string what;
        std::function<void(WaveLayout&)> change;
        AmrError expected;
    };
    using Kind = AmrError::Kind;
    const Case cases[] = {
        {"float samples",
         [](WaveLayout& s) {
             s.formatTag = 3;
             s.bits = 32;
         },
         {Kind::WrongFormat}},
        {"44100 Hz", [](WaveLayout& s) { s.sampleRate = 44100; }, {Kind::WrongFormat}},
        {"stereo", [](WaveLayout& s) { s.channels = 2; }, {Kind::WrongFormat}},
        {"8-bit samples", [](WaveLayout& s) { s.bits = 8; }, {Kind::WrongFormat}},
        {"an extensible header naming float",
         [](WaveLayout& s) {
             s.extensible = true;
             s.formatTag = 3;
         },
         {Kind::WrongFormat}},
        {"a RIFF file of another form",
         [](WaveLayout& s) { s.form = "AVI "; },
         {Kind::Wave, WaveError::NotWave}},
        {"no RIFF header",
         [](WaveLayout& s) { s.riff = "RIFX"; },
         {Kind::Wave, WaveError::NotWave}},
        {"a chunk that runs past the end of the file",
         [](WaveLayout& s) { s.chunksBeforeFormat = {"JUNK" + little(5000, 4) + "abc"}; },
         {Kind::Wave, WaveError::NotWave}},
        {"no format chunk",
         [](WaveLayout& s) { s.withFormat = false; },
         {Kind::Wave, WaveError::NoFormat}},
        {"no data chunk",
         [](WaveLayout& s) { s.withData = false; },
         {Kind::Wave, WaveError::NoData}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveLayout layout;
        c.change(layout);
        writeFile(wave, waveBytes(layout, toneSamples(800)));

        EXPECT_EQ(encodeAmrFile(wave, amr), AmrDone(c.expected));
        // Each refused input must leave the output folder as empty as it started.
        EXPECT_TRUE(fs::is_empty(folder / "out"));
    }

    // A few bytes of text are too short for a RIFF header and count as not WAVE, while a path that
    // does not exist gives CannotOpen instead.
    writeFile(wave, "piece 0\n");
    EXPECT_EQ(encodeAmrFile(wave, amr), AmrDone(AmrError{Kind::Wave, WaveError::NotWave}));
    EXPECT_EQ(encodeAmrFile(folder / "missing.wav", amr),
              AmrDone(AmrError{Kind::Wave, WaveError::CannotOpen}));
    EXPECT_TRUE(fs::is_empty(folder / "out"));

    // The WAVE file is fine, but the folder for the AMR file is not there.
    writeFile(wave, waveBytes({}, toneSamples(800)));
    // The error carries the errno from creating the target, ENOENT here because "gone" does not
    // exist; the empty braces value-initialize the WAVE error field.
    EXPECT_EQ(encodeAmrFile(wave, folder / "gone" + "/piece00000.amr"),
              AmrDone(AmrError{Kind::CannotCreate, {}, ENOENT}));
}

TEST_F(AmrNbEncoderTest, TheTargetKeepsItsOldBytesUntilTheLastStep) {
    writeFile(wave, waveBytes({}, toneSamples(1000))); // seven frames
    writeFile(amr, "an older piece");
    // A file of the user's that happens to have the first temporary name is never touched.
    const std::string usersName = temporaryPiecePrefix() + "piece00000.amr";
    const std::string usersFile = folder / "out" + "/" + usersName;
    writeFile(usersFile, "mine");

    {
        // open reads the WAVE header and yields an encoder with no frames written; each encode(n)
        // call then does up to n more frames.
        auto opened = AmrNbEncoder::open(wave, amr);
        ASSERT_TRUE(opened.has_value());
        AmrNbEncoder& encoder = *opened;
        // After three of seven frames the work sits in a separate file, so the target still reads
        // its old text and the folder holds three names.
        const AmrEncodeStep step = encoder.encode(3);
        EXPECT_FALSE(step.finished);
        EXPECT_EQ(step.outcome, AmrDone{});
        EXPECT_EQ(encoder.framesDone(), 3u);
        EXPECT_EQ(readFile(amr), "an older piece");
        EXPECT_EQ(namesIn(folder / "out").size(), 3u); // the piece, the user's file, the work
        // The encode is given up here.
    }
    // Destroying the unfinished encoder at the closing brace removed its work file and left both
    // the older piece and the user's file unchanged.
    EXPECT_EQ(readFile(amr), "an older piece");
    EXPECT_EQ(namesIn(folder / "out"), (std::set<std::string>{"piece00000.amr", usersName}));

    auto opened = AmrNbEncoder::open(wave, amr);
    ASSERT_TRUE(opened.has_value());
    // The encoder is moved out of the optional before encoding, so the work below runs on the
    // moved-to object.
    AmrNbEncoder encoder = *std::move(opened);
    EXPECT_EQ(encoder.frameCount(), 7u);
    int steps = 0;
    // The step starts value-initialized with finished false, and steps counts each encode call
    // until one reports finished.
    for (AmrEncodeStep step{}; !step.finished; ++steps) {
        step = encoder.encode(2);
        ASSERT_EQ(step.outcome, AmrDone{});
        if (!step.finished) {
            EXPECT_EQ(readFile(amr), "an older piece");
        }
    }
    // Seven frames at two a call take four calls, the last doing one; only that last call replaces
    // the older bytes.
    EXPECT_EQ(steps, 4); // 2 + 2 + 2 + 1 frames
    EXPECT_EQ(readFile(amr).size(), sizeof kMagic - 1 + 7 * kMr74FrameBytes);
    EXPECT_EQ(readFile(usersFile), "mine");
    EXPECT_EQ(namesIn(folder / "out"), (std::set<std::string>{"piece00000.amr", usersName}));
}

} // namespace
} // namespace sonvark::engine
