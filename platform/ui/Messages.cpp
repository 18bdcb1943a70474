/*
 * Routes every message dialog through one replaceable presenter: MessageDlg hands the request to
 * the installed presenter when there is one, else builds a QMessageBox whose buttons map back to
 * modal results. Captions and button texts are read from ResourceStrings each time a box is shown,
 * so replaced texts take effect at once. MessageRecorder installs itself when constructed and
 * restores the presenter it found when destroyed, so recorders have to end in the reverse order of
 * their creation. While it lives, it logs each request and answers from its queue.
 */
#include "platform/ui/Messages.h"

#include "platform/ui/ResourceStrings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>

namespace ui {

namespace {

// The one presenter in place; null means the real boxes.
MessagePresenter*& installed() {
  // A function-local static returned by reference, so Install can assign to it and every caller
  // sees the same slot.
  static MessagePresenter* presenter = nullptr;
  return presenter;
}

// The answer a box gives when closed without a choice: mbYesNo gives mrNo, mbOKCancel gives
// mrCancel.
int cancelAnswer(TMsgDlgButtons buttons) {
  if (buttons & mbCancel) return mrCancel;
  if (buttons & mbNo) return mrNo;
  return mrOk;
}

QMessageBox::Icon iconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return QMessageBox::Warning;
    case mtError:
      return QMessageBox::Critical;
    case mtInformation:
      return QMessageBox::Information;
    case mtConfirmation:
      return QMessageBox::Question;
    case mtCustom:
      return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

int showBox(const MessageRequest& request) {
  QMessageBox box(iconOf(request.type), Messages::Caption(request.type), request.text, QMessageBox::NoButton,
                  QApplication::activeWindow());
  struct Choice {
    TMsgDlgBtn button;
    QMessageBox::ButtonRole role;
    int result;
  };
  const Choice choices[] = {{mbYes, QMessageBox::YesRole, mrYes},
                            {mbNo, QMessageBox::NoRole, mrNo},
                            {mbOK, QMessageBox::AcceptRole, mrOk},
                            {mbCancel, QMessageBox::RejectRole, mrCancel}};
  // A request with no buttons at all becomes a plain OK box.
  const TMsgDlgButtons buttons = request.buttons ? request.buttons : TMsgDlgButtons(mbOK);
  std::vector<std::pair<QAbstractButton*, int>> added;
  // Buttons are added in the fixed order Yes, No, OK, Cancel, whatever the order of the bits; the
  // first one added becomes the default, so Yes is the default in mbYesNoCancel.
  for (const Choice& choice : choices) {
    if (!(buttons & choice.button)) continue;
    QPushButton* button = box.addButton(Messages::ButtonText(choice.button), choice.role);
    added.emplace_back(button, choice.result);
    // Escape presses the button whose result matches the close answer, so pressing Escape and
    // closing the box answer alike.
    if (choice.result == cancelAnswer(buttons)) box.setEscapeButton(button);
  }
  box.setDefaultButton(static_cast<QPushButton*>(added.front().first));
  box.exec();
  for (const auto& [button, result] : added) {
    if (box.clickedButton() == button) return result;
  }
  // Reached when the box closed without any of its added buttons being clicked.
  return cancelAnswer(buttons);
}

}  // namespace

int Messages::MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  const MessageRequest request{text, type, buttons};
  if (MessagePresenter* presenter = installed()) return presenter->Present(request);
  return showBox(request);
}

void Messages::ShowMessage(const QString& text) { MessageDlg(text, mtCustom, mbOK); }

MessagePresenter* Messages::Install(MessagePresenter* presenter) {
  MessagePresenter* previous = installed();
  installed() = presenter;
  return previous;
}

MessagePresenter* Messages::Installed() { return installed(); }

QString Messages::Caption(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return ResourceStrings::Get(QString::fromLatin1(texts::DialogWarning));
    case mtError:
      return ResourceStrings::Get(QString::fromLatin1(texts::DialogError));
    case mtInformation:
      return ResourceStrings::Get(QString::fromLatin1(texts::DialogInformation));
    case mtConfirmation:
      return ResourceStrings::Get(QString::fromLatin1(texts::DialogConfirmation));
    case mtCustom:
      return QApplication::applicationName();
  }
  return {};
}

QString Messages::ButtonText(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
      return ResourceStrings::Get(QString::fromLatin1(texts::DialogYes));
    case mbNo:
      return ResourceStrings::Get(QString::fromLatin1(texts::DialogNo));
    case mbOK:
      return ResourceStrings::Get(QString::fromLatin1(texts::DialogOK));
    case mbCancel:
      return ResourceStrings::Get(QString::fromLatin1(texts::DialogCancel));
  }
  return {};
}

MessageRecorder::MessageRecorder() : previous_(Messages::Install(this)) {}

MessageRecorder::~MessageRecorder() { Messages::Install(previous_); }

const MessageRecorder::Record& MessageRecorder::Last() const {
  if (records_.empty()) throw std::logic_error("Nenhuma mensagem foi registrada");
  return records_.back();
}

// Scripted answers are used first in, first out, one per request, and are returned as given even
// when the box has no such button.
int MessageRecorder::Present(const MessageRequest& request) {
  int answer;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  } else if (request.buttons & mbOK) {
    answer = mrOk;
  } else if (request.buttons & mbYes) {
    answer = mrYes;
  } else if (request.buttons & mbNo) {
    answer = mrNo;
  } else {
    answer = request.buttons & mbCancel ? mrCancel : mrOk;
  }
  records_.push_back({request.text, request.type, request.buttons, answer});
  return answer;
}

}  // namespace ui
