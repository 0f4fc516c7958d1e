// The engine's rules operations: each takes the session's rules store, passes
// its arguments narrowed to the store's text, and leaves the store's error in
// the session.
#include "engine/TransEngine.h"

#include "engine/TranslationOptions.h"
#include "storage/RuleStore.h"

namespace {

CStringDyn Narrow(const CStr16& text) {
    return StrDynFromStr16(text);
}

} // namespace

// Gives the session back through s, so that the caller can record errors in it. An unknown session
// leaves s null and has nowhere to put an error; a known session without options or store gets
// kErrorNoRules.
CRuleStore* CTransEngine::SessionRuleStore(int32_t session, CEngineSession*& s) {
    s = Session(session);
    if (s == nullptr) return nullptr;
    CRuleStore* store =
        s->resources.options != nullptr ? s->resources.options->RuleStore() : nullptr;
    if (store == nullptr) s->error = kErrorNoRules;
    return store;
}

// Runs fn on the session's store through HolderCall and returns fail when there is no store. Each
// operation picks its own fail value: -1 for changes and codes, 0 for yes-or-no questions, 65535
// for an entry number.
template <typename Fn> int32_t CTransEngine::RulesCall(int32_t session, int32_t fail, Fn&& fn) {
    CEngineSession* s = nullptr;
    CRuleStore* store = SessionRuleStore(session, s);
    if (store == nullptr) return fail;
    return HolderCall(*s, *store, fail, [&] { return fn(*store); });
}

// The counterpart of RulesCall for operations that answer with text, where empty text stands for
// failure.
template <typename Fn> CStr16 CTransEngine::RulesText(int32_t session, Fn&& fn) {
    CEngineSession* s = nullptr;
    CRuleStore* store = SessionRuleStore(session, s);
    if (store == nullptr) return CStr16();
    // The result is widened inside the callback, so that conversion also runs under HolderCall and
    // not after it.
    return HolderCall(*s, *store, CStr16(), [&] { return Str16FromStrDyn(fn(*store)); });
}

int32_t CTransEngine::AddRuleGroup(int32_t session, const CStr16& group) {
    return RulesCall(session, -1, [&](CRuleStore& r) -> int32_t {
        // The store takes a second text here, for which this interface has no parameter, so an
        // empty one is passed.
        return r.AddRuleGroup(Narrow(group), CStringDyn());
    });
}

int32_t CTransEngine::DeleteRuleGroup(int32_t session, const CStr16& group) {
    return RulesCall(session, -1,
                     [&](CRuleStore& r) -> int32_t { return r.DeleteRuleGroup(Narrow(group)); });
}

CStr16 CTransEngine::FirstRuleGroup(int32_t session) {
    return RulesText(session, [&](CRuleStore& r) { return r.FirstRuleGroup(); });
}

// The engine keeps no position between calls: the caller passes back the name it got last,
// starting with the one from FirstRuleGroup. The other First and Next pairs below work the same
// way.
CStr16 CTransEngine::NextRuleGroup(int32_t session, const CStr16& group) {
    return RulesText(session, [&](CRuleStore& r) { return r.NextRuleGroup(Narrow(group)); });
}

// A 0 means the group is absent or there is no store to ask. For a known session without rules,
// kErrorNoRules in the session's error tells the two apart.
int32_t CTransEngine::RuleGroupExists(int32_t session, const CStr16& group) {
    return RulesCall(session, 0, [&](CRuleStore& r) -> int32_t {
        return r.HasRuleGroup(Narrow(group)) ? 1 : 0;
    });
}

int32_t CTransEngine::RuleSetExists(int32_t session, const CStr16& name) {
    return RulesCall(session, 0,
                     [&](CRuleStore& r) -> int32_t { return r.HasRuleSet(Narrow(name)) ? 1 : 0; });
}

CStr16 CTransEngine::RuleSetText(int32_t session, const CStr16& name) {
    return RulesText(session, [&](CRuleStore& r) { return r.RuleSetSource(Narrow(name)); });
}

// Hands over a name and a text only; ChangeRuleSet is the call that also passes a group and a
// kind.
int32_t CTransEngine::SetRuleSetText(int32_t session, const CStr16& name, const CStr16& text) {
    return RulesCall(session, -1, [&](CRuleStore& r) -> int32_t {
        return r.SetRuleSetSource(Narrow(name), Narrow(text));
    });
}

CStr16 CTransEngine::RuleSetGroup(int32_t session, const CStr16& name) {
    return RulesText(session, [&](CRuleStore& r) { return r.RuleSetGroup(Narrow(name)); });
}

