#pragma once
// The tokenizer: cuts a plain or marked-up text into words, numbers and
// punctuation, delivering with each token the codes that came before it.

#include "analysis/TextScanner.h"
#include "core/StringDyn.h"

// Copy-on-write handle of a text scanner shared by tokenizers.
class CScannerRef {
public:
    // A handle on a new scanner over the text: a CMarkupScanner when markup
    // is set, else a CPlainScanner. Without memory the handle stays empty and
    // the scanner is made on first use.
    CScannerRef(const CStringDyn* text, bool markup);
    CScannerRef(const CScannerRef& other);
    CScannerRef& operator=(const CScannerRef& other);
    ~CScannerRef();

    // Makes the scanner this handle's own: creates one (over the text) when
    // there is none, clones a shared one. False, with status kNoMemory, when that
    // needs memory that is not there.
    [[nodiscard]] bool MakeUnique(const CStringDyn* text = nullptr);
    // Drops this handle's reference; the last one destroys the scanner.
    void Release();

    CTextScanner* Body() const { return m_body; }
    short Status() const { return m_status; }
    bool IsMarkup() const { return m_markup != 0; }
    // The token and the codes before it of the scanner, after making it
    // unique; the empty string without scanner.
    const CStringDyn& Token();
    const CStringDyn& Markup();

private:
    CTextScanner* NewScanner(const CStringDyn* text) const;

    short m_status = 0;
    CTextScanner* m_body = nullptr;
    unsigned char m_markup = 0;
};

class CTextTokenizer {
public:
    // The text stays the caller's and must outlive the tokenizer.
    CTextTokenizer(const CStringDyn* text, bool markup);
    CTextTokenizer(const CTextTokenizer& other) = default;
    CTextTokenizer& operator=(const CTextTokenizer& other) = default;
    ~CTextTokenizer() = default;

    // Scans the next token: its codes, its text and its kind (TextTokenWord to
    // TextTokenEnd). False at the end of the text, and from then on.
    bool Next(CStringDyn& markup, CStringDyn& token, short& kind);
    // Goes back to the start of the text.
    void Restart();

    short Status() const { return m_scanner.Status(); }
    // The scanner itself, for callers that need the other scans (text runs).
    CScannerRef& Scanner() { return m_scanner; }

private:
    CStringDyn m_empty;
    const CStringDyn* m_text;
    CScannerRef m_scanner;
};
