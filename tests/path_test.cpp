#include "platform/path.h"

#include "tests/support/scratch.h"

namespace {

using PathTest = ScratchTest;

TEST_F(PathTest, JoinAddsASeparatorOnlyWhereOneIsMissing) {
    EXPECT_EQ(JoinPath(L"a", L"x"), LR"(a\x)");
    EXPECT_EQ(JoinPath(LR"(a\)", L"x"), LR"(a\x)");
    EXPECT_EQ(JoinPath(L"a/", L"x"), L"a/x");
    EXPECT_EQ(JoinPath(L"C:", L"x"), L"C:x");
}

TEST_F(PathTest, ExtendedFormResolvesThePathAndKeepsEveryName) {
    std::filesystem::current_path(LR"(C:\windows)");
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"", L""},
        {LR"(D:\a\\b/c\)", LR"(\\?\D:\a\b\c)"},
        {LR"(D:\a.\b \...\aux.store.)", LR"(\\?\D:\a.\b \...\aux.store.)"},
        {LR"(D:\a\.\b\..\..\..\c)", LR"(\\?\D:\c)"},
        {LR"(a.\b)", LR"(\\?\C:\windows\a.\b)"},
        {LR"(..\a)", LR"(\\?\C:\a)"},
        {LR"(\a)", LR"(\\?\C:\a)"},
        {L"C:a", LR"(\\?\C:\windows\a)"},
        {L"C:", LR"(\\?\C:\windows)"},
        {LR"(\\server\share\\a.)", LR"(\\?\UNC\server\share\a.)"},
        {L"//server/share/../../a", LR"(\\?\UNC\server\share\a)"},
        {LR"(\\?\UNC\server\share\\a)", LR"(\\?\UNC\server\share\a)"},
        {LR"(\\?\D:\a\\b.)", LR"(\\?\D:\a\b.)"},
        {LR"(\\.\D:\a)", LR"(\\?\D:\a)"},
        {LR"(\??\D:\a)", LR"(\\?\D:\a)"},
    };
    for (const auto& [path, extended] : cases) {
        EXPECT_EQ(ToExtendedPath(path), extended);
    }
}

}  // namespace
