// The history tabs both client forms show for the client they hold (its row in `cliente`,
// read by its ID, NOME and address columns) in the current company: the children, the
// follow-up contacts with their filters and report, the receivables with their payments
// (the three views, the totals, the lot filter, entry, settlement, reversal, receipt,
// totals recomputed, the lot-contract dialogs), the received cheques with their details,
// and the bookings as cards. Each panel is a widget the form puts on its tab; the form
// asks it to load when the tab shows or the client changes.
//
// Deletions ask the question and the supervisor password, then delete the row and write its
// "D" audit row in one transaction. A receivable with payments is not deleted.
#pragma once

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "data/SqlFragment.h"
#include "platform/Money.h"
#include "formparts/AuxiliaresPainel.h"
#include "formparts/PaineisContasCliente.h"
#include "shell/base/FormBaseHooks.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTableView;
class QVBoxLayout;
class TClientDataSet;


// The base of the panels: the client they work on.
class TPainelHistoricoCliente : public QWidget {
    Q_OBJECT
public:
    TPainelHistoricoCliente(QWidget* pai, TClientDataSet* cliente);
    int IdCliente() const;
    // A column of the client's row, trimmed (empty when none).
    QString DadoCliente(const char* campo) const;

protected:
    // Runs a member handler as the forms run theirs (errors shown, never thrown through Qt).
    template <class P>
    void liga(QPushButton* b, void (P::*h)());
    void ligaAcao(QAction* a, const std::function<void()>& h);
    TClientDataSet* cliente_ = nullptr;
};

template <class P>
void TPainelHistoricoCliente::liga(QPushButton* b, void (P::*h)())
{
    P* self = static_cast<P*>(this);
    connect(b, &QPushButton::clicked, this, [self, h] { RunHandler([self, h] { (self->*h)(); }); });
}

// "Filhos": the client's children (TDMClient2::cdsClienteFilhos), entered and edited in
// TfCadClienteFilhos.
class TPainelFilhosCliente : public TPainelHistoricoCliente {
    Q_OBJECT
public:
    TPainelFilhosCliente(QWidget* pai, TClientDataSet* cliente);

    QPushButton* btnInserir = nullptr;
    QPushButton* btnAlterar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QTableView* GridFilhos = nullptr;

    void Carrega();
    void btnInserirClick();
    void btnAlterarClick();
    void btnExcluirClick();

private:
    bool edita(bool inserir);
};

// "Acompanhamento": the client's follow-up contacts of the current company in the period,
// filtered by motive, motive type and channel (values bound), with the conversation of the
// selected one, the count and the period's report.
class TPainelAcompanhamentoCliente : public TPainelHistoricoCliente {
    Q_OBJECT
public:
    TPainelAcompanhamentoCliente(QWidget* pai, TClientDataSet* cliente);

    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFim = nullptr;
    QComboBox* cbxFiltroMotivo = nullptr;      // "Filtrar Motivo :"
    QComboBox* cbxFiltroMotivoTipo = nullptr;  // "Filtrar Motivo Tipo :"
    QComboBox* cbxFiltroCanal = nullptr;       // "Filtrar Canal de Contato :"
    std::vector<int> IDsCanalContato;          // parallel to cbxFiltroCanal (0 for "Nenhum")
    QPushButton* btnFiltrar = nullptr;
    QPushButton* btnInserir = nullptr;
    QPushButton* btnAlterar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QTableView* GridAcompanhamento = nullptr;
    QLabel* lblQtdConversas = nullptr;         // "Conversas selecionadas :"
    QPlainTextEdit* mmoConversa = nullptr;
    QPushButton* btnRelatorio = nullptr;       // "Relatório histórico do período"
    // The municipality the form shows for the client (the report's "Cidade :").
    std::function<QString()> NomeMunicipio;

