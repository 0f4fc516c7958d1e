/*
 * Works out the text of a supplied auxiliary or subject pronoun from its owner's attributes each
 * time it is asked for. The constructor registers the owner at the root and keeps just the number;
 * Owner() later climbs from the parent to the top of the tree and resolves it there. The node must
 * therefore hang in the tree whose root registered the owner before its text is read.
 */
#include "model/AuxNode.h"

#include "core/AgreementKey.h"

namespace {

enum : uint16_t {
    kAttrAux = 20,
    kAttrAntecedentPerson = 47,
    kAttrAntecedentNumber = 48,
    kAttrAntecedentGender = 49,
    kAttrAntecedentHuman = 50,
    kCWFirstSingular = 34,
    kCWFirstPlural = 35,
    kCWSecondSingular = 36,
    kCWSecondPlural = 37,
    kCWThirdSingular = 38,
    kCWThirdPlural = 39,
};
constexpr int32_t kValueTrue = 1008;
constexpr int32_t kCaseNominative = 1034;

} // namespace

CAuxNode::CAuxNode(const CNodeHandle& root, const CNodeHandle& owner, uint16_t kind)
    : m_kind(kind) {
    // With an empty root handle the number stays 0 and nothing is registered.
    if (!root.IsEmpty()) m_number = root.RegisterNode(owner);
}

CNodeHandle CAuxNode::Owner() const {
    const CNodeHandle top = m_parent.Root();
    // A subtree not yet attached to a root has no registry to ask, so the owner comes back empty.
    if (top.NodeType() != kNodeRoot) return CNodeHandle();
    return top.GetRegisteredNode(m_number);
}

CNodeHandle CAuxNode::GetLinkedNode() {
    return Owner();
}

CStringDyn CAuxNode::Text() const {
    const CNodeHandle owner = Owner();
    CNodeRef target;
    target.side = 1;
    if (m_kind != kSubjectPPro) {
        // The further auxiliaries sit right behind the first: kind 2 reads attribute 20 + 2 - 1 =
        // 21 and kind 3 reads 22.
        const uint16_t id =
            m_kind == kAuxiliary2 || m_kind == kAuxiliary3 ? kAttrAux + m_kind - 1 : kAttrAux;
        const CAttrValue value = owner.GetAttr(target, id);
        return value.Kind() == CAttrValue::kText ? value.ToText() : CStringDyn();
    }
    const auto number = [&](uint16_t id) {
        return static_cast<int16_t>(owner.GetAttr(target, id).Number());
    };
    const CAgreementKey key(number(kAttrAntecedentPerson), number(kAttrAntecedentNumber),
                            number(kAttrAntecedentGender), number(kAttrAntecedentHuman));
    CStringDyn text = key.PronounText(kCaseNominative);
    // The antecedent's agreement values win; the flags below are consulted when they yield no
    // pronoun.
    if (!text.IsEmpty()) return text;
    CNodeRef primary;
    primary.selector = CNodeRef::kSelectPrimary;
    const CAttrValue yes(kValueTrue);
    const auto on = [&](uint16_t id) { return owner.GetAttr(primary, id) == yes; };
    if (on(kCWFirstSingular)) text.Append("/I");
    // The third-person flags add "you" as well, so third singular alone gives "/you/he/she", which
    // ends as "you/he/she" once the leading slash is cut.
    if (on(kCWSecondSingular) || on(kCWSecondPlural) || on(kCWThirdSingular) || on(kCWThirdPlural))
        text.Append("/you");
    if (on(kCWThirdSingular)) text.Append("/he/she");
    if (on(kCWFirstPlural)) text.Append("/we");
    if (on(kCWThirdPlural)) text.Append("/they");
    if (text[0] == '/') text.KeepMid(1);
    return text;
}

CStringDyn CAuxNode::DebugText() {
    const char* names[] = {"Auxiliary(", "Auxiliary2(", "Auxiliary3(", "SubjectPPro("};
    CStringDyn text;
    if (m_kind >= kAuxiliary && m_kind <= kSubjectPPro) text = CStringDyn(names[m_kind - 1]) + "\"";
    return text + Text() + "\")";
}
