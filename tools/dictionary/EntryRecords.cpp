/*
 * Converts between the flat record sets read from the dictionaries and the tree that the editor
 * changes. BuildTree groups neighbouring records under headwords and sections; BuildRecords walks
 * the tree and writes one record per line, copying the values shared by headword and section back
 * into it. The two mirror each other, so a body field added to one has to be added to the other or
 * it is lost between reading and saving. Both rely on the same test for which attributes travel
 * with the section.
 */
#include "tools/dictionary/EntryRecords.h"

namespace {

// Compared letter by letter with the names in the records, so the spelling has to stay as it is,
// "SupressGE" included.
constexpr const char* kSectionAttrs[] = {"GerNounPl", "ForceGE", "SupressGE", "Separable"};

// Splits the record's attributes: the section's four go into `section`,
// the rest stay in `kept`.
void SplitAttributes(const CNamedAttrList& all, CNamedAttrList& kept, CNamedAttrList& section) {
    kept = CNamedAttrList();
    section = CNamedAttrList();
    for (uint32_t i = 0; i < all.GetCount(); ++i) {
        const CNamedAttr& attr = all.GetAt(i);
        if (IsSectionAttribute(attr.Name())) section.Add(attr);
        else kept.Add(attr);
    }
}

// The line's attributes with the section's four taken from the section.
CNamedAttrList JoinAttributes(const CNamedAttrList& line, const CNamedAttrList& section) {
    // The section wins: a line's own copy of one of the four names is dropped first. A line with X
    // and ForceGE under a section with Separable gives X, Separable.
    CNamedAttrList result;
    for (uint32_t i = 0; i < line.GetCount(); ++i)
        if (!IsSectionAttribute(line.GetAt(i).Name())) result.Add(line.GetAt(i));
    for (uint32_t i = 0; i < section.GetCount(); ++i)
        if (IsSectionAttribute(section.GetAt(i).Name())) result.Add(section.GetAt(i));
    return result;
}

// Keeps the set's status, source, target and number but leaves the records out. The headword node
// holds this shell while its records live as lines in the tree.
CEntryRecordSet WithoutRecords(const CEntryRecordSet& set) {
    CEntryRecordSet copy;
    copy.status = set.status;
    copy.source = set.source;
    copy.target = set.target;
    copy.number = set.number;
    return copy;
}

} // namespace

const TDictEntryItem& CDictEntryList::GetAt(uint32_t i) const {
    // One shared empty item serves all calls out of range, so the returned reference stays valid.
    // At has no such check.
    static const TDictEntryItem empty;
    return i < m_items.size() ? m_items[i] : empty;
}

bool IsSectionAttribute(const CStringDyn& name) {
    for (const char* n : kSectionAttrs)
        if (name == n) return true;
    return false;
}

CStringDyn FirstRoot(const CEntryRecordSet& set) {
    const CEntryRecordBody* body = set.records.GetCount() > 0 ? set.records.GetAt(0).Body() : nullptr;
    return body != nullptr ? body->root : CStringDyn();
}

