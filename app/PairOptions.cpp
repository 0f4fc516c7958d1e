/*
 * Keeps translation options and dictionary lists as records, one per engine and language pair, and
 * moves them between the configuration text, the engine and the active window. A document set
 * works with its first record, while an application set holds a record for each pair. ParseLine
 * fills records from text, SyncDictionaries reconciles their dictionary lists with what an engine
 * reports, and ApplyRecord hands them to an engine session and reads back the result. The
 * synchronised flag of a record decides whether its list is compared again, so code that moves a
 * record to another engine session must clear it first.
 */
#include "app/PairOptions.h"

#include <algorithm>
#include <array>
#include <new>

#include "app/AppConfig.h"
#include "app/ConfigKeywords.h"
#include "app/OptionsWindow.h"
#include "app/XlatorManager.h"
#include "core/AllocFault.h"
#include "core/ConfigLine.h"
#include "core/TextReader.h"
#include "engine/EngineApi.h"
#include "lang/XlatorRegistry.h"
#include "storage/TableError.h"

namespace {

CStringDyn Narrow(const CStr16& text) { return StrDynFromStr16(text); }
CStr16 Wide(const CStringDyn& text) { return Str16FromStrDyn(text); }

CStringDyn Line(const CStringDyn& keyword, const CStringDyn& text) { return keyword + text; }
CStringDyn Line(const CStringDyn& keyword, int32_t number) { return keyword + CStringDyn(number); }

// The legacy values of the option "Address", by the row's value.
const char* AddressValue(int value) {
    static const std::array<const char*, 4> kNames = {"Formal", "Familiar", "Formal Plural",
                                                       "Familiar Plural"};
    return value >= 0 && value < 4 ? kNames[size_t(value)] : kNames[0];
}

// The room a count line asks for, within reason for a file from outside;
// 0 for none.
uint32_t RoomFor(const CStringDyn& value) {
    const int32_t count = ParseConfigNumber(value);
    return count >= 1 ? uint32_t(std::min(count, 4096)) : 0;
}

} // namespace

// --- construction and copying ---------------------------------------------------------------

// A set that could not make its record keeps kNoRecords in its status, which the dialogs read.
CPairOptions::CPairOptions(uint8_t kind) : m_kind(kind) { (void)MakeRecords(1); }

// The set keeps the pointer, not a copy of the handle, so the translator must outlive the set and
// the sets assigned from it. The new record has an empty list, which the synchronisation fills
// with the engine's own dictionaries; a null translator leaves it empty.
CPairOptions::CPairOptions(const CXlatorHandle* translator, uint8_t kind)
    : m_kind(kind), m_translator(translator) {
    // As above.
    (void)MakeRecords(1);
    SyncDictionaries(0, translator);
    // GetDictRef, AddDictRef and RemoveDictRef do nothing while this is 0.
    m_filled = 1;
}

// The old records are dropped first, so a failure leaves an empty set rather than the previous
// contents. Both ways of failing end with no records and kNoRecords in the status; success does
// not reset a status set earlier.
bool CPairOptions::MakeRecords(size_t n) {
    m_records.clear();
    if (qzfault::AllocationFails()) {
        m_status = kNoRecords;
        return false;
    }
    try {
        m_records.resize(n);
        return true;
    } catch (const std::bad_alloc&) {
        m_records.clear();
        m_status = kNoRecords;
        return false;
    }
}

const TPairRecord* CPairOptions::Record(int r) const {
    return ValidRecord(r) ? &m_records[size_t(r)] : nullptr;
}

TPairRecord* CPairOptions::Record(int r) { return ValidRecord(r) ? &m_records[size_t(r)] : nullptr; }

// Records pass only between sets of the same kind. The translator pointer is shared afterwards,
// not duplicated, so both sets refer to the same handle.
void CPairOptions::Assign(const CPairOptions& other) {
    if (this != &other && m_kind == other.m_kind) {
        m_records = other.m_records;
        m_translator = other.m_translator;
    }
    m_filled = 1;
}

// Two records describe the same pair when engine name, version and both languages agree. Without
// withInterface, records that differ just in interface number still match.
bool CPairOptions::SameRecord(const TPairRecord& a, const TPairRecord& b, bool withInterface) {
    return a.engineName == b.engineName && a.engineVersion == b.engineVersion &&
           (!withInterface || a.interfaceNumber == b.interfaceNumber) && a.source == b.source &&
           a.target == b.target;
}

