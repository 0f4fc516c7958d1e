#pragma once
// One part of a clause that restructuring rules work on: an object of the
// verb (noun phrase, prepositional, adjective complement, lone particle) or
// the noun that a relative clause hangs on. The item points at the nodes of
// its subtree; giving it a new role rebuilds that subtree. The helper that
// collects the items of a clause is CRelClauseHelper.

#include <cstdint>

#include "core/DynArray.h"
#include "core/StringDyn.h"
#include "langmods/GenerationVocabulary.h"
#include "model/NodeHandle.h"
#include "model/ParseNode.h"
#include "model/WordAnalyzerRef.h"

// The rule language's numbers that clause items read and write; those the
// generation modules share come from their vocabulary.
namespace clause {

using gen::kFirstPerson;
using gen::kGEN_Feminine;
using gen::kGEN_Masculine;
using gen::kGEN_Neuter;
using gen::kGender;
using gen::kNUM_Plural;
using gen::kNumber;
using gen::kPassiveVoice;
using gen::kPerson;
using gen::kSecondPerson;
using gen::kTNS_Infinitive;
using gen::kTense;
using gen::kTruePassiveVoice;
using gen::kVoice;
using gen::kWord;

// Node types.
enum : uint16_t {
    kWordNode = kNodeWord,
    kPunctNode = kNodePunct,
    kNounPhrase = 100,
    kDeterminer = 101,
    kNounBar = 102,
    kAdjectivePhrase = 104,
    kStatement = 107,
    kVerbBar = 108,
    kVerbPhrase = 109,
    kObject = 110,
    kPrepositionPhrase = 114,
    kRelativeBar = 117,
    kRelativeClause = 120,
    kParticleNode = 141,
    kAdverbGroup = 149,
    kPrepositionBar = 150,
};

// Node attributes.
enum : uint16_t { kObjectType = 32, kObjectPrep = 33, kPreventLexical = 51 };

// Attribute values and roles.
enum : int32_t {
    kNUM_Singular = 1015,
    kThirdPerson = 1049,
    kSX_Direct = 1051,
    kSX_Indirect = 1052,
    kSX_Subject = 1075,
    kSX_PredicateNominative = 1076,
    kSX_PredicateAdjective = 1077,
    kSX_Time = 1078,
    kSX_Particle = 1079,
};

enum : int32_t { kEnglish = 1000 };

// Item kinds.
enum : int32_t {
    kNounObject = 200,
    kPrepObject = 201,
    kAdjectiveComplement = 202,
    kLoneParticle = 203,
    kAntecedent = 204,
    kRelativized = 205,
    kOtherObject = 206,
};

// The item kind that a role calls for; the text is the role's preposition.
int32_t KindForRole(int32_t role, const CStringDyn& text);

// A reference to the node itself on the source side, and the same on the
// target side.
CNodeRef PlainRef();
CNodeRef TargetRef();
// The query for a part of speech.
TAttrQuery PofSQuery(uint8_t pofs);
// A new word node for a preposition looked up in the target language.
CNodeHandle NewPrepositionWord(const CStringDyn& text, const CWordAnalyzerRef& source,
                               const CWordAnalyzerRef& target);
// A new phrase node of the type holding the child as its first child and
// primary node.
CNodeHandle NewPhraseAround(uint16_t type, const CNodeHandle& child);
// The word node reached from the node by following primary nodes; empty
// when the chain ends first (or runs in a circle).
CNodeHandle PrimaryWord(const CNodeHandle& node);

} // namespace clause

class CRelClauseItem {
public:
    CRelClauseItem() = default;
    // Reads the item from a node; status 1 when its shape is not an item's.
    explicit CRelClauseItem(const CNodeHandle& node);
    // Builds a new object subtree from texts in the target language: the
    // word text, its determiner, and the role's preposition for kind 201.
    // The role and kind fields stay 0.
    CRelClauseItem(int32_t role, int32_t kind, const CStringDyn& roleText,
                   const CStringDyn& determinerText, const CStringDyn& wordText,
                   const CWordAnalyzerRef& source, const CWordAnalyzerRef& target);
    CRelClauseItem(const CRelClauseItem&) = default;
    CRelClauseItem& operator=(const CRelClauseItem&) = default;
    ~CRelClauseItem() = default;

    // Fills kind, role, text and nodes from the item node; false when the
    // node's shape does not add up (the fields read so far stay).
    bool Classify();
    // The texts of the phrase's children joined by single blanks.
    static CStringDyn PhraseText(const CNodeHandle& phrase);
    // Rebuilds the tree for a new role of the given kind; the item's own
    // role, kind and text stay as they were. Always true.
    bool SetRole(int32_t role, int32_t kind, const CStringDyn& text,
                 const CWordAnalyzerRef& source, const CWordAnalyzerRef& target);

    int16_t Status() const { return m_status; }
    int32_t Role() const { return m_role; }
    int32_t Kind() const { return m_kind; }
    const CStringDyn& Text() const { return m_text; }
    const CNodeHandle& Node() const { return m_node; }
    const CNodeHandle& NounPhrase() const { return m_nounPhrase; }
    const CNodeHandle& PrepositionBar() const { return m_prepositionBar; }
    const CNodeHandle& PrepositionPhrase() const { return m_prepositionPhrase; }
    const CNodeHandle& RelativeBar() const { return m_relativeBar; }
    bool IsAntecedent() const { return m_antecedent; }

    // The particle handling turns an item into a plain direct object.
    void Rewrite(int32_t role, int32_t kind, const CStringDyn& text) {
        m_role = role;
        m_kind = kind;
        m_text = text;
    }

private:
    // Replaces the word of a preposition bar by one for the text.
    void ReplacePreposition(CNodeHandle bar, const CStringDyn& text,
                            const CWordAnalyzerRef& source, const CWordAnalyzerRef& target);

    int16_t m_status = 0;
    int32_t m_role = 0;
    int32_t m_kind = 0;
    CStringDyn m_text;
    CNodeHandle m_node;
    CNodeHandle m_nounPhrase;
    CNodeHandle m_prepositionBar;
    CNodeHandle m_prepositionPhrase;
    CNodeHandle m_relativeBar;
    bool m_antecedent = false;
};

// The items of a clause in tree order.
QZ_DYN_ARRAY_CLASS(CRelItemArray, CRelClauseItem);
