/*
 * Records what happens to a customer's cheque after it is received: passing it on, its return, the
 * payments made on a returned cheque and the undoing of each. The pass-on and return operations
 * run through one transaction wrapper: they take the cheque only while its flags still allow the
 * step, write the detail row and its audit entry, and set the flag last. A payment is checked with
 * Confere and then written by Grava, which opens its own transaction, locks the return row and
 * tests the balance again. Stored totals feed the balance, and the balance decides the settled
 * mark, so totals are recalculated before the mark is set.
 */
#include "finance/ChequesRecebidos.h"

#include "data/ErroBanco.h"
#include "data/TomaRegistro.h"
#include "data/finance/ParcelasVenda.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/finance/ChequesComum.h"
#include "data/uLog.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/finance/SaldoBancario.h"
#include "finance/uCadBancoContaExtrato.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/uParamRelDinamico.h"
#include "shell/uSenhaMaster.h"

namespace chequesrecebidos_impl {

// Without a client data module the company is 0, and the statements below filter on that value.
int EmpresaChq() { return DMClient ? DMClient->idEmpresa_DM : 0; }
int UsuarioChq() { return DMClient ? DMClient->IDUsuario : 0; }

void AvisoChq(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\n") + texto);
}

// Amounts are rounded half up to cents before they become SQL text: 10.005 is stored as 10.01.
QString Sql2Chq(Money m) { return m.roundedHalfUp(2).toSqlText(2); }

void ExecutaChq(const QString& sql, const QVariantList& valores, const QString& rotulo)
{
    // Turns a false result into an exception, so that a failed statement leaves the transaction
    // block before its commit.
    if (!DMClient2->Executa(sql, valores, rotulo)) throw EDatabaseError(rotulo);
}

void LogChq(const QString& acao, const QString& tabela, const QString& texto)
{
    GravaLogDaUnidade(UsuarioChq(), acao, tabela, Clock::Now(), texto);
}

// The one row of a statement as "NAME:value | " pairs (the audit text of a deletion);
// empty when there is none.
QString TextoDaLinhaChq(const QString& sql, const QVariantList& valores, int colunas = -1)
{
    QSqlQuery q(DMServer->Conexao());
    // High precision makes the driver deliver numerics as text, so the audit shows the stored
    // digits and not a rounded double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    // A failed query gives the same empty text as a missing row; the caller cannot tell them apart
    // and goes on with an empty audit text.
    if (!q.exec() || !q.next()) return QString();
    const QSqlRecord r = q.record();
    // A negative `colunas` means all columns; a larger number than the row has is cut to the row's
    // count.
    const int n = colunas < 0 ? r.count() : std::min(colunas, r.count());
    QString texto;
    for (int i = 0; i < n; ++i) {
        // Dates are written day first and byte arrays are read as UTF-8 text; other types use
        // their plain string form, and a null becomes an empty value after the colon.
        const QVariant v = r.value(i);
        QString s;
        if (v.metaType().id() == QMetaType::QDate) s = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else if (v.metaType().id() == QMetaType::QByteArray) s = QString::fromUtf8(v.toByteArray());
        else s = v.toString();
        texto += r.fieldName(i) + QStringLiteral(":") + s + QStringLiteral(" | ");
    }
    return texto;
}

bool ExisteChq(const QString& tabela, int idCheque)
{
    // The table name is put into the statement as text because it cannot be bound; callers pass
    // fixed names.
    const QVariant n = DMClient2->ConsultaValor(
        QStringLiteral("select count(*) from %1 where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ?").arg(tabela),
        {idCheque, EmpresaChq()}, QStringLiteral("Cheque Cliente ") + tabela);
    // A null answer counts as "no row", which sends the caller down its insert branch.
    return !n.isNull() && n.toInt() > 0;
}

// Sets one flag of the cheque; raises when the cheque is not there.
void MarcaChq(int idCheque, const char* coluna, bool sim)
{
    const QString rotulo = QStringLiteral("Atualiza Cheque Cliente");
    QSqlQuery q(DMServer->Conexao());
    // The column name is also inserted as text, so it must come from a literal in the code.
    q.prepare(QStringLiteral("update CHEQUE_EXTERNO set %1 = ? where ID = ? and ID_EMPRESA = ?").arg(QString::fromLatin1(coluna)));
    q.addBindValue(sim ? QStringLiteral("S") : QStringLiteral("N"));
    q.addBindValue(idCheque);
    q.addBindValue(EmpresaChq());
    if (!q.exec()) {
        // The driver's own text is shown here, since the exception raised next carries only the
        // label.
        TDMClientBase::MostraErroSQL(rotulo, q.lastError().text());
        throw EDatabaseError(rotulo);
    }
    // Exactly one row must change. A cheque of another company, or one deleted meanwhile, raises
    // and takes the rest of the operation back with it.
    if (q.numRowsAffected() != 1) throw EDatabaseError(QStringLiteral("O cheque não foi encontrado."));
}

// A cheque another station passed on, returned, deposited or anticipated (or took back) since
// this station read it.
class EChequeAlterado : public EKorva {
public:
    // A type of its own lets the transaction wrapper show this message alone, without the
    // operation label and the database text.
    EChequeAlterado() : EKorva(TomaRegistro::TextoRegistroAlterado()) {}
};

// Takes the cheque for the transaction only while `condicao` (on CHEQUE_EXTERNO's flags) still
// holds; EChequeAlterado otherwise, so that nothing of the operation is written.
void TomaChq(int idCheque, const QString& condicao)
{
    // `condicao` is appended as raw SQL and has no parameters of its own: the two bound values
    // belong to the identifier and the company.
    if (!TomaRegistro::TomaUm(DMServer->Conexao(), QStringLiteral("CHEQUE_EXTERNO"), QStringLiteral("ID"),
                              QStringLiteral("ID = ? and ID_EMPRESA = ? and ") + condicao, {idCheque, EmpresaChq()}))
        throw EChequeAlterado();
}

// A cheque still in hand: not passed on, deposited or anticipated.
const QString kChequeEmMaosChq = QStringLiteral("coalesce(CH_REPASSADO, 'N') <> 'S' and coalesce(CH_DEPOSITADO, 'N') <> 'S' "
                                                "and coalesce(CH_ANTECIPADO, 'N') <> 'S'");

// Runs `f` in one transaction; true when committed. A database error is shown (when the
// routine that failed did not show it already) and leaves everything as it was.
template <class F>
bool TransacaoChq(const QString& rotulo, F&& f)
{
    // The transaction object lives inside the try block, so it is destroyed before a handler runs
    // and no message box waits on an open transaction. EAbort ends silently with false.
    // EChequeAlterado derives from EKorva, so its handler must stay ahead of the general one or it
    // would never be reached.
    try {
        TTransacao t(DMServer);
        f();
        t.Commit();
        return true;
    } catch (const EAbort&) {
    } catch (const EChequeAlterado& e) {
        BringApplicationToFront();
        ShowMessage(e.message());
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nA operação não foi efetuada; nada foi alterado.\n") + rotulo + QStringLiteral(": ")
                    + ErroBanco::ParaUsuario(e));
    }
    return false;
}

}  // namespace chequesrecebidos_impl

