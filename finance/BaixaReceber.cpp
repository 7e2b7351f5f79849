#include "finance/BaixaReceber.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/uCadBancoContaExtrato.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "reports/uParamRelDinamico.h"
#include "shell/uSenhaMaster.h"

namespace baixareceber_impl {

int Empresa() { return DMClient ? DMClient->idEmpresa_DM : 0; }
int Usuario() { return DMClient ? DMClient->IDUsuario : 0; }

void Aviso(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\n") + texto);
}

void Painel(const QString& texto, const QString& modulo)
{
    Dialogs().MessagePanel(texto, QGuiApplication::applicationDisplayName(), modulo, 0xFFFFFF);
}

// True when the company's default terminal is connected: new rows then get negated IDs.
bool TerminalConectado()
{
    if (!DMClient2 || !DMClient2->SelecinaPDVPadrao()) return false;
    TField* t = DMClient2->cdsPDV->FindField(QStringLiteral("TIPO_CONEXAO"));
    return t && t->AsInteger() > 0;
}

QString Sql2(Money m) { return m.roundedHalfUp(2).toSqlText(2); }
QString Sql4(Money m) { return m.rounded(4, Rounding::HalfAwayFromZero).toSqlText(4); }

void Executa(const QString& sql, const QVariantList& valores, const QString& rotulo)
{
    if (!DMClient2->Executa(sql, valores, rotulo)) throw EDatabaseError(rotulo);
}

}  // namespace baixareceber_impl

namespace BaixaReceber {

using namespace baixareceber_impl;

bool Confere(const Pagamento& p)
{
    if (p.valor > EncargosReceber::Total(p.encargos)) {
        Aviso(QStringLiteral("Para pagar um valor maior que o Saldo, jogue o acréscimo em Juros ou Multa."));
        return false;
    }
    if (p.valor <= Money()) {
        Aviso(QStringLiteral("Não é permitido pagamento menor ou igual a zero (0)."));
        return false;
    }
    if (p.idTipoPagamento <= 0) {
        Aviso(QStringLiteral("Não é permitido Informar o Tipo de Pagamento."));
        return false;
    }
    return true;
}

bool ConfereDiasSeguranca(QWidget* owner, const QDate& dataPagamento)
{
    const int seguranca = ConfigGerais::Inteiro(QStringLiteral("CONTA_RECEBER_SEG_DIAS_BAIXA"));
    int dias = 0;
    if (!EncargosReceber::ForaDosDiasDeSeguranca(dataPagamento, Clock::Today(), seguranca, &dias)) return true;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção... Segurança no modulo \"Caixa\"\nOs dias de segurança foram ultrapassados.\n"
                               "Diferença de dias comparado a hoje : (")
                + QString::number(dias) + QStringLiteral(")\nSerá necessário senha para proceguir a baixa."));
    if (SenhaMasterConfirmada(owner)) return true;
    Painel(QStringLiteral("OPERAÇÃO ABORTADA !!!\nSenha incorreta."), QStringLiteral("Modulo - CAIXA"));
    return false;
}

Destino EscolheDestino(QWidget* owner)
{
    const int i = TfParamRelDinamico::Escolhe(
        owner, {QStringLiteral("Lançar no Caixa Tesouraria"), QStringLiteral("Lançar no Movimento Bancário")}, 0);
    if (i == 0) return Destino::Caixa;
    if (i == 1) return Destino::Banco;
    return Destino::Cancelado;
}

Money SaldoDoLancamento(int idLancamento)
{
    const QVariant v = DMClient2->ConsultaValor(
        QStringLiteral("select cast(VALOR + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0) + coalesce(TOTAL_HONORARIOS, 0) "
                       "+ coalesce(TOTAL_OUTROS, 0) - coalesce(TOTAL_DESCONTO, 0) - coalesce(TOTAL_PAGO, 0) as varchar(30)) "
                       "from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = ?"),
        {idLancamento, Empresa()}, QStringLiteral("Saldo do Lançamento a Receber"));
    return v.isNull() ? Money() : Money::parse(v.toString());
}

