// The slip printer of the program: renders every title of the attached TZUZuBoleto
// on A4 pages in the design chosen by LayOut, and sends them to the printer, the
// preview, or a PDF or HTML file as Filtro says.
#pragma once

#include <functional>
#include <QImage>
#include <QList>
#include <QPrinter>

#include "bankslips/ZUZuBoletoFC.h"

class TZUZuBoletoFCFortes : public TZUZuBoletoFCClass {
public:
    explicit TZUZuBoletoFCFortes(QObject* AOwner = nullptr) : TZUZuBoletoFCClass(AOwner) {}
    QString About() const override { return QStringLiteral("ZUZuBoletoFCFortes"); }

    void Imprimir() override;

    // The modal preview (pages, job title, the PDF file name proposed for saving) and
    // the print dialog. Without a hook of its own the printer shows its preview window
    // and the print dialog through the program's dialog service.
    using Visualizador = std::function<void(const QList<QImage>& paginas, const QString& titulo, const QString& nomePdf)>;
    using DialogoImpressao = std::function<bool(QPrinter& impressora)>;
    static void setVisualizador(Visualizador v);
    static void setDialogoImpressao(DialogoImpressao d);

    // The pages as pictures at the given resolution (preview and HTML).
    QList<QImage> RenderizarPaginas(double dpi);

private:
    void GerarArquivoPDF(const QString& arquivo, const QString& titulo);
    void GerarArquivoHTML(const QString& arquivo, const QString& titulo);
    void EnviarParaImpressora(const QString& titulo, bool comDialogo);
    void Visualizar(const QString& titulo);
};
