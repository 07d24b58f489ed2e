#pragma once

#include <string>

// Conversions in the "C" locale, where a byte and the code unit of the same value stand for each
// other. They read up to the first NUL, and may be called from any thread.

std::wstring ToWide(const std::string& text);

// Throws std::length_error for a code unit above 0xFF.
std::string ToNarrow(const wchar_t* text);
std::string ToNarrow(const std::wstring& text);

// Holds the C runtime's process-wide locale at "C" while it lives.
class ScopedLocale {
public:
    ScopedLocale();
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    std::string m_savedLocale;  // a copy: the runtime reuses its text at the next locale call
};
