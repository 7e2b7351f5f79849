/*
 * Turns the chosen codes, combos, model and order into SQL fragments, runs the query that fits the
 * model and previews or exports its dataset. The model index steers the whole form: it decides
 * which filters show, which conditions FragmentoConsulta adds, which query GerarConsultaSQL runs,
 * which dataset DataSetDoModelo returns and which report bbVisualizarClick opens. These choices
 * must agree with each other and with the order of the Modelo enum. GerarConsultaSQL must come
 * first in both actions, since it fills the datasets in RelClient() and stops the action when
 * nothing is found.
 */
#include "reports/uParamRelProdutos.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/uConsultaProduto_Marca.h"
#include "reports/ParamRelComum.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelProdutosConsumoMedio.h"
#include "reports/uRelProdutosEstoque.h"
#include "reports/uRelProdutosListagem.h"
#include "reports/uRelProdutosListagemDesc_Com.h"
#include "reports/uRelProdutosSetor.h"
#include "reports/uRelSetorAgrupado.h"
#include "formparts/EscolhaProduto.h"
#include "shell/base/FormBaseHooks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace param_rel_produtos {

const QString kSemRegistros = QStringLiteral("Atenção.. nenhum registro a ser visualizado para os parâmetros.");
const QString kRepresentantes = QStringLiteral("Listagem de Produtos com Preços - \"Representantes\"");

// A range test on the enum order: it holds for models 2 to 5, that is both stock lists and both
// sector lists, and not for kSubSetor (6). Inserting or moving a model changes what it covers.
bool comFiltroEstoque(int modelo) { return modelo >= TfParamRelProdutos::kEstoqueDetalhado && modelo <= TfParamRelProdutos::kSetorResumido; }
// Also depends on the enum order: models 4 to 8. Models 4 and 5 satisfy both tests, so they get
// the stock filter and the sector order.
bool porSetor(int modelo) { return modelo >= TfParamRelProdutos::kSetorDetalhado && modelo <= TfParamRelProdutos::kSubSetorAgrupado; }

}  // namespace param_rel_produtos

namespace prprod = param_rel_produtos;

