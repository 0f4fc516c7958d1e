#pragma once

#include "documents/MdfFontTable.h"
#include "documents/MdfTagList.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CBinaryFile;

// Abstract MDF output. Everything ends in WriteBytes; the status is 0 while
// the sink is usable and is tested by the callers after writing.
class CMdfSink {
public:
    virtual ~CMdfSink() = default;
    virtual int WriteFontTable(const CMdfFontTable& fonts);
    virtual int WriteTags(const CMdfTagList& tags);
    virtual int WriteTag(const CMdfTag& tag);
    virtual int WriteChar(char c);
    virtual int WriteString(const CStringDyn& text);
    virtual int WriteBytes(const void* bytes, std::size_t length) = 0;

    std::uint16_t Status() const { return m_status; }

protected:
    std::uint16_t m_status = 0;
};

// The sink over a file in the process's temporary folder.
class CMdfDocument : public CMdfSink {
public:
    // Creates the file anew; status 3 when no file object could be made, else
    // the file's own error code.
    explicit CMdfDocument(const CStringDyn& fileName);
    ~CMdfDocument() override;
    int WriteBytes(const void* bytes, std::size_t length) override;

private:
    std::unique_ptr<CBinaryFile> m_file;
};
