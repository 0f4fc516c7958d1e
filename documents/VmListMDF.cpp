#include "documents/VmListMDF.h"

#include "core/AllocFault.h"
#include "core/FileSystem.h"
#include "core/TextReader.h"
#include "documents/DocStructure.h"
#include "documents/MdfConvertFile.h"
#include "documents/MdfText.h"
#include "documents/ProjectLine.h"
#include "documents/TempStore.h"
#include "platform/convert/PartialCopy.h"
#include "platform/os/File.h"
#include "platform/os/Path.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

struct TLanguageName {
    std::int32_t language;
    char letter;
    const char* name;
    const char* tag;  // the language tag documents name it by
};

constexpr TLanguageName kLanguages[] = {
    {1000, 'E', "English", "en"}, {1001, 'S', "Spanish", "es"}, {1002, 'G', "German", "de"},
    {1003, 'F', "French", "fr"},  {1004, 'I', "Italian", "it"}, {1005, 'P', "Portuguese", "pt"},
};

// The marker of a record's line that says its translation is stale (its
// source was edited after it was made).
constexpr char kStaleMarker = 'S';

constexpr const char* kPairCodes[] = {"ESI", "EFI", "EII", "EGI", "SEI", "FEI", "IEI", "GEI",
                                      "EQS", "EQF", "EQI", "EQG", "SQE", "FQE", "IQE", "GQE"};

// Removes every occurrence of a code from a text.
CStringDyn WithoutCode(CStringDyn text, const char* code) {
    text.ReplaceAll(CStringDyn(code), CStringDyn());
    return text;
}

// The place in the original file a sentence's paragraph names (the text of
// its "pX" code); empty when it names none.
std::string AnchorOf(const CStringDyn& text) {
    const char* p = MdfChars(text);
    const std::string_view all(p, text.Length());
    const std::size_t at = all.find("<pX");
    if (at == std::string_view::npos) return {};
    const std::size_t end = all.find('>', at);
    CMdfTag tag;
    if (end == std::string_view::npos || !tag.Parse(p + at, end - at + 1)) return {};
    const CStringDyn anchor = tag.GetValue(0).GetText();
    return anchor.IsEmpty() ? std::string() : std::string(MdfChars(anchor), anchor.Length());
}

// Reads a line that stands for a text (ProjectLine.h); false when the text
// is longer than a text holds.
bool ReadText(CTextReader& file, CStringDyn& text) {
    return LineText(DecodeLineText(ReadProjectLine(file)), text);
}

// Reads a line as it stands; false when it is longer than a text holds.
bool ReadRawLine(CTextReader& file, CStringDyn& line) { return LineText(ReadProjectLine(file), line); }

// The header line that names the project's source document: the path in
// double quotes, so that the line is never empty and never ends with "}",
// either of which would end the header for a reader that skips the line.
CStringDyn SourceDocumentLine(const CStringDyn& path) { return CStringDyn("\"") + path + CStringDyn("\""); }

// The path of such a line; empty for a line not in that form.
CStringDyn SourceDocumentOfLine(const CStringDyn& line) {
    const std::uint16_t length = line.Length();
    if (length < 3 || line[0] != '"' || line[length - 1] != '"') return CStringDyn();
    return line.Mid(1, length - 2);
}

void SkipLines(CTextReader& file, int n) {
    for (int i = 0; i < n; ++i) (void)ReadProjectLine(file);
}

// The project file's disk path for a name in the data folder.
std::string DiskPath(const CStringDyn& name) {
    CStringDyn path = name;
    MakeFilePath(kDirData, path);
    return os::ResolvePath(DiskName(path));
}

// The copy a save writes beside the project (the project's name, ".~", a
// number and ".$$$") and renames over it when it is whole. The save holds
// the copy's lock (os::TryLockFile) from its creation until it is renamed
// or removed: a copy of that name whose lock nobody holds was left by a
// save that never ended (the process was killed), and the next open of the
// project removes it.
struct TSaveCopy {
    std::string path;
    os::FileHandle handle = os::kNoFile;
};

constexpr char kSaveCopyMark[] = ".~";
constexpr char kSaveCopyEnd[] = ".$$$";

