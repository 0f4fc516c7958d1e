#pragma once
// CStr8 lives beside CStr16.
#include "core/Str16.h"
