#include "desktop/ProjectOpening.h"

#include <memory>
#include <new>

#include "app/DocPairOptions.h"
#include "app/MainFrame.h"
#include "app/Messages.h"
#include "app/ModalDlgBase.h"
#include "app/ResourceIds.h"
#include "app/TransApp.h"
#include "app/XlatorDocTranslator.h"
#include "app/XlatorManager.h"
#include "core/AllocFault.h"
#include "core/FileSystem.h"
#include "core/OutputMessage.h"
#include "core/SoftCheck.h"
#include "documents/VmProjectDoc.h"
#include "lang/LanguageTable.h"
#include "lang/XlatorRegistry.h"
#include "platform/os/File.h"
#include "platform/os/Path.h"
#include "project/FileFormats.h"
#include "project/OpenProjectDlg.h"
#include "project/ProjectWin.h"
#include "project/SelectTranslatorDlg.h"
#include "project/panes/DocErrors.h"

namespace {

TPairDialogRunner& Runner() {
    static TPairDialogRunner runner;
    return runner;
}

int16_t RunPairDialog(CPairChoiceDlg& dialog) {
    if (Runner())
        return Runner()(dialog);
    CentreWindow(&dialog);
    return dialog.Execute();
}

// The application's wait pointer while an object of this kind says so;
// whatever is still on goes off with it.
class CWait {
public:
    ~CWait() { Off(); }
    void On() {
        if (!m_on && TheApp())
            TheApp()->BeginWait();
        m_on = true;
    }
    void Off() {
        if (m_on && TheApp())
            TheApp()->EndWait();
        m_on = false;
    }

private:
    bool m_on = false;
};

// The document's languages become those of the translator's pair.
void SetLanguagesFrom(CVmProjectDoc& doc, const CXlatorHandle& translator) {
    doc.SetLanguages(WinLangIdToLanguage(translator.SourceLanguage()),
                     WinLangIdToLanguage(translator.TargetLanguage()));
}

void InitOptionsFrom(CVmProjectDoc& doc, const CXlatorHandle& translator) {
    if (CPairOptions* options = DocumentPairOptions(doc))
        options->InitFromTranslator(translator);
}

using EOpening = CMainFrame::EOpening;

// A project file: the translator it was made with, or another chosen for
// its source language; whether it opened, failed (said) or was declined.
EOpening OpenProjectFile(CMainFrame& frame, CVmProjectDoc& doc, const CStringDyn& path, uint16_t code,
                     int32_t loadSource, int32_t loadTarget, CXlatorHandle& translator, CWait& wait) {
    CXlatorManager* manager = TheXlatorManager();
    int32_t source = LanguageToWinLangId(loadSource);
    int32_t target = LanguageToWinLangId(loadTarget);
    if (code == 0) {
        const CPairOptions* options = DocumentPairOptions(doc);
        CStringDyn engine, version;
        if (options) {
            if (options->SourceLanguage(0) != 0 && options->TargetLanguage(0) != 0) {
                source = options->SourceLanguage(0);
                target = options->TargetLanguage(0);
            }
            engine = options->EngineName(0);
            version = options->EngineVersion(0);
        }
        translator = manager->OpenPairFor(source, target, engine, version);
    } else {
        doc.SetModified();
        translator = manager->OpenPairFor(source, target, CStringDyn(), CStringDyn());
    }

    if (translator.IsEmpty()) {
        bool any = false;
        if (CXlatorRegistryBase* registry = manager->Registry()) {
            registry->ResetFilters();
            registry->SetSourceFilter(uint16_t(source));
            any = registry->HasPairs();
        }
        wait.Off();
        if (!any) {
            ShowErrorOn(&frame, str::kNoSourceTranslator);
            return EOpening::kFailed;
        }
        if (!AskYesNoOn(&frame, code == 0 ? str::kEngineGone : str::kLegacyEngineGone, true))
            return EOpening::kDeclined;
        translator = SelectTranslator(&frame, source);
        if (translator.IsEmpty())
            return EOpening::kDeclined;
        wait.On();
        if (code == 0)
            doc.ReadData(true);
        else
            doc.ImportLegacyProject(path);
        InitOptionsFrom(doc, translator);
    } else {
        wait.Off();
        if (code == kDocErrLegacyMdf) {
            if (!AskYesNoOn(&frame, str::kLegacyOpen, true)) return EOpening::kDeclined;
            wait.On();
            doc.ImportLegacyProject(path);
            InitOptionsFrom(doc, translator);
        } else {
            wait.On();
            doc.ReadData(false);
            if (CPairOptions* options = DocumentPairOptions(doc))
                options->ApplyFirst(translator);
        }
    }
    wait.Off();
    doc.SetLanguages(loadSource, loadTarget);
    if (doc.HasError()) {
        ShowProjectFileError(int16_t(doc.TakeError()));
        return EOpening::kFailed;
    }
    return EOpening::kOpened;
}

// Any other file: imported on the pair chosen in the Open dialog; whether
// it opened, failed (said) or the dialog was cancelled.
EOpening ImportFile(CMainFrame& frame, CVmProjectDoc& doc, const CStringDyn& path, CXlatorHandle& translator,
                bool& quickTranslate, CWait& wait) {
    wait.Off();
    std::unique_ptr<COpenProjectDlg> dialog(
        new (qzfault::kMayFail) COpenProjectDlg(&frame, dlg::kOpenProject, *TheXlatorManager()));
    if (!dialog) {
        WarnLowMemory();
        return EOpening::kFailed;
    }
    CStringDyn title = ResText(str::kOpenTitle);
    title += CStringDyn(": ");
    title += path.FileName();
    dialog->SetText(StrDynToString(title));
    if (RunPairDialog(*dialog) == sv::ret::kOk)
        translator = dialog->GetTranslator();
    quickTranslate = dialog->IsQuickTranslate();
    dialog.reset();
    if (translator.IsEmpty())
        return EOpening::kDeclined;

    SetLanguagesFrom(doc, translator);
    doc.SetFileName(CStringDyn());
    // The error is read once above; taking it clears it for the window.
    (void)doc.TakeError();
    {
        wait.On();
        CXlatorDocTranslator splitter(translator);
        doc.SetTranslator(&splitter);
        doc.ImportDocument(path);
        doc.SetFileName(CStringDyn());
        doc.SetTranslator(nullptr);
        wait.Off();
    }
    const uint16_t code = doc.TakeError();
    if (code == kDocErrConversion) {
        ShowConversionError(int16_t(doc.TakeConversionError()), doc.ConversionFile());
        return EOpening::kFailed;
    }
    // A document that was not read whole opens no window: it would look
    // like the whole document.
    if (code != 0) {
        ShowProjectFileError(int16_t(code));
        return EOpening::kFailed;
    }
    const uint16_t simplified = doc.TakeSimplified();
    ShowSimplified(simplified, false, doc.TakeUnreadParts());
    InitOptionsFrom(doc, translator);
    return EOpening::kOpened;
}

} // namespace

