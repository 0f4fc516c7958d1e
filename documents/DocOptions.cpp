/*
 * Writes and reads the options block of a project file: a header line, "{", the option lines and
 * "}". Writing stores the lines with their bits inverted. Reading learns from the header whether
 * the block is inverted or plain, then hands each line to the options object through ParseLine().
 */
#include "documents/DocOptions.h"

#include "core/TextReader.h"
#include "documents/ProjectLine.h"

namespace {

// Reads one line of the project file as the text it stands for.
std::string ReadBlockLine(CTextReader& file, bool inverted) {
    std::string line = DecodeLineText(ReadProjectLine(file));
    InvertBlockLine(inverted, line);
    return line;
}

void TrimBlanks(std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) {
        line.clear();
        return;
    }
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
}

bool EndsWith(const std::string& line, char c) { return !line.empty() && line.back() == c; }

void WriteInverted(CTextReader& file, const CStringDyn& text) {
    std::string line = LineBytes(text);
    InvertBlockLine(true, line);
    WriteProjectLine(file, line);
}

} // namespace

void CDocOptionLines::ParseLine(const CStringDyn& line) {
    if (line == "}") return;
    m_lines.push_back(line);
}

// Inverting twice restores the byte ('{' is 0x7B, inverted 0x84), so reading and writing share
// this function.
void InvertBlockLine(bool flag, std::string& line) {
    if (!flag) return;
    for (char& c : line) c = static_cast<char>(~static_cast<unsigned char>(c));
}

// Null options still give a header and an empty pair of braces, which ReadOptionsBlock() accepts.
void WriteOptionsBlock(CTextReader& file, const CDocOptions* options) {
    WriteInverted(file, kOptionsHeader);
    WriteInverted(file, "{");
    if (options)
        for (const CStringDyn& line : options->BlockLines()) WriteInverted(file, line);
    WriteInverted(file, "}");
}

bool ReadOptionsBlock(CTextReader& file, CDocOptions& options, bool& fits) {
    fits = true;
    std::string line = ReadBlockLine(file, false);
    if (line.empty() && file.IsEof()) return false;
    std::string copy = line;
    InvertBlockLine(true, copy);
    // Only the current header is recognized inverted; the old one must be plain.
    const bool inverted = copy == kOptionsHeader;
    if (inverted) line = copy;
    if (line != kOptionsHeader && line != kOptionsHeaderOld) return false;
    line = ReadBlockLine(file, inverted);
    if (!EndsWith(line, '{')) return false;
    options.BeginBlock();
    while (!EndsWith(line, '}')) {
        // A block cut short still returns true, with the lines read so far.
        if (file.IsEof() || file.Error()) break;
        line = ReadBlockLine(file, inverted);
        if (file.Error()) break;
        TrimBlanks(line);
        CStringDyn text;
        if (!LineText(line, text)) {
            // The line is skipped and reading goes on, so the file position still ends up behind
            // the block.
            fits = false;
            continue;
        }
        options.ParseLine(text);
    }
    return true;
}
