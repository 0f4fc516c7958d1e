/*
 * Pins down the byte layout of entry records and the rules applied when they are read. Expected
 * records are put together byte by byte and compared with the encoder's output, and encoded
 * records are decoded again, some of them after being cut or altered. Other tests cover the size
 * limits, the ordering of words after reading and the folding of roots into keys. The functions
 * under test work on plain structures and byte buffers, so no codec or table is needed here.
 */
#include "storage/EntryRecordFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Values are given as int so that bytes above 127, such as 250, can be written without a cast at
// each call.
void Put(Bytes& b, std::initializer_list<int> values) {
    for (int v : values)
        b.push_back(static_cast<unsigned char>(v));
}
// Appends the characters without the final zero, since texts in a record carry a length in front
// and no terminator.
void Put(Bytes& b, const char* text) {
    for (const char* p = text; *p; ++p)
        b.push_back(static_cast<unsigned char>(*p));
}
void Zeros(Bytes& b, std::size_t n) {
    b.insert(b.end(), n, 0);
}

// Sizes the buffer first, then trims it to the number of bytes the encoder reports. A refused
// record reports 0 and so gives an empty vector.
Bytes Encode(EEntryRecordForm form, const CStringDyn& key,
             const std::vector<TEntryRecordWord>& words) {
    std::vector<char> out(EntryRecordSize(form, words, 0));
    const std::size_t n = EncodeEntryRecord(form, key, words, out.data(), out.size());
    return Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
}

// The texts and numbers differ from one another, so a swapped field shows up in the comparison.
// The note is left empty.
TEntryRecordWord FullWord() {
    TEntryRecordWord w;
    w.root = "abc";
    w.pofs = 1;
    w.formCode = 2;
    w.inflection = "s";
    w.dictByte = 3;
    w.attributes = "+X=1";
    w.extra = "e";
    w.codeA = '*';
    w.codeB = '1';
    w.fileText = "f";
    // Four different bytes make the byte order visible: the record holds them as 4, 3, 2, 1,
    // lowest first.
    w.fileValue = 0x01020304;
    return w;
}

// The whole record is 82 bytes: 42 before the word, 38 for the word and 2 for the trailer length.
TEST(EntryRecordFormat, FullRecordBytes) {
    Bytes expected;
    Put(expected, {3});
    Put(expected, "ABC");
    // Three key characters and 37 zeros fill 40 places, so with the length byte in front the word
    // count stands at offset 41.
    Zeros(expected, 37);
    Put(expected, {1});                        // word count
    Put(expected, {3, 'a', 'b', 'c', 1, 2});   // root, part of speech, form code
    Put(expected, {1, 's', 3});                // inflection, dictionary byte
    // The attribute text has a two-byte length, low byte first, while the root, inflection, extra
    // and file texts have a length of one byte.
    Put(expected, {4, 0, '+', 'X', '=', '1'}); // attribute text
    Put(expected, {0, 0});                     // empty integer list
    Put(expected, {1, 'e', 0});                // extra text, empty note
    Put(expected, {0, 1, '*', 1, '1'});        // code bytes
    Put(expected, {1, 'f', 4, 3, 2, 1});       // file text, file value
    Zeros(expected, 7);                        // reserved
    Put(expected, {0, 0});                     // no trailer
    EXPECT_EQ(Encode(EEntryRecordForm::Full, "ABC", {FullWord()}), expected);
}

// The compact form begins with its total length, which counts itself: 2 length bytes, 1 count
// byte, 14 bytes of word fields and the final zero make 18. The key "AB" passed to Encode appears
// nowhere in the bytes.
TEST(EntryRecordFormat, CompactRecordBytes) {
    TEntryRecordWord w;
    w.root = "ab";
    w.pofs = 4;
    w.dictByte = 9;
    w.note = "n";
    w.fileText = "not stored";
    Bytes expected;
    Put(expected, {18, 0, 1});                // total length, word count
    Put(expected, {2, 'a', 'b', 4, 0, 0, 9}); // root, pofs, form, inflection, dict byte
    Put(expected, {0, 0, 0, 0, 0, 1, 'n'});   // attributes, integers, extra, note
    Put(expected, {0});
    EXPECT_EQ(Encode(EEntryRecordForm::Compact, "AB", {w}), expected);
}

