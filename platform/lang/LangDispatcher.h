#pragma once
// The language dispatcher: one per module, holding the active language (1 Portuguese,
// 2 Spanish, 3 English) for every window translator linked to it. Changing the active
// language re-applies the texts of every linked window. A value outside 1..3 is kept as
// given (ActiveLanguage returns it) and changes no text: windows keep what they show.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace lang {

class TsiLang;

class TsiLangDispatcher {
 public:
  // A dispatcher with a name can be found by it (Find), so that a form description can
  // link its translator to it. Name already taken -> std::invalid_argument.
  explicit TsiLangDispatcher(const QString& name = {});
  // Its translators are left without a dispatcher.
  ~TsiLangDispatcher();
  TsiLangDispatcher(const TsiLangDispatcher&) = delete;
  TsiLangDispatcher& operator=(const TsiLangDispatcher&) = delete;

  // Compared without regard to case; null when none has the name.
  static TsiLangDispatcher* Find(const QString& name);
  const QString& Name() const { return name_; }

  int NumOfLanguages() const { return static_cast<int>(languages_.size()); }
  // "Portuguese", "Spanish", "English".
  const QStringList& LangNames() const { return languages_; }
  bool IsValidLanguage(int language) const { return language >= 1 && language <= NumOfLanguages(); }

  int ActiveLanguage() const { return activeLanguage_; }
  void SetActiveLanguage(int language);
  // Runs with the new language once the linked windows have taken it (a valid one only).
  std::function<void(int language)> OnLanguageChange;

  int TranslatorCount() const { return static_cast<int>(translators_.size()); }

 private:
  friend class TsiLang;
  void link(TsiLang* translator);
  void unlink(TsiLang* translator);

  QString name_;
  QStringList languages_{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
  int activeLanguage_ = 1;
  std::vector<TsiLang*> translators_;
};

}  // namespace lang
