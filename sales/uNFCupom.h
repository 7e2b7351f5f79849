// The receipt form: one receipt ("cupom") is one sale to one client, with its items, a
// discount or surcharge, payment lines and, optionally, the NF-e or NFC-e issued from it.
// The same form records exchanges and returns of goods in its second mode. Both modes
// open from the main window, which sets vTipoCupomCouT ("C" sale, "T" exchange) just
// before; a page keeps the mode it was created in, and the other mode's action opens a
// page of its own.
//
// The search page lists the receipts of the form's mode and company (cdsCupomRel), the
// data page shows one receipt (cdsCupomFiscal) with six sub-tabs. The routines that item
// entry, totals, payment and closing bring are virtual hooks here, empty until those parts
// are wired in. The fiscal documents' routines are defined by the fiscal folder, and the form
// runs them by name (formparts/AcoesFiscaisCupom.h), so that this folder links nothing of it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Money.h"
#include "sales/taxes/NFCupomItemCalculo.h"
#include "sales/uNFCupomTotais.h"
#include "shell/base/uFormBase.h"

class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class QVBoxLayout;
class QHBoxLayout;
class QToolButton;
class TClientDataSet;
class TDBComboLookup;
class TDBComboValores;
class TDBEdit;
class TfrmMensagem;
class TfProgresso_NFe_NFCe;
namespace EmissaoNFe {
struct Resultado;
}
class QPlainTextEdit;

class TfNFCupom : public TfFormBase {
    Q_OBJECT
    Q_PROPERTY(QString ModoCupom READ ModoCupom)
public:
    // In the mode the main window asks for.
    explicit TfNFCupom(QWidget* parent = nullptr);
    // In the given mode ("C" or "T").
    TfNFCupom(const QString& modo, QWidget* parent);

    // The mode the page was created in: "C" sale, "T" exchange.
    QString ModoCupom() const { return modo_; }
    bool ModoVenda() const { return modo_ == QLatin1String("C"); }
    // Where the main window keeps the mode it opens the form in (read at creation).
    static QString ModoDoPrincipal();
    // Gives the program's fiscal integrator the receipts: their NF-e or NFC-e filled from the
    // database by the receipt's identifier, their access key and their correction letters.
    static void RegistrarNoIntegradorFiscal();

    // ---- form state
    QString ini_ID_ICMS, ini_ID_CFOP;
    bool bSAT = false;
    bool bClienta_NaoExiste = true;
    bool bCliente_Ativo = false;
    QString sInserirAlterarItem = QStringLiteral("I");
    std::vector<int> ListarCampoVendedor;
    // The receipt's totals as the last subtotal or recalculation left them (vValorTrocaUsar,
    // the exchange credit used, is the form's own and goes into the recalculation).
    Money vDesconto, vAcrescimo, porcDesconto, porcAcrescimo, vValorBruto, vValorLiquido, vValorTrocaUsar, vValorBaseICMS,
        vValorICMS, vValorBaseICMS_ST, vValorICMS_ST, vValorPIS, vValorCOFINS, vValorIPI;
    // Printer settings of this computer (read each time the form is shown).
    QString ModeloImpressora, PortaImpressora;
    bool bImpressoraConfigurada = false, bDuasViasNaoFiscal = false;
    // Client flags that item entry reads.
    bool bClienteEstrangeiro = false;
    bool bDifalNaoContribuinte = false;

    // ---- search page
    QGroupBox* rgTipoPesquisa = nullptr;
    QRadioButton* rbPeriodo = nullptr;
    QRadioButton* rbCampos = nullptr;
    QLabel* lblPeriodo = nullptr;
    QLabel* lblPeriodoA = nullptr;
    QDateEdit* dtpInicio = nullptr;
    QDateEdit* dtpFinal = nullptr;
    QLabel* lblCampos = nullptr;
    QLabel* lblTipoConsulta = nullptr;
    QLabel* lblPesquisa = nullptr;
    QComboBox* cboxFiltro = nullptr;
    QComboBox* cboxFiltroVendedor = nullptr;
    QLabel* lblFiltroSEFAZ = nullptr;
    QComboBox* cboxFiltroSEFAZ = nullptr;
    QCheckBox* cbCancelado = nullptr;
    QLabel* LQuantidade = nullptr;
    QLabel* LQuantidadeNaoFechado = nullptr;
    QLabel* LTotalValorBruto = nullptr;
    QLabel* LTotalValorLiquido = nullptr;
    QLabel* LTotalValorBrutoNaoFechado = nullptr;
    QLabel* LTotalValorLiquidoNaoFechado = nullptr;
    QLabel* lblTituloQtdCupons = nullptr;
    QLabel* lblTituloQtdNaoFechados = nullptr;

