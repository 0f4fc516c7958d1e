// Linked into every <library>_logic_tests program: the window decisions it
// tests need no widget, so no test may have started the Qt application.

#include <gtest/gtest.h>

#include "platform/sv/Application.h"

namespace {

class CNoApplication : public ::testing::Environment {
public:
    void TearDown() override {
        EXPECT_FALSE(sv::Application::IsInitialized()) << "a window-logic test started the Qt application";
    }
};

[[maybe_unused]] ::testing::Environment* const kNoApplication =
    ::testing::AddGlobalTestEnvironment(new CNoApplication);

} // namespace
