#pragma once

#include "engine/MovingBar.h"
#include "engine/run/RunView.h"

#include <string>
#include <vector>

namespace sonvark::test {

// A stand-in for the main window's side of a run: the settings boxes are a plain value the
// test may change at any time, and everything the run shows and announces is recorded. The
// bar's width is kept in layout units, as the window turns a fraction into them.
class RecordingRunView : public engine::RunView {
public:
    settings::ConversionChoices currentChoices() override { return choices; }
    void setProgressCaption(const std::string& text) override {
        caption = text;
        captions.push_back(text);
    }
    void setMovingBar(engine::BarAnimation state) override { animations.push_back(state); }
    void setCommands(engine::Commands state) override { commands.push_back(state); }
    void armStart() override { ++armed; }
    void fileStarted(const filelist::FileEntry& entry) override {
        events.push_back("started " + entry.queuePath);
    }
    void progress(double fraction, const std::string& text) override {
        fractions.push_back(fraction);
        width = engine::barWidthFor(fraction);
        widths.push_back(width);
        setProgressCaption(text);
    }
    void fileFinished(const engine::FileOutcome& outcome) override {
        outcomes.push_back(outcome);
        events.push_back(
            (outcome.kind == engine::FileOutcome::Kind::Converted ? "converted " : "failed ") +
            outcome.input);
    }
    void amrEncoderMissing() override { ++amrEncoderMissingTold; }
    void runEnding(const engine::RunReport& report) override {
        endingReports.push_back(report);
        events.push_back("run ending");
    }
    void runFinished(const engine::RunReport& report) override {
        ++runsFinished;
        endings.push_back(report.ending);
        events.push_back("run finished");
    }

    // What the runs handed over for the user besides their files' outcomes, as text: a missing
    // AMR encoder, a refusal, a converter that could not start. Empty when there was nothing of
    // the kind.
    std::vector<std::string> notices() const {
        std::vector<std::string> told(static_cast<size_t>(amrEncoderMissingTold),
                                      engine::kNoAmrEncoderMessage);
        for (const engine::RunReport& report : endingReports) {
            if (report.refusal) {
                told.push_back(report.refusal->reason);
            }
            if (report.startFailure) {
                const auto message = engine::startFailureMessage(*report.startFailure);
                told.push_back(message ? message->text : "a start failure without a message");
            }
        }
        return told;
    }

    settings::ConversionChoices choices;
    std::string caption = "0%";
    std::vector<std::string> captions;
    int width = 0;
    std::vector<int> widths;
    std::vector<double> fractions;
    std::vector<engine::BarAnimation> animations;
    std::vector<engine::Commands> commands;
    std::vector<engine::FileOutcome> outcomes;
    std::vector<engine::RunReport::Ending> endings;
    // started, converted/failed, run ending and run finished, in order
    std::vector<std::string> events;
    // The reports handed over as runs ended, before the controls came back.
    std::vector<engine::RunReport> endingReports;
    int amrEncoderMissingTold = 0;
    int runsFinished = 0;
    int armed = 0;
};

} // namespace sonvark::test
