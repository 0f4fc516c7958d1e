#pragma once
// The user-interface resources compiled into the program (resources/ui).

#include <string>

// Hands them to the window layer; later calls do nothing. False (with the
// reason) when a resource file does not parse.
bool LoadUiResources(std::string* error = nullptr);
