/*
 * Collects the filters for a report on supplier follow-up contacts and shows the matching rows as
 * a preview or in an export grid. FormShow loads the combos and their id lists, GerarConsultaSQL
 * turns the chosen entries into conditions, and the CRM module leaves the rows in
 * cdsConsulta_Fornecedor_Acompanhar. Both output buttons run that query first and then read the
 * same dataset, so what they show follows the filters as they stand at the click.
 */
#include "reports/uParamRelAcompanhamentoFornecedor.h"

#include "data/ListasConfiguracao.h"
#include "data/uDMCRM_Client.h"
#include "platform/ClientDataSet.h"
#include "formparts/uConsultaFornecedor.h"
#include "reports/ParamRelComum.h"
#include "formparts/TRadioGroup.h"
#include "reports/uRelFornecedorAcompanhamentoListagem.h"
#include "shell/ProgressGuard.h"
#include "shell/base/FormBaseHooks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

TfParamRelAcompanhamentoFornecedor::TfParamRelAcompanhamentoFornecedor(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelAcompanhamentoFornecedor"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Acompanhamento do Fornecedor"));
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    // The row's widgets come back in a struct and are copied to members, which the search button
    // and GerarConsultaSQL use later.
    const TLinhaCodigo fornecedor = AdicionaLinhaCodigo(grade, 0, QStringLiteral("Código do Fornecedor"));
    edtCodigoFornecedor = fornecedor.codigo;
    bbLocalizaFornecedor = fornecedor.localiza;
    LFornecedorDescricao = fornecedor.descricao;
    LabelFornecedor = fornecedor.paraTodos;
    connect(bbLocalizaFornecedor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaFornecedorClick(); }); });

    auto* combos = new QGridLayout;
    layFiltros->addLayout(combos);
    // The combo is returned through the reference parameter, so the member is set before its
    // object name is used by anything else.
    auto combo = [this, combos](int coluna, const QString& rotulo, const QString& nome, QComboBox*& c) {
        combos->addWidget(new QLabel(rotulo, pnlFiltros), 0, coluna);
        c = new QComboBox(pnlFiltros);
        c->setObjectName(nome);
        combos->addWidget(c, 1, coluna);
    };
    combo(0, QStringLiteral("Filtro por Municipios"), QStringLiteral("cboxMunicipios"), cboxMunicipios);
    combo(1, QStringLiteral("Filtro por Tipo de Fornecedor:"), QStringLiteral("comboTipoFornecedor"), comboTipoFornecedor);
    // Keeps the contact filters as one set for AplicaFiltrosContato; the single members are
    // further pointers to the same widgets, not copies of them.
    filtros_ = rel_acompanhamento::AdicionaFiltrosContato(pnlFiltros, combos, 2);
    cboxCanalContato = filtros_.cboxCanalContato;
    cboxMotivoContato = filtros_.cboxMotivoContato;
    cboxMotivoTipo = filtros_.cboxMotivoTipo;
    rgModeloRelatorio = filtros_.rgModeloRelatorio;
    resize(760, 290);
}

// The base class step comes first, then the lists are loaded. Until this has run, the id lists are
// empty and the combos have no entry that could be looked up.
void TfParamRelAcompanhamentoFornecedor::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    PreencheCombo(cboxMunicipios, ListasConfiguracao::Municipios(), ListarCampoMunicipio, true);
    PreencheCombo(comboTipoFornecedor, ListasConfiguracao::TiposFornecedor(), ListarCamposFornecedorsTipo);
    rel_acompanhamento::PreencheCanais(cboxCanalContato, ListarCampoCanalContato);
}

// Asks for ID and NOMEFANTASIA only: the code becomes the filter value and the trade name is shown
// beside it. Leaving the search without a choice changes neither.
void TfParamRelAcompanhamentoFornecedor::bbLocalizaFornecedorClick()
{
    TfConsultaFornecedor consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA")})) {
        edtCodigoFornecedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        LFornecedorDescricao->setText((*v)[QStringLiteral("NOMEFANTASIA")].toString());
    }
}

void TfParamRelAcompanhamentoFornecedor::GerarConsultaSQL()
{
    const auto fornecedor = CodigoFiltro(edtCodigoFornecedor);
    // Suppliers belong to no company: every company's contacts.
    SqlFragment w;
    if (fornecedor) w.andWhere(QStringLiteral("F.ID = ?"), *fornecedor);
    // Index 0 means no municipality filter. For a later entry IdCombo gives the id from the list
    // that was filled with the combo, not the text on screen.
    if (cboxMunicipios->currentIndex() > 0) w.andWhere(QStringLiteral("F.ID_MUNICIPIO = ?"), IdCombo(cboxMunicipios, ListarCampoMunicipio));
    if (comboTipoFornecedor->currentIndex() > 0)
        w.andWhere(QStringLiteral("F.ID_FORNECEDORTIPO = ?"), IdCombo(comboTipoFornecedor, ListarCamposFornecedorsTipo));
    rel_acompanhamento::AplicaFiltrosContato(w, QStringLiteral("FA"), filtros_, ListarCampoCanalContato);
    // Sorts by supplier, then by date from newest to oldest, then by hour within the day. F and FA
    // have to match the aliases of the query that receives this text.
    CRMClient()->Selecionar_Consulta_Acompanhar_Fornecedor(dtpInicio->dateTime(), dtpFim->dateTime(), w,
                                                           QStringLiteral(" Order By F.ID,FA.DATA DESC, FA.HORA "));
}

// The municipality is always part of the line, while the supplier type is added only when one is
// selected. The " -- " separator belongs to the second label, so it appears only together with
// that part.
QString TfParamRelAcompanhamentoFornecedor::TextoFiltro() const
{
    std::vector<std::pair<QString, QString>> f{{QStringLiteral("Filtro por Municipio = "), TextoCombo(cboxMunicipios)}};
    if (comboTipoFornecedor->currentIndex() > 0)
        f.push_back({QStringLiteral(" -- Filtro por Tipo de Fornecedor = "), TextoCombo(comboTipoFornecedor)});
    return DescricaoFiltros(QString(), f, QString());
}

// Runs the base step, the query and the result check in this order, and only then builds the
// report. The report object lives on the stack, so it has to outlast the Preview call at the end.
void TfParamRelAcompanhamentoFornecedor::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    GerarConsultaSQL();
    const QString filtro = TextoFiltro();
    TClientDataSet* ds = CRMClient()->cdsConsulta_Fornecedor_Acompanhar;
    VerificaResultado(ds);
    TfRelFornecedorAcompanhamentoListagem rel(this);
    rel.dsRel.SetDataSet(ds);
    rel.RLReport().control(QStringLiteral("RLPeriodo")).caption = rel_acompanhamento::TextoPeriodo(DataInicio(), DataFim());
    rel.RLReport().control(QStringLiteral("rlTextoSimples")).caption = filtro;
    rel.Preview(rel.RLReport(), this);
}

void TfParamRelAcompanhamentoFornecedor::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    {
        TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
        // Holds this thread while the progress window is up, 300 ms by default. Zero or less skips
        // the wait; without the test, a negative number would turn into a huge one in the unsigned
        // conversion.
        if (EsperaExportacaoMs > 0) QThread::msleep(ulong(EsperaExportacaoMs));
        GerarConsultaSQL();
    }
    MostraGradeExportacao(CRMClient()->cdsConsulta_Fornecedor_Acompanhar);
}
