// The project window's concerns without the window: each class works on a
// document and two text panes held by a plain window (the panes are widgets,
// so the Qt application runs), the way a project window hands them over.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/Messages.h"
#include "project/ProjectFind.h"
#include "project/ProjectFormat.h"
#include "project/ProjectPanes.h"
#include "project/ProjectPrinting.h"
#include "project/ProjectQa.h"
#include "project/ProjectQuality.h"
#include "project/ProjectSpeech.h"
#include "project/ProjectTranslation.h"
#include "project/tests/ProjectTestSupport.h"

namespace projtest {
namespace {

// A plain window with a source and a translation pane over a project, and
// the panes object the concerns take.
class ProjectConcernsTest : public ProjectWinTest {
protected:
    // Every test calls this first, because the members stay null until then. The order follows the
    // constructor arguments: the panes take the host and the document, and m_panes takes all of
    // them.
    void Make(const std::vector<std::string>& sources) {
        m_doc = MakeProject(sources);
        m_host = std::make_unique<sv::MdiChildWindow>(&Frame());
        m_host->SetOutputSizePixel({700, 500});
        m_source = std::make_unique<CTextPane>(m_host.get(), 2, &m_translator, m_doc.get(), kTextSource);
        m_translation = std::make_unique<CTextPane>(m_host.get(), 3, &m_translator, m_doc.get(), kTextTranslation);
        m_source->SetPosSizePixel({0, 0}, {680, 240});
        m_translation->SetPosSizePixel({0, 250}, {680, 240});
        // Each pane is given a raw pointer to the other, so the link can only be made once both
        // exist.
        m_source->SetPartner(m_translation.get());
        m_translation->SetPartner(m_source.get());
        m_panes = std::make_unique<CProjectPanes>(*m_host, *m_source, *m_translation, m_translator, m_doc.get());
        m_host->Show();
    }
    // The objects go in reverse order of dependence: m_panes was built on both panes and the host,
    // and the panes on the host and the document. They are reset here rather than left to the
    // member destructors, which run only after the base TearDown, while the host was created on
    // Frame().
    void TearDown() override {
        m_panes.reset();
        m_source.reset();
        m_translation.reset();
        m_host.reset();
        m_doc.reset();
        ProjectWinTest::TearDown();
    }
    std::string Translation(int32_t sentence) { return PaneText(*m_doc, kTextTranslation, sentence); }

