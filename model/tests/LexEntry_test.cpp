/*
 * Checks dictionary words, the entries that hold them and the way handles share both. The small
 * builders turn short texts and numbers into words and entries, and the tests then change one
 * handle and look at the other: equal body pointers mean shared, differing ones mean copied. Three
 * levels have to be kept apart: the handle, the entry body it holds, and the word bodies inside
 * that entry, since some changes unshare a level first and others write in place. The tests that
 * make memory run out arm a fault that the whole program shares, so they build their input before
 * arming it.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/AllocFault.h"
#include "core/Status.h"

#include "model/DictWordHandle.h"
#include "model/FileEntry.h"
#include "model/LexEntryHandle.h"
#include "model/LookupEntry.h"
#include "model/SuffixPofS.h"
#include "lang/LanguageTable.h"

namespace {

// The defaults leave out the note, features and inflection, so a test spells out only what it
// varies. Two of them steer the entries below: a note sets a reading apart from the plain ones,
// and an inflection that starts with "@" names another root, as "@bank" does on the word "bnk".
CDictWordHandle Word(const char* text, uint8_t pofs, const char* note = "",
                     uint32_t features = 0, const char* inflection = "") {
    return MakeDictWord(text, pofs, 0xFF, NoFormsMask(), CFeatureSet(features), inflection, "",
                        note);
}

// Checks with EXPECT rather than ASSERT, because gtest's fatal assertions return without a value
// and so compile only in functions that return void. A word that is refused therefore fails the
// test but still yields an entry.
CPlainEntryHandle Entry(std::initializer_list<CDictWordHandle> words, int32_t source = 1000) {
    CPlainEntryHandle entry(new CLexEntry(source, 1001));
    for (const CDictWordHandle& w : words)
        EXPECT_TRUE(entry.AddWord(w));
    return entry;
}

// Goes by the stored length instead of a terminator and gives a std::string, so that a failed
// comparison prints readable text.
std::string S(const CStringDyn& text) { return std::string(text.Data(), text.Length()); }

// Builds the kind of entry that can have a selected reading. The source language is a parameter
// because the choice of a suffix reading depends on it.
CLookupEntryHandle Lookup(std::initializer_list<CDictWordHandle> words, int32_t source = 1000) {
    CLookupEntryHandle entry(source, 1001);
    for (const CDictWordHandle& w : words)
        EXPECT_TRUE(entry.AddWord(w));
    return entry;
}

} // namespace

TEST(DictWord, MadeWordAndEmptyHandleDefaults) {
    CDictWordHandle w = MakeDictWord("casa", 1, 0xFF, NoFormsMask(), CFeatureSet(),
                                     CStringDyn("@") + "casa", "", "");
    EXPECT_TRUE(w.Text() == "casa");
    EXPECT_TRUE(w.Root() == "casa");
    EXPECT_EQ(w.Language(), LangNone);
    EXPECT_EQ(w.ShortValue(), -1);
    EXPECT_EQ(w.DictFlag(), 0);
    EXPECT_TRUE(w.InflectionText() == "@casa");
    EXPECT_TRUE(w.DictNote() == "");
    // A dictionary word without file fields ignores them.
    w.SetCodeA('x');
    EXPECT_EQ(w.CodeA(), ' ');

    // A handle without a body already reads as marked for removal, flag 1. The first write gives
    // it a body, and that body starts unmarked: after SetDictByte(4) the flag is 0 and the byte is
    // 4.
    CDictWordHandle empty;
    EXPECT_EQ(empty.DictFlag(), 1);
    empty.SetDictByte(4);
    EXPECT_FALSE(empty.IsEmpty());
    EXPECT_EQ(empty.DictFlag(), 0);
    EXPECT_EQ(empty.DictByte(), 4);
}

// Each case changes one thing in a private copy of "bank". The removal mark, the value and the
// tagged texts do not count as a difference; the dictionary text and the part of speech do.
TEST(DictWord, SameWordComparesDictionaryFieldsOnly) {
    struct Case {
        const char* name;
        void (*change)(CDictWordHandle&);
        bool same;
    };
    const Case cases[] = {
        {"removal mark", [](CDictWordHandle& w) { w.SetDictFlag(1); }, true},
        {"value", [](CDictWordHandle& w) { w.SetShortValue(7); }, true},
        {"tagged texts",
         [](CDictWordHandle& w) {
             w.MakeUnique();
             w.DictAttrListRef().Add(TTaggedText{1, 0, 0, "x"});
         },
         true},
        {"dictionary text",
         [](CDictWordHandle& w) {
             // SetDictText writes into the body the handle holds and does not unshare it first,
             // which the deep copy test below relies on. A caller that wants the change for itself
             // has to call MakeUnique before.
             w.MakeUnique();
             w.SetDictText("other");
         },
         false},
        {"part of speech", [](CDictWordHandle& w) { w.PofSRef() = 3; }, false},
    };
    for (const Case& c : cases) {
        CDictWordHandle a = Word("bank", 1);
        CDictWordHandle b;
        ASSERT_TRUE(b.AssignCopy(a));
        c.change(b);
        EXPECT_EQ(a.SameWord(b), c.same) << c.name;
    }
    EXPECT_FALSE(CDictWordHandle().SameWord(Word("bank", 1)));
}

TEST(DictWord, AssignCopyMakesAPrivateWord) {
    CDictWordHandle a = Word("bank", 1);
    CDictWordHandle b;
    EXPECT_TRUE(b.AssignCopy(a));
    EXPECT_NE(a.Body(), b.Body());
    b.TextRef() = "banks";
    EXPECT_TRUE(a.Text() == "bank");
    // Copying from an empty handle answers false and also empties the target, so b loses the
    // "banks" it held. A caller cannot count on the old word being there after a false.
    EXPECT_FALSE(b.AssignCopy(CDictWordHandle()));
    EXPECT_TRUE(b.IsEmpty());
}

TEST(LexEntry, KeepPofSKeepsPhrasesBesideThePartOfSpeech) {
    struct Case {
        uint8_t pofs;
        bool answer;
        uint8_t count;
    };
    // The entry holds parts of speech 1 and 3 and a noted word. Asking for 1 drops the 3 and
    // leaves two words, and asking for 3 drops the 1. Nothing has part of speech 4, so the answer
    // is false and the three words stay, rather than the entry being cut down to its note.
    const Case cases[] = {{1, true, 2}, {4, false, 3}, {3, true, 2}};
    for (const Case& c : cases) {
        CPlainEntryHandle e = Entry({Word("bank", 1), Word("bank", 3), Word("bank", 2, "note")});
        EXPECT_EQ(e.KeepPofS(c.pofs), c.answer) << int(c.pofs);
        EXPECT_EQ(e.WordCount(), c.count) << int(c.pofs);
        EXPECT_TRUE(e.WordHasNote(e.WordCount() - 1)) << int(c.pofs);
    }
}

TEST(LexEntry, KeepPofSFeatures) {
    CPlainEntryHandle e =
        Entry({Word("a", 1, "", 2048), Word("b", 3), Word("c", 1, "", 4096), Word("d", 1, "n")});
    CPlainEntryHandle copy = e;
    // No word of part of speech 1 has feature 8192, so the filter answers false and leaves the
    // four words alone.
    EXPECT_FALSE(e.KeepPofSFeatures(1, CFeatureSet(8192u)));
    EXPECT_EQ(e.WordCount(), 4);
    CFeatureSet none;
    // A released set asks for no feature, so only the part of speech filters here.
    none.Release();
    EXPECT_TRUE(e.KeepPofSFeatures(1, none));
    ASSERT_EQ(e.WordCount(), 2);
    // With two words left and "c" the second, the noted word "d" is gone although its part of
    // speech is 1. This filter does not spare notes the way KeepPofS does above.
    EXPECT_TRUE(e.WordRoot(1) == "c");
    EXPECT_TRUE(e.KeepPofSFeatures(1, CFeatureSet(4096u)));
    EXPECT_EQ(e.WordCount(), 1);
    EXPECT_TRUE(e.WordRoot(0) == "c");
    EXPECT_EQ(copy.WordCount(), 4); // copy on write
}

TEST(LexEntry, PurgeDropsMarkedWordsInPlace) {
    CPlainEntryHandle e = Entry({Word("a", 1), Word("b", 1), Word("c", 1)});
    CPlainEntryHandle shared = e;
    e.SetWordDictFlag(1, 1);
    EXPECT_EQ(shared.WordDictFlag(1), 0); // the change unshared the body
    // Setting the mark gave e a body of its own, so the handles have to be joined again before the
    // purge can be seen through both.
    shared = e;
    shared.Purge();
    ASSERT_EQ(e.WordCount(), 2); // purge changes the shared body
    EXPECT_TRUE(e.WordRoot(0) == "a");
    EXPECT_TRUE(e.WordRoot(1) == "c");
}

TEST(LexEntry, AppendAndMerge) {
    CPlainEntryHandle marked = Entry({Word("bnk", 1, "", 0, "@bank")});
    CPlainEntryHandle with = Entry({Word("bank", 3)});
    // The marked word points to the root "bank", which the target already has, so it is left out
    // and the count stays 1. That still counts as success: true means that nothing failed, not
    // that a word was added.
    EXPECT_TRUE(with.AppendWordsFrom(marked));
    EXPECT_EQ(with.WordCount(), 1);
    CPlainEntryHandle without = Entry({Word("shore", 1)});
    EXPECT_TRUE(without.AppendWordsFrom(marked));
    EXPECT_EQ(without.WordCount(), 2);
    EXPECT_EQ(without.WordAt(1)->Body(), marked.WordAt(0)->Body()); // shared word

    // A reading marked for removal is passed over when entries are joined, again with the answer
    // true.
    CPlainEntryHandle removed = Entry({Word("x", 1)});
    removed.SetWordDictFlag(0, 1);
    EXPECT_TRUE(without.AppendWordsFrom(removed));
    EXPECT_EQ(without.WordCount(), 2);

    CDictWordHandle tagged = Word("bank", 1);
    tagged.DictAttrListRef().Add(TTaggedText{1, 0, 0, "money"});
    CPlainEntryHandle here = Entry({Word("shore", 1), tagged});
    CDictWordHandle same = Word("bank", 3);
    same.DictAttrListRef().Add(TTaggedText{1, 0, 0, "money"});
    // The two "bank" readings differ in part of speech, 1 against 3, yet their tagged text "money"
    // is the same, so the merge takes them for one reading and the count stays 2. With "river"
    // below, nothing matches and the word joins as the third.
    EXPECT_TRUE(here.MergeEntry(Entry({same})));
    EXPECT_EQ(here.WordCount(), 2);
    CDictWordHandle other = Word("bank", 3);
    other.DictAttrListRef().Add(TTaggedText{1, 0, 0, "river"});
    EXPECT_TRUE(here.MergeEntry(Entry({other})));
    EXPECT_EQ(here.WordCount(), 3);
}

TEST(LexEntry, MatchMarkedRootsMergesTheOtherEntrysReadings) {
    CPlainEntryHandle setAside = Entry({Word("x", 1), Word("y", 1)});
    setAside.SetWordDictFlag(0, 1);
    // The roots column lists the readings in order after the merge. "bnk" with "@bank" joins
    // "shore", which lacks the root, but not "bank", which has it. A root that arrives in the same
    // merge counts as well: an empty entry given "bank" and "bnk" ends with "bank" alone.
    const struct {
        const char* what;
        CPlainEntryHandle into;
        CPlainEntryHandle other;
        const char* roots;
    } cases[] = {
        {"marked root present", Entry({Word("bank", 3)}),
         Entry({Word("bnk", 1, "", 0, "@bank")}), "bank"},
        {"marked root absent", Entry({Word("shore", 1)}),
         Entry({Word("bnk", 1, "", 0, "@bank")}), "shore bnk"},
        {"marked root given by the same merge", Entry({}),
         Entry({Word("bank", 1), Word("bnk", 1, "", 0, "@bank")}), "bank"},
        {"plain readings always join", Entry({Word("bank", 3)}), Entry({Word("bank", 1)}),
         "bank bank"},
        {"readings set aside stay out", Entry({Word("shore", 1)}), setAside, "shore y"},
        {"an entry without body adds nothing", Entry({Word("shore", 1)}), CPlainEntryHandle(),
         "shore"},
        {"into an entry without body", CPlainEntryHandle(), Entry({Word("a", 1)}), "a"},
    };
    for (const auto& c : cases) {
        // The table is const, so the merge works on a handle of its own; the entry in the table
        // stays as it was built.
        CPlainEntryHandle into = c.into;
        EXPECT_TRUE(into.MatchMarkedRoots(c.other)) << c.what;
        std::string roots;
        // An 8-bit index is enough and the loop ends, because an entry holds at most 255 words and
        // i can still reach that count.
        for (uint8_t i = 0; i < into.WordCount(); ++i)
            roots += (i ? " " : "") + std::string(into.WordRoot(i).c_str());
        EXPECT_EQ(roots, c.roots) << c.what;
        EXPECT_EQ(into.Status(), 0) << c.what;
    }
    // Merging an entry into itself doubles its plain readings.
    CPlainEntryHandle self = Entry({Word("a", 1)});
    // Source and target are the same body here, so the merge must not run on into the readings it
    // has just added: one word becomes two, no more.
    EXPECT_TRUE(self.MatchMarkedRoots(self));
    EXPECT_EQ(self.WordCount(), 2);
}

TEST(LexEntry, MatchMarkedRootsReportsAFailedMerge) {
    // Each allocation of the merge fails in turn (and every one after it).
    const CPlainEntryHandle other = Entry({Word("b", 1), Word("c", 1), Word("d", 1)});
    // The bound of 64 is only a ceiling. The loop leaves at the first n that lies past the merge's
    // last allocation, and that round checks the full result of 1 + 3 = 4 words.
    for (long n = 0; n < 64; ++n) {
        // Built before the fault is armed, so that n counts the merge's allocations alone, and
        // built anew each round, so that a status left by an earlier failure cannot carry over.
        CPlainEntryHandle into = Entry({Word("a", 1)});
        qzfault::FailAllocationAt(n, true);
        const bool merged = into.MatchMarkedRoots(other);
        // The outcome is stored and the fault cleared before the first EXPECT, since a failing
        // check allocates memory for its message and the fault would hit that too.
        const bool failed = qzfault::AllocationFailed();
        qzfault::ClearAllocationFault();
        if (!failed) {
            EXPECT_TRUE(merged) << n;
            EXPECT_EQ(into.WordCount(), 4);
            EXPECT_EQ(into.Status(), 0);
            break;
        }
        EXPECT_FALSE(merged) << n;
        EXPECT_EQ(into.Status(), qzstatus::kNoMemory) << n;
    }
}

// A deep copy shares no word body with its original: changes made in place
// (removal marks, dictionary texts) stay on their side, words that shared a
// body share its copy, and the selected reading stays one of the words.
TEST(LexEntry, ADeepCopySharesNothingWithItsOriginal) {
    CLookupEntryHandle original = Lookup({Word("can", 3), Word("can", 1), Word("tin", 1)});
    ASSERT_TRUE(original.CopyWord(2, original, 0)); // word 2 shares word 0's body
    original.SetKeyText("CAN");
    original.SetKeyText2("it");
    ASSERT_TRUE(original.AddPair(1, 2));
    ASSERT_TRUE(original.SelectPofS(1));

    CPlainEntryHandle copy;
    ASSERT_TRUE(copy.AssignDeepCopy(original));
    EXPECT_NE(copy.Body(), original.Body());
    ASSERT_EQ(copy.WordCount(), 3);
    for (uint8_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy.WordAt(i)->Body(), original.WordAt(i)->Body()) << int(i);
        EXPECT_TRUE(copy.WordAt(i)->SameWord(*original.WordAt(i))) << int(i);
    }
    // The sharing inside the original is kept: words 0 and 2 held one body there and hold one
    // copied body here. Copying word by word would split them, and the change to word 0 below
    // would no longer show in word 2.
    EXPECT_EQ(copy.WordAt(2)->Body(), copy.WordAt(0)->Body());
    EXPECT_EQ(S(copy.KeyText()), "CAN");
    EXPECT_EQ(S(copy.KeyText2()), "it");
    EXPECT_EQ(copy.PairCount(), 1);
    EXPECT_EQ(copy.SelectedWord().Body(), copy.WordAt(1)->Body());
    // The copy is made through a plain handle, yet its body is still a lookup entry. The selection
    // and the key texts depend on the copy having the original's kind.
    EXPECT_NE(dynamic_cast<CLookupEntry*>(copy.Body()), nullptr);

    // Changes in place on either side.
    const_cast<CDictWordHandle*>(copy.WordAt(0))->SetDictText("changed");
    // Unlike the dictionary text, the removal mark is set through the entry. Word 1 is the
    // selected reading of the original, and its own mark has to stay 0 as well.
    copy.SetWordDictFlag(1, 1);
    EXPECT_EQ(S(original.WordAt(0)->DictText()), "");
    EXPECT_EQ(S(copy.WordAt(2)->DictText()), "changed");
    EXPECT_EQ(original.WordDictFlag(1), 0);
    const_cast<CDictWordHandle*>(original.WordAt(1))->SetDictText("other");
    EXPECT_EQ(S(copy.WordAt(1)->DictText()), "");

    // An entry without body copies as one.
    CPlainEntryHandle none;
    // The target still holds three words, and copying an empty entry clears them and answers true.
    // The word handle's AssignCopy differs: it answers false for an empty source.
    ASSERT_TRUE(copy.AssignDeepCopy(none));
    EXPECT_TRUE(copy.IsEmpty());
}

// A copy that shares the words: the entry is its own (removal marks,
// purges, changes through a word handle stay on its side), its readings
// hold the original's word bodies, and UnshareWords gives them copies, after
// which a change in place stays on its side too.
TEST(LexEntry, ACopySharingTheWordsKeepsEntryChangesToItself) {
    CLookupEntryHandle original = Lookup({Word("can", 3), Word("can", 1), Word("tin", 1)});
    ASSERT_TRUE(original.CopyWord(2, original, 0)); // word 2 shares word 0's body
    original.SetKeyText("CAN");
    ASSERT_TRUE(original.SelectPofS(1));

    CPlainEntryHandle copy;
    ASSERT_TRUE(copy.AssignSharingWords(original));
    EXPECT_NE(copy.Body(), original.Body());
    EXPECT_NE(dynamic_cast<CLookupEntry*>(copy.Body()), nullptr);
    ASSERT_EQ(copy.WordCount(), 3);
    for (uint8_t i = 0; i < 3; ++i)
        EXPECT_EQ(copy.WordAt(i)->Body(), original.WordAt(i)->Body()) << int(i);
    EXPECT_EQ(S(copy.KeyText()), "CAN");
    EXPECT_EQ(copy.SelectedWord().Body(), copy.WordAt(1)->Body());

    // Purge works in place on the entry body, so the original keeps its three words only because
    // the copy has an entry body of its own, even while the word bodies are still shared.
    copy.SetWordDictFlag(2, 1);
    copy.Purge();
    // SetWordInflection unshares the word before it writes. The original's word 0 therefore keeps
    // its inflection and still agrees with word 2, which shares its body.
    copy.SetWordInflection(0, "poder");
    ASSERT_EQ(copy.WordCount(), 2);
    EXPECT_EQ(original.WordCount(), 3);
    EXPECT_EQ(original.WordDictFlag(2), 0);
    EXPECT_EQ(S(original.WordInflection(0)), S(original.WordInflection(2)));
    EXPECT_NE(S(original.WordInflection(0)), "poder");
    EXPECT_EQ(S(copy.WordInflection(0)), "poder");

    // Until this call SetDictText on word 1 would reach the original too. The selection has to
    // move along to the new body, or it would point at a word the entry no longer holds.
    ASSERT_TRUE(copy.UnshareWords());
    EXPECT_NE(copy.WordAt(1)->Body(), original.WordAt(1)->Body());
    EXPECT_EQ(copy.SelectedWord().Body(), copy.WordAt(1)->Body());
    const_cast<CDictWordHandle*>(copy.WordAt(1))->SetDictText("changed");
    EXPECT_EQ(S(original.WordAt(1)->DictText()), "");

    CPlainEntryHandle none;
    ASSERT_TRUE(copy.AssignSharingWords(none));
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_TRUE(copy.UnshareWords());
}

TEST(LexEntry, ADeepCopyReportsMemoryRunningOut) {
    const CLookupEntryHandle original = Lookup({Word("a", 1), Word("b", 1), Word("c", 1)});
    for (long n = 0; n < 64; ++n) {
        // A new handle for each round, so that the status checked below comes from this copy and
        // not from an earlier one.
        CPlainEntryHandle copy;
        qzfault::FailAllocationAt(n, true);
        const bool copied = copy.AssignDeepCopy(original);
        const bool failed = qzfault::AllocationFailed();
        qzfault::ClearAllocationFault();
        if (!failed) {
            EXPECT_TRUE(copied) << n;
            EXPECT_EQ(copy.WordCount(), 3);
            EXPECT_EQ(copy.Status(), 0);
            break;
        }
        EXPECT_FALSE(copied) << n;
        EXPECT_EQ(copy.Status(), qzstatus::kNoMemory) << n;
    }
}

TEST(LexEntry, IndicesOutOfRangeAndEmptyEntries) {
    CPlainEntryHandle e = Entry({Word("a", 1), Word("b", 3), Word("c", 4)});
    EXPECT_EQ(e.WordPofS(5, false), 1);
    // An index past the end gives the one shared empty word, compared by address here, so a caller
    // can read the result without a range check.
    EXPECT_EQ(e.WordAt(5), &CDictWordArray::EmptyItem());
    EXPECT_EQ(e.FindPofS(11), 0xFF);
    CPlainEntryHandle n = Entry({Word("a", 1), Word("b", 5, "note")});
    // No word here has part of speech 11. The noted word at index 1 answers to it, while the entry
    // above has no noted word and gives 0xFF.
    EXPECT_EQ(n.FindPofS(11), 1);
    EXPECT_EQ(n.FirstPlainWord(), 0);

    CPlainEntryHandle empty(new CLexEntry(1000, 1001));
    EXPECT_EQ(empty.FindPofS(1), 0xFF);
    EXPECT_EQ(empty.WordDictFlag(0), 1);
    empty.SetWordText(0, "x"); // no word to change
    // The empty word is shared by every lookup that misses, so the write to index 0 above must not
    // have given it a body, or later misses would find the text "x".
    EXPECT_EQ(CDictWordArray::EmptyItem().Body(), nullptr);

    CPlainEntryHandle one = Entry({Word("a", 1)});
    // The two added places hold empty words, which read as marked for removal until something is
    // written to them.
    EXPECT_TRUE(one.EnsureWordCount(3));
    EXPECT_EQ(one.WordCount(), 3);
    EXPECT_EQ(one.WordDictFlag(2), 1);
}

TEST(LexEntry, FoldedRootAndSingleWord) {
    struct Case {
        const char* root;
        int32_t language;
        const char* folded;
    };
    // The first literal is split because a hex escape takes in every hex digit that follows, and
    // "e" is one; "\xF4te" needs no split, as "t" is not. Folding can lengthen a root: the one
    // byte \xDF becomes "SS", so 6 characters turn into 7.
    const Case cases[] = {
        {"Stra\xDF" "e", 1002, "STRASSE"},
        {"c\xF4te", 1003, "COTE"},
        {"bank", 1000, "BANK"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Entry({Word(c.root, 1)}, c.language).FoldedRoot() == c.folded) << c.root;
    EXPECT_TRUE(Entry({}).FoldedRoot() == "");

    CPlainEntryHandle e = Entry({Word("a", 1), Word("b", 1)});
    e.ResetToSingleWord("xyz");
    ASSERT_EQ(e.WordCount(), 1);
    EXPECT_TRUE(e.WordInflection(0) == "xyz");
    EXPECT_EQ(e.WordFormCode(0), 0xFF);
}

// 255 words is the limit, as one more would turn an 8-bit count back to 0. Adding a word, setting
// index 255 and appending another entry would each need a 256th place, so each is refused and the
// count stays.
TEST(LexEntry, AddWordRefusesTheWordThatWouldEmptyTheEntry) {
    CPlainEntryHandle e;
    for (int i = 0; i < 255; ++i)
        ASSERT_TRUE(e.AddWord(Word("w", 1)));
    EXPECT_FALSE(e.AddWord(Word("w", 1)));
    EXPECT_FALSE(e.SetWord(255, Word("w", 1)));
    EXPECT_EQ(e.WordCount(), 255);
    CPlainEntryHandle other = Entry({Word("new", 3)});
    EXPECT_FALSE(e.AppendWordsFrom(other));
    EXPECT_EQ(e.WordCount(), 255);
}

TEST(LexEntryHandle, FreshAndSharedHandles) {
    CPlainEntryHandle fresh;
    EXPECT_TRUE(fresh.IsEmpty());
    EXPECT_EQ(fresh.SourceLanguage(), LangNone);
    EXPECT_EQ(fresh.WordCount(), 0);
    // A handle without a body answers 0, while an entry with a body and no match answers 0xFF, as
    // below. An index of 0 is therefore a hit only if the entry has words.
    EXPECT_EQ(fresh.FindPofS(1), 0);
    EXPECT_EQ(fresh.WordAt(0), &EmptyEntryWord());
    EXPECT_FALSE(fresh.HasSelectedWord());
    EXPECT_FALSE(CTextEntryHandle().HasPairs());

    CPlainEntryHandle a;
    EXPECT_TRUE(a.AddWord(Word("bank", 1)));
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_EQ(a.FindPofS(3), 0xFF);
    CPlainEntryHandle b = a;
    EXPECT_TRUE(b.AddWord(Word("bank", 3)));
    EXPECT_EQ(a.WordCount(), 1);
    EXPECT_EQ(b.WordCount(), 2);
    // Adding to b copied the entry but not its words: the counts differ, and the first word is
    // still one body.
    EXPECT_EQ(a.WordAt(0)->Body(), b.WordAt(0)->Body());
}

TEST(LookupEntry, SelectionAndAgreement) {
    CLookupEntryHandle e = Lookup({Word("bank", 1, "", 0, "bank"), Word("bank2", 3, "", 0, "banked")});
    EXPECT_EQ(e.SelectedPofS(), 0);
    EXPECT_TRUE(e.SelectPofS(3));
    EXPECT_EQ(e.SelectedPofS(), 3);
    EXPECT_TRUE(e.HeadText() == "bank2");
    // Once a reading is selected, only its part of speech counts, although the entry still holds a
    // word with part of speech 1.
    EXPECT_FALSE(e.HasPofS(1));
    // An index out of range clears the selection, whereas a search that finds nothing, as with
    // "none" below, leaves it where it was.
    e.SelectWord(200);
    EXPECT_FALSE(e.HasSelectedWord());
    EXPECT_TRUE(e.SelectByTextPofS("banked", 3));
    EXPECT_TRUE(e.SelectedWord().Root() == "bank2");
    EXPECT_FALSE(e.SelectByText("none"));
    EXPECT_TRUE(e.SelectedWord().Root() == "bank2");

    // With nothing selected, the part of speech is answered when the plain readings agree: 1 and 1
    // give 1, and the trailing noted word does not disturb that. Readings 1 and 3 gave 0 above,
    // and so does an entry that starts with a noted word.
    EXPECT_EQ(Lookup({Word("a", 1), Word("b", 1), Word("c", 2, "n")}).SelectedPofS(), 1);
    EXPECT_EQ(Lookup({Word("c", 2, "n"), Word("a", 1)}).SelectedPofS(), 0);
}

TEST(LookupEntry, SelectedReadingCannotBeMarked) {
    CLookupEntryHandle e = Lookup({Word("a", 1), Word("b", 3)});
    e.SelectWord(0);
    e.SetWordDictFlag(0, 1);
    // The mark on the selected reading is ignored without a report, so a later purge cannot drop
    // the word in use. Other readings can still be marked.
    EXPECT_EQ(e.WordDictFlag(0), 0);
    e.SetWordDictFlag(1, 1);
    EXPECT_EQ(e.WordDictFlag(1), 1);
}

TEST(LookupEntry, GermanSuffixReadings) {
    CDictWordHandle suffix = Word("ung", 1);
    suffix.AttributesRef().Add(CNamedAttr(CStringDyn("Suffix")));
    CLookupEntryHandle german = Lookup({suffix, Word("ung2", 1)}, 1002);
    // Both words carry part of speech 1, but in an entry of language 1002 the one with the
    // attribute "Suffix" answers to 16 instead. Asking for 1 then passes over it and finds "ung2".
    // In language 1000 the attribute gives no such reading.
    EXPECT_TRUE(german.SelectPofS(16));
    EXPECT_TRUE(german.SelectedWord().Root() == "ung");
    EXPECT_TRUE(german.SelectPofS(1));
    EXPECT_TRUE(german.SelectedWord().Root() == "ung2");
    CLookupEntryHandle english = Lookup({suffix}, 1000);
    EXPECT_FALSE(english.SelectPofS(16));
}

TEST(TextEntry, PairsAnswerTrueWhenStored) {
    CTextEntryHandle e;
    EXPECT_TRUE(e.AddPair(1, 2));
    EXPECT_TRUE(e.SetPairAt(3, 7, 8));
    // Setting index 3 after a single pair extends the list to four. Reading past the end, as at
    // index 9, gives zeros.
    EXPECT_EQ(e.PairCount(), 4);
    EXPECT_EQ(e.PairAt(3).first, 7);
    EXPECT_EQ(e.PairAt(9).second, 0);
    EXPECT_TRUE(e.HasPairs());
    e.SetKeyText2("k");
    EXPECT_TRUE(e.HasKeyText2());
    e.Clear();
    EXPECT_FALSE(e.HasPairs());
    EXPECT_FALSE(e.HasKeyText2());
    EXPECT_FALSE(CFileEntryHandle().AddPair(1, 2));
}

TEST(LookupEntryHandle, AssignFromSharesTheWords) {
    CFileEntryHandle file(new CFileEntry(1, 1003, 1000));
    for (const char* t : {"a", "b", "c"})
        ASSERT_TRUE(file.AddWord(Word(t, 1)));
    CLookupEntryHandle look;
    look.SetKeyText("old");
    look.AssignFrom(file);
    ASSERT_EQ(look.WordCount(), 3);
    EXPECT_EQ(look.WordAt(2)->Body(), file.WordAt(2)->Body());
    EXPECT_EQ(look.SourceLanguage(), 1003);
    EXPECT_EQ(look.TargetLanguage(), 1000);
    // The assignment replaces the whole entry, so the key text set before is gone along with the
    // old languages.
    EXPECT_TRUE(look.KeyText() == "");
    EXPECT_FALSE(look.HasSelectedWord());
}

TEST(LookupEntryHandle, AssignFromThatRunsOutOfMemoryAnswersNoMemory) {
    CFileEntryHandle file(new CFileEntry(1, 1003, 1000));
    for (const char* t : {"a", "b", "c"})
        ASSERT_TRUE(file.AddWord(Word(t, 1)));
    // A copy cut short must not pass for the whole entry.
    const long runs = qzfault::StepThroughAllocations([&](long) {
        CLookupEntryHandle look;
        look.AssignFrom(file);
        // A round may end in two ways only: the status reports the missing memory, or the three
        // words are there.
        if (qzfault::AllocationFailed())
            EXPECT_EQ(look.Status(), qzstatus::kNoMemory);
        else
            EXPECT_EQ(look.WordCount(), 3);
    });
    EXPECT_GT(runs, 1);
}

TEST(FileEntry, RemoveRenewAndCopyWords) {
    CFileEntryHandle e(new CFileEntry(1, 1000, 1001));
    for (const char* t : {"a", "b", "c"})
        ASSERT_TRUE(e.AddWord(Word(t, 1)));
    CFileEntryHandle copy = e;
    e.RemoveWord(3);
    // Index 3 is one past the last word, so nothing is removed. Removing index 0 then moves the
    // rest down, and "b" becomes the first word.
    EXPECT_EQ(e.WordCount(), 3);
    e.RemoveWord(0);
    ASSERT_EQ(e.WordCount(), 2);
    EXPECT_TRUE(e.WordRoot(0) == "b");
    EXPECT_EQ(copy.WordCount(), 3);

    // The word at index 0 is replaced, not pushed along: the entry still has two words when they
    // are copied out below.
    e.NewFileWord(0);
    const CDictWordHandle& w = *e.WordAt(0);
    EXPECT_EQ(w.CodeA(), '*');
    EXPECT_EQ(w.CodeB(), '1');
    EXPECT_EQ(w.FileShort(), 0);
    EXPECT_EQ(w.FileValue(), 0);
    EXPECT_TRUE(w.FileText() == "");

    CPlainEntryHandle other = Entry({Word("x", 1)});
    // The target's words are replaced rather than added to, so "x" is gone and the count is 2, not
    // 3.
    e.CopyWordsTo(other);
    EXPECT_EQ(other.WordCount(), 2);
    EXPECT_EQ(e.WordCount(), 2);
    e.CopyWordsFrom(copy);
    EXPECT_EQ(e.WordCount(), 3);
}

TEST(SuffixPofS, FirstMatchingMaskDecides) {
    struct Case {
        uint32_t features;
        bool nounDefault;
        uint8_t pofs;
        uint32_t result;
    };
    // The order of the masks shows in the first case: 10 is 8 + 2, and 8 alone gives part of
    // speech 4, yet the result is 1 with 4096, so the 2 is tested first. The noun default counts
    // only when no mask matches: it turns features 0 from 4 into 1 but leaves 8 at 4.
    const Case cases[] = {
        {10, false, 1, 4096}, {1, false, 1, 2048}, {8, true, 4, 0},
        {16, false, 5, 0},    {0, true, 1, 2048},  {0, false, 4, 0},
    };
    for (const Case& c : cases) {
        // Starts from 16, which is not the result of any case, so a part of speech left unwritten
        // fails the check.
        uint8_t pofs = 16;
        CFeatureSet features(c.features);
        SuffixPofS(c.nounDefault, pofs, features);
        EXPECT_EQ(pofs, c.pofs) << c.features;
        EXPECT_TRUE(features == CFeatureSet(c.result)) << c.features;
    }
}
