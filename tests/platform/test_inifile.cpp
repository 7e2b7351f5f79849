/*
 * Checks TIniFile against real files on disk and TMemIniFile against text held in memory. The
 * TIniFile tests share a fixture that puts the same sample file into a new temporary folder, so
 * what one test writes does not reach the next. Reads are compared by value. Writes are compared
 * with the bytes of the whole file, usually a copy of the sample edited by hand in step with each
 * call, so the steps within such a test depend on their order.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include "platform/Formats.h"
#include "platform/IniFile.h"

namespace {

// A file that does not open gives the same empty array as an empty file, so a comparison with
// expected bytes fails instead of stopping the test. Opened without the Text flag, so line ends
// come back as they are on disk.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns only from this function, which is why it must be void; a caller goes on
// after a failed open, with the failure recorded. The destructor of QFile closes the file, so the
// bytes are on disk before a TIniFile reads them.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A paths-and-devices file as an installation keeps it: comments, blank lines,
// odd spacing, a stray line without "=" and a section named twice.
const QByteArray Sample =
    "; configuração da máquina\r\n"
    "[KORVA]\r\n"
    "database = C:\\Korva\\DADOS.FDB\r\n"
    "user_name=SYSDBA\r\n"
    "Vazio=\r\n"
    "linha sem igual\r\n"
    "\r\n"
    "[ SAT ]\r\n"
    "USAR_NA_MAQUINA=SIM\r\n"
    "ID_SAT=3\r\n"
    "Hexa=0x1F\r\n"
    "Bool1=1\r\n"
    "Bool0=0\r\n"
    "BoolTexto=True\r\n"
    "Preco=12,5\r\n"
    "PrecoPonto=12.5\r\n"
    "Quoted=\"com aspas\"\r\n"
    "Data=05/03/2026\r\n"
    "Igual=a=b\r\n"
    ";ID_SAT=99\r\n"
    "id_sat=77\r\n"
    "\r\n"
    "[korva]\r\n"
    "database=outra\r\n";

// GoogleTest builds a new fixture object for each test, so each one gets its own folder and an
// untouched copy of Sample.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("ConfigCaminhos.ini"));
        writeBytes(path, Sample);
    }
    // Its destructor deletes the folder with the files a test left in it.
    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(IniFileTest, ReadsIgnoringCaseAndFallsBackToDefaults)
{
    const TIniFile ini(path);
    // A missing key and a missing section both give the default, while "Vazio=" is present and
    // gives an empty string. Only the first "=" divides a line, so "Igual=a=b" reads as "a=b";
    // quotes stay part of the value. The lookup of DATABASE finds the first [KORVA], not "outra"
    // in the second one.
    struct Case { const char* section; const char* key; const char* expected; } cases[] = {
        {"korva", "DATABASE", "C:\\Korva\\DADOS.FDB"}, {"KORVA", "user_name", "SYSDBA"},
        {"Korva", "vazio", ""}, {"KORVA", "falta", "padrão"}, {"FALTA", "database", "padrão"},
        {"sat", "usar_na_maquina", "SIM"}, {"SAT", "Quoted", "\"com aspas\""}, {"SAT", "Igual", "a=b"},
        {"SAT", "ID_SAT", "3"},                    // the first line of a key wins; comments are not keys
        {"KORVA", "linha sem igual", "padrão"},
    };
    // toStdString gives UTF-8 and compares by content with the literal, so accented defaults can
    // be checked too.
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, QStringLiteral("padrão")).toStdString(), c.expected) << c.section << "/" << c.key;

    EXPECT_EQ(ini.ReadInteger("SAT", "ID_SAT", -1), 3);
    // The 0x prefix is read as hexadecimal: 1 * 16 + 15 = 31.
    EXPECT_EQ(ini.ReadInteger("SAT", "Hexa", -1), 31);
    // "SIM" is present but is not a number, so the default comes back just as for a missing key.
    EXPECT_EQ(ini.ReadInteger("SAT", "USAR_NA_MAQUINA", 7), 7);
    EXPECT_EQ(ini.ReadInteger("SAT", "falta", 7), 7);

    // ReadBool goes by number: 0 is false, and the 3 of ID_SAT is true as well as 1. "True" is not
    // a number and gives the default, which is why it is tried with both defaults; with true
    // alone, a parsed text and a fallback would look the same.
    struct BoolCase { const char* key; bool def; bool expected; } bools[] = {
        {"Bool1", false, true}, {"Bool0", true, false}, {"ID_SAT", false, true},
        {"BoolTexto", true, true}, {"BoolTexto", false, false}, {"falta", true, true}, {"falta", false, false},
    };
    for (const auto& b : bools) EXPECT_EQ(ini.ReadBool("SAT", b.key, b.def), b.expected) << b.key << " " << b.def;

    // Comma and point both work as the decimal separator. 12.5 has an exact binary form, so
    // comparing with == is sound here.
    EXPECT_EQ(ini.ReadFloat("SAT", "Preco", -1), 12.5);
    EXPECT_EQ(ini.ReadFloat("SAT", "PrecoPonto", -1), 12.5);
    EXPECT_EQ(ini.ReadFloat("SAT", "USAR_NA_MAQUINA", -1), -1);
    // Day comes first: 05/03/2026 is 5 March. The next check shows that a value which is not a
    // date gives the default.
    EXPECT_EQ(ini.ReadDate("SAT", "Data", TDateTime()), EncodeDate(2026, 3, 5));
    EXPECT_EQ(ini.ReadDate("SAT", "Preco", EncodeDate(2000, 1, 1)), EncodeDate(2000, 1, 1));

    // A file that does not exist reads as an empty one; neither the constructor nor the reads
    // raise.
    const TIniFile missing(dir.filePath(QStringLiteral("nao-existe.ini")));
    EXPECT_EQ(missing.ReadString("KORVA", "database", "x"), QStringLiteral("x"));
    EXPECT_TRUE(missing.ReadSections().isEmpty());
}

TEST_F(IniFileTest, ListsSectionsAndKeys)
{
    const TIniFile ini(path);
    // The repeated [korva] is not listed again: a section appears once, spelled as at its first
    // place, and "[ SAT ]" loses its inner spaces.
    EXPECT_EQ(ini.ReadSections(), QStringList({"KORVA", "SAT"}));
    // The line without "=" is not a key and is left out, while a key with an empty value is
    // listed.
    EXPECT_EQ(ini.ReadSection("korva"), QStringList({"database", "user_name", "Vazio"}));
    // The spaces around "=" in the file are gone from the result.
    EXPECT_EQ(ini.ReadSectionValues("KORVA"),
              QStringList({"database=C:\\Korva\\DADOS.FDB", "user_name=SYSDBA", "Vazio="}));
    // The section has twelve key lines, but "id_sat=77" repeats ID_SAT and counts once; the line
    // starting with ";" is not counted.
    EXPECT_EQ(ini.ReadSection("SAT").size(), 11);
    EXPECT_TRUE(ini.SectionExists("sat"));
    EXPECT_FALSE(ini.SectionExists("DBNFE"));
    EXPECT_TRUE(ini.ValueExists("KORVA", "VAZIO"));
    EXPECT_FALSE(ini.ValueExists("KORVA", "falta"));
    EXPECT_FALSE(ini.ValueExists("FALTA", "database"));
}

TEST_F(IniFileTest, WritesChangeOnlyTheirLine)
{
    TIniFile ini(path);
    // The line found ignoring case keeps its own spelling, "ID_SAT", and its place. Only the first
    // of the repeated keys changes, the one that reads return; "id_sat=77" stays.
    ini.WriteString("sat", "id_sat", "4");
    QByteArray expected = Sample;
    expected.replace("ID_SAT=3\r\n", "ID_SAT=4\r\n");
    EXPECT_EQ(fileBytes(path), expected);

    // A new key goes after the last line of its section, before the blank line.
    ini.WriteString("KORVA", "password", "masterkey");
    expected.replace("linha sem igual\r\n", "linha sem igual\r\npassword=masterkey\r\n");
    EXPECT_EQ(fileBytes(path), expected);

    // A new section goes at the end of the file.
    ini.WriteInteger("DBNFE", "porta", 3050);
    // The sample ends right after a key line, so the write adds the blank line that separates the
    // new section.
    expected += "\r\n[DBNFE]\r\nporta=3050\r\n";
    EXPECT_EQ(fileBytes(path), expected);

    // Writing the value a key already has leaves the file as it is.
    ini.WriteString("SAT", "usar_na_maquina", "SIM");
    EXPECT_EQ(fileBytes(path), expected);

    // False is stored as 0, and the float with a decimal comma whatever the caller's number looks
    // like, so 7.25 becomes "7,25" and ReadFloat gives it back.
    ini.WriteBool("SAT", "Bool1", false);
    ini.WriteFloat("SAT", "Preco", 7.25);
    expected.replace("Bool1=1\r\n", "Bool1=0\r\n");
    expected.replace("Preco=12,5\r\n", "Preco=7,25\r\n");
    EXPECT_EQ(fileBytes(path), expected);
    EXPECT_EQ(ini.ReadFloat("SAT", "Preco", 0), 7.25);
    EXPECT_FALSE(ini.ReadBool("SAT", "Bool1", true));

    // A value with line breaks stays on its line.
    ini.WriteString("KORVA", "Vazio", "duas\r\nlinhas\n");
    // The inner CR LF comes back as one space and the final LF leaves nothing behind.
    EXPECT_EQ(ini.ReadString("KORVA", "Vazio", ""), QStringLiteral("duas linhas"));
    EXPECT_EQ(ini.ReadSection("KORVA"), QStringList({"database", "user_name", "Vazio", "password"}));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    TIniFile ini(path);
    // Both lines of the key must go. If only "ID_SAT=3" were removed, "id_sat=77" would become the
    // first match and the key would still exist with another value.
    ini.DeleteKey("SAT", "ID_SAT");
    EXPECT_FALSE(ini.ValueExists("SAT", "ID_SAT"));
    EXPECT_EQ(ini.ReadInteger("SAT", "ID_SAT", -1), -1);
    QByteArray expected = Sample;
    expected.replace("ID_SAT=3\r\n", "");
    expected.replace("id_sat=77\r\n", "");
    EXPECT_EQ(fileBytes(path), expected);

    // Removes both [KORVA] and [korva], again so that the second does not take the place of the
    // first.
    ini.EraseSection("korva");
    EXPECT_EQ(ini.ReadSections(), QStringList({"SAT"}));
    EXPECT_EQ(ini.ReadString("KORVA", "database", "x"), QStringLiteral("x"));
    // The comment above the first section is kept, and [ SAT ] follows it directly because the
    // blank line belonged to the erased section.
    EXPECT_TRUE(fileBytes(path).startsWith("; configuração da máquina\r\n[ SAT ]\r\n"));

    // Nothing to remove: the file is not touched; a missing file is not created.
    const QByteArray before = fileBytes(path);
    ini.DeleteKey("SAT", "falta");
    ini.EraseSection("FALTA");
    EXPECT_EQ(fileBytes(path), before);
    TIniFile missing(dir.filePath(QStringLiteral("nao-existe.ini")));
    missing.DeleteKey("A", "b");
    missing.EraseSection("A");
    EXPECT_FALSE(QFile::exists(missing.FileName()));
}

TEST_F(IniFileTest, KeepsTheEncodingAndLineEndsOfTheFile)
{
    // Windows-1252 file: read as such, written back as such.
    const QString cp = dir.filePath(QStringLiteral("cp1252.ini"));
    // The byte E3 followed by "o" cannot occur in UTF-8, which is what marks this text as
    // Windows-1252.
    writeBytes(cp, "[Empresa]\r\nNome=Jo\xE3o\r\n");
    TIniFile a(cp);
    EXPECT_EQ(a.ReadString("EMPRESA", "nome", ""), QStringLiteral("João"));
    a.WriteString("Empresa", "Cidade", QStringLiteral("São Paulo"));
    EXPECT_EQ(fileBytes(cp), QByteArray("[Empresa]\r\nNome=Jo\xE3o\r\nCidade=S\xE3o Paulo\r\n"));

    // UTF-8 file with LF line ends and no final line end.
    const QString u8 = dir.filePath(QStringLiteral("utf8.ini"));
    // The last line has no line end, so a write must first end it; otherwise the new key would be
    // glued to "João". The new line ends with LF, as the rest of the file does.
    writeBytes(u8, QStringLiteral("[Empresa]\nNome=João").toUtf8());
    TIniFile b(u8);
    EXPECT_EQ(b.ReadString("Empresa", "Nome", ""), QStringLiteral("João"));
    b.WriteString("Empresa", "Cidade", QStringLiteral("Maceió"));
    EXPECT_EQ(fileBytes(u8), QStringLiteral("[Empresa]\nNome=João\nCidade=Maceió\n").toUtf8());

    // UTF-8 with byte-order mark keeps it.
    const QString bom = dir.filePath(QStringLiteral("bom.ini"));
    // The three mark bytes stand before "[A]" and must not count as part of that line, or the
    // section would not be found.
    writeBytes(bom, QByteArray("\xEF\xBB\xBF") + QStringLiteral("[A]\r\nx=ç\r\n").toUtf8());
    TIniFile c(bom);
    EXPECT_EQ(c.ReadString("A", "x", ""), QStringLiteral("ç"));
    c.WriteString("A", "x", QStringLiteral("ã"));
    EXPECT_EQ(fileBytes(bom), QByteArray("\xEF\xBB\xBF") + QStringLiteral("[A]\r\nx=ã\r\n").toUtf8());

    // A new file: UTF-8 without byte-order mark, CR LF.
    const QString fresh = dir.filePath(QStringLiteral("novo.ini"));
    // Nothing exists on disk yet; the first write creates the file, and the later ones go through
    // the same object.
    TIniFile d(fresh);
    d.WriteString("Geral", "Nome", QStringLiteral("Ação"));
    d.WriteString("Geral", "Versao", "2");
    d.WriteDate("Outra", "Data", EncodeDate(2026, 3, 5));
    EXPECT_EQ(fileBytes(fresh),
              QStringLiteral("[Geral]\r\nNome=Ação\r\nVersao=2\r\n\r\n[Outra]\r\nData=05/03/2026\r\n").toUtf8());
}

TEST_F(IniFileTest, FailedWriteRaisesAndProgramFolder)
{
    // The folders "sem/pasta" do not exist and a write does not create them, so it raises. The
    // constructor alone does not.
    TIniFile ini(dir.filePath(QStringLiteral("sem/pasta/config.ini")));
    EXPECT_THROW(ini.WriteString("A", "b", "c"), EIniFileException);

    // The folder is state of the whole process. The empty string further down brings back the
    // application's own folder; without it, later tests would look into a temporary folder already
    // deleted.
    SetProgramFolderForTests(dir.path());
    EXPECT_EQ(ProgramFolder(), dir.path() + QLatin1Char('/'));
    EXPECT_EQ(ProgramFile(QStringLiteral("dbxconnections.ini")), dir.path() + QStringLiteral("/dbxconnections.ini"));
    SetProgramFolderForTests(QString());
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

TEST_F(IniFileTest, AWindows1252FileStaysWindows1252WhenAWriteLeavesItLookingLikeUtf8)
{
    // "São José" is not UTF-8; "PreÃ§os" written in Windows-1252 happens to be the UTF-8
    // bytes of "Preços". Once the only line that is not UTF-8 changes, the bytes are valid
    // UTF-8: the file must still read, and be written, as Windows-1252.
    const QString cp = dir.filePath(QStringLiteral("loja.ini"));
    // The bytes C3 A7 are "ç" in UTF-8 but "Ã§" in Windows-1252; E3 and E9 are what rule out UTF-8
    // for the whole file.
    writeBytes(cp, "[Empresa]\r\nNome=Padaria S\xE3o Jos\xE9\r\n[Pre\xC3\xA7os]\r\nTabela=1\r\n");
    TIniFile ini(cp);
    EXPECT_EQ(ini.ReadString("Empresa", "Nome", ""), QStringLiteral("Padaria São José"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Empresa"), QStringLiteral("PreÃ§os")}));

    ini.WriteString("Empresa", "Nome", QStringLiteral("Padaria Central"));
    // If the encoding were decided anew from the changed bytes, this section would now be called
    // "Preços" and the read would give "-".
    EXPECT_EQ(ini.ReadString(QStringLiteral("PreÃ§os"), "Tabela", "-"), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Empresa"), QStringLiteral("PreÃ§os")}));

    ini.WriteString(QStringLiteral("PreÃ§os"), "Tabela", "2");
    ini.WriteString("Empresa", "Cidade", QStringLiteral("São Paulo"));
    EXPECT_EQ(fileBytes(cp),
              QByteArray("[Empresa]\r\nNome=Padaria Central\r\nCidade=S\xE3o Paulo\r\n[Pre\xC3\xA7os]\r\nTabela=2\r\n"));

    // The same with a key deleted instead of changed.
    writeBytes(cp, "[Empresa]\r\nNome=Padaria S\xE3o Jos\xE9\r\n[Pre\xC3\xA7os]\r\nTabela=1\r\n");
    // A new object on the rewritten file, so the encoding is found afresh and not carried over
    // from the object above.
    TIniFile outro(cp);
    EXPECT_EQ(outro.ReadString("Empresa", "Nome", ""), QStringLiteral("Padaria São José"));
    outro.DeleteKey("Empresa", "Nome");
    outro.WriteString("Empresa", "Nome", QStringLiteral("José"));
    EXPECT_EQ(fileBytes(cp), QByteArray("[Empresa]\r\nNome=Jos\xE9\r\n[Pre\xC3\xA7os]\r\nTabela=1\r\n"));
}

TEST(MemIniFile, ReadsAnyLineEndAndWritesSectionsInTheirFirstOrder)
{
    TMemIniFile ini;
    // The text mixes CR LF, LF and a lone CR after "b=", and names the section Um twice with
    // different case.
    ini.SetText(QStringLiteral("; comment\r\nsolta=1\r\n[Um]\r\nA = 1 \nb=\r[dois]\r\n\r\nx=y=z\n[UM]\nC=3\na=9\n[vazia]\n"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Um"), QStringLiteral("dois"), QStringLiteral("vazia")}));
    // Here the two sections are merged and the later "a=9" replaces "A = 1", unlike TIniFile,
    // where the first line of a key wins.
    EXPECT_EQ(ini.ReadString(QStringLiteral("um"), QStringLiteral("a"), QStringLiteral("-")), QStringLiteral("9"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Um"), QStringLiteral("B"), QStringLiteral("-")), QString());
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Um"), QStringLiteral("b")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("dois"), QStringLiteral("x"), QString()), QStringLiteral("y=z"));
    // A key standing before the first section header belongs to no section.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Um"), QStringLiteral("solta"), QStringLiteral("-")), QStringLiteral("-"));
    // A section without keys is listed by ReadSections and yet does not exist for SectionExists.
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("vazia")));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("DOIS")));

    ini.WriteString(QStringLiteral("um"), QStringLiteral("B"), QStringLiteral("linha\r\nquebrada"));
    ini.WriteString(QStringLiteral("Tres"), QStringLiteral("k"), QString());
    // The text is built again from the data: comments and keys outside sections are gone, and each
    // section ends with a blank line. The key A keeps its first spelling and place with its last
    // value, and C from the second [UM] follows b.
    EXPECT_EQ(ini.Text(), QStringLiteral("[Um]\r\nA=9\r\nb=linha quebrada\r\nC=3\r\n\r\n[dois]\r\nx=y=z\r\n\r\n[vazia]\r\n\r\n"
                                         "[Tres]\r\nk=\r\n\r\n"));
}