int32_t CTransEngine::LockRuleSet(int32_t session, const CStr16& name) {
    return RulesCall(session, -1,
                     [&](CRuleStore& r) -> int32_t { return r.LockRuleSet(Narrow(name)); });
}

int32_t CTransEngine::UnlockRuleSet(int32_t session, const CStr16& name) {
    return RulesCall(session, -1,
                     [&](CRuleStore& r) -> int32_t { return r.UnlockRuleSet(Narrow(name)); });
}

int32_t CTransEngine::ChangeRuleSet(int32_t session, const CStr16& group, const CStr16& name,
                                    const CStr16& text, int32_t kind) {
    return RulesCall(session, -1, [&](CRuleStore& r) -> int32_t {
        // The kind is cut to 16 bits on its way to the store, so 65537 would arrive as 1.
        // AddRuleSet, SaveRuleSet and SetRuleSetKind narrow it in the same way.
        return r.UpdateRuleSet(Narrow(group), Narrow(name), Narrow(text),
                               static_cast<int16_t>(kind));
    });
}

CStr16 CTransEngine::FirstRuleSet(int32_t session, const CStr16& group) {
    return RulesText(session, [&](CRuleStore& r) { return r.FirstRuleSet(Narrow(group)); });
}

CStr16 CTransEngine::NextRuleSet(int32_t session, const CStr16& group, const CStr16& name) {
    return RulesText(session,
                     [&](CRuleStore& r) { return r.NextRuleSet(Narrow(group), Narrow(name)); });
}

int32_t CTransEngine::AddRuleSet(int32_t session, const CStr16& group, const CStr16& name,
                                 const CStr16& text, int32_t kind) {
    return RulesCall(session, -1, [&](CRuleStore& r) -> int32_t {
        return r.AddRuleSet(Narrow(group), Narrow(name), Narrow(text), static_cast<int16_t>(kind));
    });
}

int32_t CTransEngine::DeleteRuleSet(int32_t session, const CStr16& name) {
    return RulesCall(session, -1,
                     [&](CRuleStore& r) -> int32_t { return r.DeleteRuleSet(Narrow(name)); });
}

int32_t CTransEngine::SaveRuleSet(int32_t session, const CStr16& group, const CStr16& name,
                                  const CStr16& text, int32_t kind) {
    return RulesCall(session, -1, [&](CRuleStore& r) -> int32_t {
        // Makes the same store call as AddRuleSet with the same arguments, so whatever the store
        // does with a name it already has applies to both operations.
        return r.AddRuleSet(Narrow(group), Narrow(name), Narrow(text), static_cast<int16_t>(kind));
    });
}

int32_t CTransEngine::CompileRuleSet(int32_t session, const CStr16& name, int32_t flag) {
    return RulesCall(session, -1, [&](CRuleStore& r) -> int32_t {
        // The flag is compared with 0 before it is narrowed. A plain cast to eight bits would turn
        // 256 into 0, while the comparison gives 1.
        return r.CompileRuleSet(Narrow(name), static_cast<uint8_t>(flag != 0));
    });
}

int32_t CTransEngine::CompileRuleText(int32_t session, const CStr16& name, const CStr16& text,
                                      int32_t flag) {
    return RulesCall(session, -1, [&](CRuleStore& r) -> int32_t {
        // Unlike CompileRuleSet, this takes the source text from the caller and passes the flag on
        // with its full value, not reduced to 0 or 1.
        return r.CompileSource(Narrow(name), Narrow(text), flag);
    });
}

CStr16 CTransEngine::CompileMessage(int32_t session) {
    return RulesText(session, [&](CRuleStore& r) { return r.CompileMessage(); });
}

int32_t CTransEngine::CompileErrorLine(int32_t session) {
    return RulesCall(session, -1, [&](CRuleStore& r) -> int32_t {
        // Returns the position as the store reports it; no line is counted here. A result of -1
        // can also mean that there is no store.
        return static_cast<int32_t>(r.CompileErrorPosition());
    });
}

int32_t CTransEngine::RuleSetCodeState(int32_t session, const CStr16& name) {
    return RulesCall(session, -1, [&](CRuleStore& r) -> int32_t {
        // Going through int16_t keeps the sign: a 16-bit state of 0xFFFF comes out as -1 and not
        // as 65535. That is also the fail value, so -1 alone does not show that the store was
        // reached.
        return static_cast<int32_t>(static_cast<int16_t>(r.CodeState(Narrow(name))));
    });
}

int32_t CTransEngine::AllRuleSetsCompiled(int32_t session) {
    // Without a store the answer is 0, the same as when some rule set is not compiled.
    return RulesCall(session, 0, [&](CRuleStore& r) -> int32_t { return r.AllCompiled() ? 1 : 0; });
}

