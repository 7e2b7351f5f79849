// The fiscal-pack window's NF-e events: cancellation of an authorised note, the correction
// letter and its reprint, and the voiding of one number or of a range, with their e-mails.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/fiscal/SequenciaNFe.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe.h"
#include "fiscal/StatusNFe.h"
#include "sales/rules/NFCupomRotinas.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/ZUZuNFeWebServices.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/PrivateFile.h"

namespace {

// These codes open the names of the event files: code, access key, two-digit sequence, then
// "-procEventoNFe.xml". The same name is used to find the file in NFe/Evento_Log and to name its
// copy, so a change here would stop the files from being found.
const QString kEvCancelamento = QStringLiteral("110111");
const QString kEvCartaCorrecao = QStringLiteral("110110");

// Strict conversion: " 120 " gives 120, while an empty text or "12a" throws EKorva. Both uses
// convert the note number before the request is sent, so a bad number stops the operation early.
int evInteiro(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok) throw EKorva(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
    return v;
}

}  // namespace

// ---------------------------------------------------------------- the component's part

bool TfProgresso_NFe_NFCe::EnviarEventos(int lote)
{
    // The callers here ignore the result and read RespostaEventos() instead. A refused event
    // therefore comes back to them as a status, while a failure with any other batch status still
    // travels up as an exception.
    try {
        return ZUZuNFe().EnviarEvento(lote);
    } catch (const std::exception&) {
        // A processed batch whose event was refused: the window reads the event's own answer.
        if (ZUZuNFe().WebServices().EnvEvento().cStat() == 128) return false;
        throw;
    }
}

TfProgresso_NFe_NFCe::RespostaEvento TfProgresso_NFe_NFCe::RespostaEventos()
{
    // The batch status and the raw return are filled in each case. The event's own fields stay as
    // constructed when the batch brought no event result, and only the first result is read, which
    // is enough because each sender here puts a single event in the batch.
    const TNFeEnvEvento& e = ZUZuNFe().WebServices().EnvEvento();
    RespostaEvento r;
    r.cStatLote = e.cStat();
    r.retWS = e.RetWS;
    const TRetEventoNFe& ret = e.EventoRetorno();
    if (!ret.retEvento.empty()) {
        r.cStat = ret.retEvento.front().cStat;
        r.xMotivo = ret.retEvento.front().xMotivo;
        r.nProt = ret.retEvento.front().nProt;
    }
    return r;
}

bool TfProgresso_NFe_NFCe::ExecutarInutilizacao() { return ZUZuNFe().WebServices().Inutilizacao().Executar(); }

TfProgresso_NFe_NFCe::RespostaWS TfProgresso_NFe_NFCe::RespostaInutilizacao()
{
    // The braces fill RespostaWS by position, so the order of status, message, protocol and raw
    // return must match its declaration.
    const TNFeInutilizacao& i = ZUZuNFe().WebServices().Inutilizacao();
    return {i.cStat(), i.xMotivo(), i.Protocolo, i.RetWS};
}

// ---------------------------------------------------------------- shared steps

bool TfProgresso_NFe_NFCe::servicoDisponivel(bool cancelamento)
{
    // Two checks in order, the network first and then the authority's status service. On false the
    // window already shows the reason and the caller only has to stop. The parameter changes
    // nothing but the offline message.
    if (!internetDisponivel()) {
        Dialogs().BringToFront();
        mostrarSemInternet(cancelamento ? QStringLiteral("Sem conexão com a Internet.\rGerar NFe em Contingência.")
                                        : QStringLiteral("Sem conexão com a Internet.\r"));
        ImageNFe->setVisible(true);
        JvGIFAnimatorProgresso->setVisible(false);
        for (QPushButton* b : {bbDANFE, bbEnviarEmail, bbCancelarNFe}) b->setEnabled(false);
        return false;
    }
    if (ConsultarStatusServico()) return true;
    // The network is up but the service did not answer well. The service's own message is shown,
    // and unlike the offline case the three buttons are left as they were.
    JvGIFAnimatorProgresso->setVisible(false);
    img_validando_nao->setVisible(true);
    lbl_assinar->setText(QStringLiteral("Sem comunicação com Web Service."));
    lbl_assinar->setVisible(true);
    lblStatus->setText(QStringLiteral("Sem comunicação"));
    lbl_RespostaSEFAZ->setText(ZUZuNFe().WebServices().StatusServico().xMotivo);
    lbl_RespostaSEFAZ->setVisible(true);
    return false;
}

