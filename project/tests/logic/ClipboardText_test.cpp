// The text a pane hands to the clipboard: LF line ends, and no spaces left
// at the end of a line.

#include <gtest/gtest.h>

#include <string>

#include "project/panes/ClipboardText.h"

namespace {

std::string Bytes(const CStringDyn& text) { return text.IsEmpty() ? std::string() : std::string(text.c_str(), text.Length()); }

TEST(ClipboardText, LinesEndInLfWithoutPadding) {
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } kCases[] = {
        {"empty", "", ""},
        {"one line", "The house is big.", "The house is big."},
        // Two sentences of two paragraphs, as a pane's selection reads.
        {"paragraphs", "The house is big.   \r\nMy friend has a car. ", "The house is big.\nMy friend has a car. "},
        {"lone LF", "a  \nb", "a\nb"},
        {"lone CR", "a \rb", "a\nb"},
        {"CR CR LF", "a\r\r\nb", "a\n\nb"},
        {"empty lines keep", "\r\n\r\nx", "\n\nx"},
        {"ends in a line end", "a  \r\n", "a\n"},
        // A tab is the text's own; a space after the last line end too.
        {"tab kept", "a\t\r\nb ", "a\t\nb "},
        {"Windows-1252 kept", "c\xF4te  \r\n\xE9t\xE9", "c\xF4te\n\xE9t\xE9"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Bytes(TextForClipboard(CStringDyn::FromBytes(c.in.data(), c.in.size()))), c.out);
    }
}

} // namespace
