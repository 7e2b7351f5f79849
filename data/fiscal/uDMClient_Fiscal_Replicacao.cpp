// Note replication, the readjustments of the tax columns of invoice and receipt items, and
// the translation of a product's tax situation code between CST and CSOSN.
#include <QSqlError>
#include <QSqlQuery>

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/fiscal/SequenciaNFe.h"
#include "data/sales/ConversaoCST.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

namespace fiscal_replicacao {

// The note's columns a copy takes unchanged. Who issues it, when it leaves, when it was changed
// and whether it is cancelled belong to the new note, not to its source.
const QStringList kColunasNotaCopiadas = {
    "ID_EMPRESA", "ID_FORNECEDOR", "ID_CFOP", "ID_TRANSPORTADORA", "ID_ECF",
    "TIPO_OPERACAO", "TIPO_NOTA", "CODIGO_MODELO",
    "VALOR_TOTAL_PRODUTOS", "VALOR_TOTAL_NOTA", "VALOR_DESCONTO", "TAXA_DESCONTO", "DESCONTO_ITENS", "VALOR_ACRESCIMO",
    "TAXA_ACRESCIMO", "ACRESCIMO_ITENS", "BASE_CALC_ICMS", "VALOR_ICMS", "BASE_CALC_ICMS_ST", "VALOR_ICMS_ST",
    "VALOR_IPI", "VALOR_PIS", "VALOR_COFINS", "VALOR_FRETE", "VALOR_SEGURO", "OUTRAS_DESPESAS_ACESSORIAS",
    "FRETE_POR_CONTA", "CODIGO_ANTT", "PLACA_VEICULO", "VOLUME_QUANTIDADE", "VOLUME_ESPECIE", "VOLUME_MARCA",
    "VOLUME_NUMERACAO", "VOLUME_PESO_BRUTO", "VOLUME_PESO_LIQUIDO", "QUANTIDADE_FATURA", "REGIME_SIMPLES"};

// The item's columns a copy takes unchanged: with its other expenses, base reduction, ICMS-ST
// margin and base and ISS, which the copied header totals and the NF-e of the copy count on.
const QString kColunasItemCopiadas = QStringLiteral(
    "ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, PRECO_CUSTO, TAXA_DESCONTO, VALOR_DESCONTO, "
    "TAXA_ACRESCIMO, VALOR_ACRESCIMO, BASE_ICMS, TAXA_ICMS, VALOR_ICMS, TAXA_PIS, VALOR_PIS, TAXA_COFINS, VALOR_COFINS, "
    "TAXA_IPI, VALOR_IPI, TAXA_ISSQN, VALOR_ISSQN, TAXA_ICMS_ST, VALOR_ICMS_ST, CST, NCM, VALOR_RATEIO, "
    "VALOR_OUTRO, RED_BASE_CALC_ICMS, MVA_IVA, BASE_ICMS_ST, VALOR_ISS");

// Raises the query's last error as EDatabaseError. The database's own text is preferred, and the
// general text stands in when it is empty. The native code goes along, so a handler can still tell
// one database error from another.
[[noreturn]] void falhaRep(const QSqlQuery& q)
{
    const QString t = q.lastError().databaseText().trimmed();
    throw EDatabaseError(t.isEmpty() ? q.lastError().text() : t, q.lastError().nativeErrorCode());
}

// Values are bound by position, so the list must follow the order of the question marks in the
// statement. A failed prepare or execution leaves as an exception, which lets the copy below run
// its steps without testing each one. On return the query is still active and its rows can be
// read.
void executaRep(QSqlQuery& q, const QString& sql, const QVariantList& valores)
{
    if (!q.prepare(sql)) falhaRep(q);
    for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores.at(i));
    if (!q.exec()) falhaRep(q);
}

