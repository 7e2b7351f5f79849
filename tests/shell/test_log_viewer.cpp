// The audit-log viewer on a new database: the period limits, the column searches,
// the action filter, and never a row of another company.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>
#include <set>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uLog.h"
#include "tests/support/NewDatabaseFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

const QDate kDia(2026, 5, 14);

class LogViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormBaseHooks::Reset();
        FormBaseHooks::IniciaEspera() = [] {};
        FormBaseHooks::TerminaEspera() = [] {};
        Clock::SetFixed(QDateTime(kDia, QTime(15, 0)));
        db = std::make_unique<TestDatabase>();
        QFile::remove(db->location());
        // A database of the current layout, copied from the run's template.
        ASSERT_TRUE(QFile::copy(korva::test::TemplateMainFile(), db->location()));
        QFile(db->location()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        exec("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) values (7, 1, 'JOAO SILVA', 'JOAO', 'x', current_date)");
        exec("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) values (8, 1, 'MARIA SOUZA', 'MARIA', 'x', current_date)");
        // id, company, user, action, table, when, changed fields, address
        addLog(1, 1, 7, "I", "CLIENTE", QDateTime(kDia, QTime(0, 0, 30)), "ID Inseridos: ID:1", "10.0.0.5");
        addLog(2, 1, 7, "U", "CLIENTE", QDateTime(kDia, QTime(0, 1, 1)), "Campo Alterados: | NOME:\"ANA\"", "10.0.0.5");
        addLog(3, 1, 8, "D", "PRODUTO", QDateTime(kDia, QTime(12, 0)), "ID:4 | DESCRICAO:BOLO | ", "192.168.1.20");
        addLog(4, 1, 8, "U", "CADCLI ", QDateTime(kDia, QTime(13, 0)), "Campo Alterados: | CIDADE:\"JUNDIAI\"", "192.168.1.20");
        addLog(5, 1, 7, "B", "Não Movimentou o Caixa", QDateTime(kDia, QTime(23, 59, 59)), "", "10.0.0.5");
        addLog(6, 1, 7, "I", "CLIENTE", QDateTime(kDia.addDays(1), QTime(0, 0, 0)), "ID Inseridos: ID:2", "10.0.0.5");
        addLog(7, 2, 7, "U", "CLIENTE", QDateTime(kDia, QTime(12, 0)), "Campo Alterados: | NOME:\"ANA\"", "10.0.0.5");
        addLog(8, 2, 8, "I", "CADCLI ", QDateTime(kDia, QTime(13, 0)), "ID Inseridos: ID:9", "192.168.1.20");
    }
    void TearDown() override
    {
        form.reset();
        Clock::SetFixed(QDateTime());
        FormBaseHooks::Reset();
    }
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    void addLog(int id, int empresa, int usuario, const char* acao, const QString& tabela, const QDateTime& quando,
                const QString& campos, const char* ip)
    {
        exec("insert into LOG (ID, ID_EMPRESA, ID_USUARIO, ACAO, TABELA, DATAHORA, CAMPOS, IP, SERIEHD) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {id, empresa, usuario, QString::fromLatin1(acao), tabela, quando, campos, QString::fromLatin1(ip), QStringLiteral("1A2B3C4D")});
    }
    TfLog& Show()
    {
        form = std::make_unique<TfLog>();
        form->show();
        return *form;
    }
    // The identifiers in the grid's dataset, in its order.
    std::vector<int> ids()
    {
        std::vector<int> out;
        TClientDataSet& ds = *DMClient->cdsLog;
        if (!ds.Active()) return out;
        ds.First();
        while (!ds.Eof()) {
            out.push_back(ds.FieldByName("ID").AsInteger());
            ds.Next();
        }
        return out;
    }
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TfLog> form;
};

TEST_F(LogViewer, OpensEmptyWithTodayAndItsDefaults)
{
    TfLog& f = Show();
    EXPECT_EQ(f.windowTitle(), "Log do Sistema");
    EXPECT_TRUE(ids().empty());
    EXPECT_EQ(f.edtDataInicial->date(), kDia);
    EXPECT_EQ(f.edtDataFinal->date(), kDia);
    EXPECT_TRUE(f.rbPeriodo->isChecked());
    EXPECT_EQ(f.cbxCampos->currentText(), "Nome da Tabela");
    EXPECT_EQ(f.cbxCampos->count(), 4);
    EXPECT_EQ(f.cboxTipoConsulta->currentText(), "que contenha a(s) palavra(s)");
    EXPECT_EQ(f.cbxAcao->currentText(), "Nenhum");
    EXPECT_FALSE(f.ac_incluir->isVisible());
    EXPECT_FALSE(f.ac_alterar->isVisible());
    EXPECT_FALSE(f.ac_excluir->isVisible());
    EXPECT_FALSE(f.ac_salvar->isVisible());
    EXPECT_FALSE(f.ac_cancelar->isVisible());
    // Period mode shows the dates and hides the column search.
    EXPECT_TRUE(f.edtDataInicial->isVisible());
    EXPECT_FALSE(f.edtPesquisa->isVisible());
    f.rbCampos->click();
    EXPECT_FALSE(f.edtDataInicial->isVisible());
    EXPECT_TRUE(f.edtPesquisa->isVisible());
}

