// English to Spanish and Spanish to English sentences through the engine
// loaded from the build's program folder: the word lists, the rules of both
// directions and the Spanish and English modules together. One row per
// construction the rules handle.
#include "engine/TransEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CodeConvert.h"
#include "core/Str16.h"
#include "platform/os/tests/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

class CProgramEngine : public CTransEngine {
public:
    using CTransEngine::LoadFor;
};

// Windows language ids.
constexpr int32_t kEnglish = 9, kSpanish = 10;

struct TRow {
    const char* source;   // UTF-8
    const char* expected; // UTF-8
};

class EnglishSpanishTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_scratch = std::make_unique<qztest::ScratchDir>();
        // The user's registry stays out of the test.
        setenv("QZ_REGISTRY_FILE", (fs::path(s_scratch->Path()) / "registry.txt").c_str(), 1);
        s_engine = std::make_unique<CProgramEngine>();
        s_engine->LoadFor(CStringDyn((fs::path(QZ_PROGRAM_DIR) / "qzpro").string().c_str()));
    }
    static void TearDownTestSuite() {
        s_engine.reset();
        unsetenv("QZ_REGISTRY_FILE");
        s_scratch.reset();
    }

    // Translates every row in one session of the direction and compares;
    // each translation must also leave no error.
    // "address" names a value of the Address option ("Familiar") that the
    // session takes instead of the direction's default.
    static void Check(int32_t source, int32_t target, const std::vector<TRow>& rows,
                      const char* address = nullptr) {
        const int32_t pair = s_engine->FindPair(source, target);
        ASSERT_GE(pair, 0) << "direction not loaded";
        const int32_t session = s_engine->OpenSession();
        s_engine->SelectPair(session, pair);
        if (address != nullptr) {
            bool set = false;
            for (int32_t i = 0; i < s_engine->OptionCount(session); ++i) {
                if (Utf8FromWin1252(StrDynFromStr16(s_engine->OptionName(session, i))) != "Address")
                    continue;
                s_engine->SetOptionByName(session, i, Str16FromStrDyn(StringDynFromUtf8(address)));
                set = true;
            }
            ASSERT_TRUE(set) << "no Address option";
        }
        for (const TRow& row : rows) {
            const CStr16 out =
                s_engine->Translate(session, Str16FromStrDyn(StringDynFromUtf8(row.source)));
            EXPECT_EQ(s_engine->TakeError(session), 0) << row.source;
            EXPECT_EQ(Utf8FromWin1252(StrDynFromStr16(out)), row.expected) << row.source;
        }
        s_engine->CloseSession(session);
    }

    static std::unique_ptr<qztest::ScratchDir> s_scratch;
    static std::unique_ptr<CProgramEngine> s_engine;
};

std::unique_ptr<qztest::ScratchDir> EnglishSpanishTest::s_scratch;
std::unique_ptr<CProgramEngine> EnglishSpanishTest::s_engine;

