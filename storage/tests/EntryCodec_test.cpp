/*
 * Checks that dictionary entries survive being turned into record bytes and back, in a full and a
 * compact form. Small helpers build entries from short word lists, and a round trip carries the
 * bytes from one codec to another in a fixed order: SetEntry, BeforeWrite, a copy of the data,
 * SetReadLength, AfterRead, GetEntry. The tests then compare the decoded words, or look at raw
 * bytes, status and key text. The last test lets a table on disk drive the codec instead of the
 * helper.
 */
#include "storage/EntryCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "model/DictWord.h"
#include "model/DictWordHandle.h"
#include "model/FileEntry.h"
#include "storage/Table.h"
#include "storage/tests/MemoryDictionary.h"

namespace {

// The tests fill this by position, so the order of the fields matters: {"run", 1} sets root and
// part of speech and leaves the inflection "s" and the other defaults.
struct TWordSpec {
    const char* root;
    uint8_t pofs = 1;
    const char* inflection = "s";
    const char* attributes = "";
    const char* note = "";
    char codeA = '*';
    const char* fileText = "";
    int32_t fileValue = 0;
};

// The word starts with an empty feature set, and attribute names are stored as text only. A
// feature bit found after a round trip was therefore not put there by this helper.
CDictWordHandle EntryWord(const TWordSpec& s) {
    CDictWordHandle word;
    word.Adopt(new (std::nothrow) CEntryWord(s.root, s.pofs, 0, NoFormsMask(), CFeatureSet(),
                                             s.inflection, "", s.note));
    word.AttributesRef() = CNamedAttrList(CStringDyn(s.attributes));
    word.SetCodeA(s.codeA);
    word.SetFileText(s.fileText);
    word.SetFileValue(s.fileValue);
    return word;
}

// The entry is given target language 1000 whatever the codec uses, which lets a test tell the
// entry's own target from the codec's.
CFileEntryHandle Entry(int32_t source, std::initializer_list<TWordSpec> words) {
    CFileEntryHandle entry(new (std::nothrow) CFileEntry(1, source, 1000));
    for (const TWordSpec& w : words)
        EXPECT_TRUE(entry.AddWord(EntryWord(w)));
    return entry;
}

// Encodes the entry and decodes the bytes again in a second codec, as a
// table write and a later read do.
CFileEntryHandle RoundTrip(CEntryCodec& writer, CEntryCodec& reader, CLexEntryHandle& entry) {
    // SetEntry has to come before BeforeWrite, which encodes the entry that was set; Length() and
    // Data() are read only after that.
    writer.SetEntry(entry);
    writer.BeforeWrite();
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be
    // used in a function that returns a handle.
    EXPECT_EQ(writer.Status(), 0);
    // The buffer is two bytes larger than the record, so its size does not tell where the record
    // ends; SetReadLength does.
    char* buffer = reader.Buffer(writer.Length() + 2u);
    std::memcpy(buffer, writer.Data(), writer.Length());
    reader.SetReadLength(writer.Length());
    reader.AfterRead();
    EXPECT_EQ(reader.Status(), 0);
    CFileEntryHandle out;
    reader.GetEntry(out);
    return out;
}

// The 42 bytes before the word are the key's length byte, 3 key characters, 37 zeros and the word
// count. The word takes 37: root 4, part of speech and form 2, inflection 2, dictionary byte 1,
// attributes 6, integer list 2, extra and note 2, code bytes 5, file text 2, file value 4,
// reserved 7.
TEST(EntryCodec, FullRecordOfAnEntry) {
    CFileEntryHandle entry = Entry(1000, {{"abc", 1, "s", "+X=1", "", '*', "f", 0x01020304}});
    CEntryCodec codec(1000, 1000);
    codec.SetEntry(entry);
    codec.BeforeWrite();
    ASSERT_EQ(codec.Status(), 0);
    ASSERT_EQ(codec.Length(), 81); // 42 + word block of 37 + 2
    const std::string bytes(codec.Data(), codec.Length());
    // The literal is split after \x03 because a hex escape takes in every hex digit that follows,
    // and A, B and C are hex digits.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x03"
                                              "ABC"));
    EXPECT_EQ(bytes[41], 1);
    // The explicit length 6 keeps the final zero, the form code, in the expected string; without
    // it the string would end before that byte.
    EXPECT_EQ(bytes.substr(42, 6), std::string("\x03"
                                               "abc\x01\x00",
                                               6));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string(2, '\0'));
    EXPECT_EQ(Text(codec.KeyText()), "ABC");
}

