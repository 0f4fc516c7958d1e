// Object pronouns fused to the end of Romance verb forms: Italian "dammi",
// Spanish "d\xEDmelo", French inverted "donne-t-il", Portuguese "faz\xEA-lo"
// and "dar-te-ei". The pronoun ending is recognised from a table of the
// language, cut off, the verb form rebuilt where writing the pronoun changed
// it, and the first candidate that the dictionaries know (mostly only as a
// verb that can take such an object) is kept.

#include "analysis/WordAnalyzer.h"
#include "core/CharTables.h"
#include "lang/LanguageTable.h"
#include "lang/PofSTable.h"
#include "langmods/LanguageModule.h"
#include "model/DictWordHandle.h"

namespace {

struct TEnclitic {
    const char* ending;
    const char* pronoun;
};

const TEnclitic kFrenchEnclitics[] = {
    {"-Y", "y"},       {"-EN", "en"},       {"-IL", "il"},     {"-ILS", "ils"},
    {"-ELLE", "elle"}, {"-ELLES", "elles"}, {"-ON", "on"},     {"-JE", "je"},
    {"-TU", "tu"},     {"-TOI", "toi"},     {"-NOUS", "nous"}, {"-VOUS", "vous"},
    {"-LEUR", "leur"}, {"-LES", "les"},     {"-LE", "le"},     {"-LA", "la"},
    {"-CE", "ce"},     {"-ME", "me"},       {"-MOI", "moi"},   {"-LUI", "lui"},
    {"-T-IL", "il"},   {"-T-ELLE", "elle"}, {"-T-ON", "on"},
};

const TEnclitic kItalianEnclitics[] = {
    {"GLIELA", "gli la"}, {"GLIELE", "gli le"}, {"GLIELI", "gli li"}, {"GLIELO", "gli lo"},
    {"GLIENE", "gli ne"}, {"GLIERNE", "gli ne"}, {"CELA", "ce la"},   {"CELE", "ce le"},
    {"CELI", "ce li"},    {"CELO", "ce lo"},     {"CENE", "ce ne"},   {"MELA", "me la"},
    {"MELE", "me le"},    {"MELI", "me li"},     {"MELO", "me lo"},   {"MENE", "me ne"},
    {"TELA", "te la"},    {"TELE", "te le"},     {"TELI", "te li"},   {"TELO", "te lo"},
    {"TENE", "te ne"},    {"VELA", "ve la"},     {"VELE", "ve le"},   {"VELI", "ve li"},
    {"VELO", "ve lo"},    {"VENE", "ve ne"},     {"SELA", "se la"},   {"SELE", "se le"},
    {"SELI", "se li"},    {"SELO", "se lo"},     {"SENE", "se ne"},   {"GLI", "gli"},
    {"CI", "ci"},         {"LA", "la"},          {"LI", "li"},        {"LO", "lo"},
    {"MI", "mi"},         {"TI", "ti"},          {"VI", "vi"},        {"LE", "le"},
    {"NE", "ne"},         {"SI", "si"},
};

// The Spanish rows chain: when a row's stem is not a verb, the next row is
// tried (-1 for none).
struct TSpanishEnclitic {
    const char* ending;
    const char* pronoun;
    int next;
};
const TSpanishEnclitic kSpanishEnclitics[] = {
    {"LES", "les", 1},        {"LE", "le", -1},         {"ME", "me", -1},
    {"TE", "te", -1},         {"SE", "se", -1},         {"NOS", "nos", -1},
    {"NOSLO", "nos lo", 10},  {"NOSLA", "nos la", 11},  {"NOSLOS", "nos los", 12},
    {"NOSLAS", "nos las", 13}, {"OSLO", "os lo", 26},   {"OSLA", "os la", 27},
    {"OSLOS", "os los", 28},  {"OSLAS", "os las", 29},  {"MELO", "me lo", 26},
    {"MELA", "me la", 27},    {"MELOS", "me los", 28},  {"MELAS", "me las", 29},
    {"TELO", "te lo", 26},    {"TELA", "te la", 27},    {"TELOS", "te los", 28},
    {"TELAS", "te las", 29},  {"SELO", "se lo", 26},    {"SELA", "se la", 27},
    {"SELOS", "se los", 28},  {"SELAS", "se las", 29},  {"LO", "lo", -1},
    {"LA", "la", -1},         {"LOS", "los", -1},       {"LAS", "las", -1},
    {"OS", "os", -1},
};

const TEnclitic kPortugueseEnclitics[] = {
    {"ME", "me"},  {"TE", "te"},   {"SE", "se"}, {"NOS", "nos"}, {"VOS", "vos"}, {"LHE", "lhe"},
    {"LHES", "lhes"}, {"O", "o"},  {"A", "a"},   {"OS", "os"},   {"AS", "as"},   {"LO", "o"},
    {"LA", "a"},   {"LOS", "os"},  {"LAS", "as"}, {"NO", "o"},   {"NA", "a"},    {"NAS", "as"},
};

// Italian endings of words derived from a verb, and the gerund ending that
// replaces them.
struct TItalianDerivation {
    const char* ending;
    const char* gerund;
};
const TItalianDerivation kItalianGerundDerivations[] = {
    {"ANTE", "ANDO"},    {"ANTI", "ANDO"},    {"ENTE", "ENDO"},    {"ENTI", "ENDO"},
    {"AMENTO", "ANDO"},  {"AMENTI", "ANDO"},  {"IMENTO", "ENDO"},  {"IMENTI", "ENDO"},
};

// Italian part-of-speech key of the forms a verb takes with an enclitic.
constexpr uint8_t kEncliticFormKey = 17;

// The word without its last n characters.
CStringDyn CutEnd(const CStringDyn& word, uint16_t n) {
    return word.Mid(0, static_cast<uint16_t>(word.Length() - n));
}

// The word ends with the ending and is longer than it by more than extra.
bool HasEnding(const CStringDyn& word, const CStringDyn& ending, uint16_t extra) {
    return word.Length() > ending.Length() + extra && word.EndsWith(ending);
}

char LastChar(const CStringDyn& text) {
    return text.IsEmpty() ? '\0' : text[static_cast<uint16_t>(text.Length() - 1)];
}

} // namespace

