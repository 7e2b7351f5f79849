/*
 * Runs the SQL of a refinancing through one small layer: roda binds and executes, and Executa,
 * InsereComId and Consulta wrap it for plain statements, inserts that return an ID, and whole
 * result sets. The writers above that layer share rows as maps keyed by upper-case column name.
 * For a confirmation, ConfereParcelasLidas has to run before the first write, and GravaBackup
 * before ApagaFuturas, which deletes only what the backup holds. Desfaz goes the other way, using
 * the backup rows to rebuild the receivables. Nothing here starts, commits or rolls back a
 * transaction.
 */
#include "lots/RefinanciamentoSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QMap>
#include <QSet>
#include <QSqlRecord>
#include <QStringList>

#include "data/Transacao.h"
#include "data/finance/CaixaDia.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetProvider.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"

namespace refinanciamento_sql {

namespace {

// Prefers the database's own message; the general error text is used when that one is blank, for
// instance when the failure came from the driver.
QString textoErro(const QSqlError& e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

// Prepares and runs a query that belongs to the caller. The values are positional, so their order
// must follow the question marks in the SQL.
void prepara(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    // Has to be set before the query runs. Rows are read once from first to last, so the driver
    // need not cache them for moving back.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw EDatabaseError(textoErro(q.lastError()), q.lastError().nativeErrorCode());
    for (const QVariant& v : values) q.addBindValue(TDataSetProvider::ToDatabase(v, TFieldType::ftUnknown));
    // The native code travels with the exception because ConfereParcelasLidas needs it to tell a
    // lock conflict from other errors.
    if (!q.exec()) throw EDatabaseError(textoErro(q.lastError()), q.lastError().nativeErrorCode());
}

// The statement run: prepared once for the transaction in force (a settlement repeats the same
// few statements per instalment), on `local` when none is.
QSqlQuery& roda(QSqlQuery& local, const QString& sql, const QVariantList& values)
{
    // A null result means there is no prepared statement to reuse, and the code below falls back
    // to `local`. When there is one, bindValue by position replaces the values left from its
    // previous run.
    if (QSqlQuery* q = TTransacao::Preparada(DMServer->Conexao(), sql)) {
        for (int i = 0; i < values.size(); ++i) q->bindValue(i, TDataSetProvider::ToDatabase(values[i], TFieldType::ftUnknown));
        if (!q->exec()) throw EDatabaseError(textoErro(q->lastError()), q->lastError().nativeErrorCode());
        // The returned reference may be the shared statement or the caller's `local`, so `local`
        // must outlive its use, and callers call finish before the same SQL can run again.
        return *q;
    }
    // Asks the driver for numerics as text instead of double, so amounts keep their exact digits
    // until Money::parse reads them. It must be set before the query runs.
    local.setNumericalPrecisionPolicy(QSql::HighPrecision);
    prepara(local, sql, values);
    return local;
}

}  // namespace

// For statements whose result is not needed. finish releases the statement's resources but leaves
// it prepared for the next run with other values.
void Executa(const QString& sql, const QVariantList& values)
{
    QSqlQuery local(DMServer->Conexao());
    roda(local, sql, values).finish();
}

int InsereComId(const QString& sql, const QVariantList& values)
{
    QSqlQuery local(DMServer->Conexao());
    QSqlQuery& q = roda(local, sql, values);
    // The SQL must end in "returning ID". No row, or a null ID, counts as a failed insert, so
    // callers never go on with a made-up identifier of 0.
    if (!q.next() || q.value(0).isNull()) throw EDatabaseError(QStringLiteral("A inclusão não devolveu seu identificador."));
    // Copied out before finish, after which the query no longer has a current row to read.
    const int id = q.value(0).toInt();
    q.finish();
    return id;
}

// Loads the whole result before returning. Callers can therefore loop over the rows and run other
// statements in the loop, even the same SQL, without disturbing an open cursor. No match gives an
// empty vector.
std::vector<Linha> Consulta(const QString& sql, const QVariantList& values)
{
    QSqlQuery local(DMServer->Conexao());
    QSqlQuery& q = roda(local, sql, values);
    std::vector<Linha> linhas;
    // The columns' names once: the driver reads each column's description from the catalogue
    // every time a record is asked for.
    QStringList nomes;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) nomes << r.fieldName(i).toUpper();
    while (q.next()) {
        Linha l;
        // A null column still gets its key, with a null value. If two columns share a name, the
        // later one wins.
        for (int i = 0; i < nomes.size(); ++i) l.insert(nomes[i], q.value(i));
        linhas.push_back(l);
    }
    q.finish();
    return linhas;
}

// One list serves three uses: the fields copied from the screen list, the columns inserted into
// the backup, and those written back by Desfaz. A column added here must therefore exist in both
// LANCTO_A_REC_REFINAN and LANCAMENTO_A_RECEBER.
const QStringList& ColunasBackup()
{
    static const QStringList l = {
        "ID_EMPRESA", "ID_CLIENTE", "ID_TIPO_DOCUMENTO", "ID_CHEQUE_EXT", "ID_VENDEDOR", "ID_USUARIO", "TIPO_LANCAMENTO", "NUM_NOTA",
        "PARCELA", "PARCELA_DE", "DT_EMISSAO", "DT_VENCIMENTO", "VALOR", "NUM_DOCUMENTO", "OBS", "TOTAL_DESCONTO", "TOTAL_JUROS",
        "TOTAL_MULTA", "TOTAL_OUTROS", "TOTAL_PAGO", "QTD_PAGTOS", "DT_ULT_PAGTO", "ANTECIPADO", "DIAS_PG", "INDICE_REAJUSTE",
        "VALOR_ORIGINAL", "IND_QUITADO", "MES_ANO_REAJUSTE", "GEROUBOLETO", "TITULOENVIADO", "ID_BANCO_CONTA", "DATA_ENVIO",
        "NOSSONUMERO", "NUMARQREMESSA", "DATADEFINIUTITULO", "LT_ENTRADA", "LT_REAJUSTE_IGPM", "TOTAL_HONORARIOS", "ENCARGO_JUROS",
        "ENCARGO_HONORARIOS", "ENCARGO_OUTROS"};
    return l;
}

// Walks the dataset itself, so its current row moves during the loop and is put back at the end.
// An inactive list gives no rows.
std::vector<Linha> LinhasDaLista(TClientDataSet& lista)
{
    std::vector<Linha> linhas;
    if (!lista.Active()) return linhas;
    const TBookmark marca = lista.GetBookmark();
    for (lista.First(); !lista.Eof(); lista.Next()) {
        Linha l;
        l.insert(QStringLiteral("ID"), lista.FieldByName(QStringLiteral("ID")).Value());
        for (const QString& c : ColunasBackup())
            if (TField* f = lista.FindField(c)) {
                // Money columns travel as exact text.
                const QVariant v = f->Value();
                // Four decimals, so that 150.25 travels as text and not as a floating number. A
                // column the list lacks gets no key at all, which GravaBackup relies on to leave
                // it out of its insert.
                l.insert(c, v.metaType() == QMetaType::fromType<Money>() ? QVariant(v.value<Money>().toSqlText(4)) : v);
            }
        linhas.push_back(l);
    }
    if (marca && lista.BookmarkValid(marca)) lista.GotoBookmark(marca);
    return linhas;
}

// A const at namespace scope is normally private to its source file; the extern declaration in the
// header is what lets ELoteAlterado use it elsewhere.
const QString kLoteAlterado =
    QStringLiteral("Atenção...\nEste lote foi alterado em outra estação; confira e repita a operação.");

// Reads the sale's instalments again "with lock", which holds them until the transaction ends,
// then compares both ways: each current row against the one read, and the number of matches
// against the number read. Once it returns, the compared rows cannot be changed by another station
// before the caller writes.
void ConfereParcelasLidas(int idEmpresa, int idCliente, qint64 numNota, const std::vector<Linha>& lidas)
{
    std::vector<Linha> atuais;
    try {
        atuais = Consulta(QStringLiteral("select ID, PARCELA, DT_VENCIMENTO, VALOR, TOTAL_DESCONTO, TOTAL_JUROS, TOTAL_MULTA, "
                                         "TOTAL_OUTROS, TOTAL_HONORARIOS, TOTAL_PAGO, QTD_PAGTOS, IND_QUITADO from LANCAMENTO_A_RECEBER "
                                         "where ID_EMPRESA = ? and ID_CLIENTE = ? and NUM_NOTA = ? and TIPO_LANCAMENTO = 'L' with lock"),
                          {idEmpresa, idCliente, numNota});
    } catch (const EDatabaseError& e) {
        // A lock held by another station is reported as a changed lot, so the user is told to
        // check and repeat. Other database errors pass through unchanged.
        if (CaixaDia::EhConflito(e.message(), e.nativeCode())) throw ELoteAlterado();
        throw;
    }
    const auto dinheiro = [](const Linha& l, const char* c) { return Money::parse(l.value(QString::fromLatin1(c)).toString()); };
    const auto texto = [](const Linha& l, const char* c) { return l.value(QString::fromLatin1(c)).toString().trimmed(); };
    // Holds pointers into `lidas`, which is not modified while the map is in use. Rows of another
    // sale, client or entry type are filtered out here, so they do not affect the count at the
    // end.
    QMap<int, const Linha*> lidasPorId;
    for (const Linha& l : lidas)
        if (l.value(QStringLiteral("NUM_NOTA")).toLongLong() == numNota && l.value(QStringLiteral("ID_CLIENTE")).toInt() == idCliente
            && l.value(QStringLiteral("TIPO_LANCAMENTO")).toString().trimmed() == QLatin1String("L"))
            lidasPorId.insert(l.value(QStringLiteral("ID")).toInt(), &l);
    int conferidas = 0;
    for (const Linha& a : atuais) {
        const Linha* l = lidasPorId.value(a.value(QStringLiteral("ID")).toInt(), nullptr);
        if (!l) {
            // Not read here: only an instalment paid off before may be missing from the list.
            const Money saldo = dinheiro(a, "VALOR") + dinheiro(a, "TOTAL_JUROS") + dinheiro(a, "TOTAL_MULTA")
                                + dinheiro(a, "TOTAL_OUTROS") + dinheiro(a, "TOTAL_HONORARIOS") - dinheiro(a, "TOTAL_DESCONTO")
                                - dinheiro(a, "TOTAL_PAGO");
            // Example: value 100, interest 5 and paid 105 leave 0, so the missing row is accepted;
            // with 50 paid, 55 is still open and the operation stops.
            if (saldo > Money()) throw ELoteAlterado();
            continue;
        }
        ++conferidas;
        // Compared as Money and not as text, so "100.00" from the database equals "100.0000" from
        // the list.
        for (const char* c : {"VALOR", "TOTAL_DESCONTO", "TOTAL_JUROS", "TOTAL_MULTA", "TOTAL_OUTROS", "TOTAL_PAGO"})
            if (dinheiro(a, c) != dinheiro(*l, c)) throw ELoteAlterado();
        // Compared as numbers, so null and 0 count as equal.
        for (const char* c : {"PARCELA", "QTD_PAGTOS"})
            if (a.value(QString::fromLatin1(c)).toLongLong() != l->value(QString::fromLatin1(c)).toLongLong()) throw ELoteAlterado();
        if (texto(a, "IND_QUITADO") != texto(*l, "IND_QUITADO")) throw ELoteAlterado();
        // Only the date part counts, so a time carried by either side makes no difference.
        if (a.value(QStringLiteral("DT_VENCIMENTO")).toDate() != l->value(QStringLiteral("DT_VENCIMENTO")).toDate()) throw ELoteAlterado();
    }
    // A row read that is no longer there.
    if (conferidas != lidasPorId.size()) throw ELoteAlterado();
}

// Builds each insert from the columns that row really has. A row with ID, PARCELA and VALOR gives
// four columns, ID_LANCTO, ID_REFINANCIAMENTO, PARCELA and VALOR, and four marks. Names and values
// are appended together because they are matched by position.
void GravaBackup(const std::vector<Linha>& linhas, int idRefinanciamento)
{
    for (const Linha& l : linhas) {
        QStringList colunas{QStringLiteral("ID_LANCTO"), QStringLiteral("ID_REFINANCIAMENTO")};
        QVariantList valores{l.value(QStringLiteral("ID")), idRefinanciamento};
        for (const QString& c : ColunasBackup())
            if (l.contains(c)) {
                colunas << c;
                valores << l.value(c);
            }
        QStringList marcas;
        for (int i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
        Executa(QStringLiteral("insert into LANCTO_A_REC_REFINAN (%1) values (%2)").arg(colunas.join(QStringLiteral(", ")),
                                                                                       marcas.join(QStringLiteral(", "))),
                valores);
    }
}

void VinculaLote(int idEmpresa, int idLote, int idEmpreendimento, int idLancamento)
{
    // Zero is what Desfaz passes when it finds no lot, so the restored instalment simply gets no
    // link.
    if (idLote <= 0 || idEmpreendimento <= 0) return;
    // The four IDs are the matching key, so repeating the call does not add a second link; it only
    // renews DATA_ALT.
    Executa(QStringLiteral("update or insert into LT_LOTE_LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_LOTE, ID_EMPREENDIMENTO, "
                           "ID_LANCAMENTO_A_RECEBER, DATA_ALT) values (?, ?, ?, ?, ?) matching (ID_EMPRESA, ID_LOTE, "
                           "ID_EMPREENDIMENTO, ID_LANCAMENTO_A_RECEBER)"),
            {idEmpresa, idLote, idEmpreendimento, idLancamento, Clock::Now()});
}

// Besides the mark, this stamps ID_REFINANCIAMENTO on the instalments. Desfaz later finds them by
// that stamp to remove the settlement payments and replace the rows.
void MarcaQuitadas(int idRefinanciamento, int idEmpresa, int idCliente, int numNota, const QList<int>& ids)
{
    // An empty list would produce "in ()", which is not valid SQL.
    if (ids.isEmpty()) return;
    QStringList marcas;
    // The fixed values come first, in the order of their marks, then one per instalment: three ids
    // give seven values in all.
    QVariantList valores{idRefinanciamento, idEmpresa, idCliente, numNota};
    for (int id : ids) {
        marcas << QStringLiteral("?");
        valores << id;
    }
    Executa(QStringLiteral("update LANCAMENTO_A_RECEBER set IND_QUITADO = 'S', ID_REFINANCIAMENTO = ? where ID_EMPRESA = ? and "
                           "ID_CLIENTE = ? and NUM_NOTA = ? and ID in (%1)")
                .arg(marcas.join(QStringLiteral(", "))),
            valores);
}

// The backup subquery guards against deleting an instalment that could not be restored, so without
// GravaBackup first nothing is deleted. Example with `aPartirDe` 5: instalment 5 with null or 0
// paid goes, instalment 5 with 10.00 paid stays, and so does instalment 4.
void ApagaFuturas(int idEmpresa, int idCliente, int numNota, int aPartirDe, int idRefinanciamento)
{
    Executa(QStringLiteral("delete from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and ID_CLIENTE = ? and NUM_NOTA = ? and "
                           "coalesce(TOTAL_PAGO, 0) <= 0 and PARCELA >= ? and ID in (select ID_LANCTO from LANCTO_A_REC_REFINAN "
                           "where ID_REFINANCIAMENTO = ? and ID_EMPRESA = ?)"),
            {idEmpresa, idCliente, numNota, aPartirDe, idRefinanciamento, idEmpresa});
}

// New instalments start with no charges and no payments. The fixed type 'L' is what makes a later
// ConfereParcelasLidas see them. An instalment that is not settled gets a null IND_QUITADO, not
// 'N'.
int InsereParcela(const NovaParcela& p)
{
    return InsereComId(
        QStringLiteral("insert into LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CLIENTE, ID_CHEQUE_EXT, ID_VENDEDOR, "
                       "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
                       "TOTAL_DESCONTO, TOTAL_JUROS, TOTAL_MULTA, TOTAL_OUTROS, TOTAL_PAGO, QTD_PAGTOS, ANTECIPADO, INDICE_REAJUSTE, "
                       "MES_ANO_REAJUSTE, ID_REFINANCIAMENTO, DATA_ALT, LT_ENTRADA, LT_REAJUSTE_IGPM, TOTAL_HONORARIOS, IND_QUITADO) "
                       "values (?, ?, ?, 0, ?, ?, 'L', ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 'N', ?, ?, ?, ?, 'N', ?, 0, ?) "
                       "returning ID"),
        {p.idEmpresa, p.idTipoDocumento, p.idCliente, p.idVendedor, p.idUsuario, p.numNota, p.parcela, p.parcelaDe, p.emissao,
         p.vencimento, p.valor.toSqlText(2), p.numDocumento, p.indiceReajuste, p.mesAnoReajuste, p.idRefinanciamento, p.dataAlt,
         p.reajusteIgpm ? QStringLiteral("S") : QStringLiteral("N"),
         p.quitada ? QVariant(QStringLiteral("S")) : QVariant(QMetaType::fromType<QString>())});
}

int InserePagamento(const Pagamento& p)
{
    // The identifier follows the one rule of every payment row (negated on a connected terminal).
    const int id = DMClient2->NovoIDEstacao(QStringLiteral("LANCAMENTO_A_RECEBER_PG"));
    // Zero means no identifier was obtained. A negative one is valid, so the test must not become
    // "<= 0".
    if (id == 0) throw EDatabaseError(QStringLiteral("Gerador de LANCAMENTO_A_RECEBER_PG"));
    // Rates are sent as text with a decimal point and four places whatever the locale, so 2.5 goes
    // as "2.5000". Penalty and other charges are written as zero.
    return InsereComId(
        QStringLiteral("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                       "PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, TAXA_DESCONTO, VALOR_DESCONTO, TAXA_JUROS, "
                       "VALOR_JUROS, TAXA_MULTA, VALOR_MULTA, TAXA_OUTROS, VALOR_OUTROS, DIAS_PG) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, 0, 0, 0, 0, ?) returning ID"),
        {id, p.idLancamento, p.idEmpresa, p.idTipoPagamento, p.idUsuario, p.parcelaPg, p.idCaixaMovimento, p.idCaixa, p.data,
         p.valor.toSqlText(2), QString::number(p.taxaDesconto, 'f', 4), p.desconto.toSqlText(2), QString::number(p.taxaJuros, 'f', 4),
         p.juros.toSqlText(2), p.diasPg});
}

// Descriptions over 80 characters and documents over 30 are cut, not refused.
int InsereLinhaExtrato(int idBancoConta, const QDate& dia, int idPlanoConta, const QString& descricao, const QString& documento,
                       Money valor)
{
    return InsereComId(
        QStringLiteral("insert into BANCO_CONTA_EXTRATO (TIPO, DATA, ID_BANCO_CONTA, ID_PLANO_CONTA, DESCRICAO, DOCUMENTO, NUM_CHEQUE, "
                       "VALOR_CREDITO, VALOR_DEBITO, CONCILIADO, DATA_ALT) values ('C', ?, ?, ?, ?, ?, 0, ?, 0, 'S', ?) returning ID"),
        {dia, idBancoConta, idPlanoConta, descricao.left(80), documento.left(30), valor.toSqlText(2), Clock::Now()});
}

// The link row is what lets Desfaz find the statement line again; a line written by
// InsereLinhaExtrato alone is not reached by the reversal.
int InsereExtrato(int idBancoConta, const QDate& dia, int idPlanoConta, const QString& descricao, const QString& documento,
                  Money valor, int idRefinanciamento)
{
    const int idExtrato = InsereLinhaExtrato(idBancoConta, dia, idPlanoConta, descricao, documento, valor);
    // Bound values (never quoted into the text).
    Executa(QStringLiteral("insert into LANCTO_A_REC_REFIN_BANCO (ID_EXTRATO, ID_REFINANCIAMENTO) values (?, ?)"),
            {idExtrato, idRefinanciamento});
    return idExtrato;
}

namespace {
// A null or absent column reads as 0.
int inteiro(const Linha& l, const char* c) { return l.value(QString::fromLatin1(c)).toInt(); }
}  // namespace

// The order matters: checks first, then the backup and the lot are read while the receivables
// still exist, then payments and bank lines go, then the receivables, and only then are the old
// instalments inserted. `mostra` is called without a test, so it must hold a callable function.
void Desfaz(const Estorno& e, const std::function<void(const QString&)>& mostra)
{
    // What allowed the reversal when the window was read, checked again on the rows held until
    // the end: the control row not yet reversed, and no payment on an instalment the operation
    // created (the ones it settled itself, kept in its backup, and its IGP-M receivable,
    // instalment 0, are paid by the operation).
    const std::vector<Linha> controle = Consulta(
        QStringLiteral("select DESFEITO from LANCTO_A_REC_CONTRREFI where ID = ? and ID_EMPRESA = ? with lock"), {e.id, e.idEmpresa});
    // A control row that does not exist for this company is refused with the same message as one
    // already reversed.
    if (controle.empty() || controle.front().value(QStringLiteral("DESFEITO")).toString().trimmed() == QLatin1String("S"))
        throw EEstornoRecusado(QStringLiteral("Atenção...\nRefinanciamento já estornado."));
    QSet<int> quitadasPorEla;
    for (const Linha& b : Consulta(QStringLiteral("select ID_LANCTO from LANCTO_A_REC_REFINAN where ID_REFINANCIAMENTO = ? and "
                                                  "ID_EMPRESA = ?"),
                                   {e.id, e.idEmpresa}))
        quitadasPorEla.insert(inteiro(b, "ID_LANCTO"));
    // Example: of two new instalments, one has 120.00 paid and the other nothing; the sum of
    // 120.00 refuses the reversal and is shown in the message.
    Money pagoNasNovas;
    for (const Linha& r : Consulta(QStringLiteral("select ID, PARCELA, TOTAL_PAGO from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and "
                                                  "ID_REFINANCIAMENTO = ? with lock"),
                                   {e.idEmpresa, e.id}))
        if (inteiro(r, "PARCELA") >= 1 && !quitadasPorEla.contains(inteiro(r, "ID")))
            pagoNasNovas += Money::parse(r.value(QStringLiteral("TOTAL_PAGO")).toString());
    if (pagoNasNovas > Money())
        throw EEstornoRecusado(QStringLiteral("Atenção...\nAs parcelas refinanciadas já ocorreu pagamento no valor.")
                               + FormatCurr(QStringLiteral("R$ #,##0.00"), pagoNasNovas) + QStringLiteral("\n")
                               + QStringLiteral("O processo não pode ser estornado."));

    mostra(QStringLiteral("Aguarde... selecionando dados de backup parcelas."));
    const std::vector<Linha> backup = Consulta(
        QStringLiteral("select * from LANCTO_A_REC_REFINAN where ID_REFINANCIAMENTO = ? and ID_EMPRESA = ? order by PARCELA, ID"),
        {e.id, e.idEmpresa});
    // Separates instalments that existed before the operation from those it created, which decides
    // below which payments are removed.
    QSet<int> doBackup;
    for (const Linha& b : backup) doBackup.insert(inteiro(b, "ID_LANCTO"));

    mostra(QStringLiteral("Aguarde... Estornando refinanciamento"));
    // The lot of the sale: a link of the operation's own receivables first, else of the sale's others.
    const std::vector<Linha> lote = Consulta(
        QStringLiteral("select first 1 LL.ID_LOTE, LL.ID_EMPREENDIMENTO from LT_LOTE_LANCAMENTO_A_RECEBER LL join "
                       "LANCAMENTO_A_RECEBER R on R.ID = LL.ID_LANCAMENTO_A_RECEBER and R.ID_EMPRESA = LL.ID_EMPRESA where "
                       "R.ID_EMPRESA = ? and R.ID_CLIENTE = ? and R.NUM_NOTA = ? order by case when "
                       "R.ID_REFINANCIAMENTO = ? then 0 else 1 end, R.ID"),
        {e.idEmpresa, e.idCliente, e.numNota, e.id});
    // With no link found both IDs stay 0, and VinculaLote then does nothing.
    const int idLote = lote.empty() ? 0 : inteiro(lote.front(), "ID_LOTE");
    const int idEmpreendimento = lote.empty() ? 0 : inteiro(lote.front(), "ID_EMPREENDIMENTO");

    // The payments the operation wrote: the newest of each instalment it settled, and every
    // payment of its IGP-M receivable; each with its cash entry. Earlier payments stay.
    const std::vector<Linha> daOperacao = Consulta(
        QStringLiteral("select ID, PARCELA from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and ID_CLIENTE = ? and "
                       "ID_REFINANCIAMENTO = ?"),
        {e.idEmpresa, e.idCliente, e.id});
    for (const Linha& r : daOperacao) {
        const int idLanc = inteiro(r, "ID");
        QString sql;
        // Example: an instalment with payments 1 and 2 loses only payment 2, the one that settled
        // it. Created instalments from 1 on are skipped, since the check above found no amount
        // paid on them.
        if (doBackup.contains(idLanc))
            sql = QStringLiteral("select first 1 * from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ? "
                                 "order by PARCELA_PG desc, ID desc");
        else if (inteiro(r, "PARCELA") == 0)
            sql = QStringLiteral("select * from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ?");
        else
            continue;
        for (const Linha& pg : Consulta(sql, {idLanc, e.idEmpresa})) {
            // The cash entry is undone while the payment row's user, cash and movement IDs are at
            // hand. A refusal aborts the whole reversal, so no payment is deleted with its cash
            // entry left behind.
            if (!DMClient2->DesvincularAOCaixa(inteiro(pg, "ID_USUARIO"), e.idEmpresa, inteiro(pg, "ID_CAIXA"),
                                               inteiro(pg, "ID_CAIXA_MOVIMENTO"), QStringLiteral("D"),
                                               Money::parse(pg.value(QStringLiteral("VALOR")).toString())))
                throw EAbort();
            Executa(QStringLiteral("delete from LANCAMENTO_A_RECEBER_PG where ID = ?"), {inteiro(pg, "ID")});
        }
    }

    if (e.tipo == QLatin1String("B")) {
        const std::vector<Linha> extrato = Consulta(
            QStringLiteral("select E.ID, E.ID_BANCO_CONTA, E.DATA from BANCO_CONTA_EXTRATO E join LANCTO_A_REC_REFIN_BANCO L on "
                           "L.ID_EXTRATO = E.ID where L.ID_REFINANCIAMENTO = ?"),
            {e.id});
        // First and last day touched per bank account, so each account is recalculated once. Lines
        // of the 3rd and the 10th on one account give a single period from the 3rd to the 10th.
        QMap<int, std::pair<QDate, QDate>> periodos;
        for (const Linha& x : extrato) {
            mostra(QStringLiteral("Aguarde... \nApando lançamentos do Extrato Bancário."));
            Executa(QStringLiteral("delete from BANCO_CONTA_EXTRATO where ID = ?"), {inteiro(x, "ID")});
            const int conta = inteiro(x, "ID_BANCO_CONTA");
            const QDate dia = x.value(QStringLiteral("DATA")).toDate();
            auto it = periodos.find(conta);
            if (it == periodos.end()) periodos.insert(conta, {dia, dia});
            else it->first = qMin(it->first, dia), it->second = qMax(it->second, dia);
        }
        // Runs after all the lines are deleted, so the daily balances are rebuilt without them. A
        // failure here undoes the deletions too, through the exception.
        for (auto it = periodos.cbegin(); it != periodos.cend(); ++it)
            if (!DMClient2->GravaSaldoContaDia(it->first, it->second,
                                               SqlFragment(QStringLiteral(" and bc.ID = ? and bc.ID_EMPRESA = ?"), {it.key(), e.idEmpresa}),
                                               false, it.key()))
                throw EDatabaseError(QStringLiteral("O saldo diário da conta bancária não foi recalculado."));
    }

    // Removes the created receivables and also the settled ones, which carry the same
    // ID_REFINANCIAMENTO. The settled ones must go: the loop below skips any instalment still
    // present, so they would otherwise keep their settled state.
    Executa(QStringLiteral("delete from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and ID_CLIENTE = ? and ID_REFINANCIAMENTO = ?"),
                {e.idEmpresa, e.idCliente, e.id});
    // This mark is what makes a second reversal stop at the first check.
    Executa(QStringLiteral("update LANCTO_A_REC_CONTRREFI set ID_USUARIO_DESFEZ = ?, DESFEITO = 'S' where ID = ? and ID_EMPRESA = ?"),
                {e.idUsuario, e.id, e.idEmpresa});

    mostra(QStringLiteral("Aguarde... Retornando parcelas do financiamento."));
    // A copy, so removing a column here does not change the shared list.
    QStringList colunas = ColunasBackup();
    colunas.removeAll(QStringLiteral("DT_ULT_PAGTO"));
    QStringList marcas;
    // Two extra marks for ID and DATA_ALT: the 41 backup columns less DT_ULT_PAGTO make 40, so 42
    // marks.
    for (int i = 0; i < colunas.size() + 2; ++i) marcas << QStringLiteral("?");
    const QString insere = QStringLiteral("insert into LANCAMENTO_A_RECEBER (ID, DATA_ALT, %1) values (%2)")
                               .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    for (const Linha& b : backup) {
        const int idLanc = inteiro(b, "ID_LANCTO");
        // An instalment the operation left in place (before its start) is still there as it is.
        if (!Consulta(QStringLiteral("select ID from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = ?"), {idLanc, e.idEmpresa}).empty())
            continue;
        // The instalment comes back under its original ID, so records that refer to it by that ID
        // match it again.
        QVariantList valores{idLanc, Clock::Now()};
        // The fees the instalment owed come back with it (a copy written without them: none).
        for (const QString& col : colunas)
            valores << (col == QLatin1String("TOTAL_HONORARIOS") && b.value(col).isNull() ? QVariant(0) : b.value(col));
        Executa(insere, valores);
        VinculaLote(e.idEmpresa, idLote, idEmpreendimento, idLanc);
        mostra(QStringLiteral("Aguarde... \nRetornando parcelas do financiamento. Parcela:(")
                      + b.value(QStringLiteral("PARCELA")).toString() + QStringLiteral(" de ")
                      + b.value(QStringLiteral("PARCELA_DE")).toString() + QStringLiteral(")"));
    }
    mostra(QStringLiteral("Aguarde... \nGravar Retorno parcelas do financiamento."));
    // Dropped last, once each instalment has been either restored or found still in place.
    Executa(QStringLiteral("delete from LANCTO_A_REC_REFINAN where ID_REFINANCIAMENTO = ? and ID_EMPRESA = ?"), {e.id, e.idEmpresa});
}

}  // namespace refinanciamento_sql
