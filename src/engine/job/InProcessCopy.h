#pragma once

#include "engine/ffmpeg/PacketCopy.h"
#include "engine/process/ConverterProcess.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace sonvark::engine {

// A copying command done in the program's own process: the packets are copied on a thread of
// their own, so that the run's steps never wait for them, and the stage looks at it as at any
// converter command. Its output is what the converter would print for the stage to read: the
// position reached ("time=..."), and a failed piece's reason. An input the library refuses
// goes to the command itself, through the converter process given.
class InProcessCopy : public ConverterProcess {
public:
    InProcessCopy(PacketCopyPlan plan, std::unique_ptr<ConverterProcess> command);
    ~InProcessCopy() override;
    InProcessCopy(const InProcessCopy&) = delete;
    InProcessCopy& operator=(const InProcessCopy&) = delete;

    CommandLook start(const CommandLine& commandLine) override;
    CommandLook tick() override;
    bool running() const override;
    void askToEnd() override;

private:
    CommandLook finished();

    PacketCopyPlan plan_;
    std::unique_ptr<ConverterProcess> command_;
    CommandLine commandLine_;
    bool commandStarted_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<std::int64_t> reached_{0};
    std::int64_t shown_ = -1;
    PacketCopyOutcome outcome_;
    std::thread worker_;
    bool over_ = false;
};

} // namespace sonvark::engine
