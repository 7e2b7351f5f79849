// "Transferir Lote entre Clientes": passes a sold lot and the buyer's unpaid lot instalments of
// that sale to another client. The lot gets the new client and the status "T", the former
// buyer's instalments with nothing paid move to the new client, and a row of TRANSF_LOTE_CLIENTE
// records the transfer with the open balance and the note; all in one transaction. Paid and
// partly paid instalments stay with the former buyer.
//
// Opened by the transfer button of the general client form's lot tab through
// AbrirTransferirLoteCliente, which checks the chosen lot, fills the public fields, shows the
// window modally and reloads the client's lots.
#pragma once

#include "shell/base/uFormBaseLancamentos.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TValidateEdit;

class TfTransferirLoteCliente : public TfFormBaseLancamentos {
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

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;  // "Processar"
    void bbLocalizaClienteClick();
};

// The lot tab's transfer button: the current row of the lots module's cdsConsulta_LT_Lote is the
// chosen lot of the client (iIdCliente, sNomeCliente). Refuses an empty list and a lot without
// open balance; otherwise shows the window and reloads the client's lots. True when the window
// was shown.
bool AbrirTransferirLoteCliente(QWidget* owner, int iIdCliente, const QString& sNomeCliente);
