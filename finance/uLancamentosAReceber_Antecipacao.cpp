/*
 * Groups a company's open receivables into batches anticipated through a bank account, and lists,
 * changes, deletes and prints those batches. The query page shows the batches of a period from
 * DsPrinc(); the registration page shows titles from one shared dataset, TitulosLra(), through two
 * grids, so loading titles for one tab replaces those of the other. Including or altering sets
 * iIDLote and bEditando, the user marks rows, and ac_salvarExecute() asks the dialog for account,
 * date, cost and rate before passing the marked titles to AntecipacaoReceber::Grava().
 */
#include "finance/uLancamentosAReceber_Antecipacao.h"
#include "finance/ControlesFinanca.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/AntecipacaoReceber.h"
#include "finance/ControlesFinanca.h"
#include "finance/DepositosAntecipacoes.h"
#include "formparts/MarcacaoLista.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosFinanceiros.h"
#include "shell/uSenhaMaster.h"

namespace ulancreceberant {

const QString kMoedaLra = QStringLiteral("R$ #,##0.00");

void AvisoLra(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(texto);
}

// Reads an amount as typed and rounds it half up to two decimals, so 1.995 counts as 2.00. Text
// that cannot be read gives zero, not an error; for the interest rate that is enough, since the
// dialog refuses a rate that is not above zero.
Money NumeroLra(const QLineEdit* e)
{
    QString t = e->text().trimmed();
    Money v;
    if (!LeValorDigitado(t, v, 4)) return Money();
    return v.roundedHalfUp(2);
}

// Without a DMClient the company is 0, and the queries bound with this value then look for company
// 0 instead of dropping the filter.
int EmpresaLra() { return DMClient ? DMClient->idEmpresa_DM : 0; }

// The one list of titles behind both grids, the marking and the saving. Whoever loads it replaces
// what all of them see.
TClientDataSet* TitulosLra() { return DMClient2->cdsConsulta_A_Receber_ANT; }

// A missing or null column counts as zero, so one incomplete row does not stop a total.
Money CampoLra(TClientDataSet& ds, const char* nome)
{
    TField* f = ds.FindField(QString::fromLatin1(nome));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

// Shared by the search for free titles and the loading of a batch, so both lists come in the same
// order: due date first, then client name.
const SqlFragment kOrdemTitulos(QStringLiteral(" order by LANCAMENTO_A_RECEBER.DT_VENCIMENTO, CLIENTE.NOME"));

// The columns of the field search, in the order of its list.
const char* const kColunasCampos[] = {"CLIENTE.NOME", "VENDEDOR.NOME", "LANCAMENTO_A_RECEBER.ID_CLIENTE", "CLIENTE.CPF",
                                      "CLIENTE.CNPJ", "LANCAMENTO_A_RECEBER.NUM_NOTA", "LANCAMENTO_A_RECEBER.NUM_DOCUMENTO"};

// The labels that follow are keyed by these field names, so a renamed column has to change in both
// lists.
const QStringList kColunasOperacoes = {
    QStringLiteral("ID"), QStringLiteral("DATA_MARCADO_ANTECIPADO"), QStringLiteral("DATA_ENVIO"),
    QStringLiteral("TOTAL_TITULOS"), QStringLiteral("VALOR_EMISSAO_TITULO"), QStringLiteral("QUANTIDADE_TITULOS"),
    QStringLiteral("xCustoEnvioTitulo"), QStringLiteral("TAXA_JUROS"), QStringLiteral("TOTAL_TITULOS_JUROS"),
    QStringLiteral("xCustoOperacao"), QStringLiteral("xRemessa_enviada"), QStringLiteral("NUM_CONTA")};
const std::vector<std::pair<const char*, const char*>> kRotulosOperacoes = {
    {"DATA_MARCADO_ANTECIPADO", "Dt.Marcado"}, {"DATA_ENVIO", "Dt.Envio"}, {"TOTAL_TITULOS", "Total Lote"},
    {"VALOR_EMISSAO_TITULO", "Valor envio"}, {"QUANTIDADE_TITULOS", "Qtd. enviado"}, {"xCustoEnvioTitulo", "Custo do Envio"},
    {"TAXA_JUROS", "Taxa Juros"}, {"TOTAL_TITULOS_JUROS", "Total Lote Juros"}, {"xCustoOperacao", "Custo Operação"},
    {"xRemessa_enviada", "Rem.Enviada"}, {"NUM_CONTA", "Nº da Conta"}};

// The marking grid shows the balance and the xCheck column; the viewing grid below has
// xValor_Titulo in place of the balance and no mark. Both take their labels from kRotulosTitulos,
// which therefore holds names from either list.
const QStringList kColunasCadastro = {
    QStringLiteral("ID"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("DT_EMISSAO"), QStringLiteral("xParcelaDe"),
    QStringLiteral("xSaldoAPagar"), QStringLiteral("xTipo_Lancamento"), QStringLiteral("NOME"),
    QStringLiteral("TIPODEDOCUMENTOS"), QStringLiteral("xAntecipado"), QStringLiteral("xCheck")};
const QStringList kColunasVisualizar = {
    QStringLiteral("ID"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("DT_EMISSAO"), QStringLiteral("xParcelaDe"),
    QStringLiteral("xValor_Titulo"), QStringLiteral("xTipo_Lancamento"), QStringLiteral("NOME"),
    QStringLiteral("TIPODEDOCUMENTOS"), QStringLiteral("xAntecipado")};
const std::vector<std::pair<const char*, const char*>> kRotulosTitulos = {
    {"DT_VENCIMENTO", "Vencimento"}, {"DT_EMISSAO", "Emissão"}, {"xParcelaDe", "Parcela"}, {"xSaldoAPagar", "Saldo"},
    {"xValor_Titulo", "Valor"}, {"xTipo_Lancamento", "Tipo"}, {"NOME", "Nome do Cliente"},
    {"TIPODEDOCUMENTOS", "Tipo de Documento"}, {"xAntecipado", "Antecipado"}, {"xCheck", "Marcar"}};

}  // namespace ulancreceberant

namespace ulra2 = ulancreceberant;

// ====================================================================== information dialog

TfLancamentoARceber_Ant_Dados::TfLancamentoARceber_Ant_Dados(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fLancamentoARceber_Ant_Dados"));
    setWindowTitle(QStringLiteral("Informações da Antecipação"));
    // The caller reads this flag after ShowModal(). It starts false, so closing the window without
    // passing through bbGravarClick() counts as giving up.
    bConfirmar = false;
    bbGravar->setText(QStringLiteral("Confirmar"));
    auto* f = new QFormLayout(PainelCampos);
    dblConta = new QComboBox(PainelCampos);
    dblConta->setObjectName(QStringLiteral("dblConta"));
    dblConta->setMinimumWidth(200);
    lbAgencia = new QLabel(PainelCampos);
    lbBanco = new QLabel(PainelCampos);
    lbCorrentista = new QLabel(PainelCampos);
    dtpData = new QDateTimeEdit(Clock::Now(), PainelCampos);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    dtpData->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    dtpData->setCalendarPopup(true);
    // The rate cannot stay at this starting "0,00", because bbGravarClick() wants it above zero.
    auto numero = [this](const char* nome) {
        auto* e = new QLineEdit(QStringLiteral("0,00"), PainelCampos);
        e->setObjectName(QString::fromLatin1(nome));
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    edtValorEnvio = numero("edtValorEnvio");
    edtTaxaJuros = numero("edtTaxaJuros");
    f->addRow(QStringLiteral("Conta Bancária da Antecipação :"), dblConta);
    f->addRow(QStringLiteral("Agência :"), lbAgencia);
    f->addRow(QStringLiteral("Banco:"), lbBanco);
    f->addRow(QStringLiteral("Correntista :"), lbCorrentista);
    f->addRow(QStringLiteral("Data da Antecipação :"), dtpData);
    f->addRow(QStringLiteral("Valor de Envio por Titulo :"), edtValorEnvio);
    f->addRow(QStringLiteral("Taxa de Juros na antecipação :"), edtTaxaJuros);

    // The current company's accounts, none chosen.
    dblConta->addItem(QString(), 0);
    // A failed query leaves only the empty item, and with that one selected the dialog cannot be
    // confirmed.
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select ID, NUM_CONTA from BANCO_CONTA where ID_EMPRESA = ? and ID > 0 order by NUM_CONTA"));
    q.addBindValue(ulra2::EmpresaLra());
    if (q.exec())
        while (q.next()) dblConta->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    // Connected after the list is filled: adding the first item to an empty combo box already
    // changes its index, which would run mostraConta() during construction.
    connect(dblConta, &QComboBox::currentIndexChanged, this, [this] { mostraConta(); });
    setTabOrder(dblConta, dtpData);
    setTabOrder(dtpData, edtValorEnvio);
    setTabOrder(edtValorEnvio, edtTaxaJuros);
    setTabOrder(edtTaxaJuros, bbGravar);
}

// 0 means no account: the empty item carries 0, and an invalid QVariant also converts to 0.
int TfLancamentoARceber_Ant_Dados::IdConta() const { return dblConta->currentData().toInt(); }
// Uses the same number of decimals as the check in bbGravarClick(). The two must stay equal, or a
// text could pass the check and be read by another rule here.
Money TfLancamentoARceber_Ant_Dados::ValorEnvio() const
{
    return controles_financa::LeValor(edtValorEnvio, controles_financa::kCasasValor);
}
Money TfLancamentoARceber_Ant_Dados::TaxaJuros() const { return ulra2::NumeroLra(edtTaxaJuros); }

// An account that is not in the list selects the empty item, so the user has to choose one before
// confirming.
void TfLancamentoARceber_Ant_Dados::SelecionaConta(int idConta)
{
    const int i = dblConta->findData(idConta);
    dblConta->setCurrentIndex(i < 0 ? 0 : i);
}

// Clears the three labels before anything else, so that no account, a failed query or a missing
// row cannot leave the previous account's details on show. The left join keeps an account without
// a matching bank: its branch and holder appear and the bank stays blank.
void TfLancamentoARceber_Ant_Dados::mostraConta()
{
    lbAgencia->clear();
    lbBanco->clear();
    lbCorrentista->clear();
    if (IdConta() <= 0) return;
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select BC.AGENCIA, B.NOME, BC.CORRENTISTA from BANCO_CONTA BC "
                             "left join BANCO B on (B.ID = BC.ID_BANCO) where BC.ID = ?"));
    q.addBindValue(IdConta());
    if (q.exec() && q.next()) {
        lbAgencia->setText(q.value(0).toString().trimmed());
        lbBanco->setText(q.value(1).toString().trimmed());
        lbCorrentista->setText(q.value(2).toString().trimmed());
    }
}

void TfLancamentoARceber_Ant_Dados::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    dblConta->setFocus();
}

// Stops at the first entry that fails, with the dialog still open and bConfirmar still false. The
// base class's method is not called because nothing is stored here: after accept() the caller
// reads the values through IdConta(), ValorEnvio() and TaxaJuros().
void TfLancamentoARceber_Ant_Dados::bbGravarClick()
{
    // Only the time is replaced; the date chosen by the user stays.
    dtpData->setTime(Clock::Now().time());
    if (dblConta->currentText().trimmed().isEmpty() || IdConta() <= 0) {
        ulra2::AvisoLra(QStringLiteral("Atenção ... a conta deve ser selecionada."));
        dblConta->setFocus();
        return;
    }
    // The sending cost is money: a text that is not such an amount is corrected first.
    if (!controles_financa::ValoresLegiveis({{edtValorEnvio, controles_financa::kCasasValor}})) return;
    if (TaxaJuros() <= Money()) {
        ulra2::AvisoLra(QStringLiteral("Atenção ... a taxa de juros deve ser preenchida."));
        edtTaxaJuros->setFocus();
        return;
    }
    bConfirmar = true;
    accept();
}

// The flag is cleared after the base class has run, so the caller finds a cancelled dialog
// whatever that call did to it.
void TfLancamentoARceber_Ant_Dados::bbCancelarClick()
{
    TfFormBaseLancamentos::bbCancelarClick();
    bConfirmar = false;
}

// ====================================================================== the form

TfLancamentosAReceber_Antecipacao::TfLancamentosAReceber_Antecipacao(QWidget* parent) : TfFormBase(parent)
{
    using controles_financa::Botao;
    using controles_financa::RotuloValor;
    setObjectName(QStringLiteral("fLancamentosAReceber_Antecipacao"));
    setWindowTitle(QStringLiteral("Antecipar Contas à Receber"));
    // The batches come from LocalizarOperacoes(), called at the end of this constructor with a
    // period, so the dataset is not to be opened on its own.
    bNaoAbrirDsPrincipal = true;
    SetDsPrinc(DMClient2->cdsConsulta_Lanc_Antecipado);
    GridColunas(ulra2::kColunasOperacoes);
    // The base form's own search controls give way to the period search built below.
    for (QWidget* w : std::initializer_list<QWidget*>{cbxCampos, cboxTipoConsulta, edtPesquisa, lblFiltro, LProximoPacote})
        if (w) w->hide();

    // ---- query page
    auto* con = static_cast<QVBoxLayout*>(pagConsulta->layout());
    auto* periodo = new QHBoxLayout;
    auto* tipo = new QGroupBox(QStringLiteral(" Tipo de Pesquisa : "), pagConsulta);
    auto* tipoL = new QHBoxLayout(tipo);
    rbPeriodoEnvio = new QRadioButton(QStringLiteral("Período Envio"), tipo);
    rbPeriodoMarcado = new QRadioButton(QStringLiteral("Período Marcado"), tipo);
    rbPeriodoMarcado->setChecked(true);
    tipoL->addWidget(rbPeriodoEnvio);
    tipoL->addWidget(rbPeriodoMarcado);
    periodo->addWidget(tipo);
    periodo->addWidget(new QLabel(QStringLiteral("Período de :"), pagConsulta));
    dtpInicioCons = controles_financa::CampoData(pagConsulta, "dtpInicioCons");
    periodo->addWidget(dtpInicioCons);
    periodo->addWidget(new QLabel(QStringLiteral("à"), pagConsulta));
    dtpFimCons = controles_financa::CampoData(pagConsulta, "dtpFimCons");
    periodo->addWidget(dtpFimCons);
    periodo->addStretch();
    con->insertLayout(0, periodo);
    auto* rodape = new QHBoxLayout;
    // Adds a caption and a value label and stores the latter through the reference, so one call
    // both lays out the pair and sets a member. The methods that show totals write to these
    // members, hence the labels of the query page must exist before LocalizarOperacoes() runs
    // below.
    auto par = [&](QHBoxLayout* l, QWidget* pai, const QString& rot, QLabel*& lab, const char* nome) {
        l->addWidget(new QLabel(rot, pai));
        lab = RotuloValor(pai, nome);
        lab->setMinimumWidth(110);
        l->addWidget(lab);
    };
    par(rodape, pagConsulta, QStringLiteral("Total Lote :"), lbTotalLote, "lbTotalLote");
    par(rodape, pagConsulta, QStringLiteral("Total quant. enviada :"), lbTotalQuantidade, "lbTotalQuantidade");
    par(rodape, pagConsulta, QStringLiteral("Total Lote Juros :"), lbTotalLoteJuros, "lbTotalLoteJuros");
    rodape->addStretch();
    sbRelatorioPeriodo = Botao(pagConsulta, "sbRelatorioPeriodo", QStringLiteral("Relatório do Período"));
    rodape->addWidget(sbRelatorioPeriodo);
    con->addLayout(rodape);

    // ---- registration page
    GroupBox1->hide();
    PaginaExtra->hide();
    auto* cad = pagCadastro->layout();
    auto* faixa = new QHBoxLayout;
    auto cab = [&](const QString& rot, QLabel*& lab, const char* nome) {
        faixa->addWidget(new QLabel(rot, pagCadastro));
        lab = RotuloValor(pagCadastro, nome);
        lab->setMinimumWidth(90);
        faixa->addWidget(lab);
    };
    cab(QStringLiteral("ID:"), lbID, "lbID");
    cab(QStringLiteral("Data Emissão:"), lbDataEmissao, "lbDataEmissao");
    cab(QStringLiteral("Taxa Juros :"), lbTaxaJuros, "lbTaxaJuros");
    cab(QStringLiteral("Valor unitário para envio :"), lbValorEnvio, "lbValorEnvio");
    faixa->addStretch();
    // Above the base's closing stretch: the tabs take the height.
    auto* cadV = static_cast<QVBoxLayout*>(cad);
    // Counting from the end puts each new item before the last one. With three items the strip
    // goes in at index 2; there are then four, so the tabs go in at index 3, under the strip and
    // still above the stretch.
    cadV->insertLayout(cadV->count() - 1, faixa);
    pcItens = new QTabWidget(pagCadastro);
    pcItens->setObjectName(QStringLiteral("pcItens"));
    cadV->insertWidget(cadV->count() - 1, pcItens, 1);

    TClientDataSet* titulos = ulra2::TitulosLra();
    tsCadastro = new QWidget(pcItens);
    tsCadastro->setObjectName(QStringLiteral("tsCadastro"));
    auto* v = new QVBoxLayout(tsCadastro);
    v->setContentsMargins(2, 2, 2, 2);
    auto* barra = new QHBoxLayout;
    sbMarcarTodos = Botao(tsCadastro, "sbMarcarTodos", QStringLiteral("Marcar Todos"));
    sbDesmarcarTodos = Botao(tsCadastro, "sbDesmarcarTodos", QStringLiteral("Desmarcar Todos"));
    sbInverter = Botao(tsCadastro, "sbInverter", QStringLiteral("Inverter Marcação"));
    barra->addWidget(sbMarcarTodos);
    barra->addWidget(sbDesmarcarTodos);
    barra->addWidget(sbInverter);
    barra->addStretch();
    v->addLayout(barra);
    auto* filtro = new QHBoxLayout;
    auto* tipoCad = new QGroupBox(QStringLiteral(" Tipo de Pesquisa : "), tsCadastro);
    auto* tipoCadL = new QHBoxLayout(tipoCad);
    rbVencimento = new QRadioButton(QStringLiteral("Período Vencimento"), tipoCad);
    rbEmissao = new QRadioButton(QStringLiteral("Período Emissão"), tipoCad);
    rbCampos = new QRadioButton(QStringLiteral("Campos"), tipoCad);
    rbVencimento->setChecked(true);
    for (QRadioButton* r : {rbVencimento, rbEmissao, rbCampos}) tipoCadL->addWidget(r);
    filtro->addWidget(tipoCad);
    auto* periodoCad = new QWidget(tsCadastro);
    auto* pl = new QHBoxLayout(periodoCad);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(new QLabel(QStringLiteral("Período de :"), periodoCad));
    dtpInicio = controles_financa::CampoData(periodoCad, "dtpInicio");
    pl->addWidget(dtpInicio);
    pl->addWidget(new QLabel(QStringLiteral("à"), periodoCad));
    dtpFim = controles_financa::CampoData(periodoCad, "dtpFim");
    pl->addWidget(dtpFim);
    filtro->addWidget(periodoCad);
    auto* camposCad = new QWidget(tsCadastro);
    auto* cl = new QHBoxLayout(camposCad);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(new QLabel(QStringLiteral("Selecione o campo para pesquisa:"), camposCad));
    cbxCamposCad = new QComboBox(camposCad);
    cbxCamposCad->setObjectName(QStringLiteral("cbxCamposCad"));
    cl->addWidget(cbxCamposCad);
    cl->addWidget(new QLabel(QStringLiteral("Tipo de consulta :"), camposCad));
    cboTipoConsultaCad = new QComboBox(camposCad);
    cboTipoConsultaCad->setObjectName(QStringLiteral("cboTipoConsultaCad"));
    cboTipoConsultaCad->addItems({QStringLiteral("igual"), QStringLiteral("que contenha a(s) palavra(s)"),
                                  QStringLiteral("que inicie com a(s) palavra(s)")});
    // Index 1 is the search for contained words, which LocalizarTitulos() handles in its default
    // case.
    cboTipoConsultaCad->setCurrentIndex(1);
    cl->addWidget(cboTipoConsultaCad);
    cl->addWidget(new QLabel(QStringLiteral("Pesquisa:"), camposCad));
    edtPesquisaCad = new QLineEdit(camposCad);
    edtPesquisaCad->setObjectName(QStringLiteral("edtPesquisaCad"));
    cl->addWidget(edtPesquisaCad);
    filtro->addWidget(camposCad);
    // Hidden to match rbVencimento, checked above: trocaTipo runs only when a radio button changes
    // later.
    camposCad->hide();
    filtro->addStretch();
    v->addLayout(filtro);
    auto* filtro2 = new QHBoxLayout;
    filtro2->addWidget(new QLabel(QStringLiteral("Filtro de Documento :"), tsCadastro));
    cboDocumento = new QComboBox(tsCadastro);
    cboDocumento->setObjectName(QStringLiteral("cboDocumento"));
    cboDocumento->setMinimumWidth(160);
    filtro2->addWidget(cboDocumento);
    bbLocalizarCad = Botao(tsCadastro, "bbLocalizarCad", QStringLiteral("&Localizar"));
    filtro2->addWidget(bbLocalizarCad);
    filtro2->addStretch();
    v->addLayout(filtro2);
    gridCadastro = controles_financa::Grade(tsCadastro, "gridCadastro");
    // Each grid has its own model over the same dataset, so the two differ in the columns shown
    // and not in the rows.
    gridCadastro->setModel(new TDataSetTableModel(titulos, gridCadastro));
    v->addWidget(gridCadastro, 1);
    auto* pe = new QHBoxLayout;
    par(pe, tsCadastro, QStringLiteral("Quantidade de Lançamentos :"), lbQuantidade, "lbQuantidade");
    par(pe, tsCadastro, QStringLiteral("Total Saldo a Receber :"), lbTotalSaldo, "lbTotalSaldo");
    par(pe, tsCadastro, QStringLiteral("Total Marcado :"), lbTotalMarcado, "lbTotalMarcado");
    par(pe, tsCadastro, QStringLiteral("Qtd. :"), lbQtdMarcado, "lbQtdMarcado");
    par(pe, tsCadastro, QStringLiteral("Total Desmarcado :"), lbTotalDesmarcado, "lbTotalDesmarcado");
    par(pe, tsCadastro, QStringLiteral("Qtd. :"), lbQtdDesmarcado, "lbQtdDesmarcado");
    pe->addStretch();
    v->addLayout(pe);

    tsVisualizar = new QWidget(pcItens);
    tsVisualizar->setObjectName(QStringLiteral("tsVisualizar"));
    auto* vv = new QVBoxLayout(tsVisualizar);
    vv->setContentsMargins(2, 2, 2, 2);
    gridVisualizar = controles_financa::Grade(tsVisualizar, "gridVisualizar");
    gridVisualizar->setModel(new TDataSetTableModel(titulos, gridVisualizar));
    vv->addWidget(gridVisualizar, 1);
    auto* pv = new QHBoxLayout;
    par(pv, tsVisualizar, QStringLiteral("Quantidade de Lançamentos :"), lbQuantidadeVis, "lbQuantidadeVis");
    par(pv, tsVisualizar, QStringLiteral("Total Antecipados :"), lbTotalAntecipados, "lbTotalAntecipados");
    pv->addStretch();
    vv->addLayout(pv);
    pcItens->addTab(tsCadastro, QStringLiteral("Cadastro"));
    pcItens->addTab(tsVisualizar, QStringLiteral("Visalizar Itens da Antecipação"));

    // The order must follow kColunasCampos, because LocalizarTitulos() picks the column by the
    // index chosen here. Index 5, "Numero do Cupom", selects LANCAMENTO_A_RECEBER.NUM_NOTA.
    for (const char* c : {"Nome do Cliente", "Nome do Vendedor(a)", "ID do Cliente", "CPF do Cliente", "CNPJ do Cliente",
                          "Numero do Cupom", "Numero do Documento"})
        cbxCamposCad->addItem(QString::fromUtf8(c));
    // Choosing another radio button toggles two of them, so this runs twice for one change. It
    // reads rbCampos afresh each time, and both runs give the same result.
    auto trocaTipo = [periodoCad, camposCad, this] {
        periodoCad->setVisible(!rbCampos->isChecked());
        camposCad->setVisible(rbCampos->isChecked());
    };
    for (QRadioButton* r : {rbVencimento, rbEmissao, rbCampos}) connect(r, &QRadioButton::toggled, this, trocaTipo);
    connect(bbLocalizarCad, &QPushButton::clicked, this, [this] { RunHandler([this] { LocalizarTitulos(); }); });
    connect(sbMarcarTodos, &QPushButton::clicked, this, [this] { RunHandler([this] { MarcarDesmarcarTodos(true); }); });
    connect(sbDesmarcarTodos, &QPushButton::clicked, this, [this] { RunHandler([this] { MarcarDesmarcarTodos(false); }); });
    connect(sbInverter, &QPushButton::clicked, this, [this] { RunHandler([this] { MarcarDesmarcarInverter(); }); });
    connect(gridCadastro, &QTableView::clicked, this, [this](const QModelIndex& i) {
        TClientDataSet* ds = ulra2::TitulosLra();
        if (!ds->Active() || ds->IsEmpty() || !i.isValid()) return;
        // Grid rows count from 0 and record numbers from 1, so a click on row 0 goes to record 1.
        // The move must come before RecalcularMarcacoes(), which switches the mark of the current
        // record.
        ds->SetRecNo(i.row() + 1);
        RunHandler([this] { RecalcularMarcacoes(); });
    });
    connect(sbRelatorioPeriodo, &QPushButton::clicked, this, [this] { RunHandler([this] { RelatorioPeriodo(); }); });
    // The dates go back to today only while no batch is open. ac_incluirExecute() and
    // ac_alterarExecute() show this tab before they call estado(true), so a change of tab on
    // opening a batch still resets them; once editing, the user's dates are kept.
    connect(pcItens, &QTabWidget::currentChanged, this, [this] {
        if (pcItens->currentWidget() == tsCadastro && !bEditando) {
            dtpInicio->setDate(Clock::Today());
            dtpFim->setDate(Clock::Today());
        }
    });

    // Set before the first search, because LocalizarOperacoes() takes its period from these two
    // fields. With rbPeriodoMarcado checked above, the form starts with the batches marked today.
    dtpInicioCons->setDate(Clock::Today());
    dtpFimCons->setDate(Clock::Today());
    LocalizarOperacoes();
    M = Money();
    m = 0;
    estado(false);
}

// The item "Nenhum" carries 0, which LocalizarTitulos() reads as no filter by document type. If
// the query fails it is the only choice, and titles can still be searched.
void TfLancamentosAReceber_Antecipacao::carregaDocumentos()
{
    cboDocumento->clear();
    cboDocumento->addItem(QStringLiteral("Nenhum"), 0);
    QSqlQuery q(DMServer->Conexao());
    if (q.exec(QStringLiteral("select ID, DESCRICAO from TIPODOCUMENTO order by DESCRICAO")))
        while (q.next()) cboDocumento->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    cboDocumento->setCurrentIndex(0);
}

void TfLancamentosAReceber_Antecipacao::FormShow()
{
    carregaDocumentos();
    cbxCamposCad->setCurrentIndex(0);
    TfFormBase::FormShow();
    MostraPaginaConsulta();
    estado(false);
    CalcularRegistrosTela();
}

// The flag has to change before AtualizaAcoes(), because the enabling of the actions below depends
// on it. Setting bEditando directly would leave the buttons as they were, so changes of state go
// through here.
void TfLancamentosAReceber_Antecipacao::estado(bool editando)
{
    bEditando = editando;
    AtualizaAcoes();
}

// While a batch is open, the user cannot start or open another, move through the list or leave:
// any of these would change the page under the marks being made. Outside editing, the user's
// permission levels decide, except for leaving and moving, which need none.
void TfLancamentosAReceber_Antecipacao::ac_incluirUpdat()
{
    const bool livre = !bEditando;
    ac_incluir->setEnabled(livre && NivelIncluir);
    ac_alterar->setEnabled(livre && NivelAlterar);
    ac_excluir->setEnabled(livre && NivelExcluir);
    ac_visualizar->setEnabled(livre && NivelConsultar);
    // Printing refuses itself while a batch is open (with its message).
    ac_imprimir->setEnabled(NivelImprimir);
    ac_sair->setEnabled(livre);
    for (QAction* a : {ac_nav_primeiro, ac_nav_anterior, ac_nav_proximo, ac_nav_ultimo}) a->setEnabled(livre);
    for (QAction* a : {ac_nav_proximacarga, ac_nav_cargaanterior}) a->setEnabled(false);
}

// The reverse of ac_incluirUpdat(): these two are available only while a batch is open.
void TfLancamentosAReceber_Antecipacao::ac_salvarUpdate()
{
    ac_cancelar->setEnabled(bEditando);
    ac_salvar->setEnabled(bEditando);
}

// Leaves one tab visible, so a batch being viewed offers no marking buttons and one being edited
// cannot be switched to the viewing grid.
void TfLancamentosAReceber_Antecipacao::mostraAba(QWidget* aba)
{
    for (int i = 0; i < pcItens->count(); ++i) pcItens->setTabVisible(i, pcItens->widget(i) == aba);
    pcItens->setCurrentWidget(aba);
}

// Gives 0 for a closed list as well as an empty one, so callers need a single test, id <= 0, and
// no field is read without a record.
int TfLancamentosAReceber_Antecipacao::operacaoAtual() const
{
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) return 0;
    return ds->FieldByName(QStringLiteral("ID")).AsInteger();
}

