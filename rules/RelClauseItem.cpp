/*
 * Reads one part of a clause out of a parse tree into a set of node handles, and reshapes the
 * subtree behind them when that part takes another role. Classify fills the handles from an
 * existing node, while the long constructor builds words and phrases from texts and hangs them
 * under a new object node. SetRole then moves the nodes behind those handles, choosing its steps
 * by the stored kind. The long constructor leaves that kind at 0, so a Rewrite or Classify has to
 * set it before SetRole can rebuild anything for a preposition.
 */
#include "rules/RelClauseItem.h"

#include "core/OutputMessage.h"
#include "lang/PofSTable.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"

namespace clause {

// The text matters only for role 0, the indirect object and time: role 1052 with "to" gives 201,
// with an empty text 200. Direct object, subject and predicate nominative give 200 even when a
// text is passed.
int32_t KindForRole(int32_t role, const CStringDyn& text) {
    switch (role) {
    case 0:
    case kSX_Indirect:
    case kSX_Time:
        return text.Length() > 0 ? kPrepObject : kNounObject;
    case kSX_Direct:
    case kSX_Subject:
    case kSX_PredicateNominative:
        return kNounObject;
    case kSX_PredicateAdjective:
        return kAdjectiveComplement;
    case kSX_Particle:
        return kLoneParticle;
    default:
        return kOtherObject;
    }
}

CNodeRef PlainRef() { return CNodeRef(); }

CNodeRef TargetRef() {
    CNodeRef ref;
    ref.side = 1;
    return ref;
}

TAttrQuery PofSQuery(uint8_t pofs) { return TAttrQuery(kTestPofS, pofs, CAttrValue(int32_t(0))); }

CNodeHandle NewPrepositionWord(const CStringDyn& text, const CWordAnalyzerRef& source,
                               const CWordAnalyzerRef& target) {
    CNodeWord word = target.LookupWord(text, 0, 0);
    word.Disambiguate(PlainRef(), PofSQuery(kPofSPreposition));
    word.SelectPrimary(PlainRef(), source);
    // Up to here the looked-up word is addressed through PlainRef; after the swap it is addressed
    // through TargetRef. Narrowing and SelectPrimary therefore come first.
    word.SwapSides();
    return NewWordNode(word);
}

CNodeHandle NewPhraseAround(uint16_t type, const CNodeHandle& child) {
    CNodeHandle phrase = NewPhraseNode(type, CNodeHandle());
    phrase.PrependChild(child);
    // PrimaryWord descends along this link, so it has to point at the child that leads to the head
    // word.
    phrase.SetPrimaryNode(child);
    return phrase;
}

CNodeHandle PrimaryWord(const CNodeHandle& node) {
    // Phrases nest far less deeply than this; the bound ends a chain of
    // primary nodes that leads back to itself.
    constexpr int kMaxSteps = 256;
    // The starting node counts as the first step, so a word node returns itself.
    CNodeHandle v = node;
    for (int step = 0; step < kMaxSteps && !v.IsEmpty(); ++step) {
        if (v.NodeType() == kWordNode)
            return v;
        v = v.GetPrimaryNode();
    }
    return CNodeHandle();
}

} // namespace clause

using namespace clause;

namespace {

// An attribute that holds a text reads as 0, which Classify treats like a missing role.
int32_t NumberAttr(const CNodeHandle& node, uint16_t id) {
    const CAttrValue value = node.GetAttr(PlainRef(), id);
    return value.Kind() == CAttrValue::kText ? 0 : value.Number();
}

} // namespace

CRelClauseItem::CRelClauseItem(const CNodeHandle& node) : m_node(node) {
    if (!Classify())
        m_status = 1;
}

