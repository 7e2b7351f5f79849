// The invoice form: one form for incoming ("Entrada") and outgoing ("Saida") notes. The main
// window sets vTipoNotaFiscalEouS before opening it and opens a new one each time. The search
// page lists the notes of the company and kind (cdsNotaFiscalRel_Resumido), the register page
// shows one note (cdsNotaFiscal) with its items, totals and the further tabs; item entry,
// closing and emission come in as the virtual hooks below.
#pragma once

#include <QString>
#include <functional>

#include "fiscal/NotaFiscalItemCalculo.h"
#include "fiscal/NotaFiscalRotinas.h"
#include "platform/Money.h"
#include "shell/base/uFormBase.h"

class QAction;
class QComboBox;
class QDateEdit;
class QMenu;
class QPlainTextEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class TClientDataSet;
class TDBComboLookup;
class TDBComboValores;
namespace NotaFiscalAjustes {
struct TParametrosAjuste;
}
class TDBEdit;

class TfNotaFiscal : public TfFormBase {
    Q_OBJECT
public:
    // Of the kind the main window asks for ("Entrada" unless it says "Saida").
    explicit TfNotaFiscal(QWidget* parent = nullptr);
    TfNotaFiscal(const QString& entradaSaida, QWidget* parent);

    QString vEntradaSaida;       // "Entrada" / "Saida"
    QString vTipo_Operacao;      // "E" / "S"
    bool Saida() const { return vTipo_Operacao == QLatin1String("S"); }

    // ---- shared state of the form's parts
    QString vUFFornecedor;
    int vIDItemAlterar = 0;
    QString vModoItem = QStringLiteral("I");
    bool bFornecedorExterior = false;
    bool bCalcularDifal = false;
    // The totals of the last totalling and the dialog's discount / surcharge.
    Money vDesconto, vAcrescimo, porcDesconto, porcAcrescimo, vValorBruto, vValorLiquido;

    // ---- search page
    QRadioButton* rbPeriodo = nullptr;
    QRadioButton* rbCampos = nullptr;
    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFinal = nullptr;
    QComboBox* cboxFiltro = nullptr;
    QComboBox* cboxFiltroSEFAZ = nullptr;
    QTableView* GridNotas = nullptr;
    QLabel *LQuantidade = nullptr, *LTotalValorBruto = nullptr, *LTotalValorLiquido = nullptr;
    QLabel *LQuantidadeNaoFechado = nullptr, *LTotalValorBrutoNaoFechado = nullptr, *LTotalValorLiquidoNaoFechado = nullptr;
    QPushButton* sbRelResumoPeriodo = nullptr;

