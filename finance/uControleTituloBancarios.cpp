/*
 * Runs the form that anticipates open receivables with a bank and lists the resulting operations
 * of a period. Localizar fills the operations list and its totals. From there a new operation goes
 * through Filtrar, the marks and ac_salvarExecute, while an existing one is loaded by
 * MostraOperacao and can be undone by Estornar. Both tabs work on one shared title dataset, so
 * loading an operation replaces the titles found for selection, and the marked IDs must be read
 * before that. The visible tab decides which of its two paths ac_salvarExecute takes.
 */
#include "finance/uControleTituloBancarios.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/ControlesFinanca.h"
#include "finance/DepositosAntecipacoes.h"
#include "formparts/MarcacaoLista.h"
#include "finance/uAntecipacaoRecebeiveis.h"
#include "platform/Cursor.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/DataSetTableModel.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/uConsultaVendedor.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosFinanceiros.h"

namespace ucontroletitulobancarios {

// Brings the application forward before the message, so that the box does not open behind another
// window.
void avisoTit(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(texto);
}

QString dataTit(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

TClientDataSet* listaTit() { return DMClient2->cdsConsulta_Titulo_Bancario; }

// Picks the column used for the client's name from a configuration flag. Both loads of the title
// list pass it on, so a client appears under the same name when selecting and when viewing.
QString nomeTit()
{
    return ConfigGerais::Flag(QStringLiteral("CONTA_RECEBER_VER_RAZAO")) ? QStringLiteral("RAZAO") : QStringLiteral("NOME");
}

// What a title counts for in every total, mark and band: what the client owes on it (for an
// anticipated one, what was owed when the bank advanced it), not its face value.
const QString kValorTit = QStringLiteral("xValor_Titulo");

// Columns of the selection tab, in display order. It ends with xCheck, the mark column, which the
// operation tab leaves out because nothing is selected there.
const QStringList kColunasSelecaoTit = {QStringLiteral("DT_VENCIMENTO"), QStringLiteral("DT_EMISSAO"), QStringLiteral("PRAZO"),
                                         QStringLiteral("NOME"), QStringLiteral("CPF"), QStringLiteral("CNPJ"),
                                         QStringLiteral("NUM_DOCUMENTO"), QStringLiteral("xParcelaDe"), QStringLiteral("xValor"),
                                         QStringLiteral("xSaldoAPagar"), QStringLiteral("xCheck")};
// Columns of a recorded operation: the interest, the net value and the anticipation's own term
// take the place of the open balance and the mark shown when selecting.
const QStringList kColunasOperacaoTit = {QStringLiteral("DT_VENCIMENTO"), QStringLiteral("DT_EMISSAO"), QStringLiteral("xParcelaDe"),
                                          QStringLiteral("NOME"), QStringLiteral("CPF"), QStringLiteral("CNPJ"),
                                          QStringLiteral("xValor"), QStringLiteral("xValor_Titulo"), QStringLiteral("TAXA_JUROS"),
                                          QStringLiteral("xValor_Juros"),
                                          QStringLiteral("xValorLiquidoAntecipacao"), QStringLiteral("PRAZO"),
                                          QStringLiteral("PRAZO_ANTECIPACAO"), QStringLiteral("NUM_DOCUMENTO"),
                                          QStringLiteral("NUM_CONTA"), QStringLiteral("NOSSO_NUMERO")};
// Titles shared by both column lists above. A column without a pair here, such as CPF, TAXA_JUROS
// or NOSSO_NUMERO, gets no title from this table; a new column needs its pair added here.
const std::vector<std::pair<const char*, const char*>> kRotulosTit = {
    {"DT_VENCIMENTO", "Dt.Vencimento"}, {"DT_EMISSAO", "Dt.Emissão"}, {"PRAZO", "Prazo"}, {"NOME", "Cliente"},
    {"NUM_DOCUMENTO", "Nº Documento"}, {"xParcelaDe", "Parcela"}, {"xValor", "Valor"}, {"xSaldoAPagar", "Saldo"},
    {"xCheck", "Marcar"}, {"xValor_Titulo", "Vl.Antecipado"}, {"xValor_Juros", "Valor Juros"}, {"xValorLiquidoAntecipacao", "Vl.Liquido"},
    {"NUM_CONTA", "Nº Conta"}};

}  // namespace ucontroletitulobancarios

namespace uct = ucontroletitulobancarios;
namespace da = DepositosAntecipacoes;

// Reuses the cheque dialog whole, with its password step and its bConfirmado result; just the
// captions change. Estornar therefore fills lbNumCheque with the title's document number.
TfControleTituloBancariosItemEstorno::TfControleTituloBancariosItemEstorno(QWidget* parent)
    : TfControleChequeExternoItemEstorno(parent)
{
    setObjectName(QStringLiteral("fControleTituloBancariosItemEstorno"));
    RotulosTitulo();
}

// Adapts the inherited query page to a period search, builds the two tabs on the edit page,
// connects the buttons and runs the first search. The order matters near the end: Localizar reads
// the date fields and writes the total labels, so both must exist by then.
TfControleTituloBancarios::TfControleTituloBancarios(QWidget* parent) : TfFormControleOperacoes(parent)
{
    setObjectName(QStringLiteral("fControleTituloBancarios"));
    setWindowTitle(QStringLiteral("Controle de Titulos Bancários"));
    bNaoAbrirDsPrincipal = true;
    SetDsPrinc(DMClient2->cdsControle_Titulo_Bancario);
    GridColunas({QStringLiteral("DATAOPERACAO"), QStringLiteral("TIPOOPERACAO"), QStringLiteral("NOMEBANCO"),
                 QStringLiteral("AGENCIA"), QStringLiteral("NUM_CONTA"), QStringLiteral("xQuantidadeTitulos"),
                 QStringLiteral("xValorBruto_Ant"), QStringLiteral("xValorLiquido_Ant"), QStringLiteral("xDesagio")});
    FixaColunasTituladas(Grid, DMClient2->cdsControle_Titulo_Bancario,
                                    {{"DATAOPERACAO", "Data Operação"}, {"TIPOOPERACAO", "Tipo Operação"}, {"NOMEBANCO", "Banco"},
                                     {"AGENCIA", "Agência"}, {"NUM_CONTA", "Nº da Conta"}, {"xQuantidadeTitulos", "Qtd.Títulos"},
                                     {"xValorBruto_Ant", "Valor Bruto"}, {"xValorLiquido_Ant", "Valor Liquido"},
                                     {"xDesagio", "% Deságio"}});
    // Deleting is not offered here, and the override of its action is empty. An operation is
    // undone through Estornar instead.
    ac_excluir->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{cbxCampos, cboxTipoConsulta, edtPesquisa, lblFiltro, LProximoPacote,
                                                      painelConsRapida})
        if (w) w->hide();

