// The municipality download from the reference database (a local MariaDB of the tests).
#include "tests/messaging/CrmFixture.h"

#include "messaging/uIntegraWeb_Korva_Municipios.h"
#include "tests/support/MariaDbServer.h"
#include "tests/support/TestPython.h"

#include <QHeaderView>
#include <QProcess>
#include <QSet>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QRegularExpression>
#include <QTest>
#include "data/ReferenceDatabase.h"

namespace {

// Gives each test a reference server whose MUNICIPIO_KORVA table has been rebuilt with eight rows,
// and a dbxconnections.ini in the local database's folder that leads the program to it. A test
// opens the window with Abre and searches with Achados; the hits land in DMClient's
// sdsMunicipio_KORVA_Web, and the row its cursor stands on is the one Integrar copies to the local
// MUNICIPIO, which Value and Rows then read. Settings that the window checks on opening must be
// changed before Abre.
class Municipios : public Crm {
protected:
    void SetUp() override
    {
        Crm::SetUp();
        // A skip or a fatal failure in SetUp keeps the test body from running, so the tests below
        // may use ref without checking it.
        if (!MariaDbServer::Installed()) GTEST_SKIP() << "mariadbd is not installed";
        QString why;
        ref = MariaDbServer::Shared(&why);
        ASSERT_NE(ref, nullptr) << why.toStdString();
        // The server is shared, so a table left by another test, such as the full one from the
        // installation script, is dropped first. The rows suit the searches: SAO stands in four
        // names, in PASSAO at the end; CAMPINAS exists in two states; the doubled apostrophe
        // stores one, and four backslashes in the C++ text are two in SQL and one in the table.
        ref->Exec({"DROP TABLE IF EXISTS MUNICIPIO_KORVA",
                   "CREATE TABLE MUNICIPIO_KORVA (ID INTEGER NOT NULL PRIMARY KEY, CD_FEDERAL INTEGER, CD_ESTADUAL INTEGER, "
                   "CD_PREVIDENCIA INTEGER, CD_ZONAFRANCA INTEGER, NOME VARCHAR(40), UF CHAR(2), NOMEACENTUADO VARCHAR(40))",
                   "INSERT INTO MUNICIPIO_KORVA VALUES (1, 11, 12, 3550308, 0, 'SAO PAULO', 'SP', 'São Paulo')",
                   "INSERT INTO MUNICIPIO_KORVA VALUES (2, 21, 22, 3548708, 0, 'SAO BERNARDO DO CAMPO', 'SP', 'São Bernardo do Campo')",
                   "INSERT INTO MUNICIPIO_KORVA VALUES (3, 31, 32, 1721000, 0, 'PASSAO', 'TO', 'Passão')",
                   "INSERT INTO MUNICIPIO_KORVA VALUES (4, 41, 42, 5107925, 7, 'SAO JOSE DOS QUATRO MARCOS D''OESTE', 'MT', 'São José d''Oeste')",
                   "INSERT INTO MUNICIPIO_KORVA VALUES (5, 51, 52, 9999999, 0, 'BARRA\\\\INVERTIDA', 'XX', 'Barra')",
                   "INSERT INTO MUNICIPIO_KORVA VALUES (6, 61, 62, 3509502, 0, 'CAMPINAS', 'SP', 'Campinas')",
                   "INSERT INTO MUNICIPIO_KORVA VALUES (7, 71, 72, 5204557, 0, 'CAMPINAS', 'GO', 'Campinas')",
                   "INSERT INTO MUNICIPIO_KORVA VALUES (8, 81, 82, 1111111, 0, 'RIO RASO', 'RS', 'Rio Raso')"});
        const TReferenceConnectionParams p = ref->Params();
        TIniFile ini(QDir(db->folder()).filePath("dbxconnections.ini"));
        ini.WriteString("KORVAMYSQL", "hostname", p.host);
        ini.WriteString("KORVAMYSQL", "port", QString::number(p.port));
        ini.WriteString("KORVAMYSQL", "database", p.database);
        ini.WriteString("KORVAMYSQL", "user_name", p.user);
        ini.WriteString("KORVAMYSQL", "password", p.password);
        ini.WriteString("KORVAMYSQL", "ssl_ca", p.autoridade);
        // The lambda reads the member at each call, so a test can still change internet after
        // SetUp has run.
        ConexaoRemotaServicos().VerificarConexaoInternet = [this] { return internet; };
    }
    // Lets the pending events run after show(), so that what the window does on opening, its
    // connection check included, is finished before the test looks at it. The caller owns the
    // window.
    std::unique_ptr<TfIntegraWeb_Korva_Municipios> Abre()
    {
        auto f = std::make_unique<TfIntegraWeb_Korva_Municipios>();
        f->show();
        QApplication::processEvents();
        return f;
    }
    // Returns the NOME of each hit. A closed dataset gives an empty list, just like a search
    // without hits. The walk leaves the cursor at the end, so with several hits a test must choose
    // its row again before copying. click() does nothing on a disabled button, and the list would
    // then show whatever the dataset already held.
    QStringList Achados(TfIntegraWeb_Korva_Municipios& f, const QString& texto)
    {
        f.edtCidade->setText(texto);
        f.btnPesquisar->click();
        QStringList r;
        TClientDataSet& w = *DMClient->sdsMunicipio_KORVA_Web;
        if (w.Active())
            for (w.First(); !w.Eof(); w.Next()) r << w.FieldByName("NOME").AsString();
        // Sorting makes the result independent of the query's order; expected lists must be
        // written sorted too, PASSAO before SAO PAULO.
        r.sort();
        return r;
    }
    // The script an installation runs against its MariaDB server, run against the tests' one.
    void RodaScriptDaInstalacao()
    {
        QProcess script;
        script.start(PythonDosTestes(), {qEnvironmentVariable("KORVA_SOURCE_DIR") + QStringLiteral("/scripts/municipios-korva.py")});
        ASSERT_TRUE(script.waitForFinished(60000));
        ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
        QStringList comandos;
        // Cuts at a semicolon followed by a line end, so a semicolon within a line does not split
        // a statement. Blank lines after the last statement are not empty for SkipEmptyParts,
        // hence the trimmed test.
        for (const QString& c : QString::fromUtf8(script.readAllStandardOutput()).split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            if (!c.trimmed().isEmpty()) comandos << c;
        ref->Exec(comandos);
    }
    MariaDbServer* ref = nullptr;
    bool internet = true;
};

TEST_F(Municipios, TheSearchFindsTheTextAnywhereAndLiterally)
{
    auto f = Abre();
    ASSERT_TRUE(f->btnPesquisar->isEnabled());
    // PASSAO proves the match anywhere in the name; a search on the beginning would give only
    // three.
    EXPECT_EQ(Achados(*f, "SAO"), (QStringList{"PASSAO", "SAO BERNARDO DO CAMPO", "SAO JOSE DOS QUATRO MARCOS D'OESTE", "SAO PAULO"}));
    EXPECT_TRUE(f->bAchou);
    EXPECT_TRUE(f->btnIntegrar->isEnabled());
    {
        // The found cities show titled columns, the city first; the reference key stays hidden.
        QTableView* g = f->grid;
        EXPECT_EQ(g->model()->headerData(g->horizontalHeader()->logicalIndex(0), Qt::Horizontal).toString(), "Cidade");
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->model()->headerData(c, Qt::Horizontal).toString() == "ID") EXPECT_TRUE(g->isColumnHidden(c));
    }
    EXPECT_EQ(Achados(*f, "D'OESTE"), (QStringList{"SAO JOSE DOS QUATRO MARCOS D'OESTE"}));
    // The search text is the three characters A\I. The backslash is an escape character in MariaDB
    // strings and LIKE patterns, so passed on as it is it would vanish and the row would not be
    // found.
    EXPECT_EQ(Achados(*f, "A\\I"), (QStringList{"BARRA\\INVERTIDA"}));
    EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();
    // "%" and "_" are letters of the text, not wildcards.
    EXPECT_EQ(Achados(*f, "S_O"), QStringList{});
    // As a pattern S_O would hit the four SAO names. The empty result must also undo the state
    // left by the earlier hits, which had set bAchou and enabled the copy button.
    EXPECT_FALSE(f->bAchou);
    EXPECT_FALSE(f->btnIntegrar->isEnabled());
    EXPECT_EQ(dialogs->lastText(), QString::fromUtf8("Atenção...\nNão foi encontrado Cidades igual à \"S_O\" no Korva Web."));
}

// Copies one city, then tries CAMPINAS twice: the SP row collides with the local one on name and
// state together, while the GO row shares just the name and goes in.
TEST_F(Municipios, ACopyTakesANewIdAndTheSameNameAndStateIsRefused)
{
    auto f = Abre();
    ASSERT_EQ(Achados(*f, "RIO RASO"), QStringList{"RIO RASO"});
    const int antes = Value("select count(*) from MUNICIPIO").toInt();
    f->btnIntegrar->click();
    EXPECT_EQ(dialogs->lastText(), "Cidade gravada na base de dados local!!!") << Mensagens().toStdString();
    const auto r = Rows("select ID, CD_FEDERAL, CD_ESTADUAL, CD_PREVIDENCIA, CD_ZONAFRANCA, NOME, UF, NOMEACENTUADO from MUNICIPIO where NOME = 'RIO RASO'");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NE(r[0][0].toInt(), 8);
    EXPECT_EQ(r[0].mid(1), (QVariantList{81, 82, 1111111, 0, "RIO RASO", "RS", "Rio Raso"}));
    EXPECT_EQ(Value("select count(*) from MUNICIPIO").toInt(), antes + 1);

    // CAMPINAS-SP is there (the fixture's row): refused, then the search must be repeated.
    auto g = Abre();
    ASSERT_EQ(Achados(*g, "CAMPINAS"), (QStringList{"CAMPINAS", "CAMPINAS"}));
    TClientDataSet& w = *DMClient->sdsMunicipio_KORVA_Web;
    // Puts the cursor on the SP row, the one Integrar will take; Achados had left it at the end.
    ASSERT_TRUE(w.Locate("UF", QVariant("SP")));
    dialogs->clear();
    g->Integrar();
    EXPECT_EQ(dialogs->lastText(), QString::fromUtf8("Atenção...\nEste Cidade já existe cadastrado na base Local."));
    EXPECT_FALSE(g->btnIntegrar->isEnabled());
    // Called directly because the button is now disabled: the method itself has to refuse when no
    // search result is at hand.
    g->Integrar();
    EXPECT_EQ(dialogs->lastText(), QString::fromUtf8("Atenção...\nNão existe informação a ser gravada na base Local."));
    // The same name in another state is another municipality.
    ASSERT_EQ(Achados(*g, "CAMPINAS").size(), 2);
    ASSERT_TRUE(w.Locate("UF", QVariant("GO")));
    g->Integrar();
    EXPECT_EQ(dialogs->lastText(), "Cidade gravada na base de dados local!!!");
    EXPECT_EQ(Value("select count(*) from MUNICIPIO where NOME = 'CAMPINAS'").toInt(), 2);
}

TEST_F(Municipios, TheInstallationScriptFillsTheReferenceTableWithEveryMunicipality)
{
    // The same script an installation runs against its MariaDB server.
    RodaScriptDaInstalacao();
    // An ASSERT in the helper returns from the helper alone; without this check the test could go
    // on against the eight rows of SetUp.
    if (HasFatalFailure()) return;

    auto f = Abre();
    const QStringList paulo = Achados(*f, "SAO PAULO");
    EXPECT_TRUE(paulo.contains("SAO PAULO")) << paulo.join(" | ").toStdString();
    // SAO PAULO is among the eight rows of SetUp as well; this name shows that the script's data
    // is there.
    EXPECT_TRUE(paulo.contains("SAO PAULO DAS MISSOES"));
    // A name with an apostrophe and accents, and the IBGE code the fiscal documents take.
    ASSERT_EQ(Achados(*f, "OLHO D'AGUA GRANDE"), QStringList{"OLHO D'AGUA GRANDE"});
    f->btnIntegrar->click();
    EXPECT_EQ(dialogs->lastText(), "Cidade gravada na base de dados local!!!") << Mensagens().toStdString();
    const auto r = Rows("select CD_PREVIDENCIA, NOME, UF, NOMEACENTUADO from MUNICIPIO where NOME = 'OLHO D''AGUA GRANDE'");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (QVariantList{2705903, "OLHO D'AGUA GRANDE", "AL", QString::fromUtf8("Olho d'Água Grande")}));
    // Every state is there.
    QSet<QString> estados;
    // Called for the dataset it fills, not for the names: the letter A is broad enough to bring in
    // cities of every state.
    Achados(*f, "A");
    TClientDataSet& w = *DMClient->sdsMunicipio_KORVA_Web;
    for (w.First(); !w.Eof(); w.Next()) estados << w.FieldByName("UF").AsString().trimmed();
    // The 26 states and the Federal District.
    EXPECT_EQ(estados.size(), 27);
}

