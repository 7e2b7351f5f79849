// The eight CRM lookup-table forms, driven through their actions.
#include "tests/messaging/CrmFixture.h"

#include "messaging/uCad_CRM_Canal_Contato.h"
#include "messaging/uCad_CRM_Formacao.h"
#include "messaging/uCad_CRM_Grau_Escolar.h"
#include "messaging/uCad_CRM_Grau_Parentesco.h"
#include "messaging/uCad_CRM_Ocupacao.h"
#include "messaging/uCad_CRM_Ramo_Atividade.h"
#include "messaging/uCad_CRM_Ramo_Atuacao.h"
#include "messaging/uCad_CRM_Rede_Social.h"
#include "platform/Clock.h"
#include "shell/base/DBControls.h"

#include <QAction>

namespace {

// Drives the eight lookup forms through their common base type, with one table entry holding what
// differs: the database table, its text column, whether an empty text is refused, and how to
// create the form. The tests walk this table or pick an entry by position, open the form with
// Abre, trigger its actions and count or read rows over the fixture's second connection. The forms
// work on datasets shared through the data module, so a form is closed before the next one opens.
struct FormCRM {
    const char* tabela;
    const char* coluna;
    bool exigeDescricao;
    std::function<TfCad_CRM_Base*()> cria;
};

// The order matters: the kinship test takes entry 1, and the deletion test names entries 0 to 6 by
// number. CRM_REDE_SOCIAL is the only one whose text column is not DESCRICAO.
const FormCRM kForms[] = {
    {"CRM_CANAL_CONTATO", "DESCRICAO", false, [] { return new TfCad_CRM_Canal_Contato; }},
    {"CRM_GRAU_PARENTESCO", "DESCRICAO", true, [] { return new TfCad_CRM_Grau_Parentesco; }},
    {"CRM_GRAU_ESCOLAR", "DESCRICAO", true, [] { return new TfCad_CRM_Grau_Escolar; }},
    {"CRM_FORMACAO", "DESCRICAO", false, [] { return new TfCad_CRM_Formacao; }},
    {"CRM_OCUPACAO", "DESCRICAO", true, [] { return new TfCad_CRM_Ocupacao; }},
    {"CRM_RAMO_ATIVIDADE", "DESCRICAO", false, [] { return new TfCad_CRM_Ramo_Atividade; }},
    {"CRM_RAMO_ATUACAO", "DESCRICAO", false, [] { return new TfCad_CRM_Ramo_Atuacao; }},
    {"CRM_REDE_SOCIAL", "REDE_SOCIAL", false, [] { return new TfCad_CRM_Rede_Social; }},
};

class CadCRM : public Crm {
protected:
    // The factory returns a bare pointer; it is taken over at once, so the form is destroyed when
    // the caller's pointer goes.
    std::unique_ptr<TfCad_CRM_Base> Abre(const FormCRM& d)
    {
        std::unique_ptr<TfCad_CRM_Base> f(d.cria());
        f->resize(1200, 640);
        f->show();
        QApplication::processEvents();
        return f;
    }
};

TEST_F(CadCRM, AnEmptyDescriptionIsRefusedOnThreeFormsAndSavedOnFive)
{
    for (const FormCRM& d : kForms) {
        SCOPED_TRACE(d.tabela);
        const QString tabela = QString::fromLatin1(d.tabela);
        // Another part of the program left a filter on the shared dataset: the form shows every row.
        Exec(QStringLiteral("insert into %1 (ID, %2) values (50, 'PRIMEIRO')").arg(tabela, QLatin1String(d.coluna)));
        // Builds the dataset name from the table name: CRM_CANAL_CONTATO loses its first four
        // characters, each part gets one capital, and the result is cdsCRM_Canal_Contato.
        TClientDataSet* ds = CRMClient()->DataSet(QStringLiteral("cds") + [&] {
            QString n = QStringLiteral("CRM");
            for (const QString& p : tabela.mid(4).split('_')) n += '_' + p.left(1) + p.mid(1).toLower();
            return n;
        }());
        ASSERT_NE(ds, nullptr);
        ds->SetFiltered(true);
        auto f = Abre(d);
        EXPECT_FALSE(ds->Filtered());
        // Counted after the row above went in, so it includes that row and, for the channels, the
        // two seeded by the fixture.
        const int antes = Value(QStringLiteral("select count(*) from %1").arg(tabela)).toInt();
        f->ac_incluir->trigger();
        f->edtDescricao->setText(QString());
        dialogs->clear();
        f->ac_salvar->trigger();
        if (d.exigeDescricao) {
            EXPECT_EQ(dialogs->lastText(), QString::fromUtf8("Atenção...\nO Campo descrição deve ser preenchido."));
            EXPECT_EQ(Value(QStringLiteral("select count(*) from %1").arg(tabela)).toInt(), antes);
            // A description of blanks passes the check as typed.
            f->edtDescricao->setText(QStringLiteral("   "));
            dialogs->clear();
            f->ac_salvar->trigger();
        }
        // One new row in both cases: the first save made it on the five forms without the check,
        // and only the second save on the three that refuse an empty text.
        EXPECT_EQ(Value(QStringLiteral("select count(*) from %1").arg(tabela)).toInt(), antes + 1) << Mensagens().toStdString();
        // An empty text, blanks and NULL all count as empty here, so one condition serves both
        // kinds of form.
        EXPECT_EQ(Value(QStringLiteral("select count(*) from %1 where ID <> 50 and coalesce(trim(%2), '') = ''").arg(tabela, QLatin1String(d.coluna))).toInt(), 1);
    }
}

TEST_F(CadCRM, KinshipSaveRefreshesItsChangeDateAndCancelKeepsIt)
{
    // An old date with its own hour, so that a rewritten DATA_ALT cannot be mistaken for the
    // stored one.
    Exec("insert into CRM_GRAU_PARENTESCO (ID, DESCRICAO, DATA_ALT) values (5, 'TIA', '2025-01-02 03:04:05')");
    auto f = Abre(kForms[1]);
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 5));
    // Set before the cancelled edit as well: had cancelling written the record, DATA_ALT would
    // show this moment.
    Clock::SetFixed(QDateTime(QDate(2026, 5, 14), QTime(10, 20, 30)));
    f->ac_alterar->trigger();
    f->edtDescricao->setText("TIA AVO");
    f->ac_cancelar->trigger();
    EXPECT_EQ(Value("select DATA_ALT from CRM_GRAU_PARENTESCO where ID = 5").toDateTime(), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(Value("select DESCRICAO from CRM_GRAU_PARENTESCO where ID = 5").toString(), "TIA");
    // Finds the record again, so that the second edit does not depend on where cancelling left the
    // cursor.
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 5));
    f->ac_alterar->trigger();
    f->edtDescricao->setText("TIA AVO");
    f->ac_salvar->trigger();
    // This fixture has no TearDown of its own to release the clock, so the test does it once the
    // save is done.
    Clock::SetFixed(QDateTime());
    EXPECT_EQ(Value("select DATA_ALT from CRM_GRAU_PARENTESCO where ID = 5").toDateTime(), QDateTime(QDate(2026, 5, 14), QTime(10, 20, 30)))
        << Mensagens().toStdString();
    EXPECT_EQ(Value("select DESCRICAO from CRM_GRAU_PARENTESCO where ID = 5").toString(), "TIA AVO");
}

