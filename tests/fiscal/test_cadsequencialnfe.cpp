// The NF-e sequence form: numbers padded on save, duplicates and non-numbers refused, only the
// current company's rows.
#include "tests/fiscal/NotaFiscalFixture.h"

#include <QLineEdit>

#include "data/fiscal/SequenciaNFe.h"
#include "fiscal/uCadSequencialNFe.h"
#include "shell/base/DBControls.h"

using namespace nota_teste;

namespace {

// Works the sequence form as a user would: abreSeq() opens it, grava() types and saves a new row,
// and the tests check SEQUENCIAL_NFE and the messages shown. Company 1 is the current one, and
// rows of company 2 are written by SQL to show that they are neither listed nor counted as
// duplicates. Numbers are kept with 8 digits and series with 3, while notes may hold them with
// other padding, so the same number has to be recognised in each form. A refused save leaves the
// row in edit, so a test must cancel before its next step.
class CadSequencialNFe : public NotaFiscalTest {
protected:
    std::unique_ptr<TfCadSequencialNFe> seq;
    TfCadSequencialNFe& abreSeq()
    {
        seq = std::make_unique<TfCadSequencialNFe>(nullptr);
        seq->SetNameMenuAction("ac_pcad_seqNFe");
        seq->resize(1366, 738);
        seq->show();
        QApplication::processEvents();
        return *seq;
    }
    TClientDataSet& ds() { return *DMClient2->cdsSequencial_NFe; }
    // Goes through the form's actions and not the dataset, so the checks made on saving do run.
    // The events are processed after "incluir" so that the boxes belong to the new row before text
    // is set.
    void grava(TfCadSequencialNFe& f, const char* numero, const char* serie)
    {
        f.ac_incluir->trigger();
        QApplication::processEvents();
        f.DBEditNumero->setText(QString::fromLatin1(numero));
        f.DBEditSerie->setText(QString::fromLatin1(serie));
        f.ac_salvar->trigger();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window closes while the clock and the hooks are still the test's own; the base
        // TearDown resets both.
        seq.reset();
        NotaFiscalTest::TearDown();
    }
};

TEST_F(CadSequencialNFe, NumbersArePaddedAndOnlyTheCompanysRowsShow)
{
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000500', '001', 2)");
    TfCadSequencialNFe& f = abreSeq();
    EXPECT_EQ(ds().RecordCount(), 0);
    // Short numbers are filled with zeros up to 8 digits, and a longer one is kept whole: the 9
    // digits of 987654321 are not cut.
    const struct { const char* numero; const char* serie; const char* guardado; const char* serieGuardada; } casos[] = {
        {"123", "1", "00000123", "001"}, {"987654321", "2", "987654321", "002"}};
    for (const auto& c : casos) {
        grava(f, c.numero, c.serie);
        EXPECT_EQ(value("select NUM_NOTA from SEQUENCIAL_NFE where ID_EMPRESA = 1 and SERIE = ?", {c.serieGuardada}).toString(),
                  c.guardado)
            << mensagens().join('|').toStdString();
    }
    // Reads the list again after both saves, so the count of 2 comes from the company filter and
    // not from rows left in memory. Company 2's row still stays out.
    f.FormShow();
    EXPECT_EQ(ds().RecordCount(), 2);
    for (ds().First(); !ds().Eof(); ds().Next()) EXPECT_EQ(ds().FieldByName("ID_EMPRESA").AsInteger(), 1);
}

TEST_F(CadSequencialNFe, EmptyNonNumericAndRegisteredNumbersAreRefusedWithAMessage)
{
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000123', '001', 1)");
    // The same series in another company, used at the end to show that duplicates are looked for
    // within one company.
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000777', '001', 2)");
    TfCadSequencialNFe& f = abreSeq();
    // Each case breaks one rule and expects its message. A series of one blank counts as empty,
    // and "123" with "1" is found to be the stored '00000123' and '001', so the comparison does
    // not depend on padding.
    const struct { const char* numero; const char* serie; const char* mensagem; } casos[] = {
        {"", "1", "Atenção...\rÉ necessário informar um numero sequencial."},
        {"5", " ", "Atenção...\rÉ necessário informar um numero de Série."},
        {"12a", "1", "Atenção...\rO numero sequencial \"12a\" não é um número válido."},
        {"5", "x", "Atenção...\rA Série \"x\" não é um número válido."},
        {"123", "1", "Atenção...\rO numero 123 da Série 1 já está cadastrado."},
    };
    for (const auto& c : casos) {
        dialogs->shown.clear();
        grava(f, c.numero, c.serie);
        EXPECT_TRUE(mensagens().contains(QString::fromUtf8(c.mensagem))) << c.numero << " | " << mensagens().join('|').toStdString();
        // Only the row written at the start is there, so nothing refused was saved.
        EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 1"), 1);
        // Leaves the refused row, so the next case starts with a new one.
        f.ac_cancelar->trigger();
        QApplication::processEvents();
    }
    // Another company's number is free here.
    grava(f, "777", "1");
    // The row from the start plus 777, which company 2 also has.
    EXPECT_EQ(count("SEQUENCIAL_NFE where ID_EMPRESA = 1"), 2) << mensagens().join('|').toStdString();
}

TEST_F(CadSequencialNFe, ANumberAnOutgoingNoteHoldsIsNotDeleted)
{
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000041', '001', 1)");
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000042', '001', 1)");
    // Note 42 of series 1 (held as "000000042" and "1"); an incoming note of the supplier's 41.
    notaRow(9, "S", "E", "A", kHoje, 50, "000000042");
    // notaRow always writes series '001', so the short form is set afterwards. Number and series
    // now both differ from the sequence row in padding.
    exec("update NOTAFISCAL set SERIE = '1' where ID = 9");
    // This note is of type "E", so its number was given by the supplier and does not hold the
    // company's own number 41.
    notaRow(10, "E", "E", QVariant(), kHoje, 50, "000000041");
    TfCadSequencialNFe& f = abreSeq();
    for (const auto& [numero, fica] : {std::pair{"00000042", true}, std::pair{"00000041", false}}) {
        SCOPED_TRACE(numero);
        dialogs->shown.clear();
        // The answer to the confirmation must be waiting before the action is triggered.
        dialogs->answers.push_back(IDYES);
        ASSERT_TRUE(ds().Locate("NUM_NOTA", QString::fromLatin1(numero)));
        f.ac_excluir->trigger();
        QApplication::processEvents();
        EXPECT_EQ(count("SEQUENCIAL_NFE where NUM_NOTA = ? and ID_EMPRESA = 1", {QString::fromLatin1(numero)}), fica ? 1 : 0);
        // Compared with fica, the one check covers both cases: the message must appear for 42 and
        // must not appear for 41.
        EXPECT_EQ(mensagens().contains(QStringLiteral("Atenção...\rO numero 42 da Série 1 está em uma Nota Fiscal ou Cupom e não pode ser "
                                                      "excluído.")),
                  fica)
            << mensagens().join('|').toStdString();
    }
}

TEST_F(CadSequencialNFe, TheRowOfANumberAnOutgoingNoteHoldsIsNotChanged)
{
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000041', '001', 1)");
    exec("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000042', '001', 1)");
    notaRow(9, "S", "E", "A", kHoje, 50, "000000042");
    exec("update NOTAFISCAL set SERIE = '1' where ID = 9");
    TfCadSequencialNFe& f = abreSeq();
    // Both rows try to become 40, and the refused one goes first; in the other order 40 would
    // already be taken by 41 and the refusal could have another cause.
    const struct { const char* numero; const char* novo; bool fica; } casos[] = {{"00000042", "40", true}, {"00000041", "40", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        dialogs->shown.clear();
        ASSERT_TRUE(ds().Locate("NUM_NOTA", QString::fromLatin1(c.numero)));
        f.ac_alterar->trigger();
        QApplication::processEvents();
        f.DBEditNumero->setText(QString::fromLatin1(c.novo));
        f.ac_salvar->trigger();
        QApplication::processEvents();
        EXPECT_EQ(count("SEQUENCIAL_NFE where NUM_NOTA = ? and ID_EMPRESA = 1", {QString::fromLatin1(c.numero)}), c.fica ? 1 : 0);
        // With 42 the new number must not exist; with 41 it is there once, padded to '00000040'.
        EXPECT_EQ(count("SEQUENCIAL_NFE where NUM_NOTA = '00000040' and ID_EMPRESA = 1"), c.fica ? 0 : 1);
        EXPECT_EQ(mensagens().contains(QStringLiteral("Atenção...\rO numero 42 da Série 1 está em uma Nota Fiscal ou Cupom e não pode ser "
                                                      "alterado.")),
                  c.fica)
            << mensagens().join('|').toStdString();
        // The refused change is still open and has to be cancelled before Locate moves to the next
        // row.
        if (c.fica) {
            f.ac_cancelar->trigger();
            QApplication::processEvents();
        }
    }
    // The next emission does not take 42 again.
    EXPECT_EQ(SequenciaNFe::TomaProximoComRepeticao(DMServer->Conexao(), 1, "1"), 43);
}

}  // namespace
