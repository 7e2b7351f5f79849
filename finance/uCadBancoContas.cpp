/*
 * Builds the bank account register with its tabs for the account, its billing data, its statement
 * and its daily balances, and runs the statement's inserts, changes, deletions and exports.
 * Handlers work on datasets held by DMClient2, with the current row of the account list as the
 * account in use. The constructor adds the calculated fields and loads the accounts; FormShow then
 * fills the lookup lists. The statement's condition is kept in filtroSql_ and filtroValores_, so
 * the same selection can be repeated after an entry is written. While carregando_ is set, tab and
 * row changes made by the form itself trigger no handler.
 */
#include "finance/uCadBancoContas.h"

#include "finance/ControlesFinanca.h"
#include "data/TomaRegistro.h"
#include "data/ConfiguracoesGerais.h"
#include "data/ExclusaoAuditada.h"
#include "data/SqlFragment.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "data/finance/SaldoBancario.h"
#include "finance/uCadBancoContaExtrato.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/DataSetTableModel.h"
#include "platform/DateTime.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "formparts/uConsultaBancos.h"
#include "data/registrations/ConsultasCadastro.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uParamRelDinamico.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosFinanceiros.h"
#include "formparts/uRelCadastro.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/base/uGradeExportacaoOffice.h"
#include "shell/uSenhaMaster.h"
#include "shell/util/uFuncoes.h"
#include "platform/PrivateFile.h"

#include <QSqlError>
#include <QSqlQuery>
#include <vector>
#include <QCoreApplication>
#include <QCursor>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace ucadbancocontas {

const QString kMoeda = QStringLiteral("R$ #,##0.00");
const QString kModulo = QStringLiteral("Módulo - CONTAS BANCÁRIAS");
const QString kModuloExtrato = QStringLiteral("Modulo - Extrato Bancário");
const QString kPeriodoInvalido = QStringLiteral("Atenção...\nA data inicial deve ser menor ou igual a data final.");

// Zero when the client data module does not exist yet, so the queries built with it then ask for
// company 0 instead of dereferencing null.
int empresa() { return DMClient ? DMClient->idEmpresa_DM : 0; }
QString reais(Money m) { return FormatCurr(kMoeda, m); }

void painel(const QString& texto, const QString& modulo)
{
    BringApplicationToFront();
    Dialogs().MessagePanel(texto, QGuiApplication::applicationDisplayName(), modulo, 0xFFFF00);
}

using controles_financa::Botao;

// Shared by the statement and balance grids. Single selection keeps one row current, which is the
// row the change and delete buttons act on.
QTableView* grade(QWidget* pai, const char* nome, TClientDataSet* ds)
{
    QTableView* g = controles_financa::Grade(pai, nome);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    BindGrid(g, ds);
    return g;
}

// The captions of the statement's columns.
void rotulosExtrato(TClientDataSet& ds)
{
    // The captions hold accented letters in plain char literals, so they are read as UTF-8, while
    // the field names are plain ASCII. A column the dataset does not have is passed over, so the
    // table may list more fields than a given selection returns.
    static const std::pair<const char*, const char*> nomes[] = {
        {"DATA", "Data"},          {"DOCUMENTO", "Documento"},        {"NUM_CHEQUE", "Nº Cheque"},
        {"DESCRICAO", "Descrição"}, {"lookupPlanoConta", "Plano de Contas"}, {"xValor", "Valor"},
        {"xCredDeb", "C/D"},       {"xConciliado", "Conciliado"},     {"DATA_ALT", "Dt.Alteração"}};
    for (const auto& [c, r] : nomes)
        if (TField* f = ds.FindField(QString::fromLatin1(c))) f->SetDisplayLabel(QString::fromUtf8(r));
}

// The chart entry's description on each statement row, read once per selection.
void garantePlanoConta(TClientDataSet& ds)
{
    // The dataset belongs to the data module and can outlive this form, so the field's presence
    // tells that an earlier form already prepared it. Without this test a second opening would add
    // the field again and wrap OnCalcFields around itself once more.
    if (ds.FindField(QStringLiteral("lookupPlanoConta")) || !DMClient2) return;
    // The calculated field is added with the dataset closed, and the dataset is reopened at the
    // end only if it was open on entry, so the caller finds it in the state it left it.
    const bool aberto = ds.Active();
    if (aberto) ds.Close();
    ds.AddCalcField(QStringLiteral("lookupPlanoConta"), TFieldType::ftString, 100);
    // The handler already installed is copied and called first inside the new one. Replacing it
    // without this chain would leave the statement's other calculated columns, if that handler
    // fills them, without values.
    auto anterior = ds.OnCalcFields;
    ds.OnCalcFields = [anterior](TClientDataSet& d) {
        if (anterior) anterior(d);
        TField* p = d.FindField(QStringLiteral("ID_PLANO_CONTA"));
        TClientDataSet* lista = DMClient2->DataSet(QStringLiteral("cdsExtratoLookPlano"));
        if (!lista) lista = DMClient2->AddDataSet(QStringLiteral("cdsExtratoLookPlano"), QStringLiteral("select ID, DESCRICAO from PLANO_CONTA"));
        // The chart list is opened by the first row that needs it and then stays open for the
        // following rows. selecionaExtrato closes it before each new selection, which is what
        // makes this test true again and brings in descriptions changed in between.
        if (!lista->Active()) {
            try {
                lista->Open();
            } catch (const std::exception&) {
                // A failure to read the chart must not stop the statement from being shown: the
                // row goes on without a description. The list is still closed then, so the next
                // calculated row tries to open it again.
                return;
            }
        }
        // An entry without a chart account skips the search and keeps its description unset.
        if (p && !p->IsNull())
            d.FieldByName(QStringLiteral("lookupPlanoConta")).SetValue(lista->Lookup(QStringLiteral("ID"), {p->Value()}, QStringLiteral("DESCRICAO")));
    };
    if (aberto) ds.Open();
}

// The statement grid: the credit/debit column drawn as an arrow (up for a credit, down for
// a debit) instead of the letter, and the cheque number with six digits.
class DelegateExtrato : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Translates a view column into the name of its dataset field, so the delegate does not depend
    // on the order of the columns. Another kind of model, or a column with no field behind it,
    // gives an empty name, which matches none of the special cases and is drawn in the ordinary
    // way.
    static QString campo(const QModelIndex& i)
    {
        auto* m = qobject_cast<const TDataSetTableModel*>(i.model());
        const int f = m ? m->FieldIndexOfColumn(i.column()) : -1;
        return f >= 0 ? m->DataSet()->Fields(f).FieldName() : QString();
    }
    // Draws the cell in two passes for the credit/debit column: first the style paints the cell
    // with its text removed, which keeps the background and the selection colour, then the arrow
    // goes on top. The other columns go to the base class, which calls the initStyleOption below,
    // so the padded cheque number needs no painting of its own.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        if (campo(i) != QLatin1String("xCredDeb")) {
            QStyledItemDelegate::paint(p, o, i);
            return;
        }
        QStyleOptionViewItem op(o);
        initStyleOption(&op, i);
        // Only "C" gives the up arrow; another letter or an empty cell is drawn as a debit. The
        // text has to be read before it is cleared on the next line.
        const bool credito = op.text.trimmed() == QLatin1String("C");
        op.text.clear();
        QStyle* st = op.widget ? op.widget->style() : nullptr;
        if (st) st->drawControl(QStyle::CE_ItemViewItem, &op, p, op.widget);
        if (!st) return;
        const QIcon icone = st->standardIcon(credito ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown);
        // The arrow is square, at most 16 pixels, and leaves a pixel free above and below: a row
        // 24 high gives min(22, 16) = 16, and a row 14 high gives 12. Half of that side is then
        // taken from the centre of the cell to place it.
        const int lado = qMin(op.rect.height() - 2, 16);
        icone.paint(p, QRect(op.rect.center().x() - lado / 2, op.rect.center().y() - lado / 2, lado, lado));
    }
    // Changes the text shown and not the field's value, so exports and searches still read the
    // plain number. Cheque 123 appears as 000123, a number with more than six digits is not cut,
    // and an empty cell stays empty instead of becoming 000000.
    void initStyleOption(QStyleOptionViewItem* op, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(op, i);
        if (campo(i) == QLatin1String("NUM_CHEQUE") && !op->text.isEmpty())
            op->text = QStringLiteral("%1").arg(op->text.toInt(), 6, 10, QLatin1Char('0'));
    }
};

Money valorDe(QLineEdit* e)
{
    // Search boxes: the amount is compared as typed.
    return ValorDigitado(e->text(), 4);
}

}  // namespace ucadbancocontas


