/*
 * Prepares four commission reports per salesperson: by payment type, by payment form, by sale
 * total and by product sold. GerarConsultaSQL turns the widgets into one SqlFragment and sends it
 * to the selection of the chosen model; DataSetDoModelo then tells which dataset holds the rows,
 * for the preview as well as for the export. The two payment models go through
 * TResumoComissaoVendedor objects, shared by the whole program, which bundle selection, dataset
 * and preview as replaceable functions. The query must run before the dataset is checked or shown.
 */
#include "reports/uParamRelComissoes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/uConsultaProduto.h"
#include "formparts/uConsultaVendedor.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelCupomResumoVendedor.h"
#include "reports/uRelCupomResumoVendedorComissao.h"
#include "reports/uRelCupomResumoVendedorFPagto.h"
#include "shell/base/FormBaseHooks.h"

namespace param_comissoes {
// The values are the item positions of rgModeloRelatorio, so they follow the order of the texts
// given to SetItems. kTipoPagamento is 0 and kProduto is 3.
enum Modelo { kTipoPagamento, kFormaPagamento, kTotalVenda, kProduto };
}
namespace pcm = param_comissoes;

namespace param_comissoes {

// The receipt reports' summary per salesperson, previewed in its commission layout.
template <class Form>
TResumoComissaoVendedor Resumo(bool (TDMRelClient::*seleciona)(const QDate&, const QDate&, const SqlFragment&, bool),
                               TClientDataSet* TDMRelClient::*dataset)
{
    // The three functions are filled from pointers to members of TDMRelClient, so one template
    // serves both payment summaries. RelClient() is called inside the lambdas, when they run, and
    // not when this object is built.
    TResumoComissaoVendedor r;
    r.Seleciona = [seleciona](const QDate& inicio, const QDate& fim, const SqlFragment& fragmento) {
        // Seleciona has three parameters while the member function takes four, so the last one is
        // fixed to false here.
        return (RelClient().*seleciona)(inicio, fim, fragmento, false);
    };
    r.DataSet = [dataset] { return RelClient().*dataset; };
    r.Visualiza = [](QWidget* owner, const QString& descricao) {
        // The form lives on the stack of this call and is destroyed once Preview returns, so the
        // caption has to be set before it.
        Form rel(owner);
        rel.RLReportComissao().control(QStringLiteral("RLPeriodoComissao")).caption = descricao;
        rel.Preview(rel.RLReportComissao(), owner);
    };
    return r;
}

}  // namespace param_comissoes

// Built on the first call and kept until the program ends. The reference is not const: a function
// put into the object stays in use for all later callers, not just for the one that set it.
TResumoComissaoVendedor& ResumoComissaoPorTipoPagamento()
{
    static TResumoComissaoVendedor r = pcm::Resumo<TfRelCupomResumoVendedor>(&TDMRelClient::SelecionaRelCupomResumoVendedor,
                                                                              &TDMRelClient::cdsResumoCupomVendedor);
    return r;
}

// Holds a separate object from the payment type summary, so replacing functions in one leaves the
// other as it was.
TResumoComissaoVendedor& ResumoComissaoPorFormaPagamento()
{
    static TResumoComissaoVendedor r = pcm::Resumo<TfRelCupomResumoVendedorFPagto>(
        &TDMRelClient::SelecionaRelCupomResumoVendedorFPagto, &TDMRelClient::cdsResumoCupomVendedorFPagto);
    return r;
}

