/*
 * Finds a newer release of the running module, installs it over the program folder and starts the
 * program again. The start-up enters at VerificarNovaVersao, the form's button at
 * AtualizarVersaoExecutavel; both go through conectar, leVersoes and baixarEInstalar in that
 * order, because leVersoes fills in the module and version that name the files. The directory
 * lookup, database record, restart and waiting go through the one shared table of
 * ServicosAtualizacao. An archive is unpacked only after its signature was accepted.
 */
#include "shell/uAcoes.h"
#include "shell/uUpdate.h"

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/upgrade/uVersao.h"
#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "shell/ProgressGuard.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/UpdateCore.h"
#include "shell/util/uFuncoes.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// None of these functions captures s: at first use it is a local that is copied afterwards, and a
// captured reference would outlive it.
void setDefaults(TServicosAtualizacao& s)
{
    s.InternetDisponivel = [] { return VerificarConexaoInternet(ConfigInternetAtual().urlSiteKorva); };
    s.VersaoLiberada = [](const QString& cnpj, QString& versao, QString& reestrutura) {
        if (!DMClient || cnpj.trimmed().isEmpty()) return false;
        // An office without the maker's reference server has no released version to read:
        // the start goes on without a word (there is nothing wrong with it).
        if (!DMServer || DMServer->ReferenceConnectionParams().host.isEmpty()) return false;
        // The CNPJ is passed as a value for the ? and not joined into the SQL text. A missing
        // column below gives an empty string, and an empty version later counts as no release.
        if (!DMClient->LocalizaClientes_KORVA(SqlFragment(QStringLiteral(" and CNPJ = ?"), {cnpj}))) return false;
        TClientDataSet& ds = *DMClient->cdsClientes_KORVA;
        TField* v = ds.FindField(QStringLiteral("VERSAO"));
        TField* r = ds.FindField(QStringLiteral("RODAR_REESTRUTURA"));
        versao = v ? v->AsString().trimmed() : QString();
        reestrutura = r ? r->AsString().trimmed() : QString();
        return true;
    };
    s.NomeModulo = [] { return PegarNomeModulo(); };
    s.SalvarVersaoAtual = [](const QString& modulo, const QString& versao, const QString& reestrutura) {
        if (!DMServer) return;
        ::SalvarVersaoAtual(DMServer->Conexao(), modulo, versao, reestrutura);
    };
    s.VerificaReestrutura = [](const QString& modulo, const QString& versao) {
        if (!DMServer || !DMClient) return false;
        QSqlDatabase db = DMServer->Conexao();
        TReestruturaDB upgrade(db, DMServer->ConexaoDBNFe(), UpgradeSettingsDoPrograma());
        const bool reestruturou = VerificaReestruturaNaPartida(upgrade, db, modulo, versao, [](const QString& texto) {
            return std::shared_ptr<void>(std::make_shared<TProgressGuard>(TProgressGuard::Janela::Processos, texto));
        });
        // Goes through the service table and not straight to StartProgram, so a replaced Reiniciar
        // is used here too. The caller must still end this process, which the true result tells
        // it.
        if (reestruturou) ServicosAtualizacao().Reiniciar(QDir(ProgramFolder()).filePath(NomeArquivoPrograma(modulo)));
        return reestruturou;
    };
    s.Reiniciar = [](const QString& arquivo) { StartProgram(arquivo); };
    s.EncerrarPrograma = [] { QCoreApplication::exit(0); };
    s.Espera = [](int ms) {
        // Each round handles events for at most 50 ms and then sleeps 10 ms, so the window stays
        // painted without a busy loop. The wait can run slightly over ms.
        QDeadlineTimer fim(ms);
        while (!fim.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(10);
        }
    };
}

// The suffixes are chained: module X in version 2.1.0 has the archive X2.1.0.rar and the signature
// X2.1.0.rar.sig.
const QString kRelease = QStringLiteral(".rar");
const QString kAssinatura = QStringLiteral(".sig");

} // namespace

TServicosAtualizacao& ServicosAtualizacao()
{
    // Filled at the first call, so the defaults are in place before a caller replaces one. A
    // replacement holds for the whole program until ResetServicosAtualizacao.
    static TServicosAtualizacao s = [] { TServicosAtualizacao x; setDefaults(x); return x; }();
    return s;
}