// A reference database on the office's own network: no internet probe stands in its way.
TEST_F(Municipios, AReferenceDatabaseOnTheOfficesNetworkIsUsedWithoutInternet)
{
    internet = false;
    auto f = Abre();
    EXPECT_TRUE(f->btnPesquisar->isEnabled());
    EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();
    f->edtCidade->setFocus();
    QTest::keyClicks(f->edtCidade, "rio raso");
    QTest::mouseClick(f->btnPesquisar, Qt::LeftButton);
    EXPECT_TRUE(f->bAchou) << Mensagens().toStdString();
}

// Unreachable (a port nobody answers) or not configured: said as such, with the reason, and
// only cancel is left; a search that loses the connection says so too, not "not found".
TEST_F(Municipios, AFailedConnectionIsToldAsSuchAndOnlyCancelIsLeft)
{
    TIniFile ini(QDir(db->folder()).filePath("dbxconnections.ini"));
    const QString porta = ini.ReadString("KORVAMYSQL", "port", "");
    ini.WriteString("KORVAMYSQL", "port", "1");
    auto f = Abre();
    EXPECT_FALSE(f->btnPesquisar->isEnabled());
    EXPECT_FALSE(f->edtCidade->isEnabled());
    EXPECT_FALSE(f->btnIntegrar->isEnabled());
    EXPECT_TRUE(dialogs->lastText().startsWith(QString::fromUtf8("Atenção...\nSem conexão com o Korva Web, impossível fazer integração.\n")))
        << dialogs->lastText().toStdString();
    // The two lines checked above are 69 characters long with their line ends, so more than 70
    // means that a reason follows them.
    EXPECT_GT(dialogs->lastText().size(), 70);

    ini.WriteString("KORVAMYSQL", "hostname", "");
    dialogs->clear();
    auto g = Abre();
    EXPECT_EQ(dialogs->lastText(), QString::fromUtf8("Atenção...\nSem conexão com o Korva Web, impossível fazer integração.\n"
                                                     "Servidor da base de referência não configurado (arquivo dbxconnections.ini, "
                                                     "seção [KORVAMYSQL], chave hostname)"));

    // Reached when the window opened, lost before the search.
    ini.WriteString("KORVAMYSQL", "hostname", ref->Params().host);
    ini.WriteString("KORVAMYSQL", "port", porta);
    auto h = Abre();
    ASSERT_TRUE(h->btnPesquisar->isEnabled());
    // The window is already open, so the search has to go back to the file's settings for this
    // change to be noticed.
    ini.WriteString("KORVAMYSQL", "port", "1");
    dialogs->clear();
    Achados(*h, "SAO PAULO");
    EXPECT_TRUE(dialogs->lastText().startsWith(QString::fromUtf8("Atenção...\nSem conexão com o Korva Web"))) << dialogs->lastText().toStdString();
}

