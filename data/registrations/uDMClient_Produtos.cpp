// The client data modules' routines of products: the product selections and searches,
// bar code and manufacturer's reference, the price and tax-code changes of an incoming
// note, new products, supplier and related-product links, sectors and sub-sectors, and
// the product picture. Every value reaches the database as a bound parameter.
#include "data/uDMClient.h"
#include "data/SqlParametros.h"
#include "data/ConfiguracoesGerais.h"
#include "data/ExclusaoAuditada.h"
#include "data/Transacao.h"
#include "data/uDMServer.h"
#include "data/sales/ConversaoCST.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

#include <QSqlError>
#include <QSqlQuery>
#include <utility>
#include <vector>

namespace dmprod {

// A link of the product deleted together with its "D" audit row, in one transaction (joining
// the caller's): when the company keeps the log and its row cannot be written, the link stays.
// A link that is no longer there (another station removed it) is not deleted again and gets
// no audit row: the log records only deletions this station made. False after the error was
// shown.
bool excluiLigacao(TDMClient& m, const QString& tabela, const QString& condicao, const QVariantList& valores, const QString& rotulo,
                   int usuario, const QString& tabelaLog, const QString& textoLog)
{
    // An EKorva raised while opening the transaction, deleting or auditing is shown under rotulo
    // and ends in the false below; an exception of any other type passes on to the caller. The
    // later steps rely on ConsultaValor and Executa reporting failure through their results.
    try {
        TTransacao t(m.Server());
        // The table name and the condition are pasted into the SQL text, so they must be constants
        // of the code, as both callers give them; only valores is bound. A count is never null, so
        // an invalid or null result means the query itself failed.
        const QVariant n = m.ConsultaValor(QStringLiteral("select count(*) from %1 where %2").arg(tabela, condicao), valores, rotulo);
        if (!n.isValid() || n.isNull()) {
            t.Rollback();
            return false;
        }
        // Nothing to delete counts as success: the link is gone, which is what the caller asked
        // for. The transaction is committed all the same, so that one joined to the caller's ends
        // normally.
        if (n.toInt() == 0) {
            t.Commit();
            return true;
        }
        // The audit row is attempted only after the deletion went through, because || stops at the
        // first failure. Either failure rolls back, so a deletion never stands without its log
        // entry when AuditaExclusao reports false.
        if (!m.Executa(QStringLiteral("delete from %1 where %2").arg(tabela, condicao), valores, rotulo)
            || !AuditaExclusao(usuario, tabelaLog, textoLog)) {
            t.Rollback();
            return false;
        }
        t.Commit();
        return true;
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(rotulo, e.message());
    }
    return false;
}

// The product columns of the selections into cdsProduto: every column but FOTO.
const QString kColunasProduto = QStringLiteral(
    "ID, ID_PRODUTOSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTOSUBSETOR, ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, "
    "ID_UNIDADE_MEDIDA_ENTRADA, NCM_SH, CLAFISC, COFINS, COMISSAO, CST, CST_ENTRADA, ID_CST_A, ID_CST_CSOSN, "
    "DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE, BASE_REFFABRICANTE, PRCOMPRA, PRCUSTO, PRVENDA, CONSIGNADO, "
    "VALIDADE, PATHFOTO, FOTO_SIZE, DTCADASTRO, DATA_ALT, DT_ULTIMA_ENTRADA, TAXA_PIS, TAXA_COFINS, TAXA_IPI, "
    "TAXA_ISSQN, TAXA_ICMS_ST, RED_BASE_CALC_ICMS, SERVICO, ATIVO, QTDECAIXA, DESCONTO_VIP, MARK_UP, "
    "DESCONTO_COMERCIAL, VALOR_DESC_COMERCIAL_AVISTA, VALOR_DESC_COMERCIAL_APRAZO, ID_CFOP, ID_TIPOPRODUTO, "
    "ID_ESTACAO, CONSUMO_MEDIO, PRVIAGEM, PERC_PERCA");

// The list is shared by the selections into cdsProdutoSetor, cdsProduto_SetorCad and
// sdsProdutoSetor, so a column added here reaches the three datasets at once, and one removed
// disappears from all of them.
const QString kColunasSetor = QStringLiteral(
    "IDSETOR, DESCRICAO, DATA_ALT, ORDEM, ITEM_UNICO_GRUPO_VENDA, MOSTRAR_PDV, MOSTRAR_APP, ADICIONAIS");
const QString kColunasSubSetor = QStringLiteral("IDSETOR, IDSUBSETOR, DESCRICAO, SUBSETOR_MARGEM_PARA_VENDA");

// The columns of the product search (LocalizaProdutoEmpresa and its server forms): the
// product's own, the stock row's prices, sector and active flag, the supplier, the
// ICMS rate, NCM, stock, brand and sector.
QString colunasLocalizaProduto(bool fornecedorReal, bool multiplicador)
{
    // Sector, sub-sector, the three prices and the active flag are read from PRODUTOESTOQUE and
    // not from the columns of the same names in PRODUTO, because companies may hold different
    // prices for one product.
    QString s = QStringLiteral(
        "select P.ID, P.ID_ICMS, P.ID_UNIDADEMEDIDA, P.ID_NCM_SH, P.CODBAR, P.CLAFISC, P.COFINS, P.COMISSAO, P.CST, "
        "P.DESCRICAOECF, P.DESCRICAOLONGA, P.REFFABRICANTE, P.CONSIGNADO, P.VALIDADE, P.PATHFOTO, P.DTCADASTRO, "
        "P.DATA_ALT, P.TAXA_PIS, P.TAXA_COFINS, P.TAXA_IPI, P.TAXA_ISSQN, P.TAXA_ICMS_ST, P.NCM_SH, "
        "P.ID_PRODUTO_MARCA, P.FOTO, P.FOTO_SIZE, P.SERVICO, P.QTDECAIXA, P.DESCONTO_VIP, P.MARK_UP, "
        "P.ID_UNIDADE_MEDIDA_ENTRADA, P.DESCONTO_COMERCIAL, P.VALOR_DESC_COMERCIAL_AVISTA, "
        "P.VALOR_DESC_COMERCIAL_APRAZO, P.RED_BASE_CALC_ICMS, P.BASE_REFFABRICANTE, P.CST_ENTRADA, P.ID_CST_A, "
        "P.ID_CST_CSOSN, P.ID_CFOP, P.ID_TIPOPRODUTO, P.DT_ULTIMA_ENTRADA, P.ID_ESTACAO, P.CONSUMO_MEDIO, "
        "P.PRVIAGEM, P.PERC_PERCA, "
        "PE.ID_PRODUTOSETOR, PE.ID_PRODUTOSUBSETOR, PE.PRCOMPRA, PE.PRCUSTO, PE.PRVENDA, PE.ATIVO, ");
    // Without the supplier join the three supplier columns are still returned, as a zero and empty
    // texts, so the result has the same field names in both forms. With the join a product comes
    // back once per supplier link: three suppliers give three rows.
    s += fornecedorReal ? QStringLiteral("PF.ID_FORNECEDOR, F.NOMEFANTASIA, F.RAZAOSOCIAL, ")
                        : QStringLiteral("cast(0 as integer) as ID_FORNECEDOR, cast('' as varchar(60)) as NomeFantasia, "
                                         "cast('' as varchar(60)) as RazaoSocial, ");
    s += QStringLiteral(
        "I.PORCICMS, N.NCM_SH, N.DESCRICAO as NCM_SH_Descricao, PE.ESTOQUE as Estoque, PE.ESTOQUEMIN as Estoquemin, "
        "PE.DTULTIMOBALANCO as dtultimobalanco, PE.ULTIMOBALANCO as ultimobalanco, M.DESCRICAO as Marca, "
        "S.DESCRICAO as Setor");
    // The flag acts twice, here for the column and further down for the join that supplies alias
    // U. The two must stay together: the column without the join makes the statement invalid.
    if (multiplicador) s += QStringLiteral(", U.MULTIPLICADOR");
    // The inner join leaves out a product with no stock row. The text carries no company
    // condition, so a product stocked by two companies gives two rows unless the caller's fragment
    // restricts PE.ID_EMPRESA.
    s += QStringLiteral(
        " from PRODUTO P"
        " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID"
        " left join ICMS I on I.ID = P.ID_ICMS"
        " left join PRODUTO_NCM_SH N on N.ID = P.ID_NCM_SH"
        " left join PRODUTO_MARCA M on M.ID = P.ID_PRODUTO_MARCA"
        " left join PRODUTOSETOR S on S.IDSETOR = PE.ID_PRODUTOSETOR");
    // The rate, NCM, brand, sector and suppliers are optional: a product without one is found
    // all the same (the stock row is the company's product itself).
    if (fornecedorReal)
        s += QStringLiteral(" left join PRODUTO_FORNECEDOR PF on PF.ID_PRODUTO = P.ID"
                            " left join FORNECEDOR F on F.ID = PF.ID_FORNECEDOR");
    if (multiplicador) s += QStringLiteral(" left join UNIDADEMEDIDA U on U.ID = P.ID_UNIDADEMEDIDA");
    // The neutral condition lets a caller append a fragment that starts with "and", and keeps the
    // statement valid when the fragment is empty.
    return s + QStringLiteral(" where 1=1");
}

// A read-only dataset standing for one SQL dataset of the server module.
TClientDataSet* dataSetDoServidor(TDMServer* server, const QString& name, QObject* owner)
{
    // One name serves both as the dataset's own and as the key of the server's provider, so it
    // must be spelled exactly as the server module knows it.
    auto* ds = new TClientDataSet(name, owner);
    ds->SetProvider(server->Provider(name));
    return ds;
}

// The server module's general query dataset, shared by the domains of the module.
TClientDataSet& consulta2Camadas(TDMClientBase& dm)
{
    // The dataset is looked up first and created only when absent, so the domains can ask for it
    // in any order. Being shared, its rows last only until the next user selects into it: read
    // what is needed before calling another routine that uses it.
    TClientDataSet* ds = dm.DataSet(QStringLiteral("sds_Con_2Camadas"));
    return ds ? *ds : *dm.AddDataSet(QStringLiteral("sds_Con_2Camadas"));
}

// Raises the query's last error as EDatabaseError and never returns. The database's own text is
// preferred; when the driver gives none, Qt's general text stands in. The native code goes along
// so a handler can tell errors apart.
[[noreturn]] void erroDaConsulta(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    const QString t = e.databaseText().trimmed();
    throw EDatabaseError(t.isEmpty() ? e.text().trimmed() : t, e.nativeErrorCode());
}

// Runs a statement on the connection; a database error raises EDatabaseError.
// Returns the number of rows the statement touched.
int executaProdutos(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    // Values are bound by position, so the list must follow the order of the question marks. Qt
    // gives -1 when the driver cannot tell the number of rows, which is why a caller that tests
    // for "no row" should compare with 0 and not treat any non-positive number alike.
    QSqlQuery q(db);
    if (!q.prepare(sql)) erroDaConsulta(q);
    for (const QVariant& v : values) q.addBindValue(TDataSetProvider::ToDatabase(v, TFieldType::ftUnknown));
    if (!q.exec()) erroDaConsulta(q);
    return q.numRowsAffected();
}

// An EKorva carries its message as a QString and is read directly; any other exception offers only
// what(), which is taken as UTF-8.
QString texto(const std::exception& e)
{
    if (const auto* k = dynamic_cast<const EKorva*>(&e)) return k->message();
    return QString::fromStdString(e.what());
}

// Fills xMarkup from the sale and cost prices of the current row. The fields are looked up by
// name, and a dataset lacking one of the three is left alone, so a selection without the price
// columns does not fail here.
void calculaMarkup(TClientDataSet& ds)
{
    TField* f = ds.FindField(QStringLiteral("xMarkup"));
    TField* venda = ds.FindField(QStringLiteral("PRVENDA"));
    TField* custo = ds.FindField(QStringLiteral("PRCUSTO"));
    if (!f || !venda || !custo) return;
    f->SetAsMoney(TDMClient::Markup(venda->AsMoney(), custo->AsMoney()));
}

// Selection with the controls of the dataset held while it opens.
bool selecionaSemControles(TDMClientBase& dm, TClientDataSet& ds, const QString& sql, const QVariantList& values,
                           const QString& label)
{
    // The result is kept in a variable so that the controls are enabled again before returning,
    // whether the selection succeeded or not.
    ds.DisableControls();
    const bool ok = dm.Seleciona(ds, sql, values, label);
    ds.EnableControls();
    return ok;
}

// Writes the prices given (column, value) to the product's stock rows: every company's, or
// only the current company's when each company keeps its own prices (USAR_PRECO_PROD_EMPRESA).
// A database error raises EDatabaseError.
void gravaPrecosEstoque(QSqlDatabase db, int idEmpresa, int idProduto, const std::vector<std::pair<QString, QVariant>>& precos)
{
    // Two lists grow side by side, one of assignments and one of values, and the product's
    // identifier is appended after the prices because its placeholder comes after them. Two prices
    // give "set PRCUSTO = ?, PRCOMPRA = ? where ID_PRODUTO = ?" with three values. The price list
    // must not be empty, and its column names go into the text, so they must be constants.
    QStringList sets;
    QVariantList valores;
    for (const auto& [coluna, valor] : precos) {
        sets << coluna + QStringLiteral(" = ?");
        valores << valor;
    }
    QString sql = QStringLiteral("update PRODUTOESTOQUE set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where ID_PRODUTO = ?");
    valores << idProduto;
    // The company condition is added last in the text and its value last in the list; both must
    // move together.
    if (ConfigGerais::Flag(QStringLiteral("USAR_PRECO_PROD_EMPRESA"))) {
        sql += QStringLiteral(" and ID_EMPRESA = ?");
        valores << idEmpresa;
    }
    executaProdutos(db, sql, valores);
}

}  // namespace dmprod


