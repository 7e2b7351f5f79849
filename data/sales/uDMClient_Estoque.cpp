// The client data modules' routines of stock: stock rows per product and company,
// stock movements, counts and adjustments, a new company's initial stock and the
// product's last entry date; and of VIP discounts, loyalty programmes and product
// companions. Every value reaches the database as a bound parameter.
#include "data/NotaEntradaEstoque.h"
#include "data/sales/VendasComum.h"
#include "data/uDMClient.h"
#include "data/Transacao.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

#include <QSqlError>
#include <QSqlQuery>

namespace dmestoque {

// Shared by cdsEstoque__, sdsEtoque and SelecionaEstoqueProdutoEmpresa, each of which adds its own
// where clause. The text therefore ends at the join, and an added clause must begin with a blank
// and use the aliases PE and P.
const QString kColunasEstoque = QStringLiteral(
    "select P.CODBAR, P.DESCRICAOECF, P.DESCRICAOLONGA, PE.PRCOMPRA, PE.PRCUSTO, PE.PRVENDA, PE.ID_EMPRESA, "
    "PE.ID_PRODUTO, PE.ESTOQUE, PE.ESTOQUEMIN, PE.DTULTIMOBALANCO, PE.ULTIMOBALANCO, PE.PRVIAGEM, PE.ID_PRODUTOSETOR, "
    "PE.ID_PRODUTOSUBSETOR, PE.ATIVO, PE.MOSTRAR_APP from PRODUTOESTOQUE PE inner join PRODUTO P on P.ID = PE.ID_PRODUTO");

// Twelve placeholders: company, product, the moment twice (DATA_ALT and DTULTIMOBALANCO), four
// prices, sector, subsector and the two flags. Stock, last count and minimum stock are fixed at 0,
// so a new row holds no stock until a movement or a count sets it.
const QString kInsereEstoque = QStringLiteral(
    "insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, DATA_ALT, ULTIMOBALANCO, DTULTIMOBALANCO, ESTOQUEMIN, "
    "PRCOMPRA, PRCUSTO, PRVENDA, PRVIAGEM, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO, MOSTRAR_APP) "
    "values (?, ?, 0, ?, 0, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?)");

// The stock set by a count or an adjustment.
const QString kAjustaEstoque = QStringLiteral(
    "update PRODUTOESTOQUE set ESTOQUE = ?, ULTIMOBALANCO = ?, DTULTIMOBALANCO = ?, DATA_ALT = ? "
    "where ID_PRODUTO = ? and ID_EMPRESA = ?");
// The company's stock zeroed, as a count that found nothing: a product that held stock keeps
// the zero as the quantity of its last count, at the moment given.
const QString kZeraEstoque = QStringLiteral(
    "update PRODUTOESTOQUE set ULTIMOBALANCO = case when ESTOQUE <> 0 then 0 else ULTIMOBALANCO end, "
    "DTULTIMOBALANCO = case when ESTOQUE <> 0 then cast(? as timestamp) else DTULTIMOBALANCO end, ESTOQUE = 0 "
    "where ID_EMPRESA = ?");
// The stock row a count makes for a product the company has none of: prices, sector and
// state from the product, as a new stock row takes them, and the counted quantity.
const QString kCriaEstoqueContado = QStringLiteral(
    "insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ULTIMOBALANCO, DTULTIMOBALANCO, DATA_ALT, ESTOQUEMIN, "
    "PRCOMPRA, PRCUSTO, PRVENDA, PRVIAGEM, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO, MOSTRAR_APP) "
    "select ?, P.ID, ?, ?, ?, ?, 0, coalesce(P.PRCOMPRA, 0), coalesce(P.PRCUSTO, 0), coalesce(P.PRVENDA, 0), "
    "coalesce(P.PRVIAGEM, 0), P.ID_PRODUTOSETOR, P.ID_PRODUTOSUBSETOR, coalesce(P.ATIVO, 'S'), 'S' from PRODUTO P where P.ID = ?");

// Wraps the amount in a QVariant as a Money, not as a floating point number; executaPreparada then
// hands it to TDataSetProvider::ToDatabase before binding it.
QVariant dec(Money m) { return QVariant::fromValue(m); }

// Raises the last error of the query as EDatabaseError and never returns, so callers need no
// branch after it. The database's own text is preferred; if that is blank, as when the driver
// itself failed, the general text of QSqlError is used. The native code goes along in either case.
[[noreturn]] void erroDaConsultaEstoque(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    const QString t = e.databaseText().trimmed();
    throw EDatabaseError(t.isEmpty() ? e.text().trimmed() : t, e.nativeErrorCode());
}

// Prepares a statement on the connection; a database error raises EDatabaseError.
void preparaEstoque(QSqlQuery& q, const QString& sql)
{
    // Preparing apart from running lets a loop prepare once and then call executaPreparada for
    // each product.
    if (!q.prepare(sql)) erroDaConsultaEstoque(q);
}

// Binds the values in order and runs; returns the number of rows touched.
int executaPreparada(QSqlQuery& q, const QVariantList& values)
{
    // Binding is by position, so the list must follow the order of the question marks in the SQL.
    // After a run Qt starts again at the first placeholder, which is why the same prepared query
    // can be passed here repeatedly with a fresh full list.
    for (const QVariant& v : values) q.addBindValue(TDataSetProvider::ToDatabase(v, TFieldType::ftUnknown));
    if (!q.exec()) erroDaConsultaEstoque(q);
    // The number is meaningful for insert, update and delete. For a select it says nothing;
    // GerarEstoqueInicialEmpresa ignores it and steps through the rows of the query instead.
    return q.numRowsAffected();
}

// For a statement run once: prepares, binds and runs on a query of its own, which is gone on
// return. It opens no transaction itself, so within a caller's TTransacao it is one step of that
// caller's work on the same connection.
int executaEstoque(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    preparaEstoque(q, sql);
    return executaPreparada(q, values);
}

// A counted quantity becomes the product's stock in the company (and its last count); a
// product without a stock row there gets one. Raises EDatabaseError, also for a product
// that is not registered: a count is never taken as applied while its stock stays unset.
void ajustaContado(QSqlQuery& ajusta, QSqlQuery& cria, int produto, int empresa, Money quantidade, const QDateTime& agora)
{
    // The update is tried first and its row count decides: 1 means the stock row was there and is
    // set. With 0 the insert takes its values from PRODUTO, so it too touches 0 rows when the
    // product is not registered, and only then is the exception raised.
    if (executaPreparada(ajusta, {dec(quantidade), dec(quantidade), agora, agora, produto, empresa}) > 0) return;
    if (executaPreparada(cria, {empresa, dec(quantidade), dec(quantidade), agora, agora, produto}) > 0) return;
    throw EDatabaseError(QStringLiteral("O produto ID : %1 não está cadastrado.").arg(produto));
}

// The program's own exceptions carry their message as a QString, which is taken as it is. Other
// exceptions only offer what(), whose bytes are read as UTF-8.
QString textoErroEstoque(const std::exception& e)
{
    if (const auto* k = dynamic_cast<const EKorva*>(&e)) return k->message();
    return QString::fromStdString(e.what());
}

// A lookup field's values, read from the database once per selection: the description
// of a row of another table by its identifier. Kept as a child of the dataset, so
// that the selection routines can empty it.
class TDescricaoPorID : public QObject {
public:
    // The dataset becomes the QObject parent and so deletes this object along with itself. The
    // object name carries the SQL, which tells several lookups of one dataset apart.
    TDescricaoPorID(TClientDataSet* ds, TDMServer* server, QString sql)
        : QObject(ds), server_(server), sql_(std::move(sql))
    {
        setObjectName(QStringLiteral("consulta:") + sql_);
    }
    // Answers from the cache when it can and asks the database only for a key not seen since the
    // last limpa. Fifty rows that all name product 7 cost one query. A null or invalid key gives
    // an empty value without any query.
    QVariant valor(const QVariant& id)
    {
        if (id.isNull() || !id.isValid()) return QVariant();
        const qint64 chave = id.toLongLong();
        auto it = cache_.find(chave);
        if (it != cache_.end()) return it->second;
        QVariant v;
        QSqlQuery q(server_->Conexao());
        // A failed prepare or run raises nothing here: the calculated field is just left empty, so
        // a lookup cannot stop the dataset from showing its rows.
        if (q.prepare(sql_)) {
            q.addBindValue(chave);
            if (q.exec() && q.next()) v = q.value(0);
        }
        // An empty result is remembered too, whether the row was not found or the query failed. It
        // is not asked for again until limpa, so a description added or renamed later shows only
        // after the next selection that empties the cache.
        cache_[chave] = v;
        return v;
    }
    void limpa() { cache_.clear(); }
    // Finds the lookups among the dataset's children, whatever their number. It uses dynamic_cast
    // because the class has no Q_OBJECT macro, which qobject_cast would need. Selection routines
    // call it before they select, so that the rows are calculated with descriptions read afresh.
    static void limpaTodos(TClientDataSet& ds)
    {
        for (QObject* o : ds.children())
            if (auto* d = dynamic_cast<TDescricaoPorID*>(o)) d->limpa();
    }

private:
    // Borrowed, not owned. It is asked for its connection at every cache miss, so the server
    // module must outlive the datasets that hold lookups.
    TDMServer* server_;
    QString sql_;
    // Keyed by the identifier as a 64-bit integer; the value is the first column of the lookup's
    // select, or an invalid QVariant when there was none.
    std::map<qint64, QVariant> cache_;
};

// Serves the lookProduto fields and also lookAcompanhamento, since a companion is itself a row of
// PRODUTO.
const QString kDescricaoProduto = QStringLiteral("select DESCRICAOECF from PRODUTO where ID = ?");

// The lookup field `campo` showing the description of the row that `chave` names.
void adicionaLookup(TClientDataSet& ds, TDMServer* server, const QString& campo, const QString& chave, const QString& sql,
                    std::vector<std::function<void(TClientDataSet&)>>& calculos)
{
    // Only declares the field and adds its calculation to the caller's list. Nothing is calculated
    // until instalaCalculos has put that list into the dataset.
    ds.AddCalcField(campo, TFieldType::ftString, 100);
    // Owned by the dataset through its QObject parent, so the raw pointer captured in the
    // calculation below needs no delete and must not be given one.
    auto* consulta = new TDescricaoPorID(&ds, server, sql);
    calculos.push_back([consulta, campo, chave](TClientDataSet& d) {
        // The key field may be absent from the current select. The lookup field is then set to an
        // empty value instead of the calculation failing.
        TField* k = d.FindField(chave);
        d.FieldByName(campo).SetValue(k ? consulta->valor(k->Value()) : QVariant());
    });
}

// A dataset has a single OnCalcFields handler, and assigning it again replaces the former one. All
// calculations of a dataset are therefore gathered in one list and installed once, after the last
// one was added; they run in the order they were added.
void instalaCalculos(TClientDataSet& ds, std::vector<std::function<void(TClientDataSet&)>> calculos)
{
    ds.OnCalcFields = [calculos = std::move(calculos)](TClientDataSet& d) {
        for (const auto& c : calculos) c(d);
    };
}

// Gives the first text only when the field exists and equals the letter after trimming, so a flag
// padded with blanks still matches. A missing field, an empty flag or another letter gives the
// second text. Case counts: with the letter "S", a stored "s" shows as "Não".
QString simNao(TClientDataSet& d, const QString& campo, const QString& letra, const QString& sim, const QString& nao)
{
    TField* f = d.FindField(campo);
    return f && f->AsString().trimmed() == letra ? sim : nao;
}

// Lets a caller empty a dataset's lookup caches without knowing the class TDescricaoPorID.
void limpaLookups(TClientDataSet& ds) { TDescricaoPorID::limpaTodos(ds); }

// A field that the current select does not bring counts as zero, so the calculations below can run
// on a dataset whose columns vary.
Money valorDe(TClientDataSet& d, const QString& campo)
{
    TField* f = d.FindField(campo);
    return f ? f->AsMoney() : Money();
}

}  // namespace dmestoque

