/*
 * Gives read access to a dictionary kept in two files beside each other, the entries (IDD) and the
 * word-form index (IID). A look-up goes through the reader, which decodes the record into m_codec,
 * and GetEntry then fills the caller's entry from there. The codec and the reader's position are
 * shared by the look-ups and the filters, so an entry must be fetched before the next read.
 * Stepping works on two levels: from key to key in the files, and from headword to headword among
 * the readings of one entry. The editing calls are refused.
 */
#include "storage/Dictionary700.h"
#include "core/AllocFault.h"

#include <new>
#include <string_view>

#include "core/CharTables.h"
#include "core/FileSystem.h"
#include "core/LangString.h"
#include "core/OutputMessage.h"
#include "lang/LanguageTable.h"
#include "model/DictWordHandle.h"
#include "model/FileEntry.h"
#include "model/LexEntryHandle.h"
#include "storage/DictIndexFileSet.h"
#include "storage/EditorRecord.h"
#include "storage/TableError.h"

namespace {

constexpr unsigned char kSharpS = 0xDF;

std::string_view View(const CStringDyn& text) {
    return {text.Data(), text.Length()};
}

// Gives the form in which keys are searched; words that differ in accents or case fall together
// here.
CStringDyn FoldIn(const CStringDyn& word, int32_t language) {
    CLangString folded(word, language);
    folded.StripAccents();
    folded.ToUpper();
    return CStringDyn(static_cast<const CStringDyn&>(folded));
}

// The text with every sharp s written twice.
std::string DoubledSharpS(const CStringDyn& text) {
    // The doubled letter makes a sharp s count as two places when CompareHeadwords compares
    // positions and lengths.
    std::string out;
    out.reserve(text.Length() + 4u);
    for (uint16_t i = 0; i < text.Length(); ++i) {
        out += text[i];
        if (static_cast<unsigned char>(text[i]) == kSharpS) out += text[i];
    }
    return out;
}

// Accent and case are taken away, so the first pass of CompareHeadwords sees bare letters.
unsigned char PrimaryKey(char c) {
    return LowerCaseMap[BaseLetter(static_cast<unsigned char>(c))];
}

// The roots of the entry's readings that lie after (forward) or before the
// word in headword order; the nearest of them, or empty.
CStringDyn NearestHeadwordInEntry(const CStringDyn& word, const CLexEntryHandle& entry,
                                  bool forward) {
    const int32_t language = entry.SourceLanguage();
    const CStringDyn foldedWord = FoldIn(word, language);
    // The sign CompareHeadwords gives for a root farther away than the best one; the opposite sign
    // therefore marks a nearer root.
    const int16_t beyond = forward ? 1 : -1;
    CStringDyn best;
    bool found = false;
    for (uint8_t i = 0; i < entry.WordCount(); ++i) {
        const CStringDyn root = entry.WordRoot(i);
        const int order = CompareDict700Keys(View(FoldIn(root, language)), View(foldedWord));
        // The folded keys decide first. CompareHeadwords is asked only when they are equal, which
        // orders spellings that share one key, such as Masse and Maße.
        const bool candidate =
            forward ? order > 0 || (order == 0 && CDictionary700::CompareHeadwords(root, word) == 1)
                    : order < 0 || (order == 0 && CDictionary700::CompareHeadwords(root, word) == -1);
        if (!candidate) continue;
        // Forward keeps the first of equal candidates, backward the last.
        const int16_t versusBest = found ? CDictionary700::CompareHeadwords(root, best) : 0;
        if (!found || versusBest == -beyond || (!forward && versusBest == 0)) {
            best = root;
            found = true;
        }
    }
    return best;
}

} // namespace

