/*
 * Keeps a persistent list of products to label and expands it into rows for the label report.
 * Items come in by hand through bbInserirClick or from an entry invoice through bbImportarClick;
 * both add them through inserir, which refuses duplicate codes, and both then save the list file
 * and refresh the totals. CDS holds one row per product with a quantity, while CDSEtiqueta is
 * rebuilt from it for a preview with one row per label. The constructor reloads the list, and
 * salvo_ tells the destructor whether a closing path has already saved it.
 */
#include "sales/printing/uGerarEtiquetaLaserComCodigo.h"

#include <QCloseEvent>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "shell/base/FormBaseHooks.h"
#include "platform/IniFile.h"
#include "formparts/uConsultaProduto.h"
#include "formparts/TRadioGroup.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosVendas.h"
#include "sales/printing/uEtiqueta_ImportarDados.h"
#include "shell/ProgressGuard.h"
#include "shell/util/uFuncoes.h"

namespace gerar_etiquetas {

// Shown while no product is chosen. It is also the marker bbInserirClick compares with, so that
// these underscores are not stored as a description.
const QString kSemDescricao = QStringLiteral("_________________________________");
// The labels a sheet of the chosen type holds, as the type's name says: 65 for the five
// columns, 20 for the four, 30 for the three.
int EtiquetasPorFolha(int tipo)
{
    // Indexes 4 to 8 are the three-column sheets and give 30; 0 to 2, and any index below them,
    // give 65.
    if (tipo == 3) return 20;
    return tipo >= 4 ? 30 : 65;
}

void campo(TClientDataSet* ds, const char* nome, TFieldType tipo, int tamanho, const char* formato = nullptr)
{
    // The callers give a size for text fields and 0 for the numeric ones. The constructor adds the
    // fields before it calls CreateDataSet.
    TFieldDef d;
    d.name = QString::fromLatin1(nome);
    d.type = tipo;
    d.size = tamanho;
    if (tipo == TFieldType::ftBCD) d.precision = 2;
    if (formato) d.displayFormat = QString::fromLatin1(formato);
    ds->AddField(d);
}

QString texto(TClientDataSet& ds, const char* nome)
{
    TField* f = ds.FindField(QString::fromLatin1(nome));
    // A field the dataset lacks reads as empty text instead of failing on a null pointer, so one
    // helper serves both the product and the label datasets.
    return f ? f->AsString() : QString();
}

Money valor(TClientDataSet& ds, const char* nome)
{
    TField* f = ds.FindField(QString::fromLatin1(nome));
    // A missing or null field counts as zero, so the sums and quantity tests built on this need no
    // check of their own.
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

// A money amount as the list file keeps it: a full stop, no thousands separator.
QString numero(const Money& m) { return m.toSqlText(2); }
Money deNumero(const QString& s) { return Money::parse(s.trimmed()); }

QLineEdit* caixa(QWidget* pai, const char* nome, int max = 0)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // A max of 0 keeps QLineEdit's own length limit.
    if (max > 0) e->setMaxLength(max);
    return e;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, const QString& dica = QString())
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    if (!dica.isEmpty()) b->setToolTip(dica);
    return b;
}

void esvazia(TClientDataSet* ds)
{
    // Rows are deleted one by one from the top, which leaves the dataset open with its fields
    // defined, ready for new rows. A closed dataset is left alone.
    if (!ds->Active()) return;
    while (!ds->IsEmpty()) {
        ds->First();
        ds->Delete();
    }
}

// Writes the rows of a label dataset as the list file keeps them (see the header); `comId`
// writes the running number of the expanded labels instead of the quantity.
void gravaXml(TClientDataSet& ds, const QString& arquivo, bool comId)
{
    // The document is built in memory first, so an exception while the rows are being read leaves
    // the file untouched.
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("etiquetas"));
    w.writeAttribute(QStringLiteral("versao"), QStringLiteral("1"));
    // The walk moves the dataset's own cursor, which the grid's buttons also use, so the current
    // row is remembered here and put back after the loop.
    const int rec = ds.RecNo();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        w.writeEmptyElement(QStringLiteral("etiqueta"));
        if (comId) w.writeAttribute(QStringLiteral("id"), texto(ds, "ID"));
        w.writeAttribute(QStringLiteral("codigo"), texto(ds, "Codigo"));
        w.writeAttribute(QStringLiteral("descricao"), texto(ds, "Descricao"));
        w.writeAttribute(QStringLiteral("referencia"), texto(ds, "Referencia"));
        w.writeAttribute(QStringLiteral("preco"), numero(valor(ds, "Preco")));
        if (!comId) w.writeAttribute(QStringLiteral("quantidade"), numero(valor(ds, "Quantidade")));
    }
    if (rec > 0) ds.SetRecNo(rec);
    w.writeEndElement();
    w.writeEndDocument();
    // QSaveFile writes to a temporary file and replaces the target at commit. If open, write or
    // commit fails, the previous file stays as it was and the caller gets an EKorva.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size() || !f.commit())
        throw EKorva(QStringLiteral("Não foi possível gravar a lista de etiquetas em %1.").arg(arquivo));
}

}  // namespace gerar_etiquetas

