// The report data module's SMS history and birthday lists.
#include "data/reports/uDMRelClient.h"

#include "data/ConfiguracoesGerais.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DateTime.h"
#include "platform/DialogService.h"
#include "platform/Calendario.h"

namespace rel_marketing_dm {

// Declared ahead of its body because the handler set in criaDataSetsMarketing calls it well before
// the definition further down.
void CalculaIdade(TClientDataSet& d);

// The text of a column's codes as a select expression; the texts travel as bound values.
SqlFragment Caso(const QString& coluna, const std::vector<std::pair<QString, QString>>& casos, const QString& outros,
                 const QString& nome)
{
    // The column name and the codes are written straight into the statement, so they must be fixed
    // literals without apostrophes. The cast gives each bound text a type and a limit of 60
    // characters; the longest one used here, the NOK text, has 42.
    SqlFragment f(QStringLiteral("case ") + coluna);
    for (const auto& [codigo, texto] : casos) {
        f.sql += QStringLiteral(" when '") + codigo + QStringLiteral("' then cast(? as varchar(60))");
        f.values << texto;
    }
    // The else text is bound last, matching the last question mark. It also covers a null column,
    // since a null matches no "when".
    f.sql += QStringLiteral(" else cast(? as varchar(60)) end as ") + nome;
    f.values << outros;
    return f;
}

// The texts come from TextoRetornoSms, so a code reads the same in SQL and in C++. Only the
// fallback varies per report. Binds five values: four codes and the fallback.
SqlFragment Retorno(const QString& outros)
{
    return Caso(QStringLiteral("s.RETORNO"),
                {{QStringLiteral("OK"), TDMRelClient::TextoRetornoSms(QStringLiteral("OK"))},
                 {QStringLiteral("NOK"), TDMRelClient::TextoRetornoSms(QStringLiteral("NOK"))},
                 {QStringLiteral("Erro"), TDMRelClient::TextoRetornoSms(QStringLiteral("Erro"))},
                 {QStringLiteral("NA"), TDMRelClient::TextoRetornoSms(QStringLiteral("NA"))}},
                outros, QStringLiteral("RETORNO"));
}

// Repeats by hand the texts of TextoAgendadoSms; a change to one has to be made in the other.
// Binds three values.
SqlFragment Agendado()
{
    return Caso(QStringLiteral("s.AGENDADO"), {{QStringLiteral("S"), QStringLiteral("SIM")}, {QStringLiteral("N"), QStringLiteral("NÃO")}},
                QStringLiteral("ERRO"), QStringLiteral("AGENDADO"));
}

// Both days are included. The text opens with "and", so it can only follow an existing where
// clause.
SqlFragment Periodo(const QDate& inicio, const QDate& fim)
{
    return SqlFragment(QStringLiteral(" and s.DATAENVIO between ? and ? "), {inicio, fim});
}

// The messages of one table with the name column of their client or supplier.
bool Detalhe(TDMRelClient& m, TClientDataSet& ds, const QString& juncao, const QString& nome, const SqlFragment& compl_,
             const QDate& inicio, const QDate& fim, const QString& rotulo)
{
    // The pieces are appended in the order of their text because the bound values must line up
    // with the question marks: three for AGENDADO, five for RETORNO, two dates, then those of
    // compl_. Here s is the message table and d the client or supplier, and compl_ may use both.
    SqlFragment sql(QStringLiteral("select s.ID, d.ID as ID_1, ") + nome
                    + QStringLiteral(", s.DATAENVIO, s.HORAENVIO, s.MENSAGEM, "));
    sql.append(Agendado());
    sql.sql += QStringLiteral(", s.DATAAGENDADA, s.HORAAGENDADA, s.LOTE, s.SEUNUMERO, ");
    sql.append(Retorno(QStringLiteral("Outros retornos")));
    // The neutral 1=1 lets the period and the caller's conditions all start with "and", and keeps
    // the statement valid when compl_ is empty.
    sql.sql += juncao + QStringLiteral(" where 1=1 ");
    sql.append(Periodo(inicio, fim));
    sql.append(compl_);
    // Column 4 is s.DATAENVIO, after s.ID, ID_1 and the name; a column inserted before it would
    // change the sort. The ID settles messages sent at the same time.
    sql.sql += QStringLiteral(" Order By 4, s.HORAENVIO, s.ID ");
    return m.Seleciona(ds, sql, rotulo);
}

bool Resumo(TDMRelClient& m, TClientDataSet& ds, const QString& tabela, const QString& outros, const SqlFragment& compl_,
            const QDate& inicio, const QDate& fim, const QString& rotulo)
{
    // Column 1 is the day, 2 the count and 3 the RETORNO text, and the group and order clauses
    // below refer to them by number. No client or supplier is joined, so compl_ may only use the
    // alias s, and a message whose register is gone still counts here though Detalhe drops it.
    SqlFragment sql(QStringLiteral("select s.DATAENVIO, count(s.ID), "));
    sql.append(Retorno(outros));
    sql.sql += QStringLiteral(" from ") + tabela + QStringLiteral(" s where 1=1 ");
    sql.append(Periodo(inicio, fim));
    sql.append(compl_);
    // Per day and per return as printed: the codes shown under one text are one group and one row a day.
    sql.sql += QStringLiteral(" group by 1, 3 Order By 3, 1 ");
    return m.Seleciona(ds, sql, rotulo);
}

}  // namespace rel_marketing_dm