    // ---- data page
    QWidget* tshCheques = nullptr;
    QWidget* tshInfoAdicionais = nullptr;
    QWidget* tshTotais = nullptr;
    QWidget* tshDifal = nullptr;
    QGroupBox* gbCabecalho = nullptr;   // the header group
    QFrame* pnlDados = nullptr;         // the data panel
    QFrame* pnlItens = nullptr;         // the item panel
    TDBEdit* DBEditIDCupom = nullptr;
    TDBEdit* DBEditIDCliente = nullptr;
    QPushButton* bbLocalizaCliente = nullptr;
    QLineEdit* EditNomeCliente = nullptr;
    QLineEdit* editCpfCnpj = nullptr;
    QLabel* lblClienteVIP = nullptr;
    QPushButton* sbAnaliseCliente = nullptr;
    TDBComboLookup* dblID_CFOP = nullptr;
    TDBComboLookup* dblID_Vendedor = nullptr;
    QLabel* lblFormaPagamento = nullptr;
    TDBComboLookup* dblFormaPagamento = nullptr;
    QLabel* lblTaxasFormaPagamento = nullptr;
    QLabel* lblMargem = nullptr;
    QLabel* LMargem = nullptr;
    // The totals box.
    QLabel* lblSubTotal = nullptr;
    QLabel* lblDescrDesc = nullptr;
    QLabel* lblDesconto = nullptr;
    QLabel* lblDescrAcresc = nullptr;
    QLabel* lblAcrescimo = nullptr;
    QLabel* lblValorTotal = nullptr;
    QLabel* lblTroco = nullptr;
    QLabel* LSomaPecas = nullptr;
    TDBEdit* edtNumOrcamento = nullptr;
    TDBComboValores* rgFinalidade = nullptr;
    QLabel* lblTipoComplemento = nullptr;
    TDBComboValores* cbTipoComplemento = nullptr;
    TDBComboValores* rgSituacaoNFe = nullptr;
    QLabel* lblTotalTroca = nullptr;
    TDBEdit* edtTotalTroca = nullptr;
    QLineEdit* edtCodBarra = nullptr;
    QLabel* lblDescricaoProduto = nullptr;
    QTableView* GridItens = nullptr;
    QTableView* GridPagamentos = nullptr;
    QLabel* imgTroca = nullptr;
    QLabel* imgValidado = nullptr;
    QLabel* imgNaoValidado = nullptr;
    QPushButton* sbFecharCupom = nullptr;
    QPushButton* sbReabrirCupom = nullptr;
    QPushButton* sbDescAcresc = nullptr;
    QPushButton* sbImportaConsignado = nullptr;
    QPushButton* sbEmitirNFCe = nullptr;
    QPushButton* sbEmitirNFe = nullptr;
    QPushButton* bbReimprimirDANFE = nullptr;
    QPushButton* bbCancelarNFe = nullptr;
    QPushButton* bbInutilizarNFe = nullptr;
    QPushButton* bbPreVisualizarNFe = nullptr;
    QPushButton* bbVerificarNFe = nullptr;
    QPushButton* bbEmitirContingencia = nullptr;
    QPushButton* bbVisualizarCCe = nullptr;
    QPushButton* bbFuncoesAdmin = nullptr;
    QPushButton* bbMarcarTodos = nullptr;
    QPushButton* bbDesmarcarTodos = nullptr;
    QPushButton* bbInverterSelecao = nullptr;
    QComboBox* cBoxModelFrete = nullptr;   // freight of the NF-e tab
    QMenu* PopupSeqNFE = nullptr;
    QAction* ac_reimpressao = nullptr;
    QAction* ac_GerarNFe = nullptr;
    QToolButton* btnAuxiliar = nullptr;   // the auxiliary toolbar button (reprint)

