#pragma once

#include "ScriptedConverters.h"
#include "engine/job/JobContext.h"
#include "engine/job/JobFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sonvark::test {

// What a run offers the stages of one file, with scripted converters and a record of the
// progress shown and of the AMR decisions asked for.
class StageContext : public engine::JobContext {
public:
    engine::ConverterProcesses& converters() override { return scripted; }
    const settings::OptionValues& options() const override { return optionValues; }
    const std::string& stagingFolder() const override { return staging; }
    bool sideBySide() const override { return filesSideBySide; }
    bool maySearchInHalves() const override { return halvesAllowed; }
    engine::AmrEncoder amrEncoder() const override { return amr; }
    void decideAmrEncoder(const std::string& encoderList) override {
        encoderLists.push_back(encoderList);
        amr = engine::AmrEncoder::Converter;
    }
    std::optional<std::string> reservePieceName(const std::string&, const std::string& input,
                                                const std::string&, engine::PieceNaming) override {
        return std::filesystem::path(input).stem().string();
    }
    void conversionBegins() override { ++conversionsBegun; }
    void show(engine::JobFile&, const engine::FileProgress& progress) override {
        shown.push_back(progress.fraction);
    }
    engine::PieceCutting pieceCutting() const override {
        return oneDecode ? engine::PieceCutting::OneDecode : engine::PieceCutting::CommandPerPiece;
    }
    void decidePieceCutting(const std::string& filterList) override {
        filterLists.push_back(filterList);
    }
    const engine::MediaReader* mediaReader() const override { return reader; }

    ScriptedConverters scripted;
    settings::OptionValues optionValues;
    std::string staging;
    bool filesSideBySide = false;
    bool halvesAllowed = false;
    engine::AmrEncoder amr = engine::AmrEncoder::Undecided;
    std::vector<std::string> encoderLists;
    std::vector<std::string> filterLists;
    int conversionsBegun = 0;
    // Whether the file's converted pieces come from one decode, as the run asks.
    bool oneDecode = false;
    // What reads files in process, as the run offers it; none, as for a converter of a test's
    // own, and every file is probed.
    const engine::MediaReader* reader = nullptr;
    std::vector<double> shown;
};

} // namespace sonvark::test
