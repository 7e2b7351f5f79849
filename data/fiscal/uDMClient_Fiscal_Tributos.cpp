// Correction letters, tax-burden estimates and the tax-burden table (local and reference),
// DIFAL and interstate rates, NCM codes.
#include <QSqlError>
#include "data/ErroBanco.h"
#include <QSqlQuery>
#include <map>

#include "data/ReferenceDatabase.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/fiscal/FiscalComum.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

namespace fc = fiscal_comum;

namespace fiscal_tributos {

// Loads the rows of the reference database into a dataset without provider.
void carregaReferenciaFiscal(TClientDataSet& ds, const TReferenceRows& rows)
{
    // The old fields go with the old rows, because the structure is rebuilt from the columns of
    // each result. Two queries with different columns can thus use the same dataset in turn.
    ds.Close();
    ds.ClearFields();
    for (int c = 0; c < rows.columns.size(); ++c)
        ds.AddField(rows.columns[c], rows.integerColumns.value(c) ? TFieldType::ftLargeint : TFieldType::ftString);
    // The fields must be defined before this call, which builds the empty dataset from them.
    ds.CreateDataSet();
    // The rows carry their own keys: no identifier is drawn for them.
    const auto novoRegistro = std::move(ds.OnNewRecord);
    // Set to null explicitly, since a moved-from function object has no guaranteed state.
    ds.OnNewRecord = nullptr;
    // The destructor puts the handler back even when an Append or Post below throws; otherwise the
    // dataset would stay without it for later inserts.
    struct Restaura {
        TClientDataSet& ds;
        std::function<void(TClientDataSet&)> f;
        ~Restaura() { ds.OnNewRecord = f; }
    } restaura{ds, novoRegistro};
    for (const QVariantList& row : rows.rows) {
        ds.Append();
        // Bounded by the row and by the field count, so a short row leaves its last fields unset
        // and an overlong one is cut.
        for (int c = 0; c < row.size() && c < ds.FieldCount(); ++c) ds.Fields(c).SetValue(row[c]);
        ds.Post();
    }
    // Turns the loaded rows into the dataset's original data; without it each would count as a
    // pending insert.
    ds.MergeChangeLog();
    ds.First();
}

// Opens `ds` on the statement; a database error reaches the caller.
bool abreFiscal(TClientDataSet& ds, const QString& sql, const QVariantList& values)
{
    HourglassCursor cursor;
    // The dataset is closed before its statement changes, and the old parameters are dropped so
    // that the new ones line up with the question marks. False then means only that no row was
    // found, since errors leave as exceptions.
    ds.Close();
    ds.SetCommandText(sql);
    ds.Params().Clear();
    for (const QVariant& v : values) ds.Params().Add(v);
    ds.Open();
    return !ds.IsEmpty();
}

// Runs a statement on the main connection; raises EDatabaseError.
void executaFiscal(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    // A failed prepare skips the execution, and both failures meet in the single check below,
    // where lastError still describes the step that failed.
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& v : values) q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        const QString t = q.lastError().databaseText().trimmed();
        throw EDatabaseError(t.isEmpty() ? q.lastError().text() : t, q.lastError().nativeErrorCode());
    }
}

// Null counts as zero, so an item without surcharge or discount needs no special case. The amount
// is read from text, which keeps its decimals exact.
Money dinheiroTrib(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return Money();
    return Money::fromSqlText(v.toString());
}

// The tax burden of the items of one document. Each row of `sql` is an item: its net value
// (as exact text) and, of the FISCO_IBPT rows of its NCM code, one per row (the item key
// first, then the table row's EX and TABELA, so an item's first row is its table row).
struct Estimativa {
    // Sums over all items of the document, in money and not in percent.
    Money nacionalFederal, importadoFederal, estadual, municipal;
    QString versao;
    // Tells a document without any matching table row from one whose burden really adds up to
    // zero.
    bool achou = false;
};