// ====================================================================== TDMClient

void TDMClient::criaDataSetsProdutos()
{
    // Must run before the other product methods, since they use these pointers without checking
    // them. The default text with ID = -1 describes the columns without loading the catalogue;
    // each selection later replaces it with its own text.
    cdsProduto = AddDataSet(QStringLiteral("cdsProduto"),
                            QStringLiteral("select ") + dmprod::kColunasProduto + QStringLiteral(" from PRODUTO where ID = -1"));
    // The calculated field and the handler belong together: the field is the place in the row, the
    // handler computes it from PRVENDA and PRCUSTO, which kColunasProduto therefore has to keep.
    cdsProduto->AddCalcField(QStringLiteral("xMarkup"), TFieldType::ftBCD).SetDisplayFormat(QStringLiteral("0.00"));
    cdsProduto->OnCalcFields = [](TClientDataSet& ds) { dmprod::calculaMarkup(ds); };
    // The datasets added with no text cannot be opened on their own: they receive their statement
    // from the selection routine that fills them.
    cdsConsProduto = AddDataSet(QStringLiteral("cdsConsProduto"));
    cdsConsProdutoRes = AddDataSet(QStringLiteral("cdsConsProdutoRes"));
    cdsProdutoConsResumo = AddDataSet(QStringLiteral("cdsProdutoConsResumo"));
    cdsProdutoConsResumo->AddCalcField(QStringLiteral("xMarkup"), TFieldType::ftBCD).SetDisplayFormat(QStringLiteral("0.00"));
    cdsProdutoConsResumo->OnCalcFields = [](TClientDataSet& ds) { dmprod::calculaMarkup(ds); };
    cdsProdutoSetor = AddDataSet(QStringLiteral("cdsProdutoSetor"),
                                 QStringLiteral("select ") + dmprod::kColunasSetor + QStringLiteral(" from PRODUTOSETOR"));
    cdsProdutoSubSetor = AddDataSet(QStringLiteral("cdsProdutoSubSetor"),
                                    QStringLiteral("select ") + dmprod::kColunasSubSetor + QStringLiteral(" from PRODUTOSUBSETOR where IDSETOR = -1"));
    cdsProduto_SetorCad = AddDataSet(QStringLiteral("cdsProduto_SetorCad"),
                                     QStringLiteral("select ") + dmprod::kColunasSetor + QStringLiteral(" from PRODUTOSETOR"));
    cdsProdutoSubSetorCons = AddDataSet(QStringLiteral("cdsProdutoSubSetorCons"));
    cdsProduto_Marca = AddDataSet(QStringLiteral("cdsProduto_Marca"), QStringLiteral("select * from PRODUTO_MARCA order by DESCRICAO"));
    // These datasets draw on providers of the server module, so server_ must be set by the time
    // this runs. The object itself is passed as their owner.
    sqlProdutoKorva = dmprod::dataSetDoServidor(server_, QStringLiteral("sqlProdutoKorva"), this);
    sdsProdutoResumo = dmprod::dataSetDoServidor(server_, QStringLiteral("sdsProdutoResumo"), this);
    sdsConsProduto = dmprod::dataSetDoServidor(server_, QStringLiteral("sdsConsProduto"), this);
    sdsProdutoSetor = dmprod::dataSetDoServidor(server_, QStringLiteral("sdsProdutoSetor"), this);
    sdsProdutoSubSetorCons = dmprod::dataSetDoServidor(server_, QStringLiteral("sdsProdutoSubSetorCons"), this);
    dmprod::consulta2Camadas(*this);
}

