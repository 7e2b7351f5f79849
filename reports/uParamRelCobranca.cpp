/*
 * Builds the filters of the collection reports and runs one of two branches, picked by the index
 * of rgModeloRelatorio: receivables by due date, or returned cheques that are not settled.
 * FormShow fills the combos and the id vectors that translate a combo position into a database id.
 * Previewing and exporting both read the widgets afresh, build a SqlFragment of conditions with
 * their values, have DMClient2 run the selection, and then use the dataset it leaves there. The
 * municipality list lives in two places, lboxMunicipios and ListarMunicipiosLista, which have to
 * change together. In the lookup combos index 0 or -1 means no filter.
 */
#include "reports/uParamRelCobranca.h"

#include "data/ConfiguracoesGerais.h"
#include "data/ListasConfiguracao.h"
#include "data/SqlParametros.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/uConsultaVendedor.h"
#include "reports/ParamRelComum.h"
#include "reports/RelChequesLayouts.h"
#include "formparts/TRadioGroup.h"
#include "reports/uParamRelLancamentosAReceber.h"
#include "reports/uRelCheque_Externo_Lista.h"
#include "reports/uRelLancamentoAReceberParaVendendor.h"
#include "shell/base/FormBaseHooks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// Only the combos with fixed texts get their items here; those read from the configuration lists
// wait for FormShow. The AdicionaLinhaCodigo rows hand back their widgets, which are kept in the
// members because the lookups and the queries reach them through these pointers.
TfParamRelCobranca::TfParamRelCobranca(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelCobranca"));
    setWindowTitle(QStringLiteral("Parâmetro Relatórios - Cobrança"));
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    const TLinhaCodigo cliente = AdicionaLinhaCodigo(grade, 0, QStringLiteral("Código do Cliente"), false);
    edtCodigoCliente = cliente.codigo;
    bbLocalizaCliente = cliente.localiza;
    LClienteDescricao = cliente.descricao;
    LabelCliente = cliente.paraTodos;
    const TLinhaCodigo vendedor = AdicionaLinhaCodigo(grade, 1, QStringLiteral("Código Vendedor(a)"), false);
    edtCodigoVendedor = vendedor.codigo;
    bbLocalizaVendedor = vendedor.localiza;
    LVendedorDescricao = vendedor.descricao;
    Label7 = vendedor.paraTodos;
    connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaClienteClick(); }); });
    connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaVendedorClick(); }); });

    rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    // The items stand in the order of the enum Modelo, as the item index is compared directly with
    // its values: a new type put in the middle would shift kChequesDevolvidos away from its text.
    rgModeloRelatorio->SetItems({QStringLiteral("Cobrança Contas a Receber \"modelo 1\""), QStringLiteral("Cobrança Contas a Receber \"modelo 2\""),
                                 QStringLiteral("Cobrança Cheques Devolvidos ")});
    rgModeloRelatorio->SetItemIndex(kContasModelo1);
    rgOrdem = new TRadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), pnlFiltros);
    rgOrdem->SetItems(TfParamRelLancamentosAReceber::ItensOrdem());
    rgOrdem->SetItemIndex(3);
    grade->addWidget(rgModeloRelatorio, 2, 0, 1, 2);
    grade->addWidget(rgOrdem, 2, 2, 1, 2);
    connect(rgModeloRelatorio, &TRadioGroup::Click, this, [this] { RunHandler([this] { rgModeloRelatorioClick(); }); });

    // Takes the member pointer by reference so that it can store the new combo in it, and returns
    // the label for callers that must hide it later. Each call uses two grid rows: row 3 puts the
    // label in 3 and the combo in 4, row 5 uses 5 and 6, which is why the two municipality buttons
    // sit in row 6 beside their combo.
    auto combo = [this, grade](int linha, int coluna, const QString& rotulo, QComboBox*& c) {
        auto* l = new QLabel(rotulo, pnlFiltros);
        c = new QComboBox(pnlFiltros);
        grade->addWidget(l, linha, coluna);
        grade->addWidget(c, linha + 1, coluna);
        return l;
    };
    LabelFiltro = combo(3, 0, QStringLiteral("Filtro por Saldo"), cboxFiltroSaldo);
    cboxFiltroSaldo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Somente com Saldo"), QStringLiteral("Somente Saldados")});
    LabelDocumento = combo(3, 1, QStringLiteral("Filtro por Documento"), cboxTipoDeDocumento);
    LabelOrigem = combo(3, 2, QStringLiteral("Filtro por Origem"), cboxCupomOS);
    // The position of each text selects its letter in the origens table of
    // GerarConsultaSQL_Contas, so the two must keep the same order.
    cboxCupomOS->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cupom de Venda"), QStringLiteral("Ordem de Serviço"),
                           QStringLiteral("Nota Fiscal de Saida"), QStringLiteral("Loteamentos"),
                           QStringLiteral("Pedido Buffet")});
    // Adding items to an empty combo selects the first one; -1 takes that back and the origin
    // starts with no text. Neither -1 nor 0 filters the query.
    cboxCupomOS->setCurrentIndex(-1);
    combo(3, 3, QStringLiteral("Filtro por Região"), cboxRegiaoVendedor);
    combo(5, 0, QStringLiteral("Filtro por Tipo de Cliente:"), comboTipoCliente);
    combo(5, 1, QStringLiteral("Selecionar o Municipio :"), cboxMunicipios);
    sbInserirMunicipio = new QPushButton(QStringLiteral("Inserir Municipio na lista"), pnlFiltros);
    SpeedButton1 = new QPushButton(QStringLiteral("Limpar Lista de Municipios"), pnlFiltros);
    grade->addWidget(sbInserirMunicipio, 6, 2);
    grade->addWidget(SpeedButton1, 6, 3);
    lboxMunicipios = new QListWidget(pnlFiltros);
    lboxMunicipios->setMaximumHeight(90);
    grade->addWidget(lboxMunicipios, 7, 0, 1, 4);
    connect(sbInserirMunicipio, &QPushButton::clicked, this, [this] { RunHandler([this] { sbInserirMunicipioClick(); }); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { RunHandler([this] { SpeedButton1Click(); }); });
    resize(1000, 620);
}