    // ---- routines several parts of the form call
    void AtualizarBotoesCupom();
    void CarregarDadosCliente();
    void AbrirDadosCupom();
    void MostrarBarraCadastro();
    void MostrarBarraConsulta();
    void MostrarBarraAbas();
    bool VerificarSituacaoCliente(int iID_Empresa, int iID_Cliente);
    void MostrarAnaliseDoCliente();

    // ---- the receipt's totals (worked out by Totais(), shown here)
    virtual void SubTotalizaCupomAtual();               // totals of the data page
    virtual void AtualizarTotaisCupom();                // totals and taxes of the receipt, stored
    virtual void CalcularTributosCupom();               // the tax model's totals (AtualizarTotaisCupom runs it)
    virtual void GravarDadosIBPT(int iIDCupom);         // approximate tax burden of the receipt
    virtual void TotalizarListaCupons();                // totals of the search list
    virtual void AplicarDescontoAcrescimoCupom();       // discount or surcharge on the whole receipt
    void sbDescAcrescClick();                           // the button and F11
    TNFCupomTotais& Totais() { return totais_; }

    // ---- hooks of the parts that come with item entry, payment and closing
    virtual void SelecionarDadosPagto_CupomAtual();     // payment lines of the loaded receipt
    virtual void Funcao_da_Troca_Devolucao();            // exchange credit of the client
    virtual bool VerificarCamposObrigatorios();          // receipt checks before saving
    virtual void ImportarConsignado();                  // F9: consigned items
    virtual void FecharCupom() { sbFecharCupomClick(); }     // F12: close the receipt
    virtual void ReabrirCupom() { sbReabrirCupomClick(); }   // reopen a closed receipt
    virtual void EntrarItemCodBarra();                  // Enter in the bar-code field (EdtCodigoBarraKeyPress)
    virtual void Reimprimir() { ac_reimpressaoExecute(); }  // the auxiliary button

    // ---- printing (uNFCupomImpressao.cpp)
    // Writes the thermal receipt of the loaded receipt into "ImagemCupom/cupom_auxiliar.txt"
    // (the argument is not used: the path is fixed). False, with no file left, when the
    // client cannot be found; file errors throw.
    bool GerarArquivoCupomTermica(const QString& pArquivo = QString());
    // The thermal print of the closing and of the reprint, in the message window: the file,
    // copy 1 and, with two copies set, copy 2 after `pausaEntreVias` ms; "Impressão OK..."
    // shown for `pausaFinal` ms only when it was printed. Errors are reported with the
    // printing message and give false.
    bool ImprimirCupomTermico(TfrmMensagem& janela, int pausaEntreVias, int pausaFinal);
    void ac_reimpressaoExecute();
    // The receipt's A4 report in one of its layouts, or the client's address label.
    void ac_imprimirExecute() override;
    // Totals per payment type of the receipts of the search period.
    void sbRelResumoPeriodoClick();
    QPushButton* sbRelResumoPeriodo = nullptr;

    // ---- closing and reopening (uNFCupom_Fechamento.cpp)
    // Checks everything first, collects the payment lines (and the client cheques) in their
    // windows, then books the closing in one transaction; prints after the commit.
    void sbFecharCupomClick();
    // The payment window and the closing write; true when the receipt was closed.
    bool ValidarCupom();
    // Behind the supervisor password, after the checks of a reopening, undoes the closing
    // in one transaction.
    void sbReabrirCupomClick();
    bool DesvalidarCupom();
    // The thermal print of the closed receipt, copy `via` (1 or 2): true when it was sent.
    // Raises EKorva when it cannot print; the receipt-printer module provides it.
    virtual bool EnviarCupomParaTermica(int via);
    // The client's address label after a closing (IMPRIMIR_ETIQUETA_NFCUPOM "S").
    virtual void ImprimirEtiquetaCliente(int idCliente);
    // The available exchange credit of the client (Funcao_da_Troca_Devolucao).
    QLabel* labelDescricaoFornecedor = nullptr;

