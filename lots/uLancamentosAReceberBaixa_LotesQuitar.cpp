/*
 * Collects the payment date, type and destination, then settles a sale's open instalments at their
 * present value. The opener fills the public fields first; FormShow loads the combos and default
 * account plan, bbGravarClick validates the choices and opens the transaction, and Grava does the
 * writing inside it. Grava splits dValor_Presente_Total into one share per instalment number with
 * PresentesDosSaldos, and CalculaPagamento turns each share into a payment with its discount or
 * interest. A failure leaves Grava as an exception, so Commit is not reached. The opener learns
 * the outcome from bConfirmar and bAlteradoEmOutraEstacao.
 */
#include "lots/uLancamentosAReceberBaixa_LotesQuitar.h"
#include "data/ErroBanco.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

#include "data/uLog.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "lots/LoteContrato.h"
#include "lots/RefinanciamentoSql.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/util/uFuncoes.h"

namespace rs = refinanciamento_sql;
namespace lc = lote_contrato;

TfLancamentosAReceberBaixa_LotesQuitar::TfLancamentosAReceberBaixa_LotesQuitar(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fLancamentosAReceberBaixa_LotesQuitar"));
    setWindowTitle(QStringLiteral("Pagar / Baixar Contas à Receber (Amortização)"));
    // Without the close button, the title bar offers no way to leave the dialog.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    auto* v = new QVBoxLayout(PainelCampos);
    auto* f = new QFormLayout;
    JvDBDateEditPagamento = new QDateEdit(PainelCampos);
    JvDBDateEditPagamento->setObjectName(QStringLiteral("JvDBDateEditPagamento"));
    JvDBDateEditPagamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    JvDBDateEditPagamento->setCalendarPopup(true);
    f->addRow(QStringLiteral("Data do Pagamento"), JvDBDateEditPagamento);
    dblTipoPagamento = new QComboBox(PainelCampos);
    dblTipoPagamento->setObjectName(QStringLiteral("dblTipoPagamento"));
    f->addRow(QStringLiteral("Tipo de Pagamento"), dblTipoPagamento);
    v->addLayout(f);
    auto* onde = new QGroupBox(QStringLiteral("  Escolher onde lançar : "), PainelCampos);
    onde->setObjectName(QStringLiteral("rgTipoParam"));
    auto* h = new QHBoxLayout(onde);
    rbCaixa = new QRadioButton(QStringLiteral("Lançar no Caixa Tesouraria"), onde);
    rbCaixa->setObjectName(QStringLiteral("rbCaixa"));
    rbBanco = new QRadioButton(QStringLiteral("Lançar no Movimento Bancário"), onde);
    rbBanco->setObjectName(QStringLiteral("rbBanco"));
    // The cash is the starting choice, which is why the bank panel is hidden below: no signal is
    // connected yet that would keep the two in step.
    rbCaixa->setChecked(true);
    h->addWidget(rbCaixa);
    h->addWidget(rbBanco);
    v->addWidget(onde);
    pBancoExtrato = new QGroupBox(PainelCampos);
    pBancoExtrato->setObjectName(QStringLiteral("pBancoExtrato"));
    auto* fb = new QFormLayout(pBancoExtrato);
    dblContaBancaria = new QComboBox(pBancoExtrato);
    dblContaBancaria->setObjectName(QStringLiteral("dblContaBancaria"));
    fb->addRow(QStringLiteral("Nº da Conta Bancária"), dblContaBancaria);
    DBLcboxPlanoConta = new QComboBox(pBancoExtrato);
    DBLcboxPlanoConta->setObjectName(QStringLiteral("DBLcboxPlanoConta"));
    fb->addRow(QStringLiteral("Plano de Contas para o Lançamento Bancário"), DBLcboxPlanoConta);
    pBancoExtrato->setVisible(false);
    v->addWidget(pBancoExtrato);
    Gauge = new QProgressBar(PainelCampos);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setVisible(false);
    v->addWidget(Gauge);
    // The two radio buttons share a parent and exclude each other, so listening to one is enough
    // to show or hide the panel.
    connect(rbBanco, &QRadioButton::toggled, this, [this](bool b) { pBancoExtrato->setVisible(b); });
    // activated fires only when the user picks an item, so filling the combo or setting its index
    // from code leaves the stored plan alone.
    connect(DBLcboxPlanoConta, &QComboBox::activated, this, [this] { iIDPlanoConta_Banco_Default = lc::IdDe(DBLcboxPlanoConta); });
    resize(560, 380);
}