// Percentage the sale price adds to the cost. A sale of 150 over a cost of 120 gives 150 * 100 /
// 120 = 125, less 100 = 25; a sale of 90 over the same cost gives 75 - 100 = -25, so a loss shows
// as a negative value. A zero cost returns zero, which avoids the division.
Money TDMClient::Markup(Money prVenda, Money prCusto)
{
    if (prCusto.isZero()) return Money();
    return prVenda.mul(Money(100)).div(prCusto) - Money(100);
}

// Pads the identifier with zeros on the left to six digits: 42 becomes 000042. A longer identifier
// is not cut, so 1234567 stays as it is and two products never share an internal code.
QString TDMClient::CodigoInternoProduto(int iID)
{
    return QString::number(iID).rightJustified(6, QLatin1Char('0'));
}

// ---- product selections

bool TDMClient::SelecionaProdutos_CRUD(int pIDPRoduto)
{
    // Fills the same cdsProduto as the other SelecionaProdutos routines, so the product loaded
    // here is replaced by whichever of them runs next. This form also holds the controls, so bound
    // screens do not follow the reload step by step.
    return dmprod::selecionaSemControles(*this, *cdsProduto,
                                 QStringLiteral("select ") + dmprod::kColunasProduto + QStringLiteral(" from PRODUTO where ID = ?"),
                                 {pIDPRoduto}, QStringLiteral("Produto ID"));
}

bool TDMClient::SelecionaProdutos(const SqlFragment& sWhere)
{
    // The fragment is appended after "where 1=1" and must begin with "and"; it may also be empty,
    // and then the whole table is selected. Its values have to be in the order of its
    // placeholders.
    return Seleciona(*cdsProduto,
                     QStringLiteral("select ") + dmprod::kColunasProduto + QStringLiteral(" from PRODUTO where 1=1") + sWhere.sql,
                     sWhere.values, QStringLiteral("Produto ID"));
}

bool TDMClient::SelecionaProdutos_Setor(int pIDSetor)
{
    // The sector and the active flag are those of the PRODUTO row, not those of the companies'
    // stock rows, which the product searches read instead.
    return Seleciona(*cdsProduto,
                     QStringLiteral("select ") + dmprod::kColunasProduto
                         + QStringLiteral(" from PRODUTO where ID_PRODUTOSETOR = ? and ATIVO = 'S'"),
                     {pIDSetor}, QStringLiteral("Produto ID"));
}

bool TDMClient::SelecionaProdutos_Lista(const QString& sLista)
{
    // The text is parsed into numbers first, so nothing typed in the list reaches the SQL. On a
    // list that does not parse, cdsProduto is closed before returning, or the rows of an earlier
    // selection would pass for the answer.
    QList<qint64> ids;
    if (!SqlParametros::ParseListaIDs(sLista, ids)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... Lista de produtos inválida: ") + sLista);
        cdsProduto->Close();
        return false;
    }
    const SqlFragment lista = SqlParametros::ListaIDs(QStringLiteral("ID"), ids);
    return Seleciona(*cdsProduto,
                     QStringLiteral("select ") + dmprod::kColunasProduto + QStringLiteral(" from PRODUTO where ") + lista.sql,
                     lista.values, QStringLiteral("Produto ID"));
}

bool TDMClient::SelecionaProdutos_SDS(int pIDPRoduto)
{
    // The prices come from the PRODUTO row here, not from a company's stock row. NCM and ICMS are
    // left joins, so a product without them is still returned, with those columns null.
    return dmprod::selecionaSemControles(
        *this, *sdsProdutoResumo,
        QStringLiteral("select P.ID, P.ID_PRODUTOSETOR, P.ID_PRODUTO_MARCA, P.CODBAR, P.DESCRICAOECF, P.DESCRICAOLONGA, "
                       "P.REFFABRICANTE, P.PRCOMPRA, P.PRCUSTO, P.PRVENDA, P.ATIVO, P.CST, P.ID_NCM_SH, N.DESCRICAO as NCM, "
                       "P.RED_BASE_CALC_ICMS, I.PORCICMS, N.NCM_SH from PRODUTO P "
                       "left join PRODUTO_NCM_SH N on N.ID = P.ID_NCM_SH left join ICMS I on I.ID = P.ID_ICMS "
                       "where P.ID = ?"),
        {pIDPRoduto}, QStringLiteral("Produto ID"));
}

bool TDMClient::LocalizaProdutoEmpresa(const SqlFragment& pSqlCompl)
{
    // Uses the form without suppliers, so the supplier fields are present but hold zero and empty
    // texts, and a product with several suppliers is not repeated. The unit's multiplier is not
    // among the columns.
    return dmprod::selecionaSemControles(*this, *cdsConsProduto, dmprod::colunasLocalizaProduto(false, false) + pSqlCompl.sql,
                                 pSqlCompl.values, QStringLiteral("Localiza Produto"));
}

bool TDMClient::LocalizaProdutoEmpresa_SDS(const SqlFragment& pSqlCompl)
{
    // The supplier form: the fragment may test the aliases PF and F, and a product linked to two
    // suppliers comes back twice.
    return Seleciona(*sdsConsProduto, dmprod::colunasLocalizaProduto(true, true) + pSqlCompl.sql, pSqlCompl.values,
                     QStringLiteral("Localiza Produto"));
}

