/*
 * Runs the receipt page in two modes, sale ("C") and exchange or return ("T"), over two datasets
 * owned by the global DMClient: the search list and the receipt itself. A search fills the list,
 * and its current row supplies the number with which the receipt, client, items, totals and
 * payments are loaded, in an order the totals depend on. New and edit unlock the entry panels,
 * while save and cancel lock them again and reload the list. Totals are computed by the totais_
 * object on the same receipt dataset, and fiscal operations are run by name through acaoFiscal.
 */
#include "sales/uNFCupom.h"

#include "data/ErroBanco.h"
#include "data/OndeSeDefine.h"
#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "data/ExclusaoAuditada.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "formparts/CadastroControles.h"
#include "formparts/AcoesFiscaisCupom.h"
#include "formparts/AuxiliaresPainel.h"
#include "formparts/DialogosCadastros.h"
#include "sales/DocumentoVenda.h"
#include "sales/rules/NFCupomRotinas.h"
#include "formparts/PesquisaVendas.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/ProgressGuard.h"
#include "shell/uPrincipal.h"
#include "shell/util/uFuncoes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

namespace rot = NFCupomRotinas;

const QString kAvisoCfopDevolucao =
    QStringLiteral("Aviso...\rInformar a CFOP de Devolução na aba Configurações Gerais do Sistema Korva.");
const QString kNenhumVisualizar = QStringLiteral("Atenção...\rNenhum registro a ser visualizado.");

// The search page's list and the receipt being edited.
TClientDataSet& lista() { return *DMClient->cdsCupomRel; }
// Both helpers look the dataset up through DMClient at each call and hand out a reference, not a
// copy. A Selecao call anywhere that refills cdsCupomFiscal therefore changes what this page shows
// and edits, so check editando(cupom()) before reloading it.
TClientDataSet& cupom() { return *DMClient->cdsCupomFiscal; }

using documento_venda::define;
using documento_venda::editando;
using documento_venda::iniCaminhos;
using documento_venda::texto;

// Moves the payment-form list to its cash form: one marked "à vista", else the first of one
// instalment; with neither, the first form.
void PoeNaFormaAVista(TClientDataSet& formas)
{
    // The result of this function is the position of the list's cursor, so a closed or empty list
    // is simply left as it is.
    if (!formas.Active() || formas.IsEmpty()) return;
    // The whole list is walked for one criterion before the next is tried. With the rows
    // "30/60/90" (3 instalments), "Boleto" (1 instalment) and "Dinheiro" (1 instalment, marked S),
    // the first pass goes past "Boleto" and stops on "Dinheiro"; without the mark, the second pass
    // would stop on "Boleto".
    for (const char* criterio : {"TIPOAVISTA", "QTDPARCELAS"}) {
        TField* f = formas.FindField(QString::fromLatin1(criterio));
        if (!f) continue;
        for (formas.First(); !formas.Eof(); formas.Next()) {
            // An instalment count of 0 passes as well as 1. Returning at once is what leaves the
            // cursor on the chosen form, so nothing may move the list after this line.
            const bool aVista = QByteArray(criterio) == "TIPOAVISTA" ? f->AsString().trimmed() == QLatin1String("S") : f->AsInteger() <= 1;
            if (aVista) return;
        }
    }
    // The passes above ended past the last row, so the cursor has to be brought back to a real
    // form.
    formas.First();
}

// The wait of the separate progress program for the scope.
struct Espera {
    // The hook getter returns a callable that may be empty: it is tested first and then called
    // through the second pair of parentheses. The wait starts before the pause, so that it already
    // shows while the pause runs.
    Espera(int ms)
    {
        if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()();
        Clock::Pausa(ms);
    }
    // Ending the wait in the destructor covers every way out of a handler, such as the early
    // return of rodaPesquisa on an invalid period or an exception from a query. The object must be
    // a named local: a temporary would end the wait on the same line.
    ~Espera()
    {
        if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()();
    }
};

// Builds one of the receipt's action buttons. The parent owns it, and the object name is set apart
// from the caption so that the caption can change without breaking a lookup by name.
QPushButton* botaoEstado(const QString& caption, const char* nome, QWidget* pai)
{
    // The blanks leave room for the button's picture.
    auto* b = new QPushButton(QStringLiteral("      ") + caption, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

}  // namespace

// ====================================================================== creation

QString TfNFCupom::ModoDoPrincipal()
{
    // Reads the mode wanted by the main window. With no main window, an empty value or anything
    // other than T the mode is "C"; for example " t " is trimmed and raised to "T", while "X"
    // gives "C".
    const QString m = fPrincipal ? fPrincipal->vTipoCupomCouT.trimmed().toUpper() : QString();
    return m == QLatin1String("T") ? m : QStringLiteral("C");
}

// The mode is worked out before the other constructor has initialised anything, so ModoDoPrincipal
// may not rely on any member of this form.
TfNFCupom::TfNFCupom(QWidget* parent) : TfNFCupom(ModoDoPrincipal(), parent) {}

// The mode is normalised here again, since a caller may pass any text: modo_ ends up as exactly
// "T" or "C", and it is later used as the TIPO_OPERACAO value of queries and of new receipts. The
// totals object is bound to the same receipt dataset the page edits, so the two work on one
// current record.
TfNFCupom::TfNFCupom(const QString& modo, QWidget* parent)
    : TfFormBase(parent),
      modo_(modo.trimmed().toUpper() == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("C")),
      totais_(DMClient->cdsCupomFiscal, DMServer)
{
    setObjectName(QStringLiteral("fNFCupom"));
    // One page per mode: the main window brings it forward instead of opening another.
    setProperty("Tag", 1);
    setWindowTitle(ModoVenda() ? QStringLiteral("Venda Cliente") : QStringLiteral("TROCAS/DEVOLUÇÕES"));
    SetDsPrinc(DMClient->cdsCupomFiscal);
    // The order of the three calls matters. FormCreateCupom runs the first search, which reads the
    // filter boxes made by montaConsulta, and it disables and hides panels and tabs made by
    // montaCadastro. Called earlier, it would use pointers to controls that do not exist yet.
    montaConsulta();
    montaCadastro();
    FormCreateCupom();
}

// Builds the search page around the widgets the base form already has: the filter row on top, the
// list grid, and the frame of totals below. The filter boxes made here are read each time by
// listaPeriodo and rodaPesquisa, so they must exist before the first search.
void TfNFCupom::montaConsulta()
{
    // The base page must carry a vertical layout: with another kind the cast gives null, and
    // adding the totals frame at the end would fail.
    auto* con = qobject_cast<QVBoxLayout*>(pagConsulta->layout());
    auto l = pesquisa_vendas::CriaLinha(pagConsulta, QStringLiteral("Cupom Aberto"), QStringLiteral("Cupom Fechado"));
    QFrame* topo = l.topo;
    QHBoxLayout* g = l.linha;
    documento_venda::PoeLinhaPesquisa(this, l);
    lblFiltroSEFAZ = new QLabel(QStringLiteral("Filtrar Status SEFAZ :"), topo);
    cboxFiltroSEFAZ = new QComboBox(topo);
    cboxFiltroSEFAZ->setObjectName(QStringLiteral("cboxFiltroSEFAZ"));
    cboxFiltroSEFAZ->addItems(rot::EntradasFiltroSefaz());
    g->addWidget(lblFiltroSEFAZ);
    g->addWidget(cboxFiltroSEFAZ);
    cbCancelado = new QCheckBox(QStringLiteral("Mostrar Cupons cancelados no PDV"), topo);
    cbCancelado->setObjectName(QStringLiteral("cbCancelado"));
    g->addWidget(cbCancelado);
    g->addStretch();
    // The captions of the field search in the base's search row; only the three kinds of query.
    const auto r = pesquisa_vendas::ConcluiBusca(con, pagConsulta, topo, cbxCampos, cboxTipoConsulta, edtPesquisa);
    lblCampos = r.lblCampos;
    lblTipoConsulta = r.lblTipoConsulta;
    lblPesquisa = r.lblPesquisa;

    // The fiscal status column stays hidden after a reload while its filter is hidden.
    auto escondeStatus = [this](QTableView* gridCupons) {
        // The column is found again after each model reset by its field name, not by a fixed
        // position, and columns without a field (index below 0) are passed over. The grid is the
        // context of the connection, so the handler goes away with it.
        connect(gridCupons->model(), &QAbstractItemModel::modelReset, gridCupons, [this, gridCupons] {
            // isHidden is asked instead of isVisible because isVisible is also false while the
            // page or window is not on screen. With isVisible the status column would be hidden by
            // a reload in the background, although its filter is in use.
            if (!cboxFiltroSEFAZ->isHidden()) return;
            auto* m = qobject_cast<TDataSetTableModel*>(gridCupons->model());
            for (int c = 0; m && c < m->columnCount(); ++c) {
                const int f = m->FieldIndexOfColumn(c);
                if (f >= 0 && lista().Fields(f).FieldName() == QLatin1String("xStatusNFe")) gridCupons->setColumnHidden(c, true);
            }
        });
    };
    documento_venda::CriaGradeLista(
        this, "GridCupons", &lista(),
        {{"IDCUPOM", "ID-Num.Cupom"}, {"NUM_ORCAMENTO", "Nº Orçamento"}, {"DATA", "Dt.Emissão"}, {"NUMERO", "Número"},
         {"SERIE", "Série"}, {"TOTALBRUTO", "Total Bruto"}, {"TAXAACRESCIMO", "% Acréscimo"}, {"TAXADESCONTO", "% Desconto"},
         {"TOTALLIQUIDO", "Total Liquido"}, {"xFechado", "Fechado"}, {"xStatusNFe", "Status Sefaz"},
         {"NOMEDIZIMISTA", "Nome Cliente"}, {"NOMEVENDEDOR", "Nome Vendedor"}, {"FORMAPAGAMENTO", "Forma de Pagamento"},
         {"COMISSAO", "Comissão"}, {"NOMEUSUARIO", "Usuário que Vendeu"}},
        escondeStatus);

    auto* totais = new QFrame(pagConsulta);
    totais->setObjectName(QStringLiteral("pnlTotais"));
    auto* tl = new QGridLayout(totais);
    tl->setContentsMargins(0, 0, 0, 0);
    lblTituloQtdCupons = new QLabel(QStringLiteral("Quantidade de Cupons :"), totais);
    lblTituloQtdNaoFechados = new QLabel(QStringLiteral("Quantidade de Cupons Não Fechados :"), totais);
    auto valor = [totais](const char* nome, const char* inicial) {
        auto* l = new QLabel(QString::fromLatin1(inicial), totais);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    LQuantidade = valor("LQuantidade", "0");
    LQuantidadeNaoFechado = valor("LQuantidadeNaoFechado", "0");
    LTotalValorBruto = valor("LTotalValorBruto", "R$ 0,00");
    LTotalValorLiquido = valor("LTotalValorLiquido", "R$ 0,00");
    LTotalValorBrutoNaoFechado = valor("LTotalValorBrutoNaoFechado", "R$ 0,00");
    LTotalValorLiquidoNaoFechado = valor("LTotalValorLiquidoNaoFechado", "R$ 0,00");
    // All receipts on the first line, the ones not closed on the second.
    const QString brutoNaoFechados = QStringLiteral("Total Geral Bruto Não Fechados :");
    const QString liquidoNaoFechados = QStringLiteral("Total Geral Liquido Não Fechados :");
    const std::vector<QWidget*> linhas[] = {
        {lblTituloQtdCupons, LQuantidade, new QLabel(QStringLiteral("Total Geral Bruto :"), totais), LTotalValorBruto,
         new QLabel(QStringLiteral("Total Geral Liquido :"), totais), LTotalValorLiquido},
        {lblTituloQtdNaoFechados, LQuantidadeNaoFechado, new QLabel(brutoNaoFechados, totais), LTotalValorBrutoNaoFechado,
         new QLabel(liquidoNaoFechados, totais), LTotalValorLiquidoNaoFechado}};
    // The position in the array is the position in the grid: the outer index gives the row and the
    // inner one the column. Both rows need the same order of captions and values, or the figures
    // would not line up.
    for (int l = 0; l < 2; ++l)
        for (int c = 0; c < int(linhas[l].size()); ++c) tl->addWidget(linhas[l][size_t(c)], l, c);
    // The captions and values take columns 0 to 5. The empty column 6 takes up the spare width and
    // so pushes the report button, in column 7 over both rows, to the right edge.
    tl->setColumnStretch(6, 1);
    sbRelResumoPeriodo = new QPushButton(QStringLiteral("Relatório Resumido no Período"), totais);
    sbRelResumoPeriodo->setObjectName(QStringLiteral("sbRelResumoPeriodo"));
    tl->addWidget(sbRelResumoPeriodo, 0, 7, 2, 1);
    connect(sbRelResumoPeriodo, &QPushButton::clicked, this, [this] { RunHandler([this] { sbRelResumoPeriodoClick(); }); });
    con->addWidget(totais);

    // toggled is sent both when the button is checked and when it is unchecked, so listening to
    // this one radio button covers the change in either direction.
    connect(rbPeriodo, &QRadioButton::toggled, this, [this] { rgTipoPesquisaClick(); });
    connect(edtPesquisa, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { bbLocalizarClick(); }); });
    // Drops every connection of this signal to this form, including the one the base made. It must
    // stand before the connect below, which it would otherwise remove too; without it, Enter would
    // run the base's handler as well as this one.
    disconnect(edtFiltroID, &QLineEdit::returnPressed, this, nullptr);
    connect(edtFiltroID, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { FiltrarCupomPorID(); }); });
    // Run once by hand, since no toggle has been sent yet: it shows either the dates or the field
    // search according to the button checked at the start.
    rgTipoPesquisaClick();
}