// Determiners and adjectives agree with the noun in gender and number;
// adjectives follow it unless their entry puts them before it, where some
// take their short form; possessives ("my", "the man's"), "a"/"de" + "el",
// numbers and units.
TEST_F(EnglishSpanishTest, NounPhrases) {
    Check(kEnglish, kSpanish, {
        {"The red house.", "La casa roja."},
        {"The red houses.", "Las casas rojas."},
        {"The new book.", "El libro nuevo."},
        {"A big dog.", "Un perro grande."},
        {"The first day.", "El primer d\xC3\xAD""a."},
        {"The good house.", "La buena casa."},
        {"The good red book.", "El buen libro rojo."},
        {"The other file.", "El otro archivo."},
        // A noun whose later senses have another gender ("form": formulario,
        // forma) agrees by the sense that is written.
        {"The form is new.", "El formulario es nuevo."},
        {"He opens the menu.", "Abre el men\xC3\xBA."},
        // A comparative before "than" keeps its degree.
        {"The car is bigger than the house.", "El coche es m\xC3\xA1s grande que la casa."},
        {"The houses are smaller than the cars.", "Las casas son m\xC3\xA1s peque\xC3\xB1""as que los coches."},
        {"My house is big.", "Mi casa es grande."},
        {"The book of the man.", "El libro del hombre."},
        {"The man's book.", "El libro del hombre."},
        {"The women's books.", "Los libros de las mujeres."},
        {"The old man's dog.", "El perro del hombre viejo."},
        {"The good man's dog.", "El perro del buen hombre."},
        {"The old women's houses.", "Las casas de las mujeres viejas."},
        {"The old man's big dog.", "El perro grande del hombre viejo."},
        // Quantities: "a lot of" agrees with its noun.
        {"He has much money.", "Tiene mucho dinero."},
        {"He has a lot of money.", "Tiene mucho dinero."},
        {"I have a lot of dogs.", "Tengo muchos perros."},
        {"He works a lot.", "Trabaja mucho."},
        {"I drink much water.", "Bebo mucha agua."},
        {"She has little money.", "Tiene poco dinero."},
        {"Little dogs run.", "Perros peque\xC3\xB1os corren."},
        // A feminine noun with a stressed "a" takes "el" and "un".
        {"The water is cold.", "El agua es fr\xC3\xAD""a."},
        {"I have a weapon.", "Tengo un arma."},
        {"The waters.", "Las aguas."},
        {"This water.", "Esta agua."},
        {"I speak to the man.", "Hablo al hombre."},
        {"There are two dogs.", "Hay dos perros."},
        {"I have 3 dogs.", "Tengo 3 perros."},
        {"The file is 5 MB.", "El archivo es 5 MB."},
    });
}

// Tense, person, negation, perfect, progressive, passive and modal verbs;
// subject pronouns are dropped, noun subjects give the verb its person.
TEST_F(EnglishSpanishTest, VerbGroups) {
    Check(kEnglish, kSpanish, {
        {"I speak Spanish.", "Hablo espa\xC3\xB1ol."},
        {"We eat the bread.", "Comemos el pan."},
        {"The man eats.", "El hombre come."},
        {"The women eat.", "Las mujeres comen."},
        {"They spoke.", "Hablaron."},
        {"I will speak.", "Hablar\xC3\xA9."},
        {"I will not eat.", "No comer\xC3\xA9."},
        {"I do not speak.", "No hablo."},
        {"He did not see the dog.", "No vio el perro."},
        {"We have eaten.", "Hemos comido."},
        {"They had opened the window.", "Hab\xC3\xAD""an abierto la ventana."},
        {"I am eating.", "Estoy comiendo."},
        {"You were speaking.", "Estabas hablando."},
        {"The window was opened.", "La ventana fue abierta."},
        {"The file was saved.", "El archivo fue guardado."},
        {"The file could not be saved.", "El archivo no pudo ser guardado."},
        {"The operation was completed successfully.", "La operaci\xC3\xB3n fue completada correctamente."},
        {"The file is saved.", "El archivo est\xC3\xA1 guardado."},
        {"I can see the house.", "Puedo ver la casa."},
        {"You must close the file.", "Debes cerrar el archivo."},
        {"We are going to open the file.", "Vamos a abrir el archivo."},
        {"I want to buy the house.", "Quiero comprar la casa."},
        // "could" is the past of "can", in a question a request; "might".
        {"I could not open the file.", "No pude abrir el archivo."},
        {"We could see it.", "Pudimos verlo."},
        {"Could you open the file?", "\xC2\xBFPodr\xC3\xAD""as abrir el archivo?"},
        {"He might see the dog.", "Podr\xC3\xAD""a ver el perro."},
        // A subject noun with its adjectives, or with the phrase of its
        // owner, gives the verb its number.
        {"The big dogs run.", "Los perros grandes corren."},
        {"The big dogs eat the bread.", "Los perros grandes comen el pan."},
        {"The books of the man are big.", "Los libros del hombre son grandes."},
        {"The man's red houses are big.", "Las casas rojas del hombre son grandes."},
        {"The book of the women is big.", "El libro de las mujeres es grande."},
        // "run" and "play" without an object.
        {"He runs.", "Corre."},
        {"Run the program.", "Ejecute el programa."},
        {"We play.", "Jugamos."},
        // "to" before a verb: infinitive, "a", "para" or "que".
        {"I work in order to win.", "Trabajo para ganar."},
        {"We play to win.", "Jugamos para ganar."},
        {"He works to buy the house.", "Trabaja para comprar la casa."},
        {"I need money to buy the house.", "Necesito dinero para comprar la casa."},
        {"I work hard to win.", "Trabajo duro para ganar."},
        {"It is easy to win.", "Es f\xC3\xA1""cil ganar."},
        {"I came to see you.", "Vine a verte."},
        {"I learn to swim.", "Aprendo a nadar."},
        {"I hope to see you.", "Espero verte."},
        {"I have to go.", "Tengo que ir."},
        {"I try to win.", "Intento ganar."},
        // An "-ing" form after a preposition or "while".
        {"An error occurred while saving the file.", "Un error ocurri\xC3\xB3 al guardar el archivo."},
        {"Close the file before saving it.", "Cierre el archivo antes de guardarlo."},
        {"He left without saving the file.", "Dej\xC3\xB3 sin guardar el archivo."},
        // "that" opening a clause is "que".
        {"I know that he eats.", "S\xC3\xA9 que come."},
        {"She says that the house is big.", "Dice que la casa es grande."},
        {"Are you sure you want to delete this file?", "\xC2\xBF""Est\xC3\xA1s seguro de que quieres eliminar este archivo?"},
        {"I am sure that he eats.", "Estoy seguro de que come."},
        {"I see that dog.", "Veo ese perro."},
        {"The men that eat the bread.", "Los hombres que comen el pan."},
        {"The book that I see.", "El libro que veo."},
        // "like" is "gustar".
        {"I like the book.", "Me gusta el libro."},
        {"We like the houses.", "Nos gustan las casas."},
        {"I do not like the book.", "No me gusta el libro."},
        {"They liked the film.", "Les gust\xC3\xB3 la pel\xC3\xAD""cula."},
        {"I like to eat.", "Me gusta comer."},
        {"I like it.", "Me gusta."},
        {"Do you like the book?", "\xC2\xBFTe gusta el libro?"},
        {"The man likes the book.", "Al hombre le gusta el libro."},
        {"The women like the houses.", "A las mujeres les gustan las casas."},
        // Passives, "found", prepositions and possessives read by their
        // neighbours.
        {"The file was not found.", "El archivo no fue encontrado."},
        {"I found the key.", "Encontr\xC3\xA9 la tecla."},
        {"My brother lives in Madrid.", "Mi hermano vive en Madrid."},
        {"I see her dog.", "Veo su perro."},
        {"I see her.", "La veo."},
        {"What time is it?", "\xC2\xBFQu\xC3\xA9 hora es?"},
    }, "Familiar");
}