// The value of a column of the dataset's row as it is bound (decimals exactly, as text).
QVariant valorRep(TClientDataSet& ds, const QString& coluna)
{
    // A column the dataset lacks is treated like a null one: the new row gets null.
    TField* f = ds.FindField(coluna);
    if (!f || f->IsNull()) return QVariant();
    // Four decimals as text keep the stored amount exact; passing through a double could change
    // the last digit.
    if (f->DataType() == TFieldType::ftBCD) return f->AsMoney().toSqlText(4);
    return f->Value();
}

// A step of the ICMS reduction: its result, 0 when it cannot be computed.
template <class F>
Money passoRep(F&& f)
{
    // Catching here keeps a failed step from stopping the readjustment: the following steps go on
    // with zero and the item is still written.
    try {
        return f();
    } catch (const std::exception&) {
        return Money();
    }
}

}  // namespace fiscal_replicacao

namespace frep = fiscal_replicacao;

// ====================================================================== replication

bool TDMClient::ReplicarNotaFiscal(TClientDataSet& cdsNotaFiscal)
{
    const QString rotulo = QStringLiteral("Replicar Nota Fiscal");
    // Cleared before the first check, so after a false result the caller cannot take the
    // identifier of an earlier copy for this one.
    IDUltimaNotaReplicada = 0;
    if (!cdsNotaFiscal.Active() || cdsNotaFiscal.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rNenhuma Nota Fiscal selecionada para replicar."));
        return false;
    }
    HourglassCursor cursor;
    // The settings are selected for the current company before the series is read from them on the
    // next line; the number taken below belongs to that company and series.
    SelecionaConfig_Gerais_Empresa(idEmpresa_DM);
    const QString serie = SequenciaNFe::Serie(ConfigGerais::Texto(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA")));
    // The header values come from the dataset's current row, but the items are read from the
    // database by this identifier.
    const int idOrigem = cdsNotaFiscal.FieldByName(QStringLiteral("ID")).AsInteger();
    QString numero;
    int idNova = 0;
    // A station that holds the series' lock at the same moment makes the whole copy start again.
    for (int tentativa = 1;; ++tentativa) {
        try {
            // The number, the header and the items belong to one transaction, and Commit comes
            // last. The object lives inside the try block, so it is already destroyed when a
            // handler shows its message or a new attempt begins.
            TTransacao t(server_);
            QSqlDatabase db = server_->Conexao();
            const qint64 n = SequenciaNFe::TomaProximo(db, idEmpresa_DM, serie);
            // Number 1234 becomes "000001234". A number longer than nine digits is kept whole,
            // since the padding does not cut.
            numero = QString::number(n).rightJustified(9, QLatin1Char('0'));
            // A fresh list for each attempt, because the new note's own columns are appended to
            // it. From here on, colunas and valores must grow in step: position i of one belongs
            // to position i of the other.
            QStringList colunas = frep::kColunasNotaCopiadas;
            QVariantList valores;
            for (const QString& c : colunas) valores << frep::valorRep(cdsNotaFiscal, c);
            // A new note, issued now by the current user: not cancelled, leaving at its issue
            // until the user gives another moment, with no access key or authority answer yet.
            const QDateTime agora = Clock::Now();
            // Twelve columns, matched one by one by the twelve values below. None of them is in
            // the copied list; a column named twice would make the insert fail.
            colunas << QStringLiteral("NUMERO") << QStringLiteral("SERIE") << QStringLiteral("STATUS_NOTA")
                    << QStringLiteral("INDICADOR_FORMA_PAGAMENTO") << QStringLiteral("DATA_EMISSAO")
                    << QStringLiteral("XMLNFEGERADO") << QStringLiteral("XMLNFEENVIADO") << QStringLiteral("CANCELADA")
                    << QStringLiteral("ID_USUARIO") << QStringLiteral("DATA_ENTRADA_SAIDA")
                    << QStringLiteral("HORA_ENTRADA_SAIDA") << QStringLiteral("DATA_ALT");
            // The dates and the time all come from the single clock reading above, so a copy made
            // around midnight cannot mix two days.
            valores << numero << serie << QStringLiteral("E") << QStringLiteral("0") << agora.date() << QStringLiteral("N")
                    << QStringLiteral("N") << QStringLiteral("N") << IDUsuario << agora.date() << agora.time()
                    << agora.date();
            QStringList marcas;
            for (int i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
            QSqlQuery q(db);
            // The key comes back from the insert itself, so no second query has to find the new
            // note.
            frep::executaRep(q,
                             QStringLiteral("insert into NOTAFISCAL (%1) values (%2) returning ID")
                                 .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                             valores);
            // Without the key the items could not be tied to the new note, so the copy is
            // abandoned before any item is written.
            if (!q.next() || q.value(0).isNull())
                throw EDatabaseError(QStringLiteral("A inclusão da Nota Fiscal não devolveu seu identificador."));
            idNova = q.value(0).toInt();
            // Ends the result set so that the same query object can be prepared again for the
            // items.
            q.finish();
            // The items, numbered 1, 2, ... in the source's order.
            QList<int> itens;
            // The identifiers are all collected before the first insert, because the copies go
            // into the very table being read.
            frep::executaRep(q, QStringLiteral("select ID from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? order by ID"), {idOrigem});
            while (q.next()) itens << q.value(0).toInt();
            q.finish();
            // Both %1 marks receive the same column list, so target and source columns cannot
            // drift apart. The two leading question marks of the select supply the copy's own ID
            // and note.
            const QString copia = QStringLiteral("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, %1) select ?, ?, %1 "
                                                 "from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? and ID = ?")
                                      .arg(frep::kColunasItemCopiadas);
            // Prepared once and executed for each item; only the bound values change between
            // rounds.
            QSqlQuery qi(db);
            if (!qi.prepare(copia)) frep::falhaRep(qi);
            for (int i = 0; i < itens.size(); ++i) {
                // Source items 3, 7 and 9 become items 1, 2 and 3 of the copy. Item identifiers
                // therefore repeat from note to note and identify a row only together with
                // ID_NOTAFISCAL.
                qi.bindValue(0, i + 1);
                qi.bindValue(1, idNova);
                qi.bindValue(2, idOrigem);
                qi.bindValue(3, itens.at(i));
                if (!qi.exec()) frep::falhaRep(qi);
            }
            t.Commit();
            break;
        } catch (const SequenciaNFe::EConflitoSequencia& e) {
            // Attempts 1 to 49 start again with a new transaction and take a number anew; a
            // conflict on the 50th is shown to the user and ends the copy.
            if (tentativa < 50) continue;
            cursor.restore();
            MostraErroSQL(rotulo, e.message());
            return false;
        } catch (const std::exception& e) {
            // The normal cursor returns before the dialog opens, so the user does not answer it
            // under an hourglass.
            cursor.restore();
            // The program's own exceptions carry a QString message; for others the text of what()
            // is read as UTF-8.
            const auto* k = dynamic_cast<const EKorva*>(&e);
            MostraErroSQL(rotulo, k ? k->message() : QString::fromUtf8(e.what()));
            return false;
        }
    }
    cursor.restore();
    // Published only after the commit, so a nonzero value names a note that was really stored.
    IDUltimaNotaReplicada = idNova;
    ShowMessage(QStringLiteral("Nota Fiscal de Saída replicada com sucesso Número: \"") + numero);
    return true;
}

// ====================================================================== readjustments

bool TDMClient::ReajustarNCMProduto(int iID, int iIDNotaFiscal, int iIDProduto, const QString& sNCM)
{
    // The item number restarts in each copied note, so the note must be part of the condition. The
    // product is checked as well: if the item holds another product, no row matches and nothing
    // changes.
    return ExecutaAlterando(QStringLiteral("update NOTAFISCAL_ITEM set NCM = ? where ID = ? and ID_NOTAFISCAL = ? and ID_PRODUTO = ?"),
                            {sNCM, iID, iIDNotaFiscal, iIDProduto}, QStringLiteral("Auxiliar Reajustar NCM"));
}

// Same key as the NCM readjustment: item, note and product must all agree. The code is stored as
// given, without translation between CST and CSOSN.
bool TDMClient::ReajustarCSTProduto(int iID, int iIDNotaFiscal, int iIDProduto, const QString& sCST)
{
    return ExecutaAlterando(QStringLiteral("update NOTAFISCAL_ITEM set CST = ? where ID = ? and ID_NOTAFISCAL = ? and ID_PRODUTO = ?"),
                            {sCST, iID, iIDNotaFiscal, iIDProduto}, QStringLiteral("Auxiliar Reajustar CST"));
}

// Receipt items are also limited by company. The parameters arrive as item, company, receipt,
// while the statement binds item, receipt, company; swapping the two integers would compile
// without complaint and address other rows.
bool TDMClient::ReajustarNCMCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto, const QString& sNCM)
{
    return ExecutaAlterando(QStringLiteral("update CUPOMITEM set NCM = ? where ID = ? and IDCUPOM = ? and ID_EMPRESA = ? and ID_PRODUTO = ?"),
                            {sNCM, iID, iIDCupom, IdEmpresa, iIDProduto}, QStringLiteral("Auxiliar Reajustar NCM"));
}

// The given text goes into ID_CFOP as it is, with no lookup here. The binding order again puts the
// receipt before the company.
bool TDMClient::ReajustarCFOPCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto, const QString& sCFOP)
{
    return ExecutaAlterando(
        QStringLiteral("update CUPOMITEM set ID_CFOP = ? where ID = ? and IDCUPOM = ? and ID_EMPRESA = ? and ID_PRODUTO = ?"),
        {sCFOP, iID, iIDCupom, IdEmpresa, iIDProduto}, QStringLiteral("Auxiliar Reajustar CFOP"));
}

// Receipt counterpart of ReajustarCSTProduto, with the company added to the key.
bool TDMClient::ReajustarCSTCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto, const QString& sCST)
{
    return ExecutaAlterando(QStringLiteral("update CUPOMITEM set CST = ? where ID = ? and IDCUPOM = ? and ID_EMPRESA = ? and ID_PRODUTO = ?"),
                            {sCST, iID, iIDCupom, IdEmpresa, iIDProduto}, QStringLiteral("Auxiliar Reajustar CST"));
}

