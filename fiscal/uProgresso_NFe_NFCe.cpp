/*
 * Builds the progress window of the fiscal processes and runs the one chosen in NFe_Executar when
 * the window becomes active. The constructor lays out two stacked pages and wires the NF-e, SAT,
 * print and mail components; the first activation then queues FormActivate, which hands over to
 * executarProcesso. That method configures the component in use, optionally tests internet and web
 * service, and branches to the process. Results travel through the labels and memos, WS_cStat, and
 * the key and abort flag stored on closing. Silent aborts and errors from the process and from the
 * guarded buttons end in passoProtegido.
 */
#include "fiscal/uProgresso_NFe_NFCe.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include "data/ConexaoRemota.h"
#include "data/uDMClient.h"
#include "fiscal/StatusNFe.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/ZUZuNFeWebServices.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLClass.h"
#include "platform/ZUZuMail.h"
#include "platform/ZUZuPosPrinter.h"
#include "sat/componente/ZUZuSAT.h"
#include "sat/componente/ZUZuSATExtratoESCPOS.h"
#include "sat/componente/ZUZuSATExtratoFortes.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/util/uFuncoes.h"

// Starts null, so code that goes through this pointer has to test it first, as the correction
// letter branch of executarProcesso does.
TfProgresso_NFe_NFCe* fProgresso_NFe_NFCe = nullptr;

namespace {

// Shared by the constructor and ConfigurarNFe, so that messages keep one format before and after
// configuration.
const QString kFormatoAlertaProgresso = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
const QString kSemComunicacaoWS = QStringLiteral("Sem comunicação com Web Service.");

// An error that leaves a process goes to the program's error handler.
void tratarErroProcesso(const QString& texto)
{
    // The data module may not exist when a step fails; a plain message then takes its place, so
    // the error text still reaches the operator.
    if (DMClient)
        DMClient->ManipulaExcecoes(texto);
    else
        Dialogs().ShowMessage(texto);
}

// Runs a step of the window: a silent abort ends it, an error reaches the error handler and
// the window stays as it is.
template <typename F>
void passoProtegido(F&& f)
{
    // Qt does not support exceptions that leave a slot or an event handler, so the button slots
    // and the activation step run their work through here. Handlers are tried from top to bottom:
    // EAbort comes first so that a deliberate stop shows no message.
    try {
        f();
    } catch (const EAbort&) {
    } catch (const EKorva& e) {
        tratarErroProcesso(e.message());
    } catch (const std::exception& e) {
        // what() returns plain bytes, read here in the system's local encoding, whereas EKorva
        // already carries a QString.
        tratarErroProcesso(QString::fromLocal8Bit(e.what()));
    }
}

// Gives the date in the short format of the current locale. An invalid date becomes an empty
// string, so a caption such as "Data/Hora Retorno: " is then shown with nothing after it.
QString dataHora(const TDateTime& d)
{
    const QDateTime q = d.toQDateTime();
    return q.isValid() ? QLocale().toString(q, QLocale::ShortFormat) : QString();
}

}  // namespace

