/*
 * Draws the same receipt at most twice with one ESC/POS layout object: first onto a report page
 * that becomes the PDF, then, on request, onto the receipt printer. The PDF comes first, so an
 * exception while printing is returned as text and the file already written remains.
 */
#include "fiscal/DanfeNFCe.h"

#include <QFile>

#include "fiscal/uProgresso_NFe_NFCe.h"
#include "nfe/model/ConversaoNFe.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/ZUZuNFeNotasFiscais.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFEClass.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeESCPOS.h"
#include "platform/Exceptions.h"
#include "platform/IntegradorFiscal.h"
#include "platform/ZUZuPosPrinter.h"
#include "platform/report/ReportReciboPos.h"

namespace DanfeNFCe {

namespace {

QString textoExcecao(const std::exception& e)
{
    if (auto* k = dynamic_cast<const EKorva*>(&e)) return k->message();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

bool EhNFCe(const TNFe& nfe) { return nfe.Ide.modelo == 65 || nfe.Ide.tpImp == tiNFCe; }

QString Gerar(REVAzAZa& componente, NotaFiscal& n, const QString& pdf, bool imprimir)
{
    REVAzAZaDANFEClass* formulario = componente.DANFE();
    REVAzAZaDANFeESCPOS danfe;
    danfe.SetZUZuNFe(&componente);
    // Puts the component's own DANFE back on every way out, exceptions included. Declared after
    // danfe, it is destroyed before it, so the component is relinked while danfe still exists.
    struct Religa {
        REVAzAZa& c;
        REVAzAZaDANFEClass* d;
        ~Religa() { c.SetDANFE(d); }
    } religa{componente, formulario};
    danfe.ViaConsumidor = true;

    TZUZuPosPrinter pagina;
    TReciboPosRelatorio destino;
    destino.ArquivoPDF = pdf;
    destino.PapelMm = 80;
    destino.Titulo = QStringLiteral("DANFE NFC-e");
    pagina.Destino = &destino;
    // With an old file gone, the existence check below proves that this run wrote the PDF.
    QFile::remove(pdf);
    danfe.SetPosPrinter(&pagina);
    danfe.ImprimirDANFE(&n.NFe);
    if (!QFile::exists(pdf)) throw EIntegradorFiscal(QStringLiteral("Não foi possível gerar o DANFE: ") + pdf);
    if (!imprimir) return QString();

    TZUZuPosPrinter termica;
    TfProgresso_NFe_NFCe::ConfigurarImpressoraRecibo(termica);
    if (termica.Modelo() == ppTexto) return QString();
    try {
        danfe.SetPosPrinter(&termica);
        danfe.ImprimirDANFE(&n.NFe);
    } catch (const std::exception& e) {
        return textoExcecao(e);
    }
    return QString();
}

}  // namespace DanfeNFCe