// The first word is the one written and the second the one read. In the compact case a written
// dictionary byte of 3 must come back as 0, so it is checked against 0 and not against the first
// word.
void ExpectSameWord(const TEntryRecordWord& a, const TEntryRecordWord& b, bool full) {
    EXPECT_EQ(a.root, b.root);
    EXPECT_EQ(a.pofs, b.pofs);
    EXPECT_EQ(a.formCode, b.formCode);
    EXPECT_EQ(a.inflection, b.inflection);
    EXPECT_EQ(a.attributes, b.attributes);
    EXPECT_EQ(a.extra, b.extra);
    EXPECT_EQ(a.note, b.note);
    if (full) {
        EXPECT_EQ(a.dictByte, b.dictByte);
        EXPECT_EQ(a.codeA, b.codeA);
        EXPECT_EQ(a.codeB, b.codeB);
        EXPECT_EQ(a.fileText, b.fileText);
        EXPECT_EQ(a.fileValue, b.fileValue);
    } else {
        EXPECT_EQ(b.dictByte, 0); // the compact reader skips it
        EXPECT_TRUE(b.fileText.IsEmpty());
    }
}

TEST(EntryRecordFormat, RoundTripsKeepEveryStoredField) {
    TEntryRecordWord second = FullWord();
    second.root = "Abc";
    second.note = "a note";
    // A negative number shows that the sign survives the four stored bytes.
    second.fileValue = -2;
    second.attributes = "+Masc=+Plural=a,b";
    for (EEntryRecordForm form : {EEntryRecordForm::Full, EEntryRecordForm::Compact}) {
        SCOPED_TRACE(form == EEntryRecordForm::Full ? "full" : "compact");
        const std::vector<TEntryRecordWord> words = {FullWord(), second};
        const Bytes bytes = Encode(form, "ABC", words);
        // An empty result would mean that the encoder refused the words, leaving nothing to
        // decode.
        ASSERT_FALSE(bytes.empty());
        TEntryRecordImage image;
        ASSERT_TRUE(DecodeEntryRecord(form, reinterpret_cast<const char*>(bytes.data()),
                                      bytes.size(), image));
        // Only the full form holds the key, so a compact record leaves it empty in the image.
        EXPECT_EQ(image.key, form == EEntryRecordForm::Full ? "ABC" : "");
        ASSERT_EQ(image.words.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i)
            ExpectSameWord(words[i], image.words[i], form == EEntryRecordForm::Full);
    }
}

TEST(EntryRecordFormat, AttributeTextEndsAtItsFirstNul) {
    Bytes bytes = Encode(EEntryRecordForm::Full, "ABC", {FullWord()});
    // The attribute text "+X=1" begins after header, root, pofs, form,
    // inflection, dictionary byte and the 16-bit length.
    const std::size_t attr = 42 + 4 + 2 + 2 + 1 + 2;
    // Guards the offset worked out by hand, 53; if the layout changes, the test stops here instead
    // of altering some other byte.
    ASSERT_EQ(bytes[attr], '+');
    // Offset 55 holds the '=' of "+X=1". With a zero there the text reads "+X", although its
    // stored length is still 4.
    bytes[attr + 2] = 0;
    TEntryRecordImage image;
    ASSERT_TRUE(DecodeEntryRecord(
        EEntryRecordForm::Full, reinterpret_cast<const char*>(bytes.data()), bytes.size(), image));
    ASSERT_EQ(image.words.size(), 1u);
    EXPECT_EQ(image.words[0].attributes, "+X");
    EXPECT_EQ(image.words[0].extra, "e"); // the stored length still places the next field
}

