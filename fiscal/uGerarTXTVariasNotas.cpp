/*
 * Exports several receipts of one customer as a single NF-e text file. A search by period and
 * customer fills the receipt list held by DMClient, the user marks rows in the grid, and
 * GerarTXTVariasNotas collects the marked IDs, reserves one note number and builds one note from
 * the items of those receipts. Number and receipt marks share one transaction, committed after the
 * file is written, so a failure undoes them together. After success the search runs again. The
 * list is shared state: clicks and mark buttons work on its current record, and the mark column is
 * visible just while the window exists.
 */
#include "fiscal/uGerarTXTVariasNotas.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "formparts/MarcacaoLista.h"
#include "fiscal/txt/NFe.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "fiscal/uVelarim_IntegraNFe.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/IniFile.h"
#include "platform/Money.h"
#include "formparts/uConsultaCliente.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/util/uFuncoes.h"

// Stands in the customer box while nobody is chosen. clienteEscolhido compares with this exact
// text and takes anything else as a customer ID.
const QString TfrmGerarTXTVariasNotas::kNenhumCliente = QStringLiteral("*");
const QString TfrmGerarTXTVariasNotas::kSemNome = QStringLiteral("____________________________");

namespace gerar_txt {

// Field of the receipt list that holds the mark; "S" means marked.
const QString kMarca = QStringLiteral("xCheck");

// The list belongs to DMClient, not to this window, so DMClient must exist whenever this is
// called.
TClientDataSet& listaCupons() { return *DMClient->cdsCupomRel; }

// Draws the mark column as a check box inset by 2 pixels.
class MarcaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem fundo(option);
        initStyleOption(&fundo, index);
        // Emptied so that the stored "S" is not written beneath the check box; the cell is still
        // drawn first for its background and selection colour.
        fundo.text.clear();
        QStyle* style = fundo.widget ? fundo.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &fundo, painter, fundo.widget);
        QStyleOptionButton caixa;
        caixa.rect = option.rect.adjusted(2, 2, -2, -2);
        caixa.state = QStyle::State_Enabled
                      | (index.data().toString().trimmed() == QLatin1String("S") ? QStyle::State_On : QStyle::State_Off);
        style->drawControl(QStyle::CE_CheckBox, &caixa, painter, fundo.widget);
    }
};

// Bold cells (navy when asked), for the net total and the NF-e state.
class DestaqueDelegate : public QStyledItemDelegate {
public:
    DestaqueDelegate(bool azul, QObject* parent) : QStyledItemDelegate(parent), azul_(azul) {}
    // Changing the style option is enough here: the base class paints with it, so selection,
    // alignment and text stay standard. The navy applies to the Text role, which leaves the colour
    // of highlighted text alone.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setBold(true);
        if (azul_) option->palette.setColor(QPalette::Text, QColor(0, 0, 128));
    }

private:
    bool azul_;
};

QPushButton* botaoTXT(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Push buttons in a QDialog are auto-default, which would let Enter press one; in this window
    // Enter moves the focus instead.
    b->setAutoDefault(false);
    return b;
}

// Reads a field tolerantly: a column the data set does not have and a null both give an empty
// text. The two readers below do the same with zero, so a misspelt column name shows up as an
// empty or zero value and not as an error.
QString campoTexto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsString() : QString();
}
Money campoValor(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}
int campoInteiro(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// A rate of the settings as an exact amount (four decimals).
Money taxaExata(double v) { return Money::fromDouble(v); }

}  // namespace gerar_txt

using gerar_txt::kMarca;
using gerar_txt::MarcaDelegate;
using gerar_txt::DestaqueDelegate;
using gerar_txt::listaCupons;
using gerar_txt::campoTexto;
using gerar_txt::campoValor;
using gerar_txt::campoInteiro;
using gerar_txt::taxaExata;
using gerar_txt::botaoTXT;