// Clears reduction, base, rate and value together on every item of the note, so no item keeps a
// value without the base and rate that gave it.
bool TDMClient::ReajustarBCICMS_SIMPLES_NACIONAL_ItemNF(int iIDNotaFiscal)
{
    return Executa(QStringLiteral("update NOTAFISCAL_ITEM set RED_BASE_CALC_ICMS = 0, BASE_ICMS = 0, TAXA_ICMS = 0, "
                                  "VALOR_ICMS = 0 where ID_NOTAFISCAL = ?"),
                   {iIDNotaFiscal}, QStringLiteral("Auxiliar Reajustar Base para Simples Nacional"));
}

bool TDMClient::ReajustarBCICMS_ItemNF(int iIDNotaFiscal, double dTaxa)
{
    // The rate is rounded once and the same text is bound twice, so the stored rate is the one
    // used in the calculation. With 17.999 the rate becomes 18.00, and an item of 250.00 gets a
    // base of 250.00 and a tax of 45.00. The casts give the parameters a fixed type and scale.
    const QString taxa = Money::fromDouble(dTaxa).roundedHalfUp(2).toSqlText(2);
    return Executa(QStringLiteral("update NOTAFISCAL_ITEM set BASE_ICMS = VALOR_TOTAL, TAXA_ICMS = cast(? as decimal(15,2)), "
                                  "VALOR_ICMS = VALOR_TOTAL * cast(? as decimal(15,2)) / 100 where ID_NOTAFISCAL = ?"),
                   {taxa, taxa, iIDNotaFiscal}, QStringLiteral("Auxiliar Reajustar Base para ICMS"));
}

