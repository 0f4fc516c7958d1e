/*
 * Edits the text of a translation project kept as a list of sentences, whose source and
 * translation mix characters with codes in angle brackets. Methods reach a sentence with GoTo,
 * which loads it into m_current, so a call to one method can change the current sentence under
 * another. Typing, pasting and deleting run in one order: PushUndo saves the sentences about to
 * change, DeleteSelectionContent and the insertion change them, and SetUndoAfter notes the range
 * that Undo has to replace. Source text is cut into sentences again as it is typed or pasted, with
 * the translator's abbreviations deciding whether a period ends one. Translation text is not cut,
 * so it stays paired with its source.
 */
#include "documents/VmProjectDoc.h"

#include "documents/DocTranslator.h"
#include "documents/MdfStyleTable.h"
#include "documents/MdfTag.h"
#include "documents/MdfTagList.h"
#include "documents/MdfText.h"
#include "documents/VmListDoc.h"
#include "platform/os/CharEscape.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// The bytes are Windows-1252: \xA1 is the inverted exclamation mark.
constexpr const char* kSentenceEnds = ".:;\xA1!?";
constexpr const char* kParagraphCode = "<pa1n1024>";
// Length in bytes of a paragraph code such as "<pa1n1024>". Carets are moved past the code by this
// fixed amount without looking for its ">", so it holds only while the style number has four
// digits.
constexpr std::uint16_t kParagraphCodeLength = 10;
// PlainText stops adding characters once its result has this size, which keeps the result's length
// well within 16 bits.
constexpr std::uint16_t kPlainLimit = 32000;

// strchr also finds the terminator of the list, so a null byte has to be ruled out first or it
// would count as a sentence end.
bool IsSentenceEnd(char c) { return c != '\0' && std::strchr(kSentenceEnds, c) != nullptr; }

// The escapes of characters without a Windows-1252 code
// (platform/os/CharEscape.h): the length of one that starts at `at`, and of
// one that ends just before `end`, 0 when none does.
using os::TextEscapeAt;
using os::TextEscapeBefore;

// Whether text[at] is a mark that ends a sentence; the ";" that closes an
// escape is not one.
bool IsSentenceEndAt(std::string_view text, std::size_t at) {
    return at < text.size() && IsSentenceEnd(text[at]) && TextEscapeBefore(text, at + 1) == 0;
}

// The length is passed along, so the copy does not stop at a null byte. The editing code works on
// such copies: a change reaches the document only when the result is turned back with Text and
// stored.
std::string Bytes(const CStringDyn& text) { return std::string(MdfChars(text), text.Length()); }
CStringDyn Text(const std::string& bytes) { return MdfString(bytes.data(), bytes.size()); }

// The end of the code starting at pos ("<" there), npos when unterminated.
std::size_t CodeEnd(const std::string& s, std::size_t pos) {
    // Answers the index one past the ">", so callers can go on from there or subtract pos to get
    // the code's length. For "<pa1n1024>Hi" and pos 0 the answer is 10. Test for npos before any
    // arithmetic with it.
    const std::size_t close = s.find('>', pos);
    return close == std::string::npos ? close : close + 1;
}

// Whether position i of the text lies inside a code.
bool InsideCode(const std::string& s, std::size_t i) {
    // Both brackets count as inside: in "a<b>c" the positions 1 to 3 do, 0 and 4 do not. An
    // unterminated "<" puts everything after it inside.
    const std::size_t open = s.rfind('<', i);
    if (open == std::string::npos) return false;
    const std::size_t close = s.find('>', open);
    return close == std::string::npos || close >= i;
}

// Tokens of the cutter of pasted source text.
enum { kTokText = 0, kTokWordPeriod = 1, kTokCode = 2, kTokBreak = 4, kTokMark = 5, kTokEnd = 6 };

// Bytes from 128 up count as letters, which covers the accented ones but also typographic quotes
// and \xA1. The apostrophe keeps "don't" in one piece.
bool IsWordChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '\'' || c >= 128;
}

// The next token of s from pos: its kind and text; pos moves past it.
int NextToken(const std::string& s, std::size_t& pos, std::string& token) {
    // The order of the cases matters: codes, breaks and escapes are taken whole before their
    // characters could be read as words or marks. Put end to end, the tokens give back the input
    // exactly, and InsertText depends on that when it works out the caret from pos.
    token.clear();
    if (pos >= s.size()) return kTokEnd;
    const unsigned char c = static_cast<unsigned char>(s[pos]);
    if (c == '<') {
        const std::size_t end = CodeEnd(s, pos);
        // An unterminated "<" is no code; it falls through to the single-character cases at the
        // end.
        if (end != std::string::npos) {
            token = s.substr(pos, end - pos);
            pos = end;
            return kTokCode;
        }
    }
    if (c == '\r' || c == '\n') {
        token = s.substr(pos, 1);
        ++pos;
        // A carriage return with its line feed makes one break. As two tokens the pair would begin
        // two paragraphs in InsertText.
        if (c == '\r' && pos < s.size() && s[pos] == '\n') token += s[pos++];
        return kTokBreak;
    }
    // The escape of a character without a Windows-1252 code is one
    // character of text: its closing ";" ends no sentence.
    if (const std::size_t length = TextEscapeAt(s, pos)) {
        token = s.substr(pos, length);
        pos += length;
        return kTokText;
    }
    if (IsWordChar(c)) {
        const auto wordAt = [&](std::size_t i) {
            return i < s.size() && IsWordChar(static_cast<unsigned char>(s[i]));
        };
        // For "e.g. this" the first run stops at 1; the period there is followed by a letter, so
        // the word goes on to 3. The period at 3 has a blank after it and is taken as the final
        // one, giving the token "e.g.".
        std::size_t end = pos;
        while (wordAt(end)) ++end;
        // Inner periods keep a word whole ("e.g", "3.14", "www.example.org").
        while (end + 1 < s.size() && s[end] == '.' && wordAt(end + 1)) {
            ++end;
            while (wordAt(end)) ++end;
        }
        // A final period belongs to the word; the blanks after it do not:
        // they open whatever follows.
        const bool period = end < s.size() && s[end] == '.';
        if (period) ++end;
        token = s.substr(pos, end - pos);
        pos = end;
        return period ? kTokWordPeriod : kTokText;
    }
    if (c == ' ' || c == '\t') {
        std::size_t end = pos;
        while (end < s.size() && (s[end] == ' ' || s[end] == '\t')) ++end;
        token = s.substr(pos, end - pos);
        pos = end;
        return kTokText;
    }
    // Only a following blank makes a mark: the "!" in "Hi! There" is one, but a "!" that ends the
    // input is plain text. A comma before a blank gets the same kind, so the caller still has to
    // check which character it is.
    if (pos + 1 < s.size() && s[pos + 1] == ' ') {
        // A single mark before a blank; the blank is not part of it.
        token = s.substr(pos, 1);
        ++pos;
        return kTokMark;
    }
    token = s.substr(pos, 1);
    ++pos;
    return kTokText;
}

// A word as the abbreviation list holds it: accents removed, upper case.
CStringDyn FoldedWord(const CStringDyn& text) {
    // The folding changes the string in place, so it is done on a deep copy and the caller's text
    // keeps its accents and case.
    CStringDyn folded = text.DeepCopy();
    folded.StripAccents();
    folded.ToUpper();
    return folded;
}

// The 33 characters that end a word.
constexpr char kWordDelimiters[] = ".:;\xA1!\xBF?, ~`@#$%^&*/<>()[]{}\"\\\t\x93\x94\x91";

// The terminator is left out of the search and a null byte is refused. The hyphen and both forms
// of the apostrophe, ' and \x92, are not in the list, so "well-known" and "don't" are each one
// word.
bool IsDelimiter(char c) {
    return c != '\0' && std::memchr(kWordDelimiters, c, sizeof kWordDelimiters - 1) != nullptr;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The plain text of a word: typographic apostrophes made straight, trailing
// apostrophes dropped.
CStringDyn WordText(const CStringDyn& plain) {
    // Straightening comes first, so that a typographic apostrophe at the end is dropped as well.
    std::string w = Bytes(plain);
    for (char& c : w)
        if (c == '\x92') c = '\'';
    while (!w.empty() && w.back() == '\'') w.pop_back();
    return Text(w);
}

// A text trimmed of blanks and control characters at both ends.
std::string TrimmedPlain(const CStringDyn& text) {
    // PlainText turns a paragraph code into a line break, and the trimming takes that off at the
    // ends. Two texts that differ only in an opening paragraph code therefore come out equal.
    CStringDyn plain;
    CVmProjectDoc::PlainText(text, 0, text.Length(), plain);
    std::string s = Bytes(plain);
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) < 33) ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) < 33) --b;
    return s.substr(a, b - a);
}

} // namespace

