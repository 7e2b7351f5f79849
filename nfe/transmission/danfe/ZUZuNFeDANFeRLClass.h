// The DANFE printer for office printers, the preview and PDF files: it adds the settings only
// the report layouts read, chooses the layout by TipoDANFE, and hands each layout the note, the
// settings and the output. Events and voidings print on the event and voiding reports.
#pragma once

#include <QColor>
#include <QFont>
#include <vector>

#include "nfe/transmission/danfe/ZUZuNFeDAEventoRL.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFEClass.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRL.h"
#include "platform/Money.h"

// What the full-page layouts share: the font of the family at a pixel height, Arial at it,
// and an amount with the mask ",0.00".
QFont FonteDANFeRL(const QString& familia, int altura, bool negrito = false);
inline QFont ArialDANFeRL(int altura, bool negrito = false)
{
    return FonteDANFeRL(QStringLiteral("Arial"), altura, negrito);
}
inline QString DinheiroDANFeRL(double v) { return FormatarNumeroBR(v, QStringLiteral(",0.00")); }
inline QString DinheiroDANFeRL(const Money& v) { return DinheiroDANFeRL(v.toDouble()); }

class TFonte : public QObject {
public:
    explicit TFonte(QObject* AOwner = nullptr) : QObject(AOwner) { setObjectName(QStringLiteral("Fonte")); }
    TNomeFonte Nome = nfTimesNewRoman;
    bool Negrito = false;
    int TamanhoFonte_RazaoSocial = 8;
};

// The layout classes a TipoDANFE chooses between.
enum TLayoutDANFeRL { ldRetrato, ldPaisagem, ldSimplificado };

class REVAzAZaDANFeRL : public REVAzAZaDANFEClass {
public:
    explicit REVAzAZaDANFeRL(QObject* AOwner = nullptr);
    ~REVAzAZaDANFeRL() override;

    QString ClassName() const override { return QStringLiteral("REVAzAZaDANFeRL"); }

    QString MarcadAgua;
    int LarguraCodProd = 54;
    TFonte& Fonte() const { return *FFonte; }
    bool ExibirEAN() const { return FExibirEAN; }
    // Stores false while TipoDANFE is tiRetrato.
    virtual void SetExibirEAN(bool AValue);
    // Stores the type; tiRetrato also clears ExibirEAN.
    virtual void SetTipoDANFE(TfisTipoImpressao AValue);
    TDetVeiculos DetVeiculos{dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod, dv_anoFab};
    TDetMedicamentos DetMedicamentos{dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC};
    TDetArmamentos DetArmamentos{da_tpArma, da_nSerie, da_nCano, da_descr};
    TDetCombustiveis DetCombustiveis{dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd,
                                     dc_vCIDE};
    bool QuebraLinhaEmDetalhamentoEspecifico = true;
    bool ExibeCampoFatura = false;
    bool MostraDadosISSQN = false;
    int AltLinhaComun = 30;
    int EspacoEntreProdutos = 7;
    bool AlternaCoresProdutos = false;
    QColor CorDestaqueProdutos = QColor(255, 255, 255);
    TImprimirUnidQtdeValor ImprimirUnQtVlComercial = iuComercial;
    bool ExibirBandInforAdicProduto = false;
    bool ImprimirDadosDocReferenciados = true;

    // The layout class of a DANFE type: tiPaisagem landscape, tiSimplificado simplified, every
    // other type portrait.
    static TLayoutDANFeRL LayoutDe(TfisTipoImpressao ATipo);
    // The full-page layouts register themselves here; until one is registered its type fails
    // with "Layout de DANFE não disponível: <name>".
    static void RegistrarLayout(TLayoutDANFeRL ALayout, TFabricaDANFeRL AFabrica);
    static TFabricaDANFeRL FabricaLayout(TLayoutDANFeRL ALayout);

    // The settings record of a note, as the layouts receive it.
    TDANFeRLParametros Parametros(const TNFe* ANFe) const;

    void ImprimirDANFE(const TNFe* NFE = nullptr) override;
    // Prints the notes as cancelled and puts NFeCancelada back afterwards.
    void ImprimirDANFECancelado(const TNFe* NFE = nullptr) override;
    void ImprimirDANFEPDF(const TNFe* NFE = nullptr) override;
    // The argument is ignored: the events (or the voiding) of the linked component print.
    void ImprimirEVENTO(const TNFe* NFE = nullptr) override;
    void ImprimirEVENTOPDF(const TNFe* NFE = nullptr) override;
    void ImprimirINUTILIZACAO(const TNFe* NFE = nullptr) override;
    void ImprimirINUTILIZACAOPDF(const TNFe* NFE = nullptr) override;

    // The PDF name of a note, an event and a voiding in PathPDF.
    QString NomeArquivoPDFNFe(const TNFe& ANFe) const;
    QString NomeArquivoPDFEvento(const TEventoDANFE& AEvento) const;
    QString NomeArquivoPDFInutilizacao(const TInutilizacaoDANFE& AInut) const;

protected:
    // The events of the component's event request with their replies, and its voiding: the
    // voiding request it holds when one was read (InutNFe), else the last voiding sent.
    // Without a linked component there is nothing to print.
    virtual std::vector<TEventoDANFE> EventosDoComponente() const;
    virtual TInutilizacaoDANFE InutilizacaoDoComponente() const;

private:
    // The loaded note whose key is the event's, or none.
    const TNFe* NotaDoEvento(const TEventoDANFE& AEvento) const;
    std::vector<const TNFe*> NotasDe(const TNFe* NFE) const;

    TFonte* FFonte;
    bool FExibirEAN = false;
};
