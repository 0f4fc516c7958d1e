// Options, names, codes and addresses that translation keeps as written,
// with the spacing around them, in every direction the build's program
// folder offers, through the plain translation and through the marked-up
// text of documents (where a code may stand before an option).
#include "engine/EngineConvDoc.h"
#include "engine/tests/ProgramFolderEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qztest;

struct TLanguage {
    int32_t id;
    const char* name;
    // A sentence of the language around a stretch: before and after it.
    const char* before;
    const char* after;
    // A numbered heading with a no-break space after its number, and the
    // source word of it that must come back translated.
    const char* heading;
    const char* headingWord;
};

// UTF-8, as the engine's plain entry takes it.
const TLanguage kLanguages[] = {
    {kEnglishId, "en", "You can use ", " here.", "1.3.\xC2\xA0The house", "house"},
    {kSpanishId, "es", "Puede usar ", " aqu\xC3\xAD.", "1.3.\xC2\xA0La casa", "casa"},
    {kFrenchId, "fr", "Vous pouvez utiliser ", " ici.", "1.3.\xC2\xA0La maison", "maison"},
    {kItalianId, "it", "Potete usare ", " qui.", "1.3.\xC2\xA0La casa", "casa"},
    {kGermanId, "de", "Sie k\xC3\xB6nnen ", " hier benutzen.", "1.3.\xC2\xA0" "Das Haus", "Haus"},
    {kPortugueseId, "pt", "Pode usar ", " aqui.", "1.3.\xC2\xA0" "A casa", "casa"},
};

struct TKept {
    const char* source;
    // What the translation holds, as written and spaced in the source.
    const char* kept;
};

// The stretches; each stands in every language's sentence.
const TKept kKept[] = {
    {"--sort", "--sort"},
    {"-a, --all", "-a, --all"},
    {"--block-size=SIZE", "--block-size=SIZE"},
    {"iputils-ping", "iputils-ping"},
    {"equivs-build", "equivs-build"},
    {"(u)", "(u)"},
    {"(a)", "(a)"},
    {"[-+=]", "[-+=]"},
    {"cron(8)", "cron(8)"},
    {"$LANG", "$LANG"},
    {"https://www.debian.org/doc/debian-policy", "https://www.debian.org/doc/debian-policy "},
    {"https://www.gnu.org/software/coreutils/", "https://www.gnu.org/software/coreutils/ "},
};

class KeptAsWrittenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_engine = std::make_unique<CProgramFolderEngine>(); }
    static void TearDownTestSuite() { s_engine.reset(); }

    // The directions the program folder offers, each once.
    static std::vector<std::pair<const TLanguage*, const TLanguage*>> Directions() {
        std::vector<std::pair<const TLanguage*, const TLanguage*>> out;
        for (const TLanguage& a : kLanguages)
            for (const TLanguage& b : kLanguages)
                if (&a != &b && s_engine->FindPair(a.id, b.id) >= 0) out.emplace_back(&a, &b);
        return out;
    }

    // The translation of a marked-up sentence, as a document's sentence is
    // translated: split with its codes, run, joined; UTF-8 in and out.
    static std::string TranslateMarkup(int32_t source, int32_t target, const std::string& text) {
        const int32_t session = s_engine->OpenSession();
        s_engine->SelectPair(session, s_engine->FindPair(source, target));
        TMdfRecordCodes codes;
        CMdfStyleTable styles;
        CMdfTagList carried;
        const CSentencePairList tokens = MdfSplit(
            codes, styles, [&](const CStringDyn& word) { return s_engine->IsKnownSourceWord(session, word); },
            carried, StringDynFromUtf8(text));
        s_engine->TranslateDetailed(session, tokens, CTranslationRecord(), CNodeHandle());
        std::string out = "<no run>";
        if (s_engine->RunDetailed(session) == 1)
            out = Utf8FromWin1252(MdfJoin(codes, s_engine->DetailedResults(session),
                                          s_engine->DetailedRecord(session), CStringDyn(), CStringDyn()));
        s_engine->CloseSession(session);
        return out;
    }

    static std::unique_ptr<CProgramFolderEngine> s_engine;
};

