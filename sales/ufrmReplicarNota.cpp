// The replication dialog of the quote form.
#include "sales/ufrmReplicarNota.h"
#include "platform/Formats.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Money.h"
#include "sales/TransferenciaOrcamento.h"
#include "shell/pasMensagem.h"

// Keeps only the quote's id; the quote itself is not touched until SpeedButton1Click runs.
TfrmReplicarNota::TfrmReplicarNota(QWidget* owner, int idOrcamento) : QDialog(owner), idOrcamento_(idOrcamento)
{
    setObjectName(QStringLiteral("frmReplicarNota"));
    setWindowTitle(QStringLiteral("Replicar Nota fiscal"));
    auto* g = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Percentual de Replicação:"), this);
    editPercentual = new QLineEdit(QStringLiteral("0,00"), this);
    editPercentual->setObjectName(QStringLiteral("editPercentual"));
    editPercentual->setAlignment(Qt::AlignRight);
    // Allows an optional minus, up to three digits, then a comma or dot with up to three more:
    // "12,5" and "100" fit, "1000" does not. Empty text fits too, so the click handler has to
    // check the value again.
    editPercentual->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9]{0,3}([,.][0-9]{0,3})?$")), editPercentual));
    SpeedButton1 = new QPushButton(QStringLiteral("Replicar Nota"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    sbImportaConsignado = new QPushButton(QStringLiteral("Sair"), this);
    sbImportaConsignado->setObjectName(QStringLiteral("sbImportaConsignado"));
    g->addWidget(Label1, 0, 0);
    g->addWidget(editPercentual, 0, 1);
    g->addWidget(SpeedButton1, 1, 0);
    g->addWidget(sbImportaConsignado, 1, 1);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(sbImportaConsignado, &QPushButton::clicked, this, [this] { sbImportaConsignadoClick(); });
}

void TfrmReplicarNota::SpeedButton1Click()
{
    Money p;
    const bool ok = LeValorDigitado(editPercentual->text(), p, 4);
    // Refuses text that cannot be read as well as zero, so the initial "0,00" must be changed
    // before anything is replicated.
    if (!ok || p == Money()) {
        ShowMessage(QStringLiteral("Preencher o percentual de replicação!"));
        return;
    }
    // Built afresh on each click, so the time, user and issuer are those of this attempt.
    TransferenciaOrcamento::Contexto c;
    c.idEmpresa = DMClient->idEmpresa_DM;
    c.seriePrincipal = ConfigGerais::Texto(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA"));
    c.padroes.agora = Clock::Now();
    c.padroes.idUsuario = DMClient->IDUsuario;
    NFCupomRotinas::PreencheEmitente(c.padroes);
    TfrmMensagem janela(this);
    janela.lblMensagem->setText(QStringLiteral("Aguarde... Iniciando replicação!"));
    janela.sLabelVias->setText(QStringLiteral("executando..."));
    janela.sLabel009Mens->setText(QStringLiteral("*"));
    // Shown before the replication starts, because Replica holds this method until it ends and the
    // notice has to be up by then.
    janela.Show();
    try {
        TransferenciaOrcamento::Replica(DMServer->Conexao(), c, idOrcamento_, p);
    } catch (const TransferenciaOrcamento::ERecusa& e) {
        // The wait window goes away first so that it does not stay up behind or over the message.
        // After either kind of error this dialog remains open with the percentage still typed,
        // ready for another try.
        janela.hide();
        BringApplicationToFront();
        ShowMessage(e.message());
        return;
    } catch (const EKorva&) {
        janela.hide();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Ocorreram erros. Alterações descartadas."));
        return;
    }
    janela.hide();
    BringApplicationToFront();
    // Success does not close the dialog either; the operator leaves with "Sair", which ends it
    // through reject().
    ShowMessage(QStringLiteral("Orçamento Replicado com sucesso."));
}
