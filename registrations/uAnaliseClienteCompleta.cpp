/*
 * Shows a client's purchases, receivables and cheques over the totals of each, and ends in a red
 * or green verdict. The constructor builds the widgets and binds the grids to datasets of the two
 * data modules without querying anything. DefineCliente then sets the client and fills the header,
 * and must come before the dialog is shown, because the first show runs FormShow, which does the
 * three sums. The sums share pendente_: FormShow clears it, overdue receivables, overdue cheques
 * or returned cheques still owed raise it, and mostraVeredito reads it last.
 */
#include "registrations/uAnaliseClienteCompleta.h"
#include "data/sales/CupomVenda.h"
#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "shell/WaitWindow.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/pasMensagem.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace analise_cliente {

// The single mask for money on this form, so labels and header amounts look alike.
const QString kMascaraValor = QStringLiteral("R$ #,##0.00");

QString Valor(const Money& v) { return FormatCurr(kMascaraValor, v); }

// An amount and a count: "R$ 1.234,56 | 003,0".
QString ValorQtd(const Money& v, double qtd, const QString& mascaraQtd)
{
    return Valor(v) + QStringLiteral(" | ") + FormatFloat(mascaraQtd, qtd);
}

// The coalesce makes a null flag count as not set; a bare comparison with null would drop those
// rows. The leading " and " lets several conditions be chained. The column name is pasted into the
// SQL, so pass only fixed names.
QString naoS(const char* coluna) { return QStringLiteral(" and coalesce(%1, 'N') <> 'S'").arg(QString::fromLatin1(coluna)); }

// A value label with its caption on the left, in a grid of two columns of pairs.
QLabel* Par(QGridLayout* g, int linha, int coluna, const QString& caption, const QString& nome)
{
    // A grid not yet placed in a box has no parent widget, so its labels start without one; adding
    // the grid to the box's layout later gives them that parent. A grid made this way must
    // therefore be added before the form shows.
    QWidget* pai = g->parentWidget();
    auto* c = new QLabel(caption, pai);
    auto* v = new QLabel(pai);
    v->setObjectName(nome);
    QFont f = v->font();
    f.setBold(true);
    v->setFont(f);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Each pair takes two grid columns: pair 0 uses columns 0 and 1, pair 1 uses columns 2 and 3.
    g->addWidget(c, linha, coluna * 2);
    g->addWidget(v, linha, coluna * 2 + 1);
    return v;
}

QTableView* Grade(QWidget* pai, const QString& nome, TClientDataSet* ds)
{
    auto* g = new QTableView(pai);
    g->setObjectName(nome);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setStretchLastSection(true);
    // Without a data module the grid stays without a model, so code that uses the model must test
    // for it.
    if (ds) BindGrid(g, ds);
    return g;
}

QGroupBox* Grupo(QWidget* pai, const QString& titulo)
{
    auto* b = new QGroupBox(titulo, pai);
    return b;
}

// The message panel of the computation: shown while it runs, freed whatever happens.
class PainelAnalise {
public:
    explicit PainelAnalise(QWidget* owner) : janela_(std::make_unique<TfrmMensagem>(owner))
    {
        janela_->sLabel009Mens->setText(QStringLiteral("*"));
    }
    // Serves both the first display and each change of step. The texts are set before the window
    // is shown, so it never appears with the previous step's wording.
    void Mostra(const QString& texto, const QString& linha)
    {
        janela_->lblMensagem->setText(texto);
        janela_->sLabelVias->setText(linha);
        Dialogs().ProgressShown(QStringLiteral("Mensagem"), texto);
        janela_->show();
        janela_->FormShow();
    }
    // Leaves the success text on screen for the given milliseconds; zero or less skips the wait.
    void Conclui(int esperaMs)
    {
        Mostra(QStringLiteral("Processado com sucesso !!!"), QStringLiteral("OK..."));
        if (esperaMs > 0) EsperarProcessando(esperaMs);
    }
    // The body runs before the window member is destroyed, so the window can still be hidden here.
    // It also runs when a sum throws.
    ~PainelAnalise()
    {
        janela_->hide();
        Dialogs().ProgressClosed(QStringLiteral("Mensagem"));
    }

private:
    std::unique_ptr<TfrmMensagem> janela_;
};

}  // namespace analise_cliente

using namespace analise_cliente;

// Returns a reference to one shared value, so assigning to the result changes the wait, initially
// one second, for every later analysis.
int& TfAnaliseClienteCompleta::EsperaConclusaoMs()
{
    static int ms = 1000;
    return ms;
}

