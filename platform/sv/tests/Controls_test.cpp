// Lists that drop down: the drop-down-only list, and keys typed into it
// and into a combo box reaching the window's KeyInput through Qt's own
// delivery of the key (the way a person's key arrives).
#include <gtest/gtest.h>

#include "SvTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <memory>
#include <vector>

#include "platform/sv/Controls.h"
#include "platform/sv/MultiLineEdit.h"
#include "platform/sv/Window.h"

namespace {

constexpr uint16_t kF5 = sv::key::kF1 + 4;
constexpr uint16_t kF6 = sv::key::kF1 + 5;
constexpr uint16_t kCtrlReturn = sv::key::kReturn | sv::key::kMod1;

// Keeps the keys it is given; the key code in `take` is the window's own
// (not handed on to Qt).
template <class Base> class KeyRecorder : public Base {
public:
    KeyRecorder(sv::Window* parent, uint16_t take) : Base(parent, 0), m_take(take) {}
    void KeyInput(const sv::KeyEvent& event) override {
        m_keys.push_back(event.GetFullCode());
        if (event.GetFullCode() != m_take)
            Base::KeyInput(event);
    }
    std::vector<uint16_t> m_keys;

private:
    uint16_t m_take;
};

// A key pressed on the window, which has the focus, delivered by Qt with
// its event filters, as a typed key is.
void Press(sv::Window& window, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text = QString()) {
    QWidget* target = window.Widget();
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        svtest::EnsureApp();
        m_owner = std::make_unique<sv::WorkWindow>(nullptr);
        m_owner->SetOutputSizePixel({300, 200});
        m_owner->Show();
        m_owner->Widget()->activateWindow();
    }
    void TearDown() override { m_owner.reset(); }
    std::unique_ptr<sv::WorkWindow> m_owner;
};

TEST_F(ControlsTest, KeysTypedIntoListsReachTheirKeyInputFirst) {
    KeyRecorder<sv::DropDownList> list(m_owner.get(), kF5);
    KeyRecorder<sv::ComboBox> combo(m_owner.get(), kF5);
    for (const char* entry : {"Noun", "Verb", "Adjective"}) {
        list.InsertEntry(entry);
        combo.InsertEntry(entry);
    }
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        uint16_t code;
    } cases[] = {
        {Qt::Key_F5, Qt::NoModifier, kF5},
        {Qt::Key_F6, Qt::NoModifier, kF6},
        {Qt::Key_Return, Qt::ControlModifier, kCtrlReturn},
    };
    for (sv::Window* w : {static_cast<sv::Window*>(&list), static_cast<sv::Window*>(&combo)}) {
        w->GrabFocus();
        ASSERT_TRUE(w->HasFocus());
        for (const Case& c : cases)
            Press(*w, c.key, c.mods);
    }
    const std::vector<uint16_t> expected = {kF5, kF6, kCtrlReturn};
    EXPECT_EQ(list.m_keys, expected);
    EXPECT_EQ(combo.m_keys, expected);
}

