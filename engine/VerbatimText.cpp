#include "engine/VerbatimText.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/os/CharEscape.h"

namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// A no-break space separates words like a blank.
bool IsBlank(unsigned char c) { return c <= ' ' || c == 0xA0; }
bool IsLetter(unsigned char c) { return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7); }

// Characters after which a word begins: blanks, opening brackets and
// quotation marks (typographic ones too).
bool OpensWord(unsigned char c) {
    return IsBlank(c) || c == '(' || c == '[' || c == '{' || c == '"' || c == '\'' || c == '>' || c == 0x93 ||
           c == 0x91 || c == 0xAB || c == 0xBF || c == 0xA1;
}

// Characters that end a sentence or a clause rather than the address they
// follow.
bool TrailingMark(unsigned char c) {
    return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == '\'' || c == '"' ||
           c == ')' || c == ']' || c == '}' || c == 0x94 || c == 0x92 || c == 0xBB;
}

class CScan {
public:
    CScan(const char* p, uint16_t n, bool markup) : m_p(p), m_n(n), m_markup(markup) {}

    // Whether the code at i ends code formatting: code formatting set off,
    // or the end of all character formatting.
    bool EndsCode(uint16_t i) const { return StartsWith(i, "<cV1l0>", false) || StartsWith(i, "<ec", false); }

    unsigned char At(uint16_t i) const { return i < m_n ? static_cast<unsigned char>(m_p[i]) : 0; }

    bool StartsWith(uint16_t i, const char* text, bool noCase) const {
        const size_t len = std::strlen(text);
        if (i + len > m_n) return false;
        for (size_t k = 0; k < len; ++k) {
            unsigned char a = At(static_cast<uint16_t>(i + k)), b = static_cast<unsigned char>(text[k]);
            if (noCase && a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
            if (a != b) return false;
        }
        return true;
    }

    static bool EndsAddress(unsigned char c) {
        return IsBlank(c) || c == '<' || c == '"' || c == 0x93 || c == 0x94 || c == 0xAB || c == 0xBB;
    }

    // In marked-up text, where the text goes on after the codes at i when
    // `goesOn` takes the character there: formatting that changes inside a
    // web or e-mail address (part of it bold, a run of its own) leaves it
    // one address. i itself otherwise.
    template <class Pred>
    uint16_t Through(uint16_t i, Pred goesOn) const {
        if (!m_markup || At(i) != '<') return i;
        const uint16_t next = SkipCodes(i);
        return next > i && next < m_n && goesOn(At(next)) ? next : i;
    }

    // The start of the codes that end the text before `end` (in marked-up
    // text), not before `from`: they belong after an address.
    uint16_t BeforeCodes(uint16_t from, uint16_t end) const {
        while (m_markup && end > from && At(static_cast<uint16_t>(end - 1)) == '>') {
            uint16_t open = static_cast<uint16_t>(end - 1);
            while (open > from && At(open) != '<') --open;
            if (At(open) != '<') break;
            end = open;
        }
        return end;
    }

    // The end of a run of characters that belong to an address: up to a
    // blank, a code or a quotation mark, without the marks that end the
    // sentence after it (a closing bracket stays when the address opened
    // one). `throughCodes`: codes followed by more of the address are
    // part of it.
    uint16_t AddressEnd(uint16_t i, bool throughCodes = false) const {
        uint16_t end = i;
        int open = 0;
        while (end < m_n) {
            if (throughCodes) end = Through(end, [](unsigned char c) { return !EndsAddress(c); });
            const unsigned char c = At(end);
            if (EndsAddress(c)) break;
            if (c == '(') ++open;
            if (c == ')') --open;
            ++end;
        }
        while (end > i) {
            end = BeforeCodes(i, end);
            if (end == i) break;
            const unsigned char c = At(static_cast<uint16_t>(end - 1));
            if (!TrailingMark(c) || (c == ')' && open >= 0)) break;
            if (c == ')') ++open;
            --end;
        }
        return end;
    }

    // A web address: a scheme and "://", "www." or "mailto:".
    uint16_t Url(uint16_t i) const {
        uint16_t k = i;
        while (k < m_n && k - i < 16 && (IsAsciiLetter(At(k)) || (k > i && (IsAsciiDigit(At(k)) || At(k) == '+' ||
                                                                              At(k) == '.' || At(k) == '-'))))
            ++k;
        const bool scheme = k > i && StartsWith(k, "://", false);
        if (!scheme && !StartsWith(i, "www.", true) && !StartsWith(i, "mailto:", true)) return i;
        const uint16_t end = AddressEnd(i, true);
        // Something must follow the scheme.
        return end > static_cast<uint16_t>(scheme ? k + 3 : i + 4) ? end : i;
    }

    // An e-mail address: name, "@", a domain with a dot.
    // Codes inside it are part of it.
    uint16_t Mail(uint16_t i) const {
        uint16_t k = i;
        auto nameChar = [](unsigned char c) {
            return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
        };
        auto domainChar = [](unsigned char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '.'; };
        while (k < m_n && nameChar(At(k))) k = Through(static_cast<uint16_t>(k + 1), [&](unsigned char c) {
            return nameChar(c) || c == '@';
        });
        if (k == i || At(k) != '@') return i;
        uint16_t end = Through(++k, domainChar);
        const uint16_t domain = end;
        bool dot = false;
        while (end < m_n && domainChar(At(end))) {
            if (At(end) == '.' && IsAsciiLetter(At(Through(static_cast<uint16_t>(end + 1), IsAsciiLetter)))) dot = true;
            end = Through(static_cast<uint16_t>(end + 1), domainChar);
        }
        while (end > domain) {
            end = BeforeCodes(domain, end);
            if (end == domain || At(static_cast<uint16_t>(end - 1)) != '.') break;
            --end;
        }
        return dot ? end : i;
    }

    // A file path: "/", "~/", "./", "../" or a drive and a backslash
    // (written "\092" in marked-up text) and what follows.
    uint16_t Path(uint16_t i) const {
        uint16_t body = i;
        if (StartsWith(i, "../", false)) body = static_cast<uint16_t>(i + 3);
        else if (StartsWith(i, "./", false) || StartsWith(i, "~/", false)) body = static_cast<uint16_t>(i + 2);
        else if (At(i) == '/') body = static_cast<uint16_t>(i + 1);
        else if (IsAsciiLetter(At(i)) && At(static_cast<uint16_t>(i + 1)) == ':' &&
                 (At(static_cast<uint16_t>(i + 2)) == '\\'))
            body = static_cast<uint16_t>(i + 3);
        else return i;
        const unsigned char next = At(body);
        if (!(IsAsciiLetter(next) || IsAsciiDigit(next) || next == '.' || next == '_' || next == '~' || next == '$' ||
              next >= 0xC0))
            return i;
        const uint16_t end = AddressEnd(i);
        // A path that ends in a hyphen and a capitalised word is the first
        // part of a compound ("/usr/share/doc-Verzeichnis"), left to the
        // words' analysis.
        uint16_t k = end;
        while (k > body && IsLower(At(static_cast<uint16_t>(k - 1)))) --k;
        if (k < end && k > body + 1 && IsUpper(At(static_cast<uint16_t>(k - 1))) &&
            At(static_cast<uint16_t>(k - 2)) == '-')
            return i;
        return end > body ? end : i;
    }

    static bool IsLower(unsigned char c) { return (c >= 'a' && c <= 'z') || c >= 0xDF; }
    static bool IsUpper(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE); }