// ====================================================================== TDMClient

void TDMClient::criaDataSetsEstoque()
{
    // The selects on identifier -1 are there to give the dataset its columns, with no row
    // expected. The selection routines later replace them with a select for the wanted company,
    // product or count.
    cdsProdutoEstoque = AddDataSet(QStringLiteral("cdsProdutoEstoque"),
                                   QStringLiteral("select * from PRODUTOESTOQUE where ID_PRODUTO = -1"));
    cdsBalanco = AddDataSet(QStringLiteral("cdsBalanco"), QStringLiteral("select * from BALANCO where IDBALANCO = -1"));
    cdsBalanco->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 3);
    cdsBalanco->OnCalcFields = [](TClientDataSet& d) {
        d.FieldByName(QStringLiteral("xFechado"))
            .SetAsString(dmestoque::simNao(d, QStringLiteral("VALIDADO"), QStringLiteral("S"), QStringLiteral("Sim"),
                                           QStringLiteral("Não")));
    };
    cdsBalancoItem = AddDataSet(QStringLiteral("cdsBalancoItem"), QStringLiteral("select * from BALANCOITEM where IDBALANCO = -1"));
    // Made without a select: its columns come with SelecionaBalancoItem. The calculations
    // therefore read their source fields through valorDe and simNao, which cope with a column that
    // is not there.
    cdsBalancoItemRel = AddDataSet(QStringLiteral("cdsBalancoItemRel"));
    for (const char* campo : {"xSubTotal", "xDiferencaQtd", "xDiferencaPorc", "xSubTotalVenda", "xQuantidade"})
        cdsBalancoItemRel->AddCalcField(QString::fromLatin1(campo), TFieldType::ftBCD).SetDisplayFormat(QStringLiteral("0.00"));
    cdsBalancoItemRel->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 20);
    cdsBalancoItemRel->OnCalcFields = [](TClientDataSet& d) {
        using dmestoque::valorDe;
        const Money quantidade = valorDe(d, QStringLiteral("QUANTIDADE"));
        const Money estoqueDia = valorDe(d, QStringLiteral("ESTOQUEDIA"));
        // The stock recorded for the day less the counted quantity, so a positive figure is stock
        // that was missing. With ESTOQUEDIA 20 and QUANTIDADE 15 the difference is 5; with 25
        // counted it is -5.
        const Money diferenca = estoqueDia - quantidade;
        d.FieldByName(QStringLiteral("xFechado"))
            .SetAsString(dmestoque::simNao(d, QStringLiteral("VALIDADO"), QStringLiteral("S"), QStringLiteral("Balanço Fechado."),
                                           QStringLiteral("Balanço Aberto.")));
        d.FieldByName(QStringLiteral("xSubTotal")).SetAsMoney(valorDe(d, QStringLiteral("PRECOCUSTO")).mul(quantidade));
        d.FieldByName(QStringLiteral("xDiferencaQtd")).SetAsMoney(diferenca);
        // The difference as a percentage of the recorded stock: 5 missing of 20 gives 5 * 100 / 20
        // = 25. Where there was no recorded stock the percentage is set to zero, because the
        // division would have a zero divisor.
        d.FieldByName(QStringLiteral("xDiferencaPorc"))
            .SetAsMoney(estoqueDia.isZero() ? Money() : diferenca.mul(Money(100)).div(estoqueDia));
        d.FieldByName(QStringLiteral("xSubTotalVenda")).SetAsMoney(valorDe(d, QStringLiteral("PRECOVENDA")).mul(quantidade));
        d.FieldByName(QStringLiteral("xQuantidade")).SetAsMoney(quantidade);
    };
    cdsProdutoAjustaEstoque = AddDataSet(QStringLiteral("cdsProdutoAjustaEstoque"),
                                         QStringLiteral("select * from PRODUTOAJUSTAESTOQUE where ID = -1"));
    cdsProdutoAjustaEstoque->AddCalcField(QStringLiteral("xDiferenca"), TFieldType::ftBCD).SetDisplayFormat(QStringLiteral("0.00"));
    // What the adjustment changed: the stock it set less the stock before (as the form's
    // difference line shows it while the adjustment is typed).
    cdsProdutoAjustaEstoque->OnCalcFields = [](TClientDataSet& d) {
        // The sign runs opposite to xDiferencaQtd of the count: here a gain is positive. An
        // adjustment from 10 to 12 shows 2.00, and one from 10 to 7 shows -3.00.
        d.FieldByName(QStringLiteral("xDiferenca"))
            .SetAsMoney(dmestoque::valorDe(d, QStringLiteral("QUANTIDADE")) - dmestoque::valorDe(d, QStringLiteral("ESTOQUEANTERIOR")));
    };
    // cdsEstoque__ and the stock query share the server module's stock dataset.
    const QString estoqueVazio = dmestoque::kColunasEstoque + QStringLiteral(" where PE.ID_PRODUTO = -1");
    cdsEstoque__ = AddLocalDataSet(QStringLiteral("cdsEstoque__"));
    // Both datasets must ask for the provider under exactly this name, since the name is what
    // makes them share it. Changing the spelling in only one of the two calls would separate them.
    cdsEstoque__->SetProvider(server_->Provider(QStringLiteral("sdsEtoque"), estoqueVazio));
    sdsEtoque = new TClientDataSet(QStringLiteral("sdsEtoque"), this);
    sdsEtoque->SetProvider(server_->Provider(QStringLiteral("sdsEtoque"), estoqueVazio));
}

