/*
 * Works out how an instalment sale can be refinanced and hands the chosen figures to a
 * confirmation dialog that does the writing. DefineContrato must run before the window is shown,
 * because FormShow builds the Price table from the rate, counts and sale number it stores.
 * Choosing a table row turns the amortisation accumulated up to it into the amount paid, and from
 * that come the remaining balance, the IGP-M correction and the new instalments. The edit boxes
 * carry the values from one step to the next, so the order of the calls matters. The open
 * receivables come from a dataset shared through DMClient2, whose current record several methods
 * read or move.
 */
#include "lots/ufrmRefinanciamento.h"

#include "shell/base/FimDeFormulario.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "data/uDMClient.h"
#include "data/lots/uDMLoteamentoClient.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosEventos.h"
#include "lots/ufrmLancARecRefinanciamento.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "platform/ValidateEdit.h"
#include "shell/util/uFuncoes.h"

namespace refinanciamento {

// Starts with an opening row that holds just the present value, then adds one row per open
// instalment in the order given. Interest is charged once per row on the balance left by the
// previous row, whatever the due dates are. With 1000.00 at 1% and instalments of 100.00, the
// first row has 10.00 interest, 90.00 amortised and 910.00 owed; the second has 9.10, 90.90 and
// 819.10, with 180.90 accumulated. Values stay unrounded doubles here.
std::vector<LinhaPrice> TabelaPrice(double valorPresente, double taxaPercentual, const std::vector<ParcelaAberta>& parcelas)
{
    std::vector<LinhaPrice> linhas;
    double saldo = valorPresente;
    double soma = valorPresente;
    LinhaPrice abertura;
    abertura.saldoAtualizado = soma;
    abertura.saldoDevedor = saldo;
    linhas.push_back(abertura);
    double acumulado = 0;
    for (const ParcelaAberta& p : parcelas) {
        LinhaPrice l;
        l.id = p.id;
        l.parcela = p.parcela;
        l.vencimento = p.vencimento;
        l.prestacao = p.valor.toDouble();
        l.juros = taxaPercentual * saldo / 100.0;
        // An instalment smaller than its interest gives a negative amortisation, so the balance
        // grows and the accumulated sum falls.
        l.amortizacao = l.prestacao - l.juros;
        acumulado += l.amortizacao;
        l.somaAmortizado = acumulado;
        soma += l.prestacao;
        l.saldoAtualizado = soma;
        saldo -= l.amortizacao;
        l.saldoDevedor = saldo;
        linhas.push_back(l);
    }
    return linhas;
}

// Takes the rate as a percentage. With no instalments it returns the untouched default result,
// which keeps the coefficient function from being called with a count of zero or less.
NovaPrestacao CalculaNovaPrestacao(Money saldoDevedor, int parcelas, double taxaPercentual)
{
    NovaPrestacao r;
    if (parcelas <= 0) return r;
    r.coeficiente = CalcularCoeficienteFinanciamento(parcelas, taxaPercentual);
    // The balance times the unrounded coefficient, at 2 decimals; the total of n of them.
    r.parcela = Money::fromDouble(RoundDouble(saldoDevedor.toDouble() * r.coeficiente, 2, Rounding::HalfAwayFromZero));
    // The total is built from the rounded instalment, so it matches what will really be charged:
    // 1000.00 at a coefficient of 0.088849 over 12 gives 88.85 each and 1066.20 in all, not
    // 1066.19.
    r.total = (r.parcela * Money(parcelas)).roundedHalfUp(2);
    return r;
}

// The index is a percentage, not a factor: 1000.00 with 2.5 gives 1025.00. A zero index returns
// the amount itself at two decimals, and a negative one lowers it.
Money ComIGPM(Money valorPago, double igpmPercentual)
{
    return Money::fromDouble(RoundDouble(valorPago.toDouble() * (igpmPercentual / 100.0 + 1.0), 2, Rounding::HalfAwayFromZero));
}

QString TextoParcelasEmAberto(int f, int c, int d)
{
    // f is the first open number, c the count of open instalments and d the sale's total. Without
    // gaps the open run ends at f + c - 1, so ending before d means instalments are already gone
    // from the middle or the end: f=5, c=10, d=20 ends at 14 and reports amortisation, while f=11
    // ends at 20 and does not.
    const QString amortizacao = f + c - 1 < d ? QStringLiteral("\"Já ocorreu amortização\".") : QStringLiteral("\"Não ocorreu amortização\".");
    return QStringLiteral(" Parcelas em Aberto :") + QStringLiteral("%1").arg(f, 2, 10, QLatin1Char('0'))
           + QStringLiteral(" / Parcelas restantes ") + QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0')) + QStringLiteral(" | ")
           + amortizacao;
}

// Tells the user itself when the rate is unreadable or negative, so callers just return on false.
// Zero is accepted.
bool TaxaValida(const TValidateEdit& caixa)
{
    if (caixa.Legivel() && !(caixa.Value() < 0)) return true;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nTaxa de juros inválida.\nInforme uma taxa a partir de 0 (zero)."));
    return false;
}

}  // namespace refinanciamento

namespace rf = refinanciamento;

