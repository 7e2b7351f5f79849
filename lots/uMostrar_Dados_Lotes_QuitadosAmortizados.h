// "Dados de Lotes Quitados / Amortizados": the payments of a lot's settled instalments in a
// period, printed as a payment statement (TfRelCarta_QuitacaoAmortizacao_Lote) or exported. A
// report-parameter form over the client's lots the caller loaded into the lots module's
// cdsConsulta_LT_Lote, from its current row to its end.
#pragma once

#include <vector>

#include "formparts/uFormBaseParamRelatorio.h"
#include "formparts/uFormBaseRelatorio.h"

class QComboBox;

class TfMostrar_Dados_Lotes_QuitadosAmortizados : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TfMostrar_Dados_Lotes_QuitadosAmortizados(QWidget* owner = nullptr);

    QComboBox* cboxLotes = nullptr;
    std::vector<int> Lotes;  // combo item -> lot ID

    void FormShow() override;
    void bbVisualizarClick() override;
    void bbGradeExportacaoClick() override;
    // The chosen lot's payments into TDMClient2::cdsConsulta_A_Receber_PG and its development's
    // photo; aborts (after the message) when no lot is chosen.
    void SelecionaPagamentos();
};

// The payment statement of a lot ("Demonstrativo de Pagamentos").
class TfRelCarta_QuitacaoAmortizacao_Lote : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelCarta_QuitacaoAmortizacao_Lote(QObject* owner = nullptr);
};
