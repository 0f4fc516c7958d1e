// Sentences of the ten directions beside English-Spanish, translated by the
// engine loaded from the build's own program folder with the rules and word
// lists the normal build makes from resources/.
#include "engine/tests/ProgramFolderEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qztest;
constexpr int32_t kEnglish = kEnglishId, kFrench = kFrenchId, kItalian = kItalianId,
                  kGerman = kGermanId, kPortuguese = kPortugueseId;

struct TRow {
    int32_t source;
    int32_t target;
    const char* text;
    const char* expected;
};

class OtherDirectionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_engine = std::make_unique<CProgramFolderEngine>(); }
    static void TearDownTestSuite() { s_engine.reset(); }
    static std::string Translate(int32_t source, int32_t target, const std::string& text) {
        return s_engine->TranslateUtf8(source, target, text);
    }
    // Translates every row and compares it with its expectation.
    static void Check(const std::vector<TRow>& rows) {
        for (const TRow& row : rows)
            EXPECT_EQ(Translate(row.source, row.target, row.text), row.expected)
                << row.source << " to " << row.target << ": " << row.text;
    }
    static std::unique_ptr<CProgramFolderEngine> s_engine;
};

std::unique_ptr<CProgramFolderEngine> OtherDirectionsTest::s_engine;

TEST_F(OtherDirectionsTest, SentencesTranslate) {
    Check({
        // English to French: adjectives after the noun unless they stand
        // before it, the simple past as passé composé, "ne ... pas" with
        // elision, questions with "est-ce que", object pronouns before the
        // verb, predicate adjectives agreeing with the subject.
        {kEnglish, kFrench, "The red car.", "La voiture rouge."},
        {kEnglish, kFrench, "The small dogs eat the bread.", "Les petits chiens mangent le pain."},
        {kEnglish, kFrench, "The woman bought the book.", "La femme a achet\xC3\xA9 le livre."},
        // "time" is temps (m) first and fois (f) after.
        {kEnglish, kFrench, "The time is short.", "Le temps est court."},
        // A comparative before "than" keeps its degree and agrees.
        {kEnglish, kFrench, "The houses are smaller than the cars.", "Les maisons sont plus petites que les voitures."},
        {kEnglish, kFrench, "I do not see the dog.", "Je ne vois pas le chien."},
        {kEnglish, kFrench, "We did not eat the bread.", "Nous n'avons pas mang\xC3\xA9 le pain."},
        {kEnglish, kFrench, "Do you see the cat?", "Est-ce que vous voyez le chat?"},
        {kEnglish, kFrench, "He is not big.", "Il n'est pas grand."},
        {kEnglish, kFrench, "The dog sees them.", "Le chien les voit."},
        {kEnglish, kFrench, "She was small.", "Elle \xC3\xA9tait petite."},
        // Elision before a vowel or a mute h, "ce" before a verb, and "de"
        // that no longer joins the article once the article has elided.
        {kEnglish, kFrench, "I have a dog.", "J'ai un chien."},
        {kEnglish, kFrench, "I love the woman.", "J'aime la femme."},
        {kEnglish, kFrench, "The man eats.", "L'homme mange."},
        {kEnglish, kFrench, "I see the hotel.", "Je vois l'h\xC3\xB4tel."},
        {kEnglish, kFrench, "The dog of the man.", "Le chien de l'homme."},
        {kEnglish, kFrench, "I live here.", "J'habite ici."},
        {kEnglish, kFrench, "I do not live here.", "Je n'habite pas ici."},
        {kEnglish, kFrench, "This is a dog.", "C'est un chien."},
        {kEnglish, kFrench, "This man is big.", "Cet homme est grand."},
        // "have" and "had" with a past participle.
        {kEnglish, kFrench, "I have eaten.", "J'ai mang\xC3\xA9."},
        {kEnglish, kFrench, "She has bought the book.", "Elle a achet\xC3\xA9 le livre."},
        {kEnglish, kFrench, "He has not seen it.", "Il ne l'a pas vu."},
        {kEnglish, kFrench, "They had opened the window.", "Ils avaient ouvert la fen\xC3\xAAtre."},
        {kEnglish, kFrench, "I have a dog.", "J'ai un chien."},
        // "that" opening a clause is "que".
        {kEnglish, kFrench, "I know that he eats.", "Je sais qu'il mange."},
        {kEnglish, kFrench, "She says that the house is big.", "Elle dit que la maison est grande."},
        {kEnglish, kFrench, "I see that dog.", "Je vois ce chien."},
        // "that" after a noun is the relative, "qui" before a verb.
        {kEnglish, kFrench, "The men that eat the bread.", "Les hommes qui mangent le pain."},
        {kEnglish, kFrench, "The book that I see.", "Le livre que je vois."},
        // Infinitives after a verb, "have to", the passive.
        {kEnglish, kFrench, "Do you want to save the changes?", "Est-ce que vous voulez enregistrer les modifications?"},
        {kEnglish, kFrench, "I have to go.", "Je dois aller."},
        {kEnglish, kFrench, "I do not like the book.", "Je n'aime pas le livre."},
        // Modal verbs; possessives and demonstratives agree with their noun.
        {kEnglish, kFrench, "I can see the house.", "Je peux voir la maison."},
        {kEnglish, kFrench, "I will see the house.", "Je verrai la maison."},
        {kEnglish, kFrench, "I could not open the file.", "Je n'ai pas pu ouvrir le fichier."},
        {kEnglish, kFrench, "The file could not be saved.", "Le fichier n'a pas pu \xC3\xAAtre enregistr\xC3\xA9."},
        {kEnglish, kFrench, "I would eat.", "Je mangerais."},
        {kEnglish, kFrench, "My house is big.", "Ma maison est grande."},
        {kEnglish, kFrench, "My dogs eat.", "Mes chiens mangent."},
        // Noun + noun: the second noun first, the first after "de"; a name
        // after its noun; an order that opens with a noun-verb.
        {kEnglish, kFrench, "The installation guide is useful.", "Le guide d'installation est utile."},
        {kEnglish, kFrench, "I see the system administration tasks.", "Je vois les t\xC3\xA2""ches d'administration de syst\xC3\xA8me."},
        {kEnglish, kFrench, "The Debian system is free.", "Le syst\xC3\xA8me [Debian] est libre."},
        {kEnglish, kFrench, "Change the file permissions.", "Changez les autorisations de fichier."},
        // "to", "by" and other prepositions before a verb; an adverb in a
        // passive; an article before a bare plural noun.
        {kEnglish, kFrench, "It is possible to use the file.", "Il est possible d'utiliser le fichier."},
        {kEnglish, kFrench, "Press F1 to get the help screen.", "Appuyez sur F1 pour obtenir l'\xC3\xA9""cran d'aide."},
        {kEnglish, kFrench, "You can set it by adding a line.", "Vous pouvez le d\xC3\xA9""finir en ajoutant une ligne."},
        {kEnglish, kFrench, "He left without opening the file.", "Il est parti sans ouvrir le fichier."},
        {kEnglish, kFrench, "The file is automatically created.", "Le fichier est cr\xC3\xA9\xC3\xA9 automatiquement."},
        {kEnglish, kFrench, "I see files.", "Je vois des fichiers."},
        {kEnglish, kFrench, "Files are useful.", "Les fichiers sont utiles."},
        // "let's", "here are", a passive before "to", "more" before an
        // adjective.
        {kEnglish, kFrench, "Let's eat the bread.", "Mangeons le pain."},
        {kEnglish, kFrench, "Here are some files.", "Voici quelques fichiers."},
        {kEnglish, kFrench, "It is used to open files.", "Il est utilis\xC3\xA9 pour ouvrir des fichiers."},
        {kEnglish, kFrench, "I want more bread.", "Je veux plus de pain."},
        // Participles after their noun, "should", "as ... as".
        {kEnglish, kFrench, "Install the listed packages.", "Installez les paquets list\xC3\xA9s."},
        {kEnglish, kFrench, "The file created by the program is big.", "Le fichier cr\xC3\xA9\xC3\xA9 par le programme est grand."},
        {kEnglish, kFrench, "You should read the documentation.", "Vous devriez lire la documentation."},
        {kEnglish, kFrench, "Keep it as free as possible.", "Gardez-le aussi libre que possible."},
        // "see" a manual is "consultez", also after a comma or in
        // parentheses; "details" in the plural.
        {kEnglish, kFrench, "For details, see the manual.", "Pour des d\xC3\xA9tails, consultez le manuel."},
        {kEnglish, kFrench, "I see the manual.", "Je vois le manuel."},
        // The subject of a sentence that opens with a noun and its
        // complement is the first noun, for the verb and its adjective.
        {kEnglish, kFrench, "The files in the directory are big.", "Les fichiers dans le r\xC3\xA9pertoire sont grands."},
        {kEnglish, kFrench, "The users of the system eat.", "Les utilisateurs du syst\xC3\xA8me mangent."},
        // Straight quotation marks become guillemets.
        {kEnglish, kFrench, "The file \"test\" is big.", "Le fichier \xC2\xAB""test\xC2\xBB est grand."},
        {kEnglish, kFrench, "Their dogs.", "Leurs chiens."},
        {kEnglish, kFrench, "This house.", "Cette maison."},
        {kEnglish, kFrench, "Save your changes.", "Enregistrez vos modifications."},
        {kEnglish, kFrench, "I had to work.", "J'ai d\xC3\xBB travailler."},
        {kEnglish, kFrench, "The file was not found.", "Le fichier n'a pas \xC3\xA9t\xC3\xA9 trouv\xC3\xA9."},
        // English to Italian: subject pronouns left out, passato prossimo,
        // "non", clitics before the verb.
        {kEnglish, kItalian, "The red car.", "La macchina rossa."},
        {kEnglish, kItalian, "The small dogs eat the bread.", "I cani piccoli mangiano il pane."},
        {kEnglish, kItalian, "The woman bought the book.", "La donna ha comprato il libro."},
        // A comparative before "than" keeps its degree.
        {kEnglish, kItalian, "The car is bigger than the house.", "La macchina \xC3\xA8 pi\xC3\xB9 grande della casa."},
        {kEnglish, kItalian, "We did not eat the bread.", "Non abbiamo mangiato il pane."},
        {kEnglish, kItalian, "Do you see the cat?", "Vede il gatto?"},
        {kEnglish, kItalian, "Does the dog see the cat?", "Il cane vede il gatto?"},
        {kEnglish, kItalian, "The dog sees them.", "Il cane li vede."},
        {kEnglish, kItalian, "She was small.", "Era piccola."},
        // Elided articles, also inside an articulated preposition.
        {kEnglish, kItalian, "The man eats.", "L'uomo mangia."},
        {kEnglish, kItalian, "I see the friend.", "Vedo l'amico."},
        {kEnglish, kItalian, "The friend of the man.", "L'amico dell'uomo."},
        {kEnglish, kItalian, "The student eats.", "Lo studente mangia."},
        {kEnglish, kItalian, "I know that the man eats.", "So che l'uomo mangia."},
        {kEnglish, kItalian, "We have seen the dog.", "Abbiamo visto il cane."},
        {kEnglish, kItalian, "I have not eaten.", "Non ho mangiato."},
        {kEnglish, kItalian, "I have lived here.", "Ho vissuto qui."},
        {kEnglish, kItalian, "The men that eat the bread.", "Gli uomini che mangiano il pane."},
        {kEnglish, kItalian, "Do you want to save the changes?", "Vuole salvare le modifiche?"},
        {kEnglish, kItalian, "I have to go.", "Devo andare."},
        {kEnglish, kItalian, "The file was not found.", "Il file non \xC3\xA8 stato trovato."},
        {kEnglish, kItalian, "I can see the house.", "Posso vedere la casa."},
        {kEnglish, kItalian, "I could not open the file.", "Non ho potuto aprire il file."},
        {kEnglish, kItalian, "My house is big.", "La mia casa \xC3\xA8 grande."},
        {kEnglish, kItalian, "My dogs eat.", "I miei cani mangiano."},
        {kEnglish, kItalian, "I see my friend.", "Vedo il mio amico."},
        {kEnglish, kItalian, "They had opened the window.", "Avevano aperto la finestra."},
        {kEnglish, kItalian, "These windows are small.", "Queste finestre sono piccole."},
        {kEnglish, kItalian, "All the houses are big.", "Tutte le case sono grandi."},
        {kEnglish, kItalian, "All users are happy.", "Tutti gli utenti sono felici."},
        {kEnglish, kItalian, "All installed packages are upgraded.", "Tutti i pacchetti installati sono aggiornati."},
        {kEnglish, kItalian, "All configuration is done.", "Tutta la configurazione \xC3\xA8 fatta."},
        // Orders in the infinitive of instructions; -ing after "by" is the
        // gerund, after other prepositions the infinitive; "to" after an
        // adjective or a noun.
        {kEnglish, kItalian, "See the manual.", "Vedere il manuale."},
        {kEnglish, kItalian, "The value is 1 (see the manual).", "Il valore \xC3\xA8 1 (vedere il manuale)."},
        {kEnglish, kItalian, "Don't close the window.", "Non chiudere la finestra."},
        {kEnglish, kItalian, "You can save the file by typing the command.", "Pu\xC3\xB2 salvare il file digitando il comando."},
        {kEnglish, kItalian, "Close the window without saving the file.", "Chiudere la finestra senza salvare il file."},
        {kEnglish, kItalian, "It can be made using the tool.", "Pu\xC3\xB2 essere fatto usando lo strumento."},
        {kEnglish, kItalian, "I am reading the book.", "Leggo il libro."},
        {kEnglish, kItalian, "The ability to read files.", "La capacit\xC3\xA0 di leggere file."},
        // Two English nouns: the second with "di" and the first; an -s form
        // between a noun and its object is the verb.
        {kEnglish, kItalian, "The installation instructions are long.", "Le istruzioni di installazione sono lunghe."},
        {kEnglish, kItalian, "For installation instructions, see the manual.", "Per istruzioni di installazione, vedere il manuale."},
        {kEnglish, kItalian, "The program uses memory.", "Il programma usa memoria."},
        // A participle describing a noun agrees with it and follows it;
        // "to" after a passive is "per"; "here is" is "ecco".
        {kEnglish, kItalian, "A named pipe is a file.", "Una pipe nominata \xC3\xA8 un file."},
        {kEnglish, kItalian, "I read a file provided by the package.", "Leggo un file fornito dal pacchetto."},
        {kEnglish, kItalian, "The user opened the file.", "L'utente ha aperto il file."},
        {kEnglish, kItalian, "Packages from mixed sources.", "Pacchetti da sorgenti mescolate."},
        {kEnglish, kItalian, "The file saved by the program is big.", "Il file salvato dal programma \xC3\xA8 grande."},
        {kEnglish, kItalian, "MC can be used to access files.", "[MC] pu\xC3\xB2 essere usato per accedere a file."},
        {kEnglish, kItalian, "Here are some examples.", "Ecco alcuni esempi."},
        // "their" takes the article as the other possessives do.
        {kEnglish, kItalian, "I see their house.", "Vedo la loro casa."},
        {kEnglish, kItalian, "Their effects are big.", "I loro effetti sono grandi."},
        // After a determiner and a noun or a name, a noun-or-verb with no
        // object is the noun; a plural subject keeps its verb.
        {kEnglish, kItalian, "Use the Debian command.", "Usare il comando [Debian]."},
        {kEnglish, kItalian, "The users run quickly.", "Gli utenti corrono rapidamente."},
        // A name before a noun follows it without "di".
        {kEnglish, kItalian, "The Debian system is big.", "Il sistema [Debian] \xC3\xA8 grande."},
        {kEnglish, kItalian, "I read the Debian manual.", "Leggo il manuale [Debian]."},
        // "please" before an order goes; an adverb inside a passive; a word
        // that is a noun or a verb before a verb of the third person is its
        // subject.
        {kEnglish, kItalian, "If it fails, please read the manual.", "Se fallisce, leggere il manuale."},
        {kEnglish, kItalian, "The file is frequently used to store data.", "Il file \xC3\xA8 usato frequentemente per memorizzare dati."},
        {kEnglish, kItalian, "When shell interprets the script, it works.", "Quando shell interpreta lo script, lavora."},
        // English to Portuguese.
        {kEnglish, kPortuguese, "The red car.", "O carro vermelho."},
        {kEnglish, kPortuguese, "The small dogs eat the bread.", "Os c\xC3\xA3""es pequenos comem o p\xC3\xA3o."},
        // A comparative before "than" keeps its degree and agrees.
        {kEnglish, kPortuguese, "The houses are smaller than the cars.", "As casas s\xC3\xA3o mais pequenas do que os carros."},
        {kEnglish, kPortuguese, "The woman bought the book.", "A mulher comprou o livro."},
        {kEnglish, kPortuguese, "I do not see the dog.", "Eu n\xC3\xA3o vejo o c\xC3\xA3o."},
        {kEnglish, kPortuguese, "Do you see the cat?", "Voc\xC3\xAA v\xC3\xAA o gato?"},
        {kEnglish, kPortuguese, "The dog sees them.", "O c\xC3\xA3o os v\xC3\xAA."},
        {kEnglish, kPortuguese, "She was small.", "Ela era pequena."},
        {kEnglish, kPortuguese, "I know that he eats.", "Eu sei que ele come."},
        {kEnglish, kPortuguese, "The book that I see.", "O livro que eu vejo."},
        {kEnglish, kPortuguese, "I want to eat.", "Eu quero comer."},
        {kEnglish, kPortuguese, "I have to go.", "Eu tenho que ir."},
        {kEnglish, kPortuguese, "The file was not found.", "O arquivo n\xC3\xA3o foi encontrado."},
        {kEnglish, kPortuguese, "I will see the house.", "Eu verei a casa."},
        {kEnglish, kPortuguese, "I could not open the file.", "Eu n\xC3\xA3o pude abrir o arquivo."},
        {kEnglish, kPortuguese, "My house is big.", "Minha casa \xC3\xA9 grande."},
        {kEnglish, kPortuguese, "Our houses.", "Nossas casas."},
        {kEnglish, kPortuguese, "She has bought the book.", "Ela comprou o livro."},
        {kEnglish, kPortuguese, "I have not eaten.", "Eu n\xC3\xA3o comi."},
        {kEnglish, kPortuguese, "They had opened the window.", "Eles haviam aberto a janela."},
        // Demonstratives and quantifiers agree with their noun.
        {kEnglish, kPortuguese, "These pages are old.", "Estas p\xC3\xA1ginas s\xC3\xA3o velhas."},
        {kEnglish, kPortuguese, "That house is red.", "Essa casa \xC3\xA9 vermelha."},
        {kEnglish, kPortuguese, "Some houses.", "Algumas casas."},
        // A noun before a noun says what kind ("de"); a participle after a
        // noun agrees with it; "be" is "estar" for places and states; an
        // order at the start is formal; "it" as subject is left out.
        {kEnglish, kPortuguese, "Install the package manager.", "Instale o gerenciador de pacotes."},
        {kEnglish, kPortuguese, "The files created by the program.", "Os arquivos criados pelo programa."},
        {kEnglish, kPortuguese, "The name is usually chosen by the user.", "O nome geralmente \xC3\xA9 escolhido pelo usu\xC3\xA1rio."},
        {kEnglish, kPortuguese, "The file is in the folder.", "O arquivo est\xC3\xA1 na pasta."},
        {kEnglish, kPortuguese, "Please close the window.", "Por favor feche a janela."},
        {kEnglish, kPortuguese, "It is easy.", "\xC3\x89 f\xC3\xA1""cil."},
        {kEnglish, kPortuguese, "Without saving the file.", "Sem salvar o arquivo."},
        // "to" after an object, "in order to", an "-ing" subject: the
        // infinitive, "para" after another noun; an order after a comma; a plural demonstrative as
        // the subject.
        {kEnglish, kPortuguese, "The permission allows the owner to examine the file.", "A permiss\xC3\xA3o permite o dono examinar o arquivo."},
        {kEnglish, kPortuguese, "There are many ways to restrict the access.", "H\xC3\xA1 muitas maneiras para restringir o acesso."},
        {kEnglish, kPortuguese, "Reading a file changes the attribute.", "Ler um arquivo muda o atributo."},
        {kEnglish, kPortuguese, "In order to make the change, type the name.", "Para fazer a altera\xC3\xA7\xC3\xA3o, digite o nome."},
        {kEnglish, kPortuguese, "These are used often.", "Estes s\xC3\xA3o usados frequentemente."},
        // The subject is the noun before a participle or before "of" and
        // its owner, for the verb and a predicate adjective.
        {kEnglish, kPortuguese, "The words used here are short.", "As palavras usadas aqui s\xC3\xA3o curtas."},
        {kEnglish, kPortuguese, "The name of the files is short.", "O nome dos arquivos \xC3\xA9 curto."},
        // "this" and "that" standing for a thing; a participle before its
        // noun follows it; three nouns make one compound.
        {kEnglish, kPortuguese, "This is true.", "Isto \xC3\xA9 verdadeiro."},
        {kEnglish, kPortuguese, "The listed packages are old.", "Os pacotes listados s\xC3\xA3o velhos."},
        {kEnglish, kPortuguese, "Debian package files have particular structures.", "Arquivos de pacote de [Debian] t\xC3\xAAm estruturas particulares."},
        // English to German: the finite verb second, the rest of the verb
        // group and "nicht" at the end of the clause, the verb first in a
        // question, objects in the accusative.
        {kEnglish, kGerman, "The red car.", "Das rote Auto."},
        {kEnglish, kGerman, "The small dogs eat the bread.", "Die kleinen Hunde essen das Brot."},
        {kEnglish, kGerman, "The woman bought the book.", "Die Frau kaufte das Buch."},
        // "key" is Schl\xFCssel (m) first and Taste (f) after: the article
        // follows the sense written.
        {kEnglish, kGerman, "He has a key.", "Er hat einen Schl\xC3\xBCssel."},
        {kEnglish, kGerman, "I do not see the dog.", "Ich sehe den Hund nicht."},
        {kEnglish, kGerman, "I have not seen the big dog.", "Ich habe den gro\xC3\x9F""en Hund nicht gesehen."},
        {kEnglish, kGerman, "Do you see the cat?", "Sehen Sie die Katze?"},
        {kEnglish, kGerman, "Does the dog see the cat?", "Sieht der Hund die Katze?"},
        {kEnglish, kGerman, "He is not big.", "Er ist nicht gro\xC3\x9F."},
        {kEnglish, kGerman, "I have a new car.", "Ich habe ein neues Auto."},
        {kEnglish, kGerman, "The dog sees them.", "Der Hund sieht sie."},
        // Participles of verbs with an inseparable prefix take no ge-;
        // "schlie\xC3\x9F""en" writes ss after the short vowel of its past.
        {kEnglish, kGerman, "I have translated the book.", "Ich habe das Buch \xC3\xBC""bersetzt."},
        {kEnglish, kGerman, "I have supported the man.", "Ich habe den Mann unterst\xC3\xBCtzt."},
        {kEnglish, kGerman, "I have understood the man.", "Ich habe den Mann verstanden."},
        {kEnglish, kGerman, "I have discovered the house.", "Ich habe das Haus entdeckt."},
        {kEnglish, kGerman, "He closed the door.", "Er schloss die T\xC3\xBCr."},
        {kEnglish, kGerman, "He closes the door.", "Er schlie\xC3\x9Ft die T\xC3\xBCr."},
        {kEnglish, kGerman, "We closed the door.", "Wir schlossen die T\xC3\xBCr."},
        {kEnglish, kGerman, "I see the programs.", "Ich sehe die Programme."},
        // Modal verbs, "want to", "have to", "to" with "zu", the passive.
        {kEnglish, kGerman, "I can see the house.", "Ich kann das Haus sehen."},
        {kEnglish, kGerman, "I could not open the file.", "Ich konnte die Datei nicht \xC3\xB6""ffnen."},
        {kEnglish, kGerman, "I will see the house.", "Ich werde das Haus sehen."},
        {kEnglish, kGerman, "I have to go.", "Ich muss gehen."},
        {kEnglish, kGerman, "Do you want to save the changes?", "M\xC3\xB6""chten Sie die \xC3\x84nderungen speichern?"},
        {kEnglish, kGerman, "I try to open the file.", "Ich versuche die Datei zu \xC3\xB6""ffnen."},
        {kEnglish, kGerman, "The file was not found.", "Die Datei wurde nicht gefunden."},
        {kEnglish, kGerman, "The door is closed.", "Die T\xC3\xBCr ist geschlossen."},
        // A subordinate clause after a comma, its verb group last.
        {kEnglish, kGerman, "I know that the women eat the bread.", "Ich wei\xC3\x9F, dass die Frauen das Brot essen."},
        {kEnglish, kGerman, "She knows that I have seen the cat.", "Sie wei\xC3\x9F, dass ich die Katze gesehen habe."},
        // The case a preposition governs, the dative after a preposition
        // of place, an article fused with its preposition, and "of the"
        // between nouns as the genitive.
        {kEnglish, kGerman, "The man goes with the dog.", "Der Mann geht mit dem Hund."},
        {kEnglish, kGerman, "He works for the user.", "Er arbeitet f\xC3\xBCr den Benutzer."},
        {kEnglish, kGerman, "The package is in the new release.", "Das Paket ist in der neuen Ver\xC3\xB6""ffentlichung."},
        {kEnglish, kGerman, "He goes into the house.", "Er geht ins Haus."},
        {kEnglish, kGerman, "He goes to the door.", "Er geht zur T\xC3\xBCr."},
        {kEnglish, kGerman, "The color of the new car is red.", "Die Farbe des neuen Autos ist rot."},
        // An adverb in -ly that no list holds is its adjective undeclined;
        // a possessive "'s" makes a genitive before the noun.
        {kEnglish, kGerman, "He works interactively.", "Er arbeitet interaktiv."},
        {kEnglish, kGerman, "He did it easily.", "Er tat es leicht."},
        {kEnglish, kGerman, "The user's file is big.", "Des Benutzers Datei ist gro\xC3\x9F."},
        // An order at the start of a sentence is the polite order.
        {kEnglish, kGerman, "Open the file.", "\xC3\x96""ffnen Sie die Datei."},
        {kEnglish, kGerman, "Install the package.", "Installieren Sie das Paket."},
        {kEnglish, kGerman, "Display the file.", "Zeigen Sie die Datei an."},
        {kEnglish, kGerman, "Do not change the file.", "\xC3\x84ndern Sie die Datei nicht."},
        {kEnglish, kGerman, "I do not change the file.", "Ich \xC3\xA4ndere die Datei nicht."},
        // An adverb before the verb stands after the German finite verb.
        {kEnglish, kGerman, "I always use this file.", "Ich benutze immer diese Datei."},
        {kEnglish, kGerman, "He never works.", "Er arbeitet nie."},
        {kEnglish, kGerman, "You can also use this file.", "Sie k\xC3\xB6nnen auch diese Datei benutzen."},
        // "you" and "your" follow the Address option, whose default is the
        // polite "Sie", as the orders above are.
        {kEnglish, kGerman, "Your file is big.", "Ihre Datei ist gro\xC3\x9F."},
        // French to English: the article chosen before its noun, the passé
        // composé as simple past, do-support for "ne ... pas", object
        // pronouns after the verb.
        {kFrench, kEnglish, "La voiture rouge.", "The red car."},
        {kFrench, kEnglish, "Les petits chiens mangent le pain.", "The small dogs eat the bread."},
        {kFrench, kEnglish, "La femme a achet\xC3\xA9 le livre.", "The woman bought the book."},
        {kFrench, kEnglish, "Nous avons mang\xC3\xA9 le pain.", "We ate the bread."},
        {kFrench, kEnglish, "Je ne vois pas le chien.", "I don't see the dog."},
        {kFrench, kEnglish, "Je vois le chien rouge.", "I see the red dog."},
        {kFrench, kEnglish, "Le chien les voit.", "The dog sees them."},
        {kFrench, kEnglish, "Il n'est pas grand.", "He is not big."},
        {kFrench, kEnglish, "Est-ce que tu vois le chat?", "Do you see the cat?"},
        {kFrench, kEnglish, "Le chien voit le chat?", "Does the dog see the cat?"},
        // The elided article and pronoun "l'".
        {kFrench, kEnglish, "L'homme mange.", "The man eats."},
        {kFrench, kEnglish, "Je vois l'homme.", "I see the man."},
        {kFrench, kEnglish, "Le chien l'aime.", "The dog likes it."},
        {kFrench, kEnglish, "Je sais qu'il mange.", "I know that he eats."},
        {kFrench, kEnglish, "Le livre que je vois.", "The book that I see."},
        {kFrench, kEnglish, "L'homme qui mange.", "The man that eats."},
        // Modal verbs and infinitives, the passive, orders.
        {kFrench, kEnglish, "Le fichier n'a pas \xC3\xA9t\xC3\xA9 trouv\xC3\xA9.", "The file was not found."},
        {kFrench, kEnglish, "Voulez-vous enregistrer les modifications?", "Do you want to save the changes?"},
        {kFrench, kEnglish, "Pouvez-vous ouvrir le fichier?", "Can you open the file?"},
        {kFrench, kEnglish, "Je dois partir.", "I must leave."},
        {kFrench, kEnglish, "Je ne peux pas ouvrir le fichier.", "I cannot open the file."},
        {kFrench, kEnglish, "Il va acheter le livre.", "He is going to buy the book."},
        {kFrench, kEnglish, "Ouvrez le fichier.", "Open the file."},
        {kFrench, kEnglish, "L'\xC3\xA9t\xC3\xA9 est chaud.", "The summer is hot."},
        {kFrench, kEnglish, "Mes chiens mangent.", "My dogs eat."},
        // Etre with a participle: the passive in the tense of etre, or the
        // past of a verb that takes etre.
        {kFrench, kEnglish, "Les fichiers sont cr\xC3\xA9\xC3\xA9s par le programme.", "The files are created by the program."},
        {kFrench, kEnglish, "Les fichiers seront supprim\xC3\xA9s.", "The files will be deleted."},
        {kFrench, kEnglish, "Le fichier peut \xC3\xAAtre supprim\xC3\xA9.", "The file can be deleted."},
        {kFrench, kEnglish, "Le chat est venu.", "The cat came."},
        // "il y a", "il existe", "il faut", "voici".
        {kFrench, kEnglish, "Il y a deux chats dans la maison.", "There are two cats in the house."},
        {kFrench, kEnglish, "Il n'y a pas de fichier.", "There is no file."},
        {kFrench, kEnglish, "Il existe deux versions.", "There are two versions."},
        {kFrench, kEnglish, "Il faut lire le livre.", "You must read the book."},
        {kFrench, kEnglish, "Voici quelques fichiers.", "Here are some files."},
        // "ne ... que", "aucun ... ne"; "des" and "de" as articles, "du"
        // after a noun.
        {kFrench, kEnglish, "Ce livre ne contient que trois pages.", "This book contains only three pages."},
        {kFrench, kEnglish, "Aucune expression n'est utilis\xC3\xA9""e.", "No expression is used."},
        {kFrench, kEnglish, "Il contient des fichiers.", "He contains files."},
        {kFrench, kEnglish, "Il ne stocke pas de donn\xC3\xA9""es.", "He doesn't store data."},
        {kFrench, kEnglish, "La taille du fichier est grande.", "The size of the file is big."},
        // Noun + de + noun and a name after a noun go before it.
        {kFrench, kEnglish, "Le guide d'installation est utile.", "The installation guide is useful."},
        {kFrench, kEnglish, "Le syst\xC3\xA8me Debian est libre.", "The [Debian] system is free."},
        {kFrench, kEnglish, "La commande ls affiche les fichiers.", "The [ls] command displays the files."},
        // Prepositions before an infinitive.
        {kFrench, kEnglish, "Nous utilisons un outil pour cr\xC3\xA9""er des images.", "We use a tool to create pictures."},
        {kFrench, kEnglish, "Il part sans manger.", "He leaves without eating."},
        {kFrench, kEnglish, "Il mange avant de partir.", "He eats before leaving."},
        {kFrench, kEnglish, "Il l'ouvre en utilisant ce programme.", "He opens it using this program."},
        // "si", an order after a comma, the conditional of the modals,
        // "veuillez", a pronoun between a verb and its infinitive.
        {kFrench, kEnglish, "Si vous voulez manger, mangez.", "If you want to eat, eat."},
        {kFrench, kEnglish, "Vous devriez lire la documentation.", "You should read the documentation."},
        {kFrench, kEnglish, "Veuillez utiliser la commande.", "Please use the command."},
        {kFrench, kEnglish, "Je veux le voir.", "I want to see him."},
        // Forms of the quantifiers and of irregular verb classes.
        {kFrench, kEnglish, "Toutes les personnes mangent.", "All the people eat."},
        {kFrench, kEnglish, "Cet homme est grand.", "This man is big."},
        {kFrench, kEnglish, "Le programme requiert une biblioth\xC3\xA8que.", "The program requires a library."},
        {kFrench, kEnglish, "Il interrompt le processus.", "He interrupts the process."},
        {kFrench, kEnglish, "Cela r\xC3\xA9sout le probl\xC3\xA8me.", "That solves the problem."},
        // "il" of "il est possible de" is "it"; comparisons with "que";
        // "le plus"; "seul", "dont", the manner after "de la".
        {kFrench, kEnglish, "Il est possible de manger.", "It is possible to eat."},
        {kFrench, kEnglish, "Il est aussi grand que moi.", "He is as big as me."},
        {kFrench, kEnglish, "Un outil tel que ce programme est utile.", "A tool such as this program is useful."},
        {kFrench, kEnglish, "C'est l'utilisation la plus recommand\xC3\xA9""e.", "This is the most recommended use."},
        {kFrench, kEnglish, "Seuls les fichiers sont utiles.", "Only the files are useful."},
        {kFrench, kEnglish, "Le serveur dont le fichier est grand.", "The server whose file is big."},
        {kFrench, kEnglish, "Il mange de la mani\xC3\xA8re suivante.", "He eats as follows."},
        // A plural verb with no subject before it; a mass noun.
        {kFrench, kEnglish, "Certaines des m\xC3\xA9thodes d\xC3\xA9""crites ici sont risqu\xC3\xA9""es.", "Some of the methods described here are risky."},
        {kFrench, kEnglish, "Pour davantage d'informations, lisez le livre.", "For more information, read the book."},
        // A pronoun between "de" and its infinitive; "n'importe quel";
        // an adverb inside "ne ... pas" and "ne ... que"; "jusque" before "a";
        // "depuis" of a place.
        {kFrench, kEnglish, "Il d\xC3\xA9""cide de l'installer.", "He decides to install it."},
        {kFrench, kEnglish, "N'importe quelle commande peut \xC3\xAAtre lanc\xC3\xA9""e.", "Any command can be launched."},
        {kFrench, kEnglish, "Je ne donnerai ici qu'un exemple.", "I will give here only an example."},
        {kFrench, kEnglish, "Il attend jusqu'\xC3\xA0 ce que je parte.", "He waits until I leave."},
        {kFrench, kEnglish, "Lancez le programme depuis le menu.", "Launch the program from the menu."},
        // Verbs with a fixed noun; "ce qui", "la plupart des", "a l'aide
        // de", "a l'avance", "propre".
        {kFrench, kEnglish, "Vous avez besoin de lire le livre.", "You need to read the book."},
        {kFrench, kEnglish, "Le syst\xC3\xA8me prend en charge les fichiers.", "The system supports the files."},
        {kFrench, kEnglish, "Mettez \xC3\xA0 jour les paquets.", "Update the packages."},
        {kFrench, kEnglish, "Ce fichier fait partie du paquet.", "This file is part of the package."},
        {kFrench, kEnglish, "Faites ce qui suit.", "Do the following."},
        {kFrench, kEnglish, "Il mange, ce qui est bien.", "He eats, which is fine."},
        {kFrench, kEnglish, "La plupart des fichiers sont petits.", "Most files are small."},
        {kFrench, kEnglish, "Il ouvre le fichier \xC3\xA0 l'aide de ce programme.", "He opens the file with this program."},
        {kFrench, kEnglish, "T\xC3\xA9l\xC3\xA9""chargez les paquets \xC3\xA0 l'avance.", "Download the packages in advance."},
        {kFrench, kEnglish, "Ils ont leur propre maison.", "They have their own house."},
        // A command line stays whole and in order; "tout le",
        // "meme si", "par l'intermediaire de", pronominal verbs
        // with an English verb of their own.
        {kFrench, kEnglish, "La commande \xC2\xAB ls -l \xC2\xBB est utile.", "The command \"ls -l\" is useful."},
        {kFrench, kEnglish, "Effacez tout le contenu du disque.", "Delete all the content of the disk."},
        {kFrench, kEnglish, "M\xC3\xAAme s'ils sont petits, ils mangent.", "Even if they are small, they eat."},
        {kFrench, kEnglish, "Il ajuste l'heure par l'interm\xC3\xA9""diaire du r\xC3\xA9seau.", "He adjusts the hour via the network."},
        {kFrench, kEnglish, "Le fichier qui se trouve sur le disque est grand.", "The file that is on the disk is big."},
        {kFrench, kEnglish, "Les sommes sont enregistr\xC3\xA9""es de mani\xC3\xA8re statique.", "The sums are saved in a static way."},
        // A phrase whose first word is unknown alone opens a sentence.
        {kFrench, kEnglish, "Afin de manger, il part.", "To eat, he leaves."},
        // The verb agrees with the noun before it only when the numbers
        // agree.
        {kFrench, kEnglish, "Les r\xC3\xA9pertoires d'un syst\xC3\xA8me sont petits.", "The directories of a system are small."},
        {kFrench, kEnglish, "La liste des fichiers est longue.", "The list of files is long."},
        // "au travers de", "partir" after "a" before "de", "un tel".
        {kFrench, kEnglish, "Les donn\xC3\xA9""es passent au travers du r\xC3\xA9seau.", "The data pass through the network."},
        {kFrench, kEnglish, "Il lit \xC3\xA0 partir d'un fichier.", "He reads from a file."},
        {kFrench, kEnglish, "Il commence \xC3\xA0 partir.", "He begins to leave."},
        {kFrench, kEnglish, "Dans un tel cas, il part.", "In such a case, he leaves."},
        // A phrase whose first word is its head, after an elided article.
        {kFrench, kEnglish, "L'interpr\xC3\xA9teur de commandes est utile.", "The shell is useful."},
        // A phrase that begins after an elided article.
        {kFrench, kEnglish, "L'accus\xC3\xA9 de r\xC3\xA9""ception est arriv\xC3\xA9.", "The acknowledgement arrived."},
        // Guillemets become straight quotation marks.
        {kFrench, kEnglish, "Le fichier \xC2\xAB test \xC2\xBB est grand.", "The file \"test\" is big."},
        // Italian to English: a subject pronoun where Italian has none.
        {kItalian, kEnglish, "La macchina rossa.", "The red car."},
        {kItalian, kEnglish, "I cani piccoli mangiano il pane.", "The small dogs eat the bread."},
        {kItalian, kEnglish, "La donna ha comprato il libro.", "The woman bought the book."},
        {kItalian, kEnglish, "Non vedo il cane.", "I don't see the dog."},
        {kItalian, kEnglish, "Vedi il gatto?", "Do you see the cat?"},
        {kItalian, kEnglish, "Il cane lo vede.", "The dog sees him."},
        {kItalian, kEnglish, "Il cane vede il gatto?", "Does the dog see the cat?"},
        {kItalian, kEnglish, "L'uomo mangia.", "The man eats."},
        // A subject pronoun for every person, also for a perfect's
        // participle.
        {kItalian, kEnglish, "Ho visto il cane.", "I saw the dog."},
        {kItalian, kEnglish, "Non ho mangiato.", "I didn't eat."},
        {kItalian, kEnglish, "Abbiamo mangiato il pane.", "We ate the bread."},
        {kItalian, kEnglish, "Sono andato.", "I went."},
        {kItalian, kEnglish, "Mangiano il pane.", "They eat the bread."},
        {kItalian, kEnglish, "Mangia il pane.", "It eats the bread."},
        {kItalian, kEnglish, "Il libro che vedo.", "The book that I see."},
        {kItalian, kEnglish, "Il file non \xC3\xA8 stato trovato.", "The file was not found."},
        {kItalian, kEnglish, "Vuoi salvare le modifiche?", "Do you want to save the changes?"},
        {kItalian, kEnglish, "Devo andare.", "I must go."},
        {kItalian, kEnglish, "Possiamo aprire il file.", "We can open the file."},
        {kItalian, kEnglish, "Non posso aprire il file.", "I cannot open the file."},
        {kItalian, kEnglish, "Apra il file.", "Open the file."},
        // "ci" with "essere" is "there"; the impersonal "si" is "you", but
        // after a noun it is the reflexive of that subject.
        {kItalian, kEnglish, "Ci sono tre finestre.", "There are three windows."},
        {kItalian, kEnglish, "C'\xC3\xA8 un errore nel file.", "There is an error in the file."},
        {kItalian, kEnglish, "Non ci sono finestre.", "There are no windows."},
        {kItalian, kEnglish, "Si pu\xC3\xB2 salvare il documento.", "You can save the document."},
        {kItalian, kEnglish, "Non si deve spegnere il computer.", "You must not turn off the computer."},
        {kItalian, kEnglish, "Il programma si chiude.", "The program closes."},
        // An infinitive that opens a sentence is an order; "per", "di",
        // "a" before an infinitive are "to", "senza" takes the gerund.
        {kItalian, kEnglish, "Aprire il menu.", "Open the menu."},
        {kItalian, kEnglish, "Non chiudere la finestra.", "Don't close the window."},
        {kItalian, kEnglish, "Per salvare il file, premere il tasto.", "To save the file, press the key."},
        {kItalian, kEnglish, "Senza aprire il file.", "Without opening the file."},
        // The passive with "venire" or "essere", the agent with "da";
        // gerunds and participles keep their English form.
        {kItalian, kEnglish, "Il documento viene salvato.", "The document is saved."},
        {kItalian, kEnglish, "I documenti vengono copiati dal programma.", "The documents are copied by the program."},
        {kItalian, kEnglish, "Il programma \xC3\xA8 installato.", "The program is installed."},
        {kItalian, kEnglish, "Un documento scritto in italiano.", "A document written in Italian."},
        {kItalian, kEnglish, "Digitando il comando, si apre una finestra.", "Typing the command, you open a window."},
        // Determiners in the feminine and plural; "come" and "perch\xC3\xA9"
        // inside a sentence are "as" and "because".
        {kItalian, kEnglish, "Queste finestre sono piccole.", "These windows are small."},
        {kItalian, kEnglish, "Tutte le finestre.", "All the windows."},
        {kItalian, kEnglish, "Molte finestre.", "Many windows."},
        {kItalian, kEnglish, "Non funziona perch\xC3\xA9 il file \xC3\xA8 chiuso.", "It doesn't work because the file is closed."},
        // Pronouns joined to infinitives, gerunds and orders; an
        // infinitive that lost its -e.
        {kItalian, kEnglish, "Per usarlo, premere il tasto.", "To use it, press the key."},
        {kItalian, kEnglish, "Per connettersi alla rete, usare il comando.", "To connect to the network, use the command."},
        {kItalian, kEnglish, "Aprilo.", "Open it."},
        {kItalian, kEnglish, "Dopo aver salvato il file, chiudere la finestra.", "After saving the file, close the window."},
        // Passive infinitives after modals, conditional modals,
        // progressives with "stare", "si" after a relative pronoun.
        {kItalian, kEnglish, "Il file pu\xC3\xB2 essere usato.", "The file can be used."},
        {kItalian, kEnglish, "Il file dovrebbe essere salvato.", "The file should be saved."},
        {kItalian, kEnglish, "Dovresti leggere il manuale.", "You should read the manual."},
        {kItalian, kEnglish, "Non potrebbero aprire il file.", "They could not open the file."},
        {kItalian, kEnglish, "Potresti aprire il file?", "Could you open the file?"},
        {kItalian, kEnglish, "\xC3\x88 possibile usare il programma.", "It is possible to use the program."},
        {kItalian, kEnglish, "Stavo leggendo il libro.", "I was reading the book."},
        {kItalian, kEnglish, "Si sta scaricando il file.", "You are downloading the file."},
        {kItalian, kEnglish, "Un file che si comporta come una pipe.", "A file that behaves as a pipe."},
        // A noun with "di" and a bare noun is an English compound, whose
        // number and agreement are the first noun's; nouns of quantity
        // keep "of".
        {kItalian, kEnglish, "Il nome di file \xC3\xA8 lungo.", "The file name is long."},
        {kItalian, kEnglish, "I nomi di file cambiano.", "The file names change."},
        {kItalian, kEnglish, "Usare la riga di comando.", "Use the command line."},
        {kItalian, kEnglish, "Il numero di finestre.", "The number of windows."},
        // A possessive after an article drops it; after a preposition
        // "lo" is the article; "stato" is a noun unless "essere" is its
        // auxiliary; mass nouns stay singular.
        {kItalian, kEnglish, "Vedo il mio cane.", "I see my dog."},
        {kItalian, kEnglish, "Le loro informazioni sono utili.", "Their information is useful."},
        {kItalian, kEnglish, "Informazioni sullo stato del sistema.", "Information on the state of the system."},
        {kItalian, kEnglish, "\xC3\x88 stato facile.", "It was easy."},
        {kItalian, kEnglish, "Il file viene letto da parte del programma.", "The file is read by the program."},
        // A passive verb before its subject takes the English order;
        // "come" before a finite verb after a verb asks "how".
        {kItalian, kEnglish, "Nel menu, viene usato il comando.", "In the menu, the command is used."},
        {kItalian, kEnglish, "Vengono restituiti tutti gli indirizzi validi.", "All the valid addresses are returned."},
        {kItalian, kEnglish, "Questa sezione descrive come viene avviato il sistema.", "This section describes how the system is started."},
        {kItalian, kEnglish, "Spiega come si avvia il sistema.", "It explains how you start the system."},
        {kItalian, kEnglish, "Il file, come il programma, \xC3\xA8 grande.", "The file, as the program, is big."},
        // "si" after a prepositional phrase is still impersonal, "si" with
        // "essere" and a participle an active past; "mai" after an order
        // goes before it.
        {kItalian, kEnglish, "In questo modo si crea un nuovo account.", "In this way you create a new account."},
        {kItalian, kEnglish, "Si \xC3\xA8 cercato di spiegare il sistema.", "You tried to explain the system."},
        {kItalian, kEnglish, "Non eseguire mai il comando.", "Never run the command."},
        {kItalian, kEnglish, "Cerco il file.", "I look for the file."},
        // Nouns after prepositions and quantifiers, "ora" as "now",
        // adjectives after nouns, "il proprio" as "your".
        {kItalian, kEnglish, "Il programma \xC3\xA8 ora disponibile.", "The program is now available."},
        {kItalian, kEnglish, "Un'ora di lavoro.", "A work hour."},
        {kItalian, kEnglish, "Usare altri sistemi.", "Use other systems."},
        {kItalian, kEnglish, "Salvare il proprio file.", "Save your file."},
        {kItalian, kEnglish, "Anche se il file \xC3\xA8 grande, aprirlo.", "Even if the file is big, open it."},
        {kItalian, kEnglish, "Il server \xC3\xA8 disabilitato in modo predefinito.", "The server is disabled by default."},
        // Participles after nouns that are also verb forms, with "da" as
        // "by"; "sono" after a relative pronoun.
        {kItalian, kEnglish, "Le finestre gestite dal sistema.", "The windows managed by the system."},
        {kItalian, kEnglish, "I dischi che sono piccoli.", "The disks that are small."},
        {kItalian, kEnglish, "Sono disponibili per Linux.", "They are available for [Linux]."},
        {kItalian, kEnglish, "Sono contento.", "I am glad."},
        {kItalian, kEnglish, "Se \xC3\xA8 necessario, aprire il file.", "If it is necessary, open the file."},
        {kItalian, kEnglish, "Il file \xC3\xA8 grande e funziona.", "The file is big and works."},
        {kItalian, kEnglish, "Ci si sposta tra le finestre.", "You move between the windows."},
        // A name after a noun goes before it; "esistere" before its subject
        // and "ecco" before a plural are "there are", "here are".
        {kItalian, kEnglish, "Il kernel Linux \xC3\xA8 grande.", "The [Linux] kernel is big."},
        {kItalian, kEnglish, "Il sistema Debian usa il kernel.", "The [Debian] system uses the kernel."},
        {kItalian, kEnglish, "Esistono strumenti per recuperare dati.", "There are tools to recover data."},
        {kItalian, kEnglish, "Esiste un comando per questo.", "There is a command for this."},
        {kItalian, kEnglish, "Ecco alcuni pacchetti.", "Here are some packages."},
        {kItalian, kEnglish, "Usare quest'altro comando.", "Use this other command."},
        // Plural articles before nouns of one form; adverbs inside passives
        // and after verbs; a verb between a noun and an article.
        {kItalian, kEnglish, "I file vengono spesso copiati.", "The files are copied often."},
        {kItalian, kEnglish, "Le directory sono piccole.", "The directories are small."},
        {kItalian, kEnglish, "Viene spesso usato il comando.", "The command is used often."},
        {kItalian, kEnglish, "La shell legge una riga.", "The shell reads a row."},
        {kItalian, kEnglish, "A differenza della shell, il programma \xC3\xA8 lento.", "Unlike the shell, the program is slow."},
        // "ecco" before an adjective and a plural noun; "permettere a"
        // someone; "come" after a noun before examples; "suo" of things.
        {kItalian, kEnglish, "Ecco alcuni interessanti esempi.", "Here are some interesting examples."},
        {kItalian, kEnglish, "Il sistema permette agli utenti di leggere il file.", "The system allows the users to read the file."},
        {kItalian, kEnglish, "Usare una directory come /tmp.", "Use a directory such as /tmp."},
        {kItalian, kEnglish, "Si consideri questo documento come un riferimento.", "You consider this document as a reference."},
        {kItalian, kEnglish, "Il suo archivio \xC3\xA8 grande.", "Its archive is big."},
        // "da" after a passive, also past an adverb, and after a participle
        // that could be an adjective, is "by".
        {kItalian, kEnglish, "La configurazione \xC3\xA8 definita dalle variabili.", "The configuration is defined by the variables."},
        {kItalian, kEnglish, "Il bug viene solitamente evitato dal programma.", "The bug is avoided usually by the program."},
        {kItalian, kEnglish, "\xC3\x88 usato di frequente dalla libreria.", "It is used frequently by the library."},
        // English words of Italian computing texts are read as they are; a
        // noun right after a noun goes before it.
        {kItalian, kEnglish, "L'utente root usa il device.", "The root user uses the device."},
        {kItalian, kEnglish, "Il pacchetto software \xC3\xA8 grande.", "The software package is big."},
        {kItalian, kEnglish, "La directory home \xC3\xA8 grande.", "The home directory is big."},
        // Words derived from verbs and adjectives that no entry lists.
        {kItalian, kEnglish, "Un file contenente dati.", "A file containing data."},
        {kItalian, kEnglish, "Il partizionamento del disco.", "The partitioning of the disk."},
        {kItalian, kEnglish, "Una casa bellissima.", "A beautiful house."},
        // Verbs of the irregular families.
        {kItalian, kEnglish, "Ha rimosso il pacchetto.", "It removed the package."},
        {kItalian, kEnglish, "Il programma imposta il valore.", "The program sets the value."},
        {kItalian, kEnglish, "Il posto \xC3\xA8 grande.", "The place is big."},
        {kItalian, kEnglish, "Il file \xC3\xA8 trattato come testo.", "The file is treated as text."},
        {kItalian, kEnglish, "Il comando estrae i dati.", "The command extracts the data."},
        {kItalian, kEnglish, "Il programma produce un errore.", "The program produces an error."},
        {kItalian, kEnglish, "Il testo \xC3\xA8 stato espresso.", "The text was expressed."},
        // Portuguese to English.
        {kPortuguese, kEnglish, "O carro vermelho.", "The red car."},
        {kPortuguese, kEnglish, "Os c\xC3\xA3""es pequenos comem o p\xC3\xA3o.", "The small dogs eat the bread."},
        {kPortuguese, kEnglish, "A mulher comprou o livro.", "The woman bought the book."},
        {kPortuguese, kEnglish, "Eu n\xC3\xA3o vejo o c\xC3\xA3o.", "I don't see the dog."},
        {kPortuguese, kEnglish, "Voc\xC3\xAA v\xC3\xAA o gato?", "Do you see the cat?"},
        {kPortuguese, kEnglish, "O c\xC3\xA3o o v\xC3\xAA.", "The dog sees him."},
        {kPortuguese, kEnglish, "Tenho comido.", "I have eaten."},
        {kPortuguese, kEnglish, "N\xC3\xA3o tenho comido.", "I have not eaten."},
        {kPortuguese, kEnglish, "A mulher tinha comido o p\xC3\xA3o.", "The woman had eaten the bread."},
        {kPortuguese, kEnglish, "Comem o p\xC3\xA3o.", "They eat the bread."},
        {kPortuguese, kEnglish, "O livro que vejo.", "The book that I see."},
        {kPortuguese, kEnglish, "Eu gosto do livro.", "I like the book."},
        {kPortuguese, kEnglish, "O arquivo n\xC3\xA3o foi encontrado.", "The file was not found."},
        {kPortuguese, kEnglish, "Deseja salvar as altera\xC3\xA7\xC3\xB5""es?", "Do you want to save the changes?"},
        {kPortuguese, kEnglish, "Tenho que ir.", "I must go."},
        {kPortuguese, kEnglish, "N\xC3\xA3o posso abrir o arquivo.", "I cannot open the file."},
        {kPortuguese, kEnglish, "Abra o arquivo.", "Open the file."},
        {kPortuguese, kEnglish, "Quero comer o p\xC3\xA3o.", "I want to eat the bread."},
        // An article before a possessive belongs to it; demonstratives and
        // quantifiers are read in every form.
        {kPortuguese, kEnglish, "O seu nome \xC3\xA9 curto.", "Your name is short."},
        {kPortuguese, kEnglish, "Estas op\xC3\xA7\xC3\xB5""es s\xC3\xA3o boas.", "These options are good."},
        {kPortuguese, kEnglish, "Algumas pessoas preferem o terminal.", "Some people prefer the terminal."},
        // "a" before an infinitive; "estar a" as the progressive.
        {kPortuguese, kEnglish, "Ela come\xC3\xA7ou a ler o livro.", "She began to read the book."},
        {kPortuguese, kEnglish, "Estou a ler o livro.", "I am reading the book."},
        // "se": reflexive, impersonal, passive, and "if" with the future
        // subjunctive, whose subject is "you" when none is written.
        {kPortuguese, kEnglish, "N\xC3\xA3o se esque\xC3\xA7""a de fechar a porta.", "Don't forget to close the door."},
        {kPortuguese, kEnglish, "Pode-se usar o editor.", "You can use the editor."},
        {kPortuguese, kEnglish, "Usa-se este comando para copiar ficheiros.", "This command is used to copy files."},
        {kPortuguese, kEnglish, "Se o ficheiro existir, apague-o.", "If the file exists, erase it."},
        {kPortuguese, kEnglish, "Se necessitar de ajuda, leia o manual.", "If you need help, read the manual."},
        // Participles after a noun, "by" after them; gerunds after a
        // preposition and "ao".
        {kPortuguese, kEnglish, "O ficheiro criado pelo programa \xC3\xA9 grande.", "The file created by the program is big."},
        {kPortuguese, kEnglish, "Ele saiu sem fechar a porta.", "He went out without closing the door."},
        {kPortuguese, kEnglish, "Ao abrir o ficheiro, o programa mostra uma mensagem.", "When opening the file, the program shows a message."},
        // "haver" and "existir": "there is"; "nos" before a noun phrase.
        {kPortuguese, kEnglish, "H\xC3\xA1 v\xC3\xA1rios ficheiros no diret\xC3\xB3rio.", "There are several files in the directory."},
        {kPortuguese, kEnglish, "N\xC3\xA3o existe nenhuma linha.", "There is no line."},
        {kPortuguese, kEnglish, "Nos sistemas modernos, isto \xC3\xA9 f\xC3\xA1""cil.", "In the modern systems, this is easy."},
        // A noun with "de" and a bare noun is an English compound; a phrase
        // that holds a contraction is met in the split words.
        {kPortuguese, kEnglish, "O sistema de ficheiros est\xC3\xA1 cheio.", "The file system is full."},
        {kPortuguese, kEnglish, "No entanto, ele come.", "However, he eats."},
        // The spelling before the reform, with its silent consonants; verbs
        // with a vowel change in the stem, adjectives in -vel.
        {kPortuguese, kEnglish, "A ac\xC3\xA7\xC3\xA3o directa.", "The direct action."},
        {kPortuguese, kEnglish, "As arquitecturas activas.", "The active architectures."},
        {kPortuguese, kEnglish, "O programa consome muita mem\xC3\xB3ria.", "The program consumes much memory."},
        {kPortuguese, kEnglish, "Isto previne erros.", "This prevents errors."},
        {kPortuguese, kEnglish, "O programa introduz erros.", "The program introduces errors."},
        {kPortuguese, kEnglish, "As op\xC3\xA7\xC3\xB5""es poss\xC3\xADveis.", "The possible options."},
        // Adverbs in "-mente" from the adjective they are made of; "em"
        // fused with "alguns".
        {kPortuguese, kEnglish, "Tradicionalmente, o sistema \xC3\xA9 simples.", "Traditionally, the system is simple."},
        {kPortuguese, kEnglish, "Possivelmente, ele come.", "Possibly, he eats."},
        {kPortuguese, kEnglish, "Isto \xC3\xA9 basicamente f\xC3\xA1""cil.", "This is basically easy."},
        {kPortuguese, kEnglish, "Nalguns sistemas, isto \xC3\xA9 f\xC3\xA1""cil.", "In some systems, this is easy."},
        // An infinitive that opens the sentence as its subject; "dele" as
        // the owner; no article before a name; a clitic of the infinitive;
        // a verb form that is an adjective too, read by what follows it.
        {kPortuguese, kEnglish, "Ler um ficheiro altera o atributo.", "Reading a file changes the attribute."},
        {kPortuguese, kEnglish, "O menu dele \xC3\xA9 simples.", "Its menu is simple."},
        {kPortuguese, kEnglish, "Com o Linux, isto funciona.", "With [Linux], this works."},
        {kPortuguese, kEnglish, "O utilizador precisa de se tornar administrador.", "The user needs to become administrator."},
        {kPortuguese, kEnglish, "A op\xC3\xA7\xC3\xA3o ativa \xC3\xA9 boa.", "The active option is good."},
        {kPortuguese, kEnglish, "Os grupos disponibilizados pelo sistema.", "The groups provided by the system."},
        // The verb's own number, whatever noun stands nearest; a chain of
        // nouns with "de"; the superlative; "ir" with an infinitive; "se"
        // as "if" between two verbs; "todos" before an article.
        {kPortuguese, kEnglish, "A lista de pacotes est\xC3\xA1 vazia.", "The list of packages is empty."},
        {kPortuguese, kEnglish, "As ferramentas de gest\xC3\xA3o de pacotes s\xC3\xA3o boas.", "The package management tools are good."},
        {kPortuguese, kEnglish, "O lan\xC3\xA7""amento mais recente \xC3\xA9 bom.", "The most recent release is good."},
        {kPortuguese, kEnglish, "Ele vai instalar o pacote.", "He will install the package."},
        {kPortuguese, kEnglish, "Os utilizadores iriam querer o pacote.", "The users would want the package."},
        {kPortuguese, kEnglish, "Determine se podem distribuir os pacotes.", "Determine if they can distribute the packages."},
        {kPortuguese, kEnglish, "Todos os pacotes est\xC3\xA3o instalados.", "All the packages are installed."},
        // "a" with an infinitive after a noun phrase: the gerund; a name
        // after its noun goes before it; "vamos" with an infinitive at the
        // start; "como" after "aprender"; an adjective after a bare noun.
        {kPortuguese, kEnglish, "Arranque o sistema a usar o CD de instala\xC3\xA7\xC3\xA3o.", "Boot the system using the installation CD."},
        {kPortuguese, kEnglish, "O sistema APT escolhe a vers\xC3\xA3o.", "The [APT] system chooses the version."},
        {kPortuguese, kEnglish, "Vamos aprender como o sistema funciona.", "Let's learn how the system works."},
        {kPortuguese, kEnglish, "Pacotes bin\xC3\xA1rios s\xC3\xA3o inseguros.", "Binary packages are insecure."},
        {kPortuguese, kEnglish, "Isto funciona mesmo se o disco estiver danificado.", "This works even if the disk is damaged."},
        // "ter de" is "must", never a perfect; a bare participle goes before
        // its noun; two adjectives keep their distance from the noun.
        {kPortuguese, kEnglish, "Tem de criar o ficheiro.", "You must create the file."},
        {kPortuguese, kEnglish, "A palavra-passe encriptada \xC3\xA9 segura.", "The encrypted password is sure."},
        {kPortuguese, kEnglish, "Os privil\xC3\xA9gios administrativos necess\xC3\xA1rios.", "The necessary administrative privileges."},
        // A passive with an adverb before its participle; "you" for a modal
        // after a comma or an adverb; "carregar em" a key; common nouns
        // read by their first sense.
        {kPortuguese, kEnglish, "O nome \xC3\xA9 geralmente escolhido pelo utilizador.", "The name usually is chosen by the user."},
        {kPortuguese, kEnglish, "Se quiser, pode sair.", "If you want, you can go out."},
        {kPortuguese, kEnglish, "Carregue na tecla Enter.", "Press the Enter key."},
        {kPortuguese, kEnglish, "O programa carrega o m\xC3\xB3""dulo.", "The program loads the module."},
        {kPortuguese, kEnglish, "Os ficheiros de configura\xC3\xA7\xC3\xA3o.", "The configuration files."},
        // A modal and its infinitive with an adverb between them; a subject
        // pronoun before an adverb.
        {kPortuguese, kEnglish, "Pode provavelmente adicionar suporte.", "Probably you can add support."},
        {kPortuguese, kEnglish, "Eu sempre leio o manual.", "I always read the manual."},
        // German to English: "nicht", the perfect's participle joined to
        // its auxiliary, a question opened by the verb.
        {kGerman, kEnglish, "Das rote Auto.", "The red car."},
        {kGerman, kEnglish, "Die kleinen Hunde essen das Brot.", "The small dogs eat the bread."},
        {kGerman, kEnglish, "Ich sehe den Hund nicht.", "I don't see the dog."},
        {kGerman, kEnglish, "Die Frau hat das Buch gekauft.", "The woman bought the book."},
        {kGerman, kEnglish, "Ich habe das Buch \xC3\xBC""bersetzt.", "I translated the book."},
        {kGerman, kEnglish, "Er schloss die T\xC3\xBCr.", "He closed the door."},
        {kGerman, kEnglish, "Er hat die T\xC3\xBCr geschlossen.", "He closed the door."},
        {kGerman, kEnglish, "Die T\xC3\xBCr ist geschlossen.", "The door is closed."},
        {kGerman, kEnglish, "Sie war klein.", "She was small."},
        {kGerman, kEnglish, "Sie sieht den Hund.", "She sees the dog."},
        {kGerman, kEnglish, "Die Datei wurde nicht gefunden.", "The file was not found."},
        {kGerman, kEnglish, "Ich muss gehen.", "I must go."},
        {kGerman, kEnglish, "Ich kann die Datei nicht \xC3\xB6""ffnen.", "I cannot open the file."},
        {kGerman, kEnglish, "Er wird das Buch kaufen.", "He will buy the book."},
        {kGerman, kEnglish, "\xC3\x96""ffnen Sie die Datei.", "Open the file."},
        {kGerman, kEnglish, "M\xC3\xB6""chten Sie die \xC3\x84nderungen speichern?", "Do you want to save the changes?"},
        {kGerman, kEnglish, "Kannst du die Datei \xC3\xB6""ffnen?", "Can you open the file?"},
        {kGerman, kEnglish, "Siehst du die Katze?", "Do you see the cat?"},
        {kGerman, kEnglish, "Ich sehe, dass die Frau das Brot isst.", "I see that the woman eats the bread."},
        {kGerman, kEnglish, "Ich wei\xC3\x9F, dass der Hund schl\xC3\xA4""ft.", "I know that the dog sleeps."},
        // A German compound that no dictionary holds is cut into known
        // parts and written as an English compound; its head keeps the
        // compound's grammar, and a name before a hyphen stays as written.
        {kGerman, kEnglish, "Ich \xC3\xB6""ffne die Installationsdatei.", "I open the installation file."},
        {kGerman, kEnglish, "Die Kaffeetassen sind klein.", "The coffee cups are small."},
        {kGerman, kEnglish, "Der Paket-Manager ist neu.", "The package manager is new."},
        {kGerman, kEnglish, "Der Ubuntu-Rechner ist neu.", "The Ubuntu machine is new."},
        // A separable verb, its prefix joined to the finite verb at the end
        // of a subordinate clause or standing last in a main clause; the
        // main clause after a subordinate clause or an opening adverb has
        // its subject first again.
        {kGerman, kEnglish, "Er zeigt die Datei an.", "He displays the file."},
        {kGerman, kEnglish, "Der Mann macht die T\xC3\xBCr auf.", "The man opens the door."},
        {kGerman, kEnglish, "Wenn er die T\xC3\xBCr aufmacht, sieht er den Hund.", "If he opens the door, he sees the dog."},
        {kGerman, kEnglish, "Dann sieht er den Hund.", "Then he sees the dog."},
        // A modal or "haben" far from the infinitive or participle that
        // closes the clause; "k\xC3\xB6nnen" in the plural is "can".
        {kGerman, kEnglish, "Wir k\xC3\xB6nnen die Datei in dem neuen Verzeichnis \xC3\xB6""ffnen.", "We can open the file in the new directory."},
        {kGerman, kEnglish, "Ich habe das Buch gestern in dem gro\xC3\x9F""en Laden gekauft.", "I bought the book yesterday in the big store."},
        {kGerman, kEnglish, "Er konnte die Datei \xC3\xB6""ffnen.", "He could open the file."},
        // "es gibt", relative clauses opened by a form of "der", an
        // infinitive written as a noun, and a clause ending in an
        // infinitive and its modal.
        {kGerman, kEnglish, "Es gibt ein Problem.", "There is a problem."},
        {kGerman, kEnglish, "Dann gibt es ein Problem.", "Then there is a problem."},
        {kGerman, kEnglish, "Die Datei, die er liest, ist alt.", "The file, which he reads, is old."},
        {kGerman, kEnglish, "Er hat einen Namen, der die Buchstaben enth\xC3\xA4lt.", "He has a name, which contains the letter."},
        {kGerman, kEnglish, "Er hat einen Namen, der jegliche Buchstaben enthalten kann.", "He has a name, which can contain any letter."},
        {kGerman, kEnglish, "Das Lesen einer Datei ist gut.", "Reading a file is good."},
        // The spelling before the reform ("mu\xC3\x9F", "da\xC3\x9F") beside the
        // current one, a clause of any length with its verb last, "um ...
        // zu", and "Bitte" before an order.
        {kGerman, kEnglish, "Er mu\xC3\x9F gehen.", "He must go."},
        {kGerman, kEnglish, "Er wei\xC3\x9F, da\xC3\x9F es gut ist.", "He knows that it is good."},
        {kGerman, kEnglish, "Die Stra\xC3\x9F""e ist gro\xC3\x9F.", "The street is big."},
        {kGerman, kEnglish, "Wenn das Programm die Datei in dem Verzeichnis findet, ist es gut.", "If the program finds the file in the directory, it is good."},
        {kGerman, kEnglish, "Um die Datei zu \xC3\xB6""ffnen, klicken Sie hier.", "To open the file, you click here."},
        {kGerman, kEnglish, "Bitte \xC3\xB6""ffnen Sie die Datei.", "Please open the file."},
        {kGerman, kEnglish, "Ich wei\xC3\x9F, dass er die Datei \xC3\xB6""ffnen kann.", "I know that he can open the file."},
        // A genitive after a noun takes "of"; plurals with an umlaut in the
        // last part of a compound and in -en of nouns in -o are known.
        {kGerman, kEnglish, "Die Farbe des Systems ist rot.", "The color of the system is red."},
        {kGerman, kEnglish, "Die Farbe der Datei ist rot.", "The color of the file is red."},
        {kGerman, kEnglish, "Die L\xC3\xA4nge des Pfads ist gut.", "The length of the path is good."},
        {kGerman, kEnglish, "Die Farbe des Systemes ist rot.", "The color of the system is red."},
        {kGerman, kEnglish, "Die Ausdr\xC3\xBC""cke sind neu.", "The expressions are new."},
        {kGerman, kEnglish, "Die Konten sind neu.", "The accounts are new."},
        // Declined determiners and the strong verbs of the "halten" family.
        {kGerman, kEnglish, "Welche Dateien sind neu?", "Which files are new?"},
        {kGerman, kEnglish, "Er sieht alle Dateien in allen Verzeichnissen.", "He sees all files in all directories."},
        {kGerman, kEnglish, "Jede Datei ist neu.", "Every file is new."},
        {kGerman, kEnglish, "Es enth\xC3\xA4lt die Datei.", "It contains the file."},
        {kGerman, kEnglish, "Er geht nach Hause.", "He goes home."},
        {kGerman, kEnglish, "Er spricht mit den Leuten.", "He speaks with the people."},
        {kGerman, kEnglish, "Er nimmt denselben Weg.", "He takes the same way."},
        // German to French.
        {kGerman, kFrench, "Das rote Auto ist gro\xC3\x9F.", "La voiture rouge est grande."},
        {kGerman, kFrench, "Die kleinen Hunde essen das Brot.", "Les petits chiens mangent le pain."},
        {kGerman, kFrench, "Ich sehe den Hund nicht.", "Je ne vois pas le chien."},
        {kGerman, kFrench, "Die Frau hat das Buch gekauft.", "La femme a achet\xC3\xA9 le livre."},
        {kGerman, kFrench, "Siehst du die Katze?", "Est-ce que tu vois le chat?"},
        {kGerman, kFrench, "Ich sehe, dass die Frau das Brot isst.", "Je vois que la femme mange le pain."},
        // A German compound becomes its head, then "de" and the other part;
        // the head gives the gender.
        {kGerman, kFrench, "Ich \xC3\xB6""ffne die Installationsdatei.", "J'ouvre le fichier d'installation."},
        {kGerman, kFrench, "Die Kaffeetassen sind klein.", "Les tasses de caf\xC3\xA9 sont petites."},
        {kGerman, kFrench, "Der Paket-Manager ist neu.", "Le gestionnaire de paquet est nouveau."},
        // Everyday verbs and adjectives of German text are known.
        {kGerman, kFrench, "Wir diskutieren das Problem.", "Nous discutons le probl\xC3\xA8me."},
        {kGerman, kFrench, "Er korrigiert den Fehler.", "Il corrige l'erreur."},
        {kGerman, kFrench, "Das Programm ist kostenpflichtig.", "Le programme est payant."},
        {kGerman, kFrench, "Es gibt eine Datei.", "Il y a un fichier."},
        // "selbe" of "dieselbe", "denselben" after the article.
        {kGerman, kFrench, "Er nimmt dieselbe Datei.", "Il prend le m\xC3\xAAme fichier."},
        {kGerman, kFrench, "Er nimmt denselben Weg.", "Il prend le m\xC3\xAAme chemin."},
        {kGerman, kFrench, "Der Ubuntu-Rechner ist neu.", "La machine Ubuntu est nouvelle."},
        // The German preterite is the pass\xC3\xA9 compos\xC3\xA9; "sie" with a verb
        // in the singular is "elle", the polite "Sie" takes its verb in
        // the second person plural.
        {kGerman, kFrench, "Er schloss die T\xC3\xBCr.", "Il a ferm\xC3\xA9 la porte."},
        {kGerman, kFrench, "Wir a\xC3\x9F""en das Brot.", "Nous avons mang\xC3\xA9 le pain."},
        {kGerman, kFrench, "Sie war klein.", "Elle \xC3\xA9tait petite."},
        {kGerman, kFrench, "Sie isst.", "Elle mange."},
        {kGerman, kFrench, "Sie essen.", "Vous mangez."},
        // Modals and "werden" with their infinitive or participle, "es
        // gibt", relative clauses, a main clause after a subordinate one,
        // and the genitive with "du", "de la" and "des".
        {kGerman, kFrench, "Ich kann die Datei \xC3\xB6""ffnen.", "Je peux ouvrir le fichier."},
        {kGerman, kFrench, "Er wird das Buch kaufen.", "Il ach\xC3\xA8tera le livre."},
        {kGerman, kFrench, "Die Datei wurde gefunden.", "Le fichier a \xC3\xA9t\xC3\xA9 trouv\xC3\xA9."},
        {kGerman, kFrench, "Es gibt ein Problem.", "Il y a un probl\xC3\xA8me."},
        {kGerman, kFrench, "Der Mann, der die T\xC3\xBCr \xC3\xB6""ffnet, ist alt.", "L'homme, qui ouvre la porte, est vieux."},
        {kGerman, kFrench, "Wenn er die T\xC3\xBCr aufmacht, sieht er den Hund.", "S'il ouvre la porte, il voit le chien."},
        {kGerman, kFrench, "Die Farbe des Systems ist rot.", "La couleur du syst\xC3\xA8me est rouge."},
        {kGerman, kFrench, "Die Farbe der T\xC3\xBCr ist rot.", "La couleur de la porte est rouge."},
        {kGerman, kFrench, "Er wei\xC3\x9F, dass es gut ist.", "Il sait qu'il est bon."},
        {kGerman, kFrench, "Ich habe das Buch gestern in dem gro\xC3\x9F""en Laden gekauft.", "J'ai achet\xC3\xA9 le livre hier dans le grand magasin."},
        // French to German.
        {kFrench, kGerman, "La voiture rouge.", "Das rote Auto."},
        {kFrench, kGerman, "L'homme mange.", "Der Mann isst."},
        {kFrench, kGerman, "Je vois une voiture rouge.", "Ich sehe ein rotes Auto."},
        {kFrench, kGerman, "Est-ce que le chien voit le chat?", "Sieht der Hund die Katze?"},
        {kFrench, kGerman, "Les petits chiens mangent le pain.", "Die kleinen Hunde essen das Brot."},
        {kFrench, kGerman, "Je ne vois pas le chien.", "Ich sehe den Hund nicht."},
        {kFrench, kGerman, "La femme a achet\xC3\xA9 le livre.", "Die Frau hat das Buch gekauft."},
        {kFrench, kGerman, "Je vois que la femme mange le pain.", "Ich sehe, dass die Frau das Brot isst."},
        {kFrench, kGerman, "L'homme parle avec le chien.", "Der Mann spricht mit dem Hund."},
        {kFrench, kGerman, "Le paquet est dans la nouvelle version.", "Das Paket ist in der neuen Version."},
        {kFrench, kGerman, "La couleur de la voiture rouge est belle.", "Die Farbe des roten Autos ist sch\xC3\xB6n."},
        // French determiners and possessives in all their forms, "il y a",
        // and "tous les" as "alle" without an article.
        {kFrench, kGerman, "Cette maison est grande.", "Dieses Haus ist gro\xC3\x9F."},
        {kFrench, kGerman, "Ses fichiers sont grands.", "Seine Dateien sind gro\xC3\x9F."},
        {kFrench, kGerman, "Il y a un probl\xC3\xA8me.", "Es gibt ein Problem."},
        {kFrench, kGerman, "Il voit tous les fichiers.", "Er sieht alle Dateien."},
        // "\xC3\xAA""tre" with the participle of a verb that takes "avoir" is the
        // passive; "de" between nouns without an article orders them as a
        // German compound; "Veuillez" asks politely.
        {kFrench, kGerman, "Le fichier est lu.", "Die Datei wird gelesen."},
        {kFrench, kGerman, "Le fichier a \xC3\xA9t\xC3\xA9 utilis\xC3\xA9.", "Die Datei ist benutzt worden."},
        {kFrench, kGerman, "Il est venu.", "Er ist gekommen."},
        // The passive keeps "ne ... pas" around its auxiliary.
        {kFrench, kGerman, "Le fichier n'a pas \xC3\xA9t\xC3\xA9 utilis\xC3\xA9.", "Die Datei ist nicht benutzt worden."},
        {kFrench, kGerman, "Ces formats ne sont pas pris en charge.", "Diese Formate werden nicht unterst\xC3\xBCtzt."},
        {kFrench, kGerman, "Il n'est pas venu.", "Er ist nicht gekommen."},
        // "nicht" stands before a predicate adjective or a participle read
        // as one, and after the object of a full verb.
        {kFrench, kGerman, "Ce fichier n'est pas disponible.", "Diese Datei ist nicht verf\xC3\xBCgbar."},
        {kFrench, kGerman, "La maison n'est pas grande.", "Das Haus ist nicht gro\xC3\x9F."},
        {kFrench, kGerman, "Ce fichier n'est pas utilis\xC3\xA9.", "Diese Datei ist nicht verwendet."},
        {kFrench, kGerman, "Je ne vois pas le fichier.", "Ich sehe die Datei nicht."},
        {kFrench, kGerman, "Un nom de paquet est indiqu\xC3\xA9 par son nom.", "Ein Paket Name wird von seinem Namen angegeben."},
        {kFrench, kGerman, "Veuillez prendre ce document.", "Bitte nehmen Sie dieses Dokument."},
    });
}

