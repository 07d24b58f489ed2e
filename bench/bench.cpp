// Compares the built DLL with bare loops that do the same work, taking turns on equal trees.
//
//     bench DLL SCRATCH_FOLDER

#include <windows.h>

#include <process.h>
#include <psapi.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "logging/log_etw.h"

namespace fs = std::filesystem;

namespace {

constexpr int Folders = 20;
constexpr int SmallTree = 2'000;
constexpr int LargeTree = 20'000;
constexpr int Messages = 50'000'000;
constexpr wchar_t MemoryMode[] = L"--memory";

void Require(bool condition, const char* complaint) {
    if (!condition) {
        throw std::runtime_error(complaint);
    }
}

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Takes the measures in turn, round after round, and gives each one's median.
template <size_t Count>
std::array<double, Count> Medians(size_t rounds, const std::function<double()> (&measures)[Count]) {
    std::array<std::vector<double>, Count> samples;
    for (size_t round = 0; round < rounds; ++round) {
        for (size_t turn = 0; turn < Count; ++turn) {
            const size_t which = (round + turn) % Count;  // none always goes first
            samples[which].push_back(measures[which]());
        }
    }
    std::array<double, Count> medians{};
    for (size_t which = 0; which < Count; ++which) {
        std::sort(samples[which].begin(), samples[which].end());
        medians[which] = samples[which][rounds / 2];
    }
    return medians;
}

// Lays out a tree, takes the measure, and makes sure that the work was done.
double OnTree(const fs::path& sdk, int stores, const std::function<double()>& measure) {
    for (int i = 0; i < stores; ++i) {
        const fs::path folder = sdk / std::to_string(i % Folders);
        if (i < Folders) {
            fs::create_directories(folder);
        }
        const char* const suffix = i < stores / 2 ? ".store" : ".store2";
        Require(std::ofstream(folder / (std::to_string(i) + suffix)).good(), "cannot make a store");
    }
    Require(std::ofstream(sdk / "did").good(), "cannot make did");

    const double result = measure();
    for (int i = 0; i < Folders; ++i) {
        fs::remove(sdk / std::to_string(i));
    }
    Require(fs::is_empty(sdk), "files were left");
    return result;
}

bool IsStore(std::wstring_view name) {
    return name.ends_with(L".store") || name.ends_with(L".store2");
}

template <class Visit>
void Find(const std::wstring& folder, const Visit& visit) {
    WIN32_FIND_DATAW data;
    const std::shared_ptr<void> search(FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic,
                                                        &data, FindExSearchNameMatch, nullptr, 0),
                                       FindClose);
    Require(search.get() != INVALID_HANDLE_VALUE, "cannot list a folder");
    do {
        if (data.cFileName[0] != L'.') {
            visit(folder + L'\\' + data.cFileName);
        }
    } while (FindNextFileW(search.get(), &data));
}

// One pass over each folder, and no checks.
void Win32Loop(const fs::path& sdk) {
    DeleteFileW((sdk / "did").c_str());
    Find(sdk, [](const std::wstring& folder) {
        Find(folder, [](const std::wstring& file) {
            if (IsStore(file)) {
                DeleteFileW(file.c_str());
            }
        });
    });
}

void FilesystemLoop(const fs::path& sdk) {
    fs::remove(sdk / "did");
    for (const fs::directory_entry& folder : fs::directory_iterator(sdk)) {
        for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
            if (IsStore(file.path().native()) && file.is_regular_file()) {
                fs::remove(file);
            }
        }
    }
}

std::function<void()> LoadGeneralize(const wchar_t* dll) {
    const auto generalize =
        std::bit_cast<DWORD (*)()>(GetProcAddress(LoadLibraryW(dll), "Generalize"));
    Require(generalize != nullptr, "cannot load the DLL");
    return [generalize] { Require(generalize() == 0, "Generalize failed"); };
}

// An upper bound: the peak after the work, less what was in use before it.
int PeakGrowthKiB(const std::function<void()>& work) {
    const auto counters = [] {
        PROCESS_MEMORY_COUNTERS result{};
        GetProcessMemoryInfo(GetCurrentProcess(), &result, sizeof result);
        Require(result.WorkingSetSize != 0, "no memory counters");
        return result;
    };
    const size_t before = counters().WorkingSetSize;
    work();
    return static_cast<int>((counters().PeakWorkingSetSize - before) / 1024);
}

