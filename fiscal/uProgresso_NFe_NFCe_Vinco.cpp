/*
 * Runs one fiscal operation in a dialog: sending, re-checking, previewing, cancelling or
 * reprinting a note, or sending its correction letter. The first activation of the window queues
 * FormActivate, which calls executarProcesso; that method checks settings, integrator and
 * internet, then branches on NFe_Executar. Cancellation is the one operation that waits for a
 * button click before anything is sent. Each request goes through one lazily created integrator
 * object that must be configured and given its parameters first. The outcome stays in members such
 * as bProcesso_Geracao_OK, WS_cStat, sWS_Protocolo and sChaveAcessoNFe for the caller to read. The
 * functions at the end create the progress windows and let other code replace how they are built.
 */
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "fiscal/StatusNFe.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/IntegradorFiscal.h"
#include "platform/Process.h"
#include "shell/ServicosDispositivos.h"
#include "shell/uConfiguracoesLocais.h"
#include "shell/util/uFuncoes.h"

// The constructor does not set this pointer, so code that reads it has to allow for null.
TfProgresso_NFe_NFCe_Vinco* fProgresso_NFe_NFCe_Vinco = nullptr;

namespace {

// Searched for as a case-insensitive part of the error text. A match selects the "Erro XML"
// messages instead of the general ones, so changing this wording changes how errors are
// classified.
const QString kVincoErroSchema = QStringLiteral("Erro no Schema XML [XSD]");
const QString kVincoAbortada = QStringLiteral("Operação abortada.\rAntes faça as configurações necessárias.");
const QString kVincoMotivoContingencia = QStringLiteral("Entrada em contingencia por instabilidade do Sefaz");

// EKorva already carries a QString and is returned unchanged. Other exceptions only offer bytes
// from what(), which are decoded with the local 8-bit encoding.
QString vincoTextoExcecao(const std::exception& e)
{
    if (auto* k = dynamic_cast<const EKorva*>(&e)) return k->message();
    return QString::fromLocal8Bit(e.what());
}

bool vincoErroSchema(const QString& texto) { return texto.contains(kVincoErroSchema, Qt::CaseInsensitive); }

void vincoPausa(int ms) { Clock::Pausa(ms); }

// A failure of this window's own checks (shown after "Mensagem: ").
[[noreturn]] void vincoChaveInvalida(const QString& chave)
{
    // Thrown as EKorva so that the catch blocks of autorizar and evento show the key through their
    // normal failure path.
    throw EKorva(QStringLiteral("Chave de acesso inválida: ") + chave);
}

}  // namespace

// Builds the widgets before touching pcPaginas, which montarTela creates. Nothing is processed
// here: the activation flag is only armed, and the work starts when the window is first activated.
TfProgresso_NFe_NFCe_Vinco::TfProgresso_NFe_NFCe_Vinco(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fProgresso_NFe_NFCe_Vinco"));
    setWindowTitle(QStringLiteral("Processo - NF-e"));
    montarTela();
    // Creation.
    bExecutar_OnActivate_Form = true;
    bProcesso_Geracao_OK = false;
    WS_cStat = 0;
    // With the tab bar hidden the operator cannot reach the Status page. autorizar shows it again
    // when an answer is not an authorisation and its details have been written there.
    pcPaginas->tabBar()->setVisible(false);
}

TfProgresso_NFe_NFCe_Vinco::~TfProgresso_NFe_NFCe_Vinco() = default;

