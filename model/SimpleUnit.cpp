/*
 * Holds a translation pair of one source and one target word, and fills in the target from the
 * dictionaries. Requests go to one of the two sides by the reference. The main path is
 * SetTargetRoot, which stores a new root and calls LookUpTarget: that splits the root into
 * preceding words, headword and trailing words, looks the headword up, chooses a reading by part
 * of speech and writes it to the target. If no reading fits, a noun phrase is tried as a whole; if
 * the headword is not found either, the form code is guessed.
 */
#include "model/SimpleUnit.h"

#include <new>

#include "core/AllocFault.h"
#include "lang/PofSTable.h"
#include "lang/WordRoutines.h"
#include "model/LexEntryHandle.h"

namespace {

constexpr char kHeadwordMarker = '*';

void Trim(CStringDyn& text) {
    text.TrimLeft();
    text.TrimRight();
}

bool EndsInMarker(const CStringDyn& text) {
    return !text.IsEmpty() && text.CharFromEnd(0) == kHeadwordMarker;
}

// Position of the first blank at or after from; false when there is none.
bool BlankFrom(const CStringDyn& text, uint16_t from, uint16_t& pos) {
    for (uint16_t i = from; i < text.Length(); ++i) {
        if (text[i] == ' ') {
            pos = i;
            return true;
        }
    }
    return false;
}

// The names of the source word's attributes that the target look-up reads,
// made once. Their blocks are permanent: the engines' threads share them.
struct TLookUpNames {
    CStringDyn nonHeadword{"NonHeadwordInTrans"};
    CStringDyn targetPofS{"TPofS"};
    TLookUpNames() {
        nonHeadword.MakePermanent();
        targetPofS.MakePermanent();
    }
};

const TLookUpNames& LookUpNames() {
    static const TLookUpNames names;
    return names;
}

// The phrase without the star that marks its inflecting word.
CStringDyn WithoutMarker(const CStringDyn& text) {
    CStringDyn out;
    for (uint16_t i = 0; i < text.Length(); ++i)
        if (text[i] != kHeadwordMarker) out.AppendChar(text[i]);
    return out;
}

// The reading the target language's dictionaries give a phrase that the
// source word translates as ("Uni\xF3n Europea", feminine; "Naciones
// Unidas", feminine plural): its entry is filed under its longest word, and
// is the phrase's own when written as the phrase or when it translates back
// as the source word (the analyser writes some phrases' contractions apart).
bool FindPhraseReading(CWordAnalyzerBase* analyser, const CStringDyn& phrase, const CStringDyn& sourceRoot,
                       uint8_t pofs, CLookupEntryHandle& entry, uint8_t& index) {
    // A single word is no phrase and is left to the ordinary look-up.
    if (analyser == nullptr || !phrase.ContainsChar(' ')) return false;
    CStringDyn longest, word;
    const auto close = [&] {
        // The strict comparison keeps the first of equally long words. "Naciones Unidas" gives
        // "Naciones" with 8 letters against 6. Stars are not counted, as they never reach word.
        if (word.Length() > longest.Length()) longest = word;
        word = CStringDyn();
    };
    for (uint16_t i = 0; i < phrase.Length(); ++i) {
        if (phrase[i] == ' ')
            close();
        else if (phrase[i] != kHeadwordMarker)
            word.AppendChar(phrase[i]);
    }
    // The last word has no blank after it, so it is closed here.
    close();
    if (!analyser->LookUpHeadword(longest, entry, false)) return false;
    const CStringDyn written = WithoutMarker(phrase), source = WithoutMarker(sourceRoot);
    for (uint8_t i = 0; i < entry.WordCount(); ++i) {
        const CDictWordHandle* reading = entry.WordAt(i);
        if (reading == nullptr || !entry.WordHasNote(i) || entry.WordPofS(i, false) != pofs) continue;
        if (reading->DictNote().Compare(written, CompareExact) == CompareEqual ||
            WithoutMarker(entry.WordText(i)).Compare(source, CompareExact) == CompareEqual) {
            // The index is written on success alone; the caller must not use it after false.
            index = i;
            return true;
        }
    }
    return false;
}

} // namespace

CTransUnit* CSimpleUnit::Clone() const { return new (qzfault::kMayFail) CSimpleUnit(*this); }

// Side 1 is the target and every other side the source.
const CLiteralWordHandle& CSimpleUnit::StrictSide(const CNodeRef& ref) const {
    return ref.side == 1 ? m_target : m_source;
}

bool CSimpleUnit::TestAll(const CNodeRef& ref, const TAttrQuery& query) const {
    return TestHere(ref, query);
}

bool CSimpleUnit::TestAny(const CNodeRef& ref, const TAttrQuery& query) const {
    return TestHere(ref, query);
}

bool CSimpleUnit::MorphQuery(const CNodeRef& ref, const TAttrQuery& query) {
    return Side(ref).MorphQuery(query);
}

CStringDyn CSimpleUnit::DebugText() const {
    return "(" + m_source.DisplayText() + ", " + m_target.DisplayText() + ")";
}

CAttrValue CSimpleUnit::GetAttr(const CNodeRef& ref, uint16_t id) const {
    return AttrHere(ref, id);
}

