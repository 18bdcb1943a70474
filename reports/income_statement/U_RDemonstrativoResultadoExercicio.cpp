#include "reports/income_statement/U_RDemonstrativoResultadoExercicio.h"

#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"
#include "plugin/DBRoutines.h"

TF_RDemonstrativoResultadoExercicio* F_RDemonstrativoResultadoExercicio = nullptr;

TF_RDemonstrativoResultadoExercicio::TF_RDemonstrativoResultadoExercicio() {
  SetName(QStringLiteral("F_RDemonstrativoResultadoExercicio"));
  SetCaption(QStringLiteral("Demonstrativo do Resultado do Exercício"));
}

bool TF_RDemonstrativoResultadoExercicio::ClocksAgree(sys::TDateTime server, sys::TDateTime local) {
  return !(server - kClockTolerance > local || server + kClockTolerance < local);
}

void TF_RDemonstrativoResultadoExercicio::ExibeFormulario(bool modal) {
  ui::TApplication* application = Application();
  // A modal window is freed on every path; a non-modal one only when it never showed.
  const auto freeThis = [this, application] {
    if (F_RDemonstrativoResultadoExercicio == this) F_RDemonstrativoResultadoExercicio = nullptr;
    if (application) application->FreeForm(this);
  };
  try {
    const sys::TDateTime server = DataServidor();
    const sys::TDateTime local = sys::Now();
    if (!modal) {
      Show();
      return;
    }
    if (!ClocksAgree(server, local)) {
      ui::MessageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                     ui::mtWarning, ui::mbOK);
    } else {
      ShowModal();
    }
  } catch (...) {
    freeThis();
    throw;
  }
  // Nothing of this object may be touched from here on.
  freeThis();
}
