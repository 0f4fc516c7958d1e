/*
 * Implements a reference-counted word that keeps several candidate units side by side and narrows
 * them step by step until one is primary. Copies share a body; methods that modify it first obtain
 * a private one through Unshared, or MakeUnique where a body may have to be created, while readers
 * use the shared body directly. Units, exclusion flags and scores are parallel arrays, so a
 * candidate keeps its index and is switched off by its flag rather than removed. Narrowing,
 * scoring and primary selection feed each other through those flags, the scores and the primary
 * index, which later tests and reads consult.
 */
#include "model/NodeWord.h"

#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"
#include "model/NodeWordBody.h"
#include "model/TransUnitHandle.h"

namespace {

// The low 32 feature bits of a word.
uint32_t FeatureBits(const CFeatureSet& features) {
    // Bit b of the result is feature b: features 0 and 2 alone give 5. Features from 32 upwards
    // are not represented, so a mask from KeyMask can only speak of the first 32.
    uint32_t bits = 0;
    for (uint32_t b = 0; b < 32; ++b)
        if (features.Test(b))
            bits |= 1u << b;
    return bits;
}

// The features a candidate must share with the best one to stay when the
// primary is selected, by part of speech.
uint32_t KeyMask(uint8_t pofs) {
    // The masks are in the numbering of FeatureBits: 3 covers features 0 and 1, 1024 feature 10,
    // 0x100000 feature 20. A mask of 0 sets no feature condition, leaving the part of speech as
    // the only criterion in SelectPrimary.
    switch (pofs) {
    case 1:
        return 0x100000;
    case 3:
    case 9:
        return 3;
    case 4:
        return 1024;
    case 7:
        return 7;
    default:
        return 0;
    }
}

} // namespace

// Shares the body and counts one more holder; nothing is cloned until one of them changes it. The
// count is a plain integer, so handles on one body must not be copied or dropped concurrently.
CNodeWord::CNodeWord(const CNodeWord& other) : m_status(other.m_status), m_body(other.m_body) {
    if (m_body)
        ++m_body->refs;
}

CNodeWord& CNodeWord::operator=(const CNodeWord& other) {
    if (m_body == other.m_body)
        return *this;
    CNodeWordBody* body = other.m_body;
    // The new body is counted before the old one is dropped, so it cannot reach zero while Release
    // runs.
    if (body)
        ++body->refs;
    Release();
    m_body = body;
    m_status = other.m_status;
    return *this;
}

// The last holder deletes the body. The pointer is cleared in either case, so a second call does
// nothing; m_status is left as it is.
void CNodeWord::Release() {
    if (m_body && --m_body->refs == 0)
        delete m_body;
    m_body = nullptr;
}

// Afterwards the handle either is the sole holder of a body or has none and reports kNoMemory. A
// handle without a body gets a new empty one, which is why callers that must not create one go
// through Unshared.
void CNodeWord::MakeUnique() {
    if (!m_body) {
        m_body = new (qzfault::kMayFail) CNodeWordBody();
        if (!m_body)
            m_status = qzstatus::kNoMemory;
        return;
    }
    if (m_body->refs <= 1)
        return;
    // The body's copy constructor leaves out refs, so the clone starts with its own count of 1
    // instead of inheriting the number of holders.
    CNodeWordBody* clone = new (qzfault::kMayFail) CNodeWordBody(*m_body);
    if (!clone)
        m_status = qzstatus::kNoMemory;
    // At least two holders exist here, so the count cannot drop to zero. It is given up even if
    // cloning failed: the shared body stays intact for the others and this handle becomes empty.
    --m_body->refs;
    m_body = clone;
}

// Null has two causes, no body to begin with or a failed clone, so callers check the answer even
// after they have tested m_body themselves.
CNodeWordBody* CNodeWord::Unshared() {
    if (!m_body)
        return nullptr;
    MakeUnique();
    return m_body;
}

