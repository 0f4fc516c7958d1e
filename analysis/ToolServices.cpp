// What the linguistic tools (the dictionary editor and its inflection
// views) ask of the source language through the analyser: morphology
// entries, a guessed inflection class, generated forms and the dictionary
// set's word list.

#include "analysis/WordAnalyzer.h"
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
