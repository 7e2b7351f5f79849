#include "reports/uRelOrdemServico.h"

#include <QDir>
#include <QFile>

#include "platform/IniFile.h"

namespace rel_os {

const QString kTitulo = QStringLiteral("Ordem de Serviço -- ( Não é um Documento Fiscal )");

void par(ReportBand& b, const QString& s, int& n, const QString& caption, const QString& campo, qreal x, qreal y, qreal wc,
         qreal wv, const QString& mascara = QString())
{
    ++n;
    b.addLabel(QStringLiteral("rlCapOS%1%2").arg(s).arg(n), {x, y, wc, 13}, caption);
    b.addDBText(QStringLiteral("RLDBOS%1%2").arg(s, campo), {x + wc, y, wv, 13}, campo, mascara);
}

const QString kSufixos[] = {QString(), QStringLiteral("2"), QStringLiteral("X"), QStringLiteral("R")};

}  // namespace rel_os

TfRelOrdemServico::TfRelOrdemServico(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrdemServico"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelOSItem")));
    RLReport().band(QStringLiteral("RLBandHeaderBase")).visible = false;
    monta(RLReport(), QString(), Tipo::Comercial1);
    const struct {
        const char* nome;
        const char* sistema;
        Tipo tipo;
        int sufixo;
    } outros[] = {{"RelImpAdminXX", "rlSistema2", Tipo::Comercial2, 1},
                  {"RLReportAdmin", "rlSistemaX", Tipo::Administrativo, 2},
                  {"RLReportRecibo", "rlSistemaR", Tipo::Recibo, 3}};
    for (const auto& o : outros) {
        Report& r = AddLayout(QString::fromLatin1(o.nome), QString::fromLatin1(o.sistema));
        r.setDataSource(&dsRel);
        if (ReportBand* b = r.findBand(QStringLiteral("RLBandHeader") + QString::fromLatin1(o.nome))) b->visible = false;
        monta(r, rel_os::kSufixos[o.sufixo], o.tipo);
    }
    for (int i = 0; i < 4; ++i) {
        Report& r = i == 0 ? RLReport() : i == 1 ? RelImpAdminXX() : i == 2 ? RLReportAdmin() : RLReportRecibo();
        const QString s = rel_os::kSufixos[i];
        r.beforePrint = [&r, s](bool&) { carregaLogo(r, s); };
    }
}