namespace ge = gerar_etiquetas;

// The working list, written by SalvarLista and read back by CarregarLista. The file after it
// receives the expanded labels from GerarEtiquetas, and the third holds the label texts of
// FormShow and bbSalvarInfoClick.
QString TfGerarEtiquetaLaserComCodigo::ArquivoLista() { return ProgramFile(QStringLiteral("etiquetaprecocodbarraLonga.xml")); }
QString TfGerarEtiquetaLaserComCodigo::ArquivoEtiquetas() { return ProgramFile(QStringLiteral("Etiquetas.xml")); }
QString TfGerarEtiquetaLaserComCodigo::ArquivoIni() { return ProgramFile(QStringLiteral("KRV_CONFIG.ini")); }

TfGerarEtiquetaLaserComCodigo::TfGerarEtiquetaLaserComCodigo(QWidget* parent) : TfBase(parent)
{
    setObjectName(QStringLiteral("fGerarEtiquetaLaserComCodigo"));
    setWindowTitle(QStringLiteral("Gerar Grade de  Etiquetas ( Jato de Tinta / Laser ) com Código"));
    BarraFerramentas->hide();

    // CDS has to exist before the widgets, because the grid is bound to it further down. Both
    // datasets are children of this page and are still alive when the destructor body saves the
    // list.
    CDS = new TClientDataSet(QStringLiteral("CDS"), this);
    ge::campo(CDS, "Preco", TFieldType::ftBCD, 0, "0.00");
    ge::campo(CDS, "Quantidade", TFieldType::ftBCD, 0, "0");
    ge::campo(CDS, "Codigo", TFieldType::ftString, 13);
    ge::campo(CDS, "Descricao", TFieldType::ftString, 100);
    ge::campo(CDS, "Referencia", TFieldType::ftString, 30);
    CDS->FieldByName(QStringLiteral("Preco")).SetRequired(true);
    CDS->FieldByName(QStringLiteral("Quantidade")).SetRequired(true);
    CDS->CreateDataSet();
    // Keeps the rows in price order, so the saved file and the generated labels follow the price
    // and not the order of entry.
    CDS->SetIndexFieldNames(QStringLiteral("Preco"));
    // One row per label to print, without a quantity: the copies are separate rows told apart by
    // ID.
    CDSEtiqueta = new TClientDataSet(QStringLiteral("CDSEtiqueta"), this);
    ge::campo(CDSEtiqueta, "ID", TFieldType::ftInteger, 0);
    ge::campo(CDSEtiqueta, "Preco", TFieldType::ftBCD, 0, "0.00");
    ge::campo(CDSEtiqueta, "Codigo", TFieldType::ftString, 13);
    ge::campo(CDSEtiqueta, "Descricao", TFieldType::ftString, 100);
    ge::campo(CDSEtiqueta, "Referencia", TFieldType::ftString, 30);
    CDSEtiqueta->CreateDataSet();

    auto* lay = new QVBoxLayout(Corpo);
    auto* topo = new QHBoxLayout;
    auto* entrada = new QGroupBox(QStringLiteral("  Inserir Valores : "), Corpo);
    auto* fe = new QGridLayout(entrada);
    // The limit of 13 matches the size of the Codigo field and the cut made in inserir.
    edtCodigoBarra = ge::caixa(entrada, "edtCodigoBarra", 13);
    edtCodigoBarra->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), edtCodigoBarra));
    bbLocalizaProduto = ge::botao(entrada, "bbLocalizaProduto", QStringLiteral("..."), QStringLiteral("Localizar produto"));
    edtPreco = ge::caixa(entrada, "edtPreco", 14);
    // Accepts digits with at most one separator, comma or full stop; the textEdited handler below
    // turns the full stop into a comma.
    edtPreco->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*[,.]?[0-9]*")), edtPreco));
    edtQuantidade = ge::caixa(entrada, "edtQuantidade", 6);
    edtQuantidade->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtQuantidade));
    lblDescricao = new QLabel(ge::kSemDescricao, entrada);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    lblReferencia = new QLabel(entrada);
    lblReferencia->setObjectName(QStringLiteral("lblReferencia"));
    bbInserir = ge::botao(entrada, "bbInserir", QStringLiteral("Inserir"));
    fe->addWidget(new QLabel(QStringLiteral("Código de Barra:"), entrada), 0, 0);
    fe->addWidget(edtCodigoBarra, 0, 1);
    fe->addWidget(bbLocalizaProduto, 0, 2);
    fe->addWidget(new QLabel(QStringLiteral("Preço :"), entrada), 0, 3);
    fe->addWidget(edtPreco, 0, 4);
    fe->addWidget(new QLabel(QStringLiteral("Quantidade :"), entrada), 0, 5);
    fe->addWidget(edtQuantidade, 0, 6);
    fe->addWidget(bbInserir, 0, 7);
    fe->addWidget(lblDescricao, 1, 0, 1, 5);
    fe->addWidget(lblReferencia, 1, 5, 1, 3);
    topo->addWidget(entrada, 1);
    lay->addLayout(topo);

    auto* meio = new QHBoxLayout;
    auto* lista = new QVBoxLayout;
    Grid = new QTableView(Corpo);
    Grid->setObjectName(QStringLiteral("Grid"));
    BindGrid(Grid, CDS);
    lista->addWidget(Grid, 1);
    auto* nav = new QHBoxLayout;
    sbPrimeiro = ge::botao(Corpo, "sbPrimeiro", QStringLiteral("|<"));
    sbAnterior = ge::botao(Corpo, "sbAnterior", QStringLiteral("<"));
    sbProximo = ge::botao(Corpo, "sbProximo", QStringLiteral(">"));
    sbUltimo = ge::botao(Corpo, "sbUltimo", QStringLiteral(">|"));
    sbApagar = ge::botao(Corpo, "sbApagar", QStringLiteral("-"), QStringLiteral("Apagar o Registro selecionado"));
    for (QPushButton* b : {sbPrimeiro, sbAnterior, sbProximo, sbUltimo, sbApagar}) {
        b->setFixedWidth(36);
        nav->addWidget(b);
    }
    lblTotalEtiquetas = new QLabel(Corpo);
    lblTotalEtiquetas->setObjectName(QStringLiteral("lblTotalEtiquetas"));
    lblFolhas = new QLabel(Corpo);
    lblFolhas->setObjectName(QStringLiteral("lblFolhas"));
    nav->addStretch();
    lista->addLayout(nav);
    auto* totais = new QHBoxLayout;
    totais->addWidget(lblTotalEtiquetas);
    totais->addSpacing(12);
    totais->addWidget(lblFolhas);
    totais->addStretch();
    lista->addLayout(totais);
    meio->addLayout(lista, 3);

    auto* lado = new QVBoxLayout;
    rgTipoEtiqueta = new TRadioGroup(QStringLiteral("Tipo Etiqueta : "), Corpo);
    rgTipoEtiqueta->setObjectName(QStringLiteral("rgTipoEtiqueta"));
    // The position of an item is its meaning: EtiquetasPorFolha, bbVisualizarClick and the
    // report's ConfiguraTipo work from the index. Inserting or reordering entries means changing
    // those too.
    rgTipoEtiqueta->SetItems({QStringLiteral("5 Colunas - 65 etiquetas ( com barra )"), QStringLiteral("5 Colunas - 65 etiquetas ( sem barra )"),
                              QStringLiteral("5 Colunas - 65 etiquetas ( sem barra e preço )"),
                              QStringLiteral("4 Colunas - 20 etiquetas ( com barra )"),
                              QStringLiteral("3 Colunas - 30 etiquetas ( com barra e preço )"),
                              QStringLiteral("3 Colunas - 30 etiquetas ( somente com barra )"),
                              QStringLiteral("3 Colunas - 30 etiquetas ( somente com preço )"),
                              QStringLiteral("3 Colunas - 30 etiquetas ( Código e preço )"),
                              QStringLiteral("3 Colunas - 30 etiquetas ( Somente Código )")});
    rgTipoEtiqueta->SetColumns(2);
    rgTipoEtiqueta->SetItemIndex(0);
    // The sheets follow the type chosen.
    connect(rgTipoEtiqueta, &TRadioGroup::Click, this, [this] { CalcularTotais(); });
    lado->addWidget(rgTipoEtiqueta);
    bbVisualizar = ge::botao(Corpo, "bbVisualizar", QStringLiteral("Visualizar Etiquetas"));
    bbImportar = ge::botao(Corpo, "bbImportar", QStringLiteral("Importar Dados d Notas ou Pedidos"),
                           QStringLiteral("Importar dados de Notas ou Pedidos"));
    bbLimpar = ge::botao(Corpo, "bbLimpar", QStringLiteral("Limpa Listagem de Etiquetas"));
    bbSair = ge::botao(Corpo, "bbSair", QStringLiteral("&Sair"), QStringLiteral("Sair da Consulta"));
    auto* acoes = new QGridLayout;
    acoes->addWidget(bbVisualizar, 0, 0);
    acoes->addWidget(bbImportar, 0, 1);
    acoes->addWidget(bbLimpar, 1, 0);
    acoes->addWidget(bbSair, 1, 1);
    lado->addLayout(acoes);
    lado->addStretch();
    meio->addLayout(lado, 2);
    lay->addLayout(meio, 1);

    auto* info = new QGroupBox(QStringLiteral("Informações Etiqueta"), Corpo);
    auto* fi = new QGridLayout(info);
    edtLinha1 = ge::caixa(info, "edtLinha1", 25);
    edtLinha2 = ge::caixa(info, "edtLinha2", 25);
    // Hidden, yet still loaded by FormShow and written by bbSalvarInfoClick, so a LINHA2 value
    // already in the ini file is carried through a save.
    edtLinha2->hide();
    edtTipoPagto1 = ge::caixa(info, "edtTipoPagto1", 25);
    edtTipoPagto2 = ge::caixa(info, "edtTipoPagto2", 25);
    edtTipoPagto3 = ge::caixa(info, "edtTipoPagto3", 25);
    edtTipoPagto1->setText(QStringLiteral("À Vista"));
    edtTipoPagto2->setText(QStringLiteral("Cartão"));
    bbSalvarInfo = ge::botao(info, "bbSalvarInfo", QStringLiteral("Salvar Informações Etiqueta"));
    fi->addWidget(new QLabel(QStringLiteral("1ª Linha :"), info), 0, 0);
    fi->addWidget(edtLinha1, 0, 1);
    fi->addWidget(new QLabel(QStringLiteral("1-Tipo Pagamento"), info), 0, 2);
    fi->addWidget(edtTipoPagto1, 0, 3);
    fi->addWidget(bbSalvarInfo, 0, 4);
    fi->addWidget(new QLabel(QStringLiteral("2-Tipo Pagamento"), info), 1, 0);
    fi->addWidget(edtTipoPagto2, 1, 1);
    fi->addWidget(new QLabel(QStringLiteral("3-Tipo Pagamento"), info), 1, 2);
    fi->addWidget(edtTipoPagto3, 1, 3);
    lay->addWidget(info);

    // Enter moves on to the next box.
    for (QLineEdit* e : {edtCodigoBarra, edtPreco, edtQuantidade})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    // textEdited fires for typing but not for setText, so the replacement does not call this
    // handler again. Typing "12." leaves "12," in the box.
    connect(edtPreco, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(QLatin1Char('.'))) edtPreco->setText(QString(t).replace(QLatin1Char('.'), QLatin1Char(',')));
    });
    connect(edtCodigoBarra, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { edtCodigoBarraExit(); }); });
    connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaProdutoClick(); }); });
    connect(bbInserir, &QPushButton::clicked, this, [this] { RunHandler([this] { bbInserirClick(); }); });
    // Builds the click handler for the five list buttons from a pointer to a dataset method. The
    // guard keeps them from acting on an empty list. Totals are recomputed after each click
    // because Delete goes through here as well; a deletion reaches the file at the next
    // SalvarLista. The pointer is captured by value since the handler outlives this call.
    auto navega = [this](void (TClientDataSet::*mover)()) {
        return [this, mover] {
            RunHandler([this, mover] {
                if (CDS->Active() && !CDS->IsEmpty()) (CDS->*mover)();
                CalcularTotais();
            });
        };
    };
    connect(sbPrimeiro, &QPushButton::clicked, this, navega(&TClientDataSet::First));
    connect(sbAnterior, &QPushButton::clicked, this, navega(&TClientDataSet::Prior));
    connect(sbProximo, &QPushButton::clicked, this, navega(&TClientDataSet::Next));
    connect(sbUltimo, &QPushButton::clicked, this, navega(&TClientDataSet::Last));
    connect(sbApagar, &QPushButton::clicked, this, navega(&TClientDataSet::Delete));
    connect(bbSalvarInfo, &QPushButton::clicked, this, [this] { RunHandler([this] { bbSalvarInfoClick(); }); });
    connect(bbVisualizar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbVisualizarClick(); }); });
    connect(bbImportar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbImportarClick(); }); });
    connect(bbLimpar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLimparClick(); }); });
    connect(bbSair, &QPushButton::clicked, this, [this] { RunHandler([this] { bbSairClick(); }); });

    // These calls need the finished window: the first fills the entry boxes, the second fills CDS,
    // and the totals are then taken from the loaded rows and the chosen sheet type.
    limpaEntrada();
    CarregarLista();
    CalcularTotais();
}

