// "Relatório de Consumo Médio de Materia Prima": the raw materials of cdsRelProdutos with their
// stock, average consumption and what the stock lasts (TOTAL_CONSUMO), and the three sums.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelProdutosConsumoMedio : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelProdutosConsumoMedio(QObject* owner = nullptr);
    QString Caption() const { return QStringLiteral("Relatório de Consumo Médio de Materia Prima"); }
};
