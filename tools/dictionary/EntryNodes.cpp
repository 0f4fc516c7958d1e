/*
 * Copies, compares and checks the nodes of the entry editor's tree. A line's edit text goes
 * through ParseText into the fields; Validate puts the fields together again with DisplayText and
 * takes that text apart piece by piece, so the three must agree on one notation. Headword and
 * section validation also write to their nodes: the trimmed root, a confirmed answer, a guessed
 * inflection pattern. Messages and dictionary questions go through the services object; a node
 * without one is checked without them.
 */
#include "tools/dictionary/EntryNodes.h"

#include <ctime>
#include <string>

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "storage/EntryRecordFormat.h"

namespace {

using std::string;

string Std(const CStringDyn& s) { return string(s.c_str(), s.Length()); }
CStringDyn Dyn(const string& s) { return CStringDyn::FromBytes(s.data(), s.size()); }

// Cuts blanks only; a tab stays. A text of nothing but blanks returns early, before npos could
// enter the subtraction below.
string TrimStd(const string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == string::npos) return string();
    const size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

// The index is the gender code minus one; GenderFromAttributes and SetGenderAttribute both rely on
// this order.
constexpr const char* kGenderNames[] = {"Masculine", "Feminine", "Neuter", "BothGenders"};

// Runs every check in turn; a failing one clears the result and shows its
// message when asked to.
class CChecks {
public:
    CChecks(CEntryServices* services, bool show) : m_services(services), m_show(show) {}
    void Fail(uint16_t id) {
        m_ok = false;
        if (m_show && m_services != nullptr) m_services->ShowError(id);
    }
    void FailWithText(uint16_t id, const string& text) {
        m_ok = false;
        if (m_show && m_services != nullptr) m_services->ShowErrorWithText(id, Dyn(text));
    }
    // Fails without a message (the caller showed its own).
    void FailQuiet() { m_ok = false; }
    bool Ok() const { return m_ok; }

private:
    CEntryServices* m_services;
    bool m_show;
    bool m_ok = true;
};

bool DevelopOf(const CEntryNode& node) {
    return node.Services() != nullptr && node.Services()->Develop();
}

} // namespace

CStringDyn Trimmed(const CStringDyn& text) { return Dyn(TrimStd(Std(text))); }

const CStringDyn& HeadwordCharSet() {
    // A hex escape swallows every hex digit that follows it. Here '?' and '<' end the two escapes;
    // a digit or a letter from a to f in their place would change the byte.
    static const CStringDyn set("\"\\/,!\xA1?\xBF<>{}[]()*;:/+=|$%^&&");
    return set;
}

const CStringDyn& TranslationCharSet() {
    // Parentheses, colons and asterisks are missing from this set because a line uses them as
    // notation; CTranslationNode::Validate checks them separately.
    static const CStringDyn set("\"\\/!\xA1?\xBF<>;/+=|$%^&&");
    return set;
}

bool ContainsAnyOf(const CStringDyn& set, const CStringDyn& text) {
    for (uint16_t i = 0; i < text.Length(); ++i)
        if (set.ContainsChar(text[i])) return true;
    return false;
}

// Moves through the text with a state for what came before. "ab* cd" passes; "*ab" fails on its
// first character, "a*b" on the b and "a**" on the second asterisk. The end is accepted in each
// state, so an empty text passes.
bool CheckAsteriskPlacement(const CStringDyn& text) {
    enum { kAfterBlank, kInWord, kAfterAsterisk } state = kAfterBlank;
    for (uint16_t i = 0; i < text.Length(); ++i) {
        const char c = text[i];
        switch (state) {
        case kAfterBlank:
            if (c == '*') return false;
            if (c != ' ') state = kInWord;
            break;
        case kInWord:
            if (c == '*') state = kAfterAsterisk;
            else if (c == ' ') state = kAfterBlank;
            break;
        case kAfterAsterisk:
            if (c != ' ') return false;
            state = kAfterBlank;
            break;
        }
    }
    return true;
}

// Tries the codes in ascending order, whatever the order of the list: one that names Feminine
// before Masculine gives 1.
int32_t GenderFromAttributes(const CNamedAttrList& list) {
    for (int32_t code = 1; code <= 4; ++code)
        if (list.Has(kGenderNames[code - 1])) return code;
    return 0;
}

