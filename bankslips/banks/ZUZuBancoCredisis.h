// Bank layout of collection type cobCrediSIS: bank 097. Built on the Banco do Brasil
// layout: the CNAB 400 remittance, both CNAB 400 readers and the occurrence tables are
// that layout's; the check digit, the printed nosso número (bank, check digit, agency,
// convênio and number), the bar code and the CNAB 240 records are its own.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/banks/ZUZuBancoBrasil.h"

class TZUZuBancoCredisis : public TZUZuBancoBrasil {
public:
    explicit TZUZuBancoCredisis(TZUZuBanco* AOwner);

    QString CalcularDigitoVerificador(TZUZuTitulo* ZUZuTitulo) override;
    int CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero = QString(),
                                     const QString& Convenio = QString()) override;
    QString TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia) override;
    TZUZuTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
    QString MontarCodigoBarras(TZUZuTitulo* ZUZuTitulo) override;
    QString MontarCampoNossoNumero(TZUZuTitulo* ZUZuTitulo) override;
    QString GerarRegistroHeader240(int NumeroRemessa) override;
    QString GerarRegistroTransacao240(TZUZuTitulo* ZUZuTitulo) override;
    QString GerarRegistroTrailler240(QStringList& ARemessa) override;
    void LerRetorno400(QStringList& ARetorno) override;
    void LerRetorno240(QStringList& ARetorno) override;

protected:
    QString NomeBancoHeader400() override;
    QString EspecieDetalhe400(const QString& especie) override;
    QString CodigoMulta400(TZUZuTitulo* ZUZuTitulo) override;
};