namespace {

// What is wrong with a file that did not open, in words that follow its
// name.
CStringDyn FaultWords(EDict700Fault fault, const CStringDyn& path) {
    switch (fault) {
    case EDict700Fault::None: break;
    case EDict700Fault::Missing: {
        // Missing, a folder, a link that leads nowhere, no permission.
        const CStringDyn why = FileProblem(kDirBase, path);
        return why.IsEmpty() ? CStringDyn("cannot be opened") : why;
    }
    case EDict700Fault::Unreadable: return "cannot be read";
    case EDict700Fault::Damaged: return "is damaged";
    case EDict700Fault::OtherVersion: return "is of another version";
    }
    return CStringDyn();
}

// The fault of a reader that opened or not: a file cut short in its records
// is no whole file.
EDict700Fault WholeFileFault(const CDictionary700File& file) {
    // Asked first, so a file cut short counts as damaged whatever Fault says.
    if (file.IsCutShort()) return EDict700Fault::Damaged;
    return file.Fault();
}

} // namespace

// Opens both files and sorts out what their faults mean. A fault of the data file is an error for
// either use, and the index is judged only when the data file has none. A general dictionary needs
// both files whole; an added one is not checked for being cut short and can do without its index.
// The object exists even after a failure, so the caller has to ask HasError.
CDictionary700::CDictionary700(int32_t sourceLanguage, int32_t targetLanguage,
                               const CStringDyn& basePath, EDict700Use use)
    : CDictionaryBase(sourceLanguage, targetLanguage), m_codec(sourceLanguage, targetLanguage),
      m_basePath(basePath) {
    SetWritable(false);
    SetEnabled(true);
    SetShared(LiesInSharedDir(basePath));
    const CStringDyn dataPath = basePath.WithExtension("IDD");
    const CStringDyn indexPath = basePath.WithExtension("IID");
    // The reader gets the address of m_codec and decodes into it, so the codec must live as long
    // as the reader.
    m_reader = std::make_unique<CDictionary700File>(dataPath, &m_codec, EDict700Variant::Data);
    m_index = std::make_unique<CDictIndexFileSet>(SingleFileStore, indexPath, sourceLanguage);
    SetError(m_reader->TakeStatus());
    const bool general = use == EDict700Use::General;
    const CDictionary700File& index = *m_index->SingleFile();
    const EDict700Fault dataFault = general ? WholeFileFault(*m_reader) : m_reader->Fault();
    const EDict700Fault indexFault = general ? WholeFileFault(index) : index.Fault();
    if (dataFault != EDict700Fault::None) {
        m_problemFile = dataPath.FileName();
        m_problem = FaultWords(dataFault, dataPath);
        // Keeps a code the reader has already given and adds a general one only when there is
        // none.
        if (!HasError()) SetError(TBL_CORRUPT_FILE);
    } else if (indexFault != EDict700Fault::None) {
        // An added dictionary with no index file passes without a message. That case is recognised
        // below by this very text, so the wording and the comparison have to change together.
        const CStringDyn why = FaultWords(indexFault, indexPath);
        if (general) {
            m_problemFile = indexPath.FileName();
            m_problem = why;
            SetError(TBL_CORRUPT_FILE);
        } else if (why != "is missing") {
            // An added dictionary goes on without its word forms.
            OutputMessage(
                ("Dictionary " + indexPath.FileName() + " " + why + "; its word forms are not used")
                    .c_str());
        }
    }
    if (!HasError()) AbbreviationSet().AddList(m_reader->AbbreviationList());
}

// Stops at the first file with a fault, the data file before the index, and fills file and why for
// that one; on success both stay as they were. It does not ask whether the records are cut short,
// as the constructor does for a general dictionary.
bool CDictionary700::CheckGeneralFiles(const CStringDyn& basePath, CStringDyn& file, CStringDyn& why) {
    for (const char* extension : {"IDD", "IID"}) {
        const CStringDyn path = basePath.WithExtension(extension);
        const EDict700Fault fault = CDictionary700File::CheckHeader(path);
        if (fault == EDict700Fault::None) continue;
        file = path.FileName();
        why = FaultWords(fault, path);
        return false;
    }
    return true;
}

