/*
 * Builds two layouts over one booking dataset: a landscape list with a framed block per booking,
 * and a sheet that sets out a single booking in full. Everything happens in the constructor, which
 * places bands and controls by coordinates computed from the usable page width. Both layouts read
 * through dsRel, so they share its cursor and filter, and whoever opens the form decides which
 * bookings appear.
 */
#include "reports/uRelAgendamentoEventos.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"

namespace rel_agendamento {

// A caption and the field after it on one line of a band.
void Par(ReportBand& b, const QString& caption, const QString& field, qreal x, qreal y, qreal wc, qreal wv)
{
    // The value starts 2 units after the caption's width: x 2 with widths 90 and 140 puts the
    // caption at 2 to 92 and the value at 94 to 234. Control names derive from the field, so a
    // field can appear only once per layout if names are to stay unique.
    b.addLabel(QStringLiteral("rlCap") + field, {x, y, wc, 14}, caption);
    b.addDBText(QStringLiteral("RLDB") + field, {x + wc + 2, y, wv, 14}, field).setBold();
}

}  // namespace rel_agendamento

namespace rag = rel_agendamento;

TfRelAgendamentoEventos::TfRelAgendamentoEventos(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelAgendamentoEventos"));
    // Without the events module the form is still built, just with no dataset behind it.
    dsRel.SetDataSet(DM_Eventos_Client ? DM_Eventos_Client->cdsConsulta_Eventos_Agendamento : nullptr);

    Report& r = RLReport();
    r.setLandscape();
    r.marginLeft = r.marginRight = 9;
    r.marginTop = 3;
    r.marginBottom = 5;
    // Measured after orientation and margins are set, because the positions below depend on it.
    const qreal w = LarguraUtil(r);
    ReportBand& t = r.addBand(QStringLiteral("RLBand1"), BandKind::ColumnHeader, 46);
    ReportControl& titulo = t.addLabel(QStringLiteral("rlTitulo"), {0, 3, w, 16}, QStringLiteral("Agendamento de Eventos"));
    titulo.setBold();
    titulo.alignment = Qt::AlignHCenter | Qt::AlignTop;
    t.addLabel(QStringLiteral("rlPeriodo"), {0, 20, w, 13}, QString()).alignment = Qt::AlignHCenter | Qt::AlignTop;
    t.addLabel(QStringLiteral("rlMensagem"), {0, 32, w, 13}, QString()).alignment = Qt::AlignHCenter | Qt::AlignTop;

    // The columns of the first line of each booking.
    struct Coluna { const char* caption; const char* field; qreal x, largura; };
    // Each column starts 2 units after the previous one ends, as in 72 + 80 + 2 = 154. The last
    // takes whatever remains from 812 to the right edge, so a change of margins is absorbed there.
    const Coluna colunas[] = {{"Data", "DATA_EVENTO", 0, 70},          {"Horário inicial", "HORARIO_INICIO", 72, 80},
                              {"Horário final", "HORARIO_FIM", 154, 80},  {"Nome Cliente", "NOME", 236, 250},
                              {"Tipo de Evento", "TIPODOEVENTO", 488, 160}, {"Local / Salão", "LOCAL_SALAO_EVENTO", 650, 160},
                              {"Vendedor", "NOMEVENDEDOR", 812, w - 812}};
    ReportBand& h = r.addBand(QStringLiteral("RLBand4"), BandKind::ColumnHeader, 18);
    h.borders.bottom = true;
    ReportBand& d = r.addBand(QStringLiteral("RLBand2"), BandKind::Detail, 78);
    d.borders = {true, true, true, true};
    int n = 0;
    for (const Coluna& c : colunas) {
        // Header and value use the same x and width, inset by 2 on each side, so they stay
        // aligned. Captions are decoded as UTF-8 because they hold accented letters; the field
        // names are plain ASCII.
        h.addLabel(QStringLiteral("rlCol%1").arg(++n), {c.x + 2, 3, c.largura - 4, 13}, QString::fromUtf8(c.caption)).setBold();
        d.addDBText(QStringLiteral("RLDB") + QString::fromLatin1(c.field), {c.x + 2, 3, c.largura - 4, 14}, QString::fromLatin1(c.field))
            .setBold();
    }
    // Second and third lines of the block, at y 20 and 36. The x values 236 and 488 repeat the
    // starts of the client and event type columns above, so moving a column means moving these
    // too.
    rag::Par(d, QStringLiteral("Status Agenda :"), QStringLiteral("xStatus"), 2, 20, 90, 140);
    rag::Par(d, QStringLiteral("Telefone:"), QStringLiteral("FONE1"), 236, 20, 60, 150);
    rag::Par(d, QStringLiteral("Celular:"), QStringLiteral("CELULAR1"), 488, 20, 60, 150);
    rag::Par(d, QStringLiteral("Pedido Fechado :"), QStringLiteral("xFechado"), 2, 36, 90, 140);
    rag::Par(d, QStringLiteral("e-mail:"), QStringLiteral("EMAIL1"), 236, 36, 60, 400);
    d.addLabel(QStringLiteral("rlCapOBSAGENDA"), {2, 54, 80, 14}, QStringLiteral("Observações:"));
    // The notes can be longer than one line, so the memo grows with its text; its width stops 4
    // units short of the right edge.
    d.addDBMemo(QStringLiteral("RLDBMemoOBSAGENDA"), {84, 54, w - 88, 14}, QStringLiteral("OBSAGENDA")).autoStretch = true;

    ReportBand& s = r.addBand(QStringLiteral("RLBand3"), BandKind::Summary, 22);
    s.borders.top = true;
    // Counts rows instead of adding up a field, so the total is the number of bookings listed.
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidade"), {0, 5, 320, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Registros Selecionados : ");
    q.setBold();

    // The sheet of one booking.
    Report& f = AddLayout(QStringLiteral("RLReportFicha"), QStringLiteral("rlSistema1"));
    // The added layout is given the same source as the list, so a filter set for the sheet also
    // applies to the list.
    f.setDataSource(&dsRel);
    f.marginLeft = f.marginRight = 9;
    const qreal wf = LarguraUtil(f);
    ReportBand& tf = f.addBand(QStringLiteral("RLBand6"), BandKind::Title, 26);
    // Starts from a copy of the layout's font, so the title differs from it only in size and
    // weight.
    QFont grande = f.font;
    grande.setPixelSize(16);
    grande.setBold(true);
    ReportControl& tituloFicha = tf.addLabel(QStringLiteral("rlTituloFicha"), {0, 4, wf, 20}, QStringLiteral("Agendamento de Evento"));
    tituloFicha.font = grande;
    tituloFicha.alignment = Qt::AlignHCenter | Qt::AlignTop;

    // The height given here is provisional; the last line of the constructor replaces it once the
    // position of the notes is known. As a detail band it repeats for each row, so a single sheet
    // needs a dataset filtered to one booking.
    ReportBand& b = f.addBand(QStringLiteral("RLBand7"), BandKind::Detail, 330);
    b.borders = {true, true, true, true};
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(15);
    b.font = tahoma;
    const qreal lh = 22;
    rag::Par(b, QStringLiteral("Data"), QStringLiteral("DATA_EVENTO"), 6, 6, 60, 110);
    rag::Par(b, QStringLiteral("Horário inicial :"), QStringLiteral("HORARIO_INICIO"), 190, 6, 120, 70);
    rag::Par(b, QStringLiteral("Horário final :"), QStringLiteral("HORARIO_FIM"), 400, 6, 110, 70);
    rag::Par(b, QStringLiteral("Status Agenda :"), QStringLiteral("xStatus"), 6, 6 + lh, 120, 180);
    rag::Par(b, QStringLiteral("Pedido Fechado : "), QStringLiteral("xFechado"), 330, 6 + lh, 130, 180);
    // The client inside its frame.
    const qreal yc = 6 + 2 * lh + 4;
    // With yc at 54 the frame runs to 194: six lines of 22 plus 8 of padding. A further client
    // line needs the factor 6 raised here and in yv.
    b.addShape(QStringLiteral("RLDrawCliente"), {4, yc, wf - 8, 6 * lh + 8}, ShapeKind::Rectangle);
    rag::Par(b, QStringLiteral("Nome Cliente"), QStringLiteral("NOME"), 10, yc + 4, 110, wf - 130);
    rag::Par(b, QStringLiteral("Razão Social"), QStringLiteral("RAZAO"), 10, yc + 4 + lh, 110, wf - 130);
    rag::Par(b, QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), 10, yc + 4 + 2 * lh, 110, wf - 240);
    // The number sits right of the address, whose value ends at wf - 118, and its own value ends
    // at wf - 8 like the other lines that reach the right side.
    rag::Par(b, QStringLiteral("nº"), QStringLiteral("ENDERECONUM"), wf - 110, yc + 4 + 2 * lh, 24, 76);
    rag::Par(b, QStringLiteral("Complemento"), QStringLiteral("COMPLEMENTO"), 10, yc + 4 + 3 * lh, 110, 200);
    rag::Par(b, QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), 330, yc + 4 + 3 * lh, 60, wf - 400);
    rag::Par(b, QStringLiteral("Cidade"), QStringLiteral("CIDADE"), 10, yc + 4 + 4 * lh, 110, 200);
    rag::Par(b, QStringLiteral("UF"), QStringLiteral("UF"), 330, yc + 4 + 4 * lh, 30, 40);
    rag::Par(b, QStringLiteral("CEP"), QStringLiteral("CEP"), 420, yc + 4 + 4 * lh, 40, 100);
    rag::Par(b, QStringLiteral("Telefone 1"), QStringLiteral("FONE1"), 10, yc + 4 + 5 * lh, 110, 130);
    rag::Par(b, QStringLiteral("Celular 1"), QStringLiteral("CELULAR1"), 260, yc + 4 + 5 * lh, 80, 130);
    rag::Par(b, QStringLiteral("E-mail"), QStringLiteral("EMAIL1"), 480, yc + 4 + 5 * lh, 60, wf - 550);
    const qreal yv = yc + 6 * lh + 16;
    // The sheet reads the salesperson from VENDEDORAGENDA and the list from NOMEVENDEDOR, so the
    // dataset has to carry both fields.
    rag::Par(b, QStringLiteral("Vendedor(a)"), QStringLiteral("VENDEDORAGENDA"), 6, yv, 110, 250);
    rag::Par(b, QStringLiteral("Local / Salão"), QStringLiteral("LOCAL_SALAO_EVENTO"), 6, yv + lh, 110, 250);
    rag::Par(b, QStringLiteral("Tipo de Evento"), QStringLiteral("TIPODOEVENTO"), 380, yv + lh, 120, wf - 510);
    rag::Par(b, QStringLiteral("Usuário"), QStringLiteral("NOMEDOUSUARIO"), 6, yv + 2 * lh, 110, 250);
    b.addLabel(QStringLiteral("rlCapOBSAGENDAFicha"), {6, yv + 3 * lh, 110, 18}, QStringLiteral("Observações:"));
    b.addDBMemo(QStringLiteral("RLDBMemoOBSAGENDAFicha"), {6, yv + 4 * lh, wf - 12, 18}, QStringLiteral("OBSAGENDA")).autoStretch = true;
    // Fits the band to its contents: yv is 202, the notes start at 290, and the height becomes
    // 318.
    b.height = yv + 5 * lh + 6;
}
