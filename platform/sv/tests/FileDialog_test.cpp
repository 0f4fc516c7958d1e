// File names at the window layer: the file dialogs hand back a name as the
// program holds it, whatever letters it has, and names show on the screen
// as they are spelt on disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/FileName.h"
#include "platform/os/tests/ScratchDir.h"
#include "platform/sv/Controls.h"
#include "platform/sv/FileDialog.h"
#include "platform/sv/QtBridge.h"
#include "platform/sv/tests/SvTestSupport.h"

namespace {

QString Native(const std::string& native) { return QFile::decodeName(QByteArray::fromStdString(native)); }

TEST(FileNameDisplay, NamesShowAsTheyAreSpeltOnDisk) {
    struct Case {
        const char* program;
        const char16_t* shown;
    } cases[] = {
        {"Gu\xED" "a.docx", u"Gu\u00EDa.docx"},
        {"\x81" "3B1;\x81" "3B2;.docx", u"\u03B1\u03B2.docx"},
        {"\x81" "1F600;", u"\U0001F600"},
        // A byte that was no UTF-8 on disk shows as the Windows-1252 letter
        // earlier versions meant by it.
        {"traducci\x81" "DCF3;n.docx", u"traducci\u00F3n.docx"},
        // Text that is no escape shows as it stands.
        {"\x81" "ZZ; \x80", u"\u0081ZZ; \u20AC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(sv::ToQString(c.program), QString::fromUtf16(c.shown));
    }
}

TEST(FileNameDisplay, ControlsGiveBackTheNamesTheyWereGiven) {
    svtest::EnsureApp();
    sv::WorkWindow parent;
    sv::ListBox list(&parent, 0);
    sv::Edit edit(&parent, 0);
    for (const char* name : {"\x81" "3B1;\x81" "3B2;.docx", "Gu\xED" "a.docx", "traducci\x81" "DCF3;n"}) {
        SCOPED_TRACE(name);
        list.InsertEntry(name);
        EXPECT_EQ(list.GetEntry(uint16_t(list.GetEntryCount() - 1)), name);
        EXPECT_EQ(list.GetEntryPos(name), uint16_t(list.GetEntryCount() - 1));
        edit.SetText(name);
        EXPECT_EQ(edit.GetText(), name);
    }
    // What the user types keeps a character without a Windows-1252 code as
    // its escape, the form a name on disk has too.
    static_cast<QLineEdit*>(edit.Widget())->setText(QString::fromUtf16(u"\u03B1 \u00E9"));
    EXPECT_EQ(edit.GetText(), "\x81" "3B1; \xE9");
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override { svtest::EnsureApp(); }

    // Runs `run` with a person at the file dialog: `answer` sees the dialog
    // once it is up and answers it; a dialog that stays up after its answer
    // is cancelled, failing the test, rather than waited for.
    template <class Run> auto WithDialog(std::function<void(QFileDialog&)> answer, Run run) {
        QTimer timer;
        timer.setInterval(10);
        int ticksSinceAnswer = -1;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                if (ticksSinceAnswer < 0) {
                    ticksSinceAnswer = 0;
                    answer(*dialog);
                } else if (++ticksSinceAnswer > 500) {
                    ADD_FAILURE() << "the file dialog did not take its answer";
                    dialog->reject();
                }
                return;
            }
        });
        timer.start();
        return run();
    }

    // Types a name into the dialog's name field and confirms it, as a
    // person does.
    static void Type(QFileDialog& d, const QString& name) {
        auto* field = d.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setText(name);
        static_cast<QDialog&>(d).accept();
    }

    qztest::ScratchDir m_dir;
};

// Names in the program's languages and one without a Windows-1252 form.
const char* const kNames[] = {
    "caf\xC3\xA9.docx", "a\xC3\xB1o.mtp", "\xC3\xBC" "ber.odt", "Stra\xC3\x9F" "e.rtf",
    "fran\xC3\xA7" "ais.html", "irm\xC3\xA3.txt", "\xCE\xB1\xCE\xB2.docx",
};

