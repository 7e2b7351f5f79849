// "Refinanciamento": the open instalments of one lot sale laid out as a Price table at the lot's
// monthly rate, starting from their present value. The operator picks the instalment up to which
// the buyer pays now (a click on its row); the accumulated amortisation up to it is the payment,
// optionally corrected by the accumulated IGP-M, and the rest of the present value is spread over
// a new number of equal monthly instalments through the Price coefficient. "Refinanciar" hands it
// all to the confirmation dialog (TfLanctoARecRefinanciamento), which writes; this window writes
// nothing. Opened by the general client form with the receivables list filtered to the sale.
#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <vector>

#include "formparts/DialogosLotes.h"
#include "platform/Money.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class TClientDataSet;
class TValidateEdit;

namespace refinanciamento {

// One open instalment of the sale as the receivables list holds it.
struct ParcelaAberta {
    int id = 0;
    int parcela = 0;
    QDate vencimento;
    Money valor;
};

// One row of the Price table (nothing rounded).
struct LinhaPrice {
    int id = 0;
    int parcela = 0;
    QDate vencimento;
    double juros = 0, saldoAtualizado = 0, amortizacao = 0, prestacao = 0, saldoDevedor = 0, somaAmortizado = 0;
};

// The opening row (instalment 0, the present value) followed by one row per instalment: the
// interest on the running balance at the rate, the amortisation the rest of the instalment.
std::vector<LinhaPrice> TabelaPrice(double valorPresente, double taxaPercentual, const std::vector<ParcelaAberta>& parcelas);

// The new instalment: the coefficient (unrounded), one instalment (balance × coefficient at 2
// decimals) and the total of n of them.
struct NovaPrestacao {
    double coeficiente = 0;
    Money parcela;
    Money total;
};
NovaPrestacao CalculaNovaPrestacao(Money saldoDevedor, int parcelas, double taxaPercentual);

// The payment corrected by the IGP-M percentage, at 2 decimals.
Money ComIGPM(Money valorPago, double igpmPercentual);

// The balance line: open instalments from f, c of them listed, plan of d.
QString TextoParcelasEmAberto(int f, int c, int d);

// The rate typed in a box: false (after the message) when it is not a number or below 0.
bool TaxaValida(const TValidateEdit& caixa);

}  // namespace refinanciamento

class TfrmRefinanciamento : public QDialog, public IRefinanciamento {
    Q_OBJECT
public:
    explicit TfrmRefinanciamento(QWidget* parent = nullptr);
    ~TfrmRefinanciamento() override;

    // Set by the opener before the window is shown.
    int iNum_Nota_Lancamento = 0;
    int iID_Cliente = 0, iID_Empresa = 0, iID_Usuario = 0, iID_TipoDocumento = 0;
    int id_Empreendimento = 0;
    int iID_Lote = 0;  // the lot of the sale's link row
    QString sQuadra, sNumero_Lote, sNomeCliente;
    int iParcela_De_geral = 0;
    int iParcelaRestante = 0;

    // Header.
    QLabel* LMensagem = nullptr;
    QLabel* lblCliente = nullptr;
    QLabel* lblEmpreendimento = nullptr;
    QLabel* lblQuadra = nullptr;
    QLabel* lblLote = nullptr;
    QLabel* lblParcelaDe = nullptr;
    QLabel* lbl_DataIGPM = nullptr;

    // Number boxes.
    TValidateEdit* EditParcelaApartir = nullptr;
    TValidateEdit* EditValorFinanciado = nullptr;
    TValidateEdit* EditValorPresente = nullptr;
    TValidateEdit* EditValorParcela = nullptr;
    TValidateEdit* EditTaxaDeJuros = nullptr;
    TValidateEdit* edtTaxaAplicar = nullptr;
    TValidateEdit* edtTaxaUlt_IGPM = nullptr;
    QLineEdit* edtAnoMesIGPM_Aplicado = nullptr;
    TValidateEdit* edtTaxaIGPM = nullptr;
    TValidateEdit* edtValorPago = nullptr;
    TValidateEdit* edtValorPago_IGPM = nullptr;
    TValidateEdit* edtSaldoDevedor = nullptr;
    TValidateEdit* EditParcelasRestante = nullptr;
    TValidateEdit* edtCoeficiente = nullptr;
    TValidateEdit* EditVPL = nullptr;
    TValidateEdit* EditTotalRefinanciamento = nullptr;
    QDateEdit* edtPrimeiroVencto = nullptr;
    QSpinBox* edtDiaFixo = nullptr;

    QPushButton* sbAplicaIGMP = nullptr;
    QPushButton* sbAplicaTaxaJuros = nullptr;
    QPushButton* sbSomarIGPM = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "Refinanciar"
    QPushButton* BitBtn3 = nullptr;  // "Imprimir Resultado"
    QPushButton* BitBtn4 = nullptr;  // "&Cancelar"

    TClientDataSet* cdsPrice = nullptr;
    QTableView* GridPrice = nullptr;

    void DefineContrato(const Contrato& c) override;

    // The named operations.
    void Preencher_Tabela_Price();
    void CalcularVPL_Amortizacao();
    void RecalcularParcelasFuturas();
    void Aplicar_Taxa_IGPM();
    void Aplicar_IGPM_Informado();
    int AtualizarSaldoRestante();
    bool Processar_Refinanciamento();

    // Events.
    void FormShow();
    void EscolherParcela();            // a click or double click on the current Price row
    void sbSomarIGPMClick();
    bool EditParcelaApartirExit();     // false when the instalment is not listed
    void BitBtn1Click();               // "Refinanciar"
    void BitBtn3Click();               // "Imprimir Resultado"

    // The count the window itself last put in EditParcelasRestante.
    int ContagemLembrada() const { return contagem_; }

protected:
    void keyPressEvent(class QKeyEvent* e) override;
    void showEvent(class QShowEvent* e) override;

private:
    static QString mesAno(int mes, int ano);
    int contagem_ = 0;
    bool mostrado_ = false;
};