void ResetServicosAtualizacao()
{
    setDefaults(ServicosAtualizacao());
}

// ------------------------------------------------------------------ the form

TfrmUpdate::TfrmUpdate(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Korva - Atualização do Software"));
    resize(480, 200);
    auto* lay = new QVBoxLayout(this);
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnAtualizar = new QToolButton(barra);
    btnAtualizar->setText(QStringLiteral("Atualizar o Sistema"));
    btnSair = new QToolButton(barra);
    btnSair->setText(QStringLiteral("Sair"));
    barra->addWidget(btnAtualizar);
    barra->addWidget(btnSair);
    lay->addWidget(barra);
    Animacao = new QLabel(this);
    Animacao->setAlignment(Qt::AlignCenter);
    Animacao->setText(QStringLiteral("⟳"));
    lay->addWidget(Animacao);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    lay->addWidget(ProgressBar);
    lblStatus = new QLabel(QStringLiteral("Aguarde..."), this);
    lblStatus->setAlignment(Qt::AlignCenter);
    lay->addWidget(lblStatus);
    lay->addStretch();
    mostraProgresso(false);
    connect(btnAtualizar, &QToolButton::clicked, this, [this] { RunHandler([this] { AtualizarVersaoExecutavel(); }); });
    connect(btnSair, &QToolButton::clicked, this, &QDialog::close);
}

// Hiding the buttons matters because the download calls processEvents: a click handled there would
// start a second update inside the first.
void TfrmUpdate::mostraProgresso(bool on)
{
    Animacao->setVisible(on);
    ProgressBar->setVisible(on);
    lblStatus->setVisible(on);
    btnAtualizar->setVisible(!on);
    btnSair->setVisible(!on);
}

QString TfrmUpdate::ArquivoConfig() const
{
    return QDir(ProgramFolder()).filePath(QStringLiteral("ConfigCaminhos.ini"));
}

// modulo_ is empty until leVersoes has run, so this path and the two below are usable only after
// it.
QString TfrmUpdate::ArquivoPrograma() const
{
    return QDir(ProgramFolder()).filePath(NomeArquivoPrograma(modulo_));
}

QString TfrmUpdate::ArquivoLocal() const
{
    return QDir(ProgramFolder()).filePath(modulo_ + sNumeroNovaVersao + kRelease);
}

QString TfrmUpdate::ArquivoRemoto() const
{
    QString pasta = ConfigAtualizacaoAtual().pastaRemota;
    // The folders "update" and "update/" give the same path. An empty folder gets no slash, which
    // would turn the name into one from the server's root.
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
    return pasta + modulo_ + sNumeroNovaVersao + kRelease;
}

bool TfrmUpdate::conectar()
{
    if (bSemServidorEmSilencio && ConfigAtualizacaoAtual().host.trimmed().isEmpty()) return false;
    try {
        // This temporary client only tests the connection; baixarEInstalar creates its own.
        TClienteFtp(ConfigAtualizacaoAtual()).Conectar();
        return true;
    } catch (const EKorva& e) {
        ShowMessage(QStringLiteral("Erro ao acessar o servidor de atualização: ") + e.message());
        return false;
    }
}

void TfrmUpdate::leVersoes()
{
    modulo_ = ServicosAtualizacao().NomeModulo();
    sNumeroVersaoAntiga = LerVersaoInstalada(ArquivoConfig());
    // The recorded number may lag behind the program that runs (a file copied from an
    // older installation, a program put in by hand): a release older than either is
    // never taken for a new one.
    versaoReferencia_ = sNumeroVersaoAntiga;
    const QString programa = PegarVersaoExe();
    // Example: 2.1.0 recorded and a running program of 2.3.0 give the reference 2.3.0, so a
    // released 2.2.0 is not offered.
    if (CompararVersoes(versaoReferencia_, programa) < 0) versaoReferencia_ = programa;
    QString versao, reestrutura;
    if (!ServicosAtualizacao().VersaoLiberada(sCNPLCliente_KORVA, versao, reestrutura)) {
        versao.clear();
        reestrutura.clear();
    }
    // The version names the files: only digits and dots are taken.
    sNumeroNovaVersao = VersaoValida(versao.trimmed()) ? versao.trimmed() : QString();
    sRodarReestrutura = reestrutura.trimmed();
}

