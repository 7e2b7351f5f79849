// Bank layout of collection type cobBancoDoNordeste: bank 004. CNAB 400 remittance and
// return (whose rejection reasons are flagged one column each); no CNAB 240.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoNordeste : public TZUZuBancoClass {
public:
    explicit TZUZuBancoNordeste(TZUZuBanco* AOwner);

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
    QString MontarCampoCarteira(TZUZuTitulo* ZUZuTitulo) override;
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(TZUZuTitulo* ZUZuTitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    void LerRetorno400(QStringList& ARetorno) override;

    // The operation type of a wallet: "I" is operation 51, any other wallet is itself.
    QString CarteiraToTipoOperacao(const QString& Carteira) const;
    // The text of the rejection reason flagged at a column 280 to 356 of a return detail;
    // empty for any other column.
    QString MotivoRejeicaoColuna(int Coluna) const;

protected:
    int fContadorRegistros = 1;  // record counter of the file
};
