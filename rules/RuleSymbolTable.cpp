/*
 * Stores the rule language's names in hash buckets, each searched from front to back. Kind and
 * Value enter a name they do not find, so even a lookup can change the table; Contains does not.
 * DefinePredefinedSymbols loads the vocabulary through Define, and the adapter at the end offers a
 * table to the language layer through its own interface.
 */
#include "rules/RuleSymbolTable.h"

#include "core/ChoiceList.h"
#include "core/OutputMessage.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "lang/RuleSymbolAccess.h"
#include "rules/PredefinedSymbols.h"
#include "rules/RuleTokens.h"

#include <new>

uint16_t CRuleSymbolTable::Hash(const CStringDyn& name) {
    uint32_t h = 0;
    const uint16_t length = name.Length();
    const char* text = name.Data();
    for (uint16_t i = 0; i < length; ++i) {
        const uint32_t b = static_cast<unsigned char>(text[i]);
        // The four bits shifted out at the top are mixed back in at bits 4 to 7. For "ab": 97,
        // then 97 * 16 + 98 = 1650, and 1650 % 61 is bucket 3.
        h = ((h << 4) ^ ((h >> 28) << 4)) + b;
    }
    return uint16_t(h % kBucketCount);
}

CRuleSymbolTable::TSymbol* CRuleSymbolTable::Find(const CStringDyn& name) {
    // The returned pointer holds only until a later Add grows the same bucket.
    for (TSymbol& symbol : m_buckets[Hash(name)])
        if (symbol.name.Compare(name, CompareExact) == CompareEqual) return &symbol;
    return nullptr;
}

const CRuleSymbolTable::TSymbol* CRuleSymbolTable::Find(const CStringDyn& name) const {
    return const_cast<CRuleSymbolTable*>(this)->Find(name);
}

void CRuleSymbolTable::Add(const CStringDyn& name, uint16_t kind, const CSymbolValue& value) {
    try {
        // Does not look for an existing entry; callers run Find first, since a second entry of the
        // same name would never be found.
        m_buckets[Hash(name)].push_back(TSymbol{kind, name, value});
    } catch (const std::bad_alloc&) {
        // The name stays out of the table and the status stays at 1.
        m_status = 1;
    }
}

void CRuleSymbolTable::Define(const CStringDyn& name, uint16_t kind, const CSymbolValue& value) {
    if (TSymbol* symbol = Find(name)) {
        symbol->kind = kind;
        symbol->value = value;
        return;
    }
    Add(name, kind, value);
}

uint16_t CRuleSymbolTable::Kind(const CStringDyn& name) {
    if (const TSymbol* symbol = Find(name)) return symbol->kind;
    // The order of calls matters for a new name. After Kind has entered it, the next Kind answers
    // 0 and Value an empty value; if Value comes first, it is stored as kTokIdentifier with its
    // own text.
    Add(name, 0, CSymbolValue());
    return kTokIdentifier;
}

CSymbolValue CRuleSymbolTable::Value(const CStringDyn& name) {
    if (const TSymbol* symbol = Find(name)) return symbol->value;
    const CSymbolValue value(name);
    Add(name, kTokIdentifier, value);
    return value;
}

bool CRuleSymbolTable::Contains(const CStringDyn& name) const {
    return Find(name) != nullptr;
}

void CRuleSymbolTable::DefinePredefinedSymbols() {
    // A second run would overwrite names that were redefined since the first.
    if (m_predefined) return;
    m_predefined = true;
    size_t count = 0;
    // Define replaces present names, so where the lists share a name the later one wins: early
    // symbols, parts of speech, late symbols, features.
    const TPredefinedSymbol* early = EarlyPredefinedSymbols(count);
    for (size_t i = 0; i < count; ++i)
        Define(early[i].name, early[i].kind, CSymbolValue(early[i].value));
    // Two names per part of speech, from the English texts of the string
    // resources; the rule sources must spell them the same way.
    const uint16_t english = uint16_t(EnglishWinLangId());
    for (uint8_t code = 0; code < kPredefinedPofSCodes; ++code) {
        const TStringPair names = GetPofSNames(code, english);
        Define(names.first, kTokPartOfSpeech, CSymbolValue(int32_t(code)));
        Define(names.second, kTokPartOfSpeech, CSymbolValue(int32_t(code)));
    }
    const TPredefinedSymbol* late = LatePredefinedSymbols(count);
    for (size_t i = 0; i < count; ++i)
        Define(late[i].name, late[i].kind, CSymbolValue(late[i].value));
    const TPredefinedFeature* features = PredefinedFeatures(count);
    for (size_t i = 0; i < count; ++i)
        Define(features[i].name, kTokFeature,
               CSymbolValue(int32_t(LowestBitIndex(features[i].mask))));
}

uint8_t LowestBitIndex(uint32_t mask) {
    // The loop below would never end for a mask without bits. Mask 12 is shifted twice and gives
    // 2.
    if (mask == 0) {
        OutputMessage("b()");
        return 0;
    }
    uint8_t index = 0;
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++index;
    }
    return index;
}

namespace {

// The language layer's view of one process-wide table.
class CSharedRuleSymbols : public CRuleSymbolAccess {
public:
    void DefinePredefinedSymbols() override { m_table.DefinePredefinedSymbols(); }
    uint16_t Kind(const CStringDyn& name) override { return m_table.Kind(name); }
    int32_t ValueAsNumber(const CStringDyn& name) override {
        // An unknown name is entered by this lookup, and its own text is then read as a number.
        return m_table.Value(name).AsNumber();
    }
    CAttrValue ValueAsAttrValue(const CStringDyn& name) override {
        return m_table.Value(name).AsConstant();
    }

private:
    CRuleSymbolTable m_table;
};

} // namespace

void InstallRuleSymbolAccess() {
    // The thread's own table (see RuleSymbolAccess).
    static thread_local CSharedRuleSymbols symbols;
    if (RuleSymbolAccess() == nullptr) SetRuleSymbolAccess(&symbols);
}
