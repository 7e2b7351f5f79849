// Bank layout of collection type cobCaixaSicob: bank 104 in its SICOB arrangement
// (CNAB 400 and CNAB 240), the nosso número prefixed by wallet and the payee code
// in the form agency.operation.account-digit.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuCaixaEconomicaSICOB : public TZUZuBancoClass {
public:
    explicit TZUZuCaixaEconomicaSICOB(TZUZuBanco* AOwner);
    QString GetLocalPagamento() override;

    QString CalcularDigitoVerificador(TZUZuTitulo* ZUZuTitulo) override;
    int CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero = QString(),
                                     const QString& Convenio = QString()) override;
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

    // The check digit of the payee code, with the agency in front of it or without.
    QString CalcularDVCedente(TZUZuTitulo* ZUZuTitulo, bool UsaAgencia);
    // The nosso número with its wallet prefix.
    QString FormatarNossoNumero(TZUZuTitulo* ZUZuTitulo);

private:
    // The check digit of agency and account, the account in 8 digits or in 12.
    QString CalcularDVAgenciaConta(bool CurtaConta);
    // The numeric code of a wallet ("CS" 11, "CR" 12, "SR" 14, "DE" 41, any other 11).
    int CarteiraToCodigo(const QString& Carteira) const;
    // The first title of the list (the payee's check digits are given it), or null.
    TZUZuTitulo* PrimeiroTitulo() const;
};
