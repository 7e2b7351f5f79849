// The reads and the marking of the export of several receipts as one NF-e in the tax
// authority's TXT layout.
#include <QSqlError>
#include <QSqlQuery>

#include "data/uDMClient.h"
#include "data/uDMServer.h"

bool TDMClient::SelecionaCupomIntegraTXT(int pIDCupom)
{
    // The receipt with the cash flag of its own payment form.
    return AbreRascunho(*sds_Exec_2Camadas,
                        SqlFragment(QStringLiteral("select CU.*, F.TIPOAVISTA from CUPOMFISCAL CU "
                                                   "left join FORMAPAGAMENTO F on F.ID = CU.ID_FORMAPAGAMENTO "
                                                   "where CU.IDCUPOM = ? and CU.ID_EMPRESA = ?"),
                                    {pIDCupom, idEmpresa_DM}),
                        QStringLiteral("Cupom Integração TXT"));
}

bool TDMClient::SelecionaPaisID(int pID)
{
    return AbreRascunho(*sds_Con_2Camadas,
                        SqlFragment(QStringLiteral("select ID, CODIGO, NOME_PTBR from PAIS where ID = ?"), {pID}),
                        QStringLiteral("País"));
}

bool TDMClient::MarcarCupomIntegraTXT(int pIDCupom, const QString& sNumero, const QString& sSerie, QString& sErro)
{
    QSqlQuery q(server_->Conexao());
    // Only a receipt still in edition: two stations never export one receipt twice.
    const QString sql = QStringLiteral(
        "update CUPOMFISCAL set NUMERO = ?, SERIE = ?, XMLNFEGERADO = 'S', XMLNFEENVIADO = 'S', NFE_SITUACAO = 'I' "
        "where IDCUPOM = ? and ID_EMPRESA = ? and NFE_SITUACAO = 'E'");
    if (q.prepare(sql)) {
        q.addBindValue(sNumero);
        q.addBindValue(sSerie);
        q.addBindValue(pIDCupom);
        q.addBindValue(idEmpresa_DM);
        if (q.exec()) {
            if (q.numRowsAffected() == 1) return true;
            sErro = QStringLiteral("a venda %1 não está mais em digitação.").arg(pIDCupom);
            return false;
        }
    }
    const QString t = q.lastError().databaseText().trimmed();
    sErro = t.isEmpty() ? q.lastError().text() : t;
    return false;
}
