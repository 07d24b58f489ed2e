#include "logging/record_formatter.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/locale/encoding_utf.hpp>
#include <boost/locale/generator.hpp>
#include <boost/log/attributes/constant.hpp>
#include <boost/log/attributes/current_thread_id.hpp>
#include <boost/log/core.hpp>
#include <gtest/gtest.h>

#include "logging/log.h"

namespace {

using boost::log::attributes::make_constant;
using ThreadId = boost::log::attributes::current_thread_id::value_type;

auto TimeOfDay(int hours, int minutes, int seconds, int microseconds) {
    return make_constant(boost::posix_time::ptime(
        {2023, 2, 9}, boost::posix_time::time_duration(hours, minutes, seconds, microseconds)));
}

// Formats a sample record, with one attribute replaced, or left out when the replacement is empty.
template <class Char>
std::basic_string<Char> Format(const boost::log::basic_formatter<Char>& formatter, const char* name,
                               const boost::log::attribute& replacement) {
    boost::log::attribute_set attributes;
    attributes["LineID"] = make_constant(1U);
    attributes["ThreadID"] = make_constant(ThreadId(6700));
    attributes["TimeStamp"] = TimeOfDay(14, 3, 7, 123);
    attributes["Channel"] = make_constant(std::wstring(L"Sysprep"));
    attributes["Severity"] = make_constant(ELOG_LEVEL::TRACE);
    attributes["Message"] = make_constant(std::wstring(L"Go"));
    attributes.erase(name);
    if (replacement) {
        attributes[name] = replacement;
    }

    std::basic_string<Char> line;
    boost::log::basic_formatting_ostream<Char> stream(line);
    stream.imbue(boost::locale::generator().generate("de_DE.UTF-8"));  // groups its digits
    formatter(boost::log::core::get()->open_record(attributes).lock(), stream);
    stream.flush();
    return line;
}

TEST(RecordFormatterTest, FileAndConsoleShowTheSameLine) {
    const auto wide = [](const wchar_t* text) { return make_constant(std::wstring(text)); };
    const struct {
        const char* name;
        boost::log::attribute replacement;
        std::string line;
    } cases[] = {
        // clang-format off
        {"Unused", {}, "L:000001 T:0x00001a2c 14:03:07.000123 [Sysprep] 5> Go"},
        {"LineID", make_constant(1234567U), "L:1234567 T:0x00001a2c 14:03:07.000123 [Sysprep] 5> Go"},
        {"LineID", {}, "L:      T:0x00001a2c 14:03:07.000123 [Sysprep] 5> Go"},
        {"LineID", wide(L"wrong type"), "L:      T:0x00001a2c 14:03:07.000123 [Sysprep] 5> Go"},
        {"ThreadID", make_constant(ThreadId(4294967295)), "L:000001 T:0xffffffff 14:03:07.000123 [Sysprep] 5> Go"},
        {"ThreadID", {}, "L:000001 T: 14:03:07.000123 [Sysprep] 5> Go"},
        {"TimeStamp", TimeOfDay(0, 0, 0, 0), "L:000001 T:0x00001a2c 00:00:00.000000 [Sysprep] 5> Go"},
        {"TimeStamp", {}, "L:000001 T:0x00001a2c  [Sysprep] 5> Go"},
        {"Channel", wide(L"abc"), "L:000001 T:0x00001a2c 14:03:07.000123 [   abc] 5> Go"},
        {"Channel", wide(L""), "L:000001 T:0x00001a2c 14:03:07.000123 [      ] 5> Go"},
        {"Channel", wide(L"Канал"), "L:000001 T:0x00001a2c 14:03:07.000123 [ Канал] 5> Go"},
        {"Channel", wide(L"abcd😀"), "L:000001 T:0x00001a2c 14:03:07.000123 [abcd😀] 5> Go"},
        {"Channel", {}, "L:000001 T:0x00001a2c 14:03:07.000123 [    ] 5> Go"},
        {"Severity", make_constant(ELOG_LEVEL::ERROR), "L:000001 T:0x00001a2c 14:03:07.000123 [Sysprep] 2> Go"},
        {"Severity", {}, "L:000001 T:0x00001a2c 14:03:07.000123 [Sysprep] > Go"},
        {"Message", wide(L"中\n文"), "L:000001 T:0x00001a2c 14:03:07.000123 [Sysprep] 5> 中\n文"},
        {"Message", make_constant(std::string("né")), "L:000001 T:0x00001a2c 14:03:07.000123 [Sysprep] 5> né"},
        {"Message", {}, "L:000001 T:0x00001a2c 14:03:07.000123 [Sysprep] 5> "},
        // clang-format on
    };
    const auto file = MakeFileRecordFormatter();
    const auto console = MakeConsoleRecordFormatter();
    for (const auto& [name, replacement, line] : cases) {
        EXPECT_EQ(Format(file, name, replacement), line);
        EXPECT_EQ(Format(console, name, replacement),
                  boost::locale::conv::utf_to_utf<wchar_t>(line));
    }
}

}  // namespace
