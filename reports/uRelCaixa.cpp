/*
 * Builds three cash reports over datasets of DMClient2: the cash day with its bank conciliation,
 * the cash movements in three layouts, and a summary of cash days over a period. The constructors
 * lay everything out, with shared builders in rel_caixa for the day block, the movement columns
 * and the credit/debit summary. Sums of rows are kept by result controls, but many labels and
 * memos start empty or at zero and are filled afterwards by control name. The order is therefore
 * construct, hand over data and texts through the setters, then print.
 */
#include "reports/uRelCaixa.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/DateTime.h"
#include "platform/Formats.h"
#include "reports/RelReceberLayouts.h"

namespace rel_caixa {

// Returns a changed copy, so the report's own font keeps its weight for the controls that are not
// bold.
QFont negrito(const Report& r)
{
    QFont f = r.font;
    f.setBold(true);
    return f;
}

}  // namespace rel_caixa

namespace rel_caixa {

// The cash day's block: date and status, company, user, opening and closing hours, and the
// framed "Valores para Conferencia do Caixa :" lines (caption, dot leader, marker, value).
ReportBand& BlocoDia(Report& r, const QString& banda, const QString& sufixo, bool faturamento)
{
    const QFont b = negrito(r);
    const QString m = QStringLiteral("#,##0.00");
    // The height of 290 covers the frame, which ends at 282.
    ReportBand& d = r.addBand(banda, BandKind::Detail, 290);
    // The suffix goes into the control names because the same block is built in two layouts:
    // "RLDBDataDia" in one, "RLDBDataDiaConciliacao" in the other. Lookups by name run over all
    // layouts, and distinct names let a caller reach just one of them.
    ReportControl& dia = d.addDBText(QStringLiteral("RLDBDataDia") + sufixo, {0, 2, 250, 14}, QStringLiteral("DATA"));
    dia.caption = QStringLiteral("Caixa Dia ");
    dia.font = b;
    d.addDBText(QStringLiteral("RLDBFechado") + sufixo, {260, 2, 200, 14}, QStringLiteral("xFechado")).font = b;
    // Caption, field, x and y of each entry, placed as two columns of two lines.
    const std::tuple<const char*, const char*, qreal, qreal> cabecalho[] = {{"Empresa :", "ID_EMPRESA", 0, 20},
                                                                           {"Usuário :", "lookupUsuario", 200, 20},
                                                                           {"Hora Abertura ", "HORA_ABERTURA", 0, 36},
                                                                           {"Hora Fechamento ", "HORA_FECHAMENTO", 200, 36}};
    // Captions hold accented letters and are read as UTF-8, while field names are plain ASCII, for
    // which Latin-1 gives the same text. Reading the captions as Latin-1 would garble the accents.
    for (const auto& [caption, campo, x, y] : cabecalho)
        d.addDBText(QStringLiteral("RLDB") + QString::fromLatin1(campo) + sufixo, {x, y, 200, 14}, QString::fromLatin1(campo)).caption =
            QString::fromUtf8(caption) + QLatin1Char(' ');
    ReportControl& moldura = d.addShape(QStringLiteral("rlMolduraConferencia") + sufixo, {0, 56, 470, 226}, ShapeKind::Rectangle);
    moldura.borders = {true, true, true, true};
    d.addLabel(QStringLiteral("rlConferencia") + sufixo, {6, 60, 300, 14}, QStringLiteral("Valores para Conferencia do Caixa :")).font = b;
    // The table's order is the printing order. The A and B markers are just text showing how the
    // figures relate: the difference and the drawer sum come ready from their fields, and nothing
    // is calculated here.
    const std::tuple<const char*, const char*, const char*> linhas[] = {
        {"Saldo Incial", "( A )", "SALDO_INICIAL"},
        {"Moeda Gaveta", "", "MOEDA"},
        {"Dinheiro Gaveta", "", "DINHEIRO"},
        {"Cheque A Vista Gaveta", "", "CHEQUE_AVISTA"},
        {"Somatório da Gaveta", "( B )", "xSoma_Gaveta"},
        {"Crédito Movimento", "( A )", "CREDITO_MOVIMENTO"},
        {"Débito Movimento", "( B )", "DEBITO_MOVIMENTO"},
        {"Diferença Caixa", "( A - B = )", "DIFERENCA"},
        {"Saldo Final", "", "SALDO_FINAL"},
        {"Faturamento Dinheiro", "( Apenas Informação )", "FATURAMENTO_DINHEIRO"}};
    // Ten lines at a step of 16 run from 78 to 222, and the last one ends at 236. About two more
    // fit before the frame closes at 282.
    qreal y = 78;
    for (const auto& [caption, marca, campo] : linhas) {
        const QString nome = QString::fromLatin1(campo) + sufixo;
        // Sixty dots are added whatever the caption's length, so short captions also get a leader
        // towards the marker column at 216.
        const QString texto = QString::fromUtf8(caption) + QLatin1Char(' ') + QString(60, QLatin1Char('.'));
        ReportControl& c = d.addLabel(QStringLiteral("rlConf") + nome, {6, y, 210, 14}, texto);
        ReportControl& k = d.addLabel(QStringLiteral("rlMarca") + nome, {216, y, 130, 14}, QString::fromUtf8(marca));
        ReportControl& v = d.addDBText(QStringLiteral("RLDBConf") + nome, {350, y, 110, 14}, QString::fromLatin1(campo), m);
        v.alignment = Qt::AlignRight | Qt::AlignTop;
        // QByteArray compares the text; comparing the two char pointers directly would compare
        // addresses. The line is hidden as a whole, and since it is the last one no gap is left in
        // the middle of the block.
        if (QByteArray(campo) == "FATURAMENTO_DINHEIRO") c.visible = k.visible = v.visible = faturamento;
        y += 16;
    }
    d.addLabel(QStringLiteral("rlObservacoes") + sufixo, {480, 60, 200, 14}, QStringLiteral("Observações :")).font = b;
    ReportControl& obs = d.addDBMemo(QStringLiteral("RLDBObservacao") + sufixo, {480, 78, 240, 200}, QStringLiteral("OBSERVACAO"));
    // Free text of unknown length needs wrapping to stay within the 240 units beside the frame.
    obs.wordWrap = true;
    return d;
}

}  // namespace rel_caixa