bool TDMClient::ExisteEstoqueProduto(int iCodigo, int iEmpresa)
{
    // True only when a value was actually read. An invalid or null result gives false, so false
    // means that no row was seen, and a caller that inserts on it must be ready for the insert to
    // fail.
    const QVariant v = ConsultaValor(QStringLiteral("select 1 from PRODUTOESTOQUE where ID_PRODUTO = ? and ID_EMPRESA = ?"),
                                     {iCodigo, iEmpresa}, QStringLiteral("Existe Estoque para Produto/Empresa"));
    return v.isValid() && !v.isNull();
}

bool TDMClient::CriarEstoqueProduto(int iCodigo, int iEmpresa, Money nVlCompra, Money nVLCusto, Money nVLVenda,
                                    Money nVL_Viagem, int idSetor, int idSubSetor, const QString& sAtivo,
                                    const QString& sMostrar_app)
{
    // An existing row counts as success and is left as it is: the prices, sector and flags passed
    // in are used only for a new row. To change an existing row another routine is needed.
    if (ExisteEstoqueProduto(iCodigo, iEmpresa)) return true;
    return InserirEstoqueProduto(iCodigo, iEmpresa, nVlCompra, nVLCusto, nVLVenda, nVL_Viagem, idSetor, idSubSetor, sAtivo,
                                 sMostrar_app);
}

bool TDMClient::InserirEstoqueProduto(int iCodigo, int iEmpresa, Money nVlCompra, Money nVLCusto, Money nVLVenda,
                                      Money nVL_Viagem, int idSetor, int idSubSetor, const QString& sAtivo,
                                      const QString& sMostrar_app)
{
    const QDateTime agora = Clock::Now();
    // The values must stay in the order of the placeholders in kInsereEstoque, company before
    // product, although the parameters of this method name the product first. Both dates take the
    // same moment, read once.
    return Executa(dmestoque::kInsereEstoque,
                   {iEmpresa, iCodigo, agora, agora, dmestoque::dec(nVlCompra), dmestoque::dec(nVLCusto),
                    dmestoque::dec(nVLVenda), dmestoque::dec(nVL_Viagem), idSetor, idSubSetor, sAtivo, sMostrar_app},
                   QStringLiteral("Criar Estoque - Produto/Empresa"));
}

bool TDMClient::CriarEstoqueProdutoTodasEmpresa(int iCodigo, Money nVlCompra, Money nVLCusto, Money nVLVenda,
                                                Money nVL_Viagem, int idSetor, int idSubSetor, const QString& sAtivo,
                                                const QString& sMostrar_app)
{
    // No company at all needs no row; a failed selection makes none.
    if (!SelecionaEmpresasProdutoEstoque()) return cdsAuxiliar__->Active();
    // The identifiers are copied out before any row is made, so the loop below does not depend on
    // what the calls inside it do with cdsAuxiliar__ or its position.
    QList<int> empresas;
    for (cdsAuxiliar__->First(); !cdsAuxiliar__->Eof(); cdsAuxiliar__->Next())
        empresas << cdsAuxiliar__->FieldByName(QStringLiteral("ID")).AsInteger();
    bool todas = true;
    // A failure at one company does not stop the others. With companies 1, 2 and 3 and a failed
    // insert at 2, company 3 is still served and the result is false. No transaction spans the
    // loop, so a false result can go with rows already made; calling again skips the companies
    // that have their row.
    for (int empresa : empresas) {
        if (ExisteEstoqueProduto(iCodigo, empresa)) continue;
        if (!CriarEstoqueProduto(iCodigo, empresa, nVlCompra, nVLCusto, nVLVenda, nVL_Viagem, idSetor, idSubSetor, sAtivo,
                                 sMostrar_app))
            todas = false;
    }
    return todas;
}

bool TDMClient::SelecionaEmpresasProdutoEstoque()
{
    // Fills the shared cdsAuxiliar__, replacing what it held. The result is false both for no
    // company and for a failed select; CriarEstoqueProdutoTodasEmpresa tells the two apart by
    // whether the dataset is active.
    return Seleciona(*cdsAuxiliar__, QStringLiteral("select ID, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, TIPO_REGIME from EMPRESA order by ID"),
                     {}, QStringLiteral("Empresa Consulta"));
}

bool TDMClient::AlteraEstoque(int iCodigo, int iEmpresa, Money fQuantidade, const QString& sSinal)
{
    const QString label = QStringLiteral("Auxiliar Alterar Estoque sinal ( ") + sSinal + QStringLiteral(" )");
    QString sql;
    // The sign picks one of two fixed statements and is never put into the SQL itself. The
    // database does the sum on the stored value, so no stock read earlier is written back: a stock
    // of 10 with "-" and 3 becomes 7. The quantity is expected unsigned, because a negative one
    // would turn the movement round.
    if (sSinal == QLatin1String("+"))
        sql = QStringLiteral("update PRODUTOESTOQUE set ESTOQUE = ESTOQUE + ? where ID_PRODUTO = ? and ID_EMPRESA = ?");
    else if (sSinal == QLatin1String("-"))
        sql = QStringLiteral("update PRODUTOESTOQUE set ESTOQUE = ESTOQUE - ? where ID_PRODUTO = ? and ID_EMPRESA = ?");
    else {
        MostraErroSQL(label, QStringLiteral("Sinal de movimento de estoque inválido: \"%1\" (use \"+\" ou \"-\").").arg(sSinal));
        return false;
    }
    HourglassCursor cursor;
    try {
        const int linhas = dmestoque::executaEstoque(server_->Conexao(), sql, {dmestoque::dec(fQuantidade), iCodigo, iEmpresa});
        // An update that finds no row is not an error for the database, so it is tested here.
        // Unlike AjustaEstoque, a movement makes no stock row; the user is told and the caller
        // gets false.
        if (linhas == 0) {
            // The normal cursor comes back before the dialog opens, so that the user does not face
            // an hourglass while a message waits for an answer. The other handlers with a
            // HourglassCursor do the same.
            cursor.restore();
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção... o Produto ID : %1 não tem estoque na Empresa ID : %2.\n"
                                       "O estoque não foi alterado.")
                            .arg(iCodigo)
                            .arg(iEmpresa));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        cursor.restore();
        MostraErroSQL(label, dmestoque::textoErroEstoque(e));
    }
    return false;
}

bool TDMClient::AjustaEstoque(int iCodigo, int iEmpresa, Money fQuantidade)
{
    HourglassCursor cursor;
    try {
        // Sets the stock to an absolute quantity, where AlteraEstoque adds or subtracts. Both
        // statements are prepared before either runs, so an error in the text of the second one
        // shows up before the stock is touched.
        QSqlQuery ajusta(server_->Conexao()), cria(server_->Conexao());
        dmestoque::preparaEstoque(ajusta, dmestoque::kAjustaEstoque);
        dmestoque::preparaEstoque(cria, dmestoque::kCriaEstoqueContado);
        dmestoque::ajustaContado(ajusta, cria, iCodigo, iEmpresa, fQuantidade, Clock::Now());
        return true;
    } catch (const std::exception& e) {
        cursor.restore();
        MostraErroSQL(QStringLiteral("Auxiliar Ajustar Estoque"), dmestoque::textoErroEstoque(e));
    }
    return false;
}

bool TDMClient::ZerarTodoEstoqueEmpresaCorrente(int iEmpresa)
{
    // The moment goes first and the company second, as in kZeraEstoque. In that statement ESTOQUE
    // is assigned last, so that its two case tests look at the old stock even where assignments
    // take effect from left to right; moved to the front, every product could look as if it had
    // held nothing.
    return Executa(dmestoque::kZeraEstoque, {Clock::Now(), iEmpresa}, QStringLiteral("Auxiliar Zerar Estoque"));
}