// Builds the receipt page on the sub-tabs of PaginaExtra, with the header, items, summary,
// receivables, freight and referenced receipts, and then ties buttons and actions to their
// handlers. Bound controls write straight into the receipt dataset, so enabling or disabling a
// panel is what decides whether the user can edit.
void TfNFCupom::montaCadastro()
{
    // The receipt lives on the sub-tabs: the base's data group is not used.
    GroupBox1->setVisible(false);
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabText(0, QStringLiteral("Dados Cupom"));
    PaginaExtra->setTabText(1, QStringLiteral("Contas à Receber"));
    tshCheques = new QWidget(PaginaExtra);
    tshCheques->setObjectName(QStringLiteral("tshCheques"));
    tshInfoAdicionais = new QWidget(PaginaExtra);
    tshInfoAdicionais->setObjectName(QStringLiteral("tshInfoAdicionais"));
    tshTotais = new QWidget(PaginaExtra);
    tshTotais->setObjectName(QStringLiteral("tshTotais"));
    tshDifal = new QWidget(PaginaExtra);
    tshDifal->setObjectName(QStringLiteral("tshDifal"));
    // The order of these calls fixes the tab numbers that other methods use: 0 receipt data, 1
    // receivables, 2 cheques, 3 additional information, 4 totals, 5 Difal. abasDoModo, for
    // instance, hides tabs 1 and 2, and the client methods show tab 5. A tab inserted in between
    // would shift all of them.
    PaginaExtra->addTab(tshCheques, QStringLiteral("Cheques Cadastrados na Venda"));
    PaginaExtra->addTab(tshInfoAdicionais, QStringLiteral("Informações Adicionais NFe"));
    PaginaExtra->addTab(tshTotais, QStringLiteral("Totais / Tributação / NF Referênciada / CC-e"));
    PaginaExtra->addTab(tshDifal, QStringLiteral("Difal - Diferença de Alíquotas"));

    TClientDataSet* ds = &cupom();
    auto* dados = new QVBoxLayout(tshCadastroExtra);
    dados->setContentsMargins(4, 4, 4, 4);

    gbCabecalho = new QGroupBox(tshCadastroExtra);
    gbCabecalho->setObjectName(QStringLiteral("gbCabecalho"));
    auto* cab = new QGridLayout(gbCabecalho);
    // Each caption stands left of its control, four lines in all.
    // A caption wider than its column goes on two lines rather than widening the form.
    auto rotulo = [&](const QString& t, int l, int c) {
        // The line argument counts in steps of two and each column holds a caption and a control.
        // rotulo("Vendedor", 4, 1) puts the caption in grid row 2, column 2, and its combo is then
        // added by hand in row 2, column 3.
        auto* r = new QLabel(t, gbCabecalho);
        r->setWordWrap(true);
        cab->addWidget(r, l / 2, 2 * c);
    };
    rotulo(QStringLiteral("Número"), 0, 0);
    DBEditIDCupom = new TDBEdit(ds, QStringLiteral("IDCUPOM"), gbCabecalho);
    DBEditIDCupom->setReadOnly(true);
    cab->addWidget(DBEditIDCupom, 0, 1);
    // The date and the time fit whole: the grid would squeeze them to a few digits.
    auto cabeNoTexto = [](QLineEdit* e, const QString& modelo) {
        // The model text is measured in the box's own font, so the width follows the font in use;
        // the extra 20 pixels leave room for the frame and margins.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(modelo) + 20);
        return e;
    };
    rotulo(QStringLiteral("Data Emissão"), 0, 1);
    auto* dataEmissao = new TDBEdit(ds, QStringLiteral("DATA"), gbCabecalho);
    dataEmissao->setObjectName(QStringLiteral("DBEditDataEmissao"));
    cab->addWidget(cabeNoTexto(dataEmissao, QStringLiteral("88/88/8888")), 0, 3);
    rotulo(QStringLiteral("Hora Emissão"), 0, 2);
    auto* horaEmissao = new TDBEdit(ds, QStringLiteral("HORA"), gbCabecalho);
    horaEmissao->setObjectName(QStringLiteral("DBEditHoraEmissao"));
    cab->addWidget(cabeNoTexto(horaEmissao, QStringLiteral("88:88:88")), 0, 5);
    rotulo(QStringLiteral("Nº NF-e / NFC-e"), 0, 3);
    cab->addWidget(new TDBEdit(ds, QStringLiteral("NUMERO"), gbCabecalho), 0, 7);
    rotulo(QStringLiteral("NF-e Série"), 0, 4);
    cab->addWidget(new TDBEdit(ds, QStringLiteral("SERIE"), gbCabecalho), 0, 9);
    rotulo(QStringLiteral("Nº Orçamento Vendedor"), 0, 5);
    edtNumOrcamento = new TDBEdit(ds, QStringLiteral("NUM_ORCAMENTO"), gbCabecalho);
    cab->addWidget(edtNumOrcamento, 0, 11);
    rotulo(QStringLiteral("Transf. do Orçamento ID"), 0, 6);
    auto* transf = new TDBEdit(ds, QStringLiteral("ID_ORCAMENTO_TRANSFERIDO"), gbCabecalho);
    transf->setReadOnly(true);
    cab->addWidget(transf, 0, 13);

    rotulo(QStringLiteral("Cliente"), 2, 0);
    DBEditIDCliente = new TDBEdit(ds, QStringLiteral("ID_CLIENTE"), gbCabecalho);
    DBEditIDCliente->setObjectName(QStringLiteral("DBEditIDCliente"));
    cab->addWidget(DBEditIDCliente, 1, 1);
    bbLocalizaCliente = new QPushButton(QStringLiteral("..."), gbCabecalho);
    bbLocalizaCliente->setObjectName(QStringLiteral("bbLocalizaCliente"));
    bbLocalizaCliente->setMaximumWidth(32);
    EditNomeCliente = new QLineEdit(gbCabecalho);
    EditNomeCliente->setObjectName(QStringLiteral("EditNomeCliente"));
    EditNomeCliente->setReadOnly(true);
    auto* cli = new QHBoxLayout;
    cli->addWidget(bbLocalizaCliente);
    cli->addWidget(EditNomeCliente, 1);
    cab->addLayout(cli, 1, 3, 1, 5);
    rotulo(QStringLiteral("CPF/CNPJ ou (Doc.Estrangeiro)"), 2, 4);
    editCpfCnpj = new QLineEdit(gbCabecalho);
    editCpfCnpj->setObjectName(QStringLiteral("editCpfCnpj"));
    cab->addWidget(editCpfCnpj, 1, 9);
    lblClienteVIP = new QLabel(QStringLiteral("Atenção: Cliente VIP"), gbCabecalho);
    lblClienteVIP->setObjectName(QStringLiteral("lblClienteVIP"));
    lblClienteVIP->setVisible(false);
    cab->addWidget(lblClienteVIP, 1, 10);
    sbAnaliseCliente = new QPushButton(QStringLiteral("Analisar Informações do Cliente"), gbCabecalho);
    sbAnaliseCliente->setObjectName(QStringLiteral("sbAnaliseCliente"));
    cab->addWidget(sbAnaliseCliente, 1, 11, 1, 3);

    rotulo(QStringLiteral("CFOP"), 4, 0);
    dblID_CFOP = new TDBComboLookup(ds, QStringLiteral("ID_CFOP"), DMClient->cdsCFOP, QStringLiteral("ID"), QStringLiteral("ID"),
                                    gbCabecalho);
    dblID_CFOP->setObjectName(QStringLiteral("dblID_CFOP"));
    cab->addWidget(dblID_CFOP, 2, 1);
    rotulo(QStringLiteral("Vendedor"), 4, 1);
    dblID_Vendedor = new TDBComboLookup(ds, QStringLiteral("ID_VENDEDOR"), DMClient->cdsConsVendedor, QStringLiteral("ID"),
                                        QStringLiteral("NOME"), gbCabecalho);
    dblID_Vendedor->setObjectName(QStringLiteral("dblID_Vendedor"));
    cab->addWidget(dblID_Vendedor, 2, 3, 1, 3);
    lblFormaPagamento = new QLabel(QStringLiteral("Forma de Pagamento"), gbCabecalho);
    cab->addWidget(lblFormaPagamento, 2, 6);
    dblFormaPagamento = new TDBComboLookup(ds, QStringLiteral("ID_FORMAPAGAMENTO"), DMClient->cdsFormaPagamento,
                                           QStringLiteral("ID"), QStringLiteral("DESCRICAO"), gbCabecalho);
    dblFormaPagamento->setObjectName(QStringLiteral("dblFormaPagamento"));
    cab->addWidget(dblFormaPagamento, 2, 7, 1, 3);
    lblTaxasFormaPagamento = new QLabel(gbCabecalho);
    cab->addWidget(lblTaxasFormaPagamento, 2, 11);
    rotulo(QStringLiteral("Comissão"), 4, 6);
    cab->addWidget(new TDBEdit(ds, QStringLiteral("COMISSAO"), gbCabecalho), 2, 13);

    rotulo(QStringLiteral("Finalidade:"), 6, 0);
    rgFinalidade = new TDBComboValores(ds, QStringLiteral("FINALIDADE"),
                                       {{QStringLiteral("1"), QStringLiteral("Emissão Normal")},
                                        {QStringLiteral("2"), QStringLiteral("NF-e Complementar")},
                                        {QStringLiteral("3"), QStringLiteral("NF-e de Ajuste")},
                                        {QStringLiteral("4"), QStringLiteral("NF-e de Devolução")}},
                                       gbCabecalho);
    rgFinalidade->setObjectName(QStringLiteral("rgFinalidade"));
    cab->addWidget(rgFinalidade, 3, 1, 1, 3);
    lblTipoComplemento = new QLabel(QStringLiteral("Tipo de Complemento"), gbCabecalho);
    cab->addWidget(lblTipoComplemento, 3, 4);
    cbTipoComplemento = new TDBComboValores(ds, QStringLiteral("TIPO_COMPLEMENTO"),
                                            {{QStringLiteral("1"), QStringLiteral("Complemento de preço")},
                                             {QStringLiteral("2"), QStringLiteral("Complemento de ICMS")}},
                                            gbCabecalho);
    cbTipoComplemento->setObjectName(QStringLiteral("cbTipoComplemento"));
    cab->addWidget(cbTipoComplemento, 3, 5, 1, 3);
    rotulo(QStringLiteral("Situação NF-e :"), 6, 4);
    rgSituacaoNFe = new TDBComboValores(ds, QStringLiteral("NFE_SITUACAO"),
                                        {{QStringLiteral("E"), QStringLiteral("E- Em digitação")},
                                         {QStringLiteral("A"), QStringLiteral("A- Autorizada")},
                                         {QStringLiteral("C"), QStringLiteral("C- Cancelada")},
                                         {QStringLiteral("D"), QStringLiteral("D- Denegada")},
                                         {QStringLiteral("R"), QStringLiteral("R- Rejeitada")},
                                         {QStringLiteral("X"), QStringLiteral("X- Contigência")},
                                         {QStringLiteral("I"), QStringLiteral("I- Integra txt SEFAZ")},
                                         {QStringLiteral("L"), QStringLiteral("L- Lote em Proc.")},
                                         {QStringLiteral("N"), QStringLiteral("N- Inutilizada")}},
                                        gbCabecalho);
    rgSituacaoNFe->setObjectName(QStringLiteral("rgSituacaoNFe"));
    // The status is only shown here. It stays disabled even when the header panel around it is
    // enabled for editing.
    rgSituacaoNFe->setEnabled(false);
    cab->addWidget(rgSituacaoNFe, 3, 9, 1, 3);
    lblMargem = new QLabel(QStringLiteral("Margem%"), gbCabecalho);
    LMargem = new QLabel(QStringLiteral("0,00 %"), gbCabecalho);
    LMargem->setObjectName(QStringLiteral("LMargem"));
    cab->addWidget(lblMargem, 3, 12);
    cab->addWidget(LMargem, 3, 13);
    dados->addWidget(gbCabecalho);

    auto* meio = new QHBoxLayout;
    pnlItens = new QFrame(tshCadastroExtra);
    pnlItens->setObjectName(QStringLiteral("pnlItens"));
    auto* il = new QVBoxLayout(pnlItens);
    il->setContentsMargins(0, 0, 0, 0);
    montaPainelItens(il);
    GridItens = new QTableView(pnlItens);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BindGrid(GridItens, DMClient->cdsCupomItemRel);
    historico_cliente::ColunasFixas(
        GridItens, DMClient->cdsCupomItemRel,
        {{"ID", "Item"}, {"IDCUPOM", "Cupom"}, {"ID_PRODUTO", "ID Produto"}, {"CODBAR", "Código de Barra"},
         {"DESCRICAOECF", "Descrição"}, {"QUANTIDADE", "Quantidade"}, {"PRECO", "Preço"}, {"VALORDESCONTO", "Desconto"}, {"VALORACRESCIMO", "Acréscimo"}});
    pesquisa_vendas::TitulosInteiros(GridItens);
    il->addWidget(GridItens, 1);
    LSomaPecas = new QLabel(QStringLiteral("  Total quantidade peças : 0,0"), pnlItens);
    LSomaPecas->setObjectName(QStringLiteral("LSomaPecas"));
    il->addWidget(LSomaPecas);
    meio->addWidget(pnlItens, 3);

    auto* resumo = new QGroupBox(QStringLiteral("Resumo da Operação :"), tshCadastroExtra);
    resumo->setObjectName(QStringLiteral("gbResumo"));
    auto* rl = new QVBoxLayout(resumo);
    // The receipt's state beside its totals.
    auto* topoResumo = new QHBoxLayout;
    auto* imagens = new QVBoxLayout;
    imgValidado = new QLabel(QStringLiteral("FECHADO"), resumo);
    imgValidado->setObjectName(QStringLiteral("imgValidado"));
    imgNaoValidado = new QLabel(QStringLiteral("ABERTO"), resumo);
    imgNaoValidado->setObjectName(QStringLiteral("imgNaoValidado"));
    imgTroca = new QLabel(QStringLiteral("TROCA / DEVOLUÇÃO"), resumo);
    imgTroca->setObjectName(QStringLiteral("imgTroca"));
    imagens->addWidget(imgValidado);
    imagens->addWidget(imgNaoValidado);
    imagens->addWidget(imgTroca);
    topoResumo->addLayout(imagens);
    auto* valores = new QGridLayout;
    // Gross and net on the first line, discount and surcharge on the second.
    auto totalResumo = [&](int linha, int coluna, QLabel*& titulo, const QString& caption, const char* nomeTitulo, QLabel*& valor,
                           const char* nome) {
        // The caption and value labels come back through references to pointers, which lets one
        // helper fill different members. Captions that never change again pass the local titulo
        // and no object name, while those of discount and surcharge are kept because mostraTotais
        // rewrites them with the rate.
        titulo = new QLabel(caption, resumo);
        if (nomeTitulo) titulo->setObjectName(QString::fromLatin1(nomeTitulo));
        valor = new QLabel(QStringLiteral("R$ 0,00"), resumo);
        valor->setObjectName(QString::fromLatin1(nome));
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valores->addWidget(titulo, linha, 2 * coluna);
        valores->addWidget(valor, linha, 2 * coluna + 1);
    };
    QLabel* titulo = nullptr;
    totalResumo(0, 0, titulo, QStringLiteral("Total Bruto:"), nullptr, lblSubTotal, "lblSubTotal");
    totalResumo(1, 0, lblDescrDesc, QStringLiteral("Desconto : 0,000%"), "lblDescrDesc", lblDesconto, "lblDesconto");
    totalResumo(1, 1, lblDescrAcresc, QStringLiteral("Acréscimo : 0,000%"), "lblDescrAcresc", lblAcrescimo, "lblAcrescimo");
    totalResumo(0, 1, titulo, QStringLiteral("Total Líquido:"), nullptr, lblValorTotal, "lblValorTotal");
    QFont destaque = lblValorTotal->font();
    destaque.setBold(true);
    lblValorTotal->setFont(destaque);
    // After this last call titulo points to the caption "Troco :", and the two lines below hide
    // that caption and its value. Another totalResumo call with titulo placed in between would
    // make them hide the wrong caption.
    totalResumo(2, 0, titulo, QStringLiteral("Troco :"), nullptr, lblTroco, "lblTroco");
    titulo->setVisible(false);
    lblTroco->setVisible(false);
    topoResumo->addLayout(valores, 1);
    rl->addLayout(topoResumo);
    sbFecharCupom = botaoEstado(QStringLiteral("Fechar Cupom - F12"), "sbFecharCupom", resumo);
    sbReabrirCupom = botaoEstado(QStringLiteral("Reabrir Cupom - F12"), "sbReabrirCupom", resumo);
    sbDescAcresc = botaoEstado(QStringLiteral("Desconto / Acréscimo - F11"), "sbDescAcresc", resumo);
    sbImportaConsignado = botaoEstado(QStringLiteral("Importa Consignado  - F9"), "sbImportaConsignado", resumo);
    sbEmitirNFCe = botaoEstado(QStringLiteral("Emitir NFC-e - F8"), "sbEmitirNFCe", resumo);
    sbEmitirNFe = botaoEstado(QStringLiteral("Emitir NF-e - F10"), "sbEmitirNFe", resumo);
    auto* estados = new QGridLayout;
    int n = 0;
    for (QPushButton* b : {sbFecharCupom, sbReabrirCupom, sbDescAcresc, sbImportaConsignado, sbEmitirNFCe, sbEmitirNFe}) {
        // Three buttons to a row: the fifth one (n = 4) lands in row 1, column 1. The close and
        // reopen buttons have neighbouring cells, and AtualizarBotoesCupom shows one of the two at
        // a time.
        estados->addWidget(b, n / 3, n % 3);
        ++n;
    }
    rl->addLayout(estados);
    pnlDados = new QFrame(resumo);
    pnlDados->setObjectName(QStringLiteral("pnlDados"));
    auto* pd = new QFormLayout(pnlDados);
    pd->setContentsMargins(0, 0, 0, 0);
    lblTotalTroca = new QLabel(QStringLiteral("Troca / Devoluções :"), pnlDados);
    edtTotalTroca = new TDBEdit(ds, QStringLiteral("TOTALTROCA"), pnlDados);
    edtTotalTroca->setObjectName(QStringLiteral("edtTotalTroca"));
    edtTotalTroca->setReadOnly(true);
    pd->addRow(lblTotalTroca, edtTotalTroca);
    rl->addWidget(pnlDados);
    GridPagamentos = new QTableView(resumo);
    GridPagamentos->setObjectName(QStringLiteral("GridPagamentos"));
    GridPagamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridPagamentos->setMaximumHeight(110);
    GridPagamentos->setMinimumHeight(60);
    BindGrid(GridPagamentos, DMClient->cdsCupomPagamento);
    historico_cliente::ColunasFixas(GridPagamentos, DMClient->cdsCupomPagamento,
                                    {{"lookTipoPagamento", "Tipo de Pagamento"}, {"VALOR", "Valor"}});
    pesquisa_vendas::TitulosInteiros(GridPagamentos);
    rl->addWidget(GridPagamentos);
    meio->addWidget(resumo, 1);
    dados->addLayout(meio, 1);

    // The fiscal document's buttons.
    auto* nfe = new QHBoxLayout;
    bbReimprimirDANFE = new QPushButton(QStringLiteral("Visualizar DANFE"), tshCadastroExtra);
    bbReimprimirDANFE->setObjectName(QStringLiteral("bbReimprimirDANFE"));
    bbCancelarNFe = new QPushButton(QStringLiteral("Cancelar NF-e"), tshCadastroExtra);
    bbCancelarNFe->setObjectName(QStringLiteral("bbCancelarNFe"));
    bbInutilizarNFe = new QPushButton(QStringLiteral("Inutilizar NF-e"), tshCadastroExtra);
    bbInutilizarNFe->setObjectName(QStringLiteral("bbInutilizarNFe"));
    bbPreVisualizarNFe = new QPushButton(QStringLiteral("Pré Visualizar NFe"), tshCadastroExtra);
    bbPreVisualizarNFe->setObjectName(QStringLiteral("bbPreVisualizarNFe"));
    bbVerificarNFe = new QPushButton(QStringLiteral("Verificar NF-e"), tshCadastroExtra);
    bbVerificarNFe->setObjectName(QStringLiteral("bbVerificarNFe"));
    bbEmitirContingencia = new QPushButton(QStringLiteral("Emitir NF-e Contingência"), tshCadastroExtra);
    bbEmitirContingencia->setObjectName(QStringLiteral("bbEmitirContingencia"));
    bbFuncoesAdmin = new QPushButton(QStringLiteral("Funções Admin da NFe"), tshCadastroExtra);
    bbFuncoesAdmin->setObjectName(QStringLiteral("bbFuncoesAdmin"));
    for (QPushButton* b : {bbReimprimirDANFE, bbCancelarNFe, bbInutilizarNFe, bbPreVisualizarNFe, bbVerificarNFe,
                           bbEmitirContingencia, bbFuncoesAdmin})
        nfe->addWidget(b);
    nfe->addStretch();
    dados->addLayout(nfe);
    PopupSeqNFE = new QMenu(this);
    PopupSeqNFE->setObjectName(QStringLiteral("PopupSeqNFE"));
    connect(PopupSeqNFE->addAction(QStringLiteral("Ajustar número dessa NF-e (Será o próximo valor da sequência)")),
            &QAction::triggered, this, [this] { RunHandler([this] { acaoFiscal(AcoesFiscaisCupom::kAjustarNumero); }); });
    PopupMenuExplicacao = new QMenu(this);
    PopupMenuExplicacao->setObjectName(QStringLiteral("PopupMenuExplicacao"));
    connect(PopupMenuExplicacao->addAction(QStringLiteral("Importar Explicação da CFOP")), &QAction::triggered, this,
            [this] { RunHandler([this] { acaoFiscal(AcoesFiscaisCupom::kImportarExplicacaoCFOP); }); });
    connect(bbFuncoesAdmin, &QPushButton::clicked, this, [this] { PopupSeqNFE->popup(QCursor::pos()); });

    // "Contas à Receber": the instalments, their edit panel and payments (montaAbaParcelas)
    // under the marking buttons of the bank slips.
    auto* abaRec = new QVBoxLayout(tshHistorio);
    auto* rec = new QHBoxLayout;
    abaRec->addLayout(rec);
    bbMarcarTodos = new QPushButton(QStringLiteral("Marcar Todos"), tshHistorio);
    bbDesmarcarTodos = new QPushButton(QStringLiteral("Desmarcar Todos"), tshHistorio);
    bbInverterSelecao = new QPushButton(QStringLiteral("Inverter Seleção"), tshHistorio);
    for (QPushButton* b : {bbMarcarTodos, bbDesmarcarTodos, bbInverterSelecao}) {
        // The marking buttons stay disabled until abaMudou has loaded the receivables tab and
        // found instalments to mark.
        b->setEnabled(false);
        rec->addWidget(b);
    }
    montaAbaParcelas(abaRec, rec);
    // "Informações Adicionais NFe": the freight.
    auto* inf = new QFormLayout(tshInfoAdicionais);
    cBoxModelFrete = new QComboBox(tshInfoAdicionais);
    cBoxModelFrete->setObjectName(QStringLiteral("cBoxModelFrete"));
    // Each entry carries the freight code as its data, and the code is not the position: "Sem
    // Frete" is entry 3 but has code 9. Store and look up the data, never the index.
    cBoxModelFrete->addItem(QStringLiteral("Por Conta do Emitente"), 0);
    cBoxModelFrete->addItem(QStringLiteral("Por Conta do Destinatário/Remetente"), 1);
    cBoxModelFrete->addItem(QStringLiteral("Por Conta de Terceiros"), 2);
    cBoxModelFrete->addItem(QStringLiteral("Sem Frete"), 9);
    // With -1 nothing is chosen, which is also how mostraFrete shows a receipt with no freight
    // type.
    cBoxModelFrete->setCurrentIndex(-1);
    inf->addRow(QStringLiteral("Frete :"), cBoxModelFrete);
    // The choice goes into the receipt at once, so that the combo always shows the receipt's.
    connect(cBoxModelFrete, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        // activated comes only from a choice by the user, not from setCurrentIndex, so showing a
        // receipt's freight does not write it back. Outside insert or edit the choice is not
        // stored.
        if (editando(cupom()) && i >= 0) define(cupom(), "TIPO_FRETE", cBoxModelFrete->itemData(i));
    });
    // The page's row: the correction letters' panel, which the fiscal folder builds, then the
    // referenced receipts.
    new QHBoxLayout(tshTotais);
    // This has to come before the ligaFiscal calls further down, because they connect the buttons
    // of the correction letters' panel, such as BtnInserirCCe, and that panel is built by this
    // action.
    acaoFiscal(AcoesFiscaisCupom::kMontaCartaCorrecao);
    montaReferenciados();

    // The form's own actions and keys.
    ac_reimpressao = new QAction(QStringLiteral("Reimprimir"), this);
    ac_reimpressao->setObjectName(QStringLiteral("ac_reimpressao"));
    ac_GerarNFe = new QAction(QStringLiteral("Gerar NF-e"), this);
    ac_GerarNFe->setObjectName(QStringLiteral("ac_GerarNFe"));
    addAction(ac_GerarNFe);
    BarraFerramentas->insertAction(ac_sair, ac_reimpressao);
    // A toolbar makes the button of an action when the action is inserted, so it can be asked for
    // only after the insertion above; before that the result would be null.
    btnAuxiliar = qobject_cast<QToolButton*>(BarraFerramentas->widgetForAction(ac_reimpressao));

    auto liga = [this](QAbstractButton* b, void (TfNFCupom::*h)()) { documento_venda::Liga(this, b, h); };
    liga(sbFecharCupom, &TfNFCupom::FecharCupom);
    liga(sbReabrirCupom, &TfNFCupom::ReabrirCupom);
    liga(sbDescAcresc, &TfNFCupom::sbDescAcrescClick);
    liga(sbImportaConsignado, &TfNFCupom::ImportarConsignado);
    // The fiscal buttons run the fiscal folder's actions by name.
    auto ligaFiscal = [this](QAbstractButton* b, const QString& acao) {
        // The action name is captured by copy because the click comes long after montaCadastro has
        // returned. The form is passed in by Liga, so the lambda needs no pointer of its own.
        documento_venda::Liga(this, b, [acao](TfNFCupom& f) { f.acaoFiscal(acao); });
    };
    namespace af = AcoesFiscaisCupom;
    ligaFiscal(sbEmitirNFCe, af::kEmitirNFCe);
    ligaFiscal(sbEmitirNFe, af::kEmitirNFe);
    ligaFiscal(bbEmitirContingencia, af::kEmitirContingencia);
    ligaFiscal(bbPreVisualizarNFe, af::kPreVisualizar);
    ligaFiscal(bbVerificarNFe, af::kVerificar);
    ligaFiscal(bbReimprimirDANFE, af::kVisualizarDANFE);
    ligaFiscal(bbCancelarNFe, af::kCancelar);
    ligaFiscal(bbInutilizarNFe, af::kInutilizar);
    ligaFiscal(BtnInserirCCe, af::kInserirCCe);
    ligaFiscal(btnAlterarCCe, af::kAlterarCCe);
    ligaFiscal(btnExcluirCCe, af::kExcluirCCe);
    ligaFiscal(sbSalvarCCe, af::kSalvarCCe);
    ligaFiscal(sbCancelarCCe, af::kCancelarCCe);
    ligaFiscal(ebEnviarCCe, af::kEnviarCCe);
    ligaFiscal(bbVisualizarCCe, af::kVisualizarCCe);
    connect(ac_GerarNFe, &QAction::triggered, this, [this] { RunHandler([this] { acaoFiscal(af::kGerarTXT); }); });
    // The export menu belongs to the base and may be absent. Its entries are then not made here,
    // and the two actions assigned below must not be taken for granted elsewhere.
    if (PopupMenuExportar) {
        connect(PopupMenuExportar->addAction(QStringLiteral("Gerar NF-e em texto Integração")), &QAction::triggered, this,
                [this] { RunHandler([this] { acaoFiscal(af::kGerarTXT); }); });
        ac_GerarTextoVariasNotas = PopupMenuExportar->addAction(QStringLiteral("Gerar NF-e em texto Várias Notas"));
        connect(ac_GerarTextoVariasNotas, &QAction::triggered, this,
                [this] { RunHandler([this] { acaoFiscal(af::kGerarTextoVariasNotas); }); });
        ac_ImportarXMLNFe = PopupMenuExportar->addAction(QStringLiteral("Importar XML/TXT NF-e"));
        connect(ac_ImportarXMLNFe, &QAction::triggered, this, [this] { RunHandler([this] { acaoFiscal(af::kImportarXML); }); });
    }
    liga(bbLocalizaCliente, &TfNFCupom::bbLocalizaClienteClick);
    liga(sbAnaliseCliente, &TfNFCupom::sbAnaliseClienteClick);
    connect(ac_reimpressao, &QAction::triggered, this, [this] { RunHandler([this] { Reimprimir(); }); });
    connect(DBEditIDCliente, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { DBEditIDClienteKeyPress(); }); });
    connect(edtNumOrcamento, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter and also when the box loses the focus. The focus goes on
        // to the bar code box only while a receipt is being entered and that box is on screen.
        if (pnlDados->isEnabled() && edtCodBarra->isVisible()) edtCodBarra->setFocus();
    });
    connect(edtTotalTroca, &QLineEdit::editingFinished, this, [this] {
        // The box can be written only between the start of an entry or edit and travaEdicao. The
        // test keeps the exchange routine from running when the focus merely passes through the
        // box while browsing.
        if (!edtTotalTroca->isReadOnly()) RunHandler([this] { Funcao_da_Troca_Devolucao(); });
    });
    connect(rgFinalidade, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        // The entry is recognised by its caption, so the text must stay equal to the one given
        // when the combo was filled. mostraTipoComplemento applies the same rule from the stored
        // value "2" when a receipt is loaded.
        const bool comp = rgFinalidade->itemText(i) == QLatin1String("NF-e Complementar");
        lblTipoComplemento->setVisible(comp);
        cbTipoComplemento->setVisible(comp);
    });
    // Connected at the end, when all the tabs and their controls exist. The tab changes made by
    // FormCreateCupom come after this and already pass through abaMudou.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int i) { RunHandler([this, i] { abaMudou(i); }); });
}

