// A receipt page for preview and PDF from the tagged lines of a receipt printer
// (platform/ZUZuPosPrinter.h): texts in a fixed-pitch font sized by the printer's column counts,
// centred, left or right aligned, bold, condensed and expanded runs, rule lines, and the QR and
// Code 128 codes drawn by the report engine. Page-mode regions print one after the other;
// logo, cuts and feeds leave nothing on the page.
#pragma once

#include <QStringList>

#include "platform/ZUZuPosPrinter.h"
#include "platform/report/Report.h"

struct TReciboPosMedidas {
    int ColunasNormal = 48;
    int ColunasCondensada = 64;
    int ColunasExpandida = 24;
    qreal Largura = 280;  // printable width, 1/96 inch
};

// Adds to the report one band per printed line.
void MontarReciboPos(Report& r, const QStringList& linhas, const TReciboPosMedidas& m);

// The printable width (1/96 inch) of a receipt page whose paper is `papelMm` millimetres wide.
qreal LarguraImpressaReciboPos(qreal papelMm);

// The receipt printer's second back end: set as the printer's `Destino`, each print becomes a
// receipt page (the copies one after the other) that is saved as a PDF file when `ArquivoPDF`
// is set, and shown in the preview window otherwise.
class TReciboPosRelatorio : public TZUZuPosPrinterDestino {
public:
    QString ArquivoPDF;
    qreal Largura = 280;  // printable width, 1/96 inch (about 74 mm)
    // When set, the paper's width in millimetres: the page is that wide and the printable
    // width follows from it (`Largura` is not used).
    qreal PapelMm = 0;
    QString Titulo = QStringLiteral("Recibo");
    QWidget* Pai = nullptr;

    void Receber(const TZUZuPosPrinter& impressora, const QStringList& linhas, int copias) override;
};
