/*
 * Lets the operator pick a model, filters and an order, runs the matching consultation and hands
 * its dataset to a report or to the export grid. Visualizar and the export both go through
 * GerarConsultaSQL, which fills datasets of the data modules; DataSetDoModelo then names the one
 * that belongs to the model, so the two must agree. The combos hold only texts: FormShow fills
 * them along with parallel vectors of ids, and the query takes the id at the combo's index. Where
 * a model needs a certain sorting, the order group is overwritten just before the query is built.
 */
#include "reports/uParamRelLancamentosAReceber.h"

#include "data/ConfiguracoesGerais.h"
#include "data/ListasConfiguracao.h"
#include "data/SqlParametros.h"
#include "data/uDMClient.h"
#include "data/lots/uDMLoteamentoClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/uConsultaVendedor.h"
#include "reports/ParamRelComum.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelLRSomenteSaldo.h"
#include "reports/uRelLancamentoAReceberDetalhado.h"
#include "reports/uRelLancamentoAReceberPagos.h"
#include "reports/uRelLancamentoAReceberPagosContabil.h"
#include "reports/uRelLancamentoAReceberParaVendendor.h"
#include "reports/uRelLancamentoAReceberSimples.h"
#include "reports/uRelLanctoRecResumidoCliente.h"
#include "shell/base/FormBaseHooks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace param_rel_receber {

// The values are the positions of the items in rgModeloRelatorio, so both lists must keep the same
// sequence: "Recebimentos Agrupado por Dia" is the ninth item, index 8, and so is kRecebimentos.
// bbVisualizarClick also relies on the sequence when it tests for models up to kCobrancaVendedor.
enum Modelo {
    kSimples, kDetalhado, kPorCliente, kPorVencimento, kPorEmissao, kPorVendedor, kCobrancaEmpresa, kCobrancaVendedor,
    kRecebimentos, kRecebimentosContabil, kPorParcelas, kPorDocumento
};

// The balance of an instalment: the receivable balance of the data layer.
QString Saldo(const QString& t) { return TDMClient2::SqlSaldoReceber(t); }

}  // namespace param_rel_receber

namespace prr = param_rel_receber;

