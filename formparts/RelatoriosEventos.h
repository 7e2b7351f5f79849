// The prints of the buffet and lot forms, created by class name (formparts/Relatorios.h; the
// reports folder registers them, RegistraRelatoriosEventos). Those the caller fills through the
// report base (its layouts, their labels and memos by name, dsRel) need nothing more; those with
// a routine of their own answer through the small interfaces below.
#pragma once

#include <QString>

#include "formparts/uFormBaseRelatorio.h"

namespace RelatoriosEventos {
// The class names the prints are registered under.
inline const QString kAgendamento = QStringLiteral("TfRelAgendamentoEventos");
inline const QString kPedido = QStringLiteral("TfRel_Evento_Pedido");
inline const QString kPedidoResumidoPeriodo = QStringLiteral("TfRelEventosPedidoResumidoPeriodo");
inline const QString kChequesRecebidos = QStringLiteral("TfRelCheque_Externo_Lista");
inline const QString kPacotes = QStringLiteral("TfRelListaPacotesEventos");
inline const QString kPacotesProdutos = QStringLiteral("TfRelListaPacotesEventosProdutos");
inline const QString kLocalSalao = QStringLiteral("TfRelEventoLocalSalaoLista");
inline const QString kTema = QStringLiteral("TfRelEventoTemaLista");
inline const QString kTipoEvento = QStringLiteral("TfRelEventoTipoLista");
inline const QString kCardapioAdicional = QStringLiteral("TfRelBuffe_inf_Cardapio_Adic");
inline const QString kComprovanteValorPresente = QStringLiteral("TfRelComprovanteValorPresente");
}  // namespace RelatoriosEventos

// The package list with items: the memos the opener fills (the month's promotion, the payment
// terms) from a configured text.
class IListaPacotesProdutos {
public:
    virtual ~IListaPacotesProdutos() = default;
    // The lines of the memo `memo` from `texto` (one line per line of the text).
    virtual void SetMemo(const QString& memo, const QString& texto) = 0;
};

// The lot statements (present value, renegotiation, refinancing): the opener fills the company
// lines of the layout it prints and its value labels as text.
class IComprovanteValorPresente {
public:
    virtual ~IComprovanteValorPresente() = default;
    // The value label `nome` of whichever layout holds it (throws ReportError when none does).
    virtual ReportControl& Rotulo(const QString& nome) = 0;
    // The four company labels of `layout` from the current company.
    virtual void PreencheEmpresa(Report& layout) = 0;
};
