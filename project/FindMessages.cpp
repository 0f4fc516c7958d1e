/*
 * Chooses the message for a search or replacement that reached an end of the text or is complete,
 * by direction and number of hits, and fills in its markers. Searching tells only none from some,
 * while replacing has separate texts for none, one and many.
 */
#include "project/FindMessages.h"

#include "app/ResourceIds.h"

namespace {

// Replaces the first `marker` of the text by `value`.
void Fill(std::string& text, const std::string& marker, const std::string& value) {
    // A text without the marker stays unchanged.
    const size_t at = text.find(marker);
    if (at != std::string::npos)
        text.replace(at, marker.size(), value);
}

} // namespace

uint16_t FindContinueMessage(bool find, bool forward, int32_t n) {
    if (find)
        return forward ? (n == 0 ? str::kFindEndNotFound : str::kFindEndFound)
                       : (n == 0 ? str::kFindStartNotFound : str::kFindStartFound);
    if (forward)
        return n == 0 ? str::kReplaceEndNotFound
                      : (n == 1 ? str::kReplaceEndOne : str::kReplaceEndMany);
    return n == 0 ? str::kReplaceStartNotFound
                  : (n == 1 ? str::kReplaceStartOne : str::kReplaceStartMany);
}

uint16_t FindCompleteMessage(bool find, int32_t n) {
    if (find) return n == 0 ? str::kFindDoneNotFound : str::kFindDone;
    return n == 0 ? str::kReplaceDoneNotFound
                  : (n == 1 ? str::kReplaceDoneOne : str::kReplaceDoneMany);
}

// The order matters: the scope takes the first "%s", so the search text, filled in only when n is
// 0, gets the second.
std::string FillFindMessage(std::string text, const std::string& scope, const std::string& findText, int32_t n) {
    Fill(text, "%s", scope);
    if (n == 0)
        Fill(text, "%s", findText);
    if (n > 1)
        Fill(text, "%d", std::to_string(n));
    return text;
}