// Runs on showing, not in the constructor, and reads the regions for the company current at that
// moment. Each call fills a combo together with its vector of ids; IdCombo later needs that same
// pair, so a combo must never be read with another one's vector.
void TfParamRelCobranca::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    PreencheCombo(cboxTipoDeDocumento, ListasConfiguracao::TiposDocumento(), ListarCampo);
    PreencheCombo(cboxMunicipios, ListasConfiguracao::Municipios(), ListarCampoMunicipio, true);
    PreencheCombo(cboxRegiaoVendedor, ListasConfiguracao::RegioesVendedor(DMClient->idEmpresa_DM), ListarCampoRegiaoVendedor);
    PreencheCombo(comboTipoCliente, ListasConfiguracao::TiposCliente(), ListarTiposCliente);
}

// Writes the code and the name together, so the description agrees with the code just chosen. When
// the lookup returns nothing, both keep what they had.
void TfParamRelCobranca::bbLocalizaClienteClick()
{
    if (auto c = EscolheCliente(this)) {
        edtCodigoCliente->setText(QString::number((*c)[QStringLiteral("ID")].toInt()));
        LClienteDescricao->setText((*c)[QStringLiteral("NOME")].toString());
    }
}

void TfParamRelCobranca::bbLocalizaVendedorClick()
{
    TfConsultaVendedor consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOME")})) {
        edtCodigoVendedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        LVendedorDescricao->setText((*v)[QStringLiteral("NOME")].toString());
    }
}

// The receivables models are tied to order item 7, whatever was picked in rgOrdem. The cheque
// model is left alone because its query carries its own fixed order.
void TfParamRelCobranca::ForcaOrdemParaRelEspecifico()
{
    if (rgModeloRelatorio->ItemIndex() != kChequesDevolvidos) rgOrdem->SetItemIndex(7);
}

// Every click on a receivables model also puts the balance filter back to "Somente com Saldo", so
// a different balance has to be chosen after the model. The balance, document and origin filters
// are hidden for the cheques, whose query does not read them.
void TfParamRelCobranca::rgModeloRelatorioClick()
{
    const bool contas = rgModeloRelatorio->ItemIndex() != kChequesDevolvidos;
    if (contas) {
        cboxFiltroSaldo->setCurrentIndex(1);
        rgOrdem->SetItemIndex(7);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{LabelFiltro, cboxFiltroSaldo, LabelDocumento, cboxTipoDeDocumento, LabelOrigem,
                                                      cboxCupomOS})
        w->setVisible(contas);
    ForcaOrdemParaRelEspecifico();
}