// Negation is never lost nor doubled: "not", "never", "nothing", "nobody",
// "no" before a noun and "there is no" into each language, and the
// negative words of each language into English.
TEST_F(OtherDirectionsTest, NegationKept) {
    Check({
        {kEnglish, kFrench, "The file could not be opened.", "Le fichier n'a pas pu \xC3\xAAtre ouvert."},
        {kEnglish, kFrench, "He never eats meat.", "Il ne mange jamais viande."},
        {kEnglish, kFrench, "There is no file.", "Il n'y a aucun fichier."},
        {kEnglish, kFrench, "Nothing happened.", "Rien n'est arriv\xC3\xA9."},
        {kEnglish, kFrench, "Nobody came.", "Personne n'est venu."},
        {kEnglish, kFrench, "I have no money.", "Je n'ai aucun argent."},
        {kEnglish, kFrench, "We won't go.", "Nous n'irons pas."},
        {kEnglish, kItalian, "He never eats meat.", "Non mangia mai carne."},
        {kEnglish, kItalian, "There is no file.", "Non c'\xC3\xA8 file."},
        {kEnglish, kItalian, "I have no money.", "Non ho denaro."},
        {kEnglish, kItalian, "Nobody came.", "Nessuno \xC3\xA8 venuto."},
        {kEnglish, kItalian, "She does not know.", "Non sa."},
        {kEnglish, kPortuguese, "The file could not be opened.", "O arquivo n\xC3\xA3o p\xC3\xB4""de ser aberto."},
        {kEnglish, kPortuguese, "There is no file.", "N\xC3\xA3o h\xC3\xA1 arquivo."},
        {kEnglish, kPortuguese, "I have no money.", "Eu n\xC3\xA3o tenho dinheiro."},
        {kEnglish, kPortuguese, "Nobody came.", "Ningu\xC3\xA9m veio."},
        {kEnglish, kGerman, "The file could not be opened.", "Die Datei konnte nicht ge\xC3\xB6""ffnet werden."},
        {kEnglish, kGerman, "He never eats meat.", "Er isst nie Fleisch."},
        {kEnglish, kGerman, "There is no file.", "Es gibt keine Datei."},
        {kEnglish, kGerman, "I have no money.", "Ich habe kein Geld."},
        {kEnglish, kGerman, "Nothing happened.", "Nichts passierte."},
        {kEnglish, kGerman, "We won't go.", "Wir werden nicht gehen."},
        {kFrench, kEnglish, "Je ne vois rien.", "I see nothing."},
        {kFrench, kEnglish, "Personne n'est venu.", "Nobody came."},
        {kFrench, kEnglish, "Je ne le vois pas.", "I don't see him."},
        {kItalian, kEnglish, "Non vedo niente.", "I see nothing."},
        {kItalian, kEnglish, "Nessuno \xC3\xA8 venuto.", "Nobody came."},
        {kItalian, kEnglish, "Non vedo il cane.", "I don't see the dog."},
        {kPortuguese, kEnglish, "N\xC3\xA3o vejo nada.", "I see nothing."},
        {kPortuguese, kEnglish, "Ningu\xC3\xA9m veio.", "Nobody came."},
        {kGerman, kEnglish, "Ich sehe nichts.", "I see nothing."},
        {kGerman, kEnglish, "Niemand kam.", "Nobody came."},
        {kGerman, kEnglish, "Ich habe kein Geld.", "I have no money."},
        {kGerman, kFrench, "Es gibt keine Datei.", "Il n'y a aucun fichier."},
        {kGerman, kFrench, "Ich sehe keine L\xC3\xB6sung.", "Je ne vois aucune solution."},
        {kGerman, kFrench, "Heute habe ich keine Zeit.", "Aujourd'hui je n'ai aucun temps."},
        {kGerman, kFrench, "Kein Programm funktioniert.", "Aucun programme ne fonctionne."},
    });
}