// Lays the controls out on one grid: the code lines in rows 0 and 1, the two radio groups in row
// 2, the combos below. The document, municipality, region and client-type combos stay empty here,
// because FormShow loads them.
TfParamRelLancamentosAReceber::TfParamRelLancamentosAReceber(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelLancamentosAReceber"));
    setWindowTitle(QStringLiteral("Parâmetro Relatórios - Contas à receber"));
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    const TLinhaCodigo cliente = AdicionaLinhaCodigo(grade, 0, QStringLiteral("Código do Cliente"));
    edtCodigoCliente = cliente.codigo;
    bbLocalizaCliente = cliente.localiza;
    LClienteDescricao = cliente.descricao;
    LabelCliente = cliente.paraTodos;
    const TLinhaCodigo vendedor = AdicionaLinhaCodigo(grade, 1, QStringLiteral("Código Vendedor(a)"), false);
    edtCodigoVendedor = vendedor.codigo;
    bbLocalizaVendedor = vendedor.localiza;
    LVendedorDescricao = vendedor.descricao;
    Label7 = vendedor.paraTodos;
    // The client is looked up on the Return key. Text typed without it is not looked up, which is
    // why codigoCliente checks the code again before a query.
    connect(edtCodigoCliente, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { edtCodigoClienteEnter(); }); });
    connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaClienteClick(); }); });
    connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaVendedorClick(); }); });

    rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    rgModeloRelatorio->SetItems({QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
                                 QStringLiteral("Listagem Agrupada por Cliente"), QStringLiteral("Listagem Agrupada por Vencimento"),
                                 QStringLiteral("Listagem Agrupada por Emissão"), QStringLiteral("Listagem Agrupado por Vendedor"),
                                 QStringLiteral("Cobrança Empresa"), QStringLiteral("Cobrança para o Vendedor"),
                                 QStringLiteral("Recebimentos Agrupado por Dia"), QStringLiteral("Recebimentos Agrupado por Dia(Contábil)"),
                                 QStringLiteral("A Receber agrupado por Qtde. de Parcelas"), QStringLiteral("Listagem Agrupada por Documento")});
    rgModeloRelatorio->SetColumns(2);
    rgModeloRelatorio->SetItemIndex(0);
    rgOrdem = new TRadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), pnlFiltros);
    rgOrdem->SetItems(ItensOrdem());
    // Item 3, due date then client name, is also the order that Ordem falls back to.
    rgOrdem->SetItemIndex(3);
    grade->addWidget(rgModeloRelatorio, 2, 0, 1, 3);
    grade->addWidget(rgOrdem, 2, 3);
    connect(rgModeloRelatorio, &TRadioGroup::Click, this, [this] { RunHandler([this] { rgModeloRelatorioClick(); }); });

    // Each combo takes two grid rows, the caption in linha and the box in linha + 1, so the calls
    // step by two: 3 fills rows 3 and 4, 5 fills rows 5 and 6. The optional lbl hands the caption
    // back when it has to change later.
    auto combo = [this, grade](int linha, int coluna, const QString& rotulo, QComboBox*& c, QLabel** lbl = nullptr) {
        auto* l = new QLabel(rotulo, pnlFiltros);
        if (lbl) *lbl = l;
        c = new QComboBox(pnlFiltros);
        grade->addWidget(l, linha, coluna);
        grade->addWidget(c, linha + 1, coluna);
    };
    combo(3, 0, QStringLiteral("Filtro por Saldo"), cboxFiltroSaldo);
    // GerarConsultaSQL tests these by position: 1 keeps balances above zero, 2 those at zero or
    // below.
    cboxFiltroSaldo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Somente com Saldo"), QStringLiteral("Somente Saldados")});
    combo(3, 1, QStringLiteral("Filtro por Documento"), cboxTipoDeDocumento);
    combo(3, 2, QStringLiteral("Filtro por Municipios"), cboxMunicipios);
    combo(3, 3, QStringLiteral("Filtro por Origem"), cboxCupomOS);
    // The positions index the table of origin letters in GerarConsultaSQL. A new item needs its
    // letter there and a higher upper bound in the test beside it.
    cboxCupomOS->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cupom de Venda"), QStringLiteral("Ordem de Serviço"),
                           QStringLiteral("Nota Fiscal de Saida"), QStringLiteral("Loteamentos"),
                           QStringLiteral("Pedido Buffet")});
    // Filling an empty combo selects its first item, so this puts it back to no choice. The query
    // adds no condition for -1 or for 0.
    cboxCupomOS->setCurrentIndex(-1);
    // The caption is kept in lbl_Regiao_ou_Lote because FormShow turns this combo into a list of
    // lots when the lots module is on.
    combo(5, 0, QStringLiteral("Filtro por Região"), cboxRegiaoVendedor, &lbl_Regiao_ou_Lote);
    combo(5, 1, QStringLiteral("Filtro por Tipo de Cliente:"), comboTipoCliente);
    combo(5, 2, QStringLiteral("Filtro por Status Antecipado:"), cboxTitulosAntecipados);
    cboxTitulosAntecipados->addItems({QStringLiteral("Nenhum"), QStringLiteral("Antecipados"), QStringLiteral("Não Antecipados")});
    resize(900, 600);
}

// The captions go by position with the table in Ordem: the text at index 5 must describe the
// columns of the sixth fragment.
QStringList TfParamRelLancamentosAReceber::ItensOrdem()
{
    return {QStringLiteral("Código Cliente( ID )"), QStringLiteral(" Nome Cliente- Data de Vencimento"),
            QStringLiteral("Cidade - Bairro - Endereço - Numero"), QStringLiteral("Data de Vencimento -  Nome Cliente"),
            QStringLiteral("Data do Último Pagamento -  Nome Cliente"),
            QStringLiteral("Data de Emissão -  Nome Cliente- Data de Vencimento"), QStringLiteral("Vendedor - Data de Vencimento"),
            QStringLiteral("Vendedor - Cidade - Nome Cliente - Vencimento")};
}

// The fragments sort by column number, so a column added to or moved in the consultation's select
// list shifts their meaning. Index 5 gives " Order by 25,1,24 ", that is issue date, client name,
// due date.
QString TfParamRelLancamentosAReceber::Ordem(int indice)
{
    // The consultation lists NOME 1, NOMEACENTUADO 11, BAIRRO 10, ENDERECO 7, ENDERECONUM 8,
    // UF 12, ID_CLIENTE 15, ID_VENDEDOR 18, DT_VENCIMENTO 24, DT_EMISSAO 25, DT_ULT_PAGTO 28, NomeVendedor 36, RAZAO 40.
    // By name, two clients (or salespeople) named alike stay apart: the id comes right after the name,
    // and a city's state after the city.
    static const char* const ordens[] = {" Order by 15 ",          " Order by 1,15,24 ",  " Order by 11,10,7,8 ",
                                         " Order by 24,1 ",        " Order by 28,1 ",  " Order by 25,1,24 ",
                                         " Order by 36,18,24 ",    " Order by 36,18,11,12,40,1,24 "};
    // An index outside 0 to 7, such as -1 when nothing is chosen, gives the due-date order instead
    // of reading past the table.
    return indice >= 0 && indice < 8 ? QString::fromLatin1(ordens[indice]) : QString::fromLatin1(ordens[3]);
}