TfProgresso_NFe_NFCe::TfProgresso_NFe_NFCe(QWidget* owner)
    : QDialog(owner), FZUZuNFe(std::make_unique<REVAzAZa>())
{
    setObjectName(QStringLiteral("fProgresso_NFe_NFCe"));
    setWindowTitle(QStringLiteral("Processo NF-e"));
    montarTela();
    criarDatasets();
    // Design-time values of the component; ConfigurarNFe replaces them before a process.
    TConfiguracoesNFe& c = FZUZuNFe->Configuracoes();
    // ConfigurarNFe does not assign the SSL library, ValidarDigest, QuebradeLinha or VersaoQRCode,
    // so the values given to them in this constructor still count after it has run. The issue
    // mode, UF and waiting times below, on the other hand, are overwritten there.
    c.Geral().SetSSLLib(libOpenSSL);
    c.Geral().SetFormatoAlerta(kFormatoAlertaProgresso);
    c.Geral().ValidarDigest = false;
    c.Geral().FormaEmissao = teContingencia;
    c.WebServices().SetUF(QStringLiteral("SP"));
    c.WebServices().AguardarConsultaRet = 15000;
    c.WebServices().AjustaAguardaConsultaRet = true;
    c.WebServices().QuebradeLinha = QStringLiteral("|");
    // Layout 4.00 NFC-e carry the QR code of version 2.00, the one the authorities take.
    c.Geral().VersaoQRCode = veqr200;
    // The callback holds a bare this, which ties it to the window's lifetime; the destructor takes
    // it off again.
    FZUZuNFe->OnStatusChange = [this](QObject*) { ZUZuNFeStatusChange(); };
    // The DANFE of the window: portrait, previewed, one copy, four decimals for quantities
    // and unit prices, field values at size 10, referenced documents printed, no EAN and no
    // invoice block.
    FDANFe = std::make_unique<REVAzAZaDANFeRL>();
    FDANFe->MostrarPreview = true;
    // Portrait is the fallback: ConfigurarNFe replaces it only if the configured print format can
    // be parsed.
    FDANFe->SetTipoDANFE(tiRetrato);
    FDANFe->NumCopias = 1;
    FDANFe->LarguraCodProd = 54;
    FDANFe->TamanhoFonte_DemaisCampos = 10;
    FDANFe->CasasDecimais().Set_qCom(4);
    FDANFe->CasasDecimais().Set_vUnCom(4);
    FDANFe->ImprimirDadosDocReferenciados = true;
    FDANFe->SetExibirEAN(false);
    FDANFe->ExibeCampoFatura = false;
    // The component gets a plain pointer while FDANFe keeps ownership, so the report object must
    // stay alive as long as the component may use it. The same holds for the printer, receipt
    // layouts and mail object connected below.
    FZUZuNFe->SetDANFE(FDANFe.get());
    // The SAT component with its two receipt layouts and the receipt printer.
    FZUZuSAT = std::make_unique<TZUZuSAT>();
    FExtratoFortes = std::make_unique<TZUZuSATExtratoFortes>();
    FExtratoESCPOS = std::make_unique<TZUZuSATExtratoESCPOS>();
    FPosPrinter = std::make_unique<TZUZuPosPrinter>();
    FExtratoESCPOS->SetPosPrinter(FPosPrinter.get());
    // The list type is spelled out because the two pointers have different classes, and a bare
    // braced list could not deduce a common one. Quantities get four decimals and unit prices
    // three, unlike the DANFE above, which uses four for both.
    for (TZUZuSATExtratoClass* e : std::initializer_list<TZUZuSATExtratoClass*>{FExtratoFortes.get(), FExtratoESCPOS.get()}) {
        e->Mask_qCom = QStringLiteral("0.0000");
        e->Mask_vUnCom = QStringLiteral("0.000");
        e->SoftwareHouse = QStringLiteral("Projeto ZUZu");
    }
    // Both receipt layouts are ready at this point, but only one is connected at a time; the
    // Fortes one is the starting choice.
    FZUZuSAT->SetExtrato(FExtratoFortes.get());
    FZUZuSAT->SetModelo(satDinamico_stdcall);
    FZUZuSAT->Config().ide_numeroCaixa = 0;
    FZUZuSAT->Config().ide_tpAmb = taHomologacao;
    FZUZuSAT->Config().emit_cRegTrib = RTSimplesNacional;
    FZUZuSAT->Config().emit_cRegTribISSQN = RTISSMicroempresaMunicipal;
    FZUZuSAT->Config().emit_indRatISSQN = irSim;
    FZUZuSAT->Config().PaginaDeCodigo = 0;
    FZUZuSAT->ConfigArquivos().PrefixoArqCFe = QStringLiteral("AD");
    FZUZuSAT->ConfigArquivos().PrefixoArqCFeCanc = QStringLiteral("ADC");
    // Both callbacks take the byte array by reference, so the activation code and the signature
    // are handed back through the parameter and not as a return value.
    FZUZuSAT->OnGetcodigoDeAtivacao = [this](QByteArray& c) { ZUZuSATGetcodigoDeAtivacao(c); };
    FZUZuSAT->OnGetsignAC = [this](QByteArray& c) { ZUZuSATGetsignAC(c); };
    // The program's mail component, shared by both components.
    if (const TFabricaZUZuMail& fabrica = FabricaZUZuMail()) {
        // Without a registered factory FMail stays empty and neither component is given a mail
        // object. With one, both use the same instance, so a setting made on it for one is seen by
        // the other.
        FMail = fabrica();
        FZUZuNFe->SetMAIL(FMail.get());
        FZUZuSAT->SetMAIL(FMail.get());
    }
    // Creation.
    bExecutar_OnActivate_Form = true;
    bProcesso_Geracao_OK = false;
    WS_cStat = 0;
}

TfProgresso_NFe_NFCe::~TfProgresso_NFe_NFCe()
{
    // The three callbacks point back to this window. Members are destroyed after this body has
    // run, so a component that raised one of them during its own destruction would otherwise call
    // into a half-destroyed object.
    FZUZuNFe->OnStatusChange = nullptr;
    FZUZuSAT->OnGetcodigoDeAtivacao = nullptr;
    FZUZuSAT->OnGetsignAC = nullptr;
}

void TfProgresso_NFe_NFCe::criarDatasets()
{
    // The structure of a dataset is declared first and CreateDataSet then builds it from the
    // declared fields, so a new field belongs above that call. The same order is kept for the
    // other three datasets.
    cdsCobranca.AddField(QStringLiteral("id"), TFieldType::ftInteger);
    cdsCobranca.AddField(QStringLiteral("Vencimento"), TFieldType::ftDate);
    cdsCobranca.AddField(QStringLiteral("Valor"), TFieldType::ftFloat);
    cdsCobranca.AddField(QStringLiteral("NumeroDoc"), TFieldType::ftString, 20);
    cdsCobranca.CreateDataSet();

    // The declaration fields' names end in a blank, as the fiscal processes read them.
    cdsDecImportacao.AddField(QStringLiteral("nDI "), TFieldType::ftString, 12);
    cdsDecImportacao.AddField(QStringLiteral("dDI "), TFieldType::ftDate);
    cdsDecImportacao.AddField(QStringLiteral("xLocDesemb "), TFieldType::ftString, 60);
    cdsDecImportacao.AddField(QStringLiteral("UFDesemb "), TFieldType::ftString, 2);
    // The clearance date is text of up to 10 characters, while dDI above is a real date field;
    // code that fills them has to treat the two differently.
    cdsDecImportacao.AddField(QStringLiteral("dDesemb "), TFieldType::ftString, 10);
    cdsDecImportacao.AddField(QStringLiteral("tpViaTransp "), TFieldType::ftInteger);
    cdsDecImportacao.AddField(QStringLiteral("vAFRMM "), TFieldType::ftFloat);
    cdsDecImportacao.AddField(QStringLiteral("tpIntermedio "), TFieldType::ftInteger);
    cdsDecImportacao.AddField(QStringLiteral("CNPJ "), TFieldType::ftString, 14);
    cdsDecImportacao.AddField(QStringLiteral("UFTerceiro "), TFieldType::ftString, 2);
    cdsDecImportacao.AddField(QStringLiteral("cExportador "), TFieldType::ftString, 60);
    // These last three names carry no trailing blank, unlike the others of this dataset, and
    // neither does ID_DI in cdsAdicao. Take care to copy each name exactly when reading or writing
    // a field.
    cdsDecImportacao.AddField(QStringLiteral("ID_NF_CUP"), TFieldType::ftInteger);
    cdsDecImportacao.AddField(QStringLiteral("ID_ITEM_NF_CUP"), TFieldType::ftInteger);
    cdsDecImportacao.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    cdsDecImportacao.CreateDataSet();

    cdsAdicao.AddField(QStringLiteral("nAdicao "), TFieldType::ftInteger);
    cdsAdicao.AddField(QStringLiteral("nSeqAdic "), TFieldType::ftInteger);
    cdsAdicao.AddField(QStringLiteral("cFabricante "), TFieldType::ftString, 60);
    cdsAdicao.AddField(QStringLiteral("vDescDI "), TFieldType::ftFloat);
    cdsAdicao.AddField(QStringLiteral("nDraw "), TFieldType::ftString, 60);
    cdsAdicao.AddField(QStringLiteral("ID_DI"), TFieldType::ftInteger);
    cdsAdicao.CreateDataSet();

    cdsPagamentos.AddField(QStringLiteral("tPag"), TFieldType::ftInteger);
    cdsPagamentos.AddField(QStringLiteral("vPag"), TFieldType::ftFloat);
    cdsPagamentos.AddField(QStringLiteral("CNPJ"), TFieldType::ftString, 14);
    cdsPagamentos.AddField(QStringLiteral("tBand"), TFieldType::ftInteger);
    cdsPagamentos.AddField(QStringLiteral("cAut"), TFieldType::ftString, 100);
    cdsPagamentos.CreateDataSet();
}