TfGerarEtiquetaLaserComCodigo::~TfGerarEtiquetaLaserComCodigo()
{
    // A page closed by the main window never sees its close event.
    if (!salvo_) {
        // SalvarLista can throw an EKorva, and an exception leaving a destructor would end the
        // program, so a failed last save is dropped here.
        try {
            SalvarLista();
        } catch (...) {
        }
    }
}

void TfGerarEtiquetaLaserComCodigo::showEvent(QShowEvent* e)
{
    TfBase::showEvent(e);
    // Runs each time the page is shown, so label texts edited but not saved are replaced by those
    // in the ini file.
    FormShow();
}

void TfGerarEtiquetaLaserComCodigo::closeEvent(QCloseEvent* e)
{
    TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Salvando item na grade de Etiqueta..."), this);
    // The flag is set after the save: if SalvarLista throws, salvo_ stays false and the destructor
    // tries again.
    SalvarLista();
    salvo_ = true;
    TfBase::closeEvent(e);
}

void TfGerarEtiquetaLaserComCodigo::FormShow()
{
    // The values read here replace the texts the constructor put into the payment boxes.
    const QString ini = ArquivoIni(), s = QStringLiteral("ETIQUETAESPECIAL");
    edtLinha1->setText(LerValorIni(ini, s, QStringLiteral("LINHA1")));
    edtLinha2->setText(LerValorIni(ini, s, QStringLiteral("LINHA2")));
    edtTipoPagto1->setText(LerValorIni(ini, s, QStringLiteral("TIPO_PAGTO1")));
    edtTipoPagto2->setText(LerValorIni(ini, s, QStringLiteral("TIPO_PAGTO2")));
    edtTipoPagto3->setText(LerValorIni(ini, s, QStringLiteral("TIPO_PAGTO3")));
    CalcularTotais();
}

