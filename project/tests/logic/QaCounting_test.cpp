// The QA report's counting without a window: which sentences take part,
// which of them fail, and the report's count line.

#include <gtest/gtest.h>

#include "project/ProjectQa.h"
#include "project/tests/ProjectTestSupport.h"

namespace {

// Counting is checked on small projects built from rows of source, translation and reference text.
// Project fills a document from the rows, CountQa counts the sentences that take part and those
// that fail, and QaReportText must end in the same number of failures. The last test leaves the
// document out and asks QaPasses about a single sentence.
struct TQaSentence {
    const char* source;
    const char* translation;
    const char* qa;
};

std::unique_ptr<CVmProjectDoc> Project(const std::vector<TQaSentence>& sentences) {
    std::vector<std::string> sources;
    for (const TQaSentence& s : sentences)
        sources.push_back(s.source);
    auto doc = projtest::MakeProject(sources);
    for (size_t i = 0; i < sentences.size(); ++i) {
        // Sentences are numbered from 1, and GoTo must come first because GetCurrent gives
        // whichever sentence the document stands on.
        EXPECT_TRUE(doc->GoTo(int32_t(i + 1)));
        doc->GetCurrent().m_translation = CStringDyn(sentences[i].translation);
        doc->GetCurrent().m_qaText = CStringDyn(sentences[i].qa);
    }
    return doc;
}

std::string CountLine(const std::string& report) {
    // The report's sentence texts come first, so the last match is the count line; without a match
    // the empty result fails the comparison.
    const size_t at = report.rfind("Number Incorrect:");
    return at == std::string::npos ? std::string() : report.substr(at);
}

TEST(QaCounting, TextSentencesAreCountedAndThoseThatDifferFail) {
    struct Case {
        const char* name;
        std::vector<TQaSentence> sentences;
        // The sentences taking part, then the failures among them.
        TQaCounts want;
    };
    const Case cases[] = {
        {"all equal", {{"One. ", "Uno. ", "Uno."}, {"Two. ", "Dos. ", "Dos."}}, {2, 0}},
        {"one differs", {{"One. ", "Uno. ", "Uno."}, {"Two. ", "Dos. ", "Otro."}}, {2, 1}},
        // Codes and blanks around the texts do not count as a difference.
        {"codes and blanks", {{"One. ", "<cb1l1>Uno.<cb1l0>  ", " Uno"}}, {1, 1}},
        {"codes around equal text", {{"One. ", "<cb1l1>Uno.<cb1l0>  ", "Uno."}}, {1, 0}},
        // A sentence of codes only takes no part.
        {"codes only", {{"One. ", "Uno. ", "Uno."}, {"<cb1l1>", "", "whatever"}}, {1, 0}},
        // An untranslated sentence against a reference fails.
        {"untranslated", {{"One. ", "", "Uno."}}, {1, 1}},
        // Case is a difference.
        {"case", {{"One. ", "UNO. ", "Uno."}}, {1, 1}},
    };
    for (const Case& c : cases) {
        auto doc = Project(c.sentences);
        EXPECT_EQ(CountQa(*doc), c.want) << c.name;
        EXPECT_EQ(CountLine(QaReportText(*doc)), "Number Incorrect:" + std::to_string(c.want.failures) + "\r\n")
            << c.name;
    }
}

// Sentence 1 passes and sentence 3 holds only codes, yet both keep their numbers, so the headings
// read 2 and 4. Sentence 4 fails because its reference is empty, which leaves an empty line in its
// block.
TEST(QaCounting, TheReportListsEachFailingSentenceUnderItsRecordIndex) {
    auto doc = Project({{"One. ", "Uno. ", "Uno."}, {"Two. ", "Dos. ", "Otro. "}, {"<cb1l1>", "", ""},
                        {"Four. ", "Cuatro. ", ""}});
    const std::string dash = " ----------------------------------------------------------";
    EXPECT_EQ(QaReportText(*doc), "2" + dash + "\r\nTwo.\r\nDos.\r\nOtro.\r\n" + "4" + dash +
                                      "\r\nFour.\r\nCuatro.\r\n\r\n" + dash + "\r\nNumber Incorrect:2\r\n");
}

TEST(QaCounting, AnEmptyProjectHasNothingToCount) {
    CVmProjectDoc empty;
    EXPECT_EQ(CountQa(empty), (TQaCounts{0, 0}));
    EXPECT_EQ(CountLine(QaReportText(empty)), "Number Incorrect:0\r\n");
}

TEST(QaCounting, ARegressionSentencePassesOnlyWhenTranslatedAndMatching) {
    CSentence sentence;
    sentence.m_translation = CStringDyn("Uno. ");
    sentence.m_qaText = CStringDyn("Uno.");
    EXPECT_TRUE(QaPasses(true, sentence));
    // Equal texts are not enough: the first argument says whether the sentence was translated.
    EXPECT_FALSE(QaPasses(false, sentence));
    sentence.m_qaText = CStringDyn("Otro.");
    EXPECT_FALSE(QaPasses(true, sentence));
}

} // namespace