// The text without its codes.
std::string Visible(const std::string& text) {
    std::string out;
    bool code = false;
    for (const char c : text) {
        if (c == '<') code = true;
        else if (c == '>') code = false;
        else if (!code) out += c;
    }
    return out;
}

// The text without the marks around unknown words ("[" and "]").
std::string WithoutMarks(std::string text) {
    std::erase_if(text, [](char c) { return c == '[' || c == ']'; });
    return text;
}

std::unique_ptr<CProgramFolderEngine> KeptAsWrittenTest::s_engine;

TEST_F(KeptAsWrittenTest, EveryDirectionKeepsOptionsNamesAndCodes) {
    const auto directions = Directions();
    // English to and from the five others, German to and from French.
    ASSERT_EQ(directions.size(), 12u);
    for (const auto& [from, to] : directions) {
        for (const TKept& k : kKept) {
            const std::string sentence = std::string(from->before) + k.source + from->after;
            const std::string plain = s_engine->TranslateUtf8(from->id, to->id, sentence);
            EXPECT_NE(plain.find(k.kept), std::string::npos)
                << from->name << "-" << to->name << ": " << sentence << " => " << plain;
        }
    }
}

TEST_F(KeptAsWrittenTest, NamesInTitleCase) {
    for (const auto& [from, to] : Directions()) {
        // German writes every noun with a capital: no name is found there.
        if (from->id == kGermanId) continue;
        const std::string sentence = std::string(from->before) + "Hurricane Electric" + from->after;
        const std::string out = s_engine->TranslateUtf8(from->id, to->id, sentence);
        EXPECT_NE(out.find("Hurricane Electric"), std::string::npos)
            << from->name << "-" << to->name << ": " << sentence << " => " << out;
    }
    // At the start of a sentence the capitals may be the sentence's own:
    // the words translate.
    const std::string start = s_engine->TranslateUtf8(kEnglishId, kPortugueseId, "Hurricane Electric provides a tunnel.");
    EXPECT_EQ(start.find("Hurricane"), std::string::npos) << start;
}

TEST_F(KeptAsWrittenTest, OptionsAfterCodesAndQuotedVariables) {
    // Options in a format of their own, as manual pages set them, and a
    // manual reference whose name is set apart: their text and spacing
    // come back as written, and the option keeps its format. The value's
    // name after an option may translate; it stays against the sign.
    const struct {
        const char* source;
        const char* kept;
        const char* absent;
    } kMarked[] = {
        {"<ca1l1>-a<ca1l0>, <ca1l1>--all<ca1l0>", "-a, --all", "-a,--all"},
        {"<ca1l1>--sort<ca1l0>", "--sort", "--sort-"},
        {"<ca1l1>--block-size<ca1l0>=<cb1l1>SIZE<cb1l0>", "--block-size=", "--block-size= "},
        {"<ca1l1>cron<ca1l0>(8)", "cron(8)", "cron (8)"},
        // A link whose text is its address.
        {"<cH1s\"https://www.gnu.org/software/coreutils/\">https://www.gnu.org/software/coreutils/<cH1s\"\">",
         "https://www.gnu.org/software/coreutils/ ", "coreutils /"},
        {"<cH1s\"https://www.debian.org/doc/debian-policy\">https://www.debian.org/doc/debian-policy<cH1s\"\">",
         "https://www.debian.org/doc/debian-policy ", "doc/debian- "},
    };
    for (const auto& [from, to] : Directions()) {
        for (const auto& k : kMarked) {
            const std::string sentence = std::string(from->before) + k.source + from->after;
            const std::string out = TranslateMarkup(from->id, to->id, sentence);
            const std::string visible = Visible(out);
            EXPECT_NE(visible.find(k.kept), std::string::npos)
                << from->name << "-" << to->name << ": " << sentence << " => " << out;
            EXPECT_EQ(visible.find(k.absent), std::string::npos)
                << from->name << "-" << to->name << ": " << sentence << " => " << out;
            if (k.kept[0] == '-') {
                EXPECT_NE(out.find("<ca1l1>-"), std::string::npos) << sentence << " => " << out;
            }
        }
        // A quotation mark before "$" opens the quotation: no blank inside
        // the marks, one outside.
        const std::string quoted =
            s_engine->TranslateUtf8(from->id, to->id, std::string(from->before) + "\"$LANG\"" + from->after);
        const bool guillemets = to->id == kFrenchId;
        const char* expected = guillemets ? " \xC2\xAB$LANG\xC2\xBB " : " \"$LANG\" ";
        EXPECT_NE(quoted.find(expected), std::string::npos) << from->name << "-" << to->name << ": " << quoted;
    }
}