// Creates the Processos and Status pages and connects the four buttons. The handlers and the later
// steps dereference these widgets without null checks, so each one must exist when this method
// returns.
void TfProgresso_NFe_NFCe_Vinco::montarTela()
{
    resize(720, 500);
    auto* raizLayout = new QVBoxLayout(this);
    pcPaginas = new QTabWidget(this);
    pcPaginas->setObjectName(QStringLiteral("pcPaginas"));
    raizLayout->addWidget(pcPaginas);

    // ---- Processos
    tbsProcessos = new QWidget;
    tbsProcessos->setObjectName(QStringLiteral("tbsProcessos"));
    auto* lp = new QVBoxLayout(tbsProcessos);
    auto* figuras = new QHBoxLayout;
    lp->addLayout(figuras);
    ImageNFe = novoRotulo(tbsProcessos, "ImageNFe", QStringLiteral("NF-e"), false);
    ImageNFe_Danfe = novoRotulo(tbsProcessos, "ImageNFe_Danfe", QStringLiteral("DANFE"), false);
    ImageNFCe = novoRotulo(tbsProcessos, "ImageNFCe", QStringLiteral("NFC-e"), false);
    imageNFCe_Danfe = novoRotulo(tbsProcessos, "imageNFCe_Danfe", QStringLiteral("DANFE NFC-e"), false);
    for (QLabel* f : {ImageNFe, ImageNFe_Danfe, ImageNFCe, imageNFCe_Danfe}) figuras->addWidget(f);
    figuras->addStretch();
    auto* passos = new QGridLayout;
    lp->addLayout(passos);
    // Has to come before the two calls on lbl_RespostaSEFAZ, since nothing earlier in this method
    // creates that label.
    montarPassos(tbsProcessos, passos, QString());
    lbl_RespostaSEFAZ->setWordWrap(true);
    lbl_RespostaSEFAZ->setStyleSheet(QStringLiteral("color: red;"));

    montarChave(tbsProcessos, lp, false);

    pDadosCancelamento = new QWidget(tbsProcessos);
    pDadosCancelamento->setObjectName(QStringLiteral("pDadosCancelamento"));
    auto* lc = new QVBoxLayout(pDadosCancelamento);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(novoRotulo(pDadosCancelamento, "Label2",
                         QStringLiteral("Justificativa para o Cancelamento : ( descrever no minimo 15 caracteres )")));
    EditJustificativa = new QLineEdit(pDadosCancelamento);
    EditJustificativa->setObjectName(QStringLiteral("EditJustificativa"));
    lc->addWidget(EditJustificativa);
    // Stays hidden until prepararCancelamento shows it, so the other operations never ask for a
    // justification.
    pDadosCancelamento->setVisible(false);
    lp->addWidget(pDadosCancelamento);
    lp->addStretch();

    // Builds the same status strip for both pages. The three labels are passed as references to
    // pointers, so one builder fills lbl_Ambiente, lbl_Status_Servico and lblStatus on the first
    // call and the members ending in 2 on the second.
    auto painelStatus = [](QWidget* pai, const char* nome, QLabel*& ambiente, QLabel*& status, QLabel*& texto,
                           const char* nAmb, const char* nSt, const char* nTxt) {
        auto* p = new QWidget(pai);
        p->setObjectName(QString::fromLatin1(nome));
        auto* l = new QHBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(novoRotulo(p, "lbl_Titulo_Status", QStringLiteral("Status Serviço")));
        ambiente = novoRotulo(p, nAmb);
        status = novoRotulo(p, nSt, QStringLiteral("Status :"));
        texto = novoRotulo(p, nTxt);
        l->addWidget(ambiente);
        l->addWidget(status);
        l->addWidget(texto, 1);
        return p;
    };
    PanelStatusWS = painelStatus(tbsProcessos, "PanelStatusWS", lbl_Ambiente, lbl_Status_Servico, lblStatus, "lbl_Ambiente",
                                 "lbl_Status_Servico", "lblStatus");
    // This label is a child of PanelStatusWS, so hiding the panel, as the reprint screen does,
    // hides it as well.
    JvGIFAnimatorProgresso = novoRotulo(PanelStatusWS, "JvGIFAnimatorProgresso", QStringLiteral("Processando..."), false);
    PanelStatusWS->layout()->addWidget(JvGIFAnimatorProgresso);
    lp->addWidget(PanelStatusWS);

    auto* botoes = new QHBoxLayout;
    lp->addLayout(botoes);
    auto botao = [this](const char* nome, const QString& texto) { return novoBotao(this, nome, texto); };
    bbDANFE = botao("bbDANFE", QStringLiteral("Visualizar DANFE"));
    bbEnviarEmail = botao("bbEnviarEmail", QStringLiteral("Enviar e-mail"));
    bbCancelarNFe = botao("bbCancelarNFe", QStringLiteral("Cancelar Nf-e"));
    bbFechar = botao("bbFechar", QStringLiteral("&Fechar"));
    for (QPushButton* b : {bbDANFE, bbEnviarEmail, bbCancelarNFe}) botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(bbFechar);
    pcPaginas->addTab(tbsProcessos, QStringLiteral("Processos"));

    // ---- Status
    tbsStatus = new QWidget;
    tbsStatus->setObjectName(QStringLiteral("tbsStatus"));
    auto* ls = new QVBoxLayout(tbsStatus);
    auto* grade = new QGridLayout;
    ls->addLayout(grade);
    int i = 0;
    // The captions fill three columns row by row: dhRecbto has index 4, which gives row 4 / 3 = 1
    // and column 4 % 3 = 1. The index is advanced after the comma, once the widget has been
    // placed.
    for (const char* c : {"Versão :", "cStat", "xMotivo", "cUF", "dhRecbto", "dhRetorno"})
        grade->addWidget(new QLabel(QString::fromUtf8(c), tbsStatus), i / 3, i % 3), ++i;
    MemoRetornoWSObs = new QPlainTextEdit(tbsStatus);
    MemoRetornoWSObs->setObjectName(QStringLiteral("MemoRetornoWSObs"));
    MemoRetornoWSObs->setReadOnly(true);
    ls->addWidget(MemoRetornoWSObs, 1);
    ls->addWidget(painelStatus(tbsStatus, "PanelStatusWS2", lbl_Ambiente2, lbl_Status_Servico2, lblStatus2, "lbl_Ambiente2",
                               "lbl_Status_Servico2", "lblStatus2"));
    pcPaginas->addTab(tbsStatus, QStringLiteral("Status"));

    connect(bbFechar, &QPushButton::clicked, this, &TfProgresso_NFe_NFCe_Vinco::bbFecharClick);
    connect(bbDANFE, &QPushButton::clicked, this, &TfProgresso_NFe_NFCe_Vinco::bbDANFEClick);
    connect(bbEnviarEmail, &QPushButton::clicked, this, &TfProgresso_NFe_NFCe_Vinco::bbEnviarEmailClick);
    connect(bbCancelarNFe, &QPushButton::clicked, this, &TfProgresso_NFe_NFCe_Vinco::bbCancelarNFeClick);
}

// ---- small helpers

void TfProgresso_NFe_NFCe_Vinco::frente() { Dialogs().BringToFront(); }

// Used between steps because the work runs on the interface thread and the labels would otherwise
// not be redrawn. processEvents also delivers waiting clicks and close requests, so handlers may
// run before this call returns.
void TfProgresso_NFe_NFCe_Vinco::repintar()
{
    repaint();
    QCoreApplication::processEvents();
}

QString TfProgresso_NFe_NFCe_Vinco::documento() const
{
    return Tipo_Geracao_NF == obNFCe_v ? QStringLiteral("NFC-e") : QStringLiteral("NF-e");
}

// Base folder for the stored documents, or an empty string when there is no configuration object.
QString TfProgresso_NFe_NFCe_Vinco::raiz() const
{
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    return cfg ? cfg->Caminho_Salvar_XML : QString();
}

