#include "registrations/uCadUnidadeMedida.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/DBControls.h"
#include "reports/uDMRelClient.h"
#include "reports/uRelUnidadeMedida.h"

#include <QGroupBox>
#include <QTabWidget>

TClientDataSet* TfCadUnidadeMedida::cdsUnidadeMedida()
{
    if (!DMClient) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient->AddDataSet(QStringLiteral("cdsUnidadeMedida"),
                                              QStringLiteral("select * from UNIDADEMEDIDA order by DESCRICAO"));
    if (ds->FieldCount() == 0) {
        // The dataset's fields, as the forms show them.
        ds->AddField(QStringLiteral("ID"), TFieldType::ftInteger).SetDisplayLabel(QStringLiteral("ID"));
        ds->AddField(QStringLiteral("DESCRICAO"), TFieldType::ftString).SetDisplayLabel(QStringLiteral("Descrição"));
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

TfCadUnidadeMedida::TfCadUnidadeMedida(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fCadUnidadeMedida"));
    setWindowTitle(QStringLiteral("Unidade de Medida"));
    setProperty("Tag", 1);  // an open page of this form is reused
    TClientDataSet* ds = cdsUnidadeMedida();
    // A filter another form left on the shared dataset does not carry over.
    ds->SetFiltered(false);
    ds->SetFilter(QString());
    SetDsPrinc(ds);
    GridColunas({QStringLiteral("ID"), QStringLiteral("DESCRICAO"), QStringLiteral("MULTIPLICADOR"),
                 QStringLiteral("UN_MED_ABREVIATURA")});
    GroupBox1->setTitle(QStringLiteral("  Dados da Unidade de Medida do Produto : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("Código ID :"), true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição da Unidade de Medida :"));
    edtMultiplicador = AddCampo(QStringLiteral("MULTIPLICADOR"), QStringLiteral("Multiplicador :"));
    edtMultiplicador->setToolTip(QStringLiteral("Multiplicador da unidade (Exemplo Caixa com 12 itens)"));
    edtAbreviatura = AddCampo(QStringLiteral("UN_MED_ABREVIATURA"), QStringLiteral("Abreviação NF-e :"));
    edtAbreviatura->setMaxLength(3);
}

void TfCadUnidadeMedida::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    edtDescricao->setFocus();
}

void TfCadUnidadeMedida::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    edtDescricao->setFocus();
}

void TfCadUnidadeMedida::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

void TfCadUnidadeMedida::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
}

void TfCadUnidadeMedida::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    if (!DsPrinc() || !DsPrinc()->Active() || DsPrinc()->IsEmpty()) {
        ShowMessage(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        return;
    }
    // The grid does not follow the dataset while the report walks it, and the
    // current unit is the current one again afterwards.
    DsPrinc()->DisableControls();
    struct Reativa {
        TClientDataSet* ds;
        TBookmark marca;
        ~Reativa()
        {
            try {
                if (marca) ds->GotoBookmark(marca);
            } catch (const EKorva&) {
            }
            ds->EnableControls();
        }
    } reativa{DsPrinc(), DsPrinc()->GetBookmark()};
    TfRelUnidadeMedida rel(this);
    if (Paginas->currentWidget() == pagCadastro) {
        // The current unit as a record print.
        RelClient().SelecionaUnidadeMedidaID(DsPrinc()->FieldByName(QStringLiteral("ID")).AsInteger());
        rel.Ficha();
    } else {
        rel.dsRel.SetDataSet(DsPrinc());
    }
    rel.Preview(rel.RLReport(), this);
}
