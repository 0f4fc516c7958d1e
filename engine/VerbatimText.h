#pragma once
// Stretches of a sentence that translation keeps as they are written: web
// addresses, e-mail addresses, file paths, command options ("--verbose",
// "-v"), code (a name given a value, names joined by underscores), words
// holding a character without a Windows-1252 code (its
// escape, platform/os/CharEscape.h) and, in marked-up text, text in code
// formatting. Each goes through the engine as one token that no rule
// translates or splits.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/StringDyn.h"
#include "lang/WritingSet.h"

struct TTextStretch {
    uint16_t start = 0;
    uint16_t end = 0; // one past the last character
    bool verbatim = false;
};

// Cuts a text into stretches in order, together covering all of it. In
// marked-up text codes are skipped over, and code formatting (the code
// "<cV1l1>" up to "<cV1l0>" or the end of character formatting) is kept as
// written; `inCode` says that the text begins inside code formatting.
std::vector<TTextStretch> CutVerbatim(const CStringDyn& text, bool markup, bool inCode);

// Whether a whole piece of text is one that translation keeps as written
// (an address, a path or an option).
bool IsVerbatimText(const CStringDyn& piece);

// Whether a word token is a name joined by hyphens rather than a compound
// of words ("iputils-ping", "equivs-build"): written in small letters
// without accents (as the names of programs and packages are), with
// a part of three letters or more that isKnown does not find (shorter ones
// are particles: "ci-dessous", "re-run"). Such a name goes through as
// written.
bool IsNameWithHyphens(const CStringDyn& token, const std::function<bool(const CStringDyn&)>& isKnown);

// Which tokens of a sentence form proper names in title case: two or more
// words in a row, each a capital and small letters ("Hurricane Electric"),
// inside a sentence written mostly in small letters (not a title). A run
// that opens the sentence, or a clause after a colon or a quotation mark,
// may begin with an ordinary capital and is left to the analysis, as is
// German, which writes every noun with a capital; but a run whose first
// word isKnown does not find is a name wherever it stands ("Joe Bloggs"
// opening a label, "Designed by Edmund Laugasson"), and in German a run
// of words that isKnown finds none of. `words` says which tokens are words.
std::vector<bool> TitleCaseNames(const std::vector<CStringDyn>& tokens, const std::vector<bool>& words,
                                 bool capitalNouns, const std::function<bool(const CStringDyn&)>& isKnown = {});

// What a sentence's words are to a person's name: a first name, a
// surname, a title ("Mr", "Frau"), a word the dictionaries hold.
struct TPersonWords {
    std::function<bool(const CStringDyn&)> isFirstName;
    std::function<bool(const CStringDyn&)> isSurname;
    std::function<bool(const CStringDyn&)> isTitle;
    std::function<bool(const CStringDyn&)> isKnown;
};

// Which tokens of a sentence are people's names that the dictionaries
// would take for words ("Rosa" pink, "Bill" an invoice, "Pierre" a
// stone): a first name, capitalised, before a capitalised word that no
// dictionary holds or that is a surname ("Rosa Parks", "Bill Murray",
// "Pierre Dupont"), or that stands inside a sentence written in small
// letters in a language whose nouns take no capital; and the capitalised
// words after a title, whose own word stays a word ("Dear Mrs Brown",
// "Gentile Signor Rossi"). A first name alone is left to the analysis (the
// rules know a word no dictionary holds as a name, and an article before it
// as a name's: "o Pedro"), and so is a German noun at a sentence's start.
std::vector<bool> PersonalNames(const std::vector<CStringDyn>& tokens, const std::vector<bool>& words,
                                bool capitalNouns, const TPersonWords& person);