    // The cast is unchecked, so the base form must keep giving pagConsulta a QVBoxLayout. The
    // period row is then inserted at position 0, above the inherited content.
    auto* con = static_cast<QVBoxLayout*>(pagConsulta->layout());
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período de :"), pagConsulta));
    dtpInicioCons = controles_financa::CampoData(pagConsulta, "dtpInicioCons");
    periodo->addWidget(dtpInicioCons);
    periodo->addWidget(new QLabel(QStringLiteral("à"), pagConsulta));
    dtpFimCons = controles_financa::CampoData(pagConsulta, "dtpFimCons");
    periodo->addWidget(dtpFimCons);
    periodo->addStretch();
    con->insertLayout(0, periodo);
    auto* rodape = new QGridLayout;
    // Puts the caption at column c and its value at c + 1, which is why the calls below step
    // through columns 1, 3 and 5; column 0 of the first row holds the report button. The created
    // label is stored in `totais`, where TotalizaOperacoes finds it.
    auto par = [&](int r, int c, const QString& rot, QLabel*& lab, const char* nome) {
        rodape->addWidget(new QLabel(rot, pagConsulta), r, c);
        lab = controles_financa::RotuloValor(pagConsulta, nome);
        rodape->addWidget(lab, r, c + 1);
    };
    sbRelatorioControle = controles_financa::Botao(pagConsulta, "sbRelatorioControle", QStringLiteral("Relatório do Período"));
    rodape->addWidget(sbRelatorioControle, 0, 0);
    par(0, 1, QStringLiteral("Total Quantidade :"), totais.quantidade, "lbTotalQuantidade");
    par(0, 3, QStringLiteral("Total Operações :"), totais.operacoes, "lbTotalOperacoes");
    par(1, 1, QStringLiteral("Total Valor Bruto :"), totais.bruto, "lbTotalBruto");
    par(1, 3, QStringLiteral("Total Valor Liquido :"), totais.liquido, "lbTotalLiquido");
    par(1, 5, QStringLiteral("Média deságio financeiro :"), totais.desagio, "lbMediaDesagio");
    con->addLayout(rodape);

