// What the linguistic tools (the dictionary editor and its inflection
// views) ask of the source language through the analyser: morphology
// entries, a guessed inflection class, generated forms and the dictionary
// set's word list.

#include "analysis/WordAnalyzer.h"

#include <algorithm>

#include "langmods/InflectionTableFile.h"
#include "core/WordSet.h"
#include "langmods/Inflector.h"
#include "storage/DictionarySet.h"

uint32_t CWordAnalyzer::GenderFeatures(int32_t genderClass) {
    switch (genderClass) {
    case 1: return 2048;
    case 2: return 4096;
    case 3: return 8192;
    case 4: return 0x1000000;
    default: return 0;
    }
}

uint16_t CWordAnalyzer::ListMorphEntries(const CStringDyn& word, uint8_t pofs,
                                         int32_t genderClass, std::vector<TInflAttr>& list) {
    SetStatus(0);
    const CMorphologyRef morphology = m_module.MorphologyRef();
    const uint16_t count = morphology.Apply(word, pofs, GenderFeatures(genderClass), list);
    // Every item is named, those already in the list as well.
    for (TInflAttr& item : list) item.name = morphology.Lookup(pofs, item.value);
    return count;
}

uint16_t CWordAnalyzer::ListMorphEntries(const CStringDyn& word, uint8_t pofs,
                                         int32_t genderClass, CCodedTextListRef& list) {
    std::vector<TInflAttr> items;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        const TCodedText item = list.GetAt(i);
        items.push_back({item.text, item.code});
    }
    const uint32_t before = list.Count();
    const uint16_t count = ListMorphEntries(word, pofs, genderClass, items);
    for (uint32_t i = 0; i < items.size(); ++i) {
        const TCodedText item{items[i].name, items[i].value};
        if (i < before)
            list.SetAt(i, item);
        else
            list.Add(item);
    }
    return count;
}

namespace {

// How many different forms a pattern's description shows.
constexpr int kDescribedForms = 4;

// The first different forms of a list joined by "/", the base form first,
// and "/..." when there are more: the forms tell the patterns apart.
CStringDyn DescribeForms(const CStringArray& forms) {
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

uint16_t CWordAnalyzer::ListInflPatterns(const CStringDyn& word, uint8_t pofs, std::vector<TInflAttr>& list) {
    SetStatus(0);
    CInflector* inflector = InflectorOf();
    if (inflector == nullptr || word.IsEmpty() || pofs >= inflfile::kPofSCount)
        return 0;
    // The classes of the part of speech lie between its class base and the
    // next one's; a class that gives the word no form is not offered.
    const TInflectionTables& tables = inflector->Tables();
    const uint16_t base = tables.ClassBase(pofs);
    const uint16_t next = pofs + 1 < inflfile::kPofSCount ? tables.ClassBase(uint8_t(pofs + 1)) : tables.classCount;
    std::vector<CStringArray> listed; // the forms of each listed pattern
    uint16_t added = 0;
    for (uint32_t code = 1; code + base <= next && code < 255; ++code) {
        CStringArray forms;
        if (!inflector->SelectClass(pofs, uint16_t(code)) ||
            !inflector->ListWordForms(word, pofs, uint8_t(code), CNamedAttrList(), forms) || forms.GetCount() == 0)
            continue;
        const CStringDyn description = DescribeForms(forms);
        if (description.IsEmpty())
            continue;
        const bool same = std::any_of(listed.begin(), listed.end(), [&](const CStringArray& other) {
            if (other.GetCount() != forms.GetCount())
                return false;
            for (uint32_t i = 0; i < forms.GetCount(); ++i)
                if (!(other.GetAt(i) == forms.GetAt(i)))
                    return false;
            return true;
        });
        if (same)
            continue;
        listed.push_back(forms);
        list.push_back({description, uint8_t(code)});
        ++added;
    }
    return added;
}

uint8_t CWordAnalyzer::GuessInflectionClass(const CStringDyn& word, uint8_t pofs,
                                            int32_t genderClass) {
    SetStatus(0);
    return m_guesser.GuessClass(word, pofs, GenderFeatures(genderClass));
}

uint8_t CWordAnalyzer::GuessFormCode(const CStringDyn& text, uint8_t pofs, uint8_t wordClass) {
    return GuessInflectionClass(text, pofs, wordClass);
}

bool CWordAnalyzer::GenerateForms(const CStringDyn& word, uint8_t pofs, uint8_t formCode,
                                  const CNamedAttrList& attributes, CStringArray& forms) {
    SetStatus(0);
    if (CInflector* inflector = InflectorOf())
        inflector->ListWordForms(word, pofs, formCode, attributes, forms);
    return true;
}

CStringArray CWordAnalyzer::DictionaryWords() const {
    return WordSetWords(m_dictionaries ? m_dictionaries->Abbreviations() : CWordSet::Global());
}

CStringDyn CWordAnalyzer::FirstDictionaryWord() const { return DictionaryWords().GetAt(0); }

CStringDyn CWordAnalyzer::NextDictionaryWord(const CStringDyn& word) const {
    return WordAfter(DictionaryWords(), word);
}
