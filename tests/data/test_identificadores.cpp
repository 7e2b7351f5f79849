// Row identifiers from the generators: the settings' name mapping, consecutive numbers, a
// missing generator that advances nothing, a number given back that no other station gets,
// and the current value read without advancing it.
#include <gtest/gtest.h>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

class Identificadores : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDatabase>(TestDatabase::Where::Embedded, TestDatabase::Layout::Current);
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
    }
    int atual(const char* gerador) { return DMClient->Obter_ID_GenId(QString::fromLatin1(gerador)); }
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
};

TEST_F(Identificadores, GeneratorsHandOutEachNumberOnceAndAMissingOneAdvancesNothing)
{
    const int antes = atual("GEN_CONFIGURACOES_GERAIS_ID");
    EXPECT_EQ(atual("GEN_CONFIGURACOES_GERAIS_ID"), antes);  // read twice, not advanced
    EXPECT_EQ(DMServer->GenID("ConfiguracoesGerais"), antes + 1);
    EXPECT_EQ(DMServer->GenID("Configuracoes_Gerais"), antes + 2);
    EXPECT_EQ(atual("GEN_CONFIGURACOES_GERAIS_ID"), antes + 2);

    const int cliente = atual("GEN_CLIENTE_ID");
    EXPECT_THROW(DMServer->GenID("TABELA_QUE_NAO_HA"), EKorva);
    EXPECT_EQ(atual("GEN_CLIENTE_ID"), cliente);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();

    // A generator that is not there, or a text that is no generator's name: 0 and the message.
    for (const char* nome : {"GEN_QUE_NAO_HA", "GEN_CLIENTE_ID,1) from rdb$database --"}) {
        SCOPED_TRACE(nome);
        dialogs->clear();
        EXPECT_EQ(atual(nome), 0);
        EXPECT_TRUE(dialogs->sawText("Erro SQL \"Script - Obeter GenID\":"));
    }
    EXPECT_EQ(atual("GEN_CLIENTE_ID"), cliente);

    // A number given back by a cancelled insert comes to this station's next row only: the
    // generator does not step back, so no other station draws it again.
    const int n = DMServer->GenID("CLIENTE");
    EXPECT_TRUE(DMServer->RetIDSeUltimo("CLIENTE", n));
    EXPECT_EQ(atual("GEN_CLIENTE_ID"), n);
    EXPECT_EQ(DMServer->GenID("CLIENTE"), n);
    EXPECT_EQ(DMServer->GenID("CLIENTE"), n + 1);
    // A number this station never drew is not taken back.
    EXPECT_FALSE(DMServer->RetIDSeUltimo("CLIENTE", n + 50));
    EXPECT_EQ(DMServer->GenID("CLIENTE"), n + 2);
}

}  // namespace
