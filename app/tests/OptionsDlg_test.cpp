// The Options dialog and the New Dictionary dialog over the engine of a copy
// of the build's program folder: what each page shows for the chosen pair,
// which tabs a window allows, what Save, Save As Default and Cancel write,
// and a user dictionary made through the dialog that the next translation
// uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ProgramEngine.h"
#include "UiTestSupport.h"
#include "app/AppConfig.h"
#include "app/NewDictDlg.h"
#include "app/OptionsDlg.h"
#include "app/OptionsWindow.h"
#include "app/ResourceIds.h"
#include "app/XlatorManager.h"
#include "core/EntryRecord.h"
#include "core/FileSystem.h"
#include "lang/LanguageTable.h"
#include "platform/sv/Application.h"
#include "storage/TableError.h"

// Qt last: its keywords are macros.
#include <QImage>
#include <QPalette>
#include <QWidget>

namespace {

// The engine's language numbers, in the order source and target for the pair used throughout.
constexpr int32_t kEnglish = 9, kSpanish = 10;

// c_str() points into a temporary that ends with this statement; the std::string returned has
// copied the text by then.
std::string S(const CStr16& text) { return StrDynFromStr16(text).c_str(); }

// A document window as the dialog sees it: a project (own options) or a
// dictionary window (a translator only).
class FakeWindow : public COptionsWindow {
public:
    FakeWindow(bool ownOptions, CXlatorHandle translator)
        : m_own(ownOptions), m_translator(std::move(translator)), m_options(CPairOptions::kDocumentSet) {
        // A dictionary window keeps its option set without a translator, so what it offers the
        // dialog is the translator alone.
        if (m_own) {
            // Hands over the address of the member, so a FakeWindow must stay where it was built
            // and must not be copied or moved.
            m_options.SetTranslator(&m_translator);
            m_options.InitFromTranslator(m_translator);
        }
    }
    bool HasOwnOptions() const override { return m_own; }
    // A copy goes out, so the dialog's edits reach the window only through SetOptions. A
    // dictionary window gives a fresh, empty document set each time.
    CPairOptions GetOptions() const override { return m_own ? m_options : CPairOptions(CPairOptions::kDocumentSet); }
    void SetOptions(const CPairOptions& options) override {
        m_options.Assign(options);
        ++m_optionsSet;
    }
    CStringDyn GetOptionsTitle() const override { return CStringDyn(); }
    CStringDyn GetDocName() const override { return m_docName; }
    bool HasTranslator() const override { return !m_translator.IsEmpty(); }
    CXlatorHandle GetTranslator() const override { return m_translator; }
    // Counted so that a test can see that Save handed the translator back to the window.
    void SetTranslator(const CXlatorHandle& translator) override {
        m_translator = translator;
        ++m_translatorSet;
    }
    CStringDyn GetTranslatorTitle() const override { return m_translator.PairText(); }
    int GetKind() const override { return m_own ? kProjectKind : 3; }
    void SetModified() override { m_modified = true; }