TfParamRelProdutos::TfParamRelProdutos(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelProdutos"));
    setWindowTitle(QStringLiteral("Parâmetros para Relatório de Produtos"));
    // These reports have no period.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, dtpInicio, Label2, dtpFim})
        if (w) w->hide();

    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    {
        // Each code row comes back as a set of widgets that are kept in the form's fields, because
        // the lookups, the reset methods and FragmentoConsulta reach them through those fields.
        const TLinhaCodigo l = AdicionaLinhaCodigo(grade, 0, QStringLiteral("Código do Produto"), false);
        edtCodigoProduto = l.codigo, bbLocalizaProduto = l.localiza, LProdutoDescricao = l.descricao, LabelProduto = l.paraTodos;
    }
    {
        const TLinhaCodigo l = AdicionaLinhaCodigo(grade, 1, QStringLiteral("Marca / Fabricante"), false);
        edtCodigoMarca = l.codigo, bbLocalizaMarca = l.localiza, lblMarca = l.descricao, Label10 = l.paraTodos;
    }
    {
        const TLinhaCodigo l = AdicionaLinhaCodigo(grade, 2, QStringLiteral("Código do Setor"), true);
        edtCodigoSetor = l.codigo, bbLocalizarSetor = l.localiza, LSetorDescricao = l.descricao, LabelSetor = l.paraTodos;
    }
    {
        const TLinhaCodigo l = AdicionaLinhaCodigo(grade, 3, QStringLiteral("Código do Sub-Setor"), false);
        edtCodigoSubSetor = l.codigo, LSubSetorDescricao = l.descricao, LabelSubSetor = l.paraTodos;
        l.localiza->hide();  // chosen with the sector
    }
    connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaProdutoClick(); }); });
    connect(bbLocalizaMarca, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaMarcaClick(); }); });
    connect(bbLocalizarSetor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizarSetorClick(); }); });
    // The sector's "( * ) Para Todos" resets the sub-sector too (the row itself resets its own pair).
    connect(LabelSetor, &QPushButton::clicked, this, [this] { LabelSetorClick(); });

    rgTipoRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    // The item position is used directly as a Modelo value, so this list must follow the enum item
    // by item.
    rgTipoRelatorio->SetItems({QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
                               QStringLiteral("Listagem de Estoque Detalhado"), QStringLiteral("Listagem de Estoque Resumido"),
                               QStringLiteral("Listagem Setor Detalhado"), QStringLiteral("Listagem Setor Resumido"),
                               QStringLiteral("Listagem Sub-Setor"), QStringLiteral("Setor Agrupado com Estoque"),
                               QStringLiteral("Sub-Setor Agrupado c/ Estoque"), QStringLiteral("Listagem de Preços - Representante"),
                               QStringLiteral("Listagem de Preços - Representante (VIP)"),
                               QStringLiteral("Listagem de Preços - Representante (D.C.)"),
                               QStringLiteral("Listagem Consumo Médio - Materia Prima")});
    rgTipoRelatorio->SetColumns(2);
    rgTipoRelatorio->SetItemIndex(0);
    grade->addWidget(rgTipoRelatorio, 4, 0, 1, 4);
    connect(rgTipoRelatorio, &TRadioGroup::Click, this, [this] { RunHandler([this] { rgTipoRelatorioClick(); }); });

    rgOrdem = new TRadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), pnlFiltros);
    // Same rule for Ordem: FragmentoOrdem receives the item position, and "Setor / Sub-Setor" has
    // to stay at kSetorSubSetor (6).
    rgOrdem->SetItems({QStringLiteral("Código"), QStringLiteral("Código de Barra"), QStringLiteral("Descrição / Código"),
                       QStringLiteral("Descrição / Código Barra"), QStringLiteral("Preço de Venda"), QStringLiteral("Preço de Custo"),
                       QStringLiteral("Setor / Sub-Setor")});
    rgOrdem->SetColumns(2);
    rgOrdem->SetItemIndex(0);
    grade->addWidget(rgOrdem, 5, 0, 1, 4);

    // Places a label at row l and its combo in the row below, which is why the four calls with row
    // 6 also fill row 7. The combo goes back through the reference, and the label is returned so
    // that the stock filter can hide it together with its combo.
    auto combo = [this, grade](int l, int c, const QString& rotulo, QComboBox*& cb) {
        auto* lb = new QLabel(rotulo, pnlFiltros);
        grade->addWidget(lb, l, c);
        cb = new QComboBox(pnlFiltros);
        grade->addWidget(cb, l + 1, c);
        return lb;
    };
    LabelFiltroEstoque = combo(6, 0, QStringLiteral("Filtro para o Estoque :"), cboxFiltroEstoque);
    // FragmentoConsulta switches on these positions: 1 is =, 2 is >, 3 is < and 4 is <>, while 0
    // adds no condition.
    cboxFiltroEstoque->addItems({QStringLiteral("Nenhum"), QStringLiteral("Igual a zero (0)"), QStringLiteral("Maior que zero (0)"),
                                 QStringLiteral("Menor que zero (0)"), QStringLiteral("Diferente de zero(0)")});
    cboxFiltroEstoque->setCurrentIndex(0);
    combo(6, 1, QStringLiteral("Filtro para o Tipo :"), CboxFiltroTipo);
    CboxFiltroTipo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Serviços"), QStringLiteral("Revenda")});
    CboxFiltroTipo->setCurrentIndex(0);
    combo(6, 2, QStringLiteral("Filtro por situação :"), comboSituacao);
    comboSituacao->addItems({QStringLiteral("Nenhum"), QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    comboSituacao->setCurrentIndex(0);
    combo(6, 3, QStringLiteral("Desconto VIP:"), cbDescontoVIP);
    // Only the VIP model uses the group, so the combo stays disabled until rgTipoRelatorioClick
    // sees that model.
    cbDescontoVIP->setEnabled(false);
    // The form starts on kSimples, which has no stock filter, so the pair starts hidden.
    LabelFiltroEstoque->hide();
    cboxFiltroEstoque->hide();
    resize(760, 640);
}

// ---------------------------------------------------------------------- show, models, lookups

void TfParamRelProdutos::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    // With this module on, models 0 to 3 (both plain lists and both stock lists) cannot be picked;
    // the loop counts on them being the first four of the enum.
    if (DMClient && DMClient->bModuloVendas_Externas)
        for (int i = kSimples; i <= kEstoqueResumido; ++i) rgTipoRelatorio->SetItemEnabled(i, false);
    // Every VIP group, refilled on each show.
    cbDescontoVIP->clear();
    // Position 0 stands for "Nenhum" and holds id 0. The combo and the vector are restarted
    // together, otherwise old ids would shift against the new items.
    ListarCampoDescontoVIP.assign(1, 0);
    cbDescontoVIP->addItem(QStringLiteral("Nenhum"));
    if (DMClient2 && DMClient2->SelecionaDescontoVIP(SqlFragment(QStringLiteral("   ")))) {
        TClientDataSet& vip = *DMClient2->cdsDesconto_VIP;
        ListarCampoDescontoVIP.reserve(size_t(vip.RecordCount() + 1));
        for (vip.First(); !vip.Eof(); vip.Next()) {
            // The text and the id are added in the same pass, which keeps the positions equal.
            // Groups with ids 7 and 12 give {0, 7, 12}, so the combo item at index 2 leads to id
            // 12.
            cbDescontoVIP->addItem(vip.FieldByName(QStringLiteral("DESCRICAO")).AsString());
            ListarCampoDescontoVIP.push_back(vip.FieldByName(QStringLiteral("ID")).AsInteger());
        }
    }
    cbDescontoVIP->setCurrentIndex(0);
}

