// Headings, labels and the set phrases of letters, forms, CVs and reports,
// in every direction, translated by the engine loaded from the build's own
// program folder: a short segment without an end mark (a heading, a table
// cell) is read as a noun phrase first, set phrases translate as units, a
// document's own words take a document's sense, and inflected forms of
// words the dictionaries hold are found.
#include "engine/tests/ProgramFolderEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qztest;
// These tests pin exact translations of short document texts: each test hands Check lists of
// source and expected strings for one language pair, and Check translates every row and compares
// the whole result. All the tests share one engine, which the suite builds before its first test
// and destroys after its last. The short constants only rename the ids of ProgramFolderEngine.h,
// and a list belongs to the pair named first and second in its call. Adding a case means adding a
// row, and rows run in list order.
constexpr int32_t kEnglish = kEnglishId, kSpanish = kSpanishId, kFrench = kFrenchId,
                  kItalian = kItalianId, kGerman = kGermanId, kPortuguese = kPortugueseId;

// One case of a list. Both pointers refer to string literals, which live as long as the program,
// so a row owns nothing and copying it into the vector is cheap.
struct TRow {
    const char* text;
    // The full result, with its capitals and punctuation: "Kind regards," expects its comma in the
    // translation too, while "Mit freundlichen Grüßen" without a comma expects none.
    const char* expected;
};

// GoogleTest makes a new fixture object for each test, so the engine has to be a static member to
// outlive a single test. Unlike DocumentEngineTest, this fixture sets no conversion library,
// because its rows go straight to the translator as text and no document is imported.
class DocumentPhrasesTest : public ::testing::Test {
protected:
    // GoogleTest finds this by its exact name and static signature. Under a misspelled name it
    // would still compile but not be called, and Check would then dereference a null engine.
    static void SetUpTestSuite() { s_engine = std::make_unique<CProgramFolderEngine>(); }
    // Destroys the engine right after the suite's last test rather than at program exit, when
    // other static objects are being torn down as well. A repeated run of the suite builds a new
    // one.
    static void TearDownTestSuite() { s_engine.reset(); }
    // Translates every row from source to target and compares it with its
    // expectation.
    static void Check(int32_t source, int32_t target, const std::vector<TRow>& rows) {
        // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong row of a
        // list. A failure is reported at this line, whichever test called, so the message adds the
        // two language ids as numbers and the source text to identify the row. An empty list
        // passes without checking anything.
        for (const TRow& row : rows)
            EXPECT_EQ(s_engine->TranslateUtf8(source, target, row.text), row.expected)
                << source << " to " << target << ": " << row.text;
    }
    static std::unique_ptr<CProgramFolderEngine> s_engine;
};

// The member is declared without inline, so it needs this one definition. It stays null until
// SetUpTestSuite runs.
std::unique_ptr<CProgramFolderEngine> DocumentPhrasesTest::s_engine;

TEST_F(DocumentPhrasesTest, EnglishToSpanish) {
    // Letters outside ASCII are written as UTF-8 bytes, and a literal is split where the next
    // letter is also a hex digit. In "Curr\xC3\xAD""culum" the c would otherwise be read as part
    // of the escape, giving \xADc, which does not fit a char. "\xC3\x8Dndice" needs no split,
    // since n is not a hex digit.
    Check(kEnglish, kSpanish, {
        {"Table of Contents", "\xC3\x8Dndice"},
        {"Curriculum Vitae", "Curr\xC3\xAD""culum"},
        {"Abstract", "Resumen"},
        {"Experience", "Experiencia"},
        {"Tables", "Tablas"},
        {"List of figures", "\xC3\x8Dndice de figuras"},
        {"To add a footnote", "A\xC3\xB1""adir una nota al pie"},
        {"2010 - present", "2010 - actualidad"},
        {"Figure 1", "Figura 1"},
        {"Table 2", "Tabla 2"},
        {"Yours sincerely,", "Atentamente,"},
        {"Kind regards,", "Un cordial saludo,"},
        {"Mother tongue", "Lengua materna"},
        {"Date of birth", "Fecha de nacimiento"},
        {"Acknowledgements", "Agradecimientos"},
        {"Bullets and numbering", "Numeraci\xC3\xB3n y vi\xC3\xB1""etas"},
        {"Work experience", "Experiencia laboral"},
        {"We look forward to hearing from you.", "Quedamos a la espera de sus noticias."},
        {"Dear Madam,", "Estimada se\xC3\xB1ora,"},
        {"Install the package", "Instalar el paquete"},
        {"The table shows the results.", "La tabla muestra los resultados."},
    });
}

