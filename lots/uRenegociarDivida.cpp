/*
 * Works out new terms for a range of instalments and has DMClient carry them out. DefineParcelas
 * supplies the starting figures before FormShow copies some of them on. Changing the range
 * refreshes the quantity and the balance; from these and the fees, either the rate yields the
 * instalment or the instalment yields the rate. bbGravarClick passes on what the boxes hold,
 * together with the interest share and the collection company kept in static members.
 */
#include "lots/uRenegociarDivida.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "lots/RefinanciamentoSql.h"
#include "data/lots/uDMLoteamentoClient.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosEventos.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/ValidateEdit.h"
#include "shell/util/uFuncoes.h"

namespace lc = lote_contrato;

// Static, so one value serves every instance and outlives the dialog; FormShow puts it back to 0
// each time, which bbGravarClick treats as no company chosen.
int TfRenegociarDivida::EmpresaCobranca = 0;
// Interest share of one new instalment, also static; the constructor clears it so that no amount
// from an earlier dialog carries over.
Money TfRenegociarDivida::JurosParcela;

namespace {
const QString kSemEmpresa = QStringLiteral("Atenção...\nNão existe empresa de cobrança cadastradas para a Empresa corrente.");
// Rounds to cents with halves going away from zero: 10.125 becomes 10.13 and -10.125 becomes
// -10.13.
Money dois(double v) { return Money::fromDouble(RoundDouble(v, 2, Rounding::HalfAwayFromZero)); }
}  // namespace

TfRenegociarDivida::TfRenegociarDivida(QWidget* parent)
    : TfLoteContratoBase(parent, QStringLiteral("fRenegociarDivida"), QStringLiteral("Renegociação"))
{
    JurosParcela = Money();
    LMensagem->setText(QStringLiteral("Renegociação de Dívida"));
    lblParcelaDe = rotulo("lblParcelaDe");
    EditSaldoRestante = numero("EditSaldoRestante", QStringLiteral("Saldo Restante a Pagar :"), 2, false);
    EditValorParcela = numero("EditValorParcela", QStringLiteral("Valor Parcela Atual:"), 2, false);
    EditParcelaApartir = numero("EditParcelaApartir", QStringLiteral("A partir da"), 0);
    EditParcelaAte = numero("EditParcelaAte", QStringLiteral("até :"), 0);
    EditQtdParcelasRenegociar = numero("EditQtdParcelasRenegociar", QStringLiteral("Qtd. parcelas à renegociar :"), 0);
    EditSaldoRestantePeriodoParcela =
        numero("EditSaldoRestantePeriodoParcela", QStringLiteral("Saldo Restante Período Parc :"), 2, false);
    EditQtdParcelasPeriodo = numero("EditQtdParcelasPeriodo", QStringLiteral("Qtd. Parcelas:"), 0, false);
    EditTaxaDeJuros = numero("EditTaxaDeJuros", QStringLiteral("Taxa Juros a.m. :"), 6);
    lblValorJuros = rotulo("lblValorJuros");
    edtHonorarios = numero("edtHonorarios", QStringLiteral("Valor Honorários: (<- Valor individual parcela)"), 2);
    edtDespesasCobranca = numero("edtDespesasCobranca", QStringLiteral("Despesas Cobrança: (<- Valor individual parcela)"), 2);
    edtParcelaCalculada = numero("edtParcelaCalculada", QStringLiteral("Valor por Parcela :"), 2);
    edtTotalRenegociado = numero("edtTotalRenegociado", QStringLiteral("Valor total renegociado :"), 2, false);
    edtPrimeiroVencto = new QDateEdit(PainelCampos);
    edtPrimeiroVencto->setObjectName(QStringLiteral("edtPrimeiroVencto"));
    edtPrimeiroVencto->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtPrimeiroVencto->setCalendarPopup(true);
    form()->addRow(QStringLiteral("Primeiro Vencimento para:"), edtPrimeiroVencto);
    dblEmpresa_Cobranca = new QComboBox(PainelCampos);
    dblEmpresa_Cobranca->setObjectName(QStringLiteral("dblEmpresa_Cobranca"));
    form()->addRow(QStringLiteral("Selecione a Empresa de cobrança a ser vinculada:"), dblEmpresa_Cobranca);
    auto* botoes = new QHBoxLayout;
    btCalcular = new QPushButton(QStringLiteral("Calcular Renegociação"), PainelCampos);
    btCalcular->setObjectName(QStringLiteral("btCalcular"));
    bbImpressao = new QPushButton(QStringLiteral("Imprimir Resultado"), PainelCampos);
    bbImpressao->setObjectName(QStringLiteral("bbImpressao"));
    botoes->addWidget(btCalcular);
    botoes->addWidget(bbImpressao);
    form()->addRow(botoes);
    bbGravar->setText(QStringLiteral("Renegociar Parcelas"));
    bbCancelar->setText(QStringLiteral("&Cancelar"));

    // A change to either end of the range sets the quantity to the size of the range again,
    // replacing a number typed there, and then adds up the balance anew.
    for (TValidateEdit* e : {EditParcelaApartir, EditParcelaAte})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            CalcularQtdParcelas();
            CalcularSaldoPeriodo();
        });
    // Rate and fees lead to a new instalment, while an edited instalment leads to a new rate. The
    // two do not set each other off, since SetValue does not raise editingFinished.
    for (TValidateEdit* e : {EditTaxaDeJuros, edtHonorarios, edtDespesasCobranca})
        connect(e, &QLineEdit::editingFinished, this, [this] { CalcularPelaTaxa(); });
    connect(edtParcelaCalculada, &QLineEdit::editingFinished, this, [this] { CalcularPelaParcela(); });
    connect(btCalcular, &QPushButton::clicked, this, &TfRenegociarDivida::btCalcularClick);
    connect(bbImpressao, &QPushButton::clicked, this, &TfRenegociarDivida::bbImpressaoClick);
    // activated fires only for a choice by the user. Selecting an entry in code does not raise it,
    // so FormShow assigns EmpresaCobranca itself.
    connect(dblEmpresa_Cobranca, &QComboBox::activated, this, [this] { EmpresaCobranca = lc::IdDe(dblEmpresa_Cobranca); });
    resize(620, 700);
}

