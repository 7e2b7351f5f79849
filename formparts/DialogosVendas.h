// The sale windows that other form folders open: the invoice's closing opens the entry note's
// payment step by its class name through the form factory (the sales forms register it,
// RegistraFormulariosVendas), sets it through the small interface below, shows it modally and
// reads what was collected. No form folder includes a sales window for this.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "platform/Money.h"
#include "shell/FormFactory.h"

class QWidget;

namespace DialogosVendas {
// The class names the windows are registered under.
inline const QString kPagamentoNotaEntrada = QStringLiteral("TfNFEntradaEfetuaPagto");
}  // namespace DialogosVendas

// "Efetua Pagamento para Finalizar a Compra": the payment lines of an incoming note, collected
// only (the window writes nothing; the note's closing writes them with everything it books).
class IPagamentoNotaEntrada {
public:
    struct Linha {
        int idTipo = 0;
        Money valor;
    };
    virtual ~IPagamentoNotaEntrada() = default;
    // The note (NOTAFISCAL.ID) and the total to pay.
    virtual void DefineNota(int idNota, const Money& total) = 0;
    // True when the operator finished the step; false when it was cancelled or closed.
    virtual bool Concluido() const = 0;
    // The lines collected (payment type, value), in the order they were entered.
    virtual QList<Linha> Linhas() const = 0;
};

// A window created by name: the window (freed with this) and the interface it implements.
template <class I>
using DialogoVenda = FormularioPorNome<QDialog, I>;

namespace DialogosVendas {
// The window registered under `classe`, owned by `dono`; empty (the message of a module not
// available, named by `caption`, shown) when there is none or it does not implement I.
template <class I>
DialogoVenda<I> Cria(const QString& classe, const QString& caption, QWidget* dono)
{
    return FormFactory::CriaComInterface<QDialog, I>(classe, caption, dono);
}
}  // namespace DialogosVendas
