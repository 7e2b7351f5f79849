// Bank layout of collection type cobItau: bank 341 (CNAB 400 and CNAB 240).
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"
#include "platform/Money.h"

class TZUZuBancoItau : public TZUZuBancoClass {
public:
    explicit TZUZuBancoItau(TZUZuBanco* AOwner);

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
    QString GerarRegistroHeader240(int NumeroRemessa) override;
    void GerarRegistroTransacao400(TZUZuTitulo* ZUZuTitulo, QStringList& ARemessa) override;
    QString GerarRegistroTransacao240(TZUZuTitulo* ZUZuTitulo) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    QString GerarRegistroTrailler240(QStringList& ARemessa) override;
    void LerRetorno400(QStringList& ARetorno) override;
    void LerRetorno240(QStringList& ARetorno) override;


protected:
    // CNAB 240 state of the remittance being written; the header and the trailer
    // start it again, so that a failed remittance leaves nothing for the next one.
    Money fValorTotalDocs;  // sum of the face values written since the header
    QString fTipoOcorrenciaRemessa;  // movement code of the last title written
    int32_t fQtRegLote = 0;  // segments written since the header
};