void TfLancamentosAReceberBaixa_LotesQuitar::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    JvDBDateEditPagamento->setDate(Clock::Today());
    // Closed and opened again so that the list is read afresh at each show.
    DMClient->cdsTipoPagamento->Close();
    DMClient->cdsTipoPagamento->Open();
    lc::PreencheCombo(dblTipoPagamento, *DMClient->cdsTipoPagamento, "DESCRICAO");
    // This filter starts with "where", while the plan filter further down starts with "and": each
    // must match the statement it is joined to.
    DMClient2->SelecionarContaBancaria(SqlFragment(QStringLiteral(" where ID_EMPRESA = ?"), {DMClient->idEmpresa_DM}));
    dblContaBancaria->clear();
    TClientDataSet& contas = *DMClient2->cdsBanco_Conta;
    // Each item carries the account's ID as its data, the text being for display only. If the
    // dataset did not open, the combo stays empty and a bank save stops at the account check.
    if (contas.Active())
        for (contas.First(); !contas.Eof(); contas.Next())
            dblContaBancaria->addItem(contas.FieldByName(QStringLiteral("NUM_CONTA")).AsString().trimmed() + QStringLiteral("  ")
                                          + contas.FieldByName(QStringLiteral("CORRENTISTA")).AsString().trimmed() + QStringLiteral("  (")
                                          + contas.FieldByName(QStringLiteral("ID")).AsString() + QStringLiteral(")"),
                                      contas.FieldByName(QStringLiteral("ID")).AsInteger());
    // Qt selects the first item added to an empty combo; clearing that makes the user choose the
    // account deliberately.
    dblContaBancaria->setCurrentIndex(-1);
    // Besides '-' and 'n', plans with a null SINAL drop out too, since a comparison with null is
    // not true in SQL.
    DMClient2->SelecionaPlano_de_Contas_Crud(
        SqlFragment(QStringLiteral(" and SINAL <> '-' and SINAL <> 'n' and ID_EMPRESA = ?"), {DMClient->idEmpresa_DM}));
    lc::PreencheCombo(DBLcboxPlanoConta, *DMClient2->cdsPlano_Conta, "DESCRICAO");
    try {
        iIDPlanoConta_ContaReceber_Default = DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
    } catch (const EAbort&) {
        // Told by the routine: the dialog does not go on.
        iIDPlanoConta_ContaReceber_Default = 0;
        // The zero set above also makes bbGravarClick return at once, so nothing can be saved
        // while the dialog is on its way out.
        bbGravar->setEnabled(false);
        // Queued because the dialog is still being shown here; the rejection runs once control is
        // back in the event loop.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    iIDPlanoConta_Banco_Default = iIDPlanoConta_ContaReceber_Default;
    // If the default plan is not in the filtered list, findData gives -1, the combo shows nothing,
    // and a bank save asks for a plan.
    DBLcboxPlanoConta->setCurrentIndex(DBLcboxPlanoConta->findData(iIDPlanoConta_ContaReceber_Default));
    dblTipoPagamento->setFocus();
}

// Takes the rounded present value of the first k instalments and gives instalment k what it adds
// to the previous one. Because each rounded total is subtracted from the next, the shares add up
// to the last total to the cent. If the totals are 99.01, 197.04 and 294.10, the shares are 99.01,
// 98.03 and 97.06. When aPartir is above ultima, every entry stays zero.
std::vector<Money> TfLancamentosAReceberBaixa_LotesQuitar::PresentesPorParcela(int ultima, int aPartir, Money valorParcela,
                                                                             double taxaPercentual)
{
    // The extra entry makes the number `ultima` itself a valid index: 600 instalments need 601
    // entries.
    std::vector<Money> l(size_t(std::max(500, ultima + 1)));
    Money atribuido;
    for (int k = 1; k <= ultima - aPartir + 1; ++k) {
        const Money s = Money::fromDouble(ValorPresenteParcelas(k, -1, taxaPercentual / 100.0, valorParcela.toDouble()));
        l[size_t(aPartir + k - 1)] = s - atribuido;
        atribuido = s;
    }
    return l;
}

