// The chart of accounts: its registration, the copy from another company and the lookup.
#include "shell/base/DBControls.h"
#include "tests/finance/CaixaFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "finance/uCadPlano_Conta.h"
#include "formparts/uConsultaPlanoContas.h"
#include "finance/uPlano_Conta_Clonar.h"
#include "shell/base/DBControls.h"
#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "platform/report/ReportPreview.h"
#include "formparts/TRadioGroup.h"
#include "shell/base/DBControls.h"

using namespace financas_teste;

namespace {

// Drives the account form, the copy dialog and the lookup against a test database, and checks
// outcomes through SQL counts as well as through the texts shown. SetUp adds a second company, id
// 2, which serves as source or target of a copy and as another owner of the same code. Abre opens
// the form, Inclui types and saves one entry through it, and Plano writes rows straight into the
// table, past the form's checks. Dialogs never wait for a user: answers are scripted in `dialogs`
// before the action that asks. DMClient->idEmpresa_DM selects the company, so a test sets it
// before building the form or dialog that should use it.
class PlanoContas : public FinancasTest {
protected:
    void SetUp() override
    {
        FinancasTest::SetUp();
        exec("insert into EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) "
             "values (2, 'FILIAL LTDA', 'FILIAL', -1, CURRENT_DATE)");
    }
    // The caller owns the form. Held in a local unique_ptr, it is destroyed when the test body
    // ends, before the fixture is torn down. The menu action's name is set before the form is
    // shown.
    std::unique_ptr<TfCadPlano_Conta> Abre()
    {
        auto f = std::make_unique<TfCadPlano_Conta>();
        f->SetNameMenuAction("ac_pcad_planoconta");
        f->resize(1366, 768);
        f->show();
        return f;
    }
    // A new entry typed and saved; the last message.
    QString Inclui(TfCadPlano_Conta& f, const QString& conta, const QString& descricao, int nivel = 1, int tipo = 0)
    {
        // The new record must be started before typing: it puts 00.00.00.00.00 into edtConta, so a
        // code typed earlier would be lost.
        f.ac_incluir->trigger();
        f.edtConta->setText(conta);
        f.edtDescricao->setText(descricao);
        f.rgNivel->SetItemIndex(nivel);
        f.rgTipo->SetItemIndex(tipo);
        f.ac_salvar->trigger();
        return dialogs->lastText();
    }
    // Codes run from 1 to n, odd ones with sign + and even ones with -, all of type A and active:
    // n = 3 gives 1 (+), 2 (-) and 3 (+). The ID is left to the database, so a test that needs it
    // must look it up by code and company.
    void Plano(int empresa, int n, const QString& prefixo = "E")
    {
        for (int i = 1; i <= n; ++i)
            exec("insert into PLANO_CONTA (CONTA, DESCRICAO, SINAL, TIPO, ATIVO, ID_EMPRESA) values (?, ?, ?, 'A', 'S', ?)",
                 {QString::number(i), QString("%1 CONTA %2").arg(prefixo).arg(i), i % 2 ? "+" : "-", empresa});
    }
};

// One pending entry is corrected a fault at a time, so the messages also fix the order of the
// checks: level, type, description, code, and last the search for a duplicate. ac_incluir isn't
// triggered again in between, because a refused save must leave the typed entry open.
TEST_F(PlanoContas, AnEntryIsCheckedAndItsCodeIsUniqueWithinTheCompany)
{
    auto f = Abre();
    EXPECT_EQ(f->windowTitle(), "Plano de Contas - Regime de Caixa");
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 4);
    EXPECT_EQ(f->btnAuxiliar->defaultAction(), f->ac_clonaplano);
    f->ac_incluir->trigger();
    EXPECT_EQ(f->edtConta->text(), "00.00.00.00.00");
    f->edtDescricao->setText("CAIXA");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção... Deve ser selecionado o Nivel da Conta.");
    // Index 2 is the level stored as SINAL '-', and type index 0 is stored as 'A'; the count after
    // the accepted save checks both.
    f->rgNivel->SetItemIndex(2);
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção... Deve ser selecionado o Tipo da Conta.");
    f->rgTipo->SetItemIndex(0);
    f->edtDescricao->setText("");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção... O campo Descrição deve ser preenchido.");
    f->edtDescricao->setText("TARIFAS");
    f->edtConta->setText("");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção... O campo Conta deve ser preenchido.");
    f->edtConta->setText("1.01");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção... A Conta Nº 1.01 já existe cadastrada no Plano de Contas.");
    // The refused saves wrote nothing: company 1 still has the four accounts it started with.
    EXPECT_EQ(count("PLANO_CONTA where ID_EMPRESA = 1 and ID > 0"), 4);
    f->edtConta->setText("2.02");
    f->ac_salvar->trigger();
    EXPECT_EQ(count("PLANO_CONTA where ID_EMPRESA = 1 and CONTA = '2.02' and SINAL = '-' and TIPO = 'A' and DESCRICAO = 'TARIFAS'"), 1);
    // The dataset must stand on the new row after the save, since the edit below works on the
    // current record.
    EXPECT_EQ(f->DsPrinc()->FieldByName("CONTA").AsString(), "2.02");
    // A single insert in the audit log shows that the refused attempts left no trace there either.
    EXPECT_EQ(logs("I").size(), 1);