// Object pronouns become clitics before the verb or joined to an
// infinitive, a gerund or an order, "se" for "le" before "lo"; a person as
// object takes "a"; questions lose "do" and take both question marks;
// program messages give formal orders.
TEST_F(EnglishSpanishTest, PronounsQuestionsAndOrders) {
    Check(kEnglish, kSpanish, {
        {"I see it.", "Lo veo."},
        {"I can see it.", "Puedo verlo."},
        {"The man sees it.", "El hombre lo ve."},
        {"Open it.", "\xC3\x81""bralo."},
        {"He gives it to me.", "Me lo da."},
        {"Send them the file.", "Env\xC3\xAD""eles el archivo."},
        {"I am buying it.", "Estoy compr\xC3\xA1ndolo."},
        {"I see the man.", "Veo al hombre."},
        {"We saw the women.", "Vimos a las mujeres."},
        {"Do you speak English?", "\xC2\xBFHablas ingl\xC3\xA9s?"},
        {"Can you see the house?", "\xC2\xBFPuedes ver la casa?"},
        {"Is the file open?", "\xC2\xBF""El archivo est\xC3\xA1 abierto?"},
        {"What do you want?", "\xC2\xBFQu\xC3\xA9 quieres?"},
        {"Who are you?", "\xC2\xBFQui\xC3\xA9n eres?"},
        {"Where is the file?", "\xC2\xBF""D\xC3\xB3nde est\xC3\xA1 el archivo?"},
        {"Open the file.", "Abra el archivo."},
        {"Please enter a name.", "Por favor introduzca un nombre."},
        {"Click OK.", "Haga clic en Aceptar."},
        {"Click Cancel.", "Haga clic en Cancelar."},
        {"Click the button.", "Haga clic en el bot\xC3\xB3n."},
        // "your" in a formal order is "su".
        {"Enter your password.", "Introduzca su contrase\xC3\xB1""a."},
        {"Save your changes.", "Guarde sus cambios."},
        {"I see your dog.", "Veo tu perro."},
    }, "Familiar");
}

