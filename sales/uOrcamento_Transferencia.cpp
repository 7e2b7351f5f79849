// The quote form's transfer into a sale receipt.
#include <QTabWidget>

#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "sales/TransferenciaOrcamento.h"
#include "sales/uOrcamento.h"
#include "sales/ufrmReplicarNota.h"

void TfOrcamento::ac_transferir_para_vendaExecute()
{
    const auto aviso = [](const QString& m) {
        BringApplicationToFront();
        ShowMessage(m);
    };
    if (!NaPaginaCadastro()) {
        aviso(QStringLiteral("Atenção... É necessário ir para aba de Cadastro do Orçamento."));
        return;
    }
    TClientDataSet& o = *DMClient2->cdsOrcamento;
    if (!o.Active() || o.IsEmpty()) return;
    const int id = o.FieldByName(QStringLiteral("ID")).AsInteger();
    const QString validado = o.FieldByName(QStringLiteral("VALIDADO")).AsString().trimmed();
    // Compares with "N" alone, so an empty VALIDADO passes. Both ways out of this method, transfer
    // and replication, sit behind this test.
    if (validado == QLatin1String("N")) {
        aviso(QStringLiteral("Atenção... Orçamento deve ser validado para fazer a transferência."));
        return;
    }
    // Holds the number of the receipt already made from this quote. A value of 1 or more stops a
    // second transfer, and the message quotes it: 57 here names receipt 57.
    const int transferido = o.FieldByName(QStringLiteral("ID_CUPOM_TRANSFERIDO")).AsInteger();
    if (transferido >= 1) {
        aviso(QStringLiteral("Atenção... Orçamento já foi transferido para o Cupom Nº ") + QString::number(transferido));
        return;
    }
    // With this flag on, the branch returns on every path, so the direct transfer below runs only
    // with it off.
    if (DMClient->bModuloFechamento) {
        if (validado == QLatin1String("S")) {
            aviso(QStringLiteral("Atenção...\rCupom NÃO deve estar validado para replicação."));
            return;
        }
        if (MessageDlg(QStringLiteral("Deseja realmente replicar a venda?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
            return;
        TfrmReplicarNota janela(this, id);
        Dialogs().ShowModal(&janela);
        return;
    }
    TransferenciaOrcamento::Contexto c;
    c.idEmpresa = DMClient->idEmpresa_DM;
    c.seriePrincipal = ConfigGerais::Texto(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA"));
    c.numeroJa = ConfigGerais::Texto(QStringLiteral("INCLUIR_NF_JA_COM_NUMERO")).trimmed() == QLatin1String("S");
    // Must come before ini_ID_CFOP is read on the next line, or a CFOP changed since the form was
    // shown would be missed.
    LeConfiguracaoVenda();
    c.idCfopItens = ini_ID_CFOP;
    c.padroes.agora = Clock::Now();
    c.padroes.idUsuario = DMClient->IDUsuario;
    NFCupomRotinas::PreencheEmitente(c.padroes);
    int idCupom = 0;
    // A refusal brings its own text, which is shown as it stands; an EKorva gets the fixed
    // message. Both return before the refresh, so the form keeps the rows it had and idCupom is
    // never shown as 0.
    try {
        idCupom = TransferenciaOrcamento::Transfere(DMServer->Conexao(), c, id);
    } catch (const TransferenciaOrcamento::ERecusa& e) {
        aviso(e.message());
        return;
    } catch (const EKorva&) {
        aviso(QStringLiteral("Ocorreram erros. Alterações descartadas."));
        return;
    }
    // The list reread as stored now, on the same quote, with its link.
    o.Refresh();
    // Uses the id read before the transfer, since a refresh may leave another row current.
    o.Locate(QStringLiteral("ID"), id);
    aviso(QStringLiteral("Transferência para o Cupom de Venda Nº ") + QString::number(idCupom) + QStringLiteral(" , efetuado com sucesso."));
}