TfrmGerarTXTVariasNotas::TfrmGerarTXTVariasNotas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGerarTXTVariasNotas"));
    setWindowTitle(QStringLiteral("Gerar Arquivo txt de Integração com o Sefaz de várias notas fiscais"));
    resize(1007, 506);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    LMensagem = new QLabel(QStringLiteral("Consulta de Vendas"), this);
    LMensagem->setObjectName(QStringLiteral("LMensagem"));
    LMensagem->setStyleSheet(QStringLiteral("font-family: Verdana; font-size: 16px; font-weight: bold; color: navy;"));
    Imagem = new QLabel(this);
    Imagem->setObjectName(QStringLiteral("Imagem"));
    topo->addWidget(LMensagem);
    topo->addStretch(1);
    topo->addWidget(Imagem);
    v->addLayout(topo);

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Período:"), this));
    auto data = [this](const char* nome) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    dtIni = data("dtIni");
    dtFim = data("dtFim");
    filtro->addWidget(dtIni);
    filtro->addWidget(new QLabel(QStringLiteral("até"), this));
    filtro->addWidget(dtFim);
    filtro->addSpacing(16);
    filtro->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
    edtCodigoCliente = new QLineEdit(kNenhumCliente, this);
    edtCodigoCliente->setObjectName(QStringLiteral("edtCodigoCliente"));
    // Disabled so that the content can come just from the customer search or the reset to "*"; the
    // search can therefore convert it to a number without checking it.
    edtCodigoCliente->setEnabled(false);
    edtCodigoCliente->setFixedWidth(70);
    filtro->addWidget(edtCodigoCliente);
    bbLocalizaCliente = botaoTXT(this, "bbLocalizaCliente", QStringLiteral("..."));
    bbLocalizaCliente->setToolTip(QStringLiteral("Clique para abrir a tela de consulta Produtos..."));
    filtro->addWidget(bbLocalizaCliente);
    LabelCliente = new QLabel(QStringLiteral("( * ) Para Todos"), this);
    LabelCliente->setObjectName(QStringLiteral("LabelCliente"));
    // QLabel has no double-click signal, so the reset to "*" is caught in eventFilter.
    LabelCliente->installEventFilter(this);
    filtro->addWidget(LabelCliente);
    LClienteDescricao = new QLabel(kSemNome, this);
    LClienteDescricao->setObjectName(QStringLiteral("LClienteDescricao"));
    filtro->addWidget(LClienteDescricao, 1);
    bbLocalizar = botaoTXT(this, "bbLocalizar", QStringLiteral("&Localizar"));
    bbLocalizar->setToolTip(QStringLiteral("Localizar registros"));
    filtro->addWidget(bbLocalizar);
    v->addLayout(filtro);

    auto* marcas = new QHBoxLayout;
    sbMTodos = botaoTXT(this, "sbMTodos", QStringLiteral("Marcar todos"));
    sbDTodos = botaoTXT(this, "sbDTodos", QStringLiteral("Desmarcar todos"));
    sbInverter = botaoTXT(this, "sbInverter", QStringLiteral("Inverter"));
    for (QPushButton* b : {sbMTodos, sbDTodos, sbInverter}) {
        b->setFlat(true);
        marcas->addWidget(b);
    }
    marcas->addStretch(1);
    v->addLayout(marcas);

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setAlternatingRowColors(true);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->verticalHeader()->hide();
    BindGrid(Grid, &listaCupons());
    v->addWidget(Grid, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    bbGravar = botaoTXT(this, "bbGravar", QStringLiteral("Gerar"));
    bbCancelar = botaoTXT(this, "bbCancelar", QStringLiteral("&Cancelar"));
    rodape->addWidget(bbGravar);
    rodape->addWidget(bbCancelar);
    v->addLayout(rodape);

    // The mark is shown only while this window lives.
    if (TField* f = listaCupons().FindField(kMarca)) f->SetVisible(true);

    connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaClienteClick(); }); });
    connect(bbLocalizar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizarClick(); }); });
    connect(bbGravar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbGravarClick(); }); });
    connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
    connect(sbMTodos, &QPushButton::clicked, this, [this] { RunHandler([this] { sbMTodosClick(); }); });
    connect(sbDTodos, &QPushButton::clicked, this, [this] { RunHandler([this] { sbDTodosClick(); }); });
    connect(sbInverter, &QPushButton::clicked, this, [this] { RunHandler([this] { sbInverterClick(); }); });
    connect(Grid, &QTableView::clicked, this,
            [this](const QModelIndex& i) { RunHandler([this, i] { GridCellClick(i.row(), i.column()); }); });
    // Comes last because it works on the grid's model and on the fields shown, which the binding
    // and the visible mark field settle first.
    mostraColunas();
}

TfrmGerarTXTVariasNotas::~TfrmGerarTXTVariasNotas()
{
    // DMClient may already be gone when the program shuts down. Otherwise the mark field is hidden
    // again, because the list lives on after this window.
    if (DMClient)
        if (TField* f = listaCupons().FindField(kMarca)) f->SetVisible(false);
}

