// The bulk corrections of a note's items and the cost correction of an incoming note: the
// figures worked out on plain values (discount share, cost breakdown of an item, the
// declaration key) and the writes of each correction in one transaction on the note the
// form has loaded.
#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "platform/Money.h"

namespace NotaFiscalAjustes {

// The declaration key of an item: item, note and product, each with seven digits.
QString Relacionador(int idItem, int idNota, int idProduto);

// The note's discount as a share of its products total (0 for a products total of 0).
Money PercentualDesconto(Money descontoNota, Money totalProdutos);

// ---- item tax adjustments
enum class Ajuste { NCM, CST, ICMS, Reducao, SimplesNacional };
struct TParametrosAjuste {
    Ajuste ajuste = Ajuste::NCM;
    // ICMS and reduction: 0 takes the product's figure, 1 applies `valor` to every item.
    int opcao = 1;
    Money valor;
    Money percentualDesconto;  // P of the note
};
// Applies the adjustment to every item of note `idNota`, all or nothing. False after the
// failing service's message (nothing changed).
bool AjustaItens(int idNota, const TParametrosAjuste& p);

// ---- product cost correction
struct TCustoNota {
    Money totalProdutos, frete, desconto, seguro, outras, totalNota, icmsSt;
    bool creditaICMS = true;  // the supplier is not in the simple regime and the company not "S"
};
struct TCustoItem {
    int id = 0, idProduto = 0;
    Money unitario, quantidade, valorDesconto, valorTotal, taxaIPI, taxaICMS, reducao;
    QString cst, cfop;
};
struct TCustoCalculado {
    Money ipi, icms, despesas, frete, descGlobal, descItem, st, custo;
};
// An ST item: the CST's second and third characters "10", "30" or "70", or CST 201, 202, 203, 999.
bool ItemST(const QString& cst);
// Pe: insurance and other expenses over the note's goods, in percent with two places (0 when
// the note has no goods), so that the goods carry them whole, as they carry the freight (over
// the note total, which holds them already, they would carry only part).
Money PercentualDespesas(const TCustoNota& n);
// Pst: the note's ICMS-ST over the total of its ST items, in percent (0 without ST items).
Money PercentualST(const TCustoNota& n, const QList<TCustoItem>& itens);
TCustoCalculado CustoItem(const TCustoNota& n, Money pe, Money pst, const TCustoItem& i);

struct TCorrecaoCusto {
    int idNota = 0;
    QString numero, serie;
    QDate emissao;
    bool ativoImobilizado = false;  // fixed-asset credit CFOP: every item's cost becomes 0.01
    bool devolucao = false;         // header CFOP is the return CFOP: products and breakdown stay
    TCustoNota nota;
    QList<TCustoItem> itens;
};
// The whole correction in one transaction. False after the failing step's message.
bool CorrigeCusto(const TCorrecaoCusto& c);

}  // namespace NotaFiscalAjustes
