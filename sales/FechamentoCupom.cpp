/*
 * Closes and reopens a receipt, with every effect of each operation run inside one unit of
 * database work. Closing locks the receipt row, marks it validated, moves stock and then, for a
 * sale, writes payment lines, instalments, a cash movement with its links, and cheques; the
 * client's exchange credit comes last. Reopening takes the same lock, asks MotivoRecusaReabertura
 * whether anything forbids it, and reverses those effects. The two halves share no memory:
 * reopening finds the rows through the receipt number, client and company that closing stored in
 * them. A refusal inside either unit leaves as an ERecusa carrying the user's message.
 */
#include "sales/FechamentoCupom.h"

#include "sales/rules/UnidadeVenda.h"

#include "data/Transacao.h"
#include "platform/ClientDataSet.h"
#include "platform/Formats.h"
#include "data/finance/CaixaDia.h"
#include "data/finance/ChequesComum.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace FechamentoCupom {

namespace {

// One text serves both directions: Fecha throws it when the day is not open, and the reopening
// uses it when a linked day is already closed.
const QString kCaixaFechado = QStringLiteral(
    "Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\r(Para efetuar este procedimento o mesmo tem que ser "
    "aberto ou reaberto.)");

using UnidadeVenda::Falha;
// Callers read the returned count as the number of rows touched, which is how a missing stock or
// credit row is noticed.
int executa(QSqlQuery& q, const QString& sql, const QVariantList& v) { return UnidadeVenda::Executa(q, sql, v); }
int executa(QSqlDatabase db, const QString& sql, const QVariantList& v) { return UnidadeVenda::Executa(db, sql, v); }
// Being noreturn matters to bloqueiaCupom, where the statement after this call must run only when
// the query itself did not fail.
[[noreturn]] void falha(const QSqlQuery& q) { Falha(q); }
Money dinheiro(const QVariant& v) { return UnidadeVenda::Dinheiro(v); }
QString sql2(Money m) { return UnidadeVenda::Sql2(m); }
void audita(const Auditoria& a, const QString& acao, const QString& tabela, const QString& texto)
{
    UnidadeVenda::Audita(a, acao, tabela, texto);
}
// The return type follows the callable, so every return inside a lambda passed here must have the
// same type; Reabre relies on this for its early exit.
template <class F>
auto emUnidade(QSqlDatabase db, F&& trabalho) -> decltype(trabalho())
{
    return UnidadeVenda::EmUnidade(db, QStringLiteral("deste cupom"), std::forward<F>(trabalho));
}

// The receipt's row, locked for this unit.
struct Cupom {
    // Stored trimmed, so comparisons with one-letter codes also hold for padded columns. In tipo,
    // "T" is an exchange and anything else is treated as a sale.
    QString validado, situacao, tipo, cfop;
    int idCliente = 0;
    QDate data;
    Money totalLiquido, totalTroca;
};

// Must run first in a unit: the row lock makes a second close or reopen of the same receipt wait
// or fail instead of working from the same old state. The company is part of the key, so a number
// from another company counts as not found.
Cupom bloqueiaCupom(QSqlDatabase db, int idCupom, int idEmpresa)
{
    QSqlQuery q(db);
    executa(q,
            QStringLiteral("select VALIDADO, NFE_SITUACAO, TIPO_OPERACAO, ID_CFOP, ID_CLIENTE, DATA, TOTALLIQUIDO, TOTALTROCA "
                           "from CUPOMFISCAL where IDCUPOM = ? and ID_EMPRESA = ? with lock"),
            {idCupom, idEmpresa});
    // A false next() means either an empty result or a failed fetch, and a lock conflict may only
    // show up at the fetch. The error is therefore tested before the receipt is declared missing.
    if (!q.next()) {
        if (q.lastError().isValid()) falha(q);
        throw ERecusa(QStringLiteral("Atenção...\rCupom não localizado."));
    }
    Cupom c;
    c.validado = q.value(0).toString().trimmed();
    c.situacao = q.value(1).toString().trimmed();
    c.tipo = q.value(2).toString().trimmed();
    c.cfop = q.value(3).toString().trimmed();
    c.idCliente = q.value(4).toInt();
    c.data = q.value(5).toDate();
    c.totalLiquido = dinheiro(q.value(6));
    c.totalTroca = dinheiro(q.value(7));
    q.finish();
    return c;
}

// Moves the stock of the items; the products without a stock row in the company.
QList<int> moveEstoque(QSqlDatabase db, int idEmpresa, const QList<Item>& itens, bool baixa)
{
    // A product that appears on two item lines and has no stock row is listed twice.
    QList<int> semEstoque;
    // Both statements take the same three values in the same order, so only the sign depends on
    // baixa.
    const QString sql = baixa
        ? QStringLiteral("update PRODUTOESTOQUE set ESTOQUE = ESTOQUE - ? where ID_PRODUTO = ? and ID_EMPRESA = ?")
        : QStringLiteral("update PRODUTOESTOQUE set ESTOQUE = ESTOQUE + ? where ID_PRODUTO = ? and ID_EMPRESA = ?");
    QSqlQuery q(db);
    // Zero updated rows is reported to the caller and not raised, so a product without a stock row
    // does not stop the operation. Quantities go as text with four decimals.
    for (const Item& i : itens)
        if (executa(q, sql, {i.quantidade.toSqlText(4), i.idProduto, idEmpresa}) == 0) semEstoque << i.idProduto;
    return semEstoque;
}

// The exchange credit of the client: `haver` is added to VALOR_HAVER (the row made when
// missing), `usado` to VALOR_HAVER_USADO (no row, no change).
void moveCredito(QSqlDatabase db, int idCliente, int idEmpresa, Money haver, Money usado)
{
    // The amount may be negative, which is how reopening an exchange takes its credit back: with
    // VALOR_HAVER at 80.00, a haver of -50.00 leaves 30.00.
    if (!haver.isZero()) {
        const int n = executa(db,
                              QStringLiteral("update CLIENTE_TROCA_HAVER set VALOR_HAVER = coalesce(VALOR_HAVER, 0) + ? "
                                             "where ID_CLIENTE = ? and ID_EMPRESA = ?"),
                              {haver.toDouble(), idCliente, idEmpresa});
        // Only a positive credit creates the row. With no row, 50.00 inserts 50.00 with nothing
        // used, while -50.00 changes nothing, so a client never starts with a negative credit.
        if (n == 0 && haver > Money())
            executa(db,
                    QStringLiteral("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, VALOR_HAVER_USADO) "
                                   "values (?, ?, ?, 0)"),
                    {idCliente, idEmpresa, haver.toDouble()});
    }
    // A negative value gives used credit back: with 80.00 used, a reopened sale that had taken
    // 30.00 passes -30.00 and leaves 50.00 used, raising the balance by 30.00.
    if (!usado.isZero())
        executa(db,
                QStringLiteral("update CLIENTE_TROCA_HAVER set VALOR_HAVER_USADO = coalesce(VALOR_HAVER_USADO, 0) + ? "
                               "where ID_CLIENTE = ? and ID_EMPRESA = ?"),
                {usado.toDouble(), idCliente, idEmpresa});
}

// A CFOP that is not registered answers false, so stock stays as it is. Closing and reopening both
// ask at the time they run, so changing MOV_ESTOQUE between them makes the reopening differ from
// the closing.
bool movimentaEstoque(QSqlDatabase db, const QString& cfop)
{
    QSqlQuery q(db);
    executa(q, QStringLiteral("select MOV_ESTOQUE from CFOP where ID = ?"), {cfop});
    return q.next() && q.value(0).toString().trimmed() == QLatin1String("S");
}

// The quantity is held in a Money so that it keeps decimal digits on its way to moveEstoque. A
// receipt without items gives an empty list, and stock is then left alone.
QList<Item> itensDoCupom(QSqlDatabase db, int idCupom, int idEmpresa)
{
    QList<Item> l;
    QSqlQuery q(db);
    executa(q, QStringLiteral("select ID_PRODUTO, QUANTIDADE from CUPOMITEM where IDCUPOM = ? and ID_EMPRESA = ? order by ID"),
            {idCupom, idEmpresa});
    while (q.next()) l << Item{q.value(0).toInt(), dinheiro(q.value(1))};
    return l;
}

// Reabre calls this before a delete, because the audit texts can only be built while the rows
// exist.
QStringList textosDasLinhas(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    return UnidadeVenda::TextosDasLinhas(db, sql, valores);
}

}  // namespace

