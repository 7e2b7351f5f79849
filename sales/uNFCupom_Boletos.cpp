// The receipt form's bank slips: marking the instalments of the "Contas à
// Receber" tab, the remittance of the marked ones and the print of their slips. What the
// slips carry and the remittance as one unit live in BoletosCupom.
#include "sales/uNFCupom.h"
#include "data/OndeSeDefine.h"

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/printing/ZUZuBoletoFCFortes.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "formparts/MarcacaoLista.h"
#include "formparts/uConsultaContaCorrente.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "sales/BoletosCupom.h"
#include "shell/ProgressGuard.h"
#include "shell/base/DBControls.h"
#include "shell/util/uFuncoes.h"

#include <QDir>
#include <QPushButton>
#include <QSet>
#include <QTableView>

namespace nfcupom_boletos {

// Dereferenced without a check, so DMClient2 and its dataset must exist; whether the dataset is
// open is left to each caller.
TClientDataSet& receber() { return *DMClient2->cdsLancamento_A_Receber; }

// Reads the file again at each call, so a changed folder counts from the next click. A value made
// of blanks comes back empty, which the remittance's error path tests for.
QString ini(const char* chave)
{
    return LerValorIni(QDir(ProgramFolder()).filePath(QStringLiteral("ConfigCaminhos.ini")), QStringLiteral("Cobranca"),
                       QString::fromLatin1(chave))
        .trimmed();
}

// A closed or empty list gives the same empty result as a list with nothing marked, so callers
// test one case.
QList<int> marcados()
{
    TClientDataSet& r = receber();
    if (!r.Active() || r.IsEmpty()) return {};
    return MarcacaoLista::IDsMarcados(r);
}

}  // namespace nfcupom_boletos

using namespace nfcupom_boletos;

namespace {

// The three marking buttons differ only in the action they pass. Both slip buttons are enabled
// even after unmarking everything, because their click handlers check for an empty selection
// themselves.
void marca(TfNFCupom& f, MarcacaoLista::Acao acao, QPushButton* remessa, QPushButton* imprimir)
{
    Q_UNUSED(f);
    TClientDataSet& r = receber();
    if (!r.Active()) return;
    MarcacaoLista::Marca(r, acao);
    remessa->setEnabled(true);
    imprimir->setEnabled(true);
}

}  // namespace

void TfNFCupom::sbMarcarClick() { marca(*this, MarcacaoLista::Acao::Todos, btnGerarRemessa, sbImprimirBoleto); }
void TfNFCupom::sbDesmarcarClick() { marca(*this, MarcacaoLista::Acao::Nenhum, btnGerarRemessa, sbImprimirBoleto); }
void TfNFCupom::sbInverterClick() { marca(*this, MarcacaoLista::Acao::Inverter, btnGerarRemessa, sbImprimirBoleto); }

// A click moves the dataset to the clicked row, loads what belongs to that instalment, and flips
// the mark if the click fell on the check column.
void TfNFCupom::JvDBUltimGrid2CellClick(int linha, int coluna)
{
    TClientDataSet& r = receber();
    if (!r.Active() || r.IsEmpty() || linha < 0) return;
    // Grid rows count from 0 and record numbers from 1, so row 0 is record 1. This must come
    // first: the ID read next and the mark flipped below both belong to the current record.
    r.SetRecNo(linha + 1);
    DMClient2->SelecionarLancamento_Receber_Cupom_PG(r.FieldByName(QStringLiteral("ID")).AsInteger(), DMClient->idEmpresa_DM);
    auto* m = qobject_cast<TDataSetTableModel*>(GridVencimentos->model());
    if (!m) return;
    // The model translates the visible column into a field index, so the check column is
    // recognised by its field name and may stand anywhere in the grid.
    const int f = m->FieldIndexOfColumn(coluna);
    if (f >= 0 && r.Fields(f).FieldName() == QLatin1String("xCheck")) MarcacaoLista::Alterna(r);
}

