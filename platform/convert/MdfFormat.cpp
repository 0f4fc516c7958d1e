#include "platform/convert/MdfFormat.h"

#include <tuple>

#include "platform/check/SoftCheck.h"
#include "platform/convert/Base64.h"
#include "platform/convert/Checksum.h"
#include "platform/convert/Detect.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/PairMerger.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace mdfconv {
namespace {

constexpr int kFirstFont = 4096;
constexpr int kNormalStyle = 1024;
constexpr int kListStyle = kNormalStyle + 1 + kMaxHeading;
constexpr int HeadingStyle(int level) { return kNormalStyle + level; }
constexpr int kDefaultHalfPoints = 24;
constexpr const char* kDefaultFace = "Arial";
constexpr size_t kMaxName = 255;

// One tag: group and code letters, the on digit and its values as read.
struct Tag {
    char group = 0;
    char code = 0;
    bool on = false;
    std::vector<std::string> texts;  // 's' values in order
    std::vector<long> numbers;       // 'n', 'v' and 'l' values in order
};

// Reads the values of a tag from `pos` (just after the on digit) through the
// closing '>'. False when the tag is malformed or cut short.
bool ReadValues(std::string_view s, size_t& pos, Tag& tag) {
    while (pos < s.size()) {
        const char kind = s[pos++];
        if (kind == '>') return true;
        if (kind == 'n' || kind == 'v') {
            long sign = 1;
            if (kind == 'v') {
                if (pos >= s.size() || (s[pos] != '+' && s[pos] != '-')) return false;
                sign = s[pos] == '-' ? -1 : 1;
                ++pos;
            }
            const size_t digits = kind == 'n' ? 4 : 8;
            if (s.size() - pos < digits) return false;
            long value = 0;
            for (size_t i = 0; i < digits; ++i) {
                const char d = s[pos + i];
                if (d < '0' || d > '9') return false;
                value = value * 10 + (d - '0');
            }
            pos += digits;
            tag.numbers.push_back(sign * value);
        } else if (kind == 'l') {
            if (pos >= s.size() || (s[pos] != '0' && s[pos] != '1')) return false;
            tag.numbers.push_back(s[pos++] - '0');
        } else if (kind == 's') {
            if (pos >= s.size() || s[pos] != '"') return false;
            const size_t close = s.find_first_of("\">", pos + 1);
            if (close == std::string_view::npos || s[close] != '"') return false;
            tag.texts.emplace_back(s.substr(pos + 1, close - pos - 1));
            pos = close + 1;
        } else if (kind == 'b') {
            // Binary values are carried by nothing this library writes; skip
            // them up to the tag's end.
            const size_t close = s.find('>', pos);
            if (close == std::string_view::npos) return false;
            pos = close;
        } else {
            return false;
        }
    }
    return false;
}

bool ReadTag(std::string_view s, size_t& pos, Tag& tag) {
    // s[pos] is '<'.
    if (s.size() - pos < 4) return false;
    tag.group = s[pos + 1];
    tag.code = s[pos + 2];
    const char digit = s[pos + 3];
    if (digit != '0' && digit != '1') return false;
    tag.on = digit == '1';
    pos += 4;
    return ReadValues(s, pos, tag);
}

// Page set-up words (see Document::pageSetup) as the document keeps them:
// letters, digits, minus signs and single blanks, at most kMaxSetup
// characters; anything else ends the words kept.
constexpr size_t kMaxSetup = 8000;
std::string CleanSetup(std::string_view words) {
    std::string out;
    for (char c : words.substr(0, kMaxSetup)) {
        const bool word = std::isalnum(static_cast<unsigned char>(c)) || c == '-';
        if (!word && c != ' ') break;
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A field's instruction as an MDF text value holds it: "%", quotation
// marks, angle brackets and control characters as %XX escapes.
std::string FieldValue(std::string_view instr) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (char c : instr) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '%' || c == '"' || c == '<' || c == '>' || u < 32) {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// Headers, footers and sections a document may number; a number beyond
// them in a file is not kept.
constexpr long kMaxParts = 9999;

// Text of a run with its three-digit escapes decoded; line ends become LF.
void AppendRunText(std::string_view run, std::string& out) {
    for (size_t i = 0; i < run.size(); ++i) {
        char c = run[i];
        if (c == '\\' && run.size() - i > 3 && std::isdigit(static_cast<unsigned char>(run[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(run[i + 2])) &&
            std::isdigit(static_cast<unsigned char>(run[i + 3]))) {
            const int v = (run[i + 1] - '0') * 100 + (run[i + 2] - '0') * 10 + (run[i + 3] - '0');
            if (v <= 255) {
                c = static_cast<char>(v);
                i += 3;
            }
        }
        if (c == '\r') {
            if (i + 1 < run.size() && run[i + 1] == '\n') continue;
            c = '\n';
        }
        if (c == '\0') continue;
        out += c;
    }
}

struct FontEntry {
    std::string face;
    int halfPoints = 0;
};

// Names of the styles the library writes; a style of another name is body
// text.
constexpr const char* kListStyleName = "List Paragraph";

// The heading level a style name stands for ("Heading 2": 2); 0 for none.
int HeadingOfStyle(std::string_view name) {
    constexpr std::string_view kPrefix = "heading ";
    if (name.size() != kPrefix.size() + 1) return 0;
    for (size_t i = 0; i < kPrefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != kPrefix[i]) return 0;
    }
    const char digit = name.back();
    return digit >= '1' && digit <= '0' + kMaxHeading ? digit - '0' : 0;
}

// A picture's text values: 0 MIME type, 1 description, 2 reference.
constexpr size_t kImageTexts = 3;
// The base64 text of a picture's bytes goes into tags of at most this many
// characters, so that each stays a short piece of the document's header.
constexpr size_t kImageChunk = 3072;

// The file a document was read from (Document::package) travels the same
// way: "dK" names its format and byte count, "dk" tags after it hold its
// base64 text in order. "dC" before them names the file by its checksum
// (the algorithm, then the digest), so that whatever becomes of the copy
// the project knows which file its original is.
constexpr const char* kPackageNames[] = {"", "docx", "odt", "html", "rtf"};
constexpr const char* kChecksumKind = "sha256";

bool IsChecksum(std::string_view text) {
    return text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

PackageFormat PackageFormatNamed(std::string_view name) {
    for (size_t i = 1; i < std::size(kPackageNames); ++i) {
        if (name == kPackageNames[i]) return static_cast<PackageFormat>(i);
    }
    return PackageFormat::None;
}

// The language of a document's text ("dG"), as a language tag: letters,
// digits and hyphens, at most 35 characters; empty for anything else.
std::string CleanLanguageTag(std::string_view tag) {
    if (tag.empty() || tag.size() > 35) return {};
    for (char c : tag) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return {};
    }
    return std::string(tag);
}

// The text a kept element shows, as a tag's text value holds it: the
// characters a value cannot hold (and the backslash) as a backslash and
// three digits, as in text runs.
std::string ShownValue(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 1000)) {
        if (c == '"' || c == '<' || c == '>' || c == '\\' || c == '\r' || c == '\n' || c == '\0') {
            const int v = static_cast<unsigned char>(c);
            out += '\\';
            out += static_cast<char>('0' + v / 100);
            out += static_cast<char>('0' + v / 10 % 10);
            out += static_cast<char>('0' + v % 10);
        } else {
            out += c;
        }
    }
    return out;
}

// The largest number Signed8 writes.
constexpr size_t kLargestSigned8 = 99999999;

// A byte count written as decimal digits; -1 for any other text.
long long ParseSize(std::string_view text) {
    if (text.empty() || text.size() > 12) return -1;
    long long v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

class MdfReaderState {
public:
    explicit MdfReaderState(Document& doc) : m_doc(doc) {}

    int32_t Read(std::string_view s) {
        size_t pos = 0;
        bool header = true;
        bool sawHeaderTag = false;
        bool inStyle = false;
        while (pos < s.size()) {
            if (s[pos] != '<') {
                const size_t next = s.find('<', pos);
                const size_t end = next == std::string_view::npos ? s.size() : next;
                std::string text;
                AppendRunText(s.substr(pos, end - pos), text);
                if (!sawHeaderTag || inStyle) return MDF_BADMDFFORMAT;
                header = false;
                m_doc.Last().Append(m_format, text);
                pos = end;
                continue;
            }
            Tag tag;
            if (!ReadTag(s, pos, tag)) return MDF_BADMDFFORMAT;
            if (!sawHeaderTag) {
                if (tag.group != 'd' || tag.code != 'x') return MDF_BADMDFFORMAT;
                sawHeaderTag = true;
                continue;
            }
            if (inStyle) {
                // The tags of a style definition, through its closing "df".
                if (tag.group == 'd' && tag.code == 'f') inStyle = false;
                continue;
            }
            if (tag.group == 'd') {
                // A document tag after the body has begun ends the body.
                if (!header) break;
                if (tag.code == 'e') inStyle = true;
                HeaderTag(tag);
                continue;
            }
            if (tag.group == 'e' && header) continue;
            header = false;
            BodyTag(tag);
        }
        if (!sawHeaderTag || inStyle) return MDF_BADMDFFORMAT;
        FinishImages();
        FinishPackage();
        return MDF_OK;
    }

private:
    void HeaderTag(const Tag& tag) {
        if (tag.code == 'a' && !tag.texts.empty()) {
            m_doc.name = tag.texts[0].substr(0, kMaxName);
        } else if (tag.code == 'h' && !tag.numbers.empty()) {
            FontEntry font;
            font.face = tag.texts.empty() ? std::string() : CleanFaceName(tag.texts[0]);
            const long size = tag.numbers.size() > 1 ? tag.numbers[1] : 0;
            font.halfPoints = size > 0 && size <= kMaxHalfPoints ? static_cast<int>(size) : 0;
            m_fonts[tag.numbers[0]] = font;
        } else if (tag.code == 'e' && !tag.numbers.empty() && !tag.texts.empty()) {
            // A style definition: only its name says something here.
            if (const int level = HeadingOfStyle(tag.texts[0])) m_headingStyles[tag.numbers[0]] = level;
        } else if (tag.code == 'P' && !tag.texts.empty()) {
            m_doc.pageSetup = CleanSetup(tag.texts[0]);
        } else if (tag.code == 'Q' && !tag.numbers.empty() && !tag.texts.empty()) {
            const long section = tag.numbers[0];
            if (section < 1 || section > kMaxParts) return;
            if (m_doc.sectionSetups.size() < static_cast<size_t>(section)) m_doc.sectionSetups.resize(static_cast<size_t>(section));
            m_doc.sectionSetups[static_cast<size_t>(section - 1)] = CleanSetup(tag.texts[0]);
        } else if (tag.code == 'R' && tag.numbers.size() >= 3 && !tag.texts.empty()) {
            const long part = tag.numbers[0], kind = tag.numbers[1], section = tag.numbers[2];
            if (part < 1 || part > kMaxParts || kind < 1 || kind > 3) return;
            if (m_doc.parts.size() < static_cast<size_t>(part)) m_doc.parts.resize(static_cast<size_t>(part));
            Part& p = m_doc.parts[static_cast<size_t>(part - 1)];
            p.kind = static_cast<PartKind>(kind);
            p.section = section >= 1 && section <= kMaxParts ? static_cast<int>(section) : 1;
            p.place = tag.texts[0].substr(0, kMaxName);
            p.anchor = tag.numbers.size() > 3 && tag.numbers[3] > 0 ? static_cast<int>(tag.numbers[3]) : 0;
            p.author = tag.texts.size() > 1 ? tag.texts[1].substr(0, kMaxName) : std::string();
        } else if (tag.code == 'S' && !tag.numbers.empty()) {
            m_doc.simplified |= static_cast<uint16_t>(tag.numbers[0]);
        } else if (tag.code == 'L' && !tag.numbers.empty()) {
            m_doc.packageSimplified |= static_cast<uint16_t>(tag.numbers[0]);
        } else if (tag.code == 'M' && !tag.texts.empty() && m_doc.unreadParts.size() < static_cast<size_t>(kMaxParts)) {
            m_doc.unreadParts.push_back(tag.texts[0].substr(0, kMaxName));
        } else if (tag.code == 'G' && !tag.texts.empty()) {
            m_doc.language = CleanLanguageTag(tag.texts[0]);
        } else if (tag.code == 'I' && !tag.numbers.empty() && tag.texts.size() >= kImageTexts) {
            PendingImage& image = m_images[tag.numbers[0]];
            image.image.mime = tag.texts[0].substr(0, 64);
            image.image.description = tag.texts[1];
            image.image.reference = tag.texts[2].substr(0, kMaxLinkLength);
            image.image.width = tag.numbers.size() > 1 ? ClampSize(tag.numbers[1]) : 0;
            image.image.height = tag.numbers.size() > 2 ? ClampSize(tag.numbers[2]) : 0;
        } else if (tag.code == 'J' && !tag.numbers.empty() && !tag.texts.empty()) {
            auto it = m_images.find(tag.numbers[0]);
            if (it != m_images.end() && it->second.base64.size() + tag.texts[0].size() <= kMaxImageBytes / 3 * 4 + 4)
                it->second.base64 += tag.texts[0];
        } else if (tag.code == 'C') {
            // A checksum of another kind is none this reader can check.
            if (tag.texts.size() >= 2 && tag.texts[0] == kChecksumKind && IsChecksum(tag.texts[1]))
                m_checksum = tag.texts[1];
        } else if (tag.code == 'T') {
            m_doc.sourceText = true;
        } else if (tag.code == 'K') {
            m_packageSeen = true;
            if (tag.texts.empty() || tag.numbers.empty()) return;
            m_packageFormat = PackageFormatNamed(tag.texts[0]);
            // A size past what the number's eight digits hold is written
            // as a text after it.
            const long long size = tag.texts.size() > 1 ? ParseSize(tag.texts[1]) : tag.numbers[0];
            m_packageBytes =
                size > 0 && static_cast<unsigned long long>(size) <= kMdfMaxPackageBytes ? static_cast<size_t>(size) : 0;
            m_packageBase64.clear();
        } else if (tag.code == 'k') {
            m_packageSeen = true;
            // A chunk more than the byte count holds (one written twice)
            // makes the file another: it is damaged, not cut.
            if (tag.texts.empty() || m_packageFormat == PackageFormat::None ||
                m_packageBase64.size() + tag.texts[0].size() > m_packageBytes / 3 * 4 + 4)
                m_packageOverflow = true;
            else
                m_packageBase64 += tag.texts[0];
        }
        // Page tags are not needed.
    }

    static int ClampSize(long v) { return v > 0 && v <= 100 * 3600 ? static_cast<int>(v) : 0; }

    // The pictures of the header, numbered as they are in the body; one
    // whose bytes do not decode is left out and reported.
    void FinishImages() {
        for (auto& [number, pending] : m_images) {
            Image image = std::move(pending.image);
            if (!pending.base64.empty() && !Base64Decode(pending.base64, image.data)) image.data.clear();
            if (image.data.empty() && image.reference.empty()) {
                m_doc.simplified |= kSimplifiedImages;
                continue;
            }
            const int kept = m_doc.AddImage(std::move(image));
            if (kept > 0) m_imageNumbers[number] = kept;
        }
        // Marks of pictures that are not kept are dropped.
        for (Paragraph& p : m_doc.paragraphs) {
            std::vector<Run> runs;
            for (Run& r : p.runs) {
                if (r.kind == RunKind::Image) {
                    auto it = m_imageNumbers.find(r.object);
                    if (it == m_imageNumbers.end()) {
                        m_doc.simplified |= kSimplifiedImages;
                        continue;
                    }
                    r.object = it->second;
                }
                runs.push_back(std::move(r));
            }
            p.runs = std::move(runs);
        }
    }

    // The original file, when all of it came through. A file cut short or
    // damaged (a wrong character, a chunk missing or written twice, a
    // wrong byte count or format, no "dK" header), one whose bytes are not
    // those the checksum names, or not a file of the format the header
    // names, is not used; the document says it was damaged, so that a
    // save in its format says so rather than writing a new file or
    // writing into another document.
    void FinishPackage() {
        m_doc.packageChecksum = m_checksum;
        std::string bytes;
        if (m_packageFormat != PackageFormat::None && !m_packageOverflow && Base64Decode(m_packageBase64, bytes) &&
            bytes.size() == m_packageBytes && (m_checksum.empty() || Sha256Hex(bytes) == m_checksum) &&
            IsPackageOf(m_packageFormat, bytes)) {
            m_doc.package = std::move(bytes);
            m_doc.packageFormat = m_packageFormat;
            return;
        }
        std::string().swap(m_packageBase64);
        std::string().swap(bytes);
        // A document without any trace of an original is one of another
        // format. One whose original left a trace (its lines, its checksum,
        // or paragraphs naming places in it, which only a kept original
        // gives) lacks it: the anchors stay, and the original file on disk,
        // if the user gives it, can take the translation in its place.
        const bool anchored = std::any_of(m_doc.paragraphs.begin(), m_doc.paragraphs.end(),
                                          [](const Paragraph& p) { return !p.anchor.empty(); });
        if (!m_packageSeen && m_checksum.empty() && !anchored) return;
        m_doc.packageDamaged = true;
        m_doc.packageFormat = m_packageFormat;
        m_doc.packageSize = m_packageBytes;
    }

    static std::string DecodeShown(std::string_view value) {
        std::string out;
        AppendRunText(value, out);
        return out;
    }

    long Number(const Tag& tag, size_t i) const { return i < tag.numbers.size() ? tag.numbers[i] : 0; }
    int Item(const Tag& tag, size_t i) const {
        const long v = Number(tag, i);
        return v > 0 ? static_cast<int>(v) : 0;
    }

    void BodyTag(const Tag& tag) {
        const long first = Number(tag, 0);
        if (tag.group == 'p') {
            ParagraphTag(tag);
        } else if (tag.group == 'e' && tag.code == 'c') {
            m_format = Format{};
        } else if (tag.group == 'c') {
            switch (tag.code) {
            case 'a': m_format.bold = first != 0; break;
            case 'b': m_format.italic = first != 0; break;
            case 'k': m_format.underline = first != 0; break;
            case 'V': m_format.code = first != 0; break;
            case 'P':
                m_format.baseline = first == 1   ? Baseline::Superscript
                                    : first == 2 ? Baseline::Subscript
                                                 : Baseline::Normal;
                break;
            case 'H': m_format.link = tag.texts.empty() ? std::string() : tag.texts[0].substr(0, kMaxLinkLength); break;
            // The path of pairs from the outermost: the run names the
            // innermost (an older file's one number is that).
            case 'R': m_format.look = tag.numbers.empty() ? 0 : Item(tag, tag.numbers.size() - 1); break;
            case 'Q': m_format.field = tag.texts.empty() ? std::string() : PercentDecoded(tag.texts[0]); break;
            case 'I':
                if (first > 0)
                    m_doc.Last().AppendObject(m_format, RunKind::Image, static_cast<int>(first), Item(tag, 1));
                break;
            case 'N':
                if (first > 0)
                    m_doc.Last().AppendObject(m_format, RunKind::NoteRef, static_cast<int>(first), Item(tag, 1));
                break;
            case 'O':
                // On: the text that follows shows a kept element (0 ends
                // it); off: a kept element that shows no text of its own.
                if (tag.on)
                    m_format.item = Item(tag, 0);
                else
                    m_doc.Last().AppendKept(m_format, Item(tag, 0),
                                            tag.texts.empty() ? std::string() : DecodeShown(tag.texts[0]));
                break;
            case 'g': {
                auto it = m_fonts.find(first);
                if (it != m_fonts.end()) {
                    m_format.face = it->second.face;
                    m_format.halfPoints = it->second.halfPoints;
                }
                break;
            }
            default: break;
            }
        }
    }

    // The paragraph style begins a paragraph; the structure tags after it
    // say where the paragraph stands.
    void ParagraphTag(const Tag& tag) {
        if (tag.code == 'a') {
            m_doc.AddParagraph();
            m_format = Format{};
            auto it = m_headingStyles.find(Number(tag, 0));
            if (it != m_headingStyles.end()) m_doc.paragraphs.back().heading = it->second;
            return;
        }
        Paragraph& p = m_doc.Last();
        if (tag.code == 'L') {
            const long level = Number(tag, 0), kind = Number(tag, 1), list = Number(tag, 2);
            if (level < 1 || list < 1) return;
            p.list.level = static_cast<int>(std::min<long>(level, kMaxListLevel));
            p.list.kind = kind >= 1 && kind <= static_cast<long>(ListKind::UpperRoman) ? static_cast<ListKind>(kind)
                                                                                         : ListKind::Bullet;
            p.list.list = static_cast<int>(list);
            p.list.start = static_cast<int>(std::max<long>(Number(tag, 3), 0));
        } else if (tag.code == 'T') {
            const long table = Number(tag, 0), row = Number(tag, 1), cell = Number(tag, 2);
            if (table < 1 || row < 1 || cell < 1) return;
            p.cell = CellPlace{static_cast<int>(table), static_cast<int>(row), static_cast<int>(cell),
                               Number(tag, 3) != 0};
        } else if (tag.code == 'F') {
            if (Number(tag, 0) > 0) p.note = static_cast<int>(Number(tag, 0));
        } else if (tag.code == 'V') {
            if (Number(tag, 0) > 0) p.code = static_cast<int>(Number(tag, 0));
        } else if (tag.code == 'H') {
            // A header's or footer's paragraph: one the file's head names.
            const long part = Number(tag, 0);
            if (part > 0 && static_cast<size_t>(part) <= m_doc.parts.size()) p.part = static_cast<int>(part);
        } else if (tag.code == 'S') {
            const long section = Number(tag, 0);
            if (section > 1 && section <= kMaxParts) p.section = static_cast<int>(section);
        } else if (tag.code == 'X' && !tag.texts.empty()) {
            p.anchor = tag.texts[0].substr(0, kMaxName);
        }
    }

    struct PendingImage {
        Image image;
        std::string base64;
    };

    Document& m_doc;
    Format m_format;
    std::map<long, FontEntry> m_fonts;
    std::map<long, int> m_headingStyles;  // style number: heading level
    std::map<long, PendingImage> m_images;
    std::map<long, int> m_imageNumbers;  // number in the file: number kept
    PackageFormat m_packageFormat = PackageFormat::None;
    size_t m_packageBytes = 0;
    std::string m_packageBase64;
    bool m_packageSeen = false;      // a "dK" or "dk" tag was read
    bool m_packageOverflow = false;  // a chunk did not fit, or came without its header
    std::string m_checksum;          // "dC": the original's, when given
};

// A text value cannot hold a double quote or a '>', nor line ends.
std::string TextValue(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, kMaxName)) {
        if (c == '"') c = '\'';
        if (c == '>') c = ')';
        if (c == '\r' || c == '\n' || c == '\t' || c == '\0') c = ' ';
        out += c;
    }
    return "s\"" + out + "\"";
}

std::string Number4(long v) {
    std::string s = "n0000";
    v = v < 0 ? 0 : v % 10000;
    for (int i = 4; i >= 1; --i, v /= 10) s[i] = static_cast<char>('0' + v % 10);
    return s;
}

std::string Signed8(long v) {
    std::string s = "v+00000000";
    if (v < 0) {
        s[1] = '-';
        v = -v;
    }
    v %= 100000000;
    for (int i = 9; i >= 2; --i, v /= 10) s[i] = static_cast<char>('0' + v % 10);
    return s;
}

// A number that names a paragraph's pair or kept element: in four digits
// where they hold it, as every older file has it, else in eight, so that a
// paragraph of more than 9999 of them keeps each apart.
std::string ItemNumber(long v) { return v > 9999 ? Signed8(v) : Number4(v); }

void AppendEscaped(std::string& out, std::string_view text) {
    // The text between two characters that need escaping goes in at once.
    for (;;) {
        const size_t special = text.find_first_of(std::string_view("<>\\\0", 4));
        out.append(text.substr(0, special));
        if (special == std::string_view::npos) return;
        switch (text[special]) {
        case '<': out += "\\060"; break;
        case '>': out += "\\062"; break;
        case '\\': out += "\\092"; break;
        default: break;  // a NUL is dropped
        }
        text.remove_prefix(special + 1);
    }
}

// A font of the table: a face and a size together.
std::pair<std::string, int> FontKey(const Format& f) {
    return {f.face.empty() ? std::string(kDefaultFace) : f.face,
            f.halfPoints > 0 ? f.halfPoints : kDefaultHalfPoints};
}

bool HasFont(const Format& f) { return !f.face.empty() || f.halfPoints > 0; }

}  // namespace