void TfRenegociarDivida::FormShow()
{
    TfLoteContratoBase::FormShow();
    LMensagem->setText(QStringLiteral("Renegociação de Dívida"));
    lblValorJuros->clear();
    edtPrimeiroVencto->setDate(Clock::Today());
    // Starting point from what DefineParcelas delivered; CalcularSaldoPeriodo replaces the
    // balance, with charges on overdue instalments, once the range is edited.
    EditQtdParcelasPeriodo->SetValue(EditQtdParcelasRenegociar->AsMoney());
    EditSaldoRestantePeriodoParcela->SetValue(EditSaldoRestante->AsMoney());
    EditParcelaApartir->setFocus();
    MostraLote(DMClient->bModuloLoteamento);
    const int empresa = DMClient->idEmpresa_DM;
    DMClient2->SelecionarEmpresaCobranca(SqlFragment(QStringLiteral(" and ID_EMPRESA = ?"), {empresa}));
    lc::PreencheCombo(dblEmpresa_Cobranca, *DMClient2->cdsEmpresa_Cobranca, "NOME");
    // Only a notice: the figures can still be worked out and printed, but bbGravarClick refuses to
    // go on without a company.
    if (dblEmpresa_Cobranca->count() == 0) {
        BringApplicationToFront();
        ShowMessage(kSemEmpresa);
    }
    // The filled combo may already show an entry, yet nothing counts as chosen until the existing
    // link below or the user picks one.
    EmpresaCobranca = 0;
    TClientDataSet& lista = *DMClient2->cdsLancamento_A_Receber;
    // Falls back to 0 when there is no current receivable, so the link query can still be run.
    const int idAtual = lista.Active() && !lista.IsEmpty() ? lista.FieldByName(QStringLiteral("ID")).AsInteger() : 0;
    if (DMClient2->SelecionarVinculoContaCobranca(
            SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_LANCAMENTO_A_RECEBER = ?"), {empresa, idAtual}))) {
        const int ligada = DMClient2->cdsCobranca_Lancamento_a_Receber->FieldByName(QStringLiteral("ID_EMPRESA_COBRANCA")).AsInteger();
        // The linked company may not be among the current company's entries. findData then gives
        // -1, EmpresaCobranca stays 0 and the user has to choose.
        const int i = dblEmpresa_Cobranca->findData(ligada);
        if (i >= 0) {
            dblEmpresa_Cobranca->setCurrentIndex(i);
            EmpresaCobranca = ligada;
        }
    }
}

// Both ends count, so 5 to 10 gives 6. A reversed range gives zero or less, 10 to 5 gives -4, and
// confereBase rejects that.
void TfRenegociarDivida::CalcularQtdParcelas()
{
    const double q = EditParcelaAte->Value() - EditParcelaApartir->Value() + 1;
    EditQtdParcelasRenegociar->SetValue(q);
    EditQtdParcelasPeriodo->SetValue(q);
}

// Adds the face value of each instalment in the range and, for overdue ones, interest by days and
// a fine. With a closed dataset the balance becomes zero, which confereBase refuses.
void TfRenegociarDivida::CalcularSaldoPeriodo()
{
    TClientDataSet& ds = *DMClient2->cdsLancamento_A_Receber;
    const int de = int(EditParcelaApartir->Value());
    const int ate = int(EditParcelaAte->Value());
    const double juros = ConfigGerais::Real(QStringLiteral("ACORDO_JUROS"));
    const double multa = ConfigGerais::Real(QStringLiteral("ACORDO_MULTA"));
    const QDate hoje = Clock::Today();
    Money valores;
    double encargos = 0;
    if (ds.Active()) {
        // FormShow and bbGravarClick read the current row of this same dataset, so the walk has to
        // put the cursor back where it was.
        const TBookmark marca = ds.GetBookmark();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const int p = ds.FieldByName(QStringLiteral("PARCELA")).AsInteger();
            // Skips instead of stopping, so the result does not depend on the rows being sorted by
            // instalment.
            if (p < de || p > ate) continue;
            const Money valor = ds.FieldByName(QStringLiteral("VALOR")).AsMoney();
            valores += valor;
            const QDate venc = ds.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate();
            // Strictly before today: one due today counts at face value only, as does one without
            // a valid due date.
            if (venc.isValid() && venc < hoje) {
                encargos += CalcularJurosProRata(int(venc.daysTo(hoje)), valor.toDouble(), juros);
                // The fine is a flat percentage of the face value, whatever the delay: 2 percent
                // of 100.00 adds 2.00 after one day or one hundred.
                encargos += valor.toDouble() * multa / 100.0;
            }
        }
        if (marca && ds.BookmarkValid(marca)) ds.GotoBookmark(marca);
    }
    // Charges are gathered unrounded and rounded once here, so cents are not lost or gained on
    // each instalment.
    EditSaldoRestantePeriodoParcela->SetValue(valores + dois(encargos));
}

