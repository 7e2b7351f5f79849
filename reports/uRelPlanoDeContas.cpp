/*
 * Builds the list of accounts and the row styling that goes with it. Listagem adds the column
 * header and the detail band, then hands the detail to EstiloLinhas, whose handler asks
 * LinhaDeNivel about each row as it prints. The form's constructor binds the dataset and calls
 * Listagem with its field names; other listings can do the same and add controls to the returned
 * band.
 */
#include "reports/uRelPlanoDeContas.h"

#include "data/uDMClient.h"

namespace plano_contas_rel {

// Spaces around the sign are ignored but case counts, so " n " is a level and "N" is not. An empty
// sign gives false and prints as an ordinary account.
bool LinhaDeNivel(const QString& sinal)
{
    const QString s = sinal.trimmed();
    return s == QLatin1String("n") || s == QLatin1String("f");
}

// The named controls must already be in the report, as they are looked up here once. The fonts are
// copied now too, so a later change of r.font does not reach these rows.
void EstiloLinhas(Report& r, ReportBand& det, const QString& campoSinal, const QStringList& destaque, const QString& controleSinal)
{
    Report* rel = &r;
    std::vector<ReportControl*> fortes;
    for (const QString& n : destaque) fortes.push_back(&r.control(n));
    ReportControl* sinal = &r.control(controleSinal);
    QFont normal = r.font, negrito = r.font;
    negrito.setBold(true);
    // Captures pointers and copies because the handler runs long after this function has returned.
    // It sets font and visibility in both cases, since the same controls serve all rows and bold
    // would otherwise stay on after a level row.
    det.beforePrint = [rel, fortes, sinal, campoSinal, normal, negrito](bool&) {
        const bool nivel = LinhaDeNivel(rel->field(campoSinal).toString());
        for (ReportControl* c : fortes) c->font = nivel ? negrito : normal;
        sinal->visible = !nivel;
    };
}

ReportBand& Listagem(TfFormBaseRelatorio&, Report& r, const QString& titulo, const TColunasPlano& campos, qreal alturaCabecalho)
{
    const qreal w = TfFormBaseRelatorio::LarguraUtil(r);
    QFont negrito = r.font;
    negrito.setBold(true);
    QFont grande = negrito;
    grande.setPointSizeF(11);
    ReportBand& cab = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, alturaCabecalho);
    cab.borders.bottom = true;
    cab.addLabel(QStringLiteral("rlTitulo"), {0, 2, w, 18}, titulo).setFont(grande).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Captions sit 16 above the bottom edge: a height of 40 puts them at 24, just below the title
    // that ends at 20. A taller header leaves room between the two for the caller's own lines.
    const qreal y = alturaCabecalho - 16;
    cab.addLabel(QStringLiteral("rlCapConta"), {0, y, 110, 13}, QStringLiteral("Conta")).setFont(negrito);
    cab.addLabel(QStringLiteral("rlCapDescricao"), {112, y, 330, 13}, QStringLiteral("Descrição")).setFont(negrito);
    cab.addLabel(QStringLiteral("rlCapSinal"), {446, y, 40, 13}, QStringLiteral("Sinal")).setFont(negrito);
    cab.addLabel(QStringLiteral("rlCapTipo"), {490, y, 90, 13}, QStringLiteral("Tipo de Conta")).setFont(negrito);
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    det.addDBText(QStringLiteral("RLDBConta"), {0, 1, 110, 13}, campos.conta);
    det.addDBText(QStringLiteral("RLDBDescricao"), {112, 1, 330, 13}, campos.descricao);
    det.addDBText(QStringLiteral("RLDBSinal"), {446, 1, 40, 13}, campos.sinal).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    det.addDBText(QStringLiteral("RLDBTipo"), {490, 1, 90, 13}, campos.tipo);
    EstiloLinhas(r, det, campos.sinal, {QStringLiteral("RLDBConta"), QStringLiteral("RLDBDescricao")}, QStringLiteral("RLDBSinal"));
    return det;
}

}  // namespace plano_contas_rel

TfRelPlanoDeContas::TfRelPlanoDeContas(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelPlanoDeContas"));
    Report& r = RLReport();
    // Without the client module the report gets no dataset, yet the layout is still built.
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsPlano_Conta : nullptr);
    plano_contas_rel::Listagem(*this, r, QStringLiteral("Relação de Plano de Contas - Regime de Caixa"),
                               {QStringLiteral("CONTA"), QStringLiteral("DESCRICAO"), QStringLiteral("xSinal"), QStringLiteral("xTipo")},
                               40);
}
