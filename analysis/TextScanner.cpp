#include "analysis/TextScanner.h"

#include "analysis/ScanChars.h"
#include "analysis/ScanMachine.h"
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

// The steps on the token in hand that the chunk, run and line scans share.
// Each of those scans names them first among its actions, in this order.
enum class ETokenStep : uint8_t {
    Skip,      // the character goes
    Put,       // the token is the character
    Add,       // the character is added to the token
    Finish,    // the scan ends
    AddFinish, // the character is added and the scan ends
    Count,
};

// Takes a shared step; true when the scan ends.
bool TakeTokenStep(ETokenStep step, CStringDyn& token, unsigned char c) {
    switch (step) {
    case ETokenStep::Put:
        token = CStringDyn();
        token.AppendChar(static_cast<char>(c));
        return false;
    case ETokenStep::Add:
    case ETokenStep::AddFinish:
        token.AppendChar(static_cast<char>(c));
        return step == ETokenStep::AddFinish;
    case ETokenStep::Finish:
        return true;
    case ETokenStep::Skip:
    case ETokenStep::Count:
        break;
    }
    return false;
}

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

// The tokenizer's scan. A token begins at a letter, a digit or a mark and
// runs as far as its kind allows; the snapshots let it end at an earlier
// point than the character in hand: before that character, at the end of
// the token as far as it is complete (a word before its marks, the longest
// token of several marks), or after a word's period. Codes between "<" and
// ">" are collected aside, whatever state the token is in.
short CTextScanner::ScanToken(bool markup) {
    enum class State : uint8_t {
        Between,     // before a token; spaces are dropped
        Word,        // letters
        Number,      // digits, or letters and digits mixed
        Marks,       // marks, as long as they may make one token
        WordMarks,   // marks after a word
        NumberMarks, // marks after a number
        WordPeriod,  // a word and its period
        Count,
    };
    enum class Input : uint8_t { Letter, Digit, Period, Apostrophe, Mark, Space, End, Any };
    enum class Action : uint8_t {
        Drop,                // the character goes
        Keep,                // the character stays in the token
        Begin,               // a token begins with the codes before it
        BeginMarks,          // a token of marks begins; its first mark may end it
        Finish,              // the text ends between tokens
        WordPeriod,          // a period after a word: the word may end before it
        FirstMark,           // a mark after a word or number: a breaking mark ends it
        EmitBefore,          // the token ends before the character
        MarksBefore,         // letters or digits after marks: opening marks end
        NextMark,            // another mark, if the marks may still make one token
        MarksEnd,            // the marks end at the longest token they make
        Mark,                // the character joins the marks in view; the token goes on
        MarkMayEnd,          // a closing or breaking mark ends the token before its marks
        MarkEnds,            // the token ends before its marks
        MarkEndsAfterPeriod, // the word ends with its period
    };
    using S = State;
    using I = Input;
    using A = Action;
    using TTable = TScanTable<State, Input, Action>;
    static constexpr TScanRow<State, Input, Action> kRows[] = {
        {S::Between, I::Letter, A::Begin, S::Word},
        {S::Between, I::Digit, A::Begin, S::Number},
        {S::Between, I::Mark, A::BeginMarks, S::Marks},
        {S::Between, I::Space, A::Drop, S::Between},
        {S::Between, I::End, A::Finish, S::Between, TextTokenEnd},

        {S::Word, I::Period, A::WordPeriod, S::WordPeriod},
        {S::Word, I::Letter, A::Keep, S::Word},
        {S::Word, I::Digit, A::Keep, S::Number},
        // In marked-up text an apostrophe belongs to the word.
        {S::Word, I::Apostrophe, A::Keep, S::Word, 0, EScanMode::kMarkup},
        {S::Word, I::Mark, A::FirstMark, S::WordMarks, TextTokenWord},
        {S::Word, I::Any, A::EmitBefore, S::Word, TextTokenWord},

        {S::Number, I::Letter, A::Keep, S::Number},
        {S::Number, I::Digit, A::Keep, S::Number},
        {S::Number, I::Mark, A::FirstMark, S::NumberMarks, TextTokenNumber},
        {S::Number, I::Any, A::EmitBefore, S::Number, TextTokenNumber},

        // Marks that do not open a phrase head a mixed token.
        {S::Marks, I::Letter, A::MarksBefore, S::Number, TextTokenPunct},
        {S::Marks, I::Digit, A::MarksBefore, S::Number, TextTokenPunct},
        {S::Marks, I::Mark, A::NextMark, S::Marks, TextTokenPunct},
        {S::Marks, I::Any, A::MarksEnd, S::Marks, TextTokenPunct},

        {S::WordMarks, I::Letter, A::Mark, S::Number},
        {S::WordMarks, I::Digit, A::Mark, S::Number},
        {S::WordMarks, I::Mark, A::MarkMayEnd, S::WordMarks, TextTokenWord},
        {S::WordMarks, I::Any, A::MarkEnds, S::WordMarks, TextTokenWord},

        {S::NumberMarks, I::Letter, A::Mark, S::Number},
        {S::NumberMarks, I::Digit, A::Mark, S::Number},
        {S::NumberMarks, I::Mark, A::MarkMayEnd, S::NumberMarks, TextTokenNumber},
        {S::NumberMarks, I::Any, A::MarkEnds, S::NumberMarks, TextTokenNumber},

        // In plain text "e.g." reads as a mixed token and its period.
        {S::WordPeriod, I::Letter, A::Mark, S::Word, 0, EScanMode::kMarkup},
        {S::WordPeriod, I::Letter, A::Mark, S::Number, 0, EScanMode::kPlain},
        {S::WordPeriod, I::Digit, A::Mark, S::Number},
        // Periods after the word come as a token of their own.
        {S::WordPeriod, I::Period, A::MarkEnds, S::WordPeriod, TextTokenWord},
        {S::WordPeriod, I::Any, A::MarkEndsAfterPeriod, S::WordPeriod, TextTokenWordPeriod},
    };
    // A period and an apostrophe are marks where a state does not name them.
    static constexpr TScanFallback<Input> kFallbacks[] = {{I::Period, I::Mark},
                                                          {I::Apostrophe, I::Mark}};
    static constexpr TTable kTables[] = {TTable(kRows, kFallbacks, false),
                                         TTable(kRows, kFallbacks, true)};
    static_assert(kTables[0].Complete() && kTables[1].Complete());

    // A scanner that met a malformed code stays at its end.
    if (m_status != qzstatus::kOk) return TextTokenEnd;
    m_tokenInProgress = CStringDyn();
    CScanSnapshot beforeChar, tokenEnd, afterPeriod;
    CStringDyn marks; // the marks after a word or number
    unsigned char c = 0;
    bool inCode = false;

    const auto read = [&](State, Input& input) {
        for (;;) {
            SaveState(beforeChar);
            c = ReadChar();
            if (!markup) break;
            if (c == '<') {
                if (inCode) {
                    m_status = kMalformedCode;
                    return false;
                }
                inCode = true;
                m_markupInProgress.AppendChar('<');
                continue;
            }
            if (inCode) {
                // The text may end inside a code: the code ends with it, and
                // the end is taken in the state the token is in, so a word in
                // progress is still delivered and the partial code follows
                // with the end.
                if (c == 0) {
                    inCode = false;
                    break;
                }
                m_markupInProgress.AppendChar(static_cast<char>(c));
                if (c == '>') inCode = false;
                continue;
            }
            if (c == '\\') c = ReadEscape();
            break;
        }
        m_tokenInProgress.AppendChar(static_cast<char>(c));
        const TScanClass k = ScanClassOf(c);
        input = k == ScanClassLetter  ? I::Letter
                : k == ScanClassDigit ? I::Digit
                : c == '.'            ? I::Period
                : c == '\''           ? I::Apostrophe
                : IsScanMark(k)       ? I::Mark
                : k == ScanClassEnd   ? I::End
                                      : I::Space;
        return true;
    };
    const auto markToken = [this](const char* quoteText) {
        m_token = m_tokenInProgress;
        if (IsDoubleQuote(m_token)) m_token = CStringDyn(quoteText);
    };
    const auto lastMark = [&] {
        CStringDyn alone;
        alone.AppendChar(static_cast<char>(c));
        return alone;
    };
    const auto act = [&](Action action, short& result) {
        switch (action) {
        case A::Drop:
            m_tokenInProgress = CStringDyn();
            return false;
        case A::Keep:
            return false;
        case A::Begin:
            StartToken();
            return false;
        case A::BeginMarks:
            StartToken();
            SaveState(tokenEnd);
            return false;
        case A::Finish:
            m_token = CStringDyn();
            StartToken();
            return true;
        case A::WordPeriod:
            tokenEnd = beforeChar;
            SaveState(afterPeriod);
            marks = CStringDyn(".");
            return false;
        case A::FirstMark:
            marks = lastMark();
            if (IsBreakMark(marks)) {
                Emit(result, beforeChar);
                return true;
            }
            tokenEnd = beforeChar;
            return false;
        case A::EmitBefore:
            Emit(result, beforeChar);
            return true;
        case A::MarksBefore:
            // The marks before this character.
            if (!IsOpeningMark(m_tokenInProgress.Mid(0, m_tokenInProgress.Length() - 1)))
                return false;
            RestoreState(beforeChar);
            markToken(OpeningQuoteText);
            return true;
        case A::NextMark:
            if (IsMultiCharToken(m_tokenInProgress)) {
                SaveState(tokenEnd);
                return false;
            }
            if (IsMultiCharPrefix(m_tokenInProgress)) return false;
            RestoreState(tokenEnd);
            markToken(ClosingQuoteText);
            return true;
        case A::MarksEnd:
            RestoreState(tokenEnd);
            markToken(ClosingQuoteText);
            return true;
        case A::Mark:
            marks.AppendChar(static_cast<char>(c));
            return false;
        case A::MarkMayEnd:
            marks.AppendChar(static_cast<char>(c));
            if (!IsClosingMark(lastMark()) && !IsBreakMark(marks)) return false;
            Emit(result, tokenEnd);
            return true;
        case A::MarkEnds:
            marks.AppendChar(static_cast<char>(c));
            Emit(result, tokenEnd);
            return true;
        case A::MarkEndsAfterPeriod:
            marks.AppendChar(static_cast<char>(c));
            Emit(result, afterPeriod);
            return true;
        }
        (void)QZ_CHECK(false); // every action is handled above
        return true;
    };
    return RunScan(kTables[markup ? 1 : 0], TextTokenEnd, read, act);
}

