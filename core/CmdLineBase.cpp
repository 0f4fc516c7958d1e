#include "core/CmdLineBase.h"

bool CCmdLineBase::ParseArg(int, const char* const*, int&) { return true; }
