#pragma once
// The two properties of every write-back into the original file (web
// pages, RTF, .docx, .odt), checked the same way by the tests over every
// document file of the project and by the fuzz targets:
//
// (a) a document exported with nothing translated is the original byte for
//     byte (in a package, every part);
// (b) a translated export differs from the original only inside translated
//     text (and the attribute that names the page's language).
//
// For (b) the translation is a marker: every small letter of the text the
// reader gave for translation becomes a capital, which moves no word out of
// its markup. The written file and the original are then read by an
// independent reading (Skeleton.h), not by the library's readers: their
// markup must be the same byte for byte, each stretch of text must read the
// same but for letter case, and as many small letters must have become
// capitals as the translation raised. In a Word part, runs of the same look
// that follow each other read as one stretch (skeleton::JoinRunsOfOneLook):
// where one ends and the next begins lies inside the text a reader sees.
#include "platform/convert/Detect.h"
#include "platform/convert/MdfErrors.h"
#include "platform/convert/MdfFormat.h"
#include "platform/convert/tests/Skeleton.h"
#include "platform/os/CharEscape.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace convtest {

// Raises every small letter (a to z) of the runs a translation changes:
// text, not code nor a kept element's text. Answers how many were raised.
inline std::size_t RaiseLetters(mdfconv::Document& doc) {
    std::size_t raised = 0;
    for (mdfconv::Paragraph& p : doc.paragraphs) {
        if (p.code != 0) continue;
        for (mdfconv::Run& r : p.runs) {
            if (r.kind != mdfconv::RunKind::Text || r.format.item != 0 || r.format.code) continue;
            for (std::size_t i = 0; i < r.text.size(); ++i) {
                char32_t escaped = 0;
                if (const std::size_t length = os::TextEscapeAt(r.text, i, escaped)) {
                    i += length - 1;
                    continue;
                }
                if (r.text[i] >= 'a' && r.text[i] <= 'z') {
                    r.text[i] = static_cast<char>(r.text[i] - 'a' + 'A');
                    ++raised;
                }
            }
        }
    }
    return raised;
}

