#pragma once
// The readable source of a direction's option file (resources/options/XY.txt)
// and the ".bop" text built from it.
//
// Source lines (UTF-8; "#" starts a comment line, blank lines are skipped):
//   option <English name> [| <code>: <name>]...   starts an option
//   value <English name> [| <code>: <name>]...    one value of the option
//   default <index>                               the value chosen at first
// <code> is a language code (en, es, de, fr, it, pt); the English name is the
// one the engine compares. An option needs at least one value and a default
// that names one of them.

#include <string>

// The ".bop" text of the source; false with "name:line: reason".
bool BuildOptionFileText(const std::string& utf8, const std::string& sourceName, std::string& bop,
                         std::string& error);