// A peak cannot be reset, so each sample takes a new process, which answers with its exit code.
double PeakGrowthMiBInNewProcess(wchar_t** argv) {
    const auto quoted = [](const std::wstring& text) { return L'"' + text + L'"'; };
    const intptr_t growth = _wspawnl(_P_WAIT, argv[0], L"bench", quoted(argv[1]).c_str(),
                                     quoted(argv[2]).c_str(), MemoryMode, nullptr);
    Require(growth >= 0, "cannot measure the memory");
    return static_cast<double>(growth) / 1024;
}

template <class Logger, class Send>
double NanosecondsPerMessage(Logger& logger, const Send& send) {
    Logger* volatile opaque = &logger;  // keeps the call virtual
    return 1e6 / Messages * Milliseconds([&] {
               for (int i = 0; i < Messages; ++i) {
                   send(*opaque);
               }
           });
}

void Compare(const char* what, double ours, double theirs, const char* unit, const char* goal) {
    std::printf("%-46s %7.1f / %6.1f %s = %5.2f  (%s)\n", what, ours, theirs, unit, ours / theirs,
                goal);
    std::fflush(stdout);
}

void MeasureRemoval(const std::function<void()>& generalize, const fs::path& sdk, wchar_t** argv) {
    const auto time = [&](int stores, const std::function<void()>& work) {
        return OnTree(sdk, stores, [&] { return Milliseconds(work); });
    };
    const auto [dll, win32, filesystem] =
        Medians(15, {[&] { return time(SmallTree, generalize); },
                     [&] { return time(SmallTree, [&] { Win32Loop(sdk); }); },
                     [&] { return time(SmallTree, [&] { FilesystemLoop(sdk); }); }});
    Compare("2,000 stores / bare Win32 loop", dll, win32, "ms", "at most 1.3");
    Compare("2,000 stores / std::filesystem loop", dll, filesystem, "ms", "under 1");

    const auto [large, little, growth] = Medians(
        3,
        {[&] { return time(LargeTree, generalize); }, [&] { return time(SmallTree, generalize); },
         [&] { return OnTree(sdk, LargeTree, [&] { return PeakGrowthMiBInNewProcess(argv); }); }});
    Compare("20,000 stores / 2,000 stores", large, little, "ms", "at most 13");
    std::printf("%-46s %7.2f MiB  (under 4)\n", "growth of peak memory on 20,000 stores", growth);
}

struct BareLogger {
    virtual ~BareLogger() = default;
    virtual bool Passes(uint8_t level) { return level <= threshold.load(); }
    std::atomic<uint8_t> threshold{0};
};

void MeasureDroppedMessages() {
    CLogEtw etw(LogChannel::Sysprep);
    CLog& log = etw;
    BareLogger bareLogger;
    const auto [wide, narrow, bare] = Medians(
        9,
        {[&] {
             return NanosecondsPerMessage(log,
                                          [](CLog& to) { to.Log(ELOG_LEVEL::INFO, L"%ls", L"x"); });
         },
         [&] {
             return NanosecondsPerMessage(log, [](CLog& to) { to.Log(ELOG_LEVEL::INFO, "x"); });
         },
         [&] { return NanosecondsPerMessage(bareLogger, [](BareLogger& to) { to.Passes(4); }); }});
    Compare("dropped format / bare virtual call", wide, bare, "ns", "at most 2");
    Compare("dropped narrow text / bare virtual call", narrow, bare, "ns", "at most 2");
}

}  // namespace

int wmain(int argc, wchar_t** argv) try {
    Require(argc >= 3, "usage: bench DLL SCRATCH_FOLDER");
    const fs::path data = fs::path(argv[2]) / "bench";
    Require(SetEnvironmentVariableW(L"ProgramData", data.c_str()), "cannot set ProgramData");
    SetEnvironmentVariableW(L"EW_LOGGING_METHOD", nullptr);
    const std::function<void()> generalize = LoadGeneralize(argv[1]);
    if (argc > 3 && std::wstring_view(argv[3]) == MemoryMode) {
        return PeakGrowthKiB(generalize);
    }
    MeasureRemoval(generalize, data / "Quendal Telemetry", argv);
    MeasureDroppedMessages();
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "bench: %s\n", error.what());
    return -1;
}