void TfProgresso_NFe_NFCe::mostrarPainelJustificativa(const QString& titulo)
{
    // Cancellation and voiding share this panel, and only the title differs. The progress
    // animation, the memo and the NFC-e images are hidden so that nothing from an earlier step
    // stays on screen.
    JvGIFAnimatorProgresso->setVisible(false);
    MemoInfo->setVisible(false);
    ImageNFe->setVisible(true);
    pDadosCancelamento->setVisible(true);
    EditJustificativa->setFocus();
    ImageNFe_Danfe->setVisible(true);
    ImageNFe_Danfe->move(255, 120);
    ImageNFCe->setVisible(false);
    imageNFCe_Danfe->setVisible(false);
    lbl_validar->setText(titulo);
    lbl_validar->setVisible(true);
}

void TfProgresso_NFe_NFCe::copiarEvento(const QString& origem, const QString& destino)
{
    // QFile::copy refuses an existing target: the first copy is the one kept.
    if (QFile::exists(destino)) return;
    // QFile::copy does not create folders, so the target's folder has to exist first. A failed
    // copy is not reported to the caller.
    QDir().mkpath(QFileInfo(destino).absolutePath());
    // The copy takes the source's mode: an event an older version wrote is narrowed here.
    if (QFile::copy(origem, destino)) MakePrivateFile(destino, false);
}

// ---------------------------------------------------------------- cancellation

void TfProgresso_NFe_NFCe::PrepararCancelamento()
{
    // Only prepares the window: the request goes out later, from bbCancelarNFeClick(), once the
    // operator has typed the justification.
    if (!servicoDisponivel(true)) return;
    mostrarPainelJustificativa(QStringLiteral("Cancelamento"));
    mostrarChaveCancelamento(sChaveAcessoNFe);
}

void TfProgresso_NFe_NFCe::bbCancelarNFeClick()
{
    // Empty and too short get different messages, but both send nothing and put the operator back
    // in the field.
    const QString j = EditJustificativa->text().trimmed();
    if (j.isEmpty() || !JustificativaAceita(j)) {
        Dialogs().BringToFront();
        Dialogs().ShowMessage(j.isEmpty() ? QStringLiteral("Atenção...\rÉ necessário informar uma justificativa para o Cancelamento da NF-e")
                                          : kAvisoJustificativaCurta);
        EditJustificativa->setFocus();
        return;
    }
    CancelarNFe();
}

