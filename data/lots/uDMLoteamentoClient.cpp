/*
 * Builds the datasets of the lots business, fills their computed fields, and runs the module's
 * queries, single-value reads and audited deletions. Statements travel as SqlFragment, text plus
 * values, and the values must stand in the order of their question marks, so pieces are joined in
 * the order they are bound. Lists open through abre or by setting the dataset's command text, and
 * single values come through valor. CondicaoReceberDoLote decides which receivables belong to a
 * lot, for the lot lists and the income report alike. The functions at the end own the modules:
 * server first, client last, freed in reverse.
 */
#include "data/lots/uDMLoteamentoClient.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

#include "data/lots/CamposDataSet.h"
#include "data/ExclusaoAuditada.h"
#include "data/SqlParametros.h"
#include "data/Transacao.h"
#include "data/uDMServer.h"
#include "data/lots/uDMLoteamento.h"
#include "data/lots/uDMLoteamentoServer.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

// These two pointers own nothing. The objects belong to the static holders near the end of the
// file, and the pointers are null before creation and after FreeLoteamentoDataModules, so users
// must test them.
TDMLoteamentoServer* DMLoteamentoServer = nullptr;
TDMLoteamentoClient* DMLoteamentoClient = nullptr;

namespace lt {

using namespace campos_dataset;

// The financed value over the instalments; 0 without instalments.
Money Parcela(TClientDataSet& ds)
{
    // Inteiro reads a missing or null count as 0, and a negative count is caught as well, so the
    // division below never meets zero. The cent rounding comes later, in PoeDinheiro: 10.000,00
    // over 3 instalments is stored as 3.333,33.
    const int n = Inteiro(ds, "QUANTIDADE_PARCELAS");
    if (n <= 0) return Money();
    return Valor(ds, "VALOR_FINANCIADO").div(Money(n), Rounding::HalfAwayFromZero);
}

// A look-up of the municipality name (NOMEACENTUADO) of the main module's list.
void Municipio(TClientDataSet& ds, const char* destino, const char* campoId)
{
    QVariant nome;
    TClientDataSet* m = DMClient ? DMClient->cdsMunicipio : nullptr;
    // The main module may be absent or its list closed. The name then stays an empty QVariant and
    // is still written, so the field does not keep the name of an earlier calculation.
    TField* id = ds.FindField(QString::fromLatin1(campoId));
    if (m && m->Active() && id && !id->IsNull())
        nome = m->Lookup(QStringLiteral("ID"), {id->AsInteger()}, QStringLiteral("NOMEACENTUADO"));
    Poe(ds, destino, nome);
}

// The computed fields of the lot lists, in their order.
void CamposLista(TClientDataSet& ds, bool uniao)
{
    // Texto trims the value, so a status padded with blanks still compares equal to a single
    // letter here and below.
    const QString status = Texto(ds, "STATUS");
    Poe(ds, "xStatus", TDMLoteamentoClient::TextoStatus(status));

    Money comissao;
    // Commission exists for sold lots only; other rows store zero. COMISSAO is a percentage, taken
    // on the whole lot value when there are instalments and on the entry value otherwise: a lot of
    // 50.000,00 sold in 60 instalments at 5 gives 50.000,00 × 5 ÷ 100 = 2.500,00.
    if (status == QLatin1String("V")) {
        const Money base = Inteiro(ds, "QUANTIDADE_PARCELAS") > 0 ? Valor(ds, "VALOR_LOTE") : Valor(ds, "VALOR_ENTRADA");
        comissao = base.mul(Valor(ds, "COMISSAO"), Rounding::HalfAwayFromZero).div(Money(100), Rounding::HalfAwayFromZero);
    }
    PoeDinheiro(ds, "xComissaoPaga", comissao);

    // A returned lot shows zero for the financed value, the property value and the instalment. Its
    // lot value, entry value and receivable sums are still shown as the row has them.
    const bool devolvido = status == QLatin1String("E");
    PoeDinheiro(ds, "xValor_Financiado", devolvido ? Money() : Valor(ds, "VALOR_FINANCIADO"));
    PoeDinheiro(ds, "xValorImovel", devolvido ? Money() : Valor(ds, "VALOR_ENTRADA") + Valor(ds, "VALOR_FINANCIADO"));

    PoeDinheiro(ds, "xValor_Lote", Valor(ds, "VALOR_LOTE"));
    PoeDinheiro(ds, "xValor_Entrada", Valor(ds, "VALOR_ENTRADA"));
    // These three source fields are not columns of LT_LOTE but the aliases that the lot list
    // statements give to their sums. Renaming an alias there would make Valor read zero here
    // without an error.
    PoeDinheiro(ds, "xValorRecebido", Valor(ds, "VALORRECEBIDOCONTARECEBER"));
    PoeDinheiro(ds, "xValorAReceber", Valor(ds, "SALDOCONTARECEBER"));
    PoeDinheiro(ds, "xSaldoAbertoAReceber", Valor(ds, "SALDOABERTOCONTARECEBER"));

    PoeDinheiro(ds, "xValor_Parcela", devolvido ? Money() : Parcela(ds));

    // "Antigo" marks a row from the second half of the union, which stands for the client who
    // passed the lot on. The block has to run last, because it overwrites the status text and the
    // values set above; the receivable sums stay, since they are that client's own.
    if (Texto(ds, "DISTINGUE_UNIAO") == QLatin1String("Antigo")) {
        PoeDinheiro(ds, "xValor_Lote", Money());
        PoeDinheiro(ds, "xValor_Entrada", Money());
        Poe(ds, "xStatus", QStringLiteral("Transferiu"));
        if (uniao) PoeDinheiro(ds, "xValor_Parcela", Money());
    }
}

// An order clause a caller handed over: empty, or "order by" and column names (optionally
// qualified, or positions), each optionally "asc" / "desc".
bool OrdemSegura(const QString& ordem)
{
    // Column names cannot be bound as parameters, so the clause is joined to the statement as text
    // and its whole shape is matched from start to end. "order by L.quadra, 2 desc" passes; "order
    // by upper(nome)" is refused, as are quotes, semicolons and comment marks. A caller that needs
    // an expression has to order by an alias or a position.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(order\\s+by\\s+([A-Za-z_][A-Za-z0-9_$]*\\.)?[A-Za-z0-9_$]+(\\s+(asc|desc))?"
                       "(\\s*,\\s*([A-Za-z_][A-Za-z0-9_$]*\\.)?[A-Za-z0-9_$]+(\\s+(asc|desc))?)*)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(ordem).hasMatch();
}

// The receivables' open balance.
QString Saldo(const QString& a)
{
    // Takes the table alias, so one expression serves LAR, lr and x. Each column is coalesced
    // because a single null would turn the whole balance into null and drop the row from a Sum.
    // Value 100, fine 2, interest 1, discount 3 and paid 40 leave 60.
    return QStringLiteral("(coalesce(%1.VALOR, 0) + coalesce(%1.TOTAL_MULTA, 0) + coalesce(%1.TOTAL_JUROS, 0) + "
                          "coalesce(%1.TOTAL_OUTROS, 0) + coalesce(%1.TOTAL_HONORARIOS, 0) - coalesce(%1.TOTAL_DESCONTO, 0) - "
                          "coalesce(%1.TOTAL_PAGO, 0))")
        .arg(a);
}

// The names are ordinary char literals, so NomeMesSql reads them with fromUtf8; a Latin-1 reading
// would break "Março". Their position is the month number less one.
const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                              "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};

// "case extract(month from <expr>) when 1 then 'Janeiro' ... else 'Erro' end"
QString NomeMesSql(const QString& expr)
{
    QString s = QStringLiteral("case extract(month from %1)").arg(expr);
    // Each pass adds one branch, for i = 2 " when 3 then 'Março'". The names can sit between plain
    // quotes because they come from the fixed table above and contain none. A null date matches no
    // branch and falls to 'Erro'.
    for (int i = 0; i < 12; ++i) s += QStringLiteral(" when %1 then '%2'").arg(i + 1).arg(QString::fromUtf8(kMeses[i]));
    return s + QStringLiteral(" else 'Erro' end");
}

// Uses the aliases L, E, MU, V and CLI, which the From clause of each statement must declare. Both
// halves of the union take this same list, which keeps their columns equal in number and order; a
// column added to one half alone would break the statement.
const QString kColunasLista = QStringLiteral(
    "L.*, (E.NOME)As NomeEmpreend, (E.FONE1)As FoneEmpreend, (E.CELULAR1)As CelularEmpreend, (E.CNPJ)As CNPJEmpreend, "
    "(E.ENDERECO)As EnderecoEmpreend, (E.ENDERECONUM)As EndNumEmpreend, (E.BAIRRO)As BairroEmpreend, (E.UF)As UFEmpreend, "
    "(E.CEP)As CEPEmpreend, (E.COMPLEMENTO)As ComplementeEmpreend, (E.QTD_QUADRAS)As QtdQuadraEmpreend, "
    "(E.QTD_LOTES)As QtdLotesEmpreend, (E.AREA_TOTAL)As AreaTotalEmpeend, (E.ID_MUNICIPIO)As ID_MunicipioEmpreend, "
    "(MU.NomeAcentuado)as MunicipioEmpreend, "
    "(V.NOME)As NomeVendedor, (V.FONE1)As FoneVendedor, (V.CELULAR1)As CelularVendedor, (V.ID_MUNICIPIO)As ID_MunicipioVendedor, "
    "(CLI.NOME)As NomeCliente, (CLI.RAZAO)As RazaoCliente, (CLI.FONE1)As FoneCliente, (CLI.CELULAR1)As CelularCliente, "
    "(CLI.CPF)As CPFCliente, (CLI.CNPJ)As CNPJCliente, (CLI.RG)As RGCliente, (CLI.ENDERECO)As EnderecoCliente, "
    "(CLI.ENDERECONUM)As EndNumCliente, (CLI.BAIRRO)As BairroCliente, (CLI.UF)As UFCliente, (CLI.CEP)As CEPCliente, "
    "(CLI.COMPLEMENTO)As ComplementeCliente, (CLI.ID_MUNICIPIO)As ID_MunicipioCliente");

// Ends inside a Where clause that already has conditions, so whatever is appended must begin with
// "and". The joins are inner: a lot without a matching client or salesperson, or whose development
// has no matching municipality, is not listed.
const QString kOrigemLista = QStringLiteral(
    " From LT_EMPREENDIMENTO E, LT_LOTE L, Vendedor V, CLIENTE CLI, MUNICIPIO MU"
    " Where E.id = L.id_empreendimento and E.id_empresa = L.id_empresa and L.id_empresa = CLI.id_empresa"
    " and L.id_cliente = CLI.id and L.id_empresa = V.id_empresa and L.id_Vendedor = V.id and E.id_municipio = MU.id ");

}  // namespace lt