// Takes a document's first record into the application's set, replacing the first record of the
// same pair. When no record matches, a set that already has records stays as it is; an empty set
// gets the incoming record as its only one.
void CPairOptions::MergeRecordFrom(const CPairOptions& document) {
    if (m_kind != kApplicationSet || document.m_records.empty()) return;
    const TPairRecord& incoming = document.m_records[0];
    if (m_records.empty()) {
        if (MakeRecords(1)) m_records[0] = incoming;
        return;
    }
    for (TPairRecord& record : m_records) {
        if (SameRecord(record, incoming, true)) {
            record = incoming;
            return;
        }
    }
}

// Only the two lists are copied, so the document's record keeps its own identity and interface
// number. Its synchronised flag is not touched either: the copied engine indexes come from another
// session and hold good only after ApplyRecord has compared the list again.
void CPairOptions::CopyDefaultsFrom(const CPairOptions& application) {
    if (m_kind != kDocumentSet || m_records.empty()) return;
    TPairRecord& mine = m_records[0];
    for (const TPairRecord& record : application.m_records) {
        if (SameRecord(record, mine, false)) {
            mine.dictionaries = record.dictionaries;
            mine.options = record.options;
            return;
        }
    }
}

void CPairOptions::FreeRecords() { m_records.clear(); }

// --- queries --------------------------------------------------------------------------------

CStringDyn CPairOptions::EngineName(int r) const {
    return ValidRecord(r) ? m_records[size_t(r)].engineName : CStringDyn();
}

CStringDyn CPairOptions::EngineVersion(int r) const {
    return ValidRecord(r) ? m_records[size_t(r)].engineVersion : CStringDyn();
}

int32_t CPairOptions::SourceLanguage(int r) const { return ValidRecord(r) ? m_records[size_t(r)].source : 0; }

int32_t CPairOptions::TargetLanguage(int r) const { return ValidRecord(r) ? m_records[size_t(r)].target : 0; }

// The test for a negative j has to come before the cast, which would turn -1 into 4294967295.
CStringDyn CPairOptions::OptionName(int r, int j) const {
    return ValidRecord(r) && j >= 0 ? m_records[size_t(r)].options.GetAt(uint32_t(j)).name : CStringDyn();
}

CStringDyn CPairOptions::OptionValue(int r, int j) const {
    return ValidRecord(r) && j >= 0 ? m_records[size_t(r)].options.GetAt(uint32_t(j)).value : CStringDyn();
}

CXlatorHandle CPairOptions::GetTranslator() const {
    return m_translator != nullptr ? CXlatorHandle(*m_translator) : CXlatorHandle();
}

// Looks the handle's pair up by the identity its engine reports, interface number included. "Not
// found" is the record count, an index one past the end, which ValidRecord turns down in ApplyTo;
// an empty handle gives the same answer.
int CPairOptions::IndexOf(const CXlatorHandle& handle) const {
    if (handle.IsEmpty()) return int(m_records.size());
    CEnglishOptionLanguage english(handle);
    CEngineApi3* engine = handle.Engine();
    TPairRecord wanted;
    wanted.engineName = Narrow(engine->EngineName(9));
    wanted.engineVersion = Narrow(engine->Version());
    wanted.interfaceNumber = engine->InterfaceVersion();
    wanted.source = handle.SourceLanguage();
    wanted.target = handle.TargetLanguage();
    for (size_t i = 0; i < m_records.size(); ++i)
        if (SameRecord(m_records[i], wanted, true)) return int(i);
    return int(m_records.size());
}

// For an application set this also changes the shared registry: it resets the filters and admits
// interfaces from 2 up. SyncDictionaries calls it for that effect before it opens a pair by
// number.
int CPairOptions::PairCount() const {
    if (m_kind == kDocumentSet) return 1;
    CXlatorManager* manager = TheXlatorManager();
    if (manager == nullptr || manager->Registry() == nullptr) return 0;
    manager->Registry()->ResetFilters();
    manager->Registry()->SetMinInterface(2);
    return manager->CountPairs();
}

// --- changes made by the Options dialog -------------------------------------------------------

void CPairOptions::SetOptionValue(int r, int j, const CStringDyn& value) {
    if (!ValidRecord(r) || j < 0) return;
    COptionValueArray& options = m_records[size_t(r)].options;
    if (uint32_t(j) < options.GetCount()) options.GetAt(uint32_t(j)).value = value;
}

