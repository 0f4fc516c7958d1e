#include "project/FindMessages.h"

namespace {

// Replaces the first `marker` of the text by `value`.
void Fill(std::string& text, const std::string& marker, const std::string& value) {
    const size_t at = text.find(marker);
    if (at != std::string::npos)
        text.replace(at, marker.size(), value);
}

} // namespace

uint16_t FindContinueMessage(bool find, bool forward, int32_t n) {
    if (find)
        return forward ? (n == 0 ? 15421 : 15423) : (n == 0 ? 15422 : 15424);
    if (forward)
        return n == 0 ? 15427 : (n == 1 ? 15430 : 15429);
    return n == 0 ? 15428 : (n == 1 ? 15432 : 15431);
}

uint16_t FindCompleteMessage(bool find, int32_t n) {
    return find ? (n == 0 ? 15425 : 15426) : (n == 0 ? 15433 : (n == 1 ? 15435 : 15434));
}

std::string FillFindMessage(std::string text, const std::string& scope, const std::string& findText, int32_t n) {
    Fill(text, "%s", scope);
    if (n == 0)
        Fill(text, "%s", findText);
    if (n > 1)
        Fill(text, "%d", std::to_string(n));
    return text;
}
