#include "core/SoftCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/OutputMessage.h"

namespace {

std::vector<std::string>& Shown() {
    static std::vector<std::string> texts;
    return texts;
}

// Once the program has installed core's reporter, a broken invariant of a
// release build reaches the user the way every other text of core does.
TEST(SoftCheckReport, ReleaseTextGoesThroughOutputMessageOnceInstalled) {
    Shown().clear();
    const qzcheck::TReporter old = qzcheck::SetReporter(nullptr);
    qzcheck::ReportThroughOutputMessage();
    MessageOutputHook = [](const char* text) { Shown().emplace_back(text); };
    EXPECT_FALSE(qzcheck::Failed("m_open", "storage/Table.cpp", 12, false));
    MessageOutputHook = nullptr;
    // Without a hook OutputMessage shows nothing, and nothing else does.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(qzcheck::Failed("m_open", "storage/Table.cpp", 13, false));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    qzcheck::SetReporter(old);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "Internal check failed: m_open (storage/Table.cpp:12)");
}

} // namespace
