#pragma once
// The German form table and form labels: which mask bytes and form bits of
// a word make up a form named by a form key within a part of speech, and the
// short labels under which the forms of a part of speech are shown.

#include <cstdint>
#include <vector>

#include "core/StringDyn.h"
#include "langmods/LanguageModule.h"

class CLexEntryHandle;

namespace germanforms {

// The rows are the modules' TFormKeyRow; mask byte 255 stands for every
// mask byte.
inline constexpr uint8_t kEveryMaskByte = 255;
inline constexpr std::size_t kFormKeyRowCount = 126;

// The whole table (kFormKeyRowCount rows, no end row).
const TFormKeyRow* FormKeyTable();
// The rows of (part of speech, key); empty when the table has none.
std::vector<TFormKeyRow> FindFormKeys(uint8_t pofs, uint8_t key);

// Whether the entry's selected word (or, without one, any of its words of
// that part of speech) has the form the key names.
bool HasMorphForm(const CLexEntryHandle& entry, uint8_t pofs, uint8_t key);
// Whether the form key is known for the part of speech; the entry is not changed.
bool SetMorphForm(const CLexEntryHandle& entry, uint8_t pofs, uint8_t key);

// The index-th form name the German table gives the part of speech; empty
// without an inflector.
CStringDyn FormGroupLabel(const CInflectorRef& inflector, uint8_t pofs, uint16_t index);
// The label of a form: group is a part of speech, flag a mask byte, kind a
// form bit; empty for a combination without one.
CStringDyn FormLabel(uint8_t group, uint8_t flag, uint8_t kind);

} // namespace germanforms