// Amount for a single new instalment; the calculations multiply it by the quantity wherever a
// total is needed.
Money TfRenegociarDivida::fees() const { return edtDespesasCobranca->AsMoney() + edtHonorarios->AsMoney(); }

void TfRenegociarDivida::mostraJuros()
{
    // Takes the dots out of the formatted text, so that 1.234,50 shows as 1234,50.
    lblValorJuros->setText(QStringLiteral("Valor juros: ") + TValidateEdit::Texto(JurosParcela, 2).remove(QLatin1Char('.')));
}

// Shared precondition of both calculations and of saving. The quantity and the balance are used as
// divisors there, so neither may be zero.
bool TfRenegociarDivida::confereBase()
{
    if (EditQtdParcelasRenegociar->Value() < 1) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nA quantidade de parcelas à renegociar deve ser maior que zero (0)."));
        return false;
    }
    if (!(EditSaldoRestantePeriodoParcela->AsMoney() > Money())) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNão existe saldo a renegociar no período de parcelas informado."));
        return false;
    }
    return true;
}

// From rate to instalment. A false result means confereBase has already told the operator why, and
// no box was changed.
bool TfRenegociarDivida::CalcularPelaTaxa()
{
    if (!confereBase()) return false;
    const Money x = fees();
    const int n = int(EditQtdParcelasRenegociar->Value());
    const Money s = EditSaldoRestantePeriodoParcela->AsMoney();
    const double r = EditTaxaDeJuros->Value();
    // Without interest, 1000.00 in 3 parts with fees of 10.00 each gives 333.33 + 10.00 = 343.33,
    // and a total of 1030.00, not 3 x 343.33 = 1029.99.
    if (r == 0) {
        JurosParcela = Money();
        edtParcelaCalculada->SetValue(dois(s.toDouble() / n) + x);
        // What is owed: the balance and the fees (the last instalment takes the cents over).
        edtTotalRenegociado->SetValue(s + x * n);
    } else {
        // The rate is applied once to the whole balance, not compounded over the instalments:
        // 1000.00 at 5 percent gives 1050.00. In 3 parts with fees of 10.00 that is 360.00 each
        // and 1080.00 in total.
        const double y = s.toDouble() * r / 100.0 + s.toDouble();
        edtParcelaCalculada->SetValue(y / n + x.toDouble());
        edtTotalRenegociado->SetValue(y + x.toDouble() * n);
        // Takes fees and balance back out of the total: (1080.00 - 30.00 - 1000.00) / 3 gives
        // 16.67 of interest in each instalment.
        JurosParcela = dois((edtTotalRenegociado->AsMoney() - x * n - s).toDouble() / n);
    }
    mostraJuros();
    return true;
}

