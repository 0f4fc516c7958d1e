#pragma once
// Builds an inflection table file from its readable source, the text that
// linguists keep under resources/inflection (one file per language). The
// build tool and the tests both use it, so the tables the program reads are
// always made by the program's own code.
//
// The source, line by line ("#" followed by a blank, or alone, starts a
// comment that runs to the end of the line):
//
//   language Spanish
//   names Noun: masc. sing.|fem. sing.|masc. plur.|fem. plur.
//   class Verb 1 hablar                 part of speech, class number, model word
//     1 ar$    : ando ado ada ados adas
//     2 ar$    : o as a amos áis an
//   class Verb 57 poder like Verb 2     starts from the rows of another class
//     2 o,er$  : ue,o ue,es ue,e ~ ~ ue,en
//   guess Verb 1 -ar                    a guess rule: part of speech, class, pattern
//
// A row is a mask byte, the endings list and, after ":", one change text per
// form bit. Special change texts: "=" the base form itself; "-" the form does
// not exist; "~" the form of the same row of the class named by "like";
// "#M2" or "#M2F3" the form of mask byte 2 (and form bit 3) of this class.
// A row "4 none" says that no form of mask byte 4 exists. After the class
// number may follow the model word, "like <part of speech> <class>", and the
// word "capitals" (the rules of the class apply to capitalised words).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TInflectionTables;

// Pieces of the readable table sources shared by their builders.
namespace sourcetext {
std::vector<std::string> Words(const std::string& text);
// Cuts the comment: a "#" at the start or after a blank, followed by a
// blank or the end of the line.
std::string WithoutComment(const std::string& line);
std::string Lower(std::string text);
bool ToNumber(const std::string& text, int& value);
// A part of speech by number or tag ("Noun", "Verb"); false when unknown.
bool ParsePofSName(const std::string& word, uint8_t& pofs);
// A language by short or long name; 0 when unknown.
int32_t ParseLanguageName(const std::string& word);
} // namespace sourcetext

class CInflectionTableBuilder {
public:
    CInflectionTableBuilder() = default;

    // Reads one source text (UTF-8); the file name is used in messages.
    // False when the text has errors (see Errors).
    [[nodiscard]] bool Parse(const std::string& utf8, const std::string& fileName);
    // Writes the table file's bytes; false (with errors) when the table
    // cannot be written in the file format.
    [[nodiscard]] bool Build(std::vector<uint8_t>& bytes);

    int32_t Language() const { return m_language; }
    const std::vector<std::string>& Errors() const { return m_errors; }

private:
    struct TRow {
        std::string endings;
        std::vector<std::string> cells;
        bool none = false;
        int line = 0;
    };
    struct TClass {
        uint8_t pofs = 0;
        int number = 0;
        std::string model;
        bool capitals = false;
        int likePofS = -1;
        int likeNumber = 0;
        std::map<int, TRow> rows; // by mask byte
        int line = 0;
    };
    struct TGuess {
        uint8_t pofs = 0;
        int inflectionClass = 0;
        std::string text;
        int line = 0;
    };

    // A class by (part of speech, number); a class's row by its mask byte.
    using TKey = std::pair<int, int>;
    using TRowAt = std::pair<TKey, int>;
    struct TBuild;

    void Error(int line, const std::string& message);
    bool ParsePofS(const std::string& word, uint8_t& pofs) const;

    // The passes of Build, in order.
    void CheckClasses();
    void NumberRows(TBuild& b) const;
    void FillRows(TBuild& b);
    void IndexClasses(TBuild& b) const;
    void Assemble(TBuild& b, TInflectionTables& t) const;

    bool RowOrigin(TKey key, int mask, TRowAt& out) const;
    const TRow& RowAt(const TRowAt& at) const;
    void FillRow(TBuild& b, const TKey& key, const TClass& cls, int mask, const TRow& row);
    uint16_t EndingNumber(TBuild& b, const std::string& text, int line);
    uint16_t RuleNumber(TBuild& b, const std::string& text, uint8_t kind, uint8_t flags, int line);
    uint8_t FormBits(const TRowAt& from, int mask) const;
    std::vector<uint8_t> GuessRecords() const;

    int32_t m_language = 0;
    std::string m_file;
    std::map<TKey, TClass> m_classes;
    std::map<int, std::string> m_names;
    std::vector<TGuess> m_guesses;
    std::vector<std::string> m_errors;
};
