// The error dialog: the server's translation in the memo, the technical information on
// the clipboard, errors in a row, a translation that fails, and the silent abort.
#include "platform/ui/Exceptions.h"
#include "platform/ui/Messages.h"
#include "plugin/U_Datamodule_Library.h"
#include "plugin/U_Erro.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/plugin/ErroFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QTest>
#include <functional>
#include <memory>

using namespace plugintest;

namespace {

// What the dialog showed while it was up.
struct Shown {
  bool opened = false;
  bool isErrorDialog = false;
  QString memo;
  QString exibida;
  bool memoFocused = false;
  bool memoReadOnly = false;
  bool frameless = false;
  QSize size;
};

}  // namespace

class ErroTest : public QObject {
  Q_OBJECT

  std::unique_ptr<SyncedModule> session;

  // Runs `raise`; while the dialog is up, notes what it shows, runs `act` on it and
  // closes it with Enter in the memo (the shortcut of "Fechar").
  Shown whileShown(const std::function<void()>& raise, const std::function<void(TF_Erro&)>& act = {}) {
    Shown shown;
    uitest::ModalWatchdog watchdog;
    uitest::WhenModal([&](QWidget& modal) {
      shown.opened = true;
      auto* dialog = qobject_cast<TF_Erro*>(&modal);
      shown.isErrorDialog = dialog && dialog == F_Erro;
      if (!dialog) {
        modal.close();
        return;
      }
      shown.memo = dialog->Memo1->Text();
      shown.exibida = dialog->MensagemExibida();
      shown.memoFocused = dialog->ActiveControl() == dialog->Memo1;
      shown.memoReadOnly = dialog->Memo1->ReadOnly();
      shown.frameless = dialog->windowFlags().testFlag(Qt::FramelessWindowHint);
      shown.size = dialog->size();
      if (act) act(*dialog);
      QTest::keyClick(dialog->Memo1, Qt::Key_Return);
    });
    raise();
    if (watchdog.Fired()) shown.opened = false;  // not closed by Enter: a failure below
    return shown;
  }

