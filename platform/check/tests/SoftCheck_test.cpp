#include "platform/check/SoftCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& Reported() {
    static std::vector<std::string> texts;
    return texts;
}

void Keep(const char* text) { Reported().emplace_back(text); }

// Each test reports into Reported() and leaves the reporter as it found it.
class SoftCheck : public ::testing::Test {
protected:
    void SetUp() override {
        Reported().clear();
        m_old = qzcheck::SetReporter(Keep);
    }
    void TearDown() override { qzcheck::SetReporter(m_old); }

private:
    qzcheck::TReporter m_old = nullptr;
};

// A guard of the usual form: the neutral answer when the invariant breaks.
int Guarded(bool holds, int* evaluations) {
    if (!QZ_CHECK((++*evaluations, holds)))
        return -1;
    return 1;
}

TEST_F(SoftCheck, HoldingInvariantAnswersTrueQuietlyAndIsEvaluatedOnce) {
    const char* text = "x";
    const int values[] = {1, 7, -3};
    struct Case {
        const char* name;
        bool result;
    } cases[] = {
        {"bool", QZ_CHECK(true)},
        {"comparison", QZ_CHECK(values[1] > values[0] && values[2] < 0)},
        {"pointer", QZ_CHECK(text)},
        {"integer", QZ_CHECK(values[2])},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.result) << c.name;
    int evaluations = 0;
    EXPECT_EQ(Guarded(true, &evaluations), 1);
    EXPECT_EQ(evaluations, 1);
    EXPECT_TRUE(Reported().empty());
}

// The answer of release builds, in every build: the text to the reporter,
// false to the caller, and the process goes on.
TEST_F(SoftCheck, ReleaseFailureGoesToTheReporterAndAnswersFalse) {
    EXPECT_FALSE(qzcheck::Failed("index < count", "core/Thing.cpp", 42, false));
    EXPECT_FALSE(qzcheck::Failed("p != nullptr", "platform/os/File.cpp", 7, false));
    ASSERT_EQ(Reported().size(), 2u);
    EXPECT_EQ(Reported()[0], "Internal check failed: index < count (core/Thing.cpp:42)");
    EXPECT_EQ(Reported()[1], "Internal check failed: p != nullptr (platform/os/File.cpp:7)");
}

TEST_F(SoftCheck, OverlongConditionIsCutNotOverrun) {
    const std::string cond(2000, 'c');
    EXPECT_FALSE(qzcheck::Failed(cond.c_str(), "f.cpp", 1, false));
    ASSERT_EQ(Reported().size(), 1u);
    EXPECT_EQ(Reported()[0].size(), 511u);
    EXPECT_EQ(Reported()[0].rfind("Internal check failed: ccc", 0), 0u);
}

TEST_F(SoftCheck, SetReporterAnswersThePreviousAndNullMeansStderr) {
    EXPECT_EQ(qzcheck::SetReporter(nullptr), &Keep);
    EXPECT_EQ(qzcheck::SetReporter(Keep), &qzcheck::ReportToStderr);
    EXPECT_EQ(qzcheck::SetReporter(nullptr), &Keep);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(qzcheck::Failed("a == b", "g.cpp", 3, false));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Internal check failed: a == b (g.cpp:3)\n");
    EXPECT_TRUE(Reported().empty());
}

// The macro itself follows the build: it stops in debug and sanitizer
// builds and goes on with the neutral answer in release builds.
TEST_F(SoftCheck, BrokenInvariantFollowsTheBuild) {
    int evaluations = 0;
    if (qzcheck::kStopAtFailure) {
        EXPECT_DEATH((void)Guarded(false, &evaluations),
                     "Internal check failed: \\(\\+\\+\\*evaluations, holds\\) \\(.*SoftCheck_test.cpp:[0-9]+\\)");
        return;
    }
    EXPECT_EQ(Guarded(false, &evaluations), -1);
    EXPECT_EQ(evaluations, 1);
    ASSERT_EQ(Reported().size(), 1u);
    EXPECT_NE(Reported()[0].find("(++*evaluations, holds) ("), std::string::npos) << Reported()[0];
    EXPECT_NE(Reported()[0].find("SoftCheck_test.cpp:"), std::string::npos) << Reported()[0];
}

TEST(SoftCheckDeath, StoppingFailurePrintsAndAbortsWhateverTheReporter) {
    EXPECT_DEATH(
        {
            qzcheck::SetReporter(Keep);
            (void)qzcheck::Failed("slot < kSlots", "model/Table.cpp", 38, true);
        },
        "Internal check failed: slot < kSlots \\(model/Table.cpp:38\\)");
}

} // namespace