void CNodeWord::AddPair(const CTransUnitHandle& unit) {
    MakeUnique();
    if (!m_body)
        return;
    // The three arrays must grow together, since a single index is used in all of them. The new
    // candidate starts active with score 0.
    m_body->units.Add(unit);
    m_body->excluded.Add(0);
    m_body->scores.Add(0);
    // The primary is settled anew at each addition. A lone compound unit is its own primary at
    // index 0; adding a second candidate sets it back to kNoPrimary, and a lone simple unit gets
    // none either.
    m_body->primary = m_body->Count() == 1 && m_body->Unit(0).IsCompound() ? 0 : kNoPrimary;
}

void CNodeWord::SetLiteral(const CStringDyn& sourceText, uint8_t pofs, uint16_t flags,
                           const CStringDyn& targetText, int32_t sourceLanguage,
                           int32_t targetLanguage) {
    // Dropping the body first makes MakeUnique build an empty one rather than clone the old
    // candidates, which other holders keep.
    Release();
    MakeUnique();
    if (!m_body)
        return;
    // An empty handle takes the slot and is then filled in place through Unit(0). The primary
    // keeps its initial kNoPrimary.
    m_body->units.Add(CTransUnitHandle());
    m_body->excluded.Add(0);
    m_body->scores.Add(0);
    m_body->Unit(0).SetLiteral(sourceText, pofs, flags, targetText, sourceLanguage,
                               targetLanguage);
}

// A lone compound unit passes the question on to its own parts. Otherwise the answer counts every
// candidate, excluded ones too.
int32_t CNodeWord::PairCount(const CNodeRef& ref) const {
    if (!m_body)
        return 0;
    if (m_body->Count() == 1 && m_body->Unit(0).IsCompound())
        return m_body->Unit(0).PairCount(ref);
    return static_cast<int32_t>(m_body->Count());
}

namespace {

// The tests of a word: with all set every addressed active candidate must pass
// (TestAll), else one is enough (TestAny). One copy for each, so that the
// candidate's test is a direct call.
template <bool all>
[[gnu::noinline]] bool TestCandidates(const CNodeWordBody* b, const CNodeRef& ref,
                                      const TAttrQuery& query) {
    auto passes = [&](uint32_t i) __attribute__((always_inline)) {
        return b->UnitPasses<all>(i, ref, query);
    };
    // A reference that misses the primary fails both kinds of test. With primary 2 and a simple
    // first candidate, index 3 reaches it (3 - 1 == 2) while index 1 does not; indexes below 1
    // reach it in any case.
    if (b->HasPrimary())
        return b->ReachesPrimary(ref) && passes(b->primary);
    const uint32_t n = b->Count();
    const int16_t t = ref.trans;
    if (t == 0 || t == -3) {
        bool any = false;
        for (uint32_t i = 0; i < n; ++i) {
            if (!b->Active(i) || (t == -3 && !b->OfCategory(i, ref.partOfSpeech)))
                continue;
            any = true;
            // The first deciding candidate ends the loop: a failure answers false for TestAll, a
            // pass answers true for TestAny.
            if (passes(i) != all)
                return !all;
        }
        // Every active candidate passed: TestAll answers true for a word with
        // candidates (even all excluded), or for a category that has some.
        return all && (t == -3 ? any : n > 0);
    }
    // First means first active: with candidate 0 excluded, candidate 1 is asked. FirstActive
    // answers n when none is left, which fails the test.
    if (t == -1) {
        const uint32_t i = b->FirstActive();
        return i < n && passes(i);
    }
    if (t == -2) {
        // Counting down with the decrement inside the condition keeps the unsigned index from
        // wrapping: n = 3 visits 2, 1, 0 and stops.
        for (uint32_t i = n; i-- > 0;)
            if (b->Active(i))
                return passes(i);
        return false;
    }
    // Translation indexes count from 1 and array indexes from 0. An excluded candidate fails here
    // even when named outright.
    if (t >= 1 && static_cast<uint32_t>(t) <= n)
        return b->Active(t - 1) && passes(t - 1);
    return false;
}

} // namespace

