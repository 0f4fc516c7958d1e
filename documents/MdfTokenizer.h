#pragma once

#include "documents/MdfSource.h"

// Token kinds answered by CMdfTokenizer::NextChar.
enum : int {
    kMdfTokenEnd = -1,      // end of the input, a malformed tag or an error
    kMdfTokenText = 0,      // a text run
    kMdfTokenDocument = 1,  // one document tag ('d')
    kMdfTokenSection = 2,   // section tags ('s')
    kMdfTokenParagraph = 3, // paragraph tags ('p')
    kMdfTokenEndMark = 4,   // one end marker ('e')
    kMdfTokenOther = 5,     // tags of any other group
    kMdfTokenCharacter = 6, // character tags ('c')
    kMdfTokenStyle = 7,     // a style definition, "de" through "df"
};

// Cuts the characters of an inner source into tokens: text runs, runs of tags
// of one group and style definitions. Its units are tokens; CurrentChar gives
// the token's text. The inner source is not owned.
class CMdfTokenizer : public CMdfSource {
public:
    explicit CMdfTokenizer(CMdfSource* inner);
    int NextChar() override;
    void Rewind() override;
    // Back(1) gives the last token back to the inner source; other counts do nothing.
    void Back(std::uint16_t count) override;
    CStringDyn CurrentChar() const override { return m_text; }

    // The kind of token a tag group letter gives.
    static int KindOfGroup(char group);

private:
    int Read();
    void Keep(int c);
    void TakeInnerStatus();

    CMdfSource* m_inner;
    CStringDyn m_text;
    std::uint16_t m_consumed = 0;
};