// The reverse way: the instalment is given and the rate follows from it.
bool TfRenegociarDivida::CalcularPelaParcela()
{
    if (!confereBase()) return false;
    const Money x = fees();
    const int n = int(EditQtdParcelasRenegociar->Value());
    const Money s = EditSaldoRestantePeriodoParcela->AsMoney();
    const Money p = edtParcelaCalculada->AsMoney();
    // No instalment given yet: the balance is split evenly and the fees are added, and the rate
    // box is left as it is.
    if (p.isZero()) {
        edtParcelaCalculada->SetValue(dois(s.toDouble() / n) + x);
        edtTotalRenegociado->SetValue(s + x * n);
        return true;
    }
    edtTotalRenegociado->SetValue(p * n);
    const Money t = edtTotalRenegociado->AsMoney();
    // With 3 x 360.00, fees of 10.00 and a balance of 1000.00: 1050.00 / 1000.00 x 100 - 100 gives
    // 5. An instalment of 300.00 covers less than the balance and gives -13, a discount. The
    // result is rounded to two decimals, so working back from it may not hit the same cent.
    EditTaxaDeJuros->SetValue(RoundDouble(((t - x * n).toDouble() / s.toDouble()) * 100.0 - 100.0, 2, Rounding::HalfAwayFromZero));
    JurosParcela = dois((t - x * n - s).toDouble() / n);
    mostraJuros();
    return true;
}

// Only a positive rate leads the calculation. With zero or a negative rate the instalment leads,
// so an agreed discount is kept instead of being worked out again from its rounded rate.
void TfRenegociarDivida::btCalcularClick()
{
    if (EditTaxaDeJuros->Value() > 0) CalcularPelaTaxa();
    else CalcularPelaParcela();
}

