// Promotions (PROMOCAO with its products, companies and prices per payment-form group)
// and the seasons of products: the selections of the promotion registration, the
// consultations with their calculated prices, the conflict check between promotions, the
// product choice for a promotion and the price lookup of every item a receipt sells.
#include "data/sales/VendasComum.h"
#include "data/ErroBanco.h"

#include "data/SqlParametros.h"
#include "data/LeituraConfirmada.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

#include <QSqlError>
#include <QSqlQuery>

namespace promocao {

namespace vc = vendas_comum;

// Gives the trimmed text of a column, or an empty text when the dataset's current statement does
// not select it. The text functions then take their fallback branch: without COMO_TRATAR_PROMO,
// for example, the row reads "Bônus" instead of failing.
QString Letra(TClientDataSet& d, const char* campo)
{
    TField* f = d.FindField(QString::fromLatin1(campo));
    return f ? f->AsString().trimmed() : QString();
}

// The source columns are fixed, but the calculated fields are spelled differently from one dataset
// to another, so the caller passes their names. A null precoFixo skips the third text, for
// datasets that have no such calculated field.
void Textos(TClientDataSet& d, const char* como, const char* tipo, const char* precoFixo)
{
    vc::Define(d, QString::fromLatin1(como), TDMClient2::TextoComoTratar(Letra(d, "COMO_TRATAR_PROMO")));
    vc::Define(d, QString::fromLatin1(tipo), TDMClient2::TextoTipoAplicacao(Letra(d, "TIPO_APLICACAO_VLTX")));
    if (precoFixo) vc::Define(d, QString::fromLatin1(precoFixo), TDMClient2::TextoPrecoFixo(Letra(d, "PRECO_FIXO")));
}

// xValorTaxa and the final margin over the product's cost.
void Precos(TClientDataSet& d, const char* margem)
{
    Money valor;
    // This runs for every row being calculated, so a missing column or a failing conversion must
    // not leave the handler as an exception. Both end in the same catch, which puts a visible
    // marker in place of the price.
    try {
        // The columns are tested first and a missing one is turned into an exception, so that it
        // yields the marker and not a price worked out from absent data.
        if (!d.FindField(QStringLiteral("PRVENDA")) || !d.FindField(QStringLiteral("VALOR_TAXA_PROMO")))
            throw std::runtime_error("campos");
        valor = TDMClient2::ValorTaxaPromocao(Letra(d, "TIPO_APLICACAO_VLTX"), vc::ValorCampo(d, QStringLiteral("PRVENDA")),
                                              vc::ValorCampo(d, QStringLiteral("VALOR_TAXA_PROMO")));
    } catch (const std::exception&) {
        // A price of -0.01 tells the user that the row could not be calculated. The margin below
        // is then computed from this marker too, so it means nothing on such a row.
        valor = Money::parse(QStringLiteral("-0.01"));
    }
    vc::DefineValor(d, QStringLiteral("xValorTaxa"), valor);
    vc::DefineValor(d, QString::fromLatin1(margem), vc::Margem(valor, vc::ValorCampo(d, QStringLiteral("PRCUSTO"))));
}

// Declares the text fields that Textos fills, under the same names. The width of 20 holds the
// longest text in use, "Desc.Direto" with 11 characters; a longer text needs a wider field.
void CamposTexto(TClientDataSet* ds, std::initializer_list<const char*> nomes)
{
    for (const char* n : nomes) ds->AddCalcField(QString::fromLatin1(n), TFieldType::ftString, 20);
}

// Declares the two fields that Precos fills. The margin's name must be given to both functions
// with the same spelling, because the datasets do not agree on it.
void CamposPreco(TClientDataSet* ds, const char* margem)
{
    ds->AddCalcField(QStringLiteral("xValorTaxa"), TFieldType::ftBCD).SetDisplayFormat(QStringLiteral("#,##0.00"));
    ds->AddCalcField(QString::fromLatin1(margem), TFieldType::ftBCD).SetDisplayFormat(QStringLiteral("0.00"));
}

// Brand, sector, subsector and season of the promotion's header, with their descriptions.
const QString kClassificacao = QStringLiteral(
    "P.ID_PRODUTO_MARCA, M.DESCRICAO as Descr_Marca_Produto, P.ID_PRODUTO_SETOR, S.DESCRICAO as Descr_Setor_Produto, "
    "P.ID_PRODUTO_SUBSETOR, SS.DESCRICAO as Descr_SubSetor_Produto, P.ID_PRODUTO_ESTACAO, "
    "ES.DESCRICAO as Descr_Estacao_Produto, P.DT_ENTRADAEST_INICIO, P.DT_ENTRADAEST_FIM, P.DT_INICIO_PROMO, P.DT_FIM_PROMO, "
    "P.NOME_PROMOCAO, P.TIPO_APLICACAO_VLTX, P.COMO_TRATAR_PROMO, P.DATA_ALT");
// Left joins, because a promotion may leave any of these criteria empty and must still be listed.
// A subsector is identified only together with its sector, hence the two conditions on SS. The
// aliases M, S, SS and ES are taken in every statement that includes this text, and the promotion
// must be P.
const QString kJuncoesClassificacao = QStringLiteral(
    " left join PRODUTO_MARCA M on M.ID = P.ID_PRODUTO_MARCA"
    " left join PRODUTOSETOR S on S.IDSETOR = P.ID_PRODUTO_SETOR"
    " left join PRODUTOSUBSETOR SS on SS.IDSETOR = P.ID_PRODUTO_SETOR and SS.IDSUBSETOR = P.ID_PRODUTO_SUBSETOR"
    " left join PRODUTO_ESTACAO ES on ES.ID = P.ID_PRODUTO_ESTACAO");

// The other promotions that conflict with promotion `id` (see Consulta_Conflitos_Promocao_Item).
SqlFragment Conflitos(const QString& colunas, int id, const QList<int>& grupos, const QList<int>& empresas,
                      const SqlFragment& compl_)
{
    // The joins multiply: a conflicting promotion gives one row for each combination of shared
    // product, chosen payment group and chosen company. The values are bound by position, so the
    // fragments must be appended in the order of their placeholders: id, groups, companies, id
    // again, groups again, then those of compl_.
    SqlFragment sql(QStringLiteral("select ") + colunas
                        + QStringLiteral(" from PROMOCAO P"
                                         " inner join PROMOCAO_ITEM PI on PI.ID_PROMOCAO = P.ID"
                                         " inner join PRODUTO PR on PR.ID = PI.ID_PRODUTO"
                                         " inner join PROMOCAO_PRECO PP on PP.ID_PROMOCAO = P.ID"
                                         " inner join FORMAPAGAMENTO_GRUPO G on G.ID = PP.ID_FORMAPAGAMENTO_GRUPO"
                                         " inner join PROMOCAO_EMPRESA PE on PE.ID_PROMOCAO = P.ID"
                                         " inner join EMPRESA E on E.ID = PE.ID_EMPRESA")
                        + kJuncoesClassificacao + QStringLiteral(" where P.ID <> ? and "),
                    {id});
    sql.append(SqlParametros::ListaIDs(QStringLiteral("PP.ID_FORMAPAGAMENTO_GRUPO"), grupos));
    sql.append(SqlFragment(QStringLiteral(" and ")));
    sql.append(SqlParametros::ListaIDs(QStringLiteral("PE.ID_EMPRESA"), empresas));
    // Only products whose last stock entry lies within the other promotion's entry period count,
    // both ends included. A null in any of these dates makes the comparison untrue and drops the
    // row.
    sql.append(SqlFragment(QStringLiteral(" and PR.DT_ULTIMA_ENTRADA >= P.DT_ENTRADAEST_INICIO "
                                          "and PR.DT_ULTIMA_ENTRADA <= P.DT_ENTRADAEST_FIM "
                                          "and PI.ID_PRODUTO in (select PI2.ID_PRODUTO from PROMOCAO_ITEM PI2 "
                                          "inner join PROMOCAO_PRECO PP2 on PP2.ID_PROMOCAO = PI2.ID_PROMOCAO "
                                          "where PI2.ID_PROMOCAO = ? and "),
                           {id}));
    // The promotion's own side is read from its stored rows. The subquery returns its products
    // only if it has a stored price for at least one of the chosen groups; with none, no conflict
    // is found.
    sql.append(SqlParametros::ListaIDs(QStringLiteral("PP2.ID_FORMAPAGAMENTO_GRUPO"), grupos));
    sql.append(SqlFragment(QStringLiteral(")")));
    // The caller's complement lands right after the closing parenthesis, at the level of the outer
    // where, so it has to bring its own leading space and "and". It can use the aliases of the
    // outer statement.
    return sql + compl_;
}

// The products for a promotion: brand, the current company's stock row with its sector
// and subsector, and the season.
SqlFragment ProdutosParaPromocao(const QString& colunas, int empresa, const SqlFragment& where)
{
    // The company's placeholder sits in the joins, ahead of the caller's conditions, so its value
    // must come before theirs. The joins are inner: a product lacking a brand, a season, or a
    // stock row with sector and subsector in this company is not offered. The "1=1" lets the
    // caller's text begin with "and" or be empty.
    return SqlFragment(QStringLiteral("select ") + colunas
                           + QStringLiteral(" from PRODUTO PR"
                                            " inner join PRODUTO_MARCA M on M.ID = PR.ID_PRODUTO_MARCA"
                                            " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = PR.ID and PE.ID_EMPRESA = ?"
                                            " inner join PRODUTOSETOR S on S.IDSETOR = PE.ID_PRODUTOSETOR"
                                            " inner join PRODUTOSUBSETOR SS on SS.IDSETOR = PE.ID_PRODUTOSETOR"
                                            " and SS.IDSUBSETOR = PE.ID_PRODUTOSUBSETOR"
                                            " inner join PRODUTO_ESTACAO ES on ES.ID = PR.ID_ESTACAO where 1=1 "),
                       {empresa})
           + where;
}

// Picks a single promotion when several cover the same product, company and payment group: the one
// that started last and, on equal starts, the one with the higher ID. With one started on the 1st
// and another on the 10th, both valid on the 15th, the second wins. A null EXCLUIDO counts as not
// excluded. Verificar_Promocao_Venda binds the five placeholders and reads the three columns by
// position, so their order must not change alone.
const QString kPromocaoEmVigor = QStringLiteral(
    "select first 1 PP.VALOR_TAXA_PROMO, P.TIPO_APLICACAO_VLTX, P.COMO_TRATAR_PROMO from PROMOCAO_ITEM PI"
    " inner join PROMOCAO P on P.ID = PI.ID_PROMOCAO"
    " inner join PROMOCAO_EMPRESA PE on PE.ID_PROMOCAO = P.ID and PE.ID_EMPRESA = ?"
    " inner join PROMOCAO_PRECO PP on PP.ID_PROMOCAO = P.ID and PP.ID_FORMAPAGAMENTO_GRUPO = ?"
    " where PI.ID_PRODUTO = ? and P.DT_INICIO_PROMO <= ? and P.DT_FIM_PROMO >= ?"
    " and coalesce(P.EXCLUIDO, 'N') <> 'S'"
    " order by P.DT_INICIO_PROMO desc, P.ID desc");

}  // namespace promocao