// "Work Experience" and "Work experience" expect the same result, so the capital inside an English
// title must not reach the French. "To add a footnote" loses its "to" and becomes the bare
// infinitive "Ajouter".
TEST_F(DocumentPhrasesTest, EnglishToFrench) {
    Check(kEnglish, kFrench, {
        {"Table of Contents", "Table des mati\xC3\xA8res"},
        {"Work Experience", "Exp\xC3\xA9rience professionnelle"},
        {"Abstract", "R\xC3\xA9sum\xC3\xA9"},
        {"Experience", "Exp\xC3\xA9rience"},
        {"To add a footnote", "Ajouter une note de bas de page"},
        {"2010 - present", "2010 - pr\xC3\xA9sent"},
        {"Figure 1", "Figure 1"},
        {"Table 2", "Tableau 2"},
        {"Yours sincerely,", "Veuillez agr\xC3\xA9""er mes salutations distingu\xC3\xA9""es,"},
        {"Kind regards,", "Bien cordialement,"},
        {"Mother tongue", "Langue maternelle"},
        {"Date of birth", "Date de naissance"},
        {"Acknowledgements", "Remerciements"},
        {"Bullets and numbering", "Puces et num\xC3\xA9rotation"},
        {"Work experience", "Exp\xC3\xA9rience professionnelle"},
        {"We look forward to hearing from you.", "Nous attendons votre r\xC3\xA9ponse."},
        {"Dear Madam,", "Madame,"},
        {"Install the package", "Installer le paquet"},
        {"The table shows the results.", "Le tableau montre les r\xC3\xA9sultats."},
    });
}

// Word order is what differs here: without an end mark "Install the package" puts the infinitive
// last, "Das Paket installieren", while the full sentence about the table keeps its verb second,
// "Die Tabelle zeigt".
TEST_F(DocumentPhrasesTest, EnglishToGerman) {
    Check(kEnglish, kGerman, {
        {"Table of Contents", "Inhaltsverzeichnis"},
        {"Work Experience", "Berufserfahrung"},
        {"Abstract", "Kurzfassung"},
        {"Experience", "Erfahrung"},
        {"Tables", "Tabellen"},
        {"Row 1", "Zeile 1"},
        {"To add a footnote", "Eine Fu\xC3\x9Fnote hinzuf\xC3\xBCgen"},
        {"Figure 1", "Abbildung 1"},
        {"Table 2", "Tabelle 2"},
        {"Yours sincerely,", "Mit freundlichen Gr\xC3\xBC\xC3\x9F""en,"},
        {"Kind regards,", "Freundliche Gr\xC3\xBC\xC3\x9F""e,"},
        {"Mother tongue", "Muttersprache"},
        {"Date of birth", "Geburtsdatum"},
        {"Acknowledgements", "Danksagung"},
        {"Bullets and numbering", "Nummerierung und Aufz\xC3\xA4hlungszeichen"},
        {"Work experience", "Berufserfahrung"},
        {"We look forward to hearing from you.", "Wir freuen uns auf Ihre Antwort."},
        {"Dear Madam,", "Sehr geehrte Frau,"},
        {"Install the package", "Das Paket installieren"},
        {"The table shows the results.", "Die Tabelle zeigt die Ergebnisse."},
    });
}