// The Address option chooses the Spanish "you": its default, the formal
// "usted", speaks to the reader in the third person with "su", as manuals
// and program messages do.
TEST_F(EnglishSpanishTest, FormalAddress) {
    Check(kEnglish, kSpanish, {
        {"You can open the file.", "Puede abrir el archivo."},
        {"You are ready.", "Est\xC3\xA1 listo."},
        {"I see your dog.", "Veo su perro."},
        {"I will help you.", "Lo ayudar\xC3\xA9."},
        {"Do you want to save your changes?", "\xC2\xBFQuiere guardar sus cambios?"},
        {"Save your changes.", "Guarde sus cambios."},
    });
    Check(kEnglish, kSpanish, {
        {"You can open the file.", "Puedes abrir el archivo."},
        {"I see your dog.", "Veo tu perro."},
    }, "Familiar");
}

// "be" is "ser" or "estar" by its complement, "there is" is "hay"; a
// predicate adjective agrees with the subject.
TEST_F(EnglishSpanishTest, SerEstarAndThereIs) {
    Check(kEnglish, kSpanish, {
        {"The house is red.", "La casa es roja."},
        {"The man is tired.", "El hombre est\xC3\xA1 cansado."},
        {"The women are tired.", "Las mujeres est\xC3\xA1n cansadas."},
        {"The houses are not red.", "Las casas no son rojas."},
        {"She is in the house.", "Est\xC3\xA1 en la casa."},
        {"There is a dog.", "Hay un perro."},
        {"There were two dogs.", "Hab\xC3\xAD""a dos perros."},
    });
}

// Adjectives before the noun, "la" and "los" as articles, English plurals.
TEST_F(EnglishSpanishTest, SpanishNounPhrases) {
    Check(kSpanish, kEnglish, {
        {"La casa roja.", "The red house."},
        {"Las casas rojas.", "The red houses."},
        {"Veo el perro rojo.", "I see the red dog."},
        {"Los perros grandes comen el pan.", "The big dogs eat the bread."},
        {"El libro del hombre.", "The book of the man."},
        {"Tengo tres perros.", "I have three dogs."},
        {"El archivo tiene 5 MB.", "The file has 5 MB."},
    });
}

// Person, number and tense come from the Spanish verb form; a dropped
// subject comes back as an English pronoun; "haber" and "estar" become the
// perfect and the progressive; "poder", "deber" and "ir a" the modals and
// "going to".
TEST_F(EnglishSpanishTest, SpanishVerbGroups) {
    Check(kSpanish, kEnglish, {
        {"Hablo ingl\xC3\xA9s.", "I speak English."},
        {"Hablas ingl\xC3\xA9s.", "You speak English."},
        {"Hablamos ingl\xC3\xA9s.", "We speak English."},
        {"\xC3\x89l habla ingl\xC3\xA9s.", "He speaks English."},
        {"El hombre come.", "The man eats."},
        {"Las mujeres comen.", "The women eat."},
        {"Com\xC3\xAD el pan.", "I ate the bread."},
        {"Ellos comieron el pan.", "They ate the bread."},
        {"Hablar\xC3\xA9.", "I will speak."},
        {"He comido.", "I have eaten."},
        {"Hemos comido el pan.", "We have eaten the bread."},
        {"Estoy comiendo.", "I am eating."},
        {"Puedo ver la casa.", "I can see the house."},
        {"No puedo abrir el archivo.", "I cannot open the file."},
        {"Quiero comprar la casa.", "I want to buy the house."},
        {"Voy a comprar la casa.", "I am going to buy the house."},
        {"Las casas son grandes.", "The houses are big."},
        {"La casa es grande.", "The house is big."},
        {"Es grande.", "It is big."},
        {"El archivo no est\xC3\xA1 abierto.", "The file is not open."},
        {"Estoy cansado.", "I am tired."},
        {"Ella estaba cansada.", "She was tired."},
    });
}

