// The client registration of the buffet edition ("Cliente-Buffet"). The query page
// searches the clients into the shared search dataset cdsConsCliente; the register page
// edits one CLIENTE row in cdsCliente on eight tabs: "Cadastro", "Dados Adicionais" and the
// six history tabs of the client ("Filhos", "Acompanhamento", "Agenda Buffet",
// "Histórico Contas a Receber", "Histórico Cheque(s) Cliente", "Pedidos/Contratos").
//
// While a client is included or altered only the first two tabs show. A new client takes
// the defaults of the general settings (type, municipality), the name is also its
// company name (RAZAO) and it is always a person (PF_PJ 'F'); a new client's residential
// address is copied into the commercial and billing blocks left empty.
//
// The booking and order forms complete their client through this form: with
// TDMClient::bModuloEventes_AlterarClientePelaAgenda set (see events/), the form keeps
// the lists the caller positioned, starts altering that client and closes after the
// first save or cancel.
#pragma once

#include <QStringList>
#include <vector>

#include "formparts/uCadTabela.h"

class QCheckBox;
class TCartoesAgenda;
class TPainelAcompanhamentoCliente;
class TPainelChequesCliente;
class TPainelFilhosCliente;
class TPainelReceberCliente;
class QDateEdit;
class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

class TfCadCliente_Buffet : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadCliente_Buffet(QWidget* parent = nullptr);

    enum TabCliente { tabCadastro = 0, tabDadosAdicionais, tabFilhos, tabAcompanhamento, tabAgendaBuffet,
                      tabHistoricoReceber, tabHistoricoCheques, tabPedidos };

    // ---- query page
    QTableView* GridCliente = nullptr;  // over cdsConsCliente
    QCheckBox* chkEmpresaCorrente = nullptr;
    QPushButton* bbAnalisarCliente = nullptr;
    QAction* mnAnalisarCliente = nullptr;

    // ---- register page
    QTabWidget* PageControlCliente = nullptr;
    // tab 0
    TDBEdit* edtID = nullptr;
    TDBComboLookup* cbxClienteTipo = nullptr;
    TDBEdit* edtNome = nullptr;
    TDBEdit* edtEndereco = nullptr;
    TDBEdit* edtNumero = nullptr;
    TDBEdit* edtComplemento = nullptr;
    TDBEdit* edtBairro = nullptr;
    TDBEdit* edtCEP = nullptr;
    TDBComboLookup* cbxMunicipio = nullptr;
    TDBEdit* edtUF = nullptr;
    TDBEdit* edtFone1 = nullptr;
    TDBEdit* edtFone2 = nullptr;
    TDBEdit* edtCelular1 = nullptr;
    TDBEdit* edtCelular2 = nullptr;
    TDBEdit* edtEmail1 = nullptr;
    TDBEdit* edtEmail2 = nullptr;
    TDBMemo* mmoObs = nullptr;
    TDBCheckBoxSN* chkAtivo = nullptr;
    TDBCheckBoxSN* chkVip = nullptr;
    TDBComboLookup* cbxVendedor = nullptr;
    TDBComboValores* cbxSexo = nullptr;
    TDBComboValores* cbxEstCivil = nullptr;
    TDBEdit* edtRG = nullptr;
    TDBEdit* edtExpedicaoRG = nullptr;
    TDBEdit* edtNacionalidade = nullptr;
    TDBEdit* edtCPF = nullptr;
    TDBEdit* edtDtNascimento = nullptr;
    TDBEdit* edtDtCadastro = nullptr;
    TDBEdit* edtDataAlt = nullptr;
    // tab 1
    TDBEdit* edtEnderecoComerc = nullptr;
    TDBEdit* edtNumeroComerc = nullptr;
    TDBEdit* edtComplementoComerc = nullptr;
    TDBEdit* edtBairroComerc = nullptr;
    TDBComboLookup* cbxMunicipioComerc = nullptr;
    TDBEdit* edtUFComerc = nullptr;
    TDBEdit* edtCEPComerc = nullptr;
    TDBEdit* edtEnderecoCobr = nullptr;
    TDBEdit* edtNumeroCobr = nullptr;
    TDBEdit* edtComplementoCobr = nullptr;
    TDBEdit* edtBairroCobr = nullptr;
    TDBComboLookup* cbxMunicipioCobr = nullptr;
    TDBEdit* edtUFCobr = nullptr;
    TDBEdit* edtCEPCobr = nullptr;
    QPushButton* btClonarResidencialComercial = nullptr;
    QPushButton* btClonarResidencialCobranca = nullptr;
    QPushButton* btClonarComercialCobranca = nullptr;
    TDBComboLookup* cbxGrauEscolar = nullptr;
    TDBComboLookup* cbxFormacao = nullptr;
    TDBComboLookup* cbxOcupacao = nullptr;
    TDBCheckBoxSN* chkNaoEnviaSMS = nullptr;
    TDBCheckBoxSN* chkNaoEnviaEmail = nullptr;
    TDBEdit* edtPai = nullptr;
    TDBEdit* edtMae = nullptr;
    TDBEdit* edtProfissao = nullptr;
    TDBEdit* edtRenda = nullptr;
    TDBEdit* edtLimiteCredito = nullptr;
    TDBEdit* edtConjuge = nullptr;
    TDBEdit* edtDtNascConjuge = nullptr;
    TDBEdit* edtDtCasamento = nullptr;
    TDBEdit* edtProfissaoConjuge = nullptr;
    TDBEdit* edtRGConjuge = nullptr;
    TDBEdit* edtExpedicaoRGConjuge = nullptr;
    TDBEdit* edtNacionalidadeConjuge = nullptr;
    TDBEdit* edtCPFConjuge = nullptr;
    TDBComboLookup* cbxPais = nullptr;
    // the history tabs ("Filhos", "Acompanhamento", "Histórico Contas a Receber",
    // "Histórico Cheque(s) Cliente" are the panels both client forms share)
    TPainelFilhosCliente* PainelFilhos = nullptr;
    // Shown on the register tab while the children's tab is hidden: where the children are entered.
    QLabel* lblOndeFilhos = nullptr;
    TPainelAcompanhamentoCliente* PainelAcompanhamento = nullptr;
    TPainelReceberCliente* PainelReceber = nullptr;
    TPainelChequesCliente* PainelCheques = nullptr;
    // the period pickers of the follow-up (the panel's), agenda and order tabs, and the follow-up
    // channel filter (the panel's)
    QDateEdit* dtpAcompanhamentoInicio = nullptr;
    QDateEdit* dtpAcompanhamentoFim = nullptr;
    QDateEdit* dtpAgendaInicio = nullptr;
    QDateEdit* dtpAgendaFim = nullptr;
    QDateEdit* dtpPedidoInicio = nullptr;
    QDateEdit* dtpPedidoFim = nullptr;
    QComboBox* cbxCanalContato = nullptr;
    // "Agenda Buffet"
    QPushButton* btnFiltrarAgenda = nullptr;
    TCartoesAgenda* CartoesAgenda = nullptr;
    // "Pedidos/Contratos"
    QPushButton* btnFiltrarPedidos = nullptr;
    QTableView* GridPedidos = nullptr;
    QLabel* lblQtdPedidos = nullptr;
    QLabel* lblTotalBruto = nullptr;
    QLabel* lblTotalLiquido = nullptr;
    QLabel* lblQtdPedidosNaoFechados = nullptr;
    QLabel* lblTotalBrutoNaoFechados = nullptr;
    QLabel* lblTotalLiquidoNaoFechados = nullptr;
    QPushButton* btnRelPedidos = nullptr;

    // The search fields, in the order of the list, with their columns.
    static const std::vector<std::pair<QString, QString>>& CamposPesquisa();
    // The period pickers, in order.
    std::vector<QDateEdit*> Periodos() const;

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
    void PageControlClienteChange(int index);
    void bbAnalisarClienteClick();
    // Address copies: residential to commercial, residential to billing, commercial to billing.
    void btClonarResidencialComercialClick();
    void btClonarResidencialCobrancaClick();
    void btClonarComercialCobrancaClick();
    // Field exits; false when the field was refused (the focus is back on it).
    bool edtCPFExit();
    bool edtCPFConjugeExit();
    bool edtDataExit(TDBEdit* edit);
    bool MunicipioResidencialExit();
    bool MunicipioBlocoExit(const QString& sufixo);
    // "Agenda Buffet" and "Pedidos/Contratos": the period's bookings and orders of the client.
    bool CarregaAgenda();
    void btnFiltrarAgendaClick();
    bool CarregaPedidos();
    void TotalizaPedidos();
    void btnFiltrarPedidosClick();
    void btnRelPedidosClick();

