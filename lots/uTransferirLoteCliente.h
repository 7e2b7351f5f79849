// "Transferir Lote entre Clientes": passes a sold lot and the buyer's unpaid lot instalments of
// that sale to another client. The lot gets the new client and the status "T", the former
// buyer's instalments with nothing paid move to the new client, and a row of TRANSF_LOTE_CLIENTE
// records the transfer with the open balance and the note; all in one transaction. Paid and
// partly paid instalments stay with the former buyer.
//
// Opened by name by the transfer button of the general client form's lot tab through
// AbrirTransferirLoteCliente (formparts/DialogosLotes.h), which checks the chosen lot, hands it
// over (DefineLote), shows the window modally and reloads the client's lots.
#pragma once

#include "formparts/DialogosLotes.h"
#include "shell/base/uFormBaseLancamentos.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TValidateEdit;

class TfTransferirLoteCliente : public TfFormBaseLancamentos, public ITransferenciaLote {
    Q_OBJECT
public:
    explicit TfTransferirLoteCliente(QWidget* parent = nullptr);

    // The lot (the base's iID is its ID) and its current buyer.
    int iId_Cliente = 0;
    int iId_Empreendimento = 0;
    QString sNumero_Lote;  // LOTE_NUM
    QString sQuadra;       // QUADRA

    QLabel* lblCliente = nullptr;
    QLabel* lblEmpreendimento = nullptr;
    QLabel* lblQuadra = nullptr;
    QLabel* lblLote = nullptr;
    QLineEdit* edtCodigoCliente = nullptr;
    QPushButton* bbLocalizaCliente = nullptr;
    QLabel* LClienteDescricao = nullptr;
    TValidateEdit* edtSaldo = nullptr;
    QPlainTextEdit* MemoObs = nullptr;

    void DefineLote(const Lote& l) override;

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;  // "Processar"
    void bbLocalizaClienteClick();
};
