// Pieces the anticipation, bank-title and collection routines share: the date columns a
// caller may name in their consultations, statements with their own error message, and
// the reservation of bank title numbers.
#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TDMClientBase;

namespace titulos_comum {

// The instalment's date columns.
const QStringList& DatasReceber();

// The date column sCampoData ("COLUNA" of `tabelaPadrao`, or "TABELA.COLUNA" of one of
// `permitidas`' tables) qualified by its table; otherwise the refusal message and an
// empty text.
QString ColunaData(const QString& sCampoData, const QString& tabelaPadrao, const QMap<QString, QStringList>& permitidas,
                   const QString& rotina);

// Executes a statement with bound values on the module's connection (joining the
// transaction running there); on failure shows `mensagem` "<rotulo>": and the error and
// returns false. `linhas` receives the rows it changed.
bool Executa(TDMClientBase& modulo, const QString& sql, const QVariantList& values, const QString& mensagem,
             const QString& rotulo, int* linhas = nullptr);

}  // namespace titulos_comum

namespace nosso_numero {

// Reserves the next `quantidade` title numbers of bank account `idBancoConta` on `db`: the
// account's ULTIMO_NOSSO_NUMERO moves past them in one statement that locks the account's
// row, so two stations never get the same number. Outside a transaction it runs in its own,
// tried again while another station holds the row; inside the caller's transaction it joins
// it. `primeiro` receives the first number; false with the reason in `erro`.
bool Reserva(QSqlDatabase db, int idBancoConta, int quantidade, int& primeiro, QString& erro);

}  // namespace nosso_numero