// A new save copy beside `path`, created exclusively and locked; an empty
// path when none could be made. It gets the permissions a new file of the
// user gets (0666 less the umask).
TSaveCopy CreateSaveFile(const std::string& path) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            path + kSaveCopyMark + std::to_string(++counter % 10000) + kSaveCopyEnd;
        const os::OpenResult created = os::CreateExclusive(candidate, 0666);
        if (created.Ok()) {
            // An open of the project that found the new name before its lock
            // was taken may have removed it: then another name is taken.
            if (os::TryLockFile(created.handle) && os::StillNamed(created.handle))
                return {candidate, created.handle};
            os::CloseFile(created.handle);
            continue;
        }
        if (!os::PathExists(candidate)) break;
    }
    return {};
}

// Whether a folder entry is a save copy of the project file named `project`.
bool IsSaveCopyOf(const std::string& entry, const std::string& project) {
    const std::string head = project + kSaveCopyMark;
    const std::size_t tail = sizeof kSaveCopyEnd - 1;
    if (entry.size() <= head.size() + tail || entry.compare(0, head.size(), head) != 0 ||
        entry.compare(entry.size() - tail, tail, kSaveCopyEnd) != 0)
        return false;
    const std::string number = entry.substr(head.size(), entry.size() - head.size() - tail);
    return number.size() <= 4 &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Removes the copies beside the project that writes which never ended
// left: the project's save copies, and the partial files of documents
// exported into its folder (platform/convert/PartialCopy.h), those whose
// lock no write holds, in this process or another.
void RemoveAbandonedSaveCopies(const std::string& path) {
    const std::filesystem::path project(path);
    const std::string name = project.filename().string();
    std::error_code error;
    std::vector<std::string> abandoned;
    for (std::filesystem::directory_iterator it(project.parent_path(), error), end;
         !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (IsSaveCopyOf(entry, name) || mdfconv::IsAnyPartialCopyName(entry))
            abandoned.push_back(it->path().string());
    }
    for (const std::string& copy : abandoned) (void)os::RemoveUnlockedFile(copy);
}

} // namespace

std::int32_t LanguageOfLetter(char letter) {
    for (const TLanguageName& l : kLanguages)
        if (l.letter == letter) return l.language;
    return 0;
}

const char* LanguageFullName(std::int32_t language) {
    for (const TLanguageName& l : kLanguages)
        if (l.language == language) return l.name;
    return "";
}

const char* LanguageTag(std::int32_t language) {
    for (const TLanguageName& l : kLanguages)
        if (l.language == language) return l.tag;
    return "";
}

bool PairCodeLanguages(const CStringDyn& extension, bool onlyQ, std::int32_t& source,
                       std::int32_t& target) {
    const CStringDyn upper = extension.UpperCopy();
    for (const char* code : kPairCodes) {
        if (upper != code) continue;
        if (onlyQ && code[1] != 'Q') return false;
        source = LanguageOfLetter(code[0]);
        target = LanguageOfLetter(code[1] == 'Q' ? code[2] : code[1]);
        return true;
    }
    return false;
}

bool HoldsCodesOnly(const CStringDyn& text) {
    bool inCode = false;
    for (std::uint16_t i = 0; i < text.Length(); ++i) {
        const char c = text[i];
        if (inCode) {
            if (c == '>') inCode = false;
        } else if (c == '<') {
            inCode = true;
        } else {
            return false;
        }
    }
    return true;
}

CStringDyn ReserveConversionFile(const char* extension) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string name = "mdf" + std::to_string(++counter % 100000) + "." + extension;
        if (CreatePrivateTempFile(CStringDyn(name.c_str()), false))
            return PrivateTempPath(CStringDyn(name.c_str()));
        if (PrivateTempPath(CStringDyn(name.c_str())).IsEmpty()) break;
    }
    return CStringDyn();
}

CVmListMDF::CVmListMDF() : m_documentName(kNewDocumentName) {
    m_options.reset(new CDocOptionLines);
    if (!MakeMdfDocument()) {
        SetError(kDocErrOpen);
        return;
    }
    InitNewDocument();
}

CVmListMDF::~CVmListMDF() = default;

void CVmListMDF::SetOptions(std::unique_ptr<CDocOptions> options) {
    if (options) m_options = std::move(options);
}