    // A command option: "--" and a name (with "=" and a value), or "-" and
    // letters.
    uint16_t Option(uint16_t i) const {
        if (At(i) != '-') return i;
        const bool longOption = At(static_cast<uint16_t>(i + 1)) == '-';
        uint16_t k = static_cast<uint16_t>(i + (longOption ? 2 : 1));
        if (!IsAsciiLetter(At(k))) return i;
        while (k < m_n && (IsAsciiLetter(At(k)) || IsAsciiDigit(At(k)) || At(k) == '-' || At(k) == '_')) ++k;
        // The sign before a value in a format of its own belongs to the
        // option ("--block-size<cb1l0>=<ci1l1>SIZE").
        const uint16_t sign = SkipCodes(k);
        if (longOption && sign > k && At(sign) == '=')
            return At(static_cast<uint16_t>(sign + 1)) == '<' ? static_cast<uint16_t>(sign + 1) : AddressEnd(sign);
        if (longOption && At(k) == '=') k = AddressEnd(k);
        while (k > i && At(static_cast<uint16_t>(k - 1)) == '-') --k;
        return k;
    }

    // Skips the codes from i on (in marked-up text): where the text goes on.
    uint16_t SkipCodes(uint16_t i) const {
        while (m_markup && At(i) == '<') {
            uint16_t k = i;
            while (k < m_n && At(k) != '>') ++k;
            if (k == m_n) break;
            i = static_cast<uint16_t>(k + 1);
        }
        return i;
    }

    // A reference to a manual page: a name and its section in brackets
    // ("cron(8)", "printf(3p)"); codes may stand between the two.
    uint16_t ManPage(uint16_t i) const {
        if (!IsAsciiLetter(At(i))) return i;
        uint16_t k = i;
        while (k < m_n && (IsAsciiLetter(At(k)) || IsAsciiDigit(At(k)) || At(k) == '_' || At(k) == '.' ||
                           At(k) == '+' || At(k) == '-'))
            ++k;
        if (At(static_cast<uint16_t>(k - 1)) == '.' || At(static_cast<uint16_t>(k - 1)) == '-') return i;
        k = SkipCodes(k);
        if (At(k) != '(' || !IsAsciiDigit(At(static_cast<uint16_t>(k + 1)))) return i;
        k = static_cast<uint16_t>(k + 2);
        for (int extra = 0; extra < 3 && IsAsciiLetter(At(k)); ++extra) ++k;
        const unsigned char after = At(static_cast<uint16_t>(k + 1));
        // A hyphen after it makes it the first part of a compound ("dpkg(1)-Befehl").
        if (At(k) != ')' || IsLetter(after) || IsAsciiDigit(after) || after == '-')
            return i;
        return static_cast<uint16_t>(k + 1);
    }

