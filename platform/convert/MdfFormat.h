#pragma once
// MDF files as the library reads and writes them: the header tag, the
// document name, page tags, the font table and the style "Normal", then one
// paragraph token per paragraph with character tags where the formatting
// changes. Character formatting starts afresh at every paragraph.
#include "platform/convert/Document.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace mdfconv {

// Whether the bytes begin with the MDF header tag ("<dx0" or "<dx1").
bool LooksLikeMdf(std::string_view bytes);

// Reads an MDF file: 0, or MDF_BADMDFFORMAT when a tag is cut short or
// malformed, or the header tag is missing.
[[nodiscard]] int32_t ReadMdf(std::string_view bytes, Document& doc);

std::string WriteMdf(const Document& doc);
// The same, handed to `write` in pieces of about a megabyte as they are
// made, so that a large document is never held a second time as MDF text.
void WriteMdf(const Document& doc, const std::function<void(std::string_view piece)>& write);

}  // namespace mdfconv
