/*
 * Collects the filters of the sales receipt reports on one form, turns them into SQL conditions
 * and opens the report that belongs to the chosen variant. The index of rgModeloRelatorio drives
 * everything: which filters are shown, which query runs, which dataset is checked and which layout
 * is previewed. GerarConsultaSQL builds two fragments from the same controls, consulta_ for the
 * listing itself and resumo_ for the receipt totals and payment types, and runs the listing query.
 * It has to run before the totals, the payment memos or the export grid, because these read the
 * fragments or the shared datasets it leaves filled.
 */
#include "reports/uParamRelCupomVenda.h"

#include "data/ListasConfiguracao.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/Money.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/uConsultaFornecedor.h"
#include "formparts/uConsultaVendedor.h"
#include "reports/ParamRelComum.h"
#include "reports/RelCupomLayouts.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelCupomDetalhadoPeriodo.h"
#include "reports/uRelCupomDetalheSetorProduto.h"
#include "reports/uRelCupomResumidoPeriodo.h"
#include "reports/uRelCupomResumoSetorProduto.h"
#include "reports/uRelCupomResumoVendedor.h"
#include "reports/uRelCupomResumoVendedorFPagto.h"
#include "formparts/EscolhaProduto.h"
#include "shell/base/FormBaseHooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace param_rel_cupom {

// The Sefaz status letters of comboStatusSefaz's items 1 to 7.
const char* const kSefaz[] = {"A", "E", "C", "D", "R", "X", "I"};
// One entry more than kSefaz, as entry 0 is the text for no filter. The combo index is used here
// as it stands, while kSefaz takes the index minus 1: item 3 gives "Cancelada" here and kSefaz[2],
// "C", in the SQL.
const char* const kTextoSefaz[] = {" - Status Sefaz = Todos ",     " - Status Sefaz = Autorizada ", " - Status Sefaz = Em Digitação ",
                                   " - Status Sefaz = Cancelada ", " - Status Sefaz = Denegada ",   " - Status Sefaz = Rejeitada ",
                                   " - Status Sefaz = Contingencia ", " - Status Sefaz = Integra txt Sefaz "};

