#pragma once
// The inflection patterns a word can take in its language, as the
// translator's engine offers them, and the forms of one pattern with the
// section attributes (the German noun boundary, separable prefix and "ge"
// choice) taken into account.

#include <cstdint>
#include <memory>

#include "core/DynArray.h"
#include "core/NamedAttrList.h"
#include "core/StringDyn.h"
#include "model/InflectorRef.h"

class CXlatorHandle;
class CInflector;

// One pattern as offered for a word; the empty item has code 255.
struct TInflPattern {
    static constexpr uint8_t kNone = 255;
    CStringDyn description;
    uint8_t code = kNone;
};
using CInflPatternArray = CDynArray<TInflPattern>;

// What the Specify Inflections dialog asks about a word's patterns.
class CInflPatternSource {
public:
    virtual ~CInflPatternSource() = default;
    // Whether a part of speech of the language has an inflection boundary
    // (German nouns).
    virtual bool HasPluralBoundary(int32_t pofs) = 0;
    virtual int32_t PatternCount(const CStringDyn& root, int32_t pofs, int32_t gender) = 0;
    virtual TInflPattern Pattern(int32_t pofs, const CStringDyn& root, int32_t gender, int32_t index) = 0;
    // The code of the pattern the language would choose; 255 when none.
    virtual uint8_t GuessPattern(const CStringDyn& root, int32_t pofs, int32_t gender) = 0;
    virtual int32_t FormCount(const CStringDyn& root, int32_t pofs, uint8_t code, const CNamedAttrList& attrs) = 0;
    virtual CStringDyn FormText(const CStringDyn& root, int32_t pofs, uint8_t code, const CNamedAttrList& attrs,
                                int32_t index) = 0;
};

// The patterns of a word of the translator's source language as its engine
// offers them (the pattern list, and the engine's own choice), and the
// forms of one pattern from the language's inflection table in the program
// folder, with the section attributes taken into account.
class CTranslatorInflPatterns : public CInflPatternSource {
public:
    explicit CTranslatorInflPatterns(const CXlatorHandle& translator);
    ~CTranslatorInflPatterns() override;

    // The language identifier (1000 English ... 1005 Portuguese).
    int32_t Language() const { return m_language; }
    // False when the language's table could not be read.
    bool IsLoaded() const;

    bool HasPluralBoundary(int32_t pofs) override;
    int32_t PatternCount(const CStringDyn& root, int32_t pofs, int32_t gender) override;
    TInflPattern Pattern(int32_t pofs, const CStringDyn& root, int32_t gender, int32_t index) override;
    uint8_t GuessPattern(const CStringDyn& root, int32_t pofs, int32_t gender) override;
    int32_t FormCount(const CStringDyn& root, int32_t pofs, uint8_t code, const CNamedAttrList& attrs) override;
    CStringDyn FormText(const CStringDyn& root, int32_t pofs, uint8_t code, const CNamedAttrList& attrs,
                        int32_t index) override;

private:
    CInflector* Inflector() const;
    const CStringArray& Forms(const CStringDyn& root, int32_t pofs, uint8_t code, const CNamedAttrList& attrs);

    std::unique_ptr<CXlatorHandle> m_translator;
    int32_t m_language = 1000;
    std::unique_ptr<class CTableLoader> m_loader;
    CInflectorRef m_inflector;
    // The last form list asked for.
    CStringDyn m_formsRoot;
    int32_t m_formsPofS = -1;
    int32_t m_formsCode = -1;
    CNamedAttrList m_formsAttrs;
    CStringArray m_forms;
};

// The German inflection attributes a section's attribute list may hold.
inline constexpr const char* kAttrGerNounPl = "GerNounPl";
inline constexpr const char* kAttrForceGE = "ForceGE";
inline constexpr const char* kAttrSupressGE = "SupressGE";
inline constexpr const char* kAttrSeparable = "Separable";

// Removes every item of that exact name.
void RemoveNamedAttr(CNamedAttrList& list, const CStringDyn& name);
// Replaces the destination's items of that name by a copy of the source's
// first one (or by none).
void CopyNamedAttr(CNamedAttrList& to, const CNamedAttrList& from, const CStringDyn& name);
// Moves the four German attributes from one list to the other.
void MoveGermanInflAttrs(CNamedAttrList& from, CNamedAttrList& to);
// Copies the four German attributes into a list.
void CopyGermanInflAttrs(CNamedAttrList& to, const CNamedAttrList& from);
