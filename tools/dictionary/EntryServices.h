#pragma once
// What the entry nodes and the entry editor ask of their surroundings: the
// run mode, the session's languages, dictionaries and inflection patterns,
// the user's initials, and the message boxes. The editor uses the version
// over a translator handle; tests give a fake that records the messages.

#include <cstdint>
#include <functional>

#include "core/DynArray.h"
#include "core/StringDyn.h"

class CXlatorHandle;

// The dictionary a new word goes to at first, from the session's order
// (pairs of a dictionary's index and whether it is active), among the
// `count` dictionaries that `takes`: the first active one of the order,
// else the first listed, else the first by index; -1 when none takes it.
int32_t NewWordDictionaryInOrder(const CIntPairArray& order, int32_t count,
                                 const std::function<bool(int32_t)>& takes);

class CEntryServices {
public:
    virtual ~CEntryServices() = default;

    // DEVELOP mode: codes, journal data and attributes are shown and edited.
    virtual bool Develop() const = 0;
    // The session's source language has accented letters (nouns carry a
    // gender then); is German (Neuter is offered).
    virtual bool SourceHasAccents() const = 0;
    virtual bool SourceIsGerman() const = 0;

    virtual int32_t DictionaryCount() const = 0;
    virtual CStringDyn DictionaryName(int32_t index) const = 0;
    // The session's order of its dictionaries; empty when it has none.
    virtual CIntPairArray DictionaryOrder() const { return CIntPairArray(); }
    // The dictionary a new word goes to at first: the one the session
    // consults first among those that take new words; -1 when none does
    // (the session has no user dictionary).
    int32_t NewWordDictionary() const {
        return NewWordDictionaryInOrder(DictionaryOrder(), DictionaryCount(),
                                        [this](int32_t index) { return TakesNewWords(index); });
    }
    // Whether a new word may go to the dictionary: any user dictionary, never
    // the general one. The general dictionary is member 0 of the session's
    // set (the engine adds it first and members keep their positions).
    virtual bool TakesNewWords(int32_t index) const { return index > 0 && index < DictionaryCount(); }
    virtual bool HasRootWord(int32_t index, const CStringDyn& word) const = 0;
    // The inflection patterns that fit a word of the part of speech and
    // gender, and the one the engine guesses.
    virtual int32_t InflPatternCount(const CStringDyn& word, uint8_t pofs, int32_t gender) const = 0;
    virtual uint8_t GuessInflPattern(const CStringDyn& word, uint8_t pofs, int32_t gender) const = 0;
    // The first name of a part of speech; empty for an unknown code.
    virtual CStringDyn PofSName(int32_t code) const = 0;
    virtual CStringDyn Initials() const = 0;

    // Message boxes (string resource numbers).
    virtual void ShowError(uint16_t id) = 0;
    // The resource text with its first '%' replaced by the text.
    virtual void ShowErrorWithText(uint16_t id, const CStringDyn& text) = 0;
    virtual void ShowErrorText(const CStringDyn& text) = 0;
    virtual bool AskYesNoText(const CStringDyn& text) = 0;
    // The text of a string resource.
    virtual CStringDyn Text(uint16_t id) const = 0;
    // A dictionary table status as its "Dictionary" error box; nothing for
    // 0 and for "was not locked".
    virtual void ShowTableStatus(int32_t status) = 0;
};

// The services over a translator handle, the program's command line and
// configuration, and the real message boxes.
class CHandleEntryServices : public CEntryServices {
public:
    explicit CHandleEntryServices(const CXlatorHandle* handle) : m_handle(handle) {}
    void SetHandle(const CXlatorHandle* handle) { m_handle = handle; }
    // Forces the run mode (tests and the demonstration); otherwise the
    // command line's DEVELOP word decides.
    void SetDevelop(int mode) { m_develop = mode; }
    // Gives the initials instead of the configuration's (tests).
    void SetInitials(const CStringDyn& initials) { m_initials = initials; }

    bool Develop() const override;
    bool SourceHasAccents() const override;
    bool SourceIsGerman() const override;
    int32_t DictionaryCount() const override;
    CStringDyn DictionaryName(int32_t index) const override;
    CIntPairArray DictionaryOrder() const override;
    bool HasRootWord(int32_t index, const CStringDyn& word) const override;
    int32_t InflPatternCount(const CStringDyn& word, uint8_t pofs, int32_t gender) const override;
    uint8_t GuessInflPattern(const CStringDyn& word, uint8_t pofs, int32_t gender) const override;
    CStringDyn PofSName(int32_t code) const override;
    CStringDyn Initials() const override;
    void ShowError(uint16_t id) override;
    void ShowErrorWithText(uint16_t id, const CStringDyn& text) override;
    void ShowErrorText(const CStringDyn& text) override;
    bool AskYesNoText(const CStringDyn& text) override;
    CStringDyn Text(uint16_t id) const override;
    void ShowTableStatus(int32_t status) override;

private:
    const CXlatorHandle* m_handle;
    int m_develop = -1;
    CStringDyn m_initials;
};
