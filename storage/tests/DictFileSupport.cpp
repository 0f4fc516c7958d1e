/*
 * Builds the entries, editor records and word forms that the dictionary tests write, and turns
 * what they read back into short texts that can be compared in one line. MakeEntry and MakeRecords
 * take the same reading list, and the two RootsOf functions show the result in the same notation.
 * Stored and IndexOf query a dictionary file directly and also take its error, so one call's error
 * does not show up in the next.
 */
#include "storage/tests/DictFileSupport.h"

#include <gtest/gtest.h>

#include "model/DictWordHandle.h"
#include "model/FileEntry.h"
#include "storage/DictionaryFile.h"
#include "storage/EditorRecord.h"
#include "storage/tests/IndexItems.h"

CFileEntryHandle MakeEntry(std::initializer_list<TReadingSpec> readings) {
    CFileEntryHandle entry(new CFileEntry(1, 1000, 1001));
    for (const TReadingSpec& r : readings)
        EXPECT_TRUE(entry.AddWord(MakeDictWord(r.root, r.pofs, 0, NoFormsMask(), CFeatureSet(),
                                               r.inflection, CStringDyn(), CStringDyn())));
    return entry;
}

CEntryRecordSet MakeRecords(std::initializer_list<TReadingSpec> readings) {
    CEntryRecordSet set(9, 10);
    for (const TReadingSpec& r : readings) {
        CEntryRecord record;
        CEntryRecordBody* body = record.Edit();
        // Cleared first, so that the fields not named in the specification have their empty
        // values.
        body->Clear();
        body->root = r.root;
        body->byte1 = r.pofs;
        body->inflection = r.inflection;
        set.records.Add(record);
    }
    return set;
}

// The specification lists key and text first, while the pair wants code, class and form before
// them; the order is changed here.
CTaggedTextPairArray MakeForms(std::initializer_list<TFormSpec> forms) {
    CTaggedTextPairArray array;
    for (const TFormSpec& f : forms)
        array.Add(TTaggedTextPair{f.code, f.cls, f.form, f.key, f.text});
    return array;
}

std::string Str(const CStringDyn& text) {
    return std::string(text.Data(), text.Length());
}

std::string RootsOf(const CLexEntryHandle& entry) {
    if (entry.WordCount() == 0) return "-";
    std::string out;
    for (uint8_t i = 0; i < entry.WordCount(); ++i)
        out += Str(entry.WordRoot(i)) + "/" + std::to_string(entry.WordPofS(i, false)) + ";";
    return out;
}

// An empty set gives an empty text, not the "-" of an empty entry. A record without a body shows
// as "?;" so that it still counts in a comparison.
std::string RootsOf(const CEntryRecordSet& set) {
    std::string out;
    for (uint32_t i = 0; i < set.records.GetCount(); ++i) {
        const CEntryRecordBody* body = set.records.GetAt(i).Body();
        out += body ? Str(body->root) + "/" + std::to_string(body->byte1) + ";" : "?;";
    }
    return out;
}

std::string Stored(CDictionaryFile& dictionary, const char* key) {
    CFileEntryHandle entry(new CFileEntry(1, 1000, 1001));
    std::string out = dictionary.LookUpExact(key, entry) ? RootsOf(entry) : "-";
    // A failed look-up with an error left behind reads "- #" and its number, which sets it apart
    // from a plain miss, "-".
    if (const int16_t error = dictionary.TakeError()) out += " #" + std::to_string(error);
    return out;
}

std::string IndexOf(CDictionaryFile& dictionary, const char* key) {
    CTaggedTextArray items;
    std::string out = dictionary.QueryIndex(key, items) ? ShowIndexItems(items) : "-";
    if (const int16_t error = dictionary.TakeError()) out += " #" + std::to_string(error);
    return out;
}
