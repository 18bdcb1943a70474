/*
 * Keeps a process-wide map from lower-cased name to dispatcher, filled in the constructor and
 * emptied in the destructor, and a list of linked translators that SetActiveLanguage pushes the
 * language to. Translators join and leave that list through the friend methods link and unlink.
 */
#include "platform/lang/LangDispatcher.h"

#include "platform/lang/SiLang.h"

#include <QHash>
#include <algorithm>
#include <stdexcept>

namespace lang {

namespace {

// Named dispatchers, by lower-case name: the registry a description's translator looks
// its dispatcher up in.
QHash<QString, TsiLangDispatcher*>& named() {
  static QHash<QString, TsiLangDispatcher*> dispatchers;
  return dispatchers;
}

}  // namespace

TsiLangDispatcher::TsiLangDispatcher(const QString& name) : name_(name) {
  if (name_.isEmpty()) return;
  // Keys are lower-cased, so "Main" and "main" collide here and Find matches either.
  if (named().contains(name_.toLower())) {
    throw std::invalid_argument(
        QStringLiteral("Já existe um despachante de idiomas chamado '%1'").arg(name_).toStdString());
  }
  named().insert(name_.toLower(), this);
}

TsiLangDispatcher::~TsiLangDispatcher() {
  if (!name_.isEmpty()) named().remove(name_.toLower());
  // Each linked translator's dispatcher_ is set to null, so none keeps pointing at this object.
  for (TsiLang* translator : translators_) translator->dispatcher_ = nullptr;
}

TsiLangDispatcher* TsiLangDispatcher::Find(const QString& name) { return named().value(name.toLower()); }

void TsiLangDispatcher::SetActiveLanguage(int language) {
  // The value is stored before the check, so an invalid language is still reported by
  // ActiveLanguage but reaches no translator and no callback.
  activeLanguage_ = language;
  if (!IsValidLanguage(language)) return;
  // A copy: a translator applying its texts may cause others to link or unlink.
  const std::vector<TsiLang*> linked = translators_;
  for (TsiLang* translator : linked) {
    // This skips a translator that an earlier one unlinked during the loop. One linked during the
    // loop is not in the copy and does not get the language.
    if (std::find(translators_.begin(), translators_.end(), translator) != translators_.end()) {
      translator->SetActiveLanguage(language);
    }
  }
  if (OnLanguageChange) OnLanguageChange(language);
}

void TsiLangDispatcher::link(TsiLang* translator) {
  // Duplicates are ignored, so each translator is told the language once.
  if (std::find(translators_.begin(), translators_.end(), translator) == translators_.end()) {
    translators_.push_back(translator);
  }
}

void TsiLangDispatcher::unlink(TsiLang* translator) {
  translators_.erase(std::remove(translators_.begin(), translators_.end(), translator), translators_.end());
}

}  // namespace lang
