// The present-value, renegotiation and refinancing statements: page size, the opener's company
// lines, and the validity date and IGP-M reference month written by the summary bands' handler.
#include "tests/reports/ReportsFixture.h"

#include "data/lots/uDMLoteamentoClient.h"
#include "platform/Clock.h"
#include "reports/uRelComprovanteValorPresente.h"

namespace {

// Renders the present-value layouts on chosen days and searches the printed texts for dates,
// captions and company lines. SetUp adds the lots data modules to the base fixture, and TearDown
// frees them before the base is taken down. `imprime` sets the clock before each rendering,
// because the dates printed depend on the current day; TearDown releases the clock again.
class ValorPresenteTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        CreateLoteamentoClientModules();
    }
    void TearDown() override
    {
        Clock::SetFixed(QDateTime());
        FreeLoteamentoDataModules();
        ReportsTest::TearDown();
    }
    // Fixes the clock at nine in the morning of `dia` and then renders, since the validity and the
    // reference month are worked out during the rendering. Returns the texts of the whole
    // document.
    QStringList imprime(TfRelComprovanteValorPresente& f, Report& r, const QDate& dia)
    {
        Clock::SetFixed(QDateTime(dia, QTime(9, 0)));
        return r.render().texts();
    }
};

// Looks for a fragment inside any of the texts, whereas `QStringList::contains` matches only a
// whole text.
bool Contem(const QStringList& t, const QString& parte)
{
    for (const QString& s : t)
        if (s.contains(parte)) return true;
    return false;
}

}  // namespace

TEST_F(ValorPresenteTest, ValidityAndReferenceMonthFollowThePrintingDay)
{
    struct Caso { QDate dia; const char* validade; const char* mes; };
    // The validity is the last day of the printing month and the reference is the month before it.
    // Printing on 5 January 2027 gives 31/01/2027 and steps back over the year to 12/2026.
    const Caso casos[] = {
        {QDate(2026, 4, 15), "Validade : (30/04/2026)", "(03/2026)"},
        {QDate(2027, 1, 5), "Validade : (31/01/2027)", "(12/2026)"},
        {QDate(2028, 2, 10), "Validade : (29/02/2028)", "(01/2028)"},  // a leap February ends on the 29th
        {QDate(2027, 2, 10), "Validade : (28/02/2027)", "(01/2027)"},
        {QDate(2026, 12, 1), "Validade : (31/12/2026)", "(11/2026)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dia.toString(Qt::ISODate).toStdString());
        // A new form for each day, so that captions written by one rendering cannot satisfy the
        // next case.
        TfRelComprovanteValorPresente f;
        const QStringList t = imprime(f, f.RLReport(), c.dia);
        EXPECT_TRUE(Contem(t, QString::fromLatin1(c.validade))) << t.join(" | ").toStdString();
        EXPECT_TRUE(Contem(t, QStringLiteral("% <- IGP-M Referênte Mês ") + QString::fromLatin1(c.mes))) << t.join(" | ").toStdString();
        const QStringList t1 = imprime(f, f.RLReport1(), c.dia);
        EXPECT_TRUE(Contem(t1, QString::fromLatin1(c.validade))) << t1.join(" | ").toStdString();
    }
}

TEST_F(ValorPresenteTest, TheRenegotiationPrintsNeitherLineAndTheHiddenResultStaysOff)
{
    TfRelComprovanteValorPresente f;
    // The company lines are filled for the one layout passed in, and this has to happen before
    // that layout is rendered.
    f.PreencheEmpresa(f.RLRenegociacao());
    f.Rotulo("RLLabel34").caption = "301-ANA";
    f.Rotulo("RLLabel46").caption = "12,50";
    const QStringList t = imprime(f, f.RLRenegociacao(), QDate(2026, 4, 15));
    EXPECT_FALSE(Contem(t, "Validade")) << t.join(" | ").toStdString();
    EXPECT_FALSE(Contem(t, "IGP-M Referênte")) << t.join(" | ").toStdString();
    EXPECT_TRUE(t.contains("Renegociação"));
    EXPECT_TRUE(t.contains("301-ANA"));
    EXPECT_TRUE(t.contains("BUFFET ALEGRIA"));
    EXPECT_TRUE(t.contains("contato@alegria.com.br Fone:(11) 3333-4444")) << t.join(" | ").toStdString();

    // Both results get a caption, but only the second may be printed; the distinct values show
    // which label reached the page.
    f.Rotulo("rlResultado_s_IGPM").caption = "999,99";
    f.Rotulo("rlResultado_c_IGPM").caption = "1.234,56";
    const QStringList p = imprime(f, f.RLReport(), QDate(2026, 4, 15));
    EXPECT_TRUE(p.contains("1.234,56"));
    EXPECT_FALSE(p.contains("999,99"));
    EXPECT_FALSE(Contem(p, "Resultado s/ IGPM"));
    // 210 × 155 mm
    EXPECT_EQ(f.RLReport().pageSize, QSizeF(794, 586));
    // At 96 dots per inch, 210 mm is 793.7 and 155 mm is 585.8, rounded to 794 and 586.
    EXPECT_EQ(f.RLRenegociacao().pageSize, QSizeF(794, 586));
    EXPECT_EQ(f.RLReport1().pageSize, QSizeF(794, 586));
    EXPECT_EQ(f.RLReport().render().pageCount(), 1);
}

// The statement carries the current company's phones, whatever company row the company list was
// left on when the statement was made: BUFFET ALEGRIA (1) with the list closed, OUTRA (2) with
// the list left on company 1.
TEST_F(ValorPresenteTest, TheStatementShowsTheCurrentCompanysPhones)
{
    Exec("update or insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, FONE1, CELULAR1) values (2, 'OUTRA', "
         "'OUTRA LTDA', 3550308, '(19) 2222-0000', '(19) 98888-0000') matching (ID)");
    // Company 1 needs a mobile number of its own, or the first case would have none to find.
    Exec("update EMPRESA set CELULAR1 = '(11) 97777-0000' where ID = 1");
    const struct { int empresa; bool listaAberta; const char *nome, *fone, *celular; } casos[] = {
        {1, false, "BUFFET ALEGRIA", "Telefone : (11) 3333-4444", "Celular : (11) 97777-0000"},
        {2, true, "OUTRA", "Telefone : (19) 2222-0000", "Celular : (19) 98888-0000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.empresa);
        DMClient->idEmpresa_DM = c.empresa;
        DMClient->cdsEmpresa->Close();
        if (c.listaAberta) {
            DMClient->cdsEmpresa->Open();
            // Leaves the list on company 1 while company 2 is current, so reading the phones from
            // the row at hand would print the wrong ones.
            ASSERT_TRUE(DMClient->cdsEmpresa->Locate("ID", 1));
        }
        TfRelComprovanteValorPresente f;
        // Each of the three layouts has to be filled separately before it is rendered, and each
        // must show the same company.
        for (Report* r : {&f.RLReport(), &f.RLReport1(), &f.RLRenegociacao()}) {
            SCOPED_TRACE(r->name.toStdString());
            f.PreencheEmpresa(*r);
            const QStringList t = imprime(f, *r, QDate(2026, 4, 15));
            EXPECT_TRUE(t.contains(QString::fromLatin1(c.nome))) << t.join(" | ").toStdString();
            EXPECT_TRUE(t.contains(QString::fromLatin1(c.fone))) << t.join(" | ").toStdString();
            EXPECT_TRUE(t.contains(QString::fromLatin1(c.celular))) << t.join(" | ").toStdString();
        }
    }
}