    // Editing without changing the code is accepted.
    f->ac_alterar->trigger();
    // The code stays 2.02, so the search for a duplicate has to leave out the row being edited, or
    // the entry would collide with itself.
    f->edtDescricao->setText("TARIFAS BANCARIAS");
    f->ac_salvar->trigger();
    EXPECT_EQ(value("select DESCRICAO from PLANO_CONTA where CONTA = '2.02'").toString(), "TARIFAS BANCARIAS");

    // The same code in another company is accepted.
    DMClient->idEmpresa_DM = 2;
    auto g = Abre();
    // The list is limited to the current company: the accounts of company 1 exist but aren't shown
    // here.
    EXPECT_EQ(g->DsPrinc()->RecordCount(), 0);
    Inclui(*g, "1.01", "VENDAS DA FILIAL");
    EXPECT_EQ(count("PLANO_CONTA where CONTA = '1.01'"), 2);
    EXPECT_EQ(count("PLANO_CONTA where CONTA = '1.01' and ID_EMPRESA = 2"), 1);
}

TEST_F(PlanoContas, TheCopyIsRefusedIntoAChartThatHasEntriesOrFromAnEmptyOne)
{
    // Company 2 becomes the target of the copy and company 1, the other one, its source. With the
    // source emptied, both charts have no rows.
    DMClient->idEmpresa_DM = 2;
    exec("delete from PLANO_CONTA where ID_EMPRESA = 1");
    {
        // The labels are read without showing the dialog, so both charts must already be counted
        // when it is constructed.
        TfPlano_Conta_Clonar c;
        EXPECT_EQ(c.lblEmpresaCorrente->text(), "Empresa Corrente OK para Clonagem.");
        EXPECT_EQ(c.lblEmpresaSelecionada->text(), "A Empresa selecionada não contém contas cadastradas. \"Não pode Clonar\".");
        // No answer is scripted, because the refusal must come before the question whether to
        // copy.
        c.bbClonar->click();
        EXPECT_EQ(dialogs->lastText(), "Atenção...\nNão é permitido clonar conforme instruções da tela.");
    }
    Plano(1, 3);
    Plano(2, 1, "F");
    // A new dialog is built after the rows are written, to count them afresh. Now the source is
    // good (3 accounts) and the target is the obstacle (1 account), the reverse of the first half.
    TfPlano_Conta_Clonar c;
    EXPECT_EQ(c.lblEmpresaCorrente->text(), "A Empresa Corrente já contém 1 contas cadastradas. \"Não pode Clonar\".");
    EXPECT_EQ(c.lblEmpresaSelecionada->text(), "A Empresa selecionada contém 3 contas para clonar.");
    c.bbClonar->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNão é permitido clonar conforme instruções da tela.");
    EXPECT_EQ(count("PLANO_CONTA where ID_EMPRESA = 2"), 1);
}

