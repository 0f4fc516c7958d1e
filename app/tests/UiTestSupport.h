#pragma once
// What the shell's widget tests share: the Qt application (offscreen), a
// pinned font so that measured texts are the same everywhere, the compiled-in
// resources, and a recorder that answers message boxes.

#include <vector>

#include "platform/sv/Dialog.h"
#include "platform/sv/Window.h"

namespace uitest {

// Makes the application once, pins the font and loads the resources: the
// program's and the tests' own (test-ui.txt in the data folder).
void EnsureUiWith(const char* dataDir);
#ifdef QZ_TEST_DATA_DIR
inline void EnsureUi() { EnsureUiWith(QZ_TEST_DATA_DIR); }
#endif

// Records every message box while it lives and answers each with `answer`.
class BoxRecorder {
public:
    explicit BoxRecorder(int16_t answer = sv::ret::kOk);
    ~BoxRecorder();
    const std::vector<sv::MessageBoxRequest>& Boxes() const;
    void SetAnswer(int16_t answer);
};

// A control without a widget: geometry, visibility, focus and the size of
// its text are set by the test.
class FakeCtrl : public sv::Window {
public:
    FakeCtrl(sv::Point pos = {}, sv::Size size = {}, bool visible = true);
    ~FakeCtrl() override;
    void SetTextSize(sv::Size s) { m_textSize = s; }
    sv::Size GetTextSize(const sv::String&) const override { return m_textSize; }
    void GrabFocus() override;
    bool HasFocus() const override;

private:
    sv::Size m_textSize{0, 16};
};

} // namespace uitest
