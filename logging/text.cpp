#include "logging/text.h"

#include <clocale>
#include <cwchar>
#include <mutex>
#include <stdexcept>

namespace {

// Of two overlapping conversions, the later one would save "C" and restore it for good.
std::mutex& ConversionMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}

template <class To, class From>
std::basic_string<To> Convert(const From* source,
                              size_t (*convert)(To*, const From**, size_t, std::mbstate_t*)) {
    const std::lock_guard lock(ConversionMutex());
    const ScopedLocale locale;

    std::mbstate_t state{};
    const size_t length = convert(nullptr, &source, 0, &state);
    if (length == static_cast<size_t>(-1)) {
        throw std::length_error("The text has a character that cannot be narrowed");
    }
    std::basic_string<To> result(length, To{});
    convert(result.data(), &source, length, &state);
    return result;
}

}  // namespace

std::wstring ToWide(const std::string& text) {
    return Convert(text.c_str(), std::mbsrtowcs);
}

std::string ToNarrow(const wchar_t* text) {
    return Convert(text, std::wcsrtombs);
}

std::string ToNarrow(const std::wstring& text) {
    return ToNarrow(text.c_str());
}

ScopedLocale::ScopedLocale() : m_savedLocale(std::setlocale(LC_ALL, nullptr)) {
    std::setlocale(LC_ALL, "C");
}

ScopedLocale::~ScopedLocale() {
    std::setlocale(LC_ALL, m_savedLocale.c_str());
}
