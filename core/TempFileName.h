#pragma once

#include "core/StringDyn.h"

// A name "TEMP" + four digits + ".$$$", without directory, that no file holds
// in the temporary directory, or an empty string after 33 taken names. A
// taken name is skipped, never freed by deleting its file.
CStringDyn MakeTempFileName();
