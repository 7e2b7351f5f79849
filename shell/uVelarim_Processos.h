// The wait window of the database upgrade: a resizable window with a turning picture and the step being run.
#pragma once

#include "shell/WaitWindow.h"

class QLabel;

class TfVelarim_Processos : public TJanelaEspera {
    Q_OBJECT
public:
    explicit TfVelarim_Processos(QWidget* owner = nullptr);
    ~TfVelarim_Processos() override;

    TAnimacaoEspera* Animacao = nullptr;
    QLabel* lblInformacao = nullptr;

    QString TextoInformado() const override;

protected:
    void FormShow() override;
};

// The window while an operation shows it.
extern TfVelarim_Processos* fVelarim_Processos;
