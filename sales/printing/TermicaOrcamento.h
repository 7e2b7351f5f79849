// The one place where the quote hands its thermal text to the receipt printer. The
// thermal output (TImpTermica::EnviarArquivoParaTermica) takes the file's path relative to
// the program's folder, the copy number (1 the first, any other the second copy), the
// printer model code and the port, and tells whether the text reached the printer;
// EnviarTermicaOrcamento forwards to it; tests may put a sender of their own in its place.
#pragma once

#include <QString>
#include <functional>

namespace termica_orcamento {

using EnvioTermica = std::function<bool(const QString& pCaminho, int iNumVia, const QString& sModeloImpressora,
                                        const QString& sPorta)>;

// Sends the file as copy iNumVia; true when the printer took it.
bool EnviarTermicaOrcamento(const QString& pCaminho, int iNumVia, const QString& sModeloImpressora, const QString& sPorta);

// The sender in force (tests put their own; an empty one restores the default).
void DefineEnvioTermica(EnvioTermica envio);

}  // namespace termica_orcamento
