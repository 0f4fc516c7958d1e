// Text crossing between Qt's strings and the program's Windows-1252 text.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "SvTestSupport.h"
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
        {u"\u20AC \u263A", "\x80 \x81" "263A;"},
    };
    for (const Case& c : cases) {
        const QString q = QString::fromUtf16(c.qt);
        EXPECT_EQ(sv::FromQString(q), c.ansi);
        EXPECT_EQ(sv::FromQString(sv::ToQString(c.ansi)), c.ansi);
    }
}

// Typed or pasted text keeps every character: one without a Windows-1252
// code (and U+0081, the escape's own code) becomes the escape the screen
// shows as that character again; only half a surrogate pair, which is no
// character, becomes "?".
TEST(QtBridge, TextFromQtKeepsCharactersWithoutACode) {
    struct Case {
        const char16_t* qt;
        const char* program;
        bool showsAsTyped;
    } cases[] = {
        {u"\u03BB\u03CC\u03B3\u03BF\u03C2", "\x81" "3BB;\x81" "3CC;\x81" "3B3;\x81" "3BF;\x81" "3C2;", true},
        {u"\u043C\u0438\u0440 \u2192 x", "\x81" "43C;\x81" "438;\x81" "440; \x81" "2192; x", true},
        {u"a\U0001F600b", "a\x81" "1F600;b", true},
        {u"\u0081", "\x81" "81;", true},
        {u"caf\u00E9 \u20AC", "caf\xE9 \x80", true},
        {u"x\xD800y", "x?y", false},
        {u"\xDC00", "?", false},
    };
    for (const Case& c : cases) {
        const QString q = QString::fromUtf16(c.qt);
        const std::string program = sv::FromQString(q);
        EXPECT_EQ(program, c.program) << q.toStdString();
        if (c.showsAsTyped) {
            EXPECT_EQ(sv::ToQString(program), q) << q.toStdString();
        }
    }
}

TEST(QtBridge, AKeyTypingACharacterWithoutACodeCarriesItsEscape) {
    // The application owns the keyboard device a key event names.
    svtest::EnsureApp();
    const QKeyEvent greek(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf16(u"\u03BB"));
    const sv::KeyEvent typed = sv::ToKeyEvent(&greek);
    EXPECT_EQ(typed.GetText(), "\x81" "3BB;");
    EXPECT_NE(typed.GetCharCode(), 0);

    const QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf16(u"\u00E9"));
    EXPECT_EQ(sv::ToKeyEvent(&accented).GetCharCode(), '\xE9');
    EXPECT_EQ(sv::ToKeyEvent(&accented).GetText(), "\xE9");

    const QKeyEvent arrowKey(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(sv::ToKeyEvent(&arrowKey).GetCharCode(), 0);
    EXPECT_TRUE(sv::ToKeyEvent(&arrowKey).GetText().empty());
}

} // namespace