    bool m_own;
    // Declared before m_options on purpose to be kept: members are destroyed in reverse order, so
    // the translator is still there while the options that were given its address go away.
    CXlatorHandle m_translator;
    CPairOptions m_options;
    // Stays empty in these tests, which is why a project's title reads "Options for Project:
    // Unknown".
    CStringDyn m_docName;
    int m_optionsSet = 0;
    int m_translatorSet = 0;
    bool m_modified = false;
};

// Built at the first use and shared by the tests of the program, hence the clear() in SetUp.
std::vector<std::string>& TableErrors() {
    static std::vector<std::string> errors;
    return errors;
}

// Returns a reference to the pointer, so a test can write "Active() = &window". The window is a
// local of the test, and the pointer must be set back to null when that local ends; null means
// that the dialog edits the application's defaults.
FakeWindow*& Active() {
    static FakeWindow* window = nullptr;
    return window;
}

// Sets up what the dialog finds in the running program: the translator manager, the configuration
// and the global hooks for the active window, the pair chooser and the error boxes. The
// configuration file lies in the program folder copy and is removed before and after each test, so
// its existence tells whether this test wrote it.
class OptionsDlgTest : public apptest::ProgramEngineTest {
protected:
    void SetUp() override {
        uitest::EnsureUi();
        // Has to come before Load, so that the test starts from the built-in settings and not from
        // a file left over.
        std::filesystem::remove(ConfigPath());
        m_manager = std::make_unique<CXlatorManager>();
        // Constructing the manager also makes it the global one; the dialog relies on that, so the
        // test stops here if another is in place.
        ASSERT_EQ(TheXlatorManager(), m_manager.get());
        m_config = std::make_unique<CAppConfig>();
        m_config->Load();
        m_config->SetInitials("QZ"); // the General page accepts no empty initials
        SetAppConfig(m_config.get());
        TableErrors().clear();
        SetTableErrorBox([](const CStringDyn& text) { TableErrors().push_back(text.c_str()); });
        // The return type is spelled out because the hook wants a COptionsWindow pointer, while
        // Active() gives the derived type. The window is looked up at each call, so a test can set
        // it after SetUp.
        SetActiveOptionsWindowSource([]() -> COptionsWindow* { return Active(); });
        // Answers for the user in the translator choice. The lambda holds this, so TearDown must
        // remove it before the fixture goes away.
        SetTranslatorChooser([this](sv::Window*, CXlatorHandle& chosen) {
            chosen = m_manager->OpenPairFor(kEnglish, kSpanish, "Ostravine", "");
            return true;
        });
        // The starting count for the leak check in TearDown, taken before the test body opens any
        // translator.
        m_sessions = TestEngine().OpenSessionCount();
    }
    // The order matters. The hooks are removed first, while the objects they lead to still exist;
    // then the configuration and the manager go; and the session count comes last, when whatever
    // they held has been given back.
    void TearDown() override {
        // The test body has ended by now, so a window set there no longer exists.
        Active() = nullptr;
        SetActiveOptionsWindowSource(nullptr);
        SetTranslatorChooser(nullptr);
        SetNewDictRunner(nullptr);
        SetAppConfig(nullptr);
        SetTableErrorBox(nullptr);
        m_config.reset();
        m_manager.reset();
        std::filesystem::remove(ConfigPath());
        // A dialog, window or translator that keeps its session shows up here, in whichever test
        // caused it.
        EXPECT_EQ(TestEngine().OpenSessionCount(), m_sessions);
    }

    static std::filesystem::path ConfigPath() { return Program().Folder() / "KELDA.CFG"; }
    static bool ConfigWritten() { return std::filesystem::exists(ConfigPath()); }

    CXlatorHandle EnglishSpanish() { return m_manager->OpenPairFor(kEnglish, kSpanish, "Ostravine", ""); }

