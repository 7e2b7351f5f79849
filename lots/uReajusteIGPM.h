// The yearly IGP-M adjustment of a sale's instalments ("Reajuste IGP-M"), opened from the
// client forms for the selected receivable: every unpaid instalment from the chosen one on gets
// the new value, the factor and the month of the adjustment, and the unpaid ones of the chosen
// range a new document type. The three updates run in one transaction with bound values; with
// the rentals switch on only rent receivables ('A') change. The caller reads bConfirmar.
#pragma once

#include "formparts/DialogosLotes.h"
#include "lots/LoteContrato.h"
#include "platform/Money.h"

class QComboBox;
class QDateEdit;
class QPushButton;

class TfReajusteIGPM : public TfLoteContratoBase, public IReajusteIGPM {
    Q_OBJECT
public:
    explicit TfReajusteIGPM(QWidget* parent = nullptr);

    TValidateEdit* edtPercentual = nullptr;  // "Percentual IGPM :"
    TValidateEdit* edtValor = nullptr;       // the new instalment value
    TValidateEdit* EditParcelaInicio = nullptr;
    TValidateEdit* EditParcelaFim = nullptr;
    QComboBox* dblTipoDeDocumento = nullptr;
    QDateEdit* dtReajuste = nullptr;          // rentals: the reference month
    QPushButton* btnCarregar = nullptr;
    QPushButton* btnImprimir = nullptr;       // "Imprimir Reajuste", hidden
    QLabel* lblObs = nullptr;

    int id_Cliente = 0;
    QString sNumDocumentoFiltro;
    QString iNum_Nota;
    Money dValor_Anterior;

    void DefineParcela(const Parcela& p) override;
    bool Confirmou() const override { return bConfirmar; }

    void btnCarregarClick();
    void edtPercentualExit();
    void EditTaxaDeJurosExit();

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
    void bbCancelarClick() override;
};