    // A variable of the shell: "$NAME" or "${NAME}", with the path that
    // follows it ("$HOME/bin").
    uint16_t Variable(uint16_t i) const {
        if (At(i) != '$') return i;
        uint16_t k = static_cast<uint16_t>(i + 1);
        if (At(k) == '{') {
            while (k < m_n && At(k) != '}' && !IsBlank(At(k))) ++k;
            if (At(k) != '}' || k == i + 2) return i;
            ++k;
        } else {
            if (!IsAsciiLetter(At(k)) && At(k) != '_') return i;
            while (k < m_n && (IsAsciiLetter(At(k)) || IsAsciiDigit(At(k)) || At(k) == '_')) ++k;
        }
        return At(k) == '/' ? std::max(k, AddressEnd(i)) : k;
    }

    // A single letter between brackets or quotation marks: "(a)", "'u'",
    // the name of a key or a choice rather than a word. Of one between
    // brackets only the letter is kept as written: the brackets stay the
    // sentence's own.
    uint16_t SingleLetter(uint16_t i) const {
        static constexpr unsigned char pairs[][2] = {
            {'(', ')'}, {'"', '"'}, {'\'', '\''}, {0x93, 0x94}, {0x91, 0x92}, {0xAB, 0xBB},
        };
        const uint16_t end = static_cast<uint16_t>(i + 3);
        if (!IsLetter(At(static_cast<uint16_t>(i + 1))) || IsLetter(At(end)) || IsAsciiDigit(At(end))) return i;
        for (const auto& pair : pairs) {
            if (At(i) == pair[0] && At(static_cast<uint16_t>(i + 2)) == pair[1]) return end;
        }
        return i;
    }

    // A run of signs without letters or digits that is code rather than
    // punctuation ("[-+=]", "&&", "|"): it holds one of the signs prose
    // does not use and stands between blanks.
    uint16_t Signs(uint16_t i) const {
        uint16_t k = i;
        bool code = false;
        while (k < m_n) {
            const unsigned char c = At(k);
            if (IsBlank(c) || (m_markup && c == '<')) break;
            // Quotation marks and brackets around the signs stay marks
            // of the sentence.
            if (IsLetter(c) || IsAsciiDigit(c) || c >= 0x80 || std::strchr("\\\"'`()", c) != nullptr) return i;
            code = code || std::strchr("=+*|&^~{}[]<>", c) != nullptr;
            ++k;
        }
        while (k > i && std::strchr(".,;:!?", At(static_cast<uint16_t>(k - 1))) != nullptr) --k;
        return code && k >= i + 2 ? k : i;
    }

    // Code written in the text: a run without blanks, beginning with a
    // letter or digit, that gives a name a value ("lang=obj.lang") or holds
    // a name joined by underscores ("partner_id", "fr_FR"). A quotation
    // opened right after the equals sign goes on to its closing mark,
    // blanks and all (with="a or 'b'"): the value is code too. Quotation
    // marks and brackets around the code stay the sentence's own.
    uint16_t Code(uint16_t i) const {
        auto identifier = [](unsigned char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); };
        auto inRun = [&](unsigned char c) { return c != 0 && !IsBlank(c) && !(m_markup && c == '<') && c < 0x80; };
        if (!identifier(At(i))) return i;
        uint16_t k = i;
        bool code = false;
        unsigned char quote = 0;  // the quotation mark opened after "=", until it closes
        while (inRun(At(k))) {
            const unsigned char c = At(k);
            const unsigned char prev = k > i ? At(static_cast<uint16_t>(k - 1)) : ' ';
            const unsigned char next = At(static_cast<uint16_t>(k + 1));
            if (c == '_' && identifier(prev) && identifier(next)) code = true;
            if (c == '=' && identifier(prev) && inRun(next) && next != '=') {
                code = true;
                if (quote == 0 && (next == '"' || next == '\'')) {
                    quote = next;
                    ++k;
                }
            } else if (c == quote) {
                quote = 0;
            }
            ++k;
        }
        if (!code) return i;
        if (quote != 0) {
            for (uint16_t q = k; q < m_n && At(q) != '\n' && !(m_markup && At(q) == '<'); ++q) {
                const unsigned char after = At(static_cast<uint16_t>(q + 1));
                if (At(q) == quote && (after == 0 || IsBlank(after) || (m_markup && after == '<') ||
                                       std::strchr(".,;:!?)]", after) != nullptr))
                    return static_cast<uint16_t>(q + 1);
            }
        }
        // Marks that end the sentence or a quotation after it; a closing
        // bracket or quotation mark stays when the code opened one.
        int brackets = 0, doubles = 0, singles = 0;
        for (uint16_t b = i; b < k; ++b) {
            brackets += At(b) == '(' ? 1 : At(b) == ')' ? -1 : 0;
            doubles += At(b) == '"';
            singles += At(b) == '\'';
        }
        while (k > i) {
            const unsigned char c = At(static_cast<uint16_t>(k - 1));
            const bool unpaired = (c == ')' && brackets < 0) || (c == '"' && doubles % 2 == 1) ||
                                  (c == '\'' && singles % 2 == 1);
            if (std::strchr(".,;:!?]", c) == nullptr && !unpaired) break;
            brackets += c == ')';
            doubles -= c == '"';
            singles -= c == '\'';
            --k;
        }
        return k;
    }

    // The length of the escape of a character without a Windows-1252 code
    // at i (platform/os/CharEscape.h), 0 when none starts there.
    uint16_t EscapeAt(uint16_t i) const {
        return static_cast<uint16_t>(os::TextEscapeAt(std::string_view(m_p, m_n), i));
    }

    // A word that holds a character without a Windows-1252 code (Greek or
    // Cyrillic, an arrow): the engine has no word of such a script, so the
    // word stays as it is written, up to a blank, a code or a quotation
    // mark, without the marks that end the sentence after it.
    uint16_t Foreign(uint16_t i) const {
        // An opening bracket or quotation mark begins no word: the word
        // begins after it.
        if (OpensWord(At(i))) return i;
        uint16_t end = i, lastEscape = i;
        while (end < m_n) {
            const unsigned char c = At(end);
            if (IsBlank(c) || c == '<' || c == '"' || c == 0x93 || c == 0x94 || c == 0xAB || c == 0xBB) break;
            if (const uint16_t n = EscapeAt(end)) {
                end = static_cast<uint16_t>(end + n);
                lastEscape = end;
                continue;
            }
            ++end;
        }
        if (lastEscape == i) return i;
        while (end > lastEscape && TrailingMark(At(static_cast<uint16_t>(end - 1)))) --end;
        return end;
    }

    // `afterBlank`: the word stands after a blank or an opening bracket, as
    // an option does; a hyphen after a closing quotation mark joins a
    // compound ("\"deb\"-Zeile").
    uint16_t Verbatim(uint16_t i, bool afterBlank) const {
        for (uint16_t end : {Url(i), Mail(i), Path(i), afterBlank ? Option(i) : i, ManPage(i), Variable(i),
                             SingleLetter(i), Code(i), afterBlank ? Signs(i) : i, Foreign(i)}) {
            if (end > i) return end;
        }
        return i;
    }

