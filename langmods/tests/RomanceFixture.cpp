/*
 * Turns one table row into a small tree, runs InflectVerb on it and flattens the result to a
 * string. The verb refers to its pronouns by the ids that the root gives out, so they must be
 * registered and linked before the call.
 */
#include "RomanceFixture.h"

#include <gtest/gtest.h>

#include "langmods/GenerationVocabulary.h"
#include "model/NodeFactory.h"
#include "model/WordAnalyzerRef.h"

namespace qztest {

std::string RunVerbGroup(CLanguageModule& module, const TVerbGroupCase& c, int32_t addressType) {
    CNodeHandle root = NewRootNode();
    if (addressType != 0) root.SetSentenceAttr(5, CAttrValue(addressType));
    CNodeHandle verb =
        TargetWordNodeWith(c.root, 3, c.inflectionClass, c.features, nullptr, c.attrs);
    auto link = [&](const TAttrs& attrs, uint16_t id) {
        // No id is set on the verb here, so the pronoun is absent rather than present without
        // attributes.
        if (attrs.empty()) return;
        CNodeHandle pronoun = TargetWordNode("x", 14, 0, attrs);
        SetNumber(verb, id, root.RegisterNode(pronoun));
    };
    link(c.subject, gen::kVerbSubject);
    link(c.direct, gen::kDOPron);
    link(c.indirect, gen::kIDOPron);
    if (c.negation != nullptr) SetText(verb, gen::kNegationForm, c.negation);
    module.InflectVerb(verb, root, CWordAnalyzerRef(), false);
    // This text has no bar, so it cannot equal an expected "aux|target".
    if (NumberAttr(verb, gen::kMorphologyDone) != gen::kTrue) return "<not done>";
    return TextAttr(verb, gen::kAux) + "|" + TextAttr(verb, gen::kTargetWord);
}

void CheckStripReflexive(int32_t language, std::initializer_list<TStripCase> cases) {
    CModuleFixture module(language, "");
    for (const TStripCase& c : cases) {
        // StripReflexive changes its argument, so it works on a copy.
        CStringDyn text(c.text);
        EXPECT_EQ(module->StripReflexive(text), c.stripped) << c.text;
        EXPECT_EQ(S(text), c.result) << c.text;
    }
}

} // namespace qztest