bool TfrmGerarTXTVariasNotas::eventFilter(QObject* o, QEvent* e)
{
    if (o == LabelCliente && e->type() == QEvent::MouseButtonDblClick) {
        LabelClienteDblClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmGerarTXTVariasNotas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Showing the same window again keeps the dates the user has set; just the first show puts
    // both on today.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmGerarTXTVariasNotas::keyPressEvent(QKeyEvent* e)
{
    // Enter walks through the fields like Tab and is not passed to QDialog, which would use it to
    // press a default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        bbCancelarClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmGerarTXTVariasNotas::FormShow()
{
    dtIni->setFocus();
    dtIni->setDate(Clock::Today());
    dtFim->setDate(Clock::Today());
}

// Sets columns, order and titles, then gives the special cells their delegates. Delegates are tied
// to column positions, not to fields, so they are assigned anew by field name on each call, at
// construction and after a search.
void TfrmGerarTXTVariasNotas::mostraColunas()
{
    MostraColunasDaGrade(
        Grid,
        {kMarca, "IDCUPOM", "NUM_ORCAMENTO", "DATA", "NUMERO", "SERIE", "TOTALBRUTO", "TAXAACRESCIMO", "TAXADESCONTO",
         "TOTALLIQUIDO", "xFechado", "xStatusNFe", "NOMEDIZIMISTA", "NOMEVENDEDOR", "FORMAPAGAMENTO", "COMISSAO", "NOMEUSUARIO"},
        {{"xCheck", "Marcar"},
         {"NUMERO", "Número"},
         {"SERIE", "Série"},
         {"TAXAACRESCIMO", "% Acréscimo"},
         {"TAXADESCONTO", "% Desconto"},
         {"NOMEUSUARIO", "Usuário que Vendeu"}});
    auto* m = qobject_cast<TDataSetTableModel*>(Grid->model());
    if (!m) return;
    for (int c = 0; c < m->columnCount(); ++c) {
        const int f = m->FieldIndexOfColumn(c);
        const bool marca = f >= 0 && listaCupons().Fields(f).FieldName().compare(kMarca, Qt::CaseInsensitive) == 0;
        const QString nome = f >= 0 ? listaCupons().Fields(f).FieldName().toUpper() : QString();
        // The view does not own its delegates. The old one is detached first and then deleted;
        // otherwise each search would leave more of them behind as children of the grid.
        if (QAbstractItemDelegate* antigo = Grid->itemDelegateForColumn(c)) {
            Grid->setItemDelegateForColumn(c, nullptr);
            antigo->deleteLater();
        }
        if (marca) Grid->setItemDelegateForColumn(c, new MarcaDelegate(Grid));
        else if (nome == QLatin1String("TOTALLIQUIDO")) Grid->setItemDelegateForColumn(c, new DestaqueDelegate(true, Grid));
        else if (nome == QLatin1String("XSTATUSNFE")) Grid->setItemDelegateForColumn(c, new DestaqueDelegate(false, Grid));
    }
}

// Guards both the search and the export, because the file carries one recipient. It shows the
// message itself, so callers just return on false.
bool TfrmGerarTXTVariasNotas::clienteEscolhido()
{
    if (edtCodigoCliente->text().trimmed() != kNenhumCliente) return true;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Não é permitido gerar um arquivo para vários clientes!"));
    return false;
}

void TfrmGerarTXTVariasNotas::bbLocalizaClienteClick()
{
    TfConsultaCliente consulta(this);
    // Cleared before showing, so that closing the dialog without a choice cannot be taken for a
    // confirmation.
    consulta.Confirmou = false;
    Dialogs().ShowModal(&consulta);
    TClientDataSet& c = *DMClient->cdsConsCliente;
    if (consulta.Confirmou) {
        if (c.Active() && !c.IsEmpty()) {
            edtCodigoCliente->setText(c.FieldByName(QStringLiteral("ID")).AsString());
            LClienteDescricao->setText(c.FieldByName(QStringLiteral("NOME")).AsString());
        } else {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    // The customer is read from the current row of this shared list, so it is closed after the
    // copy, and also when the user cancelled.
    c.Close();
}

void TfrmGerarTXTVariasNotas::LabelClienteDblClick()
{
    edtCodigoCliente->setText(kNenhumCliente);
    LClienteDescricao->setText(kSemNome);
}

void TfrmGerarTXTVariasNotas::bbLocalizarClick()
{
    if (!clienteEscolhido()) return;
    // Narrows the period to validated receipts of the current company and the chosen customer
    // whose NFE_SITUACAO is "E". The values are bound as parameters, in the order of the question
    // marks.
    DMClient->RelCupom(dtIni->date(), dtFim->date(),
                       SqlFragment(QStringLiteral(" and CU.ID_EMPRESA = ? and upper(CU.VALIDADO) = ? and CU.NFE_SITUACAO = ?"
                                                  " and CU.ID_CLIENTE = ?"),
                                   {DMClient->idEmpresa_DM, QStringLiteral("S"), QStringLiteral("E"),
                                    edtCodigoCliente->text().trimmed().toInt()}),
                       true);
    mostraColunas();
}

void TfrmGerarTXTVariasNotas::bbGravarClick()
{
    if (!clienteEscolhido()) return;
    GerarTXTVariasNotas();
}

void TfrmGerarTXTVariasNotas::bbCancelarClick() { reject(); }

// Looks the mark column up by field name, so a changed column order does no harm. Returns -1 when
// the grid has no such column, which GridCellClick screens out by refusing negative columns.
int TfrmGerarTXTVariasNotas::ColunaMarca() const
{
    auto* m = qobject_cast<TDataSetTableModel*>(Grid->model());
    if (!m) return -1;
    for (int c = 0; c < m->columnCount(); ++c) {
        const int f = m->FieldIndexOfColumn(c);
        if (f >= 0 && listaCupons().Fields(f).FieldName().compare(kMarca, Qt::CaseInsensitive) == 0) return c;
    }
    return -1;
}

void TfrmGerarTXTVariasNotas::GridCellClick(int linha, int coluna)
{
    if (!listaCupons().Active() || coluna < 0 || coluna != ColunaMarca()) return;
    // Grid rows count from 0 and records from 1: a click on row 0 selects record 1. The record has
    // to be current before Acao_Marcacao, which toggles the mark of the list and takes no row.
    listaCupons().SetRecNo(linha + 1);
    Acao_Marcacao();
}

void TfrmGerarTXTVariasNotas::sbMTodosClick() { MarcarDesmarcarTodos(listaCupons(), true); }
void TfrmGerarTXTVariasNotas::sbDTodosClick() { MarcarDesmarcarTodos(listaCupons(), false); }
void TfrmGerarTXTVariasNotas::sbInverterClick() { MarcarDesmarcarInverter(listaCupons()); }

void TfrmGerarTXTVariasNotas::MarcarDesmarcarTodos(TClientDataSet& sDataSet, bool pMarcar)
{
    if (!sDataSet.Active()) return;
    MarcacaoLista::Marca(sDataSet, pMarcar ? MarcacaoLista::Acao::Todos : MarcacaoLista::Acao::Nenhum, kMarca);
    // Leaves the user on the first receipt whatever row was current before; the same holds after
    // inverting the marks.
    sDataSet.First();
}

void TfrmGerarTXTVariasNotas::MarcarDesmarcarInverter(TClientDataSet& sDataSet)
{
    if (!sDataSet.Active()) return;
    MarcacaoLista::Marca(sDataSet, MarcacaoLista::Acao::Inverter, kMarca);
    sDataSet.First();
}

void TfrmGerarTXTVariasNotas::Acao_Marcacao()
{
    // An empty list has no current record whose mark could be toggled.
    if (!listaCupons().Active() || listaCupons().IsEmpty()) return;
    MarcacaoLista::Alterna(listaCupons(), kMarca);
}

// ====================================================================== the export

void TfrmGerarTXTVariasNotas::GerarTXTVariasNotas()
{
    TClientDataSet& rel = listaCupons();
    // The marked receipts, in the grid's order.
    QList<int> marcados;
    if (rel.Active()) {
        // The loop moves the current record of the list the grid shows, so the position is kept
        // and put back. A value of 0 or less means there was no record to return to.
        const int atual = rel.RecNo();
        for (rel.First(); !rel.Eof(); rel.Next())
            if (campoTexto(rel, "xCheck").trimmed() == QLatin1String("S")) marcados << campoInteiro(rel, "IDCUPOM");
        if (atual > 0) rel.SetRecNo(atual);
    }
    if (marcados.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rMarque ao menos uma venda para gerar o arquivo da NF-e."));
        return;
    }
    // The folder is checked before a note number is taken, so a workstation without this setting
    // stops here with nothing to roll back.
    const QString pasta = LerValorIni(ProgramFile(QStringLiteral("ConfigCaminhos.ini")), QStringLiteral("NFe"),
                                      QStringLiteral("DiretorioNFe")).trimmed();
    if (pasta.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rInforme nas configurações locais a pasta onde salvar os arquivos gerados da NF-e."));
        return;
    }

    TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    const QString serie = ConfigGerais::Texto(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA")).trimmed();
    // CRT "1" selects the CSOSN groups for the items below; other values select the CST groups.
    const bool simples = cfg->Emit_CRT.trimmed() == QLatin1String("1");
    const Money pPIS = taxaExata(cfg->Emit_PIS);
    const Money pCOFINS = taxaExata(cfg->Emit_COFINS);
    const int empresa = DMClient->idEmpresa_DM;

    // One note object collects all the marked receipts. Items and instalments are added to its
    // lists, while identification, issuer and recipient are set again on each pass, so those
    // fields end up with the values of the last receipt. Three marked receipts thus give one
    // number, one file and three instalments.
    NFe::TNFe nfe;
    NFe::TProdutosServicos item;
    NFe::TCobranca duplicata;
    // Declared outside the receipt loop because they add up over all the receipts; they go into
    // the note once, after the loop.
    Money totBC, totICMS, totBCST, totST, totProd, totDesc, totFrete, totSeguro, totOutras, totPIS, totCOFINS;
    QString sNumero;
    QDate dataNota;
    QString gravado;
    try {
        // Covers the number and the mark of each receipt. It is declared inside the try block, so
        // when something throws it is destroyed before the handler at the end runs.
        TTransacao transacao(DMServer);
        const int numero = DMClient2->NFe_Proximo_Numero_Sequencia(serie);
        if (numero <= 0) {
            transacao.Rollback();
            return;
        }
        // Padded to eight digits, so 123 becomes "00000123"; this text is what the receipts, the
        // file and the closing message carry.
        sNumero = QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0'));
        int contadorDup = 0;
        for (int idCupom : marcados) {
            TfVelarim_IntegraNFe progresso(this);
            progresso.Mostra();

            // The receipt as it stands now, with the cash flag of its own payment form.
            TClientDataSet& cu = *DMClient->sds_Exec_2Camadas;
            if (!DMClient->SelecionaCupomIntegraTXT(idCupom)) {
                transacao.Rollback();
                // Closed before the message, so that the progress window does not stay open beside
                // it.
                progresso.Fecha();
                BringApplicationToFront();
                ShowMessage(QStringLiteral("Ocorreu um erro ao gerar o arquivo da NF-e. Erro: a venda %1 não foi encontrada.")
                                .arg(idCupom));
                return;
            }
            // The receipt's values are copied to locals at once. cu is a data set shared through
            // DMClient, and nothing reads it again after the queries that follow.
            const QDate data = cu.FieldByName(QStringLiteral("DATA")).AsDate();
            const QString sData = data.toString(QStringLiteral("dd/MM/yyyy"));
            const QString cfop = campoTexto(cu, "ID_CFOP");
            const int idCliente = campoInteiro(cu, "ID_CLIENTE");
            const bool aVista = campoTexto(cu, "TIPOAVISTA").trimmed() == QLatin1String("S");
            const Money liquido = campoValor(cu, "TOTALLIQUIDO");
            const Money desconto = campoValor(cu, "DESCONTO");
            const Money acrescimo = campoValor(cu, "ACRESCIMO");
            const Money freteCupom = campoValor(cu, "TOTAL_FRETE");
            const Money outrasCupom = campoValor(cu, "OUTRAS_DESPESAS_ACESSORIAS");
            // The insurance and the items' ICMS-ST are charged with the goods on a receipt that
            // is not a complement.
            const bool complemento = campoInteiro(cu, "FINALIDADE") == 2;
            const Money seguroCupom = !complemento ? campoValor(cu, "TOTAL_SEGURO") : Money();
            const int frete = campoInteiro(cu, "TIPO_FRETE");
            const QString infCompl = campoTexto(cu, "INFORMACOES_ADD_COMPLEMENTARES");
            dataNota = data;

            // Issuer and identification.
            DMClient->SelecionaEmpresa_SDS(empresa);
            TClientDataSet& emp = *DMClient->sdsEmpresaCompleta;
            const QString regime = campoTexto(emp, "TIPO_REGIME").trimmed();
            // sdsMunicipio serves the issuer here and the recipient further down. The issuer's
            // city fields must be copied before the second selection replaces the row.
            DMClient->SelecionaMuncipio_SDS(campoInteiro(emp, "ID_MUNICIPIO"));
            TClientDataSet& mun = *DMClient->sdsMunicipio;
            NFe::TIDNFe& id = nfe.IDNFe;
            id.setcUF(campoTexto(emp, "UF").trimmed());
            id.cNF = numero;
            id.natOp = cfop;
            // Payment indicator of the layout: 0 for cash, 1 for payment on terms, taken from the
            // receipt's payment form.
            id.indPag = aVista ? 0 : 1;
            id.modf = QStringLiteral("55");
            id.serie = serie;
            id.nNF = sNumero;
            id.dEmi = id.dSaiEnt = sData;
            id.tpNF = 1;
            id.indFinal = 1;
            id.cMunFG = campoInteiro(mun, "CD_PREVIDENCIA");
            id.tpImp = id.tpEmis = id.tpAmb = id.finNFe = 1;
            id.procEmi = 0;
            id.verProc = QStringLiteral("3.10.51");
            // Two-digit year and month of the receipt: 15/03/2024 gives "2403".
            id.AAMM = data.toString(QStringLiteral("yyMM"));
            id.CNPJ = campoTexto(emp, "CNPJ");
            NFe::TEmissor& e = nfe.Emissor;
            e.xNome = campoTexto(emp, "RAZAOSOCIAL");
            e.xFant = campoTexto(emp, "NOMEFANTASIA");
            e.IE = campoTexto(emp, "INSCRICAO_ESTADUAL");
            e.IM = campoTexto(emp, "INSCRICAO_MUNICIPAL");
            e.CNAE = cfg->Emit_CNAE;
            e.CRT = cfg->Emit_CRT.trimmed().toInt();
            e.CNPJ = campoTexto(emp, "CNPJ");
            e.enderEmit.xLgr = campoTexto(emp, "ENDERECO");
            e.enderEmit.nro = campoTexto(emp, "ENDERECONUM");
            e.enderEmit.xCpl = campoTexto(emp, "COMPLEMENTO");
            e.enderEmit.xBairro = campoTexto(emp, "BAIRRO");
            e.enderEmit.cMun = campoTexto(mun, "CD_PREVIDENCIA");
            e.enderEmit.xMun = campoTexto(mun, "NOME");
            e.enderEmit.UF = campoTexto(mun, "UF");
            e.enderEmit.CEP = campoTexto(emp, "CEP");
            e.enderEmit.cPais = cfg->Emit_CodigoPais;
            e.enderEmit.xPais = cfg->Emit_Pais;
            e.fone = campoTexto(emp, "FONE1");

            // Recipient.
            DMClient->SelecionaClienteID_SDS(idCliente);
            TClientDataSet& cli = *DMClient->sdsCliente;
            // From here on mun holds the customer's city and no longer the issuer's.
            DMClient->SelecionaMuncipio_SDS(campoInteiro(cli, "ID_MUNICIPIO"));
            // A city with UF "EX" marks a customer abroad. The flag decides the recipient's
            // documents and address here and, for the items below, the ICMS group and whether ICMS
            // is charged.
            const bool exterior = campoTexto(mun, "UF").trimmed() == QLatin1String("EX");
            id.idDest = exterior ? 3 : 1;
            NFe::TDestinatario& d = nfe.Destinatario;
            d.xNome = campoTexto(cli, "RAZAO");
            // Chooses by the documents filled in: no CNPJ gives 9 (not a contributor), a CNPJ
            // without IE gives 2 (exempt from registration), and both together give 1
            // (contributor).
            d.indIEDest = campoTexto(cli, "CNPJ").trimmed().isEmpty() ? 9 : (campoTexto(cli, "IE").trimmed().isEmpty() ? 2 : 1);
            d.TipoPessoa = campoTexto(cli, "PF_PJ").toUpper();
            d.IE = campoTexto(cli, "IE");
            d.ISUF.clear();
            d.Email = campoTexto(cli, "EMAIL1");
            d.CNPJ = exterior ? QString() : campoTexto(cli, "CNPJ");
            d.CPF = exterior ? QString() : campoTexto(cli, "CPF");
            // A foreign address has no Brazilian city code, so the layout's fixed code and name
            // for abroad take its place; CNPJ, CPF and CEP are left empty likewise.
            d.enderDest.cMun = exterior ? QStringLiteral("9999999") : campoTexto(mun, "CD_PREVIDENCIA");
            d.enderDest.xMun = exterior ? QStringLiteral("EXTERIOR") : campoTexto(mun, "NOME");
            d.enderDest.UF = campoTexto(mun, "UF");
            d.enderDest.CEP = exterior ? QString() : campoTexto(cli, "CEP");
            d.enderDest.xLgr = campoTexto(cli, "ENDERECO");
            d.enderDest.nro = campoTexto(cli, "ENDERECONUM");
            d.enderDest.xCpl = campoTexto(cli, "COMPLEMENTO");
            d.enderDest.xBairro = campoTexto(cli, "BAIRRO");
            d.fone = campoTexto(cli, "FONE1");
            if (DMClient->SelecionaPaisID(campoInteiro(cli, "ID_PAIS"))) {
                d.enderDest.cPais = campoInteiro(*DMClient->sds_Con_2Camadas, "CODIGO");
                d.enderDest.xPais = campoTexto(*DMClient->sds_Con_2Camadas, "NOME_PTBR");
            } else {
                // The recipient object is reused for the next receipt, so a country that is not
                // found must be cleared, or the previous one would remain.
                d.enderDest.cPais = 0;
                d.enderDest.xPais.clear();
            }

            // Items. The value of each item is computed exactly: quantity x price, plus the
            // item's surcharge and its share of the receipt's surcharge; the unit price is
            // that value over the quantity.
            TClientDataSet& itens = *DMClient->cdsCupomItemRel;
            DMClient->SelecionaCupomItem(idCupom, cfg->UsarDescr_Longa_Cupom);
            // The number of items is fixed before the loop, since both the size of a share and the
            // recognition of the last item depend on it. A receipt without items gives 0 and skips
            // the loop.
            const int n = itens.Active() ? itens.RecordCount() : 0;
            // The receipt's surcharge, discount, freight, insurance and other expenses are shared
            // among its items, the last item taking what the rounding of the shares left, so that the
            // shares add up to them.
            const auto parteDoItem = [n](const Money& total, bool ultimo) {
                // Avoids a division by zero for a receipt without items; a total of zero or below
                // is not shared at all.
                if (n <= 0 || total <= Money()) return Money();
                const Money parte = total.div(Money(n), Rounding::HalfAwayFromZero).roundedHalfUp(2);
                // With 10.00 over three items, 10.00 / 3 rounds to 3.33; the first two items get
                // 3.33 and the last 10.00 - 2 x 3.33 = 3.34, which adds up to 10.00 again.
                return ultimo ? total - parte.mul(Money(n - 1)) : parte;
            };
            Money prodCupom, descCupom;
            int posicao = 0;
            for (itens.First(); n > 0 && !itens.Eof(); itens.Next()) {
                // posicao is raised before the comparison, so it runs from 1 to n and equals n at
                // the last item.
                const bool ultimo = ++posicao == n;
                const Money acrescimoItem = parteDoItem(acrescimo, ultimo);
                const Money descontoItem = parteDoItem(desconto, ultimo);
                const Money freteItem = parteDoItem(freteCupom, ultimo);
                const Money outrasItem = parteDoItem(outrasCupom, ultimo);
                const Money seguroItem = parteDoItem(seguroCupom, ultimo);
                const Money q = campoValor(itens, "QUANTIDADE");
                const Money preco = campoValor(itens, "PRECO");
                const Money acrescimoProprio = campoValor(itens, "VALORACRESCIMO");
                // For example, 3 units at 10.00 with no surcharge of their own and a receipt share
                // of 3.33 give 33.33, and the unit price below becomes 33.33 / 3 = 11.11.
                Money valor = q.mul(preco, Rounding::HalfAwayFromZero);
                if (acrescimoProprio > Money()) valor += acrescimoProprio;
                valor += acrescimoItem;
                // A quantity of zero cannot divide the value, so the registered price is used as
                // it is.
                const Money unitario = q.isZero() ? preco : valor.div(q, Rounding::HalfAwayFromZero);
                const Money base = campoValor(itens, "BASE_ICMS");
                const Money aliquota = campoValor(itens, "ICMS");
                // Starts from a fresh item; otherwise values set conditionally, such as those of
                // the ICMS-ST, would carry over from the item before.
                item = NFe::TProdutosServicos();
                item.cProd = campoTexto(itens, "CODBAR");
                item.xProd = campoTexto(itens, "DESCRICAOECF");
                item.NCM = campoTexto(itens, "NCM");
                item.CFOP = campoTexto(itens, "ID_CFOP");
                item.uCom = QStringLiteral("un");
                item.uTrib = QStringLiteral("UN");
                item.qCom = item.qTrib = q.toDouble();
                item.vUnCom = item.vUnTrib = unitario.toDouble();
                item.vProd = valor.toDouble();
                // The item's own discount plus its share of the receipt's. It goes to vDesc and is
                // not taken off vProd, because the note's total subtracts the discounts itself.
                const Money descItem = campoValor(itens, "VALORDESCONTO") + descontoItem;
                item.vDesc = descItem.toDouble();
                item.vFrete = freteItem.toDouble();
                item.vOutro = outrasItem.toDouble();
                item.vSeg = seguroItem.toDouble();
                prodCupom += valor;
                descCupom += descItem;
                totFrete += freteItem;
                totOutras += outrasItem;
                totSeguro += seguroItem;
                // The ICMS group of the company's regime: the CSOSN groups are the Simples'
                // (900, or 300 immune for an export), the CST ones the other regimes' (90, or 41
                // not taxed for an export); an export carries no ICMS values.
                item.ICMS.orig = 0;
                item.ICMS.modBC = 3;
                // Rounded to cents per item before it is added up, so that the note's total equals
                // the sum of the item values: 99.90 at 18% is 17.982 and counts as 17.98.
                const Money vICMS = exterior ? Money() : base.percent(aliquota, Rounding::HalfAwayFromZero).roundedHalfUp(2);
                if (simples) {
                    item.ICMS.TipoICMS = exterior ? NFe::TTipoICMS::ICMSSN102 : NFe::TTipoICMS::ICMSSN900;
                    item.ICMS.CSOSN = exterior ? 300 : 900;
                } else {
                    item.ICMS.TipoICMS = exterior ? NFe::TTipoICMS::ICMS41 : NFe::TTipoICMS::ICMS90;
                    item.ICMS.CST = exterior ? QStringLiteral("41") : QStringLiteral("90");
                }
                // For an export the ICMS amounts keep what the fresh item gave them, and nothing
                // is added to the ICMS totals.
                if (!exterior) {
                    item.ICMS.vBC = base.toDouble();
                    item.ICMS.pICMS = aliquota.toDouble();
                    item.ICMS.vICMS = vICMS.toDouble();
                    totBC += base;
                    totICMS += vICMS;
                    // The item's substitution, on its base with its added-value margin.
                    const Money vICMSST = complemento ? Money() : campoValor(itens, "VALOR_ICMS_ST").roundedHalfUp(2);
                    // The substitution fields are filled just for a positive value, so an item
                    // without ICMS-ST, or one of a complementary receipt, adds nothing to totBCST
                    // and totST.
                    if (vICMSST > Money()) {
                        const Money baseST = campoValor(itens, "BASE_ICMS_ST").roundedHalfUp(2);
                        item.ICMS.modBCST = 4;
                        item.ICMS.pMVAST = campoValor(itens, "MVA_IVA").toDouble();
                        item.ICMS.vBCST = baseST.toDouble();
                        item.ICMS.pICMSST = campoValor(itens, "TAXA_ICMS_ST").toDouble();
                        item.ICMS.vICMSST = vICMSST.toDouble();
                        totBCST += baseST;
                        totST += vICMSST;
                    }
                }
                // PIS and COFINS are worked out on the ICMS base with the company's rates, for
                // exports too, and rounded per item: 59.90 at 1.65% gives 0.99.
                const Money vPIS = base.percent(pPIS, Rounding::HalfAwayFromZero).roundedHalfUp(2);
                const Money vCOFINS = base.percent(pCOFINS, Rounding::HalfAwayFromZero).roundedHalfUp(2);
                item.PIS.CST = QStringLiteral("01");
                item.PIS.vBC = base.toDouble();
                item.PIS.pPIS = pPIS.toDouble();
                item.PIS.vPIS = vPIS.toDouble();
                item.Cofins.CST = QStringLiteral("01");
                item.Cofins.vBC = base.toDouble();
                item.Cofins.pCOFINS = pCOFINS.toDouble();
                item.Cofins.vCOFINS = vCOFINS.toDouble();
                totPIS += vPIS;
                totCOFINS += vCOFINS;
                nfe.ListaProdutoServico.Add(item);
            }

            // The note's totals are its items' own (ICMS base and tax, PIS and COFINS added
            // above), so that vProd adds up the items and vNF is vProd less vDesc plus the ICMS-ST,
            // freight, insurance and other expenses.
            totProd += prodCupom;
            totDesc += descCupom;
            // This test uses TIPO_REGIME from the company's row, not the CRT that chose the items'
            // tax groups; the two fields are independent.
            if (regime == QLatin1String("S")) nfe.InfoNFe.infCpl = infCompl;

            nfe.Transportadora.modFrete = frete;
            duplicata = NFe::TCobranca();
            // One instalment per receipt, numbered 1, 2, 3 across the file, due on the receipt's
            // own date and for its net total.
            duplicata.nDup = QString::number(++contadorDup);
            duplicata.dVenc = sData;
            duplicata.vDup = liquido.toDouble();
            nfe.ListaCobranca.Add(duplicata);

            // The payments are no record of this file: an NF-e of layout 3.10 gives its payment
            // indicator in record B and carries no payment group.

            // Number, series and the mark "I", in the same transaction.
            QString erro;
            if (!DMClient->MarcarCupomIntegraTXT(idCupom, sNumero, serie, erro)) {
                // Undoes the marks of the receipts already handled in this run as well as the
                // reserved number, so a failed export leaves no receipt half done.
                transacao.Rollback();
                progresso.Fecha();
                BringApplicationToFront();
                ShowMessage(QStringLiteral("Ocorreu um erro ao gerar o arquivo da NF-e. Erro: ") + erro);
                return;
            }
            progresso.Fecha();
            BringApplicationToFront();
        }
        NFe::TTotalNFe& t = nfe.TotalNFe;
        // The sums are kept as Money and turned into double once, here, so no binary rounding
        // error builds up while adding.
        t.vBC = totBC.toDouble();
        t.vICMS = totICMS.toDouble();
        t.vProd = totProd.toDouble();
        t.vDesc = totDesc.toDouble();
        t.vFrete = totFrete.toDouble();
        t.vOutro = totOutras.toDouble();
        t.vSeg = totSeguro.toDouble();
        t.vBCST = totBCST.toDouble();
        t.vST = totST.toDouble();
        // Products 100.00, discount 10.00, ICMS-ST 5.00, freight 8.00, insurance 2.00 and other
        // expenses 1.00 give 106.00. The ICMS, PIS and COFINS amounts are not added.
        t.vNF = (totProd - totDesc + totST + totFrete + totSeguro + totOutras).toDouble();
        t.vPIS = totPIS.toDouble();
        t.vCOFINS = totCOFINS.toDouble();

        // Must be set before GerarArquivoTXT, which writes the file; the name in NomeArq is read
        // after that call.
        nfe.CaminhoNFe = pasta;
        gravado = QString();
        nfe.GerarArquivoTXT();
        // Filled before the commit, so that a commit that fails still lets the handler below
        // delete the written file.
        gravado = nfe.CaminhoNFe + nfe.NomeArq;
        // Comes after the file is written: if writing throws, number and marks are not committed.
        transacao.Commit();
    } catch (...) {
        // Nothing of the export stays: the file goes with the rolled-back numbers.
        if (!gravado.isEmpty()) QFile::remove(gravado);
        // Passed on so that the caller learns of the failure and neither the storing nor the
        // success message below is reached.
        throw;
    }

    const QString caminho = nfe.CaminhoNFe + nfe.NomeArq;
    // Runs after the commit, so a failure here just warns: the file stays in the folder and the
    // receipts keep their number and mark.
    if (!DMClient->SalvarArquivoBancoDados(empresa, empresa, sNumero, serie, dataNota, caminho)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rO arquivo \"%1\" foi gerado, mas não pôde ser guardado no banco de dados "
                                   "dos arquivos fiscais.")
                        .arg(caminho));
    }
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Arquivo gerado com sucesso em: ") + nfe.CaminhoNFe + QStringLiteral(" Nota Fiscal N°: ") + sNumero
                + QStringLiteral(" Série: ") + serie);
    // The exported receipts leave the list, so that none is marked and exported again.
    bbLocalizarClick();
}
