// The company's bank accounts (BANCO_CONTA) and their statements: the account with its
// bank-slip (billing) data, the statement entries of a period with their filter, totals and
// current balance, credits and debits entered, changed and deleted, the daily balances
// shown and recomputed, the statement written to a TXT file or a spreadsheet, the daily
// balances to a spreadsheet, and the account record, the account list and five statement
// reports printed.
#pragma once

#include <QDate>

#include "data/SqlFragment.h"
#include "platform/Money.h"
#include "shell/base/uFormBase.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QToolButton;
class TDBComboLookup;
class TDBComboValores;
class TRadioGroup;

class TfCadBancoContas : public TfFormBase {
    Q_OBJECT
public:
    explicit TfCadBancoContas(QWidget* parent = nullptr);

    // ---- tabs of the register page
    QWidget* tsCadastro = nullptr;
    QWidget* tsCobranca = nullptr;
    QWidget* tsLancamentos = nullptr;
    QWidget* tsSaldoDiario = nullptr;

    // ---- Cadastro
    TRadioGroup* rgTipoConta = nullptr;
    TDBComboLookup* cboBanco = nullptr;
    QToolButton* sbConsultaBanco = nullptr;
    TDBEdit* edtAgencia = nullptr;
    TDBComboLookup* cboPlanoConta = nullptr;
    QGroupBox* gbCobranca = nullptr;
    TDBComboLookup* cboMunicipio = nullptr;
    TDBComboLookup* cboTipoPagamento = nullptr;

    // ---- Lançamentos
    QLabel* lblCabecalhoLanc = nullptr;
    QDateEdit* dtInicioMov = nullptr;
    QDateEdit* dtFimMov = nullptr;
    QComboBox* cboFiltro = nullptr;
    QLineEdit* edtDescricaoFiltro = nullptr;
    QLineEdit* edtDebitoFiltro = nullptr;
    QLineEdit* edtCreditoFiltro = nullptr;
    QPushButton* sbFiltrar = nullptr;
    QPushButton* sbInserirCredito = nullptr;
    QPushButton* sbInserirDebito = nullptr;
    QPushButton* sbAlterar = nullptr;
    QPushButton* sbExcluir = nullptr;
    QTableView* gridExtrato = nullptr;
    QLabel* lblQuantidade = nullptr;
    QLabel* lblTotalCreditos = nullptr;
    QLabel* lblTotalDebitos = nullptr;
    QLabel* lblSaldoFinal = nullptr;
    QPushButton* sbRelExtratoPeriodo = nullptr;
    QPushButton* sbExportar = nullptr;
    QMenu* mnExportarExtrato = nullptr;
    QAction* ExportarTXT1 = nullptr;
    QAction* ExportarExcel1 = nullptr;

    // ---- Saldo Diário
    QLabel* lblCabecalhoSaldo = nullptr;
    QDateEdit* dtInicioSaldo = nullptr;
    QDateEdit* dtFimSaldo = nullptr;
    QPushButton* sbFiltrarSaldo = nullptr;
    QPushButton* sbRefazerSaldoDiario = nullptr;
    QPushButton* sbExportarSaldo = nullptr;
    QTableView* gridSaldo = nullptr;

    // One TXT line of the statement's current row (160 characters, no line break).
    static QString LinhaTXT(TClientDataSet& extrato);
    // Every row of the statement, one line each with CR LF; false after the message.
    static bool GravaTXT(TClientDataSet& extrato, const QString& arquivo);

    int IDConta() const;
    Money TotalCreditos() const { return totalCreditos_; }
    Money TotalDebitos() const { return totalDebitos_; }
    Money SaldoAtual() const { return saldoAtual_; }

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void pagCadastroShow() override;
    void ExecutaFiltroMovimento();
    void AtualizarValoresMovimento();
    void sbInserirCreditoClick();
    void sbInserirDebitoClick();
    void sbAlterarClick();
    void sbExcluirClick();
    void sbFiltrarSaldoClick();
    void sbRefazerSaldoDiarioClick();
    void sbExportarSaldoClick();
    void ExportarTXT1Click();
    void ExportarExcel1Click();
    void sbRelExtratoPeriodoClick();
    void sbConsultaBancoClick();
    void PaginaExtraChange();

private:
    void liga(QAbstractButton* b, void (TfCadBancoContas::*handler)());
    bool selecionaExtrato(const QDate& inicio, const QDate& fim, const SqlFragment& condicao);
    void cobranca(bool habilitada);
    void abasMovimento(bool visiveis);
    void barraNavegacao(bool somenteNavegacao);
    void navega(void (TfFormBase::*mover)());
    void recarregaAba();
    void carregaSaldos(bool avisa);
    void cabecalho();
    void insere(bool credito);
    void mostraTipoConta();

    QString filtroSql_;
    QVariantList filtroValores_;
    Money totalCreditos_, totalDebitos_, saldoAtual_;
    bool carregando_ = false;
};
