// Bank layout of collection type cobBRB: bank 070. The bar code and the printed nosso
// número come from the bank's ASBACE key; the remittance is the bank's own file (a
// 39-character header carrying the count of lines and one 400-character detail per
// title, no trailer) and the return file has 400 columns. No CNAB 240.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoBRB : public TZUZuBancoClass {
public:
    explicit TZUZuBancoBRB(TZUZuBanco* AOwner);

    TZUZuTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString MontarCodigoBarras(TZUZuTitulo* ZUZuTitulo) override;
    QString MontarCampoNossoNumero(TZUZuTitulo* ZUZuTitulo) override;
    QString MontarCampoCodigoCedente(TZUZuTitulo* ZUZuTitulo) override;
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(TZUZuTitulo* ZUZuTitulo, QStringList& ARemessa) override;
    void LerRetorno400(QStringList& ARetorno) override;
    int LarguraRegistroRemessa(int numeroLinha, int larguraDoLayout) const override;

    // The 25-digit key: "000", agency, account and digit, modality, the title's
    // six-digit sequence (the last six digits of NossoNumero), "070" and two check digits.
    QString MontarChaveASBACE(TZUZuTitulo* ZUZuTitulo);
    QString CalculaDigitosChaveASBACE(const QString& ChaveASBACESemDigito) const;

private:
    // The payee's part of the key: "000", agency, account and its digit.
    QString ChaveDoCedente();
    // A return's nosso-número field: the twelve characters the remittance wrote (modality, the
    // six-digit sequence, "070" and this payee's key digits) give back the title's sequence;
    // any other text is kept as read.
    QString NossoNumeroDoRetornoBRB(const QString& campo);
};
