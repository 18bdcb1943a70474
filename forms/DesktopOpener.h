#pragma once
// Opens a written file with the program the desktop has for its type (a spreadsheet
// program for a workbook), as a double click in the file manager would. One replaceable
// opener, so tests answer in place of a real program.
#include <QString>
#include <functional>

namespace forms {

// True when a program was started for the file; false when the desktop has no program
// for files of its type or none could be started.
bool OpenWithDefaultProgram(const QString& path);

// Replaces how files are opened (an empty function: the desktop); returns the previous
// one.
using FileOpener = std::function<bool(const QString& path)>;
FileOpener InstallFileOpener(FileOpener opener);

}  // namespace forms