// The list is synchronised before it is indexed, because the comparison can drop, add and so
// renumber entries. An index taken before the first synchronisation may therefore mean another
// dictionary afterwards.
TDictRef CPairOptions::GetDictRef(int r, int i) {
    if (!m_filled || !ValidRecord(r) || i < 0) return TDictRef();
    SyncDictionaries(r);
    return m_records[size_t(r)].dictionaries.GetAt(uint32_t(i));
}

// An index equal to the count is let through, so with three entries index 3 addresses the place
// just after the last one; 4 is ignored.
void CPairOptions::SetDictRef(int r, int i, const TDictRef& entry) {
    if (!ValidRecord(r) || i < 0) return;
    CDictRefArray& list = m_records[size_t(r)].dictionaries;
    if (uint32_t(i) <= list.GetCount()) list.SetAt(uint32_t(i), entry);
}

void CPairOptions::AddDictRef(int r, const TDictRef& entry) {
    if (!m_filled || !ValidRecord(r)) return;
    m_records[size_t(r)].dictionaries.Add(entry);
}

void CPairOptions::RemoveDictRef(int r, int i) {
    if (!m_filled || !ValidRecord(r) || i < 0) return;
    CDictRefArray& list = m_records[size_t(r)].dictionaries;
    if (uint32_t(i) < list.GetCount()) list.RemoveAt(uint32_t(i));
}

// Cuts entries from the end until at most n remain. The comparison is signed and 64 bits wide, so
// a negative n empties the list instead of counting as a huge limit.
void CPairOptions::TrimDictRefs(int r, int n) {
    if (!ValidRecord(r)) return;
    CDictRefArray& list = m_records[size_t(r)].dictionaries;
    while (list.GetCount() > 0 && int64_t(list.GetCount()) > n) list.RemoveAt(list.GetCount() - 1);
}

int CPairOptions::DictCount(int r) {
    if (!ValidRecord(r)) return 0;
    SyncDictionaries(r);
    return int(m_records[size_t(r)].dictionaries.GetCount());
}

// --- handing options to the engine ----------------------------------------------------------------

void CPairOptions::ApplyRecord(const CXlatorHandle& handle, int r) {
    if (handle.IsEmpty() || !ValidRecord(r)) return;
    CEngineApi3* engine = handle.Engine();
    const int32_t session = handle.SessionId();
    CEnglishOptionLanguage english(handle);
    TPairRecord& record = m_records[size_t(r)];

    const int32_t n = std::max(engine->OptionCount(session), 0);
    // Options are matched by name because their positions in the record need not be the engine's.
    // The first saved option of a name wins, and an engine option without a saved one keeps its
    // current value.
    for (int32_t i = 0; i < n; ++i) {
        const CStringDyn name = Narrow(engine->OptionName(session, i));
        for (uint32_t j = 0; j < record.options.GetCount(); ++j) {
            if (record.options.GetAt(j).name == name) {
                engine->SetOptionByName(session, i, Wide(record.options.GetAt(j).value));
                break;
            }
        }
    }
    // The options are read back after setting, so the record ends up with the engine's names,
    // order and accepted values. Saved options the engine does not know disappear here, and an
    // engine with no options leaves the list empty.
    COptionValueArray fresh;
    if (n > 0 && fresh.Reserve(uint32_t(n)))
        for (int32_t i = 0; i < n; ++i)
            fresh.Add(TOptionValue{Narrow(engine->OptionName(session, i)),
                                   Narrow(engine->OptionValueText(session, i))});
    record.options = std::move(fresh);

    // Without this reset SyncDictionaries would return at once for a record compared earlier, and
    // the engine indexes used below could belong to another session.
    record.synchronised = 0;
    SyncDictionaries(r, &handle);

    CIntPairArray order = engine->DictionaryOrder(session);
    // With no order reported, the engine's numbering is taken as the order and each dictionary as
    // active: two dictionaries give (0, 1) and (1, 1).
    if (order.GetCount() == 0) {
        const int32_t count = engine->DictionaryCount(session);
        for (int32_t i = 0; i < count; ++i) order.Add(TIntPair{i, 1});
    }
    const uint32_t e = record.dictionaries.GetCount();
    auto entryPair = [&](uint32_t i) {
        const TDictRef& entry = record.dictionaries.GetAt(i);
        return TIntPair{entry.engineIndex, entry.active ? 1 : 0};
    };
    if (order.GetCount() == e) {
        for (uint32_t i = 0; i < e; ++i) order.SetAt(i, entryPair(i));
    } else {
        while (order.GetCount() < e && order.GetStatus() == 0) order.Add(TIntPair{});
        // When the counts differ, the record's entries take the first e places and the indexes
        // they use are marked, so that the rest can be appended without naming a dictionary twice.
        std::array<bool, 100> used{};
        for (uint32_t i = 0; i < e; ++i) {
            const TIntPair pair = entryPair(i);
            order.SetAt(i, pair);
            if (pair.first >= 0 && pair.first < int32_t(used.size())) used[size_t(pair.first)] = true;
        }
        // The places left over get the unused indexes as inactive. With four places and record
        // entries for indexes 2 and 0, places 0 and 1 hold those, then index 1 goes to place 2 and
        // index 3 to place 3, both with 0.
        uint32_t next = e;
        for (uint32_t index = 0; index < order.GetCount() && next < order.GetCount(); ++index) {
            if (index < used.size() && used[index]) continue;
            order.SetAt(next++, TIntPair{int32_t(index), 0});
        }
    }
    const int32_t status = engine->SetDictionaryOrder(session, order);
    if (status != 0) ShowTableError(TableKindDictionary, status);
}

