// The money dialogs of the finance forms that the client, supplier, sale, invoice and buffet
// forms open: each caller creates one by its class name through the form factory (the finance
// forms register them, RegistraFormulariosFinanceiro), sets what the dialog needs through the
// small interface below, shows it modally and reads bConfirmar (and, for a new row, iID) on its
// entry-dialog base. No form folder includes another's dialog for this.
#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

#include "shell/FormFactory.h"
#include "shell/base/uFormBaseLancamentos.h"

class QWidget;

namespace DialogosFinanceiros {
// The class names the dialogs are registered under.
inline const QString kChequesNaVenda = QStringLiteral("TfCadCheque_Externo_Venda");
inline const QString kBaixaPagar = QStringLiteral("TfLancamentosAPagarBaixa");
inline const QString kCadastroPagar = QStringLiteral("TfLancamentosAPagarCad");
inline const QString kBaixaReceber = QStringLiteral("TfLancamentosAReceberBaixa");
inline const QString kCadastroReceber = QStringLiteral("TfLancamentosAReceberCad");
}  // namespace DialogosFinanceiros

// A cheque's columns and values as the cheque dialog collected them.
using ChequeColetado = QList<QPair<QString, QVariant>>;

// "Cadastro de Cheques Cliente na Venda": the cheques that pay a sale.
class IChequesNaVenda {
public:
    struct Venda {
        // Collecting only: the cheques are posted, not written; the caller reads ChequesColetados.
        bool somenteColetar = false;
        int numNota = 0;
        int numOS = 0;
        int numPedido = 0;
        int idCliente = 0;
        int idVendedor = 0;
        int idUsuario = 0;
        int idBanco = 0;
        QString nomeCorrentista;
        QString cpf, cnpj;
        // The amount paid by cheque as shown ("1.234,56"): the total, the division and the balance.
        QString valor;
        // The total may be typed over.
        bool totalEditavel = false;
    };
    virtual ~IChequesNaVenda() = default;
    virtual void DefineVenda(const Venda& venda) = 0;
    // The cheques collected, in the order they were entered.
    virtual QList<ChequeColetado> ChequesColetados() const = 0;
};

// "Pagar / Baixar - Contas à Pagar": one payment of a payable.
class IBaixaPagar {
public:
    virtual ~IBaixaPagar() = default;
    virtual void DefineLancamento(int idLancamento, int idFornecedor, const QDate& vencimento) = 0;
    virtual void DefinePlanoConta(int idPlanoConta) = 0;
    // The open balance as shown ("0.00").
    virtual void DefineSaldo(const QString& saldo) = 0;
};

// "Contas à Pagar": a supplier's payable entered or edited.
class ICadastroPagar {
public:
    virtual ~ICadastroPagar() = default;
    virtual void DefineFornecedor(int idFornecedor, const QString& nomeFantasia) = 0;
};

// "Pagar / Baixar Contas à Receber": one payment of a receivable.
class IBaixaReceber {
public:
    virtual ~IBaixaReceber() = default;
    virtual void DefineLancamento(int idLancamento, int idCliente, const QDate& vencimento, const QString& nomeCliente,
                                  const QString& documento) = 0;
    // The open balance as shown ("0.00").
    virtual void DefineSaldo(const QString& saldo) = 0;
    // The receivable the payment was written to.
    virtual int IdLancamento() const = 0;
};

// "Contas à Receber": a client's receivable entered or edited.
class ICadastroReceber {
public:
    virtual ~ICadastroReceber() = default;
    virtual void DefineCliente(int idCliente) = 0;
    // The document number of a new receivable; `fixo` keeps the operator from changing it.
    virtual void DefineNumNota(const QString& numNota, bool fixo) = 0;
    // The origin letter of a new receivable ("M" manual; a buffet order's are "C").
    virtual void DefineTipoLancamento(const QString& tipo) = 0;
};

// A dialog created by name: the window (freed with this) and the interface it implements.
template <class I>
using DialogoFinanceiro = FormularioPorNome<TfFormBaseLancamentos, I>;

namespace DialogosFinanceiros {
// The entry dialog registered under `classe`, owned by `dono`; null (the message of a module
// not available, named by `caption`, shown) when there is none.
inline TfFormBaseLancamentos* Cria(const QString& classe, const QString& caption, QWidget* dono)
{
    return FormFactory::CriaComo<TfFormBaseLancamentos>(classe, caption, dono);
}

template <class I>
DialogoFinanceiro<I> Cria(const QString& classe, const QString& caption, QWidget* dono)
{
    return FormFactory::CriaComInterface<TfFormBaseLancamentos, I>(classe, caption, dono);
}
}  // namespace DialogosFinanceiros
