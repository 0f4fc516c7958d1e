/*
 * Breaks a clause into its verb phrase, verb bar and a list of role items, then edits the tree
 * through them. The constructor walks the clause once; the list and the particle index it leaves
 * are what the later calls work on, so the status has to be checked before anything else. FindItem
 * selects the current item, and RemoveCurrent and ChangeRole act on that selection. In the same
 * way FindAdverbWord has to succeed before the adverb word can be detached or given a target. New
 * objects and particles are placed relative to the verb bar or verb phrase and are not added to
 * the list.
 */
#include "rules/RelClauseHelper.h"

#include "lang/PofSTable.h"
#include "model/NodeWord.h"

using namespace clause;

namespace {

// A text value counts as 0, so callers can compare the result with role, voice or person numbers
// without checking the kind first.
int32_t NumberOf(const CNodeHandle& node, const CNodeRef& ref, uint16_t id) {
    const CAttrValue value = node.GetAttr(ref, id);
    return value.Kind() == CAttrValue::kText ? 0 : value.Number();
}

// The reference through which the verb bar's word is tested for its
// dictionary attributes: its primary word, target side.
CNodeRef VerbTestRef() {
    // HandleParticles also applies this reference to the object after the verb, to see whether its
    // primary word is a pronoun.
    CNodeRef ref;
    ref.selector = CNodeRef::kSelectPrimary;
    ref.side = 1;
    return ref;
}

// The English reflexive pronoun for a subject's person, number and gender;
// empty when the person is none of the three.
const char* ReflexiveFor(int32_t person, int32_t number, int32_t gender) {
    // Any number other than plural counts as singular. Gender matters only in the third person
    // singular: third, singular, feminine gives "herself", while third, plural, feminine gives
    // "themselves".
    const bool plural = number == kNUM_Plural;
    switch (person) {
    case kFirstPerson:
        return plural ? "ourselves" : "myself";
    case kSecondPerson:
        return plural ? "yourselves" : "yourself";
    case kThirdPerson:
        if (plural)
            return "themselves";
        return gender == kGEN_Masculine ? "himself"
               : gender == kGEN_Feminine ? "herself"
                                         : "itself";
    default:
        return "";
    }
}

} // namespace

CRelClauseHelper::CRelClauseHelper(const CNodeHandle& clause, const CWordAnalyzerRef& source,
                                   const CWordAnalyzerRef& target)
    : m_clause(clause), m_source(source), m_target(target) {
    // A failed analysis keeps what it had collected up to that point, so the items and handles
    // mean something only when the status is 0.
    if (!Analyse())
        m_status = 1;
    m_current = -1;
}

void CRelClauseHelper::AppendItem(const CRelClauseItem& item) {
    m_items.Add(item);
}

bool CRelClauseHelper::Analyse() {
    if (m_clause.IsEmpty() || m_clause.NodeType() != kStatement)
        return false;
    // A clause behind a relative bar must hang on a noun phrase with status 0. That noun becomes
    // item 0, ahead of the clause's own objects. A clause without the bar is accepted and simply
    // has no antecedent.
    if (m_clause.PrevSibling().NodeType() == kRelativeBar) {
        const CNodeHandle relative = m_clause.Parent();
        if (relative.NodeType() != kRelativeClause)
            return false;
        const CNodeHandle noun = relative.Parent();
        if (noun.NodeType() != kNounPhrase || noun.Status() != 0)
            return false;
        AppendItem(CRelClauseItem(noun));
    }
    bool hasVerbPhrase = false;
    for (CNodeHandle c = m_clause.FirstChild(); !c.IsEmpty(); c = c.NextSibling())
        if (c.NodeType() == kVerbPhrase)
            hasVerbPhrase = true;
    if (!hasVerbPhrase)
        return false;

    // The walk covers the children of the clause and, one level down, those of its verb phrase.
    // For the children object, verb phrase (verb bar, object), object, the items come out in
    // exactly that reading order.
    CNodeHandle n = m_clause.FirstChild();
    bool inside = false;
    bool afterVerb = false;
    for (;;) {
        if (n.IsEmpty()) {
            // Running out of siblings inside the verb phrase only ends the inner level; the walk
            // resumes behind the phrase. Running out at the outer level ends the analysis.
            if (!inside)
                return true;
            inside = false;
            n = m_verbPhrase.NextSibling();
            continue;
        }
        switch (n.NodeType()) {
        case kVerbBar: {
            m_verbBar = n;
            afterVerb = true;
            n = n.NextSibling();
            // The voice has to be known before the objects behind the verb are reached, because
            // the particle test below depends on it.
            const int32_t voice = NumberOf(m_verbBar, PlainRef(), kVoice);
            if (voice == kPassiveVoice || voice == kTruePassiveVoice)
                m_passive = true;
            break;
        }
        case kVerbPhrase:
            if (inside)
                return false;
            m_verbPhrase = n;
            inside = true;
            n = n.FirstChild();
            break;
        case kObject:
        case kParticleNode: {
            if (n.Status() != 0)
                return false;
            const CRelClauseItem item(n);
            AppendItem(item);
            // The flag survives nodes such as an adverb group but is cleared by the first object
            // or particle node. So in verb, adverb group, prepositional object the last one
            // qualifies, while in verb, direct object, prepositional object it does not. In a
            // passive clause only a particle node can qualify this way.
            const bool particleObject =
                afterVerb && (!m_passive || n.NodeType() == kParticleNode) &&
                item.Kind() == kPrepObject;
            // A lone particle counts wherever it stands. If several items qualify, the last one
            // wins, since each overwrites the index.
            if (m_source.Language() == kEnglish &&
                (particleObject || item.Kind() == kLoneParticle) && m_items.Count() > 0) {
                m_particle = true;
                m_particleIndex = static_cast<int32_t>(m_items.Count() - 1);
            }
            afterVerb = false;
            n = n.NextSibling();
            break;
        }
        default:
            n = n.NextSibling();
            break;
        }
    }
}

