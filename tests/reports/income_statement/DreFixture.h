#pragma once
// dre run as a program on the statements' fixture: March 2023 of company 1, with a
// purchase, a sale and a payment, seen by the system user DRE.
#include "tests/reports/income_statement/StatementsFixture.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <optional>

#include <gtest/gtest.h>

namespace income_statement::testing {

struct Result {
  int exitCode = -1;
  QString err;
  QByteArray out;
};

class DreTest : public StatementsTest {
 protected:
  void SetUp() override {
    StatementsTest::SetUp();
    // dre connects as the system user; this one may see companies 1 and 2.
    Script(
        QStringLiteral("insert into norva.usuario_empresa (usuario, codigo_empresa) values ('DRE', 1);\n"
                       "insert into norva.usuario_empresa (usuario, codigo_empresa) values ('DRE', 2)"));
    // March 2023 in company 1: a closed purchase of 10 x 8,00 and a sale of 4 x 25,00 of
    // material 1 (group 100), and a payment of 30,00 of a title due in the period.
    Movement(1001, 10, Day(2023, 1, 10), 5);
    Cost(1001, 1, Day(2023, 1, 10), 6);
    Movement(1001, 10, Day(2023, 3, 5), 15);
    Movement(1001, 10, Day(2023, 3, 20), 11);
    PurchaseInvoice(1, 1, "F", Day(2023, 3, 5));
    Add(PurchaseItem{.invoice = 1, .material = 1001, .quantidade = 10, .mercadoria = 80});
    SalesInvoice(1, 1, "N", Day(2023, 3, 20));
    Add(SalesLine{.invoice = 1, .produto = 1, .material = 1001, .quantidade = 4, .peso = 4, .valor = 100});
    Add(Payable{.titulo = 1,
                .valor = 30,
                .vencimento = Day(2023, 3, 25),
                .emissao = Day(2023, 3, 1),
                .criacao = Day(2023, 3, 1)});
    CostSplit(1, 502, {}, 30);
    Add(Payment{.titulo = 1, .data = Day(2023, 3, 25), .liquido = 30});
  }

  QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

  // `settings`: more NAME=value environment settings for the run (a full disk, for one);
  // `user`: the USER the run sees, none for USER unset.
  Result dre(QStringList args, const QStringList& settings = {},
             const std::optional<QString>& user = QStringLiteral("dre")) {
    // The fixture's connection is closed so that dre finds the file as a user leaves it.
    chain_.reset();
    database_.reset();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (user)
      environment.insert(QStringLiteral("USER"), *user);
    else
      environment.remove(QStringLiteral("USER"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    for (const QString& setting : settings)
      environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    if (!args.contains(QStringLiteral("--database"))) args = QStringList{"--database", path("erp.db")} + args;
    for (QString& arg : args) arg.replace(QStringLiteral("{dir}"), dir_.path());
    process.start(QStringLiteral(DRE_PROGRAM), args);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError()), process.readAllStandardOutput()};
  }

 public:
  // March 2023 in company 1, warehouse 10; an option in `more` takes the place of its
  // default.
  static QStringList march(const QStringList& more = {}) {
    const QStringList defaults{"--from",     "01/03/2023", "--to", "31/03/2023",   "--base-date",
                               "30/04/2023", "--company",  "1",    "--warehouses", "10"};
    QStringList args;
    for (qsizetype i = 0; i < defaults.size(); i += 2) {
      if (!more.contains(defaults[i])) args << defaults[i] << defaults[i + 1];
    }
    return args + more;
  }

 protected:
  // The folder holds nothing but the database and what the test put there.
  QStringList leftovers() const {
    QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("erp.db"));
    return names;
  }
};

}  // namespace income_statement::testing
