/*
 * Finds the lot behind a receivable or a contract. LeLoteDoLancamento asks the database for the
 * link row first and otherwise hands the document number to LeLoteDoDocumento, which reads fixed
 * character positions; the lot's ID and rate come from the link row alone. LeLoteDaNota takes the
 * ID straight out of a contract number, and the two message functions word the warning for a
 * number that names no lot.
 */
#include "data/lots/LoteDoDocumento.h"

#include <QSqlQuery>

#include "data/lots/uDMLoteamentoClient.h"
#include "data/uDMServer.h"

std::optional<LoteDoDocumento> LeLoteDoDocumento(const QString& numDocumento)
{
    const QString d = numDocumento;
    // The length is tested first because at(1) needs a second character; eight is the least that
    // reaches the lot number at index 7.
    if (d.size() < 8 || !d.at(1).isDigit()) return std::nullopt;
    LoteDoDocumento l;
    l.idEmpreendimento = d.at(1).digitValue();
    l.quadra = d.mid(4, 1).trimmed();
    l.numeroLote = d.mid(7, 3).trimmed();
    if (l.quadra.isEmpty() || l.numeroLote.isEmpty()) return std::nullopt;
    return l;
}

QString MensagemDocumentoSemLote(const QString& numDocumento)
{
    return QStringLiteral("Atenção...\nO Nº do Documento \"%1\" não identifica o Empreendimento, a Quadra e o Lote.")
        .arg(numDocumento.trimmed());
}

std::optional<LoteDoDocumento> LeLoteDoLancamento(int idLancamento, int idEmpresa, const QString& numDocumento)
{
    if (DMLoteamentoClient && DMServer && idLancamento > 0) {
        QSqlQuery q(DMServer->Conexao());
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // A failed read leaves the document number as the fallback.
        if (q.prepare(QStringLiteral(
                "select first 1 V.ID_LOTE, V.ID_EMPREENDIMENTO, L.QUADRA, L.LOTE_NUM, L.TAXA_FINANCIAMENTO from "
                "LT_LOTE_LANCAMENTO_A_RECEBER V left join LT_LOTE L on L.ID = V.ID_LOTE and L.ID_EMPRESA = "
                "V.ID_EMPRESA and L.ID_EMPREENDIMENTO = V.ID_EMPREENDIMENTO where V.ID_LANCAMENTO_A_RECEBER = ? "
                "and V.ID_EMPRESA = ?"))) {
            q.addBindValue(idLancamento);
            q.addBindValue(idEmpresa);
            if (q.exec() && q.next()) {
                // The left join keeps a link row whose lot row is gone: block and number then come
                // back empty and the rate 0, yet the lot counts as found.
                LoteDoDocumento l;
                l.idLote = q.value(0).toInt();
                l.idEmpreendimento = q.value(1).toInt();
                l.quadra = q.value(2).toString().trimmed();
                l.numeroLote = q.value(3).toString().trimmed();
                l.taxa = q.value(4).toDouble();
                l.doVinculo = true;
                return l;
            }
        }
    }
    return LeLoteDoDocumento(numDocumento);
}

std::optional<int> LeLoteDaNota(const QString& numNota)
{
    const QString lote = numNota.trimmed().mid(1, 5);
    if (lote.isEmpty()) return std::nullopt;
    // Checked digit by digit because toInt would also accept a sign; "100023" gives "00023", so
    // lot 23.
    for (const QChar c : lote)
        if (!c.isDigit()) return std::nullopt;
    return lote.toInt();
}

QString MensagemNotaSemLote(const QString& numNota)
{
    return QStringLiteral("Atenção...\nO Nº da Nota \"%1\" do contrato não identifica o Lote.").arg(numNota.trimmed());
}