bool CRelClauseHelper::FindItem(int32_t role, const CStringDyn& text, bool particle) {
    // The text is compared only when the role is 0. With a role given, text merely switches off
    // the particle match for a direct object. The first match in list order wins.
    const bool hasText = text.Length() > 0;
    for (uint32_t i = 0; i < m_items.Count(); ++i) {
        const CRelClauseItem& item = m_items.GetAt(i);
        const bool byRole = role != 0 && item.Role() == role;
        const bool byText = hasText && role == 0 &&
                            item.Text().Compare(text, CompareExact) == CompareEqual &&
                            item.Kind() != kLoneParticle;
        const bool byParticle = role == kSX_Direct && !hasText && particle && m_particle &&
                                static_cast<int32_t>(i) == m_particleIndex &&
                                (item.Kind() == kPrepObject || item.Kind() == kAntecedent);
        if (byRole || byText || byParticle) {
            m_current = static_cast<int32_t>(i);
            return true;
        }
    }
    // The direct object of the active clause is the subject of the passive.
    if (m_passive && role == kSX_Direct)
        return FindItem(kSX_Subject, text, false);
    // A failed search clears the selection, so a following RemoveCurrent or ChangeRole does
    // nothing.
    m_current = -1;
    return false;
}

const CNodeHandle& CRelClauseHelper::CurrentNode() const {
    static const CNodeHandle kNone;
    if (m_current < 0 || static_cast<uint32_t>(m_current) >= m_items.Count())
        return kNone;
    return m_items.GetAt(static_cast<uint32_t>(m_current)).Node();
}

void CRelClauseHelper::RemoveCurrent() {
    if (m_current < 0 || static_cast<uint32_t>(m_current) >= m_items.Count())
        return;
    // Only the node leaves the tree. The item stays in the list and stays current, which keeps the
    // particle index valid, but a later search can still find it.
    const CRelClauseItem& item = m_items.GetAt(static_cast<uint32_t>(m_current));
    if (item.IsAntecedent())
        return;
    CNodeHandle node = item.Node();
    node.Detach();
}

void CRelClauseHelper::ChangeRole(int32_t role, const CStringDyn& text) {
    if (m_current < 0 || static_cast<uint32_t>(m_current) >= m_items.Count())
        return;
    // The item is changed in place, so its index does not move. Unlike RemoveCurrent, this also
    // accepts the antecedent.
    m_items.GetAt(static_cast<uint32_t>(m_current))
        .SetRole(role, KindForRole(role, text), text, m_source, m_target);
}

CNodeHandle CRelClauseHelper::AfterVerb() const {
    // Read from the tree at each call, so earlier insertions are taken into account. An adverb
    // group counts only when it directly follows the verb bar.
    const CNodeHandle next = m_verbBar.NextSibling();
    return next.NodeType() == kAdverbGroup ? next : m_verbBar;
}

void CRelClauseHelper::BuildRelative(int32_t role, const CStringDyn& roleText,
                                     const CStringDyn& determinerText, CStringDyn wordText) {
    const int32_t kind = KindForRole(role, roleText);
    // "oneself" is made to agree with the clause's subject. The search for it moves the current
    // item, so a caller must select again afterwards. Without a subject or a known person the word
    // stays as given.
    if (wordText.Compare(CStringDyn("oneself"), CompareExact) == CompareEqual &&
        m_target.Language() == kEnglish && FindItem(kSX_Subject, CStringDyn(), false)) {
        const CNodeHandle& subject = CurrentNode();
        const char* reflexive = ReflexiveFor(NumberOf(subject, TargetRef(), kPerson),
                                             NumberOf(subject, TargetRef(), kNumber),
                                             NumberOf(subject, TargetRef(), kGender));
        if (*reflexive != '\0')
            wordText = reflexive;
    }
    const CRelClauseItem item(role, kind, roleText, determinerText, wordText, m_source, m_target);
    const CNodeHandle& n = item.Node();
    if (n.IsEmpty())
        return;
    // A successful analysis guarantees a verb phrase but not a verb bar, hence the tests in the
    // cases that insert behind the verb.
    switch (role) {
    case kSX_Direct:
    case kSX_PredicateNominative:
    case kSX_PredicateAdjective:
    case kSX_Particle:
        // The new node goes directly behind the verb, ahead of objects already there; of two built
        // in a row, the later one stands first.
        if (!m_verbBar.IsEmpty())
            AfterVerb().InsertAfter(n);
        break;
    case kSX_Indirect:
        if (!m_verbBar.IsEmpty()) {
            CNodeHandle place = AfterVerb();
            const CNodeHandle next = place.NextSibling();
            // An indirect object with a preposition goes behind the direct object, as in "give the
            // book to him"; without one it goes before it, as in "give him the book".
            if (roleText.Length() > 0 && next.NodeType() == kObject &&
                NumberOf(next, PlainRef(), kObjectType) == kSX_Direct)
                place = next;
            place.InsertAfter(n);
        }
        break;
    case kSX_Subject:
        m_verbPhrase.InsertBefore(n);
        break;
    default:
        m_verbPhrase.AppendChild(n);
        break;
    }
}

