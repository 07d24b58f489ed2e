#pragma once

#include <memory>
#include <string>
#include <vector>

#include "logging/log.h"

// The process's logger for a channel. The first request that succeeds creates and names it, as
// EW_LOGGING_METHOD and EW_LOGGING_LEVEL say; both are read once per process. Passes on every
// failure, and stores nothing then. Calls must not overlap.
std::shared_ptr<CLog> GetLogger(LogChannel channel, const std::string& name);

// GetLogger for static initialisation, where an exception would fail the library's load. On any
// failure it writes the reason to the debugger output and returns a CLogNull.
std::shared_ptr<CLog> GetModuleLogger(LogChannel channel, const char* name) noexcept;

// The comma-separated tokens, untrimmed, empty ones included.
std::vector<std::string> SplitLoggingMethod(const std::string& method);

// The level of exactly this name, or else NONE.
ELOG_LEVEL ParseLogLevel(const std::string& text);
