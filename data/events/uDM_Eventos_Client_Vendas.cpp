// The older event sales of the events data module: their datasets, listings, period
// selections and the clean-up of a sale's receivables, cheques, items and payments.
#include "data/events/uDM_Eventos_Client.h"

#include "data/ExclusaoAuditada.h"
#include "data/SqlParametros.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetProvider.h"

namespace evv {

// Short aliases for the calculated-column declarations below. N is more than a type name:
// Calculado tests for it to decide where a column's size goes, so an amount column has to be
// declared with N.
constexpr TFieldType N = TFieldType::ftBCD;
constexpr TFieldType I = TFieldType::ftInteger;
constexpr TFieldType C = TFieldType::ftString;

// Adds a calculated column to ds. It only declares the column; the value comes from the dataset's
// OnCalcFields handler, which must write to the same name. The label and the format are read as
// UTF-8 because labels such as "Qtd. Peças" carry accents.
TField& Calculado(TClientDataSet& ds, const char* nome, TFieldType tipo, int tamanho, const char* rotulo = "", const char* formato = "")
{
    TFieldDef d;
    d.name = QString::fromLatin1(nome);
    d.type = tipo;
    d.kind = TFieldKind::fkCalculated;
    // The same argument means two things: N with 2 sets a precision of 2, while C with 60 sets a
    // size of 60. Integer columns pass 0.
    if (tipo == N) d.precision = tamanho;
    else d.size = tamanho;
    d.displayLabel = QString::fromUtf8(rotulo);
    d.displayFormat = QString::fromUtf8(formato);
    return ds.AddField(d);
}

// The field's value as an exact amount; empty when the field is missing or empty.
bool Valor(TClientDataSet& ds, const char* campo, Money& m)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    // A missing column and an empty one give the same answer, and m keeps what it held before the
    // call. ValorOuZero and the handlers below depend on that.
    if (!f || f->IsNull()) return false;
    m = f->AsMoney();
    return true;
}

// Ignores Valor's answer on purpose: when there is no amount, m stays as it was
// default-constructed and is returned that way. Use it for sums, where an empty part must not
// blank the total; use Valor or Copia where empty has to stay distinct from zero.
Money ValorOuZero(TClientDataSet& ds, const char* campo)
{
    Money m;
    Valor(ds, campo, m);
    return m;
}

// Writes by name and does nothing when the dataset lacks the column, so a handler can run on
// queries with different columns. The reverse of this is that a mistyped name raises no error and
// just leaves the column unfilled.
void Poe(TClientDataSet& ds, const char* campo, const QVariant& v)
{
    if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetValue(v);
}

void PoeDinheiro(TClientDataSet& ds, const char* campo, const Money& m)
{
    if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetAsMoney(m);
}

// Carries an amount into a calculated column and keeps "no value" as no value: an empty origem
// clears destino instead of showing 0.00.
void Copia(TClientDataSet& ds, const char* destino, const char* origem)
{
    Money m;
    if (Valor(ds, origem, m)) PoeDinheiro(ds, destino, m);
    else Poe(ds, destino, QVariant());
}

