#pragma once
// The income statement window. Each call of the report export creates a new one; its
// parameters, queries and layout come later, for now it is a plain window.
#include "platform/sys/DateTime.h"
#include "platform/ui/Form.h"

class TF_RDemonstrativoResultadoExercicio : public ui::TForm {
  Q_OBJECT
 public:
  // How far the server clock may be from the local one, either way, in days (3 hours).
  static constexpr double kClockTolerance = 0.125;

  TF_RDemonstrativoResultadoExercicio();

  // Shows the window. Modal: only when the server clock agrees with the local one (else
  // a warning and nothing shown); waits until it closes and then frees it, so the
  // window must not be used after the call. Non-modal: shows it and returns; it stays
  // (hidden once closed) until the module's application object goes.
  // Both clocks are read in both modes. Called by the report export.
  void ExibeFormulario(bool modal);

  // True when the clocks differ by at most kClockTolerance (inclusive on both sides).
  static bool ClocksAgree(sys::TDateTime server, sys::TDateTime local);
};

// The window the last call of the report export created.
extern TF_RDemonstrativoResultadoExercicio* F_RDemonstrativoResultadoExercicio;