protected:
    // Refreshes history tab `tab`: when it is shown, or (`navegacao`) when the client changed
    // under it (then only the children, the agenda, the receivables and the orders follow).
    virtual void AtualizaHistorico(int tab, bool navegacao = false);

private:
    TDBEdit* campo(QGridLayout* g, int linha, int coluna, const QString& field, const QString& label, int tamanho,
                   int span = 1);
    void montaCadastro(QWidget* pagina);
    void montaDadosAdicionais(QWidget* pagina);
    void montaAgenda(QWidget* pagina);
    void montaPedidos(QWidget* pagina);
    void abreListas();
    void mostraSomenteCadastro(bool somente);
    void dadosAdicionaisHabilitado(bool on);
    void atualizaQuantidade();
    void ajustaGrade();
    bool consultaVazia() const;
    int idSelecionado() const;
    void carregaSelecionado();
    void navega(void (TClientDataSet::*mover)());
    void copiaEndereco(const QString& de, const QString& para);
    void copiasDeNovoCliente();
    void recusaNoCadastro(const QString& mensagem, QWidget* foco);
    void ufDoMunicipio(const QString& sufixo);
    void normalizaDocumentos();
    QStringList pendenciasExclusao(int idCliente);

    TClientDataSet* cons_ = nullptr;
    TClientDataSet* vendedores_ = nullptr;
    bool conferindoCPF_ = false;
    bool pelaAgenda_ = false;
};
