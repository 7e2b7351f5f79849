#include "data/finance/BaixaLancamento.h"

#include <QSqlQuery>

#include "data/uLog.h"
#include "data/Transacao.h"
#include "data/finance/LancamentosComum.h"
#include "data/lots/uDM_Imob_Client.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"

namespace {

// Rates are stored at four places.
QString Sql4(Money m) { return m.rounded(4, Rounding::HalfAwayFromZero).toSqlText(4); }

}  // namespace

namespace baixareceber_impl {

int Empresa() { return DMClient ? DMClient->idEmpresa_DM : 0; }
int Usuario() { return DMClient ? DMClient->IDUsuario : 0; }

void Aviso(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\n") + texto);
}

QString Sql2(Money m) { return m.roundedHalfUp(2).toSqlText(2); }

void Executa(const QString& sql, const QVariantList& valores, const QString& rotulo)
{
    if (!DMClient2->Executa(sql, valores, rotulo)) throw EDatabaseError(rotulo);
}

using BaixaReceber::Carteira;

bool Pagar(Carteira c) { return c == Carteira::Pagar; }
QString Tabela(Carteira c) { return Pagar(c) ? QStringLiteral("LANCAMENTO_A_PAGAR") : QStringLiteral("LANCAMENTO_A_RECEBER"); }
QString TabelaPg(Carteira c) { return Tabela(c) + QStringLiteral("_PG"); }
QString NomeLog(Carteira c) { return Pagar(c) ? QStringLiteral("Lancamento_A_Pagar_PG") : QStringLiteral("Lancamento_A_Receber_PG"); }
QString Rotulo(Carteira c) { return Pagar(c) ? QStringLiteral("Lançamento a Pagar Pagto.") : QStringLiteral("Lançamento a Receber Pagto."); }

void RecalculaTotais(Carteira c, int idLancamento)
{
    const bool ok = Pagar(c) ? DMClient2->RecalcularTotaisLancamento_A_Pagar(idLancamento)
                             : DMClient2->RecalcularTotaisLancamento_A_Receber(idLancamento);
    if (!ok) throw EDatabaseError(Pagar(c) ? QStringLiteral("Atualiza-Lançamento A Pagar.") : QStringLiteral("Atualiza-Lançamento A Receber."));
}

// The totals of an instalment summed by the database from all its payment rows, exactly
// as the payments list sums them, without reloading that list.
void SomaTotais(Carteira c, int idLancamento)
{
    namespace lc = lancamentos_comum;
    const bool pagar = Pagar(c);
    const QString rotulo = pagar ? QStringLiteral("Atualiza-Lançamento A Pagar.") : QStringLiteral("Atualiza-Lançamento A Receber.");
    if (!lc::BloqueiaLinha(*DMClient2, Tabela(c), idLancamento, rotulo)) throw EDatabaseError(rotulo);
    const QString somas = QStringLiteral("select sum(VALOR), sum(VALOR_JUROS), sum(VALOR_MULTA), sum(VALOR_OUTROS), "
                                         "sum(VALOR_DESCONTO), %1, count(*), max(DT_PAGAMENTO) from %2 where %3");
    QVariantList linha;
    const bool lido =
        pagar ? lc::ConsultaLinha(*DMClient2,
                                  somas.arg(QStringLiteral("0"), TabelaPg(c),
                                            QStringLiteral("ID_LANCAMENTO_A_PAGAR = ? and ID_EMPRESA = ?")),
                                  {idLancamento, Empresa()}, rotulo, linha)
              : lc::ConsultaLinha(*DMClient2,
                                  somas.arg(QStringLiteral("sum(VALOR_HONORARIOS)"), TabelaPg(c),
                                            QStringLiteral("ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ?")),
                                  {idLancamento, Empresa()}, rotulo, linha);
    if (!lido || linha.size() < 8) throw EDatabaseError(rotulo);
    auto soma = [&](int i) { return linha[i].isNull() ? Money() : Money::fromSqlText(linha[i].toString()); };
    const int qtd = linha[6].toInt();
    const QDate ultima = linha[7].isNull() ? QDate() : linha[7].toDate();
    const bool ok =
        pagar ? DMClient2->AtualizarMultaJurosDescontoPagamento_Lanc_A_Pagar(idLancamento, qtd, soma(2), soma(1), soma(3),
                                                                            soma(4), soma(0), ultima)
              : DMClient2->AtualizarTotaisPagamento_Lanc_A_Receber(idLancamento, qtd, soma(2), soma(1), soma(3), soma(4),
                                                                  soma(0), ultima, soma(5));
    if (!ok) throw EDatabaseError(rotulo);
}

// The number of the next payment of an instalment, the same on both sides: the highest
// PARCELA_PG of that instalment's payments in the company, plus one (the instalment's row
// locked meanwhile, so two stations never take the same number).
int ProximaParcelaPg(Carteira c, int idLancamento, int empresa)
{
    return (Pagar(c) ? DMClient2->SelecionarLancamento_Pagar_Notas_PG_MAX(idLancamento, empresa)
                     : DMClient2->SelecionarLancamento_Receber_Cupom_PG_MAX(idLancamento, empresa))
           + 1;
}

// The ID of a new payment row, the same on both sides: the table's generator, negated while
// the company's default terminal is connected.
int NovoIdPagamento(Carteira c)
{
    const int id = DMClient2->NovoIDEstacao(TabelaPg(c));
    if (id == 0) throw EDatabaseError(QStringLiteral("Gerador de ") + TabelaPg(c));
    return id;
}

// The payable's payment row (the receivable's differs in its columns and its fees).
void InserePagamentoPagar(int id, const BaixaReceber::Pagamento& p, int empresa, int usuario, int parcela, int movimento,
                          int caixa, int extrato, int extratoEncargos)
{
    const EncargosReceber::Encargos& e = p.encargos;
    Executa(QStringLiteral(
                "insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, "
                "TAXA_DESCONTO, VALOR_DESCONTO, TAXA_JUROS, VALOR_JUROS, TAXA_MULTA, VALOR_MULTA, TAXA_OUTROS, VALOR_OUTROS, "
                "DIAS_PG, ID_BANCO_CONTA_EXTRATO, ID_BANCO_CONTA_EXTRATO_JUROS) "
                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, p.idLancamento, empresa, p.idTipoPagamento, usuario, movimento, p.idPlanoConta, caixa, p.idChequeInterno,
             parcela, p.dataPagamento, Sql2(p.valor), Sql4(e.txDesconto), Sql2(e.desconto), Sql4(e.txJuros), Sql2(e.juros),
             Sql4(e.txMulta), Sql2(e.multa), Sql4(e.txOutros), Sql2(e.outros),
             static_cast<int>(p.dataPagamento.daysTo(p.vencimento)), extrato, extratoEncargos},
            Rotulo(Carteira::Pagar));
}


// The statement entry that an own cheque was posted with when it was issued (the automatic
// posting of cheques), 0 when it has none: a payment made with that cheque takes its money
// out through that entry and posts none of its own.
int ExtratoDoCheque(int idChequeInterno, int empresa)
{
    if (idChequeInterno <= 0) return 0;
    const QVariant id = DMClient2->ConsultaValor(
        QStringLiteral("select E.ID from CHEQUE_INTERNO C join BANCO_CONTA_EXTRATO E on E.ID = C.ID_BANCO_CONTA_EXTRATO "
                       "where C.ID = ? and C.ID <> 0 and C.ID_EMPRESA = ?"),
        {idChequeInterno, empresa}, QStringLiteral("Extrato do Cheque Interno"));
    return id.isNull() ? 0 : id.toInt();
}

Money PagoComCheque(int idChequeInterno, int empresa)
{
    const QString rotulo = QStringLiteral("Valor do Cheque Interno");
    if (!lancamentos_comum::BloqueiaLinha(*DMClient2, QStringLiteral("CHEQUE_INTERNO"), idChequeInterno, rotulo))
        throw EDatabaseError(rotulo);
    QVariantList linha;
    if (!lancamentos_comum::ConsultaLinha(
            *DMClient2,
            QStringLiteral("select cast(coalesce(sum(P.VALOR), 0) as varchar(30)) from LANCAMENTO_A_PAGAR_PG P "
                           "where P.ID_CHEQUE_INTERNO = ? and P.ID_EMPRESA = ?"),
            {idChequeInterno, empresa}, rotulo, linha)
        || linha.isEmpty())
        throw EDatabaseError(rotulo);
    return Money::parse(linha[0].toString());
}

QString RecusaValorDoCheque(int idChequeInterno, int empresa, const Money& valor)
{
    if (idChequeInterno <= 0 || ExtratoDoCheque(idChequeInterno, empresa) <= 0) return {};
    const Money pago = PagoComCheque(idChequeInterno, empresa);
    if (valor >= pago) return {};
    return QStringLiteral("Atenção... Este cheque já pagou ") + FormatCurr(QStringLiteral("#,##0.00"), pago)
           + QStringLiteral(" em Contas à Pagar: seu valor não pode ser menor. Estorne antes o pagamento relacionado.");
}

// An own cheque posted at its issue is the only money its payments take out of the bank:
// together they may not pay more than its value. Refused (the message shown, nothing
// written) when the payments made with it and this one exceed the cheque.
void ConfereValorDoCheque(const BaixaReceber::Pagamento& p, int empresa)
{
    const QString rotulo = QStringLiteral("Valor do Cheque Interno");
    const Money pago = PagoComCheque(p.idChequeInterno, empresa);
    QVariantList linha;
    if (!lancamentos_comum::ConsultaLinha(*DMClient2,
                                          QStringLiteral("select cast(C.VALOR as varchar(30)), C.NUM_CHEQUE from CHEQUE_INTERNO C "
                                                         "where C.ID = ? and C.ID_EMPRESA = ?"),
                                          {p.idChequeInterno, empresa}, rotulo, linha)
        || linha.size() < 2)
        throw EDatabaseError(rotulo);
    const Money valor = linha[0].isNull() ? Money() : Money::parse(linha[0].toString());
    if (pago + p.valor.roundedHalfUp(2) <= valor) return;
    Aviso(QStringLiteral("O cheque Nº ") + linha[1].toString() + QStringLiteral(" vale ") + FormatCurr(QStringLiteral("#,##0.00"), valor)
          + QStringLiteral(" e já pagou ") + FormatCurr(QStringLiteral("#,##0.00"), pago) + QStringLiteral(": não paga ")
          + FormatCurr(QStringLiteral("#,##0.00"), p.valor) + QStringLiteral(".\nNada foi gravado."));
    throw EAbort();
}

// An own cheque pays only while it is issued and not stopped or cancelled: a stopped or
// cancelled one never leaves the bank, and the supplier would stand paid with it. Read under
// the cheque's lock in the payment's transaction; refused (the message shown, nothing written).
void ConfereStatusDoCheque(const BaixaReceber::Pagamento& p, int empresa)
{
    const QString rotulo = QStringLiteral("Status do Cheque Interno");
    if (!lancamentos_comum::BloqueiaLinha(*DMClient2, QStringLiteral("CHEQUE_INTERNO"), p.idChequeInterno, rotulo))
        throw EDatabaseError(rotulo);
    QVariantList linha;
    if (!lancamentos_comum::ConsultaLinha(*DMClient2,
                                          QStringLiteral("select C.STATUS, C.NUM_CHEQUE from CHEQUE_INTERNO C "
                                                         "where C.ID = ? and C.ID_EMPRESA = ?"),
                                          {p.idChequeInterno, empresa}, rotulo, linha))
        throw EDatabaseError(rotulo);
    if (linha.size() < 2) return;
    const QString status = linha[0].toString().trimmed();
    if (status != QLatin1String("S") && status != QLatin1String("X")) return;
    Aviso(QStringLiteral("O cheque Nº ") + linha[1].toString() + QStringLiteral(" está ")
          + (status == QLatin1String("S") ? QStringLiteral("sustado") : QStringLiteral("cancelado"))
          + QStringLiteral(": não paga contas.\nNada foi gravado."));
    throw EAbort();
}

// A receivable L the bank holds: flagged, a batch's title or an anticipated bank title.
const QString kAntecipado = QStringLiteral(
    "(coalesce(L.ANTECIPADO, 'N') = 'S' or exists (select 1 from LANCAMENTO_A_RECEBER_ANT A "
    "where A.ID_LANCAMENTO_A_RECEBER = L.ID and A.ID_EMPRESA = L.ID_EMPRESA) or exists (select 1 from "
    "LANCAMENTO_A_RECEBER_ANTECIPADO T where T.ID_LANCAMENTO_A_RECEBER = L.ID and T.ID_EMPRESA = L.ID_EMPRESA))");


}  // namespace baixareceber_impl

