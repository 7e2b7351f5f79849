// The simplified DANFE: a narrow 90 x 180 mm page with the access key and its bar code, the
// issuer, the general data, the recipient, the items and the totals.
#pragma once

#include "nfe/transmission/danfe/ZUZuNFeDANFeRL.h"

class TfrlDANFeRLSimplificado : public TfrlDANFeRL {
public:
    explicit TfrlDANFeRLSimplificado(QObject* AOwner = nullptr);
    ~TfrlDANFeRLSimplificado() override;

    static void Imprimir(const TDANFeRLParametros& AParametros, bool AUltimaNFE, TListaDANFeRL& AArray)
    {
        TfrlDANFeRL::Imprimir(Fabrica<TfrlDANFeRLSimplificado>(), AParametros, AUltimaNFE, AArray);
    }
    static void SavePDF(const TDANFeRLParametros& AParametros)
    {
        TfrlDANFeRL::SavePDF(Fabrica<TfrlDANFeRLSimplificado>(), AParametros);
    }

    void ProtocoloNFE(const QString& sProtocolo) { FProtocoloNFe = sProtocolo; }

    // 1, plus a page for every 50 items (or part of them) after the 18 of the first page.
    int FTotalPages = 1;
    int FNumItem = 0;

    // The items that fit on the first page, and on each further page.
    static constexpr int ItensPrimeiraPagina = 18;
    static constexpr int ItensDemaisPaginas = 50;

protected:
    void PrepararRelatorio() override;

private:
    void RLNFeBeforePrint(bool& PrintIt);
    void rlb01_ChaveBeforePrint(bool& PrintIt);
    void rlb02_EmitenteBeforePrint(bool& PrintIt);
    void rlb03_DadosGeraisBeforePrint(bool& PrintIt);
    void rlb04_DestinatarioBeforePrint(bool& PrintIt);
    void rlb05b_Desc_ItensBeforePrint(bool& PrintIt);
    void rlb06a_TotaisBeforePrint(bool& PrintIt);
    void rlb06b_TributosBeforePrint(bool& PrintIt);

    ReportMemoryDataSource FRegistros;  // one record: the note
    ReportMemoryDataSource FItens;      // one record per item
};
