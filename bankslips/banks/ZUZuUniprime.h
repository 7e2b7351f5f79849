// Bank layout of collection type cobUniprime: bank 099. It is the Bradesco layout with
// the bank's own number and name, its species codes, instructions and message record,
// a strict occurrence code in the CNAB 400 return, the payee checked by inscription in
// the CNAB 240 return, four reason texts of its own, and no CNAB 240 remittance.
#pragma once

#include <cstdint>
#include <QString>

#include "bankslips/banks/ZUZuBancoBradesco.h"

class TZUZuUniprime : public TZUZuBancoBradesco {
public:
    explicit TZUZuUniprime(TZUZuBanco* AOwner);

    using TZUZuBancoBradesco::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
    QString GerarRegistroHeader240(int NumeroRemessa) override;
    QString GerarRegistroTransacao240(TZUZuTitulo* ZUZuTitulo) override;
    QString GerarRegistroTrailler240(QStringList& ARemessa) override;

protected:
    QString NomeBancoRemessa() const override;
    QString InstrucaoDetalhe400(TZUZuTitulo* t, const QString& ocorrencia, int& dias) override;
    QString EspecieDetalhe400(const QString& especieDoc) override;
    void CamposLivresMensagem400(FixedRecord& registro) override;
    int CodigoOcorrenciaMotivos400(const QString& linha) override;
    void ValidarCedenteRetorno240(const QString& header) override;
};