TEST(EntryRecordFormat, DamagedRecordsAreRefusedWithoutReadingPastTheEnd) {
    TEntryRecordWord w = FullWord();
    for (EEntryRecordForm form : {EEntryRecordForm::Full, EEntryRecordForm::Compact}) {
        // Two words are encoded so that a cut inside the second also shows that the first,
        // complete one is not handed out.
        const Bytes bytes = Encode(form, "ABC", {w, w});
        // Every cut of the record lacks a field: none may decode.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            // The copy holds exactly n bytes, so a read beyond the cut would leave the vector
            // instead of finding the rest of the record. At n = 0 the data pointer may be null.
            std::vector<char> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            TEntryRecordImage image;
            EXPECT_FALSE(DecodeEntryRecord(form, cut.data(), n, image)) << n;
            EXPECT_TRUE(image.words.empty());
        }
    }
    // A trailer length beyond the record.
    Bytes bytes = Encode(EEntryRecordForm::Full, "ABC", {w});
    // This is the low byte of the trailer length: the record now promises 9 trailer bytes and has
    // none.
    bytes[bytes.size() - 2] = 9;
    TEntryRecordImage image;
    EXPECT_FALSE(DecodeEntryRecord(
        EEntryRecordForm::Full, reinterpret_cast<const char*>(bytes.data()), bytes.size(), image));
}

TEST(EntryRecordFormat, TrailerIsKeptUpToTwoHundredBytes) {
    Bytes bytes = Encode(EEntryRecordForm::Full, "ABC", {FullWord()});
    // Removes the zero trailer length so that a length of 250 and as many bytes can take its
    // place.
    bytes.resize(bytes.size() - 2);
    Put(bytes, {250, 0});
    for (int i = 0; i < 250; ++i)
        bytes.push_back(static_cast<unsigned char>(i));
    TEntryRecordImage image;
    ASSERT_TRUE(DecodeEntryRecord(
        EEntryRecordForm::Full, reinterpret_cast<const char*>(bytes.data()), bytes.size(), image));
    ASSERT_EQ(image.trailer.size(), 200u);
    // Each trailer byte equals its index, so the value 199 at the last position shows that the
    // first 200 bytes were kept, not the last.
    EXPECT_EQ(static_cast<unsigned char>(image.trailer[199]), 199);
}

TEST(EntryRecordFormat, LimitsOfARecord) {
    // Texts over 255 bytes are stored cut.
    TEntryRecordWord longText;
    // Cutting is expected because these lengths take one byte: 300 characters of root and 256 of
    // note both come back as 255.
    longText.root = CStringDyn('r', 300);
    longText.note = CStringDyn('n', 256);
    const Bytes bytes = Encode(EEntryRecordForm::Full, "R", {longText});
    TEntryRecordImage image;
    ASSERT_TRUE(DecodeEntryRecord(
        EEntryRecordForm::Full, reinterpret_cast<const char*>(bytes.data()), bytes.size(), image));
    EXPECT_EQ(image.words[0].root.Length(), 255);
    EXPECT_EQ(image.words[0].note.Length(), 255);

    // A record beyond 65,535 bytes, or with more than 255 words, is refused
    // rather than written with a wrong length or count.
    TEntryRecordWord big;
    big.root = "big";
    big.attributes = CStringDyn('a', 40000);
    // Two attribute texts of 40,000 bytes make 80,000, which a 16-bit length cannot express.
    const std::vector<TEntryRecordWord> tooLong = {big, big};
    // At 38 bytes a word in the full form, 256 words take 9,728 bytes, far below the length limit.
    // The count alone causes the refusal, as 256 does not fit in one byte.
    const std::vector<TEntryRecordWord> tooMany(256, FullWord());
    const std::vector<TEntryRecordWord> mostWords(255, FullWord());
    struct Case {
        const char* name;
        const std::vector<TEntryRecordWord>* words;
        bool stored;
    } cases[] = {{"too long", &tooLong, false},
                 {"too many words", &tooMany, false},
                 {"255 words", &mostWords, true}};
    for (const Case& c : cases) {
        for (EEntryRecordForm form : {EEntryRecordForm::Full, EEntryRecordForm::Compact}) {
            std::vector<char> out(EntryRecordSize(form, *c.words, 0));
            // A return value of 0 is the encoder's sign of refusal; otherwise it returns the
            // number of bytes written.
            EXPECT_EQ(EncodeEntryRecord(form, "K", *c.words, out.data(), out.size()) != 0, c.stored)
                << c.name;
        }
    }
}