// ---------------------------------------------------------------- module

TDMLoteamentoClient::TDMLoteamentoClient(TDMLoteamentoServer* server, QObject* parent)
    : TDMClientBase(server ? server->Server() : DMServer, parent), lotServer_(server)
{
    // Without a lot server the base class is given the main server module, and lotServer_ stays
    // null. The datasets are created before DataModuleCreate runs, because that step names one of
    // them for its handlers.
    setObjectName(QStringLiteral("DMLoteamentoClient"));
    criaDataSets();
    DataModuleCreate();
}

void TDMLoteamentoClient::DataModuleCreate()
{
    WireHandlers({QStringLiteral("cdsLote_Lancamento_a_Receber")});
}

QString TDMLoteamentoClient::TextoStatus(const QString& status)
{
    // The letters are compared in upper case as stored. An unknown, lower-case or empty status
    // gives an empty text and no message.
    const QString s = status.trimmed();
    if (s == QLatin1String("D")) return QStringLiteral("Disponível");
    if (s == QLatin1String("V")) return QStringLiteral("Vendido");
    if (s == QLatin1String("R")) return QStringLiteral("Reservado");
    if (s == QLatin1String("E")) return QStringLiteral("Devolvido");
    if (s == QLatin1String("T")) return QStringLiteral("Transferido");
    return QString();
}

qint64 TDMLoteamentoClient::NumeroNotaLote(int iID_Empreendimento, int iID_Lote)
{
    // The IDs are joined digit by digit, not added: development 3 and lot 45 give 345. This must
    // stay equal to ID_EMPREENDIMENTO||ID in CondicaoReceberDoLote, which compares receivables
    // with the same number. The result is 64 bits wide because the joined digits soon outgrow an
    // int; a text too long even for that gives 0.
    return (QString::number(iID_Empreendimento) + QString::number(iID_Lote)).toLongLong();
}

// Gives callers outside this file the same open-balance expression that the lists and the report
// here use.
QString TDMLoteamentoClient::SaldoReceber(const QString& a) { return lt::Saldo(a); }

// Both arguments are table aliases that the surrounding statement must declare: lar for the
// receivable, lote for the lot. The text begins with "and", so a condition has to stand before it,
// and it holds no question marks, so it can be inserted without moving the bound values. A
// receivable that has a link row is judged by that link and not by its number.
QString TDMLoteamentoClient::CondicaoReceberDoLote(const QString& lar, const QString& lote)
{
    // A receivable's link row names its lot exactly. Without one (instalments written before
    // the links), a lot sale's instalment ('L', never a receipt's or an order's) of the lot's
    // number counts when its client holds or held the lot and no other lot of that client
    // gives the same number (development 1 lot 23 and development 12 lot 3 both give 123).
    return QStringLiteral(
               " and (exists (select 1 from LT_LOTE_LANCAMENTO_A_RECEBER LLR where LLR.ID_EMPRESA = %1.ID_EMPRESA"
               " and LLR.ID_LANCAMENTO_A_RECEBER = %1.ID and LLR.ID_LOTE = %2.ID and LLR.ID_EMPREENDIMENTO = %2.ID_EMPREENDIMENTO)"
               " or (%1.TIPO_LANCAMENTO = 'L' and %1.NUM_NOTA = %2.ID_EMPREENDIMENTO||%2.ID"
               " and not exists (select 1 from LT_LOTE_LANCAMENTO_A_RECEBER LLR where LLR.ID_EMPRESA = %1.ID_EMPRESA"
               " and LLR.ID_LANCAMENTO_A_RECEBER = %1.ID)"
               " and (%1.ID_CLIENTE = %2.ID_CLIENTE or exists (select 1 from TRANSF_LOTE_CLIENTE TLR where TLR.ID_EMPRESA = %2.ID_EMPRESA"
               " and TLR.ID_LOTE = %2.ID and TLR.ID_EMPREENDIMENTO = %2.ID_EMPREENDIMENTO and TLR.ID_CLIENTE_ANTIGO = %1.ID_CLIENTE))"
               " and not exists (select 1 from LT_LOTE LOU where LOU.ID_EMPRESA = %2.ID_EMPRESA and LOU.ID_CLIENTE = %1.ID_CLIENTE"
               " and LOU.ID_EMPREENDIMENTO||LOU.ID = %1.NUM_NOTA and (LOU.ID <> %2.ID or LOU.ID_EMPREENDIMENTO <> %2.ID_EMPREENDIMENTO)))) ")
        .arg(lar, lote);
}

