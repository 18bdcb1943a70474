#pragma once
// Message dialogs, all through one service so that tests can put a recorder in place
// of the real boxes. Captions and button texts come from ResourceStrings (Portuguese
// unless a translator or the localizer replaced them).
#include <QString>
#include <deque>
#include <vector>

namespace ui {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned { mbYes = 0x1, mbNo = 0x2, mbOK = 0x4, mbCancel = 0x8 };
using TMsgDlgButtons = unsigned;  // an or-ed set of TMsgDlgBtn
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
inline constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;

// What a modal window or dialog ends with.
enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
};

struct MessageRequest {
  QString text;
  TMsgDlgType type = mtCustom;
  TMsgDlgButtons buttons = mbOK;
};

// Shows a message and returns the modal result of the button chosen.
class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  virtual int Present(const MessageRequest& request) = 0;
};

class Messages {
 public:
  // The result is mrOk, mrYes, mrNo or mrCancel. A box closed without a choice answers
  // as its cancel button would: Cancel, else No, else OK.
  static int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons);
  // A plain box with an OK button and no icon.
  static void ShowMessage(const QString& text);

  // Replaces the presenter (null: the real message boxes); returns the previous one.
  static MessagePresenter* Install(MessagePresenter* presenter);
  static MessagePresenter* Installed();

  static QString Caption(TMsgDlgType type);
  static QString ButtonText(TMsgDlgBtn button);
};

inline int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  return Messages::MessageDlg(text, type, buttons);
}
inline void ShowMessage(const QString& text) { Messages::ShowMessage(text); }

// Stands in for the message boxes while it lives: records every request and answers
// from a script. Without a scripted answer it chooses OK or Yes, whichever the box has,
// else its first button.
class MessageRecorder : public MessagePresenter {
 public:
  struct Record {
    QString text;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    int answer;
  };

  MessageRecorder();
  ~MessageRecorder() override;  // puts the previous presenter back
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  void Answer(int modalResult) { answers_.push_back(modalResult); }
  const std::vector<Record>& Records() const { return records_; }
  int Count() const { return static_cast<int>(records_.size()); }
  const Record& Last() const;  // std::logic_error when nothing was recorded
  void Clear() { records_.clear(); }

  int Present(const MessageRequest& request) override;

 private:
  MessagePresenter* previous_;
  std::deque<int> answers_;
  std::vector<Record> records_;
};

}  // namespace ui
