#pragma once
// The rule editor's text arithmetic and list mappings, apart from any
// window: positions in a rule text whose lines end in a carriage return and
// a line feed, the indentation that Tab and Enter insert, the Procedure Type
// and Stage list positions of the rules store's codes, and the keys field.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ruletext {

// The number of line feeds before pos.
int32_t LineOfPos(std::string_view text, int32_t pos);
// 0 for line 0, else the position after the n-th line feed (the end of the
// text when it has fewer).
int32_t LineStart(std::string_view text, int32_t line);
// pos less the start of its line; 0 when that start is at or past the end.
int32_t ColumnOfPos(std::string_view text, int32_t pos);
// The blanks that Enter at pos gives the new line: the indentation of the
// caret's line when text follows it before pos, else that of the nearest
// line above holding text; 0 at the start of a line.
int32_t NewLineIndent(std::string_view text, int32_t pos);
// The blanks that Tab at a column inserts: up to the next multiple of 4
// counted as the editor always has (column modulo 4, or 4).
int32_t TabBlanks(int32_t column);
// The position of the carriage return that ends line `line` (0-based), or
// -1 when the text has fewer line ends.
int32_t LineEndPos(std::string_view text, int32_t line);

// Procedure Type list: positions 0 to 6 and the kind codes they store.
inline constexpr int kTemplatePosition = 6;
int KindPosition(int32_t kind);
int32_t KindOfPosition(int position);
// Stage list: positions 0 to 4 and the stage codes 1 to 5; -1 outside.
int StagePosition(int32_t stage);
int32_t StageOfPosition(int position);

// The keys of the keys field: split at commas, blanks trimmed, empty parts
// dropped.
std::vector<std::string> SplitKeys(std::string_view field);
// The keys as the field shows them, joined by a comma and a blank.
std::string JoinKeys(const std::vector<std::string>& keys);

// Whether the search text matches the text at pos, letters compared by base
// letter and without case (Windows-1252).
bool MatchesAt(std::string_view text, int32_t pos, std::string_view search);
// The first position from `from` on where the search text matches; -1 when
// none. An empty search text matches at `from` when that lies inside the
// text.
int32_t FindFrom(std::string_view text, int32_t from, std::string_view search);

// How the Find dialog searches a rule text.
struct TTextSearch {
    std::string_view search;
    // Letters compared exactly; otherwise by base letter and without case.
    bool matchCase = false;
    // A match has no letter, digit or '_' right before or after it.
    bool wholeWords = false;
    // The first match of the range, or the last one when false.
    bool forward = true;
};
// Where the search text lies wholly inside [from, to) of the text; -1 when
// it does not (an empty search text never matches).
int32_t FindInRange(std::string_view text, int32_t from, int32_t to, const TTextSearch& how);

} // namespace ruletext
