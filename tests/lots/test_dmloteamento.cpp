// The lots data module: the computed fields of the lot lists, the sums of two sales sharing one
// receivable number, the list with former owners, the transfers of a period, the single-value
// routines and the audited deletions.
#include "tests/lots/LotesFixture.h"

using namespace lotes_teste;

namespace {

struct LinhaStatus {
    const char* status;
    const char* texto;
    int parcelas;
    const char* comissao;   // expected xComissaoPaga
    const char* financiado; // expected xValor_Financiado
    const char* imovel;     // expected xValorImovel
    const char* parcela;    // expected xValor_Parcela
};

}  // namespace

TEST_F(LotesTest, ComputedFieldsFollowTheStatusOfEachLot)
{
    // lot price 50000, down payment 10000, financed 40000, commission 5 %
    const LinhaStatus casos[] = {
        {"D", "Disponível", 40, "0", "40000", "50000", "1000"},
        {"V", "Vendido", 40, "2500", "40000", "50000", "1000"},   // on VALOR_LOTE: it has instalments
        {"V", "Vendido", 0, "500", "40000", "50000", "0"},        // on VALOR_ENTRADA: none, no instalment value
        {"R", "Reservado", 40, "0", "40000", "50000", "1000"},
        {"E", "Devolvido", 40, "0", "0", "0", "0"},               // returned: nothing financed
        {"T", "Transferido", 40, "0", "40000", "50000", "1000"},
    };
    int id = 1;
    for (const LinhaStatus& c : casos) lote(1, id++, kAna, c.status, "50000.00", "10000.00", "40000.00", c.parcelas);
    ASSERT_TRUE(m().SelecionarConsulta_LT_Lotes(SqlFragment(" and L.ID_EMPRESA=? Order By  E.ID,L.ID", {1})));
    TClientDataSet& ds = *m().cdsConsulta_LT_Lote;
    ASSERT_EQ(ds.RecordCount(), 6);
    id = 1;
    for (const LinhaStatus& c : casos) {
        SCOPED_TRACE(std::string(c.status) + " " + std::to_string(c.parcelas));
        ASSERT_TRUE(linha(ds, 1, id++));
        EXPECT_EQ(ds.FieldByName("xStatus").AsString(), QString::fromUtf8(c.texto));
        EXPECT_EQ(campo(ds, "xComissaoPaga"), M(c.comissao));
        EXPECT_EQ(campo(ds, "xValor_Financiado"), M(c.financiado));
        EXPECT_EQ(campo(ds, "xValorImovel"), M(c.imovel));
        EXPECT_EQ(campo(ds, "xValor_Parcela"), M(c.parcela));
        // price and down payment stay, also for a returned lot
        EXPECT_EQ(campo(ds, "xValor_Lote"), M("50000"));
        EXPECT_EQ(campo(ds, "xValor_Entrada"), M("10000"));
    }
    // The lot table itself: no instalments gives an instalment value of 0.
    ASSERT_TRUE(m().Selecionar_LT_Lotes_CRUD(SqlFragment(" and ID = ?", {3})));
    EXPECT_EQ(campo(*m().cdsLT_LOTE, "xValor_Parcela"), Money());
    EXPECT_EQ(m().cdsLT_LOTE->FieldByName("lookupCartorio").AsString(), QString());  // registry list not opened
}

