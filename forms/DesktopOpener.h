#pragma once
// Opens a written file with the program the desktop has for its type (a spreadsheet
// program for a workbook), as a double click in the file manager would. One replaceable
// opener, so tests answer in place of a real program.
#include <QObject>
#include <QString>
#include <functional>

namespace forms {

// Starts opening the file and returns at once: the desktop's database of programs is
// asked by a process of its own, so the window stays live while it answers. `onFailure`
// runs, through the dispatch point of `context`'s window, when the desktop has no
// program for files of its type or none could be started; nothing runs once `context`
// is gone (the question is dropped with it). An installed opener answers at once, and
// `onFailure` runs before this returns.
void OpenWithDefaultProgram(const QString& path, QObject& context, std::function<void()> onFailure);

// Replaces how files are opened (an empty function: the desktop); returns the previous
// one. The opener answers true when a program was started for the file.
using FileOpener = std::function<bool(const QString& path)>;
FileOpener InstallFileOpener(FileOpener opener);

}  // namespace forms
