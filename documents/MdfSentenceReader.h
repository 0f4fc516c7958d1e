#pragma once

#include "documents/MdfReader.h"
#include "documents/MdfSink.h"
#include "documents/MdfSource.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CTextReader;
class CDocTranslator;

// The in-memory text source of the project loader's MDF head.
using CMdfStringSource = CMdfTextSource;

// Markup escapes of sentence texts: a backslash, "<" and ">" typed or pasted
// by the user are kept as "\092", "\060" and "\062", never as codes.
CStringDyn EscapeMarkupChars(const CStringDyn& text);
// Every backslash and the three characters after it become the character of
// that three-digit code (modulo 256).
CStringDyn UnescapeMarkupChars(const CStringDyn& text);
// The same, except that the escapes of "<", ">" and the backslash stay.
CStringDyn UnescapeTextChars(const CStringDyn& text);

// The MDF document of a project: the MDF reader with the sentence splitter
// that cuts the body of an imported document into sentence texts.
class CMdfSentenceReader : public CMdfReader {
public:
    explicit CMdfSentenceReader(const CStringDyn& fileName) : CMdfReader(fileName, true) {}

    void ResetSplit();
    // Reads the document header: the name from "da", "dx" dropped, and
    // "dT" (which an export writes of the source it exports, never of the
    // document); every other document tag kept; true when the document
    // reports no status.
    [[nodiscard]] bool ReadHeaderTags();
    // The next sentence text of the body; false at the end (or on a status).
    // The translator, when given, tells abbreviations whose period does not
    // end a sentence. A tab and a line break end the sentence they close
    // (each line of an address block is a sentence of its own, the break
    // kept at its end). A text without sentence ends (a run of words, a
    // single word of thousands of letters) is cut so that each sentence
    // stays one the engine translates and a record holds: past the soft
    // limit it ends at its next blank, at the hard limit before the next
    // character (never inside a code or a markup escape). Nothing is lost:
    // the pieces are consecutive sentences of the same paragraph.
    bool NextSentence(CDocTranslator* translator, CStringDyn& text);
    // Whether the sentence NextSentence gave lies in a code block (a
    // paragraph tagged "pV": preformatted text). Such a paragraph is one
    // sentence, every blank, tab and line break as written (cut only past
    // the soft limit after a line break, and at the hard limit), and is not
    // translated.
    bool SentenceIsCode() const { return m_inCode; }

    // What the conversion library could keep only as text when it made the
    // document (structure bits of documents/DocStructure.h), from its header.
    std::uint16_t ImportSimplified() const { return m_simplified; }
    // Whether the header holds a picture other than PNG or JPEG.
    bool HasOtherPictures() const { return m_otherPictures; }
    // The format of the original file the header carries ("docx", "odt"),
    // into a copy of which an export in that format writes; empty: none.
    const CStringDyn& PackageFormat() const { return m_packageFormat; }
    // Whether the header names the original file by its checksum ("dC"):
    // the conversion library then knows the original for what it is.
    bool HasOriginalChecksum() const { return m_originalChecksum; }
    // Whether the header carries an original file, whole or not ("dK",
    // "dk" or "dC").
    bool HasOriginal() const { return m_original; }
    // What a file of another format than the original's cannot keep
    // (structure bits), from the header.
    std::uint16_t PackageSimplified() const { return m_packageSimplified; }
    // The parts of the original file the conversion library could not read
    // (their text is not in the document), by their names in the package,
    // separated by ", "; empty when it read them all.
    const CStringDyn& UnreadParts() const { return m_unreadParts; }
    static constexpr std::size_t kSentenceSoftLimit = 2000;
    static constexpr std::size_t kSentenceHardLimit = 4000;

private:
    void NoteStructure(const CMdfTag& tag);
    // Takes the next element; false when the document reports a status.
    bool NextElement();
    bool TakeCodes(std::string& s, std::string codes);

    CStringDyn m_element;
    std::uint16_t m_position = 0xFFFF;
    std::int16_t m_kind = 0;
    bool m_pushBack = false;
    std::uint16_t m_simplified = 0;
    bool m_otherPictures = false;
    CStringDyn m_packageFormat;
    bool m_originalChecksum = false;
    bool m_original = false;
    std::uint16_t m_packageSimplified = 0;
    CStringDyn m_unreadParts;
    bool m_inCode = false; // the paragraph being split is a code block
    // Codes taken from the document that begin the next sentence.
    std::string m_carry;
};

// The sink that writes an MDF head into a project file: every piece written
// becomes one line "H" + piece, and one line "H" alone ends the head.
class CMdfStreamSink : public CMdfSink {
public:
    explicit CMdfStreamSink(CTextReader& file);
    ~CMdfStreamSink() override;
    int WriteBytes(const void* bytes, std::size_t length) override;

private:
    CTextReader& m_file;
};