void CPairOptions::ApplyTo(const CXlatorHandle& handle) {
    const int r = IndexOf(handle);
    if (ValidRecord(r)) ApplyRecord(handle, r);
}

// Makes the record describe the handle's pair, takes over the application's defaults for that pair
// and hands the result to the engine. The identity has to be written before CopyDefaultsFrom,
// which finds the matching defaults by comparing it.
void CPairOptions::InitFromTranslator(const CXlatorHandle& handle) {
    if (m_kind != kDocumentSet || handle.IsEmpty()) return;
    if (m_records.empty() && !MakeRecords(1)) return;
    {
        CEnglishOptionLanguage english(handle);
        CEngineApi3* engine = handle.Engine();
        TPairRecord& record = m_records[0];
        record.engineName = Narrow(engine->EngineName(9));
        record.engineVersion = Narrow(engine->Version());
        record.interfaceNumber = engine->InterfaceVersion();
        record.source = handle.SourceLanguage();
        record.target = handle.TargetLanguage();
        if (const CAppConfig* config = TheAppConfig()) CopyDefaultsFrom(*config);
    }
    ApplyFirst(handle);
}

// A window with its own options takes the set, and the set's translator, if there is one, is
// brought into line as well. Otherwise the options go to a copy of the window's translator, which
// must be handed back for the window to use it.
void CPairOptions::ApplyToActiveWindow() {
    if (m_kind != kDocumentSet) return;
    COptionsWindow* window = ActiveOptionsWindow();
    if (window == nullptr) return;
    if (window->HasOwnOptions()) {
        window->SetOptions(*this);
        if (m_translator != nullptr) ApplyFirst(*m_translator);
    } else if (window->HasTranslator()) {
        CXlatorHandle translator = window->GetTranslator();
        ApplyFirst(translator);
        window->SetTranslator(translator);
    }
}

