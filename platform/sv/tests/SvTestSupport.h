#pragma once
// What the window layer's tests share.

namespace svtest {
// Makes the Qt application once (offscreen in the tests).
void EnsureApp();
} // namespace svtest