// Narrows start and end to the part left after blanks, tabs and whole codes are taken off both
// ends. On entry end is the index of the last character to look at, and the text's length is
// accepted too; on return it is one past the content. "<pa1n1024> Hi " with 0 and 14 gives 11 and
// 13. Both are 0 when nothing is left.
void FindContentBounds(const CStringDyn& text, std::uint16_t& start, std::uint16_t& end) {
    const std::string s = Bytes(text);
    if (s.empty()) {
        start = end = 0;
        return;
    }
    std::size_t a = start;
    while (a < s.size()) {
        if (IsBlankOrTab(s[a])) {
            ++a;
        } else if (s[a] == '<' && CodeEnd(s, a) != std::string::npos) {
            a = CodeEnd(s, a);
        } else {
            break;
        }
    }
    // An inclusive index: the character at end itself is examined. SelectWord uses this to turn
    // the last character of its word into an exclusive end.
    std::size_t e = std::min<std::size_t>(end, s.size() - 1);
    bool kept = true;
    for (;;) {
        if (IsBlankOrTab(s[e])) {
            // e is unsigned, so the start of the text is checked before stepping back; going below
            // 0 would wrap to a huge index.
            if (e == 0) { kept = false; break; }
            --e;
        } else if (s[e] == '>' && s.rfind('<', e) != std::string::npos && CodeEnd(s, s.rfind('<', e)) == e + 1) {
            const std::size_t open = s.rfind('<', e);
            if (open == 0) { kept = false; break; }
            e = open - 1;
        } else {
            break;
        }
    }
    // With nothing kept this is 0, which falls below a wherever the forward scan has moved, and so
    // leads to the empty result.
    const std::size_t after = kept ? e + 1 : 0;
    if (after < a) {
        start = end = 0;
        return;
    }
    start = static_cast<std::uint16_t>(a);
    end = static_cast<std::uint16_t>(after);
}

CStringDyn SplitAroundContent(const CStringDyn& text, CStringDyn& leading, CStringDyn& trailing) {
    std::uint16_t start = 0, end = text.Length();
    FindContentBounds(text, start, end);
    // An end of 0 is how FindContentBounds reports no content. The whole text then goes to
    // leading, so leading, result and trailing still add up to the input.
    if (end == 0) {
        leading = text;
        trailing = CStringDyn();
        return CStringDyn();
    }
    leading = text.Mid(0, start);
    trailing = text.Mid(end, std::uint16_t(text.Length() - end));
    return text.Mid(start, std::uint16_t(end - start));
}

// Appends to out without clearing it, so a caller can gather codes from several sentences in one
// string. What it gathers is what must survive when the text between from and to is deleted.
void CollectCodes(const CStringDyn& text, std::uint16_t from, std::uint16_t to, CStringDyn& out) {
    const std::string s = Bytes(text);
    for (std::size_t i = from; i < s.size() && i < to; ++i) {
        if (s[i] != '<') continue;
        const std::size_t end = CodeEnd(s, i);
        // The extra 1 admits a code whose ">" sits exactly at `to`. SelectWord passes such an
        // index, since its scan for a delimiter stops on the bracket.
        if (end == std::string::npos || end > std::size_t(to) + 1) break;
        const std::string code = s.substr(i, end - i);
        CMdfTagList tags;
        // A code that reads only in part still counts by its first tag.
        (void)tags.ParseText(Text(code));
        const bool isTagList = tags.Status() == 0 && tags.Count() > 0;
        // Kept are codes of group 'c' and codes that do not read as a tag list. The rest are left
        // out, paragraph codes among them, which is why deleting across a paragraph start joins
        // the paragraphs.
        if (!isTagList || tags.GetAt(0).GetGroup() == 'c') out.Append(Text(code));
        i = end - 1;
    }
}

void CVmProjectDoc::Reset() {
    // Undo steps name sentences by index and mean nothing once the list is emptied.
    ClearUndo();
    CVmListMDF::Reset();
}

// ---- text access ----

bool CVmProjectDoc::GetPaneText(int kind, std::int32_t index, CStringDyn& out) {
    // A translation pane shows the source while there is no translation, and also for a sentence
    // marked as not to be translated. An edit begun there therefore starts from the source text.
    // For kinds other than these two out stays empty although the call succeeds.
    out = CStringDyn();
    if (!GoTo(index)) {
        // Only the first two indexes may be asked for before they exist; a sentence is then
        // appended so that an empty document can be edited.
        if (index != 0 && index != 1) return false;
        AppendSentence(CStringDyn());
        if (!GoTo(index)) {
            SetError(kDocErrRecord);
            return false;
        }
        return true;
    }
    const CSentence& s = m_current;
    if (kind == kTextSource)
        out = s.m_source;
    else if (kind == kTextTranslation)
        out = (s.m_translation.IsEmpty() || s.m_state == kSentenceNoTranslate) ? s.m_source
                                                                              : s.m_translation;
    return true;
}

// Replaces a whole text and settles the sentence's state to match. Only sentence 0 is created on
// demand; other missing indexes are ignored without an error.
void CVmProjectDoc::SetPaneText(int kind, std::int32_t index, const CStringDyn& text) {
    if (!GoTo(index)) {
        if (index != 0) return;
        AppendSentence(CStringDyn());
        if (!GoTo(0)) {
            SetError(kDocErrRecord);
            return;
        }
    }
    CSentence& s = m_current;
    if (kind == kTextSource) {
        s.m_source = text;
        // A new source makes the old translation meaningless, so it is reset here. StoreEditText
        // takes the milder way for edits and only marks it stale.
        s.ResetTranslation();
    } else if (kind == kTextTranslation) {
        // Text written as a translation takes the sentence out of the no-translate state;
        // otherwise GetPaneText would go on showing the source instead of it.
        if (s.m_state == kSentenceNoTranslate) s.m_state = kSentenceToTranslate;
        s.m_translation = text;
        // The user's own translation of the text as it stands.
        s.m_stale = false;
        s.m_corrected = true;
    } else if (kind == kTextQA) {
        s.m_qaText = text;
    }
}

void CVmProjectDoc::PlainText(const CStringDyn& text, std::uint16_t from, std::uint16_t to,
                              CStringDyn& out) {
    // Appends to out, so GetText can build up a range sentence by sentence. `from` must not lie
    // inside a code, as the rest of that code would be copied as text.
    const std::string s = Bytes(text);
    std::string o = Bytes(out);
    for (std::size_t i = from; i < s.size() && i < to && o.size() < kPlainLimit; ++i) {
        if (s[i] == '<') {
            const std::size_t end = CodeEnd(s, i);
            // Without a closing ">" the bracket is copied like an ordinary character.
            if (end != std::string::npos) {
                // A code that starts before `to` is skipped whole even if it ends beyond it. Only
                // paragraph codes leave a trace, as a line break.
                if (s.compare(i, 3, "<pa") == 0) o += "\r\n";
                i = end - 1;
                continue;
            }
        }
        o += s[i];
    }
    out = Text(o);
}

CStringDyn CVmProjectDoc::GetText(int kind, TDocSelection sel) {
    sel.Normalize();
    if (sel.IsCaret()) return CStringDyn();
    CStringDyn out;
    for (std::int32_t i = sel.start.sentence; i <= sel.end.sentence; ++i) {
        CStringDyn text;
        if (!GetPaneText(kind, i, text)) break;
        // The selection's offsets apply only to its first and last sentence; those between are
        // taken whole.
        const std::uint16_t from = i == sel.start.sentence ? sel.start.offset : 0;
        const std::uint16_t to = i == sel.end.sentence ? sel.end.offset : text.Length();
        if (i != sel.start.sentence && text.StartsWith(CStringDyn("<pa"))) out += CStringDyn("  ");
        PlainText(text, from, to, out);
    }
    // Unescaping comes last. An escaped "<" turned back earlier would look to PlainText like the
    // start of a code.
    return UnescapeMarkupChars(out);
}

const CStringArray& CVmProjectDoc::AbbreviationList() {
    // Fetched once, on first use. Without a translator the flag stays unset, so the list is still
    // filled when one is there later.
    if (!m_abbreviationsFetched && m_translator) {
        // The dictionaries write their abbreviations as they are spelt
        // ("Mr."); the list is kept folded, as the words are looked up.
        const CStringArray written = m_translator->Abbreviations();
        m_abbreviations = CStringArray();
        for (std::uint32_t i = 0; i < written.GetCount(); ++i) m_abbreviations.Add(FoldedWord(written.GetAt(i)));
        m_abbreviationsFetched = true;
    }
    return m_abbreviations;
}

// The folded list serves as a filter: a word missing from it is refused without asking the
// translator. A word found there is passed on as it was written, and the translator's answer
// decides.
bool CVmProjectDoc::IsAbbreviation(const CStringDyn& word) {
    if (!m_translator) return false;
    const CStringArray& list = AbbreviationList();
    const CStringDyn folded = FoldedWord(word);
    for (std::uint32_t i = 0; i < list.GetCount(); ++i)
        if (list.GetAt(i) == folded) return m_translator->IsAbbreviation(word);
    return false;
}

CStringDyn CVmProjectDoc::GetParagraphCode(int kind, std::int32_t index) {
    // Walks back from the sentence to the nearest one that opens a paragraph and takes its first
    // ten characters; if there is none, the default code is used. It leaves another sentence
    // current than the one asked about, so callers must go back to theirs.
    for (std::int32_t i = index; i >= 0; --i) {
        CStringDyn text;
        if (!GoTo(i)) continue;
        text = m_current.Text(kind);
        if (text.StartsWith(CStringDyn("<pa"))) return text.Mid(0, kParagraphCodeLength);
    }
    return CStringDyn(kParagraphCode);
}

void CVmProjectDoc::SkipLeadingTags(TDocSelection& sel) {
    SkipParagraphTag(sel.start);
    SkipParagraphTag(sel.end);
}

void CVmProjectDoc::SkipParagraphTag(TDocPosition& p) {
    // Sentence 0 holds section codes, so a caret there moves to sentence 1. An offset of 0 before
    // a paragraph code moves behind it; otherwise typed text would land ahead of the code and the
    // sentence would no longer begin with it. The source is tested whatever text is being edited.
    if (p.sentence == 0) p.sentence = 1, p.offset = 0;
    if (p.offset == 0 && GoTo(p.sentence) && m_current.m_source.StartsWith(CStringDyn("<pa")))
        p.offset = kParagraphCodeLength;
}