// The tests of every candidate (translation index 0, no primary chosen)
// from candidate i on, with the arrays read in place: their counts agree,
// so no index needs its bounds checked.
template <bool all>
[[gnu::noinline]] bool TestEveryFrom(const CNodeWordBody* b, uint32_t i, const CNodeRef& ref,
                                     const TAttrQuery& query) {
    // The word must have at least one candidate, because the addresses of items 0 are taken. Those
    // before i must already have been found undecided, as only the rest are asked; if none
    // decides, the answer is all, as in TestCandidates.
    const uint32_t n = b->Count();
    const CTransUnitHandle* units = &b->units.GetAt(0);
    const uint8_t* excluded = &b->excluded.GetAt(0);
    for (; i < n; ++i) {
        if (excluded[i] == 0 &&
            CNodeWordBody::BodyPasses<all>(units[i].Body(), ref, query) != all)
            return !all;
    }
    return all;
}

// The test of one candidate's unit body, as TestCandidates makes it.
template <bool all>
[[gnu::noinline]] bool TestOne(const CTransUnit* body, const CNodeRef& ref,
                               const TAttrQuery& query) {
    return CNodeWordBody::BodyPasses<all>(body, ref, query);
}

// How the commonest candidate, a simple unit with a literal word on the
// reference's side, answers the commonest tests without a call: a test of
// the part of speech, and any test but of the form or the table, which a
// word of another part of speech fails at once (as CLiteralWord::TestHere
// answers them).
enum class EQuick : uint8_t { kFails, kPasses, kAsk };
[[gnu::always_inline]] inline EQuick QuickTest(const CTransUnitHandle& candidate,
                                               const CNodeRef& ref, const TAttrQuery& query) {
    const CTransUnit* unit = candidate.Body();
    // The kind of the unit must be known before the cast to CSimpleUnit, and likewise IsLiteral
    // before the cast to CLiteralWord. Anything else, a missing body included, is left to the full
    // test.
    if (unit == nullptr || !unit->IsSimple())
        return EQuick::kAsk;
    const CWordBody* word = static_cast<const CSimpleUnit*>(unit)->SideBody(ref);
    if (word == nullptr || !word->IsLiteral())
        return EQuick::kAsk;
    const bool pofsMatches = static_cast<const CLiteralWord*>(word)->PofSMatches(query);
    if (query.test == kTestPofS)
        return pofsMatches ? EQuick::kPasses : EQuick::kFails;
    // A mismatch settles other tests as failed, but a match settles nothing beyond the part of
    // speech itself, so the full test still has to be asked.
    if (!pofsMatches && query.test != kTestForm && query.test != kTestAttr)
        return EQuick::kFails;
    return EQuick::kAsk;
}

// The tests of a word for the commonest reference, every candidate
// (translation index 0): with a primary chosen only that one, else each
// active one. The quick answers come without a call, so that they cost no
// saving of registers; at the first candidate that needs more the test goes
// on in TestEveryFrom or the unit's own test, and for any other reference in
// TestCandidates.
template <bool all>
[[gnu::always_inline]] inline bool TestWord(const CNodeWordBody* b, const CNodeRef& ref,
                                            const TAttrQuery& query) {
    if (ref.trans != 0)
        return TestCandidates<all>(b, ref, query);
    const uint32_t n = b->Count();
    // With a primary there are candidates, and only the primary is asked.
    if (b->HasPrimary()) {
        // Indexing from the address of item 0 skips the bounds check; HasPrimary has already
        // established that primary is below the count.
        const CTransUnitHandle& primary = (&b->units.GetAt(0))[b->primary];
        const EQuick quick = QuickTest(primary, ref, query);
        if (quick != EQuick::kAsk)
            return quick == EQuick::kPasses;
        return TestOne<all>(primary.Body(), ref, query);
    }
    // The direct reads below need at least one unit and an exclusion flag for each, so any other
    // state goes through the checked path.
    if (n == 0 || b->excluded.Count() < n)
        return TestCandidates<all>(b, ref, query);
    const CTransUnitHandle* units = &b->units.GetAt(0);
    const uint8_t* excluded = &b->excluded.GetAt(0);
    for (uint32_t i = 0; i < n; ++i) {
        if (excluded[i] != 0)
            continue;
        const EQuick quick = QuickTest(units[i], ref, query);
        // TestEveryFrom resumes at i, not i + 1, because this candidate has not been answered yet.
        if (quick == EQuick::kAsk)
            return TestEveryFrom<all>(b, i, ref, query);
        // Suppose three active candidates answer fails, fails, passes: TestAny goes on to the
        // third and returns true, while TestAll returns false at the first.
        if ((quick == EQuick::kPasses) != all)
            return !all;
    }
    return all;
}