// Asks every question first and then leaves the writing to a single GeraRemessa call, so an
// operator who backs out at one of the questions never reaches it.
void TfNFCupom::btnGerarRemessaClick()
{
    QSqlDatabase db = DMServer->Conexao();
    const QList<int> ids = marcados();
    // 1. Every marked instalment still owing is checked for an earlier remittance; a paid one
    // is not sent to the bank (nothing is owed on it).
    int jaEnviados = 0, pagos = 0;
    // The state of the marked instalments comes from the database rather than from the grid, which
    // may have been loaded earlier.
    const QList<BoletosCupom::Receber> lidos = BoletosCupom::LeReceber(db, DMClient->idEmpresa_DM, ids);
    for (const BoletosCupom::Receber& x : lidos) {
        // Paid is tested first, so a paid instalment that already has an account counts as paid
        // and not as sent. With 5 marked, 2 paid and 1 of the other 3 holding an account, pagos is
        // 2 and jaEnviados is 1.
        if (x.pago()) ++pagos;
        else if (x.idBancoConta > 0) ++jaEnviados;
    }
    // Without the isEmpty test, an empty selection would compare 0 with 0 and be reported as all
    // paid. With 2 of 3 paid the remittance goes on.
    if (!lidos.isEmpty() && pagos == lidos.size()) {
        ShowMessage(BoletosCupom::kTodosPagos);
        return;
    }
    if (jaEnviados > 0) {
        const QString texto = jaEnviados == 1
            ? QStringLiteral("Atenção... Este vencimento já foi gerado uma remessa. Deseja Continuar?")
            : QStringLiteral("Atenção... %1 dos vencimentos marcados já foram gerados em uma remessa. Deseja Continuar?")
                  .arg(jaEnviados);
        if (!AskYesNo(texto)) return;
    }
    // 2. The account: a lookup that was not confirmed stops. With no account of the company
    // registered there is nothing to choose, and the office is told where to register one.
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select count(*) from BANCO_CONTA where ID_EMPRESA = ? and ID <> 0"));
        q.addBindValue(DMClient->idEmpresa_DM);
        // Refuses on a count that was really read as zero; if the query fails, the lookup opens as
        // usual.
        if (q.exec() && q.next() && q.value(0).toInt() == 0) {
            ShowMessage(ComOndeSeDefine(QStringLiteral("Atenção...\rNenhuma conta bancária cadastrada nesta empresa."),
                                        QStringLiteral("ac_pcad_contasbancarias")));
            return;
        }
    }
    TfConsultaContaCorrente consulta(this);
    consulta.Confirmou = false;
    Dialogs().ShowModal(&consulta);
    TClientDataSet& contas = *DMClient2->cdsBanco_Conta;
    // The lookup hands its choice back as the current record of cdsBanco_Conta, so that dataset
    // must still be open and positioned here.
    if (!consulta.Confirmou || !contas.Active() || contas.IsEmpty()) return;
    const int idConta = contas.FieldByName(QStringLiteral("ID")).AsInteger();
    const BoletosCupom::Conta conta = BoletosCupom::LeConta(db, idConta);
    if (!AskYesNo(QStringLiteral("Deseja definir todos os vencimentos para o banco: ") + conta.nomeBanco + QStringLiteral("?")))
        return;
    if (BoletosCupom::TipoCobrancaDoBanco(conta.codigoBanco) == cobNenhum) {
        ShowMessage(BoletosCupom::kBancoSemCobranca);
        return;
    }
    // An empty selection passes the counts above with 0 paid and 0 sent, so it has to be stopped
    // here, before GeraRemessa.
    if (ids.isEmpty()) {
        ShowMessage(QStringLiteral("Lista de Boletos está vazia"));
        return;
    }
    // 3.–8. One unit: numbers, instalments, counters and the file.
    BoletosCupom::Remessa r;
    {
        TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Aguarde... Definindo banco para os títulos."), this);
        TZUZuBoleto boleto;
        try {
            // ids goes in whole, paid instalments included; the list read above served for the
            // counts and questions.
            r = BoletosCupom::GeraRemessa(db, boleto, DMClient->idEmpresa_DM, idConta, ids, ini("DIR_REMESSA"), ini("DIR_RETORNO"),
                                          Clock::Now());
        } catch (const EKorva& e) {
            QString recusa = QStringLiteral("Atenção...\rA remessa não foi gerada; nenhum vencimento foi alterado.\r") + e.message();
            // The folder of the remittance files is this computer's setting.
            if (ini("DIR_REMESSA").trimmed().isEmpty())
                recusa = ComOndeSeDefine(recusa.trimmed(), QStringLiteral("ac_config_parametros_locais"), QStringLiteral("Defina"));
            ShowMessage(recusa);
            return;
        }
    }
    // The tab shows the numbers just recorded.
    DMClient2->SelecionarLancamento_Receber_Cupom(DBEditIDCupom->text().toInt(), DBEditIDCliente->text().toInt());
    // The path is the last argument on purpose: a percent sign followed by a digit in a folder
    // name would otherwise be taken as a placeholder by a later arg call.
    QString pronto = QStringLiteral("Remessa %1 gerada com os nossos números %2 a %3:\r%4")
                         .arg(r.numeroRemessa)
                         .arg(r.primeiroNossoNumero)
                         .arg(r.ultimoNossoNumero)
                         .arg(QDir::toNativeSeparators(r.arquivo));
    if (pagos > 0) pronto += QStringLiteral("\r%1 vencimento(s) marcado(s) já pago(s) ficaram fora da remessa.").arg(pagos);
    ShowMessage(pronto);
}

