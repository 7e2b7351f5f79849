#include "reports/uRelClientes.h"

TfRelClientes::TfRelClientes(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelClientes"));
    Report& r = AddLayout(QStringLiteral("RLReportCompletaNascimento"), QStringLiteral("rlSistema1"));
    r.setLandscape();
    r.marginLeft = 5;
    r.marginRight = 5;
    r.marginTop = 3;
    r.setDataSource(&dsRel);
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Listagem de Clientes"));
    t.height = 42;
    ReportControl& d = t.addLabel(QStringLiteral("rlTextoDetalhado"), {0, 24, LarguraUtil(r), 14}, QString());
    d.alignment = Qt::AlignHCenter | Qt::AlignTop;
    AddColunas(r, QStringLiteral("Lista"),
               {{QStringLiteral("Código ID"), QStringLiteral("ID"), 55},
                {QStringLiteral("Nome do Cliente"), QStringLiteral("NOME"), 230},
                {QStringLiteral("Dt.Nascimento"), QStringLiteral("DTNASCIMENTO"), 80},
                {QStringLiteral("Telefone"), QStringLiteral("FONE1"), 100},
                {QStringLiteral("Celular"), QStringLiteral("CELULAR1"), 105},
                {QStringLiteral("CPF"), QStringLiteral("CPF"), 100},
                {QStringLiteral("Municipio"), QStringLiteral("CIDADE"), 150},
                {QStringLiteral("UF"), QStringLiteral("UF"), 30},
                {QStringLiteral("Vendedor(a)"), QStringLiteral("NOMEVENDEDOR"), 150}});
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));
}

ReportControl& TfRelClientes::rlTextoDetalhado()
{
    return RLReportCompletaNascimento().control(QStringLiteral("rlTextoDetalhado"));
}
