// The portrait DANFE: the auxiliary document of one NF-e on an A4 sheet, laid out as a band
// report (receipt stub, issuer, recipient, places, invoice and duplicates, taxes, transport,
// the item table with its continuation, ISSQN and additional data). Positions are 1/96 inch;
// every band is 742 wide.
#pragma once

#include "nfe/transmission/danfe/ZUZuNFeDANFeRL.h"

class TfrlDANFeRLRetrato : public TfrlDANFeRL {
public:
    explicit TfrlDANFeRLRetrato(QObject* AOwner = nullptr);
    ~TfrlDANFeRLRetrato() override;

    static void Imprimir(const TDANFeRLParametros& AParametros, bool AUltimaNFE, TListaDANFeRL& AArray)
    {
        TfrlDANFeRL::Imprimir(Fabrica<TfrlDANFeRLRetrato>(), AParametros, AUltimaNFE, AArray);
    }
    static void SavePDF(const TDANFeRLParametros& AParametros)
    {
        TfrlDANFeRL::SavePDF(Fabrica<TfrlDANFeRLRetrato>(), AParametros);
    }

    // Role marks of the controls, read by the font rules.
    enum TMarca {
        mkNenhuma = 0, mkRecibo = 1, mkEmitente = 4, mkTitulo = 10, mkInfAd = 20, mkTituloBloco = 30,
        mkValor = 703, mkPortal = 704, mkItem = 705
    };

    int FNumItem = 0;
    QString FRecebemoDe;

protected:
    void PrepararRelatorio() override;

private:
    void FormCreate();
    void RLNFeBeforePrint(bool& PrintIt);
    void rlbReciboHeaderBeforePrint(bool& PrintIt);
    void rlbEmitenteBeforePrint(bool& PrintIt);
    void rlbItensBeforePrint(bool& PrintIt);
    void rlbItensAfterPrint();
    void rlbDadosAdicionaisBeforePrint(bool& PrintIt);

    void PrepararLayout();
    void AplicarRegrasFonte();
    void PreencherCabecalho();
    void PreencherEmitente();
    void PreencherDestinatario();
    void PreencherTotais();
    void PreencherTransportador();
    void MontarInformacoesAdicionais();
    void DistribuirInformacoesAdicionais();
    void PreencherISSQN();
    void PreencherDuplicatas();
    void CarregarDuplicatas();
    void PreencherFatura();
    void AjustarAlturaLinhas();
    void PreencherLocalEntrega();
    void PreencherLocalRetirada();
    void AjustarCabecalhoItens();
    void AjustarMolduraContinuacao();

    // The layout of the boxed blocks for the common line height h (created on the first call).
    void MontarBlocos(int h, bool apenasTransporte = false);

    ReportControl& C(const QString& nome) { return RLNFe.control(nome); }

    ReportMemoryDataSource FRegistros;
    ReportMemoryDataSource FItens;
    int FVolumesExtras = 0;
    int FRodapesOcultos = 0;
};