TEST_F(LotesTest, TwoSalesSharingANumberEachSumTheirOwnReceivables)
{
    lote(1, 23, kAna);    // development 1, lot 23 -> 123
    lote(12, 3, kBruno);  // development 12, lot 3  -> 123
    ASSERT_EQ(TDMLoteamentoClient::NumeroNotaLote(1, 23), 123);
    ASSERT_EQ(TDMLoteamentoClient::NumeroNotaLote(12, 3), 123);
    // Ana's sale: one paid, one open due before today, one open due later.
    receber(123, kAna, QDate(2026, 3, 10), "1000.00", "1000.00", "L", 1, 23);
    receber(123, kAna, QDate(2026, 4, 10), "1000.00", "0", "L", 1, 23, 2);
    receber(123, kAna, QDate(2026, 5, 10), "1000.00", "0", "L", 1, 23, 3);
    // Bruno's sale: one partly paid due before today, one open later.
    receber(123, kBruno, QDate(2026, 4, 1), "700.00", "200.00", "L", 12, 3);
    receber(123, kBruno, QDate(2026, 6, 1), "700.00", "0", "L", 12, 3, 2);

    ASSERT_TRUE(m().SelecionarConsulta_LT_Lotes(SqlFragment(" and L.ID_EMPRESA=?", {1})));
    TClientDataSet& ds = *m().cdsConsulta_LT_Lote;
    ASSERT_TRUE(linha(ds, 1, 23));
    EXPECT_EQ(campo(ds, "xValorRecebido"), M("1000"));
    EXPECT_EQ(campo(ds, "xValorAReceber"), M("2000"));
    EXPECT_EQ(campo(ds, "xSaldoAbertoAReceber"), M("1000"));
    ASSERT_TRUE(linha(ds, 12, 3));
    EXPECT_EQ(campo(ds, "xValorRecebido"), M("200"));
    EXPECT_EQ(campo(ds, "xValorAReceber"), M("1200"));
    EXPECT_EQ(campo(ds, "xSaldoAbertoAReceber"), M("500"));

    // Cut at a due date: received up to 31/03, balances of sold lots only.
    ASSERT_TRUE(m().SelecionarConsulta_LT_LotesPorVencto(SqlFragment(" and L.ID_EMPRESA=?", {1}), QDate(2026, 3, 31)));
    ASSERT_TRUE(linha(ds, 1, 23));
    EXPECT_EQ(campo(ds, "xValorRecebido"), M("1000"));
    EXPECT_EQ(campo(ds, "xValorAReceber"), M("2000"));
    ASSERT_TRUE(linha(ds, 12, 3));
    EXPECT_EQ(campo(ds, "xValorRecebido"), Money());

    // The buyer's statement: only Ana's settled parcel of her own lot.
    ASSERT_TRUE(m().RelInformeRendimentos(SqlFragment(" and lr.id_empresa = ?", {1}), " order by lr.id_cliente", QDate(2026, 1, 1),
                                          QDate(2026, 12, 31)));
    TClientDataSet& ir = *m().cdsRelInformeRendimentos;
    ASSERT_EQ(ir.RecordCount(), 1);
    EXPECT_EQ(ir.FieldByName("LOTE_NUM").AsInteger(), 23);
    EXPECT_EQ(ir.FieldByName("QTDE_PARCELAS").AsInteger(), 1);
    EXPECT_EQ(campo(ir, "TOTAL_PAGO"), M("1000"));
    EXPECT_EQ(ir.FieldByName("MES_INICIAL").AsString().trimmed(), QStringLiteral("Março"));
    EXPECT_EQ(ir.FieldByName("ANO_FIM").AsInteger(), 2026);
}