bool TDMClient::AtualizaEstoqueBalanco(int iEmpresa, const std::vector<TItemContado>& itens)
{
    HourglassCursor cursor;
    // Tells the handler below how far the work got: 0 stands for the zeroing or the commit,
    // another value for the product being set at that time. It is declared outside the try so that
    // the handler can read it.
    int produto = 0;
    try {
        // Zeroing and setting belong to one transaction, since the company has no stock at all
        // between the two. The object lives inside the try block, so on an exception it is
        // destroyed before the handler opens its dialogs.
        TTransacao t(server_);
        const QDateTime agora = Clock::Now();
        // Everything goes to zero first, so a product not in the list ends at zero. The same
        // moment serves the zeroing and all the items, which gives the whole count a single date.
        dmestoque::executaEstoque(server_->Conexao(), dmestoque::kZeraEstoque, {agora, iEmpresa});
        // One statement for every counted product, as AjustaEstoque sets each.
        QSqlQuery ajusta(server_->Conexao()), cria(server_->Conexao());
        dmestoque::preparaEstoque(ajusta, dmestoque::kAjustaEstoque);
        dmestoque::preparaEstoque(cria, dmestoque::kCriaEstoqueContado);
        for (const TItemContado& item : itens) {
            // Noted before the update, so that a failure names the right product. Quantities are
            // set and not added: if a product comes twice in the list, with 3 and then 5, its
            // stock ends at 5.
            produto = item.idProduto;
            dmestoque::ajustaContado(ajusta, cria, item.idProduto, iEmpresa, item.quantidade, agora);
        }
        // Cleared before the commit, so that a failing commit is not blamed on the last product of
        // the list.
        produto = 0;
        t.Commit();
        return true;
    } catch (const std::exception& e) {
        cursor.restore();
        MostraErroSQL(produto ? QStringLiteral("Auxiliar Ajustar Estoque") : QStringLiteral("Auxiliar Zerar Estoque"),
                      dmestoque::textoErroEstoque(e));
        BringApplicationToFront();
        ShowMessage((produto ? QStringLiteral("Atenção... o Estoque do ID :") + QString::number(produto)
                                   + QStringLiteral(" , não foi baixado.\n")
                             : QStringLiteral("Atenção... "))
                    + QStringLiteral("O balanço não foi aplicado: nenhum estoque foi alterado."));
    }
    return false;
}

// ---- stock count

namespace dmestoque {

// The six values are count, product, quantity, sale price, cost price and the stock of the day.
// BalancoItemInsUp runs it for one line, while FechaBalanco prepares it once for many.
const QString kBalancoItemInsUp = QStringLiteral("execute procedure SP_BALANCOITEM_INS_UP(?, ?, ?, ?, ?, ?)");
// The line's status is a text blob: empty is null or blank.
const QString kStatusVazio = QStringLiteral("coalesce(char_length(trim(STATUS)), 0) = 0");

// A product's prices and stock of the company, as the count stores them.
struct TPrecosEstoque {
    // The order of the fields is part of the contract: lePrecos fills the struct by position from
    // the select columns (product, quantity, sale price, cost price, stock). Swapping precoVenda
    // and precoCusto here alone would exchange the two prices without any compile error.
    int idProduto = 0;
    Money quantidade, precoVenda, precoCusto, estoque;
};

// Goes through text and not through a double, so that decimals such as 0.10 arrive exactly. Null
// becomes zero.
Money dinheiroDe(const QVariant& v) { return v.isNull() ? Money() : Money::parse(v.toString()); }

// Rows of (ID_PRODUTO, QUANTIDADE, PRVENDA, PRCUSTO, ESTOQUE), read whole before anything
// is written.
std::vector<TPrecosEstoque> lePrecos(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    // The rows are read once from first to last into the vector, so the query need not keep them
    // for moving back. This has to be set before the query is run.
    q.setForwardOnly(true);
    // Asks the driver to deliver numeric columns as text where it can, which keeps the precision
    // that dinheiroDe relies on.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    preparaEstoque(q, sql);
    // Bound as they are, without the conversion executaPreparada makes; the callers pass only
    // integer identifiers.
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) erroDaConsultaEstoque(q);
    std::vector<TPrecosEstoque> linhas;
    while (q.next())
        linhas.push_back({q.value(0).toInt(), dinheiroDe(q.value(1)), dinheiroDe(q.value(2)), dinheiroDe(q.value(3)),
                          dinheiroDe(q.value(4))});
    return linhas;
}

}  // namespace dmestoque

bool TDMClient::BalancoItemInsUp(int idBalanco, int idProduto, Money quantidade, Money precoVenda, Money precoCusto,
                                 Money estoqueDia)
{
    // The order of the values is that of the procedure's parameters: the sale price comes before
    // the cost price, and the stock of the day is last.
    return Executa(dmestoque::kBalancoItemInsUp,
                   {idBalanco, idProduto, dmestoque::dec(quantidade), dmestoque::dec(precoVenda), dmestoque::dec(precoCusto),
                    dmestoque::dec(estoqueDia)},
                   QStringLiteral("Balanço Item Inserir/Alterar"));
}

