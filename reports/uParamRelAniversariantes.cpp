/*
 * Lets the user pick a birthday month, a range of days, an order and a few filters, then previews
 * the matching clients as a listing or address labels, or shows them in an export grid.
 * GerarConsultaSQL turns the controls into a SQL fragment and has RelClient() run the query.
 * Preview and export both call it first, because the reports and the grid work from the data
 * module's dataset, not from rows held here. FormShow sets month and days to today, so choices
 * made there do not survive a new showing.
 */
#include "reports/uParamRelAniversariantes.h"

#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelAniversarioClienteListagem.h"
#include "reports/uRelEtiquetasEnderecoCliente.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/util/uFuncoes.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace {
// Serves both as the radio item and as the text CadastroCliente compares with, so the trailing
// space has to stay the same in both uses.
const QString kCliente = QStringLiteral("Cliente ");
}

TfParamRelAniversariantes::TfParamRelAniversariantes(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelAniversariantes"));
    setWindowTitle(QStringLiteral("Parâmetros do Relatório de Aniversáriantes - Mala Direta"));
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, dtpInicio, Label2, dtpFim}) w->setVisible(false);

    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    rgTabelaAniversariante = new TRadioGroup(QStringLiteral("   Escolha o Cadastro para gerar a listagem de Aniversáriantes :  "), pnlFiltros);
    rgTabelaAniversariante->setObjectName(QStringLiteral("rgTabelaAniversariante"));
    rgTabelaAniversariante->SetItems({kCliente});
    rgTabelaAniversariante->SetItemIndex(0);
    grade->addWidget(rgTabelaAniversariante, 0, 0, 1, 2);
    // Connected after the initial selection: the handler uses cBoxAtivo, which is still null at
    // this point of the constructor.
    connect(rgTabelaAniversariante, &TRadioGroup::Click, this, [this] { RunHandler([this] { rgTabelaAniversarianteClick(); }); });

    auto* dias = new QHBoxLayout;
    // The lower bound is 1 for month and days alike. The upper bound of the days is 31 whatever
    // the month, so a range such as 29 to 31 is accepted for February too.
    auto spin = [this](const QString& nome, int max) {
        auto* s = new QSpinBox(pnlFiltros);
        s->setObjectName(nome);
        s->setRange(1, max);
        return s;
    };
    sEdtMes = spin(QStringLiteral("sEdtMes"), 12);
    LMes = new QLabel(pnlFiltros);
    LMes->setObjectName(QStringLiteral("LMes"));
    LMes->setMinimumWidth(90);
    sEdtDiaInicio = spin(QStringLiteral("sEdtDiaInicio"), 31);
    sEdtDiaFim = spin(QStringLiteral("sEdtDiaFim"), 31);
    dias->addWidget(new QLabel(QStringLiteral("Mês Aniversário :"), pnlFiltros));
    dias->addWidget(sEdtMes);
    dias->addWidget(LMes);
    dias->addSpacing(20);
    dias->addWidget(new QLabel(QStringLiteral("Período de Dias :"), pnlFiltros));
    dias->addWidget(sEdtDiaInicio);
    dias->addWidget(new QLabel(QStringLiteral("à"), pnlFiltros));
    dias->addWidget(sEdtDiaFim);
    dias->addStretch();
    grade->addLayout(dias, 1, 0, 1, 2);
    connect(sEdtMes, &QSpinBox::valueChanged, this, [this] { RunHandler([this] { sEdtMesChange(); }); });

    rgTipoRelatorio = new TRadioGroup(QStringLiteral("  Tipo de Relatório : "), pnlFiltros);
    rgTipoRelatorio->setObjectName(QStringLiteral("rgTipoRelatorio"));
    // The positions must follow the enum Tipo, since bbVisualizarClick compares the item index
    // with its values.
    rgTipoRelatorio->SetItems({QStringLiteral("Listagem"), QStringLiteral("20-Etiquetas (2 Colunas)"), QStringLiteral("30-Etiquetas (3 Colunas)")});
    rgTipoRelatorio->SetColumns(3);
    rgTipoRelatorio->SetItemIndex(0);
    grade->addWidget(rgTipoRelatorio, 2, 0, 1, 2);
    rgOrdem = new TRadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), pnlFiltros);
    rgOrdem->setObjectName(QStringLiteral("rgOrdem"));
    // GerarConsultaSQL picks the Order by from the position in this list, so a new or moved item
    // needs the same change in its switch.
    rgOrdem->SetItems({QStringLiteral("Data do Aniversário"), QStringLiteral("Código ( ID )"), QStringLiteral("Nome - Código ( ID )"),
                       QStringLiteral("Cidade - Bairro - Endereço - Numero")});
    rgOrdem->SetItemIndex(0);
    grade->addWidget(rgOrdem, 3, 0, 2, 1);
    cBoxAtivo = new QCheckBox(QStringLiteral("Só Cliente Ativo"), pnlFiltros);
    cBoxAtivo->setObjectName(QStringLiteral("cBoxAtivo"));
    cBoxAtivo->setChecked(true);
    cBoxClienteEmpresa = new QCheckBox(QStringLiteral("Selecionar apenas \"Clientes\" cadastrados na \"Empresa Corrente\""), pnlFiltros);
    cBoxClienteEmpresa->setObjectName(QStringLiteral("cBoxClienteEmpresa"));
    grade->addWidget(cBoxAtivo, 3, 1);
    grade->addWidget(cBoxClienteEmpresa, 4, 1);
    resize(680, 360);
}

