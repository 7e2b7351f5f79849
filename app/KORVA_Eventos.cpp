#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KORVA_Eventos"));
    QLabel l(QStringLiteral("Korva"));
    l.show();
    return app.exec();
}
