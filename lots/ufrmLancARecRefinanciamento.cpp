/*
 * Settles a run of a sale's instalments early and replaces the later ones with a new series. The
 * rows of cdsPriceBaixa say what is settled, and the window adds the receipt date, the payment and
 * document types and the choice between cash and bank. bbGravarClick checks the input with confere
 * and runs grava inside one transaction, where the control row comes first because its ID ties
 * together the bank entries, backup, deletion and new instalments that follow. GerarContasAReceber
 * closes the sequence with the new series and, when there is one, a separate IGP-M instalment paid
 * at once. Failures travel as exceptions up to bbGravarClick, which reports them and closes the
 * window.
 */
#include "lots/ufrmLancARecRefinanciamento.h"
#include "data/ErroBanco.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/uLog.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "lots/LoteContrato.h"
#include "lots/RefinanciamentoSql.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/ValidateEdit.h"
#include "shell/util/uFuncoes.h"

namespace rs = refinanciamento_sql;

namespace lc = lote_contrato;
using lc::IdDe;


TfLanctoARecRefinanciamento::TfLanctoARecRefinanciamento(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fLanctoARecRefinanciamento"));
    setWindowTitle(QStringLiteral("Baixa de Refinanciamento"));
    auto* v = new QVBoxLayout(PainelCampos);
    auto* f = new QFormLayout;
    edtValorPago = new QLineEdit(PainelCampos);
    edtValorPago->setObjectName(QStringLiteral("edtValorPago"));
    edtValorPago->setReadOnly(true);
    f->addRow(QStringLiteral("Valor Pago:"), edtValorPago);
    JvDBDateEditPagamento = new QDateEdit(PainelCampos);
    JvDBDateEditPagamento->setObjectName(QStringLiteral("JvDBDateEditPagamento"));
    JvDBDateEditPagamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    JvDBDateEditPagamento->setCalendarPopup(true);
    f->addRow(QStringLiteral("Data do Recebimento"), JvDBDateEditPagamento);
    dblTipoPagamento = new QComboBox(PainelCampos);
    dblTipoPagamento->setObjectName(QStringLiteral("dblTipoPagamento"));
    f->addRow(QStringLiteral("Tipo de Recebimento"), dblTipoPagamento);
    dblTipoDocumento = new QComboBox(PainelCampos);
    dblTipoDocumento->setObjectName(QStringLiteral("dblTipoDocumento"));
    f->addRow(QStringLiteral("Mudar o Tipo de Documento"), dblTipoDocumento);
    v->addLayout(f);

    auto* igpm = new QGroupBox(QStringLiteral(" Parcela referente ao IGPM aplicado:"), PainelCampos);
    auto* fi = new QFormLayout(igpm);
    EditParcelaIGPM = new TValidateEdit(igpm, 2);
    EditParcelaIGPM->setObjectName(QStringLiteral("EditParcelaIGPM"));
    EditParcelaIGPM->setReadOnly(true);
    fi->addRow(QStringLiteral("Valor Parcela:"), EditParcelaIGPM);
    cboxTipoDeDocumento = new QComboBox(igpm);
    cboxTipoDeDocumento->setObjectName(QStringLiteral("cboxTipoDeDocumento"));
    fi->addRow(QStringLiteral("Tipo de Documento :"), cboxTipoDeDocumento);
    v->addWidget(igpm);

    auto* onde = new QGroupBox(QStringLiteral("  Escolher onde lançar : "), PainelCampos);
    onde->setObjectName(QStringLiteral("rgLancar"));
    auto* h = new QHBoxLayout(onde);
    rbCaixa = new QRadioButton(QStringLiteral("Lançar no Caixa Tesouraria"), onde);
    rbCaixa->setObjectName(QStringLiteral("rbCaixa"));
    rbBanco = new QRadioButton(QStringLiteral("Lançar no Movimento Bancário"), onde);
    rbBanco->setObjectName(QStringLiteral("rbBanco"));
    rbCaixa->setChecked(true);
    h->addWidget(rbCaixa);
    h->addWidget(rbBanco);
    v->addWidget(onde);

    pnlBanco = new QGroupBox(PainelCampos);
    pnlBanco->setObjectName(QStringLiteral("pnlBanco"));
    pnlBanco->setStyleSheet(QStringLiteral("QGroupBox { background: silver; }"));
    auto* fb = new QFormLayout(pnlBanco);
    DBLCBOxIDContaBancaria = new QComboBox(pnlBanco);
    DBLCBOxIDContaBancaria->setObjectName(QStringLiteral("DBLCBOxIDContaBancaria"));
    fb->addRow(QStringLiteral("Nº da Conta Bancária"), DBLCBOxIDContaBancaria);
    DBLcboxPlanoConta = new QComboBox(pnlBanco);
    DBLcboxPlanoConta->setObjectName(QStringLiteral("DBLcboxPlanoConta"));
    fb->addRow(QStringLiteral("Plano de Contas para o Lançamento Bancário"), DBLcboxPlanoConta);
    // rbCaixa was checked before the connection below exists, so the bank panel's first state has
    // to be set by hand.
    pnlBanco->setVisible(false);
    v->addWidget(pnlBanco);
    lblProgresso = new QLabel(PainelCampos);
    lblProgresso->setObjectName(QStringLiteral("lblProgresso"));
    v->addWidget(lblProgresso);
    connect(rbBanco, &QRadioButton::toggled, this, [this](bool b) { pnlBanco->setVisible(b); });

    // An in-memory table with one row per instalment to settle; ID is the receivable's key and
    // Parcela its number in the sale.
    cdsPriceBaixa = new TClientDataSet(QStringLiteral("cdsPriceBaixa"), this);
    cdsPriceBaixa->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    cdsPriceBaixa->AddField(QStringLiteral("Parcela"), TFieldType::ftInteger);
    cdsPriceBaixa->AddField(QStringLiteral("Vencimento"), TFieldType::ftDate);
    // Amounts are held as floating point here, so grava turns them into Money before anything is
    // posted.
    for (const char* n : {"SaldoInicial", "Juros", "SaldoAtualizado", "Amortizacao", "Prestacao", "SaldoDevedor", "SomaAmortizado"})
        cdsPriceBaixa->AddField(QString::fromLatin1(n), TFieldType::ftFloat);
    cdsPriceBaixa->CreateDataSet();
    // grava relies on this ascending order: the last row it visits must be the highest instalment
    // number, because later instalments are deleted from there on.
    cdsPriceBaixa->SetIndexFieldNames(QStringLiteral("Parcela"));
    resize(620, 520);
}

