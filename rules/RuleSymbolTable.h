#pragma once

#include <cstdint>
#include <vector>

#include "core/StringDyn.h"
#include "rules/SymbolValue.h"

// The names of the rule language: every identifier the scanner meets is
// looked up here and comes back with its token kind and value. The
// predefined vocabulary (keywords, attributes, constants, form codes,
// features, node and punctuation types, and the English part-of-speech names
// of the string resources) is entered by DefinePredefinedSymbols; any other
// name is entered on first sight as an ordinary identifier. Names are
// compared exactly; case counts.
class CRuleSymbolTable {
public:
    static constexpr uint16_t kBucketCount = 61;

    CRuleSymbolTable() = default;
    CRuleSymbolTable(const CRuleSymbolTable&) = delete;
    CRuleSymbolTable& operator=(const CRuleSymbolTable&) = delete;

    // 0 while sound; 1 after a record could not be stored.
    int16_t Status() const { return m_status; }

    // Enters the name, or replaces the kind and value of a present one.
    void Define(const CStringDyn& name, uint16_t kind, const CSymbolValue& value);
    // The token kind of the name. An absent name is entered with kind 0 and
    // answers 316 (an identifier) this once.
    uint16_t Kind(const CStringDyn& name);
    // A copy of the name's value. An absent name is entered as an identifier
    // (kind 316) whose value is the name as text.
    CSymbolValue Value(const CStringDyn& name);
    // Whether the name is in the table, without entering it.
    bool Contains(const CStringDyn& name) const;

    // The bucket of a name, 0-60.
    static uint16_t Hash(const CStringDyn& name);

    // Enters the predefined vocabulary; runs once per table.
    void DefinePredefinedSymbols();

private:
    struct TSymbol {
        uint16_t kind = 0;
        CStringDyn name;
        CSymbolValue value;
    };
    TSymbol* Find(const CStringDyn& name);
    const TSymbol* Find(const CStringDyn& name) const;
    void Add(const CStringDyn& name, uint16_t kind, const CSymbolValue& value);

    int16_t m_status = 0;
    bool m_predefined = false;
    std::vector<TSymbol> m_buckets[kBucketCount];
};

// The index of the lowest set bit of a mask; 0, after the message "b()",
// for a mask without bits.
uint8_t LowestBitIndex(uint32_t mask);

// Installs a process-wide symbol table behind the language layer's rule-symbol
// access (the reader of language definition files resolves attribute names
// through it). Called once at start-up; later calls change nothing.
void InstallRuleSymbolAccess();