// Several rows fail if the words are translated singly: "Bullets and numbering" becomes one noun
// with two adjectives, "Elenchi puntati e numerati", and "Mother tongue" becomes the single word
// "Madrelingua".
TEST_F(DocumentPhrasesTest, EnglishToItalian) {
    Check(kEnglish, kItalian, {
        {"Table of Contents", "Indice"},
        {"Mother Tongue", "Madrelingua"},
        {"Abstract", "Riassunto"},
        {"Experience", "Esperienza"},
        {"Tables", "Tabelle"},
        {"List of figures", "Elenco delle figure"},
        {"Row 1", "Riga 1"},
        {"To add a footnote", "Aggiungere una nota a pi\xC3\xA8 di pagina"},
        {"2010 - present", "2010 - presente"},
        {"Figure 1", "Figura 1"},
        {"Table 2", "Tabella 2"},
        {"Yours sincerely,", "Distinti saluti,"},
        {"Kind regards,", "Cordiali saluti,"},
        {"Mother tongue", "Madrelingua"},
        {"Date of birth", "Data di nascita"},
        {"Acknowledgements", "Ringraziamenti"},
        {"Bullets and numbering", "Elenchi puntati e numerati"},
        {"Work experience", "Esperienza lavorativa"},
        {"We look forward to hearing from you.", "Restiamo in attesa di una sua risposta."},
        {"Dear Madam,", "Gentile signora,"},
        {"The table shows the results.", "La tabella mostra i risultati."},
    });
}

// "Table of Contents" must give "Sumário" although "Table 2" gives "Tabela 2", so the longer
// phrase has to win over the word inside it.
TEST_F(DocumentPhrasesTest, EnglishToPortuguese) {
    Check(kEnglish, kPortuguese, {
        {"Table of Contents", "Sum\xC3\xA1rio"},
        {"Date of Birth", "Data de nascimento"},
        {"Abstract", "Resumo"},
        {"Experience", "Experi\xC3\xAAncia"},
        {"Tables", "Tabelas"},
        {"List of figures", "Lista de figuras"},
        {"Row 1", "Linha 1"},
        {"To add a footnote", "Adicionar uma nota de rodap\xC3\xA9"},
        {"2010 - present", "2010 - presente"},
        {"Figure 1", "Figura 1"},
        {"Table 2", "Tabela 2"},
        {"Yours sincerely,", "Atenciosamente,"},
        {"Kind regards,", "Cordialmente,"},
        {"Mother tongue", "L\xC3\xADngua materna"},
        {"Date of birth", "Data de nascimento"},
        {"Acknowledgements", "Agradecimentos"},
        {"Bullets and numbering", "Marcadores e numera\xC3\xA7\xC3\xA3o"},
        {"Work experience", "Experi\xC3\xAAncia profissional"},
        {"We look forward to hearing from you.", "Aguardamos o seu retorno."},
        {"Dear Madam,", "Prezada senhora,"},
        {"Install the package", "Instalar o pacote"},
        {"The table shows the results.", "A tabela mostra os resultados."},
    });
}

