// "Refinanciamento / Renegociações Ocorridas": the refinancing rows of a client that the
// caller selected into TDMClient2::cdsLancto_a_rec_contrrefi, shown modally. Undoing a
// refinancing belongs to the lots module.
#pragma once

#include <QDialog>

class QTableView;

class TfConsultaRefinanciamento : public QDialog {
    Q_OBJECT
public:
    explicit TfConsultaRefinanciamento(QWidget* owner = nullptr);

    QTableView* GridRefinanciamento = nullptr;
};
