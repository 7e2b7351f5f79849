#include "finance/uChequeInternoStatus.h"

#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/ControlesFinanca.h"
#include "finance/SaldoBancario.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "reports/TRadioGroup.h"

#include <QDateEdit>
#include <QFormLayout>

QString TfChequeInternoStatus::LetraStatus(int indice)
{
    static const char* const letras[] = {"A", "C", "S", "X"};
    return QString::fromLatin1(letras[qBound(0, indice, 3)]);
}

int TfChequeInternoStatus::IndiceStatus(const QString& letra)
{
    const QString s = letra.trimmed();
    return s == QLatin1String("C") ? 1 : s == QLatin1String("S") ? 2 : s == QLatin1String("X") ? 3 : 0;
}

TfChequeInternoStatus::TfChequeInternoStatus(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fChequeInternoStatus"));
    setWindowTitle(QStringLiteral("Status do Cheque"));
    SetDsPrinc(DMClient2->cdsCheque_Interno);
    auto* f = new QFormLayout(PainelCampos);
    edtDataStatus = controles_financa::CampoData(PainelCampos, "edtDataStatus");
    rgStatus = new TRadioGroup(QStringLiteral("  Status do Cheque : "), PainelCampos);
    rgStatus->setObjectName(QStringLiteral("rgStatus"));
    rgStatus->SetItems({QStringLiteral("Aberto"), QStringLiteral("Compensado"), QStringLiteral("Sustado"), QStringLiteral("Cancelado")});
    f->addRow(QStringLiteral("Data do Status"), edtDataStatus);
    f->addRow(rgStatus);
    resize(420, 260);
}

void TfChequeInternoStatus::FormShow()
{
    bInserir = false;
    TfFormBaseLancamentos::FormShow();
    TClientDataSet* ds = dsPrinc();
    if (ds->FieldByName(QStringLiteral("DATA_STATUS")).IsNull())
        ds->FieldByName(QStringLiteral("DATA_STATUS")).SetAsDate(Clock::Today());
    edtDataStatus->setDate(ds->FieldByName(QStringLiteral("DATA_STATUS")).AsDate());
    rgStatus->SetItemIndex(IndiceStatus(ds->FieldByName(QStringLiteral("STATUS")).AsString()));
}

void TfChequeInternoStatus::bbGravarClick()
{
    TClientDataSet* ds = dsPrinc();
    const QString status = LetraStatus(rgStatus->ItemIndex());
    const QDate data = edtDataStatus->date();
    ds->FieldByName(QStringLiteral("STATUS")).SetAsString(status);
    ds->FieldByName(QStringLiteral("DATA_STATUS")).SetAsDate(data);
    ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    const int idCheque = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    const int idExtrato = ds->FieldByName(QStringLiteral("ID_BANCO_CONTA_EXTRATO")).AsInteger();
    const QString rotulo = QStringLiteral("Status do Cheque");

    // The status, the statement entry and the balances: one transaction.
    bFecharTelaAoGravar = false;
    try {
        TTransacao t(DMServer);
        TfFormBaseLancamentos::bbGravarClick();
        if (idExtrato > 0) {
            TClientDataSet& aux = *DMClient2->sds_Con_2Camadas;
            if (DMClient2->AbreRascunho(aux,
                                        SqlFragment(QStringLiteral("select ID_BANCO_CONTA, DATA from BANCO_CONTA_EXTRATO where ID = ?"),
                                                    {idExtrato}),
                                        rotulo)) {
                const int conta = aux.FieldByName(QStringLiteral("ID_BANCO_CONTA")).AsInteger();
                const QDate anterior = aux.FieldByName(QStringLiteral("DATA")).AsDate();
                aux.Close();
                bool ok = true;
                if (status == QLatin1String("C"))
                    ok = DMClient2->Executa(QStringLiteral("update BANCO_CONTA_EXTRATO set CONCILIADO = 'S', DATA = ?, DATA_ALT = ? "
                                                           "where ID = ?"),
                                            {data, Clock::Now(), idExtrato}, rotulo);
                else if (status == QLatin1String("A"))
                    ok = DMClient2->Executa(QStringLiteral("update BANCO_CONTA_EXTRATO set CONCILIADO = 'N', DATA_ALT = ? where ID = ?"),
                                            {Clock::Now(), idExtrato}, rotulo);
                else
                    // A stopped or cancelled cheque leaves the statement, and points to no entry.
                    ok = DMClient2->Executa(QStringLiteral("delete from BANCO_CONTA_EXTRATO where ID = ?"), {idExtrato}, rotulo)
                         && DMClient2->Executa(QStringLiteral("update CHEQUE_INTERNO set ID_BANCO_CONTA_EXTRATO = 0 where ID = ?"),
                                               {idCheque}, rotulo);
                if (!ok) throw EDatabaseError(rotulo);
                const QDate de = status == QLatin1String("C") ? SaldoBancario::Menor(anterior, data) : anterior;
                const QDate ate = status == QLatin1String("C") ? SaldoBancario::Maior(anterior, data) : anterior;
                if (!SaldoBancario::Recalcula(conta, DMClient ? DMClient->idEmpresa_DM : 0, de, ate)) throw EDatabaseError(rotulo);
            }
        }
        t.Commit();
    } catch (const EAbort&) {
        bConfirmar = false;
        if (ds->Active() && ds->State() == TDataSetState::dsBrowse && !ds->IsEmpty()) ds->Edit();
        throw;
    } catch (const EKorva& e) {
        bConfirmar = false;
        if (e.message() != rotulo) TDMClientBase::MostraErroSQL(rotulo, e.message());
        if (ds->Active() && ds->State() == TDataSetState::dsBrowse && !ds->IsEmpty()) ds->Edit();
        Abort();
    }
    if (idExtrato > 0 && (status == QLatin1String("S") || status == QLatin1String("X"))) {
        ds->Edit();
        ds->FieldByName(QStringLiteral("ID_BANCO_CONTA_EXTRATO")).SetAsInteger(0);
        ds->Post();
        ds->MergeChangeLog();
    }
    bConfirmar = true;
    accept();
}
