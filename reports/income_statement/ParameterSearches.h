#pragma once
// The statements of the window's search buttons. Each button builds its text from the
// window's current values; the values are written in as literals: whole numbers from
// the fields' values (never their display texts, which may carry thousands separators)
// and the kind of group as a quoted literal. The captions the dialogs show are the
// outer select's aliases.
#include <QString>
#include <cstdint>

namespace income_statement::parametros {

// Analytic, active accounts of the company or of a company that has it as a branch,
// by classification: "Conta", "Classificação", "Descrição".
QString ContasContabeis(std::int64_t empresa);

// Families with a material of the kind ("T" every family), and the row 0 "<Todas>":
// "Código", "Descrição".
QString Familias(const QString& tipo);

// Active groups with a material of the kind, of the family unless it is 0, and the row
// 0 "<Todos>": "Código", "Descrição".
QString Grupos(const QString& tipo, std::int64_t familia);

// Active warehouses the user may see, of the company unless it is 0, that are not in
// keyed list 1: "Código", "Descrição".
QString Almoxarifados(std::int64_t empresa);

// Active purchase categories not in keyed list 4: "Código", "Descrição".
QString CategoriasCompra();

// The accounts of ContasContabeis other than `contaAtual` and not in keyed list 2.
QString ContasADesconsiderar(std::int64_t empresa, std::int64_t contaAtual);

// Active groups other than `grupoAtual`, of the family unless it is 0, not in keyed
// list 3, by family and code: "Código", "Descrição".
QString GruposADesconsiderar(std::int64_t grupoAtual, std::int64_t familia);

}  // namespace income_statement::parametros