namespace {

// This is the shared dataset itself, not a copy: First, Next and Locate on it move the record that
// the rest of the program sees. It needs DMClient2 to exist.
TClientDataSet& receber() { return *DMClient2->cdsLancamento_A_Receber; }

// Odd record numbers silver, even ones light green; the selected cell blue with bold white text.
class CoresPrice : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const bool selecionada = o.state & QStyle::State_Selected;
        const int registro = index.row() + 1;
        p->fillRect(o.rect, selecionada ? QColor(0x00, 0x00, 0xFF) : (registro % 2 ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xC0, 0xDC, 0xC0)));
        if (selecionada) {
            o.font.setBold(true);
            o.palette.setColor(QPalette::HighlightedText, Qt::white);
        }
        // The row colour is already painted, so the brush and the selected state are cleared to
        // keep the base class from drawing its own background over it. Once the state is cleared
        // the base class takes the normal text colour, which is why QPalette::Text also has to be
        // white on a selected cell.
        o.backgroundBrush = Qt::NoBrush;
        o.state &= ~QStyle::State_Selected;
        if (selecionada) o.palette.setColor(QPalette::Text, Qt::white);
        QStyledItemDelegate::paint(p, o, index);
    }
};

// Read-only stops typing only; the calculations still fill such boxes through SetValue.
TValidateEdit* caixa(QWidget* pai, const char* nome, int decimais, bool editavel)
{
    auto* e = new TValidateEdit(pai, decimais);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(!editavel);
    return e;
}

}  // namespace

