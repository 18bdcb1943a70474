/*
 * Stands in for the message presenter while a batch runs. Each box is recorded as it comes, with
 * its caption and text, and answered without waiting for a user.
 */
#include "reports/income_statement/BatchMessages.h"

namespace income_statement {

// Install returns the presenter it replaces, kept here so the destructor can put that one back.
BatchMessages::BatchMessages() : previous_(ui::Messages::Install(this)) {}

BatchMessages::~BatchMessages() { ui::Messages::Install(previous_); }

int BatchMessages::Present(const ui::MessageRequest& request) {
  shown_.push_back(request);
  lines_ << (request.type == ui::mtCustom
                 ? request.text
                 : ui::Messages::Caption(request.type) + QStringLiteral(": ") + request.text);
  // OK is checked before Yes. A box offering both answers mrOk, and one offering neither answers
  // mrCancel.
  if (request.buttons & ui::mbOK) return ui::mrOk;
  if (request.buttons & ui::mbYes) return ui::mrYes;
  return ui::mrCancel;
}

QString NoDataMessage() {
  return QStringLiteral(
      "Atenção! Não há dados para a Impressão do Relatório para os parâmetros informados!.");
}

}  // namespace income_statement
