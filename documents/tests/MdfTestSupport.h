#pragma once

#include "documents/MdfSink.h"
#include "documents/Sentence.h"

#include <string>
#include <vector>

// A sink that collects everything written to it.
class CStringSink : public CMdfSink {
public:
    int WriteBytes(const void* bytes, std::size_t length) override {
        m_text.append(static_cast<const char*>(bytes), length);
        return 0;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Collects the messages passed to OutputMessage while it lives.
class CMessageCapture {
public:
    CMessageCapture();
    ~CMessageCapture();
    const std::vector<std::string>& Messages() const;
};

// The characters of a string as a standard string.
std::string Str(const CStringDyn& text);

// A sentence record with the given state and texts, details "~1#x" and QA text "qa".
CSentence Sentence(std::int32_t state, const char* source, const char* translation = "");
