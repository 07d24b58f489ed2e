#include "sysprep/listing.h"

#include <map>

#include "platform/directory.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Lists real entries, but shows those named in m_tags as reparse points.
class ListingTest : public ScratchTest {
protected:
    std::map<std::wstring, DWORD> m_tags;

    FAKE(FindNextFileW, [this](HANDLE search, WIN32_FIND_DATAW* data) {
        const BOOL found = REAL(FindNextFileW)(search, data);  // the first entry is always "."
        if (found && m_tags.contains(data->cFileName)) {
            data->dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
            data->dwReserved0 = m_tags[data->cFileName];
        }
        return found;
    });
};

TEST_F(ListingTest, NamesMatchExactlyAndOnlyOneLevelDeep) {
    for (const char* file : {"a.store", "B.STORE", "c.store2", "d.store.bak", ".store", "store",
                             "e.store/f.store", "x/y/z"}) {
        WriteBytes(m_data / file);
    }
    SetFileAttributesW(L"data/a.store", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);

    EXPECT_THAT(GetFiles(L"data", nullptr, L".store"),
                UnorderedElementsAre(LR"(data\a.store)", LR"(data\.store)"));
    EXPECT_THAT(GetFiles(L"./data/", L"", L".store2"), ElementsAre(L"./data/c.store2"));
    EXPECT_THAT(GetFiles(L"data", L"st", nullptr), ElementsAre(LR"(data\store)"));
    EXPECT_THAT(GetFiles(L"data", L"b", nullptr), IsEmpty());
    EXPECT_THAT(GetDirectories(L"data"), UnorderedElementsAre(L"e.store", L"x"));
}

TEST_F(ListingTest, WhatIsNoFolderHasNoEntries) {
    WriteBytes(m_data / "file");
    std::filesystem::create_directory("empty");
    for (const wchar_t* path : {L"", L"empty", L"missing", L"missing/too", L"data/file",
                                L"data/file/below", L"in<valid"}) {
        EXPECT_THAT(GetFiles(path, nullptr, nullptr), IsEmpty()) << path;
        EXPECT_THAT(GetDirectories(path), IsEmpty()) << path;
    }
}

TEST_F(ListingTest, FolderThatCannotBeOpenedIsNotTakenForEmpty) {
    for (const int error : {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_IO_DEVICE}) {
        FAKE(FindFirstFileExW,
             [&](auto...) { return Fail(static_cast<DWORD>(error), INVALID_HANDLE_VALUE); });
        EXPECT_THAT([] { GetDirectories(L"data"); },
                    FailsWith("directory_iterator::directory_iterator", "data", error));
    }
}

TEST_F(ListingTest, WalkThatBreaksOffThrowsAndIsClosed) {
    WriteBytes(m_data / "a.store");
    int closed = 0;
    FAKE(FindNextFileW, [](auto...) { return Fail(ERROR_CRC, FALSE); });
    FAKE(FindClose, [&](HANDLE search) { return closed += REAL(FindClose)(search); });
    EXPECT_THAT([] { GetFiles(L"data", nullptr, L".store"); },
                FailsWith("directory_iterator::operator++", "", ERROR_CRC));
    EXPECT_GE(closed, 1);
}

TEST_F(ListingTest, LinksAndJunctionsAreSkippedButOtherReparsePointsAreListed) {
    const std::pair<std::wstring, DWORD> kinds[] = {{L"symlink", IO_REPARSE_TAG_SYMLINK},
                                                    {L"junction", IO_REPARSE_TAG_MOUNT_POINT},
                                                    {L"untagged", 0},
                                                    {L"dedup", IO_REPARSE_TAG_DEDUP}};
    for (const auto& [name, tag] : kinds) {
        WriteBytes(m_data / name / "file");
        WriteBytes(m_data / (name + L".store"));
        m_tags[name] = m_tags[name + L".store"] = tag;
    }
    EXPECT_THAT(GetDirectories(L"data"), ElementsAre(L"dedup"));
    EXPECT_THAT(GetFiles(L"data", nullptr, nullptr), ElementsAre(LR"(data\dedup.store)"));
}

TEST_F(ListingTest, HeldReparsePointIsWorkedOnUnlessItIsALink) {
    std::filesystem::create_directory(m_data);
    FAKE(GetFileAttributesW,
         [](auto...) { return DWORD{FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT}; });
    std::vector<DWORD> workedOn;
    for (const DWORD tag : std::vector<DWORD>{IO_REPARSE_TAG_MOUNT_POINT, IO_REPARSE_TAG_DEDUP}) {
        FAKE(GetFileInformationByHandleEx, [&](HANDLE, auto, void* information, DWORD) {
            static_cast<FILE_ATTRIBUTE_TAG_INFO*>(information)->ReparseTag = tag;
            return TRUE;
        });
        WithFolderHeld(m_data, [&] { workedOn.push_back(tag); });
    }
    EXPECT_THAT(workedOn, ElementsAre(IO_REPARSE_TAG_DEDUP));
}

TEST_F(ListingTest, StatusIsQueriedOnlyForMatchingReparsePointsAndOnlyNotFoundIsForgiven) {
    WriteBytes(m_data / "plain.store");
    WriteBytes(m_data / "special.store");
    m_tags[L"special.store"] = IO_REPARSE_TAG_DEDUP;
    DWORD error = 0;
    FAKE(CreateFileW, [&](auto...) { return Fail(error, INVALID_HANDLE_VALUE); });

    for (const DWORD notFound : {2U, 3U, 53U, 123U}) {
        error = notFound;
        EXPECT_THAT(GetFiles(L"data", nullptr, L".store"), ElementsAre(LR"(data\plain.store)"));
    }
    error = ERROR_ACCESS_DENIED;
    EXPECT_THAT(GetFiles(L"data", L"plain", L".store"), ElementsAre(LR"(data\plain.store)"));
    EXPECT_THAT(
        [] { GetFiles(L"data", nullptr, L".store"); },
        FailsWith("directory_entry::status", LR"(data\special.store)", ERROR_ACCESS_DENIED));
}

}  // namespace