void TfGerarEtiquetaLaserComCodigo::bbSalvarInfoClick()
{
    const QString ini = ArquivoIni(), s = QStringLiteral("ETIQUETAESPECIAL");
    // Texts are trimmed on the way out. Saving is not needed for a preview, which takes the first
    // line straight from its box.
    GravarValorIni(ini, s, QStringLiteral("LINHA1"), edtLinha1->text().trimmed());
    GravarValorIni(ini, s, QStringLiteral("LINHA2"), edtLinha2->text().trimmed());
    GravarValorIni(ini, s, QStringLiteral("TIPO_PAGTO1"), edtTipoPagto1->text().trimmed());
    GravarValorIni(ini, s, QStringLiteral("TIPO_PAGTO2"), edtTipoPagto2->text().trimmed());
    GravarValorIni(ini, s, QStringLiteral("TIPO_PAGTO3"), edtTipoPagto3->text().trimmed());
}

// ------------------------------------------------------------------ entering an item

void TfGerarEtiquetaLaserComCodigo::mostraProduto(TClientDataSet& p)
{
    // Shared by the typed code and the search window. A product without a description sets an
    // empty label, not the underscore marker; both are stored as an empty description.
    lblDescricao->setText(ge::texto(p, "DESCRICAOLONGA"));
    edtPreco->setText(FormatCurr(QStringLiteral("0.00"), ge::valor(p, "PRVENDA")));
    lblReferencia->setText(ge::texto(p, "REFFABRICANTE"));
}

