// Bank layout of collection type cobUnicredRS: Unicred, bank 091 (CNAB 400). It is the
// Unicred ES layout with a check digit over wallet and number, its own detail record
// with a protest instruction, a message record, and the payee's agency and account
// checked by the common return check.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/banks/ZUZuBancoUnicredES.h"

class TZUZuBancoUnicredRS : public TZUZuBancoUnicredES {
public:
    explicit TZUZuBancoUnicredRS(TZUZuBanco* AOwner);

    QString CalcularDigitoVerificador(TZUZuTitulo* ZUZuTitulo) override;
    TZUZuTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
    QString MontarCampoNossoNumero(TZUZuTitulo* ZUZuTitulo) override;
    void GerarRegistroTransacao400(TZUZuTitulo* ZUZuTitulo, QStringList& ARemessa) override;

protected:
    QString ComplementoHeader400() const override;
    void ConferirCedenteRetorno(const QString& codigoEmpresa, const QString& agencia, const QString& conta) override;

private:
    // The type-2 record of the title's second to fifth message lines; empty when the
    // title has fewer than two lines.
    QString MontarRegistroMensagem(TZUZuTitulo* t, const DadosDetalhe& p, int sequencia);
};
