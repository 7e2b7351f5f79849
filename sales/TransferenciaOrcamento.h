// A closed quote becomes an open sale receipt: the transfer copies it into one receipt, the
// replication splits it into a receipt with a share of every quantity (rounded up) and a
// replica in series "900" with the rest. Each writes the receipts, their items and the
// quote's link to the first receipt in one transaction of the connection, all or nothing.
// The receipts get every default of a receipt the receipt form creates, so they are listed,
// edited and deleted as any other; their numbers are taken from the series' locked sequence
// inside the same transaction.
#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include "platform/Exceptions.h"
#include "platform/Money.h"
#include "sales/rules/NFCupomRotinas.h"

namespace TransferenciaOrcamento {

// A refusal whose text is for the operator (the quote is open, already transferred, the
// percentage is out of range); other failures are EDatabaseError or EKorva.
class ERecusa : public EKorva {
public:
    using EKorva::EKorva;
};

struct Contexto {
    int idEmpresa = 0;
    QString seriePrincipal;  // SERIE_NFE_PRINCIPAL_EMPRESA
    QString idCfopItens;     // ConfigCaminhos.ini CupomVenda ID_CFOP, for items of a quote without a CFOP
    // INCLUIR_NF_JA_COM_NUMERO is "S": the transferred receipt takes its fiscal number at once,
    // as a receipt the form creates does; otherwise it takes one when its document is issued.
    bool numeroJa = false;
    NFCupomRotinas::PadroesNovoCupom padroes;  // the defaults a new receipt takes
};

// Writes the receipt of quote `idOrcamento` and links it; the new IDCUPOM. Raises EKorva
// (after rolling back) when anything fails.
int Transfere(QSqlDatabase db, const Contexto& c, int idOrcamento);

struct Replicados {
    int idCupom = 0;    // the share, in the main series
    int idReplica = 0;  // the rest, in series "900"
};
// Splits the quote at `percentual` (above 0, at most 100: EKorva otherwise, nothing written).
Replicados Replica(QSqlDatabase db, const Contexto& c, int idOrcamento, const Money& percentual);

}  // namespace TransferenciaOrcamento
