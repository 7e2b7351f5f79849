/*
 * Fills, checks and saves one receivable through a form over cdsLancamento_A_Receber. The
 * constructor binds the plain edits to dataset fields; the due date, the two lists and the notes
 * are not bound, so FormShow() copies them from the row and bbGravarClick() copies them back.
 * Values set by a caller, such as id_cliente or sNum_Nota, reach the row in FormShow() and only
 * when bInserir is set, so they must be given before the form is shown. Saving writes the widgets
 * into the row and runs the checks in order; the first refusal leaves before the base class's
 * bbGravarClick() is reached.
 */
#include "finance/uLancamentosAReceberCad.h"

#include "data/finance/LancamentosComum.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlQuery>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/BaixaReceber.h"
#include "platform/Formats.h"
#include "finance/ControlesFinanca.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/DBControls.h"

namespace ulancamentosarecebercad {

// Shows a refusal, puts the focus on the field to correct and leaves through Abort(). The callers
// have no return after it: they count on Abort() not coming back, so a plain return here would let
// a refused row go on to be saved.
void recusa(const QString& texto, QWidget* foco)
{
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção... \n") + texto);
    if (foco) foco->setFocus();
    Abort();
}

// A list of (ID, text) rows with an empty first item.
void Preenche(QComboBox* c, const QString& sql, const QVariantList& valores)
{
    // Emptied first because FormShow() fills the lists at each showing; otherwise the rows would
    // be added twice.
    c->clear();
    // The first item carries an invalid QVariant, not 0: bbGravarClick() tells an unchosen list
    // from a chosen one by currentData().isValid().
    c->addItem(QString(), QVariant());
    QSqlQuery q(DMServer->Conexao());
    q.prepare(sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    // A failed query leaves just the empty item, so the required-field checks in bbGravarClick()
    // then refuse to save.
    if (!q.exec()) return;
    while (q.next()) c->addItem(q.value(1).toString(), q.value(0).toInt());
}

}  // namespace ulancamentosarecebercad

using namespace ulancamentosarecebercad;

TfLancamentosAReceberCad::TfLancamentosAReceberCad(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fLancamentosAReceberCad"));
    setWindowTitle(QStringLiteral("Contas à Receber"));
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Receber;
    SetDsPrinc(ds);
    auto* f = new QFormLayout(PainelCampos);
    edtNumNota = new TDBEdit(ds, QStringLiteral("NUM_NOTA"), PainelCampos);
    edtNumNota->setObjectName(QStringLiteral("edtNumNota"));
    edtParcela = new TDBEdit(ds, QStringLiteral("PARCELA"), PainelCampos);
    edtParcela->setObjectName(QStringLiteral("edtParcela"));
    edtParcelaDe = new TDBEdit(ds, QStringLiteral("PARCELA_DE"), PainelCampos);
    edtParcelaDe->setObjectName(QStringLiteral("edtParcelaDe"));
    edtVencimento = controles_financa::CampoData(PainelCampos, "edtVencimento");
    edtValor = new TDBEdit(ds, QStringLiteral("VALOR"), PainelCampos);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setAlignment(Qt::AlignRight);
    edtNumDocumento = new TDBEdit(ds, QStringLiteral("NUM_DOCUMENTO"), PainelCampos);
    edtNumDocumento->setObjectName(QStringLiteral("edtNumDocumento"));
    edtNumDocumento->setMaxLength(50);
    loockupTipoDocumento = new QComboBox(PainelCampos);
    loockupTipoDocumento->setObjectName(QStringLiteral("loockupTipoDocumento"));
    lookupVendedor = new QComboBox(PainelCampos);
    lookupVendedor->setObjectName(QStringLiteral("lookupVendedor"));
    memObs = new QPlainTextEdit(PainelCampos);
    memObs->setObjectName(QStringLiteral("memObs"));
    memObs->setMaximumHeight(80);
    f->addRow(QStringLiteral("Nº Cupom / Nota "), edtNumNota);
    f->addRow(QStringLiteral("Parcela"), edtParcela);
    f->addRow(QStringLiteral("Quantidade de Parcelas"), edtParcelaDe);
    f->addRow(QStringLiteral("Vencimento"), edtVencimento);
    f->addRow(QStringLiteral("Valor"), edtValor);
    f->addRow(QStringLiteral("Nº Documento"), edtNumDocumento);
    f->addRow(QStringLiteral("Tipo do Documento"), loockupTipoDocumento);
    f->addRow(QStringLiteral("Nome Vendedor(a)"), lookupVendedor);
    f->addRow(QStringLiteral("Observações :"), memObs);
    resize(520, 420);
}

void TfLancamentosAReceberCad::FormShow()
{
    TClientDataSet* ds = dsPrinc();
    // The rest of the method reads and writes fields of this dataset, so it has to be open first.
    if (!ds->Active()) ds->Open();
    TfFormBaseLancamentos::FormShow();
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    // The lists are filled before the current item is looked up further down: findData() on an
    // empty list finds nothing, and the stored choice would show as blank.
    Preenche(loockupTipoDocumento, QStringLiteral("select ID, DESCRICAO from TIPODOCUMENTO order by DESCRICAO"), {});
    Preenche(lookupVendedor, QStringLiteral("select ID, NOME from VENDEDOR where ID_EMPRESA = ? order by NOME"), {empresa});
    // Written for new and edited rows alike, with 0 when there is no DMClient.
    ds->FieldByName(QStringLiteral("ID_USUARIO")).SetAsInteger(DMClient ? DMClient->IDUsuario : 0);
    if (bInserir) {
        TField& id = ds->FieldByName(QStringLiteral("ID"));
        // Numbered only when the row has no ID yet, so a row that already has one keeps its key.
        // With 57 generated and the default terminal connected, the next step stores -57; its test
        // for a positive ID keeps a second pass from turning -57 back into 57.
        if (id.IsNull() || id.AsInteger() == 0) id.SetAsInteger(DMServer->GenID(QStringLiteral("LANCAMENTO_A_RECEBER")));
        // A receivable made while the default terminal is connected gets the negated number.
        if (id.AsInteger() > 0 && DMClient2->PDVPadraoConectado()) id.SetAsInteger(-id.AsInteger());
        ds->FieldByName(QStringLiteral("TIPO_LANCAMENTO")).SetAsString(sTipoLancamento.isEmpty() ? QStringLiteral("M") : sTipoLancamento);
        ds->FieldByName(QStringLiteral("ID_CLIENTE")).SetAsInteger(id_cliente);
        ds->FieldByName(QStringLiteral("PARCELA")).SetAsInteger(1);
        ds->FieldByName(QStringLiteral("PARCELA_DE")).SetAsInteger(1);
        ds->FieldByName(QStringLiteral("ID_CHEQUE_EXT")).SetAsInteger(0);
        ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(empresa);
        // A blank number becomes "0", the least that bbGravarClick() accepts for this field.
        ds->FieldByName(QStringLiteral("NUM_NOTA")).SetAsString(sNum_Nota.trimmed().isEmpty() ? QStringLiteral("0") : sNum_Nota);
        ds->FieldByName(QStringLiteral("DT_EMISSAO")).SetAsDate(Clock::Today());
        ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).SetAsDate(Clock::Today());
        // VALOR starts at zero like the totals, and bbGravarClick() refuses zero, so the user has
        // to enter an amount.
        for (const char* c : {"TOTAL_PAGO", "TOTAL_MULTA", "TOTAL_JUROS", "TOTAL_OUTROS", "TOTAL_DESCONTO", "VALOR"})
            ds->FieldByName(QString::fromLatin1(c)).SetAsMoney(Money());
        ds->FieldByName(QStringLiteral("QTD_PAGTOS")).SetAsInteger(0);
        ds->FieldByName(QStringLiteral("ANTECIPADO")).SetAsString(QStringLiteral("N"));
        // FindField() with the null test allows for a dataset without this column; the other
        // columns go through FieldByName().
        if (TField* ig = ds->FindField(QStringLiteral("LT_REAJUSTE_IGPM"))) ig->SetAsString(QStringLiteral("N"));
    }
    // The fields were set by code above, so the bound edits are told to show the new contents.
    for (TDBEdit* e : {edtNumNota, edtParcela, edtParcelaDe, edtValor, edtNumDocumento}) e->Refresh();
    edtVencimento->setDate(ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate());
    // A null type, or one no longer in the table (findData() gives -1), falls back to item 0, the
    // empty one, and the user has to choose again before saving. Null is tested apart because
    // AsInteger() would still hand findData() a number. The seller below follows the same rule.
    const int td = loockupTipoDocumento->findData(ds->FieldByName(QStringLiteral("ID_TIPO_DOCUMENTO")).AsInteger());
    loockupTipoDocumento->setCurrentIndex(ds->FieldByName(QStringLiteral("ID_TIPO_DOCUMENTO")).IsNull() || td < 0 ? 0 : td);
    const int vd = lookupVendedor->findData(ds->FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger());
    lookupVendedor->setCurrentIndex(ds->FieldByName(QStringLiteral("ID_VENDEDOR")).IsNull() || vd < 0 ? 0 : vd);
    memObs->setPlainText(ds->FieldByName(QStringLiteral("OBS")).AsString());
    edtNumNota->setFocus();
}

