/*
 * Reads and maintains the clinic's data: registrations, treatments, questionnaires, record
 * numbers, printed documents and commission figures. A typical selection builds an SQL text with
 * its values, passes through comOrdem when the caller gives an order, and ends in abre, which
 * leaves the rows in a fixed dataset of the module. Several methods fill the same dataset, so a
 * later call replaces the rows of an earlier one. Fields derived for display are filled by
 * handlers set in criaDataSets, which runs in the constructor before any selection. Single values
 * come through valor instead.
 */
#include "data/lots/uDM_Client_Clinica.h"

#include <memory>

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

#include "data/lots/CamposDataSet.h"
#include "data/ExclusaoAuditada.h"
#include "data/Transacao.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

namespace dm_clinica {

using namespace campos_dataset;

// Both modules are held by QPointer: when DMClient, their parent, frees them, these become null,
// and the next call of DM_Client_Clinica makes new ones instead of handing out a dead object.
QPointer<TDM_CLINICA_SERVER> g_servidor;
QPointer<TDM_Client_Clinica> g_cliente;

// Tells whether an order text may be joined to a statement. It accepts a blank text, or "order by"
// with column names or positions, each with an optional alias and asc or desc, in upper or lower
// case. So "order by CT.DATA desc, 3" passes, while "order by upper(NOME)" or a text with a quote
// or semicolon is refused. An expression or "nulls last" would need the pattern widened.
bool OrdemSegura(const QString& ordem)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(order\\s+by\\s+([A-Za-z_][A-Za-z0-9_$]*\\.)?[A-Za-z0-9_$]+(\\s+(asc|desc))?"
                       "(\\s*,\\s*([A-Za-z_][A-Za-z0-9_$]*\\.)?[A-Za-z0-9_$]+(\\s+(asc|desc))?)*)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(ordem).hasMatch();
}

// The commission fields of a row of the commission report.
void CamposComissao(TClientDataSet& ds)
{
    // Shared by cdsRelComissaoPagto and cdsDadosRelComissao, so both show the same figures for the
    // same inputs. The dataset must have the four source fields named here and the four x fields
    // that DefineComissao adds.
    const auto c = TDM_Client_Clinica::CalculaComissao(Valor(ds, "VALOR"), Real(ds, "COMISSAO_CONVENIO"), Real(ds, "TARIFA_CARTAO"),
                                                       Real(ds, "COMISSAO"));
    PoeDinheiro(ds, "xValor", c.valor);
    PoeDinheiro(ds, "xLiquido", c.liquido);
    PoeDinheiro(ds, "xValorPagar", c.aPagar);
    PoeDinheiro(ds, "xSomaComTar", c.somaComTar);
}

// Adds the money fields that CamposComissao fills; the two lists of names have to stay the same.
void DefineComissao(TClientDataSet& ds) { Dinheiros(ds, {"xValor", "xLiquido", "xValorPagar", "xSomaComTar"}); }

// Builds the case expression that turns a status code into its text inside the query. The seven
// codes and texts are those of TextoStatusTratamento, so a new status has to be added in both. The
// column goes into the SQL as text, so it must be a fixed name such as CT.STATUS, never typed
// input. An unknown code gives an empty string.
QString StatusSql(const QString& coluna)
{
    return QStringLiteral("case %1 when 'A' then 'Agendado' when 'C' then 'Confirmou' when 'S' then 'Sala de Espera' "
                          "when 'N' then 'Não Compareceu' when 'R' then 'Remarcou' when 'D' then 'Desmarcou' "
                          "when 'F' then 'Finalizado' else '' end")
        .arg(coluna);
}

// The treatments with client and professional (LocalizarTratamentos and its variants).
QString Tratamentos()
{
    // The text stops after the joins, with a trailing blank, so that a caller can add its own
    // where clause. The client is an inner join, so a treatment with no matching client is left
    // out, while one without a professional stays with NOMEPROF null. CPFCNPJ takes the CNPJ for
    // PF_PJ = 'J' and the CPF for any other value, null included.
    return QStringLiteral("select CT.ID, CT.ID_EMPRESA, CT.DATA, CT.HORA, CT.HORAFIM, C.NOME as NOMECLIENTE, P.NOME as NOMEPROF, "
                          "case when C.PF_PJ = 'J' then C.CNPJ else C.CPF end as CPFCNPJ, CT.OBSERVACAO, CT.STATUS, ")
           + StatusSql(QStringLiteral("CT.STATUS"))
           + QStringLiteral(" as SSTATUS, CT.PRONTUARIO, CT.QUEIXAPRINCIPAL, CT.HISTDOENCAATUAL, CT.PESO, CT.ALTURA, "
                            "CT.CIRC_ABDOMINAL, CT.IMC, CT.ID_CLIENTE, CT.ID_PROFISSIONAL "
                            "from CL_TRATAMENTOS CT inner join CLIENTE C on C.ID = CT.ID_CLIENTE and C.ID_EMPRESA = CT.ID_EMPRESA "
                            "left join CL_PROFISSIONAIS P on P.ID = CT.ID_PROFISSIONAL and P.ID_EMPRESA = CT.ID_EMPRESA ");
}

// The items of a treatment with their procedure and sums, the treatment and its people.
QString RelTratamentos()
{
    // The join to the items multiplies the treatment: one with three items comes three times, with
    // the same VALOR_TOTAL on each row, so a report must not add that column over the rows. A
    // treatment without items still gives one row, with the item columns null.
    return QStringLiteral("select CT.ID, CT.DATA, CT.HORA, CT.STATUS, ") + StatusSql(QStringLiteral("CT.STATUS"))
           + QStringLiteral(" as SSTATUS, CT.VALOR_TOTAL, C.NOME as NOMECLIENTE, P.NOME as NOMEPROF, P.NUM_REGISTRO, "
                            "I.ID as ID_ITEM, PR.DESCRICAO as PROCEDIMENTO, I.VALOR, I.VALOR_DESCONTO, I.DENTE, "
                            "FP.DESCRICAO as FORMAPAGAMENTO from CL_TRATAMENTOS CT "
                            "inner join CLIENTE C on C.ID = CT.ID_CLIENTE and C.ID_EMPRESA = CT.ID_EMPRESA "
                            "left join CL_PROFISSIONAIS P on P.ID = CT.ID_PROFISSIONAL and P.ID_EMPRESA = CT.ID_EMPRESA "
                            "left join CL_TRATAMENTOITEM I on I.ID_TRATAMENTO = CT.ID and I.ID_EMPRESA = CT.ID_EMPRESA "
                            "left join CL_PROCEDIMENTO PR on PR.ID = I.ID_PROCEDIMENTO and PR.ID_EMPRESA = I.ID_EMPRESA "
                            "left join FORMAPAGAMENTO FP on FP.ID = CT.ID_FORMAPAGAMENTO and FP.ID_EMPRESA = CT.ID_EMPRESA ");
}

// The company's letterhead, trade name and town for the clinic documents.
const QString kEmpresa = QStringLiteral(
    "E.NOMEFANTASIA as EMPRESA, coalesce(ME.NOMEACENTUADO, '') || '/' || coalesce(ME.UF, '') as MUNICIPIO, "
    "CF.CAMINHO_TIMBRE ");
// The joins behind the columns of kEmpresa. They refer to CT, so they must come after the part of
// the from clause that brings in CL_TRATAMENTOS CT. A missing town leaves just '/' in MUNICIPIO,
// and a missing settings row a null CAMINHO_TIMBRE. kEmpresa ends without a comma, so a query with
// more columns after it starts them with one.
const QString kEmpresaOrigem = QStringLiteral(
    "inner join EMPRESA E on E.ID = CT.ID_EMPRESA left join MUNICIPIO ME on ME.ID = E.ID_MUNICIPIO "
    "left join CL_CONFIG CF on CF.ID_EMPRESA = CT.ID_EMPRESA ");

const QString kItensConsulta = QStringLiteral(
    "select I.*, PR.DESCRICAO as PROCEDIMENTO from CL_TRATAMENTOITEM I "
    "left join CL_PROCEDIMENTO PR on PR.ID = I.ID_PROCEDIMENTO and PR.ID_EMPRESA = I.ID_EMPRESA "
    "where I.ID_TRATAMENTO = ? and I.ID_EMPRESA = ? ");

}  // namespace dm_clinica

namespace dmc = dm_clinica;

// ---------------------------------------------------------------- modules

TDM_CLINICA_SERVER::TDM_CLINICA_SERVER(TDMServer* server, QObject* parent) : QObject(parent), server_(server)
{
    setObjectName(QStringLiteral("DM_CLINICA_SERVER"));
}

TDM_Client_Clinica::TDM_Client_Clinica(TDMServer* server, QObject* parent) : TDMClientBase(server, parent)
{
    setObjectName(QStringLiteral("DM_Client_Clinica"));
    // The datasets are made before DataModuleCreate runs, because the names it passes to
    // WireHandlers are those given to the datasets here.
    criaDataSets();
    DataModuleCreate();
}

void TDM_Client_Clinica::DataModuleCreate()
{
    // These names repeat the strings used in criaDataSets, odd capitals included. The compiler
    // does not compare them, so a dataset renamed there has to be renamed here too.
    WireHandlers({QStringLiteral("cdsCL_Profissionais_Procedimentos"), QStringLiteral("cdsCL_Procedimentos_Convenio"),
                  QStringLiteral("cdsCL_TratamentoItem"), QStringLiteral("cdsCL_Tratam_Lancto_A_Rec"),
                  QStringLiteral("cdsCL_Tratamentos_Caixa_Mov"), QStringLiteral("cdsCL_Anamnese_Cli_Perg"),
                  QStringLiteral("cdsCL_CLiente_NUm_Prontuario"), QStringLiteral("cdsDadosRelComissao")});
}