// Prepares the datasets first and builds the controls afterwards, because the grids and edits are
// bound to those datasets as they are created. The lookup lists are only created or found here;
// their rows are read in FormShow. The signals are connected near the end, so inserting and
// selecting tabs during construction does not reach PaginaExtraChange.
TfCadBancoContas::TfCadBancoContas(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fCadBancoContas"));
    setWindowTitle(QStringLiteral("Contas Bancárias"));
    if (!DMClient2) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient2->cdsBanco_Conta;
    // The calculated columns for the bank's name and the chart description are put in place before
    // the accounts are selected and the grids bound, since both the column list and the headings
    // refer to them.
    SaldoBancario::GaranteNomeBanco(*ds);
    ucadbancocontas::garantePlanoConta(*DMClient2->cdsBanco_Conta_Extrato);
    // The account dataset is shared through the data module, and a filter left on it by another
    // user of the dataset would hide accounts here.
    ds->SetFiltered(false);
    ds->SetFilter(QString());
    DMClient2->SelecionarContaBancaria(SqlFragment(QStringLiteral(" where ID_EMPRESA = ?"), {ucadbancocontas::empresa()}));
    bNaoAbrirDsPrincipal = true;
    SetDsPrinc(ds);
    GridColunas({QStringLiteral("ID"), QStringLiteral("lookupBanco"), QStringLiteral("AGENCIA"), QStringLiteral("NUM_CONTA"),
                 QStringLiteral("CORRENTISTA")});
    for (const auto& [c, r] : {std::pair{"AGENCIA", "Agência"}, {"NUM_CONTA", "Conta Corrente"}, {"CORRENTISTA", "Correntista"}})
        if (TField* f = ds->FindField(QString::fromLatin1(c))) f->SetDisplayLabel(QString::fromUtf8(r));

    // ---- the four tabs
    tsCadastro = new QWidget(PaginaExtra);
    tsCadastro->setObjectName(QStringLiteral("tsCadastro"));
    PaginaExtra->insertTab(0, tsCadastro, QStringLiteral("Cadastro"));
    // The base form's own extra tabs are hidden and not removed, so base code that refers to their
    // pages still finds them.
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshCadastroExtra), false);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), false);
    tsCobranca = new QWidget(PaginaExtra);
    tsCobranca->setObjectName(QStringLiteral("tsCobranca"));
    tsLancamentos = new QWidget(PaginaExtra);
    tsLancamentos->setObjectName(QStringLiteral("tsLancamentos"));
    tsSaldoDiario = new QWidget(PaginaExtra);
    tsSaldoDiario->setObjectName(QStringLiteral("tsSaldoDiario"));
    PaginaExtra->addTab(tsCobranca, QStringLiteral("Cobrança"));
    PaginaExtra->addTab(tsLancamentos, QStringLiteral("Lançamentos"));
    PaginaExtra->addTab(tsSaldoDiario, QStringLiteral("Saldo Diário ( Recalculo de saldos no período desejado )"));
    PaginaExtra->setCurrentWidget(tsCadastro);
    PaginaExtra->setVisible(true);

    // ---- Cadastro
    auto* cad = new QVBoxLayout(tsCadastro);
    // The base form's group box is moved into the new tab instead of a new one being made, so the
    // fields added to it through the base class appear there beside the ones created here.
    GroupBox1->setParent(tsCadastro);
    GroupBox1->setTitle(QStringLiteral("  Dados da Conta  "));
    cad->addWidget(GroupBox1);
    cad->addStretch();
    AddCampo(QStringLiteral("ID"), QStringLiteral("ID"), true)->setFocusPolicy(Qt::NoFocus);
    // This group is not bound to the dataset. mostraTipoConta copies TIPO_CONTA into it when the
    // row changes, and ac_salvarExecute copies it back, so a new path that saves the account must
    // do the same or the choice is lost.
    rgTipoConta = new TRadioGroup(QStringLiteral("Tipo da Conta"), GroupBox1);
    rgTipoConta->setObjectName(QStringLiteral("rgTipoConta"));
    rgTipoConta->SetItems({QStringLiteral("Conta Corrente"), QStringLiteral("Conta Poupança")});
    GroupBox1Layout->addRow(rgTipoConta);
    // The account's fields in three columns of label and field, so the tab fits the page.
    auto* gradeConta = new QGridLayout;
    int posicao = 0;
    // Places label and field in the next free pair of grid cells, three pairs to a row. The fifth
    // item has posicao 4, so it goes to row 4 / 3 = 1, with its label in column (4 % 3) * 2 = 2
    // and its field in column 3. A layout can be given in place of a widget, as the bank combo
    // with its search button needs; campo may then be null.
    auto poeNaGrade = [&](const QString& rotulo, QWidget* campo, QLayout* linha = nullptr) {
        const int l = posicao / 3, c = (posicao % 3) * 2;
        gradeConta->addWidget(new QLabel(rotulo, GroupBox1), l, c);
        if (linha)
            gradeConta->addLayout(linha, l, c + 1);
        else
            gradeConta->addWidget(campo, l, c + 1);
        ++posicao;
    };
    auto campoConta = [&](const QString& campo, const QString& rotulo, bool leitura = false) {
        auto* e = new TDBEdit(ds, campo, GroupBox1);
        e->setReadOnly(leitura);
        poeNaGrade(rotulo, e);
        return e;
    };
    auto* linhaBanco = new QHBoxLayout;
    TClientDataSet* bancos = consultas_cadastro::cdsBanco();
    cboBanco = new TDBComboLookup(ds, QStringLiteral("ID_BANCO"), bancos, QStringLiteral("ID"), QStringLiteral("NOME"), GroupBox1);
    cboBanco->setObjectName(QStringLiteral("cboBanco"));
    sbConsultaBanco = new QToolButton(GroupBox1);
    sbConsultaBanco->setObjectName(QStringLiteral("sbConsultaBanco"));
    sbConsultaBanco->setText(QStringLiteral("..."));
    linhaBanco->addWidget(cboBanco, 1);
    linhaBanco->addWidget(sbConsultaBanco);
    poeNaGrade(QStringLiteral("Banco"), nullptr, linhaBanco);
    edtAgencia = campoConta(QStringLiteral("AGENCIA"), QStringLiteral("Agência"));
    const std::pair<const char*, const char*> campos[] = {
        {"AGENCIA_DIGITO", "Digito Agência"}, {"NUM_CONTA", "Numero da Conta"}, {"NUM_CONTA_DIGITO", "Digito Conta"},
        {"CORRENTISTA", "Correntista"},       {"CPF", "CPF"},                    {"CNPJ", "CNPJ"},
        {"GERENTE", "Gerente"},               {"CONTATO", "Contato"},            {"FONE1", "Telefone 1"},
        {"FONE2", "Telefone 2"},              {"EMAIL1", "e-mail 1"},            {"EMAIL2", "e-mail 2"},
        {"DATA_ABERTURA", "Data Abertura"},   {"DATA_FECHAMENTO", "Data Fechamento"}, {"CONVENIO", "Convênio"}};
    for (const auto& [c, r] : campos) {
        TDBEdit* e = campoConta(QString::fromLatin1(c), QString::fromUtf8(r));
        e->setObjectName(QStringLiteral("edt") + QString::fromLatin1(c));
        // These two are forced to capitals as they are typed; the agency edit gets the same
        // treatment after the loop because it is created outside it.
        if (QString::fromLatin1(c) == QLatin1String("NUM_CONTA") || QString::fromLatin1(c) == QLatin1String("CORRENTISTA"))
            Maiusculas(e);
        // Documents and phones are kept in the form the other registrations keep them.
        const QByteArray nome(c);
        if (nome == "CPF") e->SetMascara(QStringLiteral("999.999.999-99"));
        else if (nome == "CNPJ") e->SetMascara(QStringLiteral("99.999.999/9999-99"));
        else if (nome.startsWith("FONE")) e->SetMascara(QStringLiteral("(999)9999-9999"));
    }
    Maiusculas(edtAgencia);
    poeNaGrade(QString(), new TDBCheckBoxSN(ds, QStringLiteral("ATIVA"), QStringLiteral("Conta Ativa."), GroupBox1));
    // The list may already exist in the data module from an earlier opening of this form, in which
    // case it is reused and not registered a second time under the same name. The municipality and
    // payment type lists below follow the same pattern.
    TClientDataSet* planos = DMClient2->DataSet(QStringLiteral("cdsContasLookPlano"));
    if (!planos) planos = DMClient2->AddDataSet(QStringLiteral("cdsContasLookPlano"));
    cboPlanoConta = new TDBComboLookup(ds, QStringLiteral("IP_PLANO_CONTA"), planos, QStringLiteral("ID"), QStringLiteral("DESCRICAO"), GroupBox1);
    cboPlanoConta->setObjectName(QStringLiteral("cboPlanoConta"));
    poeNaGrade(QStringLiteral("Plano de Conta :"), cboPlanoConta);
    campoConta(QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração"), true)->setFocusPolicy(Qt::NoFocus);
    // Columns 1, 3 and 5 are the ones poeNaGrade puts fields in, so extra width goes to the fields
    // and the labels keep their size.
    for (int c : {1, 3, 5}) gradeConta->setColumnStretch(c, 1);
    GroupBox1Layout->addRow(gradeConta);

    // ---- Cobrança
    auto* cob = new QVBoxLayout(tsCobranca);
    gbCobranca = new QGroupBox(QStringLiteral(" Dados da Cobrança : "), tsCobranca);
    gbCobranca->setObjectName(QStringLiteral("gbCobranca"));
    auto* gc = new QGridLayout(gbCobranca);
    int linha = 0, coluna = 0;
    // Same arrangement as the account's grid, but with the row and column counted separately:
    // after the third pair the column returns to 0 and the row advances. The order of the calls
    // below is therefore the order on the screen, and inserting one shifts those after it.
    auto poe = [&](const QString& rotulo, QWidget* w) {
        gc->addWidget(new QLabel(rotulo, gbCobranca), linha, coluna * 2);
        gc->addWidget(w, linha, coluna * 2 + 1);
        if (++coluna == 3) { coluna = 0; ++linha; }
    };
    auto edit = [&](const char* campo, const QString& rotulo) {
        auto* e = new TDBEdit(ds, QString::fromLatin1(campo), gbCobranca);
        e->setObjectName(QStringLiteral("edt") + QString::fromLatin1(campo));
        poe(rotulo, e);
        return e;
    };
    edit("CARTEIRA", QStringLiteral("Carteira ( modalidade ) :"));
    edit("VARIACAOCARTEIRA", QStringLiteral("Variação da Carteira"));
    TClientDataSet* municipios = DMClient2->DataSet(QStringLiteral("cdsContasLookMunicipio"));
    if (!municipios) municipios = DMClient2->AddDataSet(QStringLiteral("cdsContasLookMunicipio"));
    cboMunicipio = new TDBComboLookup(ds, QStringLiteral("ID_MUNICIPIO"), municipios, QStringLiteral("ID"), QStringLiteral("NOME"), gbCobranca);
    cboMunicipio->setObjectName(QStringLiteral("cboMunicipio"));
    poe(QStringLiteral("Selecione o Municipio da Emissão :"), cboMunicipio);
    edit("UF", QStringLiteral("UF"))->setReadOnly(true);
    edit("CODIGO_CEDENTE", QStringLiteral("Código Cedente"));
    // In these value lists the first text of each pair is what the field stores and the second is
    // what the user sees, so captions may be reworded but the first texts must keep matching the
    // stored data.
    poe(QStringLiteral("Padrão CNAB : "),
        new TDBComboValores(ds, QStringLiteral("PADRAO_CNAB"), {{QStringLiteral("C240"), QStringLiteral("CNAB - C240")},
                                                                {QStringLiteral("C400"), QStringLiteral("CNAB - C400")}}, gbCobranca));
    edit("MENS_LOCAL_PAGTO", QStringLiteral("Mensagem Local Pagto."));
    edit("INSTRUCAO_1", QStringLiteral("Instrução - 1"));
    edit("INSTRUCAO_2", QStringLiteral("Instrução - 2"));
    poe(QStringLiteral("Aceite :"), new TDBComboValores(ds, QStringLiteral("ACEITE"), {{QStringLiteral("Sim"), QStringLiteral("Sim")},
                                                                                      {QStringLiteral("Não"), QStringLiteral("Não")}}, gbCobranca));
    edit("VALOR_MORA_JUROS", QStringLiteral("Taxa Mora/Juros"));
    edit("DIAS_MORA_JUROS", QStringLiteral("Dias carrência Mora/Juros"));
    edit("VALOR_DESCONTO", QStringLiteral("Taxa Desconto"));
    edit("DIAS_DESCONTO", QStringLiteral("Dias carrência Desconto"));
    edit("VALOR_ABATIMENTO", QStringLiteral("Taxa Abatimento"));
    edit("DIAS_ABATIMENTO", QStringLiteral("Dias carrência Abatimento"));
    edit("VALOR_MULTA", QStringLiteral("Taxa Multa"));
    edit("DIAS_MULTA", QStringLiteral("Dias carrência Multa"));
    poe(QStringLiteral("Especie Moeda"), new TDBComboValores(ds, QStringLiteral("ESPECIE_MOEDA"), {{QStringLiteral("R$"), QStringLiteral("R$")},
                                                                                                 {QStringLiteral("$"), QStringLiteral("$")}}, gbCobranca));
    poe(QStringLiteral("Especie Documento"), new TDBComboValores(ds, QStringLiteral("ESPECIE_DOC"), {{QStringLiteral("DM"), QStringLiteral("DM")}}, gbCobranca));
    poe(QStringLiteral("Responsável pela Emissão Boleto : "),
        new TDBComboValores(ds, QStringLiteral("RESPONSAVEL_EMISSAO_BOLETO"),
                            {{QStringLiteral("0"), QStringLiteral("Cliente")}, {QStringLiteral("1"), QStringLiteral("Banco")},
                             {QStringLiteral("2"), QStringLiteral("Banco Reemite")}, {QStringLiteral("3"), QStringLiteral("Banco Não Reemite")}},
                            gbCobranca));
    edit("PROTESTAR_APOS", QStringLiteral("Dias à Protestar"))->setToolTip(QStringLiteral("* 0 (zero) para não protestar"));
    poe(QStringLiteral("Tipo de Carteira: "),
        new TDBComboValores(ds, QStringLiteral("TIPO_CARTEIRA"), {{QStringLiteral("0"), QStringLiteral("Simples")},
                                                                 {QStringLiteral("1"), QStringLiteral("Registrada")}}, gbCobranca));
    edit("MENSAGEM_INSTRUCOES", QStringLiteral("Mensagem Instruções"));
    cob->addWidget(gbCobranca);
    auto* gbBanco = new QGroupBox(QStringLiteral("  Atenção... Somente alterar esses campos com autorização do Banco"), tsCobranca);
    auto* fb = new QHBoxLayout(gbBanco);
    for (const auto& [c, r] : {std::pair{"ULTIMO_NOSSO_NUMERO", "Último Nosso Número Gerado"},
                               {"ULTIMA_REMESSA", "Última remessa Gerada"}, {"ULTIMO_RET_COBRANCA", "Último Retorno Processado"}}) {
        fb->addWidget(new QLabel(QString::fromUtf8(r), gbBanco));
        fb->addWidget(new TDBEdit(ds, QString::fromLatin1(c), gbBanco));
    }
    cob->addWidget(gbBanco);
    auto* gbTipo = new QGroupBox(QStringLiteral("  Tipo de Pagamento da Cobrança  "), tsCobranca);
    auto* ft = new QHBoxLayout(gbTipo);
    TClientDataSet* tipos = DMClient2->DataSet(QStringLiteral("cdsContasLookTipoPagto"));
    if (!tipos) tipos = DMClient2->AddDataSet(QStringLiteral("cdsContasLookTipoPagto"));
    cboTipoPagamento = new TDBComboLookup(ds, QStringLiteral("ID_TIPO_PGTO_COBRANCA"), tipos, QStringLiteral("ID"), QStringLiteral("DESCRICAO"), gbTipo);
    ft->addWidget(new QLabel(QStringLiteral("Selecione o Tipo de Pagamento"), gbTipo));
    ft->addWidget(cboTipoPagamento, 1);
    ft->addWidget(new QLabel(QStringLiteral("* Será utilizado no retorno"), gbTipo));
    cob->addWidget(gbTipo);
    cob->addStretch();
    gbBanco->setEnabled(true);

    // ---- Lançamentos
    TClientDataSet* extrato = DMClient2->cdsBanco_Conta_Extrato;
    auto* lanc = new QVBoxLayout(tsLancamentos);
    lblCabecalhoLanc = new QLabel(tsLancamentos);
    lblCabecalhoLanc->setObjectName(QStringLiteral("lblCabecalhoLanc"));
    lanc->addWidget(lblCabecalhoLanc);
    auto* filtroBar = new QHBoxLayout;
    dtInicioMov = controles_financa::CampoData(tsLancamentos, "dtInicioMov");
    dtFimMov = controles_financa::CampoData(tsLancamentos, "dtFimMov");
    cboFiltro = new QComboBox(tsLancamentos);
    cboFiltro->setObjectName(QStringLiteral("cboFiltro"));
    cboFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Crédito"), QStringLiteral("Débito")});
    edtDescricaoFiltro = new QLineEdit(tsLancamentos);
    edtDescricaoFiltro->setObjectName(QStringLiteral("edtDescricaoFiltro"));
    Maiusculas(edtDescricaoFiltro);
    edtDebitoFiltro = new QLineEdit(QStringLiteral("0,00"), tsLancamentos);
    edtDebitoFiltro->setObjectName(QStringLiteral("edtDebitoFiltro"));
    edtCreditoFiltro = new QLineEdit(QStringLiteral("0,00"), tsLancamentos);
    edtCreditoFiltro->setObjectName(QStringLiteral("edtCreditoFiltro"));
    for (QLineEdit* e : {edtDebitoFiltro, edtCreditoFiltro}) {
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(90);
    }
    sbFiltrar = ucadbancocontas::Botao(tsLancamentos, "sbFiltrar", QStringLiteral("Filtrar"));
    filtroBar->addWidget(new QLabel(QStringLiteral("Período de :"), tsLancamentos));
    filtroBar->addWidget(dtInicioMov);
    filtroBar->addWidget(new QLabel(QStringLiteral("à"), tsLancamentos));
    filtroBar->addWidget(dtFimMov);
    filtroBar->addWidget(new QLabel(QStringLiteral("Filtro :"), tsLancamentos));
    filtroBar->addWidget(cboFiltro);
    filtroBar->addWidget(new QLabel(QStringLiteral("Descrição :"), tsLancamentos));
    filtroBar->addWidget(edtDescricaoFiltro, 1);
    filtroBar->addWidget(new QLabel(QStringLiteral("Debito:"), tsLancamentos));
    filtroBar->addWidget(edtDebitoFiltro);
    filtroBar->addWidget(new QLabel(QStringLiteral("Crédito:"), tsLancamentos));
    filtroBar->addWidget(edtCreditoFiltro);
    filtroBar->addWidget(sbFiltrar);
    lanc->addLayout(filtroBar);
    auto* botoes = new QHBoxLayout;
    sbInserirCredito = ucadbancocontas::Botao(tsLancamentos, "sbInserirCredito", QStringLiteral("Inserir Crédito"));
    sbInserirDebito = ucadbancocontas::Botao(tsLancamentos, "sbInserirDebito", QStringLiteral("Inserir Débito"));
    sbAlterar = ucadbancocontas::Botao(tsLancamentos, "sbAlterar", QStringLiteral("Alterar"));
    sbExcluir = ucadbancocontas::Botao(tsLancamentos, "sbExcluir", QStringLiteral("Excluir"));
    for (QPushButton* b : {sbInserirCredito, sbInserirDebito, sbAlterar, sbExcluir}) botoes->addWidget(b);
    botoes->addStretch();
    lanc->addLayout(botoes);
    gridExtrato = ucadbancocontas::grade(tsLancamentos, "gridExtrato", extrato);
    // The grid is the delegate's parent and destroys it; setItemDelegate does not take ownership
    // by itself.
    gridExtrato->setItemDelegate(new ucadbancocontas::DelegateExtrato(gridExtrato));
    lanc->addWidget(gridExtrato, 1);
    auto* rodape = new QHBoxLayout;
    lblQuantidade = controles_financa::RotuloValor(tsLancamentos, "lblQuantidade");
    lblTotalCreditos = controles_financa::RotuloValor(tsLancamentos, "lblTotalCreditos");
    lblTotalDebitos = controles_financa::RotuloValor(tsLancamentos, "lblTotalDebitos");
    lblSaldoFinal = controles_financa::RotuloValor(tsLancamentos, "lblSaldoFinal");
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade de Lançamentos :"), tsLancamentos));
    rodape->addWidget(lblQuantidade);
    rodape->addWidget(new QLabel(QStringLiteral("Total Geral Créditos :"), tsLancamentos));
    rodape->addWidget(lblTotalCreditos);
    rodape->addWidget(new QLabel(QStringLiteral("Total Geral Débitos :"), tsLancamentos));
    rodape->addWidget(lblTotalDebitos);
    rodape->addWidget(new QLabel(QStringLiteral("Saldo final atualizado :"), tsLancamentos));
    rodape->addWidget(lblSaldoFinal);
    rodape->addStretch();
    sbRelExtratoPeriodo = ucadbancocontas::Botao(tsLancamentos, "sbRelExtratoPeriodo", QStringLiteral("Extrato no Período"));
    sbExportar = ucadbancocontas::Botao(tsLancamentos, "sbExportar", QStringLiteral("Exportar"));
    mnExportarExtrato = new QMenu(sbExportar);
    ExportarTXT1 = mnExportarExtrato->addAction(QStringLiteral("Exportar TXT"));
    ExportarTXT1->setObjectName(QStringLiteral("ExportarTXT1"));
    ExportarExcel1 = mnExportarExtrato->addAction(QStringLiteral("Exportar Excel"));
    ExportarExcel1->setObjectName(QStringLiteral("ExportarExcel1"));
    rodape->addWidget(sbRelExtratoPeriodo);
    rodape->addWidget(sbExportar);
    lanc->addLayout(rodape);

    // ---- Saldo Diário
    auto* sal = new QVBoxLayout(tsSaldoDiario);
    lblCabecalhoSaldo = new QLabel(tsSaldoDiario);
    lblCabecalhoSaldo->setObjectName(QStringLiteral("lblCabecalhoSaldo"));
    sal->addWidget(lblCabecalhoSaldo);
    auto* barraSaldo = new QHBoxLayout;
    dtInicioSaldo = controles_financa::CampoData(tsSaldoDiario, "dtInicioSaldo");
    dtFimSaldo = controles_financa::CampoData(tsSaldoDiario, "dtFimSaldo");
    sbFiltrarSaldo = ucadbancocontas::Botao(tsSaldoDiario, "sbFiltrarSaldo", QStringLiteral("Filtrar"));
    sbRefazerSaldoDiario = ucadbancocontas::Botao(tsSaldoDiario, "sbRefazerSaldoDiario", QStringLiteral("Recalcular Saldos Período"));
    sbExportarSaldo = ucadbancocontas::Botao(tsSaldoDiario, "sbExportarSaldo", QStringLiteral("Excel - Exportar Dados Abaixo"));
    barraSaldo->addWidget(new QLabel(QStringLiteral("Período de :"), tsSaldoDiario));
    barraSaldo->addWidget(dtInicioSaldo);
    barraSaldo->addWidget(new QLabel(QStringLiteral("à"), tsSaldoDiario));
    barraSaldo->addWidget(dtFimSaldo);
    for (QPushButton* b : {sbFiltrarSaldo, sbRefazerSaldoDiario, sbExportarSaldo}) barraSaldo->addWidget(b);
    barraSaldo->addStretch();
    sal->addLayout(barraSaldo);
    gridSaldo = ucadbancocontas::grade(tsSaldoDiario, "gridSaldo", DMClient2->cdsBanco_Conta_Saldos);
    sal->addWidget(gridSaldo, 1);

    liga(sbFiltrar, &TfCadBancoContas::ExecutaFiltroMovimento);
    liga(sbInserirCredito, &TfCadBancoContas::sbInserirCreditoClick);
    liga(sbInserirDebito, &TfCadBancoContas::sbInserirDebitoClick);
    liga(sbAlterar, &TfCadBancoContas::sbAlterarClick);
    liga(sbExcluir, &TfCadBancoContas::sbExcluirClick);
    liga(sbFiltrarSaldo, &TfCadBancoContas::sbFiltrarSaldoClick);
    liga(sbRefazerSaldoDiario, &TfCadBancoContas::sbRefazerSaldoDiarioClick);
    liga(sbExportarSaldo, &TfCadBancoContas::sbExportarSaldoClick);
    liga(sbRelExtratoPeriodo, &TfCadBancoContas::sbRelExtratoPeriodoClick);
    liga(sbConsultaBanco, &TfCadBancoContas::sbConsultaBancoClick);
    connect(sbExportar, &QPushButton::clicked, this, [this] { mnExportarExtrato->popup(QCursor::pos()); });
    connect(ExportarTXT1, &QAction::triggered, this, [this] { RunHandler([this] { ExportarTXT1Click(); }); });
    connect(ExportarExcel1, &QAction::triggered, this, [this] { RunHandler([this] { ExportarExcel1Click(); }); });
    // Showing or hiding tabs in code can also change the current one. The flag keeps such changes
    // from running the statement or balance queries; it is tested at the time of the signal, so it
    // has to be set before the tabs are touched.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        if (!carregando_) RunHandler([this] { PaginaExtraChange(); });
    });
    // The account type buttons have to follow the current row by hand. During FormShow the signal
    // is ignored, and a single call after loading brings them up to date.
    connect(ds, &TClientDataSet::currentChanged, this, [this] {
        if (!carregando_) mostraTipoConta();
    });
    // The form opens with the billing data locked; inserting or changing an account unlocks it.
    cobranca(false);
}