bool CWordAnalyzer::SplitEnclitic(CLexEntryHandle& entry, CLangString& word, CStringDyn& pronoun) {
    m_pendingPofS = 0;
    // Italian "far" (fare) is the shortest word that can lose an ending.
    if (word.Length() < (m_source == LangItalian ? 3 : 4)) return false;
    switch (m_source) {
    case LangFrench:
        return SplitFrench(entry, word, pronoun);
    case LangItalian:
        return SplitItalian(entry, word, pronoun);
    case LangSpanish:
        return SplitSpanish(entry, word, pronoun);
    case LangPortuguese:
        return SplitPortuguese(entry, word, pronoun);
    default:
        return false;
    }
}

bool CWordAnalyzer::KeepEncliticReadings(CLexEntryHandle& entry) {
    bool kept = false;
    for (uint8_t i = 0; i < entry.WordCount(); ++i) {
        const bool verb = entry.WordPofS(i, false) == kPofSVerb;
        CDictWordHandle reading = *entry.WordAt(i);
        if (reading.DictAttrListRef().GetCount() == 0) {
            if (verb)
                kept = true;
            else
                entry.SetWordDictFlag(i, 1);
            continue;
        }
        // Only the verb items that stand for forms taking an object stay.
        CDictWordHandle changed;
        if (!changed.AssignCopy(reading)) {
            SetStatus(qzstatus::kNoMemory);
            return false;
        }
        CTaggedTextArray& items = changed.DictAttrListRef();
        CTaggedTextArray keep;
        for (uint32_t k = 0; k < items.GetCount(); ++k) {
            const TTaggedText& item = items.GetAt(k);
            if (verb && (item.tag1 == 9 || (item.tag1 == 1 && (item.tag2 == 1 || item.tag2 == 6))))
                keep.Add(item);
        }
        items = keep;
        if (!entry.SetWord(i, changed)) {
            SetStatus(qzstatus::kNoMemory);
            return false;
        }
        entry.SetWordDictFlag(i, keep.GetCount() == 0 ? 1 : 0);
        kept = kept || keep.GetCount() != 0;
    }
    return kept;
}

bool CWordAnalyzer::CheckEncliticVerb(CLexEntryHandle& entry) {
    if (!entry.KeepPofS(kPofSVerb)) return false;
    return KeepEncliticReadings(entry);
}

bool CWordAnalyzer::SplitFrench(CLexEntryHandle& entry, CLangString& word, CStringDyn& pronoun) {
    word = Key(word);
    for (const TEnclitic& row : kFrenchEnclitics) {
        pronoun = row.pronoun;
        const CStringDyn ending(row.ending);
        if (!HasEnding(word, ending, 0)) continue;
        const CLangString stem(CutEnd(word, ending.Length()), m_source);
        if (LookupEntry(stem, entry)) {
            word = stem;
            return true;
        }
        if (Status() != 0) return false;
    }
    return false;
}

bool CWordAnalyzer::AcceptItalianStem(CLexEntryHandle& entry, const CStringDyn& stem, bool mark) {
    if (!LookupEntry(CLangString(stem, m_source), entry) || !CheckEncliticVerb(entry)) return false;
    if (mark && m_module.Module()) m_module.Module()->SetMorphForm(entry, kPofSVerb, kEncliticFormKey);
    return true;
}