// ---------------------------------------------------------------- operations list

void TfLancamentosAReceber_Antecipacao::bbLocalizarClick() { LocalizarOperacoes(); }

// Copies the search into colunaCons_, inicioCons_ and fimCons_ and lets MostraOperacoesDoDia() run
// it. With the copy, the same period can be read again after a deletion even if the date fields
// have changed meanwhile. Equal dates are valid and search one day; a reversed period leaves by
// Abort() with the previous search still in place.
void TfLancamentosAReceber_Antecipacao::LocalizarOperacoes()
{
    if (dtpInicioCons->date() > dtpFimCons->date()) {
        ulra2::AvisoLra(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        dtpInicioCons->setFocus();
        Abort();
    }
    colunaCons_ = rbPeriodoEnvio->isChecked() ? QStringLiteral("DATA_ENVIO") : QStringLiteral("DATA_MARCADO_ANTECIPADO");
    inicioCons_ = dtpInicioCons->date();
    fimCons_ = dtpFimCons->date();
    MostraOperacoesDoDia(QDate(), 0);
}

// A valid dia replaces the search by that single day of marking; an invalid one repeats the last
// search. After saving a batch dated 10 March with ID 42, the list shows the batches marked on 10
// March and stands on 42. The date fields on the page are not changed, so the next search from the
// button goes back to what they hold.
void TfLancamentosAReceber_Antecipacao::MostraOperacoesDoDia(const QDate& dia, int id)
{
    if (dia.isValid()) {
        colunaCons_ = QStringLiteral("DATA_MARCADO_ANTECIPADO");
        inicioCons_ = fimCons_ = dia;
    }
    // Without a column name the order by below would be incomplete. colunaCons_ is joined to the
    // SQL as text, so it must stay one of the two column names set in this class; the company is
    // bound as a parameter.
    if (colunaCons_.isEmpty()) {
        colunaCons_ = QStringLiteral("DATA_MARCADO_ANTECIPADO");
        inicioCons_ = fimCons_ = Clock::Today();
    }
    // Only the current company's batches.
    DMClient2->SelecionarLancamento_Antecipado_Periodo(
        colunaCons_, inicioCons_, fimCons_,
        SqlFragment(QStringLiteral(" and LANCAMENTO_ANTECIPACAO.ID_EMPRESA = ?"), {ulra2::EmpresaLra()}),
        SqlFragment(QStringLiteral(" order by LANCAMENTO_ANTECIPACAO.") + colunaCons_));
    MostraColunasDaGrade(Grid, ulra2::kColunasOperacoes, ulra2::kRotulosOperacoes);
    TClientDataSet* ds = DsPrinc();
    if (ds->Active() && !ds->IsEmpty()) {
        // Without an ID, or when the ID is not in the list just read, the first batch becomes the
        // current one.
        if (id <= 0 || !ds->Locate(QStringLiteral("ID"), id)) ds->First();
    }
    CalcularRegistrosTela();
}

// Adds up the listed batches for the footer. The walk moves the dataset, so the record number is
// kept and set again afterwards; the range test skips that step for an empty list. Controls are
// disabled meanwhile so that the grid does not follow the walk. A closed dataset shows zeros.
void TfLancamentosAReceber_Antecipacao::CalcularRegistrosTela()
{
    TClientDataSet* ds = DsPrinc();
    Money lote, juros;
    long long quantidade = 0;
    if (ds->Active()) {
        const int rec = ds->RecNo();
        ds->DisableControls();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            lote += ulra2::CampoLra(*ds, "TOTAL_TITULOS");
            juros += ulra2::CampoLra(*ds, "TOTAL_TITULOS_JUROS");
            quantidade += ds->FieldByName(QStringLiteral("QUANTIDADE_TITULOS")).AsInteger();
        }
        if (rec > 0 && rec <= ds->RecordCount()) ds->SetRecNo(rec);
        ds->EnableControls();
    }
    lbTotalLote->setText(FormatCurr(ulra2::kMoedaLra, lote));
    lbTotalLoteJuros->setText(FormatCurr(ulra2::kMoedaLra, juros));
    lbTotalQuantidade->setText(QString::number(quantidade));
}