void TDMLoteamentoClient::criaDataSets()
{
    using namespace lt;
    // The command name is the dataset name with its first three letters replaced: "cdsLT_LOTE"
    // asks ComandoProjeto for "sdsLT_LOTE". A new dataset therefore needs a three-letter prefix
    // and a command of the matching name.
    auto novo = [this](const char* nome) {
        const QString n = QString::fromLatin1(nome);
        return AddDataSet(n, TDMLoteamentoServer::ComandoProjeto(QStringLiteral("sds") + n.mid(3)));
    };
    cdsLT_EMPREENDIMENTO = novo("cdsLT_EMPREENDIMENTO");
    // A computed field has to be declared here under exactly the name its OnCalcFields handler
    // writes. Poe and PoeDinheiro skip a name they cannot find, so a mismatch would leave the
    // column empty without an error.
    Calculado(*cdsLT_EMPREENDIMENTO, "lookupMunicipio", C, 50);
    Calculado(*cdsLT_EMPREENDIMENTO, "lookupMunicipioAdmin", C, 50);
    cdsLT_EMPREENDIMENTO->OnCalcFields = [](TClientDataSet& ds) {
        Municipio(ds, "lookupMunicipio", "ID_MUNICIPIO");
        Municipio(ds, "lookupMunicipioAdmin", "ID_MUNICIPIO_ADM");
    };

    cdsLT_CARTORIO_RI = novo("cdsLT_CARTORIO_RI");
    Calculado(*cdsLT_CARTORIO_RI, "lookupMunicipio", C, 50);
    cdsLT_CARTORIO_RI->OnCalcFields = [](TClientDataSet& ds) { Municipio(ds, "lookupMunicipio", "ID_MUNICIPIO"); };

    cdsLT_LOTE = novo("cdsLT_LOTE");
    Calculado(*cdsLT_LOTE, "lookupCartorio", C, 50);
    Dinheiros(*cdsLT_LOTE, {"xValor_Parcela"});
    // This handler captures the module because it reads cdsLT_CARTORIO_RI, which must therefore be
    // created earlier. If that list is closed when a row is calculated, the registry name is
    // written as empty.
    cdsLT_LOTE->OnCalcFields = [this](TClientDataSet& ds) {
        QVariant nome;
        TField* id = ds.FindField(QStringLiteral("ID_CARTORIO_RI"));
        if (cdsLT_CARTORIO_RI->Active() && id && !id->IsNull())
            nome = cdsLT_CARTORIO_RI->Lookup(QStringLiteral("ID"), {id->AsInteger()}, QStringLiteral("NOME"));
        Poe(ds, "lookupCartorio", nome);
        PoeDinheiro(ds, "xValor_Parcela", Parcela(ds));
    };

    cdsLT_SOCIO = novo("cdsLT_SOCIO");
    Calculado(*cdsLT_SOCIO, "lookupMunicipio", C, 50);
    cdsLT_SOCIO->OnCalcFields = [](TClientDataSet& ds) { Municipio(ds, "lookupMunicipio", "ID_MUNICIPIO"); };

    cdsLT_EMPREENDIMENTO_SOCIO = novo("cdsLT_EMPREENDIMENTO_SOCIO");
    cdsConsulta_LT_Socio = novo("cdsConsulta_LT_Socio");
    cdsConsulta_EMP_Socio = novo("cdsConsulta_EMP_Socio");

    // Both lists get the same computed fields. Comparing the member's address tells which one is
    // being built, and the handler captures that answer by value because the loop variable no
    // longer exists when rows are calculated.
    for (TClientDataSet** ds : {&cdsConsulta_LT_Lote, &cdsConsulta_LT_LoteUnion}) {
        const bool uniao = ds == &cdsConsulta_LT_LoteUnion;
        *ds = novo(uniao ? "cdsConsulta_LT_LoteUnion" : "cdsConsulta_LT_Lote");
        Calculado(**ds, "xStatus", C, 20);
        Dinheiros(**ds, {"xValor_Lote", "xValor_Entrada", "xComissaoPaga", "xValor_Financiado", "xValor_Parcela", "xValorImovel",
                         "xValorRecebido", "xValorAReceber", "xSaldoAbertoAReceber"});
        (*ds)->OnCalcFields = [uniao](TClientDataSet& d) { CamposLista(d, uniao); };
    }

    cdsLoteVenda = novo("cdsLoteVenda");
    Calculado(*cdsLoteVenda, "xStatus", C, 20);
    // The sale list has no commission or received-amount fields: its statement selects no
    // receivable sums from which they could be filled.
    Dinheiros(*cdsLoteVenda, {"xValor_Lote", "xValor_Financiado", "xValor_Parcela"});
    cdsLoteVenda->OnCalcFields = [](TClientDataSet& ds) {
        Poe(ds, "xStatus", TextoStatus(Texto(ds, "STATUS")));
        PoeDinheiro(ds, "xValor_Lote", Valor(ds, "VALOR_LOTE"));
        PoeDinheiro(ds, "xValor_Financiado", Valor(ds, "VALOR_FINANCIADO"));
        PoeDinheiro(ds, "xValor_Parcela", Parcela(ds));
    };

    cdsFoto_Empreendimento = novo("cdsFoto_Empreendimento");
    cdsTransf_Lote_Cliente = novo("cdsTransf_Lote_Cliente");
    cdsConsulta_Transf_Lote = novo("cdsConsulta_Transf_Lote");
    cdsLT_Conversao_Coeficiente = novo("cdsLT_Conversao_Coeficiente");
    cdsLote_Lancamento_a_Receber = novo("cdsLote_Lancamento_a_Receber");
    cdsRelInformeRendimentos = novo("cdsRelInformeRendimentos");
    // The general statement dataset of the main server module.
    cdsExecSQL = AddDataSet(QStringLiteral("cdsExecSQL"));
}

// ---------------------------------------------------------------- pieces

bool TDMLoteamentoClient::abre(TClientDataSet& ds, const SqlFragment& sql, const QString& titulo)
{
    // A filter left over from earlier use would hide rows of the new result, so it is dropped
    // before the statement runs.
    ds.SetFiltered(false);
    return Seleciona(ds, sql, titulo);
}

bool TDMLoteamentoClient::ordemValida(const QString& ordem, const QString& titulo)
{
    // Callers test the order clause before they touch their dataset, so a refused clause leaves
    // the previous result open and unchanged.
    if (lt::OrdemSegura(ordem)) return true;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção... Ordem não permitida na consulta \"%1\": %2").arg(titulo, ordem.trimmed()));
    return false;
}

