/*
 * Fills the named datasets that the report layouts print from, each by one parameterised query.
 * The constructor registers the datasets and their calculated fields; a selection routine then
 * builds its SQL, hands it to Seleciona with a label for messages, and returns whether there is
 * something to print. Opening a dataset that has a calculation handler also brings in display
 * copies such as "Sim"/"Não" or float totals. The functions near the end own the server and client
 * pair as one unit: RelClient() builds it on demand and rebuilds it when the main server module
 * has changed, so a reference obtained earlier does not survive a rebuild.
 */
#include "data/reports/uDMRelClient.h"
#include "data/reports/uDMRelServer.h"
#include "data/sales/CupomVenda.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"
#include "platform/Cursor.h"
#include "platform/DateTime.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"

#include <QPointer>
#include <memory>

// A plain view of the client owned by modules(): set by CreateReportDataModules, null before that
// and after FreeReportDataModules. Code that needs the module to exist goes through RelClient()
// instead.
TDMRelClient* DMRelClient = nullptr;

namespace {

// The modules the program (or RelClient) created, and the server they stand on.
struct Modules {
    // Declared before the client because members are destroyed in reverse order: the client keeps
    // a pointer to this object and has to go first.
    std::unique_ptr<TDMRelServer> server;
    std::unique_ptr<TDMRelClient> client;
    // Not owned. A QPointer turns null by itself when the server object is destroyed, which lets
    // RelClient() notice a dead server even if a new one is created at the same address.
    QPointer<TDMServer> base;
};

// The single holder is built on first use, so it does not depend on the initialisation order of
// globals in other source files.
Modules& modules()
{
    static Modules m;
    return m;
}

// A floating-point computed field for a layout to sum.
void addFloat(TClientDataSet* ds, const QString& name) { ds->AddCalcField(name, TFieldType::ftFloat); }

} // namespace

