// The suppliers ("Fornecedor", FORNECEDOR: shared by every company). The query page lists
// them in the light list cdsConsFornecedor; the register page edits one supplier at a time
// in cdsFornecedor, loaded by ID from the list row whenever it is needed. Beside its data
// ("Cadastro", "Dados Adicionais") the register page shows the supplier's follow-up
// contacts, incoming invoices, payables with their payments, purchase orders (not yet) and
// the turnover of its products, all of the current company; those tabs hide while the
// supplier is included or altered.
//
// A supplier keeps its registration date (DTCADASTRO) from its first save. A supplier that
// has invoices, payables or products is not deleted.
#pragma once

#include <vector>

#include "data/SqlFragment.h"
#include "formparts/uCadTabela.h"

class QAction;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;

class TfCadFornecedor : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadFornecedor(QWidget* parent = nullptr);

    enum TabFornecedor { tabCadastro = 0, tabDadosAdicionais, tabAcompanhamento, tabNotas, tabPagar, tabPedidos, tabProdutos };
    enum VisaoPagar { vpSaldo = 0, vpSaldado, vpTudo };

    // ---- query page
    QTableView* GridFornecedor = nullptr;  // over cdsConsFornecedor

    // ---- register page
    QTabWidget* PageControlFornecedor = nullptr;
    // "Cadastro"
    TDBEdit* edtID = nullptr;
    TDBComboLookup* cbxTipoFornecedor = nullptr;
    TDBCheckBoxSN* chkOptSimples = nullptr;
    TDBEdit* edtNomeFantasia = nullptr;
    TDBEdit* edtRazaoSocial = nullptr;
    TDBEdit* edtEndereco = nullptr;
    TDBEdit* edtNumero = nullptr;
    TDBEdit* edtComplemento = nullptr;
    TDBEdit* edtBairro = nullptr;
    TDBComboLookup* cbxMunicipio = nullptr;
    TDBEdit* edtUF = nullptr;
    TDBEdit* edtCEP = nullptr;
    QToolButton* sbIntegraMunicipio = nullptr;
    QRadioButton* rbPessoaFisica = nullptr;
    QRadioButton* rbPessoaJuridica = nullptr;
    TDBEdit* edtCPF = nullptr;
    TDBEdit* edtRG = nullptr;
    TDBComboValores* cbxEstCivil = nullptr;
    TDBEdit* edtCNPJ = nullptr;
    TDBEdit* edtInsMunicipal = nullptr;
    TDBEdit* edtInsEstadual = nullptr;
    TDBMemo* mmoObs = nullptr;
    TDBEdit* edtDataAlt = nullptr;
    TDBEdit* edtDtCadastro = nullptr;
    TDBEdit* edtFone1 = nullptr;
    TDBEdit* edtFone2 = nullptr;
    TDBEdit* edtFax1 = nullptr;
    TDBEdit* edtFax2 = nullptr;
    TDBEdit* edtCelular1 = nullptr;
    TDBEdit* edtCelular2 = nullptr;
    QLabel* lblEmail1 = nullptr;
    TDBEdit* edtEmail1 = nullptr;
    TDBEdit* edtEmail2 = nullptr;
    TDBEdit* edtContato1 = nullptr;
    TDBEdit* edtContato2 = nullptr;
    TDBEdit* edtContato3 = nullptr;
    TDBEdit* edtPlanoConta = nullptr;
    QToolButton* sbPlanoConta = nullptr;
    QLineEdit* edtPlanoContaDescricao = nullptr;
    // "Dados Adicionais"
    TDBComboLookup* cbxPais = nullptr;
    TDBComboLookup* cbxRamoAtividade = nullptr;
    TDBComboLookup* cbxRamoAtuacao = nullptr;
    TDBCheckBoxSN* chkNaoEnviaEmail = nullptr;
    TDBCheckBoxSN* chkNaoEnviaSMS = nullptr;
    QGroupBox* gbConjuge = nullptr;
    // The header line "Fornecedor :" of each working tab (tabs 2 to 6).
    std::vector<QLabel*> lblCabecalho;
    // "Acompanhamento"
    QDateEdit* dtpAcompInicio = nullptr;
    QDateEdit* dtpAcompFim = nullptr;
    QComboBox* cbxFiltroCanal = nullptr;
    std::vector<int> IDsCanalContato;  // parallel to cbxFiltroCanal (0 for "Nenhum")
    QComboBox* cbxFiltroMotivo = nullptr;
    QComboBox* cbxFiltroMotivoTipo = nullptr;
    QPushButton* btnFiltrarAcomp = nullptr;
    QPushButton* btnInserirAcomp = nullptr;
    QPushButton* btnAlterarAcomp = nullptr;
    QPushButton* btnExcluirAcomp = nullptr;
    QTableView* GridAcompanhamento = nullptr;
    QLabel* lblQtdConversas = nullptr;
    QPlainTextEdit* mmoConversa = nullptr;
    QPushButton* btnRelAcompanhamento = nullptr;
    // "Histórico de Notas"
    QDateEdit* dtpNotaInicio = nullptr;
    QDateEdit* dtpNotaFim = nullptr;
    QPushButton* btnFiltrarNotas = nullptr;
    QTableView* GridNotas = nullptr;
    QLabel* lblQtdNotas = nullptr;
    QLabel* lblTotalBruto = nullptr;
    QLabel* lblTotalLiquido = nullptr;
    QLabel* lblQtdNaoFechadas = nullptr;
    QLabel* lblTotalBrutoNaoFechadas = nullptr;
    QLabel* lblTotalLiquidoNaoFechadas = nullptr;
    QPushButton* btnRelNotas = nullptr;
    // "Contas a Pagar / Faturas"
    QPushButton* btnInserirPagar = nullptr;
    QPushButton* btnAlterarPagar = nullptr;
    QPushButton* btnExcluirPagar = nullptr;
    QPushButton* btnMostrarSaldo = nullptr;
    QPushButton* btnMostrarSaldado = nullptr;
    QPushButton* btnMostrarTudo = nullptr;
    QPushButton* btnPagar = nullptr;
    QTableView* GridPagar = nullptr;
    QAction* ac_recalcular = nullptr;
    QLabel* lblTotaisPagar = nullptr;
    QTableView* GridPagamentos = nullptr;
    QPushButton* btnEstornar = nullptr;
    QPushButton* btnRecibo = nullptr;
    // "Produtos do Fornecedor"
    QDateEdit* dtpGiroInicio = nullptr;
    QDateEdit* dtpGiroFim = nullptr;
    QPushButton* btnExecutarGiro = nullptr;
    QTableView* GridGiro = nullptr;
    QLabel* lblQtdProdutos = nullptr;
    QLabel* lblTotalEstoque = nullptr;
    QLabel* lblTotalCustoEstoque = nullptr;
    QPushButton* btnRelGiro = nullptr;

    // The search fields, in the order of the list, with their columns.
    static const std::vector<std::pair<QString, QString>>& CamposPesquisa();
    // The view of the payables shown last.
    VisaoPagar VisaoPagarAtual() const { return visaoPagar_; }

