#include "documents/MdfReader.h"

#include "core/AllocFault.h"
#include "documents/MdfFileSource.h"
#include "documents/MdfText.h"
#include "documents/MdfTokenizer.h"
#include "documents/TempStore.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t kWorkBufferSize = 4096;
// Piece of the document-tag stream copied to a sink at a time.
constexpr std::uint16_t kCopyPiece = 4095;

} // namespace

CMdfReader::CMdfReader(const CStringDyn& fileName, bool store) {
    try {
        m_buffer.assign(kWorkBufferSize, 0);
    } catch (const std::bad_alloc&) {
        m_status = MDF_MEMORYALLOCERROR;
        return;
    }
    // Both keep their failure in the status the owner reads.
    if (store)
        (void)OpenStore(fileName);
    else
        (void)OpenFile(fileName);
}

CMdfReader::~CMdfReader() {
    CloseSources();
}

bool CMdfReader::OpenFile(const CStringDyn& fileName) {
    m_fileName = fileName;
    CloseSources();
    m_fileSource.reset(new (qzfault::kMayFail) CMdfFileSource(fileName));
    if (m_fileSource && m_fileSource->Status() == 0)
        m_tokenizer.reset(new (qzfault::kMayFail) CMdfTokenizer(m_fileSource.get()));
    if (!m_tokenizer) {
        m_fileSource.reset();
        m_status = MDF_MEMORYALLOCERROR;
        return false;
    }
    return true;
}

bool CMdfReader::AttachSource(CMdfSource* source) {
    m_tokenizer.reset(new (qzfault::kMayFail) CMdfTokenizer(source));
    if (!m_tokenizer || m_tokenizer->Status()) {
        m_tokenizer.reset();
        m_status = MDF_MEMORYALLOCERROR;
        return false;
    }
    m_phase = kHeader;
    return true;
}

void CMdfReader::CloseSources() {
    m_tokenizer.reset();
    m_fileSource.reset();
}

bool CMdfReader::Rewind() {
    if (!m_tokenizer || m_status) return false;
    m_styles.Clear();
    m_tokenizer->Rewind();
    m_phase = kHeader;
    m_sectionMark = false;
    m_tokenText = CStringDyn();
    m_tokenTags.Clear();
    if (m_tokenizer->Status()) m_status = m_tokenizer->TakeStatus();
    return m_status == 0;
}

// Header tokens until the first one of the body: font definitions go into the
// font table and style definitions into the style table; every other document
// tag and end marker is handed to the caller.
bool CMdfReader::NextHeaderTag(CMdfTag& tag) {
    if (m_phase != kHeader || !m_tokenizer || m_status) return false;
    for (;;) {
        const int kind = m_tokenizer->NextChar();
        CMdfTagList list;
        // A tag that reads only in part is kept as far as it reads (see
        // CMdfTagList::ParseText); one that could not be had stops the reader.
        if ((kind == kMdfTokenDocument || kind == kMdfTokenEndMark || kind == kMdfTokenStyle) &&
            !list.ParseText(m_tokenizer->CurrentChar()) && list.Status())
            return Damaged(list.Status());
        if (kind == kMdfTokenDocument) {
            const CMdfTag first = list.GetAt(0);
            if (first.GetCode() != 'h') {
                tag = first;
                return true;
            }
            const CMdfFont font(first.GetValue(1).GetText(), first.GetValue(2).GetText(),
                                first.GetValue(3).GetInt(), first.GetValue(4).GetText());
            m_fonts.Set(static_cast<std::uint16_t>(first.GetValue(0).GetInt()), font, true);
        } else if (kind == kMdfTokenEndMark) {
            tag = list.GetAt(0);
            return true;
        } else if (kind == kMdfTokenStyle) {
            if (!m_styles.ReadDefinition(list))
                return Damaged(m_styles.Status());
        } else {
            if (m_tokenizer->Status()) {
                m_status = m_tokenizer->TakeStatus();
                m_phase = kStopped;
            } else {
                m_tokenizer->Back(1);
                m_phase = kBody;
            }
            return false;
        }
    }
}

