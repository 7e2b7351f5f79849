// The wait window of searches, saves and the start-up: a turning picture and the caller's text.
#pragma once

#include "shell/WaitWindow.h"

class QLabel;

class TfVelarim_Informar : public TJanelaEspera {
    Q_OBJECT
public:
    explicit TfVelarim_Informar(QWidget* owner = nullptr);
    ~TfVelarim_Informar() override;

    TAnimacaoEspera* Animacao = nullptr;
    QLabel* lblInformacao = nullptr;

    QString TextoInformado() const override;

protected:
    void FormShow() override;
};

// The window while an operation shows it.
extern TfVelarim_Informar* fVelarim_Informar;