// Adapts the filters to the model. Hiding the stock combo does not clear its choice; that does no
// harm to other models because FragmentoConsulta tests the model again before it reads the combo.
void TfParamRelProdutos::rgTipoRelatorioClick()
{
    const int m = rgTipoRelatorio->ItemIndex();
    LabelFiltroEstoque->setVisible(prprod::comFiltroEstoque(m));
    cboxFiltroEstoque->setVisible(prprod::comFiltroEstoque(m));
    // Sector models preselect the sector order, which keeps the products of a sector next to each
    // other.
    if (prprod::porSetor(m)) rgOrdem->SetItemIndex(kSetorSubSetor);
    cbDescontoVIP->setEnabled(m == kRepresentanteVip);
}

void TfParamRelProdutos::bbLocalizaProdutoClick()
{
    // Any outcome other than a chosen product leaves the code and the description as they were.
    if (controles_estoque::EscolheProduto(this) != controles_estoque::TEscolhaProduto::Produto) return;
    TClientDataSet& p = *DMClient->cdsConsProduto;
    LProdutoDescricao->setText(p.FieldByName(QStringLiteral("DESCRICAOECF")).AsString());
    edtCodigoProduto->setText(p.FieldByName(QStringLiteral("ID")).AsString());
    // Closed only after both fields have been read, since p is the lookup's own dataset and not a
    // copy.
    p.Close();
}

void TfParamRelProdutos::bbLocalizaMarcaClick()
{
    TfConsultaProduto_Marca consulta(this);
    // An empty result skips the block and keeps the previous brand. The two names requested here
    // are the keys read below, so they must change together.
    if (auto m = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("DESCRICAO")})) {
        edtCodigoMarca->setText(QString::number((*m)[QStringLiteral("ID")].toInt()));
        lblMarca->setText((*m)[QStringLiteral("DESCRICAO")].toString());
    }
}

void TfParamRelProdutos::bbLocalizarSetorClick()
{
    // One lookup receives both pairs of controls, so the sector and the sub-sector are chosen
    // together; this is why the sub-sector row has no button of its own.
    LocalizaSetorSubSetor(this, edtCodigoSetor, LSetorDescricao, edtCodigoSubSetor, LSubSetorDescricao);
}