// Closes the count and makes it the company's stock in one transaction. The order matters: close
// the header, drop empty lines, mark the counted ones, save the old stock, mark the rest, total,
// zero, and set the counted quantities. The old stock must be saved before the zeroing, as
// afterwards it can no longer be read.
bool TDMClient::FechaBalanco(int idBalanco, int iEmpresa, const std::function<void(const QString&, int)>& etapa)
{
    using namespace dmestoque;
    // The progress callback is optional. A text with product 0 announces a new stage; an empty
    // text with a product number reports progress within the stage, so the receiver has to handle
    // both forms.
    const auto informa = [&](const QString& texto, int produto) {
        if (etapa) etapa(texto, produto);
    };
    HourglassCursor cursor;
    // The name of the step under way, shown by the handler at the end. It has to be set before
    // each step that can fail, otherwise the message names the previous one.
    QString passo = QStringLiteral("Fechar Balanço");
    int produto = 0;
    try {
        TTransacao t(server_);
        QSqlDatabase db = server_->Conexao();
        const QDateTime agora = Clock::Now();
        // Closed by this station only: one already closed (here or by another) stops.
        if (executaEstoque(db,
                           QStringLiteral("update BALANCO set VALIDADO = 'S', DATA_VALIDACAO = ?, HORA_VALIDACAO = ? "
                                          "where IDBALANCO = ? and ID_EMPRESA = ? and coalesce(VALIDADO, 'N') <> 'S'"),
                           {agora.date(), agora.time(), idBalanco, iEmpresa})
            == 0) {
            // The transaction is ended before the message appears, so it does not stay open while
            // the user reads. The same path is taken when the count does not belong to the
            // company, since the update then finds no row either.
            t.Rollback();
            cursor.restore();
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção... Balanço válidado, não pode ser alterado."));
            return false;
        }
        informa(QStringLiteral("Aguarde... iniciando processo de gravar balanço."), 0);
        passo = QStringLiteral("Balanço Excluir Itens Zerados");
        // A product typed as 0 is handled from here on like one that was not counted. If the
        // company still holds stock of it, it is sent to the line procedure again with the
        // comEstoque list, and its stock ends at zero.
        executaEstoque(db, QStringLiteral("delete from BALANCOITEM where IDBALANCO = ? and QUANTIDADE <= 0"), {idBalanco});
        passo = QStringLiteral("Balanço Marcar Itens Contados");
        // Has to run before the lines of uncounted stock are recorded: at this point the lines
        // left are the counted ones, and "B" sets them apart. Run later, it would mark the
        // uncounted ones too. A status already filled in is kept.
        executaEstoque(db, QStringLiteral("update BALANCOITEM set STATUS = 'B' where IDBALANCO = ? and ") + kStatusVazio,
                       {idBalanco});
        // The counted lines (what is left after the removal), with the product's prices and
        // stock of now; a product the company has no stock row of yet is counted too, with
        // the product's own prices and no stock before (it gets its row below).
        const std::vector<TPrecosEstoque> contados =
            lePrecos(db,
                     QStringLiteral("select BI.ID_PRODUTO, BI.QUANTIDADE, coalesce(PE.PRVENDA, P.PRVENDA, 0), "
                                    "coalesce(PE.PRCUSTO, P.PRCUSTO, 0), coalesce(PE.ESTOQUE, 0) from BALANCOITEM BI "
                                    "left join PRODUTOESTOQUE PE on PE.ID_PRODUTO = BI.ID_PRODUTO and PE.ID_EMPRESA = ? "
                                    "left join PRODUTO P on P.ID = BI.ID_PRODUTO "
                                    "where BI.IDBALANCO = ? order by BI.ID_PRODUTO"),
                     {iEmpresa, idBalanco});
        informa(QStringLiteral("Aguarde... guardar o estoque anterior ao balanço."), 0);
        passo = QStringLiteral("Balanço Item Inserir/Alterar");
        QSqlQuery insUp(db);
        preparaEstoque(insUp, kBalancoItemInsUp);
        // Sends the prices and the stock from before the count, with the quantity as zero in both
        // passes. The counted quantities that become stock come from the contados list, not from
        // here. It also notes the product, so that a failure names it.
        const auto registra = [&](const TPrecosEstoque& p) {
            produto = p.idProduto;
            executaPreparada(insUp, {idBalanco, p.idProduto, dec(Money()), dec(p.precoVenda), dec(p.precoCusto), dec(p.estoque)});
        };
        // Only this pass reports each product to the callback; the pass over the stock not counted
        // announces itself once, by its stage text.
        for (const TPrecosEstoque& p : contados) {
            informa(QString(), p.idProduto);
            registra(p);
        }
        informa(QStringLiteral("Aguarde... guardar o Estoque não Contado."), 0);
        // Every product of the company whose stock is not zero, a negative stock included. Counted
        // products that had stock are in this list too, so they pass through the procedure a
        // second time.
        const std::vector<TPrecosEstoque> comEstoque =
            lePrecos(db,
                     QStringLiteral("select PE.ID_PRODUTO, 0, PE.PRVENDA, PE.PRCUSTO, PE.ESTOQUE from PRODUTOESTOQUE PE "
                                    "where PE.ID_EMPRESA = ? and coalesce(PE.ESTOQUE, 0) <> 0 order by PE.ID_PRODUTO"),
                     {iEmpresa});
        for (const TPrecosEstoque& p : comEstoque) registra(p);
        produto = 0;
        informa(QStringLiteral("Aguarde... marcar o Estoque não Contado."), 0);
        passo = QStringLiteral("Balanço Marcar Estoque não Contado");
        // The counted lines already carry "B", so what still has a blank status now is marked "X"
        // as not counted. This works only after both passes of the procedure and after the first
        // marking.
        executaEstoque(db, QStringLiteral("update BALANCOITEM set STATUS = 'X' where IDBALANCO = ? and ") + kStatusVazio,
                       {idBalanco});
        // The header's totals are its lines' as they stay: the prices were read again above
        // and the lines typed as 0 or less are gone.
        passo = QStringLiteral("Balanço Totais");
        // Each total sums quantity times price over the lines: 3 at 10.00 and 2 at 5.50 give
        // 41.00. Lines with quantity zero add nothing, and a count without lines gets 0 instead of
        // null.
        executaEstoque(db,
                       QStringLiteral("update BALANCO set TOTALPRVENDA = (select coalesce(sum(I.QUANTIDADE * I.PRECOVENDA), 0) "
                                      "from BALANCOITEM I where I.IDBALANCO = BALANCO.IDBALANCO), TOTALPRCUSTO = (select "
                                      "coalesce(sum(I.QUANTIDADE * I.PRECOCUSTO), 0) from BALANCOITEM I where I.IDBALANCO = "
                                      "BALANCO.IDBALANCO) where IDBALANCO = ? and ID_EMPRESA = ?"),
                       {idBalanco, iEmpresa});
        informa(QStringLiteral("Aguarde... Zerar o Estoque geral."), 0);
        passo = QStringLiteral("Auxiliar Zerar Estoque");
        // With product 7 at 10 and counted as 8, and product 9 at 4 and not counted, both go to 0
        // here. The loop below then sets product 7 to 8, while product 9 keeps 0 as its stock and
        // as its last count, dated with the same moment.
        executaEstoque(db, kZeraEstoque, {agora, iEmpresa});
        informa(QStringLiteral("Aguarde... Atualizar Estoque com o Balanço."), 0);
        passo = QStringLiteral("Auxiliar Ajustar Estoque");
        QSqlQuery ajusta(db), cria(db);
        preparaEstoque(ajusta, kAjustaEstoque);
        preparaEstoque(cria, kCriaEstoqueContado);
        // Works from the list read before the zeroing and touches the counted products only. Here
        // ajustaContado also makes the stock row of a product the company had none of.
        for (const TPrecosEstoque& p : contados) {
            produto = p.idProduto;
            ajustaContado(ajusta, cria, p.idProduto, iEmpresa, p.quantidade, agora);
        }
        // From here a failure concerns the commit and no single product, so the message must not
        // name one.
        produto = 0;
        t.Commit();
        return true;
    } catch (const std::exception& e) {
        cursor.restore();
        // One message: what failed and that nothing was changed.
        BringApplicationToFront();
        ShowMessage((produto ? QStringLiteral("Atenção... o Estoque do ID :") + QString::number(produto)
                                   + QStringLiteral(" , não foi baixado.\n")
                             : QStringLiteral("Atenção... "))
                    + QStringLiteral("O balanço não foi fechado: nenhum estoque foi alterado.\n\n")
                    + QStringLiteral("Erro SQL \"%1\":").arg(passo) + QLatin1Char('\n') + textoErroEstoque(e));
    }
    return false;
}

bool TDMClient::SelecionaBalancoEmpresa(int iEmpresa)
{
    // Loads the company's counts into cdsBalanco, the same dataset SelecionaBalancoID fills with a
    // single one; each of the two calls replaces the result of the other.
    return Seleciona(*cdsBalanco, QStringLiteral("select * from BALANCO where ID_EMPRESA = ? order by IDBALANCO"), {iEmpresa},
                     QStringLiteral("Balanço"));
}

bool TDMClient::SelecionaBalancoID(int idBalanco)
{
    return Seleciona(*cdsBalanco, QStringLiteral("select * from BALANCO where IDBALANCO = ?"), {idBalanco},
                     QStringLiteral("Balanço"));
}

bool TDMClient::GerarEstoqueInicialEmpresa()
{
    try {
        TTransacao t(server_);
        QSqlQuery existe(server_->Conexao());
        // One row is enough to refuse, hence "first 1". A company with even a single stock row,
        // perhaps made by hand for one product, counts as already started.
        dmestoque::preparaEstoque(existe, QStringLiteral("select first 1 1 from PRODUTOESTOQUE where ID_EMPRESA = ?"));
        dmestoque::executaPreparada(existe, {idEmpresa_DM});
        // The check runs inside the same transaction as the insert that follows. The row count of
        // executaPreparada is of no use for a select, so the answer is whether there is a first
        // row.
        if (existe.next()) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção... Estoque já inciado! Não é permitido iniciar novamente."));
            return false;
        }
        const QDateTime agora = Clock::Now();
        // Copies prices, sector, subsector and state from the stock rows of the model company
        // kEmpresaModeloEstoque, with stock, last count and minimum at 0. The values are the new
        // company, the moment three times and then the model company. Only products the model
        // company has a stock row for are taken, and the join leaves out rows without a registered
        // product.
        dmestoque::executaEstoque(
            server_->Conexao(),
            QStringLiteral("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, DATA_ALT, DTULTIMOBALANCO, ULTIMOBALANCO, "
                           "ESTOQUEMIN, DTULTIMABAIXA, PRCOMPRA, PRCUSTO, PRVENDA, PRVIAGEM, ID_PRODUTOSETOR, "
                           "ID_PRODUTOSUBSETOR, ATIVO) "
                           "select ?, M.ID_PRODUTO, 0, ?, ?, 0, 0, ?, M.PRCOMPRA, M.PRCUSTO, M.PRVENDA, M.PRVIAGEM, "
                           "M.ID_PRODUTOSETOR, M.ID_PRODUTOSUBSETOR, M.ATIVO from PRODUTO P "
                           "inner join PRODUTOESTOQUE M on M.ID_PRODUTO = P.ID and M.ID_EMPRESA = ? order by P.ID"),
            {idEmpresa_DM, agora, agora, agora, kEmpresaModeloEstoque});
        t.Commit();
    } catch (const std::exception& e) {
        MostraErroSQL(QStringLiteral("Gerar Estoque Inicial Empresa"), dmestoque::textoErroEstoque(e));
        return false;
    }
    // Reached only after the commit, so the user is told of success once the rows are stored.
    ShowMessage(QStringLiteral("Estoque gerado com sucesso."));
    return true;
}

