// The report data module: client datasets that only reports read, each fed
// through its own provider on the main connection. Every query routine closes
// its dataset, sets the whole statement with its values bound, reopens it and
// leaves the rows there for the report that prints them; True when rows came.
// On a database error the routine shows "Erro SQL "<label>":" with the error,
// leaves the dataset closed and returns False. Nothing is ever written back.
//
// Money and quantity columns that a layout prints or sums have a floating-point
// computed copy named "x" + the column (xTOTALVENDA for TOTALVENDA), filled by
// the dataset's computed-fields handler; the layouts sum those copies.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "data/SqlFragment.h"
#include "data/uDMClient.h"

class TDMRelServer;
class TDMServer;

class TDMRelClient : public TDMClientBase {
    Q_OBJECT
public:
    explicit TDMRelClient(TDMRelServer* relServer, QObject* parent = nullptr);

    TDMRelServer* RelServer() const { return relServer_; }

    // Adds a report dataset of a report family (its provider sdsX on the main
    // connection); each report family adds its own on first use. No new-record and no
    // reconcile handler: the module only reads.
    TClientDataSet* AddRelDataSet(const QString& cdsName, const QString& placeholder = QString());

    // The common shape of a query routine: `fixed` (the routine's own statement up to
    // the end of its conditions) + the caller's where fragment + `tail` (grouping)
    // + the caller's order fragment, every value bound in order of appearance.
    static SqlFragment MontaSQL(const SqlFragment& fixed, const SqlFragment& sSqlCompl,
                                const SqlFragment& sSqlOrdem, const SqlFragment& tail = SqlFragment());

    // ---- record prints: one record of a registration by its key
    bool SelecionaFornecedorTipo(int pID);
    bool SelecionaMunicipioID(int pID);
    bool SelecionaProdutosNCNID(int pID);
    bool SelecionaProdutosSetorID(int pID);
    bool SelecionaProdutosSubSetorID(int pID);   // the sub-sectors of one sector
    bool SelecionaUnidadeMedidaID(int pID);
    bool SelecionaClientesTipoID(int pID);
    bool SelecionaICMSID(int pID);
    bool SelecionaCFOPID(const QString& pID);
    bool SelecionaTipoDocumentoID(int pID);
    bool SelecionaTipoPagamentoID(int pID);
    bool SelecionaFormaPagamentoID(int pID);
    bool SelecionaBancoID(int pID);
    bool SelecionaBancoContaID(int pID);
    bool SelecionaECFID(int pID);
    bool SelecionaEmpresaID(int pID);
    bool SelecionaClienteID(int pID);
    bool SelecionaFornecedorID(int pID);
    bool SelecionaVendedorID(int pID);
    bool SelecionaTransportadoraID(int pID);

    // ---- products
    // The suppliers linked to products (PRODUTO_FORNECEDOR joined with FORNECEDOR: ID_PRODUTO,
    // ID_FORNECEDOR, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, CPF, FONE1, FONE2, CELULAR1, CELULAR2) narrowed by the
    // caller's condition (" and PF.ID_PRODUTO = ?"), ordered by trade name.
    bool SelecionaRelProdFornecedores(const SqlFragment& sWhere);
    // ==== note reports (reports/uDMRelClient_Notas.cpp)
    // Items of notes issued between the two dates (NF the note, NI its item, P the product, F
    // the note's supplier, U its user, PE the product's stock row of the note's company, PS and
    // PSS its sector and sub-sector), narrowed by the caller's condition; ordered by issue date,
    // note and product. Every note column, ITEMCFOP (the item's CFOP), the item's values and
    // rates. Calculated: xSubTotal (quantity x unit value net of the item's discount rate, or
    // plus its addition rate, to the cent), xFechado ("Fechada."/"Aberta."), xTipo_Operacao
    // ("Entrada", "Saida", "Troca" for an incoming item of CFOP 5.202).
    bool SelecionaRelNotaItemDetalhado(const SqlFragment& sWhere, const QDate& dtInicio, const QDate& dtFim);
    static void cdsNotaEntradaDetalhadoCalcFields(TClientDataSet& ds);
    // The items of the period's notes summed per sector (and sub-sector, and product) of the
    // stock row of the note's company: SOMAPR (item totals), SOMAPRCUSTO (quantity x cost),
    // SOMAQUANTIDADE; a product counts once per supplier link (P_F, Forn), one without a link
    // not at all. Aliases NF, NFI, P, PE, PS, PSS, U, P_F, Forn.
    bool SelecionaRelNotaResumoSetorProduto(const SqlFragment& pSqlComp, const QDate& pa0, const QDate& pa1);
    bool SelecionaRelNotaDetalheSetorProduto(const SqlFragment& pSqlComp, const QDate& pa0, const QDate& pa1);
    bool SelecionaRelNotaResumoSubSetorProduto(const SqlFragment& pSqlComp, const QDate& pa0, const QDate& pa1);
    bool SelecionaRelNotaDetalheSubSetorProduto(const SqlFragment& pSqlComp, const QDate& pa0, const QDate& pa1);
    // Per item CFOP (NF the note, NFI the item, CF the CFOP): ID, DESCRICAO and the summed
    // QUANTIDADE, VALOR_UNITARIO, TAXA_DESCONTO, VALOR_TOTAL, into cdsRelResumoCFOP.
    bool SelecionaResumoCFOPPeriodo(const SqlFragment& pSqlCompl, bool bUsarData, const QDate& dInicio, const QDate& dFim);
    void criaDataSetsNotas();
    TClientDataSet* cdsNotaEntradaSetorResumo = nullptr;
    TClientDataSet* cdsNotaEntradaSetorDetalhe = nullptr;
    TClientDataSet* cdsNotaEntradaSubSetorResumo = nullptr;
    TClientDataSet* cdsNotaEntradaSubSetorDetalhe = nullptr;
    TClientDataSet* cdsRelResumoCFOP = nullptr;

