#include "tools/inflections/InflPatterns.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/XlatorHandle.h"
#include "langmods/InflectionTableFile.h"
#include "langmods/LanguageInflectors.h"
#include "langmods/TableLoader.h"
#include "lang/LanguageTable.h"

namespace {

constexpr int32_t kGermanLanguage = 1002;
constexpr int32_t kPofSNoun = 1;

// The gender code of a section as the guess rules' feature bits.
uint32_t GenderFeatures(int32_t gender) {
    switch (gender) {
    case 1: return 2048;
    case 2: return 4096;
    case 3: return 8192;
    case 4: return 0x1000000;
    default: return 0;
    }
}

// How many different forms a pattern's description shows.
constexpr int kDescribedForms = 4;

// The first different forms of a list joined by "/", the base form first,
// and "/..." when there are more: the forms tell the patterns apart.
CStringDyn Describe(const CStringArray& forms) {
    CStringDyn text;
    int shown = 0;
    for (uint32_t i = 0; i < forms.GetCount(); ++i) {
        const CStringDyn& form = forms.GetAt(i);
        bool seen = form.IsEmpty();
        for (uint32_t k = 0; k < i && !seen; ++k)
            seen = forms.GetAt(k) == form;
        if (seen)
            continue;
        if (shown == kDescribedForms)
            return text + CStringDyn("/...");
        if (!text.IsEmpty())
            text += CStringDyn("/");
        text += form;
        ++shown;
    }
    return text;
}

} // namespace

CTableInflPatterns::CTableInflPatterns(const CXlatorHandle& translator)
    : m_loader(std::make_unique<CTableLoader>()) {
    const int32_t language = WinLangIdToLanguage(translator.SourceLanguage() & 0x3FF);
    m_language = language >= 1000 && language <= 1005 ? language : 1000;
    m_inflector = MakeInflectorRef(m_loader.get(), nullptr, m_language);
    m_guesser.SetInflector(m_inflector);
    if (CInflector* inflector = Inflector())
        inflector->SetGuesser(&m_guesser);
}

CTableInflPatterns::~CTableInflPatterns() {
    if (CInflector* inflector = Inflector())
        inflector->SetGuesser(nullptr);
    m_guesser.ReleaseInflector();
}

CInflector* CTableInflPatterns::Inflector() const {
    return m_inflector.Status() == 0 ? dynamic_cast<CInflector*>(m_inflector.Inflector()) : nullptr;
}

bool CTableInflPatterns::IsLoaded() const { return Inflector() != nullptr; }

bool CTableInflPatterns::HasPluralBoundary(int32_t pofs) { return m_language == kGermanLanguage && pofs == kPofSNoun; }

const CStringArray& CTableInflPatterns::Forms(const CStringDyn& root, int32_t pofs, uint8_t code,
                                              const CNamedAttrList& attrs) {
    if (root == m_formsRoot && pofs == m_formsPofS && code == m_formsCode && attrs == m_formsAttrs)
        return m_forms;
    m_formsRoot = root;
    m_formsPofS = pofs;
    m_formsCode = code;
    m_formsAttrs = attrs;
    m_forms = CStringArray();
    CInflector* inflector = Inflector();
    if (inflector != nullptr && pofs >= 0 && pofs < inflfile::kPofSCount && code != TInflPattern::kNone &&
        inflector->SelectClass(uint8_t(pofs), code))
        (void)inflector->ListWordForms(root, uint8_t(pofs), code, attrs, m_forms);
    return m_forms;
}

