#include "data/finance/EstornoLancamento.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "data/ConfiguracoesGerais.h"
#include "data/ErroBanco.h"
#include "data/SqlFragment.h"
#include "data/TomaRegistro.h"
#include "data/Transacao.h"
#include "data/finance/LancamentosComum.h"
#include "data/finance/SaldoBancario.h"
#include "data/lots/uDM_Imob_Client.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"

namespace {

using namespace baixareceber_impl;

BaixaReceber::EscolhaDeLinha& escolhaDeLinha()
{
    static BaixaReceber::EscolhaDeLinha escolha;
    return escolha;
}

// The batch's bank posting puts a payment's interest, fine and other charges in an entry of
// their own next to the linked one, and the payment keeps both links. A payment recorded
// before it kept the second one: its entry is the one of "JUROS/" and the linked entry's
// description, the same account and day, the charges' amount, named by no payment. Its ID
// (0: none).
int ExtratoDosEncargosAntigo(int principal, int conta, const QDate& dia, const QString& descricao, const Money& encargos)
{
    if (!(encargos > Money())) return 0;
    QSqlQuery e(DMServer->Conexao());
    e.prepare(QStringLiteral(
        "select first 1 E.ID from BANCO_CONTA_EXTRATO E where E.ID_BANCO_CONTA = ? and E.DATA = ? and E.ID <> ? "
        "and E.DESCRICAO = ? and (E.VALOR_CREDITO = ? or E.VALOR_DEBITO = ?) "
        "and not exists (select 1 from LANCAMENTO_A_RECEBER_PG R where R.ID_BANCO_CONTA_EXTRATO = E.ID "
        "or R.ID_BANCO_CONTA_EXTRATO_JUROS = E.ID) "
        "and not exists (select 1 from LANCAMENTO_A_PAGAR_PG P where P.ID_BANCO_CONTA_EXTRATO = E.ID "
        "or P.ID_BANCO_CONTA_EXTRATO_JUROS = E.ID) "
        "order by abs(E.ID - ?)"));
    for (const QVariant& v : QVariantList{conta, dia, principal, (QStringLiteral("JUROS/") + descricao).left(80),
                                          Sql2(encargos), Sql2(encargos), principal})
        e.addBindValue(v);
    if (!e.exec()) throw EDatabaseError(QStringLiteral("Excluir Extrato Banco"));
    return e.next() ? e.value(0).toInt() : 0;
}

// A receivable's payment written before its statement entry was kept with it (link 0) but
// paid into a bank account: its cash movement is the bank's zero trace. Its entry is the
// credit of that day and amount on the receivables account in one of the company's
// accounts that no payment names. One such entry is taken; among several the operator
// chooses; with none, the operator says whether to reverse leaving the statement as it is.
// Gives the entry to remove (0: none) and false when the reversal is not to go on.
bool ExtratoDePagamentoAntigo(QWidget* owner, int empresa, int movimento, const QDate& data, const Money& valor,
                              int* extrato)
{
    *extrato = 0;
    if (movimento == 0) return true;  // no cash day: where the money went cannot be told
    QSqlQuery m(DMServer->Conexao());
    m.prepare(QStringLiteral("select coalesce(VALOR_CREDITO, 0), coalesce(VALOR_DEBITO, 0) from CAIXA_MOVIMENTO "
                             "where ID = ? and ID_EMPRESA = ?"));
    m.addBindValue(movimento);
    m.addBindValue(empresa);
    if (!m.exec()) throw EDatabaseError(QStringLiteral("Movimento de caixa do pagamento"));
    if (!m.next() || m.value(0).toDouble() != 0.0 || m.value(1).toDouble() != 0.0) return true;  // paid into the cash

    QSqlQuery e(DMServer->Conexao());
    e.prepare(QStringLiteral(
        "select E.ID, E.DOCUMENTO, E.DESCRICAO, B.AGENCIA, B.NUM_CONTA from BANCO_CONTA_EXTRATO E "
        "join BANCO_CONTA B on B.ID = E.ID_BANCO_CONTA "
        "where B.ID_EMPRESA = ? and E.DATA = ? and E.VALOR_CREDITO = ? and E.ID_PLANO_CONTA = ? "
        "and not exists (select 1 from LANCAMENTO_A_RECEBER_PG R where R.ID_BANCO_CONTA_EXTRATO = E.ID "
        "or R.ID_BANCO_CONTA_EXTRATO_JUROS = E.ID) "
        "and not exists (select 1 from LANCAMENTO_A_PAGAR_PG P where P.ID_BANCO_CONTA_EXTRATO = E.ID "
        "or P.ID_BANCO_CONTA_EXTRATO_JUROS = E.ID) order by E.ID"));
    e.addBindValue(empresa);
    e.addBindValue(data);
    e.addBindValue(Sql2(valor));
    e.addBindValue(DMClient->RetornaIDFixoPlanoConta_Conta_Receber());
    if (!e.exec()) throw EDatabaseError(QStringLiteral("Lançamentos do extrato do pagamento"));
    QList<int> ids;
    QStringList textos;
    while (e.next()) {
        ids << e.value(0).toInt();
        textos << QStringLiteral("Ag. %1 C/C %2 - %3 - %4")
                      .arg(e.value(3).toString().trimmed(), e.value(4).toString().trimmed(),
                           e.value(1).toString().trimmed(), e.value(2).toString().trimmed());
    }
    const QString qual = QStringLiteral("Este pagamento foi lançado no Movimento Bancário: crédito de ")
                         + FormatCurr(QStringLiteral("#,##0.00"), valor) + QStringLiteral(" em ")
                         + data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(".\n");
    if (ids.size() == 1) {
        *extrato = ids.first();
        return true;
    }
    if (ids.isEmpty()) {
        BringApplicationToFront();
        return AskYesNo(qual + QStringLiteral("Nenhum lançamento do extrato com esse valor e data foi encontrado para ele.\n"
                                              "Estornar o pagamento sem alterar o extrato bancário?"),
                        QStringLiteral("Confirmação"));
    }
    Aviso(qual + QStringLiteral("Há ") + QString::number(ids.size())
          + QStringLiteral(" lançamentos do extrato com esse valor e data; escolha a seguir o deste pagamento "
                           "(ele será excluído com o estorno)."));
    const int i = escolhaDeLinha() ? escolhaDeLinha()(owner, textos) : -1;
    if (i < 0 || i >= ids.size()) return false;
    *extrato = ids.at(i);
    return true;
}

// A receivable's payment figures its interest and fine on what the earlier payments left and
// charged: the days from the last one that charged interest, the fine once per receivable. One
// reversed while a later payment stands (entered after it: a higher PARCELA_PG) leaves days of
// interest, or a fine, that no standing payment charges and the next one does not either. So
// when charges are at stake (this payment or a later one charged interest or a fine, or was made
// after the due date) the later ones are reversed first, from the last. The numbers of the later
// payments that keep it (empty: it may be reversed). A payable's charges are typed by the
// operator at each payment and owe nothing to the earlier ones: it is never kept.
QList<int> PosterioresQueImpedem(BaixaReceber::Carteira carteira, int idPagamento, int idLancamento, int empresa)
{
    if (Pagar(carteira)) return {};
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral(
        "select P.ID, P.PARCELA_PG, case when coalesce(P.VALOR_JUROS, 0) > 0 or coalesce(P.VALOR_MULTA, 0) > 0 "
        "or P.DT_PAGAMENTO > L.DT_VENCIMENTO then 1 else 0 end from LANCAMENTO_A_RECEBER_PG P "
        "join LANCAMENTO_A_RECEBER L on L.ID = P.ID_LANCAMENTO_A_RECEBER and L.ID_EMPRESA = P.ID_EMPRESA "
        "where P.ID_LANCAMENTO_A_RECEBER = ? and P.ID_EMPRESA = ? order by P.PARCELA_PG, P.ID"));
    q.addBindValue(idLancamento);
    q.addBindValue(empresa);
    if (!q.exec()) throw EDatabaseError(QStringLiteral("Pagamentos do Lançamento a Receber"));
    QList<int> posteriores;
    bool visto = false, encargos = false;
    while (q.next()) {
        if (q.value(0).toInt() == idPagamento) {
            visto = true;
            encargos = q.value(2).toInt() == 1;
            continue;
        }
        if (!visto) continue;
        posteriores << q.value(1).toInt();
        encargos = encargos || q.value(2).toInt() == 1;
    }
    return encargos ? posteriores : QList<int>();
}