// Adds the burden of each item to the caller's structure, which must therefore start empty. After
// an error it may hold the sums of only some items, so both callers discard it on false.
bool calculaIBPTFiscal(TDMClientBase& modulo, TDMServer* server, const QString& sql, const QVariantList& values,
                       const QString& rotulo, bool arredonda, Estimativa& e)
{
    HourglassCursor cursor;
    try {
        QSqlQuery q(server->Conexao());
        // The rows are read once from first to last, so the driver need not keep earlier ones.
        q.setForwardOnly(true);
        // Asks the driver for decimals as text instead of doubles, which dinheiroTrib then reads
        // exactly.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        bool ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& v : values) q.addBindValue(v);
            ok = q.exec();
        }
        if (!ok) {
            const QString t = q.lastError().databaseText().trimmed();
            throw EDatabaseError(t.isEmpty() ? q.lastError().text() : t);
        }
        // Remembers the item of the previous row. This is enough to skip repeats because the
        // statements sort by item first: an item with three table rows is counted once, with the
        // first of them. The variant is invalid until the first row has been read.
        QVariant itemAnterior;
        while (q.next()) {
            // 0 item key, 1 quantity, 2 unit price, 3 surcharge, 4 discount, 5..8 rates, 9 version
            if (itemAnterior.isValid() && q.value(0) == itemAnterior) continue;
            itemAnterior = q.value(0);
            // Quantity 2 at 50.00 with a surcharge of 5.00 and a discount of 15.00 gives 90.00; at
            // a rate of 13.45 the item then adds 12.105 to its sum.
            const Money v = dinheiroTrib(q.value(2)).mul(dinheiroTrib(q.value(1)), Rounding::HalfAwayFromZero)
                            + dinheiroTrib(q.value(3)) - dinheiroTrib(q.value(4));
            e.nacionalFederal += v.percent(dinheiroTrib(q.value(5)), Rounding::HalfAwayFromZero);
            e.importadoFederal += v.percent(dinheiroTrib(q.value(6)), Rounding::HalfAwayFromZero);
            e.estadual += v.percent(dinheiroTrib(q.value(7)), Rounding::HalfAwayFromZero);
            e.municipal += v.percent(dinheiroTrib(q.value(8)), Rounding::HalfAwayFromZero);
            const QString versao = q.value(9).toString().trimmed();
            // The greatest version in text order is kept, so "24.2.A" replaces "24.1.B". The first
            // item sets the version whatever it is, even when blank.
            if (!e.achou || versao > e.versao) e.versao = versao;
            e.achou = true;
        }
        // Rounds the finished sums, not each item: two items of 0.004 give 0.008 and so 0.01,
        // while rounding them one by one would give zero.
        if (arredonda) {
            e.nacionalFederal = e.nacionalFederal.roundedHalfUp(2);
            e.importadoFederal = e.importadoFederal.roundedHalfUp(2);
            e.estadual = e.estadual.roundedHalfUp(2);
            e.municipal = e.municipal.roundedHalfUp(2);
        }
        return true;
    } catch (const EKorva& ex) {
        // The error ends here as a message to the user; the caller learns of it only through the
        // false result.
        cursor.restore();
        TDMClientBase::MostraErroSQL(rotulo, ex.message());
    }
    (void)modulo;
    return false;
}

// Writes all five outputs in both cases, so values left in the caller's variables by an earlier
// document cannot survive.
void devolveEstimativa(const Estimativa& e, Money& dNacional_Federal, Money& dImportado_Federal, Money& dEstadual,
                       Money& dMunicipal, QString& sVersao)
{
    const bool achou = e.achou;
    dNacional_Federal = achou ? e.nacionalFederal : Money();
    dImportado_Federal = achou ? e.importadoFederal : Money();
    dEstadual = achou ? e.estadual : Money();
    dMunicipal = achou ? e.municipal : Money();
    sVersao = achou ? e.versao : QString();
}

// Shared tail of both statements, with %1 standing for the item table. Each caller puts five
// columns before it, which places the rates at positions 5 to 8 and the version at 9. The inner
// joins drop an item whose product has no NCM code or whose code has no table row, so it adds
// nothing to the estimate.
const char* const kColunasIBPT =
    "F.NACIONAL_FEDERAL, F.IMPORTADO_FEDERAL, F.ESTADUAL, F.MUNICIPAL, F.VERSAO "
    "from %1 I inner join PRODUTO P on P.ID = I.ID_PRODUTO "
    "inner join PRODUTO_NCM_SH N on N.ID = P.ID_NCM_SH "
    "inner join FISCO_IBPT F on F.ID = N.ID_FISCO_IBPT ";

}  // namespace fiscal_tributos

namespace ftrib = fiscal_tributos;

// ====================================================================== correction letters

bool TDMClient::SelecionaCartaCorrecaoNFe(int nIDCupom, int nIDEmpresa)
{
    return Seleciona(*cdsCupomFiscalCCE,
                     QStringLiteral("select * from CUPOMFISCAL_CCE where IDCUPOM = ? and ID_EMPRESA = ? order by NUMERO"),
                     {nIDCupom, nIDEmpresa}, QStringLiteral("Carta de correção"));
}