    // ---- register page
    QLabel* pEntradaSaida = nullptr;
    QLabel* LRemetenteDestinatarioSuperior = nullptr;
    QLabel* LRemetenteDestinatarioInferior = nullptr;
    QLabel* LEmpresaCorrente = nullptr;
    QWidget* PanelDados = nullptr;
    QWidget* PanelItem = nullptr;
    TDBEdit* DBEditIDFornecedor = nullptr;
    QPushButton* bbLocalizaFornecedor = nullptr;
    QLineEdit* EditNomeFornecedor = nullptr;
    QLineEdit* editCpfCnpj = nullptr;
    TDBComboLookup* dblID_CFOP = nullptr;
    TDBEdit* EditDataEmissao = nullptr;
    TDBEdit* EditDataEntradaSaida = nullptr;
    TDBEdit* DBEditHora = nullptr;
    TDBEdit* DBEditNumero = nullptr;
    TDBEdit* DBEditSerie = nullptr;
    TDBEdit* DBEditID = nullptr;
    TDBComboLookup* dblID_Transportadora = nullptr;
    QComboBox* cBoxTipoFormaPagamento = nullptr;
    QComboBox* cBoxModelFrete = nullptr;
    TDBComboValores* dbOpSimples = nullptr;
    TDBComboValores* dbFinalidade = nullptr;
    QLabel* lblTipoCompl = nullptr;
    TDBComboValores* dbTipoComplemento = nullptr;
    QLabel* ImageValidadorOK = nullptr;
    QLabel* ImageValidadorNao = nullptr;
    QTableView* GridItens = nullptr;
    QGroupBox* gBoxTotais = nullptr;
    QLabel *lblSubTotal = nullptr, *lblValorTotal = nullptr, *lblDescAcrescDescricao = nullptr, *lblDescontoAcrescimo = nullptr;
    QLabel* LSomaPecas = nullptr;
    QLabel* lblDescricaoProduto = nullptr;
    QPushButton* sbDescAcresc = nullptr;
    QPushButton* sbFecharNota = nullptr;
    QPushButton* sbReabrirNota = nullptr;
    QPushButton* sbEmitirNFe = nullptr;
    QPushButton* sbReplicarNota = nullptr;
    QPushButton* bbVisualizarDANFE = nullptr;
    QPushButton* bbCancelarNFe = nullptr;
    QPushButton* bbInutilizarNFe = nullptr;
    QPushButton* bbPreVisualizarNFe = nullptr;
    QPushButton* bbVerificarNFe = nullptr;
    QPushButton* bbEmitirContingencia = nullptr;
    QTabWidget* pcInformacoes = nullptr;
    QWidget *tshCalculoImposto = nullptr, *tshInseirItens = nullptr, *tbsTiposPagamentos = nullptr,
            *TabImposto_Import = nullptr;
    QWidget *tbsInfoNFe = nullptr, *tbsTributacao = nullptr, *TabDI = nullptr, *TabCCe = nullptr, *TabDifal = nullptr;
    TDBEdit *DBEditBaseCalcICMS = nullptr, *DBEditValorICMS = nullptr, *DBEditValorIPI = nullptr,
            *DBEditOutrasDespAc = nullptr, *dbEditBaseImport = nullptr, *dbEditTotalImport = nullptr,
            *DBEditValorFrete = nullptr, *DBEditValorSeguro = nullptr;

    QTableView *GridNotasRef = nullptr, *GridPagamentos = nullptr, *GridDifal = nullptr, *GridPagar = nullptr,
               *GridPagarPG = nullptr;
    // The tabs' loads when they show.
    void tbsInfoNFeShow();
    void tbsTiposPagamentosShow();
    void TabDifalShow();
    void tshHistorioShow();

    // ---- routines the form's parts share
    void ValidarCabecalho();          // aborts after its message
    void CarregarDadosFornecedor();
    void CarregarNotaSelecionada();
    void AtualizarSituacaoTela();
    void TotalizarNota();
    void GravarTotaisNota();
    void AplicarDescontoAcrescimo();
    // The dialog's choice applied (the step after the dialog).
    void AplicarDescontoAcrescimo(NotaFiscalRotinas::OperacaoDesconto op, Money valor);
    void CalcularIBPTNota(int idNota);
    void TotalizarConsulta();
    void FiltrarPorID();
    void sbDescAcrescClick();
    void DBEditIDFornecedorKeyPress();   // Enter in the supplier code
    void bbLocalizaFornecedorClick();
    void DBEditNumeroExit();
    void DBEditSerieExit();
    void rgTipoPesquisaClick();
    void sbRelResumoPeriodoClick();
    // The other party's UF applied to the note (foreign party, import tabs, DIFAL).
    void AplicarFornecedor(bool regraExterior);

    // ---- the "Incluir Item" tab (uNotaFiscalItens.cpp)
    QLineEdit* EdtCodigoBarra = nullptr;
    QPushButton* bbLocalizaProduto = nullptr;
    QLabel* labelDescricaoFornecedor = nullptr;
    QLineEdit *editItemQuantidade = nullptr, *editItemValorItem = nullptr, *editItemDesconto = nullptr,
              *editItemValorOutros = nullptr, *editItemValorTotal = nullptr, *editItemAliqICMS = nullptr,
              *editItemAliqICMS_ST = nullptr, *edtRedBaseCalcICMS = nullptr, *editItemAliqIPI = nullptr,
              *editItemValorIPI = nullptr, *edtTaxaII = nullptr, *edtBaseII = nullptr, *edtValorII = nullptr,
              *editItemNCM = nullptr, *editItemCST = nullptr;
    QComboBox* cBoxItemCFOP = nullptr;
    QPushButton* btGravarItem = nullptr;
    // Test seam: run inside the item's transaction after its DIFAL row.
    std::function<void()> aposDifalItem;