bool SameCarriedFormat(const Format& a, const Format& b) {
    Format x = a, y = b;
    x.face = y.face = std::string();
    x.halfPoints = y.halfPoints = 0;
    return x == y && FontKey(a) == FontKey(b);
}

Format CarriedFormat(Format format) {
    if (HasFont(format)) std::tie(format.face, format.halfPoints) = FontKey(format);
    return format;
}

bool LooksLikeMdf(std::string_view bytes) {
    return bytes.size() >= 4 && bytes.substr(0, 3) == "<dx" && (bytes[3] == '0' || bytes[3] == '1');
}

int32_t ReadMdf(std::string_view bytes, Document& doc) {
    doc = Document{};
    MdfReaderState state(doc);
    const int32_t code = state.Read(bytes);
    if (code != MDF_OK) doc = Document{};
    return code;
}

std::string WriteMdf(const Document& doc) {
    std::string all;
    WriteMdf(doc, [&all](std::string_view piece) { all.append(piece); });
    return all;
}

MdfWriter::MdfWriter(const Document& doc, std::function<void(std::string_view piece)> write)
    : m_write(std::move(write)) {
    // The font table: one entry per face and size, numbered in order of use.
    std::vector<std::pair<std::string, int>> order;
    bool headings[kMaxHeading + 1] = {};
    bool lists = false;
    for (const Paragraph& p : doc.paragraphs) {
        if (p.heading >= 1 && p.heading <= kMaxHeading) headings[p.heading] = true;
        if (p.list.level > 0) lists = true;
        for (const Run& r : p.runs) {
            if (!HasFont(r.format)) continue;
            const auto key = FontKey(r.format);
            if (m_fonts.emplace(key, kFirstFont + static_cast<int>(order.size())).second) order.push_back(key);
        }
    }

    std::string& out = m_out;
    out = "<dx0s\"MDF file\">";
    out += "<da0" + TextValue(doc.name) + ">";
    out += "<db0" + Signed8(39600) + Signed8(30600) + "><dc0l0>";
    if (doc.simplified) out += "<dS0" + Number4(doc.simplified) + ">";
    // The page set-up, sections, headers and footers a reader kept.
    if (!doc.pageSetup.empty()) out += "<dP0s\"" + CleanSetup(doc.pageSetup) + "\">";
    for (size_t i = 0; i < doc.sectionSetups.size() && static_cast<long>(i) < kMaxParts; ++i)
        out += "<dQ0" + Number4(static_cast<long>(i + 1)) + "s\"" + CleanSetup(doc.sectionSetups[i]) + "\">";
    for (size_t i = 0; i < doc.parts.size() && static_cast<long>(i) < kMaxParts; ++i) {
        const Part& part = doc.parts[i];
        out += "<dR0" + Number4(static_cast<long>(i + 1)) + Number4(static_cast<int>(part.kind)) + Number4(part.section) +
               TextValue(part.place) + Signed8(part.anchor) + TextValue(part.author) + ">";
    }
    if (doc.packageSimplified) out += "<dL0" + Number4(doc.packageSimplified) + ">";
    for (size_t i = 0; i < doc.unreadParts.size() && static_cast<long>(i) < kMaxParts; ++i)
        out += "<dM0" + TextValue(doc.unreadParts[i]) + ">";
    if (const std::string language = CleanLanguageTag(doc.language); !language.empty())
        out += "<dG0" + TextValue(language) + ">";
    // The font added last comes first, as in the program's own font tables.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        out += "<dh0" + Number4(FontNumber(*it)) + TextValue(CleanFaceName(it->first)) + "s\"\"" +
               Number4(it->second) + "s\"\">";
    }
    // Pictures: what they are, then their bytes in pieces.
    for (size_t i = 0; i < doc.images.size(); ++i) {
        const Image& image = doc.images[i];
        const std::string number = Number4(static_cast<long>(i + 1));
        out += "<dI0" + number + TextValue(image.mime) + TextValue(image.description) +
               TextValue(image.reference) + Signed8(image.width) + Signed8(image.height) + ">";
        const std::string base64 = Base64Encode(image.data);
        for (size_t at = 0; at < base64.size(); at += kImageChunk)
            out += "<dJ0" + number + "s\"" + base64.substr(at, kImageChunk) + "\">";
    }
    // The original file, in chunks as pictures are. A size of more than
    // the eight digits of a number hold follows as a text, the number then
    // 0 (which a reader without the text takes for no package).
    // The checksum of the original, when the document has it, even where
    // its copy did not come through: it still names the file.
    const std::string checksum = !doc.package.empty() ? Sha256Hex(doc.package) : doc.packageChecksum;
    if (IsChecksum(checksum))
        out += "<dC0" + TextValue(kChecksumKind) + TextValue(checksum) + ">";
    if (doc.sourceText) out += "<dT0>";
    if (doc.packageFormat != PackageFormat::None && !doc.package.empty()) {
        const bool large = doc.package.size() > kLargestSigned8;
        out += "<dK0" + TextValue(kPackageNames[static_cast<size_t>(doc.packageFormat)]) +
               Signed8(large ? 0 : static_cast<long>(doc.package.size())) +
               (large ? TextValue(std::to_string(doc.package.size())) : std::string()) + ">";
        // Encoded a chunk at a time (three bytes make four characters) and
        // handed on as it grows, so that a large package is never held
        // twice more as text.
        constexpr size_t kPackageChunk = kImageChunk / 4 * 3;
        constexpr size_t kPiece = 1 << 20;
        const std::string_view package(doc.package);
        for (size_t at = 0; at < package.size(); at += kPackageChunk) {
            out += "<dk0s\"" + Base64Encode(package.substr(at, kPackageChunk)) + "\">";
            if (out.size() >= kPiece) {
                m_write(out);
                out.clear();
            }
        }
    }
    out += "<de0" + Number4(kNormalStyle) + Number4(kNormalStyle) + Number4(0) + "s\"Normal\"l1><df0>";
    // Headings and list items have styles of their own, based on "Normal".
    for (int level = 1; level <= kMaxHeading; ++level) {
        if (!headings[level]) continue;
        out += "<de0" + Number4(HeadingStyle(level)) + Number4(kNormalStyle) + Number4(0) + "s\"Heading " +
               std::to_string(level) + "\"l0><df0>";
    }
    if (lists) {
        out += "<de0" + Number4(kListStyle) + Number4(kNormalStyle) + Number4(0) + "s\"" + kListStyleName +
               "\"l0><df0>";
    }
}