CDictionary700::~CDictionary700() = default;

CStringDyn CDictionary700::Fold(const CStringDyn& word) const {
    return FoldIn(word, SourceLanguage());
}

CFileEntryHandle CDictionary700::NewEntry() const {
    return CFileEntryHandle(new (qzfault::kMayFail) CFileEntry(1, SourceLanguage(), TargetLanguage()));
}

// Null when the index did not open, so callers have to test the result before use.
CDictionary700File* CDictionary700::IndexFile() const {
    CDictionary700File* file = m_index ? m_index->SingleFile() : nullptr;
    return file && file->IsOpen() ? file : nullptr;
}

int16_t CDictionary700::FileFault(int16_t error) {
    // The data reader's codes become table codes first: they share numbers
    // with table codes that say nothing of the file.
    return CDictionaryBase::FileFault(TableStatusOfReader(error, EDict700Variant::Data));
}

// Has to follow a reader call before HasError is asked, because the reader keeps its status to
// itself.
void CDictionary700::TakeReaderStatus() {
    SetError(m_reader->TakeStatus());
}

// Takes the key as it is, without folding, so the caller passes it in stored form. A record that
// yields no words counts as not found.
bool CDictionary700::LookUp(const CStringDyn& key, CLexEntryHandle& entry) {
    const bool read = m_reader->ReadKeyRecord(key);
    TakeReaderStatus();
    if (!read || HasError()) return false;
    m_codec.GetEntry(entry);
    return entry.WordCount() > 0;
}

// The reader chooses the matching key and sets length; the entry is then fetched as in LookUp.
bool CDictionary700::LookUpLongest(const CStringDyn& text, uint8_t& length,
                                   CLexEntryHandle& entry) {
    const bool read = m_reader->FindLongestPrefix(text, length);
    TakeReaderStatus();
    if (!read || HasError()) return false;
    m_codec.GetEntry(entry);
    return entry.WordCount() > 0;
}

bool CDictionary700::Contains(const CStringDyn& key) {
    // Folds the word itself, in contrast to LookUp.
    const bool found = m_reader->HasKey(Fold(key));
    TakeReaderStatus();
    return found;
}

// Moves to the nearest entry in the given direction whose first reading has the wanted pofs, 0
// accepting whatever comes. The entry passed in is both the start and the result: entries that do
// not match are decoded into it too, so after a false answer it may hold the last one passed over.
bool CDictionary700::StepEntry(int16_t direction, uint8_t pofs, CLexEntryHandle& entry) {
    CStringDyn start = entry.KeyText();
    if (start.IsEmpty()) start = entry.WordRoot(0);
    // HasKey is called for its effect as well: it places the reader on the key, and
    // CurrentPosition takes the start from there.
    if (!m_reader->HasKey(Fold(start))) return false;
    TDict700Position position = m_reader->CurrentPosition();
    for (;;) {
        const bool moved = direction > 0 ? m_reader->StepForward(position)
                                         : m_reader->StepBackward(position);
        if (!moved) return false;
        m_codec.GetEntry(entry);
        if (pofs == 0 || entry.WordPofS(0, true) == pofs) break;
    }
    // The next call starts from the entry's key text, so it must name the entry just reached.
    entry.SetKeyText(entry.WordRoot(0));
    return true;
}

// The key goes to the index unfolded, and the stored key it reports is dropped. False covers both
// an absent index and an absent key.
bool CDictionary700::QueryIndex(const CStringDyn& key, CTaggedTextArray& items) {
    if (!m_index) return false;
    CStringDyn found;
    return m_index->Lookup(key, found, items);
}

bool CDictionary700::HasIndex() {
    const CDictionary700File* file = IndexFile();
    return file && file->KeyCount() != 0;
}

// The filter keeps a plain pointer to this dictionary, which therefore has to outlive it.
std::unique_ptr<CEntryFilter> CDictionary700::CreateFilter() {
    auto filter = std::make_unique<CDictionary700Filter>(this);
    if (filter->Status() != 0) return nullptr;
    return filter;
}

