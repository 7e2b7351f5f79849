// "Calcular o Valor Presente Liquido": what a lot buyer pays today to settle the whole lot or to
// pay off the tail of its plan, at the lot's monthly rate and optionally corrected by an IGP-M
// percentage; prints the result and hands the payment to TfLancamentosAReceberBaixa_LotesQuitar.
// Opened by the client forms on the selected receivable; it reads and positions the client's
// receivables list (TDMClient2::cdsLancamento_A_Receber) and writes nothing itself.
#pragma once

#include "formparts/DialogosLotes.h"
#include "lots/LoteContrato.h"
#include "platform/Money.h"

class QCheckBox;
class QPushButton;

class TfCalcularValorPresente : public TfLoteContratoBase, public ICalculoValorPresente {
    Q_OBJECT
public:
    explicit TfCalcularValorPresente(QWidget* parent = nullptr);

    TValidateEdit* EditSaldoRestante = nullptr;
    TValidateEdit* EditValorParcela = nullptr;
    TValidateEdit* EditParcelaApartir = nullptr;
    QLabel* lblSomaAPartir = nullptr;
    TValidateEdit* EditParcelasRestante = nullptr;
    TValidateEdit* EditTaxaDeIGPM = nullptr;
    TValidateEdit* EdtIndiceIGMP = nullptr;
    TValidateEdit* EditVPL = nullptr;
    TValidateEdit* EditVPL_mais_IGPM = nullptr;
    QLabel* lblParcelaDe = nullptr;
    QCheckBox* cBoxQuitar_Amortizar = nullptr;
    QPushButton* BitBtn1 = nullptr;      // "Calcular VPL ( Amortização )"
    QPushButton* bbPagar = nullptr;      // "Amortizar Parcelas" / "Quitar o Lote"
    QPushButton* bbImpressao = nullptr;  // "Imprimir Resultado"

    QString sNomeCliente;
    QString iNum_Nota_Lancamento;  // the sale's NUM_NOTA
    int iID_Cliente = 0;
    int iID_Empresa = 0;
    int iPrimeira_Parcela_LoteAberto = 0;
    int EsperaMs = 400;

    void DefineParcela(const Parcela& p) override;

    bool Quitacao() const { return quitacao_; }
    int TotalParcelas() const { return total_; }

    int AtualizarSaldoRestante();
    bool EditParcelaApartirExit();  // false (after the message) when the typed one is not listed
    void EditTaxaDeIGPMExit();
    void CalcularVPL();
    void BitBtn1Click();
    void cBoxQuitar_AmortizarClick();
    void bbPagarClick();
    void bbImpressaoClick();
    // The printed index: (factor - 1) x 100 at 6 decimals; 0 for a factor of 0.
    static QString IndiceImpresso(double fator);

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;  // "Calcular VPL ( Quitação )"

private:
    bool localiza(int parcela);
    void mensagemNaoLocalizada();
    void espera(const QString& texto);
    bool quitacao_ = true;
    int total_ = 0;
    int aPartir_ = 0;  // the last start found open
};