    GroupBox1->hide();
    PaginaExtra->hide();
    pcTitulos = new QTabWidget(pagCadastro);
    pcTitulos->setObjectName(QStringLiteral("pcTitulos"));
    pagCadastro->layout()->addWidget(pcTitulos);
    // One dataset serves both panels. Filtrar fills it with open titles and MostraOperacao with
    // anticipated ones, so whichever ran last determines what either grid holds.
    TClientDataSet* lista = uct::listaTit();
    tsAntecipar = new TPainelSelecao(pcTitulos, lista, {QStringLiteral("Dt.Vencimento"), QStringLiteral("Dt.Emissão")}, true,
                                     QStringLiteral("Data da Antecipação :"));
    tsAntecipacao = new TPainelOperacao(pcTitulos, lista, QStringLiteral("Data Antecipado :"),
                                        QStringLiteral("Estornar Antecipação Selecionada"), QStringLiteral("Total Antecipado :"),
                                        true);
    pcTitulos->addTab(tsAntecipar, QStringLiteral("Antecipar Títulos"));
    pcTitulos->addTab(tsAntecipacao, QStringLiteral("Antecipação"));

    // Filtrar, Estornar and RelatorioPeriodo can end in Abort(), so they are called through
    // RunHandler. An exception must not escape into Qt's signal delivery. The marking buttons have
    // no such exit and are called directly.
    connect(tsAntecipar->sbFiltrar, &QPushButton::clicked, this, [this] { RunHandler([this] { Filtrar(); }); });
    connect(tsAntecipar->sbMarcar, &QPushButton::clicked, this, [this] { marca(0); });
    connect(tsAntecipar->sbDesmarcar, &QPushButton::clicked, this, [this] { marca(1); });
    connect(tsAntecipar->sbInverter, &QPushButton::clicked, this, [this] { marca(2); });
    connect(tsAntecipar, &TPainelSelecao::marcou, this,
            [this] { tsAntecipar->TotalizaMarcacao(uct::kValorTit, QStringLiteral("0")); });
    // When the chooser returns nothing, the code and the name stay as they were, so an earlier
    // filter survives a cancelled choice.
    connect(tsAntecipar->sbCliente, &QPushButton::clicked, this, [this] {
        if (auto c = EscolheCliente(this)) {
            tsAntecipar->edtCliente->setText(QString::number((*c)[QStringLiteral("ID")].toInt()));
            tsAntecipar->lbCliente->setText((*c)[QStringLiteral("NOME")].toString());
        }
    });
    connect(tsAntecipar->sbVendedor, &QPushButton::clicked, this, [this] {
        TfConsultaVendedor consulta(this);
        if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOME")})) {
            tsAntecipar->edtVendedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
            tsAntecipar->lbVendedor->setText((*v)[QStringLiteral("NOME")].toString());
        }
    });
    connect(tsAntecipacao->sbEstornar, &QPushButton::clicked, this, [this] { RunHandler([this] { Estornar(false); }); });
    connect(tsAntecipacao->sbEstornarTodos, &QPushButton::clicked, this, [this] { RunHandler([this] { Estornar(true); }); });
    connect(sbRelatorioControle, &QPushButton::clicked, this, [this] { RunHandler([this] { RelatorioPeriodo(); }); });

    // Both dates are set to the same day before Localizar runs. Its range check therefore passes;
    // otherwise its Abort() would leave the constructor halfway.
    dtpInicioCons->setDate(Clock::Today());
    dtpFimCons->setDate(Clock::Today());
    Localizar();
    estado(false);
}

