#pragma once
// Private to the window layer: how its controls are drawn where the
// platform's style does not draw them as the program's windows expect.

class QStyle;

namespace sv {

// The application's style: the platform's own, except that a scroll bar is
// one shaded thumb on a plain groove. The platform's Fusion style shades
// the groove darker than the thumb, so that the groove beside a long thumb
// reads as a second one.
QStyle* MakeLook();

} // namespace sv
