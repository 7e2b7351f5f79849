// What a sale document form holds alike — the receipt, the quote and the service order: reading
// and writing the document's dataset, the refusal of a closed (validated) document, its deletion
// with what hangs on it, the list page's grid, totals and search, the header's client,
// salesperson and payment-form controls, the items grid and the writing and deletion of an item,
// the summary box with its totals and payment lines, the totals stored on the open document and
// the client cheques a closing collects. Each form keeps only what it alone does.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "data/SqlFragment.h"
#include "formparts/PesquisaVendas.h"
#include "platform/ClientDataSet.h"
#include "platform/Money.h"
#include "sales/rules/CampoDocumento.h"
#include "shell/base/FormBaseHooks.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTableView;
class QVBoxLayout;
class QWidget;
class TTransacao;
class TDBComboLookup;
class TDBEdit;
class TfFormBase;

namespace documento_venda {

using Colunas = std::vector<std::pair<const char*, const char*>>;

// ---- the document's dataset

// The field's text, texto, is read with the NF-e emission's (sales/rules/CampoDocumento.h).
// The field's money value; zero when closed, empty, missing or null.
Money valor(TClientDataSet& ds, const char* campo);
// Sets the field when the dataset has it.
void define(TClientDataSet& ds, const char* campo, const QVariant& v);
bool editando(TClientDataSet& ds);
// The document is closed (validated): VALIDADO is "S".
bool fechado(TClientDataSet& ds);
QString reais(const Money& m);
// The local settings file of the station.
QString iniCaminhos();

// A new document's opening values: date, time and change date from the clock, the user, each
// of `zeros` set to 0 and the document open (VALIDADO "N").
void IniciaDocumento(TClientDataSet& ds, int idUsuario, std::initializer_list<const char*> zeros);

// The document's totals on screen into the open document's record (put in editing), not
// stored; false for a closed document.
bool EscreveTotais(TClientDataSet& ds, const Money& bruto, const Money& liquido);
// The same, stored; the record is left in editing.
void GravaTotais(TClientDataSet& ds, const Money& bruto, const Money& liquido);

// The closed document's refusal: true (and `mensagem` shown) when `ds` is closed.
bool RecusaFechado(TClientDataSet& ds, const QString& mensagem, bool trazerFrente = false);

// The deletion of a document: done, refused (the user was told why, or it failed and was told
// "Ocorreu um erro ao gravar registro"), or refused because the document changed at another
// station (the caller says so).
enum class Exclusao { Feita, Recusada, AlteradaFora };
// Deletes the current document of `ds` with the rows that hang on it and its audit row, all or
// nothing: `tomaAberto` takes the document's row in the deletion's transaction under the
// condition that allows deleting it (false: changed at another station, nothing written), then
// `dependentes` deletes its dependent rows.
Exclusao ExcluiDocumento(TClientDataSet& ds, int idUsuario, const std::function<bool()>& tomaAberto,
                         const std::function<void()>& dependentes);

// The client cheques a closing takes, collected in the cheque window (nothing written yet): the
// window comes filled with the client's name, CPF or CNPJ and `total`; the cheques entered go to
// `cheques`. False when they add up to less than `total`.
bool ColetaCheques(QWidget* dono, int numNota, int numOS, int idCliente, int idVendedor, int idUsuario, const QString& nome,
                   const Money& total, QList<QList<QPair<QString, QVariant>>>& cheques);

// ---- the list page

// The list's own grid on the search page, where the base grid stood (the base grid shows the
// edited document's dataset); a double click opens the record as the base's does.
QTableView* CriaGradeLista(TfFormBase* f, const char* nome, TClientDataSet* lista, const Colunas& colunas,
                           const std::function<void(QTableView*)>& antesDeInserir = {});

struct TotaisLista {
    QFrame* painel = nullptr;
    QLabel* qtd = nullptr;
    QLabel* bruto = nullptr;
    QLabel* liquido = nullptr;
    QLabel* qtdAbertos = nullptr;
    QLabel* brutoAbertos = nullptr;
    QLabel* liquidoAbertos = nullptr;
    QPushButton* sbRelResumoPeriodo = nullptr;
};
// The list's totals below the grid: "`tituloQtd`" and "`tituloQtdAbertos`" with the gross and
// net totals of every document and of those not closed, and "Relatório Resumido no Período".
TotaisLista CriaTotaisLista(QWidget* pagina, QVBoxLayout* con, const char* nomeQtd, const QString& tituloQtd,
                            const QString& tituloQtdAbertos);

// The fiscal tables the forms read (ICMS, CFOP, general settings) read again.
void ReabreTabelasFiscais();
// The company's active salespeople in the list filter, "Nenhum" first; `ids` their ids by entry.
void PreencheFiltroVendedor(QComboBox* filtro, std::vector<int>& ids);
// The company, the open/closed filter (1 open, 2 closed) and the salesperson of the list.
SqlFragment FiltrosLista(const QString& alias, int situacao, int vendedor, const std::vector<int>& ids);
// False (and the refusal shown) when the period ends before it starts.
bool PeriodoValido(QDateEdit* inicio, QDateEdit* fim);
// The condition of the field search on `coluna`; none without a column.
SqlFragment CondicaoDoCampo(const QString& coluna, QComboBox* tipoConsulta, QLineEdit* pesquisa);
// The number of the document a change opens: the record page's own, else the list's current one;
// none, with `semRegistro` shown, when neither page has one.
std::optional<int> NumeroParaAlterar(bool naPaginaCadastro, TClientDataSet& doc, TClientDataSet& lista, const QString& semRegistro);
// The quick filter by number: moves the list to it, or says none was found.
void FiltraPorNumero(TClientDataSet& lista, QLineEdit* edtFiltroID, const QString& chave = QStringLiteral("ID"));
// The list's current document number; 0 on an empty list.
int NumeroAtual(TClientDataSet& lista, const QString& chave = QStringLiteral("ID"));

// ---- the record page

// The client search window; false when it was left without a choice (the focus back on `codigo`).
bool ConsultaCliente(QWidget* dono, QWidget* codigo);

struct Cabecalho {
    QVBoxLayout* dados = nullptr;
    QGroupBox* gbCabecalho = nullptr;
    QFrame* pnlCabecalho = nullptr;
    QGridLayout* cab = nullptr;
};
// The data tab's layout and its header group, with a panel whose grid holds the header's controls.
Cabecalho CriaCabecalho(QWidget* aba);

struct CamposCliente {
    TDBEdit* id = nullptr;
    QPushButton* localiza = nullptr;
    QLineEdit* nome = nullptr;
    QLineEdit* cpfCnpj = nullptr;
};
// The client's code (ID_CLIENTE) at (linha, colunaId), the search button and the name beside
// it from `colunaNome` over `larguraNome` columns, the CPF/CNPJ at `colunaCpf` over `larguraCpf`.
CamposCliente CriaCamposCliente(QGridLayout* cab, QWidget* pai, TClientDataSet* ds, int linha, int colunaId, int colunaNome,
                                int larguraNome, int colunaCpf, int larguraCpf, bool cpfSomenteLeitura);

struct VendedorEForma {
    TDBComboLookup* vendedor = nullptr;
    TDBComboLookup* formaPagamento = nullptr;
    QLabel* lblDescontoFP = nullptr;
    QLabel* lblAcrescimoFP = nullptr;
};
// "Vendedor" and "Forma de Pagamento" on header line `linha`, with the form's "Desconto :%" and
// "Acréscimo :%" beside them.
VendedorEForma CriaVendedorEForma(QGridLayout* cab, QWidget* pai, TClientDataSet* ds, int linha);

// The items grid in `grupo`'s layout.
QTableView* CriaGradeItens(QWidget* grupo, TClientDataSet* itens, const Colunas& colunas);

struct Resumo {
    QGroupBox* grupo = nullptr;
    QVBoxLayout* layout = nullptr;
    QLabel* ImageValidadorOK = nullptr;
    QLabel* ImageValidadorNao = nullptr;
    QGridLayout* totais = nullptr;
    QLabel* lblSubTotal = nullptr;
    QLabel* lblDesconto = nullptr;
    QLabel* lblAcrescimo = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTroco = nullptr;
    QLabel* lblMargem = nullptr;
};
// "Resumo da Operação :": the closed and open marks, then "Sub-Total:", the discount or
// surcharge, "Valor Total:", "Troco :" and "Margem%" (the form adds its own figures to `totais`
// before it goes into the box's layout with AcabaTotais).
Resumo CriaResumo(QWidget* aba);
void AcabaTotais(Resumo& r);

// A named push button.
QPushButton* Botao(QWidget* pai, const QString& texto, const char* nome);

// The payment lines grid of the summary box.
QTableView* CriaGradePagamentos(QWidget* pai, TClientDataSet* pagamentos, int alturaMinima = 0);

// Shows the summary box's figures: the pieces, the sub-total, the document's discount or
// surcharge with its rate, the total and the change. Returns the net total.
Money MostraResumo(const Resumo& r, QLabel* lblQtdPecas, TClientDataSet& doc, const Money& subTotal, const Money& pecas);

// A button that runs the form's handler (a member of the form, or a routine given the form) as
// the toolbar's actions run theirs.
template <class F, class H>
void Liga(F* form, QAbstractButton* b, H h)
{
    QObject::connect(b, &QAbstractButton::clicked, form, [form, h] {
        QPointer<F> self(form);
        RunHandler([form, h] { std::invoke(h, *form); });
        if (self) self->AtualizaAcoes();
    });
}

// While a document is being saved: the progress window with `titulo`, closed at the end of the scope.
class ProgressoSalvar {
public:
    explicit ProgressoSalvar(const QString& titulo);
    ~ProgressoSalvar();
    void Passo(const QString& texto);
    ProgressoSalvar(const ProgressoSalvar&) = delete;
    ProgressoSalvar& operator=(const ProgressoSalvar&) = delete;

private:
    QString titulo_;
};

// Writing an item into the open document `doc`, in `transacao`: the document's first write when
// it has no item yet (`primeiroItem`) and is being edited, then its row taken while it is still
// open in the database (`condicao` on `tabela`) — not as this form read it. `Falhou`: the refusal
// or error was told; `AlteradoFora`: the document changed at another station (told, the
// transaction rolled back; the caller shows it as stored).
enum class TomadaItem { Livre, Falhou, AlteradoFora };
TomadaItem IniciaGravacaoItem(QWidget* form, TTransacao& transacao, TClientDataSet& doc, bool primeiroItem, const QString& tabela,
                              const QString& condicao, const QVariantList& valores);
// The appended item posted, applied and the transaction committed; on a refusal or an error
// nothing is committed and `item` keeps no trace of it (`antes`). True when it went in.
bool ConcluiGravacaoItem(TTransacao& transacao, TClientDataSet& item, const TClientDataSet::ChangeLogState& antes);

// Asks whether to delete the current item of `itens`; false on an empty grid or a "No".
bool ConfirmaExclusaoItem(TClientDataSet& itens);

// The Delete key on the items grid of the open document `doc`: asked, the current item of
// `itens` (its document in `campoDoc`) goes with its audit row and the document's stored totals
// in one unit (`exclui` the item, `recarrega` the items read again and subtotalled,
// `escreveTotais` the totals into the header); the items are read again either way. True when
// the item went.
bool ExcluiItemAtual(TClientDataSet& doc, TClientDataSet& itens, const char* campoDoc, const QString& rotulo,
                     const std::function<bool(int item, int idDoc)>& exclui, const std::function<void(int idDoc)>& recarrega,
                     const std::function<bool()>& escreveTotais);

// ---- the form's own members from the parts above (each form names them alike)

// The search row's controls.
template <class F>
void PoeLinhaPesquisa(F* f, const pesquisa_vendas::LinhaPesquisa& l)
{
    if constexpr (requires { f->rgTipoPesquisa; }) f->rgTipoPesquisa = l.rgTipoPesquisa;
    f->rbPeriodo = l.rbPeriodo;
    f->rbCampos = l.rbCampos;
    if constexpr (requires { f->lblPeriodo; }) f->lblPeriodo = l.lblPeriodo;
    f->dtpInicio = l.dtpInicio;
    if constexpr (requires { f->lblPeriodoA; }) f->lblPeriodoA = l.lblPeriodoA;
    f->dtpFinal = l.dtpFinal;
    f->cboxFiltro = l.cboxFiltro;
    f->cboxFiltroVendedor = l.cboxFiltroVendedor;
}

// The list's totals (the form keeps its own count label, `qtd`) and the period report's button.
template <class F>
TotaisLista MontaTotaisLista(F* f, QVBoxLayout* con, const char* nomeQtd, const QString& tituloQtd,
                             const QString& tituloQtdAbertos)
{
    const TotaisLista t = CriaTotaisLista(f->pagConsulta, con, nomeQtd, tituloQtd, tituloQtdAbertos);
    f->lblTotalBruto = t.bruto;
    f->lblTotalLiquido = t.liquido;
    f->lblQtdNaoFechados = t.qtdAbertos;
    f->lblTotalBrutoNaoFechados = t.brutoAbertos;
    f->lblTotalLiquidoNaoFechados = t.liquidoAbertos;
    f->sbRelResumoPeriodo = t.sbRelResumoPeriodo;
    QObject::connect(t.sbRelResumoPeriodo, &QPushButton::clicked, f, [f] { RunHandler([f] { f->sbRelResumoPeriodoClick(); }); });
    return t;
}

// The data tab's header group on the form's record page.
template <class F>
Cabecalho MontaCabecalho(F* f)
{
    const Cabecalho c = CriaCabecalho(f->tshCadastroExtra);
    f->gbCabecalho = c.gbCabecalho;
    f->pnlCabecalho = c.pnlCabecalho;
    return c;
}

template <class F>
void MontaCliente(F* f, QGridLayout* cab, TClientDataSet* ds, int linha, int colunaId, int colunaNome, int larguraNome,
                  int colunaCpf, int larguraCpf, bool cpfSomenteLeitura)
{
    const CamposCliente c = CriaCamposCliente(cab, f->pnlCabecalho, ds, linha, colunaId, colunaNome, larguraNome, colunaCpf,
                                              larguraCpf, cpfSomenteLeitura);
    f->DBEditIDCliente = c.id;
    f->bbLocalizaCliente = c.localiza;
    f->EditNomeCliente = c.nome;
    f->editCpfCnpj = c.cpfCnpj;
}

template <class F>
void MontaVendedorEForma(F* f, QGridLayout* cab, TClientDataSet* ds, int linha)
{
    const VendedorEForma v = CriaVendedorEForma(cab, f->pnlCabecalho, ds, linha);
    f->dblID_Vendedor = v.vendedor;
    f->dblID_FormaPagamento = v.formaPagamento;
    f->lblDescontoFP = v.lblDescontoFP;
    f->lblAcrescimoFP = v.lblAcrescimoFP;
}

template <class F>
Resumo MontaResumo(F* f)
{
    const Resumo r = CriaResumo(f->tshCadastroExtra);
    f->ImageValidadorOK = r.ImageValidadorOK;
    f->ImageValidadorNao = r.ImageValidadorNao;
    f->lblSubTotal = r.lblSubTotal;
    f->lblDesconto = r.lblDesconto;
    f->lblAcrescimo = r.lblAcrescimo;
    f->lblTotal = r.lblTotal;
    f->lblTroco = r.lblTroco;
    f->lblMargem = r.lblMargem;
    return r;
}

}  // namespace documento_venda