// Moves the order group to a sorting that starts with the model's grouping value, so that the rows
// of one group arrive together. It writes into the control itself, so the operator's earlier
// choice is replaced and does not come back when another model is picked. The simple, detailed and
// payment models leave it as it is.
void TfParamRelLancamentosAReceber::ForcaOrdemParaRelEspecifico()
{
    switch (rgModeloRelatorio->ItemIndex()) {
    case prr::kPorCliente: rgOrdem->SetItemIndex(1); break;
    case prr::kPorVencimento: rgOrdem->SetItemIndex(3); break;
    case prr::kPorEmissao: rgOrdem->SetItemIndex(5); break;
    case prr::kPorVendedor: rgOrdem->SetItemIndex(6); break;
    case prr::kCobrancaEmpresa:
    case prr::kCobrancaVendedor: rgOrdem->SetItemIndex(7); break;
    // The second of this model's two queries sorts with it, by name, client id and due date; the
    // first carries a fixed order of its own.
    case prr::kPorParcelas: rgOrdem->SetItemIndex(1); break;
    // The summary per document has 24 columns: the orders past them would fail.
    case prr::kPorDocumento: rgOrdem->SetItemIndex(0); break;
    default: break;
    }
}

// Runs at each change of model. The balance filter set here is only a proposal that the operator
// may change afterwards, while the order is forced again when the query is built.
void TfParamRelLancamentosAReceber::rgModeloRelatorioClick()
{
    const int m = rgModeloRelatorio->ItemIndex();
    if (m == prr::kCobrancaEmpresa || m == prr::kCobrancaVendedor) {
        cboxFiltroSaldo->setCurrentIndex(1);
        rgOrdem->SetItemIndex(7);
    }
    // ForcaOrdemParaRelEspecifico has no case for this model, so the item is set here. The
    // payments query passes its own order, so the choice only shows on the form.
    if (m == prr::kRecebimentos) rgOrdem->SetItemIndex(4);
    if (m == prr::kPorDocumento) rgOrdem->SetItemIndex(0);
    ForcaOrdemParaRelEspecifico();
}

// Has to follow the branches at the end of GerarConsultaSQL, since it names the dataset each of
// them fills. The per-instalment model has no dataset of its own and shares the general one.
TClientDataSet* TfParamRelLancamentosAReceber::DataSetDoModelo(int modelo) const
{
    if (modelo == prr::kRecebimentos || modelo == prr::kRecebimentosContabil) return DMClient2->cdsConsulta_A_Receber_PG;
    if (modelo == prr::kPorDocumento) return RelClient().cdsRelLanctoRecCLienteResumo;
    return DMClient2->cdsConsulta_A_Receber;
}

// Loads the lists each time the form is shown. Every PreencheCombo call pairs a combo with its
// vector of ids, which IdCombo reads later, so the two must be filled together.
void TfParamRelLancamentosAReceber::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    PreencheCombo(cboxTipoDeDocumento, ListasConfiguracao::TiposDocumento(), ListarCampo);
    PreencheCombo(cboxMunicipios, ListasConfiguracao::Municipios(), ListarCampoMunicipio, true);
    PreencheCombo(comboTipoCliente, ListasConfiguracao::TiposCliente(), ListarTiposCliente);
    cboxRegiaoVendedor->clear();
    // GerarConsultaSQL repeats this test to decide whether the chosen id is a region or a lot. If
    // the two tests differed, a lot's id would be searched as a region.
    if (!DMClient->bModuloLoteamento || !DMLoteamentoClient) {
        lbl_Regiao_ou_Lote->setText(QStringLiteral("Filtro por Região"));
        PreencheCombo(cboxRegiaoVendedor, ListasConfiguracao::RegioesVendedor(DMClient->idEmpresa_DM), ListarCampoRegiaoVendedor);
    } else {
        lbl_Regiao_ou_Lote->setText(QStringLiteral("Filtro por Lotes "));
        // Both vectors are emptied, so that no ids from an earlier showing or from the other mode
        // remain.
        ListarCampoLotes.clear();
        ListarCampoRegiaoVendedor.clear();
        cboxRegiaoVendedor->addItem(QStringLiteral("Nenhum"));
        // The 0 stands for "Nenhum" and keeps the vector level with the combo: item 1 is the first
        // lot, and its id is at index 1.
        ListarCampoLotes.push_back(0);
        if (DMLoteamentoClient->SelecionarConsulta_LT_Lotes(
                SqlFragment(QStringLiteral(" and L.ID_EMPRESA = ? Order By  E.ID,L.ID,L.QUADRA,L.LOTE_NUM"), {DMClient->idEmpresa_DM}))) {
            TClientDataSet& l = *DMLoteamentoClient->cdsConsulta_LT_Lote;
            for (l.First(); !l.Eof(); l.Next()) {
                // The lot number is padded to three digits: lot 7 of block B reads "Lote : 007 -
                // Quadra: B". The text does not name the development, so the lot is identified by
                // the id stored beside it.
                cboxRegiaoVendedor->addItem(QStringLiteral("Lote : %1 - Quadra: %2")
                                                .arg(l.FieldByName(QStringLiteral("LOTE_NUM")).AsInteger(), 3, 10, QLatin1Char('0'))
                                                .arg(l.FieldByName(QStringLiteral("QUADRA")).AsString()));
                ListarCampoLotes.push_back(l.FieldByName(QStringLiteral("ID")).AsInteger());
            }
        }
    }
    cboxRegiaoVendedor->setCurrentIndex(0);
    edtCodigoCliente->setFocus();
}