// ---------------------------------------------------------------- titles list

void TfLancamentosAReceber_Antecipacao::LocalizarTitulos()
{
    // Only free titles: the current company's, not anticipated, with a balance.
    SqlFragment c = AntecipacaoReceber::CondicaoTitulosLivres();
    // "Nenhum" and an empty selection both give 0, which leaves the condition out.
    const int tipo = cboDocumento->currentData().toInt();
    if (tipo > 0) c.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.ID_TIPO_DOCUMENTO = ?"), tipo);
    if (rbCampos->isChecked()) {
        // The bounds match the seven entries of kColunasCampos. With nothing selected the index is
        // -1 and becomes 0, the client name. A new column there needs a higher limit here.
        const int i = qBound(0, cbxCamposCad->currentIndex(), 6);
        // The cast lets a column such as ID_CLIENTE be searched as text, and upper() on the column
        // pairs with toUpper() on the typed text, so "maria" finds "Maria". The column name comes
        // from the fixed table, while the typed text is bound as a parameter.
        const QString coluna = QStringLiteral("upper(cast(") + QString::fromLatin1(ulra2::kColunasCampos[i])
                               + QStringLiteral(" as varchar(120)))");
        const QString texto = edtPesquisaCad->text().trimmed().toUpper();
        // The cases follow the order of cboTipoConsultaCad: 0 is equal, 2 is starting with, and
        // the default, which takes index 1, is containing. For equality the column is trimmed too,
        // since the typed text already was.
        switch (cboTipoConsultaCad->currentIndex()) {
        case 0: c.andWhere(QStringLiteral("trim(") + coluna + QStringLiteral(") = ?"), texto); break;
        case 2: c.andWhere(coluna + QStringLiteral(" starting with ?"), texto); break;
        default: c.andWhere(coluna + QStringLiteral(" containing ?"), texto); break;
        }
        DMClient2->SelecionarLancamento_A_Receber_ANT(c, ulra2::kOrdemTitulos);
    } else {
        // One day is a valid period. A reversed one stops here, before the query, so the titles on
        // screen and their marks stay as they were.
        if (dtpInicio->date() > dtpFim->date()) {
            ulra2::AvisoLra(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
            dtpInicio->setFocus();
            Abort();
        }
        DMClient2->SelecionarLancamento_A_Receber_ANT_Periodo(
            rbEmissao->isChecked() ? QStringLiteral("DT_EMISSAO") : QStringLiteral("DT_VENCIMENTO"), dtpInicio->date(),
            dtpFim->date(), c, ulra2::kOrdemTitulos);
    }
    MostraColunasDaGrade(gridCadastro, ulra2::kColunasCadastro, ulra2::kRotulosTitulos);
    // The list now holds other titles, so the counts and the marked totals of the previous one no
    // longer apply.
    CalcularRegistrosTelaMarcacao();
}

// Reads the titles tied to batch id into the shared list, limited to the current company. Both
// grids get their columns here because either may be shown next: viewing uses gridVisualizar and
// altering uses gridCadastro.
void TfLancamentosAReceber_Antecipacao::carregaTitulosDoLote(int id)
{
    DMClient2->SelecionarLancamento_A_Receber_ANT(
        SqlFragment(QStringLiteral(" and LANCAMENTO_A_RECEBER.ID_EMPRESA = ? and LANCAMENTO_A_RECEBER_ANT.ID_LANCAMENTO_ANTECIPACAO = ?"),
                    {ulra2::EmpresaLra(), id}),
        ulra2::kOrdemTitulos);
    MostraColunasDaGrade(gridCadastro, ulra2::kColunasCadastro, ulra2::kRotulosTitulos);
    MostraColunasDaGrade(gridVisualizar, ulra2::kColunasVisualizar, ulra2::kRotulosTitulos);
    CalcularRegistrosTelaMarcacao();
}

// Counts and adds up the whole list after a load, then leaves the first title current. n must be
// set before totalizaMarcacao(), which gets the number of unmarked titles as n - m; marking does
// not change n, so a click needs no new count.
void TfLancamentosAReceber_Antecipacao::CalcularRegistrosTelaMarcacao()
{
    TClientDataSet* ds = ulra2::TitulosLra();
    n = 0;
    F = M = Money();
    m = 0;
    Money saldo, titulos;
    if (ds->Active()) {
        ds->DisableControls();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            ++n;
            F += ulra2::CampoLra(*ds, "VALOR");
            saldo += ulra2::CampoLra(*ds, "xSaldoAPagar");
            titulos += ulra2::CampoLra(*ds, "xValor_Titulo");
        }
        if (n > 0) ds->First();
        ds->EnableControls();
    }
    lbQuantidade->setText(FormatFloat(QStringLiteral("0.0"), n));
    lbTotalSaldo->setText(FormatCurr(ulra2::kMoedaLra, saldo));
    lbQuantidadeVis->setText(FormatFloat(QStringLiteral("0.0"), n));
    lbTotalAntecipados->setText(FormatCurr(ulra2::kMoedaLra, titulos));
    totalizaMarcacao(false);
}

