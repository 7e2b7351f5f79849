/*
 * Runs the entry of one row from opening to saving or cancelling. FormShow puts the dataset into
 * insert or edit, bbGravarClick writes the row and its audit record, and bbCancelarClick drops the
 * changes. The dataset, bInserir and bPagar_Baixar have to be set before the dialog is shown,
 * because FormShow reads them. A refused save leaves by Abort() with the dialog still open, and
 * bConfirmar turns true only once row and audit have gone through.
 */
#include "shell/base/uFormBaseLancamentos.h"
#include "data/ErroBanco.h"
#include "data/ExclusaoAuditada.h"
#include "data/TomaRegistro.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/DBControls.h"
#include "shell/base/FimDeFormulario.h"
#include "shell/base/FormBaseHooks.h"

#include <optional>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfFormBaseLancamentos::~TfFormBaseLancamentos() { SilenciaFormularioEmDestruicao(this); }

TfFormBaseLancamentos::TfFormBaseLancamentos(QWidget* parent) : QDialog(parent)
{
    ArmaDatasDigitadas();
    setObjectName(QStringLiteral("fFormBaseLancamentos"));
    setWindowTitle(QStringLiteral("Lançamentos à ..."));
    auto* root = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    Imagem = new QLabel(this);
    Imagem->setObjectName(QStringLiteral("Imagem"));
    LMensagem = new QLabel(this);
    LMensagem->setObjectName(QStringLiteral("LMensagem"));
    LMensagem->setAlignment(Qt::AlignCenter);
    head->addWidget(Imagem);
    head->addWidget(LMensagem, 1);
    root->addLayout(head);
    PainelCampos = new QWidget(this);
    PainelCampos->setObjectName(QStringLiteral("PainelCampos"));
    root->addWidget(PainelCampos, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bbGravar = new QPushButton(QStringLiteral("Gravar"), this);
    bbGravar->setObjectName(QStringLiteral("bbGravar"));
    bbGravar->setAutoDefault(false);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    bbCancelar->setAutoDefault(false);
    buttons->addWidget(bbGravar);
    buttons->addWidget(bbCancelar);
    root->addLayout(buttons);
    connect(bbGravar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbGravarClick(); }); });
    connect(bbCancelar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbCancelarClick(); }); });
    FormCreate();
}

void TfFormBaseLancamentos::FormCreate()
{
    bConfirmar = false;
    const TUsuarioForm u = FormBaseHooks::Usuario() ? FormBaseHooks::Usuario()() : TUsuarioForm{};
    IDUsuario = u.ID;
    NomeUsuario = u.Nome;
    // A derived constructor runs after this and can still turn it off, to keep the dialog open
    // after each save.
    bFecharTelaAoGravar = true;
}

void TfFormBaseLancamentos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    RunHandler([this] { FormShow(); });
}

void TfFormBaseLancamentos::FormShow()
{
    if (!ds_) return;
    if (!ds_->Active()) ds_->Open();
    if (bInserir) {
        ds_->Insert();
        LMensagem->setText(QStringLiteral("Inserindo..."));
    } else {
        ds_->Edit();
        LMensagem->setText(QStringLiteral("Alterando..."));
    }
    // Only the caption changes: whether the row is inserted or edited was already decided by
    // bInserir.
    if (bPagar_Baixar) LMensagem->setText(QStringLiteral("Pagar / Baixar Documento..."));
}

QString TfFormBaseLancamentos::PegaCamposAlterados(TClientDataSet* oDataSet)
{
    return oDataSet ? TextoLogCamposAlterados(*oDataSet) : QString();
}

