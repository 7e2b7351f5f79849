/*
 * Runs the salesperson form: a registration tab bound to the salesperson dataset and six tabs that
 * show what the selected person did. Changing tab or moving to another row leads to
 * atualizaHistorico, which runs the loader of the visible tab; each loader selects by salesperson,
 * fills a dataset shared with the data modules, and most then compute the totals shown below the
 * grid. The tabs offered depend on the active modules and on whether a row is being edited, and
 * aplicaChaves is the one place that decides it. Saving also creates a default region and may copy
 * the person to other companies.
 */
#include "registrations/uCadVendedor.h"
#include "registrations/HistoricoClienteGeral.h"
#include "registrations/ClienteComum.h"
#include "shell/base/PainelGrade.h"
#include "data/ConfiguracoesGerais.h"
#include "data/events/uDM_Eventos_Client.h"
#include "data/registrations/CadastrosComum.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "data/lots/uDMLoteamentoClient.h"
#include "registrations/HistoricoCliente.h"
#include "registrations/LotesCliente.h"
#include "data/lots/TotaisLotes.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosCadastros.h"
#include "formparts/uParamRelDinamico.h"
#include "formparts/uVisualizaItensCupom.h"
#include "shell/FormFactory.h"
#include "shell/WaitWindow.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/pasMensagem.h"
#include "shell/uSenhaMaster.h"
#include "shell/uVelarim_Informar.h"
#include "shell/util/uFuncoes.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace cad_vendedor {

const QString kNenhumVisualizar = QStringLiteral("Atenção...\nNenhum registro a ser visualizado.");
const QString kNenhumLocalizado = QStringLiteral("Nenhum registro foi localizado.");

// Drops everything but digits, so an untouched mask gives empty text. The form uses that as its
// test for a number not given.
QString digitos(const QString& texto)
{
    QString d;
    for (QChar c : texto)
        if (c.isDigit()) d += c;
    return d;
}

// Rewrites the field only when it holds exactly n digits: with 8, "12345678" becomes "12.345-678",
// while seven digits stay as typed. A null field pointer is tolerated.
void normaliza(TField* f, int n, const QString& mascara)
{
    if (!f) return;
    const QString d = digitos(f->AsString());
    if (d.size() == n) f->SetAsString(cadastros_comum::AplicaMascara(d, mascara));
}

// Makes a read-only grid that selects whole rows. A null dataset leaves it unbound, which the lots
// tab needs when its module is absent.
QTableView* grade(QWidget* pai, const QString& nome, TClientDataSet* ds)
{
    auto* g = new QTableView(pai);
    g->setObjectName(nome);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(22);
    g->horizontalHeader()->setStretchLastSection(true);
    if (ds) BindGrid(g, ds);
    return g;
}

QDateEdit* seletorData(QWidget* pai, const QString& nome)
{
    auto* d = new QDateEdit(Clock::Today(), pai);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

// The label starts at "0", so a tab whose loader has not run yet still shows a figure.
QLabel* total(QWidget* pai, const QString& nome)
{
    auto* l = new QLabel(QStringLiteral("0"), pai);
    l->setObjectName(nome);
    l->setMinimumWidth(90);
    return l;
}

QString reais(const Money& v) { return FormatCurr(QStringLiteral("R$ #,##0.00"), v); }

// Returns the value of one field in the current row; the adding is done by the callers. A missing
// column or a null value counts as zero, so a single incomplete row does not break a total.
Money soma(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

// Keys the bar-code edit takes: letters, digits, Backspace and Enter; the exception edit only
// digits and commas. Any other key beeps and is dropped.
class FiltroTeclas : public QObject {
public:
    // The edit is passed as parent, so the filter lives exactly as long as the edit it watches.
    FiltroTeclas(QObject* pai, bool codBarra) : QObject(pai), codBarra_(codBarra) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        auto* k = static_cast<QKeyEvent*>(e);
        // The text of the key press is tested, not the key code, so shifted and keypad digits are
        // judged by the character they produce.
        const QString t = k->text();
        bool aceita = false;
        if (codBarra_)
            aceita = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter
                  || (t.size() == 1 && t[0].isLetterOrNumber());
        else
            aceita = t.size() == 1 && (t[0].isDigit() || t[0] == QLatin1Char(','));
        const bool navegacao = k->key() == Qt::Key_Left || k->key() == Qt::Key_Right || k->key() == Qt::Key_Tab
                            || k->key() == Qt::Key_Home || k->key() == Qt::Key_End;
        // False hands the key on to the edit; the true further down swallows it. Navigation keys
        // pass in both modes, or the operator could not leave the field with Tab.
        if (aceita || navegacao) return false;
        QApplication::beep();
        return true;
    }

private:
    bool codBarra_;
};

}  // namespace cad_vendedor

using namespace cad_vendedor;

