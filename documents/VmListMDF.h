#pragma once

#include "documents/DocOptions.h"
#include "documents/MdfSentenceReader.h"
#include "documents/ProjectHold.h"
#include "documents/VmListBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDocTranslator;
class CStructureScan;

// Codes of the project files.
constexpr const char* kTagListMdf = "CVmListMDF0001";
constexpr const char* kTagListDoc = "CVmListDoc0001";
constexpr const char* kNewDocumentName = "M2";
// The header line before the format code's line in a project file.
constexpr const char* kFormatCodeKey = "FORMAT_CODE";
// The header line before the line that names the document a project was
// made from.
constexpr const char* kSourceDocumentKey = "SOURCE_DOCUMENT";

// The full English name of a language identifier, empty for none.
const char* LanguageFullName(std::int32_t language);
// The language tag of a language identifier ("es"), empty for none.
const char* LanguageTag(std::int32_t language);
// Whether an extension (without the dot, any case) is a pair code; with
// `onlyQ` only the eight codes whose second letter is Q count. The languages
// of the code are set when it is one.
bool PairCodeLanguages(const CStringDyn& extension, bool onlyQ, std::int32_t& source,
                       std::int32_t& target);

// A list document backed by an MDF document: the project's sentences with the
// formatting of the document they came from, saved as a ".mtp" project file,
// imported from and exported to word-processor files.
class CVmListMDF : public CVmListBase {
public:
    CVmListMDF();
    ~CVmListMDF() override;

    static const char* GetTag() { return kTagListMdf; }
    void SetTranslator(CDocTranslator* translator) { m_translator = translator; }
    CDocTranslator* GetTranslator() const { return m_translator; }
    CStringDyn GetDocumentName() const { return m_documentName; }
    void SetDocumentName(const CStringDyn& name) { m_documentName = name; }
    // The format code of the file the document was imported from ("DX",
    // "HT", ...), which its exports offer first; kept in the project file.
    // Empty when not known: a document made as a project, or read from a
    // project file written before the code was kept.
    CStringDyn GetFormatCode() const { return m_formatCode; }
    void SetFormatCode(const CStringDyn& code);
    // The document the project was made from (the path it was opened or
    // imported from), kept in the project file so that a save in any later
    // session can tell it from other files. Empty when not known: a project
    // made as one, or read from a file written before the path was kept.
    const CStringDyn& GetSourceDocument() const { return m_sourceDocument; }
    void SetSourceDocument(const CStringDyn& path) { m_sourceDocument = path; }
    CMdfSentenceReader* GetMdfDocument() { return m_mdf.get(); }
    // The document's translation options; the application plugs its own set
    // in, a document without one keeps the lines of its file.
    CDocOptions& GetOptions() { return *m_options; }
    void SetOptions(std::unique_ptr<CDocOptions> options);

    // Opens a project file and reads its header; the data follow with ReadData
    // unless the list then holds error 13.
    void Load(const CStringDyn& name, std::int32_t& source, std::int32_t& target);
    void ReadData(bool import);
    // Writes the project file. The file is written beside the old one under a
    // temporary name and put in its place only when complete, so that a
    // failed save leaves the old file as it was. The saved file's lock
    // becomes the document's (ProjectHold.h).
    void SaveAs(const CStringDyn& name);

    // The document's hold on its project file: Load takes its lock, a save
    // passes it to the new file. A project another copy of the program has
    // open is read all the same; HeldElsewhere says so.
    bool HeldElsewhere() const { return m_hold.HeldElsewhere(); }
    bool HoldsProjectLock() const { return m_hold.Locked(); }
    // Whether another copy of the program has the project file of that
    // name open (its lock is held by another open than this document's).
    bool ProjectHeldByAnother(const CStringDyn& name) const;
    // Whether the file of that name is not the project file as this
    // document last read or wrote it: another program changed or replaced
    // it since.
    bool ProjectChangedOnDisk(const CStringDyn& name) const;
    // Takes over the hold of the document this one replaces (read again
    // from the same file).
    void SucceedHold(CVmListMDF& before) { m_hold.Succeed(before.m_hold); }
    // Lets go of the project file's lock: the document no longer stands for
    // the file in a window (a copy saved for another document to read).
    void ReleaseHold() { m_hold.Release(); }