// relServer must not be null: it is dereferenced for the base class before the body runs. The
// pointer is kept, not owned, so the server module has to outlive this one.
TDMRelClient::TDMRelClient(TDMRelServer* relServer, QObject* parent)
    : TDMClientBase(relServer->Server(), parent), relServer_(relServer)
{
    setObjectName(QStringLiteral("DMRelClient"));
    // Placeholder statements that return nothing: every routine sets its own.
    cdsRelFornecedorTipo = AddRelDataSet(QStringLiteral("cdsRelFornecedorTipo"));
    cdsRelMunicipios = AddRelDataSet(QStringLiteral("cdsRelMunicipios"));
    cdsRelProdutosNCM = AddRelDataSet(QStringLiteral("cdsRelProdutosNCM"));
    cdsRelFichaProdutosSetor = AddRelDataSet(QStringLiteral("cdsRelFichaProdutosSetor"));
    cdsRelProdutoSubSetor = AddRelDataSet(QStringLiteral("cdsRelProdutoSubSetor"));
    cdsRelunidadeMedida = AddRelDataSet(QStringLiteral("cdsRelunidadeMedida"));
    cdsRelClientesTipo = AddRelDataSet(QStringLiteral("cdsRelClientesTipo"));
    cdsRelICMS = AddRelDataSet(QStringLiteral("cdsRelICMS"));
    cdsRelCFOP = AddRelDataSet(QStringLiteral("cdsRelCFOP"));
    cdsRelTipoDocumento = AddRelDataSet(QStringLiteral("cdsRelTipoDocumento"));
    cdsTipoPagamento = AddRelDataSet(QStringLiteral("cdsTipoPagamento"));
    // Both fields hold the words "Sim" or "Não", worked out from VINCULADO and GERAR_A_RECEBER by
    // the handler assigned below.
    cdsTipoPagamento->AddCalcField(QStringLiteral("xVinculado"), TFieldType::ftString, 5);
    cdsTipoPagamento->AddCalcField(QStringLiteral("xGerar_a_Receber"), TFieldType::ftString, 5);
    cdsTipoPagamento->OnCalcFields = cdsTipoPagamentoCalcFields;
    cdsRelFormaPagto = AddRelDataSet(QStringLiteral("cdsRelFormaPagto"));
    cdsRelBanco = AddRelDataSet(QStringLiteral("cdsRelBanco"));
    cdsRelBancoContas = AddRelDataSet(QStringLiteral("cdsRelBancoContas"));
    cdsRelECF = AddRelDataSet(QStringLiteral("cdsRelECF"));
    cdsRelEmpresa = AddRelDataSet(QStringLiteral("cdsRelEmpresa"));
    cdsRelClientes = AddRelDataSet(QStringLiteral("cdsRelClientes"));
    cdsRelFornec = AddRelDataSet(QStringLiteral("cdsRelFornec"));
    cdsRelVendedor = AddRelDataSet(QStringLiteral("cdsRelVendedor"));
    cdsRelTransportadora = AddRelDataSet(QStringLiteral("cdsRelTransportadora"));

    cdsRelRegiaoVendedor = AddRelDataSet(QStringLiteral("cdsRelRegiaoVendedor"));
    // These names have to match the aliases of the four sums in SelectionaRegiaoVendedor. They are
    // declared as decimals with two places and shown with thousands grouping.
    for (const char* c : {"TOTALVENDA", "TOTALARECEBER", "TOTALRECEBIDO", "SALDORECEBER"}) {
        TFieldDef d;
        d.name = QString::fromLatin1(c);
        d.type = TFieldType::ftBCD;
        d.precision = 2;
        d.displayFormat = QStringLiteral("#,##0.00");
        cdsRelRegiaoVendedor->AddField(d);
    }
    // Float twins of the four sums. The last one is xSALDOARECEBER although its column is
    // SALDORECEBER, so the generic "x" + name copy cannot reach it and the handler fills it
    // separately.
    for (const char* c : {"xTOTALVENDA", "xTOTALARECEBER", "xTOTALRECEBIDO", "xSALDOARECEBER"})
        addFloat(cdsRelRegiaoVendedor, QString::fromLatin1(c));
    cdsRelRegiaoVendedor->OnCalcFields = cdsRelRegiaoVendedorCalcFields;

    cdsRelProdFornecedores = AddRelDataSet(QStringLiteral("cdsRelProdFornecedores"));
    cdsExecSQL = AddRelDataSet(QStringLiteral("cdsExecSQL"));
    cdsAuxiliar = AddRelDataSet(QStringLiteral("cdsAuxiliar"));
    criaDataSetsContas();
    criaDataSetsReceber();
    criaDataSetsPagar();
    criaDataSetsVendedor();
    criaDataSetsOrcamento();
    criaDataSetsCupom();
    criaDataSetsGiro();
    criaDataSetsMarketing();
    criaDataSetsAdministrativo();
    criaDataSetsVendasAdm();
    // Service orders and purchase orders.
    criaDataSetsOrdemServico();
    criaDataSetsProdutos();
    criaDataSetsCompras();
    criaDataSetsNotas();
    // No WireHandlers: the module gives its datasets neither handler.
}

TClientDataSet* TDMRelClient::AddRelDataSet(const QString& cdsName, const QString& placeholder)
{
    return AddDataSet(cdsName, placeholder);
}

// The text order differs from the argument order: tail goes in after the caller's filter but
// before the ordering, since SQL wants anything such as a group by ahead of order by. Bound values
// are positional, so they have to follow the same sequence as their question marks.
SqlFragment TDMRelClient::MontaSQL(const SqlFragment& fixed, const SqlFragment& sSqlCompl,
                                   const SqlFragment& sSqlOrdem, const SqlFragment& tail)
{
    SqlFragment s = fixed;
    s.append(sSqlCompl).append(tail).append(sSqlOrdem);
    return s;
}

// For statements with exactly one question mark. The key is a QVariant so that both integer keys
// and the textual CFOP key can use it.
bool TDMRelClient::selecionaChave(TClientDataSet* ds, const QString& sql, const QVariant& key, const QString& label)
{
    return Seleciona(*ds, sql, {key}, label);
}

// ------------------------------------------------------------------ products