QVariant TDMLoteamentoClient::valor(const SqlFragment& sql, const QString& titulo, bool* falhou)
{
    // The flag is cleared at once so that it is correct on each way out. An empty QVariant can
    // mean no row, a null column or a failure, and only falhou tells the failure apart; a caller
    // that omits it treats the three alike, after the message has been shown.
    if (falhou) *falhou = false;
    HourglassCursor cursor;
    QSqlQuery q(Server()->Conexao());
    // Asks the driver to deliver numeric columns as text instead of double, so amounts keep their
    // exact decimals. This is why callers convert the result through toString.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql.sql);
    if (ok) {
        // Binding goes by position: the first value fills the first question mark in the joined
        // text, and so on.
        for (const QVariant& v : sql.values) q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        // The normal cursor is put back before the error is shown, since the guard would otherwise
        // hold the hourglass until the function returns.
        cursor.restore();
        const QSqlError e = q.lastError();
        // The database's own words are preferred; the general error text stands in when they are
        // blank.
        MostraErroSQL(titulo, e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText());
        if (falhou) *falhou = true;
        return QVariant();
    }
    QVariant v;
    if (q.next()) v = q.value(0);
    q.finish();
    return v;
}

// The lot list: the select list, the sums of the variant (0 plain, 1 cut at a due date,
// 2 first half of the union) and the source with its joins.
SqlFragment TDMLoteamentoClient::listaLotes(bool uniao, int variante, const QDate& dtVencto) const
{
    // The sums stand in the select list, ahead of the Where clause, so their dates come first in
    // the value list and a filter appended by the caller adds its values after them.
    const QDate hoje = Clock::Today();
    const QString doLote = CondicaoReceberDoLote(QStringLiteral("LAR"), QStringLiteral("L"));
    // Sum over no rows is null, and coalesce turns it into 0 for a lot without receivables. The
    // extra condition must be empty or begin with "and", because it follows the lot condition
    // directly.
    auto soma = [&](const QString& expr, const QString& condicao) {
        return QStringLiteral("coalesce((Select Sum(%1) From LANCAMENTO_A_RECEBER LAR Where LAR.ID_EMPRESA = L.id_empresa%2%3), 0)")
            .arg(expr, doLote, condicao);
    };
    const QString saldo = lt::Saldo(QStringLiteral("LAR"));
    QString recebido, aReceber, aberto;
    QVariantList valores;
    switch (variante) {
    // The received sum is cut at the chosen due date, while the overdue balance is cut at today;
    // the full balance has no date. The values follow that order: dtVencto for the first question
    // mark, today for the second. Both balances count for sold lots only, the received sum for
    // lots of any status.
    case 1:
        recebido = soma(QStringLiteral("LAR.total_pago"), QStringLiteral(" and LAR.DT_VENCIMENTO <= ?"));
        aReceber = soma(saldo, QStringLiteral(" and L.status = 'V'"));
        aberto = soma(saldo, QStringLiteral(" and LAR.DT_VENCIMENTO <= ? and L.status = 'V'"));
        valores << dtVencto << hoje;
        break;
    // All three sums are held to the lot's current client. What a former client paid or owes
    // appears on that client's own row in the second half of the union.
    case 2:
        recebido = soma(QStringLiteral("LAR.total_pago"), QStringLiteral(" and LAR.ID_CLIENTE = L.id_cliente"));
        aReceber = soma(saldo, QStringLiteral(" and LAR.ID_CLIENTE = L.id_cliente"));
        aberto = soma(saldo, QStringLiteral(" and LAR.ID_CLIENTE = L.id_cliente and LAR.DT_VENCIMENTO <= ?"));
        valores << hoje;
        break;
    default:
        // Here the received sum covers the current client alone, whereas the two balances below
        // take in the lot's receivables whichever client they name.
        recebido = soma(QStringLiteral("LAR.total_pago"), QStringLiteral(" and LAR.ID_CLIENTE = L.id_cliente"));
        aReceber = soma(saldo, QString());
        aberto = soma(saldo, QStringLiteral(" and LAR.DT_VENCIMENTO <= ?"));
        valores << hoje;
        break;
    }
    Q_UNUSED(uniao);
    // The two zero IDs and 'Novo' fill the places of the transfer columns in the union's second
    // half, so both halves match column for column. CamposLista tells the rows apart by this last
    // column. The three sums must stay in this order, or the dates bound above would reach the
    // wrong question mark.
    return SqlFragment(QStringLiteral("Select ") + lt::kColunasLista + QStringLiteral(", ") + recebido
                           + QStringLiteral(" As ValorRecebidoContaReceber, ") + aReceber + QStringLiteral(" As SaldoContaReceber, ")
                           + aberto + QStringLiteral(" As SaldoAbertoContaReceber, ")
                           + QStringLiteral("0 as id_cliente_antigo, 0 as id_cliente_novo, cast('Novo' as varchar(6)) as Distingue_Uniao")
                           + lt::kOrigemLista,
                       valores);
}

// ---------------------------------------------------------------- lot lists

bool TDMLoteamentoClient::SelecionarConsulta_LT_Lotes(const SqlFragment& pSqlCompl)
{
    // Variant 0 does not use the date argument, so the null date passed here never reaches the
    // statement.
    return abre(*cdsConsulta_LT_Lote, listaLotes(false, 0, QDate()) + pSqlCompl, QStringLiteral("Consulta Lotes"));
}

bool TDMLoteamentoClient::SelecionarConsulta_LT_LotesPorVencto(const SqlFragment& pSqlCompl, const QDate& Dt_Vencto)
{
    // Fills the same dataset as SelecionarConsulta_LT_Lotes, so each of the two calls replaces the
    // result of the other.
    return abre(*cdsConsulta_LT_Lote, listaLotes(false, 1, Dt_Vencto) + pSqlCompl, QStringLiteral("Consulta Lotes"));
}

