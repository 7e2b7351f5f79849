// "Alterar vários contas a receber": filters receivables into cdsConsulta_A_Receber, marks
// rows and gives every marked one the filled fields (AlteracaoReceber: one transaction).
#pragma once

#include "shell/base/uFormBaseLancamentos.h"

class QComboBox;
class QLineEdit;
class QTableView;
class QPushButton;
class QLabel;

class TfAlterarVariosCR : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfAlterarVariosCR(QWidget* parent = nullptr);

    // Filter ("dd/mm/aaaa" dates, empty: not given).
    QLineEdit* edtVencInicio = nullptr;
    QLineEdit* edtVencFim = nullptr;
    QLineEdit* edtCodCliente = nullptr;  // a client ID or "*"
    QLabel* lblNomeCliente = nullptr;
    QComboBox* cboFiltroSaldo = nullptr;
    QComboBox* cboFiltroDocumento = nullptr;
    QLineEdit* edtNumDocumentoFiltro = nullptr;
    QPushButton* bbLocalizar = nullptr;
    QTableView* grid = nullptr;
    QPushButton* bbMarcarTodos = nullptr;
    QPushButton* bbDesmarcarTodos = nullptr;
    QPushButton* bbInverter = nullptr;
    // The fields to change.
    QLineEdit* edtNovoVencimento = nullptr;
    QLineEdit* edtNovoValor = nullptr;
    QLineEdit* edtNovoNumDocumento = nullptr;
    QComboBox* cboNovoTipoDocumento = nullptr;

    void bbLocalizarClick();

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
};