void TfLanctoARecRefinanciamento::FormShow()
{
    JvDBDateEditPagamento->setDate(Clock::Today());
    DMClient->cdsTipoPagamento->Close();
    DMClient->cdsTipoPagamento->Open();
    lc::PreencheCombo(dblTipoPagamento, *DMClient->cdsTipoPagamento, "DESCRICAO");
    lc::PreencheTiposDocumento(dblTipoDocumento);
    // Reads the rows currently held by the shared sds_Con_2Camadas, so nothing that reuses that
    // dataset may be placed before this line.
    lc::PreencheCombo(cboxTipoDeDocumento, *DMClient2->sds_Con_2Camadas, "DESCRICAO");
    // Kept parallel to the combo's rows: position i in the list is the ID of row i, which
    // idTipoDocumentoIGPM depends on. Refill both together.
    tiposDocumento_.clear();
    for (int i = 0; i < cboxTipoDeDocumento->count(); ++i) tiposDocumento_ << cboxTipoDeDocumento->itemData(i).toInt();
    // A default type that is not in the list gives -1, which leaves the combo without a selection;
    // confere then asks for one if there is an IGP-M amount.
    cboxTipoDeDocumento->setCurrentIndex(int(tiposDocumento_.indexOf(iID_TipoDocumento)));
    dblTipoDocumento->setCurrentIndex(dblTipoDocumento->findData(iID_TipoDocumento));
    DMClient2->SelecionarContaBancaria(SqlFragment(QStringLiteral(" where ID_EMPRESA = ?"), {DMClient->idEmpresa_DM}));
    DBLCBOxIDContaBancaria->clear();
    TClientDataSet& contas = *DMClient2->cdsBanco_Conta;
    // With the dataset closed the combo stays empty, and confere refuses a bank receipt for lack
    // of an account.
    if (contas.Active())
        for (contas.First(); !contas.Eof(); contas.Next())
            DBLCBOxIDContaBancaria->addItem(contas.FieldByName(QStringLiteral("NUM_CONTA")).AsString().trimmed() + QStringLiteral("  ")
                                                + contas.FieldByName(QStringLiteral("CORRENTISTA")).AsString().trimmed()
                                                + QStringLiteral("  (") + contas.FieldByName(QStringLiteral("ID")).AsString()
                                                + QStringLiteral(")"),
                                            contas.FieldByName(QStringLiteral("ID")).AsInteger());
    DMClient2->SelecionaPlano_de_Contas_Crud(
        SqlFragment(QStringLiteral(" and SINAL <> '-' and SINAL <> 'n' and ID_EMPRESA = ?"), {DMClient->idEmpresa_DM}));
    lc::PreencheCombo(DBLcboxPlanoConta, *DMClient2->cdsPlano_Conta, "DESCRICAO");
    // Stops the dialog with its own message when no receivables account is fixed.
    try {
        iIDPlanoConta_ContaReceber_Default = DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
    } catch (const EAbort&) {
        // Zero is the value confere tests to refuse saving.
        iIDPlanoConta_ContaReceber_Default = 0;
        bbGravar->setEnabled(false);
        // Queued because the window is still in the middle of being shown; the rejection runs once
        // control is back in the event loop.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    iIDPlanoConta_Banco_Default = iIDPlanoConta_ContaReceber_Default;
    DBLcboxPlanoConta->setCurrentIndex(DBLcboxPlanoConta->findData(iIDPlanoConta_ContaReceber_Default));
    dblTipoDocumento->setFocus();
}

bool TfLanctoARecRefinanciamento::banco() const { return rbBanco->isChecked(); }

// Joins the chosen day with the present time: a receipt dated the 10th and saved at 14:30 is
// posted as the 10th, 14:30.
QDateTime TfLanctoARecRefinanciamento::dataHoraPagamento() const
{
    return QDateTime(JvDBDateEditPagamento->date(), Clock::Now().time());
}

// Returns 0 when no row is selected, which confere treats as "not informed".
int TfLanctoARecRefinanciamento::idTipoDocumentoIGPM() const
{
    const int i = cboxTipoDeDocumento->currentIndex();
    return i >= 0 && i < tiposDocumento_.size() ? tiposDocumento_.at(i) : 0;
}

// The work runs on the window's own thread, so events are processed here to let the text repaint.
// That also lets clicks through, which is why bbGravarClick disables its button before the first
// call.
void TfLanctoARecRefinanciamento::progresso(const QString& texto)
{
    lblProgresso->setText(texto);
    QCoreApplication::processEvents();
}

bool TfLanctoARecRefinanciamento::confere()
{
    // Returns false so that a check can show its message and fail in a single statement.
    auto aviso = [](const QString& t) {
        BringApplicationToFront();
        ShowMessage(t);
        return false;
    };
    if (iIDPlanoConta_ContaReceber_Default <= 0) return false;  // told on show
    if (banco() && DBLcboxPlanoConta->currentIndex() < 0) {
        DBLcboxPlanoConta->setFocus();
        return aviso(QStringLiteral("Atenção...\nO campo Plano de Contas deve ser preenchido."));
    }
    if (banco() && DBLCBOxIDContaBancaria->currentIndex() < 0) {
        DBLCBOxIDContaBancaria->setFocus();
        return aviso(QStringLiteral("Atenção...\nÉ necessário Informar a Conta Bancária."));
    }
    if (dblTipoPagamento->currentIndex() < 0) return aviso(QStringLiteral("Atenção...\nÉ necessário Informar o Tipo de Pagamento."));
    if (dblTipoDocumento->currentIndex() < 0) return aviso(QStringLiteral("Atenção...\nÉ necessário Informar o Tipo de Documento."));
    // The document type is demanded only when there is an IGP-M amount, since GerarContasAReceber
    // creates that instalment only for an amount above zero.
    if (EditParcelaIGPM->AsMoney() > Money() && idTipoDocumentoIGPM() <= 0)
        return aviso(QStringLiteral("Atenção...\nÉ necessário Informar o Tipo de Documento da Nova Parcela do IGP-M."));
    return true;
}

void TfLanctoARecRefinanciamento::bbGravarClick()
{
    if (!confere()) return;
    bbGravar->setEnabled(false);
    progresso(QStringLiteral("Aguarde... Criando log do refinanciamento."));
    // Kept apart because they are shown differently: recusa is a complete message of its own,
    // while erro is wrapped in the general failure text.
    QString erro, recusa;
    bool gravou = false;
    try {
        // Lives inside the try, so the unit has ended before any handler or message box below
        // runs; no transaction waits for the operator to press OK.
        TTransacao transacao(DMServer);
        grava();
        transacao.Commit();
        gravou = true;
    } catch (const rs::ELoteAlterado& e) {
        recusa = e.message();
    } catch (const EAbort&) {
        erro = QStringLiteral("Processo interrompido.");
    } catch (const std::exception& e) {
        erro = ErroBanco::ParaUsuario(e);
    }
    if (gravou) {
        // Committed: only now is the refinancing confirmed and told.
        bConfirmar = true;
        Dialogs().MessagePanel(QStringLiteral("PARCELAS REFINACIADAS COM SUCESSO !!!"), QGuiApplication::applicationDisplayName(),
                               QStringLiteral("Modulo - Quitar/Amortizar Lote"), 0xFFFFFF);
    } else if (!recusa.isEmpty()) {
        // The figures came from instalments another station changed: told once, nothing written.
        iID_Refinanciamento = 0;
        BringApplicationToFront();
        ShowMessage(recusa);
    } else {
        // grava may have stored the control row's ID before a later step failed; it is cleared
        // because that row was not kept.
        iID_Refinanciamento = 0;
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro no processo de refinanciamento:\n") + erro + QStringLiteral("\n") +
                    QStringLiteral("Operação abortada"));
    }
    // Closes the window after a failure too, so bConfirmar, and not the dialog's result, tells
    // whether the refinancing was written.
    accept();
}