// Creates the widgets by hand, with object names equal to the member names. Parents and layouts
// own them, so the members are plain pointers that are not deleted here. The connections come last
// because they need the buttons to exist.
void TfProgresso_NFe_NFCe::montarTela()
{
    resize(760, 520);
    auto* raiz = new QVBoxLayout(this);
    pcPaginas = new QStackedWidget(this);
    raiz->addWidget(pcPaginas);

    // ---- Processos
    tbsProcessos = new QWidget;
    tbsProcessos->setObjectName(QStringLiteral("tbsProcessos"));
    auto* lp = new QVBoxLayout(tbsProcessos);
    auto* passos = new QGridLayout;
    lp->addLayout(passos);
    montarPassos(tbsProcessos, passos, QStringLiteral("Resposta SEFAZ"));
    JvGIFAnimatorProgresso = novoRotulo(tbsProcessos, "JvGIFAnimatorProgresso", QStringLiteral("Processando..."), false);
    lp->addWidget(JvGIFAnimatorProgresso);
    auto* figuras = new QHBoxLayout;
    lp->addLayout(figuras);
    ImageNFe = novoRotulo(tbsProcessos, "ImageNFe", QStringLiteral("NF-e"), false);
    ImageNFe_Danfe = novoRotulo(tbsProcessos, "ImageNFe_Danfe", QStringLiteral("DANFE"), false);
    ImageNFe_txt = novoRotulo(tbsProcessos, "ImageNFe_txt", QStringLiteral("TXT"), false);
    ImageNFCe = novoRotulo(tbsProcessos, "ImageNFCe", QStringLiteral("NFC-e"), false);
    imageNFCe_Danfe = novoRotulo(tbsProcessos, "imageNFCe_Danfe", QStringLiteral("DANFE NFC-e"), false);
    for (QLabel* f : {ImageNFe, ImageNFe_Danfe, ImageNFe_txt, ImageNFCe, imageNFCe_Danfe}) figuras->addWidget(f);
    figuras->addStretch();
    MemoInfo = new QPlainTextEdit(tbsProcessos);
    MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
    MemoInfo->setReadOnly(true);
    lp->addWidget(MemoInfo, 1);
    montarChave(tbsProcessos, lp, true);
    pDadosCancelamento = new QWidget(tbsProcessos);
    pDadosCancelamento->setObjectName(QStringLiteral("pDadosCancelamento"));
    auto* lc = new QHBoxLayout(pDadosCancelamento);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(novoRotulo(pDadosCancelamento, "Label2", QStringLiteral("Justificativa para o Cancelamento :")));
    EditJustificativa = new QLineEdit(pDadosCancelamento);
    EditJustificativa->setObjectName(QStringLiteral("EditJustificativa"));
    lc->addWidget(EditJustificativa, 1);
    // Hiding the container hides the caption and the justification field with it, so a
    // cancellation only has to show this one widget.
    pDadosCancelamento->setVisible(false);
    lp->addWidget(pDadosCancelamento);
    lblNumerosSemNota = novoRotulo(tbsProcessos, "lblNumerosSemNota", QString(), false);
    lblNumerosSemNota->setWordWrap(true);
    lp->addWidget(lblNumerosSemNota);
    MemoNumerosSemNota = new QPlainTextEdit(tbsProcessos);
    MemoNumerosSemNota->setObjectName(QStringLiteral("MemoNumerosSemNota"));
    MemoNumerosSemNota->setReadOnly(true);
    MemoNumerosSemNota->setMaximumHeight(80);
    MemoNumerosSemNota->setVisible(false);
    lp->addWidget(MemoNumerosSemNota);
    lblCaminhoSaldoTxt = novoRotulo(tbsProcessos, "lblCaminhoSaldoTxt");
    lp->addWidget(lblCaminhoSaldoTxt);
    PanelStatusWS = new QWidget(tbsProcessos);
    PanelStatusWS->setObjectName(QStringLiteral("PanelStatusWS"));
    auto* lw = new QHBoxLayout(PanelStatusWS);
    lw->setContentsMargins(0, 0, 0, 0);
    lw->addWidget(novoRotulo(PanelStatusWS, "Label1", QStringLiteral("Status Serviço")));
    lbl_Ambiente = novoRotulo(PanelStatusWS, "lbl_Ambiente");
    lbl_Status_Servico = novoRotulo(PanelStatusWS, "lbl_Status_Servico");
    lblStatus = novoRotulo(PanelStatusWS, "lblStatus");
    lw->addWidget(lbl_Ambiente);
    lw->addWidget(lbl_Status_Servico, 1);
    lw->addWidget(lblStatus);
    lp->addWidget(PanelStatusWS);
    auto* botoes = new QHBoxLayout;
    lp->addLayout(botoes);
    // The buttons are created as children of the dialog, but adding them to a page's layout moves
    // them to that page, so they show and hide with it.
    auto botao = [this](const char* nome, const QString& texto) { return novoBotao(this, nome, texto); };
    bbDANFE = botao("bbDANFE", QStringLiteral("Visualizar DANFE"));
    bbEnviarEmail = botao("bbEnviarEmail", QStringLiteral("Enviar e-mail"));
    bbCancelarNFe = botao("bbCancelarNFe", QStringLiteral("Cancelar Nf-e"));
    btnInutilizar = botao("btnInutilizar", QStringLiteral("Inutilizar NF-e"));
    // Starts disabled here because executarProcesso does not include this button in the group it
    // disables at the start of a run.
    btnInutilizar->setEnabled(false);
    btnAbortar = botao("btnAbortar", QStringLiteral("Abortar proc. Lote"));
    bbFechar = botao("bbFechar", QStringLiteral("&Fechar"));
    for (QPushButton* b : {bbDANFE, bbEnviarEmail, bbCancelarNFe, btnInutilizar, btnAbortar}) botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(bbFechar);
    // The stacked widget takes ownership of the page, which was created without a parent. As the
    // first page added it also becomes the current one.
    pcPaginas->addWidget(tbsProcessos);

    // ---- Status
    tbsStatus = new QWidget;
    tbsStatus->setObjectName(QStringLiteral("tbsStatus"));
    auto* ls = new QVBoxLayout(tbsStatus);
    verAplic = novoRotulo(tbsStatus, "verAplic");
    cStat = novoRotulo(tbsStatus, "cStat");
    xMotivo = novoRotulo(tbsStatus, "xMotivo");
    cUF = novoRotulo(tbsStatus, "cUF");
    dhRecbto = novoRotulo(tbsStatus, "dhRecbto");
    tMed = novoRotulo(tbsStatus, "tMed", QString(), false);
    dhRetorno = novoRotulo(tbsStatus, "dhRetorno");
    for (QLabel* l : {verAplic, cStat, xMotivo, cUF, dhRecbto, tMed, dhRetorno}) ls->addWidget(l);
    MemoRetornoWSObs = new QPlainTextEdit(tbsStatus);
    MemoRetornoWSObs->setObjectName(QStringLiteral("MemoRetornoWSObs"));
    MemoRetornoWSObs->setReadOnly(true);
    ls->addWidget(MemoRetornoWSObs, 1);
    auto* Panel1 = new QWidget(tbsStatus);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* l1 = new QHBoxLayout(Panel1);
    l1->setContentsMargins(0, 0, 0, 0);
    lbl_Ambiente2 = novoRotulo(Panel1, "lbl_Ambiente2");
    lbl_Status_Servico2 = novoRotulo(Panel1, "lbl_Status_Servico2");
    lblStatus2 = novoRotulo(Panel1, "lblStatus2");
    img_Status_WS_OK = novoRotulo(Panel1, "img_Status_WS_OK", QStringLiteral("✔"), false);
    img_Status_WS_Nao = novoRotulo(Panel1, "img_Status_WS_Nao", QStringLiteral("✘"), false);
    JvGIFAnimatorProgressoStatusWS = novoRotulo(Panel1, "JvGIFAnimatorProgressoStatusWS", QStringLiteral("Consultando..."), false);
    // This order, not the order of creation, sets the positions: marks and progress text on the
    // left, then the environment and service labels. lblStatus2 is added separately because it
    // alone takes the stretch.
    for (QWidget* w : std::initializer_list<QWidget*>{img_Status_WS_OK, img_Status_WS_Nao, JvGIFAnimatorProgressoStatusWS, lbl_Ambiente2, lbl_Status_Servico2})
        l1->addWidget(w);
    l1->addWidget(lblStatus2, 1);
    ls->addWidget(Panel1);
    auto* lb = new QHBoxLayout;
    ls->addLayout(lb);
    lb->addStretch();
    BitBtn1 = botao("BitBtn1", QStringLiteral("&Fechar"));
    lb->addWidget(BitBtn1);
    pcPaginas->addWidget(tbsStatus);

    // Belongs to no layout and is hidden, so it takes no part in the visible window; the dialog as
    // parent deletes it.
    mmEmailMsg = new QPlainTextEdit(this);
    mmEmailMsg->setObjectName(QStringLiteral("mmEmailMsg"));
    mmEmailMsg->setVisible(false);

    // The close and abort handlers are connected directly, as they only set members and close the
    // window. The four buttons that start real work go through passoProtegido, so that a failure
    // leaves the window open and usable.
    connect(bbFechar, &QPushButton::clicked, this, &TfProgresso_NFe_NFCe::bbFecharClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfProgresso_NFe_NFCe::bbFecharClick);
    connect(btnAbortar, &QPushButton::clicked, this, &TfProgresso_NFe_NFCe::btnAbortarClick);
    connect(bbEnviarEmail, &QPushButton::clicked, this, [this] { passoProtegido([this] { bbEnviarEmailClick(); }); });
    connect(bbDANFE, &QPushButton::clicked, this, [this] { passoProtegido([this] { bbDANFEClick(); }); });
    connect(bbCancelarNFe, &QPushButton::clicked, this, [this] { passoProtegido([this] { bbCancelarNFeClick(); }); });
    connect(btnInutilizar, &QPushButton::clicked, this, [this] { passoProtegido([this] { btnInutilizarClick(); }); });
}

