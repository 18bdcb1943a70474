#pragma once
// The built-in texts of our own controls and dialogs (message box captions and
// buttons, the date edit's buttons), looked up by key when they are shown. The
// localizer and the window translators replace them; Reset brings back the
// Portuguese defaults.
#include <QString>
#include <QStringList>

namespace ui::texts {

// Keys, as they appear in the localizer's file.
inline constexpr char DialogWarning[] = "Dialog.Warning";            // "Aviso"
inline constexpr char DialogError[] = "Dialog.Error";                // "Erro"
inline constexpr char DialogInformation[] = "Dialog.Information";    // "Informação"
inline constexpr char DialogConfirmation[] = "Dialog.Confirmation";  // "Confirmação"
inline constexpr char DialogOK[] = "Dialog.OK";                      // "OK"
inline constexpr char DialogYes[] = "Dialog.Yes";                    // "Sim"
inline constexpr char DialogNo[] = "Dialog.No";                      // "Não"
inline constexpr char DialogCancel[] = "Dialog.Cancel";              // "Cancelar"
inline constexpr char DateEditToday[] = "DateEdit.Today";            // "Hoje"
inline constexpr char DateEditClear[] = "DateEdit.Clear";            // "Limpar"

}  // namespace ui::texts

namespace ui {

class ResourceStrings {
 public:
  // The current text; the key itself when it has neither a text nor a default.
  static QString Get(const QString& key);
  static QString Default(const QString& key);
  // Any key may be set; unknown ones are kept for whoever asks for them.
  static void Set(const QString& key, const QString& text);
  static void Reset(const QString& key);
  static void ResetAll();
  static QStringList Keys();  // the keys that have a default
};

}  // namespace ui
