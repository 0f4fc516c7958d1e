#pragma once
// The bilingual word lists of a language pair (resources/lexicon/<pair>/*.txt,
// format in resources/lexicon/FORMAT.txt) and their conversion into the
// readings of the general dictionaries of both directions.
//
// A line pairs a word of side A with a word of side B:
//     <part of speech>  <A side>  <direction>  <B side>
// with "=" (both directions), ">" (A to B) or "<" (B to A). Each side is a
// word or phrase followed by optional tags in braces.
//
// A reading of the direction X to Y holds: the X word as its root, its part
// of speech, its inflection class (the class whose model word a "like:" tag
// names, 0 to leave the guess from the ending to the program's analyser), the
// Y word as its inflection text (the translation), and the X word's tags as
// attributes ("+Feminine+Human"). A multi-word X side becomes a phrase
// reading under the key of its longest word: the phrase is the reading's
// note (the left side of its pattern) and the translation the right side.

#include <cstdint>
#include <map>
#include <tuple>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/DynArray.h"
#include "storage/EntryRecordFormat.h"

class CDictionary700Writer;

// What one direction's general dictionary receives: its readings in order,
// its word forms (folded form, item naming the headword) and abbreviations.
struct TLexiconDictionary {
    std::vector<TEntryRecordWord> words;
    std::vector<std::string> origins; // file:line of each reading's pairing
    std::vector<std::pair<std::string, TTaggedText>> forms;
    std::vector<std::string> abbreviations;
};

// One form of a word: its text, and the mask byte and form bit that name it
// in the word's inflection class.
struct TLexiconForm {
    std::string text;
    uint8_t maskByte = 0;
    uint8_t formBit = 0;
};

// What the conversion asks of a language's inflection: the class the
// endings of a word suggest, and the forms of a word in its class.
class CLexiconInflection {
public:
    virtual ~CLexiconInflection() = default;
    // The class the word's ending suggests (features: the gender bits 2048
    // masculine, 4096 feminine, 8192 neuter of a noun); 255 when no class
    // of the part of speech fits.
    virtual uint8_t GuessClass(const std::string& word, uint8_t pofs, uint32_t features) const = 0;
    virtual std::vector<TLexiconForm> Forms(const std::string& word, uint8_t pofs, uint8_t cls,
                                            const std::string& attributes) const = 0;
};

// The inflection classes of one language by model word, read from its
// inflection table source (resources/inflection/<language>.txt).
class CLexiconClasses {
public:
    // False with a message when the source has errors.
    bool Read(const std::string& utf8, const std::string& fileName, std::string& error);
    // Adds one class directly (for tests).
    void Add(uint8_t pofs, const std::string& model, int number);
    // The class of that part of speech whose model word is the given word
    // (Windows-1252, compared without regard to case); 0 when none.
    int ClassOf(uint8_t pofs, const std::string& model) const;

private:
    std::map<std::pair<uint8_t, std::string>, int> m_classes;
};

// One side of a pairing: the word as written (Windows-1252) and its tags.
struct TLexiconSide {
    std::string text;
    std::vector<std::string> tags;

    bool HasTag(const std::string& tag) const;
    // The model word of a "like:" tag; empty without one.
    std::string Model() const;
    bool IsPhrase() const { return text.find(' ') != std::string::npos; }
    bool operator==(const TLexiconSide& other) const = default;
};

struct TLexiconPairing {
    uint8_t pofs = 0;
    std::string pofsName; // as written in the list ("Num" is a quantifier that is a number)
    TLexiconSide a;
    TLexiconSide b;
    bool aToB = true;
    bool bToA = true;
    std::string where; // file:line of its first listing
};

class CLexicon {
public:
    // languageA, languageB: identifiers 1000 (English) to 1005 (Portuguese).
    CLexicon(int32_t languageA, int32_t languageB);

    // The language pair of a folder name such as "en-es"; false when the
    // name is no pair of two known language codes.
    static bool PairLanguages(const std::string& folder, int32_t& a, int32_t& b);
    // The language's two-letter code ("en") and the base name of its
    // inflection source ("english").
    static std::string LanguageCode(int32_t language);
    static std::string InflectionSourceName(int32_t language);

    // The classes "like:" tags of each side are checked against.
    void SetClasses(const CLexiconClasses* a, const CLexiconClasses* b) {
        m_classesA = a;
        m_classesB = b;
    }

    // Reads one word list (UTF-8). False with "file:line: reason" at the
    // first malformed line. A pairing listed again (same part of speech,
    // words and tags) is merged into the first listing; its directions are
    // added to those of the first.
    bool AddSource(const std::string& utf8, const std::string& fileName, std::string& error);

    const std::vector<TLexiconPairing>& Pairings() const { return m_pairings; }

    // The readings of the direction A to B (forward) or B to A, added to the
    // writer, whose languages must be those of the direction; the preferred
    // translation of a word comes first. Words that appear only as the
    // translation of a one-way pairing get a reading of their own after the
    // others, so that a translation into them finds their gender and class.
    // With an inflection of the source language, a word without "like:"
    // gets the class its ending suggests, and every form of a word that
    // differs from it is listed in the index under the word, so that the
    // analyser finds the word from any of its forms; without one the class
    // is left 0 for the analyser to guess and no forms are listed.
    void Convert(bool forward, TLexiconDictionary& out,
                 const CLexiconInflection* inflection = nullptr) const;
    // Convert, then into the writer; false with "file:line: reason" when
    // the writer refuses a reading (more than 255 under one key).
    bool Fill(bool forward, CDictionary700Writer& writer, std::string& error,
              const CLexiconInflection* inflection = nullptr) const;

private:
    bool ParseSide(const std::string& text, bool sideA, TLexiconSide& side, std::string& error) const;

    int32_t m_languageA;
    int32_t m_languageB;
    const CLexiconClasses* m_classesA = nullptr;
    const CLexiconClasses* m_classesB = nullptr;
    std::vector<TLexiconPairing> m_pairings;
    // The index in m_pairings of each pairing by what makes a repeat the
    // same pairing, so that a repeat is found without reading the others.
    std::unordered_map<std::string, std::size_t> m_listed;
};

// The part-of-speech code of a word-list name ("Noun" 1 ... "Misc" 17);
// false when the name is unknown.
bool LexiconPofS(const std::string& name, uint8_t& pofs);
// The attribute text of a side's tags ("+Feminine+Human"); tags that say
// nothing to the analyser (like:, abbr) are left out.
std::string LexiconAttributes(const TLexiconSide& side, const std::string& pofsName);
