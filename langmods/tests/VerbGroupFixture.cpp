/*
 * Builds a small node tree for one verb group, has the module inflect the verb and reports the
 * outcome as a string that a test can compare. The verb never holds its pronoun nodes: they are
 * registered at the root, and the verb stores the registry numbers as attributes. The result is
 * read back from the verb's own attributes after InflectVerb.
 */
#include "VerbGroupFixture.h"

#include "core/NamedAttrList.h"
#include "langmods/GenerationVocabulary.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/TransUnitHandle.h"
#include "model/WordAnalyzerRef.h"

namespace qztest {

CNodeHandle TargetWordNodeWith(const char* root, uint8_t pofs, uint8_t inflectionClass,
                               uint32_t features, const char* dictAttrs, const TAttrs& attrs) {
    CLiteralWordHandle source;
    source.RootRef() = root;
    source.PofSRef() = pofs;
    CLiteralWordHandle target;
    target.RootRef() = root;
    target.TextRef() = root;
    target.PofSRef() = pofs;
    target.FormCodeRef() = inflectionClass;
    target.FeaturesRef() = CFeatureSet(features);
    if (dictAttrs != nullptr) target.AttributesRef() = CNamedAttrList(CStringDyn(dictAttrs));
    CNodeWord word;
    word.AddPair(CTransUnitHandle(source, target));
    CNodeHandle node = NewWordNode(word);
    for (const auto& attr : attrs) SetNumber(node, attr.first, attr.second);
    return node;
}

std::string RunVerbGroup(CLanguageModule& module, const TVerbGroupCase& c, int32_t addressType) {
    CNodeHandle root = NewRootNode();
    if (addressType != 0) root.SetSentenceAttr(5, CAttrValue(addressType));
    CNodeHandle verb = TargetWordNodeWith(c.root, 3, c.inflectionClass, c.features, nullptr,
                                          c.attrs);
    auto link = [&](const TAttrs& attrs, uint16_t id) {
        // An empty list leaves the link attribute unset, which is how a case says that it has no
        // such pronoun.
        if (attrs.empty()) return;
        CNodeHandle pronoun = TargetWordNode("x", 14, 0, attrs);
        SetNumber(verb, id, root.RegisterNode(pronoun));
    };
    link(c.subject, gen::kVerbSubject);
    link(c.direct, gen::kDOPron);
    link(c.indirect, gen::kIDOPron);
    if (c.negation != nullptr) SetText(verb, gen::kNegationForm, c.negation);
    module.InflectVerb(verb, root, CWordAnalyzerRef(), false);
    // Without the done mark the text attributes are not reported, so a verb left uninflected
    // cannot pass for one with an empty auxiliary, which gives "|" and the target word.
    if (NumberAttr(verb, gen::kMorphologyDone) != gen::kTrue) return "<not done>";
    return TextAttr(verb, gen::kAux) + "|" + TextAttr(verb, gen::kTargetWord);
}

} // namespace qztest