void CSimpleUnit::SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) {
    Side(ref).AttrTableRef().Set(id, value);
}

CAttrValue CSimpleUnit::GetDictAttr(const CNodeRef& ref, uint8_t, const CStringDyn& name) const {
    return Side(ref).Attributes().GetFirstValue(name);
}

void CSimpleUnit::SetLiteral(const CStringDyn& sourceText, uint8_t pofs, uint16_t flags,
                             const CStringDyn& targetText, int32_t sourceLanguage,
                             int32_t targetLanguage) {
    m_source.SetLiteral(sourceText, pofs, flags, sourceLanguage);
    // Without a target text the source text stands on both sides, as for a name that is not
    // translated.
    m_target.SetLiteral(targetText.IsEmpty() ? sourceText : targetText, pofs, flags,
                        targetLanguage);
}

void CSimpleUnit::SwapSides() {
    CLiteralWordHandle source = m_source;
    m_source = m_target;
    m_target = source;
}

void CSimpleUnit::SetTargetRoot(const CNodeRef&, const CStringDyn& text,
                                const CWordAnalyzerRef& analyzer) {
    m_target.RootRef() = text;
    // The surrounding words of the former translation are cleared before the look-up, because a
    // look-up that finds no reading does not write these attributes and would leave the old ones
    // beside the new root.
    m_target.AttrTableRef().Set(kAttrTrailingWords, CAttrValue(CStringDyn()));
    m_target.AttrTableRef().Set(kAttrPrecedingWords, CAttrValue(CStringDyn()));
    LookUpTarget(analyzer);
}

void CSimpleUnit::SetMorphMasks(const CNodeRef& ref, const CMorphMask& morph,
                                const CMorphMask& second, const CMorphMask& third) {
    // Chooses the side as StrictSide does, but for writing. All three masks are replaced together,
    // so none is left over from an earlier setting.
    CLiteralWordHandle& word = ref.side == 1 ? m_target : m_source;
    word.MorphMaskRef() = morph;
    word.MorphMask2Ref() = second;
    word.MorphMask3Ref() = third;
}

void CSimpleUnit::CollectLiterals(const CNodeRef& ref, CStringList& list) const {
    StrictSide(ref).CollectLiteral(list);
}

CStringDyn CSimpleUnit::FormText(const CNodeRef& ref) const { return StrictSide(ref).FormText(); }

