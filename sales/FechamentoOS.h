// What closing and reopening a service order write, as one unit each on a database
// connection. A service order moves no stock and has no exchange credit.
//
// Closing checks first (the chart-of-accounts entries, the day offsets against the
// instalments, the order still open and still worth what was paid for, the user's cash day
// of the order's date usable) and
// then books, all or nothing: the payment lines (OSPAGAMENTO), the closed mark, the
// receivables of kind "O" of a payment form that creates them, one credit movement of the
// cash part (the cash lines minus the change) in the user's cash day with its link rows
// (the cash part on the service-order account, the rest on the instalment account), and
// the client cheques, which carry the order in NUM_OS.
//
// Reopening refuses an order whose receivables have payments and one whose cash day is
// missing or closed, then removes this order's rows of the company only: its cash
// movements and links, payment lines, "O" receivables and cheques, marks it open and
// writes the "R" audit row.
//
// Both run in one transaction of the connection (joined when the caller has one active)
// and raise ERecusa for a refusal to show as it is, EDatabaseError for the database.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "data/finance/ParcelasVenda.h"
#include "sales/FechamentoCupom.h"

namespace FechamentoOS {

using FechamentoCupom::Auditoria;
using FechamentoCupom::Cheque;
using FechamentoCupom::ERecusa;
using FechamentoCupom::LinhaPagamento;

struct Fechamento {
    int idOS = 0;
    int idEmpresa = 0;
    int idUsuario = 0;
    int idCliente = 0;
    int idVendedor = 0;
    QDate data;                     // the order's DATA
    QDateTime agora;                // the moment of the closing
    QList<LinhaPagamento> pagamentos;
    Money troco;                    // the lines' sum minus the total to receive
    // The total the payment lines were collected for, as this station read the order; when
    // given, an order whose stored net total is another (changed at another station since)
    // is refused and nothing is booked.
    std::optional<Money> totalAReceber;
    bool geraCrediario = false;     // the payment form's GERACREDIARIO is "S"
    int qtdParcelas = 0;
    QString formaCalculo;
    int planoContaOS = 0, planoContaPrazo = 0;
    bool abrirCaixaAutomatico = false;  // UTILIZA_CAIXA_TESOURARIA "N"
    QString descricao;              // of the cash movement
    QList<Cheque> cheques;
    Auditoria audita;
};

struct Resultado {
    QList<ParcelasVenda::Parcela> parcelas;
    int idMovimento = 0;
    int idCaixa = 0;
};

Resultado Fecha(QSqlDatabase db, const Fechamento& f);

struct Reabertura {
    int idOS = 0;
    int idEmpresa = 0;
    int idUsuario = 0;
    bool abrirCaixaAutomatico = false;
    Auditoria audita;
    QString textoAuditoria;         // the "R" row's text (every field of the order)
    QString tabelaAuditoria = QStringLiteral("OrdemServico");
};

// The refusal of a reopening, checked before anything is written (and again inside the
// unit); empty when it may go on.
QString MotivoRecusaReabertura(QSqlDatabase db, int idOS, int idEmpresa, int idUsuario, bool abrirCaixaAutomatico);

// True when the order was reopened; false when it was open already (nothing written).
bool Reabre(QSqlDatabase db, const Reabertura& r);

}  // namespace FechamentoOS
