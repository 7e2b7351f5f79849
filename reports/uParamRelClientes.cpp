/*
 * Turns the filters of the client report into SQL conditions and an order, runs the client query
 * and previews one of five layouts or shows the rows in the export grid. Filtros is the one source
 * of conditions: GerarConsultaSQL gives the same fragment to the client query and, for the two
 * analysis models, to the payment analysis query. The results are read from the shared data
 * modules, so both buttons run GerarConsultaSQL before they touch a dataset. FormShow fills the
 * combos along with vectors of ids, and a chosen position is translated to its id through them.
 */
#include "reports/uParamRelClientes.h"

#include "data/ListasConfiguracao.h"
#include "data/uDMClient.h"
#include "data/uDMCRM_Client.h"
#include "platform/ClientDataSet.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/uConsultaVendedor.h"
#include "formparts/TRadioGroup.h"
#include "reports/uRelAnaliseCliente.h"
#include "reports/uRelClientes.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace param_rel_clientes {

// The value between double quotes, as the filter line shows every chosen value.
QString Aspas(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

}  // namespace param_rel_clientes

namespace prcl = param_rel_clientes;

// Sets up controls and connections only; apart from the active flag, the combos get their entries
// in FormShow.
TfParamRelClientes::TfParamRelClientes(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelClientes"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Clientes"));
    // The period controls come from the base form and are hidden, not removed, because this report
    // has no period. The explicit element type lets widgets of different classes share one list.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, dtpInicio, Label2, dtpFim}) w->setVisible(false);

    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    const TLinhaCodigo cli = AdicionaLinhaCodigo(grade, 0, QStringLiteral("Código do Cliente"));
    edtCodigoCliente = cli.codigo;
    bbLocalizaCliente = cli.localiza;
    LClienteDescricao = cli.descricao;
    LabelCliente = cli.paraTodos;
    const TLinhaCodigo ven = AdicionaLinhaCodigo(grade, 1, QStringLiteral("Código Vendedor(a)"));
    edtCodigoVendedor = ven.codigo;
    bbLocalizaVendedor = ven.localiza;
    LVendedorDescricao = ven.descricao;
    LabelVendedor = ven.paraTodos;
    connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaClienteClick(); }); });
    connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaVendedorClick(); }); });

    auto* combos = new QGridLayout;
    grade->addLayout(combos, 2, 0, 1, 4);
    // Puts the label in row l and the combo in row l + 1, so the callers step by two rows: 0, 2
    // and 4. An odd step would lay a label over a combo.
    auto combo = [this, combos](int l, int c, const QString& rotulo, const QString& nome) {
        combos->addWidget(new QLabel(rotulo, pnlFiltros), l, c);
        auto* cb = new QComboBox(pnlFiltros);
        cb->setObjectName(nome);
        cb->setMinimumWidth(200);
        combos->addWidget(cb, l + 1, c);
        return cb;
    };
    cboxAtivo = combo(0, 0, QStringLiteral("Filtro por Cliente Ativo"), QStringLiteral("cboxAtivo"));
    // Filtros tests positions 1 and 2 directly, so the order of these entries matters.
    cboxAtivo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    cboxMunicipios = combo(0, 1, QStringLiteral("Filtro por Municipios"), QStringLiteral("cboxMunicipios"));
    comboTipoCliente = combo(0, 2, QStringLiteral("Filtro por Tipo de Cliente:"), QStringLiteral("comboTipoCliente"));
    cboxCRM_Grau_Escolar = combo(2, 0, QStringLiteral("Filtro por Grau Escolar :"), QStringLiteral("cboxCRM_Grau_Escolar"));
    cboxCRM_Formacao = combo(2, 1, QStringLiteral("Filtro por Formação :"), QStringLiteral("cboxCRM_Formacao"));
    cboxCRM_Ocupacao = combo(2, 2, QStringLiteral("Filtro por Ocupação :"), QStringLiteral("cboxCRM_Ocupacao"));
    comboRegiao = combo(4, 0, QStringLiteral("Filtro por Região :"), QStringLiteral("comboRegiao"));

    cBoxClienteEmpresa = new QCheckBox(QStringLiteral("Selecionar apenas \"Clientes\" cadastrados na \"Empresa Corrente\""), pnlFiltros);
    cBoxClienteEmpresa->setObjectName(QStringLiteral("cBoxClienteEmpresa"));
    grade->addWidget(cBoxClienteEmpresa, 3, 0, 1, 4);

    rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    // The item order is that of the Modelo enum, which GerarConsultaSQL and bbVisualizarClick
    // compare against.
    rgModeloRelatorio->SetItems({QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada (Dt. Nascimento)"),
                                 QStringLiteral("Listagem Detalhada (CPF / CNPJ)"), QStringLiteral("Analise de Clientes (Horizontal)"),
                                 QStringLiteral("Analise de Clientes (Vertical)")});
    rgModeloRelatorio->SetColumns(2);
    rgModeloRelatorio->SetItemIndex(kSimples);
    grade->addWidget(rgModeloRelatorio, 4, 0, 1, 4);
    rgOrdem = new TRadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), pnlFiltros);
    rgOrdem->setObjectName(QStringLiteral("rgOrdem"));
    // The item order is that of the Ordem enum, read in OrdemEscolhida.
    rgOrdem->SetItems({QStringLiteral("Data do Aniversário"), QStringLiteral("Código ( ID )"), QStringLiteral("Nome - Código ( ID )"),
                       QStringLiteral("Cidade - Bairro - Endereço - Numero")});
    rgOrdem->SetColumns(2);
    rgOrdem->SetItemIndex(kAniversario);
    grade->addWidget(rgOrdem, 5, 0, 1, 4);
    resize(720, 560);
}

