// The client's receivables and cheques panels of the client forms, which the buffet order also
// shows on its "Contas a Receber" and "Cheques " tabs over the order's number and client: each is
// created by its class name through the form factory (the registration forms register them,
// RegistraFormulariosCadastros) and driven through the small interface below, so that no form
// folder includes a registration form for this.
#pragma once

#include <QString>
#include <functional>

#include "shell/FormFactory.h"

class QLabel;
class QWidget;
class TClientDataSet;

// The receivables panel: the client's receivables in one of three views, with the payments of
// the selected one and the totals label.
class IPainelReceberCliente {
public:
    enum Visao { vrSaldo = 0, vrSaldado, vrTudo };
    // What a form listing one document's receivables sets (the panel's defaults for the rest).
    struct OpcoesDocumento {
        // Only the receivables of one document (NUM_NOTA; -1: any) and, when `tipoLancamento` is
        // given, of that origin letter: new ones take its number, which the entry dialog shows
        // fixed, and that letter (empty: the dialog's own).
        int numNota = -1;
        QString tipoLancamento;
        // The balance still to receive after the paid total in the totals label.
        bool saldoNoTotal = false;
        // A settled receivable is not altered.
        bool alteraSomenteComSaldo = false;
        // Asked before the settlement dialog (after the plan account): false stops it.
        std::function<bool()> antesDePagar;
        // Runs after a receivable was inserted, altered, paid, deleted or a payment reversed.
        std::function<void()> aposAlteracao;
    };
    virtual ~IPainelReceberCliente() = default;

    // The client's row (ID, NOME and address columns) the panel lists the receivables of.
    virtual void DefineCliente(TClientDataSet* cliente) = 0;
    virtual void DefineOpcoesDocumento(const OpcoesDocumento& opcoes) = 0;
    // The document whose receivables are shown (-1: any).
    virtual void SetNumNota(int numNota) = 0;
    virtual Visao VisaoAtual() const = 0;
    // Loads the view (the buttons of the other two enabled) and the payments of its first row.
    virtual void Mostra(Visao visao) = 0;
    // The totals label of the list shown.
    virtual void Totaliza() = 0;
    virtual QLabel* RotuloTotais() const = 0;
    // "Inserir" and "Excluir" shown or hidden.
    virtual void MostraInclusaoExclusao(bool visiveis) = 0;
    // The present value, the readjustment and the lot filter, which belong to lot sales, hidden.
    virtual void EscondeLote() = 0;
};

// The cheques panel: the client's received cheques with the details of the selected one.
class IPainelChequesCliente {
public:
    virtual ~IPainelChequesCliente() = default;

    // The client's row (its ID column) the panel lists the cheques of.
    virtual void DefineCliente(TClientDataSet* cliente) = 0;
    // The column that holds a cheque's document number: NUM_NOTA for a receipt, NUM_PEDIDO for a
    // buffet order.
    virtual void DefineColunaNumero(const QString& coluna) = 0;
    // Only the cheques of one document (-1: any).
    virtual void SetNumNota(int numNota) = 0;
    virtual void Carrega() = 0;
};

namespace PaineisContasCliente {
// The class names the panels are registered under.
inline const QString kReceber = QStringLiteral("TPainelReceberCliente");
inline const QString kCheques = QStringLiteral("TPainelChequesCliente");

// A label on `aba` that tells the module named by `caption` is not available.
QWidget* AvisoIndisponivel(QWidget* aba, const QString& caption);

// The panel registered under `classe`, created on `aba`, as its interface I. Null when there is
// none or it is not one: `widget` is then the label of AvisoIndisponivel. `widget` is what the
// tab lays out either way.
template <class I>
I* Cria(const QString& classe, const QString& caption, QWidget* aba, QWidget*& widget)
{
    widget = FormFactory::HasForm(classe) ? FormFactory::Create(classe, aba) : nullptr;
    I* painel = dynamic_cast<I*>(widget);
    if (!painel) {
        delete widget;
        widget = AvisoIndisponivel(aba, caption);
    }
    return painel;
}
}  // namespace PaineisContasCliente
