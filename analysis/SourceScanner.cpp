/*
 * Parses the pattern of a multi-word expression, such as "kick the ball:x;", and steps through its
 * tokens. Init gives the text its colon and final semicolon, counts both sides through ParseHeader
 * and puts the position back to the start; then NextToken and NextRightToken read one token a call
 * through ScanToken. What a read finds stands in the token fields until the next read clears them.
 * KeepPrepared stores the state after Init, so that equal arguments skip the parse.
 */
#include "analysis/SourceScanner.h"

#include "core/CharTables.h"
#include "lang/FeatureTable.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"

namespace {

// The characters that end a plain word.
bool EndsWord(char c) {
    switch (c) {
    case '{':
    case ' ':
    case ';':
    case ':':
    case '*':
    case '"':
    case ',':
        return true;
    default:
        return false;
    }
}

bool IsAsciiLetter(char c) {
    const unsigned char upper = UpperCaseMap[static_cast<unsigned char>(c)];
    return upper >= 'A' && upper <= 'Z';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// French elided words of a pattern and the words they stand for.
struct TElision {
    const char* elided;
    const char* full;
};
constexpr TElision kFrenchElisions[] = {
    {"qu'", "que"}, {"d'", "de"}, {"j'", "je"}, {"m'", "me"},
    {"n'", "ne"},   {"t'", "te"}, {"c'", "ce"}, {"s'", "se"},
};

} // namespace

CSourceScanner::CSourceScanner(int32_t language, const CStringDyn& key, uint8_t pofs,
                               uint8_t formCode, const CStringDyn& text, const CNodeWord& word)
    : m_language(language) {
    (void)Init(key, pofs, formCode, text);
    m_word = word;
}

struct CSourceScanner::TPrepared {
    int32_t language;
    CStringDyn key;
    uint8_t pofs;
    uint8_t formCode;
    CStringDyn text;
    CSourceScanner state;