// Builds all seven tabs once. The order counts: the municipality support and the salesperson list
// come first, because the controls bind to them; then the pages; then the visibility rules and
// signal connections, which need all pages in place.
TfCadVendedor::TfCadVendedor(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadVendedor"), QStringLiteral("Vendedor"), DMClient ? DMClient->cdsVendedor : nullptr,
                  {QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("CELULAR1"), QStringLiteral("FONE1"), QStringLiteral("CPF")},
                  {{QStringLiteral("NOME"), QStringLiteral("Nome")}, {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
                   {QStringLiteral("BAIRRO"), QStringLiteral("Bairro")}, {QStringLiteral("FONE1"), QStringLiteral("Telefone")},
                   {QStringLiteral("CELULAR1"), QStringLiteral("Celular")}, {QStringLiteral("CPF"), QStringLiteral("CPF")},
                   {QStringLiteral("EMAIL1"), QStringLiteral("E-mail")}})
{
    DMClient->garanteMunicipioTransportadora();
    // Empty conditions read the salespeople of every company, grouped by company and then by name.
    DMClient->Seleciona_Vendedor(SqlFragment(), SqlFragment(QStringLiteral(" order by ID_EMPRESA, NOME")));
    // Set because the list has just been read with its own order; a second opening by the base is
    // not wanted.
    bNaoAbrirDsPrincipal = true;

    // The base's field box is not used. The tab control is put at the top of the same page, with
    // the stretch that lets it fill the space.
    GroupBox1->hide();
    PageControlVendedor = new QTabWidget(pagCadastro);
    PageControlVendedor->setObjectName(QStringLiteral("PageControlVendedor"));
    if (auto* v = qobject_cast<QVBoxLayout*>(pagCadastro->layout())) v->insertWidget(0, PageControlVendedor, 1);
    const char* abas[] = {"Cadastro", "Consignado Vendedor", "Vendas / Pré Vendas Vendedor", "Região do Vendedor",
                          "Lotes Vendidos", "Agenda Eventos", "Pedidos/Contratos"};
    // The pages are later fetched by the tab constants, so captions, names and constants must keep
    // the same order. A new tab also means raising the 7 here and in aplicaChaves.
    const char* nomes[] = {"tsCadastro", "tsConsignado", "tsVendas", "tsRegiao", "tsLotes", "tsAgenda", "tsPedidos"};
    for (int i = 0; i < 7; ++i) {
        auto* w = new QWidget(PageControlVendedor);
        w->setObjectName(QString::fromLatin1(nomes[i]));
        PageControlVendedor->addTab(w, QString::fromUtf8(abas[i]));
    }
    montaCadastro(PageControlVendedor->widget(tabCadastro));
    montaConsignado(PageControlVendedor->widget(tabConsignado));
    montaVendas(PageControlVendedor->widget(tabVendas));
    montaRegiao(PageControlVendedor->widget(tabRegiao));
    montaLotes(PageControlVendedor->widget(tabLotes));
    montaAgenda(PageControlVendedor->widget(tabAgenda));
    montaPedidos(PageControlVendedor->widget(tabPedidos));
    // Has an effect only from this point on, as aplicaChaves returns while there are fewer than
    // seven tabs.
    aplicaChaves();
    // Connected after the pages are added, because adding the first tab already changes the
    // current index and would run the handler on a half-built form.
    connect(PageControlVendedor, &QTabWidget::currentChanged, this,
            [this](int i) { RunHandler([this, i] { PageControlVendedorChange(i); }); });
    // The whole registration page is enabled only during insert or edit. The direct call below
    // sets the starting state, since no state change may come before the form is first seen.
    auto edicao = [this] { PageControlVendedor->widget(tabCadastro)->setEnabled(EmEdicaoDataSet(DsPrinc())); };
    connect(DsPrinc(), &TClientDataSet::stateChanged, this, edicao);
    edicao();
}

// Adds a label and a bound edit as one pair: logical column 2 uses grid columns 4 and 5. A size of
// 0 means no length limit. The object name "edt" plus field is set here.
TDBEdit* TfCadVendedor::campo(QGridLayout* g, int linha, int coluna, const QString& field, const QString& label, int tamanho)
{
    QWidget* pai = g->parentWidget();
    auto* e = new TDBEdit(DsPrinc(), field, pai);
    e->setObjectName(QStringLiteral("edt") + field);
    if (tamanho > 0) e->setMaxLength(tamanho);
    g->addWidget(new QLabel(label, pai), linha, coluna * 2);
    g->addWidget(e, linha, coluna * 2 + 1);
    return e;
}

void TfCadVendedor::montaCadastro(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    auto* dados = new QWidget(pagina);
    auto* g = new QGridLayout(dados);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(4);
    // Only the edit columns stretch; the label columns 0, 2 and 4 keep their natural width.
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
    edtID = campo(g, 0, 0, QStringLiteral("ID"), QStringLiteral("ID :"), 0);
    edtID->setReadOnly(true);
    edtID->setFocusPolicy(Qt::NoFocus);
    chkAtivo = new TDBCheckBoxSN(DsPrinc(), QStringLiteral("ATIVO"), QStringLiteral("Vendedor(a) Ativo"), dados);
    // Takes the free middle pair of row 0, between the ID and the change date.
    g->addWidget(chkAtivo, 0, 3);
    edtDataAlt = campo(g, 0, 2, QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração"), 0);
    edtDataAlt->setReadOnly(true);
    edtDataAlt->setFocusPolicy(Qt::NoFocus);
    edtNome = campo(g, 1, 0, QStringLiteral("NOME"), QStringLiteral("Nome :"), 50);
    Maiusculas(edtNome);
    edtEndereco = campo(g, 2, 0, QStringLiteral("ENDERECO"), QStringLiteral("Endereço :"), 50);
    edtNumero = campo(g, 2, 1, QStringLiteral("ENDERECONUM"), QStringLiteral("Número :"), 10);
    edtComplemento = campo(g, 2, 2, QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento :"), 30);
    edtBairro = campo(g, 3, 0, QStringLiteral("BAIRRO"), QStringLiteral("Bairro :"), 30);
    cbxMunicipio = new TDBComboLookup(DsPrinc(), QStringLiteral("ID_MUNICIPIO"), DMClient->cdsMunicipio, QStringLiteral("ID"),
                                      QStringLiteral("NOMEACENTUADO"), dados);
    cbxMunicipio->setObjectName(QStringLiteral("cbxMunicipio"));
    cbxMunicipio->setEditable(false);
    g->addWidget(new QLabel(QStringLiteral("Selecione o Municipio"), dados), 3, 2);
    g->addWidget(cbxMunicipio, 3, 3);
    edtUF = campo(g, 3, 2, QStringLiteral("UF"), QStringLiteral("UF :"), 2);
    // Disabled because the state follows the municipality; MunicipioExit writes it.
    edtUF->setEnabled(false);
    edtCEP = campo(g, 4, 0, QStringLiteral("CEP"), QStringLiteral("CEP :"), 10);
    edtCEP->SetMascara(QStringLiteral("99.999-999"));
    edtCPF = campo(g, 4, 1, QStringLiteral("CPF"), QStringLiteral("CPF :"), 14);
    edtCPF->SetMascara(QStringLiteral("999.999.999-99"));
    edtRG = campo(g, 4, 2, QStringLiteral("RG"), QStringLiteral("RG :"), 14);
    edtDtNascimento = campo(g, 5, 0, QStringLiteral("DTNASCIMENTO"), QStringLiteral("Dt.Nascimento :"), 10);
    edtDtNascimento->SetMascara(QStringLiteral("99/99/9999"));
    edtComissao = campo(g, 5, 1, QStringLiteral("COMISSAO"), QStringLiteral("% Comissão"), 0);
    // The municipality's state, re-read from the list: the same row shown in the first column.
    g->removeWidget(edtUF);
    g->addWidget(edtUF, 3, 5);
    sbIntegraWebKorva_Municipios = new QPushButton(QStringLiteral("Korva Web"), dados);
    sbIntegraWebKorva_Municipios->setObjectName(QStringLiteral("sbIntegraWebKorva_Municipios"));
    sbIntegraWebKorva_Municipios->setToolTip(QStringLiteral("Integração com Korva Web - Pesquisa e cadastra a Cidade desejado."));
    sbIntegraWebKorva_Municipios->setAutoDefault(false);
    g->addWidget(sbIntegraWebKorva_Municipios, 3, 6);
    v->addWidget(dados);
    auto* com = new QGroupBox(QStringLiteral("  Comunicação :"), pagina);
    auto* gc = new QGridLayout(com);
    for (int c : {1, 3}) gc->setColumnStretch(c, 1);
    edtFone1 = campo(gc, 0, 0, QStringLiteral("FONE1"), QStringLiteral("Telefone 1 :"), 18);
    edtFone2 = campo(gc, 0, 1, QStringLiteral("FONE2"), QStringLiteral("Telefone 2 :"), 18);
    edtFax1 = campo(gc, 1, 0, QStringLiteral("FAX1"), QStringLiteral("Fax 1 :"), 18);
    edtFax2 = campo(gc, 1, 1, QStringLiteral("FAX2"), QStringLiteral("Fax 2 :"), 18);
    edtCelular1 = campo(gc, 2, 0, QStringLiteral("CELULAR1"), QStringLiteral("Celular 1 :"), 18);
    edtCelular2 = campo(gc, 2, 1, QStringLiteral("CELULAR2"), QStringLiteral("Celular 2 :"), 18);
    for (TDBEdit* e : {edtFone1, edtFone2, edtFax1, edtFax2}) e->SetMascara(QStringLiteral("(999)9999-9999"));
    // A mobile number has nine digits after the area code.
    for (TDBEdit* e : {edtCelular1, edtCelular2}) e->SetMascara(QStringLiteral("(999)99999-9999"));
    edtEmail1 = campo(gc, 3, 0, QStringLiteral("EMAIL1"), QStringLiteral("E-mail 1 :"), 100);
    edtEmail2 = campo(gc, 3, 1, QStringLiteral("EMAIL2"), QStringLiteral("E-mail 2 :"), 100);
    for (TDBEdit* e : {edtEmail1, edtEmail2})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toLower()) {
                // setText moves the cursor to the end, so its place is saved and put back;
                // otherwise a capital typed in the middle of an address would throw the operator
                // to the end. Lower-casing keeps the length for ordinary addresses, so the old
                // position still fits.
                const int pos = e->cursorPosition();
                e->setText(t.toLower());
                e->setCursorPosition(pos);
            }
        });
    v->addWidget(com);
    v->addStretch();

    connect(cbxMunicipio, &TDBComboLookup::Escolhido, this, [this] { RunHandler([this] { MunicipioExit(); }); });
    connect(sbIntegraWebKorva_Municipios, &QPushButton::clicked, this,
            [this] { RunHandler([this] { sbIntegraWebKorva_MunicipiosClick(); }); });
    connect(edtCPF, &QLineEdit::editingFinished, this, [this] {
        // Runs only for a number the operator changed while the row is in edit. edtCPFExit clears
        // the modified flag, so leaving the field again does not repeat the check.
        if (EmEdicaoDataSet(DsPrinc()) && edtCPF->isModified()) RunHandler([this] { edtCPFExit(); });
    });
    connect(edtDtNascimento, &QLineEdit::editingFinished, this, [this] {
        // Same rule as for the CPF: a date that was only displayed is not checked on leaving.
        if (EmEdicaoDataSet(DsPrinc()) && edtDtNascimento->isModified()) RunHandler([this] { edtDtNascimentoExit(); });
    });
}

namespace cad_vendedor {

// Each history tab gets a label with this same object name. That is deliberate: the form later
// finds all of them by the name and writes the current salesperson into each at once.
QWidget* cabecalho(QWidget* pai, QVBoxLayout* v)
{
    auto* l = new QLabel(QStringLiteral("Vendedor:"), pai);
    l->setObjectName(QStringLiteral("lblVendedorCabecalho"));
    v->addWidget(l);
    return l;
}

}  // namespace cad_vendedor