QString Periodo(const QDate& inicio, const QDate& fim)
{
    // The month is the capital MM in Qt date formats; a lower-case mm is not the month.
    return QStringLiteral("Período de : ") + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
           + fim.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace param_rel_cupom

namespace prc = param_rel_cupom;

// Builds all the controls in one grid: the code rows in 0 to 5, the variants in 6, the captioned
// combos in 7 to 10, the mark-up in 11 and 12 and the two check boxes in 13. The data-driven
// combos stay empty until FormShow.
TfParamRelCupomVenda::TfParamRelCupomVenda(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelCupomVenda"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Cupom de Venda"));
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    // Creates one code row and stores its widgets straight into the form's fields, which are taken
    // by reference. The caption pointer is passed only for rows whose caption has to be hidden
    // later.
    auto linha = [this, grade](int n, const QString& rotulo, bool editavel, QLineEdit*& codigo, QPushButton*& localiza,
                               QLabel*& descricao, QPushButton*& paraTodos, QLabel** caption) {
        const TLinhaCodigo l = AdicionaLinhaCodigo(grade, n, rotulo, editavel);
        codigo = l.codigo;
        localiza = l.localiza;
        descricao = l.descricao;
        paraTodos = l.paraTodos;
        // Finds the caption by its place, so the caption has to sit in column 0 of its row. A null
        // caption skips the grid lookup altogether.
        if (caption) *caption = qobject_cast<QLabel*>(grade->itemAtPosition(n, 0)->widget());
    };
    linha(0, QStringLiteral("Código do Cliente"), true, edtCodigoCliente, bbLocalizaCliente, LClienteDescricao, LabelCliente, nullptr);
    linha(1, QStringLiteral("Código Vendedor(a)"), true, edtCodigoVendedor, bbLocalizaVendedor, LVendedorDescricao, Label4, nullptr);
    linha(2, QStringLiteral("Código do Produto"), true, edtCodigoProduto, bbLocalizaProduto, LProdutoDescricao, LabelProduto, &LProduto);
    linha(3, QStringLiteral("Código do Setor"), true, edtCodigoSetor, bbLocalizarSetor, LSetorDescricao, LabelSetor, &LProdutoSetor);
    QPushButton* semBotao = nullptr;
    // The sub-sector is read-only and has no search of its own: bbLocalizarSetorClick fills it
    // together with the sector. The button the row helper creates is therefore caught in a local
    // variable and hidden.
    linha(4, QStringLiteral("Código do Sub-Setor"), false, edtCodigoSubSetor, semBotao, LSubSetorDescricao, LabelSubSetor,
          &LProdutoSubSetor);
    semBotao->hide();
    linha(5, QStringLiteral("Código do Fornecedor"), true, edtCodigoFornecedor, bbLocalizaFornecedor, LFornecedorDescricao,
          LabelFornecedor, &LFornecedor);
    for (QWidget* w : std::initializer_list<QWidget*>{edtCodigoFornecedor, bbLocalizaFornecedor, LFornecedorDescricao, LabelFornecedor,
                                                      LFornecedor})
        w->hide();
    // The sector's "( * ) Para Todos" resets the sub-sector too.
    connect(LabelSetor, &QPushButton::clicked, this, [this] { LimpaCodigo(edtCodigoSubSetor, LSubSetorDescricao); });
    // The handlers go through RunHandler instead of being connected directly, since Qt does not
    // allow an exception to travel through its signal delivery.
    connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaClienteClick(); }); });
    connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaVendedorClick(); }); });
    connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaProdutoClick(); }); });
    connect(bbLocalizaFornecedor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaFornecedorClick(); }); });
    connect(bbLocalizarSetor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizarSetorClick(); }); });

    rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    // The position of each text is the variant number the rest of the class compares with its k
    // constants, so inserting or moving an item means changing those constants as well.
    rgModeloRelatorio->SetItems({QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
                                 QStringLiteral("Agrupado Vendedor(a)- Tipo de Pagamento"),
                                 QStringLiteral("Agrupado Vendedor(a)- Forma de Pagamento"),
                                 QStringLiteral("Agrupado Vendedor(a)- Cupom de Venda"),
                                 QStringLiteral("Agrupado Setor do Produto Resumido"),
                                 QStringLiteral("Agrupado Setor do Produto Detalhado"),
                                 QStringLiteral("Agrupado Sub-Setor do Produto Resumido"),
                                 QStringLiteral("Agrupado Sub-Setor do Produto Detalhado"),
                                 QStringLiteral("Notas que não foram geradas o XML da NF-e"),
                                 QStringLiteral("Notas geradas o XML da NF-e e não transmitidas"),
                                 QStringLiteral("Notas Transmitidas para o Sefaz (Autorizadas)"),
                                 QStringLiteral("Cupons Agrupados por Hora"), QStringLiteral("Cupons Agrupados por Dia"),
                                 QStringLiteral("Cupons Agrupados por Dia da Semana"),
                                 QStringLiteral("Cupons Agrupados por Data Listagem Simples")});
    rgModeloRelatorio->SetColumns(2);
    // Selected before the click is connected, because the handler touches combos and check boxes
    // that are only created further down. The matching visibility is applied by the explicit call
    // at the end of the constructor.
    rgModeloRelatorio->SetItemIndex(0);
    grade->addWidget(rgModeloRelatorio, 6, 0, 1, 4);
    connect(rgModeloRelatorio, &TRadioGroup::Click, this, [this] { RunHandler([this] { rgModeloRelatorioClick(); }); });

    // Puts the caption at row l and the combo right below it at l + 1, so each band of combos
    // takes two rows: 7 and 8, then 9 and 10. The caption is returned for the callers that must
    // hide it along with its combo.
    auto combo = [this, grade](int l, int c, const QString& rotulo, QComboBox*& cb) {
        auto* lb = new QLabel(rotulo, pnlFiltros);
        grade->addWidget(lb, l, c);
        cb = new QComboBox(pnlFiltros);
        grade->addWidget(cb, l + 1, c);
        return lb;
    };
    combo(7, 0, QStringLiteral("Filtro Status Cupom:"), cboxFiltro);
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cupom Aberto"), QStringLiteral("Cupom Fechado")});
    combo(7, 1, QStringLiteral("Filtro Status Sefaz:"), comboStatusSefaz);
    // The items after "Nenhum" follow the order of kSefaz and kTextoSefaz, which are read by this
    // combo's index. The three lists have to change together.
    comboStatusSefaz->addItems({QStringLiteral("Nenhum"), QStringLiteral("Autorizada"), QStringLiteral("Em Digitação"),
                                QStringLiteral("Cancelada"), QStringLiteral("Denegada"), QStringLiteral("Rejeitada"),
                                QStringLiteral("Contingencia"), QStringLiteral("Integra txt Sefaz")});
    comboStatusSefaz->setCurrentIndex(0);
    Label5 = combo(7, 2, QStringLiteral("Filtro por Municipios:"), cboxMunicipios);
    combo(9, 0, QStringLiteral("Filtro por Forma Pagto:"), ComboFormaPagto);
    Label7 = combo(9, 1, QStringLiteral("Filtro por Região:"), comboRegiao);
    Label8 = combo(9, 2, QStringLiteral("Filtro por Tipo de Cliente:"), comboTipoCliente);

    cboxMarkup = new QCheckBox(QStringLiteral("Filtrar por Mark-up"), pnlFiltros);
    grade->addWidget(cboxMarkup, 11, 0);
    auto* markup = new QHBoxLayout;
    lblMarkupInicio = new QLabel(QStringLiteral("Mark-Up entre "), pnlFiltros);
    // The defaults are written with a decimal comma, the form ValorMarkup expects, and are wide
    // enough to be narrowed by the user from either end.
    edtMarkupInicio = new QLineEdit(QStringLiteral("-500,0"), pnlFiltros);
    lblMarkupMeio = new QLabel(QStringLiteral("%  e  "), pnlFiltros);
    edtMarkupFim = new QLineEdit(QStringLiteral("1000,0"), pnlFiltros);
    lblMarkupFim = new QLabel(QStringLiteral("% "), pnlFiltros);
    for (QLineEdit* e : {edtMarkupInicio, edtMarkupFim}) e->setMaximumWidth(80);
    for (QWidget* w : std::initializer_list<QWidget*>{lblMarkupInicio, edtMarkupInicio, lblMarkupMeio, edtMarkupFim, lblMarkupFim})
        markup->addWidget(w);
    markup->addStretch(1);
    grade->addLayout(markup, 11, 1, 1, 2);
    cboxMarkupTiraDoRel = new QCheckBox(QStringLiteral("Tirar Mark-Up acima do Relatório"), pnlFiltros);
    grade->addWidget(cboxMarkupTiraDoRel, 12, 1, 1, 2);
    connect(cboxMarkup, &QCheckBox::clicked, this, [this] { RunHandler([this] { cboxMarkupClick(); }); });
    cbCancelado = new QCheckBox(QStringLiteral("Mostrar Cupons cancelados no PDV"), pnlFiltros);
    grade->addWidget(cbCancelado, 13, 0, 1, 2);
    cbDT_CAIXA = new QCheckBox(QStringLiteral("Consultar usando a data do caixa"), pnlFiltros);
    grade->addWidget(cbDT_CAIXA, 13, 2, 1, 2);
    cboxMarkupClick();
    // Brings the filters in line with variant 0 once every widget exists. It must stay after the
    // last control it shows or hides has been created.
    rgModeloRelatorioClick();
    resize(760, 696);
}

