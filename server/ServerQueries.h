#pragma once
// The statements the server functions run. Each reading one finds its row through an
// index: one seek per call, whatever the size of the table.

namespace server::queries {

inline constexpr char kEmpresa[] =
    R"(SELECT CODIGO_EMPRESA FROM "NORVA_FIS.EMPRESA" WHERE CODIGO_EMPRESA = ?1)";

inline constexpr char kPermissaoEmpresa[] =
    R"(SELECT 1 FROM "NORVA.USUARIO_EMPRESA" WHERE USUARIO = ?1 AND CODIGO_EMPRESA = ?2)";

inline constexpr char kMensagemErro[] =
    R"(SELECT MENSAGEM FROM "NORVA.MENSAGEM_ERRO" WHERE CODIGO_ERRO = ?1)";

inline constexpr char kPossuiFilhos[] =
    R"(SELECT 1 FROM "NORVA_FIS.CONTA_CONTABIL" WHERE CODIGO_CONTA_CONTABIL_PAI = ?1 LIMIT 1)";

// The last movement of a material in a warehouse before a moment (the start of the day
// after the one asked for). A warehouse belongs to one company, so the company is read
// back and compared rather than searched.
inline constexpr char kSaldoEstoque[] =
    R"(SELECT SALDO_QUANTIDADE, CODIGO_EMPRESA FROM "NORVA_MAT.MOVIMENTO_ESTOQUE")"
    R"( WHERE CODIGO_MATERIAL = ?1 AND CODIGO_ALMOXARIFADO = ?2 AND DATA_MOVIMENTO < ?3)"
    R"( ORDER BY DATA_MOVIMENTO DESC, SEQUENCIAL_MOVIMENTO DESC LIMIT 1)";

inline constexpr char kCustoMedio[] = R"(SELECT CUSTO_MEDIO FROM "NORVA_MAT.CUSTO_MEDIO_MATERIAL")"
                                      R"( WHERE CODIGO_MATERIAL = ?1 AND CODIGO_EMPRESA = ?2 AND DATA < ?3)"
                                      R"( ORDER BY DATA DESC, SEQUENCIAL_CUSTO DESC LIMIT 1)";

// The factor of the unit asked for, when the material has one for it and it is not the
// material's stock unit; no row otherwise. The material is read only for a unit with a factor.
inline constexpr char kConversaoUnidade[] =
    R"(SELECT C.FATOR FROM "NORVA_MAT.CONVERSAO_UNIDADE" C)"
    R"( JOIN "NORVA_MAT.MATERIAL" M ON M.CODIGO_MATERIAL = C.CODIGO_MATERIAL)"
    R"( WHERE C.CODIGO_MATERIAL = ?1 AND C.UNIDADE_ORIGEM = ?2 AND M.UNIDADE_ESTOQUE <> ?2)";

inline constexpr char kSetting[] = R"(SELECT VALUE FROM "SYS$SETTINGS" WHERE NAME = ?1)";

// The whole pending list is copied by design: it is the list the user is about to see.
inline constexpr char kGravaInconsistencia[] =
    R"(INSERT INTO "NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")"
    R"( (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO))"
    R"( SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)"
    R"( FROM "NORVA_FIS.INCONSISTENCIA_PENDENTE" ORDER BY SEQUENCIAL_INCONSISTENCIA)";

inline constexpr char kZeraInconsistencia[] = R"(DELETE FROM "NORVA_FIS.INCONSISTENCIA_PENDENTE")";

struct NamedQuery {
  const char* name;
  const char* sql;
};

// Every statement that must be answered by an index seek.
inline constexpr NamedQuery kIndexedQueries[] = {
    {"empresa", kEmpresa},
    {"permissao_empresa", kPermissaoEmpresa},
    {"mensagem_erro", kMensagemErro},
    {"possui_filhos", kPossuiFilhos},
    {"saldo_estoque", kSaldoEstoque},
    {"custo_medio", kCustoMedio},
    {"conversao_unidade", kConversaoUnidade},
    {"setting", kSetting},
};

}  // namespace server::queries
