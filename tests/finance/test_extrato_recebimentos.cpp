// The bank-account form's deletion of a statement credit that a receivable's payment or a
// returned cheque's payment was posted with: the money came from that payment, so the line is
// not deleted on its own (the payment would stay paid with its money recorded nowhere); the
// user is told which payment holds it.
#include "tests/finance/ChequesRecebidosFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "data/finance/SaldoBancario.h"
#include "finance/uCadBancoContaExtrato.h"
#include "finance/uCadBancoContas.h"
#include "finance/uLancamentosChequeDevolvidoBaixa.h"
#include "shell/base/DBControls.h"

using namespace cheques_recebidos_teste;

namespace {

class ExtratoRecebimentos : public ChequesRecebidosTest {
public:
    std::unique_ptr<TfCadBancoContas> abreConta()
    {
        auto f = std::make_unique<TfCadBancoContas>();
        f->SetNameMenuAction("ac_pcad_contasbancarias");
        f->resize(1366, 768);
        f->show();
        EXPECT_TRUE(f->DsPrinc()->Locate("ID", kConta));
        f->MostraPaginaCadastro();
        f->dtInicioMov->setDate(QDate(2026, 5, 1));
        f->dtFimMov->setDate(QDate(2026, 5, 31));
        f->dtInicioSaldo->setDate(QDate(2026, 5, 1));
        f->dtFimSaldo->setDate(QDate(2026, 5, 31));
        f->PaginaExtra->setCurrentWidget(f->tsLancamentos);
        return f;
    }
    // A receivable of 100,00 settled into the bank account: the payment's ID.
    int recebeNoBanco()
    {
        const int id = receber(kHoje, "100.00");
        destinos = {1};
        int pgId = 0;
        EXPECT_TRUE(BaixaReceber::Baixa(nullptr, ReceberTest::pagamento(id, kHoje, kHoje), &pgId)) << mensagens().join('|').toStdString();
        return pgId;
    }
    // A returned cheque of 100,00 paid into the bank account through the payment dialog.
    int chequePagoNoBanco()
    {
        const int id = cheque(1, kCPF, 7001, "100.00");
        devolvido(id);
        TfLancamentosChequeDevolvidoBaixa d;
        d.bInserir = true;
        d.iID_Lancamentos = id;
        d.iID_Cliente = 300;
        d.edtSaldo->setText("100,00");
        d.show();
        d.cboTipoPagamento->setCurrentIndex(d.cboTipoPagamento->findData(1));
        destinos = {1};
        d.bbGravar->click();
        EXPECT_TRUE(d.bConfirmar) << mensagens().join('|').toStdString();
        return d.iID_Pagamento;
    }
};

TEST_F(ExtratoRecebimentos, ACreditOfAReceivedPaymentIsNotDeletedWithoutItsPayment)
{
    const struct {
        const char* nome;
        const char* tabela;
        int (ExtratoRecebimentos::*paga)();
        const char* inicio;
    } casos[] = {
        {"receivable", "LANCAMENTO_A_RECEBER_PG", &ExtratoRecebimentos::recebeNoBanco,
         "Atenção... Este lançamento é o crédito do pagamento ID:%1 da conta a receber ID:"},
        {"returned cheque", "CHEQUE_EXTERNO_DEV_PAGTO", &ExtratoRecebimentos::chequePagoNoBanco,
         "Atenção... Este lançamento é o crédito do pagamento ID:%1 do cheque devolvido Nº 7001 ("},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int pgId = (this->*c.paga)();
        ASSERT_GT(pgId, 0);
        const int extrato = value(QString("select ID_BANCO_CONTA_EXTRATO from %1 where ID = ?").arg(c.tabela), {pgId}).toInt();
        ASSERT_GT(extrato, 0);
        EXPECT_EQ(money("select VALOR_CREDITO from BANCO_CONTA_EXTRATO where ID = ?", {extrato}), Money(100));
        const QStringList antes = saldos(kConta);

        auto f = abreConta();
        ASSERT_TRUE(DMClient2->cdsBanco_Conta_Extrato->Locate("ID", extrato));
        dialogs->clear();
        dialogs->supervisorPasswords = {kSenha};
        f->sbExcluir->click();
        EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {extrato}), 1);
        EXPECT_EQ(count(QString("%1 where ID = ? and ID_BANCO_CONTA_EXTRATO = ?").arg(c.tabela), {pgId, extrato}), 1);
        EXPECT_EQ(saldos(kConta), antes);
        ASSERT_FALSE(mensagens().isEmpty());
        EXPECT_TRUE(mensagens().back().startsWith(QString(c.inicio).arg(pgId))) << mensagens().back().toStdString();
        EXPECT_TRUE(mensagens().back().contains("valor R$ 100,00).\nEstorne esse pagamento")) << mensagens().back().toStdString();
        EXPECT_TRUE(mensagens().back().endsWith("; o lançamento não foi excluído.")) << mensagens().back().toStdString();
        EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso."));
        EXPECT_EQ(dialogs->supervisorPasswords.size(), 1u) << "refused before the password";
        EXPECT_TRUE(logs("D").filter("Banco_Conta_Extrato").isEmpty());
    }
    // What a receivable's settlement left paid is still paid.
    EXPECT_EQ(money("select sum(TOTAL_PAGO) from LANCAMENTO_A_RECEBER"), Money(100));
    EXPECT_EQ(money("select sum(TOTAL_PAGO) from CHEQUE_EXTERNO_DEVOLVIDO"), Money(100));
}