    std::unique_ptr<CXlatorManager> m_manager;
    std::unique_ptr<CAppConfig> m_config;
    // Catches the message boxes for the whole test, so none waits for a user; the tests compare
    // counts before and after a step.
    uitest::BoxRecorder m_boxes;
    int m_sessions = 0;
};


TEST_F(OptionsDlgTest, DefaultsShowNoTranslatorUntilOneIsSelectedThenTheEnginesOptions) {
    ASSERT_GT(m_config->RecordCount(), 1);
    // No window is active, so the dialog works on the application's defaults. They are then the
    // one place to save to, which is why the box is checked and cannot be changed.
    COptionsDlg dlg(nullptr);
    ASSERT_TRUE(dlg.IsValid());
    EXPECT_EQ(dlg.GetText(), "Default Options for Application");
    EXPECT_TRUE(dlg.DefaultBox().IsChecked());
    EXPECT_FALSE(dlg.DefaultBox().IsEnabled());
    EXPECT_EQ(dlg.CurrentPageId(), CTranslatePage::kPageId);
    CTranslatePage& page = dlg.TranslatePage();
    EXPECT_EQ(page.PairLabel().GetText(), "No Translator Selected");
    EXPECT_EQ(page.OptionControlCount(), 0);

    page.SelectTranslator();
    EXPECT_EQ(page.PairLabel().GetText(), "English / Spanish");
    const CXlatorHandle& translator = dlg.Translator();
    CEngineApi3* engine = translator.Engine();
    const int32_t session = translator.SessionId();
    const int32_t n = engine->OptionCount(session);
    ASSERT_GT(n, 0);
    ASSERT_EQ(page.OptionControlCount(), n);
    // The controls keep the engine's option numbers: an option whose flag is 0 has no label but
    // still takes up its index, so i can be used on both sides.
    for (int32_t i = 0; i < n; ++i) {
        if (engine->OptionFlag(session, i) == 0) {
            EXPECT_EQ(page.OptionLabel(i), nullptr);
            continue;
        }
        ASSERT_NE(page.OptionList(i), nullptr);
        EXPECT_EQ(page.OptionLabel(i)->GetText(), S(engine->OptionName(session, i)));
        const sv::DropDownList& list = *page.OptionList(i);
        ASSERT_EQ(list.GetEntryCount(), engine->OptionValueCount(session, i));
        for (int32_t v = 0; v < engine->OptionValueCount(session, i); ++v)
            EXPECT_EQ(list.GetEntry(uint16_t(v)), S(engine->OptionValueName(session, i, v)));
        // The entry shown at first is the value the session has now, not simply the first of the
        // list.
        EXPECT_EQ(list.GetText(), S(engine->OptionValueName(session, i, engine->OptionValueIndex(session, i))));
    }
    // Choosing a translator also moves the dialog to that pair's record in the edited set.
    EXPECT_EQ(dlg.CurrentRecord(), dlg.EditedSet().IndexOf(translator));
    // The Dictionaries page lists the pair's dictionaries.
    EXPECT_EQ(dlg.DictionariesPage().OrderList().GetEntryCount(),
              uint16_t(engine->DictionaryCount(session)));
}

// The "Save As Default" check box shows its caption, readable also while
// it is disabled (checked and greyed over the application's defaults).
TEST_F(OptionsDlgTest, SaveAsDefaultShowsItsCaptionAlsoWhenDisabled) {
    COptionsDlg dlg(nullptr);
    ASSERT_TRUE(dlg.IsValid());
    dlg.Show();
    sv::CheckBox& box = dlg.DefaultBox();
    EXPECT_EQ(box.GetText(), "Save ~As Default");
    // The caption must be legible in both states, and the disabled one, with its paler letters, is
    // tried first.
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        box.Enable(enabled);
        const QImage image = box.Widget()->grab().toImage();
        const QColor background = box.Widget()->palette().color(QPalette::Window);
        // The caption stands right of the box: count the pixels of its
        // letters, clearly darker than the background.
        int letters = 0;
        // Skips the left fifth of the picture, where the box and its tick are, so that only the
        // caption counts. A pixel counts when it is more than 60 grey levels darker than the
        // background: at a background of 240, anything below 180.
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() / 5; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) + 60 < qGray(background.rgb()))
                    ++letters;
        EXPECT_GT(letters, 40);
    }
}

TEST_F(OptionsDlgTest, CancelWritesNothingAndSaveWritesTheChosenValue) {
    // Cancel has to come first. Saving changes the configuration that both rounds share, and the
    // check that the value is not yet "Formal Plural" would then fail.
    for (bool save : {false, true}) {
        COptionsDlg dlg(nullptr);
        dlg.TranslatePage().SelectTranslator();
        const int r = dlg.CurrentRecord();
        // The option is looked up by name, because its number depends on the engine's data; -1
        // stays if it is not there and stops the test.
        int address = -1;
        for (int i = 0; i < dlg.TranslatePage().OptionControlCount(); ++i)
            if (dlg.EditedSet().OptionName(r, i) == CStringDyn("Address")) address = i;
        ASSERT_GE(address, 0);
        sv::DropDownList* list = dlg.TranslatePage().OptionList(address);
        ASSERT_NE(list, nullptr);
        const uint16_t plural = list->GetEntryPos("Formal Plural");
        ASSERT_NE(plural, sv::kListNotFound);
        list->SelectEntryPos(plural);
        // Choosing the entry and reporting the choice are separate; this call runs the handler
        // that carries the value into the edited set.
        list->Select();
        EXPECT_EQ(dlg.EditedSet().OptionValue(r, address), CStringDyn("Formal Plural"));
        // Until saved, neither the configuration nor its file changes.
        EXPECT_NE(m_config->OptionValue(r, address), CStringDyn("Formal Plural"));
        EXPECT_FALSE(ConfigWritten());
        if (!save) {
            dlg.CancelButton().Click();
            EXPECT_FALSE(ConfigWritten());
            continue;
        }
        dlg.OnSave();
        EXPECT_TRUE(dlg.IsEnded());
        EXPECT_EQ(m_config->OptionValue(r, address), CStringDyn("Formal Plural"));
        ASSERT_TRUE(ConfigWritten());
        // A second configuration reads the file back, so the check covers what is on disk and not
        // just the object in memory.
        CAppConfig read;
        read.Load();
        EXPECT_EQ(read.OptionValue(r, address), CStringDyn("Formal Plural"));
    }
}

