#include "logging/sinks.h"

#include <mutex>
#include <unordered_set>

#include <boost/locale/generator.hpp>
#include <boost/log/core/core.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/sinks/text_file_backend.hpp>
#include <boost/log/sinks/text_ostream_backend.hpp>
#include <boost/log/utility/setup/common_attributes.hpp>

#include "logging/console_stream.h"
#include "logging/environment.h"
#include "logging/record_formatter.h"

namespace {

namespace keywords = boost::log::keywords;
namespace sinks = boost::log::sinks;

constexpr wchar_t LogFileNamePattern[] = L"EW_%Y%m%d_%5N.log";
constexpr wchar_t LogCollectorFolderName[] = L"Log";
constexpr uintmax_t MiB = uintmax_t{1024} * 1024;
constexpr uintmax_t RotationSize = 50 * MiB;
constexpr uintmax_t MaxCollectedSize = 500 * MiB;

void AddConsoleSink(const std::locale& locale) {
    const auto sink = boost::make_shared<sinks::synchronous_sink<sinks::wtext_ostream_backend>>();
    sink->locked_backend()->add_stream(ConsoleSinkStream());
    sink->set_formatter(MakeConsoleRecordFormatter());
    sink->imbue(locale);
    boost::log::core::get()->add_sink(sink);
}

void AddFileSink(const std::locale& locale) {
    const boost::filesystem::path base = GetUserDataPath().native();
    // Appending, because a killed run leaves its file uncollected, and the next run on that day
    // picks the same name.
    const auto backend = boost::make_shared<sinks::text_file_backend>(
        keywords::file_name = base / LogFileNamePattern, keywords::rotation_size = RotationSize,
        keywords::auto_flush = false, keywords::open_mode = std::ios::out | std::ios::app);
    const auto sink =
        boost::make_shared<sinks::synchronous_sink<sinks::text_file_backend>>(backend);
    sink->set_formatter(MakeFileRecordFormatter());
    sink->imbue(locale);
    sink->locked_backend()->set_file_collector(sinks::file::make_collector(
        keywords::target = base / LogCollectorFolderName, keywords::max_size = MaxCollectedSize));
    sink->locked_backend()->scan_for_files(sinks::file::scan_matching, true);
    boost::log::core::get()->add_sink(sink);
}

}  // namespace

void AddLogSink(LogSinkKind kind) {
    static std::mutex s_sinkMutex;
    static std::unordered_set<LogSinkKind> s_sinkKinds;

    const std::lock_guard lock(s_sinkMutex);
    if (s_sinkKinds.contains(kind)) {
        return;
    }
    boost::log::add_common_attributes();
    const std::locale locale = boost::locale::generator().generate("");  // the user's, in UTF-8
    if (kind == LogSinkKind::Console) {
        AddConsoleSink(locale);
    } else if (kind == LogSinkKind::File) {
        AddFileSink(locale);
    }
    s_sinkKinds.insert(kind);
}
