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

    // Where one duplicate's labels stand by design in its column: the number's left and width,
    // the right edge and width of the due date and of the value.
    struct PosicaoDuplicata {
        qreal esquerdaNumero, larguraNumero, direitaData, larguraData, direitaValor, larguraValor;
    };

protected:
    void PrepararRelatorio() override;

    // The steps below are shared with the landscape layout, which overrides those it lays out
    // differently.
    void FormCreate();
    virtual void RLNFeBeforePrint(bool& PrintIt);
    void rlbReciboHeaderBeforePrint(bool& PrintIt);
    virtual void rlbEmitenteBeforePrint(bool& PrintIt);
    virtual void rlbItensBeforePrint(bool& PrintIt);
    virtual void rlbItensAfterPrint();
    virtual void rlbDadosAdicionaisBeforePrint(bool& PrintIt);

    void PrepararLayout();
    // Runs at the end of the layout preparation, after every fill step.
    virtual void ConcluirLayout() {}
    virtual void AplicarRegrasFonte();
    void PreencherCabecalho();
    void PreencherEmitente();
    void PreencherDestinatario();
    void PreencherTotais();
    void PreencherTransportador();
    virtual void MontarInformacoesAdicionais();
    void DistribuirInformacoesAdicionais();
    void PreencherISSQN();
    virtual void PreencherDuplicatas();
    virtual void CarregarDuplicatas();
    // Puts slot n's labels at their design places from column left `x` and widens them to their
    // texts at their fonts: the value keeps its right edge, the due date ends before the value's
    // text (moving right when the number needs the room), the number stops before the date's
    // text; three texts wider than the column together print smaller. No figure is cut.
    void AjustarLarguraDuplicata(int n, qreal x, const PosicaoDuplicata& p);
    // The same for the labels named with the suffix `k` ("rllFatNum" + k, ...).
    void AjustarLarguraDuplicata(const QString& k, qreal x, const PosicaoDuplicata& p);
    // The duplicates from the (0-based) `primeira` on, which the first block has no slot for,
    // in the continuation block after the items ("rlbContinuacaoDuplicatas"), hidden when there
    // are none: `colunas` columns `largura` wide from `x0`, rows `passo` apart, each duplicate
    // in labels "rllFatNumCont<n>", "rllFatDataCont<n>", "rllFatValorCont<n>" (n its position
    // in the note) that take the fonts of slot 1.
    void MontarContinuacaoDuplicatas(int primeira, int colunas, qreal x0, qreal largura, qreal passo,
                                     const PosicaoDuplicata& p);
    void PreencherFatura();
    void AjustarAlturaLinhas();
    virtual void PreencherLocalEntrega();
    virtual void PreencherLocalRetirada();
    void AjustarCabecalhoItens();
    virtual void AjustarMolduraContinuacao();

    // The layout of the boxed blocks for the common line height h (created on the first call).
    void MontarBlocos(int h, bool apenasTransporte = false);

    // Whether the report start sets the line limits by orientation.
    bool FLimitesPorOrientacao = true;

    ReportControl& C(const QString& nome) { return RLNFe.control(nome); }

protected:
    ReportMemoryDataSource FRegistros;
    ReportMemoryDataSource FItens;
    int FVolumesExtras = 0;
    int FRodapesOcultos = 0;
};
