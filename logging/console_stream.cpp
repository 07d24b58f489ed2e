#include "logging/console_stream.h"

#include <windows.h>

#include <iostream>
#include <string_view>

#include <boost/smart_ptr/make_shared_object.hpp>

namespace {

bool TryToWrite(std::wstring_view text) {
    const bool written = (std::wcout << text).good();
    std::wcout.clear();
    return written;
}

class ConsoleStream : private std::wstreambuf, public std::wostream {
public:
    ConsoleStream() : std::wostream(this) {}

private:
    using Traits = std::char_traits<wchar_t>;

    // What can be converted depends on the host's locale and on the mode of its standard output,
    // so each character is simply tried.
    std::streamsize xsputn(const wchar_t* text, std::streamsize count) override {
        std::wstring_view rest(text, static_cast<size_t>(count));
        while (!rest.empty()) {
            const size_t length = rest.size() > 1 && IS_SURROGATE_PAIR(rest[0], rest[1]) ? 2 : 1;
            if (!TryToWrite(rest.substr(0, length))) {
                TryToWrite(L"?");
            }
            rest.remove_prefix(length);
        }
        return count;
    }

    Traits::int_type overflow(Traits::int_type unit) override {
        if (unit != Traits::eof()) {
            const wchar_t character = Traits::to_char_type(unit);
            xsputn(&character, 1);
        }
        return Traits::not_eof(unit);
    }

    int sync() override {
        std::wcout.flush();
        return 0;
    }
};

}  // namespace

boost::shared_ptr<std::wostream> ConsoleSinkStream() {
    return boost::make_shared<ConsoleStream>();
}
