/*
 * Saves and deletes batches of receivables that a bank pays in advance. Grava adds up the marked
 * titles in memory and then writes the header, the items and the titles' ANTECIPADO flags in one
 * transaction; Exclui takes all three back. Both release titles through LiberaTitulos, which finds
 * them by the batch's item rows and so has to run before those rows are deleted. Each failure is
 * thrown and leaves before the commit. The condition that offers titles to the user also guards
 * the flagging, so the two cannot drift apart.
 */
#include "finance/AntecipacaoReceber.h"


#include "data/uLog.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"

namespace antecipacaoreceber_impl {

int EmpresaAnt() { return DMClient ? DMClient->idEmpresa_DM : 0; }

void ExecutaAnt(const QString& sql, const QVariantList& valores, const QString& rotulo)
{
    // Turns a false result into an exception, so that a failed statement leaves the caller's
    // transaction before its commit.
    if (!DMClient2->Executa(sql, valores, rotulo)) throw EDatabaseError(rotulo);
}

// Marks the title anticipated while it is still one the list offers (the company's, not
// flagged, still owing): the rows changed (0 when another station anticipated or received it
// since the list was read). Prepared once for the batch's transaction.
int MarcaAntecipado(int idLancamento)
{
    // The alias has to match the r of the update below. The fragment starts with " and ", so it is
    // joined straight to the where clause, and its values follow the id.
    const SqlFragment livre = AntecipacaoReceber::CondicaoTitulosLivres(QStringLiteral("r"));
    return DMClient2->ExecutaContando(
        QStringLiteral("update LANCAMENTO_A_RECEBER r set r.ANTECIPADO = 'S' where r.ID = ?") + livre.sql,
        QVariantList{idLancamento} + livre.values);
}

// Amounts and rates are bound as text with two decimals, rounded half up.
QString Sql2Ant(Money m) { return m.roundedHalfUp(2).toSqlText(2); }

// Frees the titles of batch `lote` that no other anticipation holds.
void LiberaTitulos(int lote)
{
    // The batch number is bound twice, first to pick the batch's items and then to leave that
    // batch out of the search for other holders. A title held by batches 5 and 7 keeps its flag
    // when 5 is released.
    ExecutaAnt(QStringLiteral("update LANCAMENTO_A_RECEBER r set r.ANTECIPADO = 'N' where r.ID_EMPRESA = ? and r.ID in "
                              "(select i.ID_LANCAMENTO_A_RECEBER from LANCAMENTO_A_RECEBER_ANT i "
                              "where i.ID_LANCAMENTO_ANTECIPACAO = ?) and not exists (select 1 from LANCAMENTO_A_RECEBER_ANT o "
                              "where o.ID_LANCAMENTO_A_RECEBER = r.ID and o.ID_LANCAMENTO_ANTECIPACAO <> ?)"),
               {EmpresaAnt(), lote, lote}, QStringLiteral("Lançamento A Receber Antecipado"));
}

}  // namespace antecipacaoreceber_impl