// Lays out the consignment tab from top to bottom: filters, the two bulk actions with their
// exception numbers, the item grid and the six totals. The grid shows a dataset of the report
// module, so the report button prints from the same rows.
void TfCadVendedor::montaConsignado(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    cabecalho(pagina, v);
    auto* h = new QHBoxLayout;
    dtpConsigInicio = seletorData(pagina, QStringLiteral("dtpConsigInicio"));
    dtpConsigFim = seletorData(pagina, QStringLiteral("dtpConsigFim"));
    cbxFiltroConsig = new QComboBox(pagina);
    cbxFiltroConsig->setObjectName(QStringLiteral("cbxFiltroConsig"));
    // The filter handler tests the position in this list: 1 adds the open condition and 2 the
    // closed one. Inserting an entry in between would change what is selected.
    cbxFiltroConsig->addItems({QStringLiteral("Nenhum"), QStringLiteral("Consignado Aberto"), QStringLiteral("Consignado Fechado")});
    cbxStatusItem = new QComboBox(pagina);
    cbxStatusItem->setObjectName(QStringLiteral("cbxStatusItem"));
    // The positions pair with the status letters in btnFiltrarConsigClick: entry 1 is C, 2 is D, 3
    // is O and 4 is V. Both lists must be changed together.
    cbxStatusItem->addItems({QStringLiteral("Nenhum"), QStringLiteral("Consignado"), QStringLiteral("Devolvido"),
                             QStringLiteral("OK - Pré-Venda"), QStringLiteral("Vendido")});
    edtCodBarra = new QLineEdit(pagina);
    edtCodBarra->setObjectName(QStringLiteral("edtCodBarra"));
    edtCodBarra->installEventFilter(new FiltroTeclas(edtCodBarra, true));
    btnFiltrarConsig = new QPushButton(QStringLiteral("Filtrar"), pagina);
    btnFiltrarConsig->setObjectName(QStringLiteral("btnFiltrarConsig"));
    h->addWidget(new QLabel(QStringLiteral("Período de :"), pagina));
    h->addWidget(dtpConsigInicio);
    h->addWidget(new QLabel(QStringLiteral("à"), pagina));
    h->addWidget(dtpConsigFim);
    h->addWidget(new QLabel(QStringLiteral("Filtro :"), pagina));
    h->addWidget(cbxFiltroConsig);
    h->addWidget(new QLabel(QStringLiteral("Status Item"), pagina));
    h->addWidget(cbxStatusItem);
    h->addWidget(new QLabel(QStringLiteral("Cód.Barra:"), pagina));
    h->addWidget(edtCodBarra);
    h->addWidget(btnFiltrarConsig);
    h->addStretch();
    v->addLayout(h);
    auto* acoes = new QGridLayout;
    btnSaldar = new QPushButton(
        QStringLiteral("Saldar todos os consiginados em aberto do vendedor, exeto o(s) consignado(s) número: "), pagina);
    btnSaldar->setObjectName(QStringLiteral("btnSaldar"));
    btnExcluirConsig = new QPushButton(
        QStringLiteral("Excluir todos os consiginados em aberto do vendedor, exeto o(s) consignado(s) número: "), pagina);
    btnExcluirConsig->setObjectName(QStringLiteral("btnExcluirConsig"));
    edtExcecoes = new QLineEdit(pagina);
    edtExcecoes->setObjectName(QStringLiteral("edtExcecoes"));
    // The false chooses the second key rule, digits and commas, which suits a list of numbers such
    // as 1,23,45.
    edtExcecoes->installEventFilter(new FiltroTeclas(edtExcecoes, false));
    acoes->addWidget(btnSaldar, 0, 0);
    acoes->addWidget(btnExcluirConsig, 1, 0);
    // Spans both rows, since the one list of exceptions serves the settling and the deleting
    // alike.
    acoes->addWidget(edtExcecoes, 0, 1, 2, 1);
    acoes->addWidget(new QLabel(QStringLiteral("(Para vários consignados digite o número seguido de vírgula Exemplo: 1,23,45)"), pagina),
                     2, 0, 1, 2);
    v->addLayout(acoes);
    TClientDataSet* itens = RelClient().cdsVendedorConsigRel;
    GridConsignado = grade(pagina, QStringLiteral("GridConsignado"), itens);
    historico_cliente::ColunasFixas(
            GridConsignado, itens,
            {{"DATA_SAIDA", "Dt.Saída"}, {"HORA_SAIDA", "Hora Saída"}, {"xFechado", "Fechado"}, {"CODBAR", "Código de Barra"},
             {"DESCRICAOECF", "Descrição"}, {"QUANTIDADE", "Quantidade"}, {"QUANT_DEVOLVIDA", "Qtd.Devolvida"},
             {"QTD_ACERTADO", "Qtd.Acertada"}, {"xSaldoQtd", "Saldo"}, {"PRECO", "Preço"}, {"xSubTotal", "Sub-Total Saldo"},
             {"xStatus", "Status"}, {"ESTOQUE", "Estoque"}, {"NOMEUSUARIO", "Usuário"}});
    v->addWidget(GridConsignado, 1);
    auto* t = new QGridLayout;
    lblTotal = total(pagina, QStringLiteral("lblTotal"));
    lblTotalPecas = total(pagina, QStringLiteral("lblTotalPecas"));
    lblTotalPecasCusto = total(pagina, QStringLiteral("lblTotalPecasCusto"));
    lblTotalSaldo = total(pagina, QStringLiteral("lblTotalSaldo"));
    lblTotalPecasSaldo = total(pagina, QStringLiteral("lblTotalPecasSaldo"));
    lblTotalPecasSaldoCusto = total(pagina, QStringLiteral("lblTotalPecasSaldoCusto"));
    const std::pair<const char*, QLabel*> totais[] = {{"Total :", lblTotal},
                                                      {"Total Peças:", lblTotalPecas},
                                                      {"Total Peças Custo:", lblTotalPecasCusto},
                                                      {"Total Saldo:", lblTotalSaldo},
                                                      {"Total Peças Saldo:", lblTotalPecasSaldo},
                                                      {"Total Peças Saldo Custo:", lblTotalPecasSaldoCusto}};
    // Three totals per row, each a label and a value. Index 4 goes to row 1 with its label in
    // column 2 and its value in column 3; column 6 stays free for the report button.
    for (int i = 0; i < 6; ++i) {
        t->addWidget(new QLabel(QString::fromUtf8(totais[i].first), pagina), i / 3, (i % 3) * 2);
        t->addWidget(totais[i].second, i / 3, (i % 3) * 2 + 1);
    }
    btnRelConsignado = new QPushButton(QStringLiteral("Visualizar Relátório"), pagina);
    btnRelConsignado->setObjectName(QStringLiteral("btnRelConsignado"));
    t->addWidget(btnRelConsignado, 0, 6, 2, 1);
    v->addLayout(t);
    // Turns a member function into a slot that runs inside RunHandler. The inner lambda copies the
    // member pointer, so it stays valid after this method has returned.
    auto handler = [this](void (TfCadVendedor::*hh)()) {
        return [this, hh] { RunHandler([this, hh] { (this->*hh)(); }); };
    };
    connect(btnFiltrarConsig, &QPushButton::clicked, this, handler(&TfCadVendedor::btnFiltrarConsigClick));
    connect(btnSaldar, &QPushButton::clicked, this, handler(&TfCadVendedor::btnSaldarClick));
    connect(btnExcluirConsig, &QPushButton::clicked, this, handler(&TfCadVendedor::btnExcluirConsigClick));
    connect(btnRelConsignado, &QPushButton::clicked, this, handler(&TfCadVendedor::btnRelConsignadoClick));
}

// Lays out the receipts tab: grid, then a small table with one column of totals for all receipts
// and one for those not closed. It loads nothing; carregaCupons fills the grid and the labels.
void TfCadVendedor::montaVendas(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    cabecalho(pagina, v);
    TClientDataSet* cupons = DMClient->cdsCupomRel;
    GridCupons = grade(pagina, QStringLiteral("GridCupons"), cupons);
    historico_cliente::ColunasFixas(GridCupons, cupons,
                                   {{"IDCUPOM", "Nº Cupom"}, {"DATA", "Data"}, {"TOTALBRUTO", "Total Bruto"},
                                    {"TAXAACRESCIMO", "% Acréscimo"}, {"TAXADESCONTO", "% Desconto"},
                                    {"TOTALLIQUIDO", "Total Líquido"}, {"VALIDADO", "Validado"}, {"NOMECLIENTE", "Cliente"},
                                    {"NOMEVENDEDOR", "Vendedor(a)"}, {"FORMAPAGAMENTO", "Forma de Pagamento"},
                                    {"NOMEUSUARIO", "Usuário que Vendeu"}});
    v->addWidget(GridCupons, 1);
    auto* t = new QGridLayout;
    lblQtdCupons = total(pagina, QStringLiteral("lblQtdCupons"));
    lblTotalBruto = total(pagina, QStringLiteral("lblTotalBruto"));
    lblTotalLiquido = total(pagina, QStringLiteral("lblTotalLiquido"));
    lblQtdCuponsNaoFechados = total(pagina, QStringLiteral("lblQtdCuponsNaoFechados"));
    lblTotalBrutoNaoFechados = total(pagina, QStringLiteral("lblTotalBrutoNaoFechados"));
    lblTotalLiquidoNaoFechados = total(pagina, QStringLiteral("lblTotalLiquidoNaoFechados"));
    const char* rotulos[] = {"Quantidade de Cupons :", "Total Geral Bruto :", "Total Geral Liquido :"};
    // The arrays line up with the captions by index, so each loop round fills one table row:
    // caption, general figure, not-closed figure.
    QLabel* todos[] = {lblQtdCupons, lblTotalBruto, lblTotalLiquido};
    QLabel* abertos[] = {lblQtdCuponsNaoFechados, lblTotalBrutoNaoFechados, lblTotalLiquidoNaoFechados};
    t->addWidget(new QLabel(QStringLiteral("Não Fechados"), pagina), 0, 2);
    for (int i = 0; i < 3; ++i) {
        t->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), pagina), i + 1, 0);
        t->addWidget(todos[i], i + 1, 1);
        t->addWidget(abertos[i], i + 1, 2);
    }
    btnRelCupons = new QPushButton(QStringLiteral("Relatório Resumido no Período"), pagina);
    btnRelCupons->setObjectName(QStringLiteral("btnRelCupons"));
    t->addWidget(btnRelCupons, 1, 3);
    t->setColumnStretch(4, 1);
    v->addLayout(t);
    // Every slot of the form goes through RunHandler instead of calling its method directly.
    connect(btnRelCupons, &QPushButton::clicked, this, [this] { RunHandler([this] { btnRelCuponsClick(); }); });
    connect(GridCupons, &QTableView::doubleClicked, this, [this] { RunHandler([this] { GridCuponsDblClick(); }); });
    connect(GridCupons, &QTableView::activated, this, [this] { RunHandler([this] { GridCuponsDblClick(); }); });
}

// Two grids in a master and detail pair: a click on a region reloads the cities below. The report
// button works on the region dataset.
void TfCadVendedor::montaRegiao(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    cabecalho(pagina, v);
    GridRegioes = grade(pagina, QStringLiteral("GridRegioes"), DMClient2->cdsVendedor_Regiao);
    historico_cliente::ColunasFixas(GridRegioes, DMClient2->cdsVendedor_Regiao, {{"ID", "ID"}, {"DESCRICAO", "Região"}});
    v->addWidget(GridRegioes, 1);
    GridCidadesRegiao = grade(pagina, QStringLiteral("GridCidadesRegiao"), DMClient2->cdsVendedor_Regiao_Municipio);
    historico_cliente::ColunasFixas(GridCidadesRegiao, DMClient2->cdsVendedor_Regiao_Municipio,
                                   {{"lookupMunicipio", "Municipio"}, {"lookupUF", "UF"}});
    v->addWidget(GridCidadesRegiao, 1);
    btnRelRegiao = new QPushButton(QStringLiteral("Relatório Região"), pagina);
    btnRelRegiao->setObjectName(QStringLiteral("btnRelRegiao"));
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(btnRelRegiao);
    v->addLayout(h);
    // Both signals lead to the same reload, which is repeatable: it only selects the cities of the
    // region that is current.
    connect(GridRegioes, &QTableView::clicked, this, [this] { RunHandler([this] { GridRegioesClick(); }); });
    connect(GridRegioes, &QTableView::doubleClicked, this, [this] { RunHandler([this] { GridRegioesClick(); }); });
    connect(btnRelRegiao, &QPushButton::clicked, this, [this] { RunHandler([this] { btnRelRegiaoClick(); }); });
}

void TfCadVendedor::montaLotes(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    cabecalho(pagina, v);
    // The lots module may not exist. The grid is then created without a dataset, and the loader
    // and report below make the same test.
    GridLotes = grade(pagina, QStringLiteral("GridLotes"), DMLoteamentoClient ? DMLoteamentoClient->cdsConsulta_LT_Lote : nullptr);
    v->addWidget(GridLotes, 1);
    auto* g = new QGridLayout;
    // The shared helper creates the six labels. They are copied into members because carregaLotes
    // has to hand them back to fill them.
    const lotes_cliente::TRotulosTotaisLotes r = lotes_cliente::MontaTotaisLotes(pagina, g);
    lblQtdLotes = r.qtdLotes;
    lblTotalCusto = r.totalCusto;
    lblQtdVendido = r.qtdVendido;
    lblTotalCustoVendido = r.totalCustoVendido;
    lblQtdDisponivel = r.qtdDisponivel;
    lblTotalCustoDisponivel = r.totalCustoDisponivel;
    btnRelLotes = new QPushButton(QStringLiteral("Visualizar Relátório"), pagina);
    btnRelLotes->setObjectName(QStringLiteral("btnRelLotes"));
    g->addWidget(btnRelLotes, 0, 7, 2, 1);
    g->setColumnStretch(6, 1);
    v->addLayout(g);
    connect(btnRelLotes, &QPushButton::clicked, this, [this] { RunHandler([this] { btnRelLotesClick(); }); });
}

