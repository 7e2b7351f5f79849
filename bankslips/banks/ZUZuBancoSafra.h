// Bank layout of collection type cobBancoSafra: bank 422 (CNAB 400 only).
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"
#include "bankslips/banks/ZUZuLayoutComum.h"

class TZUZuBancoSafra : public TZUZuBancoClass {
public:
    explicit TZUZuBancoSafra(TZUZuBanco* AOwner);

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

protected:
    // The eight digits of the nosso número that slip, bar code and file carry; refused
    // when the first of the nine held is not zero.
    QString NossoNumeroOitoDigitos(TZUZuTitulo* t) const;

    int FNumeroRemessa = 0;  // remittance number of the header, repeated in details and trailer
    ZUZuLayout::TotaisRemessa fTotais;  // titles and total since the header
};
