/*
 * Builds the SQL texts of the window's search dialogs by filling whole numbers and quoted literals
 * into fixed statement templates with QString::arg. The two account searches share one template
 * that takes extra filter lines; the two group searches share the kGruposAtivos head and add their
 * own filters and tail. Families and groups get their kind filter from one helper, an exists test
 * whose union branch lets kind 'T' pass every row. A filter whose value is 0 becomes an empty
 * string, so its placeholder adds nothing to the statement.
 */
#include "reports/income_statement/ParameterSearches.h"

#include <QStringList>

namespace income_statement::parametros {

namespace {

// Plain decimal digits with no locale grouping, so the value parses as an SQL number: 1234 gives
// "1234", never "1.234".
QString numero(std::int64_t value) { return QString::number(value); }

// A text as a string literal, its quotes doubled.
QString literal(const QString& text) {
  QString quoted = text;
  // Doubling each single quote keeps the text a single SQL literal: O'Neil becomes 'O''Neil'.
  quoted.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The kind test: K = 'T' keeps everything; 'P' needs a material of kind 'P'; 'M' a
// material of any other kind. `materiais` restricts v_material m to the family (and
// group) at hand.
QString testeDoTipo(const QString& tipo, const QString& materiais) {
  // The kind literal fills all three %2 places. Both texts go in through one arg call, so a '%2'
  // inside `materiais` is not rescanned as a placeholder.
  const QString k = literal(tipo);
  // For 'M' or 'P', only a material matching `materiais` and the kind satisfies the exists. The
  // dual branch yields a row only when the kind is 'T', so under 'T' a family or group passes even
  // when it has no material.
  return QStringLiteral(
             "exists (select 1 from norva_mat.v_material m\n"
             "         where %1\n"
             "           and ((%2 = 'M' and m.tipo_material <> 'P') or (%2 = 'P' and m.tipo_material = "
             "'P'))\n"
             "        union all\n"
             "        select 1 from norva.dual where %2 = 'T')")
      .arg(materiais, k);
}

// The company code fills both %1 places: the company's own accounts, and those of companies that
// have it as codigo_empresa_filial. Only accounts for which possui_filhos returns 0 are listed.
// `filtrosExtras` is pasted just before the order by, so it must be whole lines that end in a
// newline.
QString contas(std::int64_t empresa, const QString& filtrosExtras) {
  const QString codigo = numero(empresa);
  return QStringLiteral(
             "select tmp.conta \"Conta\", tmp.classificacao \"Classificação\", tmp.descricao \"Descrição\"\n"
             "from (select conta, classificacao, descricao\n"
             "        from norva_fis.conta_contabil\n"
             "       where norva_fis.pkg_conta_contabil.possui_filhos(codigo_conta_contabil) = 0\n"
             "         and ((codigo_empresa = %1) or\n"
             "              (codigo_empresa in (select codigo_empresa\n"
             "                                    from norva_fis.filial\n"
             "                                   where codigo_empresa_filial = %1)))\n"
             "         and ativa = 1\n"
             "%2"
             "       order by classificacao) tmp")
      .arg(codigo, filtrosExtras);
}

// " and  g.codigo_familia = <familia>" when a family is chosen (not 0).
QString daFamilia(std::int64_t familia) {
  // A whole line with its trailing newline, or an empty string for 0, so the %2 place of a group
  // template then adds no filter.
  return familia != 0 ? QStringLiteral(" and  g.codigo_familia = ") + numero(familia) + QLatin1Char('\n')
                      : QString();
}

// The head of both group searches: the active groups with their families' names.
const char* const kGruposAtivos =
    "select tmp.codigo_grupo \"Código\", tmp.nome \"Descrição\"\n"
    "from (select g.codigo_grupo, g.nome, g.codigo_familia, f.nome descricao_familia\n"
    "        from norva_mat.grupo g\n"
    "        left join norva_mat.familia f on f.codigo_familia = g.codigo_familia\n"
    "       where g.ativo = 1\n";

}  // namespace

// No extra filter; the template's %2 becomes empty.
QString ContasContabeis(std::int64_t empresa) { return contas(empresa, QString()); }

// Leaves out the current account and every account whose number is already in keyed list 2.
QString ContasADesconsiderar(std::int64_t empresa, std::int64_t contaAtual) {
  return contas(empresa, QStringLiteral("         and conta <> %1\n"
                                        "         and not exists (select 1 from norva.clausula_in c where "
                                        "c.chave = 2 and c.numero = conta_contabil.conta)\n")
                             .arg(numero(contaAtual)));
}

// The kind test ties v_material to the outer familia row by its table name. The '<Todas>' row,
// code 0, is appended with union all and sorted by code together with the families.
QString Familias(const QString& tipo) {
  return QStringLiteral(
             "select tmp.codigo_familia \"Código\", tmp.nome \"Descrição\"\n"
             "from (select codigo_familia, nome\n"
             "        from norva_mat.familia\n"
             "       where %1\n"
             "      union all\n"
             "      select 0 codigo_familia, '<Todas>' nome from norva.dual\n"
             "      order by 1) tmp")
      .arg(testeDoTipo(tipo, QStringLiteral("m.codigo_familia = familia.codigo_familia")));
}

// The kind test matches on the group code and on the family code of the left-joined f. A group
// with no matching family row therefore passes only under 'T'. The order by 3, 1 sorts by family
// code, then group code.
QString Grupos(const QString& tipo, std::int64_t familia) {
  return QString::fromUtf8(kGruposAtivos) +
         QStringLiteral(
             "         and %1\n"
             "%2"
             "      UNION ALL\n"
             "      select 0 codigo_grupo, '<Todos>' nome, null codigo_familia, null descricao_familia\n"
             "        from norva.dual\n"
             "      order by 3, 1) tmp")
             .arg(testeDoTipo(tipo, QStringLiteral("m.codigo_familia = f.codigo_familia and m.codigo_grupo = "
                                                   "g.codigo_grupo")),
                  daFamilia(familia));
}

// For company 0 the company line is dropped, so only the permission function, keyed list 1 and the
// active flag restrict the warehouses.
QString Almoxarifados(std::int64_t empresa) {
  const QString daEmpresa =
      empresa != 0 ? QStringLiteral(" and  codigo_empresa = ") + numero(empresa) + QLatin1Char('\n')
                   : QString();
  return QStringLiteral(
             "select tmp.codigo_almoxarifado \"Código\", tmp.nome \"Descrição\"\n"
             "from (select codigo_almoxarifado, nome, ativo\n"
             "        from norva_mat.almoxarifado\n"
             "       where norva.permissao_empresa(codigo_empresa) = 1\n"
             "         and not exists (select 1 from norva.clausula_in c where c.chave = 1 and c.numero = "
             "almoxarifado.codigo_almoxarifado)\n"
             "%1"
             "         and ativo = 1\n"
             "       order by codigo_almoxarifado asc) tmp")
      .arg(daEmpresa);
}

// Takes no parameters, so every call returns the same text.
QString CategoriasCompra() {
  return QStringLiteral(
      "select tmp.sequencial_categoria_entrada \"Código\", tmp.descricao \"Descrição\"\n"
      "from (select sequencial_categoria_entrada, descricao\n"
      "        from norva_mat.categoria_nota_entrada\n"
      "       where not exists (select 1 from norva.clausula_in c where c.chave = 4 and c.numero = "
      "categoria_nota_entrada.sequencial_categoria_entrada)\n"
      "         and ativa = 1\n"
      "       order by sequencial_categoria_entrada asc) tmp");
}

QString GruposADesconsiderar(std::int64_t grupoAtual, std::int64_t familia) {
  return QString::fromUtf8(kGruposAtivos) +
         QStringLiteral(
             "         and g.codigo_grupo <> %1\n"
             "         and not exists (select 1 from norva.clausula_in c where c.chave = 3 and c.numero = "
             "g.codigo_grupo)\n"
             "%2"
             "       order by g.codigo_familia,g.codigo_grupo) tmp")
             .arg(numero(grupoAtual), daFamilia(familia));
}

}  // namespace income_statement::parametros
