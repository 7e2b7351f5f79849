// The version record: one row per installed version, and the start-up upgrade its mark asks for.
#include "tests/support/Catalogue.h"
#include "tests/support/NewDatabaseFixture.h"
#include "tests/support/ScriptedDialogs.h"

#include "data/upgrade/uVersao.h"
#include "platform/Exceptions.h"

using namespace korva::test;

class VersionRecord : public NewDatabaseTest {};

TEST_F(VersionRecord, InstallingTheSameVersionTwiceKeepsOneRow)
{
    ScopedScriptedDialogs dialogs;
    SalvarVersaoAtual(db, "KORVA_Eventos", "2.0.0.8", "S");
    // Module and version together identify a row. The second call repeats the first pair and adds
    // nothing, the third brings a new version, which makes two rows.
    SalvarVersaoAtual(db, "KORVA_Eventos", "2.0.0.8", "N");
    SalvarVersaoAtual(db, "KORVA_Eventos", "2.0.0.9", "N");
    EXPECT_EQ(ScalarQuery(db, "SELECT COUNT(*) FROM VERSAO").toInt(), 2);
    VersaoRegistro row;
    ASSERT_TRUE(SelecionaVersaoDB(db, "KORVA_Eventos", "2.0.0.8", &row));
    EXPECT_GT(row.ID, 0); // from the table's generator
    // The row still asks for the upgrade although the second save passed "N": saving again does
    // not cancel a pending request.
    EXPECT_TRUE(row.pedeReestrutura());
    EXPECT_FALSE(SelecionaVersaoDB(db, "KORVA_Lotes", "2.0.0.8"));
    // Texts are bound, never written into the statement.
    EXPECT_FALSE(SelecionaVersaoDB(db, "x' OR '1'='1", "2.0.0.8"));
    // A search that finds nothing is an ordinary answer and shows no message.
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST(VersionMark, BlanksAroundTheMarkDoNotMatter)
{
    auto marked = [](const char* mark) {
        VersaoRegistro row;
        row.REESTRUTURA = QString::fromLatin1(mark);
        return row.pedeReestrutura();
    };
    // Blanks are trimmed on both sides, which also covers a mark padded by a fixed-width column.
    for (const char* mark : {"S", " S ", "S   "}) EXPECT_TRUE(marked(mark)) << mark;
    // After trimming, the whole text must equal a capital S, so "s" and "SS" do not count, and an
    // empty mark asks for nothing.
    for (const char* mark : {"N", "", "s", "SS"}) EXPECT_FALSE(marked(mark)) << mark;
}

TEST_F(VersionRecord, AMarkedRowRunsTheUpgradeOnceAndClearsTheMark)
{
    ScopedScriptedDialogs dialogs;
    Exec(db, "INSERT INTO VERSAO (MODULO, VERSAO, REESTRUTURA) VALUES ('KORVA_Eventos', '2.0.0.8', 'S')");
    int windows = 0;
    QString waitText;
    WaitWindowFactory wait = [&](const QString& text) {
        ++windows;
        waitText = text;
        // The caller holds the window through this pointer. Here it carries no object and its
        // deleter does nothing, because only the calls are counted.
        return std::shared_ptr<void>(nullptr, [](void*) {});
    };
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    EXPECT_TRUE(VerificaReestruturaNaPartida(upgrade, db, "KORVA_Eventos", "2.0.0.8", wait));
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(waitText, "Aguarde... Reestruturando Banco de Dados.");
    EXPECT_EQ(dialogs->lastText(), "Estrutura alterada com sucesso.");
    // TRIM removes any padding from the column before the comparison.
    EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(REESTRUTURA) FROM VERSAO").toString(), "N");
    // The next start finds nothing to do.
    dialogs->clear();
    EXPECT_FALSE(VerificaReestruturaNaPartida(upgrade, db, "KORVA_Eventos", "2.0.0.8", wait));
    // Still 1: the mark is read before a wait window is opened, so an ordinary start shows none.
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(VersionRecord, AFailedUpgradeKeepsTheMarkAndSaysWhatFailed)
{
    ScopedScriptedDialogs dialogs;
    Exec(db, "INSERT INTO VERSAO (MODULO, VERSAO, REESTRUTURA) VALUES ('KORVA_Eventos', '2.0.0.8', 'S')");
    // A child stored twice under the same number: the children's key, lost, cannot be made again.
    ASSERT_TRUE(Exec(db, "ALTER TABLE CLIENTEFILHOS DROP CONSTRAINT PKCLIENTEFILHOS"));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(Exec(db, "INSERT INTO CLIENTEFILHOS (ID, ID_CLIENTE, ID_EMPRESA, NOME) VALUES (1, 0, 1, 'Lucas')"));
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    // The wait window argument may be left out. The failure leaves as EAbort after the message has
    // been shown.
    EXPECT_THROW(VerificaReestruturaNaPartida(upgrade, db, "KORVA_Eventos", "2.0.0.8"), EAbort);
    EXPECT_TRUE(dialogs->lastText().startsWith("Ocorreu um erro rodar o reestrutura! Erro: "));
    EXPECT_TRUE(dialogs->sawText("Passo 38 (ReestruturarClienteAcompanhar)")) << dialogs->lastText().toStdString();
    EXPECT_FALSE(dialogs->sawText("Estrutura alterada com sucesso."));
    // The mark is cleared only after success, so the next start will try the upgrade again.
    EXPECT_EQ(ScalarQuery(db, "SELECT TRIM(REESTRUTURA) FROM VERSAO").toString(), "S");
}

TEST_F(VersionRecord, AnUnreadableVersionTableShowsTheSqlErrorAndAsksForNothing)
{
    ScopedScriptedDialogs dialogs;
    Exec(db, "DROP TABLE VERSAO");
    TReestruturaDB upgrade(db, dbnfe, TemplateUpgradeSettings());
    // An unreadable table counts as no request: the error is shown, false comes back and nothing
    // is thrown.
    EXPECT_FALSE(VerificaReestruturaNaPartida(upgrade, db, "KORVA_Eventos", "2.0.0.8"));
    EXPECT_TRUE(dialogs->sawText("Versão")) << dialogs->lastText().toStdString();
}