// Gives the module, making it on first use. Until both DMClient and DMServer exist it makes
// nothing and returns null, so a caller that may run early has to check the result.
TDM_Client_Clinica* DM_Client_Clinica()
{
    // Made with the main client module and freed with it, so that it never outlives its connection.
    if (!dmc::g_cliente && DMClient && DMServer) {
        dmc::g_servidor = new TDM_CLINICA_SERVER(DMServer, DMClient);
        dmc::g_cliente = new TDM_Client_Clinica(DMServer, DMClient);
    }
    return dmc::g_cliente.data();
}

void CreateClinicaDataModules() { DM_Client_Clinica(); }

void FreeClinicaDataModules()
{
    // Works also when the modules were not made or have already gone, since deleting null does
    // nothing. A QObject deleted early takes itself off its parent's list, so DMClient does not
    // free it again.
    delete dmc::g_cliente.data();
    delete dmc::g_servidor.data();
}

// Fills xStatusProc of the items query. The code is trimmed first, so a value padded with blanks
// still matches; a blank or unknown code gives an empty text.
QString TDM_Client_Clinica::TextoStatusProc(const QString& status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("P")) return QStringLiteral("Pendente");
    if (s == QLatin1String("I")) return QStringLiteral("Iniciado");
    if (s == QLatin1String("E")) return QStringLiteral("Executado");
    return QString();
}

// Pads with zeros to at least four digits and never cuts: 37 becomes 0037 and 12345 stays 12345.
QString TDM_Client_Clinica::TextoNumero(int numero) { return QStringLiteral("%1").arg(numero, 4, 10, QLatin1Char('0')); }

QString TDM_Client_Clinica::TextoStatusTratamento(const QString& status)
{
    // This table has to say the same as the case expression of StatusSql. Codes are compared
    // exactly after trimming, so " S " gives Sala de Espera and "s" an empty text. The texts are
    // read as UTF-8 because of the accent in Não Compareceu.
    static const std::pair<const char*, const char*> codigos[] = {
        {"A", "Agendado"}, {"C", "Confirmou"}, {"S", "Sala de Espera"}, {"N", "Não Compareceu"},
        {"R", "Remarcou"}, {"D", "Desmarcou"}, {"F", "Finalizado"}};
    for (const auto& [c, t] : codigos)
        if (status.trimmed() == QLatin1String(c)) return QString::fromUtf8(t);
    return QString();
}

// Works out the commission on one amount; the rates are percentages. The agreement's share and the
// card fee are both taken from the full amount, not one after the other, and the commission is
// applied to what is left. For 200.00 with an agreement share of 10, a card fee of 2.5 and a
// commission of 40, the shares are 20.00 and 5.00, liquido is 175.00, somaComTar is 25.00 and
// aPagar is 70.00.
TDM_Client_Clinica::Comissao TDM_Client_Clinica::CalculaComissao(const Money& valor, double comissaoConvenio, double tarifaCartao,
                                                                 double comissao)
{
    // Multiplies before it divides, so that the rate is not rounded on its own first: digits lost
    // in 2.5 / 100 would be enlarged by the multiplication.
    auto pct = [](const Money& base, double taxa) {
        return base.mul(Money::fromDouble(taxa), Rounding::HalfAwayFromZero).div(Money(100), Rounding::HalfAwayFromZero);
    };
    Comissao c;
    c.valor = valor;
    // A rate of zero or below counts as no deduction, so it cannot raise the net amount.
    c.parteConvenio = comissaoConvenio > 0 ? pct(valor, comissaoConvenio) : Money();
    c.parteCartao = tarifaCartao > 0 ? pct(valor, tarifaCartao) : Money();
    c.liquido = valor - c.parteConvenio - c.parteCartao;
    // Only this figure is explicitly brought to two places, so a total of aPagar over several rows
    // adds amounts already rounded to cents.
    c.aPagar = pct(c.liquido, comissao).roundedHalfUp(2);
    c.somaComTar = c.parteConvenio + c.parteCartao;
    return c;
}

// Makes the datasets of the module and attaches the fields calculated for display. A calculated
// field is declared before its handler is set, and its name must be written the same in both
// places. The handlers capture nothing: they work on the dataset they are given and call static or
// free functions.
void TDM_Client_Clinica::criaDataSets()
{
    using namespace dmc;
    auto novo = [this](const char* nome) { return AddDataSet(QString::fromLatin1(nome)); };
    cdsCL_Procedimento = novo("cdsCL_Procedimento");
    Calculado(*cdsCL_Procedimento, "xAtivo", C, 3);
    cdsCL_Procedimento->OnCalcFields = [](TClientDataSet& ds) {
        Poe(ds, "xAtivo", Texto(ds, "ATIVO") == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não"));
    };
    cdsCL_Grupo_Procedimento = novo("cdsCL_Grupo_Procedimento");
    cdsCL_Especialidades = novo("cdsCL_Especialidades");
    cdsCL_Profissionais = novo("cdsCL_Profissionais");
    cdsCL_Profissionais_Procedimentos = novo("cdsCL_Profissionais_Procedimentos");
    cdsCL_Convenio = novo("cdsCL_Convenio");
    cdsCL_Procedimentos_Convenio = novo("cdsCL_Procedimentos_Convenio");
    cdsCL_Tratamentos = novo("cdsCL_Tratamentos");
    cdsCL_TratamentoItem = novo("cdsCL_TratamentoItem");
    cdsCL_Trat_Item_Prof_Adic = novo("cdsCL_Trat_Item_Prof_Adic");
    cdsCL_TratamentoPagto = novo("cdsCL_TratamentoPagto");
    cdsCL_Tratam_Lancto_A_Rec = novo("cdsCL_Tratam_Lancto_A_Rec");
    cdsCL_Tratamentos_Caixa_Mov = novo("cdsCL_Tratamentos_Caixa_Mov");
    cdsCL_PerguntasAnamnese = novo("cdsCL_PerguntasAnamnese");
    cdsCL_Anamnese_Cliente = novo("cdsCL_Anamnese_Cliente");
    cdsCL_Anamnese_Cli_Perg = novo("cdsCL_Anamnese_Cli_Perg");
    cdsCL_Config = novo("cdsCL_Config");
    cdsCL_Trat_Arquivos = novo("cdsCL_Trat_Arquivos");
    cdsCL_ClasseMedicamentos = novo("cdsCL_ClasseMedicamentos");
    cdsCL_MEdicamentos = novo("cdsCL_MEdicamentos");
    cdsCL_Trat_Prescricoes = novo("cdsCL_Trat_Prescricoes");
    cdsCL_Mod_Prescricoes = novo("cdsCL_Mod_Prescricoes");
    cdsCL_Finalidade = novo("cdsCL_Finalidade");
    cdsCL_Consentimento = novo("cdsCL_Consentimento");
    cdsCL_Trat_Consentimento = novo("cdsCL_Trat_Consentimento");
    cdsCL_Solicitacoes = novo("cdsCL_Solicitacoes");
    cdsCL_Trat_Solicitacoes = novo("cdsCL_Trat_Solicitacoes");
    cdsCL_CLiente_NUm_Prontuario = novo("cdsCL_CLiente_NUm_Prontuario");
    Calculado(*cdsCL_CLiente_NUm_Prontuario, "xNumero", C, 12);
    cdsCL_CLiente_NUm_Prontuario->OnCalcFields = [](TClientDataSet& ds) {
        // The field is looked up and tested because a row may have no number, or the open
        // statement may not bring the column; the text is then empty instead of a made-up 0000.
        TField* f = ds.FindField(QStringLiteral("NUMERO"));
        Poe(ds, "xNumero", f && !f->IsNull() ? TextoNumero(f->AsInteger()) : QString());
    };
    cdsCL_CID = novo("cdsCL_CID");

    cdsConsProfissionais = novo("cdsConsProfissionais");
    cdsConsProcedimentos = novo("cdsConsProcedimentos");
    cdsConsTratamentos = novo("cdsConsTratamentos");
    cdsConsTratamentosItens = novo("cdsConsTratamentosItens");
    Calculado(*cdsConsTratamentosItens, "xStatusProc", C, 20);
    cdsConsTratamentosItens->OnCalcFields = [](TClientDataSet& ds) { Poe(ds, "xStatusProc", TextoStatusProc(Texto(ds, "STATUS_PROC"))); };
    cdsConsPagtosTratamento = novo("cdsConsPagtosTratamento");
    cdsConsAnamnese_Cliente = novo("cdsConsAnamnese_Cliente");
    cdsConsMod_Prescricoes = novo("cdsConsMod_Prescricoes");
    cdsRelTratamentos = novo("cdsRelTratamentos");
    Dinheiros(*cdsRelTratamentos, {"xVl_Desconto", "xValor", "xValorTotal"});
    cdsRelTratamentos->OnCalcFields = [](TClientDataSet& ds) {
        Copia(ds, "xVl_Desconto", "VALOR_DESCONTO");
        Copia(ds, "xValor", "VALOR");
        Copia(ds, "xValorTotal", "VALOR_TOTAL");
    };
    cdsRelTratamentoSimples = novo("cdsRelTratamentoSimples");
    Dinheiros(*cdsRelTratamentoSimples, {"xValor_Total"});
    cdsRelTratamentoSimples->OnCalcFields = [](TClientDataSet& ds) { Copia(ds, "xValor_Total", "VALOR_TOTAL"); };
    cdsRelAnamneseCLiente = novo("cdsRelAnamneseCLiente");
    cdsRelAtestados = novo("cdsRelAtestados");
    cdsRelConsentimentos = novo("cdsRelConsentimentos");
    cdsRelSolicitacoes = novo("cdsRelSolicitacoes");
    cdsRelReceituario = novo("cdsRelReceituario");
    cdsRelComissaoPagto = novo("cdsRelComissaoPagto");
    DefineComissao(*cdsRelComissaoPagto);
    cdsRelComissaoPagto->OnCalcFields = [](TClientDataSet& ds) { CamposComissao(ds); };
    cdsRelTipoPagtos = novo("cdsRelTipoPagtos");
    Dinheiros(*cdsRelTipoPagtos, {"xValorLiquido"});
    // Takes the card fee off the gross: with VALORBRUTO 1000.00 and TARIFA_CARTAO 2.5 the fee is
    // 25.00 and xValorLiquido 975.00. It is worked out on the grouped total that
    // RelTratamentosPagtos selects, not payment by payment.
    cdsRelTipoPagtos->OnCalcFields = [](TClientDataSet& ds) {
        const Money bruto = Valor(ds, "VALORBRUTO");
        PoeDinheiro(ds, "xValorLiquido",
                    bruto - bruto.mul(Valor(ds, "TARIFA_CARTAO"), Rounding::HalfAwayFromZero).div(Money(100), Rounding::HalfAwayFromZero));
    };
    // No method here selects into this dataset, so its fields are declared by hand. The amount and
    // rate names are those CamposComissao reads, and the three texts are named as in the query of
    // RelComissaoPagot.
    cdsDadosRelComissao = AddLocalDataSet(QStringLiteral("cdsDadosRelComissao"));
    for (const char* n : {"VALOR", "COMISSAO_CONVENIO", "TARIFA_CARTAO", "COMISSAO"})
        cdsDadosRelComissao->AddField(QString::fromLatin1(n), TFieldType::ftBCD, 4);
    for (const char* n : {"NOMECLIENTE", "NOMEPROF", "PROCEDIMENTO"}) cdsDadosRelComissao->AddField(QString::fromLatin1(n), C, 100);
    DefineComissao(*cdsDadosRelComissao);
    cdsDadosRelComissao->OnCalcFields = [](TClientDataSet& ds) { CamposComissao(ds); };
    cdsAuxiliar = novo("cdsAuxiliar");
}

// ---------------------------------------------------------------- pieces

bool TDM_Client_Clinica::abre(TClientDataSet& ds, const SqlFragment& sql, const QString& titulo)
{
    // The filter is switched off first, since one left by an earlier use of the dataset would hide
    // rows of the new result.
    ds.SetFiltered(false);
    return Seleciona(ds, sql, titulo);
}

// Joins the base statement, the caller's conditions and the caller's order, in that sequence, and
// opens the result. The bases passed here already have a where, so sWhere starts with "and" or is
// empty. Its ? marks come after those of the base, and so must its values: " and NOME like ?"
// after "where ID_EMPRESA = ? " needs the company first and the name second.
bool TDM_Client_Clinica::comOrdem(TClientDataSet& ds, SqlFragment sql, const SqlFragment& sWhere, const QString& sOrdem,
                                  const QString& titulo)
{
    // An order cannot be sent as a bound value and has to become part of the SQL text, so it is
    // tested before anything is joined. On refusal the user sees the refused text, and the dataset
    // is not touched.
    if (!dmc::OrdemSegura(sOrdem)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... Ordem não permitida na consulta \"%1\": %2").arg(titulo, sOrdem.trimmed()));
        return false;
    }
    sql.append(sWhere);
    if (!sOrdem.trimmed().isEmpty()) sql.append(SqlFragment(QStringLiteral(" ") + sOrdem));
    return abre(ds, sql, titulo);
}

