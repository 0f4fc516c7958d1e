#pragma once

#include "documents/VmListBase.h"

#include <cstdint>

// An older, line-oriented project file, read only so that its sentences can
// be taken over into a project: "CVmListDoc0001" with a header, or a file
// without header whose extension is a language-pair code.
class CVmListDoc : public CVmListBase {
public:
    static const char* GetTag() { return "CVmListDoc0001"; }
    void Load(const CStringDyn& name);
    void ReadHeader(const CStringDyn& name);
    void ReadData();

    // The "H" and "T" texts before the first record, kept and not used.
    CStringDyn m_headText;
    CStringDyn m_tailText;

private:
    void CopyTailToShadow(std::int32_t position);
};

// Appends the characters from..to of a legacy text to out: a stretch between
// two characters 170 is hidden and dropped with them; a CR not followed by LF
// and a character 31 get an LF after them. Stops once out holds 32000
// characters.
void ConvertLegacyText(const CStringDyn& text, std::uint16_t from, std::uint16_t to,
                       CStringDyn& out);