bool CVmProjectDoc::SkipTags(const CStringDyn& text, std::uint16_t& position, bool forward) {
    // The two directions answer differently. Forward, position becomes the place behind the codes.
    // Backward, it becomes the index of the character before them: from 6 in "Hi<b1>" it goes to
    // 1, the "i". The result is true when no character is left in that direction.
    const std::string s = Bytes(text);
    std::size_t p = std::min<std::size_t>(position, s.size());
    if (forward) {
        while (p < s.size() && s[p] == '<' && CodeEnd(s, p) != std::string::npos) p = CodeEnd(s, p);
        position = static_cast<std::uint16_t>(p);
        return p >= s.size();
    }
    if (p == 0) return true;
    --p;
    while (s[p] == '>') {
        const std::size_t open = s.rfind('<', p);
        if (open == std::string::npos) break;
        if (open == 0) {
            position = 0;
            return true;
        }
        p = open - 1;
    }
    position = static_cast<std::uint16_t>(p);
    return false;
}

void CVmProjectDoc::SkipGroupCodes(const CStringDyn& text, std::uint16_t& position, char group, bool forward) {
    // Skips only codes whose first letter is the given group. Unlike SkipTags, the backward way
    // also answers a place between characters: the position just before the first code skipped.
    const std::string s = Bytes(text);
    std::size_t p = std::min<std::size_t>(position, s.size());
    if (forward) {
        while (p + 1 < s.size() && s[p] == '<' && s[p + 1] == group && CodeEnd(s, p) != std::string::npos)
            p = CodeEnd(s, p);
    } else {
        while (p > 0 && s[p - 1] == '>') {
            const std::size_t open = s.rfind('<', p - 1);
            if (open == std::string::npos || open + 1 >= s.size() || s[open + 1] != group) break;
            p = open;
        }
    }
    position = static_cast<std::uint16_t>(p);
}

void CVmProjectDoc::TrimSelection(int kind, TDocSelection& sel) {
    if (!GoTo(sel.start.sentence)) return;
    // In a selection over several sentences only the start is trimmed in the first and only the
    // end in the last. The other bound that FindContentBounds needs is a local value, dropped
    // afterwards.
    const CStringDyn first = m_current.Text(kind);
    if (sel.start.sentence == sel.end.sentence) {
        FindContentBounds(first, sel.start.offset, sel.end.offset);
        return;
    }
    std::uint16_t end = first.Length();
    FindContentBounds(first, sel.start.offset, end);
    if (!GoTo(sel.end.sentence)) return;
    std::uint16_t start = 0;
    FindContentBounds(m_current.Text(kind), start, sel.end.offset);
}

CStringDyn CVmProjectDoc::GetWordAt(int kind, const TDocSelection& sel, TDocSelection& word) {
    // On failure the caller gets its own selection back with an empty word.
    word = sel;
    if (!GoTo(sel.start.sentence)) return CStringDyn();
    const std::string s = Bytes(m_current.Text(kind));
    std::size_t p = std::min<std::size_t>(sel.start.offset, s.size());
    while (p < s.size() && s[p] == ' ' && !(p + 1 < s.size() && s[p + 1] == '<')) ++p;
    // In "Hello world" an offset of 8 gives the range 6 to 11. An offset of 5, on the blank, is
    // first moved to 6 and gives the same word. On another delimiter the scan stays where it is
    // and the word can be empty.
    std::size_t a = p;
    while (a > 0 && !IsDelimiter(s[a - 1])) --a;
    std::size_t b = a;
    while (b < s.size() && !IsDelimiter(s[b])) ++b;
    word.start = {sel.start.sentence, std::uint16_t(a), 2};
    word.end = {sel.start.sentence, std::uint16_t(b), 2};
    return WordText(Text(s.substr(a, b - a)));
}

// Finds the word at or after the selection's end, going on into later sentences when the rest of a
// text holds none. It then walks back to the word's start and on to its last character. Unlike
// GetWordAt it reads across character codes and keeps the period of an abbreviation. It returns
// false once the sentences run out.
bool CVmProjectDoc::SelectWord(int kind, TDocSelection& sel, CStringDyn& word) {
    sel.Normalize();
    std::int32_t i = sel.end.sentence;
    if (!GoTo(i)) return false;
    std::string s = Bytes(m_current.Text(kind));
    std::size_t p = std::min<std::size_t>(sel.end.offset, s.size());
    // The word's first character, from the caret on, sentence by sentence.
    auto nextSentence = [&]() {
        if (!GoTo(++i)) return false;
        s = Bytes(m_current.Text(kind));
        p = 0;
        return true;
    };
    // Each round passes blanks, codes and delimiters until p rests on a character of a word. Codes
    // and delimiters can alternate, hence the loop.
    for (;;) {
        while (p < s.size() && s[p] == ' ') ++p;
        if (p + 1 < s.size() && s[p + 1] == '<' && IsDelimiter(s[p])) ++p;
        while (p < s.size() && s[p] == '<' && CodeEnd(s, p) != std::string::npos) p = CodeEnd(s, p);
        if (p >= s.size()) {
            if (!nextSentence()) return false;
            continue;
        }
        while (p + 1 < s.size() && IsDelimiter(s[p]) && s[p + 1] != '<') ++p;
        if (IsDelimiter(s[p]) && p + 1 >= s.size()) {
            if (!nextSentence()) return false;
            continue;
        }
        if (IsDelimiter(s[p])) continue; // a delimiter before a code: over both
        break;
    }
    // Back to the word's start.
    std::size_t a = p;
    while (a > 0 && s[a - 1] != '>' && !IsDelimiter(s[a - 1])) --a;
    // The word's last character: across character codes and the inner
    // periods of abbreviations.
    std::size_t e = a;
    // From here e is the index of a character and not an end: when the loop stops it marks the
    // word's last one. TrimSelection makes the exclusive end out of it.
    for (;;) {
        while (e < s.size() && s[e] == '<' && CodeEnd(s, e) != std::string::npos) e = CodeEnd(s, e);
        if (e >= s.size()) break;
        while (e + 1 < s.size() && s[e] != '<' && !IsDelimiter(s[e])) ++e;
        if (s[e] != '<' && !IsDelimiter(s[e])) break; // the text's last character
        if (s[e] == '<') {
            std::size_t d = e + 1;
            while (d < s.size() && !IsDelimiter(s[d])) ++d;
            CStringDyn kept;
            // The bracket at e is itself a delimiter, so the search for d starts behind it and
            // normally stops at the closing one.
            if (d < s.size()) CollectCodes(Text(s), std::uint16_t(e), std::uint16_t(d), kept);
            // A code that CollectCodes keeps, such as a change of character format, may stand in
            // the middle of a word, and the scan goes on behind it. Another code, such as a
            // paragraph's, ends the word.
            if (!kept.IsEmpty()) {
                e = d + 1;
                continue;
            }
            --e;
            break;
        }
        const char delimiter = s[e];
        const std::size_t at = e;
        e = at > a ? at - 1 : a;
        if (delimiter == '.') {
            const bool last = at + 1 >= s.size();
            // A period with a character directly after it is an inner one: in "e.g. x" the scan
            // passes the period at 1 and goes on at 2.
            if (!last && s[at + 1] != ' ' && s[at + 1] != '<') {
                e = at + 1;
                continue;
            }
            CStringDyn plain;
            // The range includes the period, because abbreviations are looked up with theirs. In
            // "Mr. Smith" the text tested is "Mr."; if it is one, the word ends at 2 instead of 1.
            PlainText(Text(s), std::uint16_t(a), std::uint16_t(at + 1), plain);
            if (IsAbbreviation(plain)) e = at;
        }
        break;
    }
    sel.start = {i, std::uint16_t(a), 2};
    // e can equal the length when a code closes the text. FindContentBounds clamps it and walks
    // back over that code.
    sel.end = {i, std::uint16_t(std::min(e, s.size())), 2};
    TrimSelection(kind, sel);
    CStringDyn plain;
    PlainText(Text(s), sel.start.offset, sel.end.offset, plain);
    word = WordText(plain);
    return true;
}

void CVmProjectDoc::MoveToParagraph(TDocPosition& position, bool forward) {
    // Forward the search begins after the current sentence, backward with it, so moving back from
    // the middle of a paragraph finds that paragraph's own start. With no paragraph start left, it
    // goes to the last sentence or to sentence 0.
    const std::int32_t count = GetCount();
    if (forward) {
        for (std::int32_t i = position.sentence + 1; i < count; ++i)
            if (GoTo(i) && m_current.m_source.StartsWith(CStringDyn("<pa"))) {
                position = {i, 0, 2};
                return;
            }
        position = {std::max(count - 1, 0), 0, 2};
        return;
    }
    for (std::int32_t i = std::min(position.sentence, count - 1); i > 0; --i)
        if (GoTo(i) && m_current.m_source.StartsWith(CStringDyn("<pa"))) {
            position = {i, 0, 2};
            return;
        }
    position = {0, 0, 2};
}

void CVmProjectDoc::MoveToParagraphStart(TDocSelection& sel) {
    sel.Normalize();
    MoveToParagraph(sel.start, false);
}

bool CVmProjectDoc::QaMatches() {
    // Compares the sentence that is current, so the caller must have gone to it. Codes and blanks
    // at the ends do not count.
    return TrimmedPlain(m_current.m_translation) == TrimmedPlain(m_current.m_qaText);
}


