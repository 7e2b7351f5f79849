// The invoice form: one form for incoming ("Entrada") and outgoing ("Saida") notes. The main
// window sets vTipoNotaFiscalEouS before opening it and opens a new one each time. The search
// page lists the notes of the company and kind (cdsNotaFiscalRel_Resumido), the register page
// shows one note (cdsNotaFiscal) with its items, totals and the further tabs; item entry,
// closing and emission come in as the virtual hooks below.
#pragma once

#include <QString>

#include "fiscal/NotaFiscalRotinas.h"
#include "platform/Money.h"
#include "shell/base/uFormBase.h"

class QComboBox;
class QDateEdit;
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
    QPushButton* ImportarXMLNFe1 = nullptr;  // "Importar XML/TXT NF-e", incoming notes only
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

    // ---- hooks of the item, closing and emission parts
    virtual void FecharNota() {}
    virtual void ReabrirNota() {}
    virtual void EmitirNFe() {}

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

private:
    void montaConsulta();
    void abaExtraMostrada(int indice);
    void montaCadastro();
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
