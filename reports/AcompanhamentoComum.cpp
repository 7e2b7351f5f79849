/*
 * Builds the contact filters, turns them into query conditions and lays out the grouped contact
 * listing. A parameter form first calls AdicionaFiltrosContato, then PreencheCanais, whose id list
 * must be kept for AplicaFiltrosContato. For the report, CabecalhoCliente or CabecalhoFornecedor
 * describes the group header as data, and MontaListagem places those fields and sizes the bands
 * around them. The layouts share a usable width of 715, which each full line of fields or columns
 * adds up to.
 */
#include "reports/AcompanhamentoComum.h"

#include "data/uDMCRM_Client.h"
#include "platform/ClientDataSet.h"
#include "reports/RelReceberLayouts.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uFormBaseParamRelatorio.h"
#include "formparts/uFormBaseRelatorio.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace rel_acompanhamento {

// Takes three grid rows: captions at linha, combos at linha + 1 and the layout choice across three
// columns at linha + 2. The widgets belong to pai; the returned struct only points to them. The
// channel combo comes back empty, for PreencheCanais to fill.
TFiltrosContato AdicionaFiltrosContato(QWidget* pai, QGridLayout* grade, int linha)
{
    TFiltrosContato f;
    auto combo = [&](int coluna, const QString& rotulo, const QString& nome, QComboBox*& c) {
        grade->addWidget(new QLabel(rotulo, pai), linha, coluna);
        c = new QComboBox(pai);
        c->setObjectName(nome);
        grade->addWidget(c, linha + 1, coluna);
    };
    combo(0, QStringLiteral("Filtro por Canal de Contato:"), QStringLiteral("cboxCanalContato"), f.cboxCanalContato);
    combo(1, QStringLiteral("Filtro por Motivo :"), QStringLiteral("cboxMotivoContato"), f.cboxMotivoContato);
    // Position 0 means no filter, and AplicaFiltrosContato relies on that. The other texts are
    // compared with the MOTIVO column as they stand, so rewording an item changes which rows
    // match.
    f.cboxMotivoContato->addItems({QStringLiteral("Nenhum"), crm_valores::kMotivoAtendimento, crm_valores::kMotivoVenda});
    f.cboxMotivoContato->setCurrentIndex(0);
    combo(2, QStringLiteral("Filtro por Motivo Tipo:"), QStringLiteral("cboxMotivoTipo"), f.cboxMotivoTipo);
    // These texts are also filter values, compared with MOTIVO_TIPO, so accents and spacing
    // matter.
    f.cboxMotivoTipo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Suporte"), QStringLiteral("Projeto"),
                                QStringLiteral("Financeiro"), QStringLiteral("Prospecção"), QStringLiteral("Qualificação"),
                                QStringLiteral("Apresentação"), QStringLiteral("Follow up - Retorno")});
    f.cboxMotivoTipo->setCurrentIndex(0);
    f.rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pai);
    f.rgModeloRelatorio->setObjectName(QStringLiteral("rgModeloRelatorio"));
    f.rgModeloRelatorio->SetItems({QStringLiteral("Histórico com conversas")});
    f.rgModeloRelatorio->SetItemIndex(0);
    grade->addWidget(f.rgModeloRelatorio, linha + 2, 0, 1, 3);
    return f;
}

// Fills the combo and lista together; the same lista must later reach AplicaFiltrosContato, which
// uses it to turn the chosen position into an id. The dataset is closed first so that old rows are
// not reused. Without the CRM module a null dataset is passed on.
void PreencheCanais(QComboBox* canal, std::vector<int>& lista)
{
    TDMCRM_Client* crm = CRMClient();
    TClientDataSet* ds = crm ? crm->cdsCRM_Canal_Contato : nullptr;
    // The list as it stands in the table now.
    if (ds) ds->Close();
    TfFormBaseParamRelatorio::PreencheCombo(canal, ds, QStringLiteral("DESCRICAO"), lista);
}

