// The statements of a lot refinancing and of its reversal, on the main connection inside the
// transaction the caller holds. Every value is bound; every failure raises EDatabaseError so the
// caller's transaction rolls everything back.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/Money.h"

class TClientDataSet;

namespace refinanciamento_sql {

using Linha = QVariantMap;

void Executa(const QString& sql, const QVariantList& values);
// An insert "... returning ID": the identifier of its own row.
int InsereComId(const QString& sql, const QVariantList& values);
// The rows of a query, column names upper case.
std::vector<Linha> Consulta(const QString& sql, const QVariantList& values);

// The columns a backup row keeps of its receivable (besides ID_LANCTO and ID_REFINANCIAMENTO).
const QStringList& ColunasBackup();
// Every visible row of the receivables list: ID and the backup columns.
std::vector<Linha> LinhasDaLista(TClientDataSet& lista);

// Another station changed the sale's instalments after this one read them: nothing is written.
extern const QString kLoteAlterado;
class ELoteAlterado : public EKorva {
public:
    ELoteAlterado() : EKorva(kLoteAlterado) {}
};
// Inside the caller's transaction, before anything is written: the sale's lot instalments ('L') locked
// and compared with `lidas`, the rows this station read (LinhasDaLista; rows of other sales
// are ignored). Raises ELoteAlterado when a row read is gone or changed (value, charges,
// payments, settled mark, due date), when an instalment with an open balance was not among
// those read, or when another station holds one of them.
void ConfereParcelasLidas(int idEmpresa, int idCliente, qint64 numNota, const std::vector<Linha>& lidas);
// One LANCTO_A_REC_REFINAN row per receivable.
void GravaBackup(const std::vector<Linha>& linhas, int idRefinanciamento);
// The receivable's link to its lot (nothing when the lot is unknown or the link exists).
void VinculaLote(int idEmpresa, int idLote, int idEmpreendimento, int idLancamento);

// ---- the confirmation
// Marks the instalments settled now (their ids) as settled by the refinancing.
void MarcaQuitadas(int idRefinanciamento, int idEmpresa, int idCliente, int numNota, const QList<int>& ids);
// Deletes the unpaid instalments of the sale from `aPartirDe` on that the refinancing backed up.
void ApagaFuturas(int idEmpresa, int idCliente, int numNota, int aPartirDe, int idRefinanciamento);

struct NovaParcela {
    int idEmpresa = 0, idTipoDocumento = 0, idCliente = 0, idVendedor = 0, idUsuario = 0, numNota = 0;
    int parcela = 0, parcelaDe = 0, idRefinanciamento = 0;
    QDate emissao, vencimento;
    Money valor;
    QString numDocumento, indiceReajuste, mesAnoReajuste;
    QDateTime dataAlt;
    bool reajusteIgpm = false;
    bool quitada = false;  // the IGP-M receivable: IND_QUITADO 'S'
};
int InsereParcela(const NovaParcela& p);

struct Pagamento {
    int idLancamento = 0, idEmpresa = 0, idTipoPagamento = 0, idUsuario = 0, parcelaPg = 0, idCaixaMovimento = 0, idCaixa = 0;
    QDate data;
    Money valor, desconto, juros;
    double taxaDesconto = 0, taxaJuros = 0;
    int diasPg = 0;
};
// A receivable payment row: its ID, negated while the default terminal is connected.
int InserePagamento(const Pagamento& p);

// A credit statement line (reconciled): its ID.
int InsereLinhaExtrato(int idBancoConta, const QDate& dia, int idPlanoConta, const QString& descricao, const QString& documento,
                       Money valor);
// A credit statement line (reconciled) and its link to the refinancing.
int InsereExtrato(int idBancoConta, const QDate& dia, int idPlanoConta, const QString& descricao, const QString& documento,
                  Money valor, int idRefinanciamento);

// ---- the reversal
struct Estorno {
    int id = 0, idEmpresa = 0, idCliente = 0, numNota = 0, idUsuario = 0;
    QString tipo;  // CAIXA_OU_BANCO
};
// The reversal may no longer run (reversed meanwhile, or a payment reached one of the
// instalments the operation created): the message tells why; nothing is written.
class EEstornoRecusado : public EKorva {
public:
    explicit EEstornoRecusado(const QString& texto) : EKorva(texto) {}
};
// The whole reversal inside the caller's transaction (raises on failure; EAbort when a cash
// entry may not be reversed): the payments the operation wrote and their cash entries, the bank
// statement lines of a bank-posted one with the daily balances, the receivables it created or
// settled, the control row, and the backed-up instalments back with their lot links.
void Desfaz(const Estorno& e, const std::function<void(const QString&)>& mostra);

}  // namespace refinanciamento_sql
