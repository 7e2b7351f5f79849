// Bank layout of collection type cobBancoMercantil: bank 389 (CNAB 400 remittance only;
// CNAB 240 and the return files keep the base's not-implemented error).
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoMercantil : public TZUZuBancoClass {
public:
    explicit TZUZuBancoMercantil(TZUZuBanco* AOwner);

    QString CalcularDigitoVerificador(TZUZuTitulo* ZUZuTitulo) override;
    TZUZuTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
    QString MontarCodigoBarras(TZUZuTitulo* ZUZuTitulo) override;
    QString MontarCampoNossoNumero(TZUZuTitulo* ZUZuTitulo) override;
    QString MontarCampoCodigoCedente(TZUZuTitulo* ZUZuTitulo) override;
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(TZUZuTitulo* ZUZuTitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;

    // The payee's modality when it has two characters, else "22".
    QString Modalidade() const;
    // Agency, modality, wallet, nosso número and its check digit (15 characters when
    // the wallet has two).
    QString BlocoNossoNumero(TZUZuTitulo* ZUZuTitulo);
};
