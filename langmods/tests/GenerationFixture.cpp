/*
 * Builds the inputs of the generation tests and reads back their results. A fixture makes a table
 * from a source text and creates a language module over it; the node functions fill a source and a
 * target word by hand, pair them, and wrap the pair in a word node. A test then lets the module
 * inflect the node and compares the attributes it finds there. Numbers and texts go in and come
 * out through the same target reference, so what a setter writes is what the matching getter
 * reads.
 */
#include "GenerationFixture.h"

#include <gtest/gtest.h>

#include "core/NamedAttrList.h"
#include "langmods/GenerationVocabulary.h"
#include "model/WordAnalyzerRef.h"
#include "model/NodeFactory.h"
#include "model/NodeWord.h"
#include "model/TransUnitHandle.h"

namespace qztest {

CModuleFixture::CModuleFixture(int32_t language, const std::string& sourceFile) {
    // An empty name leaves the program folder without a table, and the module is created all the
    // same.
    if (!sourceFile.empty())
        m_folder.Put(std::string(InflectionTableName(language).c_str()),
                     TableFromSource(sourceFile));
    // The module gets the address of the loader; m_ref is declared last in the class, so it is
    // destroyed before the loader and the folder.
    m_ref = CreateLanguageModule(nullptr, &m_loader, language);
}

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
    // Null leaves the word's attributes as constructed, while an empty text is still made into a
    // list.
    if (dictAttrs != nullptr) target.AttributesRef() = CNamedAttrList(CStringDyn(dictAttrs));
    CNodeWord word;
    word.AddPair(CTransUnitHandle(source, target));
    CNodeHandle node = NewWordNode(word);
    for (const auto& attr : attrs) SetNumber(node, attr.first, attr.second);
    return node;
}

CNodeHandle TargetWordNode(const char* root, uint8_t pofs, uint8_t inflectionClass,
                           const TAttrs& attrs) {
    return TargetWordNodeWith(root, pofs, inflectionClass, 0, nullptr, attrs);
}

CNodeHandle CompoundWordNode(int32_t sourceLanguage, const std::vector<TCompoundPart>& parts,
                             const TAttrs& attrs) {
    CTransUnitHandle compound;
    for (const TCompoundPart& given : parts) {
        CLiteralWordHandle source;
        source.SetLiteral(CStringDyn(given.source), given.pofs, 0, sourceLanguage);
        CLiteralWordHandle target;
        target.RootRef() = given.target;
        target.TextRef() = given.target;
        target.PofSRef() = given.pofs;
        target.FormCodeRef() = given.inflectionClass;
        CNodeWord part;
        part.AddPair(CTransUnitHandle(source, target));
        // Each part keeps its own source and target pair, and the order of appending is the order
        // of the compound.
        compound.AppendCompound(part);
    }
    CNodeWord word;
    word.AddPair(compound);
    CNodeHandle node = NewWordNode(word);
    for (const auto& attr : attrs) SetNumber(node, attr.first, attr.second);
    return node;
}

void CheckCompounds(CModuleFixture& module, const std::vector<TCompoundCase>& cases) {
    for (const TCompoundCase& c : cases) {
        CNodeHandle root = NewRootNode();
        CNodeHandle node = CompoundWordNode(c.source, c.parts, c.attrs);
        module->InflectWord(node, root, CWordAnalyzerRef(), false);
        EXPECT_EQ(TextAttr(node, gen::kTargetWord), c.target) << c.target;
    }
}

void SetNumber(const CNodeHandle& node, uint16_t id, int32_t value) {
    node.SetAttr(gen::TargetRef(), id, CAttrValue(value));
}

void SetText(const CNodeHandle& node, uint16_t id, const char* text) {
    node.SetAttr(gen::TargetRef(), id, CAttrValue(CStringDyn(text)));
}

std::string TextAttr(const CNodeHandle& node, uint16_t id) {
    return S(node.GetAttr(gen::TargetRef(), id).ToText());
}

int32_t NumberAttr(const CNodeHandle& node, uint16_t id) {
    return node.GetAttr(gen::TargetRef(), id).Number();
}

} // namespace qztest