void TfGerarEtiquetaLaserComCodigo::edtCodigoBarraExit()
{
    const QString codigo = edtCodigoBarra->text().trimmed();
    // Leaving the box empty is not an error: no lookup is made and the other entry fields stay as
    // they are.
    if (codigo.isEmpty()) return;
    // The code has to match exactly and within the current company. Both values are passed apart
    // from the SQL text, for its two question marks in that order, and a hit leaves the product in
    // cdsConsProduto.
    if (DMClient->LocalizaProdutoEmpresa(
            SqlFragment(QStringLiteral(" and PE.ID_EMPRESA = ? and P.CODBAR = ?"), {DMClient->idEmpresa_DM, codigo})))
        mostraProduto(*DMClient->cdsConsProduto);
    else
        ShowMessage(QStringLiteral("Nenhum registro a ser visualizado !"));
}

void TfGerarEtiquetaLaserComCodigo::bbLocalizaProdutoClick()
{
    auto consulta = std::make_unique<TfConsultaProduto>(this);
    Dialogs().ShowModal(consulta.get());
    // Read before reset() destroys the window. The chosen product outlives it because it sits in a
    // dataset of DMClient.
    const bool confirmou = consulta->Confirmou;
    consulta.reset();
    TClientDataSet& p = *DMClient->cdsConsProduto;
    if (confirmou) {
        if (p.Active() && !p.IsEmpty()) {
            edtCodigoBarra->setText(ge::texto(p, "CODBAR"));
            mostraProduto(p);
            edtCodigoBarra->setFocus();
        } else {
            edtCodigoBarra->clear();
            edtCodigoBarra->setFocus();
            ShowMessage(QStringLiteral("Nenhum registro encontrado."));
        }
    } else {
        edtCodigoBarra->setFocus();
    }
    // Reached on the confirmed, empty and cancelled paths alike, so the search result does not
    // stay open. The texts have already been copied into the widgets.
    p.Close();
}