TEST(EntryCodec, RoundTripsKeepTheWordsOfBothForms) {
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "full");
        // Writer and reader are separate objects, so a value can reach the result only through the
        // copied bytes and not through state left in the writer.
        CEntryCodec full1(1000, 1001), full2(1000, 1001);
        CCompactEntryCodec compact1(1000, 1001), compact2(1000, 1001);
        CEntryCodec& writer = compact ? static_cast<CEntryCodec&>(compact1) : full1;
        CEntryCodec& reader = compact ? static_cast<CEntryCodec&>(compact2) : full2;
        CFileEntryHandle entry =
            Entry(1000, {{"run", 3, "ran", "+Human=", "note", 'x', "file", -7}, {"run", 1}});
        CFileEntryHandle out = RoundTrip(writer, reader, entry);
        ASSERT_EQ(out.WordCount(), 2);
        EXPECT_EQ(out.SourceLanguage(), 1000);
        // The entry was built with target 1000, yet 1001 comes out: the target language is taken
        // from the reading codec.
        EXPECT_EQ(out.TargetLanguage(), 1001);
        const CDictWordHandle& first = *out.WordAt(0);
        EXPECT_EQ(Text(first.Root()), "run");
        EXPECT_EQ(first.PofS(), 3);
        EXPECT_EQ(Text(first.InflectionText()), "ran");
        EXPECT_EQ(Text(first.DictNote()), "note");
        EXPECT_TRUE(first.Attributes().Has("Human"));
        // The compact form does not carry file text, file value or code A, so the reader yields
        // "", 0 and '*' where the full form returns "file", -7 and 'x'.
        EXPECT_EQ(Text(first.FileText()), compact ? "" : "file");
        EXPECT_EQ(first.FileValue(), compact ? 0 : -7);
        EXPECT_EQ(first.CodeA(), compact ? '*' : 'x');
        EXPECT_EQ(out.WordPofS(1, false), 1);
    }
}

TEST(EntryCodec, AttributesThatNameFeaturesSetTheirBits) {
    CEntryCodec writer(1000, 1001), reader(1000, 1001);
    // "Human" is a lexical feature of nouns (bit 14), not of verbs.
    CFileEntryHandle entry =
        Entry(1000, {{"cook", 1, "s", "+Human=+Colour=red"}, {"cook", 3, "s", "+Human="}});
    CFileEntryHandle out = RoundTrip(writer, reader, entry);
    ASSERT_EQ(out.WordCount(), 2);
    // The noun's Human attribute becomes bit 14, while Colour names no such feature here and is
    // checked as an attribute. The verb keeps Human as an attribute with bit 14 clear.
    EXPECT_TRUE(out.WordFeatures(0).Test(14));
    EXPECT_TRUE(out.WordAt(0)->Attributes().Has("Colour"));
    EXPECT_FALSE(out.WordFeatures(1).Test(14));
    EXPECT_TRUE(out.WordAt(1)->Attributes().Has("Human"));
}

TEST(EntryCodec, ANounsGenderAttributeSetsItsGenderBit) {
    CEntryCodec writer(1001, 1000), reader(1001, 1000);
    // Bits 11, 12 and 13 of a noun: masculine, feminine, neuter. Other parts
    // of speech keep the names as attributes only (an adjective's bit 12
    // would be another feature).
    CFileEntryHandle entry = Entry(1001, {{"mano", 1, "hand", "+Feminine"},
                                          {"mano", 1, "hand", "+Masculine"},
                                          {"mano", 1, "hand", "+Neuter+Human"},
                                          {"mano", 4, "hand", "+Feminine"}});
    CFileEntryHandle out = RoundTrip(writer, reader, entry);
    ASSERT_EQ(out.WordCount(), 4);
    // Row i belongs to word i. The last row is all false because that word is part of speech 4,
    // although its attribute is the same +Feminine as that of word 0.
    const struct {
        bool masculine, feminine, neuter;
    } expected[] = {{false, true, false}, {true, false, false}, {false, false, true},
                    {false, false, false}};
    for (uint8_t i = 0; i < 4; ++i) {
        // The cast to int makes a failure message print the index as a number; a uint8_t would be
        // streamed as a character.
        EXPECT_EQ(out.WordFeatures(i).Test(11), expected[i].masculine) << int(i);
        EXPECT_EQ(out.WordFeatures(i).Test(12), expected[i].feminine) << int(i);
        EXPECT_EQ(out.WordFeatures(i).Test(13), expected[i].neuter) << int(i);
    }
    EXPECT_TRUE(out.WordFeatures(2).Test(14));
    EXPECT_TRUE(out.WordAt(3)->Attributes().Has("Feminine"));
}