// Empty text fails the conversion too, so it stops like any other text that is not a number; only
// "*" means all clients. Abort() leaves the handler, so a caller that goes on has either a number
// or no filter. The callers that ignore the result want just this check.
std::optional<int> TfParamRelLancamentosAReceber::codigoCliente() const
{
    const QString t = edtCodigoCliente->text().trimmed();
    if (t == QLatin1String("*")) return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção.. código do Cliente não localizado."));
        edtCodigoCliente->setFocus();
        Abort();
    }
    return v;
}

// Checks the typed code against the client table and shows the client's name. Empty text only
// warns and returns, "*" needs no lookup, and an unknown code clears the name and aborts.
void TfParamRelLancamentosAReceber::edtCodigoClienteEnter()
{
    const QString t = edtCodigoCliente->text().trimmed();
    if (t.isEmpty()) {
        ShowMessage(QStringLiteral("Atenção... é necessário informar o Código do Cliente."));
        return;
    }
    if (t == QLatin1String("*")) return;
    bool ok = false;
    const int id = t.toInt(&ok);
    // The tests run from left to right: text that is not a number never reaches the lookup, and
    // the dataset is examined only after a lookup that succeeded.
    if (!ok || !DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID = ?"), {id})) || DMClient->cdsConsCliente->IsEmpty()) {
        LClienteDescricao->clear();
        ShowMessage(QStringLiteral("Atenção.. código do Cliente não localizado."));
        Abort();
    }
    TClientDataSet& c = *DMClient->cdsConsCliente;
    // An inactive client is only announced; the name is still written, and the report can be run
    // for it.
    if (c.FieldByName(QStringLiteral("ATIVO")).AsString().trimmed() != QLatin1String("S"))
        ShowMessage(QStringLiteral("Atenção... o Cliente esta INATIVO, antes de vender atualize o cadastro."));
    LClienteDescricao->setText(c.FieldByName(QStringLiteral("NOME")).AsString());
}

// When the choice is cancelled the result is empty, and both the code and the name stay as they
// were.
void TfParamRelLancamentosAReceber::bbLocalizaClienteClick()
{
    if (auto c = EscolheCliente(this)) {
        edtCodigoCliente->setText(QString::number((*c)[QStringLiteral("ID")].toInt()));
        LClienteDescricao->setText((*c)[QStringLiteral("NOME")].toString());
    }
}

// Code and name are written together from the chosen row, because TextoClienteVendedor prints them
// side by side on the report.
void TfParamRelLancamentosAReceber::bbLocalizaVendedorClick()
{
    TfConsultaVendedor consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOME")})) {
        edtCodigoVendedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        LVendedorDescricao->setText((*v)[QStringLiteral("NOME")].toString());
    }
}