// Every reload of the statement in this form comes through here. Closing the chart list first
// makes the calculated description read it afresh, once for the whole selection. The result tells
// whether entries were found, which only ExecutaFiltroMovimento turns into a message.
bool TfCadBancoContas::selecionaExtrato(const QDate& inicio, const QDate& fim, const SqlFragment& condicao)
{
    if (TClientDataSet* planos = DMClient2->DataSet(QStringLiteral("cdsExtratoLookPlano"))) planos->Close();
    return DMClient2->SelecionaContaBancoExtratoPeriodo(inicio, fim, condicao);
}

// Routes a button's click to a member function through RunHandler, so the click handlers share one
// entry point. The member pointer is captured by value, as the parameter no longer exists when the
// click arrives.
void TfCadBancoContas::liga(QAbstractButton* b, void (TfCadBancoContas::*handler)())
{
    connect(b, &QAbstractButton::clicked, this, [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
}

// The account in use, or 0 when there is no current row. Zero is also the ID of the default
// account that ac_excluirExecute protects, so the result alone does not tell an empty list from
// that account; cabecalho and ac_imprimirExecute look at the dataset as well for this reason.
int TfCadBancoContas::IDConta() const
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
    return ds->FieldByName(QStringLiteral("ID")).AsInteger();
}

// Fills the four lookup lists and reloads the combos before the base class shows the form, so the
// first account displayed already finds its bank, chart account, municipality and payment type.
// With carregando_ set throughout, row and tab signals raised by the loading are ignored, and
// mostraTipoConta is called once at the end instead.
void TfCadBancoContas::FormShow()
{
    carregando_ = true;
    DMClient2->Seleciona(*consultas_cadastro::cdsBanco(), QStringLiteral("select * from BANCO order by NOME"), {}, QStringLiteral("Seleciona Bancos"));
    DMClient2->Seleciona(DMClient2->cds(QStringLiteral("cdsContasLookPlano")),
                         QStringLiteral("select ID, DESCRICAO from PLANO_CONTA where ID_EMPRESA = ? order by DESCRICAO"),
                         {ucadbancocontas::empresa()}, QStringLiteral("Seleciona Plano de Contas"));
    DMClient2->Seleciona(DMClient2->cds(QStringLiteral("cdsContasLookMunicipio")),
                         QStringLiteral("select ID, NOME, UF from MUNICIPIO order by NOME"), {}, QStringLiteral("Seleciona Municípios"));
    DMClient2->Seleciona(DMClient2->cds(QStringLiteral("cdsContasLookTipoPagto")),
                         QStringLiteral("select ID, DESCRICAO from TIPOPAGAMENTO order by DESCRICAO"), {},
                         QStringLiteral("Seleciona Tipos de Pagamento"));
    for (TDBComboLookup* c : {cboBanco, cboPlanoConta, cboMunicipio, cboTipoPagamento}) c->ReloadList();
    DsPrinc()->SetFiltered(false);
    TfFormBase::FormShow();
    carregando_ = false;
    mostraTipoConta();
}

// Only "P" selects savings; "C", an empty field or another letter selects the current account, the
// same choice used when the list has no row. The trim allows for a fixed-width column padded with
// blanks.
void TfCadBancoContas::mostraTipoConta()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        rgTipoConta->SetItemIndex(0);
        return;
    }
    rgTipoConta->SetItemIndex(ds->FieldByName(QStringLiteral("TIPO_CONTA")).AsString().trimmed() == QLatin1String("P") ? 1 : 0);
}

