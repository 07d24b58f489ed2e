#include "logging/log.h"

#include <cstdarg>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "logging/text.h"

namespace {

constexpr size_t MaxFormattedLength = 3070;

// Not inlined: a frame this large is probed page by page on entry, and a dropped message must not
// pay for that.
[[gnu::noinline]] void WriteFormatted(CLog& log, ELOG_LEVEL level, const wchar_t* format,
                                      va_list arguments) {
    wchar_t buffer[MaxFormattedLength + 2];
    buffer[0] = L'\0';
    buffer[MaxFormattedLength + 1] = L'\0';
    _vsnwprintf_s(buffer, MaxFormattedLength + 1, _TRUNCATE, format, arguments);
    log.Write(level, buffer);
}

}  // namespace

void CLog::Log(ELOG_LEVEL level, const char* text) {
    if (!Passes(level)) {
        return;
    }
    const std::wstring message = ToWide(text);
    Write(level, message.c_str());
}

void CLog::Log(ELOG_LEVEL level, const wchar_t* format, ...) {
    if (!Passes(level)) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    WriteFormatted(*this, level, format, arguments);
    va_end(arguments);
}

void CLog::LogBuffer(ELOG_LEVEL level, const wchar_t* prefix, const uint8_t* data, size_t size) {
    if (!Passes(level) || data == nullptr || size == 0) {
        return;
    }
    constexpr wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring message = prefix != nullptr ? prefix : L"";
    message.reserve(message.size() + 3 * size);
    for (size_t i = 0; i < size; ++i) {
        message += {L' ', digits[data[i] / 16], digits[data[i] % 16]};
    }
    if (const size_t lineEnd = message.find(L'\n'); lineEnd != std::wstring::npos) {
        message.resize(lineEnd);
    }
    Write(level, message.c_str());
}

void CLog::SetLevel(ELOG_LEVEL level) {
    m_level.exchange(level);
}