bool TDMLoteamentoClient::SelecionarConsulta_LT_Lotes_Com_Cli_Transf(const SqlFragment& pSqlCompl, const QString& pOrdem)
{
    const QString titulo = QStringLiteral("Consulta Lotes");
    if (!ordemValida(pOrdem, titulo)) return false;
    const QDate hoje = Clock::Today();
    const QString doLote = CondicaoReceberDoLote(QStringLiteral("LAR"), QStringLiteral("L"));
    // Same sums as in listaLotes, but tied to the former client of the transfer row, so payments
    // made by the present client are left out.
    auto soma = [&](const QString& expr, const QString& condicao) {
        return QStringLiteral("coalesce((Select Sum(%1) From LANCAMENTO_A_RECEBER LAR Where LAR.ID_EMPRESA = TLC.id_empresa"
                              " and LAR.ID_CLIENTE = TLC.id_cliente_antigo%2%3), 0)")
            .arg(expr, doLote, condicao);
    };
    const QString saldo = lt::Saldo(QStringLiteral("LAR"));
    // CLI is joined here through the transfer's former client and not through the lot, so name,
    // address and documents are those of the one who passed the lot on. The join gives a row per
    // transfer: a lot transferred twice comes with two such rows beside its current one.
    SqlFragment segunda(
        QStringLiteral(" UNION  Select ") + lt::kColunasLista + QStringLiteral(", ") + soma(QStringLiteral("LAR.total_pago"), QString())
            + QStringLiteral(" As ValorRecebidoContaReceber, ") + soma(saldo, QString()) + QStringLiteral(" As SaldoContaReceber, ")
            + soma(saldo, QStringLiteral(" and LAR.DT_VENCIMENTO <= ?")) + QStringLiteral(" As SaldoAbertoContaReceber, ")
            + QStringLiteral("TLC.id_cliente_antigo, TLC.id_cliente_novo ,cast('Antigo' as varchar(6))as Distingue_Uniao")
            + QStringLiteral(" From LT_EMPREENDIMENTO E, LT_LOTE L, Vendedor V, CLIENTE CLI, MUNICIPIO MU, transf_lote_cliente TLC"
                             " Where E.id = L.id_empreendimento and E.id_empresa = L.id_empresa and L.id_empresa = V.id_empresa"
                             " and L.id_Vendedor = V.id and E.id_municipio = MU.id and CLI.id_empresa = TLC.id_empresa"
                             " and CLI.id = TLC.id_cliente_antigo and L.id_empresa = TLC.id_empresa"
                             " and L.id_empreendimento = TLC.id_empreendimento and L.id = TLC.id_lote "),
        {hoje});
    // The filter is appended to both halves, so its values are bound twice: today, filter, today,
    // filter. It may therefore use only aliases that both halves declare. The order clause goes
    // last and applies to the joined result.
    const SqlFragment sql = listaLotes(true, 2, QDate()) + pSqlCompl + segunda + pSqlCompl + SqlFragment(QLatin1Char(' ') + pOrdem);
    try {
        cdsConsulta_LT_LoteUnion->SetFiltered(false);
        HourglassCursor cursor;
        // The dataset is closed before its statement changes. Clear removes the parameters of the
        // previous run; without it they would keep the first positions and shift the new ones.
        cdsConsulta_LT_LoteUnion->Close();
        cdsConsulta_LT_LoteUnion->SetCommandText(sql.sql);
        cdsConsulta_LT_LoteUnion->Params().Clear();
        for (const QVariant& v : sql.values) cdsConsulta_LT_LoteUnion->Params().Add(v);
        cdsConsulta_LT_LoteUnion->Open();
        // False means an empty result as well as a failed one; the difference for the user is that
        // a failure shows a message.
        return !cdsConsulta_LT_LoteUnion->IsEmpty();
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro SQL \"%1\" \"UINION\" :").arg(titulo) + QLatin1Char('\n') + e.message());
    }
    return false;
}

bool TDMLoteamentoClient::SelecionarConsulta_Lotes_Disponiveis(const SqlFragment& pSqlCompl)
{
    // The statement itself has no condition on the lot's status, so which lots come back depends
    // on the caller's filter. The two city names are subselects rather than joins, so a client
    // without a municipality or a billing municipality stays in the list with a null city.
    const SqlFragment sql = SqlFragment(QStringLiteral("Select ") + lt::kColunasLista
                                        + QStringLiteral(", (Select X.nomeacentuado from MUNICIPIO X where X.id = CLI.id_municipio )as CidadeCliente"
                                                         ", (Select X.nomeacentuado from MUNICIPIO X where X.id = CLI.id_municipio_cobr )as CidadeCliente_Cobr")
                                        + lt::kOrigemLista)
                            + pSqlCompl;
    try {
        cdsLoteVenda->SetFiltered(false);
        HourglassCursor cursor;
        cdsLoteVenda->Close();
        cdsLoteVenda->SetCommandText(sql.sql);
        cdsLoteVenda->Params().Clear();
        for (const QVariant& v : sql.values) cdsLoteVenda->Params().Add(v);
        cdsLoteVenda->Open();
        return !cdsLoteVenda->IsEmpty();
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("0101:Erro SQL \"Consulta Lotes Disponíveis\":") + QLatin1Char('\n') + e.message());
    }
    return false;
}

bool TDMLoteamentoClient::SelecionarConsulta_LT_Lotes_Transferidos_Periodo(const QDate& dtInicio, const QDate& dtfim,
                                                                         const SqlFragment& pSqlCompl, const QString& pSqlOrdem)
{
    const QString titulo = QStringLiteral("Seleciona Lotes Transferidos");
    if (!ordemValida(pSqlOrdem, titulo)) return false;
    // The text ends in "and", so the period condition must be appended next, before the caller's
    // filter and the order. Both client names are subselects: a transfer whose old or new client
    // row is gone is still listed, with a null name.
    SqlFragment sql(QStringLiteral(
        "Select TLC.*, (Select C.nome From CLIENTE C Where C.id_empresa = TLC.id_empresa and C.id = TLC.id_cliente_antigo)as ClienteAntigo, "
        "(Select C.nome From CLIENTE C Where C.id_empresa = TLC.id_empresa and C.id = TLC.id_cliente_novo)as ClienteNovo, "
        "L.lote_num, L.quadra, L.area, L.valor_lote, L.valor_entrada, L.valor_financiado, L.valor_metro2 "
        "From TRANSF_LOTE_CLIENTE TLC, LT_LOTE L "
        "Where TLC.id_empresa = L.id_empresa and TLC.id_lote = L.id and TLC.id_empreendimento = L.id_empreendimento and "));
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("TLC.DATA_ALT"), dtInicio, dtfim));
    sql.append(pSqlCompl);
    sql.append(SqlFragment(QLatin1Char(' ') + pSqlOrdem));
    return abre(*cdsConsulta_Transf_Lote, sql, titulo);
}

// ---------------------------------------------------------------- plain selections

bool TDMLoteamentoClient::Selecionar_LT_Lotes_CRUD(const SqlFragment& pSqlCompl)
{
    // "Where 1=1" gives the clause a first condition, so the fragment can be empty or simply begin
    // with "and". The other plain selections that carry it rely on the same rule.
    return abre(*cdsLT_LOTE, SqlFragment(QStringLiteral(" Select * From LT_LOTE  Where 1=1 ")) + pSqlCompl,
                QStringLiteral("Seleciona Lotes"));
}

bool TDMLoteamentoClient::SelecionaEmpreemdimento_CRUD(const SqlFragment& sWhere, const QString& sOrderBy)
{
    const QString titulo = QStringLiteral("Seleciona Empreendimento CRUD");
    if (!ordemValida(sOrderBy, titulo)) return false;
    // The blank before the order clause keeps it apart from the last word of the filter; an empty
    // clause adds just that blank.
    return abre(*cdsLT_EMPREENDIMENTO,
                SqlFragment(QStringLiteral(" Select * From LT_EMPREENDIMENTO  Where 1=1 ")) + sWhere + SqlFragment(QLatin1Char(' ') + sOrderBy),
                titulo);
}

bool TDMLoteamentoClient::SelecionaSocio_CRUD(const SqlFragment& sWhere, const QString& sOrderBy)
{
    const QString titulo = QStringLiteral("Seleciona Socio CRUD");
    if (!ordemValida(sOrderBy, titulo)) return false;
    return abre(*cdsLT_SOCIO, SqlFragment(QStringLiteral(" Select * From LT_SOCIO  Where 1=1 ")) + sWhere + SqlFragment(QLatin1Char(' ') + sOrderBy),
                titulo);
}

bool TDMLoteamentoClient::LocalizaLT_Socios(const SqlFragment& pSqlCompl)
{
    // The municipality is an inner join, so a partner without one is not found here, although
    // SelecionaSocio_CRUD does return it.
    return abre(*cdsConsulta_LT_Socio,
                SqlFragment(QStringLiteral(" Select S.*, M.NOMEACENTUADO as Cidade, M.UF as UF_Municipio From LT_SOCIO S, MUNICIPIO M "
                                           " Where S.ID_MUNICIPIO = M.ID "))
                    + pSqlCompl,
                QStringLiteral("Localiza Sócios"));
}