bool CWordAnalyzer::SplitItalian(CLexEntryHandle& entry, CLangString& word, CStringDyn& pronoun) {
    word = Key(word);
    auto accept = [&](const CStringDyn& stem, bool mark) {
        if (!AcceptItalianStem(entry, stem, mark)) return false;
        word = CLangString(stem, m_source);
        return true;
    };
    for (const TEnclitic& row : kItalianEnclitics) {
        pronoun = row.pronoun;
        const CStringDyn ending(row.ending);
        if (!HasEnding(word, ending, 1)) continue;
        CStringDyn stem = CutEnd(word, ending.Length());
        const uint16_t n = stem.Length();
        const char last = LastChar(stem);
        if (accept(stem, true)) return true;
        if (Status() != 0) return false;
        // An infinitive that dropped its final -e ("mangiar-lo").
        if (n >= 3 && last == 'R' && CStringDyn("AIE").ContainsChar(stem[n - 2]) &&
            HasHeadword(stem + CStringDyn("E")) && accept(stem + CStringDyn("E"), false))
            return true;
        if (Status() != 0) return false;
        // An infinitive in -rre that dropped "re" ("tradur-lo").
        if (n >= 4 && last == 'R' && HasHeadword(stem + CStringDyn("RE")) &&
            accept(stem + CStringDyn("RE"), false))
            return true;
        if (Status() != 0) return false;
        // An imperative written with an apostrophe ("da'").
        if (n >= 2 && last != 'R' && accept(stem + CStringDyn("'"), true)) return true;
        if (Status() != 0) return false;
        // A doubled first consonant of the pronoun ("dammi").
        if (n >= 2 && n <= 5 && last == ending[0] && (last == 'L' || last == 'M' || last == 'C')) {
            const CStringDyn shorter = CutEnd(stem, 1);
            if (accept(shorter, true)) return true;
            if (Status() != 0) return false;
            if (accept(shorter + CStringDyn("'"), true)) return true;
            if (Status() != 0) return false;
        }
    }
    // An infinitive that dropped its final -e before the next word, with no
    // pronoun joined to it ("far partire", "aver fatto", "poter usare").
    pronoun = CStringDyn();
    if (LastChar(word) == 'R' && HasHeadword(word + CStringDyn("E")) &&
        accept(word + CStringDyn("E"), false))
        return true;
    if (Status() != 0) return false;
    // Words derived from a verb that no entry lists are read as its gerund:
    // present participles ("funzionante", "contenenti": working, containing)
    // and nouns of the action ("partizionamento": partitioning).
    for (const TItalianDerivation& row : kItalianGerundDerivations) {
        const CStringDyn ending(row.ending);
        if (!HasEnding(word, ending, 2)) continue;
        if (accept(CutEnd(word, ending.Length()) + CStringDyn(row.gerund), false)) return true;
        if (Status() != 0) return false;
    }
    // A superlative in -issimo is read as its adjective, in the same gender
    // and number ("grandissimi": grandi).
    for (const char* ending : {"ISSIMO", "ISSIMA", "ISSIMI", "ISSIME"}) {
        const CStringDyn e(ending);
        if (!HasEnding(word, e, 2)) continue;
        const CStringDyn stem = CutEnd(word, e.Length());
        const CStringDyn endings[] = {CStringDyn(LastChar(e), 1), CStringDyn("E")};
        for (const CStringDyn& tail : endings) {
            if (!LookupEntry(CLangString(stem + tail, m_source), entry)) {
                if (Status() != 0) return false;
                continue;
            }
            if (entry.KeepPofS(kPofSAdjective) && entry.WordCount() != 0) {
                word = CLangString(stem + tail, m_source);
                return true;
            }
        }
        break;
    }
    // A verb with the prefix ri- ("again") that no entry lists is read as
    // the verb itself ("riottenere": obtain, "riaggiungerlo": add it).
    if (word.Length() > 6 && word.StartsWith(CStringDyn("RI"))) {
        CLangString rest(word.Mid(2), m_source);
        if (LookupEntry(rest, entry) && entry.KeepPofS(kPofSVerb) && entry.WordCount() != 0) {
            word = rest;
            pronoun = CStringDyn();
            return true;
        }
        if (Status() != 0) return false;
        if (SplitItalian(entry, rest, pronoun)) {
            word = rest;
            return true;
        }
    }
    return false;
}