// A document's own words (a table, a figure, the summary of a paper, the
// present time, a bullet) take the document's sense only where the context
// is a document's: with their number, with rows, alone as a heading, at the
// end of a period; elsewhere they keep their everyday sense.
TEST_F(DocumentPhrasesTest, DocumentSensesOnlyInADocumentsContext) {
    // The position of the number matters: "Table 2" is "Tabla 2", but in "two tables at the
    // restaurant" the number comes before the noun and the word stays "mesas". "The table has
    // three rows." has no number after the noun, and there the rows alone decide for "tabla".
    Check(kEnglish, kSpanish, {
        {"Put the cup on the table.", "Ponga la taza en la mesa."},
        {"There are two tables at the restaurant.", "Hay dos mesas en el restaurante."},
        {"Table 2", "Tabla 2"},
        {"The table has three rows.", "La tabla tiene tres filas."},
        {"Abstract art", "Arte abstracto"},
        {"This idea is too abstract.", "Esta idea es demasiado abstracta."},
        {"Abstract", "Resumen"},
        {"The sales figures are good.", "Las cifras de ventas son buenas."},
        {"Figure 3", "Figura 3"},
        {"I bought a present for my mother.", "Compr\xC3\xA9 un regalo para mi madre."},
        {"2010 - present", "2010 - actualidad"},
        {"Bullet points", "Vi\xC3\xB1""etas"},
    });
    // The chosen sense also sets the gender around it: "la table" for the furniture, "Le tableau"
    // for the one with rows. "Abstract" is the noun "Résumé" alone, but an adjective that agrees
    // with its noun in "Art abstrait" and "idée est trop abstraite".
    Check(kEnglish, kFrench, {
        {"Put the cup on the table.", "Mettez la tasse sur la table."},
        {"There are two tables at the restaurant.", "Il y a deux tables au restaurant."},
        {"Table 2", "Tableau 2"},
        {"The table has three rows.", "Le tableau a trois lignes."},
        {"Abstract art", "Art abstrait"},
        {"This idea is too abstract.", "Cette id\xC3\xA9""e est trop abstraite."},
        {"Abstract", "R\xC3\xA9sum\xC3\xA9"},
        {"The sales figures are good.", "Les chiffres de vente sont bons."},
        {"Figure 3", "Figure 3"},
        {"I bought a present for my mother.", "J'ai achet\xC3\xA9 un cadeau pour ma m\xC3\xA8re."},
        {"2010 - present", "2010 - pr\xC3\xA9sent"},
        {"Bullet points", "Les puces"},
    });
    // "Tisch" is masculine and "Tabelle" feminine, so a wrong sense would also show in the
    // article: "auf den Tisch" against "Die Tabelle". The adjective takes an ending before its
    // noun, "Abstrakte Kunst", and none after the verb, "zu abstrakt".
    Check(kEnglish, kGerman, {
        {"Put the cup on the table.", "Stellen Sie die Tasse auf den Tisch."},
        {"There are two tables at the restaurant.", "Es gibt zwei Tische am Restaurant."},
        {"Table 2", "Tabelle 2"},
        {"The table has three rows.", "Die Tabelle hat drei Zeilen."},
        {"Abstract art", "Abstrakte Kunst"},
        {"This idea is too abstract.", "Diese Idee ist zu abstrakt."},
        {"Abstract", "Kurzfassung"},
        {"Figure 3", "Abbildung 3"},
        {"I bought a present for my mother.", "Ich kaufte ein Geschenk f\xC3\xBCr meine Mutter."},
        {"Bullet points", "Aufz\xC3\xA4hlungspunkte"},
    });
    // The everyday word is "tavolo", with the plural "tavoli", and the document's word is
    // "tabella", so each row on tables shows which sense was taken.
    Check(kEnglish, kItalian, {
        {"Put the cup on the table.", "Mettere la tazza sul tavolo."},
        {"There are two tables at the restaurant.", "Ci sono due tavoli al ristorante."},
        {"Table 2", "Tabella 2"},
        {"The table has three rows.", "La tabella ha tre righe."},
        {"Abstract art", "Arte astratta"},
        {"This idea is too abstract.", "Questa idea \xC3\xA8 troppo astratta."},
        {"Abstract", "Riassunto"},
        {"The sales figures are good.", "Le cifre di vendita sono buone."},
        {"Figure 3", "Figura 3"},
        {"2010 - present", "2010 - presente"},
        {"Bullet points", "Punti elenco"},
    });
    // "Presente" serves Portuguese both for the gift here and for the present time in "2010 -
    // presente" of EnglishToPortuguese, so that word cannot show which sense was chosen. "Figures"
    // can: "números" for sales, "Figura" with its number.
    Check(kEnglish, kPortuguese, {
        {"Put the cup on the table.", "Ponha a x\xC3\xAD""cara na mesa."},
        {"Table 2", "Tabela 2"},
        {"The table has three rows.", "A tabela tem tr\xC3\xAAs linhas."},
        {"Abstract art", "Arte abstrata"},
        {"Abstract", "Resumo"},
        {"The sales figures are good.", "Os n\xC3\xBAmeros de vendas s\xC3\xA3o bons."},
        {"Figure 3", "Figura 3"},
        {"I bought a present for my mother.", "Eu comprei um presente para minha m\xC3\xA3""e."},
        {"Bullet points", "Marcadores"},
    });
}