// The one-pass scan with one or two characters of look-back: a token ends
// before the character that does not belong to it, or before the last two
// (a number's point or a hyphen not followed by what continues the token).
short CTextScanner::ScanChunkWith(bool markup) {
    enum class State : uint8_t {
        Start,
        Blanks,
        Word,
        Number,
        Punct,
        NumberPoint,   // a number and its point or comma
        WordHyphen,    // a word and a hyphen
        NumberHyphen,  // a number and a hyphen
        LeadingPeriod, // a period before anything else
        WordPeriod,    // a word and its period
        Code,
        Count,
    };
    enum class Input : uint8_t {
        Letter,
        Digit,
        Period,
        Comma,
        Punct, // also every escaped character
        Hyphen,
        OpenAngle,
        CloseAngle,
        Blank,
        Tab,
        Control,
        End,
        Any,
    };
    enum class Action : uint8_t {
        Skip,
        Put,
        Add,
        Finish,
        AddFinish,     // the shared token steps
        Again,         // the character is read again in the next state
        EndBefore,     // the token ends before the character
        EndBeforeLast, // the token ends before its last character
        QuoteCloses,   // a lone quote before a space closes
        QuoteOpens,    // a lone quote before anything else opens
    };
    using S = State;
    using I = Input;
    using A = Action;
    static_assert(int(A::AddFinish) == int(ETokenStep::AddFinish));
    using TTable = TScanTable<State, Input, Action>;
    static constexpr TScanRow<State, Input, Action> kRows[] = {
        {S::Start, I::Letter, A::Put, S::Word},
        {S::Start, I::Digit, A::Put, S::Number},
        {S::Start, I::Period, A::Put, S::LeadingPeriod},
        {S::Start, I::Punct, A::Put, S::Punct},
        {S::Start, I::Hyphen, A::Put, S::Punct},
        {S::Start, I::OpenAngle, A::Put, S::Code, 0, EScanMode::kMarkup},
        {S::Start, I::Blank, A::Skip, S::Blanks},
        {S::Start, I::Tab, A::Put, S::Blanks},
        {S::Start, I::End, A::Finish, S::Start, TextChunkEnd},
        // Control characters and angles at the start are skipped.
        {S::Start, I::Any, A::Skip, S::Start},

        // Blanks are dropped, tabs kept.
        {S::Blanks, I::Blank, A::Skip, S::Blanks},
        {S::Blanks, I::Tab, A::Add, S::Blanks},
        {S::Blanks, I::Any, A::EndBefore, S::Blanks, TextChunkBlanks},

        {S::Word, I::Period, A::Add, S::WordPeriod},
        {S::Word, I::Letter, A::Add, S::Word},
        {S::Word, I::Digit, A::Add, S::Number},
        {S::Word, I::Hyphen, A::Add, S::WordHyphen},
        {S::Word, I::Any, A::EndBefore, S::Word, TextChunkWord},

        {S::Number, I::Period, A::Add, S::NumberPoint},
        {S::Number, I::Comma, A::Add, S::NumberPoint},
        {S::Number, I::Letter, A::Add, S::Number},
        {S::Number, I::Digit, A::Add, S::Number},
        {S::Number, I::Hyphen, A::Add, S::NumberHyphen},
        {S::Number, I::Any, A::EndBefore, S::Number, TextChunkNumber},

        {S::Punct, I::Hyphen, A::AddFinish, S::Punct, TextChunkPunct},
        {S::Punct, I::Digit, A::EndBefore, S::Punct, TextChunkPunct},
        {S::Punct, I::Punct, A::EndBefore, S::Punct, TextChunkPunct},
        {S::Punct, I::Blank, A::QuoteCloses, S::Punct, TextChunkPunct},
        {S::Punct, I::Tab, A::QuoteCloses, S::Punct, TextChunkPunct},
        {S::Punct, I::Control, A::QuoteCloses, S::Punct, TextChunkPunct},
        {S::Punct, I::End, A::QuoteCloses, S::Punct, TextChunkPunct},
        {S::Punct, I::Any, A::QuoteOpens, S::Punct, TextChunkPunct},

        {S::NumberPoint, I::Digit, A::Add, S::Number},
        {S::NumberPoint, I::Any, A::EndBeforeLast, S::NumberPoint, TextChunkNumber},

        // Two hyphens end the token before them; one hyphen stays in it.
        {S::WordHyphen, I::Hyphen, A::EndBeforeLast, S::WordHyphen, TextChunkWord},
        {S::WordHyphen, I::Any, A::Again, S::Word},
        {S::NumberHyphen, I::Hyphen, A::EndBeforeLast, S::NumberHyphen, TextChunkNumber},
        {S::NumberHyphen, I::Any, A::Again, S::Number},

        {S::LeadingPeriod, I::Letter, A::Add, S::Word},
        {S::LeadingPeriod, I::Digit, A::Add, S::Number},
        {S::LeadingPeriod, I::Any, A::EndBefore, S::LeadingPeriod, TextChunkPunct},

        {S::WordPeriod, I::Letter, A::Add, S::Word},
        {S::WordPeriod, I::Digit, A::Add, S::Number},
        {S::WordPeriod, I::Any, A::EndBefore, S::WordPeriod, TextChunkWordPeriod},

        {S::Code, I::End, A::Finish, S::Code, TextChunkEnd},
        {S::Code, I::CloseAngle, A::AddFinish, S::Code, TextChunkCode},
        {S::Code, I::Any, A::Add, S::Code},
    };
    // A period and a comma are punctuation where a state does not name them.
    static constexpr TScanFallback<Input> kFallbacks[] = {{I::Period, I::Punct},
                                                          {I::Comma, I::Punct}};
    static constexpr TTable kTables[] = {TTable(kRows, kFallbacks, false),
                                         TTable(kRows, kFallbacks, true)};
    static_assert(kTables[0].Complete() && kTables[1].Complete());

    m_token = CStringDyn();
    unsigned char c = 0;
    const auto read = [&](State state, Input& input) {
        m_previousPos = m_currentPos;
        m_currentPos = m_readIndex;
        c = ReadChar();
        TScanClass k = ScanClassOf(c);
        if (markup && state != S::Code && c == '\\') {
            c = ReadEscape();
            k = ScanClassPunct;
        }
        switch (k) {
        case ScanClassLetter:
            input = I::Letter;
            break;
        case ScanClassDigit:
            input = I::Digit;
            break;
        case ScanClassPunct:
            input = c == '.' ? I::Period : c == ',' ? I::Comma : I::Punct;
            break;
        case ScanClassHyphen:
            input = I::Hyphen;
            break;
        case ScanClassOpenAngle:
            input = I::OpenAngle;
            break;
        case ScanClassCloseAngle:
            input = I::CloseAngle;
            break;
        case ScanClassBlank:
            input = I::Blank;
            break;
        case ScanClassTab:
            input = I::Tab;
            break;
        case ScanClassEnd:
            input = I::End;
            break;
        case ScanClassControl:
            input = I::Control;
            break;
        }
        return true;
    };
    const auto isQuote = [this] { return m_token == "'" || IsDoubleQuote(m_token); };
    const auto act = [&](Action action, short&) {
        switch (action) {
        case A::Skip:
        case A::Put:
        case A::Add:
        case A::Finish:
        case A::AddFinish:
            return TakeTokenStep(ETokenStep(action), m_token, c);
        case A::Again:
            m_readIndex = m_currentPos;
            return false;
        case A::EndBefore:
            m_readIndex = m_currentPos;
            return true;
        case A::EndBeforeLast:
            m_readIndex = m_previousPos;
            m_token.DropRight(1);
            return true;
        case A::QuoteCloses:
            // An apostrophe and a hyphen, or the closing-quote text.
            if (isQuote()) m_token.AppendChar('-');
            m_readIndex = m_currentPos;
            return true;
        case A::QuoteOpens:
            if (isQuote()) m_token = CStringDyn("-") + m_token;
            m_readIndex = m_currentPos;
            return true;
        }
        (void)QZ_CHECK(false); // every action is handled above
        return true;
    };
    return RunScan(kTables[markup ? 1 : 0], TextChunkEnd, read, act);
}

