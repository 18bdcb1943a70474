/*
 * Translates Qt key events into virtual key codes and modifier sets for key handlers. It also
 * converts menu shortcuts (a key code in the low byte plus scShift/scCtrl/scAlt bits) to and from
 * text such as "Ctrl+L". TextToShortCut and ShortCutToText share kKeyNames, so a named key's text
 * reads back as it was written: "Esc" gives 27 and 27 gives "Esc".
 */
#include "platform/ui/Keys.h"

#include "platform/ui/Exceptions.h"

#include <QKeyEvent>
#include <array>
#include <cstring>
#include <utility>

namespace ui {

namespace {

// Named keys with their texts, in the spelling a form description uses.
constexpr std::array<std::pair<Word, const char*>, 20> kKeyNames{{
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},        {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},    {VK_END, "End"},
    {VK_HOME, "Home"},   {VK_LEFT, "Left"},      {VK_UP, "Up"},        {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},   {VK_INSERT, "Ins"},     {VK_DELETE, "Del"},   {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"},   {VK_SUBTRACT, "Num -"}, {VK_DIVIDE, "Num /"}, {VK_DECIMAL, "Num ."},
}};

// Used only when the event has KeypadModifier: keypad 7 gives VK_NUMPAD0 + 7 = 103, and a keypad
// comma counts as the decimal key.
Word keypadKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<Word>(VK_NUMPAD0 + (key - Qt::Key_0));
  switch (key) {
    case Qt::Key_Asterisk:
      return VK_MULTIPLY;
    case Qt::Key_Plus:
      return VK_ADD;
    case Qt::Key_Minus:
      return VK_SUBTRACT;
    case Qt::Key_Slash:
      return VK_DIVIDE;
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return VK_DECIMAL;
    default:
      return 0;
  }
}

}  // namespace

Word VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  if (event.modifiers().testFlag(Qt::KeypadModifier)) {
    // A keypad key without a numpad code falls through to the ordinary mapping below.
    if (const Word pad = keypadKey(key)) return pad;
  }
  // Letters and digits use their upper-case character codes: Qt::Key_L gives 76, F3 gives 112 + 2
  // = 114.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<Word>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<Word>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Backtab (Shift+Tab) is the Tab key with Shift held.
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      return 0;
  }
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  TShiftState shift;
  if (modifiers.testFlag(Qt::ShiftModifier)) shift |= ssShift;
  if (modifiers.testFlag(Qt::AltModifier)) shift |= ssAlt;
  if (modifiers.testFlag(Qt::ControlModifier)) shift |= ssCtrl;
  return shift;
}

TShortCut ShortCut(Word key, TShiftState shift) {
  // Only the low byte of the key is kept. 'L' (76) with ssCtrl gives 0x4000 | 76.
  TShortCut result = key & 0xFF;
  if (shift.testFlag(ssShift)) result |= scShift;
  if (shift.testFlag(ssCtrl)) result |= scCtrl;
  if (shift.testFlag(ssAlt)) result |= scAlt;
  return result;
}

TShortCut TextToShortCut(const QString& text) {
  QString rest = text.trimmed();
  if (rest.isEmpty()) return 0;
  TShortCut modifiers = 0;
  const std::array<std::pair<const char*, TShortCut>, 3> prefixes{
      {{"Ctrl+", scCtrl}, {"Shift+", scShift}, {"Alt+", scAlt}}};
  // Prefixes are stripped again until none is left, so "Shift+Ctrl+X" and "Ctrl+Shift+X" give the
  // same code, and a repeated prefix only sets its bit again.
  for (bool found = true; found;) {
    found = false;
    for (const auto& [prefix, bit] : prefixes) {
      // A prefix is stripped only when something follows it, so "Ctrl+" alone keeps its text,
      // matches no key and throws.
      if (rest.startsWith(QLatin1String(prefix), Qt::CaseInsensitive) && rest.size() > int(strlen(prefix))) {
        modifiers |= bit;
        rest = rest.mid(int(strlen(prefix)));
        found = true;
      }
    }
  }
  for (const auto& [key, name] : kKeyNames) {
    if (rest.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return modifiers | key;
  }
  // Long spellings accepted besides the kKeyNames ones.
  if (rest.compare(QLatin1String("Escape"), Qt::CaseInsensitive) == 0) return modifiers | VK_ESCAPE;
  if (rest.compare(QLatin1String("Return"), Qt::CaseInsensitive) == 0) return modifiers | VK_RETURN;
  if (rest.compare(QLatin1String("Delete"), Qt::CaseInsensitive) == 0) return modifiers | VK_DELETE;
  // A single ASCII letter or digit is upper-cased: "l" and "L" both give 76.
  if (rest.size() == 1 && rest[0].isLetterOrNumber() && rest[0].unicode() < 128) {
    return modifiers | static_cast<Word>(rest[0].toUpper().unicode());
  }
  // "F1" to "F24" map onto VK_F1..VK_F1+23. "F0", "F25" or "Fx" fall through to the throw; a lone
  // "F" was already taken as a letter above.
  if (rest.size() >= 2 && rest[0].toUpper() == QLatin1Char('F')) {
    bool ok = false;
    const int number = rest.mid(1).toInt(&ok);
    if (ok && number >= 1 && number <= 24) return modifiers | static_cast<Word>(VK_F1 + number - 1);
  }
  throw EFormDescriptionError(QStringLiteral("Tecla de atalho inválida: '%1'").arg(text));
}

QString ShortCutToText(TShortCut shortCut) {
  const Word key = shortCut & 0xFF;
  // A code with modifier bits but no key still gives no text.
  if (key == 0) return {};
  QString name;
  for (const auto& [code, text] : kKeyNames) {
    if (code == key) name = QLatin1String(text);
  }
  if (name.isEmpty()) {
    // Keys without a name or character are shown as F-keys, letters or digits, or else as "#" and
    // the number.
    if (key >= VK_F1 && key <= VK_F1 + 23) {
      name = QStringLiteral("F%1").arg(key - VK_F1 + 1);
    } else if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
      name = QChar(key);
    } else {
      name = QStringLiteral("#%1").arg(key);
    }
  }
  QString prefix;
  // Modifiers always come out in the order Ctrl, Shift, Alt, so 0x4000 | 76 gives "Ctrl+L".
  if (shortCut & scCtrl) prefix += QStringLiteral("Ctrl+");
  if (shortCut & scShift) prefix += QStringLiteral("Shift+");
  if (shortCut & scAlt) prefix += QStringLiteral("Alt+");
  return prefix + name;
}

}  // namespace ui