// Works without data modules too: the grids are then unbound and the cheque detail fields are not
// created. The bound datasets belong to the modules, not to the dialog, so other users of them see
// the rows loaded here.
TfAnaliseClienteCompleta::TfAnaliseClienteCompleta(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fAnaliseClienteCompleta"));
    setWindowTitle(QStringLiteral("Análise Cliente "));
    resize(1100, 690);
    // A starting value only; DefineCliente replaces it with the company it is given.
    if (DMClient) iID_Empresa = DMClient->idEmpresa_DM;
    TDMClient2* dm2 = DMClient2;

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);

    // Client header and verdict side by side.
    auto* topo = new QHBoxLayout;
    auto* cab = Grupo(this, QStringLiteral(" Cliente : "));
    auto* gc = new QGridLayout(cab);
    gc->setVerticalSpacing(2);
    // The stretch goes to columns 1 and 3, which hold the values, so the captions keep their
    // natural width.
    gc->setColumnStretch(1, 2);
    gc->setColumnStretch(3, 1);
    lblNome = Par(gc, 0, 0, QStringLiteral("Nome :"), QStringLiteral("lblNome"));
    lblRazao = Par(gc, 1, 0, QStringLiteral("Razão :"), QStringLiteral("lblRazao"));
    lblEndereco = Par(gc, 2, 0, QStringLiteral("Endereço :"), QStringLiteral("lblEndereco"));
    lblCidade = Par(gc, 3, 0, QStringLiteral("Cidade :"), QStringLiteral("lblCidade"));
    lblCEP = Par(gc, 4, 0, QStringLiteral("CEP :"), QStringLiteral("lblCEP"));
    lblTelefone = Par(gc, 0, 1, QStringLiteral("Telefone :"), QStringLiteral("lblTelefone"));
    lblCelular = Par(gc, 1, 1, QStringLiteral("Celular :"), QStringLiteral("lblCelular"));
    lblCPF = Par(gc, 2, 1, QStringLiteral("CPF :"), QStringLiteral("lblCPF"));
    lblCNPJ = Par(gc, 3, 1, QStringLiteral("CNPJ :"), QStringLiteral("lblCNPJ"));
    lblRendaFatura = Par(gc, 4, 1, QStringLiteral("Renda/Faturamento:"), QStringLiteral("lblRendaFatura"));
    lblLimiteCredito = Par(gc, 5, 1, QStringLiteral("Limite de Crédito mensal:"), QStringLiteral("lblLimiteCredito"));
    topo->addWidget(cab, 3);

    pStatusSinal = new QFrame(this);
    pStatusSinal->setObjectName(QStringLiteral("pStatusSinal"));
    // Needed for the verdict: without it the panel would not paint the Window colour that
    // mostraVeredito sets.
    pStatusSinal->setAutoFillBackground(true);
    pStatusSinal->setFrameShape(QFrame::StyledPanel);
    auto* gs = new QGridLayout(pStatusSinal);
    // Icons start hidden, so no verdict is visible before the sums have finished.
    auto imagem = [this](const QString& nome, QStyle::StandardPixmap p) {
        auto* l = new QLabel(pStatusSinal);
        l->setObjectName(nome);
        l->setPixmap(style()->standardIcon(p).pixmap(40, 40));
        l->setVisible(false);
        return l;
    };
    ImageOK = imagem(QStringLiteral("ImageOK"), QStyle::SP_DialogApplyButton);
    ImageOK2 = imagem(QStringLiteral("ImageOK2"), QStyle::SP_DialogApplyButton);
    ImageNaoOK = imagem(QStringLiteral("ImageNaoOK"), QStyle::SP_MessageBoxCritical);
    ImageNaoOK2 = imagem(QStringLiteral("ImageNaoOK2"), QStyle::SP_MessageBoxCritical);
    auto* avaliacao = new QLabel(QStringLiteral("Avaliação :"), pStatusSinal);
    lblAvaliar = new QLabel(pStatusSinal);
    lblAvaliar->setObjectName(QStringLiteral("lblAvaliar"));
    lblAvaliar->setWordWrap(true);
    lblAvaliar->setAlignment(Qt::AlignCenter);
    QFont fa = lblAvaliar->font();
    fa.setBold(true);
    fa.setPointSizeF(fa.pointSizeF() + 2);
    lblAvaliar->setFont(fa);
    gs->addWidget(avaliacao, 0, 0, 1, 3);
    // The approving and the warning icon share a cell on each side of the text; mostraVeredito
    // shows only one of the two.
    gs->addWidget(ImageOK, 1, 0);
    gs->addWidget(ImageNaoOK, 1, 0);
    gs->addWidget(lblAvaliar, 1, 1);
    gs->addWidget(ImageOK2, 1, 2);
    gs->addWidget(ImageNaoOK2, 1, 2);
    gs->setColumnStretch(1, 1);
    topo->addWidget(pStatusSinal, 2);
    root->addLayout(topo);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    root->addWidget(PageControl, 1);

    // ---- Resumido
    auto* resumido = new QWidget(PageControl);
    resumido->setObjectName(QStringLiteral("tsResumido"));
    auto* gr = new QGridLayout(resumido);
    // The three years in the caption are the 36 months somaCompras counts back, so change both
    // together.
    auto* compras = Grupo(resumido, QStringLiteral("Totais Compras efetuadas pelo Cliente : 3 Anos"));
    auto* vc = new QVBoxLayout(compras);
    auto* gcp = new QGridLayout;
    lblComprasTotal = Par(gcp, 0, 0, QStringLiteral("Total Compras :"), QStringLiteral("lblComprasTotal"));
    lblComprasTotalPecas = Par(gcp, 1, 0, QStringLiteral("Total peças :"), QStringLiteral("lblComprasTotalPecas"));
    vc->addLayout(gcp);
    vc->addWidget(new QLabel(QStringLiteral("3 Anos de Venda - Tipo de Pagamento"), compras));
    gridResumoPagto = Grade(compras, QStringLiteral("gridResumoPagto"), dm2 ? dm2->cdsCupom_ResumoPagto : nullptr);
    vc->addWidget(gridResumoPagto, 1);
    gr->addWidget(compras, 0, 0);

    auto* receber = Grupo(resumido, QStringLiteral("Totais Contas à Receber - ( Apenas Saldo )"));
    auto* vr = new QVBoxLayout(receber);
    auto* grc = new QGridLayout;
    lblContaReceberVencido = Par(grc, 0, 0, QStringLiteral("Total Vencido :"), QStringLiteral("lblContaReceberVencido"));
    lblContaReceberVencer = Par(grc, 1, 0, QStringLiteral("Total à Vencer :"), QStringLiteral("lblContaReceberVencer"));
    lblContaReceberMediaAtrazo = Par(grc, 0, 1, QStringLiteral("Média de atrazo :"), QStringLiteral("lblContaReceberMediaAtrazo"));
    lblContaReceberMediaPrazo =
        Par(grc, 1, 1, QStringLiteral("Média de Prazo à Vencer :"), QStringLiteral("lblContaReceberMediaPrazo"));
    vr->addLayout(grc);
    vr->addWidget(new QLabel(QStringLiteral("Vencimentos Agrupado por Mês - ( Apenas Saldo )"), receber));
    // Filled by somaContasReceber with open balances only, as the heading above it says.
    gridReceberMes = Grade(receber, QStringLiteral("gridReceberMes"), dm2 ? dm2->cdsConta_a_Receber_ResumoMes : nullptr);
    vr->addWidget(gridReceberMes, 1);
    gr->addWidget(receber, 0, 1);

    auto* cheques = Grupo(resumido, QStringLiteral("Totais Cheques do Cliente"));
    auto* vch = new QVBoxLayout(cheques);
    auto* gch = new QGridLayout;
    lblChequeVencer = Par(gch, 0, 0, QStringLiteral("Total à Vencer :"), QStringLiteral("lblChequeVencer"));
    lblChequeMediaPrazo = Par(gch, 1, 0, QStringLiteral("Média de Prazo à Vencer :"), QStringLiteral("lblChequeMediaPrazo"));
    lblChequeVencerRepassado = Par(gch, 2, 0, QStringLiteral("Total à Vencer Repassado:"), QStringLiteral("lblChequeVencerRepassado"));
    lblChequeVencerAntecipado =
        Par(gch, 3, 0, QStringLiteral("Total à Vencer Antecipado:"), QStringLiteral("lblChequeVencerAntecipado"));
    lblChequeVencido = Par(gch, 0, 1, QStringLiteral("Total Vencido :"), QStringLiteral("lblChequeVencido"));
    lblChequeDevolvido = Par(gch, 1, 1, QStringLiteral("Total Devolvido :"), QStringLiteral("lblChequeDevolvido"));
    lblChequeDevolvidoQuitado = Par(gch, 2, 1, QStringLiteral("Total Quitado :"), QStringLiteral("lblChequeDevolvidoQuitado"));
    lblChequeDevolvidoSaldo = Par(gch, 3, 1, QStringLiteral("Total Devolvido Saldo :"), QStringLiteral("lblChequeDevolvidoSaldo"));
    vch->addLayout(gch);
    vch->addWidget(new QLabel(QStringLiteral("Cheques Agrupado Mês - ( Apenas Saldo Vencer )"), cheques));
    gridChequeMes = Grade(cheques, QStringLiteral("gridChequeMes"), dm2 ? dm2->cdsCheque_Externo_ResumoMes : nullptr);
    vch->addWidget(gridChequeMes, 1);
    gr->addWidget(cheques, 1, 0, 1, 2);
    gr->setRowStretch(0, 1);
    gr->setRowStretch(1, 1);
    PageControl->addTab(resumido, QStringLiteral("Resumido"));

    // ---- Detalhado
    auto* detalhado = new QWidget(PageControl);
    detalhado->setObjectName(QStringLiteral("tsDetalhado"));
    auto* vd = new QVBoxLayout(detalhado);
    vd->addWidget(new QLabel(QStringLiteral("Vencimentos - ( Apenas Saldo )"), detalhado));
    gridReceber = Grade(detalhado, QStringLiteral("gridReceber"), dm2 ? dm2->cdsLancamento_A_Receber : nullptr);
    vd->addWidget(gridReceber, 1);
    vd->addWidget(new QLabel(QStringLiteral("Cheques"), detalhado));
    // The cheque list comes from the main module, unlike the receivables list above, so it is
    // tested separately.
    TClientDataSet* chq = DMClient ? DMClient->cdsCheque_Externo : nullptr;
    gridCheques = Grade(detalhado, QStringLiteral("gridCheques"), chq);
    vd->addWidget(gridCheques, 1);
    auto* paineis = new QHBoxLayout;
    auto* repassado = Grupo(detalhado, QStringLiteral("Cheque Repassado"));
    auto* fr = new QFormLayout(repassado);
    auto* devolvido = Grupo(detalhado, QStringLiteral("Cheque Devolvido"));
    auto* fd = new QGridLayout(devolvido);
    // The fields are built on the module's datasets, so without the module both boxes stay empty.
    if (DMClient) {
        // The fields only display the selected cheque: they refuse edits and take no focus, so Tab
        // and Enter pass over them.
        auto campo = [](TClientDataSet* ds, const char* f, QWidget* pai) {
            auto* e = new TDBEdit(ds, QString::fromLatin1(f), pai);
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            return e;
        };
        TClientDataSet* rep = DMClient->cdsCheque_Externo_Repassado;
        fr->addRow(QStringLiteral("Motivo :"), campo(rep, "MOTIVO", repassado));
        fr->addRow(QStringLiteral("Repassado para :"), campo(rep, "NOME_REPASSE", repassado));
        fr->addRow(QStringLiteral("Data Repasse :"), campo(rep, "DATA_REPASSE", repassado));
        TClientDataSet* dev = DMClient->cdsCheque_Externo_Devolvido;
        // The captions hold accented characters and go through fromUtf8 below; the field names are
        // plain ASCII, so fromLatin1 suffices for them.
        const std::pair<const char*, const char*> cd[] = {
            {"Data Devolução :", "DATA_DEVOLUCAO"}, {"Total Pago :", "TOTAL_PAGO"},      {"Data Quitação :", "DATA_QUITACAO"},
            {"Ult. Pagto :", "DT_ULT_PAGTO"},       {"Total Multa :", "TOTAL_MULTA"},    {"Total Juros :", "TOTAL_JUROS"},
            {"Total Desconto :", "TOTAL_DESCONTO"}, {"Qtd. Pagtos :", "QTD_PAGTOS"},     {"Saldo :", "xSaldo"}};
        int i = 0;
        for (const auto& [cap, f] : cd) {
            // Three pairs go on a row. Total Multa is item 4, so it lands on row 1 with its
            // caption in column 2 and its field in column 3.
            fd->addWidget(new QLabel(QString::fromUtf8(cap), devolvido), i / 3, (i % 3) * 2);
            fd->addWidget(campo(dev, f, devolvido), i / 3, (i % 3) * 2 + 1);
            ++i;
        }
        auto* quitado = new TDBCheckBoxSN(dev, QStringLiteral("QUITADO"), QStringLiteral("Cheque Quitado"), devolvido);
        quitado->setEnabled(false);
        // Row 3 is the first free one after nine fields; a tenth field would fall on the same
        // cell, so this row must move if the table grows.
        fd->addWidget(quitado, 3, 0, 1, 2);
    }
    paineis->addWidget(repassado, 1);
    paineis->addWidget(devolvido, 2);
    vd->addLayout(paineis);
    PageControl->addTab(detalhado, QStringLiteral("Detalhado"));

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    bbSair = new QPushButton(QStringLiteral("&Sair"), this);
    bbSair->setObjectName(QStringLiteral("bbSair"));
    // With auto-default on, a focused button would take Enter as a click; off, the key reaches
    // keyPressEvent, which moves the focus on.
    bbSair->setAutoDefault(false);
    rodape->addWidget(bbSair);
    root->addLayout(rodape);

    // Both clicks enter through RunHandler, as showEvent does for FormShow; connect new handlers
    // the same way.
    connect(bbSair, &QPushButton::clicked, this, [this] { RunHandler([this] { bbSairClick(); }); });
    connect(gridCheques, &QTableView::clicked, this, [this] { RunHandler([this] { gridChequesCellClick(); }); });
}