    // ==== product turnover (reports/uDMRelClient_Giro.cpp)
    // The products (P, with unit UN, sector ST, sub-sector SS, ICMS rate I and the stock row PE
    // of the current company, whose prices PRCUSTO and PRVENDA are listed) narrowed by the caller's condition and in the caller's order,
    // with their movement in the current company and period: ENTRADA_QTD and ENTRADA_PRCUSTO
    // (quantity and quantity x unit value of the items of incoming invoices validated, by
    // issue date), SAIDA_QTD, SAIDA_PRCUSTO and SAIDA_PRVENDA (quantity, quantity x cost price
    // and total of the items of closed receipts, by date); into cdsRelProdutoGiro.
    // Calculated: xMark_up = PRVENDA / PRCUSTO x 100 - 100, xMargVendida = exits at sale value /
    // exits at cost x 100 - 100, xGiroQtd = exit quantity / entry quantity x 100, xGiroValor =
    // exits at cost / entries value x 100 (each empty when its division cannot be made), and
    // xEstoqueCusto = ESTOQUE x PRCUSTO.
    bool SelecionaRelProdutosEmpresaGiro(const SqlFragment& pSqlComp, const SqlFragment& pSqlOrdem, const QDate& pDtInicio,
                                         const QDate& pDtFim);
    // The statement of the routine above (the bench compares it with its plain run).
    static SqlFragment SqlProdutosEmpresaGiro(int idEmpresa, const SqlFragment& pSqlComp, const SqlFragment& pSqlOrdem,
                                              const QDate& pDtInicio, const QDate& pDtFim);
    static void cdsRelProdutoGiroCalcFields(TClientDataSet& ds);
    void criaDataSetsGiro();
    TClientDataSet* cdsRelProdutoGiro = nullptr;
    // (end of product turnover)

    // ==== product listings (reports/uDMRelClient_Produtos.cpp)
    // The products of the current company (P the product with its unit UN, brand PM and ICMS row,
    // PE its stock row in the company with the sector PS and the sub-sector PSS of both ids
    // together: a product missing any of them is left out), with the stock row's prices, stock
    // and sector ids, the unit, sector, sub-sector and brand names (DESCRUNIDADE, SETOR,
    // SUBSETOR, MARCAFABRICANTE), the ICMS rate ALIGUOTA, DESCONTO_VIP 0 and TOTAL_CONSUMO (stock
    // / average consumption, 0 without a positive consumption), then the caller's fragment (its
    // conditions and its order); into cdsRelProdutos.
    bool SelecionaRelProdutosEmpresa(const SqlFragment& pSqlComp);
    // The same once per VIP group in which the product has a discount (DESCONTO_VIP its
    // percentage; aliased PDESCV), and once with an empty discount when it has none.
    bool SelecionaRelProdutosEmpresaDescVip(const SqlFragment& pSqlComp);
    static SqlFragment SqlRelProdutosEmpresa(int idEmpresa, const SqlFragment& pSqlComp, bool descontoVip);
    // The stock of the same products (the brand not required) summed per the two columns, each the
    // sector's or the sub-sector's name: SETOR, SUBSETOR, ESTOQUE, ESTOQUEMIM, TOTAL_PRCUSTO and
    // TOTAL_PRVENDA (stock x the stock row's cost / sale price), by both; into cdsSetorAgrupado.
    enum class CampoSetor { Setor, SubSetor };
    bool SelecionaRelSetorAgrupado(CampoSetor pCampo1, CampoSetor pCampo2, const SqlFragment& pSqlComp);
    // The products related to a product (PR, with the related product P) narrowed by the caller's
    // condition (" and PR.ID_PRODUTO = ?"); into cdsRelProdRelacionados (xItem_Viagem).
    bool SelecionaRelProdRelacionados(const SqlFragment& pSqlComp);
    // Every product with its daily-stock rows (PED) of the current company up to dDtIni (one row
    // per daily row, or one with empty daily columns), its stock row's prices and its sector and
    // sub-sector; into cdsProdutoEstoqueDia.
    bool SelecionaRelProdutosEstoqueDiaEmpresa(const SqlFragment& pSqlComp, const QDate& dDtIni, const QDate& dDtFim);
    // The same with the daily rows between the two moments.
    bool SelecionaRelProdutosEstoqueSomentePeriodoEmpresa(const SqlFragment& pSqlComp, const QDateTime& dDtIni,
                                                          const QDateTime& dDtFim);
    // The products with their stock row in the company, once per stock row of the product in any
    // company (PEX), with the day, stock and average cost of that company's latest daily row up to
    // dDtFim; the product's own prices.
    bool SelecionaRelProdutosEstoqueDiaProdutosPeriodo(const SqlFragment& pSqlComp, const QDate& dDtIni, const QDate& dDtFim);
    // The stock counts (XPD) of the period with their items, entry types and the product's sector,
    // by date and description; into cdsRelContaEstoqueDia.
    bool SelecionaRelContagemEstoqueDia(const SqlFragment& pSqlComp, const QDate& dDtIni, const QDate& dDtFim);
    // PRVENDA / PRCUSTO x 100 - 100; 0 when the cost is 0.
    static Money MarkupProduto(const Money& prVenda, const Money& prCusto);
    // "Sim", "Não", "Padrão" for S, N, P; empty otherwise.
    static QString TextoItemViagem(const QString& item);
    static void cdsRelProdutosCalcFields(TClientDataSet& ds);
    void criaDataSetsProdutos();
    TClientDataSet* cdsRelProdutos = nullptr;
    TClientDataSet* cdsSetorAgrupado = nullptr;
    TClientDataSet* cdsProdutoEstoqueDia = nullptr;
    TClientDataSet* cdsRelProdRelacionados = nullptr;
    TClientDataSet* cdsRelContaEstoqueDia = nullptr;
    // (end of product listings)

    // ---- the cash book
    // The opening balance of the operator's next cash day in the company (his latest day,
    // the placeholder day 0 aside): 0 when he has none; that day's final balance when it is
    // closed (shown as "O Caixa será inciado com o Saldo Final do dia ..." when `mensagens`);
    // false while it is open ("O Caixa anterior deve estar FECHADO, para você abrir um novo
    // Caixa. ", shown also without `mensagens`) or on a database error ("Erro SQL "Ultimo Saldo
    // de Caixa":").
    bool SelecionarUltimoSaldoCaixa(int idUsuario, int idEmpresa, bool mensagens, Money& saldo);

