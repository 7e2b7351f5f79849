/*
 * Parameter form behind four SMS reports, shown as a preview or as an export grid. The index of
 * rgTipoRelatorio ties it together: it picks the query in GerarConsultaSQL, the dataset in
 * DataSetDoRelatorio and the layout in bbVisualizarClick, so the three switches must stay aligned.
 * Both button handlers run GerarConsultaSQL before they show anything, and it aborts when no row
 * was found, so neither goes on with an empty result.
 */
#include "reports/uParamRelSms.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelSmsClientes.h"
#include "reports/uRelSmsClientesResumo.h"
#include "reports/uRelSmsFornecDetal.h"
#include "reports/uRelSmsFornecResumo.h"
#include "shell/base/FormBaseHooks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <memory>

TfParamRelSMS::TfParamRelSMS(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelSMS"));
    setWindowTitle(QStringLiteral("Relatório de SMS"));
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    rgTipoRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    rgTipoRelatorio->setObjectName(QStringLiteral("rgTipoRelatorio"));
    // The items stand in the order of the Relatorio enum, because ItemIndex() is compared with its
    // values: item 2 is kFornecedoresDetalhado.
    rgTipoRelatorio->SetItems({QStringLiteral("Sms Clientes Detalhado"), QStringLiteral("Sms Clientes Resumido"),
                               QStringLiteral("Sms Fornecedores Detalhado"), QStringLiteral("Sms Fornecedores Resumido")});
    rgTipoRelatorio->SetColumns(2);
    rgTipoRelatorio->SetItemIndex(0);
    grade->addWidget(rgTipoRelatorio, 0, 0, 1, 2);
    lblFiltroResultado = new QLabel(QStringLiteral("Filtro para o Resultado :"), pnlFiltros);
    cboxFiltroResultado = new QComboBox(pnlFiltros);
    cboxFiltroResultado->setObjectName(QStringLiteral("cboxFiltroResultado"));
    cboxFiltroResultado->addItems({QStringLiteral("Nehum"), QStringLiteral("OK"), QStringLiteral("NOK"), QStringLiteral("Erro"),
                                   QStringLiteral("NA")});
    // With -1 nothing is selected. GerarConsultaSQL adds the return clause only for an index above
    // 0, so -1 and the first item both mean no filter.
    cboxFiltroResultado->setCurrentIndex(-1);
    grade->addWidget(lblFiltroResultado, 1, 0);
    grade->addWidget(cboxFiltroResultado, 1, 1);
    lblFiltroResultado->setVisible(false);
    cboxFiltroResultado->setVisible(false);
    resize(520, 220);
}

TClientDataSet* TfParamRelSMS::DataSetDoRelatorio() const
{
    TDMRelClient& m = RelClient();
    switch (rgTipoRelatorio->ItemIndex()) {
    case kClientesResumido: return m.cdsRelSmsClientesResumo;
    case kFornecedoresDetalhado: return m.cdsRelSmsFornec;
    case kFornecedoresResumido: return m.cdsRelSmsFornecResumo;
    default: return m.cdsRelSmsClientes;
    }
}

void TfParamRelSMS::GerarConsultaSQL()
{
    // The messages the logged company sent; the return code goes as a bound value.
    SqlFragment w;
    w.andWhere(QStringLiteral("s.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    // The item's own text is the value compared with s.RETORNO (index 2 binds "NOK"), so rewording
    // an item changes the query.
    if (cboxFiltroResultado->currentIndex() > 0) w.andWhere(QStringLiteral("s.RETORNO = ?"), cboxFiltroResultado->currentText());
    TDMRelClient& m = RelClient();
    bool linhas = false;
    switch (rgTipoRelatorio->ItemIndex()) {
    case kClientesResumido: linhas = m.SelecionaRelSmsClientesResumo(w, DataInicio(), DataFim()); break;
    case kFornecedoresDetalhado: linhas = m.SelecionaRelSmsFornecedor(w, DataInicio(), DataFim()); break;
    case kFornecedoresResumido: linhas = m.SelecionaRelSmsfornecedorResumo(w, DataInicio(), DataFim()); break;
    default: linhas = m.SelecionaRelSmsClientes(w, DataInicio(), DataFim()); break;
    }
    // Abort also ends the calling button handler, so no layout is built and no grid opened after
    // the message.
    if (!linhas) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção.. nenhum registro a ser visualizado para os parâmetros."));
        Abort();
    }
}

QString TfParamRelSMS::TextoParametros() const
{
    QString t;
    // The cases follow the item positions of cboxFiltroResultado; -1 and 0 fall to the default, in
    // step with the query, which then has no return clause.
    switch (cboxFiltroResultado->currentIndex()) {
    case 1: t = QStringLiteral(" OK - Mensagem aceita para transmissão "); break;
    case 2: t = QStringLiteral(" NOK - Mensagem não aceita para transmissão "); break;
    case 3: t = QStringLiteral(" Erro "); break;
    case 4: t = QStringLiteral(" NA - Sistema não disponível "); break;
    default: t = QStringLiteral("Todos os Retornos"); break;
    }
    return t + QStringLiteral(" Período de envio entre: ") + DataInicio().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" até ")
           + DataFim().toString(QStringLiteral("dd/MM/yyyy"));
}

void TfParamRelSMS::bbVisualizarClick()
{
    // No period check here: an inverted period finds nothing and says so.
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    // The layouts are separate classes; the base pointer lets one caption and preview path serve
    // them, and the chosen one is freed on return. Each must hold a control named
    // rlTextoDetalhado.
    std::unique_ptr<TfFormBaseRelatorio> rel;
    switch (rgTipoRelatorio->ItemIndex()) {
    case kClientesResumido: rel = std::make_unique<TfRelSmsClientesResumo>(this); break;
    case kFornecedoresDetalhado: rel = std::make_unique<TfRelSmsFornecDetal>(this); break;
    case kFornecedoresResumido: rel = std::make_unique<TfRelSmsFornecResumo>(this); break;
    default: rel = std::make_unique<TfRelSmsClientesDetalhado>(this); break;
    }
    rel->RLReport().control(QStringLiteral("rlTextoDetalhado")).caption = TextoParametros();
    rel->Preview(rel->RLReport(), this);
}

void TfParamRelSMS::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    // The query runs again here, so the grid follows the parameters as they stand now and not
    // those of the last preview.
    GerarConsultaSQL();
    MostraGradeExportacao(DataSetDoRelatorio());
}