TEST_F(OptionsDlgTest, ADictionaryWindowGetsOnlyTheDictionariesPage) {
    FakeWindow window(false, EnglishSpanish());
    Active() = &window;
    COptionsDlg dlg(nullptr);
    EXPECT_EQ(dlg.GetText(), "Options for English / Spanish");
    EXPECT_FALSE(dlg.TranslateTab().IsEnabled());
    EXPECT_FALSE(dlg.GeneralTab().IsEnabled());
    EXPECT_TRUE(dlg.DictionariesTab().IsEnabled());
    EXPECT_EQ(dlg.CurrentPageId(), CDictionariesPage::kPageId);
    EXPECT_FALSE(dlg.DefaultBox().IsEnabled());
    EXPECT_FALSE(dlg.DefaultBox().IsChecked());
    EXPECT_FALSE(dlg.CancelButton().IsEnabled()); // while the Dictionaries page shows

    CDictionariesPage& page = dlg.DictionariesPage();
    const uint16_t count = page.OrderList().GetEntryCount();
    ASSERT_GE(count, 1);
    page.OrderList().SelectEntryPos(0);
    // Reports the selection made above, so that the page brings its button text in line with the
    // chosen dictionary.
    page.Selected();
    EXPECT_EQ(page.ActivateButton().GetText(), "Deac~tivate");
    page.ToggleActive();
    EXPECT_EQ(page.ActivateButton().GetText(), "Ac~tivate");
    // The change sits in the edited copy so far; the engine's own order is looked at only after
    // Save.
    EXPECT_EQ(dlg.EditedSet().GetDictRef(0, 0).active, 0);

    dlg.OnSave();
    EXPECT_TRUE(dlg.IsEnded());
    // The window's translator took the order; the configuration file was
    // not written.
    EXPECT_GE(window.m_translatorSet, 1);
    const CIntPairArray order =
        window.m_translator.Engine()->DictionaryOrder(window.m_translator.SessionId());
    ASSERT_GE(order.GetCount(), 1u);
    // In each pair first is the engine's dictionary number and second its active flag, so 0 here
    // means the dictionary was switched off.
    EXPECT_EQ(order.GetAt(0).second, 0);
    EXPECT_FALSE(ConfigWritten());
}

TEST_F(OptionsDlgTest, AProjectSavesIntoItsWindowAndAsDefaultIntoTheConfiguration) {
    // The round without defaults has to come first: the other one switches the dictionary off in
    // the shared configuration, and the later check for 1 would then fail.
    for (bool asDefault : {false, true}) {
        FakeWindow window(true, EnglishSpanish());
        Active() = &window;
        COptionsDlg dlg(nullptr);
        EXPECT_EQ(dlg.GetText(), "Options for Project: Unknown");
        EXPECT_FALSE(dlg.DefaultBox().IsChecked());
        EXPECT_EQ(dlg.TranslatePage().PairLabel().GetText(), "English / Spanish");
        ASSERT_GT(dlg.DictionariesPage().OrderList().GetEntryCount(), 0);
        dlg.DictionariesPage().OrderList().SelectEntryPos(0);
        dlg.DictionariesPage().ToggleActive();
        dlg.SetSaveAsDefault(asDefault);
        dlg.OnSave();
        EXPECT_TRUE(dlg.IsEnded());
        EXPECT_GE(window.m_optionsSet, 1);
        EXPECT_TRUE(window.m_modified);
        EXPECT_EQ(window.m_options.GetDictRef(0, 0).active, 0);
        // The window gets its options in both rounds, but the file appears only when the box was
        // set.
        EXPECT_EQ(ConfigWritten(), asDefault);
        const int r = m_config->IndexOf(window.m_translator);
        // Makes sure the pair has a record before r is used as an index.
        ASSERT_LT(r, m_config->RecordCount());
        // The record keeps its active dictionary (1) after a plain save and takes the change (0)
        // after a save as default.
        EXPECT_EQ(m_config->GetDictRef(r, 0).active, asDefault ? 0 : 1);
        // The window ends with this round, so the pointer is cleared here and not left to
        // TearDown; removing the file lets the next round check for it afresh.
        Active() = nullptr;
        std::filesystem::remove(ConfigPath());
    }
}