// Fills the document type filter. "Nenhum" carries 0, which Filtrar takes as no restriction, and
// the types carry their own ID. If the query fails, "Nenhum" is still there and the search works
// without this filter.
void TfControleTituloBancarios::carregaDocumentos()
{
    QComboBox* c = tsAntecipar->cboDocumento;
    c->clear();
    c->addItem(QStringLiteral("Nenhum"), 0);
    QSqlQuery q(DMServer->Conexao());
    if (q.exec(QStringLiteral("select ID, DESCRICAO from TIPODOCUMENTO order by DESCRICAO")))
        while (q.next()) c->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    c->setCurrentIndex(0);
}

// Puts the form back to its starting state each time it is shown: empty selection, fresh accounts
// and document types, query page in front. It does not search again; the totals are computed from
// the list the last Localizar left.
void TfControleTituloBancarios::FormShow()
{
    TfFormBase::FormShow();
    pcTitulos->setCurrentWidget(tsAntecipacao);
    carregaDocumentos();
    tsAntecipar->Limpa();
    tsAntecipar->CarregaContas();
    MostraPaginaConsulta();
    estado(false);
    TotalizaOperacoes(*DsPrinc(), QStringLiteral("QUANTIDADETITULOS"), totais);
}

void TfControleTituloBancarios::bbLocalizarClick() { Localizar(); }

// Loads the operations of the period for the current company and recomputes the totals. With an
// inverted range it stops before the query, so the previous list and totals stay on screen. Equal
// dates are accepted and mean a single day.
void TfControleTituloBancarios::Localizar()
{
    if (dtpFimCons->date() < dtpInicioCons->date()) {
        uct::avisoTit(QStringLiteral("Atenção...\nA data inicial deve ser menor ou igual a data final."));
        dtpInicioCons->setFocus();
        Abort();
    }
    DMClient2->SelecionarControle_Titulos_Bancario_Periodo(dtpInicioCons->date(), dtpFimCons->date(), SqlFragment(),
                                                           DMClient ? DMClient->idEmpresa_DM : 0);
    DsPrinc()->First();
    TotalizaOperacoes(*DsPrinc(), QStringLiteral("QUANTIDADETITULOS"), totais);
}

// Leaves one tab visible. This also steers ac_salvarExecute, which looks at the current tab to
// tell a new operation from an existing one. The current tab is set last because hiding the
// current one makes Qt move to another.
void TfControleTituloBancarios::mostraAba(QWidget* aba)
{
    for (int i = 0; i < pcTitulos->count(); ++i) pcTitulos->setTabVisible(i, pcTitulos->widget(i) == aba);
    pcTitulos->setCurrentWidget(aba);
}

void TfControleTituloBancarios::ac_incluirExecute()
{
    MostraPaginaCadastro();
    mostraAba(tsAntecipar);
    // Before the first filter the list has only its calculated columns: those of the list, titled.
    MostraColunasTituladas(tsAntecipar->grid, uct::listaTit(), uct::kColunasSelecaoTit, uct::kRotulosTit);
    estado(true);
}