bool CNodeWord::TestAll(const CNodeRef& ref, const TAttrQuery& query) const {
    const CNodeWordBody* b = m_body;
    return b != nullptr && b->status == 0 && TestWord<true>(b, ref, query);
}

bool CNodeWord::TestAny(const CNodeRef& ref, const TAttrQuery& query) const {
    const CNodeWordBody* b = m_body;
    return b != nullptr && TestWord<false>(b, ref, query);
}

namespace {

// Disambiguate keeps the candidates that pass; ExcludeAttr those that fail.
template <bool kKeepPassing>
void Narrow(CNodeWordBody* b, const CNodeRef& ref, const TAttrQuery& query) {
    auto narrowUnit = [&](uint32_t i) {
        if (kKeepPassing)
            b->Unit(i).Disambiguate(ref, query);
        else
            b->Unit(i).ExcludeAttr(ref, query);
    };
    // A chosen primary is only narrowed inside its own unit; no exclusion flag changes, and a
    // reference that misses it has no effect.
    if (b->HasPrimary()) {
        if (b->ReachesPrimary(ref))
            narrowUnit(b->primary);
        return;
    }
    const uint32_t n = b->Count();
    const int16_t t = ref.trans;
    // For Disambiguate a candidate fails when its TestAll is false, for ExcludeAttr when it is
    // true.
    auto fails = [&](uint32_t i) { return b->Unit(i).TestAll(ref, query) != kKeepPassing; };
    // A candidate named by number is narrowed inside its unit only. It is not put to the test, its
    // exclusion flag is not consulted and no candidate is switched off.
    if (t >= 1) {
        if (static_cast<uint32_t>(t) <= n)
            narrowUnit(t - 1);
        return;
    }
    // Failures are gathered here first and written to the exclusion flags only once it is certain
    // that an active candidate remains.
    CByteArray marked;
    marked.SetSize(n);
    for (uint32_t i = 0; i < n; ++i)
        marked.GetAt(i) = 0;
    bool any = false;
    auto mark = [&](uint32_t i) {
        marked.GetAt(i) = 1;
        any = true;
    };
    if (t == 0 || t == -3) {
        for (uint32_t i = 0; i < n; ++i)
            if (b->Active(i) && (t == 0 || b->OfCategory(i, ref.partOfSpeech)) && fails(i))
                mark(i);
    } else if (t == -1) {
        // The search is for the first active candidate that fails, not for the first active one:
        // if 0 passes and 1 fails, 1 is marked. At most one is marked in this case and in the one
        // for -2.
        for (uint32_t i = 0; i < n; ++i)
            if (b->Active(i) && fails(i)) {
                mark(i);
                break;
            }
    } else if (t == -2) {
        for (uint32_t i = n; i-- > 0;)
            if (b->Active(i) && fails(i)) {
                mark(i);
                break;
            }
    }
    bool anyLeft = false;
    // With three active candidates that all fail, anyLeft stays false and the word is left
    // unchanged. If nothing was marked, the units are not narrowed either.
    for (uint32_t i = 0; i < n; ++i)
        anyLeft = anyLeft || (b->Active(i) && marked.GetAt(i) == 0);
    if (!any || !anyLeft)
        return; // narrowing never excludes every candidate
    uint32_t active = 0, last = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (marked.GetAt(i))
            b->excluded.GetAt(i) = 1;
        // Each survivor is narrowed inside its unit, including those the reference did not
        // address, such as candidates of another category under -3.
        if (b->Active(i)) {
            narrowUnit(i);
            ++active;
            last = i;
        }
    }
    // When a single candidate survives, last is its index and it becomes the primary, so later
    // calls take the primary branch.
    if (active == 1)
        b->primary = static_cast<uint16_t>(last);
}

} // namespace

