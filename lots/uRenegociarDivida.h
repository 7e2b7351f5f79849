// "Renegociação de Dívida": a range of a client's instalments of one sale (one NUM_NOTA) replaced
// by a new monthly series handed to a collection company. The range's balance takes late
// interest and fine of the overdue instalments; the operator adds interest as a percentage or by
// stating the new instalment, plus collection fees and expenses per instalment. The write is
// TDMClient::RenegociarVencimentos (control row "X", backup, the new receivables and their
// collection links); for a lot sale the new receivables get the lot's link rows in the same
// transaction. Opened by the general client form on the sale's first listed instalment.
#pragma once

#include <QDate>

#include "formparts/DialogosLotes.h"
#include "lots/LoteContrato.h"
#include "platform/Money.h"

class QComboBox;
class QDateEdit;
class QPushButton;

class TfRenegociarDivida : public TfLoteContratoBase, public IRenegociacao {
    Q_OBJECT
public:
    explicit TfRenegociarDivida(QWidget* parent = nullptr);

    QString iNum_Nota;  // the sale's NUM_NOTA
    int iID_Lote = 0;   // the lot of the sale's link row (0: none)

    TValidateEdit* EditSaldoRestante = nullptr;
    TValidateEdit* EditValorParcela = nullptr;
    TValidateEdit* EditParcelaApartir = nullptr;
    TValidateEdit* EditParcelaAte = nullptr;
    TValidateEdit* EditQtdParcelasRenegociar = nullptr;
    TValidateEdit* EditSaldoRestantePeriodoParcela = nullptr;
    TValidateEdit* EditQtdParcelasPeriodo = nullptr;
    TValidateEdit* edtHonorarios = nullptr;
    TValidateEdit* edtDespesasCobranca = nullptr;
    TValidateEdit* edtParcelaCalculada = nullptr;
    TValidateEdit* edtTotalRenegociado = nullptr;
    QDateEdit* edtPrimeiroVencto = nullptr;
    QComboBox* dblEmpresa_Cobranca = nullptr;
    QLabel* lblValorJuros = nullptr;
    QLabel* lblParcelaDe = nullptr;
    QPushButton* btCalcular = nullptr;
    QPushButton* bbImpressao = nullptr;

    // Shared by the window's instances: the chosen collection company and the interest per
    // new instalment (reset when a window is created).
    static int EmpresaCobranca;
    static Money JurosParcela;

    void DefineParcelas(const Parcelas& p) override;

    void CalcularQtdParcelas();
    void CalcularSaldoPeriodo();
    bool CalcularPelaTaxa();
    bool CalcularPelaParcela();
    void btCalcularClick();
    void bbImpressaoClick();

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;

private:
    bool confereBase();
    void mostraJuros();
    Money fees() const;
};
