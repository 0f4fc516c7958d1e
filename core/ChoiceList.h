#pragma once

#include <cstdint>

#include "core/ListCache.h"
#include "core/NamedAttrList.h"
#include "core/StringDyn.h"

// The pair of texts the engine's name look-ups answer.
struct TStringPair {
    CStringDyn first;
    CStringDyn second;
};

// One alternative the engine offers: a text, its value and a flag.
struct TChoiceItem {
    CStringDyn text;
    int32_t value = 0;
    uint8_t flag = 0;
};

struct TChoiceKey {
    uint8_t kind = 0;
    int32_t source = 0;
    int32_t target = 0;
    int32_t number = 0;
    bool operator==(const TChoiceKey& o) const {
        return kind == o.kind && source == o.source && target == o.target && number == o.number;
    }
};

// A list of choices, keyed by kind, language pair and a number.
using CChoiceList = CListBody<TChoiceItem, TChoiceKey>;

class CChoiceListRef : public CListRef<TChoiceItem, TChoiceKey> {
public:
    using CListRef::CListRef;
    CChoiceListRef() = default;
    CChoiceListRef(uint8_t kind, int32_t source, int32_t target, int32_t number)
        : CListRef(TChoiceKey{kind, source, target, number}) {}
};

using CChoiceCache = CListCache<CChoiceListRef, TChoiceKey>;

// A text with a one-byte code, as look-ups answer them.
struct TCodedText {
    CStringDyn text;
    uint8_t code = 255; // also the code of the empty item
};

struct TCodedTextKey {
    CStringDyn text;
    uint8_t code = 0;
    int32_t number1 = 3;
    int32_t number2 = 0;
    int32_t number3 = 0;
    bool operator==(const TCodedTextKey& o) const {
        return code == o.code && text.Compare(o.text, CompareExact) == CompareEqual &&
               number1 == o.number1 && number2 == o.number2 && number3 == o.number3;
    }
};

using CCodedTextList = CListBody<TCodedText, TCodedTextKey>;

class CCodedTextListRef : public CListRef<TCodedText, TCodedTextKey> {
public:
    using CListRef::CListRef;
    CCodedTextListRef() = default;
    CCodedTextListRef(const CStringDyn& text, uint8_t code, int32_t n1, int32_t n2, int32_t n3)
        : CListRef(TCodedTextKey{text, code, n1, n2, n3}) {}
};

using CCodedTextCache = CListCache<CCodedTextListRef, TCodedTextKey>;

struct TTextListKey {
    CStringDyn text;
    uint8_t code = 0;
    uint8_t code2 = 0;
    int32_t number = 0;
    CNamedAttrList attrs;
    bool operator==(const TTextListKey& o) const {
        return code == o.code && text.Compare(o.text, CompareExact) == CompareEqual &&
               code2 == o.code2 && number == o.number && attrs == o.attrs;
    }
};

// A plain list of texts.
using CTextList = CListBody<CStringDyn, TTextListKey>;

class CTextListRef : public CListRef<CStringDyn, TTextListKey> {
public:
    using CListRef::CListRef;
    CTextListRef() = default;
    CTextListRef(const CStringDyn& text, uint8_t code, uint8_t code2, const CNamedAttrList& attrs,
                 int32_t number)
        : CListRef(TTextListKey{text, code, code2, number, attrs}) {}
};

using CTextListCache = CListCache<CTextListRef, TTextListKey>;
