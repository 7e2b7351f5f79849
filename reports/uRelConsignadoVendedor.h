// The salespeople's consignment reports over the report data module's consignment datasets:
//   - TfRelConsignadoVendedor: RLReport prints one consignment for the salesperson (header,
//     items, balance totals and the signature line), RLReportAdministrativa the same with the
//     costs; RLReportDetalhado prints the items (cdsVendedorConsigRel) with
//     the six totals of the salesperson form (rlTotal ... rlTotalPecasSaldoCusto) and the
//     summary per operation and salesperson in eight memos (RLMemoTipo ... RLMemoVendedor);
//   - TfRelConsignadoVendedorItemAgrupado: the items summed per product and status
//     (cdsVendedorConsigRelAgrupado) with the same captions and memos;
//   - TfRelProdutosListagemDesc_Com_Consig: the summed items as a price list, with a title
//     (rlTitulo) and a hidden text line (rlTextoConsig) the opener fills.
#pragma once

#include <QStringList>

#include "formparts/RelatoriosCadastros.h"
#include "formparts/uFormBaseRelatorio.h"

class TClientDataSet;

// The six totals (total, pieces, pieces cost, balance, pieces balance, pieces balance cost) as
// captions, and the memos cleared and filled with one line per summary row (STATUS, QUANTIDADE,
// QUANT_DEVOLVIDA, QTD_ACERTADO, SALDO, SUBTOTAL, SUBTOTALCUSTO, VENDEDOR); a status letter
// without a text adds no line to the operation memo only.
void PreencheResumoConsignado(Report& r, const QStringList& totais, TClientDataSet& resumo);

class TfRelConsignadoVendedor : public TfFormBaseRelatorio, public ITotaisConsignado {
    Q_OBJECT
public:
    explicit TfRelConsignadoVendedor(QObject* owner = nullptr);
    TRLDataSource dsItens{QStringLiteral("dsItens")};
    void PreencheTotais(const QStringList& totais, TClientDataSet& resumo) override;

private:
    // One consignment's header, items and totals; the administrative one adds the costs.
    void umConsignado(Report& r, const QString& sufixo, const QString& titulo, bool administrativo);
};

class TfRelConsignadoVendedorItemAgrupado : public TfFormBaseRelatorio, public ITotaisConsignado {
    Q_OBJECT
public:
    explicit TfRelConsignadoVendedorItemAgrupado(QObject* owner = nullptr);
    void PreencheTotais(const QStringList& totais, TClientDataSet& resumo) override;
};

class TfRelProdutosListagemDesc_Com_Consig : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelProdutosListagemDesc_Com_Consig(QObject* owner = nullptr);
};
