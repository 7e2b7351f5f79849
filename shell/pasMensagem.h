// The message panel: a borderless window with a picture, a main text and two further
// lines; it serves as a notice with an OK button (ShowModal), as a wait panel (Show) and
// as a progress panel with a gauge.
#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

class TfrmMensagem : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMensagem(QWidget* owner = nullptr);
    ~TfrmMensagem() override;

    QFrame* PainelMensagem = nullptr;
    QLabel* ImageInformacao = nullptr;
    QLabel* ImageAtencao = nullptr;
    QLabel* lblMensagem = nullptr;
    QLabel* sLabelVias = nullptr;
    QLabel* sLabel009Mens = nullptr;
    QProgressBar* Gauge = nullptr;
    QPushButton* BBOK = nullptr;

    // Lines whose text is "*" are hidden, the height follows the button and the gauge.
    void FormShow();
    // As a notice, with the OK button shown: through the dialog service; returns the modal result.
    int ShowModal();
    // As a wait or progress panel, modeless.
    void Show();

    // The progress panel: the gauge from 0 to `total`, shown; the window shown modelessly.
    void IniciarProgresso(int total);
    // One item done.
    void AvancarProgresso();
    // The main text becomes `textoSucesso`, the window stays `esperaMs` and is hidden.
    void ConcluirProgresso(const QString& textoSucesso, int esperaMs = 2000);

    bool LinhaVisivel(const QLabel* line) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    bool reported_ = false;
};
