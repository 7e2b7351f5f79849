// What the invoice form's NF-e actions do with the database besides the note's own dataset:
// the number an emission or preview takes, written into the note in the same step; the
// situation a reply code gives; the access key as the note keeps it; the key of a referenced
// note; and the correction letters' sent mark.
#pragma once

#include <QPair>
#include <QSqlDatabase>
#include <QString>

#include "platform/Exceptions.h"

namespace NotaFiscalNFe {

struct NumeroNota {
    QString numero;  // eight digits
    QString serie;   // the series as the sequence keys it (trimmed)
};
// Takes the next number of the company's series, records it in the sequence and writes it
// (with the series) into the note, all in one transaction, so that two stations never take
// one number and a number is never taken without its note. Tried again while another station
// holds the series; joins a transaction active on `db` (one try). Raises EKorva when it
// cannot (ENotaAlterada when the note is gone or already has a number): nothing is then recorded.
// A note numbered (or deleted) at another station since it was read: ENotaAlterada, with the
// changed-elsewhere words.
class ENotaAlterada : public EKorva {
public:
    using EKorva::EKorva;
};
NumeroNota NumeraNota(QSqlDatabase db, int idEmpresa, int idNota, const QString& serie);

// The NF-e situation of a reply code: 100 and 150 (authorised, also late) "A", 101 "C",
// 104 "L", 110 "D", any other "R".
QString SituacaoPorCStat(int cStat);

// The key a window returns ("NFe" + 44 digits, or 44 digits) split into the 43 leading
// digits and the check digit.
QPair<QString, QString> DivideChave(const QString& chave);

// The access key of a referenced note as its list row shows it (key, "-", digit): its 44
// digits, or empty when the note has no whole key.
QString ChaveReferenciada(const QString& chaveDaLista);

// A correction letter the tax authority registered: its protocol, answer and the moment. A
// letter so marked is neither altered nor deleted.
void MarcaCartaEnviada(QSqlDatabase db, int idNota, int idEmpresa, int numero, const QString& protocolo,
                       const QString& resposta);
bool CartaEnviada(QSqlDatabase db, int idNota, int idEmpresa, int numero);

}  // namespace NotaFiscalNFe
