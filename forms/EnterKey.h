#pragma once
// The Enter key of the module's windows, for forms that see keys first (KeyPreview): it
// moves to the next editor as Tab does; in a data grid it moves the selected column one
// to the right (from the last to the first) and leaves the key to the grid; in a memo it
// is left alone and starts a new line.
#include <QChar>

namespace ui {
class TForm;
}

namespace forms {

void HandleEnterKey(ui::TForm& form, QChar& key);

}  // namespace forms
