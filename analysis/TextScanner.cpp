#include "analysis/TextScanner.h"

#include "analysis/ScanChars.h"
#include "core/AllocFault.h"
#include "core/SoftCheck.h"
#include "core/Status.h"

#include <new>

const char* const OpeningQuoteText = "-\"";
const char* const ClosingQuoteText = "\"-";

namespace {

bool IsDoubleQuote(const CStringDyn& s) {
    return s == "\"";
}

// Working states of the token scans.
enum : int {
    StateBetween = 0,
    StateInCode = 1,
    StateWord = 3,
    StateNumber = 4,
    StatePunct = 5,
    StateWordMarks = 6,
    StateWordPeriod = 7,
    StateNumberMarks = 8,
};

} // namespace

CTextScanner::CTextScanner() : m_text(&EmptyStringDyn()) {}

CTextScanner::CTextScanner(const CStringDyn* text) : m_text(text ? text : &EmptyStringDyn()) {}

CTextScanner* CTextScanner::Clone() {
    return nullptr;
}

CTextScanner* CTextScanner::CloneInto(CTextScanner* copy) {
    if (!copy) {
        m_status = qzstatus::kNoMemory;
        return nullptr;
    }
    copy->m_firstPos = m_firstPos;
    copy->m_currentPos = m_currentPos;
    copy->m_previousPos = m_previousPos;
    copy->m_readIndex = m_readIndex;
    copy->m_text = m_text;
    copy->m_token = m_token;
    // The texts collected since the last token began belong to the scan
    // position too: without them a copy would lose codes read inside a word.
    copy->m_tokenInProgress = m_tokenInProgress;
    copy->m_markup = m_markup;
    copy->m_markupInProgress = m_markupInProgress;
    return copy;
}

CTextScanner* CMarkupScanner::Clone() {
    return CloneInto(new (qzfault::kMayFail) CMarkupScanner());
}

CTextScanner* CPlainScanner::Clone() {
    return CloneInto(new (qzfault::kMayFail) CPlainScanner());
}

void CTextScanner::SaveState(CScanSnapshot& snapshot) const {
    snapshot.markupLength = m_markupInProgress.Length();
    snapshot.readIndex = m_readIndex;
    snapshot.tokenLength = m_tokenInProgress.Length();
}

void CTextScanner::RestoreState(const CScanSnapshot& snapshot) {
    m_readIndex = static_cast<unsigned short>(snapshot.readIndex);
    // Both texts have only grown since the snapshot: cut them back.
    const uint16_t markup = m_markupInProgress.Length();
    const uint16_t token = m_tokenInProgress.Length();
    if (QZ_CHECK(snapshot.markupLength <= markup) && snapshot.markupLength < markup)
        m_markupInProgress.DropRight(static_cast<uint16_t>(markup - snapshot.markupLength));
    if (QZ_CHECK(snapshot.tokenLength <= token) && snapshot.tokenLength < token)
        m_tokenInProgress.DropRight(static_cast<uint16_t>(token - snapshot.tokenLength));
}

void CTextScanner::Reset(const CStringDyn* text, unsigned short start) {
    m_text = text ? text : &EmptyStringDyn();
    m_readIndex = start;
    m_firstPos = m_currentPos = m_previousPos = 0;
    m_status = qzstatus::kOk;
    m_token = CStringDyn();
    m_tokenInProgress = CStringDyn();
    m_markup = CStringDyn();
    m_markupInProgress = CStringDyn();
}

// The character at the read index, 0 at the end. The first read at the end
// moves the index past it; later reads answer 0 without moving.
unsigned char CTextScanner::ReadChar() {
    const unsigned short n = m_text->Length();
    if (m_readIndex > n) return 0;
    const unsigned char c =
        m_readIndex < n ? static_cast<unsigned char>((*m_text)[m_readIndex]) : 0;
    ++m_readIndex;
    return c;
}

