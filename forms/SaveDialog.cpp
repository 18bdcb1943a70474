/*
 * Implements TSaveDialog. Its properties come from the form description through SetProperty.
 * Execute passes the component to the installed presenter, or, when none is installed, to a
 * QFileDialog built from those properties, which writes the chosen path back into FileName.
 */
#include "forms/SaveDialog.h"

#include "platform/ui/FormLoader.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <utility>

namespace {

// One presenter for the whole process, empty until Install sets one.
TSaveDialog::Presenter& installed() {
  static TSaveDialog::Presenter presenter;
  return presenter;
}

// "Planilha (*.xlsx)|*.xlsx" as the dialog's name filters.
QStringList nameFilters(const QString& filter) {
  QStringList filters;
  const QStringList parts = filter.split(QLatin1Char('|'));
  // Parts are read in pairs, and a trailing odd part is dropped. "Texto|*.txt;*.csv" gives "Texto
  // (*.txt *.csv)", while a description that already holds '(' is used as it is.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << (parts[i].contains(QLatin1Char('(')) ? parts[i]
                                                    : QStringLiteral("%1 (%2)").arg(parts[i], patterns));
  }
  return filters;
}

bool showSaveDialog(TSaveDialog& component) {
  QFileDialog dialog(QApplication::activeWindow(), component.Title());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setDefaultSuffix(component.DefaultExt());
  const QStringList filters = nameFilters(component.Filter());
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  const QFileInfo proposed(component.FileName());
  // Only a name that contains a '/' picks its own folder; a bare name opens in InitialDir.
  const bool hasFolder = component.FileName().contains(QLatin1Char('/'));
  dialog.setDirectory(hasFolder ? proposed.absolutePath() : component.InitialDir());
  if (!proposed.fileName().isEmpty()) dialog.selectFile(proposed.fileName());
  // On cancel, FileName keeps the proposed name.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  component.SetFileName(dialog.selectedFiles().constFirst());
  return true;
}

}  // namespace

TSaveDialog::TSaveDialog(QObject* parent) : QObject(parent), TComponent(static_cast<QObject&>(*this)) {}

bool TSaveDialog::Execute() {
  const Presenter& presenter = installed();
  return presenter ? presenter(*this) : showSaveDialog(*this);
}

void TSaveDialog::SetProperty(const QString& name, const QJsonValue& value) {
  if (name == QLatin1String("DefaultExt")) {
    defaultExt_ = stringValue(name, value);
  } else if (name == QLatin1String("FileName")) {
    fileName_ = stringValue(name, value);
  } else if (name == QLatin1String("InitialDir")) {
    initialDir_ = stringValue(name, value);
  } else if (name == QLatin1String("Filter")) {
    filter_ = stringValue(name, value);
  } else if (name == QLatin1String("Title")) {
    title_ = stringValue(name, value);
  } else {
    TComponent::SetProperty(name, value);
  }
}

TSaveDialog::Presenter TSaveDialog::Install(Presenter presenter) {
  // Returning the previous presenter lets a caller put it back afterwards.
  return std::exchange(installed(), std::move(presenter));
}

void RegisterSaveDialog() {
  // A second call registers nothing.
  if (ui::IsComponentClassRegistered(QStringLiteral("TSaveDialog"))) return;
  // Owned by its Qt parent, the window.
  ui::RegisterComponentClass(QStringLiteral("TSaveDialog"),
                             [](QObject* parent) -> QObject* { return new TSaveDialog(parent); });
}
