/*
 * Takes a period and one of two models and previews or exports an account listing or a DRE. The
 * listing needs two steps in order: GerarConsultaSQL loads the company's chart into cdsPlano_Conta
 * of DMClient2, then CalculaValoresContas walks that chart, sums the movements of the period per
 * account and writes the rows into cdsPlanoContasAdm, which both the report and the export grid
 * read. The DRE skips the second step, because its query receives the period itself and its export
 * reads a dataset of RelClient().
 */
#include "reports/uParamRelPlanoContasAdmin.h"

#include <QVBoxLayout>

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelDRESimples.h"
#include "reports/uRelPlanoDeContasAdministrativo.h"
#include "shell/base/FormBaseHooks.h"

namespace param_plano_adm {

// The values are item positions in rgModeloRelatorio, so the enum and the SetItems list must keep
// the same order.
enum Modelo { kRegimeCaixa, kDRE };

// Adds one field definition to ds. tamanho carries the length of the string fields; BCD fields get
// their precision and money mask here, so callers give them no size, or 0 when they must reach the
// last parameter.
void Campo(TClientDataSet* ds, const QString& nome, TFieldType tipo, int tamanho = 0, TFieldKind k = TFieldKind::fkData)
{
    TFieldDef d;
    d.name = nome;
    d.type = tipo;
    d.size = tamanho;
    d.kind = k;
    if (tipo == TFieldType::ftBCD) {
        d.precision = 2;
        d.displayFormat = QStringLiteral("#,##0.00");
    }
    ds->AddField(d);
}

}  // namespace param_plano_adm

namespace ppa = param_plano_adm;

TfParamRelPlanoContasAdmin::TfParamRelPlanoContasAdmin(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelPlanoContasAdmin"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Plano de Contas -  Adm"));
    rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    rgModeloRelatorio->SetItems({QStringLiteral("Relação de Plano de Contas - Regime de Caixa - Administrativo"),
                                 QStringLiteral("Demonstrativo de Resultado de Exercicio - DRE Simples")});
    rgModeloRelatorio->SetItemIndex(0);
    layFiltros->addWidget(rgModeloRelatorio);

    cdsPlanoContasAdm = new TClientDataSet(QStringLiteral("cdsPlanoContasAdm"), this);
    ppa::Campo(cdsPlanoContasAdm, QStringLiteral("ID"), TFieldType::ftInteger);
    ppa::Campo(cdsPlanoContasAdm, QStringLiteral("Conta"), TFieldType::ftString, 20);
    ppa::Campo(cdsPlanoContasAdm, QStringLiteral("Descricao"), TFieldType::ftString, 120);
    ppa::Campo(cdsPlanoContasAdm, QStringLiteral("Sinal"), TFieldType::ftString, 1);
    ppa::Campo(cdsPlanoContasAdm, QStringLiteral("Tipo"), TFieldType::ftString, 1);
    ppa::Campo(cdsPlanoContasAdm, QStringLiteral("Valor"), TFieldType::ftBCD);
    // The four x fields are fkCalculated: CalculaValoresContas never writes them, the OnCalcFields
    // handler derives them from Sinal, Tipo and Valor.
    ppa::Campo(cdsPlanoContasAdm, QStringLiteral("xSinal"), TFieldType::ftString, 1, TFieldKind::fkCalculated);
    ppa::Campo(cdsPlanoContasAdm, QStringLiteral("xTipo"), TFieldType::ftString, 10, TFieldKind::fkCalculated);
    ppa::Campo(cdsPlanoContasAdm, QStringLiteral("xValor_Credito"), TFieldType::ftBCD, 0, TFieldKind::fkCalculated);
    ppa::Campo(cdsPlanoContasAdm, QStringLiteral("xValor_Debito"), TFieldType::ftBCD, 0, TFieldKind::fkCalculated);
    cdsPlanoContasAdm->OnCalcFields = cdsPlanoContasAdmCalcFields;
    // Puts the rows in account code order although the chart query sorts by id.
    cdsPlanoContasAdm->SetIndexFieldNames(QStringLiteral("Conta"));
    resize(640, 300);
}

