#pragma once
// The file dialogs: choose a file to open, with filters. Tests answer them
// through a hook instead of a person.

#include <functional>
#include <utility>
#include <vector>

#include "platform/sv/Types.h"

namespace sv {

class Window;

// A filter: its name and its patterns separated by blanks ("*.mtp").
using FileFilter = std::pair<String, String>;

struct FileDialogRequest {
    Window* parent = nullptr;
    String title;
    std::vector<FileFilter> filters;
    // A dialog that saves: the file need not exist.
    bool save = false;
};

// The hook answers the path chosen, empty for Cancel; an empty hook runs
// real dialogs.
void SetFileDialogHook(std::function<String(const FileDialogRequest&)> hook);

// The path of the file chosen (Windows-1252), empty when cancelled.
String RunOpenFileDialog(Window* parent, const String& title, const std::vector<FileFilter>& filters);
// The same for a file to save under, starting at `path` with the filter
// `filter` current; `filter` becomes the one chosen. The dialog does not ask
// before a file is replaced: the caller may still add an extension to the
// name chosen, and asks about the name it will write.
String RunSaveFileDialog(Window* parent, const String& title, const String& path,
                         const std::vector<FileFilter>& filters, size_t& filter);

} // namespace sv