bool CVmListMDF::MakeMdfDocument() {
    m_mdf.reset(new (qzfault::kMayFail) CMdfSentenceReader(CStringDyn()));
    if (m_mdf && m_mdf->Status() == 0) return true;
    m_mdf.reset();
    return false;
}

void CVmListMDF::InitNewDocument() {
    if (!m_mdf) return;
    (void)m_mdf->AddHeaderTag(
        CMdfTag("db0", CMdfValueRef(kMdfInt, 39600), CMdfValueRef(kMdfInt, 30600)));
    (void)m_mdf->AddHeaderTag(CMdfTag("dc0", CMdfValueRef(kMdfBool, 0)));
    AddNewContent();
    m_fileName = CStringDyn();
    m_modified = false;
}

void CVmListMDF::AddNewContent() {
    if (!m_mdf) return;
    const CMdfValueRef off(kMdfBool, 0);
    const CMdfValueRef zero(kMdfUInt, 0);
    const CMdfValueRef szero(kMdfInt, 0);
    const std::uint16_t font = m_mdf->GetFontTable().FindOrAdd(
        CMdfFont(CStringDyn("Arial"), CStringDyn(), 20, CStringDyn()));
    CMdfTagList tags;
    tags.Append(CMdfTag("cg1", CMdfValueRef(kMdfUInt, font)));
    for (const char* name : {"ca1", "cb1", "cc1", "cd1", "cf1", "ce1"}) tags.Append(CMdfTag(name, off));
    tags.Append(CMdfTag("ci1", zero));
    tags.Append(CMdfTag("ck1", zero, zero));
    tags.Append(CMdfTag("pb1", zero));
    tags.Append(CMdfTag("pi0", zero));
    tags.Append(CMdfTag("pk1", szero, szero, szero));
    tags.Append(CMdfTag("pl0", zero));
    tags.Append(CMdfTag("pm0", zero));
    tags.Append(CMdfTag("pn0", off));
    tags.Append(CMdfTag("pv0", CMdfValueRef(kMdfUInt, 1)));
    tags.Append(CMdfTag("pH0", zero));
    tags.Append(CMdfTag("pS0", CMdfValueRef(kMdfUInt, 256)));
    CMdfStyleTable& styles = m_mdf->GetStyleTable();
    styles.AddRoot(CStringDyn("Normal"), 0, tags);
    const std::uint16_t normal = styles.FindOrAdd(CStringDyn("Normal"), 0, tags);

    const CMdfTag section("si0", CMdfValueRef(kMdfInt, 3600), CMdfValueRef(kMdfInt, 3600),
                          CMdfValueRef(kMdfInt, 23400), CMdfValueRef(kMdfInt, 32400));
    const CMdfTag sectionEnd("sv0", CMdfValueRef(kMdfUInt, 1));
    CSentence first;
    first.m_source = section.GetText() + sectionEnd.GetText();
    Append(&first);
    CSentence second;
    second.m_source = CMdfTag("pa1", CMdfValueRef(kMdfUInt, normal)).GetText();
    Append(&second);
}

void CVmListMDF::SetFormatCode(const CStringDyn& code) {
    // A code is a few letters or digits ("**" is no format); anything else
    // (a damaged file) leaves the document without one, so that a line of
    // the project file can never end its header early.
    bool valid = code.Length() >= 1 && code.Length() <= 8;
    for (std::uint16_t i = 0; valid && i < code.Length(); ++i)
        valid = std::isalnum(static_cast<unsigned char>(code[i])) != 0;
    m_formatCode = valid ? code : CStringDyn();
}

// ---- project files ----