namespace rmdm = rel_marketing_dm;

// The match is exact and case-sensitive: "erro" or "OK " with a trailing space falls through to
// outros, as an empty code does. Retorno feeds these same texts to the SQL.
QString TDMRelClient::TextoRetornoSms(const QString& retorno, const QString& outros)
{
    if (retorno == QLatin1String("OK")) return QStringLiteral("OK - Mensagem aceita para transmissão");
    if (retorno == QLatin1String("NOK")) return QStringLiteral("NOK - Mensagem não aceita para transmissão");
    if (retorno == QLatin1String("Erro")) return QStringLiteral("Erro");
    if (retorno == QLatin1String("NA")) return QStringLiteral("Sistema não disponível");
    return outros;
}

// Whatever is neither "S" nor "N", an empty value included, gives "ERRO", as the else branch of
// Agendado does in the statement.
QString TDMRelClient::TextoAgendadoSms(const QString& agendado)
{
    if (agendado == QLatin1String("S")) return QStringLiteral("SIM");
    if (agendado == QLatin1String("N")) return QStringLiteral("NÃO");
    return QStringLiteral("ERRO");
}

// Has to run before any selection of this unit, since those dereference the dataset pointers
// without checking them.
void TDMRelClient::criaDataSetsMarketing()
{
    cdsRelSmsClientes = AddRelDataSet(QStringLiteral("cdsRelSmsClientes"));
    cdsRelSmsFornec = AddRelDataSet(QStringLiteral("cdsRelSmsFornec"));
    cdsRelSmsClientesResumo = AddRelDataSet(QStringLiteral("cdsRelSmsClientesResumo"));
    cdsRelSmsFornecResumo = AddRelDataSet(QStringLiteral("cdsRelSmsFornecResumo"));
    cdsAniversarioCliente = AddRelDataSet(QStringLiteral("cdsAniversarioCliente"));
    cdsAniversarioDinamico = AddRelDataSet(QStringLiteral("cdsAniversarioDinamico"));
    // xIdade is not a column of the queries: CalculaIdade fills it from DTNASCIMENTO, so a
    // statement opened in either of these datasets must select that column.
    for (TClientDataSet* ds : {cdsAniversarioCliente, cdsAniversarioDinamico}) {
        ds->AddCalcField(QStringLiteral("xIdade"), TFieldType::ftInteger).SetDisplayLabel(QStringLiteral("Idade"));
        ds->OnCalcFields = [](TClientDataSet& d) { rel_marketing_dm::CalculaIdade(d); };
    }
    cdsRelEtiquetaNFCupom = AddRelDataSet(QStringLiteral("cdsRelEtiquetaNFCupom"));
}

// Clients are matched by company and ID together. The inner join leaves out messages whose client
// no longer exists.
bool TDMRelClient::SelecionaRelSmsClientes(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFim)
{
    return rmdm::Detalhe(*this, *cdsRelSmsClientes,
                         QStringLiteral(" from SMS_CLIENTES s inner join CLIENTE d on (d.ID_EMPRESA = s.ID_EMPRESA and d.ID = s.ID_CLIENTE)"),
                         QStringLiteral("d.NOME"), sSqlCompl, dInicio, dFim, QStringLiteral("Relatório Sms Clientes"));
}

