// The credit or debit entry of a cash day (CAIXA_MOVIMENTO), opened by the cash book only.
// The caller sets sSinal ("+" credit, "-" debit), dDataCaixa, iID (the day), bInserir
// (False: the current movement of cdsCaixa_Movimento), bPagar_Baixar and the caption, shows
// it modally and reads bConfirmar.
#pragma once

#include <QDate>
#include <functional>

#include "shell/base/uFormBaseLancamentos.h"

class QComboBox;
class QLineEdit;
class TDBEdit;

class TfCadCaixaMovimento : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfCadCaixaMovimento(QWidget* parent = nullptr);

    QString sSinal = QStringLiteral("+");
    QDate dDataCaixa;

    TDBEdit* edtDescricao = nullptr;
    TDBEdit* edtNumDocumento = nullptr;
    QComboBox* cboPlanoContas = nullptr;  // lookupPlanoContas
    QLineEdit* editValor = nullptr;

    // What the caller stores together with the movement, in the same transaction (the
    // day's figures); an exception undoes the movement too.
    std::function<void()> GravaJunto;

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
};