// Turns the options into a range of whole sentences for FindInRange. Only the sentence numbers of
// sel are used; the offsets become 0 and 0xFFFF, and the latter is clamped to the last sentence's
// length. Without a match sel is merely normalized.
bool CVmProjectDoc::Find(int kind, TDocSelection& sel, const CStringDyn& pattern,
                         unsigned options) {
    sel.Normalize();
    TDocSelection range;
    const bool backward = options & kFindBackward;
    if (options & kFindInSelection) range.start.sentence = sel.start.sentence, range.end.sentence = sel.end.sentence;
    else if (backward) range.end.sentence = sel.start.sentence;
    else range.start.sentence = sel.end.sentence, range.end.sentence = GetCount() - 1;
    range.start.offset = 0;
    range.end.offset = 0xFFFF;
    if (!FindInRange(kind, range, pattern, options & ~unsigned(kFindInSelection))) return false;
    sel = range;
    return true;
}

bool CVmProjectDoc::FindInRange(int kind, TDocSelection& range, const CStringDyn& pattern,
                                unsigned options) {
    // An empty pattern is refused. Otherwise the sentences are tried in the direction asked for,
    // and range becomes the match or stays as it was apart from being normalized.
    if (pattern.IsEmpty()) return false;
    range.Normalize();
    const bool backward = options & kFindBackward;
    const int mode = (options & kFindNoCase) ? CompareNoCase : CompareExact;
    const std::int32_t first = std::max<std::int32_t>(range.start.sentence, 0);
    const std::int32_t last = std::min<std::int32_t>(range.end.sentence, GetCount() - 1);
    // A whole word is bounded by the text's ends, by blanks and control characters, by codes and
    // by sentence marks. Commas, quotes and brackets do not bound one.
    auto boundaryBefore = [](const std::string& s, std::size_t at) {
        if (at == 0) return true;
        const unsigned char c = static_cast<unsigned char>(s[at - 1]);
        return c < 33 || c == '>' || IsSentenceEnd(char(c));
    };
    auto boundaryAfter = [](const std::string& s, std::size_t at) {
        if (at >= s.size()) return true;
        const unsigned char c = static_cast<unsigned char>(s[at]);
        return c < 33 || c == '<' || IsSentenceEnd(char(c));
    };
    // n counts sentences tried and i is the one it stands for, so one loop serves both directions.
    for (std::int32_t n = 0; n <= last - first; ++n) {
        const std::int32_t i = backward ? last - n : first + n;
        if (!GoTo(i)) continue;
        const CStringDyn text = m_current.Text(kind);
        const std::string s = Bytes(text);
        const std::size_t lo = i == range.start.sentence ? range.start.offset : 0;
        const std::size_t hi = i == range.end.sentence ? std::min<std::size_t>(range.end.offset, s.size()) : s.size();
        bool found = false;
        std::uint16_t match = 0;
        for (std::uint16_t from = std::uint16_t(lo); from < text.Length();) {
            std::uint16_t offset = 0;
            if (!text.Find(pattern, offset, mode, from)) break;
            // The string's search answers the place counted from `from`.
            const std::uint16_t at = static_cast<std::uint16_t>(from + offset);
            // The next search starts one character after this match's start and not behind its
            // end, so overlapping matches are seen and a rejected one cannot hide the next.
            from = static_cast<std::uint16_t>(at + 1);
            if (at + pattern.Length() > hi) break;
            // The string's search does not tell codes from text, so a match that starts within a
            // code is passed over.
            if (InsideCode(s, at)) continue;
            if ((options & kFindWholeWord) &&
                !(boundaryBefore(s, at) && boundaryAfter(s, at + pattern.Length())))
                continue;
            found = true;
            match = at;
            // Forward the first match counts; backward the last one.
            if (!backward) break;
        }
        if (found) {
            range.start = {i, match, 2};
            range.end = {i, static_cast<std::uint16_t>(match + pattern.Length()), 2};
            return true;
        }
    }
    return false;
}

namespace {

// Whether a source holds a character of code 33 or more outside its codes.
bool HasVisibleCharacter(const CStringDyn& source) {
    const std::string s = Bytes(source);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            const std::size_t end = CodeEnd(s, i);
            // With the code unterminated, the rest of the text is taken as part of it.
            if (end == std::string::npos) return false;
            i = end - 1;
        } else if (static_cast<unsigned char>(s[i]) >= 33) {
            return true;
        }
    }
    return false;
}

// A sentence that waits for its translation and has text to translate:
// one without a translation, or whose translation is stale (its source was
// edited after it was made).
bool WantsTranslation(const CSentence& sentence) {
    return sentence.IsTranslatable() && (sentence.m_translation.IsEmpty() || sentence.m_stale) &&
           !HoldsCodesOnly(sentence.m_source) && HasVisibleCharacter(sentence.m_source);
}

} // namespace

bool CVmProjectDoc::SeekNextUntranslated() {
    // Starts with the current sentence itself. A caller that wants the one after a hit has to step
    // on first, or it finds the same sentence again. On false the position has moved to where the
    // list stopped.
    if (GetCount() == 0) return false;
    while (!WantsTranslation(m_current))
        if (!CSpillList::Next()) return false;
    return true;
}

bool CVmProjectDoc::SeekPreviousUntranslated() {
    // Sentence 0 holds the document's section codes, never text.
    for (std::int32_t i = Index(); i >= 1; --i) {
        if (!GoTo(i)) return false;
        if (WantsTranslation(m_current)) return true;
    }
    return false;
}

// ---- editing ----

CStringDyn CVmProjectDoc::EditText(int kind, std::int32_t index) {
    // A sentence that cannot be read gives an empty text. For a translation still missing this is
    // the source, as GetPaneText shows it.
    CStringDyn text;
    (void)GetPaneText(kind, index, text);
    return text;
}

void CVmProjectDoc::StoreEditText(int kind, std::int32_t index, const CStringDyn& text) {
    // A source edit does not go through SetPaneText, which would throw the translation away. Here
    // the translation is kept and marked stale, so that WantsTranslation picks the sentence up
    // again.
    if (kind == kTextSource) {
        if (!GoTo(index)) return;
        // A translation made of the text before no longer belongs to it.
        if (m_current.IsTranslatable() && !m_current.m_translation.IsEmpty() && !(text == m_current.m_source))
            m_current.m_stale = true;
        m_current.m_source = text;
    } else {
        SetPaneText(kind, index, text);
    }
}

void CVmProjectDoc::InsertSentenceAt(std::int32_t index, const CSentence& sentence) {
    // An index at or past the end appends, so callers that insert a run of sentences need not
    // treat the end of the list apart.
    if (index >= GetCount()) {
        Append(&sentence);
    } else if (GoTo(index)) {
        InsertAt(&sentence);
    }
}

void CVmProjectDoc::RemoveSentence(std::int32_t index) {
    if (GoTo(index)) RemoveCurrent();
}

namespace {
// The same character place, whatever the renderer keeps beside it.
bool SamePlace(const TDocPosition& a, const TDocPosition& b) {
    return a.sentence == b.sentence && a.offset == b.offset;
}
} // namespace

bool CVmProjectDoc::ContinuesGroup(int kind, const TDocSelection& sel, EUndoGroup group,
                                   bool startsWord) const {
    // The front step is the latest. A keystroke may join it only while its group is open and both
    // the kind of edit and the text edited are the same.
    if (group == EUndoGroup::kNone || !m_groupOpen || m_undo.empty()) return false;
    const TUndoStep& front = m_undo.front();
    if (front.group != group || front.kind != kind) return false;
    if (group == EUndoGroup::kTyping)
        return sel.IsCaret() && SamePlace(sel.start, front.caret) && !startsWord;
    // A character deleted before or after the caret, in the one sentence
    // the step keeps: its sentences stay those the step saved.
    return sel.start.sentence == sel.end.sentence && front.before.start.sentence == sel.start.sentence &&
           front.before.end.sentence == sel.start.sentence && front.after.start.sentence == sel.start.sentence &&
           front.after.end.sentence == sel.start.sentence && (SamePlace(sel.end, front.caret) || SamePlace(sel.start, front.caret));
}

bool CVmProjectDoc::PushUndo(int kind, TDocSelection sel, EUndoGroup group, bool startsWord) {
    // Has to run before the edit, because it copies the sentences of sel as they are now. The edit
    // is then completed with SetUndoAfter, which tells Undo what range to replace by those copies.
    SetModified();
    sel.Normalize();
    // Decided before the next line, since ContinuesGroup reads the m_groupOpen left by the step
    // before.
    m_extending = ContinuesGroup(kind, sel, group, startsWord);
    m_groupOpen = group != EUndoGroup::kNone;
    // The open step already holds the text from before its first keystroke; saving again would
    // make Undo stop in the middle of the word.
    if (m_extending) return true;
    TUndoStep step;
    step.before = sel;
    step.after = sel;
    step.kind = kind;
    step.group = group;
    step.caret = sel.end;
    for (std::int32_t i = sel.start.sentence; i <= sel.end.sentence; ++i) {
        if (!GoTo(i)) {
            SetError(kDocErrRecord);
            // Without a complete copy this edit could not be undone, and older steps would then
            // name the wrong state. All are dropped, and false tells the caller to leave the text
            // alone.
            ClearUndo();
            return false;
        }
        step.saved.push_back(m_current);
    }
    while (m_undo.size() > kUndoLimit) m_undo.pop_back();
    m_undo.push_front(std::move(step));
    return true;
}

void CVmProjectDoc::SetUndoAfter(const TDocSelection& after) {
    TDocSelection range = after;
    range.Normalize();
    SetUndoAfter(after, range.end);
}

