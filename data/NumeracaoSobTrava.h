// Numbers that count within a parent row (a receipt's or a note's correction letters, a company's patient
// records) are taken under a lock of that row, so that two stations never take the same one:
// the parent row is locked for the transaction, then the highest number + 1 is read. A unique
// key of each table refuses a duplicate that would come any other way.
#pragma once

#include <QSqlDatabase>
#include <functional>

namespace NumeracaoSobTrava {

// The next correction-letter number of receipt `idCupom` (CUPOMFISCAL_CCE), the receipt's row
// locked for the transaction active on `db`. Raises CaixaDia::EConflito while another station
// holds the row (or changed it since this transaction began), EDatabaseError otherwise.
int ProximaCartaCorrecaoCupom(QSqlDatabase db, int idCupom, int idEmpresa);

// The next correction-letter number of invoice note `idNota` (NOTAFISCAL_CCE), the note's row
// locked the same way.
int ProximaCartaCorrecaoNota(QSqlDatabase db, int idNota, int idEmpresa);

// The next patient-record number of company `idEmpresa` (CL_CLIENTE_NUM_PRONTUARIO), the
// company's row locked the same way.
int ProximoProntuario(QSqlDatabase db, int idEmpresa);

// Takes a number with `proximo` and writes with `grava(numero)`, both in one transaction:
// joined when the caller has one active on `db`; otherwise its own, tried again from the
// start after a conflict with another station, up to `tentativas` times. The number written.
int Grava(QSqlDatabase db, const std::function<int()>& proximo, const std::function<void(int)>& grava, int tentativas = 50);

}  // namespace NumeracaoSobTrava
