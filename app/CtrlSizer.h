#pragma once
// Measures a group of controls from their texts and gives them one common
// size. Each measurement also sets the process-wide text heights that the
// layout's automatic margins and the dialogs' control heights use.

#include <cstdint>
#include <vector>

#include "platform/sv/Window.h"

// Width and height modes of a measurement.
enum : int {
    kSizeText = 1,      // the text's size
    kSizeEdit = 2,      // height: an edit field
    kSizeButton = 3,    // a push button
    kSizeCheck = 4,     // width: text plus a check mark
    kSizeRadio = 5,     // width: text plus a radio mark
    kSizeComboBox = 6,  // all entries; the control widened and its rows set
    kSizeListBox = 7,   // the same for a list box
    kSizeList = 8,      // all entries, nothing changed
};

class CCtrlSizer {
public:
    CCtrlSizer(int defaultWidthMode, int defaultHeightMode);

    // Mode 0 takes the default.
    void Measure(sv::Window* control, int widthMode = 0, int heightMode = 0);
    void Include(sv::Size size);
    void Apply();
    void SetMinWidthFromDiff(sv::Window* a, sv::Window* b);
    void FitFrame(sv::Window* frame);
    void FitFrameWithCaption(sv::Window* frame);
    static void SetListRows(sv::Window* list, int rows);

    sv::Size CommonSize() const { return m_common; }
    int16_t m_visibleRows = 0; // 0: all entries
    int16_t m_minRows = 0;
    int16_t m_maxWidth = 0; // 0: no limit, for the four limits
    int16_t m_maxHeight = 0;
    int16_t m_minWidth = 0;
    int16_t m_minHeight = 0;

    // Set by every measurement: the text height, and the heights of a
    // button (text + 10) and an edit (text + 9); both 26 before the first.
    static int16_t LineHeight();
    static int16_t ButtonHeight();
    static int16_t EditHeight();

private:
    int m_defaultWidthMode;
    int m_defaultHeightMode;
    std::vector<sv::Window*> m_controls;
    sv::Size m_common;
};

// Moves the keyboard focus through a list of controls, skipping hidden ones.
class CFocusRing {
public:
    void Add(sv::Window* control);
    void SkipHiddenFocus();
    void FocusNext();
    void FocusPrev();
    int16_t Status() const { return m_status; }

private:
    void Move(int step, bool onlyWhenHidden);

    std::vector<sv::Window*> m_controls;
    int16_t m_status = 0;
};