void CVmProjectDoc::SetUndoAfter(const TDocSelection& after, const TDocPosition& caret) {
    // Nothing to complete when the steps have been cleared.
    if (m_undo.empty()) return;
    TUndoStep& front = m_undo.front();
    TDocSelection range = after;
    range.Normalize();
    if (m_extending) {
        // The step gives back the sentences it saved in place of all that
        // its keystrokes left.
        if (range.start < front.after.start) front.after.start = range.start;
        if (front.after.end < range.end) front.after.end = range.end;
    } else {
        front.after = range;
    }
    // Where the next keystroke has to start to join this step. It can differ from the range's end,
    // for instance when the range covers a sentence split off behind the caret.
    front.caret = caret;
}

std::int32_t CVmProjectDoc::CountCorrected(std::int32_t first, std::int32_t last) {
    std::int32_t count = 0;
    // Counting moves through the list, so the position is noted here and restored at the end. A
    // `last` beyond the list does no harm, as the walk stops when Next fails.
    const std::int32_t at = Index();
    first = std::max<std::int32_t>(first, 0);
    if (first <= last && GoTo(first)) {
        for (std::int32_t i = first;; ++i) {
            const CSentence& s = m_current;
            if (s.m_corrected && s.IsTranslatable() && !s.m_translation.IsEmpty()) ++count;
            if (i >= last || !Next()) break;
        }
    }
    if (at >= 0) (void)GoTo(at);
    return count;
}

std::int32_t CVmProjectDoc::ResetTranslations(std::int32_t first, std::int32_t last, bool& recorded) {
    // The result is 0 both when there was nothing to reset and when a sentence could not be read;
    // recorded is what tells the two apart, being false only for the second.
    recorded = true;
    m_groupOpen = false;
    first = std::max<std::int32_t>(first, 0);
    last = std::min<std::int32_t>(last, GetCount() - 1);
    TUndoStep step;
    step.kind = kTextTranslation;
    // What the reset would change is read first: a sentence that cannot be
    // read changes nothing.
    if (first <= last) {
        if (!GoTo(first)) recorded = false;
        for (std::int32_t i = first; recorded && i <= last; ++i) {
            if (i > first && !Next()) {
                recorded = false;
                break;
            }
            const CSentence& s = m_current;
            if (s.m_state == kSentenceNoTranslate) continue;
            // The reset is tried on a copy, and a sentence it would not alter gets no place in the
            // step. The count returned is therefore that of sentences really changed.
            CSentence reset = s;
            reset.ResetTranslation();
            if (s.m_translation == reset.m_translation && s.m_details == reset.m_details &&
                s.m_stale == reset.m_stale && s.m_corrected == reset.m_corrected)
                continue;
            step.places.push_back(i);
            step.saved.push_back(s);
        }
    }
    if (!recorded) {
        SetError(kDocErrRecord);
        ClearUndo();
        return 0;
    }
    // Second pass: the old versions are all saved by now, so a failed read above has left the
    // document untouched.
    for (const std::int32_t i : step.places)
        if (GoTo(i)) m_current.ResetTranslation();
    const std::int32_t changed = static_cast<std::int32_t>(step.places.size());
    if (changed == 0) return 0;
    SetModified();
    // The sentences changed need not be neighbours. The step therefore lists them in places, and
    // its range is only a caret at the first one.
    step.before = TDocSelection::Caret(step.places.front(), 0);
    step.after = step.before;
    step.caret = step.before.end;
    while (m_undo.size() > kUndoLimit) m_undo.pop_back();
    m_undo.push_front(std::move(step));
    return changed;
}

bool CVmProjectDoc::Undo(int& kind, TDocSelection& sel) {
    // Closes the group, so that typing after an undo starts a step of its own.
    m_groupOpen = false;
    if (m_undo.empty()) return false;
    TUndoStep step = std::move(m_undo.front());
    m_undo.pop_front();
    if (!step.places.empty()) {
        // Steps with places changed no number of sentences, so each saved copy goes straight back
        // to its index.
        for (std::size_t k = 0; k < step.places.size() && k < step.saved.size(); ++k)
            if (GoTo(step.places[k])) m_current = step.saved[k];
        kind = step.kind;
        sel = step.before;
        SetModified();
        return true;
    }
    // Takes out what the edit left, last sentence first so that the lower indexes stay valid, and
    // then puts the saved ones in from the same start. If typing split sentence 4 in two, the
    // range is 4 to 5: both give way to the one saved sentence.
    for (std::int32_t i = step.after.end.sentence; i >= step.after.start.sentence; --i) {
        if (!GoTo(i)) continue;
        if (i == GetCount() - 1 && i > 0)
            m_current.Clear();
        else
            RemoveCurrent();
    }
    std::int32_t at = step.after.start.sentence;
    for (const CSentence& s : step.saved) InsertSentenceAt(at++, s);
    kind = step.kind;
    sel = step.before;
    SetModified();
    return true;
}

// Removes the selected characters but puts back the codes CollectCodes wants kept, so text behind
// the selection does not lose its format. On return sel is a caret. It records no undo step;
// callers use PushUndo first.
void CVmProjectDoc::DeleteSelectionContent(int kind, TDocSelection& sel) {
    sel.Normalize();
    if (sel.IsCaret()) return;
    const std::int32_t a = sel.start.sentence, b = sel.end.sentence;
    if (a == b) {
        const CStringDyn text = EditText(kind, a);
        CStringDyn codes;
        CollectCodes(text, sel.start.offset, sel.end.offset, codes);
        std::string s = Bytes(text);
        const std::size_t from = std::min<std::size_t>(sel.start.offset, s.size());
        const std::size_t to = std::min<std::size_t>(sel.end.offset, s.size());
        s = s.substr(0, from) + Bytes(codes) + s.substr(to);
        // An empty translation would make the pane show the source again. The empty code "<>"
        // keeps the text non-empty while PlainText shows nothing for it.
        if (kind == kTextTranslation && s.empty()) s = "<>";
        StoreEditText(kind, a, Text(s));
        // The caret goes behind the codes that were kept.
        sel.start.offset = static_cast<std::uint16_t>(from + codes.Length());
        sel.end = sel.start;
        return;
    }
    if (kind == kTextSource) {
        // Both ends are read before anything is stored. With "One two." from offset 4 and "Three
        // four." up to offset 6, the joined text is "One " plus "four.".
        const std::string first = Bytes(EditText(kind, a));
        const std::string last = Bytes(EditText(kind, b));
        CStringDyn codes;
        CollectCodes(Text(first), sel.start.offset, std::uint16_t(first.size()), codes);
        for (std::int32_t i = a + 1; i < b; ++i) {
            const CStringDyn t = EditText(kind, i);
            CollectCodes(t, 0, t.Length(), codes);
        }
        CollectCodes(Text(last), 0, sel.end.offset, codes);
        const std::string joined = first.substr(0, std::min<std::size_t>(sel.start.offset, first.size())) +
                                   Bytes(codes) +
                                   last.substr(std::min<std::size_t>(sel.end.offset, last.size()));
        StoreEditText(kind, a, Text(joined));
        // From the last one down, so that each removal leaves the indexes still to come unchanged.
        for (std::int32_t i = b; i > a; --i) RemoveSentence(i);
    } else {
        // Outside the source no sentence is removed, even when its whole text goes: each one still
        // belongs to a source sentence with the same index.
        for (std::int32_t i = a; i <= b; ++i) {
            const std::string t = Bytes(EditText(kind, i));
            const std::size_t from = i == a ? std::min<std::size_t>(sel.start.offset, t.size()) : 0;
            const std::size_t to = i == b ? std::min<std::size_t>(sel.end.offset, t.size()) : t.size();
            CStringDyn codes;
            CollectCodes(Text(t), std::uint16_t(from), std::uint16_t(to), codes);
            std::string s = t.substr(0, from) + Bytes(codes) + t.substr(to);
            if (s.empty()) s = "<>";
            StoreEditText(kind, i, Text(s));
        }
    }
    sel.end = sel.start;
}

bool CVmProjectDoc::EndsWithAbbreviation(const CStringDyn& text, std::uint16_t periodAt) {
    // Goes back to the blank or code before the word and looks the word up with its period. In
    // "See Mr. Smith" a periodAt of 6 gives a start of 4 and the word "Mr.".
    std::uint16_t start = periodAt;
    while (start > 0 && text[std::uint16_t(start - 1)] != ' ' && text[std::uint16_t(start - 1)] != '>')
        --start;
    return IsAbbreviation(text.Mid(start, std::uint16_t(periodAt - start + 1)));
}

bool CVmProjectDoc::BeginsAbbreviation(const CStringDyn& text, std::uint16_t end) {
    // Asks whether the characters up to and including `end` could still grow into an abbreviation.
    // With "E.G." in the folded list, "e.g" matches as its beginning. Only the list is used, since
    // the translator would be asked about an unfinished word.
    std::uint16_t start = end;
    while (start > 0 && text[std::uint16_t(start - 1)] != ' ' && text[std::uint16_t(start - 1)] != '>')
        --start;
    if (!m_translator) return false;
    const CStringArray& list = AbbreviationList();
    const CStringDyn folded = FoldedWord(text.Mid(start, std::uint16_t(end - start + 1)));
    for (std::uint32_t i = 0; i < list.GetCount(); ++i)
        if (list.GetAt(i).StartsWith(folded)) return true;
    return false;
}