QString TfGerarEtiquetaLaserComCodigo::inserir(const QString& codigoDigitado, const Money& preco, const Money& quantidade,
                                               const QString& descricao, const QString& referencia)
{
    // Returns an empty string when the row was added, otherwise the reason for the refusal. It
    // neither saves nor updates the totals; the callers do, which lets an import add many rows and
    // write the file once.
    const QString codigo = codigoDigitado.trimmed();
    if (quantidade <= Money()) return QStringLiteral("É necessário informar a quantidade maior que zero.");
    // Codes are compared as text: a code may hold letters, and "0123" is not "123".
    bool existe = false;
    const int rec = CDS->RecNo();
    // Both sides are trimmed, so "ABC " counts as "ABC". An empty code is compared like any other,
    // which means a second item without a code is refused.
    for (CDS->First(); !CDS->Eof() && !existe; CDS->Next()) existe = ge::texto(*CDS, "Codigo").trimmed() == codigo;
    if (rec > 0 && !existe) CDS->SetRecNo(rec);
    if (existe) return QStringLiteral("O Código de Barra ") + codigo + QStringLiteral(" já existe na lista.");
    CDS->Append();
    // The cuts at 13, 100 and 30 characters match the field sizes declared in the constructor.
    // Texts are cut first and trimmed afterwards, so a cut that ends on a space leaves none
    // behind.
    CDS->FieldByName(QStringLiteral("Codigo")).SetAsString(codigo.left(13));
    CDS->FieldByName(QStringLiteral("Preco")).SetAsMoney(preco);
    CDS->FieldByName(QStringLiteral("Quantidade")).SetAsMoney(quantidade);
    CDS->FieldByName(QStringLiteral("Descricao")).SetAsString(descricao.left(100).trimmed());
    CDS->FieldByName(QStringLiteral("Referencia")).SetAsString(referencia.left(30).trimmed());
    CDS->Post();
    return QString();
}

bool TfGerarEtiquetaLaserComCodigo::bbInserirClick()
{
    const Money quantidade = ValorDigitado(edtQuantidade->text(), 4);
    const QString descricao = lblDescricao->text() == ge::kSemDescricao ? QString() : lblDescricao->text();
    QString erro;
    {
        // The inner block ends the progress window before a message is shown or the focus moves.
        TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Salvando item na grade de Etiqueta..."), this);
        if (quantidade > Money()) {
            erro = inserir(edtCodigoBarra->text(), ValorDigitado(edtPreco->text(), 4), quantidade, descricao,
                           lblReferencia->text());
            // A successful insertion is written to disk at once, so the list does not depend on
            // the page being closed normally.
            if (erro.isEmpty()) SalvarLista();
        } else {
            erro = QStringLiteral("É necessário informar a quantidade maior que zero.");
        }
    }
    if (!erro.isEmpty()) {
        ShowMessage(erro);
        (quantidade > Money() ? edtPreco : edtQuantidade)->setFocus();
        return false;
    }
    // Reached only after a successful insertion; on a refusal the typed values stay in the boxes
    // for correction.
    CalcularTotais();
    limpaEntrada();
    edtCodigoBarra->setFocus();
    return true;
}

void TfGerarEtiquetaLaserComCodigo::limpaEntrada()
{
    edtCodigoBarra->clear();
    lblDescricao->setText(ge::kSemDescricao);
    lblReferencia->clear();
    edtPreco->setText(QStringLiteral("0,00"));
    // A quantity left at 0 is refused by bbInserirClick, so the user has to enter one for each
    // item.
    edtQuantidade->setText(QStringLiteral("0"));
}

// ------------------------------------------------------------------ totals

void TfGerarEtiquetaLaserComCodigo::CalcularTotais()
{
    // Adds up the quantities, not the rows, and puts the cursor back so that the selected row
    // survives. With CDS closed the total stays zero.
    Money total;
    if (CDS->Active()) {
        const int rec = CDS->RecNo();
        for (CDS->First(); !CDS->Eof(); CDS->Next()) total += ge::valor(*CDS, "Quantidade");
        if (rec > 0) CDS->SetRecNo(rec);
    }
    // Falls back to the first type, 65 labels, if the radio group does not exist yet.
    const int porFolha = ge::EtiquetasPorFolha(rgTipoEtiqueta ? rgTipoEtiqueta->ItemIndex() : 0);
    // The sheet count is kept to two decimals: 100 labels on sheets of 65 give 1.54. One label too
    // many still shows, since 1/65 is about 0.015 and rounds to 0.02.
    const Money folhas = total.div(Money::fromRaw(qint64(porFolha) * Money::Scale)).rounded(2, Rounding::HalfAwayFromZero);
    // Rounds up to whole sheets with integer arithmetic on the raw amount, where Scale stands for
    // 1: 1.54 becomes 2, exactly 2 stays 2, and an empty list gives 0.
    const qint64 cheias = (folhas.raw() + Money::Scale - 1) / Money::Scale;
    // Labels minus the room on the whole sheets, so it is zero or negative for whole quantities:
    // 100 labels on 2 sheets of 65 give 100 - 130 = -30, meaning 30 places stay unused.
    const Money sobra = total - Money::fromRaw(cheias * porFolha * Money::Scale);
    lblTotalEtiquetas->setText(QStringLiteral("Total Quantidade de Etiquetas :") + FormatCurr(QStringLiteral("0"), total));
    lblFolhas->setText(QStringLiteral("  Qtd.Folhas aproximada: ") + FormatCurr(QStringLiteral("0.0"), folhas) + QStringLiteral("   Sobra : ")
                       + FormatCurr(QStringLiteral("0"), sobra));
}

