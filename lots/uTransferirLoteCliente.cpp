/*
 * Carries a lot and its buyer's unpaid instalments over to another client, driven by one modal
 * window. DefineLote must run before the window is shown: it stores the keys that FormShow
 * displays and that bbGravarClick later puts into its SQL conditions. The target client comes from
 * the picker in bbLocalizaClienteClick. bbGravarClick checks that choice, asks for confirmation
 * and then, in one transaction, sums what is owed, moves the instalments, moves the lot and
 * records the transfer, in that order. When a step fails the window stays open with its input.
 */
#include "lots/uTransferirLoteCliente.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/SqlFragment.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "lots/RefinanciamentoSql.h"
#include "data/lots/uDMLoteamentoClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/ValidateEdit.h"
#include "formparts/uConsultaCliente.h"

TfTransferirLoteCliente::TfTransferirLoteCliente(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fTransferirLoteCliente"));
    setWindowTitle(QStringLiteral("Transferir Lote entre Clientes"));
    bbGravar->setText(QStringLiteral("Processar"));
    bbCancelar->setText(QStringLiteral("&Cancelar"));

    auto* g = new QGridLayout(PainelCampos);
    int linha = 0;
    // Captures linha by reference, so a label lands in whatever row is current at the call. The
    // last widget placed in a row advances linha; a new field has to keep that pattern or it
    // overlaps its neighbour.
    auto rotulo = [&](const QString& texto) { g->addWidget(new QLabel(texto, PainelCampos), linha, 0, Qt::AlignRight); };
    rotulo(QStringLiteral("Cliente:"));
    lblCliente = new QLabel(PainelCampos);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    g->addWidget(lblCliente, linha, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Cliente atual do Lote."), PainelCampos), linha++, 3);
    rotulo(QStringLiteral("Empreendimento:"));
    lblEmpreendimento = new QLabel(PainelCampos);
    lblEmpreendimento->setObjectName(QStringLiteral("lblEmpreendimento"));
    g->addWidget(lblEmpreendimento, linha++, 1, 1, 3);
    rotulo(QStringLiteral("Quadra :"));
    lblQuadra = new QLabel(PainelCampos);
    lblQuadra->setObjectName(QStringLiteral("lblQuadra"));
    g->addWidget(lblQuadra, linha, 1);
    g->addWidget(new QLabel(QStringLiteral("Lote:"), PainelCampos), linha, 2, Qt::AlignRight);
    lblLote = new QLabel(PainelCampos);
    lblLote->setObjectName(QStringLiteral("lblLote"));
    g->addWidget(lblLote, linha++, 3);
    auto* explica = new QLabel(QStringLiteral("\"Este processo ira transferir as parcelas em aberto para o novo Cliente selecionado.\""),
                               PainelCampos);
    explica->setWordWrap(true);
    g->addWidget(explica, linha++, 0, 1, 4);

    rotulo(QStringLiteral("Código do Cliente"));
    // The asterisk stands for "no client chosen yet" and bbGravarClick tests for it. The field is
    // read-only, so a code gets in through the picker.
    edtCodigoCliente = new QLineEdit(QStringLiteral("*"), PainelCampos);
    edtCodigoCliente->setObjectName(QStringLiteral("edtCodigoCliente"));
    edtCodigoCliente->setReadOnly(true);
    g->addWidget(edtCodigoCliente, linha, 1);
    bbLocalizaCliente = new QPushButton(QStringLiteral("..."), PainelCampos);
    bbLocalizaCliente->setObjectName(QStringLiteral("bbLocalizaCliente"));
    connect(bbLocalizaCliente, &QPushButton::clicked, this, &TfTransferirLoteCliente::bbLocalizaClienteClick);
    g->addWidget(bbLocalizaCliente, linha, 2);
    LClienteDescricao = new QLabel(QStringLiteral("______________________________________________"), PainelCampos);
    LClienteDescricao->setObjectName(QStringLiteral("LClienteDescricao"));
    g->addWidget(LClienteDescricao, linha++, 3);
    g->addWidget(new QLabel(QStringLiteral("Cliente para qual o Lote irá ser transferido."), PainelCampos), linha++, 1, 1, 3);

    rotulo(QStringLiteral("Saldo Lote:"));
    // For display: the amount written to the transfer row is summed again from the database inside
    // the transaction.
    edtSaldo = new TValidateEdit(PainelCampos, 2);
    edtSaldo->setObjectName(QStringLiteral("edtSaldo"));
    edtSaldo->setReadOnly(true);
    edtSaldo->setMinimumWidth(120);  // a balance of millions fits
    g->addWidget(edtSaldo, linha++, 1, 1, 2);

    MemoObs = new QPlainTextEdit(PainelCampos);
    MemoObs->setObjectName(QStringLiteral("MemoObs"));
    g->addWidget(MemoObs, linha++, 0, 1, 4);
}

void TfTransferirLoteCliente::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    lblQuadra->setText(sQuadra);
    bool ok = false;
    // A numeric lot is padded to three digits, so "7" shows as "007" and "1234" stays as it is;
    // text that is not a number, such as "12A", is shown unchanged.
    const int lote = sNumero_Lote.trimmed().toInt(&ok);
    lblLote->setText(ok ? QStringLiteral("%1").arg(lote, 3, 10, QLatin1Char('0')) : sNumero_Lote);
    QString nome;
    // Without the data modules the name stays empty and the label shows the development's number
    // followed by the hyphen.
    if (DMLoteamentoClient && DMClient)
        nome = DMLoteamentoClient->PegarResultadoCampoTabela(
            QStringLiteral("NOME"), SqlFragment(QStringLiteral(" Select NOME From LT_EMPREENDIMENTO  Where ID = ? AND ID_EMPRESA = ? "),
                                                {iId_Empreendimento, DMClient->idEmpresa_DM}));
    lblEmpreendimento->setText(QString::number(iId_Empreendimento) + QStringLiteral("-") + nome);
}

