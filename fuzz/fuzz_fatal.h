// A fatal exit that returns to the fuzz target: a reader's fatal error
// throws instead of ending the process, and the target goes on with the next
// input once the files the reader left open are closed.
#pragma once
#include <stdexcept>

#include "core/debug.h"
#include "core/file.h"

struct FuzzFatal : std::runtime_error {
    FuzzFatal() : std::runtime_error("fatal") {}
};

[[noreturn]] inline void fuzzFatalExit(int)
{
    throw FuzzFatal();
}

// Quiet messages and the throwing fatal exit.
inline void fuzzFatalExitSet()
{
    DebugOutputs outputs;
    outputs.messageOut = [](int, const char*) {};
    outputs.fatalExit = fuzzFatalExit;
    debugOutputsSet(outputs);
}

// Runs one reading step; a fatal error ends it with every file closed.
// False when it ended so.
template <typename Step>
bool fuzzUntilFatal(Step step)
{
    try {
        step();
        return true;
    } catch (const FuzzFatal&) {
        fileCloseAll();
        debugFatalRecovered();
        return false;
    }
}