    // ---- what is still owed on receivables or payables
    // The sum of what is still owed on the rows of `tabela` ("LANCAMENTO_A_RECEBER" or
    // "LANCAMENTO_A_PAGAR", TDMClient2::SqlSaldoReceber / SqlSaldoPagar) meeting `where`
    // (conditions each beginning with " and"); 0 when none or after the "Erro SQL" dialog
    // labelled `rotulo`.
    Money SomaSaldoLancamentos(const QString& tabela, const SqlFragment& where, const QString& rotulo);

    // ---- salespeople's regions with their sales and receivable totals per municipality.
    // The dates are texts in the short date format; both non-empty limit the receipts by
    // their date and the receivables by their due date, otherwise the sums cover all dates.
    bool SelectionaRegiaoVendedor(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                  const QString& dInicio = QString(), const QString& dFinal = QString());
    // The where fragment the region prints use: the region row's company and salesperson,
    // and the region itself when `idRegiao` > 0.
    static SqlFragment FragmentoRegiaoVendedor(int idEmpresa, int idVendedor, int idRegiao = 0);
    static SqlFragment OrdemRegiaoVendedor();

    // The same with the period as dates (both valid: receipts by DATA, receivables by due date).
    bool SelectionaRegiaoVendedor(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem, const QDate& dInicio,
                                  const QDate& dFinal);

    // ==== salespeople's consignments (reports/uDMRelClient_Vendedor.cpp)
    // Every selection joins VC the consignment, VCI its item, V its salesperson, P the product and
    // PE the product's stock row in the salesperson's company (a product without one is left out).
    // The consignment items that left in the period, of the current company's stock rows, plus
    // the caller's condition, into cdsVendedorConsigRel (by exit date, time, item): the
    // consignment's columns, the item's (its number ID_1), VENDEDOR, CODBAR, DESCRICAOECF,
    // DESCRICAOLONGA, ESTOQUE, NOMEUSUARIO (U the user), REFFABRICANTE, PRVENDA, DESCONTO_VIP,
    // DESCONTO_COMERCIAL, VALOR_DESC_COMERCIAL_AVISTA and _APRAZO. Calculated: xFechado
    // "Sim"/"Não", xStatus, xSaldoQtd = quantity - returned - settled (a negative one kept),
    // xSubTotal = xSaldoQtd x PRECO, xSubTotalCusto = QUANTIDADE x PRECOCUSTO, xSubTotalCustoSaldo
    // = xSaldoQtd x PRECOCUSTO, xTotalVip (PRVENDA less its VIP discount, 0 when it cannot be
    // computed), the copies xQuantidade, xQtdDevolvida, xQtdAcerto, and the mark xSelecionar.
    bool SelecionaRelVendedorConsignadoItens(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim);
    // The same without the period and the commercial-discount columns (the caller's condition only).
    bool SelecionaRelVendedorConsignadoItensDinamico(const SqlFragment& pSqlCompl);
    // The same selection summed per product, item status and salesperson into
    // cdsVendedorConsigRelAgrupado (QUANTIDADE, QUANT_DEVOLVIDA, QTD_ACERTADO, SALDO, SUBTOTAL and
    // SUBTOTALCUSTO at the balance, VENDEDOR_ID, VENDEDOR and the product's columns), by long
    // description; calculated copies, xSaldoQuantidade, xStatus and the VIP and commercial prices.
    bool SelecionaRelVendedorConsignadoItensAgrupado(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim);
    static void cdsVendedorConsigRelAgrupadoCalcFields(TClientDataSet& ds);
    // The period's items summed per item status and salesperson into cdsAuxiliar: STATUS,
    // QUANTIDADE, QUANT_DEVOLVIDA, QTD_ACERTADO, SALDO, SUBTOTAL, SUBTOTALCUSTO, VENDEDOR_ID,
    // VENDEDOR. No company condition of its own: callers pass the current company's.
    bool SelecionaRelVendedorConsignadoResumo(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim);
    // The items of one consignment with the current company's stock rows into
    // cdsVendedorConsigRel (the columns of the period selection), by item number.
    bool SelecionaVendedorConsignadoIDItens(int pIDConsignado);
    // "Consignado", "Devolvido", "Pré-Venda", "Vendido", "Editando" for C, D, O, V, E (else empty).
    static QString TextoStatusConsignado(const QString& status);
    static void cdsVendedorConsigRelCalcFields(TClientDataSet& ds);
    void criaDataSetsVendedor();
    // Consignments to clients (CC, with P, V, CLI the client and M its municipality) that left in
    // the period, plus sWhere; with bJoinCupom only those already in receipt items. Into
    // cdsRelConsignadoCliente (by salesperson and client; xSaldo = quantity - returned, xSubTotal =
    // PRECO x xSaldo) and, summed per salesperson and client, cdsRelConsignadoCliResumo.
    bool SelecionarRelConsignadoCliente(const SqlFragment& sWhere, bool bJoinCupom, const QDate& dInicio, const QDate& dFim);
    bool SelecionarRelConsignadoClienteResumo(const SqlFragment& sWhere, bool bJoinCupom, const QDate& dInicio,
                                              const QDate& dFim);
    TClientDataSet* cdsRelConsignadoCliente = nullptr;
    TClientDataSet* cdsRelConsignadoCliResumo = nullptr;

    // ---- receipts: see the receipt reports below (uDMRelClient_Cupom.cpp). The address
    // label's client: SelecionaClienteEtiqueta (marketing, below).
    TClientDataSet* cdsVendedorConsigRel = nullptr;
    TClientDataSet* cdsVendedorConsigRelAgrupado = nullptr;
    // (end of salespeople's consignments)

    // ==== quotes (reports/uDMRelClient_Orcamento.cpp)
    // One row per item of the quotes dated in the period that pass the caller's condition
    // (" and ..." on O the quote, OI the item): the quote's columns and the item's (its number
    // ID_1, its rates TAXADESCONTO_1 and TAXAACRESCIMO_1), the product's CODBAR and
    // DESCRICAOECF, the client's NOMECLIENTE, CPF and CNPJ, the payment form's
    // FORMADEPAGAMENTO, DESCONTOFP and ACRESCIMOFP, ICMS_APLICADA, NOMEVENDEDOR, NOMEUSUARIO and
    // DESCRICAOCFOP, into cdsRelOrcamentoItem by quote and item. Calculated: xFechado
    // "Orçamento Fechado."/"Orçamento Aberto.", xSubTotal (quantity x the unit price after the
    // item's discount or surcharge, that amount rounded to cents), xTotalPrCusto (cost x
    // quantity), xMargemVendida (xSubTotal / xTotalPrCusto x 100 - 100), xMarkup (PRECO /
    // PRECOCUSTO x 100 - 100), both 0 without a cost, and xPrecoMascara (xSubTotal / quantity).
    bool SelecionaRelOrcamentoItem(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim);
    static void cdsRelOrcamentoItemCalcFields(TClientDataSet& ds);
    void criaDataSetsOrcamento();
    TClientDataSet* cdsRelOrcamentoItem = nullptr;
    // (end of quotes)