// "below" and "above" with no noun phrase after them are adverbs that place
// a thing in the text ("the table below"), not prepositions left without
// their object; before a noun phrase they stay prepositions.
TEST_F(OtherDirectionsTest, BelowAndAboveWithoutObject) {
    constexpr int32_t kSpanish = kSpanishId;
    Check({
        {kEnglish, kSpanish, "The table below shows the results.", "La tabla de abajo muestra los resultados."},
        {kEnglish, kFrench, "The table below shows the results.", "Le tableau ci-dessous montre les r\xC3\xA9sultats."},
        {kEnglish, kItalian, "The table below shows the results.", "La tabella sotto mostra i risultati."},
        {kEnglish, kPortuguese, "The table below shows the results.", "A tabela abaixo mostra os resultados."},
        {kEnglish, kGerman, "The table below shows the results.", "Die Tabelle unten zeigt die Ergebnisse."},
        {kEnglish, kSpanish, "The figure above shows the menu.", "La figura de arriba muestra el men\xC3\xBA."},
        {kEnglish, kFrench, "The figure above shows the menu.", "La figure ci-dessus montre le menu."},
        {kEnglish, kPortuguese, "The figure above shows the menu.", "A figura acima mostra o menu."},
        {kEnglish, kGerman, "The figure above shows the menu.", "Die Abbildung oben zeigt das Men\xC3\xBC."},
        {kEnglish, kSpanish, "See the list below.", "Vea la lista de abajo."},
        {kEnglish, kFrench, "See the list below.", "Consultez la liste ci-dessous."},
        {kEnglish, kPortuguese, "See the list below.", "Veja a lista abaixo."},
        {kEnglish, kGerman, "See the list below.", "Sehen Sie die Liste unten."},
        {kEnglish, kSpanish, "Click below.", "Haga clic abajo."},
        {kEnglish, kSpanish, "The key is below the book.", "La tecla est\xC3\xA1 debajo del libro."},
        {kEnglish, kFrench, "The key is below the book.", "La cl\xC3\xA9 est au-dessous du livre."},
        {kEnglish, kPortuguese, "The key is below the book.", "A chave est\xC3\xA1 abaixo do livro."},
        {kEnglish, kGerman, "The key is below the book.", "Der Schl\xC3\xBCssel ist unter dem Buch."},
    });
}