// Adds one condition for each combo standing past position 0, so "Nenhum" and an empty selection
// (-1) add nothing. With alias CA and a motive chosen, the condition is "CA.MOTIVO = ?" with the
// text bound to it. The alias itself becomes part of the statement, so it must be a name fixed in
// code and not user input.
void AplicaFiltrosContato(SqlFragment& w, const QString& alias, const TFiltrosContato& f, const std::vector<int>& canais)
{
    // The combos' texts go as bound values, never into the statement.
    if (f.cboxMotivoContato->currentIndex() > 0) w.andWhere(alias + QStringLiteral(".MOTIVO = ?"), f.cboxMotivoContato->currentText());
    if (f.cboxMotivoTipo->currentIndex() > 0) w.andWhere(alias + QStringLiteral(".MOTIVO_TIPO = ?"), f.cboxMotivoTipo->currentText());
    if (f.cboxCanalContato->currentIndex() > 0)
        w.andWhere(alias + QStringLiteral(".ID_CANAL = ?"), TfFormBaseParamRelatorio::IdCombo(f.cboxCanalContato, canais));
}

// An invalid date prints as nothing, because QDate::toString then returns an empty string.
QString TextoPeriodo(const QDate& inicio, const QDate& fim)
{
    return QStringLiteral("Período de : ") + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
           + fim.toString(QStringLiteral("dd/MM/yyyy"));
}

namespace {
std::vector<TCampoGrupo> Endereco(std::vector<TCampoGrupo> l)
{
    l.push_back({QStringLiteral("Endereço :"), QStringLiteral("ENDERECO"), 2, 0, 300});
    l.push_back({QStringLiteral("Nº"), QStringLiteral("ENDERECONUM"), 2, 305, 60});
    l.push_back({QStringLiteral("Bairro :"), QStringLiteral("BAIRRO"), 2, 370, 345});
    l.push_back({QStringLiteral("Celular :"), QStringLiteral("CELULAR1"), 3, 0, 195});
    l.push_back({QStringLiteral("Cidade :"), QStringLiteral("CIDADE"), 3, 200, 215});
    l.push_back({QStringLiteral("UF :"), QStringLiteral("UF"), 3, 420, 55});
    l.push_back({QStringLiteral("CEP :"), QStringLiteral("CEP"), 3, 480, 235});
    l.push_back({QStringLiteral("e-mail :"), QStringLiteral("EMAIL1"), 4, 0, 715});
    return l;
}
}  // namespace

// Two client lines plus the three from Endereco make five, the count from which MontaListagem
// works out the header height.
std::vector<TCampoGrupo> CabecalhoCliente()
{
    return Endereco({{QStringLiteral("Nome do Cliente:"), QStringLiteral("NOME"), 0, 0, 365},
                     {QStringLiteral("CPF :"), QStringLiteral("CPF"), 0, 370, 345},
                     {QStringLiteral("Razão Social :"), QStringLiteral("RAZAO"), 1, 0, 365},
                     {QStringLiteral("Telefone :"), QStringLiteral("FONE1"), 1, 370, 345}});
}

// Same positions as the client header, but with the supplier's field names, so the report's
// dataset must supply NOMEFANTASIA, CNPJ and RAZAOSOCIAL.
std::vector<TCampoGrupo> CabecalhoFornecedor()
{
    return Endereco({{QStringLiteral("Nome Fantasia :"), QStringLiteral("NOMEFANTASIA"), 0, 0, 365},
                     {QStringLiteral("CNPJ :"), QStringLiteral("CNPJ"), 0, 370, 345},
                     {QStringLiteral("Razão Social :"), QStringLiteral("RAZAOSOCIAL"), 1, 0, 365},
                     {QStringLiteral("Telefone :"), QStringLiteral("FONE1"), 1, 370, 345}});
}

