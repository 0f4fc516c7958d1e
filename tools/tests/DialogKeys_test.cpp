// Return and Escape in the dialogs: Return presses the button that does
// the dialog's work wherever the focus stands (in a field, a list), and
// Escape cancels, as a person expects of every dialog.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "RuleEditorTestSupport.h"
#include "app/AboutDlg.h"
#include "app/FontDlg.h"
#include "app/NewDictDlg.h"
#include "app/TransApp.h"
#include "app/ResourceIds.h"
#include "app/tests/UiTestSupport.h"
#include "platform/sv/Controls.h"
#include "platform/sv/Dialog.h"
#include "project/FindUI.h"
#include "project/GoToSentenceDlg.h"
#include "project/ParagraphDlg.h"
#include "tools/inflections/PhraseWizardDlg.h"
#include "tools/rules/AddRuleSetDlg.h"
#include "tools/rules/OpenRuleSetDlg.h"
#include "tools/rules/RuleToolSupport.h"

// Qt last: its keywords are macros.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace ruletest {
namespace {

// A dialog of the table: how it is made, the button Return presses (its
// control number), what makes that button able to act, and whether it can
// (a disabled default button is not pressed).
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<sv::Dialog>()> make;
    uint16_t defaultButton;
    std::function<void(sv::Dialog&)> ready = [](sv::Dialog&) {};
    bool acts = true;
};

// Sends a key to the control that has the focus in the dialog, as typing does.
void Press(sv::Dialog& dialog, int key) {
    QWidget* target = dialog.Widget()->focusWidget();
    if (!target)
        target = dialog.Widget();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

class DialogKeysTest : public RuleEditorTest {};

TEST_F(DialogKeysTest, ReturnPressesTheDialogsDefaultButtonAndEscapeCancels) {
    // The Find dialog searches the active document window: the rule editor.
    CRuleEditor& editor = Open();
    m_host.SetCurrentDocWin(&editor);
    CFindSettings settings;
    // A text to find typed, and the focus in the find or the replace text.
    const auto typeFind = [](bool inReplace) {
        return [inReplace](sv::Dialog& d) {
            auto& find = static_cast<CFindUI&>(d);
            find.FindBox().SetText("rule");
            find.FindTextModified();
            (inReplace ? find.ReplaceBox() : find.FindBox()).GrabFocus();
        };
    };
    const DialogCase cases[] = {
        {"Find", [&] { return std::make_unique<CFindUI>(nullptr, dlg::kFind, settings, true); },
         ctl::find::kFindNext, typeFind(false)},
        {"Replace", [&] { return std::make_unique<CFindUI>(nullptr, dlg::kFind, settings, false); },
         ctl::find::kFindNext, typeFind(true)},
        {"Add Ruleset", [] { return std::make_unique<CAddRuleSetDlg>(nullptr, dlg::kAddRuleSet, Handle()); },
         ctl::addRuleSet::kOk,
         [](sv::Dialog& d) {
             auto& add = static_cast<CAddRuleSetDlg&>(d);
             add.NameField().SetText("freshrules");
             add.NameChanged();
             add.NameField().GrabFocus();
         }},
        // In DEVELOP mode, which lists the shipped rule groups.
        {"Open Ruleset",
         [] {
             SetRuleToolModesForTest(1, 0);
             auto open = std::make_unique<COpenRuleSetDlg>(nullptr, dlg::kOpenRuleSet, Handle());
             SetRuleToolModesForTest(0, 0);
             return open;
         },
         ctl::openRuleSet::kOk,
         [](sv::Dialog& d) {
             auto& open = static_cast<COpenRuleSetDlg&>(d);
             // The first group that holds a rule set.
             for (uint16_t g = 0; g < open.GroupOrKeyList().GetEntryCount(); ++g) {
                 open.GroupOrKeyList().SelectEntryPos(g);
                 open.FillRuleSets();
                 if (open.RuleSetList().GetEntryCount() > 0)
                     break;
             }
             open.RuleSetList().SelectEntryPos(0);
             open.RuleSetSelected();
             open.RuleSetList().GrabFocus();
         }},
        {"Go to Sentence", [] { return std::make_unique<CGoToSentenceDlg>(nullptr, 1, 10); },
         ctl::goToSentence::kOk},
        {"Paragraph", [] { return std::make_unique<CParagraphDlg>(nullptr); }, ctl::paragraph::kOk},
        {"New Dictionary", [] { return std::make_unique<CNewDictDlg>(nullptr); }, ctl::newDictionary::kOk,
         [](sv::Dialog& d) {
             auto& make = static_cast<CNewDictDlg&>(d);
             make.NameEdit().SetText("mywords");
             make.CheckName();
             make.NameEdit().GrabFocus();
         }},
        {"Font", [] { return std::make_unique<CFontDlg>(nullptr, dlg::kFont, sv::Font("Arial", {0, 12})); },
         ctl::font::kOk},
        {"About", [] { return std::make_unique<CAboutDlg>(nullptr, dlg::kAbout, "About"); }, ctl::about::kOk},
        // Its OK button is one that ends the dialog with OK: the default
        // without the dialog naming it. With nothing to accept it stays
        // disabled, and Return does nothing.
        {"Phrase Wizard", [] { return std::make_unique<CPhraseWizardDlg>(nullptr, dlg::kPhraseWizard); },
         ctl::phraseWizard::kAccept, [](sv::Dialog&) {}, false},
    };
    uitest::BoxRecorder boxes(sv::ret::kOk);
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::unique_ptr<sv::Dialog> dialog = c.make();
            dialog->Show();
            sv::PushButton* button = dialog->GetDefaultButton();
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->GetResourceId(), c.defaultButton);
            EXPECT_TRUE(button->IsDefault());
            c.ready(*dialog);
            ASSERT_EQ(button->IsEnabled(), c.acts);
            int presses = 0;
            QObject::connect(static_cast<QPushButton*>(button->Widget()), &QPushButton::clicked,
                             [&presses] { ++presses; });
            Press(*dialog, Qt::Key_Return);
            EXPECT_EQ(presses, c.acts ? 1 : 0) << "Return and " << button->GetText();
            auto* modal = dynamic_cast<sv::ModalDialog*>(dialog.get());
            if (!c.acts && modal) {
                EXPECT_FALSE(modal->IsEnded());
            }
        }
        {
            std::unique_ptr<sv::Dialog> dialog = c.make();
            dialog->Show();
            c.ready(*dialog);
            Press(*dialog, Qt::Key_Escape);
            if (auto* modal = dynamic_cast<sv::ModalDialog*>(dialog.get())) {
                EXPECT_TRUE(modal->IsEnded());
                EXPECT_EQ(modal->GetResult(), sv::ret::kCancel);
            } else {
                EXPECT_FALSE(dialog->IsVisible());
            }
        }
    }
}

} // namespace
} // namespace ruletest