    // "Nenhum" and the DESCRICAO of every row of `canais`, with their IDs.
    void PreencheCanais(TClientDataSet* canais);
    // The selection's conditions (values bound).
    SqlFragment Condicoes() const;
    // Runs the selection and shows the count; true when rows came.
    bool Carrega();
    // The tab shown: the channels again, the selection, the count.
    void Mostra();
    void btnFiltrarClick();
    void btnInserirClick();
    void btnAlterarClick();
    void btnExcluirClick();
    void btnRelatorioClick();

private:
    void edita(bool inserir);
    void contagem();
};

// "Histórico Contas a Receber": the client's receivables of the current company in one of
// three views, with the payments of the selected one. Registered by name for the buffet order's
// tab (formparts/PaineisContasCliente.h).
class TPainelReceberCliente : public TPainelHistoricoCliente, public IPainelReceberCliente {
    Q_OBJECT
public:
    // What a document's tab sets (OpcoesDocumento) and what a client form builds the panel with.
    struct Opcoes : OpcoesDocumento {
        // The caption before the sum of VALOR in the totals label.
        QString rotuloTotal = QStringLiteral("Total Valor : ");
        // The receivables grid: field and title, in order.
        std::vector<std::pair<const char*, const char*>> colunas;
        // The caption of the settlement button.
        QString rotuloPagar = QStringLiteral("&Pagar / Baixar");
        // "Imprimir Recibo" of an instalment without payments offers the collection receipt.
        bool reciboDeCobranca = false;
        // The grid's menu also reprints the bank slip and shows the collection history.
        bool cobranca = false;
        // Shown after the data module's own message when the open view fails to load (empty: none).
        QString erroSaldo;
        // The lot filter stays on the list across the three views and the reloads, until a
        // lot-contract action lifts it (SoltaFiltroLote) or the tab is shown again.
        bool filtroLoteFica = false;
    };
    TPainelReceberCliente(QWidget* pai, TClientDataSet* cliente);
    TPainelReceberCliente(QWidget* pai, TClientDataSet* cliente, Opcoes opcoes);

    QPushButton* btnInserir = nullptr;
    QPushButton* btnAlterar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnMostrarSaldo = nullptr;
    QPushButton* btnMostrarSaldado = nullptr;
    QPushButton* btnMostrarTudo = nullptr;
    QPushButton* btnPagar = nullptr;
    QPushButton* btnValorPresente = nullptr;
    QPushButton* btnReajuste = nullptr;
    QLabel* lblFiltroLote = nullptr;            // "Filtro por Lote :"
    QLineEdit* edtFiltroLote = nullptr;
    QPushButton* btnFiltrarLote = nullptr;
    QTableView* GridReceber = nullptr;
    QMenu* PopupReceber = nullptr;
    QAction* ac_recalcular = nullptr;           // "Recalcular Totais do Item selecionado"
    QAction* ac_reimprimirBoleto = nullptr;     // "ReImprimir Boleto" (with the collection option)
    QAction* ac_historicoCobranca = nullptr;    // "Consultar Histórico de Cobrança"
    QLabel* lblTotais = nullptr;
    QTableView* GridPagamentos = nullptr;
    QPushButton* btnEstornar = nullptr;
    QPushButton* btnRecibo = nullptr;
    // The bar the buttons sit in, for a form that adds its own.
    QWidget* BarraBotoes = nullptr;

    void DefineCliente(TClientDataSet* cliente) override { cliente_ = cliente; }
    // The document's options; the totals label follows them.
    void DefineOpcoesDocumento(const OpcoesDocumento& opcoes) override;
    Visao VisaoAtual() const override { return visao_; }
    // The document whose receivables are shown (-1: any).
    void SetNumNota(int numNota) override { opcoes_.numNota = numNota; }
    // Loads the view (the buttons of the other two enabled) and the payments of its first row.
    void Mostra(Visao visao) override;
    // The tab shown: "Mostrar Saldo" with the lot filter cleared.
    void MostraAoEntrar();
    void CarregaPagamentos();
    void Totaliza() override;
    QLabel* RotuloTotais() const override { return lblTotais; }
    void MostraInclusaoExclusao(bool visiveis) override;
    void EscondeLote() override;
    // Keeps the listed rows whose NUM_DOCUMENTO contains the lot text (upper case).
    void FiltraLote();
    // Lifts a lot filter that stays (Opcoes::filtroLoteFica); the list is read again afterwards.
    void SoltaFiltroLote() { filtroLote_.clear(); }
    bool FiltroLoteAtivo() const { return !filtroLote_.isEmpty(); }
    // The selected receivable (0 when none).
    int IdAtual() const;