// The three characters after a "\" as a decimal character code; the digits
// are not checked, and a missing one counts as the character 0.
unsigned char CTextScanner::ReadEscape() {
    unsigned value = 0;
    for (int i = 0; i < 3; ++i)
        value = value * 10 + static_cast<unsigned>(ReadChar() - '0');
    return static_cast<unsigned char>(value % 256);
}

void CTextScanner::StepBackOne() {
    if (m_readIndex > 1) --m_readIndex;
}

short CTextScanner::Emit(short kind, const CScanSnapshot& snapshot) {
    RestoreState(snapshot);
    m_token = m_tokenInProgress;
    return kind;
}

// A token begins: the codes collected so far go with it.
void CTextScanner::StartToken() {
    m_markup = m_markupInProgress;
    m_markupInProgress = CStringDyn();
}

short CTextScanner::ScanToken(bool markup) {
    // A scanner that met a malformed code stays at its end.
    if (m_status != 0) return TextTokenEnd;
    m_tokenInProgress = CStringDyn();
    int state = StateBetween;
    int stateAfterCode = -1;
    // The scan before the character in hand; the end of the token as far
    // as it is complete (a word before its marks, the longest mark token);
    // the end of a word with its period.
    CScanSnapshot beforeChar, tokenEnd, afterPeriod;
    CStringDyn marks; // the marks after a word or number
    for (;;) {
        SaveState(beforeChar);
        unsigned char c = ReadChar();
        if (markup) {
            if (c == '<') {
                if (state == StateInCode) {
                    m_status = kMalformedCode;
                    return TextTokenEnd;
                }
                stateAfterCode = state;
                state = StateInCode;
                m_markupInProgress.AppendChar('<');
                continue;
            }
            if (state == StateInCode) {
                if (c != 0) {
                    m_markupInProgress.AppendChar(static_cast<char>(c));
                    if (c == '>') {
                        state = stateAfterCode;
                        stateAfterCode = -1;
                    }
                    continue;
                }
                // The text ends inside a code: the code ends with it, and the
                // end is taken in the state before the code, so a word in
                // progress is still delivered and the partial code follows
                // with the end.
                state = stateAfterCode;
                stateAfterCode = -1;
            } else if (c == '\\') {
                c = ReadEscape();
            }
        }
        m_tokenInProgress.AppendChar(static_cast<char>(c));
        const TScanClass k = ScanClassOf(c);
        const bool isLetter = k == ScanClassLetter;
        const bool isDigit = k == ScanClassDigit;
        const bool isMark = IsScanMark(k);
        const bool isSpaceOrEnd = IsScanSpace(k) || k == ScanClassEnd;

        switch (state) {
        case StateBetween:
            if (isLetter) {
                StartToken();
                state = StateWord;
            } else if (isDigit) {
                StartToken();
                state = StateNumber;
            } else if (isMark) {
                StartToken();
                state = StatePunct;
                SaveState(tokenEnd);
            } else if (k == ScanClassEnd) {
                m_token = CStringDyn();
                StartToken();
                return TextTokenEnd;
            } else {
                m_tokenInProgress = CStringDyn(); // spaces are dropped
            }
            break;

        case StateWord:
            if (c == '.') {
                tokenEnd = beforeChar;
                SaveState(afterPeriod);
                marks = CStringDyn(".");
                state = StateWordPeriod;
            } else if (isLetter) {
            } else if (isDigit) {
                state = StateNumber;
            } else if (isMark) {
                if (markup && c == '\'') break; // an apostrophe inside the word
                marks = CStringDyn();
                marks.AppendChar(static_cast<char>(c));
                if (IsBreakMark(marks)) return Emit(TextTokenWord, beforeChar);
                tokenEnd = beforeChar;
                state = StateWordMarks;
            } else {
                return Emit(TextTokenWord, beforeChar);
            }
            break;

        case StateNumber:
            if (isLetter || isDigit) {
            } else if (isMark) {
                marks = CStringDyn();
                marks.AppendChar(static_cast<char>(c));
                if (IsBreakMark(marks)) return Emit(TextTokenNumber, beforeChar);
                tokenEnd = beforeChar;
                state = StateNumberMarks;
            } else {
                return Emit(TextTokenNumber, beforeChar);
            }
            break;

        case StatePunct:
            if (isLetter || isDigit) {
                // The marks before this character.
                if (IsOpeningMark(m_tokenInProgress.Mid(0, m_tokenInProgress.Length() - 1))) {
                    RestoreState(beforeChar);
                    m_token = m_tokenInProgress;
                    if (IsDoubleQuote(m_token)) m_token = CStringDyn(OpeningQuoteText);
                    return TextTokenPunct;
                }
                state = StateNumber; // the marks head a mixed token
            } else if (isMark) {
                if (IsMultiCharToken(m_tokenInProgress)) {
                    SaveState(tokenEnd);
                } else if (!IsMultiCharPrefix(m_tokenInProgress)) {
                    RestoreState(tokenEnd);
                    m_token = m_tokenInProgress;
                    if (IsDoubleQuote(m_token)) m_token = CStringDyn(ClosingQuoteText);
                    return TextTokenPunct;
                }
            } else if (isSpaceOrEnd) {
                RestoreState(tokenEnd);
                m_token = m_tokenInProgress;
                if (IsDoubleQuote(m_token)) m_token = CStringDyn(ClosingQuoteText);
                return TextTokenPunct;
            }
            break;

        case StateWordMarks:
        case StateNumberMarks: {
            const short kind = state == StateWordMarks ? TextTokenWord : TextTokenNumber;
            marks.AppendChar(static_cast<char>(c));
            if (isLetter || isDigit) {
                state = StateNumber;
            } else if (isMark) {
                CStringDyn alone;
                alone.AppendChar(static_cast<char>(c));
                if (IsClosingMark(alone) || IsBreakMark(marks)) return Emit(kind, tokenEnd);
            } else {
                return Emit(kind, tokenEnd);
            }
            break;
        }

        case StateWordPeriod:
            marks.AppendChar(static_cast<char>(c));
            if (isLetter) {
                // In plain text "e.g." reads as a mixed token and its period.
                state = markup ? StateWord : StateNumber;
            } else if (isDigit) {
                state = StateNumber;
            } else if (isMark) {
                if (c == '.') return Emit(TextTokenWord, tokenEnd); // the periods come next
                return Emit(TextTokenWordPeriod, afterPeriod);
            } else {
                return Emit(TextTokenWordPeriod, afterPeriod);
            }
            break;
        }
    }
}