// The unmarked figures are derived, not summed: with balances of 100, 50 and 30 and the first and
// last marked, M is 130 and the unmarked total is 180 - 130 = 50; the counts are 2 and 3 - 2 = 1.
// The walk ends by going back to the record it started from, so a clicked title stays current.
void TfLancamentosAReceber_Antecipacao::totalizaMarcacao(bool clique)
{
    // The marked total is always the sum of the marked balances, whatever marked them.
    TClientDataSet* ds = ulra2::TitulosLra();
    const MarcacaoLista::Totais t = ds->Active() ? MarcacaoLista::DosMarcados(*ds, QStringLiteral("xSaldoAPagar"))
                                                 : MarcacaoLista::Totais{};
    M = t.total;
    m = t.quantidade;
    Money saldo;
    if (ds->Active()) {
        const int rec = ds->RecNo();
        ds->DisableControls();
        for (ds->First(); !ds->Eof(); ds->Next()) saldo += ulra2::CampoLra(*ds, "xSaldoAPagar");
        if (rec > 0 && rec <= ds->RecordCount()) ds->SetRecNo(rec);
        ds->EnableControls();
    }
    // After a click the counts show as whole numbers; after a load or one of the marking buttons
    // they show one decimal place.
    const QString mascara = clique ? QStringLiteral("0") : QStringLiteral("0.0");
    lbTotalMarcado->setText(FormatCurr(ulra2::kMoedaLra, M));
    lbTotalDesmarcado->setText(FormatCurr(ulra2::kMoedaLra, saldo - M));
    lbQtdMarcado->setText(FormatFloat(mascara, m));
    lbQtdDesmarcado->setText(FormatFloat(mascara, n - m));
}

