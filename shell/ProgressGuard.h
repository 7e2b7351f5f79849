// Tells the operator to wait for as long as a scope runs: either the separate
// please-wait program ("Velarim.exe", started by name and ended by name) or one of the
// in-process wait windows. The wait ends in the destructor, on success and when the
// work throws alike; the dialog service hears of both ends (ProgressShown / ProgressClosed).
//
//     { TProgressGuard wait;                                   // the program
//       ... work ... }
//     { TProgressGuard wait(TProgressGuard::Janela::Informar, "Pesquisando clientes...", this);
//       ... work ...; wait.SetTexto("Gravando..."); ... }
#pragma once

#include <QPointer>
#include <QString>

class QWidget;
class TJanelaEspera;

class TProgressGuard {
public:
    enum class Janela {
        Programa,   // the separate program; no window of this process
        Velarim,    // TfVelarim: a small window that starts and ends the program itself
        Informar,   // TfVelarim_Informar ("Pesquisa...")
        Processos,  // TfVelarim_Processos ("Processando...")
        Fechar,     // TfVelarim_Fechar ("...", "Fechando tela...")
    };

    // The separate program, by its file name.
    explicit TProgressGuard(const QString& programa = QStringLiteral("Velarim.exe"));
    // A wait window owned by `owner`, showing `texto` where it has a text line.
    TProgressGuard(Janela janela, const QString& texto = QString(), QWidget* owner = nullptr);
    ~TProgressGuard();
    TProgressGuard(const TProgressGuard&) = delete;
    TProgressGuard& operator=(const TProgressGuard&) = delete;

    // The text of the window's information line (Informar, Processos), painted at once.
    void SetTexto(const QString& texto);
    // Ends the wait before the scope does (the destructor then does nothing).
    void Encerrar();

    // Waits after starting the program (ms); tests may shorten it.
    static int EsperaInicioPrograma;

private:
    void iniciarPrograma();
    Janela janela_;
    QString programa_;
    QPointer<TJanelaEspera> window_;
    bool active_ = false;
};