// The runs of a line for the text panes: text, a tab, a code. A control
// character inside text is dropped.
short CTextScanner::ScanRun(bool markup) {
    enum class State : uint8_t { Start, Text, Code, Count };
    enum class Input : uint8_t { End, Tab, Control, OpenAngle, CloseAngle, Escape, Other, Any };
    enum class Action : uint8_t {
        Skip,
        Put,
        Add,
        Finish,
        AddFinish,    // the shared token steps
        EndBefore,    // the run ends before the character
        EscapeFinish, // an escape is a run of its own
    };
    using S = State;
    using I = Input;
    using A = Action;
    static_assert(int(A::AddFinish) == int(ETokenStep::AddFinish));
    using TTable = TScanTable<State, Input, Action>;
    static constexpr TScanRow<State, Input, Action> kRows[] = {
        {S::Start, I::End, A::Finish, S::Start, TextRunEnd},
        {S::Start, I::Tab, A::Finish, S::Start, TextRunTab},
        {S::Start, I::Control, A::Skip, S::Start},
        {S::Start, I::OpenAngle, A::Put, S::Code, 0, EScanMode::kMarkup},
        {S::Start, I::Escape, A::EscapeFinish, S::Start, TextRunText, EScanMode::kMarkup},
        {S::Start, I::Any, A::Add, S::Text},

        {S::Text, I::End, A::EndBefore, S::Text, TextRunText},
        {S::Text, I::Tab, A::EndBefore, S::Text, TextRunText},
        {S::Text, I::OpenAngle, A::EndBefore, S::Text, TextRunText},
        {S::Text, I::Escape, A::EndBefore, S::Text, TextRunText, EScanMode::kMarkup},
        {S::Text, I::Control, A::Skip, S::Text},
        {S::Text, I::Any, A::Add, S::Text},

        {S::Code, I::End, A::Finish, S::Code, TextRunEnd},
        {S::Code, I::CloseAngle, A::AddFinish, S::Code, TextRunCode},
        {S::Code, I::Any, A::Add, S::Code},
    };
    static constexpr TTable kTables[] = {TTable(kRows, false), TTable(kRows, true)};
    static_assert(kTables[0].Complete() && kTables[1].Complete());

    m_token = CStringDyn();
    unsigned char c = 0;
    const auto read = [&](State, Input& input) {
        c = ReadChar();
        const TScanClass k = ScanClassOf(c);
        input = k == ScanClassEnd       ? I::End
                : k == ScanClassTab     ? I::Tab
                : k == ScanClassControl ? I::Control
                : c == '<'              ? I::OpenAngle
                : c == '>'              ? I::CloseAngle
                : c == '\\'             ? I::Escape
                                        : I::Other;
        return true;
    };
    const auto act = [&](Action action, short&) {
        switch (action) {
        case A::Skip:
        case A::Put:
        case A::Add:
        case A::Finish:
        case A::AddFinish:
            return TakeTokenStep(ETokenStep(action), m_token, c);
        case A::EndBefore:
            StepBackOne();
            return true;
        case A::EscapeFinish:
            m_token = CStringDyn();
            m_token.AppendChar(static_cast<char>(ReadEscape()));
            return true;
        }
        (void)QZ_CHECK(false); // every action is handled above
        return true;
    };
    return RunScan(kTables[markup ? 1 : 0], TextRunEnd, read, act);
}

