// The client data modules' datasets of receipts, quotes, service orders and sales
// reports, their calculated fields, and what their routines share (the deletion of
// document rows with audit rows in one transaction). The routines themselves are in
// uDMClient_Vendas_Cupom.cpp, uDMClient_Vendas_Orcamento.cpp and
// uDMClient_Vendas_Relatorios.cpp.
#include "data/ExclusaoAuditada.h"
#include "data/sales/VendasComum.h"

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/DataSetProvider.h"
#include "platform/Exceptions.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <map>

namespace vendas_comum {

namespace {

// Writes one audit row; false only when the log is kept and the row could not be written.

}  // namespace

// Never returns: it always throws, so the callers write no branch after it. The server's own text
// is preferred because it is the most specific; when the driver gives none, Qt's general error
// text is used, and the native code goes along in both cases.
void Falha(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    const QString t = e.databaseText().trimmed();
    throw EDatabaseError(t.isEmpty() ? e.text().trimmed() : t, e.nativeErrorCode());
}

// Prepares, binds and runs one statement, raising through Falha on the first step that fails. It
// neither opens nor commits anything, so the statement belongs to whatever transaction the caller
// holds on the connection passed in.
int Executa(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) Falha(q);
    // The values are bound by position, so the list must follow the order of the question marks in
    // the text, including those of any condition appended to it.
    for (const QVariant& v : values) q.addBindValue(TDataSetProvider::ToDatabase(v, TFieldType::ftUnknown));
    if (!q.exec()) Falha(q);
    // The count comes from the driver, which by Qt's rule gives -1 when it cannot tell. Take 0 to
    // mean that no row matched, but do not take every nonzero result as a number of rows.
    return q.numRowsAffected();
}

// Prepares a shared working dataset for a selection of another shape: closed, filter off, and
// without the fields of its last use. The reference returned is the same object, so whatever an
// earlier routine left in it is gone.
TClientDataSet& Rascunho(TClientDataSet& ds)
{
    ds.Close();
    ds.SetFiltered(false);
    ds.ClearFields();
    return ds;
}

// EKorva carries its message as a QString, which is returned as it stands. Any other exception
// only has what(), whose bytes are read as UTF-8.
QString TextoErro(const std::exception& e)
{
    if (const auto* k = dynamic_cast<const EKorva*>(&e)) return k->message();
    return QString::fromStdString(e.what());
}

// Only packs the arguments and hands them to ExcluiComAuditoria, whose result goes back unchanged.
// The texts, the log name and the step to run after the deletion are what differ between the
// callers.
int ExcluiComLog(TDMServer* server, TDMClientBase& modulo, TClientDataSet& ds, const SqlFragment& selecao,
                 const std::function<QString(TClientDataSet&)>& texto, int usuario, const QString& tabelaLog,
                 const QString& rotulo, const std::function<bool()>& depois)
{
    ExclusaoAuditada e;
    e.texto = texto;
    e.usuario = usuario;
    e.tabelaLog = tabelaLog;
    e.rotulo = rotulo;
    e.depois = depois;
    return ExcluiComAuditoria(server, modulo, ds, selecao, e);
}

// Gives a field's value as text for the audit rows. A missing field and a null one both give an
// empty text, so a line can be built from a selection that lacks a column. Money and floating
// values go through the format functions instead of AsString.
QString TextoCampo(TClientDataSet& ds, const QString& campo)
{
    TField* f = ds.FindField(campo);
    if (!f || f->IsNull()) return QString();
    if (f->DataType() == TFieldType::ftBCD) return CurrToStr(f->AsMoney());
    if (f->DataType() == TFieldType::ftFloat) return FloatToStr(f->AsFloat());
    return f->AsString();
}