TfrmRefinanciamento::TfrmRefinanciamento(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRefinanciamento"));
    setWindowTitle(QStringLiteral("Refinanciamento"));
    setModal(true);
    auto* v = new QVBoxLayout(this);

    LMensagem = new QLabel(this);
    LMensagem->setObjectName(QStringLiteral("LMensagem"));
    LMensagem->setStyleSheet(QStringLiteral("color: navy; font-weight: bold; font-size: 14pt"));
    v->addWidget(LMensagem);
    auto* cab = new QGridLayout;
    // Puts the caption in column c and the value label in column c + 1, so each pair takes two
    // grid columns.
    auto rotulado = [this, cab](int l, int c, const QString& texto, const char* nome) {
        cab->addWidget(new QLabel(texto, this), l, c);
        auto* x = new QLabel(this);
        x->setObjectName(QString::fromLatin1(nome));
        cab->addWidget(x, l, c + 1);
        return x;
    };
    lblCliente = rotulado(0, 0, QStringLiteral("Cliente:"), "lblCliente");
    lblEmpreendimento = rotulado(0, 2, QStringLiteral("Empreendimento:"), "lblEmpreendimento");
    lblQuadra = rotulado(1, 0, QStringLiteral("Quadra :"), "lblQuadra");
    lblLote = rotulado(1, 2, QStringLiteral("Lote:"), "lblLote");
    lblParcelaDe = new QLabel(this);
    lblParcelaDe->setObjectName(QStringLiteral("lblParcelaDe"));
    lblParcelaDe->setStyleSheet(QStringLiteral("color: red"));
    cab->addWidget(lblParcelaDe, 2, 0, 1, 4);
    cab->setColumnStretch(3, 1);
    v->addLayout(cab);

    auto* corpo = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    auto* dados = new QGridLayout;
    int linha = 0;
    // The row counter is captured by reference and moves on at each call, so the order of the
    // calls is the order on screen. Rows added by hand must advance it too, as the IGP-M button
    // below does.
    auto poe = [this, dados, &linha](const QString& texto, QWidget* w, QWidget* extra = nullptr) {
        dados->addWidget(new QLabel(texto, this), linha, 0);
        dados->addWidget(w, linha, 1);
        if (extra) dados->addWidget(extra, linha, 2);
        ++linha;
    };
    EditParcelaApartir = caixa(this, "EditParcelaApartir", 0, true);
    EditValorFinanciado = caixa(this, "EditValorFinanciado", 2, false);
    EditValorPresente = caixa(this, "EditValorPresente", 2, false);
    EditValorParcela = caixa(this, "EditValorParcela", 2, false);
    EditTaxaDeJuros = caixa(this, "EditTaxaDeJuros", 6, false);
    poe(QStringLiteral("A partir da"), EditParcelaApartir);
    poe(QStringLiteral("Saldo Financiado :"), EditValorFinanciado);
    poe(QStringLiteral("Valor Presente:"), EditValorPresente, new QLabel(QStringLiteral("<- Para Quitação"), this));
    poe(QStringLiteral("Valor Parcela :"), EditValorParcela);
    poe(QStringLiteral("Taxa Juros a.m. :"), EditTaxaDeJuros);
    edtTaxaUlt_IGPM = caixa(this, "edtTaxaUlt_IGPM", 4, false);
    edtAnoMesIGPM_Aplicado = new QLineEdit(this);
    edtAnoMesIGPM_Aplicado->setObjectName(QStringLiteral("edtAnoMesIGPM_Aplicado"));
    edtAnoMesIGPM_Aplicado->setReadOnly(true);
    edtAnoMesIGPM_Aplicado->setMaximumWidth(80);
    poe(QStringLiteral("Último IGP-M Aplicado"), edtTaxaUlt_IGPM, edtAnoMesIGPM_Aplicado);
    sbSomarIGPM = new QPushButton(QStringLiteral("Somar IGP-M"), this);
    sbSomarIGPM->setObjectName(QStringLiteral("sbSomarIGPM"));
    dados->addWidget(sbSomarIGPM, linha++, 2);
    esquerda->addLayout(dados);

    auto* grupo = new QGroupBox(QStringLiteral(" Dados do Refinanciamento : "), this);
    grupo->setObjectName(QStringLiteral("gbRefinanciamento"));
    grupo->setStyleSheet(QStringLiteral("QGroupBox { background: white; }"));
    auto* g = new QGridLayout(grupo);
    int lg = 0;
    auto poeG = [this, g, &lg](const QString& texto, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(texto, this), lg, 0);
        g->addWidget(w, lg, 1);
        if (extra) g->addWidget(extra, lg, 2);
        ++lg;
    };
    edtTaxaAplicar = caixa(grupo, "edtTaxaAplicar", 2, true);
    sbAplicaTaxaJuros = new QPushButton(QStringLiteral("Aplicar"), grupo);
    sbAplicaTaxaJuros->setObjectName(QStringLiteral("sbAplicaTaxaJuros"));
    sbAplicaTaxaJuros->setToolTip(QStringLiteral("Aplicar Taxa de Juros informada."));
    poeG(QStringLiteral("Taxa :"), edtTaxaAplicar, sbAplicaTaxaJuros);
    edtTaxaIGPM = caixa(grupo, "edtTaxaIGPM", 4, true);
    sbAplicaIGMP = new QPushButton(QStringLiteral("Aplicar"), grupo);
    sbAplicaIGMP->setObjectName(QStringLiteral("sbAplicaIGMP"));
    sbAplicaIGMP->setToolTip(QStringLiteral("Aplicar IGP-M informado."));
    poeG(QStringLiteral("Aplicar IGPM"), edtTaxaIGPM, sbAplicaIGMP);
    lbl_DataIGPM = new QLabel(QStringLiteral("Acumulado desde:"), grupo);
    lbl_DataIGPM->setObjectName(QStringLiteral("lbl_DataIGPM"));
    g->addWidget(lbl_DataIGPM, lg++, 1, 1, 2);
    edtValorPago = caixa(grupo, "edtValorPago", 2, false);
    edtValorPago_IGPM = caixa(grupo, "edtValorPago_IGPM", 2, false);
    edtSaldoDevedor = caixa(grupo, "edtSaldoDevedor", 2, false);
    EditParcelasRestante = caixa(grupo, "EditParcelasRestante", 0, true);
    edtCoeficiente = caixa(grupo, "edtCoeficiente", 6, false);
    EditVPL = caixa(grupo, "EditVPL", 2, false);
    EditTotalRefinanciamento = caixa(grupo, "EditTotalRefinanciamento", 2, false);
    EditTotalRefinanciamento->setStyleSheet(QStringLiteral("color: white; background: navy"));
    edtPrimeiroVencto = new QDateEdit(grupo);
    edtPrimeiroVencto->setObjectName(QStringLiteral("edtPrimeiroVencto"));
    edtPrimeiroVencto->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtPrimeiroVencto->setCalendarPopup(true);
    edtDiaFixo = new QSpinBox(grupo);
    edtDiaFixo->setObjectName(QStringLiteral("edtDiaFixo"));
    edtDiaFixo->setRange(1, 31);
    edtDiaFixo->setValue(10);
    poeG(QStringLiteral("Valor do Pagto sem IGPM:"), edtValorPago);
    poeG(QStringLiteral("Valor do Pagto com IGPM:"), edtValorPago_IGPM);
    poeG(QStringLiteral("Saldo Devedor Atualizado :"), edtSaldoDevedor);
    poeG(QStringLiteral("Qtd. parcelas a refinanciar :"), EditParcelasRestante);
    poeG(QStringLiteral("Coeficiente :"), edtCoeficiente);
    poeG(QStringLiteral("Valor das parcelas :"), EditVPL);
    poeG(QStringLiteral("Total Refinaniamento :"), EditTotalRefinanciamento);
    poeG(QStringLiteral("Primeiro Vencimento para:"), edtPrimeiroVencto);
    poeG(QStringLiteral("Dia Fixo:"), edtDiaFixo);
    esquerda->addWidget(grupo);
    esquerda->addStretch();
    corpo->addLayout(esquerda);

    auto* direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QStringLiteral("Detalhamento das parcelas:"), this));
    // The order of these fields matters beyond the grid: Processar_Refinanciamento copies rows
    // into the dialog's cdsPriceBaixa by field position, so both datasets need the same fields in
    // the same order.
    cdsPrice = new TClientDataSet(QStringLiteral("cdsPrice"), this);
    cdsPrice->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    cdsPrice->AddField(QStringLiteral("Parcela"), TFieldType::ftInteger);
    cdsPrice->AddField(QStringLiteral("Vencimento"), TFieldType::ftDate);
    for (const char* n : {"SaldoInicial", "Juros", "SaldoAtualizado", "Amortizacao", "Prestacao", "SaldoDevedor", "SomaAmortizado"})
        cdsPrice->AddField(QString::fromLatin1(n), TFieldType::ftFloat).SetDisplayFormat(QStringLiteral("#,##0.00"));
    cdsPrice->FieldByName(QStringLiteral("SomaAmortizado")).SetDisplayLabel(QStringLiteral("Acumula Amortizado"));
    for (const char* n : {"ID", "SaldoInicial", "SaldoAtualizado"}) cdsPrice->FieldByName(QString::fromLatin1(n)).SetVisible(false);
    cdsPrice->CreateDataSet();
    // Sorting by instalment number puts the smallest number first, which is where First leaves the
    // selection after a refill.
    cdsPrice->SetIndexFieldNames(QStringLiteral("Parcela"));
    GridPrice = new QTableView(this);
    GridPrice->setObjectName(QStringLiteral("GridPrice"));
    GridPrice->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridPrice->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPrice->setItemDelegate(new CoresPrice(GridPrice));
    BindGrid(GridPrice, cdsPrice);
    FixaColunasTituladas(GridPrice, cdsPrice,
                                    {{"Parcela", "Parcela"}, {"Vencimento", "Vencimento"}, {"Prestacao", "Prestação"},
                                     {"Juros", "Juros"}, {"Amortizacao", "Amortização"}, {"SaldoDevedor", "Saldo Devedor"},
                                     {"SomaAmortizado", "Acumula Amortizado"}});
    direita->addWidget(GridPrice, 1);
    direita->addWidget(new QLabel(
        QStringLiteral("(Duplo Click para calcular o refinanciamento pagando o \"Acumulado Amortizado\")"), this));
    corpo->addLayout(direita, 1);
    v->addLayout(corpo, 1);

    auto* botoes = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Refinanciar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn3 = new QPushButton(QStringLiteral("Imprimir Resultado"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn4 = new QPushButton(QStringLiteral("&Cancelar"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    // A focused button with autoDefault on takes Enter as a click. With it off, the key goes on to
    // keyPressEvent and just moves the focus, so Enter cannot start the refinancing by accident.
    for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn4}) b->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn3);
    botoes->addWidget(BitBtn4);
    v->addLayout(botoes);

    // A double click runs the choice more than once. That gives the same figures, since everything
    // is derived again from the current row.
    connect(GridPrice, &QTableView::clicked, this, [this] { EscolherParcela(); });
    connect(GridPrice, &QTableView::doubleClicked, this, [this] { EscolherParcela(); });
    connect(sbAplicaTaxaJuros, &QPushButton::clicked, this, [this] { RecalcularParcelasFuturas(); });
    connect(edtTaxaAplicar, &QLineEdit::editingFinished, this, [this] { RecalcularParcelasFuturas(); });
    // A count typed here recalculates the new instalments but leaves contagem_ alone; the
    // difference between the two later tells Processar_Refinanciamento that the user changed the
    // count.
    connect(EditParcelasRestante, &QLineEdit::editingFinished, this, [this] { RecalcularParcelasFuturas(); });
    connect(sbAplicaIGMP, &QPushButton::clicked, this, [this] { Aplicar_IGPM_Informado(); });
    connect(edtTaxaIGPM, &QLineEdit::editingFinished, this, [this] { Aplicar_IGPM_Informado(); });
    connect(sbSomarIGPM, &QPushButton::clicked, this, [this] { sbSomarIGPMClick(); });
    connect(EditParcelaApartir, &QLineEdit::editingFinished, this, [this] { EditParcelaApartirExit(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    resize(1300, 700);
}

// This body runs before Qt deletes the child widgets, whose signals are connected to lambdas that
// call methods of this object.
TfrmRefinanciamento::~TfrmRefinanciamento() { SilenciaFormularioEmDestruicao(this); }

// Enter walks to the next field instead of reaching QDialog, where it could press a default
// button. Other keys, Esc among them, keep the dialog's normal behaviour.
void TfrmRefinanciamento::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmRefinanciamento::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt can send a show event again when the window is hidden and shown once more. The flag keeps
    // FormShow from running a second time and resetting the date and the figures already worked
    // out.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

QString TfrmRefinanciamento::mesAno(int mes, int ano)
{
    return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano, 4, 10, QLatin1Char('0'));
}

// Sets the flag itself as well, so a direct call made before the window appears is not repeated by
// showEvent.
void TfrmRefinanciamento::FormShow()
{
    mostrado_ = true;
    edtPrimeiroVencto->setDate(Clock::Today());
    EditParcelaApartir->setFocus();
    lblQuadra->setText(sQuadra);
    bool ok = false;
    const int numero = sNumero_Lote.trimmed().toInt(&ok);
    // A purely numeric lot is padded to three digits, 7 becoming 007; one such as 12A is shown as
    // it came.
    lblLote->setText(ok ? QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0')) : sNumero_Lote);
    QString nome;
    if (DMLoteamentoClient && DMClient)
        nome = DMLoteamentoClient->PegarResultadoCampoTabela(
            QStringLiteral("NOME"), SqlFragment(QStringLiteral(" Select NOME From LT_EMPREENDIMENTO  Where ID = ? AND ID_EMPRESA = ? "),
                                                {id_Empreendimento, DMClient->idEmpresa_DM}));
    lblEmpreendimento->setText(QString::number(id_Empreendimento) + QStringLiteral("-") + nome.trimmed());
    // The table is filled first and the counts follow. AtualizarSaldoRestante then replaces the
    // financed balance, the remaining count, the instalment total and the headings set by
    // DefineContrato with values read from the receivables.
    Preencher_Tabela_Price();
    AtualizarSaldoRestante();
}

// Reads PARCELA_DE from the current receivable, so the dataset must stand on a record of this
// sale. With 120 instalments and a start at 25, n is 120 - 25 + 1 = 96, both ends included.
void TfrmRefinanciamento::CalcularVPL_Amortizacao()
{
    if (!rf::TaxaValida(*edtTaxaAplicar)) return;
    TClientDataSet& ds = receber();
    const int n = ds.FieldByName(QStringLiteral("PARCELA_DE")).AsInteger() - int(EditParcelaApartir->Value()) + 1;
    // ValorPresenteParcelas receives the rate as a fraction, 1% being 0.01, while TabelaPrice and
    // CalculaNovaPrestacao take the percentage.
    const double r = edtTaxaAplicar->Value() / 100.0;
    const double pv = ValorPresenteParcelas(n, iParcelaRestante, r, EditValorParcela->Value());
    // EditVPL holds the present value only until RecalcularParcelasFuturas puts the new instalment
    // in it. EditValorPresente keeps the present value, and the balance calculations read it from
    // there.
    EditVPL->SetValue(pv);
    EditValorPresente->SetValue(pv);
}

// Empties the table before checking the rate, so a refused rate leaves no rows from an earlier
// one. Checking here, ahead of CalcularVPL_Amortizacao, also means the user sees the message once
// and not twice.
void TfrmRefinanciamento::Preencher_Tabela_Price()
{
    cdsPrice->Close();
    cdsPrice->CreateDataSet();
    if (!rf::TaxaValida(*edtTaxaAplicar)) return;
    CalcularVPL_Amortizacao();
    TClientDataSet& ds = receber();
    std::vector<rf::ParcelaAberta> parcelas;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // The dataset may hold receivables of other sales, so rows are matched by NUM_NOTA.
        if (ds.FieldByName(QStringLiteral("NUM_NOTA")).AsInteger() != iNum_Nota_Lancamento) continue;
        // What the instalment owes: a partly paid one only the rest, which is what its settlement pays.
        Money saldo;
        // A column the dataset lacks is skipped. A value of 500.00 with 10.00 fine, 5.00 interest
        // and 200.00 already paid enters the table as 315.00.
        for (const char* c : {"VALOR", "TOTAL_MULTA", "TOTAL_JUROS", "TOTAL_OUTROS", "TOTAL_HONORARIOS"})
            if (TField* f = ds.FindField(QString::fromLatin1(c))) saldo += f->AsMoney();
        for (const char* c : {"TOTAL_DESCONTO", "TOTAL_PAGO"})
            if (TField* f = ds.FindField(QString::fromLatin1(c))) saldo -= f->AsMoney();
        parcelas.push_back({ds.FieldByName(QStringLiteral("ID")).AsInteger(), ds.FieldByName(QStringLiteral("PARCELA")).AsInteger(),
                            ds.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate(), saldo});
    }
    ds.First();
    // Keeps the grid from refreshing at every appended record; EnableControls must follow once the
    // loop ends.
    cdsPrice->DisableControls();
    for (const rf::LinhaPrice& l : rf::TabelaPrice(EditValorPresente->Value(), edtTaxaAplicar->Value(), parcelas)) {
        cdsPrice->Append();
        cdsPrice->FieldByName(QStringLiteral("ID")).SetAsInteger(l.id);
        cdsPrice->FieldByName(QStringLiteral("Parcela")).SetAsInteger(l.parcela);
        // The opening row has no due date, so its field is left null instead of receiving an
        // invalid date.
        if (l.vencimento.isValid()) cdsPrice->FieldByName(QStringLiteral("Vencimento")).SetAsDate(l.vencimento);
        cdsPrice->FieldByName(QStringLiteral("Juros")).SetAsFloat(l.juros);
        cdsPrice->FieldByName(QStringLiteral("SaldoAtualizado")).SetAsFloat(l.saldoAtualizado);
        cdsPrice->FieldByName(QStringLiteral("Amortizacao")).SetAsFloat(l.amortizacao);
        cdsPrice->FieldByName(QStringLiteral("Prestacao")).SetAsFloat(l.prestacao);
        cdsPrice->FieldByName(QStringLiteral("SaldoDevedor")).SetAsFloat(l.saldoDevedor);
        cdsPrice->FieldByName(QStringLiteral("SomaAmortizado")).SetAsFloat(l.somaAmortizado);
        cdsPrice->Post();
    }
    cdsPrice->EnableControls();
    cdsPrice->First();
}

// Counts this sale's receivables and returns how many start at the chosen instalment. With 11 to
// 20 open and a start at 15, c is 10 and m is 6. The financed balance adds the nominal VALOR of
// all ten, not just of those six.
int TfrmRefinanciamento::AtualizarSaldoRestante()
{
    TClientDataSet& ds = receber();
    // The loop runs to the end of the shared dataset, so the current ID is kept and located again
    // afterwards. An empty dataset gives 0, and then nothing is restored.
    const int atual = ds.IsEmpty() ? 0 : ds.FieldByName(QStringLiteral("ID")).AsInteger();
    const int aPartir = int(EditParcelaApartir->Value());
    int f = 0, d = 0, c = 0, m = 0;
    Money total;
    bool primeira = true;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (ds.FieldByName(QStringLiteral("NUM_NOTA")).AsInteger() != iNum_Nota_Lancamento) continue;
        const int parcela = ds.FieldByName(QStringLiteral("PARCELA")).AsInteger();
        // f is taken from the first matching record and not from the smallest number, so the
        // heading about amortisation relies on the dataset being in instalment order.
        if (primeira) {
            f = parcela;
            d = ds.FieldByName(QStringLiteral("PARCELA_DE")).AsInteger();
            primeira = false;
        }
        total += ds.FieldByName(QStringLiteral("VALOR")).AsMoney();
        ++c;
        if (parcela >= aPartir) ++m;
    }
    EditValorFinanciado->SetValue(total);
    iParcela_De_geral = d;
    EditParcelasRestante->SetValue(double(m));
    // Remembers the count that the program itself put in the box; Processar_Refinanciamento
    // compares the box with it.
    contagem_ = m;
    LMensagem->setText(QStringLiteral("Calcular Valor Presente (VPL) - Parcelas : 1/ ") + QString::number(d));
    lblParcelaDe->setText(rf::TextoParcelasEmAberto(f, c, d));
    if (atual) ds.Locate(QStringLiteral("ID"), atual);
    return m;
}

// Picks the month from which the IGP-M has still to be added. After a last applied month of
// 03/2024 it starts at 04/2024, and after December it moves to January of the next year. Without a
// readable month or a positive last index, it starts at the sale's first due date.
void TfrmRefinanciamento::Aplicar_Taxa_IGPM()
{
    const QDate mes = QDate::fromString(QStringLiteral("01/") + edtAnoMesIGPM_Aplicado->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    QDate inicio;
    if (mes.isValid() && edtTaxaUlt_IGPM->Value() > 0) {
        inicio = mes.addMonths(1);
    } else {
        // The lot sale's own instalments: a receipt or an order may carry the same number.
        inicio = DMClient2->Pegar_Primeiro_VencimentoCliente_Sem_Entrada(iID_Empresa, iID_Cliente, iNum_Nota_Lancamento, iParcela_De_geral,
                                                                         QStringLiteral("L"));
    }
    // With no starting month there is nothing to add up, so the index becomes zero and an index
    // left from an earlier choice is cleared.
    if (!inicio.isValid()) {
        edtTaxaIGPM->SetValue(0.0);
        lbl_DataIGPM->setText(QStringLiteral("Acumulado desde:"));
        return;
    }
    edtTaxaIGPM->SetValue(DMClient2->Pegar_IGPM_Nao_Aplicado(inicio.month(), inicio.year()));
    lbl_DataIGPM->setText(QStringLiteral("Acumulado desde:") + mesAno(inicio.month(), inicio.year()));
}

// The index corrects only the amount to pay. The balance subtracts the payment without IGP-M, so
// changing the index does not change the new instalments.
void TfrmRefinanciamento::Aplicar_IGPM_Informado()
{
    edtSaldoDevedor->SetValue(EditValorPresente->AsMoney() - edtValorPago->AsMoney());
    edtValorPago_IGPM->SetValue(rf::ComIGPM(edtValorPago->AsMoney(), edtTaxaIGPM->Value()));
}

void TfrmRefinanciamento::sbSomarIGPMClick()
{
    const QString t = edtAnoMesIGPM_Aplicado->text();
    // The text is read by position, as MM/yyyy: 03/2024 gives 3 and 2024. Text that is not numeric
    // at those positions gives zero.
    const int mes = t.mid(0, 2).toInt();
    const int ano = t.mid(3, 4).toInt();
    edtTaxaIGPM->SetValue(DMClient2->Pegar_IGPM_Nao_Aplicado(mes, ano));
    Aplicar_IGPM_Informado();
    ShowMessage(QStringLiteral("Soma do IGP-M a partir do Mês/Ano: ") + t + QStringLiteral(" realizado com sucesso."));
}

// The order counts: the index must be loaded before ComIGPM reads it, and the balance and the
// count must be in their boxes before RecalcularParcelasFuturas uses them. An index typed by hand
// is replaced by the one looked up. With a present value of 1000.00 and 180.90 accumulated at the
// row, 180.90 is paid and 819.10 stays owed.
void TfrmRefinanciamento::EscolherParcela()
{
    if (!cdsPrice->Active() || cdsPrice->IsEmpty()) return;
    const int l = cdsPrice->FieldByName(QStringLiteral("Parcela")).AsInteger();
    Aplicar_Taxa_IGPM();
    // Instalment 0 means that nothing is settled, so the payment is zero, and BitBtn1Click will
    // refuse to go on with it.
    edtValorPago->SetValue(l == 0 ? 0.0 : cdsPrice->FieldByName(QStringLiteral("SomaAmortizado")).AsFloat());
    edtValorPago_IGPM->SetValue(rf::ComIGPM(edtValorPago->AsMoney(), edtTaxaIGPM->Value()));
    edtSaldoDevedor->SetValue(EditValorPresente->AsMoney() - edtValorPago->AsMoney());
    // Everything after the chosen row is refinanced by default: row 30 of 120 leaves 90.
    EditParcelasRestante->SetValue(double(iParcela_De_geral - l));
    contagem_ = iParcela_De_geral - l;
    RecalcularParcelasFuturas();
}

// Reads the balance, the count and the rate back from their boxes, so it serves both a row choice
// and a value typed by hand.
void TfrmRefinanciamento::RecalcularParcelasFuturas()
{
    if (!rf::TaxaValida(*edtTaxaAplicar)) return;
    const int n = int(EditParcelasRestante->Value());
    const rf::NovaPrestacao p = rf::CalculaNovaPrestacao(edtSaldoDevedor->AsMoney(), n, edtTaxaAplicar->Value());
    edtCoeficiente->SetValue(p.coeficiente);
    // The total is already a whole number of rounded instalments, so dividing by n gives the same
    // instalment back. The test on n avoids a division by zero when nothing is left to refinance.
    EditVPL->SetValue(n > 0 ? (p.total / Money(n)) : Money());
    EditTotalRefinanciamento->SetValue(p.total);
}

// Locate moves the shared dataset to the typed instalment, and AtualizarSaldoRestante comes back
// to that record after counting. When it is not found, the earlier counts stay as they were and
// the result is false.
bool TfrmRefinanciamento::EditParcelaApartirExit()
{
    TClientDataSet& ds = receber();
    if (!ds.Locate(QStringLiteral("NUM_NOTA;PARCELA"), {iNum_Nota_Lancamento, int(EditParcelaApartir->Value())})) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nParcela digitada não foi localizada no Lote:") + sNumero_Lote + QStringLiteral(" Quadra: ")
                    + sQuadra);
        return false;
    }
    AtualizarSaldoRestante();
    return true;
}

