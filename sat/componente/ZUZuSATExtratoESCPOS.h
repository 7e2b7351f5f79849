// The CF-e receipt on a thermal receipt printer: the receipt is written as lines with the
// formatting tags of the linked TZUZuPosPrinter (platform/ZUZuPosPrinter.h), which turns them
// into printer commands. Three receipts: complete sale, summarised sale (no item lines) and
// cancellation; and the complete sale as plain text for the MF-e.
#pragma once

#include <QPointer>
#include <QStringList>

#include "platform/ZUZuPosPrinter.h"
#include "sat/componente/ZUZuSATExtratoClass.h"

enum TAutoSimNao { rAuto, rSim, rNao };

class TZUZuSATExtratoESCPOS : public TZUZuSATExtratoClass {
public:
    explicit TZUZuSATExtratoESCPOS(QObject* parent = nullptr) : TZUZuSATExtratoClass(parent) {}

    // Not owned; the link empties when the printer component is destroyed.
    TZUZuPosPrinter* PosPrinter() const { return FPosPrinter.data(); }
    void SetPosPrinter(TZUZuPosPrinter* p) { FPosPrinter = p; }
    TAutoSimNao ImprimeChaveEmUmaLinha = rAuto;

    // Raise EKorva "Componente PosPrinter não associado" without a printer.
    void ImprimirExtrato(TCFe* ACFe = nullptr) override;
    void ImprimirExtratoResumido(TCFe* ACFe = nullptr) override;
    void ImprimirExtratoCancelamento(TCFe* ACFe = nullptr, TCFeCanc* ACFeCanc = nullptr) override;

    // The complete sale receipt as text without tags and without QR code; raises EZUZuSATErro
    // "Nenhum CFe carregado na memória" when there is no CF-e.
    QString GerarImpressaoFiscalMFe(TCFe* ACFe = nullptr);

    // The lines collected for the receipt being built (emptied once sent).
    const QStringList& Linhas() const { return FLinhas; }

private:
    void ChecaPosPrinter();
    int Colunas(int qual) const;
    QString Spread(const QString& texto, int largura = -1) const;
    void GerarCabecalho(bool cancelamento);
    void GerarItens();
    void GerarTotais(bool resumido);
    void GerarPagamentos();
    void GerarObsFisco();
    void GerarDadosEntrega();
    void GerarObsContribuinte(bool resumido);
    void GerarRodape(bool corta, bool cancelamento);
    void GerarDadosCancelamento();
    void GerarBarras(const QString& chave, bool testaLargura);
    void GerarFimDeCupom(bool corta);
    void ImprimeLinhas();

    QPointer<TZUZuPosPrinter> FPosPrinter;
    // The widths used when no printer is linked (plain-text generation).
    TZUZuPosPrinter FSemImpressora;
    QStringList FLinhas;
};
