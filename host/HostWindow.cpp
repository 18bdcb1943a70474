/*
 * Builds the host's main window. Its report menu entry calls the plug-in's report export through
 * OpenReport, with the modal flag given at construction. Closing the window ends the whole
 * application.
 */
#include "host/HostWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>

namespace host {

HostWindow::HostWindow(PluginLibrary& plugin, bool modal, const QString& description,
                       std::function<void(const QString&)> trace)
    : plugin_(plugin), modal_(modal), trace_(std::move(trace)) {
  setObjectName(QStringLiteral("HostWindow"));
  setWindowTitle(QStringLiteral("ERP - Contabilidade"));
  resize(720, 420);

  QMenu* file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
  QAction* quit = file->addAction(QStringLiteral("&Sair"));
  connect(quit, &QAction::triggered, this, &QWidget::close);

  QMenu* reports = menuBar()->addMenu(QStringLiteral("&Relatórios"));
  reportAction_ = reports->addAction(QString::fromUtf8(kReportEntry));
  reportAction_->setObjectName(QStringLiteral("ReportAction"));
  connect(reportAction_, &QAction::triggered, this, &HostWindow::OpenReport);

  auto* label = new QLabel(description, this);  // owned by the window
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  setCentralWidget(label);
}

void HostWindow::OpenReport() {
  // The export gets 0 as its first argument and the modal flag as 1 or 0. The two trace lines
  // bracket the call, so a missing second line shows that the call never returned.
  if (trace_) trace_(QStringLiteral("Ex_F_RDemonstrativoResultadoExercicio(%1)").arg(modal_ ? 1 : 0));
  plugin_.Ex_F_RDemonstrativoResultadoExercicio(0, modal_ ? 1 : 0);
  if (trace_) trace_(QStringLiteral("Ex_F_RDemonstrativoResultadoExercicio retornou"));
}

void HostWindow::closeEvent(QCloseEvent* event) {
  // The plug-in's windows do not keep the host open once its main window closes.
  event->accept();
  // Quitting here ends application.exec even while plug-in windows are still open.
  QApplication::quit();
}

}  // namespace host