// Joins a configured root and a subfolder, accepting either kind of slash. With the root "C:\XML\"
// and the subfolder "NFe\Evento_Log", the slashes are turned, the root loses its trailing one to
// become "C:/XML", and the result is "C:/XML/NFe/Evento_Log". A root that is just "/" is not
// chopped to nothing, and cleanPath removes leftovers such as doubled separators.
QString TfProgresso_NFe_NFCe::CaminhoFiscal(const QString& raiz, const QString& subpasta)
{
    QString r = raiz;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (r.endsWith(QLatin1Char('/')) && r.size() > 1) r.chop(1);
    QString s = subpasta;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(r + QLatin1Char('/') + s);
}

// Lets the window repaint while a process holds the main thread. It also delivers waiting clicks
// and activations, so code that calls it can be re-entered; the cleared flag in FormActivate and
// the disabled buttons in executarProcesso limit that.
void TfProgresso_NFe_NFCe::processarMensagens() { QCoreApplication::processEvents(); }

bool TfProgresso_NFe_NFCe::event(QEvent* e)
{
    // The base class handles the event first. The process is then queued rather than called, so it
    // starts from the event loop once the activation is over and its dialogs do not open in the
    // middle of it.
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate && bExecutar_OnActivate_Form)
        QMetaObject::invokeMethod(this, &TfProgresso_NFe_NFCe::FormActivate, Qt::QueuedConnection);
    return r;
}

