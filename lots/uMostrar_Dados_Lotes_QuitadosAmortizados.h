// The settled and amortised lots of a client: the lots the caller loaded into the lots
// module's cdsConsulta_LT_Lote, shown modally.
#pragma once

#include <QDialog>

class QTableView;

class TfMostrar_Dados_Lotes_QuitadosAmortizados : public QDialog {
    Q_OBJECT
public:
    explicit TfMostrar_Dados_Lotes_QuitadosAmortizados(QWidget* owner = nullptr);

    QTableView* GridLotes = nullptr;
};
