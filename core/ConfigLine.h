#pragma once
// The line form of the program's option blocks (the configuration file and
// the options section of project files): every line the program writes goes
// out with each byte complemented; the reader takes complemented and plain
// lines alike.
//
// Three bytes turn, once complemented, into bytes that a text line cannot
// carry (242 into CR, 245 into LF, 255 into NUL), and 223 turns into a blank,
// which the reader trims from the ends of a line. Before the complement the
// writer therefore escapes them: DEL (127) and two upper-case hexadecimal
// digits stand for a byte ("\x7F" "F2" for 242); DEL itself is escaped the
// same way. A line without those bytes is written exactly as before, and a
// reader that decodes gets every byte value from 1 to 255 back.

#include <string>

#include "core/StringDyn.h"

// Complements every byte of the line in place when the flag is set, keeping
// its length (a byte 255 becomes a NUL inside the line); an empty line is
// left alone.
void InvertConfigLine(bool flag, CStringDyn& line);
void InvertConfigBytes(bool flag, std::string& line);

// The bytes written for a line of text: escaped, then complemented.
std::string EncodeConfigLine(const std::string& text);
CStringDyn EncodeConfigLine(const CStringDyn& text);

// The text of a line once it is plain (read plain, or complemented back):
// the escapes replaced by their bytes. A DEL that is not followed by two
// hexadecimal digits stays as it is.
std::string DecodeConfigText(const std::string& line);
CStringDyn DecodeConfigText(const CStringDyn& line);

// The line without leading and trailing blanks (character 32 only).
CStringDyn TrimConfigBlanks(const CStringDyn& line);