// Affects only the group of billing data. The bank counters and the payment type on the same tab
// are in groups of their own and are not locked by this call.
void TfCadBancoContas::cobranca(bool habilitada) { gbCobranca->setEnabled(habilitada); }

// The statement and balance tabs are hidden while an account is being inserted or changed, since
// their handlers work on the saved account under IDConta. On hiding, the register tab is made
// current, and the flag keeps that change from reaching PaginaExtraChange. Showing the tabs again
// does not move the user away from the current tab.
void TfCadBancoContas::abasMovimento(bool visiveis)
{
    carregando_ = true;
    for (QWidget* p : {tsLancamentos, tsSaldoDiario}) PaginaExtra->setTabVisible(PaginaExtra->indexOf(p), visiveis);
    if (!visiveis) PaginaExtra->setCurrentWidget(tsCadastro);
    carregando_ = false;
}

// On the statement and balance tabs the actions on the account itself disappear and the four
// navigation actions gain captions, because there they change which account is being shown. Going
// back restores each action according to the user's permission; cancel and save depend on no
// permission, so they return in every case.
void TfCadBancoContas::barraNavegacao(bool somenteNavegacao)
{
    const std::pair<QAction*, bool> acoes[] = {{ac_incluir, NivelIncluir}, {ac_alterar, NivelAlterar}, {ac_excluir, NivelExcluir},
                                               {ac_visualizar, NivelConsultar}, {ac_cancelar, true}, {ac_salvar, true},
                                               {ac_imprimir, NivelImprimir}, {ac_exportacao, NivelImprimir}};
    for (const auto& [a, permitido] : acoes) a->setVisible(!somenteNavegacao && permitido);
    ac_nav_anterior->setText(somenteNavegacao ? QStringLiteral("Anterior") : QString());
    ac_nav_proximo->setText(somenteNavegacao ? QStringLiteral("Próximo") : QString());
    ac_nav_primeiro->setText(somenteNavegacao ? QStringLiteral("Primeiro") : QString());
    ac_nav_ultimo->setText(somenteNavegacao ? QStringLiteral("Último") : QString());
}

