// A web page whose inline elements (links, a date, spans of two colours, a
// highlight, emphases, an abbreviation, a permalink, a menu of adjacent
// links) stand around words the translation reorders, translated by the
// engine of the build's program folder into Spanish and into German and
// written back into the page: each element comes back once around the
// translation of its own words, none empty, none inside another where the
// page had it outside. The written page is read with libxml2's own HTML
// parser, not the conversion library's reader.
#include "engine/tests/DocumentEngineTest.h"

#include "platform/os/tests/ScratchDir.h"

#include <libxml/HTMLparser.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An inline element of a page: what names it, its text, and the inline
// elements around it.
struct TElement {
    std::string name;
    std::string key;  // its href, datetime, style or id: what tells it from the others (a title is translated)
    bool link = false;  // an element with an href
    std::string text;
    std::vector<std::string> around;  // names of the inline elements around it, outermost first
    bool lastOfBlock = false;         // nothing but blanks follows it in its block
};

bool IsInline(const std::string& name) {
    static const char* const kInline[] = {"a", "time", "span", "mark", "em", "strong", "b", "i", "abbr", "code", "var"};
    return std::find(std::begin(kInline), std::end(kInline), name) != std::end(kInline);
}

std::string Attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

std::string TextOf(xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string out = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return out;
}

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The inline elements of a page (UTF-8), in document order.
std::vector<TElement> InlineElements(const std::string& page) {
    std::vector<TElement> out;
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(
        htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8",
                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET),
        xmlFreeDoc);
    if (!doc) return out;
    std::vector<std::string> around;
    auto walk = [&](auto& self, xmlNode* node) -> void {
        for (xmlNode* c = node; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            const std::string name = reinterpret_cast<const char*>(c->name);
            const bool inlineElement = IsInline(name);
            if (inlineElement) {
                TElement e;
                e.name = name;
                for (const char* attribute : {"href", "datetime", "style", "id"}) {
                    e.key = Attribute(c, attribute);
                    if (!e.key.empty()) break;
                }
                e.link = name == "a" && !Attribute(c, "href").empty();
                e.text = TextOf(c);
                e.around = around;
                e.lastOfBlock = true;
                for (xmlNode* after = c->next; after; after = after->next)
                    if (after->type == XML_ELEMENT_NODE || (after->type == XML_TEXT_NODE && !Blank(TextOf(after))))
                        e.lastOfBlock = false;
                out.push_back(e);
                around.push_back(name);
            }
            self(self, c->children);
            if (inlineElement) around.pop_back();
        }
    };
    walk(walk, xmlDocGetRootElement(doc.get()));
    return out;
}

// The figures of a page's inline elements.
struct TFigures {
    int links = 0, emptyLinks = 0, nestedLinks = 0;
    int looks = 0, emptyLooks = 0;  // the other inline elements, an empty anchor aside

    bool operator==(const TFigures&) const = default;
};

TFigures FiguresOf(const std::vector<TElement>& elements) {
    TFigures f;
    for (const TElement& e : elements) {
        if (e.name == "a" && !e.link) continue;  // an anchor, empty by nature
        const bool empty = Blank(e.text);
        if (e.link) {
            ++f.links;
            f.emptyLinks += empty;
            f.nestedLinks += std::count(e.around.begin(), e.around.end(), "a") > 0;
        } else {
            ++f.looks;
            f.emptyLooks += empty;
        }
    }
    return f;
}

// Each element by its name and key, with the elements around it.
std::multimap<std::string, std::vector<std::string>> Placed(const std::vector<TElement>& elements) {
    std::multimap<std::string, std::vector<std::string>> placed;
    for (const TElement& e : elements) placed.emplace(e.name + " " + e.key, e.around);
    return placed;
}