// Returns 0 when the receipt has no letter yet, and also when the read fails.
int TDMClient::SelecionaMaxCartaCorrecaoNFe(int nIDCupom, int nIDEmpresa)
{
    if (!AbreRascunho(*cdsAuxiliar__,
                      SqlFragment(QStringLiteral("select coalesce(max(NUMERO), 0) as MAXIMO from CUPOMFISCAL_CCE "
                                                 "where IDCUPOM = ? and ID_EMPRESA = ?"),
                                  {nIDCupom, nIDEmpresa}),
                      QStringLiteral("Max Carta de correção")))
        return 0;
    // A maximum without grouping yields one row even over an empty table, and coalesce turns its
    // null into 0, so the first field can be read directly.
    cdsAuxiliar__->First();
    return cdsAuxiliar__->Fields(0).AsInteger();
}

// Letters of invoices live in their own table and dataset, so this selection does not disturb the
// one for receipts.
bool TDMClient::SelecionaCartaCorrecaoNotaNFe(int nIDNota, int nIDEmpresa)
{
    return Seleciona(*cdsNotaFiscalCCE,
                     QStringLiteral("select * from NOTAFISCAL_CCE where ID_NOTA = ? and ID_EMPRESA = ? order by NUMERO"),
                     {nIDNota, nIDEmpresa}, QStringLiteral("Carta de correção"));
}

// Uses the same auxiliary dataset as the receipt version, so each of the two calls replaces the
// other's result; the number is returned by value and stays valid.
int TDMClient::SelecionaMaxCartaCorrecaoNotaNFe(int nIDNota, int nIDEmpresa)
{
    if (!AbreRascunho(*cdsAuxiliar__,
                      SqlFragment(QStringLiteral("select coalesce(max(NUMERO), 0) as MAXIMO from NOTAFISCAL_CCE "
                                                 "where ID_NOTA = ? and ID_EMPRESA = ?"),
                                  {nIDNota, nIDEmpresa}),
                      QStringLiteral("Max Carta de correção")))
        return 0;
    cdsAuxiliar__->First();
    return cdsAuxiliar__->Fields(0).AsInteger();
}

// Puts the text on the receipt itself; the rows of CUPOMFISCAL_CCE are not touched. The company is
// the current one, whereas the selections above take it as a parameter.
bool TDMClient::CartadeCorrecaoNFE(int iIDCupom, const QString& sTexto)
{
    return ExecutaAlterando(QStringLiteral("update CUPOMFISCAL set CARTA_CORRECAO = ? where IDCUPOM = ? and ID_EMPRESA = ?"),
                            {sTexto, iIDCupom, idEmpresa_DM}, QStringLiteral("Auxiliar Carta de Correção"));
}

// Invoice counterpart: the text goes to NOTAFISCAL, again only for the current company.
bool TDMClient::CartadeCorrecaoNFESaida(int iID, const QString& sTexto)
{
    return ExecutaAlterando(QStringLiteral("update NOTAFISCAL set CARTA_CORRECAO = ? where ID = ? and ID_EMPRESA = ?"),
                            {sTexto, iID, idEmpresa_DM}, QStringLiteral("Auxiliar Carta de Correção Saída"));
}

// ====================================================================== tax burden

bool TDMClient::CalculaIBPT_Cupom(int iIDCupom, Money& dNacional_Federal, Money& dImportado_Federal, Money& dEstadual,
                                  Money& dMunicipal, QString& sVersao)
{
    // The first five columns must stay in this order, since calculaIBPTFiscal reads them by
    // position. Sorting by item keeps its table rows together, and EX and TABELA decide which of
    // them comes first and is used.
    const QString sql = QStringLiteral("select I.ID, I.QUANTIDADE, I.PRECO, I.VALORACRESCIMO, I.VALORDESCONTO, ")
                        + QString::fromLatin1(ftrib::kColunasIBPT).arg(QStringLiteral("CUPOMITEM"))
                        + QStringLiteral("where I.IDCUPOM = ? and I.ID_EMPRESA = ? order by I.ID, F.EX, F.TABELA");
    ftrib::Estimativa e;
    const bool ok = ftrib::calculaIBPTFiscal(*this, server_, sql, {iIDCupom, idEmpresa_DM},
                                             QStringLiteral("Cupom Item Tributo IBPT"), true, e);
    // Drops the sums of the items read before the error, so the caller gets zeros and not a
    // partial burden.
    if (!ok) e = ftrib::Estimativa();
    ftrib::devolveEstimativa(e, dNacional_Federal, dImportado_Federal, dEstadual, dMunicipal, sVersao);
    // False covers both an error and a receipt without any item in the table; the outputs are zero
    // and the version is empty in either case.
    return ok && e.achou;
}

