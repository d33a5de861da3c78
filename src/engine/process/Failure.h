#pragma once

#include "platform/Result.h"

#include <string>

namespace sonvark::engine {

// Why an operation of the engine failed: what kind of failure it is, for the code that decides
// what follows, and the sentence the user reads, which the front ends show as it is.
struct [[nodiscard]] Failure {
    enum class Kind {
        EmptyCommand,      // a converter command without a program; nothing was started
        PipeFailed,        // the converter's output pipe could not be made
        ConverterNotFound, // the converter is missing or cannot be executed
        TooLong,           // the command's arguments are more than the system takes
        AmrEncoding,       // Sonvark could not encode an AMR piece
        ConverterFailed,   // the converter ended badly, or wrote no piece
        UnusableFolder,    // the output folder cannot be made, written or used
    };

    Kind kind = Kind::EmptyCommand;
    std::string text;

    bool operator==(const Failure&) const = default;
};

// A value of an engine operation, or the failure that kept it from being had. A result that is
// dropped is a compile error, as every platform result is.
template <typename T> using EngineResult = platform::Result<T, Failure>;

// The outcome of an engine operation that gives nothing back when it works.
using EngineDone = platform::Result<void, Failure>;

} // namespace sonvark::engine
