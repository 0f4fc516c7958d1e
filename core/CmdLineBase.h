#pragma once

#include <cstdint>
#include <span>

#include "core/DynArray.h"
#include "core/StringDyn.h"

// What a switch letter takes from the words after it.
enum class ECmdOperand : uint8_t {
    kNone,        // nothing
    kPath,        // one word, made a full path
    kPathAndPair, // a word made a full path, then a language-pair word in upper case
};

// A switch letter, the entry its operand goes to and, for a path with a
// language pair, the entry of the pair.
struct TCmdSwitch {
    char letter;
    uint8_t key;
    ECmdOperand operand;
    uint8_t pairKey;
};

// A run-mode word (upper case) and the entry that its set marker goes to.
struct TCmdModeWord {
    const char* word;
    uint8_t key;
};

// Everything that tells one command-line reader from another: its words,
// its switches, where the first plain word goes and its messages.
struct TCmdLineGrammar {
    std::span<const TCmdModeWord> modeWords;
    std::span<const TCmdSwitch> switches;
    // The entry of the first word that is neither switch nor mode word.
    uint8_t plainKey;
    // Whether an unknown word written with "/" may still be that first word
    // (after its message); otherwise the message is all it gets.
    bool unknownSlashWordIsPlain;
    const char* missingOperand; // followed by the switch letter
    const char* missingPair;    // a path-and-pair switch without its pair
    const char* unknownLetter;  // followed by the letter
    // An unknown word written with "/": before + word + after + the mode
    // words joined by ", ".
    const char* unknownWordBefore;
    const char* unknownWordAfter;
    // Said when a word too long for any file name stops the parse; null
    // where the caller says that the parse stopped.
    const char* tooLong = nullptr;
};

// Base of the command-line readers: a 16-bit flag word and a table of
// numbered entries. Entries are texts addressed by a key (taken as an
// unsigned byte); an entry never stored reads as the empty text, and a flag
// entry holds the set marker "T".
class CCmdLineBase {
public:
    // The set marker of a flag entry.
    static constexpr const char* kSetMarker = "T";
    // The language pair of a file switch given without one: English to Spanish.
    static constexpr const char* kDefaultPair = "ES";

    CCmdLineBase() = default;
    virtual ~CCmdLineBase() = default;
    // Reads the argument at index, moves index past what it took and answers
    // whether to go on. The base takes nothing and goes on.
    [[nodiscard]] virtual bool ParseArg(int argc, const char* const* argv, int& index);

    uint16_t Flag() const { return m_flag; }
    // Answers the flag word and clears it.
    uint16_t TakeFlag();

    // Stores a copy of the text at the key, growing the table as needed.
    void SetEntry(uint32_t key, const CStringDyn& text);
    // Stores the set marker when the flag is true, else the empty text.
    void SetFlagEntry(uint32_t key, bool flag);
    // A copy of the entry; the empty text when it was never stored.
    CStringDyn Entry(uint32_t key) const;
    // Whether the entry exists and is not empty.
    bool HasEntry(uint32_t key) const;
    const CStringArray& Entries() const { return m_entries; }

    // The folder part of a program path with a trailing separator, made a
    // full path; empty for an empty path.
    static CStringDyn ProgramDirOf(const CStringDyn& programPath);

protected:
    // Reads the word at index by the grammar: a one-letter word (after an
    // optional "-" or "/") is a switch, then the mode words are tried, then
    // the first plain word is kept; a later plain word answers false. Every
    // comparison is on the upper-cased word. A word that begins with "/" and
    // holds a further separator is an absolute path here, never a switch. A
    // word longer than any file name, or a switch with such an operand,
    // stops the parse and is not stored.
    [[nodiscard]] bool ParseArgBy(const TCmdLineGrammar& grammar, int argc, const char* const* argv,
                                  int& index);

    uint16_t m_flag = 0;
    CStringArray m_entries;
};