namespace {

// Working states of ScanChunk.
enum : int {
    ChunkStart = 0,
    ChunkBlanks = 1,
    ChunkWord = 3,
    ChunkNumber = 4,
    ChunkPunct = 5,
    ChunkNumberPoint = 6,
    ChunkWordHyphen = 7,
    ChunkNumberHyphen = 8,
    ChunkLeadingPeriod = 10,
    ChunkWordPeriod = 11,
    ChunkCode = 13,
};

} // namespace

short CTextScanner::ScanChunkWith(bool markup) {
    m_token = CStringDyn();
    int state = ChunkStart;
    const auto stepBack = [this] { m_readIndex = m_currentPos; };
    const auto stepBackTwo = [this] { m_readIndex = m_previousPos; };
    const auto dropLast = [this] { m_token.DropRight(1); };
    const auto put = [this](unsigned char c) {
        m_token = CStringDyn();
        m_token.AppendChar(static_cast<char>(c));
    };
    const auto add = [this](unsigned char c) { m_token.AppendChar(static_cast<char>(c)); };
    for (;;) {
        m_previousPos = m_currentPos;
        m_currentPos = m_readIndex;
        unsigned char c = ReadChar();
        TScanClass k = ScanClassOf(c);
        if (markup && state != ChunkCode && c == '\\') {
            c = ReadEscape();
            k = ScanClassPunct;
        }
        const bool isLetter = k == ScanClassLetter;
        const bool isDigit = k == ScanClassDigit;

        switch (state) {
        case ChunkStart:
            if (isLetter) {
                put(c);
                state = ChunkWord;
            } else if (isDigit) {
                put(c);
                state = ChunkNumber;
            } else if (k == ScanClassPunct) {
                put(c);
                state = c == '.' ? ChunkLeadingPeriod : ChunkPunct;
            } else if (k == ScanClassHyphen) {
                put(c);
                state = ChunkPunct;
            } else if (k == ScanClassOpenAngle && markup) {
                put(c);
                state = ChunkCode;
            } else if (k == ScanClassBlank) {
                state = ChunkBlanks;
            } else if (k == ScanClassTab) {
                put(c);
                state = ChunkBlanks;
            } else if (k == ScanClassEnd) {
                return TextChunkEnd;
            }
            break; // control characters and angles at the start are skipped

        case ChunkBlanks:
            if (k == ScanClassBlank) {
            } else if (k == ScanClassTab) {
                add(c);
            } else {
                stepBack();
                return TextChunkBlanks;
            }
            break;

        case ChunkWord:
            if (c == '.') {
                add(c);
                state = ChunkWordPeriod;
            } else if (isLetter) {
                add(c);
            } else if (isDigit) {
                add(c);
                state = ChunkNumber;
            } else if (k == ScanClassHyphen) {
                add(c);
                state = ChunkWordHyphen;
            } else {
                stepBack();
                return TextChunkWord;
            }
            break;

        case ChunkNumber:
            if (c == '.' || c == ',') {
                add(c);
                state = ChunkNumberPoint;
            } else if (isLetter || isDigit) {
                add(c);
            } else if (k == ScanClassHyphen) {
                add(c);
                state = ChunkNumberHyphen;
            } else {
                stepBack();
                return TextChunkNumber;
            }
            break;

        case ChunkPunct:
            if (k == ScanClassHyphen) {
                add(c);
                return TextChunkPunct;
            }
            if (isDigit || k == ScanClassPunct) {
                stepBack();
                return TextChunkPunct;
            }
            if (IsScanSpace(k) || k == ScanClassEnd) {
                // A quote before a space closes: apostrophe and hyphen, or
                // the closing-quote text.
                if (m_token == "'" || IsDoubleQuote(m_token)) m_token.AppendChar('-');
            } else {
                // Before a letter or an angle it opens.
                if (m_token == "'" || IsDoubleQuote(m_token)) m_token = CStringDyn("-") + m_token;
            }
            stepBack();
            return TextChunkPunct;

        case ChunkNumberPoint:
            if (isDigit) {
                add(c);
                state = ChunkNumber;
                break;
            }
            stepBackTwo();
            dropLast();
            return TextChunkNumber;

        case ChunkWordHyphen:
        case ChunkNumberHyphen:
            if (k == ScanClassHyphen) {
                stepBackTwo();
                dropLast();
                return state == ChunkWordHyphen ? TextChunkWord : TextChunkNumber;
            }
            stepBack();
            state = state == ChunkWordHyphen ? ChunkWord : ChunkNumber;
            break;

        case ChunkLeadingPeriod:
        case ChunkWordPeriod:
            if (isLetter) {
                add(c);
                state = ChunkWord;
            } else if (isDigit) {
                add(c);
                state = ChunkNumber;
            } else {
                stepBack();
                return state == ChunkLeadingPeriod ? TextChunkPunct : TextChunkWordPeriod;
            }
            break;

        case ChunkCode:
            if (k == ScanClassEnd) return TextChunkEnd;
            add(c);
            if (c == '>') return TextChunkCode;
            break;
        }
    }
}