TfRelCaixa::TfRelCaixa(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCaixa"));
    Report& r = RLReport();
    // The data module has to exist before the form is built; otherwise the report is left with a
    // null dataset, and nothing in this class sets it again.
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsCaixa : nullptr);
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Caixa"));
    // An empty suffix leaves the plain control names to the main layout.
    rel_caixa::BlocoDia(r, QStringLiteral("RLBandDetalhe"), QString(), true);
    ReportBand& s = r.addBand(QStringLiteral("RLBandListas"), BandKind::Summary, 250);
    const QFont b = rel_caixa::negrito(r);
    s.addLabel(QStringLiteral("rlAssinatura"), {0, 4, 400, 14}, QStringLiteral("Assinatura Usuário : __________________________"));
    // Memo name, title and top position. The step of 52 holds a title, a memo of 30 placed 16
    // lower, and a small gap. The names are the keys under which SetLinhas fills the memos.
    const std::tuple<const char*, const char*, qreal> memos[] = {
        {"RLVendas", "Informações de Vendas referente ao Caixa :", 28},
        {"RLContasRec", "Informações de Contas a Receber referente ao Caixa :", 80},
        {"RLContasPag", "Informações de Contas a Pagar referente ao Caixa :", 132}};
    const qreal largura = LarguraUtil(r);
    for (const auto& [nome, titulo, y] : memos) {
        s.addLabel(QString::fromLatin1(nome) + QStringLiteral("Titulo"), {0, y, largura, 14}, QString::fromUtf8(titulo)).font = b;
        ReportControl& memo = s.addMemo(QString::fromLatin1(nome), {0, y + 16, largura, 30});
        // The number of lines is not known until the memo is filled, so the initial height of 30
        // is just a starting size.
        memo.autoStretch = true;
        memo.borders = {true, true, true, true};
    }
    s.addLabel(QStringLiteral("rlInfoPDVTitulo"), {0, 186, 500, 14},
               QStringLiteral("Informações Adicionais de Valores Por Tipo de Pagamento (PDV) :"))
        .font = b;
    // Four memos side by side form one table. Nothing but the line position ties them together, so
    // line n must describe the same payment type in all four, and a missing value needs an empty
    // line.
    const std::pair<const char*, const char*> colunas[] = {{"rlCartaoPDV", "Tipo de Pagamento"},
                                                           {"rlValorCartaoPDV", "Vl. Informado"},
                                                           {"rlValorVendido", "Vl. Vendido"},
                                                           {"rlValorDif", "Diferença"}};
    qreal x = 0;
    for (const auto& [nome, titulo] : colunas) {
        s.addLabel(QString::fromLatin1(nome) + QStringLiteral("Titulo"), {x, 204, 170, 14}, QString::fromUtf8(titulo)).font = b;
        s.addMemo(QString::fromLatin1(nome), {x, 220, 170, 20}).autoStretch = true;
        x += 175;
    }

    // The conciliation: the cash day, then the day's balance of each bank account.
    Report& c = AddLayout(QStringLiteral("RLReportConciliacao"), QStringLiteral("rlSistema1"));
    // A second data source over the same dataset as the main layout. Both therefore follow one
    // current record, and moving it for one layout moves it for the other.
    dsConciliacao.SetDataSet(DMClient2 ? DMClient2->cdsCaixa : nullptr);
    c.setDataSource(&dsConciliacao);
    AddTitulo(c, QStringLiteral("RLBandTituloConciliacao"), QStringLiteral("rlTituloConciliacao"),
              QStringLiteral("Conciliação Caixa + Banco"));
    rel_caixa::BlocoDia(c, QStringLiteral("RLBandDetalheConciliacao"), QStringLiteral("Conciliacao"), true);
    // Height zero, because what it prints comes from the two bands nested in it. It has its own
    // data source, so the accounts are walked independently of the cash day.
    ReportBand& bancos = c.addBand(QStringLiteral("RLSubBancos"), BandKind::SubDetail, 0);
    bancos.dataSource = &dsBancos;
    ReportBand& bh = bancos.addBand(QStringLiteral("RLBandBancosColunas"), BandKind::ColumnHeader, 18);
    ReportBand& bd = bancos.addBand(QStringLiteral("RLBandBancosDetalhe"), BandKind::Detail, 15);
    // Title, field and width; the widths add up to 680. Heading and value are placed in the same
    // pass below, which keeps them aligned.
    const std::tuple<const char*, const char*, qreal> contas[] = {{"Banco", "NOME", 170},       {"Agência", "AGENCIA", 70},
                                                                  {"Nº da Conta", "NUM_CONTA", 90}, {"Correntista", "CORRENTISTA", 170},
                                                                  {"Data", "DATA", 80},          {"Saldo", "xSaldo", 100}};
    // Reused from the payment type columns above, so it must go back to zero or the accounts would
    // start far to the right.
    x = 0;
    for (const auto& [titulo, campo, w] : contas) {
        // Compares the text and not the pointers. The balance alone gets the money mask and right
        // alignment, for both its heading and its value.
        const bool valor = QByteArray(campo) == "xSaldo";
        ReportControl& k = bh.addLabel(QStringLiteral("rlBanco") + QString::fromLatin1(campo), {x, 2, w - 4, 14}, QString::fromUtf8(titulo));
        k.font = b;
        ReportControl& v = bd.addDBText(QStringLiteral("RLDBBanco") + QString::fromLatin1(campo), {x, 0, w - 4, 14}, QString::fromLatin1(campo),
                                        valor ? QStringLiteral("#,##0.00") : QString());
        if (valor) k.alignment = v.alignment = Qt::AlignRight | Qt::AlignTop;
        x += w;
    }
    ReportBand& t = c.addBand(QStringLiteral("RLBandTotaisConciliacao"), BandKind::Summary, 90);
    // These totals are plain labels starting at "R$ 0,00", not sums of the band. The caller has to
    // work them out and set them by name, or the zeros are printed.
    const std::pair<const char*, const char*> totais[] = {{"rlTotalGeralBanco", "Total Geral Saldo Bancário :"},
                                                          {"rlTotalGeralCaixa", "Total Geral Saldo de Caixa :"},
                                                          {"rlTotalGeral", "Total Geral                              :"}};
    qreal y = 4;
    for (const auto& [nome, titulo] : totais) {
        t.addLabel(QString::fromLatin1(nome) + QStringLiteral("Titulo"), {0, y, 250, 14}, QString::fromUtf8(titulo)).font = b;
        t.addLabel(QString::fromLatin1(nome), {260, y, 200, 14}, QStringLiteral("R$ 0,00")).setAlignment(Qt::AlignRight | Qt::AlignTop);
        y += 20;
    }
    // After three lines y is 64, so the signature starts at 70 and ends at 84, inside the band of
    // 90.
    t.addLabel(QStringLiteral("rlAssinaturaConciliacao"), {0, y + 6, 400, 14}, QStringLiteral("Assinatura Usuário : __________________________"));
}

