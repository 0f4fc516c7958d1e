/*
 * Gives typed access to one word's choices through a handle and the counted body it refers to. The
 * attribute getters, fixed tests and setters are thin wrappers that pass a slot number to
 * SlotValue, SlotFixed and SetSlot, so a value and its fixed mark share one 16-bit slot of the
 * body. The user flags go the same way through HasFlag and SetFlag into one bit mask. Source
 * attributes take slots 0 to 3, target attributes 4 to 7 and 9 to 11.
 */
#pragma once
// What a translation made of one source word and what the user decided about
// it: the chosen unit and translation, the attribute values (fixed or not) and
// the user's flags. A copy-on-write handle over a counted body; the one-line
// text form is saved with every project.

#include <cstdint>

#include "core/CowHandle.h"
#include "core/StringDyn.h"

// The shared fields of a word record.
struct TWordRecordBody {
    int16_t status = 0;
    // Starts at 1, so a new body already counts the handle that made it.
    uint32_t refs = 1;
    CStringDyn sourceWord;
    CStringDyn unitKey;
    CStringDyn transKey;
    CStringDyn fourthText;
    uint8_t reservedByte = 0;
    uint8_t choice = 0;
    // -1 keeps "not set" apart from 0, which is a real first position.
    int32_t wordIndex = -1;
    int32_t segmentIndex = -1;
    // Bit 15 is taken by the fixed mark, which leaves 0 to 0x7FFF for the value: value 3, fixed,
    // is 0x8003.
    uint16_t slots[12] = {};
    uint16_t reservedWord = 0;
    uint16_t flags = 0;
};

class CWordRecord : public TCowHandle<TWordRecordBody> {
public:
    static constexpr uint16_t kSlots = 12;
    // Bit 15 of a slot marks the value as fixed.
    static constexpr uint16_t kFixedBit = 0x8000;
    // Separate bits, so they combine: literal and unknown together give 5.
    enum : uint16_t { kLiteral = 1, kNoPhrase = 2, kUnknown = 4 };

    CStringDyn SourceWord() const;
    CStringDyn UnitKey() const;
    CStringDyn TransKey() const;
    void SetSourceWord(const CStringDyn& text);
    void SetUnitKey(const CStringDyn& text);
    void SetTransKey(const CStringDyn& text);
    void SetFourthText(const CStringDyn& text);

    uint8_t Choice() const;
    void SetChoice(uint8_t choice);
    int WordIndex() const;
    void SetWordIndex(int index);
    int SegmentIndex() const;
    void SetSegmentIndex(int index);

    // The slot number is the only link between a getter, its fixed test and its setter; change one
    // and the other two must follow.
    uint16_t SrcTense() const { return SlotValue(0); }
    uint16_t SrcNumber() const { return SlotValue(1); }
    uint16_t SrcPerson() const { return SlotValue(2); }
    uint16_t SrcCase() const { return SlotValue(3); }
    uint16_t TgtTense() const { return SlotValue(4); }
    uint16_t TgtNumber() const { return SlotValue(5); }
    uint16_t TgtPerson() const { return SlotValue(6); }
    uint16_t TgtCase() const { return SlotValue(7); }
    // The numbering jumps from 7 to 9: slot 8 has no accessor in this class.
    uint16_t TgtPerfect() const { return SlotValue(9); }
    uint16_t TgtMood() const { return SlotValue(10); }
    uint16_t TgtVoice() const { return SlotValue(11); }

    bool IsSrcTenseFixed() const { return SlotFixed(0); }
    bool IsSrcNumberFixed() const { return SlotFixed(1); }
    bool IsSrcPersonFixed() const { return SlotFixed(2); }
    bool IsSrcCaseFixed() const { return SlotFixed(3); }
    // From here on the names without "Src" mean the target side: this one reads slot 4, while
    // IsSrcTenseFixed reads slot 0.
    bool IsTenseFixed() const { return SlotFixed(4); }
    bool IsNumberFixed() const { return SlotFixed(5); }
    bool IsPersonFixed() const { return SlotFixed(6); }
    bool IsCaseFixed() const { return SlotFixed(7); }
    bool IsPerfectFixed() const { return SlotFixed(9); }
    bool IsMoodFixed() const { return SlotFixed(10); }
    bool IsVoiceFixed() const { return SlotFixed(11); }

    void SetSrcTense(uint16_t value, bool fixed) { SetSlot(0, value, fixed); }
    void SetSrcNumber(uint16_t value, bool fixed) { SetSlot(1, value, fixed); }
    void SetSrcPerson(uint16_t value, bool fixed) { SetSlot(2, value, fixed); }
    void SetSrcCase(uint16_t value, bool fixed) { SetSlot(3, value, fixed); }
    void SetTgtTense(uint16_t value, bool fixed) { SetSlot(4, value, fixed); }
    void SetTgtNumber(uint16_t value, bool fixed) { SetSlot(5, value, fixed); }
    void SetTgtPerson(uint16_t value, bool fixed) { SetSlot(6, value, fixed); }
    void SetTgtCase(uint16_t value, bool fixed) { SetSlot(7, value, fixed); }
    void SetTgtPerfect(uint16_t value, bool fixed) { SetSlot(9, value, fixed); }
    void SetTgtMood(uint16_t value, bool fixed) { SetSlot(10, value, fixed); }
    void SetTgtVoice(uint16_t value, bool fixed) { SetSlot(11, value, fixed); }

    bool IsLiteral() const { return HasFlag(kLiteral); }
    bool IsNoPhrase() const { return HasFlag(kNoPhrase); }
    bool IsUnknown() const { return HasFlag(kUnknown); }
    void SetLiteral(bool on) { SetFlag(kLiteral, on); }
    void SetNoPhrase(bool on) { SetFlag(kNoPhrase, on); }
    void SetUnknown(bool on) { SetFlag(kUnknown, on); }

    // 22 length-tagged fields; empty without a body.
    CStringDyn ToText() const;
    void FromText(CStringDyn text);

private:
    // A shared body must be copied before it is written, or the change would show in the other
    // handles. The answer may not be dropped, since a write after a failed copy has no body of its
    // own to go to.
    [[nodiscard]] bool MakeUnique() { return MakeUniqueCopy(); }
    uint16_t SlotValue(int slot) const;
    bool SlotFixed(int slot) const;
    void SetSlot(int slot, uint16_t value, bool fixed);
    bool HasFlag(uint16_t bit) const;
    void SetFlag(uint16_t bit, bool on);
};