// The base class opens the new row first, and the defaults are then written into it. The radio
// group is set to match the "C" just stored, as it does not read the field by itself.
void TfCadBancoContas::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    TClientDataSet* ds = DsPrinc();
    ds->FieldByName(QStringLiteral("ATIVA")).SetAsString(QStringLiteral("S"));
    ds->FieldByName(QStringLiteral("TIPO_CONTA")).SetAsString(QStringLiteral("C"));
    rgTipoConta->SetItemIndex(0);
    cobranca(true);
    abasMovimento(false);
    barraNavegacao(false);
}

void TfCadBancoContas::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    // The base class may leave the dataset out of edit mode, for instance when the change is
    // refused; the billing data then stays locked and the tabs stay visible.
    if (!EmEdicaoDataSet(DsPrinc())) return;
    cobranca(true);
    abasMovimento(false);
    barraNavegacao(false);
}

// The radio group may still show a choice made during the abandoned edit, so it is read again from
// the row once the base class has cancelled.
void TfCadBancoContas::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    cobranca(false);
    abasMovimento(true);
    mostraTipoConta();
}

// The account type and the time of change are written into the row before the base class saves it;
// set afterwards they would miss the save. The billing data is locked and the tabs return only
// when the dataset has left edit mode, so a refused save leaves the user in the edit with the
// typed data.
void TfCadBancoContas::ac_salvarExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (EmEdicaoDataSet(ds)) {
        ds->FieldByName(QStringLiteral("TIPO_CONTA")).SetAsString(rgTipoConta->ItemIndex() == 1 ? QStringLiteral("P") : QStringLiteral("C"));
        ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    }
    TfFormBase::ac_salvarExecute();
    if (EmEdicaoDataSet(ds)) return;  // not saved
    cobranca(false);
    abasMovimento(true);
}

void TfCadBancoContas::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    cobranca(false);
}

// Deletes an account only after four barriers: it must not be the default one, no linked rows may
// exist, the user must agree and the master password must be given. The link count comes before
// the question, so the user is not asked to confirm something that would then be refused.
void TfCadBancoContas::ac_excluirExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        ucadbancocontas::painel(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."), ucadbancocontas::kModulo);
        return;
    }
    const int id = IDConta();
    // The empty list was already turned away above, so 0 here is a real row with that ID and not
    // the absence of one.
    if (id == 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nA conta padrão não pode ser excluída."));
        return;
    }
    // Rows of other tables that point to the account keep it: its statement, cheque books,
    // deposits and anticipations with their headers, the bank slips issued on it and the
    // payment types that settle through it.
    const QVariant vinculos = DMClient2->ConsultaValor(
        QStringLiteral("select (select count(*) from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?) + "
                       "(select count(*) from CHEQUE_TALAO where ID_BANCO_CONTA = ?) + "
                       "(select count(*) from CHEQUE_EXTERNO_DEPOSITADO where ID_BANCO_CONTA = ?) + "
                       "(select count(*) from CHEQUE_EXTERNO_ANTECIPADO where ID_BANCO_CONTA = ?) + "
                       "(select count(*) from LANCAMENTO_ANTECIPACAO where ID_BANCO_CONTA = ?) + "
                       "(select count(*) from LANCAMENTO_A_RECEBER_ANTECIPADO where ID_BANCO_CONTA = ?) + "
                       "(select count(*) from ANTECIPACAO_RECEBIVEIS where ID_BANCO_CONTA = ?) + "
                       "(select count(*) from LANCAMENTO_A_RECEBER where ID_BANCO_CONTA = ?) + "
                       "(select count(*) from TIPOPAGAMENTO where ID_BANCO_CONTA = ?) from RDB$DATABASE"),
        {id, id, id, id, id, id, id, id, id}, QStringLiteral("Verifica Vínculos da Conta Bancária"));
    // The sum of counts is a number even when nothing is linked, so null means that no answer was
    // obtained. The deletion stops then, as the links are unknown.
    if (vinculos.isNull()) return;
    if (vinculos.toInt() > 0) {
        ucadbancocontas::painel(QStringLiteral("Atenção... Esta conta possui lançamentos no extrato, talões de cheque ou "
                                               "operações vinculadas e não pode ser excluída."),
                                ucadbancocontas::kModulo);
        return;
    }
    if (!AskYesNo(QStringLiteral("Isso apagará todos os registros vinculados\nDeseja realmente excluir este registro ?"))) return;
    if (!SenhaMasterConfirmada(this)) return;
    ExclusaoAuditada e;
    e.texto = [](TClientDataSet& d) { return TextoLogExclusao(d); };
    e.usuario = IDUsuario;
    e.tabelaLog = QStringLiteral("Banco_Conta");
    e.rotulo = QStringLiteral("Excluir Conta Bancária");
    e.rascunho = true;
    // The daily balances are not among the links that block the deletion, so an account whose only
    // other rows are balances can be deleted, and this step takes those rows with it. Its result
    // is handed back so that a failure can be noticed by ExcluiComAuditoria.
    e.depois = [id] {
        return DMClient2->Executa(QStringLiteral("delete from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = ?"), {id},
                                  QStringLiteral("Excluir Saldos da Conta Bancária"));
    };
    const int r = ExcluiComAuditoria(DMServer, *DMClient2, *DMClient2->cdsExecSQL__,
                                     SqlFragment(QStringLiteral("select * from BANCO_CONTA where ID = ?"), {id}), e);
    if (r < 0) return;
    ds->Refresh();
    AtualizaQuantidadeRegistros();
    MostraPaginaConsulta();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro excluido com sucesso."));
    ucadbancocontas::painel(QStringLiteral("Registro excluido com sucesso."), ucadbancocontas::kModuloExtrato);
}

void TfCadBancoContas::navega(void (TfFormBase::*mover)())
{
    (this->*mover)();
    edtDescricaoFiltro->clear();
    mostraTipoConta();
    recarregaAba();
}

void TfCadBancoContas::ac_nav_primeiroExecute() { navega(&TfFormBase::ac_nav_primeiroExecute); }
void TfCadBancoContas::ac_nav_anteriorExecute() { navega(&TfFormBase::ac_nav_anteriorExecute); }
void TfCadBancoContas::ac_nav_proximoExecute() { navega(&TfFormBase::ac_nav_proximoExecute); }
void TfCadBancoContas::ac_nav_ultimoExecute() { navega(&TfFormBase::ac_nav_ultimoExecute); }

void TfCadBancoContas::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    mostraTipoConta();
}

// The second test lets the account with ID 0 have its heading too, since IDConta alone would treat
// it as no account. With no row the text stays empty and clears what the last account left on both
// tabs.
void TfCadBancoContas::cabecalho()
{
    TClientDataSet* ds = DsPrinc();
    QString texto;
    if (IDConta() > 0 || (ds && ds->Active() && !ds->IsEmpty()))
        texto = ds->FieldByName(QStringLiteral("CORRENTISTA")).AsString() + QStringLiteral("  -  Conta : ")
                + ds->FieldByName(QStringLiteral("NUM_CONTA")).AsString() + QStringLiteral("  -  ")
                + ds->FieldByName(QStringLiteral("lookupBanco")).AsString();
    lblCabecalhoLanc->setText(texto);
    lblCabecalhoSaldo->setText(texto);
}

// Used when the current account changes while a movement tab is open. The statement's condition
// starts again with the account alone, and it is stored, so later reloads repeat it; the type,
// description and amount boxes take effect through ExecutaFiltroMovimento. An account without
// entries gives no message here, which would otherwise interrupt each step through the list.
void TfCadBancoContas::recarregaAba()
{
    QWidget* aba = PaginaExtra->currentWidget();
    if (aba == tsLancamentos) {
        filtroSql_ = QStringLiteral(" and BCE.ID_BANCO_CONTA = ?");
        filtroValores_ = {IDConta()};
        cabecalho();
        selecionaExtrato(dtInicioMov->date(), dtFimMov->date(), SqlFragment(filtroSql_, filtroValores_));
        AtualizarValoresMovimento();
    } else if (aba == tsSaldoDiario) {
        cabecalho();
        carregaSaldos(false);
    }
}

// Data is read when its tab is opened and not before, so browsing the register costs no statement
// query. The heading is set before the query, whose message about finding nothing then appears
// over the right account.
void TfCadBancoContas::PaginaExtraChange()
{
    QWidget* aba = PaginaExtra->currentWidget();
    if (aba == tsLancamentos) {
        barraNavegacao(true);
        cabecalho();
        ExecutaFiltroMovimento();
    } else if (aba == tsSaldoDiario) {
        barraNavegacao(true);
        cabecalho();
        carregaSaldos(true);
    } else {
        barraNavegacao(false);
    }
}

