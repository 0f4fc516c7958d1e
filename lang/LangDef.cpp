/*
 * Reads a language definition text line by line into flat lists of inflection classes, forms and
 * form attributes, and answers counts, names and attributes from them. The constructor does the
 * reading; the query methods afterwards filter the lists by part of speech, class and form number,
 * counted from 0. During reading a Builder holds the class and form still open, because a class
 * can be recorded only when its number of forms is known. On an error the status is set and
 * reading stops, with the records made so far still in the lists.
 */
#include "lang/LangDef.h"

#include "core/ChoiceList.h"
#include "core/FileSystem.h"
#include "core/SoftCheck.h"
#include "core/TextReader.h"
#include "lang/PofSTable.h"
#include "lang/RuleSymbolAccess.h"

#include <memory>

namespace {

constexpr int kEnglishTextGroup = 9;
constexpr uint8_t kLastNamedPofS = 20;

void StripBlanks(CStringDyn& s) {
    s.TrimLeft(' ');
    s.TrimRight(' ');
}

// The part-of-speech code whose English first name equals the name; -1 when
// none of the codes 0 to 20 has it.
int FindPofSCode(const CStringDyn& name) {
    for (uint8_t code = 0; code <= kLastNamedPofS; ++code)
        if (GetPofSNames(code, kEnglishTextGroup).first.Compare(name, CompareExact) == CompareEqual)
            return code;
    return -1;
}

// The entries that a file's lines build, with what is pending: the current
// part of speech, the counts of inflection classes and forms so far, and the
// names of the class and the form not recorded yet.
struct Builder {
    Builder(int32_t language, std::vector<TInflectionDef>& inflections,
            std::vector<TFormDef>& forms)
        : language(language), inflections(inflections), forms(forms) {}

    int32_t language;
    std::vector<TInflectionDef>& inflections;
    std::vector<TFormDef>& forms;
    uint8_t pofs = 0;
    int32_t inflectionNumber = 0; // I: INFLECTION lines since the last POFS
    int32_t formNumber = 0;       // F: FORM lines since the last INFLECTION
    CStringDyn pendingInflection;
    CStringDyn pendingForm;

    // The counts have already been raised for the pending form, so the 0-based numbers are the
    // counts less one: after the third FORM line formNumber is 3 and the record gets form 2.
    void RecordForm() {
        TFormDef f;
        f.language = language;
        f.pofs = pofs;
        f.inflection = inflectionNumber - 1;
        f.form = uint16_t(formNumber - 1);
        f.name = pendingForm;
        forms.push_back(f);
    }
    // Takes formNumber as the class's form count, so it must run before an INFLECTION or POFS line
    // sets that back to 0.
    void RecordInflection() {
        TInflectionDef d;
        d.language = language;
        d.pofs = pofs;
        d.inflection = inflectionNumber - 1;
        d.formCount = formNumber;
        d.name = pendingInflection;
        inflections.push_back(d);
    }
};

} // namespace

// The keyword must be given in upper case, since only a copy of the line's head is upper-cased;
// the rest keeps its case. On false the line is unchanged, which lets ReadLines try one keyword
// after another on it.
bool TakeKeyword(CStringDyn& line, const char* keyword) {
    CStringDyn key(keyword);
    uint16_t n = key.Length();
    if (n == 0 || line.Length() < n) return false;
    CStringDyn head = line.Mid(0, n);
    head.ToUpper();
    if (head.Compare(key, CompareExact) != CompareEqual) return false;
    line = line.Mid(n);
    StripBlanks(line);
    return true;
}

