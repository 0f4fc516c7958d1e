/*
 * Reads an older project file into the sentence list. Load runs ReadHeader, which recognises the
 * format and leaves the stream at the data, and then ReadData, unless an error was set. The flags
 * m_taggedFormat and m_pairCode carry the format from one to the other. ReadData gathers marked
 * lines into one record at a time, and for a file with a header CopyTailToShadow saves what
 * follows the data. ConvertLegacyText stands apart and works on a single text.
 */
#include "documents/VmListDoc.h"

#include "core/FileSystem.h"
#include "core/StreamBase.h"
#include "core/TextReader.h"
#include "documents/MdfText.h"
#include "documents/ProjectLine.h"
#include "documents/TempStore.h"
#include "documents/VmListMDF.h"

#include <string>
#include <vector>

namespace {

// Tested before a character is added, so a CR that arrives at 31999 characters still gets its LF
// and the text ends at 32001.
constexpr std::uint16_t kLegacyTextLimit = 32000;

// Exchanges the two characters in a single pass, as two replacements in a row would turn both into
// the same one. A second call restores the text.
void SwapBreaks(CStringDyn& text) {
    std::string s(MdfChars(text), text.Length());
    bool changed = false;
    for (char& c : s) {
        if (c == '\x1E') c = '\r', changed = true;
        else if (c == '\r') c = '\x1E', changed = true;
    }
    if (changed) text = MdfString(s.data(), s.size());
}

} // namespace

// The range includes `to`, and out keeps what it held before, which counts towards the limit. Each
// call starts outside a hidden stretch: "a", 170, "bc", 170, "d" with the range 0 to 5 adds "ad".
void ConvertLegacyText(const CStringDyn& text, std::uint16_t from, std::uint16_t to,
                       CStringDyn& out) {
    std::string s(MdfChars(out), out.Length());
    bool hidden = false;
    for (std::uint32_t i = from; i <= to && i < text.Length(); ++i) {
        if (s.size() >= kLegacyTextLimit) break;
        const char c = text[static_cast<std::uint16_t>(i)];
        if (c == '\xAA') {
            hidden = !hidden;
            continue;
        }
        if (hidden) continue;
        s += c;
        if ((c == '\r' && text[static_cast<std::uint16_t>(i + 1)] != '\n') || c == '\x1F') s += '\n';
    }
    out = MdfString(s.data(), s.size());
}

void CVmListDoc::Load(const CStringDyn& name) {
    ReadHeader(name);
    if (!HasError()) ReadData();
}

void CVmListDoc::ReadHeader(const CStringDyn& name) {
    if (!OpenProjectStream(name, false)) return;
    CTextReader& file = *m_projectStream;
    std::int32_t source = 0, target = 0;
    const CStringDyn extension = name.Extension().UpperCopy();
    if (PairCodeLanguages(extension, false, source, target)) {
        m_fileName = CStringDyn();
        m_taggedFormat = false;
        // Both kinds of code name a pair: "ESI" and "EQS" are each 1000 to 1001, but the second
        // also sets m_pairCode, which changes how ReadData ends its texts.
        m_pairCode = extension[1] == 'Q';
        SetLanguages(source, target);
        m_headerNumber = 0;
    } else {
        // Every line is read whole; one longer than a text holds refuses
        // the file.
        bool fits = true;
        // The read stands to the left of the && so that it still happens after a line that did not
        // fit; the other way round the reader would stop moving through the file.
        auto readLine = [&](CStringDyn& line) { fits = LineText(ReadProjectLine(file), line) && fits; };
        CStringDyn line;
        readLine(line);
        if (line != GetTag()) {
            SetError(kDocErrTag);
            m_projectStream.reset();
            return;
        }
        for (int i = 0; i < 3; ++i) readLine(line);
        readLine(m_headerText);
        readLine(line);
        std::uint16_t number = 0;
        if (line.ToUShort(number)) m_headerNumber = number;
        ReadHeaderLanguages(file);
        // This line is dropped, but it must be read here: left to the loop below, an empty one
        // would end the header too early.
        readLine(line);
        // Further header lines up to the header's end; an options block is
        // skipped by the depth of its braces.
        for (;;) {
            readLine(line);
            if (line.IsEmpty() || line.EndsWith(CStringDyn("}"))) break;
            if (line == "DOCUMENT_OPTIONS") {
                readLine(line);
                if (!line.EndsWith(CStringDyn("{"))) continue;
                // The depth counts the brace just read. Lines ending in "{", "}" and "}" take it
                // from 1 to 2, 1 and 0, which ends the block; the end of the file ends an unclosed
                // one.
                for (int depth = 1; depth > 0 && !file.IsEof() && !file.Error();) {
                    readLine(line);
                    if (line.EndsWith(CStringDyn("{"))) ++depth;
                    else if (line.EndsWith(CStringDyn("}"))) --depth;
                }
            }
        }
        if (!fits) {
            SetError(kDocErrLineTooLong);
            m_projectStream.reset();
            return;
        }
    }
    // Drops the records of an earlier load. The stream stays open at the first line of the data.
    Reset();
}

