/*
 * Answers the word-list conversion's two questions, a word's class and its forms, through the
 * program's own inflector and guesser. The constructor sets both up; if that fails, queries still
 * work but find nothing.
 */
#include "resources/tools/LexiconInflection.h"

#include "core/NamedAttrList.h"
#include "langmods/Inflector.h"
#include "langmods/LanguageInflectors.h"

// m_loader is declared before m_ref, so it is already constructed when its address is passed here;
// keep that order.
CProgramInflection::CProgramInflection(int32_t language)
    : m_ref(MakeInflectorRef(&m_loader, nullptr, language)) {
    // Leaves m_inflector null, the state IsReady and both queries test.
    if (m_ref.Status() != 0 || m_ref.Inflector() == nullptr) return;
    m_inflector = static_cast<CInflector*>(m_ref.Inflector());
    m_guesser.SetInflector(m_ref);
}

uint8_t CProgramInflection::GuessClass(const std::string& word, uint8_t pofs,
                                       uint32_t features) const {
    if (m_inflector == nullptr) return 255;
    return m_guesser.GuessClass(CStringDyn(word.c_str()), pofs, features);
}

std::vector<TLexiconForm> CProgramInflection::Forms(const std::string& word, uint8_t pofs,
                                                    uint8_t cls,
                                                    const std::string& attributes) const {
    std::vector<TLexiconForm> forms;
    if (m_inflector == nullptr) return forms;
    CTaggedTextArray items;
    if (!m_inflector->ListEntryForms(CStringDyn(word.c_str()), pofs, cls,
                                     CNamedAttrList(CStringDyn(attributes.c_str())), items))
        return forms;
    for (uint32_t k = 0; k < items.GetCount(); ++k) {
        const TTaggedText& item = items.GetAt(k);
        const std::string text(item.text.Data(), item.text.Length());
        // The forms of English "be" that the table writes as markers.
        if (text == "@be") {
            // One "@be" item becomes three forms that share its mask byte and form bit.
            for (const char* be : {"is", "am", "are"}) forms.push_back({be, item.tag1, item.tag2});
        } else if (text == "@was") {
            for (const char* was : {"was", "were"}) forms.push_back({was, item.tag1, item.tag2});
        } else if (!text.empty() && text[0] != '@') {
            // Empty texts and other "@" markers are dropped, as they are not words to list.
            forms.push_back({text, item.tag1, item.tag2});
        }
    }
    return forms;
}