    // ==== purchase reports (reports/uDMRelClient_Compras.cpp)
    // The products bought on incoming notes of the period (every company), summed per supplier
    // registered for the product, product, sector and sub-sector of the note company's stock
    // row; aliases nf, nfi, p, pf, f, ps, pss, pe. xQtdeCompra, xValorTotal copy the sums.
    bool SelecionaRelNotaItemMaisComprado(const SqlFragment& pSqlComp, const SqlFragment& pSqlOrdem, const QDate& pDtInicio,
                                          const QDate& pDtFim);
    // The active goods with a minimum stock (aliases p, pe), their stock, the quantity out on
    // consignment, the local stock and the bound percentage ACRESCENTAR; the suggestions below
    // the minimum against the general (xSugestao, xAcrescimo, xSomaAcresSugestao) and the local
    // stock (xSugestaoEstLocal, xAcrescimoEstLocal, xSomaAcresSugestaoEstLocal), xMarkup.
    bool SelecionaRelSugestaoCompra(const SqlFragment& pSqlComp, const SqlFragment& pSqlOrdem, const Money& pAcrescentar);
    // The quantity of product p out on consignment from the company of its stock row pe, as
    // an expression of that query (no parameters), for a condition on the local stock.
    static QString SqlEstoqueConsignadoSugestao();
    static void cdsRelSugestaoCompraCalcFields(TClientDataSet& ds);
    void criaDataSetsCompras();
    TClientDataSet* cdsRelItensComprados = nullptr;
    TClientDataSet* cdsRelSugestaoCompra = nullptr;

    // ==== sales administration and quote reports (reports/uDMRelClient_VendasAdm.cpp)
    // Every routine takes the caller's where fragment (aliases CU receipt, CUI item, P product,
    // PE its stock row of the receipt's company, PS sector, PSS sub-sector; O quote for the quote
    // routines) after its own conditions and the period, both dates inclusive.
    // The items of the period's receipts summed per product: DESCR_SETOR, ID_SETOR, ID_PRODUTO,
    // CODBAR, DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE, PRCUSTO, PRCOMPRA, PRVENDA (stock row),
    // SOMAPRVENDIDO (quantity x price - discount + surcharge), SOMAPRCUSTOVENDIDO, SOMAQUANTIDADE,
    // ESTOQUE, ESTOQUEMIN; into cdsItensMaisVendido in the caller's order.
    bool SelecionaRelCupomItemMaisVendidos(const SqlFragment& pSqlComp, const SqlFragment& pSqlOrdem, const QDate& pDtInicio,
                                           const QDate& pDtFim);
    // The closed receipts' items per product (SAIDA_PRVENDA, SAIDA_PRCUSTO, SAIDA_QTD) into
    // cdsItemVendaParaGiro; the validated incoming notes' items per product (ENTRADA_PRCUSTO,
    // ENTRADA_QTD) into cdsItemCompraParaGiro.
    bool SelecionaGiroVenda(const SqlFragment& pSqlComp, const SqlFragment& pSqlOrdem, const QDate& pDtInicio, const QDate& pDtFim);
    bool SelecionaGiroCompra(const SqlFragment& pSqlComp, const SqlFragment& pSqlOrdem, const QDate& pDtInicio, const QDate& pDtFim);
    // The turnover table cdsGiroProdutos: one row per sold product, then the bought ones merged
    // in (or added with exits 0). Its order is the index in force (one of kIndicesGiro).
    void MontarGiroProduto(TClientDataSet* xCDSItemVenda, TClientDataSet* xCDSItemCompra);
    static const QStringList& IndicesGiro();  // idxSaida_Qtd, idxSaida_PrVenda, ...
    void SetIndiceGiro(const QString& indice);
    QString IndiceGiro() const { return indiceGiro_; }
    // The ABC curve: the total of the items' values into cdsAuxiliar (TOTALGERAL), and per
    // product ID, DESCRICAOLONGA, QUANTIDADE, MEDIA_VENDA, VALORTOTAL, largest value first, into
    // cdsCupomVendaCurvaABC. No condition on the receipt's validation.
    bool SelecionarTotalRelCupomCurvaABC(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFinal);
    bool SelecionarRelCupomCurvaABC(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFinal);
    // The ABC class of a running share (per cent): up to 70 "A", up to 90 "B", above "C".
    static QString ClasseABC(double acumulado);
    // The receipts (alias CU) that sold what they list: the sales' one condition.
    static QString CondicaoCupomVendido();
    // The products in stock sold in the period with their profit (a product without cost or
    // stock leaves its divided columns empty), into cdsLucroProduto.
    bool SelecionarRelLucroProduto(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFinal);
    // Quotes: items (cdsOrcamentoVendaDetalhado), payments per salesperson and payment type
    // (cdsResumoOrcamentoVendedorTPagto), net per salesperson and payment form
    // (cdsResumoOrcamentoVendedorFPagto), sums per sector / sector and product / sub-sector /
    // sub-sector and product (cdsOrcamentoVendaSetorResumo ... SubSetorDetalhe).
    bool SelecionaRelOrcamentoItemDetalhado(const SqlFragment& pSqlComp, const QDate& pDtInicio, const QDate& pDtFim);
    bool SelecionaRelOrcamentoResumoVendedor(const SqlFragment& pSqlComp, const QDate& pDtInicio, const QDate& pDtFim);
    bool SelecionaRelOrcamentoResumoVendedorFPagto(const SqlFragment& pSqlComp, const QDate& pDtInicio, const QDate& pDtFim);
    bool SelecionaRelOrcamentoResumoSetorProduto(const SqlFragment& pSqlComp, const QDate& pDtInicio, const QDate& pDtFim);
    bool SelecionaRelOrcamentoDetalheSetorProduto(const SqlFragment& pSqlComp, const QDate& pDtInicio, const QDate& pDtFim);
    bool SelecionaRelOrcamentoResumoSubSetorProduto(const SqlFragment& pSqlComp, const QDate& pDtInicio, const QDate& pDtFim);
    bool SelecionaRelOrcamentoDetalheSubSetorProduto(const SqlFragment& pSqlComp, const QDate& pDtInicio, const QDate& pDtFim);
    void criaDataSetsVendasAdm();
    TClientDataSet* cdsItensMaisVendido = nullptr;
    TClientDataSet* cdsItemVendaParaGiro = nullptr;
    TClientDataSet* cdsItemCompraParaGiro = nullptr;
    TClientDataSet* cdsGiroProdutos = nullptr;
    TClientDataSet* cdsCupomVendaCurvaABC = nullptr;
    TClientDataSet* cdsLucroProduto = nullptr;
    TClientDataSet* cdsOrcamentoVendaDetalhado = nullptr;
    TClientDataSet* cdsResumoOrcamentoVendedorTPagto = nullptr;
    TClientDataSet* cdsResumoOrcamentoVendedorFPagto = nullptr;
    TClientDataSet* cdsOrcamentoVendaSetorResumo = nullptr;
    TClientDataSet* cdsOrcamentoVendaSetorDetalhe = nullptr;
    TClientDataSet* cdsOrcamentoVendaSubSetorResumo = nullptr;
    TClientDataSet* cdsOrcamentoVendaSubSetorDetalhe = nullptr;
    // (end of sales administration and quote reports)

