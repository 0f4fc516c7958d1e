#pragma once
// The text scanners: one machine over plain text and one over marked-up text
// (formatting codes between "<" and ">", the characters "<", ">" and "\"
// written as the escapes "\060", "\062" and "\092").

#include <cstdint>

#include "core/StringDyn.h"

// Token kinds of NextToken.
enum : short {
    TextTokenWord = 0,       // letters (in marked-up text also inner apostrophes)
    TextTokenNumber = 1,     // digits, or letters and digits joined by inner marks
    TextTokenPunct = 2,      // one mark or one multi-character token
    TextTokenWordPeriod = 6, // a word with its period
    TextTokenEnd = 7,        // end of the text (also after a malformed code)
};

// Chunk kinds of ScanChunk.
enum : short {
    TextChunkWord = 0,
    TextChunkNumber = 1,
    TextChunkPunct = 2,
    TextChunkBlanks = 3,     // blanks (tabs kept in the token)
    TextChunkCode = 5,       // a formatting code
    TextChunkWordPeriod = 6, // a word with its period
    TextChunkEnd = 7,
};

// Kinds of NextLineToken.
enum : short {
    TextLineText = 0,       // a word, blanks, or marks joined to text
    TextLineWordPeriod = 1, // a word ending in a period
    TextLineCode = 2,       // a formatting code
    TextLineBreak = 4,      // a line break (CR, LF or CR-LF)
    TextLineMark = 5,       // one punctuation mark before a blank
    TextLineEnd = 6,
};

// Run kinds of NextRun (the text panes cut a marked-up line into runs).
enum : short { TextRunText = 0, TextRunTab = 1, TextRunCode = 2, TextRunEnd = 3 };

// The texts that stand for a lone double quote once its side is known.
extern const char* const OpeningQuoteText; // hyphen and double quote
extern const char* const ClosingQuoteText; // double quote and hyphen

// What a scanner needs to go back to an earlier point of its scan. Within
// one scan the codes and the token in progress only grow by appending
// between a snapshot and its restoring, so their lengths say all; a copy of
// the texts at every character would make a long token cost the square of
// its length.
struct CScanSnapshot {
    uint16_t markupLength = 0;
    uint32_t readIndex = 0; // holds the 16-bit read index
    uint16_t tokenLength = 0;
};

class CTextScanner {
public:
    // The status of a scanner that met a code opened inside a code; it
    // answers the end from then on.
    static constexpr short kMalformedCode = 1;

    CTextScanner();
    explicit CTextScanner(const CStringDyn* text);
    virtual ~CTextScanner() = default;
    CTextScanner(const CTextScanner&) = delete;
    CTextScanner& operator=(const CTextScanner&) = delete;

    // One-pass token scan with one or two characters of look-back; answers
    // a TextChunk kind.
    virtual short ScanChunk() = 0;
    // The tokenizer's token scan; answers a kind of TextTokenWord to TextTokenEnd.
    virtual short NextToken() = 0;
    // The next run of a line: TextRunText, TextRunTab, TextRunCode or TextRunEnd.
    virtual short NextRun() = 0;
    // Token scan that reports line breaks; answers a TextLine kind.
    virtual short NextLineToken() = 0;
    // A copy of the scanner for copy on write; none when it cannot be made
    // (the status of this scanner is then kNoMemory). The base has none.
    virtual CTextScanner* Clone();
    virtual void SaveState(CScanSnapshot& snapshot) const;
    virtual void RestoreState(const CScanSnapshot& snapshot);

    // Scans the text (not owned; it must outlive the scanner) from the start
    // index on, with empty results.
    void Reset(const CStringDyn* text, unsigned short start);

    short Status() const { return m_status; }
    unsigned short ReadIndex() const { return m_readIndex; }
    const CStringDyn& Token() const { return m_token; }
    const CStringDyn& Markup() const { return m_markup; }

    // The number of CScannerRef handles sharing the scanner.
    uint32_t RefCount() const { return m_refCount; }

protected:
    short ScanToken(bool markup);
    short ScanChunkWith(bool markup);
    short ScanRun(bool markup);
    short ScanLineToken(bool markup);
    // Copies the scan position and results into a freshly made scanner.
    CTextScanner* CloneInto(CTextScanner* copy);

private:
    unsigned char ReadChar();
    unsigned char ReadEscape();
    void StepBackOne();
    short Emit(short kind, const CScanSnapshot& snapshot);
    void StartToken();

    friend class CScannerRef;

    short m_status = 0;
    uint32_t m_refCount = 0; // 32 bits: many handles can share one scanner
    unsigned short m_firstPos = 0;    // only reset and copied
    unsigned short m_currentPos = 0;  // index of the character just read
    unsigned short m_previousPos = 0; // index of the character before it
    unsigned short m_readIndex = 0;
    const CStringDyn* m_text;
    CStringDyn m_token;
    CStringDyn m_tokenInProgress;
    CStringDyn m_markup;
    CStringDyn m_markupInProgress;
};

// Scanner of marked-up text.
class CMarkupScanner : public CTextScanner {
public:
    CMarkupScanner() = default;
    explicit CMarkupScanner(const CStringDyn* text) : CTextScanner(text) {}
    short ScanChunk() override { return ScanChunkWith(true); }
    short NextToken() override { return ScanToken(true); }
    short NextRun() override { return ScanRun(true); }
    short NextLineToken() override { return ScanLineToken(true); }
    CTextScanner* Clone() override;
};

// Scanner of plain text: no codes and no escapes.
class CPlainScanner : public CTextScanner {
public:
    CPlainScanner() = default;
    explicit CPlainScanner(const CStringDyn* text) : CTextScanner(text) {}
    short ScanChunk() override { return ScanChunkWith(false); }
    short NextToken() override { return ScanToken(false); }
    short NextRun() override { return ScanRun(false); }
    short NextLineToken() override { return ScanLineToken(false); }
    CTextScanner* Clone() override;
};
