#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The numbers are those of the ETW levels.
enum class ELOG_LEVEL : uint8_t {
    NONE = 0,
    CRITICAL = 1,
    ERROR = 2,
    WARN = 3,
    INFO = 4,
    TRACE = 5,
};

// Channel 1 has an ETW provider, but no user in this library.
enum class LogChannel : int32_t {
    Sdk = 0,
    Sysprep = 2,
};

// A logger. A message passes when its level is not above the logger's, which starts at NONE; one
// that does not pass costs one atomic read. Any number of threads may log at once. What the
// back-end throws reaches the code that logged.
class CLog {
public:
    virtual ~CLog() = default;

    // Logs a narrow text, widened byte for code unit. It is not a format.
    virtual void Log(ELOG_LEVEL level, const char* text);

    // Logs a printf-style format ("%ls" takes wide text, "%hs" narrow), cut at 3070 characters.
    // Allocates nothing.
    virtual void Log(ELOG_LEVEL level, const wchar_t* format, ...);

    // Logs the prefix, which may be null, then " 0A FF" and so on, up to the first line feed.
    // Logs nothing without data.
    virtual void LogBuffer(ELOG_LEVEL level, const wchar_t* prefix, const uint8_t* data,
                           size_t size);

    virtual void SetLevel(ELOG_LEVEL level);

    // The back-end's output, for a finished message that has passed the filter.
    virtual void Write(ELOG_LEVEL level, const wchar_t* message) = 0;

protected:
    CLog() = default;

    std::atomic<ELOG_LEVEL> m_level{ELOG_LEVEL::NONE};

private:
    bool Passes(ELOG_LEVEL level) const { return level <= m_level.load(); }
};