// ------------------------------------------------------------------ preview

void TfGerarEtiquetaLaserComCodigo::GerarEtiquetas()
{
    HourglassCursor espera;
    // Starts from an empty dataset, otherwise a second preview would add its labels to those of
    // the first.
    ge::esvazia(CDSEtiqueta);
    int id = 0;
    for (CDS->First(); !CDS->Eof(); CDS->Next()) {
        // Rounds to a whole number of copies, halves upwards: 2.5 gives 3 labels and 2.4 gives 2,
        // while zero gives none. After rounding, the division by Scale leaves no remainder.
        const int copias = int(ge::valor(*CDS, "Quantidade").rounded(0, Rounding::HalfAwayFromZero).raw() / Money::Scale);
        for (int i = 0; i < copias; ++i) {
            CDSEtiqueta->Append();
            // The number runs on across products: quantities 2 and 3 give IDs 1 to 5.
            CDSEtiqueta->FieldByName(QStringLiteral("ID")).SetAsInteger(++id);
            CDSEtiqueta->FieldByName(QStringLiteral("Preco")).SetAsMoney(ge::valor(*CDS, "Preco"));
            CDSEtiqueta->FieldByName(QStringLiteral("Codigo")).SetAsString(ge::texto(*CDS, "Codigo"));
            CDSEtiqueta->FieldByName(QStringLiteral("Descricao")).SetAsString(ge::texto(*CDS, "Descricao"));
            CDSEtiqueta->FieldByName(QStringLiteral("Referencia")).SetAsString(ge::texto(*CDS, "Referencia"));
            CDSEtiqueta->Post();
        }
    }
    ge::gravaXml(*CDSEtiqueta, ArquivoEtiquetas(), true);
    // The loop leaves the cursor on the last label and gravaXml puts it back there, so it is moved
    // to the start before the report gets the dataset.
    CDSEtiqueta->First();
}

void TfGerarEtiquetaLaserComCodigo::bbVisualizarClick()
{
    const int tipo = rgTipoEtiqueta->ItemIndex();
    if (tipo == 3) return;  // the four-column sheet has no layout
    // Labels are expanded before the report is created, so Etiquetas.xml is rewritten even if no
    // report comes back.
    GerarEtiquetas();
    // The report is looked up by class name; an empty result ends the action without a message
    // from here.
    const auto rel = Relatorios::Cria<IRelEtiquetas>(QStringLiteral("TfRelEtiquetas5Colunas"), this);
    if (!rel) return;
    rel->SetDataSet(CDSEtiqueta);
    // The same index that sets the labels per sheet picks the layout. A null layout means no
    // preview.
    Report* r = rel->ConfiguraTipo(tipo, edtLinha1->text().trimmed());
    if (r) rel.form->Preview(*r, this);
}

// ------------------------------------------------------------------ import

