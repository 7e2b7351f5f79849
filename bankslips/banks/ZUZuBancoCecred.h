// Bank layout of collection type cobBancoCECRED: bank 085. The nosso número is the
// payee's account with its digit (8) followed by the title's sequence (9); CNAB 240
// with segments P, Q and, for a title with interest or a fine, R; CNAB 400 with record
// "7" and the fine record "5"; readers of both.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"
#include "platform/Money.h"

class TZUZuBancoCecred : public TZUZuBancoClass {
public:
    explicit TZUZuBancoCecred(TZUZuBanco* AOwner);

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

private:
    // The 17 digits: account and its digit (8), then the title's sequence (9).
    QString MontarNossoNumeroCompleto(TZUZuTitulo* ZUZuTitulo);
    // A return's nosso número: the seventeen digits of the payee's account followed by the
    // sequence, as the remittance wrote them, give the title the sequence it was registered
    // with; any other text is read as the file says it.
    void LerNossoNumeroRetorno(TZUZuTitulo* ZUZuTitulo, const QString& campo);

protected:
    int32_t fCountRegR = 0;  // CNAB 240 segments R since the last header
    Money fValorTotalDocs;  // CNAB 240 total since the last header
    int32_t fRegistrosLote = 0;  // CNAB 240 segments written since the last header
};