// The price lookup's statement, prepared once for the transaction active on the connection.
struct TDMClient2::TConsultaPreparada {
    QSqlQuery q;
    quint64 serie = 0;  // the transaction it was prepared in (TTransacao::Serie)
    // While false, the next lookup inside a transaction prepares the statement again. It is
    // cleared when the transaction ends and after a failed lookup.
    bool preparada = false;
};

namespace vc = vendas_comum;
namespace pr = promocao;

// ====================================================================== datasets

void TDMClient2::criaDataSetsPromocao()
{
    // The registration datasets start on a key of -1, which gives them their columns without
    // loading a promotion. The Seleciona_ methods replace this statement with the one for the
    // wanted ID.
    cdsPromocao = AddDataSet(QStringLiteral("cdsPromocao"), QStringLiteral("select * from PROMOCAO where ID = -1"));
    pr::CamposTexto(cdsPromocao, {"xComo_Tratar", "xTipo_Aplicacao"});
    cdsPromocao->OnCalcFields = [](TClientDataSet& d) { pr::Textos(d, "xComo_Tratar", "xTipo_Aplicacao", nullptr); };
    cdsPromocao_Item = AddDataSet(QStringLiteral("cdsPromocao_Item"),
                                  QStringLiteral("select * from PROMOCAO_ITEM where ID_PROMOCAO = -1"));
    cdsPromocao_Empresa = AddDataSet(QStringLiteral("cdsPromocao_Empresa"),
                                     QStringLiteral("select * from PROMOCAO_EMPRESA where ID_PROMOCAO = -1"));
    cdsPromocao_Preco = AddDataSet(QStringLiteral("cdsPromocao_Preco"),
                                   QStringLiteral("select * from PROMOCAO_PRECO where ID_PROMOCAO = -1"));
    {
        // The lookup calculations are gathered in this list and then moved into the dataset in one
        // go, so any further lookup has to be added before instalaCalculos.
        std::vector<std::function<void(TClientDataSet&)>> calculos;
        dmestoque::adicionaLookup(*cdsPromocao_Preco, server_, QStringLiteral("xLookupFormaGrupo"),
                                  QStringLiteral("ID_FORMAPAGAMENTO_GRUPO"),
                                  QStringLiteral("select DESCRICAO from FORMAPAGAMENTO_GRUPO where ID = ?"), calculos);
        dmestoque::instalaCalculos(*cdsPromocao_Preco, std::move(calculos));
    }
    // Stamps the price row with the time at which its editing begins, not the time at which it is
    // saved.
    cdsPromocao_Preco->AfterEdit = [](TClientDataSet& d) { vc::Define(d, QStringLiteral("DATA_ALT"), Clock::Now()); };
    cdsProduto_Estacao = AddDataSet(QStringLiteral("cdsProduto_Estacao"),
                                    QStringLiteral("select * from PRODUTO_ESTACAO where ID = -1"));

    // The consultation datasets get no statement here; each Consulta_ method supplies one. Their
    // calculated fields are declared now so that they exist before the first opening.
    cdsConsulta_Promocao = AddDataSet(QStringLiteral("cdsConsulta_Promocao"));
    pr::CamposTexto(cdsConsulta_Promocao, {"xComo_Tratar_Promo", "xTipo_Aplicacao_VLTX", "xPrecoFixo"});
    cdsConsulta_Promocao->OnCalcFields = [](TClientDataSet& d) {
        pr::Textos(d, "xComo_Tratar_Promo", "xTipo_Aplicacao_VLTX", "xPrecoFixo");
    };
    cdsConsulta_Promocao_Item = AddDataSet(QStringLiteral("cdsConsulta_Promocao_Item"));
    pr::CamposTexto(cdsConsulta_Promocao_Item, {"xComo_Tratar_Promo", "xTipo_Aplicacao_VLTX"});
    pr::CamposPreco(cdsConsulta_Promocao_Item, "xMargemFinal");
    cdsConsulta_Promocao_Item->OnCalcFields = [](TClientDataSet& d) {
        pr::Textos(d, "xComo_Tratar_Promo", "xTipo_Aplicacao_VLTX", nullptr);
        pr::Precos(d, "xMargemFinal");
    };
    cdsConsulta_Conflitos_Promocao = AddDataSet(QStringLiteral("cdsConsulta_Conflitos_Promocao"));
    pr::CamposTexto(cdsConsulta_Conflitos_Promocao, {"xComo_Tratar_Promo", "xTipo_Aplicacao_VLTX", "xPrecoFixo"});
    // The margin field is written with a small "f" here, unlike in cdsConsulta_Promocao_Item. The
    // handler below must use the same spelling.
    pr::CamposPreco(cdsConsulta_Conflitos_Promocao, "xMargemfinal");
    cdsConsulta_Conflitos_Promocao->OnCalcFields = [](TClientDataSet& d) {
        pr::Textos(d, "xComo_Tratar_Promo", "xTipo_Aplicacao_VLTX", "xPrecoFixo");
        pr::Precos(d, "xMargemfinal");
    };
    // This dataset has no calculated fields and is filled only by
    // Consulta_Conflitos_Promocao_ItemSDS, so a check can run without disturbing the conflict rows
    // on display in the other dataset.
    sdsConflito_Promocao = new TClientDataSet(QStringLiteral("sdsConflito_Promocao"), this);
    sdsConflito_Promocao->SetProvider(server_->Provider(QStringLiteral("sdsConflito_Promocao")));
    // Held by a shared pointer so that the callback registered for the end of a transaction can
    // watch it weakly. It must exist before the first Verificar_Promocao_Venda, which dereferences
    // it without a test.
    promocaoVenda_ = std::make_shared<TConsultaPreparada>();
}