// ---------------------------------------------------------------------- what each variant carries

bool TfParamRelCupomVenda::AceitaClienteRegiao(int v)
{
    // True for the variants that can be filtered by municipality and region. The five others group
    // by seller and payment or by hour, day and weekday. The client code is not bound by this test
    // and applies to every variant.
    return v != kVendedorTipoPagto && v != kVendedorFormaPagto && v != kPorHora && v != kPorDia && v != kPorDiaSemana;
}

// The detailed listing takes a product and a mark-up but no sector. The range test needs the four
// sector and sub-sector constants to be consecutive; a new variant numbered between them would
// pick up these filters as well.
bool TfParamRelCupomVenda::AceitaProduto(int v) { return v == kListagemDetalhada || (v >= kSetorResumido && v <= kSubSetorDetalhado); }

bool TfParamRelCupomVenda::AceitaSetor(int v) { return v >= kSetorResumido && v <= kSubSetorDetalhado; }

// Gives the dataset that holds the result of a variant. It has to agree with the switch at the end
// of GerarConsultaSQL, otherwise the check and the export grid would look at rows of another
// report. Hour, day and weekday share one dataset, and the variants not named here share
// cdsCupomRel with the totals query of EscreveTotais.
TClientDataSet* TfParamRelCupomVenda::DataSetDoModelo(int v)
{
    TDMRelClient& rel = RelClient();
    switch (v) {
    case kListagemDetalhada: return rel.cdsCupomVendaDetalhado;
    case kVendedorTipoPagto: return rel.cdsResumoCupomVendedor;
    case kVendedorFormaPagto: return rel.cdsResumoCupomVendedorFPagto;
    case kSetorResumido: return rel.cdsCupomVendaSetorResumo;
    case kSetorDetalhado: return rel.cdsCupomVendaSetorDetalhe;
    case kSubSetorResumido: return rel.cdsCupomVendaSubSetorResumo;
    case kSubSetorDetalhado: return rel.cdsCupomVendaSubSetorDetalhe;
    case kPorHora:
    case kPorDia:
    case kPorDiaSemana: return rel.cdsRelCupomHora;
    default: return DMClient->cdsCupomRel;
    }
}

// Shows only the filters the chosen variant can use. Hiding a control does not clear it: a product
// code typed for one variant is still there after a switch, which is why GerarConsultaSQL asks the
// same Aceita functions again before it uses a value.
void TfParamRelCupomVenda::rgModeloRelatorioClick()
{
    const int v = rgModeloRelatorio->ItemIndex();
    const bool produto = AceitaProduto(v), setor = AceitaSetor(v);
    for (QWidget* w : std::initializer_list<QWidget*>{LProduto, edtCodigoProduto, bbLocalizaProduto, LProdutoDescricao, LabelProduto})
        w->setVisible(produto);
    for (QWidget* w : std::initializer_list<QWidget*>{LProdutoSetor, edtCodigoSetor, bbLocalizarSetor, LSetorDescricao, LabelSetor,
                                                      LProdutoSubSetor, edtCodigoSubSetor, LSubSetorDescricao, LabelSubSetor})
        w->setVisible(setor);
    const bool cliente = AceitaClienteRegiao(v);
    Label5->setVisible(cliente);
    cboxMunicipios->setVisible(cliente);
    Label7->setVisible(cliente);
    comboRegiao->setVisible(cliente);
    const bool tipo = v == kListagemSimples || v == kListagemDetalhada;
    Label8->setVisible(tipo);
    comboTipoCliente->setVisible(tipo);
    cboxMarkup->setVisible(produto);
    // Must come after cboxMarkup has been shown or hidden, since the range fields depend on that
    // state as well as on the tick.
    cboxMarkupClick();
}

void TfParamRelCupomVenda::cboxMarkupClick()
{
    // Tests isHidden and not isVisible, because a child of a form that is not on screen yet is
    // never visible even when nobody has hidden it. A ticked box that the variant hides counts as
    // off here.
    const bool on = cboxMarkup->isChecked() && !cboxMarkup->isHidden();
    for (QWidget* w : std::initializer_list<QWidget*>{lblMarkupInicio, edtMarkupInicio, lblMarkupMeio, edtMarkupFim, lblMarkupFim,
                                                      cboxMarkupTiraDoRel})
        w->setVisible(on);
}

// ---------------------------------------------------------------------- show and lookups

void TfParamRelCupomVenda::FormShow()
{
    // The combos are loaded on each show, with the company DMClient holds at that moment, because
    // the payment forms and the regions depend on the company.
    TfFormBaseParamRelatorio::FormShow();
    PreencheCombo(cboxMunicipios, ListasConfiguracao::Municipios(), ListarCampoMunicipio, true);
    PreencheCombo(ComboFormaPagto, ListasConfiguracao::FormasPagamento(DMClient->idEmpresa_DM, false), ListarCampoFormaPagto);
    PreencheCombo(comboRegiao, ListasConfiguracao::RegioesVendedor(DMClient->idEmpresa_DM), ListarCampoRegiao);
    PreencheCombo(comboTipoCliente, ListasConfiguracao::TiposCliente(), ListarTiposCliente);
    // Item 2 is "Cupom Fechado", so the form opens limited to validated receipts.
    cboxFiltro->setCurrentIndex(2);
}

// Leaves the code and the name untouched when the search ends without a choice; the two are always
// set together so that the name shown belongs to the code.
void TfParamRelCupomVenda::bbLocalizaClienteClick()
{
    if (auto c = EscolheCliente(this)) {
        edtCodigoCliente->setText(QString::number((*c)[QStringLiteral("ID")].toInt()));
        LClienteDescricao->setText((*c)[QStringLiteral("NOME")].toString());
    }
}

