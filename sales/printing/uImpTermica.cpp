/*
 * Sends text to receipt printers along two paths: bytes written straight to a port for models "1"
 * and "3", and the IBematech calls for model "2". EnviarArquivoParaTermica picks the path from the
 * model code and deals with the second copy's header. On both paths each operation opens the port
 * and closes it again before returning, so the header lines of a second copy and its file go out
 * as separate sessions. Registrar hands the same routines to the device services, where
 * NovaConexaoBematech looks for a factory first.
 */
#include "sales/printing/uImpTermica.h"

#include <QDir>
#include <QStringList>

#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/IniFile.h"
#include "platform/PortaDispositivo.h"
#include "shell/ServicosDispositivos.h"

namespace imp_termica {

const QString kCaptionBematech = QStringLiteral("Bematech MP2032.dll");

// Brings the application to the front when the operation ends, however it ends.
struct TrazParaFrente {
    // Runs on every way out of the scope, early returns and a thrown EFileError included, so it
    // comes after the message boxes shown inside that scope.
    ~TrazParaFrente() { BringApplicationToFront(); }
};

bool escreveLinha(TPortaDispositivo& porta, const QString& linha)
{
    return porta.Escrever(QStringToCp1252(linha) + '\n');
}

void erroBematech(const QString& texto)
{
    Dialogs().MessageBox(texto, kCaptionBematech, MB_OK | MB_ICONERROR);
}

// Holds one port between IniciaPorta and FechaPorta. Outside that span porta_ is null, and then
// FormataTX and AcionaGuilhotina return 0 while FechaPorta returns 1.
class TBematechEscPos : public IBematech {
public:
    int ConfiguraModeloImpressora(int modelo) override
    {
        modelo_ = modelo;
        return modelo > 0 ? 1 : 0;
    }
    int IniciaPorta(const QString& porta) override
    {
        // Ports are opened exclusively, so one still held here has to be released before the same
        // name can be opened again.
        porta_.reset();
        auto p = TPortaDispositivo::Abrir(porta);
        if (!p) return 0;
        // ESC @: the printer's initial state; ESC t 16: the WPC1252 character table.
        if (!p->Escrever(QByteArray("\x1b\x40\x1b\x74\x10", 5))) return 0;
        // Kept only once the setup bytes were accepted; after a failed start porta_ stays null and
        // the text calls refuse to print.
        porta_ = std::move(p);
        return 1;
    }
    // The library's letter types: 1 condensed, 2 normal, 3 elite; the flags are 1 for on.
    // Only what differs from the normal print is sent, before the text, and the normal
    // print is restored after it (ESC/POS has no italic: that flag prints upright).
    int FormataTX(const QString& texto, int tipoLetra, int /*italico*/, int sublinhado, int expandido, int enfatizado) override
    {
        if (!porta_) return 0;
        if (tipoLetra < 1 || tipoLetra > 3) return 0;
        // The codes to switch on and to switch off are collected in pairs. The explicit length 3
        // matters because the closing sequences end in a zero byte, which a plain C string would
        // drop.
        QByteArray antes, depois;
        // Types 2 and 3 send no font command, so both come out in the printer's current normal
        // font.
        if (tipoLetra == 1) {  // ESC M 1: the small font
            antes.append("\x1b\x4d\x01", 3);
            depois.append("\x1b\x4d\x00", 3);
        }
        if (sublinhado == 1) {  // ESC - 1
            antes.append("\x1b\x2d\x01", 3);
            depois.append("\x1b\x2d\x00", 3);
        }
        if (expandido == 1) {  // GS ! 0x10: double width
            antes.append("\x1d\x21\x10", 3);
            depois.append("\x1d\x21\x00", 3);
        }
        if (enfatizado == 1) {  // ESC E 1
            antes.append("\x1b\x45\x01", 3);
            depois.append("\x1b\x45\x00", 3);
        }
        // Codes and text go out in one write. For example "A" with only the underline flag gives
        // 1B 2D 01 41 1B 2D 00.
        return porta_->Escrever(antes + QStringToCp1252(texto) + depois) ? 1 : 0;
    }
    int AcionaGuilhotina(int modo) override
    {
        if (!porta_) return 0;
        // GS V 0: full cut (GS V 1: partial cut).
        const char corte = modo == 1 ? '\x00' : '\x01';
        QByteArray b("\x1d\x56", 2);
        b.append(corte);
        return porta_->Escrever(b) ? 1 : 0;
    }
    int FechaPorta() override
    {
        // Closing a port that was never opened counts as success, so a failed start does not bring
        // up a closing error as well.
        if (!porta_) return 1;
        const bool ok = porta_->Fechar();
        porta_.reset();
        return ok ? 1 : 0;
    }

private:
    int modelo_ = 0;
    std::unique_ptr<TPortaDispositivo> porta_;
};

// The two first steps of every library print; true when the port was started.
bool iniciaBematech(IBematech& b, const QString& porta)
{
    // A refused model is only reported; the port is still tried, and the result depends on the
    // port alone.
    if (b.ConfiguraModeloImpressora(8) != 1) erroBematech(QStringLiteral("Erro ao selecionar o Modelo da Impressora !"));
    if (b.IniciaPorta(porta) != 1) {
        erroBematech(QStringLiteral("Erro ao iniciar Porta de Comunicação !"));
        return false;
    }
    return true;
}

// The two last steps: the cut when asked and the port's closing.
void terminaBematech(IBematech& b, bool cortar)
{
    // With this file's back end a port that did not start also refuses the cut, so the operator
    // sees the cut error after the start error.
    if (cortar && b.AcionaGuilhotina(1) != 1) erroBematech(QStringLiteral("Erro ao acionar a Guilhotina !"));
    if (b.FechaPorta() != 1) erroBematech(QStringLiteral("Erro ao fechar Porta de comunicação !"));
}

}  // namespace imp_termica