bool CVmProjectDoc::EndsSentenceAt(const CStringDyn& text, std::uint16_t i, char c,
                                   std::uint16_t& cut) {
    // Called with c already in the text at i. A true result means the sentence ends and the next
    // begins at cut; on false cut may have been set and must be ignored. The first character has
    // nothing before it to end.
    if (i == 0) return false;
    const std::string_view bytes(MdfChars(text), text.Length());
    const char next = text[std::uint16_t(i + 1)];
    if (c == '\t') {
        cut = std::uint16_t(i + 1);
        return true;
    }
    if (c == '.' && next == ' ') {
        // For "Stop. now" with the period typed at 4, cut is 5 and the blank opens the next
        // sentence.
        cut = std::uint16_t(i + 1);
        return !EndsWithAbbreviation(text, i);
    }
    if (IsSentenceEnd(c) && (next == ' ' || next == '"')) {
        // A quote directly after the mark still belongs to the sentence, so the cut goes behind
        // it.
        cut = std::uint16_t(next == '"' ? i + 2 : i + 1);
        return true;
    }
    auto lastNonBlankBefore = [&](std::int32_t at) {
        while (at >= 0 && text[std::uint16_t(at)] == ' ') --at;
        return at;
    };
    if (c == '"') {
        // A closing quote ends the sentence if a mark comes before it, with blanks allowed
        // between.
        const std::int32_t at = lastNonBlankBefore(std::int32_t(i) - 1);
        if (at >= 0 && IsSentenceEndAt(bytes, std::size_t(at))) {
            cut = std::uint16_t(i + 1);
            return true;
        }
        return false;
    }
    // A letter typed straight after a mark, as in "end.Next", begins a sentence even without a
    // blank.
    const bool letterAfterMark = c != ' ' && IsWordChar(static_cast<unsigned char>(c)) &&
                                 IsSentenceEndAt(bytes, i - 1);
    if (c != ' ' && !letterAfterMark) return false;
    const std::int32_t at = lastNonBlankBefore(std::int32_t(i) - 1);
    if (at < 0) return false;
    const char before = text[std::uint16_t(at)];
    bool ends = false;
    if (before == '.' && letterAfterMark)
        // A letter right after a period may be the next letter of an
        // abbreviation with inner periods ("e.g"): the sentence goes on.
        ends = !EndsWithAbbreviation(text, std::uint16_t(at)) && !BeginsAbbreviation(text, i);
    else if (before == '.')
        ends = !EndsWithAbbreviation(text, std::uint16_t(at));
    else if (before == '"') {
        const std::int32_t q = lastNonBlankBefore(at - 1);
        ends = q >= 0 && IsSentenceEndAt(bytes, std::size_t(q));
    } else
        ends = IsSentenceEndAt(bytes, std::size_t(at)) || before == '\t';
    // The typed blank or letter itself opens the next sentence. With a blank typed at 3 in "Hi! ",
    // the texts become "Hi!" and " ".
    cut = i;
    return ends;
}

void CVmProjectDoc::InsertChar(int kind, TDocSelection& sel, char c) {
    InsertChar(kind, sel, std::string_view(&c, 1));
}

void CVmProjectDoc::InsertChar(int kind, TDocSelection& sel, std::string_view character) {
    // Order of work: settle the undo group, push the step, delete the selection, insert, then
    // split the sentence if the character ended it. A selection that is no caret is replaced and
    // gets a step of its own.
    if (character.empty()) return;
    const char c = character.front();
    CStringDyn insert;
    // Set for characters stored in escaped form; these do not end a sentence below. The three
    // markup characters are written as their decimal codes, so that typed text cannot be read as a
    // code or an escape.
    bool escaped = true;
    if (character.size() > 1) insert = Text(std::string(character));
    else if (c == '<') insert = "\\060";
    else if (c == '>') insert = "\\062";
    else if (c == '\\') insert = "\\092";
    else insert.AppendChar(c), escaped = false;
    sel.Normalize();
    SkipLeadingTags(sel);
    // Typing at a caret joins the word being typed; a quote at a sentence's
    // start may change the sentence before, and goes in a step of its own.
    EUndoGroup group = EUndoGroup::kNone;
    bool startsWord = false;
    if (sel.IsCaret() && !(c == '"' && sel.start.offset == 0)) {
        group = EUndoGroup::kTyping;
        const std::string before = Bytes(EditText(kind, sel.start.sentence));
        const std::size_t at = std::min<std::size_t>(sel.start.offset, before.size());
        // A new step begins at the first character after a blank: typing "go on" gives the steps
        // "go " and "on", and the blank belongs to the word before it.
        startsWord = c != ' ' && at > 0 && before[at - 1] == ' ';
    }
    if (!PushUndo(kind, sel, group, startsWord)) return;
    DeleteSelectionContent(kind, sel);
    TDocPosition caret = sel.start;
    // A quote typed at the start of a sentence closes the sentence before.
    if (c == '"' && caret.offset == 0 && caret.sentence > 1) {
        std::string prev = Bytes(EditText(kind, caret.sentence - 1));
        while (!prev.empty() && prev.back() == ' ') prev.pop_back();
        // A sentence that opens a paragraph does not get here with offset 0, because
        // SkipLeadingTags has moved the caret behind its code.
        if (!prev.empty() && IsSentenceEndAt(prev, prev.size() - 1)) {
            std::string full = Bytes(EditText(kind, caret.sentence - 1));
            const std::size_t at = prev.size();
            // The quote goes right behind the mark, ahead of any blanks that end the sentence.
            full.insert(at, 1, '"');
            StoreEditText(kind, caret.sentence - 1, Text(full));
            sel = TDocSelection::Caret(caret.sentence - 1, std::uint16_t(at + 1));
            SetUndoAfter(sel);
            return;
        }
    }
    std::string text = Bytes(EditText(kind, caret.sentence));
    if (text.size() + insert.Length() > kMaxSentenceLength) {
        SetError(kind == kTextSource ? kDocErrSourceTooLong : kDocErrTranslationTooLong);
        // The selection may already be gone, so the step is completed rather than dropped and Undo
        // can bring the text back. The group is closed so later typing does not join it.
        SetUndoAfter(sel);
        m_groupOpen = false;
        return;
    }
    const std::size_t at = std::min<std::size_t>(caret.offset, text.size());
    text.insert(at, Bytes(insert));
    StoreEditText(kind, caret.sentence, Text(text));
    caret.offset = static_cast<std::uint16_t>(at + insert.Length());
    TDocSelection after;
    after.start = {caret.sentence, 0, 2};
    after.end = caret;
    std::uint16_t cut = 0;
    // Only source text is split. A cut equal to the length is allowed and gives an empty next
    // sentence, as when a tab is typed at the end.
    if (kind == kTextSource && !escaped && EndsSentenceAt(Text(text), std::uint16_t(at), c, cut) &&
        cut < text.size() + 1) {
        CSentence rest;
        rest.m_source = Text(text.substr(cut));
        StoreEditText(kind, caret.sentence, Text(text.substr(0, cut)));
        InsertSentenceAt(caret.sentence + 1, rest);
        after.end = {caret.sentence + 1, 0, 2};
        // Typing a blank after "Hi." gives cut 3 and a caret at 4, so the caret moves to offset 1
        // of the new sentence. The range for Undo must reach the new sentence even when the caret
        // stays in the old one.
        if (caret.offset >= cut) caret = {caret.sentence + 1, std::uint16_t(caret.offset - cut), 2};
        if (after.end < caret) after.end = caret;
    }
    sel.start = sel.end = caret;
    SetUndoAfter(after, caret);
}

