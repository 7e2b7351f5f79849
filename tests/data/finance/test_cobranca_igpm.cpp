// Collection consultations by their join choices, the agencies' registration date, and
// the IGP-M table: compounding in calendar order, the latest figures and the reading of
// the latest published month through a fake index client.
#include "tests/data/finance/TitulosFixture.h"

#include "data/finance/BC_IGPM.h"

using namespace titulos_fixture;

namespace {

class Cobranca : public ::testing::Test, public TitulosBase {
protected:
    void SetUp() override { Prepara(TestDatabase::Where::Embedded); }
    void TearDown() override { Encerra(); }
};

TEST_F(Cobranca, ConsultationsFollowTheJoinAndAgreementChoices)
{
    Receber r;
    r.vencimento = QDate(2026, 5, 1);  // the first day of the period
    const int emCobranca = receber(r);
    r.parcela = 2;
    const int emAcordo = receber(r);
    r.parcela = 3;
    r.vendedor = QVariant();  // no salesperson, not linked
    const int solta = receber(r);
    r.parcela = 4;
    r.vencimento = QDate(2026, 6, 1);  // outside the period, in collection
    const int foraDoPeriodo = receber(r);
    exec("insert into COBRANCA_ACORDO (ID, ID_EMPRESA_COBRANCA, ID_EMPRESA, DATA_ACORDO, ID_USUARIO) values (70, ?, 1, "
         "'2026-05-02 10:00', 1)",
         {kAgencia});
    // A null agreement means in collection without one. The four instalments thus cover linked,
    // linked with agreement 70, not linked, and linked but due outside May.
    for (auto [id, acordo] : {std::pair<int, QVariant>{emCobranca, QVariant()}, {emAcordo, 70}, {foraDoPeriodo, QVariant()}})
        exec("insert into COBRANCA_LANCAMENTO_A_RECEBER (ID_EMPRESA_COBRANCA, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, "
             "ID_COBRANCA_ACORDO, DATA_COBRANCA, SALDO_COBRADO, ID_USUARIO) values (?, ?, 1, ?, '2026-05-02 09:00', 100, 1)",
             {kAgencia, id, acordo});
    const QString a = QString::number(emCobranca), b = QString::number(emAcordo), c = QString::number(solta),
                  d = QString::number(foraDoPeriodo);
    TClientDataSet& ds = *DMClient2->cdsContas_Cobranca;
    const SqlFragment ordem(" order by LANCAMENTO_A_RECEBER.PARCELA");

    // With the flag true the result is the linked instalments without an agreement, a and d; b is
    // linked too but belongs to agreement 70. With false neither link nor agreement filters, and
    // the order by PARCELA makes the list comparable.
    DMClient2->SelecionarCobrancaContasAReceber({}, ordem, "NOME", true);
    EXPECT_EQ(coluna(ds, "ID"), (QStringList{a, d}));
    DMClient2->SelecionarCobrancaContasAReceber({}, ordem, "NOME", false);
    EXPECT_EQ(coluna(ds, "ID"), (QStringList{a, b, c, d}));

    struct Caso {
        bool inner, acordo;
        QStringList ids;
    };
    // The agreement flag filters under both joins. Asking for agreements gives b either way;
    // without them the outer join adds c, which has no link, and still leaves out b. The
    // instalment d is due on 1 June and appears in no case.
    for (const Caso& k : {Caso{true, false, {a}}, Caso{true, true, {b}}, Caso{false, false, {a, c}}, Caso{false, true, {b}}}) {
        DMClient2->SelecionarCobrancaContasAReceber_Periodo("DT_VENCIMENTO", QDate(2026, 5, 1), QDate(2026, 5, 31), {}, ordem,
                                                            "RAZAO", k.inner, k.acordo);
        EXPECT_EQ(coluna(ds, "ID"), k.ids) << k.inner << k.acordo;
    }
    DMClient2->SelecionarCobrancaContasAReceber_Periodo("DT_VENCIMENTO", QDate(2026, 5, 1), QDate(2026, 5, 31), {}, ordem,
                                                        "RAZAO", true, false);
    ds.First();
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), "ANA RAZAO");
    EXPECT_EQ(ds.FieldByName("EMP_COBRANCA").AsString(), "ADVOCACIA");
    EXPECT_EQ(ds.FieldByName("DESCR_TIPO_COBRANCA").AsString(), "Advogado");
    EXPECT_EQ(ds.FieldByName("xTotalAPagar").AsMoney(), Money(100));

    // The agreement consultation, by the agreement's own date too.
    TClientDataSet& ac = *DMClient2->cdsContas_Acordo;
    // Both limits are 2 May while the agreement was inserted at 10:00, so the period must reach
    // past midnight of its last day.
    ASSERT_TRUE(DMClient2->SelecionarAcordoContasAReceber_Periodo("COBRANCA_ACORDO.DATA_ACORDO", QDate(2026, 5, 2),
                                                                  QDate(2026, 5, 2), {}, ordem, "NOME"));
    EXPECT_EQ(coluna(ac, "ID"), QStringList{b});
    EXPECT_EQ(ac.FieldByName("NR_ACORDO").AsInteger(), 70);

    // Links, their check and removal.
    EXPECT_TRUE(DMClient2->VerificaVinculoContaCobranca(SqlFragment(" and ID_LANCAMENTO_A_RECEBER = ?", {emCobranca})));
    // The two removals take different keys: this one the instalment and company, the later one the
    // agency, instalment and company. After a and b are unlinked only d remains for company 1.
    ASSERT_TRUE(DMClient2->ExcluirVinculoLancamento_Cobranca(emCobranca, 1));
    EXPECT_FALSE(DMClient2->VerificaVinculoContaCobranca(SqlFragment(" and ID_LANCAMENTO_A_RECEBER = ?", {emCobranca})));
    ASSERT_TRUE(DMClient2->ExcluirVinculoContaCobranca(kAgencia, emAcordo, 1));
    EXPECT_TRUE(DMClient2->SelecionarVinculoContaCobranca(SqlFragment(" and ID_EMPRESA = ?", {1})));
    EXPECT_EQ(coluna(*DMClient2->cdsCobranca_Lancamento_a_Receber, "ID_LANCAMENTO_A_RECEBER"), QStringList{d});
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();

    // Column names reach these calls as text. A column that is no date field and a name with extra
    // SQL must both be refused with false and one message, which makes the two dialogs counted
    // below.
    EXPECT_FALSE(DMClient2->SelecionarCobrancaContasAReceber_Periodo("CLIENTE.NOME", QDate(2026, 5, 1), QDate(2026, 5, 31),
                                                                     {}, ordem, "NOME", true, false));
    EXPECT_FALSE(DMClient2->SelecionarCobrancaContasAReceber({}, ordem, "NOME; drop table X", true));
    EXPECT_EQ(int(dialogs->shown.size()), 2);
}