// The checks come before Unshared so that an empty word or one in error does not clone a shared
// body for nothing.
void CNodeWord::Disambiguate(const CNodeRef& ref, const TAttrQuery& query) {
    if (!m_body || m_body->Count() == 0 || m_body->status != 0)
        return;
    if (CNodeWordBody* b = Unshared())
        Narrow<true>(b, ref, query);
}

// The mirror of Disambiguate: active candidates whose TestAll is true are the ones switched off,
// under the same rule that one must remain.
void CNodeWord::ExcludeAttr(const CNodeRef& ref, const TAttrQuery& query) {
    if (!m_body || m_body->Count() == 0 || m_body->status != 0)
        return;
    if (CNodeWordBody* b = Unshared())
        Narrow<false>(b, ref, query);
}

// Each addressed unit answers MorphQuery, and true excludes it at once. Unlike Narrow there is no
// marking pass, so an emptied word is repaired at the end.
void CNodeWord::ExcludeMorph(const CNodeRef& ref, const TAttrQuery& query) {
    if (!m_body || m_body->Count() == 0 || m_body->status != 0)
        return;
    CNodeWordBody* b = Unshared();
    if (!b)
        return;
    if (b->HasPrimary()) {
        if (b->ReachesPrimary(ref))
            b->Unit(b->primary).MorphQuery(ref, query);
        return;
    }
    const uint32_t n = b->Count();
    const int16_t t = ref.trans;
    // Stays 0 unless the reference goes by part of speech, where it follows the last candidate
    // asked.
    uint32_t restore = 0;
    auto ask = [&](uint32_t i) {
        if (b->Unit(i).MorphQuery(ref, query))
            b->excluded.GetAt(i) = 1;
    };
    if (t == 0 || t == -3) {
        for (uint32_t i = 0; i < n; ++i) {
            if (!b->Active(i) || (t == -3 && !b->OfCategory(i, ref.partOfSpeech)))
                continue;
            if (t == -3)
                restore = i;
            ask(i);
        }
    } else if (t == -1) {
        const uint32_t i = b->FirstActive();
        if (i < n)
            ask(i);
    } else if (t == -2) {
        for (uint32_t i = n; i-- > 0;)
            if (b->Active(i)) {
                ask(i);
                break;
            }
    } else if (t >= 1 && static_cast<uint32_t>(t) <= n) {
        ask(t - 1);
    }
    // FirstActive equals n when nothing is active. Say candidate 0 was excluded earlier and 1 and
    // 2, both of the category, have just been excluded: restore is 2, so candidate 2 returns and
    // becomes the primary.
    if (b->FirstActive() == n) {
        // A word keeps at least one candidate: the last one asked of the
        // category, or the first.
        b->excluded.GetAt(restore) = 0;
        b->primary = static_cast<uint16_t>(restore);
    }
}

// Scores matter only while the choice is open, so a word with a primary is left alone, as is any
// reference that names a single position. Scores only influence Best, which SelectPrimary uses.
void CNodeWord::RaiseScore(const CNodeRef& ref, const TAttrQuery& query, int16_t score) {
    if (!m_body || m_body->Count() == 0 || m_body->status != 0 || m_body->HasPrimary())
        return;
    const int16_t t = ref.trans;
    if (t != 0 && t != -3)
        return;
    CNodeWordBody* b = Unshared();
    if (!b)
        return;
    // The comparison takes score as an unsigned 16-bit value. A 5 replaces a stored 3 but not a 7,
    // whereas -5 counts as 65531 and replaces any stored score.
    const int32_t wanted = static_cast<uint16_t>(score);
    for (uint32_t i = 0; i < b->Count(); ++i) {
        if (!b->Active(i) || (t == -3 && !b->OfCategory(i, ref.partOfSpeech)))
            continue;
        if (b->Unit(i).TestAll(ref, query) && b->scores.GetAt(i) < wanted)
            b->scores.GetAt(i) = score;
    }
}