// A heading or a label that is a verb and its object is an order, written
// as the target's labels write orders: the infinitive in Spanish, French,
// Italian and Portuguese, the object and the infinitive in German, the
// verb first in English. A verb of several words is one ("Sign in"); a
// word that is no plain verb before a noun still makes a compound
// ("Lodging Type"); a list of what a search found is no order. A heading in
// capitals reads as it does written small: a verb and its object is the
// order, and a section's title the dictionary knows is its noun phrase.
TEST_F(DocumentPhrasesTest, LabelsThatAreOrders) {
    // "CHANGE PASSWORD" and "CHANGE HISTORY" start alike but part ways: the first is an order,
    // "Cambiar contraseña", the second a known title, "Historial de cambios". The end mark decides
    // too: "Sign in" gives the infinitive "Iniciar sesión", while the sentence "Sign in with your
    // account." addresses the reader with "Inicie sesión".
    Check(kEnglish, kSpanish, {
        {"Check spelling", "Comprobar ortograf\xC3\xAD""a"},
        {"Change password", "Cambiar contrase\xC3\xB1""a"},
        {"CHANGE PASSWORD", "Cambiar contrase\xC3\xB1""a"},
        {"SAVE FILE", "Guardar archivo"},
        {"CHANGE HISTORY", "Historial de cambios"},
        {"RETURN VALUE", "Valor de retorno"},
        {"Contact Owner", "Contactar due\xC3\xB1o"},
        {"Sign in", "Iniciar sesi\xC3\xB3n"},
        {"Save the file", "Guardar el archivo"},
        {"Lodging Type", "Tipo de alojamiento"},
        {"Search results", "Resultados de la b\xC3\xBAsqueda"},
        {"Sleeps: 4", "Capacidad: 4"},
        {"Sign in with your account.", "Inicie sesi\xC3\xB3n con su cuenta."},
    });
    // An article appears only where the source has one: "Check spelling" gives "Vérifier
    // orthographe", but "Save the file" gives "Enregistrer le fichier".
    Check(kEnglish, kFrench, {
        {"Check spelling", "V\xC3\xA9rifier orthographe"},
        {"Change password", "Changer mot de passe"},
        {"CHANGE PASSWORD", "Changer mot de passe"},
        {"CHANGE HISTORY", "Historique des modifications"},
        {"Contact Owner", "Contacter propri\xC3\xA9taire"},
        {"Save the file", "Enregistrer le fichier"},
        {"Sleeps: 4", "Couchages: 4"},
    });
    // The object comes first and stands in the accusative, as "Einen neuen Benutzer hinzufügen"
    // shows. Text in capitals must come back in normal German case, with the noun capitalised and
    // the verb small: "SAVE FILE" to "Datei speichern".
    Check(kEnglish, kGerman, {
        {"Check spelling", "Rechtschreibung pr\xC3\xBC""fen"},
        {"Change password", "Kennwort \xC3\xA4ndern"},
        {"CHANGE PASSWORD", "Kennwort \xC3\xA4ndern"},
        {"SAVE FILE", "Datei speichern"},
        {"EXIT STATUS", "R\xC3\xBC""ckgabewert"},
        {"Contact Owner", "Eigent\xC3\xBCmer kontaktieren"},
        {"Sign in", "Anmelden"},
        {"Save the file", "Die Datei speichern"},
        {"Add a new user", "Einen neuen Benutzer hinzuf\xC3\xBCgen"},
        {"Search results", "Suchergebnisse"},
        {"CHANGE HISTORY", "\xC3\x84nderungsverlauf"},
    });
    // "Sign in" is two words in English and one verb here, "Accedere", so "in" must not be
    // translated separately.
    Check(kEnglish, kItalian, {
        {"Check spelling", "Controllare ortografia"},
        {"Change password", "Cambiare password"},
        {"CHANGE PASSWORD", "Cambiare password"},
        {"Sign in", "Accedere"},
        {"Save the file", "Salvare il file"},
        {"Search results", "Risultati della ricerca"},
    });
    // "Contact Owner" and "Lodging Type" look alike, two capitalised words, yet only the first is
    // an order, "Contatar dono". The second turns its nouns round, "Tipo de alojamento".
    Check(kEnglish, kPortuguese, {
        {"Check spelling", "Verificar ortografia"},
        {"Contact Owner", "Contatar dono"},
        {"Sign in", "Iniciar sess\xC3\xA3o"},
        {"Save the file", "Salvar o arquivo"},
        {"Lodging Type", "Tipo de alojamento"},
        {"CHANGE HISTORY", "Hist\xC3\xB3rico de altera\xC3\xA7\xC3\xB5""es"},
    });
    // Here the verb has to move from the end to the front: "Neues Fenster öffnen" to "Open new
    // window". Two infinitives joined by "und" with no object are not orders and take the -ing
    // form.
    Check(kGerman, kEnglish, {
        {"Datei speichern", "Save file"},
        {"Neues Fenster \xC3\xB6""ffnen", "Open new window"},
        {"Kompilieren und Installieren", "Compiling and installing"},
    });
    // No article is supplied when German has none, so "Datei speichern" gives "Enregistrer
    // fichier" and not "Enregistrer le fichier".
    Check(kGerman, kFrench, {
        {"Datei speichern", "Enregistrer fichier"},
        {"Passwort \xC3\xA4ndern", "Changer mot de passe"},
    });
    // The opposite direction moves the infinitive to the end and puts the article into the
    // accusative: "un utilisateur" becomes "Einen Benutzer".
    Check(kFrench, kGerman, {
        {"Enregistrer le fichier", "Die Datei speichern"},
        {"Ajouter un utilisateur", "Einen Benutzer hinzuf\xC3\xBCgen"},
    });
    // Translations need not return to where they began: "Sign in" gives "Iniciar sesión" above,
    // and that gives "Log in" here.
    Check(kSpanish, kEnglish, {
        {"Iniciar sesi\xC3\xB3n", "Log in"},
        {"Cambiar contrase\xC3\xB1""a", "Change password"},
    });
    // The Italian verb is an imperative, "Salva", not the infinitive that translation into Italian
    // writes, so this form has to be read as an order as well.
    Check(kItalian, kEnglish, {{"Salva il file", "Save the file"}});
}