// Derives the display columns of one row. Sinal decides which column shows the amount: with "+"
// and a Valor of 150.00, xValor_Credito gets 150.00 and xValor_Debito is not set; with "-" it is
// the reverse. A null Valor, or a Sinal that is neither, sets no amount column.
void TfParamRelPlanoContasAdmin::cdsPlanoContasAdmCalcFields(TClientDataSet& ds)
{
    const QString sinal = ds.FieldByName(QStringLiteral("Sinal")).AsString();
    ds.FieldByName(QStringLiteral("xSinal")).SetAsString(sinal);
    // Only "A" gives Analitico; an empty or different Tipo falls into Sintético.
    ds.FieldByName(QStringLiteral("xTipo"))
        .SetAsString(ds.FieldByName(QStringLiteral("Tipo")).AsString().trimmed() == QLatin1String("A") ? QStringLiteral("Analitico")
                                                                                                      : QStringLiteral("Sintético"));
    TField& valor = ds.FieldByName(QStringLiteral("Valor"));
    if (sinal.trimmed() == QLatin1String("+") && !valor.IsNull()) ds.FieldByName(QStringLiteral("xValor_Credito")).SetAsMoney(valor.AsMoney());
    if (sinal.trimmed() == QLatin1String("-") && !valor.IsNull()) ds.FieldByName(QStringLiteral("xValor_Debito")).SetAsMoney(valor.AsMoney());
}

// The DRE query takes the period, while the listing loads the company's chart without it; for the
// listing the dates come in only in CalculaValoresContas.
void TfParamRelPlanoContasAdmin::GerarConsultaSQL()
{
    const int empresa = DMClient->idEmpresa_DM;
    if (rgModeloRelatorio->ItemIndex() == ppa::kDRE)
        RelClient().SelecionarRelDRESimples(empresa, DataInicio(), DataFim());
    else
        DMClient2->SelecionaPlano_de_Contas_Crud(SqlFragment(QStringLiteral(" and id_empresa = ?"), {empresa}),
                                                 SqlFragment(QStringLiteral(" order by id ")));
}