// What a lot's figures take: its own linked instalments, and an unlinked lot instalment of its
// number only when nothing else can claim it; never a receipt's or a buffet order's of the same
// number, nor one of another client, nor one whose number two of its client's lots give.
TEST_F(LotesTest, ALotsFiguresTakeOnlyItsOwnReceivables)
{
    lote(1, 23, kAna);    // 123
    lote(12, 3, kBruno);  // 123 too
    lote(1, 45, kCarla);  // 145
    receber(123, kAna, QDate(2026, 3, 10), "1000.00", "400.00", "L", 1, 23);
    receber(123, kBruno, QDate(2026, 3, 10), "700.00", "0", "L", 12, 3);
    // Of Ana, number 123: a buffet order and a receipt, and a lot instalment without link (her one lot of 123).
    receber(123, kAna, QDate(2026, 3, 20), "300.00", "50.00", "P", 0, 0, 2);
    receber(123, kAna, QDate(2026, 3, 20), "80.00", "0", "C", 0, 0, 3);
    receber(123, kAna, QDate(2026, 5, 20), "60.00", "0", "L", 0, 0, 4);
    // Of Carla, who holds no lot of 123, and an unlinked one of her own lot 145.
    receber(123, kCarla, QDate(2026, 3, 20), "150.00", "0", "L", 0, 0, 2);
    receber(145, kCarla, QDate(2026, 3, 20), "90.00", "10.00", "L", 0, 0, 1);

    struct Caso {
        int emp, lote;
        const char *recebido, *aReceber, *aberto;
    };
    const Caso casos[] = {
        {1, 23, "400", "660", "600"},  // 600 + 60 open, 600 of it due
        {12, 3, "0", "700", "700"},
        {1, 45, "10", "80", "80"},
    };
    ASSERT_TRUE(m().SelecionarConsulta_LT_Lotes(SqlFragment(" and L.ID_EMPRESA=?", {1})));
    TClientDataSet& ds = *m().cdsConsulta_LT_Lote;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lote);
        ASSERT_TRUE(linha(ds, c.emp, c.lote));
        EXPECT_EQ(campo(ds, "xValorRecebido"), M(c.recebido));
        EXPECT_EQ(campo(ds, "xValorAReceber"), M(c.aReceber));
        EXPECT_EQ(campo(ds, "xSaldoAbertoAReceber"), M(c.aberto));
    }
    ASSERT_TRUE(m().SelecionarConsulta_LT_LotesPorVencto(SqlFragment(" and L.ID_EMPRESA=?", {1}), QDate(2026, 12, 31)));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lote);
        ASSERT_TRUE(linha(ds, c.emp, c.lote));
        EXPECT_EQ(campo(ds, "xValorRecebido"), M(c.recebido));
        EXPECT_EQ(campo(ds, "xValorAReceber"), M(c.aReceber));
    }
    ASSERT_TRUE(m().SelecionarConsulta_LT_Lotes_Com_Cli_Transf(SqlFragment(" and L.ID_EMPRESA=?", {1}), " order by 1"));
    TClientDataSet& u = *m().cdsConsulta_LT_LoteUnion;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lote);
        ASSERT_TRUE(linha(u, c.emp, c.lote));
        EXPECT_EQ(campo(u, "xValorRecebido"), M(c.recebido));
        EXPECT_EQ(campo(u, "xValorAReceber"), M(c.aReceber));
    }
    // Two lots of one client giving the same number: an unlinked instalment of it is neither's.
    exec("update LT_LOTE set ID_CLIENTE = ? where ID = 3 and ID_EMPREENDIMENTO = 12", {kAna});
    exec("update LANCAMENTO_A_RECEBER set ID_CLIENTE = ? where ID_CLIENTE = ? and NUM_NOTA = 123", {kAna, kBruno});
    ASSERT_TRUE(m().SelecionarConsulta_LT_Lotes(SqlFragment(" and L.ID_EMPRESA=?", {1})));
    ASSERT_TRUE(linha(ds, 1, 23));
    EXPECT_EQ(campo(ds, "xValorAReceber"), M("600"));
    ASSERT_TRUE(linha(ds, 12, 3));
    EXPECT_EQ(campo(ds, "xValorAReceber"), M("700"));
}

TEST_F(LotesTest, ReceivedCountsOnlyTheCurrentClientWhileTheBalanceIsTheWholeSale)
{
    lote(1, 23, kBruno, "T");
    receber(123, kAna, QDate(2026, 2, 10), "1000.00", "1000.00", "L", 1, 23);  // paid by the former buyer
    receber(123, kBruno, QDate(2026, 5, 10), "1000.00", "0", "L", 1, 23, 2);
    receber(123, kAna, QDate(2026, 3, 10), "300.00", "100.00", "L", 1, 23, 3);  // partly paid, stayed with Ana
    exec("insert into TRANSF_LOTE_CLIENTE (ID, ID_EMPRESA, ID_CLIENTE_ANTIGO, ID_CLIENTE_NOVO, ID_LOTE, ID_EMPREENDIMENTO, LOTE_NUM, "
         "VALOR_TRANSFERIDO, DATA_ALT) values (1, 1, ?, ?, 23, 1, 23, 1200, '2026-04-01 00:00:30')",
         {kAna, kBruno});

    ASSERT_TRUE(m().SelecionarConsulta_LT_Lotes(SqlFragment(" and L.ID_EMPRESA=?", {1})));
    TClientDataSet& ds = *m().cdsConsulta_LT_Lote;
    ASSERT_TRUE(linha(ds, 1, 23));
    EXPECT_EQ(campo(ds, "xValorRecebido"), Money());      // Bruno paid nothing
    EXPECT_EQ(campo(ds, "xValorAReceber"), M("1200"));    // the whole sale's open balance

    ASSERT_TRUE(m().SelecionarConsulta_LT_Lotes_Com_Cli_Transf(SqlFragment(" and L.ID_EMPRESA=?", {1}), " order by 1"));
    TClientDataSet& u = *m().cdsConsulta_LT_LoteUnion;
    ASSERT_EQ(u.RecordCount(), 2);
    ASSERT_TRUE(linha(u, 1, 23, "Novo"));
    EXPECT_EQ(u.FieldByName("xStatus").AsString(), QStringLiteral("Transferido"));
    EXPECT_EQ(u.FieldByName("NOMECLIENTE").AsString(), QStringLiteral("BRUNO"));
    EXPECT_EQ(campo(u, "xValorAReceber"), M("1000"));
    ASSERT_TRUE(linha(u, 1, 23, "Antigo"));
    EXPECT_EQ(u.FieldByName("xStatus").AsString(), QStringLiteral("Transferiu"));
    EXPECT_EQ(u.FieldByName("NOMECLIENTE").AsString(), QStringLiteral("ANA"));
    EXPECT_EQ(campo(u, "xValor_Lote"), Money());
    EXPECT_EQ(campo(u, "xValor_Entrada"), Money());
    EXPECT_EQ(campo(u, "xValor_Parcela"), Money());
    EXPECT_EQ(campo(u, "xValorRecebido"), M("1100"));
    EXPECT_EQ(campo(u, "xValorAReceber"), M("200"));

    // The transfers of 1 April include the one stamped 00:00:30; those of 31 March do not.
    ASSERT_TRUE(m().SelecionarConsulta_LT_Lotes_Transferidos_Periodo(QDate(2026, 4, 1), QDate(2026, 4, 1), SqlFragment(), ""));
    EXPECT_EQ(m().cdsConsulta_Transf_Lote->FieldByName("CLIENTEANTIGO").AsString(), QStringLiteral("ANA"));
    EXPECT_EQ(m().cdsConsulta_Transf_Lote->FieldByName("CLIENTENOVO").AsString(), QStringLiteral("BRUNO"));
    EXPECT_FALSE(m().SelecionarConsulta_LT_Lotes_Transferidos_Periodo(QDate(2026, 3, 31), QDate(2026, 3, 31), SqlFragment(), ""));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->lastText().toStdString();
}

