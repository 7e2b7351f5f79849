// Bank layout of collection type cobBancoDaAmazonia: bank 003. The nosso número has
// 20 positions in wallet "001" and 16 or 10 in the others, by the convênio's length;
// CNAB 240 remittance and return, CNAB 400 return in two forms by the convênio's
// length (the CNAB 400 remittance is refused), and its own remittance file name.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoAmazonia : public TZUZuBancoClass {
public:
    explicit TZUZuBancoAmazonia(TZUZuBanco* AOwner);

    QString CalcularDigitoVerificador(TZUZuTitulo* ZUZuTitulo) override;
    int CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero = QString(),
                                     const QString& Convenio = QString()) override;
    QString TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia) override;
    TZUZuTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia) override;
    using TZUZuBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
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
    QString CalcularNomeArquivoRemessa() override;

private:
    QString FormatarNossoNumero(TZUZuTitulo* ZUZuTitulo);
    int CalcularRestoNossoNumero(const QString& texto);
    void LerRetorno400Convenio6(QStringList& ARetorno);
    void LerRetorno400Convenio7(QStringList& ARetorno);
    void LerRetorno400Comum(QStringList& ARetorno, bool convenio7);
};
