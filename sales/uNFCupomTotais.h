// The arithmetic of a receipt above its items, as the receipt form runs it after every
// change: the subtotal (gross, the items' and the receipt's discounts and surcharges, net,
// pieces, margin and the items' tax sums), the discount or surcharge on the whole receipt,
// the recalculation of the receipt's totals through the tax model, the approximate tax
// burden (IBPT) and the totals line of the receipt list.
//
// It works on the receipt record being edited (cdsCupomFiscal of the main client data
// module unless another dataset is given, positioned on the receipt) and reads the
// receipt's items from the database on the main connection, so it sees what the
// caller's transaction wrote. Each routine that stores the receipt posts it, applies it and
// puts it back into edit state, so that the form can go on changing it. A closed receipt
// (VALIDADO "S") is never recalculated.
//
// The form settings these routines need (mode, issuer, freight choice, client document)
// are public fields; the results are the form values and the texts of the totals labels.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/Money.h"
#include "sales/rules/VendaValores.h"

class TClientDataSet;
class TDMServer;

// Totals of the receipt list (search page).
struct TTotaisListaCupons {
    int quantidade = 0;
    Money totalBruto, totalLiquido;
    int quantidadeNaoFechado = 0;
    Money totalBrutoNaoFechado, totalLiquidoNaoFechado;
    // Label texts: "0" for the counts, "R$ #,##0.00" for the sums.
    QString LQuantidade, LTotalValorBruto, LTotalValorLiquido;
    QString LQuantidadeNaoFechado, LTotalValorBrutoNaoFechado, LTotalValorLiquidoNaoFechado;
};

class TNFCupomTotais {
public:
    // `cupom`: the receipt record (default: DMClient->cdsCupomFiscal); `server`: the
    // connection the items are read from (default: DMServer).
    explicit TNFCupomTotais(TClientDataSet* cupom = nullptr, TDMServer* server = nullptr);

    // ---- form settings
    bool bModoVenda = true;         // sale mode ("C"); false in exchange mode ("T")
    QString sCpfCnpjCliente;        // text of the client panel's CPF/CNPJ edit
    QString sModalidadeFrete;       // text chosen in the freight combo of the NF-e tab
    QString Emit_TipoRegime;        // issuer's regime: "S", "P" or "R" (empty: the data module's)
    QString Emit_Razao, Emit_UF;    // issuer's name and state
    // Set while the receipt's save is being prepared: the routines leave what they write in
    // the record, for the save to write in its own transaction, instead of applying it.
    bool bGravarNoSalvar = false;

    // ---- form values
    Money vValorBruto, vValorLiquido, vValorTrocaUsar;
    Money vValorBaseICMS, vValorICMS, vValorBaseICMSST, vValorICMSST, vValorPIS, vValorCOFINS, vValorIPI;
    Money vDesconto, vAcrescimo, porcDesconto, porcAcrescimo;
    Money vCusto;                   // cost of the items (quantity x cost price)
    Money vPecas;                   // pieces (sum of the quantities)

    // ---- label texts of the totals box
    QString lblSubTotal, lblDescrDesc, lblDesconto, lblDescrAcresc, lblAcrescimo, lblValorTotal, lblTroco;
    QString LSomaPecas, LMargem;

    // Messages of the CST check of the last tax run ("CST do item vazia ..."), in order.
    QStringList avisosCST;

    TClientDataSet* Cupom() const { return cupom_; }

    // Sums the receipt's items into gross, net, the discounts and surcharges of the items
    // and the tax sums; in edit state it stores the item sums and the rates on the receipt.
    void SubTotalizaCupomAtual();

    // F11: asks the discount/surcharge dialog and applies the choice.
    void AplicarDescontoAcrescimoCupom();
    // Applies one choice of the dialog (operation, value typed): the checks, the receipt's
    // DESCONTO, ACRESCIMO and their rates, then the subtotal and the recalculation, all stored
    // by one apply. False (after its message) when refused or not stored; the receipt is then
    // left as it was, or as stored when another station changed it meanwhile.
    bool AplicarDescontoAcrescimo(int operacao, Money valor);

    // The recalculation and save of the receipt's totals and taxes.
    void AtualizarTotaisCupom();
    // Runs the receipt and its items through the tax model; takes its product and note totals
    // back (unless FINALIDADE is 2) and its IPI. Only AtualizarTotaisCupom calls it.
    void CalcularTributosCupom();
    // Stores the receipt's approximate tax burden, scaled by net over gross when the receipt
    // carries a discount or surcharge of its own.
    void GravarDadosIBPT(int iIDCupom);

    // The receipt's TAXADESCONTO or TAXAACRESCIMO: the stored rate when the items carry no amount
    // of that kind and the receipt's own amount is the one that rate gives (cut) of `base`;
    // otherwise (receipt's amount + items' amounts) over `bruto`, cut to 2 decimals.
    static Money TaxaDoCupom(Money taxaGravada, Money valorCupom, Money valorItens, Money bruto, Money base);

    // Totals of the receipt list `lista` (default: DMClient->cdsCupomRel); the list keeps its position.
    static TTotaisListaCupons TotalizarListaCupons(TClientDataSet* lista = nullptr);

    // TIPO_FRETE of a freight choice: "Por Conta do Emitente" 0, "... Destinatário/Remetente" 1,
    // "Por Conta de Terceiros" 2, "Sem Frete" and no choice 9.
    static int CodigoModalidadeFrete(const QString& texto);

private:
    struct Item {
        int id = 0, idProduto = 0;
        Money quantidade, preco, precoCusto, valorDesconto, valorAcrescimo, valorTotal;
        Money baseICMS, valorICMS, baseICMSST, valorICMSST, valorPIS, valorCOFINS, valorIPI;
        double ipi = 0, icms = 0, reducao = 0;
        QString cst, ncm;
    };
    std::vector<Item> itens() const;
    int idCupom() const;
    bool fechado() const;
    void editar();
    bool gravar();
    QString regime() const;
    Money campo(const char* nome) const;

    TClientDataSet* cupom_;
    TDMServer* server_;
};