    // ---- fiscal documents (fiscal/uNFCupom_NFe.cpp), which the form's buttons, menus and keys
    // run by name (formparts/AcoesFiscaisCupom.h; RegistraAcoesFiscaisCupom registers them)
    void sbEmitirNFCeClick();              // F8: always the integrator window
    void sbEmitirNFeClick();               // F10: the window FORMA_EMITIR_NFE picks
    // The buttons and the TXT action, each by the window its setting picks.
    void btnEmitirNFeContigenciaClick();   // FORMA_VISUALIZAR_PREDANFE
    void btnPreVisualizarClick();          // FORMA_VISUALIZAR_PREDANFE
    void btnLoteProcClick();               // "Verificar NF-e": FORMA_EMITIR_NFE
    void bbReimprimirDANFEClick();         // always the NF-e processing window
    void ac_GerarNFeExecute();             // checks, question, then GerarArquivoTXTNFe
    // Through the integrator window.
    void EmitirNFCeIntegrador();
    void EmitirNFeIntegrador();
    void EmitirNFeContingenciaIntegrador();
    void PreVisualizarNFeIntegrador();
    void VerificarNFeIntegrador();
    // Through the NF-e processing window.
    void EmitirNFe();
    void EmitirNFeContingencia();
    void PreVisualizarNFe();
    void VerificarNFe();
    void GerarArquivoTXTNFe();
    void VisualizarDANFE();
    // "Cancelar NF-e": the cancellation, then the reopening behind the supervisor password
    // when the tax authority accepted it.
    void bbCancelarNFeClick();
    // True when the tax authority accepted the cancellation (the receipt is then "C").
    bool CancelarNFe();
    // "Inutilizar NF-e": the voiding of the receipt's number.
    void btnInutilizarClick() { InutilizarNFe(); }
    void InutilizarNFe();
    // Gives a receipt still being typed the next number of its series.
    void AjustarnmerodessaNFeSeroprximovalordasequencia1Click();
    // Replaces the additional information of an open receipt with its CFOP's explanation.
    void ImportarExplicaodaCFOP1Click();
    // The fiscal subsystem's several-notes TXT writer and XML/TXT import, by class name.
    void GerartextoNFeVriasNotas1Click();
    void ImportarXMLNFe1Click();
    QMenu* PopupMenuExplicacao = nullptr;
    QAction* ac_GerarTextoVariasNotas = nullptr;
    QAction* ac_ImportarXMLNFe = nullptr;
    // NFE_SITUACAO for a return code of the tax authority.
    static QString SituacaoPorCStat(int cStat);
    // How a routine settles the note number before its window.
    enum class PassoNumero {
        Envio,       // EmitirNFe, EmitirNFeContingencia, VerificarNFe: No takes the next
        Txt,         // GerarArquivoTXTNFe: No takes the next, the receipt written after success
        Previa,      // PreVisualizarNFe: No stops
        Integrador,  // the integrator's emissions and preview: No stops
    };
    struct NumeroNota {
        bool ok = false;     // false: stop (after its message)
        bool novo = false;   // a new number was taken (recorded in the sequence already)
        QString numero, serie;
    };
    // The kept number after "Nota já com nº" Yes (refused when `envia` and that number and
    // series were authorised already), or a new number of the series
    // SERIE_NFE_PRINCIPAL_EMPRESA, taken, recorded and (but for the TXT) written into the
    // receipt in one step.
    NumeroNota DefinirNumeroNota(PassoNumero passo, bool envia);
    // What a processing window reported (the shared NF-e emission's result).
    using ResultadoNFe = EmissaoNFe::Resultado;
    // Records a window's result in the receipt and stores its XML.
    void GravarResultadoNFe(const ResultadoNFe& res, bool integrador, bool consultaIntegrador = false);
    // The XML in the stored-XML database; on failure a message with the file's name.
    bool GuardarXMLNFe(const QString& situacao, const QString& protocolo, int cStat, const QString& arquivo);

    // ---- correction letters (fiscal/uNFCupom_NFe.cpp), page "Totais / Tributação / NF Referênciada / CC-e"
    QGroupBox* gbCartaCorrecao = nullptr;     // "Carta de Correção da NF-e"
    QTableView* GridCCe = nullptr;            // NUMERO, CARTA_CORRECAO
    QPlainTextEdit* edtCCe = nullptr;         // "Texto da correção"
    QPushButton* BtnInserirCCe = nullptr;
    QPushButton* btnAlterarCCe = nullptr;
    QPushButton* btnExcluirCCe = nullptr;
    QPushButton* sbSalvarCCe = nullptr;
    QPushButton* sbCancelarCCe = nullptr;
    QPushButton* ebEnviarCCe = nullptr;
    void BtnInserirCCeClick();
    void btnAlterarCCeClick();
    void btnExcluirCCeClick();
    void sbSalvarCCeClick();
    void sbCancelarCCeClick();
    void ebEnviarCCeClick();
    void spbVisualizarCCEClick() { VisualizarCCe(); }
    void EnviarCCe();
    void EnviarCCeIntegrador();
    void VisualizarCCe();
    // The letters of the loaded receipt (and "Visualizar CC-e" when there is one).
    void CarregarCartasCorrecao();
    void montaCartaCorrecao(QHBoxLayout* pagina);
    void modoEdicaoCCe(bool editando);