TEST_F(OptionsDlgTest, TheGeneralPageChecksAndStoresTheInitials) {
    // The last argument is the page to open with: 2 is the General page, 0 the Translate page.
    COptionsDlg dlg(nullptr, dlg::kOptions, 2);
    EXPECT_EQ(dlg.CurrentPageId(), CGeneralPage::kPageId);
    CGeneralPage& page = dlg.GeneralPage();
    page.InitialsEdit().SetText("ABCD");
    // Setting the text does not run the check by itself, so the test calls the handler. It cuts
    // the text to three characters and stores the cut text in the edited configuration.
    page.InitialsChanged();
    EXPECT_EQ(page.InitialsEdit().GetText(), "ABC");
    EXPECT_EQ(dlg.EditedConfig()->GetInitials(), CStringDyn("ABC"));
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {{"AB", true}, {"ABC", true}, {"A1", false}, {"", false}, {"A.", false}};
    for (const Case& c : cases) {
        page.InitialsEdit().SetText(c.text);
        m_boxes.SetAnswer(sv::ret::kOk);
        const size_t before = m_boxes.Boxes().size();
        // Null means accepted. Each refusal also shows exactly one box, and an accepted text shows
        // none.
        EXPECT_EQ(page.Validate() == nullptr, c.accepted) << c.text;
        EXPECT_EQ(m_boxes.Boxes().size(), before + (c.accepted ? 0 : 1)) << c.text;
    }
    page.InitialsEdit().SetText("A1");
    // A refused Save leaves the dialog usable: the same dialog is corrected and saved just below.
    dlg.OnSave();
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_FALSE(ConfigWritten());
    page.InitialsEdit().SetText("XYZ");
    page.SoundBox().Check(true);
    dlg.OnSave();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(m_config->GetInitials(), CStringDyn("XYZ"));
    EXPECT_TRUE(m_config->GetSoundAlert());
    CAppConfig read;
    read.Load();
    EXPECT_EQ(read.GetInitials(), CStringDyn("XYZ"));
}

// Save without initials keeps the dialog open and says why where the user
// looks: the General page comes up, whose note says what the initials are
// for, the message says what they must be, and nothing is written.
TEST_F(OptionsDlgTest, SavingWithoutInitialsShowsTheGeneralPageAndWhy) {
    COptionsDlg dlg(nullptr, dlg::kOptions, 0);
    ASSERT_EQ(dlg.CurrentPageId(), CTranslatePage::kPageId);
    // The field is on a page that is not showing, and its handler is not run, so Save has to read
    // the field itself to notice that it is empty.
    dlg.GeneralPage().InitialsEdit().SetText("");
    const size_t before = m_boxes.Boxes().size();
    dlg.OnSave();
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_FALSE(ConfigWritten());
    EXPECT_EQ(dlg.CurrentPageId(), CGeneralPage::kPageId);
    ASSERT_EQ(m_boxes.Boxes().size(), before + 1);
    EXPECT_EQ(m_boxes.Boxes().back().text, sv::ResString(str::kInitialsText));
    const sv::String note = dlg.GeneralPage().InitialsNote().GetText();
    EXPECT_NE(note.find("Needed to save"), sv::String::npos) << note;
}