// The token scan that reports line breaks. Line feeds are skipped: a break
// is a carriage return.
short CTextScanner::ScanLineToken(bool markup) {
    enum class State : uint8_t {
        Start,
        Blanks,
        Break,
        Word,
        WordPeriod, // a word and its period
        Punct,
        AfterPeriod, // text after a word's period
        Code,
        Count,
    };
    enum class Input : uint8_t {
        WordChar, // letters, digits and the hyphen
        Period,
        Punct,
        OpenAngle,
        Blank,
        Tab,
        CloseAngle,
        Return,
        End,
        Other, // control characters
        Any,
    };
    enum class Action : uint8_t {
        Skip,
        Put,
        Add,
        Finish,
        AddFinish,  // the shared token steps
        EndBefore,  // the token ends before the character
        Again,      // the character is read again in the next state
        MarkOrText, // marks end before a blank: one mark alone, or text
    };
    using S = State;
    using I = Input;
    using A = Action;
    static_assert(int(A::AddFinish) == int(ETokenStep::AddFinish));
    using TTable = TScanTable<State, Input, Action>;
    static constexpr TScanRow<State, Input, Action> kRows[] = {
        {S::Start, I::WordChar, A::Put, S::Word},
        {S::Start, I::Punct, A::Put, S::Punct},
        {S::Start, I::OpenAngle, A::Put, S::Code, 0, EScanMode::kMarkup},
        {S::Start, I::Blank, A::Put, S::Blanks},
        {S::Start, I::Tab, A::Put, S::Blanks},
        {S::Start, I::Return, A::Put, S::Break},
        {S::Start, I::End, A::Finish, S::Start, TextLineEnd},
        // Other control characters and angles are skipped.
        {S::Start, I::Any, A::Skip, S::Start},

        {S::Blanks, I::Blank, A::Add, S::Blanks},
        {S::Blanks, I::Tab, A::Add, S::Blanks},
        {S::Blanks, I::Any, A::EndBefore, S::Blanks, TextLineText},

        // One carriage return is one break.
        {S::Break, I::Any, A::EndBefore, S::Break, TextLineBreak},

        {S::Word, I::WordChar, A::Add, S::Word},
        {S::Word, I::Period, A::Add, S::WordPeriod},
        {S::Word, I::Any, A::EndBefore, S::Word, TextLineText},

        {S::WordPeriod, I::WordChar, A::Add, S::AfterPeriod},
        {S::WordPeriod, I::Punct, A::Add, S::AfterPeriod},
        {S::WordPeriod, I::Any, A::EndBefore, S::WordPeriod, TextLineWordPeriod},

        // Marks joined to text are text; before anything else they are taken
        // again as part of a word.
        {S::Punct, I::WordChar, A::Add, S::Punct},
        {S::Punct, I::Punct, A::Add, S::Punct},
        {S::Punct, I::Blank, A::MarkOrText, S::Punct},
        {S::Punct, I::Any, A::Again, S::Word},

        {S::AfterPeriod, I::WordChar, A::Add, S::AfterPeriod},
        {S::AfterPeriod, I::Punct, A::Add, S::AfterPeriod},
        {S::AfterPeriod, I::Any, A::EndBefore, S::AfterPeriod, TextLineText},

        {S::Code, I::End, A::Finish, S::Code, TextLineEnd},
        {S::Code, I::CloseAngle, A::AddFinish, S::Code, TextLineCode},
        {S::Code, I::Any, A::Add, S::Code},
    };
    // A period is punctuation where a state does not name it.
    static constexpr TScanFallback<Input> kFallbacks[] = {{I::Period, I::Punct}};
    static constexpr TTable kTables[] = {TTable(kRows, kFallbacks, false),
                                         TTable(kRows, kFallbacks, true)};
    static_assert(kTables[0].Complete() && kTables[1].Complete());

    m_token = CStringDyn();
    unsigned char c = 0;
    const auto read = [&](State, Input& input) {
        c = ReadChar();
        while (c == '\n') // a line feed is skipped
            c = ReadChar();
        const TScanClass k = ScanClassOf(c);
        input = k == ScanClassLetter || k == ScanClassDigit || k == ScanClassHyphen ? I::WordChar
                : c == '.'                                                          ? I::Period
                : k == ScanClassPunct                                               ? I::Punct
                : k == ScanClassOpenAngle                                           ? I::OpenAngle
                : k == ScanClassCloseAngle                                          ? I::CloseAngle
                : k == ScanClassBlank                                               ? I::Blank
                : k == ScanClassTab                                                 ? I::Tab
                : c == '\r'                                                         ? I::Return
                : k == ScanClassEnd                                                 ? I::End
                                                                                    : I::Other;
        return true;
    };
    const auto act = [&](Action action, short& result) {
        switch (action) {
        case A::Skip:
        case A::Put:
        case A::Add:
        case A::Finish:
        case A::AddFinish:
            return TakeTokenStep(ETokenStep(action), m_token, c);
        case A::EndBefore:
            StepBackOne();
            return true;
        case A::Again:
            StepBackOne();
            return false;
        case A::MarkOrText:
            StepBackOne();
            result = m_token.Length() == 1 ? TextLineMark : TextLineText;
            return true;
        }
        (void)QZ_CHECK(false); // every action is handled above
        return true;
    };
    return RunScan(kTables[markup ? 1 : 0], TextLineEnd, read, act);
}