void CSimpleUnit::LookUpTarget(const CWordAnalyzerRef& analyzer) {
    const int32_t language = analyzer.Language();
    const uint8_t pofs = m_source.PofS();
    CLookupEntryHandle entry(m_target.Language(), m_source.Language());
    const TLookUpNames& names = LookUpNames();
    // The source word's attributes are read in its body, not copied.
    CWordBody* const sourceBody = m_source.Body();
    const bool nonHeadword = sourceBody && sourceBody->AttributesRef().Has(names.nonHeadword);
    CWordAnalyzerBase* const analyser = analyzer.Analyzer();
    // Without an analyser each look-up fails, and the method ends at the guessed form code.
    auto lookUp = [&](const CStringDyn& text, bool flag) {
        return analyser ? analyser->LookUpHeadword(text, entry, flag) : false;
    };

    // The root as the dictionary gave it: words before the headword, the
    // headword (starred when it is not the first word) and trailing words.
    CStringDyn saved = m_target.Root();
    CStringDyn root = saved;
    Trim(root);
    CStringDyn key = root;

    uint16_t skip = 0;
    if (pofs == kPofSVerb) {
        const CStringDyn before = root;
        // The call may change the root as well as measure the prefix, hence the comparison: key
        // and saved text must then follow the changed root.
        skip = ReflexivePrefixLength(language, root);
        if (!(root == before)) {
            key = root;
            saved = root;
        }
    }

    CStringDyn preceding;
    uint16_t blank = 0;
    // The search starts behind the prefix, so that its blank does not split the verb. With a skip
    // of 3, "se lavar bien" is cut at position 8 into "se lavar" and "bien".
    if (BlankFrom(root, skip, blank)) {
        key = CStringDyn();
        if (root.ContainsChar(kHeadwordMarker)) {
            CStringDyn rest = root;
            // Moves word by word to the starred one, gathering the words passed. "red hot* dog"
            // first yields "red", which has no star, then "hot*": preceding becomes "red", the key
            // "hot*" and the root "dog".
            while (!rest.IsEmpty()) {
                preceding += key;
                uint16_t pos = 0;
                if (!rest.FindChar(' ', pos)) {
                    Trim(preceding);
                    key = rest;
                    Trim(key);
                    rest = CStringDyn();
                    break;
                }
                preceding += ' ';
                key = rest.Mid(0, pos);
                rest = rest.Mid(pos + 1);
                Trim(key);
                if (key.IsEmpty() || !EndsInMarker(key))
                    continue;
                // The last starred word is taken without a test. An earlier one is taken only if
                // the dictionary has it with the source's part of speech; otherwise the walk goes
                // on to the next.
                if (!rest.ContainsChar(kHeadwordMarker))
                    break;
                if (lookUp(key.Mid(0, key.Length() - 1), nonHeadword)) {
                    bool ofPofS = false;
                    for (uint8_t i = 0; i < entry.WordCount() && !ofPofS; ++i)
                        ofPofS = entry.WordPofS(i, true) == pofs;
                    if (ofPofS)
                        break;
                }
            }
            if (EndsInMarker(key)) {
                Trim(preceding);
                root = rest;
            } else {
                // A star inside a word marks no headword, so the split falls back to the first
                // word below.
                preceding = CStringDyn();
                key = CStringDyn();
            }
        }
        // Reached with the root still whole, so the first word behind the prefix becomes the key:
        // "kick the bucket" gives "kick" and leaves "the bucket" as trailing words.
        if (key.IsEmpty()) {
            BlankFrom(root, skip, blank);
            key = root.Mid(0, blank);
            root = root.Mid(blank + 1);
        }
    } else {
        // A single word is its own key and has no trailing words.
        root = CStringDyn();
    }

    bool starred = false;
    if (EndsInMarker(key)) {
        key.DropRight(1);
        starred = true;
    }

    // A noun phrase whose inflecting word has no reading of its own takes
    // the gender and number of the phrase's entry in the target's
    // dictionaries, rather than ones guessed from that word's ending.
    const bool phraseNoun = pofs == kPofSNoun && saved.ContainsChar(' ');
    // Looks up again even if the loop above already did, since the entry may still hold an earlier
    // starred word.
    bool found = lookUp(key, nonHeadword);
    bool reflexive = false;
    // The verb is tried as written first, so one that is listed with its reflexive part is not
    // counted as reflexive here.
    if (!found && pofs == kPofSVerb && StripReflexive(language, key)) {
        found = lookUp(key, false);
        reflexive = true;
    }
    const auto takePhraseReading = [&] {
        CLookupEntryHandle phrase(m_target.Language(), m_source.Language());
        uint8_t index = 0;
        if (!phraseNoun || !FindPhraseReading(analyser, saved, m_source.Root(), pofs, phrase, index)) return false;
        const CStringDyn head = key;
        m_target.AssignFrom(head, *phrase.WordAt(index), 1, language);
        // The reading comes from the phrase's entry, but the word that inflects stays the root,
        // and the words around it go into the attributes.
        m_target.RootRef() = head;
        m_target.AttrTableRef().Set(kAttrTrailingWords, CAttrValue(root));
        m_target.AttrTableRef().Set(kAttrPrecedingWords, CAttrValue(preceding));
        if (starred) m_target.AttrTableRef().Set(kAttrModal2, CAttrValue(int32_t(1)));
        m_target.TextRef() = saved;
        return true;
    };
    if (!found) {
        if (takePhraseReading()) return;
        // Only the form code is written here; the root and text stay as they were.
        m_target.FormCodeRef() = analyzer.GuessFormCode(key, m_target.PofS(), 0);
        return;
    }

    uint8_t wanted = pofs;
    // The source word may name another part of speech for its translation. The value is read as a
    // name, then as a tag; if neither is known, the source's own part of speech stands.
    if (sourceBody && m_source.Test(TAttrQuery(kTestDictAttr, pofs, CAttrValue(names.targetPofS)))) {
        CStringDyn name = sourceBody->AttributesRef().GetFirstValue(names.targetPofS).ToText();
        uint8_t named = PofSFromName(name);
        if (named == 0)
            named = PofSFromTag(name);
        if (named != 0)
            wanted = named;
    }

    bool taken = false;
    auto takeReading = [&](const CWordHandle& reading) {
        taken = true;
        m_target.AssignFrom(entry.KeyText(), reading, 1, language);
        m_target.AttrTableRef().Set(kAttrTrailingWords, CAttrValue(root));
        m_target.AttrTableRef().Set(kAttrPrecedingWords, CAttrValue(preceding));
        if (starred)
            m_target.AttrTableRef().Set(kAttrModal2, CAttrValue(int32_t(1)));
    };
    // A reading that matches the source root is preferred; failing that, the first one with the
    // wanted part of speech is taken.
    if (entry.SelectByTextPofS(m_source.Root(), wanted)) {
        takeReading(entry.SelectedWord());
    } else {
        if (reflexive && wanted == kPofSVerb)
            entry.KeepPofSFeatures(kPofSVerb, CFeatureSet(128u));
        for (uint8_t i = 0; i < entry.WordCount(); ++i) {
            if (entry.WordPofS(i, true) == wanted) {
                takeReading(*entry.WordAt(i));
                break;
            }
        }
    }
    // The headword exists but not with the wanted part of speech, so the phrase's own entry gets
    // its turn before the target is left without a reading.
    if (!taken && takePhraseReading()) return;
    // Written for false too, so that a flag from an earlier look-up does not remain.
    if (wanted == kPofSVerb)
        m_target.AttrTableRef().Set(kAttrVerbReflexive,
                                    CAttrValue(int32_t(reflexive ? kValueTrue : kValueFalse)));
    // Set after AssignFrom, so that the text is the full phrase and not just the headword's
    // reading.
    m_target.TextRef() = saved;
}