QString TDMClient2::TextoComoTratar(const QString& letra)
{
    // Every letter other than "D", an empty one included, reads as a bonus.
    return letra.trimmed() == QLatin1String("D") ? QStringLiteral("Desc.Direto") : QStringLiteral("Bônus");
}

QString TDMClient2::TextoTipoAplicacao(const QString& letra)
{
    // Every letter other than "V" reads as a percentage, the same split that ValorTaxaPromocao
    // uses for the calculation.
    return letra.trimmed() == QLatin1String("V") ? QStringLiteral("Valor") : QStringLiteral("Percentual");
}

QString TDMClient2::TextoPrecoFixo(const QString& letra)
{
    // Only "S" marks a fixed price; an empty or absent letter reads as an ordinary promotion.
    return letra.trimmed() == QLatin1String("S") ? QStringLiteral("Preço Fixo") : QStringLiteral("Promoção");
}

Money TDMClient2::ValorTaxaPromocao(const QString& tipo, Money prVenda, Money valorTaxa)
{
    if (tipo.trimmed() == QLatin1String("V")) return prVenda;
    // The rate is a percentage taken off the sale price. Multiplying before dividing keeps the
    // rounding to the end: 19.99 at 10 gives 199.90, then 1.999, and 17.991 is rounded to 17.99.
    // Halves go away from zero. A rate above 100 would give a negative price, as nothing limits it
    // here.
    return (prVenda - prVenda.mul(valorTaxa, Rounding::HalfAwayFromZero).div(Money(100), Rounding::HalfAwayFromZero))
        .rounded(2, Rounding::HalfAwayFromZero);
}