TEST_F(OptionsDlgTest, SettingsThatCannotBeWrittenAreSaidSoAndTheDialogStillCloses) {
    COptionsDlg dlg(nullptr, dlg::kOptions, 2);
    dlg.GeneralPage().InitialsEdit().SetText("XYZ");
    const size_t before = m_boxes.Boxes().size();
    // Makes the first write of the configuration fail. The switch is global, so it is turned off
    // with -1 right after Save, before any check is made.
    FailConfigWriteAt(0);
    dlg.OnSave();
    FailConfigWriteAt(-1);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_FALSE(ConfigWritten());
    ASSERT_EQ(m_boxes.Boxes().size(), before + 1);
    EXPECT_EQ(m_boxes.Boxes().back().text, "Error writing Options file 'KELDA.CFG'");
}

// One record of a word of the given part of speech, as the dictionary
// window writes it.
CEntryRecordSet RecordsOf(const char* root) {
    // The set names its languages first; the record's body is filled in completely before the
    // record goes into the set.
    CEntryRecordSet set(LangEnglish, LangSpanish);
    CEntryRecord record;
    CEntryRecordBody* body = record.Edit();
    body->Clear();
    body->root = root;
    body->byte1 = 1;
    set.records.Add(record);
    return set;
}

TEST_F(OptionsDlgTest, ADictionaryMadeThroughTheDialogIsUsedByTheNextTranslation) {
    FakeWindow window(false, EnglishSpanish());
    Active() = &window;
    const CStr16 sentence("The zorblat is big.");
    // Translated before the dictionary exists. The engine puts a word it does not know in
    // brackets, so this text holds "[zorblat]" and serves as the comparison at the end.
    const std::string before = S(window.m_translator.Engine()->Translate(window.m_translator.SessionId(), sentence));

    COptionsDlg dlg(nullptr);
    CDictionariesPage& page = dlg.DictionariesPage();
    const uint16_t count = page.OrderList().GetEntryCount();
    // Stands in for running the dialog and plays the user. CheckName has to follow the name,
    // because that is where the OK button is enabled; without it the click would meet a disabled
    // button.
    SetNewDictRunner([](CNewDictDlg& d) {
        d.NameEdit().SetText("MINE");
        d.CheckName();
        d.DescriptionEdit().SetText("Words of my own");
        d.OkButton().Click();
        return d.GetResult();
    });
    page.NewDictionary();
    EXPECT_TRUE(TableErrors().empty());
    // The new dictionary goes to the end of the list, so its index is the old count.
    ASSERT_EQ(page.OrderList().GetEntryCount(), count + 1);
    EXPECT_EQ(page.OrderList().GetEntry(count), CDictionariesPage::EntryText("MINE").c_str());
    EXPECT_EQ(page.DescriptionText().GetText(), "Words of my own");
    // Both directions got their files in the program folder.
    for (const char* file : {"ESMINE.CDS", "SEMINE.CDS"})
        EXPECT_TRUE(std::filesystem::exists(Program().Folder() / file)) << file;

    // A reserved name is refused with the dictionary error box.
    SetNewDictRunner([](CNewDictDlg& d) {
        // The name itself passes CheckName, since its characters are fine; it is turned down only
        // when the dictionary is to be made. The one error and the unchanged count show that no
        // entry was added.
        d.NameEdit().SetText("USER");
        d.CheckName();
        d.OkButton().Click();
        return d.GetResult();
    });
    page.NewDictionary();
    EXPECT_EQ(TableErrors().size(), 1u);
    EXPECT_EQ(page.OrderList().GetEntryCount(), count + 1);

    // Only with Save does the window's translator take over the new dictionary; the translation
    // below depends on it.
    dlg.OnSave();
    const CXlatorHandle& translator = window.m_translator;
    CEngineApi3* engine = translator.Engine();
    int32_t index = -1;
    // Searches by name, because the engine's number for a dictionary need not be its place in the
    // dialog's list.
    for (int32_t i = 0; i < engine->DictionaryCount(translator.SessionId()); ++i)
        if (engine->DictionaryInfo(translator.SessionId(), i).text1 == CStringDyn("MINE")) index = i;
    ASSERT_GE(index, 0);
    ASSERT_EQ(engine->WriteEntry(translator.SessionId(), index, CStr16("zorblat"), RecordsOf("zorblat")), 0);
    const std::string after = S(engine->Translate(translator.SessionId(), sentence));
    // The record has no translation for the word. That it is found at all is enough for the
    // brackets to go.
    EXPECT_NE(before.find("[zorblat]"), std::string::npos) << before;
    EXPECT_EQ(after.find("[zorblat]"), std::string::npos) << after;
}