// Sets the state the page has before its first display: what the mode and the commercial view
// hide, today's list, and locked entry panels. FormShow repeats the parts that depend on settings
// or on lookups read later.
void TfNFCupom::FormCreateCupom()
{
    // 1. Exchange mode: no payment form.
    if (!ModoVenda()) {
        dblFormaPagamento->setVisible(false);
        lblFormaPagamento->setVisible(false);
        lblTaxasFormaPagamento->setVisible(false);
    }
    // 2. The commercial view hides the margin.
    if (DMClient->bVisao_Comercial) {
        lblMargem->setVisible(false);
        LMargem->setVisible(false);
    }
    // 3. Today's receipts of the company and mode.
    const QDate hoje = Clock::Today();
    dtpInicio->setDate(hoje);
    dtpFinal->setDate(hoje);
    // This first list uses the filter boxes as they were built. FormShow lists again once the
    // salesperson filter has been filled.
    listaPeriodo(hoje, hoje);
    // 5. The auxiliary button reprints; the receipt's panels wait for a new or edited receipt.
    ac_reimpressao->setEnabled(false);
    ac_reimpressao->setVisible(true);
    PaginaExtra->setCurrentWidget(tshHistorio);
    ac_exportacao->setVisible(false);
    // The three panels are locked together here and by travaEdicao, and unlocked together by the
    // new and edit actions. A panel added to the entry must be handled in all four places.
    pnlItens->setEnabled(false);
    gbCabecalho->setEnabled(false);
    pnlDados->setEnabled(false);
    sbDescAcresc->setEnabled(false);
    sbImportaConsignado->setEnabled(false);
    // 6. Today's receipts into the receipt dataset.
    DMClient->SelecionaCupomDia(hoje, hoje, SqlFragment(QStringLiteral(" and TIPO_OPERACAO = ?"), {modo_}));
    // 7. What each mode shows.
    GridPagamentos->setVisible(ModoVenda());
    imgTroca->setVisible(!ModoVenda());
    sbImportaConsignado->setVisible(ModoVenda());
    if (!ModoVenda()) {
        abasDoModo(false);
        lblTotalTroca->setVisible(false);
        edtTotalTroca->setVisible(false);
    }
    lblTipoComplemento->setVisible(false);
    cbTipoComplemento->setVisible(false);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    // The panels above say what can be edited; the sub-tab itself stays usable.
    tshCadastroExtra->setEnabled(true);
}