namespace {

struct LangDefCodeEntry {
    int32_t windowsId;
    const char* code;
};

// ENGL must stay first: LangDefCode falls back to position 0.
const LangDefCodeEntry kLangDefCodes[] = {
    {9, "ENGL"}, {12, "FREN"}, {7, "GERM"}, {16, "ITAL"}, {22, "PORT"}, {10, "SPAN"},
};

const std::vector<CStringDyn>& LangDefCodes() {
    static thread_local const std::vector<CStringDyn> codes = [] {
        std::vector<CStringDyn> c;
        for (const LangDefCodeEntry& e : kLangDefCodes)
            c.push_back(CStringDyn(e.code));
        return c;
    }();
    return codes;
}

} // namespace

// Builds the list for the calling thread; another thread gets its own on its first LangDefCode.
void InitLangDefCodes() {
    LangDefCodes();
}

CStringDyn LangDefCode(int32_t windowsLanguageId) {
    size_t position = 0;
    for (size_t i = 0; i < std::size(kLangDefCodes); ++i)
        if (kLangDefCodes[i].windowsId == windowsLanguageId) position = i;
    // The codes are made from the same list, one for one.
    if (!QZ_CHECK(position < LangDefCodes().size()))
        return CStringDyn();
    return LangDefCodes()[position];
}

CLangDef::CLangDef(int32_t language, int32_t textLanguage, const CStringDyn& fileName)
    : m_language(language), m_textLanguage(textLanguage) {
    Read(fileName);
}

void CLangDef::Read(const CStringDyn& fileName) {
    CRuleSymbolAccess* symbols = RuleSymbolAccess();
    // Done before any line is read, because ATTR lines ask the same symbol access about their
    // names.
    if (symbols) symbols->DefinePredefinedSymbols();
    std::unique_ptr<CTextReader> reader = OpenTextFileRead(kDirBase, fileName, 't');
    // The shared directory is tried only when the base directory gives no reader, so a file in the
    // base directory takes precedence.
    if (!reader) reader = OpenTextFileRead(kDirShared, fileName, 't');
    if (!reader) {
        m_status = qzstatus::kDamaged;
        return;
    }
    if (reader->Error() != 0) {
        m_status = reader->Error();
        return;
    }
    ReadLines(*reader);
}