bool TDMRelClient::SelecionaRelProdFornecedores(const SqlFragment& sWhere)
{
    // The grids bound to the list wait while it is read, and follow it again afterwards (on an
    // error too).
    struct Controles {
        TClientDataSet& ds;
        // Disabling and enabling are tied to this object's life. The return expression is
        // evaluated before the destructor runs, so the controls stay off for the whole read.
        explicit Controles(TClientDataSet& d) : ds(d) { ds.DisableControls(); }
        ~Controles() { ds.EnableControls(); }
    } controles(*cdsRelProdFornecedores);
    // The "where 1=1" lets the filter be empty or start directly with "and". The supplier number
    // breaks ties between equal trade names, so the order is the same on each run.
    const SqlFragment sql = MontaSQL(
        SqlFragment(QStringLiteral("select PF.ID_PRODUTO, PF.ID_FORNECEDOR, F.NOMEFANTASIA, F.RAZAOSOCIAL, F.CNPJ, F.CPF, "
                                   "F.FONE1, F.FONE2, F.CELULAR1, F.CELULAR2 from PRODUTO_FORNECEDOR PF "
                                   "inner join FORNECEDOR F on F.ID = PF.ID_FORNECEDOR where 1=1")),
        sWhere, SqlFragment(QStringLiteral(" order by F.NOMEFANTASIA, PF.ID_FORNECEDOR")));
    return Seleciona(*cdsRelProdFornecedores, sql, QStringLiteral("Relatório Produto Fornecedores"));
}

// ------------------------------------------------------------------ record prints

bool TDMRelClient::SelecionaFornecedorTipo(int pID)
{
    return selecionaChave(cdsRelFornecedorTipo, QStringLiteral("select * from FORNECEDORTIPO where ID = ?"), pID,
                          QStringLiteral("Relatório Fornecedor Tipo ID"));
}

bool TDMRelClient::SelecionaMunicipioID(int pID)
{
    return selecionaChave(cdsRelMunicipios, QStringLiteral("select * from MUNICIPIO where ID = ?"), pID,
                          QStringLiteral("Relatório Municipio ID"));
}

bool TDMRelClient::SelecionaProdutosNCNID(int pID)
{
    return selecionaChave(cdsRelProdutosNCM, QStringLiteral("select * from PRODUTO_NCM_SH where ID = ?"), pID,
                          QStringLiteral("Relatório NCM / SH de Produtos ID"));
}

bool TDMRelClient::SelecionaProdutosSetorID(int pID)
{
    // This table's key column is IDSETOR, not ID as in most of the neighbouring lookups.
    return selecionaChave(cdsRelFichaProdutosSetor, QStringLiteral("select * from PRODUTOSETOR where IDSETOR = ?"),
                          pID, QStringLiteral("Relatório Setor de Produtos ID"));
}

bool TDMRelClient::SelecionaProdutosSubSetorID(int pID)
{
    // Prints a sector with its subsectors, one row per subsector; pID is the sector's number.
    // DESCRSETOR keeps the sector's description apart from the subsector's DESCRICAO. The inner
    // join means a sector without subsectors gives no row at all.
    return selecionaChave(cdsRelProdutoSubSetor,
                          QStringLiteral("select PS.DESCRICAO as DESCRSETOR, PSS.IDSUBSETOR, PSS.IDSETOR, PSS.DESCRICAO "
                                         "from PRODUTOSETOR PS "
                                         "inner join PRODUTOSUBSETOR PSS on PSS.IDSETOR = PS.IDSETOR "
                                         "where PS.IDSETOR = ? "
                                         "order by PS.IDSETOR, PSS.IDSUBSETOR"),
                          pID, QStringLiteral("Relatório Sub Setor de Produtos ID"));
}

bool TDMRelClient::SelecionaUnidadeMedidaID(int pID)
{
    return selecionaChave(cdsRelunidadeMedida, QStringLiteral("select * from UNIDADEMEDIDA where ID = ?"), pID,
                          QStringLiteral("Relatório Unidade de Medida ID"));
}

bool TDMRelClient::SelecionaClientesTipoID(int pID)
{
    return selecionaChave(cdsRelClientesTipo, QStringLiteral("select * from CLIENTETIPO where ID = ?"), pID,
                          QStringLiteral("Relatório Tipos de Clientes ID"));
}