void TfLancamentosAReceberCad::bbGravarClick()
{
    TClientDataSet* ds = dsPrinc();
    // Must come before the checks, because they read the dataset's fields and not the widgets.
    UpdateRecordOf(this, ds);
    ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).SetAsDate(edtVencimento->date());
    ds->FieldByName(QStringLiteral("OBS")).SetAsString(memObs->toPlainText());
    if (ds->FieldByName(QStringLiteral("NUM_NOTA")).AsString().trimmed().isEmpty())
        recusa(QStringLiteral("O campo \"Nº Cupom / Nota\" deve conter no minimo zero ( 0 )."), edtNumNota);
    if (ds->FieldByName(QStringLiteral("PARCELA")).AsString().trimmed().isEmpty())
        recusa(QStringLiteral("O campo \"Parcela\" deve conter no minimo um ( 1 )."), edtParcela);
    if (ds->FieldByName(QStringLiteral("PARCELA_DE")).AsString().trimmed().isEmpty())
        recusa(QStringLiteral("O campo \"Parcela de\" deve conter no minimo um ( 1 )."), edtParcelaDe);
    if (ds->FieldByName(QStringLiteral("VALOR")).AsMoney() <= Money())
        recusa(QStringLiteral("O campo \"Valor\" deve ser maior que zero ( 0 )."), edtValor);
    // What was already received stays covered: a value below it would leave a negative balance.
    if (BaixaReceber::SaldoDaLinha(*ds).roundedHalfUp(2) < Money())
        recusa(QStringLiteral("O campo \"Valor\" não pode ser menor do que o já recebido (")
                   + FormatCurr(QStringLiteral("#,##0.00"), ds->FieldByName(QStringLiteral("TOTAL_PAGO")).AsMoney())
                   + QStringLiteral(") menos os acréscimos."),
               edtValor);
    // The bank advanced on the value and due date of a receivable it holds: they stay as stored.
    if (!bInserir) {
        // The stored amount and due date are read back and compared with the edited ones.
        // Antecipado() is the last term of the condition, so it is asked only when one of the two
        // differs: changing just the notes of an anticipated receivable passes. With 100.00
        // stored, entering 100.00 again is no change, while 120.00 is refused if the title is
        // anticipated. The size test comes before the two indexes are used.
        const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
        QVariantList guardado;
        if (lancamentos_comum::ConsultaLinha(*DMClient2,
                                             QStringLiteral("select cast(VALOR as varchar(30)), DT_VENCIMENTO from LANCAMENTO_A_RECEBER "
                                                            "where ID = ? and ID_EMPRESA = ?"),
                                             {id, ds->FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger()},
                                             QStringLiteral("Lançamento a Receber"), guardado)
            && guardado.size() == 2
            && (Money::parse(guardado[0].toString()) != ds->FieldByName(QStringLiteral("VALOR")).AsMoney()
                || guardado[1].toDate() != ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate())
            && BaixaReceber::Antecipado(id))
            recusa(QStringLiteral("Este lançamento está antecipado ao banco: seu valor e seu vencimento não podem ser alterados."),
                   edtValor);
    }
    if (!loockupTipoDocumento->currentData().isValid())
        recusa(QStringLiteral("O campo \"Tipo de Documento\" deve ser preenchido."), loockupTipoDocumento);
    if (!lookupVendedor->currentData().isValid())
        recusa(QStringLiteral("O campo \"Nome Vendedor\" deve ser preenchido."), lookupVendedor);
    // Both lists have passed their checks here, so toInt() gives the ID of a table row and not the
    // 0 of the empty item.
    ds->FieldByName(QStringLiteral("ID_TIPO_DOCUMENTO")).SetAsInteger(loockupTipoDocumento->currentData().toInt());
    ds->FieldByName(QStringLiteral("ID_VENDEDOR")).SetAsInteger(lookupVendedor->currentData().toInt());
    ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    // Fees charged at a settlement are owed with the receivable: they are kept.
    if (ds->FieldByName(QStringLiteral("TOTAL_HONORARIOS")).IsNull())
        ds->FieldByName(QStringLiteral("TOTAL_HONORARIOS")).SetAsMoney(Money());
    // Taken from the row before the base class's save runs, for the caller to read afterwards.
    iID = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    TfFormBaseLancamentos::bbGravarClick();
}

// Only keeps the number: FormShow() puts it into a new row, while an edited row retains its own.
// The lock works one way, since a later call with fixo false does not make the edit writable
// again.
void TfLancamentosAReceberCad::DefineNumNota(const QString& numNota, bool fixo)
{
    sNum_Nota = numNota;
    if (fixo) edtNumNota->setReadOnly(true);
}