// ====================================================================== selections

bool TDMClient2::Seleciona_PromocaoID(int iID)
{
    return Seleciona(*cdsPromocao, QStringLiteral("select * from PROMOCAO where ID = ?"), {iID},
                     QStringLiteral("Seleciona ID Promoção"));
}

bool TDMClient2::Seleciona_Promocao_EmpresaID(int iID_Promocao)
{
    return Seleciona(*cdsPromocao_Empresa, QStringLiteral("select * from PROMOCAO_EMPRESA where ID_PROMOCAO = ?"),
                     {iID_Promocao}, QStringLiteral("Seleciona ID Promoção Empresas"));
}

bool TDMClient2::Seleciona_Promocao_ItemID(int iID_Promocao)
{
    return Seleciona(*cdsPromocao_Item, QStringLiteral("select * from PROMOCAO_ITEM where ID_PROMOCAO = ?"), {iID_Promocao},
                     QStringLiteral("Seleciona ID Promoção Itens"));
}

bool TDMClient2::Seleciona_Promocao_PrecoID(int iID_Promocao)
{
    // The lookup state is cleared before the new rows are loaded, so that their payment group
    // descriptions do not come from the previous promotion's lookups.
    dmestoque::limpaLookups(*cdsPromocao_Preco);
    return Seleciona(*cdsPromocao_Preco, QStringLiteral("select * from PROMOCAO_PRECO where ID_PROMOCAO = ?"), {iID_Promocao},
                     QStringLiteral("Seleciona ID Promoção Preços xxx"));
}

