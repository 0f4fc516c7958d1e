/*
 * Moves a lexical entry into the bytes of a table record and back. On the way out BeforeWrite
 * flattens each word with FieldsOf and has EncodeEntryRecord fill the buffer; on the way in
 * AfterRead takes the bytes apart, lets SettleEntryWords tidy the words and rebuilds them with
 * WordOf. The form chosen at construction steers both directions. Length is meaningful only after
 * BeforeWrite, which sets it.
 */
#include "storage/EntryCodec.h"

#include <bit>
#include <new>
#include <utility>

#include "core/AllocFault.h"
#include "core/NamedAttrList.h"
#include "core/Status.h"
#include "lang/FeatureTable.h"
#include "model/DictWord.h"
#include "model/DictWordHandle.h"
#include "model/EntryHandle.h"
#include "model/FileEntry.h"
#include "storage/TableError.h"

namespace {

// Collects the fields of both forms; the encoder leaves out those that the compact form has no
// room for.
TEntryRecordWord FieldsOf(const CDictWordHandle& word) {
    TEntryRecordWord w;
    w.root = word.Root();
    w.pofs = word.PofS();
    w.formCode = word.FormCode();
    w.inflection = word.InflectionText();
    w.dictByte = word.DictByte();
    w.attributes = word.Attributes().ToText();
    w.extra = word.ExtraText();
    w.note = word.DictNote();
    w.codeA = word.CodeA();
    w.codeB = word.CodeB();
    w.fileText = word.FileText();
    w.fileValue = word.FileValue();
    return w;
}

constexpr uint8_t kNounPofS = 1;
// The gender bits of a noun's features: masculine 2048, feminine 4096,
// neuter 8192.
constexpr std::pair<const char*, uint32_t> kNounGenderBits[] = {
    {"Masculine", 11}, {"Feminine", 12}, {"Neuter", 13}};

// The lexical features that the word's attributes name for its part of
// speech: the lowest bit of each feature's mask; a noun's gender attribute
// sets its gender bit.
CFeatureSet FeaturesOf(const CNamedAttrList& attributes, uint8_t pofs) {
    CFeatureSet features;
    for (uint32_t i = 0; i < attributes.GetCount(); ++i) {
        const CStringDyn& name = attributes.GetAt(i).Name();
        if (name.IsEmpty()) continue;
        // The trailing zero count turns a mask into a bit number: a mask of 12 (binary 1100) sets
        // feature 2. A name found here skips the gender check.
        if (const uint32_t mask = FeatureFromName(name, pofs))
            features.Set(static_cast<uint32_t>(std::countr_zero(mask)), true);
        else if (pofs == kNounPofS)
            // A noun's gender has no row in the feature table; it is kept in
            // the bits the inflection guesser and the rules read, so that a
            // gender the dictionary states is not guessed from the ending.
            for (const auto& [gender, bit] : kNounGenderBits)
                if (name == gender) features.Set(bit, true);
    }
    return features;
}

// A dictionary-file word from the fields of a record.
CEntryHandle WordOf(const TEntryRecordWord& w, EEntryRecordForm form) {
    const CNamedAttrList attributes(w.attributes);
    CEntryHandle word(w.root, w.pofs, w.formCode, NoFormsMask(), FeaturesOf(attributes, w.pofs),
                      w.inflection, w.extra, w.note);
    if (!word.Body()) return word;
    word.AttributesRef() = attributes;
    // A compact record holds no values for these fields, so the word keeps what its constructor
    // gave it.
    if (form == EEntryRecordForm::Full) {
        word.SetDictByte(w.dictByte);
        word.SetCodeA(w.codeA);
        word.SetCodeB(w.codeB);
        word.SetFileValue(w.fileValue);
        word.SetFileText(w.fileText);
    }
    return word;
}

} // namespace

CEntryCodec::CEntryCodec(int32_t sourceLanguage, int32_t targetLanguage)
    : CEntryCodec(sourceLanguage, targetLanguage, EEntryRecordForm::Full) {}

