// "Efetua Pagamento para Encerrar Venda": the payment step of a sale. The operator splits
// the amount to receive among payment types; finishing writes one payment row per line
// (column sID = IdVenda, the type, the value, today's date, the company where the table has
// it) and, for a receipt (sID "IDCUPOM"), the receipt's VALORFINAL, VALORRECEBIDO and TROCO.
//
// Caller protocol: create the window owned by the calling form; set IdVenda, sID, TotalVenda,
// Acrescimo and Desconto (and the fields of the derived window); show it modally through the
// dialog service; read CupomCancelado; free it. CupomCancelado is false exactly when the rows
// were written (FinalizaVenda ran): Cancel/Esc before that, or closing the window by its
// caption, leaves it true; Esc on the change panel after finishing leaves it false.
//
// The rows are applied in one transaction of the main connection: inside the caller's
// closing transaction when it has one (so that a closing that fails later leaves none),
// otherwise in one of their own, all at once.
//
// Every amount is cut (not rounded) to two decimals.
#pragma once

#include <QDialog>
#include <QString>

#include "platform/Money.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;

class TfFormBaseEfetuaPagamento : public QDialog {
    Q_OBJECT
public:
    explicit TfFormBaseEfetuaPagamento(QWidget* owner = nullptr);
    ~TfFormBaseEfetuaPagamento() override;

    // ---- set by the caller
    QString sID;                  // "IDCUPOM", "IDOS", "ID_ORCAMENTO", "ID_NOTAFISCAL"
    int IdVenda = 0;
    bool CupomCancelado = true;   // result
    Money TotalVenda;
    Money Desconto;
    Money Acrescimo;

    // Collecting only: finishing writes nothing and leaves the lines in LinhasColetadas (and
    // the amounts in TotalReceber, TotalRecebido and Troco); the caller writes them in its
    // own unit (the receipt's closing does, with everything else the closing books).
    bool bSomenteColetar = false;
    struct LinhaColetada {
        int idTipo = 0;
        Money valor;
    };
    QList<LinhaColetada> LinhasColetadas;
    // Lines the window opens with, as if typed (a sale made from a quote brings the quote's
    // payment); the operator keeps, removes or completes them. A type the window does not
    // offer is left out.
    QList<LinhaColetada> LinhasPropostas;
    // After a collecting step: writes the lines collected (and the document's row) as finishing
    // would have, on the main connection inside the caller's transaction. False when nothing
    // was collected or the rows were refused (the provider has told why).
    bool GravaLinhasColetadas();

    // The document and its payment rows (the derived windows bind them; a caller may rebind).
    TClientDataSet* dsTabMaster = nullptr;
    TClientDataSet* dsTabPagamentos = nullptr;

    // ---- controls
    QComboBox* ComboTipoPagamento = nullptr;
    QLineEdit* EditValorPago = nullptr;
    QTableView* GridValores = nullptr;
    QLabel *lblTotalVenda = nullptr, *lblDesconto = nullptr, *lblAcrescimo = nullptr, *lblTotalReceber = nullptr,
           *lblTotalRecebido = nullptr, *lblSaldoRestante = nullptr, *lblTroco = nullptr;
    QFrame* PainelConfirma = nullptr;    // "Confirma forma de pagamento e valor?"
    QPushButton* botaoSim = nullptr;
    QPushButton* botaoNao = nullptr;
    QFrame* PainelSair = nullptr;        // "Sair da Tela"
    QPushButton* btnFimSair = nullptr;   // "Finalizar e Fechar "
    QPushButton* botaoConfirma = nullptr;  // "&Finaliza (F12)"
    QPushButton* BotaoCancela = nullptr;   // "  Ca&ncela (ESC)"

    // The payment lines (DESCRICAO, VALOR, ID of the payment type).
    TClientDataSet* CDSValores = nullptr;

    // ---- running amounts
    Money TotalReceber() const { return vTotalReceber; }
    Money TotalRecebido() const { return vTotalRecebido; }
    Money SaldoRestante() const { return vSaldoRestante; }
    Money Troco() const { return vTroco; }
    // True once the rows were written.
    bool Finalizado() const { return bFinalizado; }

    // Chooses a payment type of the list by its identifier (false when it is not offered).
    bool SelecionaTipoPagamento(int idTipo);
    // The identifiers of the payment types offered, in list order.
    QList<int> TiposOferecidos() const;

public Q_SLOTS:
    virtual void FormShow();
    virtual void FormActivate();
    virtual void FormClose();
    void TelaPadrao();
    void AtualizaLabelsValores();
    void VerificaSaldoRestante();
    void EditValorPagoExit();
    void botaoSimClick();
    void botaoNaoClick();
    void FechamentoRapido();
    void RemoverValor();        // F5
    void RemoverLinhaSelecionada();  // Delete in the grid
    void botaoConfirmaClick();
    bool FinalizaVenda();
    void CancelaOperacao();
    void btnFimSairClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void preencheTipos();
    void mostraSaldoNoValor();
    void recalculaTroco();
    Money somaLinhas() const;
    QList<LinhaColetada> linhasDaGrade() const;
    bool gravaLinhas(const QList<LinhaColetada>& linhas);

    Money vTotalReceber, vTotalRecebido, vSaldoRestante, vTroco;
    bool bFinalizado = false;
    bool bIniciado = false;
    bool bFechado = false;
    bool bNaSaida = false;
};