void TfProgresso_NFe_NFCe::CancelarNFe()
{
    const QString justificativa = EditJustificativa->text().trimmed();
    if (justificativa.isEmpty()) {
        Dialogs().BringToFront();
        Dialogs().ShowMessage(QStringLiteral("Atenção...\rÉ necessário informar uma justificativa para o Cancelamento da NF-e"));
        EditJustificativa->setFocus();
        return;
    }
    // CaminhoXML() wins over the configured folder. enviarEmailEvento() picks its root by the same
    // rule and must keep doing so, because it looks there for the copy made below.
    const QString raiz = CaminhoXML().isEmpty() ? TConfiguracao_NFe_NFCe::GetInstance()->Caminho_Salvar_XML : CaminhoXML();
    const QString chave = chaveSemPrefixo();
    const QString autorizada = CaminhoFiscal(raiz, QStringLiteral("NFe/Autorizada/") + chave + QStringLiteral("-procNFe.xml"));
    TNotasFiscais& notas = ZUZuNFe().NotasFiscais();
    notas.Clear();
    // A missing file, a false from LoadFromFile and an EKorva all end as "not loaded". Exceptions
    // of other types are not caught here and leave the method.
    bool carregou = false;
    try {
        carregou = QFile::exists(autorizada) && notas.LoadFromFile(autorizada);
    } catch (const EKorva&) {
        carregou = false;
    }
    if (!carregou) Dialogs().ShowMessage(QStringLiteral("Não foi possível carregar o XML da Nota Fiscal Eletrônica correspondente!"));
    // The count decides whether to go on, not carregou. With the file missing the list stays empty
    // after Clear(), so the operator sees both messages and nothing is sent.
    if (notas.Count() == 0) {
        Dialogs().BringToFront();
        Dialogs().ShowMessage(QStringLiteral("Atenção...\rNão foi possível abrir o XML para enviar o Cancelamento."));
        return;
    }
    // Any other document type leaves here without a request, and the result fields keep the values
    // they had.
    if (Tipo_Geracao_NF != obNFe) return;

    TEventoNFe& ev = ZUZuNFe().EventoNFe();
    // The note number doubles as the batch number: "120" is sent as batch 120.
    const int lote = evInteiro(sNumNF);
    ev.idLote = lote;
    // The component keeps its event list between operations. Without this an earlier event would
    // go out again, and RespostaEventos() would read the answer to that one, as it takes the
    // first.
    ev.Evento.Clear();
    TInfEvento& e = ev.Evento.Add().InfEvento;
    e.dhEvento = TDateTime(Clock::Now());
    e.tpEvento = teCancelamento;
    // The request takes the key from the field on screen, while the file names use
    // chaveSemPrefixo(). Both must belong to the same note.
    e.chNFe = EditChave->text();
    e.CNPJ = sCNPJ;
    e.detEvento.xJust = justificativa;
    EnviarEventos(lote);

    // The outcome is the event's own answer, not the batch's.
    const RespostaEvento r = RespostaEventos();
    MemoInfo->setPlainText(r.retWS);
    MemoInfo->setVisible(true);
    // These members carry the outcome out of the method, so they are set before success and
    // refusal part ways. A refusal thus leaves its code and reason behind too.
    WS_cStat = r.cStat;
    MostrarMensagemStatus(WS_cStat);
    sRespostaSEFAZ = r.xMotivo;
    sWS_Protocolo = r.nProt;
    bProcesso_Geracao_OK = CancelamentoRegistrado(r.cStat);
    if (!bProcesso_Geracao_OK) {
        lbl_ok->setText(QStringLiteral("Não foi possível cancelar a NF-e"));
        lbl_ok->setVisible(true);
        img_ok->setVisible(false);
        img_ok_nao->setVisible(true);
        // Left enabled after a refusal so that the operator can try again; after success it is
        // disabled.
        bbCancelarNFe->setEnabled(true);
        Dialogs().ShowMessage(QStringLiteral("Ocorreu o seguinte erro ao cancelar a nota fiscal eletrônica:\r\nCódigo:") +
                              QString::number(r.cStat) + QStringLiteral("\r\nMotivo: ") + r.xMotivo);
        return;
    }
    lbl_ok->setText(QStringLiteral("NF-e cancelada com sucesso!!!"));
    lbl_ok->setVisible(true);
    img_ok->setVisible(true);
    img_ok_nao->setVisible(false);
    bbCancelarNFe->setEnabled(false);
    // The sequence is a fixed 01 here, where the correction letter writes nIDCarta.
    // EnviarEmailCancelamento() builds the same name, so the two must change together.
    const QString nomeEvento = kEvCancelamento + chave + QStringLiteral("01-procEventoNFe.xml");
    const QString pastaCancelado = CaminhoFiscal(raiz, QStringLiteral("NFe/Cancelado"));
    sNomeCaminhoArquivoXML = pastaCancelado + QLatin1Char('/') + nomeEvento;
    notas.Clear();
    // Set before ImprimirEventoPDF(), so that the PDF goes to the folder of the cancelled notes.
    if (REVAzAZaDANFEClass* d = ZUZuNFe().DANFE()) d->SetPathPDF(pastaCancelado);
    notas.LoadFromFile(autorizada);
    // The event just sent is dropped and read back from the log, so that the printed event is the
    // one stored on disk. The reference e points into this list and must not be used from here on.
    ev.Evento.Clear();
    const QString doLog = CaminhoFiscal(raiz, QStringLiteral("NFe/Evento_Log/") + nomeEvento);
    ev.LerXML(doLog);
    ZUZuNFe().ImprimirEvento();
    Clock::Pausa(500);
    ZUZuNFe().ImprimirEventoPDF();
    Clock::Pausa(500);
    // Has to come before the mail: enviarEmailEvento() reads and attaches the file in
    // NFe/Cancelado, not the one in the log.
    copiarEvento(doLog, sNomeCaminhoArquivoXML);
    Clock::Pausa(500);
    PreencherDestinatario();
    EnviarEmailCancelamento(chave);
}

