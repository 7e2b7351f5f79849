/*
 * Builds the parameter window for the customer cheque report, turns its choices into one of two
 * queries and previews the result or shows it in the export grid. Both buttons go through
 * GerarConsultaSQL, which joins Condicao, ColunaData and Ordem and hands them to the shared
 * DMClient2; DataSetDoModelo then picks the dataset to read from the same model index. Radio
 * items, combo items, the Modelo enum and the tables of SQL pieces and report labels are tied by
 * position only, so adding or moving an item means changing them together.
 */
#include "reports/uParamRelCheque_Externo.h"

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
#include "reports/uRelCheque_Externo_Dev_Pagamentos.h"
#include "reports/uRelCheque_Externo_Lista.h"
#include "shell/base/FormBaseHooks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Creates the controls and their connections only; the municipality and region combos stay empty
// until FormShow. The click handlers are wrapped in RunHandler instead of being connected
// directly.
TfParamRelCheque_Externo::TfParamRelCheque_Externo(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelCheque_Externo"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Cheque Cliente"));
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
    Label6 = vendedor.paraTodos;
    connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaClienteClick(); }); });
    connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaVendedorClick(); }); });

    rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    // The item order is that of the Modelo enum, and the rotulos table in bbVisualizarClick
    // follows it too.
    rgModeloRelatorio->SetItems({QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
                                 QStringLiteral("Listagem Agrupado por Vendedor"), QStringLiteral("Listagem Agrupado por Correntista"),
                                 QStringLiteral("Listagem Cobrança Vendedor"), QStringLiteral("Pagamento Diário Ch. Devolvido"),
                                 QStringLiteral("Listagem Cheques Repassados")});
    // Chosen before Click is connected and while rgOrdem and rgTipoData are still null;
    // rgModeloRelatorioClick uses both, so the connection has to stay below their creation.
    rgModeloRelatorio->SetItemIndex(kSimples);
    rgOrdem = new TRadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), pnlFiltros);
    rgOrdem->SetItems({QStringLiteral("Código Cliente( ID )"), QStringLiteral("Correntista - Data de Vencimento"),
                       QStringLiteral("Cidade - Bairro - Endereço - Numero"), QStringLiteral("Data  Vencimento - Correntista"),
                       QStringLiteral("Data  Emissão - Correntista- Data Vencimento"), QStringLiteral("Vendedor - Data de Vencimento"),
                       QStringLiteral("Vendedor - Cidade - Data Vencimento"), QStringLiteral("Data Repasse ")});
    // Item 3 sorts by due date, then holder; Ordem falls back to the same entry.
    rgOrdem->SetItemIndex(3);
    rgTipoData = new TRadioGroup(QStringLiteral(" Escolha o parâmetro de data : "), pnlFiltros);
    rgTipoData->SetItems({QStringLiteral("Dt.Vencimento"), QStringLiteral("Dt.Emissão "), QStringLiteral("Dt.Cadastramento"),
                          QStringLiteral("Dt.Repassado"), QStringLiteral("Dt.Devolvido"), QStringLiteral("Dt.Depositado"),
                          QStringLiteral("Dt.Antecipado")});
    rgTipoData->SetItemIndex(0);
    grade->addWidget(rgModeloRelatorio, 2, 0, 1, 2);
    grade->addWidget(rgOrdem, 2, 2, 1, 2);
    grade->addWidget(rgTipoData, 2, 4);
    connect(rgModeloRelatorio, &TRadioGroup::Click, this, [this] { RunHandler([this] { rgModeloRelatorioClick(); }); });

    // Puts a label in grid row 3 and its combo in row 4, and stores the combo through the
    // reference to the member. Columns 0 and 2 span two grid columns and column 4 spans one, so
    // combo(2, ...) covers columns 2 and 3, in line with the radio groups above.
    auto combo = [this, grade](int coluna, const QString& rotulo, QComboBox*& c) {
        c = new QComboBox(pnlFiltros);
        grade->addWidget(new QLabel(rotulo, pnlFiltros), 3, coluna, 1, coluna == 4 ? 1 : 2);
        grade->addWidget(c, 4, coluna, 1, coluna == 4 ? 1 : 2);
    };
    combo(0, QStringLiteral("Filtro por Status"), cboxStatusCheque);
    // The positions index the status table in Condicao; position 0 means no condition.
    cboxStatusCheque->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cheque Depositado"), QStringLiteral("Cheque Antecipado"),
                                QStringLiteral("Cheque Repassado"), QStringLiteral("Cheque Devolvido/Não Quitado"),
                                QStringLiteral("Cheque Devolvido/Quitado"), QStringLiteral("Cheque em aberto")});
    combo(2, QStringLiteral("Filtro por Municipios"), cboxMunicipios);
    combo(4, QStringLiteral("Filtro por Região"), cboxRegiaoVendedor);
    resize(1000, 560);
}

