/*
 * Lets the operator pick a lot and a payment period, then prints or exports the payments found.
 * FormShow fills the combo and the Lotes vector side by side from cdsConsulta_LT_Lote, and
 * SelecionaPagamentos turns the combo index back into a lot row and loads
 * cdsConsulta_A_Receber_PG. Both buttons go through SelecionaPagamentos first, since the report
 * and the export grid read that shared dataset. The report's constructor lays out the bands and
 * leaves some captions empty; bbVisualizarClick then fills them by control name before the
 * preview.
 */
#include "lots/uMostrar_Dados_Lotes_QuitadosAmortizados.h"

#include <QComboBox>
#include <QFormLayout>
#include <QImage>
#include <QVBoxLayout>

#include "data/uDMClient.h"
#include "data/lots/uDMLoteamentoClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

// Only adds the lot row to the filters the base form already has; the combo stays empty until
// FormShow, because the lots are read from a dataset at that moment.
TfMostrar_Dados_Lotes_QuitadosAmortizados::TfMostrar_Dados_Lotes_QuitadosAmortizados(QWidget* owner)
    : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fMostrar_Dados_Lotes_QuitadosAmortizados"));
    setWindowTitle(QStringLiteral("Dados de Lotes Quitados / Amortizados"));
    auto* f = new QFormLayout;
    cboxLotes = new QComboBox(pnlFiltros);
    cboxLotes->setObjectName(QStringLiteral("cboxLotes"));
    f->addRow(QStringLiteral("Selecione o Lote :"), cboxLotes);
    layFiltros->addLayout(f);
    if (Label1) Label1->setText(QStringLiteral("Período de Pagamento:"));
}

// Rebuilds the list on each showing. Combo and Lotes are cleared and filled together, so item i of
// the combo always belongs to Lotes[i]; adding to one without the other would select the wrong
// lot.
void TfMostrar_Dados_Lotes_QuitadosAmortizados::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    cboxLotes->clear();
    Lotes.clear();
    TClientDataSet* l = DMLoteamentoClient ? DMLoteamentoClient->cdsConsulta_LT_Lote : nullptr;
    if (l && l->Active()) {
        // Only sets capacity, so it does no harm that RecordCount may exceed the rows actually
        // walked from the current one on.
        Lotes.reserve(size_t(l->RecordCount() + 1));
        // The walk starts at the current row, without First, and ends at Eof. The mark brings the
        // cursor back afterwards; without it the next showing would start at the end and list
        // nothing.
        const TBookmark marca = l->GetBookmark();
        for (; !l->Eof(); l->Next()) {
            const int numero = l->FieldByName(QStringLiteral("LOTE_NUM")).AsInteger();
            // The lot number is padded to three digits, so 7 shows as "Lote : 007 - Quadra: " and
            // the block. QUADRA is joined after arg has run, so a percent sign in it cannot be
            // taken for a placeholder.
            cboxLotes->addItem(QStringLiteral("Lote : %1 - Quadra: ").arg(numero, 3, 10, QLatin1Char('0'))
                               + l->FieldByName(QStringLiteral("QUADRA")).AsString().trimmed());
            Lotes.push_back(l->FieldByName(QStringLiteral("ID")).AsInteger());
        }
        if (marca && l->BookmarkValid(marca)) l->GotoBookmark(marca);
    }
    // An empty list gets index -1, which SelecionaPagamentos refuses.
    cboxLotes->setCurrentIndex(cboxLotes->count() > 0 ? 0 : -1);
}

