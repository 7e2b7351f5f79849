// Output to the receipt printers of the point of sale. Three models are served, by the
// code of the setting `MODELO_ID` (section `ConfiguracaoImpressoras` of ConfigCaminhos.ini):
//   "1" BEMATECH MP-20 (dot matrix): plain text written to the port, no cut;
//   "2" BEMATECH MP-2500 TH: through the maker's five-call library interface (IBematech,
//       shell/ServicosDispositivos.h); the program's own back end speaks ESC/POS;
//   "3" DARUMA DR-700: plain text written to the port, then the cut tag "<gui></gui>".
// Ports are opened through the device seam (platform/PortaDispositivo.h), exclusively and
// for one operation at a time.
//
// Every sending routine tells whether the text reached the port, so that the callers only
// say "Impressão OK..." when it did. A port that does not open is reported to the operator
// ("Erro de Comunicação... Impressora desligada ou fim de Papel !"); a text file that is
// missing or unreadable throws EFileError to the caller.
#pragma once

#include <QString>
#include <memory>

class IBematech;

class TImpTermica {
public:
    TImpTermica() = delete;

    // The cut tag of the DR-700 and the two header lines of a second copy.
    static QString TagGuilhotina();
    static QString CabecalhoSegundaVia1();
    static QString CabecalhoSegundaVia2();
    static QString MensagemPortaIndisponivel();

    // Prints the text file `pCaminho` (relative to the program's folder, "\" or "/"; an
    // absolute path is taken as it is) as copy `iNumVia` (1 the first copy, any other the
    // second, which asks the operator to tear off the first and prints the two header lines
    // before it) on the model's path through the port `sPorta`. True when it was written.
    static bool EnviarArquivoParaTermica(const QString& pCaminho, int iNumVia, const QString& sModeloImpressora,
                                         const QString& sPorta);
    // Writes one line, without cut; true when written. Brings the application to the front.
    static bool EnviarTextoParaTermica(const QString& sPorta, const QString& sTexto);

    // The direct path of models "1" and "3", also used by the test buttons of the settings.
    // Copies the file line by line (each line + LF, in Windows-1252), then the cut tag when
    // asked; false when the port did not open (the operator is told) or refused the bytes.
    static bool Impressao_Direto_ImprimirArquivo(const QString& stPorta, const QString& stPath, bool bAcionarGuilhotina);
    // One line (+ LF) and the cut tag when asked; false, silently, when the port did not open.
    static bool Impressao_Direto_ImprimirLinha(const QString& stPorta, const QString& stLinhaTexto, bool bAcionarGuilhotina);
    // Whether the port opens for writing now (it is closed again at once).
    static bool Impressao_Direto_StatusImpressora(const QString& stPorta);

    // The full path of a file given relative to the program's folder.
    static QString CaminhoCompleto(const QString& pCaminho);

    // Puts these routines and the ESC/POS back end of the MP-2500 into the device services
    // (shell/ServicosDispositivos.h) that the local settings' test buttons use.
    static void Registrar();
};

// The library path of model "2": a text file line by line, two blank lines and the cut; and
// one text, cut when asked. The library's failures are error boxes captioned
// "Bematech MP2032.dll" that do not stop the sequence. True when the port was started and
// every text was accepted.
bool ImprimirArquivoMP2032(const QString& porta, const QString& caminho);
bool ImprimirTextoMP2032(const QString& porta, const QString& texto, bool cortar);

// A connection to the MP-2500 library: the one registered in the device services, or the
// program's own ESC/POS back end.
std::unique_ptr<IBematech> NovaConexaoBematech();

// The program's back end of the five library calls: ESC/POS written through the device
// seam. IniciaPorta opens the port and sends ESC @ (reset) and ESC t 16 (code page
// WPC1252); FormataTX sends the text in Windows-1252; AcionaGuilhotina sends GS V 0 (full
// cut); FechaPorta closes the port. Each returns 1 on success and 0 otherwise.
std::unique_ptr<IBematech> NovaBematechEscPos();