// Clitics go after the English verb (also when joined to it), "no"
// becomes do-support, "me gusta" is "I like", questions
// take "do" before the subject, "hay" is "there is" or "there are".
TEST_F(EnglishSpanishTest, SpanishPronounsNegationAndQuestions) {
    Check(kSpanish, kEnglish, {
        {"Lo veo.", "I see it."},
        {"No lo veo.", "I don't see it."},
        {"Lo compr\xC3\xA9.", "I bought it."},
        {"Puedo verlo.", "I can see it."},
        {"Dame el libro.", "Give me the book."},
        {"Me gusta el libro.", "I like the book."},
        {"No nos gustan los perros.", "We don't like the dogs."},
        {"No hablo ingl\xC3\xA9s.", "I don't speak English."},
        {"\xC2\xBFHablas ingl\xC3\xA9s?", "Do you speak English?"},
        {"\xC2\xBFQu\xC3\xA9 quieres?", "What do you want?"},
        {"\xC2\xBF""D\xC3\xB3nde est\xC3\xA1 el archivo?", "Where is the file?"},
        {"Abra el archivo.", "Open the file."},
        // Orders of -ar verbs, whose unaccented form is not the preterite,
        // and orders after "por favor".
        {"Guarde el archivo.", "Save the file."},
        {"Ejecute el programa.", "Run the program."},
        {"Compre el libro.", "Buy the book."},
        {"Compr\xC3\xA9 el libro.", "I bought the book."},
        {"Por favor, abra la puerta.", "Please open the door."},
        {"Por favor abra la puerta.", "Please open the door."},
        // "s\xC3\xA9" is "I know".
        {"S\xC3\xA9 la respuesta.", "I know the reply."},
        {"No s\xC3\xA9.", "I don't know."},
        {"Hay un perro.", "There is a dog."},
        {"Hay tres perros.", "There are three dogs."},
        {"Hab\xC3\xAD""a un perro.", "There was a dog."},
        // Questions that open with "be", "\xC2\xBF""Desea ...?", "ir" before
        // "a", "tener que", "hace" of weather and of time.
        {"\xC2\xBF""Es este tu coche?", "Is this your car?"},
        {"\xC2\xBF""Est\xC3\xA1 abierto el archivo?", "Is the file open?"},
        {"\xC2\xBF""Desea guardar los cambios?", "Do you want to save the changes?"},
        {"Fuimos a la playa ayer.", "We went to the beach yesterday."},
        {"Tengo que ir.", "I have to go."},
        {"Hace fr\xC3\xAD""o.", "It is cold."},
        {"Lo vi hace dos a\xC3\xB1os.", "I saw it two years ago."},
        {"Me gustan los perros.", "I like the dogs."},
        // "se" with a verb of the third person and a noun after it: the
        // passive.
        {"No se encontr\xC3\xB3 el archivo.", "The file was not found."},
        {"Se venden las casas.", "The houses are sold."},
        {"No se puede abrir el archivo.", "The file cannot be opened."},
        {"No lo puedo ver.", "I cannot see it."},
    });
}

// Multi-word entries translate as a unit, also when they open the sentence
// and their first word is written with a capital only for that.
TEST_F(EnglishSpanishTest, MultiWordEntries) {
    Check(kEnglish, kSpanish, {
        {"Thank you.", "Gracias."},
        {"However, we work.", "Sin embargo, trabajamos."},
        {"We will see him again, however.", "Lo veremos de nuevo, sin embargo."},
    });
    Check(kSpanish, kEnglish, {
        {"Sin embargo, no quiero ir.", "However, I don't want to go."},
        {"No quiero ir, sin embargo.", "I don't want to go, however."},
        {"Abra el archivo, por favor.", "Open the file, please."},
        // "tener cuidado" warns and, with "de", looks after something.
        {"Tenga cuidado con el perro.", "Take care with the dog."},
        {"El programa tiene cuidado de los archivos.", "The program takes care of the files."},
    });
}