bool CWordAnalyzer::SplitSpanish(CLexEntryHandle& entry, CLangString& word, CStringDyn& pronoun) {
    word = Key(word);
    // Reading the word backwards chooses the first row of the chain.
    const CStringDyn& w = word;
    int i = w.Length() - 1;
    auto at = [&w](int pos) { return pos >= 0 ? w[static_cast<uint16_t>(pos)] : '\0'; };
    bool plural = false;
    if (at(i) == 'S') {
        plural = true;
        --i;
    }
    int row = -1;
    const char vowel = at(i);
    if (vowel == 'E') {
        const char c = at(--i);
        if (plural) {
            if (c != 'L') return false;
            row = 0;
        } else {
            switch (c) {
            case 'L': row = 1; break;
            case 'M': row = 2; break;
            case 'T': row = 3; break;
            case 'S': row = 4; break;
            default: return false;
            }
        }
    } else if (vowel == 'O' || vowel == 'A') {
        const char c = at(--i);
        if (plural && vowel == 'O' && c == 'N') {
            row = 5;
        } else if (c != 'L') {
            row = 30;
        } else {
            if (i <= 2) return false;
            const char before = at(--i);
            if (before == 'E') {
                switch (at(--i)) {
                case 'M': row = 14; break;
                case 'T': row = 18; break;
                case 'S': row = 22; break;
                default: row = 26; break;
                }
            } else if (before == 'S') {
                if (at(i - 1) == 'O')
                    row = at(i - 2) == 'N' ? 6 : 10;
                else
                    row = 26;
            } else {
                row = 26;
            }
            if (plural) row += 2;
            if (vowel == 'A') row += 1;
        }
    } else {
        return false;
    }
    while (row >= 0) {
        const TSpanishEnclitic& r = kSpanishEnclitics[row];
        pronoun = r.pronoun;
        const CStringDyn ending(r.ending);
        if (HasEnding(word, ending, 1)) {
            const CLangString stem(CutEnd(word, ending.Length()), m_source);
            if (LookupEntry(stem, entry)) {
                if (KeepEncliticReadings(entry)) {
                    word = stem;
                    return true;
                }
            } else if (Status() != 0) {
                return false;
            }
        }
        row = r.next;
    }
    return false;
}

bool CWordAnalyzer::SplitPortuguese(CLexEntryHandle& entry, CLangString& word,
                                    CStringDyn& pronoun) {
    uint16_t hyphen = 0;
    if (!word.FindChar('-', hyphen)) return false;
    CStringDyn a = word.Mid(0, hyphen);
    CStringDyn b = word.Mid(static_cast<uint16_t>(hyphen + 1));
    // "dar-te-ei": the pronoun stands inside a future or conditional form.
    bool inner = false;
    uint16_t second = 0;
    if (b.FindChar('-', second)) {
        a += b.Mid(static_cast<uint16_t>(second + 1));
        b = b.Mid(0, second);
        inner = true;
    }
    if (a.IsEmpty()) return false;
    const CStringDyn p = Key(b);
    CStringDyn t = a;
    const unsigned char lastOfA = static_cast<unsigned char>(LastChar(a));
    const bool capital = IsUpperLetter(lastOfA);
    auto cased = [capital](char c) {
        return static_cast<char>(capital ? c : LowerCaseMap[static_cast<unsigned char>(c)]);
    };
    // Looks the form up and keeps its verb readings when it has any.
    auto lookUp = [&](const CStringDyn& form) {
        if (!LookupEntry(CLangString(form, m_source), entry)) return false;
        entry.KeepPofS(kPofSVerb);
        return entry.WordCount() != 0;
    };
    auto succeed = [&](const CStringDyn& form) {
        m_pendingPofS = kPofSPersonalPronoun;
        word = CLangString(form, m_source);
        return true;
    };
    for (const TEnclitic& row : kPortugueseEnclitics) {
        pronoun = row.pronoun;
        if (!(p == row.ending)) continue;
        CLangString plain(a.DeepCopy(), m_source);
        plain.StripAccents();
        const char v = LastChar(plain);
        CStringDyn verb = plain;
        verb.ToUpper();
        if (p.StartsWith("LO") || p.StartsWith("LA")) {
            // The verb lost a final consonant before the pronoun.
            static const char kAccentedEnds[] = "\xC1\xCA\xCD\xD4\xE1\xEA\xED\xF4Ii";
            const bool accented = CStringDyn(kAccentedEnds).ContainsChar(static_cast<char>(lastOfA));
            const char* letters = accented ? "RZS" : "SRZ";
            for (const char* l = letters; *l; ++l) {
                if (lookUp(verb + *l)) {
                    if (accented) {
                        t = CutEnd(a, 1);
                        t += v;
                    }
                    t += cased(*l);
                    break;
                }
                if (Status() != 0) return false;
            }
        } else {
            if (lookUp(verb)) return succeed(a);
            if (Status() != 0) return false;
            if (!inner && p == "NOS" && verb.EndsWith("O")) {
                if (lookUp(verb + 'S')) return succeed(a + cased('S'));
                if (Status() != 0) return false;
            }
        }
        if (entry.WordCount() != 0) return succeed(t);
    }
    return false;
}
