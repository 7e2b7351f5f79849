// The writes of an invoice note's closing and reopening, each in one unit.
#include "fiscal/NotaFiscalFechamento.h"

#include <algorithm>

#include <QSqlQuery>

#include "data/TomaRegistro.h"
#include "data/finance/ParcelasVenda.h"
#include "data/uLog.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "sales/rules/UnidadeVenda.h"

namespace NotaFiscalFechamento {

namespace aj = NotaFiscalAjustes;

namespace {

QSqlDatabase conexao() { return DMServer->Conexao(); }
int executa(const QString& sql, const QVariantList& v) { return UnidadeVenda::Executa(conexao(), sql, v); }
Money dinheiro(const QVariant& v) { return UnidadeVenda::Dinheiro(v); }
QString sql2(Money m) { return m.toSqlText(2); }
Money duasCasas(Money m) { return m.roundedHalfUp(2); }

template <class F>
auto emUnidade(F&& trabalho) -> decltype(trabalho())
{
    return UnidadeVenda::EmUnidade(conexao(), QStringLiteral("desta nota"), std::forward<F>(trabalho));
}


QString avisoEstoque(int idProduto)
{
    return QStringLiteral("Atenção... \rO Estoque do ID :") + QString::number(idProduto)
           + QStringLiteral(" , não foi acrescentado ao estoque.");
}

// The stock of every item moved by `sinal`; a product without a stock row in the company is
// a notice, not a failure.
void moveEstoque(const TNota& n, const QString& sinal, TResultado& r)
{
    const QString sql = sinal == QLatin1String("+")
                            ? QStringLiteral("update PRODUTOESTOQUE set ESTOQUE = ESTOQUE + ? where ID_PRODUTO = ? and ID_EMPRESA = ?")
                            : QStringLiteral("update PRODUTOESTOQUE set ESTOQUE = ESTOQUE - ? where ID_PRODUTO = ? and ID_EMPRESA = ?");
    for (const aj::TCustoItem& i : n.itens)
        if (executa(sql, {i.quantidade.toSqlText(4), i.idProduto, n.idEmpresa}) == 0) r.avisos << avisoEstoque(i.idProduto);
}

// The items the form read are the note's as stored: another station may have changed them while
// the closing's windows were open. A closing or a reopening never moves the stock of a list the
// note no longer holds; it stops, and its unit writes nothing.
void confereItens(const TNota& n)
{
    QSqlQuery q(conexao());
    UnidadeVenda::Executa(q, QStringLiteral("select ID, ID_PRODUTO, QUANTIDADE from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? "
                                            "order by ID"),
                          {n.id});
    QList<aj::TCustoItem> lidos = n.itens;
    std::sort(lidos.begin(), lidos.end(), [](const aj::TCustoItem& a, const aj::TCustoItem& b) { return a.id < b.id; });
    int i = 0;
    bool iguais = true;
    while (iguais && q.next()) {
        iguais = i < lidos.size() && lidos[i].id == q.value(0).toInt() && lidos[i].idProduto == q.value(1).toInt()
                 && lidos[i].quantidade == dinheiro(q.value(2));
        ++i;
    }
    q.finish();
    if (!iguais || i != lidos.size()) throw ERecusa{TomaRegistro::TextoRegistroAlterado()};
}

// The order lines of a product, with the multiplier of their unit (1 when it has none), what
// each has delivered and what it still has to receive.
struct ItemPedido {
    int id = 0;
    Money multiplicador, entregue, saldo;
};
QList<ItemPedido> itensDoPedido(int idPedido, int idProduto)
{
    QSqlQuery q(conexao());
    QList<ItemPedido> l;
    UnidadeVenda::Executa(q,
                          QStringLiteral("select I.ID, U.MULTIPLICADOR, coalesce(I.QUANTIDADE_ENTREGUE, 0), "
                                         "coalesce(I.SALDO_RECEBER, 0) from PEDIDO_COMPRA_ITEM I "
                                         "left join UNIDADEMEDIDA U on U.ID = I.ID_UNIDADE_MEDIDA "
                                         "where I.ID_PEDIDO_COMPRA = ? and I.ID_PRODUTO = ? order by I.ID"),
                          {idPedido, idProduto});
    while (q.next()) {
        Money m = dinheiro(q.value(1));
        if (m <= Money()) m = Money(1);
        l << ItemPedido{q.value(0).toInt(), m, dinheiro(q.value(2)), dinheiro(q.value(3))};
    }
    return l;
}

// Delivered quantities and balances of the note's order, and its billing forecast: `sinal`
// +1 on closing (the delivery added), -1 on reopening (taken off).
void atualizaPedido(const TNota& n, int sinal)
{
    if (!n.entrada || n.idPedido < 1) return;
    // An item's quantity is delivered once, however many lines of the order hold its product:
    // the lines in order, each up to what it still has to receive, the rest on the last;
    // reopening takes it off from the last line back, each down to nothing delivered.
    for (const aj::TCustoItem& i : n.itens) {
        QList<ItemPedido> linhas = itensDoPedido(n.idPedido, i.idProduto);
        if (sinal < 0) std::reverse(linhas.begin(), linhas.end());
        Money resta = i.quantidade;  // in the note's units
        for (int k = 0; k < linhas.size() && resta > Money(); ++k) {
            const ItemPedido& p = linhas[k];
            const Money q = resta.div(p.multiplicador);
            const Money cabe = std::max(sinal > 0 ? p.saldo : p.entregue, Money());
            const Money parte = k + 1 == linhas.size() ? q : std::min(q, cabe);
            if (parte <= Money()) continue;
            resta = k + 1 == linhas.size() ? Money() : resta - parte.mul(p.multiplicador);
            const Money delta = sinal > 0 ? parte : Money() - parte;
            executa(QStringLiteral("update PEDIDO_COMPRA_ITEM set QUANTIDADE_ENTREGUE = coalesce(QUANTIDADE_ENTREGUE, 0) + ?, "
                                   "SALDO_RECEBER = coalesce(SALDO_RECEBER, 0) - ? where ID = ?"),
                    {delta.toSqlText(4), delta.toSqlText(4), p.id});
        }
    }
    // What the note bills is billed on the order's forecast: the rows in order, each up to its
    // own value, what is left on the last; reopening takes the same amount off from the last
    // row back.
    QSqlQuery t(conexao());
    UnidadeVenda::Executa(t, QStringLiteral("select VALOR_TOTAL_NOTA from NOTAFISCAL where ID = ?"), {n.id});
    Money resta = t.next() ? duasCasas(dinheiro(t.value(0))) : Money();
    if (resta <= Money()) return;
    struct Previsao {
        int id = 0;
        Money valor, faturado;
    };
    QList<Previsao> linhas;
    QSqlQuery q(conexao());
    UnidadeVenda::Executa(q,
                          QStringLiteral("select ID, coalesce(VALOR, 0), coalesce(VALOR_FATURADO, 0) from PEDIDO_COMPRA_PREV_FAT "
                                         "where ID_PEDIDO_COMPRA = ? order by PARCELA, ID"),
                          {n.idPedido});
    while (q.next()) linhas << Previsao{q.value(0).toInt(), dinheiro(q.value(1)), dinheiro(q.value(2))};
    if (linhas.isEmpty()) return;
    if (sinal < 0) std::reverse(linhas.begin(), linhas.end());
    for (int k = 0; k < linhas.size() && resta > Money(); ++k) {
        const Previsao& l = linhas[k];
        const Money cabe = sinal > 0 ? l.valor - l.faturado : l.faturado;
        Money parte = k + 1 == linhas.size() ? resta : std::min(resta, std::max(cabe, Money()));
        if (parte <= Money()) continue;
        resta = resta - parte;
        const Money delta = sinal > 0 ? parte : Money() - parte;
        if (executa(QStringLiteral("update PEDIDO_COMPRA_PREV_FAT set VALOR_FATURADO = coalesce(VALOR_FATURADO, 0) + ? where ID = ?"),
                    {sql2(delta), l.id})
            == 0)
            throw EDatabaseError(QStringLiteral("Previsão de faturamento do pedido %1").arg(n.idPedido));
    }
}

void inserePagar(const TFechamento& f, int parcela, int de, const QDate& vencimento, Money valor)
{
    const TNota& n = f.nota;
    const int id = DMServer->GenID(QStringLiteral("LANCAMENTO_A_PAGAR"));
    if (id <= 0) throw EDatabaseError(QStringLiteral("Gerador de LANCAMENTO_A_PAGAR"));
    executa(QStringLiteral("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CHEQUE_INT, ID_CHEQUE_EXT, "
                           "ID_FORNECEDOR, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, "
                           "DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, TOTAL_JUROS, TOTAL_MULTA, TOTAL_DESCONTO, "
                           "TOTAL_OUTROS, QTD_PAGTOS, SERIE_NOTA, ID_PLANO_CONTA) "
                           "values (?, ?, 1, 0, 0, ?, ?, 'F', ?, ?, ?, ?, ?, ?, '', 0, 0, 0, 0, 0, 0, ?, ?)"),
            {id, n.idEmpresa, n.idFornecedor, n.idUsuario, n.numero, parcela, de, n.emissao, vencimento, sql2(valor), n.serie,
             f.idPlanoConta});
}

// The payables: n for the amount to finance, or n for each plan-account group of the items'
// product types, the amount to finance shared between the groups in proportion to their
// totals (what the payment step paid at once is no payable); the due date runs on by 30 days
// for every payable made.
int geraContas(const TFechamento& f)
{
    const TNota& n = f.nota;
    const Money financiar = ValorAFinanciar(f.pagamentos);
    QDate vencimento = n.emissao;
    int criadas = 0;
    auto lote = [&](Money valor) {
        const QList<Money> partes = Parcelas(valor, f.parcelas);
        for (int k = 0; k < partes.size(); ++k) {
            vencimento = vencimento.addDays(30);
            inserePagar(f, k + 1, f.parcelas, vencimento, partes[k]);
            ++criadas;
        }
    };
    if (f.separarPorPlano) {
        QSqlQuery q(conexao());
        UnidadeVenda::Executa(q,
                              QStringLiteral("select TP.ID_PLANO_CONTAS, sum(NI.VALOR_TOTAL) from NOTAFISCAL_ITEM NI "
                                             "join PRODUTO P on P.ID = NI.ID_PRODUTO join TIPOPRODUTO TP on TP.ID = P.ID_TIPOPRODUTO "
                                             "where NI.ID_NOTAFISCAL = ? group by TP.ID_PLANO_CONTAS order by TP.ID_PLANO_CONTAS"),
                              {n.id});
        QList<Money> grupos;
        Money soma;
        while (q.next()) {
            const Money total = dinheiro(q.value(1));
            grupos << total - n.taxaDesconto.div(Money(100)).mul(total) + n.taxaAcrescimo.div(Money(100)).mul(total);
            soma += grupos.last();
        }
        if (soma <= Money()) {
            lote(financiar);
            return criadas;
        }
        // The last group takes the cents the shares leave, so that the payables add up to it.
        Money restante = financiar;
        for (int g = 0; g < grupos.size(); ++g) {
            const Money parte = g == grupos.size() - 1 ? restante : duasCasas(financiar.mul(grupos[g]).div(soma));
            restante -= parte;
            if (parte > Money()) lote(parte);
        }
    } else {
        lote(financiar);
    }
    return criadas;
}

}  // namespace

Money ValorAFinanciar(const QList<TLinhaPagamento>& linhas)
{
    Money soma;
    QSqlQuery q(conexao());
    for (const TLinhaPagamento& l : linhas) {
        UnidadeVenda::Executa(q, QStringLiteral("select GERAR_A_RECEBER from TIPOPAGAMENTO where ID = ?"), {l.idTipo});
        if (q.next() && q.value(0).toString().trimmed() == QLatin1String("S")) soma += duasCasas(l.valor);
    }
    return soma;
}

QList<Money> Parcelas(Money valor, int n) { return ParcelasVenda::Divide(valor, n); }

TResultado Fecha(const TFechamento& f)
{
    return emUnidade([&] {
        TResultado r;
        const TNota& n = f.nota;
        // 1. The mark, only on a note still in edition.
        if (executa(QStringLiteral("update NOTAFISCAL set STATUS_NOTA = 'V', DATA_ALT = ? where ID = ? "
                                   "and coalesce(trim(STATUS_NOTA), 'E') <> 'V'"),
                    {f.agora, n.id})
            == 0)
            throw ERecusa{QStringLiteral("Atenção... \rNota validada, não pode ser alterado.")};
        confereItens(n);
        // 2. The payment lines of the payment step replace what the note had.
        if (n.entrada) {
            executa(QStringLiteral("delete from NOTAFISCALPAGAMENTO where ID_NOTAFISCAL = ?"), {n.id});
            for (const TLinhaPagamento& l : f.pagamentos)
                executa(QStringLiteral("insert into NOTAFISCALPAGAMENTO (ID_NOTAFISCAL, ID_TIPOPAGAMENTO, DATA, VALOR) "
                                       "values (?, ?, ?, ?)"),
                        {n.id, l.idTipo, f.agora.date(), sql2(l.valor)});
        }
        // 3. Stock and costs.
        if (f.regras.movimentaEstoque) moveEstoque(n, n.entrada ? QStringLiteral("+") : QStringLiteral("-"), r);
        if (n.entrada) {
            const Money pe = aj::PercentualDespesas(n.custo);
            const Money pst = aj::PercentualST(n.custo, n.itens);
            const bool refazer = f.regras.refazerCusto && !f.regras.ativoImobilizado;
            for (const aj::TCustoItem& i : n.itens) {
                const aj::TCustoCalculado k = aj::CustoItem(n.custo, pe, pst, i);
                // A cost that could not be written fails the closing: no note is closed with an
                // item without its cost (the data routine has shown the database's error).
                if (!f.regras.devolucao && refazer) {
                    if (!DMClient->AlteraPrecoProduto(i.idProduto, i.unitario, k.custo, i.reducao.toDouble(), i.cst, i.cfop))
                        throw EKorva(QStringLiteral("Não foi possível alterar o preço de compra do produto ID : %1.")
                                         .arg(i.idProduto));
                    if (!DMClient->InserirRateioProduto(n.id, i.idProduto, n.numero, n.serie, n.emissao, i.unitario, k.despesas,
                                                        k.ipi, k.icms, k.frete, k.custo, k.st, k.descGlobal, k.descItem))
                        throw EKorva(QStringLiteral("Não foi possível gravar o rateio de custo do produto ID : %1.")
                                         .arg(i.idProduto));
                }
                if (!f.regras.ativoImobilizado && !DMClient->AlteraValorRateio(pe, k.custo, i.id, n.id, i.idProduto))
                    throw EKorva(QStringLiteral("Não foi possível alterar o valor do rateio do produto ID : %1.")
                                     .arg(i.idProduto));
            }
        }
        // 4. Payables and the purchase order of an incoming note.
        if (f.antesDasContas) f.antesDasContas();
        if (n.entrada && !f.regras.devolucao && f.parcelas > 0) r.contasCriadas = geraContas(f);
        atualizaPedido(n, +1);
        return r;
    });
}

QString MotivoRecusaReabertura(const TNota& n, const QString& situacaoNFe)
{
    const QString s = situacaoNFe.trimmed();
    if (s == QLatin1String("A") || s == QLatin1String("L"))
        return QStringLiteral("Atenção... \rA NF-e desta nota já foi enviada (autorizada ou em processamento), "
                              "não pode ser reaberta.\rCancele a NF-e antes.");
    if (!n.entrada) return QString();
    QSqlQuery q(conexao());
    UnidadeVenda::Executa(q,
                          QStringLiteral("select count(*) from LANCAMENTO_A_PAGAR where NUM_NOTA = ? and SERIE_NOTA = ? "
                                         "and ID_FORNECEDOR = ? and ID_EMPRESA = ? "
                                         "and (coalesce(QTD_PAGTOS, 0) > 0 or coalesce(TOTAL_PAGO, 0) > 0)"),
                          {n.numero, n.serie, n.idFornecedor, n.idEmpresa});
    if (q.next() && q.value(0).toInt() > 0)
        return QStringLiteral("Atenção... \rA nota tem contas a pagar com pagamentos, não pode ser reaberta.\r"
                              "Estorne os pagamentos antes.");
    return QString();
}

TResultado Reabre(const TReabertura& rb)
{
    return emUnidade([&] {
        TResultado r;
        const TNota& n = rb.nota;
        // Only a note still closed: one reopened at another station since it was read is left.
        if (executa(QStringLiteral("update NOTAFISCAL set STATUS_NOTA = 'E' where ID = ? and trim(STATUS_NOTA) = 'V'"), {n.id}) == 0)
            throw ERecusa{TomaRegistro::TextoRegistroAlterado()};
        // What refuses a reopening was read before the password: with the note's row now taken,
        // it is looked at again (another station may have sent its NF-e or paid a payable meanwhile).
        {
            QSqlQuery q(conexao());
            UnidadeVenda::Executa(q, QStringLiteral("select NFE_SITUACAO from NOTAFISCAL where ID = ?"), {n.id});
            const QString situacao = q.next() ? q.value(0).toString() : QString();
            q.finish();
            const QString motivo = MotivoRecusaReabertura(n, situacao);
            if (!motivo.isEmpty()) throw ERecusa{motivo};
        }
        confereItens(n);
        if (rb.movimentaEstoque) moveEstoque(n, n.entrada ? QStringLiteral("-") : QStringLiteral("+"), r);
        if (n.entrada) {
            if (!DMClient->ExcluirRegNotaFiscalPagamentos(n.id, n.idUsuario)
                || !DMClient->ExcluirRegNotaFiscalAPagar(n.numero, n.serie, n.idUsuario, n.idFornecedor)
                || !DMClient->RemoverRateioProduto(n.id))
                throw EKorva(QStringLiteral("Não foi possível apagar as faturas da nota."));
        }
        GravaLogDaUnidade(n.idUsuario, QStringLiteral("R"), rb.tabelaAuditoria, rb.agora, rb.textoAuditoria);
        atualizaPedido(n, -1);
        return r;
    });
}

}  // namespace NotaFiscalFechamento
