#pragma once
// What the translation-options model and the Options dialog ask of the
// active document window: whether it has options of its own (a project) or
// only a translator (a dictionary or inflection window), and how the new
// options and translator are handed back. Every document window (CDocWin)
// answers it; the main frame says which window is active.

#include <cstdint>

#include "app/PairOptions.h"
#include "app/XlatorHandle.h"
#include "core/StringDyn.h"

class COptionsWindow {
public:
    // The kind a project window answers from GetKind.
    static constexpr int kProjectKind = 2;

    virtual ~COptionsWindow() = default;

    virtual bool HasOwnOptions() const = 0;
    // A copy of the window's options; an empty set when it has none.
    virtual CPairOptions GetOptions() const = 0;
    // The window takes a copy of the set.
    virtual void SetOptions(const CPairOptions& options) = 0;
    // The Options dialog's title for the window's options; empty for the
    // standard one.
    virtual CStringDyn GetOptionsTitle() const = 0;
    // The name of the window's document; empty when it has none.
    virtual CStringDyn GetDocName() const = 0;
    virtual bool HasTranslator() const = 0;
    // A copy of the window's translator (a session of its own).
    virtual CXlatorHandle GetTranslator() const = 0;
    virtual void SetTranslator(const CXlatorHandle& translator) = 0;
    virtual CStringDyn GetTranslatorTitle() const = 0;
    virtual int GetKind() const = 0;
    // Marks the window's document modified.
    virtual void SetModified() = 0;
};

// The active document window; null when there is none.
COptionsWindow* ActiveOptionsWindow();
// The main frame tells which window is active (null for none).
using TActiveOptionsWindowFn = COptionsWindow* (*)();
void SetActiveOptionsWindowSource(TActiveOptionsWindowFn source);
