#pragma once
// Where an RTF file's paragraphs lie in its bytes, as the RTF reader finds
// them, so that a translation is written back into the file: each
// paragraph's text as the stretches the file's runs give (their tokens,
// the format the reader gave them, the character formatting in force
// there), how its words and signs are written where that differs from how
// the writer would write them, the places of its elements, and where it
// ends.
#include "platform/convert/Document.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mdfconv {

// What is in force at a place of text: the fallback count (\uc), the code
// page of the text's font and the character formatting words since the
// last \plain (RtfTraces::states; -1: not known).
struct RtfContext {
    int uc = 1;
    int codePage = 1252;
    int state = -1;
};

// Text tokens one after another in the file, [begin, end), and where the
// text they give ends in their piece's text.
struct RtfStretch {
    std::size_t begin = 0, end = 0;
    std::size_t textEnd = 0;
    RtfContext context;  // at its first token
    // Its tokens begin a character that the next stretch ends (the first
    // half of a pair or byte of two, before a \uc, say); the stretch that
    // ends such a character: how much of its text and its bytes it is.
    // One that begins with the fallback of a \u in the stretch before: no
    // text (leadText 0), and where the fallback ends (leadEnd).
    bool leads = false;
    std::size_t leadText = 0, leadEnd = 0;
};

// The text of a paragraph that one run of the file holds: the text tokens
// (characters, \'hh, \uN with its fallback, the words of text, an
// optional hyphen) of consecutive text of one format in one place, in
// stretches between the file's other bytes.
struct RtfPiece {
    Format format;  // as the reader gave the text, its look included
    // Where it stands: the shown text of field `field`, else the text
    // after the paragraph's `segment`-th element (0: before the first).
    int field = 0;
    std::size_t segment = 0;
    std::string text;
    std::vector<RtfStretch> stretches;  // in order
    RtfContext context;                 // at its first token

    std::size_t Begin() const { return stretches.front().begin; }
    std::size_t End() const { return stretches.back().end; }
};

// How the file writes a word (or a blank, a tab) where that differs from
// how AppendRtfText would: "\u233\'e9", "hyper\-text", "well\_known",
// "\~". Written so again wherever the translation keeps the word and the
// place has the same fallback count and code page.
struct RtfSpelling {
    std::string bytes;
    int uc = 1;
    int codePage = 1252;
    // Where each character's bytes begin in them, and where its own end
    // (its fallback included; what follows, an optional hyphen, say, goes
    // with the word), so that the word with other capitals is written so
    // too; and the bytes' length but for the blank that ends a last
    // control word.
    std::vector<std::uint32_t> starts, ownEnds;
    std::size_t length = 0;
};

// A word with its capitals made small (of Windows-1252's letters), to find
// the spelling of a word that the translation kept but for its capitals.
inline std::string RtfFoldedWord(std::string_view word) {
    std::string out(word);
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) c = static_cast<char>(u + 0x20);
        else if (u == 0x8A || u == 0x8C || u == 0x8E) c = static_cast<char>(u + 0x10);
        else if (u == 0x9F) c = static_cast<char>(0xFF);
    }
    return out;
}

// The reader's work on the spellings of the paragraph being read: the
// word (or blank) being read, where its bytes lie, and whether they are
// one stretch of text tokens.
struct RtfSpellingWork {
    std::string text;
    std::size_t begin = 0, end = 0;
    // A character's first byte or half, read before it: where its bytes
    // begin and end, and whether they are one stretch.
    std::size_t pending = std::string_view::npos, pendingEnd = 0;
    bool pendingWhole = true;
    std::vector<std::size_t> starts;               // where each character's bytes begin
    std::vector<std::size_t> ownEnds;              // and where they end, its fallback included
    bool whole = true;
    bool blank = false;
    int fallbackLeft = 0;  // of the last \u, where the word's bytes end
    int uc = 1, codePage = 1252;
};

// An alternative of text for readers without Unicode (the first group of
// \upr) and the text that Unicode readers show (its \ud): the first is
// written again from the second where that changes.
struct RtfMirror {
    std::size_t copyBegin = 0, copyEnd = 0;  // the first group, braces included
    // What \ud holds after its word (the inside of the group that holds
    // all of it): what the first group's inside becomes.
    std::size_t sourceBegin = 0, sourceEnd = 0;
};

