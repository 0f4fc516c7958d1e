// The word lists' reader and their conversion into the readings and word
// forms of the general dictionaries of both directions.
#include "resources/tools/Lexicon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/Dictionary700Writer.h"

namespace {

constexpr int32_t kEnglish = 1000, kSpanish = 1001;

std::string S(const CStringDyn& s) { return std::string(s.Data(), s.Length()); }

// A reading as the tests compare it:
// root | part of speech | class | translation | attributes | note.
std::string Reading(const TEntryRecordWord& w) {
    return S(w.root) + "|" + std::to_string(w.pofs) + "|" + std::to_string(w.formCode) + "|" +
           S(w.inflection) + "|" + S(w.attributes) + "|" + S(w.note);
}

// An inflection that guesses class 9 for every word and gives each word two
// forms: the word itself (left out of the index) and the word with "s".
class CTwoFormInflection : public CLexiconInflection {
public:
    uint8_t GuessClass(const std::string& word, uint8_t pofs, uint32_t features) const override {
        guessed.push_back(word + "/" + std::to_string(features));
        return pofs == 6 ? 255 : 9;
    }
    std::vector<TLexiconForm> Forms(const std::string& word, uint8_t, uint8_t,
                                    const std::string&) const override {
        return {{word, 1, 1}, {word + "s", 1, 2}, {word + "x", 1, 9}};
    }
    mutable std::vector<std::string> guessed;
};

class LexiconTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_english.Add(3, "go", 41);
        m_spanish.Add(3, "ir", 64);
        m_spanish.Add(9, "el", 1);
        m_lexicon.SetClasses(&m_english, &m_spanish);
    }

    std::vector<std::string> Readings(bool forward, const CLexiconInflection* inflection = nullptr) {
        m_out = TLexiconDictionary();
        m_lexicon.Convert(forward, m_out, inflection);
        std::vector<std::string> readings;
        for (const TEntryRecordWord& w : m_out.words) readings.push_back(Reading(w));
        return readings;
    }

    CLexiconClasses m_english, m_spanish;
    CLexicon m_lexicon{kEnglish, kSpanish};
    TLexiconDictionary m_out;
};

TEST_F(LexiconTest, MalformedLinesAreRefusedWithFileLineAndReason) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"Nom house = casa", "list.txt:2: unknown part of speech \"Nom\""},
        {"Noun house casa", "list.txt:2: missing direction (\"=\", \">\" or \"<\") or side"},
        {"Noun house = casa = hogar", "list.txt:2: more than one direction mark"},
        {"Noun = casa", "list.txt:2: missing A side"},
        {"Noun house > {f}", "list.txt:2: missing B side"},
        {"Noun house = casa {f", "list.txt:2: \"{\" without \"}\" in the B side"},
        {"Noun house {x} = casa", "list.txt:2: unknown tag \"x\""},
        {"Noun house = casa {f} grande", "list.txt:2: text after the tags of the B side: \"grande\""},
        {"Verb go {like:went} = ir", "list.txt:2: unknown \"like:\" model word \"went\" for Verb in english.txt"},
        {"Verb go = ir {like:ir} {like:}", "list.txt:2: \"like:\" without a model word"},
        // A model word of another part of speech is no model of this one.
        {"Noun go {like:go} = ida", "list.txt:2: unknown \"like:\" model word \"go\" for Noun in english.txt"},
    };
    for (const auto& c : cases) {
        CLexicon lexicon(kEnglish, kSpanish);
        lexicon.SetClasses(&m_english, &m_spanish);
        std::string error;
        EXPECT_FALSE(lexicon.AddSource(std::string("# first line\n") + c.line + "\n", "list.txt", error))
            << c.line;
        EXPECT_EQ(error, c.error) << c.line;
    }
}

