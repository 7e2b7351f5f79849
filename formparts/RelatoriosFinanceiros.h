// The money forms' prints that need more than the report base: each caller creates the report
// by its class name (Relatorios::Cria<I...>, registered by RegistraRelatoriosFinanceiros), fills
// it through the small interface below that the report implements, and previews it on the base
// (rel.form). The prints that make their own report inside (after a dialog of their own, or on a
// layout a choice shapes) are routines the reports folder registers (ImpressoesFinanceiras). No
// form folder includes a report for this.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QDate;
class QWidget;
class Report;
class TClientDataSet;

// TfRelCopiaChequeInterno: the own cheque's copy sheet (RLReport) and the cheque printed on the
// book's leaf (RLReport1) or on the bank's form (RLReportItau).
class ICopiaChequeInterno {
public:
    virtual ~ICopiaChequeInterno() = default;
    // A label of every layout that carries it.
    virtual void SetCaption(const QString& control, const QString& texto) = 0;
    // Shows or hides the copy band and the footer of the copy layout.
    virtual void MostraCopia(bool mostrar) = 0;
};

// TfRelCaixa: one cash day (RLReport) and its conciliation (RLReportConciliacao).
class ICaixaDia {
public:
    virtual ~ICaixaDia() = default;
    // The lines of a memo (RLVendas, RLContasRec, RLContasPag, rlCartaoPDV, ...).
    virtual void SetLinhas(const QString& memo, const QStringList& linhas) = 0;
    virtual void SetCaption(const QString& label, const QString& texto) = 0;
    // The day's balances of the bank accounts the conciliation lists (NOME, AGENCIA, NUM_CONTA,
    // CORRENTISTA, DATA, xSaldo).
    virtual void SetSaldosBancarios(TClientDataSet* saldos) = 0;
};

// TfRelCaixa_Movimento: the cash movements day by day and of one day (RLReportIndividualCaixa).
class ICaixaMovimento {
public:
    virtual ~ICaixaMovimento() = default;
    // rlMensagem of the day-by-day listing and of the day's one.
    virtual void SetMensagem(const QString& texto) = 0;
};

// TfRelCaixaResumoPeriodo: the listed cash days of a period.
class ICaixaResumoPeriodo {
public:
    virtual ~ICaixaResumoPeriodo() = default;
    virtual void SetPeriodo(const QDate& inicio, const QDate& fim) = 0;  // rlMensagem
};

// TfRelCheque_Externo_Deposito_Antecipado: the cheques of one deposit (RLReport) or of one
// anticipation (RLReportAntecipado).
class IChequesDepositoAntecipado {
public:
    virtual ~IChequesDepositoAntecipado() = default;
    // The heading line and the eight term band sums of one layout (already formatted).
    virtual void Preenche(bool antecipado, const QString& mensagem, const std::array<QString, 8>& faixas) = 0;
};

// TfRelTitulos_Bancario_Antecipado: the titles of one anticipation.
class ITitulosAntecipados {
public:
    virtual ~ITitulosAntecipados() = default;
    // The heading line, the eight term band sums (already formatted) and the average term.
    virtual void Preenche(const QString& mensagem, const std::array<QString, 8>& faixas, const QString& mediaPrazo) = 0;
};

// TfRelLancamentoReceberAntecipacao: the titles of one anticipated batch.
class IAntecipacaoLote {
public:
    virtual ~IAntecipacaoLote() = default;
    // The batch figures from the first row of the titles list.
    virtual void PreencheLote() = 0;
};

// TfRelLancamentoReceberAntecipacaoCabecalho: the anticipated batches of a period.
class IAntecipacaoPeriodo {
public:
    virtual ~IAntecipacaoPeriodo() = default;
    // The three totals of the form's query page, as shown there.
    virtual void SetTotais(const QString& quantidade, const QString& lote, const QString& juros) = 0;
};

// TfRelCheque_Externo_Lista: the received cheques' listings and the record sheet (RLReportFicha).
class IChequesRecebidosLista {
public:
    virtual ~IChequesRecebidosLista() = default;
    // Shows or hides the returned-cheque block of the sheet (its totals and its payments).
    virtual void MostraDevolvido(bool mostrar) = 0;
};

// TfRelComprovantePagtoAReceber: the payment receipt, two copies on one sheet.
class IComprovantePagamento {
public:
    // The proof of payment (RLReport), the receipt of an instalment not yet paid (RLReport2),
    // the proof on A4 with the "CL" labels (RLReport3).
    enum TLayout { Comprovante = 1, Recibo = 2, Clinica = 3 };
    virtual ~IComprovantePagamento() = default;
    // Sets the same text on the label of both copies of a layout (rlID, rlParcela ... rlTipoPagto,
    // rlSaldo, rlTipoDocPago).
    virtual void SetCampo(const QString& nomeBase, const QString& texto, TLayout layout = Comprovante) = 0;
    virtual Report& Layout(TLayout layout) = 0;
};

// TfRelLancamentosAReceber: the listed receivables of a period.
class ILancamentosAReceber {
public:
    virtual ~ILancamentosAReceber() = default;
    // "Período de : dd/mm/yyyy à dd/mm/yyyy  - Filtro de Documento : ...  - Filtro de Saldo : ..."
    virtual void SetSubTitulo(const QDate& inicio, const QDate& fim, const QString& filtroDocumento, const QString& filtroSaldo) = 0;
};

// TfRelLancamentosAPagarPagamentos: the payments of one payable.
class IPagamentosAPagar {
public:
    virtual ~IPagamentosAPagar() = default;
    // Previews the payments of the payable current in `lancamento` (`pagamentos` holds them).
    virtual void Mostra(QWidget* parent, TClientDataSet& lancamento, TClientDataSet& pagamentos) = 0;
};

namespace ImpressoesFinanceiras {
// The receipt of the payment current in `pagamento` of the payable current in `lancamento` (two
// copies, the first "1ª Via - Fornecedor:"); the supplier's name is the payable's NOMEFANTASIA
// unless given.
void ReciboAPagar(QWidget* parent, TClientDataSet& lancamento, TClientDataSet& pagamento, const QString& nomeFornecedor = QString());
// The listed payables of a period, the note number in the last column when `porNota`, else the
// document number.
void LancamentosAPagar(QWidget* parent, TClientDataSet& lista, bool porNota, const QString& periodo);
// The statement of account `idConta` (of company `idEmpresaConta`) from `inicio` to `fim`, after
// its variant dialog; false when the dialog was cancelled or nothing came.
bool ExtratoBancario(QWidget* owner, int idConta, int idEmpresaConta, const QDate& inicio, const QDate& fim);

// What the reports folder registers; a routine left empty shows the message of a module not
// available and prints nothing.
struct Rotinas {
    std::function<void(QWidget*, TClientDataSet&, TClientDataSet&, const QString&)> reciboAPagar;
    std::function<void(QWidget*, TClientDataSet&, bool, const QString&)> lancamentosAPagar;
    std::function<bool(QWidget*, int, int, const QDate&, const QDate&)> extratoBancario;
};
void Registra(Rotinas rotinas);
}  // namespace ImpressoesFinanceiras