bool TDMClient::LocalizaProdutoEmpresaSemFornec_SDS(const SqlFragment& pSqlCompl)
{
    // Shares sdsConsProduto with the supplier form, so each of the two replaces the other's
    // result. The fragment must not mention PF or F here, as those tables are not joined.
    return Seleciona(*sdsConsProduto, dmprod::colunasLocalizaProduto(false, true) + pSqlCompl.sql, pSqlCompl.values,
                     QStringLiteral("Localiza Produto"));
}

bool TDMClient::LocalizaProdutoEmpresaCDS_Resumo(const SqlFragment& sWhere, const SqlFragment& sOrdem)
{
    // The same list serves the select and the group by, which must agree because no column is
    // aggregated. M.DESCRICAO has to stay last: the text that follows it in the select begins with
    // "as Marca" and names whichever column comes before it.
    const QString colunas = QStringLiteral(
        "P.ID, P.CODBAR, P.DESCRICAOLONGA, P.REFFABRICANTE, PE.PRCOMPRA, PE.PRCUSTO, PE.PRVENDA, PE.ESTOQUE, "
        "PE.ESTOQUEMIN, M.DESCRICAO");
    // The supplier join is there so that sWhere can filter on PF, and the grouping removes the
    // repetition it causes: a product with three suppliers makes three equal rows, which collapse
    // into one.
    QString sql = QStringLiteral("select ") + colunas
                  + QStringLiteral(" as Marca from PRODUTO P"
                                   " left join PRODUTO_FORNECEDOR PF on PF.ID_PRODUTO = P.ID"
                                   " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID"
                                   " left join PRODUTO_MARCA M on M.ID = P.ID_PRODUTO_MARCA where 1=1")
                  + sWhere.sql + QStringLiteral(" group by ") + colunas + sOrdem.sql;
    // The values of the condition precede those of the ordering, as their placeholders do in the
    // text.
    return dmprod::selecionaSemControles(*this, *cdsConsProdutoRes, sql, sWhere.values + sOrdem.values,
                                 QStringLiteral("Localiza Produto CDS Resumido"));
}

bool TDMClient::LocalizaProdutoEmpresa_SemFornecedor(const SqlFragment& pSqlCompl)
{
    // The company is tested in the join and not in the where clause, so a product with no stock
    // row in the current company is still listed, with null prices and stock. Moved to the where
    // clause, the same test would drop it.
    const QString sql = QStringLiteral(
        "select P.ID, PE.ID_PRODUTOSETOR, PE.ID_PRODUTOSUBSETOR, P.ID_PRODUTO_MARCA, P.CODBAR, P.DESCRICAOECF, "
        "P.DESCRICAOLONGA, P.REFFABRICANTE, PE.PRCOMPRA, PE.PRCUSTO, PE.PRVENDA, PE.ATIVO, P.DTCADASTRO, P.DATA_ALT, "
        "P.SERVICO, P.CST, P.ID_NCM_SH, P.COMISSAO, M.DESCRICAO as Marca, S.DESCRICAO as Setor, PE.ESTOQUE as Estoque "
        "from PRODUTO P"
        " left join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = ?"
        " left join PRODUTO_MARCA M on M.ID = P.ID_PRODUTO_MARCA"
        " left join PRODUTOSETOR S on S.IDSETOR = PE.ID_PRODUTOSETOR where 1=1");
    // The company's value goes first because its placeholder stands in the join, ahead of any in
    // the appended fragment.
    return dmprod::selecionaSemControles(*this, *cdsProdutoConsResumo, sql + pSqlCompl.sql,
                                 QVariantList{idEmpresa_DM} + pSqlCompl.values, QStringLiteral("Localiza Produto Resumido"));
}

int TDMClient::MaxIDProduto()
{
    // The maximum of an empty table is null and becomes 0, as does an invalid value from the
    // query, so 0 does not tell the two apart. The number is a snapshot: another station may
    // insert right after, and InserirNovoProduto takes its identifier from the database instead.
    const QVariant v = ConsultaValor(QStringLiteral("select max(ID) from PRODUTO"), {}, QStringLiteral("Auxiliar Max Produto"));
    return v.isNull() ? 0 : v.toInt();
}

bool TDMClient::Localiza_Produto_Marca(const SqlFragment& pSqlCompl)
{
    // A filter left on by an earlier use would go on hiding rows of the new selection, so it is
    // turned off first. The ordering is added after the fragment, which must therefore not bring
    // an "order by" of its own.
    cdsProduto_Marca->SetFiltered(false);
    return Seleciona(*cdsProduto_Marca,
                     QStringLiteral("select * from PRODUTO_MARCA where 1=1") + pSqlCompl.sql + QStringLiteral(" order by DESCRICAO"),
                     pSqlCompl.values, QStringLiteral("Localiza Produto Marca"));
}

// ---- bar code and reference

bool TDMClient::LocalizaCodigoBarraProduto(const QString& sBarra, int iID)
{
    // True means another product holds the code and the user has already been told which. False
    // covers both no such product and a selection that did not succeed. Spaces around either code
    // are ignored in the comparison.
    TClientDataSet& ds = dmprod::consulta2Camadas(*this);
    // The product being edited finds itself: any other product holding the code is a duplicate.
    if (!Seleciona(ds, QStringLiteral("select ID, CODBAR, DESCRICAOECF from PRODUTO where trim(CODBAR) = trim(?) and ID <> ? order by ID"),
                   {sBarra, iID}, QStringLiteral("Auxiliar Conta Sub-Setor"))) {
        ds.Close();
        return false;
    }
    ds.First();
    // The identifier and description are copied out before the close because the dataset is shared
    // and its fields cannot be read afterwards. With several duplicates the one with the lowest ID
    // is shown.
    const int outro = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    const QString descricao = ds.FieldByName(QStringLiteral("DESCRICAOECF")).AsString();
    ds.Close();
    // The hook is optional. When set, it runs before the message so that the waiting window is
    // gone by then; an error in it is shown but does not hide the duplicate, which is still
    // reported and returned.
    if (FecharJanelaEsperaAberta) {
        try {
            FecharJanelaEsperaAberta();
        } catch (const std::exception& e) {
            ShowMessage(QStringLiteral("Erro ao fechar \"Progress Cód.Barra\":\n") + dmprod::texto(e));
        }
    }
    ShowMessage(QStringLiteral("Código de Barra já Existe :\nID : ") + QString::number(outro) + QStringLiteral("\nDESCRIÇÃO : ")
                + descricao);
    return true;
}

bool TDMClient::LocalizaRefFabricante_Produto(const QString& sReferencia, int iID_Marca, const QString& sCondicaoParam)
{
    // The comparison is the routine's own text: only the two it knows.
    const QString op = sCondicaoParam.trimmed().toLower();
    // The operator is the one piece of the caller's text that enters the SQL, because an operator
    // cannot be bound, hence the fixed choice of two. Case and outer spaces do not matter: " LIKE
    // " is accepted as "like".
    if (op != QLatin1String("=") && op != QLatin1String("like")) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... Comparação não permitida na consulta \"Consulta Ref.Fabricante\": ") + sCondicaoParam);
        return false;
    }
    // With "like" the wildcards must already be in sReferencia, as none are added here. The rows
    // found stay in the shared query dataset for the caller, who must read them before it is used
    // again.
    return Seleciona(dmprod::consulta2Camadas(*this),
                     QStringLiteral("select ID, CODBAR, DESCRICAOECF, REFFABRICANTE from PRODUTO where ID_PRODUTO_MARCA = ? "
                                    "and REFFABRICANTE ") + op + QStringLiteral(" ?"),
                     {iID_Marca, sReferencia}, QStringLiteral("Consulta Ref.Fabricante"));
}

