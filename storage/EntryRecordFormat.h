#pragma once
// The bytes of a dictionary entry record: the full form of the dictionary
// files and their journals, and the compact form of the single-file general
// dictionary. This layer knows only texts and bytes; CEntryCodec turns the
// fields into the words of a lexical entry and back.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/StringDyn.h"

enum class EEntryRecordForm { Full, Compact };

// The fields one word (reading) keeps in a record. The compact form keeps
// the fields up to the note and leaves the rest at their defaults.
struct TEntryRecordWord {
    CStringDyn root;
    uint8_t pofs = 0;
    uint8_t formCode = 0;
    CStringDyn inflection;
    uint8_t dictByte = 0;
    CStringDyn attributes; // the text form of the word's attribute list
    CStringDyn extra;
    CStringDyn note;
    char codeA = 0;
    char codeB = 0;
    CStringDyn fileText;
    int32_t fileValue = 0;
};

// A record taken apart.
struct TEntryRecordImage {
    CStringDyn key; // empty in the compact form, which stores no key
    std::vector<TEntryRecordWord> words;
    std::vector<char> trailer; // kept, not interpreted; at most MaxTrailer bytes
};

namespace EntryRecordLimits {
// Key characters a record stores (and the table indexes).
constexpr uint16_t MaxKey = 40;
// Words one record holds.
constexpr std::size_t MaxWords = 255;
// Bytes of a length-prefixed text; longer texts are stored cut.
constexpr uint16_t MaxText = 255;
// Trailer bytes kept from a read record.
constexpr std::size_t MaxTrailer = 200;
// Bytes of a whole record (its length is 16-bit).
constexpr std::size_t MaxRecord = 0xFFFF;
} // namespace EntryRecordLimits

// The key of a root: accents stripped as the language does it (German umlauts
// become two letters), upper-cased, cut to the 40 characters a key holds.
CStringDyn FoldedEntryKey(const CStringDyn& root, int32_t language);

// The number of leading characters two texts share (exact comparison).
uint16_t SharedPrefixLength(const CStringDyn& a, const CStringDyn& b);

// The number of bytes the encoder asks for: the sizes of every field, plus
// the kept trailer's length in the full form.
std::size_t EntryRecordSize(EEntryRecordForm form, const std::vector<TEntryRecordWord>& words,
                            std::size_t trailerLength);

// Writes the record into out (at least EntryRecordSize bytes) and answers
// the number of bytes that make up the record. Answers 0 and writes nothing
// when the record cannot be stored: more than 255 words or more than 65,535
// bytes (its length is 16-bit).
std::size_t EncodeEntryRecord(EEntryRecordForm form, const CStringDyn& key,
                              const std::vector<TEntryRecordWord>& words, char* out,
                              std::size_t capacity);

// Takes a record of n bytes apart. False, with the image emptied, when a
// length runs past the end of the record: nothing is read beyond it.
bool DecodeEntryRecord(EEntryRecordForm form, const char* data, std::size_t n,
                       TEntryRecordImage& image);

// What the reader makes of the words it found, in place:
// - an inflection text loses everything from its first "[", and an empty
//   one becomes a single blank;
// - in the full form a word whose inflection is "*" (trailing blanks aside)
//   is dropped;
// - a record without words gives one placeholder word (part of speech 17)
//   whose root is the key (full form) or "???" (compact form);
// - the words are put in the reading order of OrderEntryWords.
void SettleEntryWords(EEntryRecordForm form, const CStringDyn& key, int32_t sourceLanguage,
                      std::vector<TEntryRecordWord>& words);

// The reading order of an entry's words, stable within each group. German
// (1002): words whose root has lower-case letters, then all-capital roots.
// Any other language: roots beginning with a lower-case letter first.
void OrderEntryWords(int32_t sourceLanguage, std::vector<TEntryRecordWord>& words);
