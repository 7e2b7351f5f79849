// Bank layout of collection type cobBanrisul: bank 041. Two control digits of the
// nosso número (the ASBACE rule), the bar code, CNAB 400 and CNAB 240 remittances
// (segments P and Q per title, R for a title with a fine), both return readers and the
// bank's code tables.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"
#include "platform/Money.h"

class TZUZuBanrisul : public TZUZuBancoClass {
public:
    explicit TZUZuBanrisul(TZUZuBanco* AOwner);

    QString TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia) override;
    TZUZuTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia) override;
    using TZUZuBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, const QString& CodMotivo) override;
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

    QString CalculaDigitosChaveASBACE(const QString& ChaveASBACESemDigito) const;

protected:
    // The movement code of a title in a file form; a title whose instruction the form
    // has no code for is refused rather than sent as a registration.
    QString CodigoMovimento(TZUZuTitulo* ZUZuTitulo, bool cnab240) const;

    int iQtdSegmentoR = 0;  // CNAB 240 segments R of the file being built
    int fSequencia240 = 0;  // CNAB 240 segments of the batch numbered so far
    Money fTotal240;  // CNAB 240 face values of the batch
    Money fTotal400;  // CNAB 400 face values of the file
};
