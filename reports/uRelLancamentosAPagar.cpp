/*
 * Prints the accounts payable: the payments of one entry, the receipt of one payment and the
 * general list of entries. The constructors build layouts without data; the Mostra methods bind
 * the caller's data set, fill the header, run the preview and put the caller's cursor back. Recibo
 * fills the receivables receipt form instead of having a layout of its own. The helpers at the top
 * read fields by name, and TotalDevido is the one place where the amount due is worked out, so
 * header and receipt agree on the balance.
 */
#include "reports/uRelLancamentosAPagar.h"

#include "reports/uRelComprovantePagtoAReceber.h"

#include "platform/ClientDataSet.h"
#include "platform/Formats.h"

namespace rel_lancamentos_pagar {

// Shared by the money columns, the sums and Reais, so an amount looks the same in each of them.
const QString kMascara = QStringLiteral("#,##0.00");

// A field that the data set lacks gives a default Money, so a total can still be formed from the
// rest.
Money Dinheiro(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsMoney() : Money();
}

QString Texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsString() : QString();
}

// Date without the time. Null is tested first so that an unpaid entry's last payment date prints
// as blank.
QString Data(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Two decimals and no currency sign; the captions around it say what the amount is.
QString Reais(Money m) { return FormatCurr(kMascara, m); }

// The amount due before payments: value plus interest, fine and other charges, less the discount.
// A value of 200 with 6 of interest, 4 of fine, no other charges and 5 of discount gives 205. What
// was already paid is not taken off here; the callers subtract TOTAL_PAGO to get the balance.
Money TotalDevido(TClientDataSet& l)
{
    return Dinheiro(l, "VALOR") + Dinheiro(l, "TOTAL_JUROS") + Dinheiro(l, "TOTAL_MULTA") + Dinheiro(l, "TOTAL_OUTROS")
           - Dinheiro(l, "TOTAL_DESCONTO");
}

}  // namespace rel_lancamentos_pagar

namespace rlp = rel_lancamentos_pagar;

