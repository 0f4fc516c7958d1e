#include "platform/convert/HtmlTokens.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace mdfconv {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool StartsWithNoCase(std::string_view bytes, std::size_t at, std::size_t to, std::string_view what) {
    if (at > to || to - at < what.size()) return false;
    for (std::size_t i = 0; i < what.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(bytes[at + i])) != static_cast<unsigned char>(what[i]))
            return false;
    }
    return true;
}

bool NameIn(std::string_view name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}


// Past the ">" of a tag from `at`, a quoted value's ">" not counting; `to`
// when the tag runs to the end. A quote opens a value only right after
// "=" (blanks between allowed).
std::size_t TagEnd(std::string_view bytes, std::size_t at, std::size_t to, bool* unclosed = nullptr) {
    if (unclosed) *unclosed = false;
    char quote = 0;
    bool afterEquals = false;
    for (std::size_t i = at; i < to; ++i) {
        const char c = bytes[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '>') return i + 1;
        if ((c == '"' || c == '\'') && afterEquals) {
            quote = c;
            afterEquals = false;
            continue;
        }
        if (c == '=') afterEquals = true;
        else if (!IsBlank(c)) afterEquals = false;
    }
    if (unclosed) *unclosed = true;
    return to;
}

// Past the first ">" from `at`, or `to` (`unclosed` then).
std::size_t PastGreater(std::string_view bytes, std::size_t at, std::size_t to, bool& unclosed) {
    const std::size_t gt = bytes.substr(0, to).find('>', at);
    unclosed = gt == std::string_view::npos;
    return unclosed ? to : gt + 1;
}

// Whether the end tag of `name` begins at `at`: "</name" and a blank, "/"
// or ">" after it.
bool EndTagOf(std::string_view bytes, std::size_t at, std::size_t to, std::string_view name) {
    if (at + 2 + name.size() >= to || bytes[at] != '<' || bytes[at + 1] != '/') return false;
    if (!StartsWithNoCase(bytes, at + 2, to, name)) return false;
    const char after = bytes[at + 2 + name.size()];
    return IsBlank(after) || after == '/' || after == '>';
}

// Whether the start tag of `name` begins at `at`, followed by a blank,
// "/" or ">".
bool StartTagOf(std::string_view bytes, std::size_t at, std::size_t to, std::string_view name) {
    if (at + 1 + name.size() >= to || bytes[at] != '<') return false;
    if (!StartsWithNoCase(bytes, at + 1, to, name)) return false;
    const char after = bytes[at + 1 + name.size()];
    return IsBlank(after) || after == '/' || after == '>';
}

// Where the raw text (or escapable text) of an element begun at `from`
// ends: the first end tag of its name; `to` when there is none.
std::size_t RawTextEnd(std::string_view bytes, std::string_view name, std::size_t from, std::size_t to) {
    for (std::size_t lt = bytes.substr(0, to).find('<', from); lt != std::string_view::npos;
         lt = bytes.substr(0, to).find('<', lt + 1)) {
        if (EndTagOf(bytes, lt, to, name)) return lt;
    }
    return to;
}

// Where a script's text begun at `from` ends. A script's "<!--" starts an
// escaped part in which "<script" starts a part that "</script>" does not
// end: only "-->" does. So "<script><!--<script>...</script>...--></script>"
// is one script, as browsers run it.
std::size_t ScriptTextEnd(std::string_view bytes, std::size_t from, std::size_t to) {
    // Outside the escaped part, inside it, inside a part begun by
    // "<script" there; and how many dashes came last.
    enum Level { Script, Escaped, Double };
    Level level = Script;
    int dashes = 0;
    std::size_t i = from;
    while (i < to) {
        const char c = bytes[i];
        if (level == Script) {
            if (c == '<' && EndTagOf(bytes, i, to, "script")) return i;
            if (c == '<' && bytes.substr(i, 4) == "<!--" && i + 4 <= to) {
                level = Escaped;
                dashes = 2;
                i += 4;
                continue;
            }
            ++i;
            continue;
        }
        if (c == '<') {
            dashes = 0;
            if (EndTagOf(bytes, i, to, "script")) {
                if (level == Escaped) return i;
                level = Escaped;
                i += 8;
                continue;
            }
            if (level == Escaped && StartTagOf(bytes, i, to, "script")) {
                level = Double;
                i += 7;
                continue;
            }
        } else if (c == '-') {
            dashes = std::min(dashes + 1, 2);
        } else {
            if (c == '>' && dashes == 2) level = Script;
            dashes = 0;
        }
        ++i;
    }
    return to;
}

