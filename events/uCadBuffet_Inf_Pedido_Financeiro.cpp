// The money side of the buffet order form: closing the order into receivables, reopening it,
// and the comparison of the order with its receivables.
#include "events/uCadBuffet_Inf_Pedido.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/Transacao.h"
#include "data/events/uDM_Eventos_Client.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "events/uBuffet_inf_FecharPedido.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "registrations/CadastroControles.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uSenhaMaster.h"
#include "shell/util/uFuncoes.h"

namespace pedido_financeiro {

const QString kModuloPedido = QStringLiteral("Modulo - Pedido");
const QString kModuloCaixa = QStringLiteral("Modulo - CAIXA TESOURARIA");
constexpr unsigned kAmarelo = 0xFFFF00;
constexpr unsigned kBranco = 0xFFFFFF;
constexpr unsigned kVermelho = 0xFF0000;

void painel(const QString& texto, const QString& modulo, unsigned cor = kBranco)
{
    Dialogs().MessagePanel(texto, QGuiApplication::applicationDisplayName(), modulo, cor);
}

void exige(bool ok, const QString& rotulo)
{
    if (!ok) throw EDatabaseError(rotulo);
}

}  // namespace pedido_financeiro

using namespace pedido_financeiro;

void TfCadBuffet_Inf_Pedido::MontaFinanceiro()
{
    connect(bbFecharPedido, &QPushButton::clicked, this, [this] { RunHandler([this] { sbFecharPedidoClick(); }); });
    connect(bbReabrirPedido, &QPushButton::clicked, this, [this] { RunHandler([this] { sbReabrirPedidoClick(); }); });
    auto* v = new QVBoxLayout(tshReceber);
    LTotaisLancamentosAReceber = new QLabel(tshReceber);
    LTotaisLancamentosAReceber->setObjectName(QStringLiteral("LTotaisLancamentosAReceber"));
    v->addWidget(LTotaisLancamentosAReceber);
    v->addStretch();
}

bool TfCadBuffet_Inf_Pedido::caixaAberto(const QDate& dia, const QString& inicio)
{
    // Stops with its own message when the plan account is not fixed.
    DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
    if (DMClient2->CaixaFechadoData(IDUsuario, empresa(), QDateTime(dia, QTime(0, 0)))) return true;
    painel(inicio + DateToStr(TDateTime::fromDate(dia)) + QStringLiteral(") esta FECHADO ou NÃO ABERTO para o Usuário !!!") + QStringLiteral("\n")
               + QStringLiteral("(Para efetuar este procedimento o mesmo tem que ser aberto ou reaberto.)"),
           kModuloCaixa, kAmarelo);
    return false;
}

bool TfCadBuffet_Inf_Pedido::pagamentoDoPedido(const Money& valor, const std::function<void()>& gravaPedido)
{
    TClientDataSet& d = *DsPrinc();
    const int cliente = d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    DMClient->SelecionaClienteID(cliente);
    auto doCliente = [](const char* campo) {
        TClientDataSet* c = DMClient->cdsCliente;
        if (!c || !c->Active() || c->IsEmpty()) return QString();
        TField* f = c->FindField(QString::fromLatin1(campo));
        return f ? f->AsString() : QString();
    };
    TfBuffet_inf_FecharPedido dlg(this);
    dlg.edtDinheiro->setText(FormatCurr(QStringLiteral("#,##0.00"), valor));
    dlg.edtTotalPedido->setText(FormatCurr(QStringLiteral("#,##0.00"), valor));
    dlg.IDUsuario = IDUsuario;
    dlg.dtDia_Festa = d.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    dlg.xsNomeCorrentista = DBLCBoxCliente->currentText();
    dlg.xsCPF = doCliente("CPF");
    dlg.xsCNPJ = doCliente("CNPJ");
    dlg.iID_Pedido = d.FieldByName(QStringLiteral("ID")).AsInteger();
    dlg.iID_Cliente = cliente;
    dlg.iID_Vendedor = d.FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger();
    dlg.GravaPedido = gravaPedido;
    Dialogs().ShowModal(&dlg);
    return dlg.bConfirmado;
}

void TfCadBuffet_Inf_Pedido::recarregaPedido(int id)
{
    SetarCRUD(id);
    const QDate dia = DsPrinc()->IsEmpty() ? Clock::Today() : DsPrinc()->FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    listaDoPedido(id, dia);
    if (DMClient) DMClient->dtDataEvento_Global = dia;
    HabilitarStatusPedido();
}