namespace AntecipacaoReceber {

using namespace antecipacaoreceber_impl;

int Dias(const QDate& vencimento, const QDateTime& quando) { return TDMClient2::DiasAntecipacao(vencimento, quando); }

Money Juros(int dias, Money taxaMensal, Money valor)
{
    // The rate is a percentage for a month of 30 days, hence the divisor 30 × 100 = 3000. Dividing
    // after the products and rounding once at the end avoids adding up rounding errors: 15 days at
    // 3% on 200.00 give 3.00.
    return (Money(dias) * taxaMensal * valor / Money(3000)).roundedHalfUp(2);
}

// The text begins with " and ", so it must follow an existing condition, and it carries one bound
// value, the company. A title whose flag is null counts as not flagged.
SqlFragment CondicaoTitulosLivres(const QString& a)
{
    // Open by the one balance rule: an instalment still owing its other charges or collection fees
    // is still a title.
    return SqlFragment(QStringLiteral(" and ") + a + QStringLiteral(".ID_EMPRESA = ? and coalesce(") + a
                           + QStringLiteral(".ANTECIPADO, 'N') <> 'S' and ") + TDMClient2::SqlSaldoReceber(a)
                           + QStringLiteral(" > 0"),
                       {EmpresaAnt()});
}

Resultado Grava(const Lote& lote, const QList<Titulo>& marcados)
{
    const int empresa = EmpresaAnt();
    const int usuario = DMClient->IDUsuario;
    Resultado r;
    // The interest is rounded title by title, and the items below use the same calculation, so the
    // header's total equals the sum of its items to the cent.
    for (const Titulo& t : marcados) {
        ++r.quantidade;
        r.total += t.saldo;
        r.juros += Juros(Dias(t.vencimento, lote.quando), lote.taxa, t.saldo);
    }
    TTransacao tr(DMServer);
    r.id = lote.id;
    if (r.id == 0) {
        r.id = DMServer->GenID(QStringLiteral("LANCAMENTO_ANTECIPACAO"));
        // A number of 0 or less is taken as a failed draw and stops the batch before anything is
        // inserted.
        if (r.id <= 0) throw EDatabaseError(QStringLiteral("Gerador de LANCAMENTO_ANTECIPACAO"));
        // The cost of sending is stored as given, for one title; it enters neither the total of
        // the titles nor the interest.
        ExecutaAnt(QStringLiteral("insert into LANCAMENTO_ANTECIPACAO (ID, ID_BANCO_CONTA, ID_EMPRESA, ID_USUARIO, "
                                  "DATA_MARCADO_ANTECIPADO, REMESSA_ENVIADA, DATA_ENVIO, TAXA_JUROS, VALOR_EMISSAO_TITULO, "
                                  "QUANTIDADE_TITULOS, TOTAL_TITULOS, TOTAL_TITULOS_JUROS) "
                                  "values (?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?, ?)"),
                   {r.id, lote.idConta, empresa, usuario, lote.quando, lote.quando, Sql2Ant(lote.taxa),
                    Sql2Ant(lote.custoEnvio), r.quantidade, Sql2Ant(r.total), Sql2Ant(r.juros)},
                   QStringLiteral("Lançamento Antecipação"));
        GravaLogDaUnidade(usuario, QStringLiteral("I"), QStringLiteral("Lancamento_antecipacao"), Clock::Now(),
                          QStringLiteral("ID Inseridos: ID:") + QString::number(r.id));
    } else {
        // Editing: the batch's items are replaced by the marked titles.
        LiberaTitulos(r.id);
        // LiberaTitulos has just used these rows to find the titles, so they may go now. A title
        // that stays in the batch was released with the others, which is what lets MarcaAntecipado
        // accept it again below.
        ExecutaAnt(QStringLiteral("delete from LANCAMENTO_A_RECEBER_ANT where ID_LANCAMENTO_ANTECIPACAO = ?"), {r.id},
                   QStringLiteral("Lançamento Antecipação Itens"));
        // Deleted at another station since it was opened: its titles are not taken by a batch
        // that is no longer there.
        const QString rotulo = QStringLiteral("Lançamento Antecipação");
        const quint64 erros = TDMClientBase::ErrosReportados();
        // REMESSA_ENVIADA is not among the columns, so an edited batch keeps the state it had.
        if (!DMClient2->ExecutaAlterando(QStringLiteral("update LANCAMENTO_ANTECIPACAO set ID_BANCO_CONTA = ?, ID_USUARIO = ?, "
                                                        "DATA_MARCADO_ANTECIPADO = ?, DATA_ENVIO = ?, TAXA_JUROS = ?, "
                                                        "VALOR_EMISSAO_TITULO = ?, QUANTIDADE_TITULOS = ?, TOTAL_TITULOS = ?, "
                                                        "TOTAL_TITULOS_JUROS = ?, DATA_ALT = ? where ID = ? and ID_EMPRESA = ?"),
                                         {lote.idConta, usuario, lote.quando, lote.quando, Sql2Ant(lote.taxa),
                                          Sql2Ant(lote.custoEnvio), r.quantidade, Sql2Ant(r.total), Sql2Ant(r.juros),
                                          Clock::Now(), r.id, empresa},
                                         rotulo)) {
            // The update gives false both when it fails and when no row matches; a changed error
            // count means it failed, an unchanged one that the batch is gone.
            if (TDMClientBase::ErrosReportados() != erros) throw EDatabaseError(rotulo);
            throw EDatabaseError(QStringLiteral("A antecipação ID %1 não foi encontrada (excluída em outra estação); nada foi alterado.")
                                     .arg(r.id));
        }
        GravaLogDaUnidade(usuario, QStringLiteral("U"), QStringLiteral("Lancamento_antecipacao"), Clock::Now(),
                          QStringLiteral("ID Alterado: ID:") + QString::number(r.id));
    }
    // New and edited batches meet here, with the header already stored under r.id. The item is
    // inserted before its title is flagged; when the flag does not change exactly one row, the
    // exception drops this item together with the header and the titles already taken.
    for (const Titulo& t : marcados) {
        ExecutaAnt(QStringLiteral("insert into LANCAMENTO_A_RECEBER_ANT (ID_EMPRESA, ID_LANCAMENTO_A_RECEBER, "
                                  "ID_LANCAMENTO_ANTECIPACAO, NOSSO_NUMERO, VALOR_JUROS, VALOR_TITULO) values (?, ?, ?, 0, ?, ?)"),
                   {empresa, t.idLancamento, r.id, Sql2Ant(Juros(Dias(t.vencimento, lote.quando), lote.taxa, t.saldo)),
                    Sql2Ant(t.saldo)},
                   QStringLiteral("Erro Insert SQL"));
        // A title another station anticipated or received since the list was read is not taken.
        if (MarcaAntecipado(t.idLancamento) != 1)
            throw ETituloAlterado(QStringLiteral("O título ID %1 foi antecipado ou recebido em outra estação; confira a lista e "
                                                "repita a operação.")
                                     .arg(t.idLancamento));
    }
    tr.Commit();
    return r;
}

void Exclui(int idLote)
{
    const int empresa = EmpresaAnt();
    // This check comes before any change because the titles' items are deleted by batch number
    // alone: a batch that is gone or belongs to another company must stop here.
    const QVariant n = DMClient2->ConsultaValor(
        QStringLiteral("select count(*) from LANCAMENTO_ANTECIPACAO where ID = ? and ID_EMPRESA = ?"), {idLote, empresa},
        QStringLiteral("Lançamento Antecipação"));
    if (n.isNull() || n.toInt() != 1) throw EDatabaseError(QStringLiteral("Nenhum registro a ser Excluido."));
    TTransacao tr(DMServer);
    // The titles are found through the items, so they are released before the items are deleted;
    // the header goes last.
    LiberaTitulos(idLote);
    ExecutaAnt(QStringLiteral("delete from LANCAMENTO_A_RECEBER_ANT where ID_LANCAMENTO_ANTECIPACAO = ?"), {idLote},
               QStringLiteral("Lançamento Antecipação Itens"));
    ExecutaAnt(QStringLiteral("delete from LANCAMENTO_ANTECIPACAO where ID = ? and ID_EMPRESA = ?"), {idLote, empresa},
               QStringLiteral("Lançamento Antecipação"));
    // The audit row is written before the commit, as part of the same run of steps, so a failure
    // in it also stops the deletion.
    GravaLogDaUnidade(DMClient->IDUsuario, QStringLiteral("D"), QStringLiteral("Lancamento_antecipacao"), Clock::Now(),
                      QStringLiteral("ID:") + QString::number(idLote) + QStringLiteral(" | "));
    tr.Commit();
}

}  // namespace AntecipacaoReceber
