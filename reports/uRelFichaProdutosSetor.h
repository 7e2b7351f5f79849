// Product sectors: RLReport "Listagem de Setor de Produtos" over dsRel (bound to the sector
// list cdsProdutoSetor; a record print rebinds it to cdsRelFichaProdutosSetor), and
// RLReportSubSetor "Agrupamento de Sub Setor por Setor de Produtos", the sub-sectors of
// cdsRelProdutoSubSetor grouped by their sector ("Setor:" DESCRSETOR).
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelFichaProdutosSetor : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelFichaProdutosSetor(QObject* owner = nullptr);
    TRLDataSource dsRelSubSetor{QStringLiteral("dsRelSubSetor")};
};
