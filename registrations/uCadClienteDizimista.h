// The general client form ("Cliente") of every edition, opened modally by "&Clientes" of the
// client lookup. The query page searches the current company's clients into cdsConsCliente
// by nine fields; the register page edits one CLIENTE row (cdsCliente) on the fifteen tabs of
// PaginaExtra: "Cadastro" and "Dados Adicionais" hold the record, the others the client's
// history (sales, receivables, cheques, lots, orders, events...), which the edition decides
// to show. While a client is included or altered only the two record tabs show.
//
// A save is refused, with its message and nothing written, by ten checks in a fixed order.
// A saved client is copied into every other company when the setting VER_CLIENTE_EMPRESA
// is 'N' (the client is then "seen" by every company). A client with receivables, cheques,
// receipts, bookings or orders is not deleted.
#pragma once

#include <QStringList>
#include <vector>

#include "formparts/uCadTabela.h"

class QAction;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;
class QVBoxLayout;
class TPainelAcompanhamentoCliente;
class TPainelChequesCliente;
class TPainelEventosCliente;
class TPainelFidelidadeCliente;
class TPainelFilhosCliente;
class TPainelLotesCliente;
class TPainelOrdensServicoCliente;
class TPainelProntuarioCliente;
class TPainelReceberCliente;
class TPainelTratamentosCliente;

class TfCadClienteDizimista : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadClienteDizimista(QWidget* parent = nullptr);

    enum Tab {
        tsCadastro = 0, tsDadosAdicionais, tsFilhos, tsAcompanhamento, tsCupomVenda, tsContasReceber, tsCheques, tsLotes,
        tsOrdemServico, tsTrocas, tsAgendaEventos, tsPedidos, tsTratamentos, tsProntuario, tsFidelidade, kTabs
    };

    // ---- query page
    QTableView* GridCliente = nullptr;
    QLabel* pnlInativos = nullptr;  // the legend "Clientes Inativos"
    QPushButton* bbAnalisarCliente = nullptr;
    QAction* mnAnalisarCliente = nullptr;
    QAction* tbtnAuxiliar = nullptr;  // "Importar"

    // ---- tab "Cadastro"
    TDBEdit* edtID = nullptr;
    TDBComboLookup* cbxClienteTipo = nullptr;
    TDBEdit* edtNome = nullptr;
    TDBEdit* edtRazao = nullptr;
    QRadioButton* rbPessoaFisica = nullptr;
    QRadioButton* rbPessoaJuridica = nullptr;
    TDBEdit* edtEndereco = nullptr;
    TDBEdit* edtNumero = nullptr;
    TDBEdit* edtComplemento = nullptr;
    TDBEdit* edtBairro = nullptr;
    TDBComboLookup* cbxMunicipio = nullptr;
    QToolButton* sbIntegraWebKorva_Municipios = nullptr;
    TDBEdit* edtUF = nullptr;
    TDBEdit* edtCEP = nullptr;
    TDBEdit* edtRG = nullptr;
    TDBEdit* edtExpedicaoRG = nullptr;
    TDBEdit* edtNacionalidade = nullptr;
    TDBEdit* edtCPF = nullptr;
    TDBEdit* edtCNPJ = nullptr;
    TDBEdit* edtIE = nullptr;
    TDBEdit* edtDtNascimento = nullptr;
    TDBEdit* edtLocalNascimento = nullptr;
    TDBEdit* edtFone1 = nullptr;
    TDBEdit* edtFone2 = nullptr;
    TDBEdit* edtCelular1 = nullptr;
    TDBEdit* edtCelular2 = nullptr;
    TDBEdit* edtEmail1 = nullptr;
    TDBEdit* edtEmail2 = nullptr;
    QLabel* lblEmail1 = nullptr;
    TDBComboValores* cbxSexo = nullptr;
    TDBComboValores* cbxEstCivil = nullptr;
    TDBComboLookup* cbxVendedor = nullptr;
    TDBEdit* edtIDVendedor = nullptr;
    TDBMemo* mmoObs = nullptr;
    TDBCheckBoxSN* chkAtivo = nullptr;
    TDBCheckBoxSN* chkVip = nullptr;
    TDBComboLookup* cbxDescontoVip = nullptr;
    QGroupBox* grpImobiliaria = nullptr;
    TDBEdit* edtDtCadastro = nullptr;
    TDBEdit* edtDataAlt = nullptr;
    // ---- tab "Dados Adicionais"
    TDBComboLookup* cbxMunicipioComerc = nullptr;
    TDBComboLookup* cbxMunicipioCobr = nullptr;
    QPushButton* btClonarResidencialComercial = nullptr;
    QPushButton* btClonarResidencialCobranca = nullptr;
    QPushButton* btClonarComercialCobranca = nullptr;
    TDBEdit* edtPai = nullptr;
    TDBEdit* edtMae = nullptr;
    TDBEdit* edtProfissao = nullptr;
    QLabel* lblRenda = nullptr;
    QLabel* lblLimiteCredito = nullptr;
    TDBEdit* edtRenda = nullptr;
    TDBEdit* edtLimiteCredito = nullptr;
    TDBEdit* edtCPFConjuge = nullptr;
    TDBEdit* edtDtNascConjuge = nullptr;
    TDBEdit* edtDtCasamento = nullptr;
    // ---- history tabs (their lists come with them)
    std::vector<QDateEdit*> Periodos;   // the ten period pickers
    QComboBox* cbxCanalContato = nullptr;
    std::vector<int> IDsCanalContato;   // parallel to cbxCanalContato (0 for "Nenhum")
    QWidget* LoteControles = nullptr;   // the lot filter of the receivables tab and "&Quitar/Amortizar"
    QPushButton* btnQuitar = nullptr;           // "&Quitar/Amortizar" (in LoteControles)
    QPushButton* btnRenegociacao = nullptr;     // "&Renegociaçao"
    QPushButton* btnDemonstrativo = nullptr;    // "Demonstrativo de Quitação/Amortização"
    QPushButton* btnRefinanciamento = nullptr;  // "R&efinanciamento"
    QPushButton* btnHistoricoRefinanciamento = nullptr;
    TPainelFilhosCliente* PainelFilhos = nullptr;
    TPainelAcompanhamentoCliente* PainelAcompanhamento = nullptr;
    TPainelReceberCliente* PainelReceber = nullptr;
    TPainelChequesCliente* PainelCheques = nullptr;
    TPainelLotesCliente* PainelLotes = nullptr;
    TPainelOrdensServicoCliente* PainelOrdensServico = nullptr;
    TPainelEventosCliente* PainelAgenda = nullptr;
    TPainelEventosCliente* PainelPedidos = nullptr;
    TPainelTratamentosCliente* PainelTratamentos = nullptr;
    TPainelProntuarioCliente* PainelProntuario = nullptr;
    TPainelFidelidadeCliente* PainelFidelidade = nullptr;
    // ---- sales ("Histórico Cupom de Venda") and exchanges ("Histórico Trocas/Devoluções"):
    // one receipt list, the totals written into both panels.
    struct AbaCupons {
        QDateEdit* dtpInicio = nullptr;
        QDateEdit* dtpFim = nullptr;
        QPushButton* btnFiltrar = nullptr;
        QTableView* Grid = nullptr;
        QLabel* lblQtd = nullptr;
        QLabel* lblTotalBruto = nullptr;
        QLabel* lblTotalLiquido = nullptr;
        QLabel* lblQtdNaoFechados = nullptr;
        QLabel* lblTotalBrutoNaoFechados = nullptr;
        QLabel* lblTotalLiquidoNaoFechados = nullptr;
        QPushButton* btnRelatorio = nullptr;  // "Relatório Resumido no Período"
    };
    AbaCupons Vendas;
    AbaCupons Trocas;
    // ---- exchange credit (group "  Trocas : " of "Dados Adicionais")
    QGroupBox* grpTrocas = nullptr;
    QLabel* lblValorHaver = nullptr;
    QLabel* lblValorHaverUsado = nullptr;
    QLabel* lblSaldoHaver = nullptr;
    QPushButton* btnZerarHaver = nullptr;  // "Zerar o Haver"

    // The search fields, in the order of the list, with their columns.
    static const std::vector<std::pair<QString, QString>>& CamposPesquisa();
    // The tabs shown by the edition switches (empty: the CRM edition changes nothing).
    static std::vector<int> AbasDaEdicao(bool* mudaNada = nullptr);
    // The ten checks of a save, in order: the message after "Atenção...\n".
    static const QStringList& Verificacoes();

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
    void PaginaExtraChange(int index);
    void bbAnalisarClienteClick();
    void tbtnAuxiliarClick();
    void sbIntegraWebKorva_MunicipiosClick();
    void btClonarResidencialComercialClick();
    void btClonarResidencialCobrancaClick();
    void btClonarComercialCobrancaClick();
    // The person-type handling ("Pessoa Fisica" / "Pessoa Juridica").
    void TipoPessoaChange();
    // Field exits; false when the field was refused (the focus is back on it).
    bool edtCPFExit();
    bool edtCNPJExit();
    bool edtCPFConjugeExit();
    bool edtDataExit(TDBEdit* edit);
    void edtNomeExit();
    bool MunicipioResidencialExit();
    // The receipts of the client (TIPO_OPERACAO 'C' sales, 'T' exchanges) in the tab's period.
    void FiltraCupons(int tab);
    void GridCuponsDblClick(int tab);
    void btnRelCuponsClick(int tab);
    // The exchange credit of the selected client in the current company.
    void CarregaHaver();
    void btnZerarHaverClick();
    // The tab set-up of the edition (after creation, a save and a cancel).
    void ConfiguraAbasEdicao();