bool TfParamRelAniversariantes::CadastroCliente() const
{
    return rgTabelaAniversariante->ItemText() == kCliente;
}

TClientDataSet* TfParamRelAniversariantes::DataSetDoCadastro() const
{
    return CadastroCliente() ? RelClient().cdsAniversarioCliente : RelClient().cdsAniversarioDinamico;
}

// Hiding the box leaves its check mark as it was, which is why GerarConsultaSQL tests the register
// again before filtering on ATIVO.
void TfParamRelAniversariantes::rgTabelaAniversarianteClick()
{
    cBoxAtivo->setVisible(CadastroCliente());
}

void TfParamRelAniversariantes::sEdtMesChange()
{
    LMes->setText(NomeMes(sEdtMes->value()));
}

void TfParamRelAniversariantes::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    const QDate hoje = Clock::Now().date();
    sEdtMes->setValue(hoje.month());
    // Called by hand because valueChanged is not emitted when the value stays the same. In January
    // the spin box already stands at its minimum, 1, and the month name would remain blank.
    sEdtMesChange();
    sEdtDiaInicio->setValue(hoje.day());
    sEdtDiaFim->setValue(hoje.day());
}

void TfParamRelAniversariantes::GerarConsultaSQL()
{
    // Equal days are accepted and give a single day. A range that crosses the end of a month, such
    // as 28 to 3, is refused, since both days belong to the one month chosen; Abort leaves before
    // any query runs.
    if (sEdtDiaFim->value() < sEdtDiaInicio->value()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... o dia inicio deve ser menor ou igual ao dia final."));
        sEdtDiaInicio->setFocus();
        Abort();
    }
    // The fragment is appended to a query kept in the data module, so conditions come first and
    // the Order by last. The aliases C and M must exist in that query.
    SqlFragment w(QStringLiteral(" "));
    if (cBoxClienteEmpresa->isChecked()) w.andWhere(QStringLiteral("C.ID_Empresa = ?"), DMClient->idEmpresa_DM);
    if (CadastroCliente() && cBoxAtivo->isChecked()) w.sql += QStringLiteral(" and C.ATIVO = 'S' ");
    switch (rgOrdem->ItemIndex()) {
    case 1: w.sql += QStringLiteral(" Order by C.ID "); break;
    case 2: w.sql += QStringLiteral(" Order by C.Nome,C.ID "); break;
    case 3: w.sql += QStringLiteral(" Order by M.nomeacentuado,C.Bairro,C.Endereco,C.EnderecoNum "); break;
    // Sorts by column position, second column and then first, so reordering the columns of the
    // query's select list would silently change this order.
    default: w.sql += QStringLiteral(" Order by 2,1 "); break;
    }
    // Only the registers the form offers have a query.
    if (CadastroCliente())
        RelClient().SelecionaClientesAniversariantes(sEdtMes->value(), sEdtDiaInicio->value(), w, sEdtDiaFim->value());
}

QString TfParamRelAniversariantes::TextoParametros() const
{
    return QStringLiteral("  Parâmetros : ")
           + (cBoxAtivo->isChecked() ? QStringLiteral("( Clientes Ativos ") : QStringLiteral("( Clientes em Geral "));
}

QString TfParamRelAniversariantes::TextoPeriodo() const
{
    // Pads to two digits with zeros: 2 becomes "02", 29 stays "29".
    auto dois = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return QStringLiteral(" Referênte ao Mês :") + dois(sEdtMes->value()) + QLatin1Char('-') + NomeMes(sEdtMes->value())
           + QStringLiteral(" ... Período de dias : ") + dois(sEdtDiaInicio->value()) + QStringLiteral(" à ") + dois(sEdtDiaFim->value())
           + TextoParametros();
}

void TfParamRelAniversariantes::bbVisualizarClick()
{
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    if (!CadastroCliente()) return;
    // An empty month previews an empty report.
    switch (rgTipoRelatorio->ItemIndex()) {
    // Both label formats come from one report object with two layouts: index 1 previews RLReport,
    // index 2 RLReport3Colunas. The object is local to this block, so nothing may keep a reference
    // to it after Preview returns.
    case kEtiquetas2Colunas:
    case kEtiquetas3Colunas: {
        TfRelEtiquetasEnderecoCliente rel(this);
        rel.Preview(rgTipoRelatorio->ItemIndex() == kEtiquetas2Colunas ? rel.RLReport() : rel.RLReport3Colunas(), this);
        break;
    }
    default: {
        TfRelAniversarioClienteListagem rel(this);
        rel.RLReport().control(QStringLiteral("RLTitulo")).caption = QStringLiteral("Listagem Aniversáriante - Cliente");
        rel.RLReport().control(QStringLiteral("RLPeriodo")).caption = TextoPeriodo();
        rel.Preview(rel.RLReport(), this);
        break;
    }
    }
}

// The grid gets the rows under the same filters and order as the preview; the report type plays no
// part here.
void TfParamRelAniversariantes::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    MostraGradeExportacao(DataSetDoCadastro());
}