void TfParamRelPlanoContasAdmin::CalculaValoresContas()
{
    HourglassCursor ampulheta;
    // The set is rebuilt before the chart is tested, so an inactive chart gives an empty listing
    // instead of the rows of an earlier run.
    cdsPlanoContasAdm->Close();
    cdsPlanoContasAdm->CreateDataSet();
    TClientDataSet& plano = *DMClient2->cdsPlano_Conta;
    if (!plano.Active()) return;
    const int empresa = DMClient->idEmpresa_DM;
    const QDate de = DataInicio(), ate = DataFim();
    for (plano.First(); !plano.Eof(); plano.Next()) {
        const int id = plano.FieldByName(QStringLiteral("ID")).AsInteger();
        const QString conta = plano.FieldByName(QStringLiteral("CONTA")).AsString();
        const QString descricao = plano.FieldByName(QStringLiteral("DESCRICAO")).AsString();
        cdsPlanoContasAdm->Append();
        cdsPlanoContasAdm->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        cdsPlanoContasAdm->FieldByName(QStringLiteral("Conta")).SetAsString(conta);
        cdsPlanoContasAdm->FieldByName(QStringLiteral("Descricao")).SetAsString(descricao);
        cdsPlanoContasAdm->FieldByName(QStringLiteral("Sinal")).SetAsString(plano.FieldByName(QStringLiteral("SINAL")).AsString());
        cdsPlanoContasAdm->FieldByName(QStringLiteral("Tipo")).SetAsString(plano.FieldByName(QStringLiteral("TIPO")).AsString());
        // A movement of a receipt or a service order closed at the till counts through its link
        // rows, which book it on its accounts; the movement itself would count it a second time.
        const SqlFragment movimentosSemVinculo(
            QStringLiteral(" and ID_EMPRESA = ? and not exists (select 1 from CUPOMFISCAL_CAIXA_MOVIMENTO L "
                           "where L.ID_CAIXA_MOVIMENTO = CAIXA_MOVIMENTO.ID and L.ID_EMPRESA = CAIXA_MOVIMENTO.ID_EMPRESA) "
                           "and not exists (select 1 from ORDEMSERVICO_CAIXA_MOVIMENTO L "
                           "where L.ID_CAIXA_MOVIMENTO = CAIXA_MOVIMENTO.ID and L.ID_EMPRESA = CAIXA_MOVIMENTO.ID_EMPRESA)"),
            {empresa});
        // The three sums must not overlap. If the link rows of a receipt book 60.00 on one account
        // and 40.00 on another, the first sum leaves the movement out and the second adds 60.00
        // and 40.00 to those accounts. Dropping the not exists conditions would count such money
        // twice.
        const Money tesouraria =
            DMClient2->SomaCaixaMovimentoPeriodo_PlanoConta(de, ate, id, movimentosSemVinculo)
            + DMClient2->SomaCupom_CaixaMovimentoPeriodo_PlanoConta(de, ate, id, SqlFragment(QStringLiteral(" and c.ID_EMPRESA = ?"), {empresa}))
            + DMClient2->SomaOS_CaixaMovimentoPeriodo_PlanoConta(de, ate, id, SqlFragment(QStringLiteral(" and c.ID_EMPRESA = ?"), {empresa}));
        // Both bank sums share this company condition, so their queries must know the alias BC.
        const SqlFragment banco(QStringLiteral(" and BC.id_empresa = ?"), {empresa});
        const Money saldoBanco = DMClient2->SomaCaixaUltimoSaldoBancoPeriodo_PlanoConta(de, ate, id, banco);
        const Money extrato = DMClient2->SomaCaixaBancoExtratoPeriodo_PlanoConta(de, ate, id, banco);
        // The notice needs both amounts above zero; a zero or negative one on either side raises
        // no message, and extrato plays no part in the test. It sits inside the loop, so it
        // appears once for each account concerned, and it does not change the result.
        if (saldoBanco > Money() && tesouraria > Money()) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nExiste valores no Plano de Conta Bancário lançado no Caixa Tesouraria.\nPlano de Conta :")
                        + conta + QStringLiteral(" - ") + descricao + QStringLiteral("\n") + QStringLiteral("Valor Lançado Tesouraria : ")
                        + FormatCurr(QStringLiteral("R$ #,##0.00"), tesouraria) + QStringLiteral("\n")
                        + QStringLiteral("Valor Lançado Conta Bancária : ") + FormatCurr(QStringLiteral("R$ #,##0.00"), saldoBanco));
            ShowMessage(QStringLiteral(">>>Os dois valores serão somados e lançados no relatório<<<"));
        }
        // With 100.00 from the treasury, 50.00 of bank balance and 20.00 of statement moves, Valor
        // is 170.00. The sums are asked for the account's own id, and no step here adds an account
        // to its parent.
        cdsPlanoContasAdm->FieldByName(QStringLiteral("Valor")).SetAsMoney(tesouraria + saldoBanco + extrato);
        cdsPlanoContasAdm->Post();
    }
    cdsPlanoContasAdm->First();
}

QString TfParamRelPlanoContasAdmin::TextoPeriodo() const
{
    return QStringLiteral("Período de : ") + DataInicio().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
           + DataFim().toString(QStringLiteral("dd/MM/yyyy"));
}

void TfParamRelPlanoContasAdmin::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    // Has to run before either branch: the DRE report and CalculaValoresContas both work on what
    // this query loaded.
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    if (rgModeloRelatorio->ItemIndex() == ppa::kDRE) {
        // The report object is local and lives until Preview returns. This branch returns early
        // because the DRE does not use cdsPlanoContasAdm.
        TfRelDRESimples rel(this);
        rel.RLReport().control(QStringLiteral("rlPeriodo")).caption =
            TextoPeriodo() + QStringLiteral(" | Empresa: ") + TfFormBaseRelatorio::CampoEmpresa(QStringLiteral("NOMEFANTASIA"));
        rel.Preview(rel.RLReport(), this);
        return;
    }
    CalculaValoresContas();
    TfRelPlanoDeContasAdministrativo rel(cdsPlanoContasAdm, this);
    rel.RLReport().control(QStringLiteral("rlPeriodo")).caption = TextoPeriodo();
    rel.Preview(rel.RLReport(), this);
}

// Follows the same order as the preview, query first and then the account values, but hands the
// dataset itself to the grid: the DRE one straight from its query, the listing from the in-memory
// set.
void TfParamRelPlanoContasAdmin::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    if (rgModeloRelatorio->ItemIndex() == ppa::kDRE) {
        MostraGradeExportacao(RelClient().cdsRelDRESimples);
        return;
    }
    CalculaValoresContas();
    MostraGradeExportacao(cdsPlanoContasAdm);
}