TEST_F(LotesTest, OrderClausesOtherThanColumnNamesAreRefused)
{
    lote(1, 23, kAna);
    EXPECT_FALSE(m().SelecionaEmpreemdimento_CRUD(SqlFragment(), " order by NOME; delete from LT_LOTE"));
    EXPECT_TRUE(dialogs->sawText("Ordem não permitida"));
    EXPECT_EQ(value("select count(*) from LT_LOTE").toInt(), 1);
    EXPECT_TRUE(m().SelecionaEmpreemdimento_CRUD(SqlFragment(" and ID = ?", {12}), " order by NOME desc, ID"));
    EXPECT_EQ(m().cdsLT_EMPREENDIMENTO->FieldByName("NOME").AsString(), QStringLiteral("RECANTO DOZE"));
}

TEST_F(LotesTest, SingleValueRoutines)
{
    lote(1, 23, kAna);
    const int rec = receber(123, kAna, QDate(2026, 5, 10), "1000.00", "0", "L", 1, 23);
    // the named column; empty for no row; one blank on failure, after the message
    EXPECT_EQ(m().PegarResultadoCampoTabela("NOME", SqlFragment(" Select NOME From LT_EMPREENDIMENTO  Where ID = ? AND ID_EMPRESA = ? ", {12, 1})),
              QStringLiteral("RECANTO DOZE"));
    EXPECT_EQ(m().PegarResultadoCampoTabela("NOME", SqlFragment(" Select NOME From LT_EMPREENDIMENTO  Where ID = ? ", {99})), QString());
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(m().PegarResultadoCampoTabela("NOME", SqlFragment(" Select NOME From TABELA_QUE_NAO_EXISTE")), QStringLiteral(" "));
    EXPECT_TRUE(dialogs->lastText().startsWith(QStringLiteral("Erro SQL \"SQL Dinamico Resulta Campo NOME\":\n")));
    dialogs->clear();

    EXPECT_EQ(m().SelecionarNomeEmpreendimento(SqlFragment(" and ID = ?", {1})), QStringLiteral("JARDIM UM"));
    EXPECT_DOUBLE_EQ(m().Get_TaxaFinanciamento_Lote(23, 1, 1), 0.9);
    EXPECT_DOUBLE_EQ(m().Get_TaxaFinanciamento_Empreendimento(1, 12), 1.25);
    EXPECT_DOUBLE_EQ(m().Get_TaxaFinanciamento_Lote(99, 1, 1), 0.0);
    ASSERT_TRUE(m().Get_ContaReceber_Lote(rec, 1));
    EXPECT_EQ(m().cdsLote_Lancamento_a_Receber->FieldByName("ID_LOTE").AsInteger(), 23);
    EXPECT_TRUE(m().Get_ContaReceber_LoteID(23, 1));
    exec("insert into LT_CONVERSAO_COEFICIENTE (ID, QTD_MESES, COEFICIENTE, ID_EMPRESA) values (1, 12, 0.088849, 1)");
    EXPECT_DOUBLE_EQ(m().PegaCoeficienteConversaoPrice(1, 12), 0.088849);
    EXPECT_DOUBLE_EQ(m().PegaCoeficienteConversaoPrice(1, 24), 0.0);
    EXPECT_TRUE(m().SelecionaCoeficienteConversaoPrice_Empresa(1));

    // generators: an existing one advances; any other name gives 0 after the message
    const int antes = value("select gen_id(GEN_LT_LOTE_ID, 0) from rdb$database").toInt();
    EXPECT_EQ(m().Pega_Generator_ID_Dinamico("gen_lt_lote_id"), antes + 1);
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(m().Pega_Generator_ID_Dinamico("GEN_LT_LOTE_ID, 1) from rdb$database; --"), 0);
    EXPECT_TRUE(dialogs->sawText("Recupera ID Generator:"));
    EXPECT_EQ(value("select gen_id(GEN_LT_LOTE_ID, 0) from rdb$database").toInt(), antes + 1);
}