void TfParamRelProdutos::LabelProdutoClick() { LimpaCodigo(edtCodigoProduto, LProdutoDescricao); }
void TfParamRelProdutos::Label10Click() { LimpaCodigo(edtCodigoMarca, lblMarca); }
// Clears the sub-sector with its sector. A code left behind would still add its own condition in
// FragmentoConsulta and narrow a report meant for all sectors.
void TfParamRelProdutos::LabelSetorClick()
{
    LimpaCodigo(edtCodigoSetor, LSetorDescricao);
    LimpaCodigo(edtCodigoSubSetor, LSubSetorDescricao);
}
void TfParamRelProdutos::LabelSubSetorClick() { LimpaCodigo(edtCodigoSubSetor, LSubSetorDescricao); }

// ---------------------------------------------------------------------- fragments

QString TfParamRelProdutos::FragmentoOrdem(int ordem)
{
    // Returns fixed text with no user input in it. The aliases P, PE, PS and PSS must exist in the
    // query that receives it. Most orders add a second key, so that products with an equal price
    // or description still come out in a defined order.
    switch (ordem) {
    case kCodBar: return QStringLiteral(" Order By P.CODBAR, P.DESCRICAOLONGA");
    case kDescricaoCodigo: return QStringLiteral(" Order By P.DESCRICAOLONGA, P.ID ");
    case kDescricaoCodBar: return QStringLiteral(" Order By P.DESCRICAOLONGA, P.CODBAR ");
    // The prices the listings print: the company's (its stock row), the cost order by the cost price.
    case kPrecoVenda: return QStringLiteral(" Order By PE.PRVENDA, P.DESCRICAOLONGA ");
    case kPrecoCusto: return QStringLiteral(" Order By PE.PRCUSTO, P.DESCRICAOLONGA ");
    case kSetorSubSetor: return QStringLiteral(" Order By PS.DESCRICAO, PSS.DESCRICAO, P.DESCRICAOLONGA ");
    // Covers kCodigo and also a group with no item selected.
    default: return QStringLiteral(" Order By P.ID ");
    }
}