bool TfrmUpdate::ExisteNovaVersao()
{
    // The result is kept instead of returned at once because VerificarNovaVersao reads
    // sNumeroNovaVersao from the form even after a false.
    const bool conectou = conectar();
    // The released version is read also without the server: the restructuring mark needs it.
    leVersoes();
    if (!conectou) return false;
    return !sNumeroNovaVersao.isEmpty() && CompararVersoes(versaoReferencia_, sNumeroNovaVersao) < 0;
}

bool TfrmUpdate::baixarEInstalar()
{
    const TConfigAtualizacao cfg = ConfigAtualizacaoAtual();
    TClienteFtp ftp(cfg);
    const QString local = ArquivoLocal();
    const QString localSig = local + kAssinatura;
    // Download.
    try {
        // Leftovers of an earlier attempt go first; an archive that cannot be removed ends the
        // update before the download.
        QFile::remove(local);
        QFile::remove(localSig);
        if (QFile::exists(local)) throw EKorva(QStringLiteral("não foi possível remover ") + local);
        FnTamanhoTotal = ftp.Tamanho(ArquivoRemoto());
        // The bar counts in units of 1024 bytes to fit an int: 5,000,000 bytes give a maximum of
        // 4882. The floor of 1 avoids the range 0 to 0, which Qt shows as a busy bar.
        ProgressBar->setRange(0, int(std::max<qint64>(1, FnTamanhoTotal / 1024)));
        ProgressBar->setValue(0);
        ftp.Baixar(ArquivoRemoto(), local, [this](qint64 feito, qint64 total) {
            QCoreApplication::processEvents();
            ProgressBar->setValue(int(feito / 1024));
            // Without a size from Tamanho the total reported by the transfer is used. Example:
            // 1,250,000 of 5,000,000 bytes show 25%.
            const qint64 t = FnTamanhoTotal > 0 ? FnTamanhoTotal : total;
            if (t > 0) lblStatus->setText(QString::number(feito * 100 / t) + QLatin1Char('%'));
        });
    } catch (const EKorva& e) {
        QFile::remove(local);
        ShowMessage(QStringLiteral("Erro ao baixar a atualização: ") + e.message());
        return false;
    }
    // Verification: the archive's detached signature against the key of the installation.
    QString motivo;
    // Only VerificarAssinatura can turn this true, so a missing signature, one that cannot be
    // opened and a failed check all end in the same rejection.
    bool assinada = false;
    try {
        ftp.Baixar(ArquivoRemoto() + kAssinatura, localSig);
        QFile f(localSig);
        if (f.open(QIODevice::ReadOnly)) assinada = VerificarAssinatura(local, sNumeroNovaVersao, f.readAll(), cfg.chavePublica, &motivo);
        else motivo = f.errorString();
    } catch (const EKorva& e) {
        motivo = QStringLiteral("assinatura não encontrada no servidor (") + e.message() + QLatin1Char(')');
    }
    // The QFile was closed when the try block ended; Windows would not delete it while open.
    QFile::remove(localSig);
    if (!assinada) {
        QFile::remove(local);
        ShowMessage(QStringLiteral("A atualização baixada não pôde ser verificada e foi descartada: ") + motivo
                    + QStringLiteral(".\nO sistema instalado foi mantido."));
        return false;
    }
    // Unpacking over the program.
    lblStatus->setText(QStringLiteral("Aguarde... Instalando a nova versão!"));
    QCoreApplication::processEvents();
    try {
        TInstalacao inst;
        inst.arquivoCompactado = local;
        inst.pastaPrograma = ProgramFolder();
        inst.arquivoPrograma = NomeArquivoPrograma(modulo_);
        inst.versaoInstalada = versaoReferencia_;  // the version the program set aside really is
        InstalarVersao(inst);
    } catch (const EKorva& e) {
        ShowMessage(QStringLiteral("Não foi possível instalar a nova versão: ") + e.message()
                    + QStringLiteral(".\nO sistema instalado foi mantido."));
        return false;
    }
    // Record.
    try {
        // A failure here does not undo the update, as the files are already in place. leVersoes
        // uses the program's own version when the recorded one is older.
        GravarVersaoInstalada(ArquivoConfig(), sNumeroNovaVersao);
    } catch (const EKorva& e) {
        ShowMessage(QStringLiteral("A nova versão foi instalada, mas não foi possível registrar o número da versão: ") + e.message());
    }
    return true;
}