bool TDMClient::PegaKorvaProduto_RefFabricante(const QString& sRef, int iID_Marca)
{
    // This one drives the dataset directly instead of going through Seleciona. It closes it before
    // changing the text and adds the parameters in placeholder order. Nothing is caught here, so
    // an exception from Open goes to the caller.
    TClientDataSet& ds = *sqlProdutoKorva;
    ds.Close();
    ds.SetCommandText(QStringLiteral("select ID, CODBAR, DESCRICAOLONGA, REFFABRICANTE from PRODUTO "
                                     "where REFFABRICANTE = ? and ID_PRODUTO_MARCA = ?"));
    ds.Params().Clear();
    ds.Params().Add(sRef);
    ds.Params().Add(iID_Marca);
    ds.Open();
    return !ds.IsEmpty();
}

bool TDMClient::AtualizarEANKorvaProduto_RefFabricante(const QString& sEAN, int iID)
{
    // A blank code is replaced by the internal one, so product 42 receives 000042; any other code
    // is written exactly as given, outer spaces included.
    const QString codigo = sEAN.trimmed().isEmpty() ? CodigoInternoProduto(iID) : sEAN;
    try {
        // No product of that identifier: no code was written.
        return dmprod::executaProdutos(server_->Conexao(), QStringLiteral("update PRODUTO set CODBAR = ? where ID = ?"),
                                       {codigo, iID})
               > 0;
    } catch (const std::exception&) {
        // The error is not shown: the caller gets the same false as for a product that does not
        // exist and must do the telling itself.
        return false;
    }
}

// ---- changes

bool TDMClient::AlteraPrecoProduto(int iCodigo, Money fPrCompra, Money fRateio, double fRedBaseCalcICMS,
                                   const QString& sCST, const QString& sCFOP)
{
    (void)sCFOP;
    const QString label = QStringLiteral("Auxiliar Alterar Preço de Compra");
    HourglassCursor cursor;
    try {
        // The product and its stock rows carry the same two prices, so both updates share one
        // transaction and Commit is reached only after the second. fRateio is what goes into the
        // cost price, PRCUSTO, and fPrCompra into PRCOMPRA.
        TTransacao t(server_);
        // No product of that identifier: no price was written (nothing to tell, the caller says).
        if (dmprod::executaProdutos(server_->Conexao(),
                        QStringLiteral("update PRODUTO set PRCUSTO = ?, PRCOMPRA = ?, RED_BASE_CALC_ICMS = ?, CST_ENTRADA = ? "
                                       "where ID = ?"),
                        {QVariant::fromValue(fRateio), QVariant::fromValue(fPrCompra), fRedBaseCalcICMS,
                         ConversaoCST::CodigoRecebido(sCST), iCodigo})
            == 0) {
            t.Rollback();
            return false;
        }
        // The sale price is not touched, so a new cost changes the markup: a sale of 150 over a
        // cost of 100 is 50, and over a cost of 120 it becomes 25. When companies keep their own
        // prices, the PRODUTO row above still changes for all, while only the current company's
        // stock row does.
        dmprod::gravaPrecosEstoque(server_->Conexao(), idEmpresa_DM, iCodigo,
                                   {{QStringLiteral("PRCUSTO"), QVariant::fromValue(fRateio)},
                                    {QStringLiteral("PRCOMPRA"), QVariant::fromValue(fPrCompra)}});
        t.Commit();
        return true;
    } catch (const std::exception& e) {
        // The cursor is put back before the message, or the user would face the dialog with the
        // hourglass still on.
        cursor.restore();
        MostraErroSQL(label, dmprod::texto(e));
    }
    return false;
}

bool TDMClient::GravarCadastroNoEstoqueProduto(int iID_Produto, Money fPrCompra, Money fPrCusto, Money fPrVenda, int idSetor,
                                               int idSubSetor, const QString& sAtivo)
{
    const QString label = QStringLiteral("Gravar Produto no Estoque das Empresas");
    try {
        TTransacao t(server_);
        // Both statements here are updates, so the stock rows must already exist; none is created.
        // The prices may be limited to the current company by the configuration, while the update
        // after them reaches every company's row.
        dmprod::gravaPrecosEstoque(server_->Conexao(), idEmpresa_DM, iID_Produto,
                                   {{QStringLiteral("PRCOMPRA"), QVariant::fromValue(fPrCompra)},
                                    {QStringLiteral("PRCUSTO"), QVariant::fromValue(fPrCusto)},
                                    {QStringLiteral("PRVENDA"), QVariant::fromValue(fPrVenda)}});
        // The classification and the active flag are the product's own in every company.
        dmprod::executaProdutos(server_->Conexao(),
                                QStringLiteral("update PRODUTOESTOQUE set ID_PRODUTOSETOR = ?, ID_PRODUTOSUBSETOR = ?, ATIVO = ? "
                                               "where ID_PRODUTO = ?"),
                                {idSetor, idSubSetor, sAtivo, iID_Produto});
        t.Commit();
        return true;
    } catch (const std::exception& e) {
        MostraErroSQL(label, dmprod::texto(e));
    }
    return false;
}

bool TDMClient::InserirNovoProduto(int id_icms, int id_unidademedida, int id_ncm_sh, const QString& codbar, const QString& cst,
                                   const QString& descricao, const QString& reffabricante, Money preco, int id_produto_marca,
                                   const QString& ncm, int* pNovoID)
{
    HourglassCursor cursor;
    try {
        TTransacao t(server_);
        // The internal code is built from the identifier, which the database assigns only on
        // insertion. A product without a code is therefore inserted with a provisional one and
        // corrected afterwards in the same transaction.
        const bool semCodigo = codbar.trimmed().isEmpty();
        QSqlQuery q(server_->Conexao());
        // The fifteen placeholders match the fifteen entries of valores one by one; a column added
        // to one side must be added at the same position on the other. The remaining columns start
        // from the constants in the text, among them ATIVO = 'S'.
        const QString sql = QStringLiteral(
            "insert into PRODUTO (ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_NCM_SH, "
            "ID_PRODUTO_MARCA, CST, NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE, PRCOMPRA, PRCUSTO, "
            "PRVENDA, CONSIGNADO, SERVICO, ATIVO, DTCADASTRO, DATA_ALT, COFINS, COMISSAO, TAXA_PIS, TAXA_COFINS, "
            "TAXA_IPI, TAXA_ISSQN, TAXA_ICMS_ST, DESCONTO_VIP, MARK_UP, DESCONTO_COMERCIAL, "
            "VALOR_DESC_COMERCIAL_AVISTA, VALOR_DESC_COMERCIAL_APRAZO, RED_BASE_CALC_ICMS, ID_TIPOPRODUTO, "
            "ID_ESTACAO, ID_CFOP) values (0, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 'N', 'S', ?, ?, "
            "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, '1.101') returning ID");
        // The price is passed as text with four decimals and used for purchase, cost and sale
        // alike, so a new product starts with a markup of zero unless the price is changed.
        const QString precoTexto = preco.toSqlText(4);
        // The texts are cut to 29, 99 and 49 characters without notice. A description of 40
        // characters is stored whole in DESCRICAOLONGA and loses its last 11 in DESCRICAOECF.
        const QVariantList valores{id_icms, id_unidademedida, id_ncm_sh, id_produto_marca, cst, ncm,
                                   // A row without its own code takes the code of its identifier below.
                                   semCodigo ? QStringLiteral("-") : codbar, descricao.left(29), descricao.left(99),
                                   reffabricante.left(49), precoTexto, precoTexto, precoTexto, Clock::Today(),
                                   QDateTime(Clock::Today(), QTime(0, 0))};
        // Prepared once for a caller's transaction that inserts many products.
        QSqlQuery* preparada = TTransacao::Preparada(server_->Conexao(), sql);
        // With no statement kept by the transaction, the local query is prepared and used. In both
        // cases values are bound by position, which overwrites those of the product inserted
        // before when the statement is reused.
        QSqlQuery& ins = preparada ? *preparada : q;
        if (!preparada && !q.prepare(sql)) dmprod::erroDaConsulta(q);
        for (int i = 0; i < valores.size(); ++i) ins.bindValue(i, valores[i]);
        if (!ins.exec()) dmprod::erroDaConsulta(ins);
        int id = 0;
        // The returning clause hands the identifier back as a row of the insert. Without that row
        // the product cannot be identified, so the exception leads away from the commit.
        if (ins.next()) id = ins.value(0).toInt();
        else throw EDatabaseError(QStringLiteral("O banco de dados não devolveu o identificador do novo produto."));
        // Releases the result of the insert before another statement runs, and leaves a statement
        // kept for many products ready for the next one.
        ins.finish();
        if (semCodigo)
            dmprod::executaProdutos(server_->Conexao(), QStringLiteral("update PRODUTO set CODBAR = ? where ID = ?"),
                            {CodigoInternoProduto(id), id});
        // The identifier is handed out only after the commit call, so on an error the caller's
        // variable keeps its former value. Inside a caller's transaction the product still depends
        // on that one being committed.
        t.Commit();
        if (pNovoID) *pNovoID = id;
        return true;
    } catch (const std::exception& e) {
        cursor.restore();
        MostraErroSQL(QStringLiteral("Criar - Produto"), dmprod::texto(e));
    }
    return false;
}

