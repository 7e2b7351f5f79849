// The totals and summary lines of a list of sale documents (receipts, service orders, quotes) that
// the client's history panels and the sale forms show: the count, gross and net of the listed
// documents and of those still open, their labels, the payment lines of a summary report, and
// the condition naming the listed documents.
#pragma once

#include <QString>
#include <QStringList>

#include "data/SqlFragment.h"
#include "platform/Money.h"

class QLabel;
class TClientDataSet;

namespace historico_cliente {

// Count, gross and net of the listed documents, and the same for those whose VALIDADO is not 'S'.
struct TotaisDocumentos {
    int quantidade = 0;
    Money bruto;
    Money liquido;
    int quantidadeAbertos = 0;
    Money brutoAbertos;
    Money liquidoAbertos;
};
TotaisDocumentos Totaliza(TClientDataSet* ds);
// The six value labels of a totals panel ("R$ #,##0.00" and the counts as "0").
void MostraTotais(const TotaisDocumentos& t, QLabel* qtd, QLabel* bruto, QLabel* liquido, QLabel* qtdAbertos,
                  QLabel* brutoAbertos, QLabel* liquidoAbertos);
// The payment lines of a summary report: the headings, then per row of `ds` its DESCRICAO
// followed by dots and cut to 35 characters, and its VALORPAGTO padded to `largura`.
void LinhasPagamento(TClientDataSet* ds, QStringList& tipos, QStringList& valores, int largura);
// The same lines over the listed documents themselves: per payment form (the list's
// FORMAPAGAMENTO, in order of description) the sum of their TOTALLIQUIDO, so that a summary's
// lines add up to the net total of the rows the list shows, whatever filters made it.
void LinhasFormaPagamentoDaLista(TClientDataSet* ds, QStringList& tipos, QStringList& valores, int largura);
// The condition " and (...)" on `coluna` naming the documents `ds` lists by their `campoId`
// (none: a condition no row meets), for a summary block that must cover the listed rows.
SqlFragment DocumentosDaLista(TClientDataSet* ds, const char* campoId, const QString& coluna);

}  // namespace historico_cliente