// Sorting goes by position in the select list, so a column inserted in the listing query shifts
// these numbers. Item 6, for example, gives 54,6,51,14: salesperson name, salesperson code, city,
// due date. An index outside 0 to 7, such as -1, gets entry 3.
QString TfParamRelCheque_Externo::Ordem(int indice)
{
    // The listing lists CH.ID_CLIENTE 4, ID_VENDEDOR 6, CORRENTISTA 9, EMISSAO 13, VENCIMENTO 14, DATA_REPASSE 28,
    // the client's ENDERECO 42, NUMERO 43, BAIRRO 44, CIDADE 51 and the salesperson's name 54.
    static const char* const ordens[] = {" Order by 4 ",        " Order by 9,14 ",    " Order by 51,44,42,43 ",
                                         " Order by 14,9 ",     " Order by 13,9,14 ", " Order by 54,6,14 ",
                                         " Order by 54,6,51,14 ", " Order by 28,54,51,14 "};
    // The orders by salesperson keep each salesperson's cheques together (the grouped models
    // group on the code) when two share a name.
    return indice >= 0 && indice < 8 ? QString::fromLatin1(ordens[indice]) : QString::fromLatin1(ordens[3]);
}

// The names carry the table aliases of the listing query, so a renamed alias there must be renamed
// here. Item 4, for example, gives CHEXDEV.DATA_DEVOLUCAO; an index outside 0 to 6 falls back to
// the due date.
QString TfParamRelCheque_Externo::ColunaData(int indice)
{
    static const char* const colunas[] = {"CHEX.VENCIMENTO",       "CHEX.EMISSAO",           "CHEX.DTCADASTRO",
                                          "CHEXREP.DATA_REPASSE",  "CHEXDEV.DATA_DEVOLUCAO", "CHEXDEP.DATA_DEPOSITO",
                                          "CHEXANT.DATA_ANTECIPADO"};
    return indice >= 0 && indice < 7 ? QString::fromLatin1(colunas[indice]) : QString::fromLatin1(colunas[0]);
}

// Has to split the models exactly as GerarConsultaSQL does. If the two disagreed, the preview or
// the grid would read a dataset that the last query did not fill.
TClientDataSet* TfParamRelCheque_Externo::DataSetDoModelo(int modelo)
{
    return modelo == kPagamentosDevolvidos ? DMClient2->cdsConsulta_Cheque_Ext_Pagto : DMClient2->cdsConsulta_Cheque_Externo;
}

void TfParamRelCheque_Externo::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    // Each combo is filled together with its id vector, which IdCombo later uses to turn the
    // chosen position into an id.
    PreencheCombo(cboxMunicipios, ListasConfiguracao::Municipios(), ListarCampoMunicipio, true);
    PreencheCombo(cboxRegiaoVendedor, ListasConfiguracao::RegioesVendedor(DMClient->idEmpresa_DM), ListarCampoRegiaoVendedor);
    // The three combos go back to their first entry on each show, while the typed codes and the
    // radio choices are not reset here.
    cboxStatusCheque->setCurrentIndex(0);
    cboxMunicipios->setCurrentIndex(0);
    cboxRegiaoVendedor->setCurrentIndex(0);
}

// Without a chosen client the earlier code and name stay as they are. Condicao reads only the
// code; the name is for display.
void TfParamRelCheque_Externo::bbLocalizaClienteClick()
{
    if (auto c = EscolheCliente(this)) {
        edtCodigoCliente->setText(QString::number((*c)[QStringLiteral("ID")].toInt()));
        LClienteDescricao->setText((*c)[QStringLiteral("NOME")].toString());
    }
}

// Works like the client search: no choice leaves both fields untouched, and only the code reaches
// the query.
void TfParamRelCheque_Externo::bbLocalizaVendedorClick()
{
    TfConsultaVendedor consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOME")})) {
        edtCodigoVendedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        LVendedorDescricao->setText((*v)[QStringLiteral("NOME")].toString());
    }
}

// The grouped layouts need the rows of one group next to each other, so these models override the
// order on screen. By salesperson, for example, takes item 5, which sorts by 54,6,14. It runs on
// the model click and again before the preview, because rgOrdem can still be changed in between.
void TfParamRelCheque_Externo::ForcaOrdemParaRelEspecifico()
{
    switch (rgModeloRelatorio->ItemIndex()) {
    case kPorVendedor: rgOrdem->SetItemIndex(5); break;
    case kPorCorrentista: rgOrdem->SetItemIndex(1); break;
    case kCobrancaVendedor: rgOrdem->SetItemIndex(6); break;
    case kRepassados: rgOrdem->SetItemIndex(7); break;
    default: break;
    }
}