bool TDMClient::ExcluirRegProd_Forn(int iProduto, int iFornecedor, int iIDUsuario)
{
    // The condition, its values and the log text name the pair in the same order. The log
    // receives, for example, "ID_PRODUTO=12 | ID_FORNECEDOR=3". The product and the supplier
    // themselves are not touched.
    return dmprod::excluiLigacao(*this, QStringLiteral("PRODUTO_FORNECEDOR"), QStringLiteral("ID_PRODUTO = ? and ID_FORNECEDOR = ?"),
                                 {iProduto, iFornecedor}, QStringLiteral("Auxiliar Excluir Produto/Fornecedor"), iIDUsuario,
                                 QStringLiteral("Produto-Fornecedor"),
                                 QStringLiteral("ID_PRODUTO=") + QString::number(iProduto) + QStringLiteral(" | ID_FORNECEDOR=")
                                     + QString::number(iFornecedor));
}

bool TDMClient::ExcluirDependentesProduto(int iProduto)
{
    // Clears what depends on the product but does not delete the PRODUTO row, which is left to the
    // caller. No transaction is opened here either: the caller should hold one and roll it back on
    // false, because a deletion that fails midway leaves the earlier ones done.
    const QString rotulo = QStringLiteral("Excluir Produto");
    // The tables whose rows are the product's history: a product named by any stays.
    static const char* const movimentos[] = {"CUPOMITEM", "NOTAFISCAL_ITEM", "ORCAMENTO_ITEM", "ORDEMSERVICOITEM",
                                             "PEDIDO_COMPRA_ITEM", "PREVENDA_ITEM", "VENDEDORCONSIGNADO_ITEM", "CLIENTECONSIGNADO",
                                             "EVENTOS_VENDAS_ITEM", "PRODUTOAJUSTAESTOQUE", "BALANCOITEM"};
    // One "exists" per table, joined with "or", answers in a single query. The list of values is
    // sized from the array, so a new table only has to be added there, provided it has an
    // ID_PRODUTO column. RDB$DATABASE is Firebird's one-row system table, used to select an
    // expression.
    QStringList existe;
    for (const char* t : movimentos)
        existe << QStringLiteral("exists (select 1 from %1 where ID_PRODUTO = ?)").arg(QLatin1String(t));
    const QVariant movimentado = ConsultaValor(
        QStringLiteral("select case when ") + existe.join(QStringLiteral(" or ")) + QStringLiteral(" then 1 else 0 end from RDB$DATABASE"),
        QVariantList(std::size(movimentos), iProduto), rotulo);
    if (!movimentado.isValid() || movimentado.isNull()) return false;  // the error was shown
    if (movimentado.toInt() != 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nEste produto possui movimentação (vendas, notas, pedidos, ajustes ou "
                                   "balanços) e não pode ser excluído."));
        return false;
    }
    // These rows describe the product rather than record its movement, so they go with it. The
    // product can stand on either side of a related-product link, and both sides are removed, or
    // other products would still point to it.
    static const char* const dependentes[] = {
        "delete from PRODUTOESTOQUEDIARIO where ID_PRODUTO = ?", "delete from PRODUTOESTOQUE where ID_PRODUTO = ?",
        "delete from PRODUTO_FORNECEDOR where ID_PRODUTO = ?",
        "delete from PRODUTO_RELACIONADO where ID_PRODUTO = ? or ID_PRODUTO_RELACIONADO = ?"};
    for (const char* sql : dependentes) {
        const QString texto = QString::fromLatin1(sql);
        // The number of values is taken from the question marks in the text: one for the first
        // three statements, two for the related products. The first failure stops the loop.
        if (!Executa(texto, QVariantList(texto.count(QLatin1Char('?')), iProduto), rotulo)) return false;
    }
    return true;
}

bool TDMClient::ExcluirRegProd_Relacionado(int iProduto, int iRelacionado, int iIDUsuario)
{
    // The link has a direction: only the row with iProduto as the owner is deleted. If
    // iRelacionado also lists iProduto, that opposite row stays.
    return dmprod::excluiLigacao(
        *this, QStringLiteral("PRODUTO_RELACIONADO"), QStringLiteral("ID_PRODUTO = ? and ID_PRODUTO_RELACIONADO = ?"),
        {iProduto, iRelacionado}, QStringLiteral("Auxiliar Excluir Produtos Relacionados"), iIDUsuario,
        QStringLiteral("Produto-Relacionado"),
        QStringLiteral("ID_PRODUTO=") + QString::number(iProduto) + QStringLiteral(" | ID_PRODUTO_RELACIONADO=")
            + QString::number(iRelacionado));
}

// ---- sectors and sub-sectors

bool TDMClient::SelecionarSetorProduto(int iSetor)
{
    // Fills sdsProdutoSetor, the dataset SelecionarTodosSetorProduto_SDS also uses, so a single
    // sector selected here replaces the full list loaded there, and the reverse.
    return Seleciona(*sdsProdutoSetor,
                     QStringLiteral("select ") + dmprod::kColunasSetor + QStringLiteral(" from PRODUTOSETOR where IDSETOR = ? order by DESCRICAO"),
                     {iSetor}, QStringLiteral("Auxiliar Select Setor"));
}

bool TDMClient::SelecionarTodosSetorProduto()
{
    // Loads every sector into cdsProduto_SetorCad, which is separate from cdsProdutoSetor: a
    // reload here does not disturb a list open on the other. No order is requested, so none may be
    // assumed.
    return Seleciona(*cdsProduto_SetorCad, QStringLiteral("select ") + dmprod::kColunasSetor + QStringLiteral(" from PRODUTOSETOR"), {},
                     QStringLiteral("Auxiliar Select Setor"));
}

