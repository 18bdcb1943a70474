/*
 * Loads a translation INI into one hash of key to text per language, keeps the chosen index, and
 * while active writes the chosen texts into ui::ResourceStrings. It remembers the keys it set so
 * it can reset them. LoadFromFile is strict and throws; LoadValidFromFile keeps what it can and
 * returns notes. Both end in SetLanguage, which clamps the index and re-applies when active.
 * Because apply always restores first, switching never leaves texts of the previous language
 * behind.
 */
#include "platform/lang/Localizer.h"

#include "platform/lang/IniFile.h"
#include "platform/ui/ResourceStrings.h"

#include <QFile>
#include <algorithm>

namespace lang {

// The keys this localizer set are reset even when it was never deactivated.
TcxLocalizer::~TcxLocalizer() { restore(); }

QStringList TcxLocalizer::LoadValidFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {QStringLiteral("não foi possível ler o arquivo de tradução '%1'").arg(path)};
  QStringList skipped;
  const IniFile ini = IniFile::ParseValid(file.readAll(), skipped);
  const QString section = QStringLiteral("Languages");
  bool ok = false;
  // A missing Count reads as "", whose toInt fails and clears ok.
  int count = ini.Value(section, QStringLiteral("Count")).toInt(&ok);
  if (!ok || count < 0) {
    skipped << QStringLiteral("[Languages] Count ausente ou inválido; contados os nomes Name0, Name1, ...");
    // Counting stops at the first gap: with Name0 and Name1 present and Name2 absent, count is 2
    // and a Name3 is never read.
    count = 0;
    while (ini.HasKey(section, QStringLiteral("Name%1").arg(count))) ++count;
  }
  std::vector<LanguageTexts> languages;
  for (int i = 0; i < count; ++i) {
    const QString name = ini.Value(section, QStringLiteral("Name%1").arg(i));
    // An unnamed entry skips only its index, so later languages shift down. With Count=3 and Name1
    // missing, the file's Name2 becomes index 1.
    if (name.isEmpty()) {
      skipped << QStringLiteral("falta o nome do idioma %1 (Name%1)").arg(i);
      continue;
    }
    LanguageTexts language{name, {}};
    // A language with no section gets an empty hash, so every key keeps its built-in text. Entries
    // come in file order, so a later duplicate overwrites the earlier one, as in Value.
    for (const IniFile::Entry& entry : ini.Entries(name)) language.texts.insert(entry.first, entry.second);
    languages.push_back(std::move(language));
  }
  fileName_ = path;
  languages_ = std::move(languages);
  // The earlier choice survives a reload and is clamped to the new count; -1, for no language yet,
  // becomes 0.
  SetLanguage(language_ < 0 ? 0 : language_);
  return skipped;
}

void TcxLocalizer::LoadFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw ELocalizerError(QStringLiteral("Não foi possível ler o arquivo de tradução '%1'").arg(path));
  }
  const auto invalid = [&path](const QString& detail) {
    return ELocalizerError(QStringLiteral("Arquivo de tradução inválido '%1': %2").arg(path, detail));
  };
  IniFile ini;
  try {
    // Parse throws std::runtime_error, which is re-raised as ELocalizerError with the file's path.
    ini = IniFile::Parse(file.readAll());
  } catch (const std::runtime_error& error) {
    throw invalid(QString::fromStdString(error.what()));
  }
  const QString section = QStringLiteral("Languages");
  if (!ini.HasKey(section, QStringLiteral("Count"))) throw invalid(QStringLiteral("falta [Languages] Count"));
  bool ok = false;
  const int count = ini.Value(section, QStringLiteral("Count")).toInt(&ok);
  if (!ok || count < 0) throw invalid(QStringLiteral("Count deve ser um número inteiro não negativo"));

  std::vector<LanguageTexts> languages;
  for (int i = 0; i < count; ++i) {
    const QString key = QStringLiteral("Name%1").arg(i);
    const QString name = ini.Value(section, key);
    if (name.isEmpty()) throw invalid(QStringLiteral("falta o nome do idioma %1 (%2)").arg(i).arg(key));
    LanguageTexts language{name, {}};
    for (const IniFile::Entry& entry : ini.Entries(name)) language.texts.insert(entry.first, entry.second);
    languages.push_back(std::move(language));
  }

  // State is replaced only after the whole file passed every check, so a throw leaves the previous
  // languages loaded.
  fileName_ = path;
  languages_ = std::move(languages);
  SetLanguage(language_ < 0 ? 0 : language_);
}

QString TcxLocalizer::LanguageName(int index) const {
  if (index < 0 || index >= LanguageCount()) return {};
  return languages_[index].name;
}

void TcxLocalizer::SetLanguage(int index) {
  // For example, index 5 with two languages gives 1, and any index with none gives -1.
  language_ = languages_.empty() ? -1 : std::clamp(index, 0, LanguageCount() - 1);
  if (active_) apply();
}

QString TcxLocalizer::Text(const QString& key) const {
  if (language_ < 0) return {};
  return languages_[language_].texts.value(key);
}

void TcxLocalizer::SetActive(bool active) {
  active_ = active;
  if (active_) {
    apply();
  } else {
    restore();
  }
}

void TcxLocalizer::apply() {
  restore();
  // With no language, apply only restores the built-in texts.
  if (language_ < 0) return;
  const auto& texts = languages_[language_].texts;
  for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
    ui::ResourceStrings::Set(it.key(), it.value());
    applied_ << it.key();
  }
}

void TcxLocalizer::restore() {
  // Only keys this localizer set are reset; keys set by others stay.
  for (const QString& key : applied_) ui::ResourceStrings::Reset(key);
  applied_.clear();
}

}  // namespace lang
