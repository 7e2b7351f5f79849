// What the in-process wait windows share: a small tool window without border icons,
// white, centred on the screen, with a turning wait picture; it tells the dialog
// service when it is shown and when it goes, so that tests can follow long operations.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QTimer;

// The turning wait picture (drawn, so that it needs no file).
class TAnimacaoEspera : public QWidget {
    Q_OBJECT
public:
    explicit TAnimacaoEspera(QWidget* parent = nullptr);
    void Start();
    void Stop();
    bool Active() const;
    QSize sizeHint() const override { return {48, 48}; }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    QTimer* timer_;
    int step_ = 0;
};

class TJanelaEspera : public QDialog {
    Q_OBJECT
public:
    explicit TJanelaEspera(QWidget* owner, const QString& caption);
    ~TJanelaEspera() override;

    // The text the window shows (reported to the dialog service when shown).
    virtual QString TextoInformado() const;
    bool FoiMostrada() const { return shown_; }

    // Shows the window and has it painted on the screen before returning, so that its
    // text is there while a long operation holds the message loop: waits (at most
    // `limiteMs`) until the window system has put the window up, then paints it.
    void MostrarPintada(int limiteMs = 2000);
    // True once the window has been painted since it was shown.
    bool Pintada() const { return painted_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Runs once, when the window is first shown.
    virtual void FormShow() {}
    void Centralizar();

private:
    bool shown_ = false;
    bool reported_ = false;
    bool painted_ = false;
};

// Lets the window paint and answer for `ms` milliseconds (the waits of the wait windows).
void EsperarProcessando(int ms);