// Shows or hides the receivables (1) and cheque (2) tabs, which only a sale uses. FormShow and
// ac_salvarExecute apply the mode again after steps that can change the tabs.
void TfNFCupom::abasDoModo(bool mostrar)
{
    PaginaExtra->setTabVisible(1, mostrar);
    PaginaExtra->setTabVisible(2, mostrar);
}

// ====================================================================== display and close

void TfNFCupom::FormShow()
{
    // 1. The issuer's data of the company.
    TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(DMClient->idEmpresa_DM);
    // 3. The settings of this computer.
    const QString ini = iniCaminhos();
    // The printer, tax and terminal settings come from the ini file of this computer, so two
    // machines of one company can differ. They are read again on every display, and a change to
    // the file takes effect the next time the form is shown.
    ModeloImpressora = LerValorIni(ini, QStringLiteral("ConfiguracaoImpressoras"), QStringLiteral("MODELO_ID")).trimmed();
    bImpressoraConfigurada = ModeloImpressora != QLatin1String("0");
    PortaImpressora = LerValorIni(ini, QStringLiteral("ConfiguracaoImpressoras"), QStringLiteral("PORTA")).trimmed();
    // These two are the defaults of a new receipt: the CFOP goes through ac_incluirExecute and
    // defineCfopCliente, the ICMS only through the former. They are kept as text and converted
    // when used.
    ini_ID_ICMS = LerValorIni(ini, QStringLiteral("CupomVenda"), QStringLiteral("ID_ICMS"));
    ini_ID_CFOP = LerValorIni(ini, QStringLiteral("CupomVenda"), QStringLiteral("ID_CFOP"));
    bDuasViasNaoFiscal = LerValorIni(ini, QStringLiteral("CupomVenda"), QStringLiteral("2ViasNaoFiscal")) == QLatin1String("SIM");
    // 4. Inherited display; 2. the twelve entries of the search-field list.
    TfFormBase::FormShow();
    // The list is replaced after the inherited display, so that the entries of this page are the
    // ones that remain. They must come from CamposPesquisa, because rodaPesquisa turns the chosen
    // caption into a column with ColunaDoCampo.
    cbxCampos->clear();
    cbxCampos->addItems(rot::CamposPesquisa());
    cbxCampos->setCurrentIndex(1);
    // 5. The lookups, fresh.
    for (TClientDataSet* d : {DMClient->DataSet(QStringLiteral("cdsICMS")), DMClient->cdsCFOP, DMClient->cdsConfiguracoesGerais,
                              DMClient->cdsTipoPagamento}) {
        // cdsICMS is looked up by name and may not be found, in which case it is skipped.
        if (!d) continue;
        // The datasets are shared with other forms, so a filter one of them left on is switched
        // off before the lists are read here.
        d->SetFiltered(false);
        if (!d->Active()) {
            // Each dataset has its own try, so one that cannot be opened is reported and the
            // others are still opened.
            try {
                d->Open();
            } catch (const EKorva& e) {
                TDMClientBase::MostraErroSQL(d->Name(), e.message());
            }
        }
    }
    DMClient->LocalizaTransportadorasAtivas();
    // 6. The payment forms of receipts: every company's when the setting says so.
    SqlFragment formas(QStringLiteral(" and coalesce(TIPONOTA, '') <> ? and coalesce(ATIVO, 'S') = ?"),
                       {QStringLiteral("S"), QStringLiteral("S")});
    DMClient->SelectFormaPagamento(formas, ConfigGerais::FormasPagamentoDeTodasEmpresas());
    // A new receipt takes the form at the list's current row: put it on the cash form, which the
    // order by description may leave behind "30/60/90".
    PoeNaFormaAVista(*DMClient->cdsFormaPagamento);
    // 7. The active salespeople of the company.
    documento_venda::PreencheFiltroVendedor(cboxFiltroVendedor, ListarCampoVendedor);
    // The combos are filled again only now, after the queries above have renewed the rows behind
    // them.
    dblID_Vendedor->ReloadList();
    dblFormaPagamento->ReloadList();
    // 8.
    BringApplicationToFront();
    MostrarBarraConsulta();
    // 9.
    if (!ModoVenda()) {
        abasDoModo(false);
        lblTituloQtdCupons->setText(QStringLiteral("Quantidade de Trocas :"));
        lblTituloQtdNaoFechados->setText(QStringLiteral("Quantidade de Trocas Não Fechados :"));
    }
    // 10.
    bSAT = LerValorIni(ini, QStringLiteral("SAT"), QStringLiteral("USAR_NA_MAQUINA")) == QLatin1String("SIM");
    // 11.
    if (!ModoVenda()) {
        // In exchange mode the two buttons are hidden before AtualizarBotoesCupom runs, and that
        // method shows them again only for a sale.
        sbEmitirNFCe->setVisible(false);
        sbEmitirNFe->setVisible(false);
    }
    // 12.
    listaPeriodo(dtpInicio->date(), dtpFinal->date());
    // 13.
    DMClient->SelecionaListaCFOP();
    dblID_CFOP->ReloadList();
    // The Difal tab starts hidden and appears only when aplicaCliente or CarregarDadosCliente
    // finds a client that needs it.
    PaginaExtra->setTabVisible(5, false);
    // Comes last, because it sets buttons and the status column from the settings and the current
    // receipt, and so has to see everything chosen above.
    AtualizarBotoesCupom();
}

// Drops a receipt still being inserted, lets the base close, and then renews the shared lookups if
// this page changed anything. The checks on DMClient keep the method usable when the data module
// is already gone.
void TfNFCupom::FormClose()
{
    TProgressGuard fechando(TProgressGuard::Janela::Fechar, QString(), this);
    Clock::Pausa(200);
    // The flag is copied before the inherited close, so that the test further down does not depend
    // on what the base does with it.
    const bool alterou = bTela_Sofreu_Alteracoes;
    // Leaving the form over a new receipt drops it as Cancel does, reserved number included.
    if (DMClient && cupom().State() == TDataSetState::dsInsert) {
        DevolveNumeroReservado();
        cupom().Cancel();
    }
    TfFormBase::FormClose();
    if (alterou && DMClient) {
        MostrarBarraCadastro();
        // The lookups other forms read, fresh.
        for (TClientDataSet* d : {DMClient->DataSet(QStringLiteral("cdsICMS")), DMClient->cdsTransportadora, DMClient->cdsCFOP,
                                  DMClient->cdsConfiguracoesGerais, DMClient->cdsTipoPagamento}) {
            if (!d) continue;
            try {
                // Closing and opening makes the dataset read its rows again; opening alone would
                // do nothing on one that is already open.
                d->Close();
                d->Open();
            } catch (const EKorva&) {
                // Opened again on their next use.
            }
        }
    }
}

// ====================================================================== keys

void TfNFCupom::FormKeyDown(int key)
{
    // F8 to F12 act only while the receipt is being entered or edited.
    if (key < Qt::Key_F8 || key > Qt::Key_F12 || !editando(cupom())) return;
    // The keys call the handlers without looking at whether the matching button is enabled or
    // visible. A rule that must hold for both has to be inside the handler, as the VALIDADO test
    // in sbDescAcrescClick is.
    switch (key) {
    case Qt::Key_F8: acaoFiscal(AcoesFiscaisCupom::kEmitirNFCe); break;
    case Qt::Key_F9: ImportarConsignado(); break;
    case Qt::Key_F10: acaoFiscal(AcoesFiscaisCupom::kEmitirNFe); break;
    case Qt::Key_F11: sbDescAcrescClick(); break;
    case Qt::Key_F12: FecharCupom(); break;
    default: break;
    }
}

// ====================================================================== toolbar layouts

void TfNFCupom::mostraBotoesComDireitos()
{
    // The buttons of the toolbar, as the user's rights allow them.
    ac_incluir->setVisible(NivelIncluir);
    // Only the visibility follows the rights; whether an action is enabled is decided elsewhere,
    // as with ac_reimpressao in AtualizarBotoesCupom. A method that hides buttons, such as
    // MostrarBarraAbas, is undone by calling one of the two layouts that end here.
    ac_alterar->setVisible(NivelAlterar);
    ac_excluir->setVisible(NivelExcluir);
    ac_visualizar->setVisible(NivelConsultar);
    ac_imprimir->setVisible(NivelImprimir);
    for (QAction* a : {ac_cancelar, ac_salvar, ac_exportacao, ac_reimpressao}) a->setVisible(true);
}

void TfNFCupom::MostrarBarraCadastro()
{
    // The receipt layout takes away the row navigation and leaves the record actions. It is set
    // whenever the receipt tab is shown or a receipt is opened.
    for (QAction* a : {ac_nav_primeiro, ac_nav_anterior, ac_nav_proximo, ac_nav_ultimo}) {
        a->setText(QString());
        a->setVisible(false);
    }
    mostraBotoesComDireitos();
}

void TfNFCupom::MostrarBarraConsulta()
{
    // The search layout is the one that shows the navigation actions, because they move the row of
    // the list.
    for (QAction* a : {ac_nav_primeiro, ac_nav_anterior, ac_nav_proximo, ac_nav_ultimo}) {
        a->setText(QString());
        a->setVisible(true);
    }
    mostraBotoesComDireitos();
}