// Takes the primary or, failing that, the best-scored candidate as a model and excludes the active
// ones that differ from it in part of speech or key features. Survivors get their target looked
// up.
void CNodeWord::SelectPrimary(const CNodeRef& ref, const CWordAnalyzerRef& analyzer) {
    if (!m_body || m_body->Count() == 0)
        return;
    CNodeWordBody* b = Unshared();
    if (!b)
        return;
    int16_t score = 0;
    const uint32_t best = b->HasPrimary() ? b->primary : b->Best(score);
    // The filtering and look-ups happen once per body. A later call just fixes the primary, which
    // settles a word that still had several survivors after the first.
    if (b->selected) {
        b->primary = static_cast<uint16_t>(best);
        return;
    }
    const CLiteralWordHandle word = b->Unit(best).GetWord(ref);
    const uint8_t pofs = word.PofS();
    // Only features the model has count as key. With part of speech 3 and model bits 5, the key is
    // 3 & 5 = 1: a candidate with bits 1 stays, one with bits 2 goes. Extra features in a
    // candidate do no harm.
    const uint32_t key = KeyMask(pofs) & FeatureBits(word.Features());
    uint32_t counted = 0;
    // A default reference reads each candidate's part of speech on the source side, while the key
    // features are read through ref.
    const CNodeRef source;
    for (uint32_t j = 0; j < b->Count(); ++j) {
        if (!b->Active(j))
            continue;
        CTransUnitHandle& unit = b->Unit(j);
        if (unit.GetPofS(source) == pofs &&
            (FeatureBits(unit.GetWord(ref).Features()) & key) == key) {
            unit.LookUpTarget(analyzer);
            ++counted;
        } else {
            b->excluded.GetAt(j) = 1;
        }
    }
    // With several survivors the primary is left as it was, and readers go on working with the
    // active candidates.
    if (counted == 1)
        b->primary = static_cast<uint16_t>(best);
    b->selected = 1;
}

CAttrValue CNodeWord::GetAttr(const CNodeRef& ref, uint16_t id) const {
    const CNodeWordBody* b = m_body;
    if (!b || b->status != 0)
        return CAttrValue();
    if (b->HasPrimary())
        return b->ReachesPrimary(ref) ? b->UnitAttr(b->primary, ref, id) : CAttrValue();
    const int16_t t = ref.trans;
    // Count() stands for no candidate, and the final range check turns it into a default value. An
    // index t >= 1 that is out of range or names an excluded candidate ends up there too.
    uint32_t i = b->Count();
    if (t >= 1)
        i = static_cast<uint32_t>(t) <= b->Count() && b->Active(t - 1) ? t - 1 : b->Count();
    else if (t == 0)
        i = b->FirstActive();
    else if (t == -3)
        i = b->FirstActive(true, ref.partOfSpeech);
    return i < b->Count() ? b->UnitAttr(i, ref, id) : CAttrValue();
}

void CNodeWord::SetAttr(const CNodeRef& ref, uint16_t id, const CAttrValue& value) {
    if (!m_body || m_body->status != 0)
        return;
    CNodeWordBody* b = Unshared();
    if (!b)
        return;
    if (b->HasPrimary()) {
        if (!b->ReachesPrimary(ref))
            return;
        b->Unit(b->primary).SetAttr(ref, id, value);
    }
    for (uint32_t i = 0; i < b->Count(); ++i)
        if (b->Active(i) && (ref.trans != -3 || b->OfCategory(i, ref.partOfSpeech)))
            b->Unit(i).SetAttr(ref, id, value);
}

