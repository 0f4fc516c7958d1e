#pragma once
// The entry editor's tree: a root whose children are headwords, each with
// its part-of-speech sections, each with its translation lines. Every node
// validates itself; a translation line is edited as one text that is parsed
// into its translation, comment, source phrase and (in DEVELOP mode) its
// inclusion mark and attributes.

#include <cstdint>

#include "core/EntryRecord.h"
#include "core/NamedAttrList.h"
#include "core/StringDyn.h"
#include "core/TreeNode.h"
#include "tools/dictionary/EntryServices.h"

class CEntryNode : public CTreeNode {
public:
    static constexpr int kRoot = 100;
    static constexpr int kHeadword = 101;
    static constexpr int kSection = 102;
    static constexpr int kLine = 103;

    explicit CEntryNode(CEntryServices* services = nullptr) : m_services(services) {}

    virtual int Kind() const { return kRoot; }
    // True when the node is fit to be written; messages only when show.
    virtual bool Validate(bool) { return true; }
    // The headword, section and line this node belongs to (Headword of a
    // line is its section's parent; Line of a headword its first line).
    virtual CEntryNode* Headword() { return this; }
    virtual CEntryNode* Section() { return this; }
    virtual CEntryNode* Line() { return this; }

    CEntryServices* Services() const { return m_services; }
    void SetServices(CEntryServices* services) { m_services = services; }
    CEntryNode* ParentNode() const { return static_cast<CEntryNode*>(Parent()); }
    CEntryNode* FirstChild() const { return static_cast<CEntryNode*>(FirstChildNode()); }
    CEntryNode* Next() const { return static_cast<CEntryNode*>(NextSibling()); }
    CEntryNode* Prev() const { return static_cast<CEntryNode*>(CLinkable::Prev()); }
    CEntryNode* LastChild() const;
    int ChildCount() const;
    // Deletes every child (with its children).
    void DeleteAllChildren() { DeleteChildren(); }
    // Appends the node as the last child.
    void AppendChild(CEntryNode* node);
    // The next node in pre-order below the root, null at the end.
    CEntryNode* NextInOrder(const CEntryNode* root) const;

private:
    CEntryServices* m_services;
};

// The change states of a headword's record set.
inline constexpr int32_t kStateAddition = 1;
inline constexpr int32_t kStateChanged = 2;
inline constexpr int32_t kStateOriginal = 3;

class CHeadwordNode : public CEntryNode {
public:
    using CEntryNode::CEntryNode;
    int Kind() const override { return kHeadword; }
    bool Validate(bool show) override;
    CEntryNode* Headword() override { return this; }
    CEntryNode* Section() override { return FirstChild(); }
    CEntryNode* Line() override { return FirstChild() ? FirstChild()->FirstChild() : nullptr; }

    void CopyFrom(const CHeadwordNode& other);
    bool Equals(const CHeadwordNode& other) const;
    int32_t State() const { return m_set.number; }

    int32_t m_dictIndex = -1;
    CStringDyn m_root;
    bool m_adding = false;
    // The root word and dictionary for which the user already answered Yes
    // to adding a word that other dictionaries hold: not asked again.
    CStringDyn m_confirmedRoot;
    int32_t m_confirmedDict = -1;
    // The set read for the headword, without its records.
    CEntryRecordSet m_set;
};

class CSectionNode : public CEntryNode {
public:
    using CEntryNode::CEntryNode;
    int Kind() const override { return kSection; }
    bool Validate(bool show) override;
    CEntryNode* Headword() override { return ParentNode(); }
    CEntryNode* Section() override { return this; }
    CEntryNode* Line() override { return FirstChild(); }

    void CopyFrom(const CSectionNode& other);
    bool Equals(const CSectionNode& other) const;
    // No line, or one line that is empty.
    bool IsEmpty() const;

    uint8_t m_pofs = 0;
    int32_t m_gender = 0;
    uint8_t m_morph = 0;
    CNamedAttrList m_attrs;
};

class CTranslationNode : public CEntryNode {
public:
    using CEntryNode::CEntryNode;
    int Kind() const override { return kLine; }
    bool Validate(bool show) override;
    CEntryNode* Headword() override { return ParentNode() ? ParentNode()->ParentNode() : nullptr; }
    CEntryNode* Section() override { return ParentNode(); }
    CEntryNode* Line() override { return this; }

    void CopyFrom(const CTranslationNode& other);
    bool Equals(const CTranslationNode& other) const;
    // Translation, comment and source phrase all empty.
    bool IsEmpty() const;
    // The line's edit text (a mark among "(){}[]" becomes '~' in the node).
    CStringDyn DisplayText();
    // Reads an edit text into the fields.
    void ParseText(const CStringDyn& text);

    CStringDyn m_display;
    CNamedAttrList m_attrs;
    CStringDyn m_translation;
    CStringDyn m_comment;
    CStringDyn m_phrase;
    char m_mark = ' ';
    CStringDyn m_initials = "QZV";
    uint32_t m_time = 0;
};

// 1 Masculine, 2 Feminine, 3 Neuter, 4 both, for the first of those
// attribute names present; 0 for none.
int32_t GenderFromAttributes(const CNamedAttrList& list);
// Removes the four gender names and adds the one of the code (1 to 4).
void SetGenderAttribute(int32_t code, CNamedAttrList& list);
// Sorts by attribute name, ascending, exact comparison.
void SortAttributes(CNamedAttrList& list);
// Every asterisk directly follows a word and is followed by a blank or the
// end.
bool CheckAsteriskPlacement(const CStringDyn& text);
// Some character of the text occurs in the set.
bool ContainsAnyOf(const CStringDyn& set, const CStringDyn& text);
uint16_t GenderNameId(int32_t code);
uint16_t ChangeStateNameId(int32_t state);
// The characters a headword, and a translation, cannot hold, in the order
// the messages list them.
const CStringDyn& HeadwordCharSet();
const CStringDyn& TranslationCharSet();
// Trims blanks at both ends.
CStringDyn Trimmed(const CStringDyn& text);
// "month/day/year" of a time stamp in local time, each right-aligned in
// two characters, the year with all its digits.
CStringDyn StampDate(uint32_t time);