// Works on the loaded list, so the filters of the last search also limit what gets marked.
void TfLancamentosAReceber_Antecipacao::MarcarDesmarcarTodos(bool marcar)
{
    TClientDataSet* ds = ulra2::TitulosLra();
    if (!ds->Active()) return;
    MarcacaoLista::Marca(*ds, marcar ? MarcacaoLista::Acao::Todos : MarcacaoLista::Acao::Nenhum);
    totalizaMarcacao(false);
}

void TfLancamentosAReceber_Antecipacao::MarcarDesmarcarInverter()
{
    TClientDataSet* ds = ulra2::TitulosLra();
    if (!ds->Active()) return;
    MarcacaoLista::Marca(*ds, MarcacaoLista::Acao::Inverter);
    totalizaMarcacao(false);
}

// Alterna() is given no row: the click handler must already have moved the dataset to the title
// whose mark is to change.
void TfLancamentosAReceber_Antecipacao::RecalcularMarcacoes()
{
    TClientDataSet* ds = ulra2::TitulosLra();
    if (!ds->Active() || ds->IsEmpty()) return;
    MarcacaoLista::Alterna(*ds);
    totalizaMarcacao(true);
}

// ---------------------------------------------------------------- batch

void TfLancamentosAReceber_Antecipacao::carregaCabecalho(int id)
{
    // Cleared first, so a new batch (id 0) or one that is not found shows empty labels instead of
    // those of the batch seen before.
    for (QLabel* l : {lbID, lbDataEmissao, lbTaxaJuros, lbValorEnvio}) l->clear();
    if (id <= 0 || !DMClient2->SelecionarLancamento_Antecipacao_ID(id)) return;
    TClientDataSet& h = *DMClient2->cdsLancamento_antecipacao;
    lbID->setText(QString::number(id));
    TField& envio = h.FieldByName(QStringLiteral("DATA_ENVIO"));
    // A batch may have no sending date yet; its label then stays empty.
    lbDataEmissao->setText(envio.IsNull() ? QString() : envio.AsDateTime().toString(QStringLiteral("dd/MM/yyyy")));
    lbTaxaJuros->setText(FormatCurr(QStringLiteral("0.00"), ulra2::CampoLra(h, "TAXA_JUROS")) + QStringLiteral(" %"));
    lbValorEnvio->setText(FormatCurr(ulra2::kMoedaLra, ulra2::CampoLra(h, "VALOR_EMISSAO_TITULO")));
}