// Gives the account section of the conciliation its rows. The constructor leaves this source
// without a dataset, so call it before that layout prints.
void TfRelCaixa::SetSaldosBancarios(TClientDataSet* saldos)
{
    dsBancos.SetDataSet(saldos);
}

// Replaces the lines of the named memo in every layout that has one, without stopping at the first
// match. A name found nowhere is passed over silently, so a misspelt name shows up only as an
// empty memo on paper.
void TfRelCaixa::SetLinhas(const QString& memo, const QStringList& linhas)
{
    for (auto& r : reports_)
        if (ReportControl* c = r->findControl(memo)) c->lines = linhas;
}

// Same search as SetLinhas, for captions. "rlTotalGeralBanco", for instance, reaches just the
// conciliation, as no other layout here has that label.
void TfRelCaixa::SetCaption(const QString& label, const QString& texto)
{
    for (auto& r : reports_)
        if (ReportControl* c = r->findControl(label)) c->caption = texto;
}

namespace rel_caixa {

// The columns of the movement listings (without the operation on the grouped one).
std::vector<TColunaRel> ColunasMovimento(bool operacao)
{
    // The positions matter: the individual layout changes the widths at index 2 and 3. The
    // operation is therefore appended at the end, where it shifts no other column. The widths add
    // up to 720, or 800 with the operation.
    std::vector<TColunaRel> c{{QStringLiteral("Data/Hora"), QStringLiteral("DATA_HORA"), 110},
                              {QStringLiteral("Nº Documento"), QStringLiteral("NUM_DOCUMENTO"), 90},
                              {QStringLiteral("Plano de Contas"), QStringLiteral("lookupPlanoContas"), 170},
                              {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 260},
                              {QStringLiteral("Valor"), QStringLiteral("xVALOR"), 90, QStringLiteral("#,##0.00"), Qt::AlignRight}};
    if (operacao) c.push_back({QStringLiteral("Operação"), QStringLiteral("xTexto"), 80});
    return c;
}

// "Resultado : " + credits less debits as "R$ #,##0.00", set on `rotulo` just before the band prints.
void ComResultado(ReportBand& b, ReportControl& rotulo, const ReportControl& creditos, const ReportControl& debitos)
{
    // Kept as pointers so that the hook, which copies what it captures, refers to the controls
    // themselves and not to copies of them.
    ReportControl* r = &rotulo;
    const ReportControl* c = &creditos;
    const ReportControl* d = &debitos;
    // A hook already set on the band is kept and called first with the same print flag, so adding
    // the result line does not cancel it.
    auto anterior = b.beforePrint;
    b.beforePrint = [=](bool& print) {
        if (anterior) anterior(print);
        // Read at this moment because the sums are complete only when the summary is about to
        // print. Credits of 300 and debits of 450 give -150.
        r->caption = QStringLiteral("Resultado : ") + FormatCurr(QStringLiteral("R$ #,##0.00"), c->resultMoney() - d->resultMoney());
    };
}

// The summary of a movement listing: the credits, the debits and their result, named by `sufixo`.
ReportBand& ResumoMovimento(Report& r, const QString& banda, const QString& sufixo, const QString& resultado, qreal altura = 56)
{
    ReportBand& s = r.addBand(banda, BandKind::Summary, altura);
    s.borders.top = true;
    // Credits and debits come as separate fields, so each sum takes its own side without testing
    // the kind of movement.
    ReportControl& c = s.addDBResult(QStringLiteral("rlSomaCreditos") + sufixo, {300, 4, 260, 14}, QStringLiteral("xValor_Credito"),
                                     ResultKind::Sum, QStringLiteral("#,##0.00"));
    c.caption = QStringLiteral("Total Créditos : ");
    c.setBold();
    ReportControl& d = s.addDBResult(QStringLiteral("rlSomaDebitos") + sufixo, {300, 20, 260, 14}, QStringLiteral("xValor_Debito"),
                                     ResultKind::Sum, QStringLiteral("#,##0.00"));
    d.caption = QStringLiteral("Total Débitos : ");
    d.setBold();
    // The result label gets its complete name from the caller, while the two sums are named by the
    // suffix.
    ReportControl& t = s.addLabel(resultado, {300, 36, 260, 14}, QString());
    t.setBold();
    // Comes after both sums and the label have been created, as the hook needs all three. They end
    // at 50, within the default height of 56.
    ComResultado(s, t, c, d);
    return s;
}

}  // namespace rel_caixa