void TfParamRelClientes::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    PreencheCombo(cboxMunicipios, ListasConfiguracao::Municipios(), ListarCampoMunicipio, true);
    PreencheCombo(comboTipoCliente, ListasConfiguracao::TiposCliente(), ListarCamposClientesTipo);
    // The CRM module may be null; the three calls below then pass a null dataset on.
    TDMCRM_Client* crm = CRMClient();
    auto crmCombo = [](QComboBox* cb, TClientDataSet* ds, std::vector<int>& lista) {
        // Drops a filter that may still be active on the shared dataset, so that all its rows
        // reach the combo. The filter is not put back afterwards.
        if (ds) ds->SetFiltered(false);
        PreencheCombo(cb, ds, QStringLiteral("DESCRICAO"), lista);
    };
    // Despite its name, this vector holds the ids of the school degree combo; Filtros pairs it
    // with ID_GRAU_ESCOLAR. The formation ids are in ListarCampoCRM_Formacao.
    crmCombo(cboxCRM_Grau_Escolar, crm ? crm->cdsCRM_Grau_Escolar : nullptr, ListarCampoCRM_Grau_Formacao);
    crmCombo(cboxCRM_Formacao, crm ? crm->cdsCRM_Formacao : nullptr, ListarCampoCRM_Formacao);
    crmCombo(cboxCRM_Ocupacao, crm ? crm->cdsCRM_Ocupacao : nullptr, ListarCampoCRM_Ocupacao);
    // The regions depend on the company that is current when the form is shown.
    PreencheCombo(comboRegiao, ListasConfiguracao::RegioesVendedor(DMClient->idEmpresa_DM), ListarCampoRegiao);
    cboxAtivo->setCurrentIndex(0);
}

// If no client is chosen, the earlier code and name stay. The code is what Filtros reads; the name
// is only shown.
void TfParamRelClientes::bbLocalizaClienteClick()
{
    if (auto c = EscolheCliente(this)) {
        edtCodigoCliente->setText(QString::number((*c)[QStringLiteral("ID")].toInt()));
        LClienteDescricao->setText((*c)[QStringLiteral("NOME")].toString());
    }
}

// No choice leaves the fields as they were. The name matters here beyond display, because
// DescricaoFiltro prints it from the label.
void TfParamRelClientes::bbLocalizaVendedorClick()
{
    TfConsultaVendedor consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOME")})) {
        edtCodigoVendedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        LVendedorDescricao->setText((*v)[QStringLiteral("NOME")].toString());
    }
}