// An entry that a client, supplier, honoree or follow-up record still names is not deleted
// (the record would be left naming nothing); one nobody names is.
TEST_F(CadCRM, AnEntryInUseIsNotDeletedAndAFreeOneIs)
{
    // Supplier 50 is what the supplier statements below refer to; the fixture itself seeds only
    // the client.
    Exec("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, PF_PJ, ID_RAMO_ATIVIDADE, "
         "ID_RAMO_ATUACAO, ID_PAIS, ID_PLANO_CONTA) values (50, 0, 'DOCES FINOS', 'DOCES FINOS LTDA', 9001, 'J', 0, 0, 1, 0)");
    struct Uso {
        // Position in kForms of the form whose entry is used.
        int form;
        const char* usa;  // the statement that makes entry 60 used
    };
    // Channels come twice because client and supplier follow-ups must each protect the entry on
    // their own. The clean-up at the end of each round keeps the first case's record from holding
    // channel 60 during the second.
    const Uso usos[] = {
        {0, "insert into CLIENTE_ACOMPANHAR (ID, ID_CLIENTE, ID_EMPRESA, ID_USUARIO, ID_CANAL, CONTATO, DATA) values (1, 300, 1, 2, 60, 'X', '2026-04-02')"},
        {0, "insert into FORNECEDOR_ACOMPANHAR (ID, ID_FORNECEDOR, ID_EMPRESA, ID_USUARIO, ID_CANAL, CONTATO, DATA) values (1, 50, 1, 2, 60, 'X', '2026-04-02')"},
        {1, "insert into BUFFET_INF_HOMENAGEADOS (ID, ID_EMPRESA, ID_BUFFET_INF_PEDIDO, ID_CLIENTE, ID_PARENTESCO, NOME) values (1, 1, 1, 300, 60, 'LUCAS')"},
        {2, "update CLIENTE set ID_GRAU_ESCOLAR = 60 where ID = 300"},
        {3, "update CLIENTE set ID_FORMACAO = 60 where ID = 300"},
        {4, "update CLIENTE set ID_OCUPACAO = 60 where ID = 300"},
        {5, "update FORNECEDOR set ID_RAMO_ATIVIDADE = 60 where ID = 50"},
        {6, "update FORNECEDOR set ID_RAMO_ATUACAO = 60 where ID = 50"},
    };
    for (const Uso& u : usos) {
        const FormCRM& d = kForms[u.form];
        SCOPED_TRACE(u.usa);
        const QString tabela = QString::fromLatin1(d.tabela), coluna = QString::fromLatin1(d.coluna);
        // Entry 60 survives its round, since its deletion is refused, so a plain insert would
        // clash when the channel table comes up again.
        Exec(QStringLiteral("update or insert into %1 (ID, %2) values (60, 'USADO') matching (ID)").arg(tabela, coluna));
        Exec(QStringLiteral("update or insert into %1 (ID, %2) values (61, 'LIVRE') matching (ID)").arg(tabela, coluna));
        Exec(QString::fromLatin1(u.usa));
        auto f = Abre(d);
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", 60));
        dialogs->clear();
        f->ac_excluir->trigger();
        EXPECT_EQ(Value(QStringLiteral("select count(*) from %1 where ID = 60").arg(tabela)).toInt(), 1);
        // The row still being there is not enough: the operator must see the refusal and must not
        // be told of a success.
        EXPECT_FALSE(dialogs->sawText(QStringLiteral("Registro excluido com sucesso."))) << Mensagens().toStdString();
        EXPECT_TRUE(dialogs->sawText(QStringLiteral("não pode ser excluído"))) << Mensagens().toStdString();
        // Entry 61 is the counter-check: a form that refused every deletion would pass the first
        // half and fail here.
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", 61));
        dialogs->clear();
        f->ac_excluir->trigger();
        EXPECT_EQ(Value(QStringLiteral("select count(*) from %1 where ID = 61").arg(tabela)).toInt(), 0) << Mensagens().toStdString();
        // Closes the form before its rows are changed by plain SQL, and before the next round
        // opens another.
        f.reset();
        // Free the entry for the next use of the same table.
        Exec("delete from CLIENTE_ACOMPANHAR");
        Exec("delete from FORNECEDOR_ACOMPANHAR");
        Exec("delete from BUFFET_INF_HOMENAGEADOS");
        // Back to 0, the value the client was seeded with, so that nothing names entry 60 any
        // more.
        Exec("update CLIENTE set ID_GRAU_ESCOLAR = 0, ID_FORMACAO = 0, ID_OCUPACAO = 0");
        Exec("update FORNECEDOR set ID_RAMO_ATIVIDADE = 0, ID_RAMO_ATUACAO = 0");
    }
}

}  // namespace
