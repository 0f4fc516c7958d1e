#pragma once
// Support for the generation tests: language modules over tables built from
// the readable sources in a scratch program folder, and word nodes whose
// target word carries a root, part of speech, inflection class and
// attributes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "InflectionFixture.h"
#include "langmods/LanguageModule.h"
#include "langmods/TableLoader.h"
#include "model/NodeHandle.h"

namespace qztest {

// A language module with its own program folder and loader.
class CModuleFixture {
public:
    CModuleFixture(int32_t language, const std::string& sourceFile);
    CLanguageModule* operator->() const { return m_ref.Module(); }
    CLanguageModule& operator*() const { return *m_ref.Module(); }
    const CLanguageModuleRef& Ref() const { return m_ref; }

private:
    CProgramFolder m_folder;
    CTableLoader m_loader;
    CLanguageModuleRef m_ref;
};

using TAttrs = std::vector<std::pair<uint16_t, int32_t>>;

// A word node whose target word has the root, part of speech and class, and
// the numeric attributes given.
CNodeHandle TargetWordNode(const char* root, uint8_t pofs, uint8_t inflectionClass,
                           const TAttrs& attrs = {});
// The same with feature bits and dictionary attributes in their text form
// ("+AspiratedH") on the target word.
CNodeHandle TargetWordNodeWith(const char* root, uint8_t pofs, uint8_t inflectionClass,
                               uint32_t features, const char* dictAttrs, const TAttrs& attrs = {});
// One part of a compound: its source root, and its target root, part of
// speech (0 for a part kept as written) and class.
struct TCompoundPart {
    const char* source;
    const char* target;
    uint8_t pofs;
    uint8_t inflectionClass;
};
// A word node holding a compound built part by part, as the word analyser
// builds one for a word of the source language; the last part is the head
// and takes the numeric attributes given.
CNodeHandle CompoundWordNode(int32_t sourceLanguage, const std::vector<TCompoundPart>& parts,
                             const TAttrs& attrs = {});
// A compound word node and the target text the module gives it.
struct TCompoundCase {
    int32_t source;
    std::vector<TCompoundPart> parts;
    TAttrs attrs;
    const char* target;
};
// Inflects each case's compound node with the module and checks its text.
void CheckCompounds(CModuleFixture& module, const std::vector<TCompoundCase>& cases);
void SetNumber(const CNodeHandle& node, uint16_t id, int32_t value);
void SetText(const CNodeHandle& node, uint16_t id, const char* text);
std::string TextAttr(const CNodeHandle& node, uint16_t id);
int32_t NumberAttr(const CNodeHandle& node, uint16_t id);

} // namespace qztest