// Builds the statement's condition from the boxes, with each "?" added in the same step as its
// value, since the two are matched by position. With "Débito" chosen, no description and 12,50 in
// the debit box, the text is the account, TIPO = 'D' and VALOR_DEBITO = ?, and the values are the
// account and 12,50 as two-decimal text. Zero means no condition on that amount, and filling both
// amounts asks for entries that satisfy both.
void TfCadBancoContas::ExecutaFiltroMovimento()
{
    if (dtInicioMov->date() > dtFimMov->date()) {
        BringApplicationToFront();
        ShowMessage(ucadbancocontas::kPeriodoInvalido);
        return;
    }
    for (QLineEdit* e : {edtCreditoFiltro, edtDebitoFiltro})
        if (e->text().trimmed().isEmpty()) e->setText(QStringLiteral("0,00"));
    QString sql = QStringLiteral(" and BCE.ID_BANCO_CONTA = ?");
    QVariantList valores{IDConta()};
    if (cboFiltro->currentIndex() == 1) sql += QStringLiteral(" and BCE.TIPO = 'C'");
    if (cboFiltro->currentIndex() == 2) sql += QStringLiteral(" and BCE.TIPO = 'D'");
    const QString descricao = edtDescricaoFiltro->text().trimmed();
    if (!descricao.isEmpty()) {
        SqlFragment d = CondicaoPesquisa(QStringLiteral("BCE.DESCRICAO"), tcContenha, descricao);
        sql += d.sql;
        valores += d.values;
    }
    const Money debito = ucadbancocontas::valorDe(edtDebitoFiltro), credito = ucadbancocontas::valorDe(edtCreditoFiltro);
    if (!debito.isZero()) {
        sql += QStringLiteral(" and BCE.VALOR_DEBITO = ?");
        valores << debito.toSqlText(2);
    }
    if (!credito.isZero()) {
        sql += QStringLiteral(" and BCE.VALOR_CREDITO = ?");
        valores << credito.toSqlText(2);
    }
    // The condition is kept for the reloads after an insert, change or deletion. They repeat what
    // was last run, not what has been typed in the boxes since; the dates, however, are read from
    // their fields again each time.
    filtroSql_ = sql;
    filtroValores_ = valores;
    const bool achou = selecionaExtrato(dtInicioMov->date(), dtFimMov->date(), SqlFragment(sql, valores));
    AtualizarValoresMovimento();
    if (!achou) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro foi localizado para os parâmetros;"));
    }
}

// Adds up the entries now loaded, so the count and both totals follow the period and the filter.
// The balance does not: with credits of 100,00 and debits of 30,00 listed, the label shows what
// SaldoBancario reports for the account and not 70,00. With the dataset closed the totals are
// shown as zero.
void TfCadBancoContas::AtualizarValoresMovimento()
{
    TClientDataSet* ds = DMClient2->cdsBanco_Conta_Extrato;
    totalCreditos_ = totalDebitos_ = Money();
    int n = 0;
    if (ds->Active()) {
        ucadbancocontas::rotulosExtrato(*ds);
        // The loop moves the dataset's current row, so the place is marked and restored, or the
        // first row taken if the mark no longer holds. The controls are disabled meanwhile so the
        // grid does not follow the loop row by row, and they must be enabled again after it.
        const TBookmark marca = ds->GetBookmark();
        ds->DisableControls();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            totalCreditos_ += ds->FieldByName(QStringLiteral("VALOR_CREDITO")).AsMoney();
            totalDebitos_ += ds->FieldByName(QStringLiteral("VALOR_DEBITO")).AsMoney();
            ++n;
        }
        if (ds->BookmarkValid(marca)) ds->GotoBookmark(marca);
        else ds->First();
        ds->EnableControls();
        MostraColunasDaGrade(gridExtrato, {QStringLiteral("ID"), QStringLiteral("DATA"), QStringLiteral("DOCUMENTO"),
                                               QStringLiteral("NUM_CHEQUE"), QStringLiteral("DESCRICAO"),
                                               QStringLiteral("lookupPlanoConta"), QStringLiteral("xValor"),
                                               QStringLiteral("xCredDeb"), QStringLiteral("xConciliado"), QStringLiteral("DATA_ALT")});
    }
    saldoAtual_ = SaldoBancario::SaldoAtual(IDConta());
    lblQuantidade->setText(FormatFloat(QStringLiteral("0"), n));
    lblTotalCreditos->setText(ucadbancocontas::reais(totalCreditos_));
    lblTotalDebitos->setText(ucadbancocontas::reais(totalDebitos_));
    lblSaldoFinal->setText(ucadbancocontas::reais(saldoAtual_));
}

// avisa separates the two uses: opening the tab, filtering or recalculating tells the user when
// there are no balances, while moving from account to account does not.
void TfCadBancoContas::carregaSaldos(bool avisa)
{
    const bool achou = DMClient2->SelecionaContaBancoSaldoPeriodo(
        dtInicioSaldo->date(), dtFimSaldo->date(),
        SqlFragment(QStringLiteral(" and BCSD.ID_BANCO_CONTA = ? and BC.ID_EMPRESA = ?"), {IDConta(), ucadbancocontas::empresa()}));
    MostraColunasDaGrade(gridSaldo, {QStringLiteral("DATA"), QStringLiteral("xSaldo")});
    if (!achou && avisa) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro foi localizado."));
    }
}

void TfCadBancoContas::sbFiltrarSaldoClick()
{
    if (dtInicioSaldo->date() > dtFimSaldo->date()) {
        BringApplicationToFront();
        ShowMessage(ucadbancocontas::kPeriodoInvalido);
        return;
    }
    carregaSaldos(true);
}

void TfCadBancoContas::sbRefazerSaldoDiarioClick()
{
    // Equal dates pass, so a single day can be recalculated. An inverted period is stopped before
    // SaldoBancario is called, and nothing is rewritten.
    if (dtInicioSaldo->date() > dtFimSaldo->date()) {
        BringApplicationToFront();
        ShowMessage(ucadbancocontas::kPeriodoInvalido);
        return;
    }
    SaldoBancario::Recalcula(IDConta(), ucadbancocontas::empresa(), dtInicioSaldo->date(), dtFimSaldo->date(), true, true);
    carregaSaldos(true);
}

// Runs the entry dialog for the account in use; bAdiarGravacao keeps its default of false, so the
// dialog writes the entry itself and this method only refreshes what is shown. Afterwards come, in
// this order, the account's row, the balances of the period on the balance tab, the statement and
// its totals, and last the new entry as the current row.
void TfCadBancoContas::insere(bool credito)
{
    if (IDConta() <= 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... A Conta deve ser preenchida."));
        return;
    }
    TfCadBancoContaExtrato dlg(this);
    dlg.bPagar_Baixar = false;
    dlg.bInserir = true;
    dlg.sSinal = credito ? QStringLiteral("+") : QStringLiteral("-");
    dlg.iID = IDConta();
    dlg.setWindowTitle(credito ? QStringLiteral("Movimento de Conta Bancária ( Crédito )")
                               : QStringLiteral("Movimento de Conta Bancária ( Débito )"));
    dlg.editValor->setText(QStringLiteral("0"));
    dlg.sDescricao.clear();
    dlg.sNumDocumento = QStringLiteral("0");
    dlg.sDataPagamento = Clock::Today();
    dlg.iID_Plano_Conta = 0;
    dlg.bPodeFecharTela = true;
    // Taken before the dialog opens, because the dialog refills the account list and moves its
    // current row. Without the Locate after it, IDConta below could name another account, and the
    // balances and statement would be reloaded for that one.
    const int conta = IDConta();
    Dialogs().ShowModal(&dlg);
    // The dialog reads the company's accounts into the form's own list.
    DsPrinc()->Locate(QStringLiteral("ID"), conta);
    if (!dlg.bConfirmar) return;
    // Must be read before the statement is selected again, while the saved entry is still the
    // current row. An entry dated outside the period shown, or left out by the filter, is not in
    // the reloaded list, and the later Locate then finds nothing to move to.
    const int novo = DMClient2->cdsBanco_Conta_Extrato->FieldByName(QStringLiteral("ID")).AsInteger();
    SaldoBancario::Recalcula(IDConta(), ucadbancocontas::empresa(), dtInicioSaldo->date(), dtFimSaldo->date());
    selecionaExtrato(dtInicioMov->date(), dtFimMov->date(), SqlFragment(filtroSql_, filtroValores_));
    AtualizarValoresMovimento();
    DMClient2->cdsBanco_Conta_Extrato->Locate(QStringLiteral("ID"), novo);
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro inserido com sucesso."));
}

void TfCadBancoContas::sbInserirCreditoClick() { insere(true); }
void TfCadBancoContas::sbInserirDebitoClick() { insere(false); }

// The dialog edits the current row of the statement dataset, so the entry must be the selected one
// when it opens. As with an insert, the account's row is found again afterwards, because the
// dialog refills the account list.
void TfCadBancoContas::sbAlterarClick()
{
    if (IDConta() <= 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nA Conta deve ser preenchida."));
        return;
    }
    TClientDataSet* ex = DMClient2->cdsBanco_Conta_Extrato;
    if (!ex->Active() || ex->IsEmpty()) {
        ucadbancocontas::painel(QStringLiteral("Atenção...Nenhum Registro para ser Alterado."), ucadbancocontas::kModulo);
        return;
    }
    const int id = ex->FieldByName(QStringLiteral("ID")).AsInteger();
    const bool credito = ex->FieldByName(QStringLiteral("TIPO")).AsString().trimmed() == QLatin1String("C");
    TfCadBancoContaExtrato dlg(this);
    dlg.bPagar_Baixar = false;
    dlg.bInserir = false;
    dlg.sSinal = credito ? QStringLiteral("+") : QStringLiteral("-");
    dlg.iID = IDConta();
    dlg.setWindowTitle(credito ? QStringLiteral("Movimento de Conta Bancária ( Crédito )")
                               : QStringLiteral("Movimento de Conta Bancária ( Débito )"));
    // The amount sits in the credit or in the debit column according to the entry's type, so the
    // sum gives it without choosing: 0,00 + 45,90 shows 45,90. The direction travels separately in
    // sSinal.
    dlg.editValor->setText(FormatCurr(QStringLiteral("0.00"), ex->FieldByName(QStringLiteral("VALOR_CREDITO")).AsMoney()
                                                                  + ex->FieldByName(QStringLiteral("VALOR_DEBITO")).AsMoney()));
    dlg.bPodeFecharTela = true;
    const int conta = IDConta();
    Dialogs().ShowModal(&dlg);
    DsPrinc()->Locate(QStringLiteral("ID"), conta);
    // The statement is reloaded even when nothing was confirmed, since the dialog worked on this
    // same dataset; the list then shows what is stored.
    if (!dlg.bConfirmar) {
        selecionaExtrato(dtInicioMov->date(), dtFimMov->date(), SqlFragment(filtroSql_, filtroValores_));
        AtualizarValoresMovimento();
        return;
    }
    SaldoBancario::Recalcula(IDConta(), ucadbancocontas::empresa(), dtInicioSaldo->date(), dtFimSaldo->date());
    selecionaExtrato(dtInicioMov->date(), dtFimMov->date(), SqlFragment(filtroSql_, filtroValores_));
    AtualizarValoresMovimento();
    ex->Locate(QStringLiteral("ID"), id);
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro alterado com sucesso."));
}

