#include "documents/MdfSentenceReader.h"

#include "core/TextReader.h"
#include "documents/DocTranslator.h"
#include "documents/MdfText.h"
#include "documents/MdfTokenizer.h"
#include "documents/VmListMDF.h"
#include "platform/os/CharEscape.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace {

// Character classes of the sentence splitter.
enum : std::uint8_t {
    kClassLetter = 1,
    kClassDigit = 2,
    kClassPunct = 3,
    kClassControl = 4,
    kClassEnd = 5,
    kClassBlank = 7,
    kClassTab = 8,
    kClassHyphen = 10,
};

const std::array<std::uint8_t, 256>& CharClasses() {
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int c = 0; c < 256; ++c) {
            std::uint8_t k = kClassPunct;
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\'' || c == '_' ||
                (c >= 128 && c != 168 && c != 173 && c != 174 && c != 175))
                k = kClassLetter;
            else if (c >= '0' && c <= '9')
                k = kClassDigit;
            else if (c == 0)
                k = kClassEnd;
            else if (c == 9)
                k = kClassTab;
            else if (c < 32)
                k = kClassControl;
            else if (c == ' ')
                k = kClassBlank;
            else if (c == '-')
                k = kClassHyphen;
            t[static_cast<std::size_t>(c)] = k;
        }
        return t;
    }();
    return table;
}

// Replaces every backslash and the three characters after it by the character
// of that code; with `keepMarkup` the escapes of "<", ">" and "\" stay.
CStringDyn Unescape(const CStringDyn& text, bool keepMarkup) {
    const char* p = MdfChars(text);
    const std::size_t n = text.Length();
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A backslash with fewer than three characters after it stays as it is.
        if (p[i] != '\\' || n - i < 4) {
            out += p[i];
            continue;
        }
        const int code = ((p[i + 1] - '0') * 100 + (p[i + 2] - '0') * 10 + (p[i + 3] - '0')) & 0xFF;
        const char c = static_cast<char>(code);
        // A NUL would end the text: its escape stays.
        if ((keepMarkup && (c == '<' || c == '>' || c == '\\')) || code == 0)
            out.append(p + i, 4);
        else
            out += c;
        i += 3;
    }
    return MdfString(out.data(), out.size());
}

} // namespace

CStringDyn EscapeMarkupChars(const CStringDyn& text) {
    const char* p = MdfChars(text);
    std::string out;
    out.reserve(text.Length());
    for (std::uint16_t i = 0; i < text.Length(); ++i) {
        switch (p[i]) {
        case '\\': out += "\\092"; break;
        case '<': out += "\\060"; break;
        case '>': out += "\\062"; break;
        default: out += p[i];
        }
    }
    return MdfString(out.data(), out.size());
}

CStringDyn UnescapeMarkupChars(const CStringDyn& text) {
    return Unescape(text, false);
}

CStringDyn UnescapeTextChars(const CStringDyn& text) {
    return Unescape(text, true);
}

void CMdfSentenceReader::ResetSplit() {
    m_element = CStringDyn();
    m_carry.clear();
    m_position = 0xFFFF;
    m_kind = 0;
    m_pushBack = false;
    m_inCode = false;
}

bool CMdfSentenceReader::ReadHeaderTags() {
    ResetSplit();
    CMdfTag tag;
    while (Status() == 0 && NextHeaderTag(tag)) {
        NoteStructure(tag);
        if (tag.GetGroup() == 'd' && tag.GetCode() == 'a')
            SetName(tag.GetValue(0).GetText());
        else if (tag.GetGroup() == 'd' && (tag.GetCode() == 'x' || tag.GetCode() == 'T'))
            continue;
        else
            (void)AddHeaderTag(tag); // a tag it cannot keep sets the status checked above
    }
    return Status() == 0;
}