CWordSet& CDictionary700::Abbreviations() {
    return AbbreviationSet();
}

int32_t CDictionary700::EntryCount() {
    return m_reader->KeyCount();
}

// The value comes from the reader's current position, so it can differ from one look-up to the
// next.
int32_t CDictionary700::ExtraCount() {
    return m_reader->PositionOrdinal();
}

CStringDyn CDictionary700::KeyAtPosition(int16_t position) {
    const CStringDyn key = m_reader->KeyAtOrdinal(position);
    TakeReaderStatus();
    return key;
}

TDictInfo CDictionary700::GetInfo() {
    // The name is the base path's file name without its first two characters: abcdef gives cdef.
    return TDictInfo(PathFileName(m_basePath).Mid(2), m_reader->Title(),
                     LanguageToWinLangId(SourceLanguage()), LanguageToWinLangId(TargetLanguage()),
                     0, 0, IsShared() ? 1 : 0, IsEnabled() ? 1 : 0);
}

bool CDictionary700::CollectInfo(CDictInfoArray& infos) {
    infos.Add(GetInfo());
    return true;
}

// The folded key can lead to an entry that holds only other spellings, so the roots are compared
// exactly. With only Masse in the entry, Maße reaches it through MASSE but is not a headword.
bool CDictionary700::HasHeadword(int16_t, const CStringDyn& word) {
    CFileEntryHandle entry = NewEntry();
    if (!LookUpExact(Fold(word), entry)) return false;
    for (uint8_t i = 0; i < entry.WordCount(); ++i)
        if (entry.WordRoot(i).Compare(word, CompareExact) == CompareEqual) return true;
    return false;
}

// An absent word gives an empty set that still carries the two language ids.
CEntryRecordSet CDictionary700::GetEntryRecords(int16_t, const CStringDyn& word) {
    CEntryRecordSet set(LanguageToWinLangId(SourceLanguage()), LanguageToWinLangId(TargetLanguage()));
    CFileEntryHandle entry = NewEntry();
    if (!LookUpExact(Fold(word), entry)) return set;
    (void)AppendEditorRecords(entry, word, set);
    return set;
}

CEntryRecordSet CDictionary700::ReadEntryRecords(int16_t index, const CStringDyn& word) {
    return GetEntryRecords(index, word);
}

// This and the next three calls refuse without touching the arrays passed in, so callers find no
// changed word forms there.
int16_t CDictionary700::AddEntryRecords(int16_t, const CStringDyn&, const CEntryRecordSet*,
                                        CTaggedTextPairArray*) {
    return ReadOnlyEdit;
}

int16_t CDictionary700::ReplaceEntryRecords(int16_t, const CStringDyn&, const CEntryRecordSet*,
                                            CTaggedTextPairArray*, CTaggedTextPairArray*) {
    return ReadOnlyEdit;
}

int16_t CDictionary700::ChangeEntryRecords(int16_t, const CStringDyn&, const CEntryRecordSet*,
                                           CTaggedTextPairArray*, CTaggedTextPairArray*) {
    return ReadOnlyEdit;
}

int16_t CDictionary700::DeleteEntryRecord(int16_t, const CStringDyn&, CTaggedTextPairArray*) {
    return ReadOnlyEdit;
}

// Reports success, as the editing calls here take hold of nothing that would need releasing.
int16_t CDictionary700::ReleaseHeadword(int16_t, const CStringDyn&) {
    return 0;
}

// Returns the neighbouring key and fills the entry from its record. At the end of the file, or
// when the record cannot be read, the result is empty and the entry is left as it was.
CStringDyn CDictionary700::StepKey(int16_t direction, const CStringDyn& key,
                                   CLexEntryHandle& entry) {
    const CStringDyn folded = Fold(key);
    const CStringDyn next = direction > 0 ? m_reader->KeyAfter(folded) : m_reader->KeyBefore(folded);
    if (next.IsEmpty() || !m_reader->ReadKeyRecord(next)) return CStringDyn();
    m_codec.GetEntry(entry);
    return next;
}

