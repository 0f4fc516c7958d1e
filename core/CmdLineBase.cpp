/*
 * Parses command-line words by a grammar the caller supplies and keeps what they give as texts in
 * numbered entries. ParseArgBy takes one word per call, plus the operands of a switch, moves the
 * index past them and answers whether to go on. A word is tried as a switch letter, then as a mode
 * word, then as the plain word, and the results are stored through SetEntry. An unknown or
 * incomplete switch is reported as a message and the parse goes on.
 */
#include "core/CmdLineBase.h"

#include "core/OutputMessage.h"
#include "core/SoftCheck.h"

#include <cstring>

namespace {

// Only the low byte counts, so keys 256 apart share an entry: 0x101 and 1 both give 1.
uint8_t KeyIndex(uint32_t key) {
    return static_cast<uint8_t>(key & 0xFF);
}

bool IsSeparatorChar(char c) {
    return c == '/' || c == '\\';
}

// A word that begins with "/" and names a folder or file below the root, as
// absolute paths are written here.
bool IsAbsolutePathWord(const char* word) {
    if (word[0] != '/') return false;
    for (const char* p = word + 1; *p; ++p)
        if (IsSeparatorChar(*p)) return true;
    return false;
}

// No file name here is longer than this; a longer word cannot name
// anything and would not fit the program's strings once made a full path.
constexpr size_t kMaxWordLength = 4096;

void Say(const CStringDyn& text) {
    OutputMessage(text.c_str());
}

// A word too long for any file name stops the parse: it and the words after
// it are ignored, and the grammar's message says so.
bool TooLong(const TCmdLineGrammar& grammar, const char* word) {
    // Counting stops one past the limit, so a huge word is not scanned to its end: 4096 characters
    // pass, 4097 do not.
    if (!word || strnlen(word, kMaxWordLength + 1) <= kMaxWordLength) return false;
    if (grammar.tooLong) Say(CStringDyn(grammar.tooLong));
    return true;
}

CStringDyn JoinedModeWords(std::span<const TCmdModeWord> words) {
    CStringDyn list;
    for (const TCmdModeWord& w : words) {
        if (!list.IsEmpty()) list += CStringDyn(", ");
        list += CStringDyn(w.word);
    }
    return list;
}

// The letter must match exactly, and ParseArgBy passes it in upper case, so a grammar has to list
// its letters in upper case. The pointer refers into the grammar's own table.
const TCmdSwitch* FindSwitch(std::span<const TCmdSwitch> switches, char letter) {
    for (const TCmdSwitch& s : switches)
        if (s.letter == letter) return &s;
    return nullptr;
}

} // namespace

bool CCmdLineBase::ParseArg(int, const char* const*, int&) {
    return true;
}

uint16_t CCmdLineBase::TakeFlag() {
    const uint16_t flag = m_flag;
    m_flag = 0;
    return flag;
}

void CCmdLineBase::SetEntry(uint32_t key, const CStringDyn& text) {
    m_entries.SetAt(KeyIndex(key), text);
}

void CCmdLineBase::SetFlagEntry(uint32_t key, bool flag) {
    SetEntry(key, flag ? CStringDyn(kSetMarker) : CStringDyn());
}

CStringDyn CCmdLineBase::Entry(uint32_t key) const {
    return m_entries.GetAt(KeyIndex(key));
}

bool CCmdLineBase::HasEntry(uint32_t key) const {
    const uint8_t index = KeyIndex(key);
    // The count is tested before the entry is read; an entry cleared by SetFlagEntry(key, false)
    // holds the empty text and counts as absent.
    return index < m_entries.GetCount() && m_entries.GetAt(index).Length() != 0;
}

CStringDyn CCmdLineBase::ProgramDirOf(const CStringDyn& programPath) {
    if (programPath.IsEmpty()) return CStringDyn();
    const CStringDyn full = programPath.FullPath();
    CStringDyn dir = full.DirName();
    // A program in the root folder keeps the root as its folder.
    if (dir.IsEmpty() && IsSeparatorChar(full[0])) return CStringDyn("/");
    dir.AddBackslash();
    return dir;
}

bool CCmdLineBase::ParseArgBy(const TCmdLineGrammar& grammar, int argc, const char* const* argv,
                              int& index) {
    if (!QZ_CHECK(argv && index >= 0 && index < argc)) return false;
    // Tested before the index moves: only argv[1] can become the plain word, so one that follows a
    // switch and its operands ends the parse.
    const bool first = index == 1;
    const char* raw = argv[index] ? argv[index] : "";
    ++index;
    if (TooLong(grammar, raw)) return false;
    auto operand = [&]() { return CStringDyn(argv[index++]); };

    CStringDyn word(raw);
    word.ToUpper();
    const bool path = IsAbsolutePathWord(raw);
    const bool slash = raw[0] == '/' && !path;
    if (!path && (raw[0] == '-' || raw[0] == '/')) word = word.Mid(1);

    if (!path && word.Length() == 1) {
        const char letter = word[0];
        if (index >= argc) {
            Say(CStringDyn(grammar.missingOperand) + letter);
            return true;
        }
        const TCmdSwitch* sw = FindSwitch(grammar.switches, letter);
        if (!sw) {
            Say(CStringDyn(grammar.unknownLetter) + letter);
            return true;
        }
        if (sw->operand == ECmdOperand::kNone) return true;
        const int operands = sw->operand == ECmdOperand::kPathAndPair ? 2 : 1;
        // Both operands are measured before either is stored, so an overlong pair word leaves the
        // path entry untouched as well. The pair may be absent, hence the bound on argc.
        for (int k = index; k < index + operands && k < argc; ++k)
            if (TooLong(grammar, argv[k])) return false;
        SetEntry(sw->key, operand().FullPath());
        if (sw->operand == ECmdOperand::kPathAndPair) {
            if (index < argc) {
                SetEntry(sw->pairKey, operand().UpperCopy());
            } else {
                Say(CStringDyn(grammar.missingPair));
                SetEntry(sw->pairKey, CStringDyn(kDefaultPair));
            }
        }
        return true;
    }

    for (const TCmdModeWord& mode : grammar.modeWords) {
        if (word == mode.word) {
            SetFlagEntry(mode.key, true);
            return true;
        }
    }

    if (slash) {
        Say(CStringDyn(grammar.unknownWordBefore) + word + grammar.unknownWordAfter +
            JoinedModeWords(grammar.modeWords));
        // Falling through lets the word, now without its slash, be kept below, though only if it
        // is argv[1].
        if (!grammar.unknownSlashWordIsPlain) return true;
    }
    if (!first) return false;
    SetEntry(grammar.plainKey, word.FullPath());
    return true;
}