void CVmListMDF::Load(const CStringDyn& name, std::int32_t& source, std::int32_t& target) {
    m_projectStream.reset();
    RemoveAbandonedSaveCopies(DiskPath(name));
    m_formatCode = CStringDyn();
    m_sourceDocument = CStringDyn();
    if (!MakeMdfDocument()) {
        SetError(kDocErrRecord);
        return;
    }
    if (!OpenProjectStream(name, true)) return;
    // Whether another copy of the program has it open is the caller's to say.
    (void)m_hold.Take(DiskPath(name));
    CTextReader& file = *m_projectStream;
    std::int32_t codeSource = 0, codeTarget = 0;
    if (PairCodeLanguages(name.Extension(), true, codeSource, codeTarget)) {
        m_fileName = CStringDyn();
        m_hold.Release();
        m_taggedFormat = false;
        m_pairCode = true;
        SetLanguages(codeSource, codeTarget);
        m_headerNumber = 0;
        Reset();
        GetLanguages(source, target);
        return;
    }
    // A line longer than a text holds refuses the file; the lines after it
    // are read on, as every one is whole, and the error is set at the end.
    bool fits = true;
    auto readLine = [&](CStringDyn& line) { fits = ReadRawLine(file, line) && fits; };
    auto readText = [&](CStringDyn& text) { fits = ReadText(file, text) && fits; };
    CStringDyn line;
    readLine(line);
    bool legacy = false;
    if (line == kTagListMdf) {
    } else if (line == kTagListDoc) {
        legacy = true;
        // The list takes no record while it holds an error.
        AddNewContent();
        SetError(kDocErrLegacyMdf);
    } else {
        SetError(kDocErrTag);
        m_projectStream.reset();
        return;
    }
    SkipLines(file, 3);
    readText(m_headerText);
    readLine(line);
    std::uint16_t number = 0;
    if (line.ToUShort(number) && number != 0) m_headerNumber = number;
    ReadHeaderLanguages(file);
    readText(m_documentName);

    readLine(line);
    while (!line.IsEmpty() && !line.EndsWith(CStringDyn("}"))) {
        if (line == kFormatCodeKey) {
            readLine(line);
            SetFormatCode(line);
        } else if (line == kSourceDocumentKey) {
            readText(line);
            m_sourceDocument = SourceDocumentOfLine(line);
        } else if (line == "DOCUMENT_OPTIONS") {
            readLine(line);
            bool blockFits = true;
            if (line.EndsWith(CStringDyn("{"))) (void)ReadOptionsBlock(file, *m_options, blockFits);
            fits = fits && blockFits;
            readLine(line);
        }
        readLine(line);
        if (file.IsEof() && line.IsEmpty()) break;
    }
    if (!fits) {
        SetError(kDocErrLineTooLong);
        m_projectStream.reset();
        return;
    }
    if (!legacy) {
        Reset();
    } else {
        // Read as the content of a new project: the file is not its own.
        m_fileName = CStringDyn();
        m_hold.Release();
    }
    GetLanguages(source, target);
}

void CVmListMDF::ReadData(bool import) {
    if (!m_projectStream) {
        SetError(kDocErrOpen);
        return;
    }
    CTextReader& file = *m_projectStream;
    if (m_taggedFormat) SkipLines(file, 2);
    m_originalChecked = false;
    CSentence record;
    bool started = false, pending = false;
    // A tagged file closes its data with "}"; one that ends before that has
    // lost sentences (cut short by a full disk or a failed copy) and is
    // refused, never opened as if it were whole.
    bool closed = false;
    const CStringDyn pairParagraph("<pa1n0000>");
    while (!HasError() && !file.Error()) {
        const std::string raw = ReadProjectLine(file);
        if (raw.empty()) {
            if (file.IsEof()) break;
            continue;
        }
        const char marker = raw[0];
        if (!started && marker == 'H') {
            // The MDF head, of any length: lines that run on until one ends
            // a code. A NUL ends it, as it ends every text.
            std::string collected = DecodeLineText(raw.substr(1));
            collected.resize(std::strlen(collected.c_str()));
            while (!collected.empty() && collected.back() != '>' && !file.IsEof() && !file.Error()) {
                const std::string more = ReadProjectLine(file);
                if (!more.empty()) collected += more.substr(1);
            }
            CMdfTextSource source(std::move(collected));
            if (m_mdf->AttachSource(&source)) (void)m_mdf->ReadHeaderTags();
            m_mdf->CloseSources();
            if (m_mdf->Status()) SetError(m_mdf->Status());
            continue;
        }
        CStringDyn text;
        // A text longer than a text holds was not written by this program:
        // the file is refused, never opened with the text cut.
        if (!LineText(DecodeLineText(raw.substr(1)), text) ||
            (m_pairCode && text.Length() > CStringDyn::MaxLength - pairParagraph.Length())) {
            SetError(kDocErrLineTooLong);
            pending = false;
            break;
        }
        if (m_pairCode && (marker == '$' || marker == '#' || marker == '%'))
            text = pairParagraph + text;
        if (!started) {
            if (marker == '$') {
                record.Clear();
                record.m_source = text;
                started = pending = true;
            } else if (marker == '}') {
                closed = true;
                break;
            }
            continue;
        }
        if (marker == '$') {
            // A project file of more sentences than a project holds was not
            // written by this program: it is refused whole.
            if (Count() >= kMaxRecords - 1) {
                SetError(kDocErrTooManyRecords);
                pending = false;
                break;
            }
            Append(&record);
            record.Clear();
            record.m_source = text;
        } else if (marker == '}') {
            Append(&record);
            pending = false;
            closed = true;
            break;
        } else if (marker == '*') {
            std::int32_t state = 0;
            if (text.ToLong(state) && state != 0) record.m_state = state;
        } else if (!import && marker == '#') {
            record.m_translation = text;
        } else if (!import && marker == '%') {
            record.m_qaText = text;
        } else if (!import && marker == 'Q') {
            record.m_details = text;
        } else if (!import && marker == kStaleMarker) {
            record.m_stale = text == CStringDyn("1");
        }
    }
    if (m_taggedFormat && !closed && !HasError()) SetError(kDocErrRead);
    if (pending && !HasError()) Append(&record);
    if (import) {
        m_fileName = CStringDyn();
        m_hold.Release();
    }
    GoToFirst();
}

