// The landscape DANFE: the portrait DANFE's blocks on an A4 sheet in horizontal orientation.
// The bands are 998 wide; the receipt stub and the cutting line stand in two page-high panels
// beside them (at the left, or at the right when the stub goes to the foot) on page 1 only,
// and the later pages give their width to the key box, the item header and the continuation
// block. Every boxed block has its title written upwards in a 32-unit strip at its left. The
// items have an EAN column (when shown) and the ICMS ST columns in two panels (397 and 600).
// Pickup and delivery addresses go into the additional information.
#pragma once

#include <map>

#include "nfe/transmission/danfe/ZUZuNFeDANFeRLRetrato.h"

class TfrlDANFeRLPaisagem : public TfrlDANFeRLRetrato {
public:
    explicit TfrlDANFeRLPaisagem(QObject* AOwner = nullptr);
    ~TfrlDANFeRLPaisagem() override;

    static void Imprimir(const TDANFeRLParametros& AParametros, bool AUltimaNFE, TListaDANFeRL& AArray)
    {
        TfrlDANFeRL::Imprimir(Fabrica<TfrlDANFeRLPaisagem>(), AParametros, AUltimaNFE, AArray);
    }
    static void SavePDF(const TDANFeRLParametros& AParametros)
    {
        TfrlDANFeRL::SavePDF(Fabrica<TfrlDANFeRLPaisagem>(), AParametros);
    }

    // Role marks of this layout (the others as in the portrait).
    enum TMarcaPaisagem { mkEnderecoPaisagem = 3, mkValorPaisagem = 70 };

    // Width of the bottom rule of the item information line, kept while the stub shows.
    int fTamanhoBandInf = 0;

    // The texts of the pickup and delivery places for the additional information; empty
    // when the place has no street.
    QString TextoLocalRetirada() const;
    QString TextoLocalEntrega() const;

    // Whether the stub and cutting-line panels still print (page 1).
    bool PaineisVisiveis() const { return FPaineisVisiveis; }

protected:
    void RLNFeBeforePrint(bool& PrintIt) override;
    void rlbItensBeforePrint(bool& PrintIt) override;
    void rlbItensAfterPrint() override;
    void ConcluirLayout() override;
    void AplicarRegrasFonte() override;
    void MontarInformacoesAdicionais() override;
    void PreencherDuplicatas() override;
    void CarregarDuplicatas() override;
    void PreencherLocalEntrega() override;
    void PreencherLocalRetirada() override;

private:
    void rlbCabecalhoItensBeforePrint(bool& PrintIt);
    void RLMemoInfAdAfterPrint();
    void AlargarInfAd();
    void rlbDadosAdicionaisAfterPrint();

    // Moves the portrait geometry of the blocks onto the landscape bands (the titles into
    // their strips), shifted by the panels' width on page 1.
    void Transpor();
    void AjustarAlturasBlocos();
    void MontarEmitente();
    void MontarImposto();
    void MontarDadosAdicionais();
    void MontarPaineis();
    void MontarItens();
    void MontarDuplicatas();
    void LiberarPaineis();
    void Restaurar();

    // The place of a control before and after the landscape geometry was applied, so that a
    // second run starts again from the portrait's place.
    struct Origem {
        QRectF antes, depois;
    };
    std::map<ReportControl*, Origem> FOrigens;
    std::map<ReportBand*, qreal> FAlturas;
    QStringList FDireita;  // controls of the right item panel, moved by the freed width
    qreal FDesloc = 73;    // where the bands start on page 1 (right of the panels)
    bool FPaineisVisiveis = true;
};
