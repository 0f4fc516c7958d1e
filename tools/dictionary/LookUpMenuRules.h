#pragma once
// The menu rules of the dictionary and inflections windows (see
// app/MenuRules.h), read off their command table (CLookUpWin::Commands):
// they neither save, print, find nor translate, so those items are off
// while one of them is active.

#include <span>

#include "app/MenuRules.h"

std::span<const TMenuRule> LookUpWindowMenuRules();