bool TDMClient::SelecionarSetorProdutoID(int nIdSetor)
{
    return Seleciona(*cdsProduto_SetorCad,
                     QStringLiteral("select ") + dmprod::kColunasSetor + QStringLiteral(" from PRODUTOSETOR where IDSETOR = ?"), {nIdSetor},
                     QStringLiteral("Auxiliar Select Setor"));
}

bool TDMClient::SelecionarTodosSetorProdutoCDS()
{
    return Seleciona(*cdsProdutoSetor, QStringLiteral("select ") + dmprod::kColunasSetor + QStringLiteral(" from PRODUTOSETOR"), {},
                     QStringLiteral("Auxiliar Select Setor"));
}

bool TDMClient::SelecionarSetorProdutoSQL(const SqlFragment& sTextoSQL)
{
    // The fragment must begin with "and", or be empty to select every sector. The rows replace
    // those of SelecionarTodosSetorProdutoCDS, which fills the same dataset.
    return Seleciona(*cdsProdutoSetor,
                     QStringLiteral("select ") + dmprod::kColunasSetor + QStringLiteral(" from PRODUTOSETOR where 1=1") + sTextoSQL.sql,
                     sTextoSQL.values, QStringLiteral("Auxiliar Select Setor"));
}

bool TDMClient::SelecionarTodosSetorProduto_SDS()
{
    return Seleciona(*sdsProdutoSetor,
                     QStringLiteral("select ") + dmprod::kColunasSetor + QStringLiteral(" from PRODUTOSETOR order by DESCRICAO"), {},
                     QStringLiteral("Auxiliar Select Setor"));
}

bool TDMClient::SelecionarSubSetorProduto(int iSetor)
{
    // Ordered by number and kept in cdsProdutoSubSetorCons, whereas the selections by sector below
    // fill cdsProdutoSubSetor ordered by description.
    return Seleciona(*cdsProdutoSubSetorCons,
                     QStringLiteral("select ") + dmprod::kColunasSubSetor
                         + QStringLiteral(" from PRODUTOSUBSETOR where IDSETOR = ? order by IDSUBSETOR"),
                     {iSetor}, QStringLiteral("Auxiliar Select Sub-Setor"));
}

bool TDMClient::SelecionarSubSetorProdutoPorSetor(int iSetor)
{
    return SelecionarSubSetorPorSetorSQL(iSetor, SqlFragment());
}

bool TDMClient::SelecionarSubSetorPorSetorSQL(int iSetor, const SqlFragment& StextoSQL)
{
    // The sector's value comes before the fragment's, as its placeholder does. The fragment may be
    // empty, as SelecionarSubSetorProdutoPorSetor passes it, and must not include an ordering,
    // since one follows it.
    return Seleciona(*cdsProdutoSubSetor,
                     QStringLiteral("select ") + dmprod::kColunasSubSetor + QStringLiteral(" from PRODUTOSUBSETOR where IDSETOR = ?")
                         + StextoSQL.sql + QStringLiteral(" order by DESCRICAO"),
                     QVariantList{iSetor} + StextoSQL.values, QStringLiteral("Auxiliar Select Sub-Setor"));
}

SqlFragment TDMClient::CondicaoBuscaSubSetor(const QString& sNumero, const QString& sTexto)
{
    // Builds the optional filters on number and description, each skipped when its text is blank;
    // with both blank the fragment is empty and restricts nothing. It names bare columns of
    // PRODUTOSUBSETOR, so it fits SelecionarSubSetorPorSetorSQL.
    SqlFragment f;
    if (!sNumero.trimmed().isEmpty()) {
        bool ok = false;
        const int n = sNumero.trimmed().toInt(&ok);
        // A number that does not convert, such as 12a, gives a condition no row meets. Ignoring it
        // instead would list every sub-sector as if it matched.
        if (!ok) return SqlFragment(QStringLiteral(" and 1=0"));
        f.andWhere(QStringLiteral("IDSUBSETOR = ?"), n);
    }
    if (!sTexto.trimmed().isEmpty()) {
        // The wildcards and the escape sign itself are escaped, so they are searched for as
        // ordinary characters: 50% becomes the bound value %50\%%, which finds descriptions
        // containing "50%". The text is trimmed only for the blank test; its outer spaces take
        // part in the search.
        QString literal;
        for (QChar c : sTexto) {
            if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) literal += QLatin1Char('\\');
            literal += c;
        }
        f.andWhere(QStringLiteral("DESCRICAO like ? escape '\\'"), QLatin1Char('%') + literal + QLatin1Char('%'));
    }
    return f;
}

bool TDMClient::SelecionarSubSetorTodosProduto()
{
    return Seleciona(*cdsProdutoSubSetorCons, QStringLiteral("select ") + dmprod::kColunasSubSetor + QStringLiteral(" from PRODUTOSUBSETOR"),
                     {}, QStringLiteral("Auxiliar Select Sub-Setor"));
}

bool TDMClient::SelecionarSubSetorProdutounico(int iSetor, int iSubSetor)
{
    // Both numbers are needed because sub-sectors are numbered within their sector: sub-sector 1
    // may exist in several.
    return Seleciona(*sdsProdutoSubSetorCons,
                     QStringLiteral("select ") + dmprod::kColunasSubSetor
                         + QStringLiteral(" from PRODUTOSUBSETOR where IDSETOR = ? and IDSUBSETOR = ?"),
                     {iSetor, iSubSetor}, QStringLiteral("Auxiliar Select Sub-Setor"));
}

bool TDMClient::SelecionarSubSetorProduto_SDS(int iSetor)
{
    return Seleciona(*sdsProdutoSubSetorCons,
                     QStringLiteral("select ") + dmprod::kColunasSubSetor
                         + QStringLiteral(" from PRODUTOSUBSETOR where IDSETOR = ? order by IDSUBSETOR"),
                     {iSetor}, QStringLiteral("Auxiliar Select Sub-Setor (SDS)"));
}

int TDMClient::SelecionarSubSetorPorProduto_SDS(const QString& sSetor)
{
    // Despite the parameter's name, the text is compared with the description of the sub-sector,
    // and the sector plays no part in the search. 0 stands for not found.
    const QVariant v = ConsultaValor(QStringLiteral("select IDSUBSETOR from PRODUTOSUBSETOR where DESCRICAO = ?"), {sSetor},
                                     QStringLiteral("Auxiliar Select Sub-Setor"));
    return v.isNull() ? 0 : v.toInt();
}

