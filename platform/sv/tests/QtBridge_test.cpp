// Text crossing between Qt's strings and the program's Windows-1252 text.
#include <gtest/gtest.h>

#include "platform/sv/QtBridge.h"

namespace {

TEST(QtBridge, TextFromQtComposesCombiningMarks) {
    struct Case {
        const char16_t* qt;
        const char* ansi;
    } cases[] = {
        {u"ma\u0301s", "m\xE1s"},
        {u"Cafe\u0301 \u00E9", "Caf\xE9 \xE9"},
        {u"n\u0303 C\u0327", "\xF1 \xC7"},
        {u"\u20AC \u263A", "\x80 ?"},
    };
    for (const Case& c : cases) {
        const QString q = QString::fromUtf16(c.qt);
        EXPECT_EQ(sv::FromQString(q), c.ansi);
        EXPECT_EQ(sv::FromQString(sv::ToQString(c.ansi)), c.ansi);
    }
}

} // namespace