// Besides loading the payments, this leaves cdsConsulta_LT_Lote on the chosen lot, and
// bbVisualizarClick relies on that position for the client, block and lot captions.
void TfMostrar_Dados_Lotes_QuitadosAmortizados::SelecionaPagamentos()
{
    const int i = cboxLotes->currentIndex();
    // Guards the Lotes[i] access below. Passing it also means FormShow found the lots module and
    // its dataset, as Lotes is filled only then, so the dereference that follows needs no test of
    // its own.
    if (cboxLotes->currentText().isEmpty() || i < 0 || size_t(i) >= Lotes.size()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNenhum Lote foi informado."));
        // The exception leaves the calling button handler too, so neither the preview nor the grid
        // opens.
        throw EAbort();
    }
    TClientDataSet& l = *DMLoteamentoClient->cdsConsulta_LT_Lote;
    // Looks the lot up by ID instead of by row position, which the dataset may have changed since
    // the list was filled. A lot no longer there ends the action without a message from here.
    if (!l.Locate(QStringLiteral("ID"), Lotes[size_t(i)])) throw EAbort();
    // The bound values follow the question marks of the filter text: company, client, development,
    // lot. Moving a condition in the text means moving its value in the list.
    const int empresa = l.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    const int empreendimento = l.FieldByName(QStringLiteral("ID_EMPREENDIMENTO")).AsInteger();
    // The lot's own receivables, as every lot figure finds them (two lots' numbers may meet:
    // development 1 lot 23 and development 12 lot 3 both give 123).
    DMClient2->SelecionarLancamento_A_Receber_Periodo_PG(
        DataInicio(), DataFim(),
        SqlFragment(QStringLiteral(" and LANCAMENTO_A_RECEBER.ID_EMPRESA = ? and LANCAMENTO_A_RECEBER.ID_CLIENTE = ? and "
                                   "LANCAMENTO_A_RECEBER.IND_QUITADO = 'S' and exists (select 1 from LT_LOTE LT where "
                                   "LT.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA and LT.ID_EMPREENDIMENTO = ? and LT.ID = ?")
                        + TDMLoteamentoClient::CondicaoReceberDoLote(QStringLiteral("LANCAMENTO_A_RECEBER"), QStringLiteral("LT"))
                        + QStringLiteral(") "),
                    {empresa, l.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger(), empreendimento,
                     l.FieldByName(QStringLiteral("ID")).AsInteger()}),
        SqlFragment(QStringLiteral(" Order By LANCAMENTO_A_RECEBER_PG.DT_PAGAMENTO, LANCAMENTO_A_RECEBER.DT_VENCIMENTO, "
                                   "LANCAMENTO_A_RECEBER.PARCELA")));
    // Loads the photo that fotoEmpreendimento reads while the report is being built. The
    // development comes first in this call and the company second.
    DMLoteamentoClient->SelecionarFoto_Empreendimento(empreendimento, empresa);
}

// The steps depend on each other: the query fills the datasets, the report's constructor reads
// them, and the captions can be set only once the constructor has made the controls.
void TfMostrar_Dados_Lotes_QuitadosAmortizados::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    SelecionaPagamentos();
    TClientDataSet* pg = DMClient2->cdsConsulta_A_Receber_PG;
    if (!pg->Active() || pg->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        throw EAbort();
    }
    // Still on the row that Locate found in SelecionaPagamentos.
    TClientDataSet& l = *DMLoteamentoClient->cdsConsulta_LT_Lote;
    // Must come after SelecionaPagamentos, since the constructor takes the development's photo at
    // once and would otherwise show the one loaded before, or none.
    TfRelCarta_QuitacaoAmortizacao_Lote rel(this);
    Report& r = rel.RLReport();
    TClientDataSet* emp = DMClient->cdsEmpresa;
    // Closing and opening loads the company data again and loses the position, so Locate has to
    // follow to return to the current company.
    emp->Close();
    emp->Open();
    emp->Locate(QStringLiteral("ID"), DMClient->idEmpresa_DM);
    auto campo = [](const char* n) { return TfFormBaseRelatorio::CampoEmpresa(QString::fromLatin1(n)); };
    QString municipio = campo("lookupMunicipio");
    // The names must match those given in the report's constructor, where these labels are created
    // with empty text.
    r.control(QStringLiteral("rlRazaoSocial")).caption = campo("RAZAOSOCIAL");
    r.control(QStringLiteral("rlNomeFantasia")).caption = campo("NOMEFANTASIA");
    // The fixed pieces are written unconditionally, so an empty number or postal code still leaves
    // its "Nº" or "CEP:" in the line.
    r.control(QStringLiteral("rlEndereco")).caption = campo("ENDERECO") + QStringLiteral("  Nº ") + campo("ENDERECONUM") + QStringLiteral("  ")
                                                      + campo("BAIRRO") + QStringLiteral("  CEP:") + campo("CEP") + QStringLiteral("  ")
                                                      + municipio + QStringLiteral(" -") + campo("UF");
    r.control(QStringLiteral("rlSiteEmail")).caption = campo("EMAIL1") + QStringLiteral(" Fone:") + campo("FONE1");
    r.control(QStringLiteral("rlCliente")).caption = l.FieldByName(QStringLiteral("NOMECLIENTE")).AsString().trimmed();
    r.control(QStringLiteral("rlQuadra")).caption = l.FieldByName(QStringLiteral("QUADRA")).AsString().trimmed();
    r.control(QStringLiteral("rlLote")).caption = l.FieldByName(QStringLiteral("LOTE_NUM")).AsString().trimmed();
    rel.Preview(r, this);
}

