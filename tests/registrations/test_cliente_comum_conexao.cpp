// The client search of the client forms when the database's attachment is gone: one message that
// says so, not a second one saying that nothing was found over a list that could not be read; the
// next search, on a new attachment, finds the clients.
#include "tests/registrations/ClienteBuffetFixture.h"

#include <QSqlError>
#include <QSqlQuery>

#include "registrations/ClienteComum.h"

namespace {

class BuscaSemConexao : public ClientesBuffet {};

TEST_F(BuscaSemConexao, ASearchThatLostItsAttachmentSaysSoOnceAndTheNextOneFinds)
{
    Cliente({.id = 101, .nome = QStringLiteral("MARIA DAS FESTAS")});
    const SqlFragment condicao(QStringLiteral(" and C.ID_EMPRESA = ?"), {1});
    const SqlFragment ordem(QStringLiteral(" order by C.NOME"));
    ASSERT_TRUE(cliente_comum::Localiza(condicao, ordem, 0, nullptr));
    // The program's attachment is ended on the database's side, as a server that stops ends it.
    QSqlQuery id(DMServer->Conexao());
    ASSERT_TRUE(id.exec("select CURRENT_CONNECTION from RDB$DATABASE") && id.next());
    const qlonglong anexo = id.value(0).toLongLong();
    id = QSqlQuery();
    QSqlQuery fim(db->OpenSecondConnection("encerra"));
    ASSERT_TRUE(fim.exec(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = %1").arg(anexo)))
        << fim.lastError().text().toStdString();
    dialogs->clear();

    EXPECT_FALSE(cliente_comum::Localiza(condicao, ordem, 0, nullptr));
    const QStringList avisos = dialogs->avisos();
    ASSERT_EQ(avisos.size(), 1) << avisos.join(" | ").toStdString();
    EXPECT_TRUE(avisos[0].startsWith("Atenção...\nA conexão com o banco de dados")) << avisos[0].toStdString();
    EXPECT_FALSE(avisos[0].contains("Nenhum registro foi localizado."));

    dialogs->clear();
    EXPECT_TRUE(cliente_comum::Localiza(condicao, ordem, 0, nullptr));
    EXPECT_EQ(DMClient->cdsConsCliente->FieldByName("NOME").AsString(), "MARIA DAS FESTAS");
    EXPECT_TRUE(dialogs->avisos().isEmpty()) << dialogs->avisos().join(" | ").toStdString();
}

}  // namespace