    // ==== service orders and purchase orders (reports/uDMRelClient_OrdemServico.cpp)
    // One row per item of the service orders dated in the period that pass the caller's
    // condition (" and ..." on O the order, I the item): the order's and the item's columns (the
    // item's rates TAXADESCONTO_1 and TAXAACRESCIMO_1), the product's CODBAR, DESCRICAOECF and
    // DESCRICAOLONGA, the client's NOMECLIENTE, CPF, CNPJ, address, CIDADE, RAZAO, FONECLIENTE1/2,
    // CELULARCLIENTE1/2 and IE, the payment form's FORMADEPAGAMENTO, DESCONTOFP and ACRESCIMOFP,
    // NOMEVENDEDOR, NOMEUSUARIO and DESCRICAOCFOP, into cdsRelOSItem by order and item. Calculated:
    // xFechado "Cupom Fechado."/"Cupom Aberto.", xSubTotal (SubTotalItemOS), xTotalPrCusto,
    // xMargemVendida and xMarkup (VariacaoPercentual), xLucro and xPrecoMascara (xSubTotal / quantity).
    bool SelecionaRelOSItem(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim);
    // One row per order (SelecionaRelOSResumo) or per order item (SelecionaRelOSDetal) of the
    // period with client, payment form and salesperson; xValidado "Sim"/"Não" and the amounts in
    // their "x" fields.
    bool SelecionaRelOSResumo(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim);
    bool SelecionaRelOSDetal(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim);
    // The purchase orders issued in the period with their items, product, unit, supplier,
    // requesting collaborator, authorising user and payment kind (TIPOPAGAMENTO), or one order
    // with its supplier's municipality, CFOP and user, into cdsRelPedidoItem; the same of one
    // order or of a period into cdsRelResumoPedidoItem. Calculated: xStatus, xSaldado,
    // xAutorizacao and, in the summary, xSubTotal and xSaldoReceber (in the unit's multiple).
    bool SelecionaRelPedidoItem(const SqlFragment& pSqlCompl, const SqlFragment& sSqlOrdem, const QDate& pDtInicio,
                                const QDate& pDtFim);
    bool SelecionaRelPedidoItemID(int pIdPedido);
    bool SelecionaRelResmoPedidoItemID(int pIdPedido);
    bool SelecionaRelResmoPedidoItemPeriodo(const QDate& pDtInicio, const QDate& pDtFim);
    // (price - price x the discount rate / 100 in cents + price x the surcharge rate / 100 in
    // cents) x quantity.
    static Money SubTotalItemOS(const Money& preco, const Money& quantidade, const Money& taxaDesconto, const Money& taxaAcrescimo);
    // a / b x 100 - 100; 0 when b is zero.
    static Money VariacaoPercentual(const Money& a, const Money& b);
    static void cdsRelOSItemCalcFields(TClientDataSet& ds);
    static void cdsRelOSResumoCalcFields(TClientDataSet& ds);
    static void cdsRelPedidoItemCalcFields(TClientDataSet& ds);
    static void cdsRelResumoPedidoItemCalcFields(TClientDataSet& ds);
    void criaDataSetsOrdemServico();
    TClientDataSet* cdsRelOSItem = nullptr;
    TClientDataSet* cdsRelOSResumo = nullptr;
    TClientDataSet* cdsRelOSDetal = nullptr;
    TClientDataSet* cdsRelPedidoItem = nullptr;
    TClientDataSet* cdsRelResumoPedidoItem = nullptr;
    // (end of service orders and purchase orders)

    // ==== receivables summed per client and document (reports/uDMRelClient_Receber.cpp)
    // The client's and municipality's columns (the client column sCampoNome, NOME or RAZAO,
    // as NOME), the sums of value, fine, interest, discount, other charges and paid, the
    // balance, ID_CLIENTE and NUM_DOCUMENTO of the receivables whose sCampoData (DT_EMISSAO or
    // DT_VENCIMENTO) lies in the period and meet sSqlCompl (columns named by their tables),
    // one row per client and document, ordered by sSqlOrdem; into cdsRelLanctoRecCLienteResumo.
    bool SelecionarLanctoRecResumoDocumento(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                            const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem, const QString& sCampoNome);
    TClientDataSet* cdsRelLanctoRecCLienteResumo = nullptr;

