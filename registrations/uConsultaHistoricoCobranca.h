// "Consulta Histórico de Cobrança": the collection history of one instalment (the rows of
// HISTORICO_COBRANCA the caller selected into TDMClient2::cdsHistorico_Cobranca), read-only,
// shown modally by its owner.
#pragma once

#include <QDialog>

class QTableView;

class TfrmConsultaHistoricoCobranca : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsultaHistoricoCobranca(QWidget* owner = nullptr);

    QTableView* GridHistorico = nullptr;
};