CAttrValue CNodeWord::GetDictAttr(const CNodeRef& ref, uint8_t pofs,
                                  const CStringDyn& name) const {
    const CNodeWordBody* b = m_body;
    if (!b || b->status != 0)
        return CAttrValue();
    // This query asks only for the part of speech; it picks the candidate whose dictionary
    // attribute is read.
    const TAttrQuery query(kTestPofS, pofs, CAttrValue(int32_t(0)));
    if (b->HasPrimary()) {
        if (!b->ReachesPrimary(ref))
            return CAttrValue();
        // A primary of another part of speech does not end the search: the active candidates are
        // then tried in order and the first match answers.
        if (b->Unit(b->primary).TestAny(ref, query))
            return b->Unit(b->primary).GetDictAttr(ref, pofs, name);
    }
    for (uint32_t i = 0; i < b->Count(); ++i)
        if (b->Active(i) && b->Unit(i).TestAny(ref, query))
            return b->Unit(i).GetDictAttr(ref, pofs, name);
    return CAttrValue();
}

CLiteralWordHandle CNodeWord::GetLexWord(const CNodeRef& ref) const {
    const CNodeWordBody* b = m_body;
    if (!b || b->status != 0)
        return CLiteralWordHandle();
    if (b->HasPrimary())
        return b->ReachesPrimary(ref) ? b->Unit(b->primary).GetWord(ref) : CLiteralWordHandle();
    const int16_t t = ref.trans;
    uint32_t i = b->Count();
    if (t >= 1)
        i = static_cast<uint32_t>(t) <= b->Count() && b->Active(t - 1) ? t - 1 : b->Count();
    else if (t == -3)
        i = b->FirstActive(true, ref.partOfSpeech);
    else
        i = b->FirstActive();
    return i < b->Count() ? b->Unit(i).GetWord(ref) : CLiteralWordHandle();
}

CStringDyn CNodeWord::GetUnitText() const {
    const CNodeWordBody* b = m_body;
    if (!b || b->status != 0)
        return CStringDyn();
    // The primary's text is taken even if others are active; without one the first active
    // candidate answers, and a word with none gives an empty string.
    const uint32_t i = b->HasPrimary() ? b->primary : b->FirstActive();
    return i < b->Count() ? b->Unit(i).GetUnitText() : CStringDyn();
}

CStringDyn CNodeWord::FormText(const CNodeRef& ref) const {
    const CNodeWordBody* b = m_body;
    if (!b)
        return CStringDyn();
    // An index t >= 1 picks its candidate directly here, whether or not it is excluded and
    // whatever the primary is. Only index 0 prefers the primary.
    const int16_t t = ref.trans;
    uint32_t i = b->Count();
    if (t == 0)
        i = b->HasPrimary() ? b->primary : b->FirstActive();
    else if (t >= 1 && static_cast<uint32_t>(t) <= b->Count())
        i = t - 1;
    return i < b->Count() ? b->Unit(i).FormText(ref) : CStringDyn();
}

void CNodeWord::CollectLiterals(const CNodeRef& ref, CStringList& list) const {
    const CNodeWordBody* b = m_body;
    if (!b)
        return;
    if (b->HasPrimary()) {
        if (b->ReachesPrimary(ref))
            b->Unit(b->primary).CollectLiterals(ref, list);
        return;
    }
    // Without a primary each active candidate adds to the list, whichever translation index ref
    // carries.
    for (uint32_t i = 0; i < b->Count(); ++i)
        if (b->Active(i))
            b->Unit(i).CollectLiterals(ref, list);
}

// Excluded candidates are swapped as well, so all units of the word stay turned the same way.
// Indexes do not move, and flags, scores and primary remain valid.
void CNodeWord::SwapSides() {
    if (CNodeWordBody* b = Unshared())
        for (uint32_t i = 0; i < b->Count(); ++i)
            b->Unit(i).SwapSides();
}

