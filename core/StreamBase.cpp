/*
 * Holds the state shared by file objects: access flags, name and sticky error; a wrapper can move
 * its inner file's error into itself.
 */
#include "core/StreamBase.h"

CStreamBase::CStreamBase(bool write, bool share, bool read)
    : m_share(share), m_write(write), m_read(read) {}

CStreamBase::CStreamBase(const CStringDyn& name, bool write, bool share, bool read)
    : m_share(share), m_write(write), m_read(read), m_name(name) {}

CStreamBase::~CStreamBase() = default;

void CStreamBase::TakeErrorFrom(CStreamBase& inner) {
    if (inner.m_error == kFileOk) return;
    m_error = inner.m_error;
    inner.m_error = kFileOk;
}