bool TDMRelClient::SelecionaICMSID(int pID)
{
    return selecionaChave(cdsRelICMS, QStringLiteral("select * from ICMS where ID = ?"), pID,
                          QStringLiteral("Relatório ICMS ID"));
}

bool TDMRelClient::SelecionaCFOPID(const QString& pID)
{
    // The key is bound as text, unlike the integer keys of the other lookups.
    return selecionaChave(cdsRelCFOP, QStringLiteral("select * from CFOP where ID = ?"), pID,
                          QStringLiteral("Relatório CFOP ID"));
}

bool TDMRelClient::SelecionaTipoDocumentoID(int pID)
{
    return selecionaChave(cdsRelTipoDocumento, QStringLiteral("select * from TIPODOCUMENTO where ID = ?"), pID,
                          QStringLiteral("Relatório Tipo Documento ID"));
}

bool TDMRelClient::SelecionaTipoPagamentoID(int pID)
{
    // The statement has to return VINCULADO and GERAR_A_RECEBER, because
    // cdsTipoPagamentoCalcFields reads both by name.
    return selecionaChave(cdsTipoPagamento, QStringLiteral("select * from TIPOPAGAMENTO where ID = ?"), pID,
                          QStringLiteral("Relatório Tipo Pagamento ID"));
}

bool TDMRelClient::SelecionaFormaPagamentoID(int pID)
{
    // A payment method is the current company's: another company's of the same number is not
    // printed with it.
    return Seleciona(*cdsRelFormaPagto, QStringLiteral("select * from FORMAPAGAMENTO where ID = ? and ID_EMPRESA = ? order by ID"),
                     {pID, DMClient ? DMClient->idEmpresa_DM : 0}, QStringLiteral("Relatório Forma Pagamento ID"));
}

bool TDMRelClient::SelecionaBancoID(int pID)
{
    return selecionaChave(cdsRelBanco, QStringLiteral("select * from BANCO where ID = ? order by ID"), pID,
                          QStringLiteral("Relatório Banco ID"));
}

bool TDMRelClient::SelecionaBancoContaID(int pID)
{
    return selecionaChave(cdsRelBancoContas,
                          QStringLiteral("select ID, ID_BANCO, AGENCIA, NUM_CONTA, CORRENTISTA, CPF, CNPJ, TIPO_CONTA "
                                         "from BANCO_CONTA where ID = ? "
                                         "order by ID_BANCO, AGENCIA, NUM_CONTA, CORRENTISTA"),
                          pID, QStringLiteral("Relatório Contas por Banco ID"));
}

bool TDMRelClient::SelecionarUltimoSaldoCaixa(int idUsuario, int idEmpresa, bool mensagens, Money& saldo)
{
    // Cleared first, so that every early return leaves the caller with zero and not with whatever
    // the variable held.
    saldo = Money();
    TClientDataSet* ds = AddRelDataSet(QStringLiteral("cdsRelUltimoSaldoCaixa"));
    // The failure branch below reads Active() to tell an empty result from a failed read. A
    // dataset left open by an earlier call would make an error look like "no day yet".
    ds->Close();
    // The ID breaks ties between days of the same date: of two rows dated alike, the one with the
    // higher number counts as the latest. The row numbered 0 is left out of the search.
    if (!Seleciona(*ds,
                   QStringLiteral("select first 1 DATA, SALDO_FINAL, FECHADO from CAIXA where ID_USUARIO = ? and ID_EMPRESA = ? "
                                  "and ID <> 0 order by DATA desc, ID desc"),
                   {idUsuario, idEmpresa}, QStringLiteral("Ultimo Saldo de Caixa")))
        return ds->Active();  // no day yet: opens at 0; a database error (shown): nothing opens
    // Only an exact capital "S", after trimming, counts as closed; a blank or any other value is
    // taken as still open.
    if (ds->FieldByName(QStringLiteral("FECHADO")).AsString().trimmed() != QLatin1String("S")) {
        // Said whether or not the caller asked for the messages: no day opens over an open one.
        BringApplicationToFront();
        ShowMessage(QStringLiteral("O Caixa anterior deve estar FECHADO, para você abrir um novo Caixa. "));
        return false;
    }
    // Taken only after the closed check, so an open day's balance never reaches the caller.
    saldo = ds->FieldByName(QStringLiteral("SALDO_FINAL")).AsMoney();
    // The flag governs this information message alone; the balance and the result are the same
    // without it.
    if (mensagens) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("O Caixa será inciado com o Saldo Final do dia ")
                    + DateToStr(TDateTime::fromDate(ds->FieldByName(QStringLiteral("DATA")).AsDate())) + QStringLiteral("  no Valor de ")
                    + FormatCurr(QStringLiteral("R$ #,##0.00"), saldo));
    }
    return true;
}