private:
    const char* m_p;
    uint16_t m_n;
    bool m_markup;
};

} // namespace

namespace {

// The end of the quoted value that opens at i ('"' or a typographic mark), or i when none does.
uint16_t QuotedValueEnd(const CScan& scan, uint16_t i, uint16_t n) {
    const unsigned char open = scan.At(i);
    if (open != '"' && open != 0x93) return i;
    const unsigned char close = open == '"' ? '"' : 0x94;
    for (uint16_t j = uint16_t(i + 1); j < n; ++j) {
        if (scan.At(j) == close) return uint16_t(j + 1);
        if (scan.At(j) == '\n') break;
    }
    return i;
}

// A field instruction written out in text: a name in capitals, then
// switches (a backslash and one letter or sign, each with an optional
// quoted value) and quoted values ('TOC \o "3-3" \h \z', 'HYPERLINK
// "page.html" \l "top"'), parted by spaces or by no-break spaces, as
// guides write them to keep an instruction on one line. Its end, or i when
// the text at i is none: it holds one switch at least.
uint16_t FieldInstructionEnd(const CScan& scan, uint16_t i, uint16_t n) {
    uint16_t at = i;
    while (at < n && scan.At(at) >= 'A' && scan.At(at) <= 'Z') ++at;
    if (at - i < 2) return i;
    uint16_t end = at;
    bool switches = false;
    for (;;) {
        uint16_t j = end;
        while (j < n && (scan.At(j) == ' ' || scan.At(j) == 0xA0)) ++j;
        if (j == end) break;
        if (scan.At(j) == '\\' && (IsAsciiLetter(scan.At(uint16_t(j + 1))) || scan.At(uint16_t(j + 1)) == '*' ||
                                     scan.At(uint16_t(j + 1)) == '#' || scan.At(uint16_t(j + 1)) == '@')) {
            j = uint16_t(j + 2);
            // a backslash before a word is a path or an escape; a code may follow a switch
            if (j < n && !IsBlank(scan.At(j)) && scan.At(j) != '<') return i;
            end = j;
            switches = true;
            continue;
        }
        const uint16_t value = QuotedValueEnd(scan, j, n);
        if (value == j) break;
        end = value;
    }
    return switches ? end : i;
}

} // namespace