// Gathers the filters into one fragment w, where each condition brings its value in the sequence
// of the placeholders, then picks the date and name columns and runs the model's consultation. The
// result stays in the data modules' datasets. Combos at 0 or -1 add no condition.
void TfParamRelLancamentosAReceber::GerarConsultaSQL()
{
    // The operator may have changed the order after choosing the model, so it is forced again
    // before it is read.
    ForcaOrdemParaRelEspecifico();
    const int modelo = rgModeloRelatorio->ItemIndex();
    const QString lar = QStringLiteral("LANCAMENTO_A_RECEBER");
    // 2. The conditions, every value bound.
    SqlFragment w;
    w.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    // The two anticipation conditions split the rows between them. A null ANTECIPADO counts as not
    // anticipated through the coalesce; without it the comparison with null would be unknown and
    // those rows would be in neither list.
    if (cboxTitulosAntecipados->currentIndex() == 1) w.append(SqlFragment(" and LANCAMENTO_A_RECEBER.ANTECIPADO = 'S' "));
    if (cboxTitulosAntecipados->currentIndex() == 2)
        w.append(SqlFragment(" and coalesce(LANCAMENTO_A_RECEBER.ANTECIPADO, 'N') <> 'S' "));
    // An invalid code aborts here, before any consultation has run, so the datasets keep their
    // earlier content.
    if (const auto c = codigoCliente()) w.andWhere(QStringLiteral("CLIENTE.ID = ?"), *c);
    // The condition depends on the combo's index and not on t, so the id read for "Nenhum" is not
    // used.
    if (const int t = IdCombo(comboTipoCliente, ListarTiposCliente); comboTipoCliente->currentIndex() > 0)
        w.andWhere(QStringLiteral("CLIENTE.ID_CLIENTETIPO = ?"), t);
    if (const auto v = CodigoFiltro(edtCodigoVendedor)) w.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.ID_VENDEDOR = ?"), *v);
    // The balance is an expression over columns with nothing to bind, so it goes straight into the
    // text. An instalment paid in full has balance 0 and falls under the settled ones.
    if (cboxFiltroSaldo->currentIndex() == 1) w.sql += QStringLiteral(" and ") + prr::Saldo(lar) + QStringLiteral(" > 0 ");
    if (cboxFiltroSaldo->currentIndex() == 2) w.sql += QStringLiteral(" and ") + prr::Saldo(lar) + QStringLiteral(" <= 0 ");
    if (cboxTipoDeDocumento->currentIndex() > 0)
        w.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.ID_TIPO_DOCUMENTO = ?"), IdCombo(cboxTipoDeDocumento, ListarCampo));
    if (cboxMunicipios->currentIndex() > 0)
        w.andWhere(QStringLiteral("CLIENTE.ID_MUNICIPIO = ?"), IdCombo(cboxMunicipios, ListarCampoMunicipio));
    if (cboxRegiaoVendedor->currentIndex() > 0) {
        if (DMClient->bModuloLoteamento && DMLoteamentoClient) {
            // A lot's receivables carry the development's id followed by the lot's as their number.
            TClientDataSet& l = *DMLoteamentoClient->cdsConsulta_LT_Lote;
            const int idLote = IdCombo(cboxRegiaoVendedor, ListarCampoLotes);
            // Locate also moves the cursor to the chosen lot, and the next line reads the
            // development's id from that row.
            if (l.Active() && l.Locate(QStringLiteral("ID"), idLote)) {
                // The two ids are joined as text and not added: development 3 and lot 45 give
                // "345", bound as 345. The 64-bit conversion leaves room for long ids.
                const QString numero = l.FieldByName(QStringLiteral("ID_EMPREENDIMENTO")).AsString() + QString::number(idLote);
                w.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.NUM_NOTA = ?"), numero.toLongLong());
            }
        } else {
            QList<int> ids;
            // A region is not a column of the receivables; it is turned into the list of its
            // municipalities, and the client's municipality is compared with that list.
            DMClient2->RetornaIDCidadesRegiao(IdCombo(cboxRegiaoVendedor, ListarCampoRegiaoVendedor), DMClient->idEmpresa_DM, &ids);
            // A region without municipalities would leave an empty list. The 0 keeps the condition
            // in place, so the filter is still applied.
            if (ids.isEmpty()) ids << 0;
            // The list condition comes without its connective, so the " and " is written first;
            // append then brings the text together with its ids.
            w.sql += QStringLiteral(" and ");
            w.append(SqlParametros::ListaIDs(QStringLiteral("CLIENTE.ID_MUNICIPIO"), ids));
        }
    }
    // Indexed by the combo's position: item 2, "Ordem de Serviço", gives "O". The first entry is
    // null for "Nenhum" and is kept from use by the test o > 0.
    static const char* const origens[] = {nullptr, "C", "O", "N", "L", "P"};
    if (const int o = cboxCupomOS->currentIndex(); o > 0 && o < 6)
        w.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.TIPO_LANCAMENTO = ?"), QString::fromLatin1(origens[o]));
    // 3. and 4.
    QString ordem = Ordem(rgOrdem->ItemIndex());
    // The period is applied to the issue date only when the model groups by it, and to the due
    // date in the other models that take this column. The payments consultation receives no date
    // column.
    const QString campoData = modelo == prr::kPorEmissao ? QStringLiteral("LANCAMENTO_A_RECEBER.DT_EMISSAO")
                                                         : QStringLiteral("LANCAMENTO_A_RECEBER.DT_VENCIMENTO");
    // The setting decides whether clients are named by RAZAO or by NOME, for the general listings
    // and the summary per document.
    const QString campoNome = ConfigGerais::Flag(QStringLiteral("CONTA_RECEBER_VER_RAZAO")) ? QStringLiteral("RAZAO") : QStringLiteral("NOME");
    // 5. The instalments in arrears of each client, then its receivables.
    if (modelo == prr::kPorParcelas) {
        // The balance filter is written a second time for the alias xLR and passed apart from w,
        // whose conditions name the table in full. Without a balance filter it stays a blank
        // fragment.
        SqlFragment sub(QStringLiteral(" "));
        if (cboxFiltroSaldo->currentIndex() == 1) sub.sql = QStringLiteral(" and ") + prr::Saldo(QStringLiteral("xLR")) + QStringLiteral(" > 0 ");
        if (cboxFiltroSaldo->currentIndex() == 2) sub.sql = QStringLiteral(" and ") + prr::Saldo(QStringLiteral("xLR")) + QStringLiteral(" <= 0 ");
        // The model does not end here: the chain below has no branch for it, so its last branch
        // runs as well, with the order forced for this model.
        DMClient2->SelecionarLancamento_A_Receber_AgrupadoPorQtdeParc(campoData, DataInicio(), DataFim(), w,
                                                                      SqlFragment(" Order by 46 desc,1,15,24"), QStringLiteral("NOME"), sub);
    }
    // 6.
    if (modelo == prr::kPorDocumento) {
        // Its listing groups by the client's name: name, client and document (its 15th column is the company name).
        RelClient().SelecionarLanctoRecResumoDocumento(campoData, DataInicio(), DataFim(), w, SqlFragment(" Order by 1,23,24 "), campoNome);
    } else if (modelo == prr::kRecebimentos || modelo == prr::kRecebimentosContabil) {
        // Takes a fixed order by position, so the order group has no effect on the payment models.
        DMClient2->SelecionarLancamento_A_Receber_Periodo_PG(DataInicio(), DataFim(), w, SqlFragment(" Order By 35,1"));
        // Runs with the same period and conditions as the payments, so that the totals per payment
        // type cover the same selection. bbVisualizarClick prints them in the memo.
        DMClient2->SelecionaResumoTipoPagtoContaRecebida(DataInicio(), DataFim(), w);
    } else {
        DMClient2->SelecionarLancamento_A_Receber_Periodo(campoData, DataInicio(), DataFim(), w, SqlFragment(ordem), campoNome);
    }
}

