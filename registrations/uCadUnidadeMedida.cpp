/*
 * Supplies the unit-of-measure dataset and the form that edits it on the base TfCadTabela. The
 * static cdsUnidadeMedida defines the dataset and its fields, and the constructor passes its
 * result to the base. The form's own rule is that a unit is saved only with a multiplier above
 * zero.
 */
#include "registrations/uCadUnidadeMedida.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "shell/base/DBControls.h"
#include "data/reports/uDMRelClient.h"

#include <QGroupBox>
#include <QTabWidget>

TClientDataSet* TfCadUnidadeMedida::cdsUnidadeMedida()
{
    // Throws instead of returning null, so the form is never built without a dataset.
    if (!DMClient) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient->AddDataSet(QStringLiteral("cdsUnidadeMedida"),
                                              QStringLiteral("select * from UNIDADEMEDIDA order by DESCRICAO"));
    // The fields are added only to a dataset that has none; later calls find them in place and do
    // not add them twice.
    if (ds->FieldCount() == 0) {
        // The dataset's fields, as the forms show them.
        ds->AddField(QStringLiteral("ID"), TFieldType::ftInteger).SetDisplayLabel(QStringLiteral("ID"));
        ds->AddField(QStringLiteral("DESCRICAO"), TFieldType::ftString).SetDisplayLabel(QStringLiteral("Descrição"));
        // A full definition is used here because this field also needs a scale and a display
        // format: 12 is shown as 12,00 or 12.00 according to the locale.
        TFieldDef mult;
        mult.name = QStringLiteral("MULTIPLICADOR");
        mult.type = TFieldType::ftBCD;
        mult.precision = 2;
        mult.displayLabel = QStringLiteral("Multiplicador");
        mult.displayFormat = QStringLiteral("#,##0.00");
        ds->AddField(mult);
        ds->AddField(QStringLiteral("UN_MED_ABREVIATURA"), TFieldType::ftString, 3)
            .SetDisplayLabel(QStringLiteral("Abreviação NF-e"));
    }
    return ds;
}

TfCadUnidadeMedida::TfCadUnidadeMedida(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadUnidadeMedida"), QStringLiteral("Unidade de Medida"), cdsUnidadeMedida(),
                  {QStringLiteral("ID"), QStringLiteral("DESCRICAO"), QStringLiteral("MULTIPLICADOR"), QStringLiteral("UN_MED_ABREVIATURA")})
{
    GroupBox1->setTitle(QStringLiteral("  Dados da Unidade de Medida do Produto : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("Código ID :"), true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição da Unidade de Medida :"));
    edtMultiplicador = AddCampo(QStringLiteral("MULTIPLICADOR"), QStringLiteral("Multiplicador :"));
    edtMultiplicador->setToolTip(QStringLiteral("Multiplicador da unidade (Exemplo Caixa com 12 itens)"));
    edtAbreviatura = AddCampo(QStringLiteral("UN_MED_ABREVIATURA"), QStringLiteral("Abreviação NF-e :"));
    // Three characters, the same size as the dataset field.
    edtAbreviatura->setMaxLength(3);
}

void TfCadUnidadeMedida::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    edtDescricao->setFocus();
}

void TfCadUnidadeMedida::ac_alterarExecute()
{
    TfCadTabela::ac_alterarExecute();
    edtDescricao->setFocus();
}

void TfCadUnidadeMedida::ac_salvarExecute()
{
    // Must precede the check, which reads the field.
    GravaPendentes();
    TClientDataSet* ds = DsPrinc();
    // Only a row being inserted or edited is judged; otherwise the base save is reached directly.
    if (ds && (ds->State() == TDataSetState::dsInsert || ds->State() == TDataSetState::dsEdit)) {
        const TField& m = ds->FieldByName(QStringLiteral("MULTIPLICADOR"));
        // Null, zero and negative values are all refused; a box of 12 items passes with 12. The
        // code relies on Recusa leaving the method, since nothing else keeps the save from
        // running.
        if (m.IsNull() || m.AsMoney() <= Money())
            Recusa(QStringLiteral("Atenção... o Multiplicador da unidade deve ser maior que zero."), edtMultiplicador);
    }
    TfCadTabela::ac_salvarExecute();
}

void TfCadUnidadeMedida::ac_imprimirExecute()
{
    ImprimeRel(QStringLiteral("TfRelUnidadeMedida"), [](int id) { return RelClient().SelecionaUnidadeMedidaID(id); });
}
