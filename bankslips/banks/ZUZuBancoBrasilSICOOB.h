// Bank layout of collection type cobBancoDoBrasilSICOOB: slips of Banco do Brasil (001)
// registered through SICOOB (756) as correspondent. The nosso número is the convênio
// (10 digits) and the number (7); CNAB 240 remittance (one header, segments P and Q,
// one trailer) and CNAB 240 return only; the CNAB 400 operations are not implemented.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoBrasilSICOOB : public TZUZuBancoClass {
public:
    explicit TZUZuBancoBrasilSICOOB(TZUZuBanco* AOwner);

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
    QString GerarRegistroHeader240(int NumeroRemessa) override;
    QString GerarRegistroTransacao240(TZUZuTitulo* ZUZuTitulo) override;
    QString GerarRegistroTrailler240(QStringList& ARemessa) override;
    void LerRetorno240(QStringList& ARetorno) override;

private:
    // The convênio zero-filled to 10 followed by the 7-digit nosso número.
    QString FormatarNossoNumero(TZUZuTitulo* ZUZuTitulo);
};