// Each condition opens with its own " and ", so the text fits only behind an existing condition.
// It uses the alias C for the client, and since the fragment goes to two queries, both must know
// that alias. With nothing chosen the result is a single blank.
SqlFragment TfParamRelClientes::Filtros() const
{
    SqlFragment w(QStringLiteral(" "));
    if (cBoxClienteEmpresa->isChecked()) {
        w.append(SqlFragment(QStringLiteral(" and C.ID_Empresa = ? "), {DMClient->idEmpresa_DM}));
        // With this module active, the checkbox also demands that the client have at least one
        // lt_lote row in the same company. The test is an exists, so a client with three such rows
        // is still listed once.
        if (DMClient->bModuloLoteamento)
            w.sql += QStringLiteral(" and exists (select * from lt_lote l where l.id_cliente = c.id and l.id_empresa = c.id_empresa) ");
    }
    // The client and the salesperson chosen are the current company's: the same numbers in
    // another company are other people.
    if (const auto cliente = CodigoFiltro(edtCodigoCliente))
        w.append(SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ? "), {*cliente, DMClient->idEmpresa_DM}));
    if (const auto vendedor = CodigoFiltro(edtCodigoVendedor))
        w.append(SqlFragment(QStringLiteral(" and C.ID_VENDEDOR = ? and C.ID_EMPRESA = ? "), {*vendedor, DMClient->idEmpresa_DM}));
    // Position 0, or -1 without a selection, adds neither condition, so active and inactive
    // clients are both listed.
    if (cboxAtivo->currentIndex() == 1) w.sql += QStringLiteral(" and C.ATIVO = 'S' ");
    if (cboxAtivo->currentIndex() == 2) w.sql += QStringLiteral(" and C.ATIVO = 'N' ");
    // Adds an equality on one client column, and nothing for id 0, the "Nenhum" entry. An id of 12
    // for ID_MUNICIPIO, for example, adds " and C.ID_MUNICIPIO = ? " with 12 bound. The column
    // name is joined into the text, so pass only fixed names.
    auto porId = [&w](const char* coluna, int id) {
        if (id > 0) w.append(SqlFragment(QStringLiteral(" and C.%1 = ? ").arg(QLatin1String(coluna)), {id}));
    };
    porId("ID_MUNICIPIO", IdCombo(cboxMunicipios, ListarCampoMunicipio));
    porId("ID_CLIENTETIPO", IdCombo(comboTipoCliente, ListarCamposClientesTipo));
    porId("ID_GRAU_ESCOLAR", IdCombo(cboxCRM_Grau_Escolar, ListarCampoCRM_Grau_Formacao));
    porId("ID_FORMACAO", IdCombo(cboxCRM_Formacao, ListarCampoCRM_Formacao));
    porId("ID_OCUPACAO", IdCombo(cboxCRM_Ocupacao, ListarCampoCRM_Ocupacao));
    // The region is one of the salesperson's regions: asked of the region rows, so that the
    // client query needs no join of its own with them.
    if (const int regiao = IdCombo(comboRegiao, ListarCampoRegiao); regiao > 0)
        w.append(SqlFragment(QStringLiteral(" and exists (select 1 from VENDEDOR_REGIAO VRC where VRC.ID_EMPRESA = C.ID_EMPRESA"
                                            " and VRC.ID_VENDEDOR = C.ID_VENDEDOR and VRC.ID = ?) "),
                             {regiao}));
    return w;
}

// The birthday order leaves the year out: a client born on 2 March 1990 comes before one born on 5
// March 1970, and equal days are settled by the id. It is also the default for an index that no
// case names.
SqlFragment TfParamRelClientes::OrdemEscolhida() const
{
    switch (rgOrdem->ItemIndex()) {
    case kCodigo: return SqlFragment(QStringLiteral(" Order by C.ID "));
    case kNomeCodigo: return SqlFragment(QStringLiteral(" Order by C.Nome,C.ID "));
    // Sorts by a column of alias M, so the client query has to join that table under this name.
    case kEndereco: return SqlFragment(QStringLiteral(" Order by M.nomeacentuado,C.Bairro,C.Endereco,C.EnderecoNum "));
    default:
        // By the birthday through the year: month, then day.
        return SqlFragment(QStringLiteral(" Order by extract(month from C.DTNASCIMENTO), extract(day from C.DTNASCIMENTO), C.ID "));
    }
}

void TfParamRelClientes::GerarConsultaSQL()
{
    const SqlFragment w = Filtros();
    // Runs for the analysis models too, because the result check and the export grid read the
    // client dataset whatever the model.
    DMClient->LocalizaCliente(w, OrdemEscolhida());
    const int m = rgModeloRelatorio->ItemIndex();
    // The second query gets the same conditions but no order, and is skipped when DMClient2 is
    // null.
    if ((m == kAnaliseHorizontal || m == kAnaliseVertical) && DMClient2) DMClient2->SelecionarCupom_AnaliseClientePagto(w);
}

QString TfParamRelClientes::DescricaoFiltro() const
{
    QString s = QStringLiteral("Filtro por Cliente Ativo = ") + prcl::Aspas(TextoCombo(cboxAtivo)) + QStringLiteral(" -- Filtro por Municipio = ")
                + prcl::Aspas(TextoCombo(cboxMunicipios));
    // The code decides whether a salesperson is named, but the name itself is taken from the label
    // beside it.
    if (CodigoFiltro(edtCodigoVendedor))
        s += QStringLiteral(" -- Filtro por Vendedor = ") + prcl::Aspas(LVendedorDescricao->text());
    else
        s += QStringLiteral(" -- Todos Vendedores");
    if (comboTipoCliente->currentIndex() > 0)
        s += QStringLiteral(" -- Filtro por Tipo de Cliente = ") + prcl::Aspas(TextoCombo(comboTipoCliente));
    if (comboRegiao->currentIndex() > 0) s += QStringLiteral(" | Região = ") + TextoCombo(comboRegiao);
    if (cBoxClienteEmpresa->isChecked()) s += QStringLiteral(" | Empresa Corrente= ") + sNomeFantasiaEmpresaAtual;
    return s;
}

void TfParamRelClientes::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    // Checks the client dataset for the analysis models as well, not the one of the payment
    // analysis. Its result is not used, so only an exception from it can prevent the preview.
    VerificaResultado(DMClient->cdsConsCliente);
    const QString filtro = DescricaoFiltro();
    switch (rgModeloRelatorio->ItemIndex()) {
    case kAnaliseHorizontal:
    case kAnaliseVertical: {
        // One report object holds both analysis layouts: RLReport for the horizontal one and
        // RLReport1 for the vertical one, each with its own text control. The caption has to be
        // set before Preview, which uses it.
        TfRelAnaliseCliente rel(this);
        if (rgModeloRelatorio->ItemIndex() == kAnaliseHorizontal) {
            rel.RLReport().control(QStringLiteral("rlTexto")).caption = filtro;
            rel.Preview(rel.RLReport(), this);
        } else {
            rel.RLReport1().control(QStringLiteral("rlTexto2")).caption = filtro;
            rel.Preview(rel.RLReport1(), this);
        }
        break;
    }
    case kDetalhadaNascimento: {
        // Each case has braces of its own because it declares a local report; without them a jump
        // to a later case would cross its initialization and not compile.
        TfRelClientes rel(this);
        rel.rlTextoDetalhado().caption = filtro;
        rel.Preview(rel.RLReportCompletaNascimento(), this);
        break;
    }
    case kDetalhadaCPF: {
        TfRelClientes rel(this);
        rel.RLReportCompletaCPF().control(QStringLiteral("rlTextoDetalhadoCPF")).caption = filtro;
        rel.Preview(rel.RLReportCompletaCPF(), this);
        break;
    }
    // Takes the simple listing and any index without a case of its own.
    default: {
        TfRelClientes rel(this);
        rel.RLReport().control(QStringLiteral("rlTextoSimples")).caption = filtro;
        rel.Preview(rel.RLReport(), this);
        break;
    }
    }
}

// Goes through the base handler and the wait wrapper as the preview does, but without
// VerificaResultado, so an empty result is not stopped here before the grid.
void TfParamRelClientes::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    MostraGradeExportacao(DMClient->cdsConsCliente);
}