void TfrmRefinanciamento::BitBtn1Click()
{
    // Refuses zero and also a negative amount, which an accumulated amortisation below zero would
    // give. Both refusals in this method leave the window open.
    if (!(edtValorPago->AsMoney() > Money())) {
        ShowMessage(QStringLiteral("Atenção...Processo não permitido para valor pago zero(0)."));
        return;
    }
    // Only read: a day still to be opened automatically is opened by the confirmation's unit.
    if (!DMClient2->CaixaAceitaMovimento(iID_Usuario, iID_Empresa, Clock::Today())) {
        Dialogs().MessagePanel(QStringLiteral("Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\n"
                                              "(Para efetuar este procedimento o mesmo tem que ser aberto ou reaberto.)"),
                               QGuiApplication::applicationDisplayName(), QStringLiteral("Modulo - CAIXA TESOURARIA"), 0xFFFF00);
        return;
    }
    Processar_Refinanciamento();
}

// Copies the figures into the confirmation dialog, runs it and returns whether the user confirmed
// there.
bool TfrmRefinanciamento::Processar_Refinanciamento()
{
    TClientDataSet& ds = receber();
    // The cut is the row selected in the table. It is read before the loop below moves the table's
    // cursor.
    const int l = cdsPrice->IsEmpty() ? 0 : cdsPrice->FieldByName(QStringLiteral("Parcela")).AsInteger();
    // Must come before the dialog is filled, because the customer, the seller and the document
    // number are read from the record it lands on.
    if (!ds.Locate(QStringLiteral("NUM_NOTA;PARCELA"), {iNum_Nota_Lancamento, int(EditParcelaApartir->Value())})) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nParcela digitada não foi localizada no Lote:") + sNumero_Lote + QStringLiteral(" Quadra: ")
                    + sQuadra);
        return false;
    }
    TfLanctoARecRefinanciamento dlg(this);
    dlg.bPagar_Baixar = true;
    dlg.bInserir = true;
    dlg.IDUsuario = iID_Usuario;
    dlg.edtValorPago->setText(FormatCurr(QStringLiteral("#,##0.00"), edtValorPago->AsMoney()));
    dlg.sQuadraLote = lblQuadra->text() + QStringLiteral("-") + lblLote->text();
    dlg.sNomeCliente = sNomeCliente;
    dlg.dValor_Pagto_Total = edtValorPago->AsMoney();
    dlg.iParcela_APartir = int(EditParcelaApartir->Value());
    dlg.iID_Cliente = ds.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    dlg.iID_Vendedor = ds.FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger();
    dlg.sNum_Doc = ds.FieldByName(QStringLiteral("NUM_DOCUMENTO")).AsString();
    dlg.iID_TipoDocumento = iID_TipoDocumento;
    dlg.iDiaFixo = edtDiaFixo->value();
    dlg.dPrimeiroVencto = edtPrimeiroVencto->date();
    dlg.nValorParcelasNovas = EditVPL->AsMoney();
    dlg.LMensagem->setText(QStringLiteral("Refinanciamento"));
    dlg.iParcelasRestantes = int(EditParcelasRestante->Value());
    dlg.iQUANT_PARC_REFIN = dlg.iParcelasRestantes;
    dlg.iParcela_De = iParcela_De_geral;
    dlg.iNum_Nota_Lancamento = iNum_Nota_Lancamento;
    // Here the index goes as a factor, 2.5 becoming 1.025; dIGPM_Aplicado below carries the same
    // index as a percentage.
    dlg.dIndiceIGPM = edtTaxaIGPM->Value() / 100.0 + 1.0;
    dlg.dVALOR_PRESENTE_AMORT = EditValorPresente->AsMoney();
    dlg.dSALDO_DEVEDOR = edtSaldoDevedor->AsMoney();
    dlg.dCOEFICIENTE = edtCoeficiente->Value();
    // Only the part added by the IGP-M goes here: 1025.00 less 1000.00 gives 25.00.
    dlg.EditParcelaIGPM->SetValue(edtValorPago_IGPM->AsMoney() - edtValorPago->AsMoney());
    dlg.dIGPM_Aplicado = edtTaxaIGPM->Value();
    dlg.iParc_FimXML_Baixa = l;
    // An unchanged count continues the old numbering after the cut, and a changed one starts a new
    // series at 1. With a cut at 30 of 120, keeping 90 makes the first new instalment 31, while
    // typing 60 makes it 1.
    dlg.iNum_Nova_Parc = int(EditParcelasRestante->Value()) == contagem_ ? l + 1 : 1;
    dlg.iID_Lote = iID_Lote;
    dlg.id_Empreendimento = id_Empreendimento;
    // The instalments settled now: every Price row up to the cut with an instalment.
    TClientDataSet& baixa = *dlg.cdsPriceBaixa;
    // The copy loop walks the whole table, so the user's row is marked and restored before the
    // dialog opens.
    const TBookmark marca = cdsPrice->GetBookmark();
    for (cdsPrice->First(); !cdsPrice->Eof(); cdsPrice->Next()) {
        if (cdsPrice->FieldByName(QStringLiteral("Parcela")).AsInteger() > l) continue;
        // Leaves out rows without a positive amount due, so an instalment that owes nothing is not
        // settled again.
        if (!(cdsPrice->FieldByName(QStringLiteral("Prestacao")).AsFloat() > 0)) continue;
        baixa.Append();
        for (int i = 0; i < cdsPrice->FieldCount(); ++i) baixa.Fields(i).SetValue(cdsPrice->Fields(i).Value());
        baixa.Post();
    }
    if (marca && cdsPrice->BookmarkValid(marca)) cdsPrice->GotoBookmark(marca);
    baixa.First();
    Dialogs().ShowModal(&dlg);
    const bool confirmou = dlg.bConfirmar;
    // Closes this window whether the dialog was confirmed or cancelled, and always as accepted.
    // The dialog result therefore does not tell the two apart; the returned value does.
    accept();
    return confirmou;
}

