// Stretches that translation keeps as written: where CutVerbatim finds
// addresses, paths, options and code, and where it finds none.
#include "engine/VerbatimText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "lang/tests/SourceWriting.h"

namespace {

// The verbatim stretches of a text, each in brackets.
std::string Marked(const char* text, bool markup, bool inCode = false) {
    const CStringDyn t(text);
    std::string out;
    for (const TTextStretch& s : CutVerbatim(t, markup, inCode)) {
        const std::string part(t.c_str() + s.start, s.end - s.start);
        out += s.verbatim ? "[" + part + "]" : part;
    }
    return out;
}

TEST(VerbatimText, FindsAddressesPathsAndOptions) {
    struct TCase {
        const char* text;
        const char* marked;
    } const cases[] = {
        {"Read the manual at https://fsf.org/.", "Read the manual at [https://fsf.org/]."},
        {"See (http://x.org/a_(b)) now", "See ([http://x.org/a_(b)]) now"},
        {"Go to www.example.org, then", "Go to [www.example.org], then"},
        {"Write to info@example.org.", "Write to [info@example.org]."},
        {"Open /usr/share/doc/foo.txt or ~/notes.txt and ../a/b.", "Open [/usr/share/doc/foo.txt] or [~/notes.txt] and [../a/b]."},
        {"Use --yes, --color=auto and -v.", "Use [--yes], [--color=auto] and [-v]."},
        {"\x93https://x.org/\x94", "\x93[https://x.org/]\x94"},
        // Prose that only looks a little like them.
        {"and/or a well-known -5 dash - here e.g. now", "and/or a well-known -5 dash - here e.g. now"},
        {"a / b and 3.5 km", "a / b and 3.5 km"},
        // The first part of a compound, in German.
        {"die \"deb\"-Zeile in /usr/share/doc-Verzeichnis", "die \"deb\"-Zeile in /usr/share/doc-Verzeichnis"},
        // Manual references, shell variables, letters of keys and choices,
        // runs of code signs.
        {"See cron(8), printf(3p) and mkfs.ext4(8).", "See [cron(8)], [printf(3p)] and [mkfs.ext4(8)]."},
        {"Der dpkg(1)-Befehl, die Datei(en) und f(x)", "Der dpkg(1)-Befehl, die Datei(en) und f(x)"},
        {"as \"$LANG\" is, ${HOME} or $HOME/bin; costs $5", "as \"[$LANG]\" is, [${HOME}] or [$HOME/bin]; costs $5"},
        {"Press (u) or 'a' or \"q\" or \x93x\x94, not file(s) or (ab)", "Press ([u]) or ['a'] or [\"q\"] or [\x93x\x94], not file(s) or (ab)"},
        {"Use [-+=] or && here, not -- or ... or (+)", "Use [[-+=]] or [&&] here, not -- or ... or (+)"},
        {"in \"|| true\" and -a, --all", "in \"|| true\" and [-a], [--all]"},
        // A no-break space ends an address as a blank does.
        {"\xAB\xA0~/\xA0\xBB and\xA0--all", "\xAB\xA0[~/]\xA0\xBB and\xA0[--all]"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Marked(c.text, false), c.marked) << c.text;
    }
}

TEST(VerbatimText, CodeFormattingInMarkedUpText) {
    struct TCase {
        const char* text;
        bool inCode;
        const char* marked;
    } const cases[] = {
        {"Run <cV1l1>apt-get install foo<cV1l0> now.", false, "Run [<cV1l1>apt-get install foo]<cV1l0> now."},
        {"Run <cg1n4096><cV1l1>make all<ec1> now.", false, "Run <cg1n4096>[<cV1l1>make all]<ec1> now."},
        {"install foo<cV1l0> now", true, "[install foo]<cV1l0> now"},
        // Codes between words are no part of an address; an escape is.
        {"at <cH1s\"https://fsf.org/\">https://fsf.org/<cH1s\"\">.", false,
         "at <cH1s\"https://fsf.org/\">[https://fsf.org/]<cH1s\"\">."},
        {"see C:\\092Temp\\092a.txt now", false, "see [C:\\092Temp\\092a.txt] now"},
        // An option after a code stands after the blank before the code.
        {"<ca1l1>-a<ca1l0>, <ca1l1>--all<ca1l0> or <ca1l1>--sort<ca1l0>", false,
         "<ca1l1>[-a]<ca1l0>, <ca1l1>[--all]<ca1l0> or <ca1l1>[--sort]<ca1l0>"},
        {"un<ca1l1>-a<ca1l0>", false, "un<ca1l1>-a<ca1l0>"},
        {"<ca1l1>--block-size<ca1l0>=<cb1l1>TAILLE<cb1l0>", false, "<ca1l1>[--block-size<ca1l0>=]<cb1l1>TAILLE<cb1l0>"},
        {"<ca1l1>--width<ca1l0>=80 or", false, "<ca1l1>[--width<ca1l0>=80] or"},
        {"<ca1l1>--block-size=<cb1l1>TAILLE<cb1l0>", false, "<ca1l1>[--block-size=]<cb1l1>TAILLE<cb1l0>"},
        // A manual reference whose name has a format of its own.
        {"see <ca1l1>cron<ca1l0>(8) now", false, "see <ca1l1>[cron<ca1l0>(8)] now"},
        // A web or e-mail address whose formatting changes inside it is one
        // address; the codes after its end are not part of it.
        {"at <cH1s\"https://db.debian.org/\">https://db.debian.org<ca1l1>/<ca1l0><cH1s\"\">.", false,
         "at <cH1s\"https://db.debian.org/\">[https://db.debian.org<ca1l1>/]<ca1l0><cH1s\"\">."},
        {"see https://<ca1l1>www.gnu.org<ca1l0>/software/coreutils/<cH1s\"\"> now", false,
         "see [https://<ca1l1>www.gnu.org<ca1l0>/software/coreutils/]<cH1s\"\"> now"},
        {"<ca1l1>mailto:<ca1l0>debian-user@lists.debian.org<cb1l1>, then", false,
         "<ca1l1>[mailto:<ca1l0>debian-user@lists.debian.org]<cb1l1>, then"},
        {"write to debian-user@<ca1l1>lists<ca1l0>.debian.org<cH1s\"\">.", false,
         "write to [debian-user@<ca1l1>lists<ca1l0>.debian.org]<cH1s\"\">."},
        {"write to debian<cb1l1>-user<cb1l0>@lists.debian.org<cb1l1> now", false,
         "write to [debian<cb1l1>-user<cb1l0>@lists.debian.org]<cb1l1> now"},
        {"see https://fsf.org/<ca1l1> the <ca1l0>page", false, "see [https://fsf.org/]<ca1l1> the <ca1l0>page"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Marked(c.text, true, c.inCode), c.marked) << c.text;
    }
    EXPECT_TRUE(IsVerbatimText(CStringDyn("--yes")));
    EXPECT_TRUE(IsVerbatimText(CStringDyn("https://fsf.org/")));
    EXPECT_FALSE(IsVerbatimText(CStringDyn("https://fsf.org/.")));
    EXPECT_FALSE(IsVerbatimText(CStringDyn("house")));
}

TEST(VerbatimText, NoBreakSpacesAreBlanksForTheAnalysis) {
    EXPECT_STREQ(BlanksForAnalysis(CStringDyn("syst\xE8me\xA0: 8.9.1.\xA0" "Fuseau"), false).c_str(),
                 "syst\xE8me : 8.9.1. Fuseau");
    // Codes keep their values.
    EXPECT_STREQ(BlanksForAnalysis(CStringDyn("a\xA0<cH1s\"x\xA0y\">b\xA0" "c"), true).c_str(),
                 "a <cH1s\"x\xA0y\">b c");
}

TEST(VerbatimText, TheNeighboursOfNoBreakSpaces) {
    const auto pairs = NoBreakNeighbours(CStringDyn("Debian\xA0" "11. Le syst\xE8me\xA0: ok \xA0x y\xA0"));
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_STREQ(pairs[0].first.c_str(), "Debian");
    EXPECT_STREQ(pairs[0].second.c_str(), "11.");
    EXPECT_STREQ(pairs[1].first.c_str(), "syst\xE8me");
    EXPECT_STREQ(pairs[1].second.c_str(), ":");
}

// Two pieces of a translation stand where the source had a no-break space
// when they end and begin the runs on either side of one.
TEST(VerbatimText, PiecesAroundANoBreakSpace) {
    const TNoBreaks noBreaks = NoBreakNeighbours(CStringDyn("Le syst\xE8me\xA0: voir Debian\xA0" "11."));
    struct TCase {
        const char* before;
        const char* after;
        bool noBreak;
    } const cases[] = {
        {"syst\xE8me", ":", true}, {"Debian", "11", true}, {"Debian", "11.", true},
        {"system", ":", false},    {"Le", "syst\xE8me", false}, {"11", "Debian", false}, {"", ":", false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(NoBreakBetween(noBreaks, CStringDyn(c.before), CStringDyn(c.after)), c.noBreak)
            << c.before << "|" << c.after;
    }
    EXPECT_FALSE(NoBreakBetween(TNoBreaks(), CStringDyn("Debian"), CStringDyn("11")));
}

// Runs of two spaces or more between two runs of text are the author's
// blanks too; a single space, or spaces at either end, are not.
TEST(VerbatimText, RunsOfSpacesTheAuthorTyped) {
    const TNoBreaks blanks = NoBreakNeighbours(CStringDyn("  This is          10 spaces, one\xA0two  "));
    ASSERT_EQ(blanks.size(), 2u);
    EXPECT_STREQ(blanks[0].first.c_str(), "is");
    EXPECT_STREQ(blanks[0].second.c_str(), "10");
    EXPECT_STREQ(blanks[0].blank.c_str(), "          ");
    EXPECT_STREQ(blanks[1].blank.c_str(), "\xA0");
}

// A run of spaces comes back between the pieces that stood on either side
// of it, or beside the one that is the whole run on its side, once; a
// no-break space between unchanged neighbours as before.
TEST(VerbatimText, TheSourceBlankBetweenTwoPieces) {
    struct TCase {
        const char* before;
        const char* after;
        const char* blank;
    } const cases[] = {
        {"is", "10", "          "}, // both neighbours unchanged
        {"es", "10", "          "}, // the word before translated
        {"Nombre:", "Ana", "   "},  // the word after is the whole run
        {"Debian", "12", "\xA0"},
        {"This", "is", ""},
        {"", "10", ""},
    };
    for (const TCase& c : cases) {
        TNoBreaks blanks = NoBreakNeighbours(CStringDyn("This is          10 spaces. Name:   Ana here. Debian\xA0" "12."));
        EXPECT_STREQ(TakeSourceBlank(blanks, CStringDyn(c.before), CStringDyn(c.after)).c_str(), c.blank)
            << c.before << "|" << c.after;
    }
    // Taken once: a second "10" of the translation gets no run.
    TNoBreaks blanks = NoBreakNeighbours(CStringDyn("is          10 and 10"));
    EXPECT_STREQ(TakeSourceBlank(blanks, CStringDyn("es"), CStringDyn("10")).c_str(), "          ");
    EXPECT_TRUE(TakeSourceBlank(blanks, CStringDyn("y"), CStringDyn("10")).IsEmpty());
}

TEST(VerbatimText, NamesJoinedByHyphens) {
    const auto isKnown = [](const CStringDyn& word) {
        for (const char* known : {"build", "ping", "well", "known", "read", "only", "il", "mail", "dessous", "run"})
            if (word == known) return true;
        return false;
    };
    struct TCase {
        const char* token;
        bool name;
    } const cases[] = {
        {"iputils-ping", true}, {"equivs-build", true}, {"dpkg-reconfigure", true},
        // Compounds of words, short parts, capitals, numbers and options.
        {"well-known", false}, {"read-only", false}, {"e-mail", false}, {"a-t-il", false},
        {"ci-dessous", false}, {"re-run", false}, {"faz\xEA-lo", false},
        {"Debian-Paket", false}, {"debian-Paket", false}, {"32-64", false}, {"--all", false},
        {"plain", false}, {"a--b", false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IsNameWithHyphens(CStringDyn(c.token), isKnown), c.name) << c.token;
    }
}

TEST(VerbatimText, NamesInTitleCase) {
    // Each case: the tokens (words unless they are marks) and the names
    // among them, marked by 1.
    struct TCase {
        std::vector<const char*> tokens;
        const char* names;
        bool capitalNouns;
    } const cases[] = {
        {{"We", "use", "Hurricane", "Electric", "for", "the", "tunnel", "."}, "00110000", false},
        // At the start a short first word is no part of the name; a longer
        // one starts an ordinary phrase.
        {{"The", "Hurricane", "Electric", "network", "is", "fast"}, "011000", false},
        {{"Hurricane", "Electric", "provides", "a", "tunnel"}, "00000", false},
        {{"It", "says", ":", "Hurricane", "Electric", "works"}, "000000", false},
        // A title, German, a single capitalised word, capitals only.
        {{"The", "Workings", "of", "the", "Project"}, "00000", false},
        {{"Dann", "k\xF6nnen", "Sie", "Pakete", "installieren"}, "00000", true},
        {{"We", "use", "Debian", "every", "day", "with", "DNS", "Server", "now"}, "000000000", false},
    };
    for (const TCase& c : cases) {
        std::vector<CStringDyn> tokens;
        std::vector<bool> words;
        for (const char* t : c.tokens) {
            tokens.emplace_back(t);
            words.push_back(t[0] != ':' && t[0] != '.');
        }
        std::string names;
        for (const bool name : TitleCaseNames(tokens, words, c.capitalNouns)) names += name ? '1' : '0';
        EXPECT_EQ(names, c.names) << c.tokens[0] << " " << c.tokens[1] << " " << c.tokens[2];
    }
}

// A word that holds a character without a Windows-1252 code (its escape)
// is kept as written, in plain and in marked-up text; the words around it
// are not.
TEST(VerbatimText, WordsWithCharactersWithoutACode) {
    struct TCase {
        const char* text;
        bool markup;
        const char* marked;
    } const cases[] = {
        {"The arrow \x81" "2192; points", false, "The arrow [\x81" "2192;] points"},
        {"the word \x81" "3BB;\x81" "3CC;\x81" "3B3;\x81" "3BF;\x81" "3C2;, then", false,
         "the word [\x81" "3BB;\x81" "3CC;\x81" "3B3;\x81" "3BF;\x81" "3C2;], then"},
        {"(\x81" "441;\x81" "43B;) and \x81" "3B1;-helix.", false,
         "([\x81" "441;\x81" "43B;]) and [\x81" "3B1;-helix]."},
        {"x,\x81" "2192;y", false, "[x,\x81" "2192;y]"},
        {"a <ca1l1>\x81" "3BB;<ca1l0> b", true, "a <ca1l1>[\x81" "3BB;]<ca1l0> b"},
        // What only looks like an escape is text.
        {"a\x81" "GG; b\x81" "41 c", false, "a\x81" "GG; b\x81" "41 c"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Marked(c.text, c.markup), c.marked) << c.text;
    }
    EXPECT_TRUE(IsVerbatimText(CStringDyn("\x81" "3BB;\x81" "3CC;")));
    EXPECT_FALSE(IsVerbatimText(CStringDyn("\x81" "3BB;.")));
    // Arrows and other signs are marks between words; letters are not.
    EXPECT_TRUE(IsSignText(CStringDyn("\x81" "2192;")));
    EXPECT_TRUE(IsSignText(CStringDyn("\x81" "2192;\x81" "2260;\x81" "1F600;")));
    EXPECT_FALSE(IsSignText(CStringDyn("\x81" "3BB;")));
    EXPECT_FALSE(IsSignText(CStringDyn("\x81" "2074;")));
    EXPECT_FALSE(IsSignText(CStringDyn("\x81" "2192;x")));
    EXPECT_FALSE(IsSignText(CStringDyn("")));
}

} // namespace

namespace {

// Tokens (words unless they hold no letter) from a text cut at blanks, the
// marks ".,:;!?()" tokens of their own.
void Tokens(const char* text, std::vector<CStringDyn>& tokens, std::vector<bool>& words) {
    std::string word;
    auto flush = [&] {
        if (word.empty()) return;
        bool letter = false;
        for (char c : word) letter = letter || std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0xC0;
        tokens.emplace_back(word.c_str());
        words.push_back(letter);
        word.clear();
    };
    for (const char* p = text; *p; ++p) {
        if (*p == ' ') {
            flush();
        } else if (std::strchr(".,:;!?()", *p)) {
            flush();
            word = *p;
            flush();
        } else {
            word += *p;
        }
    }
    flush();
}

} // namespace

// Code written in prose (a name given a value, names joined by
// underscores, a quotation the code opens) is kept as written, from the
// first character to the last; prose with an equals sign between blanks
// or an underscore alone is not code.
TEST(VerbatimText, CodeInProse) {
    struct TCase {
        const char* text;
        const char* marked;
    } const cases[] = {
        {"with=\"lang=obj.partner_id.lang or 'fr_FR'\"", "[with=\"lang=obj.partner_id.lang or 'fr_FR'\"]"},
        {"Set LANG=C and run it.", "Set [LANG=C] and run it."},
        {"The partner_id field, then 'fr_FR'.", "The [partner_id] field, then '[fr_FR]'."},
        // Quotation marks around the code stay the sentence's marks.
        {"use \"FS=':'\" and \"xx_YY.ZZZZ\".", "use \"[FS=':']\" and \"[xx_YY.ZZZZ]\"."},
        {"Use obj.partner_id.lang here", "Use [obj.partner_id.lang] here"},
        {"Call f(a=1) now", "Call [f(a=1)] now"},
        // Not code.
        {"x = y and _ alone", "x = y and _ alone"},
        {"l'=a", "l'=a"},
        {"with IP=\xAB" "192.168.1.1\xBB, it", "with IP=\xAB" "192.168.1.1\xBB, it"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Marked(c.text, false), c.marked) << c.text;
    }
    // In marked-up text the code ends at a code.
    EXPECT_EQ(Marked("Set <ca1l1>LANG=C<ca1l0> now", true), "Set <ca1l1>[LANG=C]<ca1l0> now");
    EXPECT_EQ(Marked("See <cH1s\"x\">with=\"a or 'b'\"<cH1s\"\"> now", true),
              "See <cH1s\"x\">[with=\"a or 'b'\"]<cH1s\"\"> now");
}

// Short acronyms that the dictionary would take for words, in a sentence
// of small letters, are kept as written; capitals in a heading, and long
// words written in capitals, are translated. One letter alone is a label.
TEST(VerbatimText, AcronymsAndOneLetterLabels) {
    const auto isKnown = [](const CStringDyn& word) {
        for (const char* known : {"api", "so", "warning", "note", "it", "us", "raid", "installing", "the", "system"})
            if (word == known) return true;
        return false;
    };
    struct TCase {
        const char* text;
        const char* acronyms;  // 1 for each acronym token
    } const cases[] = {
        {"The API is ready.", "01000"},
        {"Le API di sistema e la CPU", "0100000"},
        {"i kernel dei SO", "0001"},
        // Acronyms the dictionary does not know are left to the analysis.
        {"Use DNS and SSH or FTP files", "0000000"},
        {"IT and US are short.", "101000"},
        // Known words of four letters or more are words in capitals.
        {"WARNING: do not touch the RAID now", "00000000"},
        {"A NOTE about BIOS settings here", "000000"},
        // A heading in capitals, single letters, mixed words.
        {"INSTALLING THE SYSTEM", "000"},
        {"INSTALLING THE API", "000"},
        {"I am here with a dog", "000000"},
        {"The McDonald and iPhone and CamelCase", "000000"},
    };
    for (const TCase& c : cases) {
        std::vector<CStringDyn> tokens;
        std::vector<bool> words;
        Tokens(c.text, tokens, words);
        std::string marks;
        for (const bool a : Acronyms(tokens, words, isKnown)) marks += a ? '1' : '0';
        EXPECT_EQ(marks, c.acronyms) << c.text;
    }
    struct TLetter {
        const char* text;
        int letter;
    } const letters[] = {
        {"A", 0}, {"I", 0}, {"b)", 0}, {"(c)", 1}, {"I.", 0}, {"y", 0}, {"\xC9", 0},
        {"I am", -1}, {"a house", -1}, {"y o", -1}, {"A1", -1}, {"1", -1}, {"A 1", -1}, {"OK", -1}, {"", -1},
    };
    for (const TLetter& c : letters) {
        std::vector<CStringDyn> tokens;
        std::vector<bool> words;
        Tokens(c.text, tokens, words);
        EXPECT_EQ(OneLetterSentence(tokens, words), c.letter) << c.text;
    }
}

namespace {

// The tokens of a sentence, each a word unless it is a mark or a number.
struct TTokens {
    std::vector<CStringDyn> tokens;
    std::vector<bool> words;
    std::vector<bool> numbers;
};

TTokens Tokens(const std::vector<const char*>& texts) {
    TTokens t;
    for (const char* text : texts) {
        t.tokens.emplace_back(text);
        const bool digit = std::isdigit(static_cast<unsigned char>(text[0])) != 0;
        t.numbers.push_back(digit);
        t.words.push_back(!digit && std::isalpha(static_cast<unsigned char>(text[0])) != 0);
    }
    return t;
}

std::string Marks(const std::vector<bool>& marked) {
    std::string out;
    for (const bool m : marked) out += m ? '1' : '0';
    return out;
}

} // namespace

// First names and names after a title, where the dictionaries hold the
// words: "Rosa" (pink), "Bill" (an invoice), "Pierre" (a stone), "Parks",
// "Brown", "Haus", "Payment", "Options" and "Murray" stand for words the
// dictionaries hold; "Murray" also for a surname, "Dupont" for none.
TEST(VerbatimText, PeoplesNamesTheDictionariesTakeForWords) {
    TPersonWords person;
    person.isFirstName = [](const CStringDyn& w) {
        return w == "Rosa" || w == "Bill" || w == "Pierre" || w == "Anna" || w == "Joe";
    };
    person.isSurname = [](const CStringDyn& w) { return w == "Parks" || w == "Murray" || w == "Brown"; };
    person.isTitle = [](const CStringDyn& w) { return w == "Mrs" || w == "Mr." || w == "Frau" || w == "Herr"; };
    person.isKnown = [](const CStringDyn& w) { return !(w == "Dupont" || w == "Schmidt" || w == "Joe"); };
    struct TCase {
        std::vector<const char*> tokens;
        bool capitalNouns;
        const char* names;
    } const cases[] = {
        // A first name before a surname or a word no dictionary holds.
        {{"Rosa", "Parks", "was", "born", "in", "1913"}, false, "110000"},
        {{"Bill", "Murray", "is", "an", "actor"}, false, "11000"},
        {{"Pierre", "Dupont", "est", "arriv\xE9"}, false, "1100"},
        {{"I", "met", "Rosa", "Parks", "today"}, false, "00110"},
        // Any capitalised word after a first name inside a sentence of small
        // letters; in a title only a surname or a word no dictionary holds.
        {{"Yesterday", "Bill", "Payment", "was", "late"}, false, "01100"},
        {{"Bill", "Payment", "Options"}, false, "000"},
        // A first name alone, or before a small word, is left to the analysis.
        {{"Bill", "paid", "the", "bill"}, false, "0000"},
        {{"Dear", "Joe", ","}, false, "000"},
        {{"Rosa", "kommt", "morgen"}, true, "000"},
        // German: a noun at the start stays a noun; a known noun after a
        // first name is no name there.
        {{"Haus", "und", "Garten"}, true, "000"},
        {{"Anna", "Haus", "kommt"}, true, "000"},
        {{"Anna", "Schmidt", "kommt"}, true, "110"},
        // The capitalised words after a title, not the title, past the
        // full stop of an abbreviation.
        {{"Dear", "Mrs", "Brown", ","}, false, "0010"},
        {{"Dear", "Mr.", "Brown", "Murray"}, false, "0011"},
        {{"Dear", "Mr", ".", "Brown"}, false, "0000"},
        {{"Sehr", "geehrte", "Frau", "Schmidt"}, true, "0001"},
        {{"Der", "Herr", "der", "Ringe"}, true, "0000"},
    };
    for (const TCase& c : cases) {
        const TTokens t = Tokens(c.tokens);
        EXPECT_EQ(Marks(PersonalNames(t.tokens, t.words, c.capitalNouns, person)), c.names) << c.tokens[0] << " " << c.tokens[1];
    }
}

TEST(VerbatimText, NamesThatOpenWithAnUnknownWord) {
    // "Joe", "Edmund", "Laugasson", "Bloggs" and "DNS" are words no dictionary
    // holds; the others are.
    const auto isKnown = [](const CStringDyn& word) {
        return !(word == "Joe" || word == "Bloggs" || word == "Edmund" || word == "Laugasson" || word == "DNS" ||
                 word == "dns");
    };
    struct TCase {
        std::vector<const char*> tokens;
        const char* names;
    } const cases[] = {
        // A label that is a name, a name in what reads like a title.
        {{"Joe", "Bloggs"}, "11"},
        {{"Designed", "by", "Edmund", "Laugasson"}, "0011"},
        {{"Joe", "Bloggs", "lives", "in", "London"}, "11000"},
        // Runs that open with a known word stay with the analysis.
        {{"Hurricane", "Electric", "provides", "a", "tunnel"}, "00000"},
        {{"The", "Workings", "of", "the", "Project"}, "00000"},
        // One capitalised word is no run.
        {{"Joe", "lives", "here"}, "000"},
        // An acronym before a capitalised word inside a clause is part of
        // the name.
        {{"Install", "MS", "Office", "on", "the", "computer"}, "011000"},
        {{"MS", "Office", "is", "installed", "here"}, "00000"},
        {{"We", "use", "a", "DNS", "Server", "now"}, "000000"},
    };
    for (const TCase& c : cases) {
        const TTokens t = Tokens(c.tokens);
        EXPECT_EQ(Marks(TitleCaseNames(t.tokens, t.words, false, isKnown)), c.names) << c.tokens[0];
    }
    // German capitalises every noun: only a run of unknown words is a name
    // there.
    const TTokens german = Tokens({"Joe", "Bloggs", "wohnt", "in", "Hurricane", "Electric", "Joe", "Haus"});
    EXPECT_EQ(Marks(TitleCaseNames(german.tokens, german.words, true, isKnown)), "11000000");
}

TEST(VerbatimText, StreetNames) {
    struct TCase {
        std::vector<const char*> tokens;
        const char* street;
    } const cases[] = {
        {{"42", "Main", "Street"}, "011"},
        {{"She", "lives", "at", "12", "Baker", "Street", "."}, "0000110"},
        {{"Calle", "Mayor", "5"}, "110"},
        {{"12", ",", "rue", "de", "la", "Paix"}, "001111"},
        {{"Via", "Roma", "10"}, "110"},
        {{"Rua", "da", "Prata", "20"}, "1110"},
        {{"Hauptstra\xDF" "e", "5"}, "10"},
        // No street word, no name after it, or a street word that is an
        // ordinary word in small letters.
        {{"42", "Main", "Points"}, "000"},
        {{"the", "rue", "is", "long"}, "0000"},
        {{"sent", "via", "Debian", "mirrors"}, "0000"},
        {{"Abschnitt", "5"}, "00"},
    };
    for (const TCase& c : cases) {
        const TTokens t = Tokens(c.tokens);
        EXPECT_EQ(Marks(StreetNames(t.tokens, t.words, t.numbers, qztest::SourceWritings())), c.street)
            << c.tokens[0] << " " << c.tokens[1];
    }
}

TEST(VerbatimText, ListsOfCodes) {
    struct TCase {
        std::vector<const char*> tokens;
        const char* codes;
    } const cases[] = {
        {{"de", "|", "en", "|", "es"}, "10101"},
        {{"de", "|", "es", "|", "pt_BR"}, "10101"},
        {{"in", "de", ",", "es", ",", "fr", "and", "it", "."}, "010101010"},
        {{"zh-CN", "/", "ja", "/", "ko"}, "10101"},
        // Two codes are no list; words of a sentence are none.
        {{"de", "|", "en"}, "000"},
        {{"it", "is", "in", "the", "box"}, "00000"},
        {{"Deutsch", "|", "English", "|", "Espa\xF1ol"}, "00000"},
    };
    for (const TCase& c : cases) {
        std::vector<CStringDyn> tokens;
        for (const char* t : c.tokens) tokens.emplace_back(t);
        EXPECT_EQ(Marks(CodeList(tokens, qztest::SourceWritings())), c.codes) << c.tokens[0] << " " << c.tokens[1];
    }
}

TEST(VerbatimText, FieldInstructionsWithSwitches) {
    EXPECT_EQ(Marked("TOC \\o \"3-3\" \\h \\z", false), "[TOC \\o \"3-3\" \\h \\z]");
    EXPECT_EQ(Marked("Insert TOC \\o \"1-3\" \\h here.", false), "Insert [TOC \\o \"1-3\" \\h] here.");
    EXPECT_EQ(Marked("HYPERLINK \"page.html\" \\l \"top\"", false), "[HYPERLINK \"page.html\" \\l \"top\"]");
    EXPECT_EQ(Marked("<b1>TOC \\o \"3-3\" \\z<b0>", true), "<b1>[TOC \\o \"3-3\" \\z]<b0>");
    // No-break spaces between the switches, as guides write them to keep an
    // instruction on one line, or mixed with spaces.
    EXPECT_EQ(Marked("TOC\xA0\\o\xA0\"3-3\"\xA0\\h\xA0\\z\xA0\\t\xA0\"Heading 1,1\"", false),
              "[TOC\xA0\\o\xA0\"3-3\"\xA0\\h\xA0\\z\xA0\\t\xA0\"Heading 1,1\"]");
    EXPECT_EQ(Marked("Insert TOC\xA0\\o \"1-3\"\xA0\\h here.", false), "Insert [TOC\xA0\\o \"1-3\"\xA0\\h] here.");
    // Capitals without a switch, or a backslash before a word, are none.
    EXPECT_EQ(Marked("NOTE \"this\" here", false), "NOTE \"this\" here");
    EXPECT_EQ(Marked("TOC \\opt", false), "TOC \\opt");
}