void TfProgresso_NFe_NFCe::FormActivate()
{
    // Several activations can be queued before the first call runs; this second test lets just one
    // of them through.
    if (!bExecutar_OnActivate_Form) return;
    // Cleared before the process starts, not after. The process opens dialogs and pumps events,
    // and each return to this window is another activation that would start it again.
    bExecutar_OnActivate_Form = false;
    passoProtegido([this] { executarProcesso(); });
}

void TfProgresso_NFe_NFCe::executarProcesso()
{
    pcPaginas->setCurrentWidget(tbsProcessos);
    // Keeps these actions out of reach while the process pumps events; enabling them again is left
    // to the process that has something to show, print or send.
    for (QPushButton* b : {bbDANFE, bbEnviarEmail, bbCancelarNFe, btnAbortar}) b->setEnabled(false);
    Dialogs().BringToFront();
    processarMensagens();

    const TExecutar c = NFe_Executar;
    // The three reprint choices skip configuration, which also spares the operator the certificate
    // dialog. For the rest bSAT decides which component is prepared, and an abort during that step
    // means the switch below is never reached.
    if (c != obImprimirDANFE && c != obImprimirDANFECancel && c != obImprimirCCe) {
        if (bSAT)
            ConfigurarSAT();
        else
            ConfigurarNFe();
    }
    // Most choices run and return from here. Transmission, cancellation and obImprimirDANFECancel
    // break out instead, because they first have to pass preVerificacao.
    switch (c) {
    case obArquivoTxt: GerarArquivoTxtNFe(); return;
    case obImprimirDANFE:
    case obImprimirCCe: PrepararReimpressao(); return;
    case obStatusWService:
        pcPaginas->setCurrentWidget(tbsStatus);
        processarMensagens();
        ConsultarStatusWebService();
        return;
    case obPreVisualizarDANFE: PreVisualizarDANFE(); return;
    case obVerificarNFe_a: VerificarNFe(); return;
    case obCartaCorrecaoNFe:
        // repaint draws at once, whereas update would wait for the event loop, which the following
        // call may hold up.
        if (fProgresso_NFe_NFCe) fProgresso_NFe_NFCe->repaint();
        EmitirCartaCorrecao();
        Dialogs().BringToFront();
        return;
    case obInutilizarNFe: PrepararInutilizacao(); return;
    case obInutilizarFaixaNfe: InutilizarFaixa(); return;
    case obTestar_SAT: InicializarSAT(); return;
    case obConsultarStatus: ConsultarStatusSAT(); return;
    case obEnviarSAT: TransmitirSAT(); return;
    case obReimprimirSAT: ReimprimirSAT(); return;
    case obCancelar_SAT: CancelarCFe(); return;
    case obTransmitir:
    case obCancelaNFe:
    case obImprimirDANFECancel: break;
    }
    if (!preVerificacao()) return;
    // Only three choices get this far, so the final branch serves obImprimirDANFECancel alone.
    if (c == obCancelaNFe)
        PrepararCancelamento();
    else if (c == obTransmitir)
        Tipo_Geracao_NF == obNFe ? TransmitirNFe() : GerarNFCe();
    else
        GerarArquivoTxtNFe();
}

