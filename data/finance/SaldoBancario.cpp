/*
 * Answers balance questions about a bank account and keeps its stored daily balances in step with
 * its statement. The work on the balances is done by the client data module DMClient2; these
 * functions order the dates, build the account condition and choose the period. Without that
 * module the balances read as zero and the writes return false. Removing an entry ends in
 * Recalcula for the entry's day.
 */
#include "data/finance/SaldoBancario.h"

#include "data/SqlFragment.h"
#include "data/finance/ChequesComum.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"

#include <QSqlError>
#include <QSqlQuery>

namespace saldo_bancario {

// A dataset without the field gives an invalid QVariant instead of an error.
QVariant valorDoCampo(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->Value() : QVariant();
}

}  // namespace saldo_bancario

namespace SaldoBancario {

Money SaldoAtual(int idConta) { return DMClient2 ? DMClient2->PegaSaldoConta(idConta) : Money(); }

Money SaldoDia(int idConta, const QDate& dia) { return DMClient2 ? DMClient2->PegaSaldoContaDia(idConta, dia) : Money(); }

Money SaldoAnterior(int idConta, const QDate& dia)
{
    return DMClient2 ? DMClient2->SelecionaUltimoSaldoContaDia(idConta, dia) : Money();
}

QDate Menor(const QDate& a, const QDate& b)
{
    if (!a.isValid()) return b;
    if (!b.isValid()) return a;
    return a < b ? a : b;
}

QDate Maior(const QDate& a, const QDate& b)
{
    if (!a.isValid()) return b;
    if (!b.isValid()) return a;
    return a < b ? b : a;
}

bool Recalcula(int idConta, int idEmpresa, const QDate& inicio, const QDate& fim, bool soConciliados, bool progresso)
{
    if (!DMClient2 || !inicio.isValid() || !fim.isValid()) return false;
    const QDate de = Menor(inicio, fim), ate = Maior(inicio, fim);
    SqlFragment condicao(QStringLiteral(" and bc.ID = ? and bc.ID_EMPRESA = ?"), {idConta, idEmpresa});
    // Appended as plain text: it has no placeholder, so the two bound values keep their positions.
    if (soConciliados) condicao.sql += QStringLiteral(" and bce.CONCILIADO = 'S'");

    // The account is rebuilt even when the period has no entries left: it then keeps no
    // balance there, and the later days lose what the removed entries gave them.
    return DMClient2->GravaSaldoContaDia(de, ate, condicao, progresso, idConta);
}

bool ExcluiLancamento(int idExtrato, int idEmpresa)
{
    if (!DMClient2 || !DMServer) return false;
    QSqlQuery e(DMServer->Conexao());
    e.prepare(QStringLiteral("select ID_BANCO_CONTA, DATA from BANCO_CONTA_EXTRATO where ID = ?"));
    e.addBindValue(idExtrato);
    if (!e.exec()) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Excluir Extrato Banco"), e.lastError().text());
        return false;
    }
    // Account and day are read before the delete, because afterwards the row that names them is
    // gone.
    if (!e.next()) return true;
    const int conta = e.value(0).toInt();
    const QDate dia = e.value(1).toDate();
    e.finish();
    // The recompute comes second, since it has to read the statement without the entry; a failed
    // delete skips it.
    return DMClient2->Excluir_Banco_Extrato(idExtrato) && Recalcula(conta, idEmpresa, dia, dia);
}

void GaranteNomeBanco(TClientDataSet& contas)
{
    // The field itself marks the work as done, so a second call does not chain the handler twice.
    if (contas.FindField(QStringLiteral("lookupBanco")) || !DMClient2) return;
    const bool aberto = contas.Active();
    if (aberto) contas.Close();
    contas.AddCalcField(QStringLiteral("lookupBanco"), TFieldType::ftString, 100)
        .SetDisplayLabel(QStringLiteral("Banco"));
    // The handler already set is kept and runs first; replacing it would leave the other
    // calculated fields empty.
    auto anterior = contas.OnCalcFields;
    contas.OnCalcFields = [anterior](TClientDataSet& ds) {
        if (anterior) anterior(ds);
        if (!DMClient2) return;
        ds.FieldByName(QStringLiteral("lookupBanco"))
            .SetValue(cheques_comum::Procura(*DMClient2, QStringLiteral("cdsChqLookBanco"),
                                             QStringLiteral("select ID, CODIGO, NOME from BANCO"), QStringLiteral("ID"),
                                             {saldo_bancario::valorDoCampo(ds, "ID_BANCO")}, QStringLiteral("NOME")));
    };
    if (aberto) contas.Open();
}


}  // namespace SaldoBancario