// Selects the lots of the current salesperson, sets the grid's columns and then computes the
// totals from the loaded list. The order matters, as the totals are read from what the first call
// selected. Without the lots module a default total object is shown.
void TfCadVendedor::carregaLotes()
{
    lotes_cliente::CarregaLotesVendedor(idVendedor());
    lotes_cliente::ColunasLotes(GridLotes);
    rel_lotes::TTotaisLotes t;
    if (DMLoteamentoClient) t = rel_lotes::TTotaisLotes::DaLista(*DMLoteamentoClient->cdsConsulta_LT_Lote);
    lotes_cliente::MostraTotaisLotes(
        {lblQtdLotes, lblTotalCusto, lblQtdVendido, lblTotalCustoVendido, lblQtdDisponivel, lblTotalCustoDisponivel}, t);
}

void TfCadVendedor::btnRelLotesClick()
{
    // Without the lots module there is no list to print, so the button does nothing.
    if (!DMLoteamentoClient) return;
    // The tab's totals as they stand; the salesperson form offers the first two prints.
    RelatoriosCadastros::ImprimirListaLotes(this, rel_lotes::TTotaisLotes::DaLista(*DMLoteamentoClient->cdsConsulta_LT_Lote), false);
}

// Lays out the agenda tab: a period, a filter button and a panel view in place of a table. The
// dates set here are replaced each time the form is shown.
void TfCadVendedor::montaAgenda(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    cabecalho(pagina, v);
    auto* h = new QHBoxLayout;
    dtpAgendaInicio = seletorData(pagina, QStringLiteral("dtpAgendaInicio"));
    dtpAgendaFim = seletorData(pagina, QStringLiteral("dtpAgendaFim"));
    btnFiltrarAgenda = new QPushButton(QStringLiteral("Filtrar"), pagina);
    btnFiltrarAgenda->setObjectName(QStringLiteral("btnFiltrarAgenda"));
    h->addWidget(new QLabel(QStringLiteral("Período de :"), pagina));
    h->addWidget(dtpAgendaInicio);
    h->addWidget(new QLabel(QStringLiteral("à"), pagina));
    h->addWidget(dtpAgendaFim);
    h->addWidget(btnFiltrarAgenda);
    h->addStretch();
    v->addLayout(h);
    // Seven bookings at a time, each a panel: the client, then the event's place, kind,
    // date, times and salesperson.
    GridAgenda = new TPainelGrade(EventosClient().cdsConsulta_Agendamento_Resumo, 7,
                                  {{QStringLiteral("NOME"), QString()},
                                   {QStringLiteral("LOCAL_SALAO_EVENTO"), QStringLiteral("Local / Salão :")},
                                   {QStringLiteral("TIPODOEVENTO"), QStringLiteral("Tipo de Evento :")},
                                   {QStringLiteral("DATA_EVENTO"), QStringLiteral("Data :")},
                                   {QStringLiteral("HORARIO_INICIO"), QStringLiteral("Horário Inicial:")},
                                   {QStringLiteral("HORARIO_FIM"), QStringLiteral("Horário final:")},
                                   {QStringLiteral("VENDEDORAGENDA"), QStringLiteral("Vendedor(a):")}},
                                  pagina);
    GridAgenda->setObjectName(QStringLiteral("GridAgenda"));
    v->addWidget(GridAgenda, 1);
    connect(btnFiltrarAgenda, &QPushButton::clicked, this, [this] { RunHandler([this] { btnFiltrarAgendaClick(); }); });
}

// The twin of the receipts tab for orders, with a period filter added on top. carregaPedidos fills
// both the grid and the two columns of totals.
void TfCadVendedor::montaPedidos(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    cabecalho(pagina, v);
    auto* h = new QHBoxLayout;
    dtpPedidoInicio = seletorData(pagina, QStringLiteral("dtpPedidoInicio"));
    dtpPedidoFim = seletorData(pagina, QStringLiteral("dtpPedidoFim"));
    btnFiltrarPedido = new QPushButton(QStringLiteral("Filtrar"), pagina);
    btnFiltrarPedido->setObjectName(QStringLiteral("btnFiltrarPedido"));
    h->addWidget(new QLabel(QStringLiteral("Período de :"), pagina));
    h->addWidget(dtpPedidoInicio);
    h->addWidget(new QLabel(QStringLiteral("à"), pagina));
    h->addWidget(dtpPedidoFim);
    h->addWidget(btnFiltrarPedido);
    h->addStretch();
    v->addLayout(h);
    TClientDataSet* pedidos = EventosClient().cdsEVENTOS_VENDAS_Rel;
    GridPedidos = grade(pagina, QStringLiteral("GridPedidos"), pedidos);
    historico_cliente::ColunasFixas(GridPedidos, pedidos,
                                   {{"ID", "Nº Pedido"}, {"DATA_EVENTO", "Data Evento"}, {"TOTALBRUTO", "Total Bruto"},
                                    {"TAXAACRESCIMO", "% Acréscimo"}, {"TAXADESCONTO", "% Desconto"},
                                    {"TOTALLIQUIDO", "Total Líquido"}, {"VALIDADO", "Validado"}, {"NOMEDIZIMISTA", "Cliente"},
                                    {"NOMEVENDEDOR", "Vendedor(a)"}, {"FORMAPAGAMENTO", "Forma de Pagamento"},
                                    {"NOMEUSUARIO", "Usuário"}});
    v->addWidget(GridPedidos, 1);
    auto* t = new QGridLayout;
    lblQtdPedidos = total(pagina, QStringLiteral("lblQtdPedidos"));
    lblTotalBrutoPedidos = total(pagina, QStringLiteral("lblTotalBrutoPedidos"));
    lblTotalLiquidoPedidos = total(pagina, QStringLiteral("lblTotalLiquidoPedidos"));
    lblQtdPedidosNaoFechados = total(pagina, QStringLiteral("lblQtdPedidosNaoFechados"));
    lblTotalBrutoPedidosNaoFechados = total(pagina, QStringLiteral("lblTotalBrutoPedidosNaoFechados"));
    lblTotalLiquidoPedidosNaoFechados = total(pagina, QStringLiteral("lblTotalLiquidoPedidosNaoFechados"));
    const char* rotulos[] = {"Quantidade de Pedidos :", "Total Geral Bruto :", "Total Geral Liquido :"};
    // Same index pairing as on the receipts tab: all orders in the first column, those not closed
    // in the second.
    QLabel* todos[] = {lblQtdPedidos, lblTotalBrutoPedidos, lblTotalLiquidoPedidos};
    QLabel* abertos[] = {lblQtdPedidosNaoFechados, lblTotalBrutoPedidosNaoFechados, lblTotalLiquidoPedidosNaoFechados};
    t->addWidget(new QLabel(QStringLiteral("Não Fechados"), pagina), 0, 2);
    for (int i = 0; i < 3; ++i) {
        t->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), pagina), i + 1, 0);
        t->addWidget(todos[i], i + 1, 1);
        t->addWidget(abertos[i], i + 1, 2);
    }
    t->setColumnStretch(3, 1);
    v->addLayout(t);
    connect(btnFiltrarPedido, &QPushButton::clicked, this, [this] { RunHandler([this] { btnFiltrarPedidoClick(); }); });
}

// ------------------------------------------------------------------ tabs

void TfCadVendedor::aplicaChaves()
{
    // The count test makes early calls harmless, for instance when the base asks for an update
    // before all seven pages exist.
    if (!PageControlVendedor || PageControlVendedor->count() < 7) return;  // still being built
    // The first module that applies wins. Lots leaves registration, regions and lots; events
    // leaves registration, regions, agenda and orders. With neither, the CRM module shows all
    // seven tabs, and without it registration, consignment, receipts and regions remain. If lots
    // and events are both on, the lots rule decides.
    const bool lotes = DMClient->bModuloLoteamento, eventos = DMClient->bModuloEventos, crm = DMClient->bModuloCRM;
    bool vis[7] = {true, true, true, true, true, true, true};
    if (lotes) {
        vis[tabConsignado] = vis[tabVendas] = vis[tabAgenda] = vis[tabPedidos] = false;
    } else if (eventos) {
        vis[tabConsignado] = vis[tabVendas] = vis[tabLotes] = false;
    } else if (!crm) {
        vis[tabLotes] = vis[tabAgenda] = vis[tabPedidos] = false;
    }
    // While a salesperson is included or altered the consignment, receipts and regions tabs hide.
    if (incluindoOuAlterando_) vis[tabConsignado] = vis[tabVendas] = vis[tabRegiao] = false;
    // Starts at 1 because the registration tab is never hidden. Only a tab whose state differs is
    // touched, so repeated calls cause no needless tab changes.
    for (int i = 1; i < 7; ++i)
        if (PageControlVendedor->isTabVisible(i) != vis[i]) PageControlVendedor->setTabVisible(i, vis[i]);
}

void TfCadVendedor::mostraAbasEdicao(bool mostrar)
{
    // The flag is remembered, not just applied: later calls of aplicaChaves from ac_salvarUpdate
    // must keep the tabs hidden until the edit ends.
    incluindoOuAlterando_ = !mostrar;
    aplicaChaves();
}

// Returns the captions of the visible tabs in their display order.
QStringList TfCadVendedor::AbasVisiveis() const
{
    QStringList r;
    for (int i = 0; i < PageControlVendedor->count(); ++i)
        if (PageControlVendedor->isTabVisible(i)) r << PageControlVendedor->tabText(i);
    return r;
}

