// Consigned goods that a salesperson sold, turned into sales documents: the import of pieces
// into an open receipt (one receipt item, settled on the salesperson's consigned items oldest
// consignment first, with a link row per consigned item it drew from) and the transfer of a
// whole closed consignment into a new open receipt or a new outgoing invoice. Each runs in
// one transaction of the connection: all or nothing.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "platform/Money.h"
#include "sales/taxes/NFCupomItemCalculo.h"
#include "sales/rules/NFCupomRotinas.h"
#include "sales/TransferenciaOrcamento.h"

namespace ConsignadoVenda {

// A refusal whose text is for the operator.
using ERecusa = TransferenciaOrcamento::ERecusa;

// A consigned item the salesperson still holds pieces of.
struct Saldo {
    int idConsignado = 0;
    int idItem = 0;
    Money saldo;
};
// The items in "C" of the salesperson's consignments in the company holding the product,
// oldest consignment first (issue date, then number).
QList<Saldo> SaldosProduto(QSqlDatabase db, int idEmpresa, int idVendedor, int idProduto);

// ---- import into a receipt

struct ItemImportado {
    int idEmpresa = 0;
    int idCupom = 0;
    int idVendedor = 0;
    int idProduto = 0;
    Money quantidade, preco, precoCusto;
    Money descontoUnitario, acrescimoUnitario;  // per piece
    // A line total typed over these values: stored as typed while they are the ones it gave.
    std::optional<NFCupomItemCalculo::TTotalDigitado> totalDigitado;
    Money aliqIcms, aliqIpi, aliqIcmsSt, valorIpi;
    QString cst, ncm, cfop;
    // The issuer's regime (Emit_TipoRegime): a situation without ICMS of its own keeps none.
    QString regime;
};
// Whether the receipt already holds the product (a product is imported once, and never one
// entered by the receipt's own item entry).
bool ProdutoNoCupom(QSqlDatabase db, int idEmpresa, int idCupom, int idProduto);

// Writes the receipt item and settles its pieces; the new item's number. Refused (ERecusa,
// nothing written) when the receipt is closed, already holds the product, or the salesperson
// holds fewer pieces; any failure of a statement rolls everything back (EDatabaseError).
int Importa(QSqlDatabase db, const ItemImportado& item);

// A receipt item written again with `quantidade` pieces: when it came from consignments (it
// has link rows), the pieces settled for it follow the new quantity. Its links are undone and
// the quantity settled anew on the consigned items of the same salesperson, oldest
// consignment first, as the import does; more pieces than the salesperson holds is refused
// (ERecusa). An item without links, or whose links already hold that quantity, is left alone.
// Runs in the caller's transaction (or its own).
void ReacertaItemCupom(QSqlDatabase db, int idEmpresa, int idCupom, int idCupomItem, int idProduto, const Money& quantidade);

// ---- transfer of a closed consignment

struct Contexto {
    int idEmpresa = 0;
    int idUsuario = 0;
    QString seriePrincipal;                    // SERIE_NFE_PRINCIPAL_EMPRESA
    NFCupomRotinas::PadroesNovoCupom padroes;  // the defaults a new receipt takes
};

// Checks shared by both transfers on the consignment's stored row: closed, not transferred.
// `paraNota` orders the two "already transferred" checks as the invoice transfer does.
void ConfereTransferivel(QSqlDatabase db, int idEmpresa, int idConsignado, bool paraNota);

// A new open sale receipt for the client with one line per item holding pieces, every
// such item settled ("V"), the consignment linked and its balances 0. The new IDCUPOM.
int TransfereParaCupom(QSqlDatabase db, const Contexto& c, int idConsignado, int idCliente);

// A new outgoing invoice ("E", CFOP 5.914) to the supplier with one line per item of the
// pieces taken; only the consignment's link to it changes. The invoice's ID.
int TransfereParaNota(QSqlDatabase db, const Contexto& c, int idConsignado, int idFornecedor);

}  // namespace ConsignadoVenda