// The row is read at once and not kept. Calling this after the dialog has been shown renews the
// header but not the sums, since showEvent runs them only once.
void TfAnaliseClienteCompleta::DefineCliente(int idCliente, int idEmpresa, TClientDataSet& linha)
{
    iID_Cliente = idCliente;
    iID_Empresa = idEmpresa;
    PreencheCabecalho(linha);
}

void TfAnaliseClienteCompleta::PreencheCabecalho(TClientDataSet& c)
{
    // A column missing from the row gives empty text, so rows from different client queries can
    // fill the header.
    auto t = [&c](const char* f) {
        TField* x = c.FindField(QString::fromLatin1(f));
        return x ? x->AsString().trimmed() : QString();
    };
    // A missing column or a null is shown as a zero amount rather than left blank.
    auto m = [&c](const char* f) {
        TField* x = c.FindField(QString::fromLatin1(f));
        return Valor(x && !x->IsNull() ? x->AsMoney() : Money());
    };
    // Client 15 named Padaria is shown as "15-Padaria".
    lblNome->setText(t("ID") + QStringLiteral("-") + t("NOME"));
    lblRazao->setText(t("RAZAO"));
    lblEndereco->setText(t("ENDERECO") + QStringLiteral(" Nº ") + t("ENDERECONUM"));
    lblCidade->setText(t("CIDADE") + QStringLiteral(" UF ") + t("UF"));
    lblCEP->setText(t("CEP"));
    lblTelefone->setText(t("FONE1"));
    lblCelular->setText(t("CELULAR1"));
    lblCPF->setText(t("CPF"));
    lblCNPJ->setText(t("CNPJ"));
    lblRendaFatura->setText(m("RENDA_FATURAMENTO"));
    lblLimiteCredito->setText(m("LIMITE_CREDITO"));
}