// The later of the note's date and the company's latest entry invoice of the product that
// brought it into stock (a sale, a note still being typed or a cancelled one is no entry).
bool TDMClient::Aplica_Data_Ultima_Entrada_Estoque(int iID_Empresa, int iID_Produto, const QDate& dtNota)
{
    // The condition for entry invoices is inserted between the two placeholders, and only company
    // and product are bound. Its text must therefore bring no placeholder of its own, and it has
    // to use the alias NF passed to it.
    const QVariant ultima = ConsultaValor(
        QStringLiteral("select max(NF.DATA_EMISSAO) from NOTAFISCAL NF where NF.ID_EMPRESA = ? and ")
            + CondicaoNotaEntradaEstoque(QStringLiteral("NF"))
            + QStringLiteral(" and exists (select 1 from NOTAFISCAL_ITEM NI where NI.ID_NOTAFISCAL = NF.ID and NI.ID_PRODUTO = ?)"),
        {iID_Empresa, iID_Produto}, QStringLiteral("Localiza Última entrada Estoque"));
    // Invalid means that the read failed, while a valid null means that the product has no entry
    // invoice yet. Only the first makes the result false, and dtNota is stored in both cases.
    const bool leu = ultima.isValid();
    QDate data = dtNota;
    // With a note of 10 March, a latest invoice of 15 March stores the 15th and one of 2 March
    // leaves the 10th. The date can so never be earlier than the note's own.
    if (leu && !ultima.isNull() && ultima.toDate().isValid() && ultima.toDate() >= dtNota) data = ultima.toDate();
    // A date that could not be stored is no success, even when it was read.
    const bool gravou = ExecutaAlterando(QStringLiteral("update PRODUTO set DT_ULTIMA_ENTRADA = ? where ID = ?"), {data, iID_Produto},
                                         QStringLiteral("Atualizar Última entrada Estoque"));
    return leu && gravou;
}

Money TDMClient::SelecionaEstoqueProdutoEmpresa(int iCodigo, int iEmpresa)
{
    // Zero is returned both for a stock of zero and when the selection brought nothing, so a
    // caller who must tell them apart should ask ExisteEstoqueProduto. The selected row stays in
    // sdsEtoque for further reading.
    if (!Seleciona(*sdsEtoque, dmestoque::kColunasEstoque + QStringLiteral(" where PE.ID_PRODUTO = ? and PE.ID_EMPRESA = ?"),
                   {iCodigo, iEmpresa}, QStringLiteral("Seleciona Estoque de Produto/Empresa")))
        return Money();
    return sdsEtoque->FieldByName(QStringLiteral("ESTOQUE")).AsMoney();
}

bool TDMClient::SelecionaProdutoEstoque(int iCodigo, int iEmpresa)
{
    return Seleciona(*cdsProdutoEstoque, QStringLiteral("select * from PRODUTOESTOQUE where ID_PRODUTO = ? and ID_EMPRESA = ?"),
                     {iCodigo, iEmpresa}, QStringLiteral("Seleciona Produto Estoque "));
}

// Every counted item, also one whose product has no unit: the count's totals are
// summed from this list.
bool TDMClient::SelecionaBalancoItem(int pNumero)
{
    // Supplies the columns that the calculations of cdsBalancoItemRel read: VALIDADO from the
    // header, and quantity, prices and ESTOQUEDIA from the line. The header's totals repeat on
    // every row. The inner join means that a count without lines gives no row at all.
    return Seleciona(*cdsBalancoItemRel,
                     QStringLiteral("select BI.*, P.DESCRICAOECF, P.CODBAR, U.DESCRICAO as Unidade, B.DATA, B.VALIDADO, "
                                    "B.TOTALPRVENDA, B.TOTALPRCUSTO from BALANCO B "
                                    "inner join BALANCOITEM BI on BI.IDBALANCO = B.IDBALANCO "
                                    "left join PRODUTO P on P.ID = BI.ID_PRODUTO "
                                    "left join UNIDADEMEDIDA U on U.ID = P.ID_UNIDADEMEDIDA "
                                    "where B.IDBALANCO = ? order by 1"),
                     {pNumero}, QStringLiteral("Item Balanço 1"));
}

int TDMClient::SelecionaBalancoItemCont(int pNumero)
{
    // Counts all lines of the count, whatever their status. No value read gives 0.
    const QVariant v = ConsultaValor(QStringLiteral("select count(*) from BALANCOITEM where IDBALANCO = ?"), {pNumero},
                                     QStringLiteral("Auxiliar Max Item Balanco"));
    return v.isNull() ? 0 : v.toInt();
}

bool TDMClient::ExcluirRegBalancoItem(int iCodigo, int iIDBalanco)
{
    HourglassCursor cursor;
    try {
        // Only a line of a count still open in the database: a count closed meanwhile (by
        // another station) keeps the lines its stock and totals were set from.
        const int linhas = dmestoque::executaEstoque(
            server_->Conexao(),
            QStringLiteral("delete from BALANCOITEM where ID_PRODUTO = ? and IDBALANCO = ? and exists (select 1 from BALANCO B "
                           "where B.IDBALANCO = BALANCOITEM.IDBALANCO and coalesce(B.VALIDADO, 'N') <> 'S')"),
            {iCodigo, iIDBalanco});
        // The delete itself checks that the count is open, so there is no gap between testing and
        // deleting in which another station could close it. The query below only picks the right
        // message once nothing was deleted.
        if (linhas > 0) return true;
        const QVariant fechado = ConsultaValor(
            QStringLiteral("select 1 from BALANCO where IDBALANCO = ? and VALIDADO = 'S'"), {iIDBalanco},
            QStringLiteral("Auxiliar Excluir Item Balanco"));
        cursor.restore();
        BringApplicationToFront();
        // A closed count gets the usual notice. Otherwise the line was not there, or the check
        // could not be read, and the message about the missing item is shown.
        if (fechado.isValid() && !fechado.isNull())
            ShowMessage(QStringLiteral("Atenção... Balanço válidado, não pode ser alterado."));
        else
            ShowMessage(QStringLiteral("Erro Faltal : Item Balanco não encontrado, contato o Administrador do Sistema."));
    } catch (const std::exception& e) {
        cursor.restore();
        MostraErroSQL(QStringLiteral("Auxiliar Excluir Item Balanco"), dmestoque::textoErroEstoque(e));
    }
    return false;
}

bool TDMClient::LocalizaProdutoAjusteEstoque(int iID_Empresa)
{
    return Seleciona(*cdsProdutoAjustaEstoque, QStringLiteral("select * from PRODUTOAJUSTAESTOQUE where ID_EMPRESA = ? order by ID"),
                     {iID_Empresa}, QStringLiteral("Seleciona Produto Ajusta Estoque"));
}

// ====================================================================== TDMClient2