// The number of a font of the table, which holds every run's font.
int MdfWriter::FontNumber(const std::pair<std::string, int>& key) const {
    const auto at = m_fonts.find(key);
    return QZ_CHECK(at != m_fonts.end()) ? at->second : kFirstFont;
}

void MdfWriter::Add(const Paragraph& p) {
    constexpr size_t kPiece = 1 << 20;
    std::string& out = m_out;
    if (out.size() >= kPiece) {
        m_write(out);
        out.clear();
    }
    const int style = p.heading >= 1 && p.heading <= kMaxHeading ? HeadingStyle(p.heading)
                      : p.list.level > 0                          ? kListStyle
                                                                  : kNormalStyle;
    out += "<pa1" + Number4(style) + ">";
    if (p.list.level > 0) {
        out += "<pL1" + Number4(p.list.level) + Number4(static_cast<int>(p.list.kind)) + Number4(p.list.list) +
               Number4(p.list.start) + ">";
    }
    if (p.cell.table > 0) {
        out += "<pT1" + Number4(p.cell.table) + Number4(p.cell.row) + Number4(p.cell.cell) + "l" +
               (p.cell.header ? "1" : "0") + ">";
    }
    if (p.note > 0) out += "<pF1" + Number4(p.note) + ">";
    if (p.code > 0) out += "<pV1" + Number4(p.code) + ">";
    if (p.part > 0) out += "<pH1" + Number4(p.part) + ">";
    if (p.section > 1) out += "<pS1" + Number4(p.section) + ">";
    if (!p.anchor.empty()) out += "<pX1" + TextValue(p.anchor) + ">";
    Format cur;
    for (const Run& r : p.runs) {
        const Format& f = r.format;
        if (HasFont(cur) && !HasFont(f)) {
            // Back to the default font: end the character formatting
            // and set again what stays on. What ends with it is said to
            // end too, so that a reader carrying formatting word by word
            // (the engine) sees a look or a switch end there rather than
            // lose track of it.
            out += "<ec1>";
            if (cur.bold && !f.bold) out += "<ca1l0>";
            if (cur.italic && !f.italic) out += "<cb1l0>";
            if (cur.underline && !f.underline) out += "<ck1n0000n0000>";
            if (cur.look != 0 && f.look == 0) out += "<cR1" + Number4(0) + ">";
            cur = Format{};
        }
        if (f.bold != cur.bold) out += f.bold ? "<ca1l1>" : "<ca1l0>";
        if (f.italic != cur.italic) out += f.italic ? "<cb1l1>" : "<cb1l0>";
        if (f.underline != cur.underline) out += f.underline ? "<ck1n0001n0000>" : "<ck1n0000n0000>";
        if (HasFont(f) && FontKey(f) != FontKey(cur)) out += "<cg1" + Number4(FontNumber(FontKey(f))) + ">";
        if (f.code != cur.code) out += f.code ? "<cV1l1>" : "<cV1l0>";
        if (f.baseline != cur.baseline) out += "<cP1" + Number4(static_cast<int>(f.baseline)) + ">";
        if (f.link != cur.link) out += "<cH1s\"" + f.link + "\">";
        if (f.field != cur.field) out += "<cQ1s\"" + FieldValue(f.field) + "\">";
        if (f.item != cur.item) out += "<cO1" + ItemNumber(f.item) + ">";
        if (f.look != cur.look) {
            std::vector<int> path = PairPath(p, f.look);
            if (path.empty()) path.push_back(f.look);
            out += "<cR1";
            for (int pair : path) out += ItemNumber(pair);
            out += ">";
        }
        cur = f;
        if (HasFont(cur)) {
            const auto key = FontKey(cur);
            cur.face = key.first;
            cur.halfPoints = key.second;
        }
        const std::string item = r.item > 0 ? ItemNumber(r.item) : std::string();
        if (r.kind == RunKind::Image) out += "<cI0" + Number4(r.object) + item + ">";
        else if (r.kind == RunKind::NoteRef) out += "<cN0" + Number4(r.object) + item + ">";
        else if (r.kind == RunKind::Kept) out += "<cO0" + ItemNumber(r.item) + "s\"" + ShownValue(r.text) + "\">";
        else AppendEscaped(out, r.text);
    }
}

void MdfWriter::Finish() {
    m_write(m_out);
    m_out.clear();
}

void WriteMdf(const Document& doc, const std::function<void(std::string_view piece)>& write) {
    MdfWriter writer(doc, write);
    for (const Paragraph& p : doc.paragraphs) writer.Add(p);
    writer.Finish();
}

}  // namespace mdfconv