void TfFormBaseLancamentos::bbGravarClick()
{
    if (!ds_) return;
    QString acao, texto;
    bool auditado = false;
    try {
        UpdateRecordOf(this, ds_);
        // A new row whose save failed is put back with Edit(), so its state is dsEdit although it
        // was never stored. The update status still tells it is an insertion, and the next attempt
        // is logged as "I" again.
        const bool novo = ds_->State() == TDataSetState::dsInsert
            || (ds_->State() == TDataSetState::dsEdit && ds_->UpdateStatus() == TUpdateStatus::usInserted);
        if (novo) {
            acao = QStringLiteral("I");
            texto = TextoLogInsercao(*ds_);
        } else {
            // Letter and text are taken before CheckBrowseMode below, which posts the row and so
            // ends the insert or edit state they depend on.
            acao = ds_->State() == TDataSetState::dsEdit ? QStringLiteral("U") : QStringLiteral("V");
            texto = QStringLiteral("Campo Alterados: ") + PegaCamposAlterados(ds_);
        }
        // With a provider the row goes on to the database. Without one it is only posted in the
        // dataset, and the audit is written after the try block.
        if (ds_->Provider()) {
            ds_->CheckBrowseMode();
            // The row and its audit row together: a row whose audit row cannot be written is
            // not saved, and the dialog stays open with it.
            std::optional<TTransacao> transacao;
            if (DMServer) transacao.emplace(DMServer);
            // Taken after posting and before applying, so the saved state still holds the pending
            // change and a restored row can be sent again.
            const TClientDataSet::ChangeLogState antes = ds_->SaveChangeLog();
            // For a row that was applied but whose audit or commit failed. The database is undone
            // first, then the change log is restored; otherwise the dataset would treat the row as
            // stored and the next save would have nothing to send.
            auto volta = [&] {
                if (transacao) transacao->Rollback();
                ds_->RestoreChangeLog(antes);
                if (ds_->Active() && !ds_->IsEmpty()) ds_->Edit();
            };
            // What was typed is written only over the row as this dialog read it: one another
            // station changed meanwhile (paid, reconciled, edited) is refused and shown as stored.
            if (ds_->ApplyUpdatesComoLido(0) > 0) {
                // Not written (the reconcile handler said why): back to editing, dialog open.
                if (transacao) transacao->Rollback();
                ds_->RestoreChangeLog(antes);
                if (ds_->ChangedElsewhere()) {
                    // A failure to read the row again is only shown: the Abort() below still ends
                    // the save.
                    try {
                        ds_->RefreshChangedRecord();
                    } catch (const EKorva& e) {
                        TDMClientBase::MostraErroSQL(QStringLiteral("Gravar"), e.message());
                    }
                    Abort();
                }
                if (ds_->Active() && !ds_->IsEmpty()) ds_->Edit();
                Abort();
            }
            try {
                // Written before the commit, so one transaction covers both rows. An error here
                // goes through volta() and on to the outer handler, which shows it.
                GravaLogDaUnidade(IDUsuario, acao, TabelaLog(*ds_), Clock::Now(), texto);
                if (transacao) transacao->Commit();
            } catch (const EKorva&) {
                volta();
                throw;
            }
            auditado = true;
        } else {
            ds_->CheckBrowseMode();
        }
    } catch (const EAbort&) {
        // An abort passes on without the "Erro ao Gravar" message.
        throw;
    } catch (const EKorva& e) {
        ShowMessage(QStringLiteral("Erro ao Gravar : \n") + ErroBanco::ParaUsuario(e));
        Abort();
    }
    // Concerns only the dataset without a provider, since the other path has set auditado.
    if (!auditado && DMClient && !AuditaAcao(IDUsuario, acao, TabelaLog(*ds_), texto)) {
        // The log is kept and the row's audit row was refused (the writer said why): the
        // dialog stays open with the row.
        if (ds_->Active() && !ds_->IsEmpty()) ds_->Edit();
        Abort();
    }
    bConfirmar = true;
    if (bFecharTelaAoGravar) accept();
}

void TfFormBaseLancamentos::bbCancelarClick()
{
    if (ds_ && ds_->Active()) {
        // With a provider all pending changes of the dataset are dropped, not just those of the
        // current row. Without one only an unfinished insert or edit is undone, and rows already
        // posted stay.
        if (ds_->Provider()) ds_->CancelUpdates();
        else if (ds_->State() != TDataSetState::dsBrowse) ds_->Cancel();
    }
    bConfirmar = false;
    // While the dialog is closing, a further call of reject() goes straight to QDialog instead of
    // starting the cancelling again.
    cancelando_ = true;
    QDialog::reject();
    cancelando_ = false;
}

void TfFormBaseLancamentos::reject()
{
    // Esc and the window's close button cancel as "Cancelar" does.
    if (cancelando_) { QDialog::reject(); return; }
    RunHandler([this] { bbCancelarClick(); });
}

void TfFormBaseLancamentos::done(int r)
{
    // Saving and cancelling both pass here, so FormClose runs before the dialog is hidden in
    // either case.
    RunHandler([this] { FormClose(); });
    QDialog::done(r);
}

void TfFormBaseLancamentos::FormClose()
{
    LiberarMemoriaForm();
}

void TfFormBaseLancamentos::keyPressEvent(QKeyEvent* e)
{
    // Return moves to the next control as Tab does, instead of reaching QDialog, where it could
    // press a default button. Only keys the focused control did not take arrive here.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