// Expects an open transaction and neither commits nor rolls back: a step that fails throws, and
// the caller gives up everything done so far.
void TfLanctoARecRefinanciamento::grava()
{
    const int empresa = DMClient->idEmpresa_DM;
    const QDate dataPagto = JvDBDateEditPagamento->date();
    const QString tipo = banco() ? QStringLiteral("B") : QStringLiteral("C");
    // The sale's listed instalments as they were read before this refinancing (the backup keeps
    // the settled ones as open).
    const std::vector<rs::Linha> lista = rs::LinhasDaLista(*DMClient2->cdsLancamento_A_Receber);
    // Used in the log texts only; an empty list gives an empty number.
    const QString numDocumento = lista.empty() ? QString() : lista.front().value(QStringLiteral("NUM_DOCUMENTO")).toString();
    // The Price table came from those rows: they must still be so, and stay so until this unit ends.
    rs::ConfereParcelasLidas(empresa, iID_Cliente, iNum_Nota_Lancamento, lista);

    // Comes before the other writes because the ID it returns goes into nearly all of them.
    iID_Refinanciamento = DMClient2->Grava_Controle_Refinanciamento(
        empresa, iID_Cliente, iNum_Nota_Lancamento, dVALOR_PRESENTE_AMORT, iParcela_APartir, iParc_FimXML_Baixa, dValor_Pagto_Total,
        dSALDO_DEVEDOR, iQUANT_PARC_REFIN, dCOEFICIENTE, nValorParcelasNovas, dPrimeiroVencto, IDUsuario, tipo, dIGPM_Aplicado);
    if (iID_Refinanciamento < 0) throw EDatabaseError(QStringLiteral("O controle do refinanciamento não foi gravado."));

    progresso(QStringLiteral("Aguarde... Verificando lançamentos."));
    // Starts from the range end handed in, so an empty table leaves that limit alone. With rows 5,
    // 6 and 7 it ends as 7, and the deletion below works from 7.
    int ultima = iParc_FimXML_Baixa;
    QList<int> quitadas;
    for (cdsPriceBaixa->First(); !cdsPriceBaixa->Eof(); cdsPriceBaixa->Next()) {
        const int parcela = cdsPriceBaixa->FieldByName(QStringLiteral("Parcela")).AsInteger();
        const int idCaixa = DMClient2->RetornaID_CaixaDiaPorUsuario(dataPagto, empresa, IDUsuario);
        // The cut keeps the text within 50 characters: the prefix takes 15, which leaves 35 for
        // the client's name.
        const QString descricao = (QStringLiteral("Quitação Parc.-") + sNomeCliente).left(50);
        const QString documento = sQuadraLote + QStringLiteral(" -PARC.") + QString::number(parcela) + QStringLiteral(" DE ")
                                  + QString::number(iParcela_De);
        // The cash or bank entry carries the principal alone, rounded to cents: 250.125 becomes
        // 250.13.
        const Money amortizacao = Money::fromDouble(
            RoundDouble(cdsPriceBaixa->FieldByName(QStringLiteral("Amortizacao")).AsFloat(), 2, Rounding::HalfAwayFromZero));
        int idMovimento = 0;
        if (!banco()) {
            idMovimento = DMClient2->VincularAOCaixa(IDUsuario, empresa, iIDPlanoConta_ContaReceber_Default, dataHoraPagamento(), descricao,
                                                     documento, QStringLiteral("C"), amortizacao, Money());
        } else {
            // A bank receipt also gets a cash movement, with zero amounts, because the payment row
            // refers to one; the money itself is posted by the bank entry that follows.
            idMovimento = DMClient2->VincularAOCaixa(IDUsuario, empresa, iIDPlanoConta_ContaReceber_Default, dataHoraPagamento(), descricao,
                                                     documento, QStringLiteral("C"), Money(), Money());
            Lancar_Conta_Banco(amortizacao, parcela, iParcela_De, iID_Refinanciamento);
        }
        // The instalment goes in at full value with its interest as the discount. For a Prestacao
        // of 1000.00 with Juros of 120.00 the payment is 880.00.
        BaixarParcela_Vencimento(Money::fromDouble(cdsPriceBaixa->FieldByName(QStringLiteral("Prestacao")).AsFloat()),
                                 cdsPriceBaixa->FieldByName(QStringLiteral("Juros")).AsFloat(),
                                 cdsPriceBaixa->FieldByName(QStringLiteral("ID")).AsInteger(), idMovimento, idCaixa,
                                 cdsPriceBaixa->FieldByName(QStringLiteral("Vencimento")).AsDate());
        progresso(QStringLiteral("Aguarde... Quitando parcelas."));
        // Collects the receivables' keys, not their numbers, for the marking after the loop.
        quitadas << cdsPriceBaixa->FieldByName(QStringLiteral("ID")).AsInteger();
        ultima = parcela;
    }
    iParc_FimXML_Baixa = ultima;
    // Exactly the instalments settled above (all of them in the backup below), so that the
    // history removes every payment this refinancing wrote.
    rs::MarcaQuitadas(iID_Refinanciamento, empresa, iID_Cliente, iNum_Nota_Lancamento, quitadas);
    GravaLogDaUnidade(IDUsuario, QStringLiteral("U"), QStringLiteral("Contas a Receber/Refinanciamento"), Clock::Now(),
                      QStringLiteral("Quita parte parcelas e Refinancia Saldo Lote: ") + numDocumento);

    progresso(QStringLiteral("Aguarde... Backup dos lançamentos."));
    // Writes the rows read at the start, so the payments just made do not show in them. It must
    // precede the deletion, which is limited to instalments found in this backup.
    rs::GravaBackup(lista, iID_Refinanciamento);

    progresso(QStringLiteral("Aguarde... Apagando lançamentos futuros."));
    // Only instalments of the backup: nothing goes that the history could not bring back.
    rs::ApagaFuturas(empresa, iID_Cliente, iNum_Nota_Lancamento, iParc_FimXML_Baixa, iID_Refinanciamento);
    GravaLogDaUnidade(IDUsuario, QStringLiteral("D"), QStringLiteral("Contas a Receber/Excluir e Refinanciar"), Clock::Now(),
                      QStringLiteral("Refinanciamento Lote: ") + numDocumento);

    progresso(QStringLiteral("Aguarde... Gerando novas parcelas."));
    // Runs after the deletion so that the new numbers do not meet old instalments of the same sale
    // that are about to go.
    GerarContasAReceber(iDiaFixo, iParcelasRestantes, nValorParcelasNovas, dPrimeiroVencto, iID_Refinanciamento);
}