void TfProgresso_NFe_NFCe::EnviarEmailCancelamento(const QString& chave)
{
    // The last argument is false, so lblStatus gets its new text but is not made visible; the
    // correction letter passes true.
    enviarEmailEvento(chave, QStringLiteral("NFe/Cancelado"), QStringLiteral("Cancelamento de NF-e"),
                      kEvCancelamento + chave + QStringLiteral("01-procEventoNFe.xml"), QStringLiteral(".xml"), false);
}

void TfProgresso_NFe_NFCe::enviarEmailEvento(const QString& chave, const QString& subpasta, const QString& titulo,
                                             const QString& arquivoEvento, const QString& extensaoXml, bool mostrarStatus)
{
    // Mailing step shared by cancellation and correction letter. It expects the event file to be
    // in subpasta already; from there it loads the event, makes the PDF beside it and sends both
    // files.
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    const QString raiz = CaminhoXML().isEmpty() ? cfg->Caminho_Salvar_XML : CaminhoXML();
    lbl_ok->setVisible(true);
    lbl_RespostaSEFAZ->clear();
    lbl_ok->setText(QStringLiteral("Aguarde... Enviando Email ao destinatário"));
    // Lets the window paint the waiting text before the steps below keep the thread busy.
    QCoreApplication::processEvents();
    const QString pasta = CaminhoFiscal(raiz, subpasta);
    ZUZuNFe().Configuracoes().Arquivos().SetPathSalvar(pasta);
    // One list feeds both the memo on screen and the message, so the operator sees the text that
    // is sent. It is handed to EnviarEmail() by pointer, like cc and anexos, and all three live
    // only until this method returns.
    const QStringList corpo{titulo,
                            QStringLiteral("Segue arquivo XML gerado pela Empresa : ") + cfg->Emit_Fantsia,
                            QStringLiteral("Razão Social : ") + cfg->Emit_Razao, QStringLiteral("Chave de Acesso : ") + chave,
                            cfg->Email_Texto};
    mmEmailMsg->clear();
    for (const QString& l : corpo) mmEmailMsg->appendPlainText(l);
    TNotasFiscais& notas = ZUZuNFe().NotasFiscais();
    notas.Clear();
    if (REVAzAZaDANFEClass* d = ZUZuNFe().DANFE()) d->SetPathPDF(pasta);
    const QString autorizada = CaminhoFiscal(raiz, QStringLiteral("NFe/Autorizada/") + chave + QStringLiteral("-procNFe.xml"));
    // The authorised note is optional here: without its file the event is still read, printed and
    // sent.
    if (QFile::exists(autorizada)) notas.LoadFromFile(autorizada);
    TEventoNFe& ev = ZUZuNFe().EventoNFe();
    ev.Evento.Clear();
    const QString copia = pasta + QLatin1Char('/') + arquivoEvento;
    ev.LerXML(copia);
    ZUZuNFe().ImprimirEventoPDF();
    configurarEmail();
    const QStringList cc{Dest_email};
    // The PDF's name comes from swapping the ending. With ".xml" or with "-procEventoNFe.xml" the
    // result is the same: "...01-procEventoNFe.xml" gives "...01-procEventoNFe.pdf", which must
    // match the file the component has just written.
    QString pdf = extensaoXml;
    pdf.replace(QStringLiteral(".xml"), QStringLiteral(".pdf"));
    const QStringList anexos{copia, QString(copia).replace(extensaoXml, pdf)};
    ZUZuNFe().EnviarEmail(Dest_email, cfg->Email_Assunto, &corpo, &cc, &anexos);
    lblStatus->setText(QStringLiteral("Email enviado com sucesso!"));
    if (mostrarStatus) lblStatus->setVisible(true);
    lbl_ok->setText(QStringLiteral("Processo concluído com sucesso!"));
}

// ---------------------------------------------------------------- correction letter

