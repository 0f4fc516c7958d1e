/*
 * Answers questions about a word's inflection patterns from two sources: the translator supplies
 * pattern counts, texts and guesses, and an inflector for its source language lists the word
 * forms. Forms keeps its last result, which FormCount and FormText share, so a table can ask for
 * its cells one by one. The free functions copy, remove or move named attributes between lists,
 * the German ones for a fixed set of four names.
 */
#include "tools/inflections/InflPatterns.h"

#include "app/XlatorHandle.h"
#include "langmods/InflectionTableFile.h"
#include "langmods/LanguageInflectors.h"
#include "langmods/TableLoader.h"
#include "lang/LanguageTable.h"

namespace {

constexpr int32_t kGermanLanguage = 1002;
constexpr int32_t kPofSNoun = 1;

} // namespace

CTranslatorInflPatterns::CTranslatorInflPatterns(const CXlatorHandle& translator)
    : m_translator(std::make_unique<CXlatorHandle>(translator)), m_loader(std::make_unique<CTableLoader>()) {
    // The low ten bits of a Windows language id are the primary language, without the country
    // variant.
    const int32_t language = WinLangIdToLanguage(translator.SourceLanguage() & 0x3FF);
    // A language outside 1000 to 1005 is treated as 1000: 1002 stays, 1010 becomes 1000.
    m_language = language >= 1000 && language <= 1005 ? language : 1000;
    m_inflector = MakeInflectorRef(m_loader.get(), nullptr, m_language);
}

CTranslatorInflPatterns::~CTranslatorInflPatterns() = default;

// Null when the inflector reports a nonzero status or is of another class; Forms then gives an
// empty list.
CInflector* CTranslatorInflPatterns::Inflector() const {
    return m_inflector.Status() == 0 ? dynamic_cast<CInflector*>(m_inflector.Inflector()) : nullptr;
}

bool CTranslatorInflPatterns::IsLoaded() const { return Inflector() != nullptr; }

bool CTranslatorInflPatterns::HasPluralBoundary(int32_t pofs) {
    return m_language == kGermanLanguage && pofs == kPofSNoun;
}

const CStringArray& CTranslatorInflPatterns::Forms(const CStringDyn& root, int32_t pofs, uint8_t code,
                                                   const CNamedAttrList& attrs) {
    // One result is remembered; the list behind the returned reference changes with the next call
    // for other arguments.
    if (root == m_formsRoot && pofs == m_formsPofS && code == m_formsCode && attrs == m_formsAttrs)
        return m_forms;
    // The key is stored before the attempt, so a failed one is remembered as an empty list too.
    m_formsRoot = root;
    m_formsPofS = pofs;
    m_formsCode = code;
    m_formsAttrs = attrs;
    m_forms = CStringArray();
    CInflector* inflector = Inflector();
    if (inflector != nullptr && pofs >= 0 && pofs < inflfile::kPofSCount && code != TInflPattern::kNone &&
        inflector->SelectClass(uint8_t(pofs), code))
        // A word with no forms of the class gives an empty list, which the table shows as such.
        (void)inflector->ListWordForms(root, uint8_t(pofs), code, attrs, m_forms);
    return m_forms;
}

int32_t CTranslatorInflPatterns::PatternCount(const CStringDyn& root, int32_t pofs, int32_t gender) {
    return m_translator->InflPatternCount(root, pofs, gender);
}

TInflPattern CTranslatorInflPatterns::Pattern(int32_t pofs, const CStringDyn& root, int32_t gender, int32_t index) {
    const TCodedText pattern = m_translator->InflPattern(pofs, root, gender, index);
    return TInflPattern{pattern.text, pattern.code};
}

uint8_t CTranslatorInflPatterns::GuessPattern(const CStringDyn& root, int32_t pofs, int32_t gender) {
    const int32_t guess = m_translator->GuessInflPattern(root, pofs, gender);
    // A guess of 0, a negative one or one from kNone up comes back as kNone.
    return guess > 0 && guess < TInflPattern::kNone ? uint8_t(guess) : TInflPattern::kNone;
}

int32_t CTranslatorInflPatterns::FormCount(const CStringDyn& root, int32_t pofs, uint8_t code,
                                      const CNamedAttrList& attrs) {
    return int32_t(Forms(root, pofs, code, attrs).GetCount());
}

CStringDyn CTranslatorInflPatterns::FormText(const CStringDyn& root, int32_t pofs, uint8_t code,
                                        const CNamedAttrList& attrs, int32_t index) {
    return index < 0 ? CStringDyn() : Forms(root, pofs, code, attrs).GetAt(uint32_t(index));
}

void RemoveNamedAttr(CNamedAttrList& list, const CStringDyn& name) {
    // Runs backwards so that a removal does not shift entries still to be visited.
    for (uint32_t i = list.GetCount(); i-- > 0;)
        if (list.GetAt(i).Name().Compare(name, CompareExact) == CompareEqual)
            list.RemoveAt(i);
}

void CopyNamedAttr(CNamedAttrList& to, const CNamedAttrList& from, const CStringDyn& name) {
    // Also drops the name from to when from lacks it. The two lists must differ, or the entry
    // would be gone before it is copied.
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