void TfTransferirLoteCliente::bbLocalizaClienteClick()
{
    // An empty result leaves the previously chosen client in place.
    if (auto c = EscolheCliente(this)) {
        edtCodigoCliente->setText(QString::number((*c)[QStringLiteral("ID")].toInt()));
        LClienteDescricao->setText((*c)[QStringLiteral("NOME")].toString());
    }
}

void TfTransferirLoteCliente::bbGravarClick()
{
    const QString codigo = edtCodigoCliente->text().trimmed();
    bool ok = false;
    const int novo = codigo.toInt(&ok);
    // The conversion also fails for the asterisk and for an empty text, so past this point novo is
    // a real number.
    if (codigo.isEmpty() || codigo == QLatin1String("*") || !ok) {
        ShowMessage(QStringLiteral("Atenção...\nO Cliente destino de ser informado."));
        return;
    }
    // With the same client the updates would still match, marking the lot "T" and recording a
    // transfer in which nothing changed hands.
    if (novo == iId_Cliente) {
        ShowMessage(QStringLiteral("Atenção...\nNão é permitido transferir lote para o mesmo cliente."));
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja realmente transferir o Lote entre os Clientes ?"), MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes) {
        ShowMessage(QStringLiteral("Operação abortada !!!"));
        return;
    }
    if (!DMClient || !DMLoteamentoClient) return;
    const int empresa = DMClient->idEmpresa_DM;
    // Bound outside the try because the catch below also needs the module, to clean up its
    // dataset.
    TDMLoteamentoClient& m = *DMLoteamentoClient;
    const QString script = QStringLiteral("Script");
    bool feito = false;
    try {
        // Declared inside the try, so the transaction object is already destroyed when the catch
        // shows its message.
        TTransacao t(DMServer);
        // The former buyer's unpaid instalments of this sale, found as every lot figure finds
        // a lot's receivables (before the lot changes hands: an unlinked one counts by the
        // lot's client): what they still owe is the value passed on, read in the unit that
        // moves them.
        const QString aTransferir =
            QStringLiteral(" Where LAR.ID_EMPRESA = ? and LAR.ID_CLIENTE = ? and coalesce(LAR.TOTAL_PAGO, 0) <= 0 "
                           "and LAR.TIPO_LANCAMENTO= 'L' and exists (select 1 from LT_LOTE LT where LT.ID_EMPRESA = LAR.ID_EMPRESA "
                           "and LT.ID_EMPREENDIMENTO = ? and LT.ID = ?")
            + TDMLoteamentoClient::CondicaoReceberDoLote(QStringLiteral("LAR"), QStringLiteral("LT")) + QStringLiteral(")");
        // The values follow the order of the question marks in aTransferir: company, former buyer,
        // development, lot. Both the sum and the update use this list, so a change to the
        // condition has to be matched here.
        const QVariantList chave{empresa, iId_Cliente, iId_Empreendimento, iID};
        Money transferido;
        // Has to run before the update: once the rows carry the new ID_CLIENTE, the same condition
        // no longer finds them under the former buyer and the sum would be 0.
        const std::vector<refinanciamento_sql::Linha> soma = refinanciamento_sql::Consulta(
            QStringLiteral("select cast(coalesce(sum(%1), 0) as numeric(18,2)) as SALDO from LANCAMENTO_A_RECEBER LAR")
                    .arg(TDMLoteamentoClient::SaldoReceber(QStringLiteral("LAR")))
                + aTransferir,
            chave);
        // The sum travels as text with two decimals into Money, without passing through a double.
        if (!soma.empty()) transferido = Money::fromSqlText(soma.front().value(QStringLiteral("SALDO")).toString());
        // The new client goes in front of the key because the SET placeholder precedes those of
        // the condition.
        bool passo = m.Executa(QStringLiteral(" update LANCAMENTO_A_RECEBER LAR SET ID_CLIENTE = ? ") + aTransferir,
                               QVariantList{novo} + chave, script);
        // The lot to the new client, only while it is still the former buyer's as read: a lot
        // another station changed meanwhile is not transferred, and nothing of it stays.
        if (passo
            && m.ExecutaContando(QStringLiteral(" update LT_LOTE  SET ID_CLIENTE = ? , STATUS = 'T'  Where ID_EMPRESA = ? and ID_CLIENTE = ? "
                                                "and ID_EMPREENDIMENTO = ? and LOTE_NUM = ? and QUADRA = ? and ID = ?"),
                                 {novo, empresa, iId_Cliente, iId_Empreendimento, sNumero_Lote.trimmed().toInt(), sQuadra, iID})
                   != 1) {
            // The instalments were already moved a step earlier, so this rollback is what gives
            // them back to the former buyer.
            t.Rollback();
            BringApplicationToFront();
            ShowMessage(refinanciamento_sql::kLoteAlterado);
            return;
        }
        if (passo) {
            TClientDataSet& tr = *m.cdsTransf_Lote_Cliente;
            tr.Close();
            tr.Open();
            tr.Append();
            tr.FieldByName(QStringLiteral("ID_EMPRESA")).SetValue(empresa);
            tr.FieldByName(QStringLiteral("ID_CLIENTE_ANTIGO")).SetValue(iId_Cliente);
            tr.FieldByName(QStringLiteral("ID_LOTE")).SetValue(iID);
            tr.FieldByName(QStringLiteral("ID_EMPREENDIMENTO")).SetValue(iId_Empreendimento);
            tr.FieldByName(QStringLiteral("ID_CLIENTE_NOVO")).SetValue(novo);
            tr.FieldByName(QStringLiteral("LOTE_NUM")).SetValue(sNumero_Lote.trimmed().toInt());
            // Takes the sum read above, not the balance shown in the window, which may have been
            // loaded before another station took a payment.
            tr.FieldByName(QStringLiteral("VALOR_TRANSFERIDO")).SetAsMoney(transferido);
            tr.FieldByName(QStringLiteral("OBS")).SetValue(MemoObs->toPlainText());
            tr.FieldByName(QStringLiteral("DATA_ALT")).SetValue(Clock::Now());
            tr.Post();
            passo = tr.ApplyUpdates(0) == 0;  // a refused row was shown by the module's write-error handler
            // Drops the refused row from the module's shared dataset, so that it does not remain
            // pending there.
            if (!passo) tr.CancelUpdates();
        }
        // Reached with passo false when the instalment update failed or the transfer row was
        // refused; both give up the whole unit.
        if (!passo) {
            t.Rollback();
            return;
        }
        t.Commit();
        // Set after the commit returns, so a commit that throws is not announced as a success.
        feito = true;
    } catch (const EKorva& e) {
        // The exception may have come between Append and ApplyUpdates, with the new row still
        // pending in the dataset.
        if (m.cdsTransf_Lote_Cliente->Active()) m.cdsTransf_Lote_Cliente->CancelUpdates();
        TDMClientBase::MostraErroSQL(script, e.message());
    }
    // The refusals above have already returned, so this stops the path that came through the
    // catch.
    if (!feito) return;
    ShowMessage(QStringLiteral("Operação de transferência efetuada com sucesso !!!"));
    bConfirmar = true;
    accept();
}

// Takes over the chosen lot. iId_Cliente is the buyer as read at this moment; bbGravarClick uses
// it as a condition to notice that the lot has changed hands since.
void TfTransferirLoteCliente::DefineLote(const Lote& l)
{
    LMensagem->setText(QStringLiteral("Transferir Lote"));
    bPagar_Baixar = false;
    bInserir = false;
    lblCliente->setText(l.lote.cliente);
    iId_Empreendimento = l.lote.idEmpreendimento;
    sQuadra = l.lote.quadra;
    sNumero_Lote = l.lote.numeroLote;
    iID = l.idLote;
    iId_Cliente = l.idCliente;
    edtSaldo->SetValue(l.saldo);
}