TEST_F(ControlsTest, ADropDownListTakesNoTypedTextAndChoosesByKey) {
    KeyRecorder<sv::DropDownList> list(m_owner.get(), 0);
    int chosen = 0;
    list.SetSelectHdl([&](sv::Window*) { ++chosen; });
    for (const char* entry : {"Noun", "Verb", "Adjective"})
        list.InsertEntry(entry);
    EXPECT_EQ(list.GetSelectEntryPos(), sv::kListNotFound) << "inserting chooses nothing";
    EXPECT_EQ(list.GetText(), "");
    list.SelectEntryPos(1);
    EXPECT_EQ(list.GetText(), "Verb");
    EXPECT_EQ(chosen, 0) << "a choice made by code is not the user's";
    EXPECT_FALSE(static_cast<QComboBox*>(list.Widget())->isEditable());
    list.InsertEntry("Pronoun", 0);
    EXPECT_EQ(list.GetText(), "Verb") << "the chosen entry stays chosen";
    // A key the list does not take itself moves the choice, as the user's.
    list.GrabFocus();
    Press(list, Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(list.GetText(), "Adjective");
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(list.GetEntryPos("Noun"), 1);
    list.SelectEntryPos(sv::kListNotFound);
    EXPECT_EQ(list.GetSelectEntryPos(), sv::kListNotFound);
    list.Clear();
    EXPECT_EQ(list.GetEntryCount(), 0);
}

// Text typed into a field keeps a character Windows-1252 has no code for,
// as its escape, and the field shows that escape as the character again;
// so does a multi-line field.
TEST_F(ControlsTest, FieldsKeepTypedCharactersWithoutACode) {
    sv::Edit edit(m_owner.get(), 0);
    sv::MultiLineEdit lines(m_owner.get(), 0);
    const QString typed = QString::fromUtf16(u"\u03B1\u2192\u00E9");
    const std::string kept = "\x81" "3B1;\x81" "2192;\xE9";
    for (sv::Window* field : {static_cast<sv::Window*>(&edit), static_cast<sv::Window*>(&lines)}) {
        for (const QChar c : typed)
            Press(*field, Qt::Key_unknown, Qt::NoModifier, QString(c));
        EXPECT_EQ(field->GetText(), kept);
        field->SetText("x " + kept);
        EXPECT_EQ(field->GetText(), "x " + kept);
    }
    EXPECT_EQ(static_cast<QLineEdit*>(edit.Widget())->text(), QString::fromUtf16(u"x \u03B1\u2192\u00E9"));
}

// Alt and a letter is meant for a mnemonic or a menu: no field types it
// (Alt+D in the initials wrote a "d"), and plain or shifted letters still
// are typed.
TEST_F(ControlsTest, FieldsDoNotTypeAltLetters) {
    sv::Edit edit(m_owner.get(), 0);
    sv::MultiLineEdit lines(m_owner.get(), 0);
    sv::ComboBox combo(m_owner.get(), 0);
    auto* comboEdit = static_cast<QComboBox*>(combo.Widget())->lineEdit();
    ASSERT_NE(comboEdit, nullptr);
    for (sv::Window* field :
         {static_cast<sv::Window*>(&edit), static_cast<sv::Window*>(&lines), static_cast<sv::Window*>(&combo)}) {
        field->SetText("ML");
        field->GrabFocus();
        Press(*field, Qt::Key_D, Qt::AltModifier, "d");
        Press(*field, Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier, "D");
        EXPECT_EQ(field->GetText(), "ML");
        Press(*field, Qt::Key_End, Qt::ControlModifier);
        Press(*field, Qt::Key_X, Qt::ShiftModifier, "X");
        EXPECT_EQ(field->GetText(), "MLX");
    }
    // A key sent to the combo box's edit field itself.
    combo.SetText("ML");
    QKeyEvent altD(QEvent::KeyPress, Qt::Key_D, Qt::AltModifier, "d");
    QApplication::sendEvent(comboEdit, &altD);
    QKeyEvent e(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, "e");
    QApplication::sendEvent(comboEdit, &e);
    EXPECT_EQ(combo.GetText(), "MLe");
}

// Undo in a combo box's edit field takes back the last word typed and keeps
// the blank typed before it (a blank went with the word before it); a
// second Undo takes back the word before.
TEST_F(ControlsTest, ComboFieldUndoesTypingAWordAtATime) {
    const struct {
        const char* typed;
        const char* afterOne;
        const char* afterTwo;
    } kCases[] = {
        {"red car", "red ", ""},
        {"red  car", "red  ", ""},
        {"old red car", "old red ", "old "},
        {"red ", "", ""},
        {"red", "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        sv::ComboBox combo(m_owner.get(), 0);
        combo.GrabFocus();
        for (const char* p = c.typed; *p; ++p)
            Press(combo, *p == ' ' ? Qt::Key_Space : Qt::Key(Qt::Key_A + (*p - 'a')), Qt::NoModifier,
                  QString(QChar(*p)));
        ASSERT_EQ(combo.GetText(), c.typed);
        Press(combo, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(combo.GetText(), c.afterOne);
        Press(combo, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(combo.GetText(), c.afterTwo);
        // Redo brings the words back.
        Press(combo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        Press(combo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(combo.GetText(), c.typed);
    }
}

// Color of a widget's pixel.
QRgb PixelAt(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

// A scroll bar is one shaded thumb on a plain groove: the groove on both
// sides of the thumb has one colour from the arrows to the thumb, and the
// thumb's face is darker than it.
TEST_F(ControlsTest, AScrollBarDrawsOneThumbOnAPlainGroove) {
    sv::ScrollBar bar(m_owner.get(), 0, true);
    bar.SetPosSizePixel({0, 0}, {300, 16});
    bar.SetRange(0, 100);
    bar.SetVisibleSize(30);
    bar.SetThumbPos(20);
    bar.Show();
    auto* widget = static_cast<QScrollBar*>(bar.Widget());
    const QImage image = widget->grab().toImage();
    QStyleOptionSlider option;
    option.initFrom(widget);
    option.orientation = Qt::Horizontal;
    option.minimum = 0;
    option.maximum = 100;
    option.pageStep = 30;
    option.sliderPosition = option.sliderValue = 20;
    option.rect = widget->rect();
    const QRect thumb = widget->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, widget);
    const QRect groove = widget->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, widget);
    ASSERT_GT(thumb.left(), groove.left() + 4);
    ASSERT_LT(thumb.right(), groove.right() - 4);
    const int y = groove.center().y();
    const QRgb plain = PixelAt(image, groove.left() + 1, y);
    for (int x = groove.left(); x < thumb.left(); ++x)
        ASSERT_EQ(PixelAt(image, x, y), plain) << x;
    for (int x = thumb.right() + 1; x <= groove.right(); ++x)
        ASSERT_EQ(PixelAt(image, x, y), plain) << x;
    for (int row = groove.top(); row <= groove.bottom(); ++row)
        ASSERT_EQ(PixelAt(image, groove.left() + 2, row), plain) << row;
    const QRgb face = PixelAt(image, thumb.center().x(), y);
    EXPECT_LT(qGray(face), qGray(plain));
}

} // namespace