namespace ChequesRecebidos {

using namespace chequesrecebidos_impl;

// ------------------------------------------------------------------ passing on

bool GravaRepasse(int idCheque, const Repasse& r)
{
    // The presence of a detail row decides between correcting a pass-on and making a new one, and
    // that choice also selects the flag condition. If another station undoes or makes the pass-on
    // between the two steps, the condition fails and nothing is written.
    return TransacaoChq(QStringLiteral("Repasse do Cheque"), [&] {
        const bool existe = ExisteChq(QStringLiteral("CHEQUE_EXTERNO_REPASSADO"), idCheque);
        // A new pass-on only of a cheque still in hand; a change only of one still passed on.
        TomaChq(idCheque, existe ? QStringLiteral("CH_REPASSADO = 'S'") : kChequeEmMaosChq);
        // The name is trimmed, put in capitals and cut to 60 characters, the reason cut to 200.
        // The audit entry uses these shortened values, so it agrees with the row.
        const QString nome = r.nome.trimmed().toUpper().left(60);
        const QString motivo = r.motivo.trimmed().left(200);
        if (existe) {
            ExecutaChq(QStringLiteral("update CHEQUE_EXTERNO_REPASSADO set DATA_REPASSE = ?, NOME_REPASSE = ?, MOTIVO = ?, "
                                   "ID_USUARIO = ? where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ?"),
                    {r.data, nome, motivo, UsuarioChq(), idCheque, EmpresaChq()}, QStringLiteral("Cheque Cliente Repassado"));
            LogChq(QStringLiteral("U"), QStringLiteral("Cheque_Externo_Repassado"),
                QStringLiteral("Campo Alterados: ID_CHEQUE_EXTERNO:") + QString::number(idCheque)
                    + QStringLiteral(" | DATA_REPASSE:") + r.data.toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral(" | NOME_REPASSE:") + nome + QStringLiteral(" | MOTIVO:") + motivo);
        } else {
            ExecutaChq(QStringLiteral("insert into CHEQUE_EXTERNO_REPASSADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_REPASSE, "
                                   "NOME_REPASSE, MOTIVO) values (?, ?, ?, ?, ?, ?)"),
                    {idCheque, EmpresaChq(), UsuarioChq(), r.data, nome, motivo}, QStringLiteral("Cheque Cliente Repassado"));
            LogChq(QStringLiteral("I"), QStringLiteral("Cheque_Externo_Repassado"),
                QStringLiteral("ID Inseridos: ID_CHEQUE_EXTERNO:") + QString::number(idCheque));
        }
        // In a correction the flag is already 'S' and is written again; the call still confirms
        // that the cheque exists.
        MarcaChq(idCheque, "CH_REPASSADO", true);
    });
}

bool ExcluiRepasse(int idCheque)
{
    return TransacaoChq(QStringLiteral("Excluir Repasse do Cheque"), [&] {
        TomaChq(idCheque, QStringLiteral("CH_REPASSADO = 'S'"));
        // The row is read before it is deleted, because its contents are the audit text of the
        // deletion.
        const QString texto = TextoDaLinhaChq(QStringLiteral("select * from CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = ? "
                                                          "and ID_EMPRESA = ?"),
                                           {idCheque, EmpresaChq()});
        ExecutaChq(QStringLiteral("delete from CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ?"),
                {idCheque, EmpresaChq()}, QStringLiteral("Excluir Cheque Cliente Repassado"));
        LogChq(QStringLiteral("D"), QStringLiteral("Cheque_Externo_Repassado"), texto);
        // With the flag back to 'N', kChequeEmMaosChq can hold again and the cheque may be passed
        // on anew.
        MarcaChq(idCheque, "CH_REPASSADO", false);
    });
}

// ------------------------------------------------------------------ the return

bool GravaDevolucao(int idCheque, const QDate& data)
{
    // Correcting a return changes only its date: the value, the totals and the payments already
    // made stay as they are. The first return creates the row on which payments are then booked.
    return TransacaoChq(QStringLiteral("Cheque Devolvido"), [&] {
        const bool existe = ExisteChq(QStringLiteral("CHEQUE_EXTERNO_DEVOLVIDO"), idCheque);
        // A cheque is returned once: another station's return of it meanwhile is not written again.
        TomaChq(idCheque, existe ? QStringLiteral("CH_DEVOLVIDO = 'S'") : QStringLiteral("coalesce(CH_DEVOLVIDO, 'N') <> 'S'"));
        if (existe) {
            ExecutaChq(QStringLiteral("update CHEQUE_EXTERNO_DEVOLVIDO set DATA_DEVOLUCAO = ? where ID_CHEQUE_EXTERNO = ? "
                                   "and ID_EMPRESA = ?"),
                    {data, idCheque, EmpresaChq()}, QStringLiteral("Cheque Cliente Devolvido"));
            LogChq(QStringLiteral("U"), QStringLiteral("Cheque_Externo_Devolvido"),
                QStringLiteral("Campo Alterados: ID_CHEQUE_EXTERNO:") + QString::number(idCheque)
                    + QStringLiteral(" | DATA_DEVOLUCAO:") + data.toString(QStringLiteral("dd/MM/yyyy")));
        } else {
            // The insert selects from the cheque itself, so VALOR is the cheque's own amount and
            // not a figure from the screen. The totals start at zero and QUITADO at 'N', which
            // makes the first balance equal to the cheque's value.
            ExecutaChq(QStringLiteral("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, "
                                   "DATA_DEVOLUCAO, VALOR, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, QUITADO, "
                                   "QTD_PAGTOS) select ID, ID_EMPRESA, ?, ?, VALOR, 0, 0, 0, 0, 'N', 0 from CHEQUE_EXTERNO "
                                   "where ID = ? and ID_EMPRESA = ?"),
                    {UsuarioChq(), data, idCheque, EmpresaChq()}, QStringLiteral("Cheque Cliente Devolvido"));
            LogChq(QStringLiteral("I"), QStringLiteral("Cheque_Externo_Devolvido"),
                QStringLiteral("ID Inseridos: ID_CHEQUE_EXTERNO:") + QString::number(idCheque));
        }
        MarcaChq(idCheque, "CH_DEVOLVIDO", true);
    });
}

int QuantidadePagamentos(int idCheque)
{
    const QVariant n = DMClient2->ConsultaValor(
        QStringLiteral("select count(*) from CHEQUE_EXTERNO_DEV_PAGTO where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ?"),
        {idCheque, EmpresaChq()}, QStringLiteral("Pagamentos do Cheque Devolvido"));
    // An unanswered query reads as no payments here; ExcluiDevolucao counts again before it
    // deletes and treats that case as a refusal.
    return n.isNull() ? 0 : n.toInt();
}

bool ExcluiDevolucao(int idCheque)
{
    // This first count is made outside the transaction so that the usual refusal gets a message
    // telling the user what to do first.
    if (QuantidadePagamentos(idCheque) > 0) {
        AvisoChq(QStringLiteral("Este Cheque Devolvido possui pagamentos e não pode ser excluído.\n"
                             "Estorne os pagamentos antes de excluí-lo."));
        return false;
    }
    return TransacaoChq(QStringLiteral("Excluir Cheque Devolvido"), [&] {
        TomaChq(idCheque, QStringLiteral("CH_DEVOLVIDO = 'S'"));
        // The audit text is taken while the row still exists; after the delete it would be empty.
        const QString texto = TextoDaLinhaChq(QStringLiteral("select * from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ? "
                                                          "and ID_EMPRESA = ?"),
                                           {idCheque, EmpresaChq()});
        // Counted again inside the transaction: a payment another station made meanwhile.
        const QVariant n = DMClient2->ConsultaValor(
            QStringLiteral("select count(*) from CHEQUE_EXTERNO_DEV_PAGTO where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ?"),
            {idCheque, EmpresaChq()}, QStringLiteral("Pagamentos do Cheque Devolvido"));
        // A null count refuses the deletion as well: payments must be known to be absent, or they
        // would be left without their return row.
        if (n.isNull() || n.toInt() > 0) throw EDatabaseError(QStringLiteral("O cheque devolvido possui pagamentos."));
        ExecutaChq(QStringLiteral("delete from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ?"),
                {idCheque, EmpresaChq()}, QStringLiteral("Excluir Cheque Cliente Devolvido"));
        LogChq(QStringLiteral("D"), QStringLiteral("Cheque_Externo_Devolvido"), texto);
        MarcaChq(idCheque, "CH_DEVOLVIDO", false);
    });
}

Money SaldoDevolvido(int idCheque)
{
    // The balance is value plus fine plus interest, less discount and payments: 500.00 + 10.00 +
    // 5.00 - 15.00 - 200.00 gives 300.00. The null totals count as zero, and the varchar cast
    // keeps the sum exact.
    const QVariant v = DMClient2->ConsultaValor(
        QStringLiteral("select cast(coalesce(VALOR, 0) + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0) "
                       "- coalesce(TOTAL_DESCONTO, 0) - coalesce(TOTAL_PAGO, 0) as varchar(30)) "
                       "from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ?"),
        {idCheque, EmpresaChq()}, QStringLiteral("Saldo do Cheque Devolvido"));
    // A cheque without a return row gives zero, which Saldado would read as settled; callers must
    // know that the return exists.
    return v.isNull() ? Money() : Money::parse(v.toString()).roundedHalfUp(2);
}

// Rounds before comparing, so 0.004 is settled and 0.005, which becomes 0.01, is not. A negative
// balance counts as settled too.
bool Saldado(Money saldo) { return saldo.roundedHalfUp(2) <= Money(); }

// ------------------------------------------------------------------ payments

Money TotalDevido(const PagamentoDevolvido& p) { return p.saldo + p.juros + p.multa - p.desconto; }

// Checks only the figures in `p`, with the balance as the caller read it; Grava repeats the upper
// limit against the stored balance. With a balance of 100.00, interest 5.00, fine 2.00 and
// discount 3.00 the sum due is 104.00, so 104.01 is refused and a smaller part payment passes.
bool Confere(const PagamentoDevolvido& p)
{
    if (p.valor > TotalDevido(p)) {
        AvisoChq(QStringLiteral("Para pagar um valor maior que o Saldo, jogue o acréscimo em Juros ou Multa."));
        return false;
    }
    if (p.valor <= Money()) {
        AvisoChq(QStringLiteral("Não é permitido pagamento menor ou igual a zero (0)."));
        return false;
    }
    return true;
}

QString Documento(const PagamentoDevolvido& p)
{
    // Cheque 12 of customer 34 gives "CH.ID. Nº 12 Cód.Cli.Nº 34", the document text stored with
    // the cash movement.
    return QStringLiteral("CH.ID. Nº ") + QString::number(p.idCheque) + QStringLiteral(" Cód.Cli.Nº ") + QString::number(p.idCliente);
}

Destino EscolheDestino(QWidget* owner)
{
    // The returned index follows the order of the two options, so both must change together; any
    // other index means the choice was cancelled.
    const int i = TfParamRelDinamico::Escolhe(
        owner, {QStringLiteral("Lançar no Caixa Tesouraria"), QStringLiteral("Lançar no Movimento Bancário")}, 0);
    if (i == 0) return Destino::Caixa;
    if (i == 1) return Destino::Banco;
    return Destino::Cancelado;
}

namespace {

// The cash trace of a payment paid into the bank.
const QString kDescricaoMovimentoBanco = QStringLiteral("PAGTO.CHEQUE DEVOLVIDO/EXTRATO BANCO");

// The settled mark follows the balance: 'S' with today at zero, 'N' without a date above it.
void MarcaQuitado(int idCheque)
{
    // Reads the totals stored in the return row, so it must run after they are recalculated and
    // inside the same transaction. It serves payment and reversal alike: a reversal that brings
    // the balance above zero takes the mark and its date away again.
    const bool quitado = Saldado(SaldoDevolvido(idCheque));
    ExecutaChq(QStringLiteral("update CHEQUE_EXTERNO_DEVOLVIDO set QUITADO = ?, DATA_QUITACAO = ? "
                           "where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ?"),
            {quitado ? QStringLiteral("S") : QStringLiteral("N"), quitado ? QVariant(Clock::Today()) : QVariant(QMetaType(QMetaType::QDate)),
             idCheque, EmpresaChq()},
            QStringLiteral("Quitação do Cheque Devolvido"));
}

}  // namespace

// Returns the new payment's identifier. Unlike the operations above it lets its exceptions out:
// the caller must handle EAbort, raised after a message was already shown, and the database
// errors. Any exit before the commit must leave no cash movement, statement entry or payment
// behind, which is why all of them are written under this one transaction.
int Grava(const PagamentoDevolvido& p, Destino destino, TfCadBancoContaExtrato* extrato)
{
    const int empresa = EmpresaChq(), usuario = UsuarioChq();
    const int plano = DMClient->RetornaIDFixoPlanoConta_Cheque_Dev_Pagto();
    TTransacao t(DMServer);
    // The return row locked first: two stations paying one cheque take turns.
    QVariantList linha;
    {
        QSqlQuery q(DMServer->Conexao());
        // "with lock" holds the row until the transaction ends, which keeps the balance test and
        // the instalment number below valid up to the commit.
        q.prepare(QStringLiteral("select ID_CHEQUE_EXTERNO from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ? "
                                 "and ID_EMPRESA = ? with lock"));
        q.addBindValue(p.idCheque);
        q.addBindValue(empresa);
        if (!q.exec() || !q.next()) throw EDatabaseError(QStringLiteral("O cheque devolvido não foi encontrado."));
    }
    // The balance was read before the dialog: under that lock the balance stored now (another
    // station may have paid meanwhile) must still take this payment.
    PagamentoDevolvido agora = p;
    // Only the balance is replaced; the charges and the discount remain those typed for this
    // payment.
    agora.saldo = SaldoDevolvido(p.idCheque);
    // Both sides are compared in cents. If 100.00 was due when the dialog opened and another
    // station has since paid 60.00, a payment of 100.00 without charges meets a balance of 40.00
    // and is refused.
    if (p.valor.roundedHalfUp(2) > TotalDevido(agora).roundedHalfUp(2)) {
        AvisoChq(QStringLiteral("Este lançamento foi pago ou alterado em outra estação: o saldo agora é ")
                 + FormatCurr(QStringLiteral("#,##0.00"), agora.saldo) + QStringLiteral(".\nNada foi gravado; confira e repita a baixa."));
        throw EAbort();
    }
    // The cash day is that of the payment date and the current operator, not necessarily today's.
    const int caixa = DMClient2->RetornaID_CaixaDiaPorUsuario(p.data, empresa, usuario);
    // Joins the payment's date to the present time of day, so a payment dated earlier still
    // carries a full timestamp.
    const QDateTime quando(p.data, Clock::Now().time());
    const bool banco = destino == Destino::Banco;
    // A bank payment also gets a cash movement, but with a zero credit, so the money is not
    // counted in both places. Its description is the one Estorna looks for when a payment has no
    // statement entry linked.
    const int movimento = DMClient2->VincularAOCaixa(
        usuario, empresa, plano, quando,
        banco ? kDescricaoMovimentoBanco : QStringLiteral("PAGAMENTO DE CHEQUE DEVOLVIDO"),
        Documento(p), QStringLiteral("C"), banco ? Money() : p.valor, Money());
    // Stays 0 for a cash payment, or when no statement dialog was handed in; Estorna reads 0 as
    // "no entry to delete".
    int idExtrato = 0;
    if (banco && extrato) {
        extrato->Grava();  // the entry, its audit row and the account's daily balances
        // Kept with the payment: its reversal takes the entry with it.
        idExtrato = DMClient2->cdsBanco_Conta_Extrato->FieldByName(QStringLiteral("ID")).AsInteger();
    }

    // One more than the highest number used for this cheque; the lock on the return row keeps two
    // payments from taking the same number.
    const int parcela = DMClient->SelecionarCheque_Externo_Dev_PG_MAX(p.idCheque) + 1;
    const int id = DMServer->GenID(QStringLiteral("CHEQUE_EXTERNO_DEV_PAGTO"));
    // A generator value of zero or less means no identifier was obtained, and the payment is
    // abandoned before the insert.
    if (id <= 0) throw EDatabaseError(QStringLiteral("Gerador de CHEQUE_EXTERNO_DEV_PAGTO"));
    // The seventeen values are positional. The three rates come before the three amounts, each
    // group in the order discount, interest, fine; swapping two would store wrong figures without
    // an error.
    ExecutaChq(QStringLiteral("insert into CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_TIPO_PAGAMENTO, "
                           "ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, DT_PAGAMENTO, VALOR, TAXA_DESCONTO, TAXA_JUROS, "
                           "TAXA_MULTA, VALOR_DESCONTO, VALOR_JUROS, VALOR_MULTA, ID_BANCO_CONTA_EXTRATO) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, p.idCheque, empresa, p.idTipoPagamento, usuario, movimento, caixa, parcela, p.data, Sql2Chq(p.valor),
             Sql2Chq(p.txDesconto), Sql2Chq(p.txJuros), Sql2Chq(p.txMulta), Sql2Chq(p.desconto), Sql2Chq(p.juros), Sql2Chq(p.multa),
             idExtrato},
            QStringLiteral("Cheque Cliente Devolvido Pagto."));
    LogChq(QStringLiteral("I"), QStringLiteral("Cheque_Externo_Dev_Pagto"), QStringLiteral("ID Inseridos: ID:") + QString::number(id));
    // Must follow the insert, so that the new payment is there to be counted, and precede
    // MarcaQuitado, which reads the stored totals.
    if (!DMClient->RecalcularTotaisCheque_Externo_Devolvido(p.idCheque))
        throw EDatabaseError(QStringLiteral("Atualiza - Cheque Cliente Devolvido."));
    MarcaQuitado(p.idCheque);
    t.Commit();
    return id;
}

// Undoes one payment of a returned cheque. The questions come first, the payment's existence, its
// operator and the supervisor password, and the writes follow in one transaction, so none is open
// while a dialog waits. False means refused, cancelled or failed.
bool Estorna(QWidget* owner, int idPagamento)
{
    const int empresa = EmpresaChq(), usuario = UsuarioChq();
    QSqlQuery q(DMServer->Conexao());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The left join keeps the payment in the result even when its cash movement is gone; the
    // description is then null and the payment does not count as an unlinked bank one.
    q.prepare(QStringLiteral("select P.ID_CHEQUE_EXTERNO, P.ID_USUARIO, P.ID_CAIXA, P.ID_CAIXA_MOVIMENTO, "
                             "cast(P.VALOR as varchar(30)), coalesce(P.ID_BANCO_CONTA_EXTRATO, 0), M.DESCRICAO "
                             "from CHEQUE_EXTERNO_DEV_PAGTO P left join CAIXA_MOVIMENTO M on M.ID = P.ID_CAIXA_MOVIMENTO "
                             "where P.ID = ? and P.ID_EMPRESA = ?"));
    q.addBindValue(idPagamento);
    q.addBindValue(empresa);
    if (!q.exec() || !q.next()) {
        AvisoChq(QStringLiteral("Nenhum Registro para ser Excluido."));
        return false;
    }
    const int cheque = q.value(0).toInt();
    const int quem = q.value(1).toInt();
    const int caixa = q.value(2).toInt();
    const int movimento = q.value(3).toInt();
    const Money valor = Money::parse(q.value(4).toString());
    const int extrato = q.value(5).toInt();
    // Paid into the bank before its entry was kept with it: the entry is not known.
    const bool extratoSemLigacao = extrato == 0 && q.value(6).toString().trimmed() == kDescricaoMovimentoBanco;
    // Ends the read before the dialogs and the transaction that follow on the same connection.
    q.finish();
    // Only the operator who took the payment may reverse it, because the movement is removed from
    // that operator's cash day.
    if (quem != usuario) {
        const QString id = QString::number(quem);
        AvisoChq(QStringLiteral("O USUÁRIO que baixou (Usuário Id:") + id + QStringLiteral(") não é o mesmo que esta tentando Estornar."));
        BringApplicationToFront();
        ShowMessage(QStringLiteral(">>> Observação...\nAbra o Caixo do Usuário Id:") + id
                    + QStringLiteral("para efetuar o procedimento de Estorno."));
        return false;
    }
    if (!SenhaMasterConfirmada(owner)) return false;
    // The audit text is collected before the deletion; it holds the payment's keys, instalment
    // number and date, but not its amounts.
    const QString texto = TextoDaLinhaChq(
        QStringLiteral("select ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA, "
                       "PARCELA_PG, DT_PAGAMENTO from CHEQUE_EXTERNO_DEV_PAGTO where ID = ? and ID_EMPRESA = ?"),
        {idPagamento, empresa});
    const bool feito = TransacaoChq(QStringLiteral("Estorno do Pagamento"), [&] {
        // Uses the operator, cash day and movement stored with the payment, so a reversal made on
        // a later day still reaches the original cash day.
        if (!DMClient2->DesvincularAOCaixa(quem, empresa, caixa, movimento, QStringLiteral("D"), valor))
            throw EDatabaseError(QStringLiteral("Estorno do movimento de caixa"));
        // The bank statement's credit goes with the payment, and the account's balances follow.
        if (extrato > 0 && !SaldoBancario::ExcluiLancamento(extrato, empresa))
            throw EDatabaseError(QStringLiteral("Excluir Extrato Banco"));
        QSqlQuery d(DMServer->Conexao());
        d.prepare(QStringLiteral("delete from CHEQUE_EXTERNO_DEV_PAGTO where ID = ? and ID_EMPRESA = ?"));
        d.addBindValue(idPagamento);
        d.addBindValue(empresa);
        if (!d.exec()) throw EDatabaseError(d.lastError().text());
        // If another station has reversed the payment since it was read, no row is deleted here;
        // raising undoes the cash and statement changes made just above.
        if (d.numRowsAffected() != 1) throw EDatabaseError(QStringLiteral("O pagamento não foi encontrado para o estorno."));
        LogChq(QStringLiteral("D"), QStringLiteral("Cheque_Externo_Dev_Pagto"), texto);
        if (!DMClient->RecalcularTotaisCheque_Externo_Devolvido(cheque))
            throw EDatabaseError(QStringLiteral("Atualiza - Cheque Cliente Devolvido."));
        // Comes after the recalculation, so a cheque that was settled by this payment returns to
        // unsettled with its date cleared.
        MarcaQuitado(cheque);
    });
    // Shown only once the reversal is committed: the payment is gone, but its statement credit
    // could not be identified and is left for the user to delete.
    if (feito && extratoSemLigacao)
        AvisoChq(QStringLiteral("O crédito deste pagamento no extrato bancário não está ligado a ele: "
                                "exclua-o no cadastro de contas bancárias."));
    return feito;
}

// ------------------------------------------------------------------ the cheque

QString MotivoRecusaExclusao(int idCheque)
{
    // The rule itself is in cheques_comum; this only supplies the current data module and company.
    return cheques_comum::MotivoRecusaExclusaoCheque(*DMClient2, idCheque, EmpresaChq());
}

bool ExcluiDetalhes(int idCheque)
{
    // Opens no transaction of its own, unlike the deletions above.
    return cheques_comum::ExcluiDetalhesCheque(*DMClient2, idCheque, EmpresaChq());
}

// ------------------------------------------------------------------ the cheques of a sale

Money Proposta(Money saldo, int quantidade, int lancados)
{
    // A quantity below 1 is taken as one cheque.
    const int q = quantidade < 1 ? 1 : quantidade;
    // At least one cheque is always left to share the balance, so the split is never asked for
    // zero parts. With 3 cheques and 1 entered, the balance is split over 2; with 3 or more
    // entered, over 1.
    const int restam = lancados < q ? q - lancados : 1;
    // The next of the cheques still to come, as the instalments of a sale split an amount.
    return ParcelasVenda::Proxima(saldo, restam);
}

}  // namespace ChequesRecebidos
