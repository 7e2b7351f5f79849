// The marks of a list (its field xCheck, 'S' marked): click one, all, none, invert, and
// the count and total of the marked rows. Every batch form over a list uses them.
#pragma once

#include <QList>
#include <QString>

#include "platform/Money.h"

class TClientDataSet;

namespace MarcacaoLista {

enum class Acao { Todos, Nenhum, Inverter };

// The mark field is xCheck unless a list names its own (`campo`).
// Toggles the current row.
void Alterna(TClientDataSet& ds, const QString& campo = QStringLiteral("xCheck"));
// Applies the action to every row; the current row stays where it was.
void Marca(TClientDataSet& ds, Acao acao, const QString& campo = QStringLiteral("xCheck"));
bool Marcado(TClientDataSet& ds, const QString& campo = QStringLiteral("xCheck"));

struct Totais {
    int quantidade = 0;
    Money total;
};
// Count and sum of `campoValor` over the marked rows.
Totais DosMarcados(TClientDataSet& ds, const QString& campoValor, const QString& campo = QStringLiteral("xCheck"));
// The IDs of the marked rows, in the list's order.
QList<int> IDsMarcados(TClientDataSet& ds, const QString& campoID = QStringLiteral("ID"));

}  // namespace MarcacaoLista
