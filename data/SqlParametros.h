// Pieces that query routines share when a caller hands them more than a plain value:
// the bounds of a period of days, a column name chosen by the caller, a list of
// identifiers. None of them ever splices a caller's text into a statement.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "data/SqlFragment.h"

namespace SqlParametros {

// The first instant of a day (00:00:00) and the last one the database can hold
// (23:59:59.9999); a period of days runs from the first day's start to the last day's end.
QDateTime InicioDoDia(const QDate& dia);
QDateTime FimDoDia(const QDate& dia);

// "<coluna> >= ? and <coluna> < ?" with the first day at 00:00:00 and the day after
// the last at 00:00:00: every instant of the days from `inicio` to `fim` and nothing
// else. `coluna` is the routine's own text (a column name), never a caller's.
SqlFragment PeriodoDias(const QString& coluna, const QDate& inicio, const QDate& fim);

// The LIKE pattern of a typed text for the two text searches every form offers: "que inicie
// com a(s) palavra(s)" (`inicio`: the text at the start, text%) and "que contenha a(s)
// palavra(s)" (the text anywhere, %text%). The text's own %, _ and \ are matched as
// themselves (escape '\'); nothing else is changed (the caller upper-cases when it compares
// upper-cased columns).
QString PadraoLike(const QString& texto, bool inicio);
// " and <expressao> like ? escape '\'" with that pattern bound as a value. `expressao` is the
// routine's own text (a column or an expression over one), never a caller's input.
SqlFragment CondicaoLike(const QString& expressao, const QString& texto, bool inicio);

// The column name `nome` when it is one of `permitidas` (compared without case, blanks
// trimmed; returned as written in `permitidas`). Otherwise shows "Atenção... Campo não
// permitido na consulta "<rotina>": <nome>" and returns an empty text: the routine then
// runs no statement.
QString ColunaPermitida(const QString& nome, const QStringList& permitidas, const QString& rotina);

// An order fragment a caller handed to a query routine: empty, blanks, or "order by" and a
// list of columns of `permitidas` (compared without case), each optionally followed by "asc"
// or "desc". True, with the fragment in *ordem as given, when it is one of these; otherwise
// shows "Atenção... Ordem não permitida na consulta "<rotina>": <sOrdem>" and gives false: the
// routine then runs no statement.
bool OrdemPermitida(const QString& sOrdem, const QStringList& permitidas, const QString& rotina, QString* ordem = nullptr);

// The rows whose <coluna> is one of the identifiers: "<coluna> in (?, ?, ...)" with one
// marker per identifier (split into groups joined by "or" past the server's limit of terms
// in one list), a run of three or more consecutive identifiers as "<coluna> between ? and ?"
// instead; several terms come in parentheses. An empty list gives a condition that selects
// nothing ("1 = 0").
SqlFragment ListaIDs(const QString& coluna, const QList<qint64>& ids);
SqlFragment ListaIDs(const QString& coluna, const QList<int>& ids);

// The identifiers of a text such as "5,9,12" (blanks allowed); false when any part is
// not a whole number.
bool ParseListaIDs(const QString& texto, QList<qint64>& ids);

}  // namespace SqlParametros
