// The CF-e receipt ("extrato") base: the settings every receipt layout shares, the two-way
// link with the SAT component, the choice of the documents printed, the QR-code content and
// the quantity format; and the base of the page layouts with their paper and logo settings.
//
// Each layout overrides the three print operations, calls the base first (which chooses the
// documents and sets LayOut) and then prints. The receipt owns no document and no component.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/DateTime.h"
#include "sat/CFe.h"
#include "sat/CFeCanc.h"

class TZUZuSAT;

enum TZUZuSATExtratoFiltro { fiNenhum, fiPDF, fiHTML };
enum TZUZuSATExtratoLayOut { lCompleto, lResumido, lCancelamento };

class TZUZuSATExtratoClass : public QObject {
public:
    explicit TZUZuSATExtratoClass(QObject* parent = nullptr);
    ~TZUZuSATExtratoClass() override;

    // ---- link: setting it sets the SAT component's Extrato too; it empties when the
    // component goes. AtribuirZUZuSAT takes any component and accepts only a TZUZuSAT.
    TZUZuSAT* ZUZuSAT() const { return FZUZuSAT.data(); }
    void SetZUZuSAT(TZUZuSAT* AValue);
    void AtribuirZUZuSAT(QObject* AValue);

    virtual QString About() const { return QStringLiteral("ZUZuSATExtratoClass"); }

    // ---- settings
    QString Mask_qCom = QStringLiteral(",0.0000");
    QString Mask_vUnCom = QStringLiteral(",0.000");
    bool ImprimeQRCode = true;
    bool ImprimeMsgOlhoNoImposto = true;
    bool ImprimeCPFNaoInformado = true;
    const QImage& PictureLogo() const { return FPictureLogo; }
    void SetPictureLogo(const QImage& v) { FPictureLogo = v.copy(); }
    bool MostrarPreview = false;
    bool MostrarSetup = false;
    std::int32_t NumCopias = 1;
    void SetNumCopias(std::int32_t v) { NumCopias = v; }
    // The file of an exported receipt: an empty folder is the program's, an empty name the
    // linked component's CF-e key followed by ".pdf"; see NomeArquivoPara for HTML.
    QString NomeArquivo() const;
    void SetNomeArquivo(const QString& v) { FNomeArquivo = v; }
    QString SoftwareHouse = QStringLiteral("Projeto ZUZu");
    QString Site = QStringLiteral("https://korva.com.br");
    TZUZuSATExtratoFiltro Filtro = fiNenhum;
    QString MsgAppQRCode = QStringLiteral(
        "Consulte o QR Code pelo aplicativo  \"De olho na nota\", disponível na AppStore (Apple) e PlayStore (Android)");
    bool ImprimeEmUmaLinha = true;
    bool ImprimeDescAcrescItem = true;
    bool UsaCodigoEanImpressao = false;

    // ---- what is being printed
    TZUZuSATExtratoLayOut LayOut() const { return FLayOut; }
    TCFe* CFe() const { return FCFe; }
    TCFeCanc* CFeCanc() const { return FCFeCanc; }

    // Without a document the receipt prints the linked component's; raise EKorva
    // "Componente ZUZuSAT não atribuído" when there is none.
    virtual void ImprimirExtrato(TCFe* ACFe = nullptr);
    virtual void ImprimirExtratoResumido(TCFe* ACFe = nullptr);
    virtual void ImprimirExtratoCancelamento(TCFe* ACFe = nullptr, TCFeCanc* ACFeCanc = nullptr);

    // "ID|yyyymmddhhnnss|0.00|CNPJCPF|assinatura": the value with a point and no grouping,
    // the consumer trimmed (empty for an anonymous one).
    QString CalcularConteudoQRCode(const QString& ID, TDateTime dEmi_hEmi, double Valor, const QString& CNPJCPF,
                                   const QString& assinaturaQRCODE) const;
    // A whole number not forced prints as its integer text; otherwise Mask_qCom in Brazilian
    // notation (an empty mask ",0.00"), whatever the process locale.
    QString FormatQuantidade(double dValor, bool dForcarDecimais = false) const;

    // The totals a receipt prints above the CF-e's total, from its items: the gross value of
    // every item (goods and services), the items' discounts plus the discount on the
    // subtotal, and the items' other charges plus the surcharge on the subtotal. Subtotal
    // less discounts plus surcharges is the CF-e's total.
    struct TSubtotais {
        Money Subtotal;
        Money Descontos;
        Money Acrescimos;
    };
    static TSubtotais CalcularSubtotais(const TCFe& ACFe);

protected:
    QString PrinterNameInterno() const { return FPrinterName; }
    void SetPrinterNameInterno(const QString& v) { FPrinterName = v; }

private:
    friend class TZUZuSAT;
    TCFe* CFeDoComponente() const;
    QPointer<TZUZuSAT> FZUZuSAT;
    QImage FPictureLogo;
    QString FNomeArquivo;
    QString FPrinterName;
    TZUZuSATExtratoLayOut FLayOut = lCompleto;
    TCFe* FCFe = nullptr;
    TCFeCanc* FCFeCanc = nullptr;
};

// Margins of page layouts, in millimetres.
struct TZUZuSATExtratoMargem {
    int Topo = 2;
    int Esquerda = 2;
    int Fundo = 4;
    int Direita = 2;
};

class TZUZuSATExtratoReportClass : public TZUZuSATExtratoClass {
public:
    explicit TZUZuSATExtratoReportClass(QObject* parent = nullptr) : TZUZuSATExtratoClass(parent) {}
    QString About() const override { return QStringLiteral("ZUZuSATExtratoReportClass ver: 0.2.0"); }

    int LarguraBobina = 302;  // report pixels at 96 per inch
    TZUZuSATExtratoMargem& Margens() { return FMargens; }
    const TZUZuSATExtratoMargem& Margens() const { return FMargens; }
    int EspacoFinal = 0;
    int LogoWidth = 77;
    int LogoHeigth = 50;
    bool LogoStretch = false;
    bool LogoAutoSize = true;
    bool LogoCenter = true;
    bool LogoVisible = true;
    QString PrinterName() const { return PrinterNameInterno(); }
    void SetPrinterName(const QString& v) { SetPrinterNameInterno(v); }

private:
    TZUZuSATExtratoMargem FMargens;
};
