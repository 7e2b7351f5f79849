// Bank layout of collection type cobSafraBradesco: Banco Safra slips with the bar code
// of Bradesco (bank 237) as correspondent; the CNAB 400 files are Safra's (422).
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"
#include "bankslips/banks/ZUZuLayoutComum.h"

class TZUZuBancoSafraBradesco : public TZUZuBancoClass {
public:
    explicit TZUZuBancoSafraBradesco(TZUZuBanco* AOwner);

    QString CalcularDigitoVerificador(TZUZuTitulo* ZUZuTitulo) override;
    QString TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia) override;
    TZUZuTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia) override;
    using TZUZuBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
    TZUZuTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
    QString MontarCodigoBarras(TZUZuTitulo* ZUZuTitulo) override;
    QString MontarCampoNossoNumero(TZUZuTitulo* ZUZuTitulo) override;
    QString MontarCampoCodigoCedente(TZUZuTitulo* ZUZuTitulo) override;
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(TZUZuTitulo* ZUZuTitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    void LerRetorno400(QStringList& ARetorno) override;

    // The two-digit year that the nosso número carries: the year of the title's
    // document date (today's only while it is unset), so that the title keeps one
    // number, check digit and bar code across years.
    static QString PrefixoAno(const TZUZuTitulo* t);

protected:
    int FNumeroRemessa = 0;  // remittance number of the header, repeated in details and trailer
    ZUZuLayout::TotaisRemessa fTotais;  // titles and total since the header
};
