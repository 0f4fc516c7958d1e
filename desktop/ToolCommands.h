#pragma once
// The frame's commands that open the linguistic tools: the rule editor,
// batch translation of several files, the Phrase Wizard, Word Scan, the
// dictionary and inflections windows, and the project window's look-ups. The
// tools library lies beside the project window's, below the program, so the
// program is where they are tied to the frame's commands.

#include <functional>

class CSpecifyInflectionsDlg;

// Registers the commands with the main frame.
void InstallToolCommands();

// How the entry editor's Specify Inflections dialog runs: true after OK
// (tests answer it; by default it runs modally).
using TSpecifyInflectionsRunner = std::function<bool(CSpecifyInflectionsDlg& dialog)>;
void SetSpecifyInflectionsRunner(TSpecifyInflectionsRunner runner);