void AvisaPosteriores(int parcela, const QList<int>& posteriores)
{
    QStringList numeros;
    for (int n : posteriores) numeros << QString::number(n);
    Aviso(QStringLiteral("O pagamento Nº ") + QString::number(parcela)
          + QStringLiteral(" não pode ser estornado enquanto o lançamento tiver pagamentos feitos depois dele (Nº ")
          + numeros.join(QStringLiteral(", "))
          + QStringLiteral("): os juros e a multa desses pagamentos foram calculados sobre o saldo que ele deixou.\n"
                           "Estorne primeiro os pagamentos posteriores, do último para o primeiro. Nada foi alterado."));
}

}  // namespace

namespace BaixaReceber {

void DefineEscolhaDeLinha(EscolhaDeLinha escolha) { escolhaDeLinha() = std::move(escolha); }

bool Estorna(QWidget* owner, int idPagamento, Carteira carteira, bool desfazQuitacaoLote)
{
    const int empresa = Empresa(), usuario = Usuario();
    const bool pagar = Pagar(carteira);
    QSqlQuery q(DMServer->Conexao());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The columns of the audit text come first (ID to DT_PAGAMENTO).
    q.prepare(pagar ? QStringLiteral("select ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                                     "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, "
                                     "cast(VALOR as varchar(30)) as VALOR, coalesce(ID_BANCO_CONTA_EXTRATO, 0) as EXTRATO, "
                                     "cast(coalesce(VALOR_JUROS, 0) + coalesce(VALOR_MULTA, 0) + coalesce(VALOR_OUTROS, 0) "
                                     "as varchar(30)) as ENCARGOS, coalesce(ID_BANCO_CONTA_EXTRATO_JUROS, -1) as EXTRATO_JUROS "
                                     "from LANCAMENTO_A_PAGAR_PG where ID = ? and ID_EMPRESA = ?")
                    : QStringLiteral("select ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, "
                                     "ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, cast(VALOR as varchar(30)) as VALOR, "
                                     "coalesce(ID_BANCO_CONTA_EXTRATO, 0) as EXTRATO, "
                                     "cast(coalesce(VALOR_JUROS, 0) + coalesce(VALOR_MULTA, 0) + coalesce(VALOR_OUTROS, 0) "
                                     "as varchar(30)) as ENCARGOS, coalesce(ID_BANCO_CONTA_EXTRATO_JUROS, -1) as EXTRATO_JUROS "
                                     "from LANCAMENTO_A_RECEBER_PG where ID = ? and ID_EMPRESA = ?"));
    const int colunasTexto = pagar ? 11 : 9;
    q.addBindValue(idPagamento);
    q.addBindValue(empresa);
    if (!q.exec() || !q.next()) {
        Aviso(QStringLiteral("Nenhum Registro para ser Excluido."));
        return false;
    }
    const QSqlRecord r = q.record();
    const int quem = r.value(QStringLiteral("ID_USUARIO")).toInt();
    if (quem != usuario) {
        const QString id = QString::number(quem);
        Aviso(QStringLiteral("O USUÁRIO que baixou (Usuário Id:") + id
              + QStringLiteral(") não é o mesmo que esta tentando Estornar."));
        BringApplicationToFront();
        ShowMessage(QStringLiteral(">>>Observação...\nAbra o Caixo do Usuário Id:") + id
                    + QStringLiteral("para efetuar o procedimento de Estorno."));
        return false;
    }
    const int lancamento = r.value(1).toInt();
    const int parcela = r.value(QStringLiteral("PARCELA_PG")).toInt();
    try {
        if (const QList<int> depois = PosterioresQueImpedem(carteira, idPagamento, lancamento, empresa); !depois.isEmpty()) {
            AvisaPosteriores(parcela, depois);
            return false;
        }
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO estorno não foi efetuado; nada foi alterado.\n") + ErroBanco::ParaUsuario(e));
        return false;
    }
    if (!ConfigGerais::PedeSenhaMaster()) return false;

    QString texto;
    for (int i = 0; i < colunasTexto; ++i) {
        QVariant v = r.value(i);
        const QString s = v.metaType().id() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
        texto += r.fieldName(i) + QStringLiteral(":") + s + QStringLiteral(" | ");
    }
    int extrato = r.value(QStringLiteral("EXTRATO")).toInt();
    const QString tabela = TabelaPg(carteira);
    try {
        if (!pagar && extrato == 0
            && !ExtratoDePagamentoAntigo(owner, empresa, r.value(QStringLiteral("ID_CAIXA_MOVIMENTO")).toInt(),
                                         r.value(QStringLiteral("DT_PAGAMENTO")).toDate(),
                                         Money::parse(r.value(QStringLiteral("VALOR")).toString()), &extrato))
            return false;
        TTransacao t(DMServer);
        // Counted first: removing the cash movement may take the payment row with it.
        const QVariant n = DMClient2->ConsultaValor(
            QStringLiteral("select count(*) from %1 where ID = ? and ID_EMPRESA = ?").arg(tabela), {idPagamento, empresa},
            QStringLiteral("Estorno ") + Rotulo(carteira));
        if (n.isNull() || n.toInt() != 1) throw EDatabaseError(QStringLiteral("O pagamento não foi encontrado para o estorno."));
        // Under the instalment's lock (a payment takes it for its number): no later payment made
        // at another station since the question above.
        if (!lancamentos_comum::BloqueiaLinha(*DMClient2, Tabela(carteira), lancamento, QStringLiteral("Estorno ") + Rotulo(carteira)))
            throw EDatabaseError(QStringLiteral("Estorno ") + Rotulo(carteira));
        if (const QList<int> depois = PosterioresQueImpedem(carteira, idPagamento, lancamento, empresa); !depois.isEmpty()) {
            AvisaPosteriores(parcela, depois);
            throw EAbort();
        }
        // A rent's owners keep their payables once one of them has been paid (the refusal shows its own message).
        if (!pagar && DMClient->bModuloImobiliaria && DM_Imob_Client && !DM_Imob_Client->AntesEstornoLancamento(lancamento))
            throw EAbort();
        if (!DMClient2->DesvincularAOCaixa(quem, empresa, r.value(QStringLiteral("ID_CAIXA")).toInt(),
                                           r.value(QStringLiteral("ID_CAIXA_MOVIMENTO")).toInt(), QStringLiteral("D"),
                                           Money::parse(r.value(QStringLiteral("VALOR")).toString())))
            throw EDatabaseError(QStringLiteral("Estorno do movimento de caixa"));
        // The statement entries posted with it go, each by its link, and their accounts' days follow.
        // A payment recorded before the charges' entry was linked (-1) takes the one of its
        // principal's description, day, account and amount that no payment names.
        int extratoEncargos = r.value(QStringLiteral("EXTRATO_JUROS")).toInt();
        auto remove = [&](int id) {
            QSqlQuery e(DMServer->Conexao());
            e.prepare(QStringLiteral("select ID_BANCO_CONTA, DATA, DESCRICAO from BANCO_CONTA_EXTRATO where ID = ?"));
            e.addBindValue(id);
            if (!e.exec()) throw EDatabaseError(QStringLiteral("Excluir Extrato Banco"));
            if (!e.next()) return;
            const int conta = e.value(0).toInt();
            const QDate dia = e.value(1).toDate();
            if (extratoEncargos < 0 && id == extrato)
                extratoEncargos = ExtratoDosEncargosAntigo(extrato, conta, dia, e.value(2).toString(),
                                                           Money::parse(r.value(QStringLiteral("ENCARGOS")).toString()));
            if (!DMClient2->Excluir_Banco_Extrato(id)) throw EDatabaseError(QStringLiteral("Excluir Extrato Banco"));
            if (!SaldoBancario::Recalcula(conta, empresa, dia, dia))
                throw EDatabaseError(QStringLiteral("Grava Saldo da Conta Diário "));
        };
        if (extrato > 0) remove(extrato);
        if (extratoEncargos > 0 && extratoEncargos != extrato) remove(extratoEncargos);
        Executa(QStringLiteral("delete from %1 where ID = ? and ID_EMPRESA = ?").arg(tabela), {idPagamento, empresa},
                QStringLiteral("Estorno ") + Rotulo(carteira));
        GravaLogDaUnidade(usuario, QStringLiteral("D"), NomeLog(carteira), Clock::Now(), texto);
        if (desfazQuitacaoLote && !pagar) {
            QSqlQuery l(DMServer->Conexao());
            l.prepare(QStringLiteral("select IND_QUITADO, NUM_NOTA, PARCELA, ID_CLIENTE, NUM_DOCUMENTO from LANCAMENTO_A_RECEBER "
                                     "where ID = ? and ID_EMPRESA = ?"));
            l.addBindValue(lancamento);
            l.addBindValue(empresa);
            if (!l.exec()) throw EDatabaseError(QStringLiteral("Estorno Quitação"));
            if (l.next() && l.value(0).toString().trimmed() == QLatin1String("S")) {
                Executa(QStringLiteral("update LANCAMENTO_A_RECEBER set IND_QUITADO = 'N', VALOR = VALOR_ORIGINAL "
                                       "where ID_EMPRESA = ? and ID_CLIENTE = ? and NUM_NOTA = ? and PARCELA >= ? "
                                       "and TIPO_LANCAMENTO = 'L'"),
                        {empresa, l.value(3), l.value(1), l.value(2)}, QStringLiteral("Estorno Quitação"));
                GravaLogDaUnidade(usuario, QStringLiteral("U"), QStringLiteral("Contas a Receber/Estorno Quitação VPL"),
                                  Clock::Now(), QStringLiteral("Estorno Quitação: ") + l.value(4).toString().trimmed());
            }
        }
        RecalculaTotais(carteira, lancamento);
        // The other payments of a rent keep their owners' payables.
        if (!pagar && DMClient->bModuloImobiliaria && DM_Imob_Client) DM_Imob_Client->AposEstornoLancamento(lancamento);
        t.Commit();
        return true;
    } catch (const EAbort&) {
        // The cash-day rule refused (its message was shown).
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO estorno não foi efetuado; nada foi alterado.\n") + ErroBanco::ParaUsuario(e));
    }
    return false;
}

bool ExcluiLancamento(QWidget* owner, int idLancamento, Carteira carteira, bool auditoriaCompleta)
{
    const bool pagar = Pagar(carteira);
    if (!pagar && !AskYesNo(QStringLiteral("Deseja realmente excluir este registro ?"), QStringLiteral("Confirmação")))
        return false;
    const QVariant n = DMClient2->ConsultaValor(
        QStringLiteral("select count(*) from %1 where %2 = ? and ID_EMPRESA = ?")
            .arg(TabelaPg(carteira), pagar ? QStringLiteral("ID_LANCAMENTO_A_PAGAR") : QStringLiteral("ID_LANCAMENTO_A_RECEBER")),
        {idLancamento, Empresa()}, pagar ? QStringLiteral("Pagamentos do Lançamento a Pagar") : QStringLiteral("Pagamentos do Lançamento a Receber"));
    if (n.isNull()) return false;
    if (n.toInt() > 0) {
        Aviso(QStringLiteral("Este lançamento possui pagamentos e não pode ser excluído.\nEstorne os pagamentos antes de excluí-lo."));
        return false;
    }
    // A receivable the bank holds (a batch's title or an anticipated bank title) keeps its
    // anticipation: it goes only once freed from it.
    if (!pagar) {
        bool antecipado = false;
        try {
            antecipado = Antecipado(idLancamento);
        } catch (const EKorva&) {
            return false;  // the reading's error was shown
        }
        if (antecipado) {
            Aviso(QStringLiteral("Este lançamento está antecipado ao banco e não pode ser excluído.\n"
                                 "Estorne a antecipação antes de excluí-lo."));
            return false;
        }
    }
    if (!ConfigGerais::PedeSenhaMaster()) return false;
    // The count above was read before the supervisor's window: the entry is taken (locked) in the
    // deletion's transaction only while it still has no payment, so one paid at another station
    // meanwhile is not deleted and its payment does not stay in the cash day tied to nothing.
    try {
        TTransacao t(DMServer);
        const QString tabela = Tabela(carteira);
        QString condicao =
            QStringLiteral("ID = ? and ID_EMPRESA = ? and not exists (select 1 from %2 P where P.%3 = %1.ID and P.ID_EMPRESA = %1.ID_EMPRESA)")
                .arg(tabela, TabelaPg(carteira), pagar ? QStringLiteral("ID_LANCAMENTO_A_PAGAR") : QStringLiteral("ID_LANCAMENTO_A_RECEBER"));
        if (!pagar) condicao += QStringLiteral(" and not ") + QString(kAntecipado).replace(QStringLiteral("L."), tabela + QStringLiteral("."));
        const bool livre = TomaRegistro::TomaUm(DMServer->Conexao(), tabela, QStringLiteral("VALOR"), condicao, {idLancamento, Empresa()});
        if (!livre) {
            t.Rollback();
            BringApplicationToFront();
            ShowMessage(TomaRegistro::TextoOperacaoAlterada());
            return false;
        }
        bool excluiu = false;
        if (pagar) excluiu = DMClient2->ExcluirRegContasAPagar(idLancamento, Empresa(), Usuario());
        else if (auditoriaCompleta) excluiu = DMClient2->ExcluirLancamento_A_Receber(idLancamento, Empresa(), Usuario());
        else excluiu = DMClient2->ExcluirRegContasAReceber(idLancamento, Empresa(), Usuario());
        if (!excluiu) {
            t.Rollback();
            return false;
        }
        t.Commit();
        return true;
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(pagar ? QStringLiteral("Excluir Lançamento a Pagar") : QStringLiteral("Excluir Lançamento a Receber"),
                                     e.message());
    }
    return false;
}

}  // namespace BaixaReceber
