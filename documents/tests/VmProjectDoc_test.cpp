// The project window's document: pane texts, finding, typing with its
// escapes and limits, re-cutting pasted source text, deleting, undo and the
// take-over of older project files.
#include "documents/VmProjectDoc.h"

#include "documents/DocTranslator.h"
#include "documents/MdfTag.h"
#include "documents/MdfTagList.h"
#include "documents/MdfText.h"
#include "documents/tests/MdfTestSupport.h"
#include "platform/os/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A translator that knows "Dr.", "Mr." and "e.g." as abbreviations; it
// lists them as its dictionaries write them, not folded.
class CFakeTranslator : public CDocTranslator {
public:
    bool IsAbbreviation(const CStringDyn& word) override {
        return word == "Dr." || word == "Mr." || word == "e.g.";
    }
    CStringArray Abbreviations() override {
        CStringArray list;
        list.Add(CStringDyn("Dr."));
        list.Add(CStringDyn("Mr."));
        list.Add(CStringDyn("e.g."));
        return list;
    }
};

// A project whose sentences 1.. are the given sources (sentence 0 holds the
// section codes of a new document and is replaced by an empty one).
class CTestProject : public CVmProjectDoc {
public:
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

TEST(VmProjectDoc, TypingEndsSentencesButNotAfterAbbreviations) {
    struct TCase {
        const char* source;
        const char* typed;
        Texts expected;
    } const cases[] = {
        // The blank after the period starts the new sentence.
        {"<pa1n1024>It rains", ". Then", {"<pa1n1024>It rains.", " Then"}},
        {"<pa1n1024>See Dr", ". Who", {"<pa1n1024>See Dr. Who"}},
        // Inner periods of an abbreviation end nothing while it is typed.
        {"<pa1n1024>Use it,", " e.g. pliers", {"<pa1n1024>Use it, e.g. pliers"}},
        {"<pa1n1024>Stop", ".Go", {"<pa1n1024>Stop.", "Go"}},
        {"<pa1n1024>Stop", "! Go", {"<pa1n1024>Stop!", " Go"}},
        {"<pa1n1024>Stop", "?\" Go", {"<pa1n1024>Stop?\"", " Go"}},
        // The ";" closing the escape of a character without a Windows-1252
        // code ends nothing; a ";" of the text does.
        {"<pa1n1024>One\x81" "3BB;", " two", {"<pa1n1024>One\x81" "3BB; two"}},
        {"<pa1n1024>One \x81" "2192;", "two", {"<pa1n1024>One \x81" "2192;two"}},
        {"<pa1n1024>One \x81" "2192;", "\" two", {"<pa1n1024>One \x81" "2192;\" two"}},
        {"<pa1n1024>One;", " two", {"<pa1n1024>One;", " two"}},
    };
    for (const TCase& c : cases) {
        CTestProject doc({c.source});
        TDocSelection sel = TDocSelection::Caret(1, std::uint16_t(std::strlen(c.source)));
        for (const char* p = c.typed; *p; ++p) doc.InsertChar(kTextSource, sel, *p);
        EXPECT_EQ(doc.Texts(kTextSource), c.expected) << c.source;
    }
}

// A typed character without a Windows-1252 code goes in as its escape,
// whole, and one undo step takes it out again.
TEST(VmProjectDoc, TypingACharacterWithoutACodeInsertsItsEscape) {
    CTestProject doc({"<pa1n1024>A b."});
    TDocSelection sel = TDocSelection::Caret(1, 12);
    const std::string lambda = "\x81" "3BB;";
    doc.InsertChar(kTextSource, sel, std::string_view(lambda));
    EXPECT_EQ(doc.Texts(kTextSource), Texts({"<pa1n1024>A \x81" "3BB;b."}));
    EXPECT_EQ(sel.end.offset, 12 + int(lambda.size()));
    doc.InsertChar(kTextSource, sel, ' ');
    EXPECT_EQ(doc.Texts(kTextSource), Texts({"<pa1n1024>A \x81" "3BB; b."}));
    // The character and the blank typed after it are one word, one step.
    int kind = -1;
    EXPECT_TRUE(doc.Undo(kind, sel));
    EXPECT_FALSE(doc.CanUndo());
    // An undo in the last sentence leaves an empty one behind it.
    EXPECT_EQ(doc.Texts(kTextSource), (Texts{"<pa1n1024>A b.", ""}));
}

TEST(VmProjectDoc, SixtyFiveStepsCanBeUndone) {
    CTestProject doc({"<pa1n1024>x"});
    TDocSelection sel = TDocSelection::Caret(1, 11);
    // 66 words with their blanks, a step each.
    for (int i = 0; i < 66; ++i) {
        doc.InsertChar(kTextTranslation, sel, 'a');
        doc.InsertChar(kTextTranslation, sel, ' ');
    }
    EXPECT_EQ(doc.UndoCount(), 65u);
    int kind = -1;
    int undone = 0;
    while (doc.Undo(kind, sel)) ++undone;
    EXPECT_EQ(undone, 65);
    EXPECT_EQ(kind, kTextTranslation);
    // The first typed word stays: its step was the one that went. An undo
    // in the last sentence leaves an empty one behind it.
    EXPECT_EQ(doc.Texts(kTextTranslation), (Texts{"<pa1n1024>xa ", ""}));
}

// Undo takes typing back a word at a time (the word and the blanks after
// it), and a run of deletions at the caret at once; a keystroke elsewhere,
// in the other pane, over a selection, or after EndUndoGroup starts a step
// of its own.
TEST(VmProjectDoc, UndoTakesTypingBackAWordAtATime) {
    // Steps: 't' types a character at the caret, 'b' and 'd' delete
    // before and after it, '<' and '>' move the caret, 'e' ends the group,
    // 'u' undoes one step and '=' checks the source.
    struct TCase {
        const char* name;
        const char* start;
        std::uint16_t caret;
        std::vector<std::pair<char, std::string>> steps;
    } const cases[] = {
        {"words",
         "<pa1n1024>",
         10,
         {{'t', "The house is"}, {'=', "<pa1n1024>The house is"}, {'u', ""}, {'=', "<pa1n1024>The house "},
          {'u', ""}, {'=', "<pa1n1024>The "}, {'u', ""}, {'=', "<pa1n1024>"}}},
        {"a sentence ended while typing",
         "<pa1n1024>It rains",
         18,
         {{'t', ". Then"}, {'u', ""}, {'=', "<pa1n1024>It rains.| "}, {'u', ""}, {'=', "<pa1n1024>It rains"}}},
        {"deletions at the caret",
         "<pa1n1024>The big house",
         17,
         {{'b', "bbbb"}, {'=', "<pa1n1024>The house"}, {'u', ""}, {'=', "<pa1n1024>The big house"}}},
        {"deletions both ways",
         "<pa1n1024>abcdef",
         13,
         {{'b', "b"}, {'d', "d"}, {'b', "b"}, {'=', "<pa1n1024>aef"}, {'u', ""}, {'=', "<pa1n1024>abcdef"}}},
        {"typing then deleting",
         "<pa1n1024>",
         10,
         {{'t', "cat"}, {'b', "b"}, {'=', "<pa1n1024>ca"}, {'u', ""}, {'=', "<pa1n1024>cat"}}},
        {"the caret moved",
         "<pa1n1024>",
         10,
         {{'t', "ab"}, {'<', ""}, {'t', "x"}, {'=', "<pa1n1024>axb"}, {'u', ""}, {'=', "<pa1n1024>ab"}}},
        {"the group ended",
         "<pa1n1024>",
         10,
         {{'t', "ab"}, {'e', ""}, {'t', "c"}, {'u', ""}, {'=', "<pa1n1024>ab"}}},
        {"typing after an undo",
         "<pa1n1024>",
         10,
         {{'t', "one two"}, {'u', ""}, {'t', "x"}, {'t', "y"}, {'u', ""}, {'=', "<pa1n1024>one "}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestProject doc({c.start});
        TDocSelection sel = TDocSelection::Caret(1, c.caret);
        int kind = -1;
        for (const auto& [what, text] : c.steps) {
            switch (what) {
            case 't':
                for (char ch : text) doc.InsertChar(kTextSource, sel, ch);
                break;
            case 'b':
            case 'd':
                for (size_t i = 0; i < text.size(); ++i) {
                    sel.Normalize();
                    sel.end = sel.start;
                    doc.DeleteText(kTextSource, sel, what == 'd');
                    sel.Normalize();
                    sel.end = sel.start;
                }
                break;
            case '<':
                sel = TDocSelection::Caret(sel.end.sentence, std::uint16_t(sel.end.offset - 1));
                break;
            case 'e':
                doc.EndUndoGroup();
                break;
            case 'u':
                ASSERT_TRUE(doc.Undo(kind, sel));
                EXPECT_EQ(kind, kTextSource);
                sel.start = sel.end;
                break;
            default: {
                // The sentences joined with "|"; an undo in the last
                // sentence leaves an empty one behind it, which is dropped.
                std::string joined;
                for (const std::string& t : doc.Texts(kTextSource)) joined += (joined.empty() ? "" : "|") + t;
                while (joined.size() > text.size() && joined.back() == '|') joined.pop_back();
                EXPECT_EQ(joined, text);
            }
            }
        }
    }
    // The other pane's typing is a step of its own.
    CTestProject doc({"<pa1n1024>"});
    TDocSelection sel = TDocSelection::Caret(1, 10);
    doc.InsertChar(kTextSource, sel, 'a');
    TDocSelection other = TDocSelection::Caret(1, 11);
    doc.InsertChar(kTextTranslation, other, 'b');
    EXPECT_EQ(doc.UndoCount(), 2u);
}

// Editing the source of a translated sentence leaves its translation in
// place but no longer its own: the translation pane marks it as it marks an
// untranslated sentence, until the translation is made again or edited.
TEST(VmProjectDoc, AnEditedSourceMarksItsTranslationAsNotItsOwn) {
    struct TCase {
        const char* name;
        std::int32_t state;
        const char* translation;
        int editedKind;
        bool ownAfter;
        const char* shown; // the translation pane's text after the edit
    } const cases[] = {
        {"translated, source edited", kSentenceToTranslate, "<pa1n1024>La casa.", kTextSource, false,
         "<pa1n1024>La casa."},
        {"accepted, source edited", kSentenceAccepted, "<pa1n1024>La casa.", kTextSource, false,
         "<pa1n1024>La casa."},
        {"translation edited", kSentenceToTranslate, "<pa1n1024>La casa.", kTextTranslation, true,
         "<pa1n1024>La casax."},
        // Without a translation the pane shows the source, marked, as before.
        {"untranslated, source edited", kSentenceToTranslate, "", kTextSource, false, "<pa1n1024>The housex."},
        // A sentence kept as it is shows its own source.
        {"not translated, source edited", kSentenceNoTranslate, "", kTextSource, true,
         "<pa1n1024>The housex."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestProject doc({"<pa1n1024>The house.", "<pa1n1024>Next."});
        ASSERT_TRUE(doc.GoTo(1));
        doc.GetCurrent().m_state = c.state;
        doc.GetCurrent().m_translation = CStringDyn(c.translation);
        // Before the full stop of the pane edited.
        TDocSelection sel = TDocSelection::Caret(1, c.editedKind == kTextSource ? 19 : 17);
        doc.InsertChar(c.editedKind, sel, 'x');
        // Through another record and back: the mark goes wherever the
        // record is kept.
        ASSERT_TRUE(doc.GoTo(2));
        ASSERT_TRUE(doc.GoTo(1));
        bool own = true;
        EXPECT_EQ(Str(doc.GetCurrent().TextEx(kTextTranslation, own)), c.shown);
        EXPECT_EQ(own, c.ownAfter);
    }
    // The mark goes when the sentence is translated again, untranslated,
    // or the edit taken back.
    const struct {
        const char* name;
        std::function<void(CTestProject&)> after;
    } kClearing[] = {
        {"translation edited", [](CTestProject& d) {
             TDocSelection t = TDocSelection::Caret(1, 10);
             d.InsertChar(kTextTranslation, t, 'Y');
         }},
        {"untranslated", [](CTestProject& d) {
             ASSERT_TRUE(d.GoTo(1));
             d.ResetCurrentTranslation();
         }},
        {"undone", [](CTestProject& d) {
             int kind = -1;
             TDocSelection back;
             ASSERT_TRUE(d.Undo(kind, back));
         }},
    };
    for (const auto& c : kClearing) {
        SCOPED_TRACE(c.name);
        CTestProject doc({"<pa1n1024>The house."});
        ASSERT_TRUE(doc.GoTo(1));
        doc.GetCurrent().m_translation = CStringDyn("<pa1n1024>La casa.");
        TDocSelection sel = TDocSelection::Caret(1, 19);
        doc.InsertChar(kTextSource, sel, 'x');
        ASSERT_TRUE(doc.GoTo(1));
        ASSERT_TRUE(doc.GetCurrent().m_stale);
        c.after(doc);
        ASSERT_TRUE(doc.GoTo(1));
        EXPECT_FALSE(doc.GetCurrent().m_stale);
    }
}

// A translation edited in its pane (typed, deleted, replaced) is the
// person's: it is counted before an Untranslate throws it away, and a new
// machine translation or a reset makes it machine text again.
// Untranslating a range is one undo step that puts back every sentence it
// changed as it was, marks and details included, and leaves a sentence kept
// as written alone.
TEST(VmProjectDoc, UntranslatingCountsHandCorrectionsAndIsUndone) {
    CTestProject doc({"<pa1n1024>One.", "<pa1n1024>Two.", "<pa1n1024>Three.", "<pa1n1024>Four.", "<pa1n1024>Five."});
    const char* kMachine[] = {"", "<pa1n1024>Uno.", "<pa1n1024>Dos.", "<pa1n1024>Tres.", "<pa1n1024>Cuatro.", ""};
    for (std::int32_t i = 1; i <= 5; ++i) {
        ASSERT_TRUE(doc.GoTo(i));
        doc.GetCurrent().m_translation = CStringDyn(kMachine[i]);
        doc.GetCurrent().m_details = CStringDyn("~1#x");
    }
    ASSERT_TRUE(doc.GoTo(5));
    doc.GetCurrent().m_state = kSentenceNoTranslate;
    doc.GetCurrent().m_translation = CStringDyn("<pa1n1024>Five.");
    EXPECT_EQ(doc.CountCorrected(0, doc.GetCount() - 1), 0);
    // Two corrections: a letter typed into "Dos", one deleted from "Tres".
    TDocSelection typed = TDocSelection::Caret(2, 13);
    doc.InsertChar(kTextTranslation, typed, 's');
    TDocSelection deleted = TDocSelection::Caret(3, 14);
    doc.DeleteText(kTextTranslation, deleted, false);
    const std::vector<std::string> corrected = doc.Texts(kTextTranslation);
    EXPECT_EQ(corrected[1], "<pa1n1024>Doss.");
    EXPECT_EQ(corrected[2], "<pa1n1024>Tre.");
    EXPECT_EQ(doc.CountCorrected(0, doc.GetCount() - 1), 2);
    EXPECT_EQ(doc.CountCorrected(3, 5), 1);
    EXPECT_EQ(doc.CountCorrected(4, 5), 0);

    const std::size_t steps = doc.UndoCount();
    bool recorded = false;
    EXPECT_EQ(doc.ResetTranslations(0, doc.GetCount() - 1, recorded), 4);
    EXPECT_TRUE(recorded);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.CountCorrected(0, doc.GetCount() - 1), 0);
    for (std::int32_t i = 1; i <= 4; ++i) {
        ASSERT_TRUE(doc.GoTo(i));
        EXPECT_TRUE(doc.GetCurrent().m_translation.IsEmpty()) << i;
        EXPECT_TRUE(doc.GetCurrent().m_details.IsEmpty()) << i;
    }
    EXPECT_EQ(doc.Texts(kTextTranslation)[4], "<pa1n1024>Five.") << "kept as written";

    int kind = -1;
    TDocSelection back;
    ASSERT_TRUE(doc.Undo(kind, back));
    EXPECT_EQ(kind, kTextTranslation);
    EXPECT_TRUE(back.IsCaret());
    EXPECT_EQ(back.start.sentence, 1);
    EXPECT_EQ(doc.Texts(kTextTranslation), corrected);
    EXPECT_EQ(doc.CountCorrected(0, doc.GetCount() - 1), 2);
    ASSERT_TRUE(doc.GoTo(1));
    EXPECT_EQ(Str(doc.GetCurrent().m_details), "~1#x");
    // The corrections themselves are undone after it, a step each.
    ASSERT_TRUE(doc.Undo(kind, back));
    ASSERT_TRUE(doc.Undo(kind, back));
    EXPECT_EQ(doc.Texts(kTextTranslation)[1], "<pa1n1024>Dos.");
    EXPECT_EQ(doc.CountCorrected(0, doc.GetCount() - 1), 0);

    // Nothing to reset: no step.
    CTestProject empty({"<pa1n1024>One."});
    EXPECT_EQ(empty.ResetTranslations(0, empty.GetCount() - 1, recorded), 0);
    EXPECT_TRUE(recorded);
    EXPECT_FALSE(empty.CanUndo());
}

// What Translate Document and Ctrl+Down find: sentences without a
// translation and sentences whose translation is stale; not a translated
// one, one kept as written, or one of codes and blanks alone.
TEST(VmProjectDoc, SeekingUntranslatedFindsStaleTranslations) {
    CTestProject doc({"<pa1n1024>One.", "<pa1n1024>Two.", "<pa1n1024>Three.", "<pa1n1024> ", "<pa1n1024>Five."});
    const struct {
        std::int32_t state;
        const char* translation;
        bool stale;
    } kRecords[] = {
        {kSentenceToTranslate, "<pa1n1024>Uno.", false},
        {kSentenceToTranslate, "<pa1n1024>Dos.", true},
        {kSentenceNoTranslate, "<pa1n1024>Three.", true},
        {kSentenceToTranslate, "", false},
        {kSentenceToTranslate, "", false},
    };
    for (std::int32_t i = 1; i <= 5; ++i) {
        ASSERT_TRUE(doc.GoTo(i));
        doc.GetCurrent().m_state = kRecords[i - 1].state;
        doc.GetCurrent().m_translation = CStringDyn(kRecords[i - 1].translation);
        doc.GetCurrent().m_stale = kRecords[i - 1].stale;
    }
    std::vector<std::int32_t> found;
    doc.GoToFirst();
    while (doc.SeekNextUntranslated()) {
        found.push_back(doc.GetCurrentIndex());
        if (!doc.Next()) break;
    }
    EXPECT_EQ(found, (std::vector<std::int32_t>{2, 5}));
    ASSERT_TRUE(doc.GoTo(4));
    ASSERT_TRUE(doc.SeekPreviousUntranslated());
    EXPECT_EQ(doc.GetCurrentIndex(), 2);
}

TEST(VmProjectDoc, LengthLimits) {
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
    doc.ReplaceSelection(kTextTranslation, sel, CStringDyn(std::string(1020, 'z').c_str()), true);
    EXPECT_EQ(doc.TakeError(), 10);
    EXPECT_EQ(doc.Texts(kTextTranslation), Texts{"<pa1n1024>short"});
    // A pasted source piece keeps its first 1024 characters.
    CTestProject src({"<pa1n1024>x", "<pa1n1024>y"});
    TDocSelection s = TDocSelection::Caret(1, 11);
    src.ReplaceSelection(kTextSource, s, CStringDyn(std::string(1100, 'q').c_str()), true);
    EXPECT_EQ(src.TakeError(), 11);
    EXPECT_EQ(src.Texts(kTextSource)[0].size(), 1024u);
}

TEST(VmProjectDoc, PastingALineBreakSplitsASourceSentence) {
    CTestProject doc({"<pa1n0000>Start end", "<pa1n1024>Next"});
    TDocSelection sel = TDocSelection::Caret(1, 16);
    doc.ReplaceSelection(kTextSource, sel, CStringDyn("one\r\ntwo "), true);
    EXPECT_EQ(doc.Texts(kTextSource),
              (Texts{"<pa1n0000>Start one", "<pa1n0000>two end", "<pa1n1024>Next"}));
    EXPECT_EQ(sel.start.sentence, 2);
    EXPECT_EQ(sel.start.offset, 14);
    // Into a translation the break becomes blanks.
    CTestProject tr({"<pa1n0000>Start end"});
    TDocSelection t = TDocSelection::Caret(1, 16);
    tr.ReplaceSelection(kTextTranslation, t, CStringDyn("one\r\ntwo "), true);
    EXPECT_EQ(tr.Texts(kTextTranslation), Texts{"<pa1n0000>Start one  two end"});
    // Undo gives the sentence back.
    int kind = -1;
    ASSERT_TRUE(doc.Undo(kind, sel));
    EXPECT_EQ(doc.Texts(kTextSource)[0], "<pa1n0000>Start end");
    EXPECT_EQ(doc.Texts(kTextSource)[1], "<pa1n1024>Next");
}

// Pasted source text is cut where its sentences end; the blanks after a
// sentence's end belong to the sentence that follows, and a known
// abbreviation, with or without inner periods, ends none.
// A line break typed or pasted where a sentence's text ends, right after a
// paragraph's code or at the start of a sentence begins a paragraph of its
// own: it never lands inside the sentence before it, and the caret stands
// after the new paragraph's code (it stood inside that code).
TEST(VmProjectDoc, ALineBreakBeginsAParagraphOfItsOwn) {
    struct TCase {
        const char* name;
        Texts before;
        std::int32_t sentence;
        std::uint16_t offset;
        const char* inserted;
        Texts expected;
        std::int32_t caretSentence;
        std::uint16_t caretOffset;
    } const cases[] = {
        {"after a sentence's text", {"<pa1n1024>The car is red.", ""}, 1, 25, "\r\n",
         {"<pa1n1024>The car is red.", "<pa1n1024>", ""}, 2, 10},
        {"pasted with the break last", {"<pa1n1024>Red.", ""}, 1, 14, "Blue.\r\n",
         {"<pa1n1024>Red.Blue.", "<pa1n1024>", ""}, 2, 10},
        {"after the paragraph's code", {"<pa1n1024>Text.", ""}, 1, 10, "\r\n",
         {"<pa1n1024>", "<pa1n1024>Text.", ""}, 2, 10},
        {"at the start of a sentence", {"<pa1n1024>One. ", "Two.", ""}, 2, 0, "\r\n",
         {"<pa1n1024>One. ", "<pa1n1024>Two.", ""}, 2, 10},
        {"inside a sentence", {"<pa1n1024>Start end", ""}, 1, 16, "\r\n",
         {"<pa1n1024>Start ", "<pa1n1024>end", ""}, 2, 10},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestProject doc(c.before);
        TDocSelection sel = TDocSelection::Caret(c.sentence, c.offset);
        doc.ReplaceSelection(kTextSource, sel, CStringDyn(c.inserted), true);
        EXPECT_EQ(doc.Texts(kTextSource), c.expected);
        EXPECT_EQ(sel.end.sentence, c.caretSentence);
        EXPECT_EQ(sel.end.offset, c.caretOffset);
        // What is typed next goes into the new paragraph, after its code.
        doc.InsertChar(kTextSource, sel, 'X');
        EXPECT_EQ(doc.Texts(kTextSource)[std::size_t(c.caretSentence - 1)],
                  c.expected[std::size_t(c.caretSentence - 1)].substr(0, c.caretOffset) + "X" +
                      c.expected[std::size_t(c.caretSentence - 1)].substr(c.caretOffset));
    }
}

TEST(VmProjectDoc, PastedSourceIsCutBeforeTheBlanksAfterEachSentence) {
    struct TCase {
        const char* pasted;
        Texts expected;
    } const cases[] = {
        {"Last one. And more", {"<pa1n1024>Last one.", " And more", ""}},
        {"Why? Because.  Then", {"<pa1n1024>Why?", " Because.", "  Then", ""}},
        {"Ask Mr. Smith. Now", {"<pa1n1024>Ask Mr. Smith.", " Now", ""}},
        {"e.g. this one. Next", {"<pa1n1024>e.g. this one.", " Next", ""}},
        {"Use it, e.g. daily. Yes", {"<pa1n1024>Use it, e.g. daily.", " Yes", ""}},
        {"Pi is 3.14 here. End", {"<pa1n1024>Pi is 3.14 here.", " End", ""}},
        // Blanks that end the text stay with its last sentence.
        {"One. Two.  ", {"<pa1n1024>One.", " Two.  ", ""}},
        // The ";" closing the escape of a character without a Windows-1252
        // code ends no sentence; a ";" of the text does.
        {"a \x81" "2192; b; c", {"<pa1n1024>a \x81" "2192; b;", " c", ""}},
    };
    for (const TCase& c : cases) {
        CTestProject doc({"<pa1n1024>"});
        TDocSelection sel = TDocSelection::Caret(1, 10);
        doc.ReplaceSelection(kTextSource, sel, CStringDyn(c.pasted), true);
        EXPECT_EQ(doc.Texts(kTextSource), c.expected) << c.pasted;
        // The caret stands after the pasted text, in the last piece.
        EXPECT_EQ(sel.end.sentence, std::int32_t(c.expected.size()) - 1) << c.pasted;
        EXPECT_EQ(sel.end.offset, c.expected[c.expected.size() - 2].size()) << c.pasted;
    }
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
    tr.DeleteText(kTextTranslation, t, true);
    EXPECT_EQ(tr.Texts(kTextTranslation), (Texts{"<pa1n1024>", "<>"}));
}

TEST(VmProjectDoc, MergingClearsTheUndoList) {
    CTestProject doc({"<pa1n1024>One", "<pa1n1024>two"});
    TDocSelection sel = TDocSelection::Caret(1, 13);
    doc.InsertChar(kTextSource, sel, 'x');
    ASSERT_TRUE(doc.CanUndo());
    TDocSelection both;
    both.start = {1, 0, 2};
    both.end = {2, 3, 2};
    doc.MergeParagraphs(kTextSource, both);
    EXPECT_EQ(doc.Texts(kTextSource), Texts{"<pa1n1024>Onex two"});
    EXPECT_FALSE(doc.CanUndo());
}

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
    doc.GoTo(1);
    doc.GetCurrent().m_state = kSentenceNoTranslate;
    doc.GetCurrent().m_translation = CStringDyn("stale");
    CStringDyn text;
    ASSERT_TRUE(doc.GetPaneText(kTextTranslation, 1, text));
    EXPECT_EQ(Str(text), "Source.");
    EXPECT_FALSE(doc.GetPaneText(kTextSource, 7, text));
}

TEST(VmProjectDoc, LegacyProjectIsTakenOver) {
    qztest::ScratchDir dir;
    const std::string path = (fs::path(dir.Path()) / "old.ESI").string();
    std::ofstream(path, std::ios::binary) << "$First\x1E" "line\r\n#x\r\n%qa\r\n$Hidden \xAAnote\xAA" "text\r\n";
    CTestProject doc({"<pa1n1024>"});
    doc.ImportLegacyProject(CStringDyn(path.c_str()));
    ASSERT_EQ(doc.TakeError(), 0);
    const Texts texts = doc.Texts(kTextSource);
    ASSERT_GE(texts.size(), 2u);
    // A legacy break (character 30) arrives as CR and gets its LF; files
    // without header end source texts with two blanks.
    EXPECT_EQ(texts[0], "<pa1n1024>First\r\nline  ");
    EXPECT_EQ(texts[1], "Hidden text  ");
}

} // namespace

namespace {

TEST(VmProjectDocText, ContentBoundsLeaveBlanksTabsAndCodesOutside) {
    struct TCase {
        const char* text;
        const char* leading;
        const char* content;
        const char* trailing;
    };
    const TCase cases[] = {
        {"  <cb1l1>Hello world<cb1l0>  ", "  <cb1l1>", "Hello world", "<cb1l0>  "},
        {"\tabc", "\t", "abc", ""},
        {"x", "", "x", ""},
        {"a <cb1l1>b", "", "a <cb1l1>b", ""},
        {"   ", "   ", "", ""},
        {"<pa1n1024>", "<pa1n1024>", "", ""},
        {"", "", "", ""},
    };
    for (const TCase& c : cases) {
        CStringDyn leading, trailing;
        const CStringDyn content = SplitAroundContent(CStringDyn(c.text), leading, trailing);
        EXPECT_EQ(Str(leading), c.leading) << c.text;
        EXPECT_EQ(Str(content), c.content) << c.text;
        EXPECT_EQ(Str(trailing), c.trailing) << c.text;
    }
    // The end is the position of the last character to consider.
    std::uint16_t start = 0, end = 4;
    FindContentBounds(CStringDyn("ab  cd"), start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    start = 0, end = 3;
    FindContentBounds(CStringDyn("ab  cd"), start, end);
    EXPECT_EQ(end, 2);
    // An end that falls before the start makes both 0.
    start = 3, end = 2;
    FindContentBounds(CStringDyn("ab  cd"), start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

TEST(VmProjectDocText, SkippingCodes) {
    struct TCase {
        const char* text;
        std::uint16_t from;
        bool forward;
        std::uint16_t to;
        bool atEnd;
    };
    const TCase cases[] = {
        {"<cb1l1><ci1l1>x", 0, true, 14, false},
        {"x<cb1l1>", 1, true, 8, true},
        {"x<cb1l1", 1, true, 1, false}, // an unterminated code is no code
        {"x<cb1l1>y", 9, false, 8, false},
        {"x<cb1l1>y", 8, false, 0, false},
        {"<cb1l1>y", 7, false, 0, true},
        {"xy", 0, false, 0, true},
    };
    for (const TCase& c : cases) {
        std::uint16_t p = c.from;
        EXPECT_EQ(CVmProjectDoc::SkipTags(CStringDyn(c.text), p, c.forward), c.atEnd) << c.text << " " << c.from;
        EXPECT_EQ(p, c.to) << c.text << " " << c.from;
    }
    const CStringDyn text("<pa1n1024><cb1l1><ci1l1>x<cb1l0>");
    std::uint16_t p = 10;
    CVmProjectDoc::SkipGroupCodes(text, p, 'c', true);
    EXPECT_EQ(p, 24);
    CVmProjectDoc::SkipGroupCodes(text, p, 'c', false);
    EXPECT_EQ(p, 10); // the paragraph code is of another group
    p = 25;
    CVmProjectDoc::SkipGroupCodes(text, p, 'c', true);
    EXPECT_EQ(p, 32);
}

TEST(VmProjectDocText, WordAtAPosition) {
    CTestProject doc({"<pa1n1024>The cat\x92s toys, dogs\x92 bones"});
    struct TCase {
        std::uint16_t offset;
        const char* word;
        std::uint16_t from, to;
    };
    const TCase cases[] = {
        {15, "cat's", 14, 19}, // inside the word
        {13, "cat's", 14, 19}, // on the blank before it
        {24, "toys", 20, 24},  // on the comma after it
        {28, "dogs", 26, 31},  // a trailing apostrophe goes
    };
    for (const TCase& c : cases) {
        TDocSelection word;
        EXPECT_EQ(Str(doc.GetWordAt(kTextSource, TDocSelection::Caret(1, c.offset), word)), c.word) << c.offset;
        EXPECT_EQ(word.start.offset, c.from) << c.offset;
        EXPECT_EQ(word.end.offset, c.to) << c.offset;
    }
}

TEST(VmProjectDocText, DoubleClickSelectsAWord) {
    struct TCase {
        std::vector<std::string> sources;
        std::int32_t sentence;
        std::uint16_t offset;
        const char* word;
        std::int32_t wordSentence;
        std::uint16_t from, to;
    };
    const TCase cases[] = {
        // A known abbreviation keeps its period.
        {{"<pa1n1024>Call Dr. Smith now."}, 1, 16, "Dr.", 1, 15, 18},
        // A plain word before a period does not.
        {{"<pa1n1024>Go home. Now"}, 1, 14, "home", 1, 13, 17},
        // Across character codes; the code after the word stays out.
        {{"wo<cb1l1>rd<cb1l0> end"}, 1, 0, "word", 1, 0, 11},
        // Inner periods hold an abbreviation together.
        {{"U.S.A. is big"}, 1, 0, "U.S.A", 1, 0, 5},
        // From blanks to the next word.
        {{"Hello   world"}, 1, 5, "world", 1, 8, 13},
        // From the end of a sentence to the first word of the next.
        {{"<pa1n1024>One. ", "Two words"}, 1, 15, "Two", 2, 0, 3},
    };
    for (const TCase& c : cases) {
        CTestProject doc(c.sources);
        TDocSelection sel = TDocSelection::Caret(c.sentence, c.offset);
        CStringDyn word;
        ASSERT_TRUE(doc.SelectWord(kTextSource, sel, word)) << c.sources[0];
        EXPECT_EQ(Str(word), c.word) << c.sources[0];
        EXPECT_EQ(sel.start.sentence, c.wordSentence) << c.sources[0];
        EXPECT_EQ(sel.start.offset, c.from) << c.sources[0];
        EXPECT_EQ(sel.end.offset, c.to) << c.sources[0];
    }
    // No word after the caret in the last sentence.
    CTestProject doc({"<pa1n1024>End. "});
    TDocSelection sel = TDocSelection::Caret(1, 15);
    CStringDyn word;
    EXPECT_FALSE(doc.SelectWord(kTextSource, sel, word));
}

TEST(VmProjectDocText, ParagraphMoves) {
    CTestProject doc({"<pa1n1024>A. ", "B. ", "<pa1n1024>C. ", "D."});
    struct TCase {
        std::int32_t sentence;
        bool forward;
        std::int32_t to;
    };
    const TCase cases[] = {{1, true, 3}, {3, true, 4}, {4, true, 4}, {4, false, 3}, {2, false, 1}, {0, false, 0}};
    for (const TCase& c : cases) {
        TDocPosition p{c.sentence, 2, 2};
        doc.MoveToParagraph(p, c.forward);
        EXPECT_EQ(p.sentence, c.to) << c.sentence << c.forward;
        EXPECT_EQ(p.offset, 0);
    }
    TDocSelection sel;
    sel.start = {4, 1, 2};
    sel.end = {2, 1, 2};
    doc.MoveToParagraphStart(sel);
    EXPECT_EQ(sel.start.sentence, 1);
    EXPECT_EQ(sel.end.sentence, 4);
}

TEST(VmProjectDocText, QaTextMatchesWhenOnlyCodesAndBlanksDiffer) {
    struct TCase {
        const char* translation;
        const char* qa;
        bool matches;
    };
    const TCase cases[] = {
        {"<pa1n1024>  Hola<cb1l1> mundo<cb1l0> ", "Hola mundo", true},
        {"Hola mundo.", "Hola mundo", false},
        {"hola mundo", "Hola mundo", false},
        {"", "  ", true},
    };
    for (const TCase& c : cases) {
        CTestProject doc({"Hello world"});
        doc.SetPaneText(kTextTranslation, 1, CStringDyn(c.translation));
        doc.SetPaneText(kTextQA, 1, CStringDyn(c.qa));
        ASSERT_TRUE(doc.GoTo(1));
        EXPECT_EQ(doc.QaMatches(), c.matches) << c.translation;
    }
}

// A new document's first paragraph with a text after its code.
std::string NewParagraph(CVmProjectDoc& doc, const std::string& text) {
    CStringDyn first;
    (void)doc.GetPaneText(kTextSource, 1, first);
    const std::string code = Str(first).substr(0, Str(first).find('>') + 1);
    doc.SetPaneText(kTextSource, 1, CStringDyn((code + text).c_str()));
    return code;
}

TEST(VmProjectDocEditing, EnterSplitsAParagraphInTheSource) {
    CVmProjectDoc doc;
    const std::string code = NewParagraph(doc, "Hello world");
    const std::uint16_t at = std::uint16_t(code.size() + 6);
    TDocSelection sel = TDocSelection::Caret(1, at);
    doc.SplitParagraph(kTextSource, sel, CMdfTagList());
    // Without tags of its own the new paragraph keeps the style.
    CStringDyn one, two;
    ASSERT_TRUE(doc.GetPaneText(kTextSource, 1, one));
    ASSERT_TRUE(doc.GetPaneText(kTextSource, 2, two));
    EXPECT_EQ(Str(one), code + "Hello ");
    EXPECT_EQ(Str(two), code + "world");
    EXPECT_EQ(sel.start.sentence, 2);
    EXPECT_EQ(sel.start.offset, code.size());
    EXPECT_TRUE(sel.IsCaret());
    // One step undoes it.
    int kind = -1;
    ASSERT_TRUE(doc.Undo(kind, sel));
    ASSERT_TRUE(doc.GetPaneText(kTextSource, 1, one));
    EXPECT_EQ(Str(one), code + "Hello world");
    EXPECT_EQ(sel.start.offset, at);

    // The translation pane is left as it is.
    const std::int32_t count = doc.GetCount();
    TDocSelection t = TDocSelection::Caret(1, at);
    doc.SplitParagraph(kTextTranslation, t, CMdfTagList());
    EXPECT_EQ(doc.GetCount(), count);
    EXPECT_FALSE(doc.CanUndo());
}

TEST(VmProjectDocEditing, ParagraphTagsMakeOrFindAStyle) {
    CVmProjectDoc doc;
    const std::string code = NewParagraph(doc, "One");
    doc.AppendSentence(CStringDyn((code + "Two").c_str()));
    CMdfTagList indent;
    indent.Append(CMdfTag("pi0", CMdfValueRef(kMdfInt, 720)));
    // Enter with tags starts a paragraph of a new style.
    TDocSelection sel = TDocSelection::Caret(1, std::uint16_t(code.size() + 3));
    doc.SplitParagraph(kTextSource, sel, indent);
    CStringDyn made;
    ASSERT_TRUE(doc.GetPaneText(kTextSource, 2, made));
    const std::string newCode = Str(made).substr(0, Str(made).find('>') + 1);
    EXPECT_NE(newCode, code);
    // The same tags on the other paragraphs find that style again.
    TDocSelection all;
    all.start = {1, 0, 2};
    all.end = {3, 0, 2};
    doc.ApplyParagraphTags(kTextSource, all, indent);
    for (std::int32_t i = 1; i <= 3; ++i) {
        CStringDyn text;
        ASSERT_TRUE(doc.GetPaneText(kTextSource, i, text));
        EXPECT_EQ(Str(text).substr(0, newCode.size()), newCode) << i;
    }
    CStringDyn last;
    ASSERT_TRUE(doc.GetPaneText(kTextSource, 3, last));
    EXPECT_EQ(Str(last), newCode + "Two");
}

TEST(VmProjectDocEditing, AccentsCycleThroughTheOrder) {
    const CStringDyn order("a\xE0\xE1" "ae\xE9" "e");
    struct TCase {
        const char* text;
        std::uint16_t caret;
        const char* after;
    };
    const TCase cases[] = {
        {"ca", 2, "c\xE0"},       // base to its first variant
        {"c\xE0", 2, "c\xE1"},    // on through the group
        {"c\xE1", 2, "ca"},       // and back to the base
        {"ce", 2, "c\xE9"},       // another group
        {"cx", 2, "cx"},          // not in the order
        {"ca", 0, "ca"},          // nothing before the caret
    };
    for (const TCase& c : cases) {
        CTestProject doc({c.text});
        doc.CycleAccent(kTextSource, TDocSelection::Caret(1, c.caret), order);
        EXPECT_EQ(doc.Texts(kTextSource)[0], c.after) << c.text;
    }
}

TEST(VmProjectDocEditing, BackspaceBeforeALeadingTabDeletesTheTab) {
    CTestProject doc({"<pa1n1024>One. ", "\tTwo"});
    TDocSelection sel = TDocSelection::Caret(2, 0);
    doc.DeleteText(kTextSource, sel, false);
    EXPECT_EQ(doc.Texts(kTextSource), (Texts{"<pa1n1024>One. ", "Two"}));
    EXPECT_EQ(sel.start.sentence, 2);
    EXPECT_EQ(sel.start.offset, 0);
    // Without the tab the sentence joins the one before.
    CTestProject plain({"<pa1n1024>One ", "Two"});
    TDocSelection p = TDocSelection::Caret(2, 0);
    plain.DeleteText(kTextSource, p, false);
    EXPECT_EQ(plain.Texts(kTextSource), Texts{"<pa1n1024>One Two"});
}

} // namespace