void TfCadVendedor::ac_salvarUpdate()
{
    TfCadTabela::ac_salvarUpdate();
    // Applied again with every update of the save action, so the tabs keep following the module
    // switches and the edit flag.
    aplicaChaves();
}

// Returns 0 when there is no current salesperson: dataset missing, closed or empty, or ID null.
// Callers treat 0 as nobody, as carregaCupons and consignadoConfirmado do.
int TfCadVendedor::idVendedor() const
{
    TClientDataSet* ds = DsPrinc();
    TField* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("ID")) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Follows the same rule as idVendedor, with empty text for nobody.
QString TfCadVendedor::nomeVendedor() const
{
    TClientDataSet* ds = DsPrinc();
    TField* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("NOME")) : nullptr;
    return f ? f->AsString().trimmed() : QString();
}

void TfCadVendedor::PageControlVendedorChange(int index)
{
    // Updates the header of every tab in one go, so a tab opened later already shows the right
    // person.
    for (QLabel* l : findChildren<QLabel*>(QStringLiteral("lblVendedorCabecalho")))
        l->setText(QStringLiteral("Vendedor: ") + QString::number(idVendedor()) + QStringLiteral(" - ") + nomeVendedor());
    if (index == tabConsignado) {
        // The period goes back to today on each entry to this tab and must be set before the load
        // below, which reads these two dates.
        dtpConsigInicio->setDate(Clock::Today());
        dtpConsigFim->setDate(Clock::Today());
    }
    atualizaHistorico(index);
}

void TfCadVendedor::atualizaHistorico(int tab, bool)
{
    // History is loaded only on the register page and outside insert or edit. During an edit the
    // row may be new, with nothing to show yet.
    if (!NaPaginaCadastro() || EmEdicaoDataSet(DsPrinc())) return;
    switch (tab) {
    // Uses the basic conditions, not the filter controls. Bar code, status and open or closed take
    // effect only through the filter button.
    case tabConsignado: carregaConsignado(condicoesBasicas()); break;
    case tabVendas: carregaCupons(); break;
    case tabRegiao: carregaRegioes(); break;
    case tabLotes: carregaLotes(); break;
    case tabAgenda: carregaAgenda(); break;
    case tabPedidos: carregaPedidos(); break;
    // The registration tab has no history to load.
    default: break;
    }
}

// Wraps the four navigation actions. The move comes first, because the headers and the reload
// below read the row that is current afterwards.
void TfCadVendedor::navega(const std::function<void()>& mover)
{
    mover();
    for (QLabel* l : findChildren<QLabel*>(QStringLiteral("lblVendedorCabecalho")))
        l->setText(QStringLiteral("Vendedor: ") + QString::number(idVendedor()) + QStringLiteral(" - ") + nomeVendedor());
    const int tab = PageControlVendedor->currentIndex();
    // The regions and lots tabs keep what they show.
    if (tab != tabRegiao && tab != tabLotes) atualizaHistorico(tab);
}

// The call is qualified with the base class, so it does not come back to this override and
// recurse. The same holds for the three actions below.
void TfCadVendedor::ac_nav_primeiroExecute() { navega([this] { TfCadTabela::ac_nav_primeiroExecute(); }); }
void TfCadVendedor::ac_nav_anteriorExecute() { navega([this] { TfCadTabela::ac_nav_anteriorExecute(); }); }
void TfCadVendedor::ac_nav_proximoExecute() { navega([this] { TfCadTabela::ac_nav_proximoExecute(); }); }
void TfCadVendedor::ac_nav_ultimoExecute() { navega([this] { TfCadTabela::ac_nav_ultimoExecute(); }); }

// ------------------------------------------------------------------ show, close

void TfCadVendedor::FormShow()
{
    // The municipality list has to be open before the picker can be filled from it.
    if (!DMClient->cdsMunicipio->Active()) DMClient->cdsMunicipio->Open();
    cbxMunicipio->ReloadList();
    // The settings are read only when their dataset exists and is closed; ones already loaded are
    // kept.
    if (TClientDataSet* cfg = ConfigGerais::DataSet(); cfg && !cfg->Active()) ConfigGerais::Carrega(DMClient->idEmpresa_DM);
    TfCadTabela::FormShow();
    // Agenda and orders start on today at each showing. The consignment dates are left out because
    // entering that tab resets them.
    dtpAgendaInicio->setDateTime(Clock::Now());
    dtpAgendaFim->setDateTime(Clock::Now());
    dtpPedidoInicio->setDateTime(Clock::Now());
    dtpPedidoFim->setDateTime(Clock::Now());
}

void TfCadVendedor::FormClose()
{
    // Copied before the base closes the form, so the decision below does not depend on what the
    // base does with the flag.
    const bool mudou = bTela_Sofreu_Alteracoes;
    TfCadTabela::FormClose();
    if (mudou) {
        // The next opening reads every salesperson; the settings may have changed meanwhile.
        ConfigGerais::Carrega(DMClient->idEmpresa_DM);
    }
}

// ------------------------------------------------------------------ include, alter, cancel

void TfCadVendedor::ac_incluirExecute()
{
    // The base starts the new row first; everything after it writes into that row or adjusts the
    // tabs.
    TfCadTabela::ac_incluirExecute();
    // The registration tab is made current before the others are hidden, so the tab on display is
    // never one that disappears.
    PageControlVendedor->setCurrentIndex(tabCadastro);
    mostraAbasEdicao(false);
    TClientDataSet& ds = *DsPrinc();
    ds.FieldByName(QStringLiteral("ATIVO")).SetAsString(QStringLiteral("S"));
    // With the setting on, the default municipality is filled in together with its state, read
    // from the same list. Writing only the ID would leave UF empty, because the picker's own
    // handler runs on the operator's choice.
    if (ConfigGerais::Flag(QStringLiteral("CLIENTE_MUNICIPIO_PADRAO"))) {
        const int municipio = ConfigGerais::Inteiro(QStringLiteral("CLIENTE_ID_MUNICIPIO_PADRAO"));
        ds.FieldByName(QStringLiteral("ID_MUNICIPIO")).SetAsInteger(municipio);
        ds.FieldByName(QStringLiteral("UF")).SetValue(
            DMClient->cdsMunicipio->Lookup(QStringLiteral("ID"), {municipio}, QStringLiteral("UF")).toString().trimmed());
    }
    edtNome->setFocus();
}

void TfCadVendedor::ac_alterarExecute()
{
    TfCadTabela::ac_alterarExecute();
    // Same order as when including: first the registration tab, then the hiding of the history
    // tabs.
    PageControlVendedor->setCurrentIndex(tabCadastro);
    mostraAbasEdicao(false);
    edtNome->setFocus();
}

void TfCadVendedor::ac_cancelarExecute()
{
    // The edit is ended first and the tabs come back afterwards.
    TfCadTabela::ac_cancelarExecute();
    mostraAbasEdicao(true);
}

// ------------------------------------------------------------------ field exits

bool TfCadVendedor::edtCPFExit()
{
    // Brings the typed text into the field, which everything below reads. Clearing the modified
    // flag keeps the next exit from checking the same text again.
    edtCPF->UpdateRecord();
    edtCPF->setModified(false);
    TClientDataSet& ds = *DsPrinc();
    TField& f = ds.FieldByName(QStringLiteral("CPF"));
    // An empty CPF is accepted on leaving; whether one is required is decided at the save by a
    // setting.
    if (digitos(f.AsString()).isEmpty()) return true;
    bool ok = false;
    try {
        ok = ValidarCPF(f.AsString());
    } catch (const EKorva&) {
        // The validator may throw on text it cannot read, and that counts as an invalid number,
        // not as an error of the form.
        ok = false;
    }
    if (!ok) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção.. o CPF digitado é inválido."));
        edtCPF->setFocus();
        return false;
    }
    // Punctuated first, so that the search below compares the same form of the number.
    normaliza(&f, 11, QStringLiteral("999.999.999-99"));
    // Only a warning: another salesperson of this company has the number.
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    // The row's own ID is excluded, and only the current company is searched. The result is not
    // used: the number stays and the method still returns true.
    DMClient->LocalizaDocPessoaDinamico(QStringLiteral("VENDEDOR"), QStringLiteral("ID,NOME"), QStringLiteral("CPF"), f.AsString(), id,
                                        SqlFragment(QStringLiteral(" and ID <> ? and ID_EMPRESA = ?"), {id, DMClient->idEmpresa_DM}));
    return true;
}

// Checks the text of the edit before it goes to the record, the reverse of the CPF check. A text
// that is not a date thus never reaches the date field, and the focus returns to the edit.
bool TfCadVendedor::edtDtNascimentoExit()
{
    edtDtNascimento->setModified(false);
    const QString texto = edtDtNascimento->text().trimmed();
    // Only the mask's slashes remain when nothing was typed; leaving the field empty is allowed
    // here, but the save requires the date.
    if (digitos(texto).isEmpty()) return true;
    if (!ValidarData(texto)) {
        edtDtNascimento->setFocus();
        return false;
    }
    edtDtNascimento->UpdateRecord();
    return true;
}

void TfCadVendedor::sbIntegraWebKorva_MunicipiosClick()
{
    // The download window comes with the messaging module, which registers it by name.
    const QString classe = QStringLiteral("TfIntegraWeb_Korva_Municipios");
    // The window is created by name, so this form does not depend on the other module at build
    // time. When it is not registered, the operator is told and nothing else happens.
    if (!FormFactory::HasForm(classe)) {
        ShowMessage(FormFactory::MensagemIndisponivel(QStringLiteral("Korva Web")));
        return;
    }
    // The unique_ptr destroys the window on every way out, even if showing it throws, instead of
    // leaving it to the parent form.
    std::unique_ptr<QWidget> w(FormFactory::Create(classe, this));
    if (auto* d = qobject_cast<QDialog*>(w.get())) Dialogs().ShowModal(d);
    // The window is destroyed before the picker is reloaded.
    w.reset();
    // A city copied into the local table is offered at once.
    cbxMunicipio->ReloadList();
}

