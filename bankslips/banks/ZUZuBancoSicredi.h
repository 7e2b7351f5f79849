// Bank layout of collection type cobSicred: bank 748 (CNAB 400 and CNAB 240).
//
// The nosso número is the year of the document date, the generation code, five digits
// of the title's number and a check digit ("24/200123-5"); its nine digits go into the
// bar code and the remittance records. Reason codes of the return files are texts
// ("08", "A1", "XB"), so the text form of CodMotivoRejeicaoToDescricao is the one used.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/ZUZuBanco.h"

class TZUZuBancoSicredi : public TZUZuBancoClass {
public:
    explicit TZUZuBancoSicredi(TZUZuBanco* AOwner);

    QString CalcularDigitoVerificador(TZUZuTitulo* ZUZuTitulo) override;
    QString TipoDescontoToString(TZUZuTipoDesconto AValue) override;
    QString TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia) override;
    TZUZuTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia) override;
    using TZUZuBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, const QString& CodMotivo) override;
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
    QString CalcularNomeArquivoRemessa() override;

private:
    // The remittance code of an occurrence kind ("01" for a registration and any kind
    // the bank has no code for).
    static QString CodigoRemessa(TZUZuTipoOcorrencia tipo);
    // The nine digits of the nosso número: year, generation code, five digits, check digit.
    QString DigitosNossoNumero(TZUZuTitulo* t);
    // The year of the document date in two digits ("99" for a title without one).
    static QString AnoDocumento(TZUZuTitulo* t);
    // The last five digits of the title's nosso número; more significant digits are refused.
    QString SequenciaNossoNumero(TZUZuTitulo* t) const;
    // A return line's nosso número: the nine digits the remittance wrote give the title the
    // number it holds (the five-digit sequence, in the bank's width `tamanhoDoBanco`) and its
    // generation code; any other text (up to nine digits) is kept as the file says it.
    void LerNossoNumeroRetorno(TZUZuTitulo* t, const QString& campo, int tamanhoDoBanco);
};
