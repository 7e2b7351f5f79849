// Bank layout of collection type cobUnicredES: Unicred, bank 136 (CNAB 400). The
// nosso-número check digit may be "P"; the slip and the remittance show it, while the
// bar code, which holds digits only, carries "0" in its place.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoUnicredES : public TZUZuBancoClass {
public:
    explicit TZUZuBancoUnicredES(TZUZuBanco* AOwner);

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
    void GerarRegistroTransacao400(TZUZuTitulo* ZUZuTitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    void LerRetorno400(QStringList& ARetorno) override;

protected:
    // What the detail record of a title is built from.
    struct DadosDetalhe {
        QString nossoNumero;  // as written: zeros when the bank numbers the slip
        QString digito;       // "0" to "9" or "P"
        int64_t agencia = 0;  // 5 positions
        int64_t conta = 0;    // 7 positions
        int64_t carteira = 0; // 3 positions
        QString ocorrencia;   // movement code
        QString tipoSacado;   // "01", "02" or "99"
        QDate dataDesconto;   // unset before 2000
    };
    DadosDetalhe PrepararDetalhe(TZUZuTitulo* t);
    // The movement code of an occurrence kind.
    static QString CodigoMovimento(TZUZuTipoOcorrencia tipo);
    // The one-character payee digits of the detail record; a longer one is refused.
    QString DigitoUnico(const QString& digito, const QString& descricao) const;

    // Positions 108-110 of the CNAB 400 header.
    virtual QString ComplementoHeader400() const;
    // The payee checks of a return (while the payee is not read from the file).
    virtual void ConferirCedenteRetorno(const QString& codigoEmpresa, const QString& agencia, const QString& conta);

private:
    // A CNAB 400 return detail's nosso número (071-081).
    void LerNossoNumeroRetorno400(TZUZuTitulo* ZUZuTitulo, const QString& campo);
    static QString DefinirCodigoDesconto(TZUZuTitulo* t);
    static QString DefinirCodigoMora(TZUZuTitulo* t);
    static QString DefinirCodigoMulta(TZUZuTitulo* t);
    static QString DefinirCodigoOcorrencia(TZUZuTitulo* t);
};
