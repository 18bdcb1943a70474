#pragma once
// The window's message boxes in a run nobody watches (dre, and the months the window's
// export runs one after the other): each message is kept, in order,
// and answered as its OK (or Yes) button would be, so the window's checks go on exactly
// as they would after the user closed the box. Each keeps the caption its box would
// have had, in the window's language.
#include "platform/ui/Messages.h"

#include <QStringList>
#include <vector>

namespace income_statement {

class BatchMessages : public ui::MessagePresenter {
 public:
  BatchMessages();
  ~BatchMessages() override;  // puts the previous presenter back
  BatchMessages(const BatchMessages&) = delete;
  BatchMessages& operator=(const BatchMessages&) = delete;

  int Present(const ui::MessageRequest& request) override;

  const std::vector<ui::MessageRequest>& Shown() const { return shown_; }
  // "Caption: text" per message, as the box would have shown them; the text alone for a
  // box without a kind.
  const QStringList& Lines() const { return lines_; }
  bool Empty() const { return shown_.empty(); }
  void Clear() {
    shown_.clear();
    lines_.clear();
  }

 private:
  std::vector<ui::MessageRequest> shown_;
  QStringList lines_;  // made when shown: the language may change afterwards
  ui::MessagePresenter* previous_ = nullptr;
};

// The window's message for parameters without rows: the run ends with it and nothing else.
QString NoDataMessage();

}  // namespace income_statement