bool TDMClient::CalculaIBPT_NotaFiscal(int iIDNota, Money& dNacional_Federal, Money& dImportado_Federal, Money& dEstadual,
                                       Money& dMunicipal, QString& sVersao)
{
    // The invoice's columns have other names but take the same positions. The note's identifier
    // alone selects the items here, with no company condition.
    const QString sql = QStringLiteral("select I.ID, I.QUANTIDADE, I.VALOR_UNITARIO, I.VALOR_ACRESCIMO, I.VALOR_DESCONTO, ")
                        + QString::fromLatin1(ftrib::kColunasIBPT).arg(QStringLiteral("NOTAFISCAL_ITEM"))
                        + QStringLiteral("where I.ID_NOTAFISCAL = ? order by I.ID, F.EX, F.TABELA");
    // The invoice's estimate is returned unrounded, as the false flag in the next call asks, so a
    // caller that needs cents must round it; the receipt's comes already rounded to two decimals.
    ftrib::Estimativa e;
    const bool ok =
        ftrib::calculaIBPTFiscal(*this, server_, sql, {iIDNota}, QStringLiteral("Nota Fiscal Item Tributo IBPT"), false, e);
    if (!ok) e = ftrib::Estimativa();
    ftrib::devolveEstimativa(e, dNacional_Federal, dImportado_Federal, dEstadual, dMunicipal, sVersao);
    return ok && e.achou;
}

// Carries a discount or surcharge on the whole document over to the estimate, in proportion to the
// items' total. An estimate of 30.00 on items of 200.00 with a discount of 20.00 becomes 30.00 *
// 180.00 / 200.00 = 27.00.
Money TDMClient::RateiaIBPT(Money estimativa, Money itens, Money desconto, Money acrescimo)
{
    // With nothing to spread the estimate returns unchanged, and a total of zero or less never
    // reaches the division.
    if (!(itens > Money()) || (desconto.isZero() && acrescimo.isZero())) return estimativa;
    // Multiplying before dividing avoids rounding the ratio first, which would be magnified by the
    // estimate.
    return estimativa.mul(itens + acrescimo - desconto).div(itens);
}

bool TDMClient::SelecionaFiscoIBPT(const SqlFragment& sWhere)
{
    // The description is a text blob: read as text, so that the lists show it (and not "(BLOB)").
    SqlFragment sql(QStringLiteral("select ID, EX, TABELA, cast(substring(DESCRICAO from 1 for 1000) as varchar(1000)) as DESCRICAO, "
                                   "ALIQ_NACIONAL, ALIQ_IMPORTADO, DATA_ALT, NACIONAL_FEDERAL, IMPORTADO_FEDERAL, ESTADUAL, "
                                   "MUNICIPAL, VERSAO, CHAVE from FISCO_IBPT where 1=1"));
    // The statement ends in a condition that is true for any row, so the caller's fragment must
    // begin with "and", or be empty to list the whole table. Its values travel inside the fragment
    // and stay matched to its question marks.
    sql.append(sWhere).append(SqlFragment(QStringLiteral(" order by ID")));
    return Seleciona(*cdsFisco_IBPT, sql, QStringLiteral("Fisco IBPT"));
}

// "01012100" becomes "0101.21.00". Only the length is tested: a text of any other size, such as a
// code already masked, returns merely trimmed.
QString TDMClient::MascaraNCM(const QString& sDigitos)
{
    const QString d = sDigitos.trimmed();
    if (d.size() != 8) return d;
    return d.left(4) + QLatin1Char('.') + d.mid(4, 2) + QLatin1Char('.') + d.mid(6, 2);
}