// Runs a query for one value, outside the datasets, and returns the first column of the first row.
// A null result can mean no row, a null in the column, or a failed query whose message has already
// been shown.
QVariant TDM_Client_Clinica::valor(const SqlFragment& sql, const QString& titulo)
{
    HourglassCursor cursor;
    QSqlQuery q(Server()->Conexao());
    // High precision asks the driver for decimals as text instead of a rounded double. Forward
    // only is enough, since a single row is read.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql.sql);
    if (ok) {
        for (const QVariant& v : sql.values) q.addBindValue(v);
        ok = q.exec();
    }
    // The hourglass is taken off before the message, so that the user does not answer it under a
    // busy cursor. The database's own text is preferred, with Qt's as the fallback when that is
    // blank.
    if (!ok) {
        cursor.restore();
        const QSqlError e = q.lastError();
        MostraErroSQL(titulo, e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText());
        return QVariant();
    }
    return q.next() ? q.value(0) : QVariant();
}

// ---------------------------------------------------------------- registrations

bool TDM_Client_Clinica::LocalicarProcedimentos(int iID_Empresa, const SqlFragment& sWhere, const QString& sOrdem)
{
    return comOrdem(*cdsCL_Procedimento, SqlFragment(QStringLiteral("select * from CL_PROCEDIMENTO where ID_EMPRESA = ? "), {iID_Empresa}),
                    sWhere, sOrdem, QStringLiteral("Consulta Procedimentos"));
}

bool TDM_Client_Clinica::LocalizarConvenios(int iID_Empresa, const SqlFragment& sWhere, const QString& sOrdem)
{
    return comOrdem(*cdsCL_Convenio, SqlFragment(QStringLiteral("select * from CL_CONVENIO where ID_EMPRESA = ? "), {iID_Empresa}), sWhere,
                    sOrdem, QStringLiteral("Consulta Convênios"));
}

bool TDM_Client_Clinica::LocalicarProfissionais(int iID_Empresa, const SqlFragment& sWhere, const QString& sOrdem)
{
    return comOrdem(*cdsCL_Profissionais, SqlFragment(QStringLiteral("select * from CL_PROFISSIONAIS where ID_EMPRESA = ? "), {iID_Empresa}),
                    sWhere, sOrdem, QStringLiteral("Consulta Profissionais"));
}

bool TDM_Client_Clinica::ConsultarProfissionais(int iID_Empresa, const SqlFragment& sWhere, const QString& sOrdem)
{
    // Fills a dataset apart from that of LocalicarProfissionais, so neither disturbs the other's
    // rows. Both tables have an ID, so sWhere and sOrdem should name such columns with their
    // alias, as in P.ID. A professional without a speciality stays in the list, with ESPECIALIDADE
    // null.
    return comOrdem(*cdsConsProfissionais,
                    SqlFragment(QStringLiteral("select P.*, E.DESCRICAO as ESPECIALIDADE from CL_PROFISSIONAIS P "
                                               "left join CL_ESPECIALIDADES E on E.ID = P.ID_ESPECIALIDADE where P.ID_EMPRESA = ? "),
                                {iID_Empresa}),
                    sWhere, sOrdem, QStringLiteral("Consulta Profissionais"));
}

bool TDM_Client_Clinica::LocalizarEspecialidades(const SqlFragment& sWhere, const QString& sOrdem)
{
    // The 1=1 lets sWhere begin with "and" although there is no fixed condition; with an empty
    // sWhere the whole table comes. The other statements built on 1=1 work the same way.
    return comOrdem(*cdsCL_Especialidades, SqlFragment(" select * from CL_ESPECIALIDADES where 1=1 "), sWhere, sOrdem,
                    QStringLiteral("Consulta Especialidades"));
}

bool TDM_Client_Clinica::LocalizarGrupoProcedimentos(const SqlFragment& sWhere, const QString& sOrdem)
{
    return comOrdem(*cdsCL_Grupo_Procedimento, SqlFragment(" select * from CL_GRUPO_PROCEDIMENTO where 1=1 "), sWhere, sOrdem,
                    QStringLiteral("Consulta Grupo Procedimentos"));
}

bool TDM_Client_Clinica::LocalizarPerguntasAnamnese(const SqlFragment& sWhere, const QString& sOrdem)
{
    return comOrdem(*cdsCL_PerguntasAnamnese, SqlFragment(" select * from CL_PERGUNTASANAMNESE where 1=1 "), sWhere, sOrdem,
                    QStringLiteral("Consulta Perguntas Anamnese"));
}

bool TDM_Client_Clinica::LocalizarCID(const SqlFragment& sWhere, const QString& sOrdem)
{
    return comOrdem(*cdsCL_CID, SqlFragment(" select * from CL_CID where 1=1 "), sWhere, sOrdem, QStringLiteral("Consulta CID "));
}

bool TDM_Client_Clinica::SelecionaFinalidade(const SqlFragment& sWhere)
{
    // There is no separate order here, so OrdemSegura is not applied and sWhere is joined as it
    // stands: values belong in its ? marks, not in the text. The same goes for the next four
    // selections.
    return abre(*cdsCL_Finalidade, SqlFragment(" select * from CL_FINALIDADE where 1=1 ") + sWhere, QStringLiteral("Seleciona Finalidade"));
}

bool TDM_Client_Clinica::SelecionaConsentimentos(const SqlFragment& sWhere)
{
    return abre(*cdsCL_Consentimento, SqlFragment(" select * from CL_CONSENTIMENTO where 1=1 ") + sWhere,
                QStringLiteral("Seleciona Consentimentos"));
}

bool TDM_Client_Clinica::SelecionaSolicitacoes(const SqlFragment& sWhere)
{
    return abre(*cdsCL_Solicitacoes, SqlFragment(" select * from CL_SOLICITACOES where 1=1 ") + sWhere,
                QStringLiteral("Seleciona Solicitações"));
}

bool TDM_Client_Clinica::SelecionaClasseMedicamentos(const SqlFragment& sWhere)
{
    return abre(*cdsCL_ClasseMedicamentos, SqlFragment(" select * from CL_CLASSEMEDICAMENTOS where 1=1 ") + sWhere,
                QStringLiteral("Seleciona Classe Medicamentos "));
}

bool TDM_Client_Clinica::SelecionaModeloPrescricoes(const SqlFragment& sWhere)
{
    return abre(*cdsCL_Mod_Prescricoes, SqlFragment(" select * from CL_MOD_PRESCRICOES where 1=1 ") + sWhere,
                QStringLiteral("Seleciona Modelos de Prescrições "));
}

