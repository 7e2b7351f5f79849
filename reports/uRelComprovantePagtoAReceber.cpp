#include "reports/uRelComprovantePagtoAReceber.h"

namespace rel_comprovante_receber {

const char* const kCampos[] = {"rlID",         "rlParcela",   "rlIDCliente", "rlNomeCliente", "rlDataVencimento",
                               "rlValorOriginal", "rlDataPagamento", "rlValorPago", "rlDesconto", "rlJuros",
                               "rlMulta",      "rlTipoPagto", "rlSaldo",     "rlTipoDocPago"};

// The name of a label on copy 1 or 2.
QString NomeNaVia(const QString& base, int via)
{
    const bool numeradas = base == QLatin1String("rlTipoPagto") || base == QLatin1String("rlTipoDocPago");
    if (via == 1) return numeradas ? base + QLatin1Char('1') : base;
    return base + QLatin1Char('2');
}

// The company block of the page header, again inside `destino` (the second copy).
void CopiaCabecalho(const ReportBand& origem, ReportBand& destino, qreal y)
{
    for (const auto& c : origem.controls) {
        ReportControl& n = destino.addControl(c->kind, c->name + QStringLiteral("Via2"), c->rect.translated(0, y));
        n.caption = c->caption;
        n.dataField = c->dataField;
        n.mask = c->mask;
        n.font = c->font;
        n.color = c->color;
        n.alignment = c->alignment;
        n.image = c->image;
        n.stretch = c->stretch;
        n.beforePrint = c->beforePrint;
    }
    destino.addShape(QStringLiteral("rlLinhaCabecalhoVia2"), {0, y + 74, 740, 2}, ShapeKind::HorizontalLine);
}

// One copy's body inside band b from height y: the title, the via, the captions and the value labels.
void Corpo(ReportBand& b, qreal y, int via, const QFont& fonte)
{
    QFont titulo = fonte;
    titulo.setPointSizeF(11);
    titulo.setBold(true);
    const QString s = via == 1 ? QString() : QStringLiteral("2");
    const char* linhas[] = {"COMPROVANTE", "DE", "PAGAMENTO"};
    for (int i = 0; i < 3; ++i)
        b.addLabel(QStringLiteral("rlTitulo%1%2").arg(i + 1).arg(s), {0, y + 4 + i * 18, 160, 18}, QString::fromLatin1(linhas[i]))
            .setFont(titulo);
    b.addLabel(QStringLiteral("rlVia") + QString::number(via), {520, y + 4, 200, 16},
               via == 1 ? QStringLiteral("1ª Via - Cliente") : QStringLiteral("2ª Via - Empresa"))
        .setBold()
        .setAlignment(Qt::AlignRight | Qt::AlignTop);

    QFont valor = fonte;
    valor.setBold(true);
    valor.setPointSizeF(9);
    struct Par { const char* rotulo; const char* campo; qreal x, y, w; };
    const Par pares[] = {
        {"Identificação :", "rlID", 170, 8, 100},        {"Parcela :", "rlParcela", 380, 8, 80},
        {"Cliente :", "rlIDCliente", 170, 30, 60},       {nullptr, "rlNomeCliente", 300, 30, 340},
        {"Data do Vencimento :", "rlDataVencimento", 170, 70, 100}, {"Valor Original :", "rlValorOriginal", 480, 70, 100},
        {"Data do Pagamento :", "rlDataPagamento", 170, 92, 100},   {"Valor Pago :", "rlValorPago", 480, 92, 100},
        {"Desconto :", "rlDesconto", 170, 140, 90},      {"Juros :", "rlJuros", 350, 140, 90},
        {"Multa :", "rlMulta", 530, 140, 90},            {"Tipo Pagto.:", "rlTipoPagto", 170, 180, 250},
        {"Saldo :", "rlSaldo", 480, 180, 100},           {nullptr, "rlTipoDocPago", 0, 160, 160},
    };
    for (const Par& p : pares) {
        const QString nome = NomeNaVia(QString::fromLatin1(p.campo), via);
        if (p.rotulo)
            b.addLabel(nome + QStringLiteral("Titulo"), {p.x + 70 - 130, y + p.y, 126, 14}, QString::fromUtf8(p.rotulo))
                .setAlignment(Qt::AlignRight | Qt::AlignTop);
        const qreal x = p.rotulo || p.x > 0 ? p.x + 70 : p.x;
        ReportControl& v = b.addLabel(nome, {x, y + p.y, p.w, 14}, QString());
        v.font = valor;
    }
    b.addLabel(QStringLiteral("rlTarifas") + s, {110, y + 120, 400, 14}, QStringLiteral("Tarifas correspondente ao pagamento"))
        .setBold();
    b.addSystemInfo(QStringLiteral("rlDataHoraVia") + QString::number(via), {40, y + 210, 300, 14}, SystemInfoKind::DateTime,
                    QStringLiteral("Impresso em : "));
    b.addShape(QStringLiteral("rlLinhaVia") + QString::number(via), {0, y + 232, 740, 2}, ShapeKind::HorizontalLine);
}

}  // namespace rel_comprovante_receber

namespace rcr = rel_comprovante_receber;

QStringList TfRelComprovantePagtoAReceber::NomesCampos()
{
    QStringList l;
    for (const char* c : rcr::kCampos) l << QString::fromLatin1(c);
    return l;
}

TfRelComprovantePagtoAReceber::TfRelComprovantePagtoAReceber(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelComprovantePagtoAReceber"));
    Report& r = RLReport();
    r.setDataSource(nullptr);
    ReportBand& via1 = r.addBand(QStringLiteral("RLBandVia1"), BandKind::Title, 250);
    rcr::Corpo(via1, 0, 1, r.font);
    ReportBand& via2 = r.addBand(QStringLiteral("RLBandVia2"), BandKind::Summary, 340);
    rcr::CopiaCabecalho(r.band(QStringLiteral("RLBandHeaderBase")), via2, 16);
    rcr::Corpo(via2, 100, 2, r.font);
    for (int via : {1, 2}) Campo(QStringLiteral("rlTipoDocPago"), via).caption = QStringLiteral("Contas a Receber");
}

ReportControl& TfRelComprovantePagtoAReceber::Campo(const QString& nomeBase, int via)
{
    return RLReport().control(rcr::NomeNaVia(nomeBase, via));
}

void TfRelComprovantePagtoAReceber::SetCampo(const QString& nomeBase, const QString& texto)
{
    for (int via : {1, 2}) Campo(nomeBase, via).caption = texto;
}