    void EdtCodigoBarraKeyPress();  // Enter in the code
    void PreencherItemProduto();
    void AvisarEstoqueNegativo();
    NotaFiscalItemCalculo::TDifalItem InserirDifalItem(Money base);
    void editItemQuantidadeExit();
    void editItemValorItemExit();   // also the discount and other-expenses exits
    void editItemAliqIPIExit();
    void editItemCSTExit();
    void editItemNCMExit();
    void edtTaxaIIExit();
    void btGravarItemClick();
    void AlterarItem1Click();
    // The Delete key in `grid`: only the item grid removes an item.
    void GridItensKeyDown(int key, QTableView* grid);

    void bbLocalizaProdutoClick();
    void editItemValorTotalExit();

    // ---- item adjustments, cost correction, import declarations, note options
    //      (uNotaFiscalOpcoes.cpp)
    QMenu* PopupMenuItens = nullptr;
    QAction *AlterarItem1 = nullptr, *AjustarNCMdosItens1 = nullptr, *AjustarCSTdosItens1 = nullptr,
            *AjustarICMSnosItens1 = nullptr, *RecalcularTotodosItensRedBaseCalc = nullptr, *AjustarBaseICMS1 = nullptr;
    QPushButton* sbCorrigirCustoNF = nullptr;
    // The declaration tab: item selector, declaration and addition grids and edits, actions.
    QComboBox* dbLookItemNota = nullptr;
    QTableView *GridDI = nullptr, *GridAdicao = nullptr;
    TDBEdit *dbEditNumDI = nullptr, *dbEditValorAFRMM = nullptr, *dbEditNumAdicao = nullptr;
    TDBComboValores* dbViaTransp = nullptr;
    QAction *ac_subIncluir = nullptr, *ac_subalterar = nullptr, *ac_subexcluir = nullptr, *ac_subsalvar = nullptr,
            *ac_subcancelar = nullptr;
    QAction *ac_Adic_Incluir = nullptr, *ac_adic_Alterar = nullptr, *ac_adic_excluir = nullptr, *ac_adic_Save = nullptr,
            *ac_adic_cancel = nullptr;
    TDBEdit *dbEditAduaneiras = nullptr, *dbEditIOF = nullptr;
    QPushButton* BitBtn4 = nullptr;  // "Salvar Imposto de Importação no item"
    // Referenced notes and the additional information.
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;
    QPlainTextEdit* DBMemoInfAdic = nullptr;
    QAction* ImportarExplicaodaCFOP1 = nullptr;
    QAction* ImportarXMLNFe1 = nullptr;
    // Opens the supplier NF-e import window (its module sets it) for a document kind ("N":
    // the imported document becomes an incoming invoice note).
    static std::function<void(QWidget* owner, const QString& sTipoNota)>& AbreImportacaoXML();
    // Gives the program's fiscal integrator the invoice-form notes: their NF-e filled from the
    // database by the note's identifier, their access key and their correction letters.
    static void RegistrarNoIntegradorFiscal();

    void AjustarNCMdosItens1Click();
    void AjustarCSTdosItens1Click();
    void AjustarICMSnosItens1Click();
    void RecalcularTotodosItensRedBaseCalcClick();
    void AjustarBaseICMS1Click();
    void sbCorrigirCustoNFClick();
    void TabDIShow();
    void GridDICellClick();
    void ac_subIncluirExecute();
    void ac_subalterarExecute();
    void ac_subexcluirExecute();
    void ac_subsalvarExecute();
    void ac_subcancelarExecute();
    void ac_Adic_IncluirExecute();
    void ac_adic_AlterarExecute();
    void ac_adic_excluirExecute();
    void ac_adic_SaveExecute();
    void ac_adic_cancelExecute();
    void AtualizarAcoesDI();  // the two action lists' update handlers
    void TabImposto_ImportShow();
    void BitBtn4Click();
    void CarregarItemImportacao();  // the selected item's editable row, for a foreign supplier
    void BitBtn1Click();
    void BitBtn2Click();
    void ImportarExplicaodaCFOP1Click();
    void spImportaXMLClick();
    void ImportarXMLNFe1Click();