// Inserts a table row and then links the matching NCM codes to it. The link is tried even when the
// insert failed, each step reports its own error, and the result is true only when both ran
// without one.
bool TDMClient::Insert_IBPT_Local(int ID, int EX, int TABELA, Money ALIQ_NACIONAL, Money ALIQ_IMPORTADO,
                                  Money NACIONAL_FEDERAL, Money IMPORTADO_FEDERAL, Money ESTADUAL, Money MUNICIPAL,
                                  const QString& DESCRICAO, const QString& VERSAO, const QString& CHAVE)
{
    HourglassCursor cursor;
    bool inseriu = false, vinculou = false;
    // Rates are bound as text with two decimals, so no double comes between the amount and the
    // column.
    auto taxa = [](Money m) { return QVariant(m.toSqlText(2)); };
    try {
        ftrib::executaFiscal(server_->Conexao(),
                             QStringLiteral("insert into FISCO_IBPT (ID, EX, TABELA, DESCRICAO, ALIQ_NACIONAL, ALIQ_IMPORTADO, "
                                            "DATA_ALT, NACIONAL_FEDERAL, IMPORTADO_FEDERAL, ESTADUAL, MUNICIPAL, VERSAO, CHAVE) "
                                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {ID, EX, TABELA, DESCRICAO.left(250), taxa(ALIQ_NACIONAL), taxa(ALIQ_IMPORTADO),
                              Clock::Today(), taxa(NACIONAL_FEDERAL), taxa(IMPORTADO_FEDERAL), taxa(ESTADUAL), taxa(MUNICIPAL),
                              VERSAO, CHAVE});
        inseriu = true;
    } catch (const EKorva& e) {
        cursor.restore();
        MostraErroSQL(QStringLiteral("INSERT LOCAL IBPT"), e.message());
    }
    // The numeric key has lost its leading zeros: 1012100 becomes "01012100" again, and the mask
    // then gives "0101.21.00", the form looked up in NCM_SH.
    const QString digitos = QStringLiteral("%1").arg(ID, 8, 10, QLatin1Char('0'));
    // A key with more than eight digits has no masked form, so the link is skipped and the method
    // returns false even if the row was inserted.
    if (digitos.size() <= 8) {
        const QString ncm = MascaraNCM(digitos);
        try {
            // Success means that the statement ran, not that a code was found: an update matching
            // no row raises nothing and still counts as linked.
            ftrib::executaFiscal(server_->Conexao(), QStringLiteral("update PRODUTO_NCM_SH set ID_FISCO_IBPT = ? where NCM_SH = ?"),
                                 {ID, ncm});
            vinculou = true;
        } catch (const EKorva& e) {
            cursor.restore();
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Erro SQL \"INSERT LOCAL IBPT vinculado ao NCM_SH\":") + '\n' + QStringLiteral("id = ")
                        + QString::number(ID) + '\n' + QStringLiteral("NCM = ") + ncm + '\n' + QStringLiteral("Error: ")
                        + ErroBanco::ParaUsuario(e));
        }
    }
    return inseriu && vinculou;
}

bool TDMClient::Pesquisa_WebKorva_IBPT(const SqlFragment& sWhere)
{
    HourglassCursor cursor;
    try {
        // The reference database has its own connection, opened for this call and gone when the
        // block ends; the rows are copied into the dataset before that.
        TReferenceDatabase ref(server_->ReferenceConnectionParams());
        // As in the local search, the fragment must begin with "and" and brings its own values.
        const TReferenceRows rows = ref.Query(QStringLiteral("select * from FISCO_IBPT where 1=1") + sWhere.sql, sWhere.values);
        ftrib::carregaReferenciaFiscal(*cdsFisco_IBPT_KORVA_Web, rows);
        return !cdsFisco_IBPT_KORVA_Web->IsEmpty();
    } catch (const EKorva&) {
        // No message is shown on an error. The dataset is closed so that rows of an earlier search
        // cannot pass for the result; a false result alone does not tell an error from an empty
        // search.
        cursor.restore();
        cdsFisco_IBPT_KORVA_Web->Close();
    }
    return false;
}

bool TDMClient::Pesquisa_WebKorva_IBPT_Estatistica(const SqlFragment& sWhere, QString& sVersao, QString& sChave,
                                                   int& iQtdRegistros)
{
    // The outputs are emptied first, so on any false result they hold no values of an earlier
    // call.
    sVersao.clear();
    sChave.clear();
    iQtdRegistros = 0;
    HourglassCursor cursor;
    try {
        TReferenceDatabase ref(server_->ReferenceConnectionParams());
        // One row comes back for each pair of version and key, and only the first is used: the
        // count belongs to that pair, not to the table as a whole.
        const TReferenceRows rows =
            ref.Query(QStringLiteral("select count(*) as QtdRegistros, VERSAO, CHAVE from FISCO_IBPT where 1=1") + sWhere.sql
                          + QStringLiteral(" group by VERSAO, CHAVE"),
                      sWhere.values);
        // Also refuses a row with fewer than the three columns read by position below.
        if (rows.rows.isEmpty() || rows.rows.first().size() < 3) return false;
        iQtdRegistros = rows.rows.first().value(0).toInt();
        sVersao = rows.rows.first().value(1).toString();
        sChave = rows.rows.first().value(2).toString();
        return true;
    } catch (const EKorva&) {
        cursor.restore();
    }
    return false;
}

