#pragma once
// Qt's own texts in the module's language: the buttons of Qt's dialogs, the file and
// print dialogs, the calendar's month and day names. For a language of the dispatcher
// (1 Portuguese of Brazil, 2 Spanish, 3 English) it installs Qt's translation catalogue
// of that language (from the system's Qt translations) in the application and makes the
// language's locale the default of the widgets made afterwards. It takes both back when
// destroyed.
#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>

namespace lang {

class ToolkitTranslation {
 public:
  ToolkitTranslation();
  ~ToolkitTranslation();
  ToolkitTranslation(const ToolkitTranslation&) = delete;
  ToolkitTranslation& operator=(const ToolkitTranslation&) = delete;

  // A value outside 1..3 changes nothing. Without an application, or without the
  // language's catalogue on this system, Qt keeps its English texts (said in the log);
  // the locale follows the language all the same.
  void SetLanguage(int language);
  // The catalogue file in use; "" when none is installed.
  QString CatalogueFile() const;

  // The locale of a dispatcher language (pt_BR, es_ES, en_US); C outside 1..3.
  static QLocale LocaleOf(int language);
  // Where the system keeps Qt's translation catalogues.
  static QString CatalogueFolder();

 private:
  void uninstall();

  QLocale previousDefault_;
  std::unique_ptr<QTranslator> translator_;
};

}  // namespace lang