// The installation's connection file written with the keys the README names reaches the
// reference database; after the README's script every reference table the program reads is
// there, so the start reads the customer directory without an error.
TEST_F(Municipios, TheReadmesKeysAndScriptGiveEveryReferenceTableTheProgramReads)
{
    QFile readme(qEnvironmentVariable("KORVA_SOURCE_DIR") + QStringLiteral("/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(readme.readAll());
    const int inicio = texto.indexOf(QStringLiteral("`[KORVAMYSQL]` for"));
    ASSERT_GE(inicio, 0);
    const QString trecho = texto.mid(inicio, texto.indexOf(QStringLiteral("- The reference database"), inicio) - inicio);
    QStringList chaves;
    // Takes backquoted words made of lower-case letters and underscores. The section name in
    // brackets and capitals fails the pattern, as a number would; the default korva passes it and
    // is removed below.
    static const QRegularExpression crase(QStringLiteral("`([a-z_]+)`"));
    for (auto m = crase.globalMatch(trecho); m.hasNext();) chaves << m.next().captured(1);
    for (const char* c : {"korva"}) chaves.removeAll(QString::fromLatin1(c));  // default values
    // The order counts, not just the names: the loop below pairs chaves[i] with valores[i].
    EXPECT_EQ(chaves.mid(0, 7), (QStringList{"hostname", "port", "database", "user_name", "password", "timeout", "ssl_ca"}));
    const TReferenceConnectionParams p = ref->Params();
    const QString arquivo = QDir(db->folder()).filePath("dbxconnections.ini");
    // Drops the file SetUp wrote; otherwise its keys would still lead to the server and hide a
    // wrong name in the README.
    QFile::remove(arquivo);
    TIniFile ini(arquivo);
    const QStringList valores{p.host, QString::number(p.port), p.database, p.user, p.password, QStringLiteral("5"), p.autoridade};
    for (int i = 0; i < chaves.size() && i < valores.size(); ++i) ini.WriteString("KORVAMYSQL", chaves[i], valores[i]);

    // Both may remain on the shared server from an earlier run of the script; once dropped, they
    // have to come from this run.
    ref->Exec({"DROP TABLE IF EXISTS CLIENTES_KORVA", "DROP TABLE IF EXISTS FISCO_IBPT"});
    RodaScriptDaInstalacao();
    if (HasFatalFailure()) return;

    auto f = Abre();
    EXPECT_EQ(Achados(*f, "OLHO D'AGUA GRANDE"), QStringList{"OLHO D'AGUA GRANDE"}) << Mensagens().toStdString();
    dialogs->clear();
    // No such customer is expected. The point is the next check, since a table that does not exist
    // would show up as an SQL error.
    EXPECT_FALSE(DMClient->LocalizaClientes_KORVA(SqlFragment(" and CNPJ = ?", {QStringLiteral("11.222.333/0001-81")})));
    EXPECT_FALSE(dialogs->sawText("Erro SQL")) << Mensagens().toStdString();
    TReferenceDatabase r(p);
    EXPECT_NO_THROW(r.Query(QStringLiteral("select count(*) from FISCO_IBPT")));
}

// The row copied is the one the operator stands on in the grid, reached with the keyboard
// as with the mouse.
TEST_F(Municipios, TheCopyTakesTheRowChosenInTheGridByKeyboard)
{
    auto f = Abre();
    ASSERT_EQ(Achados(*f, "SAO").size(), 4);
    QTableView* g = f->grid;
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Down);
    const int linha = g->currentIndex().row();
    // Copying the first row would otherwise pass too, so the keys must really have moved the
    // selection.
    ASSERT_GT(linha, 0);
    int colNome = -1;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal).toString() == "NOME") colNome = c;
    ASSERT_GE(colNome, 0);
    const QString escolhido = g->model()->index(linha, colNome).data().toString().trimmed();
    dialogs->clear();
    f->btnIntegrar->click();
    EXPECT_EQ(dialogs->lastText(), "Cidade gravada na base de dados local!!!") << Mensagens().toStdString();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from MUNICIPIO where NOME = '%1'").arg(QString(escolhido).replace("'", "''"))).toInt(), 1)
        << escolhido.toStdString();
    // Of the four hits just one may have been copied.
    EXPECT_EQ(Value("select count(*) from MUNICIPIO where NOME like '%SAO%' or NOME = 'PASSAO'").toInt(), 1);
}

}  // namespace