bool TDMClient2::Consulta_Promocao(const SqlFragment& sWhereTexto, const SqlFragment& sOrdem)
{
    // Keeps the bound controls switched off until the method returns, on success and on failure
    // alike, so the screen does not follow the reload row by row.
    vc::ControlesDesligados controles(*cdsConsulta_Promocao);
    // One row per promotion and company: a promotion valid in three companies appears three times,
    // and one without companies does not appear. The product comes by a left join because the
    // header may have none. sWhereTexto must begin with "and", and sOrdem must bring its own
    // "order by".
    return Seleciona(*cdsConsulta_Promocao,
                     SqlFragment(QStringLiteral("select P.ID, P.PRECO_FIXO, P.ID_PRODUTO, PR.DESCRICAOLONGA as Descr_Produto, "
                                                "PE.ID_EMPRESA, E.NOMEFANTASIA, E.RAZAOSOCIAL, ")
                                 + pr::kClassificacao
                                 + QStringLiteral(" from PROMOCAO P inner join PROMOCAO_EMPRESA PE on PE.ID_PROMOCAO = P.ID"
                                                  " inner join EMPRESA E on E.ID = PE.ID_EMPRESA"
                                                  " left join PRODUTO PR on PR.ID = P.ID_PRODUTO")
                                 + pr::kJuncoesClassificacao + QStringLiteral(" Where 1=1 "))
                         + sWhereTexto + sOrdem,
                     QStringLiteral("Consulta Promoções"));
}

bool TDMClient2::Consulta_Promocao_Empresa(int iID_Promocao)
{
    // The rows go to a scratch dataset that Produtos_Inserir_Promocao_Item also fills. Read them
    // before calling that method, which replaces them.
    return AbreRascunho(*sds_Exec_2Camadas,
                        SqlFragment(QStringLiteral("select PE.ID_EMPRESA, PE.ID_PROMOCAO, E.NOMEFANTASIA, E.RAZAOSOCIAL "
                                                   "from PROMOCAO_EMPRESA PE inner join EMPRESA E on E.ID = PE.ID_EMPRESA "
                                                   "where PE.ID_PROMOCAO = ? order by PE.ID_EMPRESA"),
                                    {iID_Promocao}),
                        QStringLiteral("Promoção/Empresa - Agrupar"));
}