// Prints the texts exactly as the boxes show them, so the report follows any value typed since the
// last calculation. The amount paid is the one with IGP-M, while the balance is the one worked out
// without it.
void TfrmRefinanciamento::BitBtn3Click()
{
    DMLoteamentoClient->SelecionarFoto_Empreendimento(id_Empreendimento, DMClient->idEmpresa_DM);
    auto rel = Relatorios::Cria<IComprovanteValorPresente>(RelatoriosEventos::kComprovanteValorPresente, this);
    // When the report form cannot be created, the method ends without printing and without a
    // message.
    if (!rel) return;
    Report& r = rel.form->Layout(QStringLiteral("RLReport1"));
    rel->PreencheEmpresa(r);
    // Labels are found by name, so these strings have to match the names in the report layout.
    auto poe = [&rel](const char* nome, const QString& texto) { rel->Rotulo(QString::fromLatin1(nome)).caption = texto; };
    poe("rlCliente3", lblCliente->text());
    poe("rlQuadra3", lblQuadra->text());
    poe("rlLote3", lblLote->text());
    poe("rlValorFinanciado", EditValorFinanciado->text());
    poe("vlParcAntes", EditValorParcela->text());
    poe("rlJuros", edtTaxaAplicar->text());
    poe("rlIndiceIGPM3", edtTaxaIGPM->text());
    poe("rlValorPresente", EditValorPresente->text());
    poe("rlValorPagto", edtValorPago_IGPM->text());
    poe("rlSaldoDevedorAtual", edtSaldoDevedor->text());
    poe("rlQtdeParcRefin", EditParcelasRestante->text());
    poe("rlNovasParc", EditVPL->text());
    poe("rlParcApartir", EditParcelaApartir->text());
    rel.form->Preview(r, this);
}