// Each line goes into exactly one of caixa and outros, so those two always add up to the total
// paid. receber and cheques are independent marks over the same lines: 100.00 with somarCaixa plus
// 200.00 with only gerarReceber gives caixa 100.00, outros 200.00 and receber 200.00.
Somas SomaPagamentos(const QList<LinhaPagamento>& linhas)
{
    Somas s;
    for (const LinhaPagamento& l : linhas) {
        if (l.gerarReceber) s.receber += l.valor;
        if (l.chamaCheque) s.cheques += l.valor;
        if (l.somarCaixa) s.caixa += l.valor;
        else s.outros += l.valor;
    }
    return s;
}

// The flags that decide where SomaPagamentos puts the amount come from the payment type's row. An
// unknown type is not an error: the line keeps its type and amount, with the flags at their
// defaults.
LinhaPagamento LeLinha(QSqlDatabase db, int idTipo, Money valor)
{
    LinhaPagamento l;
    l.idTipo = idTipo;
    l.valor = valor;
    QSqlQuery q(db);
    executa(q, QStringLiteral("select GERAR_A_RECEBER, CHAMA_CAD_CHEQUE_EXTERNO, SOMAR_CAIXA from TIPOPAGAMENTO where ID = ?"), {idTipo});
    if (q.next()) {
        l.gerarReceber = q.value(0).toString().trimmed() == QLatin1String("S");
        l.chamaCheque = q.value(1).toString().trimmed() == QLatin1String("S");
        l.somarCaixa = q.value(2).toString().trimmed() == QLatin1String("S");
    }
    return l;
}

