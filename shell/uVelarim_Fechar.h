// The wait window shown while the main window or a form with many pages closes.
#pragma once

#include "shell/WaitWindow.h"

class QLabel;

class TfVelarim_Fechar : public TJanelaEspera {
    Q_OBJECT
public:
    explicit TfVelarim_Fechar(QWidget* owner = nullptr);
    ~TfVelarim_Fechar() override;

    TAnimacaoEspera* Animacao = nullptr;
    QLabel* Label1 = nullptr;   // "Aguarde..."
    QLabel* Label2 = nullptr;   // "Fechando tela..."

    QString TextoInformado() const override;

protected:
    void FormShow() override;
};

extern TfVelarim_Fechar* fVelarim_Fechar;