void CNodeWord::ChangeTargetWord(const CNodeRef& ref, const CStringDyn& text,
                                 const CWordAnalyzerRef& analyzer) {
    CNodeWordBody* b = Unshared();
    if (!b)
        return;
    if (b->HasPrimary()) {
        if (b->ReachesPrimary(ref))
            b->Unit(b->primary).SetTargetRoot(ref, text, analyzer);
        return;
    }
    for (uint32_t i = 0; i < b->Count(); ++i)
        if (b->Active(i))
            b->Unit(i).SetTargetRoot(ref, text, analyzer);
}

void CNodeWord::SetMorphMasks(const CNodeRef& ref, const CMorphMask& morph,
                              const CMorphMask& second, const CMorphMask& third) {
    CNodeWordBody* b = Unshared();
    if (!b)
        return;
    if (b->HasPrimary()) {
        if (b->ReachesPrimary(ref))
            b->Unit(b->primary).SetMorphMasks(ref, morph, second, third);
        return;
    }
    const int16_t t = ref.trans;
    for (uint32_t i = 0; i < b->Count(); ++i) {
        // Index 2 matches i = 1, and 0 matches every i. A negative index addresses no candidate
        // here, so the masks are then set only by way of a primary.
        const bool addressed = t == 0 || (t >= 1 && i == static_cast<uint32_t>(t - 1));
        if (addressed && b->Active(i))
            b->Unit(i).SetMorphMasks(ref, morph, second, third);
    }
}

// Candidate 0 alone decides, excluded or not.
bool CNodeWord::IsCompoundWord() const {
    return m_body && m_body->Count() > 0 && m_body->Unit(0).IsCompound();
}

CStringDyn CNodeWord::DebugText() const {
    CStringDyn text;
    const CNodeWordBody* b = m_body;
    if (b && b->Count() > 0) {
        if (b->HasPrimary()) {
            text = b->Unit(b->primary).DebugText();
        } else {
            // An open choice is shown as Unknown with the best candidate and its score. If all are
            // excluded, Best answers candidate 0 with -32000; a word without candidates prints as
            // Word().
            int16_t score = 0;
            const uint32_t best = b->Best(score);
            text = "Unknown(" + b->Unit(best).DebugText() + ", " + CStringDyn(score) + ")";
        }
    }
    return "Word(" + text + ")";
}

// Compares candidates pairwise and stops at the first pair that agrees, so 3 against 4 candidates
// cost at most 12 comparisons. A word that is empty or in error agrees with nothing.
bool CNodeWord::AgreesWith(const CNodeWord& other, uint8_t category,
                           uint8_t otherCategory) const {
    const CNodeWordBody* a = m_body;
    const CNodeWordBody* b = other.m_body;
    if (!a || !b || a->Count() == 0 || b->Count() == 0 || a->status != 0 || b->status != 0)
        return false;
    for (uint32_t i = 0; i < a->Count(); ++i) {
        // The primary takes part even if its flag says excluded. While none is chosen, kNoPrimary
        // matches no ordinary index and the flags alone decide.
        if (!(i == a->primary || a->Active(i)))
            continue;
        for (uint32_t j = 0; j < b->Count(); ++j) {
            if (!(j == b->primary || b->Active(j)))
                continue;
            if (a->Unit(i).AgreesWith(b->Unit(j), category, otherCategory))
                return true;
        }
    }
    return false;
}

uint32_t CNodeWord::CandidateCount() const { return m_body ? m_body->Count() : 0; }

// The reference points into the body's array, so it must not be kept across a change to the word
// or the end of its body.
const CTransUnitHandle& CNodeWord::Candidate(uint32_t i) const {
    return m_body ? m_body->Unit(i) : CTransUnitArray::EmptyItem();
}

// A word without a body answers false, so a caller cannot take false as proof that candidate i
// exists.
bool CNodeWord::IsExcluded(uint32_t i) const { return m_body && !m_body->Active(i); }

int16_t CNodeWord::Score(uint32_t i) const { return m_body ? m_body->scores.GetAt(i) : 0; }

uint16_t CNodeWord::Primary() const { return m_body ? m_body->primary : kNoPrimary; }

void CNodeWordArray::RemoveAt(uint32_t i) { CDynArray<CNodeWord>::RemoveAt(i); }