TEST_F(LexiconTest, ReadingsOfBothDirectionsCarryClassTranslationAndTags) {
    std::string error;
    // A byte-order mark and Windows line ends are no part of the lines.
    ASSERT_TRUE(m_lexicon.AddSource(
        "\xEF\xBB\xBFVerb   go {like:go intr}   =  ir {like:ir intr}   # comment\r\n"
        "\r\n"
        "Noun   house               =  casa {f}\n"
        "Noun   house               =  hogar {m}\n"
        "Art    the {def}           =  el {def like:el}\n"
        "Num    two                 =  dos\n"
        "PPro   she {3 sg f subj}   =  ella {3 sg f subj}\n"
        "Verb   wash {refl}         =  lavar {refl}\n",
        "list.txt", error))
        << error;
    EXPECT_EQ(Readings(true), (std::vector<std::string>{
                                  "go|3|41|ir|+Intransitive|",
                                  "house|1|0|casa||",
                                  "house|1|0|hogar||",
                                  "the|9|0|el|+Definite|",
                                  "two|20|0|dos|+Cardinal|",
                                  "she|14|0|ella|+Third+Singular+Feminine+Subject|",
                                  "wash|3|0|lavar|+ReflexiveVerb|",
                              }));
    EXPECT_EQ(Readings(false), (std::vector<std::string>{
                                   "ir|3|64|go|+Intransitive|",
                                   "casa|1|0|house|+Feminine|",
                                   "hogar|1|0|house|+Masculine|",
                                   "el|9|1|the|+Definite|",
                                   "dos|20|0|two|+Cardinal|",
                                   "ella|14|0|she|+Third+Singular+Feminine+Subject|",
                                   "lavar|3|0|wash|+ReflexiveVerb|",
                               }));
}

TEST(LexiconSeparableAndHeads, SeparablePrefixesAndTheInflectingWordOfATranslation) {
    CLexicon lexicon(1000, 1002);
    std::string error;
    ASSERT_TRUE(lexicon.AddSource("Verb  start    =  an|fangen {sep}\n"
                                  "Verb  undo     =  r\xC3\xBC""ckg\xC3\xA4ngig|machen\n"
                                  "Noun  check box = Kontroll k\xC3\xA4stchen {n}\n"
                                  "Noun  box      =  Kasten {m}\n"
                                  "Adv   however  =  jedoch\n"
                                  "PPro  me {1 sg prep} = mich {1 sg obj}\n",
                                  "de.txt", error))
        << error;
    TLexiconDictionary english, german;
    lexicon.Convert(true, english);
    lexicon.Convert(false, german);
    std::vector<std::string> forward, back;
    for (const TEntryRecordWord& w : english.words) forward.push_back(Reading(w));
    for (const TEntryRecordWord& w : german.words) back.push_back(Reading(w));
    // The translation is written without the bar; a multi-word German noun
    // is looked up by its last word.
    EXPECT_EQ(forward, (std::vector<std::string>{
                           "start|3|0|anfangen||",
                           "undo|3|0|r\xFC""ckg\xE4ngigmachen||",
                           "check|1|0|Kontroll k\xE4stchen*||check box",
                           "box|1|0|Kasten||",
                           "however|5|0|jedoch||",
                           "me|14|0|mich|+First+Singular+Prepositional|",
                       }));
    // The German verb's reading names its prefix; a multi-word English noun
    // is looked up by its last word too; a phrase is filed under its
    // longest word (the first of equal length).
    EXPECT_EQ(back, (std::vector<std::string>{
                        "anfangen|3|0|start|+Separable=an|",
                        "r\xFC""ckg\xE4ngigmachen|3|0|undo|+Separable=r\xFC""ckg\xE4ngig|",
                        "Kontroll|1|0|check box*|+Neuter|Kontroll k\xE4stchen",
                        "Kasten|1|0|box|+Masculine|",
                        "jedoch|5|0|however||",
                        "mich|14|0|me|+First+Singular+Object|",
                    }));
}

