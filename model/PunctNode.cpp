/*
 * Translates between punctuation spellings and type codes by searching one table from the top, and
 * builds the punctuation node on it. The node keeps its text as read, which fixes its type, and
 * two attribute tables, which start out with that text and may then change apart.
 */
#include "model/PunctNode.h"

#include <string>
#include <vector>

namespace {

struct TPunctRow {
    std::string text;
    int16_t type;
};

// A single mark has its character code as type, such as 44 for a comma; the double dash, being two
// characters, has the small number 2.
enum : int16_t { kDash = 45, kDoubleDash = 2, kQuote = 34 };

// The 128 rows in search order: the marks alone (with three quote rows after
// the comma), then with "-" in front, with "-" behind and with "~" in front
// (with one quote row). Dash and double dash have spellings of their own.
const std::vector<TPunctRow>& PunctTable() {
    // Built on the first call and shared afterwards. Both searches take the first match, so the
    // order of the rows is part of the result.
    static const std::vector<TPunctRow> table = [] {
        const TPunctRow marks[] = {
            {",", 44},  {"/", 47},  {"\\", 92},    {".", 46}, {"%", 37}, {"...", 1}, {";", 59},
            {":", 58},  {"-", 45},  {"(", 40},     {")", 41}, {"--", 2}, {"?", 63},  {"!", 33},
            {"#", 35},  {"$", 36},  {"&", 38},     {"*", 42}, {"+", 43}, {"<", 60},  {">", 62},
            {"@", 64},  {"[", 91},  {"]", 93},     {"^", 94}, {"`", 96}, {"{", 123}, {"}", 125},
            {"|", 124}, {"~", 126}, {"\xA6", -90},
        };
        std::vector<TPunctRow> rows;
        // Group 1: the marks alone, with the quote rows after the comma.
        rows.push_back(marks[0]);
        rows.push_back({"\"", kQuote});
        rows.push_back({"\"-", kQuote});
        rows.push_back({"-\"", kQuote});
        for (size_t i = 1; i < std::size(marks); ++i)
            rows.push_back(marks[i]);
        // Group 2: "-" in front.
        for (const TPunctRow& m : marks) {
            // The general rule would spell the dash here as "--", which group 1 already gives to
            // the double dash.
            if (m.type == kDash)
                rows.push_back({"~-~", kDash});
            else if (m.type == kDoubleDash)
                rows.push_back({"~--~", kDoubleDash});
            else
                rows.push_back({"-" + m.text, m.type});
        }
        // Group 3: "-" behind.
        for (const TPunctRow& m : marks) {
            if (m.type == kDash)
                rows.push_back({"--", kDash});
            else if (m.type == kDoubleDash)
                rows.push_back({"~--~~", kDoubleDash});
            else
                rows.push_back({m.text + "-", m.type});
        }
        // Group 4: "~" in front, with one quote row.
        for (size_t i = 0; i < std::size(marks); ++i) {
            const TPunctRow& m = marks[i];
            // A plain "~-" would clash with group 3, where it is the tilde with a dash behind.
            if (m.type == kDash)
                rows.push_back({"~~~-", kDash});
            else if (m.type == kDoubleDash)
                rows.push_back({"~~~--", kDoubleDash});
            else
                rows.push_back({"~" + m.text, m.type});
            if (i == 0) rows.push_back({"~\"", kQuote});
        }
        return rows;
    }();
    return table;
}

// Every side but 0 counts as the target here.
bool IsTarget(const CNodeRef& ref) {
    return ref.side != 0;
}

} // namespace

int16_t PunctTypeOf(const CStringDyn& text) {
    const std::string key(text.Data(), text.Length());
    // "-," passes the bare comma and matches in group 2, giving 44. "--" stops at group 1 with 2,
    // before the dash row of group 3.
    for (const TPunctRow& row : PunctTable())
        if (row.text == key) return row.type;
    return 0;
}

CStringDyn PunctTypeText(int16_t type) {
    for (const TPunctRow& row : PunctTable())
        if (row.type == type) return CStringDyn::FromBytes(row.text.data(), row.text.size());
    return CStringDyn();
}

CPunctNode::CPunctNode(const CStringDyn& text) : m_text(text) {
    m_source.Set(0, CAttrValue(text));
    m_target.Set(0, CAttrValue(text));
}

uint16_t CPunctNode::PunctType() const {
    // The cast turns a negative type into a large one: -90 becomes 65446, and casting back to
    // int16_t restores it.
    return static_cast<uint16_t>(PunctTypeOf(m_text));
}

CStringDyn CPunctNode::Text() const {
    // A text set under id 1 of the target changes what is shown, while PunctType goes on judging
    // m_text.
    const CAttrValue word = m_target.Get(1);
    return word.Kind() == CAttrValue::kText ? word.ToText() : m_text;
}

CAttrValue CPunctNode::GetAttr(const CNodeRef& ref, uint16_t id) {
    return (IsTarget(ref) ? m_target : m_source).Get(id);
}

void CPunctNode::SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) {
    (IsTarget(ref) ? m_target : m_source).Set(id, value);
}

CStringDyn CPunctNode::DebugText() {
    return "Punct \"" + m_text + "\"";
}
