/*
 * Edits the numbers and series that a company has registered in SEQUENCIAL_NFE, on top of the
 * generic table form TfCadTabela. The form and its checks work on one shared client data set,
 * while the helper functions query the server directly. Saving validates the typed values, looks
 * for duplicates, refuses to change a number already used in a note, and only then normalises the
 * texts and hands over to the base class. Deleting is guarded by the same lookup in the notes.
 */
#include "fiscal/uCadSequencialNFe.h"

#include "data/fiscal/FiscalComum.h"
#include "data/fiscal/SequenciaNFe.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/DBControls.h"

#include <QGroupBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>

namespace {

// The same data set the constructor gives to the base class, so the checks read the row being
// edited on the form.
TClientDataSet& sequencia() { return *DMClient2->cdsSequencial_NFe; }

// True when another row of the company already holds the number in the series (both
// compared as integers).
bool jaRegistrado(qint64 numero, qint64 serie, int idEmpresa, int idLinha)
{
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select count(*) from SEQUENCIAL_NFE where ID_EMPRESA = ? and ID <> ? and %1 = ? and %2 = ?")
                  .arg(fiscal_comum::InteiroDaColuna(QStringLiteral("NUM_NOTA")), fiscal_comum::InteiroDaColuna(QStringLiteral("SERIE"))));
    // Values are bound in the order of the question marks: company, row, number, series. Excluding
    // the row's own ID lets it be saved again without clashing with itself.
    q.addBindValue(idEmpresa);
    q.addBindValue(idLinha);
    q.addBindValue(numero);
    q.addBindValue(serie);
    // count(*) returns exactly one row, so a result without one is treated as a failed query.
    if (!q.exec() || !q.next()) throw EDatabaseError(q.lastError().text());
    return q.value(0).toInt() > 0;
}

// True when an outgoing note or a receipt of the company holds the number in the series.
bool emNota(qint64 numero, qint64 serie)
{
    // The series is passed as plain text without leading zeros, so 1 goes as "1" and not "001".
    return SequenciaNFe::EmNota(DMServer->Conexao(), DMClient->idEmpresa_DM, QString::number(serie), numero, false);
}

// acao completes the sentence, with "alterado" when saving and "excluído" when deleting.
QString avisoEmNota(qint64 numero, qint64 serie, const QString& acao)
{
    return QStringLiteral("Atenção...\rO numero %1 da Série %2 está em uma Nota Fiscal ou Cupom e não pode ser %3.")
        .arg(numero)
        .arg(serie)
        .arg(acao);
}

// The number and series the row holds in the database (false when the row is not there yet
// or holds no numbers).
bool gravado(int idLinha, qint64& numero, qint64& serie)
{
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select NUM_NOTA, SERIE from SEQUENCIAL_NFE where ID = ?"));
    q.addBindValue(idLinha);
    if (!q.exec()) throw EDatabaseError(q.lastError().text());
    // The tests stop at the first failure, so the two output values may be used only when the
    // result is true.
    return q.next() && fiscal_comum::Inteiro(q.value(0).toString().trimmed(), numero)
           && fiscal_comum::Inteiro(q.value(1).toString().trimmed(), serie);
}

}  // namespace

TfCadSequencialNFe::TfCadSequencialNFe(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadSequencialNFe"), QStringLiteral("Sequêncial da Nota Fiscal"), DMClient2->cdsSequencial_NFe,
                  {QStringLiteral("ID"), QStringLiteral("NUM_NOTA"), QStringLiteral("SERIE")},
                  {{QStringLiteral("NUM_NOTA"), QStringLiteral("Nota Fiscal")}, {QStringLiteral("SERIE"), QStringLiteral("Série")}})
{
    GroupBox1->setTitle(QStringLiteral("  Dados do  Sequêncial da NF-e  "));
    DBEdit1 = AddCampo(QStringLiteral("ID"), QStringLiteral("ID"), true);
    DBEditNumero = AddCampo(QStringLiteral("NUM_NOTA"), QStringLiteral("Numero da Nota Fiscal"));
    DBEditNumero->setMaxLength(9);
    DBEditSerie = AddCampo(QStringLiteral("SERIE"), QStringLiteral("Série"));
    DBEditSerie->setMaxLength(3);
}

void TfCadSequencialNFe::RecarregaLista() { DMClient2->SelecionarSequencialNFe_Empresa(DMClient->idEmpresa_DM); }