void CRelClauseHelper::HandleParticles(const CStringDyn& text) {
    const CNodeHandle p = AfterVerb();
    const CNodeHandle word = NewPrepositionWord(text, m_source, m_target);
    const CNodeHandle object = NewPhraseAround(kObject, NewPhraseAround(kPrepositionBar, word));
    const CNodeHandle q = p.NextSibling();
    const CNodeRef verbRef = VerbTestRef();
    auto verbHas = [&](const char* attribute) {
        return m_verbBar.TestAny(verbRef,
                                 TAttrQuery(kTestDictAttr, kPofSVerb, CAttrValue(CStringDyn(attribute))));
    };
    CNodeHandle place = p;
    // The particle stays next to the verb unless a direct object follows and the verb is marked
    // Separable. Such a verb takes it behind the object if it is also AlwaysSeparated or the
    // object is a pronoun: "pick it up", but "pick up the book".
    if (q.NodeType() != kObject || NumberOf(q, PlainRef(), kObjectType) != kSX_Direct ||
        !verbHas("Separable")) {
        place = p;
    } else if (verbHas("AlwaysSeparated")) {
        place = q;
    } else if (q.TestAny(verbRef, PofSQuery(kPofSPersonalPronoun)) ||
               q.TestAny(verbRef, PofSQuery(kPofSPronoun))) {
        place = q;
    }
    place.InsertAfter(object);
}

void CRelClauseHelper::DropParticle() {
    if (!m_particle || m_particleIndex < 0 ||
        static_cast<uint32_t>(m_particleIndex) >= m_items.Count())
        return;
    CRelClauseItem& item = m_items.GetAt(static_cast<uint32_t>(m_particleIndex));
    // A prepositional object is kept and turned into a direct object with no preposition text,
    // whereas a lone particle is taken out of the tree. If ChangeRole has since given the item
    // another kind, nothing happens.
    if (item.Kind() == kPrepObject) {
        item.SetRole(kSX_Direct, kNounObject, CStringDyn(), m_source, m_target);
        item.Rewrite(kSX_Direct, kNounObject, CStringDyn());
    } else if (item.Kind() == kLoneParticle) {
        CNodeHandle node = item.Node();
        node.Detach();
    }
}

bool CRelClauseHelper::IsParticleText(const CStringDyn& text) const {
    if (!m_particle || m_particleIndex < 0 ||
        static_cast<uint32_t>(m_particleIndex) >= m_items.Count())
        return false;
    return m_items.GetAt(static_cast<uint32_t>(m_particleIndex))
               .Text()
               .Compare(text, CompareExact) == CompareEqual;
}

bool CRelClauseHelper::FindAdverbWord(const CStringDyn& text) {
    // The earlier result is dropped first, so after a failed search DetachAdverbWord has nothing
    // to act on.
    m_adverbWord.Release();
    const CNodeHandle group = m_verbBar.NextSibling();
    if (group.NodeType() != kAdverbGroup)
        return false;
    for (CNodeHandle c = group.FirstChild(); !c.IsEmpty(); c = c.NextSibling()) {
        if (c.GetAttr(PlainRef(), kWord).ToText().Compare(text, CompareExact) == CompareEqual) {
            m_adverbWord = c;
            return true;
        }
    }
    return false;
}

void CRelClauseHelper::DetachAdverbWord() {
    if (m_adverbWord.IsEmpty())
        return;
    CNodeHandle word = m_adverbWord;
    word.Detach();
}

void CRelClauseHelper::SetAdverbTarget(const CStringDyn& text) {
    const CNodeHandle v = PrimaryWord(m_adverbWord);
    if (v.IsEmpty())
        return;
    const CNodeRef ref = TargetRef();
    const TAttrQuery root(kTestRoot, 5, CAttrValue(text));
    // If the word already offers this root on the target side, that reading is chosen; otherwise
    // the text is combined into the word.
    if (v.TestAny(ref, root))
        v.Disambiguate(ref, root);
    else
        v.CombineParticle(ref, text, m_source, m_target);
}