bool TDMRelClient::SelecionaECFID(int pID)
{
    return selecionaChave(cdsRelECF, QStringLiteral("select * from ECF where ID = ?"), pID,
                          QStringLiteral("Relatório de ECF ID"));
}

bool TDMRelClient::SelecionaEmpresaID(int pID)
{
    return selecionaChave(cdsRelEmpresa, QStringLiteral("select * from EMPRESA where ID = ?"), pID,
                          QStringLiteral("Relatório de Empresa ID"));
}

// The four joined record prints: every column of the record, then every column of its
// municipality (a name both tables have arrives with "_1"). A record whose municipality is
// missing still prints, with the municipality's columns empty.
bool TDMRelClient::SelecionaClienteID(int pID)
{
    // The current company's client: one copied into another company keeps its number there.
    return Seleciona(*cdsRelClientes,
                     QStringLiteral("select C.*, M.* from CLIENTE C "
                                    "left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO where C.ID = ? and C.ID_EMPRESA = ?"),
                     {pID, DMClient ? DMClient->idEmpresa_DM : 0}, QStringLiteral("Seleciona Cliente ID"));
}

bool TDMRelClient::SelecionaFornecedorID(int pID)
{
    // The number alone picks the supplier here; no company condition is added, unlike the client
    // and salesperson prints.
    return selecionaChave(cdsRelFornec,
                          QStringLiteral("select F.*, M.* from FORNECEDOR F "
                                         "left join MUNICIPIO M on M.ID = F.ID_MUNICIPIO where F.ID = ?"),
                          pID, QStringLiteral("Seleciona Fornecedor ID"));
}

bool TDMRelClient::SelecionaVendedorID(int pID)
{
    // The municipality's columns are named one by one and its NOME is returned as CIDADE, so
    // V.NOME stays the salesperson's name. Without a DMClient the company is bound as 0.
    return Seleciona(*cdsRelVendedor,
                          QStringLiteral("select V.*, M.NOME as CIDADE, M.NOMEACENTUADO as CIDADEACENTUADO, "
                                         "M.CD_FEDERAL, M.CD_ESTADUAL, M.CD_PREVIDENCIA, M.CD_ZONAFRANCA "
                                         "from VENDEDOR V "
                                         "left join MUNICIPIO M on M.ID = V.ID_MUNICIPIO where V.ID = ? and V.ID_EMPRESA = ?"),
                          // A salesperson is the current company's: another company's of the same
                          // number is not printed with it.
                          {pID, DMClient ? DMClient->idEmpresa_DM : 0}, QStringLiteral("Seleciona Vendedor ID"));
}

bool TDMRelClient::SelecionaTransportadoraID(int pID)
{
    return selecionaChave(cdsRelTransportadora,
                          QStringLiteral("select T.*, M.* from TRANSPORTADORA T "
                                         "left join MUNICIPIO M on M.ID = T.ID_MUNICIPIO where T.ID = ?"),
                          pID, QStringLiteral("Seleciona Transportadora ID"));
}

// ------------------------------------------------------------------ regions

