// The text-mode printing filter: texts at their character cells, sent raw to the queue
// of the printer chosen in the print dialog.
#include <gtest/gtest.h>

#include <QPrintDialog>

#include "platform/PortaDispositivo.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Collects the bytes sent to a port. The buffer belongs to the caller and must outlive the port;
// it sits outside because the port is handed over as a unique_ptr and the test reads the bytes
// afterwards.
class PortaMemoria : public TPortaDispositivo {
public:
    explicit PortaMemoria(QByteArray* destino) : destino_(destino) {}
    bool Escrever(const QByteArray& b) override { *destino_ += b; return true; }
    bool Fechar() override { return true; }
private:
    QByteArray* destino_;
};

void Etiqueta(Report& r)
{
    r.title = QStringLiteral("Etiquetas");
    r.textMode = true;
    // With no margins, a box's position in the band converts directly to a character cell.
    r.marginLeft = r.marginTop = 0;
    auto& b = r.addBand(QStringLiteral("RLBand"), BandKind::Summary, 80);
    // 10 characters an inch (9.6 px), 6 lines an inch (16 px).
    b.addLabel(QStringLiteral("rlNome"), {0, 0, 480, 13}, QStringLiteral("JOSÉ DA SILVA"));
    b.addLabel(QStringLiteral("rlRua"), {19.2, 16, 480, 13}, QStringLiteral("RUA A, 10"));
    auto& d = b.addLabel(QStringLiteral("rlDir"), {0, 48, 96, 13}, QStringLiteral("12,50"));
    // The box is 96 px, ten cells, so the five characters of "12,50" get five spaces before them.
    d.alignment = Qt::AlignRight;
    b.addLabel(QStringLiteral("rlCep"), {192, 48, 96, 13}, QStringLiteral("CEP"));
}

TEST(ReportTexto, EachTextGoesToTheCellItsBoxStartsIn)
{
    Report r;
    Etiqueta(r);
    const ReportDocument doc = r.render();
    EXPECT_TRUE(doc.textMode);
    const QStringList linhas = ReportPageAsText(doc.pages.at(0));
    ASSERT_EQ(linhas.size(), 4) << linhas.join('|').toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("JOSÉ DA SILVA"));
    EXPECT_EQ(linhas[1], QStringLiteral("  RUA A, 10"));
    EXPECT_EQ(linhas[2], QString());
    EXPECT_EQ(linhas[3], QStringLiteral("     12,50          CEP"));
    // In bytes, É is the single byte C9, each line ends in CR LF and the page closes with a form
    // feed.
    EXPECT_EQ(ReportDocumentAsText(doc),
              QByteArray("JOS\xc9 DA SILVA\r\n  RUA A, 10\r\n\r\n     12,50          CEP\r\n\f"));
}

TEST(ReportTexto, PrintingFromThePreviewSendsTheTextToTheChosenPrintersQueue)
{
    ScopedScriptedDialogs dialogs;
    QByteArray impresso;
    QStringList abertas;
    TPortaDispositivo::SetAbridorParaTestes([&](const QString& nome) -> std::unique_ptr<TPortaDispositivo> {
        abertas << nome;
        return std::make_unique<PortaMemoria>(&impresso);
    });
    QString fila;
    // Serves both dialogs: the preview window is told to print, and the print dialog this raises
    // comes back here, where the printer name is noted for the check on the queue opened.
    dialogs->onShowModal = [&](QDialog* dialog) {
        if (auto* p = qobject_cast<QPrintDialog*>(dialog)) {
            fila = p->printer()->printerName();
            return 1;
        }
        auto* w = qobject_cast<ReportPreviewWindow*>(dialog);
        EXPECT_NE(w, nullptr);
        if (w) w->printDocument();
        return 1;
    };
    Report r;
    Etiqueta(r);
    r.preview();
    // The opener captures locals by reference, so it is removed before they go out of scope.
    TPortaDispositivo::SetAbridorParaTestes({});
    EXPECT_EQ(abertas, QStringList{QStringLiteral("fila:") + fila});
    EXPECT_TRUE(impresso.startsWith("JOS\xc9 DA SILVA\r\n")) << impresso.toStdString();

    // A queue that does not open says so and prints nothing.
    TPortaDispositivo::SetAbridorParaTestes([&](const QString&) { return std::unique_ptr<TPortaDispositivo>(); });
    dialogs->clear();
    r.preview();
    TPortaDispositivo::SetAbridorParaTestes({});
    EXPECT_TRUE(dialogs->sawText(QStringLiteral("não foi impresso em modo texto")));
}

}  // namespace