// The internet and the web service before the processes that talk to it; false: the
// process ends silently.
bool TfProgresso_NFe_NFCe::preVerificacao()
{
    JvGIFAnimatorProgresso->setVisible(true);
    processarMensagens();
    // A missing connection does not end the process: the operator is told, the notice stays up for
    // a moment, and true lets the caller go on. The web service is not queried in this case.
    if (!internetDisponivel()) {
        Dialogs().BringToFront();
        mostrarSemInternet(QStringLiteral("Sem conexão com a Internet.\rGerar NFe em Contingência."));
        ImageNFe->setVisible(true);
        Clock::Pausa(1000);
        JvGIFAnimatorProgresso->setVisible(false);
        return true;
    }
    // With bUsarVinco_DLL set, the short circuit skips the status query altogether. Otherwise
    // false means the query ran without success; a query that fails with an error throws and does
    // not reach the lines below.
    if (bUsarVinco_DLL || ConsultarStatusServico()) return true;
    JvGIFAnimatorProgresso->setVisible(false);
    img_validando_nao->setVisible(true);
    lbl_assinar->setText(kSemComunicacaoWS);
    lbl_RespostaSEFAZ->setVisible(true);
    // Overwrites the status text that MostrarMensagemStatus wrote to this label during the query
    // with the reason given by the service itself.
    lbl_RespostaSEFAZ->setText(FZUZuNFe->WebServices().StatusServico().xMotivo);
    // Only a transmission can go on in contingency. Cancelling, for instance, stops here with the
    // reason left on screen and no question asked.
    if (NFe_Executar != obTransmitir) return false;
    const ModalResult r = Dialogs().MessageDlg(QStringLiteral("Sem comunicação com Web Service do SEFAZ.\rDeseja o DANFE em Contigência ?"),
                                               MsgType::Confirmation, mbYesNo, mbYes);
    if (r != ModalResult::Yes) return false;
    // The note keeps its purpose and goes out in contingency.
    NFe_TipoEmissao = obteContingencia;
    return true;
}

void TfProgresso_NFe_NFCe::ConfigurarNFe()
{
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    sCaminhoXML = cfg->Caminho_Salvar_XML;
    // Made before the certificate is chosen, so the Logs folder exists even if the operator gives
    // up there. The other folders are created only after a certificate has been accepted.
    QDir().mkpath(CaminhoFiscal(sCaminhoXML, QStringLiteral("Logs")));

    TConfiguracoesNFe& c = FZUZuNFe->Configuracoes();
    c.Arquivos().SetPathSalvar(sCaminhoXML);
    c.Arquivos().SetPathSchemas(cfg->Caminho_SCHEMAS);

    // The operator picks the signing certificate every time.
    const QString serie = SelecionarCertificado();
    // Empty covers both a cancelled file dialog and a selection that returned no serial number.
    // The text is put on the window as well as in the message, so it remains after the message is
    // closed. Abort then unwinds to passoProtegido without a second message, and no process is
    // started.
    if (serie.isEmpty()) {
        // Nothing is signed or sent without it: the window says so.
        const QString texto = QStringLiteral("Nenhum certificado digital foi selecionado: a NF-e não foi assinada nem enviada.");
        lbl_RespostaSEFAZ->setText(texto);
        lbl_RespostaSEFAZ->setVisible(true);
        img_resposta_nao->setVisible(true);
        Dialogs().ShowMessage(QStringLiteral("Atenção...\r") + texto);
        Abort();
    }
    c.Certificados().SetNumeroSerie(serie);

    TGeralConfNFe& g = c.Geral();
    g.AtualizarXMLCancelado = true;
    g.ExibirErroSchema = true;
    g.RetirarAcentos = true;
    g.SetFormatoAlerta(kFormatoAlertaProgresso);
    g.FormaEmissao = teNormal;
    g.SetModeloDF(moNFe);
    g.VersaoDF = ve400;
    // An NFC-e's QR code is made with the company's CSC; an NF-e has none.
    const bool nfce = Tipo_Geracao_NF == obNFCe;
    // For an NF-e both values are deliberately blanked, so nothing set earlier on this long-lived
    // component is carried over.
    g.SetIdCSC(nfce ? cfg->IdCSC() : QString());
    g.SetCSC(nfce ? cfg->CSC() : QString());
    g.Salvar = true;

    TWebServicesConf& w = c.WebServices();
    w.SetUF(cfg->WebService_UF);
    // Only the value 1 selects production. Any other number, such as 0 or 2, falls to the test
    // environment, so an unset configuration does not issue real documents.
    w.Ambiente = cfg->WebService_AMBIENTE == 1 ? taProducao : taHomologacao;
    // The flags are stored as text and only the exact capital "S" turns them on; an empty value
    // counts as no. Salvar_XML below follows the same rule.
    w.Visualizar = cfg->WebService_Visualizar == QLatin1String("S");
    w.Salvar = true;
    w.AjustaAguardaConsultaRet = false;
    // Replaces the 15000 of the constructor, together with the automatic adjustment that was on
    // there.
    w.AguardarConsultaRet = 5000;
    w.SetTentativas(5);
    w.SetIntervaloTentativas(0);
    // Blank proxy data overwrites whatever the component held before, so the proxy is not taken
    // from the configuration.
    w.SetProxyHost(QString());
    w.SetProxyPort(QString());
    w.SetProxyUser(QString());
    w.SetProxyPass(QString());

    // mkpath creates missing parent folders and also succeeds when the folder already exists, so
    // repeating this for each process does no harm.
    for (const char* pasta : {"Cancelado", "CCe", "Inutilizado", "DPEC", "Evento_Log", "Autorizada"})
        QDir().mkpath(CaminhoFiscal(sCaminhoXML, QString::fromLatin1(pasta)));

    TArquivosConfNFe& a = c.Arquivos();
    a.SetPathSchemas(cfg->Caminho_SCHEMAS);
    a.Salvar = cfg->Salvar_XML == QLatin1String("S");
    a.SetSepararPorMes(false);
    a.AdicionarLiteral = false;
    a.EmissaoPathNFe = true;
    a.SalvarEvento = true;
    a.SepararPorCNPJ = false;
    a.SepararPorModelo = false;
    a.PathNFe = sCaminhoXML;
    a.PathInu = CaminhoFiscal(sCaminhoXML, QStringLiteral("Inutilizado"));
    a.PathEvento = CaminhoFiscal(sCaminhoXML, QStringLiteral("NFe/Evento_Log"));

    // The report may be absent, hence the test. The configured number is turned into text for the
    // parser, and when it matches no known format the type already set is kept; the logo is
    // replaced in either case.
    if (REVAzAZaDANFEClass* d = FZUZuNFe->DANFE()) {
        bool ok = false;
        const TfisTipoImpressao t = StrToTipoImpressao(ok, QString::number(cfg->Formato_Impressao_Danfe));
        if (ok) d->TipoDANFE = t;
        d->Logo = cfg->Caminho_Logomarca;
    }
}

