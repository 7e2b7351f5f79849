/*
 * Lays the whole sheet out once, in the constructor, and leaves the data for print time. The
 * order's fields are bound by column name to the dataset behind dsRel, the package's items are
 * gathered by a beforePrint handler, and the other memos stay empty until the opener writes to
 * them through the accessors of the class. Those accessors look controls up by name, so a name
 * changed here must change in the header too. The opener positions the order list and fills the
 * memos before the report runs.
 */
#include "reports/uRel_Evento_Pedido.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/ClientDataSet.h"

TfRel_Evento_Pedido::TfRel_Evento_Pedido(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRel_Evento_Pedido"));
    // The events module is looked up once, here: without it the source gets a null dataset, and
    // creating the module later does not bind this report. The items handler below looks the
    // module up again at print time.
    dsRel.SetDataSet(DM_Eventos_Client ? DM_Eventos_Client->cdsConsulta_Buffet_Inf_Pedido : nullptr);
    Report& r = RLReport();
    const qreal w = LarguraUtil(r);
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Pedido do Buffet Infantil"));
    // Each entry gives caption, field, row, left edge and width, then a display format for amounts
    // and rates. Positions are absolute: on row 1 CPF starts at 310 and is 110 wide, so it ends at
    // 420 and CNPJ starts at 430. Widening a field means moving those to its right on the same
    // row.
    AddFicha(r, QStringLiteral("RLBandPedido"),
             {{QStringLiteral("Nº Pedido"), QStringLiteral("PED_ID"), 0, 0, 90},
              {QStringLiteral("Data do Evento"), QStringLiteral("DATA_EVENTO"), 0, 100, 100},
              {QStringLiteral("Dia"), QStringLiteral("xDiaSemana"), 0, 210, 90},
              {QStringLiteral("Início"), QStringLiteral("PED_HORAIO_I"), 0, 310, 70},
              {QStringLiteral("Fim"), QStringLiteral("PED_HORAIO_F"), 0, 390, 70},
              {QStringLiteral("Status"), QStringLiteral("xStatus_Pedido"), 0, 470, 120},
              {QStringLiteral("Cliente"), QStringLiteral("NOME"), 1, 0, 300},
              {QStringLiteral("CPF"), QStringLiteral("CPF"), 1, 310, 110},
              {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 1, 430, 130},
              {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), 2, 0, 300},
              {QStringLiteral("Nº"), QStringLiteral("ENDERECONUM"), 2, 310, 60},
              {QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), 2, 380, 180},
              {QStringLiteral("Cidade"), QStringLiteral("CIDADE"), 3, 0, 200},
              {QStringLiteral("UF"), QStringLiteral("UF"), 3, 210, 40},
              {QStringLiteral("Telefone"), QStringLiteral("FONE1"), 3, 260, 140},
              {QStringLiteral("Celular"), QStringLiteral("CELULAR1"), 3, 410, 140},
              {QStringLiteral("Vendedor(a)"), QStringLiteral("NOMEVENDEDOR"), 4, 0, 250},
              {QStringLiteral("Tema"), QStringLiteral("TEMA_DA_FESTA"), 4, 260, 250},
              {QStringLiteral("Pacote"), QStringLiteral("NOME_PACOTE"), 5, 0, 250},
              {QStringLiteral("Pagantes"), QStringLiteral("QTD_PAGANTES_PACOTE_PRECO"), 5, 260, 70},
              {QStringLiteral("Período"), QStringLiteral("DESCRICAO_PACOTE_PRECO"), 5, 340, 130},
              {QStringLiteral("Valor"), QStringLiteral("VALOR_PACOTE_PRECOS"), 5, 480, 90, QStringLiteral("#,##0.00")},
              {QStringLiteral("Local / Salão"), QStringLiteral("LOCAL_SALAO_EVENTO"), 6, 0, 250},
              {QStringLiteral("Tipo de Evento"), QStringLiteral("TIPODOEVENTO"), 6, 260, 250},
              {QStringLiteral("Pessoas Adicionais"), QStringLiteral("PED_QTD_PESSOAS"), 7, 0, 110},
              {QStringLiteral("Valor por Pessoa"), QStringLiteral("PED_VALOR_PESSOA_AD"), 7, 120, 110, QStringLiteral("#,##0.00")},
              {QStringLiteral("Total Adicional :"), QStringLiteral("xTotalAdicional"), 7, 240, 110, QStringLiteral("#,##0.00")},
              {QStringLiteral("Taxa Outros Custos"), QStringLiteral("xTotalCustoProblemas"), 7, 360, 110, QStringLiteral("#,##0.00")},
              {QStringLiteral("Tot.Cardápio Adic."), QStringLiteral("xTotalAdicionalCardapio"), 7, 480, 110, QStringLiteral("#,##0.00")},
              // The surcharge and the discount as amounts beside their rates, so that the gross
              // total leads to the net one on the sheet.
              {QStringLiteral("Total Bruto"), QStringLiteral("xTotalBrutoTudo"), 8, 0, 110, QStringLiteral("#,##0.00")},
              {QStringLiteral("Acréscimo"), QStringLiteral("PED_ACRESCIMO"), 8, 120, 100, QStringLiteral("#,##0.00")},
              {QStringLiteral("Taxa Acréscimo"), QStringLiteral("PED_TAXAACRESCIMO"), 8, 230, 90, QStringLiteral("0.00 %")},
              {QStringLiteral("Desconto"), QStringLiteral("PED_DESCONTO"), 8, 330, 100, QStringLiteral("#,##0.00")},
              {QStringLiteral("Taxa Desconto"), QStringLiteral("PED_TAXADESCONTO"), 8, 440, 90, QStringLiteral("0.00 %")},
              {QStringLiteral("Total Líquido"), QStringLiteral("xTotalLiquido"), 8, 540, 110, QStringLiteral("#,##0.00")}});

    // Honorees: name, how they like to be called, the age they complete.
    ReportBand& h = r.addBand(QStringLiteral("RLBandAniversariantes"), BandKind::Summary, 34);
    // The three captions share their left edges (0, 300, 480) with the memos under them, so a
    // column is moved by changing both.
    h.addLabel(QStringLiteral("rlAniversariantesTitulo"), {0, 2, 200, 13}, QStringLiteral("Aniversariante(s) :")).setBold();
    h.addLabel(QStringLiteral("rlChamadoTitulo"), {300, 2, 160, 13}, QStringLiteral("Como Chamar :")).setBold();
    h.addLabel(QStringLiteral("rlIdadeTitulo"), {480, 2, 100, 13}, QStringLiteral("Idade :")).setBold();
    // Name, calling name and age are separate memos that stretch on their own. They line up only
    // when the opener adds one line to each of them per honoree, a blank one included.
    h.addMemo(QStringLiteral("rlMemoAniversariante"), {0, 17, 290, 13}).autoStretch = true;
    h.addMemo(QStringLiteral("rlMemoChamado"), {300, 17, 170, 13}).autoStretch = true;
    h.addMemo(QStringLiteral("RLMemoIdade"), {480, 17, 100, 13}).autoStretch = true;

    // The package's items.
    ReportBand& i = r.addBand(QStringLiteral("RLBandItensPacote"), BandKind::Summary, 34);
    i.borders.top = true;
    i.addLabel(QStringLiteral("rlItensTitulo"), {0, 2, w, 13}, QStringLiteral("Itens e serviços que compõem o Pacote")).setBold();
    // The reference is kept because the handler below fills this control; it refers to the control
    // inside the report, not to a local copy, so it stays usable after the constructor returns.
    ReportControl& itens = i.addMemo(QStringLiteral("RLMemoItensPacote"), {10, 17, w - 10, 13});
    itens.autoStretch = true;
    // Runs when the band is about to print, so the items are those the dataset holds then, not
    // those present when the form was created. The bool argument is left untouched.
    i.beforePrint = [&itens](bool&) {
        // Cleared before anything else: a second run, such as a print after a preview, would
        // otherwise repeat the items, and a missing module or closed dataset leaves the memo
        // empty.
        itens.lines.clear();
        TDM_Eventos_Client* ev = DM_Eventos_Client;
        if (!ev) return;
        TClientDataSet& ds = *ev->cdsBuffet_inf_pacotes_itens;
        if (!ds.Active()) return;
        // The walk uses the dataset's own cursor and ends at Eof, so code that runs afterwards
        // cannot count on the row that was current before.
        for (ds.First(); !ds.Eof(); ds.Next()) itens.lines << QStringLiteral("- ") + ds.FieldByName(QStringLiteral("DESCRICAO_ITEM")).AsString();
    };

    // RLBandCardapio() in the header dereferences the result of findBand, so a band of exactly
    // this name has to exist.
    ReportBand& c = r.addBand(QStringLiteral("RLBandCardapio"), BandKind::Summary, 34);
    c.borders.top = true;
    c.addLabel(QStringLiteral("rlCardapioTitulo"), {0, 2, w, 13}, QStringLiteral("Cardápio Adicional :")).setBold();
    c.addMemo(QStringLiteral("RLMemoCardapioAdicional"), {10, 17, w - 10, 13}).autoStretch = true;

    ReportBand& p = r.addBand(QStringLiteral("RLBandPagamentos"), BandKind::Summary, 34);
    p.borders.top = true;
    p.addLabel(QStringLiteral("rlFormaPagtoTitulo"), {0, 2, w, 13}, QStringLiteral("Formas de Pagamento:")).setBold();
    p.addMemo(QStringLiteral("RLMemoFormaPagto"), {10, 17, w - 10, 13}).autoStretch = true;
    // Without a caption or top border, the cheques read as a continuation of the payments above
    // them.
    ReportBand& q = r.addBand(QStringLiteral("RLBandCheques"), BandKind::Summary, 17);
    q.addMemo(QStringLiteral("RLMemoCheques"), {10, 2, w - 10, 13}).autoStretch = true;

    ReportBand& a = r.addBand(QStringLiteral("RLBandAssinatura"), BandKind::Summary, 70);
    // Half the usable width less half the control's 300 centres the line: with a width of 700 it
    // runs from 200 to 500. The caption below uses the same left edge and width.
    a.addLabel(QStringLiteral("rlLinhaAssinatura"), {w / 2 - 150, 40, 300, 13}, QStringLiteral("____________________________________________"))
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    a.addLabel(QStringLiteral("rlAssinatura"), {w / 2 - 150, 55, 300, 13}, QStringLiteral("Assinatura do Cliente"))
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}