    // ==== payables per supplier type and purchase-order forecasts (reports/uDMRelClient_Pagar.cpp)
    // Per supplier type (DESCRICAO): the value of the payables due in the period (VALORPAGO)
    // and what of them is paid (TOTALPAGOVENC), each payable once; sSqlCompl names the tables
    // LANCAMENTO_A_PAGAR, FORNECEDOR. Into cdsRelContasPagarTipoFornec.
    bool SelecionaContasPagarTipoFornec(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl);
    // Per supplier type: the payments made in the period (VALORPAGO; TOTALPAGOVENC 0); sSqlCompl
    // may also name LANCAMENTO_A_PAGAR_PG.
    bool SelecionaContasPagasTipoFornec(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl);
    // The forecast instalments (PEDIDO_COMPRA_PREV_FAT) due in the period of the purchase orders
    // not yet exported to an invoice, with their supplier's columns; into cdsRelPrevFatPedidos.
    bool SelecionarPrev_Fat_PedidoPeriodo(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl,
                                          const SqlFragment& sSqlOrdem);
    // Per payment form of the purchase orders issued in the period, the sum of their forecast
    // instalments (VALOR) and the form's text (DESCR_FORMA_PAGTO); into cdsAuxiliar.
    bool SelecionaPedidoPreFaturamentoPeriodo(const QDate& dInicio, const QDate& dFim);
    void criaDataSetsPagar();
    TClientDataSet* cdsRelContasPagarTipoFornec = nullptr;
    TClientDataSet* cdsRelPrevFatPedidos = nullptr;

    // ==== bank statements and own cheques (reports/uDMRelClient_Contas.cpp)
    // The statement lines (BCE) of the period with their account (BC), bank (B), chart entry
    // (PC) and the stored balance of their day (BCSD: a line of a day without one is not
    // listed), plus the caller's condition, by date, credit, debit; into cdsExtratoBancario.
    bool SelecionaRelExtatoBancario(const SqlFragment& pSqlComp, const QDate& dInicio, const QDate& dFim);
    // The same lines with credits and debits summed per day, kind, chart entry and cheque and
    // per description (or with no description: per chart entry); into cdsExtratoBancario.
    bool SelecionaRelExtatoBancarioAgrupadoDescricao(const SqlFragment& pSqlComp, const QDate& dInicio, const QDate& dFim);
    bool SelecionaRelExtatoBancarioAgrupadoPlanoConta(const SqlFragment& pSqlComp, const QDate& dInicio, const QDate& dFim);
    // The lines dated up to dData meeting the condition, with no daily balance needed; into
    // cdsAuxiliar.
    bool SelecionaRelExtatoBancarioTotalAConciliar(const SqlFragment& pSqlComp, const QDate& dData);
    // Their sums (VALOR_DEBITO, VALOR_CREDITO left in cdsAuxiliar); the debits (0 when none).
    Money SelecionaSaldoTotalAComciliar(const SqlFragment& pSqlComp, const QDate& dData);
    // The period's statement lines into cdsAuxiliar, and the sum of their debits.
    bool SelecionaRelExtatoBancarioAConciliar(const SqlFragment& pSqlComp, const QDate& dInicio, const QDate& dFim);
    Money SelecionaSaldoAComciliar(const SqlFragment& pSqlComp, const QDate& dInicio, const QDate& dFim);
    // Own cheques (CI) with their book (CT), account (BC) and bank (B) plus the condition
    // and order, into cdsRelChequesEmitidos (xStatus, xValor).
    bool SelectionaRelChequeInternosEmitidos(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem);
    bool SelectionaRelChequeInternosEmitidosAteVencimento(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                                          const QDate& dVencimento);
    // The open own cheques ('A') of the account's books in the company due up to dVencimento.
    Money PegarValorChequeACompensarConta(int iID_Banco_Conta, int iID_Empresa, const QDate& dVencimento);
    void criaDataSetsContas();
    void criaDataSetsReceber();
    TClientDataSet* cdsExtratoBancario = nullptr;
    TClientDataSet* cdsRelChequesEmitidos = nullptr;
    // (end of bank statements and own cheques)

    // ==== administrative reports: income statement and product commission
    // (reports/uDMRelClient_Administrativo.cpp)
    // "DRE Simples" of the company for the period, one union ordered by the sign, descending:
    // "Receita Venda a Vista" and "Receita Venda a Prazo" (the net totals of the validated sales
    // receipts not cancelled at the point of sale whose payment form is or is not cash, one row
    // each even without receipts), "Recebimento de Crediario" (the receivables due in the
    // period: value as budgeted, paid as realised) and one row per account description and
    // sign of the payables due in the period, reached through their suppliers' account.
    // Columns DESCRICAO, ORCADO, REALIZADO, VARIACAO (budgeted - realised), PERC_VARIACAO
    // ((realised / budgeted - 1) x 100, empty with nothing budgeted), SINAL; into
    // cdsRelDRESimples. Calculated: xOrcado, xRealizado, xVariacao and, by the sign,
    // xValor_Credito / xCredito_Realizado ('+') or xValor_Debito / xDebito_Realizado ('-').
    bool SelecionarRelDRESimples(int nIDEmpresa, const QDate& pDtInicio, const QDate& pDtFim);
    static void cdsRelDRESimplesCalcFields(TClientDataSet& ds);
    // The items of the receipts dated in the period (CU the receipt, CUI the item, P the
    // product with its sector PS and sub-sector PSS, pe its stock row in the receipt's company,
    // V the salesperson, C the client, U the user, F the payment form) that pass pSqlComp,
    // summed per salesperson and product: ID_VENDEDOR, NOMEVENDEDOR, ID_PRODUTO, CODBAR,
    // DESCRICAOECF, today's PRVENDAHOJE, PRCOMPRAHOJE, PRCUSTOHOJE, COMISSAONOPRODUTO, QUANT,
    // SUBTOTALBRUTO (price x quantity), SUBTOTALLIQUIDO (less the item's discount rate),
    // SUBTOTALICMS; by salesperson and product description, into cdsRelComissaoVendedorItens.
    // Calculated: the copies xQuant, xSubTotalBruto, xSubTotalLiquido, xSubTotalICMS and
    // xCalculaComissao = COMISSAONOPRODUTO x SUBTOTALLIQUIDO / 100 (0 when it cannot be made).
    bool SelecionaRelCupomResumoVendedorProduto(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp);
    static void cdsRelComissaoVendedorItensCalcFields(TClientDataSet& ds);
    void criaDataSetsAdministrativo();
    TClientDataSet* cdsRelDRESimples = nullptr;
    TClientDataSet* cdsRelComissaoVendedorItens = nullptr;
    // (end of administrative reports)