std::vector<Money> TfLancamentosAReceberBaixa_LotesQuitar::PresentesDosSaldos(int ultima, int aPartir,
                                                                             const std::map<int, Money>& saldos,
                                                                             double taxaPercentual)
{
    std::vector<Money> l(size_t(std::max(500, ultima + 1)));
    const double taxa = taxaPercentual / 100.0;
    for (const auto& [p, saldo] : saldos) {
        // Numbers outside the range and balances of zero or less keep a zero share; the range test
        // also keeps the index inside the vector.
        if (p < aPartir || p > ultima || !(saldo > Money())) continue;
        // Discounted by how far it falls due: the first one of the operation one month, each
        // later instalment one month more.
        const int k = p - aPartir + 1;
        const double v = saldo.toDouble();
        // Both terms use this instalment's own balance, so unequal balances do not disturb one
        // another. Starting at 5, instalment 7 has k = 3: if a balance of 40.00 is worth 117.64
        // over three steps and 78.82 over two, its share is 38.82. The first step has nothing to
        // subtract.
        l[size_t(p)] = Money::fromDouble(ValorPresenteParcelas(k, -1, taxa, v))
                       - (k > 1 ? Money::fromDouble(ValorPresenteParcelas(k - 1, -1, taxa, v)) : Money());
    }
    return l;
}

// The amount paid always comes out equal to `presente`; the discount or interest explains the gap
// to the balance. A balance of 300.00 with a present value of 290.00 gives a discount of 10.00, a
// rate of 3.3333 and 290.00 paid. With 303.00 instead, interest is 3.00 at a rate of 1.
TfLancamentosAReceberBaixa_LotesQuitar::Pagamento TfLancamentosAReceberBaixa_LotesQuitar::CalculaPagamento(Money valorParcela,
                                                                                                         Money presente)
{
    Pagamento p;
    const Money diferenca = valorParcela - presente;
    // At most one of the two is non-zero; equal values take the second branch and leave both at
    // zero.
    if (diferenca > Money()) p.desconto = diferenca;
    else p.juros = -diferenca;
    p.pago = valorParcela + p.juros - p.desconto;
    auto taxa = [&valorParcela](Money v) {
        // A zero balance would divide by zero, so its rates are 0.
        return valorParcela.isZero() ? 0.0 : RoundDouble(v.toDouble() / valorParcela.toDouble() * 100.0, 4, Rounding::HalfAwayFromZero);
    };
    p.taxaDesconto = taxa(p.desconto);
    p.taxaJuros = taxa(p.juros);
    return p;
}