void TfCadSequencialNFe::FormShow()
{
    // The list is loaded and the flag set before the base FormShow, which has to find both in
    // place.
    RecarregaLista();
    bNaoAbrirDsPrincipal = true;
    TfCadTabela::FormShow();
}

void TfCadSequencialNFe::ac_salvarExecute()
{
    // Comes first because the checks below read the data set and not the edit controls.
    GravaPendentes();
    TClientDataSet& ds = sequencia();
    const QString numero = ds.FieldByName(QStringLiteral("NUM_NOTA")).AsString().trimmed();
    const QString serie = ds.FieldByName(QStringLiteral("SERIE")).AsString().trimmed();
    // No return follows the calls to Recusa: the code counts on it to end the save, otherwise
    // invalid values would reach the queries and the data set.
    if (numero.isEmpty()) Recusa(QStringLiteral("Atenção...\rÉ necessário informar um numero sequencial."), DBEditNumero);
    if (serie.isEmpty()) Recusa(QStringLiteral("Atenção...\rÉ necessário informar um numero de Série."), DBEditSerie);
    qint64 n = 0, s = 0;
    if (!fiscal_comum::Inteiro(numero, n) || n < 0)
        Recusa(QStringLiteral("Atenção...\rO numero sequencial \"%1\" não é um número válido.").arg(numero), DBEditNumero);
    if (!fiscal_comum::Inteiro(serie, s) || s < 0)
        Recusa(QStringLiteral("Atenção...\rA Série \"%1\" não é um número válido.").arg(serie), DBEditSerie);
    try {
        const int idLinha = ds.FieldByName(QStringLiteral("ID")).AsInteger();
        if (jaRegistrado(n, s, DMClient->idEmpresa_DM, idLinha))
            Recusa(QStringLiteral("Atenção...\rO numero %1 da Série %2 já está cadastrado.").arg(n).arg(s), DBEditNumero);
        // The number of a note stays in the sequence as it is, so that it is never taken again.
        qint64 antes = 0, serieAntes = 0;
        // The old pair is protected, not the new one. If the row holds 10 in series 1 and the user
        // types 11, the save is refused when 10 is already in a note. Integers are compared, so a
        // change in leading zeros alone does not count, and a row not yet in the database skips
        // the test.
        if (gravado(idLinha, antes, serieAntes) && (antes != n || serieAntes != s) && emNota(antes, serieAntes))
            Recusa(avisoEmNota(antes, serieAntes, QStringLiteral("alterado")), DBEditNumero);
    } catch (const EDatabaseError& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Sequencial NFe"), e.message());
        // A check that could not run must not let the save go on, so the error is shown and the
        // operation ends here.
        Abort();
    }
    // Done only after all checks, so a refused save leaves the typed text as it was. 123 in series
    // 1 is stored as "00000123" and "001"; the width only pads, so a nine-digit number keeps all
    // its digits.
    ds.FieldByName(QStringLiteral("NUM_NOTA")).SetAsString(QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')));
    ds.FieldByName(QStringLiteral("SERIE")).SetAsString(QStringLiteral("%1").arg(s, 3, 10, QLatin1Char('0')));
    TfCadTabela::ac_salvarExecute();
}

// Nothing is deleted here: true lets the deletion go on and false stops it.
bool TfCadSequencialNFe::ExcluiDependentes()
{
    TClientDataSet& ds = sequencia();
    qint64 n = 0, s = 0;
    // A row whose number is not a number names no note.
    if (!fiscal_comum::Inteiro(ds.FieldByName(QStringLiteral("NUM_NOTA")).AsString().trimmed(), n)
        || !fiscal_comum::Inteiro(ds.FieldByName(QStringLiteral("SERIE")).AsString().trimmed(), s))
        return true;
    try {
        if (!emNota(n, s)) return true;
    } catch (const EDatabaseError& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Sequencial NFe"), e.message());
        // When the lookup fails it is unknown whether a note uses the number, so the row is kept.
        return false;
    }
    BringApplicationToFront();
    ShowMessage(avisoEmNota(n, s, QStringLiteral("excluído")));
    return false;
}

void TfCadSequencialNFe::ac_visualizarExecute()
{
    TfCadTabela::ac_visualizarExecute();
    // Hidden after the base method has run, so that nothing done there can leave the page showing;
    // pagCadastroShow keeps the same order.
    PaginaExtra->setVisible(false);
}

void TfCadSequencialNFe::pagCadastroShow()
{
    TfCadTabela::pagCadastroShow();
    PaginaExtra->setVisible(false);
}
