#pragma once

#include <cstdint>

#include "core/StringDyn.h"

// A path of at most 12 steps through a parse tree, from the current node:
// 1 child number n, 2 first child of node type t, 3 parent, 4 parent unless
// it is the root, 5 first child of type t along the chain of primary nodes.
// Copies share one body; a change to a shared body first copies it.
class CNodePath {
public:
    static constexpr uint16_t kMaxSteps = 12;
    enum : int32_t {
        kStepChild = 1,
        kStepChildOfType = 2,
        kStepParent = 3,
        kStepParentNotRoot = 4,
        kStepPrimaryChild = 5,
    };

    CNodePath() = default;
    CNodePath(const CNodePath& other);
    CNodePath& operator=(const CNodePath& other);
    ~CNodePath() { Release(); }

    void Release();
    void MakeUnique();

    uint16_t Count() const { return m_body != nullptr ? m_body->count : 0; }
    int32_t StepKind(uint16_t i) const;
    uint8_t StepTypeArg(uint16_t i) const;
    uint8_t StepNumberArg(uint16_t i) const;
    void Append(int32_t kind, uint8_t typeArg, uint8_t numberArg);
    void Prepend(int32_t kind, uint8_t typeArg, uint8_t numberArg);
    void AppendPath(const CNodePath& other);

    // The same operations under the names the parse tree uses.
    uint16_t StepCount() const { return Count(); }
    uint8_t StepType(uint16_t i) const { return StepTypeArg(i); }
    uint8_t StepNumber(uint16_t i) const { return StepNumberArg(i); }
    void AppendStep(int32_t kind, uint8_t typeArg, uint8_t numberArg) {
        Append(kind, typeArg, numberArg);
    }
    void PrependStep(int32_t kind, uint8_t typeArg, uint8_t numberArg) {
        Prepend(kind, typeArg, numberArg);
    }

    bool operator==(const CNodePath& other) const;
    bool operator!=(const CNodePath& other) const { return !(*this == other); }
    bool HasBody() const { return m_body != nullptr; }
    int16_t Status() const { return m_status; }

    // The path as rule text: "CurNode" and its steps, e.g. CurNode.2.Child(52).Parent;
    // empty without steps.
    CStringDyn ToText() const;

private:
    struct TStep {
        int32_t kind = 0;
        uint8_t typeArg = 0;
        uint8_t numberArg = 0;
    };
    struct Body {
        uint32_t refs = 1;
        TStep steps[kMaxSteps];
        uint16_t count = 0;
    };

    int16_t m_status = 0;
    Body* m_body = nullptr;
};