QString TfProgresso_NFe_NFCe_Vinco::pastaTipo() const
{
    return Tipo_Geracao_NF == obNFCe_v ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

// Builds the path of a stored document from its key, which callers check with ChaveValida first.
// For a SAT, "CFe" plus 44 digits loses its three letters through mid(3) and gives
// NFe/Autorizada/<44 digits>-procSAT.pdf. For an NFC-e the whole key is kept: NFCe/Autorizada/<44
// digits>-procNFe.xml. SAT files stay under NFe whatever pastaTipo returns.
QString TfProgresso_NFe_NFCe_Vinco::arquivoAutorizado(const QString& chave, const QString& extensao) const
{
    if (bSAT)
        return TfProgresso_NFe_NFCe::CaminhoFiscal(raiz(), QStringLiteral("NFe/Autorizada/") + chave.mid(3) +
                                                                QStringLiteral("-procSAT.") + extensao);
    return TfProgresso_NFe_NFCe::CaminhoFiscal(raiz(), pastaTipo() + QStringLiteral("/Autorizada/") + chave +
                                                            QStringLiteral("-procNFe.") + extensao);
}

// Accepts exactly 44 digits, or three letters followed by 44 digits when cfe is true. It checks
// the form only and does not compute the check digit. Callers trim the key beforehand, because a
// leading blank makes the match fail. The expressions are static so they are built once.
bool TfProgresso_NFe_NFCe_Vinco::ChaveValida(const QString& chave, bool cfe)
{
    static const QRegularExpression nfe(QStringLiteral("^[0-9]{44}$"));
    static const QRegularExpression sat(QStringLiteral("^[A-Za-z]{3}[0-9]{44}$"));
    return (cfe ? sat : nfe).match(chave).hasMatch();
}

// Keeps a code outside the catalogue visible to the operator: if 9999 were not catalogued, the
// text would be "Status (9999)-Desconhecido."
QString TfProgresso_NFe_NFCe_Vinco::TextoStatus(int cStat)
{
    if (!StatusNFeCatalogado(cStat)) return QStringLiteral("Status (") + QString::number(cStat) + QStringLiteral(")-Desconhecido.");
    return TextoStatusNFe(cStat);
}

// Also turns img_Resposta on, so a caller that has already shown its final icon must hide that
// image again, as evento does.
void TfProgresso_NFe_NFCe_Vinco::mostrarStatus(int cStat)
{
    const QString texto = TextoStatus(cStat);
    lbl_RespostaSEFAZ->setText(QStringLiteral("NFe Status: ") + texto);
    lbl_RespostaSEFAZ->setVisible(true);
    lblStatus2->setText(texto);
    img_Resposta->setVisible(true);
}

// Shows the pair of images for the current document kind. Both pairs are set on each call, so it
// may be repeated at any stage.
void TfProgresso_NFe_NFCe_Vinco::mostrarTipo()
{
    const bool nfce = Tipo_Geracao_NF == obNFCe_v;
    ImageNFe->setVisible(!nfce);
    ImageNFe_Danfe->setVisible(!nfce);
    ImageNFCe->setVisible(nfce);
    imageNFCe_Danfe->setVisible(nfce);
    vincoPausa(300);
    repintar();
}

// ---- activation

bool TfProgresso_NFe_NFCe_Vinco::event(QEvent* e)
{
    // The base class handles the event first. The process is then queued instead of called
    // directly, so its message boxes and pauses do not run inside the activation event.
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate && bExecutar_OnActivate_Form)
        QMetaObject::invokeMethod(this, &TfProgresso_NFe_NFCe_Vinco::FormActivate, Qt::QueuedConnection);
    return r;
}

void TfProgresso_NFe_NFCe_Vinco::FormActivate()
{
    // Several activations may be queued before the first one runs. The first call clears the flag
    // and the later ones leave here.
    if (!bExecutar_OnActivate_Form) return;
    // Cleared before the work starts, not after it: a message box that closes activates this
    // window again, and that must not start a second run.
    bExecutar_OnActivate_Form = false;
    try {
        // EAbort ends the process without a message. Any other exception is shown and marks the
        // operation as failed, so no exception derived from std::exception leaves this queued
        // call.
        executarProcesso();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        bProcesso_Geracao_OK = false;
        Dialogs().ShowMessage(QStringLiteral("Mensagem: ") + vincoTextoExcecao(e));
    }
}

// Each failing setting shows its message; with `todas` every one is tested, otherwise the
// first failure ends the check.
bool TfProgresso_NFe_NFCe_Vinco::configuracaoValida(bool todas)
{
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    // Without a configuration object both values become 0, which lies outside the accepted ranges,
    // so a missing configuration is reported as missing settings.
    const int formato = cfg ? cfg->Formato_Impressao_Danfe : 0;
    const int finalidade = cfg ? cfg->Processo_Emissao : 0;
    bool ok = true;
    auto testa = [&](bool valido, const char* texto) {
        // Once one test has failed and todas is false, the remaining tests are skipped. With
        // formats and purpose both at 0, todas = true gives two messages and todas = false only
        // the first.
        if (valido || (!ok && !todas)) return;
        ok = false;
        Dialogs().ShowMessage(QString::fromUtf8(texto));
    };
    testa(formato == 1 || formato == 2, "Atenção...\rAntes é necessário cadastrar o Tipo de Impressão NFe.");
    testa(finalidade >= 1 && finalidade <= 4, "Atenção...\rAntes é necessário cadastrar a Finalidade da NFe.");
    // tpEmis 1 to 7 and 9 (the NFC-e's off-line contingency) of the layout.
    testa((iTipoEmissao >= 1 && iTipoEmissao <= 7) || iTipoEmissao == 9, "Atenção...\rAntes é necessário cadastrar o Tipo de Emissão da NFe.");
    return ok;
}

// Order matters here: the settings come first, then the operations that need neither integrator
// nor network leave early, and the network is tested last. Each early return leaves the window
// open except the one for invalid settings, which closes it.
void TfProgresso_NFe_NFCe_Vinco::executarProcesso()
{
    mostrarTipo();
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    // Only the value 1 selects production. A missing configuration or any other value is labelled
    // as homologation, which matches the environment passed on in configurarComponente.
    const QString ambiente = cfg && cfg->WebService_AMBIENTE == 1 ? QStringLiteral("Ambiente de Produção")
                                                                   : QStringLiteral("Ambiente de Homologação");
    lbl_Ambiente->setText(ambiente);
    lbl_Ambiente2->setText(ambiente);
    lblStatus->clear();
    lblStatus2->clear();
    lbl_Status_Servico->setText(QStringLiteral("Status: "));
    lbl_Status_Servico2->setText(QStringLiteral("Status: "));
    pcPaginas->setCurrentWidget(tbsProcessos);
    // Disabled at the start of each run; the operation that needs a button enables it later.
    for (QPushButton* b : {bbDANFE, bbEnviarEmail, bbCancelarNFe}) b->setEnabled(false);
    repintar();
    frente();

    // Asks for all failures at once, so the operator sees each missing setting before the window
    // closes.
    if (!configuracaoValida(true)) {
        Dialogs().ShowMessage(kVincoAbortada);
        close();
        return;
    }
    // Reprinting leaves before the integrator is looked for, so its screen opens even where no
    // integrator is available.
    if (NFe_Executar == obImprimirDANFE_v) {
        telaReimpressao();
        return;
    }
    if (!FabricaIntegradorFiscal()) {
        AvisoNaoDisponivel(QStringLiteral("O integrador fiscal"));
        return;
    }
    JvGIFAnimatorProgresso->setVisible(true);
    // The preview sends nothing: it needs neither the internet nor a certificate.
    if (NFe_Executar == obPreVisualizar_v) {
        preVisualizar();
        return;
    }
    // What keeps the document from being signed is told before the internet is probed.
    try {
        // An empty text means nothing prevents the signature; any other text is the reason to
        // refuse. An exception from this check is treated as a refusal too, so nothing is sent
        // after either.
        const QString impedimento = componente().Impedimento(bSAT);
        if (!impedimento.isEmpty()) {
            recusaAntesDoEnvio(impedimento);
            return;
        }
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        recusaAntesDoEnvio(vincoTextoExcecao(e));
        return;
    }
    // A document issued in a contingency that needs no network is signed and stored here: the
    // internet is not asked for.
    const bool semRede = NFe_Executar == obTransmitir_v && EmissaoSemRede(iTipoEmissao);
    // Only a transmission can go on without a network, and only with an emission type that
    // EmissaoSemRede accepts. In that case the left operand ends the test and internetDisponivel
    // is not called. Re-check, cancellation and correction letter are stopped here when offline.
    if (!semRede && !internetDisponivel()) {
        semInternet();
        return;
    }
    // Sending and re-checking share autorizar and differ only in its flag. The cancellation case
    // just opens the justification panel, and its request starts in bbCancelarNFeClick.
    switch (NFe_Executar) {
    case obTransmitir_v: autorizar(false); break;
    case obCancelaNFe_v: prepararCancelamento(); break;
    case obVerificarNFe: autorizar(true); break;
    case obCartaCorrecaoNFe_v: evento(false); break;
    default: break;
    }
}

