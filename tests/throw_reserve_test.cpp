// dll_test.cpp shows the reserve at work, with the heap full.

#include "platform/throw_reserve.h"

#include <array>
#include <exception>
#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {

bool Holds(const ThrowReserve& reserve, const void* exception) {
    return exception >= &reserve && exception < &reserve + 1;
}

template <class Exception = int>
bool IsThrownFrom(const ThrowReserve& reserve) {
    try {
        throw Exception{};
    } catch (const Exception& exception) {
        return Holds(reserve, &exception);
    }
}

TEST(ThrowReserveTest, RoomIsUsedAgainAndTheHeapTakesWhatDoesNotFit) {
    ThrowReserve reserve;
    const std::function<void(int)> throwWhileHandling = [&](int depth) {
        try {
            throw int{depth};
        } catch (const int& caught) {
            EXPECT_EQ(Holds(reserve, &caught), depth <= 4) << depth;
            if (depth < 6) {
                throwWhileHandling(depth + 1);
            }
            EXPECT_EQ(caught, depth);
        }
    };
    throwWhileHandling(1);
    throwWhileHandling(1);
    EXPECT_FALSE((IsThrownFrom<std::array<char, 257>>(reserve)));
}

TEST(ThrowReserveTest, OverlappingThreadsKeepToTheirOwnAndMayEndInAnyOrder) {
    std::promise<void> secondIsHandling;
    std::promise<void> firstEnded;
    std::jthread second;
    {
        ThrowReserve first;
        second = std::jthread([&] {
            ThrowReserve own;
            try {
                throw std::exception();
            } catch (const std::exception&) {
                secondIsHandling.set_value();
                firstEnded.get_future().wait();
                EXPECT_TRUE(std::current_exception());
            }
            EXPECT_TRUE(IsThrownFrom(own));
        });
        secondIsHandling.get_future().wait();
        EXPECT_FALSE(std::current_exception());
        EXPECT_TRUE(IsThrownFrom(first));
    }
    EXPECT_EQ(ThrowReserve::OfThisThread(), nullptr);
    firstEnded.set_value();
}

}  // namespace