void SetGenderAttribute(int32_t code, CNamedAttrList& list) {
    // Runs from the end so that a removal shifts only attributes already looked at. Duplicates go
    // too.
    for (uint32_t i = list.GetCount(); i-- > 0;) {
        for (const char* name : kGenderNames)
            if (list.GetAt(i).Name() == name) {
                list.RemoveAt(i);
                break;
            }
    }
    if (code >= 1 && code <= 4) list.Add(CNamedAttr(kGenderNames[code - 1], CAttrValueArray()));
}

namespace {

// The name of item i as bytes (compared as unsigned characters).
string NameAt(const CNamedAttrList& list, int i) { return Std(list.GetAt(uint32_t(i)).Name()); }

// Partitions around a middle name, then sorts both sides. The bounds are inclusive and signed,
// since j can drop to -1. Attributes with equal names may change places.
void QuickSort(CNamedAttrList& list, int lo, int hi) {
    if (lo >= hi) return;
    // A copy, because the swaps below may move the attribute it came from.
    const string pivot = NameAt(list, lo + (hi - lo) / 2);
    int i = lo, j = hi;
    while (i <= j) {
        while (NameAt(list, i).compare(pivot) < 0) ++i;
        while (NameAt(list, j).compare(pivot) > 0) --j;
        if (i <= j) {
            const CNamedAttr a = list.GetAt(uint32_t(i));
            list.SetAt(uint32_t(i), list.GetAt(uint32_t(j)));
            list.SetAt(uint32_t(j), a);
            ++i;
            --j;
        }
    }
    QuickSort(list, lo, j);
    QuickSort(list, i, hi);
}

} // namespace

void SortAttributes(CNamedAttrList& list) { QuickSort(list, 0, int(list.GetCount()) - 1); }

uint16_t GenderNameId(int32_t code) {
    switch (code) {
    case 1:
        return str::kMasculine;
    case 2:
        return str::kFeminine;
    case 3:
        return str::kNeuter;
    case 4:
        return str::kBothGenders;
    default: return 0;
    }
}

uint16_t ChangeStateNameId(int32_t state) {
    switch (state) {
    case kStateAddition:
        return str::kAddition;
    case kStateChanged:
        return str::kChanged;
    case kStateOriginal:
        return str::kOriginal;
    default: return 0;
    }
}

