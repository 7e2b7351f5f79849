/*
 * Builds three client lists in one constructor: a simple one on the base form's RLReport and two
 * landscape ones added as further layouts. The landscape pair share their page set-up and first
 * eight columns through two local helpers and differ in the last column. Rows come through dsRel,
 * so one bound dataset serves whichever layout is printed. The CPF layout also picks, row by row,
 * which of two overlaid document numbers to show.
 */
#include "reports/uRelClientes.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"

namespace {

// Código, name, city, district, address, number, phone: what both detailed lists share; the
// last column is the caller's.
std::vector<TColunaRel> ColunasDetalhadas(const TColunaRel& ultima)
{
    // The eight shared widths add up to 879, so the list is 959 wide with the 80 of the birth date
    // and 999 with the 120 of the CPF / CNPJ; widening a column here widens both.
    return {{QStringLiteral("Código ID"), QStringLiteral("ID"), 64},
            {QStringLiteral("Nome"), QStringLiteral("NOME"), 220},
            {QStringLiteral("Cidade"), QStringLiteral("CIDADE"), 125},
            {QString(), QStringLiteral("UF"), 25},
            {QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), 110},
            {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), 190},
            {QStringLiteral("Numero"), QStringLiteral("ENDERECONUM"), 50},
            {QStringLiteral("Telefone"), QStringLiteral("FONE1"), 95},
            ultima};
}

Report& LayoutDetalhado(TfFormBaseRelatorio& f, const QString& nome, const QString& sistema, const QString& textoLabel)
{
    Report& r = f.AddLayout(nome, sistema);
    // Orientation and side margins go first because LarguraUtil(r) is read below to size the
    // centred label.
    r.setLandscape();
    r.marginLeft = 5;
    r.marginRight = 5;
    r.marginTop = 3;
    r.setDataSource(&f.dsRel);
    ReportBand& t = f.AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Listagem de Clientes"));
    // Makes room for a second line under the title: the label starts at 24 and is 14 high, so it
    // ends at 38.
    t.height = 42;
    t.addLabel(textoLabel, {0, 24, TfFormBaseRelatorio::LarguraUtil(r), 14}, QString()).alignment = Qt::AlignHCenter | Qt::AlignTop;
    return r;
}

}  // namespace

TfRelClientes::TfRelClientes(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelClientes"));
    // Without a DMClient, dsRel starts with no dataset and the opener has to bind one.
    dsRel.SetDataSet(DMClient ? DMClient->cdsConsCliente : nullptr);

    Report& s = RLReport();
    ReportBand& ts = AddTitulo(s, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Listagem de Clientes - Simples"));
    ts.height = 42;
    ts.addLabel(QStringLiteral("rlTextoSimples"), {0, 24, LarguraUtil(s), 14}, QString()).alignment = Qt::AlignHCenter | Qt::AlignTop;
    AddColunas(s, QString(),
               {{QStringLiteral("Código ID"), QStringLiteral("ID"), 64},
                {QStringLiteral("Nome"), QStringLiteral("NOME"), 210},
                {QStringLiteral("Cidade"), QStringLiteral("CIDADE"), 120},
                {QString(), QStringLiteral("UF"), 25},
                {QStringLiteral("CPF"), QStringLiteral("CPF"), 95},
                {QStringLiteral("Telefone"), QStringLiteral("FONE1"), 95}});
    AddQuantidadeRegistros(s, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));

    Report& n = LayoutDetalhado(*this, QStringLiteral("RLReportCompletaNascimento"), QStringLiteral("rlSistema1"),
                                QStringLiteral("rlTextoDetalhado"));
    AddColunas(n, QStringLiteral("Nasc"), ColunasDetalhadas({QStringLiteral("Dt.Nascimento"), QStringLiteral("DTNASCIMENTO"), 80}));
    AddQuantidadeRegistros(n, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade1"));

    Report& c = LayoutDetalhado(*this, QStringLiteral("RLReportCompletaCPF"), QStringLiteral("rlSistema2"),
                                QStringLiteral("rlTextoDetalhadoCPF"));
    AddColunas(c, QStringLiteral("CPF"), ColunasDetalhadas({QStringLiteral("CPF / CNPJ"), QStringLiteral("CPF"), 120}));
    // The CNPJ sits in the CPF's place; a company shows it, a person the CPF.
    ReportControl& cpf = c.control(QStringLiteral("RLDBCPFCPF"));
    // This band name and RLDBCPFCPF above end in the suffix passed to AddColunas (field CPF plus
    // suffix CPF), so a new suffix must be changed here too.
    ReportBand& d = c.band(QStringLiteral("RLBandDetalheCPF"));
    ReportControl& cnpj = d.addDBText(QStringLiteral("RLDBCPFCNPJ"), cpf.rect, QStringLiteral("CNPJ"));
    // Sets both flags on each call, so nothing carries over from the row before. A PF_PJ of " f "
    // counts as F; an empty or other value shows the CNPJ. The lambda holds references to the
    // report and both controls, which must outlive it.
    d.beforePrint = [&c, &cpf, &cnpj](bool&) {
        const bool fisica = c.field(QStringLiteral("PF_PJ")).toString().trimmed().toUpper() == QLatin1String("F");
        cpf.visible = fisica;
        cnpj.visible = !fisica;
    };
    AddQuantidadeRegistros(c, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade2"));
}

// Reaches the birth-date layout's label only; the CPF layout has its own, rlTextoDetalhadoCPF.
ReportControl& TfRelClientes::rlTextoDetalhado()
{
    return RLReportCompletaNascimento().control(QStringLiteral("rlTextoDetalhado"));
}
