// The marks of a list (its field xCheck, 'S' marked): click one, all, none, invert, and
// the count and total of the marked rows. Every batch form over a list uses them.
#pragma once

#include <QList>
#include <QString>

#include "platform/Money.h"

class TClientDataSet;

namespace MarcacaoLista {

enum class Acao { Todos, Nenhum, Inverter };

// Toggles the current row.
void Alterna(TClientDataSet& ds);
// Applies the action to every row; the current row stays where it was.
void Marca(TClientDataSet& ds, Acao acao);
bool Marcado(TClientDataSet& ds);

struct Totais {
    int quantidade = 0;
    Money total;
};
// Count and sum of `campoValor` over the marked rows.
Totais DosMarcados(TClientDataSet& ds, const QString& campoValor);
// The IDs of the marked rows, in the list's order.
QList<int> IDsMarcados(TClientDataSet& ds, const QString& campoID = QStringLiteral("ID"));

}  // namespace MarcacaoLista
