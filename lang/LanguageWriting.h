#pragma once
// What the sentence passes know of how a language writes: its numbers and
// amounts, its units, its months, its quotation marks, its streets and the
// few words the passes look for. Each language's knowledge is a readable
// file, resources/writing/<language>.txt, which the build checks with the
// reader below and puts in the program folder as "<short name>.WRT"
// ("English.WRT", "Portug.WRT"), where a translator may correct it without
// a compiler.
//
// The file is UTF-8 text. "#" starts a comment that runs to the end of the
// line; blank lines are skipped. Every other line is a key and its values,
// separated by blanks; a key marked "list" may be given on several lines,
// which add to its values. Every value must have a Windows-1252 code. Three
// blanks are named rather than written: "space", "no-break-space" and
// "none". The first line is "language <name>" (English, Spanish, French,
// German, Italian, Portuguese) and the last "end", so that a file cut short
// is known.
//
//   decimal-mark <mark>                  the mark before a number's decimals
//   thousands-read <mark>...             marks that group a number's thousands
//                                        in the language's text
//   thousands-written <mark>             the mark the translation groups them by
//   currency-signs <sign>... (list)      signs of currencies written beside a
//                                        number
//   currency-place before|after <blank>  where the translation writes the sign,
//                                        and the blank between it and the number
//   number-words <word>... (list)        words that count the number before
//                                        them ("million")
//   sign-blank <sign> <blank> (list)     the blank before a sign written after a
//                                        number ("%"; the degree sign stands for
//                                        the units it begins too)
//   units <unit>... (list)               units written as symbols after a number
//   unit-for <unit> <symbol>... (list)   the language writes <unit> for the unit
//                                        other languages write as the symbols
//   months <12 abbreviations>            as the translation writes them in dates
//   month-names <12 names>               the months' full names
//   month-also <1-12> <form>... (list)   further abbreviations of a month
//   quotation-marks <opening> <closing>  the marks a quotation stands between
//   capital-nouns yes|no                 every noun is written with a capital
//   compounds-by-last-part yes|no        the analysis takes any word joined by
//                                        hyphens whose last part it knows
//   third-person-endings <ending>...     a verb's third person ends so
//   time-units <word>...                 units of time that count a trip or a
//                                        wait ("minute drive")
//   articles-before-numbers <word>...    articles before a number that counts
//                                        such a time ("a 12-30 minute drive")
//   read-as <word> <form>... (list)      forms the analysis reads as the word,
//                                        whatever their case
//   street-words-after <word>... (list)  words that end a street's name after
//                                        the house number ("Main Street")
//   street-words-before <word>... (list) words that open a street's name, with
//                                        or without a capital ("rue")
//   street-words-before-capitalised <word>... (list)
//                                        words that open a street's name only
//                                        with a capital ("Via")
//   street-particles <word>... (list)    small words between a street word and
//                                        the name after it ("de la")
//   street-endings <ending>... (list)    endings of a street written as one word
//                                        ("gasse")
//   conjunctions <word>... (list)        words before the last item of a list
//   first-names <name>... (list)         first names, above all those the
//                                        dictionaries hold as words ("Rosa")
//   surnames <name>... (list)            surnames the dictionaries hold as
//                                        words ("Parks", "Rossi")
//
// decimal-mark, thousands-read, thousands-written, currency-place, months,
// month-names and quotation-marks are required; the others are empty (or
// "no") when not given.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One language's knowledge, read from its file. Once read it is only read:
// it holds no counted text, so that the engines of several threads share
// one copy.
struct TLanguageWriting {
    int32_t language = 0;

    char decimalMark = '.';
    std::string thousandsRead;
    char thousandsWritten = ',';

    std::vector<std::string> currencySigns;
    bool currencyBefore = true;
    std::string currencyBlank;
    std::vector<std::string> numberWords;
    // A sign written after a number and the blank before it.
    std::vector<std::pair<std::string, std::string>> signBlanks;

    std::vector<std::string> units;
    // A unit as the language writes it and the symbols it stands for.
    std::vector<std::pair<std::string, std::vector<std::string>>> unitsFor;

    std::array<std::string, 12> months;
    std::array<std::string, 12> monthNames;
    // A further abbreviation and its month (0 for January).
    std::vector<std::pair<std::string, int>> monthForms;

    std::string openingQuote;
    std::string closingQuote;

    bool capitalNouns = false;
    bool compoundsByLastPart = false;
    std::vector<std::string> thirdPersonEndings;
    std::vector<std::string> timeUnits;
    std::vector<std::string> articlesBeforeNumbers;
    // The word and its forms, in capitals.
    std::vector<std::pair<std::string, std::vector<std::string>>> readAs;

    std::vector<std::string> streetWordsAfter;
    std::vector<std::string> streetWordsBefore;
    std::vector<std::string> streetWordsBeforeCapitalised;
    std::vector<std::string> streetParticles;
    std::vector<std::string> streetEndings;
    std::vector<std::string> conjunctions;
    std::vector<std::string> firstNames;
    std::vector<std::string> surnames;
};

// Reads a language's file (UTF-8 text); false with a message ("line 12:
// months takes 12 values, not 11") when it is not one.
bool ReadLanguageWriting(std::string_view text, TLanguageWriting& out, std::string& error);

// The name of a language's file in the program folder: its short name and
// ".WRT"; empty for an unknown language.
std::string LanguageWritingName(int32_t language);