void TfLancamentosAReceberBaixa_LotesQuitar::bbGravarClick()
{
    auto aviso = [](const QString& t) {
        BringApplicationToFront();
        ShowMessage(t);
    };
    if (iIDPlanoConta_ContaReceber_Default <= 0) return;  // told on show
    // Plan and account matter only for the bank route; the payment type is required for both.
    if (banco() && DBLcboxPlanoConta->currentIndex() < 0) {
        aviso(QStringLiteral("Atenção...\nO campo Plano de Contas deve ser preenchido."));
        DBLcboxPlanoConta->setFocus();
        return;
    }
    if (banco() && dblContaBancaria->currentIndex() < 0) {
        aviso(QStringLiteral("Atenção...\nÉ necessário Informar a Conta Bancária."));
        dblContaBancaria->setFocus();
        return;
    }
    if (dblTipoPagamento->currentIndex() < 0) {
        aviso(QStringLiteral("Atenção...\nNão é permitido Informar o Tipo de Pagamento."));
        dblTipoPagamento->setFocus();
        return;
    }
    // A Qt progress bar whose range is 0 to 0 turns into a busy indicator, so the maximum is kept
    // at 1 or more.
    Gauge->setRange(0, qMax(1, iParcelasRestantes));
    Gauge->setValue(0);
    Gauge->setVisible(true);
    // Lets the gauge appear before the sleep blocks this thread.
    QCoreApplication::processEvents();
    if (EsperaMs > 0) QThread::msleep(EsperaMs);
    // Grava processes events between payments; with the button disabled, a second click then
    // cannot start another save inside this one.
    bbGravar->setEnabled(false);
    QString erro;
    bool gravou = false;
    try {
        // The transaction object lives only in this block. When an exception leaves Grava, Commit
        // is skipped and the object is already destroyed before a handler shows its message.
        TTransacao t(DMServer);
        Grava();
        t.Commit();
        gravou = true;
    } catch (const EAbort&) {
        erro.clear();  // the routine that stopped has told why
    } catch (const rs::ELoteAlterado& e) {
        // Figures computed from instalments another station has changed: told once, the
        // dialog closes and the opener reads the sale again.
        bbGravar->setEnabled(true);
        Gauge->setVisible(false);
        bConfirmar = false;
        bAlteradoEmOutraEstacao = true;
        BringApplicationToFront();
        ShowMessage(e.message());
        reject();
        return;
    } catch (const EKorva& e) {
        erro = ErroBanco::ParaUsuario(e);
    }
    bbGravar->setEnabled(true);
    Gauge->setVisible(false);
    // The dialog stays open after this kind of failure, with the button enabled again for another
    // try. An empty text means the user has already been told.
    if (!gravou) {
        bConfirmar = false;
        if (!erro.isEmpty()) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Erro ao Quitar/Amortizar o Lote:\n") + erro + QStringLiteral("\nOperação abortada"));
        }
        return;
    }
    BringApplicationToFront();
    Dialogs().MessagePanel(bQuitar ? QStringLiteral("LOTE QUITADO COM SUCESSO !!!") : QStringLiteral("PARCELAS AMORTIZADAS COM SUCESSO !!!"),
                           QGuiApplication::applicationDisplayName(), QStringLiteral("Modulo - Quitar/Amortizar Lote"), 0xFFFFFF);
    // Set only once the commit has gone through.
    bConfirmar = true;
    accept();
}

