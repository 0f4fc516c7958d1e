#pragma once
// Named styles of the XML formats: each gives some of the character
// formatting and may be based on another style.
#include "platform/convert/Document.h"

#include <map>
#include <string>
#include <string_view>

namespace mdfconv {

// Character formatting as a style gives it: each part optional.
struct PartialFormat {
    int bold = -1, italic = -1, underline = -1, code = -1;  // -1: not given
    int baseline = -1;  // a Baseline; -1: not given
    std::string face;
    int halfPoints = 0;

    void ApplyTo(Format& f) const;
};

// Whether a style's name says it is for code ("Source Text", "Verbatim
// Char", "HTML Code", "Preformatted Text"...), compared without regard to
// case, blanks or the "_20_" that OpenDocument writes for a blank.
bool IsCodeStyleName(std::string_view name);

class StyleSheet {
public:
    void Add(const std::string& name, const std::string& parent, const PartialFormat& format);
    // Applies a style after the styles it is based on, so that the nearer
    // style wins. A chain that comes back to a style already seen, or names
    // a style that does not exist, ends there.
    void Apply(const std::string& name, Format& f) const;

private:
    struct Style {
        std::string parent;
        PartialFormat format;
    };
    std::map<std::string, Style> m_styles;
};

}  // namespace mdfconv