void TfLanctoARecRefinanciamento::Lancar_Conta_Caixa(Money) {}

// Shared by both kinds of bank entry: inserts the statement row, then has the account's balance
// recalculated for that one day. If the recalculation fails it throws, so that no entry stays
// behind with an outdated balance. Returns the statement row's ID.
int TfLanctoARecRefinanciamento::lancarBanco(Money valor, const QString& descricao, const QString& documento, int idRefinanciamento)
{
    const int conta = IdDe(DBLCBOxIDContaBancaria);
    const QDate dia = JvDBDateEditPagamento->date();
    const int idExtrato =
        rs::InsereExtrato(conta, dia, iIDPlanoConta_ContaReceber_Default, descricao, documento, valor, idRefinanciamento);
    if (!DMClient2->GravaSaldoContaDia(dia, dia, SqlFragment(QStringLiteral(" and bc.ID = ? and bc.ID_EMPRESA = ?"), {conta, DMClient->idEmpresa_DM}),
                                       false, conta))
        throw EDatabaseError(QStringLiteral("O saldo diário da conta bancária não foi recalculado."));
    return idExtrato;
}

int TfLanctoARecRefinanciamento::Lancar_Conta_Banco(Money valor, int parcela, int parcelaDe, int idRefinanciamento)
{
    return lancarBanco(valor, QStringLiteral("Quitação Parc.") + QStringLiteral("/") + sNomeCliente,
                       sQuadraLote + QStringLiteral(" -PARC.") + QString::number(parcela) + QStringLiteral(" DE ") + QString::number(parcelaDe),
                       idRefinanciamento);
}

