/*
 * Adjusts a sale's unpaid instalments by a percentage. DefineParcela brings in the sale's keys and
 * the old value and has to run before FormShow, which shows that value. In the boxes the figures
 * flow one way, from percentage to factor to new value, through edtPercentualExit and
 * EditTaxaDeJurosExit. bbGravarClick checks the input and writes three updates that share one key
 * and one starting instalment; the outcome is left in bConfirmar.
 */
#include "lots/uReajusteIGPM.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "lots/RefinanciamentoSql.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/ValidateEdit.h"

namespace lc = lote_contrato;

// The month box and its button serve rentals only, so they start hidden and FormShow decides
// whether they appear.
TfReajusteIGPM::TfReajusteIGPM(QWidget* parent)
    : TfLoteContratoBase(parent, QStringLiteral("fReajusteIGPM"), QStringLiteral("Reajuste IGP-M"))
{
    edtPercentual = numero("edtPercentual", QStringLiteral("Percentual IGPM :"), 4);
    EditTaxaDeJuros = numero("EditTaxaDeJuros", QStringLiteral("Indice IGPM :"), 5, false);
    edtValor = numero("edtValor", QStringLiteral("Valor :"), 2);
    EditParcelaInicio = numero("EditParcelaInicio", QStringLiteral("Parcelas de :"), 0);
    EditParcelaFim = numero("EditParcelaFim", QStringLiteral(" à "), 0);
    dblTipoDeDocumento = new QComboBox(PainelCampos);
    dblTipoDeDocumento->setObjectName(QStringLiteral("dblTipoDeDocumento"));
    form()->addRow(QStringLiteral("Tipo de Documento :"), dblTipoDeDocumento);
    dtReajuste = new QDateEdit(PainelCampos);
    dtReajuste->setObjectName(QStringLiteral("dtReajuste"));
    dtReajuste->setDisplayFormat(QStringLiteral("MM/yyyy"));
    btnCarregar = new QPushButton(QStringLiteral("Carregar Percentual IGPM do mês selcionado"), PainelCampos);
    btnCarregar->setObjectName(QStringLiteral("btnCarregar"));
    form()->addRow(QStringLiteral("Mês referente :"), dtReajuste);
    form()->addRow(btnCarregar);
    dtReajuste->setVisible(false);
    btnCarregar->setVisible(false);
    // A form layout keeps the row's label as a separate widget, which would stay visible if only
    // the field were hidden.
    if (QWidget* r = form()->labelForField(dtReajuste)) r->setVisible(false);
    lblObs = rotulo("lblObs");
    lblObs->setText(QStringLiteral("\"O Sistema irá calcular IGP-M para todas as parcelas a vencer, mas só vai alterar o Tipo de "
                                   "Documento para o período de parcelas informado.\""));
    btnImprimir = new QPushButton(QStringLiteral("Imprimir Reajuste"), PainelCampos);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setVisible(false);
    connect(btnCarregar, &QPushButton::clicked, this, &TfReajusteIGPM::btnCarregarClick);
    // editingFinished comes from the operator leaving the box or pressing Enter, not from SetValue
    // in code. That is why btnCarregarClick has to call edtPercentualExit itself.
    connect(edtPercentual, &QLineEdit::editingFinished, this, &TfReajusteIGPM::edtPercentualExit);
    connect(EditTaxaDeJuros, &QLineEdit::editingFinished, this, &TfReajusteIGPM::EditTaxaDeJurosExit);
    resize(560, 440);
}

void TfReajusteIGPM::FormShow()
{
    TfLoteContratoBase::FormShow();
    lc::PreencheTiposDocumento(dblTipoDeDocumento);
    edtValor->SetValue(dValor_Anterior);
    MostraLote(DMClient->bModuloLoteamento);
    edtPercentual->SetValue(DMClient2->Pegar_IGPM_Ultimos_12meses());
    // Replaces the factor that DefineParcela put in the box with the one for the last twelve
    // months: 4.5 percent gives 1.045.
    EditTaxaDeJuros->SetValue(edtPercentual->Value() / 100.0 + 1.0);
    const bool aluguel = DMClient->bModuloImobiliaria;
    dtReajuste->setVisible(aluguel);
    btnCarregar->setVisible(aluguel);
    if (QWidget* r = form()->labelForField(dtReajuste)) r->setVisible(aluguel);
    if (aluguel) dtReajuste->setDate(Clock::Today());
}

// Only month and year of the date count. The loaded percentage then runs through the same steps as
// a typed one, so factor and value follow it.
void TfReajusteIGPM::btnCarregarClick()
{
    const QDate d = dtReajuste->date();
    edtPercentual->SetValue(DMClient2->Pegar_IGPM_AcumuladoDozeMeses(d.month(), d.year()));
    edtPercentualExit();
}

// The factor box is read-only, so the new value follows the percentage the operator gives.
void TfReajusteIGPM::edtPercentualExit()
{
    // 4.5 becomes 4.5 / 100 + 1 = 1.045; a negative percentage gives a factor below 1 and so a
    // lower value.
    EditTaxaDeJuros->SetValue(edtPercentual->Value() / 100.0 + 1.0);
    EditTaxaDeJurosExit();
}

void TfReajusteIGPM::EditTaxaDeJurosExit()
{
    // Always starts from the old value, never from the box itself, so repeated calculations do not
    // compound: 200.00 at 1.045 gives 209.00 however often it runs. A value typed by hand stands
    // until the percentage or factor is worked out again.
    edtValor->SetValue((dValor_Anterior.toDouble() * EditTaxaDeJuros->Value()));
}