// Two shapes are taken apart: an object or particle node by its first child, and a noun phrase
// made of a noun phrase followed by a relative clause. Any other node type is accepted as
// kOtherObject. Nothing is cleared beforehand, so handles from an earlier call stay unless
// overwritten.
bool CRelClauseItem::Classify() {
    const CNodeHandle n = m_node;
    if (n.IsEmpty())
        return false;
    const uint16_t type = n.NodeType();
    if (type == kObject || type == kParticleNode) {
        m_role = NumberAttr(n, kObjectType);
        const CNodeHandle c = n.FirstChild();
        switch (c.NodeType()) {
        case kNounPhrase:
            m_kind = kNounObject;
            m_nounPhrase = c;
            break;
        case kAdjectivePhrase:
            m_kind = kAdjectiveComplement;
            // The adjective phrase shares this handle, so NounPhrase() does not necessarily return
            // a noun phrase.
            m_nounPhrase = c;
            m_text = CStringDyn();
            break;
        case kPrepositionPhrase: {
            // The kind is set ahead of the shape checks, so an item that fails them still reports
            // kPrepObject; callers need Status() to tell.
            m_kind = kPrepObject;
            m_prepositionPhrase = c;
            const CNodeHandle bar = c.FirstChild();
            if (bar.NodeType() != kPrepositionBar)
                return false;
            m_prepositionBar = bar;
            const CNodeHandle noun = bar.NextSibling();
            if (noun.NodeType() != kNounPhrase)
                return false;
            m_nounPhrase = noun;
            m_text = PhraseText(bar);
            break;
        }
        case kPrepositionBar:
            m_kind = kLoneParticle;
            m_prepositionBar = c;
            m_text = PhraseText(c);
            break;
        default:
            m_kind = kOtherObject;
            break;
        }
        return true;
    }
    if (type == kNounPhrase) {
        const CNodeHandle antecedent = n.FirstChild();
        if (antecedent.NodeType() != kNounPhrase)
            return false;
        m_nounPhrase = antecedent;
        const CNodeHandle relative = antecedent.NextSibling();
        if (relative.NodeType() != kRelativeClause)
            return false;
        m_kind = kAntecedent;
        m_role = NumberAttr(relative, kObjectType);
        CNodeHandle c = relative.FirstChild();
        // One punctuation node, such as a comma, may stand before the relative bar; a second one
        // makes the item fail.
        if (c.NodeType() == kPunctNode)
            c = c.NextSibling();
        if (c.NodeType() != kRelativeBar)
            return false;
        // The role on the relative clause wins; the one on its bar is read only when the clause
        // gives 0.
        if (m_role == 0)
            m_role = NumberAttr(c, kObjectType);
        m_relativeBar = c;
        const CNodeHandle first = c.FirstChild();
        // When the bar does not begin with a preposition, m_prepositionBar stays empty on a fresh
        // item, and SetRole takes that as the sign to create one.
        if (first.NodeType() == kPrepositionBar) {
            m_prepositionBar = first;
            m_text = PhraseText(first);
        } else {
            m_text = CStringDyn();
        }
        m_antecedent = true;
        return true;
    }
    m_kind = kOtherObject;
    m_role = 0;
    return true;
}

CStringDyn CRelClauseItem::PhraseText(const CNodeHandle& phrase) {
    CStringDyn text;
    for (CNodeHandle c = phrase.FirstChild(); !c.IsEmpty(); c = c.NextSibling()) {
        // The blank goes in front of each child, so "out" and "of" first give " out of" and the
        // trimming below removes the outer blank. A phrase without children gives an empty text.
        text.AppendChar(' ');
        text.Append(c.NodeType() == kWordNode ? c.GetAttr(PlainRef(), kWord).ToText() : c.Text());
    }
    text.TrimLeft(' ');
    text.TrimRight(' ');
    return text;
}

