// The client import through its window: new clients by CPF or CNPJ, the reruns, the refused
// files and lines (nothing written), the encodings, and the imported client found by the lookup.
#include "tests/registrations/TabelasFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "data/SqlFragment.h"
#include "platform/Cp1252.h"
#include "registrations/uImportaClientes.h"

namespace {

// Feeds small text files to the client import window and checks the message it ends with and the
// rows left in CLIENTE. SetUp prepares what an imported client does not bring itself: its type,
// its salesperson, its identifier and a fallback municipality. Linha builds one client line,
// Arquivo writes the text to a new file, and Importa runs a fresh window over it. The generator
// starts at 100, so the tests can count imported clients as those with an ID above 100.
class ImportaClientes : public Tabelas {
protected:
    void SetUp() override
    {
        Tabelas::SetUp();
        ASSERT_TRUE(dir.isValid());
        Exec("UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (3, 'IMPORTADO') MATCHING (ID)");
        // Imported clients take their type from this setting, which is the 3 expected in the first
        // test.
        Exec("update CONFIGURACOES_GERAIS set CLIENTE_TIPO_PADRAO = 3 where ID_EMPRESA = 1");
        // The lowest active salesperson is 4: 2 is inactive, 7 comes after.
        Exec("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (2, 1, 'INATIVO', 4766, 'N') MATCHING (ID, ID_EMPRESA)");
        Exec("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (4, 1, 'CARLA', 4766, 'S') MATCHING (ID, ID_EMPRESA)");
        Exec("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (7, 1, 'PEDRO', 4766, 'S') MATCHING (ID, ID_EMPRESA)");
        Exec("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (40, 1, 4, 'REGIAO')");
        // The next identifier is 101, above client 50, which one test inserts by hand.
        Exec("SET GENERATOR GEN_CLIENTE_ID TO 100");
        // The municipality a client whose municipality is not found gets.
        Exec("UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (1, 'NAO INFORMADO', 'Não informado', 'SP') MATCHING (ID)");
        // Comes after the update above, because settings loaded earlier would not hold type 3.
        ConfigGerais::Carrega(1);
    }
    // Each call writes a new file (clientes1.txt, clientes2.txt and so on). The file is opened
    // without text mode, so line ends and encoded bytes reach the disk as given, and it is closed
    // when the function returns, before the import reads it.
    QString Arquivo(const QString& texto, bool cp1252 = false)
    {
        const QString p = dir.filePath(QStringLiteral("clientes%1.txt").arg(++n));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(cp1252 ? QStringToCp1252(texto) : texto.toUtf8());
        return p;
    }
    // The messages are cleared just before the click, so lastText belongs to this run. The kind of
    // file has to be chosen too; without it the button does nothing, as a test below shows.
    void Importa(const QString& arquivo)
    {
        TfrmImportaClientes f;
        f.edtArquivo->setText(arquivo);
        f.rbEmissorNFe->setChecked(true);
        dialogs->clear();
        f.btnImportar->click();
    }
    // Sixteen fields follow the "E", the number a client line must have. The state is SP in every
    // line built here, whatever municipality is passed.
    static QString Linha(const QString& tipo, const QString& doc, const QString& nome, const QString& municipio = QStringLiteral("SAO PAULO"))
    {
        return QStringLiteral("E|%1|%2|%3|ISENTO||RUA A|12|FUNDOS|CENTRO|x|%4|SP|01001000|x|x|(11)3333-4444|\r\n").arg(tipo, doc, nome, municipio);
    }
    QTemporaryDir dir;
    int n = 0;
};

TEST_F(ImportaClientes, TwoLinesOfOneCpfInsertOneClientThatTheLookupFinds)
{
    // Four lines follow the heading, but two clients are expected: the repeated CPF and the "X"
    // line are skipped without an error.
    const QString a = Arquivo("CLIENTE|3\r\n" + Linha("CPF", "52998224725", "MARIA SOUZA") + Linha("CPF", "52998224725", "MARIA DE NOVO")
                              + "X|linha ignorada\r\n" + Linha("CNPJ", "11222333000181", "LOJA BETA LTDA", "cidade nenhuma"));
    Importa(a);
    EXPECT_EQ(dialogs->lastText(), "Importação concluída com sucesso!") << Mensagens().toStdString();
    const auto r = Rows("select ID, NOME, RAZAO, PF_PJ, CPF, CNPJ, ID_MUNICIPIO, ID_MUNICIPIO_COBR, CEP, IE, FONE1, ID_CLIENTETIPO, "
                        "ID_VENDEDOR, ATIVO, ENDERECO, ENDERECONUM, COMPLEMENTO, BAIRRO, UF from CLIENTE where ID_EMPRESA = 1 order by ID");
    ASSERT_EQ(r.size(), 2u);
    // A null column may come back as a typed null, which does not equal a plain QVariant(). The
    // CNPJ is therefore checked as null in SQL, and position 5 of this copy is replaced before the
    // rows are compared.
    QVariantList primeiro = r[0];
    EXPECT_EQ(Count("CLIENTE where ID = 101 and CNPJ is null"), 1);
    primeiro[5] = QVariant();
    // The stored values are punctuated: 52998224725 becomes 529.982.247-25 and 01001000 becomes
    // 01.001-000. The name fills both NOME and RAZAO, and salesperson 4 is the lowest active one.
    EXPECT_EQ(primeiro, (QVariantList{101, "MARIA SOUZA", "MARIA SOUZA", "F", "529.982.247-25", QVariant(), 4766, 4766, "01.001-000", "ISENTO",
                                  "(11)3333-4444", 3, 4, "S", "RUA A", "12", "FUNDOS", "CENTRO", "SP"}));
    // The skipped line used no identifier, so the second client follows directly.
    EXPECT_EQ(r[1][0].toInt(), 102);
    EXPECT_EQ(r[1][3].toString(), "J");
    EXPECT_EQ(r[1][5].toString(), "11.222.333/0001-81");
    EXPECT_EQ(r[1][6].toInt(), 1);  // a municipality not found
    // The generator stays above what was imported.
    EXPECT_EQ(Value("select gen_id(GEN_CLIENTE_ID, 0) from RDB$DATABASE").toInt(), 102);
    // Found by the client search, which joins type and salesperson.
    EXPECT_TRUE(DMClient->LocalizaCliente(SqlFragment(" and C.ID_EMPRESA = ? and UPPER(C.NOME) like ?", {1, "%MARIA%"}), SqlFragment()));
    EXPECT_EQ(DMClient->cdsConsCliente->FieldByName("ID").AsInteger(), 101);

    // A rerun inserts nothing and still ends well.
    Importa(a);
    EXPECT_EQ(dialogs->lastText(), "Importação concluída com sucesso!");
    // Both documents are already in the table, so the count stays at 2.
    EXPECT_EQ(Count("CLIENTE where ID_EMPRESA = 1"), 2);
}

TEST_F(ImportaClientes, RefusedFilesAndLinesWriteNothing)
{
    struct Caso {
        QString conteudo;
        QString mensagem;
    };
    // The first two files hold no client line, and the third has the wrong heading. In the fourth
    // the second client has 15 fields, and the complete line before it must not be written either.
    const Caso casos[] = {
        {"CLIENTE|0\r\n", "Ocorreu um erro durante a importação!"},
        {"  CLIENTE|\n\nZ|nada\n", "Ocorreu um erro durante a importação!"},
        {"FORNECEDOR|\r\n" + Linha("CPF", "52998224725", "MARIA"), "Arquivo inválido!"},
        {"CLIENTE|\r\n" + Linha("CPF", "52998224725", "MARIA") + "E|CPF|11144477735|CURTA|IE||RUA|1|C|B|x|SAO PAULO|SP|01001000|x|x\r\n",
         "Atenção...\nA linha 3 do arquivo não tem os 16 campos do cliente. Nenhum cliente foi importado."},
    };
    for (const Caso& c : casos) {
        Importa(Arquivo(c.conteudo));
        EXPECT_EQ(dialogs->lastText(), c.mensagem);
        EXPECT_EQ(Count("CLIENTE where ID > 100"), 0) << c.mensagem.toStdString();
    }
    // No file named, or no kind chosen.
    TfrmImportaClientes f;
    // This window has neither a path nor a kind; the missing path is reported first.
    f.btnImportar->click();
    EXPECT_EQ(dialogs->lastText(), "Por Favor informe o caminho do arquivo!");
    dialogs->clear();
    // The file itself is valid, so the missing kind is the one thing that keeps the import from
    // running.
    f.edtArquivo->setText(Arquivo("CLIENTE|\r\n" + Linha("CPF", "52998224725", "MARIA")));
    f.btnImportar->click();
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(Count("CLIENTE where ID > 100"), 0);
}

TEST_F(ImportaClientes, AFailedInsertUndoesTheWholeImport)
{
    Exec("CREATE EXCEPTION E_TESTE 'cliente recusado'");
    // Makes the database refuse one client by name, so the failure happens in the middle of the
    // import, after MARIA has been inserted.
    Exec("CREATE TRIGGER TR_TESTE_CLIENTE FOR CLIENTE BEFORE INSERT AS BEGIN IF (NEW.NOME = 'FALHA') THEN EXCEPTION E_TESTE; END");
    Importa(Arquivo("CLIENTE|\r\n" + Linha("CPF", "52998224725", "MARIA") + Linha("CPF", "11144477735", "FALHA")));
    EXPECT_TRUE(dialogs->lastText().startsWith("Ocorreu um erro ao importar o cliente! Erro: ")) << Mensagens().toStdString();
    EXPECT_TRUE(dialogs->lastText().contains("cliente recusado"));
    EXPECT_TRUE(dialogs->lastText().contains("Linha 3"));
    // MARIA was accepted and must disappear with the failure: the inserts stand or fall together.
    EXPECT_EQ(Count("CLIENTE where ID > 100"), 0);
}

TEST_F(ImportaClientes, WithoutAnActiveSalespersonNothingIsRead)
{
    // Deactivates every salesperson of company 1, so there is none to give to an imported client.
    Exec("update VENDEDOR set ATIVO = 'N' where ID_EMPRESA = 1");
    Importa(Arquivo("CLIENTE|\r\n" + Linha("CPF", "52998224725", "MARIA")));
    EXPECT_TRUE(dialogs->lastText().contains("Nenhum Vendedor ativo")) << Mensagens().toStdString();
    EXPECT_EQ(Count("CLIENTE where ID > 100"), 0);
}

TEST_F(ImportaClientes, AWindows1252FileAndPunctuatedDocumentsAreReadAlike)
{
    Exec("UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (5000, 'SÃO JOSÉ', 'São José', 'SC') MATCHING (ID)");
    // Written as Windows-1252 with the CPF already punctuated and the town in lower case. The line
    // says SP while the town is in SC: a town of another state is accepted when the line's own
    // state has none of that name.
    Importa(Arquivo("CLIENTE|\r\n" + Linha("CPF", "529.982.247-25", "JOSÉ ARAÚJO", "são josé"), true));
    EXPECT_EQ(dialogs->lastText(), "Importação concluída com sucesso!") << Mensagens().toStdString();
    EXPECT_EQ(Rows("select NOME, CPF, ID_MUNICIPIO from CLIENTE where ID > 100"),
              (std::vector<QVariantList>{{"JOSÉ ARAÚJO", "529.982.247-25", 5000}}));
    // The same client in UTF-8 is already there.
    Importa(Arquivo("CLIENTE|\r\n" + Linha("CPF", "52998224725", "JOSÉ ARAÚJO")));
    // The second file has the CPF as bare digits, and it still counts as the same document.
    EXPECT_EQ(Count("CLIENTE where ID > 100"), 1);
}

TEST_F(ImportaClientes, TheMunicipalityIsTheOneOfTheLinesStateAndADocumentStoredBareIsKnown)
{
    // Two towns of one name; the lower identifier is in another state than the line's.
    Exec("UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (5100, 'BOM JESUS', 'Bom Jesus', 'PI') MATCHING (ID)");
    // Matching by name alone and taking the lowest identifier would give 5100; the state of the
    // line must lead to 5200.
    Exec("UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (5200, 'BOM JESUS', 'Bom Jesus', 'SP') MATCHING (ID)");
    // A client whose CPF was stored without its punctuation is the same person.
    Exec("INSERT INTO CLIENTE (ID, ID_EMPRESA, NOME, PF_PJ, CPF, ID_MUNICIPIO, ID_CLIENTETIPO, ID_VENDEDOR, ATIVO, DTNASCIMENTO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_PAIS, ID_DESCONTO_VIP) "
         "VALUES (50, 1, 'JA CADASTRADO', 'F', '11144477735', 4766, 3, 4, 'S', CURRENT_TIMESTAMP, 4766, 4766, 0, 0, 0, 1, 0)");
    // Three lines and two new clients: OUTRA VEZ has the CPF of client 50, stored there without
    // punctuation, and is skipped.
    Importa(Arquivo("CLIENTE|\r\n" + Linha("CPF", "52998224725", "MARIA", "Bom Jesus") + Linha("CPF", "111.444.777-35", "OUTRA VEZ")
                    + Linha("CPF", "39053344705", "JOAO", "SÃO PAULO")));
    EXPECT_EQ(dialogs->lastText(), "Importação concluída com sucesso!") << Mensagens().toStdString();
    // The accented name of a town stored without accents is the same town.
    EXPECT_EQ(Rows("select NOME, ID_MUNICIPIO from CLIENTE where ID > 100 order by ID"),
              (std::vector<QVariantList>{{"MARIA", 5200}, {"JOAO", 4766}}));
}

}  // namespace