int TDMClient::ExcluirSubSetorProduto(int iSetor, int iSubSetor)
{
    // Returns the number of rows deleted, 0 when the sub-sector no longer exists, and -1 when it
    // is in use or an error occurred; in the last two cases the user has already been told.
    const QString label = QStringLiteral("Excluir Sub-Setor");
    HourglassCursor cursor;
    try {
        TTransacao t(server_);
        // Refused in the deletion itself while a product or a stock row is classified in it.
        const int n = dmprod::executaProdutos(
            server_->Conexao(),
            QStringLiteral("delete from PRODUTOSUBSETOR S where S.IDSETOR = ? and S.IDSUBSETOR = ? "
                           "and not exists (select 1 from PRODUTO P where P.ID_PRODUTOSETOR = S.IDSETOR "
                           "and P.ID_PRODUTOSUBSETOR = S.IDSUBSETOR) "
                           "and not exists (select 1 from PRODUTOESTOQUE PE where PE.ID_PRODUTOSETOR = S.IDSETOR "
                           "and PE.ID_PRODUTOSUBSETOR = S.IDSUBSETOR)"),
            {iSetor, iSubSetor});
        if (n > 0) {
            t.Commit();
            return n;
        }
        // The deletion touched no row, which alone does not say why. The counts below tell a
        // sub-sector in use from one already gone, and supply the figures for the message.
        QSqlQuery q(server_->Conexao());
        if (!q.prepare(QStringLiteral("select (select count(*) from PRODUTO where ID_PRODUTOSETOR = ? and ID_PRODUTOSUBSETOR = ?), "
                                      "(select min(ID) from PRODUTO where ID_PRODUTOSETOR = ? and ID_PRODUTOSUBSETOR = ?), "
                                      "(select count(*) from PRODUTOESTOQUE where ID_PRODUTOSETOR = ? and ID_PRODUTOSUBSETOR = ?) "
                                      "from RDB$DATABASE")))
            dmprod::erroDaConsulta(q);
        // Each of the three subqueries takes sector and sub-sector in that order: for sector 4 and
        // sub-sector 2 the values are 4, 2, 4, 2, 4, 2.
        for (int i = 0; i < 3; ++i) {
            q.addBindValue(iSetor);
            q.addBindValue(iSubSetor);
        }
        if (!q.exec() || !q.next()) dmprod::erroDaConsulta(q);
        const int produtos = q.value(0).toInt();
        const int primeiro = q.value(1).toInt();
        const int estoques = q.value(2).toInt();
        // Ends the transaction before the message, so it is not held open for as long as the user
        // leaves the dialog on screen.
        t.Commit();
        if (produtos == 0 && estoques == 0) return 0;  // no longer there
        cursor.restore();
        BringApplicationToFront();
        // Products are reported before stock rows; the stock message appears only when no product
        // is classified there. The lowest product ID is null, read as 0, in that second case, and
        // is not shown.
        ShowMessage(produtos > 0
                        ? QStringLiteral("Atenção...\nO Sub-Setor não pode ser excluído: há %1 produto(s) cadastrado(s) nele "
                                         "(tabela Produto; o primeiro, ID %2).")
                              .arg(produtos)
                              .arg(primeiro)
                        : QStringLiteral("Atenção...\nO Sub-Setor não pode ser excluído: o estoque de %1 produto(s) das empresas "
                                         "o tem como sub-setor (tabela Produtoestoque).")
                              .arg(estoques));
        return -1;
    } catch (const std::exception& e) {
        cursor.restore();
        MostraErroSQL(label, dmprod::texto(e));
    }
    return -1;
}

int TDMClient::ContarSubSetorProduto(int iSetor)
{
    HourglassCursor cursor;
    try {
        // Returns the highest sub-sector number in use, not a count. With 3 in PRODUTOSUBSETOR, 5
        // in PRODUTO and 4 in PRODUTOESTOQUE the answer is 5. A branch with no rows gives null,
        // which the outer maximum ignores.
        QSqlQuery q(server_->Conexao());
        // A number a product or a stock row of the sector still holds (its sub-sector deleted by
        // an older version) is not given again: those products would pass to the new one.
        if (!q.prepare(QStringLiteral("select max(N) from (select max(IDSUBSETOR) as N from PRODUTOSUBSETOR where IDSETOR = ? "
                                      "union all select max(ID_PRODUTOSUBSETOR) from PRODUTO where ID_PRODUTOSETOR = ? "
                                      "union all select max(ID_PRODUTOSUBSETOR) from PRODUTOESTOQUE where ID_PRODUTOSETOR = ?)")))
            dmprod::erroDaConsulta(q);
        for (int i = 0; i < 3; ++i) q.addBindValue(iSetor);
        if (!q.exec()) dmprod::erroDaConsulta(q);
        // A sector with no number in any of the three tables gives 0, while an error gives -1. The
        // caller must test for -1 before adding one, or a failed query would yield the number 0.
        if (!q.next() || q.value(0).isNull()) return 0;
        return q.value(0).toInt();
    } catch (const std::exception& e) {
        cursor.restore();
        MostraErroSQL(QStringLiteral("Auxiliar Conta Sub-Setor"), dmprod::texto(e));
    }
    return -1;
}

// ====================================================================== TDMClient2

void TDMClient2::criaDataSetsProdutos()
{
    // The picture has a dataset of its own because kColunasProduto leaves FOTO out: loading
    // products into cdsProduto does not bring their images along. This must run before the other
    // methods of the class use the three pointers.
    cdsFOTO = AddDataSet(QStringLiteral("cdsFOTO"), QStringLiteral("select ID, FOTO from PRODUTO where ID = -1"));
    cdsConsultaSomenteProduto = AddDataSet(QStringLiteral("cdsConsultaSomenteProduto"));
    cdsTIPOPRODUTO = AddDataSet(QStringLiteral("cdsTIPOPRODUTO"), QStringLiteral("select ID, DESCRICAO from TIPOPRODUTO order by ID"));
}

bool TDMClient2::LocalizaSomenteProdutoEmpresa(const SqlFragment& pSqlCompl)
{
    // P.* brings every column of the product, FOTO included, so a wide condition also loads the
    // pictures. A product with no stock row is left out, and one with several is repeated unless
    // the fragment restricts the company.
    return Seleciona(*cdsConsultaSomenteProduto,
                     QStringLiteral("select P.*, I.PORCICMS, N.NCM_SH, N.DESCRICAO as NCM_SH_Descricao, "
                                    "PE.ESTOQUE as Estoque, PE.ESTOQUEMIN as Estoquemin, PE.DTULTIMOBALANCO as dtultimobalanco, "
                                    "PE.ULTIMOBALANCO as ultimobalanco from PRODUTO P "
                                    "inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID "
                                    "left join ICMS I on I.ID = P.ID_ICMS "
                                    "left join PRODUTO_NCM_SH N on N.ID = P.ID_NCM_SH where 1=1")
                         + pSqlCompl.sql,
                     pSqlCompl.values, QStringLiteral("Localiza Produto"));
}

bool TDMClient2::SelecionaFOTO_PRODUTO_ID(int iID)
{
    return Seleciona(*cdsFOTO, QStringLiteral("select ID, FOTO from PRODUTO where ID = ?"), {iID},
                     QStringLiteral("PRODUTO ID da FOTO"));
}

bool TDMClient2::GravarFotoProduto(int iID, const QByteArray& xImagem)
{
    HourglassCursor cursor;
    try {
        // An empty image is bound as a typed null, so the column becomes null, the same state
        // ExcluirFotoProduto leaves, and not an empty picture. True means the statement ran; the
        // number of rows it touched is not examined.
        dmprod::executaProdutos(server_->Conexao(), QStringLiteral("update PRODUTO set FOTO = ? where ID = ?"),
                        {xImagem.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(xImagem), iID});
        return true;
    } catch (const std::exception& e) {
        cursor.restore();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro UPDATE SQL \"Gravar Foto Produto.\":\n") + dmprod::texto(e));
    }
    return false;
}

bool TDMClient2::ExcluirFotoProduto(int iID)
{
    HourglassCursor cursor;
    try {
        // Clears only the image column; the product's other columns, PATHFOTO and FOTO_SIZE among
        // them, are not written by this statement. Repeating it on a product without a picture
        // does no harm.
        dmprod::executaProdutos(server_->Conexao(), QStringLiteral("update PRODUTO set FOTO = null where ID = ?"), {iID});
        return true;
    } catch (const std::exception& e) {
        cursor.restore();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro UPDATE SQL \"Excluir Foto Produto.\":\n") + dmprod::texto(e));
    }
    return false;
}
