/*
 * Builds four plain listings and one grouped price list, each of them entirely in its constructor.
 * The plain ones hand TfRelCadastro a table of caption, field and width, with a mask and an
 * alignment for the price, and three of them then replace the caption of the record count. The
 * package list starts from TfFormBaseRelatorio and assembles title, package group and count
 * itself; the group comes from AddGrupoPacotes, so that another list can share it. Only the
 * package list picks its dataset here.
 */
#include "reports/uRelEventosListas.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"

namespace rel_eventos_listas {

// Must run after the base constructor, which has to have put rlQuantidade on the report already:
// control() gives a reference, not a pointer that could be tested.
void contagem(Report& r, const QString& texto) { r.control(QStringLiteral("rlQuantidade")).caption = texto; }

}  // namespace rel_eventos_listas

// The columns take 765 px against 530 for the themes and the types, and this is the only list that
// passes the trailing true. It also keeps the count caption of the base class.
TfRelEventoLocalSalaoLista::TfRelEventoLocalSalaoLista(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelEventoLocalSalaoLista"), QStringLiteral("Listagem de Salão / Local do Evento"),
                    QStringLiteral("Listagem de Salão / Local do Evento"), QString(),
                    {{QStringLiteral("Código ID"), QStringLiteral("ID"), 55},
                     {QStringLiteral("Descrição do Local / Salão"), QStringLiteral("DESCRICAO_LOCAL"), 200},
                     {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), 170},
                     {QStringLiteral("Numero"), QStringLiteral("ENDERECONUM"), 50},
                     {QStringLiteral("Telefone"), QStringLiteral("FONE1"), 90},
                     {QStringLiteral("Celular"), QStringLiteral("CELULAR1"), 90},
                     {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 110}},
                    true)
{
}

TfRelEventoTemaLista::TfRelEventoTemaLista(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelEventoTemaLista"), QStringLiteral("Listagem de Temas de Eventos"),
                    QStringLiteral("Listagem de Temas de Eventos"), QString(),
                    {{QStringLiteral("ID"), QStringLiteral("ID"), 80}, {QStringLiteral("Descrição do Tema"), QStringLiteral("DESCRICAO"), 450}})
{
    rel_eventos_listas::contagem(RLReport(), QStringLiteral("Quantidade de registros : "));
}

TfRelEventoTipoLista::TfRelEventoTipoLista(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelEventoTipoLista"), QStringLiteral("Listagem de Tipo de Eventos"),
                    QStringLiteral("Listagem de Tipo de Eventos"), QString(),
                    {{QStringLiteral("ID"), QStringLiteral("ID"), 80}, {QStringLiteral("Descrição "), QStringLiteral("DESCRICAO"), 450}})
{
    rel_eventos_listas::contagem(RLReport(), QStringLiteral("Quantidade de registros : "));
}

TfRelBuffe_inf_Cardapio_Adic::TfRelBuffe_inf_Cardapio_Adic(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelBuffe_inf_Cardapio_Adic"), QStringLiteral("Opções de Acréscimo para todos os cardápios"),
                    QStringLiteral("Opções de Acréscimo para todos os cardápios"), QString(),
                    {{QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 380},
                     {QStringLiteral("Valor"), QStringLiteral("VALOR"), 100, QStringLiteral("R$ #,##0.00"), Qt::AlignRight},
                     {QStringLiteral("Unidade de Medida"), QStringLiteral("lookupUnidade"), 150}})
{
    rel_eventos_listas::contagem(RLReport(), QStringLiteral("Quantidade de Itens adicionais :"));
}

// yColunas is measured inside the header band, so alturaCabecalho must be at least yColunas + 13
// for the column titles to fit: the summary list passes 56 and 38, and its titles end at 51. A
// caller with a taller header can place more controls between the courtesy row, which ends at 33,
// and the titles through the returned band.
ReportBand& AddGrupoPacotes(Report& r, qreal alturaCabecalho, qreal yColunas)
{
    // One block per package: two packages of one name are two offers.
    r.addGroup(QStringLiteral("RLGroupPacote"), QStringLiteral("ID"));
    ReportBand& g = r.addBand(QStringLiteral("RLBandPacote"), BandKind::GroupHeader, alturaCabecalho, QStringLiteral("RLGroupPacote"));
    g.borders.top = true;
    g.addDBText(QStringLiteral("RLDBNomePacote"), {0, 4, 500, 14}, QStringLiteral("NOME_PACOTE")).setBold();
    g.addLabel(QStringLiteral("rlCortesia"), {0, 20, 60, 13}, QStringLiteral("Cortesia :"));
    g.addDBText(QStringLiteral("RLDBCortesia"), {62, 20, 250, 13}, QStringLiteral("DESCRICAO_CORTESIA"));
    g.addLabel(QStringLiteral("rlDuracao"), {320, 20, 60, 13}, QStringLiteral("Duração :"));
    g.addDBText(QStringLiteral("RLDBDuracao"), {382, 20, 250, 13}, QStringLiteral("DESCRICAO_DURACAO"));
    // These titles and the detail fields below share left edges and widths (20/80, 110/300,
    // 420/100), so a column has to be moved in both places.
    g.addLabel(QStringLiteral("rlColPagantes"), {20, yColunas, 80, 13}, QStringLiteral("Pagantes")).setBold();
    g.addLabel(QStringLiteral("rlColPeriodo"), {110, yColunas, 300, 13}, QStringLiteral("Período")).setBold();
    g.addLabel(QStringLiteral("rlColValor"), {420, yColunas, 100, 13}, QStringLiteral("Valor")).setBold().setAlignment(Qt::AlignRight | Qt::AlignTop);
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    d.addDBText(QStringLiteral("RLDBPagantes"), {20, 1, 80, 13}, QStringLiteral("PAGANTES"));
    d.addDBText(QStringLiteral("RLDBPeriodo"), {110, 1, 300, 13}, QStringLiteral("DESCRICAO_PERIODO"));
    d.addDBText(QStringLiteral("RLDBValor"), {420, 1, 100, 13}, QStringLiteral("xValor"), QStringLiteral("R$ #,##0.00"))
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    return g;
}

TfRelListaPacotesEventos::TfRelListaPacotesEventos(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelListaPacotesEventos"));
    // The check keeps the dataset member from being reached through a null module pointer.
    dsRel.SetDataSet(DM_Eventos_Client ? DM_Eventos_Client->cdsBuffet_Pac_Rel_Resumo : nullptr);
    Report& r = RLReport();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Listagem de Pacotes para Buffet - Resumido"));
    AddGrupoPacotes(r, 56, 38);
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));
    // Has to follow AddQuantidadeRegistros, which creates the control under this name.
    r.control(QStringLiteral("rlQuantidade")).caption = QStringLiteral("Quantidade de registros : ");
}