// Which word tokens of a sentence are acronyms that translation would take
// for a word ("API", Italian for bees; "SO", "ID", "IT"): two or three
// capitals (digits may follow the first) that isKnown finds in small
// letters, in a sentence written mostly in small letters, so that a heading
// in capitals ("INSTALLING THE API") is translated. A longer word in
// capitals that isKnown finds is a word written for weight ("WARNING",
// "NOTE") and is translated; an acronym it does not know ("DNS") is left to
// the analysis, which keeps an unknown word as written and in its place in
// the phrase. `words` says which tokens are words.
std::vector<bool> Acronyms(const std::vector<CStringDyn>& tokens, const std::vector<bool>& words,
                           const std::function<bool(const CStringDyn&)>& isKnown);

// Which word tokens of a sentence name a street in an address, kept as
// written and in order: the capitalised words between a house number and a
// street word that ends them ("42 Main Street"); a street word that opens
// the name and the capitalised words after it, with the particles between
// ("Calle Mayor", "rue de la Paix", "Via Roma", "Rua da Prata"); a German
// street of one word before its number ("Hauptstra\xDFe 5"). `numbers` says
// which tokens are numbers. The street words are those of every language
// of the set: an address keeps the language of its place.
std::vector<bool> StreetNames(const std::vector<CStringDyn>& tokens, const std::vector<bool>& words,
                              const std::vector<bool>& numbers, const CWritingSet& writing);

// Which tokens of a sentence are the codes of a list of codes ("de | en |
// es", "de, es, fr and it", "pt_BR"): three or more codes of two or three
// small letters, with a region in capitals after "_" or "-", one after
// another with a "|", ",", "/" or ";" between them, or before the last a
// short word (a conjunction of any language of the set). Each code is a
// name, not the word it spells ("de", "es", "ja"), and goes through as
// written.
std::vector<bool> CodeList(const std::vector<CStringDyn>& tokens, const CWritingSet& writing);

// The token of a sentence that is one letter and nothing else but marks
// ("A", "b)", "I."): a label, the letter of a table cell, kept as written.
// -1 when there is none. A one-letter word inside a sentence ("I am",
// Spanish "y") is a word.
int OneLetterSentence(const std::vector<CStringDyn>& tokens, const std::vector<bool>& words);

// The text as the words' analysis reads it: a no-break space is a blank
// there (outside codes in marked-up text), so that it separates the words
// it stands between as a blank does.
CStringDyn BlanksForAnalysis(const CStringDyn& text, bool markup);

// A blank of the source that a translation writes as the author did: the
// runs of text without blanks on either side of it (`first`, `second`) and
// the blank itself (`blank`: a no-break space, or two spaces or more).
struct TSourceBlank {
    CStringDyn first;
    CStringDyn second;
    CStringDyn blank;
};
using TNoBreaks = std::vector<TSourceBlank>;

// The blanks of a text (without codes) a translation keeps, in order: each
// no-break space between two runs of text (("Debian", "11.", "\xA0") for
// "Debian\xA011.") and each run of two spaces or more the author typed
// between two runs of text.
TNoBreaks NoBreakNeighbours(const CStringDyn& text);

// The blank a translation writes between two of its pieces where they stand
// as in the source: a no-break space when the one before ends the run
// before one of the source's no-break spaces and the one after begins the
// run after it; a run of spaces when the two pieces are such neighbours, or
// when one of them is the whole run on its side (the other was translated).
// Each run of spaces is taken once (it is removed from `blanks`). Empty
// when the source had no such blank there.
CStringDyn TakeSourceBlank(TNoBreaks& blanks, const CStringDyn& before, const CStringDyn& after);

// Whether two pieces of a translation, one after the other, stand where
// the source had a no-break space between them: the one before ends the
// run before one of the source's no-break spaces, the one after begins the
// run after it.
bool NoBreakBetween(const TNoBreaks& noBreaks, const CStringDyn& before, const CStringDyn& after);

// Whether a piece is only signs without a Windows-1252 code (arrows,
// mathematical signs, dashes, shapes: each as its escape): translation
// takes it as a mark between words, not as a word.
bool IsSignText(const CStringDyn& piece);

// The code that turns code formatting on.
inline constexpr const char* kCodeOnTag = "<cV1l1>";
