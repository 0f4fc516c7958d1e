#pragma once
// Plain text: one paragraph per line. Read as UTF-8 (a byte-order mark is
// dropped) when the bytes are UTF-8, each ill-formed sequence as U+FFFD and
// said once (kSimplifiedCharacters), else as Windows-1252; which of them
// DecideTextDecoding (Codepage.h) says. Written as UTF-8 with LF line ends.
#include "platform/convert/Codepage.h"
#include "platform/convert/Document.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace mdfconv {

// Whether the bytes can be plain text: no NUL and no control characters
// other than tab, line ends, form feed and the old end-of-file mark.
bool LooksLikeText(std::string_view bytes);

// 0, or MDF_UNKNOWNSOURCEFORMAT for bytes that are not text.
[[nodiscard]] int32_t ReadText(std::string_view bytes, Document& doc);
// The same, read as `decoding` says (DecideTextDecoding of the same bytes,
// which the caller says in the document's head), each paragraph handed to
// `take` as it is read, so that a long text is never held as a document;
// throws DocumentTooLarge past kMdfMaxParagraphs paragraphs, as a document
// would.
[[nodiscard]] int32_t ReadTextParagraphs(std::string_view bytes, const TextDecoding& decoding,
                                         const std::function<void(const Paragraph& p)>& take);
std::string WriteText(const Document& doc);

}  // namespace mdfconv
