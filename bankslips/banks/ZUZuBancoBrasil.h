// Bank layout of collection type cobBancoDoBrasil: bank 001. The nosso número is
// composed with the payee's convênio (4, 6 or 7 digits); the convênio length also
// chooses the bar-code free field, the CNAB 400 detail form and the return reader.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

#include <map>

// The occurrence texts of this bank's returns (CNAB 240 and CNAB 400, by occurrence code),
// which the layouts on its pattern share.
namespace ZUZuBancoBrasilTextos {
const std::map<int, QString>& Textos240();
const std::map<int, QString>& Textos400();
}  // namespace ZUZuBancoBrasilTextos

class TZUZuBancoBrasil : public TZUZuBancoClass {
public:
    explicit TZUZuBancoBrasil(TZUZuBanco* AOwner);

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
    QString MontarCampoCarteira(TZUZuTitulo* ZUZuTitulo) override;
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    QString GerarRegistroHeader240(int NumeroRemessa) override;
    void GerarRegistroTransacao400(TZUZuTitulo* ZUZuTitulo, QStringList& ARemessa) override;
    QString GerarRegistroTransacao240(TZUZuTitulo* ZUZuTitulo) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    QString GerarRegistroTrailler240(QStringList& ARemessa) override;
    void LerRetorno400(QStringList& ARetorno) override;
    void LerRetorno240(QStringList& ARetorno) override;

    // The nosso número composed with the convênio, as the bar code and the files carry it.
    QString FormatarNossoNumero(TZUZuTitulo* ZUZuTitulo);

protected:
    // What the layouts built on this one write differently in the CNAB 400 records:
    // the bank's name in the header, the species code and the fine code of a detail.
    virtual QString NomeBancoHeader400();
    virtual QString EspecieDetalhe400(const QString& especie);
    virtual QString CodigoMulta400(TZUZuTitulo* ZUZuTitulo);

    QString ExtrairNossoNumero(const QString& Convenio, const QString& Carteira, const QString& Linha);
    void LerRetorno400Convenio6(QStringList& ARetorno);
    void LerRetorno400Convenio7(QStringList& ARetorno);
    void LerRetorno400Comum(QStringList& ARetorno, bool convenio7);
    // A CNAB 400 detail's nosso número (`campo`: 064-080 of a long convênio's detail, 063-073
    // of a short one's): the composition with the convênio gives the title the sequence it was
    // registered with, at the layout's own width `tamanhoDoBanco` (the title's wallet's width
    // when 0); any other text is kept as the file says it.
    void LerNossoNumeroRetorno400(TZUZuTitulo* ZUZuTitulo, const QString& campo, bool convenio7, int tamanhoDoBanco);
    void LerRetorno400NossoNumeroComoOTitulo(TZUZuTitulo* ZUZuTitulo, const QString& sequencia, int tamanhoDoBanco);
    // Width of the title's stored nosso número (after the model padded it).
    int TamanhoNossoNumeroTitulo(TZUZuTitulo* ZUZuTitulo);
};
