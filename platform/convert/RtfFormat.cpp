#include "platform/convert/RtfFormat.h"

#include "platform/check/SoftCheck.h"
#include "platform/convert/Blocks.h"
#include "platform/convert/Codepage.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/RtfTrace.h"
#include "platform/convert/StyleSheet.h"
#include "platform/os/CharEscape.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mdfconv {
namespace {

constexpr size_t kMaxWord = 32;
// The largest parameter of a control word: a signed 32-bit number.
constexpr long kMaxParameter = 2147483647;
constexpr size_t kMaxTitle = 255;
constexpr size_t kMaxStyleName = 128;
constexpr size_t kMaxFieldInstruction = 4096;
// The "no number" format of a list level: such a level numbers nothing
// (outline numbering of headings that shows no number).
constexpr long kNfcNone = 255;

enum class Dest {
    Text, Skip, FontTable, Info, Title, StyleSheet, ListTable, ListOverrides, FieldInst, Picture,
    PictureProps, PropertyName, PropertyValue, Author,
    // A shape's group: its properties are kept as written; only the text
    // of a text box (\shptxt) is read.
    Shape,
    // An object's group: its data is kept as written; only what it shows
    // (\result) is read, as an element of the paragraph showing text.
    Object,
};

// What \pard resets: the paragraph's style and where it stands.
struct ParaProps {
    int style = 0;
    int outline = -1;  // -1: not given
    int ls = 0;        // list override number; 0: none
    int ilvl = 0;
    bool indented = false;  // \li above 0: indented from the left margin
    bool intbl = false;
    int itap = 1;
};

struct GroupState {
    Format format;
    int font = -1;  // number in the font table; -1: none given
    Dest dest = Dest::Text;
    int uc = 1;     // characters of fallback after \u
    int note = 0;   // the footnote whose text this is
    int part = 0;   // the header or footer whose text this is
    bool box = false;  // the text of a shape (a text box)
    // The group is the fallback of the \u before it (\u233{\'e9}).
    bool fallback = false;
    // The group holds \upr (its first group is text for readers without
    // Unicode, skipped; its \ud the text read); the group is that first
    // group; the group is the \ud.
    bool upr = false;
    bool uprCopy = false;
    bool ud = false;
    int field = 0;  // the field (its element number) whose shown text this is
    // The character words that Format does not name (colour, highlight,
    // strike-through, ...): what tells runs of one format apart; its id
    // changes with it.
    std::string lookKey;
    uint32_t lookKeyId = 0;
    size_t groupStart = 0;                      // where the group begins
    size_t fieldStart = std::string_view::npos;  // where the field group around it begins
    ParaProps para;
    // The character formatting words in force since the last \plain, as
    // written, the last of each name only: what sets a run's look.
    std::vector<std::string> charWords;
};

// Whether a control word sets character formatting: a run written back
// with these words looks as the original run did.
bool IsCharWord(std::string_view w) {
    static constexpr const char* kWords[] = {
        "b", "i", "ul", "uld", "uldb", "ulw", "ulth", "uldash", "ulwave", "uldashd", "uldashdd", "ulhwave",
        "ululdbwave", "ulthd", "ulthdash", "ulnone", "ulc", "strike", "striked", "caps", "scaps", "v", "outl",
        "shad", "embo", "impr", "f", "fs", "cf", "cb", "highlight", "chcbpat", "chcfpat", "chshdng", "super",
        "sub", "nosupersub", "up", "dn", "expnd", "expndtw", "kerning", "charscalex", "lang", "langfe",
        "langnp", "langfenp", "noproof", "cs", "rtlch", "ltrch", "fcs", "af", "afs", "ab", "ai", "alang",
        "loch", "hich", "dbch", "insrsid", "charrsid", "cgrid", "webhidden",
    };
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

// Control words that open a destination whose text is not document text.
bool IsSkippedDestination(std::string_view w) {
    static constexpr const char* kWords[] = {
        "colortbl", "revtbl", "rsidtbl", "generator", "themedata", "colorschememapping", "latentstyles", "datastore",
        "xmlnstbl", "mmathPr", "author", "operator", "company", "subject", "keywords", "comment", "doccomm",
        "filetbl", "pgdsctbl", "nonshppict", "bkmkstart", "bkmkend", "xe", "tc", "txe", "private", "userprops",
        "wgrffmtfilter", "listtext", "pn", "pntext", "shp", "shpinst", "atnid",
        "blipuid", "nesttableprops", "listpicture", "falt", "panose", "do",
    };
    for (const char* k : kWords) {
        if (w == k) return true;
    }
    return false;
}

// The groups of a section's headers and footers: which pages they stand on.
bool IsHeaderOrFooter(std::string_view w) {
    static constexpr const char* kWords[] = {"header", "headerl", "headerr", "headerf",
                                             "footer", "footerl", "footerr", "footerf"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

// Control words of the document's page set-up, kept as written.
bool IsPageWord(std::string_view w) {
    static constexpr const char* kWords[] = {"paperw", "paperh", "margl", "margr", "margt", "margb", "gutter",
                                             "landscape", "margmirror", "facingp", "gutterprl", "pgnstart"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

// Control words of a section's set-up (after its \sectd), kept as written:
// page size and margins, orientation, where it begins, columns, page
// numbers, where its headers and footers stand.
bool IsSectionWord(std::string_view w) {
    static constexpr const char* kWords[] = {
        "sbknone", "sbkcol", "sbkpage", "sbkeven", "sbkodd", "pgwsxn", "pghsxn", "marglsxn", "margrsxn",
        "margtsxn", "margbsxn", "guttersxn", "margmirsxn", "lndscpsxn", "titlepg", "headery", "footery",
        "pgnstarts", "pgncont", "pgnrestart", "pgndec", "pgnucrm", "pgnlcrm", "pgnucltr", "pgnlcltr", "cols",
        "colsx", "colno", "colsr", "colw", "linebetcol", "vertalt", "vertalb", "vertalc", "vertalj", "ltrsect",
        "rtlsect", "endnhere", "linemod", "linex", "linestarts", "linerestart", "lineppage", "linecont",
    };
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

// A control word with its parameter as the document keeps it (see
// Document::pageSetup), after a blank when there are words before it.
void AppendSetupWord(std::string& words, std::string_view w, bool hasParam, long param) {
    if (!words.empty()) words += ' ';
    words += w;
    if (hasParam) words += std::to_string(param);
}

struct ListLevelDef {
    long nfc = 0;
    int start = 1;
};

ListKind KindOfNfc(long nfc) {
    switch (nfc) {
    case 0: return ListKind::Decimal;
    case 1: return ListKind::UpperRoman;
    case 2: return ListKind::LowerRoman;
    case 3: return ListKind::UpperAlpha;
    case 4: return ListKind::LowerAlpha;
    case 23: return ListKind::Bullet;
    default: return nfc > 4 && nfc < 23 ? ListKind::Decimal : ListKind::Bullet;
    }
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// How many looks of runs a paragraph keeps for writing back; a run of
// another look takes the nearest kept one.
constexpr size_t kMaxLooks = 64;
// How many character formatting words a group keeps in order.
constexpr size_t kMaxCharWords = 256;
// How many bytes of character formatting states a file's trace keeps, and
// how many spellings of words a paragraph's: text past them is written
// back in the look of the nearest state kept, and in the writer's own
// spelling.
constexpr size_t kMaxStateBytes = size_t(16) << 20;
constexpr size_t kMaxSpellings = 65536;

class RtfReader {
public:
    RtfReader(std::string_view s, Document& doc, RtfTraces* traces = nullptr)
        : m_s(s), m_doc(doc), m_traces(traces) {}

    int32_t Read() {
        if (!LooksLikeRtf(m_s)) return MDF_INVALIDFILEFORMAT;
        bool started = false;
        while (m_pos < m_s.size()) {
            m_tokenStart = m_pos;
            m_textToken = false;
            m_fallbackToken = false;
            m_skipAtToken = m_skip;
            m_emitted.clear();
            const char c = m_s[m_pos++];
            if (c == '{') {
                // Groups nested past the depth the other document formats
                // take refuse the whole file with its own code: the file is
                // not damaged, only deeper than the program reads.
                if (m_stack.size() >= kMdfMaxDepth) return MDF_NESTEDTOODEEP;
                m_stack.push_back(m_cur);
                m_cur.groupStart = m_tokenStart;
                m_cur.fallback = m_cur.upr = m_cur.uprCopy = m_cur.ud = false;
                if (m_stack.back().upr) BeginUprGroup();
                // A group of characters only right after \u is its fallback:
                // they stand for the \u's character.
                if (m_skip > 0 && m_cur.dest == Dest::Text && FallbackFollows()) {
                    m_cur.fallback = true;
                    m_fallbackToken = true;
                    MarkText();
                } else {
                    m_skip = 0;
                }
                m_ignorable = false;
                started = true;
                if (m_textToken) TextToken();
                continue;
            }
            if (c == '}') {
                if (m_stack.empty()) return MDF_INVALIDFILEFORMAT;
                const bool fallback = m_cur.fallback;
                m_ignorable = false;
                EndGroup();
                m_cur = m_stack.back();
                m_stack.pop_back();
                m_skip = 0;
                if (m_stack.empty()) break;  // the document's group is closed
                if (fallback) {
                    m_fallbackToken = true;
                    MarkText();
                    if (m_textToken) TextToken();
                }
                continue;
            }
            if (c == '\\') {
                if (const int32_t code = Control(); code != MDF_OK) return code;
                if (m_textToken) TextToken();
                continue;
            }
            if (c == '\r' || c == '\n' || c == '\0') continue;
            // \* names the control word right after it, if one follows.
            if (c != ' ') m_ignorable = false;
            if (m_cur.dest == Dest::Picture) {
                PictureChar(c);
                continue;
            }
            // A byte beyond ASCII written as it is stands in the text's
            // code page as one written \'hh does.
            if (static_cast<unsigned char>(c) >= 0x80) ByteChar(static_cast<unsigned char>(c));
            else Char(static_cast<unsigned char>(c));
            if (m_textToken) TextToken();
        }
        if (!started || !m_stack.empty()) return MDF_OUTOFDATA;
        EndUnpairedHalf();
        if (!m_para.runs.empty()) Push(m_para, m_cur.para);
        FlushBoxes();
        // Sections are kept when the document has more than one or says
        // how its one is set up.
        if (m_sections.size() > 1 || !m_sections.front().empty()) m_doc.sectionSetups = m_sections;
        KeepCodeThatStandsOut();
        if (m_traces) {
            for (const auto& [number, face] : m_fonts) m_traces->fonts.emplace(face, number);
            m_traces->defaultFont = m_defaultFont;
        }
        for (Paragraph& p : m_notes) m_doc.AddParagraph(std::move(p));
        m_doc.name = m_title;
        return MDF_OK;
    }

private:
    void EndGroup() {
        const GroupState& outer = m_stack.back();
        // A font table entry may end with its group instead of a ';'.
        if (m_cur.dest == Dest::FontTable) EndFontName();
        if (m_cur.dest == Dest::StyleSheet && outer.dest == Dest::StyleSheet) EndStyle();
        // An instruction outside any field's group belongs to no field: the
        // text after it is no field's shown text.
        if (m_cur.dest == Dest::FieldInst && outer.dest != Dest::FieldInst &&
            m_cur.fieldStart != std::string_view::npos) {
            // The field's result takes the link of its instruction.
            const std::string target = CleanLink(Cp1252ToUtf8(HyperlinkOfField(m_fieldInst)));
            if (!target.empty()) {
                m_stack.back().format.link = target;
            } else {
                // Another field (a page number, a date): its shown text
                // keeps its instruction.
                std::string instr = m_fieldInst;
                instr.erase(0, std::min(instr.size(), instr.find_first_not_of(' ')));
                while (!instr.empty() && instr.back() == ' ') instr.pop_back();
                if (!instr.empty() && instr.compare(0, 9, "HYPERLINK") != 0) m_stack.back().format.field = instr;
            }
            // The field's shown text is written back inside the field: an
            // element of the paragraph that its text names (Format::item),
            // or a link, which its target names.
            const int number = NewItem();
            m_stack.back().field = number;
            if (target.empty()) m_stack.back().format.item = number;
            else CurrentTrace().links.emplace_back(number, target);
        }
        if (m_cur.dest == Dest::PropertyValue && outer.dest != Dest::PropertyValue &&
            m_propertyName == "wzDescription")
            m_picture.description = m_propertyValue;
        if (m_cur.dest == Dest::Picture && outer.dest != Dest::Picture) EndPicture();
        if (m_cur.uprCopy && m_mirror.copyEnd == 0) {
            m_mirror.copyBegin = m_cur.groupStart;
            m_mirror.copyEnd = m_pos;
            KeepMirror();
        }
        if (m_cur.ud && m_udSource != std::string_view::npos) {
            // A group that holds all of the \ud's text stands for the
            // first group as a whole: its inside takes the place of the
            // first group's inside.
            m_mirror.sourceBegin = m_udSource;
            m_mirror.sourceEnd = m_tokenStart;
            if (IsOneGroup(m_s.substr(m_udSource, m_tokenStart - m_udSource))) {
                ++m_mirror.sourceBegin;
                --m_mirror.sourceEnd;
            }
            m_udSource = std::string_view::npos;
            KeepMirror();
        }
        if (m_cur.fieldStart != std::string_view::npos && outer.fieldStart != m_cur.fieldStart && m_cur.field > 0)
            CurrentTrace().fields[m_cur.field] = {m_cur.fieldStart, m_pos};
        if (m_cur.box && !outer.box) EndBox();
        if (m_cur.dest == Dest::Shape && outer.dest != Dest::Shape && !m_shapeText)
            m_doc.packageSimplified |= kSimplifiedDrawings;
        if (m_cur.note != 0 && outer.note != m_cur.note) EndNote();
        if (m_cur.part != 0 && outer.part != m_cur.part) EndPart();
    }

    // A group inside a group that holds \upr: its \ud, read as text, or
    // the text for readers without Unicode, skipped.
    void BeginUprGroup() {
        const bool ud = m_s.compare(m_pos, 5, "\\*\\ud") == 0 &&
                        (m_pos + 5 >= m_s.size() || !std::isalpha(static_cast<unsigned char>(m_s[m_pos + 5])));
        m_cur.ud = ud;
        if (!ud) {
            m_cur.uprCopy = true;
            m_cur.dest = Dest::Skip;
        }
    }

    // Whether RTF bytes are one group, from its "{" to its "}".
    static bool IsOneGroup(std::string_view bytes) {
        if (bytes.size() < 2 || bytes.front() != '{') return false;
        int depth = 0;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\\') ++i;
            else if (bytes[i] == '{') ++depth;
            else if (bytes[i] == '}' && --depth == 0) return i + 1 == bytes.size();
        }
        return false;
    }

    // Both groups of \upr read: the first is written again from the \ud
    // where the paragraph changes.
    void KeepMirror() {
        if (m_mirror.copyEnd == 0 || m_mirror.sourceEnd == 0) return;
        if (m_traces) CurrentTrace().mirrors.push_back(m_mirror);
        m_mirror = RtfMirror{};
    }

    // Whether a group that opens here holds the fallback of a \u: the
    // characters left of it and nothing else, written as they are or as
    // \'hh, one after another.
    bool FallbackFollows() const {
        int characters = 0;
        for (size_t at = m_pos; at < m_s.size(); ++at) {
            const char c = m_s[at];
            if (c == '}') return characters > 0;
            if (c == '{' || c == '\r' || c == '\n' || c == '\0' || ++characters > m_skip) return false;
            if (c != '\\') continue;
            if (at + 3 >= m_s.size() || m_s[at + 1] != '\'' || Hex(m_s[at + 2]) < 0 || Hex(m_s[at + 3]) < 0)
                return false;
            at += 3;
        }
        return false;
    }

    void EndFontName() {
        if (m_fontNumber >= 0 && !m_fontName.empty() && !m_fonts.count(m_fontNumber)) {
            m_fonts[m_fontNumber] = CleanFaceName(m_fontName);
            if (m_fixedPitch) m_monospaceFaces.insert(m_fonts[m_fontNumber]);
        }
        m_fontName.clear();
        m_fixedPitch = false;
    }

    void EndStyle() {
        if (m_styleNumber >= 0 && !m_styleName.empty()) {
            std::string name = m_styleName;
            while (!name.empty() && (name.back() == ';' || name.back() == ' ')) name.pop_back();
            if (m_charStyle) {
                if (IsCodeStyleName(name)) m_codeStyles.insert(m_styleNumber);
            } else {
                if (IsCodeStyleName(name)) m_codeParagraphStyles.insert(m_styleNumber);
                std::string lower = name;
                for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                int heading = m_styleOutline >= 0 ? std::min(m_styleOutline + 1, kMaxHeading) : 0;
                if (lower.size() == 9 && lower.compare(0, 8, "heading ") == 0 && lower[8] >= '1' && lower[8] <= '9')
                    heading = std::min(lower[8] - '0', kMaxHeading);
                if (heading > 0) m_headingStyles[m_styleNumber] = heading;
            }
        }
        m_styleNumber = -1;
        m_styleName.clear();
        m_charStyle = false;
        m_styleOutline = -1;
    }

    int32_t Control() {
        if (m_pos >= m_s.size()) return MDF_OUTOFDATA;
        const char c = m_s[m_pos];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            if (c != '*') m_ignorable = false;
            return Symbol(c);
        }
        const size_t start = m_pos;
        while (m_pos < m_s.size() && std::isalpha(static_cast<unsigned char>(m_s[m_pos]))) {
            if (m_pos - start >= kMaxWord) return MDF_INVALIDFILEFORMAT;
            ++m_pos;
        }
        const std::string_view word = m_s.substr(start, m_pos - start);
        bool hasParam = false;
        long param = 0;
        bool negative = false;
        if (m_pos < m_s.size() && m_s[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        const size_t digits = m_pos;
        // A number past what a parameter holds stands for the largest one,
        // as word processors read it (\fs99999999999 is a size out of
        // range, \u99999999999 no character): it costs that word, not the
        // file.
        while (m_pos < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[m_pos]))) {
            param = std::min(param * 10 + (m_s[m_pos] - '0'), kMaxParameter);
            ++m_pos;
        }
        hasParam = m_pos > digits;
        if (negative && !hasParam) return MDF_INVALIDFILEFORMAT;
        if (negative) param = -param;
        // One space ends a control word and is part of it.
        if (m_pos < m_s.size() && m_s[m_pos] == ' ') ++m_pos;
        const bool ignorable = m_ignorable;
        m_ignorable = false;
        return Word(word, hasParam, param, ignorable);
    }

    int32_t Symbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}': Char(static_cast<unsigned char>(c)); return MDF_OK;
        case '~': Char(0xA0); return MDF_OK;
        case '_': Char('-'); return MDF_OK;
        case '-': MarkText(); return MDF_OK;  // optional hyphen: part of its word
        case '\r':
        case '\n': Break(); return MDF_OK;
        case '*':
            // An ignorable destination: skipped unless the next word names
            // one this reader knows.
            m_ignorable = true;
            return MDF_OK;
        case '\'': {
            if (m_s.size() - m_pos < 2) return MDF_OUTOFDATA;
            const int hi = Hex(m_s[m_pos]);
            const int lo = Hex(m_s[m_pos + 1]);
            if (hi < 0 || lo < 0) return MDF_INVALIDFILEFORMAT;
            m_pos += 2;
            ByteChar(static_cast<unsigned char>(hi * 16 + lo));
            return MDF_OK;
        }
        default:
            // Other control symbols (\| \: ...) carry nothing kept here.
            return MDF_OK;
        }
    }

    // Words that open a destination this reader takes in: answers whether
    // the word was one.
    bool Destination(std::string_view w) {
        if (w == "fonttbl") {
            m_cur.dest = Dest::FontTable;
            m_fontNumber = -1;
        } else if (w == "info") {
            m_cur.dest = Dest::Info;
        } else if (w == "title") {
            m_cur.dest = m_cur.dest == Dest::Info ? Dest::Title : Dest::Skip;
            if (m_cur.dest == Dest::Title) m_title.clear();
        } else if (w == "stylesheet") {
            m_cur.dest = Dest::StyleSheet;
            m_styleNumber = -1;
        } else if (w == "listtable") {
            m_cur.dest = Dest::ListTable;
        } else if (w == "listoverridetable") {
            m_cur.dest = Dest::ListOverrides;
        } else if (w == "fldinst") {
            m_cur.dest = m_cur.dest == Dest::Text ? Dest::FieldInst : Dest::Skip;
            m_fieldInst.clear();
        } else if (w == "fldrslt" || w == "field" || w == "shppict") {
            // The result of a field and a picture's group are read as the
            // text around them.
            if (w == "field" && m_cur.dest == Dest::Text) m_cur.fieldStart = m_cur.groupStart;
        } else if (w == "pict") {
            if (m_cur.dest == Dest::Text) {
                m_cur.dest = Dest::Picture;
                m_picture = PictureState{};
            } else {
                m_cur.dest = Dest::Skip;
            }
        } else if (w == "picprop") {
            m_cur.dest = m_cur.dest == Dest::Picture ? Dest::PictureProps : Dest::Skip;
        } else if (w == "sn" || w == "sv") {
            if (m_cur.dest != Dest::PictureProps) return false;
            m_cur.dest = w == "sn" ? Dest::PropertyName : Dest::PropertyValue;
            (w == "sn" ? m_propertyName : m_propertyValue).clear();
        } else if (w == "shp" || w == "shpgrp") {
            // A shape in the text; one inside a shape is part of it.
            if (m_cur.dest == Dest::Text && !m_cur.box) {
                m_cur.dest = Dest::Shape;
                m_shapeText = false;
            } else if (m_cur.dest != Dest::Shape) {
                m_cur.dest = Dest::Skip;
            }
        } else if (w == "shpinst") {
            if (m_cur.dest != Dest::Shape) m_cur.dest = Dest::Skip;
        } else if (w == "shptxt") {
            if (m_cur.dest == Dest::Shape && !m_cur.box) BeginBox();
            else m_cur.dest = Dest::Skip;
        } else if (w == "footnote") {
            if (m_cur.dest == Dest::Text && m_cur.note == 0 && m_cur.part == 0 && !m_cur.box) BeginNote();
            else m_cur.dest = Dest::Skip;
        } else if (IsHeaderOrFooter(w) || w == "annotation") {
            if (m_cur.dest == Dest::Text && m_cur.note == 0 && m_cur.part == 0 && !m_cur.box) BeginPart(w);
            else m_cur.dest = Dest::Skip;
        } else if (w == "object") {
            // Objects hold more than the text keeps; a file of another
            // format leaves them out, but for what they show.
            if (m_cur.dest == Dest::Text) {
                m_cur.dest = Dest::Object;
                m_doc.packageSimplified |= kSimplifiedObjects;
            } else {
                m_cur.dest = Dest::Skip;
            }
        } else if (w == "result" && m_cur.dest == Dest::Object) {
            // What the object shows: text of the paragraph, written back
            // inside the object as a field's shown text is.
            m_cur.dest = Dest::Text;
            m_cur.field = NewItem();
            m_cur.format.item = m_cur.field;
        } else if (w == "upr" && m_cur.dest == Dest::Text) {
            m_cur.upr = true;
            m_mirror = RtfMirror{};
        } else if (w == "ud" && m_cur.ud) {
            // The text Unicode readers show: read as the paragraph's.
            m_udSource = m_pos;
        } else if (w == "atnauthor") {
            // The author of the comment that follows.
            m_cur.dest = m_cur.dest == Dest::Text && m_cur.part == 0 ? Dest::Author : Dest::Skip;
            if (m_cur.dest == Dest::Author) m_author.clear();
        } else {
            return false;
        }
        return true;
    }

    int32_t Word(std::string_view w, bool hasParam, long param, bool ignorable) {
        const bool on = !hasParam || param != 0;
        if (w == "bin") {
            // Binary data of the given length follows.
            if (param < 0) return MDF_INVALIDFILEFORMAT;
            if (static_cast<size_t>(param) > m_s.size() - m_pos) return MDF_OUTOFDATA;
            if (m_cur.dest == Dest::Picture && m_picture.binary.size() + static_cast<size_t>(param) <= kMaxImageBytes)
                m_picture.binary.append(m_s.substr(m_pos, static_cast<size_t>(param)));
            m_pos += static_cast<size_t>(param);
            return MDF_OK;
        }
        if (m_cur.dest == Dest::Skip) return MDF_OK;
        // In text, a control word counts as one character of an \u
        // fallback and is passed over as its characters are, whatever it
        // would do elsewhere (set a font, open a destination); a paragraph
        // end, a line break and a tab count and still stand (below).
        if (m_skip > 0 && m_cur.dest == Dest::Text && w != "par" && w != "line" && w != "tab") {
            --m_skip;
            MarkText();
            return MDF_OK;
        }
        if (m_cur.dest == Dest::StyleSheet && StyleWord(w, hasParam, param, ignorable)) return MDF_OK;
        if (Destination(w)) return MDF_OK;
        if (m_cur.dest == Dest::Shape || m_cur.dest == Dest::Object) {
            // Of a shape only its text is read: its properties (pictures
            // among them) and the copy of it for older readers are kept as
            // written. Of an object only what it shows.
            if (ignorable || w == "sp" || w == "shprslt" || IsSkippedDestination(w)) m_cur.dest = Dest::Skip;
            return MDF_OK;
        }
        // The text of a list level, its numbers and a list's name are no
        // text of the document, also where a damaged file has them outside
        // its list table.
        if (ignorable || IsSkippedDestination(w) ||
            (m_cur.dest == Dest::Text && (w == "leveltext" || w == "levelnumbers" || w == "listname"))) {
            m_cur.dest = Dest::Skip;
            return MDF_OK;
        }
        if (w == "f") {
            if (m_cur.dest == Dest::FontTable) {
                EndFontName();
                m_fontNumber = static_cast<int>(param);
            } else {
                m_cur.font = static_cast<int>(param);
                if (m_cur.dest == Dest::Text && m_skip == 0) CharWord(w);
            }
            return MDF_OK;
        }
        if (m_cur.dest == Dest::FontTable) {
            // The family of fixed-pitch faces, or a fixed pitch, and the
            // character set of the font's text; the rest says nothing kept
            // here.
            if (w == "fmodern" || (w == "fprq" && param == 1)) m_fixedPitch = true;
            if (w == "fcharset" && hasParam && m_fontNumber >= 0) m_fontCharsets[m_fontNumber] = param;
            return MDF_OK;
        }
        if (m_cur.dest == Dest::ListTable || m_cur.dest == Dest::ListOverrides) {
            ListWord(w, param);
            return MDF_OK;
        }
        if (m_cur.dest == Dest::Picture) {
            PictureWord(w, param);
            return MDF_OK;
        }

        // A control word counts as one character of an \u fallback.
        if (m_skip > 0) {
            --m_skip;
            if (w != "par" && w != "line" && w != "tab") {
                MarkText();
                return MDF_OK;
            }
        }
        if (m_cur.dest == Dest::Text) CharWord(w);
        // The fallback count (\uc) may change between the halves of a pair.
        // What an unpaired half leaves belongs to the \u word before.
        if (w != "u" && w != "uc") {
            EndUnpairedHalf();
            m_textToken = false;
        }
        if (m_cur.dest == Dest::Text && m_cur.note == 0 && m_cur.part == 0 && SetupWord(w, hasParam, param))
            return MDF_OK;
        if (w == "par" || w == "page") Break();
        else if (w == "sect") {
            // A section break ends the paragraph it stands in; after the
            // end of one ("\par\sect") it adds none.
            if (m_cur.note || m_cur.part || !Current().runs.empty()) Break();
            if (m_cur.note == 0 && m_cur.part == 0 && m_cur.dest == Dest::Text) m_sections.emplace_back();
        }
        else if (w == "cell") EndCell();
        else if (w == "nestcell") {
            m_doc.packageSimplified |= kSimplifiedTables;
            Break();
        } else if (w == "row") EndRow();
        else if (w == "nestrow") {
            if (!Current().runs.empty()) Break();
        } else if (w == "pard") m_cur.para = ParaProps{};
        else if (w == "s") m_cur.para.style = static_cast<int>(param);
        else if (w == "outlinelevel") m_cur.para.outline = param >= 0 && param < 9 ? static_cast<int>(param) : -1;
        else if (w == "ls") m_cur.para.ls = static_cast<int>(param);
        else if (w == "ilvl") m_cur.para.ilvl = static_cast<int>(std::clamp(param, 0L, long{kMaxListLevel - 1}));
        else if (w == "intbl") m_cur.para.intbl = true;
        else if (w == "li") m_cur.para.indented = param > 0;
        else if (w == "itap") m_cur.para.itap = static_cast<int>(std::max(param, 0L));
        else if (w == "trowd") m_rowHeader = false;
        else if (w == "trhdr") m_rowHeader = true;
        else if (w == "cs") m_cur.format.code = m_codeStyles.count(static_cast<int>(param)) != 0;
        else if (w == "line") Char('\n');
        else if (w == "tab") Char('\t');
        else if (w == "b") m_cur.format.bold = on;
        else if (w == "i") m_cur.format.italic = on;
        else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" || w == "uldash" ||
                 w == "ulwave" || w == "uldashd" || w == "uldashdd")
            m_cur.format.underline = on;
        else if (w == "ulnone") m_cur.format.underline = false;
        else if (w == "super") m_cur.format.baseline = on ? Baseline::Superscript : Baseline::Normal;
        else if (w == "sub") m_cur.format.baseline = on ? Baseline::Subscript : Baseline::Normal;
        else if (w == "nosupersub") m_cur.format.baseline = Baseline::Normal;
        else if (w == "plain") {
            const std::string link = m_cur.format.link, field = m_cur.format.field;
            const int item = m_cur.format.item;
            m_cur.format = Format{};
            m_cur.format.link = link;  // \plain resets character formatting, not the field
            m_cur.format.field = field;
            m_cur.format.item = item;
            m_cur.font = -1;
        } else if (w == "fs") {
            // A size out of range leaves the size as it was.
            if (!hasParam) m_cur.format.halfPoints = 0;
            else if (param > 0 && param <= kMaxHalfPoints) m_cur.format.halfPoints = static_cast<int>(param);
        } else if (w == "uc") {
            if (param >= 0 && param <= 16) m_cur.uc = static_cast<int>(param);
        } else if (w == "u") {
            MarkText();
            UnicodeWord(hasParam, param);
            m_skip = m_cur.uc;
        } else if (w == "ansicpg") {
            if (param > 0 && param < 65536) m_codePage = static_cast<int>(param);
        } else if (w == "ansi" || w == "mac" || w == "pc" || w == "pca") {
            // The character set of the document: Windows, the Mac's, or the
            // PC's of the United States or of Western Europe.
            m_ansi = w == "ansi";
            m_codePage = w == "ansi" ? 1252 : w == "mac" ? 10000 : w == "pc" ? 437 : 850;
        } else if (w == "deff") {
            m_defaultFont = static_cast<int>(param);
        } else if (w == "lquote") Char(0x91);
        else if (w == "rquote") Char(0x92);
        else if (w == "ldblquote") Char(0x93);
        else if (w == "rdblquote") Char(0x94);
        else if (w == "bullet") Char(0x95);
        else if (w == "endash") Char(0x96);
        else if (w == "emdash") Char(0x97);
        else if (w == "emspace" || w == "enspace" || w == "qmspace") Char(' ');
        return MDF_OK;
    }

    // The words of a style sheet entry: its number, kind and outline level.
    bool StyleWord(std::string_view w, bool hasParam, long param, bool ignorable) {
        (void)ignorable;  // character styles come as "\*\cs"
        if ((w == "s" || w == "cs" || w == "ds" || w == "ts") && hasParam) {
            m_styleNumber = static_cast<int>(param);
            m_charStyle = w == "cs";
            return true;
        }
        if (w == "outlinelevel") {
            m_styleOutline = param >= 0 && param < 9 ? static_cast<int>(param) : -1;
            return true;
        }
        return !IsSkippedDestination(w) && w != "stylesheet";
    }

    void ListWord(std::string_view w, long param) {
        if (m_cur.dest == Dest::ListTable) {
            if (w == "list") {
                m_listDefs.emplace_back();
            } else if (w == "listlevel" && !m_listDefs.empty()) {
                if (m_listDefs.back().levels.size() < static_cast<size_t>(kMaxListLevel))
                    m_listDefs.back().levels.emplace_back();
            } else if ((w == "levelnfc" || w == "levelnfcn") && !m_listDefs.empty() &&
                       !m_listDefs.back().levels.empty()) {
                m_listDefs.back().levels.back().nfc = param;
            } else if (w == "levelstartat" && !m_listDefs.empty() && !m_listDefs.back().levels.empty()) {
                m_listDefs.back().levels.back().start = param >= 0 && param < 10000 ? static_cast<int>(param) : 1;
            } else if (w == "listid" && !m_listDefs.empty()) {
                m_listDefs.back().id = param;
            }
        } else {
            if (w == "listoverride") m_overrideId = 0;
            else if (w == "listid") m_overrideId = param;
            else if (w == "ls") m_overrides[static_cast<int>(param)] = m_overrideId;
        }
    }

    struct PictureState {
        std::string description;
        std::string mime;
        std::string hex;
        std::string binary;
        long goalWidth = 0, goalHeight = 0;  // twips
        long scaleX = 100, scaleY = 100;
        int pendingNibble = -1;
        bool unknown = false;
    };

    void PictureWord(std::string_view w, long param) {
        if (w == "pngblip") m_picture.mime = "image/png";
        else if (w == "jpegblip") m_picture.mime = "image/jpeg";
        else if (w == "emfblip" || w == "wmetafile" || w == "macpict" || w == "pmmetafile" || w == "dibitmap" ||
                 w == "wbitmap")
            m_picture.unknown = true;
        else if (w == "picwgoal") m_picture.goalWidth = param;
        else if (w == "pichgoal") m_picture.goalHeight = param;
        else if (w == "picscalex") m_picture.scaleX = param;
        else if (w == "picscaley") m_picture.scaleY = param;
    }

    void PictureChar(char c) {
        if (Hex(c) >= 0 && m_picture.hex.size() < kMaxImageBytes * 2) m_picture.hex += c;
    }

    void EndPicture() {
        Image image;
        if (!m_picture.binary.empty()) {
            image.data = std::move(m_picture.binary);
        } else {
            for (size_t i = 0; i + 1 < m_picture.hex.size(); i += 2)
                image.data += static_cast<char>(Hex(m_picture.hex[i]) * 16 + Hex(m_picture.hex[i + 1]));
        }
        image.mime = ImageMimeOf(image.data);
        image.description = m_picture.description;
        if (image.data.empty() || image.mime.empty() || m_picture.unknown) {
            // Metafiles and device bitmaps are not read: a file of another
            // format leaves them out, the RTF file itself keeps them.
            m_doc.packageSimplified |= kSimplifiedImages;
            return;
        }
        auto units = [](long goal, long scale) {
            const long v = goal * std::clamp(scale, 1L, 10000L) / 100 * 5 / 2;
            return v > 0 && v < 360000 ? static_cast<int>(v) : 0;
        };
        image.width = units(m_picture.goalWidth, m_picture.scaleX);
        image.height = units(m_picture.goalHeight, m_picture.scaleY);
        const int number = m_doc.AddImage(std::move(image));
        if (number > 0) Current().AppendObject(TextFormat(), RunKind::Image, number, NewItem());
    }

    void BeginNote() {
        const int item = NewItem();
        m_cur.note = ++m_noteCount;
        Format mark = TextFormat();
        mark.link.clear();
        mark.baseline = Baseline::Normal;  // a mark is raised by what it is
        m_para.AppendObject(mark, RunKind::NoteRef, m_cur.note, item);
        m_notePara = Paragraph{};
        m_noteTrace = RtfParagraphTrace{};
        m_noteHasParagraph = false;
        m_noteStart = true;
        // The note's own paragraph properties begin afresh.
        m_cur.para = ParaProps{};
    }

    void EndNote() {
        if (!m_notePara.runs.empty() || !m_noteHasParagraph) PushNote();
        m_notePara = Paragraph{};
        m_noteTrace = RtfParagraphTrace{};
        FlushBoxes();
    }

    void PushNote() {
        m_notePara.note = m_cur.note;
        m_notePara.section = static_cast<int>(m_sections.size());
        ApplyProps(m_notePara, m_cur.para, false);
        Anchor(m_notePara, m_noteTrace);
        m_notes.push_back(std::move(m_notePara));
        m_notePara = Paragraph{};
        m_noteHasParagraph = true;
        FlushBoxes();
    }

    // A word of the page set-up of the document or of the section being
    // read: kept, and answers true.
    bool SetupWord(std::string_view w, bool hasParam, long param) {
        if (w == "sectd") {
            m_sections.back() = "sectd";
            return true;
        }
        if (IsSectionWord(w)) {
            AppendSetupWord(m_sections.back(), w, hasParam, param);
            return true;
        }
        if (IsPageWord(w)) {
            AppendSetupWord(m_doc.pageSetup, w, hasParam, param);
            return true;
        }
        return false;
    }

    // A header or footer group of the section being read: its paragraphs
    // are the part's, in the document where it stands.
    void BeginPart(std::string_view place) {
        Part part;
        part.kind = place == "annotation"          ? PartKind::Comment
                    : place.substr(0, 6) == "header" ? PartKind::Header
                                                     : PartKind::Footer;
        part.place = std::string(place);
        part.section = static_cast<int>(m_sections.size());
        if (part.kind == PartKind::Comment) {
            // It stands in the paragraph being read, at its end.
            part.author = std::exchange(m_author, std::string());
            part.anchor = static_cast<int>(m_mainParagraphs + 1);
        }
        m_doc.parts.push_back(part);
        m_cur.part = static_cast<int>(m_doc.parts.size());
        m_partPara = Paragraph{};
        m_partTrace = RtfParagraphTrace{};
        m_partHasParagraph = false;
        // The part's own paragraph properties begin afresh.
        m_cur.para = ParaProps{};
    }

    void EndPart() {
        if (!m_partPara.runs.empty() || !m_partHasParagraph) PushPart();
        m_partPara = Paragraph{};
        m_partTrace = RtfParagraphTrace{};
        FlushBoxes();
    }

    // A paragraph of a header or footer: its text and heading, without the
    // lists and tables of the main text, which it keeps as paragraphs.
    void PushPart() {
        m_partPara.part = m_cur.part;
        m_partPara.section = static_cast<int>(m_sections.size());
        ApplyProps(m_partPara, m_cur.para, false);
        if (m_cur.para.intbl) m_doc.packageSimplified |= kSimplifiedTables;
        Anchor(m_partPara, m_partTrace);
        m_doc.AddParagraph(std::move(m_partPara));
        m_partPara = Paragraph{};
        m_partHasParagraph = true;
        FlushBoxes();
    }

    // A text box's text: its paragraphs follow the paragraph that holds
    // the shape, in the same part of the document.
    void BeginBox() {
        m_cur.dest = Dest::Text;
        m_cur.box = true;
        m_cur.para = ParaProps{};
        m_shapeText = true;
        m_boxPara = Paragraph{};
        m_boxTrace = RtfParagraphTrace{};
        m_boxHasParagraph = false;
        // Other formats keep a text box's text but not the box.
        m_doc.packageSimplified |= kSimplifiedObjects;
    }

    void EndBox() {
        if (!m_boxPara.runs.empty() || !m_boxHasParagraph) PushBox();
        m_boxPara = Paragraph{};
        m_boxTrace = RtfParagraphTrace{};
    }

    void PushBox() {
        m_boxPara.part = m_cur.part;
        m_boxPara.note = m_cur.note;
        m_boxPara.section = static_cast<int>(m_sections.size());
        ApplyProps(m_boxPara, m_cur.para, false);
        Anchor(m_boxPara, m_boxTrace);
        m_boxes.push_back(std::move(m_boxPara));
        m_boxPara = Paragraph{};
        m_boxHasParagraph = true;
    }

    // The text boxes read since the last paragraph of their part ended,
    // after it.
    void FlushBoxes() {
        for (Paragraph& box : m_boxes) {
            if (box.note) {
                m_notes.push_back(std::move(box));
                continue;
            }
            if (box.part == 0) ++m_mainParagraphs;
            m_doc.AddParagraph(std::move(box));
        }
        m_boxes.clear();
    }

    Paragraph& Current() {
        return m_cur.box ? m_boxPara : m_cur.part ? m_partPara : m_cur.note ? m_notePara : m_para;
    }
    RtfParagraphTrace& CurrentTrace() {
        return m_cur.box ? m_boxTrace : m_cur.part ? m_partTrace : m_cur.note ? m_noteTrace : m_mainTrace;
    }

    // A new element (a field, a picture, a note's mark, an object's result)
    // of the paragraph being read: its number, from 1.
    int NewItem() { return ++CurrentTrace().items; }

    // The token just read is text of the paragraph being read (or belongs
    // to such text: a fallback, an optional hyphen).
    void MarkText() {
        if (m_cur.dest == Dest::Text) m_textToken = true;
    }

    // Where the token just read lies, kept for writing the paragraph back:
    // with the stretch of text of its format and place (RtfPiece), and with
    // the word it spells.
    void TextToken() {
        // A token that took a character of a \u's fallback.
        if (m_skip < m_skipAtToken) m_fallbackToken = true;
        RtfParagraphTrace& t = CurrentTrace();
        if (!t.text.empty() && t.text.back().second == m_tokenStart) t.text.back().second = m_pos;
        else t.text.emplace_back(m_tokenStart, m_pos);
        if (!m_traces) return;
        const int field = m_cur.field;
        const size_t segment = static_cast<size_t>(t.items);
        // A character's first byte or half belongs to the character after
        // it; a fallback, an optional hyphen, to the one before.
        const bool before = !m_lead.empty() || m_highSurrogate != 0;
        if (m_emitted.empty() && before) {
            t.pendingTokens.emplace_back(m_tokenStart, m_pos);
            RtfSpellingWork& w = t.spelling;
            if (w.pending == std::string_view::npos) w.pending = m_tokenStart;
            else if (w.pendingEnd != m_tokenStart) w.pendingWhole = false;
            w.pendingEnd = m_pos;
            return;
        }
        const bool sameStretch = !t.pieces.empty() && t.pieces.back().field == field &&
                                 t.pieces.back().segment == segment &&
                                 (m_emitted.empty() || t.pieces.back().format == m_emittedFormat);
        if (!sameStretch) {
            RtfPiece piece;
            piece.format = m_emitted.empty() ? TextFormat() : m_emittedFormat;
            piece.field = field;
            piece.segment = segment;
            piece.context = Context();
            t.pieces.push_back(std::move(piece));
        }
        RtfPiece& piece = t.pieces.back();
        for (const auto& token : t.pendingTokens) AddToken(piece, token.first, token.second);
        const size_t stretches = piece.stretches.size();
        AddToken(piece, m_tokenStart, m_pos);
        if (!t.pendingTokens.empty() && piece.stretches.size() > stretches) {
            // The character begun in the stretch before ends in this one.
            piece.stretches[stretches - 1].leads = true;
            piece.stretches.back().leadText = m_emitted.size();
            piece.stretches.back().leadEnd = m_pos;
        } else if (m_emitted.empty() && piece.stretches.back().leadEnd == m_tokenStart) {
            piece.stretches.back().leadEnd = m_pos;  // its fallback
        } else if (m_emitted.empty() && m_fallbackToken && piece.stretches.size() > stretches) {
            // A stretch that begins with the fallback of a \u in the one
            // before (other bytes between them): that much of it is no
            // text of its own.
            piece.stretches.back().leadEnd = m_pos;
        }
        t.pendingTokens.clear();
        piece.text += m_emitted;
        piece.stretches.back().textEnd = piece.text.size();
        Spell(t.spelling, t);
    }

    void AddToken(RtfPiece& piece, size_t begin, size_t end) {
        if (!piece.stretches.empty() && piece.stretches.back().end == begin) piece.stretches.back().end = end;
        else piece.stretches.push_back(RtfStretch{begin, end, piece.text.size(), Context()});
    }

    // What is in force where the token being read begins.
    RtfContext Context() { return RtfContext{m_cur.uc, TextCodePage(), State()}; }

    // The character formatting words in force, as one of RtfTraces::states:
    // each distinct one kept once, up to kMaxStateBytes of them (-1 past).
    int State() {
        if (!m_traces) return -1;
        if (m_stateKeyId == m_cur.lookKeyId) return m_state;
        std::string words;
        for (const std::string& w : m_cur.charWords) words += w;
        auto [at, added] = m_states.emplace(std::move(words), static_cast<int>(m_traces->states.size()));
        if (added) {
            if (m_stateBytes + at->first.size() > kMaxStateBytes) {
                m_states.erase(at);
                m_stateKeyId = m_cur.lookKeyId;
                return m_state = -1;
            }
            m_stateBytes += at->first.size();
            m_traces->states.push_back(at->first);
        }
        m_stateKeyId = m_cur.lookKeyId;
        return m_state = at->second;
    }

    // The token just read in the word being spelt (RtfSpellingWork): a
    // character of its own begins a word, or is one (a blank); a token of
    // no character of its own (a fallback) joins the one before. A word
    // whose bytes are one stretch of text tokens is kept as written where
    // that differs from how AppendRtfText writes it.
    void Spell(RtfSpellingWork& w, RtfParagraphTrace& t) {
        if (m_emitted.empty()) {
            if (w.text.empty()) return;
            if (w.end == m_tokenStart) w.end = m_pos;
            else w.whole = false;
            if (m_fallbackToken && !w.ownEnds.empty() && w.ownEnds.back() == m_tokenStart) w.ownEnds.back() = m_pos;
            w.fallbackLeft = m_skip;
            return;
        }
        const size_t begin = w.pending != std::string_view::npos ? w.pending : m_tokenStart;
        // Bytes of the character read before it, and the character, are one
        // stretch of text tokens or no spelling.
        const bool joined = w.pending == std::string_view::npos || (w.pendingWhole && w.pendingEnd == m_tokenStart);
        w.pending = std::string_view::npos;
        w.pendingWhole = true;
        size_t pos = 0;
        const uint32_t first = NextTextChar(m_emitted, pos);
        const bool one = pos == m_emitted.size();
        const bool blank = one && IsRtfWordBreak(first);
        if (!w.text.empty() && (blank || w.blank || !one)) EndSpelling(w, t);
        if (w.text.empty()) {
            w.begin = begin;
            w.end = begin;
            w.whole = one;
            w.blank = blank;
            w.uc = m_cur.uc;
            w.codePage = TextCodePage();
        }
        if (w.end != begin || !joined) w.whole = false;
        w.starts.push_back(begin);
        w.ownEnds.push_back(m_pos);
        w.text += m_emitted;
        w.end = m_pos;
        w.fallbackLeft = m_skip;
        if (!one) EndSpelling(w, t);
    }

    void EndSpelling(RtfSpellingWork& w, RtfParagraphTrace& t) {
        // A \u whose fallback the word's bytes do not hold whole would take
        // what follows it elsewhere for its fallback.
        if (w.whole && !w.text.empty() && w.fallbackLeft == 0 && w.starts.size() == w.ownEnds.size()) {
            KeepSpelling(w.text, 0, w.starts.size(), w, t);
            // The word without the signs at its edges.
            std::vector<size_t> at;  // where each character begins in the text
            std::vector<bool> sign;
            for (size_t pos = 0; pos < w.text.size();) {
                at.push_back(pos);
                sign.push_back(IsRtfEdgeSign(NextTextChar(w.text, pos)));
            }
            size_t first = 0, last = sign.size();
            while (first < last && sign[first]) ++first;
            while (last > first && sign[last - 1]) --last;
            if (first < last && (first > 0 || last < sign.size()) && at.size() == w.starts.size()) {
                const size_t textEnd = last < at.size() ? at[last] : w.text.size();
                KeepSpelling(w.text.substr(at[first], textEnd - at[first]), first, last, w, t);
            }
        }
        w = RtfSpellingWork{};
    }

    // Keeps how the file writes `text`, the word's characters [first, last),
    // where that differs from how AppendRtfText writes it.
    void KeepSpelling(const std::string& text, size_t first, size_t last, const RtfSpellingWork& w,
                      RtfParagraphTrace& t) const {
        std::map<std::string, RtfSpelling>& spellings = t.spellings;
        if (spellings.size() >= kMaxSpellings || spellings.count(text)) return;
        const size_t begin = w.starts[first], end = last < w.starts.size() ? w.starts[last] : w.end;
        std::string bytes(m_s.substr(begin, end - begin));
        // Braces of a fallback's group go with the whole group only.
        int depth = 0;
        for (size_t i = 0; i < bytes.size() && depth >= 0; ++i) {
            if (bytes[i] == '\\') ++i;
            else if (bytes[i] == '{') ++depth;
            else if (bytes[i] == '}') --depth;
        }
        if (depth != 0) return;
        RtfSpelling spelling;
        spelling.length = bytes.size();
        for (size_t i = first; i < last; ++i) {
            spelling.starts.push_back(static_cast<uint32_t>(w.starts[i] - begin));
            spelling.ownEnds.push_back(static_cast<uint32_t>(std::min(w.ownEnds[i], end) - begin));
        }
        // A word ending in a control word takes the blank that ends it
        // wherever it stands.
        if (EndsInControlWord(bytes)) bytes += ' ';
        std::string written;
        AppendRtfText(written, text, true, w.uc, w.codePage);
        if (bytes == written) return;
        spelling.bytes = std::move(bytes);
        spelling.uc = w.uc;
        spelling.codePage = w.codePage;
        t.foldedSpellings.emplace(RtfFoldedWord(text), text);
        spellings.emplace(text, std::move(spelling));
    }

    // A word of character formatting: kept with the group's words. A word
    // given again replaces the one before, but for the words that name a
    // kind of text (\rtlch, \loch, ...) and those that set the font of the
    // kind named before them (\af, \afs, ...), which are kept in order.
    void CharWord(std::string_view w) {
        std::vector<std::string>& words = m_cur.charWords;
        if (w == "plain") {
            words.clear();
            NewLookKey();
            return;
        }
        if (!IsCharWord(w)) return;
        std::string_view written = m_s.substr(m_tokenStart, m_pos - m_tokenStart);
        while (!written.empty() && written.back() == ' ') written.remove_suffix(1);
        static constexpr const char* kInOrder[] = {"rtlch", "ltrch", "loch", "hich", "dbch", "fcs",
                                                   "af",    "afs",   "ab",   "ai",   "alang"};
        const bool inOrder = std::find(std::begin(kInOrder), std::end(kInOrder), w) != std::end(kInOrder);
        auto named = [&w](const std::string& k) {
            return std::string_view(k).substr(1, w.size()) == w &&
                   (k.size() == w.size() + 1 || !std::isalpha(static_cast<unsigned char>(k[w.size() + 1])));
        };
        if (!inOrder) {
            if (const auto same = std::find_if(words.begin(), words.end(), named); same != words.end())
                words.erase(same);
        } else if (words.size() >= kMaxCharWords) {
            words.erase(words.begin());
        }
        words.emplace_back(written);
        NewLookKey();
    }

    // The look key of the group's words (GroupState::lookKey).
    void NewLookKey() {
        static constexpr const char* kNamed[] = {"b",   "i",         "ul",      "uld",      "uldb",     "ulw",
                                                 "ulth", "uldash",   "ulwave",  "uldashd",  "uldashdd", "ulnone",
                                                 "super", "sub",     "nosupersub", "f",     "fs",       "cs",
                                                 "insrsid", "charrsid"};
        std::string key;
        for (const std::string& k : m_cur.charWords) {
            const size_t letters = k.find_first_not_of("abcdefghijklmnopqrstuvwxyz", 1);
            const std::string_view name = std::string_view(k).substr(1, letters == std::string::npos ? k.npos : letters - 1);
            if (std::find(std::begin(kNamed), std::end(kNamed), name) == std::end(kNamed)) key += k;
        }
        m_cur.lookKey = std::move(key);
        m_cur.lookKeyId = ++m_lookKeyIds;
    }

    // The stretch of text (RtfParagraphTrace::lookStretches, from 1) that a
    // character of text being read goes into: a new one where its look key
    // or its link differs from the last character's.
    int LookNumber(char c) {
        RtfParagraphTrace& t = CurrentTrace();
        const int link = m_cur.format.link.empty() ? 0 : m_cur.field;
        if (t.lastKey == -2 || t.lastKeyId != m_cur.lookKeyId) {
            const auto at = std::find(t.lookKeys.begin(), t.lookKeys.end(), m_cur.lookKey);
            if (at != t.lookKeys.end()) {
                t.lastKey = static_cast<int>(at - t.lookKeys.begin());
            } else if (t.lookKeys.size() < kMaxLooks) {
                t.lookKeys.push_back(m_cur.lookKey);
                t.lastKey = static_cast<int>(t.lookKeys.size()) - 1;
            } else {
                t.lastKey = -1;
            }
            t.lastKeyId = m_cur.lookKeyId;
        }
        if (t.lookStretches.empty() || t.lookStretches.back().key != t.lastKey ||
            t.lookStretches.back().link != link)
            t.lookStretches.push_back(RtfParagraphTrace::LookStretch{t.lastKey, link, 0});
        ++t.lookStretches.back().amount;
        if (c != ' ' && c != '\t' && c != '\n' && c != '\xA0') t.lookStretches.back().blank = false;
        return static_cast<int>(t.lookStretches.size());
    }

    // The paragraph's inline pairs, from its stretches of text: each link
    // a pair, and each stretch of a look other than the paragraph's own (the
    // one most of its text outside links has) a pair, inside its link's;
    // blanks alone in a look of their own are in no pair of a look: a
    // look covers words.
    // Its runs and the trace's name the innermost pair around them; a
    // paragraph of one look and no link has none, and its runs of one
    // format are one again.
    static void Pairs(Paragraph& p, RtfParagraphTrace& t) {
        std::vector<size_t> outside(t.lookKeys.size() + 1, 0), all(t.lookKeys.size() + 1, 0);
        for (const auto& s : t.lookStretches) {
            all[static_cast<size_t>(s.key + 1)] += s.amount;
            if (s.link == 0) outside[static_cast<size_t>(s.key + 1)] += s.amount;
        }
        const bool anyOutside = std::any_of(outside.begin(), outside.end(), [](size_t n) { return n > 0; });
        const std::vector<size_t>& amounts = anyOutside ? outside : all;
        const int own = static_cast<int>(std::max_element(amounts.begin(), amounts.end()) - amounts.begin()) - 1;
        // The key past the ones kept is the paragraph's own look.
        auto isOwn = [own](int key) { return key == own || key < 0; };
        std::vector<int> pair(t.lookStretches.size() + 1, 0);  // stretch: its innermost pair
        p.pairs.clear();
        t.pairKeys.clear();
        int link = 0, linkPair = 0;
        for (size_t i = 0; i < t.lookStretches.size(); ++i) {
            const auto& s = t.lookStretches[i];
            if (s.link != link) {
                link = s.link;
                linkPair = 0;
                if (link != 0) {
                    p.pairs.push_back(InlinePair{0, PairKind::Link});
                    t.pairKeys.push_back(-1);
                    linkPair = static_cast<int>(p.pairs.size());
                }
            }
            if (isOwn(s.key) || s.blank) {
                pair[i + 1] = linkPair;
                continue;
            }
            p.pairs.push_back(InlinePair{linkPair, PairKind::Look});
            t.pairKeys.push_back(s.key);
            pair[i + 1] = static_cast<int>(p.pairs.size());
        }
        auto renumber = [&pair](Format& f) {
            f.look = f.look > 0 && static_cast<size_t>(f.look) < pair.size() ? pair[static_cast<size_t>(f.look)] : 0;
        };
        std::vector<Run> runs;
        for (Run& r : p.runs) {
            renumber(r.format);
            if (!runs.empty() && r.kind == RunKind::Text && runs.back().kind == RunKind::Text &&
                runs.back().format == r.format)
                runs.back().text += r.text;
            else
                runs.push_back(std::move(r));
        }
        p.runs = std::move(runs);
        for (RtfPiece& piece : t.pieces) renumber(piece.format);
    }

    // Gives a paragraph that ends here its anchor and keeps where its
    // text lay.
    void Anchor(Paragraph& p, RtfParagraphTrace& t) {
        Pairs(p, t);
        // A field whose shown text goes on past the paragraph's end (a
        // table of contents) is an element of this paragraph only: in the
        // next, its text is the paragraph's own.
        for (GroupState* g : OpenGroups()) {
            if (g->box != m_cur.box || g->part != m_cur.part || g->note != m_cur.note) continue;
            g->field = 0;
            g->format.item = 0;
        }
        if (m_traces) {
            EndSpelling(t.spelling, t);
            // Bytes of a character the paragraph's end cut short go with
            // its last text.
            if (!t.pendingTokens.empty() && !t.pieces.empty()) {
                for (const auto& token : t.pendingTokens) AddToken(t.pieces.back(), token.first, token.second);
            }
            t.pendingTokens.clear();
            t.end = m_tokenStart;
            t.endContext = Context();
        }
        ++m_anchors;
        p.anchor = std::to_string(m_anchors);
        if (m_traces) m_traces->paragraphs.push_back(std::move(t));
        t = RtfParagraphTrace{};
    }

    std::vector<GroupState*> OpenGroups() {
        std::vector<GroupState*> groups;
        for (GroupState& g : m_stack) groups.push_back(&g);
        groups.push_back(&m_cur);
        return groups;
    }

    // Heading and list item from the paragraph's properties.
    void ApplyProps(Paragraph& p, const ParaProps& props, bool lists) {
        if (props.outline >= 0) {
            p.heading = std::min(props.outline + 1, kMaxHeading);
        } else {
            auto it = m_headingStyles.find(props.style);
            if (it != m_headingStyles.end()) p.heading = it->second;
        }
        if (!lists || props.ls <= 0) return;
        auto over = m_overrides.find(props.ls);
        const ListDef* def = nullptr;
        for (const ListDef& d : m_listDefs) {
            if (over != m_overrides.end() && d.id == over->second) def = &d;
        }
        if (!def) {
            m_doc.packageSimplified |= kSimplifiedLists;
            return;
        }
        const ListLevelDef level = static_cast<size_t>(props.ilvl) < def->levels.size()
                                       ? def->levels[static_cast<size_t>(props.ilvl)]
                                       : ListLevelDef{};
        // A level that shows no number numbers nothing: outline numbering
        // of headings.
        if (level.nfc == kNfcNone) return;
        auto [it, added] = m_listNumbers.emplace(props.ls, 0);
        if (added) it->second = static_cast<int>(m_listNumbers.size());
        p.list.level = props.ilvl + 1;
        p.list.list = it->second;
        p.list.kind = KindOfNfc(level.nfc);
        p.list.start = level.start;
    }

    // Ends the paragraph being read (of the main text or of a footnote).
    void Break() {
        if (m_cur.dest != Dest::Text) return;
        if (m_cur.box) {
            PushBox();
            return;
        }
        if (m_cur.part) {
            PushPart();
            return;
        }
        if (m_cur.note) {
            PushNote();
            return;
        }
        Push(m_para, m_cur.para);
        m_para = Paragraph{};
    }

    void Push(Paragraph& p, const ParaProps& props) {
        ApplyProps(p, props, true);
        p.section = static_cast<int>(m_sections.size());
        if (props.intbl) {
            if (!m_inTable) {
                m_inTable = true;
                ++m_tables;
                m_row = 1;
                m_cell = 1;
            }
            p.cell = CellPlace{m_tables, m_row, m_cell, m_rowHeader};
            m_cellHasParagraph = true;
        } else {
            m_inTable = false;
        }
        if (props.itap > 1) m_doc.packageSimplified |= kSimplifiedTables;
        const bool styled = m_codeParagraphStyles.count(props.style) != 0;
        const bool code = p.heading == 0 && p.list.level == 0 && (styled || InFixedPitch(p));
        // Code indented right after a list item (or a line of code inside
        // one) is a code block inside that item.
        const Paragraph* previous = m_doc.paragraphs.empty() ? nullptr : &m_doc.paragraphs.back();
        if (code && props.indented && previous && previous->list.level > 0 && previous->cell == p.cell &&
            previous->note == p.note)
            p.list = previous->list;
        if (p.Text().find_first_not_of(" \t\n") != std::string::npos) ++m_textParagraphs;
        Anchor(p, m_mainTrace);
        m_doc.AddParagraph(std::move(p));
        ++m_mainParagraphs;
        p = Paragraph{};
        if (code) {
            m_doc.MarkCode();
            if (!styled) m_fixedPitchParagraphs.push_back(m_doc.paragraphs.size() - 1);
        }
        FlushBoxes();
    }

    // Whether every text run with visible text is in a fixed-pitch face
    // (and there is such text).
    bool InFixedPitch(const Paragraph& p) const {
        bool any = false;
        for (const Run& r : p.runs) {
            if (r.kind != RunKind::Text || r.text.find_first_not_of(" \t\n") == std::string::npos) continue;
            if (!IsMonospaceFace(r.format.face) && !m_monospaceFaces.count(r.format.face)) return false;
            any = true;
        }
        return any;
    }

    // Paragraphs in a fixed-pitch face (without a code style) are code only
    // where code stands out from the text: in a document set mostly in such
    // a face (a typescript) they are its text, and are translated.
    // The text of the code blocks kept is code, whatever its runs say.
    void KeepCodeThatStandsOut() {
        if (!m_fixedPitchParagraphs.empty() && m_fixedPitchParagraphs.size() * 2 >= m_textParagraphs) {
            for (size_t at : m_fixedPitchParagraphs) {
                Paragraph& text = m_doc.paragraphs[at];
                // Text indented under a list item rather than an item.
                if (text.code > 0) text.list = ListItem{};
                text.code = 0;
            }
        }
        for (Paragraph& p : m_doc.paragraphs) {
            if (p.code == 0) continue;
            for (Run& r : p.runs) r.format.code = true;
            // The file's runs of the paragraph are code as its text is.
            const size_t anchor = std::strtoul(p.anchor.c_str(), nullptr, 10);
            if (m_traces && anchor > 0 && anchor <= m_traces->paragraphs.size()) {
                for (RtfPiece& piece : m_traces->paragraphs[anchor - 1].pieces) piece.format.code = true;
            }
        }
    }

    void EndCell() {
        if (m_cur.dest != Dest::Text || m_cur.note || m_cur.part || m_cur.box) {
            Break();
            return;
        }
        ParaProps props = m_cur.para;
        props.intbl = true;
        if (!m_para.runs.empty() || !m_cellHasParagraph || !m_inTable) Push(m_para, props);
        ++m_cell;
        m_cellHasParagraph = false;
    }

    void EndRow() {
        if (m_cur.dest != Dest::Text || m_cur.note || m_cur.part || m_cur.box) return;
        if (!m_para.runs.empty()) EndCell();
        ++m_row;
        m_cell = 1;
        m_cellHasParagraph = false;
    }

    Format TextFormat() const {
        Format f = m_cur.format;
        if (m_cur.font >= 0) {
            auto it = m_fonts.find(m_cur.font);
            if (it != m_fonts.end()) f.face = it->second;
        }
        return f;
    }

    // A character given by \u: its number as RTF writers write it, signed
    // 16-bit (a negative one is 65,536 more) or unsigned. One beyond U+FFFF
    // comes as the two halves of its UTF-16 pair in two \u words. A number
    // that names no character (zero, beyond 65,535, half a pair without its
    // other half) becomes U+FFFD, as other readers of RTF show it, and the
    // import says so.
    void UnicodeWord(bool hasParam, long param) {
        const long code = param < 0 ? param + 65536 : param;
        const bool named = hasParam && code > 0 && code <= 0xFFFF;
        const bool high = named && code >= 0xD800 && code < 0xDC00;
        const bool low = named && code >= 0xDC00 && code < 0xE000;
        if (low && m_highSurrogate != 0) {
            const uint32_t u = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (static_cast<uint32_t>(code) - 0xDC00);
            m_highSurrogate = 0;
            EmitChar(u);
            return;
        }
        EndUnpairedHalf();
        if (high) m_highSurrogate = static_cast<uint32_t>(code);
        else if (named && !low) EmitChar(static_cast<uint32_t>(code));
        else UnreadableChar();
    }

    // A first half of a pair that no second half followed.
    void EndUnpairedHalf() {
        if (m_highSurrogate == 0) return;
        m_highSurrogate = 0;
        UnreadableChar();
    }

    void UnreadableChar() {
        m_doc.simplified |= kSimplifiedCharacters;
        EmitChar(os::kReplacementChar);
    }

    // A character of the text, or of an \u fallback.
    void Char(unsigned char c) {
        if (m_skip > 0) {
            --m_skip;
            MarkText();
            return;
        }
        EndUnpairedHalf();
        // The second byte of a character of two, written as it is.
        if (!m_lead.empty()) {
            ByteChar(c);
            return;
        }
        if (c == static_cast<unsigned char>(os::kCharEscape)) EmitChar(Cp1252ToUnicode(c));
        else if (c == 0) MarkText();  // \'00: no character, which no document text holds
        else Emit(static_cast<char>(c));
    }

    // The code page of the text in the current font: its character set's,
    // else the document's; -1 keeps the bytes as Windows-1252.
    int TextCodePage() const {
        const auto it = m_fontCharsets.find(m_cur.font >= 0 ? m_cur.font : m_defaultFont);
        if (it == m_fontCharsets.end()) return m_codePage;
        // A font of the Windows set in a document of the Mac's or the PC's
        // set, and one of the PC's set in a document of a PC's code page,
        // is in the document's code page.
        if ((it->second == 0 && !m_ansi) || (it->second == kOemCharset && IsOemCodePage(m_codePage)))
            return m_codePage;
        const int page = CodePageOfCharset(it->second);
        return page == 0 ? m_codePage : page;
    }

    // A byte given by its number (\'xx): a character of the text's code
    // page, or the first of two. One the system cannot read becomes "?",
    // which the import reports.
    void ByteChar(unsigned char b) {
        const int page = TextCodePage();
        if (page <= 0 || page == 1252) {
            m_lead.clear();
            Char(b);
            return;
        }
        if (b < 0x80 && m_lead.empty()) {
            Char(b);
            return;
        }
        if (m_skip > 0) {
            --m_skip;
            MarkText();
            return;
        }
        if (m_lead.empty() && CodePageDecoder::IsLeadByte(page, b)) {
            m_lead = static_cast<char>(b);
            MarkText();
            return;
        }
        const std::string bytes = m_lead + static_cast<char>(b);
        m_lead.clear();
        uint32_t u = 0;
        if (m_decoder.Decode(page, bytes, u)) {
            EmitChar(u);
        } else {
            m_doc.simplified |= kSimplifiedCharacters;
            EmitChar('?');
        }
    }

    // A character given by its number: in text (and a field's instruction)
    // one without a Windows-1252 code is kept as its escape, in names it
    // becomes "?".
    void EmitChar(uint32_t code) {
        std::string bytes;
        if (m_cur.dest == Dest::Text || m_cur.dest == Dest::FieldInst) {
            AppendTextChar(bytes, code);
        } else {
            const int b = UnicodeToCp1252(code);
            bytes += b < 0 ? '?' : static_cast<char>(b);
        }
        for (char c : bytes) Emit(c);
    }

    void Emit(char c) {
        // A carriage return the file writes as a character (\'0d, \u13) is
        // the line end the document text holds, so the text reads back the same.
        if (c == '\r') c = '\n';
        switch (m_cur.dest) {
        case Dest::Text: {
            if (m_cur.note && m_noteStart) {
                // The blank between a footnote's number and its text.
                if (c == '\t' || c == ' ') break;
                m_noteStart = false;
            }
            Format format = TextFormat();
            format.look = LookNumber(c);
            Current().Append(format, std::string_view(&c, 1));
            m_textToken = true;
            m_emitted += c;
            m_emittedFormat = std::move(format);
            break;
        }
        case Dest::FontTable:
            if (c == ';') EndFontName();
            else if (m_fontName.size() < 128) m_fontName += c;
            break;
        case Dest::StyleSheet:
            if (m_styleName.size() < kMaxStyleName) m_styleName += c;
            break;
        case Dest::FieldInst:
            if (m_fieldInst.size() < kMaxFieldInstruction) m_fieldInst += c;
            break;
        case Dest::Title:
            if (m_title.size() < kMaxTitle && static_cast<unsigned char>(c) >= 32) m_title += c;
            break;
        case Dest::PropertyName:
            if (m_propertyName.size() < kMaxStyleName) m_propertyName += c;
            break;
        case Dest::PropertyValue:
            if (m_propertyValue.size() < kMaxTitle && static_cast<unsigned char>(c) >= 32) m_propertyValue += c;
            break;
        case Dest::Author:
            if (m_author.size() < kMaxTitle && static_cast<unsigned char>(c) >= 32) m_author += c;
            break;
        default: break;
        }
    }

    struct ListDef {
        long id = 0;
        std::vector<ListLevelDef> levels;
    };

    std::string_view m_s;
    size_t m_pos = 0;
    Document& m_doc;
    // Where the paragraphs lie in the file; null when not asked for.
    RtfTraces* m_traces = nullptr;
    size_t m_tokenStart = 0;     // where the token being read begins
    uint32_t m_lookKeyIds = 0;   // the look keys made so far
    bool m_textToken = false;    // the token being read is text
    bool m_fallbackToken = false;  // and part of a \u's fallback
    int m_skipAtToken = 0;         // the fallback left where it began
    // The text the token being read gave, and in what format.
    std::string m_emitted;
    Format m_emittedFormat;
    // The character formatting states kept (RtfTraces::states), their
    // bytes, and the last one asked for, by its look key's id.
    std::unordered_map<std::string, int> m_states;
    size_t m_stateBytes = 0;
    uint32_t m_stateKeyId = UINT32_MAX;
    int m_state = -1;
    // The two groups of the \upr being read, and where its \ud's text begins.
    RtfMirror m_mirror;
    size_t m_udSource = std::string_view::npos;
    int m_anchors = 0;           // the paragraphs given an anchor
    RtfParagraphTrace m_mainTrace, m_noteTrace, m_partTrace, m_boxTrace;
    // Text boxes.
    Paragraph m_boxPara;
    bool m_boxHasParagraph = false;
    bool m_shapeText = false;  // the shape being read holds text
    std::vector<Paragraph> m_boxes;
    std::vector<GroupState> m_stack;
    GroupState m_cur;
    int m_skip = 0;
    uint32_t m_highSurrogate = 0;  // of a \u pair, until its second half
    std::map<int, long> m_fontCharsets;  // \fcharset by font number
    int m_codePage = 1252;                // \ansicpg, \mac, \pc, \pca
    bool m_ansi = true;                   // the document's character set is Windows
    int m_defaultFont = -1;               // \deff
    std::string m_lead;                   // the first byte of a character of two
    CodePageDecoder m_decoder;
    bool m_ignorable = false;
    Paragraph m_para;
    std::map<int, std::string> m_fonts;
    int m_fontNumber = -1;
    std::string m_fontName;
    std::string m_title;
    // The style sheet.
    int m_styleNumber = -1;
    bool m_charStyle = false;
    int m_styleOutline = -1;
    std::string m_styleName;
    std::map<int, int> m_headingStyles;
    std::set<int> m_codeStyles;
    std::set<int> m_codeParagraphStyles;
    // Code told by its face.
    bool m_fixedPitch = false;  // the font table's entry being read
    std::set<std::string> m_monospaceFaces;
    std::vector<size_t> m_fixedPitchParagraphs;
    size_t m_textParagraphs = 0;
    // Lists.
    std::vector<ListDef> m_listDefs;
    long m_overrideId = 0;
    std::map<int, long> m_overrides;    // \ls number: list id
    std::map<int, int> m_listNumbers;   // \ls number: list of the document
    // Tables.
    bool m_inTable = false;
    int m_tables = 0;
    int m_row = 1;
    int m_cell = 1;
    bool m_rowHeader = false;
    bool m_cellHasParagraph = false;
    // Fields, pictures, footnotes.
    std::string m_fieldInst;
    PictureState m_picture;
    std::string m_propertyName;
    std::string m_propertyValue;
    int m_noteCount = 0;
    Paragraph m_notePara;
    bool m_noteHasParagraph = false;
    bool m_noteStart = false;
    std::vector<Paragraph> m_notes;
    // Sections (their set-up words, from the first) and headers and footers.
    std::vector<std::string> m_sections = std::vector<std::string>(1);
    Paragraph m_partPara;
    bool m_partHasParagraph = false;
    std::string m_author;        // of the comment that follows
    size_t m_mainParagraphs = 0;  // the paragraphs of the main text read so far
};

}  // namespace

void AppendRtfText(std::string& out, std::string_view text, bool breaks, int uc, int codePage) {
    static const char* kHex = "0123456789abcdef";
    // A character by its number (signed, as RTF has it), then as many "?"
    // as the fallback count asks for readers that do not know \u, each
    // written \'3f (as word processors write it: pandoc takes a blank after
    // a plain "?" for part of the fallback); without a fallback a blank ends
    // the number.
    std::string fallback = uc > 0 ? std::string() : std::string(" ");
    for (int i = 0; i < uc; ++i) fallback += "\\'3f";
    auto unicode = [&](uint32_t unit) { out += "\\u" + std::to_string(static_cast<int16_t>(unit)) + fallback; };
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        const uint32_t code = NextTextChar(text, pos);
        if (pos - at > 1) {
            // A character without a Windows-1252 code; beyond U+FFFF the
            // two halves of its UTF-16 pair.
            if (code >= 0x10000) {
                unicode(0xD800 + ((code - 0x10000) >> 10));
                unicode(0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                unicode(code);
            }
            continue;
        }
        const char c = text[at];
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (c == '\t' && breaks) {
            out += "\\tab ";
        } else if (c == '\n' && breaks) {
            out += "\\line ";
        } else if (u < 32) {
            // A control character the file held as text goes back so.
            out += "\\'";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else if (u >= 0x80 && codePage != 1252) {
            // Text in another code page: the character by its number.
            unicode(Cp1252ToUnicode(u));
        } else if (u >= 0x80) {
            out += "\\'";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
}

namespace {

int NfcOf(ListKind kind) {
    switch (kind) {
    case ListKind::Bullet: return 23;
    case ListKind::Decimal: return 0;
    case ListKind::UpperRoman: return 1;
    case ListKind::LowerRoman: return 2;
    case ListKind::UpperAlpha: return 3;
    case ListKind::LowerAlpha: return 4;
    }
    return 23;
}

// The text a list item's number shows, for readers that do not number.
std::string ItemLabel(ListKind kind, int n) {
    switch (kind) {
    case ListKind::Bullet: return "\x95";
    case ListKind::LowerAlpha:
    case ListKind::UpperAlpha: {
        std::string s(1, static_cast<char>((kind == ListKind::LowerAlpha ? 'a' : 'A') + (n - 1) % 26));
        return s + ".";
    }
    case ListKind::LowerRoman:
    case ListKind::UpperRoman: {
        static const char* kRoman[] = {"m", "cm", "d", "cd", "c", "xc", "l", "xl", "x", "ix", "v", "iv", "i"};
        static const int kValues[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
        std::string s;
        int v = std::clamp(n, 1, 3999);
        for (int i = 0; i < 13; ++i) {
            while (v >= kValues[i]) {
                s += kRoman[i];
                v -= kValues[i];
            }
        }
        if (kind == ListKind::UpperRoman) {
            for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return s + ".";
    }
    default: return std::to_string(n) + ".";
    }
}

class RtfWriter {
public:
    explicit RtfWriter(const Document& doc) : m_doc(doc) {}

    std::string Write() {
        for (const Paragraph& p : m_doc.paragraphs) {
            for (const Run& r : p.runs) {
                const std::string face = CleanFaceName(r.format.face);
                if (!face.empty() && m_faceIndex.emplace(face, m_faces.size()).second) m_faces.push_back(face);
                if (r.format.code) m_anyCode = true;
            }
            if (p.code > 0) m_anyCode = true;
        }
        if (m_anyCode && m_faceIndex.emplace("Courier New", m_faces.size()).second) m_faces.push_back("Courier New");
        m_lists = ListsOf(m_doc);
        m_notes = NoteBlocks(m_doc);

        std::string& out = m_out;
        out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        if (m_faces.empty()) out += "{\\f0\\fnil Arial;}";
        for (size_t i = 0; i < m_faces.size(); ++i) {
            out += "{\\f" + std::to_string(i) + "\\fnil ";
            AppendRtfText(out, m_faces[i], false);
            out += ";}";
        }
        out += "}\n{\\stylesheet{\\s0 Normal;}";
        for (int level = 1; level <= kMaxHeading; ++level) {
            out += "{\\s" + std::to_string(level) + "\\sbasedon0\\snext0\\keepn\\outlinelevel" +
                   std::to_string(level - 1) + " heading " + std::to_string(level) + ";}";
        }
        out += "{\\s10\\sbasedon0 List Paragraph;}{\\*\\cs11 Verbatim Char;}{\\*\\cs12\\super footnote reference;}"
               "{\\s13\\sbasedon0 Preformatted Text;}}\n";
        ListTable();
        out += "{\\info{\\title ";
        AppendRtfText(out, m_doc.name, false);
        out += "}}\n";
        if (!m_doc.pageSetup.empty()) {
            SetupWords(m_doc.pageSetup);
            out += "\n";
        }
        // The comments, by the paragraph of the main text they stand in.
        int main = 0;
        for (const Paragraph& p : m_doc.paragraphs) {
            if (p.note != 0 || p.part != 0) continue;
            ++main;
            for (size_t i = 0; i < m_doc.parts.size(); ++i) {
                if (m_doc.parts[i].kind == PartKind::Comment && m_doc.parts[i].anchor == main)
                    m_comments[&p].push_back(static_cast<int>(i + 1));
            }
        }
        Section(1);
        Blocks(BodyBlocks(m_doc), false);
        out += "}\n";
        return out;
    }

private:
    // Control words kept as the document keeps them (Document::pageSetup).
    void SetupWords(const std::string& words) {
        for (size_t at = 0; at < words.size();) {
            size_t end = words.find(' ', at);
            if (end == std::string::npos) end = words.size();
            const std::string word = words.substr(at, end - at);
            // Letters, then a number: what the reader kept, nothing else.
            const size_t letters = word.find_first_not_of("abcdefghijklmnopqrstuvwxyz");
            const bool sound = letters != 0 && (letters == std::string::npos ||
                                                word.find_first_not_of("-0123456789", letters) == std::string::npos);
            if (sound) m_out += "\\" + word;
            at = end + 1;
        }
    }

    // The set-up of a section and its headers and footers; a section after
    // the first begins with the break that ends the one before.
    void Section(int section) {
        if (section > 1) m_out += "\\sect";
        m_section = section;
        const size_t at = static_cast<size_t>(section - 1);
        if (at < m_doc.sectionSetups.size()) SetupWords(m_doc.sectionSetups[at]);
        m_out += "\n";
        for (size_t i = 0; i < m_doc.parts.size(); ++i) {
            const Part& part = m_doc.parts[i];
            if (part.section != section || part.kind == PartKind::Comment) continue;
            const bool header = part.kind == PartKind::Header;
            std::string place = part.place;
            if (!IsHeaderOrFooter(place) || (place.rfind("header", 0) == 0) != header) place = header ? "header" : "footer";
            m_out += "{\\" + place + " ";
            m_inPart = true;
            Blocks(PartBlocks(m_doc, static_cast<int>(i + 1)), false);
            m_inPart = false;
            m_out += "}\n";
        }
    }

    void ListTable() {
        if (m_lists.empty()) return;
        std::string& out = m_out;
        out += "{\\*\\listtable";
        for (const auto& [list, levels] : m_lists) {
            out += "{\\list\\listtemplateid" + std::to_string(list) + "\\listhybrid";
            for (int level = 1; level <= kMaxListLevel; ++level) {
                const ListKind kind = levels.Kind(level);
                const int start = levels.Start(level);
                const int nfc = NfcOf(kind);
                out += "{\\listlevel\\levelnfc" + std::to_string(nfc) + "\\levelnfcn" + std::to_string(nfc) +
                       "\\leveljc0\\levelstartat" + std::to_string(start) + "\\levelfollow0";
                if (kind == ListKind::Bullet) {
                    out += "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}";
                } else {
                    const std::string number = "\\'0" + std::to_string(level - 1);
                    out += "{\\leveltext\\'02" + number + ".;}{\\levelnumbers\\'01;}";
                }
                out += "\\fi-360\\li" + std::to_string(720 * level) + "}";
            }
            out += "\\listid" + std::to_string(list) + "}";
        }
        out += "}\n{\\*\\listoverridetable";
        for (const auto& [list, levels] : m_lists) {
            (void)levels;
            out += "{\\listoverride\\listid" + std::to_string(list) + "\\listoverridecount0\\ls" +
                   std::to_string(list) + "}";
        }
        out += "}\n";
    }

    void Blocks(const std::vector<Block>& blocks, bool inCell) {
        for (size_t i = 0; i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            // The main text of a later section begins after the breaks of
            // the sections before it.
            if (!inCell && !m_inPart) {
                const Paragraph* first = FirstParagraph(b);
                const int section = first ? std::max(first->section, 1) : m_section;
                while (m_section < section) Section(m_section + 1);
            }
            // The last paragraph of a cell ends with the cell.
            m_endsCell = inCell && i + 1 == blocks.size();
            switch (b.kind) {
            case Block::Kind::Paragraph: Para(*b.paragraph, inCell); break;
            case Block::Kind::List: List(b, inCell); break;
            case Block::Kind::Table: Table(b); break;
            case Block::Kind::Code:
                // Paragraphs in a fixed-pitch face, their line breaks kept.
                for (size_t line = 0; line < b.lines.size(); ++line) {
                    m_endsCell = inCell && i + 1 == blocks.size() && line + 1 == b.lines.size();
                    Para(*b.lines[line], inCell);
                }
                break;
            }
        }
    }

    void List(const Block& list, bool inCell) {
        const bool endsCell = m_endsCell;
        for (size_t i = 0; i < list.items.size(); ++i) {
            const ListEntry& item = list.items[i];
            const bool last = i + 1 == list.items.size();
            if (item.paragraph) {
                m_endsCell = endsCell && last && item.children.empty();
                Para(*item.paragraph, inCell);
            }
            for (size_t c = 0; c < item.children.size(); ++c) {
                const Block& child = item.children[c];
                const bool lastChild = endsCell && last && c + 1 == item.children.size();
                m_endsCell = lastChild;
                if (child.kind == Block::Kind::List) {
                    List(child, inCell);
                    continue;
                }
                // A code block inside the item.
                for (size_t line = 0; line < child.lines.size(); ++line) {
                    m_endsCell = lastChild && line + 1 == child.lines.size();
                    Para(*child.lines[line], inCell);
                }
            }
        }
    }

    void Table(const Block& table) {
        std::string& out = m_out;
        const int columns = std::max(table.columns, 1);
        const int width = 9000 / columns;
        for (const TableRow& row : table.rows) {
            std::string def = "\\trowd\\trgaph108";
            if (row.header) def += "\\trhdr";
            for (size_t c = 0; c < row.cells.size(); ++c) {
                def += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs"
                       "\\brdrw10\\cellx" + std::to_string(width * static_cast<int>(c + 1));
            }
            out += def + "\n";
            for (const std::vector<Block>& cell : row.cells) {
                if (cell.empty()) out += "\\pard\\plain\\intbl\\cell\n";
                else Blocks(cell, true);
            }
            out += def + "\\row\n";
        }
        out += "\\pard\\plain\n";
    }

    void Para(const Paragraph& p, bool inCell) {
        std::string& out = m_out;
        out += "\\pard\\plain";
        const bool heading = p.heading >= 1 && p.heading <= kMaxHeading;
        if (heading) out += "\\s" + std::to_string(p.heading) + "\\keepn\\outlinelevel" + std::to_string(p.heading - 1);
        else if (p.code > 0) out += "\\s13";
        else if (p.list.level > 0) out += "\\s10";
        if (inCell) out += "\\intbl";
        if (p.list.level > 0 && p.code > 0) {
            // A code block inside a list item: indented as the item's text,
            // without a number of its own.
            out += "\\li" + std::to_string(720 * p.list.level);
        } else if (p.list.level > 0) {
            out += "\\ls" + std::to_string(p.list.list) + "\\ilvl" + std::to_string(p.list.level - 1) + "\\fi-360\\li" +
                   std::to_string(720 * p.list.level);
            int& n = m_counters[{p.list.list, p.list.level}];
            n = n == 0 ? p.list.start : n + 1;
            // Deeper levels begin again under each item.
            for (int deeper = p.list.level + 1; deeper <= kMaxListLevel; ++deeper) m_counters[{p.list.list, deeper}] = 0;
            out += "{\\listtext\\pard\\plain ";
            AppendRtfText(out, ItemLabel(p.list.kind, n), false);
            out += "\\tab}";
        }
        // A blank ends the last control word; after a group it would be text.
        if (out.back() != '}') out += " ";
        Runs(p);
        if (const auto comments = m_comments.find(&p); comments != m_comments.end() && !m_inPart) {
            for (const int part : comments->second) Comment(part);
        }
        out += m_endsCell ? "\\cell\n" : "\\par\n";
    }

    // A comment at the place it stands: its author and its paragraphs.
    void Comment(int part) {
        const Part& comment = m_doc.parts[static_cast<size_t>(part - 1)];
        m_out += "{\\*\\atnid }{\\*\\atnauthor ";
        AppendRtfText(m_out, comment.author, false);
        m_out += "}\\chatn{\\*\\annotation ";
        m_inPart = true;
        const bool endsCell = m_endsCell;
        m_endsCell = false;
        Blocks(PartBlocks(m_doc, part), false);
        m_endsCell = endsCell;
        m_inPart = false;
        m_out += "}";
    }

    void Runs(const Paragraph& p) {
        std::string& out = m_out;
        size_t i = 0;
        while (i < p.runs.size()) {
            const std::string& field = p.runs[i].kind == RunKind::Text ? p.runs[i].format.field : std::string();
            if (!field.empty()) {
                // The runs of one field's shown text as its result.
                out += "{\\field{\\*\\fldinst {";
                AppendRtfText(out, field, false);
                out += "}}{\\fldrslt {";
                while (i < p.runs.size() && p.runs[i].kind == RunKind::Text && p.runs[i].format.field == field)
                    RunRtf(p.runs[i++]);
                out += "}}}";
                continue;
            }
            const std::string& link = p.runs[i].kind == RunKind::NoteRef ? std::string() : p.runs[i].format.link;
            if (link.empty()) {
                RunRtf(p.runs[i++]);
                continue;
            }
            // The runs of one link as the result of a field.
            out += "{\\field{\\*\\fldinst {HYPERLINK \"";
            AppendRtfText(out, link, false);
            out += "\"}}{\\fldrslt {";
            while (i < p.runs.size() && p.runs[i].kind != RunKind::NoteRef && p.runs[i].format.link == link)
                RunRtf(p.runs[i++]);
            out += "}}}";
        }
    }

    void RunRtf(const Run& r) {
        std::string& out = m_out;
        const Format& f = r.format;
        std::string words;
        if (f.code) words += "\\cs11";
        if (f.bold) words += "\\b";
        if (f.italic) words += "\\i";
        if (f.underline) words += "\\ul";
        if (f.baseline == Baseline::Superscript && r.kind != RunKind::NoteRef) words += "\\super";
        if (f.baseline == Baseline::Subscript && r.kind != RunKind::NoteRef) words += "\\sub";
        std::string face = CleanFaceName(f.face);
        if (face.empty() && f.code) face = "Courier New";
        if (!face.empty()) {
            // Every face of a run went into the font table above.
            const auto at = m_faceIndex.find(face);
            if (QZ_CHECK(at != m_faceIndex.end())) words += "\\f" + std::to_string(at->second);
        }
        if (f.halfPoints > 0) words += "\\fs" + std::to_string(f.halfPoints);
        if (r.kind == RunKind::NoteRef) {
            out += "{" + words + "\\cs12\\super\\chftn}{\\footnote\\pard\\plain {\\cs12\\super\\chftn} ";
            Note(r.object);
            out += "}";
            return;
        }
        out += "{" + words + (words.empty() ? "" : " ");
        if (r.kind == RunKind::Image) Picture(r.object);
        else AppendRtfText(out, r.text, true);
        out += "}";
    }

    // A footnote's text at its mark: its paragraphs, the last one ending
    // with the note.
    void Note(int number) {
        const auto it = std::find_if(m_notes.begin(), m_notes.end(), [&](const NoteText& n) { return n.note == number; });
        if (it == m_notes.end() || m_notesWritten.count(number)) return;
        m_notesWritten.insert(number);
        bool first = true;
        for (const Block& b : it->blocks) {
            // Lists, tables and code in a note are kept as their paragraphs.
            std::vector<const Paragraph*> paras;
            if (b.kind == Block::Kind::Paragraph) paras.push_back(b.paragraph);
            paras.insert(paras.end(), b.lines.begin(), b.lines.end());
            for (const ListEntry& item : b.items) {
                if (item.paragraph) paras.push_back(item.paragraph);
            }
            for (const TableRow& row : b.rows) {
                for (const auto& cell : row.cells) {
                    for (const Block& c : cell) {
                        if (c.paragraph) paras.push_back(c.paragraph);
                    }
                }
            }
            for (const Paragraph* p : paras) {
                if (!first) m_out += "\\par\\pard\\plain ";
                first = false;
                Runs(*p);
            }
        }
    }

    void Picture(int number) {
        if (number < 1 || number > static_cast<int>(m_doc.images.size())) return;
        const Image& image = m_doc.images[static_cast<size_t>(number - 1)];
        const char* blip = image.mime == "image/png" ? "\\pngblip" : image.mime == "image/jpeg" ? "\\jpegblip" : nullptr;
        if (!blip) return;  // what RTF cannot hold is said by the caller
        int width = 0, height = 0;
        ShownSize(image, width, height);
        std::string& out = m_out;
        out += "{\\*\\shppict{\\pict";
        if (!image.description.empty()) {
            out += "{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv ";
            AppendRtfText(out, image.description, false);
            out += "}}}";
        }
        out += blip;
        out += "\\picwgoal" + std::to_string(width * 2 / 5) + "\\pichgoal" + std::to_string(height * 2 / 5) + "\n";
        static const char* kHex = "0123456789abcdef";
        for (size_t i = 0; i < image.data.size(); ++i) {
            const unsigned char u = static_cast<unsigned char>(image.data[i]);
            out += kHex[u >> 4];
            out += kHex[u & 15];
            if (i % 64 == 63) out += '\n';
        }
        out += "}}";
    }

    const Document& m_doc;
    std::string m_out;
    std::vector<std::string> m_faces;
    std::map<std::string, size_t> m_faceIndex;
    bool m_anyCode = false;
    std::map<int, ListLevels> m_lists;
    std::map<std::pair<int, int>, int> m_counters;  // (list, level): number of the last item
    std::vector<NoteText> m_notes;
    std::set<int> m_notesWritten;
    bool m_endsCell = false;
    int m_section = 1;     // the section being written
    bool m_inPart = false;  // a header, footer or comment is being written
    std::map<const Paragraph*, std::vector<int>> m_comments;  // the comments at the end of a paragraph
};

}  // namespace

bool LooksLikeRtf(std::string_view bytes) { return bytes.substr(0, 5) == "{\\rtf"; }

bool IsRtfCharacterWord(std::string_view name) { return IsCharWord(name); }

bool EndsInControlWord(std::string_view bytes) {
    size_t at = bytes.size();
    while (at > 0 && std::isdigit(static_cast<unsigned char>(bytes[at - 1]))) --at;
    if (at > 0 && bytes[at - 1] == '-' && at < bytes.size()) --at;
    const size_t letters = at;
    while (at > 0 && std::isalpha(static_cast<unsigned char>(bytes[at - 1]))) --at;
    if (at == letters || at == 0 || bytes[at - 1] != '\\') return false;
    // The backslash starts a control word unless it is itself escaped.
    size_t slashes = 0;
    while (at > slashes && bytes[at - 1 - slashes] == '\\') ++slashes;
    return slashes % 2 == 1;
}

int32_t ReadRtf(std::string_view bytes, Document& doc) {
    doc = Document{};
    RtfReader reader(bytes, doc);
    const int32_t code = reader.Read();
    if (code != MDF_OK) doc = Document{};
    return code;
}

int32_t ReadRtfTraced(std::string_view bytes, Document& doc, RtfTraces& traces) {
    doc = Document{};
    traces = RtfTraces{};
    RtfReader reader(bytes, doc, &traces);
    const int32_t code = reader.Read();
    if (code != MDF_OK) {
        doc = Document{};
        traces = RtfTraces{};
    }
    return code;
}

std::string WriteRtf(const Document& doc) { return RtfWriter(doc).Write(); }

}  // namespace mdfconv
