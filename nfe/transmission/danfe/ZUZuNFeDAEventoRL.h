// The reports of what is not a note itself: the event report (correction letter,
// cancellation, recipient manifestations) with the data of the note it refers to, and the
// number-voiding report. Both are A4 report forms printed, previewed or written to PDF by the
// report DANFE printer.
//
// The reports read the event and the voiding reply through the small records below, which the
// printer fills from the NF-e component's event request and voiding reply.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "nfe/model/Conversao.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRL.h"
#include "platform/DateTime.h"
#include "platform/report/Report.h"

class TNFe;
class REVAzAZa;

struct TDetEventoDANFE {
    QString versao, descEvento, xCorrecao, xCondUso, nProt, xJust;
};

struct TInfEventoDANFE {
    QString id;
    TfisTipoAmbiente tpAmb = taProducao;
    QString CNPJ;
    int cOrgao = 0;
    QString chNFe;
    TDateTime dhEvento;
    TfisTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    QString versaoEvento;
    TDetEventoDANFE detEvento;
    // The six-digit type code and the type's description.
    QString TipoEvento() const { return TpEventoToStr(tpEvento); }
    QString DescEvento() const { return TpEventoToNomeStr(tpEvento); }
};

struct TRetInfEventoDANFE {
    TfisTipoAmbiente tpAmb = taProducao;
    int cStat = 0;
    QString xMotivo, nProt;
    TDateTime dhRegEvento;
};

// One event of the event request with its reply.
struct TEventoDANFE {
    TInfEventoDANFE InfEvento;
    TRetInfEventoDANFE RetInfEvento;
};

struct TRetInutDANFE {
    TfisTipoAmbiente tpAmb = taProducao;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    int ano = 0;
    int Modelo = 0;
    int Serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QString xJust;
    TDateTime dhRecbto;
    QString nProt;
};

// The voiding request as printed: its Id and the reply.
struct TInutilizacaoDANFE {
    QString ID;
    TRetInutDANFE RetInutNFe;
};

// ==== Event report

class TfrlDANFeEventoRL : public QObject {
public:
    explicit TfrlDANFeEventoRL(QObject* AOwner = nullptr);
    ~TfrlDANFeEventoRL() override;

    Report RLEvento;
    QString PDFNomeExibicao = QStringLiteral("Documento PDF");
    QString PDFCriador = QStringLiteral("Projeto ZUZu (Componente NF-e)");

    const TEventoDANFE* FEventoNFe = nullptr;
    const TNFe* FNFe = nullptr;
    QString FLogo, FMarcaDagua;
    int FNumCopias = 1;
    QString FSsitema, FUsuario;
    bool FMostrarPreview = true;
    TNomeFonte FNomeFonte = nfTimesNewRoman;
    bool FNegrito = false;
    double FMargemSuperior = 0.7, FMargemInferior = 0.7, FMargemEsquerda = 0.7, FMargemDireita = 0.7;
    QString FImpressora;
};

class TfrlDANFeEventoRLRetrato : public TfrlDANFeEventoRL {
public:
    explicit TfrlDANFeEventoRLRetrato(QObject* AOwner = nullptr);

    // Each creates an instance, runs it and frees it, also on failure.
    static void Imprimir(QObject* ASender, const TEventoDANFE& AEventoNFe, const QString& ALogo,
                         const QString& AMarcaDagua, int ANumCopias, const QString& ASistema,
                         const QString& AUsuario, bool AMostrarPreview, TNomeFonte ANomeFonte, bool ANegrito,
                         double AMargemSuperior, double AMargemInferior, double AMargemEsquerda,
                         double AMargemDireita, const QString& AImpressora, const TNFe* ANFe = nullptr);
    static void SavePDF(QObject* ASender, const TEventoDANFE& AEventoNFe, const QString& ALogo,
                        const QString& AMarcaDagua, const QString& AFile, const QString& ASistema,
                        const QString& AUsuario, TNomeFonte ANomeFonte, bool ANegrito, double AMargemSuperior,
                        double AMargemInferior, double AMargemEsquerda, double AMargemDireita,
                        const TNFe* ANFe = nullptr);

    // The pages of the report for the stored arguments (tests read them).
    ReportDocument Gerar();

    // The value labels (made bold by FNegrito).
    static constexpr int TagValor = 70;

private:
    void RLEventoBeforePrint(bool& PrintIt);
    void AplicarLayout();
    void PreencherConteudo();
    ReportMemoryDataSource FRegistro;
    std::vector<ReportControl*> FValores;
    std::vector<std::pair<ReportControl*, qreal>> FTamanhos;
};

// ==== Voiding report

class TfrmNFeDAInutRL : public QObject {
public:
    explicit TfrmNFeDAInutRL(QObject* AOwner = nullptr);
    ~TfrmNFeDAInutRL() override;

    Report RLNFeInut;
    QString PDFNomeExibicao = QStringLiteral("Documento PDF");
    QString PDFCriador = QStringLiteral("Projeto ZUZu (Componente NF-e)");
    QString PDFTitulo, PDFAssunto;

    // One record with CODIGO "1", so that the report prints its body once.
    std::unique_ptr<ReportMemoryDataSource> cdsItens;
    const TInutilizacaoDANFE* FVIVaVEd = nullptr;
    const TNFe* FNFe = nullptr;
    QString FLogo;
    int FNumCopias = 1;
    QString FSistema, FUsuario;
    bool FMostrarPreview = true;
    double FMargemSuperior = 0.7, FMargemInferior = 0.7, FMargemEsquerda = 0.7, FMargemDireita = 0.7;
    QString FImpressora;
};

class TfrmNFeDAInutRLRetrato : public TfrmNFeDAInutRL {
public:
    explicit TfrmNFeDAInutRLRetrato(QObject* AOwner = nullptr);

    static void Imprimir(const TInutilizacaoDANFE& AVIVaVEd, const QString& ALogo, int ANumCopias,
                         const QString& ASistema, const QString& AUsuario, bool AMostrarPreview,
                         double AMargemSuperior, double AMargemInferior, double AMargemEsquerda,
                         double AMargemDireita, const QString& AImpressora, const TNFe* ANFe = nullptr);
    static void SavePDF(const TInutilizacaoDANFE& AVIVaVEd, const QString& ALogo, const QString& AFile,
                        const QString& ASistema, const QString& AUsuario, double AMargemSuperior,
                        double AMargemInferior, double AMargemEsquerda, double AMargemDireita,
                        const TNFe* ANFe = nullptr);

    ReportDocument Gerar();

    // The footer's text when neither the system nor the user is given.
    static QString TextoSistemaPadrao();

private:
    void RLNFeInutBeforePrint(bool& PrintIt);
};