// Searches the titles that can still be anticipated: not flagged yet and with a balance above
// zero. A title of 1000 with 20 of fine, 10 of interest, 30 of discount and 400 paid has 600 open
// and is listed; with 1000 paid it reaches 0 and is left out.
void TfControleTituloBancarios::Filtrar()
{
    TPainelSelecao* p = tsAntecipar;
    if (p->dtpFim->date() < p->dtpInicio->date()) {
        uct::avisoTit(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        p->dtpInicio->setFocus();
        Abort();
    }
    // This is a warning and not a stop: the search goes on after the message. It appears when the
    // anticipation date is later than the first day of the searched period.
    if (p->dtpData->date() > p->dtpInicio->date()) {
        BringApplicationToFront();
        Dialogs().MessagePanel(QStringLiteral("AVISO... Data inicio do período menor que data da Antecipação!!!\n"
                                              "(Pode ocorrer de problemas no calculo de prazo e juros.)"),
                               QGuiApplication::applicationDisplayName(), QStringLiteral("Modulo - ANTECIPAÇÃO RECEBIVEIS"),
                               0xFFFF00);
    }
    // Values travel as parameters and the SQL text holds none of them. Without a client data
    // module the company is 0.
    SqlFragment c(QStringLiteral(" and LANCAMENTO_A_RECEBER.ID_EMPRESA = ?"), {DMClient ? DMClient->idEmpresa_DM : 0});
    // "*" means every client, and the seller filter below follows the same convention. Any other
    // text is converted with toInt, so text that is not a number becomes 0 and searches for ID 0.
    if (p->edtCliente->text().trimmed() != QLatin1String("*"))
        c.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.ID_CLIENTE = ?"), p->edtCliente->text().trimmed().toInt());
    if (p->edtVendedor->text().trimmed() != QLatin1String("*"))
        c.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.ID_VENDEDOR = ?"), p->edtVendedor->text().trimmed().toInt());
    // An empty flag counts as not anticipated.
    c.sql += QStringLiteral(" and coalesce(LANCAMENTO_A_RECEBER.ANTECIPADO, 'N') <> 'S'"
                            " and (coalesce(LANCAMENTO_A_RECEBER.VALOR, 0) + coalesce(LANCAMENTO_A_RECEBER.TOTAL_MULTA, 0)"
                            " + coalesce(LANCAMENTO_A_RECEBER.TOTAL_JUROS, 0) - coalesce(LANCAMENTO_A_RECEBER.TOTAL_DESCONTO, 0)"
                            " - coalesce(LANCAMENTO_A_RECEBER.TOTAL_PAGO, 0)) > 0");
    const int tipo = p->cboDocumento->currentData().toInt();
    if (tipo > 0) c.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.ID_TIPO_DOCUMENTO = ?"), tipo);
    // The column name is joined into the ORDER BY text, where a parameter cannot stand. It is
    // chosen between two literals, so no typed text reaches the SQL.
    const QString coluna = p->DataEscolhida() == 0 ? QStringLiteral("DT_VENCIMENTO") : QStringLiteral("DT_EMISSAO");
    Dialogs().ProgressShown(QStringLiteral("Aguarde... iniciando processo de pesquisa."), QStringLiteral("executando..."));
    DMClient2->SelecionarTitulo_Bancario_Periodo(coluna, p->dtpInicio->date(), p->dtpFim->date(), c,
                                                 SqlFragment(QStringLiteral(" order by LANCAMENTO_A_RECEBER.") + coluna),
                                                 uct::nomeTit());
    Dialogs().ProgressClosed(QStringLiteral("Aguarde... iniciando processo de pesquisa."));
    p->MostraColunas(uct::kColunasSelecaoTit, uct::kRotulosTit);
    p->Totaliza(uct::kValorTit);
}

// Applies one marking action to the whole list: 0 marks all, 1 clears all and any other value
// inverts. Nothing happens before the first search has opened the dataset. The marked total is
// recomputed at the end because this path changes many rows at once.
void TfControleTituloBancarios::marca(int acao)
{
    TClientDataSet* ds = tsAntecipar->ds;
    if (!ds->Active()) return;
    MarcacaoLista::Marca(*ds, acao == 0 ? MarcacaoLista::Acao::Todos
                              : acao == 1 ? MarcacaoLista::Acao::Nenhum : MarcacaoLista::Acao::Inverter);
    tsAntecipar->TotalizaMarcacao(uct::kValorTit, QStringLiteral("0.0"));
}

// Loads one operation, identified by company, account and date, into the shared title list and
// shows its tab. Account and date stay with the panel, because Estornar and ac_salvarExecute read
// them back to reload the same operation. `alterar` decides whether the reversal buttons can be
// used.
void TfControleTituloBancarios::MostraOperacao(int idConta, const QDate& data, bool alterar)
{
    TPainelOperacao* p = tsAntecipacao;
    p->data = data;
    p->MostraConta(idConta);
    tsAntecipar->SelecionaConta(idConta);
    p->lbData->setText(uct::dataTit(data));
    MostraPaginaCadastro();
    mostraAba(p);
    SqlFragment c(QStringLiteral(" and LANCAMENTO_A_RECEBER.ID_EMPRESA = ? and LANCAMENTO_A_RECEBER.ANTECIPADO = 'S'"
                                 " and LANCAMENTO_A_RECEBER_ANTECIPADO.ID_BANCO_CONTA = ?"),
                  {DMClient ? DMClient->idEmpresa_DM : 0, idConta});
    // The same date is given as start and end, which narrows the period query to the single day of
    // the operation.
    DMClient2->SelecionarTitulo_Bancario_Periodo(QStringLiteral("LANCAMENTO_A_RECEBER_ANTECIPADO.DATA_ANTECIPADO"), data, data, c,
                                                 SqlFragment(QStringLiteral(" order by LANCAMENTO_A_RECEBER.DT_VENCIMENTO")),
                                                 uct::nomeTit());
    MostraColunasDaGrade(p->grid, uct::kColunasOperacaoTit, uct::kRotulosTit);
    p->Totaliza(uct::kValorTit, QStringLiteral("VALOR_JUROS"));
    p->HabilitaEstorno(alterar);
}

// Opens the operation header with totals summed from the title list. MostraOperacao must have
// loaded the operation just before; otherwise the sums would come from whatever the shared list
// held.
bool TfControleTituloBancarios::abreCabecalho(int idConta, int idPlano, const QDate& data)
{
    const TotaisLista t = SomaLista(*tsAntecipacao->ds, uct::kValorTit, QStringLiteral("VALOR_JUROS"));
    TfAntecipacaoRecebeiveis::Operacao op;
    op.mensagem = QStringLiteral("ANTECIPAÇÃO DE TÍTULOS.");
    op.tipo = da::kTipoTitulo;
    op.idBancoConta = idConta;
    op.idPlanoConta = idPlano;
    op.data = data;
    op.total = t.total;
    op.liquidoCalculado = t.liquido;
    return TfAntecipacaoRecebeiveis::Abre(this, op);
}

// Searches again before changing the page, so the list already shows what was saved or reversed
// when it becomes visible. The status panel takes its count from the reloaded list.
void TfControleTituloBancarios::voltaConsulta()
{
    Localizar();
    SetStatusPanel(1, QStringLiteral("Quantidade de Registros : ") + QString::number(DsPrinc()->RecordCount()));
    estado(false);
    MostraPaginaConsulta();
}

// On the selection tab it records a new anticipation and opens its header; on the other tab it
// just reopens the header of the operation shown. Each failed check leaves through Abort(), before
// the return to the list, so the user's selection stays in place.
void TfControleTituloBancarios::ac_salvarExecute()
{
    TClientDataSet* ops = DsPrinc();
    // The plan account comes from the current row of the operations list, or is 0 when the period
    // has no operations. It is read here because voltaConsulta reloads that list at the end.
    const int plano = ops->Active() && !ops->IsEmpty()
        ? ops->FieldByName(QStringLiteral("ANTRECEBIVEIS_ID_PLANO_CONTA")).AsInteger() : 0;
    if (pcTitulos->currentWidget() == tsAntecipar) {
        TPainelSelecao* p = tsAntecipar;
        if (p->Conta() <= 0) {
            uct::avisoTit(QStringLiteral("Atenção...\nÉ necessário informar a conta bancária para Antecipação."));
            Abort();
        }
        if (!p->TaxaLegivel()) Abort();
        const QDate data = p->dtpData->date();
        if (!AskYesNo(QStringLiteral("Deseja realmente Gravar a Antecipação para dia :") + uct::dataTit(data))) Abort();
        // The marked IDs are collected before MostraOperacao below, which refills the same dataset
        // with the recorded operation and so drops the marks. An unopened list gives an empty set
        // of IDs.
        const QList<int> ids = p->ds->Active() ? MarcacaoLista::IDsMarcados(*p->ds) : QList<int>();
        const int conta = p->Conta();
        if (!da::AntecipaTitulos(ids, conta, data, p->Taxa())) Abort();
        // The recorded operation is loaded first because abreCabecalho sums this list. Reversal
        // stays disabled, as `alterar` is false.
        MostraOperacao(conta, data, false);
        abreCabecalho(conta, plano, data);
    } else {
        TPainelOperacao* p = tsAntecipacao;
        MostraOperacao(p->idConta, p->data, true);
        abreCabecalho(p->idConta, plano, p->data);
    }
    voltaConsulta();
}

void TfControleTituloBancarios::ac_cancelarExecute()
{
    estado(false);
    MostraPaginaConsulta();
}

void TfControleTituloBancarios::ac_alterarExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) {
        uct::avisoTit(QStringLiteral("Atenção...\nNenhum registro para ser Alterado."));
        Abort();
    }
    MostraOperacao(ds->FieldByName(QStringLiteral("ID_BANCO_CONTA")).AsInteger(),
                   ds->FieldByName(QStringLiteral("DATAOPERACAO")).AsDate(), true);
    estado(true);
}