// A letter's greeting with a title and a name, and a closing of one word,
// are the target's greeting and closing, not their words one by one.
TEST_F(DocumentPhrasesTest, GreetingsAndClosingsOfLetters) {
    // The greeting agrees with the title that follows it: "Estimado Sr." but "Estimada Sra.".
    Check(kEnglish, kSpanish, {{"Dear Mr Smith,", "Estimado Sr. Smith,"}, {"Dear Mrs Jones,", "Estimada Sra. Jones,"}});
    // The square brackets are part of the expected text. They appear around a first name that
    // follows the greeting directly, "Cher [John],", and not around a surname after a title.
    Check(kEnglish, kFrench, {{"Dear Mr Smith,", "Cher Monsieur Smith,"}, {"Dear John,", "Cher [John],"}});
    Check(kEnglish, kGerman, {{"Dear Mr Smith,", "Sehr geehrter Herr Smith,"}, {"Dear Mrs Jones,", "Sehr geehrte Frau Jones,"}});
    Check(kEnglish, kItalian, {{"Dear Mr Smith,", "Gentile Sig. Smith,"}, {"Dear John,", "Caro [John],"}});
    Check(kEnglish, kPortuguese, {{"Dear Mrs Jones,", "Prezada Sra. Jones,"}});
    // "Atentamente," on its own is a closing, but the same word inside "Me miró atentamente." must
    // stay the adverb "attentively". The greeting's colon is kept and not turned into the English
    // comma.
    Check(kSpanish, kEnglish, {
        {"Estimado Sr. Garc\xC3\xAD""a:", "Dear Mr Garc\xC3\xAD""a:"},
        {"Atentamente,", "Yours sincerely,"},
        {"Cordialmente,", "Kind regards,"},
        {"Muy se\xC3\xB1or m\xC3\xAD""o:", "Dear Sir:"},
        {"Me mir\xC3\xB3 atentamente.", "It looked at me attentively."},
    });
    // "Madame, Monsieur," has a comma in the middle and still has to be taken as one greeting.
    // Split there, it could not become "Dear Sir or Madam,".
    Check(kFrench, kEnglish, {
        {"Cher Monsieur Dupont,", "Dear Mr Dupont,"},
        {"Madame, Monsieur,", "Dear Sir or Madam,"},
        {"Bien \xC3\xA0 vous,", "Best regards,"},
    });
    Check(kGerman, kEnglish, {{"Sehr geehrter Herr M\xC3\xBCller,", "Dear Mr M\xC3\xBCller,"}, {"Viele Gr\xC3\xBC\xC3\x9F""e", "Best regards"}});
    Check(kItalian, kEnglish, {{"Caro Marco,", "Dear [Marco],"}});
    Check(kPortuguese, kEnglish, {{"Cumprimentos,", "Kind regards,"}});
    // Neither side is English here, and the feminine form has to carry over from "geehrte Frau" to
    // "Chère Madame".
    Check(kGerman, kFrench, {{"Sehr geehrte Frau Schmidt,", "Ch\xC3\xA8re Madame Schmidt,"}});
    Check(kFrench, kGerman, {{"Cher Monsieur Dupont,", "Sehr geehrter Herr Dupont,"}, {"Madame, Monsieur,", "Sehr geehrte Damen und Herren,"}});
}