    // ---- closing and reopening, and the payables tab (uNotaFiscalFechamento.cpp)
    TDBEdit *JvDBDateEditVencimento = nullptr, *DBEdtValorVencimento = nullptr, *DBEdtNumeroDocumento = nullptr,
            *dblTipoDeDocumento = nullptr;
    QPushButton *sbPagarContasAPagar = nullptr, *sbSalvarAlteacaoVencimentos = nullptr;
    // Test seam: runs inside the closing's unit, after stock and costs, before the payables.
    std::function<void()> aposCustosFechamento;
    void sbFecharNotaClick();
    void sbReabrirNotaClick();
    // The reopening behind the supervisor password (also right after an NF-e cancellation).
    void ReabreNota();
    void sbPagarContasAPagarClick();
    void sbSalvarAlteacaoVencimentosClick();

    // ---- NF-e emission, events and documents (uNotaFiscalNFe.cpp)
    // The correction-letter tab: the note's letters, the letter's text and its buttons.
    QTableView* JvDBUltimGrid7 = nullptr;
    QPlainTextEdit* edtCCe = nullptr;
    QPushButton *BtnInserirCCe = nullptr, *btnAlterarCCe = nullptr, *btnExcluirCCe = nullptr, *sbSalvarCCe = nullptr,
                *sbCancelarCCe = nullptr, *ebEnviarCCe = nullptr, *spbVisualizarCCE = nullptr;
    QAction* ac_GerarNFe = nullptr;
    void sbEmitirNFeClick();
    void btnEnviarNFeContingenciaClick();
    void bbCancelarNFeClick();
    void btnInutilizarClick();
    void bbReimprimirDANFEClick();
    void spbVisualizarCCEClick();
    void ebEnviarCCeClick();
    void btnPreVisualizarClick();
    void PreVisualizar_Vinco();
    void btnLoteProcClick();
    void ac_GerarNFeExecute();
    void TabCCeShow();
    void BtnInserirCCeClick();
    void btnAlterarCCeClick();
    void btnExcluirCCeClick();
    void sbSalvarCCeClick();
    void sbCancelarCCeClick();

    // ---- hooks of the item, closing and emission parts
    virtual void FecharNota() { sbFecharNotaClick(); }
    virtual void ReabrirNota() { sbReabrirNotaClick(); }
    virtual void EmitirNFe() { sbEmitirNFeClick(); }

public Q_SLOTS:
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(int key) override;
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
    void bbLocalizarClick() override;
    void GridDblClick() override;
    void sbFiltraIDClick() override;

protected:
    // The note's items (their DIFAL and import rows follow them) and its references go with it.
    bool ExcluiDependentes() override;

private:
    void montaFaturas();
    void atualizaListaENota(int id, const QDate& emissao);
    void montaConsulta();
    void abaExtraMostrada(int indice);
    void montaCadastro();
    void montaAbaItens();
    void montaOpcoes();
    void montaNFe();
    void modoEdicaoCCe(bool editando);
    bool checaAjuste(const QString& pergunta);
    // What was typed in the additional-information memo goes into the header being edited.
    void guardaInfAdicDigitada();
    bool ajustaIcmsDosItens(const QString& titulo, const NotaFiscalAjustes::TParametrosAjuste& p);
    bool posicionaCFOP(const QString& cfop);
    void limpaItem();
    bool localizaProdutoItem(const QString& codigo, bool restringe);
    bool recalculaTotalItem();  // false after the discount message
    Money num(QLineEdit* e) const;
    void listaNotas(const QDate& inicio, const QDate& fim, const SqlFragment& condicao, bool usarPeriodo);
    void carregaNota(int id);
    void habilitaEdicaoNota(bool on);
    void mostraFreteECompl();
    void mostraComplemento();
    void mostraAbasImportacao(bool mostrar);
    void navega(void (TClientDataSet::*mover)());
    void devolveNumeroReservado();
    int idPesquisa() const;

    SqlFragment filtrosUltimaPesquisa_;
};
