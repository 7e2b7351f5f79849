// The report data module's SMS history and birthday lists.
#include "reports/uDMRelClient.h"

#include "platform/ClientDataSet.h"

namespace rel_marketing_dm {

// The text of a column's codes as a select expression; the texts travel as bound values.
SqlFragment Caso(const QString& coluna, const std::vector<std::pair<QString, QString>>& casos, const QString& outros,
                 const QString& nome)
{
    // The column, the codes and the alias become part of the SQL text, so callers pass fixed
    // literals here. The texts are added to values in the same order as their question marks,
    // which is what ties each text to its code.
    SqlFragment f(QStringLiteral("case ") + coluna);
    for (const auto& [codigo, texto] : casos) {
        // The cast gives the parameter a type, which a server may be unable to infer for a bare
        // question mark in a select list. It also limits the texts to 60 characters.
        f.sql += QStringLiteral(" when '") + codigo + QStringLiteral("' then cast(? as varchar(60))");
        f.values << texto;
    }
    // A NULL code matches none of the when branches, so it gets the outros text as well.
    f.sql += QStringLiteral(" else cast(? as varchar(60)) end as ") + nome;
    f.values << outros;
    return f;
}

// The texts are taken from TextoRetornoSms, so the query and the C++ function give the same
// wording for the four codes. Only the text for other codes is left to the caller. The fragment
// binds five values.
SqlFragment Retorno(const QString& outros)
{
    return Caso(QStringLiteral("s.RETORNO"),
                {{QStringLiteral("OK"), TDMRelClient::TextoRetornoSms(QStringLiteral("OK"))},
                 {QStringLiteral("NOK"), TDMRelClient::TextoRetornoSms(QStringLiteral("NOK"))},
                 {QStringLiteral("Erro"), TDMRelClient::TextoRetornoSms(QStringLiteral("Erro"))},
                 {QStringLiteral("NA"), TDMRelClient::TextoRetornoSms(QStringLiteral("NA"))}},
                outros, QStringLiteral("RETORNO"));
}

// Binds three values. The words are written out again in TextoAgendadoSms, so a change to one
// needs the same change in the other.
SqlFragment Agendado()
{
    return Caso(QStringLiteral("s.AGENDADO"), {{QStringLiteral("S"), QStringLiteral("SIM")}, {QStringLiteral("N"), QStringLiteral("NÃO")}},
                QStringLiteral("ERRO"), QStringLiteral("AGENDADO"));
}

// Starts with "and", so it can only follow an open where clause; the callers supply "where 1=1"
// for that. Both dates are included.
SqlFragment Periodo(const QDate& inicio, const QDate& fim)
{
    return SqlFragment(QStringLiteral(" and s.DATAENVIO between ? and ? "), {inicio, fim});
}

// The messages of one table with the name column of their client or supplier.
bool Detalhe(TDMRelClient& m, TClientDataSet& ds, const QString& juncao, const QString& nome, const SqlFragment& compl_,
             const QDate& inicio, const QDate& fim, const QString& rotulo)
{
    // The fragments are appended in the order their parameters appear in the SQL: three texts from
    // Agendado, five from Retorno, the two dates, then those of compl_. Moving a piece of text
    // without its values would bind them to the wrong places.
    SqlFragment sql(QStringLiteral("select s.ID, d.ID as ID_1, ") + nome
                    + QStringLiteral(", s.DATAENVIO, s.HORAENVIO, s.MENSAGEM, "));
    sql.append(Agendado());
    sql.sql += QStringLiteral(", s.DATAAGENDADA, s.HORAAGENDADA, s.LOTE, s.SEUNUMERO, ");
    sql.append(Retorno(QStringLiteral("Outros retornos")));
    sql.sql += juncao + QStringLiteral(" where 1=1 ");
    sql.append(Periodo(inicio, fim));
    sql.append(compl_);
    // The 4 is the position of s.DATAENVIO in the select list, after the two IDs and the name. A
    // column inserted before it would silently change the sorting.
    sql.sql += QStringLiteral(" Order By 4, s.HORAENVIO, s.ID ");
    return m.Seleciona(ds, sql, rotulo);
}

bool Resumo(TDMRelClient& m, TClientDataSet& ds, const QString& tabela, const QString& outros, const SqlFragment& compl_,
            const QDate& inicio, const QDate& fim, const QString& rotulo)
{
    // Here the Retorno texts are bound first, then the dates and compl_. The table has only the
    // alias s, so compl_ cannot refer to d as it can in Detalhe.
    SqlFragment sql(QStringLiteral("select s.DATAENVIO, count(s.ID), "));
    sql.append(Retorno(outros));
    sql.sql += QStringLiteral(" from ") + tabela + QStringLiteral(" s where 1=1 ");
    sql.append(Periodo(inicio, fim));
    sql.append(compl_);
    // Grouping is by the raw code and not by its text. Two unlisted codes on the same day
    // therefore give two rows that both show the outros text.
    sql.sql += QStringLiteral(" group by s.DATAENVIO, s.RETORNO Order By s.RETORNO, s.DATAENVIO ");
    return m.Seleciona(ds, sql, rotulo);
}

}  // namespace rel_marketing_dm