bool TDMClient2::Consulta_Promocao_Item(const SqlFragment& sWhereTexto)
{
    TClientDataSet& ds = *cdsConsulta_Promocao_Item;
    vc::ControlesDesligados controles(ds);
    // A filter left over from the previous consultation would hide rows of the new one.
    ds.SetFiltered(false);
    // One row for each combination of product, company and payment group: 2 products, 3 companies
    // and 2 groups give 12 rows. Callers that count or add up products must allow for the
    // repetition. The ordering is appended here, so sWhereTexto may hold conditions only.
    return Seleciona(ds,
                     SqlFragment(QStringLiteral("select P.ID, PI.ID_PRODUTO, PR.DESCRICAOLONGA, PR.PRVENDA, PR.PRCOMPRA, "
                                                "PR.PRCUSTO, PR.CODBAR, PP.ID_FORMAPAGAMENTO_GRUPO, "
                                                "G.DESCRICAO as Descr_Forma_Pagamento, PP.VALOR_TAXA_PROMO, P.PRECO_FIXO, "
                                                "PE.ID_EMPRESA, E.NOMEFANTASIA, E.RAZAOSOCIAL, ")
                                 + pr::kClassificacao
                                 + QStringLiteral(" from PROMOCAO P"
                                                  " inner join PROMOCAO_ITEM PI on PI.ID_PROMOCAO = P.ID"
                                                  " inner join PRODUTO PR on PR.ID = PI.ID_PRODUTO"
                                                  " inner join PROMOCAO_EMPRESA PE on PE.ID_PROMOCAO = P.ID"
                                                  " inner join EMPRESA E on E.ID = PE.ID_EMPRESA"
                                                  " inner join PROMOCAO_PRECO PP on PP.ID_PROMOCAO = P.ID"
                                                  " inner join FORMAPAGAMENTO_GRUPO G on G.ID = PP.ID_FORMAPAGAMENTO_GRUPO")
                                 + pr::kJuncoesClassificacao + QStringLiteral(" Where 1=1 "))
                         + sWhereTexto + SqlFragment(QStringLiteral(" order by PI.ID_PRODUTO")),
                     QStringLiteral("Consulta Promoções e Itens"));
}

int TDMClient2::Consulta_Promocao_Item_Count(int idPromocao)
{
    const QVariant v = ConsultaValor(QStringLiteral("select count(*) from PROMOCAO_ITEM where ID_PROMOCAO = ?"), {idPromocao},
                                     QStringLiteral("Contar Item Promoção"));
    // A count returns a number even for no rows, so a null means that no value was obtained. It
    // becomes 0, which the caller cannot tell from an empty promotion.
    return v.isNull() ? 0 : v.toInt();
}

bool TDMClient2::Consulta_Promocao_Item_PrecoFixo(int idPromocao)
{
    // Uses the other scratch dataset, so these products can stay open alongside the rows of
    // Consulta_Promocao_Empresa or Produtos_Inserir_Promocao_Item.
    return AbreRascunho(*sds_Con_2Camadas,
                        SqlFragment(QStringLiteral("select PI.ID_PRODUTO, PR.CODBAR, PR.DT_ULTIMA_ENTRADA from PROMOCAO_ITEM PI "
                                                   "inner join PRODUTO PR on PR.ID = PI.ID_PRODUTO where PI.ID_PROMOCAO = ?"),
                                    {idPromocao}),
                        QStringLiteral("Preço Fixo Item Promoção"));
}

bool TDMClient2::Consulta_Conflitos_Promocao_Item(int iID_Promocao, const QList<int>& sListaFormaPagamento,
                                                  const QList<int>& sListaEmpresa, const SqlFragment& sWhereTexto)
{
    TClientDataSet& ds = *cdsConsulta_Conflitos_Promocao;
    vc::ControlesDesligados controles(ds);
    ds.SetFiltered(false);
    // Shares its conditions with Consulta_Conflitos_Promocao_ItemSDS through pr::Conflitos, so for
    // the same arguments what is shown and what is checked follow one rule. The extra columns
    // serve the display and the calculated prices. The ordering puts the rivals for one product
    // and payment group next to each other.
    return Seleciona(
        ds,
        pr::Conflitos(QStringLiteral("P.ID, P.PRECO_FIXO, PE.ID_EMPRESA, E.NOMEFANTASIA, E.RAZAOSOCIAL, PI.ID_PRODUTO, "
                                     "PR.DESCRICAOLONGA, PR.PRVENDA, PR.PRCOMPRA, PR.PRCUSTO, PR.CODBAR, PR.DT_ULTIMA_ENTRADA, "
                                     "PP.ID_FORMAPAGAMENTO_GRUPO, G.DESCRICAO as Descr_Forma_Pagamento, PP.VALOR_TAXA_PROMO, ")
                          + pr::kClassificacao,
                      iID_Promocao, sListaFormaPagamento, sListaEmpresa, sWhereTexto)
            + SqlFragment(QStringLiteral(" order by PI.ID_PRODUTO, PP.ID_FORMAPAGAMENTO_GRUPO, P.NOME_PROMOCAO")),
        QStringLiteral("Consulta Conflitos Promoções e Itens"));
}

