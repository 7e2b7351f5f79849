// What closing and reopening a receipt write, as one unit each on a database connection.
//
// Closing books, all or nothing: the payment lines, the closed mark, the stock of every item
// (when the receipt's CFOP moves stock: down for a sale, up for an exchange), the
// instalment receivables of a payment form that creates them, the cash movement of the
// user's day with the two link rows, the client cheques and the client's exchange credit.
// Reopening undoes the same rows of that receipt only (receivables of type "C", of its
// number, its client and the company; the cash movements it linked; its payment lines and
// cheques), gives the stock back, takes the credit back and marks it open.
//
// Both take plain values (the receipt form gathers them, asking the operator first) and run
// in one transaction of the connection: joined when the caller has one active, otherwise
// their own, tried again from the start while another station holds a row they need (the
// same product's stock, the same cash day). Any failure rolls everything back and raises:
// ERecusa for a refusal whose text is for the operator, EDatabaseError for the database.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

#include "data/finance/ParcelasVenda.h"
#include "platform/Exceptions.h"
#include "platform/Money.h"

namespace FechamentoCupom {

// A refusal to show the operator as it is.
class ERecusa : public EKorva {
public:
    using EKorva::EKorva;
};

// One payment line with the flags of its payment type.
struct LinhaPagamento {
    int idTipo = 0;
    Money valor;
    bool gerarReceber = false;  // GERAR_A_RECEBER "S"
    bool chamaCheque = false;   // CHAMA_CAD_CHEQUE_EXTERNO "S"
    bool somarCaixa = false;    // SOMAR_CAIXA "S"
};

// The sums of the payment lines the closing books.
struct Somas {
    Money receber;  // lines whose type creates receivables
    Money cheques;  // lines paid by client cheques
    Money caixa;    // lines that count as cash
    Money outros;   // every line that does not count as cash
};
Somas SomaPagamentos(const QList<LinhaPagamento>& linhas);

// A payment line of type `idTipo` with the flags of that type as stored.
LinhaPagamento LeLinha(QSqlDatabase db, int idTipo, Money valor);

// What a closing reads of a payment form.
struct FormaPagamento {
    bool achou = false;
    bool geraCrediario = false;  // GERACREDIARIO "S"
    int qtdParcelas = 0;
    QString formaCalculo;
    bool todosTipos = true;      // TODOS_TIPOPAGAMENTO "S"
};
FormaPagamento LeFormaPagamento(QSqlDatabase db, int idForma);

struct Item {
    int idProduto = 0;
    Money quantidade;
};

// A client cheque as the cheque dialog collected it: its columns and values.
using Cheque = QList<QPair<QString, QVariant>>;

// Writes one audit row (action letter, table, text); false when it could not be written.
using Auditoria = std::function<bool(const QString& acao, const QString& tabela, const QString& texto)>;

struct Fechamento {
    int idCupom = 0;
    int idEmpresa = 0;
    int idUsuario = 0;
    int idCliente = 0;
    int idVendedor = 0;
    bool modoVenda = true;          // "C"; false: exchange "T"
    QDate data;                     // the receipt's DATA
    QString numero;                 // the receipt's NUMERO
    QDateTime agora;                // the moment of the closing
    // INFORMACOES_ADD_COMPLEMENTARES as it is to be stored (null: kept as it is).
    QString informacoesAdicionais;
    // Sale mode.
    QList<LinhaPagamento> pagamentos;
    Money valorFinal, valorRecebido, troco;
    bool geraCrediario = false;     // the payment form's GERACREDIARIO is "S"
    int qtdParcelas = 0;
    QString formaCalculo;
    bool numeroNoDocumento = false; // GUARDAR_NUM_NF_NO_NUM_DOC "S"
    int planoContaVista = 0, planoContaPrazo = 0;
    bool abrirCaixaAutomatico = false;  // UTILIZA_CAIXA_TESOURARIA "N"
    QList<Cheque> cheques;
    // Exchange credit: mode T credits the net total, mode C uses the exchange total.
    Money totalLiquido, totalTroca;
    Auditoria audita;               // none: no audit rows
};

struct Resultado {
    QList<int> semEstoque;          // products without a stock row in the company (not moved)
    QList<ParcelasVenda::Parcela> parcelas;
    int idMovimento = 0;
    int idCaixa = 0;
};

// The whole closing. The items and the CFOP (whether it moves stock) are the receipt's as
// stored. Refuses (ERecusa) a receipt that is not found or already closed, a
// payment form whose day offsets do not cover its instalments, and a user's cash day of
// the receipt's date that is closed or missing (sale mode).
Resultado Fecha(QSqlDatabase db, const Fechamento& f);

// Whether the user's cash day of the sale's date takes the closing's movement: the day is
// open, or there is none yet and `abrirCaixaAutomatico` (the closing's unit opens it then).
// Only read: nothing is opened or locked. Raises EDatabaseError.
bool CaixaAceitaVenda(QSqlDatabase db, int idEmpresa, int idUsuario, const QDate& data, bool abrirCaixaAutomatico);

struct Reabertura {
    int idCupom = 0;
    int idEmpresa = 0;
    int idUsuario = 0;
    QDateTime agora;
    Auditoria audita;
    QString textoAuditoria;         // the "R" row's text (every field of the receipt)
    QString tabelaAuditoria = QStringLiteral("CupomFiscal");
};

struct ResultadoReabertura {
    bool reaberto = false;          // false: the receipt was open already (nothing written)
    QList<int> semEstoque;
};

// The refusals of a reopening, checked before anything is written (and again inside the
// unit): a fiscal document authorised ("A") or in process ("L"); a sale whose instalments
// have payments; a sale whose cash movement lies in a closed day; a sale without the user's
// cash day of the receipt's date. Empty when it may go on. A cancelled document ("C") is no
// refusal: the sale of a note the tax authority cancelled did not happen, and its payment,
// stock and cash are undone whenever the supervisor reopens it.
QString MotivoRecusaReabertura(QSqlDatabase db, int idCupom, int idEmpresa, int idUsuario, bool abrirCaixaAutomatico);

// The whole reopening.
ResultadoReabertura Reabre(QSqlDatabase db, const Reabertura& r);

}  // namespace FechamentoCupom
