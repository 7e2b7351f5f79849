/*
 * Lays out a landscape listing of clients with a row count at the end, using the shared page and
 * title helpers of rel_receber. The dataset is found by name when the form is built, and the
 * period label starts empty.
 */
#include "reports/uRelAniversarioClienteListagem.h"

#include "reports/RelReceberLayouts.h"

TfRelAniversarioClienteListagem::TfRelAniversarioClienteListagem(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelAniversarioClienteListagem"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsAniversarioCliente")));
    Report& r = RLReport();
    r.setDataSource(&dsRel);
    rel_receber::Paisagem(*this, r, QStringLiteral("rlSistema"));
    // The first of the three names creates the period label; the two empty ones leave the other
    // title slots unused.
    rel_receber::Titulo(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("RLTitulo"), QStringLiteral("Listagem de Aniversáriantes"),
                        {QStringLiteral("RLPeriodo"), QString(), QString()});
    // The widths add up to 1045, so this table depends on the landscape page set above. UF has no
    // heading because it reads as part of Cidade beside it.
    AddColunas(r, QString(),
               {{QStringLiteral("Código ID"), QStringLiteral("ID"), 60},
                {QStringLiteral("Nome"), QStringLiteral("NOME"), 200},
                {QStringLiteral("Cidade"), QStringLiteral("NOMEACENTUADO"), 110},
                {QString(), QStringLiteral("UF"), 25},
                {QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), 110},
                {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), 170},
                {QStringLiteral("Numero"), QStringLiteral("ENDERECONUM"), 50},
                {QStringLiteral("Telefone"), QStringLiteral("FONE1"), 95},
                {QStringLiteral("Celular"), QStringLiteral("CELULAR1"), 95},
                {QStringLiteral("Dt.Nascimento"), QStringLiteral("DTNASCIMENTO"), 85},
                {QStringLiteral("Idade"), QStringLiteral("xIdade"), 45, QString(), Qt::AlignRight}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
    s.borders.top = true;
    // Count is given no field, as it counts rows and not the values of a column.
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidade"), {0, 5, 320, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Quantidade de registros :  ");
    q.setBold();
}
