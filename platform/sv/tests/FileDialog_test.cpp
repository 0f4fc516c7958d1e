// File names at the window layer: the file dialogs hand back a name as the
// program holds it, whatever letters it has, and names show on the screen
// as they are spelt on disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include <functional>
#include <string>

#include "platform/os/FileName.h"
#include "platform/os/tests/ScratchDir.h"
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

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override { svtest::EnsureApp(); }

    // Runs `run` with a person at the file dialog: `answer` sees the dialog
    // once it is up and answers it.
    template <class Run> auto WithDialog(std::function<void(QFileDialog&)> answer, Run run) {
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    timer.stop();
                    answer(*dialog);
                    return;
                }
        });
        timer.start();
        return run();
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
            [&](QFileDialog& d) {
                d.selectFile(Native(native));
                static_cast<QDialog&>(d).accept();
            },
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
                // A new name is typed in the folder the dialog shows.
                d.selectFile(Native(std::string("new ") + name));
                static_cast<QDialog&>(d).accept();
            },
            [&] {
                return sv::RunSaveFileDialog(nullptr, "Save", os::ProgramFileName(start), {{"All", "*"}}, filter);
            });
        EXPECT_EQ(offered, Native(start));
        EXPECT_EQ(os::NativeFileName(answer), chosen);
    }
}

} // namespace