// "Resumen" gives "Summary" although "Abstract" gives "Resumen" in the other direction, so these
// expectations cannot be made by swapping the rows of EnglishToSpanish.
TEST_F(DocumentPhrasesTest, SpanishToEnglish) {
    Check(kSpanish, kEnglish, {
        {"Resumen", "Summary"},
        {"Le saluda atentamente,", "Yours sincerely,"},
        {"Un cordial saludo,", "Kind regards,"},
        {"Bienvenidos", "Welcome"},
        {"Fecha de nacimiento", "Date of birth"},
        {"Lengua materna", "Mother tongue"},
        {"Figura 1", "Figure 1"},
    });
}

// The last row checks a verb group: "allons" before an infinitive marks the near future, "We are
// going to debit", and not a movement.
TEST_F(DocumentPhrasesTest, FrenchToEnglish) {
    Check(kFrench, kEnglish, {
        {"Table des mati\xC3\xA8res", "Table of contents"},
        {"Date de naissance", "Date of birth"},
        {"Langue maternelle", "Mother tongue"},
        {"Figure 1", "Figure 1"},
        {"Bienvenus", "Welcome"},
        {"Cordialement,", "Kind regards,"},
        {"Nous allons d\xC3\xA9""biter votre compte.", "We are going to debit your account."},
    });
}

