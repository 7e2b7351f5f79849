// The second client data module's routines of own cheques (CHEQUE_INTERNO) and cheque
// books (CHEQUE_TALAO): the selections, the clearing of a cheque, the duplicate check and
// the payable a cheque paid.
#include "data/finance/ChequesComum.h"
#include "data/finance/LancamentosComum.h"

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

namespace lc = lancamentos_comum;
namespace chc = cheques_comum;

// Codes match in upper case only, after trimming: "A " gives Ch.Aberto, while "a", an empty text
// or another letter gives an empty string, which cdsCheque_InternoCalcFields then shows as
// xStatus.
QString TDMClient2::TextoStatusChequeInterno(const QString& status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("A")) return QStringLiteral("Ch.Aberto");
    if (s == QLatin1String("C")) return QStringLiteral("Ch.Compensado");
    if (s == QLatin1String("S")) return QStringLiteral("Ch.Sustado");
    if (s == QLatin1String("X")) return QStringLiteral("Ch.Cancelado");
    return QString();
}

void TDMClient2::cdsCheque_InternoCalcFields(TClientDataSet& ds)
{
    lc::Calcula(ds, "xStatus", TextoStatusChequeInterno(chc::Texto(ds, "STATUS")));
}

bool TDMClient2::SelecionaChequeInternoDoTalao(int iIDTalao)
{
    return Seleciona(*cdsCheque_Interno,
                     QStringLiteral("select * from CHEQUE_INTERNO where ID_CHEQUE_TALAO = ? order by NUM_CHEQUE"), {iIDTalao},
                     QStringLiteral("Seleciona Cheque do Talão"));
}

bool TDMClient2::SelecionaChequeInternoDoTalaoPorDescacao(int iIDTalao, const QDate& dtIni, const QDate& dtFim,
                                                          const SqlFragment& sQlComp)
{
    // Whole days: a cheque due on the last day is in, whatever time the caller's dates hold.
    SqlFragment sql(QStringLiteral("select * from CHEQUE_INTERNO where ID_CHEQUE_TALAO = ? and VENCIMENTO between ? and ?"),
                    {iIDTalao, dtIni, dtFim});
    // The query already has its where, so sQlComp must begin with " and" and hold no order by. Its
    // values follow the three given above, because the placeholders are filled by position. The
    // order by carries no values and is therefore added to the text alone.
    sql.append(sQlComp);
    sql.sql += QStringLiteral(" order by NUM_CHEQUE");
    return Seleciona(*cdsCheque_Interno, sql, QStringLiteral("Seleciona Cheque do Talão"));
}

bool TDMClient2::SelecionaChequeInternoId_Banco_Conta_Extrato(int iID)
{
    return Seleciona(*cdsCheque_Interno, QStringLiteral("select * from CHEQUE_INTERNO where ID_BANCO_CONTA_EXTRATO = ?"), {iID},
                     QStringLiteral("Seleciona Cheque Banco conta Extrato"));
}

bool TDMClient2::SelecionaChequeInternoId_Banco_NumCheque(int iID_Banco, int nNumCheque)
{
    return Seleciona(*cdsCheque_Interno,
                     QStringLiteral("select * from CHEQUE_INTERNO where ID_CHEQUE_TALAO = ? and NUM_CHEQUE = ?"),
                     {iID_Banco, nNumCheque}, QStringLiteral("Seleciona Cheque Banco conta Extrato"));
}

// DATA_STATUS takes only the day of Data, while DATA_ALT takes the whole moment: 10 May 14:30
// stores 10 May in the first and 10 May 14:30 in the second. The status the cheque had before is
// not tested, so a cancelled cheque would also become 'C'.
bool TDMClient2::ConciliaChequeId_Banco_Conta_Extrato(int iID, const QDateTime& Data)
{
    // No cheque of that identifier: nothing was cleared.
    return ExecutaAlterando(QStringLiteral("update CHEQUE_INTERNO set STATUS = 'C', DATA_STATUS = ?, DATA_ALT = ? where ID = ?"),
                   {Data.date(), Data, iID}, QStringLiteral("Concilia Cheque Banco conta Extrato"));
}