namespace BaixaReceber {

using namespace baixareceber_impl;

// True when the payment is above the sum due with these charges. A payable compares both
// sides cut to two decimals; a receivable the exact figures.
bool Excede(const Pagamento& p, const EncargosReceber::Encargos& e)
{
    return p.carteira == Carteira::Pagar ? p.valor.truncated(2) > EncargosReceber::Total(e).truncated(2)
                                         : p.valor > EncargosReceber::Total(e);
}

bool Saldado(Money saldo) { return saldo.roundedHalfUp(2) <= Money(); }

Money SaldoDaLinha(TClientDataSet& ds, Carteira carteira)
{
    auto v = [&ds](const char* c) {
        TField* f = ds.FindField(QString::fromLatin1(c));
        return f && !f->IsNull() ? f->AsMoney() : Money();
    };
    return v("VALOR") + v("TOTAL_MULTA") + v("TOTAL_JUROS") + (Pagar(carteira) ? Money() : v("TOTAL_HONORARIOS")) + v("TOTAL_OUTROS")
           - v("TOTAL_DESCONTO") - v("TOTAL_PAGO");
}

Money SaldoDoLancamento(int idLancamento, Carteira carteira)
{
    if (Pagar(carteira)) {
        const QVariant v = DMClient2->ConsultaValor(
            QStringLiteral("select cast(VALOR + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0) + coalesce(TOTAL_OUTROS, 0) "
                           "- coalesce(TOTAL_DESCONTO, 0) - coalesce(TOTAL_PAGO, 0) as varchar(30)) "
                           "from LANCAMENTO_A_PAGAR where ID = ? and ID_EMPRESA = ?"),
            {idLancamento, Empresa()}, QStringLiteral("Saldo do Lançamento a Pagar"));
        return v.isNull() ? Money() : Money::parse(v.toString());
    }
    const QVariant v = DMClient2->ConsultaValor(
        QStringLiteral("select cast(VALOR + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0) + coalesce(TOTAL_HONORARIOS, 0) "
                       "+ coalesce(TOTAL_OUTROS, 0) - coalesce(TOTAL_DESCONTO, 0) - coalesce(TOTAL_PAGO, 0) as varchar(30)) "
                       "from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = ?"),
        {idLancamento, Empresa()}, QStringLiteral("Saldo do Lançamento a Receber"));
    return v.isNull() ? Money() : Money::parse(v.toString());
}

Money SaldoAposPagamento(int idPagamento)
{
    QVariantList linha;
    if (!lancamentos_comum::ConsultaLinha(
            *DMClient2,
            QStringLiteral("select P.ID_LANCAMENTO_A_RECEBER, cast(coalesce((select sum(D.VALOR + coalesce(D.VALOR_DESCONTO, 0) "
                           "- coalesce(D.VALOR_JUROS, 0) - coalesce(D.VALOR_MULTA, 0) - coalesce(D.VALOR_OUTROS, 0) "
                           "- coalesce(D.VALOR_HONORARIOS, 0)) from LANCAMENTO_A_RECEBER_PG D "
                           "where D.ID_LANCAMENTO_A_RECEBER = P.ID_LANCAMENTO_A_RECEBER and D.ID_EMPRESA = P.ID_EMPRESA "
                           "and D.PARCELA_PG > P.PARCELA_PG), 0) as varchar(30)) "
                           "from LANCAMENTO_A_RECEBER_PG P where P.ID = ? and P.ID_EMPRESA = ?"),
            {idPagamento, Empresa()}, QStringLiteral("Saldo após o pagamento"), linha)
        || linha.size() < 2 || linha[0].isNull())
        return Money();
    return SaldoDoLancamento(linha[0].toInt()) + Money::parse(linha[1].toString());
}

int Grava(const Pagamento& pagamento, Destino destino, const std::function<void()>& gravaExtrato)
{
    const int empresa = Empresa(), usuario = Usuario();
    const bool pagar = Pagar(pagamento.carteira);
    // A receivable's early discount goes with what this payment pays (a part paid early
    // earns its part of it); the payable's discount is the one the operator typed.
    Pagamento p = pagamento;
    if (!pagar) p.encargos = EncargosReceber::DoPagamento(p.encargos, p.valor);
    const int plano = pagar ? p.idPlanoConta : DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
    TTransacao t(DMServer);
    const int caixa = DMClient2->RetornaID_CaixaDiaPorUsuario(p.dataPagamento, empresa, usuario);
    const QDateTime quando(p.dataPagamento, Clock::Now().time());
    // An own cheque already posted to the statement at its issue pays out through that entry:
    // the payment leaves the bank's zero trace in the cash day and writes no entry of its own.
    if (pagar && p.idChequeInterno > 0) ConfereStatusDoCheque(p, empresa);
    const bool chequeLancado = pagar && ExtratoDoCheque(p.idChequeInterno, empresa) > 0;
    if (chequeLancado) ConfereValorDoCheque(p, empresa);
    const bool banco = destino == Destino::Banco || chequeLancado;
    // Money in is a credit of the cash day, money out a debit; the bank leaves a zero trace.
    const Money movido = banco ? Money() : p.valor;
    const int movimento = DMClient2->VincularAOCaixa(
        usuario, empresa, plano, quando, banco ? p.descricaoCaixaBanco : p.descricaoCaixa,
        banco ? p.documentoCaixaBanco : p.documentoCaixa, pagar ? QStringLiteral("D") : QStringLiteral("C"),
        pagar ? Money() : movido, pagar ? movido : Money());
    int idExtrato = banco && !chequeLancado ? p.idExtrato : 0;
    const int idExtratoEncargos = banco ? p.idExtratoEncargos : 0;
    if (banco && gravaExtrato && !chequeLancado) {
        TClientDataSet* ex = DMClient2->cdsBanco_Conta_Extrato;
        // What the bank takes is what was paid: an entry of another amount is refused.
        const Money noBanco = ex->FieldByName(pagar ? QStringLiteral("VALOR_DEBITO") : QStringLiteral("VALOR_CREDITO")).AsMoney();
        if (noBanco.roundedHalfUp(2) != p.valor.roundedHalfUp(2))
            throw EDatabaseError(QStringLiteral("O valor do lançamento no extrato bancário (")
                                 + FormatCurr(QStringLiteral("#,##0.00"), noBanco) + QStringLiteral(") difere do valor pago (")
                                 + FormatCurr(QStringLiteral("#,##0.00"), p.valor) + QStringLiteral(")."));
        gravaExtrato();  // the entry, its audit row and the account's daily balances
        idExtrato = ex->FieldByName(QStringLiteral("ID")).AsInteger();
    }

    // The payment row: the next number of this instalment (its row locked meanwhile).
    const int parcela = ProximaParcelaPg(p.carteira, p.idLancamento, empresa);
    // The figures were read before the dialogs: under that lock the balance stored now (another
    // station may have paid meanwhile) must still take this payment.
    EncargosReceber::Encargos agora = p.encargos;
    agora.saldo = SaldoDoLancamento(p.idLancamento, p.carteira);
    if (Excede(p, agora)) {
        Aviso(QStringLiteral("Este lançamento foi pago ou alterado em outra estação: o saldo agora é ")
              + FormatCurr(QStringLiteral("#,##0.00"), agora.saldo)
              + QStringLiteral(".\nNada foi gravado; confira e repita a baixa."));
        throw EAbort();
    }
    // A receivable's fine and interest were worked out on what its earlier payments had charged
    // when the figures were read: a payment since, at another station, that charged the fine or
    // days of interest would have this one charge them again.
    if (!pagar && (p.encargos.juros > Money() || p.encargos.multa > Money())) {
        const EncargosReceber::Cobrados cobrados = EncargosReceber::CobradosDoLancamento(p.idLancamento);
        if (cobrados.multa != p.encargos.cobrados.multa || cobrados.jurosAte != p.encargos.cobrados.jurosAte) {
            Aviso(QStringLiteral("Este lançamento recebeu outro pagamento com juros ou multa em outra estação: os encargos "
                                 "calculados já foram cobrados.\nNada foi gravado; confira e repita a baixa."));
            throw EAbort();
        }
    }
    // With the rentals switch on, the owners of a rent share what this payment paid.
    const bool aluguel = !pagar && DMClient->bModuloImobiliaria && DM_Imob_Client;
    const int id = NovoIdPagamento(p.carteira);
    if (pagar) {
        InserePagamentoPagar(id, p, empresa, usuario, parcela, movimento, caixa, idExtrato, idExtratoEncargos);
    } else {
        const EncargosReceber::Encargos& e = p.encargos;
        Executa(QStringLiteral(
                    "insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                    "PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, TAXA_DESCONTO, VALOR_DESCONTO, TAXA_JUROS, "
                    "VALOR_JUROS, TAXA_MULTA, VALOR_MULTA, TAXA_OUTROS, VALOR_OUTROS, TAXA_HONORARIOS, VALOR_HONORARIOS, DIAS_PG, "
                    "ID_BANCO_CONTA_EXTRATO, ID_BANCO_CONTA_EXTRATO_JUROS) "
                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, p.idLancamento, empresa, p.idTipoPagamento, usuario, parcela, movimento, caixa, p.dataPagamento,
                 Sql2(p.valor), Sql4(e.txDesconto), Sql2(e.desconto), Sql4(e.txJuros), Sql2(e.juros), Sql4(e.txMulta),
                 Sql2(e.multa), Sql4(e.txOutros), Sql2(e.outros), Sql4(e.txHonorarios), Sql2(e.honorarios),
                 static_cast<int>(p.dataPagamento.daysTo(p.vencimento)), idExtrato, idExtratoEncargos},
                Rotulo(p.carteira));
    }
    GravaLogDaUnidade(usuario, QStringLiteral("I"), NomeLog(p.carteira), Clock::Now(),
                      QStringLiteral("ID Inseridos: ID:") + QString::number(id));
    if (p.recarregaPagamentos)
        RecalculaTotais(p.carteira, p.idLancamento);
    else
        SomaTotais(p.carteira, p.idLancamento);
    if (aluguel) DM_Imob_Client->AposPagamentoLancamento(p.idLancamento, p.valor);
    t.Commit();
    return id;
}

bool Antecipado(int idLancamento)
{
    const QVariant ant = DMClient2->ConsultaValor(
        QStringLiteral("select count(*) from LANCAMENTO_A_RECEBER L where L.ID = ? and L.ID_EMPRESA = ? and ") + kAntecipado,
        {idLancamento, Empresa()}, QStringLiteral("Antecipação do Lançamento a Receber"));
    if (ant.isNull()) throw EDatabaseError(QStringLiteral("Antecipação do Lançamento a Receber"));
    return ant.toInt() > 0;
}

}  // namespace BaixaReceber