// Copies the state of the chosen municipality into UF and checks it. Outside an edit, or with
// nothing chosen, it returns true and writes nothing. The state is written before the check, so a
// refused one remains visible in the field.
bool TfCadVendedor::MunicipioExit()
{
    TClientDataSet& ds = *DsPrinc();
    const QVariant id = cbxMunicipio->Chave();
    if (!EmEdicaoDataSet(&ds) || !id.isValid()) return true;
    const QString uf = DMClient->cdsMunicipio->Lookup(QStringLiteral("ID"), {id}, QStringLiteral("UF")).toString().trimmed();
    ds.FieldByName(QStringLiteral("UF")).SetAsString(uf);
    if (!ValidarUF(uf)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção.. o UF digitado é inválido."));
        edtUF->setFocus();
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ save, delete, print

void TfCadVendedor::ac_salvarExecute()
{
    // Comes first because the checks below read the fields, not the edits.
    GravaPendentes();
    TClientDataSet& ds = *DsPrinc();
    auto texto = [&ds](const char* f) { return ds.FieldByName(QString::fromLatin1(f)).AsString(); };
    // Brings the registration tab forward before refusing, since a field on a hidden page could
    // not take the focus. The checks rely on Recusa leaving the method: no return follows any
    // call.
    auto recusa = [this](const QString& m, QWidget* foco) {
        PageControlVendedor->setCurrentIndex(tabCadastro);
        Recusa(QStringLiteral("Atenção...\n") + m, foco);
    };
    // The CPF is compulsory only with this setting on, while CEP, municipality, name and birth
    // date are always demanded.
    if (ConfigGerais::Flag(QStringLiteral("VENDEDOR_CPFCNPJ")) && digitos(texto("CPF")).isEmpty())
        recusa(QStringLiteral("É necessário informar o CPF ."), edtCPF);
    if (digitos(texto("CEP")).isEmpty()) recusa(QStringLiteral("É necessário informar o CEP."), edtCEP);
    TField& municipio = ds.FieldByName(QStringLiteral("ID_MUNICIPIO"));
    // Zero counts as no municipality, the same as null; the default taken from the settings could
    // be 0.
    if (municipio.IsNull() || municipio.AsInteger() == 0) recusa(QStringLiteral("É necessário informar o Municipio."), cbxMunicipio);
    if (texto("NOME").trimmed().isEmpty()) recusa(QStringLiteral("É necessário informar o Nome."), edtNome);
    if (ds.FieldByName(QStringLiteral("DTNASCIMENTO")).IsNull())
        recusa(QStringLiteral("É necessário informar a Data de Nascimento."), edtDtNascimento);
    // Writing to the fields needs a row in insert or edit.
    if (EmEdicaoDataSet(&ds)) {
        normaliza(&ds.FieldByName(QStringLiteral("CPF")), 11, QStringLiteral("999.999.999-99"));
        normaliza(&ds.FieldByName(QStringLiteral("CEP")), 8, QStringLiteral("99.999-999"));
        TField& cadastro = ds.FieldByName(QStringLiteral("DTCADASTRO"));
        // Set only when null, so altering a salesperson keeps the first registration date, while
        // the change date moves to today with every save.
        if (cadastro.IsNull()) cadastro.SetAsDate(Clock::Today());
        ds.FieldByName(QStringLiteral("DATA_ALT")).SetAsDate(Clock::Today());
    }
    // Taken before the base saves, so the copy below does not depend on which row is current
    // afterwards.
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    TfCadTabela::ac_salvarExecute();
    // Reached only when the base save returned normally; if it throws, the history tabs stay
    // hidden and the edit goes on.
    mostraAbasEdicao(true);
    // Only the exact value N starts the copy to the other companies; an empty setting or any other
    // text does not.
    if (ConfigGerais::Texto(QStringLiteral("VER_CLIENTE_EMPRESA")).trimmed() == QLatin1String("N")) copiaParaEmpresas(id);
}

bool TfCadVendedor::GravaDependentes()
{
    // The salesperson's default region when it has none here, in the transaction of the save.
    TClientDataSet& ds = *DsPrinc();
    // The ID and name are read from the row being saved, before the wait window is shown.
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    const QString nome = ds.FieldByName(QStringLiteral("NOME")).AsString().trimmed();
    TfVelarim_Informar espera(this);
    espera.lblInformacao->setText(QStringLiteral("Verificar Região Padrão para o Vendedor(a)..."));
    espera.show();
    EsperarProcessando(200);
    // Checked without the warning: the region is made here when there is none.
    if (DMClient->VendedorSemRegiaoIDEmpresa(id, DMClient->idEmpresa_DM)) return true;
    // Reached only when the check above answered false. A true there ends the method, so it stands
    // for nothing left to create, whatever the method's name suggests.
    espera.lblInformacao->setText(QStringLiteral("Criando Região Padrão para o Vendedor(a)..."));
    EsperarProcessando(200);
    // Cut to 50 characters. The fixed text takes 27 of them, so the first 23 characters of the
    // name remain and a longer name is shortened.
    const QString descricao = (QStringLiteral("REGIAO PADRAO DO VENDEDOR: ") + nome).left(50);
    // The result of the insert is returned as the result of the whole step, so a failed insert
    // reports false to the base.
    return DMClient->Executa(
        QStringLiteral("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO, DATA_ALT) values (?, ?, ?, ?, ?)"),
        {DMServer->GenID(QStringLiteral("VENDEDOR_REGIAO")), DMClient->idEmpresa_DM, id, descricao, Clock::Now()},
        QStringLiteral("Região Padrão do Vendedor"));
}

void TfCadVendedor::copiaParaEmpresas(int id)
{
    // The company IDs are copied into a list of their own before any work is done, so the loop
    // below does not depend on the shared auxiliary dataset keeping its rows.
    QList<int> empresas;
    if (DMClient->SelecionarEmpresasDiferentedaCorrente(DMClient->idEmpresa_DM))
        for (DMClient->cdsAuxiliar__->First(); !DMClient->cdsAuxiliar__->Eof(); DMClient->cdsAuxiliar__->Next())
            empresas << DMClient->cdsAuxiliar__->FieldByName(QStringLiteral("ID")).AsInteger();
    // With no other company there is nothing to copy.
    if (empresas.isEmpty()) return;
    // Each company in a transaction of its own: a failed one is told and the next is tried.
    for (int empresa : empresas) {
        // The salesperson is selected again by ID before each copy. If that selection fails, this
        // company is skipped and the next one is tried.
        if (!DMClient->Seleciona_Vendedor(SqlFragment(QStringLiteral(" and ID = ?"), {id}), SqlFragment(QStringLiteral(" order by ID"))))
            continue;
        DMClient->AlterarInserirVendedor(id, empresa);
    }
}

void TfCadVendedor::ac_excluirExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (ds && ds->Active() && !ds->IsEmpty()) {
        // A salesperson with sales ends the deletion here, before the other tables are searched.
        if (DMClient->VendedorComVendas(idVendedor())) return;
        // Its clients, orders, event sales, receivables, goods on consignment and the users who
        // sell as it would point at nobody.
        static const std::vector<std::pair<const char*, const char*>> documentos = {
            {"CLIENTE", "Clientes"},           {"BUFFET_INF_PEDIDO", "Pedidos/Contratos"}, {"EVENTOS_VENDAS", "Pedidos/Contratos"},
            {"EVENTOS_AGENDAMENTO", "Agendamentos"},
            {"LANCAMENTO_A_RECEBER", "Contas a Receber"}, {"CHEQUE_EXTERNO", "Cheques"},  {"ORCAMENTO", "Orçamentos"},
            {"ORDEMSERVICO", "Ordens de Serviço"}, {"VENDEDORCONSIGNADO", "Consignações"}, {"CLIENTECONSIGNADO", "Consignações"},
            {"LT_LOTE", "Lotes"},              {"USUARIO", "Usuários"}};
        // The third argument is true, where the payment types, which count the lines of any
        // company, pass false. An empty result means that none of the tables listed names this
        // person.
        const QStringList tem = cliente_comum::EmUso(QStringLiteral("ID_VENDEDOR"), idVendedor(), true, documentos);
        if (!tem.isEmpty()) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nEste Vendedor não pode ser excluído, possui : ") + tem.join(QStringLiteral(", "))
                        + QLatin1Char('.'));
            return;
        }
        // The password comes last, so it is asked only for a deletion that the checks have let
        // through, and only when the setting wants it.
        if (ConfigGerais::Flag(QStringLiteral("VENDEDOR_EXCLUIR_SENHA")) && !SenhaMasterConfirmada(this)) return;
    }
    TfCadTabela::ac_excluirExecute();
}

// Removes the regions that belong to the salesperson. The company is read from the row and not
// from the current session, because the list holds salespeople of every company. Without a current
// row there is nothing to remove and the answer is true.
bool TfCadVendedor::ExcluiDependentes()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->IsEmpty()) return true;
    return DMClient2->ExcluirRegioesVendedor(idVendedor(), ds->FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger());
}

void TfCadVendedor::ac_imprimirExecute()
{
    // An empty list says so in two lines here (the register page keeps the one-line text).
    TClientDataSet* ds = DsPrinc();
    // Tested only on the list page; on the register page the base print takes over directly.
    if (!NaPaginaCadastro() && (!ds || !ds->Active() || ds->IsEmpty())) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... \nNenhum registro a ser visualizado."));
        return;
    }
    // The callback selects a single salesperson by ID for the print; the two layout names and the
    // list dataset are passed along for the base to choose from.
    ImprimeRelLayouts(QStringLiteral("TfRelVendedor"), QStringLiteral("RLReport"), QStringLiteral("RLReportLista"), QStringLiteral("dsRelLista"),
                                     [](int id) { return RelClient().SelecionaVendedorID(id); });
}

// ------------------------------------------------------------------ consignment

