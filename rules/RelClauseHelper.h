#pragma once
// The parts of one clause by syntactic role, collected once when a rule asks
// for them on a Statement node: its objects, its particle and the noun that
// a relative clause hangs on. Later instructions of the same rule find an
// item by role or preposition, give it a new role (which rebuilds the tree
// around it), remove it, add a new object, or place a verb particle.

#include <cstdint>

#include "core/StringDyn.h"
#include "model/NodeHandle.h"
#include "model/WordAnalyzerRef.h"
#include "rules/RelClauseItem.h"

class CRelClauseHelper {
public:
    // Analyses the clause; status 1 when it is not a clause the helper can
    // work on.
    CRelClauseHelper(const CNodeHandle& clause, const CWordAnalyzerRef& source,
                     const CWordAnalyzerRef& target);
    CRelClauseHelper(const CRelClauseHelper&) = delete;
    CRelClauseHelper& operator=(const CRelClauseHelper&) = delete;
    ~CRelClauseHelper() = default;

    int16_t Status() const { return m_status; }

    // Makes the first item of the role, or of the preposition text, current;
    // with the flag, also the particle item for a direct object.
    bool FindItem(int32_t role, const CStringDyn& text, bool particle);
    // The current item's node; an empty handle without current item.
    const CNodeHandle& CurrentNode() const;
    // Takes the current item's node out of the tree (never the antecedent).
    void RemoveCurrent();
    // Gives the current item a new role and rebuilds its subtree.
    void ChangeRole(int32_t role, const CStringDyn& text);
    const CNodeHandle& VerbBar() const { return m_verbBar; }
    const CNodeHandle& AdverbWord() const { return m_adverbWord; }

    // Builds an object from texts and puts it where its role goes.
    void BuildRelative(int32_t role, const CStringDyn& roleText, const CStringDyn& determinerText,
                       CStringDyn wordText);

    // Verb particles and the words of the adverb group after the verb.
    void HandleParticles(const CStringDyn& text);
    void DropParticle();
    bool IsParticleText(const CStringDyn& text) const;
    bool FindAdverbWord(const CStringDyn& text);
    void DetachAdverbWord();
    void SetAdverbTarget(const CStringDyn& text);

    // Reading the analysis.
    const CRelItemArray& Items() const { return m_items; }
    int32_t Current() const { return m_current; }
    bool IsPassive() const { return m_passive; }
    bool HasParticle() const { return m_particle; }
    int32_t ParticleIndex() const { return m_particleIndex; }

private:
    bool Analyse();
    void AppendItem(const CRelClauseItem& item);
    // The node after which objects that follow the verb are inserted: the
    // verb bar, or the adverb group right after it.
    CNodeHandle AfterVerb() const;

    int16_t m_status = 0;
    CNodeHandle m_clause;
    CNodeHandle m_verbPhrase;
    CNodeHandle m_verbBar;
    CRelItemArray m_items;
    bool m_passive = false;
    int32_t m_current = -1;
    CNodeHandle m_adverbWord;
    CWordAnalyzerRef m_source;
    CWordAnalyzerRef m_target;
    bool m_particle = false;
    int32_t m_particleIndex = 0;
};
