/*
 * Collects the filters for a report on client follow-up contacts, turns them into one SQL
 * condition and shows the result as a report preview or in an export grid. The constructor builds
 * the filter widgets and FormShow fills the combos along with the id lists that belong to them.
 * Both output buttons go through GerarConsultaSQL, which leaves its rows in the CRM module's
 * cdsConsulta_Cliente_Acompanhar; the preview adds the text from TextoFiltro. Since that dataset
 * is shared, each output runs the query again before reading it.
 */
#include "reports/uParamRelAcompanhamentoCliente.h"

#include "data/ListasConfiguracao.h"
#include "data/uDMCRM_Client.h"
#include "platform/ClientDataSet.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/uConsultaVendedor.h"
#include "reports/ParamRelComum.h"
#include "formparts/TRadioGroup.h"
#include "reports/uRelClienteAcompanhamentoListagem.h"
#include "shell/ProgressGuard.h"
#include "shell/base/FormBaseHooks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfParamRelAcompanhamentoCliente::TfParamRelAcompanhamentoCliente(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelAcompanhamentoCliente"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Acompanhamento do Cliente"));
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    const TLinhaCodigo cliente = AdicionaLinhaCodigo(grade, 0, QStringLiteral("Código do Cliente"));
    edtCodigoCliente = cliente.codigo;
    bbLocalizaCliente = cliente.localiza;
    LClienteDescricao = cliente.descricao;
    LabelCliente = cliente.paraTodos;
    const TLinhaCodigo vendedor = AdicionaLinhaCodigo(grade, 1, QStringLiteral("Código Vendedor(a)"), false);
    edtCodigoVendedor = vendedor.codigo;
    bbLocalizaVendedor = vendedor.localiza;
    LVendedorDescricao = vendedor.descricao;
    LabelVendedor = vendedor.paraTodos;
    connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaClienteClick(); }); });
    connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaVendedorClick(); }); });

    auto* combos = new QGridLayout;
    layFiltros->addLayout(combos);
    // Puts a label in row 0 and its combo in row 1 of the same column, and stores the new combo in
    // the member passed by reference.
    auto combo = [this, combos](int coluna, const QString& rotulo, const QString& nome, QComboBox*& c) {
        combos->addWidget(new QLabel(rotulo, pnlFiltros), 0, coluna);
        c = new QComboBox(pnlFiltros);
        c->setObjectName(nome);
        combos->addWidget(c, 1, coluna);
    };
    combo(0, QStringLiteral("Filtro por Cliente Ativo"), QStringLiteral("cboxAtivo"), cboxAtivo);
    // GerarConsultaSQL tests these entries by position: 0 sets no condition, 1 selects ATIVO = 'S'
    // and 2 selects 'N'. Reordering them would change the filter.
    cboxAtivo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    cboxAtivo->setCurrentIndex(0);
    combo(1, QStringLiteral("Filtro por Municipios"), QStringLiteral("cboxMunicipios"), cboxMunicipios);
    combo(2, QStringLiteral("Filtro por Tipo de Cliente:"), QStringLiteral("comboTipoCliente"), comboTipoCliente);
    // The whole set is kept in filtros_ because GerarConsultaSQL passes it on to
    // AplicaFiltrosContato; the members assigned below point to the same widgets.
    filtros_ = rel_acompanhamento::AdicionaFiltrosContato(pnlFiltros, combos, 2);
    cboxCanalContato = filtros_.cboxCanalContato;
    cboxMotivoContato = filtros_.cboxMotivoContato;
    cboxMotivoTipo = filtros_.cboxMotivoTipo;
    rgModeloRelatorio = filtros_.rgModeloRelatorio;
    resize(760, 330);
}

void TfParamRelAcompanhamentoCliente::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    // Each call fills a combo and its id list together. IdCombo later looks the id up by the
    // combo's position, so the items and the list must not be changed separately.
    PreencheCombo(cboxMunicipios, ListasConfiguracao::Municipios(), ListarCampoMunicipio, true);
    PreencheCombo(comboTipoCliente, ListasConfiguracao::TiposCliente(), ListarCamposClientesTipo);
    rel_acompanhamento::PreencheCanais(cboxCanalContato, ListarCampoCanalContato);
}

// Copies the chosen client's code and name into the filter row; when nothing is chosen, the row
// stays as it was.
void TfParamRelAcompanhamentoCliente::bbLocalizaClienteClick()
{
    if (auto c = EscolheCliente(this)) {
        edtCodigoCliente->setText(QString::number((*c)[QStringLiteral("ID")].toInt()));
        LClienteDescricao->setText((*c)[QStringLiteral("NOME")].toString());
    }
}