void TfAnaliseClienteCompleta::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can receive several show events, for example after being hidden. The flag is set
    // before the work begins, so a show event arriving during the sums does not start them again.
    if (mostrado_) return;
    mostrado_ = true;
    RunHandler([this] { FormShow(); });
}

void TfAnaliseClienteCompleta::keyPressEvent(QKeyEvent* e)
{
    // Escape closes the dialog as rejected, the same result as the exit button. Keys not handled
    // here go on to QDialog.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        reject();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter moves on as Tab does.
        focusNextChild();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfAnaliseClienteCompleta::bbSairClick()
{
    reject();
}

// Runs the sums in sequence and paints the verdict only after all of them, since the later ones
// can still raise the flag.
void TfAnaliseClienteCompleta::FormShow()
{
    // Set here as well, so that a direct call before the dialog is shown is not followed by a
    // second run.
    mostrado_ = true;
    // Cleared for each run, because the sums only ever raise it.
    pendente_ = false;
    // Without both modules nothing is computed and the verdict stays unpainted, with its icons
    // hidden.
    if (!DMClient || !DMClient2) return;
    {
        // The inner block ends the panel's life before the columns are arranged, and also if one
        // of the sums throws.
        PainelAnalise painel(this);
        painel.Mostra(QStringLiteral("Aguarde... Somando Compras do Cliente."), QStringLiteral("Executando..."));
        somaCompras();
        painel.Mostra(QStringLiteral("Aguarde... Somando Contas a Receber do Cliente."), QStringLiteral("Executando..."));
        somaContasReceber();
        painel.Mostra(QStringLiteral("Aguarde... Somando Cheques do Cliente."), QStringLiteral("Executando..."));
        somaCheques();
        painel.Conclui(EsperaConclusaoMs());
    }
    MostraSomenteColunas(gridResumoPagto, {QStringLiteral("DESCRICAO"), QStringLiteral("VALORPAGTO")});
    // The cheque list begins with its state columns.
    if (auto* m = qobject_cast<TDataSetTableModel*>(gridCheques->model())) {
        QHeaderView* h = gridCheques->horizontalHeader();
        int destino = 0;
        // Each field found goes to the next position from the left; one that is absent uses none,
        // so no gap appears.
        for (const char* nome : {"xDepositado", "xCH_Repassado", "xAntecipado"})
            for (int c = 0; c < m->columnCount(); ++c) {
                const int f = m->FieldIndexOfColumn(c);
                if (f >= 0 && m->DataSet()->Fields(f).FieldName().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) {
                    // moveSection works on visual positions, which earlier moves shift. If
                    // xDepositado moves from 7 to 0, a column at 3 is now at 4, so its position
                    // has to be asked for again.
                    h->moveSection(h->visualIndex(c), destino++);
                    break;
                }
            }
    }
    // Widths depend on the rows, so this waits until the sums have loaded them.
    for (QTableView* g : {gridResumoPagto, gridReceberMes, gridChequeMes, gridReceber, gridCheques}) g->resizeColumnsToContents();
    mostraVeredito();
}

// One condition feeds both the totals and the payment-type grid, so the two describe the same
// receipts.
void TfAnaliseClienteCompleta::somaCompras()
{
    // Counted in calendar months and inclusive: on 15 May 2024 the first day taken is 15 May 2021.
    const QDate desde = Clock::Today().addMonths(-36);
    // The client's sales: closed receipts, neither cancelled nor exchanges.
    const SqlFragment cupons(QStringLiteral(" and CU.ID_CLIENTE = ? and CU.ID_EMPRESA = ? and ") + CupomVenda::Condicao(QStringLiteral("CU"))
                                 + QStringLiteral(" and CU.DATA >= ?"),
                             {iID_Cliente, iID_Empresa, desde});
    Money bruto, liquido, custo, pecas;
    double qtd = 0;
    if (!DMClient->PegaSomaCupom(cupons, bruto, liquido, custo, pecas, qtd)) {
        // Only the values shown are reset when the sum gives nothing; bruto and custo are merely
        // required by the call.
        liquido = pecas = Money();
        qtd = 0;
    }
    lblComprasTotal->setText(ValorQtd(liquido, qtd, QStringLiteral("000.0")));
    // The number of pieces arrives as Money but is a quantity, so it is shown without the
    // currency: 5 becomes "05".
    lblComprasTotalPecas->setText(FormatFloat(QStringLiteral("00"), pecas.toDouble()));
    DMClient2->SelecionarCupom_ResumoPagto(cupons);
}

// Fills the open instalments, their monthly summary and the four labels. The three sums reuse the
// same variables, so each failure branch must zero what its label shows, or the previous sum's
// figure would appear.
void TfAnaliseClienteCompleta::somaContasReceber()
{
    const QDate hoje = Clock::Today();
    // What the client still owes on a receivable, its other charges and fees included: the
    // totals of this tab are of that, not of the face values.
    const QString saldo = TDMClient2::SqlSaldoReceber();
    // Values are bound by position: client, company, then those of the added condition. With
    // "DT_VENCIMENTO >= ?" the list is client, company, today, so an added condition must come
    // after the first two.
    auto doCliente = [this](const QString& resto, const QVariantList& valores) {
        return SqlFragment(QStringLiteral(" and ID_CLIENTE = ? and ID_EMPRESA = ?") + resto,
                           QVariantList{iID_Cliente, iID_Empresa} + valores);
    };
    // What is still owed, with the payments of the first one.
    TClientDataSet& lista = *DMClient2->cdsLancamento_A_Receber;
    // The client goes in as a separate argument, so this fragment binds only the company.
    if (DMClient2->SelecionarLancamento_Receber_Cupom_IDCliente(
            iID_Cliente, SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ") + saldo + QStringLiteral(" > 0"),
                                     {iID_Empresa}))) {
        lista.First();
        DMClient2->SelecionarLancamento_Receber_Cupom_PG(lista.FieldByName(QStringLiteral("ID")).AsInteger(), iID_Empresa);
    } else if (DMClient2->cdsLancamento_A_Receber_PG->Active()) {
        // With nothing open, payments loaded earlier for another instalment would otherwise stay
        // in the module's dataset.
        DMClient2->cdsLancamento_A_Receber_PG->Close();
    }
    DMClient2->SelecionarLancamento_A_ReceberResumoMes(doCliente(QStringLiteral(" and ") + saldo + QStringLiteral(" > 0"), {}));

    Money soma, devido;
    double prazo = 0, atraso = 0, qtd = 0;
    // Average delay of what was settled and fell due from today on.
    if (!DMClient2->PegaSomaLancamento_A_Receber(
            doCliente(QStringLiteral(" and ") + saldo + QStringLiteral(" <= 0 and DT_VENCIMENTO >= ?"), {hoje}), soma, prazo,
            atraso, qtd))
        atraso = 0;
    lblContaReceberMediaAtrazo->setText(FormatFloat(QStringLiteral("00"), atraso));

    // An instalment due today counts as still to fall due. This condition and the overdue one
    // below split the dates at today, so a dated instalment enters just one of the two totals.
    if (!DMClient2->PegaSomaLancamento_A_Receber(
            doCliente(QStringLiteral(" and ") + saldo + QStringLiteral(" > 0 and DT_VENCIMENTO >= ?"), {hoje}), soma, prazo, atraso,
            qtd, &devido)) {
        devido = Money();
        prazo = qtd = 0;
    }
    lblContaReceberVencer->setText(ValorQtd(devido, qtd, QStringLiteral("000")));
    lblContaReceberMediaPrazo->setText(FormatFloat(QStringLiteral("00"), prazo));

    if (!DMClient2->PegaSomaLancamento_A_Receber(
            doCliente(QStringLiteral(" and ") + saldo + QStringLiteral(" > 0 and DT_VENCIMENTO < ?"), {hoje}), soma, prazo, atraso,
            qtd, &devido)) {
        devido = Money();
        qtd = 0;
    }
    lblContaReceberVencido->setText(ValorQtd(devido, qtd, QStringLiteral("000.0")));
    // Only overdue debt counts against the client; a balance not yet due leaves the verdict alone.
    if (devido > Money()) pendente_ = true;
}