public Q_SLOTS:
    void FormShow() override;
    void FormClose() override;
    void bbLocalizarClick() override;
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
    void GridDblClick() override;
    void PageControlFornecedorChange(int index);
    // Field exits; false when the field was refused (the focus is back on it).
    bool edtNomeFantasiaExit();
    bool edtCNPJExit();
    bool edtCPFExit();
    bool MunicipioExit();
    void PessoaChange();
    void sbPlanoContaClick();
    void sbIntegraMunicipioClick();
    // "Acompanhamento"
    void CarregaAcompanhamento();
    void btnFiltrarAcompClick();
    void btnInserirAcompClick();
    void btnAlterarAcompClick();
    void editaAcompanhamento(bool inserir);
    void btnExcluirAcompClick();
    void btnRelAcompanhamentoClick();
    // "Histórico de Notas"
    void CarregaNotas();
    void btnRelNotasClick();
    void GridNotasDblClick();
    // "Contas a Pagar / Faturas"
    void MostraPagar(VisaoPagar visao);
    void CarregaPagamentos();
    void btnInserirPagarClick();
    void btnAlterarPagarClick();
    void btnExcluirPagarClick();
    void btnPagarClick();
    void btnEstornarClick();
    void btnReciboClick();
    void ac_recalcularExecute();
    // "Produtos do Fornecedor"
    void btnExecutarGiroClick();
    void btnRelGiroClick();

private:
    TDBEdit* campo(QGridLayout* g, int linha, int coluna, const QString& field, const QString& label, int tamanho, int span = 1);
    void montaCadastro(QWidget* pagina);
    void montaDadosAdicionais(QWidget* pagina);
    void montaAcompanhamento(QWidget* pagina);
    void montaNotas(QWidget* pagina);
    void montaPagar(QWidget* pagina);
    void montaPedidos(QWidget* pagina);
    void montaProdutos(QWidget* pagina);
    QLabel* cabecalho(QWidget* pagina);
    void ajustaGrade();
    void atualizaQuantidade();
    void aplicaRegraAbas();
    void mostraAbasEdicao(bool mostrar);
    void atualizaCabecalhos();
    void atualizaAba(int index);
    bool consultaVazia() const;
    int idFornecedor() const;
    QString textoFornecedor(const char* campo) const;
    void carregaSelecionado();
    void mostraPlanoConta(const QVariant& id);
    void aplicaPessoa();
    void navega(void (TClientDataSet::*mover)());
    void recusaNoCadastro(const QString& mensagem, QWidget* foco);
    bool documentoExiste(TDBEdit* edit, const QString& coluna, int digitos, const QString& mascara, const QString& invalido);
    QStringList pendenciasExclusao(int id);
    SqlFragment condicoesAcompanhamento() const;
    void reposicionaPagar(int id);
    void totalizaNotas();
    void totalizaGiro();

    TClientDataSet* cons_ = nullptr;
    VisaoPagar visaoPagar_ = vpSaldo;
    bool conferindo_ = false;
};
