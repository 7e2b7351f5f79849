// The database-location form: opened by the main window when the local database cannot
// be reached; the operator points at the connection file and the two database files, the
// choice is written into the connection file and the program ends so that it can be
// started again.
#pragma once

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFLocalBancoDados : public QDialog {
    Q_OBJECT
public:
    explicit TFLocalBancoDados(QWidget* owner = nullptr);

    QLabel* lblTitulo = nullptr;
    QGroupBox* gbDbxConnections = nullptr;
    QLineEdit* edtDbxConnections = nullptr;
    QPushButton* btnLocalizarDbxConnections = nullptr;
    QGroupBox* gbKorva = nullptr;
    QLineEdit* edtKorva = nullptr;
    QPushButton* btnLocalizarKorva = nullptr;
    QGroupBox* gbDBNFe = nullptr;
    QLineEdit* edtDBNFe = nullptr;
    QPushButton* btnLocalizarDBNFe = nullptr;
    QPushButton* btnProximo = nullptr;
    QPushButton* btnAbortar = nullptr;
    // Why the database could not be reached (the engine's reason and what to check); hidden
    // while there is none.
    QLabel* lblMotivo = nullptr;
    void MostraMotivo(const QString& motivo);

    // The product's long title, shown in the closing notice (set by the caller).
    QString sTituloLongo;
    // Set once the form has decided that the program ends.
    bool bProgramaEncerrado = false;

    // What ending the program does; by default it asks the application to quit.
    // The start-up replaces it to leave through its own way out.
    static std::function<void()>& EncerrarPrograma();

    void btnLocalizarDbxConnectionsClick();
    void btnLocalizarKorvaClick();
    void btnLocalizarDBNFeClick();
    void btnProximoClick();
    void btnAbortarClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void encerrar();
};
