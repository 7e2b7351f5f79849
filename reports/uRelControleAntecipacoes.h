// The prints of the deposit and anticipation controls: the cheques of one deposit or
// anticipation (TfRelCheque_Externo_Deposito_Antecipado, with the sums of the eight term
// bands the caller fills), the cheque operations of a period (TfRelControleCheques), the
// title anticipation operations of a period (TfRelControleTitulosBancarios) and the titles
// of one anticipation (TfRelTitulos_Bancario_Antecipado).
#pragma once

#include <array>

#include "formparts/RelatoriosFinanceiros.h"
#include "formparts/uFormBaseRelatorio.h"

class TfRelCheque_Externo_Deposito_Antecipado : public TfFormBaseRelatorio, public IChequesDepositoAntecipado {
    Q_OBJECT
public:
    explicit TfRelCheque_Externo_Deposito_Antecipado(QObject* owner = nullptr);
    Report& RLReportAntecipado() { return Layout(QStringLiteral("RLReportAntecipado")); }
    void Preenche(bool antecipado, const QString& mensagem, const std::array<QString, 8>& faixas) override;
};

class TfRelControleCheques : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelControleCheques(QObject* owner = nullptr);
};

class TfRelControleTitulosBancarios : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelControleTitulosBancarios(QObject* owner = nullptr);
};

class TfRelTitulos_Bancario_Antecipado : public TfFormBaseRelatorio, public ITitulosAntecipados {
    Q_OBJECT
public:
    explicit TfRelTitulos_Bancario_Antecipado(QObject* owner = nullptr);
    void Preenche(const QString& mensagem, const std::array<QString, 8>& faixas, const QString& mediaPrazo) override;
};

// The captions of the eight term bands, as printed.
extern const std::array<const char*, 8> kRotulosFaixasPrazo;