// Select... on the shown Translate page keeps the page as it was drawn:
// the group boxes and the new option lists, not the blank page area over
// the boxes.
TEST_F(OptionsDlgTest, SelectingATranslatorKeepsThePagesGroupBoxes) {
    COptionsDlg dlg(nullptr);
    // Visibility can be checked only on a dialog that is showing.
    dlg.Show();
    CTranslatePage& page = dlg.TranslatePage();
    ASSERT_TRUE(dlg.TranslateTab().IsSelected());
    page.SelectTranslator();
    ASSERT_GT(page.OptionControlCount(), 0);
    // The placeholder is the blank area that would cover the page, so it has to be hidden again
    // after the option lists have been built.
    EXPECT_FALSE(dlg.Placeholder().IsVisible());
    for (int i = 0; i < page.OptionControlCount(); ++i) {
        if (page.OptionList(i) != nullptr) {
            EXPECT_TRUE(page.OptionList(i)->IsVisible()) << i;
        }
    }
    // The casts give both pointers one type, which the braced list of a range loop requires.
    for (CTabPage* other : {static_cast<CTabPage*>(&dlg.DictionariesPage()), static_cast<CTabPage*>(&dlg.GeneralPage())}) {
        dlg.SelectPage(other);
        EXPECT_FALSE(dlg.Placeholder().IsVisible());
    }
    dlg.Hide();
}

TEST_F(OptionsDlgTest, TheNewDictionaryDialogOpensCentredOnTheScreen) {
    FakeWindow window(false, EnglishSpanish());
    Active() = &window;
    COptionsDlg dlg(nullptr);
    // Puts the parent into the corner, so that a dialog centred on its parent would come out at a
    // different place from one centred on the screen.
    dlg.SetPosPixel({0, 0});
    // A start value that the expected position cannot have, since that is never below 0; it shows
    // whether the runner was called.
    sv::Point pos{-1, -1};
    sv::Size size;
    // Notes place and size while the dialog exists, as it is gone when NewDictionary returns. The
    // references are good because the runner is called during that call.
    SetNewDictRunner([&](CNewDictDlg& d) {
        pos = d.GetPosPixel();
        size = d.GetSizePixel();
        return int16_t(0);
    });
    dlg.DictionariesPage().NewDictionary();
    const sv::Size screen = sv::Application::GetScreenSize();
    ASSERT_GT(size.width, 0);
    // Half of the space left over: on a screen 1000 wide, a dialog of 400 starts at 300. The limit
    // of 0 keeps the left edge visible if the dialog is wider than the screen.
    EXPECT_EQ(pos.x, std::max(0, (screen.width - size.width) / 2));
    EXPECT_EQ(pos.y, std::max(0, (screen.height - size.height) / 2));
}

