#pragma once
// The inflection of a language as the program itself does it, for the word
// lists' conversion: the program's inflector over the language's table
// (".VER") in the base folder, and its guesser of inflection classes.

#include <memory>
#include <string>

#include "langmods/TableLoader.h"
#include "model/InflectionGuesser.h"
#include "model/InflectorRef.h"
#include "resources/tools/Lexicon.h"

class CInflector;

class CProgramInflection : public CLexiconInflection {
public:
    // The base folder (InitFileSystem) must hold the language's table.
    explicit CProgramInflection(int32_t language);
    // False when the table could not be loaded.
    bool IsReady() const { return m_inflector != nullptr; }

    uint8_t GuessClass(const std::string& word, uint8_t pofs, uint32_t features) const override;
    std::vector<TLexiconForm> Forms(const std::string& word, uint8_t pofs, uint8_t cls,
                                    const std::string& attributes) const override;

private:
    CTableLoader m_loader;
    CInflectorRef m_ref;
    CInflector* m_inflector = nullptr;
    CInflectionGuesser m_guesser;
};