namespace properties {

// A few bytes of a file around `at`, control characters and bytes beyond
// ASCII as escapes, for a message.
inline std::string Excerpt(std::string_view bytes, std::size_t at, std::size_t before = 30, std::size_t after = 50) {
    const std::size_t from = at > before ? at - before : 0;
    std::string out;
    for (std::size_t k = from; k < bytes.size() && k < at + after; ++k) {
        const auto c = static_cast<unsigned char>(bytes[k]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return "`" + out + "`";
}

inline std::size_t FirstDifferentByte(std::string_view a, std::string_view b) {
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    return k;
}

inline std::string Folded(const std::u32string& chars) {
    std::string out;
    for (char32_t u : chars) skeleton::AppendUtf8(out, u >= U'A' && u <= U'Z' ? u - U'A' + U'a' : u);
    return out;
}

inline long SmallLetters(const Skeleton& s) {
    long n = 0;
    for (const Stretch& st : s)
        if (st.text && !st.copy)
            for (char32_t u : st.chars) n += u >= U'a' && u <= U'z';
    return n;
}

// Whether a w:fldChar start tag is of type `type`: its w:fldCharType
// attribute (not one whose name only ends so) has that value exactly, in
// either quotes, blanks around its "=" as XML allows.
inline bool IsFieldCharacter(std::string_view tag, std::string_view type) {
    static constexpr std::string_view kName = "w:fldCharType";
    for (std::size_t at = tag.find(kName); at != std::string_view::npos; at = tag.find(kName, at + 1)) {
        if (at == 0 || !skeleton::IsBlank(tag[at - 1])) continue;
        std::size_t k = at + kName.size();
        while (k < tag.size() && skeleton::IsBlank(tag[k])) ++k;
        if (k >= tag.size() || tag[k] != '=') continue;
        ++k;
        while (k < tag.size() && skeleton::IsBlank(tag[k])) ++k;
        if (k >= tag.size() || (tag[k] != '"' && tag[k] != '\'')) continue;
        const char quote = tag[k];
        const std::size_t close = tag.find(quote, k + 1);
        return close != std::string_view::npos && tag.substr(k + 1, close - k - 1) == type;
    }
    return false;
}

// The small letters of a Word part's text that a write-back writes from
// other text than its own: a text box's fallback (a copy of the text box
// it stands for) and the entries of a table of contents (the shown text of
// its field, which follows the translated headings). The reader gives
// neither for translation, so they are not among the letters it raised.
inline long SmallLettersOfCopies(const Skeleton& s) {
    struct Field {
        bool contents = false, shown = false;
    };
    std::vector<Field> fields;
    int fallback = 0;
    bool instruction = false;
    long n = 0;
    for (const Stretch& st : s) {
        if (st.text) {
            std::string ascii;
            for (char32_t u : st.chars) ascii += u < 0x80 ? static_cast<char>(u) : '?';
            const std::size_t first = ascii.find_first_not_of(' ');
            if (instruction && !fields.empty() && first != std::string::npos && ascii.compare(first, 3, "TOC") == 0)
                fields.back().contents = true;
            const bool copy = fallback > 0 || std::any_of(fields.begin(), fields.end(),
                                                          [](const Field& f) { return f.contents && f.shown; });
            if (copy)
                for (char32_t u : st.chars) n += u >= U'a' && u <= U'z';
            continue;
        }
        for (std::size_t at = st.bytes.find('<'); at != std::string::npos; at = st.bytes.find('<', at + 1)) {
            const std::size_t end = st.bytes.find('>', at);
            const std::string_view tag(st.bytes.data() + at, (end == std::string::npos ? st.bytes.size() : end + 1) - at);
            const bool closes = tag.size() > 1 && tag[1] == '/', empty = tag.size() > 1 && tag[tag.size() - 2] == '/';
            if (tag.rfind("<mc:Fallback", 0) == 0 && !empty) ++fallback;
            else if (tag.rfind("</mc:Fallback", 0) == 0 && fallback > 0) --fallback;
            else if (tag.rfind("<w:instrText", 0) == 0) instruction = !empty;
            else if (tag.rfind("</w:instrText", 0) == 0) instruction = false;
            else if (closes || !skeleton::IsElementTag(tag, 0, "w:fldChar")) continue;
            else if (IsFieldCharacter(tag, "begin")) fields.push_back({});
            else if (IsFieldCharacter(tag, "separate") && !fields.empty()) fields.back().shown = true;
            else if (IsFieldCharacter(tag, "end") && !fields.empty()) fields.pop_back();
        }
    }
    return n;
}

// A content control bound to stored data (a w:dataBinding in its
// w:sdtPr: the document's title, its author) shows that data when the file
// is opened, not its own text: a writer that translates the control's text
// takes the binding out, or the original text would come back over the
// translation. That removal is a change the translation makes, as the
// attributes naming its language are: where the written file lacks
// exactly the binding of a control whose text the translation changed,
// the original's markup is read without it. Anything else about the
// control that differs, or the binding of a control whose text stayed
// going, is still found.
inline void AcceptUnbinding(Skeleton& original, const Skeleton& written) {
    struct Binding {
        std::size_t stretch, at, end;  // its bytes in the original's stretch
        std::size_t control;
    };
    std::vector<bool> translated;  // by control, in the order they open
    std::vector<std::size_t> open;
    std::vector<Binding> bindings;
    const std::size_t n = std::min(original.size(), written.size());
    for (std::size_t k = 0; k < n; ++k) {
        const Stretch& st = original[k];
        if (st.text) {
            if (written[k].text && Folded(st.chars) == Folded(written[k].chars) && st.chars != written[k].chars)
                for (const std::size_t c : open) translated[c] = true;
            continue;
        }
        const std::string_view bytes = st.bytes;
        for (std::size_t at = bytes.find('<'); at != std::string_view::npos; at = bytes.find('<', at + 1)) {
            const std::size_t end = skeleton::TagEnd(bytes, at);
            const bool empty = end != std::string_view::npos && bytes[end - 2] == '/';
            if (skeleton::IsElementTag(bytes, at, "w:sdt") && !empty) {
                open.push_back(translated.size());
                translated.push_back(false);
            } else if (skeleton::IsElementTag(bytes, at, "/w:sdt") && !open.empty()) {
                open.pop_back();
            } else if (skeleton::IsElementTag(bytes, at, "w:dataBinding") && end != std::string_view::npos &&
                       !open.empty()) {
                std::size_t stop = end;
                if (!empty) {
                    const std::size_t close = bytes.find("</w:dataBinding>", end);
                    if (close == std::string_view::npos) continue;
                    stop = close + std::string_view("</w:dataBinding>").size();
                }
                bindings.push_back({k, at, stop, open.back()});
            }
        }
    }
    // Taken out stretch by stretch, the last first so that the places of
    // the others hold.
    for (auto b = bindings.rbegin(); b != bindings.rend();) {
        const std::size_t k = b->stretch;
        std::string without = original[k].bytes;
        for (; b != bindings.rend() && b->stretch == k; ++b)
            if (translated[b->control]) without.erase(b->at, b->end - b->at);
        if (without == written[k].bytes) original[k].bytes = std::move(without);
    }
}

// The first stretch where the two readings part, "" when none does.
inline std::string SkeletonDifference(const Skeleton& a, const Skeleton& b, const std::string& where) {
    for (std::size_t k = 0; k < a.size() || k < b.size(); ++k) {
        if (k >= a.size())
            return where + "after the original's end, the written file goes on with " + Excerpt(b[k].bytes, 0, 0);
        if (k >= b.size())
            return where + "byte " + std::to_string(a[k].at) + ": the written file ends where the original goes on with " +
                   Excerpt(a[k].bytes, 0, 0);
        const Stretch& x = a[k];
        const Stretch& y = b[k];
        const std::string at = where + "byte " + std::to_string(x.at) + " of the original: ";
        if (x.text != y.text)
            return at + (x.text ? "text " : "markup ") + Excerpt(x.bytes, 0, 0) + " became " +
                   (y.text ? "text " : "markup ") + Excerpt(y.bytes, 0, 0);
        if (!x.text && x.bytes != y.bytes) {
            const std::size_t d = FirstDifferentByte(x.bytes, y.bytes);
            return at + "markup " + Excerpt(x.bytes, d) + " became " + Excerpt(y.bytes, d);
        }
        if (x.text && Folded(x.chars) != Folded(y.chars))
            return at + "text " + Excerpt(x.bytes, 0, 0, 120) + " became " + Excerpt(y.bytes, 0, 0, 120);
    }
    return {};
}

inline bool IsXmlPart(const std::string& name, const std::string& data) {
    const auto ends = [&](const char* tail) {
        const std::string t(tail);
        return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    return ends(".xml") || ends(".rels") || data.compare(0, 5, "<?xml") == 0;
}

// Compares two packages part by part, in the order of their directories:
// the first difference, of names or what `compare` finds of a part's bytes
// ("" when none).
template <typename ComparePart>
std::string PackageDifference(const std::string& original, const std::string& written, ComparePart compare) {
    std::vector<std::pair<std::string, std::string>> a, b;
    if (!skeleton::ReadPackage(original, a)) return "the original is no readable package";
    if (!skeleton::ReadPackage(written, b)) return "the written file is no readable package";
    for (std::size_t k = 0; k < a.size() || k < b.size(); ++k) {
        if (k >= a.size()) return "part " + b[k].first + " was added";
        if (k >= b.size()) return "part " + a[k].first + " is missing";
        if (a[k].first != b[k].first) return "part " + a[k].first + " became " + b[k].first;
        if (std::string found = compare(a[k].first, a[k].second, b[k].second); !found.empty())
            return "part " + a[k].first + ", " + found;
    }
    return {};
}

inline bool IsPackageFormat(mdfconv::FileFormat format) {
    return format == mdfconv::FileFormat::Docx || format == mdfconv::FileFormat::Odt;
}

}  // namespace properties

// What of `written` differs from `original`: "" when it is the original
// byte for byte; a package when every part is, in the same order.
inline std::string FirstDifference(mdfconv::FileFormat format, const std::string& original, const std::string& written) {
    using namespace properties;
    if (!IsPackageFormat(format)) {
        if (original == written) return {};
        const std::size_t d = FirstDifferentByte(original, written);
        return "byte " + std::to_string(d) + " (of " + std::to_string(original.size()) + ", written " +
               std::to_string(written.size()) + "): " + Excerpt(original, d) + " became " + Excerpt(written, d);
    }
    return PackageDifference(original, written, [](const std::string&, const std::string& a, const std::string& b) {
        if (a == b) return std::string();
        const std::size_t d = FirstDifferentByte(a, b);
        return "byte " + std::to_string(d) + " (of " + std::to_string(a.size()) + ", written " +
               std::to_string(b.size()) + "): " + Excerpt(a, d) + " became " + Excerpt(b, d);
    });
}

// What of `written` differs from `original` outside its text, read
// independently: "" when their markup is the same, each stretch of text reads
// the same but for letter case, and `raised` small letters of the original's
// text are capitals in the written file.
inline std::string DifferenceOutsideText(mdfconv::FileFormat format, const std::string& original,
                                         const std::string& written, std::size_t raised) {
    using namespace properties;
    long before = 0, after = 0;
    auto compare = [&](const Skeleton& a, const Skeleton& b, const std::string& where) {
        before += SmallLetters(a);
        after += SmallLetters(b);
        return SkeletonDifference(a, b, where);
    };
    std::string found;
    if (format == mdfconv::FileFormat::Html) {
        found = compare(skeleton::ReadPage(original), skeleton::ReadPage(written), "");
    } else if (format == mdfconv::FileFormat::Rtf) {
        found = compare(skeleton::ReadRtf(original), skeleton::ReadRtf(written), "");
    } else {
        found = PackageDifference(original, written,
                                  [&](const std::string& name, const std::string& a, const std::string& b) {
                                      if (!IsXmlPart(name, a)) return a == b ? std::string() : std::string("its bytes changed");
                                      Skeleton x = skeleton::ReadXml(a), y = skeleton::ReadXml(b);
                                      if (format == mdfconv::FileFormat::Docx) {
                                          x = skeleton::JoinRunsOfOneLook(std::move(x));
                                          y = skeleton::JoinRunsOfOneLook(std::move(y));
                                          AcceptUnbinding(x, y);
                                          before -= SmallLettersOfCopies(x);
                                          after -= SmallLettersOfCopies(y);
                                      }
                                      return compare(x, y, "");
                                  });
    }
    if (!found.empty()) return found;
    if (before - after != static_cast<long>(raised))
        return "the translation raised " + std::to_string(raised) + " small letters, the written file's text " +
               std::to_string(before - after);
    return {};
}

// What the checks found of one file.
struct WriteBackFindings {
    bool read = false;         // the library read the file; nothing else is checked otherwise
    // The document keeps its original, which an export writes into; a page
    // the library could only rebuild from its text keeps none, and nothing
    // else is checked.
    bool kept = false;
    std::string untranslated;  // (a): "" when it holds
    std::string translated;    // (b): "" when it holds
};

// Reads the file as an import does, carries the document through MDF as a
// project does, and exports it into its original twice: as it was, and
// translated by RaiseLetters naming Spanish as its language.
inline WriteBackFindings CheckWriteBack(mdfconv::FileFormat format, const std::string& original) {
    WriteBackFindings f;
    // An empty file holds no document of any format: the import refuses it.
    mdfconv::Document doc;
    if (original.empty() || mdfconv::ReadDocument(format, original, doc) != MDF_OK) return f;
    f.read = true;
    f.kept = doc.packageFormat != mdfconv::PackageFormat::None;
    if (!f.kept) return f;
    auto exported = [&](const mdfconv::Document& d, std::string& out) -> std::string {
        mdfconv::Document back;
        if (mdfconv::ReadMdf(mdfconv::WriteMdf(d), back) != MDF_OK) return "its MDF does not read back";
        mdfconv::WriteBackReport report;
        if (const int32_t code = mdfconv::WriteDocument(format, back, out, report); code != MDF_OK)
            return "the export answers " + std::to_string(code);
        if (report.unplaced != 0 || report.emptied != 0)
            return "the export places " + std::to_string(report.unplaced) + " paragraphs nowhere and empties " +
                   std::to_string(report.emptied) + " places";
        return {};
    };
    std::string out;
    f.untranslated = exported(doc, out);
    if (f.untranslated.empty()) f.untranslated = FirstDifference(format, original, out);
    const std::size_t raised = RaiseLetters(doc);
    doc.language = "es";
    out.clear();
    f.translated = exported(doc, out);
    if (f.translated.empty()) f.translated = DifferenceOutsideText(format, original, out, raised);
    return f;
}

}  // namespace convtest