// Adds the chosen municipality to the visible list and its id to the vector, both at the end,
// which keeps the two indexes equal. Position 0 counts as blank here and is refused along with -1.
void TfParamRelCobranca::sbInserirMunicipioClick()
{
    if (cboxMunicipios->currentIndex() <= 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNão é permitido inserir valores em branco."));
        return;
    }
    const int id = IdCombo(cboxMunicipios, ListarCampoMunicipio);
    // The id is padded with zeros to five digits: 42 gives "00042-" before the name, while an id
    // of six digits is written whole. TextoMunicipios relies on the dash after the id to find the
    // name.
    lboxMunicipios->addItem(QStringLiteral("%1-").arg(id, 5, 10, QLatin1Char('0')) + TextoCombo(cboxMunicipios));
    ListarMunicipiosLista.push_back(id);
}

// Each name is what follows the first dash of the item. The digits of the id hold no dash, so a
// name with one of its own survives: "00042-Abc-Def" gives "Abc-Def".
QString TfParamRelCobranca::TextoMunicipios() const
{
    if (ListarMunicipiosLista.empty()) return TextoCombo(cboxMunicipios);
    QStringList nomes;
    for (int i = 0; i < lboxMunicipios->count(); ++i) {
        const QString item = lboxMunicipios->item(i)->text();
        nomes << item.mid(item.indexOf(QLatin1Char('-')) + 1);  // without the id in front
    }
    return nomes.join(QStringLiteral(", "));
}

// Clears the widget and the ids together once the user agrees. With the vector empty, the
// municipality combo is again what CondicaoMunicipios and TextoMunicipios use.
void TfParamRelCobranca::SpeedButton1Click()
{
    BringApplicationToFront();
    if (!AskYesNo(QStringLiteral("Deseja realmente Limpar a Lista de Municipios ?"))) return;
    lboxMunicipios->clear();
    ListarMunicipiosLista.clear();
}

void TfParamRelCobranca::RemoveMunicipioSelecionado()
{
    const int i = lboxMunicipios->currentRow();
    // A list can have a current row that is not selected, so the selection is tested as well;
    // otherwise the key could remove an item that is not highlighted.
    if (i < 0 || !lboxMunicipios->currentItem() || !lboxMunicipios->currentItem()->isSelected()) return;
    // takeItem hands the item over to the caller, hence the delete. The id at the same index goes
    // next; leaving it would keep filtering by a municipality no longer shown and shift the ids
    // after it.
    delete lboxMunicipios->takeItem(i);
    if (size_t(i) < ListarMunicipiosLista.size()) ListarMunicipiosLista.erase(ListarMunicipiosLista.begin() + i);
}

// Delete is consumed here for the watched objects even when no item is selected, so it does not
// travel on to the widget that had it. Other events go to the base class.
bool TfParamRelCobranca::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        RemoveMunicipioSelecionado();
        return true;
    }
    return TfFormBaseParamRelatorio::eventFilter(watched, event);
}

// Produces up to two conditions on the given column, one from the municipalities and one from the
// region. They are joined by "and", so with both set a client must live in a chosen municipality
// that also belongs to the region. The column is a parameter because the receivables query and the
// cheque query use different aliases for the client.
SqlFragment TfParamRelCobranca::CondicaoMunicipios(const QString& coluna) const
{
    SqlFragment w;
    // The list, when it has items, wins over the combo (whose text is still printed).
    if (!ListarMunicipiosLista.empty()) {
        // ListaIDs supplies just the condition on the column, so the "and" is written by hand here
        // and for the region below; andWhere needs no such prefix.
        w.sql += QStringLiteral(" and ");
        w.append(SqlParametros::ListaIDs(coluna, QList<int>(ListarMunicipiosLista.begin(), ListarMunicipiosLista.end())));
    } else if (cboxMunicipios->currentIndex() > 0) {
        w.andWhere(coluna + QStringLiteral(" = ?"), IdCombo(cboxMunicipios, ListarCampoMunicipio));
    }
    if (cboxRegiaoVendedor->currentIndex() > 0) {
        QList<int> ids;
        DMClient2->RetornaIDCidadesRegiao(IdCombo(cboxRegiaoVendedor, ListarCampoRegiaoVendedor), DMClient->idEmpresa_DM, &ids);
        // A region without municipalities lists nothing.
        if (ids.isEmpty()) ids << 0;
        w.sql += QStringLiteral(" and ");
        w.append(SqlParametros::ListaIDs(coluna, ids));
    }
    return w;
}