// Removing an instalment's collection links: one agency's link only, or every agency's at
// once, always of that company; another company's instalment of the same number keeps its link.
TEST_F(Cobranca, RemovingLinksTakesTheInstalmentsOwnInItsCompanyOnly)
{
    // Company 1 gets a second agency, 32, and company 2 gets an agency with the same number as
    // kAgencia, so that number alone does not identify an agency.
    exec("insert into EMPRESA_COBRANCA (ID, ID_EMPRESA, ID_TIPO_COBRANCA, NOME, ID_MUNICIPIO) values (32, 1, 3, 'COBRADORA', ?)",
         {kMunicipio});
    exec("insert into EMPRESA_COBRANCA (ID, ID_EMPRESA, ID_TIPO_COBRANCA, NOME, ID_MUNICIPIO) values (?, 2, 3, 'ADV OUTRA', ?)",
         {kAgencia, kMunicipio});
    const int id = receber({});
    Receber outra;
    outra.empresa = 2;
    outra.vendedor = QVariant();
    const int idOutra = receber(outra);
    // After this the two instalments share their number and are told apart by ID_EMPRESA; a
    // removal that ignored the company would take the link of company 2 as well.
    exec("update LANCAMENTO_A_RECEBER set ID = ? where ID = ? and ID_EMPRESA = 2", {id, idOutra});  // the same number
    const auto vincula = [&](int agencia, int empresa) {
        exec("insert into COBRANCA_LANCAMENTO_A_RECEBER (ID_EMPRESA_COBRANCA, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, "
             "DATA_COBRANCA, SALDO_COBRADO, ID_USUARIO) values (?, ?, ?, '2026-05-02 09:00', 100, 1)",
             {agencia, id, empresa});
    };
    vincula(kAgencia, 1);
    vincula(32, 1);
    vincula(kAgencia, 2);
    const auto links = [&](int empresa) {
        return conta("select count(*) from COBRANCA_LANCAMENTO_A_RECEBER where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ?",
                     {id, empresa});
    };
    ASSERT_TRUE(DMClient2->ExcluirVinculoContaCobranca(32, id, 1));
    EXPECT_EQ(links(1), 1);
    // The count alone would also pass if the wrong agency's link had gone, so the one left is
    // checked to be kAgencia's.
    EXPECT_EQ(conta("select ID_EMPRESA_COBRANCA from COBRANCA_LANCAMENTO_A_RECEBER where ID_LANCAMENTO_A_RECEBER = ? and "
                    "ID_EMPRESA = 1", {id}), kAgencia);
    // The link just removed is put back so that the next call has two agencies' links to take at
    // once.
    vincula(32, 1);
    ASSERT_TRUE(DMClient2->ExcluirVinculoLancamento_Cobranca(id, 1));
    EXPECT_EQ(links(1), 0);
    EXPECT_EQ(links(2), 1);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(Cobranca, AnEditedAgencyKeepsItsRegistrationDate)
{
    // Registered long ago (the trigger held off while the old date is put in).
    exec("alter trigger TR_EMPRESA_COBRANCA_ID_BI inactive");
    exec("update EMPRESA_COBRANCA set DTCADASTRO = '2020-03-04', DATA_ALT = '2020-03-04' where ID = ?", {kAgencia});
    exec("alter trigger TR_EMPRESA_COBRANCA_ID_BI active");
    ASSERT_TRUE(DMClient2->SelecionarEmpresaCobranca(SqlFragment(" and ID = ?", {kAgencia})));
    TClientDataSet& ds = *DMClient2->cdsEmpresa_Cobranca;
    // The edit goes through the dataset and ApplyUpdates, a route that could renew DTCADASTRO
    // along with the name: the old date must survive while DATA_ALT moves to today.
    ds.Edit();
    ds.FieldByName("NOME").SetAsString("ADVOCACIA NOVA");
    ds.Post();
    ASSERT_EQ(ds.ApplyUpdates(0), 0) << dialogs->texts().join('|').toStdString();
    const QVariantList l = linha("select NOME, DTCADASTRO, DATA_ALT from EMPRESA_COBRANCA where ID = ?", {kAgencia});
    EXPECT_EQ(l.value(0).toString(), "ADVOCACIA NOVA");
    EXPECT_EQ(l.value(1).toDate(), QDate(2020, 3, 4));
    EXPECT_EQ(l.value(2).toDate(), QDate::currentDate());

    // A new agency takes the day it is registered; the history of an instalment is read by date.
    exec("insert into EMPRESA_COBRANCA (ID_EMPRESA, ID_TIPO_COBRANCA, NOME, ID_MUNICIPIO) values (1, 1, 'INTERNA', ?)", {kMunicipio});
    EXPECT_EQ(linha("select DTCADASTRO from EMPRESA_COBRANCA where NOME = 'INTERNA'").value(0).toDate(), QDate::currentDate());
    const int id = receber(Receber{});
    // The later date goes in first, so the expected order carta, ligou comes from DATA and not
    // from the order of entry.
    exec("insert into HISTORICO_COBRANCA (ID_EMPRESA, ID_LANCTO_A_RECEBER, DATA, OCORRENCIA) values (1, ?, '2026-05-20', 'ligou')", {id});
    exec("insert into HISTORICO_COBRANCA (ID_EMPRESA, ID_LANCTO_A_RECEBER, DATA, OCORRENCIA) values (1, ?, '2026-05-03', 'carta')", {id});
    ASSERT_TRUE(DMClient2->SelecionaHistoricoCobrancaIDLanctoRec(id));
    EXPECT_EQ(coluna(*DMClient2->cdsHistorico_Cobranca, "OCORRENCIA"), (QStringList{"carta", "ligou"}));
    EXPECT_EQ(DMClient2->cdsHistorico_Cobranca->FieldByName("DATA").DisplayLabel(), QString::fromUtf8("Data da Ocorrência"));
}

// An instalment with collection history can be deleted (a receipt reopened, a refinancing):
// its history goes with it instead of the deletion stopping at the history's key.
TEST_F(Cobranca, DeletingAnInstalmentTakesItsCollectionHistory)
{
    const int id = receber(Receber{});
    exec("insert into HISTORICO_COBRANCA (ID_EMPRESA, ID_LANCTO_A_RECEBER, DATA, OCORRENCIA) values (1, ?, '2026-05-20', 'ligou')", {id});
    // The delete is plain SQL with no data module involved, so the removal of the history has to
    // happen in the database itself.
    exec("delete from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = 1", {id});
    EXPECT_EQ(linha("select count(*) from HISTORICO_COBRANCA where ID_LANCTO_A_RECEBER = ?", {id}).value(0).toInt(), 0);
}

// ---------------------------------------------------------------- IGP-M

class IndiceFalso : public TBC_IGPM {
public:
    double valor = 0;
    int dia = 1, mes = 1, ano = 2018;
    int chamadas = 0;
    // The test sets the figure and its date in the fields, and this override hands them back
    // through the return value and the three references, with no outside request.
    double getUltimoIGPM(int& d, int& m, int& a) override
    {
        ++chamadas;
        d = dia;
        m = mes;
        a = ano;
        return valor;
    }
};

class IGPM : public Cobranca {
protected:
    void SetUp() override
    {
        Cobranca::SetUp();
        // The five months leave gaps (February to April 2018 are absent), and each row carries the
        // same accumulations, 1.5 and 7.25, so those figures in a result show that a stored column
        // was read and nothing compounded.
        exec("delete from IGPM");
        // June is entered after July: its identifier is the highest.
        for (auto [mes, ano, indice] : {std::tuple{12, 2017, "0.89"}, {1, 2018, "0.76"}, {5, 2018, "0.50"},
                                        {7, 2018, "-0.10"}, {6, 2018, "0.40"}})
            exec("insert into IGPM (MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) values (?, ?, ?, 1.5, 7.25)",
                 {mes, ano, QString::fromLatin1(indice)});
    }
    // Percentages are compounded, not added: 0.40 and -0.10 give 1.004 * 0.999 = 1.002996, so
    // 0.2996 and not 0.30. An empty list gives 0.
    static double compoe(std::initializer_list<double> meses)
    {
        double f = 1;
        for (double p : meses) f *= 1 + p / 100;
        return (f - 1) * 100;
    }
};

TEST_F(IGPM, NotAppliedIndexCompoundsTheLaterMonthsInCalendarOrder)
{
    // The named month counts too: May, June and July give 1.005 * 1.004 * 0.999 = 1.008011, so
    // 0.8011. The tolerance is wider here because the expected figure is rounded to four decimals.
    EXPECT_NEAR(DMClient2->Pegar_IGPM_Nao_Aplicado(5, 2018), 0.8011, 0.00005);
    EXPECT_NEAR(DMClient2->Pegar_IGPM_Nao_Aplicado(7, 2018), -0.10, 1e-9);  // June, entered later, is before July
    EXPECT_NEAR(DMClient2->Pegar_IGPM_Nao_Aplicado(6, 2018), compoe({0.40, -0.10}), 1e-9);
    EXPECT_EQ(DMClient2->Pegar_IGPM_Nao_Aplicado(8, 2018), 0.0);
    EXPECT_EQ(DMClient2->Pegar_IGPM_Nao_Aplicado(3, 2018), 0.0);  // not stored, though later months are

    // Both start at -1, which is neither a month nor a year, so the checks prove that the call
    // wrote them. July is the latest by calendar although June was entered last. With an empty
    // table the same call sets both to 0.
    int mes = -1, ano = -1;
    EXPECT_DOUBLE_EQ(DMClient2->Pegar_IGPM_Ultimo_MesAno(mes, ano), 1.5);
    EXPECT_EQ(mes, 7);
    EXPECT_EQ(ano, 2018);
    EXPECT_DOUBLE_EQ(DMClient2->Pegar_IGPM_Ultimos_12meses(), 7.25);
    // The return is the INDICE_ANO stored for the month, 1.5, and not May's own 0.50. April, asked
    // for next, has no row and gives 0.
    EXPECT_DOUBLE_EQ(DMClient2->Pegar_IGPM_MesAno(5, 2018), 1.5);
    EXPECT_DOUBLE_EQ(DMClient2->Pegar_IGPM_AcumuladoDozeMeses(4, 2018), 0.0);
    exec("delete from IGPM");
    EXPECT_EQ(DMClient2->Pegar_IGPM_Ultimo_MesAno(mes, ano), 0.0);
    EXPECT_EQ(mes, 0);
    EXPECT_EQ(ano, 0);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(IGPM, MonthYearTextHasNoLeadingZero)
{
    TClientDataSet& ds = *DMClient2->cdsIGPM;
    ds.SetCommandText("select * from IGPM order by ANO, MES");
    ds.Open();
    EXPECT_EQ(coluna(ds, "xANOMES"), (QStringList{"12/2017", "1/2018", "5/2018", "6/2018", "7/2018"}));
    EXPECT_EQ(ds.FieldByName("INDICE_ANO").DisplayLabel(), "Acumulado ano");
}

TEST_F(IGPM, TheLatestPublishedMonthIsStoredWithBothAccumulations)
{
    IndiceFalso bc;
    bc.valor = 0.30;
    bc.dia = 1;
    bc.mes = 8;
    bc.ano = 2018;
    EXPECT_FALSE(DMClient2->Verifica_IGPM_Mes_Lancado(&bc));
    ASSERT_TRUE(DMClient2->Gravar_IGPM_BancoCentral(&bc)) << dialogs->texts().join('|').toStdString();
    const QVariantList l = linha("select INDICE_MES, INDICE_ANO, INDICE_DOZEMESES, DT_CAD_IGPM from IGPM where MES = 8 and ANO = 2018");
    ASSERT_FALSE(l.isEmpty());
    // The year works out as 1.0076 * 1.005 * 1.004 * 0.999 * 1.003 = 1.018719, so 1.8719. December
    // 2017 enters only the twelve-month figure, 1.018719 * 1.0089 = 1.027785, so 2.7785. Months
    // without a row are passed over.
    EXPECT_NEAR(l.value(0).toDouble(), 0.30, 1e-9);
    // The year: the stored months of 2018 before August, then August.
    EXPECT_NEAR(l.value(1).toDouble(), compoe({0.76, 0.50, 0.40, -0.10, 0.30}), 1e-6);
    // Twelve months: the eleven latest stored before August (here five), then August.
    EXPECT_NEAR(l.value(2).toDouble(), compoe({0.89, 0.76, 0.50, 0.40, -0.10, 0.30}), 1e-6);
    EXPECT_EQ(l.value(3).toDate(), QDate(2018, 8, 1));
    EXPECT_TRUE(DMClient2->Verifica_IGPM_Mes_Lancado(&bc));

    // A month already stored: false after the message, nothing added.
    bc.mes = 7;
    EXPECT_FALSE(DMClient2->Gravar_IGPM_BancoCentral(&bc));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Gravar IGP-M do Mês.\":"));
    EXPECT_EQ(conta("select count(*) from IGPM"), 6);

    // December's value read in January is stored under its own year.
    bc.mes = 12;
    bc.valor = 0.2;
    // The client still says 2018, so December joins that year's months: 1.018719 * 1.002 =
    // 1.020756, or 2.0756. September to November are not stored and do not stop it.
    ASSERT_TRUE(DMClient2->Gravar_IGPM_BancoCentral(&bc));
    EXPECT_NEAR(linha("select INDICE_ANO from IGPM where MES = 12 and ANO = 2018").value(0).toDouble(),
                compoe({0.76, 0.50, 0.40, -0.10, 0.30, 0.2}), 1e-6);

    // The program's own client is asked when none is given.
    TBC_IGPM::SetInstance(&bc);
    EXPECT_TRUE(DMClient2->Verifica_IGPM_Mes_Lancado());
    // The shared instance points at bc, a local of this test, so it is set back to null before bc
    // goes away. With none set and none given, the call throws.
    TBC_IGPM::SetInstance(nullptr);
    EXPECT_THROW(DMClient2->Verifica_IGPM_Mes_Lancado(), EKorva);
}