// Connects and reads the versions afresh, so it does not rely on an earlier ExisteNovaVersao. It
// leaves ending the process to the caller, which learns from true that a restart was launched.
bool TfrmUpdate::AtualizaVersaoAutomatico()
{
    QCoreApplication::processEvents();
    if (!conectar()) return false;
    leVersoes();
    mostraProgresso(true);
    if (sNumeroNovaVersao.isEmpty() || CompararVersoes(versaoReferencia_, sNumeroNovaVersao) >= 0) return false;
    if (!baixarEInstalar()) {
        mostraProgresso(false);
        return false;
    }
    TServicosAtualizacao& s = ServicosAtualizacao();
    // Recorded before the restart, so that the new program can already find it.
    s.SalvarVersaoAtual(modulo_, sNumeroNovaVersao, sRodarReestrutura);
    s.Espera(1000);
    s.Reiniciar(ArquivoPrograma());
    close();
    return true;
}

void TfrmUpdate::AtualizarVersaoExecutavel()
{
    QCoreApplication::processEvents();
    if (!conectar()) return;
    leVersoes();
    mostraProgresso(true);
    if (sNumeroNovaVersao.isEmpty() || CompararVersoes(versaoReferencia_, sNumeroNovaVersao) >= 0) {
        ShowMessage(QStringLiteral("O sistema já está atualizado."));
        mostraProgresso(false);
        return;
    }
    if (!baixarEInstalar()) {
        mostraProgresso(false);
        return;
    }
    TServicosAtualizacao& s = ServicosAtualizacao();
    s.SalvarVersaoAtual(modulo_, sNumeroNovaVersao, sRodarReestrutura);
    s.Espera(1000);
    ShowMessage(QStringLiteral("O sistema foi atualizado com sucesso!"));
    // The new process has to be started before this one ends. No caller waits for a result here,
    // unlike at the start-up, so the process is ended on the spot.
    s.Reiniciar(ArquivoPrograma());
    close();
    s.EncerrarPrograma();
}

// ------------------------------------------------------------------ the start-up check

TResultadoVersao VerificarNovaVersao(const QString& CNPJ)
{
    // Encerrar means that a restart was launched and this process must leave, Abandonar that the
    // internet probe failed, Continuar that the installed program goes on.
    TServicosAtualizacao& s = ServicosAtualizacao();
    // No update server configured: no internet to look for, nothing to download; the
    // restructuring mark of the database is still looked at below.
    const bool semServidor = ConfigAtualizacaoAtual().host.trimmed().isEmpty();
    if (!semServidor && !s.InternetDisponivel()) {
        ShowMessage(QStringLiteral("Sem conexão com a interent. Não foi possível verificar se existem novas versão do KORVA!"));
        return TResultadoVersao::Abandonar;
    }
    TfrmUpdate form;
    form.sCNPLCliente_KORVA = CNPJ;
    form.bSemServidorEmSilencio = true;
    // Needs the two fields set above. When it finds a new version, the restructuring check below
    // is not reached.
    if (form.ExisteNovaVersao()) {
        form.show();
        QCoreApplication::processEvents();
        // A failed update keeps the installed program, which starts as usual.
        if (form.AtualizaVersaoAutomatico()) return TResultadoVersao::Encerrar;
        return TResultadoVersao::Continuar;
    }
    // The version is empty here when no release is known or when its text was not a valid version.
    if (s.VerificaReestrutura(s.NomeModulo(), form.sNumeroNovaVersao)) return TResultadoVersao::Encerrar;
    return TResultadoVersao::Continuar;
}