bool TDM_Client_Clinica::SelecionaMedicamentos(const SqlFragment& sWhere, const QString& sOrdem)
{
    return comOrdem(*cdsCL_MEdicamentos, SqlFragment(" select * from CL_MEDICAMENTOS where 1=1 "), sWhere, sOrdem,
                    QStringLiteral("Consulta Medicamentos "));
}

bool TDM_Client_Clinica::SelecionaAnamneseCliente(const SqlFragment& sWhere, const QString& sOrdem)
{
    // The base does not limit the company, so a caller that wants one has to put ID_EMPRESA in
    // sWhere. SelecionaAnamneseCLienteID, which fills the same dataset, sets it by itself.
    return comOrdem(*cdsCL_Anamnese_Cliente, SqlFragment(" select * from CL_ANAMNESE_CLIENTE where 1=1 "), sWhere, sOrdem,
                    QStringLiteral("Seleciona Anamnese Cliente"));
}

bool TDM_Client_Clinica::ConsultaProcedimentos(int iID_Profissional, int iID_Convenio, const QString& sOrdem, const SqlFragment& sWhere,
                                               int iID_Empresa)
{
    // The inner joins ask for both links: the procedure must be assigned to the professional and
    // priced for the agreement, and professional, procedure and agreement must be active. A
    // procedure priced for agreement 3 but not assigned to professional 8 is missing from the list
    // for 8 and 3. In the parameters sOrdem comes before sWhere, the reverse of the other
    // searches, and the company comes last.
    return comOrdem(*cdsConsProcedimentos,
                    SqlFragment(QStringLiteral(
                                    "select P.ID as ID_PROFISSIONAL, P.NOME as NOMEPROF, P.ID_EMPRESA, PR.ID as ID_PROCEDIMENTO, "
                                    "PR.DESCRICAO, PC.VALOR, CV.ID as ID_CONVENIO, CV.DESCRICAO as CONVENIO, PR.MENSALIDADE "
                                    "from CL_PROFISSIONAIS P inner join CL_PROFISSIONAIS_PROCEDIMENTOS PP "
                                    "on PP.ID_PROFISSIONAL = P.ID and PP.ID_EMPRESA = P.ID_EMPRESA "
                                    "inner join CL_PROCEDIMENTO PR on PR.ID = PP.ID_PROCEDIMENTO and PR.ID_EMPRESA = PP.ID_EMPRESA "
                                    "inner join CL_PROCEDIMENTOS_CONVENIO PC on PC.ID_PROCEDIMENTO = PR.ID and PC.ID_EMPRESA = PR.ID_EMPRESA "
                                    "inner join CL_CONVENIO CV on CV.ID = PC.ID_CONVENIO and CV.ID_EMPRESA = PC.ID_EMPRESA "
                                    "where P.ID = ? and CV.ID = ? and P.ID_EMPRESA = ? and P.ATIVO = 'S' and PR.ATIVO = 'S' "
                                    "and CV.ATIVO = 'S' "),
                                {iID_Profissional, iID_Convenio, iID_Empresa}),
                    sWhere, sOrdem, QStringLiteral("Consulta Procedimentos por Convênio"));
}

bool TDM_Client_Clinica::LocalizarProcedimentos_Convenio(int iID_Procedimento, int iID_Empresa)
{
    return abre(*cdsCL_Procedimentos_Convenio,
                SqlFragment(QStringLiteral("select * from CL_PROCEDIMENTOS_CONVENIO where ID_PROCEDIMENTO = ? and ID_EMPRESA = ?"),
                            {iID_Procedimento, iID_Empresa}),
                QStringLiteral("Consulta Procedimento por Convênios "));
}

bool TDM_Client_Clinica::LocalizarProfissionais_Procedimentos(int iID_Profissional, int iID_Empresa)
{
    return abre(*cdsCL_Profissionais_Procedimentos,
                SqlFragment(QStringLiteral("select * from CL_PROFISSIONAIS_PROCEDIMENTOS where ID_PROFISSIONAL = ? and ID_EMPRESA = ?"),
                            {iID_Profissional, iID_Empresa}),
                QStringLiteral("Consulta Procedimento por Profissionais "));
}

bool TDM_Client_Clinica::ClonarProcedimentos(int iID_Profissional, int iID_Empresa)
{
    // Reads the same rows as LocalizarProfissionais_Procedimentos, but into cdsAuxiliar, so that
    // cdsCL_Profissionais_Procedimentos can hold another professional's rows meanwhile. The method
    // itself writes nothing to the database.
    return AbreRascunho(*cdsAuxiliar,
                        SqlFragment(QStringLiteral("select * from CL_PROFISSIONAIS_PROCEDIMENTOS where ID_PROFISSIONAL = ? "
                                                   "and ID_EMPRESA = ?"),
                                    {iID_Profissional, iID_Empresa}),
                        QStringLiteral(" Clonar Procedimentos "));
}

// ---------------------------------------------------------------- treatments

bool TDM_Client_Clinica::LocalizarTratamentos(int iID_Empresa, const SqlFragment& sWhere, const QString& sOrdem)
{
    return comOrdem(*cdsConsTratamentos, SqlFragment(dmc::Tratamentos() + QStringLiteral("where CT.ID_EMPRESA = ? "), {iID_Empresa}),
                    sWhere, sOrdem, QStringLiteral("Consulta Tratamentos "));
}

bool TDM_Client_Clinica::LocalizarTratamentosData(int iID_Empresa, const QDate& dtInicio, const QDate& dtFim)
{
    return abre(*cdsConsTratamentos,
                SqlFragment(dmc::Tratamentos() + QStringLiteral("where CT.ID_EMPRESA = ? and CT.DATA between ? and ? "
                                                                "order by ct.data, ct.hora"),
                            {iID_Empresa, dtInicio, dtFim}),
                QStringLiteral("Consulta Tratamentos "));
}

// The end date comes before the start date in the parameters, and the value list puts them back as
// start, end. Both have the same type, so a swapped call compiles, and "between" then finds
// nothing unless the dates are equal.
bool TDM_Client_Clinica::LocalizarTratamentosClienteData(int iID_Cliente, int iID_Empresa, const QDate& dtFim, const QDate& dtInicio)
{
    return abre(*cdsConsTratamentos,
                SqlFragment(dmc::Tratamentos() + QStringLiteral("where CT.ID_CLIENTE = ? and CT.ID_EMPRESA = ? "
                                                                "and CT.DATA between ? and ? order by ct.data, ct.hora"),
                            {iID_Cliente, iID_Empresa, dtInicio, dtFim}),
                QStringLiteral("Consulta Tratamentos "));
}

TDM_Client_Clinica::Totais TDM_Client_Clinica::TotaisTratamentosClienteData(int iID_Cliente, int iID_Empresa, const QDate& dtFim,
                                                                           const QDate& dtInicio)
{
    Totais t;
    TClientDataSet& r = *sds_Con_2Camadas;
    // The sums travel as text and are read by Money::parse, so no double comes in between. The
    // outer coalesce gives 0 when the period has no items, so there is a text to parse in that
    // case too.
    if (!AbreRascunho(r,
                      SqlFragment(QStringLiteral("select cast(coalesce(sum(I.VALOR), 0) as varchar(30)) as BRUTO, "
                                                 "cast(coalesce(sum(coalesce(I.VALOR, 0) - coalesce(I.VALOR_DESCONTO, 0)), 0) as varchar(30)) "
                                                 "as LIQUIDO from CL_TRATAMENTOITEM I inner join CL_TRATAMENTOS CT "
                                                 "on CT.ID = I.ID_TRATAMENTO and CT.ID_EMPRESA = I.ID_EMPRESA "
                                                 "where CT.ID_CLIENTE = ? and CT.ID_EMPRESA = ? and CT.DATA between ? and ?"),
                                  {iID_Cliente, iID_Empresa, dtInicio, dtFim}),
                      QStringLiteral("Totais Tratamentos")))
        return t;
    t.bruto = Money::parse(r.FieldByName(QStringLiteral("BRUTO")).AsString());
    t.liquido = Money::parse(r.FieldByName(QStringLiteral("LIQUIDO")).AsString());
    return t;
}

bool TDM_Client_Clinica::SelecionaTratamento(int iID_Tratamento, int iID_Empresa)
{
    return abre(*cdsCL_Tratamentos,
                SqlFragment(QStringLiteral("select * from CL_TRATAMENTOS where ID = ? and ID_EMPRESA = ?"), {iID_Tratamento, iID_Empresa}),
                QStringLiteral("Consulta Tratamentos "));
}

bool TDM_Client_Clinica::LocalizarTratamentosItens(int iID_Tratamento, int iID_Empresa)
{
    return abre(*cdsCL_TratamentoItem,
                SqlFragment(QStringLiteral("select * from CL_TRATAMENTOITEM where ID_TRATAMENTO = ? and ID_EMPRESA = ? order by ID"),
                            {iID_Tratamento, iID_Empresa}),
                QStringLiteral("Consulta Tratamentos Itens"));
}

bool TDM_Client_Clinica::LucalizarTratamentoItemPorItem(int iID_Item, int iID_Tratamento, int iID_Empresa)
{
    // Shares cdsCL_TratamentoItem with LocalizarTratamentosItens, so after this call the full list
    // of items has to be selected again when it is needed.
    return abre(*cdsCL_TratamentoItem,
                SqlFragment(QStringLiteral("select * from CL_TRATAMENTOITEM where ID = ? and ID_TRATAMENTO = ? and ID_EMPRESA = ? order by ID"),
                            {iID_Item, iID_Tratamento, iID_Empresa}),
                QStringLiteral("Consulta Tratamentos Itens Por Item "));
}