void TfProgresso_NFe_NFCe::EmitirCartaCorrecao()
{
    const QString raiz = CaminhoXML().isEmpty() ? TConfiguracao_NFe_NFCe::GetInstance()->Caminho_Salvar_XML : CaminhoXML();
    JvGIFAnimatorProgresso->setVisible(true);
    img_Resposta->setVisible(true);
    lbl_RespostaSEFAZ->setText(QStringLiteral("Aguardando Resposta SEFAZ..."));
    lbl_RespostaSEFAZ->setVisible(true);
    // The panel is shared with the other operations, so its caption is changed to ask for the
    // correction text.
    if (auto* l = pDadosCancelamento->findChild<QLabel*>(QStringLiteral("Label2"))) l->setText(QStringLiteral("Texto da carta de correção:"));
    pDadosCancelamento->setVisible(true);
    Clock::Pausa(200);
    QCoreApplication::processEvents();
    // Two nested try blocks split the work at registration. A failure before it marks the whole
    // operation as failed; a failure in printing or mailing after it is only reported, because the
    // authority already holds the letter.
    try {
        // The authority takes no correction under 15 characters: nothing is sent.
        if (!JustificativaAceita(EditJustificativa->text())) throw EKorva(kAvisoCartaCurta);
        TEventoNFe& ev = ZUZuNFe().EventoNFe();
        ev.Evento.Clear();
        TInfEvento& e = ev.Evento.Add().InfEvento;
        e.chNFe = EditChave->text();
        e.CNPJ = sCNPJ;
        e.dhEvento = TDateTime(Clock::Now());
        e.tpEvento = teCCe;
        // The letter's number is used three times: as event sequence, as batch number and, with
        // two digits, in the file name. All three must come from nIDCarta or the log file would
        // not be found.
        e.nSeqEvento = nIDCarta;
        e.detEvento.xCorrecao = EditJustificativa->text();
        EnviarEventos(nIDCarta);
        const RespostaEvento r = RespostaEventos();
        if (!CartaCorrecaoRegistrada(r.cStat)) {
            // The reason is written to the memo first and then thrown, so a refusal takes the same
            // path as any other failure and its code and text also reach the final message.
            MemoInfo->clear();
            falhaValidacao(QStringLiteral("Problemas na carta de correção"));
            lbl_validar->setVisible(true);
            MemoInfo->appendPlainText(QStringLiteral("Alerta : analisar os erros apontados abaixo. NFe:") + sNumNF);
            MemoInfo->appendPlainText(QStringLiteral("Alertas: ") + r.xMotivo);
            MemoInfo->setVisible(true);
            JvGIFAnimatorProgresso->setVisible(false);
            throw EKorva(QString::number(r.cStat) + QStringLiteral(" - ") + r.xMotivo);
        }
        // Registered: the letter is sent whatever happens to its printing and mailing, and its
        // caller keeps the authority's protocol and answer.
        bProcesso_Geracao_OK = true;
        sWS_Protocolo = r.nProt;
        sRespostaSEFAZ = r.xMotivo;
        exibirSucesso(r.xMotivo);
        try {
            PreencherDestinatario();
            const QString chave = chaveSemPrefixo();
            // Pads to two digits with zeros: 3 gives "03" and 12 stays "12".
            sIDCarta = QStringLiteral("%1").arg(nIDCarta, 2, 10, QLatin1Char('0'));
            const QString pastaCCe = CaminhoFiscal(raiz, QStringLiteral("NFe/CCe"));
            const QString nome = kEvCartaCorrecao + chave + sIDCarta + QStringLiteral("-procEventoNFe.xml");
            const QString doLog = CaminhoFiscal(raiz, QStringLiteral("NFe/Evento_Log/") + nome);
            // The letter's file first: it is kept even when the note's file is missing.
            if (QFile::exists(doLog)) copiarEvento(doLog, pastaCCe + QLatin1Char('/') + nome);
            TNotasFiscais& notas = ZUZuNFe().NotasFiscais();
            notas.Clear();
            if (REVAzAZaDANFEClass* d = ZUZuNFe().DANFE()) d->SetPathPDF(pastaCCe);
            const QString autorizada = CaminhoFiscal(raiz, QStringLiteral("NFe/Autorizada/") + chave + QStringLiteral("-procNFe.xml"));
            // Thrown on purpose into the inner handler: the operator hears that the letter could
            // not be printed, while its registration stands.
            if (!notas.LoadFromFile(autorizada)) throw EKorva(QStringLiteral("Arquivo não encontrado: ") + autorizada);
            ev.Evento.Clear();
            if (!ev.LerXML(doLog)) throw EKorva(QStringLiteral("Arquivo não encontrado: ") + doLog);
            ZUZuNFe().ImprimirEvento();
            Clock::Pausa(500);
            ZUZuNFe().ImprimirEventoPDF();
            Clock::Pausa(500);
            // Does nothing when the copy made above is in place, since copiarEvento() leaves an
            // existing target alone. It matters only if that first copy failed.
            copiarEvento(doLog, pastaCCe + QLatin1Char('/') + nome);
            Clock::Pausa(500);
            EnviarEmailCartaCorrecao(chave);
        } catch (const EAbort&) {
            // Handlers are tried in order, so this one must stay ahead of the general one for an
            // abort to leave the method.
            throw;
        } catch (const std::exception& ex) {
            // EKorva carries its text as a QString and is used as it is; other exceptions offer
            // only what(), which is converted from the local encoding.
            const EKorva* k = dynamic_cast<const EKorva*>(&ex);
            JvGIFAnimatorProgresso->setVisible(false);
            Dialogs().BringToFront();
            Dialogs().ShowMessage(QStringLiteral("Atenção...\rA Carta de Correção foi registrada pela SEFAZ (Protocolo: ") + sWS_Protocolo +
                                  QStringLiteral("), mas não foi possível imprimi-la nem enviá-la por e-mail.\rMensagem: ") +
                                  (k ? k->message() : QString::fromLocal8Bit(ex.what())));
        }
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& ex) {
        // A text that is too short, a refusal and a failed transmission all end here. The
        // exception goes no further, so the caller learns of the failure from bProcesso_Geracao_OK
        // and not from a throw.
        const EKorva* k = dynamic_cast<const EKorva*>(&ex);
        const QString texto = k ? k->message() : QString::fromLocal8Bit(ex.what());
        JvGIFAnimatorProgresso->setVisible(false);
        img_Resposta->setVisible(false);
        img_resposta_nao->setVisible(true);
        lbl_RespostaSEFAZ->setText(QStringLiteral("Erro...Exception."));
        bProcesso_Geracao_OK = false;
        WS_cStat = 0;
        sRespostaSEFAZ.clear();
        sWS_Protocolo.clear();
        lbl_ok->setText(QStringLiteral("Não foi possível enviar a Carta de Correção da NF-e"));
        lbl_ok->setVisible(true);
        img_ok->setVisible(false);
        img_ok_nao->setVisible(true);
        bbCancelarNFe->setEnabled(false);
        QCoreApplication::processEvents();
        repaint();
        Dialogs().BringToFront();
        Dialogs().ShowMessage(QStringLiteral("Resposta SEFAZ:") + sRespostaSEFAZ + QStringLiteral("\r") + QStringLiteral("Retorno cStat:") +
                              QString::number(WS_cStat) + QStringLiteral("\r") + QStringLiteral("Retorno sWS_Protocolo:") + sWS_Protocolo +
                              QStringLiteral("\r") + QStringLiteral("Mensagem: ") + texto);
    }
    Dialogs().BringToFront();
}