void Contatos(ReportBand& cab, qreal y, ReportBand& det, const QString& campoCanal)
{
    // The seven widths add up to 715, so widening one column means narrowing another. The channel
    // column gets an explicit control name, which stays the same whatever field campoCanal names.
    rel_receber::Colunas(cab, y, det, QStringLiteral("Contato"),
                         {{QStringLiteral("Data"), QStringLiteral("DATA"), 70},
                          {QStringLiteral("Hora"), QStringLiteral("HORA"), 50},
                          {QStringLiteral("Contato"), QStringLiteral("CONTATO"), 150},
                          {QStringLiteral("Canal do Contato"), campoCanal, 110, false, QString(), QStringLiteral("RLDBContatoCANALCONTATO")},
                          {QStringLiteral("Tipo do Contato"), QStringLiteral("xTipo_Contato"), 95},
                          {QStringLiteral("Motivo"), QStringLiteral("MOTIVO"), 90},
                          {QStringLiteral("Motivo Tipo"), QStringLiteral("MOTIVO_TIPO"), 150}});
    // Makes room for the second line, which starts at 16 and is 13 high, without shrinking a band
    // that is already taller.
    det.height = std::max<qreal>(det.height, 32);
    det.addLabel(QStringLiteral("rlCapConversa"), {0, 16, 70, 13}, QStringLiteral("Conversa :")).setBold();
    // Set to stretch because a conversation may need more than the single line reserved for it.
    det.addDBMemo(QStringLiteral("RLDBConversa"), {70, 16, 645, 13}, QStringLiteral("CONVERSA")).autoStretch = true;
}

// Builds the report in steps that depend on each other: the header fields come first, because
// their line count decides where the column captions go, and the detail band must exist before
// Contatos, which fills both bands.
void MontaListagem(TfFormBaseRelatorio& f, const QString& titulo, const std::vector<TCampoGrupo>& cabecalho)
{
    Report& r = f.RLReport();
    r.setDataSource(&f.dsRel);
    rel_receber::Titulo(f, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), titulo,
                        {QStringLiteral("RLPeriodo"), QString(), QStringLiteral("rlTextoSimples")});

    r.addGroup(QStringLiteral("RLGroupAcompanhamento"), QStringLiteral("ID"));
    ReportBand& h = r.addBand(QStringLiteral("RLBandGrupo"), BandKind::GroupHeader, 20, QStringLiteral("RLGroupAcompanhamento"));
    // A group that runs on to another page shows its client or supplier and the column captions
    // again there.
    h.repeatOnNewPage = true;
    h.borders.bottom = true;
    int linhas = 0;
    for (const TCampoGrupo& c : cabecalho) {
        ReportControl& v = h.addDBText(QStringLiteral("RLDBGrupo") + c.field, {c.x, 4.0 + 15 * c.linha, c.largura, 14}, c.field);
        v.caption = c.caption + QLatin1Char(' ');
        // Keeps the highest line seen, so the order of the fields in the header does not matter.
        linhas = std::max(linhas, c.linha + 1);
    }
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 32);
    // With five header lines y is 6 + 15 * 5 = 81, just below the last field, which ends at 78.
    // The band height set below is then 98, replacing the 20 it was created with.
    const qreal y = 6.0 + 15 * linhas;
    Contatos(h, y, d, QStringLiteral("CANALCONTATO"));
    h.height = y + 17;

    ReportBand& g = r.addBand(QStringLiteral("RLBandRodapeGrupo"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupAcompanhamento"));
    g.borders.top = true;
    // Rows are counted and no column is totalled, so the field name stays empty. The summary band
    // repeats this for the whole report.
    ReportControl& qg = g.addDBResult(QStringLiteral("rlQuantidadeGrupo"), {0, 3, 360, 14}, QString(), ResultKind::Count);
    qg.caption = QStringLiteral("Quantidade de conversas selecionadas : ");
    qg.setBold();
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
    s.borders.top = true;
    ReportControl& qt = s.addDBResult(QStringLiteral("rlQuantidadeTotal"), {0, 5, 360, 14}, QString(), ResultKind::Count);
    qt.caption = QStringLiteral("Total de registros selecionados : ");
    qt.setBold();
}

}  // namespace rel_acompanhamento