void TfNFCupom::MostrarBarraAbas()
{
    ac_nav_anterior->setText(QStringLiteral("Anterior"));
    ac_nav_proximo->setText(QStringLiteral("Próximo"));
    ac_nav_primeiro->setText(QStringLiteral("Primeiro"));
    ac_nav_ultimo->setText(QStringLiteral("Último"));
    for (QAction* a : {ac_nav_primeiro, ac_nav_anterior, ac_nav_proximo, ac_nav_ultimo}) a->setVisible(false);
    // The secondary tabs leave just the view action, and only with the right to consult. Going
    // back to the receipt tab makes abaMudou call MostrarBarraCadastro, which brings the others
    // back.
    for (QAction* a : {ac_incluir, ac_alterar, ac_excluir, ac_cancelar, ac_salvar, ac_imprimir, ac_exportacao, ac_reimpressao})
        a->setVisible(false);
    ac_visualizar->setVisible(NivelConsultar);
}

// ====================================================================== button states

void TfNFCupom::AtualizarBotoesCupom()
{
    // Works in three steps that overrule one another: the closed state of the receipt, then the
    // company's fiscal settings with the fiscal status, and finally the ban on issuing an open
    // receipt. Keep that order, since the middle step enables buttons without looking at VALIDADO.
    // Run it after each change of the current receipt, because it reads the record directly.
    TClientDataSet& ds = cupom();
    const QString validado = texto(ds, "VALIDADO").trimmed();
    const QString situacao = texto(ds, "NFE_SITUACAO").trimmed();
    const bool venda = ModoVenda();
    const bool fechado = validado == QLatin1String("S");
    // 1. By the closed state.
    imgValidado->setVisible(fechado);
    imgNaoValidado->setVisible(!fechado);
    ac_reimpressao->setEnabled(fechado);
    sbFecharCupom->setVisible(!fechado);
    sbReabrirCupom->setVisible(fechado);
    sbEmitirNFCe->setEnabled(fechado && venda);
    sbEmitirNFe->setEnabled(fechado && venda);
    // 2. By the NF-e settings and the fiscal status.
    TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    // GridExportacao is declared more generally, so it is cast first; when it is not a table view,
    // or the list is closed, the status column is simply left alone.
    QTableView* grid = qobject_cast<QTableView*>(GridExportacao);
    auto colunaStatus = [&](bool mostrar) {
        if (!grid || !lista().Active()) return;
        if (auto* m = qobject_cast<TDataSetTableModel*>(grid->model())) {
            for (int c = 0; c < m->columnCount(); ++c) {
                const int f = m->FieldIndexOfColumn(c);
                if (f >= 0 && lista().Fields(f).FieldName() == QLatin1String("xStatusNFe")) grid->setColumnHidden(c, !mostrar);
            }
        }
    };
    auto filtroStatus = [&](bool mostrar) {
        lblFiltroSEFAZ->setVisible(mostrar);
        cboxFiltroSEFAZ->setVisible(mostrar);
        colunaStatus(mostrar);
    };
    // With both settings on "S" the NFC-e branch wins and the NF-e branch is not looked at. A
    // status other than D or A changes nothing here, so the buttons keep what step 1 gave them: a
    // closed sale with status R can still be issued.
    if (cfg->Emit_Usar_NFCe == QLatin1String("S")) {
        filtroStatus(true);
        if (venda) sbEmitirNFCe->setVisible(true);
        // A denied NFC-e's number is spent at the authority: nothing more is emitted for it.
        if (situacao == QLatin1String("D")) sbEmitirNFCe->setEnabled(false);
        if (situacao == QLatin1String("A")) {
            sbEmitirNFCe->setEnabled(false);
            bbReimprimirDANFE->setEnabled(true);
            bbCancelarNFe->setEnabled(true);
            bbCancelarNFe->setText(QStringLiteral("Cancelar NFC-e"));
        }
    } else if (cfg->Emit_Usar_NFe_Direto == QLatin1String("S")) {
        // This branch treats the document as an NF-e and hides the NFC-e button. Statuses it does
        // not name, such as X and L, leave the issue buttons as step 1 set them.
        filtroStatus(true);
        sbEmitirNFCe->setVisible(false);
        if (venda) sbEmitirNFe->setVisible(true);
        auto emissao = [&](bool on) {
            sbEmitirNFCe->setEnabled(on);
            sbEmitirNFe->setEnabled(on);
        };
        if (situacao == QLatin1String("D") || situacao == QLatin1String("R")) {
            bbReimprimirDANFE->setEnabled(false);
            bbCancelarNFe->setEnabled(false);
            bbInutilizarNFe->setEnabled(false);
            // A rejected note is emitted again; a denied one's number is spent at the authority.
            const bool denegada = situacao == QLatin1String("D");
            // For a closed sale, status R enables issuing again while the DANFE, cancel and void
            // buttons are off; status D disables issuing, and the preview and contingency buttons
            // below as well.
            if (venda) emissao(!denegada);
            if (denegada) {
                bbPreVisualizarNFe->setEnabled(false);
                bbEmitirContingencia->setEnabled(false);
            }
        } else if (situacao == QLatin1String("E") || situacao == QLatin1String("I")) {
            if (venda) {
                bbReimprimirDANFE->setEnabled(false);
                bbCancelarNFe->setEnabled(false);
                emissao(true);
            }
        } else if (situacao == QLatin1String("A")) {
            // Once authorised, the document can be viewed or cancelled, and everything that would
            // issue or void it again is disabled.
            bbReimprimirDANFE->setEnabled(true);
            bbCancelarNFe->setEnabled(true);
            emissao(false);
            bbPreVisualizarNFe->setEnabled(false);
            bbInutilizarNFe->setEnabled(false);
        } else if (situacao == QLatin1String("C") || situacao == QLatin1String("N")) {
            bbReimprimirDANFE->setEnabled(false);
            bbCancelarNFe->setEnabled(false);
            emissao(false);
            bbPreVisualizarNFe->setEnabled(false);
            bbInutilizarNFe->setEnabled(false);
            // A voided number allows even less than a cancelled note: verification and contingency
            // are switched off too.
            if (situacao == QLatin1String("N")) {
                bbVerificarNFe->setEnabled(false);
                bbEmitirContingencia->setEnabled(false);
            }
        }
    } else {
        filtroStatus(false);
        sbEmitirNFCe->setVisible(false);
        sbEmitirNFe->setVisible(false);
    }
    // 3. An open receipt is never issued.
    if (validado == QLatin1String("N") || validado.isEmpty()) {
        // This overrules step 2. For an open sale with status "E" under the NF-e setting, step 2
        // has just enabled both buttons, and these lines disable them again. An empty VALIDADO
        // counts as open.
        sbEmitirNFCe->setEnabled(false);
        sbEmitirNFe->setEnabled(false);
    }
}

// ====================================================================== search

void TfNFCupom::rgTipoPesquisaClick()
{
    // Swaps the two sets of search controls and runs no query; the list changes only when the
    // search is started.
    const bool periodo = rbPeriodo->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblPeriodo, lblPeriodoA, dtpInicio, dtpFinal}) w->setVisible(periodo);
    for (QWidget* w : std::initializer_list<QWidget*>{cbxCampos, cboxTipoConsulta, edtPesquisa, lblCampos, lblTipoConsulta,
                                                      lblPesquisa})
        w->setVisible(!periodo);
}

void TfNFCupom::listaPeriodo(const QDate& inicio, const QDate& fim)
{
    // Lists a given period with the filters now set, whatever kind of search is chosen on the
    // page. rodaPesquisa follows the user's choice instead; both build the same filters, so a new
    // filter has to be added to both.
    rot::Filtros f;
    f.situacaoFechado = cboxFiltro->currentIndex();
    const int v = cboxFiltroVendedor->currentIndex();
    // ListarCampoVendedor runs parallel to the entries of the combo: entry 2 takes element 2. The
    // first entry, no selection (-1) and a position beyond the list all give 0, so the element is
    // read only at a valid index.
    f.idVendedor = v > 0 && v < int(ListarCampoVendedor.size()) ? ListarCampoVendedor[size_t(v)] : 0;
    f.modo = modo_;
    f.situacaoSefaz = rot::SituacaoDoFiltro(cboxFiltroSEFAZ->currentText());
    f.idEmpresa = DMClient->idEmpresa_DM;
    f.canceladosNoPDV = cbCancelado->isChecked();
    DMClient->RelCupom(inicio, fim, rot::CondicaoFiltros(f), true);
    TotalizarListaCupons();
}

void TfNFCupom::rodaPesquisa()
{
    // 1-3. The column, the field condition and the filters.
    rot::Filtros f;
    f.situacaoFechado = cboxFiltro->currentIndex();
    const int v = cboxFiltroVendedor->currentIndex();
    f.idVendedor = v > 0 && v < int(ListarCampoVendedor.size()) ? ListarCampoVendedor[size_t(v)] : 0;
    f.modo = modo_;
    f.situacaoSefaz = rot::SituacaoDoFiltro(cboxFiltroSEFAZ->currentText());
    f.idEmpresa = DMClient->idEmpresa_DM;
    f.canceladosNoPDV = cbCancelado->isChecked();
    const SqlFragment filtros = rot::CondicaoFiltros(f);
    // 4.
    Espera espera(100);
    if (rbPeriodo->isChecked()) {
        // 5. The period.
        if (!documento_venda::PeriodoValido(dtpInicio, dtpFinal)) return;
        DMClient->RelCupom(dtpInicio->date(), dtpFinal->date(), filtros, true);
    } else {
        // The caption chosen is translated into a column name first; the typed text is used only
        // if that gives a column.
        const QString coluna = rot::ColunaDoCampo(cbxCampos->currentText());
        // The fragment stays empty when there is no column or nothing was typed, and the search is
        // then narrowed by the filters alone. The kind of query is limited to 0 to 2, so a combo
        // with no selection (-1) counts as the first kind.
        SqlFragment campo;
        if (!coluna.isEmpty() && !edtPesquisa->text().isEmpty())
            campo = rot::CondicaoCampo(coluna, rot::TipoConsulta(qBound(0, cboxTipoConsulta->currentIndex(), 2)),
                                       edtPesquisa->text());
        // A field search passes no dates and false, where a period search passes both dates and
        // true. The fragments carry their values beside the question marks, so they are joined
        // with + and not by pasting text together.
        DMClient->RelCupom(QDate(), QDate(), campo + filtros, false);
    }
    // 6.
    TotalizarListaCupons();
}

void TfNFCupom::bbLocalizarClick() { rodaPesquisa(); }

void TfNFCupom::FiltrarCupomPorID() { documento_venda::FiltraPorNumero(lista(), edtFiltroID, QStringLiteral("IDCUPOM")); }

void TfNFCupom::sbFiltraIDClick() { FiltrarCupomPorID(); }

int TfNFCupom::NumeroCupomPesquisa() const
{
    // The number comes from the current row of the search list, not from the receipt on the page.
    // The loading methods start from it, so the list must stand on the wanted row before they are
    // called.
    return documento_venda::NumeroAtual(lista(), QStringLiteral("IDCUPOM"));
}

// ====================================================================== totals

void TfNFCupom::mostraFrete()
{
    const QString frete = texto(cupom(), "TIPO_FRETE").trimmed();
    // The signals are held back so that showing the stored freight is not taken for a new choice.
    const QSignalBlocker bloqueio(cBoxModelFrete);
    // The stored text is matched against the code and not the position: "9" finds entry 3, "Sem
    // Frete". An empty field shows no choice, and so does a code that no entry has, since findData
    // then returns -1.
    cBoxModelFrete->setCurrentIndex(frete.isEmpty() ? -1 : cBoxModelFrete->findData(frete.toInt()));
}

void TfNFCupom::preparaTotais()
{
    // The combo is set from the receipt first because its text is handed to the totals a few lines
    // below; otherwise the freight of the receipt shown before would be used.
    mostraFrete();
    totais_.bModoVenda = ModoVenda();
    // The client's document is taken from the box and not from a field of the record.
    // CarregarDadosCliente or aplicaCliente must therefore have filled it before any total is
    // computed.
    totais_.sCpfCnpjCliente = editCpfCnpj->text();
    totais_.sModalidadeFrete = cBoxModelFrete->currentText();
    TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    totais_.Emit_TipoRegime = cfg->Emit_TipoRegime;
    totais_.Emit_Razao = cfg->Emit_Razao;
    totais_.Emit_UF = cfg->Emit_UF;
    totais_.vValorTrocaUsar = vValorTrocaUsar;
}

void TfNFCupom::mostraTotais()
{
    const TNFCupomTotais& t = totais_;
    // Copies the results into the form's own fields so that the rest of the form can read them
    // without knowing the totals object. They are valid for the receipt last totalled and go stale
    // when another is loaded without a new run.
    vDesconto = t.vDesconto;
    vAcrescimo = t.vAcrescimo;
    porcDesconto = t.porcDesconto;
    porcAcrescimo = t.porcAcrescimo;
    vValorBruto = t.vValorBruto;
    vValorLiquido = t.vValorLiquido;
    vValorBaseICMS = t.vValorBaseICMS;
    vValorICMS = t.vValorICMS;
    vValorBaseICMS_ST = t.vValorBaseICMSST;
    vValorICMS_ST = t.vValorICMSST;
    vValorPIS = t.vValorPIS;
    vValorCOFINS = t.vValorCOFINS;
    vValorIPI = t.vValorIPI;
    const std::pair<QLabel*, const QString*> rotulos[] = {
        {lblSubTotal, &t.lblSubTotal},   {lblDescrDesc, &t.lblDescrDesc}, {lblDesconto, &t.lblDesconto},
        {lblDescrAcresc, &t.lblDescrAcresc}, {lblAcrescimo, &t.lblAcrescimo}, {lblValorTotal, &t.lblValorTotal},
        {lblTroco, &t.lblTroco},         {LSomaPecas, &t.LSomaPecas},     {LMargem, &t.LMargem}};
    // An empty text means that the routine just run did not produce that label, so the label keeps
    // what it shows.
    for (const auto& [rotulo, textoTotal] : rotulos)
        if (!textoTotal->isEmpty()) rotulo->setText(*textoTotal);
}

void TfNFCupom::rodaTotais(const std::function<void(TNFCupomTotais&)>& rotina)
{
    // Without a current receipt nothing is computed, and the labels and fields keep the former
    // values.
    if (!cupom().Active() || cupom().IsEmpty()) return;
    // The five totals methods below share this path: copy the form's inputs in, run the routine,
    // copy the results out. Calling a routine on totais_ directly would work on old inputs and
    // leave the labels unchanged.
    preparaTotais();
    rotina(totais_);
    mostraTotais();
}