// Past the end of a comment whose "<!--" is at `at`: "<!-->" and "<!--->"
// are whole comments; any other ends at "-->" or "--!>".
std::size_t CommentEnd(std::string_view bytes, std::size_t at, std::size_t to, bool& unclosed) {
    unclosed = false;
    const std::size_t open = at + 4;
    if (open < to && bytes[open] == '>') return open + 1;
    if (open + 1 < to && bytes[open] == '-' && bytes[open + 1] == '>') return open + 2;
    const std::string_view range = bytes.substr(0, to);
    for (std::size_t dash = range.find("--", open); dash != std::string_view::npos; dash = range.find("--", dash + 1)) {
        if (dash + 2 < to && bytes[dash + 2] == '>') return dash + 3;
        if (dash + 3 < to && bytes[dash + 2] == '!' && bytes[dash + 3] == '>') return dash + 4;
    }
    unclosed = true;
    return to;
}

}  // namespace

std::string TagNameAt(std::string_view bytes, std::size_t at, std::size_t to) {
    std::size_t e = at;
    while (e < to && !IsBlank(bytes[e]) && bytes[e] != '>' && bytes[e] != '/') ++e;
    std::string name = LowerAscii(bytes.substr(at, e - at));
    // Browsers read a NUL of a name as U+FFFD.
    for (std::size_t nul = name.find('\0'); nul != std::string::npos; nul = name.find('\0', nul + 3))
        name.replace(nul, 1, "\xEF\xBF\xBD");
    return name;
}

bool LeavesForeignContent(std::string_view name) {
    return NameIn(name, {"b",  "big", "blockquote", "body", "br",     "center", "code",   "dd",   "div",
                         "dl", "dt",  "em",         "embed", "h1",    "h2",     "h3",     "h4",   "h5",
                         "h6", "head", "hr",        "i",    "img",    "li",     "listing", "menu", "meta",
                         "nobr", "ol", "p",         "pre",  "ruby",   "s",      "small",  "span", "strong",
                         "strike", "sub", "sup",    "table", "tt",    "u",      "ul",     "var"});
}

bool IsRawTextElement(std::string_view name) {
    return NameIn(name, {"script", "style", "xmp", "iframe", "noembed", "noframes", "noscript", "plaintext"});
}

bool IsEscapableTextElement(std::string_view name) { return name == "title" || name == "textarea"; }