// Keeps the parameter list of Lancar_Conta_Banco, but the instalment numbers are ignored: this
// text carries only the block and lot.
int TfLanctoARecRefinanciamento::Lancar_Conta_Banco_Parc_IGPM(Money valor, int, int, int idRefinanciamento)
{
    return lancarBanco(valor, QStringLiteral("IGP-M Aplicado.") + QStringLiteral("/") + sNomeCliente, sQuadraLote, idRefinanciamento);
}

// Splits an instalment into discount and payment. For 500.00 with interest of 37.50 the discount
// is 37.50, the payment 462.50 and the rate 7.5 percent. The discount is rounded first and the
// payment is the remainder, so the two add up to the instalment exactly.
TfLanctoARecRefinanciamento::ValoresPagamento TfLanctoARecRefinanciamento::CalcularValorAPagar_Edit(Money valorParcela, double juros)
{
    ValoresPagamento v;
    v.desconto = Money::fromDouble(RoundDouble(juros, 2, Rounding::HalfAwayFromZero));
    v.pago = valorParcela - v.desconto;
    // A zero instalment gets rate 0 instead of a division by zero.
    v.taxaDesconto = valorParcela.isZero()
                         ? 0.0
                         : RoundDouble(v.desconto.toDouble() / valorParcela.toDouble() * 100.0, 4, Rounding::HalfAwayFromZero);
    return v;
}