void TDMClient2::criaDataSetsEstoque()
{
    using dmestoque::simNao;
    cdsTipoEstoqueDia = AddDataSet(QStringLiteral("cdsTipoEstoqueDia"), QStringLiteral("select * from TIPOESTOQUEDIA where ID = -1"));
    cdsTipoEstoqueDia->AddCalcField(QStringLiteral("xAtivo"), TFieldType::ftString, 3);
    cdsTipoEstoqueDia->AddCalcField(QStringLiteral("xCredito_Debito"), TFieldType::ftString, 7);
    cdsTipoEstoqueDia->OnCalcFields = [](TClientDataSet& d) {
        d.FieldByName(QStringLiteral("xAtivo"))
            .SetAsString(simNao(d, QStringLiteral("ATIVO"), QStringLiteral("S"), QStringLiteral("Sim"), QStringLiteral("Não")));
        // Only "D" reads as debit; every other content, a blank included, shows as credit.
        d.FieldByName(QStringLiteral("xCredito_Debito"))
            .SetAsString(simNao(d, QStringLiteral("CREDITO_DEBITO"), QStringLiteral("D"), QStringLiteral("Débito"),
                                QStringLiteral("Crédito")));
    };

    cdsDesconto_VIP = AddDataSet(QStringLiteral("cdsDesconto_VIP"), QStringLiteral("select * from DESCONTO_VIP where ID = -1"));
    cdsDesconto_VIP->AddCalcField(QStringLiteral("xAtivo"), TFieldType::ftString, 3);
    cdsDesconto_VIP->OnCalcFields = [](TClientDataSet& d) {
        d.FieldByName(QStringLiteral("xAtivo"))
            .SetAsString(simNao(d, QStringLiteral("ATIVO"), QStringLiteral("S"), QStringLiteral("Sim"), QStringLiteral("Não")));
    };

    cdsProduto_Desconto_VIP = AddDataSet(QStringLiteral("cdsProduto_Desconto_VIP"),
                                         QStringLiteral("select * from PRODUTO_DESCONTO_VIP where ID_PRODUTO = -1"));
    {
        // This dataset has two calculations, the lookup of the discount's description and the
        // prices below. Both go into one list because the dataset takes a single handler.
        std::vector<std::function<void(TClientDataSet&)>> calculos;
        dmestoque::adicionaLookup(*cdsProduto_Desconto_VIP, server_, QStringLiteral("lookDescontoVIP"),
                                  QStringLiteral("ID_DESCONTO_VIP"), QStringLiteral("select DESCRICAO from DESCONTO_VIP where ID = ?"),
                                  calculos);
        for (const char* campo : {"xPR_Venda", "xPR_Venda_VIP", "xMarkup"})
            cdsProduto_Desconto_VIP->AddCalcField(QString::fromLatin1(campo), TFieldType::ftBCD).SetDisplayFormat(QStringLiteral("0.00"));
        // The sale and cost price are not columns of this table. They come from the members that
        // SelecionarDescontoVIP_ProdutoID sets, so all rows are calculated for the product
        // selected last, and the members must be set before the rows are loaded.
        calculos.push_back([this](TClientDataSet& d) {
            const Money desconto = dmestoque::valorDe(d, QStringLiteral("DESCONTO"));
            const Money vip = PrecoVendaVIP(dPrVendaDescontoVIP, desconto);
            d.FieldByName(QStringLiteral("xPR_Venda")).SetAsMoney(dPrVendaDescontoVIP);
            d.FieldByName(QStringLiteral("xPR_Venda_VIP")).SetAsMoney(vip);
            // Set as a plain value and not as money, because MarkupVIP may return an empty one and
            // the column should then stay blank.
            d.FieldByName(QStringLiteral("xMarkup")).SetValue(MarkupVIP(vip, dPrCustoDescontoVIP, desconto));
        });
        dmestoque::instalaCalculos(*cdsProduto_Desconto_VIP, std::move(calculos));
    }
    cdsConsProdutoDescontoVIP = AddDataSet(QStringLiteral("cdsConsProdutoDescontoVIP"));

    cdsFidelidade = AddDataSet(QStringLiteral("cdsFidelidade"), QStringLiteral("select * from FIDELIDADE where ID = -1"));
    cdsConsFidelidade = AddDataSet(QStringLiteral("cdsConsFidelidade"), QStringLiteral("select * from FIDELIDADE where ID = -1"));
    cdsFidelidade_Produto = AddDataSet(QStringLiteral("cdsFidelidade_Produto"),
                                       QStringLiteral("select * from FIDELIDADE_PRODUTO where ID_FIDELIDADE = -1"));
    cdsFidelidade_Brindes = AddDataSet(QStringLiteral("cdsFidelidade_Brindes"),
                                       QStringLiteral("select * from FIDELIDADE_BRINDES where ID_FIDELIDADE = -1"));
    // Products and gifts of a programme get the same lookup, but each dataset has its own object
    // and cache, so emptying one does not affect the other.
    for (TClientDataSet* ds : {cdsFidelidade_Produto, cdsFidelidade_Brindes}) {
        std::vector<std::function<void(TClientDataSet&)>> calculos;
        dmestoque::adicionaLookup(*ds, server_, QStringLiteral("lookProduto"), QStringLiteral("ID_PRODUTO"),
                                  dmestoque::kDescricaoProduto, calculos);
        dmestoque::instalaCalculos(*ds, std::move(calculos));
    }
    cdsFidelidade_Cupom = AddDataSet(QStringLiteral("cdsFidelidade_Cupom"),
                                     QStringLiteral("select * from FIDELIDADE_CUPOM where ID_CUPOM = -1"));

    cdsProduto_Acompan = AddDataSet(QStringLiteral("cdsProduto_Acompan"),
                                    QStringLiteral("select * from PRODUTO_ACOMPAN where ID_PRODUTO = -1"));
    cdsProduto_Acompan_Item = AddDataSet(QStringLiteral("cdsProduto_Acompan_Item"),
                                         QStringLiteral("select * from PRODUTO_ACOMPAN_ITEM where ID_PRODUTO = -1"));
    {
        std::vector<std::function<void(TClientDataSet&)>> calculos;
        dmestoque::adicionaLookup(*cdsProduto_Acompan, server_, QStringLiteral("lookProduto"), QStringLiteral("ID_PRODUTO"),
                                  dmestoque::kDescricaoProduto, calculos);
        dmestoque::instalaCalculos(*cdsProduto_Acompan, std::move(calculos));
    }
    {
        std::vector<std::function<void(TClientDataSet&)>> calculos;
        dmestoque::adicionaLookup(*cdsProduto_Acompan_Item, server_, QStringLiteral("lookProduto"), QStringLiteral("ID_PRODUTO"),
                                  dmestoque::kDescricaoProduto, calculos);
        // The second lookup of this dataset runs the same select on another key, ID_ACOMPAN, so
        // that a row shows both the product and its companion by name.
        dmestoque::adicionaLookup(*cdsProduto_Acompan_Item, server_, QStringLiteral("lookAcompanhamento"),
                                  QStringLiteral("ID_ACOMPAN"), dmestoque::kDescricaoProduto, calculos);
        dmestoque::instalaCalculos(*cdsProduto_Acompan_Item, std::move(calculos));
    }
    cdsConsProduto_Acomp = AddDataSet(QStringLiteral("cdsConsProduto_Acomp"));
}

bool TDMClient2::SelecionaTipoLanctoEstoqueDia(const SqlFragment& sWhere, const SqlFragment& sOrder)
{
    // The clause 1=1 lets the fragment start with " and ..." or be empty. Nothing is put between
    // the parts, so each fragment must bring its leading blank. The values are joined in the order
    // of the texts, where before order, because binding goes by position.
    return Seleciona(*cdsTipoEstoqueDia, QStringLiteral("select * from TIPOESTOQUEDIA where 1=1") + sWhere.sql + sOrder.sql,
                     sWhere.values + sOrder.values, QStringLiteral("Seleciona Tipo Lancto Estoque Dia"));
}

// ---- VIP discounts

Money TDMClient2::PrecoVendaVIP(Money prVenda, Money desconto)
{
    // A discount of zero or less leaves the price as it is, so a negative one cannot raise it.
    // Otherwise a price of 100.00 with a discount of 10 gives 90.00.
    if (desconto <= Money()) return prVenda;
    return prVenda - prVenda.percent(desconto);
}

QVariant TDMClient2::MarkupVIP(Money prVendaVIP, Money prCusto, Money desconto)
{
    // The margin over cost left after the discount: 90.00 against a cost of 60.00 gives 90 * 100 /
    // 60 - 100 = 50. Without a discount there is nothing to show, and a zero cost cannot be
    // divided by; both give an empty value, not a zero that would read as no margin.
    if (desconto <= Money() || prCusto.isZero()) return QVariant();
    return QVariant::fromValue(prVendaVIP.mul(Money(100)).div(prCusto) - Money(100));
}

bool TDMClient2::SelecionaDescontoVIPID(int nIDDesconto)
{
    return Seleciona(*cdsDesconto_VIP, QStringLiteral("select * from DESCONTO_VIP where ID = ?"), {nIDDesconto},
                     QStringLiteral("Localiza Desconto VIP ID"));
}

bool TDMClient2::SelecionaDescontoVIP(const SqlFragment& sWhere)
{
    return Seleciona(*cdsDesconto_VIP, QStringLiteral("select * from DESCONTO_VIP where 1=1 ") + sWhere.sql, sWhere.values,
                     QStringLiteral("Localiza Desconto VIP ID"));
}