// A German preposition of place takes the accusative where it says where
// to (after a verb of placing and its object, after a click) and the dative
// where it says where something is.
TEST_F(OtherDirectionsTest, GermanWhereToTakesAccusative) {
    Check({
        {kEnglish, kGerman, "Put it on the table.", "Stellen Sie es auf den Tisch."},
        {kEnglish, kGerman, "He puts the book on the table.", "Er stellt das Buch auf den Tisch."},
        {kEnglish, kGerman, "Put the red book on the small table.", "Stellen Sie das rote Buch auf den kleinen Tisch."},
        {kEnglish, kGerman, "Put the keys in your bag.", "Stellen Sie die Schl\xC3\xBCssel in Ihre Tasche."},
        {kEnglish, kGerman, "He hangs the picture on the wall.", "Er h\xC3\xA4ngt das Bild auf die Wand."},
        {kEnglish, kGerman, "You click on the button.", "Sie klicken auf die Schaltfl\xC3\xA4" "che."},
        {kEnglish, kGerman, "A click on the link opens the page.", "Ein Klick auf den Link \xC3\xB6" "ffnet die Seite."},
        {kEnglish, kGerman, "The book is on the table.", "Das Buch ist auf dem Tisch."},
        {kEnglish, kGerman, "The picture hangs on the wall.", "Das Bild h\xC3\xA4ngt auf der Wand."},
        {kEnglish, kGerman, "He reads the book in the garden.", "Er liest das Buch im Garten."},
    });
}

