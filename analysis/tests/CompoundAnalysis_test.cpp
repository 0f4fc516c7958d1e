// Words cut into known parts: German compounds and hyphenated words.

#include <gtest/gtest.h>

#include <string>

#include "analysis/CompoundPair.h"
#include "analysis/tests/LookupFixture.h"

using namespace qztest;

namespace {

const char* const kGerman = "word Leben | 1 | 0 | vida\n"
                            "word Versicherung | 1 | 0 | seguro\n"
                            "word Haus | 1 | 0 | casa\n"
                            "word T\xFCr | 1 | 0 | puerta\n"
                            "word Tag | 1 | 0 | d\xED" "a\n"
                            "word Zeit | 1 | 0 | tiempo\n"
                            "word Hand | 1 | 0 | mano\n"
                            "word Ding | 17 | 0 | \n"
                            "word los | 5 | 0 | suelto\n"
                            "word Konfiguration | 1 | 0 | configuraci\xF3n\n"
                            "word Datei | 1 | 5 | archivo\n"
                            "word Paket | 1 | 0 | paquete\n"
                            "word Manager | 1 | 0 | gestor\n"
                            "word System | 1 | 0 | sistema\n"
                            "word Verwaltung | 1 | 0 | gesti\xF3n\n"
                            "word Sonne | 1 | 0 | sol\n"
                            "word Schein | 1 | 0 | brillo\n"
                            "word Stau | 1 | 0 | atasco\n"
                            "word Staub | 1 | 0 | polvo\n"
                            "word Becken | 1 | 0 | cuenca\n"
                            "word Ecke | 1 | 0 | esquina\n"
                            "word Arbeit | 1 | 0 | trabajo\n"
                            "word Speicher | 1 | 0 | memoria\n"
                            "word Arbeitsspeicher | 1 | 0 | memoria principal\n"
                            "word Bein | 1 | 0 | pierna\n"
                            "word halten | 3 | 0 | mantener\n"
                            "word suchen | 3 | 0 | buscar\n"
                            "word Ergebnis | 1 | 0 | resultado\n"
                            "word frei | 4 | 0 | libre\n";

// The parts as "position+length:first reading/count" joined by blanks.
std::string Parts(const CLexEntryHandle& entry) {
    std::string s;
    for (uint16_t p = 0; p < entry.PairCount(); ++p) {
        const TCompoundPair pair = TCompoundPair::FromIntPair(entry.PairAt(p));
        if (!s.empty()) s += " ";
        s += std::to_string(pair.Position()) + "+" + std::to_string(pair.Length()) + ":" +
             std::to_string(pair.FirstReading()) + "/" + std::to_string(pair.ReadingCount());
    }
    return s;
}

TEST(CompoundAnalysisTest, WordsAreCutIntoKnownParts) {
    const struct {
        int32_t language;
        const char* dictionary;
        const char* word;
        const char* readings; // "-" when the word is no compound
        const char* parts;
    } cases[] = {
        // The linking "s" is dropped; the second part ends the word.
        {1002, kGerman, "Lebensversicherung",
         "Lebensversicherung=vida-seguro*/1; Leben=vida/1; Versicherung=seguro/1", "0+5:1/1 6+12:2/1"},
        {1002, kGerman, "Konfigurationsdatei",
         "Konfigurationsdatei=configuraci\xF3n-archivo*/1; Konfiguration=configuraci\xF3n/1; "
         "Datei=archivo/1",
         "0+13:1/1 14+5:2/1"},
        // The other linking elements: "n", "en", "e", "es".
        {1002, kGerman, "Sonnenschein", "Sonnenschein=sol-brillo*/1; Sonne=sol/1; Schein=brillo/1",
         "0+5:1/1 6+6:2/1"},
        {1002, kGerman, "Eckenstau", "Eckenstau=esquina-atasco*/1; Ecke=esquina/1; Stau=atasco/1",
         "0+4:1/1 5+4:2/1"},
        {1002, kGerman, "Staubenecke", "Staubenecke=polvo-esquina*/1; Staub=polvo/1; Ecke=esquina/1",
         "0+5:1/1 7+4:2/1"},
        {1002, kGerman, "Paketesystem",
         "Paketesystem=paquete-sistema*/1; Paket=paquete/1; System=sistema/1", "0+5:1/1 6+6:2/1"},
        {1002, kGerman, "Systemesdatei",
         "Systemesdatei=sistema-archivo*/1; System=sistema/1; Datei=archivo/1", "0+6:1/1 8+5:2/1"},
        // A hyphen joins parts too, after a linking element or alone.
        {1002, kGerman, "Paket-Manager", "Paket-Manager=paquete-gestor*/1; Paket=paquete/1; "
                                         "Manager=gestor/1",
         "0+5:1/1 6+7:2/1"},
        {1002, kGerman, "Lebens-Versicherung",
         "Lebens-Versicherung=vida-seguro*/1; Leben=vida/1; Versicherung=seguro/1",
         "0+5:1/1 7+12:2/1"},
        // Three parts, the last inflected.
        {1002, kGerman, "Systemverwaltungsdateien",
         "Systemverwaltungsdateien=sistema-gesti\xF3n-archivo*/1; System=sistema/1; "
         "Verwaltung=gesti\xF3n/1; Datei=archivo/1",
         "0+6:1/1 6+10:2/1 17+7:3/1"},
        // The fewest parts win: a dictionary compound stays one part.
        {1002, kGerman, "Arbeitsspeicherverwaltung",
         "Arbeitsspeicherverwaltung=memoria principal-gesti\xF3n*/1; "
         "Arbeitsspeicher=memoria principal/1; Verwaltung=gesti\xF3n/1",
         "0+15:1/1 15+10:2/1"},
        // Of two cuts into as many parts, the one with the longer last part.
        {1002, kGerman, "Staubecken", "Staubecken=atasco-cuenca*/1; Stau=atasco/1; Becken=cuenca/1",
         "0+4:1/1 4+6:2/1"},
        // A stretch between hyphens that the dictionaries do not hold (a
        // name, a short word) stays as written; the last part must be known.
        {1002, kGerman, "Debian-System",
         "Debian-System=Debian-sistema*/1; Debian=Debian/0; System=sistema/1", "0+6:1/1 7+6:2/1"},
        {1002, kGerman, "X-Paket-Manager",
         "X-Paket-Manager=X-paquete-gestor*/1; X=X/0; Paket=paquete/1; Manager=gestor/1",
         "0+1:1/1 2+5:2/1 8+7:3/1"},
        {1002, kGerman, "Paket-Debian", "-", ""},
        {1002, kGerman, "Paket--Manager", "-", ""},
        {1002, kGerman, "Paket-", "-", ""},
        // A verb stem before the head, with or without a linking "e", is
        // read as its infinitive; a verb stem never ends a compound.
        {1002, kGerman, "Suchergebnis",
         "Suchergebnis=buscar-resultado*/1; suchen=buscar/3; Ergebnis=resultado/1",
         "0+4:1/1 4+8:2/1"},
        {1002, kGerman, "Haltebein", "Haltebein=mantener-pierna*/1; halten=mantener/3; Bein=pierna/1",
         "0+4:1/1 5+4:2/1"},
        {1002, kGerman, "Ergebnissuch", "-", ""},
        // A word written small ends in an adjective, never in a noun.
        {1002, kGerman, "systemfrei", "systemfrei=sistema-libre*/4; System=sistema/1; frei=libre/4",
         "0+6:1/1 6+4:2/1"},
        {1002, kGerman, "systemdatei", "-", ""},
        {1002, kGerman, "debian-Systemdatei",
         "debian-Systemdatei=debian-sistema-archivo*/1; debian=debian/0; System=sistema/1; "
         "Datei=archivo/1",
         "0+6:1/1 7+6:2/1 13+5:3/1"},
        {1002, kGerman, "Debian-systemdatei", "-", ""},
        // Real words that are no compounds: a part of three letters or fewer
        // only links ("Haus-t\xFCr", "Tag-es-zeit", "Hand-tag"), and a verb
        // ends no compound ("Bein-halten").
        {1002, kGerman, "Haust\xFCr", "-", ""},
        {1002, kGerman, "Tageszeit", "-", ""},
        {1002, kGerman, "Handtag", "-", ""},
        {1002, kGerman, "beinhalten", "-", ""},
        // Linking letters only between two parts, and one element at a time.
        {1002, kGerman, "Versicherungs", "-", ""},
        {1002, kGerman, "Lebenssversicherung", "-", ""},
        {1002, kGerman, "sHaus", "-", ""},
        // A remainder that is no word.
        {1002, kGerman, "Hausxtz", "-", ""},
        // One part alone is no compound.
        {1002, kGerman, "Haus", "-", ""},
        // Starred words and words with blanks.
        {1002, kGerman, "Lebensversicherung*", "-", ""},
        {1002, kGerman, "Leben Versicherung", "-", ""},
        // Hyphenated words of other languages; a half that is not found
        // becomes a default reading and the analysis goes on.
        {1005, "word porta | 1 | 0 | door\nword voz | 1 | 0 | voice\n", "porta-voz",
         "porta-voz=door-voice*/1; porta=door/1; voz=voice/1", "0+5:1/1 6+3:2/1"},
        {1005, "word porta | 1 | 0 | door\n", "porta-xyz",
         "porta-xyz=door-xyz*/0; porta=door/1; xyz=xyz/0", "0+5:1/1 6+3:2/1"},
        // A part written with an accent that the dictionary only knows
        // without one (the key drops accents) is a part of its own, not lost;
        // one whose reading has the accent keeps that reading.
        {1005, "word porta | 1 | 0 | door\nword e | 1 | 0 | and\n", "porta-\xE9",
         "porta-\xE9=door-\xE9*/0; porta=door/1; \xE9=\xE9/0", "0+5:1/1 6+1:2/1"},
        {1005, "word porta | 1 | 0 | door\nword e | 1 | 0 | and\n", "\xE9-porta",
         "\xE9-porta=\xE9-door*/1; \xE9=\xE9/0; porta=door/1", "0+1:1/1 2+5:2/1"},
        {1005, "word porta | 1 | 0 | door\nword caf\xE9 | 1 | 0 | coffee\n", "porta-caf\xE9",
         "porta-caf\xE9=door-coffee*/1; porta=door/1; caf\xE9=coffee/1", "0+5:1/1 6+4:2/1"},
        {1005, "word porta | 1 | 0 | door\nword e | 1 | 0 | and\n", "porta-e",
         "porta-e=door-and*/1; porta=door/1; e=and/1", "0+5:1/1 6+1:2/1"},
        // A non-German word without a hyphen is never a compound.
        {1005, "word porta | 1 | 0 | door\n", "portavoz", "-", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        CLookupFixture fixture(c.language, 1001, c.dictionary);
        CLookupEntryHandle entry(c.language, 1001);
        const bool found = fixture->AnalyzeCompound(CLangString(c.word, c.language), entry);
        EXPECT_EQ(fixture->Status(), 0);
        EXPECT_EQ(found ? Readings(entry) : "-", c.readings);
        if (!found) continue;
        EXPECT_EQ(Parts(entry), c.parts);
        EXPECT_EQ(S(entry.KeyText()), c.word);
    }
}

TEST(CompoundAnalysisTest, PartsWithoutAPartOfSpeechMakeNoCompound) {
    // "Ding" here only has part of speech 17, which no part list admits;
    // the analysis gives up on it.
    CLookupFixture german(1002, 1001, kGerman);
    CLookupEntryHandle entry(1002, 1001);
    EXPECT_FALSE(german->AnalyzeCompound(CLangString("Hausding", 1002), entry));
    EXPECT_EQ(entry.WordCount(), 0);
    // Parts whose readings have no part of speech at all.
    CLookupFixture portuguese(1005, 1001, "word porta | 0 | 0 | door\n");
    CLookupEntryHandle hyphenated(1005, 1001);
    EXPECT_FALSE(portuguese->AnalyzeCompound(CLangString("porta-qqq", 1005), hyphenated));
    EXPECT_EQ(hyphenated.WordCount(), 0);
}

TEST(CompoundAnalysisTest, WordsTooLongForThePartRecordsAreRefused) {
    CLookupFixture german(1002, 1001, kGerman);
    // 256 characters: "Haus" and then "T\xFCr" over and over. The part
    // records would wrap at 256; the word is refused untouched.
    std::string word = "Haus";
    while (word.size() < 256) word += "T\xFCr";
    word.resize(256);
    CLookupEntryHandle entry(1002, 1001);
    ASSERT_TRUE(entry.AddWord(Reading("old", 1, "")));
    EXPECT_FALSE(german->AnalyzeCompound(CLangString(word.c_str(), 1002), entry));
    EXPECT_EQ(Readings(entry), "old/1");
    EXPECT_EQ(german->Status(), 0);
    // 255 characters still fit.
    word.resize(255);
    CLookupEntryHandle fits(1002, 1001);
    german->AnalyzeCompound(CLangString(word.c_str(), 1002), fits);
    EXPECT_EQ(german->Status(), 0);
}

TEST(CompoundAnalysisTest, CompoundsAreKnownWords) {
    CLookupFixture german(1002, 1001, kGerman);
    ASSERT_TRUE(german->IsKnown("Lebensversicherung", 0, 0));
    const CLookupEntryHandle& entry = german->ScratchEntry();
    EXPECT_EQ(Readings(entry), "Leben=vida/1; Versicherung=seguro/1");
    EXPECT_EQ(Parts(entry), "0+5:0/1 6+12:1/1");
    // Each part keeps the spelling of its dictionary reading.
    EXPECT_EQ(Spellings(entry), "Leben; Versicherung");
    // After a capitalised first part, a part written in capitals ("ATA")
    // is taken as it is written, as it is after a part in capitals, and a
    // last part written small after a hyphen is the adjective it is written
    // as.
    const struct {
        const char* word;
        const char* readings;
    } hyphened[] = {
        {"Debian-ATA-System", "Debian=Debian/0; ATA=ATA/0; System=sistema/1"},
        {"ABC-ATA-System", "ABC=ABC/0; ATA=ATA/0; System=sistema/1"},
        {"Debian-frei", "Debian=Debian/0; frei=libre/4"},
    };
    for (const auto& c : hyphened) {
        ASSERT_TRUE(german->IsKnown(c.word, 0, 0)) << c.word;
        EXPECT_EQ(Readings(german->ScratchEntry()), c.readings) << c.word;
    }
    // A last part known only without its accent still leaves the word a
    // reading for each part.
    CLookupFixture portuguese(1005, 1001, "word porta | 1 | 0 | door\nword e | 1 | 0 | and\n");
    ASSERT_TRUE(portuguese->IsKnown("porta-\xE9", 0, 0));
    EXPECT_EQ(Parts(portuguese->ScratchEntry()), "0+5:0/1 6+1:1/1");
}

TEST(CompoundAnalysisTest, FirstReadingText) {
    CLookupEntryHandle entry(1002, 1001);
    EXPECT_EQ(S(FirstReadingText(entry)), "");
    CDictWordHandle reading = Reading("Haus", 1, "casa");
    ASSERT_TRUE(entry.AddWord(reading));
    EXPECT_EQ(S(FirstReadingText(entry)), "Haus");
    CDictWordHandle plural = Reading("Haus", 1, "casa");
    plural.DictAttrListRef().Add(Alternative("H\xE4user", 1, 2));
    ASSERT_TRUE(entry.SetWord(0, plural));
    EXPECT_EQ(S(FirstReadingText(entry)), "H\xE4user");
    plural.SetDictText("Hauses");
    EXPECT_EQ(S(FirstReadingText(entry)), "Hauses");
}

} // namespace
