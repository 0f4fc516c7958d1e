#pragma once
// What the find cycle tells the user, decided without a window: which
// message asks whether to go on from the other end of the text, which one
// says the search is complete, and how a message's text is filled in.

#include <cstdint>
#include <string>

// The question after a search reached the end of the text (or its start,
// searching backward): `find` for Find Next, else for a replacement, with
// `n` the matches found (Find) or the replacements made so far.
uint16_t FindContinueMessage(bool find, bool forward, int32_t n);
// The message that ends a search cycle, with `n` as above.
uint16_t FindCompleteMessage(bool find, int32_t n);
// A message's text: its first "%s" takes `scope` (the pane's word, or the
// range searched), the next the find text when nothing was found (n 0), and
// "%d" the count when it is more than one.
std::string FillFindMessage(std::string text, const std::string& scope, const std::string& findText, int32_t n);