bool TDMClient2::SelecionaChequeTalao_Crud(const SqlFragment& sWhere, const SqlFragment& sOrdem)
{
    SqlFragment sql(QStringLiteral("select * from CHEQUE_TALAO"));
    // The base select has no where of its own, so sWhere passes through CondicaoLivre before it is
    // joined. sOrdem goes in as it comes and must bring its own order by.
    sql.append(chc::CondicaoLivre(sWhere));
    sql.append(sOrdem);
    return Seleciona(*cdsCheque_Talao, sql, QStringLiteral("Seleciona Cheque Talão CRUD"));
}

// True means that another cheque with this number exists on the same bank, branch and account, and
// that the user was told. False covers a number that cannot be read, no match and a failed
// selection alike. iID is the cheque being edited, left out so that it does not count as its own
// duplicate.
bool TDMClient2::VerificaChequeTalaoCadastrado(const QString& sNumCheque, const QString& sAgencia, const QString& sNumConta,
                                               int iID_Banco, int iID)
{
    bool ok = false;
    // " 00123 " becomes 123, so padding and leading zeros do not hide a duplicate. "12A", an empty
    // text or a number beyond the int range leaves ok false.
    const int numero = sNumCheque.trimmed().toInt(&ok);
    if (!ok) return false;  // no cheque has a number that is not one
    TClientDataSet& ds = lc::Rascunho(*sds_Exec_2Camadas);
    if (!Seleciona(ds,
                   QStringLiteral("select CI.ID, CI.NUM_CHEQUE, CI.VENCIMENTO, CI.VALOR, CI.NOMINAL_A from CHEQUE_INTERNO CI "
                                  "join CHEQUE_TALAO CT on (CT.ID = CI.ID_CHEQUE_TALAO and CT.ID_EMPRESA = CI.ID_EMPRESA) "
                                  "join BANCO_CONTA BC on (BC.ID = CT.ID_BANCO_CONTA) join BANCO B on (B.ID = BC.ID_BANCO) "
                                  "where CI.NUM_CHEQUE = ? and BC.AGENCIA = ? and BC.NUM_CONTA = ? and BC.ID_BANCO = ? and CI.ID <> ? "
                                  "order by CI.ID"),
                   {numero, sAgencia, sNumConta, iID_Banco, iID}, QStringLiteral("Verifica Cheque Cadastrado")))
        return false;  // none, or only the cheque being edited
    // Several cheques may match; the order by CI.ID makes the one shown the one with the lowest
    // ID.
    ds.First();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Cheque já cadastrado :\nNumero : ") + ds.FieldByName(QStringLiteral("NUM_CHEQUE")).AsString()
                + QStringLiteral("\nVencimento : ") + ds.FieldByName(QStringLiteral("VENCIMENTO")).AsString()
                + QStringLiteral("\nValor : ") + ds.FieldByName(QStringLiteral("VALOR")).AsString()
                + QStringLiteral("\nNome : ") + ds.FieldByName(QStringLiteral("NOMINAL_A")).AsString());
    return true;
}

// Returns true only when a payable payment carries the cheque, and only then are all three outputs
// filled.
bool TDMClient2::VerificarChequeVinculado_APagar(int idEmpresa, int idCheque, int& return_id, QDate& return_DtPag,
                                                 Money& return_Valor)
{
    QVariantList linha;
    if (!lc::ConsultaLinha(*this,
                           QStringLiteral("select ID, DT_PAGAMENTO, VALOR from LANCAMENTO_A_PAGAR_PG "
                                          "where ID_EMPRESA = ? and ID_CHEQUE_INTERNO = ? order by ID"),
                           {idEmpresa, idCheque}, QStringLiteral("Verifica se o Cheque esta vinculado ao Contas a Pagar."),
                           linha))
        return false;
    // The query ran but found no payment. The identifier and date get neutral values, while
    // return_Valor keeps what the caller had in it; after a failed query, above, none of the
    // outputs is touched.
    if (linha.size() < 3) {
        return_id = 0;
        return_DtPag = Clock::Today();
        return false;
    }
    return_id = linha[0].toInt();
    return_DtPag = linha[1].toDate();
    return_Valor = lc::DinheiroDe(linha[2]);
    return true;
}
