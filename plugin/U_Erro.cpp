#include "plugin/U_Erro.h"

#include "platform/ui/Messages.h"

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro() { SetName(QStringLiteral("F_Erro")); }

void TF_Erro::Translate(const std::exception& error) {
  ui::MessageDlg(QString::fromUtf8(error.what()), ui::mtError, ui::mbOK);
}