int Grava(const Pagamento& p, Destino destino, TfCadBancoContaExtrato* extrato)
{
    const int empresa = Empresa(), usuario = Usuario();
    const int plano = DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
    TTransacao t(DMServer);
    const int caixa = DMClient2->RetornaID_CaixaDiaPorUsuario(p.dataPagamento, empresa, usuario);
    const QDateTime quando(p.dataPagamento, Clock::Now().time());
    const bool banco = destino == Destino::Banco;
    const int movimento = DMClient2->VincularAOCaixa(
        usuario, empresa, plano, quando, banco ? p.descricaoCaixaBanco : p.descricaoCaixa,
        banco ? p.documentoCaixaBanco : p.documentoCaixa, QStringLiteral("C"), banco ? Money() : p.valor, Money());
    if (banco && extrato) extrato->Grava();  // the entry, its audit row and the account's daily balances

    // The payment row: the next number of this receivable (its row locked meanwhile).
    const int parcela = DMClient2->SelecionarLancamento_Receber_Cupom_PG_MAX(p.idLancamento, empresa) + 1;
    int id = DMServer->GenID(QStringLiteral("LANCAMENTO_A_RECEBER_PG"));
    if (id <= 0) throw EDatabaseError(QStringLiteral("Gerador de LANCAMENTO_A_RECEBER_PG"));
    if (TerminalConectado()) id = -id;
    const EncargosReceber::Encargos& e = p.encargos;
    Executa(QStringLiteral(
                "insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                "PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, TAXA_DESCONTO, VALOR_DESCONTO, TAXA_JUROS, "
                "VALOR_JUROS, TAXA_MULTA, VALOR_MULTA, TAXA_OUTROS, VALOR_OUTROS, TAXA_HONORARIOS, VALOR_HONORARIOS, DIAS_PG) "
                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, p.idLancamento, empresa, p.idTipoPagamento, usuario, parcela, movimento, caixa, p.dataPagamento,
             Sql2(p.valor), Sql4(e.txDesconto), Sql2(e.desconto), Sql4(e.txJuros), Sql2(e.juros), Sql4(e.txMulta),
             Sql2(e.multa), Sql4(e.txOutros), Sql2(e.outros), Sql4(e.txHonorarios), Sql2(e.honorarios),
             static_cast<int>(p.dataPagamento.daysTo(p.vencimento))},
            QStringLiteral("Lançamento a Receber Pagto."));
    DMClient->ExecutaSQLLog(usuario, QStringLiteral("I"), QStringLiteral("Lancamento_A_Receber_PG"), Clock::Now(),
                            QStringLiteral("ID Inseridos: ID:") + QString::number(id));
    if (!DMClient2->RecalcularTotaisLancamento_A_Receber(p.idLancamento))
        throw EDatabaseError(QStringLiteral("Atualiza-Lançamento A Receber."));
    t.Commit();
    return id;
}

bool Baixa(QWidget* owner, const Pagamento& p, int* idPagamento)
{
    if (!Confere(p)) return false;
    if (!ConfereDiasSeguranca(owner, p.dataPagamento)) return false;
    const Destino destino = EscolheDestino(owner);
    if (destino == Destino::Cancelado) return false;

    // The statement entry is typed before anything is written and stored with the payment.
    std::unique_ptr<TfCadBancoContaExtrato> extrato;
    if (destino == Destino::Banco) {
        extrato = std::make_unique<TfCadBancoContaExtrato>(owner);
        TfCadBancoContaExtrato& d = *extrato;
        d.bPagar_Baixar = false;
        d.bInserir = true;
        d.sSinal = QStringLiteral("+");
        d.iID = 0;
        d.setWindowTitle(QStringLiteral("Movimento de Conta Bancária ( Crédito )"));
        d.editValor->setText(FormatCurr(QStringLiteral("0.00"), p.valor));
        d.sDescricao = p.descricaoBanco;
        d.sNumDocumento = p.documentoBanco;
        d.sDataPagamento = p.dataPagamento;
        d.iID_Plano_Conta = DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
        d.iNum_Cheque_Emitido = 0;
        d.MostraContas(true);
        d.bAdiarGravacao = true;
        Dialogs().ShowModal(&d);
        if (!d.bConfirmar) extrato.reset();  // cancelled: the settlement goes on without an entry
    }
    try {
        const int id = Grava(p, destino, extrato.get());
        if (idPagamento) *idPagamento = id;
        return true;
    } catch (const EAbort&) {
        // The cash-day rule refused (its message was shown): nothing written.
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro ao Gravar : \n") + e.message());
    }
    if (extrato && DMClient2->cdsBanco_Conta_Extrato->Active()) DMClient2->cdsBanco_Conta_Extrato->Close();
    return false;
}