// Applies the global discount first and the base reduction to what remains, then takes the tax
// from the reduced base. For a total of 200.00, a discount of 10, a reduction of 20 and a rate of
// 18, the base goes from 180.00 to 144.00 and the tax is 25.92.
bool TDMClient::ReajustarReducaoBCICMS_ItemNF(int iID, int iIDNotaFiscal, int iIDProduto, Money dValorReducao,
                                               Money dTotalITem, Money dTaxaICMS, Money dDescontoGlobal)
{
    Money base = frep::passoRep([&] { return dTotalITem - dTotalITem.percent(dDescontoGlobal); });
    base = frep::passoRep([&] { return base - base.percent(dValorReducao); });
    // Taken from the base before it is rounded for storage; rounding to two decimals happens only
    // when the values are bound below.
    const Money icms = frep::passoRep([&] { return base.percent(dTaxaICMS); });
    // The rate goes with the value it gave: an item never shows one rate beside another's value.
    return ExecutaAlterando(QStringLiteral("update NOTAFISCAL_ITEM set RED_BASE_CALC_ICMS = ?, BASE_ICMS = ?, TAXA_ICMS = ?, "
                                           "VALOR_ICMS = ? where ID = ? and ID_NOTAFISCAL = ? and ID_PRODUTO = ?"),
                            {dValorReducao.roundedHalfUp(2).toSqlText(2), base.roundedHalfUp(2).toSqlText(2),
                             dTaxaICMS.roundedHalfUp(2).toSqlText(2), icms.roundedHalfUp(2).toSqlText(2), iID, iIDNotaFiscal,
                             iIDProduto},
                            QStringLiteral("Auxiliar Reajustar Redução Item Nota Fiscal"));
}