    // ---- the instalments tab (uNFCupom_Parcelas.cpp)
    QTableView* GridVencimentos = nullptr;        // dsVencimento: the receipt's instalments
    QTableView* GridPagamentosVenc = nullptr;     // dsPagamentosVenc: the selected one's payments
    QGroupBox* gbAlterarLancamento = nullptr;     // "Alterar lançamento a receber selecionado"
    QPushButton* sbSalvarAlteacaoVencimentos = nullptr;
    QPushButton* sbPagarAReceber = nullptr;
    // Stores the pending changes of the instalments: the form's alter right, a value not
    // below what was paid, the instalments' total unchanged, one "U" audit row each.
    void sbSalvarAlteacaoVencimentosClick();
    // The receipt's instalments read again (true when it has any) and the payments of the first
    // shown under them; with none, no payments (never those of an instalment seen before).
    bool carregaParcelasEPagamentos();
    // Settles the selected instalment through the settlement dialog.
    void sbPagarAReceberClick();

    // ---- the bank slips of the marked instalments (uNFCupom_Boletos.cpp)
    QPushButton* btnGerarRemessa = nullptr;   // enabled by the three marking buttons
    QPushButton* sbImprimirBoleto = nullptr;
    void sbMarcarClick();
    void sbDesmarcarClick();
    void sbInverterClick();
    // A click in the instalments grid: the clicked one's payments; in "Gerar Boleto" its mark.
    void JvDBUltimGrid2CellClick(int linha, int coluna);
    // Registers the marked instalments at the account the operator picks and writes the
    // remittance file, as one unit (BoletosCupom::GeraRemessa).
    void btnGerarRemessaClick();
    // Prints the slips of the marked registered instalments, each with its own account.
    void sbImprimirBoletoClick();

    // ---- item panel (uNFCupomItens.cpp): the product code, quantity, price, discount,
    // surcharge and total of the item being entered, its read-only tax fields, and
    // "Gravar Item", which stores it at once (mode "I" a new item, "A" the item that
    // "Alterar Item selecionado" loaded).
    QPushButton* bbLocalizaProduto = nullptr;
    QLineEdit* editItemQuantidade = nullptr;
    QLineEdit* editItemValorItem = nullptr;
    QLineEdit* editValorDesconto = nullptr;
    QLineEdit* editValorAcrescimo = nullptr;
    QLineEdit* editItemValorTotal = nullptr;
    QLineEdit* editItemAliqICMS = nullptr;
    QLineEdit* editItemAliqICMS_ST = nullptr;
    QLineEdit* editItemAliqIPI = nullptr;
    QLineEdit* editItemValorIPI = nullptr;
    QLineEdit* editItemNCM = nullptr;
    QLineEdit* editItemCST = nullptr;
    QLineEdit* editCFOP = nullptr;
    QLineEdit* edtRedBaseCalcICMS = nullptr;
    QPushButton* btGravarItem = nullptr;
    QMenu* PopupMenuItens = nullptr;
    int iIDItemAlterado = 0;
    // The referenced receipts of the "Totais / Tributação / NF Referênciada / CC-e" sub-tab.
    QTableView* GridCupomRef = nullptr;
    QPushButton* BitBtn1 = nullptr;   // "Inseir NF-e Ref."
    QPushButton* BitBtn2 = nullptr;   // "Exceluir NF-e Ref."

    void bbLocalizaProdutoClick();
    void PreencherDadosItem();
    void AplicaPercentualFormaPagamento();
    void Verifica_Aplica_Promocao_Vigente();
    void VerificarStatusEstoque();
    void editItemQuantidadeExit();
    void editItemValorItemExit();       // also the discount and the surcharge
    void editItemValorTotalExit();
    void editItemCSTExit();
    void editItemNCMExit();
    void btGravarItemClick();
    void IncluirItem();
    // The DIFAL row of one item; raises an abort after its own message on failure.
    void InserirDifal(int nIdCupomItem, int nIdProduto, Money nValor);
    // ---- item corrections
    void AlterarItem1Click();
    void GridItensKeyDown(int key);
    void AjustarCFOPdoitens1Click();
    void AjustarCSTdosItens1Click();
    void AjustarNCMdosItens1Click();
    void AjustarIDdosItens1Click();
    bool MarcarCupomReaberto();
    // ---- referenced receipts
    void BitBtn1Click();
    void BitBtn2Click();

