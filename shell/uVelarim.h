// The wait window that shows the separate please-wait program while it is open: it starts
// the program when shown and ends every copy of it when freed.
#pragma once

#include "shell/WaitWindow.h"

class QLabel;

class TfVelarim : public TJanelaEspera {
    Q_OBJECT
public:
    explicit TfVelarim(QWidget* owner = nullptr);
    ~TfVelarim() override;  // FormDestroy

    QLabel* Label1 = nullptr;  // "AGUARDE...."
    // The program started and ended ("Velarim.exe").
    QString sPrograma = QStringLiteral("Velarim.exe");

    void FormCreate();
    // Starts the program as showing the window does.
    void ChamarScreen();
    // Ends every running process of that file name; as KillTask.
    static int killtask(const QString& ExeFileName);

    QString TextoInformado() const override;

protected:
    void FormShow() override;
};
