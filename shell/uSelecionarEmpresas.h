// The company dialog: after the login the operator picks the company to work in,
// among every company or, when the general setting USAR_EMPRESAS_USUARIO of the
// first company is "S", among the companies released to the user.
#pragma once

#include <QDialog>

class QPushButton;
class QTableView;
class QTimer;
class TfPrincipal;

class TfSelecionarEmpresas : public QDialog {
    Q_OBJECT
public:
    explicit TfSelecionarEmpresas(QWidget* parent = nullptr);

    QTableView* Grid = nullptr;
    QPushButton* bbSelecionar = nullptr;
    QPushButton* bbCancelar = nullptr;
    QTimer* TimerAtualizaTela = nullptr;

    // Loads the company list (what the dialog does when it is shown).
    void Carrega();

    // Whether the list is limited to each user's companies (the first company's general
    // settings say so), and whether the company is one the user may work in: any company when
    // the list is not limited, else one released to him.
    static bool ListaPorUsuario();
    static bool EmpresaLiberada(int idUsuario, int idEmpresa);

    // The main window's company choice: the dialog, then the chosen row becomes the
    // current company. Cancelling the dialog ends the program.
    static void SelecionarEmpresas(TfPrincipal& principal);

public Q_SLOTS:
    void bbSelecionarClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};
