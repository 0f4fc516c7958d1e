#pragma once

#include "core/StringDyn.h"

#include <string>

class CTextReader;

// One text as a line of a project file. A line ends at CR LF and the reader
// ends a text at a NUL, so a text that holds CR, LF or NUL (a legacy line
// break, or an options line whose inverted bytes 242, 245 and 255 give CR,
// LF and NUL) cannot stand on a line as it is. Such a text is written behind
// the escape byte 27 with CR, LF, NUL and 27 each as 27 and a letter. Every
// other text is written unchanged, so files without these bytes keep their
// plain layout.
constexpr char kLineEscape = '\x1B';

// The bytes of a text as they go on a line.
std::string EncodeLineText(const std::string& text);
// The text a line stands for (the reverse of EncodeLineText).
std::string DecodeLineText(const std::string& line);

// A text's bytes and back (a text holds no NUL).
std::string LineBytes(const CStringDyn& text);
CStringDyn LineString(const std::string& bytes);

// Reads the next line of a project file whole, whatever its length: a
// line is never cut into pieces, so no piece can pass for a line of its
// own.
std::string ReadProjectLine(CTextReader& file);
// The text a line's bytes stand for (after DecodeLineText); false, the
// text empty, when it is longer than a text of the program holds
// (CStringDyn::MaxLength): such a file is refused, never cut.
[[nodiscard]] bool LineText(const std::string& bytes, CStringDyn& text);

// Writes an encoded text and the line end.
void WriteProjectLine(CTextReader& file, const std::string& text);
inline void WriteProjectLine(CTextReader& file, const CStringDyn& text) {
    WriteProjectLine(file, LineBytes(text));
}