// The word is built first because the determiner copies its number and gender, then the phrases
// around it, and last the object node whose shape depends on the kind. For a kind that cannot be
// built, Node() is left empty.
CRelClauseItem::CRelClauseItem(int32_t role, int32_t kind, const CStringDyn& roleText,
                               const CStringDyn& determinerText, const CStringDyn& wordText,
                               const CWordAnalyzerRef& source, const CWordAnalyzerRef& target) {
    // The word, narrowed to the first part of speech it has of these.
    CNodeWord word = target.LookupWord(wordText, 0, 0);
    struct TChoice {
        uint8_t query;
        uint8_t pofs;
    };
    // The order is the priority: a word that is both noun and verb becomes a noun. A personal
    // pronoun is queried as such, but the form tests below use the general pronoun class.
    static constexpr TChoice kChoices[] = {
        {kPofSNoun, kPofSNoun},       {kPofSAdjective, kPofSAdjective},
        {kPofSPronoun, kPofSPronoun}, {kPofSPersonalPronoun, kPofSPronoun},
        {kPofSVerb, kPofSVerb},
    };
    // Stands when no choice matches; the word is then left unnarrowed and its forms are tested as
    // a noun's.
    uint8_t pofs = kPofSNoun;
    for (const TChoice& choice : kChoices) {
        if (word.TestAny(PlainRef(), PofSQuery(choice.query))) {
            word.Disambiguate(PlainRef(), PofSQuery(choice.query));
            pofs = choice.pofs;
            if (choice.query == kPofSVerb)
                word.SetAttr(PlainRef(), kTense, CAttrValue(int32_t(kTNS_Infinitive)));
            break;
        }
    }
    word.SelectPrimary(PlainRef(), source);
    const bool plural =
        word.TestAll(PlainRef(), TAttrQuery(kTestFormOfPofS, pofs, CAttrValue(int32_t(1))));
    word.SetAttr(PlainRef(), kNumber, CAttrValue(plural ? int32_t(kNUM_Plural) : int32_t(kNUM_Singular)));
    static constexpr int32_t kGenders[][2] = {
        {38, kGEN_Masculine}, {39, kGEN_Feminine}, {43, kGEN_Neuter}};
    // The first match wins, so a word passing the tests for 38 and 39 becomes masculine. With no
    // match the gender is not set.
    for (const auto& gender : kGenders) {
        if (word.TestAll(PlainRef(), TAttrQuery(kTestFormOfPofS, pofs, CAttrValue(gender[0])))) {
            word.SetAttr(PlainRef(), kGender, CAttrValue(gender[1]));
            break;
        }
    }
    word.SwapSides();
    const CNodeHandle wordNode = NewWordNode(word);

    // The determiner takes the word's number and gender.
    CNodeHandle determinerNode;
    if (determinerText.Length() > 0) {
        CNodeWord determiner = target.LookupWord(determinerText, 0, 0);
        for (uint8_t p : {kPofSArticle, kPofSPossessiveAdjective, kPofSDemonstrative,
                          kPofSAdjective}) {
            if (determiner.TestAny(PlainRef(), PofSQuery(p))) {
                determiner.Disambiguate(PlainRef(), PofSQuery(p));
                break;
            }
        }
        determiner.SelectPrimary(PlainRef(), source);
        determiner.SwapSides();
        // The determiner's sides are swapped by now, so the agreement goes to the target side,
        // where the finished word node holds its values.
        determiner.SetAttr(TargetRef(), kNumber, wordNode.GetAttr(TargetRef(), kNumber));
        determiner.SetAttr(TargetRef(), kGender, wordNode.GetAttr(TargetRef(), kGender));
        determinerNode = NewWordNode(determiner);
    }

    const CNodeHandle nounBar = NewPhraseAround(kNounBar, wordNode);
    m_nounPhrase = NewPhraseAround(kNounPhrase, nounBar);
    if (!determinerNode.IsEmpty()) {
        const CNodeHandle determinerPhrase = NewPhraseAround(kDeterminer, determinerNode);
        // The determiner goes in front of the noun bar, which remains the primary node, so
        // PrimaryWord still finds the noun.
        m_nounPhrase.PrependChild(determinerPhrase);
        m_nounPhrase.AddReferent(determinerPhrase);
    }
    m_node = NewPhraseNode(kObject, CNodeHandle());

    switch (kind) {
    case kNounObject:
    case kAdjectiveComplement:
        m_node.PrependChild(m_nounPhrase);
        m_node.SetPrimaryNode(m_nounPhrase);
        break;
    case kPrepObject:
        // Without a preposition text the noun phrase hangs directly under the object, and Classify
        // would read the result as kNounObject.
        if (roleText.Length() > 0) {
            m_prepositionBar =
                NewPhraseAround(kPrepositionBar, NewPrepositionWord(roleText, source, target));
            m_prepositionPhrase = NewPhraseAround(kPrepositionPhrase, m_prepositionBar);
            m_prepositionPhrase.AppendChild(m_nounPhrase);
            // The primary link moves from the preposition bar to the noun phrase, so the object's
            // head is the noun and not the preposition.
            m_prepositionPhrase.SetPrimaryNode(m_nounPhrase);
            m_node.PrependChild(m_prepositionPhrase);
            m_node.SetPrimaryNode(m_prepositionPhrase);
        } else {
            m_node.PrependChild(m_nounPhrase);
            m_node.SetPrimaryNode(m_nounPhrase);
        }
        break;
    case kLoneParticle: {
        // The word already sits in the noun bar and must leave it before it can hang under the
        // object node. The copy is a non-const handle to the same node. A determiner built above
        // goes with the released noun phrase.
        CNodeHandle detached = wordNode;
        detached.Detach();
        m_node.PrependChild(wordNode);
        m_node.SetPrimaryNode(wordNode);
        m_nounPhrase.Release();
        break;
    }
    case kAntecedent:
    case kRelativized:
        OutputMessage("tried to create a relativized object");
        m_node.Release();
        return;
    default:
        m_node.Release();
        return;
    }
    m_node.SetAttr(PlainRef(), kObjectType, CAttrValue(role));
    m_node.SetAttr(PlainRef(), kObjectPrep, CAttrValue(roleText));
}

