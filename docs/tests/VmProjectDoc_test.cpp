// The project window's document: pane texts, finding, typing with its
// escapes and limits, re-cutting pasted source text, deleting, undo and the
// take-over of older project files.
#include "docs/VmProjectDoc.h"

#include "docs/DocTranslator.h"
#include "docs/MdfText.h"
#include "docs/tests/MdfTestSupport.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A translator that knows "Dr." and "Mr." as abbreviations.
class CFakeTranslator : public CDocTranslator {
public:
    bool IsAbbreviation(const CStringDyn& word) override {
        return word == "Dr." || word == "Mr.";
    }
    // These are in capitals while IsAbbreviation() knows the spelling "Dr."; both keep the period
    // as part of the word.
    CStringArray Abbreviations() override {
        CStringArray list;
        list.Add(CStringDyn("DR."));
        list.Add(CStringDyn("MR."));
        return list;
    }
};

// A project whose sentences 1.. are the given sources (sentence 0 holds the
// section codes of a new document and is replaced by an empty one).
class CTestProject : public CVmProjectDoc {
public:
    // Reset() has to come first: the section record then becomes sentence 0 and sources[0] lands
    // on sentence 1, the number the tests use in their carets.
    explicit CTestProject(const std::vector<std::string>& sources) {
        Reset();
        CSentence section;
        section.m_source = CStringDyn("<si0><sv0>");
        Append(&section);
        for (const std::string& s : sources) {
            CSentence record;
            record.m_source = MdfString(s.data(), s.size());
            Append(&record);
        }
        SetTranslator(&m_translator);
    }
    // Leaves out sentence 0, so element 0 of the result is sentence 1. A sentence without a
    // translation of its own shows its source in the translation pane, which is why tests can type
    // there without setting one.
    std::vector<std::string> Texts(int kind) {
        std::vector<std::string> out;
        for (std::int32_t i = 1; i < GetCount(); ++i) {
            CStringDyn text;
            (void)GetPaneText(kind, i, text);
            out.push_back(Str(text));
        }
        return out;
    }

private:
    CFakeTranslator m_translator;
};

using Texts = std::vector<std::string>;

// The code <pa1n1024> fills offsets 0 to 9, so offset 11 lies between a and b. The typed '<' is
// stored as the four characters \060 and not as the start of a code, which moves the caret to 15.
// GetText() over 10 to 16 turns the escape back into '<'.
TEST(VmProjectDoc, TypingMarkupStoresEscapes) {
    CTestProject doc({"<pa1n1024>ab"});
    TDocSelection sel = TDocSelection::Caret(1, 11);
    doc.InsertChar(kTextSource, sel, '<');
    EXPECT_EQ(doc.Texts(kTextSource), Texts{"<pa1n1024>a\\060b"});
    EXPECT_EQ(sel.start.offset, 15);
    TDocSelection all;
    all.start = {1, 10, 2};
    all.end = {1, 16, 2};
    EXPECT_EQ(Str(doc.GetText(kTextSource, all)), "a<b");
}

// The mark alone does not split; the blank after it does. So a closing quote typed after "?" still
// joins the ended sentence, and "Dr." can be recognized by the translator before a split.
TEST(VmProjectDoc, TypingEndsSentencesButNotAfterAbbreviations) {
    struct TCase {
        const char* source;
        const char* typed;
        Texts expected;
    } const cases[] = {
        // The blank after the period starts the new sentence.
        {"<pa1n1024>It rains", ". Then", {"<pa1n1024>It rains.", " Then"}},
        {"<pa1n1024>See Dr", ". Who", {"<pa1n1024>See Dr. Who"}},
        {"<pa1n1024>Stop", "! Go", {"<pa1n1024>Stop!", " Go"}},
        {"<pa1n1024>Stop", "?\" Go", {"<pa1n1024>Stop?\"", " Go"}},
    };
    for (const TCase& c : cases) {
        CTestProject doc({c.source});
        TDocSelection sel = TDocSelection::Caret(1, std::uint16_t(std::strlen(c.source)));
        // InsertChar() moves sel along, also into a sentence it has just started, so the
        // characters must go in one at a time through the same selection.
        for (const char* p = c.typed; *p; ++p) doc.InsertChar(kTextSource, sel, *p);
        EXPECT_EQ(doc.Texts(kTextSource), c.expected) << c.source;
    }
}

TEST(VmProjectDoc, SixtyFiveStepsCanBeUndone) {
    CTestProject doc({"<pa1n1024>x"});
    TDocSelection sel = TDocSelection::Caret(1, 11);
    // Each typed character is a step of its own, so 66 of them go one over the 65 that are kept.
    for (int i = 0; i < 66; ++i) doc.InsertChar(kTextTranslation, sel, 'a');
    EXPECT_EQ(doc.UndoCount(), 65u);
    int kind = -1;
    int undone = 0;
    while (doc.Undo(kind, sel)) ++undone;
    EXPECT_EQ(undone, 65);
    EXPECT_EQ(kind, kTextTranslation);
    // The first typed character stays: its step was the one that went. An
    // undo in the last sentence leaves an empty one behind it.
    EXPECT_EQ(doc.Texts(kTextTranslation), (Texts{"<pa1n1024>xa", ""}));
}