QString TfParamRelLancamentosAReceber::TextoClienteVendedor(const QLineEdit* cliente, const QLabel* nomeCliente,
                                                            const QLineEdit* vendedor, const QLabel* nomeVendedor)
{
    const bool todosClientes = cliente->text().trimmed() == QLatin1String("*");
    const bool todosVendedores = vendedor->text().trimmed() == QLatin1String("*");
    return (todosClientes ? QStringLiteral("Todos os Clientes")
                          : QStringLiteral("Cliente: ") + cliente->text().trimmed() + QLatin1Char('-') + nomeCliente->text())
           + (todosVendedores ? QStringLiteral("  |  Todos os Vendedores")
                              : QStringLiteral("  |  Vendedor(a): ") + vendedor->text().trimmed() + QLatin1Char('-')
                                    + nomeVendedor->text());
}

QString TfParamRelLancamentosAReceber::TextoClienteVendedor() const
{
    return TextoClienteVendedor(edtCodigoCliente, LClienteDescricao, edtCodigoVendedor, LVendedorDescricao);
}

// The capital MM matters: in Qt's formats mm means minutes.
QString TfParamRelLancamentosAReceber::TextoPeriodo() const
{
    return QStringLiteral("Período de : ") + DataInicio().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
           + DataFim().toString(QStringLiteral("dd/MM/yyyy"));
}

// The collection sheets ask for it without the region, because they receive that text as a
// separate argument.
QString TfParamRelLancamentosAReceber::TextoFiltro(bool comRegiao) const
{
    std::vector<std::pair<QString, QString>> f{{QStringLiteral("Saldo = "), TextoCombo(cboxFiltroSaldo)},
                                               {QStringLiteral(" -- por Documento = "), TextoCombo(cboxTipoDeDocumento)},
                                               {QStringLiteral(" -- por Municipio = "), TextoCombo(cboxMunicipios)},
                                               {QStringLiteral(" -- por Origem = "), TextoCombo(cboxCupomOS)}};
    if (comRegiao) f.push_back({QStringLiteral(" -- por Região = "), TextoCombo(cboxRegiaoVendedor)});
    return DescricaoFiltros(QStringLiteral("Filtros por ("), f);
}