// Searches the NCM codes of the reference database. The result goes into an auxiliary dataset
// whose fields are rebuilt on each load, so whatever it held before is lost.
bool TDMClient::Pesquisa_WebKorva_NCM(const SqlFragment& sWhere)
{
    HourglassCursor cursor;
    try {
        TReferenceDatabase ref(server_->ReferenceConnectionParams());
        const TReferenceRows rows =
            ref.Query(QStringLiteral("select * from PRODUTO_NCM_SH where 1=1") + sWhere.sql, sWhere.values);
        ftrib::carregaReferenciaFiscal(*sdsAuxiliarMySql, rows);
        return !sdsAuxiliarMySql->IsEmpty();
    } catch (const EKorva&) {
        cursor.restore();
        sdsAuxiliarMySql->Close();
    }
    return false;
}

// ====================================================================== NCM codes

bool TDMClient::SelecionaNcmProduto(int pIDNCM)
{
    // A database error leaves here as an exception and not as a message, as in the other
    // selections built on abreFiscal; false means only that no such code exists.
    return ftrib::abreFiscal(*cdsProduto_ncm_sh, QStringLiteral("select * from PRODUTO_NCM_SH where ID = ?"), {pIDNCM});
}

// Opens the same dataset as the selection by identifier, so the single record chosen before gives
// way to the full list.
bool TDMClient::SelecionaListaNcmProduto()
{
    return ftrib::abreFiscal(*cdsProduto_ncm_sh, QStringLiteral("select * from PRODUTO_NCM_SH order by NCM_SH"), {});
}

// Returns the identifier of a code, or 0 when there is none; of several equal codes the lowest
// identifier wins. The comparison is exact, so the text must have the same form as the stored one,
// and the dataset stays open on the rows found.
int TDMClient::SelecionaNcmProdutoPorDescNCM(const QString& pNCM)
{
    if (!ftrib::abreFiscal(*cdsProduto_ncm_sh, QStringLiteral("select * from PRODUTO_NCM_SH where NCM_SH = ? order by ID"), {pNCM}))
        return 0;
    cdsProduto_ncm_sh->First();
    return cdsProduto_ncm_sh->FieldByName(QStringLiteral("ID")).AsInteger();
}

// Runs the same search in sdsProduto_ncm_sh, so a selection held in cdsProduto_ncm_sh stays in
// place.
bool TDMClient::SelecionaNcmProdutoPorNcm(const QString& pNCM)
{
    return ftrib::abreFiscal(*sdsProduto_ncm_sh, QStringLiteral("select * from PRODUTO_NCM_SH where NCM_SH = ? order by ID"), {pNCM});
}

// Selects by identifier, again without disturbing cdsProduto_ncm_sh.
bool TDMClient::SelecionaNcmProduto_SDS(int pIDNCM)
{
    return ftrib::abreFiscal(*sdsProduto_ncm_sh, QStringLiteral("select * from PRODUTO_NCM_SH where ID = ?"), {pIDNCM});
}

// Either returns true or throws, so a caller must be ready for EDatabaseError and not for false.
// The new identifier is not returned; SelecionaNcmProdutoPorDescNCM can find it by the code.
bool TDMClient::InserirNovoNCM(const QString& pNCM)
{
    HourglassCursor cursor;
    ftrib::executaFiscal(server_->Conexao(),
                         QStringLiteral("insert into PRODUTO_NCM_SH (NCM_SH, DESCRICAO, DATA_ALT) values (?, ?, ?)"),
                         {pNCM, QStringLiteral("NOVO NCM CADASTRADO ATRAVÉS DO XML DA NF-E. FAVOR VERIFICAR!"), Clock::Now()});
    return true;
}