TEST(VmProjectDoc, LengthLimits) {
    // The code's 10 characters and 1014 letters make 1024, the most a sentence holds with its
    // codes counted. One more character is refused, with error 11 in the source and 12 in the
    // translation.
    const std::string full = "<pa1n1024>" + std::string(1014, 'a');
    for (int kind : {kTextSource, kTextTranslation}) {
        CTestProject doc({full});
        TDocSelection sel = TDocSelection::Caret(1, 20);
        doc.InsertChar(kind, sel, 'b');
        EXPECT_EQ(doc.TakeError(), kind == kTextSource ? 11 : 12);
        EXPECT_EQ(doc.Texts(kind), Texts{full});
    }
    // A paste that makes a translation too long changes nothing.
    CTestProject doc({"<pa1n1024>short"});
    TDocSelection sel = TDocSelection::Caret(1, 12);
    // 15 characters and 1020 pasted ones would make 1035, over the limit of 1024.
    doc.ReplaceSelection(kTextTranslation, sel, CStringDyn(std::string(1020, 'z').c_str()), true);
    EXPECT_EQ(doc.TakeError(), 10);
    EXPECT_EQ(doc.Texts(kTextTranslation), Texts{"<pa1n1024>short"});
    // A pasted source piece keeps its first 1024 characters.
    CTestProject src({"<pa1n1024>x", "<pa1n1024>y"});
    TDocSelection s = TDocSelection::Caret(1, 11);
    // 11 + 1100 = 1111 characters, so the last 87 are dropped. Error 11 here comes with a changed
    // text, unlike the refused character above.
    src.ReplaceSelection(kTextSource, s, CStringDyn(std::string(1100, 'q').c_str()), true);
    EXPECT_EQ(src.TakeError(), 11);
    EXPECT_EQ(src.Texts(kTextSource)[0].size(), 1024u);
}

TEST(VmProjectDoc, PastingALineBreakSplitsASourceSentence) {
    CTestProject doc({"<pa1n0000>Start end", "<pa1n1024>Next"});
    // Offset 16 is just behind "Start ", so "end" moves to the piece after the break, which also
    // gets a copy of the paragraph code.
    TDocSelection sel = TDocSelection::Caret(1, 16);
    doc.ReplaceSelection(kTextSource, sel, CStringDyn("one\r\ntwo "), true);
    EXPECT_EQ(doc.Texts(kTextSource),
              (Texts{"<pa1n0000>Start one", "<pa1n0000>two end", "<pa1n1024>Next"}));
    EXPECT_EQ(sel.start.sentence, 2);
    // The caret ends behind the pasted "two ": 10 characters of code and 4 of text.
    EXPECT_EQ(sel.start.offset, 14);
    // Into a translation the break becomes blanks.
    CTestProject tr({"<pa1n0000>Start end"});
    TDocSelection t = TDocSelection::Caret(1, 16);
    // CR and LF turn into one blank each, hence the two blanks between "one" and "two".
    tr.ReplaceSelection(kTextTranslation, t, CStringDyn("one\r\ntwo "), true);
    EXPECT_EQ(tr.Texts(kTextTranslation), Texts{"<pa1n0000>Start one  two end"});
    // Undo gives the sentence back.
    int kind = -1;
    // A single step takes back the whole paste: the two pieces become sentence 1 again and "Next"
    // returns to being sentence 2.
    ASSERT_TRUE(doc.Undo(kind, sel));
    EXPECT_EQ(doc.Texts(kTextSource)[0], "<pa1n0000>Start end");
    EXPECT_EQ(doc.Texts(kTextSource)[1], "<pa1n1024>Next");
}

TEST(VmProjectDoc, PastingIntoTheLastSentenceLeavesAnEmptyOneBehind) {
    CTestProject doc({"<pa1n1024>Last"});
    TDocSelection sel = TDocSelection::Caret(1, 14);
    doc.ReplaceSelection(kTextSource, sel, CStringDyn(" more"), true);
    EXPECT_EQ(doc.Texts(kTextSource), (Texts{"<pa1n1024>Last more", ""}));
}

