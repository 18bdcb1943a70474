/*
 * Resolves built-in texts in three steps: a text replaced through Set, else the Portuguese
 * default, else the key itself. Both tables are function-local statics shared by the whole
 * process. Set, Reset and ResetAll touch only the replacements, so Default and Keys always see the
 * built-in table.
 */
#include "platform/ui/ResourceStrings.h"

#include <QHash>

namespace ui {

namespace {

const QHash<QString, QString>& defaults() {
  static const QHash<QString, QString> table{
      {QString::fromLatin1(texts::DialogWarning), QStringLiteral("Aviso")},
      {QString::fromLatin1(texts::DialogError), QStringLiteral("Erro")},
      {QString::fromLatin1(texts::DialogInformation), QStringLiteral("Informação")},
      {QString::fromLatin1(texts::DialogConfirmation), QStringLiteral("Confirmação")},
      {QString::fromLatin1(texts::DialogOK), QStringLiteral("OK")},
      {QString::fromLatin1(texts::DialogYes), QStringLiteral("Sim")},
      {QString::fromLatin1(texts::DialogNo), QStringLiteral("Não")},
      {QString::fromLatin1(texts::DialogCancel), QStringLiteral("Cancelar")},
      {QString::fromLatin1(texts::DateEditToday), QStringLiteral("Hoje")},
      {QString::fromLatin1(texts::DateEditClear), QStringLiteral("Limpar")},
  };
  return table;
}

// The replaced texts: the one table of the process, as the controls read it when they
// show their texts.
QHash<QString, QString>& overrides() {
  static QHash<QString, QString> table;
  return table;
}

}  // namespace

QString ResourceStrings::Get(const QString& key) {
  const auto& replaced = overrides();
  if (auto it = replaced.constFind(key); it != replaced.constEnd()) return it.value();
  // A key with neither a replacement nor a default comes back unchanged, so a missing text shows
  // as its key.
  return defaults().value(key, key);
}

QString ResourceStrings::Default(const QString& key) { return defaults().value(key, key); }

void ResourceStrings::Set(const QString& key, const QString& text) { overrides().insert(key, text); }

void ResourceStrings::Reset(const QString& key) { overrides().remove(key); }

void ResourceStrings::ResetAll() { overrides().clear(); }

QStringList ResourceStrings::Keys() {
  // Keys added only through Set are not listed; the list is sorted to give a stable order.
  QStringList keys = defaults().keys();
  keys.sort();
  return keys;
}

}  // namespace ui