TEST_F(PlanoContas, FortyEntriesAreCopiedWithNewIdentifiersAndTheirTexts)
{
    exec("delete from PLANO_CONTA");
    Plano(2, 39);
    // The fortieth row differs from Plano's rows in sign, type and active flag, so a copy that
    // filled in fixed values would be noticed. The doubled quote is SQL's way of writing D'AGUA, a
    // text that breaks any insert built by pasting it in unescaped.
    exec("insert into PLANO_CONTA (CONTA, DESCRICAO, SINAL, TIPO, ATIVO, ID_EMPRESA) values ('40', 'D''AGUA E LUZ', 'n', 'S', 'N', 2)");
    auto f = Abre();
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 0);
    dialogs->answers = {IDYES};
    // Stands in for the modal loop: it works on the copy dialog and hands back its result. A
    // different dialog is rejected, so an unexpected one can't be taken for a successful copy.
    dialogs->onShowModal = [](QDialog* d) {
        auto* c = qobject_cast<TfPlano_Conta_Clonar*>(d);
        if (!c) return int(QDialog::Rejected);
        // Of the two companies only the other one is offered, as a chart can't be copied onto
        // itself.
        EXPECT_EQ(c->cdsEmpresas->RecordCount(), 1);
        c->bbClonar->click();
        return c->result();
    };
    f->ac_clonaplano->trigger();
    EXPECT_TRUE(dialogs->sawText("Deseja realmente Clonar as contas da Empresa :FILIAL"));
    EXPECT_TRUE(dialogs->sawText("PROCESSO FINALIZADO COM SUCESSO !!!"));
    EXPECT_EQ(count("PLANO_CONTA where ID_EMPRESA = 1"), 40);
    // The join pairs each copy with its source row through five columns and demands another ID.
    // Codes are unique within company 2, so a copy matches one row at most, and 40 is reached only
    // if no column was altered.
    EXPECT_EQ(count("PLANO_CONTA A join PLANO_CONTA B on B.CONTA = A.CONTA and B.DESCRICAO = A.DESCRICAO and B.SINAL = A.SINAL "
                    "and B.TIPO = A.TIPO and B.ATIVO = A.ATIVO and B.ID_EMPRESA = 2 and B.ID <> A.ID where A.ID_EMPRESA = 1"),
              40);
    EXPECT_EQ(value("select DESCRICAO from PLANO_CONTA where ID_EMPRESA = 1 and CONTA = '40'").toString(), "D'AGUA E LUZ");
    // Plano and the insert above give no DATA_ALT, so the date in the target rows doesn't come
    // from the columns they supplied.
    EXPECT_EQ(count("PLANO_CONTA where ID_EMPRESA = 1 and DATA_ALT is null"), 0);
    // The form was opened on an empty chart and isn't reopened, so it has to reload its list after
    // the dialog closes.
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 40);
}

TEST_F(PlanoContas, AFailedInsertLeavesTheChartEmpty)
{
    exec("delete from PLANO_CONTA");
    Plano(2, 40);
    exec("create exception E_TESTE_PLANO 'falha de teste'");
    // Only the insert of code 20 into company 1 fails, one of forty. The other 39 are valid, so an
    // empty target afterwards shows that the copy is undone as a whole.
    exec("create trigger TR_TESTE_PLANO for PLANO_CONTA before insert as begin "
         "if (new.ID_EMPRESA = 1 and new.CONTA = '20') then exception E_TESTE_PLANO; end");
    dialogs->answers = {IDYES};
    TfPlano_Conta_Clonar c;
    c.bbClonar->click();
    EXPECT_TRUE(dialogs->sawText("Script SQL Direta DM2")) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("PROCESSO FINALIZADO COM SUCESSO !!!"));
    EXPECT_EQ(count("PLANO_CONTA where ID_EMPRESA = 1"), 0);
    // Called directly, with source 2 and target 1, the copy passes the database error on to its
    // caller. Through the button the same error became a message instead.
    EXPECT_THROW(TfPlano_Conta_Clonar::ClonarContas(2, 1), EDatabaseError);
    EXPECT_EQ(count("PLANO_CONTA where ID_EMPRESA = 1"), 0);
}