std::vector<TTextStretch> CutVerbatim(const CStringDyn& text, bool markup, bool inCode) {
    std::vector<TTextStretch> out;
    const uint16_t n = text.Length();
    const char* p = text.c_str();
    const CScan scan(p, n, markup);
    uint16_t from = 0; // start of the stretch in progress
    auto add = [&](uint16_t start, uint16_t end, bool verbatim) {
        if (end > start) out.push_back(TTextStretch{start, end, verbatim});
    };
    if (inCode) {
        // Up to the code that ends code formatting.
        uint16_t i = 0;
        while (i < n) {
            if (markup && scan.EndsCode(i)) break;
            ++i;
        }
        add(0, i, true);
        from = i;
    }
    uint16_t i = from;
    bool wordStart = true;
    // The character of text before i, codes passed over.
    unsigned char before = from > 0 ? 'x' : ' ';
    while (i < n) {
        const unsigned char c = scan.At(i);
        if (markup && c == '<') {
            if (scan.StartsWith(i, kCodeOnTag, false)) {
                uint16_t end = i;
                while (end < n && !scan.EndsCode(end)) ++end;
                add(from, i, false);
                add(i, end, true);
                from = i = end;
                before = 'x';
                continue;
            }
            // Skip over the code; what follows it may begin a word.
            while (i < n && scan.At(i) != '>') ++i;
            if (i < n) ++i;
            continue;
        }
        if (wordStart) {
            // A field instruction, or else an address, a path, an option, code.
            const uint16_t field = FieldInstructionEnd(scan, i, n);
            const uint16_t end = field > i ? field : scan.Verbatim(i, IsBlank(before) || before == '(' || before == '[');
            if (end == i + 3 && c == '(' && scan.At(static_cast<uint16_t>(i + 2)) == ')') {
                // The letter of "(a)".
                add(from, static_cast<uint16_t>(i + 1), false);
                add(static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2), true);
                from = i = static_cast<uint16_t>(i + 2);
                wordStart = false;
                before = 'x';
                continue;
            }
            if (end > i) {
                add(from, i, false);
                add(i, end, true);
                from = i = end;
                wordStart = false;
                before = scan.At(static_cast<uint16_t>(end - 1));
                continue;
            }
        }
        if (scan.EscapeAt(i) > 0) {
            // A character without a code inside a word the scan passed.
            const uint16_t end = scan.Foreign(i);
            add(from, i, false);
            add(i, end, true);
            from = i = end;
            wordStart = false;
            continue;
        }
        wordStart = OpensWord(c);
        before = c;
        ++i;
    }
    add(from, n, false);
    return out;
}

bool IsVerbatimText(const CStringDyn& piece) {
    const uint16_t n = piece.Length();
    if (n == 0) return false;
    const CScan scan(piece.c_str(), n, false);
    return scan.Verbatim(0, true) == n;
}

CStringDyn BlanksForAnalysis(const CStringDyn& text, bool markup) {
    CStringDyn out = text;
    bool inCode = false;
    for (uint16_t i = 0; i < out.Length(); ++i) {
        const char c = out[i];
        if (markup && c == '<') inCode = true;
        else if (markup && c == '>') inCode = false;
        else if (!inCode && c == '\xA0') out.SetAt(i, ' ');
    }
    return out;
}

bool IsNameWithHyphens(const CStringDyn& token, const std::function<bool(const CStringDyn&)>& isKnown) {
    const uint16_t n = token.Length();
    if (n < 3 || token[0] == '-' || token[uint16_t(n - 1)] == '-') return false;
    bool hyphen = false;
    for (uint16_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        if (c == '-') {
            if (token[uint16_t(i - 1)] == '-') return false;
            hyphen = true;
        } else if (!(c >= 'a' && c <= 'z') && !IsAsciiDigit(c)) {
            return false;
        }
    }
    if (!hyphen) return false;
    bool unknownPart = false;
    uint16_t start = 0;
    for (uint16_t i = 0; i <= n && !unknownPart; ++i) {
        if (i < n && token[i] != '-') continue;
        const CStringDyn part = token.Mid(start, uint16_t(i - start));
        bool letter = false;
        for (uint16_t k = 0; k < part.Length(); ++k) letter = letter || !IsAsciiDigit(static_cast<unsigned char>(part[k]));
        unknownPart = part.Length() >= 3 && letter && !isKnown(part);
        start = uint16_t(i + 1);
    }
    return unknownPart;
}

