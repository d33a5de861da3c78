// The plan of the command-line program against what the same run then writes, with the real
// converter: the same pieces under the same names, of the planned lengths, with the planned
// tags.

#include "MediaCorpus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace sonvark::test {
namespace {

// The text of a field of one JSON line as the program writes it: a string without escapes,
// or a number; empty for null.
std::string field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const size_t at = line.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const size_t start = at + key.size();
    if (line[start] == '"') {
        return line.substr(start + 1, line.find('"', start + 1) - start - 1);
    }
    const std::string value = line.substr(start, line.find_first_of(",}", start) - start);
    return value == "null" ? std::string() : value;
}

struct Piece {
    std::string name;
    double seconds = 0;
    std::string title;
    std::string track;
};

std::vector<Piece> plannedPieces(const std::string& out) {
    std::vector<Piece> pieces;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        pieces.push_back({field(line, "name"), std::atof(field(line, "length").c_str()),
                          field(line, "title"), field(line, "track")});
    }
    return pieces;
}

// What ffprobe reads of a piece: its length and its title and track tags.
Piece probedPiece(const std::string& path, const fs::path& scratch) {
    const auto probed =
        runProgram({SONVARK_FFPROBE, "-v", "error", "-show_entries",
                    "format=duration:format_tags=title,track:stream_tags=title,track", "-of",
                    "default=noprint_wrappers=1", path},
                   scratch);
    Piece piece;
    piece.name = path;
    std::istringstream lines(probed.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "duration") {
            piece.seconds = std::atof(value.c_str());
        } else if (key == "TAG:title") {
            piece.title = value;
        } else if (key == "TAG:track") {
            piece.track = value;
        }
    }
    return piece;
}

TEST(CliPlan, ThePlanIsWhatTheRunWrites) {
    struct Case {
        const char* format;
        const char* split;
        double frameSeconds; // the longest audio frame of the format
        // The encoder's lead-in that an MP3's length counts besides the audio (1105 samples of
        // the LAME encoder), so that a piece's frames come to more than its audio.
        double leadInSeconds;
    };
    for (const Case& each :
         {Case{"mp3", "2s", 1152.0 / 44100, 1105.0 / 44100}, Case{"ogg", "2s", 2048.0 / 44100, 0},
          Case{"flac", "2", 4608.0 / 44100, 0}}) {
        SCOPED_TRACE(each.format);
        TempTree tree;
        const fs::path scratch = tree.root() / "scratch";
        fs::create_directories(scratch);
        fs::create_directories(tree / "in/again");
        const std::string output = tree / "out";
        // Three pieces, and a file of the same base name whose pieces get another name.
        makeTone(tree / "in/tone.wav", scratch, "5.5");
        makeTone(tree / "in/again/tone.wav", scratch, "3.3");
        const auto cli = [&](const std::string& mode) {
            std::vector<std::string> arguments{SONVARK_CLI, mode};
            const auto settings = cliSettings(each.format, each.split, output);
            arguments.insert(arguments.end(), settings.begin(), settings.end());
            arguments.push_back(tree / "in/tone.wav");
            arguments.push_back(tree / "in/again/tone.wav");
            return runProgram(arguments, scratch, scratch,
                              {{"TMPDIR", scratch}, {"XDG_CONFIG_HOME", tree / "config"}});
        };

        const ProgramResult plan = cli("--plan");
        ASSERT_EQ(plan.status, 0) << plan.err;
        EXPECT_EQ(namesIn(output), std::vector<std::string>{}) << "a plan writes no piece";
        const ProgramResult run = cli("--jobs=1");
        ASSERT_EQ(run.status, 0) << run.out << run.err;

        const std::vector<Piece> planned = plannedPieces(plan.out);
        ASSERT_EQ(planned.size(), 5u) << plan.out;
        EXPECT_EQ(planned[4].name, output + "/tone (2)00001." + each.format);
        std::vector<std::string> plannedNames;
        for (const Piece& piece : planned) {
            plannedNames.push_back(fs::path(piece.name).filename().string());
            const Piece written = probedPiece(piece.name, scratch);
            EXPECT_NEAR(written.seconds - each.leadInSeconds, piece.seconds, each.frameSeconds)
                << piece.name;
            EXPECT_EQ(written.title, piece.title) << piece.name;
            EXPECT_EQ(written.track, piece.track) << piece.name;
        }
        std::sort(plannedNames.begin(), plannedNames.end());
        EXPECT_EQ(namesIn(output), plannedNames);
    }
}

} // namespace
} // namespace sonvark::test