    void btnInserirClick();
    void btnAlterarClick();
    void btnExcluirClick();
    void btnPagarClick();
    void btnValorPresenteClick();
    void btnReajusteClick();
    void btnEstornarClick();
    void btnReciboClick();
    void ac_recalcularExecute();
    void ac_reimprimirBoletoExecute();
    void ac_historicoCobrancaExecute();
    // Reloads the open view on instalment `id` (the lot-contract actions afterwards).
    void MostraSaldoEm(int id) { mostraSaldoEm(id); }

private:
    void alterou();
    void reposiciona(int id, Visao visao);
    void reciboDeCobranca();
    void mostraSaldoEm(int id) { reposiciona(id, vrSaldo); }
    // The lot of the selected receivable's document; false after the message when it has none.
    bool loteDoDocumento(int& empreendimento, QString& quadra, QString& lote);
    void aplicaFiltroLote(const QString& texto);
    Opcoes opcoes_;
    Visao visao_ = vrSaldo;
    QString filtroLote_;
};

// "Histórico Cheque(s) Cliente": the client's received cheques with the passing-on, return
// and return-payment data of the selected one and the account it was deposited or
// anticipated in. All read-only. Registered by name for the buffet order's tab
// (formparts/PaineisContasCliente.h).
class TPainelChequesCliente : public TPainelHistoricoCliente, public IPainelChequesCliente {
    Q_OBJECT
public:
    TPainelChequesCliente(QWidget* pai, TClientDataSet* cliente);

    QTableView* GridCheques = nullptr;
    QTableView* GridRepassado = nullptr;
    QTableView* GridDevolvido = nullptr;
    QTableView* GridDevPagamentos = nullptr;
    QCheckBox* chkDevolvido = nullptr;   // " Informações : "
    QCheckBox* chkRepassado = nullptr;
    QCheckBox* chkDepositado = nullptr;
    QCheckBox* chkAntecipado = nullptr;
    QLabel* lblContaOperacao = nullptr;        // "Nº da Conta da Operação :"
    QLabel* lblNumContaOperacao = nullptr;

    // Only the cheques of one document (-1: any), whose number is in `colunaNumero` (NUM_NOTA
    // for a receipt, NUM_PEDIDO for a buffet order).
    int numNota = -1;
    QString colunaNumero = QStringLiteral("NUM_NOTA");

    void DefineCliente(TClientDataSet* cliente) override { cliente_ = cliente; }
    void DefineColunaNumero(const QString& coluna) override { colunaNumero = coluna; }
    void SetNumNota(int n) override { numNota = n; }
    void Carrega() override;
    // The details of the selected cheque.
    void CarregaDetalhes();
    void ContaDaOperacao();
};

// Bookings as cards (client, hall, event type, start and end time, salesperson, date), seven
// in view, over the rows of a bookings dataset.
class TCartoesAgenda : public QWidget {
    Q_OBJECT
public:
    explicit TCartoesAgenda(QWidget* pai);
    // One card per row of `ds` (none when it is closed or empty).
    void Mostra(TClientDataSet* ds);
    int Quantidade() const { return int(cartoes_.size()); }
    // The texts of card `i`, in the order above.
    QStringList TextosCartao(int i) const;

    QScrollArea* Rolagem = nullptr;

private:
    QWidget* conteudo_ = nullptr;
    QVBoxLayout* lista_ = nullptr;
    std::vector<QWidget*> cartoes_;
};
