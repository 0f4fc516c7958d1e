#pragma once

#include "core/StringDyn.h"

#include <string>
#include <vector>

class CTextReader;

// The translation options a project carries in its DOCUMENT_OPTIONS section,
// as an options block: the header "OPTION_USER200", "{", the keyword lines of
// one language-pair record and "}", every line written with each byte
// complemented. The application's option set plugs in here: it gives the
// keyword lines to write and takes each line read. A document without one
// keeps the lines it read (`CDocOptionLines`) and writes them back.
class CDocOptions {
public:
    virtual ~CDocOptions() = default;
    // The keyword lines between "{" and "}", plain.
    virtual std::vector<CStringDyn> BlockLines() const = 0;
    // Called when a block with a valid header and opening line begins.
    virtual void BeginBlock() {}
    // One line of the block, trimmed of blanks and plain; the closing "}"
    // comes too and is to be ignored.
    virtual void ParseLine(const CStringDyn& line) = 0;
};

// The keyword lines of the block last read, kept as they are.
class CDocOptionLines : public CDocOptions {
public:
    std::vector<CStringDyn> BlockLines() const override { return m_lines; }
    void BeginBlock() override { m_lines.clear(); }
    void ParseLine(const CStringDyn& line) override;

private:
    std::vector<CStringDyn> m_lines;
};

constexpr const char* kOptionsHeader = "OPTION_USER200";
constexpr const char* kOptionsHeaderOld = "OPTION_USER100";

// Complements every byte of a line when the flag is set.
void InvertBlockLine(bool flag, std::string& line);

// Writes the block of the options (header, "{" and "}" only without any),
// every line inverted.
void WriteOptionsBlock(CTextReader& file, const CDocOptions* options);
// Reads a block from the current position, inverted or plain as its header
// says, through its closing line; false (the options untouched) when the
// file does not begin with a valid header and opening line. `fits` turns
// false when a line is longer than a text holds (that line is left out).
[[nodiscard]] bool ReadOptionsBlock(CTextReader& file, CDocOptions& options, bool& fits);
