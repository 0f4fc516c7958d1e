#pragma once
// The in-memory form of a document between reading one format and writing
// another: a name and paragraphs of formatted runs. Text is Windows-1252, as
// inside MDF files; readers and writers of Unicode formats convert at their
// edge.
#include <string>
#include <vector>

namespace mdfconv {

// Character formatting of a run. An empty face and a size of 0 mean "not
// given": the writer leaves the reader's default in place.
struct Format {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string face;
    int halfPoints = 0;  // font size in half points (24 is 12 points)

    bool operator==(const Format&) const = default;
};

struct Run {
    Format format;
    std::string text;
};

struct Paragraph {
    std::vector<Run> runs;

    // Adds text in the given format, joined to the last run when that has
    // the same format. Empty text adds nothing.
    void Append(const Format& format, std::string_view text);
    // All the paragraph's text without formatting.
    std::string Text() const;
};

struct Document {
    std::string name;
    std::vector<Paragraph> paragraphs;

    // The paragraph being filled, begun when there is none.
    Paragraph& Last();
};

// Sizes outside what word processors offer are not kept.
inline constexpr int kMaxHalfPoints = 3276;

// A face name as the writers put it into markup: at most 63 characters, no
// control characters, no characters the formats use to end a name.
std::string CleanFaceName(std::string_view face);

}  // namespace mdfconv