std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class PageCodesTest : public qztest::DocumentEngineTest {
protected:
    // The page translated into the target language and written back.
    std::string Translated(int32_t target) {
        const int32_t pair = s_engine->FindPair(qztest::kEnglishId, target);
        EXPECT_GE(pair, 0);
        const int32_t session = s_engine->OpenSession();
        s_engine->SelectPair(session, pair);
        const std::string source = std::string(QZ_TEST_DATA_DIR) + "/pages/inline-codes.html";
        const std::string out = (fs::path(m_dir.Path()) / "inline-codes.html").string();
        qztest::TranslateDocument(*s_engine, session, source, out);
        s_engine->CloseSession(session);
        return Read(out);
    }

    qztest::ScratchDir m_dir;
};

TEST_F(PageCodesTest, EachElementAroundTheTranslationOfItsOwnWords) {
    const std::vector<TElement> source = InlineElements(Read(std::string(QZ_TEST_DATA_DIR) + "/pages/inline-codes.html"));
    const TFigures before = FiguresOf(source);
    EXPECT_EQ(before, (TFigures{10, 0, 0, 11, 0}));
    // The words each element holds in a direction (small letters, UTF-8),
    // by the element's name and key: the translation of its own words.
    struct TWords {
        const char* name;
        const char* key;
        const char* spanish;
        const char* german;
    } const words[] = {
        {"a", "/latest", "noticias", "nachrichten"},
        {"a", "/society", "sociedad", "gesellschaft"},
        {"a", "/politics", "pol\xC3\xADtica", "politik"},
        {"a", "/culture", "cultura", "kultur"},
        {"a", "/sport", "deporte", "sport"},
        {"time", "2024-05-01", "2024", "2024"},
        {"a", "/rules", "reglas", "regeln"},
        {"span", "color:red", "roj", "rot"},
        {"span", "color:blue", "azul", "blau"},
        {"mark", "", "amarill", "gelb"},
        {"em", "", "le\xC3\xAD", "gelesen"},
        {"a", "/book", "libro", "buch"},
        {"strong", "", "peque\xC3\xB1", "klein"},
        {"b", "", "verde", "gr\xC3\xBCn"},
        {"a", "/a", "primer", "erste"},
        {"a", "/b", "segund", "zweite"},
        {"abbr", "", "estaci", "bahnhof"},
        {"var", "", "file", "file"},
        {"code", "", "--output=file", "--output=file"},
    };
    const struct {
        const char* name;
        int32_t target;
        bool spanish;
    } directions[] = {{"es", qztest::kSpanishId, true}, {"de", qztest::kGermanId, false}};
    for (const auto& d : directions) {
        SCOPED_TRACE(d.name);
        const std::string page = Translated(d.target);
        const std::vector<TElement> written = InlineElements(page);
        const TFigures after = FiguresOf(written);
        std::cout << "en-" << d.name << ": links " << before.links << " -> " << after.links << ", empty "
                  << before.emptyLinks << " -> " << after.emptyLinks << ", nested " << before.nestedLinks << " -> "
                  << after.nestedLinks << "; looks " << before.looks << " -> " << after.looks << ", empty "
                  << before.emptyLooks << " -> " << after.emptyLooks << "\n";
        EXPECT_EQ(after, before) << page;
        // Every element once, inside the elements it stood in (wherever the
        // translation put it).
        EXPECT_EQ(Placed(written), Placed(source)) << page;
        for (const TWords& w : words) {
            const auto found = std::find_if(written.begin(), written.end(), [&](const TElement& e) {
                return e.name == w.name && (*w.key == 0 || e.key == w.key);
            });
            ASSERT_NE(found, written.end()) << w.name << " " << w.key;
            const std::string expected = d.spanish ? w.spanish : w.german;
            EXPECT_NE(Lowered(found->text).find(expected), std::string::npos)
                << w.name << " " << w.key << " holds \"" << found->text << "\", not " << expected << "\n"
                << page;
        }
        // The permalink ends its heading, the empty anchor is still there.
        const auto permalink = std::find_if(written.begin(), written.end(),
                                            [](const TElement& e) { return e.key == "#guide"; });
        ASSERT_NE(permalink, written.end());
        EXPECT_EQ(permalink->text, "\xC2\xB6");
        EXPECT_TRUE(permalink->lastOfBlock) << page;
        EXPECT_NE(page.find("<a id=\"park\"></a>"), std::string::npos) << page;
    }
}

}  // namespace