TEST_F(PlanoContas, TheLookupSearchesTheCompanysChart)
{
    // This row of company 2 is bait for both searches below: its description also contains END,
    // and its ID is the one searched for last.
    exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (20, '9.99', 'VENDAS DA FILIAL', '+', 'A', 2)");
    TfConsultaPlanoContas c;
    c.show();
    EXPECT_EQ(c.windowTitle(), "Consulta de Plano de Contas");
    EXPECT_EQ(c.cbxCampos->currentText(), "Descrição");
    TClientDataSet* ds = DMClient2->cdsConsPlanoContas;
    EXPECT_EQ(ds->RecordCount(), 4);
    ds->First();
    EXPECT_EQ(ds->FieldByName("DESCRICAO").AsString(), "DESPESAS");
    // END occurs inside VENDAS, so the description is searched for a part of the text. One hit,
    // not two, shows that the company filter still applies.
    c.edtPesquisa->setText("END");
    c.bbLocalizar->click();
    EXPECT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), 5);
    // The first field in the list is the ID, and choosing it switches the comparison to equality:
    // searching for 6 has to find the account with that ID.
    c.cbxCampos->setCurrentIndex(0);
    EXPECT_EQ(c.cboxTipoConsulta->currentIndex(), int(tcIgual));
    c.edtPesquisa->setText("6");
    c.bbLocalizar->click();
    EXPECT_EQ(ds->FieldByName("DESCRICAO").AsString(), "DESPESAS");
    c.edtPesquisa->setText("20");
    // Earlier texts are cleared so that the message read next can only come from this search.
    dialogs->clear();
    c.bbLocalizar->click();
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado.");
}

TEST_F(PlanoContas, PostingsOfferOnlyAccountsOfTheirSign)
{
    struct Caso { const char* sinal; QStringList contas; };
    // RESULTADO stands in both lists, so it serves credits and debits alike. Company 1 has four
    // accounts but only three names appear here: the fourth is offered for neither sign.
    const Caso casos[] = {{"+", {"RESULTADO", "VENDAS"}}, {"-", {"DESPESAS", "RESULTADO"}}};
    for (const Caso& c : casos) {
        // The fragment carries its SQL together with the values for its placeholders. The sign
        // condition is appended before the ORDER BY, since a condition after it would not be valid
        // SQL.
        SqlFragment f(" and ID_EMPRESA = ? and ID > 0", {1});
        f.append(TDMClient2::CondicaoSinalPlanoConta(c.sinal));
        f.sql += " order by DESCRICAO";
        ASSERT_TRUE(DMClient2->LocalizaPlanoContas(f));
        QStringList l;
        TClientDataSet* ds = DMClient2->cdsConsPlanoContas;
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName("DESCRICAO").AsString();
        EXPECT_EQ(l, c.contas) << c.sinal;
    }
}

TEST_F(PlanoContas, AnAccountWithPostingsIsNotDeleted)
{
    Plano(1, 2);
    // Two accounts alike except for the posting below: the first must be kept, and the second
    // shows that deletion works when nothing refers to the account.
    const int usada = value("select ID from PLANO_CONTA where ID_EMPRESA = 1 and CONTA = '1'").toInt();
    const int livre = value("select ID from PLANO_CONTA where ID_EMPRESA = 1 and CONTA = '2'").toInt();
    exec("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO) "
         "values (77, 1, 0, ?, 'VENDA', 50, 0, 'C')",
         {usada});
    auto f = Abre();
    // Deletion works on the dataset's current row, so the row is located first. ASSERT stops the
    // test if it isn't found, before another account could be deleted.
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", usada));
    dialogs->answers = {IDYES};
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nEsta Conta não pode ser excluída, possui lançamentos em : Movimentos de Caixa.");
    EXPECT_EQ(value("select count(*) from PLANO_CONTA where ID = ?", {usada}).toInt(), 1);
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", livre));
    // The answer is scripted again for the second deletion, which asks its own question.
    dialogs->answers = {IDYES};
    f->ac_excluir->trigger();
    EXPECT_EQ(value("select count(*) from PLANO_CONTA where ID = ?", {livre}).toInt(), 0) << dialogs->texts().join('|').toStdString();
}