SqlFragment TfCadVendedor::condicoesBasicas() const
{
    // The least that every consignment query needs: the salesperson and the current company, the
    // latter on both aliases. The aliases VC and PE must exist in the query that receives the
    // fragment.
    SqlFragment c;
    c.andWhere(QStringLiteral("VC.ID_VENDEDOR = ?"), idVendedor());
    c.andWhere(QStringLiteral("VC.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    c.andWhere(QStringLiteral("PE.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    return c;
}

void TfCadVendedor::carregaConsignado(const SqlFragment& condicoes)
{
    // Kept so that the report button can repeat exactly the selection the grid shows, even if the
    // filter controls were changed since. The period is not kept: the report reads the dates
    // again.
    condicoesConsig_ = condicoes;
    RelClient().SelecionaRelVendedorConsignadoItens(condicoes, dtpConsigInicio->date(), dtpConsigFim->date());
    totalizaConsignado();
}

// Adds up the loaded items in one pass and writes the six labels. With the dataset closed it
// writes zeros, so no figures of an earlier selection remain.
void TfCadVendedor::totalizaConsignado()
{
    TClientDataSet& ds = *RelClient().cdsVendedorConsigRel;
    Money total, pecas, pecasCusto, totalSaldo, pecasSaldo, pecasSaldoCusto;
    if (ds.Active()) {
        // Remembers the current row and returns to it when the block ends, so the loop does not
        // move the operator's selection in the grid.
        TPosicaoPreservada posicao(ds);
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const Money qtd = soma(ds, "QUANTIDADE");
            // What is still with the salesperson. With 10 taken, 2 returned and 3 settled the
            // balance is 5; at a price of 4.00 the line adds 40.00 to the total and 20.00 to the
            // balance total.
            const Money saldo = qtd - soma(ds, "QUANT_DEVOLVIDA") - soma(ds, "QTD_ACERTADO");
            const Money preco = soma(ds, "PRECO"), custo = soma(ds, "PRECOCUSTO");
            pecas = pecas + qtd;
            pecasSaldo = pecasSaldo + saldo;
            total = total + qtd.mul(preco);
            totalSaldo = totalSaldo + saldo.mul(preco);
            pecasCusto = pecasCusto + qtd.mul(custo);
            pecasSaldoCusto = pecasSaldoCusto + saldo.mul(custo);
        }
    }
    // Rounded once after the whole sum and not line by line, so small fractions do not add up to a
    // visible difference.
    lblTotal->setText(reais(total.roundedHalfUp(2)));
    lblTotalSaldo->setText(reais(totalSaldo.roundedHalfUp(2)));
    lblTotalPecasCusto->setText(reais(pecasCusto.roundedHalfUp(2)));
    lblTotalPecasSaldoCusto->setText(reais(pecasSaldoCusto.roundedHalfUp(2)));
    // These two are counts of pieces and not money, hence one decimal and no currency sign.
    lblTotalPecas->setText(FormatCurr(QStringLiteral("0.0"), pecas));
    lblTotalPecasSaldo->setText(FormatCurr(QStringLiteral("0.0"), pecasSaldo));
}

void TfCadVendedor::btnFiltrarConsigClick()
{
    // Builds the conditions from the controls. Values typed by the operator travel as parameters,
    // while the open or closed condition is fixed text without a value.
    SqlFragment c;
    c.andWhere(QStringLiteral("VC.ID_VENDEDOR = ?"), idVendedor());
    if (!edtCodBarra->text().trimmed().isEmpty()) c.andWhere(QStringLiteral("P.CODBAR = ?"), edtCodBarra->text().trimmed());
    // A null FECHADO must count as open. Without the coalesce the comparison would be neither true
    // nor false, and such rows would drop out of both filters.
    if (cbxFiltroConsig->currentIndex() == 1) c.sql += QStringLiteral(" and coalesce(upper(VC.FECHADO), '') <> 'S'");
    else if (cbxFiltroConsig->currentIndex() == 2) c.sql += QStringLiteral(" and upper(VC.FECHADO) = 'S'");
    // Indexed by the position in the status picker; entry 0 stands for no status filter and is
    // never read, thanks to the s > 0 test.
    static const char* status[] = {nullptr, "C", "D", "O", "V"};
    if (const int s = cbxStatusItem->currentIndex(); s > 0 && s < 5)
        c.andWhere(QStringLiteral("upper(VCI.STATUS) = ?"), QString::fromLatin1(status[s]));
    // Checked before any query runs, so a reversed period leaves the grid and its stored
    // conditions as they were. Equal dates are accepted and select one day.
    if (dtpConsigFim->date() < dtpConsigInicio->date()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nA data inicial deve ser menor ou igual a data final."));
        dtpConsigInicio->setFocus();
        return;
    }
    c.andWhere(QStringLiteral("VC.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    c.andWhere(QStringLiteral("PE.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    carregaConsignado(c);
    TClientDataSet& ds = *RelClient().cdsVendedorConsigRel;
    // The message comes after the load, so the grid and totals already show the empty result when
    // it appears.
    if (!ds.Active() || ds.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(kNenhumVisualizar);
    }
}

// The common gate of both bulk actions: there must be a salesperson, the operator must say yes,
// and the master password must be confirmed. The first failure ends it. The question is completed
// with the person's name, so the text passed in must end ready for it.
bool TfCadVendedor::consignadoConfirmado(const QString& pergunta)
{
    if (idVendedor() == 0) return false;
    if (!AskYesNo(pergunta + nomeVendedor())) return false;
    return SenhaMasterConfirmada(this);
}

void TfCadVendedor::btnSaldarClick()
{
    if (!consignadoConfirmado(QStringLiteral("Deseja saldar todos os condicionais do vendedor: "))) return;
    // The exception numbers are handed over as the typed text; splitting them is left to the data
    // module. An empty edit is passed on as empty text.
    DMClient->SaldarConsignadoVendedor(idVendedor(), edtExcecoes->text());
}

void TfCadVendedor::btnExcluirConsigClick()
{
    if (!consignadoConfirmado(QStringLiteral("Deseja excluir todos os condicionais do vendedor: "))) return;
    // Follows the settling action step by step, with deletion in place of settlement.
    DMClient->ExcluirConsignadoVendedor(idVendedor(), edtExcecoes->text());
}

void TfCadVendedor::btnRelConsignadoClick()
{
    TClientDataSet& itens = *RelClient().cdsVendedorConsigRel;
    // All variants are about the items in the grid, so an empty grid is reported before the choice
    // is offered.
    if (!itens.Active() || itens.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral(" Atenção...\n Nenhum registro a ser visualizado."));
        return;
    }
    const int variante = TfParamRelDinamico::Escolhe(
        this, {QStringLiteral("Relatório Item Detalhado "), QStringLiteral("Relatório Item Agrupado"),
               QStringLiteral("Relatório Item Listagem VIP"), QStringLiteral("Relatório Item Listagem (Desc.Comercial)")});
    // A negative answer means no variant was chosen.
    if (variante < 0) return;
    // Every variant covers the grid's items: its stored conditions and the tab's period.
    const QDate ini = dtpConsigInicio->date(), fim = dtpConsigFim->date();
    TDMRelClient& rel = RelClient();
    // Restores the grid's row after the print, whichever way the method is left.
    TPosicaoPreservada posicao(itens);
    // The totals are taken as the formatted text on the tab, so print and screen cannot differ.
    // Their order is part of the agreement with PreencheTotais and must not change on one side
    // alone.
    const QStringList totais{lblTotal->text(), lblTotalPecas->text(), lblTotalPecasCusto->text(),
                             lblTotalSaldo->text(), lblTotalPecasSaldo->text(), lblTotalPecasSaldoCusto->text()};
    const QString titulo = QStringLiteral("\"Consignado Vendedor\"");
    switch (variante) {
    case 0: {
        // The detailed variant prints the items already loaded and needs only the summary in
        // addition.
        rel.SelecionaRelVendedorConsignadoResumo(condicoesConsig_, ini, fim);
        auto r = Relatorios::Cria<ITotaisConsignado>(QStringLiteral("TfRelConsignadoVendedor"), this);
        // A report that could not be created ends the method without a preview.
        if (!r) return;
        r->PreencheTotais(totais, *rel.cdsAuxiliar);
        r.form->Preview(r.form->Layout(QStringLiteral("RLReportDetalhado")), this);
        break;
    }
    case 1: {
        rel.SelecionaRelVendedorConsignadoItensAgrupado(condicoesConsig_, ini, fim);
        // The summary is selected last, just before cdsAuxiliar is handed to the report.
        rel.SelecionaRelVendedorConsignadoResumo(condicoesConsig_, ini, fim);
        auto r = Relatorios::Cria<ITotaisConsignado>(QStringLiteral("TfRelConsignadoVendedorItemAgrupado"), this);
        if (!r) return;
        r->PreencheTotais(totais, *rel.cdsAuxiliar);
        r.form->Preview(r.form->RLReport(), this);
        break;
    }
    case 2: {
        rel.SelecionaRelVendedorConsignadoItensAgrupado(condicoesConsig_, ini, fim);
        auto r = Relatorios::Cria(QStringLiteral("TfRelProdutosListagem"), this);
        if (!r) return;
        // This report form holds several layouts, so the wanted one is fetched by name and the
        // same one is filled and previewed.
        Report& saldo = r->Layout(QStringLiteral("RLListagemSaldo"));
        saldo.control(QStringLiteral("rlTextoConsig")).caption = QStringLiteral("Vendedor :") + nomeVendedor();
        saldo.control(QStringLiteral("rlTituloConsig")).caption =
            QStringLiteral("Listagem VIP de Produtos com Preços - ") + titulo + QLatin1Char(' ');
        r->Preview(saldo, this);
        break;
    }
    // Takes the fourth choice, index 3, the listing with the commercial description.
    default: {
        rel.SelecionaRelVendedorConsignadoItensAgrupado(condicoesConsig_, ini, fim);
        auto r = Relatorios::Cria(QStringLiteral("TfRelProdutosListagemDesc_Com_Consig"), this);
        if (!r) return;
        ReportControl& texto = r->RLReport().control(QStringLiteral("rlTextoConsig"));
        // The line with the salesperson is switched on explicitly here, which the other listing
        // does not need.
        texto.visible = true;
        texto.caption = QStringLiteral("Vendedor :") + nomeVendedor();
        r->RLReport().control(QStringLiteral("rlTitulo")).caption = QStringLiteral("Listagem de Produtos com Preços - ") + titulo;
        r->Preview(r->RLReport(), this);
        break;
    }
    }
}

// ------------------------------------------------------------------ receipts

void TfCadVendedor::carregaCupons()
{
    // With no salesperson the query is skipped and the zero totals are written, so the labels do
    // not keep the figures of the person shown before.
    const int id = idVendedor();
    Money bruto, liquido, brutoAberto, liquidoAberto;
    int qtd = 0, qtdAberto = 0;
    // The receipts of the current company only: another company's numbers are not this one's.
    if (id != 0 && DMClient->RelCupom(QDate(), QDate(),
                                      SqlFragment(QStringLiteral(" and CU.ID_VENDEDOR = ? and CU.ID_EMPRESA = ?"),
                                                  {id, DMClient->idEmpresa_DM}),
                                      false)) {
        TClientDataSet& ds = *DMClient->cdsCupomRel;
        TPosicaoPreservada posicao(ds);
        // Each receipt adds to the general totals, and one not validated adds to the second set as
        // well. Receipts of 100.00 with S, 50.00 with N and 30.00 with a blank give 3 and 180.00
        // in general, 2 and 80.00 not closed.
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ++qtd;
            bruto = bruto + soma(ds, "TOTALBRUTO");
            liquido = liquido + soma(ds, "TOTALLIQUIDO");
            // Anything but S counts as not closed, null and blank included; case and surrounding
            // spaces are ignored.
            if (ds.FieldByName(QStringLiteral("VALIDADO")).AsString().trimmed().toUpper() != QLatin1String("S")) {
                ++qtdAberto;
                brutoAberto = brutoAberto + soma(ds, "TOTALBRUTO");
                liquidoAberto = liquidoAberto + soma(ds, "TOTALLIQUIDO");
            }
        }
    }
    lblQtdCupons->setText(QString::number(qtd));
    lblTotalBruto->setText(reais(bruto));
    lblTotalLiquido->setText(reais(liquido));
    lblQtdCuponsNaoFechados->setText(QString::number(qtdAberto));
    lblTotalBrutoNaoFechados->setText(reais(brutoAberto));
    lblTotalLiquidoNaoFechados->setText(reais(liquidoAberto));
}

void TfCadVendedor::GridCuponsDblClick()
{
    TClientDataSet& ds = *DMClient->cdsCupomRel;
    // A double click on an empty grid has no receipt to open.
    if (!ds.Active() || ds.IsEmpty()) return;
    TfVisualizaItensCupom itens(this);
    // The window must know its receipt before it is shown; the ID comes from the dataset's current
    // row.
    itens.pID_Cupom = ds.FieldByName(QStringLiteral("IDCUPOM")).AsInteger();
    Dialogs().ShowModal(&itens);
}

void TfCadVendedor::btnRelCuponsClick()
{
    TClientDataSet& ds = *DMClient->cdsCupomRel;
    if (!ds.Active() || ds.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(kNenhumVisualizar);
        return;
    }
    // The print may move through the rows, and the grid's selection is restored afterwards.
    TPosicaoPreservada posicao(ds);
    auto rel = Relatorios::Cria(QStringLiteral("TfRelCupomResumidoPeriodo"), this);
    if (!rel) return;
    rel->RLReport().control(QStringLiteral("RLPeriodo")).caption =
        QStringLiteral("Período Geral - Vendedor :") + QString::number(idVendedor()) + QStringLiteral("-") + nomeVendedor();
    QStringList tipos, valores;
    // Uses the same conditions and empty dates as carregaCupons, so the payment summary covers the
    // receipts in the grid.
    const bool pagamentos = DMClient->SelecionaCupomPagamentosPeriodo(
        QDate(), QDate(),
        SqlFragment(QStringLiteral(" and CU.ID_VENDEDOR = ? and CU.ID_EMPRESA = ?"), {idVendedor(), DMClient->idEmpresa_DM}), false,
        false);
    // The summaries' one layout of the payment lines: an amount wider than its column is printed
    // whole, never cut to a smaller figure.
    historico_cliente::LinhasPagamento(pagamentos ? DMClient->sds_Con_2Camadas : nullptr, tipos, valores, 10);
    // Types and amounts go to two separate memos printed beside each other, so line n of one
    // belongs to line n of the other.
    rel->RLReport().control(QStringLiteral("RLMemo")).lines = tipos;
    rel->RLReport().control(QStringLiteral("RLMemoValor")).lines = valores;
    rel->Preview(rel->RLReport(), this);
}

// ------------------------------------------------------------------ regions

void TfCadVendedor::carregaRegioes()
{
    // The regions are limited to the current company and salesperson.
    DMClient2->SelecionaRegiaoVendedor(DMClient->idEmpresa_DM, idVendedor());
    // Loads the cities of the region that is current after the selection; without this call the
    // lower grid would keep the previous person's cities until a click.
    GridRegioesClick();
}

void TfCadVendedor::GridRegioesClick()
{
    TClientDataSet* r = DMClient2->cdsVendedor_Regiao;
    const bool tem = r->Active() && !r->IsEmpty();
    // With no region, -1 is passed for both keys. The query still runs, so the cities of a region
    // shown earlier do not stay in the grid.
    DMClient2->SelecionaCidadesRegiao(tem ? r->FieldByName(QStringLiteral("ID")).AsInteger() : -1, DMClient->idEmpresa_DM,
                                      tem ? r->FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger() : -1);
}

void TfCadVendedor::btnRelRegiaoClick()
{
    // The report receives the region dataset itself, so it prints what the tab has loaded.
    if (auto rel = Relatorios::Cria<IRegioesVendedor>(QStringLiteral("TfRelVendedor_Regiao"), this))
        rel->ImprimeRegioesDoVendedor(this, DMClient2->cdsVendedor_Regiao);
}

// ------------------------------------------------------------------ agenda and orders

namespace cad_vendedor {

// Shows the wait window for as long as the object lives. Its destructor hides the window on every
// way out, so a query that throws does not leave it on the screen.
struct JanelaPesquisa {
    JanelaPesquisa(QWidget* owner, const QString& texto) : janela(owner)
    {
        janela.lblMensagem->setText(texto);
        janela.sLabelVias->setText(QStringLiteral("Pesquisando..."));
        janela.sLabel009Mens->setText(QStringLiteral("*"));
        janela.Show();
    }
    ~JanelaPesquisa() { janela.hide(); }
    TfrmMensagem janela;
};

}  // namespace cad_vendedor

bool TfCadVendedor::carregaAgenda()
{
    JanelaPesquisa espera(this, QStringLiteral("Aguarde... Selecionando dados da agenda."));
    // The newest day comes first and, within a day, the bookings follow their starting time. The
    // result says whether anything was found; only the filter button turns it into a message.
    return EventosClient().Selecionar_Consulta_Agendamento_Resumo(
        SqlFragment(QStringLiteral(" and EA.ID_EMPRESA = ? and EA.ID_VENDEDOR = ?"), {DMClient->idEmpresa_DM, idVendedor()}),
        SqlFragment(QStringLiteral(" order by EA.DATA desc, EA.HORARIO_INICIO")), dtpAgendaFim->date(), dtpAgendaInicio->date());
}

bool TfCadVendedor::carregaPedidos()
{
    bool achou = false;
    {
        // The inner block exists to end the wait window right after the query, before the totals
        // are computed.
        JanelaPesquisa espera(this, QStringLiteral("Aguarde... Selecionando Orçamentos/Contratos."));
        // The order's own salesperson decides; the one from EA counts only when the order names
        // none. With EV null and EA 7 the order belongs to 7; with EV 3 and EA 7 it belongs to 3
        // alone.
        achou = EventosClient().RelEventos_Vendas(
            QStringLiteral("EV.DATA_EVENTO"), dtpPedidoInicio->date(), dtpPedidoFim->date(),
            SqlFragment(QStringLiteral(" and EV.ID_EMPRESA = ? and coalesce(EV.ID_VENDEDOR, EA.ID_VENDEDOR) = ?"),
                        {DMClient->idEmpresa_DM, idVendedor()}),
            true);
    }
    // The counters as on the receipts tab.
    Money bruto, liquido, brutoAberto, liquidoAberto;
    int qtd = 0, qtdAberto = 0;
    TClientDataSet& ds = *EventosClient().cdsEVENTOS_VENDAS_Rel;
    // When nothing was found the loop is skipped and the labels below receive zeros.
    if (achou) {
        TPosicaoPreservada posicao(ds);
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ++qtd;
            bruto = bruto + soma(ds, "TOTALBRUTO");
            liquido = liquido + soma(ds, "TOTALLIQUIDO");
            // The same rule as for receipts: every value other than S is not closed, and such an
            // order is counted in both columns.
            if (ds.FieldByName(QStringLiteral("VALIDADO")).AsString().trimmed().toUpper() != QLatin1String("S")) {
                ++qtdAberto;
                brutoAberto = brutoAberto + soma(ds, "TOTALBRUTO");
                liquidoAberto = liquidoAberto + soma(ds, "TOTALLIQUIDO");
            }
        }
    }
    lblQtdPedidos->setText(QString::number(qtd));
    lblTotalBrutoPedidos->setText(reais(bruto));
    lblTotalLiquidoPedidos->setText(reais(liquido));
    lblQtdPedidosNaoFechados->setText(QString::number(qtdAberto));
    lblTotalBrutoPedidosNaoFechados->setText(reais(brutoAberto));
    lblTotalLiquidoPedidosNaoFechados->setText(reais(liquidoAberto));
    // Returned after the labels are written, so the totals are right in both cases. Tab changes
    // ignore the answer.
    return achou;
}

void TfCadVendedor::btnFiltrarAgendaClick()
{
    // The message belongs to the button alone; opening the tab or moving between salespeople with
    // no bookings stays silent.
    if (!carregaAgenda()) ShowMessage(kNenhumLocalizado);
}

void TfCadVendedor::btnFiltrarPedidoClick()
{
    // As for the agenda, only a search asked for by the operator reports an empty result.
    if (!carregaPedidos()) ShowMessage(kNenhumLocalizado);
}
