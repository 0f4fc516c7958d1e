#pragma once
// What the tests of the search band and the inflections window share: a
// translator handle on a direction of the test engine (a copy of the build's
// program folder), and typing into the search field as a person pauses.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "app/Messages.h"
#include "app/XlatorHandle.h"
#include "app/tests/ProgramEngine.h"
#include "app/tests/UiTestSupport.h"
#include "tools/dictionary/WordSearchPanel.h"

namespace tooltest {

// Windows language ids.
inline constexpr int32_t kEnglish = 9;
inline constexpr int32_t kSpanish = 10;
inline constexpr int32_t kGerman = 7;

// A handle whose session translates from one language to the other; empty
// when the engine has no such direction.
inline CXlatorHandle Direction(CEngineApi3& engine, int32_t source, int32_t target) {
    const int32_t pair = engine.FindPair(source, target);
    if (pair < 0)
        return CXlatorHandle();
    CXlatorHandle handle(&engine, engine.OpenSession());
    engine.SelectPair(handle.SessionId(), pair);
    return handle;
}

// Types the text into the field and lets the typing pause run out.
inline void TypeAndPause(CWordSearchPanel& panel, const std::string& text) {
    panel.Field().SetText(text);
    panel.OnFieldModified();
    ASSERT_TRUE(panel.TypingTimer().IsActive());
    panel.TypingTimer().Stop();
    panel.TypingTimer().Timeout();
}

inline std::string Text(const CStringDyn& s) { return StrDynToString(s); }

} // namespace tooltest