// Runs the selection alone, without preview or messages; the export grid uses it and then picks
// the dataset by the same model index.
void TfParamRelCobranca::GerarConsultaSQL()
{
    if (rgModeloRelatorio->ItemIndex() == kChequesDevolvidos)
        GerarConsultaSQL_ChequeDevolvido();
    else
        GerarConsultaSQL_Contas();
}

// Collects the conditions for the receivables and selects them by due date into
// cdsConsulta_A_Receber. A blank or "all" filter adds no condition, while the company condition is
// always there. Models 1 and 2 share this query and differ only in how the report is laid out.
void TfParamRelCobranca::GerarConsultaSQL_Contas()
{
    // The export reaches this method without passing through Visualizar_Contas, so the order has
    // to be forced here too, before rgOrdem is read below.
    ForcaOrdemParaRelEspecifico();
    SqlFragment w;
    w.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    if (const auto c = CodigoFiltro(edtCodigoCliente)) w.andWhere(QStringLiteral("CLIENTE.ID = ?"), *c);
    if (comboTipoCliente->currentIndex() > 0)
        w.andWhere(QStringLiteral("CLIENTE.ID_CLIENTETIPO = ?"), IdCombo(comboTipoCliente, ListarTiposCliente));
    if (const auto v = CodigoFiltro(edtCodigoVendedor)) w.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.ID_VENDEDOR = ?"), *v);
    // What is still owed on the instalment (its other charges and collection fees too); one without
    // payments or charges yet has its whole value to receive.
    const QString saldo = QStringLiteral(" and ") + TDMClient2::SqlSaldoReceber(QStringLiteral("LANCAMENTO_A_RECEBER"));
    // The expression already starts with " and ", so the comparison is all that is missing.
    // Position 1 keeps what still has a balance, position 2 what is at zero or below, and any
    // other position adds nothing.
    if (cboxFiltroSaldo->currentIndex() == 1) w.sql += saldo + QStringLiteral(" > 0 ");
    if (cboxFiltroSaldo->currentIndex() == 2) w.sql += saldo + QStringLiteral(" <= 0 ");
    if (cboxTipoDeDocumento->currentIndex() > 0)
        w.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.ID_TIPO_DOCUMENTO = ?"), IdCombo(cboxTipoDeDocumento, ListarCampo));
    w.append(CondicaoMunicipios(QStringLiteral("CLIENTE.ID_MUNICIPIO")));
    // Indexed by the position in cboxCupomOS: "Ordem de Serviço" is 2 and gives "O". Entry 0 is a
    // null placeholder for "Nenhum" and the test o > 0 keeps it from being read; the upper bound 6
    // is the size of the table and must grow with it.
    static const char* const origens[] = {nullptr, "C", "O", "N", "L", "P"};
    if (const int o = cboxCupomOS->currentIndex(); o > 0 && o < 6)
        w.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.TIPO_LANCAMENTO = ?"), QString::fromLatin1(origens[o]));
    // The configuration flag decides whether the client appears by RAZAO or by NOME; the column
    // name is passed on to the selection.
    const QString campoNome =
        ConfigGerais::Flag(QStringLiteral("CONTA_RECEBER_VER_RAZAO")) ? QStringLiteral("RAZAO") : QStringLiteral("NOME");
    DMClient2->SelecionarLancamento_A_Receber_Periodo(QStringLiteral("LANCAMENTO_A_RECEBER.DT_VENCIMENTO"), DataInicio(), DataFim(), w,
                                                      SqlFragment(TfParamRelLancamentosAReceber::Ordem(rgOrdem->ItemIndex())), campoNome);
}

