/*
 * Switches Qt's own dialog texts and the default locale to one of three languages, with at most
 * one Qt translator installed, owned by translator_. The constructor remembers the default locale,
 * and the destructor removes the translator and restores that locale.
 */
#include "platform/lang/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace lang {

ToolkitTranslation::ToolkitTranslation() : previousDefault_(QLocale()) {}

ToolkitTranslation::~ToolkitTranslation() {
  uninstall();
  QLocale::setDefault(previousDefault_);
}

QLocale ToolkitTranslation::LocaleOf(int language) {
  switch (language) {
    case 1:
      return QLocale(QLocale::Portuguese, QLocale::Brazil);
    case 2:
      return QLocale(QLocale::Spanish, QLocale::Spain);
    case 3:
      return QLocale(QLocale::English, QLocale::UnitedStates);
    default:
      return QLocale::c();
  }
}

QString ToolkitTranslation::CatalogueFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QString ToolkitTranslation::CatalogueFile() const {
  return translator_ ? translator_->filePath() : QString();
}

void ToolkitTranslation::SetLanguage(int language) {
  if (language < 1 || language > 3) return;
  const QLocale locale = LocaleOf(language);
  // The default locale is set before the application check, so it changes even when no catalogue
  // can be installed.
  QLocale::setDefault(locale);
  // Dropping the old translator first means a failed load leaves Qt in English rather than in the
  // previous language.
  uninstall();
  if (!QCoreApplication::instance()) return;
  auto translator = std::make_unique<QTranslator>();
  // "qt" is the catalogue that gathers Qt's modules; "qtbase" alone where it is missing.
  if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), CatalogueFolder()) &&
      !translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), CatalogueFolder())) {
    qWarning("Traduções do Qt para '%s' não encontradas em '%s': os textos do Qt ficam em inglês",
             qPrintable(locale.name()), qPrintable(CatalogueFolder()));
    return;
  }
  QCoreApplication::installTranslator(translator.get());
  translator_ = std::move(translator);
}

void ToolkitTranslation::uninstall() {
  if (!translator_) return;
  // Removed from the application before it is deleted, so the application keeps no pointer to a
  // freed translator.
  if (QCoreApplication::instance()) QCoreApplication::removeTranslator(translator_.get());
  translator_.reset();
}

}  // namespace lang
