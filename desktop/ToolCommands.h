#pragma once
// The frame's commands that open the linguistic tools: the rule editor,
// batch translation of several files, the Phrase Wizard and Word Scan. The
// tools library lies beside the project window's, below the program, so the
// program is where they are tied to the frame's commands.

// Registers the commands with the main frame.
void InstallToolCommands();