short CTextScanner::ScanRun(bool markup) {
    enum { ModeNone, ModeText, ModeCode } mode = ModeNone;
    m_token = CStringDyn();
    for (;;) {
        const unsigned char c = ReadChar();
        const TScanClass k = ScanClassOf(c);
        switch (mode) {
        case ModeNone:
            if (c == 0) return TextRunEnd;
            if (k == ScanClassTab) return TextRunTab;
            if (k == ScanClassControl) break;
            if (markup && c == '<') {
                m_token = CStringDyn("<");
                mode = ModeCode;
                break;
            }
            if (markup && c == '\\') {
                m_token = CStringDyn();
                m_token.AppendChar(static_cast<char>(ReadEscape()));
                return TextRunText;
            }
            m_token.AppendChar(static_cast<char>(c));
            mode = ModeText;
            break;

        case ModeText:
            if (c == 0 || k == ScanClassTab || c == '<' || (markup && c == '\\')) {
                StepBackOne();
                return TextRunText;
            }
            if (k != ScanClassControl) m_token.AppendChar(static_cast<char>(c));
            break;

        case ModeCode:
            if (c == 0) return TextRunEnd;
            m_token.AppendChar(static_cast<char>(c));
            if (c == '>') return TextRunCode;
            break;
        }
    }
}

