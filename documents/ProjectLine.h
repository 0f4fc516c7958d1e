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

// Writes an encoded text and the line end.
void WriteProjectLine(CTextReader& file, const std::string& text);
inline void WriteProjectLine(CTextReader& file, const CStringDyn& text) {
    WriteProjectLine(file, LineBytes(text));
}