// Negation is never lost: "no", "never", "nothing", "nobody", "no" before
// a noun and "there is no" in both directions; a Spanish negative word
// after a negative verb carries the negation alone in English.
TEST_F(EnglishSpanishTest, NegationKept) {
    Check(kEnglish, kSpanish, {
        {"The file could not be opened.", "El archivo no pudo ser abierto."},
        {"He never eats meat.", "\xC3\x89l nunca come carne."},
        {"There is no file.", "No hay archivo."},
        {"I have no money.", "No tengo dinero."},
        {"Nothing happened.", "Nada pas\xC3\xB3."},
        {"Nobody came.", "Nadie vino."},
        {"I cannot open the file.", "No puedo abrir el archivo."},
        {"She does not know.", "No sabe."},
        {"He doesn't eat.", "No come."},
        {"We won't go.", "No iremos."},
    });
    Check(kSpanish, kEnglish, {
        {"No hay archivos.", "There are no files."},
        {"No hay ning\xC3\xBAn archivo.", "There is no file."},
        {"No hab\xC3\xAD""a agua.", "There was no water."},
        {"No se ha encontrado el archivo.", "The file has not been found."},
        {"No veo nada.", "I see nothing."},
        {"Nadie viene.", "No one comes."},
        {"No veo el perro.", "I don't see the dog."},
        {"El archivo no se puede abrir.", "The file cannot be opened."},
        {"El archivo se abri\xC3\xB3.", "The file was opened."},
    });
}

// Nothing vanishes: a modal that opens the sentence keeps its verb (and
// stands alone as a verb of its own), ordinals keep their number.
TEST_F(EnglishSpanishTest, NothingVanishes) {
    Check(kEnglish, kSpanish, {
        {"Can", "Puede"},
        {"May", "Puede"},
        {"Can see the house.", "Puede ver la casa."},
        {"Could open the file.", "Pudo abrir el archivo."},
        {"Open the file.", "Abra el archivo."},
        {"The 1st and 2nd days.", "El 1\xC2\xBA y 2\xC2\xBA d\xC3\xAD""as."},
    });
}