bool TDM_Client_Clinica::ConsultaTramentosItens(int iID_Tratamento, int iID_Empresa)
{
    return abre(*cdsConsTratamentosItens, SqlFragment(dmc::kItensConsulta + QStringLiteral("order by I.ID"), {iID_Tratamento, iID_Empresa}),
                QStringLiteral("Consulta Tratamentos Itens"));
}

bool TDM_Client_Clinica::ConsultaTramentosItensPorDente(int iID_Tratamento, int iID_Empresa, int iDente)
{
    return abre(*cdsConsTratamentosItens,
                SqlFragment(dmc::kItensConsulta + QStringLiteral("and I.DENTE = ? order by I.ID"), {iID_Tratamento, iID_Empresa, iDente}),
                QStringLiteral("Consulta Tratamentos Itens"));
}

int TDM_Client_Clinica::MaximoTratamentoItem(int iID_Tratamento, int iID_Empresa)
{
    // The max over no rows is null, which becomes 0 for a treatment without items. The number is
    // just read; nothing is reserved for the caller.
    const QVariant v = valor(SqlFragment(QStringLiteral("select max(ID) from CL_TRATAMENTOITEM where ID_TRATAMENTO = ? and ID_EMPRESA = ?"),
                                         {iID_Tratamento, iID_Empresa}),
                             QStringLiteral("Maximo Itens Tratamentos "));
    return v.isNull() ? 0 : v.toInt();
}

bool TDM_Client_Clinica::LocalizaTratamentoLanctoRec(int iID_Tratamento, int iID_Empresa)
{
    return abre(*cdsCL_Tratam_Lancto_A_Rec,
                SqlFragment(QStringLiteral("select * from CL_TRATAM_LANCTO_A_REC where ID_TRATAMENTO = ? and ID_EMPRESA = ?"),
                            {iID_Tratamento, iID_Empresa}),
                QStringLiteral("Consulta Tratamentos Lancto a Receber"));
}

bool TDM_Client_Clinica::LocalizaTratamentoPagto(int iID_Tratamento, int iID_Empresa)
{
    return abre(*cdsCL_TratamentoPagto,
                SqlFragment(QStringLiteral("select * from CL_TRATAMENTOPAGTO where ID_TRATAMENTO = ? and ID_EMPRESA = ? order by ID"),
                            {iID_Tratamento, iID_Empresa}),
                QStringLiteral("Consulta Tratamentos Pagtos"));
}

bool TDM_Client_Clinica::ConstulataPagtoTratamentos(int iID_Empresa, int iID_Tratamento)
{
    // The company comes first in the parameters, unlike in LocalizaTratamentoPagto; both are plain
    // integers, so the compiler accepts a swapped pair.
    return abre(*cdsConsPagtosTratamento,
                SqlFragment(QStringLiteral("select TP.DESCRICAO, P.VALOR from CL_TRATAMENTOPAGTO P inner join TIPOPAGAMENTO TP "
                                           "on TP.ID = P.ID_TIPOPAGAMENTO where P.ID_EMPRESA = ? and P.ID_TRATAMENTO = ? order by P.ID"),
                            {iID_Empresa, iID_Tratamento}),
                QStringLiteral("Consulta Pagamentos Tratamentos "));
}

bool TDM_Client_Clinica::SelecionaTratamCaixaMovimento(const SqlFragment& sWhere)
{
    return abre(*cdsCL_Tratamentos_Caixa_Mov, SqlFragment(" select * from CL_TRATAMENTO_CAIXA_MOVIMENTO where 1=1 ") + sWhere,
                QStringLiteral("Seleciona Tratamento Caixa Movimento"));
}

namespace dm_clinica {
// Common statement for tables that hang on a treatment. A table name cannot be a bound value, so
// it is put into the text and the callers pass a literal; the two ids are bound.
// DoTratamento("CL_TRAT_ARQUIVOS", 12, 1) selects from that table with 12 for ID_TRATAMENTO and 1
// for ID_EMPRESA. The table must have those two columns, and an ID for the order.
SqlFragment DoTratamento(const char* tabela, int tratamento, int empresa)
{
    return SqlFragment(QStringLiteral("select * from %1 where ID_TRATAMENTO = ? and ID_EMPRESA = ? order by ID").arg(QLatin1String(tabela)),
                       {tratamento, empresa});
}
}  // namespace dm_clinica

bool TDM_Client_Clinica::SelecionaTratamentosArquivos(int iID_Tratamento, int iID_Empresa)
{
    return abre(*cdsCL_Trat_Arquivos, dmc::DoTratamento("CL_TRAT_ARQUIVOS", iID_Tratamento, iID_Empresa),
                QStringLiteral("Consulta Tratamentos Arquivos "));
}

bool TDM_Client_Clinica::SelecionaTratamentosPrescricoes(int iID_Tratamento, int iID_Empresa)
{
    return abre(*cdsCL_Trat_Prescricoes, dmc::DoTratamento("CL_TRAT_PRESCRICOES", iID_Tratamento, iID_Empresa),
                QStringLiteral("Consulta Tratamentos Prescrições "));
}

bool TDM_Client_Clinica::SelecionaTratamentosSolicitacoes(int iID_Tratamento, int iID_Empresa)
{
    return abre(*cdsCL_Trat_Solicitacoes, dmc::DoTratamento("CL_TRAT_SOLICITACOES", iID_Tratamento, iID_Empresa),
                QStringLiteral(" Seleciona Tratamentos Solicitações "));
}

bool TDM_Client_Clinica::SelecionaTratamentosConsentimento(int iID_Tratamento, int iID_Empresa)
{
    return abre(*cdsCL_Trat_Consentimento, dmc::DoTratamento("CL_TRAT_CONSENTIMENTO", iID_Tratamento, iID_Empresa),
                QStringLiteral(" Seleciona Tratamentos Consentimento "));
}

bool TDM_Client_Clinica::SelecionaTratamentosItemProfAdic(int iID_Item, int iID_Tratamento, int iID_Empresa)
{
    return abre(*cdsCL_Trat_Item_Prof_Adic,
                SqlFragment(QStringLiteral("select * from CL_TRAT_ITEM_PROF_ADIC where ID_ITEM = ? and ID_TRATAMENTO = ? "
                                           "and ID_EMPRESA = ? order by ID"),
                            {iID_Item, iID_Tratamento, iID_Empresa}),
                QStringLiteral(" Seleciona Tratamentos Itens Profissionais Adicionais "));
}

// ---------------------------------------------------------------- anamneses, settings, record numbers

bool TDM_Client_Clinica::ConsultaAnamneseCliente(const SqlFragment& sWhere, const QString& sOrdem)
{
    return comOrdem(*cdsConsAnamnese_Cliente,
                    SqlFragment(QStringLiteral("select A.*, C.NOME from CL_ANAMNESE_CLIENTE A inner join CLIENTE C "
                                               "on C.ID = A.ID_CLIENTE and C.ID_EMPRESA = A.ID_EMPRESA where 1=1 ")),
                    sWhere, sOrdem, QStringLiteral("Cons Anamnese Cliente"));
}

bool TDM_Client_Clinica::ConsultaAnamneseClientePorData(const QDate& dtInicio, const QDate& dtFim)
{
    // The company is taken from DMClient, not from the caller, so the search follows the company
    // set there. Both end dates are included, and entries of one day come in the order of their
    // ID.
    return abre(*cdsConsAnamnese_Cliente,
                SqlFragment(QStringLiteral("select A.*, C.NOME from CL_ANAMNESE_CLIENTE A inner join CLIENTE C "
                                           "on C.ID = A.ID_CLIENTE and C.ID_EMPRESA = A.ID_EMPRESA "
                                           "where A.ID_EMPRESA = ? and A.DATA between ? and ? order by A.DATA, A.ID"),
                            {DMClient->idEmpresa_DM, dtInicio, dtFim}),
                QStringLiteral("Cons Anamnese Cliente Por Data"));
}

bool TDM_Client_Clinica::SelecionaAnamneseCLienteID(int iID_Anamnese, int iID_Empresa)
{
    return abre(*cdsCL_Anamnese_Cliente,
                SqlFragment(QStringLiteral("select * from CL_ANAMNESE_CLIENTE where ID = ? and ID_EMPRESA = ?"), {iID_Anamnese, iID_Empresa}),
                QStringLiteral("Seleciona Anamnese Cliente ID"));
}

bool TDM_Client_Clinica::SelecionaAnamneseClientePerguntas(int iID_Anamnese, int iID_Empresa)
{
    return abre(*cdsCL_Anamnese_Cli_Perg,
                SqlFragment(QStringLiteral("select * from CL_ANAMNESE_CLI_PERG where ID_ANAMNESE = ? and ID_EMPRESA = ? order by ID_PERGUNTA"),
                            {iID_Anamnese, iID_Empresa}),
                QStringLiteral("Consulta Anamnese Cliente Perguntas "));
}

bool TDM_Client_Clinica::SelecionaClinicaConfig(int iID_Empresa)
{
    return abre(*cdsCL_Config, SqlFragment(QStringLiteral("select * from CL_CONFIG where ID_EMPRESA = ?"), {iID_Empresa}),
                QStringLiteral("Consulta Clinica Config "));
}

bool TDM_Client_Clinica::ConsultaModelosPrescricoes(const SqlFragment& sWhere, const QString& sOrdem)
{
    // The base leaves inactive models out, whereas SelecionaModeloPrescricoes brings them too. A
    // model whose medicine or unit is not found stays, with that name null.
    return comOrdem(*cdsConsMod_Prescricoes,
                    SqlFragment(QStringLiteral("select MP.*, M.DESCRICAO as MEDICAMENTO, U.DESCRICAO as UNIDADE from CL_MOD_PRESCRICOES MP "
                                               "left join CL_MEDICAMENTOS M on M.ID = MP.ID_MEDICAMENTO "
                                               "left join UNIDADEMEDIDA U on U.ID = MP.ID_UNIDADE where MP.ATIVO = 'S' ")),
                    sWhere, sOrdem, QStringLiteral("Cons Modelos de Prescrições"));
}

