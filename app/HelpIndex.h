#pragma once
// Where the program's help lives: HTML pages in the "help" folder of the
// program folder. The main help is a contents page and one page for each
// window and dialog, reached by its help context number; each language's
// grammar help is a page of its own whose sections are reached by keyword
// (a part of speech, say); "How to Use Help" has a page too.

#include <cstdint>
#include <string>

struct THelpTarget {
    std::string page;   // path of the page under the help folder ("index.html")
    std::string anchor; // empty for the top of the page
    friend bool operator==(const THelpTarget&, const THelpTarget&) = default;
};

class CHelpIndex {
public:
    static constexpr const char* kFolder = "help";
    static constexpr const char* kMainFile = "index.html";
    static constexpr const char* kHelpOnHelpFile = "winhelp.html";
    static constexpr int32_t kContents = -1;

    // The grammar page of a language: its four-letter code and "GRAM.html"
    // ("spanGRAM.html"); empty for an unknown language identifier.
    static std::string GrammarFile(uint16_t languageId);
    // The page and anchor of a help context in a help file: the main file
    // maps its contexts to pages (resources/ui/help.txt, hlp::kPages); any
    // other file, and an unknown context, open the file's top.
    static THelpTarget ForContext(const std::string& file, int32_t context);
    // A keyword in a help file: its anchor is the keyword in lower case with
    // every run of other characters than letters and digits made one "-".
    static THelpTarget ForKeyword(const std::string& file, const std::string& keyword);
    static std::string AnchorOf(const std::string& keyword);
};