void SetPairDialogRunner(TPairDialogRunner runner) { Runner() = std::move(runner); }

CXlatorHandle SelectTranslator(sv::Window* parent, int32_t sourceFilter) {
    CXlatorManager* manager = TheXlatorManager();
    if (!manager)
        return CXlatorHandle();
    std::unique_ptr<CSelectTranslatorDlg> dialog(new (qzfault::kMayFail) CSelectTranslatorDlg(
        parent, dlg::kSelectTranslator, *manager, sourceFilter));
    if (!dialog) {
        WarnLowMemory();
        return CXlatorHandle();
    }
    if (RunPairDialog(*dialog) != sv::ret::kOk)
        return CXlatorHandle();
    return dialog->GetTranslator();
}

EOpening OpenProjectWindow(CMainFrame& frame, int32_t, int32_t, const CStringDyn& given) {
    if (!TheXlatorManager())
        return EOpening::kFailed;
    // The file as it is spelt on disk: a name that reached us in another
    // case (the command line upper-cases its words) would otherwise show in
    // the title and be saved under that spelling.
    const CStringDyn path = given.IsEmpty() ? given : FromDiskName(os::ResolvePath(DiskName(given)));
    CWait wait;
    wait.On();
    std::unique_ptr<CVmProjectDoc> doc(new (qzfault::kMayFail) CVmProjectDoc);
    if (!doc) {
        wait.Off();
        WarnLowMemory();
        return EOpening::kFailed;
    }
    doc->SetOptions(std::make_unique<CDocPairOptions>());
    if (doc->HasError()) {
        wait.Off();
        ShowProjectFileError(int16_t(doc->TakeError()));
        return EOpening::kFailed;
    }

    CXlatorHandle translator;
    bool quickTranslate = false;
    // The document a project is made from, not a project file.
    bool imported = false;
    if (path.IsEmpty()) {
        wait.Off();
        translator = SelectTranslator(&frame, 0);
        if (translator.IsEmpty())
            return EOpening::kDeclined;
        SetLanguagesFrom(*doc, translator);
        InitOptionsFrom(*doc, translator);
    } else {
        // A file that is not there is said so at once, by its name: it is
        // neither a project nor a document to import on a chosen pair.
        if (!os::PathExists(DiskName(path))) {
            wait.Off();
            CStringDyn text = ResText(str::kFileNotFound);
            text.ReplaceAll(CStringDyn("%"), path.FileName());
            ShowErrorTextOn(&frame, text);
            return EOpening::kFailed;
        }
        if (!os::IsRegularFile(DiskName(path))) {
            wait.Off();
            ShowProjectFileError(int16_t(kDocErrOpen));
            return EOpening::kFailed;
        }
        int32_t source = 0, target = 0;
        doc->Load(path, source, target);
        const uint16_t code = doc->TakeError();
        const bool pending = doc->HasError();
        if ((code == 0 || code == kDocErrLegacyMdf) && !pending) {
            // Another copy of the program has the project open: a save here
            // would go over its saves. It opens here only to be read.
            if (code == 0 && doc->HeldElsewhere()) {
                wait.Off();
                CStringDyn question = ResText(str::kOpenElsewhere);
                question.ReplaceAll(CStringDyn("%"), path.FileName());
                if (!AskYesNoTextOn(&frame, question, true))
                    return EOpening::kDeclined;
                wait.On();
            }
            if (const EOpening opening = OpenProjectFile(frame, *doc, path, code, source, target, translator, wait);
                opening != EOpening::kOpened)
                return opening;
        } else if (const EOpening opening = ImportFile(frame, *doc, path, translator, quickTranslate, wait);
                   opening != EOpening::kOpened) {
            return opening;
        } else {
            imported = true;
            // A document keeps the format it came in for its exports, in
            // the project file too.
            doc->SetFormatCode(CStringDyn(FormatCodeOfPath(StrDynToString(path)).c_str()));
        }
    }
    wait.Off();

    CVmProjectDoc* document = doc.get();
    auto* window =
        new (qzfault::kMayFail) CProjectWin(&frame, dlg::kProject, translator, std::move(doc));
    if (!window) {
        WarnLowMemory();
        return EOpening::kFailed;
    }
    if (window->ConstructionFailed()) {
        delete window;
        WarnLowMemory();
        return EOpening::kFailed;
    }
    // The window holds the document it was given (the quick translation
    // below marks that one modified).
    (void)QZ_CHECK(window->Document() == document);
    if (imported)
        window->SetSourceDocument(path);
    // The new window is the active one, with its menus.
    window->ToTop();
    if (quickTranslate) {
        // The run reports its own failures.
        (void)window->ExecuteCommand(cmd::kTranslateDocument);
        document->SetModified();
    }
    window->Panes().RepaintPanes();
    return EOpening::kOpened;
}

void InstallProjectOpening() {
    CMainFrame::SetOpenFilters(OpenFileFilters());
    CMainFrame::SetProjectOpener([](CMainFrame& frame, int32_t source, int32_t target, const CStringDyn& path) {
        return OpenProjectWindow(frame, source, target, path);
    });
}
