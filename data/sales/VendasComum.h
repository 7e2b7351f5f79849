// What the routines of receipts, quotes and service orders share: running a bound
// statement on the main connection, the deletion of document rows with their audit
// rows in one transaction, the texts of audit rows and the calculated-field helpers.
#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

#include "data/SqlFragment.h"
#include "platform/ClientDataSet.h"
#include "platform/Money.h"

class TDMServer;
class TDMClientBase;
#include <QSqlDatabase>
class QSqlQuery;

namespace vendas_comum {

// Runs a statement with bound values; the number of rows it touched. A database error
// raises EDatabaseError.
int Executa(QSqlDatabase db, const QString& sql, const QVariantList& values);
// Raises EDatabaseError with the query's last error.
[[noreturn]] void Falha(const QSqlQuery& q);

// The dataset emptied of its fields and filter (a scratch dataset for a new statement).
TClientDataSet& Rascunho(TClientDataSet& ds);

// The text of an exception for the "Erro SQL" message.
QString TextoErro(const std::exception& e);

// Selects the rows into `ds` (one transaction, joining the caller's), deletes them all and
// applies the deletion, then `depois` (when given) and one "D" audit row per deleted row
// (text from `texto`, table `tabelaLog`). 1: done; 0: nothing found (no message);
// -1: failed after the message (nothing changed).
int ExcluiComLog(TDMServer* server, TDMClientBase& modulo, TClientDataSet& ds, const SqlFragment& selecao,
                 const std::function<QString(TClientDataSet&)>& texto, int usuario, const QString& tabelaLog,
                 const QString& rotulo, const std::function<bool()>& depois = nullptr);

// A field's value as text for an audit row: numbers with the user's decimal separator,
// dates as the user writes them; empty when the field is missing or null.
QString TextoCampo(TClientDataSet& ds, const QString& campo);

// A field's value as money (0 when missing or null); whether it is null.
Money ValorCampo(TClientDataSet& ds, const QString& campo);
bool CampoNulo(TClientDataSet& ds, const QString& campo);
QString TextoSimNao(TClientDataSet& ds, const QString& campo);  // "Sim" for "S", else "Não"
void Define(TClientDataSet& ds, const QString& campo, const QVariant& valor);
void DefineValor(TClientDataSet& ds, const QString& campo, Money valor);

// a / b x 100 - 100; 0 when b is 0.
Money Margem(Money a, Money b);

// The message panel of a long operation, shown modelessly through the dialog service:
// its main text and its second line; closed when it goes out of scope (also after an
// error, before the error message is shown).
class JanelaMensagem {
public:
    JanelaMensagem(const QString& mensagem, const QString& vias);
    ~JanelaMensagem() { Fecha(); }
    JanelaMensagem(const JanelaMensagem&) = delete;
    JanelaMensagem& operator=(const JanelaMensagem&) = delete;
    // New texts; the window repaints and pending window messages are processed.
    void Mostra(const QString& mensagem, const QString& vias);
    void Fecha();

private:
    bool aberta_ = false;
};

// Keeps a dataset's controls disabled for a scope.
struct ControlesDesligados {
    explicit ControlesDesligados(TClientDataSet& d) : ds(d) { ds.DisableControls(); }
    ~ControlesDesligados() { ds.EnableControls(); }
    ControlesDesligados(const ControlesDesligados&) = delete;
    ControlesDesligados& operator=(const ControlesDesligados&) = delete;
    TClientDataSet& ds;
};

// Payment-type lookups of the payment-line datasets: the calculated fields
// lookTipoPagamento (description) and, with `flags`, lookGerarAReceber, lookChamaCadCheque
// and lookSomarCaixa, read by ID_TIPOPAGAMENTO once per selection.
void InstalaLookupTipoPagamento(TClientDataSet& ds, TDMServer* server, bool flags);
void LimpaLookupTipoPagamento(TClientDataSet& ds);

}  // namespace vendas_comum

// Lookup fields of the stock and sales datasets (uDMClient_Estoque.cpp): a calculated
// field showing the first column of `sql` for the row the key field names, read once per
// selection; the calculations installed as the dataset's OnCalcFields.
namespace dmestoque {
void adicionaLookup(TClientDataSet& ds, TDMServer* server, const QString& campo, const QString& chave, const QString& sql,
                    std::vector<std::function<void(TClientDataSet&)>>& calculos);
void instalaCalculos(TClientDataSet& ds, std::vector<std::function<void(TClientDataSet&)>> calculos);
// Forgets the values read (a new selection reads them again).
void limpaLookups(TClientDataSet& ds);
}  // namespace dmestoque

// The exchange credit of a client in a company (uDMClient_Consignado.cpp).
namespace troca_haver {
// VALOR_HAVER += valor (rounded to cents) in the row of client and company, the row made
// when missing, in one transaction on `db` (joining one already active there). In a
// transaction of its own, a station that makes the same row meanwhile is waited for and its
// row added to; inside a caller's transaction that collision raises. Database errors raise
// EDatabaseError.
void Credita(QSqlDatabase db, int idCli, int idEmp, Money valor);
}  // namespace troca_haver

// Consignment items whose pieces a receipt sold (uDMClient_Consignado.cpp).
namespace consignado_vendido {
// An item with pieces sold (settled through a receipt, QTD_ACERTADO, or linked to a receipt
// item) is not deleted: taken = sold + returned + held, and the receipt item keeps pointing
// at it. The refusal for the first such item among those `itens` selects (a condition on the
// items aliased I, without "and"), naming the item, its consignment and the receipt; empty
// when none has pieces sold. Database errors raise EDatabaseError.
QString MotivoRecusaExclusao(QSqlDatabase db, const SqlFragment& itens);
// The condition, on the items aliased I, of an item without pieces sold.
extern const QString kSemPecasVendidas;
}  // namespace consignado_vendido

namespace promocao {
// The promotion in force for a sale item (uDMClient_Promocao.cpp): values company,
// payment-form group, product and the moment twice; VALOR_TAXA_PROMO, TIPO_APLICACAO_VLTX
// and COMO_TRATAR_PROMO of the latest start (then the highest ID), at most one row.
extern const QString kPromocaoEmVigor;
}  // namespace promocao
