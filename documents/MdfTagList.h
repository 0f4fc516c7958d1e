#pragma once

#include "documents/MdfTag.h"

#include <cstdint>
#include <vector>

class CMdfTagListBody;

// The formatting of a run or a style: format tags in order, looked up by code
// through an index that is rebuilt after every change. A code may repeat; a
// look-up finds the first tag with it. A copy-on-write handle over a pooled body.
class CMdfTagList {
public:
    // Number of code numbers: five groups of 52 code letters.
    static constexpr std::uint16_t kCodeCount = 260;

    CMdfTagList() = default;
    CMdfTagList(const CMdfTagList& other);
    CMdfTagList& operator=(const CMdfTagList& other);
    ~CMdfTagList();

    // The code number of a group and code letter; an invalid code reports
    // "Invalid format code: <gc...>" and counts as 0.
    static std::uint16_t FindIndex(char group, char code);

    std::uint16_t Status() const;
    std::uint16_t Count() const;
    CMdfTag GetAt(std::uint16_t index) const;
    void SetAt(std::uint16_t index, const CMdfTag& tag);
    void Append(const CMdfTag& tag);
    void AppendAll(const CMdfTagList& list);
    CMdfTag Find(char group, char code) const;
    void Set(const CMdfTag& tag);
    void Override(const CMdfTagList& list);
    void AddMissing(const CMdfTagList& list);
    void Difference(const CMdfTagList& list);
    bool Equals(const CMdfTagList& list) const;
    void RemoveAt(std::uint16_t index);
    void RemoveCode(char group, char code);
    void FilterGroup(char group, CMdfTagList& target) const;
    void Clear();
    CStringDyn GetText() const;
    // Reads the tags of a text (see MdfTagList.cpp); false when a part was
    // not a whole tag (it is kept as far as it reads) or no memory was left.
    [[nodiscard]] bool ParseText(const CStringDyn& text);

private:
    // Makes the body unique (creating one); false, with status 501, when no node
    // can be had.
    [[nodiscard]] bool Edit();
    void Drop();
    // Position of the first tag with the code number, -1 when none.
    int Position(std::uint16_t code) const;
    int Position(char group, char code) const { return Position(FindIndex(group, code)); }

    std::uint16_t m_status = 0;
    CMdfTagListBody* m_body = nullptr;
};

class CMdfTagListBody : public CMdfPooled<CMdfTagListBody, kMdfPoolTagListBody> {
public:
    // Fills the code index when it is stale; false when it cannot be had.
    [[nodiscard]] bool BuildIndex();

    std::uint16_t m_status = 0;
    std::uint32_t m_refs = 1;
    std::vector<CMdfTag> m_tags;
    // Code number to position of the first tag with it (-1 none); empty while stale.
    std::vector<std::int16_t> m_index;
};
