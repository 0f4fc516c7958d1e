// A web page as authors write them (scripts, a style sheet, a form with
// several kinds of fields, comments, a contents list of in-page links, lang,
// a title, alternative texts, titles and placeholders, preformatted prompts,
// a list of links to the page in other languages), translated from English
// into Spanish by the engine of the build's program folder and saved as a
// page again: every byte outside the translated text is the source's, every
// in-page link leads to its anchor, lang names Spanish, the title and the
// texts of attributes are translated, the prompts keep their spaces and
// their bold, the language links stay as written, and every link comes back
// once.
#include "engine/TransEngine.h"

#include "engine/tests/DocumentEngineTest.h"
#include "platform/convert/tests/PageCounts.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class HtmlComesBackWholeTest : public qztest::DocumentEngineTest {
protected:
    void SetUp() override {
        const int32_t pair = s_engine->FindPair(qztest::kEnglishId, qztest::kSpanishId);
        ASSERT_GE(pair, 0);
        m_session = s_engine->OpenSession();
        s_engine->SelectPair(m_session, pair);
    }
    void TearDown() override { s_engine->CloseSession(m_session); }

    int32_t m_session = -1;
    qztest::ScratchDir m_dir;
};

// What stands between two markers of a page.
std::string Between(const std::string& page, const std::string& before, const std::string& after) {
    const size_t b = page.find(before);
    if (b == std::string::npos) return "(no " + before + ")";
    const size_t e = page.find(after, b + before.size());
    return e == std::string::npos ? "(no " + after + ")" : page.substr(b + before.size(), e - b - before.size());
}

TEST_F(HtmlComesBackWholeTest, EverythingButTheTextStaysAsItWas) {
    const std::string source = std::string(QZ_SOURCE_DIR) + "/platform/convert/tests/data/travel-page.html";
    const std::string target = (std::filesystem::path(m_dir.Path()) / "reisen.html").string();
    EXPECT_EQ(qztest::TranslateDocument(*s_engine, m_session, source, target), 0);
    const std::string before = qztest::ScratchDir::Read(source);
    const std::string after = qztest::ScratchDir::Read(target);
    ASSERT_FALSE(after.empty());

    EXPECT_EQ(convtest::Masked(after), convtest::Masked(before));
    const convtest::Counts was = convtest::Count(before), is = convtest::Count(after);
    EXPECT_EQ(is.scripts, was.scripts);
    EXPECT_EQ(is.styles, was.styles);
    EXPECT_EQ(is.forms, was.forms);
    EXPECT_EQ(is.inputs, was.inputs);
    EXPECT_EQ(is.anchors, was.anchors);
    EXPECT_EQ(is.links, was.links);
    EXPECT_EQ(is.working, was.inPageLinks);
    EXPECT_EQ(is.inPageLinks, was.inPageLinks);

    EXPECT_NE(after.find("<html lang=\"es\">"), std::string::npos);
    // Title and attribute texts are Spanish now.
    for (const auto& [before_, after_] : {std::pair<std::string, std::string>{"<title>", "</title>"},
                                          {"alt=\"", "\""},
                                          {"placeholder=\"", "\""},
                                          {"<input type=\"submit\" value=\"", "\""},
                                          {"<button type=\"reset\" title=\"", "\""},
                                          {"<h1 id=\"booking\">", "</h1>"}}) {
        EXPECT_NE(Between(after, before_, after_), Between(before, before_, after_)) << before_;
        EXPECT_EQ(Between(after, before_, after_).find("(no"), std::string::npos) << before_;
    }
    // Preformatted prompts, the language list and comments as written.
    for (const char* kept : {"<pre>\n$ <b>gzip</b> -d tickets.gz\n$   lpr -P office   tickets.pdf\n</pre>",
                             "<a href=\"/de/\" hreflang=\"de\" lang=\"de\">de</a> |\n     "
                             "<a href=\"/en/\" hreflang=\"en\" lang=\"en\">en</a> |\n     "
                             "<a href=\"/es/\" hreflang=\"es\" lang=\"es\">es</a>",
                             "<!-- Site header: kept as it is -->"}) {
        EXPECT_NE(after.find(kept), std::string::npos) << kept << "\n" << after;
    }
}

}  // namespace