void TfCadBuffet_Inf_Pedido::sbFecharPedidoClick()
{
    TClientDataSet& d = *DsPrinc();
    if (!d.Active() || d.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNão existe Pedido para ser Fechado."));
        return;
    }
    Verifica_Validacoes();
    if (MessageDlg(QStringLiteral("Deseja realmente Fechar o Pedido ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes) return;
    // Pending changes of the order are saved first, as the form saves them.
    if (emEdicao()) {
        ac_salvarExecute();
        if (emEdicao()) return;
    }
    const QDate hoje = Clock::Today();
    if (!caixaAberto(hoje, QStringLiteral("Atenção... O Caixa do Dia ("))) return;
    const int id = d.FieldByName(QStringLiteral("ID")).AsInteger();
    const int emp = d.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    const int agenda = d.FieldByName(QStringLiteral("ID_AGENDAMENTO")).AsInteger();
    const QDate evento = d.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    const Money liquido = d.FieldByName(QStringLiteral("TOTALLIQUIDO")).IsNull() ? Money() : d.FieldByName(QStringLiteral("TOTALLIQUIDO")).AsMoney();
    // The order's "F", its closing date and its booking go in the payments' transaction.
    const bool fechou = pagamentoDoPedido(liquido, [id, emp, agenda, evento] {
        const QDateTime agora = Clock::Now();
        exige(DMClient->Executa(QStringLiteral("update BUFFET_INF_PEDIDO set STATUS_PEDIDO = 'F', DATA_FECHAMENTO = ?, DATA_ALT = ? "
                                               "where ID = ? and ID_EMPRESA = ?"),
                                {agora.date(), agora, id, emp}, QStringLiteral("Fechar Pedido")),
              QStringLiteral("Fechar Pedido"));
        exige(DMClient->Executa(QStringLiteral("update EVENTOS_AGENDAMENTO set FECHADO = 'F', STATUS = 'C', DATA = ? where ID_EMPRESA = ? and ID = ?"),
                                {evento, emp, agenda}, QStringLiteral("Fechar Pedido")),
              QStringLiteral("Fechar Pedido"));
    });
    if (!fechou) return;
    recarregaPedido(id);
    mostraAbas(true);
    HabilitarEdicao(false);
    HabilitarStatusPedido();
    painel(QStringLiteral("Pedido fechado com sucesso !!!"), kModuloPedido);
    CalcularDiferencaPedidoFinanceiro();
}

void TfCadBuffet_Inf_Pedido::sbReabrirPedidoClick()
{
    TClientDataSet& d = *DsPrinc();
    if (!d.Active() || d.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNão existe Pedido para ser Reaberto."));
        return;
    }
    const QDateTime fechamento = d.FieldByName(QStringLiteral("DATA_FECHAMENTO")).AsDateTime();
    const QDate dia = fechamento.isValid() ? fechamento.date() : Clock::Today();
    if (!caixaAberto(dia, QStringLiteral("Atenção... O Caixa Dia("))) return;
    painel(QStringLiteral("Atenção...Com a Reabertura as Faturas criadas para este Pedido serão excluidas !!!"), kModuloPedido, kAmarelo);
    if (MessageDlg(QStringLiteral("Deseja realmente Reabrir o Pedido ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes) return;
    if (!SenhaMasterConfirmada(this)) return;
    const int id = d.FieldByName(QStringLiteral("ID")).AsInteger();
    const int emp = d.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    const int agenda = d.FieldByName(QStringLiteral("ID_AGENDAMENTO")).AsInteger();
    const int cliente = d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    const QDate evento = d.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    const QString rotulo = QStringLiteral("Reabrir Pedido");
    try {
        TTransacao t(DMServer);
        // Every payment of every receivable of the order leaves its cash day, then the rows go.
        QSqlQuery q(DMServer->Conexao());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(QStringLiteral("select PG.ID, PG.ID_LANCAMENTO_A_RECEBER, PG.ID_EMPRESA, PG.ID_TIPO_PAGAMENTO, PG.ID_USUARIO, "
                                 "PG.ID_CAIXA_MOVIMENTO, PG.ID_CAIXA, PG.PARCELA_PG, PG.DT_PAGAMENTO, cast(PG.VALOR as varchar(30)) as VALOR "
                                 "from LANCAMENTO_A_RECEBER_PG PG join LANCAMENTO_A_RECEBER LR on LR.ID = PG.ID_LANCAMENTO_A_RECEBER "
                                 "and LR.ID_EMPRESA = PG.ID_EMPRESA where LR.ID_EMPRESA = ? and LR.NUM_NOTA = ? and LR.ID_CLIENTE = ? "
                                 "and LR.TIPO_LANCAMENTO = 'C' order by LR.DT_VENCIMENTO, PG.ID_LANCAMENTO_A_RECEBER, PG.PARCELA_PG"));
        q.addBindValue(emp);
        q.addBindValue(id);
        q.addBindValue(cliente);
        exige(q.exec(), rotulo);
        struct Pg {
            int id, usuario, caixa, movimento;
            Money valor;
            QString texto;
        };
        QList<Pg> pagamentos;
        while (q.next()) {
            const QSqlRecord r = q.record();
            QString texto;
            for (int i = 0; i < 9; ++i) {
                const QVariant v = r.value(i);
                const QString s = v.metaType().id() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
                texto += r.fieldName(i) + QStringLiteral(":") + s + QStringLiteral(" | ");
            }
            pagamentos << Pg{r.value(0).toInt(), r.value(4).toInt(), r.value(6).toInt(), r.value(5).toInt(),
                             Money::parse(r.value(9).toString()), texto};
        }
        for (const Pg& p : pagamentos) {
            exige(DMClient2->DesvincularAOCaixa(p.usuario, emp, p.caixa, p.movimento, QStringLiteral("D"), p.valor), rotulo);
            exige(DMClient->Executa(QStringLiteral("delete from LANCAMENTO_A_RECEBER_PG where ID = ? and ID_EMPRESA = ?"), {p.id, emp}, rotulo),
                  rotulo);
            DMClient->ExecutaSQLLog(IDUsuario, QStringLiteral("D"), QStringLiteral("Buffet_Inf_Pedido"), Clock::Now(), p.texto);
        }
        const int receber = DMClient->ConsultaValor(QStringLiteral("select count(*) from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and NUM_NOTA = ? "
                                                                   "and ID_CLIENTE = ? and TIPO_LANCAMENTO = 'C'"),
                                                    {emp, id, cliente}, rotulo)
                                .toInt();
        if (receber > 0) exige(DMClient->ExcluirRegCupomAReceber(id, IDUsuario, cliente), rotulo);
        exige(DMClient->Executa(QStringLiteral("update BUFFET_INF_PEDIDO set STATUS_PEDIDO = 'A', DATA_ALT = ? where ID = ? and ID_EMPRESA = ?"),
                                {Clock::Now(), id, emp}, rotulo),
              rotulo);
        exige(DMClient->Executa(QStringLiteral("update EVENTOS_AGENDAMENTO set FECHADO = 'A', DATA = ? where ID_EMPRESA = ? and ID = ?"),
                                {evento, emp, agenda}, rotulo),
              rotulo);
        t.Commit();
    } catch (const EAbort&) {
        return;  // a closed cash day: its message was shown, nothing changed
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO Pedido não foi reaberto; nada foi alterado.\n") + e.message());
        return;
    }
    recarregaPedido(id);
    painel(QStringLiteral("Pedido reaberto com sucesso !!!"), kModuloPedido);
}

void TfCadBuffet_Inf_Pedido::CalcularDiferencaPedidoFinanceiro()
{
    TClientDataSet& d = *DsPrinc();
    if (!d.Active() || d.IsEmpty()) return;
    const int id = d.FieldByName(QStringLiteral("ID")).AsInteger();
    if (id <= 0) return;
    TClientDataSet* lr = DMClient2->cdsLancamento_A_Receber;
    DMClient2->SelecionarLancamento_Receber_Cupom(id, d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger());
    Money valor, pago;
    if (lr->Active()) {
        lr->DisableControls();
        for (lr->First(); !lr->Eof(); lr->Next()) {
            const TField& v = lr->FieldByName(QStringLiteral("VALOR"));
            const TField& p = lr->FieldByName(QStringLiteral("TOTAL_PAGO"));
            valor += v.IsNull() ? Money() : v.AsMoney();
            pago += p.IsNull() ? Money() : p.AsMoney();
        }
        lr->First();
        lr->EnableControls();
    }
    dDiferencaPedido_Financeiro = Money();
    if (valor > Money()) {
        const TField& l = d.FieldByName(QStringLiteral("TOTALLIQUIDO"));
        dDiferencaPedido_Financeiro = (l.IsNull() ? Money() : l.AsMoney()) - valor;
        const Money limite = Money::parse(QStringLiteral("0.10"));
        const QString inicio = QStringLiteral("Atenção... Diferença Pedido vs Financeiro\n");
        if (dDiferencaPedido_Financeiro > limite)
            painel(inicio + QStringLiteral("Falta lançar no Contas à Receber : ")
                       + FormatCurr(QStringLiteral("#,##0.00"), dDiferencaPedido_Financeiro),
                   QStringLiteral("Modulo - Pedido Buffet"), kVermelho);
        else if (dDiferencaPedido_Financeiro < -limite)
            painel(inicio + QStringLiteral("Total Pedido menor que o Contas à Receber : ")
                       + FormatCurr(QStringLiteral("#,##0.00"), dDiferencaPedido_Financeiro.abs()),
                   QStringLiteral("Modulo - Pedido Buffet"), kVermelho);
    }
    TotaisLancamentosAReceber(valor, pago);
}

void TfCadBuffet_Inf_Pedido::TotaisLancamentosAReceber(const Money& valor, const Money& pago)
{
    const QString m = QStringLiteral("R$ #,##0.00");
    LTotaisLancamentosAReceber->setText(QStringLiteral("Total Valor : ") + FormatCurr(m, valor) + QStringLiteral("           Total Pago :")
                                        + FormatCurr(m, pago) + QStringLiteral("           Saldo à Receber :") + FormatCurr(m, valor - pago));
}