// Records one payment and returns its ID. The cash movement must already exist, since its ID is
// stored in the payment; desconto is an amount in money, not a rate.
int TfLanctoARecRefinanciamento::BaixarParcela_Vencimento(Money valorParcela, double desconto, int idLancamento, int idCaixaMovimento,
                                                          int idCaixa, const QDate& vencimento)
{
    const int empresa = DMClient->idEmpresa_DM;
    const ValoresPagamento v = CalcularValorAPagar_Edit(valorParcela, desconto);
    // Numbers the payment one above the highest already stored for this receivable, so after
    // payment 2 comes 3.
    const int parcelaPg = DMClient2->SelecionarLancamento_Receber_Cupom_PG_MAX(idLancamento, empresa) + 1;
    // The day the money came in, as its cash or bank entry.
    const QDate recebido = JvDBDateEditPagamento->date();
    rs::Pagamento p;
    p.idLancamento = idLancamento;
    p.idEmpresa = empresa;
    p.idTipoPagamento = IdDe(dblTipoPagamento);
    p.idUsuario = IDUsuario;
    p.parcelaPg = parcelaPg;
    p.idCaixaMovimento = idCaixaMovimento;
    p.idCaixa = idCaixa;
    p.data = recebido;
    p.valor = v.pago;
    p.desconto = v.desconto;
    p.taxaDesconto = v.taxaDesconto;
    // A missing due date counts as zero days instead of entering the date arithmetic.
    p.diasPg = vencimento.isValid() ? DiasEntreDatas(TDateTime(vencimento), TDateTime(recebido)) : 0;
    const int id = rs::InserePagamento(p);
    // Has to follow the insert so that the totals include this payment.
    if (!DMClient2->RecalcularTotaisLancamento_A_Receber(idLancamento))
        throw EDatabaseError(QStringLiteral("Os totais da parcela não foram recalculados."));
    return id;
}

