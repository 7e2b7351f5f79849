// The software update: the new-version check of the start-up and the update form
// of the ribbon. A newer release of the module is fetched from the update server,
// its signature checked, unpacked over the program, recorded, and the program
// starts again.
#pragma once

#include <QDialog>
#include <functional>

#include "shell/StartupHooks.h"

class QLabel;
class QProgressBar;
class QToolButton;

// What the update needs from the rest of the program; the defaults use the data
// modules, the utility routines and the platform (tests replace them).
struct TServicosAtualizacao {
    // The internet probe of the start-up (default: the maker's web site).
    std::function<bool()> InternetDisponivel;
    // VERSAO and RODAR_REESTRUTURA of the customer directory for the CNPJ; false when none.
    std::function<bool(const QString& cnpj, QString& versao, QString& rodarReestrutura)> VersaoLiberada;
    // The module name (PegarNomeModulo).
    std::function<QString()> NomeModulo;
    // Records the installed version in the database's version table.
    std::function<void(const QString& modulo, const QString& versao, const QString& rodarReestrutura)> SalvarVersaoAtual;
    // The restructuring trigger: true when it restarted the program.
    std::function<bool(const QString& modulo, const QString& versao)> VerificaReestrutura;
    // Starts the program's own file again, without arguments.
    std::function<void(const QString& arquivoPrograma)> Reiniciar;
    // Ends the running program (the update on request, after a successful update).
    std::function<void()> EncerrarPrograma;
    // Waits, keeping the window responsive.
    std::function<void(int ms)> Espera;
};
TServicosAtualizacao& ServicosAtualizacao();
void ResetServicosAtualizacao();

class TfrmUpdate : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString sCNPLCliente_KORVA MEMBER sCNPLCliente_KORVA)
public:
    explicit TfrmUpdate(QWidget* owner = nullptr);

    QString sCNPLCliente_KORVA;
    // The start-up check: an installation with no update server configured has nothing to
    // look for there, and is not told so at each start.
    bool bSemServidorEmSilencio = false;
    QString sNumeroNovaVersao;

    QLabel* lblStatus = nullptr;
    QLabel* Animacao = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QToolButton* btnAtualizar = nullptr;
    QToolButton* btnSair = nullptr;

    // Connects and compares the installed version with the released one; false when
    // the connection fails.
    bool ExisteNovaVersao();
    // The unattended update of the start-up; true when a new version was installed.
    bool AtualizaVersaoAutomatico();
    // "Atualizar o Sistema".
    void AtualizarVersaoExecutavel();

    QString VersaoInstalada() const { return sNumeroVersaoAntiga; }
    QString RodarReestrutura() const { return sRodarReestrutura; }
    qint64 TamanhoTotal() const { return FnTamanhoTotal; }

    // Files of the update in the program folder.
    QString ArquivoConfig() const;
    QString ArquivoPrograma() const;
    QString ArquivoLocal() const;   // program folder + module + version + ".rar"
    QString ArquivoRemoto() const;  // "update/" + module + version + ".rar"

private:
    bool conectar();
    void leVersoes();
    // Download, verification, unpacking and record; false (after saying why) on any failure.
    bool baixarEInstalar();
    void mostraProgresso(bool on);

    qint64 FnTamanhoTotal = 0;
    QString sNumeroVersaoAntiga;
    // The later of the recorded version and the running program's own: what a release
    // must be newer than.
    QString versaoReferencia_;
    QString sRodarReestrutura;
    QString modulo_;
};

// The new-version check of the start-up, with the current company's CNPJ.
TResultadoVersao VerificarNovaVersao(const QString& CNPJ);