// Works as a switch: from the edit page it goes back to a refreshed list, from the query page it
// opens the current operation without reversal. A double click on the grid comes here too.
void TfControleTituloBancarios::ac_visualizarExecute()
{
    if (NaPaginaCadastro()) {
        voltaConsulta();
        return;
    }
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) {
        uct::avisoTit(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        Abort();
    }
    MostraOperacao(ds->FieldByName(QStringLiteral("ID_BANCO_CONTA")).AsInteger(),
                   ds->FieldByName(QStringLiteral("DATAOPERACAO")).AsDate(), false);
    estado(false);
}

// Reverses the current title or the whole operation after the dialog confirms, then reloads both
// the operations list and the operation. The reload also happens when the reversal fails, so the
// screen shows what is really recorded, but a negative result ends without the success message.
void TfControleTituloBancarios::Estornar(bool todos)
{
    TClientDataSet* ds = tsAntecipacao->ds;
    if (!ds->Active() || ds->IsEmpty()) {
        uct::avisoTit(QStringLiteral("Atenção...\nNenhum registro para ser Estornado."));
        Abort();
    }
    TfControleTituloBancariosItemEstorno d(this);
    if (todos) {
        // The date can be taken from whichever row is current, since MostraOperacao loads titles
        // of one anticipation date.
        d.lbTodos->setText(QStringLiteral("ESTORNAR TODOS OS TÍTULOS DATA:")
                           + uct::dataTit(ds->FieldByName(QStringLiteral("DATA_ANTECIPADO")).AsDate()));
        d.lbTodos->show();
    } else {
        d.lbCorrentista->setText(ds->FieldByName(QStringLiteral("NOME")).AsString());
        d.lbVencimento->setText(uct::dataTit(ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate()));
        d.lbEmissao->setText(uct::dataTit(ds->FieldByName(QStringLiteral("DT_EMISSAO")).AsDate()));
        d.lbNumCheque->setText(ds->FieldByName(QStringLiteral("NUM_DOCUMENTO")).AsString());
        d.lbValor->setText(FormatCurr(QStringLiteral("R$ #,##0.00"), ds->FieldByName(QStringLiteral("xSaldoAPagar")).AsMoney()));
    }
    Dialogs().ShowModal(&d);
    if (!d.bConfirmado) return;
    QList<int> ids;
    if (todos) {
        // All IDs are gathered before anything is reversed, so the walk does not depend on a list
        // that is changing.
        for (ds->First(); !ds->Eof(); ds->Next()) ids << ds->FieldByName(QStringLiteral("ID")).AsInteger();
    } else {
        ids << ds->FieldByName(QStringLiteral("ID")).AsInteger();
    }
    const int r = da::EstornaTitulos(ids);
    const int conta = tsAntecipacao->idConta;
    const QDate data = tsAntecipacao->data;
    Localizar();
    MostraOperacao(conta, data, true);
    if (r < 0) return;
    // With everything reversed there is nothing left to edit, so the form leaves the editing
    // state. After a single reversal it stays, and further titles can be reversed.
    if (todos) estado(false);
    uct::avisoTit(todos ? QStringLiteral("Estorno Geral Efetuado com sucesso .") : QStringLiteral("Estorno Efetuado com sucesso ."));
}

