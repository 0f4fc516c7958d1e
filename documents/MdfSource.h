#pragma once

#include "core/StringDyn.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

// Abstract source of MDF units: characters of a file or text, or the tokens of
// a tokenizer. The status is 0 while the source is usable.
class CMdfSource {
public:
    virtual ~CMdfSource() = default;
    // The next unit, -1 at the end or on an error.
    virtual int NextChar() = 0;
    virtual void Rewind() = 0;
    // Moves back over `count` units.
    virtual void Back(std::uint16_t count) = 0;
    // The text of the current unit.
    virtual CStringDyn CurrentChar() const = 0;

    std::uint16_t Status() const { return m_status; }
    // Hands the status over and clears it.
    std::uint16_t TakeStatus() {
        const std::uint16_t status = m_status;
        m_status = 0;
        return status;
    }

protected:
    std::uint16_t m_status = 0;
};

// The characters of a text held in memory.
class CMdfTextSource : public CMdfSource {
public:
    explicit CMdfTextSource(const CStringDyn& text)
        : m_text(text.Length() != 0 ? std::string(text.Data(), text.Length()) : std::string()) {}
    // A text of any length (the head of a project file).
    explicit CMdfTextSource(std::string text) : m_text(std::move(text)) {}
    int NextChar() override;
    void Rewind() override {
        m_pos = 0;
        m_current = -1;
    }
    void Back(std::uint16_t count) override;
    CStringDyn CurrentChar() const override;

private:
    std::string m_text;
    std::size_t m_pos = 0;
    int m_current = -1;
};
