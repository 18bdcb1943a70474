/*
 * Collects message dialogs instead of showing them while an instance lives. The constructor
 * installs it and the destructor restores the previous presenter, so instances must end in the
 * reverse order of their creation.
 */
#include "reports/income_statement/batch/BatchMessages.h"

namespace income_statement {

BatchMessages::BatchMessages() : previous_(ui::Messages::Install(this)) {}

BatchMessages::~BatchMessages() { ui::Messages::Install(previous_); }

int BatchMessages::Present(const ui::MessageRequest& request) {
  shown_.push_back(request);
  captions_ << (request.type == ui::mtCustom ? QString() : ui::Messages::Caption(request.type));
  // Each request gets an automatic answer: OK when offered, otherwise Yes, otherwise Cancel.
  if (request.buttons & ui::mbOK) return ui::mrOk;
  if (request.buttons & ui::mbYes) return ui::mrYes;
  return ui::mrCancel;
}

QStringList BatchMessages::Lines() const {
  QStringList lines;
  for (size_t i = 0; i < shown_.size(); ++i) {
    const QString& caption = captions_[static_cast<qsizetype>(i)];
    lines << (caption.isEmpty() ? shown_[i].text : caption + QStringLiteral(": ") + shown_[i].text);
  }
  return lines;
}

}  // namespace income_statement
