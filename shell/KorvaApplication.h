// The application object: routes exceptions that escape event handlers to the
// application-wide handler of the main client data module, and shows Qt's own texts
// in Portuguese.
#pragma once

#include <QApplication>
#include <exception>

class TKorvaApplication : public QApplication {
    Q_OBJECT
public:
    TKorvaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// What the application-wide handler does with an exception no routine handled:
// a silent abort shows nothing, anything else goes to TDMClient::ManipulaExcecoes.
void ManipulaExcecao(std::exception_ptr error);
