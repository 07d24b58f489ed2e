#include "platform/remove.h"

#include <set>

#include "tests/support/fakes.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

using RemoveTest = ScratchTest;

bool IsLinkPath(std::wstring_view path) {
    return path.ends_with(LR"(\link)");
}

TEST_F(RemoveTest, FolderGoesWithAllInItAndNothingBesideIt) {
    for (const char* file : {"did/a", "did/b/c", "did/b/d/e", "did/f/g", "did/h", "did2/kept"}) {
        WriteBytes(m_data / file);
    }
    fs::create_directory(m_data / "did/empty");
    RemoveAll(L"data/did");
    EXPECT_THAT(NamesIn(m_data), ElementsAre(L"did2"));
    EXPECT_THAT(FilesBelow(m_data), ElementsAre(L"did2/kept"));
}

TEST_F(RemoveTest, MissingPathIsNoFailure) {
    WriteBytes(m_data / "file");
    for (const wchar_t* path : {L"", L"missing", L"missing/too", L"data/file/below", L"in<valid"}) {
        EXPECT_NO_THROW(RemoveAll(path)) << path;
    }
    EXPECT_THAT(FilesBelow(m_scratch), ElementsAre(L"data/file"));
}

TEST_F(RemoveTest, FailureNamesTheGivenPathAndTheWindowsError) {
    const fs::path file = m_data / "inner" / "file";
    const auto remove = [] { RemoveAll(L"data"); };
    WriteBytes(file);
    for (const fs::path& busy : {file, file.parent_path()}) {
        const auto held = HoldOpen(busy);
        EXPECT_THAT(remove, FailsWith("remove_all", "data", ERROR_SHARING_VIOLATION));
    }
    {
        FAKE(FindNextFileW, [](auto...) { return Fail(ERROR_CRC, FALSE); });
        EXPECT_THAT(remove, FailsWith("remove_all", "data", ERROR_CRC));
    }
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_THAT(remove, FailsWith("remove_all", "data", ERROR_ACCESS_DENIED));
    EXPECT_TRUE(fs::exists(file));

    fs::create_directory("empty");
    FAKE(RemoveDirectoryW, [](auto...) { return Fail(ERROR_DIR_NOT_EMPTY, FALSE); });
    EXPECT_THAT([] { RemoveAll(L"empty"); }, FailsWith("remove_all", "empty", ERROR_DIR_NOT_EMPTY));
}

TEST_F(RemoveTest, PlainFileCostsOneDeleteAndNoQuery) {
    WriteBytes(m_data / "file");
    int calls = 0;
    {
        FAKE(DeleteFileW, [&](LPCWSTR path) { return ++calls, REAL(DeleteFileW)(path); });
        FAKE(GetFileAttributesW, [&](auto...) { return ++calls, INVALID_FILE_ATTRIBUTES; });
        FAKE(CreateFileW, [&](auto...) { return ++calls, INVALID_HANDLE_VALUE; });
        RemoveAll(L"data/file");
    }
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(NamesIn(m_data), IsEmpty());
}

// The real folder "link" plays a link to "target". Removing it moves it there, contents and all.
class FakeLinkTest : public ScratchTest {
protected:
    FakeLinkTest() {
        WriteBytes(m_data / "did/link/precious");
        WriteBytes(m_data / "did/other");
    }

    FAKE(RemoveDirectoryW, [this](LPCWSTR path) {
        return IsLinkPath(path) ? MoveFileW(path, (m_data / "target").c_str())
                                : REAL(RemoveDirectoryW)(path);
    });
};

TEST_F(FakeLinkTest, LinkIsRemovedAsALink) {
    FAKE(GetFileAttributesW, [](LPCWSTR path) {
        return REAL(GetFileAttributesW)(path) |
               (IsLinkPath(path) ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
    });
    RemoveAll(m_data / "did");
    EXPECT_THAT(FilesBelow(m_data), ElementsAre(L"target/precious"));
}

TEST_F(FakeLinkTest, FolderSwappedForALinkBeforeItIsOpenedIsNotEntered) {
    bool openedTheLinkItself = false;
    FAKE(CreateFileW, [&](LPCWSTR path, DWORD access, DWORD sharing, auto security, DWORD creation,
                          DWORD flags, HANDLE model) {
        openedTheLinkItself = IsLinkPath(path) && (flags & FILE_FLAG_OPEN_REPARSE_POINT);
        return REAL(CreateFileW)(path, access, sharing, security, creation, flags, model);
    });
    FAKE(GetFileInformationByHandle, [&](HANDLE handle, BY_HANDLE_FILE_INFORMATION* information) {
        const BOOL result = REAL(GetFileInformationByHandle)(handle, information);
        information->dwFileAttributes |= openedTheLinkItself ? FILE_ATTRIBUTE_REPARSE_POINT : 0;
        return result;
    });
    RemoveAll(m_data / "did");
    EXPECT_THAT(FilesBelow(m_data), ElementsAre(L"target/precious"));
}

TEST_F(RemoveTest, NoFolderCanBeMovedAwayWhileItIsBeingEmptied) {
    WriteBytes(m_data / "inner/file");
    std::vector<DWORD> errors;
    FAKE(DeleteFileW, [&](LPCWSTR path) {
        if (std::wstring_view(path).ends_with(L"file")) {
            for (const wchar_t* folder : {L"data/inner", L"data"}) {
                // A rename starts by opening the folder in this way.
                const std::shared_ptr<void> attempt(
                    CreateFileW(folder, DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr),
                    CloseHandle);
                errors.push_back(GetLastError());
            }
        }
        return REAL(DeleteFileW)(path);
    });
    RemoveAll(m_data);
    EXPECT_THAT(errors, ElementsAre(ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION));
}

TEST_F(RemoveTest, DeepTreeNeedsNoDeepStack) {
    std::wstring folder = LR"(\\?\)" + m_data.native();
    for (int depth = 0; depth < 200; ++depth, folder += LR"(\d)") {
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    }
    std::set<uintptr_t> frames;
    FAKE(DeleteFileW, [&](LPCWSTR path) {
        frames.insert(reinterpret_cast<uintptr_t>(&path));
        return REAL(DeleteFileW)(path);
    });
    RemoveAll(m_data);
    EXPECT_FALSE(fs::exists(m_data));
    EXPECT_LT(*frames.rbegin() - *frames.begin(), 2000U);
}

}  // namespace