const CInflPatternArray& CTableInflPatterns::Patterns(const CStringDyn& root, int32_t pofs, int32_t gender) {
    if (root == m_patternRoot && pofs == m_patternPofS && gender == m_patternGender)
        return m_patterns;
    m_patternRoot = root;
    m_patternPofS = pofs;
    m_patternGender = gender;
    m_patterns.RemoveAll();
    CInflector* inflector = Inflector();
    if (inflector == nullptr || root.IsEmpty() || pofs < 0 || pofs >= inflfile::kPofSCount)
        return m_patterns;
    // The classes of the part of speech lie between its class base and the
    // next one's; a class that gives the word no form is not offered.
    const TInflectionTables& tables = inflector->Tables();
    const uint16_t base = tables.ClassBase(uint8_t(pofs));
    const uint16_t next = pofs + 1 < inflfile::kPofSCount ? tables.ClassBase(uint8_t(pofs + 1)) : tables.classCount;
    std::vector<std::string> listed; // the forms of each listed pattern
    for (uint32_t code = 1; code + base <= next && code < TInflPattern::kNone; ++code) {
        const CStringArray& forms = Forms(root, pofs, uint8_t(code), CNamedAttrList());
        if (forms.GetCount() == 0)
            continue;
        const CStringDyn description = Describe(forms);
        if (description.IsEmpty())
            continue;
        // Classes that give the word the same forms are one pattern to the
        // user: the first stands for them.
        std::string all;
        for (uint32_t i = 0; i < forms.GetCount(); ++i)
            all += std::string(forms.GetAt(i).c_str(), forms.GetAt(i).Length()) + '\n';
        if (std::find(listed.begin(), listed.end(), all) != listed.end())
            continue;
        listed.push_back(all);
        m_patterns.Add(TInflPattern{description, uint8_t(code)});
    }
    return m_patterns;
}

int32_t CTableInflPatterns::PatternCount(const CStringDyn& root, int32_t pofs, int32_t gender) {
    return int32_t(Patterns(root, pofs, gender).GetCount());
}

TInflPattern CTableInflPatterns::Pattern(int32_t pofs, const CStringDyn& root, int32_t gender, int32_t index) {
    return index < 0 ? TInflPattern{} : Patterns(root, pofs, gender).GetAt(uint32_t(index));
}

uint8_t CTableInflPatterns::GuessPattern(const CStringDyn& root, int32_t pofs, int32_t gender) {
    if (Inflector() == nullptr || pofs < 0 || pofs >= inflfile::kPofSCount)
        return TInflPattern::kNone;
    return m_guesser.GuessClass(root, uint8_t(pofs), GenderFeatures(gender));
}

int32_t CTableInflPatterns::FormCount(const CStringDyn& root, int32_t pofs, uint8_t code,
                                      const CNamedAttrList& attrs) {
    return int32_t(Forms(root, pofs, code, attrs).GetCount());
}

CStringDyn CTableInflPatterns::FormText(const CStringDyn& root, int32_t pofs, uint8_t code,
                                        const CNamedAttrList& attrs, int32_t index) {
    return index < 0 ? CStringDyn() : Forms(root, pofs, code, attrs).GetAt(uint32_t(index));
}

void RemoveNamedAttr(CNamedAttrList& list, const CStringDyn& name) {
    for (uint32_t i = list.GetCount(); i-- > 0;)
        if (list.GetAt(i).Name().Compare(name, CompareExact) == CompareEqual)
            list.RemoveAt(i);
}

void CopyNamedAttr(CNamedAttrList& to, const CNamedAttrList& from, const CStringDyn& name) {
    RemoveNamedAttr(to, name);
    for (uint32_t i = 0; i < from.GetCount(); ++i) {
        if (from.GetAt(i).Name().Compare(name, CompareExact) == CompareEqual) {
            to.Add(from.GetAt(i));
            return;
        }
    }
}

namespace {
const char* const kGermanInflAttrs[] = {kAttrGerNounPl, kAttrForceGE, kAttrSupressGE, kAttrSeparable};
}

void MoveGermanInflAttrs(CNamedAttrList& from, CNamedAttrList& to) {
    for (const char* name : kGermanInflAttrs) {
        CopyNamedAttr(to, from, CStringDyn(name));
        RemoveNamedAttr(from, CStringDyn(name));
    }
}

void CopyGermanInflAttrs(CNamedAttrList& to, const CNamedAttrList& from) {
    for (const char* name : kGermanInflAttrs)
        CopyNamedAttr(to, from, CStringDyn(name));
}