// Null and missing both count as zero, which lets the calculated fields add and subtract columns
// without testing each one. Use CampoNulo where a null must be told from a real zero.
Money ValorCampo(TClientDataSet& ds, const QString& campo)
{
    TField* f = ds.FindField(campo);
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

// A column absent from the selection counts as null, the same as one that is present and empty.
bool CampoNulo(TClientDataSet& ds, const QString& campo)
{
    TField* f = ds.FindField(campo);
    return !f || f->IsNull();
}

// Only a capital S, with or without blanks around it, gives Sim. Anything else, a missing field
// included, gives Não, so the column is never left empty.
QString TextoSimNao(TClientDataSet& ds, const QString& campo)
{
    TField* f = ds.FindField(campo);
    return f && f->AsString().trimmed() == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Does nothing when the dataset has no such field. That lets one calculation routine serve
// datasets with different fields, but a misspelt name also passes in silence and leaves its column
// empty.
void Define(TClientDataSet& ds, const QString& campo, const QVariant& valor)
{
    if (TField* f = ds.FindField(campo)) f->SetValue(valor);
}

void DefineValor(TClientDataSet& ds, const QString& campo, Money valor)
{
    if (TField* f = ds.FindField(campo)) f->SetAsMoney(valor);
}

JanelaMensagem::JanelaMensagem(const QString& mensagem, const QString& vias) { Mostra(mensagem, vias); }

// Shows the two texts as one progress message, separated by a line break, under a fixed name that
// Fecha uses to close it.
void JanelaMensagem::Mostra(const QString& mensagem, const QString& vias)
{
    Dialogs().ProgressShown(QStringLiteral("frmMensagem"), mensagem + QLatin1Char('\n') + vias);
    aberta_ = true;
    // The callers' work keeps the event loop from running, so the pending events are handled here
    // to let the window be painted. Other waiting events are handled too, so their handlers may
    // run before this call returns.
    QCoreApplication::processEvents();
}

// May be called any number of times: the flag lets only the first call after a Mostra close the
// window.
void JanelaMensagem::Fecha()
{
    if (aberta_) Dialogs().ProgressClosed(QStringLiteral("frmMensagem"));
    aberta_ = false;
}

// How far a is above b, in percent of b. With a = 150 and b = 100, 150 x 100 / 100 - 100 gives 50;
// with a = 80 it gives -20.
Money Margem(Money a, Money b)
{
    // Without a base there is no percentage: zero is returned in place of a division by zero.
    if (b.isZero()) return Money();
    return a.mul(Money(100)).div(b) - Money(100);
}

namespace {

// The payment types' description and flags, read once per selection of a dataset.
class TLookupTipoPagamento : public QObject {
public:
    // The dataset becomes the QObject parent, so it destroys this object with itself, and
    // LimpaLookupTipoPagamento can find it among the dataset's children.
    TLookupTipoPagamento(TClientDataSet* ds, TDMServer* server) : QObject(ds), server_(server)
    {
        setObjectName(QStringLiteral("lookupTipoPagamento"));
    }
    // Returns four values in the order of the select: description, then the three flags. The
    // reference points into the cache; adding other types leaves it valid, but limpa() does not,
    // so it must not be kept across selections.
    const QVariantList& linha(const QVariant& id)
    {
        // Always four entries, so the caller can index 0 to 3 without testing the size. A payment
        // line without a type gets this row and runs no query.
        static const QVariantList vazia = {QVariant(), QVariant(), QVariant(), QVariant()};
        if (id.isNull() || !id.isValid()) return vazia;
        const qint64 chave = id.toLongLong();
        auto it = cache_.find(chave);
        if (it != cache_.end()) return it->second;
        // Starts as four empty values and is filled only when a row is read. An id without a row
        // is remembered as well, so it is not looked up again for every line that bears it.
        QVariantList l = vazia;
        QSqlQuery q(server_->Conexao());
        if (q.prepare(QStringLiteral("select DESCRICAO, GERAR_A_RECEBER, CHAMA_CAD_CHEQUE_EXTERNO, SOMAR_CAIXA "
                                     "from TIPOPAGAMENTO where ID = ?"))) {
            q.addBindValue(chave);
            if (q.exec() && q.next())
                for (int i = 0; i < 4; ++i) {
                    const QVariant v = q.value(i);
                    // A null stays null instead of turning into an empty text. Other values lose
                    // their surrounding blanks, which fixed-width columns would otherwise bring
                    // along.
                    l[i] = v.isNull() ? QVariant() : QVariant(v.toString().trimmed());
                }
        }
        return cache_.emplace(chave, l).first->second;
    }
    // Invalidates every reference handed out by linha().
    void limpa() { cache_.clear(); }

private:
    TDMServer* server_;
    std::map<qint64, QVariantList> cache_;
};

}  // namespace

// Adds the lookup fields and takes over the dataset's OnCalcFields, replacing a handler set
// before. With flags false only the description is added, for datasets that do not need the three
// one-letter columns.
void InstalaLookupTipoPagamento(TClientDataSet& ds, TDMServer* server, bool flags)
{
    ds.AddCalcField(QStringLiteral("lookTipoPagamento"), TFieldType::ftString, 60);
    if (flags) {
        ds.AddCalcField(QStringLiteral("lookGerarAReceber"), TFieldType::ftString, 1);
        ds.AddCalcField(QStringLiteral("lookChamaCadCheque"), TFieldType::ftString, 1);
        ds.AddCalcField(QStringLiteral("lookSomarCaixa"), TFieldType::ftString, 1);
    }
    // The handler below keeps this bare pointer. It stays good because the object lives as long as
    // the dataset that owns both it and the handler.
    auto* lookup = new TLookupTipoPagamento(&ds, server);
    ds.OnCalcFields = [lookup, flags](TClientDataSet& d) {
        TField* tipo = d.FindField(QStringLiteral("ID_TIPOPAGAMENTO"));
        // A selection without ID_TIPOPAGAMENTO is treated like a null type: the lookup fields are
        // set to empty, so no value of the previous row remains in them.
        const QVariantList& l = lookup->linha(tipo ? tipo->Value() : QVariant());
        Define(d, QStringLiteral("lookTipoPagamento"), l[0]);
        if (!flags) return;
        Define(d, QStringLiteral("lookGerarAReceber"), l[1]);
        Define(d, QStringLiteral("lookChamaCadCheque"), l[2]);
        Define(d, QStringLiteral("lookSomarCaixa"), l[3]);
    };
}

// Makes the next calculation read the payment types from the database again, so changes to them
// show after a new selection. A dataset without the lookup is left as it is. The search goes by
// dynamic_cast because the lookup class declares no Q_OBJECT.
void LimpaLookupTipoPagamento(TClientDataSet& ds)
{
    for (QObject* o : ds.children())
        if (auto* l = dynamic_cast<TLookupTipoPagamento*>(o)) l->limpa();
}

}  // namespace vendas_comum

namespace vc = vendas_comum;

// ====================================================================== TDMClient

void TDMClient::criaDataSetsVendas()
{
    cdsCupomFiscal = AddDataSet(QStringLiteral("cdsCupomFiscal"), QStringLiteral("select * from CUPOMFISCAL where IDCUPOM = -1"));
    cdsCupomItemRel = AddDataSet(QStringLiteral("cdsCupomItemRel"));
    // Four decimals are shown because ValorItemCupom does not round price times quantity; the
    // format touches the display only, not the value.
    cdsCupomItemRel->AddCalcField(QStringLiteral("xSubTotal"), TFieldType::ftBCD).SetDisplayFormat(QStringLiteral("#,##0.0000"));
    cdsCupomItemRel->AddCalcField(QStringLiteral("xPrecoMascara"), TFieldType::ftBCD).SetDisplayFormat(QStringLiteral("0.00"));
    cdsCupomItemRel->AddCalcField(QStringLiteral("xSaldoExpedir"), TFieldType::ftBCD);
    cdsCupomItemRel->OnCalcFields = &TDMClient::cdsCupomItemRelCalcFields;

    cdsCupomPagamento = AddDataSet(QStringLiteral("cdsCupomPagamento"),
                                   QStringLiteral("select * from CUPOMPAGAMENTO where ID = -1"));
    // The lookup keeps the server pointer it is given here, so server_ must be set before this
    // routine runs.
    vc::InstalaLookupTipoPagamento(*cdsCupomPagamento, server_, true);
    cdsCupomReplicado = AddDataSet(QStringLiteral("cdsCupomReplicado"),
                                   QStringLiteral("select * from CUPOMFISCAL where IDCUPOM = -1"));
    cdsCupomItemReplicado = AddDataSet(QStringLiteral("cdsCupomItemReplicado"));
    cdsCupomItem_Grupo = AddDataSet(QStringLiteral("cdsCupomItem_Grupo"),
                                    QStringLiteral("select * from CUPOMITEM_GRUPO where ID = -1"));
    cdsCupomItem_GrupoSel = AddDataSet(QStringLiteral("cdsCupomItem_GrupoSel"));
    cdsCupomItem_GrupoRel = AddDataSet(QStringLiteral("cdsCupomItem_GrupoRel"));

    cdsCupomRel = AddDataSet(QStringLiteral("cdsCupomRel"));
    // These names must match those written by cdsCupomRelCalcFields. Define and DefineValor pass
    // over a name they do not find, so a difference raises no error and shows only as an empty
    // column.
    for (const char* campo : {"xTotalBruto", "xTotalLiquido", "xTroco", "xTroca", "xDesconto", "xAcrescimo", "xDesconto_Item",
                              "xDesconto_Global", "xAcrescimo_Item", "xAcrescimo_Global", "xCalculoComissao", "xTotalCusto",
                              "xQuantidadePecas"})
        cdsCupomRel->AddCalcField(QString::fromLatin1(campo), TFieldType::ftBCD);
    // The value is already a percentage: 50 stands for 50 %, as Margem returns it.
    cdsCupomRel->AddCalcField(QStringLiteral("xMargemVendidaCupom"), TFieldType::ftBCD).SetDisplayFormat(QStringLiteral("0.00 %"));
    for (const char* campo : {"xFechado", "xXMLNFEGERADO", "xXMLNFEENVIADO"})
        cdsCupomRel->AddCalcField(QString::fromLatin1(campo), TFieldType::ftString, 3);
    cdsCupomRel->AddCalcField(QStringLiteral("xStatusNFe"), TFieldType::ftString, 20);
    cdsCupomRel->AddCalcField(QStringLiteral("xExpedicao"), TFieldType::ftString, 10);
    cdsCupomRel->OnCalcFields = &TDMClient::cdsCupomRelCalcFields;
    // The selection mark of the TXT export's grid: held with the row, never written, empty
    // after every search; hidden from the other grids over the list.
    cdsCupomRel->AddField(QStringLiteral("xCheck"), TFieldType::ftString, 1).SetVisible(false);
    criaDataSetsConsignado();
    criaDataSetsPedidoCompra();
}

// The value of one item line, by one of two ways. A zero quantity would make price times quantity
// vanish, so the line's recorded total is then the starting point and the result is rounded to
// cents.
Money TDMClient::ValorItemCupom(Money quantidade, Money preco, Money valorDesconto, Money valorAcrescimo, Money valorTotal)
{
    // The item's discount and surcharge both count, as in the receipt's totals.
    if (quantidade.isZero()) return (valorTotal - valorDesconto).rounded(2, Rounding::HalfAwayFromZero);
    // The two amounts are for the whole line, not per unit: 3 at 10.00 with 2.00 off and 1.00
    // added give 30.00 - 2.00 + 1.00 = 29.00. The product is not rounded here.
    return preco.mul(quantidade) - valorDesconto + valorAcrescimo;
}

void TDMClient::cdsCupomItemRelCalcFields(TClientDataSet& DataSet)
{
    const Money quantidade = vc::ValorCampo(DataSet, QStringLiteral("QUANTIDADE"));
    const Money desconto = vc::ValorCampo(DataSet, QStringLiteral("VALORDESCONTO"));
    const Money preco = vc::ValorCampo(DataSet, QStringLiteral("PRECO"));
    // Stays invalid for a negative quantity, so the subtotal of such a line is shown empty and not
    // as zero.
    QVariant subTotal;
    if (!(quantidade < Money()))
        subTotal = QVariant::fromValue(ValorItemCupom(quantidade, preco, desconto, vc::ValorCampo(DataSet, QStringLiteral("VALORACRESCIMO")),
                                                      vc::ValorCampo(DataSet, QStringLiteral("VALORTOTAL"))));
    vc::Define(DataSet, QStringLiteral("xSubTotal"), subTotal);
    const Money sub = subTotal.isValid() ? subTotal.value<Money>() : Money();
    // The price per unit after discount and surcharge: 3 at 10.00 with 3.00 off give 27.00 / 3 =
    // 9.00. The test keeps a zero quantity from dividing; a negative one has a subtotal of zero
    // here, so its price is zero too.
    vc::DefineValor(DataSet, QStringLiteral("xPrecoMascara"), quantidade.isZero() ? Money() : sub.div(quantidade));
    // What is still to be shipped: 5 sold and 2 shipped leave 3. It is not held at zero, so
    // shipping more than was sold shows a negative balance.
    vc::DefineValor(DataSet, QStringLiteral("xSaldoExpedir"), quantidade - vc::ValorCampo(DataSet, QStringLiteral("QTDE_EXPEDIDO")));
}

// The code must match exactly, in capitals and without blanks; the caller trims it first. An
// unknown or empty code gives an empty text.
QString TDMClient::TextoStatusNFe(const QString& situacao)
{
    static const std::map<QString, QString> textos = {
        {QStringLiteral("A"), QStringLiteral("Autorizada")},   {QStringLiteral("R"), QStringLiteral("Rejeitada")},
        {QStringLiteral("I"), QStringLiteral("Integra txt")},  {QStringLiteral("D"), QStringLiteral("Denegada")},
        {QStringLiteral("C"), QStringLiteral("Cancelada")},    {QStringLiteral("X"), QStringLiteral("Contingência")},
        {QStringLiteral("E"), QStringLiteral("Em Digitação")}, {QStringLiteral("L"), QStringLiteral("Lote em Proc.")},
        {QStringLiteral("N"), QStringLiteral("Inutilizada")}};
    auto it = textos.find(situacao);
    return it == textos.end() ? QString() : it->second;
}

// Trims its own argument, unlike TextoStatusNFe. OK is the value FecharExpedicaoCupom writes when
// a shipment is closed; anything outside the three codes gives an empty text.
QString TDMClient::TextoExpedicao(const QString& expedicao)
{
    const QString e = expedicao.trimmed();
    if (e == QLatin1String("S")) return QStringLiteral("SIM");
    if (e == QLatin1String("N")) return QStringLiteral("NÃO");
    if (e == QLatin1String("OK")) return QStringLiteral("EXPEDIDO");
    return QString();
}

void TDMClient::cdsCupomRelCalcFields(TClientDataSet& DataSet)
{
    // Null and absent columns come out as zero, so the sums below hold for selections that leave
    // some of them out.
    auto v = [&](const char* campo) { return vc::ValorCampo(DataSet, QString::fromLatin1(campo)); };
    auto copia = [&](const char* destino, const char* origem) {
        vc::DefineValor(DataSet, QString::fromLatin1(destino), v(origem));
    };
    copia("xTotalBruto", "TOTALBRUTO");
    copia("xTotalLiquido", "TOTALLIQUIDO");
    copia("xTroco", "TROCO");
    copia("xTroca", "TOTALTROCA");
    // The discounts given on the items and the one on the whole receipt, together: 5.00 and 10.00
    // show as 15.00. The two parts are also shown apart, in xDesconto_Item and xDesconto_Global;
    // surcharges follow the same pattern.
    vc::DefineValor(DataSet, QStringLiteral("xDesconto"), v("DESCONTO_NO_ITEM") + v("DESCONTO"));
    vc::DefineValor(DataSet, QStringLiteral("xAcrescimo"), v("ACRESCIMO_NO_ITEM") + v("ACRESCIMO"));
    copia("xDesconto_Item", "DESCONTO_NO_ITEM");
    copia("xDesconto_Global", "DESCONTO");
    copia("xAcrescimo_Item", "ACRESCIMO_NO_ITEM");
    copia("xAcrescimo_Global", "ACRESCIMO");
    vc::Define(DataSet, QStringLiteral("xFechado"), vc::TextoSimNao(DataSet, QStringLiteral("VALIDADO")));
    vc::Define(DataSet, QStringLiteral("xXMLNFEGERADO"), vc::TextoSimNao(DataSet, QStringLiteral("XMLNFEGERADO")));
    vc::Define(DataSet, QStringLiteral("xXMLNFEENVIADO"), vc::TextoSimNao(DataSet, QStringLiteral("XMLNFEENVIADO")));
    TField* situacao = DataSet.FindField(QStringLiteral("NFE_SITUACAO"));
    vc::Define(DataSet, QStringLiteral("xStatusNFe"), TextoStatusNFe(situacao ? situacao->AsString().trimmed() : QString()));
    // COMISSAO is a percentage of the net total: 3 on 200.00 gives 6.00.
    vc::DefineValor(DataSet, QStringLiteral("xCalculoComissao"), v("COMISSAO").mul(v("TOTALLIQUIDO")).div(Money(100)));
    copia("xTotalCusto", "TotalCusto");
    copia("xQuantidadePecas", "QuantidadePecas");
    // The exchanged amount is added back to the net total before the comparison with the cost.
    // With a net of 180.00, 20.00 exchanged and a cost of 100.00, the margin is 200 x 100 / 100 -
    // 100 = 100 %.
    vc::DefineValor(DataSet, QStringLiteral("xMargemVendidaCupom"),
                    vc::Margem(v("TOTALLIQUIDO") + v("TOTALTROCA"), v("TotalCusto")));
    TField* expedicao = DataSet.FindField(QStringLiteral("EXPEDICAO"));
    vc::Define(DataSet, QStringLiteral("xExpedicao"), TextoExpedicao(expedicao ? expedicao->AsString() : QString()));
}

// ====================================================================== TDMClient2

void TDMClient2::criaDataSetsVendas()
{
    cdsOrcamento = AddDataSet(QStringLiteral("cdsOrcamento"), QStringLiteral("select * from ORCAMENTO where ID = -1"));
    cdsOrcamento_Item = AddDataSet(QStringLiteral("cdsOrcamento_Item"),
                                   QStringLiteral("select * from ORCAMENTO_ITEM where ID = -1"));
    cdsOrcamentoItemRel = AddDataSet(QStringLiteral("cdsOrcamentoItemRel"));
    cdsOrcamentoItemRel->AddCalcField(QStringLiteral("xSubTotal"), TFieldType::ftBCD).SetDisplayFormat(QStringLiteral("#,##0.00"));
    cdsOrcamentoItemRel->OnCalcFields = &TDMClient2::cdsOrcamentoItemRelCalcFields;
    cdsOrcamento_Pagamento = AddDataSet(QStringLiteral("cdsOrcamento_Pagamento"),
                                        QStringLiteral("select * from ORCAMENTO_PAGAMENTO where ID = -1"));
    // Quotes take only the description of the payment type; receipts and service orders ask for
    // the flags as well.
    vc::InstalaLookupTipoPagamento(*cdsOrcamento_Pagamento, server_, false);
    cdsOrcamentoRel = AddDataSet(QStringLiteral("cdsOrcamentoRel"));
    for (const char* campo : {"xTotalBruto", "xDesconto", "xAcrescimo", "xTotalLiquido", "xTroco", "xCalculoComissao"})
        cdsOrcamentoRel->AddCalcField(QString::fromLatin1(campo), TFieldType::ftBCD);
    cdsOrcamentoRel->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 3);
    cdsOrcamentoRel->OnCalcFields = &TDMClient2::cdsOrcamentoRelCalcFields;

    cdsOrdemServico = AddDataSet(QStringLiteral("cdsOrdemServico"), QStringLiteral("select * from ORDEMSERVICO where ID = -1"));
    cdsOrdemServicoItem = AddDataSet(QStringLiteral("cdsOrdemServicoItem"),
                                     QStringLiteral("select * from ORDEMSERVICOITEM where ID = -1"));
    cdsOrdemServicoItemRel = AddDataSet(QStringLiteral("cdsOrdemServicoItemRel"));
    cdsOrdemServicoItemRel->AddCalcField(QStringLiteral("xSubTotal"), TFieldType::ftBCD)
        .SetDisplayFormat(QStringLiteral("#,##0.00"));
    cdsOrdemServicoItemRel->OnCalcFields = &TDMClient2::cdsOrdemServicoItemRelCalcFields;
    cdsOSPagamento = AddDataSet(QStringLiteral("cdsOSPagamento"), QStringLiteral("select * from OSPAGAMENTO where ID = -1"));
    vc::InstalaLookupTipoPagamento(*cdsOSPagamento, server_, true);
    cdsOrdemServicoRel = AddDataSet(QStringLiteral("cdsOrdemServicoRel"));
    // The first six are filled by the quotes' routine, which the service orders' one calls, and
    // the last two by the service orders' routine itself. A name missing here is skipped there
    // without an error.
    for (const char* campo :
         {"xTotalBruto", "xDesconto", "xAcrescimo", "xTotalLiquido", "xTroco", "xCalculoComissao", "xMargemOS", "xTotalCusto"})
        cdsOrdemServicoRel->AddCalcField(QString::fromLatin1(campo), TFieldType::ftBCD);
    cdsOrdemServicoRel->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 3);
    cdsOrdemServicoRel->OnCalcFields = &TDMClient2::cdsOrdemServicoRelCalcFields;

    cdsCupom_ResumoPagto = AddDataSet(QStringLiteral("cdsCupom_ResumoPagto"));
    cdsCupomAnaliseCliente = AddDataSet(QStringLiteral("cdsCupomAnaliseCliente"));
    cdsCupomAnaliseCliente->AddCalcField(QStringLiteral("xSomaPagto"), TFieldType::ftBCD);
    cdsCupomAnaliseCliente->AddCalcField(QStringLiteral("xItens"), TFieldType::ftBCD);
    // Plain copies, made so that a null column shows as zero.
    cdsCupomAnaliseCliente->OnCalcFields = [](TClientDataSet& d) {
        vc::DefineValor(d, QStringLiteral("xSomaPagto"), vc::ValorCampo(d, QStringLiteral("VALORPAGTO")));
        vc::DefineValor(d, QStringLiteral("xItens"), vc::ValorCampo(d, QStringLiteral("ITENS")));
    };
    criaDataSetsTrocaHaver();
    criaDataSetsPromocao();
}