// The full reader drops a word whose inflection is a star, even with trailing blanks, while the
// compact one keeps it. An entry without words comes back as one placeholder word. Its root is the
// stored key, or three question marks in the compact form, which holds no key.
TEST(EntryCodec, ReadingOrderAndDroppedWords) {
    struct Case {
        const char* name;
        int32_t source;
        bool compact;
        // An initializer_list only refers to its elements. They live as long as the cases array,
        // so a Case copied out of it must not outlive it.
        std::initializer_list<TWordSpec> words;
        const char* expected;
    } cases[] = {
        {"english", 1000, false, {{"Abc"}, {"abc"}}, "abc@-1;Abc@-1;"},
        {"german kept", 1002, false, {{"Abc"}, {"ABC"}}, "Abc@-1;ABC@-1;"},
        {"german reordered", 1002, false, {{"ABC"}, {"Abc"}}, "Abc@-1;ABC@-1;"},
        {"star dropped", 1000, false, {{"a", 1, "* "}, {"b"}}, "b@-1;"},
        {"star kept compact", 1000, true, {{"a", 1, "*"}}, "a@-1;"},
        {"no words", 1000, false, {}, "KEY@-1;"},
        {"no words compact", 1000, true, {}, "?\?\?@-1;"},
    };
    for (const Case& c : cases) {
        CEntryCodec full1(c.source, 1000), full2(c.source, 1000);
        CCompactEntryCodec compact1(c.source, 1000), compact2(c.source, 1000);
        CEntryCodec& writer = c.compact ? static_cast<CEntryCodec&>(compact1) : full1;
        CEntryCodec& reader = c.compact ? static_cast<CEntryCodec&>(compact2) : full2;
        // This matters for the wordless entries: with no root to make a key from, the full record
        // carries "KEY", which the reader then shows as the root.
        writer.SetKeyText("KEY");
        CFileEntryHandle entry = Entry(c.source, c.words);
        EXPECT_EQ(Readings(RoundTrip(writer, reader, entry)), c.expected) << c.name;
    }
}

TEST(EntryCodec, InflectionTextsAreTidiedOnRead) {
    CEntryCodec writer(1000, 1001), reader(1000, 1001);
    CFileEntryHandle entry = Entry(1000, {{"a", 1, "en[2]"}, {"b", 1, ""}});
    CFileEntryHandle out = RoundTrip(writer, reader, entry);
    ASSERT_EQ(out.WordCount(), 2);
    // The text is cut at the bracket, so "en[2]" reads as "en", and an empty inflection comes back
    // as a single blank.
    EXPECT_EQ(Text(out.WordInflection(0)), "en");
    EXPECT_EQ(Text(out.WordInflection(1)), " ");
}

// The key is made from the entry's root as soon as SetEntry is called, with no encoding needed. Of
// the 45 characters in the second case, the first 40 remain: 26 letters and then A to N.
TEST(EntryCodec, Keys) {
    struct Case {
        int32_t source;
        const char* root;
        const char* key;
    } cases[] = {
        {1002,
         "stra\xDF"
         "e",
         "STRASSE"},
        {1000, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrs", // 45 characters
         "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN"},
    };
    for (const Case& c : cases) {
        CEntryCodec codec(c.source, 1000);
        CFileEntryHandle entry = Entry(c.source, {{c.root}});
        codec.SetEntry(entry);
        EXPECT_EQ(Text(codec.KeyText()), c.key) << c.root;
    }
    // A key text can also be set with no entry at all, and KeyText() then returns it.
    CEntryCodec codec(1000, 1001);
    codec.SetKeyText("STORED");
    EXPECT_EQ(Text(codec.KeyText()), "STORED");
}

