#pragma once

#include "logging/log.h"

// The back-end that drops everything.
class CLogNull : public CLog {
public:
    using CLog::Log;
    void Log(ELOG_LEVEL, const wchar_t*, ...) override {}
    void LogBuffer(ELOG_LEVEL, const wchar_t*, const uint8_t*, size_t) override {}
    void Write(ELOG_LEVEL, const wchar_t*) override {}
};
