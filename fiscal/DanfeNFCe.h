// The consumer's DANFE of an NFC-e: the receipt layout on an 80 mm page (with its QR code)
// and on the receipt printer of the local settings. The fiscal-pack window and the program's
// own integrator print an NFC-e through it, never through the NF-e's A4 forms.
#pragma once

#include <QString>

class REVAzAZa;
class NotaFiscal;
class TNFe;

namespace DanfeNFCe {

// An NFC-e: model 65, or a note printed as one.
bool EhNFCe(const TNFe& nfe);

// Writes the note's DANFE to `pdf` (80 mm wide) and, with `imprimir`, prints the same receipt
// on the receipt printer of the local settings when they name an ESC/POS one. `componente`
// gives the addresses of the QR code and of the query a note not yet signed lacks; its own
// DANFE stays linked to it. Answers why the printer did not print (empty when it did or when
// there is none); a PDF that cannot be written raises EIntegradorFiscal.
QString Gerar(REVAzAZa& componente, NotaFiscal& nota, const QString& pdf, bool imprimir);

}  // namespace DanfeNFCe