bool CVmListMDF::WriteProject(CTextReader& file) {
    auto line = [&](const CStringDyn& text) { WriteProjectLine(file, text); };
    line(kTagListMdf);
    line("{");
    line("Header");
    line("{");
    line(m_headerText);
    line(CStringDyn(static_cast<std::uint32_t>(m_headerNumber)));
    line(LanguageFullName(m_sourceLanguage));
    line(LanguageFullName(m_targetLanguage));
    line(m_documentName);
    // Readers that do not know the code's two lines skip them, as every line
    // before the options.
    if (!m_formatCode.IsEmpty()) {
        line(kFormatCodeKey);
        line(m_formatCode);
    }
    if (!m_sourceDocument.IsEmpty()) {
        line(kSourceDocumentKey);
        line(SourceDocumentLine(m_sourceDocument));
    }
    line("DOCUMENT_OPTIONS");
    line("{");
    WriteOptionsBlock(file, m_options.get());
    line("}");
    line("}");
    line("Data");
    line("{");
    {
        CMdfStreamSink sink(file);
        if (m_mdf) {
            m_mdf->SetName(m_documentName);
            // Styles fail only without a sink, which WriteHeader refused first.
            if (m_mdf->WriteHeader(&sink)) (void)m_mdf->WriteStyles(&sink);
        }
    }
    const std::int32_t current = GetCurrentIndex();
    bool whole = true;
    if (Count() > 0 && GoTo(0)) {
        do {
            const CSentence& s = m_current;
            file.PutChar('$'), line(s.m_source);
            file.PutChar('#'), line(s.m_translation);
            if (s.m_state != kSentenceToTranslate)
                file.PutChar('*'), line(CStringDyn(static_cast<std::int32_t>(s.m_state)));
            if (!s.m_qaText.IsEmpty())
                file.PutChar('%'), line(s.m_qaText);
            else if (!s.m_details.IsEmpty() && !s.m_translation.IsEmpty())
                file.PutChar('%'), line(s.m_translation);
            if (!s.m_details.IsEmpty()) file.PutChar('Q'), line(s.m_details);
            // A translation whose source was edited after it was made keeps
            // its mark; readers that do not know the line skip it, as they
            // skip every line of a marker they do not know.
            if (s.m_stale && s.IsTranslatable() && !s.m_translation.IsEmpty())
                file.PutChar(kStaleMarker), line(CStringDyn("1"));
        } while (!file.Error() && CSpillList::Next());
        // The walk ends at the last record unless one could not be read back
        // (a write error is the file's to report).
        whole = file.Error() || IsLast();
        if (current >= 0 && !GoTo(current)) whole = false;
    } else if (Count() > 0) {
        whole = false;
    }
    line("}");
    line("}");
    return whole;
}

