// Names, addresses, codes, command lines and measures in the segments of
// real documents (CVs, letters, manual pages, price lists), translated in
// each of the twelve directions by the engine loaded from the build's own
// program folder: names pass as written and in order, a name the
// dictionaries hold takes its translation, measures and amounts keep their
// numbers and units together in the target's conventions.
#include "engine/tests/ProgramFolderEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qztest;
constexpr int32_t kEnglish = kEnglishId, kSpanish = kSpanishId, kFrench = kFrenchId, kGerman = kGermanId,
                  kItalian = kItalianId, kPortuguese = kPortugueseId;

struct TRow {
    int32_t source;
    int32_t target;
    const char* text; // UTF-8
    const char* expected;
};

class NamesAndMeasuresTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_engine = std::make_unique<CProgramFolderEngine>(); }
    static void TearDownTestSuite() { s_engine.reset(); }
    static void Check(const std::vector<TRow>& rows) {
        for (const TRow& row : rows)
            EXPECT_EQ(s_engine->TranslateUtf8(row.source, row.target, row.text), row.expected)
                << row.source << " to " << row.target << ": " << row.text;
    }
    static std::unique_ptr<CProgramFolderEngine> s_engine;
};

std::unique_ptr<CProgramFolderEngine> NamesAndMeasuresTest::s_engine;

// Segments that are the same in every language: an address line of a CV, a
// list of language codes, a field instruction, a command line.
TEST_F(NamesAndMeasuresTest, WrittenAlikeInEveryDirection) {
    const std::vector<std::pair<int32_t, int32_t>> directions = {
        {kEnglish, kSpanish},   {kSpanish, kEnglish}, {kEnglish, kFrench},     {kFrench, kEnglish},
        {kEnglish, kGerman},    {kGerman, kEnglish},  {kEnglish, kItalian},    {kItalian, kEnglish},
        {kEnglish, kPortuguese}, {kPortuguese, kEnglish}, {kGerman, kFrench},  {kFrench, kGerman}};
    const char* const segments[] = {
        "42 Main Street",
        "Joe Bloggs",
        "de | es | fr | it | pt | pt_BR",
        "TOC \\o \"3-3\" \\h \\z",
        // The same with no-break spaces, as a guide writes it.
        "TOC\xC2\xA0\\o\xC2\xA0\"3-3\"\xC2\xA0\\h\xC2\xA0\\z\xC2\xA0\\t\xC2\xA0\"Heading 1,1\"",
        "man -k printf",
        "man -t bash | lpr -Pps",
        "210 mm x 297 mm",
    };
    std::vector<TRow> rows;
    for (const auto& [source, target] : directions)
        for (const char* segment : segments) rows.push_back({source, target, segment, segment});
    Check(rows);
}