// Returns the code from NCM_SH, not the description, and an empty text when the identifier is
// unknown. Errors are thrown, which lets ncmFiscal tell them from a missing record.
QString TDMClient::Pega_NCM_Descricao(int pIDNCM)
{
    HourglassCursor cursor;
    QSqlQuery q(server_->Conexao());
    q.setForwardOnly(true);
    bool ok = q.prepare(QStringLiteral("select NCM_SH from PRODUTO_NCM_SH where ID = ?"));
    if (ok) {
        q.addBindValue(pIDNCM);
        ok = q.exec();
    }
    if (!ok) {
        const QString t = q.lastError().databaseText().trimmed();
        throw EDatabaseError(t.isEmpty() ? q.lastError().text() : t);
    }
    return q.next() ? q.value(0).toString() : QString();
}

// ====================================================================== DIFAL (TDMClient2)

bool TDMClient2::LocalizaDifalOrigemDestino(const SqlFragment& pSqlCompl)
{
    // The always-true condition lets the caller's fragment begin with "and", or be empty for the
    // whole table.
    SqlFragment sql(QStringLiteral("select * from TRIB_DIFAL_ORI_DES where 1=1"));
    return Seleciona(*cdsTRIB_DIFAL_ORI_DES, sql.append(pSqlCompl), QStringLiteral("Localiza Difal Origem Destino"));
}

// Fills the same dataset as LocalizaDifalFCPNCM, so the later of the two calls decides what it
// shows.
bool TDMClient2::LocalizaDifalFCP(const SqlFragment& pSqlCompl)
{
    SqlFragment sql(QStringLiteral("select * from TRIB_DIFAL_FCP where 1=1"));
    return Seleciona(*cdsTrib_Difal_FCP, sql.append(pSqlCompl), QStringLiteral("Localiza Difal Origem Destino"));
}

bool TDMClient2::LocalizaDifalFCPNCM(int nID_NCM, int nID_UF)
{
    return Seleciona(*cdsTrib_Difal_FCP, QStringLiteral("select * from TRIB_DIFAL_FCP where ID_NCM_SH = ? and ID_UF = ?"),
                     {nID_NCM, nID_UF}, QStringLiteral("Localiza Difal Origem Destino"));
}

// Direction matters: the rates from state A to state B are a different record from those from B to
// A.
bool TDMClient2::LocalizaDifalUFOrigem_Destino(int nID_UF_Origem, int nID_UF_Destino)
{
    return Seleciona(*cdsTRIB_DIFAL_ORI_DES,
                     QStringLiteral("select * from TRIB_DIFAL_ORI_DES where ID_UF_ORIGEM = ? and ID_UF_DESTINO = ?"),
                     {nID_UF_Origem, nID_UF_Destino}, QStringLiteral("Localiza Difal Origem Destino"));
}

// Sorted by receipt item, so the rows belonging to one item stand together.
bool TDMClient2::SelecionaCupomItemDifal(int nIDCupom, int nID_Empresa)
{
    return Seleciona(*cdsCupomItem_Difal,
                     QStringLiteral("select * from CUPOMITEM_DIFAL where IDCUPOM = ? and ID_EMPRESA = ? order by IDCUPOMITEM, ID"),
                     {nIDCupom, nID_Empresa}, QStringLiteral("Localiza Cupom Item Difal"));
}

// Removes all the DIFAL rows of one receipt item; the other items of the receipt keep theirs. The
// selected dataset is not refreshed here.
bool TDMClient2::ExcluirCupomItemDifal(int nIDCupom, int nIDCupomItem, int nID_Empresa)
{
    return Executa(QStringLiteral("delete from CUPOMITEM_DIFAL where IDCUPOM = ? and IDCUPOMITEM = ? and ID_EMPRESA = ?"),
                   {nIDCupom, nIDCupomItem, nID_Empresa}, QStringLiteral("Excluir Cupom Item Difal"));
}

// Invoices are selected by the note's identifier alone, without the company that the receipt
// version needs.
bool TDMClient2::SelecionaNotaItemDifal(int nIDNota)
{
    return Seleciona(*cdsNotaFiscal_Item_Difal,
                     QStringLiteral("select * from NOTAFISCAL_ITEM_DIFAL where IDNOTA = ? order by IDNOTAITEM, ID"), {nIDNota},
                     QStringLiteral("Localiza Nota Item Difal"));
}

