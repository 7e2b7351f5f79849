// Import declarations and their additions, referenced documents, triangular operations, the
// selections the NF-e filling reads (recipient and items), the NF-e candidates of a period
// and the invoice report selections with their calculated fields.
#include <QSqlQuery>

#include "data/ConfiguracoesGerais.h"
#include "data/SqlParametros.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/fiscal/FiscalComum.h"
#include "platform/Exceptions.h"

namespace fc = fiscal_comum;

namespace fiscal_di {

// Keeps a dataset's controls disabled for a scope (enabled again on every way out).
struct ControlesDesligadosDI {
    // The guard ties DisableControls and EnableControls to one scope. In "return Seleciona(...)"
    // the selection runs and its result is ready before the destructor enables the controls again,
    // so they meet the new rows already loaded.
    explicit ControlesDesligadosDI(TClientDataSet& d) : ds(d) { ds.DisableControls(); }
    ~ControlesDesligadosDI() { ds.EnableControls(); }
    // A copy would call EnableControls a second time for a single DisableControls, so copying is
    // ruled out.
    ControlesDesligadosDI(const ControlesDesligadosDI&) = delete;
    ControlesDesligadosDI& operator=(const ControlesDesligadosDI&) = delete;
    // Held by reference: the dataset must outlive the guard, which the data module's member
    // datasets do for a local guard.
    TClientDataSet& ds;
};

// A missing column and a null both come back as an empty string, so callers can compare codes
// without testing first. Trimming lets a padded code such as "V " match "V".
QString textoDI(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// Unlike textoDI and dinheiroDI this does not turn a missing column into an empty text or a zero:
// it gives an invalid QVariant, which the calculated fields receive as no value.
QVariant valorDI(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->Value() : QVariant();
}

// Missing and null amounts count as zero, so they can be added up directly. A misspelt column name
// therefore also adds zero, without any error.
Money dinheiroDI(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

// Two digits of the year and two of the month of a date column: 5 March 2018 gives "1803".
QString mesAnoDI(const QString& coluna)
{
    // The lpad calls restore the leading zero that mod and extract drop: March 2005 gives 5 and 3,
    // then "05" and "03", then "0503". The %1 marker appears twice and one arg call fills both.
    // The column goes in as SQL text, not as a bound value, so pass only fixed column names.
    return QStringLiteral("cast(lpad(mod(extract(year from %1), 100), 2, '0') || lpad(extract(month from %1), 2, '0') "
                          "as varchar(4))")
        .arg(coluna);
}

// The calculated money fields the two report datasets share.
const char* const kDinheiroRel[] = {"xValorTotalProdutos", "xValorTotalNota", "xTotalDesconto", "xTotalAcrescimo",
                                    "xTotalICMS",          "xTotalICMS_ST",   "xTotalIPI",      "xTotalTrocas"};

// Declares the fields that the two OnCalcFields handlers fill by name, so a name changed here must
// change there too. With `resumido` it adds xNFe_Situacao, which only
// cdsNotaFiscalRel_ResumidoCalcFields sets.
void camposRelatorioDI(TClientDataSet& ds, bool resumido)
{
    fc::Calculado(ds, QStringLiteral("xTipo_Operacao"), TFieldType::ftString, 10).SetDisplayLabel(QStringLiteral("Operação"));
    fc::Calculado(ds, QStringLiteral("xStatus_Nota"), TFieldType::ftString, 20).SetDisplayLabel(QStringLiteral("Status N.F."));
    for (const char* nome : kDinheiroRel) fc::Calculado(ds, QString::fromLatin1(nome), TFieldType::ftBCD, 0);
    if (resumido)
        fc::Calculado(ds, QStringLiteral("xNFe_Situacao"), TFieldType::ftString, 50)
            .SetDisplayLabel(QStringLiteral("Status Sefaz"));
}

// The comparison is case-sensitive and any code other than E and V, the empty one included, gives
// an empty text rather than the code itself.
QString statusNotaDI(const QString& status)
{
    if (status == QLatin1String("E")) return QStringLiteral("Edição");
    if (status == QLatin1String("V")) return QStringLiteral("Validada");
    return QString();
}

// The joins and filters of the invoice reports; `colunas` is what the select lists and
// `exigeTriangulo` keeps only the notes with a triangular row of the same company.
SqlFragment relatorioNotasDI(const QString& colunas, const QString& juncoes, const QDate& inicio, const QDate& fim,
                             const SqlFragment& complemento, const QString& tipo, bool usarData, bool exigeTriangulo)
{
    // Each fragment carries its own values, and the "?" marks are matched by position, so text and
    // values must be appended together and in the same order. With dates in use the values run:
    // tipo, inicio, fim, then those of `complemento`.
    SqlFragment sql(QStringLiteral("select ") + colunas + QStringLiteral(" from NOTAFISCAL N ") + juncoes
                        + QStringLiteral(" where N.TIPO_OPERACAO = ?"),
                    {tipo});
    // Both dates are included in the period. When `usarData` is false the two dates are ignored,
    // and the operation type and `complemento` alone limit the rows.
    if (usarData)
        sql.append(SqlFragment(QStringLiteral(" and N.DATA_EMISSAO between ? and ?"), {inicio, fim}));
    // An exists test instead of a join: a note with two triangular rows still comes out once, so
    // report totals do not count it twice.
    if (exigeTriangulo)
        sql.append(SqlFragment(QStringLiteral(" and exists (select 1 from NOTAFISCAL_TRIANGULO T "
                                              "where T.ID_NOTAFISCAL = N.ID and T.ID_EMPRESA = N.ID_EMPRESA)")));
    // The where clause is already open, so `complemento` must start with " and" or be empty, and
    // must not bring an order by of its own because one follows. It can use the aliases N and
    // those of `juncoes`.
    sql.append(complemento);
    // Sorts by the first column selected. Both column lists start with N.*, so a column placed
    // before it would change the order of the reports.
    sql.append(SqlFragment(QStringLiteral(" order by 1")));
    return sql;
}

// Company columns get aliases because N.* and F.* already bring names such as CNPJ from the party.
// The aliases become the dataset's field names, odd spellings such as empbrairro included, so
// changing one renames a field for whoever reads it.
const QString kColunasRelCompleto = QStringLiteral(
    "N.*, F.*, E.NOMEFANTASIA as NomeFantasia_EMP, E.RAZAOSOCIAL as RazaoSocial_EMP, E.CNPJ as CNPJ_Empresa, "
    "E.INSCRICAO_ESTADUAL as inscricao_estadualemp, E.INSCRICAO_MUNICIPAL as inscricao_municipalemp, "
    "E.ENDERECO as empendereco, E.ENDERECONUM as empendereconum, E.BAIRRO as empbrairro, E.CEP as empcep, "
    "E.COMPLEMENTO as empcompl, E.FONE1 as empfone1, U.NOME as NomeUsuario, C.DESCRICAOLONGA as CFOPCurta, "
    "C.DESCRICAO as CFOPLonga, M.CD_FEDERAL, M.CD_ESTADUAL, M.CD_PREVIDENCIA, M.CD_ZONAFRANCA, M.NOME as nomemunic, "
    "M.UF as ufnumic");
// Every note of the condition, also one whose party, operator, operation code or company
// municipality is no longer registered (their columns come empty).
const QString kJuncoesRelCompleto = QStringLiteral(
    "left join FORNECEDOR F on F.ID = N.ID_FORNECEDOR left join EMPRESA E on E.ID = N.ID_EMPRESA "
    "left join CFOP C on C.ID = N.ID_CFOP left join USUARIO U on U.PKIDUSUARIO = N.ID_USUARIO "
    "left join MUNICIPIO M on M.ID = E.ID_MUNICIPIO");
const QString kRotuloRel = QStringLiteral("Relatório N.F.Entrada 2");

}  // namespace fiscal_di

namespace fdi = fiscal_di;

// ====================================================================== datasets

void TDMClient::criaDataSetsFiscalDI()
{
    // The select on ID = -1 serves for the columns, not for rows; SelecionaNotaFiscal_Item_DI
    // later supplies the select of a given note. The datasets below that start with such a select
    // follow the same pattern.
    cdsNotaFiscal_Item_DI = AddDataSet(QStringLiteral("cdsNotaFiscal_Item_DI"),
                                       QStringLiteral("select * from NOTAFISCAL_ITEM_DI where ID = -1"));
    fc::Calculado(*cdsNotaFiscal_Item_DI, QStringLiteral("lookProduto"), TFieldType::ftString, 100)
        .SetDisplayLabel(QStringLiteral("Item da Nota"));
    // The product's text, read once per product while the dataset is open.
    auto produtos = std::make_shared<std::map<int, QString>>();
    // The handler keeps its own share of the map, so the cache survives the end of this method.
    // The BeforeClose handler holds the same map and can therefore empty it.
    cdsNotaFiscal_Item_DI->OnCalcFields = [this, produtos](TClientDataSet& ds) {
        TField* p = ds.FindField(QStringLiteral("ID_PRODUTO"));
        // A row without a product gets an empty text at once, with no query and no cache entry.
        if (!p || p->IsNull()) return fc::Define(ds, QStringLiteral("lookProduto"), QString());
        const int id = p->AsInteger();
        auto it = produtos->find(id);
        // Calculated fields are recomputed often, so the database is asked only on the first
        // meeting with a product: three rows of product 7 cost one query.
        if (it == produtos->end()) {
            QString texto;
            QSqlQuery q(server_->Conexao());
            q.setForwardOnly(true);
            if (q.prepare(QStringLiteral("select DESCRICAOECF from PRODUTO where ID = ?"))) {
                q.addBindValue(id);
                if (q.exec() && q.next()) texto = q.value(0).toString();
            }
            // The text is stored even when it is empty, because the product was not found or the
            // query failed. Such a lookup is not repeated on every recalculation; it is tried
            // again only after the dataset closes and the map is cleared.
            it = produtos->emplace(id, texto).first;
        }
        fc::Define(ds, QStringLiteral("lookProduto"), it->second);
    };
    // Emptying the map on close makes the next opening read the descriptions again, so a product
    // renamed in between shows its new text.
    cdsNotaFiscal_Item_DI->BeforeClose = [produtos](TClientDataSet&) { produtos->clear(); };
    cdsNF_Item_DI_Adicao =
        AddDataSet(QStringLiteral("cdsNF_Item_DI_Adicao"), QStringLiteral("select * from NF_ITEM_DI_ADICAO where ID = -1"));

    // Starts from the plain NOTAFISCAL columns, while the report selects later add party, company
    // and operation code columns. The calculated fields depend on names found at run time, which
    // is why the handler reads them through helpers that accept a missing column.
    cdsNotaFiscalRel = AddDataSet(QStringLiteral("cdsNotaFiscalRel"), QStringLiteral("select * from NOTAFISCAL where ID = -1"));
    fdi::camposRelatorioDI(*cdsNotaFiscalRel, false);
    cdsNotaFiscalRel->OnCalcFields = [this](TClientDataSet& ds) { cdsNotaFiscalRelCalcFields(ds); };
    cdsNotaFiscalRel_Resumido =
        AddDataSet(QStringLiteral("cdsNotaFiscalRel_Resumido"), QStringLiteral("select * from NOTAFISCAL where ID = -1"));
    fdi::camposRelatorioDI(*cdsNotaFiscalRel_Resumido, true);
    cdsNotaFiscalRel_Resumido->OnCalcFields = [this](TClientDataSet& ds) { cdsNotaFiscalRel_ResumidoCalcFields(ds); };

    // No initial select here: the Selecionar_ methods choose between two source tables at each
    // call and give the columns common aliases.
    sdsClienteFornecedor_Dest_NFe = fc::DataSetSql(server_, QStringLiteral("sdsClienteFornecedor_Dest_NFe"), this);
    sdsItem_Produto_NFe = fc::DataSetSql(server_, QStringLiteral("sdsItem_Produto_NFe"), this);
}

void TDMClient2::criaDataSetsFiscalDI()
{
    // The two reference tables are filtered by ID_NOTA and ID_CUPOM, the document that makes the
    // reference, not by an ID column as in the other datasets.
    cdsNotaFiscal_Referenciada = AddDataSet(QStringLiteral("cdsNotaFiscal_Referenciada"),
                                            QStringLiteral("select * from NOTAFISCAL_REFERENCIADA where ID_NOTA = -1"));
    cdsCupomFiscal_Referenciado = AddDataSet(QStringLiteral("cdsCupomFiscal_Referenciado"),
                                             QStringLiteral("select * from CUPOMFISCAL_REFERENCIADO where ID_CUPOM = -1"));
    // The dataset's own name starts with sds although the member starts with cds; a lookup by name
    // has to use the former.
    cdsConsNotaFiscal_Ref = fc::DataSetSql(server_, QStringLiteral("sdsConsNotaFiscal_Ref"), this);
    cdsConsCupomFiscal_Ref = fc::DataSetSql(server_, QStringLiteral("sdsConsCupomFiscal_Ref"), this);
    cdsNotaFiscal_Triangulo = AddDataSet(QStringLiteral("cdsNotaFiscal_Triangulo"),
                                         QStringLiteral("select * from NOTAFISCAL_TRIANGULO where ID = -1"));
    // Its calculated fields set nothing.
    cdsConsNF_Triangulo = fc::DataSetSql(server_, QStringLiteral("sdsConsNF_Triangulo"), this);
    cdsLotesNFe = fc::DataSetSql(server_, QStringLiteral("sdsLotesNFe"), this);
}

// ====================================================================== import declarations

bool TDMClient::SelecionaNotaFiscal_Item_DI(int nID_NotaFiscal)
{
    fdi::ControlesDesligadosDI c(*cdsNotaFiscal_Item_DI);
    return Seleciona(*cdsNotaFiscal_Item_DI, QStringLiteral("select * from NOTAFISCAL_ITEM_DI where ID_NOTAFISCAL = ? order by ID"),
                     {nID_NotaFiscal}, QStringLiteral("Nota Fsical DI"));
}

// The filter is ID_DI, not the note, so the additions are loaded for one declaration at a time.
bool TDMClient::SelecionaNF_Item_DI_Adicao_ID(int nID_DI)
{
    fdi::ControlesDesligadosDI c(*cdsNF_Item_DI_Adicao);
    return Seleciona(*cdsNF_Item_DI_Adicao, QStringLiteral("select * from NF_ITEM_DI_ADICAO where ID_DI = ? order by ID"),
                     {nID_DI}, QStringLiteral("Nota Fsical DI Adicao"));
}

// The maximum covers the whole table, across notes. On an empty table max(ID) returns a null,
// which becomes 0; a query that yields no valid value also gives 0, so the caller cannot tell the
// two apart.
int TDMClient::SelecionaMaxID_DI()
{
    const QVariant v = ConsultaValor(QStringLiteral("select max(ID) from NOTAFISCAL_ITEM_DI"), {},
                                     QStringLiteral("Auxiliar Max Nota Fiscal DI"));
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

// ====================================================================== NF-e data selections

bool TDMClient::Selecionar_ClienteFonrecedor_Dest_NFe(const QString& sNomeTabela, const SqlFragment& sWhere)
{
    // Case and outer spaces do not matter: " Cliente " selects clients. Any other name, even an
    // empty one, falls to the suppliers.
    const bool cliente = sNomeTabela.trimmed().toUpper() == QLatin1String("CLIENTE");
    // Both selects give the same aliases in the same order, so the reader need not know the source
    // table. The client side has a constant '0' as IM, and Doc_Identidade is the RG for a client
    // but the CNPJ for a supplier. Municipality and country are inner joins: a recipient lacking
    // either returns no row.
    const QString sql =
        cliente ? QStringLiteral(
                      "select D.ID, D.PF_PJ, D.NOME as NomeFantasia, D.RAZAO as RazaoSocial, D.ENDERECO, D.ENDERECONUM, "
                      "D.COMPLEMENTO, D.BAIRRO, D.CEP, D.UF, D.FONE1, D.FONE2, D.CELULAR1, D.CELULAR2, D.EMAIL1, D.EMAIL2, "
                      "D.CPF, D.CNPJ, D.IE as IE, cast('0' as varchar(30)) as IM, D.RG as Doc_Identidade, "
                      "M.CD_PREVIDENCIA as CodigoCidade, M.NOMEACENTUADO as Cidade, P.CODIGO as CodigoPais, "
                      "P.NOME_PTBR as NomePais from CLIENTE D inner join MUNICIPIO M on M.ID = D.ID_MUNICIPIO "
                      "inner join PAIS P on P.ID = D.ID_PAIS where D.ID_EMPRESA = ?")
                : QStringLiteral(
                      "select D.ID, D.PF_PJ, D.NOMEFANTASIA as NomeFantasia, D.RAZAOSOCIAL as RazaoSocial, D.ENDERECO, "
                      "D.ENDERECONUM, D.COMPLEMENTO, D.BAIRRO, D.CEP, D.UF, D.FONE1, D.FONE2, D.CELULAR1, D.CELULAR2, "
                      "D.EMAIL1, D.EMAIL2, D.CPF, D.CNPJ, D.INSESTADUAL as IE, D.INSMUNICIPAL as IM, "
                      "D.CNPJ as Doc_Identidade, M.CD_PREVIDENCIA as CodigoCidade, M.NOMEACENTUADO as Cidade, "
                      "P.CODIGO as CodigoPais, P.NOME_PTBR as NomePais from FORNECEDOR D "
                      "inner join MUNICIPIO M on M.ID = D.ID_MUNICIPIO inner join PAIS P on P.ID = D.ID_PAIS where 1=1");
    // Clients are registered per company: the same identifier in another company is another
    // client. Suppliers are shared.
    QVariantList valores;
    // The company's "?" stands before the text of `sWhere`, so its value has to go in first. With
    // company 2 and " and D.ID = ?" holding 7, the values are 2, 7; the supplier select has no
    // mark of its own and gets only 7.
    if (cliente)
        valores << idEmpresa_DM;
    valores << sWhere.values;
    // `sWhere` is joined on directly, so it must begin with a space and "and". The supplier select
    // ends in "where 1=1" so that the same fragment fits both branches, and D is the alias to use
    // in either.
    return Seleciona(*sdsClienteFornecedor_Dest_NFe, sql + sWhere.sql, valores,
                     QStringLiteral("Cliente/Fornecedor Destino NFe"));
}

bool TDMClient::Selecionar_Cupom_NotaFiscal_Dest_NFe(const QString& sNomeTabela, const SqlFragment& sWhere)
{
    // The item is I; product, NCM row, unit and CFOP are outer joins: an item that lacks one
    // is still selected, with that data empty, for the NF-e checks to name it. Of the item's
    // DIFAL rows the last one written is taken: the item is one row of the note.
    const bool cupom = sNomeTabela.trimmed().toUpper() == QLatin1String("CUPOMITEM");
    // D stands for CUPOMITEM_DIFAL or NOTAFISCAL_ITEM_DIFAL depending on the branch, so both
    // tables need these column names. The text ends in a comma: another column must follow it in
    // the select list.
    const QString difal = QStringLiteral(
        "D.ALIQUOTA_FCP, D.ALIQUOTA_ICMS_DEST, D.ALIQUOTA_ICMS_INTER, D.ALIQUOTA_ICMS_PART, D.VALOR_FCP, "
        "D.VALOR_ICMS_DEST, D.VALOR_ICMS_REMET, D.ICMS_BC, ");
    // The item's ICMS-ST: rate, margin, base and value.
    const QString st = QStringLiteral(
        "I.TAXA_ICMS_ST as Taxa_ICMS_ST, I.MVA_IVA as MVA_IVA, I.BASE_ICMS_ST as Base_ICMS_ST, "
        "I.VALOR_ICMS_ST as Valor_ICMS_ST, ");
    const QString produto = QStringLiteral(
        " left join PRODUTO P on P.ID = I.ID_PRODUTO left join PRODUTO_NCM_SH N on N.ID = P.ID_NCM_SH "
        "left join UNIDADEMEDIDA U on U.ID = P.ID_UNIDADEMEDIDA");
    QString sql;
    if (cupom) {
        // The operation code is taken straight from the item, so it appears even if not
        // registered. The import amounts are constant zeros, cast so that the coupon select offers
        // the same fields as the note select. The DIFAL row is matched by company as well as by
        // coupon and item.
        sql = QStringLiteral(
                  "select I.ID as Sequencia, I.ID_PRODUTO, P.CODBAR, P.DESCRICAOECF, N.NCM_SH, I.ID_CFOP as CFOP_Item, "
                  "I.QUANTIDADE as Quantidade, I.PRECO as Valor_Unitario, I.VALORDESCONTO as ValorDesconto, "
                  "I.VALORACRESCIMO as ValorAcrescimo, I.ICMS as Taxa_ICMS, I.IPI as Taxa_IPI, I.PIS as Taxa_PIS, "
                  "I.COFINS as Taxa_COFINS, I.BASE_ICMS as Base_ICMS, I.VALOR_ICMS as Valor_ICMS, I.VALOR_IPI as Valor_IPI, "
                  "I.VALOR_PIS as Valor_PIS, I.VALOR_COFINS as Valor_COFINS, I.RED_BASE_CALC_ICMS as Reducao_Base_Calc_ICMS, "
                  "I.VALORTOTAL as Valor_Total, I.CST, I.NCM as NCM_Direto_Item, U.UN_MED_ABREVIATURA, P.DESCRICAOLONGA, ")
              + difal + st
              + QStringLiteral(
                  "P.REFFABRICANTE, cast(0.0 as decimal(18,6)) as BASE_IMPOSTO_IMPORT, "
                  "cast(0.0 as decimal(18,6)) as VALOR_IMPOSTO_IMPORT, cast(0.0 as decimal(18,6)) as VALOR_OUTRO "
                  "from CUPOMITEM I")
              + produto
              + QStringLiteral(" left join CUPOMITEM_DIFAL D on D.IDCUPOM = I.IDCUPOM and D.IDCUPOMITEM = I.ID "
                               "and D.ID_EMPRESA = I.ID_EMPRESA and D.ID = (select max(X.ID) from CUPOMITEM_DIFAL X "
                               "where X.IDCUPOM = I.IDCUPOM and X.IDCUPOMITEM = I.ID and X.ID_EMPRESA = I.ID_EMPRESA) "
                               "where 1=1");
    } else {
        // CFOP_Item comes from the joined CFOP table here, so a code that is not registered comes
        // back null. The DIFAL match uses note and item only: if an item has rows 4 and 9, the
        // subquery keeps 9 and the item is returned once instead of twice.
        sql = QStringLiteral(
                  "select I.ID as Sequencia, I.ID_PRODUTO, P.CODBAR, P.DESCRICAOECF, N.NCM_SH, CF.ID as CFOP_Item, "
                  "I.QUANTIDADE as Quantidade, I.VALOR_UNITARIO as Valor_Unitario, I.VALOR_DESCONTO as ValorDesconto, "
                  "I.VALOR_ACRESCIMO as ValorAcrescimo, I.TAXA_ICMS as Taxa_ICMS, I.TAXA_IPI as Taxa_IPI, "
                  "I.TAXA_PIS as Taxa_PIS, I.TAXA_COFINS as Taxa_COFINS, I.BASE_ICMS as Base_ICMS, I.VALOR_ICMS as Valor_ICMS, "
                  "I.VALOR_IPI as Valor_IPI, I.VALOR_PIS as Valor_PIS, I.VALOR_COFINS as Valor_COFINS, "
                  "I.RED_BASE_CALC_ICMS as Reducao_Base_Calc_ICMS, I.VALOR_TOTAL as Valor_Total, I.CST, "
                  "I.NCM as NCM_Direto_Item, U.UN_MED_ABREVIATURA, P.DESCRICAOLONGA, ")
              + difal + st
              + QStringLiteral("P.REFFABRICANTE, I.BASE_IMPOSTO_IMPORT, I.VALOR_IMPOSTO_IMPORT, I.VALOR_OUTRO "
                               "from NOTAFISCAL_ITEM I")
              + produto
              + QStringLiteral(" left join CFOP CF on CF.ID = I.ID_CFOP left join NOTAFISCAL_ITEM_DIFAL D "
                               "on D.IDNOTA = I.ID_NOTAFISCAL and D.IDNOTAITEM = I.ID and D.ID = (select max(X.ID) "
                               "from NOTAFISCAL_ITEM_DIFAL X where X.IDNOTA = I.ID_NOTAFISCAL and X.IDNOTAITEM = I.ID) "
                               "where 1=1");
    }
    // Neither select has a "?" of its own, so the values of `sWhere` are the whole list. The order
    // by comes after it, so `sWhere` may hold conditions only. Items come in the order of I.ID,
    // the same value given as Sequencia.
    return Seleciona(*sdsItem_Produto_NFe, sql + sWhere.sql + QStringLiteral(" order by I.ID"), sWhere.values,
                     QStringLiteral("Venda Cupom/Nota Fiscal item NFe"));
}

// ====================================================================== invoice reports

bool TDMClient::RelNotaFiscal(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                              const QString& pTipoOperacao, bool bUsarData)
{
    fdi::ControlesDesligadosDI c(*cdsNotaFiscalRel);
    return Seleciona(*cdsNotaFiscalRel,
                     fdi::relatorioNotasDI(fdi::kColunasRelCompleto, fdi::kJuncoesRelCompleto, pDtInicio, pDtFim, pSqlCompl,
                                           pTipoOperacao, bUsarData, false),
                     fdi::kRotuloRel);
}

// Fills the same dataset as RelNotaFiscal with the same columns, so each call replaces the rows
// the other left. The calculated fields work unchanged; only the triangular filter differs.
bool TDMClient::RelNotaFiscalTrianguloCLienteEnviou(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                                                    const QString& pTipoOperacao, bool bUsarData)
{
    fdi::ControlesDesligadosDI c(*cdsNotaFiscalRel);
    return Seleciona(*cdsNotaFiscalRel,
                     fdi::relatorioNotasDI(fdi::kColunasRelCompleto, fdi::kJuncoesRelCompleto, pDtInicio, pDtFim, pSqlCompl,
                                           pTipoOperacao, bUsarData, true),
                     fdi::kRotuloRel);
}

// Gives exactly the selection of RelNotaFiscalTrianguloCLienteEnviou, so a change there affects
// both reports. The controls are guarded in that method, hence no guard here.
bool TDMClient::RelNotaFiscalTrianguloEstoque(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                                              const QString& pTipoOperacao, bool bUsarData)
{
    return RelNotaFiscalTrianguloCLienteEnviou(pDtInicio, pDtFim, pSqlCompl, pTipoOperacao, bUsarData);
}

// In this report M is the supplier's municipality, while in the full one it is the company's: a
// `pSqlCompl` that filters on M means something different in each. The coalesce keeps the note's
// operation code visible when the CFOP row is gone and only its description is empty.
bool TDMClient::RelNotaFiscal_Resumido(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                                       const QString& pTipoOperacao, bool bUsarData)
{
    fdi::ControlesDesligadosDI c(*cdsNotaFiscalRel_Resumido);
    return Seleciona(*cdsNotaFiscalRel_Resumido,
                     fdi::relatorioNotasDI(
                         QStringLiteral("N.*, F.NOMEFANTASIA, F.RAZAOSOCIAL, F.CNPJ, F.CPF, F.FONE1, F.FONE2, "
                                        "U.NOME as NomeUsuario, coalesce(C.ID, N.ID_CFOP) as CFOP, C.DESCRICAOLONGA as CFOPCurta, "
                                        "M.NOME as NomeMunicipio_Fornecedor"),
                         // Every note, also one whose supplier has no municipality or whose
                         // operator or operation code is no longer registered.
                         QStringLiteral("left join FORNECEDOR F on F.ID = N.ID_FORNECEDOR left join CFOP C on C.ID = N.ID_CFOP "
                                        "left join USUARIO U on U.PKIDUSUARIO = N.ID_USUARIO "
                                        "left join MUNICIPIO M on M.ID = F.ID_MUNICIPIO"),
                         pDtInicio, pDtFim, pSqlCompl, pTipoOperacao, bUsarData, false),
                     fdi::kRotuloRel);
}

// Adds up the payments per type description: payments of 30 and 20 under the same description give
// one row of 50, even if they belong to two type records. The joins are inner, so a payment whose
// type is not registered is left out of the sums.
bool TDMClient::SelecionaNotaPagamentosPeriodo(const QDate& dInicio, const QDate& dFim, const SqlFragment& pSqlCompl,
                                               bool bUsarData)
{
    SqlFragment sql(QStringLiteral("select T.DESCRICAO, sum(P.VALOR) as ValorPagto from NOTAFISCALPAGAMENTO P "
                                   "inner join NOTAFISCAL N on N.ID = P.ID_NOTAFISCAL "
                                   "inner join TIPOPAGAMENTO T on T.ID = P.ID_TIPOPAGAMENTO where 1=1"));
    if (bUsarData) sql.append(SqlFragment(QStringLiteral(" and N.DATA_EMISSAO between ? and ?"), {dInicio, dFim}));
    // `pSqlCompl` has to go in before the group by, as further conditions on P, N or T. The
    // operation type and the company are not restricted here, so a caller who wants that must say
    // so in this fragment.
    sql.append(pSqlCompl).append(SqlFragment(QStringLiteral(" group by T.DESCRICAO")));
    // The result lands in sds_Con_2Camadas, not in one of the datasets created by
    // criaDataSetsFiscalDI.
    return AbreRascunho(*sds_Con_2Camadas, sql, QStringLiteral("Nota Pagamentos Período"));
}

void TDMClient::cdsNotaFiscalRelCalcFields(TClientDataSet& DataSet)
{
    const QString tipo = fdi::textoDI(DataSet, "TIPO_OPERACAO");
    // Only "S" gives Saida; any other type, an empty one included, shows as Entrada.
    fc::Define(DataSet, QStringLiteral("xTipo_Operacao"), tipo == QLatin1String("S") ? QStringLiteral("Saida") : QStringLiteral("Entrada"));
    // Cleared first, so that a note that is not an exchange adds nothing to the exchange total.
    fc::Define(DataSet, QStringLiteral("xTotalTrocas"), QVariant());
    const QString devolucao = ConfigGerais::Texto(QStringLiteral("CFOPDEVOLUCAO")).trimmed();
    // With CFOPDEVOLUCAO set to 1202, an incoming note with that code and products of 150.00 shows
    // Troca and 150.00 in xTotalTrocas. The test for an empty setting is needed: without it an
    // incoming note with no operation code would equal the empty text and count as an exchange.
    if (tipo == QLatin1String("E") && !devolucao.isEmpty() && fdi::textoDI(DataSet, "ID_CFOP") == devolucao) {
        fc::Define(DataSet, QStringLiteral("xTipo_Operacao"), QStringLiteral("Troca"));
        fc::Define(DataSet, QStringLiteral("xTotalTrocas"), fdi::valorDI(DataSet, "VALOR_TOTAL_PRODUTOS"));
    }
    fc::Define(DataSet, QStringLiteral("xStatus_Nota"), fdi::statusNotaDI(fdi::textoDI(DataSet, "STATUS_NOTA")));
    fc::Define(DataSet, QStringLiteral("xValorTotalProdutos"), fdi::valorDI(DataSet, "VALOR_TOTAL_PRODUTOS"));
    fc::Define(DataSet, QStringLiteral("xValorTotalNota"), fdi::valorDI(DataSet, "VALOR_TOTAL_NOTA"));
    // The note's discount and its items' own: products less these, plus the additions, is the note's total.
    if (TField* f = DataSet.FindField(QStringLiteral("xTotalDesconto")))
        f->SetAsMoney(fdi::dinheiroDI(DataSet, "VALOR_DESCONTO") + fdi::dinheiroDI(DataSet, "DESCONTO_ITENS"));
    // These three taxes are copied as they are, so a null stays without a value, whereas the
    // discount above and the additions below turn nulls into zero.
    fc::Define(DataSet, QStringLiteral("xTotalICMS"), fdi::valorDI(DataSet, "VALOR_ICMS"));
    fc::Define(DataSet, QStringLiteral("xTotalICMS_ST"), fdi::valorDI(DataSet, "VALOR_ICMS_ST"));
    fc::Define(DataSet, QStringLiteral("xTotalIPI"), fdi::valorDI(DataSet, "VALOR_IPI"));
    // xTotalAcrescimo already includes the ICMS-ST and the IPI shown in their own fields, so
    // adding those to it would count them twice.
    if (TField* f = DataSet.FindField(QStringLiteral("xTotalAcrescimo"))) f->SetAsMoney(AcrescimosNota(DataSet));
}

// Sums what is charged on top of the products. With products of 1000, a discount of 50, ICMS-ST
// 30, IPI 20 and freight 10, the additions are 60 and the note comes to 1010. VALOR_ICMS is not in
// the list because ordinary ICMS is part of the product price.
Money TDMClient::AcrescimosNota(TClientDataSet& nota)
{
    Money acrescimo;
    // Each column is looked up by name and counts as zero when absent or null, so the method also
    // works on a dataset that has only some of them.
    for (const char* campo : {"VALOR_ICMS_ST", "VALOR_ACRESCIMO", "VALOR_IPI", "VALOR_FRETE", "VALOR_SEGURO",
                              "OUTRAS_DESPESAS_ACESSORIAS", "TOTAL_IMPOSTO_IMPORT"})
        acrescimo += fdi::dinheiroDI(nota, campo);
    return acrescimo;
}

// The summary does not apply the exchange rule: an incoming note with the CFOPDEVOLUCAO code
// appears as Entrada here and as Troca in the full report.
void TDMClient::cdsNotaFiscalRel_ResumidoCalcFields(TClientDataSet& DataSet)
{
    fc::Define(DataSet, QStringLiteral("xTipo_Operacao"),
               fdi::textoDI(DataSet, "TIPO_OPERACAO") == QLatin1String("S") ? QStringLiteral("Saida") : QStringLiteral("Entrada"));
    fc::Define(DataSet, QStringLiteral("xStatus_Nota"), fdi::statusNotaDI(fdi::textoDI(DataSet, "STATUS_NOTA")));
    fc::Define(DataSet, QStringLiteral("xValorTotalProdutos"), fdi::valorDI(DataSet, "VALOR_TOTAL_PRODUTOS"));
    fc::Define(DataSet, QStringLiteral("xValorTotalNota"), fdi::valorDI(DataSet, "VALOR_TOTAL_NOTA"));
    const QString s = fdi::textoDI(DataSet, "NFE_SITUACAO");
    // This is the text for a note without a status and also for any code not listed below, so a
    // new status code needs its own branch or it will show as still being typed.
    QString situacao = QStringLiteral("Em digitação");
    if (s == QLatin1String("A")) situacao = QStringLiteral("Autorizada");
    else if (s == QLatin1String("C")) situacao = QStringLiteral("Cancelada");
    else if (s == QLatin1String("R")) situacao = QStringLiteral("Rejeitada");
    else if (s == QLatin1String("I")) situacao = QStringLiteral("Integra txt");
    fc::Define(DataSet, QStringLiteral("xNFe_Situacao"), situacao);
}

// ====================================================================== referenced documents

bool TDMClient2::SelecionaNotasFiscaisRef(int nIDNota, int nIDNotaRef, int nIDEmpresa)
{
    // The values follow the "?" marks, with the company first, although the method receives it
    // last. All three are integers, so a swapped order would raise no error and simply find other
    // rows or none.
    return Seleciona(*cdsNotaFiscal_Referenciada,
                     QStringLiteral("select * from NOTAFISCAL_REFERENCIADA where ID_EMPRESA = ? and ID_NOTA = ? and ID_NOTA_REF = ?"),
                     {nIDEmpresa, nIDNota, nIDNotaRef}, QStringLiteral("Notas Fiscais referenciadas"));
}

bool TDMClient2::SelecionaCupomFiscaisRef(int nIDCupom, int nIDCupomRef, int nIDEmpresa)
{
    // As with the notes, the company goes first in the values to match the text, not the order of
    // the parameters.
    return Seleciona(*cdsCupomFiscal_Referenciado,
                     QStringLiteral("select * from CUPOMFISCAL_REFERENCIADO where ID_EMPRESA = ? and ID_CUPOM = ? "
                                    "and ID_CUPOM_REF = ?"),
                     {nIDEmpresa, nIDCupom, nIDCupomRef}, QStringLiteral("Cupom Fiscais referenciados"));
}

bool TDMClient2::SelecionaNotasFiscaisRefPorID(int nIDNota, int nIDEmpresa)
{
    // Lists all the notes that one note refers to; key, number, series and party come from the
    // referenced note. The joins are inner, so a reference appears only if that note, its supplier
    // and the supplier's municipality are registered. A key 3518 with digit 7 gives "3518-7", and
    // a null in either part makes the whole text null.
    return Seleciona(*cdsConsNotaFiscal_Ref,
                     QStringLiteral("select R.ID_NOTA, R.ID_NOTA_REF, "
                                    "trim(N.CHAVE_ACESSO) || '-' || trim(N.DIGITO_CHAVE_ACESSO) as CHAVE_ACESSO, N.MODELO_NF, "
                                    "F.UF, F.CNPJ, %1 as MESANO, N.NUMERO, N.SERIE from NOTAFISCAL_REFERENCIADA R "
                                    "inner join NOTAFISCAL N on N.ID = R.ID_NOTA_REF "
                                    "inner join FORNECEDOR F on F.ID = N.ID_FORNECEDOR "
                                    "inner join MUNICIPIO M on M.ID = F.ID_MUNICIPIO "
                                    "where R.ID_NOTA = ? and R.ID_EMPRESA = ? order by R.ID_NOTA_REF")
                         .arg(fdi::mesAnoDI(QStringLiteral("N.DATA_EMISSAO"))),
                     {nIDNota, nIDEmpresa}, QStringLiteral("Notas Fiscais referenciadas"));
}

bool TDMClient2::SelecionaCupomFiscaisRefPorID(int nIDCupom, int nIDEmpresa)
{
    // Coupon and client are joined by company as well as by identifier, since the same number can
    // exist in several companies. MODELO_NF is a constant 1, which keeps the field set close to
    // that of the note query. A coupon of 14 November 2019 gives "1911" as MESANO.
    return Seleciona(*cdsConsCupomFiscal_Ref,
                     QStringLiteral("select R.ID_CUPOM, R.ID_CUPOM_REF, "
                                    "trim(C.CHAVE_ACESSO) || '-' || trim(C.DIGITO_CHAVE_ACESSO) as CHAVE_ACESSO, "
                                    "cast(1 as integer) as MODELO_NF, CL.UF, CL.CNPJ, %1 as MESANO, C.NUMERO, C.SERIE "
                                    "from CUPOMFISCAL_REFERENCIADO R "
                                    "inner join CUPOMFISCAL C on C.IDCUPOM = R.ID_CUPOM_REF and C.ID_EMPRESA = R.ID_EMPRESA "
                                    "inner join CLIENTE CL on CL.ID = C.ID_CLIENTE and CL.ID_EMPRESA = C.ID_EMPRESA "
                                    "where R.ID_CUPOM = ? and R.ID_EMPRESA = ? order by R.ID_CUPOM_REF")
                         .arg(fdi::mesAnoDI(QStringLiteral("C.DATA"))),
                     {nIDCupom, nIDEmpresa}, QStringLiteral("Cupom Fiscais referenciados 2"));
}

// ====================================================================== triangular operations

bool TDMClient2::SelecionaNotasFiscalTriangulo(int pID, int pID_Cupom, int pID_Empresa)
{
    // All three conditions must hold, so a row's ID given with another coupon or company selects
    // nothing. Here the values do follow the order of the parameters.
    return Seleciona(*cdsNotaFiscal_Triangulo,
                     QStringLiteral("select * from NOTAFISCAL_TRIANGULO where ID = ? and ID_CUPOMFISCAL = ? and ID_EMPRESA = ?"),
                     {pID, pID_Cupom, pID_Empresa}, QStringLiteral("Seleciona Nota Fiscal Triangulo "));
}

bool TDMClient2::SelecionaConsNotasFiscalTriangulo(int pID_Cupom, int pID_Empresa)
{
    // Lists every triangular row of a coupon with the number and series of its note. A row whose
    // note is not registered under the same company is left out, because the inner join compares
    // both.
    return Seleciona(*cdsConsNF_Triangulo,
                     QStringLiteral("select T.ID, T.ID_EMPRESA, T.ID_CUPOMFISCAL, N.ID as ID_NOTAFISCAL, N.NUMERO, N.SERIE "
                                    "from NOTAFISCAL_TRIANGULO T inner join NOTAFISCAL N on N.ID = T.ID_NOTAFISCAL "
                                    "and N.ID_EMPRESA = T.ID_EMPRESA where T.ID_CUPOMFISCAL = ? and T.ID_EMPRESA = ? order by T.ID"),
                     {pID_Cupom, pID_Empresa}, QStringLiteral("Seleciona Consulta Nota Fiscal Triangulo "));
}

// ====================================================================== NF-e candidates of a period

bool TDMClient2::SelecionarLotesNFe(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlComplCupom,
                                    const SqlFragment& sSqlComplSaida, const QString& sCampoNomeCupom,
                                    const QString& sCampoNomeSaida)
{
    const QString rotulo = QStringLiteral("Lotes NFe.");
    // A column name cannot be bound as a "?", so it is put into the SQL text only after being
    // matched against a fixed list. An empty answer ends the method before cdsLotesNFe is touched,
    // leaving its rows as they were.
    const QString nomeCupom = SqlParametros::ColunaPermitida(sCampoNomeCupom, {QStringLiteral("NOME"), QStringLiteral("RAZAO")}, rotulo);
    if (nomeCupom.isEmpty()) return false;
    // Suppliers have other name columns than clients, so the two parameters cannot be exchanged:
    // RAZAO fits the coupon part and RAZAOSOCIAL the note part.
    const QString nomeSaida = SqlParametros::ColunaPermitida(
        sCampoNomeSaida, {QStringLiteral("NOMEFANTASIA"), QStringLiteral("RAZAOSOCIAL")}, rotulo);
    if (nomeSaida.isEmpty()) return false;
    // The aliases of this first select name the columns of the whole union. The casts give both
    // halves the same text width and decimal scale. Coupon 15 and note 15 can both appear with id
    // 15, so a row is identified by id together with Tipo.
    SqlFragment sql(QStringLiteral("select C.IDCUPOM as id, C.NUMERO, C.SERIE, cast(CL.%1 as varchar(80)) as nome, "
                                   "C.DATA as data_nf, C.ID_CFOP as cfop, cast(C.TOTALBRUTO as decimal(18,4)) as TOTALBRUTO, "
                                   "cast(C.TOTALLIQUIDO as decimal(18,4)) as TOTALLIQUIDO, cast('Venda Cliente' as varchar(20)) as Tipo "
                                   "from CUPOMFISCAL C inner join CLIENTE CL on CL.ID = C.ID_CLIENTE and CL.ID_EMPRESA = C.ID_EMPRESA "
                                   "where C.DATA between ? and ? and C.VALIDADO = 'S' and C.TIPO_OPERACAO = 'C'")
                        .arg(nomeCupom),
                    {dInicio, dFinal});
    // The coupon conditions must be added before the union, where aliases C and CL are valid. The
    // final value order is: both dates, the coupon values, both dates again, the note values.
    sql.append(sSqlComplCupom);
    // Must list the same nine columns in the same order as the first select, since a union pairs
    // them by position. Only outgoing notes with status V enter. A limit to one company is not
    // built into either half and has to come with the two fragments.
    sql.append(SqlFragment(QStringLiteral(" union all select N.ID, N.NUMERO, N.SERIE, cast(F.%1 as varchar(80)), N.DATA_EMISSAO, "
                                          "N.ID_CFOP, cast(N.VALOR_TOTAL_PRODUTOS as decimal(18,4)), "
                                          "cast(N.VALOR_TOTAL_NOTA as decimal(18,4)), cast('Nota Saída' as varchar(20)) "
                                          "from NOTAFISCAL N inner join FORNECEDOR F on F.ID = N.ID_FORNECEDOR "
                                          "where N.TIPO_OPERACAO = 'S' and N.DATA_EMISSAO between ? and ? and N.STATUS_NOTA = 'V'")
                               .arg(nomeSaida),
                           {dInicio, dFinal}));
    sql.append(sSqlComplSaida);
    // Sorts the whole union by its second column, NUMERO, so coupons and notes are mixed by
    // number. It must stay last, after the note conditions, because it applies to both halves.
    sql.append(SqlFragment(QStringLiteral(" order by 2")));
    return Seleciona(*cdsLotesNFe, sql, rotulo);
}