// The search form is a local object, gone when the handler returns. The two values needed are
// taken from the row handed back by Escolhe, where an empty result means that nothing was chosen.
void TfParamRelCupomVenda::bbLocalizaVendedorClick()
{
    TfConsultaVendedor consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOME")})) {
        edtCodigoVendedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        LVendedorDescricao->setText((*v)[QStringLiteral("NOME")].toString());
    }
}

void TfParamRelCupomVenda::bbLocalizaProdutoClick()
{
    // Any outcome other than a product leaves the filter as it was. The product itself is not
    // returned: it is read from the current record of the shared cdsConsProduto, so nothing may
    // move that dataset between the search and the two reads.
    if (controles_estoque::EscolheProduto(this) != controles_estoque::TEscolhaProduto::Produto) return;
    TClientDataSet& p = *DMClient->cdsConsProduto;
    edtCodigoProduto->setText(p.FieldByName(QStringLiteral("ID")).AsString());
    LProdutoDescricao->setText(p.FieldByName(QStringLiteral("DESCRICAOECF")).AsString());
}

void TfParamRelCupomVenda::bbLocalizaFornecedorClick()
{
    TfConsultaFornecedor consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA")})) {
        edtCodigoFornecedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        LFornecedorDescricao->setText((*v)[QStringLiteral("NOMEFANTASIA")].toString());
    }
}

void TfParamRelCupomVenda::bbLocalizarSetorClick()
{
    // One search serves both levels, which is why all four controls are passed.
    LocalizaSetorSubSetor(this, edtCodigoSetor, LSetorDescricao, edtCodigoSubSetor, LSubSetorDescricao);
}

// ---------------------------------------------------------------------- fragments

double TfParamRelCupomVenda::ValorMarkup(QLineEdit* edit)
{
    QString t = edit->text().trimmed();
    // The thousands dots have to go before the comma becomes the decimal point. "1.000,5" turns
    // into "1000,5" and then "1000.5"; in the opposite order both marks would be dots and the
    // result would be 10005.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A failed conversion yields 0, which is a valid mark-up, so the run is aborted instead of
    // filtering by it. An empty field ends up here too.
    if (!ok) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... o Mark-Up informado \"%1\" não é um número.").arg(edit->text().trimmed()));
        edit->setFocus();
        Abort();
    }
    return v;
}

