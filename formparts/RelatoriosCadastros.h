// What the registration forms (clients, suppliers, products, salespeople and their history
// panels) ask of a report beyond its base: each report created by name (formparts/Relatorios.h)
// that has a routine of its own implements one of these interfaces, and the form reaches it
// through Relatorios::Cria<Interface>(classe, dono).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class Report;
class TClientDataSet;

namespace rel_lotes {
struct TTotaisLotes;
}

// The salespeople's regions ("TfRelVendedor_Regiao").
class IRegioesVendedor {
public:
    virtual ~IRegioesVendedor() = default;
    // The region form's print over the current row of its region dataset (ID, ID_EMPRESA,
    // ID_VENDEDOR): the operator picks one of four variants (one region or every region of the
    // row's salesperson, as a list or with the totals of a period asked for) and it is previewed.
    virtual void ImprimeRegioesDoCadastro(QWidget* owner, TClientDataSet* cdsVendedor_Regiao) = 0;
    // The salesperson form's "Relatório Região": one region or every region of the row's
    // salesperson, with the totals over all dates.
    virtual void ImprimeRegioesDoVendedor(QWidget* owner, TClientDataSet* cdsVendedor_Regiao) = 0;
};

// The payment receipt (IComprovantePagamento) and a payable payment's receipt
// (ImpressoesFinanceiras::ReciboAPagar): formparts/RelatoriosFinanceiros.h.

// The consignments of a salesperson ("TfRelConsignadoVendedor", the items grouped
// "TfRelConsignadoVendedorItemAgrupado"): the totals the tab shows and the consignments' summary.
class ITotaisConsignado {
public:
    virtual ~ITotaisConsignado() = default;
    virtual void PreencheTotais(const QStringList& totais, TClientDataSet& resumo) = 0;
};

namespace RelatoriosCadastros {
// The lot tab's print (client form and salesperson form): the variant dialog, then the print of
// the chosen variant with the tab's totals. The reports folder registers the routine; none
// registered: the message of a module not available.
using ImpressaoLotes = void (*)(QWidget* owner, const rel_lotes::TTotaisLotes& totais, bool formularioCliente);
void RegistraImpressaoLotes(ImpressaoLotes rotina);
void ImprimirListaLotes(QWidget* owner, const rel_lotes::TTotaisLotes& totais, bool formularioCliente);
}  // namespace RelatoriosCadastros