// The full sentences check grammar rather than set phrases. "Werden" with the participle
// "verglichen" is a passive, "are compared", not a future, and "reicht nicht" becomes "is not
// enough", with the negation moved in front of "enough".
TEST_F(DocumentPhrasesTest, GermanToEnglish) {
    Check(kGerman, kEnglish, {
        {"Inhaltsverzeichnis", "Table of contents"},
        {"Kompilieren und Installieren", "Compiling and installing"},
        {"Mit freundlichen Gr\xC3\xBC\xC3\x9F""en", "Yours sincerely"},
        {"Abbildung 1", "Figure 1"},
        {"Lebenslauf", "Curriculum vitae"},
        {"Geburtsdatum", "Date of birth"},
        {"Wir pr\xC3\xA4sentieren das Ergebnis.", "We present the result."},
        {"Die Werte werden verglichen.", "The values are compared."},
        {"Der Plattenplatz reicht nicht.", "The disk space is not enough."},
    });
}

// "Indice" gives "Index" here, although "Table of Contents" is translated as "Indice" in
// EnglishToItalian.
TEST_F(DocumentPhrasesTest, ItalianToEnglish) {
    Check(kItalian, kEnglish, {
        {"Indice", "Index"},
        {"Distinti saluti", "Yours sincerely"},
        {"Benvenuti", "Welcome"},
        {"Data di nascita", "Date of birth"},
        {"Figura 1", "Figure 1"},
        {"Madrelingua", "Mother tongue"},
    });
}

// "Sumário" must give "Table of contents" and not the similar English word "Summary". The closing
// has no comma, so none is expected.
TEST_F(DocumentPhrasesTest, PortugueseToEnglish) {
    Check(kPortuguese, kEnglish, {
        {"Sum\xC3\xA1rio", "Table of contents"},
        {"Atenciosamente", "Yours sincerely"},
        {"Bem-vindos", "Welcome"},
        {"Data de nascimento", "Date of birth"},
        {"Figura 1", "Figure 1"},
        {"L\xC3\xADngua materna", "Mother tongue"},
    });
}

// "Kompilieren und Installieren" stays a pair of infinitives in French, "Compiler et installer",
// where English takes the -ing form. In the passive row the participle agrees with the feminine
// plural "valeurs": "comparées".
TEST_F(DocumentPhrasesTest, GermanToFrench) {
    Check(kGerman, kFrench, {
        {"Inhaltsverzeichnis", "Table des mati\xC3\xA8res"},
        {"Kompilieren und Installieren", "Compiler et installer"},
        {"Mit freundlichen Gr\xC3\xBC\xC3\x9F""en", "Veuillez agr\xC3\xA9""er mes salutations distingu\xC3\xA9""es"},
        {"Abbildung 1", "Figure 1"},
        {"Lebenslauf", "Curriculum vitae"},
        {"Geburtsdatum", "Date de naissance"},
        {"Muttersprache", "Langue maternelle"},
        {"Wir pr\xC3\xA4sentieren das Ergebnis.", "Nous pr\xC3\xA9sentons le r\xC3\xA9sultat."},
        {"Die Werte werden verglichen.", "Les valeurs sont compar\xC3\xA9""es."},
    });
}

// "Table des matières" and "Date de naissance" must each shrink to a single German compound, and
// "Cordialement," must grow into the two words of "Freundliche Grüße,", with its comma kept.
TEST_F(DocumentPhrasesTest, FrenchToGerman) {
    Check(kFrench, kGerman, {
        {"Table des mati\xC3\xA8res", "Inhaltsverzeichnis"},
        {"Date de naissance", "Geburtsdatum"},
        {"Langue maternelle", "Muttersprache"},
        {"Figure 1", "Abbildung 1"},
        {"Cordialement,", "Freundliche Gr\xC3\xBC\xC3\x9F""e,"},
    });
}

} // namespace