// Checks and questions come first, outside the transaction, so that no lock is held while the user
// answers. What the user saw is then copied from the row, and inside the transaction it is
// compared with the database before the payments, the cheque, the entry, the audit row, the
// charges and the balances are handled. feito becomes true only after the commit, and without it
// no success is announced.
void TfCadBancoContas::sbExcluirClick()
{
    TClientDataSet* ex = DMClient2->cdsBanco_Conta_Extrato;
    if (!ex->Active() || ex->IsEmpty()) {
        ucadbancocontas::painel(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."), ucadbancocontas::kModulo);
        return;
    }
    if (!AskYesNo(QStringLiteral("Deseja realmente excluir este registro ?"))) return;
    // The credit of a receivable's or a returned cheque's payment, and the entry of the charges
    // a payment paid beside its own, go only with that payment, reversed where it was made:
    // deleted alone, the money would be recorded nowhere.
    QString recebido;
    // Two outcomes stop here: false means the question could not be answered, and a text in
    // recebido is the explanation to show. Asking before the password spares the user typing it
    // for an entry that cannot be deleted.
    if (!DMClient2->PagamentoRecebidoDoExtrato(ex->FieldByName(QStringLiteral("ID")).AsInteger(), recebido)) return;
    if (!recebido.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(recebido);
        return;
    }
    if (!SenhaMasterConfirmada(this)) return;
    // The audit text and the values below are copied while the row is still current, since
    // messages, queries and reloads that follow may move or replace the dataset's rows.
    const QString texto = TextoLogExclusao(*ex);
    const int id = ex->FieldByName(QStringLiteral("ID")).AsInteger();
    const int conta = ex->FieldByName(QStringLiteral("ID_BANCO_CONTA")).AsInteger();
    const int cheque = ex->FieldByName(QStringLiteral("NUM_CHEQUE")).AsInteger();
    const QDate data = ex->FieldByName(QStringLiteral("DATA")).AsDate();
    const QString rotulo = QStringLiteral("Excluir Extrato Banco");
    // Null becomes zero, with two decimals, because the condition compares with coalesce(..., 0).
    // An empty credit column passed as null would equal nothing in SQL, and the entry would look
    // as if it had been changed.
    auto dinheiroLido = [ex](const char* campo) {
        const TField& f = ex->FieldByName(QString::fromLatin1(campo));
        return (f.IsNull() ? Money() : f.AsMoney()).toSqlText(2);
    };
    // The order is that of the seven placeholders in the condition given to TomaUm below: ID,
    // account, day, credit, debit, cheque and reconciliation. A field added to one must be added
    // to the other in the same position.
    const QVariantList comoLido{id, conta, data, dinheiroLido("VALOR_CREDITO"), dinheiroLido("VALOR_DEBITO"), cheque,
                                ex->FieldByName(QStringLiteral("CONCILIADO")).AsString().trimmed()};

    // The payable payment that came from this entry is reversed first: another user's
    // payment stops everything before anything is deleted. Then the own cheque, the entry,
    // its audit row and the balances, all or nothing.
    bool feito = false;
    try {
        TTransacao t(DMServer);
        // The entry as this station listed it (its day, amounts, cheque and reconciliation) and
        // with no receivable's or returned cheque's payment: looked at again, and taken, in the
        // deletion's transaction. One changed at another station meanwhile is not deleted.
        if (!TomaRegistro::TomaUm(DMServer->Conexao(), QStringLiteral("BANCO_CONTA_EXTRATO"), QStringLiteral("ID"),
                                  QStringLiteral("ID = ? and ID_BANCO_CONTA = ? and DATA = ? and coalesce(VALOR_CREDITO, 0) = ? "
                                                 "and coalesce(VALOR_DEBITO, 0) = ? and coalesce(NUM_CHEQUE, 0) = ? "
                                                 "and coalesce(trim(CONCILIADO), '') = ?"),
                                  comoLido)) {
            // The entry not matching has two possible causes, and this count tells them apart: 0
            // means it is gone, 1 means it still exists but with other values. In the second case
            // the list is reloaded, so the user sees the new values before deciding again. Null
            // means that the count itself failed.
            const QVariant ainda = DMClient2->ConsultaValor(QStringLiteral("select count(*) from BANCO_CONTA_EXTRATO where ID = ?"),
                                                            {id}, rotulo);
            // An exception whose text is just rotulo serves as a mark: the handler at the end
            // shows no message for it. Another text, such as the one on the next line, is shown to
            // the user.
            if (ainda.isNull()) throw EDatabaseError(rotulo);
            if (ainda.toInt() == 0) throw EDatabaseError(QStringLiteral("O lançamento não foi encontrado: foi excluído em outra estação."));
            // Rolled back before the message, so the transaction does not stay open while the user
            // reads it.
            t.Rollback();
            BringApplicationToFront();
            ShowMessage(TomaRegistro::TextoOperacaoAlterada());
            selecionaExtrato(dtInicioMov->date(), dtFimMov->date(), SqlFragment(filtroSql_, filtroValores_));
            AtualizarValoresMovimento();
            return;
        }
        {
            QString recebidoAgora;
            // The first check was made before the password was typed, and a payment may have been
            // recorded since. It is repeated now that the entry has been taken by this
            // transaction.
            if (!DMClient2->PagamentoRecebidoDoExtrato(id, recebidoAgora)) throw EDatabaseError(rotulo);
            if (!recebidoAgora.isEmpty()) {
                t.Rollback();
                BringApplicationToFront();
                ShowMessage(recebidoAgora);
                return;
            }
        }
        // The entries a batch posted the reversed payments' charges in ("JUROS/…", linked by
        // each payment) go with them: they are read before the payments are.
        std::vector<int> encargos;
        {
            QSqlQuery q(DMServer->Conexao());
            // distinct matters because several payments can name the same charges entry: three
            // payments with 51, 51 and 0 leave just 51 in the list, and it is deleted once. The
            // last condition leaves out the entry being deleted, which has its own step below.
            q.prepare(QStringLiteral("select distinct ID_BANCO_CONTA_EXTRATO_JUROS from LANCAMENTO_A_PAGAR_PG "
                                     "where ID_BANCO_CONTA_EXTRATO = ? and coalesce(ID_BANCO_CONTA_EXTRATO_JUROS, 0) > 0 "
                                     "and ID_BANCO_CONTA_EXTRATO_JUROS <> ?"));
            q.addBindValue(id);
            q.addBindValue(id);
            if (!q.exec()) throw EDatabaseError(q.lastError().text());
            while (q.next()) encargos.push_back(q.value(0).toInt());
        }
        if (!DMClient2->ExtornarPagtoVindoExtrato(id)) {
            t.Rollback();
            return;
        }
        // An entry made without a cheque has 0 in this field and skips the whole block.
        if (cheque >= 1) {
            const QVariant n = DMClient2->ConsultaValor(
                QStringLiteral("select count(*) from CHEQUE_INTERNO where ID_BANCO_CONTA_EXTRATO = ? and ID <> 0"), {id}, rotulo);
            if (n.isNull()) throw EDatabaseError(rotulo);
            // A payable paid with this entry's own cheque keeps it: the entry is not deleted
            // under that payment.
            TClientDataSet& uso = *DMClient2->sds_Con_2Camadas;
            if (DMClient2->AbreRascunho(uso,
                                        SqlFragment(QStringLiteral(
                                                        "select first 1 P.ID_LANCAMENTO_A_PAGAR, P.PARCELA_PG, P.DT_PAGAMENTO "
                                                        "from LANCAMENTO_A_PAGAR_PG P join CHEQUE_INTERNO C on C.ID = P.ID_CHEQUE_INTERNO "
                                                        "where C.ID_BANCO_CONTA_EXTRATO = ? and C.ID <> 0"),
                                                    {id}),
                                        rotulo)) {
                // The texts are copied before the dataset is closed, because it is a shared
                // scratch dataset and its row is gone after Close. The message needs a single
                // payment as an example, which is why the query stops at the first.
                const QString pagar = uso.Fields(0).AsString();
                const QString parcela = uso.Fields(1).AsString();
                const QString quando = uso.Fields(2).AsDate().toString(QStringLiteral("dd/MM/yyyy"));
                uso.Close();
                t.Rollback();
                BringApplicationToFront();
                ShowMessage(QStringLiteral("Atenção... O cheque número: %1 deste lançamento pagou a conta à pagar %2 (pagamento %3 "
                                           "de %4).\nExclua antes esse pagamento; o lançamento não foi excluído.")
                                .arg(cheque)
                                .arg(pagar, parcela, quando));
                return;
            }
            // A number typed in the entry need not have a cheque registered for it. The user is
            // told so, and the deletion continues without a cheque to remove.
            if (n.toInt() == 0) {
                BringApplicationToFront();
                ShowMessage(QStringLiteral("Atenção o cheque número: ") + QString::number(cheque)
                            + QStringLiteral(" não foi encontrado! O seu status não será alterado."));
            } else if (!DMClient2->Executa(QStringLiteral("delete from CHEQUE_INTERNO where ID_BANCO_CONTA_EXTRATO = ? and ID <> 0"),
                                           {id}, rotulo)) {
                throw EDatabaseError(rotulo);
            }
        }
        // Deleted meanwhile at another station: nothing is deleted here, nor audited as deleted.
        const quint64 erros = TDMClientBase::ErrosReportados();
        if (!DMClient2->ExecutaAlterando(QStringLiteral("delete from BANCO_CONTA_EXTRATO where ID = ?"), {id}, rotulo)) {
            if (TDMClientBase::ErrosReportados() == erros)
                throw EDatabaseError(QStringLiteral("O lançamento não foi encontrado: foi excluído em outra estação."));
            throw EDatabaseError(rotulo);
        }
        // Written in the deletion's own transaction: if the audit row fails, the entry stays, and
        // if a later step fails, no audit row remains for a deletion that did not happen.
        if (!AuditaExclusao(IDUsuario, QStringLiteral("Banco_Conta_Extrato"), texto)) throw EDatabaseError(rotulo);
        // The charges entries go after the payments that pointed to them have been reversed. One
        // failure ends the whole operation, so an entry cannot disappear and leave its charges
        // behind.
        for (int e : encargos)
            if (!SaldoBancario::ExcluiLancamento(e, ucadbancocontas::empresa())) throw EDatabaseError(rotulo);
        // The period shown and the entry's own day; the later days follow.
        if (!SaldoBancario::Recalcula(conta, ucadbancocontas::empresa(), SaldoBancario::Menor(dtInicioMov->date(), data),
                                      SaldoBancario::Maior(dtFimMov->date(), data)))
            throw EDatabaseError(rotulo);
        t.Commit();
        feito = true;
    } catch (const EAbort&) {
        throw;
    } catch (const EKorva& e) {
        if (e.message() != rotulo) TDMClientBase::MostraErroSQL(rotulo, e.message());
    }
    // Reached after a success and after a reported failure alike, so the grid reflects the
    // database in both cases, including an entry that another station removed.
    selecionaExtrato(dtInicioMov->date(), dtFimMov->date(), SqlFragment(filtroSql_, filtroValores_));
    AtualizarValoresMovimento();
    if (!feito) return;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro excluido com sucesso."));
}

// Makes one line of the text export, each field followed by a semicolon, the last one included.
// The widths 11, 29, 10, 80, 12 and 12 add up to 154, and the six separators make 160, which the
// reserved 162 characters cover. Changing a width or the order changes the layout for whoever
// reads the file.
QString TfCadBancoContas::LinhaTXT(TClientDataSet& ex)
{
    const QString pv = QStringLiteral(";");
    QString l;
    l.reserve(162);
    l += FormatarCampo(DateToStr(TDateTime::fromDate(ex.FieldByName(QStringLiteral("DATA")).AsDate())), 11, true) + pv;
    l += FormatarCampo(ex.FieldByName(QStringLiteral("DOCUMENTO")).AsString(), 29, true) + pv;
    TField& cheque = ex.FieldByName(QStringLiteral("NUM_CHEQUE"));
    // An entry with no cheque number gets a blank field, not a 0 that could be read as a number.
    l += FormatarCampo(cheque.IsNull() ? QString() : QString::number(cheque.AsInteger()), 10, true) + pv;
    l += FormatarCampo(ex.FieldByName(QStringLiteral("DESCRICAO")).AsString(), 80, true) + pv;
    l += FormatarCampo(FormatCurr(QStringLiteral("#,##0.00"), ex.FieldByName(QStringLiteral("VALOR_CREDITO")).AsMoney()), 12, true) + pv;
    l += FormatarCampo(FormatCurr(QStringLiteral("#,##0.00"), ex.FieldByName(QStringLiteral("VALOR_DEBITO")).AsMoney()), 12, true) + pv;
    return l;
}

// Walks the statement as it is loaded, so the file holds the period and filter on the screen. The
// lines are gathered in memory and written in blocks, and the current row is put back at the end.
// The caller announces success only on a true result; a failure has been shown here already.
bool TfCadBancoContas::GravaTXT(TClientDataSet& ex, const QString& arquivo)
{
    QFile f(arquivo);
    if (!OpenPrivateFile(f, QIODevice::WriteOnly | QIODevice::Truncate)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Não foi possível gravar o arquivo: ") + arquivo);
        return false;
    }
    QByteArray buffer;
    buffer.reserve(1 << 16);
    const TBookmark marca = ex.GetBookmark();
    ex.DisableControls();
    for (ex.First(); !ex.Eof(); ex.Next()) {
        // The text is converted to the Windows Latin code page, one byte per character, so the
        // accented letters do not widen the columns as they would in UTF-8. The line end is
        // written out as CR LF because the file is not opened in text mode.
        buffer += QStringToCp1252(LinhaTXT(ex));
        buffer += "\r\n";
        // The block is written once it passes 65536 - 200 = 65336 bytes. A line takes about 162
        // with its line end, so the next one still fits in the reserved space and the buffer does
        // not have to grow.
        if (buffer.size() > (1 << 16) - 200) {
            f.write(buffer);
            buffer.clear();
        }
    }
    if (ex.BookmarkValid(marca)) ex.GotoBookmark(marca);
    ex.EnableControls();
    // Writes what is left after the last full block. When the loop has just emptied the buffer, or
    // there were no entries, zero bytes are written and compared with a size of zero, which counts
    // as success.
    const bool ok = f.write(buffer) == buffer.size() && f.flush();
    f.close();
    if (!ok) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Não foi possível gravar o arquivo: ") + arquivo);
    }
    return ok;
}

