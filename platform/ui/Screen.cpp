#include "platform/ui/Screen.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {

Qt::CursorShape shapeOf(TCursor cursor) {
  switch (cursor) {
    case crHourGlass:
      return Qt::WaitCursor;
    case crSQLWait:
      return Qt::BusyCursor;
    case crDefault:
      break;
  }
  return Qt::ArrowCursor;
}

bool haveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

void TScreen::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  // At most one override cursor of ours is on the application's stack at a time.
  if (haveGui()) {
    if (cursor_ != crDefault) QGuiApplication::restoreOverrideCursor();
    if (cursor != crDefault) QGuiApplication::setOverrideCursor(QCursor(shapeOf(cursor)));
  }
  cursor_ = cursor;
}

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

}  // namespace ui