// Replaces whatever is below the root. Without services the genders count as not wanted, and nouns
// are then not split by gender.
bool BuildTree(const CDictEntryList& list, CEntryNode& root, bool adding) {
    root.DeleteAllChildren();
    CEntryServices* services = root.Services();
    const bool genders = services != nullptr && services->SourceHasAccents();
    for (uint32_t n = 0; n < list.GetCount(); ++n) {
        const TDictEntryItem& item = list.GetAt(n);
        // Reset for each item, so the same root word from two dictionaries gives two headwords,
        // each with its own dictionary index.
        CHeadwordNode* headword = nullptr;
        CSectionNode* section = nullptr;
        for (uint32_t r = 0; r < item.set.records.GetCount(); ++r) {
            const CEntryRecord& record = item.set.records.GetAt(r);
            const CEntryRecordBody* body = record.Body();
            if (body == nullptr) continue;
            // A root that changes within one item also starts a new headword.
            bool newHeadword = headword == nullptr || !(body->root == headword->m_root);
            CNamedAttrList kept, sectionAttrs;
            SplitAttributes(body->attrs, kept, sectionAttrs);
            const int32_t gender = body->byte1 == 1 && genders ? GenderFromAttributes(kept) : 0;
            // Only neighbouring records are compared, which keeps their order: parts of speech 1,
            // 1, 2, 1 under one root give three sections with two, one and one lines. The null
            // test has to come first, as the later ones read the section.
            bool newSection = section == nullptr || newHeadword || section->m_pofs != body->byte1 ||
                              (body->byte1 == 1 && genders && gender != section->m_gender) ||
                              section->m_morph != body->byte2 || !(sectionAttrs == section->m_attrs);
            if (newHeadword) {
                headword = new CHeadwordNode(services);
                headword->m_adding = adding;
                headword->m_dictIndex = item.dictIndex;
                headword->m_root = body->root;
                headword->m_set = WithoutRecords(item.set);
                root.AppendChild(headword);
                newSection = true;
            }
            if (newSection) {
                section = new CSectionNode(services);
                section->m_pofs = body->byte1;
                section->m_gender = gender;
                section->m_morph = body->byte2;
                section->m_attrs = sectionAttrs;
                headword->AppendChild(section);
            }
            auto* line = new CTranslationNode(services);
            // The section carries the gender from here on. This must follow GenderFromAttributes
            // above, which reads the same list.
            if (body->byte1 == 1) SetGenderAttribute(0, kept);
            line->m_attrs = kept;
            line->m_translation = body->inflection;
            line->m_comment = body->extra;
            line->m_phrase = body->note;
            line->m_initials = body->fileText;
            line->m_mark = body->marker;
            line->m_time = uint32_t(body->value);
            // Made after the translation, comment and phrase are in place.
            line->m_display = line->DisplayText();
            section->AppendChild(line);
        }
    }
    return true;
}

// Collects the lines of a headword in one pending item and adds it when the next headword or the
// end of the tree is reached. The walk therefore has to meet a headword before its sections, and a
// section before its lines. A headword without lines gives an item without records.
bool BuildRecords(CEntryNode& root, CDictEntryList& list) {
    list.RemoveAll();
    CEntryServices* services = root.Services();
    const bool genders = services != nullptr && services->SourceHasAccents();
    TDictEntryItem pending;
    const CHeadwordNode* headword = nullptr;
    const CSectionNode* section = nullptr;
    for (CEntryNode* node = root.FirstChild(); node != nullptr; node = node->NextInOrder(&root)) {
        switch (node->Kind()) {
        case CEntryNode::kHeadword:
            if (headword != nullptr) list.Add(pending);
            headword = static_cast<const CHeadwordNode*>(node);
            pending.dictIndex = headword->m_dictIndex;
            // Assigning a fresh shell also drops the records of the headword before, which are
            // already in the list.
            pending.set = WithoutRecords(headword->m_set);
            break;
        case CEntryNode::kSection:
            section = static_cast<const CSectionNode*>(node);
            break;
        case CEntryNode::kLine: {
            if (headword == nullptr || section == nullptr) break;
            const auto* line = static_cast<const CTranslationNode*>(node);
            CEntryRecord record;
            CEntryRecordBody* body = record.Edit(); // made cleared
            // The list then holds just the headwords finished so far.
            if (body == nullptr) return false;
            body->root = headword->m_root;
            body->byte1 = section->m_pofs;
            body->byte2 = section->m_morph;
            body->attrs = JoinAttributes(line->m_attrs, section->m_attrs);
            // Puts back the gender that BuildTree moved to the section. It follows the join, which
            // assigns the whole list anew.
            if (section->m_pofs == 1 && genders) SetGenderAttribute(section->m_gender, body->attrs);
            body->inflection = line->m_translation;
            body->extra = line->m_comment;
            body->note = line->m_phrase;
            body->fileText = line->m_initials;
            body->marker = line->m_mark;
            body->value = int32_t(line->m_time);
            pending.set.records.Add(record);
            break;
        }
        default:
            break;
        }
    }
    // The last headword has no successor to push it into the list.
    if (headword != nullptr) list.Add(pending);
    return list.Status() == 0;
}

// The root word stays empty, so FirstRoot gives an empty string for this set until one is entered.
// If no body can be made, the set comes back without records.
CEntryRecordSet NewEntryRecordSet(const CStringDyn& initials, uint32_t now) {
    CEntryRecordSet set;
    CEntryRecord record;
    CEntryRecordBody* body = record.Edit(); // made cleared: marker '*'
    if (body != nullptr) {
        body->byte1 = 1;
        body->fileText = initials;
        body->value = int32_t(now);
        set.records.Add(record);
    }
    return set;
}