bool TDM_Client_Clinica::SelecionaNumeroProntuarioCLiente(int iID_Cliente, int iID_Empresa)
{
    // Numbers are kept per speciality, so a client may have several rows. NUMERO must stay in the
    // list, because xNumero is made from it.
    return abre(*cdsCL_CLiente_NUm_Prontuario,
                SqlFragment(QStringLiteral("select NP.ID_CLIENTE, NP.ID_EMPRESA, NP.ID_ESPECIALIDADE, NP.NUMERO, NP.DATA_ALT, E.DESCRICAO, C.NOME "
                                           "from CL_CLIENTE_NUM_PRONTUARIO NP "
                                           "left join CL_ESPECIALIDADES E on E.ID = NP.ID_ESPECIALIDADE "
                                           "left join CLIENTE C on C.ID = NP.ID_CLIENTE and C.ID_EMPRESA = NP.ID_EMPRESA "
                                           "where NP.ID_CLIENTE = ? and NP.ID_EMPRESA = ? order by E.DESCRICAO"),
                            {iID_Cliente, iID_Empresa}),
                QStringLiteral("Seleciona Numero Prontuario "));
}

int TDM_Client_Clinica::MaxPronturarioClienteEmpresa(int iID_Empresa)
{
    const QVariant v = valor(SqlFragment(QStringLiteral("select max(NUMERO) from CL_CLIENTE_NUM_PRONTUARIO where ID_EMPRESA = ?"), {iID_Empresa}),
                             QStringLiteral(" Seleciona Maximo Numero Prontuario do CLiente "));
    return v.isNull() ? 0 : v.toInt();
}

bool TDM_Client_Clinica::NumeroProntuarioEmUso(int iID_Empresa, int iNumero, int iID_Cliente, int iID_Especialidade)
{
    // Leaves out the row of this client and speciality, so saving a record with its number
    // unchanged is not a clash. If client 7 has number 37 under speciality 2 and nobody else has
    // it, asking for 37 with client 7 and speciality 2 gives false, while asking with client 7 and
    // speciality 3 gives true.
    const QVariant v = valor(SqlFragment(QStringLiteral("select count(*) from CL_CLIENTE_NUM_PRONTUARIO where ID_EMPRESA = ? "
                                                        "and NUMERO = ? and not (ID_CLIENTE = ? and ID_ESPECIALIDADE = ?)"),
                                         {iID_Empresa, iNumero, iID_Cliente, iID_Especialidade}),
                             QStringLiteral(" Seleciona Numero Prontuario em uso "));
    return v.toInt() > 0;
}

bool TDM_Client_Clinica::GravaNumeroProntuario(bool inserir, int iID_Cliente, int iID_Empresa, int iID_Especialidade,
                                               int iID_EspecialidadeAnterior, int iNumero)
{
    // An insert ignores iID_EspecialidadeAnterior. A change needs both specialities: the old one
    // finds the row, the new one is written to it. To move client 7 from speciality 2 to 5,
    // iID_Especialidade is 5 and iID_EspecialidadeAnterior is 2; when just the number changes, the
    // two are equal. Whether the number is taken is not tested here; NumeroProntuarioEmUso answers
    // that.
    if (inserir)
        return Executa(QStringLiteral("insert into CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE, ID_EMPRESA, ID_ESPECIALIDADE, NUMERO, DATA_ALT) "
                                      "values (?, ?, ?, ?, current_date)"),
                       {iID_Cliente, iID_Empresa, iID_Especialidade, iNumero}, QStringLiteral("Grava Numero Prontuario"));
    return ExecutaAlterando(QStringLiteral("update CL_CLIENTE_NUM_PRONTUARIO set ID_ESPECIALIDADE = ?, NUMERO = ?, DATA_ALT = current_date "
                                           "where ID_CLIENTE = ? and ID_EMPRESA = ? and ID_ESPECIALIDADE = ?"),
                            {iID_Especialidade, iNumero, iID_Cliente, iID_Empresa, iID_EspecialidadeAnterior},
                            QStringLiteral("Grava Numero Prontuario"));
}

bool TDM_Client_Clinica::ExcluiNumeroProntuario(int iID_Cliente, int iID_Empresa, int iID_Especialidade)
{
    return Executa(QStringLiteral("delete from CL_CLIENTE_NUM_PRONTUARIO where ID_CLIENTE = ? and ID_EMPRESA = ? and ID_ESPECIALIDADE = ?"),
                   {iID_Cliente, iID_Empresa, iID_Especialidade}, QStringLiteral("Exclui Numero Prontuario"));
}

// ---------------------------------------------------------------- report data

bool TDM_Client_Clinica::RelTratamento(int iID_Tratamento, int iID_Empresa)
{
    return abre(*cdsRelTratamentos,
                SqlFragment(dmc::RelTratamentos() + QStringLiteral("where CT.ID = ? and CT.ID_EMPRESA = ? order by I.ID"),
                            {iID_Tratamento, iID_Empresa}),
                QStringLiteral("Consulta Anamnese Cliente Perguntas "));
}

bool TDM_Client_Clinica::RelTratamentosDetalhado(const SqlFragment& sWhere, const QString& sOrdem, const QDate& dtInicio,
                                                 const QDate& dtFim)
{
    // The two dates are bound before the values of sWhere, as their marks come first. The base
    // tests no company, so a caller that wants one adds CT.ID_EMPRESA to sWhere; the same holds
    // for RelTratamentosSimples.
    return comOrdem(*cdsRelTratamentos, SqlFragment(dmc::RelTratamentos() + QStringLiteral("where CT.DATA between ? and ? "), {dtInicio, dtFim}),
                    sWhere, sOrdem, QStringLiteral("Relatorio Tratamentos Detalhado"));
}

bool TDM_Client_Clinica::RelTratamentosSimples(const SqlFragment& sWhere, const QString& sOrdem, const QDate& dtInicio, const QDate& dtFim)
{
    // Leaves the items out, so a treatment gives one row and VALOR_TOTAL can be added over the
    // rows, which the detailed report does not allow.
    return comOrdem(*cdsRelTratamentoSimples,
                    SqlFragment(QStringLiteral("select CT.ID, CT.DATA, CT.HORA, CT.STATUS, ") + dmc::StatusSql(QStringLiteral("CT.STATUS"))
                                    + QStringLiteral(" as SSTATUS, CT.VALOR_TOTAL, C.NOME as NOMECLIENTE, P.NOME as NOMEPROF, "
                                                     "FP.DESCRICAO as FORMAPAGAMENTO from CL_TRATAMENTOS CT "
                                                     "inner join CLIENTE C on C.ID = CT.ID_CLIENTE and C.ID_EMPRESA = CT.ID_EMPRESA "
                                                     "left join CL_PROFISSIONAIS P on P.ID = CT.ID_PROFISSIONAL and P.ID_EMPRESA = CT.ID_EMPRESA "
                                                     "left join FORMAPAGAMENTO FP on FP.ID = CT.ID_FORMAPAGAMENTO "
                                                     "and FP.ID_EMPRESA = CT.ID_EMPRESA where CT.DATA between ? and ? "),
                                {dtInicio, dtFim}),
                    sWhere, sOrdem, QStringLiteral("Relatorio Tratamentos Simples"));
}

bool TDM_Client_Clinica::RelAnamneseCliente(int iID_Anamnese, int iID_Empresa)
{
    // Gives one row per answer, with the client and the remarks repeated. The left joins keep an
    // entry without answers as a single row with PERGUNTA and RESPOSTA null.
    return abre(*cdsRelAnamneseCLiente,
                SqlFragment(QStringLiteral("select A.ID, A.DATA, A.OBSERVACAO, C.NOME, PG.DESCRICAO as PERGUNTA, AP.RESPOSTA "
                                           "from CL_ANAMNESE_CLIENTE A inner join CLIENTE C on C.ID = A.ID_CLIENTE "
                                           "and C.ID_EMPRESA = A.ID_EMPRESA left join CL_ANAMNESE_CLI_PERG AP "
                                           "on AP.ID_ANAMNESE = A.ID and AP.ID_EMPRESA = A.ID_EMPRESA "
                                           "left join CL_PERGUNTASANAMNESE PG on PG.ID = AP.ID_PERGUNTA "
                                           "where A.ID = ? and A.ID_EMPRESA = ? order by AP.ID_PERGUNTA"),
                            {iID_Anamnese, iID_Empresa}),
                QStringLiteral("Relatorio Anamnese Cliente "));
}

bool TDM_Client_Clinica::RelAtestado(int iID_Tratamento, int iID_Empresa)
{
    // REPOUSO is put together as text: 3 with REPOUSODIASHORAS = 1 gives "3 hora(s)", and with any
    // other value "3 dia(s)". The pieces must keep their order: own columns, kEmpresa, the from
    // clause that brings in CT, kEmpresaOrigem, and the where clause last. The next three document
    // queries are built on the same plan.
    return abre(*cdsRelAtestados,
                SqlFragment(QStringLiteral("select F.DESCRICAO as FINALIDADE, CT.RESPONSAVEL, C.NOME as NOMECLIENTE, CT.DATA, CT.HORA, "
                                           "lpad(extract(hour from CT.HORA), 2, '0') || ':' || "
                                           "lpad(extract(minute from CT.HORA) + 30, 2, '0') as HORAFIM, "
                                           "CT.REPOUSO || ' ' || case when CT.REPOUSODIASHORAS = 1 then 'hora(s)' else 'dia(s)' end "
                                           "as REPOUSO, CT.HORAENTRADA, CT.HORASAIDA, CT.CID, P.NOME as NOMEPROF, P.NUM_REGISTRO, ")
                                + dmc::kEmpresa
                                + QStringLiteral("from CL_TRATAMENTOS CT inner join CLIENTE C on C.ID = CT.ID_CLIENTE "
                                                 "and C.ID_EMPRESA = CT.ID_EMPRESA left join CL_FINALIDADE F on F.ID = CT.ID_FINALIDADE "
                                                 "left join CL_PROFISSIONAIS P on P.ID = CT.ID_PROFISSIONAL and P.ID_EMPRESA = CT.ID_EMPRESA ")
                                + dmc::kEmpresaOrigem + QStringLiteral("where CT.ID = ? and CT.ID_EMPRESA = ?"),
                            {iID_Tratamento, iID_Empresa}),
                QStringLiteral("Relatório de Atestados "));
}