void TfCadBancoContas::ExportarTXT1Click()
{
    TClientDataSet* ex = DMClient2->cdsBanco_Conta_Extrato;
    if (!ex->Active() || ex->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro a ser visualizado!"));
        return;
    }
    const QString nome = Dialogs().SaveFileName(QStringLiteral("Exportar TXT"), QString(), QStringLiteral("TXT|*.txt"));
    if (nome.isEmpty()) return;
    // The extension is added only when the name chosen does not end with it already.
    const QString arquivo = nome.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ? nome : nome + QStringLiteral(".txt");
    if (!GravaTXT(*ex, arquivo)) return;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Arquivo salvo com sucesso em: ") + arquivo);
}

void TfCadBancoContas::ExportarExcel1Click()
{
    TfGradeExportacaoOffice grade(this);
    grade.SetDataSet(DMClient2->cdsBanco_Conta_Extrato);
    Dialogs().ShowModal(&grade);
}

void TfCadBancoContas::sbExportarSaldoClick()
{
    TClientDataSet* ds = DsPrinc();
    // The account's number completes the proposed name when an account with an ID above 0 is
    // current; otherwise the field is not read, and the proposal ends at the underscore.
    const QString proposto = QStringLiteral("ResumoSaldoExtrato_") + (IDConta() > 0 ? ds->FieldByName(QStringLiteral("NUM_CONTA")).AsString().trimmed() : QString());
    const QString nome = Dialogs().SaveFileName(QStringLiteral("Salvar Arquivo"), proposto, QStringLiteral("Arquivos do Excel (*.XLS)|*.XLS"));
    if (nome.isEmpty()) return;
    const QString arquivo = nome + QStringLiteral(".xls");
    const QString titulo = QStringLiteral("Aguarde... Gerando arquivo de Exportação - Office.");
    try {
        Dialogs().ProgressShown(titulo, QStringLiteral("executando..."));
        QElapsedTimer relogio;
        relogio.start();
        FormBaseHooks::ExportaGrid()(gridSaldo, TTipoExportacao::Excel, arquivo);
        // Keeps the waiting panel up for at least 200 ms counted from the start of the export, so
        // a quick one does not just flash. An export that took 350 ms does not wait at all. Events
        // are processed meanwhile so that the panel is painted.
        while (relogio.elapsed() < 200) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        Dialogs().ProgressClosed(titulo);
        Dialogs().MessageBox(QStringLiteral("Arquivo exportado com sucesso."), QStringLiteral("Informação do Sistema"), MB_ICONINFORMATION);
    } catch (const std::exception&) {
        Dialogs().ProgressClosed(titulo);
        Dialogs().MessageBox(QStringLiteral("Ocorreu um erro na exportação dos dados."), QStringLiteral("Erro"), MB_ICONERROR);
    }
}

// Prints one account's sheet from the register page, read again by its ID, or the whole list from
// the search page. The first test refuses only when there is no row at all, so the account with ID
// 0 is not mistaken for an empty list.
void TfCadBancoContas::ac_imprimirExecute()
{
    if (IDConta() <= 0 && (!DsPrinc()->Active() || DsPrinc()->IsEmpty())) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    auto rel = Relatorios::Cria<TfRelCadastro>(QStringLiteral("TfRelBancoContas"), this);
    if (!rel) return;
    if (NaPaginaCadastro()) {
        if (!RelClient().SelecionaBancoContaID(IDConta())) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
            return;
        }
        rel->Ficha();
    } else {
        rel->dsRel.SetDataSet(DsPrinc());
    }
    // The list report runs over the form's own dataset and moves its current row while printing.
    // The mark brings the user back to the account that was selected before the preview.
    const TBookmark marca = DsPrinc()->GetBookmark();
    rel->Preview(rel->RLReport(), this);
    if (DsPrinc()->BookmarkValid(marca)) DsPrinc()->GotoBookmark(marca);
}

// The chosen bank is stored only while the account is being inserted or changed; in other states
// the search leaves the account as it is. The bank list is read again whether or not one was
// chosen, so that the combo can show the name of a bank that was not in its list before.
void TfCadBancoContas::sbConsultaBancoClick()
{
    TfConsultaBanco consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID")})) {
        TClientDataSet* ds = DsPrinc();
        if (EmEdicaoDataSet(ds)) ds->FieldByName(QStringLiteral("ID_BANCO")).SetValue((*v)[QStringLiteral("ID")]);
        edtAgencia->setFocus();
    }
    DMClient2->Seleciona(*consultas_cadastro::cdsBanco(), QStringLiteral("select * from BANCO order by NOME"), {}, QStringLiteral("Seleciona Bancos"));
    cboBanco->ReloadList();
}

// The company comes from the account's own row, and the current company is used only when that
// field is missing or null. The period is the one in the statement tab's date fields, without the
// type, description and amount filters.
void TfCadBancoContas::sbRelExtratoPeriodoClick()
{
    TClientDataSet* ds = DsPrinc();
    TField* empresaConta = ds && ds->Active() ? ds->FindField(QStringLiteral("ID_EMPRESA")) : nullptr;
    ImpressoesFinanceiras::ExtratoBancario(this, IDConta(),
                                           empresaConta && !empresaConta->IsNull() ? empresaConta->AsInteger() : ucadbancocontas::empresa(),
                                           dtInicioMov->date(), dtFimMov->date());
}