struct RtfParagraphTrace {
    // The text tokens, [begin, end) in the file, in order.
    std::vector<std::pair<std::size_t, std::size_t>> text;
    std::vector<RtfPiece> pieces;
    std::map<std::string, RtfSpelling> spellings;
    std::map<std::string, std::string> foldedSpellings;  // a spelt word folded: the word
    // The links among the fields: their numbers and targets, in order.
    std::vector<std::pair<int, std::string>> links;
    // Where each field's group lies, [begin, end).
    std::map<int, std::pair<std::size_t, std::size_t>> fields;
    int items = 0;  // the paragraph's elements (Run::item, Format::item)
    // Where the token that ends the paragraph (\par, \cell, the end of its
    // group) begins, with what is in force there.
    std::size_t end = 0;
    RtfContext endContext;
    std::vector<RtfMirror> mirrors;
    // The reader's: the paragraph's distinct look keys; its stretches of
    // text of one look key in one link, in order (while the paragraph is
    // read, Format::look numbers them from 1; at its end, the inline pairs
    // they make); the last look key met; tokens that belong to the
    // character after them; the word being spelt.
    struct LookStretch {
        int key = 0;   // in lookKeys; -1: a key past the ones kept
        int link = 0;  // the field of the link the text is in; 0: none
        std::size_t amount = 0;
        bool blank = true;  // it holds blanks only
    };
    std::vector<std::string> lookKeys;
    std::vector<LookStretch> lookStretches;
    // The look key of each of the paragraph's pairs (-1: a link), so that
    // the look numbers of a translation made before pairs (a paragraph's
    // look keys numbered from 1) name its pairs again.
    std::vector<int> pairKeys;
    uint32_t lastKeyId = 0;
    int lastKey = -2;  // -2: none met yet
    std::vector<std::pair<std::size_t, std::size_t>> pendingTokens;
    RtfSpellingWork spelling;
};

struct RtfTraces {
    // By anchor: paragraphs[n - 1] is the paragraph of anchor "n".
    std::vector<RtfParagraphTrace> paragraphs;
    // The character formatting words in force at places of text, each as
    // written (the last of each name since \plain), once each.
    std::vector<std::string> states;
    int defaultFont = -1;              // \deff; -1: none given
    std::map<std::string, int> fonts;  // face: its number in the font table
};

// Writes Windows-1252 text as RTF text: "\", "{" and "}" escaped, tabs and
// line breaks as \tab and \line when `breaks`; a character without a
// Windows-1252 code (and, where the text's code page is not 1252, every one
// beyond ASCII) as \uN followed by `uc` fallback characters.
void AppendRtfText(std::string& out, std::string_view text, bool breaks, int uc = 1, int codePage = 1252);

// Whether a character stands between the words whose spellings are kept
// (RtfSpelling): a blank, a tab, a line break, a no-break space. Each is
// a word of its own.
inline bool IsRtfWordBreak(uint32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == 0xA0; }
// Whether a character is a sign that may stand at a word's edge (a stop,
// a bracket, a quotation mark): a word's spelling is kept without them
// too, so that it holds where the translation puts other signs around it.
inline bool IsRtfEdgeSign(uint32_t c) {
    if (c < 0x80) return c > ' ' && !(c >= '0' && c <= '9') && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    switch (c) {
    case 0xA1: case 0xAB: case 0xB7: case 0xBB: case 0xBF: case 0x201A: case 0x201E: case 0x2026: case 0x2039:
    case 0x203A: case 0x2018: case 0x2019: case 0x201C: case 0x201D: case 0x2013: case 0x2014: return true;
    default: return false;
    }
}

// Whether a control word (its name, without its number) sets character
// formatting: a group of nothing but such words shows nothing.
bool IsRtfCharacterWord(std::string_view name);

// Whether RTF bytes end in a control word with no blank after it, so that
// a letter, digit, blank or "-" after them would be read as part of it.
bool EndsInControlWord(std::string_view bytes);

// Reads the file as ReadRtf does and finds where its paragraphs lie.
[[nodiscard]] int32_t ReadRtfTraced(std::string_view bytes, Document& doc, RtfTraces& traces);

}  // namespace mdfconv