SqlFragment TDMRelClient::FragmentoRegiaoVendedor(int idEmpresa, int idVendedor, int idRegiao)
{
    // Company and salesperson are always conditions; the region is one only when positive, so 0
    // means all the salesperson's regions. (1, 7, 0) gives two conditions with the values 1 and 7;
    // (1, 7, 3) adds a third with 3. The alias vendr is the one used by SelectionaRegiaoVendedor.
    SqlFragment f;
    f.andWhere(QStringLiteral("vendr.id_empresa = ?"), idEmpresa);
    f.andWhere(QStringLiteral("vendr.id_vendedor = ?"), idVendedor);
    if (idRegiao > 0) f.andWhere(QStringLiteral("vendr.id = ?"), idRegiao);
    // Keeps the last condition apart from whatever text is joined on after it.
    f.sql += ' ';
    return f;
}

// Sorts by salesperson, then region, then city, using the aliases of the query in
// SelectionaRegiaoVendedor; it fits no statement that lacks them.
SqlFragment TDMRelClient::OrdemRegiaoVendedor()
{
    return SqlFragment(QStringLiteral(" order by vend.nome,vendr.descricao,mu.nomeacentuado"));
}

// Turns typed dates into the form the date overload takes. The outcome has three branches: no
// period, an unreadable date that is reported, or a proper range.
bool TDMRelClient::SelectionaRegiaoVendedor(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                            const QString& dInicio, const QString& dFinal)
{
    const QString label = QStringLiteral("Seleciona Região do Vendedor Relatório");
    // One blank date is enough to drop the whole period: a start without an end is not treated as
    // an open range. The invalid QDate values tell the other overload to sum without date limits.
    if (dInicio.trimmed().isEmpty() || dFinal.trimmed().isEmpty())
        return SelectionaRegiaoVendedor(sSqlCompl, sSqlOrdem, QDate(), QDate());
    TDateTime ini, fim;
    if (!TryStrToDate(dInicio.trimmed(), ini) || !TryStrToDate(dFinal.trimmed(), fim)) {
        // Closed so that the rows of an earlier selection are not left behind for a layout to
        // print under the rejected dates.
        cdsRelRegiaoVendedor->Close();
        // The first date is parsed again to find which one to name: if it reads well, the second
        // must be the bad one. When both are bad, only the first is reported.
        MostraErroSQL(label, QStringLiteral("'%1' não é uma data válida")
                                 .arg(TryStrToDate(dInicio.trimmed(), ini) ? dFinal : dInicio));
        return false;
    }
    return SelectionaRegiaoVendedor(sSqlCompl, sSqlOrdem, ini.toQDate(), fim.toQDate());
}

