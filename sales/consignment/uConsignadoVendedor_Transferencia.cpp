// The consignment form's transfers of a closed consignment into a new open sale receipt of a
// client or a new outgoing invoice to a supplier.
#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/uConsultaFornecedor.h"
#include "sales/consignment/ConsignadoVenda.h"
#include "sales/consignment/uConsignadoVendedor.h"
#include "shell/pasMensagem.h"

#include <QLabel>
#include <memory>

namespace {

// Built afresh for each transfer, so the company, the user, the series and the time are those in
// force when it starts. The user goes in twice, once for the context itself and once in padroes,
// which is also what PreencheEmitente receives.
ConsignadoVenda::Contexto ContextoAtual()
{
    ConsignadoVenda::Contexto c;
    c.idEmpresa = DMClient->idEmpresa_DM;
    c.idUsuario = DMClient->IDUsuario;
    c.seriePrincipal = ConfigGerais::Texto(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA"));
    c.padroes.agora = Clock::Now();
    c.padroes.idUsuario = DMClient->IDUsuario;
    NFCupomRotinas::PreencheEmitente(c.padroes);
    return c;
}

// The "wait" panel of a transfer, closed when the transfer ends whatever its outcome.
class Aguarde {
public:
    // The texts are set before Show, so the panel never appears with other wording. BBOK is hidden
    // because the panel waits for no answer: its life is that of this object.
    Aguarde(QWidget* owner, const QString& texto) : janela_(owner)
    {
        janela_.lblMensagem->setText(texto);
        QFont f = janela_.lblMensagem->font();
        f.setPointSize(14);
        janela_.lblMensagem->setFont(f);
        janela_.sLabelVias->setText(QStringLiteral("executando..."));
        janela_.sLabel009Mens->setText(QStringLiteral("*"));
        janela_.BBOK->hide();
        janela_.Show();
    }
    ~Aguarde() { janela_.close(); }

private:
    TfrmMensagem janela_;
};

}  // namespace

// Goes from the cheapest check to the question, so the user is asked only about a consignment that
// passed the others. A closed or empty dataset, or an id of zero or less, ends it without a
// message. Only ERecusa is turned into a notice here; another exception goes on to the caller. Any
// answer but Yes counts as a refusal.
bool TfConsignadoVendedor::confereTransferencia(bool paraNota)
{
    const auto aviso = [](const QString& m) {
        BringApplicationToFront();
        ShowMessage(m);
    };
    if (!NaPaginaCadastro()) {
        aviso(QStringLiteral("Atenção...\rÉ necessário ir para aba de Cadastro do Consignado."));
        return false;
    }
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->IsEmpty() || IDConsignado() <= 0) return false;
    try {
        ConsignadoVenda::ConfereTransferivel(DMServer->Conexao(), DMClient->idEmpresa_DM, IDConsignado(), paraNota);
    } catch (const ConsignadoVenda::ERecusa& e) {
        aviso(e.message());
        return false;
    }
    const QString pergunta = paraNota ? QStringLiteral("Deseja realmente exportar o consignado para a NOTA DE SAÍDA?")
                                      : QStringLiteral("Deseja realmente exportar o consignado para o CUPOM DE VENDA CLIENTE?");
    return MessageDlg(pergunta, MsgType::Confirmation, mbYesNo, mbNo) == ModalResult::Yes;
}

void TfConsignadoVendedor::aposTransferencia()
{
    // The id is read before Refresh, which may leave another record current; Locate then goes back
    // to the consignment just transferred, and the items and totals are loaded after that.
    const int id = IDConsignado();
    TClientDataSet* ds = DsPrinc();
    ds->Refresh();
    ds->Locate(QStringLiteral("ID"), id);
    ImagemValidada();
    CarregaItens();
    SubTotalizaConsignadoAtual();
    ResumoConsignadoFechado();
}

// The document's party chosen in its lookup, the transfer run behind the wait panel and its
// outcome told; the lookup, the panel and the messages differ between the two documents.
void TfConsignadoVendedor::transfere(bool paraNota)
{
    if (!confereTransferencia(paraNota)) return;
    std::unique_ptr<TfConsultaTabela> consulta;
    if (paraNota) consulta = std::make_unique<TfConsultaFornecedor>(this);
    else consulta = std::make_unique<TfConsultaCliente>(this);
    // Cleared before the lookup opens, so only a confirmation given in this showing lets the
    // transfer go on.
    consulta->Confirmou = false;
    Dialogs().ShowModal(consulta.get());
    if (!consulta->Confirmou) return;
    // The choice is read from the current record of the data module's dataset, not from the lookup
    // window. Confirming a lookup that found nothing therefore has to be caught here, before the
    // ID is read.
    TClientDataSet& escolha = paraNota ? *DMClient->cdsConsFornecedor : *DMClient->cdsConsCliente;
    if (!escolha.Active() || escolha.IsEmpty()) {
        ShowMessage(paraNota ? QStringLiteral("Nenhum Fornecedor encontrado.") : QStringLiteral("Nenhum Cliente encontrado."));
        return;
    }
    const int idParte = escolha.FieldByName(QStringLiteral("ID")).AsInteger();
    int idDocumento = 0;
    {
        // The inner block sets how long the panel lives: it is closed on leaving the block, so the
        // reload and the success message below come with no wait panel on screen.
        Aguarde aguarde(this, paraNota ? QStringLiteral("Aguarde... Exportando Consignado para a Nota de Saída.")
                                       : QStringLiteral("Aguarde... Exportando Consignado para o Cupom de Venda."));
        // A refusal brings its own text for the user, shown as it is, while an EKorva gets a fixed
        // one; the ERecusa handler must stay first so that the general text cannot take its place.
        // Both return before aposTransferencia, so the form is reloaded only after a transfer that
        // succeeded.
        try {
            idDocumento = paraNota ? ConsignadoVenda::TransfereParaNota(DMServer->Conexao(), ContextoAtual(), IDConsignado(), idParte)
                                   : ConsignadoVenda::TransfereParaCupom(DMServer->Conexao(), ContextoAtual(), IDConsignado(), idParte);
        } catch (const ConsignadoVenda::ERecusa& e) {
            ShowMessage(e.message());
            return;
        } catch (const EKorva&) {
            ShowMessage(QStringLiteral("Ocorreram erros. Alterações descartadas."));
            return;
        }
    }
    aposTransferencia();
    ShowMessage(paraNota ? QStringLiteral("Transferência para o Nota Fiscal Nº ") + QString::number(idDocumento)
                               + QStringLiteral(" , efetuado com sucesso.")
                         : QStringLiteral("Processo Finalizado:\rTransferência para o Cupom Nº ") + QString::number(idDocumento)
                               + QStringLiteral(" , efetuada com sucesso."));
}

void TfConsignadoVendedor::ac_TransCupomExecute() { transfere(false); }

void TfConsignadoVendedor::ac_TransNFExecute() { transfere(true); }