// The sequence matters: the client code is checked, the query fills the datasets, the result is
// checked, and only then are the term statistics worked out and a report opened on the same data.
void TfParamRelLancamentosAReceber::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    // Called only for its check; the value is read again inside GerarConsultaSQL.
    codigoCliente();
    ForcaOrdemParaRelEspecifico();
    GerarConsultaSQL();
    const int modelo = rgModeloRelatorio->ItemIndex();
    // 1.
    const QString clienteVendedor = TextoClienteVendedor(), periodo = TextoPeriodo(), filtro = TextoFiltro();
    // 2.
    VerificaResultado(DataSetDoModelo(modelo));
    // 3.
    TEstatisticaPrazo prazos;
    // Only models that print cdsConsulta_A_Receber get the statistics, that is 0 to 7 and the
    // per-instalment one. The payment and per-document models print other datasets, and prazos
    // stays at its initial state for them.
    if (modelo <= prr::kCobrancaVendedor || modelo == prr::kPorParcelas)
        prazos = TEstatisticaPrazo::DeDataSet(*DMClient2->cdsConsulta_A_Receber, QStringLiteral("PRAZO"), QStringLiteral("VALOR"));
    // 4.
    auto descreve = [&](Report& r, const QString& p, const QString& cv, const QString& f) {
        // The three texts are the same in these layouts and only the control names differ, so a
        // control renamed in a layout must be renamed in its call too.
        r.control(p).caption = periodo;
        r.control(cv).caption = clienteVendedor;
        r.control(f).caption = filtro;
    };
    switch (modelo) {
    case prr::kSimples: {
        // The report is local to its case and is destroyed after Preview returns; the other cases
        // work the same way.
        TfRelLancamentoAReceberSimples rel(this);
        descreve(rel.RLReport(), QStringLiteral("RLPeriodo"), QStringLiteral("rlClienteVendedor"), QStringLiteral("rlFiltro"));
        prazos.Escreve(rel.RLReport());
        rel.Preview(rel.RLReport(), this);
        break;
    }
    case prr::kDetalhado:
    case prr::kPorCliente:
    case prr::kPorVencimento:
    case prr::kPorEmissao:
    case prr::kPorVendedor: {
        TfRelLancamentoAReceberDetalhado rel(this);
        // Starts at the ungrouped layout; the branches below move r to a grouped one. The suffix
        // goes with it and tells Escreve which layout's controls receive the statistics, so both
        // must change together.
        Report* r = &rel.RLReport();
        QString sufixo;
        if (modelo == prr::kDetalhado) {
            descreve(*r, QStringLiteral("RLPeriodo"), QStringLiteral("rlClienteVendedor"), QStringLiteral("rlFiltro"));
        } else if (modelo == prr::kPorCliente) {
            r = &rel.RLReportAgrupadoCliente();
            sufixo = QStringLiteral("agrupacli");
            descreve(*r, QStringLiteral("RLPeriodoDetalheAgrupadoCliente"), QStringLiteral("rlClienteVendedorAgrupadoCliente"),
                     QStringLiteral("rlFiltroAgrupadoCliente"));
        } else if (modelo == prr::kPorVendedor) {
            r = &rel.RLReportAgrupadoVendedor();
            sufixo = QStringLiteral("agrupavend");
            descreve(*r, QStringLiteral("RLPeriodoDetalhadoAgrupadoVendedor"), QStringLiteral("rlClienteVendedorAgrupadoVendedor"),
                     QStringLiteral("rlFiltroAgrupadoVendedor"));
        } else {
            // Due date and issue date share this layout, which is set up for the due date.
            r = &rel.RLReportAgrupadoVencimento();
            sufixo = QStringLiteral("agrupavenc");
            descreve(*r, QStringLiteral("RLPeriodoDetalheAgrupadoVencimento"), QStringLiteral("rlClienteVendedorAgrupadoVencimento"),
                     QStringLiteral("rlFiltroAgrupadoVencimento"));
            const bool emissao = modelo == prr::kPorEmissao;
            r->control(QStringLiteral("RLTextoAgrupadoVencimento")).caption =
                emissao ? QStringLiteral("Relatório de Lançamentos a Receber - Detalhado Agrupado  por Emissão")
                        : QStringLiteral("Relatório de Lançamentos a Receber - Detalhado Agrupado  por Vencimento");
            if (emissao) {
                // For the issue date the group key, the heading field and its caption change to
                // DT_EMISSAO, and the column moves to the due date so that it still appears. The
                // key fits the forced order 5, which sorts by issue date first.
                r->group(QStringLiteral("RLGroupPorData")).keyField = QStringLiteral("DT_EMISSAO");
                r->control(QStringLiteral("RLVencimentoEmissao")).caption = QStringLiteral("Emissão");
                r->control(QStringLiteral("RLDBVencimentoEmissao")).dataField = QStringLiteral("DT_EMISSAO");
                r->control(QStringLiteral("RLVencimentoEmissaoColuna")).caption = QStringLiteral("Venc.");
                r->control(QStringLiteral("RLDBVencimentoEmissaoColuna")).dataField = QStringLiteral("DT_VENCIMENTO");
            }
        }
        prazos.Escreve(*r, sufixo);
        rel.Preview(*r, this);
        break;
    }
    case prr::kCobrancaEmpresa:
    case prr::kCobrancaVendedor: {
        TfRelLancamentoAReceberParaVendendor rel(this);
        Report& r = rel.RLReport();
        // One layout serves both collection sheets, and the first argument tells it which one is
        // printed.
        rel.Descreve(modelo == prr::kCobrancaVendedor, periodo, TextoFiltro(false), TextoCombo(cboxRegiaoVendedor), clienteVendedor);
        rel.Preview(r, this);
        break;
    }
    case prr::kRecebimentos:
    case prr::kRecebimentosContabil: {
        // The accounting report converts to a pointer to the daily one, so the code below fills
        // either through the same control names.
        std::unique_ptr<TfRelLancamentoAReceberPagos> rel = modelo == prr::kRecebimentos
                                                                ? std::make_unique<TfRelLancamentoAReceberPagos>(this)
                                                                : std::make_unique<TfRelLancamentoAReceberPagosContabil>(this);
        Report& r = rel->RLReport();
        descreve(r, QStringLiteral("RLPeriodoDetalhadoCobrancaPagos"), QStringLiteral("rlClienteVendedorCobrancaPagos"),
                 QStringLiteral("rlFiltroCobrancaPagos"));
        ReportControl& memo = r.control(QStringLiteral("RLMemoTipoPagamento"));
        // Removes the lines the layout brings, so that only the payment types of this run are
        // printed.
        memo.lines.clear();
        TClientDataSet& resumo = *DMClient2->sds_Con_2Camadas;
        // Closes the summary on leaving the case, also when an exception comes out of the preview.
        // It is declared after rel, so it is destroyed first and the dataset closes while the
        // report still exists.
        struct Fecha {
            TClientDataSet& d;
            ~Fecha() { d.Close(); }
        } fecha{resumo};
        // If the summary was not opened, the memo simply stays empty. Otherwise each payment type
        // gives one line, its name and the amount with two decimals.
        if (resumo.Active())
            for (resumo.First(); !resumo.Eof(); resumo.Next())
                memo.lines << resumo.FieldByName(QStringLiteral("V_TipoDePagamento")).AsString() + QStringLiteral(" -- ")
                                  + FormatCurr(QStringLiteral("#,##0.00"), resumo.FieldByName(QStringLiteral("VVL_PAGO")).AsMoney());
        rel->Preview(r, this);
        break;
    }
    case prr::kPorParcelas: {
        TRelLRSomenteSaldo rel(this);
        descreve(rel.RLReport(), QStringLiteral("RLPeriodoDetalheAgrupadoCliente"), QStringLiteral("rlClienteVendedorAgrupadoCliente"),
                 QStringLiteral("rlFiltroAgrupadoCliente"));
        // The layout uses the control names and the suffix of the grouping by client, though it is
        // a report of its own.
        prazos.Escreve(rel.RLReport(), QStringLiteral("agrupacli"));
        rel.Preview(rel.RLReport(), this);
        break;
    }
    case prr::kPorDocumento: {
        TfRelLanctoRecResumidoCliente rel(this);
        descreve(rel.RLReport(), QStringLiteral("RLPeriodoDetalheAgrupadoCliente"), QStringLiteral("rlClienteVendedorAgrupadoCliente"),
                 QStringLiteral("rlFiltroAgrupadoCliente"));
        rel.Preview(rel.RLReport(), this);
        break;
    }
    default: break;
    }
}

// The code is checked before the wait starts, so a wrong one stops the export at once. The grid
// then shows the dataset that Visualizar would print for the same model.
void TfParamRelLancamentosAReceber::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    codigoCliente();
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    MostraGradeExportacao(DataSetDoModelo(rgModeloRelatorio->ItemIndex()));
}