TfParamRelComissoes::TfParamRelComissoes(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelComissoes"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Comissões"));
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    const TLinhaCodigo vendedor = AdicionaLinhaCodigo(grade, 0, QStringLiteral("Código Vendedor(a)"));
    // The returned structure is read for the other widgets of the row, and the caption is fetched
    // from column 0 of the grid. This must come after AdicionaLinhaCodigo has filled the row,
    // because itemAtPosition gives null for an empty cell. LProduto is found the same way in row
    // 1.
    Label3 = qobject_cast<QLabel*>(grade->itemAtPosition(0, 0)->widget());
    edtCodigoVendedor = vendedor.codigo;
    bbLocalizaVendedor = vendedor.localiza;
    LVendedorDescricao = vendedor.descricao;
    Label4 = vendedor.paraTodos;
    const TLinhaCodigo produto = AdicionaLinhaCodigo(grade, 1, QStringLiteral("Código do Produto"));
    LProduto = qobject_cast<QLabel*>(grade->itemAtPosition(1, 0)->widget());
    edtCodigoProduto = produto.codigo;
    bbLocalizaProduto = produto.localiza;
    LProdutoDescricao = produto.descricao;
    LabelProduto = produto.paraTodos;
    connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaVendedorClick(); }); });
    connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaProdutoClick(); }); });

    rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    rgModeloRelatorio->SetItems({QStringLiteral("Comissão por Tipo de Pagamento"), QStringLiteral("Comissão por Forma de Pagamento"),
                                 QStringLiteral("Comissão por Total de Venda"), QStringLiteral("Comissão por Produto Vendido")});
    // The click handler is connected only after this, so it does not run for the initial choice;
    // that is why the product widgets are hidden explicitly at the end of the constructor.
    rgModeloRelatorio->SetItemIndex(0);
    grade->addWidget(rgModeloRelatorio, 2, 0, 1, 4);
    connect(rgModeloRelatorio, &TRadioGroup::Click, this, [this] { RunHandler([this] { rgModeloRelatorioClick(); }); });
    grade->addWidget(new QLabel(QStringLiteral("Filtro Status Cupom:"), pnlFiltros), 3, 0);
    cboxFiltro = new QComboBox(pnlFiltros);
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cupom Aberto"), QStringLiteral("Cupom Fechado")});
    cboxFiltro->setCurrentIndex(0);
    grade->addWidget(cboxFiltro, 3, 1);
    // The product filter only for the products variant.
    for (QWidget* w : std::initializer_list<QWidget*>{LProduto, edtCodigoProduto, bbLocalizaProduto, LProdutoDescricao, LabelProduto})
        w->setVisible(false);
    resize(720, 420);
}

// Only hides or shows the product row; a code typed earlier stays in the field. It does no harm in
// the other models, since GerarConsultaSQL reads it for kProduto alone.
void TfParamRelComissoes::rgModeloRelatorioClick()
{
    const bool produto = rgModeloRelatorio->ItemIndex() == pcm::kProduto;
    for (QWidget* w : std::initializer_list<QWidget*>{LProduto, edtCodigoProduto, bbLocalizaProduto, LProdutoDescricao, LabelProduto})
        w->setVisible(produto);
}

// Code and name are replaced together, or not at all when the lookup returns nothing.
void TfParamRelComissoes::bbLocalizaVendedorClick()
{
    TfConsultaVendedor consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOME")})) {
        edtCodigoVendedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        LVendedorDescricao->setText((*v)[QStringLiteral("NOME")].toString());
    }
}