// Portrait layout for the payments of one entry. It binds no data set; Mostra does that for each
// preview.
TfRelLancamentosAPagarPagamentos::TfRelLancamentosAPagarPagamentos(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentosAPagarPagamentos"));
    Report& r = RLReport();
    r.title = QStringLiteral("Relatório de Pagamentos dos Lançamentos a Pagar");
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), r.title);
    // Sits under the title and stretches, because the header that Mostra writes has three lines
    // while the memo starts with the height of one.
    r.band(QStringLiteral("RLBandTitulo")).addMemo(QStringLiteral("RLMemoCabecalho"), {0, 22, 760, 14}).autoStretch = true;
    AddColunas(r, QString(),
               {{QStringLiteral("Data Pagto."), QStringLiteral("DT_PAGAMENTO"), 70},
                {QStringLiteral("Valor Pago"), QStringLiteral("VALOR"), 75, rlp::kMascara, Qt::AlignRight},
                {QStringLiteral("% Desc."), QStringLiteral("TAXA_DESCONTO"), 50, QStringLiteral("0.0000"), Qt::AlignRight},
                {QStringLiteral("Desconto"), QStringLiteral("VALOR_DESCONTO"), 65, rlp::kMascara, Qt::AlignRight},
                {QStringLiteral("% Juros"), QStringLiteral("TAXA_JUROS"), 50, QStringLiteral("0.0000"), Qt::AlignRight},
                {QStringLiteral("Juros"), QStringLiteral("VALOR_JUROS"), 65, rlp::kMascara, Qt::AlignRight},
                {QStringLiteral("% Multa"), QStringLiteral("TAXA_MULTA"), 50, QStringLiteral("0.0000"), Qt::AlignRight},
                {QStringLiteral("Multa"), QStringLiteral("VALOR_MULTA"), 65, rlp::kMascara, Qt::AlignRight},
                {QStringLiteral("Tipo Pagto."), QStringLiteral("lookupTipoPagamento"), 150}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandResumo"), BandKind::Summary, 60);
    s.borders.top = true;
    s.addDBResult(QStringLiteral("rlQuantidade"), {0, 4, 250, 14}, QStringLiteral("ID"), ResultKind::Count)
        .caption = QStringLiteral("Quantidade de Registros : ");
    // Each pair is a field to add up and the caption before its sum; the field also names the
    // control, as in rlSoma_VALOR.
    const std::pair<const char*, const char*> somas[] = {
        {"VALOR", "Total Pago : "}, {"VALOR_JUROS", "Total Juros : "}, {"VALOR_DESCONTO", "Total Desconto : "},
        {"VALOR_MULTA", "Total Multa : "}};
    // The four sums start at 4, 18, 32 and 46, so the last ends at 60, exactly the height of the
    // band. A fifth would need a taller band.
    qreal y = 4;
    for (const auto& [campo, titulo] : somas) {
        s.addDBResult(QStringLiteral("rlSoma_") + QString::fromLatin1(campo), {400, y, 300, 14}, QString::fromLatin1(campo),
                      ResultKind::Sum, rlp::kMascara)
            .caption = QString::fromUtf8(titulo);
        y += 14;
    }
}

// Replaces all the lines of the memo, so a second call leaves nothing of the first.
void TfRelLancamentosAPagarPagamentos::SetCabecalho(const QStringList& linhas)
{
    RLReport().control(QStringLiteral("RLMemoCabecalho")).lines = linhas;
}

// Takes two data sets: l stands on the entry and feeds the header, while pagamentos holds its
// payments and feeds the detail lines.
void TfRelLancamentosAPagarPagamentos::Mostra(QWidget* parent, TClientDataSet& l, TClientDataSet& pagamentos)
{
    // The form keeps this pointer after the method returns, so the data set has to live as long as
    // the form may still use it.
    dsRel.SetDataSet(&pagamentos);
    // Due and paid are read once and the balance is their difference: 205 due and 150 paid leave
    // 55.
    const Money devido = rlp::TotalDevido(l);
    const Money pago = rlp::Dinheiro(l, "TOTAL_PAGO");
    SetCabecalho({QStringLiteral("ID : ") + rlp::Texto(l, "ID") + QStringLiteral("   Cód. Fornecedor : ")
                      + rlp::Texto(l, "ID_FORNECEDOR") + QStringLiteral("   Tipo Documento : ")
                      + rlp::Texto(l, "TIPODEDOCUMENTOS"),
                  QStringLiteral("Fornecedor : ") + rlp::Texto(l, "NOMEFANTASIA") + QStringLiteral("   Parcela : ")
                      + rlp::Texto(l, "PARCELA") + QStringLiteral(" / ") + rlp::Texto(l, "PARCELA_DE")
                      + QStringLiteral("   Vencimento : ") + rlp::Data(l, "DT_VENCIMENTO"),
                  QStringLiteral("Valor Parcela : ") + rlp::Reais(rlp::Dinheiro(l, "VALOR")) + QStringLiteral("   Total a Pagar : ")
                      + rlp::Reais(devido) + QStringLiteral("   Total Pago : ") + rlp::Reais(pago)
                      + QStringLiteral("   Saldo : ") + rlp::Reais(devido - pago) + QStringLiteral("   Últ. Pagto. : ")
                      + rlp::Data(l, "DT_ULT_PAGTO")});
    // The detail rows come from the caller's own data set, so its current row is noted before the
    // preview and restored after it.
    const int atual = pagamentos.RecNo();
    Preview(RLReport(), parent);
    // Zero or less means there was no current row to go back to.
    if (atual > 0) pagamentos.SetRecNo(atual);
}

// Takes the instalment from l and the payment from p, both at their current rows. The form is a
// local object, so the preview has to be over before this method returns.
void TfRelLancamentosAPagarPagamentos::Recibo(QWidget* parent, TClientDataSet& l, TClientDataSet& p, const QString& nomeFornecedor)
{
    // The one payment receipt of the program, with the supplier in the client's places.
    TfRelComprovantePagtoAReceber rel;
    rel.RLReport().control(QStringLiteral("rlViaCliente")).caption = QStringLiteral("1ª Via - Fornecedor:");
    // The receipt has two copies with a caption each, and both have to name the supplier.
    for (const char* rotulo : {"rlClientePrimeiraVia", "rlClienteSegundaVia"})
        rel.RLReport().control(QString::fromLatin1(rotulo)).caption = QStringLiteral("Fornecedor:");
    // The instalment paid: its own id and its parcel of the document (the payment row's id and
    // number identify nothing the supplier holds).
    rel.SetCampo(QStringLiteral("rlID"), rlp::Texto(l, "ID"));
    // Number and total of the instalments, as in 2/6.
    rel.SetCampo(QStringLiteral("rlParcela"), rlp::Texto(l, "PARCELA") + QStringLiteral("/") + rlp::Texto(l, "PARCELA_DE"));
    rel.SetCampo(QStringLiteral("rlIDCliente"), rlp::Texto(l, "ID_FORNECEDOR"));
    // The name passed in wins; when it is empty, the trade name from the entry is used.
    rel.SetCampo(QStringLiteral("rlNomeCliente"), nomeFornecedor.isEmpty() ? rlp::Texto(l, "NOMEFANTASIA") : nomeFornecedor);
    rel.SetCampo(QStringLiteral("rlDataVencimento"), rlp::Data(l, "DT_VENCIMENTO"));
    rel.SetCampo(QStringLiteral("rlValorOriginal"), rlp::Reais(rlp::Dinheiro(l, "VALOR")));
    rel.SetCampo(QStringLiteral("rlDataPagamento"), rlp::Data(p, "DT_PAGAMENTO"));
    rel.SetCampo(QStringLiteral("rlValorPago"), rlp::Reais(rlp::Dinheiro(p, "VALOR")));
    rel.SetCampo(QStringLiteral("rlDesconto"), rlp::Reais(rlp::Dinheiro(p, "VALOR_DESCONTO")));
    rel.SetCampo(QStringLiteral("rlJuros"), rlp::Reais(rlp::Dinheiro(p, "VALOR_JUROS")));
    rel.SetCampo(QStringLiteral("rlMulta"), rlp::Reais(rlp::Dinheiro(p, "VALOR_MULTA")));
    // The balance follows the entry's own totals. The payment in p is not subtracted here, so it
    // counts only if TOTAL_PAGO already includes it.
    rel.SetCampo(QStringLiteral("rlSaldo"), rlp::Reais(rlp::TotalDevido(l) - rlp::Dinheiro(l, "TOTAL_PAGO")));
    rel.SetCampo(QStringLiteral("rlTipoPagto"), QStringLiteral("Contas a Pagar"));
    rel.SetCampo(QStringLiteral("rlTipoDocPago"), QStringLiteral("Tipo Pagto.:") + rlp::Texto(p, "lookupTipoPagamento"));
    rel.Preview(rel.RLReport(), parent);
}

// porNota decides the last column alone, the note number or the document number, both 90 wide, so
// the rest of the layout is the same in the two cases.
TfRelLancamentosAPagar::TfRelLancamentosAPagar(QObject* owner, bool porNota) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentosAPagar"));
    Report& r = RLReport();
    r.setLandscape();
    r.title = QStringLiteral("Relatório de Lançamentos à Pagar");
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), r.title);
    // Blank until SetPeriodo writes the period into it.
    r.band(QStringLiteral("RLBandTitulo")).addLabel(QStringLiteral("rlPeriodo"), {0, 22, 1000, 14}, QString());
    AddColunas(r, QString(),
               {{QStringLiteral("Aut."), QStringLiteral("xAutorizado"), 30},
                {QStringLiteral("Fornecedor"), QStringLiteral("NOMEFANTASIA"), 200},
                {QStringLiteral("Parc. / De"), QStringLiteral("xParcelaDe"), 55},
                {QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 65},
                {QStringLiteral("Valor"), QStringLiteral("xValor"), 70, rlp::kMascara, Qt::AlignRight},
                {QStringLiteral("Saldo"), QStringLiteral("xSaldoAPagar"), 70, rlp::kMascara, Qt::AlignRight},
                {QStringLiteral("Total a Pagar"), QStringLiteral("xTotalAPagar"), 75, rlp::kMascara, Qt::AlignRight},
                {QStringLiteral("Total Pago"), QStringLiteral("xTotal_Pago"), 70, rlp::kMascara, Qt::AlignRight},
                {QStringLiteral("Tipo Documento"), QStringLiteral("TIPODEDOCUMENTOS"), 110},
                {QStringLiteral("Últ. Pagto."), QStringLiteral("DT_ULT_PAGTO"), 65},
                porNota ? TColunaRel{QStringLiteral("Nº Nota"), QStringLiteral("NUM_NOTA"), 90}
                        : TColunaRel{QStringLiteral("Nº Documento"), QStringLiteral("NUM_DOCUMENTO"), 90}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandResumo"), BandKind::Summary, 80);
    s.borders.top = true;
    s.addDBResult(QStringLiteral("rlQuantidade"), {0, 4, 250, 14}, QStringLiteral("ID"), ResultKind::Count)
        .caption = QStringLiteral("Quantidade de Registros : ");
    // The sums use the same fields as the columns above, so each total belongs to a column that
    // can be checked on the page.
    const std::pair<const char*, const char*> somas[] = {{"xSaldoAPagar", "Saldo a Pagar : "},
                                                         {"xValor", "Total V.Original : "},
                                                         {"xTotalAPagar", "Total a Pagar : "},
                                                         {"xTotal_Pago", "Total Pago : "}};
    qreal y = 4;
    for (const auto& [campo, titulo] : somas) {
        s.addDBResult(QStringLiteral("rlSoma_") + QString::fromLatin1(campo), {600, y, 300, 14}, QString::fromLatin1(campo),
                      ResultKind::Sum, rlp::kMascara)
            .caption = QString::fromUtf8(titulo);
        y += 14;
    }
}

void TfRelLancamentosAPagar::SetPeriodo(const QString& texto) { RLReport().control(QStringLiteral("rlPeriodo")).caption = texto; }

// Builds a form for this one preview and drops it on return, so nothing stays bound to the
// caller's list.
void TfRelLancamentosAPagar::Mostra(QWidget* parent, TClientDataSet& lista, bool porNota, const QString& periodo)
{
    // porNota goes in at construction because the column is chosen while the layout is being
    // built.
    TfRelLancamentosAPagar rel(nullptr, porNota);
    rel.dsRel.SetDataSet(&lista);
    rel.SetPeriodo(periodo);
    // Same rule as for the payments: the list belongs to the caller, who gets it back on the row
    // where it stood.
    const int atual = lista.RecNo();
    rel.Preview(rel.RLReport(), parent);
    if (atual > 0) lista.SetRecNo(atual);
}