// Builds both fragments before any query runs, then selects the listing. An invalid mark-up aborts
// while the first fragment is still a local value, so consulta_ and resumo_ keep what they had
// from the previous run.
void TfParamRelCupomVenda::GerarConsultaSQL()
{
    const int v = rgModeloRelatorio->ItemIndex();
    const auto cliente = CodigoFiltro(edtCodigoCliente);
    const auto vendedor = CodigoFiltro(edtCodigoVendedor);
    // Filters the variant does not take are forced to 0, which stands for no filter. Their combos
    // may be hidden yet still hold an earlier choice, and the alias C for the client is used only
    // where these filters are accepted.
    const bool clienteRegiao = AceitaClienteRegiao(v);
    const int municipio = clienteRegiao ? IdCombo(cboxMunicipios, ListarCampoMunicipio) : 0;
    const int forma = IdCombo(ComboFormaPagto, ListarCampoFormaPagto);
    const int regiao = clienteRegiao ? IdCombo(comboRegiao, ListarCampoRegiao) : 0;
    const int tipo = v == kListagemSimples || v == kListagemDetalhada ? IdCombo(comboTipoCliente, ListarTiposCliente) : 0;
    const int sefaz = comboStatusSefaz->currentIndex();
    const int empresa = DMClient->idEmpresa_DM;
    SqlFragment status;
    if (cboxFiltro->currentIndex() == 1) status.sql = QStringLiteral(" and Upper(CU.VALIDADO) <> 'S' ");
    if (cboxFiltro->currentIndex() == 2) status.sql = QStringLiteral(" and Upper(CU.VALIDADO) = 'S' ");
    // One of the two letters is always applied, so the tick swaps the set of receipts instead of
    // widening it: ticked lists only the cancelled ones, unticked only the others.
    const QString cancelado = cbCancelado->isChecked() ? QStringLiteral("S") : QStringLiteral("N");

    // The fragment carries its ? marks and their values together, so each condition is added along
    // with its value and the order of the values follows the text. It is an addition to a query
    // kept elsewhere, which has to provide the aliases CU, C, P and Pe used below.
    SqlFragment q(QStringLiteral(" "));
    q.andWhere(QStringLiteral("CU.ID_EMPRESA = ?"), empresa);
    if (cliente) q.andWhere(QStringLiteral("CU.ID_Cliente = ?"), *cliente);
    if (vendedor) q.andWhere(QStringLiteral("CU.ID_Vendedor = ?"), *vendedor);
    if (municipio > 0) q.andWhere(QStringLiteral("C.ID_MUNICIPIO = ?"), municipio);
    if (forma > 0) q.andWhere(QStringLiteral("CU.ID_FORMAPAGAMENTO = ?"), forma);
    if (regiao > 0) q.append(TDMRelClient::CondicaoRegiaoCupom(regiao));
    if (tipo > 0) q.andWhere(QStringLiteral("C.ID_CLIENTETIPO = ?"), tipo);
    q.sql += QStringLiteral(" and CU.PDV_CANCELADO = '%1'").arg(cancelado);
    q.sql += QStringLiteral(" and cu.TIPO_OPERACAO = 'C' ");
    // The bounds keep "Nenhum" (0) and an empty combo (-1) away from the array; item 1 reads
    // kSefaz[0].
    if (sefaz >= 1 && sefaz <= 7) q.sql += QStringLiteral(" and Upper(CU.NFE_SITUACAO) = '%1'").arg(QLatin1String(prc::kSefaz[sefaz - 1]));
    if (AceitaProduto(v)) {
        if (const auto produto = CodigoFiltro(edtCodigoProduto)) q.andWhere(QStringLiteral("P.ID = ?"), *produto);
    }
    if (AceitaSetor(v)) {
        if (const auto setor = CodigoFiltro(edtCodigoSetor)) q.andWhere(QStringLiteral("Pe.ID_PRODUTOSETOR = ?"), *setor);
        if (const auto sub = CodigoFiltro(edtCodigoSubSetor)) q.andWhere(QStringLiteral("Pe.ID_PRODUTOSUBSETOR = ?"), *sub);
    }
    q.append(status);
    // The tick alone is not enough, because the box keeps it while hidden. BETWEEN includes both
    // ends: with 10 and 20, a product at exactly 20 is listed, and with the option to take the
    // range out it is left out.
    if (AceitaProduto(v) && cboxMarkup->isChecked()) {
        const double inicio = ValorMarkup(edtMarkupInicio), fim = ValorMarkup(edtMarkupFim);
        q.append(SqlFragment(cboxMarkupTiraDoRel->isChecked() ? QStringLiteral(" and  (P.MARK_UP NOT BETWEEN ? and ?) ")
                                                              : QStringLiteral(" and  (P.MARK_UP BETWEEN ? and ?) "),
                             {inicio, fim}));
    }
    // The three NF-e variants run the same listing as the simple one and differ only by these
    // conditions. A receipt with the XML generated counts as not transmitted both when the sent
    // mark is null and when it is 'N'.
    if (v == kXmlNaoGerado) q.sql += QStringLiteral(" and CU.XMLNFEGERADO is null ");
    if (v == kXmlNaoTransmitido)
        q.sql += QStringLiteral(" and (CU.XMLNFEGERADO = 'S' and (CU.XMLNFEENVIADO is null or CU.XMLNFEENVIADO = 'N')) ");
    if (v == kTransmitidas) q.sql += QStringLiteral(" and cu.nfe_situacao = 'A' ");
    consulta_ = q;

    // The totals and the payment types: the whole receipts the listing shows, so every condition
    // of the listing holds for them; the conditions on items (product, sector, mark-up) keep a
    // receipt that has at least one such item.
    SqlFragment r(QStringLiteral(" "));
    r.andWhere(QStringLiteral("CU.ID_EMPRESA = ?"), empresa);
    r.append(status);
    if (sefaz >= 1 && sefaz <= 7) r.sql += QStringLiteral(" and CU.nfe_situacao = '%1' ").arg(QLatin1String(prc::kSefaz[sefaz - 1]));
    if (cliente) r.andWhere(QStringLiteral("CU.ID_Cliente = ?"), *cliente);
    if (vendedor) r.andWhere(QStringLiteral("CU.ID_Vendedor = ?"), *vendedor);
    if (forma > 0) r.andWhere(QStringLiteral("CU.ID_FORMAPAGAMENTO = ?"), forma);
    // The listing tests the municipality on its joined client table; here the same test becomes an
    // exists, tied to the receipt by client and company.
    if (municipio > 0)
        r.andWhere(QStringLiteral("exists (select 1 from CLIENTE CX where CX.ID = CU.ID_CLIENTE and CX.ID_EMPRESA = CU.ID_EMPRESA "
                                  "and CX.ID_MUNICIPIO = ?)"),
                   municipio);
    if (v != kVendedorTipoPagto) {
        if (regiao > 0) r.append(TDMRelClient::CondicaoRegiaoCupom(regiao));
        if (tipo > 0) r.append(TDMRelClient::CondicaoTipoClienteCupom(tipo));
    }
    // Item conditions are gathered apart first, so that the subquery is written only when there is
    // at least one. The X aliases keep them from clashing with the tables of the outer query.
    SqlFragment itens;
    if (AceitaProduto(v)) {
        if (const auto produto = CodigoFiltro(edtCodigoProduto)) itens.andWhere(QStringLiteral("XI.ID_PRODUTO = ?"), *produto);
        if (cboxMarkup->isChecked()) {
            const double inicio = ValorMarkup(edtMarkupInicio), fim = ValorMarkup(edtMarkupFim);
            itens.append(SqlFragment(cboxMarkupTiraDoRel->isChecked() ? QStringLiteral(" and (XP.MARK_UP NOT BETWEEN ? and ?) ")
                                                                      : QStringLiteral(" and (XP.MARK_UP BETWEEN ? and ?) "),
                                     {inicio, fim}));
        }
    }
    if (AceitaSetor(v)) {
        if (const auto setor = CodigoFiltro(edtCodigoSetor)) itens.andWhere(QStringLiteral("XE.ID_PRODUTOSETOR = ?"), *setor);
        if (const auto sub = CodigoFiltro(edtCodigoSubSetor)) itens.andWhere(QStringLiteral("XE.ID_PRODUTOSUBSETOR = ?"), *sub);
    }
    // All the conditions sit in one exists, so a single item has to meet them all: product 15 in
    // sector 3 is not satisfied by one item of product 15 and another of sector 3. With the range
    // 10 to 20 taken out, a receipt with items at 15 and 30 stays because of the 30, and its total
    // still includes the item at 15.
    if (!itens.sql.trimmed().isEmpty()) {
        r.sql += QStringLiteral(" and exists (select 1 from CUPOMITEM XI inner join PRODUTO XP on XP.ID = XI.ID_PRODUTO "
                                "inner join PRODUTOESTOQUE XE on XE.ID_PRODUTO = XI.ID_PRODUTO and XE.ID_EMPRESA = XI.ID_EMPRESA "
                                "where XI.IDCUPOM = CU.IDCUPOM and XI.ID_EMPRESA = CU.ID_EMPRESA");
        r.append(itens);
        r.sql += QStringLiteral(")");
    }
    r.sql += QStringLiteral(" and cu.pdv_cancelado = '%1' ").arg(cancelado);
    r.sql += QStringLiteral(" and cu.TIPO_OPERACAO = 'C' ");
    if (v == kXmlNaoGerado) r.sql += QStringLiteral(" and CU.XMLNFEGERADO is null ");
    if (v == kXmlNaoTransmitido)
        r.sql += QStringLiteral(" and (CU.XMLNFEGERADO = 'S' and (CU.XMLNFEENVIADO is null or CU.XMLNFEENVIADO = 'N')) ");
    if (v == kTransmitidas) r.sql += QStringLiteral(" and cu.nfe_situacao = 'A' ");
    resumo_ = r;

    const QDate ini = DataInicio(), fim = DataFim();
    // Tells the queries to use the cash register date instead of the receipt's. The totals and the
    // payment types must be given the same choice, or they would cover other receipts than the
    // listing.
    const bool caixa = cbDT_CAIXA->isChecked();
    TDMRelClient& rel = RelClient();
    // Each branch fills the dataset that DataSetDoModelo names for the same variant, and a new
    // variant needs an entry in both places. Only consulta_ is used here; resumo_ waits for the
    // preview.
    switch (v) {
    case kListagemDetalhada: rel.SelecionaRelCupomItemDetalhado(ini, fim, consulta_, caixa); break;
    case kVendedorTipoPagto: rel.SelecionaRelCupomResumoVendedor(ini, fim, consulta_, caixa); break;
    case kVendedorFormaPagto: rel.SelecionaRelCupomResumoVendedorFPagto(ini, fim, consulta_, caixa); break;
    case kSetorResumido: rel.SelecionaRelCupomResumoSetorProduto(ini, fim, consulta_, caixa); break;
    case kSetorDetalhado: rel.SelecionaRelCupomDetalheSetorProduto(ini, fim, consulta_, caixa); break;
    case kSubSetorResumido: rel.SelecionaRelCupomResumoSubSetorProduto(ini, fim, consulta_, caixa); break;
    case kSubSetorDetalhado: rel.SelecionaRelCupomDetalheSubSetorProduto(ini, fim, consulta_, caixa); break;
    case kPorHora: rel.SelecionaRelCupomResumoHora(ini, fim, consulta_, caixa); break;
    case kPorDia: rel.SelecionaRelCupomResumoDia(ini, fim, consulta_, caixa); break;
    case kPorDiaSemana: rel.SelecionaRelCupomResumoDiaSemana(ini, fim, consulta_, caixa); break;
    default: {
        // The numbers are column positions in the select of RelCupomRelatorio, so adding or moving
        // columns there changes this order without any error.
        QString ordem = QStringLiteral(" Order By 9, 1, 42 ");
        // The seller's code follows the name so that two sellers with the same name do not get
        // their receipts mixed within the group.
        if (v == kVendedorCupom) ordem = QStringLiteral(" Order By V.NOME, CU.ID_VENDEDOR, CU.DATA, CU.IDCUPOM ");
        if (v == kPorData) ordem = QStringLiteral(" Order By CU.DATA, CU.IDCUPOM ");
        DMClient->RelCupomRelatorio(ini, fim, consulta_, SqlFragment(ordem), caixa);
        break;
    }
    }
}