TEST_F(LogViewer, PeriodRunsOverWholeDaysNewestFirst)
{
    TfLog& f = Show();
    f.bbLocalizar->click();
    // From 00:00:00 to the day's last second (00:00:30 and 23:59:59 included); the next day's
    // midnight and the other company never show.
    EXPECT_EQ(ids(), (std::vector<int>{5, 4, 3, 2, 1}));
    TClientDataSet& ds = *DMClient->cdsLog;
    ASSERT_TRUE(ds.Locate("ID", 2));
    EXPECT_EQ(ds.FieldByName("NOMEUSUARIO").AsString(), "JOAO SILVA");
    EXPECT_EQ(ds.FieldByName("xAcao").AsString(), "Update/Alterar");
    // The detail page shows the letter with its text and the changed fields.
    EXPECT_EQ(f.edtAcao->text(), "U - Update/Alterar");
    EXPECT_EQ(f.memCampos->toPlainText(), "Campo Alterados: | NOME:\"ANA\"");
    ASSERT_TRUE(ds.Locate("ID", 3));
    EXPECT_EQ(ds.FieldByName("xAcao").AsString(), "Delete/Excluir");
    ASSERT_TRUE(ds.Locate("ID", 5));
    EXPECT_EQ(ds.FieldByName("xAcao").AsString(), "");  // "B" has no text
    EXPECT_TRUE(dialogs->shown.empty());

    // Two days, and the action filter.
    f.edtDataFinal->setDate(kDia.addDays(1));
    f.cbxAcao->setCurrentIndex(1);  // I-Insert/Inserir
    f.bbLocalizar->click();
    EXPECT_EQ(ids(), (std::vector<int>{6, 1}));
    f.cbxAcao->setCurrentIndex(2);  // U
    f.bbLocalizar->click();
    EXPECT_EQ(ids(), (std::vector<int>{4, 2}));
}

TEST_F(LogViewer, StartAfterEndIsRefusedWithoutAQuery)
{
    TfLog& f = Show();
    f.bbLocalizar->click();
    ASSERT_EQ(ids().size(), 5u);
    f.edtDataInicial->setDate(kDia.addDays(1));
    f.bbLocalizar->click();
    EXPECT_EQ(dialogs->lastText(), "A data inicial deve ser menor ou igual a data final.");
    EXPECT_EQ(ids().size(), 5u);  // the grid keeps its rows
}

TEST_F(LogViewer, ColumnSearchesFindByTableUserAddressAndChangedFields)
{
    struct Caso { int campo; int tipo; const char* texto; int acao; std::vector<int> esperado; };
    // campo: 0 table, 1 address, 2 user, 3 changed fields; tipo: 0 equal, 1 contains, 2 begins with
    // Every day: row 6 (the next day) is found too.
    const Caso casos[] = {
        {0, 0, "cliente", 0, {6, 2, 1}},
        {0, 1, "CLI", 0, {6, 4, 2, 1}},
        {0, 2, "CLI", 0, {6, 2, 1}},    // "CLIENTE", not "CADCLI "
        {0, 2, "cad", 0, {4}},
        {0, 2, "%LI", 0, {}},           // a typed wildcard is matched as itself
        {2, 2, "MARIA", 0, {4, 3}},
        {3, 1, "NOME", 0, {2}},
        {3, 1, "cidade", 0, {4}},
        {2, 0, "maria souza", 0, {4, 3}},
        {2, 1, "JOAO", 0, {6, 5, 2, 1}},
        {1, 1, "192.168", 0, {4, 3}},
        {1, 1, "192.168", 3, {3}},     // with the action D
        {0, 1, "inexistente", 0, {}},
    };
    TfLog& f = Show();
    f.rbCampos->click();
    for (const Caso& c : casos) {
        f.cbxCampos->setCurrentIndex(c.campo);
        f.cboxTipoConsulta->setCurrentIndex(c.tipo);
        f.edtPesquisa->setText(QString::fromUtf8(c.texto));
        f.cbxAcao->setCurrentIndex(c.acao);
        f.bbLocalizar->click();
        EXPECT_EQ(ids(), c.esperado) << c.campo << "/" << c.tipo << "/" << c.texto;
    }
    // Column mode has no dates on the screen: the period's dates, whatever they hold (here a
    // start after the end), do not narrow it.
    f.edtDataInicial->setDate(kDia.addDays(2));
    f.cbxCampos->setCurrentIndex(0);
    f.cboxTipoConsulta->setCurrentIndex(1);
    f.edtPesquisa->setText("CLI");
    f.cbxAcao->setCurrentIndex(0);
    f.bbLocalizar->click();
    EXPECT_EQ(ids(), (std::vector<int>{6, 4, 2, 1}));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(LogViewer, ASearchTextIsAValueNotSql)
{
    TfLog& f = Show();
    f.rbCampos->click();
    f.cboxTipoConsulta->setCurrentIndex(1);
    f.edtPesquisa->setText("' or 1=1 or L.TABELA like '");
    f.bbLocalizar->click();
    EXPECT_TRUE(ids().empty());
    EXPECT_TRUE(dialogs->shown.empty());
}

} // namespace
