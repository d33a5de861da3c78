#pragma once

#include "engine/run/RunView.h"

#include <string>
#include <utility>

namespace sonvark::engine {

// A view of the run that shows nothing: the choices it was given stand for the settings boxes,
// and every event of the run passes unseen. A front end that shows only some of the events (the
// plan's dialog, a benchmark) overrides those alone.
class QuietRunView : public RunView {
public:
    explicit QuietRunView(settings::ConversionChoices choices) : choices_(std::move(choices)) {}

    settings::ConversionChoices currentChoices() override { return choices_; }
    void setProgressCaption(const std::string&) override {}
    void setMovingBar(BarAnimation) override {}
    void setCommands(Commands) override {}
    void armStart() override {}
    void fileStarted(const filelist::FileEntry&) override {}
    void progress(double, const std::string&) override {}
    void fileFinished(const FileOutcome&) override {}
    void amrEncoderMissing() override {}
    void runEnding(const RunReport&) override {}
    void runFinished(const RunReport&) override {}

protected:
    const settings::ConversionChoices& choices() const { return choices_; }

private:
    settings::ConversionChoices choices_;
};

} // namespace sonvark::engine