void TfParamRelCheque_Externo::rgModeloRelatorioClick()
{
    const int m = rgModeloRelatorio->ItemIndex();
    // The payments of the returned cheques run on their payment date.
    rgTipoData->setVisible(m != kPagamentosDevolvidos);
    // The payments query does not use this item, but TextoFiltro passes it on for the printed
    // filter line. Leaving this model shows the group again with item 4 still chosen.
    if (m == kPagamentosDevolvidos) rgTipoData->SetItemIndex(4);
    if (m == kRepassados) {
        // This is a preset only: the date group stays visible and another date can be picked
        // afterwards, while the order is forced again by the preview.
        rgTipoData->SetItemIndex(3);
        rgOrdem->SetItemIndex(7);
    }
    ForcaOrdemParaRelEspecifico();
}

// Codes and ids are bound as parameters; only fixed text is joined into the SQL. The status pieces
// and the region list bypass andWhere, so they need an " and " of their own.
SqlFragment TfParamRelCheque_Externo::Condicao() const
{
    SqlFragment w;
    w.andWhere(QStringLiteral("CHEX.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    // When CodigoFiltro yields no code the condition is left out, which means all clients; the
    // salesperson below works the same way.
    if (const auto c = CodigoFiltro(edtCodigoCliente)) w.andWhere(QStringLiteral("CLI.ID = ?"), *c);
    if (const auto v = CodigoFiltro(edtCodigoVendedor)) w.andWhere(QStringLiteral("V.ID = ?"), *v);
    // Entries 4 and 5 both ask for a returned cheque and differ in QUITADO. Entry 6, the open
    // cheques, asks that none of the four flags be 'S'; in SQL a null flag fails such a
    // comparison, so that cheque is not listed as open.
    static const char* const status[] = {
        nullptr,
        " and CHEX.CH_DEPOSITADO = 'S' ",
        " and CHEX.CH_ANTECIPADO = 'S' ",
        " and CHEX.CH_REPASSADO = 'S' ",
        " and CHEX.CH_DEVOLVIDO = 'S' and CHEXDEV.QUITADO = 'N'",
        " and CHEX.CH_DEVOLVIDO = 'S' and CHEXDEV.QUITADO = 'S' ",
        " and CHEX.CH_DEPOSITADO <> 'S' and CHEX.CH_ANTECIPADO <> 'S' and CHEX.CH_REPASSADO <> 'S' and CHEX.CH_DEVOLVIDO <> 'S' ",
    };
    // The lower bound keeps the null entry 0, and -1 from a combo without a selection, away from
    // SqlFragment.
    if (const int s = cboxStatusCheque->currentIndex(); s > 0 && s < 7) w.append(SqlFragment(status[s]));
    if (cboxMunicipios->currentIndex() > 0)
        w.andWhere(QStringLiteral("CLI.ID_MUNICIPIO = ?"), IdCombo(cboxMunicipios, ListarCampoMunicipio));
    // A region is turned into the ids of its municipalities and tested on the client's
    // municipality. With a municipality chosen as well, both conditions apply and only their
    // overlap is listed.
    if (cboxRegiaoVendedor->currentIndex() > 0) {
        QList<int> ids;
        DMClient2->RetornaIDCidadesRegiao(IdCombo(cboxRegiaoVendedor, ListarCampoRegiaoVendedor), DMClient->idEmpresa_DM, &ids);
        // A region without municipalities lists nothing.
        if (ids.isEmpty()) ids << 0;
        w.sql += QStringLiteral(" and ");
        w.append(SqlParametros::ListaIDs(QStringLiteral("CLI.ID_MUNICIPIO"), ids));
    }
    return w;
}

void TfParamRelCheque_Externo::GerarConsultaSQL()
{
    const SqlFragment w = Condicao();
    if (rgModeloRelatorio->ItemIndex() == kPagamentosDevolvidos) {
        rgTipoData->SetItemIndex(4);
        // This query has a date column and an order of its own, so the choice in rgOrdem has no
        // effect on it.
        DMClient2->SelecionarCheque_Externo_Periodo_Pagto(QStringLiteral("CHEXDEVPG.DT_PAGAMENTO"), DataInicio(), DataFim(), w,
                                                          SqlFragment(" Order by 56,9,14 "));
        return;
    }
    // Date item 1 with order item 3, for example, runs the period on CHEX.EMISSAO and sorts by
    // 14,9.
    DMClient2->SelecionarCheque_Externo_Periodo(ColunaData(rgTipoData->ItemIndex()), DataInicio(), DataFim(), w,
                                                SqlFragment(Ordem(rgOrdem->ItemIndex())));
}

// Reads the controls as they stand, so call it after GerarConsultaSQL, which may change the date
// item.
QString TfParamRelCheque_Externo::TextoFiltro() const
{
    return rel_cheques::FiltroCheques(TextoCombo(cboxStatusCheque), TextoCombo(cboxMunicipios), TextoCombo(cboxRegiaoVendedor),
                                      rgTipoData->ItemIndex());
}

QString TfParamRelCheque_Externo::TextoPeriodo() const
{
    return rel_cheques::PeriodoCheques(DataInicio(), DataFim());
}

void TfParamRelCheque_Externo::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    // Must come before the query, since GerarConsultaSQL reads the order from rgOrdem.
    ForcaOrdemParaRelEspecifico();
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    const int modelo = rgModeloRelatorio->ItemIndex();
    const QString filtro = TextoFiltro(), periodo = TextoPeriodo();
    TClientDataSet* ds = DataSetDoModelo(modelo);
    // Returns nothing that is used here, so it can stop the preview only by throwing. It stands
    // before the statistics and the layout are built from the dataset.
    VerificaResultado(ds);
    // The payments of returned cheques list a cheque once per payment; its value counts once.
    const TEstatisticaPrazo prazos = TEstatisticaPrazo::DeDataSet(*ds, QStringLiteral("PRAZO"), QStringLiteral("VALOR"),
                                                                  modelo == kPagamentosDevolvidos ? QStringLiteral("ID") : QString());
    // Writes the filter line, the period line and the term statistics into a layout. The control
    // names differ per layout, so the caller passes them, with the suffix that tells the
    // statistics controls apart.
    auto descreve = [&](Report& r, const QString& rotuloFiltro, const QString& rotuloPeriodo, const QString& sufixo) {
        r.control(rotuloFiltro).caption = filtro;
        r.control(rotuloPeriodo).caption = periodo;
        rel_cheques::EscrevePrazos(prazos, r, sufixo);
    };
    if (modelo == kPagamentosDevolvidos) {
        TfRelCheque_Externo_Dev_Pagamentos rel(this);
        descreve(rel.RLReport(), QStringLiteral("rlMensagemDetalhada"), QStringLiteral("rlPeriodo"), QString());
        rel.Preview(rel.RLReport(), this);
        // This return also keeps the payments model away from the null row of the table below.
        return;
    }
    struct Rotulos {
        const char* layout;
        const char* filtro;
        const char* periodo;
        const char* sufixo;
    };
    // Indexed by Modelo. The null row holds the place of kPagamentosDevolvidos, position 5, so
    // that kRepassados stays at 6.
    static const Rotulos rotulos[] = {
        {"RLReport", "rlMensagem", "rlPeriodoSimples", ""},
        {"RLReportDetalhada", "rlMensagemDetalhada", "rlPeriodoDetalhe", "det"},
        {"RLReportAgrupadoVendedor", "rlMensagemVendedor", "rlPeriodoAgrupadoVendedor", "vend"},
        {"RLReportAgrupadoCorrentista", "rlMensagemCorrentista", "rlPeriodoAgrupadoCorrentista", "corr"},
        {"RLReportAgrupadoVendedorCidade", "rlMensagemVendedorCidade", "rlPeriodoAgrupadoVendedorCidade", "vendcidade"},
        {nullptr, nullptr, nullptr, nullptr},
        {"RLReportRepassado", "rlMensagemRepassado", "rlPeriodoRepassado", "rep"},
    };
    if (modelo < 0 || modelo > kRepassados) return;
    const Rotulos& k = rotulos[modelo];
    // The layout is a reference obtained from this local object, so the object has to live until
    // Preview returns.
    TfRelCheque_Externo_Lista rel(this);
    Report& r = rel.Layout(QString::fromLatin1(k.layout));
    descreve(r, QString::fromLatin1(k.filtro), QString::fromLatin1(k.periodo), QString::fromLatin1(k.sufixo));
    rel.Preview(r, this);
}

// ForcaOrdemParaRelEspecifico is not called on this path, so the grid keeps the order shown in
// rgOrdem.
void TfParamRelCheque_Externo::bbGradeExportacaoClick()
{
    // No period check and no progress window here: the query, then the grid over what it filled.
    GerarConsultaSQL();
    MostraGradeExportacao(DataSetDoModelo(rgModeloRelatorio->ItemIndex()));
}