bool TDMClient2::SelecionarDescontoVIP_ProdutoID(int pID_Produto, Money pPrVenda, Money pPrCusto)
{
    // Both prices have to be in place before Seleciona, as the calculated fields of the new rows
    // read them. The lookup cache is emptied for the same reason, so that a discount renamed since
    // the last selection shows its new description.
    dPrVendaDescontoVIP = pPrVenda;
    dPrCustoDescontoVIP = pPrCusto;
    dmestoque::TDescricaoPorID::limpaTodos(*cdsProduto_Desconto_VIP);
    return Seleciona(*cdsProduto_Desconto_VIP, QStringLiteral("select * from PRODUTO_DESCONTO_VIP where ID_PRODUTO = ?"),
                     {pID_Produto}, QStringLiteral("Seleciona Desconto VIP Produto ID"));
}

bool TDMClient2::SelecionarDescontoVIPProdDescontoID(int pID_Produto, int pIDDesconto)
{
    // Reads into a dataset of its own, so asking for one discount does not disturb the list of the
    // product's discounts in cdsProduto_Desconto_VIP.
    return Seleciona(*cdsConsProdutoDescontoVIP,
                     QStringLiteral("select DESCONTO from PRODUTO_DESCONTO_VIP where ID_PRODUTO = ? and ID_DESCONTO_VIP = ?"),
                     {pID_Produto, pIDDesconto}, QStringLiteral("Seleciona Desconto VIP Produto Desconto ID"));
}

// ---- loyalty

bool TDMClient2::SelecionaFidelidadeEmpresa(int pID_Empresa, const SqlFragment& sWhere, const SqlFragment& sOrder)
{
    // The company is the first placeholder, so its value leads the list and those of the fragments
    // follow in the order of the text.
    return Seleciona(*cdsFidelidade, QStringLiteral("select * from FIDELIDADE where ID_EMPRESA = ?") + sWhere.sql + sOrder.sql,
                     QVariantList{pID_Empresa} + sWhere.values + sOrder.values, QStringLiteral("Seleciona Fidelidade"));
}

bool TDMClient2::SelecionaConsFidelidadeEmpresa(int pID_Empresa, const SqlFragment& sWhere, const SqlFragment& sOrder)
{
    // The same select as SelecionaFidelidadeEmpresa but into cdsConsFidelidade, so a search leaves
    // the programme loaded in cdsFidelidade where it is.
    return Seleciona(*cdsConsFidelidade, QStringLiteral("select * from FIDELIDADE where ID_EMPRESA = ?") + sWhere.sql + sOrder.sql,
                     QVariantList{pID_Empresa} + sWhere.values + sOrder.values, QStringLiteral("Seleciona Consulta Fidelidade"));
}

bool TDMClient2::SelecionaFidelidadeProdutos(int pID_Fidelidade, int pID_Empresa)
{
    // Emptied before the selection, as the rows are calculated from this cache; otherwise a
    // product renamed meanwhile would keep its former description.
    dmestoque::TDescricaoPorID::limpaTodos(*cdsFidelidade_Produto);
    return Seleciona(*cdsFidelidade_Produto,
                     QStringLiteral("select * from FIDELIDADE_PRODUTO where ID_FIDELIDADE = ? and ID_EMPRESA = ?"),
                     {pID_Fidelidade, pID_Empresa}, QStringLiteral("Seleciona Fidelidade"));
}

bool TDMClient2::SelecionaClonarFidelidadeProdutos(int pID_Fidelidade, int pID_Empresa)
{
    // The products to be copied go into cdsAuxiliar__, so cdsFidelidade_Produto stays free for the
    // programme that receives them. The rows must be used before another routine fills
    // cdsAuxiliar__.
    return Seleciona(*cdsAuxiliar__, QStringLiteral("select * from FIDELIDADE_PRODUTO where ID_FIDELIDADE = ? and ID_EMPRESA = ?"),
                     {pID_Fidelidade, pID_Empresa}, QStringLiteral("Seleciona Clonar Fidelidade Produtos"));
}

bool TDMClient2::SelecionaFidelidadeBrindes(int pID_Fidelidade, int pID_Empresa)
{
    dmestoque::TDescricaoPorID::limpaTodos(*cdsFidelidade_Brindes);
    return Seleciona(*cdsFidelidade_Brindes,
                     QStringLiteral("select * from FIDELIDADE_BRINDES where ID_FIDELIDADE = ? and ID_EMPRESA = ?"),
                     {pID_Fidelidade, pID_Empresa}, QStringLiteral("Seleciona Fidelidade Brindes"));
}

bool TDMClient2::SelecionaConsFidelidadeCupomEmpresa(int pID_Empresa, const SqlFragment& sWhere, const SqlFragment& sOrder)
{
    // A receipt counts as not cancelled unless its flag says "S".
    return Seleciona(*cdsFidelidade_Cupom,
                     QStringLiteral("select FC.* from FIDELIDADE_CUPOM FC inner join CUPOMFISCAL C "
                                    "on C.IDCUPOM = FC.ID_CUPOM and C.ID_EMPRESA = FC.ID_EMPRESA "
                                    "where FC.ID_EMPRESA = ? and coalesce(C.PDV_CANCELADO, 'N') <> 'S'")
                         + sWhere.sql + sOrder.sql,
                     QVariantList{pID_Empresa} + sWhere.values + sOrder.values, QStringLiteral("Seleciona Fidelidade Cupom"));
}

// ---- product companions

bool TDMClient2::ConsultaProduto_Acomp(const SqlFragment& sWhere)
{
    // The description comes from the join here and not from a lookup field, so the fragment can
    // also filter by it through the alias P. Both tables have a product key, which makes the
    // prefixes A and P advisable in the fragment.
    return Seleciona(*cdsConsProduto_Acomp,
                     QStringLiteral("select A.ID_PRODUTO, P.DESCRICAOECF, P.DESCRICAOLONGA, A.QTDE_ACOMPAN from PRODUTO_ACOMPAN A "
                                    "inner join PRODUTO P on P.ID = A.ID_PRODUTO where 1=1")
                         + sWhere.sql,
                     sWhere.values, QStringLiteral("Consulta Produto Acompanhamento"));
}

bool TDMClient2::SelecionaProduto_Acomp(const SqlFragment& sWhere)
{
    dmestoque::TDescricaoPorID::limpaTodos(*cdsProduto_Acompan);
    return Seleciona(*cdsProduto_Acompan, QStringLiteral("select * from PRODUTO_ACOMPAN where 1=1 ") + sWhere.sql, sWhere.values,
                     QStringLiteral("Localiza Produto Acompanhamento"));
}

bool TDMClient2::SelecionaProduto_AcompItem(int nIDProduto)
{
    dmestoque::TDescricaoPorID::limpaTodos(*cdsProduto_Acompan_Item);
    return Seleciona(*cdsProduto_Acompan_Item, QStringLiteral("select * from PRODUTO_ACOMPAN_ITEM where ID_PRODUTO = ?"),
                     {nIDProduto}, QStringLiteral("Localiza Produto Acompanhamento Itens"));
}

bool TDMClient2::SelecionaProduto_AcompPorItem(int nIDProduto, int nIdItem)
{
    // Looks for one companion of one product, which tells a caller whether the pair is already
    // there. It uses cdsAuxiliar__, so the list in cdsProduto_Acompan_Item is not replaced.
    return Seleciona(*cdsAuxiliar__, QStringLiteral("select * from PRODUTO_ACOMPAN_ITEM where ID_PRODUTO = ? and ID_ACOMPAN = ?"),
                     {nIDProduto, nIdItem}, QStringLiteral("Localiza Produto Acompanhamento Por Item"));
}

bool TDMClient2::ClonarProdutoAcompItem(int iID_PRODUTO, int iID_ACOMPAN, Money dPR_VENDA)
{
    HourglassCursor cursor;
    try {
        // Inserts without looking for an existing pair; SelecionaProduto_AcompPorItem can be asked
        // beforehand. If the database refuses the row, the user sees its text and the caller gets
        // false, so a loop over several companions can decide whether to go on.
        dmestoque::executaEstoque(server_->Conexao(),
                                  QStringLiteral("insert into PRODUTO_ACOMPAN_ITEM (ID_PRODUTO, ID_ACOMPAN, PR_VENDA, DATA_ALT) "
                                                 "values (?, ?, ?, ?)"),
                                  {iID_PRODUTO, iID_ACOMPAN, dmestoque::dec(dPR_VENDA), Clock::Now()});
        return true;
    } catch (const std::exception& e) {
        cursor.restore();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro Insert SQL \"Clonar Produto Acompanhamento Item.\":\n") + dmestoque::textoErroEstoque(e));
    }
    return false;
}