TEST_F(LotesTest, AmountStillToReceiveAfterADate)
{
    receber(45, kAna, QDate(2026, 3, 10), "1000.00", "1000.00");
    receber(45, kAna, QDate(2026, 5, 10), "1000.00", "0");
    receber(45, kAna, QDate(2026, 6, 10), "1000.00", "400.00");
    // A receipt and a buffet order of the same number and client are not the lot sale's.
    receber(45, kAna, QDate(2026, 7, 10), "300.00", "0", "C");
    receber(45, kAna, QDate(2026, 8, 10), "500.00", "100.00", "P");
    // last payment (10/06) after the date: every value due after it
    EXPECT_EQ(m().TotalizaValorReceberLote(1, kAna, 45, QDate(2026, 4, 30)), M("2000"));
    // last payment before the date: only the untouched ones after it
    EXPECT_EQ(m().TotalizaValorReceberLote(1, kAna, 45, QDate(2026, 6, 30)), Money());
    EXPECT_EQ(m().TotalizaValorReceberLote(1, kBruno, 45, QDate(2026, 4, 30)), Money());
}

TEST_F(LotesTest, DeletionsWriteTheirAuditRows)
{
    lote(1, 23, kAna, "V", "50000.00", "10000.00", "40000.00", 40, "5.00", 23, "B-2");
    receber(123, kAna, QDate(2026, 5, 10), "1000.00", "0", "L", 1, 23);
    ASSERT_TRUE(m().ExcluirRegLotesLanctoRec(1, 23, 1));
    EXPECT_EQ(value("select count(*) from LT_LOTE_LANCAMENTO_A_RECEBER").toInt(), 0);
    EXPECT_EQ(value("select count(*) from LOG").toInt(), 0);
    ASSERT_TRUE(m().ExcluirRegLotes(1, 23, 1, 1, 23, "B-2"));
    EXPECT_EQ(value("select count(*) from LT_LOTE").toInt(), 0);
    EXPECT_EQ(value("select ACAO from LOG").toString().trimmed(), QStringLiteral("D"));
    EXPECT_EQ(value("select TABELA from LOG").toString().trimmed(), QStringLiteral("Lotes"));
    EXPECT_EQ(value("select CAMPOS from LOG").toString(),
              QStringLiteral("ID=23 | ID_EMPREENDIMENTO=1 | ID_EMPRESA=1 | LOTE_NUM=23 | QUADRA=B-2"));

    exec("delete from LOG");
    exec("insert into LT_SOCIO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO) values (5, 1, 'SOCIO', 9001)");
    exec("insert into LT_EMPREENDIMENTO_SOCIO (ID_EMPRESA, ID_SOCIO, ID_EMPREENDIMENTO, PERCENTUAL_COTA) values (1, 5, 12, 50)");
    ASSERT_TRUE(m().Localiza_Empreendimento_Socios(SqlFragment(" and ES.ID_EMPREENDIMENTO = ?", {12})));
    EXPECT_EQ(m().cdsConsulta_EMP_Socio->FieldByName("NOME").AsString(), QStringLiteral("SOCIO"));
    ASSERT_TRUE(m().ExcluirRegEmpreendimento_Socio(1, 5, 12, 1));
    EXPECT_EQ(value("select count(*) from LT_EMPREENDIMENTO_SOCIO").toInt(), 0);
    EXPECT_EQ(value("select TABELA from LOG").toString().trimmed(), QStringLiteral("Empreendimento-Socios"));
    EXPECT_EQ(value("select CAMPOS from LOG").toString(), QStringLiteral("ID_SOCIO=5 | ID_EMPREENDIMENTO=12 | ID_EMPRESA=1"));
}

