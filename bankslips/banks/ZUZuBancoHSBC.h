// Bank layout of collection type cobHSBC: bank 399, wallets CSB (nosso número on the
// payee's convênio) and CNR (three-character check digit, due date as day of the year).
// CNAB 400 remittance of CSB titles; CNAB 400 and CNAB 240 return files.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoHSBC : public TZUZuBancoClass {
public:
    explicit TZUZuBancoHSBC(TZUZuBanco* AOwner);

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
    void GerarRegistroTransacao400(TZUZuTitulo* ZUZuTitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    void LerRetorno400(QStringList& ARetorno) override;
    void LerRetorno240(QStringList& ARetorno) override;

    // The due date as the day of the year (three digits) and the last digit of the
    // year; "0000" for no date.
    QString MontarDataJuliana(const QDate& Data) const;

    enum class CarteiraHSBC { CSB, CNR, Invalida };
    // The wallet of a title: "CSB" or "1" (held as "001"), "CNR" or "2" (held as "002").
    static CarteiraHSBC TipoCarteira(const QString& carteira);
};