bool TDMClient2::Consulta_Conflitos_Promocao_ItemSDS(int iID_Promocao, const QList<int>& sListaFormaPagamento,
                                                     const QList<int>& sListaEmpresa, const SqlFragment& sWhereTexto)
{
    // Finds the conflicts by the same conditions as Consulta_Conflitos_Promocao_Item, but with
    // fewer columns, no calculated fields and no defined row order.
    return AbreRascunho(
        *sdsConflito_Promocao,
        pr::Conflitos(QStringLiteral("P.ID, PE.ID_EMPRESA, PI.ID_PRODUTO, PP.ID_FORMAPAGAMENTO_GRUPO, P.ID_PRODUTO_MARCA, "
                                     "P.ID_PRODUTO_SETOR, P.ID_PRODUTO_SUBSETOR, P.DT_ENTRADAEST_INICIO, P.DT_ENTRADAEST_FIM, "
                                     "P.DT_INICIO_PROMO, P.DT_FIM_PROMO, P.NOME_PROMOCAO, P.TIPO_APLICACAO_VLTX"),
                      iID_Promocao, sListaFormaPagamento, sListaEmpresa, sWhereTexto),
        QStringLiteral("Conflitos Promoções e Itens (SDS)"));
}

// Counts the matching products first, then opens them in sds_Exec_2Camadas and returns the count.
// A result of 0 covers no product, a failed count and a failed opening.
int TDMClient2::Produtos_Inserir_Promocao_Item(const SqlFragment& sWhereTexto)
{
    const QString rotulo = QStringLiteral("Consulta Produtos para inserir na promoção/Itens");
    // Without the main data module the company is 0, and the stock join then matches only rows
    // stored under that number.
    const int empresa = main_ ? main_->idEmpresa_DM : 0;
    int total = 0;
    {
        HourglassCursor cursor;
        try {
            // The count and the later opening are built from the same joins, company and
            // conditions, so a change to the choice of products belongs in ProdutosParaPromocao,
            // where it reaches both.
            const SqlFragment sql = pr::ProdutosParaPromocao(QStringLiteral("count(*)"), empresa, sWhereTexto);
            QSqlQuery q(server_->Conexao());
            q.setForwardOnly(true);
            if (!q.prepare(sql.sql)) vc::Falha(q);
            for (const QVariant& v : sql.values) q.addBindValue(v);
            if (!q.exec()) vc::Falha(q);
            total = q.next() ? q.value(0).toInt() : 0;
        } catch (const EKorva& e) {
            // The normal cursor has to come back before the message, which waits for the user
            // while this block, and with it the hourglass, is still alive.
            cursor.restore();
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Erro SQL Count---\"%1\":").arg(rotulo) + QLatin1Char('\n') + ErroBanco::ParaUsuario(e));
            return 0;
        }
    }
    // The scratch dataset is not opened in this case and may still hold rows of an earlier use, so
    // the caller must go by the returned number before reading it.
    if (total == 0) return 0;
    if (!AbreRascunho(*sds_Exec_2Camadas, pr::ProdutosParaPromocao(QStringLiteral("PR.ID, PR.CODBAR"), empresa, sWhereTexto),
                      rotulo))
        return 0;
    // The number comes from the first statement, not from the rows just opened; it serves to
    // announce or to show progress, while the dataset itself decides where the reading ends.
    return total;
}

