#pragma once
// The host's main window: the ERP's menu with the income statement entry, which calls
// the plug-in's report export.
#include "host/PluginLibrary.h"

#include <QMainWindow>
#include <functional>

namespace host {

class HostWindow : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr char kReportEntry[] = "Demonstrativo do Resultado do Exercício";

  // trace: where each step is told (may be empty).
  HostWindow(PluginLibrary& plugin, bool modal, const QString& description,
             std::function<void(const QString&)> trace);

  // What the menu entry does: the plug-in's report export, modal or not.
  void OpenReport();
  QAction* ReportAction() const { return reportAction_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  PluginLibrary& plugin_;
  bool modal_;
  std::function<void(const QString&)> trace_;
  QAction* reportAction_ = nullptr;
};

}  // namespace host