void CVmListMDF::SaveAs(const CStringDyn& name) {
    m_projectStream.reset();
    const std::string path = DiskPath(name);
    const TSaveCopy copy = CreateSaveFile(path);
    const std::string& temporary = copy.path;
    if (temporary.empty()) {
        SetError(kDocErrWrite);
        return;
    }
    std::uint16_t error = 0;
    {
        std::unique_ptr<CTextReader> file =
            OpenTextFile(kDirNone, FromDiskName(temporary), 't');
        if (!file) {
            error = kDocErrWrite;
        } else {
            file->EnsureOpen();
            const bool whole = file->Error() || WriteProject(*file);
            file->Close();
            error = file->Error();
            // A project missing records must not replace the saved one.
            if (!error && !whole) error = kDocErrWrite;
        }
    }
    // A file that is replaced keeps its permissions; a new one has those
    // the copy was created with.
    const int mode = os::RegularFileMode(path);
    if (!error && mode >= 0 && !os::SetFileMode(copy.handle, static_cast<unsigned>(mode)))
        error = kDocErrWrite;
    if (!error && std::rename(temporary.c_str(), path.c_str()) != 0) error = kDocErrWrite;
    if (error) os::RemoveFile(temporary);
    // The copy's lock goes once the copy is gone; a copy that is now the
    // project keeps it as the project's lock.
    if (error)
        os::CloseFile(copy.handle);
    else
        m_hold.Adopt(copy.handle);
    if (error) {
        SetError(error);
    } else {
        m_fileName = name;
    }
    if (!m_fileName.IsEmpty()) {
        m_projectStream = OpenTextFile(kDirData, m_fileName, 't');
        if (m_projectStream) m_projectStream->EnsureOpen();
        if (!m_projectStream || m_projectStream->Error()) {
            m_projectStream.reset();
            if (!error) SetError(kDocErrOpen);
        }
    }
    if (!error) m_modified = false;
}

bool CVmListMDF::ProjectHeldByAnother(const CStringDyn& name) const { return m_hold.HeldByAnother(DiskPath(name)); }

bool CVmListMDF::ProjectChangedOnDisk(const CStringDyn& name) const { return m_hold.ChangedSince(DiskPath(name)); }

// ---- import and export ----

void CVmListMDF::ReadSentences(const CStringDyn& temporary) {
    if (!m_mdf->OpenFile(temporary)) {
        SetError(kDocErrTempMdf);
    } else if (!m_mdf->Rewind() || !m_mdf->ReadHeaderTags()) {
        SetError(m_mdf->Status() ? m_mdf->Status() : std::uint16_t(kDocErrTempMdf));
    } else {
        CStringDyn text;
        bool first = true;
        while (!HasError() && m_mdf->NextSentence(m_translator, text)) {
            // Record 0 is the head record, which the panes and printing never
            // show: a document that starts without document codes gets an
            // empty one, so that its first sentence is not hidden there.
            if (first && !HoldsCodesOnly(text)) AppendSentence(CStringDyn());
            first = false;
            if (Count() >= kMaxRecords) {
                SetError(kDocErrTooManyRecords);
                break;
            }
            // Code blocks are kept as written.
            AppendSentence(text, m_mdf->SentenceIsCode());
        }
        if (m_mdf->Status() && !HasError()) SetError(m_mdf->Status());
    }
}