TEST_F(NamesAndMeasuresTest, EnglishIntoTheOthers) {
    Check({
        // A person's name inside a sentence, even where the sentence reads
        // like a title; a street after its number.
        {kEnglish, kItalian, "Designed by Edmund Laugasson", "Progettato da Edmund Laugasson"},
        {kEnglish, kSpanish, "Colin Watson is the maintainer.", "Colin Watson es el mantenedor."},
        {kEnglish, kSpanish, "Joe Bloggs lives in London.", "Joe Bloggs vive en Londres."},
        {kEnglish, kSpanish, "She lives at 12 Baker Street.", "Vive en 12 Baker Street."},
        {kEnglish, kSpanish, "Install MS Office on the computer.", "Instale MS Office en el ordenador."},
        {kEnglish, kSpanish, "We use GNU Emacs every day.", "Usamos GNU Emacs todos los d\xC3\xAD" "as."},
        {kEnglish, kPortuguese, "She lives at 12 Baker Street.", "Ela vive em 12 Baker Street."},
        // A program's command stays with it, and so do the words no
        // dictionary holds after it; a command line inside a sentence stays
        // whole, with its options, their arguments and its files.
        {kEnglish, kSpanish, "Run apt-get clean to free disk space.",
         "Corra apt-get clean para liberar espacio en disco."},
        {kEnglish, kSpanish, "Run apt-get install vim.", "Corra apt-get install vim."},
        {kEnglish, kGerman, "Run apt-get install vim.", "Laufen Sie apt-get install vim."},
        {kEnglish, kSpanish, "Print it with lpr -P office report.txt.", "Impr\xC3\xADmalo con lpr -P office report.txt."},
        {kEnglish, kPortuguese, "Print it with lpr -P office report.txt.", "O imprima com lpr -P office report.txt."},
        {kEnglish, kSpanish, "Then grep -E or grep -F is used.", "Entonces grep -E o grep -F es usado."},
        {kEnglish, kFrench, "It is shown by ls -l in a terminal.", "Il est montr\xC3\xA9 par ls -l dans un terminal."},
        {kEnglish, kGerman, "Manual pages: de, es, fr and it", "Handbuch Seiten: de, es, fr und it"},
        // Names the dictionaries hold take their translation.
        {kEnglish, kFrench, "Members of the United Nations", "Les membres des Nations Unies"},
        {kEnglish, kSpanish, "He lives in the United Kingdom.", "Vive en el Reino Unido."},
        // Their articles agree with the gender and number the target's
        // dictionaries give the whole name, whatever its first word's
        // ending suggests.
        {kEnglish, kSpanish, "He works for the European Union.", "Trabaja para la Uni\xC3\xB3n Europea."},
        {kEnglish, kSpanish, "Members of the United Nations", "Los miembros de las Naciones Unidas"},
        {kEnglish, kSpanish, "The World Health Organization", "La Organizaci\xC3\xB3n Mundial de la Salud"},
        {kEnglish, kItalian, "the United Nations and the European Union", "le Nazioni Unite e l'Unione europea"},
        {kEnglish, kPortuguese, "He works for the European Union.", "Ele trabalha para a Uni\xC3\xA3o Europeia."},
        {kEnglish, kPortuguese, "Members of the United Nations", "Membros das Na\xC3\xA7\xC3\xB5" "es Unidas"},
        {kEnglish, kGerman, "He works for the European Union.", "Er arbeitet f\xC3\xBCr die Europ\xC3\xA4ische Union."},
        // Amounts: the sign after the number, the target's separators.
        {kEnglish, kSpanish, "\xE2\x82\xAC 1,200.00", "1.200,00 \xE2\x82\xAC"},
        {kEnglish, kFrench, "\xE2\x82\xAC 1,200.00", "1\xC2\xA0" "200,00 \xE2\x82\xAC"},
        {kEnglish, kGerman, "\xE2\x82\xAC 1,200.00", "1.200,00 \xE2\x82\xAC"},
        {kEnglish, kItalian, "Price: \xE2\x82\xAC 45.50 per night", "Prezzo: 45,50 \xE2\x82\xAC per notte"},
        {kEnglish, kPortuguese, "Price: \xE2\x82\xAC 45.50 per night", "Pre\xC3\xA7o: 45,50 \xE2\x82\xAC por noite"},
        // Sizes: French names the byte multiples in its own letters.
        {kEnglish, kFrench, "The block size is 900,000 bytes.", "La taille de bloc est 900\xC2\xA0" "000 octets."},
        {kEnglish, kSpanish, "The block size is 900,000 bytes.", "El tama\xC3\xB1o de bloque es 900.000 bytes."},
        {kEnglish, kFrench, "Size: 50 MB", "Taille: 50 Mo"},
        {kEnglish, kGerman, "Compressed data: 11.3 GB", "Komprimierte Daten: 11,3 GB"},
        // A time a trip takes: the unit counted in the target, the trip in
        // its sense of a journey, no article before the number.
        {kEnglish, kSpanish, "A 12-30 minute drive from the city.", "12-30 minutos de trayecto de la ciudad."},
        {kEnglish, kFrench, "12-30 minute drive", "12-30 minutes de trajet"},
        {kEnglish, kGerman, "It is a 10 minute walk.", "Es ist 10 Minuten Fu\xC3\x9F" "weg."},
        {kEnglish, kItalian, "a 2 hour drive", "2 ore di tragitto"},
        {kEnglish, kPortuguese, "It is a 10 minute walk.", "\xC3\x89 10 minutos a p\xC3\xA9."},
        // Dates of a CV with abbreviated months, as the target abbreviates.
        {kEnglish, kSpanish, "Sept 2010 - Mar 2014", "sept. 2010 - mar. 2014"},
        {kEnglish, kFrench, "Sept 2010 - Mar 2014", "sept. 2010 - mars 2014"},
        {kEnglish, kGerman, "Sept 2010 - Mar 2014", "Sept. 2010-M\xC3\xA4rz 2014"},
        {kEnglish, kItalian, "Sept 2010 - Mar 2014", "set. 2010 - mar. 2014"},
        {kEnglish, kPortuguese, "Sept 2010 - Mar 2014", "set. 2010 - mar. 2014"},
        {kEnglish, kSpanish, "From 12 Oct 2015 to Jan 2016.", "De 12 oct. 2015 a ene. 2016."},
        // A version or a number alone keeps its point.
        {kEnglish, kSpanish, "Section 2.7.3", "Secci\xC3\xB3n 2.7.3"},
    });
}