void CVmProjectDoc::InsertText(int kind, const CStringDyn& raw, const TDocPosition& caret,
                               TDocSelection& inserted) {
    // Escaped before anything else, so brackets in the pasted text cannot act as codes and the
    // sizes checked below are those that will be stored.
    std::string t = Bytes(EscapeMarkupChars(raw));
    const std::string text = Bytes(EditText(kind, caret.sentence));
    const std::size_t at = std::min<std::size_t>(caret.offset, text.size());
    inserted.start = caret;
    if (kind != kTextSource) {
        // A translation keeps to its one sentence, so line breaks become blanks, one for each
        // character.
        for (char& c : t)
            if (c == '\r' || c == '\n') c = ' ';
        if (text.size() > kMaxSentenceLength) {
            SetError(kDocErrTranslationTooLong);
            inserted.end = caret;
            return;
        }
        if (text.size() + t.size() > kMaxSentenceLength) {
            SetError(kDocErrPasteTooLong);
            inserted.end = caret;
            return;
        }
        StoreEditText(kind, caret.sentence, Text(text.substr(0, at) + t + text.substr(at)));
        inserted.end = {caret.sentence, std::uint16_t(at + t.size()), 2};
        return;
    }
    // The source is cut into sentences again.
    const std::string paragraph = Bytes(GetParagraphCode(kind, caret.sentence));
    // The text behind the caret is cut again together with the pasted text, since the paste may
    // complete its sentence. What stands before the caret is not examined anew: it becomes the
    // start of the first piece.
    const std::string input = t + text.substr(at);
    std::vector<std::string> pieces;
    std::string piece = text.substr(0, at);
    bool inside = false;
    std::size_t pos = 0, endPiece = 0, endOffset = 0;
    // With nothing pasted the end is the caret itself: piece 0, behind the text before it.
    bool endFound = t.empty();
    if (endFound) endOffset = piece.size();
    // The list takes no change while it holds an error: the error of a cut
    // piece is set once the pieces are in.
    bool tooLong = false;
    auto finish = [&] {
        if (piece.size() > kMaxSentenceLength) {
            // An overlong piece is shortened to the limit and the rest of it is lost; the error
            // tells the user.
            piece.resize(kMaxSentenceLength);
            tooLong = true;
        }
        pieces.push_back(piece);
        piece.clear();
        inside = true;
    };
    for (;;) {
        std::string token;
        const std::size_t before = pos;
        const int kind0 = NextToken(input, pos, token);
        // The inserted text ends with a line break: the caret goes to the
        // start of the paragraph the break begins, after its code.
        bool endsWithBreak = false;
        // The first token that reaches the end of the pasted text fixes the caret, before the
        // token is added to the piece. Pasting "ab" in front of "cd" gives one token "abcd";
        // before is 0, so the offset is the piece's size plus 2 and falls inside the word.
        if (!endFound && pos >= t.size()) {
            endFound = true;
            endsWithBreak = kind0 == kTokBreak;
            endPiece = pieces.size();
            endOffset = piece.size() + (t.size() - before);
        }
        auto startParagraph = [&] {
            // Text before the break is a sentence of its own: the break
            // never goes inside it, nor does a second paragraph code.
            if (!piece.empty()) finish();
            piece = paragraph;
            inside = true;
            if (endsWithBreak) {
                endPiece = pieces.size();
                endOffset = paragraph.size();
            }
        };
        if (kind0 == kTokEnd) {
            // Blanks that end the text follow no sentence: they stay with
            // the last one rather than make a sentence of blanks.
            if (!pieces.empty() && !piece.empty() &&
                piece.find_first_not_of(" \t") == std::string::npos) {
                if (endFound && endPiece == pieces.size()) {
                    // The blanks move to the piece before, so a caret among them moves too, by
                    // that piece's length before they are added.
                    endPiece = pieces.size() - 1;
                    endOffset += pieces.back().size();
                }
                pieces.back() += piece;
                piece.clear();
            }
            if (!piece.empty()) finish();
            break;
        }
        // Only consulted for kTokMark, where it tells a mark that ends a sentence from a comma and
        // the like.
        const bool mark = !token.empty() && IsSentenceEnd(token[0]);
        if (!inside) {
            switch (kind0) {
            case kTokText: piece += token, inside = true; break;
            case kTokWordPeriod: {
                piece += token;
                inside = true;
                std::string word = token;
                while (!word.empty() && word.back() == ' ') word.pop_back();
                if (!IsAbbreviation(Text(word))) finish();
                break;
            }
            case kTokCode: break;
            case kTokBreak: startParagraph(); break;
            case kTokMark: piece += token; if (mark) finish(); break;
            }
        } else {
            switch (kind0) {
            case kTokText:
            case kTokCode: piece += token; break;
            case kTokWordPeriod: {
                piece += token;
                std::string word = token;
                while (!word.empty() && word.back() == ' ') word.pop_back();
                // Within a sentence a word of three bytes or fewer, period included, does not end
                // it, so initials such as "J." pass without being looked up. In "Go up. Then
                // stop." there is no cut after "up.", but there is one after "stop.".
                if (word.size() > 3 && !IsAbbreviation(Text(word))) finish();
                break;
            }
            case kTokBreak: startParagraph(); break;
            case kTokMark: piece += token; if (mark) finish(); break;
            }
        }
    }
    // Keeps at least one sentence in place of the one replaced, and makes pieces.size() - 1 below
    // valid.
    if (pieces.empty()) pieces.push_back(std::string());
    const bool wasLast = caret.sentence == GetCount() - 1;
    if (!GoTo(caret.sentence)) return;
    if (wasLast) {
        m_current.Clear();
    } else {
        RemoveCurrent();
    }
    std::int32_t index = caret.sentence;
    for (const std::string& p : pieces) {
        // The pieces start as new sentences with a source only; the translation of the sentence
        // they replace is not carried over.
        CSentence s;
        s.m_source = Text(p);
        InsertSentenceAt(index++, s);
    }
    if (tooLong) SetError(kDocErrSourceTooLong);
    endPiece = std::min(endPiece, pieces.size() - 1);
    // The offset is clamped because finish may have shortened the piece in which the caret fell.
    inserted.end = {caret.sentence + std::int32_t(endPiece),
                    std::uint16_t(std::min(endOffset, pieces[endPiece].size())), 2};
}

void CVmProjectDoc::ReplaceSelection(int kind, TDocSelection& sel, const CStringDyn& text,
                                     bool caretAfter) {
    sel.Normalize();
    SkipLeadingTags(sel);
    if (!PushUndo(kind, sel)) return;
    DeleteSelectionContent(kind, sel);
    // Taken after the deletion, which may have moved the start behind codes it kept.
    const TDocPosition start = sel.start;
    TDocSelection inserted;
    InsertText(kind, text, start, inserted);
    sel.start = sel.end = caretAfter ? inserted.end : start;
    SetUndoAfter(inserted);
}

void CVmProjectDoc::DeleteText(int kind, TDocSelection& sel, bool forward) {
    sel.Normalize();
    // Noted now, because the code below widens the caret into a selection and the choice of undo
    // group depends on what it was.
    const bool caretDelete = sel.IsCaret();
    if (sel.IsCaret()) {
        const std::string text = Bytes(EditText(kind, sel.start.sentence));
        const std::size_t at = std::min<std::size_t>(sel.start.offset, text.size());
        // Matches the four-byte form that InsertChar writes for markup characters, a backslash and
        // three digits, so it is deleted as the one character the user sees.
        auto isEscape = [&](std::size_t p) {
            return p + 4 <= text.size() && text[p] == '\\' && std::isdigit((unsigned char)text[p + 1]) &&
                   std::isdigit((unsigned char)text[p + 2]) && std::isdigit((unsigned char)text[p + 3]);
        };
        // The escape of a character without a Windows-1252 code is deleted
        // whole, as the one character it shows.
        if (forward) {
            std::size_t p = at;
            // Codes behind the caret are passed over and kept; the character after them is the one
            // deleted.
            while (p < text.size() && text[p] == '<' && CodeEnd(text, p) != std::string::npos)
                p = CodeEnd(text, p);
            if (p < text.size()) {
                const std::size_t length = isEscape(p) ? 4 : os::TextCharLength(text, p);
                sel.start.offset = std::uint16_t(p);
                sel.end = {sel.start.sentence, std::uint16_t(p + length), 2};
            } else if (sel.start.sentence + 1 < GetCount()) {
                // At the end of a sentence the next one is joined on. Its paragraph code is taken
                // into the selection, as otherwise its bracketed text would be left in the middle
                // of the joined sentence.
                const CStringDyn next = EditText(kind, sel.start.sentence + 1);
                sel.end = {sel.start.sentence + 1,
                           std::uint16_t(next.StartsWith(CStringDyn("<pa")) ? kParagraphCodeLength : 0), 2};
            } else {
                return;
            }
        } else {
            // Escapes are tried before the single character, or deleting back would remove only
            // their last byte.
            if (at >= 4 && isEscape(at - 4)) {
                sel.start.offset = std::uint16_t(at - 4);
            } else if (const std::size_t length = TextEscapeBefore(text, at)) {
                sel.start.offset = std::uint16_t(at - length);
            } else if (at == 0 && !text.empty() && text[0] == '\t') {
                // A tab that opens a sentence is deleted after the caret.
                sel.end.offset = 1;
            } else if (at > 0 && !(text[at - 1] == '>')) {
                sel.start.offset = std::uint16_t(at - 1);
            } else if (at == 0 || (text.compare(0, 3, "<pa") == 0 && at <= kParagraphCodeLength)) {
                // At the start of a sentence, or just behind its paragraph code, deleting back
                // joins it to the one before. Sentence 1 stays, as only the section codes come
                // before it.
                if (sel.start.sentence <= 1) return;
                const CStringDyn prev = EditText(kind, sel.start.sentence - 1);
                sel.start = {sel.start.sentence - 1, prev.Length(), 2};
            } else {
                sel.start.offset = std::uint16_t(at - 1);
            }
        }
    }
    if (sel.IsCaret()) return;
    // One character deleted next to the caret joins the deletions before it.
    const EUndoGroup group = caretDelete ? EUndoGroup::kDeleting : EUndoGroup::kNone;
    if (!PushUndo(kind, sel, group)) return;
    DeleteSelectionContent(kind, sel);
    SetUndoAfter(sel);
}

void CVmProjectDoc::JoinSentences(int kind, const TDocSelection& selection) {
    TDocSelection sel = selection;
    sel.Normalize();
    // Goes from the last pair to the first, since joining removes the later sentence and shifts
    // those behind it. Works on the source alone and records no undo step.
    for (std::int32_t i = sel.end.sentence; i > sel.start.sentence; --i) {
        if (!GoTo(i)) continue;
        std::string second = Bytes(m_current.m_source);
        // A sentence that opens a paragraph is not joined to the one before. After the second
        // GoTo, m_current is the earlier sentence, the one changed below.
        if (second.compare(0, 3, "<pa") == 0 || !GoTo(i - 1)) continue;
        std::string first = Bytes(m_current.m_source);
        std::string trimmed = first;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        if (!trimmed.empty()) {
            const char last = trimmed.back();
            // A pair stays apart if the first really ends: with a tab, with a period that closes
            // no abbreviation, or with another mark that is not the end of an escape.
            if (last == '\t' || (last == '.' && !EndsWithAbbreviation(Text(trimmed), std::uint16_t(trimmed.size() - 1))) ||
                (last != '.' && IsSentenceEndAt(trimmed, trimmed.size() - 1)))
                continue;
        }
        second.erase(0, second.find_first_not_of(' ') == std::string::npos ? second.size()
                                                                          : second.find_first_not_of(' '));
        // Exactly one blank joins the two, whatever stood there: "Dr." and "  Smith came." become
        // "Dr. Smith came." when the first is a known abbreviation. The translation fitted only
        // the first part and is reset.
        m_current.m_source = Text(trimmed + " " + second);
        m_current.ResetTranslation();
        RemoveSentence(i);
    }
    (void)kind;
}