// State 1 waits for POFS, 2 follows POFS, 3 follows INFLECTION and 4 follows FORM. A line is tried
// from the innermost level outwards, and leaving a level records what was open there. For POFS,
// INFLECTION, FORM, FORM, END the second FORM records form 0, and END records form 1 and then the
// class with formCount 2.
void CLangDef::ReadLines(CTextReader& reader) {
    CRuleSymbolAccess* symbols = RuleSymbolAccess();
    CStringDyn tag = CStringDyn("[") + LangDefCode(m_textLanguage) + CStringDyn("]");
    Builder b(m_language, m_inflections, m_forms);
    int state = 1;
    for (;;) {
        CStringDyn line;
        reader.ReadLine(line);
        if (reader.Error() != 0) {
            m_status = reader.Error();
            return;
        }
        if (line.Length() == 0 && reader.IsEof()) break;
        StripBlanks(line);
        if (line.Length() == 0 || line.StartsWith(CStringDyn("//"))) continue;
        CStringDyn probe = line;
        if (TakeKeyword(probe, "LANGUAGE")) continue;
        uint16_t at;
        // A line with both brackets counts as tagged and is dropped unless it holds this object's
        // tag, which is then cut out so that the keywords can be matched.
        if (line.FindChar('[', at) && line.FindChar(']', at)) {
            if (!line.Contains(tag)) continue;
            line.ReplaceAll(tag, CStringDyn());
        }

        if (state == 4) {
            CStringDyn rest = line;
            if (TakeKeyword(rest, "ATTR")) {
                uint16_t comma;
                if (!rest.FindChar(',', comma)) {
                    m_status = qzstatus::kDamaged;
                    return;
                }
                CStringDyn attr = rest.Mid(0, comma);
                CStringDyn value = rest.Mid(uint16_t(comma + 1));
                StripBlanks(attr);
                StripBlanks(value);
                // Without symbol access no attribute can be resolved, so an ATTR line then ends
                // the reading as damaged.
                if (!symbols || symbols->Kind(attr) != CRuleSymbolAccess::kNodeAttribute) {
                    m_status = qzstatus::kDamaged;
                    return;
                }
                TFormAttr a;
                a.language = m_language;
                a.pofs = b.pofs;
                a.inflection = b.inflectionNumber - 1;
                a.form = uint16_t(b.formNumber - 1);
                a.attrId = symbols->ValueAsNumber(attr);
                a.value = symbols->ValueAsAttrValue(value);
                m_formAttrs.push_back(a);
                continue;
            }
        }
        if (state >= 3) {
            CStringDyn rest = line;
            if (TakeKeyword(rest, "FORM")) {
                if (b.formNumber > 0) b.RecordForm();
                b.pendingForm = rest;
                state = 4;
                ++b.formNumber;
                continue;
            }
            if (b.formNumber > 0) {
                b.RecordForm();
                // Recorded once: the lines that follow either reset the count
                // or end the reading.
            }
        }
        if (state >= 2) {
            CStringDyn rest = line;
            if (TakeKeyword(rest, "INFLECTION")) {
                if (b.inflectionNumber > 0) b.RecordInflection();
                b.pendingInflection = rest;
                b.formNumber = 0;
                state = 3;
                ++b.inflectionNumber;
                continue;
            }
            if (b.inflectionNumber > 0) b.RecordInflection();
        }
        CStringDyn rest = line;
        if (TakeKeyword(rest, "POFS")) {
            int code = FindPofSCode(rest);
            if (code >= 0) {
                b.pofs = uint8_t(code);
                // Classes are numbered anew within each part of speech.
                b.inflectionNumber = 0;
                b.formNumber = 0;
                state = 2;
                continue;
            }
        }
        // Text after END is not read, and the status stays 0.
        if (TakeKeyword(rest, "END")) return;
        m_status = qzstatus::kDamaged;
        return;
    }
    // A file that ends without END still closes its last form and class.
    if (state >= 3 && b.formNumber > 0) b.RecordForm();
    if (state >= 2 && b.inflectionNumber > 0) b.RecordInflection();
}

int32_t CLangDef::InflectionCount(uint8_t pofs) const {
    int32_t n = 0;
    for (const TInflectionDef& d : m_inflections)
        if (d.language == m_language && d.pofs == pofs) ++n;
    return n;
}

// n is lowered only by entries that match, because the tests before it stop the evaluation; it
// reaches 0 at the wanted one. A negative n or one past the last gives an empty name.
CStringDyn CLangDef::InflectionName(uint8_t pofs, int32_t n) const {
    for (const TInflectionDef& d : m_inflections)
        if (d.language == m_language && d.pofs == pofs && n-- == 0) return d.name;
    return CStringDyn();
}

int32_t CLangDef::FormCount(uint8_t pofs, int32_t inflection) const {
    int32_t n = 0;
    for (const TFormDef& f : m_forms)
        if (f.language == m_language && f.pofs == pofs && f.inflection == inflection) ++n;
    return n;
}

CStringDyn CLangDef::FormName(uint8_t pofs, int32_t inflection, int32_t n) const {
    for (const TFormDef& f : m_forms)
        if (f.language == m_language && f.pofs == pofs && f.inflection == inflection && n-- == 0)
            return f.name;
    return CStringDyn();
}

void CLangDef::GetInflectionAttrs(CInflectionAttrTarget& word, uint8_t pofs, int32_t inflection,
                                  int32_t form) const {
    for (int32_t id = 0; id < CInflectionAttrTarget::kSlots; ++id)
        word.SetAttr(id, CAttrValue());
    for (const TFormAttr& a : m_formAttrs)
        if (a.language == m_language && a.pofs == pofs && a.inflection == inflection &&
            a.form == form)
            word.SetAttr(a.attrId, a.value);
}
