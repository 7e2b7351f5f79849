// What the database engine refused, told to the user in Portuguese. The engine's own text
// (English, with constraint names and key values) goes to the error log, "KorvaErros.log" in
// the program's folder; the user reads what happened in words of the program: a record changed
// or locked at another station, a text longer than its field, a duplicate key, a row that
// another one depends on or points at. A text that holds no refusal of the engine comes back
// as it is.
#pragma once

#include <QString>
#include <exception>

class TClientDataSet;

namespace ErroBanco {

enum class Tipo {
    Outro,              // not one of the refusals below (told as the engine said it)
    Conflito,           // update conflict, deadlock or lock conflict with another station
    TextoLongo,         // string right truncation
    ValorGrande,        // numeric overflow
    ChaveDuplicada,     // primary key, unique constraint or unique index
    ChaveEstrangeira,   // foreign key (a missing target, or dependent rows)
    CampoObrigatorio,   // a required column left empty
};

// The kind of refusal: by the driver's native code (the SQLCODE, or the engine's status code)
// first, then by the engine's text.
Tipo Classifica(const QString& textoMotor, const QString& codigoNativo = QString());
// Update conflict, deadlock or lock conflict.
bool EhConflito(const QString& textoMotor, const QString& codigoNativo = QString());

// The text to show for an error: each line that holds a refusal of the engine is told in
// Portuguese (the engine's text written to the log), the other lines kept. `ds`, when given,
// is the dataset whose rows were being written: a text too long for its field is told with that
// field's name.
QString ParaUsuario(const QString& texto, const QString& codigoNativo = QString(), const TClientDataSet* ds = nullptr);
// The same for an exception (the code of a database error taken with it). The silent abort
// gives an empty text: whoever raised it has told the user why.
QString ParaUsuario(const std::exception& e, const TClientDataSet* ds = nullptr);

// The log the engine's texts are written to.
QString ArquivoLog();
// Appends a line to the log (date and time, code, text); failures to write are ignored. A log
// past two megabytes is kept as "KorvaErros.log.old" and a new one begun.
void Registra(const QString& textoMotor, const QString& codigoNativo = QString());

}  // namespace ErroBanco