void CMdfSentenceReader::NoteStructure(const CMdfTag& tag) {
    if (tag.GetGroup() != 'd') return;
    if (tag.GetCode() == 'S') {
        m_simplified |= static_cast<std::uint16_t>(tag.GetValue(0).GetInt());
    } else if (tag.GetCode() == 'L') {
        m_packageSimplified |= static_cast<std::uint16_t>(tag.GetValue(0).GetInt());
    } else if (tag.GetCode() == 'M') {
        // A list a message can hold: the names past a thousand characters
        // are left out of it.
        const CStringDyn name = tag.GetValue(0).GetText();
        if (m_unreadParts.Length() + name.Length() < 1000) {
            if (!m_unreadParts.IsEmpty()) m_unreadParts += CStringDyn(", ");
            m_unreadParts += name;
        }
    } else if (tag.GetCode() == 'K') {
        m_packageFormat = tag.GetValue(0).GetText();
        m_original = true;
    } else if (tag.GetCode() == 'k') {
        m_original = true;
    } else if (tag.GetCode() == 'C') {
        // Only a checksum the library checks names the original.
        m_original = true;
        m_originalChecksum = tag.GetValue(0).GetText() == "sha256" && tag.GetValue(1).GetText().Length() == 64;
    } else if (tag.GetCode() == 'I') {
        const CStringDyn mime = tag.GetValue(1).GetText();
        if (mime != "image/png" && mime != "image/jpeg") m_otherPictures = true;
    }
}

bool CMdfSentenceReader::NextElement() {
    if (m_pushBack) {
        m_pushBack = false;
        return true;
    }
    if (m_kind == kMdfTokenText && m_position != 0xFFFF ? m_element.Length() > m_position
                                                        : false) {
        ++m_position;
        return true;
    }
    if (!NextBodyToken()) {
        if (Status()) return false;
        m_kind = kMdfTokenEnd;
        return true;
    }
    m_kind = static_cast<std::int16_t>(TokenKind());
    m_position = 0;
    m_element = m_kind == kMdfTokenText ? UnescapeTextChars(TokenText()) : TokenTags().GetText();
    return true;
}

// A long run of codes goes into the sentence as far as whole codes fit
// below the hard limit; the rest waits for the next sentence. True when
// codes were left over (the sentence ends here). A single code longer than
// the limit is never cut: it stands alone.
bool CMdfSentenceReader::TakeCodes(std::string& s, std::string codes) {
    if (s.size() + codes.size() <= kSentenceHardLimit) {
        s += codes;
        return false;
    }
    const std::size_t room = s.size() < kSentenceHardLimit ? kSentenceHardLimit - s.size() : 0;
    std::size_t cut = room == 0 ? std::string::npos : codes.rfind('>', room - 1);
    if (cut == std::string::npos && s.empty()) cut = codes.find('>');
    if (cut == std::string::npos || cut + 1 >= codes.size()) {
        if (s.empty()) s = std::move(codes);
        else m_carry = std::move(codes);
        return !m_carry.empty();
    }
    s.append(codes, 0, cut + 1);
    m_carry.assign(codes, cut + 1, std::string::npos);
    return true;
}

namespace {

// The paragraph tag of preformatted text (a code block), after the style.
constexpr std::string_view kCodeBlockTag = "<pV1";

// Whether the text ends inside a markup escape (a backslash and its three
// digits) or inside the escape of a character without a Windows-1252 code
// (platform/os/CharEscape.h: the code, up to six hexadecimal digits and
// ";"), where it must not be cut.
bool EndsInsideEscape(const std::string& s) {
    for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back)
        if (s[s.size() - back] == '\\') return true;
    return os::EndsInUnfinishedEscape(s);
}

} // namespace