// The twelve-month figure of a month read from the central bank compounds the months of those
// twelve only: August 2018 takes September 2017 onwards, never August 2017 a year before, however
// few months are stored between them.
TEST_F(IGPM, TheTwelveMonthFigureTakesOnlyTheMonthsOfItsTwelve)
{
    // August 2017 carries a large 1.00 so that taking it shows: the right figure is about 2.9841,
    // and with August 2017 it would be about 4.0139. Just seven months are stored before August
    // 2018, so a rule of the eleven latest rows would include it.
    exec("insert into IGPM (MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) values (8, 2017, 1.00, 1, 1)");
    exec("insert into IGPM (MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) values (9, 2017, 0.20, 1, 1)");
    IndiceFalso bc;
    bc.valor = 0.30;
    bc.dia = 1;
    bc.mes = 8;
    bc.ano = 2018;
    ASSERT_TRUE(DMClient2->Gravar_IGPM_BancoCentral(&bc)) << dialogs->texts().join('|').toStdString();
    const QVariantList l = linha("select INDICE_ANO, INDICE_DOZEMESES from IGPM where MES = 8 and ANO = 2018");
    ASSERT_FALSE(l.isEmpty());
    EXPECT_NEAR(l.value(0).toDouble(), compoe({0.76, 0.50, 0.40, -0.10, 0.30}), 1e-6);
    EXPECT_NEAR(l.value(1).toDouble(), compoe({0.20, 0.89, 0.76, 0.50, 0.40, -0.10, 0.30}), 1e-6);
}

