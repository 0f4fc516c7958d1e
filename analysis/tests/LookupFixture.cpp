/*
 * Writes real dictionary files and an inflection table into a scratch folder, opens the
 * dictionaries as one set and puts a word analyser on top for the tests. The constructor works in
 * dependency order: table, general member, optional user member, analyser. A failed step is
 * recorded as a test failure and does not stop the construction. The free functions flatten
 * entries into comparable strings and build readings by hand.
 */
#include "analysis/tests/LookupFixture.h"

#include <gtest/gtest.h>

#include "storage/Dictionary700.h"
#include "storage/Dictionary700Writer.h"

namespace qztest {

namespace {

// Writes a single-file dictionary from the source and opens it.
std::unique_ptr<CDictionaryBase> BuildDictionary(const ScratchDir& dir, const std::string& name,
                                                 int32_t source, int32_t target,
                                                 const std::string& text) {
    CDictionary700Writer writer(source, target);
    std::string error;
    const std::string base = dir / name;
    EXPECT_TRUE(writer.AddSource(Utf8(text), name, error)) << error;
    EXPECT_TRUE(writer.Write(base, error)) << error;
    // The writer gets the path without an extension, the reader the full file name: "GENERAL" is
    // opened as "GENERAL.IDD".
    auto dictionary =
        std::make_unique<CDictionary700>(source, target, CStringDyn((base + ".IDD").c_str()));
    EXPECT_EQ(dictionary->GetError(), 0) << name;
    return dictionary;
}

} // namespace

CLookupFixture::CLookupFixture(int32_t source, int32_t target, const std::string& general,
                               const std::string& user, const std::string& tableSource) {
    // Only "-" skips the table. A language that TableSourceOf does not list gives an empty name,
    // which still reaches TableFromSource.
    const std::string table = tableSource.empty() ? TableSourceOf(source) : tableSource;
    if (table != "-")
        m_folder.Put(std::string(InflectionTableName(source).c_str()), TableFromSource(table));
    m_set = std::make_unique<CDictionarySet>(source, target);
    std::unique_ptr<CDictionaryBase> main =
        BuildDictionary(m_folder.Dir(), "GENERAL", source, target, general);
    // Added before the user member, so the general one is member 0 and the user one member 1 in
    // calls such as SetOrder.
    EXPECT_TRUE(m_set->Add(main, "GENERAL.IDD", CDictionarySet::KindGeneral));
    if (!user.empty()) {
        std::unique_ptr<CDictionaryBase> own =
            BuildDictionary(m_folder.Dir(), "USER", source, target, user);
        EXPECT_TRUE(m_set->Add(own, "USER.IDD", CDictionarySet::KindUser));
    }
    m_ref = CreateWordAnalyzer(m_set.get(), &m_loader, source, target);
    // Borrowed from m_ref, so it is valid only until m_ref is released.
    m_analyzer = static_cast<CWordAnalyzer*>(m_ref.Analyzer());
    EXPECT_NE(m_analyzer, nullptr);
    EXPECT_EQ(m_analyzer->Status(), 0);
}

CLookupFixture::~CLookupFixture() {
    // The analyser goes before the dictionaries it points at.
    m_analyzer = nullptr;
    m_ref.Release();
    m_set.reset();
}

// A reading "house" with translation "casa" and part of speech 1 gives "house=casa/1", without a
// translation "house/1".
std::string Readings(const CLexEntryHandle& entry) {
    std::string s;
    for (uint8_t i = 0; i < entry.WordCount(); ++i) {
        if (!s.empty()) s += "; ";
        s += S(entry.WordRoot(i));
        const std::string text = S(entry.WordInflection(i));
        if (!text.empty()) s += "=" + text;
        s += "/" + std::to_string(entry.WordPofS(i, false));
    }
    return s;
}

std::string Spellings(const CLexEntryHandle& entry) {
    std::string s;
    for (uint8_t i = 0; i < entry.WordCount(); ++i) {
        if (!s.empty()) s += "; ";
        s += S(entry.WordAt(i)->Text());
    }
    return s;
}

CDictWordHandle Reading(const char* root, uint8_t pofs, const char* translation,
                        const char* note) {
    // No forms are marked here; tests that need them add them through MorphMaskRef and
    // DictAttrListRef.
    return MakeDictWord(root, pofs, 0, NoFormsMask(), CFeatureSet(), translation, CStringDyn(),
                        note);
}

// Bits count from 1: slot 1 with bit 3 corresponds to the value 1 << 2 in form byte 1.
TTaggedText Alternative(const char* text, uint8_t slot, uint8_t bit) {
    TTaggedText item;
    item.text = text;
    item.tag1 = slot;
    item.tag2 = bit;
    return item;
}

const char* TableSourceOf(int32_t language) {
    switch (language) {
    case 1000: return "english.txt";
    case 1001: return "spanish.txt";
    case 1002: return "german.txt";
    case 1003: return "french.txt";
    case 1004: return "italian.txt";
    case 1005: return "portuguese.txt";
    default: return "";
    }
}

} // namespace qztest