// Ordinals keep their number: the ordinal indicator in Italian and
// Portuguese, the full stop in German, the suffix in French.
TEST_F(OtherDirectionsTest, OrdinalsKept) {
    Check({
        {kEnglish, kItalian, "The 1st and 2nd days.", "Il 1\xC2\xBA e 2\xC2\xBA giorni."},
        {kEnglish, kPortuguese, "The 1st and 2nd days.", "O 1\xC2\xBA e 2\xC2\xBA dias."},
        {kEnglish, kGerman, "The 3rd house.", "Das 3. Haus."},
        {kEnglish, kFrench, "The 1st and 2nd days.", "Le 1er et 2e jours."},
    });
}

// The English progressive is the simple tense of the verb in each
// language, negated where "be" was.
TEST_F(OtherDirectionsTest, ProgressiveIsSimpleTense) {
    Check({
        {kEnglish, kFrench, "They are playing.", "Ils jouent."},
        {kEnglish, kFrench, "I am reading the book.", "Je lis le livre."},
        {kEnglish, kFrench, "They are not playing.", "Ils ne jouent pas."},
        {kEnglish, kGerman, "They are playing.", "Sie spielen."},
        {kEnglish, kGerman, "I am reading the book.", "Ich lese das Buch."},
        {kEnglish, kGerman, "They are not playing.", "Sie spielen nicht."},
        {kEnglish, kItalian, "The children are playing in the garden.", "I bambini giocano nel giardino."},
        {kEnglish, kItalian, "They are not playing.", "Non giocano."},
        {kEnglish, kPortuguese, "I am reading the book.", "Eu leio o livro."},
        {kEnglish, kPortuguese, "They are not playing.", "Eles n\xC3\xA3o jogam."},
    });
}