// The order of the steps matters. The check against the client's list comes before the first
// write, so a refusal leaves nothing changed; the balances are read before any payment alters
// them; and the shares are fixed before money is posted. Failures are raised, never returned, so
// the caller must hold the transaction and let it end without a commit.
void TfLancamentosAReceberBaixa_LotesQuitar::Grava()
{
    const int empresa = DMClient->idEmpresa_DM;
    const QDate dataPagto = JvDBDateEditPagamento->date();
    const QString nota = iNum_Nota_Lancamento.trimmed();
    const QString palavra = bQuitar ? QStringLiteral("Quitado") : QStringLiteral("Amortizado");

    // The present value was computed from the instalments as the client's list holds them:
    // they must still be so, and stay so until this unit ends.
    rs::ConfereParcelasLidas(empresa, iID_Cliente, nota.toLongLong(), rs::LinhasDaLista(*DMClient2->cdsLancamento_A_Receber));

    // 3. The sale's open lot instalments from the start (a partly paid one too) are settled by
    // this operation.
    rs::Executa(QStringLiteral("update LANCAMENTO_A_RECEBER set IND_QUITADO = 'S', VALOR_ORIGINAL = VALOR where ID_EMPRESA = ? "
                               "and ID_CLIENTE = ? and NUM_NOTA = ? and PARCELA >= ? and TIPO_LANCAMENTO = 'L' and (VALOR + "
                               "coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0) + coalesce(TOTAL_OUTROS, 0) + "
                               "coalesce(TOTAL_HONORARIOS, 0) - coalesce(TOTAL_DESCONTO, 0) - coalesce(TOTAL_PAGO, 0)) > 0"),
                {empresa, iID_Cliente, nota, iParcela_APartir});
    // 4. The audit row.
    GravaLogDaUnidade(IDUsuario, QStringLiteral("U"), QStringLiteral("Contas a Receber/Quitação VPL"), Clock::Now(),
                      QStringLiteral("Quitação Lote: ") + sDocumento);

    // 5. The plan's size and the instalments to settle come from the sale itself.
    const std::vector<rs::Linha> parcelas = rs::Consulta(
        QStringLiteral("select ID, PARCELA, PARCELA_DE, DT_VENCIMENTO, (VALOR + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0) "
                       "+ coalesce(TOTAL_OUTROS, 0) + coalesce(TOTAL_HONORARIOS, 0) - coalesce(TOTAL_DESCONTO, 0) - "
                       "coalesce(TOTAL_PAGO, 0)) as SALDO from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and ID_CLIENTE = ? and "
                       "NUM_NOTA = ? and TIPO_LANCAMENTO = 'L' order by PARCELA desc, ID"),
        {empresa, iID_Cliente, nota});
    int ultima = 0;
    // The plan's size is the largest PARCELA_DE found, but never less than the start: with 120 and
    // a start of 37, instalments 37 to 120 are considered.
    for (const rs::Linha& l : parcelas) ultima = qMax(ultima, l.value(QStringLiteral("PARCELA_DE")).toInt());
    if (ultima < iParcela_APartir) ultima = iParcela_APartir;
    // What each open instalment owes: a partly paid one only the rest.
    std::map<int, Money> saldos;
    // These point into `parcelas`, which must stay unchanged while they are used.
    std::vector<const rs::Linha*> abertas;
    // Marking the rows as settled above did not touch the columns that make up SALDO, so they
    // still show as open here. A VALOR of 500.00 with 10.00 of interest and 200.00 paid has a
    // SALDO of 310.00.
    for (const rs::Linha& l : parcelas) {
        const int p = l.value(QStringLiteral("PARCELA")).toInt();
        const Money saldo = Money::parse(l.value(QStringLiteral("SALDO")).toString());
        if (p >= iParcela_APartir && p <= ultima && saldo > Money()) {
            abertas.push_back(&l);
            saldos[p] += saldo;
        }
    }
    Listar_Amortizacao = PresentesDosSaldos(ultima, iParcela_APartir, saldos, dTaxaJuros);
    // Besides undoing the marks and audit row through the missing commit, this guards the back()
    // below, which is undefined on an empty vector.
    if (abertas.empty()) throw EDatabaseError(QStringLiteral("Nenhuma parcela em aberto a partir da parcela informada."));
    Money somaAbertas;
    for (const rs::Linha* l : abertas) somaAbertas += Listar_Amortizacao[size_t(l->value(QStringLiteral("PARCELA")).toInt())];
    // What the total holds beyond the shares (the IGP-M correction) goes to the first one settled.
    const int primeira = abertas.back()->value(QStringLiteral("PARCELA")).toInt();
    // With a total of 200.00 and shares of 99.01 and 98.03, the remaining 2.96 is added here. A
    // total below the sum lowers this share instead.
    Listar_Amortizacao[size_t(primeira)] += dValor_Presente_Total - somaAbertas;

    // 6, 7. The money: the operator's cash of the day, or a zero cash movement and the bank line.
    const int idCaixa = DMClient2->RetornaID_CaixaDiaPorUsuario(dataPagto, empresa, IDUsuario);
    // Cut to 50 characters: "Amortizado-" leaves 39 for the client's name, "Quitado-" leaves 42.
    const QString descricao = (palavra + QStringLiteral("-") + sNomeCliente).left(50);
    // Starting at 37 with 12 remaining, the text ends in "PARC.37 A 48".
    const QString documento = sQuadraLote + QStringLiteral(" -PARC.") + QString::number(iParcela_APartir) + QStringLiteral(" A ")
                              + QString::number(iParcela_APartir + iParcelasRestantes - 1);
    // The chosen payment day combined with the present time of day.
    const QDateTime quando(dataPagto, Clock::Now().time());
    // In the cash, each instalment's payment gets its own movement (below): reversing one of
    // them takes out of the cash what that one brought in, and the others stay.
    int idMovimento = 0;
    if (banco()) {
        // On the bank route this one movement is shared by all the payments below. Its amounts are
        // zero because the money is recorded in the statement line.
        idMovimento = DMClient2->VincularAOCaixa(IDUsuario, empresa, iIDPlanoConta_ContaReceber_Default, quando, descricao, documento,
                                                 QStringLiteral("C"), Money(), Money());
        const int conta = lc::IdDe(dblContaBancaria);
        // The plan the user picked wins; without one, the receivables default is used.
        const int plano = iIDPlanoConta_Banco_Default > 0 ? iIDPlanoConta_Banco_Default : iIDPlanoConta_ContaReceber_Default;
        rs::InsereLinhaExtrato(conta, dataPagto, plano,
                               (bQuitar ? QStringLiteral("QUITAÇÃO") : QStringLiteral("AMORTIZADO")) + QStringLiteral("/") + sNomeCliente,
                               documento, dValor_Presente_Total);
        // Runs after the statement line is inserted, so that the line is there to be counted. A
        // false result must become an exception, or the save would be committed with the balance
        // not recomputed.
        if (!DMClient2->GravaSaldoContaDia(dataPagto, dataPagto,
                                           SqlFragment(QStringLiteral(" and bc.ID = ? and bc.ID_EMPRESA = ?"), {conta, empresa}), false,
                                           conta))
            throw EDatabaseError(QStringLiteral("O saldo diário da conta bancária não foi recalculado."));
    }

    // 8. One payment per open instalment, from the last down to the start.
    const QString obs = QStringLiteral(" | Aplicado o Valor Presente para ") + (bQuitar ? QStringLiteral("Quitação") : QStringLiteral("Amortização"));
    int passo = 0;
    for (const rs::Linha& l : parcelas) {
        const int p = l.value(QStringLiteral("PARCELA")).toInt();
        if (p < iParcela_APartir || p > ultima) continue;
        // Counts visited rows, including those with nothing left to pay, so it may pass
        // iParcelasRestantes. The cap matters because a Qt progress bar ignores values outside its
        // range.
        Gauge->setValue(qMin(Gauge->maximum(), ++passo));
        // Uses the balance read before the first payment, the same figure the shares were computed
        // from.
        if (!(Money::parse(l.value(QStringLiteral("SALDO")).toString()) > Money())) continue;
        const int id = l.value(QStringLiteral("ID")).toInt();
        // The coalesce keeps the note from being lost: in SQL, null joined to a text is null.
        rs::Executa(QStringLiteral("update LANCAMENTO_A_RECEBER set VALOR_ORIGINAL = VALOR, OBS = coalesce(OBS, '') || ?, DATA_ALT = ? "
                                   "where ID = ?"),
                    {obs, Clock::Now(), id});
        const Pagamento v = CalculaPagamento(Money::parse(l.value(QStringLiteral("SALDO")).toString()), Listar_Amortizacao[size_t(p)]);
        // The movement is made before the payment row, which stores its ID; its amount is this
        // instalment's share alone.
        if (!banco())
            idMovimento = DMClient2->VincularAOCaixa(IDUsuario, empresa, iIDPlanoConta_ContaReceber_Default, quando, descricao,
                                                     documento, QStringLiteral("C"), v.pago, Money());
        rs::Pagamento pg;
        pg.idLancamento = id;
        pg.idEmpresa = empresa;
        pg.idTipoPagamento = lc::IdDe(dblTipoPagamento);
        pg.idUsuario = IDUsuario;
        // Continues the instalment's own numbering: if its highest payment number is 2, this one
        // becomes 3.
        pg.parcelaPg = DMClient2->SelecionarLancamento_Receber_Cupom_PG_MAX(id, empresa) + 1;
        pg.idCaixaMovimento = idMovimento;
        pg.idCaixa = idCaixa;
        pg.data = dataPagto;  // the day the money came in, as its cash entry
        pg.valor = v.pago;
        pg.desconto = v.desconto;
        pg.taxaDesconto = v.taxaDesconto;
        pg.juros = v.juros;
        pg.taxaJuros = v.taxaJuros;
        const QDate venc = l.value(QStringLiteral("DT_VENCIMENTO")).toDate();
        // Without a valid due date there is nothing to count from, so the days are 0.
        pg.diasPg = venc.isValid() ? DiasEntreDatas(TDateTime(venc), TDateTime(dataPagto)) : 0;
        rs::InserePagamento(pg);
        // Comes after the insert so that the new payment is in place when the totals are
        // recomputed; a failure here abandons the whole operation, earlier payments included.
        if (!DMClient2->RecalcularTotaisLancamento_A_Receber(id))
            throw EDatabaseError(QStringLiteral("Os totais da parcela não foram recalculados."));
        // Keeps the gauge and window repainting during a long run of instalments.
        QCoreApplication::processEvents();
    }
}