// Finds the due date after data in two steps: a jump of about a month to reach the target month,
// then the fixed day within it. With day 10, 10 March plus 30 days is 9 April, which becomes 10
// April.
QDate TfLanctoARecRefinanciamento::ProcessaAnalisaDataFutura(int diaFixo, const QDate& data)
{
    const int d = data.day();
    const int m = data.month();
    auto mes31 = [](int mes) { return mes == 1 || mes == 3 || mes == 5 || mes == 7 || mes == 8 || mes == 10 || mes == 12; };
    QDate r;
    // Thirty days from 31 January would skip February, so late January jumps 25 days: 25 February,
    // then 28 by the rule below. From the 1st of a 31-day month, 30 days would stay in the same
    // month, so fixed day 1 jumps 32: 1 March, 2 April, then 1 April.
    if (m == 1 && d >= 29) r = data.addDays(25);
    else if (d == 1 && diaFixo == 31) r = data.addDays(31);
    else if (d == 1 && diaFixo == 1 && mes31(m)) r = data.addDays(32);
    else r = data.addDays(30);
    const int mes = r.month();
    int dia = diaFixo;
    // February takes at most 28, in leap years too, and day 31 becomes 30 in the shorter months.
    // diaFixo itself is untouched, so after 28 February a fixed day of 31 gives 31 March.
    if (mes == 2) dia = diaFixo < 29 ? diaFixo : 28;
    else if (!mes31(mes) && diaFixo == 31) dia = 30;
    // The bound keeps the date valid for any fixed day; a 0, for example, becomes the 1st.
    return QDate(r.year(), mes, qBound(1, dia, QDate(r.year(), mes, 1).daysInMonth()));
}