TEST(VmProjectDoc, DeletingAcrossSentences) {
    CTestProject doc({"<pa1n1024>One <cb1l1>two. ", "Three four."});
    TDocSelection sel;
    // The range runs from behind "One " to behind "Three ". It takes in <cb1l1> at offsets 14 to
    // 20, yet only the text around that code goes.
    sel.start = {1, 14, 2};
    sel.end = {2, 6, 2};
    doc.DeleteText(kTextSource, sel, true);
    // Joined in the source; the character code survives at the start.
    EXPECT_EQ(doc.Texts(kTextSource), Texts{"<pa1n1024>One <cb1l1>four."});

    CTestProject tr({"<pa1n1024>One. ", "Two."});
    tr.SetPaneText(kTextTranslation, 1, CStringDyn("<pa1n1024>Uno. "));
    tr.SetPaneText(kTextTranslation, 2, CStringDyn("Dos."));
    TDocSelection t;
    t.start = {1, 10, 2};
    t.end = {2, 4, 2};
    // Translations are not joined, so each stays with its source sentence. The first keeps its
    // paragraph code; the second, emptied whole, reads "<>" and does not fall back on showing its
    // source.
    tr.DeleteText(kTextTranslation, t, true);
    EXPECT_EQ(tr.Texts(kTextTranslation), (Texts{"<pa1n1024>", "<>"}));
}

TEST(VmProjectDoc, MergingClearsTheUndoList) {
    CTestProject doc({"<pa1n1024>One", "<pa1n1024>two"});
    TDocSelection sel = TDocSelection::Caret(1, 13);
    doc.InsertChar(kTextSource, sel, 'x');
    // Without a step in the list at this point, the last check would prove nothing about merging.
    ASSERT_TRUE(doc.CanUndo());
    TDocSelection both;
    both.start = {1, 0, 2};
    // The range ends at offset 3, inside the second sentence's code, but the whole sentence is
    // joined: its paragraph code goes and a blank separates the texts.
    both.end = {2, 3, 2};
    doc.MergeParagraphs(kTextSource, both);
    EXPECT_EQ(doc.Texts(kTextSource), Texts{"<pa1n1024>Onex two"});
    EXPECT_FALSE(doc.CanUndo());
}

// "bold" starts at 10 + 1 + 7 = 18, behind the paragraph code, the "a" and <cb1l1>. A code counts
// as a word edge, so the "a" right before it does not keep "bold" from being a whole word.
TEST(VmProjectDoc, FindWholeWordsOutsideCodes) {
    CTestProject doc({"<pa1n1024>a<cb1l1>bold<cb1l0> word", "<cb1l1>x bold"});
    struct TCase {
        unsigned options;
        std::int32_t sentence;
        std::uint16_t offset;
    } const cases[] = {
        {kFindWholeWord, 1, 18},
        {kFindNoCase | kFindWholeWord, 1, 18},
    };
    for (const TCase& c : cases) {
        TDocSelection sel = TDocSelection::Caret(1, 0);
        ASSERT_TRUE(doc.Find(kTextSource, sel, CStringDyn("bold"), c.options));
        EXPECT_EQ(sel.start.sentence, c.sentence);
        EXPECT_EQ(sel.start.offset, c.offset);
    }
    // "cb1" stands only inside codes.
    TDocSelection sel = TDocSelection::Caret(1, 0);
    EXPECT_FALSE(doc.Find(kTextSource, sel, CStringDyn("cb1"), 0));
}

TEST(VmProjectDoc, PaneTextOfASentenceNotToBeTranslated) {
    CTestProject doc({"Source."});
    // GoTo() must precede the two assignments, since GetCurrent() works on the sentence moved to.
    doc.GoTo(1);
    // This state outranks the stored translation: the pane shows the source although "stale" is
    // set.
    doc.GetCurrent().m_state = kSentenceNoTranslate;
    doc.GetCurrent().m_translation = CStringDyn("stale");
    CStringDyn text;
    ASSERT_TRUE(doc.GetPaneText(kTextTranslation, 1, text));
    EXPECT_EQ(Str(text), "Source.");
    // The document holds sentences 0 and 1 only; a number past the end gives false.
    EXPECT_FALSE(doc.GetPaneText(kTextSource, 7, text));
}

TEST(VmProjectDoc, LegacyProjectIsTakenOver) {
    qztest::ScratchDir dir;
    const std::string path = (fs::path(dir.Path()) / "old.ESI").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // import opens it, and binary mode keeps the line ends as written. The "$" lines supply source
    // texts, the "#" and "%" lines add nothing to them, and text between two \xAA bytes is cut
    // out.
    std::ofstream(path, std::ios::binary) << "$First\x1E" "line\r\n#x\r\n%qa\r\n$Hidden \xAAnote\xAA" "text\r\n";
    CTestProject doc({"<pa1n1024>"});
    doc.ImportLegacyProject(CStringDyn(path.c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    const Texts texts = doc.Texts(kTextSource);
    // Stops the test before the indexing below could run past the end.
    ASSERT_GE(texts.size(), 2u);
    // A legacy break (character 30) arrives as CR and gets its LF; files
    // without header end source texts with two blanks.
    EXPECT_EQ(texts[0], "<pa1n1024>First\r\nline  ");
    EXPECT_EQ(texts[1], "Hidden text  ");
}

} // namespace