namespace {

// A capital and small letters only: "Electric", not "DPL" or "McDonald".
bool IsTitleWord(const CStringDyn& word) {
    const uint16_t n = word.Length();
    if (n < 2 || !CScan::IsUpper(static_cast<unsigned char>(word[0]))) return false;
    for (uint16_t i = 1; i < n; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (!CScan::IsLower(c) || c == 0xF7) return false;
    }
    return true;
}

// Capitals, with digits after the first: "API", "X11", "MP3"; two
// capitals at least.
bool IsCapitalsWord(const CStringDyn& word) {
    const uint16_t n = word.Length();
    if (n < 2 || !CScan::IsUpper(static_cast<unsigned char>(word[0]))) return false;
    int capitals = 0;
    for (uint16_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (CScan::IsUpper(c) && c != 0xD7) ++capitals;
        else if (!IsAsciiDigit(c)) return false;
    }
    return capitals >= 2;
}

CStringDyn InSmallLetters(const CStringDyn& word) {
    CStringDyn out = word.DeepCopy();
    for (uint16_t i = 0; i < out.Length(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (CScan::IsUpper(c) && c != 0xD7) out.SetAt(i, static_cast<char>(c + 32));
    }
    return out;
}

} // namespace

namespace {

// Whether a sentence is written as a title: it capitalises most of its
// words, as a sentence does not. The first word and the short ones,
// capitalised or not in titles, do not count.
bool WrittenAsTitle(const std::vector<CStringDyn>& tokens, const std::vector<bool>& words, size_t n) {
    int small = 0, capital = 0;
    bool first = true;
    for (size_t i = 0; i < n; ++i) {
        if (!words[i]) continue;
        if (std::exchange(first, false) || tokens[i].Length() < 3) continue;
        const auto c = static_cast<unsigned char>(tokens[i][0]);
        if (CScan::IsLower(c)) ++small;
        else if (CScan::IsUpper(c)) ++capital;
    }
    return small * 2 <= capital;
}

} // namespace

std::vector<bool> TitleCaseNames(const std::vector<CStringDyn>& tokens, const std::vector<bool>& words,
                                 bool capitalNouns, const std::function<bool(const CStringDyn&)>& isKnown) {
    const size_t n = std::min(tokens.size(), words.size());
    std::vector<bool> names(tokens.size(), false);
    if (capitalNouns && !isKnown) return names;
    const bool title = WrittenAsTitle(tokens, words, n);
    bool clauseStart = true; // the next word may take a capital as the first of its clause
    for (size_t i = 0; i < n;) {
        if (!words[i]) {
            const CStringDyn& t = tokens[i];
            clauseStart = t == ":" || t == "(" || t == "." || t == "!" || t == "?" || t == "-\"" || t == "\"" ||
                          t == "\x93" || t == "\xAB" || t == "\xBF" || t == "\xA1";
            ++i;
            continue;
        }
        size_t end = i;
        // An acronym that the dictionaries would take for a word, before a
        // capitalised word inside a clause, is part of the name ("MS
        // Office", "GNU Emacs"); one they do not know is kept as written
        // anyway ("DNS Server").
        if (!capitalNouns && !clauseStart && IsCapitalsWord(tokens[i]) && i + 1 < n && words[i + 1] &&
            IsTitleWord(tokens[i + 1]) && isKnown && (isKnown(tokens[i]) || isKnown(InSmallLetters(tokens[i]))))
            end = i + 1;
        while (end < n && words[end] && IsTitleWord(tokens[end])) ++end;
        // The first word of a clause takes its capital from its place: a
        // short one ("The", "El") is no part of the name after it, and a
        // longer one may be the start of an ordinary phrase.
        size_t start = i;
        if (clauseStart && end > i) start = tokens[i].Length() <= 3 ? i + 1 : end;
        // A run that a word no dictionary holds opens is a name wherever
        // it stands, in a title too ("Joe Bloggs", "Edmund Laugasson").
        if (capitalNouns) {
            // Where every noun has a capital, only words no dictionary
            // holds make a name ("Joe Bloggs").
            start = end;
            if (end >= i + 2 && std::none_of(tokens.begin() + static_cast<long>(i), tokens.begin() + static_cast<long>(end),
                                             isKnown))
                start = i;
        } else if (end >= i + 2 && isKnown && !isKnown(tokens[i])) {
            start = i;
        } else if (title) {
            start = end;
        }
        if (end >= start + 2) {
            for (size_t k = start; k < end; ++k) names[k] = true;
        }
        clauseStart = false;
        i = std::max(end, i + 1);
    }
    return names;
}

std::vector<bool> PersonalNames(const std::vector<CStringDyn>& tokens, const std::vector<bool>& words,
                                bool capitalNouns, const TPersonWords& person) {
    const size_t n = std::min(tokens.size(), words.size());
    std::vector<bool> names(tokens.size(), false);
    if (!person.isKnown || !person.isFirstName || !person.isSurname || !person.isTitle) return names;
    const bool title = WrittenAsTitle(tokens, words, n);
    const auto capitalised = [&](size_t k) { return k < n && words[k] && IsTitleWord(tokens[k]); };
    // A word after a first name or a title is part of the name when its
    // capital can only be a name's: no dictionary holds it, it is a
    // surname, or it stands inside a sentence that is no title in a
    // language whose nouns take no capital.
    const auto nameWord = [&](size_t k) {
        return capitalised(k) && !person.isTitle(tokens[k]) &&
               (!person.isKnown(tokens[k]) || person.isSurname(tokens[k]) || person.isFirstName(tokens[k]) ||
                (!capitalNouns && !title));
    };
    for (size_t i = 0; i < n; ++i) {
        if (!words[i] || names[i]) continue;
        if (capitalised(i) && person.isFirstName(tokens[i]) && nameWord(i + 1)) {
            size_t end = i + 1;
            while (nameWord(end)) ++end;
            for (size_t k = i; k < end; ++k) names[k] = true;
            i = end - 1;
            continue;
        }
        if (person.isTitle(tokens[i])) {
            // The title stays a word of the sentence; the name after it,
            // past the full stop of an abbreviation, is the person's.
            size_t start = i + 1;
            if (start < n && !words[start] && tokens[start] == ".") ++start;
            if (!capitalised(start) || person.isTitle(tokens[start])) continue;
            size_t end = start + 1;
            while (nameWord(end)) ++end;
            for (size_t k = start; k < end; ++k) names[k] = true;
            i = end - 1;
        }
    }
    return names;
}

namespace {


bool HasSmallLetter(const CStringDyn& word) {
    for (uint16_t i = 0; i < word.Length(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (CScan::IsLower(c) && c != 0xF7) return true;
    }
    return false;
}


} // namespace

std::vector<bool> Acronyms(const std::vector<CStringDyn>& tokens, const std::vector<bool>& words,
                           const std::function<bool(const CStringDyn&)>& isKnown) {
    const size_t n = std::min(tokens.size(), words.size());
    std::vector<bool> acronyms(tokens.size(), false);
    int small = 0, capitals = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!words[i]) continue;
        if (IsCapitalsWord(tokens[i])) ++capitals;
        else if (HasSmallLetter(tokens[i])) ++small;
    }
    if (capitals == 0 || small <= capitals) return acronyms;
    for (size_t i = 0; i < n; ++i) {
        if (!words[i] || !IsCapitalsWord(tokens[i])) continue;
        acronyms[i] = tokens[i].Length() < 4 && isKnown(InSmallLetters(tokens[i]));
    }
    return acronyms;
}