bool CMdfReader::NextBodyToken() {
    m_tokenText = CStringDyn();
    m_tokenTags.Clear();
    if (!m_tokenizer) {
        m_tokenKind = kMdfTokenEnd;
        return false;
    }
    m_tokenKind = m_tokenizer->NextChar();
    switch (m_tokenKind) {
    case kMdfTokenText:
        m_tokenText = m_tokenizer->CurrentChar();
        return true;
    case kMdfTokenSection:
        m_sectionMark = true;
        return TakeTokenTags();
    case kMdfTokenParagraph:
        if (!TakeTokenTags())
            return false;
        if (m_sectionMark) {
            // The first paragraph of a section is read with its digit 0.
            m_sectionMark = false;
            CMdfTag first = m_tokenTags.GetAt(0);
            first.SetOn(false);
            m_tokenTags.SetAt(0, first);
        }
        return true;
    case kMdfTokenEndMark:
    case kMdfTokenOther:
    case kMdfTokenCharacter:
        return TakeTokenTags();
    default:
        if (m_tokenizer->Status()) m_status = m_tokenizer->TakeStatus();
        return false;
    }
}

bool CMdfReader::TakeTokenTags() {
    // As in the header: a tag that reads only in part is kept as far as it
    // reads; one that could not be had stops the reader.
    return m_tokenTags.ParseText(m_tokenizer->CurrentChar()) || m_tokenTags.Status() == 0 ||
           Damaged(m_tokenTags.Status());
}

bool CMdfReader::Damaged(std::uint16_t status) {
    if (m_status == 0)
        m_status = status ? status : MDF_BADMDFFORMAT;
    m_phase = kStopped;
    m_tokenKind = kMdfTokenEnd;
    return false;
}

bool CMdfReader::OpenStore(const CStringDyn& fileName) {
    m_fileName = fileName;
    m_store.reset(new (qzfault::kMayFail) CTempStore);
    if (!m_store || m_store->Status()) {
        m_store.reset();
        m_status = MDF_MEMORYALLOCERROR;
        return false;
    }
    m_headerStream = m_store->NewStream();
    return true;
}

bool CMdfReader::AddHeaderTag(const CMdfTag& tag) {
    const CStringDyn text = tag.GetText();
    if (text.Length() == 0 || !m_store) return false;
    if (m_store->Status() == 0 && m_store->Write(m_headerStream, text.Length(), MdfChars(text)))
        return true;
    // A head missing this tag must not be written later as if it were whole.
    if (m_status == 0) m_status = m_store->Status() ? m_store->Status() : MDF_MEMORYALLOCERROR;
    return false;
}

// The head of a document: the header tag, the name, the document tags in the
// order they were added, and the fonts. The caller writes the styles and the body.
bool CMdfReader::WriteHeader(CMdfSink* sink) {
    if (!sink || m_buffer.empty()) {
        m_status = MDF_MEMORYALLOCERROR;
        return false;
    }
    // A reader whose store failed writes nothing.
    if (m_status) return false;
    sink->WriteTag(CMdfTag("dx0", CMdfValueRef(CStringDyn("MDF file"))));
    sink->WriteTag(CMdfTag("da0", CMdfValueRef(m_name)));
    if (m_store) {
        m_store->RewindStream(m_headerStream);
        while (m_store->Read(m_headerStream, m_buffer.data(), kCopyPiece)) {
            const std::uint16_t n = std::min(m_store->ChunkLeft(m_headerStream), kCopyPiece);
            sink->WriteBytes(m_buffer.data(), n);
            m_store->Advance(m_headerStream, kCopyPiece);
        }
    }
    for (std::uint16_t pos = 0; pos < m_fonts.Count(); ++pos)
        sink->WriteString(m_fonts.FontTag(pos).GetText());
    return true;
}

bool CMdfReader::WriteStyles(CMdfSink* sink) {
    if (!sink) return false;
    for (std::uint16_t i = 0; i < m_styles.Count(); ++i)
        sink->WriteString(m_styles.WriteDefinition(*m_styles.GetStyle(i)));
    return true;
}
