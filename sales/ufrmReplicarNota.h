// "Replicar Nota fiscal": splits the quote the quote form holds into a receipt with a share of
// every quantity and a replica in series "900" with the rest.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmReplicarNota : public QDialog {
    Q_OBJECT
public:
    // `idOrcamento`: the quote to split; `idCfopItens`: the CFOP of the quote form's settings.
    TfrmReplicarNota(QWidget* owner, int idOrcamento);

    QLabel* Label1 = nullptr;  // "Percentual de Replicação:"
    QLineEdit* editPercentual = nullptr;
    QPushButton* SpeedButton1 = nullptr;         // "Replicar Nota"
    QPushButton* sbImportaConsignado = nullptr;  // "Sair"

    void SpeedButton1Click();
    void sbImportaConsignadoClick() { reject(); }

private:
    int idOrcamento_;
};
