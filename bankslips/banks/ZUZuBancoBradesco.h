// Bank layout of collection type cobBradesco: bank 237 (CNAB 400 and CNAB 240).
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"
#include "bankslips/ZUZuUtil.h"
#include "platform/Money.h"

// The pieces of a Bradesco-form slip that the layouts carrying Bradesco's bar code share.
namespace ZUZuBradescoForma {
// The nosso-número check digit: modulo 11 with the weights 2 to 7 from the rightmost
// digit of `documento`; the remainder 1 gives "P", 0 gives "0", any other 11 minus it.
QString DigitoNossoNumero(TZUZuCalcDigito& modulo, const QString& documento);
// The bar-code free field: agency (digits, 4), wallet, the 11-digit nosso número, the
// last 7 characters of the account (zero-filled) and "0".
QString CampoLivre(const QString& agencia, const QString& carteira, const QString& nosso11, const QString& conta);
// The species code of the CNAB 400 detail ("DM" 01, "NP" 02, "NS" 03, "CS" 04, "ND" 11,
// "DS" 12, "OU" 99, compared trimmed); any other kind is written as it is.
QString EspecieDetalhe400(const QString& especieDoc);
}  // namespace ZUZuBradescoForma

class TZUZuBancoBradesco : public TZUZuBancoClass {
public:
    explicit TZUZuBancoBradesco(TZUZuBanco* AOwner);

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
    // What a layout built on this one writes its own way.
    // The bank's name in the CNAB 400 header.
    virtual QString NomeBancoRemessa() const;
    // The two codes of positions 157-160 of the CNAB 400 detail; `dias` is the second
    // one as a number of days, or -1 when the field holds two codes.
    virtual QString InstrucaoDetalhe400(TZUZuTitulo* t, const QString& ocorrencia, int& dias);
    // The species code of positions 148-149 of the CNAB 400 detail.
    virtual QString EspecieDetalhe400(const QString& especieDoc);
    // Positions 322-366 of the CNAB 400 message record.
    virtual void CamposLivresMensagem400(FixedRecord& registro);
    // The occurrence code of a CNAB 400 return detail that decides how its reasons are read.
    virtual int CodigoOcorrenciaMotivos400(const QString& linha);
    // The payee check of a CNAB 240 return, from its file header.
    virtual void ValidarCedenteRetorno240(const QString& header);
};
