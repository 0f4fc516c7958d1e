#pragma once
// The text a pane hands to the clipboard. Inside the program a paragraph
// break of copied text is CR LF, preceded by the blanks that separate
// sentences; on this platform text leaves the program with LF line ends and
// no blanks at the end of a line.

#include "core/StringDyn.h"

// `text` with each CR LF (and a lone CR) made LF, and the spaces before
// each line end removed (a tab is the text's own). The text after the
// last line end is kept as it is.
CStringDyn TextForClipboard(const CStringDyn& text);
