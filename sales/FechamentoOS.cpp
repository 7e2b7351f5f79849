/*
 * Books the payment of a service order and takes it back, each inside one EmUnidade call, so a
 * refusal thrown halfway leaves nothing written. The state both turn on is the order's VALIDADO
 * mark: Fecha goes from open to "S", Reabre from "S" to "N", and both lock the order's row through
 * bloqueiaOrdem before they look at it. Fecha works out sums and instalments first, then locks the
 * order and the cash day, then writes. The link rows it leaves in ORDEMSERVICO_CAIXA_MOVIMENTO are
 * what Reabre later follows to find the cash movements, while the other rows are found by the
 * order's number. Reabre asks MotivoRecusaReabertura again under the lock before it deletes.
 */
#include "sales/FechamentoOS.h"
#include "data/OndeSeDefine.h"

#include "data/finance/ChequesComum.h"
#include "data/finance/CaixaDia.h"
#include "platform/Formats.h"
#include "sales/rules/UnidadeVenda.h"

#include <QSqlError>
#include <QSqlQuery>

namespace FechamentoOS {

namespace {

using namespace UnidadeVenda;

// Shared by closing and reopening: thrown when the day cannot take the new movement, and again
// when a movement to be removed lies in a closed day.
const QString kCaixaFechado = QStringLiteral(
    "Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\r(Para efetuar este procedimento o mesmo tem que ser "
    "aberto ou reaberto.)");
const QString kSemCaixaReabrir = QStringLiteral("Atenção o Caixa precisa ser aberto para este Dia e Usuário. Erro de Lógica.");
const QString kDocumento = QStringLiteral("desta Ordem de Serviço");

// `nome` is read as UTF-8 because the account names passed in carry accents; a Latin-1 conversion
// would garble them in the message.
QString semPlanoConta(const char* nome)
{
    return ComOndeSeDefine(QStringLiteral("Atenção... \rÉ necessário fixar um Plano de Contas.\r\"") + QString::fromUtf8(nome)
                               + QStringLiteral("\".\rContate o Administrador do Sistema."),
                           QStringLiteral("ac_config_paramgerais"), QStringLiteral("Defina"));
}

// The order as it stood when the lock was taken; Fecha compares it with what the caller read
// earlier.
struct Ordem {
    // Trimmed and in upper case, so padding or a small "s" still counts as closed. Null becomes an
    // empty text, which counts as open.
    QString validado;
    int idCliente = 0;
    QDate data;
    Money totalLiquido;
};

// The order's row, locked for this unit.
Ordem bloqueiaOrdem(QSqlDatabase db, int idOS, int idEmpresa)
{
    QSqlQuery q(db);
    // The total travels as text and is parsed into Money, so it never passes through a
    // floating-point value; a null total reads as zero.
    Executa(q, QStringLiteral("select VALIDADO, ID_CLIENTE, DATA, cast(coalesce(TOTALLIQUIDO, 0) as varchar(30)) from ORDEMSERVICO "
                           "where ID = ? and ID_EMPRESA = ? with lock"),
            {idOS, idEmpresa});
    // The lock is taken as the row is fetched, so a failure can show up here and not in Executa.
    // Without the lastError test it would be reported to the operator as an order that does not
    // exist.
    if (!q.next()) {
        if (q.lastError().isValid()) Falha(q);
        throw ERecusa(QStringLiteral("Atenção...\rOrdem de Serviço não localizada."));
    }
    Ordem o;
    o.validado = q.value(0).toString().trimmed().toUpper();
    o.idCliente = q.value(1).toInt();
    o.data = q.value(2).toDate();
    o.totalLiquido = Money::parse(q.value(3).toString());
    // Ends the cursor only; the row stays locked until the transaction ends.
    q.finish();
    return o;
}

}  // namespace

// The caller supplies `troco` already worked out and `data` as the order's date: the change is
// subtracted as given, and the date picks the cash day, the issue date of the receivables and the
// day of the movement.
Resultado Fecha(QSqlDatabase db, const Fechamento& f)
{
    const FechamentoCupom::Somas somas = FechamentoCupom::SomaPagamentos(f.pagamentos);
    // What does not depend on the database is refused before the unit starts.
    if (f.planoContaOS <= 0) throw ERecusa(semPlanoConta("Ordem de Serviço à Vista/ Configurações Gerais."));
    // Needed even when everything is paid in cash: with two different accounts a link row is
    // written on this one too, be its amount zero.
    if (f.planoContaPrazo <= 0) throw ERecusa(semPlanoConta("Ordem de Serviços À Prazo / Configurações Gerais."));
    QList<ParcelasVenda::Parcela> parcelas;
    // Unless all three hold, `parcelas` stays empty and the receivables loop below inserts
    // nothing. Only the lines whose type creates receivables are split, not the whole order.
    if (f.geraCrediario && f.qtdParcelas > 0 && somas.receber > Money()) {
        QString erro;
        if (!ParcelasVenda::Gera(somas.receber, f.qtdParcelas, f.formaCalculo, f.data, parcelas, erro)) throw ERecusa(erro);
    }
    return EmUnidade(db, kDocumento, [&] {
        Resultado r;
        r.parcelas = parcelas;
        // Comes before every check of the order, so its mark and total cannot change at another
        // station between the check and the end of the unit.
        const Ordem o = bloqueiaOrdem(db, f.idOS, f.idEmpresa);
        if (o.validado == QLatin1String("S"))
            throw ERecusa(QStringLiteral("Atenção...\rOrdem de Serviço válidado, não pode ser alterado."));
        // Paid for what this station read: an order changed at another station since (an item
        // added or deleted, a discount) is worth another amount, and would close with money
        // received that it is not worth, or with part of it never received.
        if (f.totalAReceber && f.totalAReceber->roundedHalfUp(2) != o.totalLiquido.roundedHalfUp(2))
            throw ERecusa(QStringLiteral("Atenção...\rA Ordem de Serviço foi alterada em outra estação: o seu total passou de %1 a "
                                         "%2.\rNada foi gravado; consulte-a novamente e refaça o fechamento.")
                              .arg(FormatCurr(QStringLiteral("R$ #,##0.00"), *f.totalAReceber),
                                   FormatCurr(QStringLiteral("R$ #,##0.00"), o.totalLiquido)));
        // The user's cash day of the order's date, before anything is written.
        const CaixaDia::Estado dia =
            CaixaDia::Bloqueia(db, f.idEmpresa, f.idUsuario, f.data, f.abrirCaixaAutomatico, f.agora.time());
        // A day that could not be opened is a database failure and keeps its own error text; any
        // other state than open is a refusal the operator can act on.
        if (dia.situacao == CaixaDia::Situacao::FalhaAbertura) throw EDatabaseError(dia.erro);
        if (dia.situacao != CaixaDia::Situacao::Aberto || dia.id == 0) throw ERecusa(kCaixaFechado);
        r.idCaixa = dia.id;

        // The payment lines and the closed mark.
        QSqlQuery q(db);
        // These rows carry the day of the closing, while the cash movement further down carries
        // the order's date.
        for (const LinhaPagamento& l : f.pagamentos)
            Executa(q,
                    QStringLiteral("insert into OSPAGAMENTO (IDOS, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) values (?, ?, ?, ?, ?)"),
                    {f.idOS, f.idEmpresa, l.idTipo, Sql2(l.valor), f.agora.date()});
        // What was handed over, the change given back and what the office kept, as a receipt
        // stores them: the payment lines keep the amounts tendered.
        Money recebido;
        // Example used from here on: a cash line of 100.00 and a non-cash line of 50.00 with 10.00
        // change give `recebido` 150.00, and VALORFINAL is stored as 140.00.
        for (const LinhaPagamento& l : f.pagamentos) recebido += l.valor;
        Executa(db,
                QStringLiteral("update ORDEMSERVICO set VALIDADO = 'S', HORA = ?, DATA_ALT = ?, VALORRECEBIDO = ?, TROCO = ?, "
                               "VALORFINAL = ? where ID = ? and ID_EMPRESA = ?"),
                {f.agora.time(), f.agora.date(), Sql2(recebido), Sql2(f.troco), Sql2(recebido - f.troco), f.idOS, f.idEmpresa});
        Audita(f.audita, QStringLiteral("U"), QStringLiteral("OrdemServico"),
               QStringLiteral("Campo Alterados: | ID:\"%1\"| VALIDADO:\"S\"").arg(f.idOS));

        // The instalments.
        for (const ParcelasVenda::Parcela& p : parcelas)
            Executa(q,
                    QStringLiteral("insert into LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CLIENTE, ID_CHEQUE_EXT, "
                                   "ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, "
                                   "DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, TOTAL_JUROS, TOTAL_MULTA, TOTAL_DESCONTO, "
                                   "TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO, DATA_ALT) values (?, 1, ?, 0, ?, ?, "
                                   "'O', ?, ?, ?, ?, ?, ?, '', 0, 0, 0, 0, 0, 0, 0, 'N', ?)"),
                    {f.idEmpresa, f.idCliente, f.idVendedor, f.idUsuario, f.idOS, p.numero, p.de, f.data, p.vencimento,
                     Sql2(p.valor), f.agora});

        // One credit movement of the cash part and its links.
        const Money caixa = somas.caixa - f.troco;
        // The change leaves the drawer, so it comes off the cash lines alone: 100.00 - 10.00 =
        // 90.00 in the example. The movement joins the order's date to the time of the closing, to
        // fall in the day locked above. It is inserted even when the cash part is zero.
        r.idMovimento = CaixaDia::InsereMovimento(
            db, f.idEmpresa, f.idEmpresa, dia.id, f.planoContaOS, QDateTime(f.data, f.agora.time()),
            f.descricao.isEmpty() ? QStringLiteral("ORDEM DE SERVIÇO") : f.descricao,
            QStringLiteral("Nº %1 Cód.Cli.Nº %2").arg(f.idOS).arg(f.idCliente), QStringLiteral("C"), Sql2(caixa), Sql2(Money()));
        const QString link = QStringLiteral("insert into ORDEMSERVICO_CAIXA_MOVIMENTO (ID_OS, ID_CAIXA_MOVIMENTO, ID_EMPRESA, "
                                            "ID_PLANO_CONTA, ID_CAIXA, VALOR) values (?, ?, ?, ?, ?, ?)");
        // In the example the single row holds 90.00 + 50.00 = 140.00, the same as VALORFINAL.
        if (f.planoContaOS == f.planoContaPrazo) {
            // One account for both parts: one link row with the whole amount.
            Executa(q, link, {f.idOS, r.idMovimento, f.idEmpresa, f.planoContaOS, dia.id, Sql2(caixa + somas.outros)});
        } else {
            // Both rows name the same movement, though it holds only the cash part: 90.00 here and
            // 50.00 in the next row. Reabre therefore has to fold them into one.
            Executa(q, link, {f.idOS, r.idMovimento, f.idEmpresa, f.planoContaOS, dia.id, Sql2(caixa)});
            Executa(q, link, {f.idOS, r.idMovimento, f.idEmpresa, f.planoContaPrazo, dia.id, Sql2(somas.outros)});
        }

        // The client cheques: the order in NUM_OS, never in the receipts' NUM_NOTA.
        for (const Cheque& ch : f.cheques) {
            // Built anew for each cheque, since each brings its own list of columns. The names go
            // into the statement text and the values are bound, so the three lists must grow
            // together.
            QStringList colunas, marcas;
            QVariantList valores;
            for (const auto& [coluna, valor] : ch) {
                const QString c = coluna.toUpper();
                // Both columns are appended below with this order's values; letting the collected
                // ones through would name a column twice in the insert.
                if (c == QLatin1String("NUM_NOTA") || c == QLatin1String("NUM_OS")) continue;
                colunas << coluna;
                marcas << QStringLiteral("?");
                // A Money inside a QVariant is a custom type the database driver does not know, so
                // it is bound as text with four decimals; other values go as they came.
                valores << (valor.metaType() == QMetaType::fromType<Money>() ? QVariant(valor.value<Money>().toSqlText(4)) : valor);
            }
            // A cheque that brought nothing besides those two columns gets neither a row nor an
            // audit entry.
            if (colunas.isEmpty()) continue;
            colunas << QStringLiteral("NUM_OS") << QStringLiteral("NUM_NOTA");
            marcas << QStringLiteral("?") << QStringLiteral("?");
            valores << f.idOS << 0;
            Executa(q, QStringLiteral("insert into CHEQUE_EXTERNO (%1) values (%2)").arg(colunas.join(", "), marcas.join(", ")),
                    valores);
            QString texto = QStringLiteral("ID Inseridos: ");
            if (!ch.isEmpty()) texto += ch.first().first + QLatin1Char(':') + ch.first().second.toString();
            Audita(f.audita, QStringLiteral("I"), QStringLiteral("Cheque_Externo"), texto);
        }
        return r;
    });
}

// ---------------------------------------------------------------- reopening

QString MotivoRecusaReabertura(QSqlDatabase db, int idOS, int idEmpresa, int idUsuario, bool abrirCaixaAutomatico)
{
    // The checks run in order and the first that fails gives the text. One query object serves
    // them in turn, hence the finish() before it is used again.
    QSqlQuery q(db);
    Executa(q, QStringLiteral("select DATA from ORDEMSERVICO where ID = ? and ID_EMPRESA = ?"), {idOS, idEmpresa});
    if (!q.next()) return QStringLiteral("Atenção...\rOrdem de Serviço não localizada.");
    const QDate data = q.value(0).toDate();
    q.finish();
    // Fecha stores the order's number in NUM_NOTA, so the kind 'O' is what keeps a sales receipt
    // of the same number out. Either a paid amount or a payment count is enough to refuse, and
    // nulls count as zero.
    Executa(q,
            QStringLiteral("select count(*) from LANCAMENTO_A_RECEBER where NUM_NOTA = ? and TIPO_LANCAMENTO = 'O' and "
                           "ID_EMPRESA = ? and (coalesce(TOTAL_PAGO, 0) > 0 or coalesce(QTD_PAGTOS, 0) > 0)"),
            {idOS, idEmpresa});
    if (q.next() && q.value(0).toInt() > 0)
        return QStringLiteral("Atenção...\rEsta Ordem de Serviço possui parcelas do Contas à Receber com pagamento.\r"
                              "Estorne os pagamentos antes de reabrir a Ordem de Serviço.");
    q.finish();
    // The condition comes from ParcelasVenda as SQL text written for the alias L, so the alias
    // here and the one passed in must stay the same.
    Executa(q,
            QStringLiteral("select count(*) from LANCAMENTO_A_RECEBER L where L.NUM_NOTA = ? and L.TIPO_LANCAMENTO = 'O' and "
                           "L.ID_EMPRESA = ? and ")
                + ParcelasVenda::CondicaoAntecipada(QStringLiteral("L")),
            {idOS, idEmpresa});
    if (q.next() && q.value(0).toInt() > 0)
        return QStringLiteral("Atenção...\rEsta Ordem de Serviço possui parcelas do Contas à Receber antecipadas no banco.\r"
                              "Estorne a antecipação antes de reabrir a Ordem de Serviço.");
    q.finish();
    // The order's cheques go with the reopening: one deposited, anticipated or paid back after
    // its return keeps the order closed.
    if (const QString motivo = cheques_comum::MotivoRecusaChequesDoDocumento(
            db, QStringLiteral("NUM_OS = ? and ID_EMPRESA = ?"), {idOS, idEmpresa}, idEmpresa,
            QStringLiteral("A Ordem de Serviço não pode ser reaberta"));
        !motivo.isEmpty())
        return motivo;
    // Looks at the days the order's movements really lie in, found through the links, whoever's
    // days they are. A null FECHADO counts as open, and a link without a matching day drops out of
    // the join and does not refuse.
    Executa(q,
            QStringLiteral("select count(*) from ORDEMSERVICO_CAIXA_MOVIMENTO L join CAIXA C on C.ID = L.ID_CAIXA and "
                           "C.ID_EMPRESA = L.ID_EMPRESA where L.ID_OS = ? and L.ID_EMPRESA = ? and "
                           "trim(coalesce(C.FECHADO, '')) = 'S'"),
            {idOS, idEmpresa});
    if (q.next() && q.value(0).toInt() > 0) return kCaixaFechado;
    q.finish();
    // With automatic opening a missing day is no obstacle, and none is opened here; otherwise the
    // given user needs a day of the order's date, open or closed.
    if (!abrirCaixaAutomatico) {
        Executa(q, QStringLiteral("select count(*) from CAIXA where ID_EMPRESA = ? and ID_USUARIO = ? and DATA = ?"),
                {idEmpresa, idUsuario, data});
        if (!q.next() || q.value(0).toInt() == 0) return kSemCaixaReabrir;
    }
    return QString();
}

bool Reabre(QSqlDatabase db, const Reabertura& r)
{
    return EmUnidade(db, kDocumento, [&] {
        const Ordem o = bloqueiaOrdem(db, r.idOS, r.idEmpresa);
        // Not an error: the caller gets false, and a second request for the same order changes
        // nothing.
        if (o.validado != QLatin1String("S")) return false;
        // An answer the caller got earlier may be out of date, for instance if an instalment was
        // paid since, so it is asked again with the order locked.
        const QString motivo = MotivoRecusaReabertura(db, r.idOS, r.idEmpresa, r.idUsuario, r.abrirCaixaAutomatico);
        if (!motivo.isEmpty()) throw ERecusa(motivo);

        // The cash movements this order linked, then the links.
        QSqlQuery q(db);
        // `distinct` turns the two link rows of a closing with separate accounts into one movement
        // to delete.
        Executa(q,
                QStringLiteral("select distinct ID_CAIXA_MOVIMENTO, ID_CAIXA from ORDEMSERVICO_CAIXA_MOVIMENTO "
                               "where ID_OS = ? and ID_EMPRESA = ?"),
                {r.idOS, r.idEmpresa});
        // Read to the end before any delete, because the loop below runs its statements on the
        // same query object.
        QList<QPair<int, int>> movimentos;
        while (q.next()) movimentos << qMakePair(q.value(0).toInt(), q.value(1).toInt());
        q.finish();
        for (const auto& [mov, caixa] : movimentos) {
            // A link that names no movement has nothing to delete here; the link row itself still
            // goes after the loop.
            if (mov == 0) continue;
            if (caixa != 0) {
                // The earlier check only counted closed days; one closed since then is caught
                // here, and the refusal also undoes the deletes of earlier turns of this loop.
                const CaixaDia::Dia dia = CaixaDia::BloqueiaPorID(db, r.idEmpresa, caixa);
                if (dia.existe && dia.fechado) throw ERecusa(kCaixaFechado);
            }
            // Executa gives the number of rows affected, so a movement already gone leaves no "D"
            // row behind.
            if (Executa(q, QStringLiteral("delete from CAIXA_MOVIMENTO where ID = ? and ID_EMPRESA = ? and ID_CAIXA = ?"),
                        {mov, r.idEmpresa, caixa})
                > 0)
                Audita(r.audita, QStringLiteral("D"), QStringLiteral("Caixa Movimento"),
                       QStringLiteral(" ID=%1 | ID_CAIXA=%2 | ID_EMPRESA=%3").arg(mov).arg(caixa).arg(r.idEmpresa));
        }
        Executa(q, QStringLiteral("delete from ORDEMSERVICO_CAIXA_MOVIMENTO where ID_OS = ? and ID_EMPRESA = ?"),
                {r.idOS, r.idEmpresa});

        // Payment lines, receivables and cheques of this order only, each with its "D" row.
        struct Tabela {
            // `nome` and `onde` are plain ASCII that goes into the SQL; `log` holds accents and is
            // read as UTF-8. Each `onde` must take exactly two values, the order and then the
            // company, since all entries share one value list.
            const char* nome;
            const char* log;
            const char* onde;
        };
        // The order of entries matters: the pass-on and return rows are found through
        // CHEQUE_EXTERNO, so deleting the cheques first would leave the subselects empty and those
        // rows orphaned.
        const Tabela tabelas[] = {
            {"OSPAGAMENTO", "OS Pagamentos", "IDOS = ? and ID_EMPRESA = ?"},
            {"LANCAMENTO_A_RECEBER", "Lançamentos A Receber", "NUM_NOTA = ? and TIPO_LANCAMENTO = 'O' and ID_EMPRESA = ?"},
            // The cheques' pass-on and return rows go with them.
            {"CHEQUE_EXTERNO_REPASSADO", "Cheque_Externo_Repassado",
             "ID_CHEQUE_EXTERNO in (select ID from CHEQUE_EXTERNO where NUM_OS = ? and ID_EMPRESA = ?)"},
            {"CHEQUE_EXTERNO_DEVOLVIDO", "Cheque_Externo_Devolvido",
             "ID_CHEQUE_EXTERNO in (select ID from CHEQUE_EXTERNO where NUM_OS = ? and ID_EMPRESA = ?)"},
            {"CHEQUE_EXTERNO", "Cheque_Externo", "NUM_OS = ? and ID_EMPRESA = ?"},
        };
        for (const Tabela& t : tabelas) {
            const QString onde = QString::fromLatin1(t.onde);
            const QVariantList valores{r.idOS, r.idEmpresa};
            // The texts are taken before the delete, as the audit rows describe contents that no
            // longer exist afterwards.
            const QStringList textos =
                TextosDasLinhas(db, QStringLiteral("select * from %1 where %2").arg(QLatin1String(t.nome), onde), valores);
            if (textos.isEmpty()) continue;
            Executa(q, QStringLiteral("delete from %1 where %2").arg(QLatin1String(t.nome), onde), valores);
            for (const QString& texto : textos) Audita(r.audita, QStringLiteral("D"), QString::fromUtf8(t.log), texto);
        }
        // What the payment lines told goes with them: an open order has received nothing.
        Executa(db, QStringLiteral("update ORDEMSERVICO set VALIDADO = 'N', VALORRECEBIDO = 0, TROCO = 0 where ID = ? and ID_EMPRESA = ?"),
                {r.idOS, r.idEmpresa});
        Audita(r.audita, QStringLiteral("R"), r.tabelaAuditoria, r.textoAuditoria);
        return true;
    });
}

}  // namespace FechamentoOS