void TfProgresso_NFe_NFCe::EnviarEmailCartaCorrecao(const QString& chave)
{
    // Worked out again from nIDCarta, so this method does not depend on EmitirCartaCorrecao()
    // having set sIDCarta first. The letter's copy must already be in NFe/CCe.
    sIDCarta = QStringLiteral("%1").arg(nIDCarta, 2, 10, QLatin1Char('0'));
    enviarEmailEvento(chave, QStringLiteral("NFe/CCe"), QStringLiteral("Carta de Correção de NF-e"),
                      kEvCartaCorrecao + chave + sIDCarta + QStringLiteral("-procEventoNFe.xml"), QStringLiteral("-procEventoNFe.xml"), true);
}

void TfProgresso_NFe_NFCe::ImprimirCartaCorrecao()
{
    // Reprints from files alone and sends nothing to the authority. It needs both the authorised
    // note and the letter's copy, and stops with a message if the note cannot be loaded.
    const QString chave = chaveSemPrefixo();
    TNotasFiscais& notas = ZUZuNFe().NotasFiscais();
    notas.Clear();
    const QString raiz = CaminhoXML().isEmpty() ? TConfiguracao_NFe_NFCe::GetInstance()->Caminho_Salvar_XML : CaminhoXML();
    // The root is given to the component and then read back, so the paths below follow the folder
    // the component reports.
    ZUZuNFe().Configuracoes().Arquivos().SetPathSalvar(raiz);
    const QString pasta = ZUZuNFe().Configuracoes().Arquivos().PathSalvar();
    const QString autorizada = CaminhoFiscal(pasta, QStringLiteral("NFe/Autorizada/") + chave + QStringLiteral("-procNFe.xml"));
    if (!QFile::exists(autorizada) || !notas.LoadFromFile(autorizada)) {
        Dialogs().BringToFront();
        Dialogs().ShowMessage(QStringLiteral("Atenção...\rNão foi possível abrir o XML para imprimir o DANFE."));
        return;
    }
    sIDCarta = QStringLiteral("%1").arg(nIDCarta, 2, 10, QLatin1Char('0'));
    TEventoNFe& ev = ZUZuNFe().EventoNFe();
    ev.Evento.Clear();
    // Read from NFe/CCe, where EmitirCartaCorrecao() keeps its copy, and not from the event log.
    // nIDCarta must hold the number of the letter wanted.
    ev.LerXML(CaminhoFiscal(pasta, QStringLiteral("NFe/CCe/") + kEvCartaCorrecao + chave + sIDCarta + QStringLiteral("-procEventoNFe.xml")));
    ZUZuNFe().ImprimirEvento();
}