void TfNFCupom::SubTotalizaCupomAtual() { rodaTotais([](TNFCupomTotais& t) { t.SubTotalizaCupomAtual(); }); }

void TfNFCupom::AtualizarTotaisCupom() { rodaTotais([](TNFCupomTotais& t) { t.AtualizarTotaisCupom(); }); }

void TfNFCupom::CalcularTributosCupom() { rodaTotais([](TNFCupomTotais& t) { t.CalcularTributosCupom(); }); }

void TfNFCupom::GravarDadosIBPT(int iIDCupom) { rodaTotais([iIDCupom](TNFCupomTotais& t) { t.GravarDadosIBPT(iIDCupom); }); }

void TfNFCupom::AplicarDescontoAcrescimoCupom() { rodaTotais([](TNFCupomTotais& t) { t.AplicarDescontoAcrescimoCupom(); }); }

void TfNFCupom::sbDescAcrescClick()
{
    // The closed state is tested before the required fields, so a closed receipt is refused
    // whatever else it lacks. The F11 key comes through here too.
    if (texto(cupom(), "VALIDADO").trimmed() == QLatin1String("S")) {
        ShowMessage(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
        return;
    }
    if (!VerificarCamposObrigatorios()) return;
    AplicarDescontoAcrescimoCupom();
}

void TfNFCupom::TotalizarListaCupons()
{
    // Computes the figures over all rows of the list and shows them, with the count repeated in
    // the status bar. Call it after each new query. ac_salvarExecute locates its receipt again
    // afterwards and does not count on the list's row being kept.
    const TTotaisListaCupons t = TNFCupomTotais::TotalizarListaCupons(&lista());
    LQuantidade->setText(t.LQuantidade);
    LQuantidadeNaoFechado->setText(t.LQuantidadeNaoFechado);
    LTotalValorBruto->setText(t.LTotalValorBruto);
    LTotalValorLiquido->setText(t.LTotalValorLiquido);
    LTotalValorBrutoNaoFechado->setText(t.LTotalValorBrutoNaoFechado);
    LTotalValorLiquidoNaoFechado->setText(t.LTotalValorLiquidoNaoFechado);
    SetStatusPanel(1, QStringLiteral("Quantidade de Registros : ") + t.LQuantidade);
}

// ====================================================================== loading a receipt

void TfNFCupom::SelecionarDadosPagto_CupomAtual()
{
    // With no current receipt, -1 is used as a number no receipt has, which empties the payment
    // grid instead of leaving the former receipt's payments in it.
    const int id = cupom().Active() && !cupom().IsEmpty() ? cupom().FieldByName(QStringLiteral("IDCUPOM")).AsInteger() : -1;
    DMClient->SelecionaCupomPagamentos(id);
}

void TfNFCupom::mostraTipoComplemento()
{
    const bool comp = texto(cupom(), "FINALIDADE").trimmed() == QLatin1String("2");
    lblTipoComplemento->setVisible(comp);
    cbTipoComplemento->setVisible(comp);
}

void TfNFCupom::carregaCupomDaPesquisa()
{
    const int id = NumeroCupomPesquisa();
    DMClient->SelecionaCupomID(id);
    // From here the order is needed. CarregarDadosCliente reads the client's code from the receipt
    // just selected and fills the CPF/CNPJ box, and SubTotalizaCupomAtual then uses that box and
    // the items. Totals run any earlier would mix this receipt with the one before.
    AtualizarBotoesCupom();
    CarregarDadosCliente();
    DMClient->SelecionaCupomItem(id, DMClient->UsarDescr_Longa_Cupom);
    SubTotalizaCupomAtual();
    SelecionarDadosPagto_CupomAtual();
}

void TfNFCupom::AbrirDadosCupom()
{
    // While a receipt is being entered or edited it is not read again, because the new selection
    // would replace the record holding the unsaved changes; only the toolbar is set.
    if (editando(cupom())) {
        MostrarBarraCadastro();
        return;
    }
    TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Abrindo dados nota"), this);
    MostrarBarraCadastro();
    const int id = NumeroCupomPesquisa();
    espera.SetTexto(QStringLiteral("Abrindo dados nota...\"Info\""));
    DMClient->SelecionaCupomID(id);
    espera.SetTexto(QStringLiteral("Abrindo dados nota...\"Itens\""));
    DMClient->SelecionaCupomItem(id, DMClient->UsarDescr_Longa_Cupom);
    espera.SetTexto(QStringLiteral("Abrindo dados nota...\"Cliente\""));
    AtualizarBotoesCupom();
    CarregarDadosCliente();
    espera.SetTexto(QStringLiteral("Abrindo dados nota...\"Totais\""));
    SubTotalizaCupomAtual();
    SelecionarDadosPagto_CupomAtual();
}

void TfNFCupom::ac_visualizarExecute()
{
    MostrarBarraCadastro();
    // The test holds only on the search page, where an empty list leaves nothing to open. From the
    // receipt page the same action leads back to the search and is let through.
    if (!NaPaginaCadastro() && (!lista().Active() || lista().IsEmpty())) {
        ShowMessage(kNenhumVisualizar);
        return;
    }
    TfFormBase::ac_visualizarExecute();
    tshCadastroExtra->setEnabled(true);
    PaginaExtra->setTabEnabled(0, true);
    // The inherited action has switched pages by now, so this asks for the page arrived at, not
    // the one left. Arriving at the receipt loads it; arriving at the search repeats the query, so
    // that changes made meanwhile appear.
    if (NaPaginaCadastro()) {
        MostrarBarraCadastro();
        PaginaExtra->setTabVisible(0, true);
        AbrirDadosCupom();
    } else {
        MostrarBarraConsulta();
        AtualizarBotoesCupom();
        rodaPesquisa();
    }
    mostraTipoComplemento();
}

void TfNFCupom::GridDblClick()
{
    TfFormBase::GridDblClick();
    if (!lista().Active() || lista().IsEmpty()) {
        ShowMessage(kNenhumVisualizar);
        return;
    }
    // The list's row is used only when a receipt is loaded; otherwise -1 makes the item selection
    // come back empty.
    const int id = cupom().Active() && !cupom().IsEmpty() ? NumeroCupomPesquisa() : -1;
    if (cupom().Active()) cupom().Locate(QStringLiteral("IDCUPOM"), id);
    AtualizarBotoesCupom();
    CarregarDadosCliente();
    DMClient->SelecionaCupomItem(id, DMClient->UsarDescr_Longa_Cupom);
    SubTotalizaCupomAtual();
    mostraTipoComplemento();
}

// Serves the four navigation actions, which differ only in the movement passed in as a pointer to
// a member function. It moves the search list and then reloads what the tab in front shows.
void TfNFCupom::navega(void (TClientDataSet::*mover)())
{
    TClientDataSet& l = lista();
    if (!l.Active()) return;
    (l.*mover)();
    // Only the tab in front decides what is read, which saves queries while stepping through the
    // list. For the receipt tab, the client is loaded before the totals because they use the
    // CPF/CNPJ box.
    QWidget* aba = PaginaExtra->currentWidget();
    const int id = NumeroCupomPesquisa();
    if (aba == tshCadastroExtra) {
        DMClient->SelecionaCupomID(id);
        DMClient->SelecionaCupomItem(id, DMClient->UsarDescr_Longa_Cupom);
        AtualizarBotoesCupom();
        CarregarDadosCliente();
        SubTotalizaCupomAtual();
        SelecionarDadosPagto_CupomAtual();
    } else if (aba == tshHistorio) {
        carregaParcelasEPagamentos();
    } else if (aba == tshCheques) {
        DMClient->SelecionarChequeExterno(
            SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_CLIENTE = ? and NUM_NOTA = ? and coalesce(NUM_OS, 0) = 0 "
                                       "and coalesce(NUM_PEDIDO, 0) = 0"),
                        {DMClient->idEmpresa_DM, DBEditIDCliente->text().toInt(), DBEditIDCupom->text()}),
            SqlFragment(QStringLiteral(" order by VENCIMENTO, VALOR")));
    }
}

void TfNFCupom::ac_nav_primeiroExecute() { navega(&TClientDataSet::First); }
void TfNFCupom::ac_nav_anteriorExecute() { navega(&TClientDataSet::Prior); }
void TfNFCupom::ac_nav_proximoExecute() { navega(&TClientDataSet::Next); }
void TfNFCupom::ac_nav_ultimoExecute() { navega(&TClientDataSet::Last); }

void TfNFCupom::pagConsultaShow()
{
    TfFormBase::pagConsultaShow();
    MostrarBarraConsulta();
}

void TfNFCupom::abaMudou(int index)
{
    QWidget* anterior = PaginaExtra->widget(abaAnterior_);
    // The former tab was taken on the line above, and the new one is remembered at once, so the
    // early returns below cannot leave an old index for the next change.
    abaAnterior_ = index;
    // Leaving the additional information of a closed receipt being edited stores it.
    if (anterior == tshInfoAdicionais && texto(lista(), "VALIDADO").trimmed() == QLatin1String("S") && editando(cupom())) {
        // Three conditions have led here: the tab just left is the additional information, the
        // list's row is closed, and the record is in edit. The date of change is set before Post,
        // which ends the edit locally; only the next call sends the record to the database.
        define(cupom(), "DATA_ALT", Clock::Today());
        cupom().Post();
        cupom().ApplyUpdatesComoLido(0);  // the typed text only over the receipt as read
    }
    QWidget* aba = PaginaExtra->widget(index);
    if (aba == tshCadastroExtra) {
        MostrarBarraCadastro();
    } else if (aba == tshHistorio) {
        // With this flag off, neither the toolbar nor the data of the receivables tab is touched.
        if (!bExec_OnShow_Historico) return;
        MostrarBarraAbas();
        // During entry or edit no instalments are read; the toolbar has already been changed by
        // then.
        if (editando(cupom())) return;
        if (DBEditIDCupom->text().trimmed().isEmpty()) return;
        Espera espera(200);
        const bool ha = carregaParcelasEPagamentos();
        // The answer of the load says whether the receipt has instalments, and the marking buttons
        // follow it.
        for (QPushButton* b : {bbMarcarTodos, bbDesmarcarTodos, bbInverterSelecao}) b->setEnabled(ha);
    } else if (aba == tshCheques) {
        Espera espera(200);
        MostrarBarraAbas();
        // The cheques are chosen by company, client and receipt number together. The two coalesce
        // conditions keep only those whose NUM_OS and NUM_PEDIDO are null or 0, so a cheque that
        // has one of those numbers filled in is left out even if its NUM_NOTA matches.
        DMClient->SelecionarChequeExterno(
            SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_CLIENTE = ? and NUM_NOTA = ? and coalesce(NUM_OS, 0) = 0 "
                                       "and coalesce(NUM_PEDIDO, 0) = 0"),
                        {DMClient->idEmpresa_DM, DBEditIDCliente->text().toInt(), DBEditIDCupom->text()}),
            SqlFragment(QStringLiteral(" order by VENCIMENTO, VALOR")));
    } else if (aba == tshInfoAdicionais) {
        MostrarBarraAbas();
        // The combo is not bound to the dataset, so it has to be set from the receipt each time
        // its tab opens.
        mostraFrete();
        AtualizarBotoesCupom();
    } else if (aba == tshTotais) {
        const int id = DBEditIDCupom->text().toInt();
        DMClient2->SelecionaCupomFiscaisRefPorID(id, DMClient->idEmpresa_DM);
        acaoFiscal(AcoesFiscaisCupom::kCarregarCartasCorrecao);
    } else if (aba == tshDifal) {
        DMClient2->SelecionaCupomItemDifal(DBEditIDCupom->text().toInt(), DMClient->idEmpresa_DM);
    }
}

// ====================================================================== new, edit, cancel, save, delete

QString TfNFCupom::cfopDevolucao()
{
    // The settings are loaded for the current company before the value is read, so a change of
    // company cannot bring in the other one's CFOP.
    ConfigGerais::Carrega(DMClient->idEmpresa_DM);
    const QString c = ConfigGerais::Texto(QStringLiteral("CFOPDEVOLUCAO")).trimmed();
    if (!c.isEmpty()) return c;
    ShowMessage(ComOndeSeDefine(kAvisoCfopDevolucao, QStringLiteral("ac_config_paramgerais"), QStringLiteral("Defina")));
    // The user is warned and the work goes on with this CFOP, so the callers always get a value
    // that is not empty. Each call without the setting shows the message again.
    return QStringLiteral("1.202");
}

void TfNFCupom::travaEdicao()
{
    // The counterpart of the unlocking in ac_incluirExecute and ac_alterarExecute, run by both
    // cancel and save.
    pnlItens->setEnabled(false);
    gbCabecalho->setEnabled(false);
    pnlDados->setEnabled(false);
    sbDescAcresc->setEnabled(false);
    edtTotalTroca->setReadOnly(true);
    // The sub-tab stays usable for browsing (the base form disables it after an edit).
    tshCadastroExtra->setEnabled(true);
}