namespace rmdm = rel_marketing_dm;

// The match is exact, with no trimming or change of case; an empty or unlisted code returns
// outros. Retorno relies on the four codes having their texts here.
QString TDMRelClient::TextoRetornoSms(const QString& retorno, const QString& outros)
{
    if (retorno == QLatin1String("OK")) return QStringLiteral("OK - Mensagem aceita para transmissão");
    if (retorno == QLatin1String("NOK")) return QStringLiteral("NOK - Mensagem não aceita para transmissão");
    if (retorno == QLatin1String("Erro")) return QStringLiteral("Erro");
    if (retorno == QLatin1String("NA")) return QStringLiteral("Sistema não disponível");
    return outros;
}

QString TDMRelClient::TextoAgendadoSms(const QString& agendado)
{
    if (agendado == QLatin1String("S")) return QStringLiteral("SIM");
    if (agendado == QLatin1String("N")) return QStringLiteral("NÃO");
    return QStringLiteral("ERRO");
}

// Has to run before the four SMS selections, which dereference these pointers unchecked. Details
// and summaries have separate datasets, so loading one does not replace the rows of another.
void TDMRelClient::criaDataSetsMarketing()
{
    cdsRelSmsClientes = AddRelDataSet(QStringLiteral("cdsRelSmsClientes"));
    cdsRelSmsFornec = AddRelDataSet(QStringLiteral("cdsRelSmsFornec"));
    cdsRelSmsClientesResumo = AddRelDataSet(QStringLiteral("cdsRelSmsClientesResumo"));
    cdsRelSmsFornecResumo = AddRelDataSet(QStringLiteral("cdsRelSmsFornecResumo"));
}

// The client is matched by company and ID, and a message without a matching client is left out.
// The query has no company condition of its own; sSqlCompl can add one through s or d.
bool TDMRelClient::SelecionaRelSmsClientes(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFim)
{
    return rmdm::Detalhe(*this, *cdsRelSmsClientes,
                         QStringLiteral(" from SMS_CLIENTES s inner join CLIENTE d on (d.ID_EMPRESA = s.ID_EMPRESA and d.ID = s.ID_CLIENTE)"),
                         QStringLiteral("d.NOME"), sSqlCompl, dInicio, dFim, QStringLiteral("Relatório Sms Clientes"));
}

// Suppliers are joined by ID alone, without the company, and shown by their NOMEFANTASIA.
bool TDMRelClient::SelecionaRelSmsFornecedor(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFim)
{
    return rmdm::Detalhe(*this, *cdsRelSmsFornec, QStringLiteral(" from SMS_FORNECEDORES s inner join FORNECEDOR d on (d.ID = s.ID_FORNECEDOR)"),
                         QStringLiteral("d.NOMEFANTASIA"), sSqlCompl, dInicio, dFim, QStringLiteral("Relatório Sms Fornecedores"));
}

bool TDMRelClient::SelecionaRelSmsClientesResumo(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFim)
{
    return rmdm::Resumo(*this, *cdsRelSmsClientesResumo, QStringLiteral("SMS_CLIENTES"), QStringLiteral("Outros retornos"), sSqlCompl,
                        dInicio, dFim, QStringLiteral("Relatório Sms Clientes resumo"));
}

// Unlisted codes and NULL are shown as "Erro" here, while the clients' summary shows them as
// "Outros retornos".
bool TDMRelClient::SelecionaRelSmsfornecedorResumo(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFim)
{
    return rmdm::Resumo(*this, *cdsRelSmsFornecResumo, QStringLiteral("SMS_FORNECEDORES"), QStringLiteral("Erro"), sSqlCompl, dInicio,
                        dFim, QStringLiteral("Relatório Sms Clientes resumo"));
}
