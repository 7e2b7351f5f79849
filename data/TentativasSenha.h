// Wrong passwords typed (the login, the supervisor password): each one is written to the
// audit log with the user and the station, and after five in a row each further try waits
// first, one second doubling up to a minute, until a right one.
//
// A login's failures are counted per login as typed, in the database (USUARIO_FALHAS_LOGIN),
// so the count holds on every station, across restarts, and whatever other account logs in
// meanwhile; only a right password of that same login sets it back. The supervisor password
// is one per office and its failures are counted at this station.
#pragma once

#include <QString>
#include <functional>

namespace TentativasSenha {

enum class Tipo { Login, Supervisor };

// Failures in a row after which the next try waits.
constexpr int kFalhasSemEspera = 5;
constexpr int kEsperaMaximaMs = 60000;

// The wait before a try that follows `falhas` failures in a row: none up to five, then 1 s,
// 2 s, 4 s ... up to 60 s.
int EsperaMs(int falhas);

// A login try of `login`: waits (Clock::Aguarda) as the login's failures in a row ask, then
// runs `confere` (the password check) and counts its outcome, in one transaction in which the
// login's count row is locked and read again: when another station counted a failure of that
// login during the wait, this try waits the longer wait first. A refused try also writes the
// audit row ("LOGIN", with the user the login names, -1 when none). A database without the
// count table (before its upgrade) counts at this station instead. Returns what `confere` said.
bool TentaLogin(const QString& login, const std::function<bool()>& confere);

// Waits (Clock::Aguarda) as the supervisor password's failures in a row ask.
void EsperaAntesDaTentativa(Tipo tipo);

// A refused try: counts it and writes the audit row (table "LOGIN" with the typed login, or
// "SENHA MASTER" with the logged-in user) with the station's name; `idUsuario` -1 when the
// login names no user.
void RegistraFalha(Tipo tipo, int idEmpresa, int idUsuario, const QString& login);

// A right password: the count of that kind at this station starts again.
void RegistraSucesso(Tipo tipo);

int FalhasSeguidas(Tipo tipo);
// Tests, and what a restart of the program forgets: every count of this station back to zero.
void Zera();

} // namespace TentativasSenha