// Suppliers are matched by ID alone, unlike the clients, and are listed under their NOMEFANTASIA.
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

// With "Erro" as the fallback, unknown codes fall into the same group as the code "Erro": three
// "Erro" messages and two with an unknown code on one day give one row with a count of 5. The
// client summary keeps them apart as "Outros retornos".
bool TDMRelClient::SelecionaRelSmsfornecedorResumo(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFim)
{
    return rmdm::Resumo(*this, *cdsRelSmsFornecResumo, QStringLiteral("SMS_FORNECEDORES"), QStringLiteral("Erro"), sSqlCompl, dInicio,
                        dFim, QStringLiteral("Relatório Sms Clientes resumo"));
}

// ---------------------------------------------------------------- birthdays

namespace rel_marketing_dm {

// Needs the aliases C for the register and M for the city. It ends in a comma, so more columns
// must follow.
const QString kColunasClienteBasicas = QStringLiteral(
    " C.ID, C.NOME, C.ENDERECO, C.ENDERECONUM, C.COMPLEMENTO, C.BAIRRO, M.NOMEACENTUADO, C.UF, C.DTNASCIMENTO, ");

QString ColunasAniversario(bool completas)
{
    // The text must begin with exactly "select " (seven characters), because
    // SelecionaClientes_MalaDireta_VendasLotes cuts that many off to put "distinct" in.
    QString s = QStringLiteral("select extract(day from C.DTNASCIMENTO) as DIA, extract(month from C.DTNASCIMENTO) as MES, ")
                + kColunasClienteBasicas;
    if (completas)
        s += QStringLiteral("C.DTNASCCONJUGE, C.CONJUGE, C.FONE1, C.FONE2, C.CELULAR1, C.CELULAR2, C.EMAIL1, C.EMAIL2, C.CEP ");
    else
        s += QStringLiteral("C.FONE1, C.CELULAR1, C.EMAIL1, C.CEP ");
    return s;
}

// Compares month and day only, so the year of birth does not matter: month 3 with days 10 to 20
// finds 15/03/1980. A range cannot cross into the next month, a first day after the last finds
// nobody, and a null birth date never matches.
SqlFragment CondicaoAniversario(int mes, int diaInicio, int diaFim)
{
    return SqlFragment(QStringLiteral(" and Extract(month from c.dtnascimento) = ? "
                                      " and Extract(day from c.dtnascimento) >= ? "
                                      " and Extract(day from c.dtnascimento) <= ?  "),
                       {mes, diaInicio, diaFim});
}

void CalculaIdade(TClientDataSet& d)
{
    TField& n = d.FieldByName(QStringLiteral("DTNASCIMENTO"));
    QVariant idade;
    // Without a birth date the value stays null, so the age is blank instead of 0. The age is the
    // one on the current day of Clock, not on the birthday being listed.
    if (!n.IsNull()) idade = CalcularIdade(TDateTime(n.AsDate()), TDateTime(Clock::Now().date()));
    d.FieldByName(QStringLiteral("xIdade")).SetValue(idade);
}

}  // namespace rel_marketing_dm

// Names are kept in upper case because the check upper-cases its input. A table added here must
// have the columns of the short list of ColunasAniversario, and ID_MUNICIPIO.
QStringList TDMRelClient::TabelasAniversario()
{
    return {QStringLiteral("CLIENTE")};
}

bool TDMRelClient::SelecionaClientesAniversariantes(int mes, int diaInicio, const SqlFragment& sSqlCompl, int diaFim)
{
    // The inner join leaves out clients without a valid city. No company condition or order is set
    // here; both are up to sSqlCompl, which comes last.
    SqlFragment sql(rmdm::ColunasAniversario(true)
                    + QStringLiteral(" from CLIENTE C inner join MUNICIPIO M on (M.ID = C.ID_MUNICIPIO) where 1=1 "));
    sql.append(rmdm::CondicaoAniversario(mes, diaInicio, diaFim));
    sql.append(sSqlCompl);
    return Seleciona(*cdsAniversarioCliente, sql, QStringLiteral("Relatório Aniversáriantes Clientes"));
}