TEST_F(PlanoContas, PrintingListsTheChart)
{
    auto f = Abre();
    QStringList textos;
    // The preview is caught instead of shown, and its texts are copied out while the window
    // exists. `textos` is captured by reference and so must outlive the print action.
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) textos = p->document().texts();
        return int(QDialog::Accepted);
    };
    f->ac_imprimir->trigger();
    EXPECT_TRUE(textos.contains("Relação de Plano de Contas - Regime de Caixa"));
    EXPECT_TRUE(textos.contains("DESPESAS"));
}

}  // namespace

namespace {

// An account the settings post the company's receivables, payables or returned cheques on, or
// an anticipation's header is booked on, is not deleted either: the next posting would go to an
// account that no longer exists, the header would lose its account.
TEST_F(PlanoContas, AnAccountTheSettingsOrAnAnticipationNameIsNotDeleted)
{
    // Accounts 1 to 5 are each named in one place below; account 6 is named nowhere and is the one
    // that may go.
    Plano(1, 6);
    // The IDs are generated by the database, so each is looked up by its code.
    auto id = [&](const char* conta) {
        return value("select ID from PLANO_CONTA where ID_EMPRESA = 1 and CONTA = ?", {QString::fromLatin1(conta)}).toInt();
    };
    exec("update CONFIGURACOES_GERAIS set CONTA_RECEBER_ID_PLANO_CONTA = ?, CONTA_PAGAR_ID_PLANO_CONTA = ?, "
         "CHEQUE_DEV_PG_ID_PLANO_CONTA = ? where ID_EMPRESA = 1",
         {id("1"), id("2"), id("3")});
    exec("insert into BANCO (ID, CODIGO, NOME) values (1, 341, 'ITAU')");
    // The bank account is there only for the anticipation to refer to. Its own plan account is 0,
    // so it adds no reference to the accounts under test.
    exec("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, AGENCIA, NUM_CONTA, CORRENTISTA, ATIVA) "
         "values (11, 1, 1, 0, 'C', '0101', '12345', 'BUFFET', 'S')");
    exec("insert into ANTECIPACAO_RECEBIVEIS (ID_EMPRESA, ID_BANCO_CONTA, ID_PLANO_CONTA, DATA, ID_USUARIO, TIPO_RECEBIVEL, "
         "VALOR_BRUTO, VALOR_LIQUIDO) values (1, 11, ?, ?, 1, 'ANTECIPAÇÃO TITULO', 1000, 970)",
         {id("4"), kHoje});
    exec("insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (9001, 'CIDADE', 'SP', 'CIDADE')");
    exec("insert into FORNECEDOR (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_FORNECEDORTIPO, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, "
         "ID_MUNICIPIO, ID_PLANO_CONTA, ID_PAIS) values (77, 'FORNEC', 'FORNEC LTDA', 0, 'J', 0, 0, 9001, ?, 1)",
         {id("5")});
    auto f = Abre();
    const struct { const char* conta; const char* onde; } casos[] = {
        {"1", "Configurações Gerais (Contas a Receber)"},
        {"2", "Configurações Gerais (Contas a Pagar)"},
        {"3", "Configurações Gerais (Cheques Devolvidos)"},
        {"4", "Antecipações de Recebíveis"},
        {"5", "Fornecedores"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conta);
        const int conta = id(c.conta);
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", conta));
        dialogs->clear();
        dialogs->answers = {IDYES};
        f->ac_excluir->trigger();
        // The message has to name the place that holds the reference, so a check that merely
        // refused would not pass.
        EXPECT_EQ(dialogs->lastText(), QString("Atenção...\nEsta Conta não pode ser excluída, está indicada em : %1.").arg(QString::fromUtf8(c.onde)));
        EXPECT_EQ(value("select count(*) from PLANO_CONTA where ID = ?", {conta}).toInt(), 1);
    }
    const int livre = id("6");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", livre));
    dialogs->answers = {IDYES};
    f->ac_excluir->trigger();
    EXPECT_EQ(value("select count(*) from PLANO_CONTA where ID = ?", {livre}).toInt(), 0) << dialogs->texts().join('|').toStdString();
}

}  // namespace