// Builds the conditions one by one; a filter left open adds nothing. With product 15 and sector 3
// typed, the result has three conditions: P.ID bound to 15, PE.ID_PRODUTOSETOR bound to 3 and
// PE.ID_EMPRESA bound to the current company.
SqlFragment TfParamRelProdutos::FragmentoConsulta()
{
    const int m = rgTipoRelatorio->ItemIndex();
    SqlFragment q(QStringLiteral(" "));
    if (const auto produto = CodigoFiltro(edtCodigoProduto)) q.andWhere(QStringLiteral("P.ID = ?"), *produto);
    if (const auto marca = CodigoFiltro(edtCodigoMarca)) q.andWhere(QStringLiteral("P.ID_PRODUTO_MARCA = ?"), *marca);
    if (const auto setor = CodigoFiltro(edtCodigoSetor)) q.andWhere(QStringLiteral("PE.ID_PRODUTOSETOR = ?"), *setor);
    if (const auto sub = CodigoFiltro(edtCodigoSubSetor)) q.andWhere(QStringLiteral("PE.ID_PRODUTOSUBSETOR = ?"), *sub);
    // Added whatever the filters are: sector, stock and prices are read from PE, which is tied to
    // a company, and without this condition rows of other companies would come in.
    q.andWhere(QStringLiteral("PE.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    // Position 0 of either combo matches no line here and so does not filter. The values are fixed
    // letters, which is why they are written into the text instead of being bound.
    if (CboxFiltroTipo->currentIndex() == 1) q.sql += QStringLiteral(" and P.SERVICO = 'S' ");
    if (CboxFiltroTipo->currentIndex() == 2) q.sql += QStringLiteral(" and P.SERVICO = 'N' ");
    if (comboSituacao->currentIndex() == 1) q.sql += QStringLiteral(" and P.ATIVO = 'S' ");
    if (comboSituacao->currentIndex() == 2) q.sql += QStringLiteral(" and P.ATIVO = 'N' ");
    // Tests the model and not the visibility of the combo, so a choice made under a stock model is
    // ignored after switching to another one.
    if (prprod::comFiltroEstoque(m)) {
        switch (cboxFiltroEstoque->currentIndex()) {
        case 1: q.sql += QStringLiteral(" and PE.ESTOQUE = 0 "); break;
        case 2: q.sql += QStringLiteral(" and PE.ESTOQUE > 0 "); break;
        case 3: q.sql += QStringLiteral(" and PE.ESTOQUE < 0 "); break;
        case 4: q.sql += QStringLiteral(" and PE.ESTOQUE <> 0 "); break;
        default: break;
        }
    }
    // The plain representatives' list is limited to active products even when comboSituacao is on
    // "Nenhum".
    if (m == kRepresentante) q.sql += QStringLiteral(" and P.ATIVO = 'S' ");
    // IdCombo takes the id at the combo's position in the parallel vector. "Nenhum" leaves the
    // condition out, so the report is not limited to one group. PDESCV is named only for the model
    // that runs the VIP query.
    if (m == kRepresentanteVip && cbDescontoVIP->currentText() != QLatin1String("Nenhum"))
        q.andWhere(QStringLiteral("PDESCV.ID_DESCONTO_VIP = ?"), IdCombo(cbDescontoVIP, ListarCampoDescontoVIP));
    return q;
}

// Has to mirror the branches of GerarConsultaSQL: the two grouped models fill cdsSetorAgrupado,
// and the others, the VIP one included, are read from cdsRelProdutos. A new model with its own
// dataset needs a change in both places.
TClientDataSet* TfParamRelProdutos::DataSetDoModelo() const
{
    const int m = rgTipoRelatorio->ItemIndex();
    return m == kSetorAgrupado || m == kSubSetorAgrupado ? RelClient().cdsSetorAgrupado : RelClient().cdsRelProdutos;
}

void TfParamRelProdutos::GerarConsultaSQL()
{
    const int m = rgTipoRelatorio->ItemIndex();
    const SqlFragment where = FragmentoConsulta();
    const SqlFragment ordem(FragmentoOrdem(rgOrdem->ItemIndex()));
    if (prprod::porSetor(m)) rgOrdem->SetItemIndex(kSetorSubSetor);
    TDMRelClient& rel = RelClient();
    using C = TDMRelClient::CampoSetor;
    bool achou = false;
    // The grouped queries receive the conditions without an order fragment, so rgOrdem does not
    // affect them. The two calls differ only in the second field, which is the sector or the
    // sub-sector.
    if (m == kSetorAgrupado) achou = rel.SelecionaRelSetorAgrupado(C::Setor, C::Setor, where);
    else if (m == kSubSetorAgrupado) achou = rel.SelecionaRelSetorAgrupado(C::Setor, C::SubSetor, where);
    else if (m == kRepresentanteVip) achou = rel.SelecionaRelProdutosEmpresaDescVip(where + ordem);
    else achou = rel.SelecionaRelProdutosEmpresa(where + ordem);
    if (!achou) {
        BringApplicationToFront();
        ShowMessage(prprod::kSemRegistros);
        // Ends the caller as well, so neither an empty preview nor an empty grid opens after the
        // message.
        Abort();
    }
}

// Later tests overwrite earlier ones, so the text names a single filter: Revenda with Ativo gives
// " Tipo situação: Ativos ". This is only a caption; the query applies both conditions.
QString TfParamRelProdutos::TextoFiltro() const
{
    QString s = QStringLiteral("Todos os Tipos");
    if (CboxFiltroTipo->currentIndex() == 1) s = QStringLiteral(" Tipo somente Serviços ");
    if (CboxFiltroTipo->currentIndex() == 2) s = QStringLiteral(" Tipo somente Revenda ");
    if (comboSituacao->currentIndex() == 1) s = QStringLiteral(" Tipo situação: Ativos ");
    if (comboSituacao->currentIndex() == 2) s = QStringLiteral(" Tipo situação: Inativo ");
    return s;
}

// ---------------------------------------------------------------------- actions

void TfParamRelProdutos::bbVisualizarClick()
{
    // No period to check: the query's own empty-result message ends the action.
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    const int m = rgTipoRelatorio->ItemIndex();
    const QString filtro = TextoFiltro();
    // Each case has its own braces because it creates a local report object, and C++ does not let
    // a switch jump past such an initialization. The object lives until its Preview returns.
    switch (m) {
    case kSimples:
    case kDetalhada:
    case kRepresentante:
    case kRepresentanteVip: {
        // One report class serves four models with three layouts: the detailed one, the VIP one,
        // and the simple one shared by kSimples and kRepresentante.
        TfRelProdutosListagem rel(this);
        if (m == kDetalhada) {
            rel.Preview(rel.RLReport(), this);
        } else if (m == kRepresentanteVip) {
            Report& r = rel.RLReportVIP();
            ReportControl& linha = r.control(QStringLiteral("RLLabel52"));
            linha.visible = true;
            linha.caption = QStringLiteral("Clientes VIP - ") + filtro;
            r.control(QStringLiteral("RLLabel44")).caption = prprod::kRepresentantes;
            rel.Preview(r, this);
        } else {
            Report& r = rel.RLReportSimples();
            if (m == kRepresentante) {
                // The representatives' list reuses the simple layout, so the cost and purchase
                // price controls are hidden before the preview; these prices must not reach the
                // printed list.
                for (const char* n : {"RLDBTextPrCusto", "RLDBTextPrCompra", "RLPrCusto", "RLPrCompra"})
                    r.control(QString::fromLatin1(n)).visible = false;
                ReportControl& empresa = r.control(QStringLiteral("RLEmpresa"));
                empresa.visible = true;
                empresa.caption = QStringLiteral("Empresa :") + TfFormBaseRelatorio::CampoEmpresa(QStringLiteral("NOMEFANTASIA"));
                r.control(QStringLiteral("RLTituloSimples")).caption = prprod::kRepresentantes + QStringLiteral(" ") + filtro;
            }
            rel.Preview(r, this);
        }
        break;
    }
    case kEstoqueDetalhado:
    case kEstoqueResumido: {
        TfRelProdutosEstoque rel(this);
        rel.Preview(m == kEstoqueDetalhado ? rel.RLReport() : rel.RLEstoqueResumido(), this);
        break;
    }
    case kSetorDetalhado:
    case kSetorResumido:
    case kSubSetor: {
        TfRelProdutosSetor rel(this);
        // The case labels allow only three models here, so the last branch of the chain can only
        // be kSubSetor.
        rel.Preview(m == kSetorDetalhado ? rel.RLReport() : m == kSetorResumido ? rel.RLSetorResumo() : rel.RLReportSubSetor(), this);
        break;
    }
    case kSetorAgrupado:
    case kSubSetorAgrupado: {
        TfRelSetorAgrupado rel(this);
        rel.Preview(m == kSetorAgrupado ? rel.RLReport() : rel.RLReportSubSetor(), this);
        break;
    }
    // Runs on the same general query as the plain lists; only the report class and its captions
    // differ.
    case kRepresentanteDC: {
        TfRelProdutosListagemDesc_Com rel(this);
        Report& r = rel.RLReport();
        ReportControl& texto = r.control(QStringLiteral("rlTexto"));
        texto.visible = true;
        texto.caption = QStringLiteral("Desconto Comercial - ") + filtro;
        r.control(QStringLiteral("RLTituloSimples")).caption = prprod::kRepresentantes;
        rel.Preview(r, this);
        break;
    }
    case kConsumoMedio: {
        TfRelProdutosConsumoMedio rel(this);
        rel.Preview(rel.RLReport(), this);
        break;
    }
    // Reached when no model is selected; nothing opens.
    default: break;
    }
}

// DataSetDoModelo is asked only after the query has filled the dataset. When nothing is found,
// GerarConsultaSQL has already left and the grid is not shown.
void TfParamRelProdutos::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    MostraGradeExportacao(DataSetDoModelo());
}
