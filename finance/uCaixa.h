// The daily cash book (CAIXA, CAIXA_MOVIMENTO): one cash day per operator, company and
// date, opened with the final balance of the operator's previous day, receiving credit and
// debit movements, counted at the end of the day (coins, notes and cheques at sight in the
// drawer) and closed; closing carries the final balance through the operator's later days.
// A closed day takes no movement until it is reopened behind the supervisor password.
#pragma once

#include <functional>

#include <QDate>
#include <vector>

#include "platform/Money.h"
#include "shell/base/uFormBase.h"

class QAbstractButton;
class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TfCaixa : public TfFormBase {
    Q_OBJECT
public:
    explicit TfCaixa(QWidget* parent = nullptr);

    // ---- the day's figures
    TDBEdit* edtData = nullptr;
    TDBEdit* edtHoraAbertura = nullptr;
    TDBEdit* DBEditMoeda = nullptr;
    TDBEdit* DBEditDinheiro = nullptr;
    TDBEdit* DBEditChequeAVista = nullptr;
    QLabel* lblSituacao = nullptr;
    QLabel* lblSaldoInicial = nullptr;         // ( A )
    QLabel* lblCreditoMovimento = nullptr;     // ( A )
    QLabel* lblSomaGaveta = nullptr;           // ( B )
    QLabel* lblDebitoMovimento = nullptr;      // ( B )
    QLabel* lblDiferenca = nullptr;            // ( A - B = )
    QLabel* lblSaldoFinal = nullptr;
    QLabel* lblFaturamentoDinheiro = nullptr;
    QPushButton* sbRecalcular = nullptr;
    QTableView* gridVendas = nullptr;
    QTableView* gridContasReceber = nullptr;
    QTableView* gridContasPagar = nullptr;
    QLabel* lblTotalVenda = nullptr;
    QLabel* lblTotalContasReceber = nullptr;
    QLabel* lblTotalContasPagar = nullptr;
    QPlainTextEdit* memoObservacao = nullptr;

    // ---- pages of the day
    QWidget* tsCaixaDiario = nullptr;
    QWidget* tsMovimentacao = nullptr;
    QWidget* tsConciliacao = nullptr;
    QWidget* tsEstatistica = nullptr;
    QWidget* tsInfoAdicionais = nullptr;

    // ---- movements
    QLabel* lblCaixaDia = nullptr;
    QTableView* gridMovimento = nullptr;
    QComboBox* cboxFiltroCaixaExtrato = nullptr;
    QPushButton* sbFiltroCaixaExtrato = nullptr;
    QPushButton* sbInserirCredito = nullptr;
    QPushButton* sbInserirDebito = nullptr;
    QPushButton* sbAlterarLancamento = nullptr;
    QPushButton* sbExluirLancamento = nullptr;
    QPushButton* sbRelMovimentoCaixa = nullptr;
    QLabel* LQuantidade = nullptr;
    QLabel* LTotalMovCreditos = nullptr;
    QLabel* LTotalMovDebitos = nullptr;

    // ---- conciliation and further information
    QTableView* gridBancos = nullptr;
    QLabel* lblTotalBanco = nullptr;
    QLabel* lblTotalCaixa = nullptr;
    QLabel* lblTotalGeral = nullptr;
    QPushButton* sbRelConciliacao = nullptr;
    QTableView* gridValoresAdic = nullptr;

    // ---- query page
    QDateEdit* dtInicio = nullptr;
    QDateEdit* dtFim = nullptr;
    QComboBox* cboxFiltro = nullptr;
    QLabel* lblFiltroUsuario = nullptr;
    QComboBox* cboxFiltroUsuario = nullptr;
    QCheckBox* chkMostrarTodos = nullptr;
    QLabel* LQtdCaixa = nullptr;
    QPushButton* sbRelCaixaPeriodo = nullptr;

    QAction* ac_pad_fecharcaixa = nullptr;
    QAction* ac_pad_reabrircaixa = nullptr;
    QToolButton* btnAuxiliar = nullptr;  // carries the closing or the reopening

    // The datasets of the three lists and of the bank balances (data module datasets).
    TClientDataSet* cdsVendas = nullptr;
    TClientDataSet* cdsContasReceber = nullptr;
    TClientDataSet* cdsContasPagar = nullptr;
    TClientDataSet* cdsBancoSaldo = nullptr;

    // Recomputes the shown day: the three lists, the movements and their totals, the
    // takings, the drawer sum, the difference and the final balance, and the auxiliary button.
    void AtualizaInfoTelaCadastro();
    void SomarMovimentoGaveta();
    void CalcularDiferenca();
    void CalcularSaldoFinal();
    void Conciliar_Banco_Caixa();

    // The figures as last computed.
    Money SaldoInicial() const { return saldoInicial_; }
    Money Creditos() const { return creditos_; }
    Money Debitos() const { return debitos_; }
    Money Gaveta() const { return gaveta_; }
    Money Diferenca() const { return diferenca_; }
    Money SaldoFinal() const { return saldoFinal_; }
    Money Faturamento() const { return faturamento_; }
    Money TotalBanco() const { return totalBanco_; }

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    // The same-day check of a day being entered or changed (message only).
    void confereMesmoDia();
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void bbLocalizarClick() override;
    void ac_incluirUpdat() override;
    void pagCadastroShow() override;
    void ac_pad_fecharcaixaExecute();
    void ac_pad_reabrircaixaExecute();
    void sbRecalcularClick();
    void sbInserirCreditoClick();
    void sbInserirDebitoClick();
    void sbAlterarLancamentoClick();
    void sbExluirLancamentoClick();
    void sbFiltroCaixaExtratoClick();
    void sbRelCaixaPeriodoClick();
    void sbRelMovimentoCaixaClick();
    void sbRelConciliacaoClick();
    void chkMostrarTodosClick();
    void PaginaExtraChange();

private:
    void liga(QAction* a, void (TfCaixa::*handler)());
    void liga(QAbstractButton* b, void (TfCaixa::*handler)());
    bool temDia() const;
    void exigeDia(const QString& mensagem);
    void navega(const std::function<void()>& mover);
    bool diaFechado() const;
    void carregaListas(int idUsuario, const QDate& dia, bool incluirCanceladosPDV);
    void carregaMovimentos();
    void calculaTotais();  // steps 6 to 11 of the recomputation
    void gravaFiguras();   // the shown figures into the row being edited
    void SalvarMovimentacao();
    void ProcessarSaldosFuturos(int idCaixa, const QDate& dia);
    void movimento(bool credito, bool inserir);
    void ocultaPaginasEdicao(bool ocultar);
    void barraReduzida(bool reduzida);
    void atualizaBotaoAuxiliar();
    void carregaUsuarios();
    void recarregaDia(int idCaixa);
    bool pdvConectado();
    Money texto2Money(TDBEdit* e, bool& ok, QString& erro);

    std::vector<int> ListarCampoUsuario;
    Money dValorVendaCaixaGlobal, dValorContaAReceberCaixaGlobal;
    Money totalBanco_, totalCaixa_;
    Money saldoInicial_, creditos_, debitos_, gaveta_, diferenca_, saldoFinal_, faturamento_;
    bool gavetaOk_ = true;
    QString erroGaveta_;
    bool carregando_ = false;
};
