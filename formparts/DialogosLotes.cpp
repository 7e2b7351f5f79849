/*
 * Shows lot windows created by name and runs the transfer of a lot between clients. The transfer
 * starts from the current row of the shared lot query, checks that it has a balance, hands a copy
 * of its values to the dialog and then runs the query again.
 */
#include "formparts/DialogosLotes.h"

#include "data/lots/uDMLoteamentoClient.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"
#include "shell/FormFactory.h"

namespace DialogosLotes {

bool Mostra(const QString& classe, const QString& caption, QWidget* dono)
{
    std::unique_ptr<QDialog> janela(Cria(classe, caption, dono));
    if (!janela) return false;
    Dialogs().ShowModal(janela.get());
    return true;
}

}  // namespace DialogosLotes

bool AbrirTransferirLoteCliente(QWidget* owner, int iIdCliente, const QString& sNomeCliente)
{
    if (!DMLoteamentoClient || !DMClient) return false;
    TClientDataSet& lotes = *DMLoteamentoClient->cdsConsulta_LT_Lote;
    if (!lotes.Active() || lotes.IsEmpty()) {
        ShowMessage(QStringLiteral("Atenção...\nNenhum Registro para ser Transferido."));
        return false;
    }
    const Money saldo = lotes.FieldByName(QStringLiteral("xValorAReceber")).AsMoney();
    // A balance of zero or less stops here, before any window is created.
    if (saldo <= Money()) {
        ShowMessage(QStringLiteral("Atenção...\nNão existe saldo para ser transferido."));
        return false;
    }
    {
        DialogoLote<ITransferenciaLote> f = DialogosLotes::Cria<ITransferenciaLote>(
            DialogosLotes::kTransferirLote, QStringLiteral("Transferir Lote entre Clientes"), owner);
        if (!f) return false;
        ITransferenciaLote::Lote l;
        // The client is shown as id and name joined, 15 and "NOME" giving "15-NOME".
        l.lote.cliente = QString::number(iIdCliente) + QStringLiteral("-") + sNomeCliente;
        l.lote.idEmpreendimento = lotes.FieldByName(QStringLiteral("ID_EMPREENDIMENTO")).AsInteger();
        l.lote.quadra = lotes.FieldByName(QStringLiteral("QUADRA")).AsString();
        l.lote.numeroLote = lotes.FieldByName(QStringLiteral("LOTE_NUM")).AsString();
        l.idLote = lotes.FieldByName(QStringLiteral("ID")).AsInteger();
        l.idCliente = iIdCliente;
        l.saldo = saldo;
        f.dados->DefineLote(l);
        Dialogs().ShowModal(f.janela.get());
    }
    // Runs whether or not the dialog was confirmed, so true means only that it was shown. The
    // parameters fill the marks in order: company, then client.
    DMLoteamentoClient->SelecionarConsulta_LT_Lotes(
        SqlFragment(QStringLiteral(" and L.ID_EMPRESA=? and CLI.ID=? Order By  E.ID,L.ID,L.QUADRA,L.LOTE_NUM"),
                    {DMClient->idEmpresa_DM, iIdCliente}));
    return true;
}