// Reads the header and titles of the current batch again and shows them in the viewing tab;
// viewing, navigation and deletion all pass through here. It replaces the shared title list, so it
// must not run while titles are being marked.
void TfLancamentosAReceber_Antecipacao::visualizaAtual()
{
    const int id = operacaoAtual();
    carregaCabecalho(id);
    carregaTitulosDoLote(id);
    MostraPaginaCadastro();
    mostraAba(tsVisualizar);
}

void TfLancamentosAReceber_Antecipacao::ac_incluirExecute()
{
    // 0 stands for a new batch; ac_salvarExecute() passes it on as the batch's ID.
    iIDLote = 0;
    carregaCabecalho(0);
    MostraPaginaCadastro();
    mostraAba(tsCadastro);
    estado(true);
    // Set here as well, since the tab's currentChanged handler does not run when the tab was
    // already current. LocalizarTitulos() reads the dates and the radio button, so they come
    // first: a new batch starts with the free titles due today.
    dtpInicio->setDate(Clock::Today());
    dtpFim->setDate(Clock::Today());
    rbVencimento->setChecked(true);
    LocalizarTitulos();
}

void TfLancamentosAReceber_Antecipacao::ac_alterarExecute()
{
    // Asked before anything changes, so a refused password leaves the page and the state as they
    // were.
    if (!SenhaMasterConfirmada(this)) return;
    const int id = operacaoAtual();
    if (id <= 0) {
        ulra2::AvisoLra(QStringLiteral("Nenhum registro a ser Alterado."));
        Abort();
    }
    iIDLote = id;
    // Besides filling the labels, this reads the header from which ac_salvarExecute() later takes
    // the account to suggest.
    carregaCabecalho(id);
    MostraPaginaCadastro();
    mostraAba(tsCadastro);
    estado(true);
    // Editing starts with the batch's titles marked.
    carregaTitulosDoLote(id);
    MarcarDesmarcarTodos(true);
}

