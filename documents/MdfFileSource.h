#pragma once

#include "documents/MdfSource.h"

#include <memory>

class CTextReader;

// The characters of an MDF file, read as bytes.
class CMdfFileSource : public CMdfSource {
public:
    // Opens the file read-only (data folder unless the name holds a folder);
    // status 504 when it cannot.
    explicit CMdfFileSource(const CStringDyn& fileName);
    ~CMdfFileSource() override;
    int NextChar() override;
    void Rewind() override;
    void Back(std::uint16_t count) override;
    CStringDyn CurrentChar() const override;

private:
    std::unique_ptr<CTextReader> m_reader;
    int m_current = -1;
};