// Prints the operation shown, with the values split into eight bands by term and the average term.
// Terms of 10, 20 and 33 days sum to 63 and give 63 / 3 = 21.0.
void TfControleTituloBancarios::ac_imprimirExecute()
{
    TClientDataSet* ds = tsAntecipacao->ds;
    if (!ds->Active() || ds->IsEmpty()) {
        uct::avisoTit(QStringLiteral("Atenção...\nNenhum registro a ser Impresso."));
        Abort();
    }
    da::SomaFaixas somas{};
    long long prazos = 0;
    int n = 0;
    // The loop leaves the cursor at the end, so the row number is kept and restored for the user's
    // selection in the grid.
    const int rec = ds->RecNo();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int prazo = ds->FieldByName(QStringLiteral("PRAZO")).AsInteger();
        da::SomaNaFaixa(somas, prazo, ds->FieldByName(uct::kValorTit).AsMoney());
        prazos += prazo;
        ++n;
    }
    ds->SetRecNo(rec);
    // Rows in the list do not prove that an operation is open, as the selection tab shares the
    // dataset. Away from the operation tab, nothing is printed.
    if (!NaPaginaCadastro() || pcTitulos->currentWidget() != tsAntecipacao) return;
    std::array<QString, 8> textos;
    for (int i = 0; i < 8; ++i) textos[i] = FormatCurr(QStringLiteral("R$ ##,##0.00"), somas[i]);
    auto rel = Relatorios::Cria<ITitulosAntecipados>(QStringLiteral("TfRelTitulos_Bancario_Antecipado"), this);
    if (!rel) return;
    rel->Preenche(QStringLiteral("Data da Antecipação :") + tsAntecipacao->lbData->text(), textos,
                  FormatFloat(QStringLiteral("0.0"), n ? double(prazos) / n : 0.0));
    rel.form->Preview(rel.form->RLReport(), this);
}

void TfControleTituloBancarios::RelatorioPeriodo()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) {
        uct::avisoTit(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        Abort();
    }
    auto rel = Relatorios::Cria(QStringLiteral("TfRelControleTitulosBancarios"), this);
    if (!rel) return;
    rel->RLReport().control(QStringLiteral("rlPeriodo")).caption = QStringLiteral("Período de : ") + uct::dataTit(dtpInicioCons->date())
        + QStringLiteral(" à ") + uct::dataTit(dtpFimCons->date());
    rel->Preview(rel->RLReport(), this);
}