    bool Gives(int32_t otherLanguage, const CStringDyn& otherKey, uint8_t otherPofS,
               uint8_t otherFormCode, const CStringDyn& otherText) const {
        return language == otherLanguage && pofs == otherPofS && formCode == otherFormCode &&
               key.Compare(otherKey, CompareExact) == CompareEqual &&
               text.Compare(otherText, CompareExact) == CompareEqual;
    }
};

void CSourceScanner::KeepPrepared() {
    const CStringDyn key = m_key;
    const CStringDyn text = m_text;
    const uint8_t pofs = m_pofs;
    const uint8_t formCode = m_formCode;
    // With the old state still in place, Init could take it back instead of parsing.
    m_prepared.reset();
    const uint32_t resets = m_resets;
    (void)Init(key, pofs, formCode, text);
    // The pattern ":;" has no token on either side, so nothing clears the token fields and the
    // state would carry those of an earlier read.
    if (m_resets == resets) return;
    CSourceScanner state = *this;
    state.m_word = CNodeWord();
    m_prepared = std::make_shared<const TPrepared>(
        TPrepared{m_language, key, pofs, formCode, text, std::move(state)});
}

bool CSourceScanner::Init(const CStringDyn& key, uint8_t pofs, uint8_t formCode,
                          const CStringDyn& text) {
    if (m_prepared && m_prepared->Gives(m_language, key, pofs, formCode, text)) {
        // The state these arguments give, with the record's own word.
        CNodeWord word = m_word;
        // This second owner keeps the state alive: the assignment below overwrites m_prepared with
        // the state's empty pointer while it is still copying from that state.
        std::shared_ptr<const TPrepared> prepared = m_prepared;
        *this = prepared->state;
        m_word = word;
        m_prepared = std::move(prepared);
        return m_status != 0;
    }
    m_status = 0;
    m_key = key;
    m_pofs = pofs;
    m_formCode = formCode;
    m_text = text;
    m_position = 0;
    m_colonPosition = 0;
    m_leftCount = 0;
    m_keyIndex = 0;
    m_rightCount = 0;
    m_inflectable = false;
    m_errorCode = kErrorNone;
    m_errorText = CStringDyn();

    // A text without a colon is the right side of a pattern whose left side
    // is the key alone.
    uint16_t colon = 0;
    if (m_text.FindChar(':', colon)) {
        m_colonPosition = colon;
    } else {
        m_text = key + ":" + text;
        // With key "run" and text "laufen" the text becomes "run:laufen" and the colon stands at
        // 3, the key's length.
        m_colonPosition = key.Length();
    }
    if (m_text.IsEmpty() || m_text.CharFromEnd(0) != ';')
        m_text.AppendChar(';');

    if (!ParseHeader())
        m_status = kMalformed;
    m_position = 0;
    return m_status != 0;
}

// For "kick the ball:x;" with key "ball" this finds three left tokens, key index 2 and one right
// token. When the key occurs twice the later place wins; without a match the index stays 0, the
// same as for a key in first place.
bool CSourceScanner::ParseHeader() {
    uint16_t left = 0;
    while (Current() != ':') {
        if (!NextToken())
            return false;
        // More tokens than the byte counts hold make the pattern malformed
        // rather than a shorter one.
        if (left == kMaxSideTokens)
            return false;
        if (m_tokenText.Compare(m_key, CompareExact) == CompareEqual)
            m_keyIndex = static_cast<uint8_t>(left);
        m_leftCount = static_cast<uint8_t>(++left);
    }
    Step();
    uint16_t right = 0;
    while (Current() != ';') {
        if (!NextRightToken())
            return false;
        if (right == kMaxSideTokens)
            return false;
        m_rightCount = static_cast<uint8_t>(++right);
    }
    return true;
}

// At the colon a call reads nothing and stays there; only a position beyond it, as after a
// right-side read, goes back to the start. The last test refuses a token that ran over the colon,
// as happens when a bracketed comment contains one.
bool CSourceScanner::NextToken() {
    if (m_position > m_colonPosition)
        m_position = 0;
    return ScanToken() && m_position <= m_colonPosition;
}

bool CSourceScanner::NextRightToken() {
    if (m_position <= m_colonPosition)
        SkipToRight();
    return ScanToken();
}

// Group features are summed and quoted names appended, so both have to start empty for each token.
// The error fields are left alone: a reason stays until another error or the next Init.
void CSourceScanner::ResetToken() {
    ++m_resets;
    m_tokenText = CStringDyn();
    m_inflectable = false;
    m_angle = false;
    m_comma = false;
    m_groupPofS = 0;
    m_groupFeatures = 0;
    m_quotedNames = CStringDyn();
    m_trailingNumber = 0;
    m_leadingNumber = 0;
    m_quoted = false;
}

// Builds a token from one or more pieces. For "take*" the first pass reads the word and goes round
// again because a star follows; the second pass sets m_inflectable, and the text stays "take". A
// brace group after a word adds its fields in the same way.
bool CSourceScanner::ScanToken() {
    if (AtEnd())
        return false;
    // Has to come before the verb test, because it clears m_inflectable. That test uses the
    // position before blanks are skipped, so a blank after the colon does not hide the first word.
    ResetToken();
    // The first word of either side of a verb pattern is the verb, which may
    // stand in any of its forms.
    if ((m_position == 0 || m_position == m_colonPosition + 1) && m_pofs == kPofSVerb)
        m_inflectable = true;

    bool got = false;
    while (!AtEnd()) {
        SkipBlanks();
        const char c = Current();
        if (c == ' ' || c == ':' || c == ';')
            break;
        if (c == '"') {
            Step();
            if (ScanWord() && Current() == '"') {
                m_quoted = true;
                Step();
                got = true;
                break;
            }
            continue;
        }
        if (c == '*') {
            Step();
            m_inflectable = true;
            got = true;
            break;
        }
        if (c == ',') {
            Step();
            m_tokenText = ",";
            m_comma = true;
            got = true;
            break;
        }
        if (c == '<') {
            if (m_pofs != kPofSPhrase) {
                m_errorCode = kErrorAngleOutsideSlot;
                return false;
            }
            Step();
            m_angle = true;
            if (!ScanGroup())
                return false;
            got = true;
            break;
        }
        if (c == '{') {
            Step();
            m_inflectable = true;
            if (!ScanGroup())
                return false;
            got = true;
            break;
        }
        if (!ScanWord())
            continue;
        // A group or a star right after the word belongs to the same token.
        if (Current() == '{' || Current() == '*')
            continue;
        got = true;
        break;
    }
    SkipBlanks();
    return got;
}

// Takes the first character without testing whether it ends a word, so the scan moves on.
// Bracketed parts are left out: "go(es)" gives "go". For "(to) go" the first call finds no text
// and returns false, and ScanToken goes round to read "go".
bool CSourceScanner::ScanWord() {
    m_tokenText = CStringDyn();
    const bool french = m_language == LangFrench;
    bool ended = false;
    do {
        const char c = Current();
        if (c == '(') {
            // A bracketed part is a comment of the dictionary writer.
            Step();
            while (!AtEnd() && Current() != ')') Step();
            Step();
            continue;
        }
        const bool leftSide = m_position < m_colonPosition;
        m_tokenText.AppendChar(c);
        Step();
        if (french && leftSide) {
            // Elided words and the halves of hyphenated words are words of
            // the sentence of their own, as the tokenizer cuts them.
            if (c == '\'') {
                // For "qu'est-ce" three calls give "que", "est" and "ce": the apostrophe stays
                // until the table below replaces the word, while the hyphen is dropped.
                ended = true;
            } else if (Current() == '-') {
                Step();
                ended = true;
            }
        }
    } while (!ended && !AtEnd() && !EndsWord(Current()));

    if (m_tokenText == "~")
        m_tokenText = m_key;
    if (french && m_tokenText.CharFromEnd(0) == '\'') {
        for (const TElision& elision : kFrenchElisions) {
            if (m_tokenText == elision.elided) {
                m_tokenText = elision.full;
                break;
            }
        }
    }
    return !m_tokenText.IsEmpty();
}

// Tries the name as a part of speech, then, up to four letters, as a tag, and last as a feature.
// The feature lookup uses the part of speech taken so far, so within a group that comes before its
// features.
bool CSourceScanner::TakeGroupName(const CStringDyn& name) {
    uint8_t code = PofSFromName(name);
    if (code == 0 && name.Length() <= 4) {
        // Three letters get a period to make a tag of four characters. The copy keeps name
        // unchanged for the feature lookup and the error text.
        CStringDyn tag = name.DeepCopy();
        if (tag.Length() == 3)
            tag.AppendChar('.');
        code = PofSFromTag(tag);
    }
    if (code != 0) {
        m_groupPofS = code;
        return true;
    }
    const uint32_t value = FeatureFromName(name, m_groupPofS);
    if (value == 0) {
        m_errorCode = kErrorUnknownName;
        m_errorText = name;
        return false;
    }
    m_groupFeatures += value;
    return true;
}

// Each round takes a name or a number and the character after it. For {3 adj+"x"+2} the rounds
// give leading number 3, the name adj, the quoted names "x;" and trailing number 2. An empty group
// is accepted and reads as leading number 0.
bool CSourceScanner::ScanGroup() {
    bool first = true;
    bool more = true;
    while (more) {
        more = false;
        const bool quoted = Current() == '"';
        if (quoted)
            Step();
        CStringDyn name;
        while (IsAsciiLetter(Current())) {
            name.AppendChar(Current());
            Step();
        }
        if (quoted) {
            if (Current() != '"') {
                m_errorCode = kErrorOpenQuote;
                return false;
            }
            Step();
        }

        if (!name.IsEmpty()) {
            const char c = Current();
            if (c != '+' && c != '}' && c != '>') {
                m_errorCode = kErrorGroupSeparator;
                m_errorText = CStringDyn();
                m_errorText.AppendChar(c);
                return false;
            }
            if (quoted) {
                m_quotedNames.Append(name);
                m_quotedNames.AppendChar(';');
            } else if (!TakeGroupName(name)) {
                return false;
            }
            more = c == '+';
        } else {
            // Digits beyond what a group number can be only need to stay
            // above the limit.
            uint32_t value = 0;
            while (IsDigit(Current())) {
                if (value <= kMaxGroupNumber)
                    value = value * 10 + static_cast<uint32_t>(Current() - '0');
                Step();
            }
            // 12 fails, and 123 fails too, as its value stops growing at 12.
            if (value > kMaxGroupNumber)
                return false;
            if (first) {
                m_leadingNumber = static_cast<uint8_t>(value);
                if (Current() == ' ') {
                    more = true;
                    // Stand on the last blank, which the step below passes.
                    while (At(m_position + 1u) == ' ') Step();
                }
            } else {
                if (m_trailingNumber != 0) {
                    m_errorCode = kErrorSecondTrailing;
                    return false;
                }
                m_trailingNumber = static_cast<uint8_t>(value);
                more = Current() == '+';
            }
        }
        Step();
        first = false;
    }
    return true;
}

// The key's length keeps its bytes apart from the text's: without it "ab" with "c" would give the
// same bytes as "a" with "bc". The text needs no length because it comes last.
void SetRecordKey(std::string& out, int32_t language, const CStringDyn& key, uint8_t pofs,
                  uint8_t formCode, const CStringDyn& text) {
    out.assign(reinterpret_cast<const char*>(&language), sizeof language);
    out.push_back(static_cast<char>(pofs));
    out.push_back(static_cast<char>(formCode));
    const uint16_t keyLength = key.Length();
    out.append(reinterpret_cast<const char*>(&keyLength), sizeof keyLength);
    out.append(key.Data(), keyLength);
    out.append(text.Data(), text.Length());
}