// Stores the contract before the window is shown. Setting the boxes from code does not fire
// editingFinished, so no recalculation or instalment search runs while the values are only partly
// filled in.
void TfrmRefinanciamento::DefineContrato(const Contrato& c)
{
    LMensagem->setText(c.mensagem);
    EditTaxaDeJuros->SetValue(c.taxa);
    // The contract's rate is the starting point for the editable rate; EditTaxaDeJuros keeps the
    // original on screen for comparison.
    edtTaxaAplicar->SetValue(c.taxa);
    EditParcelaApartir->SetValue(double(c.parcela));
    iParcela_De_geral = c.parcelaDeGeral;
    // iParcelaRestante stays at the contract's count and feeds the present value, while the box
    // filled on the next line changes with the row chosen or the number typed.
    iParcelaRestante = c.restantes;
    EditParcelasRestante->SetValue(double(c.restantes));
    EditValorParcela->SetValue(c.valorParcela);
    iID_Usuario = c.idUsuario;
    iID_TipoDocumento = c.idTipoDocumento;
    sNomeCliente = c.nomeCliente;
    lblCliente->setText(c.lote.cliente);
    lblParcelaDe->setText(c.parcelaDe);
    id_Empreendimento = c.lote.idEmpreendimento;
    iID_Lote = c.idLote;
    sQuadra = c.lote.quadra;
    sNumero_Lote = c.lote.numeroLote;
    iNum_Nota_Lancamento = c.numNota;
    iID_Cliente = c.idCliente;
    iID_Empresa = c.idEmpresa;
    EditValorFinanciado->SetValue(c.valorFinanciado);
    edtTaxaUlt_IGPM->SetValue(c.ultimoIGPM);
    edtAnoMesIGPM_Aplicado->setText(c.anoMesIGPM);
}