void TfParamRelAcompanhamentoCliente::bbLocalizaVendedorClick()
{
    TfConsultaVendedor consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOME")})) {
        edtCodigoVendedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        LVendedorDescricao->setText((*v)[QStringLiteral("NOME")].toString());
    }
}

// Builds the condition piece by piece, each placeholder with its value, so the values stay in the
// order of the question marks. A filter that is not set adds nothing, while the company condition
// is always there.
void TfParamRelAcompanhamentoCliente::GerarConsultaSQL()
{
    const auto cliente = CodigoFiltro(edtCodigoCliente);
    const auto vendedor = CodigoFiltro(edtCodigoVendedor);
    SqlFragment w;
    w.andWhere(QStringLiteral("C.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    if (cliente) w.andWhere(QStringLiteral("C.ID = ?"), *cliente);
    if (vendedor) w.andWhere(QStringLiteral("C.ID_VENDEDOR = ?"), *vendedor);
    // A fixed text without a placeholder can be appended to the SQL directly, as it needs no entry
    // among the values.
    if (cboxAtivo->currentIndex() == 1) w.sql += QStringLiteral(" and C.ATIVO = 'S' ");
    if (cboxAtivo->currentIndex() == 2) w.sql += QStringLiteral(" and C.ATIVO = 'N' ");
    // Position 0 is the "Nenhum" entry, so only a later position becomes a condition.
    if (cboxMunicipios->currentIndex() > 0) w.andWhere(QStringLiteral("C.ID_MUNICIPIO = ?"), IdCombo(cboxMunicipios, ListarCampoMunicipio));
    if (comboTipoCliente->currentIndex() > 0)
        w.andWhere(QStringLiteral("C.ID_CLIENTETIPO = ?"), IdCombo(comboTipoCliente, ListarCamposClientesTipo));
    rel_acompanhamento::AplicaFiltrosContato(w, QStringLiteral("CA"), filtros_, ListarCampoCanalContato);
    // Groups the contacts by client with the latest date first, and within one day from the
    // earliest hour on. The aliases C and CA must be the ones the query itself uses.
    CRMClient()->Selecionar_Consulta_Acompanhar_Cliente(dtpInicio->dateTime(), dtpFim->dateTime(), w,
                                                        QStringLiteral(" Order By C.ID,CA.DATA DESC, CA.HORA "));
}

QString TfParamRelAcompanhamentoCliente::TextoFiltro() const
{
    QString t = DescricaoFiltros(QString(),
                                 {{QStringLiteral("Filtro por Cliente Ativo = "), TextoCombo(cboxAtivo)},
                                  {QStringLiteral(" -- Filtro por Municipio = "), TextoCombo(cboxMunicipios)}},
                                 QString());
    // An asterisk in the code field stands for all salespersons, so a fixed text replaces the
    // name; spaces around it are ignored.
    if (edtCodigoVendedor->text().trimmed() == QLatin1String("*"))
        t += QStringLiteral(" -- Todos Vendedores");
    else
        t += DescricaoFiltros(QString(), {{QStringLiteral(" -- Filtro por Vendedor = "), LVendedorDescricao->text()}}, QString());
    if (comboTipoCliente->currentIndex() > 0)
        t += DescricaoFiltros(QString(), {{QStringLiteral(" -- Filtro por Tipo de Cliente = "), TextoCombo(comboTipoCliente)}},
                              QString());
    return t;
}

// The query has to run before the dataset is checked, and the check comes before the report is
// built on it.
void TfParamRelAcompanhamentoCliente::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    GerarConsultaSQL();
    const QString filtro = TextoFiltro();
    TClientDataSet* ds = CRMClient()->cdsConsulta_Cliente_Acompanhar;
    VerificaResultado(ds);
    TfRelClienteAcompanhamentoListagem rel(this);
    rel.dsRel.SetDataSet(ds);
    rel.RLReport().control(QStringLiteral("RLPeriodo")).caption = rel_acompanhamento::TextoPeriodo(DataInicio(), DataFim());
    rel.RLReport().control(QStringLiteral("rlTextoSimples")).caption = filtro;
    rel.Preview(rel.RLReport(), this);
}

void TfParamRelAcompanhamentoCliente::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    {
        TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
        GerarConsultaSQL();
    }
    MostraGradeExportacao(CRMClient()->cdsConsulta_Cliente_Acompanhar);
}
