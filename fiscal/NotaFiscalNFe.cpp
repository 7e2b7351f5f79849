/*
 * Gives an NF-e note its number, splits and cleans access keys, and marks correction letters as
 * sent. NumeraNota opens a transaction, or joins the caller's, and numeraUmaVez works inside it so
 * that the sequence and the note change together. The letter calls go to shared routines with this
 * note's table and key column.
 */
#include "fiscal/NotaFiscalNFe.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>

#include "data/TomaRegistro.h"
#include "data/Transacao.h"
#include "data/fiscal/SequenciaNFe.h"
#include "data/sales/VendasComum.h"
#include "platform/Exceptions.h"
#include "sales/rules/NFCupomFiscal.h"
#include "sales/rules/NFCupomRotinas.h"

namespace NotaFiscalNFe {

namespace vc = vendas_comum;

namespace {

// Needs a transaction around it: when it throws, the number just taken from the sequence is
// dropped only because the caller has not committed.
NumeroNota numeraUmaVez(QSqlDatabase db, int idEmpresa, int idNota, const QString& serie)
{
    NumeroNota r;
    r.serie = SequenciaNFe::Serie(serie);
    r.numero = NFCupomRotinas::FormataNumero(SequenciaNFe::TomaProximo(db, idEmpresa, r.serie));
    // Only a note still without a number takes one: another station may have numbered (and sent)
    // it since this station read it; then nothing is recorded, not even the sequence's number.
    const int n = vc::Executa(db, QStringLiteral("update NOTAFISCAL set NUMERO = ?, SERIE = ? where ID = ? and ID_EMPRESA = ? "
                                                 "and coalesce(trim(NUMERO), '') = ''"),
                              {r.numero, r.serie, idNota, idEmpresa});
    // Zero rows means the note is gone, belongs to another company or already has a number.
    if (n != 1) throw ENotaAlterada(TomaRegistro::TextoRegistroAlterado());
    return r;
}

}  // namespace

NumeroNota NumeraNota(QSqlDatabase db, int idEmpresa, int idNota, const QString& serie)
{
    // A conflict here goes straight to the caller, since rolling back for another try would also
    // undo the caller's earlier work.
    if (TTransacao::Ativa(db)) {
        TTransacao t(db);
        NumeroNota r = numeraUmaVez(db, idEmpresa, idNota, serie);
        t.Commit();
        return r;
    }
    constexpr int kTentativas = 50;
    for (int i = 1;; ++i) {
        TTransacao t(db);
        try {
            NumeroNota r = numeraUmaVez(db, idEmpresa, idNota, serie);
            t.Commit();
            return r;
        } catch (const SequenciaNFe::EConflitoSequencia&) {
            t.Rollback();
            if (i >= kTentativas) throw;
        }
        // Waits 5 to 24 ms with the transaction already rolled back, so that colliding stations
        // drift apart; the 50th conflict is rethrown instead.
        QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
    }
}

QString SituacaoPorCStat(int cStat) { return NFCupomRotinas::SituacaoPorCStat(cStat); }

QPair<QString, QString> DivideChave(const QString& chave)
{
    QString k = chave.trimmed();
    // The prefix ("NFe") is not part of the key.
    while (!k.isEmpty() && !k.at(0).isDigit()) k.remove(0, 1);
    if (k.isEmpty()) return {QString(), QString()};
    return {k.left(k.size() - 1), k.right(1)};
}

QString ChaveReferenciada(const QString& chaveDaLista)
{
    QString digitos;
    for (const QChar c : chaveDaLista)
        if (c.isDigit()) digitos += c;
    // 43 digits, a dash and the check digit leave 44; one digit short gives an empty result.
    return digitos.size() == 44 ? digitos : QString();
}

namespace {
const NFCupomFiscal::CartasDoDocumento kCartasNota{QStringLiteral("NOTAFISCAL_CCE"), QStringLiteral("ID_NOTA")};
}  // namespace

void MarcaCartaEnviada(QSqlDatabase db, int idNota, int idEmpresa, int numero, const QString& protocolo,
                       const QString& resposta)
{
    NFCupomFiscal::MarcaCartaEnviadaEm(db, kCartasNota, idNota, idEmpresa, numero, protocolo, resposta);
}

bool CartaEnviada(QSqlDatabase db, int idNota, int idEmpresa, int numero)
{
    return NFCupomFiscal::CartaEnviadaEm(db, kCartasNota, idNota, idEmpresa, numero);
}

}  // namespace NotaFiscalNFe