// Both getters hand out copies, and these have content only after GerarConsultaSQL has run; later
// changes to the controls do not reach them until it runs again.
SqlFragment TfParamRelCupomVenda::FragmentoConsulta() const { return consulta_; }
SqlFragment TfParamRelCupomVenda::FragmentoResumo() const { return resumo_; }

// Describes the filters for the report header. It reads the controls and not the fragments, so it
// has to be called while they still hold the values the query was built from.
QString TfParamRelCupomVenda::TextoDescricao() const
{
    QString s = prc::Periodo(DataInicio(), DataFim());
    s += DescricaoFiltros(QString(),
                          {{QStringLiteral(" -- Filtro por Municipio = "), TextoCombo(cboxMunicipios)},
                           {QStringLiteral(" -- Filtro por Forma de Pagamento = "), TextoCombo(ComboFormaPagto)},
                           {QStringLiteral(" -- Filtro por Região = "), TextoCombo(comboRegiao)},
                           {QStringLiteral(" -- Filtro por Tipo de Cliente = "), TextoCombo(comboTipoCliente)}},
                          QString());
    switch (cboxFiltro->currentIndex()) {
    case 1: s += QStringLiteral(" - Status Cupom = Aberto "); break;
    case 2: s += QStringLiteral(" - Status Cupom = Fechado "); break;
    default: s += QStringLiteral(" - Status Cupom = Aberto e Fechado "); break;
    }
    // Keeps the index inside the eight texts even when the combo has no current item, where Qt
    // gives -1.
    const int sefaz = std::clamp(comboStatusSefaz->currentIndex(), 0, 7);
    // These texts have accented letters, hence fromUtf8; the status letters in the SQL are plain
    // ASCII and can go through QLatin1String.
    s += QString::fromUtf8(prc::kTextoSefaz[sefaz]);
    // An asterisk in a code field stands for all, so only another text is worth printing. The code
    // is printed, not the name beside it.
    if (edtCodigoCliente->text().trimmed() != QLatin1String("*")) s += QStringLiteral(" | Cliente = ") + edtCodigoCliente->text().trimmed();
    if (edtCodigoVendedor->text().trimmed() != QLatin1String("*"))
        s += QStringLiteral(" | Vendedor(a) = ") + edtCodigoVendedor->text().trimmed();
    if (ComboFormaPagto->currentIndex() > 0) s += QStringLiteral(" | Forma de Pagamento(a) = ") + TextoCombo(ComboFormaPagto);
    if (comboRegiao->currentIndex() > 0) s += QStringLiteral(" | Região = ") + TextoCombo(comboRegiao);
    if (comboTipoCliente->currentIndex() > 0) s += QStringLiteral(" | Tipo do Cliente = ") + TextoCombo(comboTipoCliente);
    if (cbCancelado->isChecked()) s += QStringLiteral(" | Somente cupons cancelados");
    return s;
}

