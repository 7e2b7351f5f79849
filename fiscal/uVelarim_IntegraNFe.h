// The small window the TXT export shows while it reads each receipt.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class TfVelarim_IntegraNFe : public QDialog {
    Q_OBJECT
public:
    explicit TfVelarim_IntegraNFe(QWidget* owner = nullptr);
    ~TfVelarim_IntegraNFe() override;

    QProgressBar* JvGIFAnimatorProgresso = nullptr;  // the running animation
    QLabel* ImageNFe = nullptr;

    // Shows the window without waiting and lets it paint.
    void Mostra();
    // Closes it and tells the dialog service.
    void Fecha();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool aberta_ = false;
};