bool TDMRelClient::SelecionaAniversariantesDinamico(int mes, int diaInicio, const SqlFragment& sSqlCompl, const QString& tabela,
                                                    int diaFim)
{
    // Normalised before the check, so " cliente " is accepted as "CLIENTE"; the statement then
    // uses t, not the raw argument.
    const QString t = tabela.trimmed().toUpper();
    // The table name goes into the statement: only a register of the list.
    if (!TabelasAniversario().contains(t)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... o cadastro \"") + tabela.trimmed()
                    + QStringLiteral("\" não tem listagem de aniversáriantes."));
        // Closed so that rows of an earlier listing are not left to be printed for the refused
        // table.
        cdsAniversarioDinamico->Close();
        return false;
    }
    SqlFragment sql(rmdm::ColunasAniversario(false) + QStringLiteral(" from ") + t
                    + QStringLiteral(" C inner join MUNICIPIO M on (M.ID = C.ID_MUNICIPIO) where 1=1 "));
    sql.append(rmdm::CondicaoAniversario(mes, diaInicio, diaFim));
    sql.append(sSqlCompl);
    return Seleciona(*cdsAniversarioDinamico, sql, QStringLiteral("Relatório Aniversáriantes ") + t);
}

bool TDMRelClient::SelecionaClientes_MalaDireta(const SqlFragment& sSqlCompl)
{
    // Uses the birthday columns and dataset but no birthday condition, so clients without a birth
    // date are included, with DIA and MES null. An empty sSqlCompl selects the clients of all
    // companies.
    SqlFragment sql(rmdm::ColunasAniversario(true)
                    + QStringLiteral(" from CLIENTE C inner join MUNICIPIO M on (M.ID = C.ID_MUNICIPIO) where 1=1 "));
    sql.append(sSqlCompl);
    return Seleciona(*cdsAniversarioCliente, sql, QStringLiteral("Relatório Mala Direta Clientes"));
}

bool TDMRelClient::SelecionaClientes_MalaDireta_VendasLotes(const SqlFragment& sSqlCompl)
{
    // A client with three lots would come out three times through the join; distinct reduces that
    // to one row. mid(7) drops the leading "select " of the shared column list.
    SqlFragment sql(QStringLiteral("select distinct ") + rmdm::ColunasAniversario(true).mid(7)
                    + QStringLiteral(" from CLIENTE C inner join MUNICIPIO M on (M.ID = C.ID_MUNICIPIO)"
                                     " inner join LT_LOTE L on (L.ID_CLIENTE = C.ID and L.ID_EMPRESA = C.ID_EMPRESA)"
                                     " inner join LT_EMPREENDIMENTO E on (E.ID = L.ID_EMPREENDIMENTO and E.ID_EMPRESA = L.ID_EMPRESA)"
                                     " where 1=1 "));
    sql.append(sSqlCompl);
    return Seleciona(*cdsAniversarioCliente, sql, QStringLiteral("Relatório Mala Direta Clientes Vendas Lotes"));
}

bool TDMRelClient::SelecionaClienteEtiqueta(int iIDCliente)
{
    // The name column is one of two fixed literals, so joining it into the text is harmless to the
    // binding of the two values below.
    const QString nome = ConfigGerais::Flag(QStringLiteral("CONTA_RECEBER_VER_RAZAO")) ? QStringLiteral("c.RAZAO") : QStringLiteral("c.NOME");
    // Joining text with null gives null in SQL, hence the coalesce around each part: a client
    // without a number prints "Rua A," instead of an empty address. The column NOME holds city and
    // state here, the client's name being NOME_CLIENTE. The left join keeps a client without a
    // city, shown as "/SP".
    const SqlFragment sql(QStringLiteral("select ") + nome
                              + QStringLiteral(" as NOME_CLIENTE, (coalesce(c.ENDERECO, '') || ',' || coalesce(c.ENDERECONUM, '')) as ENDERECO, "
                                               "c.BAIRRO, c.CEP, (coalesce(m.NOMEACENTUADO, '') || '/' || coalesce(c.UF, '')) as NOME, "
                                               "('Tel: ' || coalesce(c.FONE1, '')) as FONE "
                                               "from CLIENTE c left join MUNICIPIO m on (m.ID = c.ID_MUNICIPIO) "
                                               "where c.ID_EMPRESA = ? and c.ID = ?"),
                          {DMClient->idEmpresa_DM, iIDCliente});
    return Seleciona(*cdsRelEtiquetaNFCupom, sql, QStringLiteral("Etiqueta Cliente NFCupom"));
}
