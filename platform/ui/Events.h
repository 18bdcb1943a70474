#pragma once
// The event types the module's windows assign handlers to. An event is a plain
// std::function member of a control: copying it keeps the handler, assigning an empty
// function unhooks it, exactly as the windows save and swap their handlers.
#include <QChar>
#include <QFlags>
#include <QObject>
#include <cstdint>
#include <functional>
#include <variant>

namespace ui {

// Every component is a Qt object; a handler's Sender is compared by address.
using TObject = QObject;
using Word = std::uint16_t;

enum TShiftFlag { ssShift = 0x1, ssAlt = 0x2, ssCtrl = 0x4 };
using TShiftState = QFlags<TShiftFlag>;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TColumn;

using TNotifyEvent = std::function<void(TObject* Sender)>;
// Key: a virtual key code (Keys.h); setting it to 0 consumes the key.
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
// Key: the typed character (13 for Enter); setting it to 0 consumes it.
using TKeyPressEvent = std::function<void(TObject* Sender, QChar& Key)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
// The clicked column of a data grid's title click (DBGrid.h).
using TDBGridClickEvent = std::function<void(TColumn& Column)>;

// A handler of any of the event types above, and a reference to an event member:
// what binding by name moves from a form's handler registry onto a control.
using THandler = std::variant<TNotifyEvent, TKeyEvent, TKeyPressEvent, TCloseEvent, TDBGridClickEvent>;
using TEventRef = std::variant<std::monostate, TNotifyEvent*, TKeyEvent*, TKeyPressEvent*, TCloseEvent*,
                               TDBGridClickEvent*>;

// Assigns the handler to the event; false when their types differ. A notify handler
// also serves a title-click event: its Sender is then the clicked column.
bool AssignHandler(const TEventRef& event, const THandler& handler);

}  // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::TShiftState)