bool IsVoidElement(std::string_view name) {
    return NameIn(name, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image", "img",
                         "input", "isindex", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

bool IsSelfClosing(std::string_view bytes, const HtmlToken& tag) {
    return tag.kind == HtmlTokenKind::StartTag && tag.tagEnd >= tag.begin + 2 && tag.tagEnd <= bytes.size() &&
           bytes[tag.tagEnd - 1] == '>' && bytes[tag.tagEnd - 2] == '/';
}

void TokenizeHtml(std::string_view bytes, std::size_t from, std::size_t to,
                  const std::function<void(const HtmlToken&)>& visit) {
    to = std::min(to, bytes.size());
    std::size_t text = from;  // where the text being gathered begins
    auto flushText = [&](std::size_t at) {
        if (at > text) {
            HtmlToken t;
            t.kind = HtmlTokenKind::Text;
            t.begin = text;
            t.end = t.tagEnd = at;
            visit(t);
        }
    };
    std::size_t i = from;
    // A byte-order mark is no text of the page.
    if (from == 0 && to >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        HtmlToken t;
        t.kind = HtmlTokenKind::Other;
        t.end = t.tagEnd = 3;
        visit(t);
        i = text = 3;
    }
    int foreign = 0;  // SVG pictures and formulas open, whose markup is XML's
    while (i < to) {
        if (bytes[i] != '<' || i + 1 >= to) {
            ++i;
            continue;
        }
        const char next = bytes[i + 1];
        HtmlToken t;
        t.begin = i;
        std::size_t escapableEnd = 0;  // where the text of a title or text area ends
        if (next == '!') {
            if (bytes.substr(i, 4) == "<!--") {
                t.kind = HtmlTokenKind::Comment;
                t.end = CommentEnd(bytes, i, to, t.unclosed);
            } else if (foreign > 0 && bytes.substr(i, 9) == "<![CDATA[") {
                const std::size_t close = bytes.substr(0, to).find("]]>", i + 9);
                t.kind = HtmlTokenKind::Other;
                t.unclosed = close == std::string_view::npos;
                t.end = t.unclosed ? to : close + 3;
            } else if (StartsWithNoCase(bytes, i + 2, to, "doctype")) {
                t.kind = HtmlTokenKind::Other;
                t.end = PastGreater(bytes, i + 2, to, t.unclosed);
            } else {
                // Any other "<!" is a comment to the next ">".
                t.kind = HtmlTokenKind::Comment;
                t.end = PastGreater(bytes, i + 2, to, t.unclosed);
            }
        } else if (next == '?') {
            t.kind = HtmlTokenKind::Comment;
            t.end = PastGreater(bytes, i + 2, to, t.unclosed);
        } else if (next == '/') {
            if (i + 2 >= to) {
                ++i;  // "</" at the end is text
                continue;
            }
            if (IsAsciiLetter(bytes[i + 2])) {
                t.kind = HtmlTokenKind::EndTag;
                t.name = TagNameAt(bytes, i + 2, to);
                t.end = TagEnd(bytes, i + 2, to, &t.unclosed);
                if (foreign > 0 && (t.name == "svg" || t.name == "math")) --foreign;
            } else if (bytes[i + 2] == '>') {
                // "</>" stands for nothing, but it is markup the author wrote
                // among the words: kept where it stands, as a comment is.
                t.kind = HtmlTokenKind::Comment;
                t.end = i + 3;
            } else {
                t.kind = HtmlTokenKind::Comment;
                t.end = PastGreater(bytes, i + 2, to, t.unclosed);
            }
        } else if (IsAsciiLetter(next)) {
            t.kind = HtmlTokenKind::StartTag;
            t.name = TagNameAt(bytes, i + 1, to);
            t.end = t.tagEnd = TagEnd(bytes, i + 1, to, &t.unclosed);
            if (foreign > 0 && LeavesForeignContent(t.name)) foreign = 0;
            if (foreign > 0) {
                if ((t.name == "svg" || t.name == "math") && !IsSelfClosing(bytes, t)) ++foreign;
            } else if (t.name == "svg" || t.name == "math") {
                if (!IsSelfClosing(bytes, t)) foreign = 1;
            } else if (t.name == "plaintext") {
                t.end = to;
                t.unclosed = true;
            } else if (IsRawTextElement(t.name) && !t.unclosed) {
                const std::size_t close = t.name == "script" ? ScriptTextEnd(bytes, t.tagEnd, to)
                                                             : RawTextEnd(bytes, t.name, t.tagEnd, to);
                t.unclosed = close >= to;
                t.end = close >= to ? to : TagEnd(bytes, close + 2, to, &t.unclosed);
            } else if (IsEscapableTextElement(t.name)) {
                escapableEnd = RawTextEnd(bytes, t.name, t.tagEnd, to);
            }
        } else {
            ++i;  // a "<" that starts no markup is text
            continue;
        }
        if (t.tagEnd == 0) t.tagEnd = t.end;
        flushText(i);
        visit(t);
        i = t.end;
        text = i;
        if (escapableEnd > i) {
            flushText(escapableEnd);
            i = text = escapableEnd;
        }
    }
    flushText(to);
}

std::vector<HtmlAttribute> AttributesOfTag(std::string_view bytes, const HtmlToken& tag) {
    std::vector<HtmlAttribute> out;
    if (tag.kind != HtmlTokenKind::StartTag) return out;
    const std::size_t to = std::min(tag.tagEnd, bytes.size());
    std::size_t i = tag.begin + 1 + tag.name.size();
    while (i < to) {
        while (i < to && (IsBlank(bytes[i]) || bytes[i] == '/')) ++i;
        if (i >= to || bytes[i] == '>') break;
        const std::size_t nameBegin = i;
        ++i;  // a name's first character may be any but a blank, "/" or ">"
        while (i < to && !IsBlank(bytes[i]) && bytes[i] != '=' && bytes[i] != '>' && bytes[i] != '/') ++i;
        HtmlAttribute a;
        a.name = LowerAscii(bytes.substr(nameBegin, i - nameBegin));
        std::size_t j = i;
        while (j < to && IsBlank(bytes[j])) ++j;
        if (j < to && bytes[j] == '=') {
            ++j;
            while (j < to && IsBlank(bytes[j])) ++j;
            if (j < to && (bytes[j] == '"' || bytes[j] == '\'')) {
                const char quote = bytes[j];
                a.quoted = true;
                a.valueBegin = j + 1;
                std::size_t k = j + 1;
                while (k < to && bytes[k] != quote) ++k;
                a.valueEnd = k;
                i = k < to ? k + 1 : to;
            } else {
                a.valueBegin = j;
                std::size_t k = j;
                while (k < to && !IsBlank(bytes[k]) && bytes[k] != '>') ++k;
                a.valueEnd = k;
                i = k;
            }
        } else {
            a.valueBegin = a.valueEnd = i;
        }
        out.push_back(std::move(a));
    }
    return out;
}

bool StartTagAt(std::string_view bytes, std::size_t at, HtmlToken& tag) {
    if (at + 1 >= bytes.size() || bytes[at] != '<' || !IsAsciiLetter(bytes[at + 1])) return false;
    tag = HtmlToken{};
    tag.kind = HtmlTokenKind::StartTag;
    tag.begin = at;
    tag.name = TagNameAt(bytes, at + 1, bytes.size());
    tag.end = tag.tagEnd = TagEnd(bytes, at + 1, bytes.size());
    return true;
}

}  // namespace mdfconv
