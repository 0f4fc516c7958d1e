#include "langmods/tests/InflectionFixture.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/CodeConvert.h"
#include "core/FileSystem.h"
#include "core/OutputMessage.h"
#include "langmods/InflectionTableBuilder.h"
#include "langmods/LanguageInflectors.h"
#include "model/DictWordHandle.h"
#include "model/LexEntryHandle.h"
#include "storage/EntryRecordFormat.h"

namespace qztest {

// The length is passed explicitly, so a zero byte inside the text does not cut the copy short.
std::string S(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

std::string Utf8(const std::string& win1252) { return Utf8FromWin1252(std::string_view(win1252)); }

std::vector<uint8_t> TableFromText(const std::string& utf8, std::vector<std::string>* errors) {
    CInflectionTableBuilder builder;
    std::vector<uint8_t> bytes;
    // Build runs only after a successful Parse; if either fails the caller gets an empty table.
    const bool ok = builder.Parse(utf8, "test") && builder.Build(bytes);
    if (errors)
        *errors = builder.Errors();
    else
        for (const std::string& error : builder.Errors()) ADD_FAILURE() << error;
    if (!ok) bytes.clear();
    return bytes;
}

std::vector<uint8_t> TableFromSource(const std::string& fileName) {
    std::ifstream in(std::string(QZ_SOURCE_DIR) + "/resources/inflection/" + fileName,
                     std::ios::binary);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. After
    // a failed open the code still runs on, with empty text.
    EXPECT_TRUE(in.good()) << fileName;
    std::stringstream text;
    text << in.rdbuf();
    CInflectionTableBuilder builder;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(builder.Parse(text.str(), fileName) && builder.Build(bytes));
    for (const std::string& error : builder.Errors()) ADD_FAILURE() << error;
    return bytes;
}

CProgramFolder::CProgramFolder() {
    InitFileSystem(m_dir.Path().c_str());
    SetSharedDir("");
}

CProgramFolder::~CProgramFolder() { SetSharedDir(""); }

void CProgramFolder::Put(const std::string& name, const std::vector<uint8_t>& bytes) const {
    m_dir.Write(name, std::string(bytes.begin(), bytes.end()));
}

void CProgramFolder::Put(const std::string& name, const std::string& bytes) const {
    m_dir.Write(name, bytes);
}

namespace {
// The hook is a plain function with no object passed to it, so the messages have to go to a static
// list.
void Capture(const char* text) { CMessageCapture::Messages().push_back(text); }
} // namespace

CMessageCapture::CMessageCapture() {
    // The list is shared and outlasts each capture, so messages left by an earlier one are dropped
    // here. Captures must not overlap: a second would empty the list and, on ending, remove the
    // hook.
    Messages().clear();
    MessageOutputHook = &Capture;
}

CMessageCapture::~CMessageCapture() { MessageOutputHook = nullptr; }

std::vector<std::string>& CMessageCapture::Messages() {
    static std::vector<std::string> messages;
    return messages;
}

void CWordListDictionary::Put(const TReading& reading) {
    // Readings whose roots fold to the same key gather in one list, in the order they were put,
    // and become the words of one entry.
    m_entries[S(FoldedEntryKey(reading.root.c_str(), SourceLanguage()))].push_back(reading);
    ++m_changes;
}

// The form is the key exactly as given, so the caller must fold it the way the query will be
// folded.
void CWordListDictionary::PutIndex(const std::string& form, const std::string& headword,
                                   uint16_t code, uint8_t maskByte, uint8_t formBit) {
    TTaggedText item;
    item.order = code;
    item.tag1 = maskByte;
    item.tag2 = formBit;
    item.text = headword.c_str();
    m_index[form].push_back(item);
}

// Expects a key already folded, since Put folds but this does not. A miss leaves the entry
// untouched, yet still counts in lookUps.
bool CWordListDictionary::LookUp(const CStringDyn& word, CLexEntryHandle& entry) {
    ++lookUps;
    auto it = m_entries.find(S(word));
    if (it == m_entries.end()) return false;
    entry.Clear();
    entry.SetKeyText(word);
    for (const TReading& r : it->second)
        if (!entry.AddWord(MakeDictWord(r.root.c_str(), r.pofs, r.inflectionClass, NoFormsMask(),
                                        CFeatureSet(r.features), CStringDyn(), CStringDyn(),
                                        CStringDyn())))
            return false;
    return true;
}

bool CWordListDictionary::LookUpLongest(const CStringDyn&, uint8_t&, CLexEntryHandle&) {
    return false;
}

bool CWordListDictionary::Contains(const CStringDyn& key) { return m_entries.count(S(key)) != 0; }

bool CWordListDictionary::StepEntry(int16_t, uint8_t, CLexEntryHandle&) { return false; }

// Appends to the items without clearing them, and answers from the index whatever HasIndex
// reports.
bool CWordListDictionary::QueryIndex(const CStringDyn& key, CTaggedTextArray& items) {
    auto it = m_index.find(S(key));
    if (it == m_index.end()) return false;
    for (const TTaggedText& item : it->second) items.Add(item);
    return true;
}

// A single verb "hablar" with part of speech 3 gives "hablar/3;", and an entry without words gives
// an empty string.
std::string Roots(const CLexEntryHandle& entry) {
    std::string result;
    for (uint8_t i = 0; i < entry.WordCount(); ++i)
        result += S(entry.WordRoot(i)) + "/" + std::to_string(entry.WordPofS(i, false)) + ";";
    return result;
}

CLanguageInflector::CLanguageInflector(int32_t language, const std::string& sourceFile,
                                       CDictionaryBase* dictionaries) {
    // The table must be in the folder before the reference is made, as the status is checked
    // straight after.
    m_folder.Put(S(InflectionTableName(language)), TableFromSource(sourceFile));
    m_ref = MakeInflectorRef(&m_loader, dictionaries, language);
    EXPECT_EQ(m_ref.Status(), 0) << sourceFile;
}

std::string CLanguageInflector::Form(const std::string& root, uint8_t pofs,
                                     uint8_t inflectionClass, uint8_t maskByte, uint8_t formBit,
                                     uint32_t features) const {
    CDictWordHandle word = MakeDictWord(root.c_str(), pofs, inflectionClass, NoFormsMask(),
                                        CFeatureSet(features), CStringDyn(), CStringDyn(),
                                        CStringDyn());
    // The form goes in holding the root and is changed in place; the text returned in extra is put
    // before it.
    CStringDyn form = root.c_str();
    CStringDyn extra;
    bool found = false;
    Get()->GenerateForm(form, word, maskByte, formBit, found, extra);
    return found ? S(extra) + S(form) : "<none>";
}

} // namespace qztest