// Runs the checks that need no answer first, then the questions, then the transaction; until that
// last step nothing has been written.
void TfRenegociarDivida::bbGravarClick()
{
    if (EmpresaCobranca <= 0) {
        BringApplicationToFront();
        ShowMessage(kSemEmpresa);
        return;
    }
    if (!confereBase()) return;
    // Needed because DefineParcelas does not fill this box: without a calculation or a typed value
    // there is no new instalment to create.
    if (!(edtParcelaCalculada->AsMoney() > Money())) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nCalcule a renegociação antes de renegociar as parcelas."));
        return;
    }
    {
        // An instalment of the range with money received would be replaced by new ones that
        // charge its whole value again, its payments left to a receivable that no longer
        // exists: told before any question (the renegotiation checks it again in its unit).
        TClientDataSet& lista = *DMClient2->cdsLancamento_A_Receber;
        const QStringList pagas = DMClient->ParcelasComPagamento(
            DMClient->idEmpresa_DM, lista.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger(),
            lista.FieldByName(QStringLiteral("NUM_NOTA")).AsInteger(), lista.FieldByName(QStringLiteral("TIPO_LANCAMENTO")).AsString(),
            int(EditParcelaApartir->Value()), int(EditParcelaAte->Value()));
        if (!pagas.isEmpty()) {
            BringApplicationToFront();
            ShowMessage(TDMClient::TextoParcelasComPagamento(pagas));
            return;
        }
    }
    // The question appears only when the fee is not above zero, since && stops at the first false
    // part. No is the default button here and in the questions that follow.
    if (!(edtHonorarios->AsMoney() > Money())
        && MessageDlg(QStringLiteral("Atenção...\nO valor de honorários esta zerado deseja continuar ?"), MsgType::Confirmation, mbYesNo,
                      mbNo)
               != ModalResult::Yes)
        return;
    if (!(edtDespesasCobranca->AsMoney() > Money())
        && MessageDlg(QStringLiteral("Atenção...\nO valor de despesas da cobrança esta zerado deseja continuar ?"), MsgType::Confirmation,
                      mbYesNo, mbNo)
               != ModalResult::Yes)
        return;
    if (MessageDlg(QStringLiteral("Atenção... \nEste processo é irreversível!. \nDeseja realmente renegociar os vencimetos?"),
                   MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    // The keys are copied into locals before the work starts, so the lot query after
    // RenegociarVencimentos uses the same client and note wherever the dataset's cursor is by
    // then.
    TClientDataSet& ds = *DMClient2->cdsLancamento_A_Receber;
    auto inteiro = [&ds](const char* c) { return ds.FieldByName(QString::fromLatin1(c)).AsInteger(); };
    const int cliente = inteiro("ID_CLIENTE");
    const int tipoDoc = inteiro("ID_TIPO_DOCUMENTO");
    const int vendedor = inteiro("ID_VENDEDOR");
    const int nota = inteiro("NUM_NOTA");
    const QString tipo = ds.FieldByName(QStringLiteral("TIPO_LANCAMENTO")).AsString().trimmed();
    const QString documento = ds.FieldByName(QStringLiteral("NUM_DOCUMENTO")).AsString();
    const int empresa = DMClient->idEmpresa_DM;
    bool ok = false;
    try {
        // The lot's link rows join the renegotiation's own transaction.
        TTransacao t(DMServer);
        ok = DMClient->RenegociarVencimentos(cliente, tipoDoc, vendedor, nota, int(EditParcelaApartir->Value()),
                                             int(EditParcelaAte->Value()), int(EditQtdParcelasRenegociar->Value()), tipo, documento,
                                             QDateTime(edtPrimeiroVencto->date(), QTime(0, 0)), edtParcelaCalculada->AsMoney(),
                                             EmpresaCobranca, JurosParcela, edtHonorarios->AsMoney(), edtDespesasCobranca->AsMoney(),
                                             EditSaldoRestantePeriodoParcela->AsMoney(), edtTotalRenegociado->AsMoney());
        // A refusal undoes the transaction and keeps the dialog open; no message is added here.
        if (!ok) {
            t.Rollback();
            return;
        }
        // The link to a lot is written only with the lots module on and both IDs supplied by
        // DefineParcelas.
        if (DMClient->bModuloLoteamento && iID_Lote > 0 && id_Empreendimento > 0) {
            // Finds the receivables just created through the highest LANCTO_A_REC_CONTRREFI ID of
            // this company, client and note marked 'X'. It must run after RenegociarVencimentos,
            // or an earlier renegotiation would be picked. The three key values are bound twice,
            // for the outer query and for the subquery.
            const std::vector<refinanciamento_sql::Linha> novas = refinanciamento_sql::Consulta(
                QStringLiteral("select R.ID from LANCAMENTO_A_RECEBER R where R.ID_EMPRESA = ? and R.ID_CLIENTE = ? and "
                               "R.NUM_NOTA = ? and R.ID_REFINANCIAMENTO = (select max(C.ID) from LANCTO_A_REC_CONTRREFI C where "
                               "C.ID_EMPRESA = ? and C.ID_CLIENTE = ? and C.NUM_NOTA = ? and C.CAIXA_OU_BANCO = 'X')"),
                {empresa, cliente, nota, empresa, cliente, nota});
            for (const refinanciamento_sql::Linha& l : novas)
                refinanciamento_sql::VinculaLote(empresa, iID_Lote, id_Empreendimento, l.value(QStringLiteral("ID")).toInt());
        }
        // Makes the new instalments and their lot links permanent together; a failed link keeps
        // this line from being reached.
        t.Commit();
    } catch (const EKorva& e) {
        // Leaves the dialog open with the entered figures and without setting bConfirmar.
        TDMClientBase::MostraErroSQL(QStringLiteral("Renegociar vencimentos"), e.message());
        return;
    }
    ShowMessage(QStringLiteral("Parcelas renegociadas com sucesso!"));
    bConfirmar = true;
    accept();
}

// Prints the boxes as they stand, without calculating again, and needs no saved renegotiation.
void TfRenegociarDivida::bbImpressaoClick()
{
    DMLoteamentoClient->SelecionarFoto_Empreendimento(id_Empreendimento, DMClient->idEmpresa_DM);
    auto rel = Relatorios::Cria<IComprovanteValorPresente>(RelatoriosEventos::kComprovanteValorPresente, this);
    // With no report form available the click ends here without a message.
    if (!rel) return;
    Report& r = rel.form->Layout(QStringLiteral("RLRenegociacao"));
    rel->PreencheEmpresa(r);
    auto poe = [&rel](const char* nome, const QString& texto) { rel->Rotulo(QString::fromLatin1(nome)).caption = texto; };
    poe("RLLabel34", lblCliente->text());
    poe("RLLabel33", lblQuadra->text());
    poe("RLLabel32", lblLote->text());
    // Size of the old range, taken from its ends and not from the quantity box, which holds the
    // number of new instalments: 5 to 10 prints 6 even when it is spread over 12.
    poe("RLLabel44", QString::number(int(EditParcelaAte->Value() - EditParcelaApartir->Value() + 1)));
    poe("RLLabel41", EditValorParcela->text());
    // What the range renegotiated owed: the agreement is set against it.
    poe("RLLabel55", EditSaldoRestantePeriodoParcela->text());
    poe("RLLabel36", EditQtdParcelasRenegociar->text());
    poe("RLLabel35", edtParcelaCalculada->text());
    poe("RLLabel42", edtTotalRenegociado->text());
    poe("RLLabel37", EditTaxaDeJuros->text());
    // What the agreement adds to the balance, interest and fees together: 1080.00 - 1000.00 prints
    // 80,00. It is negative when the agreement grants a discount.
    poe("RLLabel46",
        TValidateEdit::Texto(edtTotalRenegociado->AsMoney() - EditSaldoRestantePeriodoParcela->AsMoney(), 2).remove(QLatin1Char('.')));
    rel.form->Preview(r, this);
}

// Must run before FormShow, which copies the quantity and the remaining balance into the period
// boxes. The idLote and idEmpreendimento taken here later decide whether the new instalments are
// linked to a lot.
void TfRenegociarDivida::DefineParcelas(const Parcelas& p)
{
    iNum_Nota = p.numNota;
    EditParcelaApartir->SetValue(double(p.aPartir));
    EditParcelaAte->SetValue(double(p.ate));
    EditQtdParcelasRenegociar->SetValue(double(p.quantidade));
    EditValorParcela->SetValue(p.valorParcela);
    lblCliente->setText(p.lote.cliente);
    lblParcelaDe->setText(p.parcelaDe);
    id_Empreendimento = p.lote.idEmpreendimento;
    iID_Lote = p.idLote;
    sQuadra = p.lote.quadra;
    sNumero_Lote = p.lote.numeroLote;
    EditSaldoRestante->SetValue(p.saldoRestante);
    EditTaxaDeJuros->SetValue(p.taxaJuros);
    IDUsuario = p.idUsuario;
}
