#pragma once
// Virtual key codes as the module's handlers test them (VK_RETURN 13, VK_F3 114, ...),
// their mapping from Qt keys, and menu shortcuts (a key code plus modifier bits).
#include "platform/ui/Events.h"

#include <QString>

class QKeyEvent;

namespace ui {

inline constexpr Word VK_BACK = 8;
inline constexpr Word VK_TAB = 9;
inline constexpr Word VK_RETURN = 13;
inline constexpr Word VK_SHIFT = 16;
inline constexpr Word VK_CONTROL = 17;
inline constexpr Word VK_MENU = 18;  // Alt
inline constexpr Word VK_ESCAPE = 27;
inline constexpr Word VK_SPACE = 32;
inline constexpr Word VK_PRIOR = 33;  // Page Up
inline constexpr Word VK_NEXT = 34;   // Page Down
inline constexpr Word VK_END = 35;
inline constexpr Word VK_HOME = 36;
inline constexpr Word VK_LEFT = 37;
inline constexpr Word VK_UP = 38;
inline constexpr Word VK_RIGHT = 39;
inline constexpr Word VK_DOWN = 40;
inline constexpr Word VK_INSERT = 45;
inline constexpr Word VK_DELETE = 46;
// '0'..'9' are 48..57 and 'A'..'Z' 65..90, as their characters.
inline constexpr Word VK_NUMPAD0 = 96;  // .. VK_NUMPAD9 = 105
inline constexpr Word VK_MULTIPLY = 106;
inline constexpr Word VK_ADD = 107;
inline constexpr Word VK_SUBTRACT = 109;
inline constexpr Word VK_DECIMAL = 110;
inline constexpr Word VK_DIVIDE = 111;
inline constexpr Word VK_F1 = 112;  // .. VK_F24 = 135
inline constexpr Word VK_F2 = 113;
inline constexpr Word VK_F3 = 114;
inline constexpr Word VK_F4 = 115;
inline constexpr Word VK_F5 = 116;
inline constexpr Word VK_F12 = 123;

// The virtual key of a Qt key event; 0 for keys without one.
Word VirtualKeyOf(const QKeyEvent& event);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);

// A menu shortcut: the key code in the low byte, modifiers in the high bits.
using TShortCut = Word;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

TShortCut ShortCut(Word key, TShiftState shift);
// "F3", "Esc", "Enter", "Ctrl+L", "Shift+Del"; "" is no shortcut (0). An unknown key
// name throws EFormDescriptionError.
TShortCut TextToShortCut(const QString& text);
// The text shown beside a menu item ("F3", "Esc", "Enter", "Ctrl+L"); "" for 0.
QString ShortCutToText(TShortCut shortCut);

}  // namespace ui