CStringDyn CDictionary700::NextHeadwordInEntry(const CStringDyn& word, const CLexEntryHandle& entry) {
    return NearestHeadwordInEntry(word, entry, true);
}

CStringDyn CDictionary700::PreviousHeadwordInEntry(const CStringDyn& word,
                                                   const CLexEntryHandle& entry) {
    return NearestHeadwordInEntry(word, entry, false);
}

CStringDyn CDictionary700::NextHeadwordIn(int16_t, const CStringDyn& word) {
    return NearestHeadword(word, true);
}

CStringDyn CDictionary700::PreviousHeadwordIn(int16_t, const CStringDyn& word) {
    return NearestHeadword(word, false);
}

CStringDyn CDictionary700::NearestHeadword(const CStringDyn& word, bool forward) {
    // First among the readings of the word's own entry, then in the entry of
    // the next (previous) key.
    CFileEntryHandle entry = NewEntry();
    // The result of the look-up is ignored on purpose: for a word without an entry the readings
    // give no candidate, and the search goes on with the neighbouring key.
    const CStringDyn folded = Fold(word);
    (void)LookUpExact(folded, entry);
    CStringDyn nearest = NearestHeadwordInEntry(word, entry, forward);
    if (!nearest.IsEmpty()) return nearest;
    // Removes the readings of the word's own entry before the neighbour's are loaded.
    entry.Clear();
    if (StepKey(forward ? 1 : -1, folded, entry).IsEmpty()) return CStringDyn();
    // The same search picks the right end of the neighbouring entry: its first headword going
    // forward, its last going backward.
    return NearestHeadwordInEntry(word, entry, forward);
}

CStringDyn CDictionary700::NextHeadword(const CStringDyn& word) {
    return NextHeadwordIn(0, word);
}

CStringDyn CDictionary700::PreviousHeadword(const CStringDyn& word) {
    return PreviousHeadwordIn(0, word);
}

// Orders headwords in passes and returns -1, 0 or 1: bare letters first, then length, then the
// collation rank, which settles accents and case. For ab and Abc the letters agree as far as both
// go, so the shorter ab comes first and the ranks are not consulted.
int16_t CDictionary700::CompareHeadwords(const CStringDyn& a, const CStringDyn& b) {
    if (a.Compare(b, CompareExact) == CompareEqual) return 0;
    const std::string x = DoubledSharpS(a);
    const std::string y = DoubledSharpS(b);
    // An empty text sorts before one with characters.
    if (x.empty() || y.empty()) return x.empty() == y.empty() ? 0 : (x.empty() ? -1 : 1);
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char kx = PrimaryKey(x[i]);
        const unsigned char ky = PrimaryKey(y[i]);
        if (kx != ky) return kx < ky ? -1 : 1;
    }
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    // Both texts have the same length from here on, so n covers them completely.
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char rx = CollationRank[static_cast<unsigned char>(x[i])];
        const unsigned char ry = CollationRank[static_cast<unsigned char>(y[i])];
        if (rx != ry) return rx < ry ? -1 : 1;
    }
    // Reached by texts that differ as bytes but agree in the ranks, so 0 does not prove them
    // identical.
    return 0;
}

// Key browsing folds as the look-ups do (accents stripped, then upper
// case), so that a word with a German sharp s reaches its key ("SS").
bool CDictionary700::FindKey(const CStringDyn& word, uint8_t& inMain) {
    const CStringDyn folded = Fold(word);
    if (m_reader->HasKey(folded)) {
        inMain = 1;
        return true;
    }
    // The data file has precedence when both files hold the key. If neither does, inMain keeps its
    // old value, so it means something only after true.
    CDictionary700File* index = IndexFile();
    if (index && index->HasKey(folded)) {
        inMain = 0;
        return true;
    }
    return false;
}

