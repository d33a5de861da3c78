#pragma once

#include "engine/RunView.h"

#include <string>
#include <vector>

namespace sonvark::test {

// A stand-in for the main window's side of a run: the settings boxes are a plain value the
// test may change at any time, and everything the run shows is recorded.
class RecordingRunView : public engine::RunView {
public:
    settings::ConversionChoices currentChoices() override { return choices; }
    void setProgressCaption(const std::string& text) override {
        caption = text;
        captions.push_back(text);
    }
    void setBarWidth(int twips) override {
        width = twips;
        widths.push_back(twips);
    }
    int barWidth() const override { return width; }
    void setMovingBar(engine::BarAnimation state) override { animations.push_back(state); }
    void setCommands(engine::Commands state) override { commands.push_back(state); }
    void armStart() override { ++armed; }

    settings::ConversionChoices choices;
    std::string caption = "0%";
    std::vector<std::string> captions;
    int width = 0;
    std::vector<int> widths;
    std::vector<engine::BarAnimation> animations;
    std::vector<engine::Commands> commands;
    int armed = 0;
};

} // namespace sonvark::test