  // The memo's context menu, opened with the mouse and its item clicked.
  static void copyTechnicalInformation(TF_Erro& dialog) {
    QWidget* viewport = dialog.Memo1->viewport();
    const QPoint at(10, 10);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
    ui::TPopupMenu* menu = dialog.PopupMenu1;
    // Checked afterwards through the clipboard: no assertions inside the modal loop.
    if (!menu->isVisible()) return;
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(dialog.Copiarinformaestcnicas1).center());
  }

 private slots:
  void init() {
    session = std::make_unique<SyncedModule>();
    QApplication::clipboard()->clear();
  }

  void cleanup() {
    session.reset();
    uitest::HideAllWindows();
  }

  void theDialogIsTheBorderlessWindowDescribed() {
    QVERIFY(F_Erro);
    QCOMPARE(F_Erro->Caption(), QString("Mensagem"));
    QCOMPARE(F_Erro->ClientWidth(), 479);
    QCOMPARE(F_Erro->ClientHeight(), 208);
    QCOMPARE(F_Erro->Position(), ui::poScreenCenter);
    QCOMPARE(F_Erro->BorderStyle(), ui::bsNone);
    QCOMPARE(F_Erro->Image1->Width(), 479);
    QCOMPARE(F_Erro->Image2->Left(), 164);
    QCOMPARE(F_Erro->Image2->Top(), 14);
    QVERIFY(!F_Erro->Image1->Picture().isNull());
    QVERIFY(!F_Erro->Image2->Picture().isNull());
    QCOMPARE(
        QRect(F_Erro->Memo1->Left(), F_Erro->Memo1->Top(), F_Erro->Memo1->Width(), F_Erro->Memo1->Height()),
        QRect(159, 71, 305, 90));
    QCOMPARE(F_Erro->Memo1->PopupMenu(), F_Erro->PopupMenu1);
    QCOMPARE(F_Erro->SpeedButton1->Caption(), QString("&OK"));
    QCOMPARE(F_Erro->Copiarinformaestcnicas1->Caption(), QString::fromUtf8("Copiar informações técnicas"));
    QCOMPARE(F_Erro->Fechar1->Caption(), QString("Fechar"));
  }

  void theMemoShowsTheServersTranslation() {
    struct Case {
      const char* raw;
      const char* shown;  // lines as copied, CR LF between them
    };
    const Case cases[] = {
        {"ORA-00942: table or view does not exist", "Tabela ou visão inexistente no banco de dados."},
        // An application error is its own message, up to the end of its line.
        {"ORA-20001: Empresa 9 não cadastrada.\nORA-06512: at line 1", "Empresa 9 não cadastrada."},
        // Text without an error code comes back as it was; its line breaks become CR LF.
        {"Falha na leitura\nsegunda linha\r\nterceira", "Falha na leitura\r\nsegunda linha\r\nterceira"},
        // A code the server has no message for: the raw text.
        {"ORA-12345: something odd", "ORA-12345: something odd"},
    };
    for (const Case& c : cases) {
      const Shown shown = whileShown([&] { session->RaiseDatabaseError(QString::fromUtf8(c.raw)); });
      QVERIFY2(shown.opened && shown.isErrorDialog, c.raw);
      QCOMPARE(shown.exibida, QString::fromUtf8(c.shown));
      QVERIFY(shown.memoFocused);
      QVERIFY(shown.memoReadOnly);
      QVERIFY(shown.frameless);
      QCOMPARE(shown.size, QSize(479, 208));
      QCOMPARE(F_Erro->sMensagemTecnica, QString::fromUtf8(c.raw));
      QVERIFY(!F_Erro->isVisible());
      QCOMPARE(F_Erro->ModalResult(), int(ui::mrOk));
    }
  }

  void theOkButtonClosesTheDialog() {
    uitest::ModalWatchdog watchdog;
    bool clicked = false;
    uitest::WhenModal([&](QWidget& modal) {
      auto* dialog = qobject_cast<TF_Erro*>(&modal);
      if (!dialog) return;
      QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
      clicked = true;
    });
    session->RaiseDatabaseError("ORA-00001: unique constraint violated");
    QVERIFY(clicked);
    QVERIFY(!watchdog.Fired());
    QCOMPARE(F_Erro->ModalResult(), int(ui::mrOk));
  }

  void copyingPutsFiveLinesEachEndedByCrLf() {
    const Shown shown =
        whileShown([&] { session->RaiseDatabaseError("ORA-00942: table or view does not exist"); },
                   copyTechnicalInformation);
    QVERIFY(shown.opened);
    const QString expected = QString::fromUtf8(
        "****** Mensagem Exibida ******\r\n"
        "Tabela ou visão inexistente no banco de dados.\r\n"
        "\r\n"
        "****** Mensagem Técnica ******\r\n"
        "ORA-00942: table or view does not exist\r\n");
    QCOMPARE(QApplication::clipboard()->text(), expected);
  }

  void aMessageOfSeveralLinesKeepsItsBreaksInTheCopy() {
    const Shown shown =
        whileShown([&] { session->RaiseDatabaseError("primeira\nsegunda"); }, copyTechnicalInformation);
    QVERIFY(shown.opened);
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied, QString::fromUtf8("****** Mensagem Exibida ******\r\nprimeira\r\nsegunda\r\n\r\n"
                                       "****** Mensagem Técnica ******\r\nprimeira\nsegunda\r\n"));
  }

  void theSecondErrorReplacesTheFirst() {
    const Shown first =
        whileShown([&] { session->RaiseDatabaseError("ORA-00001: unique constraint violated"); });
    const Shown second = whileShown([&] { session->RaiseDatabaseError("ORA-01403: no data found"); },
                                    copyTechnicalInformation);
    QVERIFY(first.opened && second.opened);
    QCOMPARE(first.exibida,
             QString::fromUtf8("Registro já cadastrado: já existe um registro com esta chave."));
    QCOMPARE(second.exibida, QString::fromUtf8("Nenhum registro encontrado."));
    QVERIFY(second.memoFocused);
    QCOMPARE(F_Erro->sMensagemTecnica, QString("ORA-01403: no data found"));
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    QCOMPARE(lines.size(), 6);  // five lines, each ended by CR LF
    QCOMPARE(lines[1], QString::fromUtf8("Nenhum registro encontrado."));
    QCOMPARE(lines[4], QString("ORA-01403: no data found"));
  }

  // An error raised while the dialog is up: the dialog keeps its own, the new one comes
  // in an error box of its own.
  void anErrorWhileTheDialogIsUpComesInABoxOfItsOwn() {
    ui::MessageRecorder messages;
    const Shown shown =
        whileShown([&] { session->RaiseDatabaseError("ORA-00001: unique constraint violated"); },
                   [&](TF_Erro&) { session->RaiseDatabaseError("ORA-01403: no data found"); });
    QVERIFY(shown.opened);
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().text, QString("Nenhum registro encontrado."));
    QCOMPARE(messages.Last().type, ui::mtError);
    QCOMPARE(F_Erro->sMensagemTecnica, QString("ORA-00001: unique constraint violated"));
    QCOMPARE(F_Erro->MensagemExibida(),
             QString::fromUtf8("Registro já cadastrado: já existe um registro com esta chave."));
  }

  // Nothing may vanish: with the connection gone the dialog shows the raw text.
  void aFailingTranslationShowsTheRawText() {
    ui::MessageRecorder messages;
    db::Database& database = DataModule_Library->Database1;
    database.SetHandle(nullptr);
    database.Params().clear();  // nothing to log in with
    const Shown shown =
        whileShown([&] { session->RaiseDatabaseError("ORA-03113: end-of-file on communication channel"); });
    QVERIFY(shown.opened && shown.isErrorDialog);
    QCOMPARE(shown.exibida, QString("ORA-03113: end-of-file on communication channel"));
    QCOMPARE(F_Erro->sMensagemTecnica, QString("ORA-03113: end-of-file on communication channel"));
    QCOMPARE(messages.Count(), 0);
  }

  void aSilentAbortShowsNothing() {
    ui::MessageRecorder messages;
    ModalCloser closer;
    session->Raise(ui::EAbort());
    // Even handed to the handler directly, it is dropped before the dialog.
    session->Module().Application().HandleException(ui::EAbort());
    QCoreApplication::processEvents();
    QVERIFY(closer.Titles().isEmpty());
    QCOMPARE(messages.Count(), 0);
    QVERIFY(F_Erro->sMensagemTecnica.isEmpty());
  }

  // Any exception of a handler, not only the database's, is translated and shown.
  void anyOtherErrorIsShownToo() {
    const Shown shown = whileShown([&] { session->Raise(std::runtime_error("Arquivo não encontrado")); });
    QVERIFY(shown.opened && shown.isErrorDialog);
    QCOMPARE(shown.exibida, QString::fromUtf8("Arquivo não encontrado"));
  }
};

ERP_QT_TEST(ErroTest);

#include "ErroTest.moc"