// The credit of the charges a receivable's payment brought in ("JUROS/…", linked by the
// payment beside its own credit) goes with that payment too: deleted alone, the payment would
// say 5,00 more reached the bank than the statement holds.
TEST_F(ExtratoRecebimentos, TheChargesCreditOfAReceivedPaymentIsNotDeletedAlone)
{
    const int pgId = recebeNoBanco();
    ASSERT_GT(pgId, 0);
    const int juros = DMServer->GenID("BANCO_CONTA_EXTRATO");
    exec("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, "
         "ID_PLANO_CONTA, CONCILIADO, NUM_CHEQUE) values (?, ?, ?, 'DOC', 'JUROS/RECEBIMENTO', 5, 0, 'C', 5, 'S', 0)",
         {juros, kConta, kHoje});
    exec("update LANCAMENTO_A_RECEBER_PG set ID_BANCO_CONTA_EXTRATO_JUROS = ? where ID = ?", {juros, pgId});
    ASSERT_TRUE(SaldoBancario::Recalcula(kConta, 1, kHoje, kHoje));
    const QStringList antes = saldos(kConta);
    auto f = abreConta();
    ASSERT_TRUE(DMClient2->cdsBanco_Conta_Extrato->Locate("ID", juros));
    dialogs->clear();
    dialogs->supervisorPasswords = {kSenha};
    f->sbExcluir->click();
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO where ID = ?", {juros}), 1);
    EXPECT_EQ(saldos(kConta), antes);
    EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso."));
    EXPECT_TRUE(dialogs->sawText(QString("Atenção... Este lançamento é o crédito do pagamento ID:%1 da conta a receber").arg(pgId)))
        << mensagens().join('|').toStdString();
}

// Changed in the bank-account form, the credit a payment was posted with keeps the amount
// paid: what is typed over it is not taken (the payment would say 100,00 reached the bank and
// the statement 90,00); the other fields change as typed.
TEST_F(ExtratoRecebimentos, ACreditOfAReceivedPaymentKeepsTheAmountPaidWhenChanged)
{
    const struct {
        const char* nome;
        const char* tabela;
        int (ExtratoRecebimentos::*paga)();
    } casos[] = {
        {"receivable", "LANCAMENTO_A_RECEBER_PG", &ExtratoRecebimentos::recebeNoBanco},
        {"returned cheque", "CHEQUE_EXTERNO_DEV_PAGTO", &ExtratoRecebimentos::chequePagoNoBanco},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int pgId = (this->*c.paga)();
        ASSERT_GT(pgId, 0);
        const int extrato = value(QString("select ID_BANCO_CONTA_EXTRATO from %1 where ID = ?").arg(c.tabela), {pgId}).toInt();
        ASSERT_GT(extrato, 0);
        auto f = abreConta();
        ASSERT_TRUE(DMClient2->cdsBanco_Conta_Extrato->Locate("ID", extrato));
        bool soLeitura = false;
        dialogs->clear();
        noExtrato = [&](TfCadBancoContaExtrato& m) {
            soLeitura = m.editValor->isReadOnly();
            m.edtDescricao->setText("credito conferido");
            m.editValor->setText("90,00");
        };
        f->sbAlterar->click();
        noExtrato = nullptr;
        EXPECT_TRUE(dialogs->sawText("Registro alterado com sucesso.")) << mensagens().join('|').toStdString();
        EXPECT_TRUE(soLeitura);
        EXPECT_EQ(value("select DESCRICAO from BANCO_CONTA_EXTRATO where ID = ?", {extrato}).toString(), "CREDITO CONFERIDO");
        EXPECT_EQ(money("select VALOR_CREDITO from BANCO_CONTA_EXTRATO where ID = ?", {extrato}), Money(100));
        EXPECT_EQ(money(QString("select VALOR from %1 where ID = ?").arg(c.tabela), {pgId}), Money(100));
    }
    EXPECT_EQ(money("select sum(VALOR_CREDITO) from BANCO_CONTA_EXTRATO where ID_BANCO_CONTA = ?", {kConta}), Money(200));
}

}  // namespace