// Brings a record's dictionary list into line with an engine. The handle passed in comes first,
// then for an application set the pair opened by number r, then the set's own translator. Saved
// entries keep their order and active state; dictionaries the list lacks are added after them.
void CPairOptions::SyncDictionaries(int r, const CXlatorHandle* handle) {
    if (!ValidRecord(r) || m_records[size_t(r)].synchronised) return;
    // Declared at this level because handle may point to it until the function ends.
    CXlatorHandle opened;
    if (handle == nullptr && m_kind == kApplicationSet) {
        if (CXlatorManager* manager = TheXlatorManager()) {
            // Pair numbers follow the records only under the filters the
            // records were built with.
            (void)PairCount();
            opened = manager->OpenPair(r);
            if (!opened.IsEmpty()) handle = &opened;
        }
    }
    if (handle == nullptr) handle = m_translator;
    if (handle == nullptr || handle->IsEmpty()) return;

    TPairRecord& record = m_records[size_t(r)];
    CDictRefArray& list = record.dictionaries;
    // Set only once an engine is at hand: a call that finds no translator leaves the flag clear,
    // and a later call tries again.
    record.synchronised = 1;
    CEngineApi3* engine = handle->Engine();
    const int32_t session = handle->SessionId();
    const int32_t g = engine->DictionaryCount(session);
    if (g <= 0) {
        list.RemoveAll();
        return;
    }
    std::vector<TDictInfo> infos;
    infos.reserve(size_t(g));
    for (int32_t i = 0; i < g; ++i) infos.push_back(engine->DictionaryInfo(session, i));

    // Name and shared flag together identify a dictionary, so a shared and a private one of the
    // same name stay apart. A match renews description and index but leaves the active flag as
    // saved; an entry without a match is removed. Going backwards keeps the positions still to be
    // visited valid after a removal.
    for (uint32_t k = list.GetCount(); k-- > 0;) {
        TDictRef& entry = list.GetAt(k);
        bool found = false;
        for (int32_t i = 0; i < g && !found; ++i) {
            const TDictInfo& info = infos[size_t(i)];
            if (info.text1 == entry.name && (info.byte1 != 0) == (entry.shared != 0)) {
                entry.description = info.text2;
                entry.engineIndex = int16_t(i);
                found = true;
            }
        }
        if (!found) list.RemoveAt(k);
    }
    // Two saved entries with the same name and shared flag both match the first such dictionary
    // and so get the same index. The earlier one stays: indexes 0, 2, 0 become 0, 2. The first
    // entry is not tested, having none before it.
    for (uint32_t k = list.GetCount(); k-- > 1;) {
        const int16_t index = list.GetAt(k).engineIndex;
        bool twice = index < 0;
        for (uint32_t earlier = 0; earlier < k && !twice; ++earlier)
            twice = list.GetAt(earlier).engineIndex == index;
        if (twice) list.RemoveAt(k);
    }
    TrimDictRefs(r, g);
    if (int32_t(list.GetCount()) >= g) return;

    // Missing dictionaries are added in the order of the set's own translator, when it has one,
    // even if another handle was compared above. Places beyond that order use the engine's
    // numbering and its own active flag.
    const CIntPairArray order = m_translator != nullptr && !m_translator->IsEmpty()
                                    ? m_translator->Engine()->DictionaryOrder(m_translator->SessionId())
                                    : CIntPairArray();
    for (int32_t i = 0; i < g; ++i) {
        const bool inOrder = uint32_t(i) < order.GetCount();
        // Given three dictionaries, a list holding index 1 and the order (2, 1), (1, 1), (0, 0),
        // the loop adds 2 as active, skips 1 and adds 0 as inactive, so the list ends as 1, 2, 0.
        const int32_t m = inOrder ? order.GetAt(uint32_t(i)).first : i;
        // An order entry outside the engine's dictionaries would index past infos.
        if (m < 0 || m >= g) continue;
        bool present = false;
        for (uint32_t k = 0; k < list.GetCount() && !present; ++k) present = list.GetAt(k).engineIndex == m;
        if (present) continue;
        const TDictInfo& info = infos[size_t(m)];
        TDictRef entry;
        entry.name = info.text1;
        entry.description = info.text2;
        entry.shared = info.byte1 != 0 ? 1 : 0;
        entry.active = (inOrder ? order.GetAt(uint32_t(i)).second != 0 : info.byte4 != 0) ? 1 : 0;
        entry.engineIndex = int16_t(m);
        list.Add(entry);
    }
}

// --- the options block -----------------------------------------------------------------------