// A lot or a partner link that is not there when its deletion runs (deleted at another station
// since the list was read, or named under another company) is told and audits nothing.
TEST_F(LotesTest, ADeletionOfARowNotThereIsToldAndAuditsNothing)
{
    lote(1, 23, kAna, "V", "50000.00", "10000.00", "40000.00", 40, "5.00", 23, "B-2");
    exec("insert into LT_SOCIO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO) values (5, 1, 'SOCIO', 9001)");
    exec("insert into LT_EMPREENDIMENTO_SOCIO (ID_EMPRESA, ID_SOCIO, ID_EMPREENDIMENTO, PERCENTUAL_COTA) values (1, 5, 12, 50)");
    struct Caso {
        const char* nome;
        const char* naOutra;  // what the other station did first (nothing: the row is of company 1)
        std::function<bool()> exclui;
        const char* restam;   // the row that must still be there afterwards, or none
    };
    const Caso casos[] = {
        {"lot of another company", "", [this] { return m().ExcluirRegLotes(2, 23, 1, 1, 23, "B-2"); },
         "select count(*) from LT_LOTE where ID = 23 and ID_EMPRESA = 1"},
        {"partner link of another company", "", [this] { return m().ExcluirRegEmpreendimento_Socio(2, 5, 12, 1); },
         "select count(*) from LT_EMPREENDIMENTO_SOCIO where ID_SOCIO = 5"},
        {"lot deleted at another station", "delete from LT_LOTE where ID = 23",
         [this] { return m().ExcluirRegLotes(1, 23, 1, 1, 23, "B-2"); }, nullptr},
        {"partner link deleted at another station", "delete from LT_EMPREENDIMENTO_SOCIO",
         [this] { return m().ExcluirRegEmpreendimento_Socio(1, 5, 12, 1); }, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (*c.naOutra) exec(c.naOutra);
        dialogs->clear();
        EXPECT_FALSE(c.exclui());
        EXPECT_TRUE(dialogs->sawText("O registro não foi encontrado nesta empresa")) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(value("select count(*) from LOG").toInt(), 0);
        if (c.restam) EXPECT_EQ(value(c.restam).toInt(), 1);
    }
}

TEST_F(LotesTest, NewRowsTakeTheirKeyAndCompanyAndErrorsCarryTheirTitles)
{
    TClientDataSet& t = *m().cdsTransf_Lote_Cliente;
    t.Open();
    t.Append();
    EXPECT_GT(t.FieldByName("ID").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("ID_EMPRESA").AsInteger(), 1);
    t.Cancel();
    m().cdsLote_Lancamento_a_Receber->Open();
    m().cdsLote_Lancamento_a_Receber->Append();
    EXPECT_TRUE(m().cdsLote_Lancamento_a_Receber->FieldByName("ID_EMPRESA").IsNull());
    m().cdsLote_Lancamento_a_Receber->Cancel();

    // a failing fragment: each routine's own title
    const SqlFragment ruim(" and COLUNA_QUE_NAO_EXISTE = 1");
    EXPECT_FALSE(m().SelecionarConsulta_LT_Lotes(ruim));
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Consulta Lotes\":\n"));
    EXPECT_FALSE(m().SelecionarConsulta_LT_Lotes_Com_Cli_Transf(ruim, ""));
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Consulta Lotes\" \"UINION\" :\n"));
    EXPECT_FALSE(m().SelecionarConsulta_Lotes_Disponiveis(ruim));
    EXPECT_TRUE(dialogs->lastText().startsWith(QStringLiteral("0101:Erro SQL \"Consulta Lotes Disponíveis\":\n")));
    EXPECT_FALSE(m().LocalizaLT_Socios(ruim));
    EXPECT_TRUE(dialogs->lastText().startsWith(QStringLiteral("Erro SQL \"Localiza Sócios\":\n")));
}
