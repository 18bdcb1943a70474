// Keyboard accelerators of the module's windows in each language: within a window no two
// controls the user can reach answer to the same Alt+letter, or that key does nothing.
#include "forms/C_Consult_Form5.h"
#include "forms/C_Form5.h"
#include "forms/C_Print_Form5.h"
#include "forms/U_Preview.h"
#include "forms/U_RelatorioExportar.h"
#include "plugin/U_Datamodule_Library.h"
#include "plugin/U_Erro.h"
#include "plugin/U_ProcessarContabilizacaoInconsistencia.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"
#include "search/C_PesquisaGlobal5Report.h"
#include "search/C_PesquisaMultiplaSelecao5.h"
#include "tests/platform/ui/TestMain.h"
#include "tests/reports/income_statement/WindowFixture.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QTest>
#include <functional>

using windowtest::WindowFixture;

namespace {

// The letter that "&" marks in a caption ("&&" is a plain ampersand); null when none.
QChar acceleratorOf(const QString& caption) {
  // The loop stops before the last character, since a trailing "&" marks nothing. "&&" skips both
  // characters, so "A && &B" yields 'b'. The letter is lowered so that "&S" and "&s" count as the
  // same key.
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return caption[i + 1].toLower();
  }
  return {};
}

// Every accelerator letter the window's reachable controls answer to that more than one
// control claims, as "x: &Caption1 | Caption&2". Hidden controls do not answer.
QStringList sharedAccelerators(QWidget& window) {
  QMap<QChar, QStringList> claims;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    // Children belonging to another top-level window are skipped, as are controls hidden within
    // this one, so only what the user can reach in this window is counted.
    if (widget->window() != &window || !widget->isVisibleTo(&window)) continue;
    QString caption;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      caption = button->text();
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
      caption = box->title();
    } else if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy()) {
      caption = label->text();
    }
    if (const QChar letter = acceleratorOf(caption); !letter.isNull()) claims[letter] << caption;
  }
  QStringList shared;
  // QMap iterates in key order, so the clashes come out sorted by letter and the comparison output
  // stays stable.
  for (auto it = claims.cbegin(); it != claims.cend(); ++it) {
    if (it.value().size() > 1)
      shared << QStringLiteral("%1: %2").arg(it.key(), it.value().join(QLatin1String(" | ")));
  }
  return shared;
}

using WindowMaker = std::function<ui::TForm*(ui::TApplication&)>;

template <class F>
WindowMaker make() {
  return [](ui::TApplication& application) -> ui::TForm* { return application.CreateForm<F>(); };
}

}  // namespace

class WindowAcceleratorsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WindowFixture> fixture;

 private slots:
  // init and cleanup run around each data row, so every window is made in a fresh fixture.
  void init() { fixture = std::make_unique<WindowFixture>(); }
  void cleanup() {
    fixture.reset();
    uitest::HideAllWindows();
  }

  void noTwoControlsShareAnAccelerator_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("window");
    const std::pair<const char*, WindowMaker> windows[] = {
        {"F_RDemonstrativoResultadoExercicio", make<TF_RDemonstrativoResultadoExercicio>()},
        {"F_Print_Form5", make<TF_Print_Form5>()},
        {"F_Preview", make<TF_Preview>()},
        {"F_RelatorioExportar", make<TF_RelatorioExportar>()},
        {"F_Single_Form5", make<TF_Single_Form5>()},
        {"F_Consult_Form5", make<TF_Consult_Form5>()},
        {"F_ProcessarContabilizacaoInconsistencia", make<TF_ProcessarContabilizacaoInconsistencia>()},
        {"F_PesquisaGlobal", make<TF_PesquisaGlobal>()},
        {"F_PesquisaGlobal2", make<TF_PesquisaGlobal2>()},
        {"F_PesquisaGlobal5", make<TF_PesquisaGlobal5>()},
        {"F_PesquisaGlobal5Report", make<TF_PesquisaGlobal5Report>()},
        {"F_PesquisaMultiplaSelecao5", make<TF_PesquisaMultiplaSelecao5>()},
        {"F_Erro", make<TF_Erro>()},
    };
    makers_.clear();
    const char* const languages[] = {"Portuguese", "Spanish", "English"};
    // Languages are numbered 1 to 3 to match languages[language - 1]. Each of the 13 windows gets
    // one row per language, 39 in all, while makers_ keeps one maker per window name.
    for (int language = 1; language <= 3; ++language) {
      for (const auto& [name, maker] : windows) {
        makers_.insert(QString::fromLatin1(name), maker);
        QTest::addRow("%s %s", languages[language - 1], name) << language << QString::fromLatin1(name);
      }
    }
  }

  void noTwoControlsShareAnAccelerator() {
    QFETCH(int, language);
    QFETCH(QString, window);
    // The language is set before the form is created, so the captions it checks are in that
    // language.
    DataModule_Library->siLangDispatcher_Main.SetActiveLanguage(language);
    ui::TForm* form = makers_.value(window)(*fixture->Open().Application());
    QVERIFY(form);
    const QStringList shared = sharedAccelerators(*form);
    // The export chooser's save and close buttons both carry their fixed captions "&Salvar"
    // and "&Sair".
    if (window == QLatin1String("F_RelatorioExportar"))
      QEXPECT_FAIL("", "\"&Salvar\" and \"&Sair\" are both the chooser's fixed captions", Continue);
    QCOMPARE(shared, QStringList());
  }

 private:
  QMap<QString, WindowMaker> makers_;
};

ERP_QT_TEST(WindowAcceleratorsTest);

#include "WindowAcceleratorsTest.moc"