QString TfProgresso_NFe_NFCe::SelecionarCertificado()
{
    const QString arquivo = Dialogs().OpenFileName(QStringLiteral("Selecionar Certificado Digital"), QString(),
                                                   QStringLiteral("Certificado Digital (*.pfx *.p12)"));
    // Cancelling returns before the component is touched, so its earlier certificate file and
    // password stay as they were.
    if (arquivo.isEmpty()) return QString();
    TCertificadosConf& cert = FZUZuNFe->Configuracoes().Certificados();
    cert.SetArquivoPFX(arquivo);
    // File and password are set before the call below, which works on the certificate they
    // describe. The password comes from the configuration, so it must belong to the file the
    // operator picks.
    cert.SetSenha(TConfiguracao_NFe_NFCe::GetInstance()->Certificado_Digital_Senha.toUtf8());
    return FZUZuNFe->SSL().SelecionarCertificado();
}

bool TfProgresso_NFe_NFCe::ExecutarStatusServico() { return FZUZuNFe->WebServices().StatusServico().Executar(); }

bool TfProgresso_NFe_NFCe::ConsultarStatusServico()
{
    bool respondeu = false;
    // Adds context to a failure: errors are thrown again with a text saying that the status query
    // failed. A silent abort is passed on unchanged, since wrapping it would turn it into a
    // visible error. After either, nothing below runs and the labels keep their previous content.
    try {
        respondeu = ExecutarStatusServico();
    } catch (const EAbort&) {
        throw;
    } catch (const EKorva& e) {
        throw ZEDArEZoRadavuvir(QStringLiteral("Erro ao consultar o status do serviço!\r") + e.message());
    } catch (const std::exception& e) {
        throw ZEDArEZoRadavuvir(QStringLiteral("Erro ao consultar o status do serviço!\r") + QString::fromLocal8Bit(e.what()));
    }
    const TNFeStatusServico& s = FZUZuNFe->WebServices().StatusServico();
    const bool producao = s.tpAmb == taProducao;
    QString uf;
    // Without the data module the state name stays empty, so code 35 is shown as "UF: 35 - ".
    if (DMClient) uf = DMClient->Retorna_Estado_do_Codigo(s.cUF);
    const QString lVer = QStringLiteral("Versão: ") + s.verAplic;
    const QString lStat = QStringLiteral("Status código: ") + QString::number(s.cStat);
    const QString lMotivo = QStringLiteral("Status Motivo: ") + s.xMotivo;
    const QString lUF = QStringLiteral("UF: ") + QString::number(s.cUF) + QStringLiteral(" - ") + uf;
    const QString lReceb = QStringLiteral("Data/Hora Recebimento: ") + dataHora(s.dhRecbto);
    const QString lTMed = QStringLiteral("tMed: ") + QString::number(s.TMed);
    const QString lRet = QStringLiteral("Data/Hora Retorno: ") + dataHora(s.dhRetorno);
    const QString lObs = QStringLiteral("Observações: ") + s.xObs;
    const QStringList linhas{QString(), QStringLiteral("Status Serviço"),
                             QStringLiteral("Ambiente: ") + QString::fromLatin1(producao ? "1" : "2"), lVer, lStat, lMotivo, lUF,
                             lReceb, lTMed, lRet, lObs};
    // The first block replaces the empty text and later ones are appended, so the memo keeps a
    // running record. The empty entry at the head of the list separates one block from the next.
    if (MemoInfo->document()->isEmpty())
        MemoInfo->setPlainText(linhas.join(QLatin1Char('\n')));
    else
        for (const QString& l : linhas) MemoInfo->appendPlainText(l);
    verAplic->setText(lVer);
    cStat->setText(lStat);
    xMotivo->setText(lMotivo);
    cUF->setText(lUF);
    dhRecbto->setText(lReceb);
    tMed->setText(lTMed);
    dhRetorno->setText(lRet);
    MemoRetornoWSObs->clear();
    MemoRetornoWSObs->appendPlainText(lObs);
    lbl_Ambiente->setText(producao ? QStringLiteral("Ambiente: Produção") : QStringLiteral("Ambiente: Homologação"));
    lbl_Status_Servico->setText(s.xMotivo);
    lbl_Status_Servico2->setText(s.xMotivo);

    // A plain status query reports the service's own code. The other processes take the code of
    // the Retorno service, although this method has just queried the status.
    WS_cStat = NFe_Executar == obStatusWService ? s.cStat : FZUZuNFe->WebServices().Retorno().cStat();
    MostrarMensagemStatus(WS_cStat);

    img_Status_WS_OK->setVisible(respondeu);
    img_Status_WS_Nao->setVisible(!respondeu);
    JvGIFAnimatorProgressoStatusWS->setVisible(false);
    processarMensagens();
    return respondeu;
}