// Starts a new receipt: clears what the former one left, lets the base insert the record, unlocks
// the panels, writes the defaults and reserves a number if the settings ask for it. The defaults
// come after the inherited call because there must be a record in insert state to receive them.
void TfNFCupom::ac_incluirExecute()
{
    // 1.
    Espera espera(100);
    // No client has been chosen yet, so the flags start as "does not exist" and "not active".
    // aplicaCliente sets them once a client is found.
    bClienta_NaoExiste = true;
    bCliente_Ativo = false;
    bClienteEstrangeiro = false;
    bDifalNaoContribuinte = false;
    TClientDataSet& ds = cupom();
    // 2.
    if (!ds.Active()) DMClient->SelecionaCupomID(-1);
    // The item grid starts empty: it still held the receipt shown before.
    DMClient->SelecionaCupomItem(-1);
    // 3.
    TfFormBase::ac_incluirExecute();
    // 4.
    DMClient->SelecionaListaCFOP();
    dblID_CFOP->ReloadList();
    lblClienteVIP->setVisible(false);
    // 5. The company's default point-of-sale terminal.
    const bool pdvConectado = DMClient2->PDVPadraoConectado();
    // With the terminal connected, a sale is refused and the insert already begun is undone
    // through the normal cancel. The fiscal number is reserved only further down, so there is none
    // to give back at this point.
    if (pdvConectado) {
        if (ModoVenda()) {
            ShowMessage(QStringLiteral("Não é permitido incluir cupom. Utilize o Modulo PDV"));
            ac_cancelarExecute();
            return;
        }
        TField& id = ds.FieldByName(QStringLiteral("IDCUPOM"));
        // With the terminal connected, an exchange made here takes its number with the sign
        // turned, for example 152 becomes -152, so it cannot equal a positive number.
        id.SetAsInteger(-id.AsInteger());
    }
    // 6.
    for (int i = 1; i <= 5; ++i) PaginaExtra->setTabVisible(i, false);
    PaginaExtra->setTabEnabled(0, true);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    pnlItens->setEnabled(true);
    gbCabecalho->setEnabled(true);
    pnlDados->setEnabled(true);
    ac_reimpressao->setEnabled(false);
    sbEmitirNFCe->setVisible(false);
    sbEmitirNFe->setVisible(false);
    sbDescAcresc->setEnabled(true);
    sbImportaConsignado->setEnabled(true);
    // The open state is set by hand here instead of through AtualizarBotoesCupom, and the issue
    // buttons have been hidden above, since a receipt being typed cannot be issued.
    imgNaoValidado->setVisible(true);
    imgValidado->setVisible(false);
    sbFecharCupom->setVisible(true);
    sbReabrirCupom->setVisible(false);
    edtTotalTroca->setReadOnly(false);
    // 7. The new receipt's defaults.
    rot::PadroesNovoCupom padroes;
    padroes.agora = Clock::Now();
    padroes.idEmpresa = DMClient->idEmpresa_DM;
    padroes.idUsuario = IDUsuario;
    // A sale takes the CFOP from the ini file and an exchange the company's return CFOP. Both are
    // only starting values: defineCfopCliente looks at them again when the client is chosen.
    padroes.idCfop = ModoVenda() ? ini_ID_CFOP : cfopDevolucao();
    padroes.idIcms = ini_ID_ICMS.trimmed().toInt();
    padroes.modo = modo_;
    rot::PreencheEmitente(padroes);
    // The defaults come as pairs of column and value, so adding one is a matter of
    // ValoresNovoCupom and not of this loop.
    for (const auto& [coluna, valor] : rot::ValoresNovoCupom(padroes)) define(ds, coluna.toLatin1().constData(), valor);
    // 8. The fiscal number, reserved at once.
    if (ConfigGerais::Texto(QStringLiteral("INCLUIR_NF_JA_COM_NUMERO")).trimmed() == QLatin1String("S")) {
        // If the reservation fails, the error is shown and the entry goes on without a reserved
        // number.
        try {
            const rot::NumeroReservado n = rot::ReservaNumero(DMServer->Conexao(), DMClient->idEmpresa_DM,
                                                              ConfigGerais::Texto(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA")));
            // Number and series are stored together because DevolveNumeroReservado needs both to
            // give the number back when the receipt is dropped.
            define(ds, "NUMERO", n.numero);
            define(ds, "SERIE", n.serie);
        } catch (const EKorva& e) {
            TDMClientBase::MostraErroSQL(QStringLiteral("Sequencial NFe"), e.message());
        }
    }
    // 9. The default purpose of the company's fiscal documents.
    if (DMClient->Selecionar_Config_NFe(SqlFragment(QStringLiteral(" and ID_EMPRESA = ?"), {DMClient->idEmpresa_DM}))) {
        define(ds, "FINALIDADE", DMClient->cdsNFE_Configuracao->FieldByName(QStringLiteral("PROCESSO_EMISSAO")).Value());
    }
    // Comes after the default purpose has been written, since the complement type is shown or
    // hidden by that field.
    mostraTipoComplemento();
    // 10.
    sInserirAlterarItem = QStringLiteral("I");
    // The client boxes are emptied before the totals are run, because the CPF/CNPJ box is one of
    // their inputs and would still hold the former client's document.
    EditNomeCliente->clear();
    editCpfCnpj->clear();
    SubTotalizaCupomAtual();
    SelecionarDadosPagto_CupomAtual();
    DBEditIDCliente->setFocus();
}

void TfNFCupom::ac_alterarExecute()
{
    // 1.
    if (!NaPaginaCadastro() && (!lista().Active() || lista().IsEmpty())) {
        ShowMessage(QStringLiteral("Atenção...\rNenhum registro a ser alterado."));
        return;
    }
    // 2.
    Espera espera(100);
    // The number is taken from the list before anything is selected. From the search page the
    // receipt is read again by it; on the receipt page the record already loaded is the one to
    // edit.
    const int id = NumeroCupomPesquisa();
    if (!NaPaginaCadastro()) {
        DMClient->SelecionaCupomID(id);
        cupom().Locate(QStringLiteral("IDCUPOM"), id);
    }
    // 3. On the receipt as just read, not as the search list showed it.
    if (texto(cupom(), "VALIDADO").trimmed() == QLatin1String("S")) {
        // The refusal comes before the inherited edit action, so a closed receipt never enters
        // edit state through this method.
        ShowMessage(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
        return;
    }
    // 4.
    if (!NaPaginaCadastro()) {
        // Coming from the search page, the receipt's items, client and totals are not on screen
        // yet. They are loaded while the record is still only being browsed, the client before the
        // totals.
        AtualizarBotoesCupom();
        CarregarDadosCliente();
        DMClient->SelecionaCupomItem(id, DMClient->UsarDescr_Longa_Cupom);
        SubTotalizaCupomAtual();
        SelecionarDadosPagto_CupomAtual();
    }
    // 5.
    TfFormBase::ac_alterarExecute();
    // 6.
    DMClient->SelecionaListaCFOP();
    dblID_CFOP->ReloadList();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    // Hides tabs 1 to 4 during the edit. Tab 5 is left out, as its visibility was decided by the
    // client's state and registration when the client was loaded.
    for (int i = 1; i <= 4; ++i) PaginaExtra->setTabVisible(i, false);
    PaginaExtra->setTabEnabled(0, true);
    pnlItens->setEnabled(true);
    gbCabecalho->setEnabled(true);
    pnlDados->setEnabled(true);
    sbDescAcresc->setEnabled(true);
    sbImportaConsignado->setEnabled(true);
    edtCodBarra->setEnabled(true);
    edtTotalTroca->setReadOnly(false);
    DMClient->LocalizaTransportadorasAtivas();
    sInserirAlterarItem = QStringLiteral("I");
    DBEditIDCliente->setFocus();
    // 7.
    mostraTipoComplemento();
}

void TfNFCupom::DevolveNumeroReservado()
{
    // A new receipt (not yet stored: before its first item) gives its reserved number back.
    TClientDataSet& ds = cupom();
    if (ConfigGerais::Texto(QStringLiteral("INCLUIR_NF_JA_COM_NUMERO")).trimmed() == QLatin1String("S")
        && ds.State() == TDataSetState::dsInsert) {
        // Number and series are read from the record itself, so this must run before the insert is
        // cancelled: afterwards the state is no longer dsInsert and the values are gone. An empty
        // number means none was reserved, and nothing is given back.
        const QString numero = texto(ds, "NUMERO").trimmed();
        if (!numero.isEmpty()) DMClient2->NFe_Ecluir_Sequencia(numero, texto(ds, "SERIE"));
    }
}

void TfNFCupom::ac_cancelarExecute()
{
    TClientDataSet& ds = cupom();
    // The number is kept before the cancel, because afterwards the bound box follows whatever
    // record becomes current. It is used at the end to return to the receipt that was on screen.
    const int mostrado = DBEditIDCupom->text().toInt();
    // 1.
    DevolveNumeroReservado();
    // 2.
    TfFormBase::ac_cancelarExecute();
    // 3.
    if (ModoVenda()) for (int i = 1; i <= 4; ++i) PaginaExtra->setTabVisible(i, true);
    else for (int i = 3; i <= 4; ++i) PaginaExtra->setTabVisible(i, true);
    // 4.
    travaEdicao();
    lblDescricaoProduto->clear();
    // 5.
    if (lista().Active() && !lista().IsEmpty()) {
        // The user's own search is repeated, so the list shows stored values and not those of the
        // cancelled entry. An empty list is not queried again.
        rodaPesquisa();
        if (ds.Active()) ds.Locate(QStringLiteral("IDCUPOM"), mostrado);
    }
    // 6.
    sInserirAlterarItem = QStringLiteral("I");
}

// Saves in a fixed order: required fields, totals and taxes into the record, the inherited save,
// and then the reload of the list and the receipt. A failure of the first check returns before
// anything has been changed.
void TfNFCupom::ac_salvarExecute()
{
    TClientDataSet& ds = cupom();
    // 1.
    ac_salvar->setEnabled(false);
    ac_salvar->setEnabled(true);
    {
        TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Validando dados da Nota Fiscal..."), this);
        Clock::Pausa(200);
    }
    // 2.
    if (!VerificarCamposObrigatorios()) return;
    // 3. The totals, taxes and tax burden written from here on stay in the record: the save
    // below writes them with the rest of the receipt, in its transaction.
    struct GravaNoSalvar {
        TNFCupomTotais& t;
        // Clears the flag on every way out, an exception included. Left on, a later recalculation
        // outside a save would still behave as if a save were about to follow.
        ~GravaNoSalvar() { t.bGravarNoSalvar = false; }
    } gravaNoSalvar{totais_};
    totais_.bGravarNoSalvar = true;
    // The subtotal is run before the totals are updated, and the tax burden follows below. All
    // three must come before the inherited save, which writes the record.
    SubTotalizaCupomAtual();
    AtualizarTotaisCupom();
    // 4.
    const QString titulo = QStringLiteral("Aguarde... salvando cupom.");
    Dialogs().ProgressShown(titulo, QStringLiteral("executando..."));
    struct Fecha {
        QString t;
        // Closes the progress window by its title, also when the save throws, so the title must be
        // the same one it was shown with.
        ~Fecha() { Dialogs().ProgressClosed(t); }
    } fecha{titulo};
    // 5.
    GravarDadosIBPT(ds.FieldByName(QStringLiteral("IDCUPOM")).AsInteger());
    sInserirAlterarItem = QStringLiteral("I");
    // 6.
    const int id = ds.FieldByName(QStringLiteral("IDCUPOM")).AsInteger();
    // Date and salesperson, like the number above, are copied while the record is current; the
    // reloads after the save select other rows, and these values are what finds the receipt again.
    const QDate data = ds.FieldByName(QStringLiteral("DATA")).AsDate();
    const int vendedor = ds.FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger();
    TfFormBase::ac_salvarExecute();
    // Cleared right after the save and not just at the end of the scope, so that nothing in the
    // reloads below runs with the flag still on.
    totais_.bGravarNoSalvar = false;
    // 7.
    abasDoModo(ModoVenda());
    PaginaExtra->setTabVisible(3, true);
    PaginaExtra->setTabVisible(4, true);
    // 8.
    travaEdicao();
    sbImportaConsignado->setEnabled(false);
    // 9.
    Dialogs().ProgressShown(titulo, QStringLiteral("Atualizando Dados..."));
    AtualizarBotoesCupom();
    DMClient->VendedorSemRegiao(vendedor);
    // 10.
    listaPeriodo(data, data);
    lista().Locate(QStringLiteral("IDCUPOM"), id);
    DMClient->SelecionaCupomDia(data, data, SqlFragment(QStringLiteral(" and TIPO_OPERACAO = ?"), {modo_}));
    // ds refers to the shared dataset itself, which the selection above has refilled with that
    // day's receipts, so it has to be placed on the saved one again.
    ds.Locate(QStringLiteral("IDCUPOM"), id);
    // 11.
    Dialogs().ProgressShown(titulo, QStringLiteral("Calcula registro tela..."));
    TotalizarListaCupons();
    // Located a second time, since the totals have gone over the list in between.
    lista().Locate(QStringLiteral("IDCUPOM"), id);
    lblDescricaoProduto->clear();
    // 12.
    TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    if (cfg->Emit_Usar_NFe_Direto == QLatin1String("S") || cfg->Emit_Usar_NFCe == QLatin1String("S")) {
        // When the company issues fiscal documents, the receipt stays in front after the save with
        // its buttons brought up to date, because issuing is the usual next step.
        MostraPaginaCadastro();
        AtualizarBotoesCupom();
        MostrarBarraCadastro();
    }
}

void TfNFCupom::ac_excluirExecute()
{
    // 1.
    if (!lista().Active() || lista().IsEmpty()) {
        ShowMessage(QStringLiteral("Atenção...\rNenhum registro a ser Excluido."));
        return;
    }
    // 2.
    const int id = NumeroCupomPesquisa();
    // Reads the receipt again by number, so that the two refusals below judge the stored state.
    DMClient->SelecionaCupomID(id);
    TClientDataSet& ds = cupom();
    ds.Locate(QStringLiteral("IDCUPOM"), id);
    // 3. On the receipt as just read, not as the search list showed it.
    if (texto(ds, "VALIDADO").trimmed() == QLatin1String("S")) {
        ShowMessage(QStringLiteral("Atenção...\r Cupom válidado, não pode ser excluido."));
        return;
    }
    // 4.
    if (texto(ds, "NFE_SITUACAO").trimmed() != QLatin1String("E")) {
        // Only the status "E" may be deleted. Any other value is refused here, an empty one
        // included.
        ShowMessage(QStringLiteral("Atenção...\r Cupom com status do SEFAZ difrente de \"Em Digitação\". Cupom não pode ser excluido!"));
        return;
    }
    // 5.
    AtualizarBotoesCupom();
    CarregarDadosCliente();
    DMClient->SelecionaCupomItem(id, DMClient->UsarDescr_Longa_Cupom);
    SubTotalizaCupomAtual();
    SelecionarDadosPagto_CupomAtual();
    sInserirAlterarItem = QStringLiteral("I");
    // 6.
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    // 7-8. Everything that hangs on the receipt, the receipt and its audit row, all or nothing.
    if (!ds.Active() || ds.IsEmpty()) return;
    // Both texts are taken while the record still exists: the second function below uses them to
    // delete what hangs on the receipt, and it captures them by reference, so they must outlive
    // the call.
    const QString numero = texto(ds, "NUMERO"), serie = texto(ds, "SERIE");
    // The status that permits the deletion is part of it: the receipt is taken (locked) only
    // while it is still open and being typed; closed or sent meanwhile, nothing is written.
    const documento_venda::Exclusao r = documento_venda::ExcluiDocumento(
        ds, IDUsuario,
        [&] { return rot::TomaCupomAberto(DMServer->Conexao(), id) && rot::TomaCupomEmDigitacao(DMServer->Conexao(), id); },
        [&] { rot::ExcluiDependentes(DMServer->Conexao(), DMClient->idEmpresa_DM, id, numero, serie); });
    // The receipt was closed or sent by someone else after it was read here. The user is told and
    // the list is queried again to show the new state.
    if (r == documento_venda::Exclusao::AlteradaFora) {
        BringApplicationToFront();
        ShowMessage(rot::TextoCupomAlterado());
        rodaPesquisa();
    }
    // Any other result than a completed deletion ends here without the success message.
    if (r != documento_venda::Exclusao::Feita) return;
    // FormClose looks at this flag to decide whether the lookups shared with other forms must be
    // read again.
    bTela_Sofreu_Alteracoes = true;
    MostraPaginaConsulta();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro excluido com sucesso."));
    // 9.
    rodaPesquisa();
}

// ====================================================================== client

void TfNFCupom::defineCfopCliente(const QString& uf)
{
    // Decides the receipt's CFOP from the client's state. With a domestic client, "5.102" already
    // on the receipt stays, while "7.102" left by a foreign client, or an empty field, gives way
    // to the default. A client with state "EX" always takes 7.102 for a sale or 7.202 for a
    // return.
    TClientDataSet& ds = cupom();
    const bool estrangeiro = uf.trimmed().toUpper() == QLatin1String("EX");
    QString cfop;
    if (!ModoVenda()) cfop = estrangeiro ? QStringLiteral("7.202") : cfopDevolucao();
    else cfop = estrangeiro ? QStringLiteral("7.102") : ini_ID_CFOP;
    // A domestic client keeps the CFOP already chosen on the receipt; only an empty one, or the
    // export CFOP of a foreign client chosen before, takes the default.
    const QString atual = editando(ds) ? texto(ds, "ID_CFOP").trimmed() : QString();
    if (!estrangeiro && !atual.isEmpty() && !atual.startsWith(QLatin1Char('7'))) cfop = atual;
    // Written only while the receipt is in entry or edit and the value really differs. Outside of
    // that, atual is empty and the record is left alone.
    if (editando(ds) && cfop != atual) define(ds, "ID_CFOP", cfop);
    dblID_CFOP->Refresh();
    bClienteEstrangeiro = estrangeiro;
}

// Carries the client just found in cdsConsCliente into the receipt and the page. pelaConsulta
// tells whether the client came from the lookup dialog or from a typed code, which changes the
// order of the last steps. Unlike CarregarDadosCliente, this one writes to the record.
void TfNFCupom::aplicaCliente(bool pelaConsulta)
{
    TClientDataSet& c = *DMClient->cdsConsCliente;
    TClientDataSet& ds = cupom();
    // A field missing from the query gives an empty text instead of an error. For flags such as
    // VIP that means "no", but a missing ATIVO makes the client count as inactive.
    auto campo = [&](const char* n) {
        TField* f = c.FindField(QString::fromLatin1(n));
        return f ? f->AsString() : QString();
    };
    bClienta_NaoExiste = false;
    // 2. Inactive clients are taken, but the receipt's checks refuse them.
    if (campo("ATIVO").trimmed() != QLatin1String("S")) {
        ShowMessage(pelaConsulta ? QStringLiteral("Atenção...\rO Cliente esta INATIVO, antes de vender atualize o cadastro.")
                                 : QStringLiteral("Atenção... \rO Cliente esta INATIVO, antes de vender atualize o cadastro."));
        bCliente_Ativo = false;
    } else {
        bCliente_Ativo = true;
    }
    // 3.
    if (editando(ds)) define(ds, "ID_CLIENTE", campo("ID").toInt());
    EditNomeCliente->setText(campo("NOME"));
    const bool pj = campo("PF_PJ").trimmed() == QLatin1String("J");
    // A company shows its CNPJ and anyone else the CPF. For a foreign client the box is
    // overwritten further down, once defineCfopCliente has set bClienteEstrangeiro.
    editCpfCnpj->setText(pj ? campo("CNPJ") : campo("CPF"));
    // 4. A company of another state without state registration.
    if (DMClient->SelecionaEmpresa(DMClient->idEmpresa_DM)) {
        const QString ufEmpresa = DMClient->cdsEmpresa->FieldByName(QStringLiteral("UF")).AsString().trimmed();
        // All three conditions are needed: a state other than the company's, a legal person, and
        // no state registration. An individual from another state, or a registered company, does
        // not open the tab here.
        if (campo("UF").trimmed() != ufEmpresa && pj && campo("IE").trimmed().isEmpty()) {
            bDifalNaoContribuinte = true;
            PaginaExtra->setTabVisible(5, true);
        }
    }
    // 5.
    defineCfopCliente(campo("UF"));
    // 6.
    if (bClienteEstrangeiro) {
        // For a foreign client the document shown is the one kept in RG. This depends on the call
        // above having just set the flag for this client.
        editCpfCnpj->setText(campo("RG"));
        ShowMessage(QStringLiteral("AVISO - \"Cliente Estrangeiro\"\rFavor informar a CFOP de Venda com 7.102"));
    }
    // 7. The client's salesperson; a new receipt takes it.
    const int vendedor = campo("ID_VENDEDOR").toInt();
    // The combo holds the salespeople by key. One that is not in the list gives -1, and the
    // current choice then stays.
    const int pos = dblID_Vendedor->findData(vendedor);
    if (pos >= 0) dblID_Vendedor->setCurrentIndex(pos);
    if (ds.State() == TDataSetState::dsInsert) {
        // What the combo shows wins. Only when it has no choice at all is the client's own
        // salesperson number stored, even though the list does not contain it.
        const QVariant escolhido = dblID_Vendedor->Chave();
        define(ds, "ID_VENDEDOR", escolhido.isValid() ? escolhido : QVariant(vendedor));
    }
    auto foco = [&] {
        if (gbCabecalho->isEnabled()) dblID_Vendedor->setFocus();
    };
    auto lembrete = [&] {
        const QString l = campo("LEMBRETE").trimmed();
        if (!l.isEmpty())
            Dialogs().MessagePanel(QStringLiteral("Lembrete... : ") + l, QGuiApplication::applicationDisplayName(),
                                   QStringLiteral("Modulo - Venda"), 0xFFFFFF);
    };
    auto verifica = [&] {
        // A false answer means there are reasons to look at the client, so the analysis opens
        // right after the warning. It informs only: the client remains on the receipt.
        if (!VerificarSituacaoCliente(DMClient->idEmpresa_DM, DBEditIDCliente->text().toInt())) MostrarAnaliseDoCliente();
    };
    const bool vip = campo("VIP").trimmed() == QLatin1String("S");
    // From the dialog the focus moves first and the exchange routine runs before the reminder and
    // the check. With a typed code the reminder and the check come first and the exchange routine
    // last.
    if (pelaConsulta) {
        foco();
        Funcao_da_Troca_Devolucao();
        lembrete();
        verifica();
        lblClienteVIP->setVisible(vip);
    } else {
        lembrete();
        verifica();
        foco();
        lblClienteVIP->setVisible(vip);
        Funcao_da_Troca_Devolucao();
    }
}

void TfNFCupom::bbLocalizaClienteClick()
{
    // 1.
    if (!documento_venda::ConsultaCliente(this, DBEditIDCliente)) return;
    TClientDataSet& c = *DMClient->cdsConsCliente;
    if (!c.Active() || c.IsEmpty()) {
        // The dialog was confirmed but its query holds no client, so the receipt is marked as
        // having none and the focus goes back to the code.
        bClienta_NaoExiste = true;
        DBEditIDCliente->setFocus();
        ShowMessage(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    // 2-11.
    aplicaCliente(true);
}

void TfNFCupom::DBEditIDClienteKeyPress()
{
    if (editando(cupom())) UpdateRecordOf(this, &cupom());
    const QString codigo = DBEditIDCliente->text().trimmed();
    // 1.
    if (codigo.isEmpty()) {
        ShowMessage(QStringLiteral("Atenção... \rÉ necessário informar o Código do Cliente."));
        return;
    }
    // 2.
    bool ok = false;
    // A code that is not a number is treated like an unknown client, and the test stops before any
    // query. The search includes the company, so a client number of another company is not found
    // either.
    const int id = codigo.toInt(&ok);
    if (!ok || !DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {id, DMClient->idEmpresa_DM}))) {
        bClienta_NaoExiste = true;
        ShowMessage(QStringLiteral("Atenção... \rCódigo do Cliente não localizado."));
        if (gbCabecalho->isEnabled()) DBEditIDCliente->setFocus();
        return;
    }
    // 3.
    aplicaCliente(false);
}

// Shows the client of a loaded receipt without writing to the record, which makes it usable while
// browsing. It fills the CPF/CNPJ box that the totals read, so it has to run before them.
void TfNFCupom::CarregarDadosCliente()
{
    const QString codigo = texto(cupom(), "ID_CLIENTE").trimmed();
    if (codigo.isEmpty()) {
        EditNomeCliente->clear();
        editCpfCnpj->clear();
        return;
    }
    if (!DMClient->LocalizaCliente_SDS(
            SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {codigo.toInt(), DMClient->idEmpresa_DM}))) {
        // When the client cannot be found, only the flag is set and the boxes are not touched.
        bClienta_NaoExiste = true;
        return;
    }
    // This query has its own dataset, separate from the cdsConsCliente that aplicaCliente and the
    // client analysis work on, so browsing receipts does not change the client found there.
    TClientDataSet& c = *DMClient->sds_Con_2Camadas;
    auto campo = [&](const char* n) {
        TField* f = c.FindField(QString::fromLatin1(n));
        return f ? f->AsString() : QString();
    };
    bClienta_NaoExiste = false;
    EditNomeCliente->setText(campo("NOME"));
    bCliente_Ativo = campo("ATIVO").trimmed() == QLatin1String("S");
    lblClienteVIP->setVisible(campo("VIP").trimmed() == QLatin1String("S"));
    const QString uf = campo("UF").trimmed();
    bClienteEstrangeiro = uf.toUpper() == QLatin1String("EX");
    // A foreign client's document comes from RG. For the others it is taken from the row of the
    // search list, so the list has to stand on this same receipt.
    editCpfCnpj->setText(bClienteEstrangeiro ? campo("RG") : texto(lista(), "CPF_CNPJ_CLIENTE"));
    QString ufEmpresa;
    if (DMClient->SelecionaEmpresa(DMClient->idEmpresa_DM))
        ufEmpresa = DMClient->cdsEmpresa->FieldByName(QStringLiteral("UF")).AsString().trimmed();
    // A client of the company's own state hides the Difal tab; a legal person of another state
    // without state registration opens it. This is the same rule aplicaCliente applies when the
    // client is chosen.
    if (uf == ufEmpresa) {
        PaginaExtra->setTabVisible(5, false);
    } else if (campo("PF_PJ").trimmed() == QLatin1String("J") && campo("IE").trimmed().isEmpty()) {
        bDifalNaoContribuinte = true;
        PaginaExtra->setTabVisible(5, true);
    }
}

// The one way from this form into the fiscal folder. The form itself is passed along, so an action
// works on the current receipt and on this page's controls.
bool TfNFCupom::acaoFiscal(const QString& nome) { return AcoesFiscaisCupom::Executa(nome, *this); }

// True means there is nothing to warn about, either because the setting is "N" or because no
// reasons were found. Any other value of the setting, an empty one included, leaves the check on.
bool TfNFCupom::VerificarSituacaoCliente(int iID_Empresa, int iID_Cliente)
{
    // 1.
    if (ConfigGerais::Texto(QStringLiteral("USARANALISECLIENTECUPOM")).trimmed() == QLatin1String("N")) return true;
    // 2-4.
    const QString motivos = rot::MotivosCliente(iID_Empresa, iID_Cliente);
    if (motivos.isEmpty()) return true;
    // 5.
    Dialogs().MessagePanel(QStringLiteral("AVISO - ANALISAR O CLIENTE !!! ") + motivos, QGuiApplication::applicationDisplayName(),
                           QStringLiteral("Modulo - Cupom de Venda"), 0xFFFF00);
    // aplicaCliente takes this answer as the signal to open the client analysis.
    return false;
}

void TfNFCupom::MostrarAnaliseDoCliente()
{
    // The analysis works on the client at the current row of cdsConsCliente and makes no query of
    // its own here, so the caller must have located the client first.
    TClientDataSet& c = *DMClient->cdsConsCliente;
    if (DBEditIDCliente->text().trimmed().isEmpty() || !c.Active() || c.IsEmpty()) {
        ShowMessage(QStringLiteral("Atenção... \rÉ necessário informar o código do Cliente."));
        DBEditIDCliente->setFocus();
        return;
    }
    DialogosCadastros::MostraAnaliseCliente(this, c, DMClient->idEmpresa_DM);
}

void TfNFCupom::sbAnaliseClienteClick()
{
    // An empty or non-numeric box gives 0 here. The client is searched again by the code in the
    // box, because browsing receipts does not fill the dataset that the analysis reads.
    const int id = DBEditIDCliente->text().trimmed().toInt();
    if (!DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {id, DMClient->idEmpresa_DM}))) {
        ShowMessage(QStringLiteral("Cliente não localizado..."));
        return;
    }
    MostrarAnaliseDoCliente();
}