bool TDM_Client_Clinica::RelConsentimentos(int iID_Tratamento, int iID_Empresa, int iID_Consentimento)
{
    // iID_Consentimento is the ID of the row in CL_TRAT_CONSENTIMENTO, not of the model in
    // CL_CONSENTIMENTO. The consent text comes from the treatment's own row and the model gives
    // just DESCRICAO, so a later change of the model's text does not alter what is selected here.
    return abre(*cdsRelConsentimentos,
                SqlFragment(QStringLiteral("select C.NOME as NOMECLIENTE, CT.DATA, CT.HORA, ") + dmc::kEmpresa
                                + QStringLiteral(", MC.DESCRICAO, TC.CONSENTIMENTO from CL_TRAT_CONSENTIMENTO TC "
                                                 "inner join CL_TRATAMENTOS CT on CT.ID = TC.ID_TRATAMENTO and CT.ID_EMPRESA = TC.ID_EMPRESA "
                                                 "inner join CLIENTE C on C.ID = CT.ID_CLIENTE and C.ID_EMPRESA = CT.ID_EMPRESA "
                                                 "left join CL_CONSENTIMENTO MC on MC.ID = TC.ID_CONSENTIMENTO ")
                                + dmc::kEmpresaOrigem + QStringLiteral("where TC.ID_TRATAMENTO = ? and TC.ID_EMPRESA = ? and TC.ID = ?"),
                            {iID_Tratamento, iID_Empresa, iID_Consentimento}),
                QStringLiteral("Relatório de Consentimentos "));
}

bool TDM_Client_Clinica::RelSolicitacoes(int iID_Tratamento, int iID_Empresa, int iID_Solicitacao)
{
    // As with the consents, the ID is that of the treatment's row and not of the model. The client
    // is not joined, so this dataset has no client name.
    return abre(*cdsRelSolicitacoes,
                SqlFragment(QStringLiteral("select P.NOME as NOMEPROF, P.NUM_REGISTRO, CT.DATA, CT.HORA, ") + dmc::kEmpresa
                                + QStringLiteral(", MS.DESCRICAO, TS.SOLICITACAO from CL_TRAT_SOLICITACOES TS "
                                                 "inner join CL_TRATAMENTOS CT on CT.ID = TS.ID_TRATAMENTO and CT.ID_EMPRESA = TS.ID_EMPRESA "
                                                 "left join CL_PROFISSIONAIS P on P.ID = CT.ID_PROFISSIONAL and P.ID_EMPRESA = CT.ID_EMPRESA "
                                                 "left join CL_SOLICITACOES MS on MS.ID = TS.ID_SOLICITACAO ")
                                + dmc::kEmpresaOrigem + QStringLiteral("where TS.ID_TRATAMENTO = ? and TS.ID_EMPRESA = ? and TS.ID = ?"),
                            {iID_Tratamento, iID_Empresa, iID_Solicitacao}),
                QStringLiteral("Relatório de Solicitações "));
}

bool TDM_Client_Clinica::RelReceituario(int iID_Tratamento, int iID_Empresa)
{
    // Gives one row per prescribed medicine, with client, professional and company repeated, and
    // no row at all when nothing was prescribed. The medicine's name is read from the prescription
    // itself, not looked up in CL_MEDICAMENTOS.
    return abre(*cdsRelReceituario,
                SqlFragment(QStringLiteral("select C.NOME as NOMECLIENTE, P.NOME as NOMEPROF, P.NUM_REGISTRO, ") + dmc::kEmpresa
                                + QStringLiteral(", TP.MEDICAMENTO, TP.QUANTIDADE, TP.POSOLOGIA, U.DESCRICAO as UNIDADE "
                                                 "from CL_TRAT_PRESCRICOES TP inner join CL_TRATAMENTOS CT on CT.ID = TP.ID_TRATAMENTO "
                                                 "and CT.ID_EMPRESA = TP.ID_EMPRESA inner join CLIENTE C on C.ID = CT.ID_CLIENTE "
                                                 "and C.ID_EMPRESA = CT.ID_EMPRESA left join CL_PROFISSIONAIS P "
                                                 "on P.ID = CT.ID_PROFISSIONAL and P.ID_EMPRESA = CT.ID_EMPRESA "
                                                 "left join UNIDADEMEDIDA U on U.ID = TP.ID_UNIDADE ")
                                + dmc::kEmpresaOrigem + QStringLiteral("where TP.ID_TRATAMENTO = ? and TP.ID_EMPRESA = ? order by TP.ID"),
                            {iID_Tratamento, iID_Empresa}),
                QStringLiteral("Relatório de Receituario "));
}

// Selects what CamposComissao needs, payment by payment. The path runs from the treatment's link
// to the receivable and on to its payments; these are inner joins, so an unpaid instalment gives
// no row and one paid in two parts gives two. The period is tested on the date of payment, so a
// treatment of January paid in March appears in March.
bool TDM_Client_Clinica::RelComissaoPagot(int iID_Empresa, const SqlFragment& sWhere, const QDate& dtInicio, const QDate& dtFim)
{
    // COMISSAO comes from the pair of professional and procedure, COMISSAO_CONVENIO from the
    // treatment's agreement, and TARIFA_CARTAO from the kind of payment. A missing one becomes 0:
    // without a commission for the pair aPagar is 0, and without an agreement or a fee nothing is
    // deducted. sWhere stands between the fixed conditions and the order, so it starts with "and"
    // and cannot bring an order of its own.
    return abre(*cdsRelComissaoPagto,
                SqlFragment(QStringLiteral(
                                "select C.NOME as NOMECLIENTE, CLP.NOME as NOMEPROF, CLP.NUM_REGISTRO, CT.DATA, LRP.DT_PAGAMENTO, "
                                "cast(LRP.VALOR as decimal(15,2)) as VALOR, PR.DESCRICAO as PROCEDIMENTO, "
                                "coalesce(PP.COMISSAO, 0) as COMISSAO, CT.ID as ID_TRATAMENTO, TI.ID as ID_ITEM, "
                                "cast(coalesce(CV.COMISSAO, 0) as decimal(15,4)) as COMISSAO_CONVENIO, "
                                "coalesce(TP.TARIFA_CARTAO, 0) as TARIFA_CARTAO "
                                "from CL_TRATAM_LANCTO_A_REC TL inner join LANCAMENTO_A_RECEBER LR "
                                "on LR.ID = TL.ID_LANCAMENTO_A_RECEBER and LR.ID_EMPRESA = TL.ID_EMPRESA "
                                "inner join LANCAMENTO_A_RECEBER_PG LRP on LRP.ID_LANCAMENTO_A_RECEBER = LR.ID "
                                "and LRP.ID_EMPRESA = LR.ID_EMPRESA "
                                "inner join CL_TRATAMENTOS CT on CT.ID = TL.ID_TRATAMENTO and CT.ID_EMPRESA = TL.ID_EMPRESA "
                                "inner join CL_TRATAMENTOITEM TI on TI.ID = TL.ID_TRATAMENTO_ITEM and TI.ID_TRATAMENTO = CT.ID "
                                "and TI.ID_EMPRESA = CT.ID_EMPRESA "
                                "inner join CLIENTE C on C.ID = CT.ID_CLIENTE and C.ID_EMPRESA = CT.ID_EMPRESA "
                                "inner join CL_PROFISSIONAIS CLP on CLP.ID = CT.ID_PROFISSIONAL and CLP.ID_EMPRESA = CT.ID_EMPRESA "
                                "left join CL_PROCEDIMENTO PR on PR.ID = TI.ID_PROCEDIMENTO and PR.ID_EMPRESA = TI.ID_EMPRESA "
                                "left join CL_PROFISSIONAIS_PROCEDIMENTOS PP on PP.ID_PROFISSIONAL = CT.ID_PROFISSIONAL "
                                "and PP.ID_PROCEDIMENTO = TI.ID_PROCEDIMENTO and PP.ID_EMPRESA = CT.ID_EMPRESA "
                                "left join CL_CONVENIO CV on CV.ID = CT.ID_CONVENIO and CV.ID_EMPRESA = CT.ID_EMPRESA "
                                "left join TIPOPAGAMENTO TP on TP.ID = LRP.ID_TIPO_PAGAMENTO "
                                "where CT.ID_EMPRESA = ? and LRP.DT_PAGAMENTO between ? and ? "),
                            {iID_Empresa, dtInicio, dtFim})
                    + sWhere + SqlFragment(" order by clp.nome, lrp.dt_pagamento"),
                QStringLiteral("Relatório de Comissão "));
}

