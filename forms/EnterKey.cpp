/*
 * Turns Enter into a move to the next control, except in grids, where it steps the selected column
 * and wraps to the first, and in memos.
 */
#include "forms/EnterKey.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"

namespace forms {

void HandleEnterKey(ui::TForm& form, QChar& key) {
  if (key != QChar(13)) return;
  ui::TControl* active = form.ActiveControl();
  if (auto* grid = dynamic_cast<ui::TDBGrid*>(active)) {
    grid->SetSelectedIndex(grid->SelectedIndex() < grid->FieldCount() - 1 ? grid->SelectedIndex() + 1 : 0);
    return;
  }
  if (dynamic_cast<ui::TMemo*>(active)) return;
  key = QChar(0);
  form.SelectNext();
}

}  // namespace forms
