// The complete analysis of one client, in one modal window: what the client bought in the
// last three years, what the client owes in receivables and in cheques, and a verdict
// ("Sem restrições !!!" or "Atenção - Existe pendências a serem resolvidas !!!").
//
// The caller sets iID_Cliente and iID_Empresa, fills the header labels (PreencheCabecalho
// does it from a row of the client search), shows the window modally and frees it.
// Every figure is computed when the window is shown, for that client in that company;
// a query that fails has told the operator and counts as nothing.
#pragma once

#include <QDialog>
#include <QString>

#include "formparts/DialogosCadastros.h"
#include "platform/Money.h"

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TClientDataSet;

class TfAnaliseClienteCompleta : public QDialog, public IAnaliseCliente {
    Q_OBJECT
public:
    explicit TfAnaliseClienteCompleta(QWidget* owner = nullptr);

    // ---- public fields
    int iID_Cliente = 0;
    int iID_Empresa = 0;  // the current company unless the caller says otherwise

    // ---- header (filled by the caller)
    QLabel* lblNome = nullptr;
    QLabel* lblRazao = nullptr;
    QLabel* lblEndereco = nullptr;
    QLabel* lblCidade = nullptr;
    QLabel* lblCEP = nullptr;
    QLabel* lblTelefone = nullptr;
    QLabel* lblCelular = nullptr;
    QLabel* lblCPF = nullptr;
    QLabel* lblCNPJ = nullptr;
    QLabel* lblRendaFatura = nullptr;
    QLabel* lblLimiteCredito = nullptr;

    // ---- "Resumido"
    QTabWidget* PageControl = nullptr;
    QLabel* lblComprasTotal = nullptr;
    QLabel* lblComprasTotalPecas = nullptr;
    QTableView* gridResumoPagto = nullptr;
    QLabel* lblContaReceberVencido = nullptr;
    QLabel* lblContaReceberVencer = nullptr;
    QLabel* lblContaReceberMediaAtrazo = nullptr;
    QLabel* lblContaReceberMediaPrazo = nullptr;
    QTableView* gridReceberMes = nullptr;
    QLabel* lblChequeMediaPrazo = nullptr;
    QLabel* lblChequeVencido = nullptr;
    QLabel* lblChequeVencer = nullptr;
    QLabel* lblChequeDevolvido = nullptr;
    QLabel* lblChequeDevolvidoQuitado = nullptr;
    QLabel* lblChequeDevolvidoSaldo = nullptr;
    QLabel* lblChequeVencerRepassado = nullptr;
    QLabel* lblChequeVencerAntecipado = nullptr;
    QTableView* gridChequeMes = nullptr;

    // ---- "Detalhado"
    QTableView* gridReceber = nullptr;
    QTableView* gridCheques = nullptr;

    // ---- verdict
    QFrame* pStatusSinal = nullptr;
    QLabel* lblAvaliar = nullptr;
    QLabel* ImageOK = nullptr;
    QLabel* ImageOK2 = nullptr;
    QLabel* ImageNaoOK = nullptr;
    QLabel* ImageNaoOK2 = nullptr;
    QPushButton* bbSair = nullptr;

    // True when the last computation found something pending.
    bool Pendente() const { return pendente_; }

    // The header from the current row of a client search (cdsConsCliente's columns).
    void PreencheCabecalho(TClientDataSet& cliente);
    // IAnaliseCliente: iID_Cliente, iID_Empresa and the header from `linha`.
    void DefineCliente(int idCliente, int idEmpresa, TClientDataSet& linha) override;

    // How long the closing message stays (ms); tests shorten it.
    static int& EsperaConclusaoMs();

public Q_SLOTS:
    // Computes every figure (run when the window is shown).
    void FormShow();
    // Loads the passed-on data, return data and return payments of the selected cheque.
    void gridChequesCellClick();
    void bbSairClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void somaCompras();
    void somaContasReceber();
    void somaCheques();
    void mostraVeredito();
    void carregaCheque(int idCheque);
    bool pendente_ = false;
    bool mostrado_ = false;
};