// ====================================================================== tax situation codes

namespace fiscal_replicacao {

// The regime already defined wins, and the company's record is read only when that is blank. Both
// are trimmed and put in capitals so the conversion gets one form; without either, the result is
// an empty text.
QString regimeRep(TDMClient& dm, const QString& definido)
{
    if (!definido.trimmed().isEmpty()) return definido.trimmed().toUpper();
    const QVariant v = dm.ConsultaValor(QStringLiteral("select TIPO_REGIME from EMPRESA where ID = ?"), {dm.idEmpresa_DM},
                                        QStringLiteral("Auxiliar Alterar CST Produto"));
    return v.toString().trimmed().toUpper();
}

}  // namespace fiscal_replicacao

// Translates the code for one product and keeps the received code in CST_ENTRADA. Only a product
// whose ID_CST_CSOSN is still null is touched, so once a situation is stored, a repeated call
// leaves the product as it is.
bool TDMClient::Altera_CST_Produto(int iCodigo, const QString& sCST)
{
    const ConversaoCST::TCodigoConvertido c = ConversaoCST::Converte(sCST, frep::regimeRep(*this, Emit_TipoRegime));
    return Executa(QStringLiteral("update PRODUTO set CST_ENTRADA = ?, CST = ?, ID_CST_A = ?, ID_CST_CSOSN = ? "
                                  "where ID = ? and ID_CST_CSOSN is null"),
                   {ConversaoCST::CodigoRecebido(sCST), c.codigo, c.origem, c.situacao, iCodigo},
                   QStringLiteral("Auxiliar Alterar CST Produto"));
}

// Writes one translated code to all products: the statement has no condition, so products that
// already hold a situation are overwritten too. CST_ENTRADA is left alone, unlike in the
// single-product change.
bool TDMClient::Altera_CST_DosProdutos(const QString& sCST)
{
    const ConversaoCST::TCodigoConvertido c = ConversaoCST::Converte(sCST, frep::regimeRep(*this, Emit_TipoRegime));
    return Executa(QStringLiteral("update PRODUTO set CST = ?, ID_CST_A = ?, ID_CST_CSOSN = ?"), {c.codigo, c.origem, c.situacao},
                   QStringLiteral("Auxiliar Alterar CST Produto"));
}