bool TDMLoteamentoClient::Localiza_Empreendimento_Socios(const SqlFragment& pSqlCompl)
{
    // The company is part of the join, so a partner row of another company with the same ID does
    // not match.
    return abre(*cdsConsulta_EMP_Socio,
                SqlFragment(QStringLiteral(" Select ES.*, S.NOME, S.FONE1, S.CELULAR1, S.FAX1, S.EMAIL1 "
                                           " From LT_EMPREENDIMENTO_SOCIO ES, LT_SOCIO S "
                                           " Where ES.ID_SOCIO = S.ID and ES.ID_EMPRESA = S.ID_EMPRESA "))
                    + pSqlCompl,
                QStringLiteral("Localiza Empreendimento/Sócios"));
}

bool TDMLoteamentoClient::SelecionarFoto_Empreendimento(const SqlFragment& pSqlCompl)
{
    return abre(*cdsFoto_Empreendimento,
                SqlFragment(QStringLiteral(" Select ID,ID_EMPRESA,FOTO,FOTO_SIZE From LT_EMPREENDIMENTO  Where 1=1 ")) + pSqlCompl,
                QStringLiteral("Seleciona Foto do Empreendimento"));
}

bool TDMLoteamentoClient::SelecionarFoto_Empreendimento(int iID_Empreendimento, int iID_Empresa)
{
    return SelecionarFoto_Empreendimento(SqlFragment(QStringLiteral(" AND ID = ? AND ID_EMPRESA = ? "), {iID_Empreendimento, iID_Empresa}));
}

QString TDMLoteamentoClient::SelecionarNomeEmpreendimento(const SqlFragment& pSqlCompl)
{
    // Takes the first row when the filter matches several. No row, a null name and a failed read
    // all give an empty text, the last one after its message.
    const QVariant v = valor(SqlFragment(QStringLiteral(" Select NOME From LT_EMPREENDIMENTO  Where 1=1 ")) + pSqlCompl,
                             QStringLiteral("Seleciona Nome Empreendimento"));
    return v.isNull() ? QString() : v.toString();
}

// ---------------------------------------------------------------- single values

QString TDMLoteamentoClient::PegarResultadoCampoTabela(const QString& sCampoResultado, const SqlFragment& sSQLFull)
{
    // Runs its own query instead of calling valor, because the column is picked by name and not by
    // position. The title carries that name so that an error message shows which reading failed.
    const QString titulo = QStringLiteral("SQL Dinamico Resulta Campo ") + sCampoResultado;
    HourglassCursor cursor;
    QSqlQuery q(Server()->Conexao());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.setForwardOnly(true);
    bool ok = q.prepare(sSQLFull.sql);
    if (ok) {
        for (const QVariant& v : sSQLFull.values) q.addBindValue(v);
        ok = q.exec();
    }
    QString erro;
    if (ok) {
        // An empty result is a normal answer and returns an empty text before the column name is
        // even looked up.
        if (!q.next()) return QString();
        const int i = q.record().indexOf(sCampoResultado);
        if (i >= 0) {
            const QVariant v = q.value(i);
            q.finish();
            return v.isNull() ? QString() : v.toString();
        }
        // The statement ran and returned a row, but without a column of the requested name; this
        // is reported in the same way as a database error.
        erro = QStringLiteral("Campo não encontrado: ") + sCampoResultado;
    } else {
        const QSqlError e = q.lastError();
        erro = e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText();
    }
    cursor.restore();
    MostraErroSQL(titulo, erro);
    // A single blank marks a failure, because the empty text already stands for no row or a null
    // value. Callers that trim the result lose this difference.
    return QStringLiteral(" ");
}

int TDMLoteamentoClient::Pega_Generator_ID_Dinamico(const QString& sNome_Generator)
{
    const QString titulo = QStringLiteral("Recupera ID Generator:") + sNome_Generator;
    bool falhou = false;
    // A generator name cannot be bound inside GEN_ID, so it is first looked up, as a bound value,
    // in the system table, and the name found there is what enters the next statement. The search
    // is in upper case, the form in which Firebird stores unquoted names; trim removes the padding
    // of the system column.
    const QVariant nome = valor(SqlFragment(QStringLiteral("select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS "
                                                           "where RDB$GENERATOR_NAME = ?"),
                                            {sNome_Generator.trimmed().toUpper()}),
                                titulo, &falhou);
    // valor has already shown the database error here, while a name that does not exist needs the
    // message below.
    if (falhou) return 0;
    if (nome.isNull()) {
        MostraErroSQL(titulo, QStringLiteral("Generator inexistente: ") + sNome_Generator.trimmed());
        return 0;
    }
    QString ident = nome.toString();
    // The name goes between double quotes, so a quote inside it is doubled to keep the identifier
    // whole.
    ident.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // Each call moves the generator on by one, and Firebird does not take that back on a rollback,
    // so the number is used up even if the caller stores nothing. The result 0 stands for failure.
    const QVariant v = valor(SqlFragment(QStringLiteral("SELECT GEN_ID(\"%1\", 1)as MaxID FROM RDB$DATABASE").arg(ident)), titulo);
    return v.isNull() ? 0 : v.toInt();
}

double TDMLoteamentoClient::Get_TaxaFinanciamento_Lote(int iID_Lote, int iID_Empresa, int iID_Empreendimento)
{
    const QVariant v = valor(SqlFragment(QStringLiteral("Select TAXA_FINANCIAMENTO From LT_LOTE Where ID = ? and ID_EMPRESA = ? "
                                                        "and ID_EMPREENDIMENTO = ?"),
                                         {iID_Lote, iID_Empresa, iID_Empreendimento}),
                             QStringLiteral("Seleciona TAXA FINANCIAMENTO Lote"));
    // The rate may arrive as text, since valor asks for high precision. A lot that does not exist,
    // a null rate and a failed read all give 0.
    return v.isNull() ? 0.0 : v.toString().toDouble();
}

double TDMLoteamentoClient::Get_TaxaFinanciamento_Empreendimento(int iID_Empresa, int iID_Empreendimento)
{
    const QVariant v = valor(SqlFragment(QStringLiteral("Select TAXA_FINANCIAMENTO From LT_EMPREENDIMENTO Where ID_EMPRESA = ? and ID = ?"),
                                         {iID_Empresa, iID_Empreendimento}),
                             QStringLiteral("Seleciona TAXA FINANCIAMENTO Empreendimento"));
    // The development's own rate, read like the lot's above; 0 again covers a missing row, a null
    // and a failure.
    return v.isNull() ? 0.0 : v.toString().toDouble();
}

bool TDMLoteamentoClient::Get_ContaReceber_Lote(int iID_ContaReceber, int iID_Empresa)
{
    // Shares its dataset with Get_ContaReceber_LoteID: each call replaces the link rows the other
    // has loaded, so a caller must finish with one result before asking for the next.
    return abre(*cdsLote_Lancamento_a_Receber,
                SqlFragment(QStringLiteral("Select * From LT_LOTE_LANCAMENTO_A_RECEBER Where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ?"),
                            {iID_ContaReceber, iID_Empresa}),
                QStringLiteral("Seleciona Lote/Contas a Receber"));
}

bool TDMLoteamentoClient::Get_ContaReceber_LoteID(int iID_Lote, int iID_Empresa)
{
    return abre(*cdsLote_Lancamento_a_Receber,
                SqlFragment(QStringLiteral("Select * From LT_LOTE_LANCAMENTO_A_RECEBER Where ID_LOTE = ? and ID_EMPRESA = ?"),
                            {iID_Lote, iID_Empresa}),
                QStringLiteral("Seleciona Lote/Contas a Receber"));
}