// Gives one row per municipality of a salesperson's region, with four independently computed sums:
// sales, amount receivable, amount received and balance. They are subselects and not joins,
// because joining receipts and receivables together would multiply the rows and inflate the
// totals.
bool TDMRelClient::SelectionaRegiaoVendedor(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem, const QDate& dInicio,
                                            const QDate& dFinal)
{
    const QString label = QStringLiteral("Seleciona Região do Vendedor Relatório");
    // Both ends are needed; with either invalid, neither the date conditions nor their values are
    // added, which keeps question marks and values in step.
    const bool comPeriodo = dInicio.isValid() && dFinal.isValid();
    QVariantList periodo;
    if (comPeriodo) periodo << dInicio << dFinal;
    // Both limits are inclusive. Sales are dated by the receipt, while receivables below are dated
    // by due date, so one period can cover different sets of business in the same row.
    const QString cupomPeriodo = comPeriodo ? QStringLiteral(" and cf.DATA >= ? and cf.DATA <= ? ") : QString();
    const QString recPeriodo =
        comPeriodo ? QStringLiteral(" and lr.DT_VENCIMENTO >= ? and lr.DT_VENCIMENTO <= ? ") : QString();
    // The receivables of the row's salesperson, company and municipality's clients.
    auto receber = [&](const QString& expr, const QString& alias) {
        // The client ties a receivable to the city, and the salesperson and company come from the
        // outer row. The three-argument arg() fills the markers in one pass, so text inserted for
        // one marker is not searched for the others. With no matching receivable the sum is null,
        // not 0.
        return QStringLiteral("(select sum(%1) from LANCAMENTO_A_RECEBER lr "
                              "inner join CLIENTE c on c.ID = lr.ID_CLIENTE "
                              "where c.ID_MUNICIPIO = mu.ID and c.ID_EMPRESA = vend.ID_EMPRESA "
                              "and lr.ID_VENDEDOR = vend.ID and lr.ID_EMPRESA = vend.ID_EMPRESA "
                              "and lr.TIPO_LANCAMENTO = 'C'%2) as %3")
            .arg(expr, recPeriodo, alias);
    };
    SqlFragment fixed;
    // The markers appear as %2 then %1: the receipt condition completes the "and" before it, and
    // the period brings its own "and", so an empty period leaves no dangling word. The arg() call
    // applies to this first literal only, not to the pieces added after it. The inner joins in the
    // from clause drop a region that has no municipality.
    fixed.sql = QStringLiteral("select vend.ID as ID_VENDEDOR, vend.NOME, vend.FONE1, vend.CELULAR1, "
                               "vendr.ID as ID_REGIAO, vendr.DESCRICAO as NOMEREGIAO, "
                               "mu.NOMEACENTUADO as CIDADE, mu.UF, mu.ID as ID_MUNICIPIO, "
                               "(select sum(cf.TOTALLIQUIDO) from CUPOMFISCAL cf "
                               "inner join CLIENTE c on c.ID = cf.ID_CLIENTE "
                               "where c.ID_MUNICIPIO = mu.ID and c.ID_EMPRESA = vend.ID_EMPRESA "
                               "and cf.ID_VENDEDOR = vend.ID and cf.ID_EMPRESA = vend.ID_EMPRESA and %2%1) as TOTALVENDA, ")
                    .arg(cupomPeriodo, CupomVenda::Condicao(QStringLiteral("cf")))
                + receber(QStringLiteral("lr.VALOR"), QStringLiteral("TOTALARECEBER")) + QStringLiteral(", ")
                + receber(QStringLiteral("lr.TOTAL_PAGO"), QStringLiteral("TOTALRECEBIDO")) + QStringLiteral(", ")
                + receber(TDMClient2::SqlSaldoReceber(QStringLiteral("lr")), QStringLiteral("SALDORECEBER"))
                + QStringLiteral(" from VENDEDOR vend, VENDEDOR_REGIAO vendr, VENDEDOR_REGIAO_MUNICIPIO vendrm, MUNICIPIO mu "
                                 "where vend.ID = vendr.ID_VENDEDOR and vend.ID_EMPRESA = vendr.ID_EMPRESA "
                                 "and vendr.ID = vendrm.ID_REGIAO and vendr.ID_VENDEDOR = vendrm.ID_VENDEDOR "
                                 "and vendr.ID_EMPRESA = vendrm.ID_EMPRESA and vendrm.ID_MUNICIPIO = mu.ID ");
    // The period's two values once for each of the four sums, in order of appearance.
    for (int i = 0; i < 4; ++i) fixed.values += periodo;
    // The subselects come before the where clause, so their values have to precede the filter's.
    // With a period that is 4 × 2 = 8 dates followed by the filter's values; without one, only the
    // filter's.
    return Seleciona(*cdsRelRegiaoVendedor, MontaSQL(fixed, sSqlCompl, sSqlOrdem), label);
}

// ------------------------------------------------------------------ computed fields

void TDMRelClient::CopiaCamposX(TClientDataSet& ds, const QStringList& columns)
{
    // Copies each named column into the field of the same name prefixed with "x". A name missing
    // on either side is skipped silently, so a misspelt one leaves its copy unfilled and raises no
    // error.
    for (const QString& c : columns) {
        TField* src = ds.FindField(c);
        TField* dst = ds.FindField(QStringLiteral("x") + c);
        // A null sum becomes 0.0, so a city without movement adds nothing to a total instead of
        // passing a null on to the layout.
        if (src && dst) dst->SetAsFloat(src->IsNull() ? 0.0 : src->AsMoney().toDouble());
    }
}

