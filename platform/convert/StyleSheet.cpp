/*
 * Collects named styles and lays their formatting, base styles first, over a character format the
 * caller passes in; a separate test recognises code styles by name alone.
 */
#include "platform/convert/StyleSheet.h"

#include <cctype>
#include <set>
#include <vector>

namespace mdfconv {

void PartialFormat::ApplyTo(Format& f) const {
    // Zero counts as given, so a style can switch off the bold its base style set; only a negative
    // value leaves the format alone.
    if (bold >= 0) f.bold = bold;
    if (italic >= 0) f.italic = italic;
    if (underline >= 0) f.underline = underline;
    if (code >= 0) f.code = code;
    if (baseline >= 0) f.baseline = static_cast<Baseline>(baseline);
    if (!face.empty()) f.face = face;
    if (halfPoints > 0) f.halfPoints = halfPoints;
}

bool IsCodeStyleName(std::string_view name) {
    std::string n;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.substr(i, 4) == "_20_") {
            // With the loop's own step this passes all four characters: "Source_20_Text" becomes
            // "sourcetext", not "source20text".
            i += 3;
            continue;
        }
        const char c = name[i];
        if (c == ' ' || c == '_' || c == '-') continue;
        n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const char* word : {"sourcetext", "sourcecode", "verbatim", "htmlcode", "htmlpreformatted", "preformatted",
                             "teletype", "htmlkeyboard", "htmltypewriter"}) {
        if (n.find(word) != std::string::npos) return true;
    }
    // Compared whole, since a search would also take "Barcode".
    return n == "code";
}

void StyleSheet::Add(const std::string& name, const std::string& parent, const PartialFormat& format) {
    // A second style of the same name replaces the first.
    m_styles[name] = Style{parent, format};
}

void StyleSheet::Apply(const std::string& name, Format& f) const {
    std::vector<const PartialFormat*> chain;
    std::set<std::string> seen;
    std::string n = name;
    while (!n.empty() && seen.insert(n).second) {
        auto it = m_styles.find(n);
        if (it == m_styles.end()) break;
        chain.push_back(&it->second.format);
        n = it->second.parent;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyTo(f);
}

}  // namespace mdfconv
