// Bank layout of collection type cobCaixaEconomica: bank 104 (CNAB 400 and CNAB 240),
// wallets "RG" and "SR" with the 17-digit composite nosso número.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"
#include "platform/Money.h"

class TZUZuCaixaEconomica : public TZUZuBancoClass {
public:
    explicit TZUZuCaixaEconomica(TZUZuBanco* AOwner);
    QString GetLocalPagamento() override;

    QString CalcularDigitoVerificador(TZUZuTitulo* ZUZuTitulo) override;
    QString TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia) override;
    TZUZuTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia) override;
    using TZUZuBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
    TZUZuTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
    QString TipoOcorrenciaToCodRemessa(TZUZuTipoOcorrencia TipoOcorrencia) override;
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

    // The check digit of the payee code (its last six characters).
    QString CalcularDVCedente(TZUZuTitulo* ZUZuTitulo);
    // The name of a settlement channel of the CNAB 240 return; empty for an unknown one.
    QString CodigoLiquidacao_Descricao(int CodLiquidacao);

    // The two-digit modality: wallet constant ("1" RG, "2" SR) and issuer constant
    // ("4" the payee, "1" the bank). Raises on a wallet other than "RG" or "SR".
    QString Modalidade(TZUZuTitulo* ZUZuTitulo);
    // The modality followed by the nosso número zero-filled to 15 (17 digits).
    QString NossoNumeroComposto(TZUZuTitulo* ZUZuTitulo);

protected:
    // CNAB 240 state of the remittance being written; the file header and the
    // trailer start it again, so that a failed remittance leaves nothing for the next one.
    Money fValorTotalDocs;  // face values of the titles written into the batch
    int32_t fQtRegLote = 0;  // detail segments written into the batch
};