TEST_F(FileDialogTest, TheChosenFileComesBackInTheProgramsForm) {
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const std::string native = m_dir.Write(name, "x");
        const sv::String chosen = WithDialog(
            [&](QFileDialog& d) { Type(d, Native(native)); },
            [] { return sv::RunOpenFileDialog(nullptr, "Open", {{"All", "*"}}); });
        EXPECT_EQ(chosen, os::ProgramFileName(native));
        EXPECT_EQ(os::NativeFileName(chosen), native);
    }
}

TEST_F(FileDialogTest, SaveStartsAtTheFileItIsGivenAndAnswersTheNameChosen) {
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const std::string start = m_dir / name;
        const std::string chosen = m_dir / (std::string("new ") + name);
        QString offered;
        size_t filter = 0;
        const sv::String answer = WithDialog(
            [&](QFileDialog& d) {
                offered = d.selectedFiles().value(0);
                // A new name in the folder the dialog shows.
                Type(d, Native(std::string("new ") + name));
            },
            [&] {
                return sv::RunSaveFileDialog(nullptr, "Save", os::ProgramFileName(start), {{"All", "*"}}, filter);
            });
        EXPECT_EQ(offered, Native(start));
        EXPECT_EQ(os::NativeFileName(answer), chosen);
    }
}

// The filters show each pattern once: a name that states its patterns is
// shown alone (the patterns Qt reads may hold more, the same in capitals), a
// bare name with its patterns. The file list's columns are as wide as the
// texts they show ("852 bytes", not "852...tes").
TEST_F(FileDialogTest, FiltersShowTheirPatternsOnceAndTheColumnsShowWholeTexts) {
    m_dir.Write("notes.txt", std::string(852, 'x'));
    m_dir.Write("work.mtp", "x");
    struct Case {
        const char* name;
        std::vector<sv::FileFilter> filters;
        QStringList shown;
    };
    const Case cases[] = {
        {"names that state their patterns",
         {{"Project Files (*.mtp)", "*.mtp *.MTP"}, {"Text (*.txt)", "*.txt *.TXT"}},
         {"Project Files (*.mtp)", "Text (*.txt)"}},
        {"bare names", {{"Projects", "*.mtp"}, {"Documents", "*"}}, {"Projects (*.mtp)", "Documents (*)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        bool wide = false;
        std::string columns;
        const sv::String chosen = WithDialog(
            [&](QFileDialog& d) {
                if (auto* types = d.findChild<QComboBox*>("fileTypeCombo"))
                    for (int i = 0; i < types->count(); ++i)
                        shown << types->itemText(i);
                d.setDirectory(QString::fromStdString(m_dir.Path()));
                d.setViewMode(QFileDialog::Detail);
                d.selectNameFilter(d.nameFilters().constLast());
                auto* files = d.findChild<QTreeView*>("treeView");
                if (!files) {
                    d.reject();
                    return;
                }
                // The folder is read in the background: wait until its files
                // are listed and the columns have taken their widths (the
                // deadline only ends a test that failed).
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                // The width column `col` needs for its widest text.
                const auto wanted = [&](int col) {
                    int width = 0;
                    const QModelIndex root = files->rootIndex();
                    for (int row = 0; row < files->model()->rowCount(root); ++row)
                        width = std::max(width, files->sizeHintForIndex(files->model()->index(row, col, root)).width());
                    return width;
                };
                const auto fits = [&] {
                    if (files->model()->rowCount(files->rootIndex()) < 1)
                        return false;
                    for (int col = 1; col < files->header()->count(); ++col)
                        if (files->header()->sectionSize(col) < wanted(col))
                            return false;
                    return true;
                };
                while (!(wide = fits()) && std::chrono::steady_clock::now() < deadline)
                    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
                for (int col = 0; col < files->header()->count(); ++col)
                    columns += std::to_string(files->header()->sectionSize(col)) + "/" +
                               std::to_string(wanted(col)) + " ";
                d.reject();
            },
            [&] { return sv::RunOpenFileDialog(nullptr, "Open", c.filters); });
        EXPECT_EQ(chosen, "");
        EXPECT_EQ(shown.join(" | ").toStdString(), c.shown.join(" | ").toStdString());
        EXPECT_TRUE(wide) << "column widths / widths wanted: " << columns;
    }
}

} // namespace
