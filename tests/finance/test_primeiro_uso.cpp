// A new database set up end to end: the chart of accounts entered, then the general
// settings choose their fixed plan accounts from it and save with the audit log on.
// Also the finance forms on a screen of 1366 x 768.
#include "tests/shell/SettingsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "data/ConfiguracoesGerais.h"
#include "finance/uCadPlano_Conta.h"
#include "finance/uCaixa.h"
#include "shell/base/DBControls.h"
#include "platform/ClientDataSet.h"
#include "platform/Screenshot.h"
#include "formparts/TRadioGroup.h"
#include "shell/uConfiguracoesGerais.h"
#include "shell/base/DBControls.h"

namespace {

class PrimeiroUso : public SettingsTest {};

const char* const kListas[] = {"CONTA_RECEBER_ID_PLANO_CONTA", "CONTA_PAGAR_ID_PLANO_CONTA", "CHEQUE_DEV_PG_ID_PLANO_CONTA",
                               "VENDA_A_VISTA_ID_PLANO_CONTA", "VENDA_A_PRAZO_ID_PLANO_CONTA", "ORDEMSERVICO_ID_PLANO_CONTA",
                               "OS_ID_PLANO_CONTA_A_PRAZO"};

TEST_F(PrimeiroUso, TheChartEnteredFillsTheSettingsListsAndTheSettingsSaveWithTheirAuditRow)
{
    // A new database offers no plan account.
    EXPECT_EQ(value("select count(*) from PLANO_CONTA where ID > 0").toInt(), 0);
    {
        auto cfg = std::make_unique<TfConfiguracoesGerais>();
        cfg->show();
        auto* cb = qobject_cast<QComboBox*>(cfg->Controle("CONTA_RECEBER_ID_PLANO_CONTA"));
        ASSERT_TRUE(cb);
        for (int i = 0; i < cb->count(); ++i) EXPECT_LE(cb->itemData(i).toInt(), 0);
    }

    // The chart of accounts is entered.
    {
        auto f = std::make_unique<TfCadPlano_Conta>();
        f->show();
        const struct { const char* conta; const char* descricao; int nivel; } contas[] = {
            {"1.01", "RECEBIMENTOS", 1}, {"1.02", "VENDAS", 1}, {"2.01", "PAGAMENTOS", 2}};
        for (const auto& c : contas) {
            f->ac_incluir->trigger();
            f->edtConta->setText(c.conta);
            f->edtDescricao->setText(c.descricao);
            f->rgNivel->SetItemIndex(c.nivel);
            f->rgTipo->SetItemIndex(0);
            f->ac_salvar->trigger();
        }
    }
    EXPECT_EQ(value("select count(*) from PLANO_CONTA where ID_EMPRESA = 1 and ID > 0").toInt(), 3);
    // A new database keeps the log from its first day: each account entered has its audit row.
    EXPECT_EQ(value("select count(*) from LOG where ACAO = 'I' and TABELA = 'Plano_Conta' and ID_EMPRESA = 1").toInt(), 3);
    const int receber = value("select ID from PLANO_CONTA where CONTA = '1.01'").toInt();
    const int vendas = value("select ID from PLANO_CONTA where CONTA = '1.02'").toInt();
    const int pagar = value("select ID from PLANO_CONTA where CONTA = '2.01'").toInt();

    // The general settings offer them and save.
    const int logsAntes = value("select count(*) from LOG").toInt();
    auto cfg = std::make_unique<TfConfiguracoesGerais>();
    cfg->show();
    cfg->ac_alterar->trigger();
    for (const char* c : kListas) {
        auto* cb = qobject_cast<QComboBox*>(cfg->Controle(c));
        ASSERT_TRUE(cb) << c;
        for (int id : {receber, vendas, pagar}) EXPECT_GE(cb->findData(id), 0) << c;
        const QString col = QString::fromLatin1(c);
        const int escolha = col.startsWith("CONTA_PAGAR") ? pagar : col.startsWith("VENDA") ? vendas : receber;
        cb->setCurrentIndex(cb->findData(escolha));
    }
    auto* log = qobject_cast<QCheckBox*>(cfg->Controle("SALVAR_LOG"));
    ASSERT_TRUE(log);
    log->setChecked(true);
    // The supervisor password the database was made with, typed again.
    cfg->edtSenhaMaster->setText(QString::fromLatin1(korva::test::kTemplateSupervisorPassword));
    cfg->edtConfirmaSenha->setText(QString::fromLatin1(korva::test::kTemplateSupervisorPassword));
    cfg->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Informações salvas com sucesso !!!") << dialogs->texts().join("|").toStdString();
    const QVariantMap r = row(1);
    EXPECT_EQ(r["CONTA_RECEBER_ID_PLANO_CONTA"].toInt(), receber);
    EXPECT_EQ(r["CONTA_PAGAR_ID_PLANO_CONTA"].toInt(), pagar);
    EXPECT_EQ(r["VENDA_A_VISTA_ID_PLANO_CONTA"].toInt(), vendas);
    EXPECT_EQ(r["SALVAR_LOG"].toString().trimmed(), "S");
    // With the log on, the next change of the chart leaves its audit row.
    EXPECT_EQ(value("select count(*) from LOG").toInt(), logsAntes);
    {
        auto f = std::make_unique<TfCadPlano_Conta>();
        f->show();
        f->ac_incluir->trigger();
        f->edtConta->setText("2.02");
        f->edtDescricao->setText("TARIFAS");
        f->rgNivel->SetItemIndex(2);
        f->rgTipo->SetItemIndex(0);
        f->ac_salvar->trigger();
    }
    EXPECT_EQ(value("select count(*) from LOG where ACAO = 'I' and TABELA = 'Plano_Conta' and ID_EMPRESA = 1").toInt(), 4);
    // The postings of the system now find their fixed accounts.
    ConfigGerais::Carrega(1);
    EXPECT_EQ(DMClient->RetornaIDFixoPlanoConta_Conta_Receber(), receber);
    EXPECT_EQ(DMClient->RetornaIDFixoPlanoConta_Conta_Pagar(), pagar);
}

TEST_F(PrimeiroUso, TheFinanceFormsOnAScreenOf1366x768)
{
    exec("insert into PLANO_CONTA (CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values ('1', 'RECEITAS', 'n', 'S', 1)");
    exec("insert into PLANO_CONTA (CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values ('1.01', 'VENDAS', '+', 'A', 1)");
    {
        auto f = std::make_unique<TfCadPlano_Conta>();
        f->resize(1366, 768);
        f->show();
        SaveScreenshot(f.get(), "plano_contas_lista");
        f->ac_visualizar->trigger();
        SaveScreenshot(f.get(), "plano_contas_ficha");
    }
    auto f = std::make_unique<TfCaixa>();
    f->resize(1366, 768);
    f->show();
    f->ac_incluir->trigger();
    SaveScreenshot(f.get(), "caixa_novo_dia");
    f->DBEditDinheiro->setText("100,00");
    f->ac_salvar->trigger();
    SaveScreenshot(f.get(), "caixa_dia");
    f->PaginaExtra->setCurrentWidget(f->tsMovimentacao);
    SaveScreenshot(f.get(), "caixa_movimentacao");
    f->PaginaExtra->setCurrentWidget(f->tsConciliacao);
    SaveScreenshot(f.get(), "caixa_conciliacao");
    f->PaginaExtra->setCurrentWidget(f->tsCaixaDiario);
    f->ac_visualizar->trigger();
    SaveScreenshot(f.get(), "caixa_lista");
    EXPECT_FALSE(dialogs->sawText("Erro SQL")) << dialogs->texts().join("|").toStdString();
}

}  // namespace