// A quote's item holds its discount and surcharge as percentages, whereas receipt and service
// order items hold them as amounts, so the subtotal formulas cannot be exchanged.
void TDMClient2::cdsOrcamentoItemRelCalcFields(TClientDataSet& DataSet)
{
    const Money quantidade = vc::ValorCampo(DataSet, QStringLiteral("QUANTIDADE"));
    const Money preco = vc::ValorCampo(DataSet, QStringLiteral("PRECO"));
    vc::DefineValor(DataSet, QStringLiteral("xSubTotal"),
                    SubTotalItemOrcamento(preco, quantidade, vc::ValorCampo(DataSet, QStringLiteral("TAXADESCONTO")),
                                          vc::ValorCampo(DataSet, QStringLiteral("TAXAACRESCIMO"))));
}

Money TDMClient2::SubTotalItemOrcamento(Money preco, Money quantidade, Money taxaDesconto, Money taxaAcrescimo)
{
    // The item's surcharge and its discount both count (the panel gives an item the two when the
    // payment form has a surcharge and the operator types a discount); the rates' amount is not
    // rounded per unit: quantity x price x (100 + surcharge - discount) / 100 is rounded once, at the end.
    const Money fator = Money(100) + taxaAcrescimo - taxaDesconto;
    // With price 10.00, quantity 3, discount 10 and surcharge 5 the factor is 95, and 10 x 95 x 3
    // / 100 = 28.50. The two rates are netted against each other, not applied one after the other,
    // which would give another result.
    return preco.mul(fator).mul(quantidade).div(Money(100));
}

