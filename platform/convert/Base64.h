#pragma once
// Base64 as MIME and data: URLs write it: the bytes of pictures inside MDF
// text values and HTML pages.
#include <string>
#include <string_view>

namespace mdfconv {

std::string Base64Encode(std::string_view bytes);
// Decodes, skipping white space; false on any other character outside the
// alphabet or a length that does not end on a whole group.
[[nodiscard]] bool Base64Decode(std::string_view text, std::string& bytes);

}  // namespace mdfconv