// Looks up the promotion in force for one item being sold. It returns true only when one is found;
// false stands both for no promotion and for an error, which has by then been shown to the user.
bool TDMClient2::Verificar_Promocao_Venda(int iID_Empresa, int iID_Produto, int iID_FormaPagamento_grupo,
                                          Money& dValorTaxa, QString& sTipoValorTaxa, QString& sComoTratarPromo)
{
    // The results are cleared before anything can fail, so a false return never leaves the
    // previous item's promotion in the caller's variables.
    dValorTaxa = Money();
    sTipoValorTaxa.clear();
    sComoTratarPromo.clear();
    const QString& sql = promocao::kPromocaoEmVigor;
    // One moment for both ends of the validity.
    const QDateTime agora = Clock::Now();
    QSqlDatabase db = server_->Conexao();
    // Replaces the given query with a fresh one on this connection, which also discards its
    // earlier error and bindings. The options are set before the statement runs, as they govern
    // how its rows are fetched.
    auto prepara = [&](QSqlQuery& q) {
        q = QSqlQuery(db);
        q.setForwardOnly(true);
        // Makes the driver hand over numerics as text, so that Money::parse receives the exact
        // decimal digits of the rate instead of a rounded double.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        return q.prepare(sql);
    };
    // Inside a transaction the statement is prepared once and serves every item until the
    // transaction ends; outside one a statement kept on the connection reads, at each
    // lookup, what this and the other stations committed by then.
    QSqlQuery avulsa;
    // Points at whichever statement is in use, so that binding, error handling and reading below
    // are written once. It must never stay on a statement that has been released.
    QSqlQuery* q = &avulsa;
    bool ok = true;
    bool mantida = false;  // the statement kept outside a transaction
    if (TTransacao::Ativa(db)) {
        TConsultaPreparada& c = *promocaoVenda_;
        const quint64 serie = TTransacao::Serie(db);
        // The number of the transaction is compared as well as the flag, so a statement prepared
        // in an earlier transaction is not reused in the current one.
        if (!c.preparada || c.serie != serie) {
            c.preparada = prepara(c.q);
            c.serie = serie;
            // The callback is registered only after a successful preparation. After a failed one
            // the flag stays false and the next item tries again.
            if (c.preparada) {
                // The callback may run after this data module is gone. The weak pointer lets it
                // notice that and do nothing, and it does not keep the query alive.
                std::weak_ptr<TConsultaPreparada> fraca = promocaoVenda_;
                TTransacao::AoTerminar(db, [fraca] {
                    if (auto p = fraca.lock()) {
                        p->preparada = false;
                        // Assigning an empty query gives up the prepared statement along with the
                        // transaction it belonged to.
                        p->q = QSqlQuery();
                    }
                });
            }
        }
        q = &c.q;
        ok = c.preparada;
    } else if (QSqlQuery* lida = leitura_confirmada::Leitura(db, sql)) {
        q = lida;
        mantida = true;
    } else {
        ok = prepara(avulsa);
    }
    auto executa = [&] {
        // The positions follow the placeholders of kPromocaoEmVigor: company, payment group,
        // product, then the moment for the start and for the end. Note that the group comes before
        // the product, unlike in this method's parameters.
        q->bindValue(0, iID_Empresa);
        q->bindValue(1, iID_FormaPagamento_grupo);
        q->bindValue(2, iID_Produto);
        q->bindValue(3, agora);
        q->bindValue(4, agora);
        return q->exec();
    };
    if (ok) ok = executa();
    // Only a kept statement gets a second attempt. A failure inside a transaction goes straight to
    // the error below, since the lookup must not leave that transaction.
    if (!ok && mantida) {
        // A kept statement that fails (its connection was lost) is dropped; the lookup runs
        // again on a statement of its own, which reports the error.
        leitura_confirmada::Libera(db.connectionName());
        // q still points at the statement just released, so it is moved to avulsa before anything
        // else uses it. This also makes lastError below describe the second attempt.
        q = &avulsa;
        ok = prepara(avulsa) && executa();
    }
    if (!ok) {
        const QSqlError e = q->lastError();
        // Makes the next lookup inside the transaction prepare again instead of relying on a
        // statement that has just failed.
        promocaoVenda_->preparada = false;
        MostraErroSQL(QStringLiteral("Verificar Promoção para o Item da Venda."),
                      e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText());
        return false;
    }
    const bool achou = q->next();
    if (achou) {
        // A null rate becomes zero, yet the method still returns true, because the promotion
        // itself was found.
        dValorTaxa = q->value(0).isNull() ? Money() : Money::parse(q->value(0).toString());
        sTipoValorTaxa = q->value(1).toString().trimmed();
        sComoTratarPromo = q->value(2).toString().trimmed();
    }
    // Closes the cursor but keeps the statement prepared for the next item. The values have to be
    // copied out before this point.
    q->finish();
    return achou;
}

QString TDMClient2::Verifica_Item_Promocao_Barra(const QString& sCodBarra, int idPromocao)
{
    const QVariant v = ConsultaValor(QStringLiteral("select PR.DESCRICAOLONGA from PRODUTO PR inner join PROMOCAO_ITEM PI "
                                                    "on PI.ID_PRODUTO = PR.ID where PR.CODBAR = ? and PI.ID_PROMOCAO = ?"),
                                     {sCodBarra, idPromocao}, QStringLiteral("Verifica Item Promoção por Código Barra"));
    // An empty text means that no product with this barcode is in the promotion; otherwise the
    // caller gets the description, ready to show in a message.
    return v.isNull() ? QString() : v.toString().trimmed();
}
