#pragma once
// The phrase pattern of a dictionary word with its scan state. A pattern is
// "left side : right side ;": the left side lists the source words of a
// multi-word expression as they must stand in the sentence, the right side is
// only counted. Tokens are plain words, "~" for the owning word's root, "*"
// or a brace group for any form of a word, "," and, in slot patterns, groups
// in angle brackets. A group names a part of speech, features and quoted
// names joined by "+", with an optional leading and trailing number 0 to 8.
//
// Copies share their strings and their word, so records travel cheaply by
// value through the token lists.

#include <cstdint>
#include <memory>
#include <string>

#include "core/StringDyn.h"
#include "model/NodeWord.h"

class CSourceScanner {
public:
    // Status after Init.
    static constexpr int16_t kMalformed = 1;
    // Reasons of the last failed group or token (ErrorCode).
    enum : uint8_t {
        kErrorNone = 0,
        kErrorGroupSeparator = 5,    // a group name followed by other than "+", "}" or ">"
        kErrorUnknownName = 6,       // no part of speech and no feature of that name
        kErrorSecondTrailing = 7,    // a group with two non-zero trailing numbers
        kErrorOpenQuote = 8,         // a quoted group name without its closing quote
        kErrorAngleOutsideSlot = 10, // a "<" group in a pattern that is no slot
    };
    // The largest number a group may carry.
    static constexpr uint8_t kMaxGroupNumber = 8;
    // A side holds at most this many tokens (the counts are bytes).
    static constexpr uint16_t kMaxSideTokens = 255;

    CSourceScanner() = default;
    CSourceScanner(int32_t language, const CStringDyn& key, uint8_t pofs, uint8_t formCode,
                   const CStringDyn& text, const CNodeWord& word);
    CSourceScanner(const CSourceScanner&) = default;
    CSourceScanner& operator=(const CSourceScanner&) = default;
    ~CSourceScanner() = default;

    // Prepares the record for scanning: stores the arguments, puts the key in
    // front of a text without colon, ends the text with ";", counts the
    // tokens of both sides. True when the pattern is malformed.
    [[nodiscard]] bool Init(const CStringDyn& key, uint8_t pofs, uint8_t formCode,
                            const CStringDyn& text);
    // Prepares the record again from its own fields, as a record is read
    // from its start, and keeps the state that gives: the record and its
    // copies then take it back rather than parse the pattern again when
    // they are prepared from those same fields.
    void KeepPrepared();
    // Reads one token at the position; true when one was read.
    bool ScanToken();
    // The next token of the left side (from its start again once the left
    // side has been read past); true when a left-side token was read.
    bool NextToken();
    // The next token of the right side; true when one was read.
    bool NextRightToken();
    void SkipToRight() { m_position = static_cast<uint16_t>(m_colonPosition + 1); }
    // Counts the tokens of both sides and finds the key index; false when a
    // token cannot be read.
    bool ParseHeader();

    CStringDyn TokenText() const { return m_tokenText; }
    CStringDyn KeyText() const { return m_key; }
    CStringDyn Text() const { return m_text; }
    CNodeWord Word() const { return m_word; }
    void SetWord(const CNodeWord& word) { m_word = word; }

    int16_t Status() const { return m_status; }
    int32_t Language() const { return m_language; }
    uint8_t PofS() const { return m_pofs; }
    uint8_t FormCode() const { return m_formCode; }
    uint16_t Position() const { return m_position; }
    uint16_t ColonPosition() const { return m_colonPosition; }
    uint8_t LeftCount() const { return m_leftCount; }
    uint8_t KeyIndex() const { return m_keyIndex; }
    uint8_t RightCount() const { return m_rightCount; }
    bool IsInflectable() const { return m_inflectable; }
    bool IsAngle() const { return m_angle; }
    bool IsComma() const { return m_comma; }
    bool IsQuoted() const { return m_quoted; }
    uint8_t GroupPofS() const { return m_groupPofS; }
    uint32_t GroupFeatures() const { return m_groupFeatures; }
    const CStringDyn& QuotedNames() const { return m_quotedNames; }
    uint8_t TrailingNumber() const { return m_trailingNumber; }
    uint8_t LeadingNumber() const { return m_leadingNumber; }
    uint8_t ErrorCode() const { return m_errorCode; }
    const CStringDyn& ErrorText() const { return m_errorText; }

private:
    char At(uint32_t position) const { return m_text[static_cast<uint16_t>(position)]; }
    char Current() const { return At(m_position); }
    // Steps over one character; never past the end of the text.
    void Step() {
        if (m_position < m_text.Length())
            ++m_position;
    }
    void SkipBlanks() {
        while (Current() == ' ') Step();
    }
    bool AtEnd() const { return m_position >= m_text.Length(); }
    void ResetToken();
    // Reads a plain word into the token text; true when it is not empty.
    bool ScanWord();
    // Reads a group after its opening bracket; false when it is malformed.
    bool ScanGroup();
    // Takes one unquoted group name as a part of speech or a feature.
    bool TakeGroupName(const CStringDyn& name);

    int16_t m_status = 0;
    int32_t m_language = 0;
    uint8_t m_pofs = 0;
    uint8_t m_formCode = 0;
    CStringDyn m_key;
    uint16_t m_position = 0;
    CStringDyn m_text;
    uint16_t m_colonPosition = 0;
    uint8_t m_leftCount = 0;
    uint8_t m_keyIndex = 0;
    uint8_t m_rightCount = 0;
    CStringDyn m_tokenText;
    bool m_inflectable = false;
    bool m_angle = false;
    bool m_comma = false;
    uint8_t m_groupPofS = 0;
    uint32_t m_groupFeatures = 0;
    CStringDyn m_quotedNames;
    uint8_t m_trailingNumber = 0;
    uint8_t m_leadingNumber = 0;
    uint8_t m_errorCode = kErrorNone;
    CStringDyn m_errorText;
    bool m_quoted = false;
    CNodeWord m_word;
    // Token resets so far: a preparation that reset no token leaves token
    // fields of before, and so is not kept.
    uint32_t m_resets = 0;
    // What KeepPrepared kept: the arguments and the state they give.
    struct TPrepared;
    std::shared_ptr<const TPrepared> m_prepared;
};

// Sets out to the bytes that name what a record prepared from these fields
// is: records with the same bytes read the same tokens.
void SetRecordKey(std::string& out, int32_t language, const CStringDyn& key, uint8_t pofs,
                  uint8_t formCode, const CStringDyn& text);
