// Bank layout of collection type cobBanese: bank 047, the twin of the Banestes layout
// (same CNAB 400 records, return reader and code tables) with a key of other parts, one
// nosso-número check digit, CNAB 240 remittance (segments P, Q and R per title) and the
// CNAB 240 return reader (segments T, U and W).
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/banks/ZUZuBancoBanestes.h"
#include "platform/Money.h"

class TZUZuBancoBanese : public TZUZuBancoBanestes {
public:
    explicit TZUZuBancoBanese(TZUZuBanco* AOwner);

    QString CalcularDigitoVerificador(TZUZuTitulo* ZUZuTitulo) override;
    QString MontarCampoNossoNumero(TZUZuTitulo* ZUZuTitulo) override;
    QString MontarCampoCodigoCedente(TZUZuTitulo* ZUZuTitulo) override;
    QString GerarRegistroHeader240(int NumeroRemessa) override;
    QString GerarRegistroTransacao240(TZUZuTitulo* ZUZuTitulo) override;
    QString GerarRegistroTrailler240(QStringList& ARemessa) override;
    void LerRetorno240(QStringList& ARetorno) override;

    // The key: agency, account with its digit, nosso número and "047", with two check digits.
    QString CalcularCampoASBACE(TZUZuTitulo* ZUZuTitulo) override;
    // The channel through which a paid title was settled; empty for an unknown code.
    static QString CodigoLiquidacao_Descricao(int CodLiquidacao);

protected:
    QString CampoNossoNumero400(TZUZuTitulo* ZUZuTitulo) override;
    int TamanhoNossoNumeroRetorno400() const override { return 9; }

    Money fValorTotalDocs;  // CNAB 240 batch total
    int fQtRegLote = 0;  // CNAB 240 batch segments (three per title)
    int fRegLote = 0;  // CNAB 240 batch titles
};
