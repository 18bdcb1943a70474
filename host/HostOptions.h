#pragma once
// The host's command line, and whether a screen is there to show windows on.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace host {

struct HostOptions {
  QString database;  // not given: the demo database beside the build (created when missing)
  int language = 1;  // "LANGUAGE" handed to the plug-in: 1 Portuguese, 2 Spanish, 3 English
  int company = 1;   // "DEFAULT COMPANY" and the company made current on the connection
  bool modal = true;
  bool openReport = false;
  bool trace = false;               // prints each step of the conversation with the plug-in
  std::optional<int> closeAfterMs;  // closes the plug-in's windows, then the host, by itself
  bool help = false;
};

class EUsageError : public std::runtime_error {
 public:
  explicit EUsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// args without the program name. Unknown or repeated option, missing or bad value (an
// empty --database included) -> EUsageError.
HostOptions ParseHostOptions(const QStringList& args);

QString HostUsage();

// True when windows can be shown: a X11 or Wayland display, or a Qt platform chosen
// explicitly (QT_QPA_PLATFORM, e.g. offscreen).
bool DisplayAvailable(const QProcessEnvironment& environment);

// The demo database of a build: <bin>/../demo/erp.db.
QString DefaultDatabasePath(const QString& executableDirectory);

}  // namespace host