// Unlike the salesperson lookup, this one hands back no record: the chosen product is read from
// the current row of cdsConsProduto, a dataset of DMClient that outlives the dialog.
void TfParamRelComissoes::bbLocalizaProdutoClick()
{
    TClientDataSet& p = *DMClient->cdsConsProduto;
    bool confirmou = false;
    {
        // The inner block destroys the dialog before any message is shown, so its confirmation
        // flag is copied out first.
        TfConsultaProduto consulta(this);
        Dialogs().ShowModal(&consulta);
        confirmou = consulta.Confirmou;
    }
    if (!confirmou) return;
    if (!p.Active() || p.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    edtCodigoProduto->setText(p.FieldByName(QStringLiteral("ID")).AsString());
    LProdutoDescricao->setText(p.FieldByName(QStringLiteral("DESCRICAOECF")).AsString());
    // Closing comes last because the two fields above are read from the open row.
    p.Close();
}

// Any index outside the first three falls to the products dataset, the same default that
// GerarConsultaSQL uses. The result may be null for the payment models, when their DataSet
// function has not been set; calling an empty std::function would throw, hence the test.
TClientDataSet* TfParamRelComissoes::DataSetDoModelo(int modelo) const
{
    switch (modelo) {
    case pcm::kTipoPagamento: return ResumoComissaoPorTipoPagamento().DataSet ? ResumoComissaoPorTipoPagamento().DataSet() : nullptr;
    case pcm::kFormaPagamento: return ResumoComissaoPorFormaPagamento().DataSet ? ResumoComissaoPorFormaPagamento().DataSet() : nullptr;
    case pcm::kTotalVenda: return DMClient->cdsCupomRel;
    default: return RelClient().cdsRelComissaoVendedorItens;
    }
}

// Builds the conditions common to the four models and runs the selection of the chosen one. The
// coalesce in the cancellation test matters: a null compared with 'S' would drop the receipt,
// while read as 'N' it stays in.
void TfParamRelComissoes::GerarConsultaSQL()
{
    const int modelo = rgModeloRelatorio->ItemIndex();
    // The text begins with "and" because the fragment continues a where clause that the selection
    // already has.
    SqlFragment w(QStringLiteral(" and CU.TIPO_OPERACAO = 'C' "));
    w.andWhere(QStringLiteral("CU.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    if (const auto vendedor = CodigoFiltro(edtCodigoVendedor)) w.andWhere(QStringLiteral("CU.ID_Vendedor = ?"), *vendedor);
    // The product condition needs the alias P, so it is added just for the model that lists
    // products.
    if (modelo == pcm::kProduto)
        if (const auto produto = CodigoFiltro(edtCodigoProduto)) w.andWhere(QStringLiteral("P.ID = ?"), *produto);
    // A receipt cancelled at the point of sale sold nothing: it earns no commission.
    w.sql += QStringLiteral(" and coalesce(CU.PDV_CANCELADO, 'N') <> 'S' ");
    if (cboxFiltro->currentIndex() == 1) w.sql += QStringLiteral(" and Upper(CU.VALIDADO) <> 'S' ");
    if (cboxFiltro->currentIndex() == 2) w.sql += QStringLiteral(" and Upper(CU.VALIDADO) = 'S' ");
    // Kept so that Fragmento() can return exactly the conditions of the last run.
    fragmento_ = w;
    const QDate de = DataInicio(), ate = DataFim();
    switch (modelo) {
    case pcm::kTipoPagamento:
    case pcm::kFormaPagamento: {
        TResumoComissaoVendedor& r = modelo == pcm::kTipoPagamento ? ResumoComissaoPorTipoPagamento() : ResumoComissaoPorFormaPagamento();
        if (r.Seleciona) r.Seleciona(de, ate, w);
        break;
    }
    case pcm::kTotalVenda:
        // Name comes first for the reader, then the id, which keeps two salespeople with the same
        // name from having their receipts mixed; within each one the rows follow date and receipt
        // number.
        DMClient->RelCupomRelatorio(de, ate, w, SqlFragment(QStringLiteral(" order by V.NOME, CU.ID_VENDEDOR, CU.DATA, CU.IDCUPOM")), false);
        break;
    default: RelClient().SelecionaRelCupomResumoVendedorProduto(de, ate, w); break;
    }
}

// Describes the filters for the report heading. The default branch, for "Nenhum", names both
// states because the query then restricts neither, and "*" in the salesperson field stands for all
// and is left out.
QString TfParamRelComissoes::TextoDescricao() const
{
    QString t = QStringLiteral("Período de : ") + DataInicio().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
                + DataFim().toString(QStringLiteral("dd/MM/yyyy"));
    switch (cboxFiltro->currentIndex()) {
    case 1: t += QStringLiteral(" - Status Cupom = Aberto "); break;
    case 2: t += QStringLiteral(" - Status Cupom = Fechado "); break;
    default: t += QStringLiteral(" - Status Cupom = Aberto e Fechado "); break;
    }
    if (edtCodigoVendedor->text().trimmed() != QLatin1String("*"))
        t += QStringLiteral(" | Vendedor(a) = ") + edtCodigoVendedor->text().trimmed();
    return t;
}

// The order matters: the query fills the dataset, VerificaResultado looks at it, and only then is
// a form created. Only the query runs inside ExecutaComEspera; the preview comes after it.
void TfParamRelComissoes::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    const int modelo = rgModeloRelatorio->ItemIndex();
    const QString descricao = TextoDescricao();
    VerificaResultado(DataSetDoModelo(modelo));
    switch (modelo) {
    case pcm::kTipoPagamento: ResumoComissaoPorTipoPagamento().Visualiza(this, descricao); break;
    case pcm::kFormaPagamento: ResumoComissaoPorFormaPagamento().Visualiza(this, descricao); break;
    case pcm::kTotalVenda: {
        TfRelCupomResumoVendedorComissao rel(this);
        rel.RLReport().control(QStringLiteral("RLPeriodoAgrupaVendedor")).caption = descricao;
        rel.Preview(rel.RLReport(), this);
        break;
    }
    default: {
        TfRelCupomResumoVendedorComissao rel(this);
        // The product model uses the same form class as the sale total model but another of its
        // layouts, with a period control of a different name.
        Report& r = rel.RLReportComissaoProdutoVendedor();
        r.control(QStringLiteral("RLPeriodoVendedorProduto")).caption = descricao;
        rel.Preview(r, this);
        break;
    }
    }
}

// Runs the query again, so the grid reflects the filters as they are now. A null dataset, possible
// when a summary has no DataSet function, opens no grid.
void TfParamRelComissoes::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    // The chosen variant's rows.
    if (TClientDataSet* ds = DataSetDoModelo(rgModeloRelatorio->ItemIndex())) MostraGradeExportacao(ds);
}