// The splitter's states: before a word, inside a word or number, after a
// sentence-end mark, and after the blank that follows one.
bool CMdfSentenceReader::NextSentence(CDocTranslator* translator, CStringDyn& text) {
    enum { kStart = 1, kWord = 2, kMark = 4, kMarkBlank = 5 };
    const auto& classes = CharClasses();
    std::string s, word;
    int state = kStart, saved = kStart;
    text = CStringDyn();
    auto answer = [&](bool result) {
        text = MdfString(s.data(), s.size());
        return result;
    };
    // Codes that did not fit the sentence before begin this one.
    if (!m_carry.empty() && TakeCodes(s, std::exchange(m_carry, std::string()))) return answer(true);
    for (;;) {
        if (!NextElement()) return answer(false);
        if (m_kind == kMdfTokenEnd) return answer(!s.empty());
        if (m_kind != kMdfTokenText) {
            std::string codes(MdfChars(m_element), m_element.Length());
            // Paragraph codes taken into the sentence say whether its
            // paragraph is a code block: its style begins it, tags after
            // the style may mark it.
            auto takesParagraph = [&]() {
                if (m_kind != kMdfTokenParagraph) return;
                if (codes.rfind("<pa", 0) == 0) m_inCode = false;
                if (codes.find(kCodeBlockTag) != std::string::npos) m_inCode = true;
            };
            if (!s.empty()) {
                // Paragraph tags right after the paragraph's style (a list
                // item's, a table cell's) belong to the paragraph it begins.
                const bool paragraphSettings = m_kind == kMdfTokenParagraph &&
                                               codes.rfind("<pa", 0) != 0 && s.rfind("<pa", 0) == 0 &&
                                               HoldsCodesOnly(MdfString(s.data(), s.size()));
                if (paragraphSettings) {
                    takesParagraph();
                    s += codes;
                    continue;
                }
                if (m_kind == kMdfTokenSection || m_kind == kMdfTokenParagraph) {
                    m_pushBack = true;
                    return answer(true);
                }
                if ((m_kind == kMdfTokenEndMark || m_kind == kMdfTokenCharacter) &&
                    TakeCodes(s, std::move(codes)))
                    return answer(true);
            } else {
                if (m_kind == kMdfTokenSection) {
                    (void)TakeCodes(s, std::move(codes)); // a longer rest follows as it is
                    return answer(true);
                }
                takesParagraph();
                if ((m_kind == kMdfTokenParagraph || m_kind == kMdfTokenEndMark ||
                     m_kind == kMdfTokenCharacter) &&
                    TakeCodes(s, std::move(codes)))
                    return answer(true);
            }
            continue;
        }
        // One character of a text run; the run ends with one end element.
        const char c = m_position < m_element.Length() ? MdfChars(m_element)[m_position] : '\0';
        const std::uint8_t k = classes[static_cast<unsigned char>(c)];
        // A sentence that reaches the hard limit ends before this character,
        // which begins the next one; never inside an escape.
        if (k != kClassEnd && s.size() >= kSentenceHardLimit && !EndsInsideEscape(s)) {
            m_pushBack = true;
            return answer(true);
        }
        if (m_inCode) {
            // Preformatted text as written: no sentence ends inside it;
            // one past the soft limit ends after a line.
            if (k == kClassEnd) continue;
            s += c;
            if (c == '\n' && s.size() >= kSentenceSoftLimit) return answer(true);
            continue;
        }
        // A line break inside a paragraph ends its line's sentence, which
        // keeps it: the lines of an address block are translated one by
        // one and come back on their own lines.
        if (c == '\n' && state != kMark) {
            s += c;
            return answer(true);
        }
        // One past the soft limit ends at its next blank, which it keeps.
        if ((state == kStart || state == kWord) && k == kClassBlank &&
            s.size() >= kSentenceSoftLimit) {
            s += c;
            return answer(true);
        }
        switch (state) {
        case kStart:
            if (k == kClassLetter || k == kClassDigit) {
                s += c, word += c, state = kWord;
            } else if (k == kClassPunct) {
                s += c;
                if (c == '!' || c == '.' || c == ':' || c == '?') saved = kStart, state = kMark;
            } else if (k == kClassTab) {
                s += c;
                return answer(true);
            } else if (k != kClassEnd) {
                s += c;
            }
            break;
        case kWord:
            if (k == kClassLetter || k == kClassDigit || k == kClassHyphen) {
                s += c, word += c;
            } else if (c == '.') {
                s += c, word += c;
                if (!(translator && translator->IsAbbreviation(MdfString(word.data(), word.size()))))
                    saved = kWord, state = kMark;
            } else if (k == kClassPunct) {
                m_pushBack = true, word.clear(), state = kStart;
            } else if (k == kClassControl || k == kClassBlank) {
                s += c, word.clear(), state = kStart;
            } else if (k == kClassTab) {
                s += c;
                return answer(true);
            }
            break;
        case kMark:
            if (c == ' ' || c == '"' || c == ')') {
                s += c;
                if (c == ' ') state = kMarkBlank;
            } else {
                m_pushBack = true;
                if (k == kClassEnd) return answer(true);
                state = saved;
            }
            break;
        case kMarkBlank:
            if (c == ' ') {
                s += c;
            } else {
                m_pushBack = true;
                return answer(true);
            }
            break;
        }
    }
}

CMdfStreamSink::CMdfStreamSink(CTextReader& file) : m_file(file) {
    m_file.PutChar('H');
}

CMdfStreamSink::~CMdfStreamSink() {
    m_file.WriteNewline();
}

int CMdfStreamSink::WriteBytes(const void* bytes, std::size_t length) {
    const char* p = static_cast<const char*>(bytes);
    while (length > 0) {
        const auto piece = static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
        m_file.Write(p, piece);
        p += piece;
        length -= piece;
    }
    m_file.WriteNewline();
    m_file.PutChar('H');
    if (m_file.Error()) m_status = m_file.Error();
    return 0;
}