void TfProgresso_NFe_NFCe::ConsultarStatusWebService()
{
    MemoInfo->setVisible(false);
    pcPaginas->setCurrentWidget(tbsStatus);
    // Old answers are wiped and events pumped before the query, so that values from an earlier run
    // cannot be mistaken for the new ones if it fails.
    for (QLabel* l : {verAplic, cStat, xMotivo, cUF, dhRecbto, tMed, dhRetorno}) l->clear();
    MemoRetornoWSObs->clear();
    JvGIFAnimatorProgressoStatusWS->setVisible(true);
    processarMensagens();
    Clock::Pausa(300);
    if (internetDisponivel()) {
        ConsultarStatusServico();
        return;
    }
    Dialogs().BringToFront();
    img_Status_WS_OK->setVisible(false);
    img_Status_WS_Nao->setVisible(true);
    lblStatus2->setText(QStringLiteral("Sem conexão com a Internet."));
    Clock::Pausa(1000);
    JvGIFAnimatorProgressoStatusWS->setVisible(false);
    Dialogs().ShowMessage(QStringLiteral("Sem conexão com a Internet.\rNão é possível acessar o Web Service."));
    // The operator has already read the reason, so the process ends with the silent abort and the
    // error handler adds nothing.
    Abort();
}

// Writes the text for the code to both pages, so it is correct whichever is showing; only the
// label on the process page gets the "NFe Status: " prefix.
void TfProgresso_NFe_NFCe::MostrarMensagemStatus(int codigo)
{
    const QString texto = TextoStatusNFe(codigo);
    lbl_RespostaSEFAZ->setText(QStringLiteral("NFe Status: ") + texto);
    lbl_RespostaSEFAZ->setVisible(true);
    lblStatus2->setText(texto);
    img_Resposta->setVisible(true);
}

void TfProgresso_NFe_NFCe::MostrarStatusComponente()
{
    // The position in the table is the component's numeric status, and the empty slot 0 keeps the
    // two aligned: status 7 gives "Consultando Recibo de Lote...".
    static const char* const textos[] = {
        nullptr,
        "Verificando Status do servico...",
        "Enviando dados da NFe...",
        "Recebendo dados da NFe...",
        "Consultando NFe...",
        "Enviando cancelamento de NFe...",
        "Enviando pedido de Inutilização...",
        "Consultando Recibo de Lote...",
        "Consultando Cadastro...",
        "Enviando Email...",
        "Enviando Carta de Correção...",
        "Enviando Evento...",
    };
    const int s = int(FZUZuNFe->Status());
    // Status 0, or one above 11, leaves the previous text in place and never indexes outside the
    // table. A text added at the end also needs a higher limit here.
    if (s >= 1 && s <= 11) lblStatus->setText(QString::fromUtf8(textos[s]));
    processarMensagens();
}

void TfProgresso_NFe_NFCe::ZUZuNFeGerarLog(const QString& mensagem) { MemoInfo->appendPlainText(mensagem); }

void TfProgresso_NFe_NFCe::bbFecharClick()
{
    // The flag and the key are written before close(), so both are settled once the window is
    // gone. btnAbortarClick leaves the opposite flag value.
    bAbortarLote = false;
    sChaveAcessoNFe = EditChave->text();
    close();
}

void TfProgresso_NFe_NFCe::btnAbortarClick()
{
    bAbortarLote = true;
    close();
}

void TfProgresso_NFe_NFCe::bbEnviarEmailClick()
{
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    // All four conditions are evaluated when the table is built, and the loop reports just the
    // first that fails. If both the recipient and the SMTP password are missing, only the
    // recipient is mentioned; the password comes up on the next attempt.
    const struct {
        bool falta;
        const char* texto;
    } verificacoes[] = {
        {Dest_email.trimmed().isEmpty(), "Atenção...\rNenhum E-mail cadastrado para o destinatário."},
        {cfg->Email_Servidor_SMTP.isEmpty(), "Atenção...\rO Servidor SMTP deve ser informado."},
        {cfg->Email_USUARIO.isEmpty(), "Atenção...\rO Usuário SMTP deve ser informado."},
        {cfg->Email_SENHA.isEmpty(), "Atenção...\rA Senha SMTP deve ser informada."},
    };
    for (const auto& v : verificacoes) {
        if (!v.falta) continue;
        Dialogs().BringToFront();
        Dialogs().ShowMessage(QString::fromUtf8(v.texto));
        return;
    }
    QString chave = EditChave->text();
    // The field may hold the key with its "NFe" prefix; the first three characters are then
    // dropped, so "NFe3519" becomes "3519".
    if (chave.contains(QLatin1String("NFe"))) chave = chave.mid(3);
    // Transmission and DANFE reprint send the note, and a correction letter reprint sends the
    // letter. For any other process the click ends here without a message.
    if (NFe_Executar == obTransmitir || NFe_Executar == obImprimirDANFE)
        EnviarEmailNFe(chave);
    else if (NFe_Executar == obImprimirCCe)
        EnviarEmailCartaCorrecao(chave);
}

void TfProgresso_NFe_NFCe::closeEvent(QCloseEvent* e)
{
    // Runs for the title bar's close button as well as for close(), so the key is stored even if
    // neither button handler was used.
    LiberarMemoria();
    sChaveAcessoNFe = EditChave->text();
    QDialog::closeEvent(e);
}
