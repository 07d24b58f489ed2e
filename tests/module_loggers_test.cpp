#include "sysprep/module_loggers.h"

#include <gmock/gmock.h>

#include "logging/registry.h"
#include "tests/support/fakes.h"
#include "tests/support/guid_text.h"

namespace {

struct Registrations {
    Registrations() { SetEnvironmentVariableW(L"EW_LOGGING_METHOD", nullptr); }

    std::vector<std::wstring> providers;
    FAKE(EventRegister, [this](LPCGUID id, PENABLECALLBACK, void*, REGHANDLE*) {
        providers.push_back(GuidText(*id));
        return 0UL;
    });
};

// In place before the module loggers are built.
[[gnu::init_priority(101)]] Registrations g_registrations;

TEST(ModuleLoggersTest, SysprepLoggerIsBuiltFirstAndEachHasItsChannel) {
    EXPECT_THAT(g_registrations.providers,
                testing::ElementsAre(L"{056CBF29-8E67-4AF4-8833-D85B142274D4}",
                                     L"{8278A894-5875-4907-B3ED-FB3AC5F6FF6C}"));
    EXPECT_EQ(g_SysprepLogger, GetLogger(LogChannel::Sysprep, ""));
    EXPECT_EQ(g_SdkLogger, GetLogger(LogChannel::Sdk, ""));
}

}  // namespace
