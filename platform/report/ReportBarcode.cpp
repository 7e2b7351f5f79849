/*
 * Turns a text into a grid of dark and light modules for a chosen symbology. EncodeReportBarcode
 * first checks the text against the rules of that symbology, so bad input is refused with a
 * Portuguese message. Linear codes then go through encodeZint, which copies one row of bars out of
 * the zint symbol, while QR codes go to libqrencode and come back as a square grid. The `out` grid
 * is written on success alone; on failure it stays as the caller left it.
 */
#include "platform/report/ReportBarcode.h"
#include "platform/report/Report.h"

#include <qrencode.h>
#include <zint.h>

namespace {

bool encodeZint(int symbology, const QString& text, ReportModules* out, QString* error)
{
    zint_symbol* symbol = ZBarcode_Create();
    if (!symbol) { *error = QStringLiteral("Sem memória para o código de barras"); return false; }
    symbol->symbology = symbology;
    symbol->show_hrt = 0;
    symbol->input_mode = DATA_MODE;
    const QByteArray data = text.toLatin1();
    const int rc = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    // Codes below ZINT_ERROR are warnings, and the symbol is still usable with them.
    if (rc >= ZINT_ERROR) {
        *error = QString::fromLatin1(symbol->errtxt);
        ZBarcode_Delete(symbol);
        return false;
    }
    out->columns = symbol->width;
    out->rows = 1;  // linear codes: every row of the symbol is the same bar pattern
    out->dark.assign(size_t(out->columns), false);
    // zint packs eight modules to a byte, lowest bit first: column 10 is bit 2 of byte 1.
    for (int c = 0; c < symbol->width; ++c)
        out->dark[size_t(c)] = (symbol->encoded_data[0][c >> 3] >> (c & 7)) & 1;
    ZBarcode_Delete(symbol);
    return true;
}

bool allDigits(const QString& s)
{
    if (s.isEmpty()) return false;
    for (const QChar c : s) if (!c.isDigit()) return false;
    return true;
}

}  // namespace

bool EncodeReportBarcode(BarcodeKind kind, const QString& text, ReportModules* out, QString* error)
{
    switch (kind) {
    case BarcodeKind::Interleaved2of5:
        if (!allDigits(text)) { *error = QStringLiteral("Código de barras aceita apenas dígitos"); return false; }
        return encodeZint(BARCODE_C25INTER, text, out, error);
    case BarcodeKind::Ean13:
    case BarcodeKind::Ean8: {
        const int len = int(text.size());
        // Kind and length must agree: 13 digits under Ean8 are refused.
        const bool ok13 = kind == BarcodeKind::Ean13 && (len == 12 || len == 13);
        const bool ok8 = kind == BarcodeKind::Ean8 && (len == 7 || len == 8);
        if (!allDigits(text) || !(ok13 || ok8)) { *error = QStringLiteral("Código EAN inválido: ") + text; return false; }
        return encodeZint(len == 13 || len == 8 ? BARCODE_EANX_CHK : BARCODE_EANX, text, out, error);
    }
    case BarcodeKind::Code128:
        if (text.isEmpty()) { *error = QStringLiteral("Código de barras vazio"); return false; }
        return encodeZint(BARCODE_CODE128, text, out, error);
    case BarcodeKind::Codabar: {
        // Digits and - $ : / . +, between start and stop characters (A to D); a text
        // without them gets "A" at both ends.
        static const QString permitidos = QStringLiteral("0123456789-$:/.+");
        QString corpo = text.toUpper();
        const auto inicioFim = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('D'); };
        // Both ends must be letters: "a12b" becomes "A12B" and is kept, "12" becomes "A12A", and a
        // lone "A" fails because its middle is checked as data.
        const bool delimitado = corpo.size() >= 2 && inicioFim(corpo.front()) && inicioFim(corpo.back());
        const QString meio = delimitado ? corpo.mid(1, corpo.size() - 2) : corpo;
        bool ok = !meio.isEmpty();
        for (const QChar c : meio) ok = ok && permitidos.contains(c);
        if (!ok) { *error = QStringLiteral("Código Codabar inválido: ") + text; return false; }
        return encodeZint(BARCODE_CODABAR, delimitado ? corpo : QStringLiteral("A") + corpo + QStringLiteral("A"), out, error);
    }
    case BarcodeKind::QRCode: {
        const QByteArray utf8 = text.toUtf8();
        // Version 0 lets the library pick the smallest size that holds the text.
        QRcode* qr = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
        if (!qr) { *error = QStringLiteral("QR Code não pôde ser gerado"); return false; }
        out->columns = qr->width;
        out->rows = qr->width;
        out->dark.assign(size_t(qr->width) * size_t(qr->width), false);
        // Bit 0 of a module byte is its colour; the other bits describe its role.
        for (int i = 0; i < qr->width * qr->width; ++i) out->dark[size_t(i)] = qr->data[i] & 1;
        QRcode_free(qr);
        return true;
    }
    }
    *error = QStringLiteral("Tipo de código de barras desconhecido");
    return false;
}