    // ---- client
    void bbLocalizaClienteClick();
    void DBEditIDClienteKeyPress();       // Enter in the client code
    void sbAnaliseClienteClick();

    // ---- search
    void rgTipoPesquisaClick();
    void FiltrarCupomPorID();
    // The receipt number of the search row (0 when the list is empty).
    int NumeroCupomPesquisa() const;

public Q_SLOTS:
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(int key) override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_excluirExecute() override;
    void ac_visualizarExecute() override;
    void ac_cancelarExecute() override;
    // Gives a new receipt's reserved fiscal number back to the sequence (Cancel, closing the form).
    void DevolveNumeroReservado();
    void ac_salvarExecute() override;
    void ac_nav_primeiroExecute() override;
    void ac_nav_anteriorExecute() override;
    void ac_nav_proximoExecute() override;
    void ac_nav_ultimoExecute() override;
    void bbLocalizarClick() override;
    void GridDblClick() override;
    void sbFiltraIDClick() override;
    void pagConsultaShow() override;
    // The closing's unit, when the closing stores the receipt's pending edits: it runs inside
    // the save's transaction, after the row is applied (see ValidarCupom).
    bool GravaDependentes() override;

private:
    // Runs the fiscal folder's action `nome` on this form (formparts/AcoesFiscaisCupom.h): false,
    // after the message of a module not available, when it is not registered.
    bool acaoFiscal(const QString& nome);
    void montaConsulta();
    void mostraBotoesComDireitos();
    void montaCadastro();
    void FormCreateCupom();
    void abaMudou(int index);
    void navega(void (TClientDataSet::*mover)());
    void carregaCupomDaPesquisa();
    void listaPeriodo(const QDate& inicio, const QDate& fim);
    void mostraTipoComplemento();
    void travaEdicao();
    void abasDoModo(bool mostrar);
    void aplicaCliente(bool pelaConsulta);
    void defineCfopCliente(const QString& uf);
    QString cfopDevolucao();
    void rodaPesquisa();
    // After a closing or a reopening (or its failure): the receipt and its list as stored.
    void recarregaCupom(int idCupom, const QDate& data);
    void lista_Localiza(int idCupom);
    void montaAbaParcelas(QVBoxLayout* aba, QHBoxLayout* botoes);
    // The item panel's widgets and bindings (uNFCupomItens.cpp).
    void montaPainelItens(QVBoxLayout* painel);
    void montaReferenciados();
    void limpaPainelItem();
    // The line total typed in the panel, kept while the panel shows what it gave: the item
    // is then stored with that total.
    std::optional<NFCupomItemCalculo::TTotalDigitado> totalDigitado_;
    NFCupomItemCalculo::TLinhaItem linhaDoPainel();
    void mostraTotalItem();
    void confereDescontoItem();
    bool ajusteAutorizado();
    // After the operator's yes to `pergunta`, runs `ajusta` on each of the receipt's items
    // (the cursor on it, the receipt's id given) in one transaction, reloads the grid and
    // tells `feito`. An item that `ajusta` could not write (false, after its message) undoes
    // every item and tells nothing more.
    void AjustarItens(const QString& pergunta, const QString& feito,
                      const std::function<bool(TClientDataSet& item, int cupomId)>& ajusta);
    Money valorEdit(QLineEdit* e) const;
    void defineEdit(QLineEdit* e, Money v, int casas);

    // The form's settings into the totals, before each of their routines; their values and
    // texts back into the form, after.
    void preparaTotais();
    void mostraTotais();
    void rodaTotais(const std::function<void(TNFCupomTotais&)>& rotina);
    void mostraFrete();

    QString modo_;
    int abaAnterior_ = 0;
    TNFCupomTotais totais_;
    // Set by ValidarCupom for the save it runs: the closing's writes.
    std::function<void()> fechamentoNoSalvar_;
};