void TfRelOrdemServico::monta(Report& r, const QString& s, Tipo tipo)
{
    const QString m = QStringLiteral("#,##0.00");
    const qreal largura = LarguraUtil(r);
    ReportBand& emp = r.addBand(QStringLiteral("RLBandEmpresa") + s, BandKind::PageHeader, 70);
    emp.borders.bottom = true;
    emp.addImage(QStringLiteral("rlLogo") + s, {0, 2, 90, 60}).stretch = true;
    QFont negrito = r.font;
    negrito.setBold(true);
    negrito.setPointSizeF(10);
    emp.addLabel(QStringLiteral("rlRazaoSocial") + s, {100, 2, largura - 100, 16}, QString()).font = negrito;
    emp.addLabel(QStringLiteral("rlNomeFantasia") + s, {100, 20, largura - 100, 14}, QString());
    emp.addLabel(QStringLiteral("rlEndereco") + s, {100, 36, largura - 100, 14}, QString());
    emp.addLabel(QStringLiteral("rlSiteEmail") + s, {100, 52, largura - 100, 14}, QString());

    const QString titulo = tipo == Tipo::Administrativo ? QStringLiteral("Análise Administrativa da Ordem de Serviço")
                           : tipo == Tipo::Recibo       ? QStringLiteral("Recibo da Ordem de Serviço")
                                                        : rel_os::kTitulo;
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo") + s, QStringLiteral("rlTitulo") + s, titulo);
    t.height = 90;
    int n = 0;
    rel_os::par(t, s, n, QStringLiteral("Nº OS :"), QStringLiteral("ID"), 0, 22, 45, 60);
    rel_os::par(t, s, n, QStringLiteral("Data :"), QStringLiteral("DATA"), 120, 22, 35, 70);
    rel_os::par(t, s, n, QStringLiteral("Status -"), QStringLiteral("xFechado"), 240, 22, 45, 90);
    rel_os::par(t, s, n, QStringLiteral("Nº Orçamento :"), QStringLiteral("NUM_ORCAMENTO"), 390, 22, 80, 60);
    rel_os::par(t, s, n, QStringLiteral("Cliente :"), QStringLiteral("ID_CLIENTE"), 0, 38, 50, 40);
    t.addDBText(QStringLiteral("RLDBOS%1NOMECLIENTE").arg(s), {95, 38, 300, 13}, QStringLiteral("NOMECLIENTE"));
    rel_os::par(t, s, n, QStringLiteral("CPF :"), QStringLiteral("CPF"), 400, 38, 30, 110);
    t.addDBText(QStringLiteral("RLDBOS%1ENDERECO").arg(s), {0, 54, 400, 13}, QStringLiteral("ENDERECOCLIENTE"));
    t.addDBText(QStringLiteral("RLDBOS%1MUNICIPIO").arg(s), {400, 54, 200, 13}, QStringLiteral("MUNICIPIOCLIENTE"));
    rel_os::par(t, s, n, QStringLiteral("Forma de Pagamento :"), QStringLiteral("FORMADEPAGAMENTO"), 0, 70, 110, 200);

    if (tipo != Tipo::Recibo) {
        std::vector<TColunaRel> colunas{{QStringLiteral("Cód.Barra"), QStringLiteral("CODBAR"), 90},
                                        {QStringLiteral("Serviço"), QStringLiteral("DESCRICAOECF"), 150},
                                        {QStringLiteral("Descrição do Serviço"), QStringLiteral("DESCRICAOSERVICO"),
                                         tipo == Tipo::Comercial2 ? 220.0 : 170.0},
                                        {QStringLiteral("Qtd."), QStringLiteral("QUANTIDADE"), 45, QStringLiteral("0"), Qt::AlignRight},
                                        {QStringLiteral("Preço"), QStringLiteral("PRECO"), 75, m, Qt::AlignRight}};
        if (tipo != Tipo::Comercial2) {
            colunas.push_back({QStringLiteral("% Desc."), QStringLiteral("TAXADESCONTO_ITEM"), 55, m, Qt::AlignRight});
            colunas.push_back({QStringLiteral("% Acrésc."), QStringLiteral("TAXAACRESCIMO_ITEM"), 60, m, Qt::AlignRight});
        }
        colunas.push_back({QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 80, m, Qt::AlignRight});
        AddColunas(r, QStringLiteral("OS") + s, colunas);
    }

    ReportBand& b = r.addBand(QStringLiteral("RLBandSumario") + s, BandKind::Summary, tipo == Tipo::Recibo ? 120 : 150);
    b.borders.top = true;
    if (tipo == Tipo::Recibo) {
        b.addLabel(QStringLiteral("rlRecebemos") + s, {0, 8, largura, 14},
                   QStringLiteral("Recebemos de"));
        b.addDBText(QStringLiteral("RLDBReciboCliente") + s, {80, 8, 300, 14}, QStringLiteral("NOMECLIENTE"));
        b.addLabel(QStringLiteral("rlCapReciboValor") + s, {0, 26, 200, 14}, QStringLiteral("a importância de R$"));
        b.addDBText(QStringLiteral("RLDBReciboValor") + s, {200, 26, 150, 14}, QStringLiteral("TOTALLIQUIDO"), m);
        b.addLabel(QStringLiteral("rlReferente") + s, {0, 44, largura, 14},
                   QStringLiteral("referente aos serviços da Ordem de Serviço acima."));
        b.addLabel(QStringLiteral("rlAssinaturaRecibo") + s, {0, 90, 500, 13},
                   QStringLiteral("Assinatura : _________________________________"));
        return;
    }
    int k = 0;
    auto total = [&](const QString& caption, const QString& campo) {
        const qreal y = 4 + 16 * k++;
        b.addLabel(QStringLiteral("rlCapTot%1%2").arg(s).arg(k), {largura - 260, y, 110, 13}, caption);
        b.addDBText(QStringLiteral("RLDBTot%1%2").arg(s, campo), {largura - 150, y, 140, 13}, campo, m).alignment =
            Qt::AlignRight | Qt::AlignTop;
    };
    total(QStringLiteral("Sub-Total"), QStringLiteral("TOTALBRUTO"));
    total(QStringLiteral("Desconto"), QStringLiteral("DESCONTO"));
    total(QStringLiteral("Acréscimo"), QStringLiteral("ACRESCIMO"));
    total(QStringLiteral("Valor Total"), QStringLiteral("TOTALLIQUIDO"));
    const QString sp = tipo == Tipo::Administrativo ? QStringLiteral("Adm") : s;
    b.addMemo(QStringLiteral("RLMemoPagamentos") + sp, {0, 4, 260, 14}).autoStretch = true;
    b.addMemo(QStringLiteral("RLMemoFatura") + sp, {270, 4, 260, 14}).autoStretch = true;
    if (tipo != Tipo::Administrativo)
        b.addLabel(QStringLiteral("rlAssinatura") + s, {0, 120, 500, 13},
                   QStringLiteral("Confirmação Cliente Assinatura : _________________________________"));
}

void TfRelOrdemServico::EscreveEmpresa(const QString& razaoSocial, const QString& nomeFantasia, const QString& endereco,
                                       const QString& contato)
{
    Report* layouts[] = {&RLReport(), &RelImpAdminXX(), &RLReportAdmin(), &RLReportRecibo()};
    for (int i = 0; i < 4; ++i) {
        const QString s = rel_os::kSufixos[i];
        layouts[i]->control(QStringLiteral("rlRazaoSocial") + s).caption = razaoSocial;
        layouts[i]->control(QStringLiteral("rlNomeFantasia") + s).caption = nomeFantasia;
        layouts[i]->control(QStringLiteral("rlEndereco") + s).caption = endereco;
        layouts[i]->control(QStringLiteral("rlSiteEmail") + s).caption = contato;
    }
}

void TfRelOrdemServico::EscreveMemos(const QStringList& pagamentos, const QStringList& fatura)
{
    RLReport().control(QStringLiteral("RLMemoPagamentos")).lines = pagamentos;
    RLReport().control(QStringLiteral("RLMemoFatura")).lines = fatura;
    RelImpAdminXX().control(QStringLiteral("RLMemoPagamentos2")).lines = pagamentos;
    RelImpAdminXX().control(QStringLiteral("RLMemoFatura2")).lines = fatura;
}

void TfRelOrdemServico::carregaLogo(Report& r, const QString& s)
{
    const QString arquivo = QDir(ProgramFolder()).filePath(QStringLiteral("imagens/logotipo.jpg"));
    ReportControl& logo = r.control(QStringLiteral("rlLogo") + s);
    logo.image = QFile::exists(arquivo) ? QImage(arquivo) : QImage();
}