TEST_F(OptionsDlgTest, TheOrderButtonsSwapNeighboursAndTheWindowGetsTheOrder) {
    FakeWindow window(false, EnglishSpanish());
    Active() = &window;
    COptionsDlg dlg(nullptr);
    CDictionariesPage& page = dlg.DictionariesPage();
    // Swapping needs two dictionaries, and the program folder may bring only one, so a second is
    // made when necessary. CreateDictionary returns 0 when it worked.
    if (page.OrderList().GetEntryCount() < 2) {
        ASSERT_EQ(page.CreateDictionary("ORDERED", false, "second in line"), 0);
    }
    const uint16_t count = page.OrderList().GetEntryCount();
    ASSERT_GE(count, 2);
    // Copies of the names, taken before the moves, because the entries at 0 and 1 change places
    // below.
    const CStringDyn first = dlg.EditedSet().GetDictRef(0, 0).name;
    const CStringDyn second = dlg.EditedSet().GetDictRef(0, 1).name;
    page.OrderList().SelectEntryPos(0);
    page.MoveUp(); // at the top: nothing moves
    EXPECT_EQ(dlg.EditedSet().GetDictRef(0, 0).name, first);
    page.MoveDown();
    EXPECT_EQ(dlg.EditedSet().GetDictRef(0, 0).name, second);
    EXPECT_EQ(dlg.EditedSet().GetDictRef(0, 1).name, first);
    EXPECT_EQ(page.OrderList().GetEntry(0), CDictionariesPage::EntryText(second).c_str());
    // The selection goes along with the moved dictionary, so pressing the button again would carry
    // the same one further down.
    EXPECT_EQ(page.OrderList().GetSelectEntryPos(), 1);
    page.OrderList().SelectEntryPos(uint16_t(count - 1));
    page.MoveDown(); // at the bottom: nothing moves
    EXPECT_EQ(page.OrderList().GetSelectEntryPos(), count - 1);

    dlg.OnSave();
    const CXlatorHandle& translator = window.m_translator;
    const CIntPairArray order = translator.Engine()->DictionaryOrder(translator.SessionId());
    ASSERT_GE(order.GetCount(), 2u);
    // The order holds dictionary numbers, so the name has to be fetched through the number;
    // comparing positions would say nothing about which dictionary came first.
    EXPECT_EQ(translator.Engine()->DictionaryInfo(translator.SessionId(), order.GetAt(0).first).text1, second);
    EXPECT_EQ(translator.Engine()->DictionaryInfo(translator.SessionId(), order.GetAt(1).first).text1, first);
}

TEST_F(OptionsDlgTest, HelpNamesTheTopicOfTheShownPage) {
    std::vector<int> topics;
    // The handler refers to the local topics, and TearDown does not remove it. It therefore has to
    // be reset before this test ends, as is done below.
    SetOptionsHelpHandler([&topics](int topic) { topics.push_back(topic); });
    COptionsDlg dlg(nullptr);
    dlg.Help();
    dlg.SelectTab(&dlg.DictionariesTab());
    dlg.Help();
    dlg.SelectTab(&dlg.GeneralTab());
    dlg.Help();
    SetOptionsHelpHandler(nullptr);
    // The numbers follow the order of the calls: Translate page, Dictionaries page, General page.
    EXPECT_EQ(topics, (std::vector<int>{16, 13, 17}));
}

TEST(NewDictDlgTest, TheNameIsCutToTheLongestTheFilesAllowAndToValidCharacters) {
    uitest::EnsureUi();
    CNewDictDlg dlg(nullptr);
    EXPECT_TRUE(dlg.LocalButton().IsChecked());
    EXPECT_FALSE(dlg.OkButton().IsEnabled());
    // Two bytes are set aside for the language letters in front of the name, such as "ES" or "SE".
    // The check below works out as 255 - 2 - 12 = 241 for the name itself.
    const int limit = GetMaxFileNameLength() - 2;
    // Every file the dictionary makes ("ES" + name + ".CDS-journal") fits
    // the file system's 255 bytes.
    EXPECT_EQ(2 + limit + 12, 255);
    struct Case {
        std::string typed;
        std::string kept;
    } cases[] = {
        {"Mine", "Mine"},
        {std::string(300, 'a'), std::string(size_t(limit), 'a')},
        // Accented letters take two bytes on disk.
        {std::string(200, '\xE9'), std::string(size_t(limit / 2), '\xE9')},
        {"bad/name", "bad"},
        {"what?", "what"},
        {"up..", "up."},
        {"/", ""},
    };
    // The name is cut at the first character that is not allowed, and the rest is dropped with it:
    // "bad/name" leaves "bad", and "/" leaves nothing and so no OK button. Of two dots in a row
    // the first stays. For the accented letters 241 / 2 gives 120 characters, or 240 bytes.
    for (const Case& c : cases) {
        dlg.NameEdit().SetText(c.typed);
        dlg.CheckName();
        EXPECT_EQ(dlg.NameEdit().GetText(), c.kept) << c.typed;
        EXPECT_EQ(dlg.OkButton().IsEnabled(), !c.kept.empty()) << c.typed;
    }
    // The literal is split because e is also a hexadecimal digit and would otherwise be read as
    // part of the \xDF escape.
    EXPECT_TRUE(IsValidDictFileName("Stra\xDF" "e"));
    EXPECT_FALSE(IsValidDictFileName("a\tb"));
}

} // namespace
