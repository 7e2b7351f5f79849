// The sales administration report forms: the best sellers (TfRelItensMaisVendidos over
// cdsItensMaisVendido), the ABC curve (TfRelCurvaABCVenda over cdsCupomVendaCurvaABC, with each
// row's share, running share and class worked out as it prints) and the profit per product
// (TfRelLucroProdutoVenda over cdsLucroProduto). The turnover analysis is a layout of
// TfRelProdutosGiro (uRelProdutosGiro.h).
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelItensMaisVendidos : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelItensMaisVendidos(QObject* owner = nullptr);
    // (sold / cost - 1) x 100 as "0.00 %"; "0000%" when it cannot be worked out.
    static QString TextoMargemVendida(double vendido, double custo);
};

class TfRelCurvaABCVenda : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelCurvaABCVenda(QObject* owner = nullptr);
    double nTotalGeral = 0;     // the total of the selection (cdsAuxiliar's TOTALGERAL)
    double dParticipacao = 0;   // the share of the row printing, per cent
    double dAcumulado = 0;      // the running share, per cent
    // The band colour of a class: A sky blue, B cream, C silver.
    static QColor CorClasse(const QString& classe);
};

class TfRelLucroProdutoVenda : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelLucroProdutoVenda(QObject* owner = nullptr);
};