    // Replaces the content by the sentences of a word-processor file.
    void ImportDocument(const CStringDyn& fileName);
    // Writes one pane (0 sources, 1 translations) as a word-processor file.
    // Saved in the format of the original file the document keeps, the
    // translation is written into that file; when the kept one is damaged
    // or another document's (conversion code MDF_PACKAGEUNUSABLE,
    // MDF_NOTTHEORIGINAL) `original` may name the original on disk to write
    // it into instead. Where the project names its original by no checksum
    // (a project file made before it was kept), a translation is written
    // into an original only when the source's text is that of the places
    // it names there: the library judges the source written into it first,
    // and its code (MDF_NOTTHEORIGINAL) stops the export.
    void ExportDocument(int kind, const CStringDyn& target, const CStringDyn& documentName,
                        const CStringDyn& original = CStringDyn());
    // The paragraphs the last export could not place in the original file
    // (the file was saved without them), and clears the count.
    std::int32_t TakeUnplaced();
    // The sentences (their numbers in the project) that named a place in
    // the original file a sentence before them names too, when the last
    // export wrote into the original (each is in the file after the
    // paragraph before it), and clears them.
    std::vector<std::int32_t> TakeRepeated();
    std::uint16_t TakeConversionError();
    // The file of the last failed conversion (the one imported, or the one
    // being written), as given; empty when none failed.
    const CStringDyn& ConversionFile() const { return m_conversionFile; }
    // The structure (bits of documents/DocStructure.h) that the last import
    // or export could keep only as text, and clears it: an import says what
    // the conversion library could not keep of the file, an export that
    // and what the target format cannot hold.
    std::uint16_t TakeSimplified();
    // The parts of the imported file that could not be read, whose text is
    // not in the document ("word/header1.xml, word/comments.xml"), and
    // clears them; empty when the import read every part.
    CStringDyn TakeUnreadParts();
    bool HasConversionError() const { return m_conversionCode != 0; }
    // The library's code of the last failed conversion, left in place.
    std::uint16_t ConversionCode() const { return m_conversionCode; }
    void SetConversionCode(std::uint16_t code) { m_conversionCode = code; }

    // Skip translatable sentences whose source holds codes only.
    bool SeekNextTextSentence();
    bool SeekNextTextUntranslated();

    // The new-document content: document tags, the font "Arial", the style
    // "Normal" and the two first sentences.
    void InitNewDocument();

protected:
    // The list error of a failed conversion: 19000 here, 100 in the engine.
    void SetConversionErrorCode(std::uint16_t code) { m_conversionError = code; }
    // Adds the font, the style and the two sentences of a new document.
    void AddNewContent();
    // Writes the MDF file of one pane's text for an export; with
    // `structure`, the structure of the text is read into it, with
    // `repeated`, the sentences naming a place in the original an earlier
    // one names. False when the file could not be written.
    [[nodiscard]] bool WriteExportMdf(int kind, const CStringDyn& path, CStructureScan* structure,
                                      std::vector<std::int32_t>* repeated);
    // Where no checksum names the original an export of a translation is
    // written into (kept or `original` on disk), the source exported into
    // a file of the same format first, for the library to judge the
    // original by its places' texts: 0, or the library's code that stops
    // the export. An original kept in the project is judged once.
    std::int32_t CheckOriginal(const CStringDyn& target, const CStringDyn& original);
    [[nodiscard]] bool MakeMdfDocument();
    // Writes the project file's text; false when a record could not be
    // read back to be written (the list's error says why).
    [[nodiscard]] bool WriteProject(CTextReader& file);
    // The import's reading: the converted document's header, then its
    // sentences as records; a failure sets the list's error.
    void ReadSentences(const CStringDyn& temporary);

    CDocTranslator* m_translator = nullptr;
    std::unique_ptr<CMdfSentenceReader> m_mdf;
    CStringDyn m_documentName;
    CStringDyn m_formatCode;
    CStringDyn m_sourceDocument;
    std::uint16_t m_conversionCode = 0;
    CStringDyn m_conversionFile;
    std::uint16_t m_conversionError = kDocErrConversion;
    std::uint16_t m_simplified = 0;
    CStringDyn m_unreadParts;
    std::int32_t m_unplaced = 0;
    std::vector<std::int32_t> m_repeated;
    // The original kept in the project was found to be the document's by
    // its places' texts (CheckOriginal).
    bool m_originalChecked = false;
    std::unique_ptr<CDocOptions> m_options;
    CProjectHold m_hold;
};

// Whether a text consists of codes in angle brackets only (an unterminated
// code at the end counts as one).
bool HoldsCodesOnly(const CStringDyn& text);

// A unique new file in the process's temporary folder for one conversion,
// created exclusively, its name with the extension given; its full path,
// empty when none could be made.
CStringDyn ReserveConversionFile(const char* extension = "$$$");