void CVmListMDF::ImportDocument(const CStringDyn& fileName) {
    Reset();
    m_simplified = 0;
    m_originalChecked = false;
    m_unreadParts = CStringDyn();
    // The caller, who knows the file's format, sets the code.
    m_formatCode = CStringDyn();
    if (!MakeMdfDocument()) {
        SetError(kDocErrTempMdf);
        return;
    }
    const CStringDyn temporary = ReserveConversionFile();
    if (temporary.IsEmpty()) {
        SetError(kDocErrTempMdf);
        return;
    }
    // A file larger than the library reads is refused here, where its size
    // can be said; the library would refuse it as well.
    if (MdfSourceTooLarge(fileName)) {
        SetError(kDocErrTooLarge);
        DeleteFileIn(kDirNone, temporary);
        return;
    }
    // Paths too long for the library are refused by it, never cut.
    const std::int32_t code = MdfConvertFile(fileName, temporary);
    if (code != 0) {
        m_conversionCode = static_cast<std::uint16_t>(code);
        m_conversionFile = fileName;
        SetError(m_conversionError);
        DeleteFileIn(kDirNone, temporary);
        return;
    }
    // A text or a record that cannot be had (no memory left, a text past
    // the string limit) ends the import with an error the caller shows,
    // never the program; the temporary file goes and no record stays.
    try {
        ReadSentences(temporary);
    } catch (const std::bad_alloc&) {
        SetError(kDocErrRecord);
    }
    m_mdf->CloseSources();
    m_documentName = m_mdf->GetName();
    m_simplified = m_mdf->ImportSimplified();
    m_unreadParts = m_mdf->UnreadParts();
    DeleteFileIn(kDirNone, temporary);
    // A document that could not be read to its end is not imported in part,
    // as if it were whole: the list keeps the error and no sentence.
    if (HasError()) CSpillList::Clear();
    m_modified = true;
    GoToFirst();
}

bool CVmListMDF::WriteExportMdf(int kind, const CStringDyn& path, CStructureScan* structure,
                                std::vector<std::int32_t>* repeated) {
    CMdfDocument sink(path);
    if (sink.Status() != 0 || !m_mdf->WriteHeader(&sink)) return false;
    const std::int32_t current = GetCurrentIndex();
    // The language of the text written, which a page written back names on
    // its html element: the target's when a sentence is translated. The
    // source alone (its export, or a translation of which no sentence is
    // translated yet) names none, so that the original comes back as it was.
    bool translated = false;
    if (kind == kTextTranslation && Count() > 0 && GoTo(0)) {
        do translated = !m_current.m_translation.IsEmpty();
        while (!translated && CSpillList::Next());
    }
    const CStringDyn language(translated ? LanguageTag(m_targetLanguage) : "");
    if (!language.IsEmpty()) sink.WriteTag(CMdfTag("dG0", CMdfValueRef(language)));
    // The source is the original's own text: the library may judge by it
    // whether an original is the document's.
    if (kind == kTextSource) sink.WriteString(CStringDyn("<dT0>"));
    (void)m_mdf->WriteStyles(&sink); // only a missing sink fails it
    // The places in the original the sentences name, with the first
    // sentence naming each: a later one naming the same place is said.
    std::map<std::string, std::int32_t> places;
    if (Count() > 0 && GoTo(0)) {
        do {
            CStringDyn text = m_current.Text(kind);
            text = WithoutCode(WithoutCode(text, "<cz1l0>"), "<cz1l1>");
            if (structure) structure->Add(text);
            if (repeated) {
                const std::string anchor = AnchorOf(text);
                if (!anchor.empty() && !places.emplace(anchor, GetCurrentIndex()).second)
                    repeated->push_back(GetCurrentIndex());
            }
            sink.WriteString(text);
        } while (sink.Status() == 0 && CSpillList::Next());
        GoTo(current);
    }
    return sink.Status() == 0;
}

std::int32_t CVmListMDF::CheckOriginal(const CStringDyn& target, const CStringDyn& original) {
    if (m_mdf->HasOriginalChecksum() || OriginalFormatOf(target).IsEmpty()) return 0;
    if (original.IsEmpty()) {
        // Only a kept original of the format written (or of a format the
        // project no longer names) takes the translation.
        if (!m_mdf->HasOriginal() || m_originalChecked) return 0;
        if (!m_mdf->PackageFormat().IsEmpty() && !WritesIntoPackage(target, m_mdf->PackageFormat())) return 0;
    }
    const CStringDyn source = ReserveConversionFile();
    const CStringDyn written = ReserveConversionFile(target.Extension().LowerCopy().c_str());
    std::int32_t code = kDocErrWrite;
    if (!source.IsEmpty() && !written.IsEmpty() && WriteExportMdf(kTextSource, source, nullptr, nullptr) &&
        !m_mdf->Status() && !HasError()) {
        std::int32_t unplaced = 0;
        code = MdfExportFile(source, written, original, unplaced);
        // Paragraphs without a place, or on a place another took, are the
        // export's to say.
        if (code == MDF_PARAGRAPHSNOTPLACED || code == MDF_PARAGRAPHSREPEATED) code = 0;
    }
    if (!source.IsEmpty()) DeleteFileIn(kDirNone, source);
    if (!written.IsEmpty()) DeleteFileIn(kDirNone, written);
    if (code == 0 && original.IsEmpty()) m_originalChecked = true;
    return code;
}