// The star marks the word of a multi-word translation that inflects: the
// last one, or in English the word before a preposition that the phrase
// goes on with.
TEST(LexiconSeparableAndHeads, TheStarMarksTheInflectingWordOfAnEnglishNoun) {
    struct Row {
        const char* line;
        const char* reading;
    };
    const Row rows[] = {
        {"Noun  list of files = liste de fichiers {f}", "fichiers|1|0|list* of files|+Feminine|liste de fichiers"},
        {"Noun  point of view = point de vue {m}", "point|1|0|point* of view|+Masculine|point de vue"},
        {"Noun  check box = case \xC3\xA0 cocher {f}", "cocher|1|0|check box*|+Feminine|case \xE0 cocher"},
        {"Noun  work in progress = travail en cours {m}", "travail|1|0|work* in progress|+Masculine|travail en cours"},
        {"Adj   read only = lecture seule", "lecture|4|0|read only*||lecture seule"},
    };
    for (const Row& row : rows) {
        CLexicon lexicon(1000, 1003);
        std::string error;
        ASSERT_TRUE(lexicon.AddSource(std::string(row.line) + "\n", "fr.txt", error)) << error;
        TLexiconDictionary french;
        lexicon.Convert(false, french);
        ASSERT_EQ(french.words.size(), 1u) << row.line;
        EXPECT_EQ(Reading(french.words[0]), row.reading) << row.line;
    }
}

TEST_F(LexiconTest, OneWayPairingsAndMergedRepeats) {
    std::string error;
    ASSERT_TRUE(m_lexicon.AddSource("Prep  in order to  >  para\n"
                                    "Prep  for          =  para\n"
                                    "Noun  sofa         >  sof\xC3\xA1 {m}\n"
                                    "Noun  couch        <  sof\xC3\xA1 {m}\n"
                                    "Noun  man          >  hombre {m}\n",
                                    "a.txt", error))
        << error;
    // The same pairing in a second file: its direction is added to the first.
    ASSERT_TRUE(m_lexicon.AddSource("Noun  man  <  hombre {m}\nPrep  for  =  para\n", "b.txt", error))
        << error;
    ASSERT_EQ(m_lexicon.Pairings().size(), 5u);
    EXPECT_EQ(m_lexicon.Pairings()[4].where, "a.txt:5");
    EXPECT_TRUE(m_lexicon.Pairings()[4].aToB && m_lexicon.Pairings()[4].bToA);

    // A multi-word side is a phrase reading under its longest word.
    EXPECT_EQ(Readings(true), (std::vector<std::string>{
                                  "order|6|0|para||in order to",
                                  "for|6|0|para||",
                                  "sofa|1|0|sof\xE1||",
                                  "man|1|0|hombre||",
                                  // only "couch < sof\xE1" names couch: it still
                                  // gets a reading, after the others
                                  "couch|1|0|sof\xE1||",
                              }));
    // "para" keeps its two-way translation first and gets no reading from
    // the one-way phrase; "sof\xE1" translates as couch only.
    EXPECT_EQ(Readings(false), (std::vector<std::string>{
                                   "para|6|0|for||",
                                   "sof\xE1|1|0|couch|+Masculine|",
                                   "hombre|1|0|man|+Masculine|",
                               }));
}

