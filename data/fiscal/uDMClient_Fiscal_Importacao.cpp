// The import of NF-e documents (read into the document model) as incoming notes, with their
// items, import declarations and additions, or as receipts with their items. Each run is one
// transaction: a failure anywhere leaves nothing of it behind (not even a client it created).
#include <QCoreApplication>
#include <QSqlError>
#include <QHash>
#include <QSqlQuery>

#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/registrations/CadastrosComum.h"
#include "nfe/model/Conversao.h"
#include "nfe/model/NotasFiscais.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

namespace fiscal_importacao {

// Turns parsed NF-e documents into database rows, either as notes of a supplier or as receipts of
// a client. Both entry points show a progress window, open a transaction and prepare their
// statements once; then, document by document, they identify the issuer, check the number and
// series, write the header, resolve the products and write the items. The header goes before the
// items because these carry its ID. The product and CFOP caches last for the whole run, over all
// its documents. A stop or a database error travels as an exception to the catch of the entry
// point, and the last ID is published after the commit.
const QString kTituloJanelaImp = QStringLiteral("Mensagem");

// The message window of an import, through the dialog service; closed when it goes.
class JanelaImportacao {
public:
    JanelaImportacao()
    {
        // The window is shown on construction, so an entry point that declares this object first
        // has it up before any database work begins.
        Mostra(QStringLiteral("Selecionando Produtos Korva.."));
        // The import runs without returning to the event loop, so the pending events are handled
        // here to let the window be painted. The entry points build this object before they open
        // the transaction, so whatever those events trigger runs outside it.
        QCoreApplication::processEvents();
    }
    ~JanelaImportacao() { Fecha(); }
    // Two copies would each hold aberta_ as true, and the first one destroyed would close the
    // window under the other.
    JanelaImportacao(const JanelaImportacao&) = delete;
    JanelaImportacao& operator=(const JanelaImportacao&) = delete;
    // May be called repeatedly: the same title goes with a new text, which is how the loops report
    // the item they are on.
    void Mostra(const QString& texto)
    {
        Dialogs().ProgressShown(kTituloJanelaImp, texto);
        aberta_ = true;
    }
    // Harmless when repeated: aberta_ drops to false after the first call. The entry points close
    // the window by hand before their final message, and the destructor then finds nothing left to
    // do.
    void Fecha()
    {
        if (aberta_) Dialogs().ProgressClosed(kTituloJanelaImp);
        aberta_ = false;
    }

private:
    bool aberta_ = false;
};

// A statement prepared once for the run and executed for every row.
class ComandoImp {
public:
    // Decides from the SQL text whether a result row is to be read: a select, or a statement with
    // the word returning between spaces. A returning clause set off by a line break instead of
    // spaces would not be recognised, and Executa would then give an invalid value.
    ComandoImp(QSqlDatabase db, const QString& sql)
        : q_(db), retorna_(sql.contains(QLatin1String(" returning "), Qt::CaseInsensitive)
                           || sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
    {
        // At most one row is read and never revisited, so the driver need not keep rows for going
        // back.
        q_.setForwardOnly(true);
        if (!q_.prepare(sql)) falha();
    }
    // Executes with the values; the first column of the first row when the statement returns one.
    QVariant Executa(const QVariantList& valores)
    {
        // Binding is by position: the list must follow the order of the question marks in the SQL,
        // leaving out the columns that have a constant there. Two swapped values of compatible
        // types would be stored without an error.
        for (int i = 0; i < valores.size(); ++i) q_.bindValue(i, valores.at(i));
        if (!q_.exec()) falha();
        QVariant r;
        // Without a row the result stays an invalid QVariant, which callers test to tell "not
        // found" from an ID.
        if (retorna_ && q_.next()) r = q_.value(0);
        // Releases the result so that the same prepared statement can be executed for the next
        // row.
        q_.finish();
        return r;
    }

private:
    // Raises the database's own text, or Qt's general one when the database gave none, together
    // with the native error code. It reads the last error of q_, so it must be called before
    // anything else is done with the query.
    [[noreturn]] void falha()
    {
        const QString t = q_.lastError().databaseText().trimmed();
        throw EDatabaseError(t.isEmpty() ? q_.lastError().text() : t, q_.lastError().nativeErrorCode());
    }
    QSqlQuery q_;
    bool retorna_;
};

// Amounts travel as text with four decimals and not as a double, which keeps binary rounding out
// of the stored values. Quantities and percentages pass through here too.
QVariant dinheiroImp(const Money& m) { return m.toSqlText(4); }

// a / b × 100, 0 when the base is 0. A discount rate is taken over the products' value, the base
// the discount came off (applied to it again, the rate gives back the discount).
Money taxaImp(const Money& a, const Money& b)
{
    // Avoids a division by zero for documents or items without value. Example: a discount of 10
    // over products of 200 gives 10 × 100 / 200 = 5.
    if (b.isZero()) return Money();
    return (a * Money::fromDouble(100)) / b;
}

// The document's discount as this system keeps it: each item carries its own (its total is net
// of it) and the header sums them apart from a discount of the document's own, the part of the
// document's total discount that no item carries (none when the items carry it all).
struct DescontosImp {
    Money itens, documento;
};
// Example: a total discount of 15 with items carrying 4 and 6 gives itens 10 and documento 5. With
// a total of 10 the rest is 0 and documento stays 0.
DescontosImp descontosImp(const TNFe& nfe)
{
    DescontosImp d;
    for (int j = 0; j < nfe.Det.Count(); ++j) d.itens += nfe.Det.Items(j).Prod.vDesc;
    const Money resto = nfe.Total.ICMSTot.vDesc - d.itens;
    // A rest below zero, when the items add up to more than the stated total, is dropped too, so
    // documento is never negative.
    if (resto > Money()) d.documento = resto;
    return d;
}

// The document's PIS (or COFINS) rate: the one rate its taxed items carry; else, with no rate or
// several, the total over the base it was computed on (the items' bases, or the products less the
// discount); 0 without a base.
Money taxaNotaImp(const TNFe& nfe, bool cofins)
{
    QList<Money> taxas;
    Money base;
    for (int j = 0; j < nfe.Det.Count(); ++j) {
        const TImposto& imp = nfe.Det.Items(j).Imposto;
        const Money taxa = cofins ? imp.COFINS.pCOFINS : imp.PIS.pPIS;
        base += cofins ? imp.COFINS.vBC : imp.PIS.vBC;
        // Items without a rate don't count as a second rate, so exempt items don't push the
        // document into the averaged calculation. Their base has already been added above.
        if (taxa > Money() && !taxas.contains(taxa)) taxas << taxa;
    }
    if (taxas.size() == 1) return taxas.first();
    const TICMSTot& tot = nfe.Total.ICMSTot;
    // Fallback for documents whose items state no base: products of 200 with a discount of 20 give
    // a base of 180.
    if (!(base > Money())) base = tot.vProd - tot.vDesc;
    return taxaImp(cofins ? tot.vCOFINS : tot.vPIS, base);
}

// From a 14-character CNPJ text, 99.999.999/9999-99 (applied to whatever it holds).
QString mascaraCNPJImp(const QString& c)
{
    return c.mid(0, 2) + QLatin1Char('.') + c.mid(2, 3) + QLatin1Char('.') + c.mid(5, 3) + QLatin1Char('/') + c.mid(8, 4)
           + QLatin1Char('-') + c.mid(12, 2);
}

// 5102 gives 5.102.
QString mascaraCFOPImp(const QString& f) { return f.left(1) + QLatin1Char('.') + f.mid(1, 3); }

// The receiver's CFOP of what the issuer sent out: an exit of the supplier (5, 6, 7: inside the
// state, to another state, abroad) is an entry here (1, 2, 3) with the same operation code when
// that entry code exists; otherwise the purchase for resale of that scope (1.102 …), or with
// tax substitution (1.403 …) for the x.4xx codes. A code that already is an entry stays.
class CfopEntradaImp {
public:
    explicit CfopEntradaImp(QSqlDatabase db) : existe_(db, QStringLiteral("select count(*) from CFOP where ID = ?")) {}
    // Example: 5102 becomes 5.102, then 1.102 if that code exists in the CFOP table. 6405 becomes
    // 6.405, then 2.405 if it exists, otherwise 2.403.
    QString Converte(const QString& cfopEmitente)
    {
        const QString saida = mascaraCFOPImp(cfopEmitente);
        const QChar d = saida.isEmpty() ? QChar() : saida.at(0);
        if (d != QLatin1Char('5') && d != QLatin1Char('6') && d != QLatin1Char('7')) return saida;
        // The character three scopes are one step of 4 apart from their entries: 5 gives 1, 6
        // gives 2 and 7 gives 3.
        const QString escopo = QString(QChar(d.unicode() - 4));
        const QString espelho = escopo + saida.mid(1);
        auto it = cache_.find(espelho);
        // Absent codes are remembered as well as existing ones, so each mirrored code costs one
        // query per run however many items use it.
        if (it == cache_.end()) it = cache_.insert(espelho, existe_.Executa({espelho}).toInt() > 0);
        if (*it) return espelho;
        // Position 2 is the first digit after the dot, the 4 in 6.405. The fallback code itself is
        // not looked up in the table.
        return escopo + (saida.mid(2, 1) == QLatin1String("4") ? QStringLiteral(".403") : QStringLiteral(".102"));
    }

private:
    ComandoImp existe_;
    QHash<QString, bool> cache_;
};

// Pads with zeros but does not cut: 1234 gives 000001234. The duplicate check and the insert
// receive the same padded text, so a change of width here would stop new numbers from matching the
// stored ones.
QString numeroImp(int n) { return QString::number(n).rightJustified(9, QLatin1Char('0')); }
QString serieImp(int s) { return QString::number(s).rightJustified(3, QLatin1Char('0')); }

// Item position, note and product, seven digits each.
QString relacionadorImp(int posicao, int nota, int produto)
{
    // Example: item 2 of note 345 with product 6789 gives 000000200003450006789, 21 characters. A
    // number above 9999999 is not shortened, so it would make the key longer and shift its parts.
    auto sete = [](int v) { return QString::number(v).rightJustified(7, QLatin1Char('0')); };
    return sete(posicao) + sete(nota) + sete(produto);
}

// Own transport, by sender or by recipient, has no code here and gives an empty text. The note
// stores it as it is; the receipt turns it into a null.
QString freteImp(TfisModalidadeFrete m)
{
    switch (m) {
    case mfContaEmitente: return QStringLiteral("0");
    case mfContaDestinatario: return QStringLiteral("1");
    case mfContaTerceiros: return QStringLiteral("2");
    case mfSemFrete: return QStringLiteral("3");
    case mfProprioRemetente: case mfProprioDestinatario: return QString();
    }
    return QString();
}

// The document's issue and entry dates: today's when the issue date is on or before 1 January 1990.
struct DatasImp {
    QDate emissao, entrada;
};
DatasImp datasImp(const TNFe& nfe)
{
    const QDate limite(1990, 1, 1);
    // The empty test comes first, so an unset date is not converted. When today's date replaces
    // the issue date it replaces the entry date as well, even if the document states one.
    if (nfe.Ide.dEmi.isEmpty() || nfe.Ide.dEmi.toQDate() <= limite) return {Clock::Today(), Clock::Today()};
    // Without an entry or exit date, the issue date stands for both.
    return {nfe.Ide.dEmi.toQDate(), nfe.Ide.dSaiEnt.isEmpty() ? nfe.Ide.dEmi.toQDate() : nfe.Ide.dSaiEnt.toQDate()};
}

// The null keeps its date type, so the column is left empty instead of receiving a made-up date.
QVariant dataOuNuloImp(const TDateTime& d) { return d.isEmpty() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(d.toQDate()); }

// The issuer's document as the registrations keep it: 11 digits a masked CPF (the CPF
// columns), anything else the CNPJ mask (the CNPJ columns).
struct DocumentoImp {
    bool cpf = false;
    QString texto;
};
// The masked text is the search key for suppliers and clients, so it must have the same format as
// the registrations; a different mask would find nobody. Outer blanks are removed before the 11
// digits are counted.
DocumentoImp documentoImp(const QString& cnpjCpf)
{
    const QString d = cnpjCpf.trimmed();
    if (d.size() == 11) return {true, cadastros_comum::DocumentoDoEmitente(d).cpf};
    return {false, mascaraCNPJImp(d)};
}

// Stops the run after the warning.
[[noreturn]] void paraImp(const QString& aviso)
{
    BringApplicationToFront();
    ShowMessage(aviso);
    Abort();
}

// Both imports call this before they write the header, to take its CFOP from the first item. The
// reference points into the document and lasts as long as the list that holds it.
const TDetCollectionItem& primeiroItemImp(const TNFe& nfe)
{
    if (nfe.Det.Count() == 0)
        paraImp(QStringLiteral("Atenção...\rA NF-e número %1 não tem itens. O processo será abortado").arg(nfe.Ide.nNF));
    return nfe.Det.Items(0);
}

// The products of the current company by the supplier's code within the brand (the lowest
// ID when a code repeats). A document of few codes looks each one up; a larger one reads the
// brand's codes in one pass, which costs less than a look-up per item.
class ProdutoImp {
public:
    // Company and brand are fixed for the life of the object, because the cached codes hold for
    // that pair alone. One object serves all the documents of a run.
    ProdutoImp(QSqlDatabase db, int empresa, int marca) : db_(db), empresa_(empresa), marca_(marca) {}
    // Reads the codes of the document's items that are not known yet.
    void Prepara(const TNFe& nfe)
    {
        QStringList faltam;
        for (int j = 0; j < nfe.Det.Count(); ++j) {
            const QString& c = nfe.Det.Items(j).Prod.cProd;
            // A code repeated within the document is listed once, so it counts once towards the
            // limit below and is looked up once.
            if (!achados_.count(c) && !faltam.contains(c)) faltam << c;
        }
        // After a full read of the brand a code still missing has no product, and a new query
        // would not find it. Localiza then stops the run when it reaches that item.
        if (faltam.isEmpty() || marcaLida_) return;
        // Counts different codes not yet known, not items: 16 of them are still looked up one by
        // one, 17 cause the full read.
        constexpr int kPoucos = 16;
        const QString base = QStringLiteral("select P.REFFABRICANTE, P.ID from PRODUTO P inner join PRODUTOESTOQUE PE "
                                            "on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = ? where P.ID_PRODUTO_MARCA = ?");
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (faltam.size() > kPoucos) {
            if (!q.prepare(base + QStringLiteral(" order by P.ID"))) falha(q);
            // The company comes first because its question mark is in the join, ahead of the brand
            // in the where clause.
            q.bindValue(0, empresa_);
            q.bindValue(1, marca_);
            if (!q.exec()) falha(q);
            while (q.next()) achados_.emplace(q.value(0).toString(), q.value(1).toInt());  // the lowest ID stays
            // Set after the loop, once all the rows are in the map; from then on Prepara does no
            // more queries.
            marcaLida_ = true;
            return;
        }
        // One prepared statement serves all the missing codes. Ordering by ID and taking one row
        // gives the same product as the full read would.
        if (!q.prepare(base + QStringLiteral(" and P.REFFABRICANTE = ? order by P.ID rows 1"))) falha(q);
        for (const QString& c : faltam) {
            q.bindValue(0, empresa_);
            q.bindValue(1, marca_);
            q.bindValue(2, c);
            if (!q.exec()) falha(q);
            // A code without a row is simply left out of the map; the decision to stop belongs to
            // Localiza.
            if (q.next()) achados_.emplace(c, q.value(1).toInt());
            q.finish();
        }
    }
    // The product of the item; stops the run when there is none.
    int Localiza(const TProd& prod)
    {
        // Looks in the map alone and does not query, so Prepara must have run for the document
        // first. The search is by the supplier's code; the EAN appears just in the warning.
        auto it = achados_.find(prod.cProd);
        if (it == achados_.end()) paraImp(QStringLiteral("Item não cadastrado! Código de Barras EAN: ") + prod.cEAN);
        return it->second;
    }

private:
    [[noreturn]] static void falha(const QSqlQuery& q)
    {
        const QString t = q.lastError().databaseText().trimmed();
        throw EDatabaseError(t.isEmpty() ? q.lastError().text() : t, q.lastError().nativeErrorCode());
    }
    QSqlDatabase db_;
    int empresa_, marca_;
    bool marcaLida_ = false;
    // emplace does not replace an existing key. As rows arrive by ascending ID, the first product
    // of a repeated code, say 10 before 25, is the one kept.
    std::map<QString, int> achados_;
};

// The question marks must match, in order, the value list in ImportaNotaFiscalVIVAVEd; the other
// columns have constants here. Turning a constant into a parameter shifts all the values after it.
// The returned ID is what the items, declarations and additions are linked to.
const QString kInsereNota = QStringLiteral(
    "insert into NOTAFISCAL (ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, ID_ECF, NUMERO, SERIE, "
    "STATUS_NOTA, CANCELADA, TIPO_OPERACAO, TIPO_NOTA, INDICADOR_FORMA_PAGAMENTO, CODIGO_MODELO, DATA_EMISSAO, "
    "DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, DATA_ALT, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, VALOR_DESCONTO, "
    "TAXA_DESCONTO, DESCONTO_ITENS, VALOR_ACRESCIMO, TAXA_ACRESCIMO, ACRESCIMO_ITENS, BASE_CALC_ICMS, VALOR_ICMS, "
    "BASE_CALC_ICMS_ST, VALOR_ICMS_ST, VALOR_IPI, VALOR_PIS, VALOR_COFINS, VALOR_FRETE, VALOR_SEGURO, "
    "OUTRAS_DESPESAS_ACESSORIAS, FRETE_POR_CONTA, CODIGO_ANTT, PLACA_VEICULO, VOLUME_QUANTIDADE, VOLUME_PESO_BRUTO, "
    "VOLUME_PESO_LIQUIDO, VOLUME_ESPECIE, VOLUME_MARCA, VOLUME_NUMERACAO, QUANTIDADE_FATURA, XMLNFEGERADO, XMLNFEENVIADO, "
    "REGIME_SIMPLES, TOTAL_BASE_IMPOSTO_IMPORT, TOTAL_ADUANEIRAS, TOTAL_IOF_IMPOSTO_IMPORT, TOTAL_IMPOSTO_IMPORT) "
    "values (?, ?, ?, 1, ?, 0, ?, ?, 'E', '', 'E', '1', '0', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, 0, 0, 0, '', '', '', ?, 'N', 'N', '', ?, ?, ?, ?) returning ID");

// Nothing is returned because the ID is supplied by the caller: the position of the item, starting
// at 1. It therefore repeats from note to note and identifies an item only together with
// ID_NOTAFISCAL.
const QString kInsereItemNota = QStringLiteral(
    "insert into NOTAFISCAL_ITEM (ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, PRECO_CUSTO, VALOR_TOTAL, "
    "TAXA_DESCONTO, VALOR_DESCONTO, TAXA_ACRESCIMO, VALOR_ACRESCIMO, VALOR_RATEIO, BASE_ICMS, TAXA_ICMS, VALOR_ICMS, "
    "TAXA_PIS, VALOR_PIS, TAXA_COFINS, VALOR_COFINS, TAXA_IPI, VALOR_IPI, TAXA_ISSQN, VALOR_ISSQN, TAXA_ICMS_ST, "
    "VALOR_ICMS_ST, CST, NCM, RED_BASE_CALC_ICMS, ID, RELACIONADOR_DI, BASE_IMPOSTO_IMPORT, VALOR_ADUANEIRAS, "
    "VALOR_IOF_IMPOSTO_IMPORT, VALOR_IMPOSTO_IMPORT, VALOR_OUTRO) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// ID_NOTAFISCAL_ITEM receives the item's position in the note, the same value as the ID of the
// item row. The returned ID becomes the ID_DI of the additions.
const QString kInsereDI = QStringLiteral(
    "insert into NOTAFISCAL_ITEM_DI (ID_NOTAFISCAL_ITEM, ID_NOTAFISCAL, ID_PRODUTO, NUM_DI, DATA_REGISTRO, COD_EXPORTADOR, "
    "UF_DESEMBARACO, LOCAL_DESEMBARACO, DATA_DESEMBARACO, VIA_TRANSP, VALOR_AFRMM, INTERMEDIO, CNPJ_ADIQUIRINTE, "
    "UF_TERCEIRO, RELACIONADOR) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) returning ID");

// An addition points to its declaration by ID_DI and carries the RELACIONADOR of the item too, so
// it can be matched to either.
const QString kInsereAdicao = QStringLiteral(
    "insert into NF_ITEM_DI_ADICAO (ID_DI, RELACIONADOR, NUM_ADICAO, SEQ_ADICAO, DESCONTO, DRAWBACK, COD_FABRICANTE) "
    "values (?, ?, ?, ?, ?, ?, ?)");

// Unlike the note, the receipt has its IDCUPOM before the insert, so there is no returning clause.
// Parameters and constants are interleaved, so a new column needs its value at the same place in
// both lists and, if bound, in the value list of ImportaCupomFiscalVIVAVEd.
const QString kInsereCupom = QStringLiteral(
    "insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
    "DATA, TOTALBRUTO, TAXAACRESCIMO, TOTISS, COMISSAO, ACRESCIMO, TROCO, BASE_CALC_ICMS_ST, VALOR_ICMS_ST, TROCA, "
    "TOTALTROCA, DESCONTO_NO_ITEM, ACRESCIMO_NO_ITEM, TAXA_ICMS, TOTAL_SEGURO, TOTAL_IBPT_NACIONAL_FEDERAL, "
    "TOTAL_IBPT_IMPORTADO_FEDERAL, TOTAL_IBPT_ESTADUAL, TOTAL_IBPT_MUNICIPAL, TAXADESCONTO, TOTALLIQUIDO, VALORFINAL, "
    "VALORRECEBIDO, TOTICMS, TOTPIS, TOTCOFINS, TAXAPIS, TAXACOFINS, VALIDADO, DATA_ALT, DT_CAIXA, HORA, DESCONTO, NUMERO, "
    "SERIE, ID_TRANSPORTADORA, ID_ECF, NUM_ORCAMENTO, ID_ORCAMENTO_TRANSFERIDO, TIPO_FRETE, TIPO_OPERACAO, CHAVE_ACESSO, "
    "DIGITO_CHAVE_ACESSO, BASE_CALC_ICMS, TOTIPI, TOTAL_FRETE, MODELO_NF, OUTRAS_DESPESAS_ACESSORIAS, FINALIDADE, "
    "PDV_CANCELADO, ID_PDV, XMLNFEGERADO, XMLNFEENVIADO, NFE_SITUACAO, VERSAO_IBPT, INDICADOR_FORMA_PAGAMENTO, "
    "CPF_CNPJ_CLIENTE) values (?, ?, ?, 1, 1, 0, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, 55, ?, 1, 'N', 1, 'S', 'S', 'A', '15.2.A', "
    "'1', ?)");

// The twelve zeros after the cost price cover surcharge, ISS and tax substitution columns among
// others. The discount of the item is bound as an amount in VALORDESCONTO.
const QString kInsereItemCupom = QStringLiteral(
    "insert into CUPOMITEM (IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, TAXAACRESCIMO, "
    "ISS, VALORACRESCIMO, VALOR_ISS, TAXA_ICMS_ST, VALOR_ICMS_ST, RED_BASE_CALC_ICMS, BASE_ICMS_ST, MVA_IVA, QTDE_EXPEDIDO, "
    "NUM_ORCAMENTO, ICMS, IPI, PIS, COFINS, VALORDESCONTO, VALORTOTAL, VALOR_ICMS, BASE_ICMS, VALOR_IPI, VALOR_PIS, "
    "VALOR_COFINS, CST, NCM, ID_CFOP, ID) values (?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?)");

}  // namespace fiscal_importacao

namespace fimp = fiscal_importacao;

// The CST of an item of another issuer's note as a product or an item keeps it: the origin
// digit followed by the two-digit tax situation, read back by the note's emission as origin and
// situation; a Simples Nacional item keeps the origin and its three-digit CSOSN instead.
QString TDMClient::CSTItemImportado(int origem, int cst, int csosn)
{
    QString situacao;
    switch (TfisCSTIcms(cst)) {
    case cst00: situacao = QStringLiteral("00"); break;
    // Variants of a situation share its two digits, so the difference between cst10 and cstPart10
    // is not kept in the stored text.
    case cst10: case cstPart10: situacao = QStringLiteral("10"); break;
    case cst20: situacao = QStringLiteral("20"); break;
    case cst30: situacao = QStringLiteral("30"); break;
    case cst40: situacao = QStringLiteral("40"); break;
    case cst41: case cstRep41: situacao = QStringLiteral("41"); break;
    case cst45: situacao = QStringLiteral("45"); break;
    case cst50: situacao = QStringLiteral("50"); break;
    case cst51: situacao = QStringLiteral("51"); break;
    case cst60: case cstRep60: situacao = QStringLiteral("60"); break;
    case cst70: situacao = QStringLiteral("70"); break;
    case cst80: situacao = QStringLiteral("80"); break;
    case cst81: situacao = QStringLiteral("81"); break;
    case cst90: case cstPart90: case cstICMSOutraUF: situacao = QStringLiteral("90"); break;
    // Reached when the item has no ordinary CST. With origin 0 and CSOSN 102 the result is 0102,
    // four characters instead of the usual three.
    case cstVazio: case cstICMSSN:
        if (TfisCSOSNIcms(csosn) != csosnVazio) situacao = CSOSNIcmsToStr(TfisCSOSNIcms(csosn));
        break;
    }
    // With no situation the result is empty, not a lone origin digit that could be taken for a
    // code.
    if (situacao.isEmpty()) return QString();
    // An origin outside 0 to 8 is stored as 0. Example: origin 1 with cst20 gives 120.
    return QString::number(origem < 0 || origem > 8 ? 0 : origem) + situacao;
}

// ====================================================================== incoming notes

bool TDMClient::ImportaNotaFiscalVIVAVEd(const TListaNotasFiscais& ZUZuNFe, int nIdProdMarca)
{
    // Declared outside the try so that the catch can still close the window before it shows the
    // error.
    fimp::JanelaImportacao janela;
    int ultima = 0;
    try {
        // Declared before the statements, so these are destroyed first when the block is left.
        // Everything in the block is gone before the catch runs, so no transaction stays open
        // while the error message waits for the user.
        TTransacao t(server_);
        QSqlDatabase db = server_->Conexao();
        fimp::ComandoImp insereNota(db, fimp::kInsereNota);
        fimp::ComandoImp insereItem(db, fimp::kInsereItemNota);
        fimp::ComandoImp insereDI(db, fimp::kInsereDI);
        fimp::ComandoImp insereAdicao(db, fimp::kInsereAdicao);
        fimp::ProdutoImp produtos(db, idEmpresa_DM, nIdProdMarca);
        fimp::CfopEntradaImp cfopEntrada(db);
        // When a document is registered more than once, the supplier with the lowest ID is taken.
        fimp::ComandoImp fornecedorCNPJ(db, QStringLiteral("select first 1 ID from FORNECEDOR where CNPJ = ? order by ID"));
        fimp::ComandoImp fornecedorCPF(db, QStringLiteral("select first 1 ID from FORNECEDOR where CPF = ? order by ID"));
        fimp::ComandoImp cnpjEmpresa(db, QStringLiteral("select CNPJ from EMPRESA where ID = ?"));
        // Both CNPJs are reduced to digits before they are compared, so a masked and an unmasked
        // text of the same number are equal.
        const auto digitos = [](const QString& t) {
            QString d;
            for (const QChar c : t)
                if (c.isDigit()) d += c;
            return d;
        };
        const QString empresa = digitos(cnpjEmpresa.Executa({idEmpresa_DM}).toString());
        for (int n = 0; n < ZUZuNFe.Count(); ++n) {
            const TNFe& nfe = ZUZuNFe.Items(n).NFe;
            // Recipient: an incoming note of this company is addressed to its CNPJ.
            const QString destinatario = digitos(nfe.Dest.CNPJCPF);
            // A document that names no recipient goes through. One addressed to a CPF, or to
            // another establishment with its own CNPJ, stops the run, and the notes already
            // written in this run go with it.
            if (!destinatario.isEmpty() && destinatario != empresa) {
                const fimp::DocumentoImp dest = fimp::documentoImp(destinatario);
                fimp::paraImp(QStringLiteral("Atenção...\rA NF-e número %1 não é destinada a esta empresa: o destinatário é %2 "
                                             "(%3 %4). Nada foi importado.")
                                  .arg(nfe.Ide.nNF)
                                  .arg(nfe.Dest.xNome.trimmed(), dest.cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ"),
                                       dest.texto));
            }
            // Supplier.
            const fimp::DocumentoImp doc = fimp::documentoImp(nfe.Emit.CNPJCPF);
            // The issuer's type selects the statement, because CPF and CNPJ are in different
            // columns.
            const QVariant fornecedor = (doc.cpf ? fornecedorCPF : fornecedorCNPJ).Executa({doc.texto});
            // A missing supplier is not created here, unlike the client of a receipt; it must be
            // registered before the import.
            if (!fornecedor.isValid() || fornecedor.isNull())
                fimp::paraImp(QStringLiteral("Fornecedor não encontrado! O processo será abortado"));
            const int idFornecedor = fornecedor.toInt();
            // Duplicate number and series.
            const QString numero = fimp::numeroImp(nfe.Ide.nNF);
            const QString serie = fimp::serieImp(nfe.Ide.serie);
            // A false answer ends the whole run, not just this document. Number and series are
            // compared in the padded form in which they are stored.
            if (!VerificaNotaFiscalFornecedorNumeroSerieSemCompara(idFornecedor, numero, serie, QStringLiteral("E"))) Abort();
            // Import totals.
            Money baseII, aduaneiras, iof, ii;
            // The header's import columns are the sums over the items: bases of 100 and 50 give
            // 150. Items without import tax add nothing.
            for (int j = 0; j < nfe.Det.Count(); ++j) {
                const TII& imp = nfe.Det.Items(j).Imposto.II;
                baseII += imp.vBc;
                aduaneiras += imp.vDespAdu;
                iof += imp.vIOF;
                ii += imp.vII;
            }
            const TICMSTot& tot = nfe.Total.ICMSTot;
            const fimp::DatasImp datas = fimp::datasImp(nfe);
            // The note has one CFOP, that of its first item, while each item row keeps its own.
            // Taking it here also stops a document without items before its header is written.
            const QString cfopNota = cfopEntrada.Converte(fimp::primeiroItemImp(nfe).Prod.CFOP);
            // The header's VALOR_DESCONTO gets just the part that no item carries, and
            // DESCONTO_ITENS the rest. Putting the full total in the first would count the item
            // discounts twice.
            const fimp::DescontosImp descontos = fimp::descontosImp(nfe);
            int idNota = 0;
            {
                // The inner block limits the hourglass to the header insert; the item loop reports
                // through the window instead.
                HourglassCursor cursor;
                idNota = insereNota
                             .Executa({idEmpresa_DM, idFornecedor, cfopNota, IDUsuario, numero, serie, datas.emissao,
                                       datas.entrada, nfe.Ide.hSaiEnt.toQTime(), Clock::Today(), fimp::dinheiroImp(tot.vProd),
                                       fimp::dinheiroImp(tot.vNF), fimp::dinheiroImp(descontos.documento),
                                       fimp::dinheiroImp(fimp::taxaImp(descontos.documento, tot.vProd)),
                                       fimp::dinheiroImp(descontos.itens), fimp::dinheiroImp(tot.vBC),
                                       fimp::dinheiroImp(tot.vICMS), fimp::dinheiroImp(tot.vBCST), fimp::dinheiroImp(tot.vST),
                                       fimp::dinheiroImp(tot.vIPI), fimp::dinheiroImp(tot.vPIS), fimp::dinheiroImp(tot.vCOFINS),
                                       fimp::dinheiroImp(tot.vFrete), fimp::dinheiroImp(tot.vSeg), fimp::dinheiroImp(tot.vOutro),
                                       fimp::freteImp(nfe.Transp.modFrete), nfe.Transp.veicTransp.RNTC.left(10),
                                       nfe.Transp.veicTransp.placa.left(10), nfe.Cobr.Dup.Count(), fimp::dinheiroImp(baseII),
                                       fimp::dinheiroImp(aduaneiras), fimp::dinheiroImp(iof), fimp::dinheiroImp(ii)})
                             .toInt();
            }
            ultima = idNota;
            // Must come before the item loop, as Localiza answers from what is read here.
            produtos.Prepara(nfe);
            for (int j = 0; j < nfe.Det.Count(); ++j) {
                const TDetCollectionItem& det = nfe.Det.Items(j);
                const TProd& prod = det.Prod;
                const TImposto& imp = det.Imposto;
                // A product that isn't registered stops the run here, after the header insert; the
                // transaction takes that header back.
                const int idProduto = produtos.Localiza(prod);
                // Needs the generated note ID, so it can't be built before the header insert. The
                // same text goes into the item, its declarations and their additions.
                const QString relacionador = fimp::relacionadorImp(j + 1, idNota, idProduto);
                // Products of 100 with a discount of 10 store a total of 90, a rate of 10 and a
                // discount of 10. The unit price is bound directly, without the four-decimal text,
                // and serves as cost price as well.
                insereItem.Executa({idNota, idProduto, cfopEntrada.Converte(prod.CFOP), fimp::dinheiroImp(prod.qCom),
                                    prod.vUnCom, prod.vUnCom, fimp::dinheiroImp(prod.vProd - prod.vDesc),
                                    fimp::dinheiroImp(fimp::taxaImp(prod.vDesc, prod.vProd)), fimp::dinheiroImp(prod.vDesc),
                                    fimp::dinheiroImp(imp.ICMS.vBC), fimp::dinheiroImp(imp.ICMS.pICMS),
                                    fimp::dinheiroImp(imp.ICMS.vICMS), fimp::dinheiroImp(imp.PIS.pPIS),
                                    fimp::dinheiroImp(imp.PIS.vPIS), fimp::dinheiroImp(imp.COFINS.pCOFINS),
                                    fimp::dinheiroImp(imp.COFINS.vCOFINS), fimp::dinheiroImp(imp.IPI.pIPI),
                                    fimp::dinheiroImp(imp.IPI.vIPI), fimp::dinheiroImp(imp.ISSQN.vAliq),
                                    fimp::dinheiroImp(imp.ISSQN.vISSQN), fimp::dinheiroImp(imp.ICMS.pICMSST),
                                    fimp::dinheiroImp(imp.ICMS.vICMSST), TDMClient::CSTItemImportado(imp.ICMS.orig, imp.ICMS.CST, imp.ICMS.CSOSN), prod.NCM.left(8),
                                    fimp::dinheiroImp(imp.ICMS.pRedBC), j + 1, relacionador, fimp::dinheiroImp(imp.II.vBc),
                                    fimp::dinheiroImp(imp.II.vDespAdu), fimp::dinheiroImp(imp.II.vIOF),
                                    fimp::dinheiroImp(imp.II.vII), fimp::dinheiroImp(prod.vOutro)});
                const QString aguarde = QStringLiteral("Aguarde...Atualizando Item...") + prod.cEAN;
                janela.Mostra(aguarde);
                // Items bought inside the country normally have no declarations, and the loop then
                // does nothing.
                for (int k = 0; k < prod.DI.Count(); ++k) {
                    const TDICollectionItem& di = prod.DI.Items(k);
                    // Texts are cut to a fixed length before they are bound, so an overlong one is
                    // shortened rather than sent whole. The transport and intermediation values
                    // are stored one higher than their number in the model: 0 becomes 1.
                    const int idDI = insereDI
                                         .Executa({j + 1, idNota, idProduto, di.nDi.left(12), fimp::dataOuNuloImp(di.dDi),
                                                   di.cExportador.left(60), di.UFDesemb.left(2), di.xLocDesemb.left(60),
                                                   fimp::dataOuNuloImp(di.dDesemb), int(di.tpViaTransp) + 1,
                                                   di.vAFRMM.toDouble(), int(di.tpIntermedio) + 1, di.CNPJ.left(14),
                                                   di.UFTerceiro.left(2), relacionador})
                                         .toInt();
                    janela.Mostra(aguarde);
                    for (int a = 0; a < di.adi.Count(); ++a) {
                        const TAdiCollectionItem& adi = di.adi.Items(a);
                        insereAdicao.Executa({idDI, relacionador, adi.nAdicao, adi.nSeqAdi, adi.vDescDI.toDouble(),
                                              adi.nDraw.left(11), adi.cFabricante.left(60)});
                        janela.Mostra(aguarde);
                    }
                }
            }
        }
        // The single commit comes after the last document, so one bad document undoes the good
        // ones before it.
        t.Commit();
    } catch (const std::exception& e) {
        BringApplicationToFront();
        // The object lives until the function returns, so without this call the progress window
        // would still be up behind the error message.
        janela.Fecha();
        // A stop of the import has told why in its own words; a database error is told here.
        MostraErroSQL(QStringLiteral("Inserir Nota Fiscal"), e);
        // IDUltimaNotaImportada keeps its earlier value, so after a false result it does not refer
        // to this run.
        return false;
    }
    janela.Fecha();
    // Published after the commit, so it never names a note that was undone. With several documents
    // it holds the ID of the last one.
    IDUltimaNotaImportada = ultima;
    ShowMessage(QStringLiteral("Nota Fiscal de Saída gradava com sucesso Número: ") + QString::number(ultima));
    return true;
}

// ====================================================================== receipts

bool TDMClient::ImportaCupomFiscalVIVAVEd(const TListaNotasFiscais& ZUZuNFe, int nIdProdMarca, const QString& sTipoCupom)
{
    // Same order of construction as in the note import: window outside the try, transaction inside
    // it, then the statements and the product cache.
    fimp::JanelaImportacao janela;
    int ultimo = 0;
    try {
        TTransacao t(server_);
        QSqlDatabase db = server_->Conexao();
        fimp::ComandoImp insereCupom(db, fimp::kInsereCupom);
        fimp::ComandoImp insereItem(db, fimp::kInsereItemCupom);
        fimp::ProdutoImp produtos(db, idEmpresa_DM, nIdProdMarca);
        fimp::ComandoImp clienteCNPJ(
            db, QStringLiteral("select first 1 ID from CLIENTE where ID_EMPRESA = ? and CNPJ = ? order by ID"));
        // The search is within the current company, so a client registered under another company
        // is not found and is created again for this one.
        fimp::ComandoImp clienteCPF(db, QStringLiteral("select first 1 ID from CLIENTE where ID_EMPRESA = ? and CPF = ? order by ID"));
        for (int n = 0; n < ZUZuNFe.Count(); ++n) {
            const TNFe& nfe = ZUZuNFe.Items(n).NFe;
            // Client of the current company, made from the issuer when missing.
            const fimp::DocumentoImp doc = fimp::documentoImp(nfe.Emit.CNPJCPF);
            // For receipts the issuer of the document is taken as the client.
            QVariant cliente = (doc.cpf ? clienteCPF : clienteCNPJ).Executa({idEmpresa_DM, doc.texto});
            int idCliente = 0;
            if (cliente.isValid() && !cliente.isNull()) {
                idCliente = cliente.toInt();
            } else if (!ImportarCliente(nfe.Emit, &idCliente)) {
                // The client may have been created in this same run; a later stop removes it with
                // the rest.
                Abort();  // the client routine told why
            }
            const QString numero = fimp::numeroImp(nfe.Ide.nNF);
            const QString serie = fimp::serieImp(nfe.Ide.serie);
            if (!VerificaCupomFiscalClienteNumeroSerieSemCompara(idCliente, numero, serie, QStringLiteral("C"))) Abort();
            // The ID is obtained before the insert because the header statement returns none and
            // the item rows need it.
            const int idCupom = server_->GenID(QStringLiteral("CUPOMFISCAL"));
            const TICMSTot& tot = nfe.Total.ICMSTot;
            const fimp::DatasImp datas = fimp::datasImp(nfe);
            // Keeps the digits of the identifier and drops the letters in front of them. An access
            // key has 44 digits: the first 43 go to CHAVE_ACESSO and the last one, at index 43, to
            // DIGITO_CHAVE_ACESSO.
            QString chave;
            for (const QChar c : nfe.infNFe.ID)
                if (c.isDigit()) chave += c;
            // The issuer's CFOP is masked but not turned into an entry code: 5102 stays 5.102
            // here, where the note import would look for 1.102.
            const QString cfop = fimp::mascaraCFOPImp(fimp::primeiroItemImp(nfe).Prod.CFOP);
            const fimp::DescontosImp descontos = fimp::descontosImp(nfe);
            {
                HourglassCursor cursor;
                // The document total fills the net, final and received amounts alike. An empty
                // freight code must become a null: converted to a number it would give 0, which
                // means freight paid by the issuer.
                insereCupom.Executa({idCupom, idEmpresa_DM, idCliente, cfop, IDUsuario, datas.emissao,
                                     fimp::dinheiroImp(tot.vProd), fimp::dinheiroImp(descontos.itens),
                                     fimp::dinheiroImp(fimp::taxaImp(descontos.documento, tot.vProd)),
                                     fimp::dinheiroImp(tot.vNF), fimp::dinheiroImp(tot.vNF), fimp::dinheiroImp(tot.vNF),
                                     fimp::dinheiroImp(tot.vICMS), fimp::dinheiroImp(tot.vPIS), fimp::dinheiroImp(tot.vCOFINS),
                                     // The rates are the document's own, not its totals again.
                                     fimp::dinheiroImp(fimp::taxaNotaImp(nfe, false)),
                                     fimp::dinheiroImp(fimp::taxaNotaImp(nfe, true)), Clock::Today(),
                                     Clock::Today(), Clock::Now().time(), fimp::dinheiroImp(descontos.documento), numero, serie,
                                     fimp::freteImp(nfe.Transp.modFrete).isEmpty()
                                         ? QVariant(QMetaType(QMetaType::Int))
                                         : QVariant(fimp::freteImp(nfe.Transp.modFrete).toInt()),
                                     sTipoCupom.left(1), chave.left(43), chave.mid(43, 1), fimp::dinheiroImp(tot.vBC),
                                     fimp::dinheiroImp(tot.vIPI), fimp::dinheiroImp(tot.vFrete), fimp::dinheiroImp(tot.vOutro),
                                     doc.texto.left(18)});
            }
            ultimo = idCupom;
            // Loads the codes for this document; those found for earlier documents of the run are
            // reused.
            produtos.Prepara(nfe);
            for (int j = 0; j < nfe.Det.Count(); ++j) {
                const TDetCollectionItem& det = nfe.Det.Items(j);
                const TProd& prod = det.Prod;
                const TImposto& imp = det.Imposto;
                const int idProduto = produtos.Localiza(prod);
                // The items follow the header in keeping the issuer's CFOP. Their ID is the
                // position from 1, so it is unique only within the receipt.
                insereItem.Executa({idCupom, idEmpresa_DM, idProduto, fimp::dinheiroImp(prod.qCom), prod.vUnCom, prod.vUnCom,
                                    fimp::dinheiroImp(imp.ICMS.pICMS), fimp::dinheiroImp(imp.IPI.pIPI),
                                    fimp::dinheiroImp(imp.PIS.pPIS), fimp::dinheiroImp(imp.COFINS.pCOFINS),
                                    fimp::dinheiroImp(prod.vDesc), fimp::dinheiroImp(prod.vProd - prod.vDesc),
                                    fimp::dinheiroImp(imp.ICMS.vICMS), fimp::dinheiroImp(imp.ICMS.vBC),
                                    fimp::dinheiroImp(imp.IPI.vIPI), fimp::dinheiroImp(imp.PIS.vPIS),
                                    fimp::dinheiroImp(imp.COFINS.vCOFINS), TDMClient::CSTItemImportado(imp.ICMS.orig, imp.ICMS.CST, imp.ICMS.CSOSN), prod.NCM.left(8),
                                    fimp::mascaraCFOPImp(prod.CFOP), j + 1});
                janela.Mostra(QStringLiteral("Aguarde...Atualizando Item...") + prod.cEAN);
            }
        }
        t.Commit();
    } catch (const std::exception& e) {
        BringApplicationToFront();
        // Closed here for the same reason as in the note import: the error message must not share
        // the screen with the progress window.
        janela.Fecha();
        // A stop of the import has told why in its own words; a database error is told here.
        MostraErroSQL(QStringLiteral("Inserir Cupom Fiscal"), e);
        return false;
    }
    janela.Fecha();
    // Assigned after the commit; a failed run leaves the earlier ID in place.
    IDUltimoCupomImportado = ultimo;
    ShowMessage(QStringLiteral("Cupom Fiscal gradava com sucesso Número: ") + QString::number(ultimo));
    return true;
}