// Same filters for client, salesperson, client type, municipality and region as the receivables,
// on the aliases of the cheque query. The fixed condition at the end keeps cheques marked as
// returned whose return record is still unsettled.
void TfParamRelCobranca::GerarConsultaSQL_ChequeDevolvido()
{
    SqlFragment w;
    w.andWhere(QStringLiteral("CHEX.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    if (const auto c = CodigoFiltro(edtCodigoCliente)) w.andWhere(QStringLiteral("CLI.ID = ?"), *c);
    if (const auto v = CodigoFiltro(edtCodigoVendedor)) w.andWhere(QStringLiteral("V.ID = ?"), *v);
    if (comboTipoCliente->currentIndex() > 0)
        w.andWhere(QStringLiteral("CLI.ID_CLIENTETIPO = ?"), IdCombo(comboTipoCliente, ListarTiposCliente));
    w.append(CondicaoMunicipios(QStringLiteral("CLI.ID_MUNICIPIO")));
    w.append(SqlFragment(" and CHEX.CH_DEVOLVIDO = 'S' and CHEXDEV.QUITADO = 'N'"));
    // The order is given by column positions, not names, so inserting or moving a column in that
    // selection's list would silently change the sorting.
    DMClient2->SelecionarCheque_Externo_Periodo(QStringLiteral("CHEX.VENCIMENTO"), DataInicio(), DataFim(), w,
                                                SqlFragment(" Order by 54,6,51,14 "));
}

// The query and the preview both run inside ExecutaComEspera.
void TfParamRelCobranca::bbVisualizarClick()
{
    // No period check here: a reversed period simply finds nothing.
    ExecutaComEspera([this] {
        if (rgModeloRelatorio->ItemIndex() == kChequesDevolvidos)
            Visualizar_ChequeDevolvido();
        else
            Visualizar_Contas();
    });
}

// Queries first, then checks the dataset, then builds the texts and the report. The report form is
// a local object, so it lasts exactly until Preview returns.
void TfParamRelCobranca::Visualizar_Contas()
{
    ForcaOrdemParaRelEspecifico();
    GerarConsultaSQL_Contas();
    const QString clienteVendedor =
        TfParamRelLancamentosAReceber::TextoClienteVendedor(edtCodigoCliente, LClienteDescricao, edtCodigoVendedor, LVendedorDescricao);
    const QString periodo = QStringLiteral("Período de : ") + DataInicio().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
                            + DataFim().toString(QStringLiteral("dd/MM/yyyy"));
    TClientDataSet* ds = DMClient2->cdsConsulta_A_Receber;
    // A dataset that did not open is treated like an empty one: the user gets the message, and
    // Abort leaves before a report is created.
    if (!ds->Active() || ds->IsEmpty()) {
        ShowMessage(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        Abort();
    }
    const QString filtro = DescricaoFiltros(QStringLiteral("Filtros por ("),
                                            {{QStringLiteral("Saldo = "), TextoCombo(cboxFiltroSaldo)},
                                             {QStringLiteral(" -- por Documento = "), TextoCombo(cboxTipoDeDocumento)},
                                             {QStringLiteral(" -- por Municipio = "), TextoMunicipios()},
                                             {QStringLiteral(" -- por Origem = "), TextoCombo(cboxCupomOS)}});
    TfRelLancamentoAReceberParaVendendor rel(this);
    // The first argument is the only thing that separates model 2 from model 1. The region goes in
    // as a text of its own, since it is not among the filters described above.
    rel.Descreve(rgModeloRelatorio->ItemIndex() == kContasModelo2, periodo, filtro, TextoCombo(cboxRegiaoVendedor), clienteVendedor);
    rel.Preview(rel.RLReport(), this);
}

// The dataset is checked before the term statistics go through its PRAZO and VALOR fields, and
// those figures are written into the layout before the preview. The control names all belong to
// the layout requested by name, so they change with it.
void TfParamRelCobranca::Visualizar_ChequeDevolvido()
{
    GerarConsultaSQL_ChequeDevolvido();
    const QString filtro = rel_cheques::FiltroCheques(QStringLiteral("Cheque Devolvido/Não Quitado"), TextoMunicipios(),
                                                      TextoCombo(cboxRegiaoVendedor), 0);
    TClientDataSet* ds = DMClient2->cdsConsulta_Cheque_Externo;
    VerificaResultado(ds);
    const TEstatisticaPrazo prazos = TEstatisticaPrazo::DeDataSet(*ds, QStringLiteral("PRAZO"), QStringLiteral("VALOR"));
    TfRelCheque_Externo_Lista rel(this);
    Report& r = rel.Layout(QStringLiteral("RLReportAgrupadoVendedorCidade"));
    r.control(QStringLiteral("rlMensagemVendedorCidade")).caption = filtro;
    r.control(QStringLiteral("rlPeriodoAgrupadoVendedorCidade")).caption = rel_cheques::PeriodoCheques(DataInicio(), DataFim());
    rel_cheques::EscrevePrazos(prazos, r, QStringLiteral("vendcidade"));
    rel.Preview(r, this);
}

// The dataset is chosen by the same test that GerarConsultaSQL used to pick the query; the two
// must agree or the grid would show rows of an earlier selection.
void TfParamRelCobranca::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    MostraGradeExportacao(rgModeloRelatorio->ItemIndex() == kChequesDevolvidos ? DMClient2->cdsConsulta_Cheque_Externo
                                                                               : DMClient2->cdsConsulta_A_Receber);
}