// Creates the new series, linking each instalment to the lot, and then the paid IGP-M instalment.
// primeiraReferencia is the date to count from, not the first due date: with day 10 and a
// reference of 10 March, the first instalment falls on 10 April.
void TfLanctoARecRefinanciamento::GerarContasAReceber(int diaFixo, int quantidade, Money valor, const QDate& primeiraReferencia,
                                                      int idRefinanciamento)
{
    const QString janela = QStringLiteral("Modulo - Venda Loteamento");
    Dialogs().ProgressShown(janela, QStringLiteral("Aguarde... Gerando o Contas à Receber."));
    // Closes the progress window on every way out, including the early return without IGP-M and an
    // exception.
    struct Fecha {
        QString t;
        ~Fecha() { Dialogs().ProgressClosed(t); }
    } fecha{janela};
    const int empresa = DMClient->idEmpresa_DM;
    const Money v = valor.roundedHalfUp(2);
    const int b = iNum_Nova_Parc;
    // Last number of the series: 12 instalments starting at 8 run from 8 to 19, and starting at 1
    // they end at 12.
    const int ultima = b >= 2 ? quantidade + b - 1 : quantidade;
    const QString mesAno = Clock::Today().toString(QStringLiteral("MM/yyyy"));
    // Six decimals with a point whatever the system's locale, so 0.5 is stored as "0.500000".
    const QString indice = QString::number(dIndiceIGPM, 'f', 6);
    QDate vencimento = primeiraReferencia;
    // Holds what the whole series has in common; the loop changes only the number, due date,
    // adjustment mark and time stamp.
    rs::NovaParcela nova;
    nova.idEmpresa = empresa;
    nova.idTipoDocumento = IdDe(dblTipoDocumento);
    nova.idCliente = iID_Cliente;
    nova.idVendedor = iID_Vendedor;
    nova.idUsuario = IDUsuario;
    nova.numNota = iNum_Nota_Lancamento;
    nova.parcelaDe = ultima;
    nova.idRefinanciamento = idRefinanciamento;
    nova.emissao = Clock::Today();
    nova.valor = v;
    nova.numDocumento = sNum_Doc;
    nova.indiceReajuste = indice;
    nova.mesAnoReajuste = mesAno;
    try {
        int k = 0;
        for (int c = b; c <= ultima; ++c) {
            ++k;
            Dialogs().ProgressShown(janela, QStringLiteral("Aguarde... Gerando o Contas à Receber = Parcela: ") + QString::number(c)
                                                + QStringLiteral("/") + QString::number(ultima));
            // Counts from the previous due date, so the instalments have to be created in order.
            vencimento = ProcessaAnalisaDataFutura(diaFixo, vencimento);
            // Marks the 13th instalment and each 12th after it up to the 241st. The count is k,
            // the position in this series, not the printed number: in a series starting at 8, the
            // first mark falls on number 20.
            const bool reajuste = k >= 13 && k <= 241 && (k - 13) % 12 == 0;
            nova.parcela = c;
            nova.vencimento = vencimento;
            nova.reajusteIgpm = reajuste;
            nova.dataAlt = Clock::Now();
            const int id = rs::InsereParcela(nova);
            rs::VinculaLote(empresa, iID_Lote, id_Empreendimento, id);
        }
        const Money igpm = EditParcelaIGPM->AsMoney().roundedHalfUp(2);
        if (!(igpm > Money())) return;
        // Copies the record as the loop left it, so whatever must differ from the last instalment
        // is overwritten below.
        rs::NovaParcela parcelaIgpm = nova;
        parcelaIgpm.idTipoDocumento = idTipoDocumentoIGPM();
        // Number 0 of 0 sets it apart from the series, whose count it does not change.
        parcelaIgpm.parcela = 0;
        parcelaIgpm.parcelaDe = 0;
        parcelaIgpm.vencimento = Clock::Today();
        parcelaIgpm.valor = igpm;
        parcelaIgpm.reajusteIgpm = false;
        // Created as settled because its payment is written right below, in the same transaction.
        parcelaIgpm.quitada = true;
        parcelaIgpm.dataAlt = Clock::Now();
        const int idIgpm = rs::InsereParcela(parcelaIgpm);
        rs::VinculaLote(empresa, iID_Lote, id_Empreendimento, idIgpm);
        const QDate dataPagto = JvDBDateEditPagamento->date();
        const int idCaixa = DMClient2->RetornaID_CaixaDiaPorUsuario(dataPagto, empresa, IDUsuario);
        const QString descricao = (QStringLiteral("IGP-M Aplicado.-") + sNomeCliente).left(50);
        const QString documento = sQuadraLote + QStringLiteral(" -PARC.0") + QStringLiteral(" DE 0");
        int idMovimento = 0;
        // The same split as in grava: for the bank a cash movement of zero plus a statement entry,
        // for cash a movement with the full amount.
        if (banco()) {
            idMovimento = DMClient2->VincularAOCaixa(IDUsuario, empresa, iIDPlanoConta_ContaReceber_Default, dataHoraPagamento(), descricao,
                                                     documento, QStringLiteral("C"), Money(), Money());
            Lancar_Conta_Banco_Parc_IGPM(igpm, 0, 0, idRefinanciamento);
        } else {
            idMovimento = DMClient2->VincularAOCaixa(IDUsuario, empresa, iIDPlanoConta_ContaReceber_Default, dataHoraPagamento(), descricao,
                                                     documento, QStringLiteral("C"), igpm, Money());
        }
        // No discount, so the whole amount counts as paid, and today is given as the due date, as
        // in the instalment itself.
        BaixarParcela_Vencimento(igpm, 0.0, idIgpm, idMovimento, idCaixa, Clock::Today());
    } catch (const EKorva& e) {
        // Adds the context to the message while keeping the database's own error code, when there
        // is one, for the handler that words it for the user. Inside this block the name banco
        // hides the method.
        const auto* banco = dynamic_cast<const EDatabaseError*>(&e);
        throw EDatabaseError(QStringLiteral("Erro ao gravar Contas Renegociadas:\n") + e.message(), banco ? banco->nativeCode() : QString());
    }
}