// Works as a switch: on the registration page it goes back to the list, otherwise it opens the
// current batch.
void TfLancamentosAReceber_Antecipacao::ac_visualizarExecute()
{
    if (NaPaginaCadastro()) {
        MostraPaginaConsulta();
        mostraAba(tsVisualizar);
        return;
    }
    if (operacaoAtual() <= 0) {
        ulra2::AvisoLra(QStringLiteral("Nenhum registro a ser visualizado."));
        Abort();
    }
    visualizaAtual();
}

// No stored batch has to be undone, because marks reach AntecipacaoReceber only through
// ac_salvarExecute().
void TfLancamentosAReceber_Antecipacao::ac_cancelarExecute()
{
    estado(false);
    iIDLote = 0;
    MostraPaginaConsulta();
}

// A negative answer, a cancelled dialog and an error in Grava() each return with bEditando and
// iIDLote unchanged, so the batch stays open and saving can be tried again.
void TfLancamentosAReceber_Antecipacao::ac_salvarExecute()
{
    if (!bEditando) return;
    if (!AskYesNo(QStringLiteral("Deseja gravar as marcações feitas abaixo ?"))) return;
    TfLancamentoARceber_Ant_Dados d(this);
    d.IDUsuario = IDUsuario;
    // Only an altered batch suggests its account. For a new one the header dataset was not read
    // again and can still hold the batch seen before, so iIDLote is tested first.
    if (iIDLote > 0 && DMClient2->cdsLancamento_antecipacao->Active() && !DMClient2->cdsLancamento_antecipacao->IsEmpty())
        d.SelecionaConta(DMClient2->cdsLancamento_antecipacao->FieldByName(QStringLiteral("ID_BANCO_CONTA")).AsInteger());
    Dialogs().ShowModal(&d);
    if (!d.bConfirmar) return;

    AntecipacaoReceber::Lote lote;
    lote.id = iIDLote;
    lote.idConta = d.IdConta();
    // The dialog's date with the time of its confirmation.
    lote.quando = QDateTime(d.dtpData->date(), Clock::Now().time());
    lote.custoEnvio = d.ValorEnvio();
    lote.taxa = d.TaxaJuros();
    // Takes the titles that are marked in the list as it is loaded now. Each goes with the due
    // date and balance held in that list; they are not read from the database again here.
    QList<AntecipacaoReceber::Titulo> marcados;
    TClientDataSet* ds = ulra2::TitulosLra();
    if (ds->Active()) {
        ds->DisableControls();
        for (ds->First(); !ds->Eof(); ds->Next())
            if (MarcacaoLista::Marcado(*ds))
                marcados << AntecipacaoReceber::Titulo{ds->FieldByName(QStringLiteral("ID")).AsInteger(),
                                                       ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate(),
                                                       ulra2::CampoLra(*ds, "xSaldoAPagar")};
        ds->EnableControls();
    }
    AntecipacaoReceber::Resultado r;
    try {
        r = AntecipacaoReceber::Grava(lote, marcados);
    } catch (const AntecipacaoReceber::ETituloAlterado&) {
        ulra2::AvisoLra(DepositosAntecipacoes::TextoOperacaoAlterada());
        return;
    } catch (const EKorva& e) {
        ulra2::AvisoLra(QStringLiteral("Atenção...\nOcorreu um erro ao gravar a antecipação, nada foi gravado.\nErro: ")
                        + e.message());
        return;
    }
    // Editing ends only after Grava() has returned. The list then moves to the day of the batch,
    // so the saved one can appear even when the last search covered other days.
    iIDLote = 0;
    estado(false);
    MostraPaginaConsulta();
    MostraOperacoesDoDia(lote.quando.date(), r.id);
}