// Used when nothing has been sent yet. It fills only the answer line and its failure icon, leaving
// the validation and transmission steps untouched.
void TfProgresso_NFe_NFCe_Vinco::recusaAntesDoEnvio(const QString& motivo)
{
    bProcesso_Geracao_OK = false;
    lbl_RespostaSEFAZ->setText(QStringLiteral("Problemas ") + documento() + QStringLiteral(". :") + motivo);
    lbl_RespostaSEFAZ->setVisible(true);
    img_resposta_nao->setVisible(true);
    JvGIFAnimatorProgresso->setVisible(false);
    repintar();
    Dialogs().ShowMessage(QStringLiteral("Mensagem: ") + motivo);
}

QString TfProgresso_NFe_NFCe_Vinco::MensagemSemInternet(int tipoEmissao)
{
    // The contingencies of the virtual authorisers are web services too: without the internet
    // they cannot be reached either, and the message says which one the note needed.
    if (tipoEmissao == 6)
        return QStringLiteral("Sem conexão com a Internet.\rA contingência SVC-AN (SEFAZ Virtual de Contingência do Ambiente "
                              "Nacional) é um web service: sem internet a NF-e não pode ser transmitida.");
    if (tipoEmissao == 7)
        return QStringLiteral("Sem conexão com a Internet.\rA contingência SVC-RS (SEFAZ Virtual de Contingência do Rio Grande "
                              "do Sul) é um web service: sem internet a NF-e não pode ser transmitida.");
    return QStringLiteral("Sem conexão com a Internet.\rGerar NFe em Contingência.");
}

// The message depends on the emission type, since types 6 and 7 are themselves online services.
// The operation is marked as failed and the window stays open.
void TfProgresso_NFe_NFCe_Vinco::semInternet()
{
    mostrarSemInternet(MensagemSemInternet(iTipoEmissao));
    mostrarTipo();
    vincoPausa(1000);
    JvGIFAnimatorProgresso->setVisible(false);
    bProcesso_Geracao_OK = false;
}

// ---- the component

IIntegradorFiscal& TfProgresso_NFe_NFCe_Vinco::componente()
{
    // Created on first use and then kept, so configuration, parameters and request all reach the
    // same object. If the factory yields nothing an exception is thrown, which lets callers use
    // the reference without a null check.
    if (!NFeIntegrator) NFeIntegrator = NovoIntegradorFiscal();
    if (!NFeIntegrator) throw EKorva(QStringLiteral("O integrador fiscal não está disponível nesta versão do sistema."));
    return *NFeIntegrator;
}

// Chooses the system key for the integrator. NFC-e is decided first, whatever the module. For the
// coupon module, a document without SAT uses the NF-e key, while a SAT uses one key for cancelling
// and another for everything else. A combination not covered, or a missing configuration, gives an
// empty string.
QString TfProgresso_NFe_NFCe_Vinco::chaveSistema() const
{
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    if (!cfg) return QString();
    if (Tipo_Geracao_NF == obNFCe_v) return cfg->IdKeySistemaNFCE;
    switch (Modulo_Emissao_Sistema) {
    case mVendaCupom_v:
        if (!bSAT) return cfg->IdKeySistemaNFE;
        return NFe_Executar == obCancelaNFe_v ? ChaveIntegradorCancelamento() : ChaveIntegradorEmpresa();
    case mNotaSaida_v: return cfg->IdKeySistemaNFESaida;
    case mCartaCorrecao_v: return Tipo_Operacao_NF == obCCe_Saida_V ? cfg->IdKeySistemaCCe_Saida : cfg->IdKeySistemaCCe;
    }
    return QString();
}