// Each refusal returns before the database is touched and leaves the dialog open for correction.
void TfReajusteIGPM::bbGravarClick()
{
    const int tipo = lc::IdDe(dblTipoDeDocumento);
    if (tipo <= 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nÉ necessário informar o Tipo de Documento."));
        return;
    }
    const Money valor = edtValor->AsMoney();
    if (!(valor > Money())) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nÉ necessário um valor maior que zero (0)."));
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja realmente aplicar o indice de reajuste ?"), MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    // The month stored is the current one; the month chosen in dtReajuste only picks which
    // percentage is loaded.
    const QString mes = Clock::Today().toString(QStringLiteral("MM/yyyy"));
    const QString aluguel = DMClient->bModuloImobiliaria ? QStringLiteral(" and TIPO_LANCAMENTO = 'A'") : QString();
    const QString onde = QStringLiteral(" where ID_EMPRESA = ? and ID_CLIENTE = ? and NUM_NOTA = ? and NUM_DOCUMENTO = ?");
    // Same order as the question marks in onde. Each statement binds its SET values first, then
    // this key, then the instalment limits.
    const QVariantList chave{DMClient->idEmpresa_DM, id_Cliente, iNum_Nota.trimmed(), sNumDocumentoFiltro};
    const int inicio = int(EditParcelaInicio->Value());
    const int fim = int(EditParcelaFim->Value());
    // The factor and the value travel as exact numbers, whatever the locale writes.
    const QString fator = QString::number(EditTaxaDeJuros->Value(), 'f', 5);
    // The second update scales by valor / dValor_Anterior: with 209.00 over 200.00 an instalment
    // of 100.00 becomes 104.50. An old value of zero cannot be a divisor, so in that case every
    // matching instalment simply gets the new value.
    try {
        HourglassCursor cursor;
        TTransacao t(DMServer);
        // Has to run before VALOR is changed, because it saves the value from before the
        // adjustment in VALOR_ORIGINAL. TOTAL_PAGO <= 0 keeps instalments with money received out
        // of all three updates; in SQL a null TOTAL_PAGO does not match either.
        refinanciamento_sql::Executa(QStringLiteral("update LANCAMENTO_A_RECEBER set INDICE_REAJUSTE = ?, VALOR_ORIGINAL = VALOR")
                                         + onde + QStringLiteral(" and PARCELA >= ? and TOTAL_PAGO <= 0") + aluguel,
                                     QVariantList{fator} + chave + QVariantList{inicio});
        // The selected instalment's new value sets the correction; each instalment is corrected
        // by it on its own value (equal ones all come to the value given).
        if (dValor_Anterior > Money())
            refinanciamento_sql::Executa(
                QStringLiteral("update LANCAMENTO_A_RECEBER set VALOR = round(VALOR * cast(? as numeric(15, 2)) / "
                               "cast(? as numeric(15, 2)), 2), MES_ANO_REAJUSTE = ?")
                    + onde + QStringLiteral(" and PARCELA >= ? and TOTAL_PAGO <= 0") + aluguel,
                QVariantList{valor.toSqlText(2), dValor_Anterior.toSqlText(2), mes} + chave + QVariantList{inicio});
        else
            refinanciamento_sql::Executa(QStringLiteral("update LANCAMENTO_A_RECEBER set VALOR = ?, MES_ANO_REAJUSTE = ?") + onde
                                             + QStringLiteral(" and PARCELA >= ? and TOTAL_PAGO <= 0") + aluguel,
                                         QVariantList{valor.toSqlText(2), mes} + chave + QVariantList{inicio});
        // The only update with an upper limit. With 5 to 10 given, instalment 11 is adjusted but
        // keeps its document type; an end below the start matches no row, and the adjustment
        // itself still happens.
        refinanciamento_sql::Executa(QStringLiteral("update LANCAMENTO_A_RECEBER set ID_TIPO_DOCUMENTO = ?") + onde
                                         + QStringLiteral(" and PARCELA between ? and ? and TOTAL_PAGO <= 0") + aluguel,
                                     QVariantList{tipo} + chave + QVariantList{inicio, fim});
        t.Commit();
    } catch (const EKorva& e) {
        // The dialog is not closed, so the operator can try again, and the caller sees no
        // confirmation meanwhile.
        bConfirmar = false;
        TDMClientBase::MostraErroSQL(QStringLiteral("Reajuste IGP-M"), e.message());
        return;
    }
    ShowMessage(QStringLiteral("Reajuste efetuado com sucesso !!!"));
    // Set before accept, so that Confirmou already answers true when the dialog closes.
    bConfirmar = true;
    accept();
}

void TfReajusteIGPM::bbCancelarClick()
{
    TfLoteContratoBase::bbCancelarClick();
    // Cleared after the base has handled the click, so a cancelled dialog ends unconfirmed
    // whatever the base did.
    bConfirmar = false;
}

// Client, note and document number become the key of every update, and valorAnterior is both the
// base of the displayed value and the divisor when saving.
void TfReajusteIGPM::DefineParcela(const Parcela& p)
{
    LMensagem->setText(p.mensagem);
    bPagar_Baixar = false;
    bInserir = false;
    EditTaxaDeJuros->SetValue(p.taxaJuros);
    EditParcelaInicio->SetValue(double(p.parcelaInicio));
    EditParcelaFim->SetValue(double(p.parcelaFim));
    lblCliente->setText(p.lote.cliente);
    id_Cliente = p.idCliente;
    id_Empreendimento = p.lote.idEmpreendimento;
    sQuadra = p.lote.quadra;
    sNumero_Lote = p.lote.numeroLote;
    sNumDocumentoFiltro = p.numDocumentoFiltro;
    iNum_Nota = p.numNota;
    dValor_Anterior = p.valorAnterior;
    IDUsuario = p.idUsuario;
}