// ---------------------------------------------------------------------- totals

void TfParamRelCupomVenda::SomarTotaisVendasDataSet(TClientDataSet* oDataSet, Money& dBruto, Money& dDesconto, Money& dAcrescimo,
                                                    Money& dLiquido, Money& dTroco, Money& dCusto, Money& dQuantidade,
                                                    Money& dTrocasDevolucoes)
{
    // Cleared before the early return, so the caller gets zeros for a null or closed dataset and
    // never sums left over from an earlier report.
    dBruto = dDesconto = dAcrescimo = dLiquido = dTroco = dCusto = dQuantidade = dTrocasDevolucoes = Money();
    if (!oDataSet || !oDataSet->Active()) return;
    // Puts the dataset back on its first record and reconnects the controls on every way out,
    // including an exception in the middle of the loop. Without it the bound controls could stay
    // frozen.
    struct Volta {
        TClientDataSet* ds;
        ~Volta()
        {
            ds->First();
            ds->EnableControls();
        }
    } volta{oDataSet};
    oDataSet->DisableControls();
    // A column the dataset lacks and a null value both count as zero, so the same sum works for
    // queries that do not bring all eight columns.
    auto v = [oDataSet](const char* c) {
        TField* f = oDataSet->FindField(QString::fromLatin1(c));
        return f && !f->IsNull() ? f->AsMoney() : Money();
    };
    for (oDataSet->First(); !oDataSet->Eof(); oDataSet->Next()) {
        dBruto += v("TOTALBRUTO");
        dDesconto += v("DESCONTO");
        dAcrescimo += v("ACRESCIMO");
        dLiquido += v("TOTALLIQUIDO");
        dTroco += v("TROCO");
        dCusto += v("TOTALCUSTO");
        dTrocasDevolucoes += v("TOTALTROCA");
        dQuantidade += v("QUANTIDADEPECAS");
    }
}

// Fills the total captions and hands net, returned goods and cost back through the references,
// which the callers point at fields of the report; it therefore has to run before Preview. The
// cost is summed even when comCusto is false, and only its two captions are skipped.
void TfParamRelCupomVenda::EscreveTotais(Report& r, bool comCusto, Money& liquido, Money& troca, Money& custo)
{
    // Reopens cdsCupomRel with the totals fragment and no ordering, replacing its rows. That suits
    // the detailed and seller variants, whose listings live in other datasets; a variant that
    // prints from cdsCupomRel would lose its rows here.
    DMClient->RelCupomRelatorio(DataInicio(), DataFim(), resumo_, SqlFragment(), cbDT_CAIXA->isChecked());
    Money bruto, desconto, acrescimo, troco, pecas;
    SomarTotaisVendasDataSet(DMClient->cdsCupomRel, bruto, desconto, acrescimo, liquido, troco, custo, pecas, troca);
    r.control(QStringLiteral("rlTotalBruto")).caption = rel_cupom::Reais(bruto);
    r.control(QStringLiteral("rlTotalAcrescimo")).caption = rel_cupom::Reais(acrescimo);
    r.control(QStringLiteral("rlTaxaAcresc")).caption = rel_cupom::TextoPorcentagem(acrescimo, bruto);
    r.control(QStringLiteral("rlTotalDesconto")).caption = rel_cupom::Reais(desconto);
    r.control(QStringLiteral("rlTaxaDesc")).caption = rel_cupom::TextoPorcentagem(desconto, bruto);
    r.control(QStringLiteral("rlTotalLiquido")).caption = rel_cupom::Reais(liquido);
    r.control(QStringLiteral("rlTotalTroco")).caption = rel_cupom::Reais(troco);
    r.control(QStringLiteral("rlTotalTrocaDevolucao")).caption = rel_cupom::Reais(troca);
    if (comCusto) {
        r.control(QStringLiteral("rlCusto")).caption = rel_cupom::Reais(custo);
        r.control(QStringLiteral("rlPecas")).caption = FormatCurr(QStringLiteral("0.0"), pecas);
    }
}

// Writes the payment types into two parallel memos, one for the descriptions and one for the
// values. larguraTexto is the width given to the description, 35 or 50 depending on the layout,
// and the values take 18.
void TfParamRelCupomVenda::ResumoTiposPagamento(Report& r, const QString& memoTexto, const QString& memoValor, int larguraTexto)
{
    // The region, when chosen, is an exists condition of the fragment: each payment line once.
    DMClient->SelecionaCupomPagamentosPeriodo(DataInicio(), DataFim(), resumo_, true, cbDT_CAIXA->isChecked());
    PreencheMemosTipoPagamento(r.control(memoTexto), r.control(memoValor),
                               {{QStringLiteral("     Tipo de Pagamento "), QStringLiteral("   Valor ")}}, *DMClient->sds_Con_2Camadas,
                               QStringLiteral("DESCRICAO"), QStringLiteral("VALORPAGTO"), larguraTexto, 18);
}

// ---------------------------------------------------------------------- actions