// Prepares the integrator before each request and must succeed before parametros is called. It is
// repeated for every operation because the object is kept and the emission type or document kind
// may differ. A false result means a setting failed and its message has already been shown.
bool TfProgresso_NFe_NFCe_Vinco::configurarComponente()
{
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    IIntegradorFiscal& c = componente();
    c.NaoExibeBarraDeCargaDasDLLs(true);
    c.Contingencia(false);
    c.Throwable(true);
    c.CacheFolder(ProgramFolder());
    c.DebugLog(true);
    c.IdKeyEmpresa(cfg ? cfg->IDKeyEmpresa : QString());
    frente();
    vincoPausa(200);
    c.Start();
    c.SetIdKeySistema(chaveSistema());
    // This check also protects the lines below, which use cfg without testing it: with a null cfg
    // the format counts as 0, the check fails and the method returns here.
    if (!configuracaoValida(false)) return false;
    frente();
    vincoPausa(200);
    c.SetEnvironment(cfg->WebService_AMBIENTE == 1 ? 1 : 2, cfg->Formato_Impressao_Danfe, cfg->Processo_Emissao, iTipoEmissao);
    // Types above 1 also send the moment the contingency began, taken as the current time, and a
    // fixed reason. Type 1 sends neither.
    if (iTipoEmissao > 1) {
        c.Valor_dhCont(Clock::Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        c.Valor_xJust(kVincoMotivoContingencia);
    }
    frente();
    vincoPausa(200);
    c.SetTipoNota(Tipo_Operacao_NF == obSaida_v);
    c.SetDocumento(Tipo_Geracao_NF == obNFCe_v, int(Modulo_Emissao_Sistema), Tipo_Operacao_NF == obCCe_Saida_V, bSAT);
    const QString pasta = pastaTipo();
    QStringList pastas;
    // The list order is the contract with the three calls below: index 0 is authorised, 1
    // cancelled and 2 voided. mkpath creates missing parent folders and accepts one that already
    // exists, so this can run on every configuration.
    for (const char* sub : {"/Autorizada", "/Cancelada", "/Inutilizada"}) {
        const QString p = TfProgresso_NFe_NFCe::CaminhoFiscal(raiz(), pasta + QLatin1String(sub));
        QDir().mkpath(p);
        pastas << p;
    }
    c.EnderecoAutorizada(pastas[0]);
    c.EnderecoCancelada(pastas[1]);
    c.EnderecoInutilizada(pastas[2]);
    c.PrintToDefaultPrinter(false);
    c.SetNumeroCopias(1);
    if (bSAT) {
        frente();
        vincoPausa(200);
        c.ConsultarSAT();
    }
    return true;
}

// Clears first because the integrator is kept between requests and would otherwise still hold the
// earlier identifiers. The note's number is added before the letter's, and the letter's only when
// comCarta is true.
void TfProgresso_NFe_NFCe_Vinco::parametros(bool comCarta)
{
    IIntegradorFiscal& c = componente();
    frente();
    vincoPausa(200);
    c.ClearParams();
    frente();
    vincoPausa(200);
    c.AddParams(sID_NumeroNF_Vinco);
    if (comCarta) c.AddParams(nIDCarta);
}

// Configures, sets the parameters and, except for a SAT, validates in advance. False covers both
// an invalid setting and an exception; the operator has been told in either case, so the caller
// only updates the screen. EAbort passes through to end the whole process.
bool TfProgresso_NFe_NFCe_Vinco::preparacao()
{
    try {
        if (!configurarComponente()) return false;
        parametros(false);
        if (!bSAT) componente().PreValidar();
        return true;  // "XML Válido!"
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        const QString m = vincoTextoExcecao(e);
        Dialogs().ShowMessage(vincoErroSchema(m) ? QStringLiteral("Erro XML: \r\n") + m : QStringLiteral("Mensagem: ") + m);
        return false;
    }
}

// ---- authorise, re-check, preview

void TfProgresso_NFe_NFCe_Vinco::falhaTransmissao(const QString& mensagem)
{
    // Called from catch blocks, so it cannot know which step was reached. It therefore sets every
    // transmission and answer widget itself instead of relying on their earlier state.
    bProcesso_Geracao_OK = false;
    lbl_transmitir->setText(QStringLiteral("Problemas ao Transmitir/Autorizar."));
    lbl_transmitir->setVisible(true);
    img_transmitindo->setVisible(false);
    img_transmitir_nao->setVisible(true);
    lbl_RespostaSEFAZ->setText(QStringLiteral("Problemas ") + documento() + QStringLiteral("."));
    lbl_RespostaSEFAZ->setVisible(true);
    img_Resposta->setVisible(false);
    img_resposta_nao->setVisible(true);
    JvGIFAnimatorProgresso->setVisible(false);
    repintar();
    Dialogs().ShowMessage(QStringLiteral("Mensagem: ") + mensagem);
}

// Transmits nothing, despite its name: it validates through preparacao and leaves the screen
// waiting for an answer. After true the caller makes the actual request; after false it must stop,
// because the failure has already been shown.
bool TfProgresso_NFe_NFCe_Vinco::validarEEnviar(const QString& doc)
{
    mostrarTipo();
    JvGIFAnimatorProgresso->setVisible(true);
    lbl_validar->setText(QStringLiteral("Validando ") + doc + QStringLiteral("..."));
    lbl_validar->setVisible(true);
    img_validando->setVisible(true);
    vincoPausa(200);
    if (!preparacao()) {
        lbl_validar->setText(QStringLiteral("Problemas na validação dos \"Dados\"."));
        img_validando->setVisible(false);
        img_validando_nao->setVisible(true);
        JvGIFAnimatorProgresso->setVisible(false);
        return false;
    }
    vincoPausa(200);
    lbl_validar->setText(doc + QStringLiteral(" Validada."));
    img_validando->setVisible(false);
    img_validado->setVisible(true);
    vincoPausa(200);
    repintar();
    // Only the display moves through the signing step. No call to the integrator is made between
    // the validation above and the request issued by the caller.
    lbl_assinar->setText(QStringLiteral("Assiando ") + doc + QStringLiteral("..."));
    lbl_assinar->setVisible(true);
    img_assinado->setVisible(true);
    vincoPausa(200);
    lbl_assinar->setText(doc + QStringLiteral(" Assinada."));
    QCoreApplication::processEvents();
    lbl_transmitir->setText(QStringLiteral("Transmitindo ") + doc + QStringLiteral("..."));
    lbl_transmitir->setVisible(true);
    img_transmitindo->setVisible(true);
    lbl_RespostaSEFAZ->setText(QStringLiteral("Aguardando Resposta SEFAZ..."));
    lbl_RespostaSEFAZ->setVisible(true);
    img_Resposta->setVisible(true);
    frente();
    vincoPausa(200);
    return true;
}

// Sends the note, or re-checks it when verificar is true, and sorts the answer in a fixed order:
// schema error, stored contingency, not authorised, authorised. Each of the first three returns,
// so the code at the end can assume an authorisation. Exceptions other than EAbort end in
// falhaTransmissao, which marks the operation as failed.
void TfProgresso_NFe_NFCe_Vinco::autorizar(bool verificar)
{
    const QString doc = documento();
    try {
        if (!validarEEnviar(doc)) return;

        std::unique_ptr<IRetornoAutorizar> r = verificar ? componente().Verificar() : componente().Autorizar();
        frente();
        if (!r) throw EKorva(QStringLiteral("O integrador fiscal não devolveu resposta."));
        const QString erro = r->Texto(QStringLiteral("Erro"));
        const QString xMotivo = r->Texto(QStringLiteral("xMotivo"));
        const QString protocolo = r->Texto(QStringLiteral("Protocolo"));
        const int cStat = r->Propriedade(QStringLiteral("cStat")).toInt();
        img_transmitindo->setVisible(false);
        img_Resposta->setVisible(false);

        // Tested before cStat because an error in the XML schema is reported in its own text; the
        // status code is not consulted in this case.
        if (vincoErroSchema(erro)) {
            lbl_transmitir->setText(QStringLiteral("Problemas ao Transmitir (Schema XML)."));
            img_transmitir_nao->setVisible(true);
            lbl_RespostaSEFAZ->setText(QStringLiteral("Problemas ") + doc + QStringLiteral("."));
            img_resposta_nao->setVisible(true);
            JvGIFAnimatorProgresso->setVisible(false);
            bProcesso_Geracao_OK = false;
            Dialogs().ShowMessage(QStringLiteral("Erro XML: \r\n") + erro);
            return;
        }
        if (!verificar && r->Texto(QStringLiteral("Contingencia")) == QLatin1String("S")) {
            // Issued in contingency and stored: it goes to the authority when sent again.
            const QString chave = r->Texto(QStringLiteral("ChaveNFe")).trimmed();
            if (!ChaveValida(chave, false)) vincoChaveInvalida(chave);
            bProcesso_Geracao_OK = true;
            bEmitidaEmContingencia = true;
            // There is no answer from the authority yet, so the status is 0 and the protocol is
            // empty. bEmitidaEmContingencia is what tells this result apart from an authorisation,
            // since bProcesso_Geracao_OK is true in both.
            WS_cStat = 0;
            sRespostaSEFAZ = xMotivo;
            sWS_Protocolo.clear();
            EditChave->setText(chave);
            sChaveAcessoNFe = chave;
            // Here the integrator's own file path is used, not the one arquivoAutorizado would
            // build for an authorised note.
            sNomeCaminhoArquivoXML = r->Texto(QStringLiteral("Arquivo"));
            lbl_transmitir->setText(doc + QStringLiteral(" emitida em contingência (não transmitida)."));
            img_transmitido->setVisible(true);
            img_resposta_ok->setVisible(true);
            exibirSucesso(doc + QStringLiteral(" emitida em contingência."));
            const QString pdf = r->Texto(QStringLiteral("DANFE"));
            if (!pdf.isEmpty()) ShellOpen(pdf);
            const QString erroImpressao = r->Texto(QStringLiteral("ErroImpressao"));
            if (!erroImpressao.isEmpty())
                Dialogs().ShowMessage(QStringLiteral("Atenção...\rO DANFE não foi impresso: ") + erroImpressao);
            Dialogs().ShowMessage(QStringLiteral("Atenção...\r") + xMotivo);
            return;
        }
        // Both conditions must hold for a refusal. A SAT answer with code 06000 makes the second
        // one false, so it continues to the success path whatever its cStat is.
        if (!REVAzAZa::CstatAutorizada(cStat) && r->Texto(QStringLiteral("CodigoRetornoSAT")) != QLatin1String("06000")) {
            bProcesso_Geracao_OK = false;
            // The caller learns what the authority answered (a denied note keeps its number).
            WS_cStat = cStat;
            // A denial spends the note's number at the authority: the caller records the note
            // as denied, with its key and the denial's protocol.
            if (!bSAT && REVAzAZa::CstatDenegada(cStat)) {
                // A denied note still has a key that names its file, so the key is checked before
                // any of the result fields below are filled.
                const QString chave = r->Texto(QStringLiteral("ChaveNFe")).trimmed();
                if (!ChaveValida(chave, false)) vincoChaveInvalida(chave);
                // True here does not mean authorised: the screen still shows a problem, and
                // WS_cStat holds the denial. Code that reads the flag has to look at the status as
                // well.
                bProcesso_Geracao_OK = true;
                sRespostaSEFAZ = xMotivo;
                sWS_Protocolo = protocolo;
                EditChave->setText(chave);
                sChaveAcessoNFe = chave;
                sNomeCaminhoArquivoXML = arquivoAutorizado(chave, QStringLiteral("xml"));
            }
            lbl_transmitir->setText(QStringLiteral("Problemas ao Transmitir."));
            img_transmitir_nao->setVisible(true);
            lbl_RespostaSEFAZ->setText(QStringLiteral("Problemas ") + doc + QStringLiteral(". :") + xMotivo);
            img_resposta_nao->setVisible(true);
            JvGIFAnimatorProgresso->setVisible(false);
            // A processed batch without the note's protocol authorised nothing: the answer says so
            // and why.
            if (cStat == 104)
                Dialogs().ShowMessage(QStringLiteral("Mensagem: ") + xMotivo + QStringLiteral("\rA NF-e não foi autorizada. ") +
                                      r->Texto(QStringLiteral("Mensagem")).trimmed());
            else
                Dialogs().ShowMessage(QStringLiteral("Mensagem: ") + xMotivo);
            // Cleared first so the page describes only the latest answer. The tab bar is made
            // visible below, which gives the operator a way to open these details.
            MemoRetornoWSObs->clear();
            MemoRetornoWSObs->appendPlainText(QStringLiteral("Código Retorno: ") + QString::number(cStat));
            MemoRetornoWSObs->appendPlainText(QStringLiteral("Protocolo: ") + protocolo);
            MemoRetornoWSObs->appendPlainText(QStringLiteral("Motivo: ") + xMotivo);
            MemoRetornoWSObs->appendPlainText(QStringLiteral("Mensagem: ") + r->Texto(QStringLiteral("Mensagem")));
            MemoRetornoWSObs->appendPlainText(QStringLiteral("Mensagem Código: ") + r->Texto(QStringLiteral("MensagemCodigo")));
            MemoRetornoWSObs->appendPlainText(QStringLiteral("Erro: ") + erro);
            pcPaginas->tabBar()->setVisible(true);
            repintar();
            return;
        }

        // The key names the files: only an access key goes into a path.
        const QString chave = r->Texto(bSAT ? QStringLiteral("ChaveCFe") : QStringLiteral("ChaveNFe")).trimmed();
        // Checked before the success flag and the result fields are set, so an invalid key goes to
        // the failure path without filling them. A SAT key needs its three-letter prefix at this
        // point.
        if (!ChaveValida(chave, bSAT)) vincoChaveInvalida(chave);
        bProcesso_Geracao_OK = true;
        lbl_transmitir->setText(doc + QStringLiteral(" Transmitida."));
        img_transmitido->setVisible(true);
        img_resposta_ok->setVisible(true);
        // For a SAT the status is fixed at 100, the NF-e code for authorised use, whatever cStat
        // the answer carried. The caller can then treat both kinds of document alike.
        WS_cStat = bSAT ? 100 : cStat;
        mostrarStatus(WS_cStat);
        sRespostaSEFAZ = xMotivo;
        sWS_Protocolo = protocolo;
        // The edit field has to receive the key as well as the member, because closing the window
        // copies the field back into sChaveAcessoNFe.
        EditChave->setText(chave);
        sChaveAcessoNFe = EditChave->text();
        sNomeCaminhoArquivoXML = arquivoAutorizado(chave, QStringLiteral("xml"));
        const QString pdf = arquivoAutorizado(chave, QStringLiteral("pdf"));
        exibirSucesso(doc + QStringLiteral(" gerada com sucesso!!!"));
        vincoPausa(700);
        ShellOpen(pdf);
        // The note is authorised whatever became of its printing; the operator learns what failed.
        const QString erroImpressao = r->Texto(QStringLiteral("ErroImpressao"));
        if (!erroImpressao.isEmpty())
            Dialogs().ShowMessage(QStringLiteral("Atenção...\rO DANFE não foi impresso: ") + erroImpressao);
        const QString erroEmail = r->Texto(QStringLiteral("ErroEmail"));
        if (!erroEmail.isEmpty()) Dialogs().ShowMessage(QStringLiteral("Erro no email:") + erroEmail);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        falhaTransmissao(vincoTextoExcecao(e));
    }
}

// Goes through the same validation and screen steps as a transmission and then only asks the
// integrator to display the document. bProcesso_Geracao_OK is not set on success, so a preview
// never reports a generated note.
void TfProgresso_NFe_NFCe_Vinco::preVisualizar()
{
    const QString doc = documento();
    try {
        if (!validarEEnviar(doc)) return;
        componente().Visualizar();
        frente();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        falhaTransmissao(vincoTextoExcecao(e));
    }
}

// ---- reprint, cancellation, correction letter

void TfProgresso_NFe_NFCe_Vinco::telaReimpressao()
{
    // The status panel has no use here because no service is contacted. The key given by the
    // caller is passed on to the reprint screen.
    JvGIFAnimatorProgresso->setVisible(false);
    PanelStatusWS->setVisible(false);
    mostrarTipo();
    mostrarReimpressao(sChaveAcessoNFe);
}

// Only prepares the screen and sends nothing. The connection is tested again here, and if it is
// gone the buttons are disabled so that no cancellation can be started.
void TfProgresso_NFe_NFCe_Vinco::prepararCancelamento()
{
    JvGIFAnimatorProgresso->setVisible(true);
    if (!internetDisponivel()) {
        semInternet();
        for (QPushButton* b : {bbDANFE, bbEnviarEmail, bbCancelarNFe}) b->setEnabled(false);
        return;
    }
    pDadosCancelamento->setVisible(true);
    EditJustificativa->setFocus();
    ImageNFe_Danfe->move(270, 42);
    lbl_validar->setText(QStringLiteral("       Cancelamento"));
    lbl_validar->setVisible(true);
    mostrarChaveCancelamento(sChaveAcessoNFe);
}

// Stops on an empty or unaccepted justification and returns the focus to the field, so no request
// is made without one. The two cases have separate messages.
void TfProgresso_NFe_NFCe_Vinco::bbCancelarNFeClick()
{
    const QString j = EditJustificativa->text().trimmed();
    if (j.isEmpty()) {
        Dialogs().ShowMessage(QStringLiteral("Atenção...\rÉ necessário informar uma justificativa para o Cancelamento da NF-e"));
        EditJustificativa->setFocus();
        return;
    }
    if (!JustificativaAceita(j)) {
        Dialogs().ShowMessage(kAvisoJustificativaCurta);
        EditJustificativa->setFocus();
        return;
    }
    // evento lets EAbort through. It has to end here because this runs as a Qt slot, and
    // exceptions must not travel through signal delivery.
    try {
        evento(true);
    } catch (const EAbort&) {
    }
}

// Sends a cancellation or a correction letter, which share configuration, answer handling and
// failure display. They differ in the parameters, the request, the test for a registered event and
// the stored file. Failures are shown here and EAbort is passed on.
void TfProgresso_NFe_NFCe_Vinco::evento(bool cancelamento)
{
    const QString falhaTexto = cancelamento ? QStringLiteral("Não foi possível cancelar a NF-e")
                                            : QStringLiteral("Não foi possível enviar a Carta de Correção da NF-e");
    // After a failed cancellation the button is enabled so the operator can try again. For a
    // correction letter it is disabled, as that button only cancels.
    auto falhaFinal = [&] {
        lbl_ok->setText(falhaTexto);
        lbl_ok->setVisible(true);
        img_ok->setVisible(false);
        img_ok_nao->setVisible(true);
        bbCancelarNFe->setEnabled(cancelamento);
    };
    auto respostaFim = [&](QLabel* icone) {
        JvGIFAnimatorProgresso->setVisible(false);
        img_Resposta->setVisible(false);
        icone->setVisible(true);
    };
    JvGIFAnimatorProgresso->setVisible(true);
    img_Resposta->setVisible(true);
    lbl_RespostaSEFAZ->setText(QStringLiteral("Aguardando Resposta SEFAZ..."));
    lbl_RespostaSEFAZ->setVisible(true);
    vincoPausa(200);
    QCoreApplication::processEvents();
    try {
        if (!configurarComponente()) {
            respostaFim(img_resposta_nao);
            falhaFinal();
            frente();
            return;
        }
        // A correction letter needs its own identifier besides the note's number; a cancellation
        // needs only the note.
        parametros(!cancelamento);
        std::unique_ptr<TRetornoIntegrador> r;
        if (cancelamento)
            r = componente().CancelarPorEvento(EditJustificativa->text());
        else
            r = componente().CartaDeCorrecao();
        if (!r) throw EKorva(QStringLiteral("O integrador fiscal não devolveu resposta."));
        const QString erro = r->Texto(QStringLiteral("Erro"));
        if (vincoErroSchema(erro)) {
            bProcesso_Geracao_OK = false;
            respostaFim(img_resposta_nao);
            lbl_RespostaSEFAZ->setText(QStringLiteral("Erro XML."));
            Dialogs().ShowMessage(QStringLiteral("Erro XML: \r\n") + erro);
            frente();
            return;
        }
        const QString st = r->Texto(QStringLiteral("cStat"));
        bool numero = false;
        const int codigo = st.toInt(&numero);
        // toInt returns 0 for text that is not a number, which would look like a real status. The
        // flag separates the two: an empty cStat throws here, while "0" is accepted as code 0.
        if (!numero) throw EKorva(QStringLiteral("'") + st + QStringLiteral("' não é um número inteiro válido"));
        const bool sucesso = cancelamento ? CancelamentoRegistrado(codigo) : CartaCorrecaoRegistrada(codigo);
        QString arquivo;
        // The path is prepared before any result field is written. An invalid key therefore
        // reaches the catch block before success has been shown or recorded.
        if (sucesso && cancelamento) {
            const QString chave = EditChave->text().trimmed();
            if (!ChaveValida(chave, false)) vincoChaveInvalida(chave);
            arquivo = TfProgresso_NFe_NFCe::CaminhoFiscal(raiz(), QStringLiteral("NFe/Cancelada/") + chave +
                                                                      QStringLiteral("_110111-procEventoNFe.xml"));
        }
        respostaFim(sucesso ? img_resposta_ok : img_resposta_nao);
        bProcesso_Geracao_OK = sucesso;
        WS_cStat = codigo;
        // mostrarStatus shows the waiting image again and writes the catalogue text. That is why
        // the next line hides the image, and the authority's own reason then replaces the text.
        mostrarStatus(WS_cStat);
        img_Resposta->setVisible(false);
        sRespostaSEFAZ = r->Texto(QStringLiteral("xMotivo"));
        sWS_Protocolo = r->Texto(QStringLiteral("Protocolo"));
        lbl_RespostaSEFAZ->setText(sRespostaSEFAZ);
        if (!sucesso) {
            falhaFinal();
            Dialogs().ShowMessage(QStringLiteral("Resposta SEFAZ:") + sRespostaSEFAZ + QStringLiteral("\rRetorno cStat:") +
                                  QString::number(WS_cStat) + QStringLiteral("\rRetorno sWS_Protocolo:") + sWS_Protocolo);
            frente();
            return;
        }
        lbl_ok->setText(cancelamento ? QStringLiteral("NF-e cancelada com sucesso!!!")
                                     : QStringLiteral("Carta de correção enviada com sucesso!!!"));
        lbl_ok->setVisible(true);
        img_ok_nao->setVisible(false);
        img_ok->setVisible(true);
        // Disabled after success so the same note is not cancelled twice from this window.
        bbCancelarNFe->setEnabled(false);
        // A correction letter has no file path here, so sNomeCaminhoArquivoXML keeps its earlier
        // value.
        if (cancelamento) sNomeCaminhoArquivoXML = arquivo;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        respostaFim(img_resposta_nao);
        lbl_RespostaSEFAZ->setText(QStringLiteral("Erro...Exception."));
        // The exception may come after part of an answer was stored, so status, reason and
        // protocol are all reset. The caller then sees a failure with status 0 and not a mixture
        // of old and new values.
        bProcesso_Geracao_OK = false;
        WS_cStat = 0;
        sRespostaSEFAZ.clear();
        sWS_Protocolo.clear();
        falhaFinal();
        repintar();
        Dialogs().ShowMessage(QStringLiteral("Resposta SEFAZ:\rRetorno cStat:0\rRetorno sWS_Protocolo:\rMensagem: ") + vincoTextoExcecao(e));
    }
    frente();
}

// ---- buttons and closing

void TfProgresso_NFe_NFCe_Vinco::bbDANFEClick()
{
    // The key may have been typed by the operator, so it is checked before it becomes part of a
    // file path. The accepted form follows bSAT, as in arquivoAutorizado.
    const QString chave = EditChave->text().trimmed();
    if (!ChaveValida(chave, bSAT)) {
        Dialogs().ShowMessage(QStringLiteral("Mensagem: Chave de acesso inválida: ") + chave);
        return;
    }
    ShellOpen(arquivoAutorizado(chave, QStringLiteral("pdf")));
}

void TfProgresso_NFe_NFCe_Vinco::bbEnviarEmailClick() { Dialogs().ShowMessage(QStringLiteral("A ser desenvolvido...")); }

void TfProgresso_NFe_NFCe_Vinco::bbFecharClick()
{
    sChaveAcessoNFe = EditChave->text();
    close();
}

// Copies the key here too, so closing with the window's own button returns the same key as
// bbFechar. EditChave must still exist at this point.
void TfProgresso_NFe_NFCe_Vinco::closeEvent(QCloseEvent* e)
{
    LiberarMemoria();
    sChaveAcessoNFe = EditChave->text();
    QDialog::closeEvent(e);
}

namespace JanelasFiscais {

// Returns a reference so that other code can assign its own builder. The static object is created
// on first use, which makes it usable from any initialisation order, and it starts empty.
std::function<TfProgresso_NFe_NFCe*(QWidget*)>& CriarProgressoNFe()
{
    static std::function<TfProgresso_NFe_NFCe*(QWidget*)> f;
    return f;
}

// Separate hook for this window, so replacing one builder leaves the other untouched.
std::function<TfProgresso_NFe_NFCe_Vinco*(QWidget*)>& CriarProgressoVinco()
{
    static std::function<TfProgresso_NFe_NFCe_Vinco*(QWidget*)> f;
    return f;
}

// Uses the replacement builder when one is set and the standard window otherwise. The standard
// window is deleted by Qt together with its owner; with a null owner the caller has to delete it.
TfProgresso_NFe_NFCe* NovaProgressoNFe(QWidget* owner)
{
    if (CriarProgressoNFe()) return CriarProgressoNFe()(owner);
    return new TfProgresso_NFe_NFCe(owner);
}

// Follows the same rule as NovaProgressoNFe, including who deletes the standard window.
TfProgresso_NFe_NFCe_Vinco* NovaProgressoVinco(QWidget* owner)
{
    if (CriarProgressoVinco()) return CriarProgressoVinco()(owner);
    return new TfProgresso_NFe_NFCe_Vinco(owner);
}

// Assigning nullptr empties both functions, so the next call to either creation function builds
// the standard window again. Windows that already exist are not affected.
void Restaurar()
{
    CriarProgressoNFe() = nullptr;
    CriarProgressoVinco() = nullptr;
}

}  // namespace JanelasFiscais
