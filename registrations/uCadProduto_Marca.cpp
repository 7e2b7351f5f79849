/*
 * Runs the register of product brands on top of TfCadTabela. The constructor takes the dataset
 * from the main data module and shows the change date as a read-only field, since saving fills it
 * in. Deleting first looks for records that refer to the brand and reaches the inherited deletion
 * only when there are none.
 */
#include "registrations/uCadProduto_Marca.h"
#include "data/registrations/ConsultasCadastro.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/DBControls.h"

#include <QGroupBox>

namespace ucadprodutomarca {
TClientDataSet* cdsMarca()
{
    // Evaluated among the base class arguments, so a missing data module stops the form before any
    // control exists.
    if (!DMClient) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    return DMClient->cdsProduto_Marca;
}
}  // namespace ucadprodutomarca

TfCadProduto_Marca::TfCadProduto_Marca(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadProduto_Marca"), QStringLiteral("Marca do Produto"), ucadprodutomarca::cdsMarca(),
                  {QStringLiteral("ID"), QStringLiteral("DESCRICAO")},
                  {{QStringLiteral("ID"), QStringLiteral("ID")},
                   {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição da Marca / Fabricante")},
                   {QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração")}})
{
    sSqlLista = QStringLiteral("select * from PRODUTO_MARCA order by DESCRICAO");
    bRecarregaAoFechar = true;
    GroupBox1->setTitle(QStringLiteral("  Dados da Marca do Produto : "));
    edtID = AddCampo(QStringLiteral("ID"), QStringLiteral("ID :"), true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtDescricao = AddCampo(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição da Marca / Fabricante :"));
    edtDescricao->setMaxLength(50);
    edtDataAlt = AddCampo(QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração :"), true);
    // Neither the ID nor the date is typed by the user, so both are kept out of the tab order.
    edtDataAlt->setFocusPolicy(Qt::NoFocus);
}

void TfCadProduto_Marca::ac_incluirExecute()
{
    TfCadTabela::ac_incluirExecute();
    edtDescricao->setFocus();
}

void TfCadProduto_Marca::ac_alterarExecute()
{
    TfCadTabela::ac_alterarExecute();
    edtDescricao->setFocus();
}

void TfCadProduto_Marca::ac_salvarExecute()
{
    // Typed text reaches the row first, then the date is stamped, and the inherited save sends
    // both together. Without an edit in progress the date keeps its value.
    GravaPendentes();
    if (EmEdicaoDataSet(DsPrinc())) DsPrinc()->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    TfCadTabela::ac_salvarExecute();
}

void TfCadProduto_Marca::ac_excluirExecute()
{
    TClientDataSet* ds = DsPrinc();
    // The products and promotions of the brand would point at none.
    if (ds && ds->Active() && !ds->IsEmpty()) {
        static const std::vector<std::pair<const char*, const char*>> usos = {{"PRODUTO", "Produtos"}, {"PROMOCAO", "Promoções"}};
        // Gives the captions of the tables where ID_PRODUTO_MARCA holds this ID; they are joined
        // into the message, for example "Produtos, Promoções."
        const QStringList tem = consultas_cadastro::EmUso(QStringLiteral("ID_PRODUTO_MARCA"), ds->FieldByName(QStringLiteral("ID")).AsInteger(),
                                                          false, usos);
        if (!tem.isEmpty()) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nEsta Marca não pode ser excluída, está em uso em : ") + tem.join(QStringLiteral(", "))
                        + QLatin1Char('.'));
            return;
        }
    }
    // A closed or empty dataset skips the check and is left to the inherited action.
    TfCadTabela::ac_excluirExecute();
}
