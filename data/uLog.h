// The audit log: the texts that describe a change of a dataset's row, and the
// machine data written beside them. The writer itself is TDMClient::ExecutaSQLLog.
#pragma once

#include <functional>
#include <QString>

class QDateTime;
class TClientDataSet;

// The audit row of a unit that writes several rows (TDMClient::ExecutaSQLLog's row): nothing
// when the company does not keep the log; raises EDatabaseError when it keeps it and the row
// could not be written. Nothing is shown: the unit rolls back and its caller tells the user once.
void GravaLogDaUnidade(int pID_Usuario, const QString& pAcao, const QString& pTabela, const QDateTime& pDataHora,
                       const QString& pCamposAlterados);

// The audit row of the log's own switch (SALVAR_LOG turned on or off): written whatever the
// setting says, the old or the new. Raises EDatabaseError when it could not be written.
void GravaLogDaChaveDoLog(int pID_Usuario, const QString& pAcao, const QString& pTabela, const QDateTime& pDataHora,
                          const QString& pCamposAlterados);

// The row of a refused password (a login, the supervisor password): action "F", written
// whatever the company's SALVAR_LOG says, with the station's address and volume serial like
// every row. False when it could not be written (nothing is shown: the refusal goes on).
bool GravaLogFalhaSenha(int idEmpresa, int idUsuario, const QString& tabela, const QString& texto);

// What replaces the value of a secret field (a password or its digest) in a log text.
inline constexpr const char* kValorSigiloso = "*****";

// True for fields that hold a password or its digest (SENHA, PASSWORD, ...): their
// values never go into a log row.
bool CampoSigiloso(const QString& fieldName);

// "ID Inseridos: " + the first field's name + ":" + its value.
QString TextoLogInsercao(TClientDataSet& ds);
// The changed fields of the row being edited: for every data field of a text,
// integer or date type whose old value differs from the new one,
// "| " + name + ":" + the value in double quotes. Empty when nothing changed.
QString TextoLogCamposAlterados(TClientDataSet& ds);
// Every field of the current row, in field order: name + ":" + value + " | ".
QString TextoLogExclusao(TClientDataSet& ds);
// The table text of a dataset: its name without the three-letter prefix, at most 30 characters.
QString TabelaLog(const TClientDataSet& ds);

// The computer's IPv4 address ("%d.%d.%d.%d") and the serial of its system volume
// (8 hexadecimal digits); empty when they cannot be read.
QString IPLocalLog();
QString SerialVolumeLog();
// Replaces the routines above (the shell's machine-data routines, tests). Pass
// empty functions to return to the built-in ones.
void SetLogMachineData(std::function<QString()> ip, std::function<QString()> serial);

// The log rows with the name of their user (the viewer's statement, without condition).
inline constexpr const char* kLogSelect =
    "select L.*, U.NOME as NOMEUSUARIO from LOG L left join USUARIO U on U.PKIDUSUARIO = L.ID_USUARIO";
// The viewer's text of an action letter ("I" -> "Insert/Inserir"; empty for unknown letters).
QString TextoAcaoLog(const QString& acao);