// Three layouts share one dataset and thus one current record. They differ in columns, grouping
// and control names, and the caller chooses which one to print.
TfRelCaixa_Movimento::TfRelCaixa_Movimento(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCaixa_Movimento"));
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsCaixa_Movimento : nullptr);

    // The movements day by day.
    Report& r = RLReport();
    rel_receber::Paisagem(*this, r, QStringLiteral("rlSistema"));
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relação de Movimento de Caixa Dia a Dia"));
    r.band(QStringLiteral("RLBandTitulo")).addLabel(QStringLiteral("rlMensagem"), {0, 22, 500, 14}, QString());
    // The band is raised so that the message line, which ends at 36, fits under the title.
    r.band(QStringLiteral("RLBandTitulo")).height = 40;
    AddColunas(r, QString(), rel_caixa::ColunasMovimento(true));
    rel_caixa::ResumoMovimento(r, QStringLiteral("RLBandSumario"), QString(), QStringLiteral("rlResultadoCreditoDebito"));

    // Credits and debits apart, with the service orders' payments per type.
    {
        Report& t = AddLayout(QStringLiteral("RLReportPorTipo"), QStringLiteral("rlSistema1"));
        // An added layout is bound to the form's data source explicitly; here it is the one the
        // day-by-day listing also uses.
        t.setDataSource(&dsRel);
        rel_receber::Paisagem(*this, t, QStringLiteral("rlSistema1"));
        ReportBand& cab = AddTitulo(t, QStringLiteral("RLBandTituloPorTipo"), QStringLiteral("rlTituloPorTipo"),
                                    QStringLiteral("Relação de Movimento de Caixa - Crédito / Débito"));
        cab.kind = BandKind::ColumnHeader;
        cab.addLabel(QStringLiteral("rlMensagemPorTipo"), {0, 22, 500, 14}, QString());
        cab.height = 40;
        // The group breaks on TIPO, while its header shows the readable xTexto. Both must change
        // together from row to row for the heading to fit its rows.
        t.addGroup(QStringLiteral("RLGroupTipo"), QStringLiteral("TIPO"));
        ReportBand& h = t.addBand(QStringLiteral("RLBandTipo"), BandKind::GroupHeader, 38, QStringLiteral("RLGroupTipo"));
        // The column headings sit in this band, so a group running over to another page would lose
        // them if the band were not repeated.
        h.repeatOnNewPage = true;
        h.borders.bottom = true;
        ReportControl& tipo = h.addDBText(QStringLiteral("RLDBTipo"), {0, 3, 300, 14}, QStringLiteral("xTexto"));
        tipo.caption = QStringLiteral("Movimento Tipo : ");
        tipo.setBold();
        ReportBand& d = t.addBand(QStringLiteral("RLBandDetalhePorTipo"), BandKind::Detail, 15);
        qreal x = 0;
        int n = 0;
        // The operation column is left out because the group header already names it. Headings and
        // values are created in one pass from the same x and width, so they cannot drift apart.
        for (const TColunaRel& c : rel_caixa::ColunasMovimento(false)) {
            ++n;
            // Headings are numbered from 1 in column order, whereas the detail controls are named
            // by field.
            ReportControl& k = h.addLabel(QStringLiteral("rlColPorTipo%1").arg(n), {x, 22, c.width - 4, 13}, c.caption);
            k.setBold();
            k.alignment = c.alignment | Qt::AlignTop;
            d.addDBText(QStringLiteral("RLDBPorTipo") + c.field, {x, 1, c.width - 4, 13}, c.field, c.mask).alignment =
                c.alignment | Qt::AlignTop;
            x += c.width;
        }
        ReportBand& f = t.addBand(QStringLiteral("RLBandTotalTipo"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupTipo"));
        f.borders.top = true;
        // Adds the amounts of one group from xVALOR, the field in the detail column. The summary
        // uses the separate credit and debit fields because it spans both types.
        ReportControl& total = f.addDBResult(QStringLiteral("rlTotalValoresTipo"), {0, 3, 400, 14}, QStringLiteral("xVALOR"),
                                             ResultKind::Sum, QStringLiteral("#,##0.00"));
        total.caption = QStringLiteral("Total Valores : ");
        total.setBold();
        // The height of 80 replaces the default 56 to leave room for the memos starting at 56,
        // below the result line.
        ReportBand& s = rel_caixa::ResumoMovimento(t, QStringLiteral("RLBandSumarioPorTipo"), QStringLiteral("PorTipo"),
                                                   QStringLiteral("rlResultadoCreditoDebitoPorTipo"), 80);
        // Descriptions and amounts go into two memos that touch at x 260. They must be filled with
        // the same number of lines, since line n of one belongs to line n of the other.
        s.addMemo(QStringLiteral("RLMemo"), {0, 56, 260, 14}).autoStretch = true;
        s.addMemo(QStringLiteral("RLMemoValor"), {260, 56, 160, 14}).autoStretch = true;
        // One fixed-pitch font of one size for both keeps their lines level and lets text padded
        // with blanks line up.
        for (const char* m : {"RLMemo", "RLMemoValor"}) t.control(QString::fromLatin1(m)).font = QFont(QStringLiteral("Monospace"), 8);
    }

    // One day's movements, which the cash form prints.
    {
        // This layout gets no landscape call, unlike the other two, which is why its columns are
        // narrowed below.
        Report& i = AddLayout(QStringLiteral("RLReportIndividualCaixa"), QStringLiteral("rlSistema2"));
        i.setDataSource(&dsRel);
        AddTitulo(i, QStringLiteral("RLBandTituloIndividual"), QStringLiteral("rlTituloIndividual"), QStringLiteral("Movimentação do Caixa"));
        i.band(QStringLiteral("RLBandTituloIndividual")).addLabel(QStringLiteral("rlMensagem"), {0, 22, 500, 14}, QString());
        i.band(QStringLiteral("RLBandTituloIndividual")).height = 40;
        std::vector<TColunaRel> cols = rel_caixa::ColunasMovimento(true);
        // Plano de Contas shrinks from 170 to 130 and Descrição from 260 to 150, bringing the
        // table from 800 down to 650. The indexes follow the order in ColunasMovimento and must be
        // revised if that order changes.
        cols[2].width = 130;
        cols[3].width = 150;
        AddColunas(i, QStringLiteral("Individual"), cols);
        rel_caixa::ResumoMovimento(i, QStringLiteral("RLBandSumarioIndividual"), QStringLiteral("Individual"),
                                   QStringLiteral("rlResultadoCreditoDebitoIndividual"));
    }
}

// Reaches the layouts with a label named "rlMensagem", which are the day-by-day listing and the
// individual one. The grouped layout's label is "rlMensagemPorTipo" and keeps its own text.
void TfRelCaixa_Movimento::SetMensagem(const QString& texto)
{
    for (auto& r : reports_)
        if (ReportControl* c = r->findControl(QStringLiteral("rlMensagem"))) c->caption = texto;
}

TfRelCaixaResumoPeriodo::TfRelCaixaResumoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCaixaResumoPeriodo"));
    Report& r = RLReport();
    // The eleven columns take 860 units, hence the landscape page and the narrow side margins.
    r.setLandscape();
    r.marginLeft = 5;
    r.marginRight = 5;
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsCaixa : nullptr);
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relação de Caixa"));
    r.band(QStringLiteral("RLBandTitulo")).addLabel(QStringLiteral("rlMensagem"), {0, 22, 500, 14}, QString());
    r.band(QStringLiteral("RLBandTitulo")).height = 40;
    const QString m = QStringLiteral("#,##0.00");
    AddColunas(r, QString(), {{QStringLiteral("Data Caixa"), QStringLiteral("DATA"), 70},
                              {QStringLiteral("Hs Abertura"), QStringLiteral("HORA_ABERTURA"), 75},
                              {QStringLiteral("Hs Fechamento"), QStringLiteral("HORA_FECHAMENTO"), 85},
                              {QStringLiteral("Usuário"), QStringLiteral("lookupUsuario"), 100},
                              {QStringLiteral("Saldo Inicial"), QStringLiteral("xSaldoInicial"), 75, m, Qt::AlignRight},
                              {QStringLiteral("Soma Gaveta"), QStringLiteral("xSoma_Gaveta"), 75, m, Qt::AlignRight},
                              {QStringLiteral("Crédito Mov."), QStringLiteral("xCredito_Movimento"), 75, m, Qt::AlignRight},
                              {QStringLiteral("Débito Mov."), QStringLiteral("xDebito_Movimento"), 75, m, Qt::AlignRight},
                              {QStringLiteral("Fat. Dinheiro"), QStringLiteral("xFaturamento_Dinheiro"), 75, m, Qt::AlignRight},
                              {QStringLiteral("Diferença (+ - )"), QStringLiteral("xDiferenca"), 80, m, Qt::AlignRight},
                              {QStringLiteral("Saldo Final"), QStringLiteral("xSaldoFinal"), 75, m, Qt::AlignRight}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
    s.borders.top = true;
    s.addLabel(QStringLiteral("rlTotalGeral"), {0, 4, 200, 14}, QStringLiteral("Total Geral :")).setBold();
    // The offsets repeat the running widths of the columns above: the first four and Saldo Inicial
    // make 405, where Soma Gaveta starts, and the next ones follow every 75. Changing a column
    // width means changing these too. Opening and closing balances get no total.
    const std::pair<const char*, qreal> somas[] = {{"xSoma_Gaveta", 405},      {"xCredito_Movimento", 480},
                                                   {"xDebito_Movimento", 555}, {"xFaturamento_Dinheiro", 630},
                                                   {"xDiferenca", 705}};
    for (const auto& [campo, x] : somas)
        s.addDBResult(QStringLiteral("rlSoma_") + QString::fromLatin1(campo), {x, 4, 71, 14}, QString::fromLatin1(campo),
                      ResultKind::Sum, m)
            .setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The drawer amounts per payment type of the point of sale, shown when there are any.
    s.height = 84;
    s.addLabel(QStringLiteral("rlTituloPDV"), {0, 26, 500, 14},
               QStringLiteral("Informações Adicionais de Valores Por Tipo de Pagamento (PDV) :"))
        .setBold();
    const std::pair<const char*, const char*> pdv[] = {{"rlCartaoPDV", "Tipo de Pagamento"},
                                                       {"rlValorCartaoPDV", "Vl. Informado"},
                                                       {"rlValorVendido", "Vl. Vendido"},
                                                       {"rlValorDif", "Diferença"}};
    qreal x = 0;
    for (const auto& [nome, titulo] : pdv) {
        // The first column holds the payment type names and stays left-aligned; the three after it
        // are amounts, with heading and memo aligned right.
        const bool valor = x > 0;
        ReportControl& t = s.addLabel(QString::fromLatin1(nome) + QStringLiteral("Titulo"), {x, 44, 140, 14}, QString::fromUtf8(titulo));
        t.setBold();
        ReportControl& memo = s.addMemo(QString::fromLatin1(nome), {x, 60, 140, 14});
        memo.autoStretch = true;
        if (valor) {
            t.alignment = Qt::AlignRight | Qt::AlignTop;
            memo.alignment = Qt::AlignRight | Qt::AlignTop;
        }
        x += 150;
    }
    // Starts with the block hidden. It comes last because the method looks up by name controls
    // that must already exist.
    MostraValoresPDV(false);
}

// Shows or hides the whole payment type block and resizes the summary with it, so no blank space
// is left under the totals. Showing it does not fill the memos; that is left to the caller.
void TfRelCaixaResumoPeriodo::MostraValoresPDV(bool mostra)
{
    Report& r = RLReport();
    for (const char* n : {"rlTituloPDV", "rlCartaoPDVTitulo", "rlValorCartaoPDVTitulo", "rlValorVendidoTitulo", "rlValorDifTitulo"})
        r.control(QString::fromLatin1(n)).visible = mostra;
    for (const char* n : {"rlCartaoPDV", "rlValorCartaoPDV", "rlValorVendido", "rlValorDif"}) {
        r.control(QString::fromLatin1(n)).visible = mostra;
        // Hiding also empties the memos, so lines from an earlier use do not come back when the
        // block is shown again. Fill them after the last call with false, or the text is lost.
        if (!mostra) r.control(QString::fromLatin1(n)).lines.clear();
    }
    // 84 leaves room for the memos, which start at 60, and 22 is just the line of totals. Both
    // repeat the heights used in the constructor and have to change with them.
    r.band(QStringLiteral("RLBandSumario")).height = mostra ? 84 : 22;
}

// Writes the period into the line under the title, replacing any earlier text. The dates are
// printed in the order given, without being compared, and the rows are not filtered by them.
void TfRelCaixaResumoPeriodo::SetPeriodo(const QDate& inicio, const QDate& fim)
{
    RLReport().control(QStringLiteral("rlMensagem")).caption = QStringLiteral("Período de : ") + DateToStr(TDateTime::fromDate(inicio))
                                                              + QStringLiteral(" à ") + DateToStr(TDateTime::fromDate(fim));
}