TEST_F(KeptAsWrittenTest, NoBreakSpacesSeparateWords) {
    for (const auto& [from, to] : Directions()) {
        // The words after a heading's number translate.
        const std::string heading = s_engine->TranslateUtf8(from->id, to->id, from->heading);
        EXPECT_EQ(heading.rfind("1.3.", 0), 0u) << from->name << "-" << to->name << ": " << heading;
        EXPECT_EQ(heading.find(from->headingWord), std::string::npos)
            << from->name << "-" << to->name << ": " << heading;
    }
    // A no-break space between two pieces that come through unchanged is
    // written back as one, in a document and in plain text alike.
    for (const auto& [from, to] : Directions()) {
        const std::string sentence = std::string(from->before) + "Debian\xC2\xA0" "12" + from->after;
        const std::string out = TranslateMarkup(from->id, to->id, sentence);
        EXPECT_NE(Visible(out).find("Debian\xC2\xA0" "12"), std::string::npos)
            << from->name << "-" << to->name << ": " << sentence << " => " << out;
        const std::string plain = WithoutMarks(s_engine->TranslateUtf8(from->id, to->id, sentence));
        EXPECT_NE(plain.find("Debian\xC2\xA0" "12"), std::string::npos)
            << from->name << "-" << to->name << ": " << sentence << " => " << plain;
        EXPECT_EQ(plain.find("Debian 12"), std::string::npos) << plain;
    }
    // A run of spaces the author typed stays, in a document and in plain
    // text alike, where the words beside it come through.
    for (const auto& [from, to] : Directions()) {
        const std::string sentence = std::string(from->before) + "Debian          12" + from->after;
        const std::string out = Visible(TranslateMarkup(from->id, to->id, sentence));
        const std::string plain = WithoutMarks(s_engine->TranslateUtf8(from->id, to->id, sentence));
        for (const std::string& text : {out, plain})
            EXPECT_NE(text.find("Debian          12"), std::string::npos)
                << from->name << "-" << to->name << ": " << sentence << " => " << text;
    }
    const std::string spaces = s_engine->TranslateUtf8(kEnglishId, kSpanishId, "This is          10 spaces.");
    EXPECT_NE(spaces.find("          10"), std::string::npos) << spaces;
    // Guillemets the author typed stay guillemets where no language's rule
    // changes them, in a document and in plain text.
    const std::string quoted = "He said \xC2\xAB" "hello\xC2\xBB to me.";
    for (const std::string& out : {Visible(TranslateMarkup(kEnglishId, kSpanishId, quoted)),
                                   s_engine->TranslateUtf8(kEnglishId, kSpanishId, quoted)}) {
        EXPECT_NE(out.find("\xC2\xAB"), std::string::npos) << out;
        EXPECT_NE(out.find("\xC2\xBB"), std::string::npos) << out;
        EXPECT_EQ(out.find('"'), std::string::npos) << out;
    }
    // French sets one before a colon: it stays there after a word kept as
    // written, even before a mark that takes no blank, on both paths.
    for (const int32_t target : {kEnglishId, kGermanId}) {
        const std::string sentence = "Voir iputils-ping\xC2\xA0: la maison.";
        const std::string plain = WithoutMarks(s_engine->TranslateUtf8(kFrenchId, target, sentence));
        const std::string marked = Visible(TranslateMarkup(kFrenchId, target, sentence));
        for (const std::string& out : {plain, marked}) {
            EXPECT_NE(out.find("iputils-ping\xC2\xA0:"), std::string::npos) << sentence << " => " << out;
            EXPECT_EQ(out.find("maison"), std::string::npos) << out;
        }
    }
    // French sets a no-break space before a colon and inside guillemets.
    for (const int32_t target : {kEnglishId, kGermanId}) {
        const std::string colon = s_engine->TranslateUtf8(kFrenchId, target, "La maison\xC2\xA0: grande.");
        EXPECT_EQ(colon.find("maison"), std::string::npos) << colon;
        const std::string path =
            s_engine->TranslateUtf8(kFrenchId, target, "Voir \xC2\xAB\xC2\xA0~/\xC2\xA0\xC2\xBB ici.");
        EXPECT_NE(path.find("\"~/\""), std::string::npos) << path;
    }
}

} // namespace

