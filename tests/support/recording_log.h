#pragma once

#include <functional>
#include <string>
#include <vector>

#include "logging/log.h"

// Keeps each message as "<level> <text>".
class RecordingLog : public CLog {
public:
    explicit RecordingLog(ELOG_LEVEL level = ELOG_LEVEL::TRACE) { CLog::SetLevel(level); }

    void Write(ELOG_LEVEL level, const wchar_t* message) override {
        onWrite(message);
        lines.push_back(std::to_wstring(static_cast<int>(level)) + L' ' + message);
    }

    std::function<void(const wchar_t*)> onWrite = [](const wchar_t*) {};
    std::vector<std::wstring> lines;
};
