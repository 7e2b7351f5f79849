// The NFC-e DANFE and the event receipt on a thermal receipt printer: the lines are composed
// with the formatting tags of TZUZuPosPrinter (platform/ZUZuPosPrinter.h) in its Buffer and
// printed by it. The PDF and voiding operations are not offered (they fail as in the base).
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include "nfe/transmission/danfe/ZUZuNFeDANFEClass.h"
#include "platform/ZUZuPosPrinter.h"

class TEventoNFe;

// The QR code's module count for a content of `n` characters in the side layout; EKorva
// "QRCode muito grande" for 600 characters or more.
int ModulosQRCodeLateral(int n);

class REVAzAZaDANFeESCPOS : public REVAzAZaDANFEClass {
public:
    explicit REVAzAZaDANFeESCPOS(QObject* AOwner = nullptr);

    QString ClassName() const override { return QStringLiteral("REVAzAZaDANFeESCPOS"); }

    // Not owned; the link empties when that printer component is destroyed.
    TZUZuPosPrinter* PosPrinter() const { return FPosPrinter.data(); }
    void SetPosPrinter(TZUZuPosPrinter* p);

    void ImprimirDANFE(const TNFe* NFE = nullptr) override;
    void ImprimirDANFEResumido(const TNFe* NFE = nullptr) override;
    void ImprimirDANFECancelado(const TNFe* NFE = nullptr) override;
    void ImprimirEVENTO(const TNFe* NFE = nullptr) override;
    // A free-text receipt of the lines, AVias copies.
    void ImprimirRelatorio(const QStringList& ATexto, int AVias = 1, bool ACortaPapel = true, bool ALogo = true);

    // The event list printed when the component has none (tests and callers without one).
    void SetEventoNFe(const TEventoNFe* e) { FEventoAvulso = e; }

private:
    void ChecarPosPrinter() const;
    const TNFe& NotaDoComponente(const TNFe* NFE) const;
    void ImprimirCompleto(const TNFe& nfe, bool resumido);

    int Cols() const;
    void GerarCabecalho();
    void GerarTitulo();
    void GerarItens();
    void GerarTotais();
    void GerarPagamentos();
    void GerarConsulta();
    QString ConteudoQRCode() const;
    void GerarQRCodeELaterais(bool resumido);
    void GerarBlocoQRCode(bool comProtocolo);
    QStringList BlocoConsumidor(int largura) const;
    QStringList BlocoIdentificacao(int largura, bool lateral) const;
    QStringList MensagemFiscal(QChar preenche) const;
    void GerarInfComplementares();
    void GerarTributos();
    void GerarRodape();
    void GerarDadosEvento();
    void GerarJustificativa();
    void Imprimir();

    QPointer<TZUZuPosPrinter> FPosPrinter;
    const TNFe* FpNFe = nullptr;
    const TEventoNFe* FpEvento = nullptr;
    const TEventoNFe* FEventoAvulso = nullptr;
    QStringList& Buffer() { return FPosPrinter->Buffer; }
};
