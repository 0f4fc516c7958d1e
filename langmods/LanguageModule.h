#pragma once
// The per-language object behind a word analyser: it owns the language's
// inflector and morphology table, answers the look-ups of text words, and
// generates target words and verb groups for the rule language's built-in
// procedures "InflectWord" and "InflectVerb". The base answers every
// generation question with a neutral default; each language derives its own
// module, and CreateLanguageModule picks it by language id.

#include <cstdint>
#include <vector>

#include "core/StringDyn.h"
#include "langmods/Morphology.h"
#include "model/InflectorRef.h"
#include "model/LiteralWordHandle.h"
#include "model/NodeHandle.h"
#include "model/SharedBody.h"

class CDictionaryBase;
class CInflector;
class CLexEntryHandle;
class CTableLoader;
class CWordAnalyzerRef;
class CWordHandle;

// One row of a module's form table: the bits of a mask byte (255: of any
// mask byte) that make up the form a form key names within a part of speech.
struct TFormKeyRow {
    uint8_t pofs = 0;
    uint8_t key = 0;
    uint8_t maskByte = 0;
    uint8_t bits = 0;
};

class CLanguageModule : public CSharedBody {
public:
    // Makes the inflector and, when it loaded, the morphology table; the
    // status is taken from whichever failed.
    CLanguageModule(CDictionaryBase* dictionaries, CTableLoader* loader, int32_t language);
    CLanguageModule(const CLanguageModule&) = delete;
    ~CLanguageModule() override = default;

    virtual void InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                             const CWordAnalyzerRef& analyzer, bool selectOnly);
    virtual void InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                             const CWordAnalyzerRef& analyzer, bool selectOnly);
    // Removes the language's reflexive marker from a verb text.
    virtual bool StripReflexive(CStringDyn& text);
    virtual bool TestVerbForms(const CLexEntryHandle& entry);
    virtual bool SetMorphForm(CLexEntryHandle& entry, uint8_t pofs, uint8_t key);
    virtual CStringDyn& FormGroupLabel(CStringDyn& text, uint8_t group, uint16_t index);
    virtual CStringDyn& FormLabel(CStringDyn& text, uint8_t group, uint8_t flag, uint8_t kind);
    virtual bool IsEnglishModule() const { return false; }
    virtual bool HasMorphForm(const CLexEntryHandle& entry, uint8_t pofs, uint8_t key);

    // The entries whose forms give the text; false without an inflector.
    bool LookUp(const CStringDyn& word, CLexEntryHandle& entry);

    int32_t Language() const { return m_language; }
    CTableLoader* Loader() const { return m_loader; }
    const CInflectorRef& InflectorRef() const { return m_inflector; }
    const CMorphologyRef& MorphologyRef() const { return m_morphology; }
    // The table-driven inflector, or null.
    CInflector* Inflector() const;

protected:
    // The text in the form (mask byte, form bit) of the word; unchanged
    // without an inflector. found and extra are set when given.
    void GenerateForm(CStringDyn& text, const CWordHandle& word, uint8_t maskByte, uint8_t formBit,
                      bool* found = nullptr, CStringDyn* extra = nullptr) const;

    // The agreement form of a text whose word is the working word; each
    // module that generates words gives its own.
    virtual void InflectForAgreement(CStringDyn& text, const CPlainWordHandle& word,
                                     const CNodeHandle& agreement);
    // One part of a German compound before its head, in the target
    // language: its text, and whether it is kept as written (a name).
    struct TCompoundModifier {
        CStringDyn text;
        bool asWritten = false;
    };
    // The parts before the head of the compound a German word node was cut
    // into, first to last; none for any other node.
    static std::vector<TCompoundModifier> GermanCompoundModifiers(const CNodeHandle& node);
    // The target text of a word node whose head has the given text: a
    // compound's other parts written before it, each followed by a hyphen.
    // A language that builds compounds its own way gives its own.
    virtual CStringDyn JoinCompound(const CNodeHandle& node, const CStringDyn& head);

    // The word-node steps that every module's InflectWord shares: the
    // preceding and trailing words, the starred words inflected with the
    // root, the unit text and the attributes written back. Number words
    // are left to the caller.
    void InflectWordText(const CNodeHandle& node, const CNodeHandle& root,
                         const CWordAnalyzerRef& analyzer, bool selectOnly);

private:
    // Declared in this order so that the morphology table goes first.
    CInflectorRef m_inflector;
    CTableLoader* m_loader = nullptr;
    int32_t m_language = 0;
    CMorphologyRef m_morphology;
};

// The word analyser's handle to its language module.
class CLanguageModuleRef : public CCountedRef<CLanguageModule> {
public:
    CLanguageModuleRef() = default;
    // Takes a module just made with its count at 0 (null: status kNoMemory); a
    // non-zero module status moves into the handle.
    explicit CLanguageModuleRef(CLanguageModule* module);

    CLanguageModule* Module() const { return m_object; }
    CInflectorRef InflectorRef() const;
    CMorphologyRef MorphologyRef() const;
    void InflectWord(const CNodeHandle& node, const CNodeHandle& root,
                     const CWordAnalyzerRef& analyzer, bool selectOnly) const;
    void InflectVerb(const CNodeHandle& node, const CNodeHandle& root,
                     const CWordAnalyzerRef& analyzer, bool selectOnly) const;
    bool StripReflexive(CStringDyn& text) const;
};

// The module of the language (1000 English to 1005 Portuguese); a handle
// without module and status kNoMemory for any other id or without memory.
CLanguageModuleRef CreateLanguageModule(CDictionaryBase* dictionaries, CTableLoader* loader,
                                        int32_t language);

// Helpers of the generation modules for node attributes, read and written on
// the target side of a word node.
namespace gen {
CNodeRef TargetRef();
int32_t Number(const CNodeHandle& node, uint16_t id);
bool IsTrue(const CNodeHandle& node, uint16_t id);
// A text attribute where "0" counts as empty.
CStringDyn Text(const CNodeHandle& node, uint16_t id);
void SetText(const CNodeHandle& node, uint16_t id, const CStringDyn& text);
void SetTrue(const CNodeHandle& node, uint16_t id);
// The root's registered node that the node's attribute names, or the node
// itself when the attribute is 0.
CNodeHandle LinkedOrSelf(const CNodeHandle& node, const CNodeHandle& root, uint16_t id);
// Person code 1 to 6 from a node's Person and Number.
uint8_t PersonCode(const CNodeHandle& node);
void Trim(CStringDyn& text);
// Splits at single blanks.
std::vector<CStringDyn> SplitWords(const CStringDyn& text);
} // namespace gen
