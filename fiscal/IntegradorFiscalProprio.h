// The program's own fiscal integrator: the component the integrator window talks to
// (platform/IntegradorFiscal.h), made of the program's NF-e component. Given the identifier
// of a receipt or of an invoice-form note, it obtains the document from the database through
// the fiscal-pack window's filling routines (the module that owns the document fills the
// window's fields), signs it with the company's A1 certificate of the NF-e settings (the
// file and its password), validates it against the layout's schemas, sends it to the web
// service of the company's state for the environment set and answers with the result
// properties the window reads. An NFC-e carries the company's CSC and the QR code of
// version 2.00; its DANFE is the consumer's receipt, stored (and previewed) as a page 80 mm
// wide and, once authorised, printed on the receipt printer of the local settings.
//
// What the integrator cannot do without (the certificate, its password, a certificate
// still valid, the CSC of an NFC-e, the authority) comes back as a refused answer whose
// reason says so in Portuguese; nothing is sent then.
#pragma once

#include <QString>
#include <functional>

class REVAzAZa;
class TfProgresso_NFe_NFCe;

namespace IntegradorFiscalProprio {

// What the module that owns a kind of document gives the integrator.
struct TDocumento {
    // Fills the fiscal-pack window's public fields and datasets (number and series included)
    // for the document of that identifier; raises EKorva with the reason when it cannot.
    std::function<void(TfProgresso_NFe_NFCe& janela, const QString& id, bool nfce)> Preencher;
    // The document's access key (44 digits), empty when it has none.
    std::function<QString(const QString& id)> Chave;
    // The text of the document's correction letter of that number.
    std::function<QString(const QString& id, int numero)> TextoCarta;
};

// The receipts' and the invoice-form notes' (registered by their modules).
TDocumento& DocumentoCupom();
TDocumento& DocumentoNota();

// Registers the integrator in FabricaIntegradorFiscal().
void Instalar();

// A change to the NF-e component after the integrator configured it (a test points the web
// services at its own server here); empty in the program.
std::function<void(REVAzAZa&)>& AjusteComponente();

}  // namespace IntegradorFiscalProprio