// German demonstratives and possessives decline, are read in every case
// and are not taken for the verb "sein" or the pronoun "ihr".
TEST_F(OtherDirectionsTest, GermanDemonstrativesAndPossessives) {
    Check({
        {kEnglish, kGerman, "I see this man.", "Ich sehe diesen Mann."},
        {kEnglish, kGerman, "This house is big.", "Dieses Haus ist gro\xC3\x9F."},
        {kEnglish, kGerman, "I see my car.", "Ich sehe mein Auto."},
        {kEnglish, kGerman, "I see their dog.", "Ich sehe ihren Hund."},
        {kEnglish, kGerman, "He sees his dog.", "Er sieht seinen Hund."},
        {kEnglish, kGerman, "I see her.", "Ich sehe sie."},
        {kGerman, kEnglish, "Ich sehe diesen Mann.", "I see this man."},
        {kGerman, kEnglish, "Ich gehe mit meinem Hund.", "I go with my dog."},
        {kGerman, kEnglish, "Ich sehe meine Hunde.", "I see my dogs."},
        {kGerman, kEnglish, "Das ist sein Buch.", "This is his book."},
        {kGerman, kFrench, "Ich sehe diesen Mann.", "Je vois cet homme."},
        {kGerman, kFrench, "Ich gehe mit meinem Hund.", "Je vais avec mon chien."},
    });
}

} // namespace