TEST_F(IGPM, LocalCheckAndAdjustmentCheck)
{
    // The clock stands in May 2026: April must be stored.
    EXPECT_FALSE(DMClient2->Verifica_IGPM_Mes_Lancado_BaseLocal());
    // The latest month left by SetUp is July 2018, so the first check is false; one row for April
    // 2026 is enough to turn it true, without the months between.
    exec("insert into IGPM (MES, ANO, INDICE_MES, INDICE_ANO, INDICE_DOZEMESES) values (4, 2026, 0.1, 0.1, 0.1)");
    EXPECT_TRUE(DMClient2->Verifica_IGPM_Mes_Lancado_BaseLocal());

    Receber r;
    r.vencimento = QDate(2026, 5, 30);
    const int devido = receber(r);
    r.parcela = 2;
    const int jaReajustado = receber(r);
    r.parcela = 3;
    const int semReajuste = receber(r);
    // Both flagged instalments start at 04/2026 and the second is then moved to 05/2026, the
    // current month, so it counts as adjusted. The third is left out by its 'N', and devido alone
    // remains to be adjusted.
    exec("update LANCAMENTO_A_RECEBER set LT_REAJUSTE_IGPM = 'S', MES_ANO_REAJUSTE = '04/2026' where ID in (?, ?)", {devido, jaReajustado});
    exec("update LANCAMENTO_A_RECEBER set MES_ANO_REAJUSTE = '05/2026' where ID = ?", {jaReajustado});
    exec("update LANCAMENTO_A_RECEBER set LT_REAJUSTE_IGPM = 'N' where ID = ?", {semReajuste});
    ASSERT_TRUE(DMClient2->VerificaNecessidadeReajuste_IGPM());
    EXPECT_EQ(coluna(*DMClient2->cdsConsulta_A_Receber, "ID"), QStringList{QString::number(devido)});
}

}  // namespace