int32_t CTransEngine::RuleSetKind(int32_t session, const CStr16& name) {
    return RulesCall(session, -1,
                     [&](CRuleStore& r) -> int32_t { return r.RuleSetKind(Narrow(name)); });
}

int32_t CTransEngine::SetRuleSetKind(int32_t session, const CStr16& name, int32_t kind) {
    return RulesCall(session, -1, [&](CRuleStore& r) -> int32_t {
        return r.SetRuleSetKind(Narrow(name), static_cast<int16_t>(kind));
    });
}

CStr16 CTransEngine::FirstKeyList(int32_t session) {
    return RulesText(session, [&](CRuleStore& r) { return r.FirstKeyList(); });
}

CStr16 CTransEngine::NextKeyList(int32_t session, const CStr16& list) {
    return RulesText(session, [&](CRuleStore& r) { return r.NextKeyList(Narrow(list)); });
}

// Walks the key lists of one group, where FirstKeyList walks them without a filter and
// FirstKeyListOfRuleSet filters by a name. Continue each walk with its own Next method and the
// same filter.
CStr16 CTransEngine::FirstKeyListForGroup(int32_t session, const CStr16& group) {
    return RulesText(session, [&](CRuleStore& r) { return r.FirstKeyListOfGroup(Narrow(group)); });
}

CStr16 CTransEngine::NextKeyListForGroup(int32_t session, const CStr16& group, const CStr16& list) {
    return RulesText(
        session, [&](CRuleStore& r) { return r.NextKeyListOfGroup(Narrow(group), Narrow(list)); });
}

CStr16 CTransEngine::FirstKeyListOfRuleSet(int32_t session, const CStr16& name) {
    return RulesText(session, [&](CRuleStore& r) { return r.FirstKeyListWith(Narrow(name)); });
}

CStr16 CTransEngine::NextKeyListOfRuleSet(int32_t session, const CStr16& name, const CStr16& list) {
    return RulesText(session,
                     [&](CRuleStore& r) { return r.NextKeyListWith(Narrow(name), Narrow(list)); });
}

CStr16 CTransEngine::FirstKeyListEntry(int32_t session, const CStr16& list) {
    return RulesText(session, [&](CRuleStore& r) { return r.FirstKeyListItem(Narrow(list)); });
}

// Takes the list before the entry, while the number, add and remove operations below take the
// entry first. Both are CStr16, so the compiler does not notice a swap.
CStr16 CTransEngine::NextKeyListEntry(int32_t session, const CStr16& list, const CStr16& entry) {
    return RulesText(session,
                     [&](CRuleStore& r) { return r.NextKeyListItem(Narrow(list), Narrow(entry)); });
}

int32_t CTransEngine::KeyListEntryNumber(int32_t session, const CStr16& entry, const CStr16& list) {
    // The answer is read as unsigned 16 bits and lies between 0 and 65535. A store result of -1
    // becomes 65535, the same value that is returned without a store, so callers have one failure
    // value to test.
    return RulesCall(session, 65535, [&](CRuleStore& r) -> int32_t {
        return static_cast<int32_t>(
            static_cast<uint16_t>(r.KeyListItemNumber(Narrow(entry), Narrow(list))));
    });
}

int32_t CTransEngine::AddKeyListEntry(int32_t session, const CStr16& entry, const CStr16& list,
                                      int32_t number) {
    return RulesCall(session, -1, [&](CRuleStore& r) -> int32_t {
        // The number is stored as a signed 16-bit value, so 40000 is passed as -25536. The
        // unsigned cast in KeyListEntryNumber turns -25536 back into 40000.
        return r.AddKeyListItem(Narrow(entry), Narrow(list), static_cast<int16_t>(number));
    });
}

int32_t CTransEngine::RemoveKeyListEntry(int32_t session, const CStr16& entry, const CStr16& list) {
    return RulesCall(session, -1, [&](CRuleStore& r) -> int32_t {
        return r.RemoveKeyListItem(Narrow(entry), Narrow(list));
    });
}

int32_t CTransEngine::RemoveFromKeyLists(int32_t session, const CStr16& name) {
    return RulesCall(session, -1, [&](CRuleStore& r) -> int32_t {
        // Takes no list argument, unlike RemoveKeyListEntry: the store removes the name from its
        // key lists in one call.
        return r.RemoveFromAllKeyLists(Narrow(name));
    });
}

CStr16 CTransEngine::NewKeyListName(int32_t session) {
    return RulesText(session, [&](CRuleStore& r) { return r.NewKeyListName(); });
}