bool TDM_Client_Clinica::RelTratamentosPagtos(int iID_Empresa, const SqlFragment& sWhere, const QDate& dtInicio, const QDate& dtFim)
{
    // sWhere goes in before the group by, so it filters payments, not totals. The fee is in the
    // grouping because it is selected beside a sum. The handler of cdsRelTipoPagtos reads
    // VALORBRUTO and TARIFA_CARTAO, so these names must stay.
    return abre(*cdsRelTipoPagtos,
                SqlFragment(QStringLiteral("select TP.DESCRICAO, coalesce(TP.TARIFA_CARTAO, 0) as TARIFA_CARTAO, "
                                           "cast(sum(P.VALOR) as decimal(15,2)) as VALORBRUTO from CL_TRATAMENTOPAGTO P "
                                           "inner join TIPOPAGAMENTO TP on TP.ID = P.ID_TIPOPAGAMENTO "
                                           "where P.ID_EMPRESA = ? and P.DATA between ? and ? "),
                            {iID_Empresa, dtInicio, dtFim})
                    + sWhere + SqlFragment(" group by TP.DESCRICAO, TP.TARIFA_CARTAO order by TP.DESCRICAO"),
                QStringLiteral("Relatório de Pagamentos de Tratamentos "));
}

// ---------------------------------------------------------------- deletions

bool TDM_Client_Clinica::ExcluirTratam_Caixa_Movimento(int iID_Usuario, int iID_Empresa, const QDateTime& dtDataHora, int iID_Tratamento)
{
    // This lookup is just a test, with zero or below taken as no cash for that user and day. The
    // movements undone further down use the cash named in their own row.
    if (DMClient2->RetornaID_CaixaDiaPorUsuario(dtDataHora.date(), iID_Empresa, iID_Usuario) <= 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção o Caixa precisa ser aberto para este Dia e Usuário. Erro de Lógica."));
        return false;
    }
    if (!SelecionaTratamCaixaMovimento(SqlFragment(QStringLiteral(" and ID_TRATAMENTO = ? and ID_EMPRESA = ?"),
                                                   {iID_Tratamento, iID_Empresa})))
        return true;  // nothing posted for it
    TClientDataSet& l = *cdsCL_Tratamentos_Caixa_Mov;
    try {
        // Makes the releases one unit: Commit is reached only after the loop has released each
        // movement, and a refusal throws out of the block before it.
        TTransacao t(Server());
        for (l.First(); !l.Eof(); l.Next()) {
            // The movement leaves through the cash rule: a closed day refuses it (with its message).
            if (!DMClient2->DesvincularAOCaixa(iID_Usuario, iID_Empresa, l.FieldByName(QStringLiteral("ID_CAIXA")).AsInteger(),
                                               l.FieldByName(QStringLiteral("ID_CAIXA_MOVIMENTO")).AsInteger(), QStringLiteral("C"),
                                               dmc::Valor(l, "VALOR")))
                throw EAbort();
        }
        t.Commit();
    } catch (const EAbort&) {
        // A refusal ends here without a second message, because DesvincularAOCaixa has shown its
        // own.
        return false;
    } catch (const EKorva& e) {
        MostraErroSQL(QStringLiteral("Excluir Tratamento Caixa Movimento"), e.message());
        return false;
    }
    // Read again after the commit, so that the dataset shows what the database now has; the result
    // does not change the return value.
    SelecionaTratamCaixaMovimento(SqlFragment(QStringLiteral(" and ID_TRATAMENTO = ? and ID_EMPRESA = ?"), {iID_Tratamento, iID_Empresa}));
    return true;
}

bool TDM_Client_Clinica::ExcluirRegTratamPagamentos(int iID_Tratamento, int iID_Usuario)
{
    // The audited deletion gets the user, the name for the log and a function that describes a
    // row, as in ID=5 | ID_TRATAMENTO=12 | ID_TIPOPAGAMENTO=1. The company comes from DMClient,
    // and a negative result counts as failure.
    ExclusaoAuditada e;
    e.usuario = iID_Usuario;
    e.tabelaLog = QStringLiteral("Tratamento Pagamentos");
    e.rotulo = QStringLiteral("Auxiliar Excluir Tratamentos Pagamentos");
    e.rascunho = true;
    e.texto = [](TClientDataSet& ds) {
        auto t = [&ds](const char* c) { return ds.FieldByName(QString::fromLatin1(c)).AsString().trimmed(); };
        return QStringLiteral("ID=") + t("ID") + QStringLiteral(" | ID_TRATAMENTO=") + t("ID_TRATAMENTO")
               + QStringLiteral(" | ID_TIPOPAGAMENTO=") + t("ID_TIPOPAGAMENTO") + QStringLiteral(" | DATA=") + t("DATA")
               + QStringLiteral(" | VALOR=") + t("VALOR");
    };
    return ExcluiComAuditoria(Server(), *DMClient, *DMClient->cdsAuxiliar__,
                              SqlFragment(QStringLiteral("select * from CL_TRATAMENTOPAGTO where ID_TRATAMENTO = ? and ID_EMPRESA = ?"),
                                          {iID_Tratamento, DMClient->idEmpresa_DM}),
                              e)
           >= 0;
}

// Deletes the instalments of a treatment with their payments. NUM_NOTA must hold the treatment
// number in both cases of the condition. For treatment 12, an instalment numbered 12 but linked
// just to treatment 30 is left alone by the "not exists". An instalment of an excluded kind is
// found through its link alone, so its row in CL_TRATAM_LANCTO_A_REC must still be there; for an
// unlinked one the treatment itself must still exist, since the client is read from it.
bool TDM_Client_Clinica::ExcluirRegTratamAReceber(int iID_Tratamento, int iID_Usuario)
{
    ExclusaoAuditada e;
    e.usuario = iID_Usuario;
    e.tabelaLog = QStringLiteral("Lançamentos A Receber");
    e.rotulo = QStringLiteral("Auxiliar Excluir Tratamento Lançamentos a Receber");
    e.rascunho = true;
    // The payment rows of each instalment go with it (no foreign key takes them).
    auto ids = std::make_shared<QVariantList>();
    // Does two jobs: it notes the ID of the row it is given and returns the log text. The list is
    // held by a shared pointer, so this function and e.depois see the same one; e.depois relies on
    // the IDs having been gathered before it runs.
    e.texto = [ids](TClientDataSet& ds) {
        auto t = [&ds](const char* c) { return ds.FieldByName(QString::fromLatin1(c)).AsString().trimmed(); };
        ids->append(ds.FieldByName(QStringLiteral("ID")).Value());
        return QStringLiteral("ID=") + t("ID") + QStringLiteral(" | NUM_NOTA =") + t("NUM_NOTA") + QStringLiteral(" | ID_TIPO_DOCUMENTO=")
               + t("ID_TIPO_DOCUMENTO") + QStringLiteral(" | ID_CHEQUE_EXT=") + t("ID_CHEQUE_EXT") + QStringLiteral(" | ID_USUARIO=")
               + t("ID_USUARIO") + QStringLiteral(" | TIPO_LANCAMENTO=") + t("TIPO_LANCAMENTO") + QStringLiteral(" | PARCELA=")
               + t("PARCELA") + QStringLiteral(" | DT_VENCIMENTO=") + t("DT_VENCIMENTO") + QStringLiteral(" | VALOR=") + t("VALOR")
               + QStringLiteral(" | NUM_DOCUMENTO=") + t("NUM_DOCUMENTO");
    };
    // Read once, so that the selection of instalments and the deletion of their payments use the
    // same company.
    const int empresa = DMClient->idEmpresa_DM;
    // Stops at the first deletion that fails and passes false on; with no instalments gathered it
    // returns true at once.
    e.depois = [this, ids, empresa] {
        for (const QVariant& id : *ids)
            if (!Executa(QStringLiteral("delete from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ?"),
                         {id, empresa}, QStringLiteral("Auxiliar Excluir Tratamento Lançamentos a Receber")))
                return false;
        return true;
    };
    // The treatment's own instalments: linked to it, or numbered after it for its patient and
    // of no other document's kind (a receipt, service order, order, lot instalment or rent
    // charge of the same number is not the treatment's).
    return ExcluiComAuditoria(
               Server(), *DMClient, *DMClient->cdsAuxiliar__,
               SqlFragment(QStringLiteral("select * from LANCAMENTO_A_RECEBER L where L.NUM_NOTA = ? and L.ID_EMPRESA = ? and "
                                          "(exists (select 1 from CL_TRATAM_LANCTO_A_REC TL where TL.ID_TRATAMENTO = ? "
                                          "and TL.ID_EMPRESA = L.ID_EMPRESA and TL.ID_LANCAMENTO_A_RECEBER = L.ID) "
                                          "or (L.TIPO_LANCAMENTO not in ('C', 'O', 'P', 'L', 'A') "
                                          "and L.ID_CLIENTE = (select T.ID_CLIENTE from CL_TRATAMENTOS T where T.ID = ? "
                                          "and T.ID_EMPRESA = L.ID_EMPRESA) "
                                          "and not exists (select 1 from CL_TRATAM_LANCTO_A_REC TX where TX.ID_EMPRESA = L.ID_EMPRESA "
                                          "and TX.ID_LANCAMENTO_A_RECEBER = L.ID and TX.ID_TRATAMENTO <> ?)))"),
                           {iID_Tratamento, empresa, iID_Tratamento, iID_Tratamento, iID_Tratamento}),
               e)
           >= 0;
}

bool TDM_Client_Clinica::ExcluirVinculoTratamAReceber(int iID_Tratamento)
{
    // Removes just the links; the receivables and their payments stay. If this runs before
    // ExcluirRegTratamAReceber, that method can no longer find the instalments it reaches through
    // their link. RelComissaoPagot starts from these links too, so the treatment's payments leave
    // the commission report.
    return Executa(QStringLiteral("delete from CL_TRATAM_LANCTO_A_REC where ID_TRATAMENTO = ? and ID_EMPRESA = ?"),
                   {iID_Tratamento, DMClient->idEmpresa_DM}, QStringLiteral("Auxiliar Excluir Vinculo Tratamento Lançamentos a Receber"));
}