void CVmListMDF::ExportDocument(int kind, const CStringDyn& target, const CStringDyn& documentName,
                                const CStringDyn& original) {
    m_unplaced = 0;
    m_repeated.clear();
    if (!m_mdf) {
        SetError(kDocErrWrite);
        return;
    }
    const CStringDyn temporary = ReserveConversionFile();
    if (temporary.IsEmpty()) {
        SetError(kDocErrWrite);
        return;
    }
    m_mdf->SetName(documentName.IsEmpty() ? m_documentName : documentName);
    m_simplified = 0;
    CStructureScan structure(m_mdf->GetStyleTable());
    std::vector<std::int32_t> repeated;
    const bool written = WriteExportMdf(kind, temporary, &structure, &repeated);
    if (!written || m_mdf->Status() || HasError()) {
        m_mdf->SetName(m_documentName);
        if (!HasError()) SetError(kDocErrWrite);
        DeleteFileIn(kDirNone, temporary);
        return;
    }
    // A translation goes into an original no checksum names only when the
    // source's text is that original's (a source export is judged so by
    // itself).
    std::int32_t code = kind == kTextTranslation ? CheckOriginal(target, original) : 0;
    m_mdf->SetName(m_documentName);
    std::int32_t unplaced = 0;
    if (code == 0) code = MdfExportFile(temporary, target, original, unplaced);
    // Paragraphs the original file had no place for, or whose place another
    // took: the file is saved, and the caller says which.
    if (code == MDF_PARAGRAPHSNOTPLACED) m_unplaced = unplaced > 0 ? unplaced : 1;
    if (code != 0 && code != MDF_PARAGRAPHSNOTPLACED && code != MDF_PARAGRAPHSREPEATED) {
        m_conversionCode = static_cast<std::uint16_t>(code);
        m_conversionFile = target;
        SetError(m_conversionError);
    } else {
        const bool intoOriginal = WritesIntoPackage(target, m_mdf->PackageFormat());
        if (code != 0 || intoOriginal || !original.IsEmpty()) m_repeated = std::move(repeated);
        // A copy of the original file keeps its structure; a file of
        // another format loses what the original's format alone holds.
        // (A page made anew was asked about before the save.)
        m_simplified = intoOriginal ? StructureLostInPackage(m_mdf->ImportSimplified())
                                    : static_cast<std::uint16_t>((m_mdf->ImportSimplified() & ~kStructPage) |
                                                                 m_mdf->PackageSimplified() |
                                                                 StructureLostIn(target, structure.Found(),
                                                                                 m_mdf->HasOtherPictures()));
    }
    DeleteFileIn(kDirNone, temporary);
}

std::vector<std::int32_t> CVmListMDF::TakeRepeated() {
    std::vector<std::int32_t> sentences;
    sentences.swap(m_repeated);
    return sentences;
}

std::uint16_t CVmListMDF::TakeSimplified() {
    const std::uint16_t bits = m_simplified;
    m_simplified = 0;
    return bits;
}

CStringDyn CVmListMDF::TakeUnreadParts() {
    CStringDyn parts = m_unreadParts;
    m_unreadParts = CStringDyn();
    return parts;
}

std::int32_t CVmListMDF::TakeUnplaced() {
    const std::int32_t count = m_unplaced;
    m_unplaced = 0;
    return count;
}

std::uint16_t CVmListMDF::TakeConversionError() {
    const std::uint16_t code = m_conversionCode;
    m_conversionCode = 0;
    return code;
}

bool CVmListMDF::SeekNextTextSentence() {
    while (SeekNextTranslatable()) {
        if (!HoldsCodesOnly(m_current.m_source)) return true;
        if (!CSpillList::Next()) return false;
    }
    return false;
}

bool CVmListMDF::SeekNextTextUntranslated() {
    while (SeekNextUntranslated()) {
        if (!HoldsCodesOnly(m_current.m_source)) return true;
        if (!CSpillList::Next()) return false;
    }
    return false;
}
