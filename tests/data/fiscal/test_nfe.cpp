// NF-e number sequence, the number and series checks, the stored XML and the secrets of
// the NF-e settings and SAT equipment.
#include "tests/data/fiscal/FiscalFixture.h"

#include <QFile>

#include "data/fiscal/SequenciaNFe.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"

namespace {

// The rows these helpers add go straight into the tables, past the code under test, so a test can
// set up states the application itself would refuse, such as a number with a letter in it.
class NFe : public FiscalTest {
protected:
    // The number and series are stored exactly as written. Leading zeros survive, which lets a
    // test tell a comparison of integers from one of texts.
    void sequencia(int empresa, const QString& numero, const QString& serie)
    {
        exec("INSERT INTO SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) VALUES (?, ?, ?)", {numero, serie, empresa});
    }
    // The file is opened without the text flag, so no byte is translated on the way out. The QFile
    // closes as the method returns, so the caller gets a path whose content is already flushed.
    // Each call in a test writes to the same path and replaces the earlier content.
    QString arquivo(const QByteArray& bytes)
    {
        const QString path = db->folder() + "/nfe.xml";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

TEST_F(NFe, TheNumberingReadsASeriesKeptWithLeadingZerosAsTheSameSeries)
{
    // The sequence form keeps its series as "001"; the numbering of series "1" goes on from it.
    sequencia(1, "00000123", "001");
    // This row holds the higher number, so a lookup that ignored the series would give 900 instead
    // of 123 below.
    sequencia(1, "00000900", "002");
    EXPECT_EQ(SequenciaNFe::Ultimo(DMServer->Conexao(), 1, "1"), 123);
    EXPECT_TRUE(SequenciaNFe::Existe(DMServer->Conexao(), 1, "1", 123));
    // A series that is no integer simply matches nothing here; it is neither an error nor read as
    // 1.
    EXPECT_FALSE(SequenciaNFe::Existe(DMServer->Conexao(), 1, "A1", 123));
    EXPECT_EQ(SequenciaNFe::TomaProximo(DMServer->Conexao(), 1, "1"), 124);
    // Taking 124 for series 1 must leave series 2 at its own last number.
    EXPECT_EQ(SequenciaNFe::Ultimo(DMServer->Conexao(), 1, "2"), 900);
}

TEST_F(NFe, TheNextNumberPassesOverTheNumbersIssuedNotesHold)
{
    // The sequence holds 41 only (the row of 42 was changed on the form); notes of series 1 hold
    // 42 to 45 as authorised, denied, cancelled and voided, a rejected one 46, an incoming note of a
    // supplier 47 and another company's note 48.
    sequencia(1, "00000041", "001");
    // The documents write their numbers and series with different padding ("000000042" with "1",
    // "44" with "001"), so they are found only when both sides are compared as integers.
    nota(1, 1, "000000042", "1", "A");
    // The operation type S makes the note an outgoing one. Note 6 is left without this update and
    // so stands for the supplier's note.
    exec("update NOTAFISCAL set TIPO_OPERACAO = 'S' where ID = 1");
    cupom(2, 1, "00000043", "001", "D");
    nota(3, 1, "44", "001", "C");
    exec("update NOTAFISCAL set TIPO_OPERACAO = 'S' where ID = 3");
    cupom(4, 1, "00000045", "1", "N");
    nota(5, 1, "000000046", "001", "R");
    exec("update NOTAFISCAL set TIPO_OPERACAO = 'S' where ID = 5");
    nota(6, 1, "000000047", "001", "A");
    nota(7, 2, "000000048", "001", "A");
    // Made outgoing as well, so that the company is the only thing that keeps this note from
    // holding 48.
    exec("update NOTAFISCAL set TIPO_OPERACAO = 'S' where ID = 7");
    // The sequence ends at 41, so the search starts at 42. It passes 42 to 45, which issued
    // documents hold, and stops at 46, because a rejected note does not use up its number. The
    // incoming 47 and the other company's 48 do not block either, so the next two calls give them
    // in turn.
    const QList<qint64> esperados{46, 47, 48};
    for (qint64 esperado : esperados) EXPECT_EQ(SequenciaNFe::TomaProximoComRepeticao(DMServer->Conexao(), 1, "1"), esperado);
    // Numbers passed over are not written to the sequence; only the number finally taken is.
    EXPECT_FALSE(SequenciaNFe::Existe(DMServer->Conexao(), 1, "1", 42));
    // The last argument decides whether the rejected note counts: with false it is found at 46,
    // with true it is left out.
    EXPECT_TRUE(SequenciaNFe::EmNota(DMServer->Conexao(), 1, "1", 46, false));
    EXPECT_FALSE(SequenciaNFe::EmNota(DMServer->Conexao(), 1, "1", 46, true));
    // By now the sequence has given out 47, but the only note with that number is incoming, so no
    // outgoing document of the company is found.
    EXPECT_FALSE(SequenciaNFe::EmNota(DMServer->Conexao(), 1, "1", 47, false));
}

// The numbers to void: from the first number the series' sequence took to the last, those no
// outgoing note nor receipt of the company holds in the series, in runs.
TEST_F(NFe, TheNumbersWithoutANoteAreTheSeriesGapsInRuns)
{
    using F = SequenciaNFe::TFaixa;
    // Without a sequence row for the series there is no first or last number, so the result is an
    // empty list.
    EXPECT_TRUE(SequenciaNFe::NumerosSemNota(DMServer->Conexao(), 1, "1").isEmpty());
    // The numbers 15 to 17 are left out on purpose: the range runs from the lowest to the highest
    // number in the sequence, and a number between them counts even without a row of its own.
    for (const char* n : {"10", "11", "12", "13", "14", "18"}) sequencia(1, QString::fromLatin1(n), "001");
    sequencia(1, "50", "2");
    // 11 a receipt's, 13 an outgoing note's in edition; 14 an incoming note's, 12 another
    // company's receipt and 16 a receipt of series 2 hold nothing of series 1.
    cupom(1, 1, "00000011", "1", "A");
    nota(2, 1, "000000013", "001", "E");
    exec("update NOTAFISCAL set TIPO_OPERACAO = 'S' where ID = 2");
    nota(3, 1, "000000014", "001", "A");
    cupom(4, 2, "00000012", "1", "A");
    cupom(5, 1, "00000016", "2", "A");
    // The range is 10 to 18, and 11 and 13 are held. What remains is 10 alone, 12 alone and 14 to
    // 18 as one run. Both ends of a pair belong to the run, so a single number appears twice.
    EXPECT_EQ(SequenciaNFe::NumerosSemNota(DMServer->Conexao(), 1, "1"), (QList<F>{{10, 10}, {12, 12}, {14, 18}}));
    EXPECT_EQ(SequenciaNFe::NumerosSemNota(DMServer->Conexao(), 1, "001"), (QList<F>{{10, 10}, {12, 12}, {14, 18}}));
    // Series 2: its only number is free.
    EXPECT_EQ(SequenciaNFe::NumerosSemNota(DMServer->Conexao(), 1, "2"), (QList<F>{{50, 50}}));
    // The last number held closes the list.
    cupom(6, 1, "00000018", "1", "E");
    cupom(7, 1, "00000010", "1", "E");
    // With 10 and 18 now held too, the run at the start disappears and the last one shrinks from
    // 14 to 18 down to 14 to 17.
    EXPECT_EQ(SequenciaNFe::NumerosSemNota(DMServer->Conexao(), 1, "1"), (QList<F>{{12, 12}, {14, 17}}));
}

TEST_F(NFe, AnEmptySeriesStartsAtOneAndCompaniesKeepTheirOwnSequences)
{
    EXPECT_FALSE(DMClient2->SelecionaSequencialNFe("1"));
    // This call takes no series: it works from the series selected just before, so the selection
    // has to come first. With nothing selected the numbering starts at 1.
    EXPECT_EQ(DMClient2->ProximoNumeroSequencialNFe(), 1);

    sequencia(1, "5", "1");
    sequencia(1, "000012", "1");   // as an import writes it: compared as the integer 12
    sequencia(1, "7", "1");
    sequencia(1, "12A", "1");      // an odd row of an older database is left out
    sequencia(1, "90", "2");       // another series
    sequencia(2, "40", "1");       // another company
    ASSERT_TRUE(DMClient2->SelecionaSequencialNFe("1"));
    // Compared as text, "7" would be the highest of these rows. Compared as integers it is 12, and
    // the field still shows the zeros it was stored with, while the next number is 12 + 1 = 13.
    EXPECT_EQ(DMClient2->sdsSequencial_Nfe->FieldByName("NUM_NOTA").AsString(), "000012");
    EXPECT_EQ(DMClient2->ProximoNumeroSequencialNFe(), 13);

    // The selection is limited to the company set here. Changing it does not refresh rows already
    // selected, so the series is selected again before the next number is asked for.
    DMClient->idEmpresa_DM = 2;
    ASSERT_TRUE(DMClient2->SelecionaSequencialNFe("1"));
    EXPECT_EQ(DMClient2->ProximoNumeroSequencialNFe(), 41);
    // Series 2 has a row in company 1 only, so company 2 starts it at 1.
    EXPECT_FALSE(DMClient2->SelecionaSequencialNFe("2"));
    EXPECT_EQ(DMClient2->ProximoNumeroSequencialNFe(), 1);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(NFe, ATakenNumberIsRefusedAndFreedAsAnInteger)
{
    // The same number and series in another company must neither block the insert below nor be
    // deleted when company 1 frees its number.
    sequencia(2, "123", "1");
    ASSERT_TRUE(DMClient2->NFe_Inserir_Sequencia("123", "1"));
    EXPECT_TRUE(dialogs->shown.empty());
    // The same number written another way is the same number.
    EXPECT_FALSE(DMClient2->NFe_Inserir_Sequencia("000123", "1"));
    EXPECT_TRUE(dialogs->sawText("já foi utilizado")) << dialogs->lastText().toStdString();
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 1"), 1);
    dialogs->clear();
    // A number that cannot be read as an integer gets a message of its own, apart from the one for
    // a number already used, and adds no row.
    EXPECT_FALSE(DMClient2->NFe_Inserir_Sequencia("12A", "1"));
    EXPECT_TRUE(dialogs->sawText("não é um número de NF-e válido"));
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 1"), 1);

    // "000123" frees the "123" of this company only.
    dialogs->clear();
    ASSERT_TRUE(DMClient2->NFe_Ecluir_Sequencia("000123", "1"));
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 1"), 0);
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 2 and NUM_NOTA = '123'"), 1);
    // Freed, it can be taken again.
    EXPECT_TRUE(DMClient2->NFe_Inserir_Sequencia("000123", "1"));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(NFe, TakingTheNextNumberRecordsIt)
{
    sequencia(1, "000000041", "1");
    sequencia(2, "900", "1");
    // Each call stores the number it returns, which is why a second call gives 43 rather than 42
    // again.
    EXPECT_EQ(DMClient2->NFe_Proximo_Numero_Sequencia("1"), 42);
    EXPECT_EQ(DMClient2->NFe_Proximo_Numero_Sequencia("1"), 43);
    EXPECT_EQ(DMClient2->NFe_Proximo_Numero_Sequencia("3"), 1);
    // The stored text has no leading zeros, even though the row the numbering started from was
    // padded to nine digits.
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 1 and SERIE = '1' and NUM_NOTA in ('42', '43')"), 2);
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 1 and SERIE = '3' and NUM_NOTA = '1'"), 1);
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 2"), 1);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

// One document to store and the answer expected when its number is asked for from company 1.
struct CasoTransmitido {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters and digits only, as GoogleTest requires.
    const char* nome;
    bool cupom;            // a receipt, else a note
    int empresa;
    const char* situacao;
    const char* chave;
    bool esperado;
};

// NFe already derives from the GoogleTest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class Transmitidos : public NFe, public ::testing::WithParamInterface<CasoTransmitido> {};

TEST_P(Transmitidos, OnlyAnAuthorisedDocumentOfTheCompanyWithAKeyCounts)
{
    const CasoTransmitido c = GetParam();
    const QString chave = QString::fromLatin1(c.chave);
    if (c.cupom)
        cupom(1, c.empresa, "123", "1", c.situacao, chave);
    else
        nota(1, c.empresa, "123", "1", c.situacao, chave);
    // The document is stored as "123" and "1" but asked for with leading zeros, so a match depends
    // on comparing integers.
    EXPECT_EQ(DMClient->VerificaNumeroSerieJaTransmitidos("000123", "001"), c.esperado);
    // The next number and the next series must stay free in every case, including those where the
    // document itself counts.
    EXPECT_FALSE(DMClient->VerificaNumeroSerieJaTransmitidos("000124", "001"));
    EXPECT_FALSE(DMClient->VerificaNumeroSerieJaTransmitidos("000123", "002"));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}


// Each case expected to be false differs from an authorised one in a single point: its state, its
// missing key or its company. A failure therefore points to the condition that broke.
INSTANTIATE_TEST_SUITE_P(
    Casos, Transmitidos,
    ::testing::Values(CasoTransmitido{"ReceiptAuthorised", true, 1, "A", "35260512345678000190550010000001231000001230", true},
                      CasoTransmitido{"NoteAuthorised", false, 1, "A", "35260512345678000190550010000001231000001230", true},
                      CasoTransmitido{"ReceiptRejected", true, 1, "R", "35260512345678000190550010000001231000001230", false},
                      CasoTransmitido{"ReceiptWithoutKey", true, 1, "A", "", false},
                      CasoTransmitido{"ReceiptOfAnotherCompany", true, 2, "A", "35260512345678000190550010000001231000001230", false},
                      CasoTransmitido{"NoteOfAnotherCompany", false, 2, "A", "35260512345678000190550010000001231000001230", false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(NFe, ANumberOrSeriesThatIsNoIntegerStopsTheIssue)
{
    // An authorised receipt with a valid number is present, so the refusals below come from the
    // malformed arguments and not from an empty table.
    cupom(1, 1, "123", "1", "A", "35260512345678000190550010000001231000001230");
    for (const auto& [numero, serie] : {std::pair{"12A", "1"}, std::pair{"123", "1B"}, std::pair{"", "1"}}) {
        dialogs->clear();
        // The message is shown first and EAbort follows, so a caller cannot take a malformed
        // number for one not yet transmitted. An empty number is treated the same way.
        EXPECT_THROW(DMClient->VerificaNumeroSerieJaTransmitidos(numero, serie), EAbort) << numero << "/" << serie;
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Verifica se existe Cupom Já Transferido...\":"))
            << dialogs->lastText().toStdString();
        EXPECT_TRUE(dialogs->lastText().contains("não é um número inteiro"));
    }
}

TEST_F(NFe, TheNoteBeingEditedMayKeepItsNumberButNotASecondNote)
{
    nota(10, 1, "000000077", "001");
    // The last argument is the ID of the note being edited, and that note is left out of the
    // search. The lower-case "e" must find the same notes as "E".
    EXPECT_TRUE(DMClient->VerificaNotaFiscalFornecedorNumeroSerie(kFornecedor, "000000077", "001", "e", 10));
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_FALSE(DMClient->VerificaNotaFiscalFornecedorNumeroSerie(kFornecedor, "000000077", "001", "E", 11));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\rNota Fiscal Numero : 000000077 e Série : 001 já cadastrada.");
    EXPECT_TRUE(DMClient->VerificaNotaFiscalFornecedorNumeroSerie(kFornecedor, "000000078", "001", "E", 11));
    // Now two notes carry the number. Leaving out note 10 still finds note 11, so even the note
    // being edited is refused.
    nota(11, 1, "000000077", "001");
    dialogs->clear();
    EXPECT_FALSE(DMClient->VerificaNotaFiscalFornecedorNumeroSerie(kFornecedor, "000000077", "001", "E", 10));
    EXPECT_EQ(dialogs->shown.size(), 1u);
}

// The import checks of a number and series already entered: a supplier is one row for every
// company, so its note entered in any company is the same document; a client is a row of its
// company, so client 0 of company 2 is another person than client 0 of company 1.
TEST_F(NFe, AnImportedNumberIsRefusedOnlyForTheSamePartysDocument)
{
    nota(1, 1, "000000077", "001");
    cupom(2, 1, "00000123", "1");
    // The receipt must carry the operation type the check asks for, since a document of another
    // type does not count as a duplicate.
    exec("update CUPOMFISCAL set TIPO_OPERACAO = 'C' where IDCUPOM = 2");
    const char* kNota = "Atenção...\rNota Fiscal Numero : 000000077 e Série : 001 já cadastrada.";
    const char* kCupom = "Atenção...\rCupom Fiscal Numero : 00000123 e Série : 1 já cadastrada.";
    struct Caso {
        const char* nome;
        bool cupom;
        int empresa;
        const char* numero;
        const char* serie;
        const char* tipo;
        const char* mensagem;  // null: the number may be used
    };
    const Caso casos[] = {
        {"supplier's note here", false, 1, "000000077", "001", "e", kNota},
        {"supplier's note entered in company 1", false, 2, "000000077", "001", "E", kNota},
        {"supplier's next number", false, 1, "000000078", "001", "E", nullptr},
        {"supplier's note as another operation", false, 1, "000000077", "001", "S", nullptr},
        {"client's receipt here", true, 1, "00000123", "1", "c", kCupom},
        {"company 2's client of the same code", true, 2, "00000123", "1", "C", nullptr},
        {"client's receipt in another series", true, 1, "00000123", "2", "C", nullptr},
    };
    for (const Caso& c : casos) {
        dialogs->clear();
        // The checks take the company from this field, not from an argument, so it is set before
        // each call and put back to 1 after the loop.
        DMClient->idEmpresa_DM = c.empresa;
        // Neither check receives the ID of a document to leave out, so any match refuses the
        // number, unlike the check used while editing a note.
        const bool livre = c.cupom ? DMClient->VerificaCupomFiscalClienteNumeroSerieSemCompara(0, c.numero, c.serie, c.tipo)
                                   : DMClient->VerificaNotaFiscalFornecedorNumeroSerieSemCompara(kFornecedor, c.numero, c.serie,
                                                                                                 c.tipo);
        EXPECT_EQ(livre, c.mensagem == nullptr) << c.nome;
        if (c.mensagem) {
            // Comparing the whole list proves that exactly one message appeared, besides checking
            // its text.
            EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.nome;
        } else {
            EXPECT_TRUE(dialogs->shown.empty()) << c.nome << ": " << dialogs->texts().join('|').toStdString();
        }
    }
    DMClient->idEmpresa_DM = 1;
}

TEST_F(NFe, TheValidatedXmlIsStoredWholeWithItsNumberAsAnInteger)
{
    // The content holds a zero byte and a byte that is not valid UTF-8. Storing it as text would
    // cut it at the first or alter the second, so the comparison below proves that it travels as
    // raw bytes.
    QByteArray bytes("<?xml version=\"1.0\"?><NFe>");
    bytes.append('\0');
    // The length is given explicitly: three bytes plus the six of the closing tag make 9.
    bytes.append("\xC3\xA7\xFF</NFe>", 9);
    const QString path = arquivo(bytes);
    ASSERT_TRUE(DMClient->SalvarArquivoBancoDados_XML_Validado(1, 3, "000000045", "001", " A ", "NFE", "135260000012345", 100, 77,
                                                               QDate(2026, 5, 20), path));
    ASSERT_TRUE(DMClient->SalvarArquivoBancoDados_XML_Validado(1, 3, "46", "1", "A", "NFE", "135260000012346", 100, 78,
                                                               QDate(2026, 5, 20), path));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();

    // The XML goes to a database with its own connection, so a query on the main one would not do
    // here.
    QSqlQuery q(DMServer->ConexaoDBNFe());
    ASSERT_TRUE(q.exec("select ID, NUMNFE, SERIE, XML, STATUSINTERNO, TIPONOTAINTERNO, PROTOCOLO, CODIGORETORNO, ID_NF_CUPOM, "
                       "ID_EMPRESA, ID_SUBEMPRESA, DATANFE from ARQUIVOSNFE order by ID"))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    const int primeiro = q.value(0).toInt();
    EXPECT_GT(primeiro, 0);
    EXPECT_EQ(q.value(1).toInt(), 45);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toByteArray(), bytes);
    EXPECT_EQ(q.value(4).toString().trimmed(), "A");  // CHAR columns read back padded
    EXPECT_EQ(q.value(5).toString().trimmed(), "NFE");
    EXPECT_EQ(q.value(6).toString(), "135260000012345");
    EXPECT_EQ(q.value(7).toInt(), 100);
    EXPECT_EQ(q.value(8).toInt(), 77);
    EXPECT_EQ(q.value(9).toInt(), 1);
    EXPECT_EQ(q.value(10).toInt(), 3);
    EXPECT_EQ(q.value(11).toDate(), QDate(2026, 5, 20));
    ASSERT_TRUE(q.next());
    // Each stored file gets a new, higher ID; the second one does not replace the first.
    EXPECT_GT(q.value(0).toInt(), primeiro);
    EXPECT_EQ(q.value(1).toInt(), 46);
}

TEST_F(NFe, TheFileIsStoredThroughTheDatasetToo)
{
    // Eight bytes, the zero byte and seven more make 16. Without the length, the constructor would
    // stop at the zero byte and the test would store only the first word.
    const QByteArray bytes("conteudo\0binario", 16);
    // The spaces around the number are accepted and dropped before it becomes the integer 45.
    ASSERT_TRUE(DMClient->SalvarArquivoBancoDados(1, 0, " 000000045 ", "001", QDate(2026, 5, 20), arquivo(bytes)));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
    QSqlQuery q(DMServer->ConexaoDBNFe());
    ASSERT_TRUE(q.exec("select ID, NUMNFE, SERIE, ARQUIVO from ARQUIVOSNFE"));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(1).toInt(), 45);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toByteArray(), bytes);
}

TEST_F(NFe, BadNumbersAndMissingFilesStoreNothing)
{
    // This file exists, so the first call below can fail only because of its number.
    const QString path = arquivo("x");
    EXPECT_FALSE(DMClient->SalvarArquivoBancoDados_XML_Validado(1, 0, "45A", "1", "A", "NFE", "", 100, 1, QDate(2026, 5, 20), path));
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Salvar Arquivo da NF-e no Banco de Dados\":"));
    EXPECT_FALSE(DMClient->SalvarArquivoBancoDados_XML_Validado(1, 0, "45", "1", "A", "NFE", "", 100, 1, QDate(2026, 5, 20),
                                                                db->folder() + "/nenhum.xml"));
    EXPECT_FALSE(DMClient->SalvarArquivoBancoDados(1, 0, "45", "1", QDate(2026, 5, 20), db->folder() + "/nenhum.xml"));
    // Each of the three failures shows one message, whether the cause is the number or the file.
    EXPECT_EQ(dialogs->shown.size(), 3u);
    QSqlQuery q(DMServer->ConexaoDBNFe());
    ASSERT_TRUE(q.exec("select count(*) from ARQUIVOSNFE"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST_F(NFe, TheSettingsPasswordsAreStoredProtectedAndAnOlderClearOneStillReads)
{
    // There is no row yet; the selection is made to open the dataset so that one can be appended.
    // The test sets no company on the new row, yet reads it back under company 1, so that column
    // is filled on the way to the table.
    DMClient->Selecionar_Config_NFe(SqlFragment(" and ID_EMPRESA = ?", {1}));
    TClientDataSet& cfg = *DMClient->cdsNFE_Configuracao;
    cfg.Append();
    cfg.FieldByName("CERTIFICADO_DIGITAL_SENHA").SetAsString("senha do certificado");
    // The protected form of the longest password a form takes still fits its column.
    const QString longa(100, QChar('p'));
    cfg.FieldByName("EMAIL_SENHA").SetAsString(longa);
    cfg.Post();
    ASSERT_EQ(cfg.ApplyUpdates(0), 0) << dialogs->texts().join('|').toStdString();

    // Read with plain SQL, past the dataset, to see what the table really holds: the marker in
    // front and no part of the clear password.
    const QString guardada = scalar("select CERTIFICADO_DIGITAL_SENHA from NFE_CONFIGURACAO where ID_EMPRESA = 1").toString();
    EXPECT_TRUE(guardada.startsWith(kSecretMarker)) << guardada.toStdString();
    EXPECT_FALSE(guardada.contains("certificado"));
    // Selecting again makes the passwords below come from the table and not from the values still
    // in memory.
    ASSERT_TRUE(DMClient->Selecionar_Config_NFe(SqlFragment(" and ID_EMPRESA = ?", {1})));
    EXPECT_EQ(DMClient->SenhaConfig_NFe("CERTIFICADO_DIGITAL_SENHA"), "senha do certificado");
    EXPECT_EQ(DMClient->SenhaConfig_NFe("EMAIL_SENHA"), longa);
    EXPECT_EQ(DMClient->SenhaConfig_NFe("WEBSERVICE_PROXY_SENHA"), "");
    EXPECT_EQ(DMClient->SenhaConfig_NFe("CERTIFICADO_DIGITAL_SERIE"), "");  // not a secret of the settings

    // A clear value an older version left reads as it is.
    exec("update NFE_CONFIGURACAO set WEBSERVICE_PROXY_SENHA = 'proxy antigo' where ID_EMPRESA = 1");
    // The update went past the dataset, so the row has to be selected again before the new value
    // can be seen.
    ASSERT_TRUE(DMClient->Selecionar_Config_NFe(SqlFragment(" and ID_EMPRESA = ?", {1})));
    EXPECT_EQ(DMClient->SenhaConfig_NFe("WEBSERVICE_PROXY_SENHA"), "proxy antigo");
    // This one needs no selected row: it turns a stored value, given directly, back into its clear
    // text.
    EXPECT_EQ(TDMClient::RevelaSegredoNFe(guardada), "senha do certificado");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(NFe, TheSatActivationCodeIsProtectedAndTheStatusShowsAsText)
{
    // No equipment has this ID, so the dataset opens empty and is ready for the new row.
    DMClient2->SelecionaEquipamentosSat(SqlFragment(" and ID = ?", {"-1"}));
    TClientDataSet& sat = *DMClient2->cdsSAT;
    sat.Append();
    sat.FieldByName("DESCRICAO").SetAsString("SAT DO CAIXA");
    sat.FieldByName("STATUS").SetAsString("I");
    sat.FieldByName("CODIGO_ATIVACAO").SetAsString("12345678");
    sat.Post();
    ASSERT_EQ(sat.ApplyUpdates(0), 0) << dialogs->texts().join('|').toStdString();
    // Inserted directly, so the activation code stays in clear text, as in a row saved without
    // protection.
    exec("insert into SAT (ID, DESCRICAO, STATUS, CODIGO_ATIVACAO) values ('900', 'SAT ANTIGO', 'A', 'codigo claro')");

    EXPECT_TRUE(scalar("select CODIGO_ATIVACAO from SAT where DESCRICAO = 'SAT DO CAIXA'").toString().startsWith(kSecretMarker));
    ASSERT_TRUE(DMClient2->SelecionaEquipamentosSat(SqlFragment(" and DESCRICAO = ?", {"SAT DO CAIXA"})));
    EXPECT_EQ(DMClient2->CodigoAtivacaoSAT(), "12345678");
    // The text is derived from STATUS: "I" shows as "Inativo" and, for the other row, "A" as
    // "Ativo".
    EXPECT_EQ(sat.FieldByName("xStatus").AsString(), "Inativo");
    EXPECT_EQ(sat.FieldByName("xStatus").DisplayLabel(), "Situação");
    // The reference sat still names the same dataset after a new selection, so the checks that
    // follow read the row of ID 900.
    ASSERT_TRUE(DMClient2->SelecionaEquipamentosSat(SqlFragment(" and ID = ?", {"900"})));
    EXPECT_EQ(DMClient2->CodigoAtivacaoSAT(), "codigo claro");
    EXPECT_EQ(sat.FieldByName("xStatus").AsString(), "Ativo");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

}  // namespace