// Loads the cheque list with the details of its first cheque, then fills the eight cheque labels.
// Two of the sums can raise pendente_.
void TfAnaliseClienteCompleta::somaCheques()
{
    const QDate hoje = Clock::Today();
    auto doCliente = [this](const QString& resto, const QVariantList& valores) {
        return SqlFragment(QStringLiteral(" and ID_CLIENTE = ? and ID_EMPRESA = ?") + resto,
                           QVariantList{iID_Cliente, iID_Empresa} + valores);
    };
    DMClient2->SelecionarCheque_Externo_ResumoMes(doCliente(QStringLiteral(" and VENCIMENTO >= ?"), {hoje}));

    TClientDataSet& lista = *DMClient->cdsCheque_Externo;
    // The list is ordered by due date and value, so the details loaded first are those of the
    // cheque on the top row.
    if (DMClient->SelecionarChequeExterno(doCliente(QString(), {}), SqlFragment(QStringLiteral(" order by VENCIMENTO, VALOR")))) {
        lista.First();
        carregaCheque(lista.FieldByName(QStringLiteral("ID")).AsInteger());
    } else {
        // Here -1 stands for no cheque: the detail queries still run, replacing what an earlier
        // cheque left in them.
        carregaCheque(-1);
    }

    // Returns the amount and the count, both zero when the query gives nothing. The average term
    // is written only for a caller that passes a pointer.
    auto soma = [&](const QString& resto, const QVariantList& valores, double* prazo = nullptr) {
        Money s;
        double p = 0, q = 0;
        if (!DMClient->PegaSomaChequeExterno(doCliente(resto, valores), s, p, q)) {
            s = Money();
            p = q = 0;
        }
        if (prazo) *prazo = p;
        return std::make_pair(s, q);
    };
    // A cheque that has been neither deposited, passed on nor advanced; a null flag counts as no.
    const QString livre = naoS("CH_DEPOSITADO") + naoS("CH_REPASSADO") + naoS("CH_ANTECIPADO");
    double prazo = 0;
    auto [vencer, qVencer] = soma(QStringLiteral(" and VENCIMENTO >= ?") + livre, {hoje}, &prazo);
    lblChequeVencer->setText(ValorQtd(vencer, qVencer, QStringLiteral("000.0")));
    lblChequeMediaPrazo->setText(FormatFloat(QStringLiteral("00"), prazo));
    // This total and the next look at one flag each, so a cheque marked both as passed on and as
    // advanced is counted in both.
    auto [repassado, qRep] = soma(QStringLiteral(" and VENCIMENTO >= ? and CH_REPASSADO = 'S'"), {hoje});
    lblChequeVencerRepassado->setText(ValorQtd(repassado, qRep, QStringLiteral("000.0")));
    auto [antecipado, qAnt] = soma(QStringLiteral(" and VENCIMENTO >= ? and CH_ANTECIPADO = 'S'"), {hoje});
    lblChequeVencerAntecipado->setText(ValorQtd(antecipado, qAnt, QStringLiteral("000.0")));
    // Returned cheques are left out here because they have totals of their own below.
    auto [vencido, qVencido] = soma(QStringLiteral(" and VENCIMENTO < ?") + livre + naoS("CH_DEVOLVIDO"), {hoje});
    lblChequeVencido->setText(ValorQtd(vencido, qVencido, QStringLiteral("000.0")));
    if (vencido > Money()) pendente_ = true;
    // This total is for information and does not touch the verdict; what counts is the open
    // balance of returned cheques, summed further down.
    auto [devolvido, qDev] = soma(QStringLiteral(" and VENCIMENTO < ? and CH_DEVOLVIDO = 'S'"), {hoje});
    lblChequeDevolvido->setText(ValorQtd(devolvido, qDev, QStringLiteral("000.0")));

    // The returned cheques by the state of their return record: the settled ones at their face
    // value, the open ones at what the client still owes on them.
    auto somaDevolvidos = [&](const QString& quitado, bool saldo) {
        Money s, pago, multa, juros, desconto, devido;
        double p = 0, q = 0;
        const SqlFragment f(QStringLiteral(" and ch.ID_CLIENTE = ? and ch.ID_EMPRESA = ? and ch.CH_DEVOLVIDO = 'S'") + quitado,
                            {iID_Cliente, iID_Empresa});
        if (!DMClient->PegaSomaChequeExternoDevolvido(f, s, p, pago, multa, juros, desconto, q, &devido)) {
            s = devido = Money();
            q = 0;
        }
        // The flag chooses the measure: true gives what is still owed, false the face value.
        return std::make_pair(saldo ? devido : s, q);
    };
    auto [quitados, qQuit] = somaDevolvidos(QStringLiteral(" and chdev.QUITADO = 'S'"), false);
    lblChequeDevolvidoQuitado->setText(ValorQtd(quitados, qQuit, QStringLiteral("000.0")));
    // The coalesce puts a null QUITADO among the open ones, so an unmarked return is not taken for
    // settled.
    auto [emAberto, qAberto] = somaDevolvidos(QStringLiteral(" and coalesce(chdev.QUITADO, 'N') <> 'S'"), true);
    lblChequeDevolvidoSaldo->setText(ValorQtd(emAberto, qAberto, QStringLiteral("000.0")));
    if (emAberto > Money()) pendente_ = true;
}

