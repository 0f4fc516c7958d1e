#pragma once
// The checksum that names a document's original file: SHA-256 of its bytes,
// as 64 lower-case hexadecimal digits. A project keeps it with the original
// (MDF header tag "dC"), so that a kept copy that is not that file, or a
// file on disk offered in its place, is known for what it is whatever its
// size.
#include <string>
#include <string_view>

namespace mdfconv {

std::string Sha256Hex(std::string_view bytes);

}  // namespace mdfconv