// The commonest construction errors of program text: participles before
// and after the noun, noun-noun compounds, descriptions in the third
// person, "se", "como" and "para" in Spanish.
TEST_F(EnglishSpanishTest, CommonConstructions) {
    Check(kEnglish, kSpanish, {
        {"The selected file.", "El archivo seleccionado."},
        {"The train station.", "La estaci\xC3\xB3n de tren."},
        {"The file name is long.", "El nombre de archivo es largo."},
        {"The program runs.", "El programa corre."},
        {"Sets the page width.", "Establece la anchura de p\xC3\xA1gina."},
        {"Open the configuration file.", "Abra el archivo de configuraci\xC3\xB3n."},
        // A compound without a determiner, after a preposition or a verb;
        // a plural subject that opens the sentence takes the article.
        {"For installation steps, read the manual.",
         "Para pasos de instalaci\xC3\xB3n, lea el manual."},
        {"I use configuration files.", "Uso archivos de configuraci\xC3\xB3n."},
        {"Device files are special.", "Los archivos de dispositivo son especiales."},
        {"Users can open the file.", "Los usuarios pueden abrir el archivo."},
        {"Passwords with errors fail.", "Las contrase\xC3\xB1""as con errores fallan."},
        {"Work with the files.", "Trabaje con los archivos."},
        {"Files have names.", "Los archivos tienen nombres."},
        // "used" after "be" is the participle of "use"; "this" before a
        // verb is the pronoun; an order inside brackets.
        {"Files can be used by users.", "Los archivos pueden ser usados por usuarios."},
        {"This is a great tool.", "Esto es una gran herramienta."},
        {"This file is big.", "Este archivo es grande."},
        {"It is big (see the manual).", "Es grande (vea el manual)."},
        // "note" is a verb too; "that" after a verb before a preposition
        // or a plural noun opens a clause.
        {"Note that files are deleted.", "Note que archivos est\xC3\xA1n eliminados."},
        {"I know that in Linux it works.", "S\xC3\xA9 que en [Linux] trabaja."},
        {"I like that dog.", "Me gusta ese perro."},
        // "can" after "this" is the modal; "only" before a determiner is
        // the adverb; "all" agrees and takes the article; "the following"
        // at the end is "lo siguiente".
        {"This can help.", "Esto puede ayudar."},
        {"Only the files are deleted.", "Solo los archivos est\xC3\xA1n eliminados."},
        {"I read all pages.", "Leo todas las p\xC3\xA1ginas."},
        {"All the files are deleted.", "Todos los archivos est\xC3\xA1n eliminados."},
        {"Type the following.", "Escriba lo siguiente."},
        {"Use the following command.", "Use el comando siguiente."},
        {"Open any file.", "Abra cualquier archivo."},
    });
    Check(kSpanish, kEnglish, {
        {"La carpeta seleccionada.", "The selected folder."},
        {"Use el archivo como ejemplo.", "Use the file as example."},
        {"Yo como pan.", "I eat bread."},
        {"El programa se instala.", "The program is installed."},
        // Gerunds and participles keep their English non-finite forms and
        // invent no subject; "para" before an infinitive is "to", other
        // prepositions take the gerund, "al" + infinitive is "when".
        {"El programa est\xC3\xA1 usando la memoria.", "The program is using the memory."},
        {"Cambia el archivo usando el editor.", "It changes the file using the editor."},
        {"El archivo es le\xC3\xAD""do por el programa.", "The file is read by the program."},
        {"Los archivos pueden ser reemplazados.", "The files can be replaced."},
        {"Usamos el editor para abrir el archivo.", "We use the editor to open the file."},
        {"Para abrir el archivo, use el editor.", "To open the file, use the editor."},
        {"Empiezo a usar el programa.", "I begin to use the program."},
        {"Sin abrir el archivo.", "Without opening the file."},
        {"Antes de abrir el archivo, guarde los cambios.",
         "Before opening the file, save the changes."},
        // A verb after a relative "que" has its subject; a subject further
        // left, past its complements, is still the verb's subject.
        {"Los usuarios que abren el archivo.", "The users that open the file."},
        {"El directorio de los usuarios siempre contiene los archivos.",
         "The directory of the users always contains the files."},
        {"Para los directorios, cada permiso permite las acciones.",
         "For the directories, each permission allows the actions."},
        {"Esto puede ayudar.", "This can help."},
        // Orders go on after "y" and "nunca".
        {"Abra el archivo y guarde los cambios.", "Open the file and save the changes."},
        {"Nunca comparta la contrase\xC3\xB1""a.", "Never share the password."},
        // A capitalised name inside the sentence is no verb form whose
        // accents were left out.
        {"Instalo Debian en el equipo.", "I install [Debian] in the computer."},
        // A modal with no subject addresses the reader; "deber" in the
        // conditional is "should"; a passive stays impersonal.
        {"Puede abrir el archivo.", "You can open the file."},
        {"Deber\xC3\xAD""a leer el manual.", "You should read the manual."},
        {"Puede ser usado.", "It can be used."},
        {"Si no quiere comer, puede irse.", "If you don't want to eat, you can go."},
        // "se" joined to an infinitive makes it passive.
        {"El paquete debe instalarse.", "The package must be installed."},
        // Plural demonstratives.
        {"Veo estos archivos.", "I see these files."},
        {"Esas casas son grandes.", "Those houses are big."},
        // A noun + "de" + a bare noun is an English compound, the modifier
        // in the singular; quantities and a noun with an article keep "of".
        {"Abra la ventana de ayuda.", "Open the help window."},
        {"Las reglas de seguridad son claras.", "The security rules are clear."},
        {"Un n\xC3\xBAmero de archivos.", "A number of files."},
        {"El libro del profesor.", "The book of the teacher."},
        // "se" joined to an order is reflexive; "le" joined to an
        // infinitive addresses the reader; "todos" before a determiner.
        {"Aseg\xC3\xBArese de guardar el archivo.", "Make sure of saving the file."},
        {"Quiero ayudarle.", "I want to help you."},
        {"Le ayudo.", "I help him."},
        {"Todos los archivos son grandes.", "All the files are big."},
        // After "si" a word that is a noun or a verb is the verb.
        {"Si fuerza la instalaci\xC3\xB3n, el paquete falla.",
         "If it forces the installation, the package fails."},
        // "existir" opening a clause is "there is", "there are", also
        // negated; after a subject it stays "exist".
        {"Existen tres archivos.", "There are three files."},
        {"No existe el archivo.", "There is no file."},
        {"El archivo existe.", "The file exists."},
        {"Si el archivo no existe, se crea.", "If the file doesn't exist, it is created."},
        // "Consulte" sends the reader to a place: "See"; "de forma" +
        // adjective is an adverb.
        {"Para m\xC3\xA1s informaci\xC3\xB3n, consulte el manual.",
         "For more information, see the manual."},
        {"Consulto el manual.", "I consult the manual."},
        {"El programa se inicia de forma autom\xC3\xA1tica.", "The program is launched automatically."},
        // Everyday program-text senses of common words; "depender de" is
        // "depend on"; "as\xC3\xAD" is "so".
        {"La salida del programa depende de la configuraci\xC3\xB3n.",
         "The output of the program depends on the configuration."},
        {"El campo de texto.", "The text field."},
        {"Tambi\xC3\xA9n puede usar el programa.", "Also you can use the program."},
        {"As\xC3\xAD los archivos quedan como sigue.", "So the files stay as follows."},
        {"La mayor\xC3\xAD""a de las fuentes son libres.", "Most of the sources are free."},
        // "como" before an infinitive is "how to"; after "se" it is "as".
        {"Saber como respaldar datos.", "Know how to back up data."},
        {"No debe usarse como una herramienta.", "It must not be used as a tool."},
        {"El programa funciona bien.", "The program works well."},
        {"Tiene menor precedencia.", "It has lower precedence."},
        // Relatives other than "que" and "el que", "los que" have their
        // subject; "como se muestra" is "as shown".
        {"Es la que se muestra.", "It is the one that is shown."},
        {"Los que usan el programa.", "Those that use the program."},
        {"Abra el archivo como se muestra.", "Open the file as shown."},
        // "m\xC3\xA1s" + adjective is the comparative, with "than" for
        // "que", and after a noun with its article the superlative;
        // "f\xC3\xA1""cil de" + infinitive is "easy to".
        {"Es m\xC3\xA1s f\xC3\xA1""cil.", "It is easier."},
        {"Es m\xC3\xA1s importante que el archivo.", "It is more important than the file."},
        {"Es el archivo m\xC3\xA1s grande.", "It is the biggest file."},
        {"Es la opci\xC3\xB3n m\xC3\xA1s importante.", "It is the most important option."},
        {"Es f\xC3\xA1""cil de usar.", "It is easy to use."},
        // An order in the subjunctive after a phrase that opens the
        // sentence, also right after its noun.
        {"Para m\xC3\xA1s informaci\xC3\xB3n consulte el manual.",
         "For more information consult the manual."},
        {"En ese caso guarde los cambios.", "In that case save the changes."},
        {"Para que funcione, reinicie el equipo.", "So that it works, reboot the computer."},
        {"Elimine los paquetes.", "Remove the packages."},
        // A subject inside brackets; "que" after a pronoun is a relative.
        {"(Esto es diferente para los repositorios).", "(This is different for the repositories)."},
        // A word list entry of several words is singular after a singular
        // article, even when its last word is a plural.
        {"Veo el int\xC3\xA9rprete de \xC3\xB3rdenes.", "I see the shell."},
        {"El sistema de archivos es grande.", "The filesystem is big."},
        {"Veo las casas.", "I see the houses."},
        // "los" before a number is the article; "de manera que" is "so
        // that"; everyday senses of "fuente", "cita", "puntos".
        {"Los tres t\xC3\xA9rminos son sin\xC3\xB3nimos.", "The three terms are synonyms."},
        {"Lo hago de manera que funcione.", "I do it so that it works."},
        {"Es una fuente de informaci\xC3\xB3n.", "It is an information source."},
        {"Tiene citas interesantes.", "It has interesting quotes."},
        // A subject pronoun after a preposition is in the object case.
        {"Hablo con ella.", "I speak with her."},
        {"Es para ellos.", "It is for them."},
        // "se" with a verb and a noun phrase that opens with a quantifier.
        {"Se pueden borrar todos los archivos.", "All the files can be deleted."},
        {"Se venden muchas casas.", "Many houses are sold."},
        {"Puede enviar mensajes a cualquiera que est\xC3\xA9 en el sistema.",
         "You can submit messages to anyone that is in the system."},
    });
}

} // namespace