void CVmProjectDoc::MergeParagraphs(int kind, const TDocSelection& selection) {
    TDocSelection sel = selection;
    sel.Normalize();
    // The smallest content offset of the selected paragraphs, that is the length of the code plus
    // the blanks after it. It stands for the margin of the text; a paragraph starting further in
    // counts as a real one.
    std::size_t m = std::string::npos;
    auto contentOffset = [](const std::string& s) {
        // Callers check first that the text starts with a terminated code; otherwise the offset
        // would be npos.
        const std::size_t end = CodeEnd(s, 0);
        std::size_t p = end;
        while (p < s.size() && s[p] == ' ') ++p;
        return p;
    };
    for (std::int32_t i = sel.start.sentence; i <= sel.end.sentence; ++i) {
        if (!GoTo(i)) continue;
        const std::string s = Bytes(m_current.m_source);
        if (s.compare(0, 3, "<pa") == 0 && CodeEnd(s, 0) != std::string::npos)
            m = std::min(m, contentOffset(s));
    }
    // Starts at the second sentence, so the selection's first one keeps its paragraph code.
    for (std::int32_t i = sel.start.sentence + 1; i <= sel.end.sentence; ++i) {
        if (!GoTo(i)) continue;
        std::string s = Bytes(m_current.m_source);
        if (s.compare(0, 3, "<pa") != 0 || CodeEnd(s, 0) == std::string::npos) continue;
        const std::size_t end = CodeEnd(s, 0);
        const std::size_t content = contentOffset(s);
        // With content offsets of 10, 10 and 13, m is 10: the second sentence loses its code and
        // can be joined, while the third keeps its code and loses only the three blanks.
        s = content == m ? s.substr(content) : s.substr(0, end) + s.substr(content);
        m_current.m_source = Text(s);
    }
    // Comes after the codes are removed, as JoinSentences leaves alone a sentence that still
    // begins with one.
    JoinSentences(kind, sel);
    // Sentences went away without a step of their own: the steps recorded
    // before name sentences by index and would restore at wrong places.
    ClearUndo();
}

std::uint16_t CVmProjectDoc::ParagraphStyleWith(const CStringDyn& text, const CMdfTagList& tags) {
    // Answers the number of a style equal to the paragraph's present one with the given tags laid
    // over it. The shared style is not altered, so other paragraphs that use it keep their look.
    std::uint16_t style = CMdfStyleTable::kFirstNumber;
    if (text.StartsWith(CStringDyn("<pa"))) {
        const std::string s = Bytes(text);
        const std::size_t end = CodeEnd(s, 0);
        CMdfTagList code;
        // A code that reads only in part still gives its first tag's style.
        if (end != std::string::npos) (void)code.ParseText(Text(s.substr(0, end)));
        if (code.Status() == 0 && code.Count() > 0 && code.GetAt(0).GetGroup() == 'p' &&
            code.GetAt(0).GetCode() == 'a')
            style = static_cast<std::uint16_t>(code.GetAt(0).GetValue(0).GetInt());
    }
    // Without a style table there is nothing to look up, and the number in the code is kept.
    if (!m_mdf) return style;
    CMdfStyleTable& styles = m_mdf->GetStyleTable();
    // The wanted tags go in first and the old style fills only the gaps, so the new values win
    // over the old.
    CMdfTagList wanted = tags;
    wanted.AddMissing(styles.Resolve(style, 0));
    const std::uint16_t found = styles.FindOrAdd(CStringDyn(), styles.Category(style), wanted);
    // If the table reports an error the old number is returned, and the paragraph keeps a style
    // that exists.
    return styles.Status() ? style : found;
}

void CVmProjectDoc::ApplyParagraphTags(int kind, const TDocSelection& selection, const CMdfTagList& tags) {
    TDocSelection sel = selection;
    sel.Normalize();
    for (std::int32_t i = sel.start.sentence; i <= sel.end.sentence; ++i) {
        const CStringDyn text = EditText(kind, i);
        // Only a sentence that opens a paragraph carries its style; the others in the selection
        // are left unchanged.
        if (!text.StartsWith(CStringDyn("<pa"))) continue;
        const std::string s = Bytes(text);
        const std::size_t end = CodeEnd(s, 0);
        if (end == std::string::npos) continue;
        const std::uint16_t style = ParagraphStyleWith(text, tags);
        const std::string code = Bytes(CMdfTag("pa1", CMdfValueRef(kMdfUInt, style)).GetText());
        // Only the code is exchanged. For a source this is still a change of text, so
        // StoreEditText marks an existing translation as stale.
        StoreEditText(kind, i, Text(code + s.substr(end)));
    }
    SetModified();
}

void CVmProjectDoc::SplitParagraph(int kind, TDocSelection& sel, const CMdfTagList& tags) {
    // Paragraphs are a matter of the source, so a translation is left alone before any step is
    // recorded.
    if (kind == kTextTranslation) return;
    sel.Normalize();
    SkipLeadingTags(sel);
    const std::int32_t i = sel.start.sentence;
    // Read before the deletion, which may take away the text it comes from. The new paragraph
    // starts from this style with tags laid over it.
    const CStringDyn paragraph = GetParagraphCode(kind, i);
    if (!PushUndo(kind, sel)) return;
    DeleteSelectionContent(kind, sel);
    if (kind != kTextSource) {
        SetUndoAfter(sel);
        return;
    }
    const std::uint16_t style = ParagraphStyleWith(paragraph, tags);
    const std::string code = Bytes(CMdfTag("pa1", CMdfValueRef(kMdfUInt, style)).GetText());
    const std::string text = Bytes(EditText(kind, i));
    const std::size_t at = std::min<std::size_t>(sel.start.offset, text.size());
    CSentence rest;
    // The text behind the caret moves to a new sentence that begins with the new code; the present
    // sentence keeps what comes before the caret.
    rest.m_source = Text(code + text.substr(at));
    StoreEditText(kind, i, Text(text.substr(0, at)));
    InsertSentenceAt(i + 1, rest);
    TDocSelection after;
    // Covers both halves, so that Undo takes out both before it puts the saved sentence back.
    after.start = {i, std::uint16_t(at), 2};
    after.end = {i + 1, std::uint16_t(code.size()), 2};
    sel = TDocSelection::Caret(i + 1, std::uint16_t(code.size()));
    SetUndoAfter(after);
}

void CVmProjectDoc::CycleAccent(int kind, const TDocSelection& caret, const CStringDyn& accentOrder) {
    // Acts on the character before the caret, so offset 0 has none to change.
    if (caret.end.offset < 1 || !GoTo(caret.end.sentence)) return;
    std::string text = Bytes(EditText(kind, caret.end.sentence));
    const std::size_t at = caret.end.offset - 1u;
    if (at >= text.size()) return;
    const std::string order = Bytes(accentOrder);
    const std::size_t found = order.find(text[at]);
    // The last entry has no successor, so the list closes its circle by repeating the first at the
    // end: in "abca" the steps are a, b, c and a again. One byte replaces one byte, so the caret
    // stays valid.
    if (found == std::string::npos || found + 1 >= order.size()) return;
    text[at] = order[found + 1];
    StoreEditText(kind, caret.end.sentence, Text(text));
    SetModified();
}

void CVmProjectDoc::ImportLegacyProject(const CStringDyn& name) {
    // Reads the old project into a document of its own and copies source and QA texts over, record
    // by record. Translations are not taken along.
    CVmListDoc legacy;
    legacy.Load(name);
    // A failed load passes its error on before this document is touched.
    if (const std::uint16_t error = legacy.TakeError()) {
        SetError(error);
        return;
    }
    // The import begins in the last sentence, whose source the first record replaces, and goes on
    // from there.
    std::int32_t j = GetCount() > 0 ? GetCount() - 1 : 0;
    // Says that the next record opens a paragraph: the first one does, and so does each one after
    // a record that ends with a line feed.
    bool paragraph = true;
    for (std::int32_t n = 0; n < legacy.GetCount(); ++n) {
        legacy.GoTo(n);
        const CSentence record = legacy.GetCurrent();
        // Beyond the end a sentence is appended and then emptied, so there is always one at j for
        // SetPaneText to fill; that method creates only index 0 itself.
        if (!GoTo(j)) AppendSentence(CStringDyn(" ")), GoTo(j), m_current.Clear();
        CStringDyn source;
        // The code goes in before the conversion so that the record's text follows it.
        if (paragraph) source = kParagraphCode, paragraph = false;
        ConvertLegacyText(record.m_source, 0, record.m_source.Length(), source);
        std::string s = Bytes(source);
        if (!s.empty() && s.back() == '\n') {
            paragraph = true;
            // Line feeds are taken off before carriage returns, so "Text\r\n" ends as "Text"; the
            // other way round the carriage return would remain.
            auto trim = [&](char c) {
                while (!s.empty() && s.back() == c) s.pop_back();
                while (!s.empty() && s.front() == c) s.erase(0, 1);
            };
            trim('\n');
            trim('\r');
        }
        source = Text(s);
        source.ConvertCodeTable(0, 1);
        SetPaneText(kTextSource, j, source);
        CStringDyn qa;
        ConvertLegacyText(record.m_qaText, 0, record.m_qaText.Length(), qa);
        qa.ConvertCodeTable(0, 1);
        SetPaneText(kTextQA, j, qa);
        ++j;
    }
}