// Also runs for service orders, through cdsOrdemServicoRelCalcFields, so a change here reaches
// both reports. It relies on the two selections naming these columns alike.
void TDMClient2::cdsOrcamentoRelCalcFields(TClientDataSet& DataSet)
{
    for (const auto& [destino, origem] : {std::pair{"xTotalBruto", "TOTALBRUTO"}, std::pair{"xDesconto", "DESCONTO"},
                                          std::pair{"xAcrescimo", "ACRESCIMO"}, std::pair{"xTotalLiquido", "TOTALLIQUIDO"},
                                          std::pair{"xTroco", "TROCO"}})
        vc::DefineValor(DataSet, QString::fromLatin1(destino), vc::ValorCampo(DataSet, QString::fromLatin1(origem)));
    vc::Define(DataSet, QStringLiteral("xFechado"), vc::TextoSimNao(DataSet, QStringLiteral("VALIDADO")));
    vc::DefineValor(DataSet, QStringLiteral("xCalculoComissao"),
                    vc::ValorCampo(DataSet, QStringLiteral("COMISSAO"))
                        .mul(vc::ValorCampo(DataSet, QStringLiteral("TOTALLIQUIDO")))
                        .div(Money(100)));
}

// Discount and surcharge are amounts for the whole line: 2 at 50.00 with 10.00 off and 4.00 added
// give 94.00. There is no separate path for a zero quantity, as there is for receipts.
void TDMClient2::cdsOrdemServicoItemRelCalcFields(TClientDataSet& DataSet)
{
    const Money bruto = vc::ValorCampo(DataSet, QStringLiteral("PRECO")).mul(vc::ValorCampo(DataSet, QStringLiteral("QUANTIDADE")));
    // The item's discount and its surcharge both count, also when it has the two.
    vc::DefineValor(DataSet, QStringLiteral("xSubTotal"),
                    bruto - vc::ValorCampo(DataSet, QStringLiteral("VALORDESCONTO"))
                        + vc::ValorCampo(DataSet, QStringLiteral("VALORACRESCIMO")));
}

void TDMClient2::cdsOrdemServicoRelCalcFields(TClientDataSet& DataSet)
{
    // Fills the totals, the closed mark and the commission, which service orders share with
    // quotes; only cost and margin are added below.
    cdsOrcamentoRelCalcFields(DataSet);
    // The cost is that of the order's items and the margin is over it, by the receipt's rule
    // (0 when nothing cost anything).
    const Money custo = vc::ValorCampo(DataSet, QStringLiteral("TotalCusto"));
    // A net total of 300.00 over a cost of 200.00 gives 50. No exchanged amount enters here,
    // unlike the receipts' margin.
    vc::DefineValor(DataSet, QStringLiteral("xMargemOS"), vc::Margem(vc::ValorCampo(DataSet, QStringLiteral("TOTALLIQUIDO")), custo));
    vc::DefineValor(DataSet, QStringLiteral("xTotalCusto"), custo);
}