// Sorts the marked instalments into printable, paid and not yet sent, prints the first group in
// passes, and reports the other two at the end.
void TfNFCupom::sbImprimirBoletoClick()
{
    QSqlDatabase db = DMServer->Conexao();
    const QList<int> ids = marcados();
    if (ids.isEmpty()) {
        ShowMessage(QStringLiteral("Lista de Boletos está vazia"));
        return;
    }
    // Only instalments already registered have a slip; each prints with its own account.
    QList<int> restantes;
    int semRemessa = 0, pagos = 0;
    for (const BoletosCupom::Receber& x : BoletosCupom::LeReceber(db, DMClient->idEmpresa_DM, ids)) {
        if (x.pago())
            ++pagos;  // nothing owed: no slip
        else if (x.idBancoConta > 0)
            restantes << x.id;
        else
            ++semRemessa;
    }
    try {
        // Each pass takes a fresh slip component and printer and handles the IDs that
        // PreparaImpressao returns. With 11, 12 and 13 waiting, a pass that returns 11 and 13
        // leaves 12 for the next.
        while (!restantes.isEmpty()) {
            TZUZuBoleto boleto;
            TZUZuBoletoFCFortes impressor;
            impressor.setDirLogo(QDir(ProgramFolder()).filePath(QStringLiteral("Logos/Colorido")));
            impressor.SoftwareHouse = QStringLiteral("KORVA");
            boleto.setZUZuBoletoFC(&impressor);
            QList<int> tomados;
            {
                TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Aguarde... iniciando a impressão do boleto."),
                                      this);
                tomados = BoletosCupom::PreparaImpressao(db, boleto, DMClient->idEmpresa_DM, restantes, ini("DIR_REMESSA"),
                                                         ini("DIR_RETORNO"), Clock::Now());
            }
            boleto.Imprimir();
            // A pass that took nothing would leave the list as it was and the loop would never
            // end.
            if (tomados.isEmpty()) break;
            for (int id : tomados) restantes.removeAll(id);
        }
    } catch (const EKorva& e) {
        // An error ends the remaining passes and skips the notices below; passes already finished
        // have been through Imprimir.
        ShowMessage(e.message());
        return;
    }
    if (pagos > 0) ShowMessage(QStringLiteral("Atenção...\r%1 vencimento(s) marcado(s) já pago(s) não têm boleto a imprimir.").arg(pagos));
    if (semRemessa > 0)
        ShowMessage(QStringLiteral("Atenção...\r%1 vencimento(s) marcado(s) ainda sem remessa não foram impressos: gere a remessa "
                                   "antes de imprimir os boletos.")
                        .arg(semRemessa));
}