// ---------------------------------------------------------------- voiding

bool TfProgresso_NFe_NFCe::abrirInutilizacao()
{
    // Common opening of both kinds of voiding; false means the service cannot be used and the
    // window already says why.
    if (!servicoDisponivel(false)) return false;
    mostrarPainelJustificativa(QStringLiteral("Inutilizar NF-e"));
    // Voiding goes by series and number, not by access key, so the key's field and label are
    // hidden.
    EditChave->setVisible(false);
    lbl_ChaveAcesso->setVisible(false);
    lblStatus->setVisible(false);
    for (QPushButton* b : {bbDANFE, bbEnviarEmail, bbCancelarNFe, btnAbortar}) b->setEnabled(false);
    return true;
}

void TfProgresso_NFe_NFCe::mostrarNumerosSemNota()
{
    // Stays empty when the data modules are not there or when the query fails. A query error is
    // shown but not passed on, so the voiding itself can still proceed.
    QList<SequenciaNFe::TFaixa> faixas;
    const QString serie = QString::number(iSerie);
    if (DMClient && DMServer) {
        try {
            faixas = SequenciaNFe::NumerosSemNota(DMServer->Conexao(), DMClient->idEmpresa_DM, serie);
        } catch (const EKorva& e) {
            TDMClientBase::MostraErroSQL(QStringLiteral("Sequencial NFe"), e.message());
        }
    }
    QStringList linhas;
    // A range of one is written as a single number: 15 to 15 gives "15", and 20 to 24 gives "20 a
    // 24".
    for (const SequenciaNFe::TFaixa& f : faixas)
        linhas << (f.inicial == f.final ? QString::number(f.inicial)
                                        : QStringLiteral("%1 a %2").arg(f.inicial).arg(f.final));
    lblNumerosSemNota->setText(QStringLiteral("Números da Série %1 reservados ou pulados sem nota, a inutilizar na SEFAZ:")
                                   .arg(SequenciaNFe::Serie(serie)));
    MemoNumerosSemNota->setPlainText(linhas.join(QLatin1Char('\n')));
    // With nothing to list, both the label and the memo are hidden, which also removes a list from
    // an earlier call.
    lblNumerosSemNota->setVisible(!linhas.isEmpty());
    MemoNumerosSemNota->setVisible(!linhas.isEmpty());
}

void TfProgresso_NFe_NFCe::PrepararInutilizacao()
{
    // The numbers of the series that hold no note, before anything else: the operator sees
    // what is to be voided even when the authority cannot be reached.
    mostrarNumerosSemNota();
    if (!abrirInutilizacao()) return;
    // Enabled only after the service has answered, so the button cannot send a request while the
    // authority is out of reach.
    btnInutilizar->setEnabled(true);
}

