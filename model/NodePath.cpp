/*
 * Holds a path of steps through the parse tree in a body that copies share by reference count.
 * Append and Prepend call MakeUnique before they write, so a change does not reach the other
 * sharers, and AppendPath is built on Append. The step readers answer 0 past the end, which also
 * covers a path without a body.
 */
#include "model/NodePath.h"

#include <cstdio>
#include <new>

#include "core/AllocFault.h"
#include "core/Status.h"

CNodePath::CNodePath(const CNodePath& other) : m_status(other.m_status), m_body(other.m_body) {
    if (m_body != nullptr)
        ++m_body->refs;
}

CNodePath& CNodePath::operator=(const CNodePath& other) {
    if (m_body == other.m_body && m_body != nullptr)
        return *this;
    if (other.m_body != nullptr)
        ++other.m_body->refs;
    Release();
    m_body = other.m_body;
    m_status = other.m_status;
    return *this;
}

void CNodePath::Release() {
    if (m_body != nullptr && --m_body->refs == 0)
        delete m_body;
    m_body = nullptr;
}

// Leaves this path as the sole owner of its body, or without a body when allocation fails, so
// callers test m_body again afterwards. With three sharers the old body's count drops to 2 and the
// copy starts at 1.
void CNodePath::MakeUnique() {
    if (m_body == nullptr) {
        m_body = new (qzfault::kMayFail) Body;
        if (m_body == nullptr)
            m_status = qzstatus::kNoMemory;
        return;
    }
    if (m_body->refs < 2)
        return;
    // The copy takes over the old count with the steps, hence the reset to 1 below.
    Body* copy = new (qzfault::kMayFail) Body(*m_body);
    --m_body->refs;
    m_body = copy;
    if (copy == nullptr)
        m_status = qzstatus::kNoMemory;
    else
        copy->refs = 1;
}

int32_t CNodePath::StepKind(uint16_t i) const {
    return i < Count() ? m_body->steps[i].kind : 0;
}

uint8_t CNodePath::StepTypeArg(uint16_t i) const {
    return i < Count() ? m_body->steps[i].typeArg : 0;
}

uint8_t CNodePath::StepNumberArg(uint16_t i) const {
    return i < Count() ? m_body->steps[i].numberArg : 0;
}

void CNodePath::Append(int32_t kind, uint8_t typeArg, uint8_t numberArg) {
    MakeUnique();
    // A path that already has kMaxSteps steps ignores the new one and leaves the status as it was.
    if (m_body == nullptr || m_body->count >= kMaxSteps)
        return;
    m_body->steps[m_body->count++] = TStep{kind, typeArg, numberArg};
}

void CNodePath::Prepend(int32_t kind, uint8_t typeArg, uint8_t numberArg) {
    MakeUnique();
    if (m_body == nullptr || m_body->count >= kMaxSteps)
        return;
    // Moves from the end down so that no step is overwritten before it is copied: A, B becomes A,
    // A, B, and slot 0 then takes the new step.
    for (uint16_t i = m_body->count; i > 0; --i)
        m_body->steps[i] = m_body->steps[i - 1];
    m_body->steps[0] = TStep{kind, typeArg, numberArg};
    ++m_body->count;
}

void CNodePath::AppendPath(const CNodePath& other) {
    const CNodePath source(other); // keeps the steps when other is this path
    for (uint16_t i = 0; i < source.Count(); ++i)
        Append(source.StepKind(i), source.StepTypeArg(i), source.StepNumberArg(i));
}

bool CNodePath::operator==(const CNodePath& other) const {
    // Covers two paths without bodies too; the next test makes a missing body differ from an empty
    // one.
    if (m_body == other.m_body)
        return true;
    if (m_body == nullptr || other.m_body == nullptr)
        return false;
    if (m_body->count != other.m_body->count)
        return false;
    for (uint16_t i = 0; i < m_body->count; ++i) {
        const TStep& a = m_body->steps[i];
        const TStep& b = other.m_body->steps[i];
        if (a.kind != b.kind || a.typeArg != b.typeArg || a.numberArg != b.numberArg)
            return false;
    }
    return true;
}

CStringDyn CNodePath::ToText() const {
    CStringDyn text;
    if (Count() == 0)
        return text;
    text = CStringDyn("CurNode");
    char buffer[32];
    // A step of kind 1 with number 2, then one of kind 3, gives CurNode.2.Parent.
    for (uint16_t i = 0; i < m_body->count; ++i) {
        const TStep& step = m_body->steps[i];
        buffer[0] = '\0';
        switch (step.kind) {
        case kStepChild:
            std::snprintf(buffer, sizeof buffer, ".%u", unsigned(step.numberArg));
            break;
        case kStepChildOfType:
            std::snprintf(buffer, sizeof buffer, ".Child(%u)", unsigned(step.typeArg));
            break;
        case kStepParent:
            std::snprintf(buffer, sizeof buffer, ".Parent");
            break;
        case kStepParentNotRoot:
            std::snprintf(buffer, sizeof buffer, ".Parent(%u)", unsigned(step.typeArg));
            break;
        default:
            break;
        }
        text.Append(CStringDyn(buffer));
    }
    return text;
}