void TfParamRelCupomVenda::bbVisualizarClick()
{
    // The base step comes first and the query runs under the wait indication. The result is
    // checked before any report object is created.
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    const int v = rgModeloRelatorio->ItemIndex();
    const QString descricao = TextoDescricao();
    VerificaResultado(DataSetDoModelo(v));
    // Two ways to place the same description: layouts with a memo get it as an added line, the
    // others as the caption of a label. Both lambdas hold it by reference, which is fine because
    // they do not outlive this method.
    auto novaLinha = [&descricao](Report& r, const QString& memo) { r.control(memo).lines << descricao; };
    auto caption = [&descricao](Report& r, const QString& nome) { r.control(nome).caption = descricao; };
    switch (v) {
    case kListagemSimples:
    case kVendedorCupom:
    case kXmlNaoGerado:
    case kXmlNaoTransmitido:
    case kTransmitidas:
    case kPorData: {
        // One report class carries the four layouts of these variants, and r is pointed at the one
        // to print. The object is local, so r is valid only inside this case and Preview must be
        // called before it ends.
        TfRelCupomResumidoPeriodo rel(this);
        Report* r = &rel.RLReport();
        if (v == kListagemSimples) {
            novaLinha(*r, QStringLiteral("RLPeriodo"));
            ResumoTiposPagamento(*r, QStringLiteral("RLMemo"), QStringLiteral("RLMemoValor"), 35);
        } else if (v == kVendedorCupom) {
            r = &rel.RLReportAgrupaVendedor();
            caption(*r, QStringLiteral("RLPeriodoAgrupaVendedor"));
            ResumoTiposPagamento(*r, QStringLiteral("RLMemoAgrupaVendedor"), QStringLiteral("RLMemoValorAgrupaVendedor"), 35);
        } else if (v == kPorData) {
            r = &rel.RLCupomAgrupadoDia();
            novaLinha(*r, QStringLiteral("RLMemo6"));
            ResumoTiposPagamento(*r, QStringLiteral("RLMemo7"), QStringLiteral("RLMemo8"), 35);
            // The grouped layout receives the conditions, the date choice and the period as
            // fields, and they have to be set before Preview. They are the same values the payment
            // types above were selected with.
            rel.sSqlComplemento = resumo_;
            rel.bDataCaixa = cbDT_CAIXA->isChecked();
            rel.dInicio = DataInicio();
            rel.dFim = DataFim();
        } else {
            r = &rel.rlControleNFe();
            caption(*r, QStringLiteral("RLLabel50"));
            // The three NF-e variants share this layout and title; only the description and the
            // rows tell them apart.
            r->control(QStringLiteral("RLLabel13")).caption = QStringLiteral("Relatório de Cupom de Venda Resumido - Controle do XML da NF-e");
            ResumoTiposPagamento(*r, QStringLiteral("RLMemo1"), QStringLiteral("RLMemo2"), 35);
        }
        rel.Preview(*r, this);
        break;
    }
    case kListagemDetalhada: {
        TfRelCupomDetalhadoPeriodo rel(this);
        Report& r = rel.RLReport();
        novaLinha(r, QStringLiteral("RlPeriodo"));
        Money custo;
        // The cost goes into a local variable that is not used further, as this layout is filled
        // without the cost and pieces captions.
        EscreveTotais(r, false, rel.dValorLiquido, rel.dValorTroca, custo);
        ResumoTiposPagamento(r, QStringLiteral("RLMemo"), QStringLiteral("RLMemoValor"), 50);
        rel.Preview(r, this);
        break;
    }
    case kVendedorTipoPagto: {
        TfRelCupomResumoVendedor rel(this);
        Report& r = rel.RLReport();
        caption(r, QStringLiteral("RLPeriodo"));
        EscreveTotais(r, true, rel.dValorLiquido, rel.dValorTroca, rel.dValorCusto);
        ResumoTiposPagamento(r, QStringLiteral("RLMemo"), QStringLiteral("RLMemoValor"), 50);
        rel.Preview(r, this);
        break;
    }
    case kVendedorFormaPagto:
    case kPorHora:
    case kPorDia:
    case kPorDiaSemana: {
        TfRelCupomResumoVendedorFPagto rel(this);
        Report* r = &rel.RLReport();
        QString rotulo = QStringLiteral("RLPeriodo");
        // The comma joins two assignments under one if, so the layout and the name of its label
        // change together. For the seller and payment form variant neither test holds and the
        // initial pair stays.
        if (v == kPorHora) r = &rel.RLReport1(), rotulo = QStringLiteral("RLLabel33");
        if (v == kPorDia) r = &rel.RLReport2(), rotulo = QStringLiteral("RLLabel49");
        if (v == kPorDiaSemana) r = &rel.RLReport3(), rotulo = QStringLiteral("RLLabel66");
        caption(*r, rotulo);
        rel.Preview(*r, this);
        break;
    }
    case kSetorResumido:
    case kSubSetorResumido: {
        TfRelCupomResumoSetorProduto rel(this);
        // The sector and sub-sector layouts live in the same report object, so the layout and its
        // label name have to be chosen by the same test.
        Report& r = v == kSetorResumido ? rel.RLReport() : rel.RLReportSubSetor();
        caption(r, v == kSetorResumido ? QStringLiteral("RLPeriodo") : QStringLiteral("RLPeriodoSubSetor"));
        rel.Preview(r, this);
        break;
    }
    case kSetorDetalhado:
    case kSubSetorDetalhado: {
        TfRelCupomDetalheSetorProduto rel(this);
        Report& r = v == kSetorDetalhado ? rel.RLReport() : rel.RLReportSubSetor();
        caption(r, v == kSetorDetalhado ? QStringLiteral("RLPeriodo") : QStringLiteral("RLPeriodoSubSetor"));
        rel.Preview(r, this);
        break;
    }
    default: break;
    }
}

void TfParamRelCupomVenda::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    // Runs the query afresh, so the grid follows the filters as they are now and not those of an
    // earlier preview. The grid gets the listing rows only, without the totals or payment types
    // made from resumo_.
    GerarConsultaSQL();
    MostraGradeExportacao(DataSetDoModelo(rgModeloRelatorio->ItemIndex()));
}