void CPairOptions::BlockLines(const CPairOptions* set, std::vector<CStringDyn>& lines) {
    lines.emplace_back(kBlockHeader);
    lines.emplace_back("{");
    if (set != nullptr) {
        const CXlatorHandle* translator = set->m_translator;
        // A document set with a translator is written from the live session, not from its record,
        // so the block shows what the engine uses now. The record only decides whether there are
        // lists: without one, both counts are 0.
        if (set->m_kind == kDocumentSet && translator != nullptr && !translator->IsEmpty()) {
            CEnglishOptionLanguage english(*translator);
            CEngineApi3* engine = translator->Engine();
            const int32_t session = translator->SessionId();
            lines.push_back(Line(FindConfigKeyword(kKwEngineName), Narrow(engine->EngineName(9))));
            lines.push_back(Line(FindConfigKeyword(kKwEngineVersion), Narrow(engine->Version())));
            lines.push_back(Line(FindConfigKeyword(kKwApi), engine->InterfaceVersion()));
            lines.push_back(Line(FindConfigKeyword(kKwSource), translator->SourceLanguage()));
            lines.push_back(Line(FindConfigKeyword(kKwTarget), translator->TargetLanguage()));
            const bool records = !set->m_records.empty();
            const int32_t n = records ? std::max(engine->DictionaryCount(session), 0) : 0;
            lines.push_back(Line(FindConfigKeyword(kKwDictCount), n));
            for (int32_t i = 0; i < n; ++i) {
                const TDictInfo info = engine->DictionaryInfo(session, i);
                lines.push_back(Line(
                    FindConfigKeyword(kKwDictionary, DictKeywordValue(info.byte1 != 0, info.byte4 != 0)),
                    info.text1));
            }
            const int32_t m = records ? std::max(engine->OptionCount(session), 0) : 0;
            lines.push_back(Line(FindConfigKeyword(kKwOptionCount), m));
            for (int32_t i = 0; i < m; ++i) {
                lines.push_back(Line(FindConfigKeyword(kKwOptionName), Narrow(engine->OptionName(session, i))));
                lines.push_back(
                    Line(FindConfigKeyword(kKwOptionValue), Narrow(engine->OptionValueText(session, i))));
            }
        } else {
            // Only an application set states its record count; a document block describes a single
            // pair.
            if (set->m_kind == kApplicationSet)
                lines.push_back(Line(FindConfigKeyword(kKwRecordCount), int32_t(set->m_records.size())));
            for (const TPairRecord& record : set->m_records) {
                lines.push_back(Line(FindConfigKeyword(kKwEngineName), record.engineName));
                lines.push_back(Line(FindConfigKeyword(kKwEngineVersion), record.engineVersion));
                lines.push_back(Line(FindConfigKeyword(kKwApi), record.interfaceNumber));
                lines.push_back(Line(FindConfigKeyword(kKwSource), record.source));
                lines.push_back(Line(FindConfigKeyword(kKwTarget), record.target));
                lines.push_back(Line(FindConfigKeyword(kKwDictCount), int32_t(record.dictionaries.GetCount())));
                for (uint32_t i = 0; i < record.dictionaries.GetCount(); ++i) {
                    const TDictRef& entry = record.dictionaries.GetAt(i);
                    lines.push_back(Line(
                        FindConfigKeyword(kKwDictionary, DictKeywordValue(entry.shared != 0, entry.active != 0)),
                        entry.name));
                }
                lines.push_back(Line(FindConfigKeyword(kKwOptionCount), int32_t(record.options.GetCount())));
                for (uint32_t i = 0; i < record.options.GetCount(); ++i) {
                    lines.push_back(Line(FindConfigKeyword(kKwOptionName), record.options.GetAt(i).name));
                    lines.push_back(Line(FindConfigKeyword(kKwOptionValue), record.options.GetAt(i).value));
                }
            }
        }
    }
    lines.emplace_back("}");
}

void CPairOptions::WriteBlock(const CPairOptions* set, CTextReader& file) {
    std::vector<CStringDyn> lines;
    BlockLines(set, lines);
    for (const CStringDyn& line : lines) file.WriteLine(EncodeConfigLine(line));
}

// False means a read error, which has been reported. A file at its end, a first line that is no
// header or a missing opening brace gives true with the set unchanged, though the lines read so
// far are consumed.
bool CPairOptions::ReadBlock(CPairOptions& set, CTextReader& file) {
    CStringDyn line;
    file.ReadLine(line);
    if (line.IsEmpty() && file.IsEof()) return true;
    CStringDyn inverted = line;
    // The header decides for the whole block: if its inverted form is the known header, each
    // following line is inverted before use. The old header is recognised only as plain text.
    InvertConfigLine(true, inverted);
    const bool isInverted = inverted == kBlockHeader;
    if (isInverted) line = inverted;
    if (line != kBlockHeader && line != kOldBlockHeader) return true;
    auto next = [&](CStringDyn& out) {
        file.ReadLine(out);
        InvertConfigLine(isInverted, out);
    };
    next(line);
    if (!TrimConfigBlanks(line).EndsWith("{")) return true;
    // The closing line also passes through ParseLine before the loop ends. A file that stops
    // without a closing brace simply ends the block, and what was read is kept.
    while (!TrimConfigBlanks(line).EndsWith("}")) {
        if (file.IsEof()) break;
        next(line);
        if (file.Error() != 0) {
            ReportConfigReadError();
            return false;
        }
        set.ParseLine(DecodeConfigText(TrimConfigBlanks(line)));
    }
    return true;
}