double TDMLoteamentoClient::PegaCoeficienteConversaoPrice(int iID_Empresa, int iQtdMeses)
{
    // Looks for the exact number of months, without falling back on a neighbouring one. The result
    // 0 means no coefficient was found or the read failed, so callers should test it before they
    // calculate.
    const QVariant v = valor(SqlFragment(QStringLiteral("Select COEFICIENTE From LT_CONVERSAO_COEFICIENTE Where ID_EMPRESA = ? and QTD_MESES = ?"),
                                         {iID_Empresa, iQtdMeses}),
                             QStringLiteral("Pega Coeficiente de Conversão PRICE"));
    return v.isNull() ? 0.0 : v.toString().toDouble();
}

bool TDMLoteamentoClient::SelecionaCoeficienteConversaoPrice_Empresa(int iID_Empresa)
{
    return abre(*cdsLT_Conversao_Coeficiente,
                SqlFragment(QStringLiteral("Select * From LT_CONVERSAO_COEFICIENTE Where ID_EMPRESA = ? Order By QTD_MESES"), {iID_Empresa}),
                QStringLiteral("Selecionar Coeficiente de Conversão PRICE"));
}

Money TDMLoteamentoClient::TotalizaValorReceberLote(int iIDEmpresa, int iIDCliente, qint64 iNumNota, const QDate& dDtFinal)
{
    const QString titulo = QStringLiteral("Totaliza valor receber lote");
    // The lot sale's own instalments: a receipt or an order may carry the same number.
    const QVariantList chave = {iIDEmpresa, iIDCliente, iNumNota};
    bool falhou = false;
    // The latest payment date of the whole sale decides which of the two sums below is right for
    // the requested day.
    const QVariant ultimo = valor(SqlFragment(QStringLiteral("Select Max(DT_ULT_PAGTO) From LANCAMENTO_A_RECEBER "
                                                             "Where ID_EMPRESA = ? and ID_CLIENTE = ? and NUM_NOTA = ? and TIPO_LANCAMENTO = 'L'"),
                                              chave),
                                  titulo, &falhou);
    // The error has been shown already; going on would choose a sum on the strength of an unknown
    // payment date.
    if (falhou) return Money();
    // Both sums below take these four values in the same order, so one list serves either branch.
    QVariantList valores = chave;
    valores << dDtFinal;
    QVariant soma;
    // A payment made after the final date makes TOTAL_PAGO useless for that day, so the full value
    // of the instalments due later is summed. Otherwise just those without any payment count. With
    // three instalments of 100 due after 31/12 and one of them paid in January, asking for 31/12
    // gives 300 here; the other branch would give 200.
    if (!ultimo.isNull() && ultimo.toDate() > dDtFinal)
        soma = valor(SqlFragment(QStringLiteral("Select Sum(VALOR) From LANCAMENTO_A_RECEBER Where ID_EMPRESA = ? and ID_CLIENTE = ? "
                                                "and NUM_NOTA = ? and TIPO_LANCAMENTO = 'L' and DT_VENCIMENTO > ?"),
                                 valores),
                     titulo);
    else
        soma = valor(SqlFragment(QStringLiteral("Select Sum(VALOR - coalesce(TOTAL_PAGO, 0)) From LANCAMENTO_A_RECEBER Where ID_EMPRESA = ? "
                                                "and ID_CLIENTE = ? and NUM_NOTA = ? and TIPO_LANCAMENTO = 'L' and DT_VENCIMENTO > ? "
                                                "and coalesce(TOTAL_PAGO, 0) = 0"),
                                 valores),
                     titulo);
    // Sum over no rows is null and becomes zero, as does a failed read. Building the amount from
    // the SQL text avoids a detour through double.
    return soma.isNull() ? Money() : Money::fromSqlText(soma.toString());
}

bool TDMLoteamentoClient::RelInformeRendimentos(const SqlFragment& sWhere, const QString& sOrderBy, const QDate& dtInicial,
                                                const QDate& dtFinal)
{
    const QString titulo = QStringLiteral("Seleciona Informe de Rendimentos ");
    if (!ordemValida(sOrderBy, titulo)) return false;
    // The common tail of the three subselects for first month, last month and year: settled
    // receivables of the same company, client and number that fall due in the period. It holds two
    // question marks, which count again in each place it is inserted.
    const QString quitadas = QStringLiteral(" From lancamento_a_receber x Where x.id_empresa = lr.id_empresa and x.id_cliente = lr.id_cliente"
                                            " and x.num_nota = lr.num_nota and %1 <= 0 and x.dt_vencimento between ? and ?")
                                 .arg(lt::Saldo(QStringLiteral("x")));
    // Eight values make four pairs of the same two dates: one for each of the three subselects,
    // which come first in the text, and one for the outer period. The subselects go by due date,
    // the outer condition by last payment. total_pago adds value less discount, so 1.000,00 with a
    // discount of 50,00 counts as 950,00.
    SqlFragment sql(
        QStringLiteral("Select e.razaosocial as razaosocial_empresa, e.cnpj as cnpj_empresa, e.inscricao_junta_comercial, "
                       "e.data_insc_junta_comercial, e.endereco||', nº '||e.endereconum as endereco_empresa, e.complemento as compl_empresa, "
                       "e.bairro as bairro_empresa, e.cep as cep_empresa, m.nome||'/'||m.uf as municipio_empresa, c.nome as nome_cliente, "
                       "c.rg as rg_cliente, c.cpf as cfp_cliente, sum(lr.valor - coalesce(lr.total_desconto, 0)) as total_pago, "
                       "count(lr.id) as qtde_parcelas, l.quadra, l.lote_num, l.data_venda, cast(0.0 as numeric(15,2)) as total_pagar, "
                       "(Select %1%2) as mes_inicial, (Select %3%2) as mes_final, (Select extract(year from max(x.dt_vencimento))%2) as ano_fim, "
                       "lr.id_empresa, lr.id_cliente, lr.num_nota "
                       "From lancamento_a_receber lr, empresa e, municipio m, cliente c, lt_empreendimento lt_e, lt_lote l "
                       "Where lr.id_empresa = e.id and e.id_municipio = m.id and lr.id_cliente = c.id and lr.id_empresa = c.id_empresa "
                       "and %4 <= 0 and lr.dt_ult_pagto between ? and ? ")
            .arg(lt::NomeMesSql(QStringLiteral("min(x.dt_vencimento)")), quitadas, lt::NomeMesSql(QStringLiteral("max(x.dt_vencimento)")),
                 lt::Saldo(QStringLiteral("lr"))),
        {dtInicial, dtFinal, dtInicial, dtFinal, dtInicial, dtFinal, dtInicial, dtFinal});
    sql.append(sWhere);
    // The caller's filter stands after the outer period, so its values follow the eight dates.
    // Since the select list mixes sums with plain columns, each plain column has to be in the
    // Group By; company, client and number are there for the subselects too, which refer to them.
    // The order clause must come after the grouping.
    sql.append(SqlFragment(QStringLiteral(" And lt_e.id = L.id_empreendimento And lt_e.id_empresa = L.id_empresa and l.id_empresa = lr.id_empresa")
                           + CondicaoReceberDoLote(QStringLiteral("lr"), QStringLiteral("l"))
                           + QStringLiteral(" Group By e.razaosocial, e.cnpj, e.inscricao_junta_comercial, e.data_insc_junta_comercial, "
                                            "e.endereco, e.endereconum, e.complemento, e.bairro, e.cep, m.nome, m.uf, c.nome, c.rg, c.cpf, "
                                            "l.quadra, l.lote_num, l.data_venda, lr.id_empresa, lr.id_cliente, lr.num_nota ")
                           + sOrderBy));
    return abre(*cdsRelInformeRendimentos, sql, titulo);
}