void TfGerarEtiquetaLaserComCodigo::bbImportarClick()
{
    // The dialog's own import button has already loaded the invoice items into sdsNotaFiscalItem
    // by the time ShowModal returns; what follows turns them into list rows.
    TfEtiqueta_ImportarDados dlg(this);
    Dialogs().ShowModal(&dlg);
    if (!dlg.bConfirmar) {
        ShowMessage(QStringLiteral("Operação cancelada pelo Usuário."));
        return;
    }
    // The dialog confirms for purchase orders too, after showing its own message, so they end here
    // without another one.
    if (dlg.rgTipoDocumento->ItemIndex() != 0) return;
    // Refusals by inserir are collected and shown together at the end, so the loop does not stop
    // for each one.
    QStringList recusados;
    {
        TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Importando Itens Nota Entrada para Etiqueta..."), this);
        TClientDataSet& itens = *DMClient->sdsNotaFiscalItem;
        if (itens.Active()) {
            for (itens.First(); !itens.Eof(); itens.Next()) {
                const int idProduto = itens.FieldByName(QStringLiteral("ID_PRODUTO")).AsInteger();
                // The invoice item supplies the product ID and quantity; code, description,
                // reference and price come from the product record. An ID not found for this
                // company is reported at once and skipped, and does not enter the collected list.
                if (!DMClient->LocalizaProdutoEmpresaSemFornec_SDS(
                        SqlFragment(QStringLiteral(" and PE.ID_EMPRESA = ? and P.ID = ?"), {DMClient->idEmpresa_DM, idProduto}))) {
                    ShowMessage(QStringLiteral("Registro de Produto Código ID :( ") + QString::number(idProduto) + QStringLiteral(" ) não encontrado."));
                    continue;
                }
                TClientDataSet& p = *DMClient->sdsConsProduto;
                const QString codigo = ge::texto(p, "CODBAR").trimmed();
                espera.SetTexto(QStringLiteral("Importando Itens Nota Entrada ...Cód.Barra:") + codigo);
                // The price goes through two-decimal text and back, with zero if it cannot be
                // read. The quantity is rounded to whole labels, so 0.4 becomes 0 and inserir
                // refuses it. A product that appears twice on the invoice keeps its first
                // quantity; the second line is refused as a duplicate, not added to it.
                const QString erro = inserir(codigo, StrToCurrDef(FormatCurr(QStringLiteral("0.00"), ge::valor(p, "PRVENDA")), Money()),
                                             ge::valor(itens, "QUANTIDADE").rounded(0, Rounding::HalfAwayFromZero),
                                             ge::texto(p, "DESCRICAOLONGA"), ge::texto(p, "REFFABRICANTE"));
                if (!erro.isEmpty()) recusados << QStringLiteral("Cód.Barra: ") + codigo + QStringLiteral(" - ") + erro;
            }
        }
        // One save for the whole import, made even when some items were refused.
        SalvarLista();
        CalcularTotais();
    }
    if (!recusados.isEmpty()) ShowMessage(QStringLiteral("Itens não importados:\r") + recusados.join(QLatin1Char('\r')));
    ShowMessage(QStringLiteral("Importação de dados concluida com  sucesso."));
}

// ------------------------------------------------------------------ other actions

void TfGerarEtiquetaLaserComCodigo::bbLimparClick()
{
    if (!AskYesNo(QStringLiteral("Deseja realmente excluir todos os dados da lista de preços ?"))) return;
    // Empties the rows in memory; the file keeps the old list until the next save, such as the one
    // made on closing.
    ge::esvazia(CDS);
    CalcularTotais();
}

void TfGerarEtiquetaLaserComCodigo::bbSairClick()
{
    {
        TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Salvando item na grade de Etiqueta..."), this);
        // If the save throws, the lines below are not reached: the page stays open and salvo_
        // stays false.
        SalvarLista();
    }
    salvo_ = true;
    FecharFormulario();
}

// ------------------------------------------------------------------ list file

void TfGerarEtiquetaLaserComCodigo::SalvarLista() { ge::gravaXml(*CDS, ArquivoLista(), false); }

void TfGerarEtiquetaLaserComCodigo::CarregarLista()
{
    ge::esvazia(CDS);
    QFile f(ArquivoLista());
    // No list file yet, as on a first run, simply means an empty list.
    if (!f.open(QIODevice::ReadOnly)) return;
    QXmlStreamReader r(&f);
    // A root element with another name is not read, which also leaves the list empty.
    if (r.readNextStartElement() && r.name() == QLatin1String("etiquetas")) {
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("etiqueta")) {
                const auto a = r.attributes();
                // Rows are added directly, not through inserir, so quantities and duplicate codes
                // in the file are taken as they stand; just the text lengths are cut to the field
                // sizes.
                CDS->Append();
                CDS->FieldByName(QStringLiteral("Codigo")).SetAsString(a.value(QStringLiteral("codigo")).toString().left(13));
                CDS->FieldByName(QStringLiteral("Descricao")).SetAsString(a.value(QStringLiteral("descricao")).toString().left(100));
                CDS->FieldByName(QStringLiteral("Referencia")).SetAsString(a.value(QStringLiteral("referencia")).toString().left(30));
                CDS->FieldByName(QStringLiteral("Preco")).SetAsMoney(ge::deNumero(a.value(QStringLiteral("preco")).toString()));
                CDS->FieldByName(QStringLiteral("Quantidade")).SetAsMoney(ge::deNumero(a.value(QStringLiteral("quantidade")).toString()));
                CDS->Post();
            }
            // Needed after known and unknown elements alike: it moves past the closing tag.
            // Without it readNextStartElement would meet that tag, return false and end the loop
            // after the first label.
            r.skipCurrentElement();
        }
    }
    // A damaged file gives an empty list rather than half of one.
    if (r.hasError()) ge::esvazia(CDS);
    CDS->First();
}