using namespace imp_termica;

// ------------------------------------------------------------------ texts

QString TImpTermica::TagGuilhotina() { return QStringLiteral("<gui></gui>"); }
QString TImpTermica::CabecalhoSegundaVia1() { return QStringLiteral("-------------------------------------------"); }
QString TImpTermica::CabecalhoSegundaVia2() { return QStringLiteral("                    2ª VIA                 "); }
QString TImpTermica::MensagemPortaIndisponivel()
{
    return QStringLiteral("Erro de Comunicação... Impressora desligada ou fim de Papel !");
}

QString TImpTermica::CaminhoCompleto(const QString& pCaminho)
{
    QString c = pCaminho;
    // Separators are unified before the absolute path test, so "txt\cupom.txt" becomes
    // "txt/cupom.txt" and is then resolved by ProgramFile.
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(c)) return c;
    while (c.startsWith(QLatin1Char('/'))) c.remove(0, 1);
    return ProgramFile(c);
}

// ------------------------------------------------------------------ the direct path

bool TImpTermica::Impressao_Direto_StatusImpressora(const QString& stPorta)
{
    auto p = TPortaDispositivo::Abrir(stPorta);
    if (!p) return false;
    p->Fechar();
    return true;
}

bool TImpTermica::Impressao_Direto_ImprimirLinha(const QString& stPorta, const QString& stLinhaTexto, bool bAcionarGuilhotina)
{
    auto p = TPortaDispositivo::Abrir(stPorta);
    if (!p) return false;
    bool ok = escreveLinha(*p, stLinhaTexto);
    if (ok && bAcionarGuilhotina) ok = p->Escrever(QStringToCp1252(TagGuilhotina()));
    // Fechar stands first so that the port is closed even when a write failed; either failure
    // makes the result false.
    return p->Fechar() && ok;
}

bool TImpTermica::Impressao_Direto_ImprimirArquivo(const QString& stPorta, const QString& stPath, bool bAcionarGuilhotina)
{
    auto p = TPortaDispositivo::Abrir(stPorta);
    if (!p) {
        ShowMessage(MensagemPortaIndisponivel());
        return false;
    }
    // A missing file throws here; the port closes with `p`.
    const QStringList linhas = ReadCp1252Lines(stPath);
    bool ok = true;
    for (const QString& l : linhas) {
        // Stops at the first refused line: the rest is not sent and the cut tag is skipped, but
        // the closing below still runs.
        ok = escreveLinha(*p, l);
        if (!ok) break;
    }
    if (ok && bAcionarGuilhotina) ok = p->Escrever(QStringToCp1252(TagGuilhotina()));
    ok = p->Fechar() && ok;
    if (!ok) ShowMessage(MensagemPortaIndisponivel());
    return ok;
}

bool TImpTermica::EnviarTextoParaTermica(const QString& sPorta, const QString& sTexto)
{
    TrazParaFrente frente;
    // The line routine is silent on failure, so the message to the operator is given here.
    if (!Impressao_Direto_ImprimirLinha(sPorta, sTexto, false)) {
        ShowMessage(MensagemPortaIndisponivel());
        return false;
    }
    return true;
}

