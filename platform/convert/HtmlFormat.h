#pragma once
// HTML through libxml2's HTML parser: the title is the document name; p,
// div, headings, list items, table cells and the like are paragraphs; b,
// strong, i, em, u, font and the CSS of a style attribute give the
// character formatting. Written as HTML5 in UTF-8.
#include "platform/convert/Document.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mdfconv {

// Whether the bytes look like an HTML page (a doctype or an html, head or
// body tag near the start).
bool LooksLikeHtml(std::string_view bytes);

// 0, or MDF_INVALIDFILEFORMAT when the parser gives up.
[[nodiscard]] int32_t ReadHtml(std::string_view bytes, Document& doc);
std::string WriteHtml(const Document& doc);

}  // namespace mdfconv