// ---------------------------------------------------------------- deletions

namespace lt {
// Runs the deletion and writes its audit row in one transaction; false after the message.
// An audited deletion names one row: when none was deleted (gone at another station, or of
// another company) nothing is audited and the user is told. One without audit table removes
// dependent rows that may rightly be none.
bool ExcluiAuditado(TDMLoteamentoClient& m, const SqlFragment& exclusao, const QString& titulo, int usuario, const QString& tabela,
                    const QString& texto)
{
    try {
        // The row count decides the outcome before anything is committed. In both refusals the
        // rollback comes before the message, so the transaction does not stay open while a dialog
        // waits for the user.
        TTransacao t(m.Server());
        const int linhas = m.ExecutaContando(exclusao.sql, exclusao.values);
        // An empty table name means a deletion without audit: zero rows is then a success, and the
        // user and text arguments are not used.
        if (!tabela.isEmpty() && linhas == 0) {
            t.Rollback();
            BringApplicationToFront();
            ShowMessage(TextoRegistroNaoEncontrado());
            return false;
        }
        // A deletion that cannot be logged is undone, so no audited row disappears without its
        // record.
        if (!tabela.isEmpty() && !AuditaExclusao(usuario, tabela, texto)) {
            t.Rollback();
            TDMClientBase::MostraErroSQL(titulo, QStringLiteral("Não foi possível gravar o registro de log da exclusão."));
            return false;
        }
        t.Commit();
        return true;
    } catch (const EKorva& e) {
        // Reports the program's own exceptions and falls through to false; other exception types
        // pass on to the caller.
        TDMClientBase::MostraErroSQL(titulo, e.message());
    }
    return false;
}
}  // namespace lt

bool TDMLoteamentoClient::ExcluirRegLotes(int iIDEmpresa, int iIDLote, int iIDEmpreendimento, int iIDUsuario, int iLote_Num,
                                          const QString& sQuadra)
{
    // The lot number and block serve the audit text alone; the row itself is found by its three
    // IDs. The block is filled in last because arg replaces the lowest marker left, and a "%1"
    // typed inside it would otherwise be taken for one.
    const QString texto = QStringLiteral("ID=%1 | ID_EMPREENDIMENTO=%2 | ID_EMPRESA=%3 | LOTE_NUM=%4 | QUADRA=%5")
                              .arg(iIDLote)
                              .arg(iIDEmpreendimento)
                              .arg(iIDEmpresa)
                              .arg(iLote_Num)
                              .arg(sQuadra);
    return lt::ExcluiAuditado(*this,
                              SqlFragment(QStringLiteral("Delete From LT_LOTE Where ID_EMPRESA = ? and ID = ? and ID_EMPREENDIMENTO = ?"),
                                          {iIDEmpresa, iIDLote, iIDEmpreendimento}),
                              QStringLiteral("Auxiliar Excluir Lotes"), iIDUsuario, QStringLiteral("Lotes"), texto);
}

bool TDMLoteamentoClient::ExcluirRegLotesLanctoRec(int iIDEmpresa, int iIDLote, int iIDEmpreendimento)
{
    // Without an audit table, a lot that has no receivable links still returns true. This runs in
    // a transaction of its own, apart from ExcluirRegLotes, so one of the two can succeed while
    // the other fails.
    return lt::ExcluiAuditado(*this,
                              SqlFragment(QStringLiteral("Delete From LT_LOTE_LANCAMENTO_A_RECEBER Where ID_EMPRESA = ? and ID_LOTE = ? "
                                                         "and ID_EMPREENDIMENTO = ?"),
                                          {iIDEmpresa, iIDLote, iIDEmpreendimento}),
                              QStringLiteral("Auxiliar Excluir Lotes"), 0, QString(), QString());
}

bool TDMLoteamentoClient::ExcluirRegEmpreendimento_Socio(int iIDEmpresa, int iIDSocio, int iIDEmpreendimento, int iIDUsuario)
{
    // The link is named by three IDs, in the audit text and in the condition alike, so removing a
    // partner from one development leaves that partner's other developments untouched.
    const QString texto = QStringLiteral("ID_SOCIO=%1 | ID_EMPREENDIMENTO=%2 | ID_EMPRESA=%3").arg(iIDSocio).arg(iIDEmpreendimento).arg(iIDEmpresa);
    return lt::ExcluiAuditado(*this,
                              SqlFragment(QStringLiteral("Delete From LT_EMPREENDIMENTO_SOCIO Where ID_EMPRESA = ? and ID_SOCIO = ? "
                                                         "and ID_EMPREENDIMENTO = ?"),
                                          {iIDEmpresa, iIDSocio, iIDEmpreendimento}),
                              QStringLiteral("Auxiliar Excluir Empreendimento/Sócios"), iIDUsuario, QStringLiteral("Empreendimento-Socios"),
                              texto);
}

// ---------------------------------------------------------------- the modules of the program

namespace {
// The holder is a static inside a function, so it is built at first use and does not depend on the
// initialisation order of other source files. Returning a reference lets the create and free
// functions work on the same owner; the two holders below follow this pattern.
std::unique_ptr<TDMLoteamentoServer>& servidor()
{
    static std::unique_ptr<TDMLoteamentoServer> s;
    return s;
}
std::unique_ptr<TDMLoteamento>& vazio()
{
    static std::unique_ptr<TDMLoteamento> v;
    return v;
}
std::unique_ptr<TDMLoteamentoClient>& cliente()
{
    static std::unique_ptr<TDMLoteamentoClient> c;
    return c;
}
}  // namespace

void CreateLoteamentoServerModule(TDMServer* server)
{
    // Calling this again destroys the earlier server module. The client module keeps the pointer
    // it was built with, so this has to run before the client is created, not while one is alive.
    servidor() = std::make_unique<TDMLoteamentoServer>(server);
    DMLoteamentoServer = servidor().get();
}

void CreateLoteamentoClientModules()
{
    // Creates the server module on demand from the main one, because the client constructor takes
    // its server from here. DMServer should therefore be set before this call.
    if (!DMLoteamentoServer) CreateLoteamentoServerModule(DMServer);
    vazio() = std::make_unique<TDMLoteamento>();
    cliente() = std::make_unique<TDMLoteamentoClient>(DMLoteamentoServer);
    // Published after construction has finished, so on the first creation no other code can reach
    // a half-built module through the global pointer.
    DMLoteamentoClient = cliente().get();
}

void FreeLoteamentoDataModules()
{
    // The pointer is cleared before its object is destroyed, so code that tests it, such as
    // LeLoteDoLancamento, finds null and not a module being torn down. The client goes before the
    // server because it holds a pointer to it. Resetting an empty holder does nothing, so a second
    // call is harmless.
    DMLoteamentoClient = nullptr;
    cliente().reset();
    vazio().reset();
    DMLoteamentoServer = nullptr;
    servidor().reset();
}