// The three queries always go together, so that the passed-on box, the returned box and the
// payments describe the same cheque.
void TfAnaliseClienteCompleta::carregaCheque(int idCheque)
{
    DMClient->SelecionarChequeExternoRepassadoID(idCheque);
    DMClient->SelecionarChequeExternoDevolvidoID(idCheque);
    DMClient->SelecionarChequeExternoDevolvido_PG(idCheque);
}

// Reads the dataset's current record rather than the clicked index, so it relies on the grid
// binding to keep the two in step.
void TfAnaliseClienteCompleta::gridChequesCellClick()
{
    TClientDataSet* ds = DMClient ? DMClient->cdsCheque_Externo : nullptr;
    // A click on an unopened or empty list does nothing, since there is no ID to read.
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    carregaCheque(ds->FieldByName(QStringLiteral("ID")).AsInteger());
}

// Sets every icon and colour explicitly for both outcomes, so a later run can turn a red verdict
// green and the reverse.
void TfAnaliseClienteCompleta::mostraVeredito()
{
    ImageNaoOK->setVisible(pendente_);
    ImageNaoOK2->setVisible(pendente_);
    ImageOK->setVisible(!pendente_);
    ImageOK2->setVisible(!pendente_);
    // The palette is a copy: it takes effect only once it is set back on the widget.
    QPalette p = pStatusSinal->palette();
    p.setColor(QPalette::Window, pendente_ ? QColor(Qt::red) : QColor(Qt::darkGreen));
    pStatusSinal->setPalette(p);
    QPalette pl = lblAvaliar->palette();
    pl.setColor(QPalette::WindowText, pendente_ ? QColor(Qt::yellow) : QColor(Qt::white));
    lblAvaliar->setPalette(pl);
    lblAvaliar->setText(pendente_ ? QStringLiteral("Atenção - Existe pendências a serem resolvidas !!!")
                                  : QStringLiteral("Sem restrições !!!"));
}
