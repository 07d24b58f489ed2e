#include "logging/text.h"

#include <clocale>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Runs under a multibyte locale, which must neither show in the results nor be lost.
class TextTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_CTYPE, "Japanese_Japan.932"), nullptr);
        m_locale = std::setlocale(LC_ALL, nullptr);
    }
    void TearDown() override { EXPECT_EQ(std::setlocale(LC_ALL, nullptr), m_locale); }

    std::string m_locale;
};

TEST_F(TextTest, ByteAndCodeUnitOfOneValueStandForEachOther) {
    const std::pair<std::string, std::wstring> cases[] = {
        {"", L""},
        {"Sysprep", L"Sysprep"},
        {"\x01\x80\x82\xA0\xE9\xFF", L"\x01\x80\x82\xA0\xE9\xFF"},
    };
    for (const auto& [narrow, wide] : cases) {
        EXPECT_EQ(ToWide(narrow), wide);
        EXPECT_EQ(ToNarrow(wide), narrow);
    }
}

TEST_F(TextTest, StopsAtTheFirstNul) {
    EXPECT_EQ(ToWide(std::string{'a', '\0', 'b'}), L"a");
    EXPECT_EQ(ToNarrow(std::wstring{L'a', L'\0', L'\x100'}), "a");
}

TEST_F(TextTest, CodeUnitAboveFFCannotBeNarrowed) {
    for (const wchar_t* text : {L"a\x100", L"\x3042", L"\xD83D\xDE00"}) {
        EXPECT_THROW(ToNarrow(text), std::length_error);
    }
}

TEST_F(TextTest, OverlappingConversionsDoNotDisturbEachOther) {
    std::vector<std::jthread> threads(4);
    for (std::jthread& thread : threads) {
        thread = std::jthread([] {
            for (int i = 0; i < 300; ++i) {
                ASSERT_EQ(ToWide("\x82\xA0"), L"\x82\xA0");
            }
        });
    }
}

}  // namespace
