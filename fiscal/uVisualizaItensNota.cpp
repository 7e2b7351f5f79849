/*
 * Fills the inherited receipt items window with the items and sums of one invoice. The constructor
 * binds the grid to a dataset of the client data module, and CarregaItens later runs the real
 * query on that dataset for ID_Nota and the current company. It copies the rows into a list, reads
 * the invoice's own amounts with a second query, and passes both to NotaFiscalRotinas for the
 * totals in the labels. ID_Nota must therefore be set before CarregaItens runs.
 */
#include "fiscal/uVisualizaItensNota.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "fiscal/NotaFiscalRotinas.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"
#include "platform/Formats.h"

#include <QGroupBox>
#include <QLabel>
#include <QSqlQuery>
#include <QTableView>

namespace {
// A column that is missing from the dataset or null counts as a default Money, so the sums need no
// special case for it.
Money campoMoney(TClientDataSet& ds, const char* nome)
{
    TField* f = ds.FindField(QString::fromLatin1(nome));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}
QString reaisItens(Money m) { return FormatFloat(QStringLiteral("R$ #,##0.00"), m.toDouble()); }
}  // namespace

// The constructor and CarregaItens both get the dataset here, under the same name. Without
// DMClient the result is null, and both callers skip their work.
TClientDataSet* TfVisualizaItensNota::cdsItens()
{
    if (!DMClient) return nullptr;
    return DMClient->AddDataSet(QStringLiteral("cdsVisualizaItensNota"), QStringLiteral("select * from NOTAFISCAL_ITEM where ID = -1"));
}

TfVisualizaItensNota::TfVisualizaItensNota(QWidget* owner) : TfVisualizaItensCupom(owner)
{
    setObjectName(QStringLiteral("fVisualizaItensNota"));
    setWindowTitle(QStringLiteral("Itens da Nota Fiscal"));
    gbResumo->setTitle(QStringLiteral("Resumo Operações : "));
    if (TClientDataSet* ds = cdsItens()) BindGrid(GridItens, ds);
}

void TfVisualizaItensNota::CarregaItens()
{
    namespace rot = NotaFiscalRotinas;
    TClientDataSet* ds = cdsItens();
    if (!ds) return;
    // The join to NOTAFISCAL ties the items to the current company, so an invoice of another
    // company gives no rows. The left join keeps an item whose product is not found, with its bar
    // code and description null.
    const bool achou = DMClient->Seleciona(
        *ds,
        QStringLiteral("select I.ID, P.CODBAR, P.DESCRICAOLONGA, I.ID_CFOP, I.QUANTIDADE, I.VALOR_UNITARIO, I.TAXA_DESCONTO, "
                       "I.TAXA_ACRESCIMO, I.VALOR_DESCONTO, I.VALOR_ACRESCIMO, I.VALOR_TOTAL, I.VALOR_OUTRO, I.BASE_ICMS, I.VALOR_ICMS, "
                       "I.BASE_ICMS_ST, I.VALOR_ICMS_ST, I.VALOR_IPI, I.VALOR_IMPOSTO_IMPORT "
                       "from NOTAFISCAL_ITEM I inner join NOTAFISCAL N on N.ID = I.ID_NOTAFISCAL "
                       "left join PRODUTO P on P.ID = I.ID_PRODUTO where I.ID_NOTAFISCAL = ? and N.ID_EMPRESA = ? order by I.ID"),
        {ID_Nota, DMClient->idEmpresa_DM}, QStringLiteral("Itens da Nota Fiscal"));
    QList<rot::ItemNota> itens;
    if (achou) {
        for (ds->First(); !ds->Eof(); ds->Next()) {
            // The values are matched to ItemNota by position, so their order must follow that
            // type's fields. The last three have no column in the select and stay at the default.
            itens.append({campoMoney(*ds, "QUANTIDADE"), campoMoney(*ds, "VALOR_TOTAL"), campoMoney(*ds, "VALOR_DESCONTO"),
                          campoMoney(*ds, "VALOR_ACRESCIMO"), campoMoney(*ds, "VALOR_OUTRO"), campoMoney(*ds, "BASE_ICMS"),
                          campoMoney(*ds, "VALOR_ICMS"), campoMoney(*ds, "VALOR_IPI"), campoMoney(*ds, "VALOR_IMPOSTO_IMPORT"),
                          campoMoney(*ds, "BASE_ICMS_ST"), campoMoney(*ds, "VALOR_ICMS_ST"), Money(), Money(), Money()});
        }
        // The loop leaves the dataset at its end, and the grid shows this same dataset, so it goes
        // back to the first row.
        ds->First();
    }
    // The header's amounts, read by the note's own identifier and company.
    rot::CabecalhoNota cab;
    Money outras, taxaDesconto, taxaAcrescimo;
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select VALOR_DESCONTO, VALOR_ACRESCIMO, VALOR_FRETE, VALOR_SEGURO, "
                             "OUTRAS_DESPESAS_ACESSORIAS, TAXA_DESCONTO, TAXA_ACRESCIMO from NOTAFISCAL where ID = ? and ID_EMPRESA = ?"));
    q.addBindValue(ID_Nota);
    q.addBindValue(DMClient->idEmpresa_DM);
    // If the query fails or finds no row, the header amounts and rates keep their defaults, and
    // the labels below show neither surcharge nor discount.
    if (q.exec() && q.next()) {
        // The index is the column's place in the select above, so a column added in the middle
        // shifts those after it.
        const auto m = [&q](int i) { return q.value(i).isNull() ? Money() : Money::parse(q.value(i).toString()); };
        cab = {m(0), m(1), m(2), m(3)};
        outras = m(4);
        taxaDesconto = m(5);
        taxaAcrescimo = m(6);
    }
    const rot::TotaisNota t = rot::Totaliza(itens, cab, outras);
    lblQuantidade->setText(QStringLiteral("  Total quantidade peças : ") + FormatFloat(QStringLiteral("0.0"), t.quantidade.toDouble()));
    // The items after their own discounts, from their stored amounts (their rates keep only two
    // decimals); the total is the note's own.
    lblSubTotal->setText(reaisItens(rot::ValorItensLiquido(t)));
    lblValorTotal->setText(reaisItens(t.total));
    // One pair of labels serves both cases and the surcharge wins: with a surcharge of 10 and a
    // discount of 5, only the 10 is shown.
    if (cab.acrescimo > Money()) {
        lblDescAcrescDescricao->setText(QStringLiteral("Acréscimo : ") + FormatFloat(QStringLiteral("0.00%"), taxaAcrescimo.toDouble()));
        lblDescontoAcrescimo->setText(reaisItens(cab.acrescimo));
    } else if (cab.desconto > Money()) {
        lblDescAcrescDescricao->setText(QStringLiteral("Desconto : ") + FormatFloat(QStringLiteral("0.00%"), taxaDesconto.toDouble()));
        lblDescontoAcrescimo->setText(reaisItens(cab.desconto));
    } else {
        lblDescAcrescDescricao->clear();
        lblDescontoAcrescimo->clear();
    }
    if (lblTroco) lblTroco->setVisible(false);
    if (GridPagamentos) GridPagamentos->setVisible(false);
}