// Callers must look at achou first: when the id has no row, the other fields are just the defaults
// and say nothing about a real payment form.
FormaPagamento LeFormaPagamento(QSqlDatabase db, int idForma)
{
    FormaPagamento f;
    QSqlQuery q(db);
    executa(q, QStringLiteral("select GERACREDIARIO, QTDPARCELAS, FORMACALCULO, TODOS_TIPOPAGAMENTO from FORMAPAGAMENTO where ID = ?"),
            {idForma});
    if (q.next()) {
        f.achou = true;
        f.geraCrediario = q.value(0).toString().trimmed() == QLatin1String("S");
        f.qtdParcelas = q.value(1).toInt();
        f.formaCalculo = q.value(2).toString();
        f.todosTipos = q.value(3).toString().trimmed() == QLatin1String("S");
    }
    return f;
}

// modoVenda chooses between the two kinds of closing. A sale goes through every step and takes
// stock out; the other mode, an exchange, only marks the receipt, puts stock back and credits
// totalLiquido to the client.
Resultado Fecha(QSqlDatabase db, const Fechamento& f)
{
    const Somas somas = SomaPagamentos(f.pagamentos);
    // What does not depend on the database is refused before the unit starts.
    QList<ParcelasVenda::Parcela> parcelas;
    // Instalments cover only the lines marked gerarReceber, not the whole receipt. In any other
    // case the list stays empty and the insert loop further down does nothing.
    if (f.modoVenda && f.geraCrediario && !somas.receber.isZero()) {
        QString erro;
        if (!ParcelasVenda::Gera(somas.receber, f.qtdParcelas, f.formaCalculo, f.data, parcelas, erro)) throw ERecusa(erro);
    }
    return emUnidade(db, [&] {
        Resultado r;
        r.parcelas = parcelas;
        // Everything below depends on this lock, so it stays the first statement of the unit.
        const Cupom c = bloqueiaCupom(db, f.idCupom, f.idEmpresa);
        // Tested on the locked row, so closing twice cannot move the stock or record the cash a
        // second time.
        if (c.validado == QLatin1String("S")) throw ERecusa(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
        // Two dates are in play: this one, from the clock, stamps the payment lines and the
        // closing, while f.data is the issue date of the instalments and selects the cash day.
        const QDate hoje = f.agora.date();

        // The payment lines and the closed mark.
        if (f.modoVenda) {
            QSqlQuery q(db);
            for (const LinhaPagamento& l : f.pagamentos)
                executa(q,
                        QStringLiteral("insert into CUPOMPAGAMENTO (IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) "
                                       "values (?, ?, ?, ?, ?)"),
                        {f.idCupom, f.idEmpresa, l.idTipo, sql2(l.valor), hoje});
            executa(db,
                    QStringLiteral("update CUPOMFISCAL set VALORFINAL = ?, VALORRECEBIDO = ?, TROCO = ? "
                                   "where IDCUPOM = ? and ID_EMPRESA = ?"),
                    {f.valorFinal.toSqlText(4), f.valorRecebido.toSqlText(4), sql2(f.troco), f.idCupom, f.idEmpresa});
        }
        // DT_CAIXA is copied from the receipt's own DATA column, not from the clock.
        executa(db,
                QStringLiteral("update CUPOMFISCAL set VALIDADO = 'S', DATA_ALT = ?, DT_CAIXA = DATA, EXPEDICAO = 'S', "
                               "DT_INICIO_EXP = ?, HR_FIM_EXP = ? where IDCUPOM = ? and ID_EMPRESA = ?"),
                {hoje, hoje, f.agora.time(), f.idCupom, f.idEmpresa});
        // Null and empty differ here: a null QString leaves the column as it was, while an empty
        // but non-null one overwrites it.
        if (!f.informacoesAdicionais.isNull())
            executa(db,
                    QStringLiteral("update CUPOMFISCAL set INFORMACOES_ADD_COMPLEMENTARES = ? where IDCUPOM = ? and ID_EMPRESA = ?"),
                    {f.informacoesAdicionais, f.idCupom, f.idEmpresa});
        audita(f.audita, QStringLiteral("U"), QStringLiteral("CupomFiscal"),
               QStringLiteral("Campo Alterados: | IDCUPOM:\"%1\"| VALIDADO:\"S\"").arg(f.idCupom));

        // Stock.
        if (movimentaEstoque(db, c.cfop)) r.semEstoque = moveEstoque(db, f.idEmpresa, itensDoCupom(db, f.idCupom, f.idEmpresa), f.modoVenda);

        if (f.modoVenda) {
            // The instalments.
            QSqlQuery q(db);
            // NUM_NOTA receives the receipt id, and together with TIPO_LANCAMENTO 'C', client and
            // company it is the key by which the reopening finds these rows. Changing one side
            // requires changing the other.
            for (const ParcelasVenda::Parcela& p : parcelas)
                executa(q,
                        QStringLiteral("insert into LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CLIENTE, ID_CHEQUE_EXT, "
                                       "ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, "
                                       "DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, TOTAL_JUROS, TOTAL_MULTA, "
                                       "TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO, GEROUBOLETO, "
                                       "DATA_ALT) values (?, 1, ?, 0, ?, ?, 'C', ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 'N', "
                                       "'N', ?)"),
                        {f.idEmpresa, f.idCliente, f.idVendedor, f.idUsuario, f.idCupom, p.numero, p.de, f.data, p.vencimento,
                         sql2(p.valor), f.numeroNoDocumento ? QVariant(f.numero) : QVariant(QString()), f.agora});

            // The cash movement of the user's day and the two links.
            const CaixaDia::Estado dia =
                CaixaDia::Bloqueia(db, f.idEmpresa, f.idUsuario, f.data, f.abrirCaixaAutomatico, f.agora.time());
            // A failure while opening the day is raised as a database error, apart from the
            // refusal below, which tells the user that the day is not open.
            if (dia.situacao == CaixaDia::Situacao::FalhaAbertura) throw EDatabaseError(dia.erro);
            if (dia.situacao != CaixaDia::Situacao::Aberto || dia.id == 0) throw ERecusa(kCaixaFechado);
            // Change leaves the drawer, so it is taken off the cash part: 50.00 received with 8.00
            // change records 42.00. The result can be negative when the change comes from a
            // payment that does not count as cash.
            const Money caixa = somas.caixa - f.troco;
            r.idCaixa = dia.id;
            // The movement carries only the cash part; the remaining payments appear just in the
            // link rows. Its id is needed by those links, so it has to be inserted first.
            r.idMovimento = CaixaDia::InsereMovimento(
                db, f.idEmpresa, f.idEmpresa, dia.id, f.planoContaVista, QDateTime(f.data, f.agora.time()),
                QStringLiteral("CUPOM DE VENDA"),
                QStringLiteral("Nº %1 Cód.Cli.Nº %2").arg(f.idCupom).arg(f.idCliente), QStringLiteral("C"), sql2(caixa),
                sql2(Money()));
            const QString link = QStringLiteral("insert into CUPOMFISCAL_CAIXA_MOVIMENTO (ID_CUPOM, ID_CAIXA_MOVIMENTO, "
                                                "ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) values (?, ?, ?, ?, ?, ?)");
            // With caixa 42.00 and outros 200.00, a shared account gets one link of 242.00, and
            // separate accounts get links of 42.00 and 200.00. Both links then point to the same
            // movement, which is why Reabre selects distinct pairs.
            if (f.planoContaVista == f.planoContaPrazo) {
                // One account for both parts: one link row with the whole amount.
                executa(q, link, {f.idCupom, r.idMovimento, f.idEmpresa, f.planoContaVista, dia.id, sql2(caixa + somas.outros)});
            } else {
                executa(q, link, {f.idCupom, r.idMovimento, f.idEmpresa, f.planoContaVista, dia.id, sql2(caixa)});
                executa(q, link, {f.idCupom, r.idMovimento, f.idEmpresa, f.planoContaPrazo, dia.id, sql2(somas.outros)});
            }

            // The client cheques.
            for (const Cheque& ch : f.cheques) {
                const SqlFragment insercao = cheques_comum::InsercaoCheque(ch);
                // An empty fragment means there is nothing to insert for this cheque, so neither a
                // statement nor an audit row is produced.
                if (insercao.isEmpty()) continue;
                executa(q, insercao.sql, insercao.values);
                QString texto = QStringLiteral("ID Inseridos: ");
                // Only the first field of the cheque, as name:value, identifies it in the audit
                // text.
                if (!ch.isEmpty()) texto += ch.first().first + QLatin1Char(':') + ch.first().second.toString();
                audita(f.audita, QStringLiteral("I"), QStringLiteral("Cheque_Externo"), texto);
            }
        }

        // The exchange credit: what the sale uses must still be in the client's balance, read
        // under lock (another sale may have used it since the form showed it).
        if (f.modoVenda && f.totalTroca > Money()) {
            QSqlQuery h(db);
            // The difference is cast to text so that the balance reaches the decimal type without
            // passing through binary floating point.
            executa(h,
                    QStringLiteral("select cast(coalesce(VALOR_HAVER, 0) - coalesce(VALOR_HAVER_USADO, 0) as varchar(30)) "
                                   "from CLIENTE_TROCA_HAVER where ID_CLIENTE = ? and ID_EMPRESA = ? with lock"),
                    {c.idCliente, f.idEmpresa});
            // A client without a credit row has a zero balance, so any exchange amount is refused.
            const Money saldo = h.next() ? dinheiro(h.value(0)) : Money();
            h.finish();
            // Using the whole balance is allowed: with 100.00 credited and 70.00 used, 30.00
            // passes and 30.01 is refused.
            if (saldo < f.totalTroca)
                throw ERecusa(QStringLiteral("Atenção...\rO valor digitado na Troca/Devolução não pode ser maior que o Saldo em "
                                             "Haver!!!\rTroca/Devolução: %1 | Saldo em Haver: %2")
                                  .arg(FormatCurr(QStringLiteral("R$ #,##0.00"), f.totalTroca),
                                       FormatCurr(QStringLiteral("R$ #,##0.00"), saldo)));
        }
        // A sale spends credit and an exchange creates it, so exactly one of the two amounts is
        // passed and the other is zero. A sale without an exchange amount therefore touches no
        // row.
        if (f.modoVenda) moveCredito(db, f.idCliente, f.idEmpresa, Money(), f.totalTroca);
        else moveCredito(db, f.idCliente, f.idEmpresa, f.totalLiquido, Money());
        return r;
    });
}

// The answer is only an early check for the caller and reserves nothing; Fecha looks at the cash
// day again inside its own unit.
bool CaixaAceitaVenda(QSqlDatabase db, int idEmpresa, int idUsuario, const QDate& data, bool abrirCaixaAutomatico)
{
    return CaixaDia::AceitaMovimento(db, idEmpresa, idUsuario, data, abrirCaixaAutomatico);
}

// ---------------------------------------------------------------- reopening

namespace {

// The client cheques a receipt took (not those of a service order or an order of the same
// number): receipt, client, company.
const char* const kChequesDoCupom =
    "NUM_NOTA = ? and ID_CLIENTE = ? and ID_EMPRESA = ? and coalesce(NUM_OS, 0) = 0 and coalesce(NUM_PEDIDO, 0) = 0";
// Takes the same three values in the same order as the condition above, so one value list serves
// both. The two must select the same cheques, or pass-on and return rows would be left behind or
// removed for the wrong cheque.
const char* const kDetalhesDosChequesDoCupom =
    "ID_CHEQUE_EXTERNO in (select ID from CHEQUE_EXTERNO where NUM_NOTA = ? and ID_CLIENTE = ? and ID_EMPRESA = ? "
    "and coalesce(NUM_OS, 0) = 0 and coalesce(NUM_PEDIDO, 0) = 0)";

}  // namespace

// An empty string means the receipt may be reopened; otherwise the text is ready to show. Checks
// stop at the first reason found: the fiscal document for both kinds, then the spent credit for an
// exchange, or instalments, cheques and cash day for a sale. It does not test whether the receipt
// is closed, which Reabre does itself.
QString MotivoRecusaReabertura(QSqlDatabase db, int idCupom, int idEmpresa, int idUsuario, bool abrirCaixaAutomatico)
{
    QSqlQuery q(db);
    executa(q, QStringLiteral("select NFE_SITUACAO, TIPO_OPERACAO, DATA, ID_CLIENTE from CUPOMFISCAL where IDCUPOM = ? and ID_EMPRESA = ?"),
            {idCupom, idEmpresa});
    if (!q.next()) return QStringLiteral("Atenção...\rCupom não localizado.");
    const QString situacao = q.value(0).toString().trimmed();
    const bool venda = q.value(1).toString().trimmed() != QLatin1String("T");
    const QDate data = q.value(2).toDate();
    const int cliente = q.value(3).toInt();
    q.finish();
    // Tested before the split between sale and exchange, so it holds back both kinds.
    if (situacao == QLatin1String("A") || situacao == QLatin1String("L"))
        return QStringLiteral("Atenção...\rO documento fiscal deste Cupom está %1 na SEFAZ: cancele-o antes de reabrir o Cupom.")
            .arg(situacao == QLatin1String("A") ? QStringLiteral("AUTORIZADO") : QStringLiteral("em processamento (lote)"));
    if (!venda) {
        // Undoing an exchange takes its credit back: refused once the client has spent it.
        executa(q, QStringLiteral("select cast(coalesce(F.TOTALLIQUIDO, 0) as varchar(30)), "
                                  "cast(coalesce(H.VALOR_HAVER, 0) - coalesce(H.VALOR_HAVER_USADO, 0) as varchar(30)) "
                                  "from CUPOMFISCAL F left join CLIENTE_TROCA_HAVER H on H.ID_CLIENTE = F.ID_CLIENTE "
                                  "and H.ID_EMPRESA = F.ID_EMPRESA where F.IDCUPOM = ? and F.ID_EMPRESA = ?"),
                {idCupom, idEmpresa});
        if (q.next()) {
            // The balance covers all the client's credit, not just this exchange: a 50.00 exchange
            // with 80.00 credited and 30.00 used leaves 50.00 and passes, while 31.00 used leaves
            // 49.00 and is refused. Through the left join, a missing credit row counts as zero.
            const Money troca = dinheiro(q.value(0)), saldo = dinheiro(q.value(1));
            if (saldo < troca)
                return QStringLiteral("Atenção...\rO crédito desta Troca/Devolução (%1) já foi usado em vendas: o saldo em haver do "
                                      "Cliente é %2.\rO Cupom não pode ser reaberto.")
                    .arg(FormatCurr(QStringLiteral("R$ #,##0.00"), troca), FormatCurr(QStringLiteral("R$ #,##0.00"), saldo));
        }
        return QString();
    }
    // Either sign of payment is enough, an amount paid or a payment count, because the reopening
    // deletes these instalments and the record of the payment would go with them.
    executa(q,
            QStringLiteral("select count(*) from LANCAMENTO_A_RECEBER where NUM_NOTA = ? and TIPO_LANCAMENTO = 'C' and "
                           "ID_CLIENTE = ? and ID_EMPRESA = ? and (coalesce(TOTAL_PAGO, 0) > 0 or coalesce(QTD_PAGTOS, 0) > 0)"),
            {idCupom, cliente, idEmpresa});
    if (q.next() && q.value(0).toInt() > 0)
        return QStringLiteral("Atenção...\rEste Cupom possui parcelas do Contas à Receber com pagamento.\r"
                              "Estorne os pagamentos antes de reabrir o Cupom.");
    q.finish();
    // The condition is built for the alias L, so the alias in this select and the argument must
    // stay the same.
    executa(q,
            QStringLiteral("select count(*) from LANCAMENTO_A_RECEBER L where L.NUM_NOTA = ? and L.TIPO_LANCAMENTO = 'C' and "
                           "L.ID_CLIENTE = ? and L.ID_EMPRESA = ? and ")
                + ParcelasVenda::CondicaoAntecipada(QStringLiteral("L")),
            {idCupom, cliente, idEmpresa});
    if (q.next() && q.value(0).toInt() > 0)
        return QStringLiteral("Atenção...\rEste Cupom possui parcelas do Contas à Receber antecipadas no banco.\r"
                              "Estorne a antecipação antes de reabrir o Cupom.");
    q.finish();
    // The receipt's cheques go with the reopening: one deposited, anticipated or paid back
    // after its return keeps the receipt closed.
    if (const QString motivo = cheques_comum::MotivoRecusaChequesDoDocumento(db, QLatin1String(kChequesDoCupom),
                                                                              {idCupom, cliente, idEmpresa}, idEmpresa,
                                                                              QStringLiteral("O Cupom não pode ser reaberto"));
        !motivo.isEmpty())
        return motivo;
    // Looks at the day each linked movement was recorded in, whoever's day it is. Links with
    // movement 0 are left out because they have no cash row to remove.
    executa(q,
            QStringLiteral("select count(*) from CUPOMFISCAL_CAIXA_MOVIMENTO L join CAIXA C on C.ID = L.ID_CAIXA and "
                           "C.ID_EMPRESA = L.ID_EMPRESA where L.ID_CUPOM = ? and L.ID_EMPRESA = ? and L.ID_CAIXA_MOVIMENTO <> 0 "
                           "and trim(coalesce(C.FECHADO, '')) = 'S'"),
            {idCupom, idEmpresa});
    if (q.next() && q.value(0).toInt() > 0) return kCaixaFechado;
    q.finish();
    // The day looked for is that of the receipt's own date, not today's; an existing row is enough
    // at this point.
    if (!abrirCaixaAutomatico) {
        executa(q, QStringLiteral("select count(*) from CAIXA where ID_EMPRESA = ? and ID_USUARIO = ? and DATA = ?"),
                {idEmpresa, idUsuario, data});
        if (!q.next() || q.value(0).toInt() == 0)
            return QStringLiteral("Atenção o Caixa precisa ser aberto para este Dia e Usuário.");
    }
    return QString();
}

ResultadoReabertura Reabre(QSqlDatabase db, const Reabertura& r)
{
    return emUnidade(db, [&] {
        ResultadoReabertura res;
        const Cupom c = bloqueiaCupom(db, r.idCupom, r.idEmpresa);
        // A receipt that is already open is not an error: nothing is changed or audited, and
        // reaberto is not set.
        if (c.validado != QLatin1String("S")) return res;
        // Asked again behind the receipt's lock, since payments, cheques or the cash day may have
        // changed after an earlier answer was shown to the user.
        const QString motivo = MotivoRecusaReabertura(db, r.idCupom, r.idEmpresa, r.idUsuario, true);
        if (!motivo.isEmpty() && motivo != QLatin1String("Atenção o Caixa precisa ser aberto para este Dia e Usuário."))
            throw ERecusa(motivo);
        const bool venda = c.tipo != QLatin1String("T");
        const QDate hoje = r.agora.date();
        executa(db,
                QStringLiteral("update CUPOMFISCAL set VALIDADO = 'N', EXPEDICAO = 'S', DT_INICIO_EXP = ?, HR_FIM_EXP = ? "
                               "where IDCUPOM = ? and ID_EMPRESA = ?"),
                {hoje, r.agora.time(), r.idCupom, r.idEmpresa});
        // The direction is the opposite of the closing: a sale of 2 that took stock from 10 to 8
        // now brings it back to 10, and an exchange takes its items out again.
        if (movimentaEstoque(db, c.cfop)) res.semEstoque = moveEstoque(db, r.idEmpresa, itensDoCupom(db, r.idCupom, r.idEmpresa), !venda);

        if (venda) {
            // What the payment lines told goes with them: an open receipt has received nothing.
            executa(db, QStringLiteral("update CUPOMFISCAL set VALORRECEBIDO = 0, TROCO = 0 where IDCUPOM = ? and ID_EMPRESA = ?"),
                    {r.idCupom, r.idEmpresa});
            // The cash movements this receipt linked (never the placeholder 0) and the links.
            QSqlQuery q(db);
            // Distinct because a closing with separate accounts writes two links to one movement,
            // which must be deleted and audited once.
            executa(q,
                    QStringLiteral("select distinct ID_CAIXA_MOVIMENTO, ID_CAIXA from CUPOMFISCAL_CAIXA_MOVIMENTO "
                                   "where ID_CUPOM = ? and ID_EMPRESA = ?"),
                    {r.idCupom, r.idEmpresa});
            // The pairs are copied out before anything is deleted, because the same query object
            // runs the deletes inside the loop and would lose its result set.
            QList<QPair<int, int>> movimentos;
            while (q.next()) movimentos << qMakePair(q.value(0).toInt(), q.value(1).toInt());
            q.finish();
            for (const auto& [mov, caixa] : movimentos) {
                if (mov == 0) continue;
                if (caixa != 0) {
                    // Locking the day keeps its state fixed between this test and the delete, so
                    // no movement leaves a day that has just been closed.
                    const CaixaDia::Dia dia = CaixaDia::BloqueiaPorID(db, r.idEmpresa, caixa);
                    if (dia.existe && dia.fechado) throw ERecusa(kCaixaFechado);
                }
                // The audit row is written only when a movement was really deleted; one that is
                // already gone passes silently.
                if (executa(q, QStringLiteral("delete from CAIXA_MOVIMENTO where ID = ? and ID_EMPRESA = ? and ID_CAIXA = ?"),
                            {mov, r.idEmpresa, caixa})
                    > 0)
                    audita(r.audita, QStringLiteral("D"), QStringLiteral("Caixa Movimento"),
                           QStringLiteral(" ID=%1 | ID_CAIXA=%2 | ID_EMPRESA=%3").arg(mov).arg(caixa).arg(r.idEmpresa));
            }
            // The links go after the loop because they are the only record of which movements
            // belong to this receipt.
            executa(q, QStringLiteral("delete from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = ? and ID_EMPRESA = ?"),
                    {r.idCupom, r.idEmpresa});

            // Payment lines, instalments and cheques of this receipt only, each with its "D" row.
            struct Tabela {
                const char* nome;
                const char* log;
                // The number of question marks in this condition must match valores, which is used
                // for both the select and the delete.
                const char* onde;
                QVariantList valores;
            };
            // Order matters: the pass-on and return rows are found through a subselect on
            // CHEQUE_EXTERNO, so they must be deleted while the cheques still exist.
            const Tabela tabelas[] = {
                {"CUPOMPAGAMENTO", "Cupom Pagamentos", "IDCUPOM = ? and ID_EMPRESA = ?", {r.idCupom, r.idEmpresa}},
                {"LANCAMENTO_A_RECEBER", "Lançamentos A Receber",
                 "NUM_NOTA = ? and TIPO_LANCAMENTO = 'C' and ID_CLIENTE = ? and ID_EMPRESA = ?", {r.idCupom, c.idCliente, r.idEmpresa}},
                // The cheques' pass-on and return rows go with them.
                {"CHEQUE_EXTERNO_REPASSADO", "Cheque_Externo_Repassado", kDetalhesDosChequesDoCupom, {r.idCupom, c.idCliente, r.idEmpresa}},
                {"CHEQUE_EXTERNO_DEVOLVIDO", "Cheque_Externo_Devolvido", kDetalhesDosChequesDoCupom, {r.idCupom, c.idCliente, r.idEmpresa}},
                {"CHEQUE_EXTERNO", "Cheque_Externo", kChequesDoCupom, {r.idCupom, c.idCliente, r.idEmpresa}},
            };
            for (const Tabela& t : tabelas) {
                const QString onde = QString::fromLatin1(t.onde);
                // The rows are read as text before the delete, giving the audit one entry for each
                // row with its former contents.
                const QStringList textos =
                    textosDasLinhas(db, QStringLiteral("select * from %1 where %2").arg(QLatin1String(t.nome), onde), t.valores);
                if (textos.isEmpty()) continue;
                executa(q, QStringLiteral("delete from %1 where %2").arg(QLatin1String(t.nome), onde), t.valores);
                // The label is decoded as UTF-8 because it contains accented letters, unlike the
                // table name and condition, which are plain ASCII.
                for (const QString& texto : textos) audita(r.audita, QStringLiteral("D"), QString::fromUtf8(t.log), texto);
            }
        }
        // Written for both kinds of receipt, with table and text supplied by the caller, in
        // addition to the "D" rows of the individual deletes.
        audita(r.audita, QStringLiteral("R"), r.tabelaAuditoria, r.textoAuditoria);

        // The exchange credit back.
        if (venda) moveCredito(db, c.idCliente, r.idEmpresa, Money(), -c.totalTroca);
        else moveCredito(db, c.idCliente, r.idEmpresa, -c.totalLiquido, Money());
        // Set only after the last change, so the caller can tell a real reopening from the early
        // return for a receipt that was not closed.
        res.reaberto = true;
        return res;
    });
}

}  // namespace FechamentoCupom
