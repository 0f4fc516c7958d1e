/*
 * Checks how a locale name becomes a Windows language id and which environment variable decides
 * the user's language. The first test passes names directly; the second changes the variables of
 * the running process and restores them at the end.
 */
#include "platform/os/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Names without a known language give 9, the id English has. The language part must match as a
// whole: "esp_XX" does not count as "es".
TEST(LocaleTest, MapsLocaleNamesToPrimaryIds) {
    struct Case {
        const char* name;
        uint16_t id;
    } cases[] = {
        {"en_US.UTF-8", 9},
        {"es_ES.UTF-8", 10},
        {"de_DE", 7},
        {"fr_CA.ISO-8859-1", 12},
        {"it_IT@euro", 16},
        {"pt_BR.utf8", 22},
        {"PT_pt", 22},
        {"es", 10},
        {"nl_NL.UTF-8", 9},
        {"C", 9},
        {"POSIX", 9},
        {"C.UTF-8", 9},
        {"", 9},
        {nullptr, 9},
        {"esp_XX", 9},
        {"de-AT", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(os::PrimaryLangIdOfLocale(c.name), c.id);
    }
}

TEST(LocaleTest, UserLanguageFollowsLocaleVariablesInOrder) {
    struct Saved {
        const char* name;
        // Tells a variable that was unset from one set to an empty text, so that the end of the
        // test can unset it again.
        bool had;
        std::string value;
    } saved[] = {{"LC_ALL", false, ""}, {"LC_MESSAGES", false, ""}, {"LANG", false, ""}};
    for (Saved& s : saved) {
        if (const char* v = std::getenv(s.name)) {
            s.had = true;
            s.value = v;
        }
    }
    // A null pointer leaves the variable unset and "" sets it empty; both pass the choice on to
    // the next one. With LC_ALL empty and LC_MESSAGES de_DE the result is 0x0407.
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        uint16_t id;
    } cases[] = {
        {"fr_FR", "de_DE", "es_ES", 0x040C}, {"", "de_DE", "es_ES", 0x0407},
        {nullptr, nullptr, "pt_PT", 0x0416}, {nullptr, nullptr, nullptr, 0x0409},
        {nullptr, "", "it_IT", 0x0410},
    };
    for (const Case& c : cases) {
        const char* values[] = {c.all, c.messages, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(saved[i].name, values[i], 1);
            else
                unsetenv(saved[i].name);
        }
        EXPECT_EQ(os::UserDefaultLangID(), c.id);
        // The low ten bits are the primary language: 0x040C gives 0x0C, the 12 of the French name
        // above.
        EXPECT_EQ(os::UserDefaultLangID() & 0x3FF, c.id & 0x3FF);
    }
    for (const Saved& s : saved) {
        if (s.had)
            setenv(s.name, s.value.c_str(), 1);
        else
            unsetenv(s.name);
    }
}

} // namespace