// A source phrase is matched against the words the analyser makes of the
// text, which splits contractions: its pattern is written split the same way
// ("no entanto" as "em o entanto", "al menos" as "a el menos"), while the
// translation into the language keeps the contracted form.
TEST(LexiconPhrases, ContractionsInASourcePhraseAreSplit) {
    struct TCase {
        int32_t languageB;
        const char* line;
        const char* forward;
        const char* back;
    };
    const TCase cases[] = {
        {1005, "Adv  however  =  no entanto\n", "however|5|0|no entanto||",
         "entanto|5|0|however||em o entanto"},
        {1005, "Adv  at least  =  pelo menos\n", "least|5|0|pelo menos||at least",
         "menos|5|0|at least||por o menos"},
        {1005, "Prep  along  =  ao longo de\n", "along|6|0|ao longo de||",
         "longo|6|0|along||a o longo de"},
        {kSpanish, "Adv  at least  =  al menos\n", "least|5|0|al menos||at least",
         "menos|5|0|at least||a el menos"},
        // English contractions are split as the analyser splits them too.
        {kSpanish, "Verb  can't stand  >  no soportar\n", "stand|3|0|no soportar||can not stand", ""},
        // Words that are no contraction stay as they are.
        {1005, "Adv  in general  =  em geral\n", "general|5|0|em geral||in general",
         "geral|5|0|in general||em geral"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.line);
        CLexicon lexicon(kEnglish, c.languageB);
        std::string error;
        ASSERT_TRUE(lexicon.AddSource(c.line, "a.txt", error)) << error;
        for (const bool forward : {true, false}) {
            TLexiconDictionary out;
            lexicon.Convert(forward, out, nullptr);
            const std::string expected = forward ? c.forward : c.back;
            if (expected.empty()) {
                EXPECT_TRUE(out.words.empty());
                continue;
            }
            ASSERT_EQ(out.words.size(), 1u);
            EXPECT_EQ(Reading(out.words[0]), expected);
        }
    }
}

TEST(LexiconRepeats, OnlyTheSamePofSWordsAndTagsMakeARepeat) {
    CLexicon lexicon(kEnglish, kSpanish);
    std::string error;
    ASSERT_TRUE(lexicon.AddSource("Noun  man  >  hombre {m}\n"
                                  "Adj   man  >  hombre {m}\n"
                                  "Noun  man  >  hombre {f}\n"
                                  "Noun  man {m}  >  hombre\n"
                                  "Noun  man  >  hombre {m human}\n"
                                  "Noun  man  >  hombre {human m}\n"
                                  "Noun  man  >  hombre m\n"
                                  "Noun  ma  >  nhombre {m}\n"
                                  "Noun  man   <   hombre   {m}\n",
                                  "a.txt", error))
        << error;
    // Only the last line repeats the first, and adds its direction to it.
    ASSERT_EQ(lexicon.Pairings().size(), 8u);
    EXPECT_TRUE(lexicon.Pairings()[0].aToB && lexicon.Pairings()[0].bToA);
    for (std::size_t i = 1; i < 8; ++i) {
        EXPECT_EQ(lexicon.Pairings()[i].where, "a.txt:" + std::to_string(i + 1));
        EXPECT_FALSE(lexicon.Pairings()[i].bToA) << i;
    }
}

TEST_F(LexiconTest, AClassNamedInOnePairingServesTheOthers) {
    std::string error;
    // The first file lists "ir" without its class, the second names it.
    ASSERT_TRUE(m_lexicon.AddSource("Verb  go  =  ir\nVerb  leave  >  ir\n", "a.txt", error)) << error;
    ASSERT_TRUE(m_lexicon.AddSource("Verb  go  =  ir {like:ir}\n", "b.txt", error)) << error;
    CTwoFormInflection inflection;
    EXPECT_EQ(Readings(false, &inflection), (std::vector<std::string>{"ir|3|64|go||"}));
    EXPECT_TRUE(inflection.guessed.empty());
    // English "go" has no class named anywhere: it is guessed.
    EXPECT_EQ(Readings(true, &inflection),
              (std::vector<std::string>{"go|3|9|ir||", "leave|3|9|ir||"}));
}