TEST(EntryCodec, OversizedRecordIsRefusedNotCut) {
    // Three words with 30,000-byte attribute texts outgrow the 16-bit length.
    const std::string attributes = "+" + std::string(30000, 'a');
    CFileEntryHandle entry = Entry(1000, {{"x", 1, "s", attributes.c_str()},
                                          {"y", 1, "s", attributes.c_str()},
                                          {"z", 1, "s", attributes.c_str()}});
    CEntryCodec codec(1000, 1001);
    codec.SetEntry(entry);
    codec.BeforeWrite();
    // Three attribute texts of 30,001 bytes make 90,003, above the limit of 65,535; two of them,
    // 60,002, would still be below it. The refusal also leaves Length() at 0, so no partial record
    // remains to be written.
    EXPECT_EQ(codec.Status(), TBL_BAD_WRITE_PARAMETERS);
    EXPECT_EQ(codec.Length(), 0);
}

TEST(EntryCodec, DamagedRecordLeavesAnEmptyEntry) {
    CEntryCodec writer(1000, 1001);
    CFileEntryHandle entry = Entry(1000, {{"word"}});
    writer.SetEntry(entry);
    writer.BeforeWrite();
    CEntryCodec reader(1000, 1001);
    char* buffer = reader.Buffer(writer.Length());
    std::memcpy(buffer, writer.Data(), writer.Length());
    // Five bytes fewer remove the two-byte trailer length and the last three of the seven reserved
    // bytes. The word's own fields are all present, and the record is still refused.
    reader.SetReadLength(writer.Length() - 5u);
    reader.AfterRead();
    EXPECT_EQ(reader.Status(), TBL_CORRUPT_FILE);
    CFileEntryHandle out;
    reader.GetEntry(out);
    // The entry is really empty here; a valid record without words would have given one
    // placeholder word instead.
    EXPECT_EQ(out.WordCount(), 0);
}

// Through a real table: the entry is stored under its folded key, cut to
// the 40 characters a key holds.
TEST(EntryCodec, StoredAndReadThroughATable) {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and dir may
    // be taken from pattern only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "codec-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    {
        const auto path = [&](const char* name) {
            return CStringDyn((dir / name).string().c_str());
        };
        // The table keeps using this codec through the pointer it is given, so the codec is
        // declared first and destroyed after the table.
        CEntryCodec codec(1000, 1001);
        CTable table(path("D.CDS"), path("D.CDD"), path("D.CDI"), &codec, EmptyTableResources());
        table.TakeStatus();
        ASSERT_TRUE(table.Create(path("D.CDS"), path("D.CDD"), path("D.CDI"), 0));
        const std::string longRoot(45, 'q');
        for (const char* root : {"house", longRoot.c_str()}) {
            CFileEntryHandle entry = Entry(1000, {{root}});
            // Write() takes record and key from the codec, so the entry has to be set before each
            // call.
            codec.SetEntry(entry);
            table.Write();
            ASSERT_EQ(table.Status(), 0) << root;
        }
        struct Case {
            std::string key;
            const char* root;
        } cases[] = {{"HOUSE", "house"}, {std::string(40, 'Q'), longRoot.c_str()}};
        for (const Case& c : cases) {
            // Find locates the record, ReadCurrent loads it into the codec, and only then does
            // GetEntry return its words. The long root is found under 40 Q characters but comes
            // back with all 45, since only the key is cut.
            table.Find(c.key.c_str());
            ASSERT_EQ(table.Status(), 0) << c.key;
            table.ReadCurrent();
            ASSERT_EQ(table.Status(), 0) << c.key;
            CFileEntryHandle out;
            codec.GetEntry(out);
            ASSERT_EQ(out.WordCount(), 1);
            EXPECT_EQ(Text(out.WordRoot(0)), c.root);
        }
    }
    // The inner block has ended by now, so table and codec are gone before their directory is
    // deleted.
    std::filesystem::remove_all(dir);
}

} // namespace