void TfLancamentosAReceber_Antecipacao::ac_excluirExecute()
{
    if (operacaoAtual() <= 0) {
        ulra2::AvisoLra(QStringLiteral("Nenhum registro a ser Excluido."));
        Abort();
    }
    // Kept in a variable before the page is loaded, so the batch shown, asked about and deleted is
    // the same one.
    const int id = operacaoAtual();
    visualizaAtual();
    // Without a header there is no batch to delete, so the user is not asked anything.
    if (!DMClient2->cdsLancamento_antecipacao->Active() || DMClient2->cdsLancamento_antecipacao->IsEmpty()) return;
    if (!AskYesNo(QStringLiteral("Deseja realmente excluir este registro ?"))) return;
    // Asked only after the user has agreed to the deletion; refusing either one leaves the batch
    // on display.
    if (!SenhaMasterConfirmada(this)) return;
    try {
        AntecipacaoReceber::Exclui(id);
    } catch (const EKorva& e) {
        ulra2::AvisoLra(QStringLiteral("Atenção...\nOcorreu um erro no processo de Exclusão, operação foi abortada.\nErro: ")
                        + e.message());
        return;
    }
    // Repeats the last search so that the deleted batch drops out. The number for the status panel
    // has to be taken after this, or it would still count that batch.
    MostraOperacoesDoDia(QDate(), 0);
    SetStatusPanel(1, QStringLiteral("Quantidade de Registros : ") + QString::number(DsPrinc()->RecordCount()));
    MostraPaginaConsulta();
    ulra2::AvisoLra(QStringLiteral("Registro excluido com sucesso."));
}

// Common gate of both reports. It leaves by Abort(), so the callers have no result to test and go
// straight on to the report.
void TfLancamentosAReceber_Antecipacao::confereImpressao()
{
    if (bEditando) {
        ulra2::AvisoLra(QStringLiteral("Atenção...\nO Relatório não é impresso enquanto estiver em mode de Inclusão ou Alteração."));
        Abort();
    }
    if (operacaoAtual() <= 0) {
        ulra2::AvisoLra(QStringLiteral("Nenhum registro a ser visualizado."));
        Abort();
    }
}

void TfLancamentosAReceber_Antecipacao::ac_imprimirExecute()
{
    confereImpressao();
    // The shared list may hold free titles from a search or the titles of another batch, so those
    // of the current batch are read before the report is filled.
    carregaTitulosDoLote(operacaoAtual());
    auto rel = Relatorios::Cria<IAntecipacaoLote>(QStringLiteral("TfRelLancamentoReceberAntecipacao"), this);
    // Cria() may give no report; printing then ends without a message.
    if (!rel) return;
    rel->PreencheLote();
    rel.form->Preview(rel.form->RLReport(), this);
}

void TfLancamentosAReceber_Antecipacao::RelatorioPeriodo()
{
    confereImpressao();
    auto rel = Relatorios::Cria<IAntecipacaoPeriodo>(QStringLiteral("TfRelLancamentoReceberAntecipacaoCabecalho"), this);
    if (!rel) return;
    // The totals go over as the texts already formatted in the footer, so the report gets the same
    // figures as the screen. They match the list because MostraOperacoesDoDia() ends by calling
    // CalcularRegistrosTela().
    rel->SetTotais(lbTotalQuantidade->text(), lbTotalLote->text(), lbTotalLoteJuros->text());
    rel.form->Preview(rel.form->RLReport(), this);
}

// The base class's move runs first, because operacaoAtual() has to name the batch arrived at. On
// the query page nothing more is loaded. The reload would replace titles being marked, but the
// move actions are disabled while bEditando is set.
void TfLancamentosAReceber_Antecipacao::navega(const std::function<void()>& passo)
{
    passo();
    // Viewing a batch, the page follows the list.
    if (operacaoAtual() > 0 && NaPaginaCadastro()) visualizaAtual();
}

// The lambdas name TfFormBase explicitly: an unqualified call would come back to this override and
// repeat without end.
void TfLancamentosAReceber_Antecipacao::ac_nav_primeiroExecute() { navega([this] { TfFormBase::ac_nav_primeiroExecute(); }); }
void TfLancamentosAReceber_Antecipacao::ac_nav_anteriorExecute() { navega([this] { TfFormBase::ac_nav_anteriorExecute(); }); }
void TfLancamentosAReceber_Antecipacao::ac_nav_proximoExecute() { navega([this] { TfFormBase::ac_nav_proximoExecute(); }); }
void TfLancamentosAReceber_Antecipacao::ac_nav_ultimoExecute() { navega([this] { TfFormBase::ac_nav_ultimoExecute(); }); }
