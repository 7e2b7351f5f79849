// The about box: what the system is, its version and the identification of this computer.
#pragma once

#include <QDialog>
#include <QFont>
#include <QStringList>

class QLabel;
class QPushButton;
class QTextEdit;

class TfSobreSistema : public QDialog {
    Q_OBJECT
public:
    explicit TfSobreSistema(QWidget* owner = nullptr);

    QLabel* lbVersao = nullptr;
    QLabel* lbID = nullptr;
    QTextEdit* Memo1 = nullptr;
    QPushButton* btSair = nullptr;

    void FormCreate();
    // The face and the characters of the three pictures (and the face of the memo).
    static QFont FonteFiguras();
    static QStringList LetrasFiguras();
    void btSairClick();
};