void TDMRelClient::cdsTipoPagamentoCalcFields(TClientDataSet& ds)
{
    // Only an exact "S" reads as "Sim"; blank, null and lower-case values all come out as "Não".
    auto simNao = [](const QString& v) { return v == QStringLiteral("S") ? QStringLiteral("Sim") : QStringLiteral("Não"); };
    ds.FieldByName(QStringLiteral("xVinculado")).SetAsString(simNao(ds.FieldByName(QStringLiteral("VINCULADO")).AsString()));
    ds.FieldByName(QStringLiteral("xGerar_a_Receber"))
        .SetAsString(simNao(ds.FieldByName(QStringLiteral("GERAR_A_RECEBER")).AsString()));
}

void TDMRelClient::cdsRelRegiaoVendedorCalcFields(TClientDataSet& ds)
{
    // SALDORECEBER is left out of this list because its copy would be looked up as xSALDORECEBER,
    // which is not among the declared fields, and would be skipped.
    CopiaCamposX(ds, {QStringLiteral("TOTALVENDA"), QStringLiteral("TOTALARECEBER"), QStringLiteral("TOTALRECEBIDO")});
    // The balance's copy is named after the layout's field, not the column.
    if (TField* f = ds.FindField(QStringLiteral("SALDORECEBER")))
        ds.FieldByName(QStringLiteral("xSALDOARECEBER")).SetAsFloat(f->IsNull() ? 0.0 : f->AsMoney().toDouble());
}

// ------------------------------------------------------------------ module lifetime

void CreateReportDataModules(TDMServer* server)
{
    // Any existing pair is released first, so a client never stands on a server module that is
    // being replaced.
    FreeReportDataModules();
    Modules& m = modules();
    m.base = server;
    m.server = std::make_unique<TDMRelServer>(server);
    // The globals only mirror the owning pointers. The server's is set before the client is
    // constructed, since the client is built on top of it.
    DMRelServer = m.server.get();
    m.client = std::make_unique<TDMRelClient>(m.server.get());
    DMRelClient = m.client.get();
}

// Clears the globals before destroying anything, so they never point at a dead module, then drops
// the client ahead of the server it refers to. Calling it with nothing created does no harm, which
// is why CreateReportDataModules can begin with it.
void FreeReportDataModules()
{
    Modules& m = modules();
    DMRelClient = nullptr;
    DMRelServer = nullptr;
    m.client.reset();
    m.server.reset();
    m.base = nullptr;
}

// Use this instead of the raw global when the module may not exist yet. The reference holds only
// until the pair is next freed or rebuilt, so it should be fetched anew and not stored.
TDMRelClient& RelClient()
{
    Modules& m = modules();
    if (!DMServer) throw EKorva(QStringLiteral("Módulo de dados do servidor não criado"));
    // Rebuilds in three cases: no client yet, the server it stood on was destroyed, or DMServer
    // now points to another one.
    if (!m.client || m.base.isNull() || m.base.data() != DMServer) CreateReportDataModules(DMServer);
    return *m.client;
}

// Adds up the outstanding balance of the entries that meet the filter. The table name chooses the
// formula, ignoring case and outer spaces: LANCAMENTO_A_RECEBER takes the receivable's, any other
// name the payable's. The name is written into the statement and cannot be bound, so callers must
// pass a fixed table name, never typed text.
Money TDMRelClient::SomaSaldoLancamentos(const QString& tabela, const SqlFragment& where, const QString& rotulo)
{
    // What is still owed, with the other charges (and a receivable's collection fees).
    const QString saldo = tabela.trimmed().toUpper() == QLatin1String("LANCAMENTO_A_RECEBER") ? TDMClient2::SqlSaldoReceber()
                                                                                            : TDMClient2::SqlSaldoPagar();
    // The filter is joined on after arg() has run, so a percent sign in it, as in a like pattern,
    // is not taken for a marker. Its text has to start with "and" or be empty.
    const QVariant v = ConsultaValor(QStringLiteral("select cast(sum(%1) as numeric(18,2)) from %2 where 1=1").arg(saldo, tabela)
                                         + where.sql,
                                     where.values, rotulo);
    // A sum over no rows is null in SQL, and that becomes zero here. An invalid value, with no
    // result to read, gives zero too.
    return v.isValid() && !v.isNull() ? Money::fromSqlText(v.toString()) : Money();
}
