#pragma once
// The localizer of our own controls' built-in texts (message box captions and buttons,
// the date edit's "Hoje" and "Limpar"): it reads a translation file, and while active
// it puts the texts of its chosen language in ui::ResourceStrings.
//
// The file ("traducaodevexpress.ini" beside the host's executable) is an INI file in
// UTF-8:
//
//   ; comments start with ';' or '#'
//   [Languages]
//   Count=2                 ; how many languages the file defines
//   Name0=Português         ; the name of each language, 0 to Count-1
//   Name1=Español
//
//   [Español]               ; one section per language, named as in [Languages]
//   Dialog.Yes=Sí           ; key=text, keys as in platform/ui/ResourceStrings.h
//   DateEdit.Today=Hoy
//
// A language without a section, or a key it does not list, keeps the built-in text.
//
// Qt's own texts (its dialogs, the calendar's names) follow the module's language apart
// from the file: SetToolkitLanguage takes the dispatcher's language (ToolkitTranslation.h).
#include "platform/lang/ToolkitTranslation.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace lang {

class ELocalizerError : public std::runtime_error {
 public:
  explicit ELocalizerError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class TcxLocalizer {
 public:
  TcxLocalizer() = default;
  // Deactivates: the built-in texts come back.
  ~TcxLocalizer();
  TcxLocalizer(const TcxLocalizer&) = delete;
  TcxLocalizer& operator=(const TcxLocalizer&) = delete;

  // Reads the whole file now, replacing what was loaded before (an active localizer
  // applies the new texts). Missing or unreadable file, or a file that breaks the
  // layout above -> ELocalizerError naming the file.
  void LoadFromFile(const QString& path);
  // Reads what the file holds that is valid and leaves the rest out: lines that are no
  // entry, a Count that is missing or wrong (the names Name0, Name1, ... found then
  // count), languages without a name. Returns what was left out, one line each; an
  // unreadable file loads nothing and says so. Never throws for the content.
  QStringList LoadValidFromFile(const QString& path);
  const QString& FileName() const { return fileName_; }

  int LanguageCount() const { return static_cast<int>(languages_.size()); }
  QString LanguageName(int index) const;  // "" outside 0..LanguageCount()-1
  // Index of the chosen language, counted from 0; -1 while the file defines none.
  int Language() const { return language_; }
  // Clamped to 0..LanguageCount()-1 (-1 when the file defines no language).
  void SetLanguage(int index);
  // The chosen language's text for a key; "" when it has none.
  QString Text(const QString& key) const;

  bool Active() const { return active_; }
  void SetActive(bool active);

  // The dispatcher's language (1 to 3) for Qt's own texts; other values change nothing.
  void SetToolkitLanguage(int language) { toolkit_.SetLanguage(language); }
  const ToolkitTranslation& Toolkit() const { return toolkit_; }

 private:
  struct LanguageTexts {
    QString name;
    QHash<QString, QString> texts;
  };

  void apply();
  void restore();

  QString fileName_;
  std::vector<LanguageTexts> languages_;
  int language_ = -1;
  bool active_ = false;
  QStringList applied_;  // keys this localizer has set in ResourceStrings
  ToolkitTranslation toolkit_;
};

}  // namespace lang
