#pragma once
// The user-interface resources compiled into the program (resources/ui).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A file compiled into the program: its bare name and its text.
struct TEmbeddedFile {
    const char* name;
    const char* text;
};

// The text of the file of that name in a table of compiled-in files.
std::optional<std::string> FindEmbeddedFile(const TEmbeddedFile* files, std::size_t count, std::string_view name);
// Hands every ".txt" file of the table to the window layer; their pictures
// are looked up with `reader`. False (with the file and the reason) when one
// does not parse.
[[nodiscard]] bool RegisterEmbeddedResources(const TEmbeddedFile* files, std::size_t count,
                                             std::optional<std::string> (*reader)(std::string_view),
                                             std::string* error);

// Hands them to the window layer; later calls do nothing. False (with the
// reason) when a resource file does not parse.
[[nodiscard]] bool LoadUiResources(std::string* error = nullptr);