void CVmListDoc::ReadData() {
    if (!m_projectStream) return;
    CTextReader& file = *m_projectStream;
    if (m_taggedFormat) (void)ReadProjectLine(file), (void)ReadProjectLine(file);
    CSentence record;
    // True while `record` holds a sentence that a "$" line began and that is not yet in the list.
    bool pending = false;
    // Clearing the record after it is appended keeps a translation or state from passing to a
    // following sentence that has none.
    auto complete = [&] {
        SwapBreaks(record.m_source);
        SwapBreaks(record.m_translation);
        SwapBreaks(record.m_qaText);
        Append(&record);
        record.Clear();
        pending = false;
    };
    while (!HasError() && !file.Error()) {
        const std::string line = ReadProjectLine(file);
        if (line.empty()) {
            if (file.IsEof()) break;
            continue;
        }
        const char marker = line[0];
        if (marker == '}') break;
        // A text longer than a text holds, with the two bytes added below,
        // refuses the file: it is never cut.
        CStringDyn text;
        // The two bytes are reserved for every line, whether or not its marker gets an addition.
        if (!LineText(line.substr(1), text) || text.Length() + 2 > CStringDyn::MaxLength) {
            SetError(kDocErrLineTooLong);
            // Keeps the sentence being gathered from being appended after the loop.
            pending = false;
            break;
        }
        if (marker == '$' || marker == '#' || marker == '%') {
            // SwapBreaks later turns this character into a CR, so "$Hello" ends up as "Hello" and
            // a CR.
            if (m_pairCode)
                text.AppendChar('\x1E');
            else if (!m_taggedFormat && marker != '%')
                text += CStringDyn("  ");
        }
        if (marker == '$') {
            // A sentence has no end mark of its own: the next "$" completes it, and the last one
            // is completed after the loop.
            if (pending) complete();
            record.m_source = text;
            pending = true;
        } else if (!pending) {
            if (marker == 'H') m_headText = text;
            if (marker == 'T') m_tailText = text;
        } else if (marker == '#') {
            record.m_translation = text;
        } else if (marker == '%') {
            record.m_qaText = text;
        } else if (marker == 'Q') {
            record.m_details = text;
        } else if (marker == '*') {
            std::int32_t state = 0;
            if (text.ToLong(state) && state != 0) record.m_state = state;
        }
    }
    if (pending) complete();
    if (m_taggedFormat && !HasError()) CopyTailToShadow(file.Tell());
    GoToFirst();
}

// The rest of the file after its data, from the first backslash on, goes into
// a shadow copy in the process's temporary folder.
void CVmListDoc::CopyTailToShadow(std::int32_t position) {
    m_shadowName = MakeShadowName();
    std::unique_ptr<CBinaryFile> shadow =
        m_shadowName.IsEmpty() ? nullptr : CreatePrivateTempFile(m_shadowName, false);
    std::unique_ptr<CBinaryFile> project = OpenFileRead(kDirData, m_fileName);
    if (!shadow || !project) {
        // Both files are needed. The name is cleared as well, so that neither Reset nor the
        // destructor deletes a file this document does not own.
        if (shadow) DeleteFileIn(kDirTemp, m_shadowName);
        m_shadowName = CStringDyn();
        SetError(kDocErrOpen);
        return;
    }
    project->Seek(position);
    // The size must fit 16 bits, as the read and write lengths are cast to that.
    std::vector<char> buffer(4096);
    bool copying = false;
    for (;;) {
        std::uint16_t got = 0;
        project->ReadSome(buffer.data(), static_cast<std::uint16_t>(buffer.size()), got);
        if (got == 0 || project->Error()) break;
        std::size_t from = 0;
        if (!copying) {
            while (from < got && buffer[from] != '\\') ++from;
            // No backslash in this block, so none of it is kept and the search goes on in the
            // next.
            if (from == got) continue;
            copying = true;
        }
        // With the first backslash at 100 in a full block, 3996 bytes are written; later blocks
        // are written from their start.
        shadow->Write(buffer.data() + from, static_cast<std::uint16_t>(got - from));
    }
}
