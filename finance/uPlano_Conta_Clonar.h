// Copies another company's chart of accounts into the current company, whose chart must be
// empty. The copy is one transaction: every entry or none.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class TClientDataSet;

class TfPlano_Conta_Clonar : public QDialog {
    Q_OBJECT
public:
    explicit TfPlano_Conta_Clonar(QWidget* parent = nullptr);
    ~TfPlano_Conta_Clonar() override;

    QTableView* gridEmpresas = nullptr;
    QLabel* lblEmpresaCorrente = nullptr;
    QLabel* lblEmpresaSelecionada = nullptr;
    QPushButton* bbClonar = nullptr;
    QPushButton* bbCancelar = nullptr;
    TClientDataSet* cdsEmpresas = nullptr;  // the other companies, by trade name

    // Counts both charts, shows the two status lines; true when the copy is allowed (the
    // current company has no entry, the selected one at least one).
    bool Verificar();
    // Copies the entries of company `origem` into `destino` (new identifiers, the database's
    // current timestamp) in one transaction, every value bound. `aviso` hears of each entry
    // (code, description) before its insert. The number of entries copied; raises
    // EDatabaseError (nothing copied) when an insert fails.
    static int ClonarContas(int origem, int destino, const std::function<void(const QString&, const QString&)>& aviso = {});

public Q_SLOTS:
    void bbClonarClick();
};
