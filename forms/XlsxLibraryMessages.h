#pragma once
// The spreadsheet library tells its failures on the standard error too ("[ERROR]
// [packager.c:NNN]: ..."), besides its return code. While an object of this class lives
// those lines are caught instead of reaching the terminal raw, so that they join the
// message the user gets; lines nobody took go on to the standard error at the end.
#include <QString>

namespace forms {

class XlsxLibraryMessages {
 public:
  XlsxLibraryMessages();
  ~XlsxLibraryMessages();
  XlsxLibraryMessages(const XlsxLibraryMessages&) = delete;
  XlsxLibraryMessages& operator=(const XlsxLibraryMessages&) = delete;

  // Gives the standard error back and returns the lines caught, joined by "; ".
  QString Take();
  // `reason` with the library's own lines, when it said any: "reason (biblioteca: ...)".
  QString With(const QString& reason);

 private:
  int caught_ = -1;
  int saved_ = -1;
};

}  // namespace forms