int OneLetterSentence(const std::vector<CStringDyn>& tokens, const std::vector<bool>& words) {
    int letter = -1;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const CStringDyn& t = tokens[i];
        if (i < words.size() && words[i]) {
            if (letter >= 0 || t.Length() != 1 || !IsLetter(static_cast<unsigned char>(t[0]))) return -1;
            letter = static_cast<int>(i);
            continue;
        }
        // Anything else holds no letter or digit: marks only.
        for (uint16_t k = 0; k < t.Length(); ++k) {
            const auto c = static_cast<unsigned char>(t[k]);
            if (IsLetter(c) || IsAsciiDigit(c)) return -1;
        }
    }
    return letter;
}

TNoBreaks NoBreakNeighbours(const CStringDyn& text) {
    TNoBreaks out;
    const uint16_t n = text.Length();
    for (uint16_t i = 0; i < n; ++i) {
        // A no-break space, or the first of two spaces or more.
        uint16_t after = uint16_t(i + 1);
        if (text[i] == ' ') {
            while (after < n && text[after] == ' ') ++after;
            if (after - i < 2) continue;
        } else if (text[i] != '\xA0') {
            continue;
        }
        uint16_t start = i;
        while (start > 0 && !IsBlank(static_cast<unsigned char>(text[uint16_t(start - 1)]))) --start;
        uint16_t end = after;
        while (end < n && !IsBlank(static_cast<unsigned char>(text[end]))) ++end;
        if (start < i && end > after)
            out.push_back({text.Mid(start, uint16_t(i - start)), text.Mid(after, uint16_t(end - after)),
                           text.Mid(i, uint16_t(after - i))});
        i = uint16_t(after - 1);
    }
    return out;
}

bool NoBreakBetween(const TNoBreaks& noBreaks, const CStringDyn& before, const CStringDyn& after) {
    if (before.IsEmpty() || after.IsEmpty())
        return false;
    for (const TSourceBlank& b : noBreaks)
        if (b.blank == "\xA0" && b.first.EndsWith(before) && b.second.StartsWith(after))
            return true;
    return false;
}

CStringDyn TakeSourceBlank(TNoBreaks& blanks, const CStringDyn& before, const CStringDyn& after) {
    if (NoBreakBetween(blanks, before, after))
        return CStringDyn("\xA0");
    if (before.IsEmpty() || after.IsEmpty())
        return CStringDyn();
    for (auto it = blanks.begin(); it != blanks.end(); ++it) {
        if (it->blank == "\xA0")
            continue;
        const bool neighbours = it->first.EndsWith(before) && it->second.StartsWith(after);
        if (neighbours || it->first == before || it->second == after) {
            CStringDyn blank = it->blank;
            blanks.erase(it);
            return blank;
        }
    }
    return CStringDyn();
}

bool IsSignText(const CStringDyn& piece) {
    const std::string_view text(piece.c_str(), piece.Length());
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size();) {
        char32_t u = 0;
        const std::size_t n = os::TextEscapeAt(text, i, u);
        // Punctuation, currency signs, arrows, mathematical and technical
        // signs, boxes, shapes, dingbats, the punctuation of East Asian
        // scripts and pictographs; letters, digits and their super- and
        // subscript forms are no signs.
        const bool sign = (u >= 0x2010 && u <= 0x206F) || (u >= 0x20A0 && u <= 0x20CF) ||
                          (u >= 0x2190 && u <= 0x2BFF) || (u >= 0x2E00 && u <= 0x2E7F) ||
                          (u >= 0x3000 && u <= 0x303F) || (u >= 0x1F000 && u <= 0x1FAFF);
        if (n == 0 || !sign) return false;
        i += n;
    }
    return true;
}

