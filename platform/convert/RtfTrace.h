#pragma once
// Where an RTF file's paragraphs lie in its bytes, as the RTF reader finds
// them, so that a translation is written back into the file: each
// paragraph's text tokens (taken out), the places its text goes (before,
// between and after its elements, inside a field's shown text), where it
// ends, and the look of its runs as the control words that set them.
#include "platform/convert/Document.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mdfconv {

// The words a run written back begins its group with, followed by the
// default font and size: they end the character formatting in force where
// the group stands (\plain would do so too, but some readers take it to end
// the paragraph's list as well), and they tell a run's group of an earlier
// write-back.
inline constexpr std::string_view kRtfRunReset =
    "\\b0\\i0\\ulnone\\strike0\\striked0\\caps0\\scaps0\\v0\\nosupersub\\up0\\dn0\\cf0\\cb0"
    "\\highlight0\\chcbpat0\\expnd0\\expndtw0\\kerning0\\charscalex100\\outl0\\shad0\\embo0\\impr0";

// Text of a paragraph at one place: from the first text token to the end
// of the last, with the fallback count (\uc), the code page and whether a
// font (\f) and a size (\fs) are given where it begins.
struct RtfTextPlace {
    std::size_t first = std::string_view::npos;
    std::size_t last = std::string_view::npos;
    int uc = 1;
    int codePage = 1252;
    bool font = false;
    bool size = false;
    // The first text token of the place where no font or size is given
    // since the last \plain: runs written there need none to undo.
    std::size_t plain = std::string_view::npos;

    bool Empty() const { return first == std::string_view::npos; }
};

// The look of a run: its format, and the character formatting words in
// force for it since the last \plain, as written.
struct RtfLook {
    Format format;
    std::string words;
};

struct RtfParagraphTrace {
    // The text tokens, [begin, end) in the file, in order.
    std::vector<std::pair<std::size_t, std::size_t>> text;
    // segments[k]: the text after the paragraph's k-th element (0: before
    // the first).
    std::vector<RtfTextPlace> segments = std::vector<RtfTextPlace>(1);
    // The shown text of field k.
    std::map<int, RtfTextPlace> inside;
    // The links among the fields: their numbers and targets, in order.
    std::vector<std::pair<int, std::string>> links;
    // Where each field's group lies, [begin, end).
    std::map<int, std::pair<std::size_t, std::size_t>> fields;
    int items = 0;  // the paragraph's elements (Run::item, Format::item)
    // Where the token that ends the paragraph (\par, \cell, the end of its
    // group) begins (`end.first`), with what is in force there.
    RtfTextPlace end;
    std::vector<RtfLook> looks;
    // The reader's: the paragraph's distinct look keys (Format::look is the
    // number of one), and the last one met.
    std::vector<std::string> lookKeys;
    uint32_t lastKeyId = 0;
    int lastLook = -1;
};

struct RtfTraces {
    // By anchor: paragraphs[n - 1] is the paragraph of anchor "n".
    std::vector<RtfParagraphTrace> paragraphs;
    std::map<std::string, int> fonts;  // face: its number in the font table
    int defaultFont = -1;              // \deff; -1: none given
};

// Writes Windows-1252 text as RTF text: "\", "{" and "}" escaped, tabs and
// line breaks as \tab and \line when `breaks`; a character without a
// Windows-1252 code (and, where the text's code page is not 1252, every one
// beyond ASCII) as \uN followed by `uc` fallback characters.
void AppendRtfText(std::string& out, std::string_view text, bool breaks, int uc = 1, int codePage = 1252);

// Reads the file as ReadRtf does and finds where its paragraphs lie.
[[nodiscard]] int32_t ReadRtfTraced(std::string_view bytes, Document& doc, RtfTraces& traces);

}  // namespace mdfconv