    // ==== SMS sent and birthday lists (reports/uDMRelClient_Marketing.cpp)
    // The messages sent to clients (SMS_CLIENTES s with the client c of the message's own
    // company) whose sending date lies in the period, plus the caller's condition, by sending
    // date; into cdsRelSmsClientes: ID (the message), ID_1 (the client), NOME, DATAENVIO,
    // HORAENVIO, MENSAGEM, AGENDADO ("SIM", "NÃO" or "ERRO"), DATAAGENDADA, HORAAGENDADA, LOTE,
    // SEUNUMERO, RETORNO (the provider's return as text, TextoRetornoSms). Every company's.
    bool SelecionaRelSmsClientes(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFim);
    // The same for suppliers (SMS_FORNECEDORES with the supplier's NOMEFANTASIA) into cdsRelSmsFornec.
    bool SelecionaRelSmsFornecedor(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFim);
    // Per sending day and return: DATAENVIO, COUNT (messages) and RETORNO (text), by return;
    // into cdsRelSmsClientesResumo / cdsRelSmsFornecResumo (whose other returns read "Erro").
    bool SelecionaRelSmsClientesResumo(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFim);
    bool SelecionaRelSmsfornecedorResumo(const SqlFragment& sSqlCompl, const QDate& dInicio, const QDate& dFim);
    // The text of a stored return ("OK", "NOK", "Erro", "NA"); any other: `outros`.
    static QString TextoRetornoSms(const QString& retorno, const QString& outros = QStringLiteral("Outros retornos"));
    // "SIM" for "S", "NÃO" for "N", "ERRO" for anything else.
    static QString TextoAgendadoSms(const QString& agendado);
    // The clients (C, with their municipality M) born in month `mes` on the days `diaInicio` to
    // `diaFim`, plus the caller's conditions and order (order fragments name C and M, or the
    // columns by position: 1 DIA, 2 MES); into cdsAniversarioCliente: DIA, MES, ID, NOME,
    // ENDERECO, ENDERECONUM, COMPLEMENTO, BAIRRO, NOMEACENTUADO, UF, DTNASCIMENTO,
    // DTNASCCONJUGE, CONJUGE, FONE1, FONE2, CELULAR1, CELULAR2, EMAIL1, EMAIL2, CEP; computed
    // xIdade, the age in whole years today.
    bool SelecionaClientesAniversariantes(int mes, int diaInicio, const SqlFragment& sSqlCompl, int diaFim);
    // The same from another register (aliased C) into cdsAniversarioDinamico, without the
    // spouse and the second phone and e-mail. Only the registers that have birthday lists are
    // taken (TabelasAniversario); any other name is refused with a message, nothing queried.
    bool SelecionaAniversariantesDinamico(int mes, int diaInicio, const SqlFragment& sSqlCompl, const QString& tabela, int diaFim);
    static QStringList TabelasAniversario();
    // Every client with its municipality, plus the caller's conditions (no date condition).
    bool SelecionaClientes_MalaDireta(const SqlFragment& sSqlCompl);
    // The clients that bought a lot (LT_LOTE L of a development E of the same company), once each.
    bool SelecionaClientes_MalaDireta_VendasLotes(const SqlFragment& sSqlCompl);
    // One client of the current company for its label into cdsRelEtiquetaNFCupom: NOME_CLIENTE
    // (its RAZAO when the general setting CONTA_RECEBER_VER_RAZAO is on, else NOME),
    // ENDERECO ("address,number"), BAIRRO, CEP, NOME ("municipality/state"), FONE ("Tel: " and
    // the first phone).
    bool SelecionaClienteEtiqueta(int iIDCliente);
    TClientDataSet* cdsAniversarioCliente = nullptr;
    TClientDataSet* cdsAniversarioDinamico = nullptr;
    TClientDataSet* cdsRelEtiquetaNFCupom = nullptr;
    void criaDataSetsMarketing();
    TClientDataSet* cdsRelSmsClientes = nullptr;
    TClientDataSet* cdsRelSmsFornec = nullptr;
    TClientDataSet* cdsRelSmsClientesResumo = nullptr;
    TClientDataSet* cdsRelSmsFornecResumo = nullptr;
    // (end of SMS sent and birthday lists)