// Missing, empty and a stored 0 all come back as 0. Where the difference matters, as for
// xQuantidadePecas, the field itself has to be tested.
int Inteiro(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Missing or empty gives an empty string, so comparisons and audit texts need no null check of
// their own.
QString Texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The date columns a caller may name for the period (bare names mean the sale's columns).
QString ColunaData(const QString& sCampoData, const QString& rotina)
{
    // A column name cannot be bound to a "?" like a value; it is put into the SQL as text. That is
    // why only names from this list may pass, and a new period column has to be added here first.
    static const QStringList permitidas{QStringLiteral("EV.DATA_EVENTO"), QStringLiteral("EV.DATA")};
    QString nome = sCampoData.trimmed().toUpper();
    // " data_evento " becomes "EV.DATA_EVENTO". A name that already has a dot keeps its prefix, so
    // "C.DATA" does not match the list.
    if (!nome.contains(QLatin1Char('.'))) nome = QStringLiteral("EV.") + nome;
    // The callers take an empty result as a refusal and return false before running any query.
    return SqlParametros::ColunaPermitida(nome, permitidas, rotina);
}

// The sale with its client, operator, payment form and salesperson, and its items' sums (the
// pieces the client kept: those that came back are neither sold nor a cost).
// A sale written before it kept its own salesperson and payment form shows its booking's
// salesperson and its first payment's type.
const QString kSelecaoVendas = QStringLiteral(
    "select EV.*, C.NOME as NOMEDIZIMISTA, U.NOME as NOMEUSUARIO, V.NOME as NOMEVENDEDOR, "
    "coalesce(FP.DESCRICAO, (select first 1 TP.DESCRICAO from EVENTOS_VENDAS_PAGAMENTO EP "
    "inner join TIPOPAGAMENTO TP on TP.ID = EP.ID_TIPOPAGAMENTO "
    "where EP.ID_EVENTOS_VENDAS = EV.ID and EP.ID_EMPRESA = EV.ID_EMPRESA order by EP.ID)) as FORMAPAGAMENTO, "
    "(select sum((EI.QUANTIDADE - coalesce(EI.QUANTIDADE_RETORNO, 0)) * EI.PRECOCUSTO) from EVENTOS_VENDAS_ITEM EI "
    "where EI.ID_EVENTOS_VENDAS = EV.ID and EI.ID_EMPRESA = EV.ID_EMPRESA) as TOTALCUSTO, "
    "(select sum(EI.QUANTIDADE - coalesce(EI.QUANTIDADE_RETORNO, 0)) from EVENTOS_VENDAS_ITEM EI "
    "where EI.ID_EVENTOS_VENDAS = EV.ID and EI.ID_EMPRESA = EV.ID_EMPRESA) as QUANTIDADEPECAS ");
// The aliases EV, EA, C, U, FP and V are what the callers' extra conditions may name. EA has to be
// joined before V, because V falls back to the booking's salesperson: 7 on the sale and 3 on the
// booking gives 7, nothing on the sale gives 3. The left joins keep sales that lack a client,
// booking or salesperson. Each table should match at most one row per sale, or
// SomatorioPeriodoEventos_Vendas would add that sale twice.
const QString kJuncoesVendas = QStringLiteral(
    "from EVENTOS_VENDAS EV "
    "left join EVENTOS_AGENDAMENTO EA on EA.ID = EV.ID_AGENDAMENTO and EA.ID_EMPRESA = EV.ID_EMPRESA "
    "left join CLIENTE C on C.ID = EV.ID_CLIENTE and C.ID_EMPRESA = EV.ID_EMPRESA "
    "left join USUARIO U on U.PKIDUSUARIO = EV.ID_USUARIO "
    "left join FORMAPAGAMENTO FP on FP.ID = EV.ID_FORMAPAGAMENTO and FP.ID_EMPRESA = EV.ID_EMPRESA "
    "left join VENDEDOR V on V.ID = coalesce(EV.ID_VENDEDOR, EA.ID_VENDEDOR) and V.ID_EMPRESA = EV.ID_EMPRESA ");

// The audit text: each "label" followed by the field's text, joined as given.
QString TextoAuditoria(TClientDataSet& ds, std::initializer_list<std::pair<const char*, const char*>> campos)
{
    // Separators are part of the labels: "ID=" with 5 and " | PARCELA=" with 2 give "ID=5 |
    // PARCELA=2". An empty or missing field still leaves its label, so the audit line keeps its
    // shape.
    QString out;
    for (const auto& [rotulo, campo] : campos) out += QString::fromUtf8(rotulo) + Texto(ds, campo);
    return out;
}

}  // namespace evv

using namespace evv;

// Creates the sale datasets and attaches their calculated columns and handlers. It must run before
// the listings and selections below, which dereference these pointers unchecked. The shared
// sds_Con_2Camadas, cdsAuxiliar and cdsExecSQL are used further down but are not created here.
void TDM_Eventos_Client::criaVendas()
{
    // The initial select asks only for ID 0; the selections below put their own SQL in its place.
    cdsEVENTOS_VENDAS = AddDataSet(QStringLiteral("cdsEVENTOS_VENDAS"), QStringLiteral("select * from EVENTOS_VENDAS where ID = 0"));
    cdsEVENTOS_VENDAS_ITEM = AddDataSet(QStringLiteral("cdsEVENTOS_VENDAS_ITEM"), QStringLiteral("select * from EVENTOS_VENDAS_ITEM order by ID"));
    cdsEVENTOS_VENDAS_ITEM->Provider()->SetKeyFields({QStringLiteral("ID")});
    cdsEVENTOS_VENDAS_PAGAMENTO = AddDataSet(QStringLiteral("cdsEVENTOS_VENDAS_PAGAMENTO"),
                                             QStringLiteral("select * from EVENTOS_VENDAS_PAGAMENTO order by ID"));
    // Payments are identified by ID, sale and company together, while items use ID alone. A select
    // meant for this dataset therefore has to bring all three columns, as "select *" does.
    cdsEVENTOS_VENDAS_PAGAMENTO->Provider()->SetKeyFields(
        {QStringLiteral("ID"), QStringLiteral("ID_EVENTOS_VENDAS"), QStringLiteral("ID_EMPRESA")});
    // The payment type's flags and description, from the payment types of the main module.
    Calculado(*cdsEVENTOS_VENDAS_PAGAMENTO, "lookupSomaCaixa", C, 1);
    Calculado(*cdsEVENTOS_VENDAS_PAGAMENTO, "lookupChamaCheque", C, 1);
    Calculado(*cdsEVENTOS_VENDAS_PAGAMENTO, "lookupgerarareceber", C, 1);
    Calculado(*cdsEVENTOS_VENDAS_PAGAMENTO, "lookupDescricao", C, 60, "Tipo de Pagamento");
    // Fills the four columns from cdsTipoPagamento at calculation time, so that dataset has to be
    // open for the flags to appear.
    cdsEVENTOS_VENDAS_PAGAMENTO->OnCalcFields = [](TClientDataSet& ds) {
        TClientDataSet* tipos = DMClient ? DMClient->cdsTipoPagamento : nullptr;
        TField* id = ds.FindField(QStringLiteral("ID_TIPOPAGAMENTO"));
        // Without the main module, without open payment types or on a payment that has no type
        // yet, the lookups are skipped and the four columns are left without a value.
        const bool pode = tipos && tipos->Active() && id && !id->IsNull();
        auto busca = [&](const char* coluna) {
            return pode ? tipos->Lookup(QStringLiteral("ID"), {id->AsInteger()}, QString::fromLatin1(coluna)) : QVariant();
        };
        Poe(ds, "lookupSomaCaixa", busca("SOMAR_CAIXA"));
        Poe(ds, "lookupChamaCheque", busca("CHAMA_CAD_CHEQUE_EXTERNO"));
        Poe(ds, "lookupgerarareceber", busca("GERAR_A_RECEBER"));
        Poe(ds, "lookupDescricao", busca("DESCRICAO"));
    };

    cdsEventos_Pacotes = AddDataSet(QStringLiteral("cdsEventos_Pacotes"), QStringLiteral("select * from EVENTOS_PACOTES order by ID"));
    Calculado(*cdsEventos_Pacotes, "xSubTotalGarcon", N, 2, "", "#,##0.00");
    Calculado(*cdsEventos_Pacotes, "xSubTotalAdulto", N, 2, "", "#,##0.00");
    Calculado(*cdsEventos_Pacotes, "xSubTotalCrianca", N, 2, "", "#,##0.00");
    Calculado(*cdsEventos_Pacotes, "xSubTotalCalculado", N, 2, "", "#,##0.00");
    cdsEventos_Pacotes->OnCalcFields = [](TClientDataSet& ds) {
        // Each subtotal is quantity times unit cost, with an empty side counting as zero. For
        // example 2 waiters at 150.00, 50 adults at 40.00 and 10 children at 20.00 give 300.00,
        // 2000.00 and 200.00, and a calculated total of 2500.00.
        const Money g = ValorOuZero(ds, "CUSTO_GARCAO") * Money(static_cast<qint64>(Inteiro(ds, "QTD_GARCAO")));
        const Money a = ValorOuZero(ds, "CUSTO_ADULTO") * Money(static_cast<qint64>(Inteiro(ds, "QTD_CONVIDADO_ADULTO")));
        const Money c = ValorOuZero(ds, "CUSTO_CRIANCA") * Money(static_cast<qint64>(Inteiro(ds, "QTD_CONVIDADO_CRIANCA")));
        PoeDinheiro(ds, "xSubTotalGarcon", g);
        PoeDinheiro(ds, "xSubTotalAdulto", a);
        PoeDinheiro(ds, "xSubTotalCrianca", c);
        PoeDinheiro(ds, "xSubTotalCalculado", g + a + c);
    };

    // ---- listings
    cdsEVENTOS_VENDAS_Rel = AddDataSet(QStringLiteral("cdsEVENTOS_VENDAS_Rel"));
    // These columns get no label here, only the two-decimal format.
    for (const char* n : {"xTotalBruto", "xDesconto", "xAcrescimo", "xTotalLiquido", "xTroco", "xTroca", "xCalculoComissao", "xTotalCusto",
                          "xMargemVendidaCupom"})
        Calculado(*cdsEVENTOS_VENDAS_Rel, n, N, 2, "", "#,##0.00");
    Calculado(*cdsEVENTOS_VENDAS_Rel, "xFechado", C, 5, "Fechado");
    Calculado(*cdsEVENTOS_VENDAS_Rel, "xQuantidadePecas", I, 0, "Qtd. Peças");
    // TOTALCUSTO and QUANTIDADEPECAS are not columns of the sale; they come from the subqueries in
    // kSelecaoVendas. A query for this dataset that omits them leaves cost, pieces and margin
    // empty.
    cdsEVENTOS_VENDAS_Rel->OnCalcFields = [](TClientDataSet& ds) {
        Copia(ds, "xTotalBruto", "TOTALBRUTO");
        // Joins the discount on the whole sale with the one given on its items. Either may be
        // empty: 10.00 and nothing shows 10.00. The surcharge below works the same way.
        PoeDinheiro(ds, "xDesconto", ValorOuZero(ds, "DESCONTO") + ValorOuZero(ds, "DESCONTO_NO_ITEM"));
        PoeDinheiro(ds, "xAcrescimo", ValorOuZero(ds, "ACRESCIMO") + ValorOuZero(ds, "ACRESCIMO_NO_ITEM"));
        Copia(ds, "xTotalLiquido", "TOTALLIQUIDO");
        Copia(ds, "xTroco", "TROCO");
        Copia(ds, "xTroca", "TOTALTROCA");
        // Trimmed because a fixed-width column can return "S" padded with blanks. Anything else,
        // an empty value included, shows as "Não".
        Poe(ds, "xFechado", Texto(ds, "VALIDADO").trimmed() == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não"));
        Money comissao, liquido;
        // COMISSAO is a percentage of the net total: 5 on 1234.50 is 61.725, rounded half up to
        // 61.73. A commission of 0 shows 0.00, while an empty commission or net total leaves the
        // column empty.
        if (Valor(ds, "COMISSAO", comissao) && Valor(ds, "TOTALLIQUIDO", liquido))
            PoeDinheiro(ds, "xCalculoComissao", (comissao * liquido / Money(100LL)).roundedHalfUp(2));
        else
            Poe(ds, "xCalculoComissao", QVariant());
        Copia(ds, "xTotalCusto", "TOTALCUSTO");
        TField* pecas = ds.FindField(QStringLiteral("QUANTIDADEPECAS"));
        // A sale without items has an empty sum, and it stays empty here instead of turning into 0
        // as Inteiro would make it.
        Poe(ds, "xQuantidadePecas", pecas && !pecas->IsNull() ? QVariant(pecas->AsInteger()) : QVariant());
        // The margin over the cost: none without a cost.
        Money custo;
        // The exchanged amount counts as revenue beside the net total: 120.00 net plus 30.00
        // exchanged over a cost of 100.00 gives 150 - 100 = 50.00 percent. Selling below cost
        // gives a negative figure, 80.00 over 100.00 being -20.00. The zero test also prevents a
        // division by zero, and rounding comes last so that the quotient keeps its digits.
        if (Valor(ds, "TOTALCUSTO", custo) && !custo.isZero())
            PoeDinheiro(ds, "xMargemVendidaCupom",
                        ((ValorOuZero(ds, "TOTALLIQUIDO") + ValorOuZero(ds, "TOTALTROCA")) / custo * Money(100LL) - Money(100LL)).roundedHalfUp(2));
        else
            Poe(ds, "xMargemVendidaCupom", QVariant());
    };

    // Shared by the two item datasets. 5 sold and 2 returned leave a balance of 3; at 10.00 each
    // that is 30.00, and with a discount of 4.00 and a surcharge of 1.00 the subtotal is 27.00.
    // Discount and surcharge are taken whole, not reduced in proportion to the returned pieces.
    auto saldoItem = [](TClientDataSet& ds) {
        const int saldo = Inteiro(ds, "QUANTIDADE") - Inteiro(ds, "QUANTIDADE_RETORNO");
        Poe(ds, "xQtdSaldo", saldo);
        const Money bruto = ValorOuZero(ds, "PRECO") * Money(static_cast<qint64>(saldo));
        // The item's discount and its surcharge both count, also when it has the two.
        PoeDinheiro(ds, "xSubTotal", bruto - ValorOuZero(ds, "VALORDESCONTO") + ValorOuZero(ds, "VALORACRESCIMO"));
    };
    // The items of one sale with their product names, filled by SelecionaEventos_VendasItem.
    // cdsEVENTOS_VENDAS_ITEM above holds the plain table rows instead.
    cdsEVENTOS_VENDAS_ITEM_Rel = AddDataSet(QStringLiteral("cdsEVENTOS_VENDAS_ITEM_Rel"));
    Calculado(*cdsEVENTOS_VENDAS_ITEM_Rel, "xQtdSaldo", I, 0, "Qtd. Saldo");
    Calculado(*cdsEVENTOS_VENDAS_ITEM_Rel, "xSubTotal", N, 2, "Sub Total", "#,##0.00");
    cdsEVENTOS_VENDAS_ITEM_Rel->OnCalcFields = saldoItem;

    // One row per item with the sale's columns beside it, filled by RelEventos_Vendas_Itens. It
    // therefore needs both the item balance and the event's costs.
    cdsRelEventos_Venda_Item = AddDataSet(QStringLiteral("cdsRelEventos_Venda_Item"));
    Calculado(*cdsRelEventos_Venda_Item, "xFechado", C, 5, "Fechado");
    Calculado(*cdsRelEventos_Venda_Item, "xQtdSaldo", I, 0, "Qtd. Saldo");
    Calculado(*cdsRelEventos_Venda_Item, "xQtd_Total_Convidados", I, 0, "Total Convidados");
    for (const char* n : {"xSubTotal", "xSubTotal_CustoAdulto", "xSubTotal_CustoCrianca", "xSubTotal_CustoGarcons",
                          "xSubTotal_CustoAdicional", "xSubTotal_CustoGeral"})
        Calculado(*cdsRelEventos_Venda_Item, n, N, 2, "", "#,##0.00");
    // saldoItem is captured by value because the handler outlives criaVendas, where the lambda is
    // a local variable.
    cdsRelEventos_Venda_Item->OnCalcFields = [saldoItem](TClientDataSet& ds) {
        Poe(ds, "xFechado", Texto(ds, "VALIDADO").trimmed() == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não"));
        saldoItem(ds);
        // The argument order is quantity first, then unit value. The quantity is read as an
        // integer, the value as an exact amount.
        auto vezes = [&ds](const char* qtd, const char* valor) {
            return ValorOuZero(ds, valor) * Money(static_cast<qint64>(Inteiro(ds, qtd)));
        };
        // These amounts belong to the sale, not to the item, so they repeat on each of its rows. A
        // sale with three items shows the same xSubTotal_CustoGeral three times; a report total
        // has to count it once per sale.
        const Money adulto = vezes("QTD_CONVIDADO_ADULTO", "CUSTO_CONVIDADO_ADULTO");
        const Money crianca = vezes("QTD_CONVIDADO_CRIANCA", "CUSTO_CONVIDADO_CRIANCA");
        const Money garcons = vezes("QTD_GARCAO", "CUSTO_GARCAO");
        const Money adicional = vezes("QTD_PESSOAS_ADICIONAL", "VALOR_PESSOA_ADICIONAL");
        PoeDinheiro(ds, "xSubTotal_CustoAdulto", adulto);
        PoeDinheiro(ds, "xSubTotal_CustoCrianca", crianca);
        PoeDinheiro(ds, "xSubTotal_CustoGarcons", garcons);
        PoeDinheiro(ds, "xSubTotal_CustoAdicional", adicional);
        // Adds the four event costs only. The item's own xSubTotal is not part of it.
        PoeDinheiro(ds, "xSubTotal_CustoGeral", adulto + crianca + garcons + adicional);
        // Waiters add to the cost above but are not guests: 50 adults, 10 children and 5
        // additional people make 65, whatever QTD_GARCAO says.
        Poe(ds, "xQtd_Total_Convidados",
            Inteiro(ds, "QTD_CONVIDADO_ADULTO") + Inteiro(ds, "QTD_CONVIDADO_CRIANCA") + Inteiro(ds, "QTD_PESSOAS_ADICIONAL"));
    };
}

// ------------------------------------------------------------------ listings

bool TDM_Eventos_Client::RelEventos_Vendas(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                           const SqlFragment& pSqlCompl, bool bUsarData)
{
    const QString titulo = QStringLiteral("Relatório Eventos Vendas 2");
    // The "where 1=1" lets each later condition start with "and", whether or not the period is
    // used.
    SqlFragment sql(kSelecaoVendas + kJuncoesVendas + QStringLiteral("where 1=1 "));
    // With bUsarData false the column and both dates are ignored, and only pSqlCompl limits the
    // listing.
    if (bUsarData) {
        const QString coluna = ColunaData(sCampoData, titulo);
        // A refused column returns before the dataset is touched, so it still holds the previous
        // listing. The caller sees a plain false.
        if (coluna.isEmpty()) return false;
        // Only the checked column name goes in as text; the dates are bound. The period includes
        // both its first and its last day.
        sql.append(SqlFragment(QStringLiteral(" and %1 between ? and ? ").arg(coluna), {pDtInicio, pDtFim}));
    }
    // pSqlCompl has to start with "and" and may use the aliases of kJuncoesVendas. It must stay
    // before the "order by", and after the period, so that the bound values follow the order of
    // their "?" marks.
    sql.append(pSqlCompl);
    // Days run upwards but hours within a day run downwards; the ID settles ties.
    sql.append(SqlFragment(QStringLiteral(" order by EV.DATA, EV.HORA desc, EV.ID")));
    const bool achou = Seleciona(*cdsEVENTOS_VENDAS_Rel, sql, titulo);
    // The column titles the client and salesperson grids show.
    const std::pair<const char*, const char*> titulos[] = {{"TAXAACRESCIMO", "% Acréscimo"},
                                                           {"TAXADESCONTO", "% Desconto"},
                                                           {"NOMEDIZIMISTA", "Cliente Contratante"},
                                                           {"NOMEUSUARIO", "Usuário que Vendeu"}};
    // Done after the select because these columns come from the query and are not declared in
    // criaVendas. A column that is not there is skipped.
    for (const auto& [campo, texto] : titulos)
        if (TField* f = cdsEVENTOS_VENDAS_Rel->FindField(QString::fromLatin1(campo))) f->SetDisplayLabel(QString::fromUtf8(texto));
    return achou;
}

// Lists the sold items of the period, one row per item. The inner join on the items leaves out
// sales that have none, while the left joins keep a row whose product, client, venue or theme is
// not found.
bool TDM_Eventos_Client::RelEventos_Vendas_Itens(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                                 const SqlFragment& pSqlCompl, bool bUsarData)
{
    const QString titulo = QStringLiteral("Relatório Eventos Vendas 2");
    // EVI.ID is renamed to ID_ITEM because EV.* already brings an ID, the sale's. Quantities,
    // price, discount and surcharge are selected under the names saldoItem reads; renaming one
    // here would turn it into zero there.
    SqlFragment sql(QStringLiteral(
        "select EV.*, EVI.ID as ID_ITEM, EVI.ID_PRODUTO, EVI.QUANTIDADE, EVI.QUANTIDADE_RETORNO, EVI.PRECO, EVI.PRECOCUSTO, "
        "EVI.VALORDESCONTO, EVI.VALORACRESCIMO, EVI.VALORTOTAL, P.DESCRICAOECF, P.CODBAR, C.NOME as NOMEDIZIMISTA, "
        "M.NOMEACENTUADO as CIDADE, FP.DESCRICAO as FORMAPAGAMENTO, V.NOME as NOMEVENDEDOR, U.NOME as NOMEUSUARIO, "
        "ETE.DESCRICAO as TIPO_DO_EVENTO, EP.DESCRICAO as PACOTE_DO_EVENTO, ELS.DESCRICAO_LOCAL as LOCAL_DO_EVENTO, "
        "ET.DESCRICAO as TEMA_DO_EVENTO "
        "from EVENTOS_VENDAS EV "
        "inner join EVENTOS_VENDAS_ITEM EVI on EVI.ID_EVENTOS_VENDAS = EV.ID and EVI.ID_EMPRESA = EV.ID_EMPRESA "
        "left join PRODUTO P on P.ID = EVI.ID_PRODUTO "
        "left join CLIENTE C on C.ID = EV.ID_CLIENTE and C.ID_EMPRESA = EV.ID_EMPRESA "
        "left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO "
        "left join EVENTOS_AGENDAMENTO EA on EA.ID = EV.ID_AGENDAMENTO and EA.ID_EMPRESA = EV.ID_EMPRESA "
        "left join FORMAPAGAMENTO FP on FP.ID = EV.ID_FORMAPAGAMENTO and FP.ID_EMPRESA = EV.ID_EMPRESA "
        "left join VENDEDOR V on V.ID = coalesce(EV.ID_VENDEDOR, EA.ID_VENDEDOR) and V.ID_EMPRESA = EV.ID_EMPRESA "
        "left join USUARIO U on U.PKIDUSUARIO = EV.ID_USUARIO "
        "left join EVENTOS_TIPO_EVENTO ETE on ETE.ID = EV.ID_TIPO_EVENTO and ETE.ID_EMPRESA = EV.ID_EMPRESA "
        "left join EVENTOS_PACOTES EP on EP.ID = EV.ID_PACOTES "
        "left join EVENTOS_LOCAL_SALAO ELS on ELS.ID = EV.ID_LOCAL_SALAO "
        "left join EVENTOS_TEMA ET on ET.ID = EV.ID_TEMA and ET.ID_EMPRESA = EV.ID_EMPRESA "
        "where 1=1 "));
    if (bUsarData) {
        const QString coluna = ColunaData(sCampoData, titulo);
        if (coluna.isEmpty()) return false;
        sql.append(SqlFragment(QStringLiteral(" and %1 between ? and ? ").arg(coluna), {pDtInicio, pDtFim}));
    }
    sql.append(pSqlCompl);
    // EV.ID comes before the product description so that the rows of one sale stay together, as a
    // report grouped by sale needs.
    sql.append(SqlFragment(QStringLiteral(" order by EV.DATA_EVENTO, EV.ID, P.DESCRICAOECF")));
    return Seleciona(*cdsRelEventos_Venda_Item, sql, titulo);
}

// Like RelEventos_Vendas and into the same dataset, but the period is compulsory, the caller
// chooses the order and each row also carries ID_REGIAO_VENDEDOR.
bool TDM_Eventos_Client::RelEventos_VendasRelatorio(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                                    const SqlFragment& pSqlCompl, const QString& pSqlOrdem)
{
    const QString titulo = QStringLiteral("Relatório Eventos Vendas Consulta");
    const QString coluna = ColunaData(sCampoData, titulo);
    if (coluna.isEmpty()) return false;
    // The order is SQL text as well and cannot be bound, so it is checked against these columns.
    // Their aliases must exist in kJuncoesVendas.
    static const QStringList ordens{QStringLiteral("EV.ID"), QStringLiteral("EV.DATA"), QStringLiteral("EV.DATA_EVENTO"),
                                    QStringLiteral("C.NOME"), QStringLiteral("V.NOME"), QStringLiteral("EV.TOTALLIQUIDO")};
    QString ordem;
    // A refused order ends the method before any query runs; an accepted one is delivered in
    // ordem.
    if (!SqlParametros::OrdemPermitida(pSqlOrdem, ordens, titulo, &ordem)) return false;
    // Each sale once, with its salesperson's region of the same company.
    SqlFragment sql(kSelecaoVendas + QStringLiteral(", (select first 1 VR.ID_REGIAO from VENDEDOR_REGIAO VR where VR.ID_VENDEDOR = V.ID "
                                                     "and VR.ID_EMPRESA = EV.ID_EMPRESA) as ID_REGIAO_VENDEDOR ")
                    + kJuncoesVendas + QStringLiteral("where 1=1 "));
    sql.append(SqlFragment(QStringLiteral(" and %1 between ? and ? ").arg(coluna), {pDtInicio, pDtFim}));
    sql.append(pSqlCompl);
    // Only a blank is put in front, so ordem has to carry its own "order by".
    sql.append(SqlFragment(QLatin1Char(' ') + ordem));
    return Seleciona(*cdsEVENTOS_VENDAS_Rel, sql, titulo);
}

// ------------------------------------------------------------------ selections

bool TDM_Eventos_Client::SelecionaEventos_VendasDia(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                                    const SqlFragment& pSqlComp)
{
    const QString titulo = QStringLiteral("Relatório Eventos Vendas 1");
    const QString coluna = ColunaData(sCampoData, titulo);
    if (coluna.isEmpty()) return false;
    // The only alias here is EV, so pSqlComp cannot filter by client or salesperson names as in
    // the listings. It has to start with "and", because the period condition is already there.
    SqlFragment sql(QStringLiteral("select EV.* from EVENTOS_VENDAS EV where %1 between ? and ? ").arg(coluna), {pDtInicio, pDtFim});
    sql.append(pSqlComp);
    sql.append(SqlFragment(QStringLiteral(" order by EV.ID")));
    return Seleciona(*cdsEVENTOS_VENDAS, sql, titulo);
}

// Loads into cdsEVENTOS_VENDAS and so replaces the sales that SelecionaEventos_VendasDia may have
// left there.
bool TDM_Eventos_Client::SelecionaEventos_VendasID(int pID)
{
    return Seleciona(*cdsEVENTOS_VENDAS, SqlFragment(QStringLiteral("select * from EVENTOS_VENDAS where ID = ?"), {pID}),
                     QStringLiteral("Relatório Eventos Vendas ID 1"));
}

// pNumero is the sale's ID. The rows go to the listing dataset, whose handler works out the
// balance and subtotal of each item.
bool TDM_Eventos_Client::SelecionaEventos_VendasItem(int pNumero)
{
    return Seleciona(*cdsEVENTOS_VENDAS_ITEM_Rel,
                     SqlFragment(QStringLiteral("select EVI.*, P.DESCRICAOECF, P.CODBAR from EVENTOS_VENDAS_ITEM EVI "
                                                "left join PRODUTO P on P.ID = EVI.ID_PRODUTO where EVI.ID_EVENTOS_VENDAS = ? order by EVI.ID"),
                                 {pNumero}),
                     QStringLiteral("Eventos Vendas Item 1"));
}

// Both numbers have to match, so an item ID belonging to another sale finds nothing.
bool TDM_Eventos_Client::SelecionaEventos_VendasItemID(int iID, int iID_Eventos_Vendas)
{
    return Seleciona(*cdsEVENTOS_VENDAS_ITEM,
                     SqlFragment(QStringLiteral("select * from EVENTOS_VENDAS_ITEM where ID = ? and ID_EVENTOS_VENDAS = ?"),
                                 {iID, iID_Eventos_Vendas}),
                     QStringLiteral("Eventos Vendas Item - ID"));
}

// Loads all items of the sale into the same dataset that SelecionaEventos_VendasItemID fills with
// one; whichever runs last decides its contents.
bool TDM_Eventos_Client::SelecionaEventos_VendasItemID_Vendas(int iID_Eventos_Vendas)
{
    return Seleciona(*cdsEVENTOS_VENDAS_ITEM,
                     SqlFragment(QStringLiteral("select * from EVENTOS_VENDAS_ITEM where ID_EVENTOS_VENDAS = ? order by ID"),
                                 {iID_Eventos_Vendas}),
                     QStringLiteral("Relatório Eventos Vendas Item ID_VENDAS 1"));
}

// Returns the highest item ID of the sale, not a count, although the column is called QTD: items
// 11 and 15 give 15.
int TDM_Eventos_Client::SelecionaEventos_VendasItemMax(int pNumero)
{
    const bool achou = AbreRascunho(*sds_Con_2Camadas,
                                    SqlFragment(QStringLiteral("select max(ID) as QTD from EVENTOS_VENDAS_ITEM where ID_EVENTOS_VENDAS = ?"),
                                                {pNumero}),
                                    QStringLiteral("Auxiliar Max Item Eventos Vendas"));
    int qtd = 0;
    // For a sale without items max() still gives a row, with an empty value, and Inteiro turns
    // that into 0. A select that finds nothing also ends as 0.
    if (achou) qtd = Inteiro(*sds_Con_2Camadas, "QTD");
    // The number is copied before the close, since sds_Con_2Camadas is shared scratch and is
    // released here for the next query.
    sds_Con_2Camadas->Close();
    return qtd;
}

// Loads the sale's payments in the order of their IDs. Their type's description and flags are
// added by the OnCalcFields handler set in criaVendas.
bool TDM_Eventos_Client::SelecionaEventos_VendasPagamentos(int pNumero)
{
    return Seleciona(*cdsEVENTOS_VENDAS_PAGAMENTO,
                     SqlFragment(QStringLiteral("select * from EVENTOS_VENDAS_PAGAMENTO where ID_EVENTOS_VENDAS = ? order by ID"), {pNumero}),
                     QStringLiteral("Eventos Vendas Pagamentos"));
}

// Totals the payments by type and leaves the result open in sds_Con_2Camadas for the caller. Read
// it before calling anything else that uses that dataset, such as SelecionaEventos_VendasItemMax
// or one of the deletions.
bool TDM_Eventos_Client::SelecionaEventos_VendasPagamentosPeriodo(const QDate& dInicio, const QDate& dFim, const SqlFragment& pSqlCompl,
                                                                  bool bUsarData)
{
    // Inner joins decide what is counted: sales without payments drop out, and so do those with no
    // salesperson either on the sale or on the booking.
    SqlFragment sql(QStringLiteral(
        "select TP.DESCRICAO, sum(EP.VALOR) as ValorPagto, TP.SOMAR_CAIXA from EVENTOS_VENDAS EV "
        "inner join EVENTOS_VENDAS_PAGAMENTO EP on EP.ID_EVENTOS_VENDAS = EV.ID and EP.ID_EMPRESA = EV.ID_EMPRESA "
        "inner join TIPOPAGAMENTO TP on TP.ID = EP.ID_TIPOPAGAMENTO "
        "left join EVENTOS_AGENDAMENTO EA on EA.ID = EV.ID_AGENDAMENTO and EA.ID_EMPRESA = EV.ID_EMPRESA "
        "inner join VENDEDOR V on V.ID = coalesce(EV.ID_VENDEDOR, EA.ID_VENDEDOR) and V.ID_EMPRESA = EV.ID_EMPRESA "
        "where 1=1 "));
    // The period is on the sale's date, EV.DATA; unlike the listings, the event's date cannot be
    // chosen here.
    if (bUsarData) sql.append(SqlFragment(QStringLiteral(" and EV.DATA between ? and ? "), {dInicio, dFim}));
    sql.append(pSqlCompl);
    // SOMAR_CAIXA is grouped too because it is selected without an aggregate. Two payment types
    // with the same description and flag are merged into one line.
    sql.append(SqlFragment(QStringLiteral(" group by TP.DESCRICAO, TP.SOMAR_CAIXA")));
    return AbreRascunho(*sds_Con_2Camadas, sql, QStringLiteral("Eventos Vendas Pagamentos Período"));
}

// Leaves one row of totals open in sds_Con_2Camadas, to be read before its next use. The joins add
// nothing to the sums; they are there so that pSqlCompl can use the same aliases as in the
// listings. When no sale matches, the aggregate still yields its row, with empty sums.
bool TDM_Eventos_Client::SomatorioPeriodoEventos_Vendas(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl)
{
    SqlFragment sql(QStringLiteral("select sum(EV.TOTALBRUTO) as TOTALBRUTO, sum(EV.DESCONTO) as DESCONTO, sum(EV.ACRESCIMO) as ACRESCIMO, "
                                   "sum(EV.TOTALLIQUIDO) as TOTALLIQUIDO, sum(EV.VALORFINAL) as VALORFINAL, "
                                   "sum(EV.VALORRECEBIDO) as VALORRECEBIDO, sum(EV.TROCO) as TROCO ")
                        + kJuncoesVendas + QStringLiteral("where EV.DATA between ? and ? "),
                    {pDtInicio, pDtFim});
    sql.append(pSqlCompl);
    return AbreRascunho(*sds_Con_2Camadas, sql, QStringLiteral("Relatório Eventos Vendas Somatório"));
}

// Passes filter and order separately to seleciona, whereas the methods above assemble the whole
// statement for Seleciona. The rows get their subtotals from the handler set in criaVendas.
bool TDM_Eventos_Client::Selecionar_Eventos_Pacotes_CRUD(const SqlFragment& sWhere, const QString& sOrdem)
{
    return seleciona(*cdsEventos_Pacotes, SqlFragment(QStringLiteral("select * from EVENTOS_PACOTES where 1=1 ")), sWhere, sOrdem,
                     QStringLiteral("Seleciona Eventos Pacotes CRUD"));
}

// ------------------------------------------------------------------ clean-up of a sale

namespace {

// The sale's company and client; false when there is no such sale.
bool DonoDaVenda(TDM_Eventos_Client& m, int idVenda, int& empresa, int& cliente, const QString& titulo)
{
    TClientDataSet& r = *m.sds_Con_2Camadas;
    const bool achou = m.AbreRascunho(
        r, SqlFragment(QStringLiteral("select ID_EMPRESA, ID_CLIENTE from EVENTOS_VENDAS where ID = ?"), {idVenda}), titulo);
    // When there is no sale, empresa and cliente keep the caller's values. For a sale without a
    // client, cliente becomes 0.
    if (achou) {
        empresa = Inteiro(r, "ID_EMPRESA");
        cliente = Inteiro(r, "ID_CLIENTE");
    }
    // Closed on both paths, so the scratch dataset is free before the deletion that follows.
    r.Close();
    return achou;
}

// Prepares a shared dataset for another table: it drops the open rows, the filter and the fields
// left by its last use, which would not fit the new select. It returns the same dataset so that
// the call can stand inside an argument list.
TClientDataSet& Limpo(TClientDataSet& ds)
{
    ds.Close();
    ds.SetFiltered(false);
    ds.ClearFields();
    return ds;
}

}  // namespace

// Deletes the receivables of a sale, with an audit entry. Like the three deletions below, it first
// reads company and client from the sale, so the sale's own row must still exist: delete that one
// last.
bool TDM_Eventos_Client::ExcluirRegEventos_VendasAReceber(int iID_Eventos_Vendas, int iIDUsuario)
{
    const QString titulo = QStringLiteral("Auxiliar Excluir Eventos Vendas Lançamentos a Receber");
    int empresa = 0, cliente = 0;
    if (!DonoDaVenda(*this, iID_Eventos_Vendas, empresa, cliente, titulo)) return false;
    ExclusaoAuditada e;
    e.usuario = iIDUsuario;
    e.tabelaLog = QStringLiteral("Lançamentos A Receber");
    e.rotulo = titulo;
    // The text is taken from the record in ds, so the audit keeps the details of a row that will
    // no longer be in the table. ID_CHEQUE_EXT is included to keep the link to the cheque
    // traceable.
    e.texto = [](TClientDataSet& ds) {
        return TextoAuditoria(ds, {{"ID=", "ID"}, {" | NUM_NOTA =", "NUM_NOTA"}, {" | ID_TIPO_DOCUMENTO=", "ID_TIPO_DOCUMENTO"},
                                   {" | ID_CHEQUE_EXT=", "ID_CHEQUE_EXT"}, {" | ID_USUARIO=", "ID_USUARIO"},
                                   {" | TIPO_LANCAMENTO=", "TIPO_LANCAMENTO"}, {" | PARCELA=", "PARCELA"},
                                   {" | DT_VENCIMENTO=", "DT_VENCIMENTO"}, {" | VALOR=", "VALOR"}, {" | NUM_DOCUMENTO=", "NUM_DOCUMENTO"}});
    };
    // NUM_NOTA holds the sale's ID here. Company, client and TIPO_LANCAMENTO narrow the match, so
    // that an entry with the same number but another owner or type is not taken. Only a result of
    // exactly 1 is reported as true.
    return ExcluiComAuditoria(Server(), *this, Limpo(*cdsAuxiliar),
                              SqlFragment(QStringLiteral("select * from LANCAMENTO_A_RECEBER where NUM_NOTA = ? and ID_EMPRESA = ? "
                                                         "and ID_CLIENTE = ? and TIPO_LANCAMENTO = 'C'"),
                                          {iID_Eventos_Vendas, empresa, cliente}),
                              e)
           == 1;
}

// Deletes the cheques found under the sale's number, company and client. The receivables are not
// touched; they have their own method above.
bool TDM_Eventos_Client::ExcluirRegEventos_VendasCheques(int iID_Eventos_Vendas, int iIDUsuario)
{
    const QString titulo = QStringLiteral("Auxiliar Excluir Eventos Vendas Cheques Clientes");
    int empresa = 0, cliente = 0;
    if (!DonoDaVenda(*this, iID_Eventos_Vendas, empresa, cliente, titulo)) return false;
    ExclusaoAuditada e;
    e.usuario = iIDUsuario;
    e.tabelaLog = QStringLiteral("Cheques Externos");
    e.rotulo = titulo;
    // Account holder, bank and cheque number are recorded along with the IDs, so a deleted cheque
    // can still be identified from the log.
    e.texto = [](TClientDataSet& ds) {
        return TextoAuditoria(ds, {{"ID=", "ID"}, {" | NUM_NOTA =", "NUM_NOTA"}, {" | ID_EMPRESA =", "ID_EMPRESA"}, {" | ID_BANCO =", "ID_BANCO"},
                                   {" | ID_USUARIO=", "ID_USUARIO"}, {" | ID_CLIENTE =", "ID_CLIENTE"}, {" | ID_VENDEDOR =", "ID_VENDEDOR"},
                                   {" | EMISSAO =", "EMISSAO"}, {" | VENCIMENTO =", "VENCIMENTO"}, {" | VALOR=", "VALOR"},
                                   {" | CORRENTISTA =", "CORRENTISTA"}, {" | CPF =", "CPF"}, {" | CNPJ =", "CNPJ"},
                                   {" | NUM_CHEQUE =", "NUM_CHEQUE"}});
    };
    return ExcluiComAuditoria(Server(), *this, Limpo(*cdsAuxiliar),
                              SqlFragment(QStringLiteral("select * from CHEQUE_EXTERNO where NUM_NOTA = ? and ID_EMPRESA = ? and ID_CLIENTE = ?"),
                                          {iID_Eventos_Vendas, empresa, cliente}),
                              e)
           == 1;
}

// Removes a single item, iCodigo being the item's ID. Other items, payments and the totals stored
// on the sale are left as they are.
bool TDM_Eventos_Client::ExcluirRegEventos_VendasItem(int iCodigo, int iID_Eventos_Vendas, int iIDUsuario)
{
    const QString titulo = QStringLiteral("Auxiliar Excluir Item Eventos Vendas");
    int empresa = 0, cliente = 0;
    if (!DonoDaVenda(*this, iID_Eventos_Vendas, empresa, cliente, titulo)) return false;
    ExclusaoAuditada e;
    e.usuario = iIDUsuario;
    e.tabelaLog = QStringLiteral("Eventos Vendas Item");
    e.rotulo = titulo;
    // Set in this deletion alone, which is aimed at one item; the others may match several rows of
    // the sale and leave the default.
    e.somentePrimeira = true;
    e.texto = [](TClientDataSet& ds) {
        return TextoAuditoria(ds, {{"ID=", "ID"}, {" | ID_EVENTOS_VENDAS=", "ID_EVENTOS_VENDAS"}, {" | ID_PRODUTO=", "ID_PRODUTO"},
                                   {" | QUANTIDADE=", "QUANTIDADE"}, {" | PRECO=", "PRECO"}});
    };
    // Item, sale and company all have to match, so an item ID paired with the wrong sale selects
    // nothing. This deletion works on cdsExecSQL, while the other three share cdsAuxiliar.
    return ExcluiComAuditoria(Server(), *this, Limpo(*cdsExecSQL),
                              SqlFragment(QStringLiteral("select * from EVENTOS_VENDAS_ITEM where ID = ? and ID_EVENTOS_VENDAS = ? and ID_EMPRESA = ?"),
                                          {iCodigo, iID_Eventos_Vendas, empresa}),
                              e)
           == 1;
}

// Deletes all payments of the sale within its company. Receivables and cheques that came from
// those payments are separate records with their own methods above.
bool TDM_Eventos_Client::ExcluirRegEventos_VendasPagamentos(int iID_Eventos_Vendas, int iIDUsuario)
{
    const QString titulo = QStringLiteral("Auxiliar Excluir Eventos Vendas Pagamentos");
    int empresa = 0, cliente = 0;
    if (!DonoDaVenda(*this, iID_Eventos_Vendas, empresa, cliente, titulo)) return false;
    ExclusaoAuditada e;
    e.usuario = iIDUsuario;
    // The audit entries go under this name and not under the table's, so a search of the log for a
    // sale's payments has to use "Cupom Pagamentos".
    e.tabelaLog = QStringLiteral("Cupom Pagamentos");
    e.rotulo = titulo;
    e.texto = [](TClientDataSet& ds) {
        return TextoAuditoria(ds, {{"ID=", "ID"}, {" | ID_EVENTOS_VENDAS=", "ID_EVENTOS_VENDAS"}, {" | ID_TIPOPAGAMENTO=", "ID_TIPOPAGAMENTO"},
                                   {" | DATA=", "DATA"}, {" | VALOR=", "VALOR"}});
    };
    return ExcluiComAuditoria(Server(), *this, Limpo(*cdsAuxiliar),
                              SqlFragment(QStringLiteral("select * from EVENTOS_VENDAS_PAGAMENTO where ID_EVENTOS_VENDAS = ? and ID_EMPRESA = ?"),
                                          {iID_Eventos_Vendas, empresa}),
                              e)
           == 1;
}
