// Pieces the cheque, bank-account and statement routines share: money and text fields
// of the datasets, the "Sim"/"Não" texts, the lookups of a dataset's names, the audit
// row of a deletion and the guard that keeps the placeholder rows 0.
#pragma once

#include <QSqlDatabase>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "data/SqlFragment.h"
#include "platform/ClientDataSet.h"
#include "platform/Money.h"

class TDMClientBase;

namespace cheques_comum {

// A calculated money field with two places ("#,##0.00").
void CampoDinheiro(TClientDataSet& ds, const QString& nome);
// A calculated text field.
void CampoTexto(TClientDataSet& ds, const QString& nome, int tamanho);

// "Sim" when the trimmed value of the field is "S", else "Não".
QString SimNao(TClientDataSet& ds, const char* campo);
// A text field of the current row (empty when missing).
QString Texto(TClientDataSet& ds, const char* campo);

// A name of another table for a lookup field: `sql` selects the key columns and the
// result column; the list is read once per selection of the dataset that shows it
// (Renova) and kept in the module's dataset `nome`.
QVariant Procura(TDMClientBase& modulo, const QString& nome, const QString& sql, const QString& chaves,
                 const QVariantList& valores, const QString& resultado);
void Renova(TDMClientBase& modulo, const QString& nome);


// The deletion guard of a dataset whose row 0 is a placeholder that other rows point at:
// deleting it is refused with a message and the silent abort.
void ProtegeRegistroZero(TClientDataSet& ds);
extern const QString kMensagemRegistroPadrao;

// Empty when the received cheque `idCheque` of company `idEmpresa` may be deleted; else the
// message that refuses it: deposited, anticipated, or a returned cheque with payments.
QString MotivoRecusaExclusaoCheque(TDMClientBase& modulo, int idCheque, int idEmpresa);
// The same on a connection (inside the caller's transaction).
QString MotivoRecusaExclusaoCheque(QSqlDatabase db, int idCheque, int idEmpresa);
// Empty when every cheque of a document (CHEQUE_EXTERNO rows matching `condicao` with
// `valores`) may go with its reopening; else the first refusal, followed by
// "<documento> enquanto o cheque (ID n) estiver assim." (`documento`: "O Cupom não pode ser
// reaberto", ...).
QString MotivoRecusaChequesDoDocumento(QSqlDatabase db, const QString& condicao, const QVariantList& valores, int idEmpresa,
                                       const QString& documento);
// Deletes the cheque's pass-on and return rows (false after the error message); the
// deletion of the cheque runs it in its own transaction.
bool ExcluiDetalhesCheque(TDMClientBase& modulo, int idCheque, int idEmpresa);

// The drawer's documents of a received cheque are stored in their edit masks.
extern const QString kMascaraCPFCheque;   // 999.999.999-99
extern const QString kMascaraCNPJCheque;  // 99.999.999/9999-99
// The CPF and CNPJ of the current row of a cheque dataset in edit, put in their masks when
// they hold exactly the digits of one (typed bare, or copied so from a client); any other
// text is left as it is for the checks.
void DocumentosChequeNaMascara(TClientDataSet& ds);

// The insert of one received cheque as a collecting cheque dialog gave it (its columns and
// values in order): every value bound, amounts as their exact decimal text. Empty when the
// cheque has no column.
SqlFragment InsercaoCheque(const QList<QPair<QString, QVariant>>& colunas);

// Writes the cheques a collecting cheque dialog gave, each with its "I" audit row, on the main
// connection inside the caller's transaction. Raises EDatabaseError.
void GravaChequesColetados(const QList<QList<QPair<QString, QVariant>>>& cheques, int idUsuario);

// A caller's condition appended to a statement of its own: a text beginning with "where"
// after " where 1=1" is not needed, one beginning with "and" gets " where 1=1" first.
SqlFragment CondicaoLivre(const SqlFragment& f);

}  // namespace cheques_comum
