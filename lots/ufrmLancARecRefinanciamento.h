// "Baixa de Refinanciamento": carries out a refinancing prepared by TfrmRefinanciamento. In ONE
// transaction it records the control row, settles each instalment up to the cut at its Price
// amortisation (the Price interest given as discount), posts each receipt to the operator's cash
// of the day or to a bank account (statement line, its link to the refinancing and the account's
// daily balances), marks the settled instalments, backs up the sale's listed instalments, deletes
// the unpaid ones from the cut on, creates the new monthly receivables (linked to the lot) and,
// when the IGP-M gave a difference, an extra receivable settled at once. The commit comes before
// the success message; any failure rolls everything back and is told.
#pragma once

#include <QDate>

#include "platform/Money.h"
#include "shell/base/uFormBaseLancamentos.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;
class TClientDataSet;
class TValidateEdit;

class TfLanctoARecRefinanciamento : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfLanctoARecRefinanciamento(QWidget* parent = nullptr);

    // Set by the refinancing window.
    int iNum_Nota_Lancamento = 0;
    int iID_Cliente = 0, iID_Vendedor = 0;
    QString sNum_Doc, sNomeCliente, sQuadraLote;
    int iParcela_APartir = 0, iParc_FimXML_Baixa = 0, iParcela_De = 0;
    int iParcelasRestantes = 0, iQUANT_PARC_REFIN = 0, iNum_Nova_Parc = 0;
    Money nValorParcelasNovas;
    QDate dPrimeiroVencto;
    int iDiaFixo = 10;
    Money dValor_Pagto_Total, dVALOR_PRESENTE_AMORT, dSALDO_DEVEDOR;
    double dCOEFICIENTE = 0, dIndiceIGPM = 0, dIGPM_Aplicado = 0;
    int iID_TipoDocumento = 0;
    int iID_Lote = 0, id_Empreendimento = 0;  // the lot the new receivables are linked to
    // Set by the dialog.
    int iID_Refinanciamento = 0;
    int iIDPlanoConta_ContaReceber_Default = 0, iIDPlanoConta_Banco_Default = 0;

    TClientDataSet* cdsPriceBaixa = nullptr;

    QLineEdit* edtValorPago = nullptr;
    QDateEdit* JvDBDateEditPagamento = nullptr;
    QComboBox* dblTipoPagamento = nullptr;
    QComboBox* dblTipoDocumento = nullptr;
    TValidateEdit* EditParcelaIGPM = nullptr;
    QComboBox* cboxTipoDeDocumento = nullptr;
    QRadioButton* rbCaixa = nullptr;  // "Lançar no Caixa Tesouraria"
    QRadioButton* rbBanco = nullptr;  // "Lançar no Movimento Bancário"
    QGroupBox* pnlBanco = nullptr;
    QComboBox* DBLCBOxIDContaBancaria = nullptr;
    QComboBox* DBLcboxPlanoConta = nullptr;
    QLabel* lblProgresso = nullptr;

    // The named routines (run inside the transaction; they raise on failure).
    void Lancar_Conta_Caixa(Money valor);
    int Lancar_Conta_Banco(Money valor, int parcela, int parcelaDe, int idRefinanciamento);
    int Lancar_Conta_Banco_Parc_IGPM(Money valor, int parcela, int parcelaDe, int idRefinanciamento);
    int BaixarParcela_Vencimento(Money valorParcela, double desconto, int idLancamento, int idCaixaMovimento, int idCaixa,
                                 const QDate& vencimento);
    void GerarContasAReceber(int diaFixo, int quantidade, Money valor, const QDate& primeiraReferencia, int idRefinanciamento);
    static QDate ProcessaAnalisaDataFutura(int diaFixo, const QDate& data);

    // The payment of a settled instalment: paid = value − discount (the discount held at 2
    // decimals), the discount rate at 4 decimals.
    struct ValoresPagamento {
        Money pago, desconto;
        double taxaDesconto = 0;
    };
    static ValoresPagamento CalcularValorAPagar_Edit(Money valorParcela, double juros);

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;

private:
    bool confere();
    void grava();
    int idTipoDocumentoIGPM() const;
    int lancarBanco(Money valor, const QString& descricao, const QString& documento, int idRefinanciamento);
    void progresso(const QString& texto);
    bool banco() const;
    QDateTime dataHoraPagamento() const;
    QList<int> tiposDocumento_;  // position of cboxTipoDeDocumento -> TIPODOCUMENTO.ID
    QList<QDate> diasExtrato_;
};