// An existing preposition node is kept and only its target side changes, so its source reading
// survives. Any other word is replaced by a new node.
void CRelClauseItem::ReplacePreposition(CNodeHandle bar, const CStringDyn& text,
                                        const CWordAnalyzerRef& source,
                                        const CWordAnalyzerRef& target) {
    // Taken before the loop empties the bar. Of a bar with several words only this first one can
    // be used again.
    CNodeHandle word = bar.FirstChild();
    while (!bar.FirstChild().IsEmpty()) {
        CNodeHandle child = bar.FirstChild();
        child.Detach();
    }
    if (word.TestAll(PlainRef(), PofSQuery(kPofSPreposition))) {
        const TAttrQuery root(kTestRoot, kPofSPreposition, CAttrValue(text));
        if (word.TestAny(TargetRef(), root))
            word.Disambiguate(TargetRef(), root);
        else
            word.CombineParticle(TargetRef(), text, source, target);
    } else {
        word = NewPrepositionWord(text, source, target);
    }
    bar.PrependChild(word);
    bar.SetPrimaryNode(word);
}

// The branch depends on m_kind, which is not updated here. After turning a 200 into a 201, a
// second call would still act on the old shape unless Rewrite or Classify ran in between.
bool CRelClauseItem::SetRole(int32_t role, int32_t kind, const CStringDyn& text,
                             const CWordAnalyzerRef& source, const CWordAnalyzerRef& target) {
    if (kind == kNounObject) {
        if (m_kind == kPrepObject) {
            // The noun phrase is taken out before its prepositional phrase is dropped, so that it
            // can hang directly under the object.
            m_nounPhrase.Unlink();
            m_prepositionBar.Detach();
            m_prepositionPhrase.Detach();
            m_node.PrependChild(m_nounPhrase);
            m_node.SetPrimaryNode(m_nounPhrase);
            m_node.SetAttr(PlainRef(), kObjectType, CAttrValue(role));
            m_node.SetAttr(PlainRef(), kObjectPrep, CAttrValue(CStringDyn()));
        } else if (m_kind == kAntecedent) {
            // An antecedent's role is kept on the relative bar, because m_node is the whole noun
            // phrase. Dropping the bar's preposition leaves the rest of the clause in place.
            m_prepositionBar.Detach();
            m_relativeBar.SetAttr(PlainRef(), kObjectType, CAttrValue(role));
            m_relativeBar.SetAttr(PlainRef(), kObjectPrep, CAttrValue(CStringDyn()));
        } else {
            m_node.SetAttr(PlainRef(), kObjectType, CAttrValue(role));
        }
        return true;
    }
    // Other kinds leave the tree untouched, as does kPrepObject for an adjective complement, a
    // lone particle or an unclassified item.
    if (kind != kPrepObject)
        return true;
    if (m_kind == kNounObject) {
        m_prepositionBar =
            NewPhraseAround(kPrepositionBar, NewPrepositionWord(text, source, target));
        m_prepositionPhrase = NewPhraseAround(kPrepositionPhrase, m_prepositionBar);
        // The noun phrase moves from the object into the new phrase, behind the bar: object [noun
        // phrase] becomes object [phrase [bar, noun phrase]].
        m_nounPhrase.Unlink();
        m_prepositionPhrase.AppendChild(m_nounPhrase);
        m_prepositionPhrase.SetPrimaryNode(m_nounPhrase);
        m_node.PrependChild(m_prepositionPhrase);
        m_node.SetPrimaryNode(m_prepositionPhrase);
        m_node.SetAttr(PlainRef(), kObjectType, CAttrValue(role));
        m_node.SetAttr(TargetRef(), kObjectPrep, CAttrValue(text));
    } else if (m_kind == kPrepObject) {
        ReplacePreposition(m_prepositionBar, text, source, target);
        m_node.SetAttr(PlainRef(), kObjectType, CAttrValue(role));
        m_node.SetAttr(TargetRef(), kObjectPrep, CAttrValue(text));
    } else if (m_kind == kAntecedent) {
        if (m_prepositionBar.IsEmpty()) {
            m_prepositionBar = NewPhraseNode(kPrepositionBar, CNodeHandle());
            // It becomes the first child because Classify looks for a preposition bar only there.
            m_relativeBar.PrependChild(m_prepositionBar);
        }
        ReplacePreposition(m_prepositionBar, text, source, target);
        m_relativeBar.SetAttr(PlainRef(), kObjectType, CAttrValue(role));
        m_relativeBar.SetAttr(TargetRef(), kObjectPrep, CAttrValue(text));
    }
    return true;
}
