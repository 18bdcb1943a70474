#pragma once
// The file save dialog as a component of a window (class "TSaveDialog" in a form
// description). Execute goes through one replaceable presenter, as the print dialog
// does, so tests choose a file without a real dialog.
#include "platform/ui/Component.h"

#include <QObject>
#include <QString>
#include <functional>

class TSaveDialog : public QObject, public ui::TComponent {
  Q_OBJECT
 public:
  explicit TSaveDialog(QObject* parent = nullptr);

  // The extension added to a name typed without one ("xlsx", without the dot).
  const QString& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const QString& extension) { defaultExt_ = extension; }
  // The name proposed before Execute and the one chosen after it.
  const QString& FileName() const { return fileName_; }
  void SetFileName(const QString& fileName) { fileName_ = fileName; }
  // The folder the dialog opens in when FileName has none.
  const QString& InitialDir() const { return initialDir_; }
  void SetInitialDir(const QString& folder) { initialDir_ = folder; }
  // "Description|*.ext|Description|*.ext" pairs.
  const QString& Filter() const { return filter_; }
  void SetFilter(const QString& filter) { filter_ = filter; }
  const QString& Title() const { return title_; }
  void SetTitle(const QString& title) { title_ = title; }

  // Shows the dialog modally; true when the user chose a file (then in FileName). The
  // dialog does not ask about an existing file: the export that follows does.
  bool Execute();

  // Also: DefaultExt, FileName, InitialDir, Filter, Title.
  void SetProperty(const QString& name, const QJsonValue& value) override;

  // Replaces how the dialog is shown (an empty function: the real dialog); returns the
  // previous one.
  using Presenter = std::function<bool(TSaveDialog&)>;
  static Presenter Install(Presenter presenter);

 private:
  QString defaultExt_;
  QString fileName_;
  QString initialDir_;
  QString filter_;
  QString title_;
};

// Makes "TSaveDialog" known to form descriptions.
void RegisterSaveDialog();