namespace {

bool EqualsIgnoringFirstCapital(const CStringDyn& word, const std::string& name) {
    const size_t n = name.size();
    if (word.Length() != n || n == 0) return false;
    const auto first = static_cast<unsigned char>(word[0]);
    const auto lowered = CScan::IsUpper(first) ? static_cast<unsigned char>(first + 32) : first;
    return lowered == static_cast<unsigned char>(name[0]) && std::strncmp(word.c_str() + 1, name.c_str() + 1, n - 1) == 0;
}

// Whether a language of the set has the word in the list of street words
// given.
bool StreetWord(const CStringDyn& word, const CWritingSet& writing, std::vector<std::string> TLanguageWriting::*list,
                bool firstMayBeCapital) {
    const std::string_view text(word.c_str(), word.Length());
    for (const TLanguageWriting& language : writing.Languages())
        for (const std::string& name : language.*list)
            if (firstMayBeCapital ? EqualsIgnoringFirstCapital(word, name) : text == name) return true;
    return false;
}

// Whether the word ends in a language's ending of a street written as one
// word, after two letters at least ("Hauptstra\xDF" "e").
bool StreetOfOneWord(const CStringDyn& word, const CWritingSet& writing) {
    const std::string_view text(word.c_str(), word.Length());
    for (const TLanguageWriting& language : writing.Languages())
        for (const std::string& end : language.streetEndings)
            if (text.size() > end.size() + 2 && text.substr(text.size() - end.size()) == end) return true;
    return false;
}

bool IsCapitalised(const CStringDyn& word) {
    return word.Length() >= 2 && CScan::IsUpper(static_cast<unsigned char>(word[0])) && HasSmallLetter(word);
}

} // namespace

std::vector<bool> StreetNames(const std::vector<CStringDyn>& tokens, const std::vector<bool>& words,
                              const std::vector<bool>& numbers, const CWritingSet& writing) {
    const size_t n = std::min({tokens.size(), words.size(), numbers.size()});
    std::vector<bool> street(tokens.size(), false);
    const auto isWord = [&](size_t i) { return i < n && words[i]; };
    for (size_t i = 0; i < n; ++i) {
        // "42 Main Street": the number, capitalised words, a street word.
        if (numbers[i]) {
            size_t end = i + 1;
            while (isWord(end) && IsCapitalised(tokens[end]) && end - i <= 4) ++end;
            if (end > i + 2 && StreetWord(tokens[end - 1], writing, &TLanguageWriting::streetWordsAfter, false)) {
                for (size_t k = i + 1; k < end; ++k) street[k] = true;
                i = end - 1;
            }
            continue;
        }
        if (!isWord(i)) continue;
        // "Hauptstrasse 5": one German word ending in a street word, then the number.
        if (IsCapitalised(tokens[i]) && i + 1 < n && numbers[i + 1] &&
            IsAsciiDigit(static_cast<unsigned char>(tokens[i + 1][0])) && StreetOfOneWord(tokens[i], writing)) {
            street[i] = true;
            continue;
        }
        // "Calle Mayor", "rue de la Paix": a street word, particles, capitalised words.
        if (!StreetWord(tokens[i], writing, &TLanguageWriting::streetWordsBefore, true) &&
            !StreetWord(tokens[i], writing, &TLanguageWriting::streetWordsBeforeCapitalised, false))
            continue;
        size_t end = i + 1;
        while (isWord(end) && StreetWord(tokens[end], writing, &TLanguageWriting::streetParticles, false)) ++end;
        const size_t name = end;
        while (isWord(end) && IsCapitalised(tokens[end])) ++end;
        if (end > name) {
            for (size_t k = i; k < end; ++k) street[k] = true;
            i = end - 1;
        }
    }
    return street;
}

namespace {

// "de", "pt_BR", "zh-CN": two or three small letters, a region in capitals.
bool IsCode(const CStringDyn& token) {
    const uint16_t n = token.Length();
    uint16_t i = 0;
    while (i < n && token[i] >= 'a' && token[i] <= 'z') ++i;
    if (i < 2 || i > 3) return false;
    if (i == n) return true;
    if ((token[i] != '_' && token[i] != '-') || n != i + 3) return false;
    return token[uint16_t(i + 1)] >= 'A' && token[uint16_t(i + 1)] <= 'Z' && token[uint16_t(i + 2)] >= 'A' &&
           token[uint16_t(i + 2)] <= 'Z';
}

bool IsListMark(const CStringDyn& token) { return token == "|" || token == "," || token == "/" || token == ";"; }

} // namespace

std::vector<bool> CodeList(const std::vector<CStringDyn>& tokens, const CWritingSet& writing) {
    const size_t n = tokens.size();
    std::vector<bool> codes(n, false);
    for (size_t i = 0; i < n;) {
        if (!IsCode(tokens[i])) {
            ++i;
            continue;
        }
        // The codes of one list: a code, a mark (or a short word before
        // the last code), a code, ...
        std::vector<size_t> found{i};
        size_t at = i + 1;
        while (at + 1 < n && IsCode(tokens[at + 1])) {
            if (IsListMark(tokens[at])) {
                found.push_back(at + 1);
                at += 2;
            } else if (writing.IsConjunction(tokens[at]) && found.size() >= 3 &&
                       (at + 2 >= n || !IsListMark(tokens[at + 2]))) {
                found.push_back(at + 1); // the conjunction before the last code
                at += 2;
                break;
            } else {
                break;
            }
        }
        if (found.size() >= 3)
            for (const size_t k : found) codes[k] = true;
        i = std::max(at, i + 1);
    }
    return codes;
}