// tm_mon counts from 0 and tm_year from 1900, hence the additions. 5 March 2001 gives " 3/
// 5/2001".
CStringDyn StampDate(uint32_t time) {
    const time_t t = time_t(time);
    struct tm local {};
    localtime_r(&t, &local);
    char text[32];
    snprintf(text, sizeof text, "%2d/%2d/%2d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    return CStringDyn(text);
}

// ---- nodes ----

CEntryNode* CEntryNode::LastChild() const {
    CEntryNode* node = FirstChild();
    while (node != nullptr && node->Next() != nullptr) node = node->Next();
    return node;
}

int CEntryNode::ChildCount() const {
    int n = 0;
    for (CEntryNode* node = FirstChild(); node != nullptr; node = node->Next()) ++n;
    return n;
}

void CEntryNode::AppendChild(CEntryNode* node) {
    CEntryNode* last = LastChild();
    if (last == nullptr) SetChildren(node);
    else last->InsertSiblingAfter(node);
}

// Goes to the first child, else to the next sibling of this node or of its nearest ancestor that
// has one. The climb stops at the root before looking at the root's own siblings, so a walk stays
// inside its subtree.
CEntryNode* CEntryNode::NextInOrder(const CEntryNode* root) const {
    if (FirstChild() != nullptr) return FirstChild();
    for (const CEntryNode* node = this; node != nullptr && node != root; node = node->ParentNode())
        if (node->Next() != nullptr) return node->Next();
    return nullptr;
}

// Children, services and m_set stay as they are. The confirmed answer goes along, so the copy does
// not ask the same question again.
void CHeadwordNode::CopyFrom(const CHeadwordNode& other) {
    m_dictIndex = other.m_dictIndex;
    m_root = other.m_root;
    m_adding = other.m_adding;
    m_confirmedRoot = other.m_confirmedRoot;
    m_confirmedDict = other.m_confirmedDict;
}

bool CHeadwordNode::Equals(const CHeadwordNode& other) const {
    return m_dictIndex == other.m_dictIndex && m_root == other.m_root;
}

// Checks the characters and shape first, then, for a word being added, which dictionaries already
// hold it. The trimmed root is written back even when a check failed.
bool CHeadwordNode::Validate(bool show) {
    CEntryServices* services = Services();
    CChecks checks(services, show);
    const string word = TrimStd(Std(m_root));
    const bool develop = DevelopOf(*this);
    const CStringDyn& set = HeadwordCharSet();
    for (char c : word) {
        if (c == ',' && develop) continue;
        if (set.ContainsChar(c)) {
            checks.FailWithText(str::kHeadwordChars, Std(set));
            break;
        }
    }
    if (word.find(' ') != string::npos) checks.Fail(str::kHeadwordSpace);
    if (FirstChild() == nullptr) checks.Fail(str::kNeedSection);
    if (m_adding && checks.Ok() && services != nullptr) {
        const int32_t count = services->DictionaryCount();
        // Of three dictionaries let 1 and 2 take new words, and 0 and 1 hold the word: holding is
        // 2, takers 2, takersHolding 1. With show set, target 0 tells the user to choose a user
        // dictionary, target 1 reports the word as existing there, and target 2 asks for
        // confirmation.
        int32_t holding = 0, takers = 0, takersHolding = 0;
        bool own = false;
        for (int32_t i = 0; i < count; ++i) {
            const bool taker = services->TakesNewWords(i);
            takers += taker ? 1 : 0;
            if (services->HasRootWord(i, Dyn(word))) {
                ++holding;
                takersHolding += taker ? 1 : 0;
                own = own || i == m_dictIndex;
            }
        }
        // Puts the word in place of the first '%', then the target dictionary's name in place of
        // the first '#'.
        const auto filled = [&](uint16_t id) {
            CStringDyn text = services->Text(id);
            string s = Std(text);
            size_t at = s.find('%');
            if (at != string::npos) s.replace(at, 1, word);
            at = s.find('#');
            if (at != string::npos) s.replace(at, 1, Std(services->DictionaryName(m_dictIndex)));
            return Dyn(s);
        };
        if (!services->TakesNewWords(m_dictIndex)) {
            // A new word goes to a user dictionary only: with none, or with
            // every one holding the word already, it cannot be added.
            if (takers == 0) checks.Fail(str::kNoUserDictionary);
            else if (show)
                services->ShowErrorText(
                    filled(takersHolding == takers ? str::kExistsInEveryUser : str::kChooseUserDictionary));
            checks.FailQuiet();
        } else if (holding == count && count > 1) {
            if (show) services->ShowErrorText(filled(str::kExistsEverywhere));
            checks.FailQuiet();
        } else if (own) {
            if (show) services->ShowErrorText(filled(str::kExistsHere));
            checks.FailQuiet();
        } else if (holding > 0 && show && !(word == Std(m_confirmedRoot) && m_dictIndex == m_confirmedDict)) {
            // Asked once for a word and its dictionary: a later validation
            // (after a failed check or save) takes the answer given.
            if (services->AskYesNoText(filled(str::kExistsElsewhere))) {
                // Only Yes is remembered; after No the question comes again. A validation without
                // show never asks and lets the word pass here.
                m_confirmedRoot = Dyn(word);
                m_confirmedDict = m_dictIndex;
            } else {
                checks.FailQuiet();
            }
        }
    }
    m_root = Dyn(word);
    return checks.Ok();
}

void CSectionNode::CopyFrom(const CSectionNode& other) {
    m_pofs = other.m_pofs;
    m_gender = other.m_gender;
    m_morph = other.m_morph;
}

bool CSectionNode::Equals(const CSectionNode& other) const {
    return m_pofs == other.m_pofs && m_gender == other.m_gender && m_morph == other.m_morph;
}

bool CSectionNode::IsEmpty() const {
    const CEntryNode* line = FirstChild();
    if (line == nullptr) return true;
    return line->Next() == nullptr && static_cast<const CTranslationNode*>(line)->IsEmpty();
}

// Can change the node even when show is false: an unset inflection pattern is filled in when there
// is exactly one. Two or more need the user's choice, and none leaves 0 without an error. A first
// line with a source phrase skips this step.
bool CSectionNode::Validate(bool show) {
    CChecks checks(Services(), show);
    auto* headword = static_cast<CHeadwordNode*>(ParentNode());
    auto* line = static_cast<CTranslationNode*>(FirstChild());
    if (m_morph == 0 && headword != nullptr && Services() != nullptr &&
        (line == nullptr || line->m_phrase.IsEmpty())) {
        const int32_t count = Services()->InflPatternCount(headword->m_root, m_pofs, m_gender);
        if (count == 1) m_morph = Services()->GuessInflPattern(headword->m_root, m_pofs, m_gender);
        else if (count >= 2)
            checks.Fail(str::kNeedMorphology);
    }
    if (line == nullptr) checks.Fail(str::kNeedLine);
    return checks.Ok();
}

void CTranslationNode::CopyFrom(const CTranslationNode& other) {
    m_display = other.m_display;
    m_attrs = other.m_attrs;
    m_translation = other.m_translation;
    m_comment = other.m_comment;
    m_phrase = other.m_phrase;
    m_mark = other.m_mark;
    m_initials = other.m_initials;
    m_time = other.m_time;
}

bool CTranslationNode::Equals(const CTranslationNode& other) const {
    // m_display is left out, being rebuilt from the other fields by Validate.
    return m_attrs == other.m_attrs && m_translation == other.m_translation &&
           m_comment == other.m_comment && m_phrase == other.m_phrase && m_mark == other.m_mark &&
           m_initials == other.m_initials && m_time == other.m_time;
}

bool CTranslationNode::IsEmpty() const {
    return m_translation.IsEmpty() && m_comment.IsEmpty() && m_phrase.IsEmpty();
}

// Phrase "a", translation "b" and comment "c" give "a : b  (c)". DEVELOP mode appends the mark in
// braces and the attributes in brackets, the form ParseText reads back.
CStringDyn CTranslationNode::DisplayText() {
    string text;
    if (!m_phrase.IsEmpty()) text += Std(m_phrase) + " : ";
    text += Std(m_translation);
    if (!m_comment.IsEmpty()) text += "  (" + Std(m_comment) + ")";
    if (DevelopOf(*this)) {
        if (!m_initials.IsEmpty() && m_mark != 0) {
            // A bracket as mark would upset the search for brackets in ParseText and Validate, so
            // it is replaced in the node itself; this is why the method is not const.
            if (string("(){}[]").find(m_mark) != string::npos) m_mark = '~';
            text += string(" {") + m_mark + "}";
        }
        text += " [" + Std(m_attrs.ToText()) + "]";
    }
    return Dyn(text);
}

// Takes pieces out of the text in a fixed order: comments, phrase, mark, attributes; the rest is
// the translation. "a : b (c)" gives phrase "a", translation "b" and comment "c". Comments go
// first so that a colon inside parentheses does not split the line.
void CTranslationNode::ParseText(const CStringDyn& edit) {
    m_translation = CStringDyn();
    m_phrase = CStringDyn();
    m_comment = CStringDyn();
    string text = TrimStd(Std(edit));
    string comment;
    for (;;) {
        const size_t open = text.find('(');
        const size_t close = text.find(')');
        // An unmatched parenthesis stays in the text, where Validate finds it. Several comments
        // are joined: "(c) (d)" becomes "c d".
        if (open == string::npos || close == string::npos || close < open) break;
        if (!comment.empty()) comment += ' ';
        comment += text.substr(open + 1, close - open - 1);
        comment = TrimStd(comment);
        text.erase(open, close - open + 1);
    }
    m_comment = Dyn(comment);
    const size_t colon = text.find(':');
    if (colon != string::npos) {
        m_phrase = Dyn(TrimStd(text.substr(0, colon)));
        text = text.substr(colon + 1);
    }
    // Outside DEVELOP mode the edit text shows neither mark nor attributes, so the node keeps the
    // ones it has.
    if (DevelopOf(*this)) {
        const size_t open = text.find('{');
        const size_t close = open == string::npos ? string::npos : text.find('}', open + 1);
        if (open != string::npos && close != string::npos) {
            const char mark = text[open + 1];
            if (mark != '{' && mark != '}') m_mark = mark;
            text.erase(open, close - open + 1);
        }
        const size_t bracket = text.find('[');
        if (bracket != string::npos) {
            string attrs = text.substr(bracket + 1);
            // Everything from the bracket on leaves the translation, including text after the
            // closing bracket.
            text.erase(bracket);
            const size_t end = attrs.find(']');
            if (end != string::npos) attrs.erase(end);
            m_attrs = CNamedAttrList(Dyn(TrimStd(attrs)));
        } else {
            m_attrs = CNamedAttrList();
        }
    }
    m_translation = Dyn(TrimStd(text));
}

// Rebuilds the line as text and cuts out comment, mark and attributes in turn, so that phrase and
// translation remain. Notation characters still left after a cut mean a second or malformed piece.
bool CTranslationNode::Validate(bool show) {
    CChecks checks(Services(), show);
    m_display = DisplayText();
    string copy = TrimStd(Std(m_display));
    size_t d = copy.size();
    // d becomes the leftmost place where notation was cut; text left beyond it followed the
    // notation. For translation "b (c) x" outside DEVELOP mode, d drops from 7 to 2, the remaining
    // "b  x" is 4 long, and " x" is extraneous. Position 0 is skipped, so a lone "(c)" is reported
    // as a missing translation instead.
    const auto lower = [&d](size_t at) {
        if (at < d && at != 0) d = at;
    };
    // Parentheses.
    {
        const size_t open = copy.find('(');
        const size_t close = copy.find(')');
        if (open == string::npos) {
            if (close != string::npos) checks.Fail(str::kUnmatchedParen);
        } else if (close == string::npos || close <= open) {
            checks.Fail(str::kUnmatchedParen);
        } else {
            copy.erase(open, close - open + 1);
            copy = TrimStd(copy);
            lower(open);
            if (copy.find_first_of("()") != string::npos) checks.Fail(str::kExtraParen);
        }
    }
    const bool develop = DevelopOf(*this);
    if (develop) {
        const size_t open = copy.find('{');
        const size_t close = copy.find('}');
        // The mark is exactly one character; with more or none the braces stay and fail the test
        // below.
        if (open != string::npos && close != string::npos && close == open + 2) {
            copy.erase(open, 3);
            copy = TrimStd(copy);
            lower(open);
        }
        if (copy.find_first_of("{}") != string::npos) checks.Fail(str::kInclusionNotation);
        const size_t lb = copy.find('[');
        const size_t rb = copy.find(']');
        if (lb != string::npos && rb != string::npos && rb > lb) {
            copy.erase(lb, rb - lb + 1);
            copy = TrimStd(copy);
            lower(lb);
        }
        if (copy.find_first_of("[]") != string::npos) checks.Fail(str::kAttributeNotation);
    }
    if (checks.Ok() && copy.size() > d) {
        const string extra = copy.substr(d);
        copy.erase(d);
        checks.FailWithText(str::kExtraneous, extra);
    }
    string source, target;
    const size_t colon = copy.find(':');
    if (colon != string::npos) {
        source = TrimStd(copy.substr(0, colon));
        target = TrimStd(copy.substr(colon + 1));
        if (source.empty()) {
            checks.Fail(str::kNoPhraseSource);
        } else if (!CheckAsteriskPlacement(Dyn(source))) {
            checks.Fail(str::kAsterisk);
        } else {
            const auto* section = static_cast<const CSectionNode*>(ParentNode());
            if (section != nullptr && section->m_pofs == 3) checks.Fail(str::kVerbPhrase);
        }
        if (target.empty())
            checks.Fail(str::kNoPhraseTarget);
        else if (!CheckAsteriskPlacement(Dyn(target)))
            checks.Fail(str::kAsterisk);
        if (target.find(':') != string::npos) checks.Fail(str::kTwoColons);
    } else {
        target = copy;
        if (copy.empty())
            checks.Fail(str::kNoTranslation);
        else if (!CheckAsteriskPlacement(Dyn(copy)))
            checks.Fail(str::kAsterisk);
    }
    // Tested only if the other checks passed. The comment was cut out above, so its characters are
    // not compared with the set.
    if (checks.Ok() &&
        (ContainsAnyOf(TranslationCharSet(), Dyn(source)) || ContainsAnyOf(TranslationCharSet(), Dyn(target))))
        checks.FailWithText(str::kTranslationChars, Std(TranslationCharSet()));
    // The record keeps the translation and its comment as texts of limited
    // length: a longer one is refused here rather than stored cut.
    if (checks.Ok() && (m_translation.Length() > EntryRecordLimits::MaxText ||
                        m_comment.Length() > EntryRecordLimits::MaxText))
        checks.FailWithText(str::kTextTooLong, std::to_string(EntryRecordLimits::MaxText));
    return checks.Ok();
}
