/*
 * Builds small dictionaries from text with CDictionary700Writer, then reads them back through
 * CDictionary700, alone and as a member of a CDictionarySet. The writer turns source lines into a
 * data file (.IDD) of headwords and an index file (.IID) of word forms such as RAN, which lead
 * back to a headword. Look-ups fill an entry handle, which Roots flattens to one string, so a
 * single comparison covers the readings and their order. Later tests remove, cut or alter the
 * files on disk and check what is reported, and by whom. Expected values are tied to the fixture
 * text, so a new word there shifts counts, positions and neighbours here.
 */
#include "storage/Dictionary700.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/OutputMessage.h"
#include "model/FileEntry.h"
#include "model/LexEntryHandle.h"
#include "storage/Dictionary700Writer.h"
#include "storage/DictIndexFileSet.h"
#include "storage/DictionarySet.h"
#include "storage/TableError.h"
#include "storage/tests/TestFolder.h"
#include "storage/tests/DictFileSupport.h"

namespace {

// Writes each reading as root/part of speech with a closing semicolon, in the entry's own order:
// the three readings under RUN give "run/2;run/1;Run/1;". An entry with no words gives an empty
// string.
std::string Roots(const CLexEntryHandle& entry) {
    std::string s;
    for (uint8_t i = 0; i < entry.WordCount(); ++i)
        s += Str(entry.WordRoot(i)) + "/" + std::to_string(entry.WordPofS(i, false)) + ";";
    return s;
}

// The defaults are the pair the fixture dictionary is built and opened with.
CFileEntryHandle NewEntry(int32_t source = 1000, int32_t target = 1001) {
    return CFileEntryHandle(new CFileEntry(1, source, target));
}

// Binary mode keeps line ends as they are in the file. If the file cannot be opened the result is
// an empty string, with no failure raised here.
std::string ReadFixture() {
    std::ifstream in(std::string(QZ_TEST_DATA_DIR) + "/dict700-en.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the fixture dictionary with the build tool's writer as ESTEST.IDD
// and ESTEST.IID in a temporary folder and opens it.
class Dictionary700Test : public ::testing::Test {
protected:
    // A failed ASSERT here ends the set-up and gtest then skips the test body, so tests may use
    // dict without checking it. The writer gets a path without extension and adds .IDD and .IID
    // itself; the dictionary is opened by its .IDD name.
    void SetUp() override {
        CDictionary700Writer writer(1000, 1001);
        writer.SetBlockSize(3);
        std::string error;
        ASSERT_TRUE(writer.AddSource(ReadFixture(), "dict700-en.txt", error)) << error;
        ASSERT_TRUE(writer.Write((dir_ / "ESTEST").string(), error)) << error;
        dict = std::make_unique<CDictionary700>(1000, 1001, Base());
        ASSERT_EQ(dict->GetError(), 0);
    }
    void TearDown() override {
        dict.reset();
    }
    CStringDyn Base() const { return CStringDyn((dir_ / "ESTEST.IDD").string().c_str()); }
    // A miss gives "-", which no entry can produce, since a reading always adds a slash and a
    // semicolon. The entry is new on each call, so readings from an earlier look-up cannot mix in.
    std::string Exact(const char* word) {
        CFileEntryHandle entry = NewEntry();
        return dict->LookUpExact(word, entry) ? Roots(entry) : "-";
    }

    // Declaration order matters: dir_ is bound through folder_, so folder_ must come first, and
    // dict comes last so that it is destroyed before the folder that holds its files.
    CTestFolder folder_{"d7d"};
    const std::filesystem::path& dir_ = folder_.Path();
    std::unique_ptr<CDictionary700> dict;
};

TEST_F(Dictionary700Test, DescribesItself) {
    EXPECT_FALSE(dict->IsWritable());
    EXPECT_TRUE(dict->IsEnabled());
    EXPECT_FALSE(dict->IsShared());
    EXPECT_EQ(dict->EntryCount(), 9);
    EXPECT_TRUE(dict->Abbreviations().Contains("Mr."));
    EXPECT_TRUE(dict->Abbreviations().Contains("etc."));
    // The info has its own form of the values: text1 is the file name without its first two
    // letters (ESTEST.IDD gives TEST.IDD), and source and target are 9 and 10 where the
    // constructor took 1000 and 1001.
    const TDictInfo info = dict->GetInfo();
    EXPECT_EQ(Str(info.text1), "TEST.IDD");
    EXPECT_EQ(Str(info.text2), "English test");
    EXPECT_EQ(info.source, 9);
    EXPECT_EQ(info.target, 10);
    EXPECT_EQ(info.byte1, 0); // shared
    EXPECT_EQ(info.byte2, 0); // writable
    EXPECT_EQ(info.byte3, 0); // journaled
    EXPECT_EQ(info.byte4, 1); // enabled
    CDictInfoArray infos;
    EXPECT_TRUE(dict->CollectInfo(infos));
    EXPECT_EQ(infos.GetCount(), 1u);
    // Positions count from 0 in key order: CAT, COTE, DOG. With nine entries, 9 is one past the
    // last and answers an empty key.
    EXPECT_EQ(Str(dict->KeyAtPosition(2)), "DOG");
    EXPECT_EQ(Str(dict->KeyAtPosition(9)), "");
    EXPECT_TRUE(dict->Contains("dogma"));
    EXPECT_EQ(dict->ExtraCount(), 3);
}

TEST_F(Dictionary700Test, LookUps) {
    // "run" and "Run" share the key RUN, so one exact look-up returns the readings of both.
    EXPECT_EQ(Exact("RUN"), "run/2;run/1;Run/1;");
    EXPECT_EQ(Exact("NEW YORK"), "new york/1;");
    EXPECT_EQ(Exact("COTE"), "c\xF4te/1;");
    // LookUpExact wants the whole key: RUNS begins with RUN but is not a key, so it misses.
    EXPECT_EQ(Exact("RUNS"), "-");
    // Contains folds: accents and case do not count.
    EXPECT_TRUE(dict->Contains("C\xF4TE"));
    EXPECT_TRUE(dict->Contains("Zebra"));
    EXPECT_FALSE(dict->Contains("zebras"));
    // LookUp may answer a neighbour of an absent key.
    CFileEntryHandle entry = NewEntry();
    EXPECT_TRUE(dict->LookUp("DOGMAS", entry));
    // Only the presence of some reading is checked, as the choice of neighbour is left open.
    EXPECT_GT(entry.WordCount(), 0);
    // The longest headword that begins a text.
    struct Case {
        const char* text;
        const char* roots; // "-" for none
        // Characters of the text that the match covers, spaces included: "NEW YORK" is 8 and beats
        // "NEW" at 3. "NEW YEAR" falls back to the shorter headword. The match need not end at a
        // word boundary: DOGMATIC gives DOGMA, 5, and not the shorter DOG.
        uint8_t length;
    } cases[] = {{"NEW YORK CITY", "new york/1;", 8},
                 {"NEW YEAR", "new/3;", 3},
                 {"DOGMATIC", "dogma/1;", 5},
                 {"AARDVARK", "-", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CFileEntryHandle longest = NewEntry();
        // Starts at 0 because the AARDVARK case expects 0 after a miss.
        uint8_t length = 0;
        const bool found = dict->LookUpLongest(c.text, length, longest);
        EXPECT_EQ(found ? Roots(longest) : "-", c.roots);
        EXPECT_EQ(length, c.length);
    }
    // Look-ups that find nothing do not count as errors.
    EXPECT_EQ(dict->GetError(), 0);
}

TEST_F(Dictionary700Test, StepsThroughEntries) {
    // The start is the entry's key text, else the root of its first reading.
    CLookupEntryHandle entry(1000, 1001);
    entry.SetKeyText("cat");
    ASSERT_TRUE(dict->StepEntry(1, 0, entry));
    EXPECT_EQ(Roots(entry), "c\xF4te/1;");
    // This step starts from the entry the last one reached, not from "cat" again, so the handle
    // carries the place between calls. A further step back from the first entry fails.
    ASSERT_TRUE(dict->StepEntry(-1, 0, entry));
    EXPECT_EQ(Roots(entry), "cat/1;");
    EXPECT_FALSE(dict->StepEntry(-1, 0, entry));
    // With a part of speech: entries whose first reading has another are skipped.
    CLookupEntryHandle typed(1000, 1001);
    typed.SetKeyText("cat");
    // From cat, the entries up to Mr. are passed over because their first reading is not 3, and
    // new/3 is the first to fit. Nothing after it fits, so the next step fails.
    ASSERT_TRUE(dict->StepEntry(1, 3, typed));
    EXPECT_EQ(Roots(typed), "new/3;");
    EXPECT_FALSE(dict->StepEntry(1, 3, typed));
    // A start that is no key steps nowhere.
    CLookupEntryHandle other(1000, 1001);
    other.SetKeyText("cats");
    EXPECT_FALSE(dict->StepEntry(1, 0, other));
}

// Two filters on one dictionary are moved in turn, so that a shared place would show up as a wrong
// entry.
TEST_F(Dictionary700Test, FiltersKeepTheirOwnPlace) {
    std::unique_ptr<CEntryFilter> first = dict->CreateFilter();
    std::unique_ptr<CEntryFilter> second = dict->CreateFilter();
    ASSERT_TRUE(first && second);
    CFileEntryHandle a = NewEntry();
    CFileEntryHandle b = NewEntry();
    ASSERT_TRUE(first->Seek(a, "DOG"));
    EXPECT_EQ(Roots(a), "dog/1;");
    ASSERT_TRUE(second->Seek(b, "ZEBRA"));
    // ZEBRA is the last entry. The failed step leaves the filter there, which is why Previous
    // below gives the run entry and not zebra.
    EXPECT_FALSE(second->Next(b));
    // From dog the two steps pass dogma and reach Mr.; the step back then returns to dogma,
    // whatever the second filter did in between.
    ASSERT_TRUE(first->Next(a));
    ASSERT_TRUE(first->Next(a));
    EXPECT_EQ(Roots(a), "Mr./1;");
    ASSERT_TRUE(first->Previous(a));
    EXPECT_EQ(Roots(a), "dogma/1;");
    ASSERT_TRUE(second->Previous(b));
    EXPECT_EQ(Roots(b), "run/2;run/1;Run/1;");
    // Reads the entry at the present place again, without moving.
    ASSERT_TRUE(first->ReadCurrent(a));
    EXPECT_EQ(Roots(a), "dogma/1;");
    EXPECT_TRUE(first->FindExact(a, "DOG"));
    // DOGS is a key of the index file only, and FindExact does not find it. The miss leaves the
    // status at 0.
    EXPECT_FALSE(first->FindExact(a, "DOGS"));
    EXPECT_EQ(first->Status(), 0);
}

TEST_F(Dictionary700Test, EditorReadsButNeverWrites) {
    // Unlike Contains, the headword calls compare the exact form, so case matters here.
    EXPECT_TRUE(dict->HasHeadword(0, "run"));
    EXPECT_TRUE(dict->HasHeadword(0, "Run"));
    // The key is there, but no reading has exactly this form.
    EXPECT_FALSE(dict->HasHeadword(0, "RUN"));
    EXPECT_EQ(dict->GetEntryRecords(0, "RUN").records.GetCount(), 0u);

    const CEntryRecordSet run = dict->GetEntryRecords(0, "run");
    EXPECT_EQ(run.source, 9);
    EXPECT_EQ(run.target, 10);
    EXPECT_EQ(run.number, 0);
    // Two of the three readings under the key RUN: the third belongs to the headword "Run". The
    // first byte of each body is the part of speech, 2 then 1, as in "run/2;run/1;".
    ASSERT_EQ(run.records.GetCount(), 2u);
    EXPECT_EQ(run.records.GetAt(0).Body()->byte1, 2);
    EXPECT_EQ(run.records.GetAt(0).Body()->byte2, 3);
    EXPECT_EQ(Str(run.records.GetAt(0).Body()->note), "verb");
    EXPECT_EQ(run.records.GetAt(1).Body()->byte1, 1);
    const CEntryRecordSet cat = dict->ReadEntryRecords(0, "cat");
    ASSERT_EQ(cat.records.GetCount(), 1u);
    EXPECT_EQ(Str(cat.records.GetAt(0).Body()->extra), "gato");
    EXPECT_EQ(Str(cat.records.GetAt(0).Body()->note), "pet");
    EXPECT_EQ(Str(cat.records.GetAt(0).Body()->attrs.ToText()), "+Animal");

    CEntryRecordSet records;
    // The four changing calls are refused with -1, while ReleaseHeadword answers 0. The look-up at
    // the end shows the entry still has its three readings.
    EXPECT_EQ(dict->AddEntryRecords(0, "run", &records, nullptr), -1);
    EXPECT_EQ(dict->ReplaceEntryRecords(0, "run", &records, nullptr, nullptr), -1);
    EXPECT_EQ(dict->ChangeEntryRecords(0, "run", &records, nullptr, nullptr), -1);
    EXPECT_EQ(dict->DeleteEntryRecord(0, "run", nullptr), -1);
    EXPECT_EQ(dict->ReleaseHeadword(0, "run"), 0);
    EXPECT_EQ(Exact("RUN"), "run/2;run/1;Run/1;");
}

// Ten headwords come from nine entries, because "run" and "Run" are stepped through apart although
// they share a key.
TEST_F(Dictionary700Test, HeadwordBrowsing) {
    const std::vector<std::string> order = {"cat",    "c\xF4te", "dog", "dogma", "Mr.",
                                            "new",    "new york", "run", "Run",  "zebra"};
    std::vector<std::string> forward;
    // An empty word asks for the first headword, and an empty answer marks the end, so the loop
    // needs no count.
    for (CStringDyn w = dict->NextHeadword(""); !w.IsEmpty(); w = dict->NextHeadword(w))
        forward.push_back(Str(w));
    EXPECT_EQ(forward, order);
    std::vector<std::string> backward;
    // The walk starts at zebra and does not return it, so the expected list leaves out its last
    // word. Each word is put in front to bring the list back to forward order.
    for (CStringDyn w = dict->PreviousHeadwordIn(0, "zebra"); !w.IsEmpty();
         w = dict->PreviousHeadword(w))
        backward.insert(backward.begin(), Str(w));
    EXPECT_EQ(backward, std::vector<std::string>(order.begin(), order.end() - 1));
    // A word between keys.
    EXPECT_EQ(Str(dict->NextHeadwordIn(3, "dogs")), "Mr.");
    EXPECT_EQ(Str(dict->PreviousHeadword("dogs")), "dogma");
}

// Words are compared first by their folded letters; only if those are equal does a rank for case
// and accents decide. "abc" goes before "ABD" because C is before D, though a plain byte
// comparison would put the capital first. The sharp s counts as SS, so its word sorts as STRASSE:
// before STRASSF, after STRASSD, and after plain "Strasse" by rank alone.
TEST(Dictionary700Headwords, CompareHeadwords) {
    // The literals are split after \xDF because a hex escape takes in every hex digit that
    // follows, and the "e" would become part of it.
    struct Case {
        const char* a;
        const char* b;
        int16_t order;
    } cases[] = {
        {"", "", 0},
        {"", "a", -1},
        {"a", "", 1},
        {"run", "run", 0},
        {"ab", "abc", -1},        // a primary prefix first
        {"abc", "ABD", -1},       // case and accents do not count first
        {"\xE9t\xE9", "ete", 1},  // then only the rank tells them apart
        {"ete", "\xE9t\xE9", -1},
        {"run", "Run", -1},
        {"Stra\xDF" "e", "Strassf", -1}, // a sharp s sorts as two letters s
        {"Stra\xDF" "e", "Strassd", 1},
        {"Stra\xDF" "e", "Strasse", 1},
        {"Strasse", "Stra\xDF" "e", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDictionary700::CompareHeadwords(c.a, c.b), c.order) << c.a << " / " << c.b;
}

// Both files' keys are browsed as one sorted run, in which the index file's DOGS, RAN and RUNNING
// stand among the headword keys. So DOGMA is followed by DOGS, not by MR., and RUN is preceded by
// RAN.
TEST_F(Dictionary700Test, KeyBrowsingOverBothFiles) {
    struct Case {
        const char* op;
        const char* word;
        const char* key;
        // 1 if the key comes from the data file, 0 if from the index file. In rows with an empty
        // key it is a filler and is not compared.
        uint8_t inMain;
    } cases[] = {
        {"next", "DOG", "DOGMA", 1},     {"next", "DOGMA", "DOGS", 0},
        {"next", "BOX", "CAT", 1},       // the same key in both files: the data file's
        {"next", "ZEBRA", "", 0},        {"previous", "RUN", "RAN", 0},
        {"previous", "CAT", "", 1},      {"previous", "Z", "RUNNING", 0},
        {"seek", "dog", "DOG", 1},       // a key answers itself
        {"seek", "running", "RUNNING", 0},
        {"seek", "DOGZ", "DOGS", 0},     {"seek", "A", "CAT", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.word);
        // 9 is neither valid answer, so a call that leaves the flag unset is noticed.
        uint8_t inMain = 9;
        // A std::string, so that == below compares the text and not two pointers.
        const std::string op = c.op;
        // SeekKey accepts a word that is no key: DOGZ, between DOGS and MR., answers the key
        // before it, and A, which has none before it, answers the first key, CAT.
        const CStringDyn key = op == "next"       ? dict->NextKey(c.word, inMain)
                               : op == "previous" ? dict->PreviousKey(c.word, inMain)
                                                  : dict->SeekKey(c.word, inMain);
        EXPECT_EQ(Str(key), c.key);
        if (*c.key) {
            EXPECT_EQ(inMain, c.inMain);
        }
    }
    uint8_t inMain = 9;
    EXPECT_TRUE(dict->FindKey("dog", inMain));
    EXPECT_EQ(inMain, 1);
    EXPECT_TRUE(dict->FindKey("Running", inMain));
    EXPECT_EQ(inMain, 0);
    EXPECT_FALSE(dict->FindKey("runs", inMain));
    EXPECT_TRUE(dict->HasIndex());
    CTaggedTextArray items;
    ASSERT_TRUE(dict->QueryIndex("RAN", items));
    ASSERT_EQ(items.GetCount(), 1u);
    EXPECT_EQ(Str(items.GetAt(0).text), "run");
    // RUN is a headword but not a word form in the index, so the index query fails although the
    // key exists.
    EXPECT_FALSE(dict->QueryIndex("RUN", items));
}

TEST_F(Dictionary700Test, WorksAsAMemberOfADictionarySet) {
    CDictionarySet set(1000, 1001);
    // The fixture's pointer is empty from here on; use the set instead. The reset in TearDown does
    // nothing on an empty pointer.
    std::unique_ptr<CDictionaryBase> member = std::move(dict);
    ASSERT_TRUE(set.Add(member, Base(), CDictionarySet::KindGeneral));
    CLookupEntryHandle entry(1000, 1001);
    ASSERT_TRUE(set.LookUpExact("DOG", entry));
    EXPECT_EQ(Roots(entry), "dog/1;");
    EXPECT_EQ(entry.WordAt(0)->ShortValue(), 0);
    EXPECT_TRUE(set.Contains("zebra"));
    EXPECT_TRUE(set.HasIndex());
    CTaggedTextArray items;
    EXPECT_TRUE(set.QueryIndex("RUNNING", items));
    EXPECT_TRUE(set.Abbreviations().Contains("Mr."));
    EXPECT_TRUE(set.HasHeadword(0, "zebra"));
    EXPECT_EQ(Str(set.NextHeadword("new york")), "run");
    EXPECT_FALSE(set.HasError());
}

TEST_F(Dictionary700Test, MissingOrDamagedFiles) {
    CDictionary700 missing(1000, 1001, CStringDyn((dir_ / "NONE.IDD").string().c_str()));
    EXPECT_EQ(missing.GetError(), 3);
    CDictionarySet set(1000, 1001);
    std::unique_ptr<CDictionaryBase> member = std::make_unique<CDictionary700>(
        1000, 1001, CStringDyn((dir_ / "NONE.IDD").string().c_str()));
    // A dictionary that opened with an error is refused by the set.
    EXPECT_FALSE(set.Add(member, "NONE.IDD", CDictionarySet::KindGeneral));

    // Without its index file the dictionary works on its data file alone.
    std::filesystem::remove(dir_ / "ESTEST.IID");
    CDictionary700 noIndex(1000, 1001, Base());
    EXPECT_EQ(noIndex.GetError(), 0);
    EXPECT_FALSE(noIndex.HasIndex());
    uint8_t inMain = 9;
    // With the index gone its word forms go too: "running" is not found, and the key after DOGMA
    // is MR. where it was DOGS with both files.
    EXPECT_FALSE(noIndex.FindKey("running", inMain));
    EXPECT_EQ(Str(noIndex.NextKey("DOGMA", inMain)), "MR.");
    CTaggedTextArray items;
    EXPECT_FALSE(noIndex.QueryIndex("RAN", items));

    // The last record cut short: its look-up fails with a read error.
    const auto size = std::filesystem::file_size(dir_ / "ESTEST.IDD");
    // Two bytes off the end reach only the record of ZEBRA, the last key. Opening and Contains
    // still succeed, as the keys are intact; the damage shows when the record itself is read.
    std::filesystem::resize_file(dir_ / "ESTEST.IDD", size - 2);
    CDictionary700 cut(1000, 1001, Base());
    EXPECT_EQ(cut.GetError(), 0);
    EXPECT_TRUE(cut.Contains("zebra"));
    CFileEntryHandle entry = NewEntry();
    EXPECT_FALSE(cut.LookUp("ZEBRA", entry));
    EXPECT_EQ(cut.TakeError(), DICT700_READ_ERROR);
    // The read error does not stop the dictionary: once it has been taken, a sound record is read
    // as usual and no error remains.
    EXPECT_TRUE(cut.LookUp("CAT", entry));
    EXPECT_EQ(cut.GetError(), 0);

    // In a set, the damaged file is left out at the record it cannot read,
    // said as damaged, and the set answers no error.
    CDictionarySet inSet(1000, 1001);
    std::unique_ptr<CDictionaryBase> cutMember = std::make_unique<CDictionary700>(1000, 1001, Base());
    // The set accepts the damaged file, because opening it raises no error.
    ASSERT_TRUE(inSet.Add(cutMember, Base(), CDictionarySet::KindGeneral));
    CLookupEntryHandle looked(1000, 1001);
    EXPECT_FALSE(inSet.LookUpExact("ZEBRA", looked));
    EXPECT_FALSE(inSet.HasError());
    const std::vector<CDictionarySet::TLeftOut> out = inSet.TakeLeftOut();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].status, TBL_CORRUPT_FILE);
    // The status can still be asked for after TakeLeftOut has handed out the list.
    EXPECT_EQ(inSet.LeftOutStatus(0), TBL_CORRUPT_FILE);
    // CAT's record is sound, and the dictionary read it on its own above, but the set no longer
    // asks a member it has left out.
    EXPECT_FALSE(inSet.LookUpExact("CAT", looked));
}

// A general dictionary needs both files whole: the analysis takes a word
// form missing from the index for another reading, and a data file cut
// short fails its look-ups after the cut. Any damage leaves it with an
// error and the file and cause for its owner to say once; it says nothing
// itself. A dictionary the user added goes on without a missing index, and
// one that is there and cannot be used is said once, without a folder.
std::vector<std::string> g_said;
void Say(const char* text) { g_said.emplace_back(text); }

TEST_F(Dictionary700Test, AGeneralDictionaryNeedsBothFilesWhole) {
    // Closes the fixture's dictionary, since its files are removed and rewritten below.
    dict.reset();
    const std::filesystem::path data = dir_ / "ESTEST.IDD";
    const std::filesystem::path index = dir_ / "ESTEST.IID";
    // The bytes of both whole files, data first and index second, from which each case is damaged
    // and afterwards restored.
    std::string sound[2];
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(i == 0 ? data : index, std::ios::binary);
        sound[i].assign(std::istreambuf_iterator<char>(in), {});
    }
    enum Damage { Missing, Empty, Header, CutInRecords, Folder };
    const struct {
        const char* name;
        bool indexFile;
        Damage damage;
        const char* why;
        bool foundByHeader; // CheckGeneralFiles finds it
        // Empty where nothing is said: for a damaged data file, for a missing index, and for an
        // index cut in its records, which opening does not notice in this use.
        const char* addedSays; // what a dictionary the user added says
    } cases[] = {
        {"data missing", false, Missing, "is missing", true, ""},
        {"data empty", false, Empty, "is damaged", true, ""},
        {"data of another version", false, Header, "is of another version", true, ""},
        {"data cut in its records", false, CutInRecords, "is damaged", false, ""},
        {"data a folder", false, Folder, "is a folder, not a file", true, ""},
        {"index missing", true, Missing, "is missing", true, ""},
        {"index empty", true, Empty, "is damaged", true,
         "Dictionary ESTEST.IID is damaged; its word forms are not used"},
        {"index of another version", true, Header, "is of another version", true,
         "Dictionary ESTEST.IID is of another version; its word forms are not used"},
        {"index cut in its records", true, CutInRecords, "is damaged", false, ""},
        {"index a folder", true, Folder, "is a folder, not a file", true,
         "Dictionary ESTEST.IID is a folder, not a file; its word forms are not used"},
    };
    MessageOutputHook = &Say;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path& path = c.indexFile ? index : data;
        std::string bytes = sound[c.indexFile ? 1 : 0];
        // The path must be free first: a folder cannot be created where a file stands.
        std::filesystem::remove(path);
        if (c.damage == Folder) std::filesystem::create_directory(path);
        // Changing this one byte is enough for the file to be reported as of another version and
        // not as damaged.
        if (c.damage == Header) bytes[1] = '6';
        if (c.damage == CutInRecords) bytes.resize(bytes.size() - 2);
        if (c.damage == Empty) bytes.clear();
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before a dictionary opens it.
        if (c.damage != Missing && c.damage != Folder)
            std::ofstream(path, std::ios::binary) << bytes;
        g_said.clear();
        {
            CStringDyn file;
            CStringDyn why;
            // Given the data file's path, the check covers the index beside it too. It passes
            // files cut in their records; opening with EDict700Use::General below does find those.
            EXPECT_EQ(CDictionary700::CheckGeneralFiles(Base(), file, why), !c.foundByHeader);
            if (c.foundByHeader) {
                EXPECT_EQ(Str(file), c.indexFile ? "ESTEST.IID" : "ESTEST.IDD");
                EXPECT_EQ(Str(why), c.why);
            }
            CDictionary700 general(1000, 1001, Base(), EDict700Use::General);
            EXPECT_NE(general.GetError(), 0);
            EXPECT_EQ(Str(general.ProblemFile()), c.indexFile ? "ESTEST.IID" : "ESTEST.IDD");
            EXPECT_EQ(Str(general.Problem()), c.why);
            // The streamed g_said[0] is evaluated only if the check fails, and then the list has
            // an element.
            EXPECT_TRUE(g_said.empty()) << g_said[0];
            // Added by the user: a damaged data file is an error its owner
            // says; without a sound index it serves its words.
            CDictionary700 added(1000, 1001, Base());
            // True only for a data file that is missing, empty, of another version or a folder. A
            // data file cut in its records opens without error and fails later, at the look-up
            // that meets the cut.
            EXPECT_EQ(added.GetError() != 0, !c.indexFile && c.damage != CutInRecords);
            const std::vector<std::string> said =
                *c.addedSays ? std::vector<std::string>{c.addedSays} : std::vector<std::string>{};
            // Comparing whole lists also catches a message said twice.
            EXPECT_EQ(g_said, said);
        }
        // remove_all copes with a file, a folder or nothing at the path. Both dictionaries have
        // ended with the block above, and the restored bytes let the next case start from two
        // whole files.
        std::filesystem::remove_all(path);
        std::ofstream(path, std::ios::binary) << sound[c.indexFile ? 1 : 0];
    }
    // Later tests must not write to g_said. Keep to EXPECT in the loop: a failed ASSERT would
    // return before this line and leave the hook set.
    MessageOutputHook = nullptr;
    // Whole, it serves.
    CStringDyn file;
    CStringDyn why;
    EXPECT_TRUE(CDictionary700::CheckGeneralFiles(Base(), file, why));
    CDictionary700 general(1000, 1001, Base(), EDict700Use::General);
    EXPECT_EQ(general.GetError(), 0);
    EXPECT_TRUE(general.HasIndex());
    EXPECT_TRUE(general.ProblemFile().IsEmpty());
}

TEST(Dictionary700German, SharpSReachesItsKey) {
    CTestFolder folder("d7g");
    const std::filesystem::path& dir = folder.Path();
    CDictionary700Writer writer(1002, 1000);
    std::string error;
    // The source text is UTF-8, with the sharp s as C3 9F, while the dictionary calls below take
    // it as the single byte DF, so the writer has to convert it.
    ASSERT_TRUE(writer.AddSource("word Stra\xC3\x9F" "e | 1 | 0 | n\nword Strom | 1 | 0 | n\n", "de", error))
        << error;
    ASSERT_TRUE(writer.Write((dir / "GETEST").string(), error)) << error;
    {
        CDictionary700 dict(1002, 1000, CStringDyn((dir / "GETEST.IDD").string().c_str()));
        ASSERT_EQ(dict.GetError(), 0);
        EXPECT_TRUE(dict.Contains("Stra\xDF" "e"));
        EXPECT_TRUE(dict.HasHeadword(0, "Stra\xDF" "e"));
        uint8_t inMain = 9;
        EXPECT_TRUE(dict.FindKey("Stra\xDF" "e", inMain));
        // The sharp s unfolds to SS in the key, whatever the case of the rest. STROM follows
        // because STRA sorts before STRO.
        EXPECT_EQ(Str(dict.SeekKey("stra\xDF" "e", inMain)), "STRASSE");
        EXPECT_EQ(Str(dict.NextKey("Stra\xDF" "e", inMain)), "STROM");
    }
}

TEST(Dictionary700Source, SampleBuildsAndBadLinesAreNamed) {
    std::ifstream in(std::string(QZ_SOURCE_DIR) + "/resources/dictionaries/sample-en-es.txt",
                     std::ios::binary);
    std::stringstream sample;
    sample << in.rdbuf();
    CDictionary700Writer writer(1000, 1001);
    std::string error;
    ASSERT_TRUE(writer.AddSource(sample.str(), "sample", error)) << error;
    // These counts belong to the sample file and must change along with it.
    EXPECT_EQ(writer.EntryCount(), 4u);
    EXPECT_EQ(writer.IndexKeyCount(), 3u);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(writer.BuildData(bytes, error)) << error;
    EXPECT_TRUE(writer.BuildIndex(bytes, error)) << error;

    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"word run", "src:2: expected: word"},
        {"word run | x | 0", "src:2: expected: word"},
        {"word run | 1 | 256", "src:2: expected: word"},
        {"word | 1 | 0", "src:2: expected: word"},
        {"form RAN | run | 5 | 32 | 1", "src:2: expected: form"},
        {"form RAN | run | 40000 | 3 | 1", "src:2: expected: form"},
        {"form RAN | run | 5 | 0 | 0", "src:2: expected: form"},
        {"form RAN | run | 5 | 3", "src:2: expected: form"},
        {"entry run", "src:2: unknown line \"entry\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CDictionary700Writer bad(1000, 1001);
        std::string message;
        EXPECT_FALSE(bad.AddSource(std::string("# first\n") + c.line + "\n", "src", message));
        // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
        // rest of the message free.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
}

} // namespace