TEST_F(LexiconTest, GuessedClassesFormsAndAbbreviations) {
    std::string error;
    ASSERT_TRUE(m_lexicon.AddSource("Noun  car             =  coche {m}\n"
                                    "Verb  go {like:go}     =  ir {like:ir}\n"
                                    "Prep  with            =  con\n"
                                    "Ttl   Mr. {abbr}      =  Sr. {abbr}\n"
                                    "Noun  car             >  auto {m}\n",
                                    "list.txt", error))
        << error;
    CTwoFormInflection inflection;
    EXPECT_EQ(Readings(false, &inflection), (std::vector<std::string>{
                                                "coche|1|9|car|+Masculine|",
                                                "ir|3|64|go||",
                                                "con|6|255|with||",
                                                "Sr.|19|9|Mr.||",
                                                "auto|1|9|car|+Masculine|",
                                            }));
    // The gender of a noun reaches the guesser; a "like:" class is not guessed.
    EXPECT_EQ(inflection.guessed, (std::vector<std::string>{"coche/2048", "con/0", "Sr./0",
                                                           "auto/2048"}));
    // Forms other than the word itself, with form bits 1 to 7, under their
    // folded keys; words without class (255) have none.
    std::vector<std::string> forms;
    for (const auto& [key, item] : m_out.forms)
        forms.push_back(key + ">" + S(item.text) + ":" + std::to_string(item.tag1) + "." +
                        std::to_string(item.tag2));
    EXPECT_EQ(forms, (std::vector<std::string>{"COCHES>COCHE:1.2", "IRS>IR:1.2", "SR.S>SR.:1.2",
                                               "AUTOS>AUTO:1.2"}));
    EXPECT_EQ(m_out.abbreviations, (std::vector<std::string>{"Sr."}));

    // Into the writer: the data file and the index file both build.
    CDictionary700Writer writer(kSpanish, kEnglish);
    ASSERT_TRUE(m_lexicon.Fill(false, writer, error, &inflection)) << error;
    EXPECT_EQ(writer.EntryCount(), 5u);
    EXPECT_EQ(writer.IndexKeyCount(), 4u);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(writer.BuildData(bytes, error)) << error;
    EXPECT_TRUE(writer.BuildIndex(bytes, error)) << error;
}

TEST(LexiconNames, PairFoldersAndLanguages) {
    const struct {
        const char* folder;
        bool ok;
        int32_t a, b;
    } cases[] = {
        {"en-es", true, 1000, 1001}, {"de-fr", true, 1002, 1003}, {"en-pt", true, 1000, 1005},
        {"en-en", false, 0, 0},     {"en_es", false, 0, 0},      {"xx-es", false, 0, 0},
        {"en-", false, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t a = 0, b = 0;
        EXPECT_EQ(CLexicon::PairLanguages(c.folder, a, b), c.ok) << c.folder;
        if (c.ok) {
            EXPECT_EQ(a, c.a);
            EXPECT_EQ(b, c.b);
        }
    }
    EXPECT_EQ(CLexicon::InflectionSourceName(1005), "portuguese");
    EXPECT_EQ(CLexicon::LanguageCode(1002), "de");
}

TEST(LexiconClassesTest, ModelWordsFromTheInflectionSource) {
    CLexiconClasses classes;
    std::string error;
    ASSERT_TRUE(classes.Read("language Spanish\n"
                             "class Verb 1 hablar\n"
                             "  1 ar$ : o as\n"
                             "class Verb 4 pensar like Verb 1   # e > ie\n"
                             "class Noun 4 canci\xC3\xB3n\n"
                             "guess Noun 4 -\xC3\xB3n\n",
                             "spanish.txt", error))
        << error;
    EXPECT_EQ(classes.ClassOf(3, "hablar"), 1);
    EXPECT_EQ(classes.ClassOf(3, "Pensar"), 4);
    EXPECT_EQ(classes.ClassOf(1, "canci\xF3n"), 4);
    EXPECT_EQ(classes.ClassOf(1, "CANCI\xD3N"), 4);
    EXPECT_EQ(classes.ClassOf(1, "hablar"), 0);
    EXPECT_FALSE(classes.Read("class Verb x hablar\n", "bad.txt", error));
    EXPECT_EQ(error, "bad.txt:1: a class line without part of speech and number");
}

} // namespace