// Fills the display fields of the current record. It can run again for each record the dataset
// visits, which is why the texts of states and NCM codes come from memory after their first read.
void TDMClient2::cdsTrib_UF_ORI_DESCalcFields(TClientDataSet& DataSet)
{
    // A column missing from the dataset gives an empty value instead of an error, so the handler
    // also works on a selection with fewer columns.
    auto valor = [&DataSet](const char* campo) {
        TField* f = DataSet.FindField(QString::fromLatin1(campo));
        return f ? f->Value() : QVariant();
    };
    // Missing and null both become 0, which the lookups below treat as an ordinary identifier.
    auto inteiro = [&DataSet](const char* campo) {
        TField* f = DataSet.FindField(QString::fromLatin1(campo));
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    fc::Define(DataSet, QStringLiteral("xAliqInterna"), valor("ALIQUOTA_INTERNA"));
    fc::Define(DataSet, QStringLiteral("xAliqIntra"), valor("ALIQUOTA_INTERESTADUAL"));
    fc::Define(DataSet, QStringLiteral("xMVA_IVA_Origem"), valor("MVA_IVA"));
    fc::Define(DataSet, QStringLiteral("xMVA_IVA_Ajustado"), valor("MVA_IVA_AJUSTADO"));
    // Only "S" shows as "Saída"; any other content, null included, shows as "Entrada". The person
    // type below works the same way, with "F" against everything else.
    fc::Define(DataSet, QStringLiteral("xOperacao"),
               valor("OPERCAO").toString().trimmed() == QLatin1String("S") ? QStringLiteral("Saída") : QStringLiteral("Entrada"));
    fc::Define(DataSet, QStringLiteral("xPessoa"),
               valor("TIPO_PESSOA").toString().trimmed() == QLatin1String("F") ? QStringLiteral("Física")
                                                                              : QStringLiteral("Jurídica"));
    fc::Define(DataSet, QStringLiteral("xUFOrigem"), ufFiscal(inteiro("ID_UF_ORIGEM")));
    fc::Define(DataSet, QStringLiteral("xUFDestino"), ufFiscal(inteiro("ID_UF_DESTINO")));
    fc::Define(DataSet, QStringLiteral("xNCM"), ncmFiscal(inteiro("ID_NCM_SH")));
}

QString TDMClient2::ufFiscal(int id)
{
    // All states are loaded together on the first request, so later records cost no query.
    if (!ufsFiscalLidas_) {
        // The states change only with the program: read once.
        try {
            QSqlQuery q(server_->Conexao());
            q.setForwardOnly(true);
            if (q.exec(QStringLiteral("select ID, UF_ESTADO from UF"))) {
                while (q.next()) ufsFiscal_[q.value(0).toInt()] = q.value(1).toString().trimmed();
                // Set only after the rows were read. When the query fails the flag stays false and
                // the next call tries again, while this one returns an empty text.
                ufsFiscalLidas_ = true;
            }
        } catch (const EKorva&) {
        }
    }
    // Searching with find leaves the map unchanged for an unknown identifier; indexing would add
    // an empty entry.
    auto it = ufsFiscal_.find(id);
    return it == ufsFiscal_.end() ? QString() : it->second;
}

// Codes are read one at a time, on first use, and then kept. An identifier without a record is
// kept too, with an empty text, so it is not queried again for each row.
QString TDMClient2::ncmFiscal(int id)
{
    auto it = ncmsFiscal_.find(id);
    if (it != ncmsFiscal_.end()) return it->second;
    QString ncm;
    try {
        // Without a main module there is nothing to ask, and the code is taken as empty.
        ncm = main_ ? main_->Pega_NCM_Descricao(id) : QString();
    } catch (const EKorva&) {
        return QString();  // the field shows nothing; the selection itself goes on
    }
    // Reached only when the lookup did not throw: an error is not remembered, so the next record
    // with this code asks the database again.
    ncmsFiscal_[id] = ncm;
    return ncm;
}

// Returns the product's DESCRICAOECF, reading it once for each identifier. Later calls get the
// stored text, so a description changed in the meantime does not show.
QString TDMClient2::produtoFiscal(int id)
{
    auto it = produtosFiscal_.find(id);
    if (it != produtosFiscal_.end()) return it->second;
    QString texto;
    try {
        QSqlQuery q(server_->Conexao());
        q.setForwardOnly(true);
        if (q.prepare(QStringLiteral("select DESCRICAOECF from PRODUTO where ID = ?"))) {
            q.addBindValue(id);
            if (q.exec() && q.next()) texto = q.value(0).toString();
        }
    } catch (const EKorva&) {
        // Leaves before the text is stored, so an exception does not fix an empty description for
        // this product.
        return QString();
    }
    produtosFiscal_[id] = texto;
    return texto;
}