    // ==== point-of-sale receipts (reports/uDMRelClient_Cupom.cpp)
    // Every routine takes the period on the sale date CU.DATA, or on the cash day CU.DT_CAIXA when
    // pDT_Caixa, and the caller's fragment after its own conditions (aliases CU receipt, CUI item,
    // P product, PE its stock row of the receipt's company, PS sector, PSS sub-sector, C client,
    // U user, F payment form, V salesperson). Narrow by region or client type with the two
    // conditions below, which every receipt query can carry.
    // One row per item of the receipts of salespeople with a region, with the receipt's columns, the
    // names, the item's, the product's, its stock row's sector and sub-sector (products without both
    // are left out); by date, receipt and product description; into cdsCupomVendaDetalhado.
    bool SelecionaRelCupomItemDetalhado(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp, bool pDT_Caixa);
    static SqlFragment SqlRelCupomItemDetalhado(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                                bool pDT_Caixa);
    // The same without the region rows, always on the sale date.
    bool SelecionaRelCupomItemDetalhado2(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp);
    // Sums of the items (SomaPrVendido = quantity x price - item discount + item surcharge,
    // SomaPrCustoVendido, SomaQuantidade) per sector, sector and product, sector and sub-sector,
    // sector, sub-sector and product.
    bool SelecionaRelCupomResumoSetorProduto(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp, bool pDT_Caixa);
    bool SelecionaRelCupomDetalheSetorProduto(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp, bool pDT_Caixa);
    bool SelecionaRelCupomResumoSubSetorProduto(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                                bool pDT_Caixa);
    bool SelecionaRelCupomDetalheSubSetorProduto(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                                 bool pDT_Caixa);
    // Per salesperson: the payments per payment type (ValorTipoPagamento, the type's COMISSAO) /
    // the net of the receipts per payment form (ValorNota, the form's COMISSAO). No client, region
    // or product table.
    bool SelecionaRelCupomResumoVendedor(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp, bool pDT_Caixa);
    bool SelecionaRelCupomResumoVendedorFPagto(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                               bool pDT_Caixa);
    // The receipts summed per hour of the day / day of the month / weekday (0 Sunday) as HORA, with
    // TOTALBRUTO, TOTALLIQUIDO, QTDEVENDAS, DESCONTO, ACRESCIMO and DIASEMANA (the weekday's name,
    // empty in the others), most sales first; all three into cdsRelCupomHora.
    bool SelecionaRelCupomResumoHora(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp, bool pDT_Caixa);
    bool SelecionaRelCupomResumoDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp, bool pDT_Caixa);
    bool SelecionaRelCupomResumoDiaSemana(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp, bool pDT_Caixa);
    // The items of the receipt print (aliases C receipt, I item, CL client), by item; into cdsRelCupomItem.
    bool SelecionaRelCupomItem(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp);
    bool SelecionaRelCupomItemPorCupom(int pIdCupom, int pIdEmpresa);
    // " and exists" the receipt's salesperson's region `idRegiao` / the receipt's client of type `idTipo`.
    static SqlFragment CondicaoRegiaoCupom(int idRegiao);
    static SqlFragment CondicaoTipoClienteCupom(int idTipo);
    // "Cupom Fechado." for a closed receipt ('S'), else "Cupom Aberto.".
    static QString TextoFechadoCupom(const QString& validado);
    // The item's sub-total from its rates: the price less its discount rate and plus its
    // surcharge rate (each rate's amount rounded to cents), times the quantity.
    static Money SubTotalItemCupom(const Money& preco, const Money& quantidade, const Money& taxaDesconto,
                                   const Money& taxaAcrescimo);
    static void cdsCupomVendaDetalhadoCalcFields(TClientDataSet& ds);
    static void cdsRelCupomItemCalcFields(TClientDataSet& ds);
    static void cdsCupomVendaSetorCalcFields(TClientDataSet& ds);
    static void cdsResumoCupomVendedorCalcFields(TClientDataSet& ds);
    static void cdsResumoCupomVendedorFPagtoCalcFields(TClientDataSet& ds);
    static void cdsRelCupomHoraCalcFields(TClientDataSet& ds);
    void criaDataSetsCupom();
    TClientDataSet* cdsCupomVendaDetalhado = nullptr;
    TClientDataSet* cdsCupomVendaSetorResumo = nullptr;
    TClientDataSet* cdsCupomVendaSetorDetalhe = nullptr;
    TClientDataSet* cdsCupomVendaSubSetorResumo = nullptr;
    TClientDataSet* cdsCupomVendaSubSetorDetalhe = nullptr;
    TClientDataSet* cdsResumoCupomVendedor = nullptr;
    TClientDataSet* cdsResumoCupomVendedorFPagto = nullptr;
    TClientDataSet* cdsRelCupomHora = nullptr;
    TClientDataSet* cdsRelCupomItem = nullptr;
    // (end of point-of-sale receipts)

    // ---- datasets
    TClientDataSet* cdsRelFornecedorTipo = nullptr;
    TClientDataSet* cdsRelMunicipios = nullptr;
    TClientDataSet* cdsRelProdutosNCM = nullptr;
    TClientDataSet* cdsRelFichaProdutosSetor = nullptr;
    TClientDataSet* cdsRelProdutoSubSetor = nullptr;
    TClientDataSet* cdsRelunidadeMedida = nullptr;
    TClientDataSet* cdsRelClientesTipo = nullptr;
    TClientDataSet* cdsRelICMS = nullptr;
    TClientDataSet* cdsRelCFOP = nullptr;
    TClientDataSet* cdsRelTipoDocumento = nullptr;
    TClientDataSet* cdsTipoPagamento = nullptr;
    TClientDataSet* cdsRelFormaPagto = nullptr;
    TClientDataSet* cdsRelBanco = nullptr;
    TClientDataSet* cdsRelBancoContas = nullptr;
    TClientDataSet* cdsRelECF = nullptr;
    TClientDataSet* cdsRelEmpresa = nullptr;
    TClientDataSet* cdsRelClientes = nullptr;
    TClientDataSet* cdsRelFornec = nullptr;
    TClientDataSet* cdsRelVendedor = nullptr;
    TClientDataSet* cdsRelTransportadora = nullptr;
    TClientDataSet* cdsRelRegiaoVendedor = nullptr;
    TClientDataSet* cdsRelProdFornecedores = nullptr;
    TClientDataSet* cdsNotaEntradaDetalhado = nullptr;
    // The printed invoice (reports/uDMRelClient_NotaFiscal.cpp): the items of the notes of the
    // condition (NF the note, I the item) issued in the period, one row per item in item order,
    // with every note and supplier column, the company, user, CFOP texts, carrier and product
    // (ITEM_... the item's values); true when rows came. Calculated: xStatusNota ("Edição",
    // "Validada"), xTipoOperacao ("Entrada", "Saida"), xFormaPagamento ("A Vista", "A Prazo",
    // "Outros"), xItem_Quantidade.
    bool SelecionaRelNotaFiscalItem(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim);
    static void cdsRelNotaFiscalItemCalcFields(TClientDataSet& ds);
    void criaDataSetNotaFiscalItem();
    TClientDataSet* cdsRelNotaFiscalItem = nullptr;
    TClientDataSet* cdsExecSQL = nullptr;
    TClientDataSet* cdsAuxiliar = nullptr;

    // Computed-fields handlers.
    static void cdsTipoPagamentoCalcFields(TClientDataSet& ds);
    static void cdsRelRegiaoVendedorCalcFields(TClientDataSet& ds);
    // Copies each named fixed-point column into its "x" floating-point field.
    static void CopiaCamposX(TClientDataSet& ds, const QStringList& columns);

private:
    bool selecionaChave(TClientDataSet* ds, const QString& sql, const QVariant& key, const QString& label);
    TDMRelServer* relServer_;
    QString indiceGiro_;
};

extern TDMRelClient* DMRelClient;

// Creates the report server and client modules over a server data module (the
// program does so once at start-up) and frees them.
void CreateReportDataModules(TDMServer* server);
void FreeReportDataModules();
// The report data module over the current server data module, created when missing
// or when the server module it stood on is gone.
TDMRelClient& RelClient();