    CXlatorHandle m_translator;
    std::unique_ptr<CVmProjectDoc> m_doc;
    std::unique_ptr<sv::MdiChildWindow> m_host;
    std::unique_ptr<CTextPane> m_source;
    std::unique_ptr<CTextPane> m_translation;
    std::unique_ptr<CProjectPanes> m_panes;
};

TEST_F(ProjectConcernsTest, PanesMoveTheCommandPaneAndTheOtherFollows) {
    Make({"One. ", "Two. ", "Three. "});
    int moved = 0;
    m_panes->SetSentenceLink([&] { ++moved; });
    // The argument is a step, not a sentence number: from sentence 1, a step of 2 lands on 3, and
    // the later step of -1 goes from 3 to 2.
    m_panes->GoToSentence(2);
    EXPECT_EQ(m_panes->CurrentSentence(), 3);
    EXPECT_EQ(m_translation->GetSelection().Normalized().start.sentence, 3);
    m_panes->FocusMovedTo(*m_translation);
    EXPECT_FALSE(m_panes->CommandPaneIsSource());
    EXPECT_EQ(&m_panes->CommandPane(), m_translation.get());
    EXPECT_EQ(&m_panes->ActivePane(), m_translation.get());
    m_panes->GoToSentence(-1);
    EXPECT_EQ(m_panes->CurrentSentence(), 2);
    // The translation is now the command pane, so this checks the following in the other
    // direction.
    EXPECT_EQ(m_source->GetSelection().Normalized().start.sentence, 2);
    // One call for each GoToSentence; the focus change between them adds none.
    EXPECT_EQ(moved, 2);
}

TEST_F(ProjectConcernsTest, FindSelectsTheMatchAndReplaceCountsTheChange) {
    Make({"The cat sat. ", "A dog ran. "});
    CProjectFind find(*m_panes);
    TFindRequest request;
    request.findText = CStringDyn("dog");
    request.replaceText = CStringDyn("fox");
    TFindResult result;
    ASSERT_TRUE(find.Find(request, result));
    EXPECT_EQ(result.match.start.sentence, 2);
    EXPECT_EQ(StrDynToString(m_source->GetSelectedText()), "dog");
    // Replace is handed the result that Find filled in, so the search has to come first. The
    // return value is the number of replacements, here the single "dog" in sentence 2.
    EXPECT_EQ(find.Replace(request, result), 1);
    EXPECT_EQ(PaneText(*m_doc, kTextSource, 2), "A fox ran. ");
    EXPECT_TRUE(m_doc->IsModified());
    // Nothing left to find.
    request.fresh = true;
    EXPECT_FALSE(find.Find(request, result));
}

TEST_F(ProjectConcernsTest, TheLiteralMarkComesAndGoesOverTheSelectedSentences) {
    Make({"One. ", "Two. ", "Three. "});
    CProjectFormat format(*m_panes);
    TPaneSelection s;
    s.start = {1, 0, kPlaceNormal};
    // The selection ends inside sentence 2, after "Tw", yet the mark is kept per sentence, so the
    // whole of sentence 2 is expected to take it while sentence 3 stays as it was.
    s.end = {2, 2, kPlaceNormal};
    m_source->SetSelection(s);
    format.SetLiteralMark(true);
    const int32_t states[] = {kSentenceNoTranslate, kSentenceNoTranslate, kSentenceToTranslate};
    for (int32_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(m_doc->GoTo(i));
        EXPECT_EQ(m_doc->GetCurrent().m_state, states[i - 1]) << i;
    }
    // The loop above left the document standing at sentence 3, but sentences 1 and 2 are the ones
    // cleared: the command goes by the pane's selection, not by the document's current sentence.
    format.SetLiteralMark(false);
    for (int32_t i = 1; i <= 2; ++i) {
        ASSERT_TRUE(m_doc->GoTo(i));
        EXPECT_EQ(m_doc->GetCurrent().m_state, kSentenceToTranslate) << i;
    }
}

TEST_F(ProjectConcernsTest, WithoutAnEngineTranslateSentenceSaysSoAndKeepsTheSentence) {
    Make({"One. ", "Two. "});
    CProjectTranslation translation(*m_panes);
    ASSERT_TRUE(m_doc->GoTo(1));
    // Written straight into the document, which leaves its modified flag clear; the check at the
    // end relies on that. The pane is not told of such a write, hence the repaint.
    m_doc->GetCurrent().m_translation = CStringDyn("Uno. ");
    m_panes->RepaintFrom(1);
    BoxRecorder boxes;
    translation.TranslateCurrentSentence();
    // An assertion that ends the test, since the next line indexes the first box.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The sentence could not be translated.");
    EXPECT_EQ(Translation(1), "Uno. ");
    EXPECT_FALSE(m_doc->IsModified());
}

TEST_F(ProjectConcernsTest, AllIsBetterTakesTheTranslationsAsTheNewReferences) {
    Make({"One. ", "Two. "});
    const char* translations[] = {"Uno. ", "Dos. "};
    for (int32_t i = 1; i <= 2; ++i) {
        ASSERT_TRUE(m_doc->GoTo(i));
        m_doc->GetCurrent().m_translation = CStringDyn(translations[i - 1]);
        // The first reference differs from its translation only by the trailing blank ("Uno."
        // against "Uno. ") and counts as equal already. Only "Otro." against "Dos. " is a real
        // difference, which gives the "1 sentences changed" below.
        m_doc->GetCurrent().m_qaText = CStringDyn(i == 1 ? "Uno." : "Otro.");
    }
    CProjectTranslation translation(*m_panes);
    CProjectQa qa(*m_panes, translation);
    // Every box is answered with OK, so the command goes on past its first box to the second,
    // which reports the count.
    BoxRecorder boxes(sv::ret::kOk);
    qa.AcceptAllTranslations();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, "All QA strings now equal current translation.\n        1 sentences changed");
    EXPECT_EQ(CountQa(*m_doc), (TQaCounts{2, 0}));
    // The direct writes in the set-up do not raise this flag, so it comes from accepting the
    // translations.
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(ProjectConcernsTest, PrintingWritesThePagesOfThePane) {
    Make({"One. ", "Two. ", "Three. "});
    CProjectPrinting printing(*m_panes);
    // No file chosen: nothing is printed.
    EXPECT_FALSE(printing.PrintPane(0));
    const std::string pdf = Path("source.pdf");
    printing.SetPrintPath(pdf);
    ASSERT_TRUE(printing.PrintPane(0));
    EXPECT_EQ(printing.LastPrintedPages(), 1);
    std::ifstream in(pdf, std::ios::binary);
    std::string head(4, '\0');
    // The read fails on a file shorter than four bytes, so an empty output stops here rather than
    // at the comparison.
    ASSERT_TRUE(in.read(head.data(), 4));
    EXPECT_EQ(head, "%PDF");
    ASSERT_TRUE(printing.PrintLineByLine());
    // The count is that of the latest run and not a running total: two runs of one page each still
    // give 1. The path set earlier serves this second run too.
    EXPECT_EQ(printing.LastPrintedPages(), 1);
}

TEST_F(ProjectConcernsTest, SayWithoutAVoiceForTheLanguageSpeaksNothing) {
    Make({"One. "});
    CProjectSpeech speech(*m_panes);
    BoxRecorder boxes;
    speech.Say();
    // Say is called for no result here, so the recorded message is what shows that it gave up.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "There is no voice for the language of this project's text, so it cannot be spoken.");
}

} // namespace
} // namespace projtest
