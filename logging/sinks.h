#pragma once

#include <cstdint>

enum class LogSinkKind : int32_t {
    File = 0,     // rotating files under GetUserDataPath()
    Console = 1,  // the standard output
};

// Gives the Boost.Log core a sink of this kind, once per process; any other value adds none.
// Throws when the set-up fails. No sink is added then, and the next call tries again.
void AddLogSink(LogSinkKind kind);