// Labels and code pass through in every direction: a sentence that is one
// letter (a table cell, a label), a short acronym the dictionary would take
// for a word (Italian "api" are bees), code in a link's text, and
// guillemets around text in code formatting. A one-letter word inside a
// sentence, and a word written in capitals for weight, still translate.
TEST_F(KeptAsWrittenTest, LabelsAcronymsAndCodeInEveryDirection) {
    const std::string code = "with=\"lang=obj.partner_id.lang or 'fr_FR'\"";
    for (const auto& [from, to] : Directions()) {
        const std::string direction = std::string(from->name) + "-" + to->name;
        for (const char* letter : {"A", "I", "b)", "y"}) {
            EXPECT_EQ(s_engine->TranslateUtf8(from->id, to->id, letter), letter) << direction;
            EXPECT_EQ(Visible(TranslateMarkup(from->id, to->id, std::string("<pa1n1024><pT1n0001n0001n0001l0>") + letter)),
                      letter)
                << direction;
        }
        const std::string acronym = std::string(from->before) + "API" + from->after;
        const std::string plain = WithoutMarks(s_engine->TranslateUtf8(from->id, to->id, acronym));
        EXPECT_NE(plain.find(" API "), std::string::npos) << direction << ": " << acronym << " => " << plain;
        const std::string link = std::string(from->before) + "<cH1s\"https://example.org/\">" + code + "<cH1s\"\">" +
                                 from->after;
        const std::string linked = TranslateMarkup(from->id, to->id, link);
        EXPECT_NE(Visible(linked).find(code), std::string::npos) << direction << ": " << linked;
        // In plain text too, whole and without a mark inside it.
        const std::string prose = s_engine->TranslateUtf8(from->id, to->id, std::string(from->before) + code + from->after);
        EXPECT_NE(prose.find(code), std::string::npos) << direction << ": " << prose;
        const std::string quoted =
            std::string(from->before) + "\xC2\xAB<cV1l1>ls -l<cV1l0>\xC2\xBB" + from->after;
        const std::string kept = Visible(TranslateMarkup(from->id, to->id, quoted));
        EXPECT_NE(kept.find("\xC2\xAB" "ls -l\xC2\xBB"), std::string::npos) << direction << ": " << kept;
    }
    // Words that still translate: one-letter words inside a sentence, a
    // word in capitals that opens a warning, an acronym in a heading.
    const struct {
        int32_t source, target;
        const char* sentence;  // UTF-8
        const char* absent;    // a source word the translation does not hold
    } kTranslated[] = {
        {kEnglishId, kSpanishId, "I have a house.", " a "},
        {kEnglishId, kSpanishId, "WARNING: the house is big.", "WARNING"},
        {kEnglishId, kGermanId, "WARNING: the house is big.", "WARNING"},
        {kSpanishId, kEnglishId, "Juan y Pedro tienen una casa.", " y "},
        {kItalianId, kEnglishId, "La casa e il cane.", " e "},
        {kPortugueseId, kEnglishId, "A casa e o c\xC3\xA3o.", " o "},
        {kFrenchId, kEnglishId, "Il va \xC3\xA0 la maison.", " \xC3\xA0 "},
    };
    for (const auto& t : kTranslated) {
        const std::string out = s_engine->TranslateUtf8(t.source, t.target, t.sentence);
        EXPECT_EQ(out.find(t.absent), std::string::npos) << t.sentence << " => " << out;
    }
}