TEST_F(NamesAndMeasuresTest, TheOthersIntoEnglish) {
    Check({
        {kSpanish, kEnglish, "Calle Mayor 5", "Calle Mayor 5"},
        {kFrench, kEnglish, "12, rue de la Paix", "12, rue de la Paix"},
        {kGerman, kEnglish, "Hauptstra\xC3\x9F" "e 5", "Hauptstra\xC3\x9F" "e 5"},
        {kItalian, kEnglish, "Via Roma 10", "Via Roma 10"},
        {kPortuguese, kEnglish, "Rua da Prata 20", "Rua da Prata 20"},
        {kSpanish, kEnglish, "Idiomas: de, es, fr, it", "Languages: de, es, fr, it"},
        {kSpanish, kEnglish, "1.200,00 \xE2\x82\xAC", "\xE2\x82\xAC" "1,200.00"},
        {kGerman, kEnglish, "Preis: 45,50 \xE2\x82\xAC pro Nacht", "Price: \xE2\x82\xAC" "45.50 per night"},
        {kSpanish, kEnglish, "sept. 2010 - mar. 2014", "Sep 2010 - Mar 2014"},
        {kItalian, kEnglish, "12 ott. 2015", "12 Oct 2015"},
        {kPortuguese, kEnglish, "jan. 2016", "Jan 2016"},
        {kFrench, kEnglish, "Donn\xC3\xA9" "es compress\xC3\xA9" "es : 11,3 Go", "Data compressed: 11.3 GB"},
    });
}

// People's names whose words the dictionaries hold as words ("Rosa" pink,
// "Bill" an invoice, "Pierre" a stone) stay names where a first name comes
// before a surname or a word no dictionary holds; a first name alone that
// the dictionaries hold, and a German noun at a sentence's start, are
// still translated.
TEST_F(NamesAndMeasuresTest, FirstNamesBeforeASurname) {
    Check({
        {kEnglish, kSpanish, "Bill Murray is an actor.", "Bill Murray es un actor."},
        {kEnglish, kItalian, "Bill Murray is an actor.", "Bill Murray \xC3\xA8 un attore."},
        {kEnglish, kSpanish, "Bill paid the bill.", "Facture pag\xC3\xB3 la cuenta."},
        {kFrench, kEnglish, "Pierre Dupont est arriv\xC3\xA9.", "Pierre Dupont arrived."},
        {kFrench, kGerman, "Pierre Dupont est arriv\xC3\xA9.", "Pierre Dupont ist angekommen."},
        {kSpanish, kEnglish, "Rosa Mart\xC3\xADnez es mi amiga.", "Rosa Mart\xC3\xADnez is my friend."},
        {kGerman, kEnglish, "Rosa Schmidt arbeitet hier.", "Rosa Schmidt works here."},
        {kGerman, kFrench, "Anna Fischer kommt morgen.", "Anna Fischer vient demain."},
        {kGerman, kEnglish, "Rosa kommt morgen.", "Pink comes tomorrow."},
        {kGerman, kEnglish, "Brot ist teuer.", "Bread is expensive."},
        // A first name alone that no dictionary holds is the rules' to read,
        // with the article Portuguese sets before a person's name.
        {kPortuguese, kEnglish, "O Pedro e a Ana chegaram ontem.", "[Pedro] and [Ana] arrived yesterday."},
        // After a title the name is the person's.
        {kEnglish, kSpanish, "Dear Mrs Brown,", "Estimada Sra. Brown,"},
        {kItalian, kEnglish, "Gentile Signor Rossi,", "Dear Mr Rossi,"},
    });
}

TEST_F(NamesAndMeasuresTest, GermanAndFrench) {
    Check({
        {kGerman, kFrench, "Preis: 45,50 \xE2\x82\xAC pro Nacht", "Prix: 45,50 \xE2\x82\xAC par nuit"},
        {kGerman, kFrench, "Speicher: 4 GB", "M\xC3\xA9moire: 4 Go"},
        {kFrench, kGerman, "Taille : 50 Mo", "Gr\xC3\xB6\xC3\x9F" "e: 50 MB"},
        {kFrench, kGerman, "Le Conseil de s\xC3\xA9" "curit\xC3\xA9", "Der Sicherheitsrat"},
        {kGerman, kFrench, "Okt. 2014 - Feb. 2016", "oct. 2014 - f\xC3\xA9vr. 2016"},
        {kFrench, kGerman, "janv. 2016", "Jan. 2016"},
        {kGerman, kFrench, "1.200,00 \xE2\x82\xAC", "1\xC2\xA0" "200,00 \xE2\x82\xAC"},
    });
}

} // namespace
