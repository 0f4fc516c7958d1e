#pragma once
// MDF files as the library reads and writes them: the header tag, the
// document name, page tags, the font table and the style "Normal", then one
// paragraph token per paragraph with character tags where the formatting
// changes. Character formatting starts afresh at every paragraph.
#include "platform/convert/Document.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace mdfconv {

// Whether the bytes begin with the MDF header tag ("<dx0" or "<dx1").
bool LooksLikeMdf(std::string_view bytes);

// Reads an MDF file: 0, or MDF_BADMDFFORMAT when a tag is cut short or
// malformed, or the header tag is missing.
[[nodiscard]] int32_t ReadMdf(std::string_view bytes, Document& doc);

std::string WriteMdf(const Document& doc);

// A run's format as an MDF file carries it: a run with a font of its own
// (a face or a size) has both, the default standing in for the one it
// lacks, as its font table gives them back.
Format CarriedFormat(Format format);
// The same, handed to `write` in pieces of about a megabyte as they are
// made, so that a large document is never held a second time as MDF text.
void WriteMdf(const Document& doc, const std::function<void(std::string_view piece)>& write);

// Whether two formats are the same once carried through an MDF file: a run
// without a face or a size takes the file's default (Arial, 12 points),
// and one of that face and size may come back with or without them.
bool SameCarriedFormat(const Format& a, const Format& b);

// The writer WriteMdf uses, for a document whose paragraphs are made while
// it is written: the header comes from `doc` (its name, pictures, and the
// fonts, headings and lists of its paragraphs, which it does not write),
// then each paragraph given to Add, which may use only what the header
// declares (a plain paragraph always can).
class MdfWriter {
public:
    MdfWriter(const Document& doc, std::function<void(std::string_view piece)> write);
    void Add(const Paragraph& p);
    // Hands on what is left; called once, after the last paragraph.
    void Finish();

private:
    int FontNumber(const std::pair<std::string, int>& key) const;

    std::function<void(std::string_view piece)> m_write;
    std::map<std::pair<std::string, int>, int> m_fonts;
    std::string m_out;
};

}  // namespace mdfconv