namespace {

// Working states of NextLineToken.
enum : int {
    LineStart = 0,
    LineBlanks = 1,
    LineBreak = 2,
    LineWord = 3,
    LineWordPeriod = 4,
    LinePunct = 5,
    LineAfterPeriod = 7,
    LineCode = 8,
};

} // namespace

short CTextScanner::ScanLineToken(bool markup) {
    m_token = CStringDyn();
    int state = LineStart;
    const auto put = [this](unsigned char c) {
        m_token = CStringDyn();
        m_token.AppendChar(static_cast<char>(c));
    };
    for (;;) {
        unsigned char c = ReadChar();
        while (c == '\n') // a line feed is skipped
            c = ReadChar();
        const TScanClass k = ScanClassOf(c);
        const bool isCR = c == '\r';
        const bool isWordChar = k == ScanClassLetter || k == ScanClassDigit || k == ScanClassHyphen;
        const bool isTextChar = isWordChar || k == ScanClassPunct;

        switch (state) {
        case LineStart:
            if (isWordChar) {
                put(c);
                state = LineWord;
            } else if (k == ScanClassPunct) {
                put(c);
                state = LinePunct;
            } else if (k == ScanClassOpenAngle && markup) {
                put(c);
                state = LineCode;
            } else if (k == ScanClassBlank || k == ScanClassTab) {
                put(c);
                state = LineBlanks;
            } else if (isCR) {
                put(c);
                state = LineBreak;
            } else if (k == ScanClassEnd) {
                return TextLineEnd;
            }
            break; // other control characters and angles are skipped

        case LineBlanks:
            if (k == ScanClassBlank || k == ScanClassTab) {
                m_token.AppendChar(static_cast<char>(c));
                break;
            }
            StepBackOne();
            return TextLineText;

        case LineBreak:
            if (isCR) {
                const unsigned short n = m_token.Length();
                if (n > 0 && m_token[n - 1] == '\r') {
                    StepBackOne();
                    return TextLineBreak;
                }
                m_token.AppendChar(static_cast<char>(c));
                break;
            }
            StepBackOne();
            return TextLineBreak;

        case LineWord:
            if (isWordChar) {
                m_token.AppendChar(static_cast<char>(c));
            } else if (c == '.') {
                m_token.AppendChar('.');
                state = LineWordPeriod;
            } else {
                StepBackOne();
                return TextLineText;
            }
            break;

        case LineWordPeriod:
            if (isTextChar) {
                m_token.AppendChar(static_cast<char>(c));
                state = LineAfterPeriod;
                break;
            }
            StepBackOne();
            return TextLineWordPeriod;

        case LinePunct:
            if (isTextChar) {
                m_token.AppendChar(static_cast<char>(c));
            } else if (k == ScanClassBlank) {
                StepBackOne();
                return m_token.Length() == 1 ? TextLineMark : TextLineText;
            } else {
                StepBackOne();
                state = LineWord; // taken again as part of a word
            }
            break;

        case LineAfterPeriod:
            if (isTextChar) {
                m_token.AppendChar(static_cast<char>(c));
                break;
            }
            StepBackOne();
            return TextLineText;

        case LineCode:
            if (k == ScanClassEnd) return TextLineEnd;
            m_token.AppendChar(static_cast<char>(c));
            if (c == '>') return TextLineCode;
            break;
        }
    }
}