bool TImpTermica::EnviarArquivoParaTermica(const QString& pCaminho, int iNumVia, const QString& sModeloImpressora,
                                           const QString& sPorta)
{
    // Trimmed because the code is compared as text: " 3 " selects model "3", while "03" matches
    // none.
    const QString modelo = sModeloImpressora.trimmed();
    const QString arquivo = CaminhoCompleto(pCaminho);
    if (modelo == QLatin1String("1") || modelo == QLatin1String("3")) {
        TrazParaFrente frente;
        const bool corte = modelo == QLatin1String("3");
        // Probes the port before anything else, so the operator is not asked to tear off the first
        // copy when the printer does not answer.
        if (!Impressao_Direto_StatusImpressora(sPorta)) {
            ShowMessage(MensagemPortaIndisponivel());
            return false;
        }
        if (iNumVia != 1) {
            ShowMessage(QStringLiteral("Destaque a 1ª VIA para prosseguir imprimindo a 2ª VIA."));
            // EnviarTextoParaTermica has already told the operator about a failure, so returning
            // false is enough.
            if (!EnviarTextoParaTermica(sPorta, CabecalhoSegundaVia1())) return false;
            if (!EnviarTextoParaTermica(sPorta, CabecalhoSegundaVia2())) return false;
            Clock::Pausa(500);
        }
        return Impressao_Direto_ImprimirArquivo(sPorta, arquivo, corte);
    }
    if (modelo == QLatin1String("2")) {
        // There is no port probe on this path: the request to tear off the first copy comes first,
        // and a port failure shows up in the header lines.
        if (iNumVia != 1) {
            ShowMessage(QStringLiteral("Destaque a 1ª VIA para prosseguir imprimindo a 2ª VIA."));
            if (!ImprimirTextoMP2032(sPorta, CabecalhoSegundaVia1(), false)) return false;
            if (!ImprimirTextoMP2032(sPorta, CabecalhoSegundaVia2(), false)) return false;
            Clock::Pausa(500);
        }
        return ImprimirArquivoMP2032(sPorta, arquivo);
    }
    // Reached for an empty or unknown code; nothing is sent to a port.
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção... Modelo de impressora não informado. \rContate o Administrador do Sistema."));
    return false;
}

// ------------------------------------------------------------------ the library path

std::unique_ptr<IBematech> NovaBematechEscPos() { return std::make_unique<TBematechEscPos>(); }

std::unique_ptr<IBematech> NovaConexaoBematech()
{
    // Falls back to the program's own back end both when no factory is registered and when the
    // factory returns null.
    const auto& fabrica = ServicosDispositivos().Bematech;
    if (fabrica) {
        if (auto b = fabrica()) return b;
    }
    return NovaBematechEscPos();
}

bool ImprimirArquivoMP2032(const QString& porta, const QString& caminho)
{
    // The file is read first: a missing one throws before the port is touched.
    const QStringList linhas = ReadCp1252Lines(caminho);
    auto b = NovaConexaoBematech();
    // A failed start does not end the routine: the later calls still run, and ok stays false
    // whatever they return.
    bool ok = iniciaBematech(*b, porta);
    for (const QString& l : linhas)
        if (b->FormataTX(l + QLatin1Char('\n'), 2, 0, 0, 0, 0) != 1) ok = false;
    // Feeds two blank lines after the text, before the cut.
    for (int i = 0; i < 2; ++i)
        if (b->FormataTX(QStringLiteral(" \r\n"), 2, 0, 0, 0, 0) != 1) ok = false;
    terminaBematech(*b, true);
    return ok;
}

bool ImprimirTextoMP2032(const QString& porta, const QString& texto, bool cortar)
{
    auto b = NovaConexaoBematech();
    bool ok = iniciaBematech(*b, porta);
    if (b->FormataTX(texto + QLatin1Char('\n'), 2, 0, 0, 0, 0) != 1) ok = false;
    terminaBematech(*b, cortar);
    return ok;
}

// ------------------------------------------------------------------ registration

void TImpTermica::Registrar()
{
    auto& s = ServicosDispositivos();
    s.StatusImpressora = [](const QString& porta) { return Impressao_Direto_StatusImpressora(porta); };
    s.ImprimirLinha = [](const QString& porta, const QString& linha, bool corte) {
        return Impressao_Direto_ImprimirLinha(porta, linha, corte);
    };
    // This service has no result to give back; Impressao_Direto_ImprimirArquivo reports port
    // failures to the operator itself.
    s.ImprimirArquivo = [](const QString& porta, const QString& arquivo, bool corte) {
        Impressao_Direto_ImprimirArquivo(porta, arquivo, corte);
    };
    s.Bematech = [] { return NovaBematechEscPos(); };
}
