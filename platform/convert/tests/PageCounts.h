#pragma once
// Test support shared by the conversion library's tests and the engine's
// document tests: what a web page holds, counted from its tags, and the page
// with its text masked, so that two pages can be compared byte for byte
// outside their text.
#include "platform/convert/HtmlPage.h"
#include "platform/convert/tests/Skeleton.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace convtest {

using mdfconv::HtmlToken;
using mdfconv::HtmlTokenKind;

inline std::vector<HtmlToken> Tokens(const std::string& page) {
    std::vector<HtmlToken> tokens;
    mdfconv::TokenizeHtml(page, 0, page.size(), [&](const HtmlToken& t) { tokens.push_back(t); });
    return tokens;
}

// The page with its text masked, read by the tests' own reading of pages
// (Skeleton.h), not the library's: the markup alone, in order, without the
// texts of the attributes a reader sees and the html element's language,
// and the blanks between markup that hold a line break (the author's
// layout, which no translated text holds). A translation may put a word
// before or after an element of its paragraph; every element stays.
inline std::string Masked(const std::string& page) {
    std::string out;
    for (const Stretch& s : skeleton::ReadPage(page)) {
        const bool layout = s.text && s.bytes.find('\n') != std::string::npos &&
                            s.bytes.find_first_not_of(" \t\r\n") == std::string::npos;
        if (!s.text || layout) out += s.bytes;
    }
    return out;
}

// Whether `out` differs from `page` (both as the reader walks them) only
// inside the places the reader gave the page's paragraphs (`read`, the page
// read): every other byte as it was, in order. A place of a paragraph's
// text takes in the start tags right before it and the end tags right
// after it, which a translation may leave or move into.
inline bool DiffersOnlyInsidePlaces(const std::string& page, const std::string& out, const mdfconv::Document& read) {
    std::vector<std::pair<std::size_t, std::size_t>> places;
    for (const mdfconv::Paragraph& p : read.paragraphs) {
        char kind = 0;
        std::size_t b = 0, e = 0;
        if (!mdfconv::ReadPageAnchor(p.anchor, kind, b, e) || e > page.size()) continue;
        if (kind == 't') {
            for (mdfconv::HtmlToken tag; b > 0 && page[b - 1] == '>';) {
                const std::size_t lt = page.rfind('<', b - 1);
                if (lt == std::string::npos || !mdfconv::StartTagAt(page, lt, tag) || tag.tagEnd != b) break;
                b = lt;
            }
            while (e + 1 < page.size() && page[e] == '<' && page[e + 1] == '/') {
                const std::size_t gt = page.find('>', e);
                if (gt == std::string::npos) break;
                e = gt + 1;
            }
        }
        places.emplace_back(b, e);
    }
    std::sort(places.begin(), places.end());
    // The bytes between places, each after the last: the first at the
    // start, the last at the end, the others in order between.
    std::vector<std::string> kept;
    std::size_t at = 0;
    for (const auto& [b, e] : places) {
        if (b >= at) kept.push_back(page.substr(at, b - at));
        at = std::max(at, e);
    }
    kept.push_back(page.substr(at));
    if (out.compare(0, kept.front().size(), kept.front()) != 0) return false;
    std::size_t pos = kept.front().size();
    for (std::size_t k = 1; k + 1 < kept.size(); ++k) {
        if (kept[k].empty()) continue;
        const std::size_t found = out.find(kept[k], pos);
        if (found == std::string::npos) return false;
        pos = found + kept[k].size();
    }
    return kept.size() == 1 || (out.size() >= pos + kept.back().size() &&
                                out.compare(out.size() - kept.back().size(), kept.back().size(), kept.back()) == 0);
}

// What a page holds, counted from its tags.
struct Counts {
    int scripts = 0, styles = 0, forms = 0, inputs = 0, anchors = 0, inPageLinks = 0, working = 0, links = 0;
    int words = 0;  // of the text a reader sees, the title and attribute texts aside
    bool operator==(const Counts&) const = default;
};

inline Counts Count(const std::string& page) {
    Counts c;
    std::set<std::string> targets;
    std::vector<std::string> hrefs;
    const mdfconv::PageSource source(page);
    const mdfconv::PageCharset& encoding = source.Charset();
    for (const HtmlToken& t : Tokens(page)) {
        if (t.kind == HtmlTokenKind::Text) {
            bool inWord = false;
            for (const char ch : mdfconv::DecodedPageText(page.substr(t.begin, t.end - t.begin), encoding)) {
                const bool letter = std::isalnum(static_cast<unsigned char>(ch)) || (ch & 0x80) != 0;
                c.words += letter && !inWord;
                inWord = letter;
            }
            continue;
        }
        if (t.kind != HtmlTokenKind::StartTag) continue;
        c.scripts += t.name == "script";
        c.styles += t.name == "style" || (t.name == "link" && mdfconv::AttributeOfTag(page, t, "rel", encoding) ==
                                                                  "stylesheet");
        c.forms += t.name == "form";
        c.inputs += t.name == "input" || t.name == "select" || t.name == "textarea" || t.name == "button";
        for (const char* name : {"id", "name"}) {
            const std::string value = mdfconv::AttributeOfTag(page, t, name, encoding);
            if (!value.empty() && (t.name == "a" || std::string(name) == "id")) {
                targets.insert(value);
                c.anchors += std::string(name) == "id" || t.name == "a";
            }
        }
        const std::string href = mdfconv::AttributeOfTag(page, t, "href", encoding);
        if (t.name == "a" && !href.empty()) {
            ++c.links;
            if (href[0] == '#') hrefs.push_back(href.substr(1));
        }
    }
    c.inPageLinks = static_cast<int>(hrefs.size());
    c.working = static_cast<int>(std::count_if(hrefs.begin(), hrefs.end(), [&](const std::string& h) {
        return targets.count(h) > 0;
    }));
    return c;
}

}  // namespace convtest