// Handles one line by the first table row that fits, so the order of the rows matters where one
// keyword begins with another. A line that fits no row is ignored.
void CPairOptions::ParseLine(const CStringDyn& line) {
    const TConfigKeyword* table = ConfigKeywordTable();
    for (int row = 0; row < ConfigKeywordCount(); ++row) {
        const TConfigKeyword& k = table[row];
        const bool prefixKind = k.kind >= kKwApi && k.kind <= kKwCmdLine;
        if (line == k.keyword) {
            // These keywords are complete lines whose value comes from the table row, and they go
            // to the first record, made here if the set has none. Kinds in this range other than
            // address and gender are accepted without storing anything.
            if (k.kind >= kKwAddress && k.kind <= kKwRecordOnly) {
                if (m_records.empty() && !MakeRecords(1)) return;
                if (k.kind == kKwAddress)
                    m_records[0].options.Add(TOptionValue{"Address", AddressValue(k.value)});
                else if (k.kind == kKwGender)
                    m_records[0].options.Add(
                        TOptionValue{"Author Gender", k.value == 0 ? "Masculine" : "Feminine"});
                return;
            }
            if (!prefixKind) return;
            continue; // a prefix keyword alone has no value
        }
        if (!prefixKind || !line.StartsWith(k.keyword)) continue;
        const uint16_t keywordLength = CStringDyn(k.keyword).Length();
        const CStringDyn value = line.Mid(keywordLength, uint16_t(line.Length() - keywordLength));
        // Null before the first engine name and after more names than there are records; the cases
        // below then drop the value instead of writing outside the records.
        TPairRecord* current = CurrentValid() ? &m_records[size_t(m_current)] : nullptr;
        switch (k.kind) {
        case kKwApi:
            if (current) current->interfaceNumber = ParseConfigNumber(value);
            break;
        case kKwEngineName:
            // An engine name opens the next record, so the index moves before the name is stored.
            // The pointer taken above still refers to the previous record, which is why validity
            // is tested again.
            m_current = int16_t(m_current + 1);
            if (CurrentValid()) m_records[size_t(m_current)].engineName = value;
            break;
        case kKwEngineVersion:
            if (current) current->engineVersion = value;
            break;
        case kKwRecordCount: {
            // Making the records discards those already present, so this line has to come before
            // the records it counts. A count below 1 leaves the set empty.
            const int16_t count = int16_t(ParseConfigNumber(value));
            if (count >= 1)
                // No records for the count: the status says kNoRecords, as above.
                (void)MakeRecords(size_t(count));
            else
                m_records.clear();
            break;
        }
        case kKwDictCount:
            // A reservation that fails leaves the list growing entry by entry.
            if (current && RoomFor(value) > 0) (void)current->dictionaries.Reserve(RoomFor(value));
            break;
        case kKwDictionary:
            if (current) {
                // The units of the row's value say active and the tens say shared: 0 is neither, 1
                // active, 10 shared, 11 both. The engine index is not in the text;
                // SyncDictionaries finds it by name later.
                TDictRef entry;
                entry.name = value;
                entry.active = (k.value == 1 || k.value == 11) ? 1 : 0;
                entry.shared = (k.value == 10 || k.value == 11) ? 1 : 0;
                current->dictionaries.Add(entry);
            }
            break;
        case kKwOptionCount:
            // As above for the options.
            if (current && RoomFor(value) > 0) (void)current->options.Reserve(RoomFor(value));
            break;
        case kKwOptionName:
            if (current) current->options.Add(TOptionValue{value, CStringDyn()});
            break;
        case kKwOptionValue:
            // The value goes to the option added last; with no option yet it is dropped.
            if (current && current->options.GetCount() > 0)
                current->options.GetAt(current->options.GetCount() - 1).value = value;
            break;
        case kKwSource:
            if (current) current->source = ParseConfigNumber(value);
            break;
        case kKwTarget:
            if (current) current->target = ParseConfigNumber(value);
            break;
        default:
            // The remaining prefix keywords are settings of the application, so a document set
            // passes over them.
            if (m_kind == kApplicationSet) ParseConfigValue(k.kind, value, current != nullptr);
            break;
        }
        return;
    }
}

// Does nothing here: the plain set has no settings beyond those ParseLine stores itself.
void CPairOptions::ParseConfigValue(int, const CStringDyn&, bool) {}
