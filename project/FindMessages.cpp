#include "project/FindMessages.h"

namespace {

// "The end (beginning) of the project %s has been reached." with the text
// not found, or found before; Find Next asks to go on searching.
constexpr uint16_t kStrFindEndNotFound = 15421, kStrFindStartNotFound = 15422;
constexpr uint16_t kStrFindEndFound = 15423, kStrFindStartFound = 15424;
// "%s has been searched." with the text not found, or found.
constexpr uint16_t kStrFindDoneNotFound = 15425, kStrFindDone = 15426;
// Replace asks to go on replacing: nothing, several times, once replaced.
constexpr uint16_t kStrReplaceEndNotFound = 15427, kStrReplaceStartNotFound = 15428;
constexpr uint16_t kStrReplaceEndMany = 15429, kStrReplaceEndOne = 15430;
constexpr uint16_t kStrReplaceStartMany = 15431, kStrReplaceStartOne = 15432;
// "%s has been searched." with the text not found, replaced several times, once.
constexpr uint16_t kStrReplaceDoneNotFound = 15433, kStrReplaceDoneMany = 15434, kStrReplaceDoneOne = 15435;

// Replaces the first `marker` of the text by `value`.
void Fill(std::string& text, const std::string& marker, const std::string& value) {
    const size_t at = text.find(marker);
    if (at != std::string::npos)
        text.replace(at, marker.size(), value);
}

} // namespace

uint16_t FindContinueMessage(bool find, bool forward, int32_t n) {
    if (find)
        return forward ? (n == 0 ? kStrFindEndNotFound : kStrFindEndFound)
                       : (n == 0 ? kStrFindStartNotFound : kStrFindStartFound);
    if (forward)
        return n == 0 ? kStrReplaceEndNotFound : (n == 1 ? kStrReplaceEndOne : kStrReplaceEndMany);
    return n == 0 ? kStrReplaceStartNotFound : (n == 1 ? kStrReplaceStartOne : kStrReplaceStartMany);
}

uint16_t FindCompleteMessage(bool find, int32_t n) {
    if (find)
        return n == 0 ? kStrFindDoneNotFound : kStrFindDone;
    return n == 0 ? kStrReplaceDoneNotFound : (n == 1 ? kStrReplaceDoneOne : kStrReplaceDoneMany);
}

std::string FillFindMessage(std::string text, const std::string& scope, const std::string& findText, int32_t n) {
    Fill(text, "%s", scope);
    if (n == 0)
        Fill(text, "%s", findText);
    if (n > 1)
        Fill(text, "%d", std::to_string(n));
    return text;
}