// NewEntry reads m_source and m_target, so both must stay declared before m_entry: members are
// initialized in the order of their declaration.
CEntryCodec::CEntryCodec(int32_t sourceLanguage, int32_t targetLanguage, EEntryRecordForm form)
    : m_form(form), m_source(sourceLanguage), m_target(targetLanguage), m_entry(NewEntry()) {}

CEntryCodec::~CEntryCodec() = default;

CFileEntryHandle CEntryCodec::NewEntry() const {
    return CFileEntryHandle(new (qzfault::kMayFail) CFileEntry(1, m_source, m_target));
}

const char* CEntryCodec::Data() {
    return Capacity() != 0 ? Buffer(0) : nullptr;
}

void CEntryCodec::SetEntry(CLexEntryHandle& entry) {
    // The qualified call picks the base class's assignment, because the argument is a
    // CLexEntryHandle and not the CFileEntryHandle that m_entry is.
    m_entry.CLexEntryHandle::operator=(entry);
}

void CEntryCodec::GetEntry(CLexEntryHandle& entry) {
    entry = m_entry;
}

uint16_t CEntryCodec::Length() {
    return m_length;
}

// The stored key and m_length are left alone, so KeyText falls back to the stored key afterwards.
void CEntryCodec::Clear() {
    m_trailer.clear();
    m_entry.Clear();
}

CStringDyn CEntryCodec::KeyText() {
    // The first word alone decides the key, so the order of the words matters to the table.
    if (m_entry.WordCount() > 0)
        return FoldedEntryKey(m_entry.WordRoot(0), m_entry.SourceLanguage());
    CStringDyn key = m_key;
    if (key.Length() > EntryRecordLimits::MaxKey) key.KeepMid(0, EntryRecordLimits::MaxKey);
    return key;
}

void CEntryCodec::SetKeyText(const CStringDyn& key) {
    m_key = key;
}

void CEntryCodec::BeforeWrite() {
    // Reset first, so that each early exit below leaves a length of 0.
    m_length = 0;
    std::vector<TEntryRecordWord> words;
    for (uint8_t i = 0; i < m_entry.WordCount(); ++i)
        if (const CDictWordHandle* word = m_entry.WordAt(i)) words.push_back(FieldsOf(*word));
    // The size counts the kept trailer, but the encoder writes none: with a trailer of 10 bytes
    // the buffer is asked for 10 bytes more than the record fills. The length therefore comes from
    // what was written, not from this size.
    const std::size_t size = EntryRecordSize(m_form, words, m_trailer.size());
    char* buffer = Buffer(static_cast<uint32_t>(size));
    if (buffer == nullptr) return; // status 15 from Buffer
    const std::size_t written = EncodeEntryRecord(m_form, KeyText(), words, buffer, size);
    if (written == 0 || !FitLength(written, m_length)) SetStatus(TBL_BAD_WRITE_PARAMETERS);
}

void CEntryCodec::AfterRead() {
    // The old trailer and entry go before anything can fail, so a failed read cannot show the
    // previous record's content.
    m_trailer.clear();
    m_entry = NewEntry();
    TEntryRecordImage image;
    const char* data = Capacity() != 0 ? Buffer(0) : nullptr;
    if (!DecodeEntryRecord(m_form, data, ReadLength(), image)) {
        SetStatus(TBL_CORRUPT_FILE);
        return;
    }
    // Has to run before the words are built, since it may drop, add or reorder them.
    SettleEntryWords(m_form, image.key, m_source, image.words);
    CFileEntryHandle entry = NewEntry();
    for (const TEntryRecordWord& w : image.words) {
        const CDictWordHandle word = WordOf(w, m_form);
        if (word.IsEmpty() || !entry.AddWord(word)) {
            SetStatus(qzstatus::kNoMemory);
            return;
        }
    }
    // Assigned only once every word is in place; running out of memory midway leaves the empty
    // entry from above.
    m_trailer = image.trailer;
    m_entry = entry;
}