void TfProgresso_NFe_NFCe::btnInutilizarClick()
{
    const QString j = EditJustificativa->text().trimmed();
    // Stays empty when the justification is acceptable, and so doubles as the test for going on.
    QString aviso;
    if (j.isEmpty())
        aviso = QStringLiteral("Atenção...\rÉ necessário informar uma justificativa para Inutilização da NF-e");
    else if (!JustificativaAceita(j))
        aviso = kAvisoJustificativaCurta;
    if (!aviso.isEmpty()) {
        Dialogs().BringToFront();
        Dialogs().ShowMessage(aviso);
        EditJustificativa->setFocus();
        return;
    }
    InutilizarNumero();
}

void TfProgresso_NFe_NFCe::InutilizarNumero()
{
    if (EditJustificativa->text().trimmed().isEmpty()) {
        Dialogs().ShowMessage(QStringLiteral("Atenção...\rÉ necessário informar uma justificativa para a Inutilização da NF-e"));
        return;
    }
    // A single number is voided as a range with equal ends: "120" becomes 120 to 120.
    const int n = evInteiro(sNumNF);
    inutilizar(n, n);
}

void TfProgresso_NFe_NFCe::InutilizarFaixa()
{
    // Unlike the single number, the range is sent at once without waiting for the button.
    // EditJustificativa, nNFInicial and nInicialFinal must therefore be filled before the call.
    if (!abrirInutilizacao()) return;
    // The button and the panel are closed to the operator, because the justification is read
    // straight from the field below.
    btnInutilizar->setEnabled(false);
    pDadosCancelamento->setEnabled(false);
    MemoInfo->clear();
    // The authority refuses a justification under 15 characters: the range is checked here
    // as the single number is.
    if (!JustificativaAceita(EditJustificativa->text())) {
        // Leaves before the request, so WS_cStat and sRespostaSEFAZ still hold their earlier
        // values.
        Dialogs().BringToFront();
        Dialogs().ShowMessage(kAvisoJustificativaCurta);
        return;
    }
    inutilizar(nNFInicial, nInicialFinal);
}

void TfProgresso_NFe_NFCe::inutilizar(int nInicial, int nFinal)
{
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    TNFeInutilizacao& i = ZUZuNFe().WebServices().Inutilizacao();
    i.CNPJ = cfg->Emit_CNPJ;
    i.SetJustificativa(EditJustificativa->text());
    // The year comes from the note's entry date and not from the clock: a number entered in
    // December and voided in January goes out under December's year.
    i.Ano = dtDataEntrada.date().year();
    i.Modelo = 55;
    i.Serie = iSerie;
    i.NumeroInicial = nInicial;
    i.NumeroFinal = nFinal;
    // The returned boolean is not used. The decision below rests on the status code, because a
    // number voided earlier also counts as done.
    ExecutarInutilizacao();
    const RespostaWS r = RespostaInutilizacao();
    MemoInfo->setPlainText(r.mensagem);
    MemoInfo->setVisible(true);
    // WS_cStat and sRespostaSEFAZ are how the outcome leaves this method, which returns nothing;
    // they are set for acceptance and refusal alike.
    WS_cStat = r.cStat;
    MostrarMensagemStatus(WS_cStat);
    sRespostaSEFAZ = r.mensagem;
    // Voided now (102) or by an earlier request of the same range (563): the callers record
    // the number as voided in both cases.
    if (NFCupomRotinas::NumeroInutilizadoPelaSefaz(WS_cStat)) {
        lbl_ok->setText(QStringLiteral("NF-e inutilizada com sucesso!!!"));
        img_ok->setVisible(true);
        img_ok_nao->setVisible(false);
    } else {
        lbl_ok->setText(QStringLiteral("Não foi possível inutilizar a NF-e"));
        img_ok->setVisible(false);
        img_ok_nao->setVisible(true);
        Dialogs().ShowMessage(QStringLiteral("Resposta SEFAZ:") + sRespostaSEFAZ + QStringLiteral("\r") + QStringLiteral("Retorno cStat:") +
                              QString::number(WS_cStat));
    }
    lbl_ok->setVisible(true);
    // Switched off in both outcomes, unlike a refused cancellation, which leaves the button on for
    // another try.
    bbCancelarNFe->setEnabled(false);
}