bool Estorna(QWidget* owner, int idPagamento)
{
    const int empresa = Empresa(), usuario = Usuario();
    QSqlQuery q(DMServer->Conexao());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(QStringLiteral(
        "select ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, "
        "ID_CAIXA, DT_PAGAMENTO, cast(VALOR as varchar(30)) as VALOR from LANCAMENTO_A_RECEBER_PG where ID = ? and ID_EMPRESA = ?"));
    q.addBindValue(idPagamento);
    q.addBindValue(empresa);
    if (!q.exec() || !q.next()) {
        Aviso(QStringLiteral("Nenhum Registro para ser Excluido."));
        return false;
    }
    const QSqlRecord r = q.record();
    const int quem = r.value(QStringLiteral("ID_USUARIO")).toInt();
    if (quem != usuario) {
        const QString id = QString::number(quem);
        Aviso(QStringLiteral("O USUÁRIO que baixou (Usuário Id:") + id
              + QStringLiteral(") não é o mesmo que esta tentando Estornar."));
        BringApplicationToFront();
        ShowMessage(QStringLiteral(">>>Observação...\nAbra o Caixo do Usuário Id:") + id
                    + QStringLiteral("para efetuar o procedimento de Estorno."));
        return false;
    }
    if (!SenhaMasterConfirmada(owner)) return false;

    QString texto;
    for (int i = 0; i < 9; ++i) {
        QVariant v = r.value(i);
        const QString s = v.metaType().id() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
        texto += r.fieldName(i) + QStringLiteral(":") + s + QStringLiteral(" | ");
    }
    const int lancamento = r.value(QStringLiteral("ID_LANCAMENTO_A_RECEBER")).toInt();
    try {
        TTransacao t(DMServer);
        if (!DMClient2->DesvincularAOCaixa(quem, empresa, r.value(QStringLiteral("ID_CAIXA")).toInt(),
                                           r.value(QStringLiteral("ID_CAIXA_MOVIMENTO")).toInt(), QStringLiteral("D"),
                                           Money::parse(r.value(QStringLiteral("VALOR")).toString())))
            throw EDatabaseError(QStringLiteral("Estorno do movimento de caixa"));
        const QVariant n = DMClient2->ConsultaValor(
            QStringLiteral("select count(*) from LANCAMENTO_A_RECEBER_PG where ID = ? and ID_EMPRESA = ?"), {idPagamento, empresa},
            QStringLiteral("Estorno Lançamento a Receber Pagto."));
        Executa(QStringLiteral("delete from LANCAMENTO_A_RECEBER_PG where ID = ? and ID_EMPRESA = ?"), {idPagamento, empresa},
                QStringLiteral("Estorno Lançamento a Receber Pagto."));
        if (n.isNull() || n.toInt() != 1) throw EDatabaseError(QStringLiteral("O pagamento não foi encontrado para o estorno."));
        DMClient->ExecutaSQLLog(usuario, QStringLiteral("D"), QStringLiteral("Lancamento_A_Receber_PG"), Clock::Now(), texto);
        if (!DMClient2->RecalcularTotaisLancamento_A_Receber(lancamento))
            throw EDatabaseError(QStringLiteral("Atualiza-Lançamento A Receber."));
        t.Commit();
        return true;
    } catch (const EAbort&) {
        // The cash-day rule refused (its message was shown).
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO estorno não foi efetuado; nada foi alterado.\n") + e.message());
    }
    return false;
}

bool ExcluiLancamento(QWidget* owner, int idLancamento)
{
    if (!AskYesNo(QStringLiteral("Deseja realmente excluir este registro ?"), QStringLiteral("Confirmação"))) return false;
    const QVariant n = DMClient2->ConsultaValor(
        QStringLiteral("select count(*) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ?"),
        {idLancamento, Empresa()}, QStringLiteral("Pagamentos do Lançamento a Receber"));
    if (n.isNull()) return false;
    if (n.toInt() > 0) {
        Aviso(QStringLiteral("Este lançamento possui pagamentos e não pode ser excluído.\nEstorne os pagamentos antes de excluí-lo."));
        return false;
    }
    if (!SenhaMasterConfirmada(owner)) return false;
    return DMClient2->ExcluirRegContasAReceber(idLancamento, Empresa(), Usuario());
}

}  // namespace BaixaReceber
