// Bank layout of collection type cobBanestes: bank 021 (CNAB 400 only; the bar code carries the ASBACE key).
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"
#include "platform/Money.h"

class TZUZuBancoBanestes : public TZUZuBancoClass {
public:
    explicit TZUZuBancoBanestes(TZUZuBanco* AOwner);

    QString CalcularDigitoVerificador(TZUZuTitulo* ZUZuTitulo) override;
    QString TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia) override;
    TZUZuTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia) override;
    using TZUZuBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
    QString MontarCodigoBarras(TZUZuTitulo* ZUZuTitulo) override;
    QString MontarCampoNossoNumero(TZUZuTitulo* ZUZuTitulo) override;
    QString MontarCampoCodigoCedente(TZUZuTitulo* ZUZuTitulo) override;
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(TZUZuTitulo* ZUZuTitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    void LerRetorno400(QStringList& ARetorno) override;


    // The ASBACE key of the title: nosso número, account, modality and bank, with two check digits.
    virtual QString CalcularCampoASBACE(TZUZuTitulo* ZUZuTitulo);
    // The key of the last bar code built, in groups of four.
    QString ASBACE() const;
    void setASBACE(const QString& v) { fASBACE = v; }

protected:
    // The nosso número and its check digits at 063-072 of the CNAB 400 detail, and how
    // many characters of the return detail from 063 on are the nosso número.
    virtual QString CampoNossoNumero400(TZUZuTitulo* ZUZuTitulo);
    virtual int TamanhoNossoNumeroRetorno400() const { return 8; }

    QString fASBACE;
};
