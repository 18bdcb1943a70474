#pragma once
// The screen cursor shared by every window: an hourglass or SQL-wait cursor while the
// module works, the default cursor otherwise.

namespace ui {

enum TCursor : int { crDefault = 0, crHourGlass = -11, crSQLWait = -17 };

class TScreen {
 public:
  TCursor Cursor() const { return cursor_; }
  // Changes the application's cursor; without a GUI application only the value is kept.
  void SetCursor(TCursor cursor);

 private:
  TCursor cursor_ = crDefault;
};

// The one screen object of the process.
TScreen& Screen();

// Sets a cursor for a scope and puts the one it found back (or the given one) when the
// scope ends, also on an exception.
class CursorGuard {
 public:
  explicit CursorGuard(TCursor cursor) : restore_(Screen().Cursor()) { Screen().SetCursor(cursor); }
  CursorGuard(TCursor cursor, TCursor restore) : restore_(restore) { Screen().SetCursor(cursor); }
  ~CursorGuard() { Screen().SetCursor(restore_); }
  CursorGuard(const CursorGuard&) = delete;
  CursorGuard& operator=(const CursorGuard&) = delete;

 private:
  TCursor restore_;
};

}  // namespace ui