// Uses the same selection as the preview but makes no test for an empty result; the dataset goes
// to the grid as it is.
void TfMostrar_Dados_Lotes_QuitadosAmortizados::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    SelecionaPagamentos();
    MostraGradeExportacao(DMClient2->cdsConsulta_A_Receber_PG);
}

// ---------------------------------------------------------------- the statement

namespace {
// Gives a null image whenever a step has nothing to offer: no module, closed or empty dataset, no
// FOTO field, null content, or bytes that QImage cannot decode.
QImage fotoEmpreendimento()
{
    TClientDataSet* ds = DMLoteamentoClient ? DMLoteamentoClient->cdsFoto_Empreendimento : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty()) return QImage();
    TField* f = ds->FindField(QStringLiteral("FOTO"));
    return f && !f->IsNull() ? QImage::fromData(f->AsBytes()) : QImage();
}
}  // namespace

// Builds the whole layout in code. The images and the two phone labels get their content here; the
// company, client and lot captions are left for the caller.
TfRelCarta_QuitacaoAmortizacao_Lote::TfRelCarta_QuitacaoAmortizacao_Lote(QObject* owner) : TfFormBaseRelatorio(owner)
{
    Report& r = RLReport();
    // The title band below carries its own logo and company lines, so the header inherited from
    // the base is hidden if there is one.
    if (ReportBand* b = r.findBand(QStringLiteral("RLBandHeaderBase"))) b->visible = false;
    // The same dataset that SelecionaPagamentos fills, so the detail band follows the payments in
    // the order of that query.
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsConsulta_A_Receber_PG : nullptr);
    r.setDataSource(&dsRel);
    // Labels that start at x 206 get w - 206 as width and so end exactly at the right edge: with w
    // at 718 they are 512 wide.
    const qreal w = LarguraUtil(r);
    ReportBand& t = r.addBand(QStringLiteral("RLBandTitulo"), BandKind::Title, 110);
    // A copy, so size, bold and underline touch the title alone and not the report's font.
    QFont titulo = r.font;
    titulo.setPointSizeF(12);
    titulo.setBold(true);
    titulo.setUnderline(true);
    t.addLabel(QStringLiteral("rlTitulo"), {206, 0, w - 206, 20}, QStringLiteral("Demonstrativo de Pagamentos")).setFont(titulo);
    // The two pictures are 97 wide and start at 0 and 102, which leaves 5 between them; the second
    // ends at 199, just before the text column at 206.
    t.addImage(QStringLiteral("rlLogoEmpresa"), {0, 2, 97, 64}, LogoEmpresa()).stretch = true;
    t.addImage(QStringLiteral("rlFotoEmpreendimento"), {102, 2, 97, 64}, fotoEmpreendimento()).stretch = true;
    t.addLabel(QStringLiteral("rlNomeFantasia"), {206, 24, w - 206, 14}, QString());
    t.addLabel(QStringLiteral("rlRazaoSocial"), {206, 38, w - 206, 14}, QString()).setBold();
    t.addLabel(QStringLiteral("rlEndereco"), {206, 52, w - 206, 14}, QString());
    t.addLabel(QStringLiteral("rlSiteEmail"), {206, 66, w - 206, 14}, QString());
    t.addLabel(QStringLiteral("rlFone"), {206, 82, 220, 14}, QStringLiteral("Telefone : ") + CampoEmpresa(QStringLiteral("FONE1")));
    t.addLabel(QStringLiteral("rlCelular"), {430, 82, 220, 14}, QStringLiteral("Celular : ") + CampoEmpresa(QStringLiteral("CELULAR1")));

    ReportBand& info = r.addBand(QStringLiteral("RLBandInformacoes"), BandKind::ColumnHeader, 38);
    info.addLabel(QStringLiteral("rlInformacoes"), {0, 0, 200, 14}, QStringLiteral("Informações ")).setBold();
    info.addLabel(QStringLiteral("rlClienteRotulo"), {0, 18, 60, 14}, QStringLiteral("Cliente :"));
    info.addLabel(QStringLiteral("rlCliente"), {62, 18, 330, 14}, QString()).setBold();
    info.addLabel(QStringLiteral("rlQuadraRotulo"), {400, 18, 60, 14}, QStringLiteral("Quadra : "));
    info.addLabel(QStringLiteral("rlQuadra"), {462, 18, 80, 14}, QString()).setBold();
    info.addLabel(QStringLiteral("rlLoteRotulo"), {550, 18, 40, 14}, QStringLiteral("Lote :"));
    info.addLabel(QStringLiteral("rlLote"), {592, 18, 80, 14}, QString()).setBold();

    struct Coluna {
        const char* titulo;
        const char* campo;
        qreal x, largura;
        // dinheiro gives a column its number format, right alignment and a total; negrito makes
        // only the detail values bold, as the headings are bold in any case.
        bool dinheiro, negrito;
    };
    // Each column starts 2 after the end of the one before: 0 + 72 gives 74, 74 + 50 gives 126,
    // and so on up to 662. Widening one means shifting those to its right. The campo text is both
    // the dataset field and the tail of the control names.
    const Coluna colunas[] = {
        {"Vencimento", "DT_VENCIMENTO", 0, 72, false, false},      {"Parc.", "xParc_De", 74, 50, false, false},
        {"Data Pagto.", "V_DT_PAGAMENTO", 126, 72, false, true},   {"Valor Parc.", "xValor", 200, 78, true, false},
        {"Juros", "xValor_Juros", 280, 70, true, false},           {"Mora", "xValor_Mora", 352, 70, true, false},
        {"Outros", "xValor_Outros", 424, 70, true, false},         {"Desconto", "xValor_Desconto", 496, 78, true, false},
        {"Valor Pago", "xValor_Pago", 576, 86, true, true},
    };
    // All three bands are made before the loop because each column writes its heading, value and
    // total in one pass.
    ReportBand& cab = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 16);
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 14);
    ReportBand& soma = r.addBand(QStringLiteral("RLBandSoma"), BandKind::Summary, 34);
    for (const Coluna& c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        ReportControl& h = cab.addLabel(QStringLiteral("rlCol") + campo, {c.x, 0, c.largura, 14}, QString::fromUtf8(c.titulo));
        h.setBold();
        ReportControl& d = det.addDBText(QStringLiteral("rlDet") + campo, {c.x, 0, c.largura, 14}, campo,
                                         c.dinheiro ? QStringLiteral("#,##0.00") : QString());
        if (c.negrito) d.setBold();
        // Dates and the instalment number stop here: they keep the default alignment and get no
        // total.
        if (!c.dinheiro) continue;
        h.setAlignment(Qt::AlignRight | Qt::AlignTop);
        d.setAlignment(Qt::AlignRight | Qt::AlignTop);
        // Takes the column's own x and width, so each total stands right under its values.
        ReportControl& s = soma.addDBResult(QStringLiteral("rlSoma") + campo, {c.x, 2, c.largura, 14}, campo, ResultKind::Sum,
                                            QStringLiteral("#,##0.00"));
        s.setAlignment(Qt::AlignRight | Qt::AlignTop);
        s.setBold();
    }
    // Sits under the payment date column, 126 to 198, just left of the first total at 200.
    soma.addLabel(QStringLiteral("rlSomaRotulo"), {126, 2, 72, 14}, QStringLiteral("Total :       ")).setBold();
    // Second line of the band: the totals take 2 to 16 of its height of 34, the count 18 to 32.
    ReportControl& n = soma.addDBResult(QStringLiteral("rlQuantidade"), {0, 18, 300, 14}, QStringLiteral("xValor"), ResultKind::Count);
    n.caption = QStringLiteral("Quantidade de registros : ");
}