CStringDyn CDictionary700::SeekKey(const CStringDyn& word, uint8_t& inMain) {
    return KeyOrNeighbour(word, Fold(word), inMain);
}

CStringDyn CDictionary700::NextKey(const CStringDyn& word, uint8_t& inMain) {
    return NearestKey(word, inMain, true);
}

CStringDyn CDictionary700::PreviousKey(const CStringDyn& word, uint8_t& inMain) {
    return NearestKey(word, inMain, false);
}

// Asks both files for the key beside the word and returns the nearer one, so stepping runs through
// the two key lists as if they were merged. inMain tells the source: 1 for the data file, 0 for
// the index.
CStringDyn CDictionary700::NearestKey(const CStringDyn& word, uint8_t& inMain, bool forward) {
    const CStringDyn folded = Fold(word);
    const auto beside = [&](CDictionary700File& file) {
        return forward ? file.KeyAfter(folded) : file.KeyBefore(folded);
    };
    const CStringDyn m = beside(*m_reader);
    CDictionary700File* index = IndexFile();
    const CStringDyn x = index ? beside(*index) : CStringDyn();
    // The nearer of the two; the data file's on a tie.
    const int order = CompareDict700Keys(View(x), View(m));
    // Going forward from B with D in the data file and C in the index, order is below 0 and C is
    // returned with inMain 0. If neither file has a further key, the result is empty, also with
    // inMain 0.
    if (m.IsEmpty() || (!x.IsEmpty() && (forward ? order < 0 : order > 0))) {
        inMain = 0;
        return x;
    }
    inMain = 1;
    return m;
}

// Starts where the dictionary's reader stands at this moment. Without an owner the status is 1,
// which makes CreateFilter return null.
CDictionary700Filter::CDictionary700Filter(CDictionary700* owner) : m_owner(owner) {
    if (owner == nullptr)
        SetStatus(1);
    else
        m_position = owner->DataFile().CurrentPosition();
}

// Prefers the dictionary's error, taking it over, and otherwise uses the entry's own status. The
// answer is false in either case, so callers can return it directly.
bool CDictionary700Filter::Failed(CLexEntryHandle& entry) {
    SetStatus(m_owner->HasError() ? m_owner->TakeError() : entry.Status());
    return false;
}

bool CDictionary700Filter::Seek(CLexEntryHandle& entry, const CStringDyn& word) {
    if (!m_owner) return false;
    // The word is looked up unfolded, and a failure leaves the filter's position where it was.
    if (!m_owner->LookUp(word, entry)) return Failed(entry);
    m_position = m_owner->DataFile().CurrentPosition();
    return true;
}

// The filter steps from its own m_position, so look-ups made in the dictionary meanwhile do not
// lose its place. The decoded record is in the shared codec, however, and has to be fetched
// straight after the move.
bool CDictionary700Filter::Step(CLexEntryHandle& entry, bool forward) {
    if (!m_owner) return false;
    CDictionary700File& file = m_owner->DataFile();
    const bool moved = forward ? file.StepForward(m_position) : file.StepBackward(m_position);
    if (!moved) return Failed(entry);
    m_owner->Codec().GetEntry(entry);
    return true;
}

bool CDictionary700Filter::Next(CLexEntryHandle& entry) {
    return Step(entry, true);
}

bool CDictionary700Filter::Previous(CLexEntryHandle& entry) {
    return Step(entry, false);
}

// Reads the record at the filter's position again without moving on. The entry is cleared first,
// so a failed read leaves it empty instead of with old readings.
bool CDictionary700Filter::ReadCurrent(CLexEntryHandle& entry) {
    if (!m_owner) return false;
    entry.Clear();
    if (!m_owner->DataFile().ReadAtPosition(m_position)) {
        SetStatus(m_owner->TakeError());
        return false;
    }
    m_owner->Codec().GetEntry(entry);
    return true;
}