protected:
    // Refreshes the history tab that is showing (the history tabs fill it).
    virtual void AtualizaHistorico(int tab);

private:
    TDBEdit* campo(QGridLayout* g, int linha, int coluna, const QString& field, const QString& label, int tamanho, int span = 1);
    void montaCadastro(QWidget* pagina);
    void montaDadosAdicionais(QWidget* pagina);
    void montaHistoricos();
    void montaCupons(int tab, QVBoxLayout* v);
    void montaHaver(QVBoxLayout* v);
    void totalizaCupons();
    AbaCupons& aba(int tab) { return tab == tsTrocas ? Trocas : Vendas; }
    void abreListas();
    void mostraSomente(const std::vector<int>& abas);
    void modoCadastro();
    void modoHistorico();
    void ajustaGrade();
    bool consultaVazia() const;
    int idSelecionado() const;
    // The stored client the register page shows; 0 while none (or a new one being included).
    int idNaTela() const;
    bool carregaSelecionado();
    void navega(void (TClientDataSet::*mover)());
    void copiaEndereco(const QString& de, const QString& para);
    void copiasDeNovoCliente();
    void recusaNoCadastro(const QString& mensagem, QWidget* foco);
    void atualizaQuantidade();
    QStringList pendenciasExclusao(int idCliente);
    bool documentoExit(TDBEdit* edit, bool cnpj, bool procuraDuplicado);

    TClientDataSet* cons_ = nullptr;
    TClientDataSet* vendedores_ = nullptr;
    bool pelaAgenda_ = false;
    bool conferindo_ = false;
    bool tipoColunaVisivel_ = false;
};

// Opens the general client form modally with `owner` as its owner (the lookup's "&Clientes").
void AbreCadastroClientes(QWidget* owner);
