// Wrong passwords typed at this station (the login, the supervisor password): each one is
// written to the audit log with the user and the station, and after five in a row each
// further try waits first, one second doubling up to a minute, until a right one.
#pragma once

#include <QString>

namespace TentativasSenha {

enum class Tipo { Login, Supervisor };

// Failures in a row after which the next try waits.
constexpr int kFalhasSemEspera = 5;
constexpr int kEsperaMaximaMs = 60000;

// The wait before a try that follows `falhas` failures in a row: none up to five, then 1 s,
// 2 s, 4 s ... up to 60 s.
int EsperaMs(int falhas);

// Waits (Clock::Aguarda) as the failures in a row of that kind ask, before a try is checked.
void EsperaAntesDaTentativa(Tipo tipo);

// A refused try: counts it and writes the audit row (table "LOGIN" with the typed login, or
// "SENHA MASTER" with the logged-in user) with the station's name; `idUsuario` -1 when the
// login names no user.
void RegistraFalha(Tipo tipo, int idEmpresa, int idUsuario, const QString& login);

// A refused login: RegistraFalha with the user that the login names (-1 when none) and that
// user's company (else the current one).
void RegistraFalhaLogin(const QString& login);

// A right password: the count of that kind starts again.
void RegistraSucesso(Tipo tipo);

int FalhasSeguidas(Tipo tipo);
// Tests: every count back to zero.
void Zera();

} // namespace TentativasSenha