// Shows the words in order as "root/inflection;", so one string comparison covers order, dropped
// words and changed inflections.
std::string Roots(const std::vector<TEntryRecordWord>& words) {
    std::string s;
    for (const TEntryRecordWord& w : words)
        s += std::string(w.root.Data(), w.root.Length()) + "/" +
             std::string(w.inflection.Data(), w.inflection.Length()) + ";";
    return s;
}

// Lower-case roots come first, and the others keep their order behind them: "1a", "", "z" becomes
// "z", "1a", "". In language 1002 a root with one capital is left in place, and only roots all in
// capitals move to the end.
TEST(EntryRecordFormat, ReaderSettlesWordsIntoReadingOrder) {
    struct Case {
        const char* name;
        EEntryRecordForm form;
        int32_t language;
        std::vector<std::pair<const char*, const char*>> stored; // root, inflection
        const char* expected;
    } cases[] = {
        {"english lower first",
         EEntryRecordForm::Full,
         1000,
         {{"Abc", "a"}, {"abc", "b"}},
         "abc/b;Abc/a;"},
        {"german kept", EEntryRecordForm::Full, 1002, {{"Abc", "a"}, {"ABC", "b"}}, "Abc/a;ABC/b;"},
        {"german capitals last",
         EEntryRecordForm::Full,
         1002,
         {{"ABC", "b"}, {"Abc", "a"}},
         "Abc/a;ABC/b;"},
        {"digits and empty roots after lower case",
         EEntryRecordForm::Full,
         1001,
         {{"1a", "x"}, {"", "y"}, {"z", "w"}},
         "z/w;1a/x;/y;"},
        {"star dropped in full", EEntryRecordForm::Full, 1000, {{"a", "*  "}, {"b", "s"}}, "b/s;"},
        {"star kept in compact", EEntryRecordForm::Compact, 1000, {{"a", "*"}}, "a/*;"},
        {"bracket cut, empty is a blank",
         EEntryRecordForm::Full,
         1000,
         {{"a", "en[2]"}, {"b", ""}},
         "a/en;b/ ;"},
        {"no words: key", EEntryRecordForm::Full, 1000, {}, "KEY/ ;"},
        {"no words: compact", EEntryRecordForm::Compact, 1000, {}, "?\?\?/ ;"},
    };
    for (const Case& c : cases) {
        std::vector<TEntryRecordWord> words;
        for (const auto& [root, inflection] : c.stored) {
            TEntryRecordWord w;
            w.root = root;
            w.inflection = inflection;
            words.push_back(w);
        }
        // Works on the vector in place and may shorten it, or add a word to an empty one.
        SettleEntryWords(c.form, "KEY", c.language, words);
        EXPECT_EQ(Roots(words), c.expected) << c.name;
        if (c.stored.empty()) {
            // The placeholder word made for an entry without words has part of speech 17 in both
            // forms.
            EXPECT_EQ(words[0].pofs, 17) << c.name;
        }
    }
}

// Folding depends on the language and can lengthen a text: under 1002 one byte becomes SS or UE,
// while under 1003 accented letters become plain O and E. The last root has 46 characters and is
// cut to 40.
TEST(EntryRecordFormat, FoldedKeys) {
    struct Case {
        const char* root;
        int32_t language;
        std::string key;
    } cases[] = {
        {"stra\xDF"
         "e",
         1002, "STRASSE"},
        {"\xFC"
         "ber",
         1002, "UEBER"},
        {"c\xF4t\xE9", 1003, "COTE"},
        {"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ", 1000,
         "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"},
    };
    for (const Case& c : cases) {
        const CStringDyn key = FoldedEntryKey(c.root, c.language);
        EXPECT_EQ(std::string(key.Data(), key.Length()), c.key) << c.root;
    }
}

} // namespace
