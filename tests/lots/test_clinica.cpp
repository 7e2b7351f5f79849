// The clinic data module: its computed fields, the commission of a paid item, the deletions of a
// treatment's money with their audit rows and the cash rule, and the error dialog of its routines.
#include "tests/finance/CaixaFixture.h"

#include "data/lots/uDM_Client_Clinica.h"
#include "platform/ClientDataSet.h"

namespace {

using namespace financas_teste;

// Seeds one treatment (30, of client 300 in company 1) with the lookup rows it names, and drives
// the clinic data module straight through `m`, with no form in between. A test writes raw rows by
// SQL, calls a routine that loads or deletes them, and then reads the dataset's calculated fields,
// the tables again, the audit rows given by `logs` or the texts kept by `dialogs`. The dialogs
// pile up within a test, so they are cleared before a call whose message is to be read. `m` is
// borrowed: nothing here deletes it.
class ClinicaTest : public FinancasTest {
protected:
    void SetUp() override
    {
        FinancasTest::SetUp();
        DMClient->bModuloClinica = true;
        // Rows go in parents first, so that each one names IDs already there: the client points
        // three times at municipality 9001, and the treatment at client 300, professional 1,
        // insurer 1 and payment form 1.
        exec("insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (9001, 'CIDADE', 'SP', 'CIDADE')");
        exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, "
             "ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, CPF) "
             "values (300, 1, 'PACIENTE', 'PACIENTE', 0, 0, 9001, 'F', '1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1, '111')");
        exec("insert into CL_ESPECIALIDADES (ID, DESCRICAO, ATIVO) values (1, 'ODONTOLOGIA', 'S')");
        exec("insert into CL_PROFISSIONAIS (ID, ID_EMPRESA, ID_ESPECIALIDADE, NOME, ATIVO) values (1, 1, 1, 'DRA. LUZ', 'S')");
        // Group 1 is written with `update or insert`, which works whether or not the schema
        // already holds a row with that ID.
        exec("update or insert into CL_GRUPO_PROCEDIMENTO (ID, DESCRICAO, ATIVO) values (1, 'GERAL', 'S') matching (ID)");
        exec("insert into CL_PROCEDIMENTO (ID, ID_EMPRESA, DESCRICAO, ATIVO, ID_GRUPO_PROCEDIMENTO) values (1, 1, 'LIMPEZA', 'S', 1)");
        // The two procedures differ in ATIVO, S and N, so that reading them in ID order shows both
        // texts of `xAtivo`.
        exec("insert into CL_PROCEDIMENTO (ID, ID_EMPRESA, DESCRICAO, ATIVO, ID_GRUPO_PROCEDIMENTO) values (2, 1, 'CANAL', 'N', 1)");
        exec("insert into CL_CONVENIO (ID, ID_EMPRESA, DESCRICAO, ATIVO) values (1, 1, 'PARTICULAR', 'S')");
        exec("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, DATA_ALT, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) "
             "values (1, 1, 'DINHEIRO', 1, current_timestamp, 'N', 0)");
        exec("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (1, 'DINHEIRO', 'S')");
        // The treatment is dated `kHoje` and has status F. The search over the single day `kHoje`
        // relies on the first, and the text "Finalizado" on the second.
        exec("insert into CL_TRATAMENTOS (ID, ID_EMPRESA, ID_CLIENTE, ID_PROFISSIONAL, DATA, HORA, ID_CONVENIO, ID_FORMAPAGAMENTO, STATUS) "
             "values (30, 1, 300, 1, ?, '09:00:00', 1, 1, 'F')",
             {kHoje});
        m = DM_Client_Clinica();
    }
    TDM_Client_Clinica* m = nullptr;
};

TEST_F(ClinicaTest, ComputedTextsOfRecordNumbersItemStatusAndActiveFlag)
{
    struct Numero {
        int numero;
        const char* texto;
    };
    // The number is padded to four digits and never cut: 7 gives "0007", 12345 keeps its five
    // digits, and 0 is shown as "0000" rather than left blank.
    for (const Numero& n : {Numero{7, "0007"}, Numero{12345, "12345"}, Numero{0, "0000"}}) {
        // The previous round's row is removed first, so that the dataset holds one number only and
        // the field read is this round's.
        exec("delete from CL_CLIENTE_NUM_PRONTUARIO");
        exec("insert into CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE, ID_EMPRESA, ID_ESPECIALIDADE, NUMERO) values (300, 1, 1, ?)", {n.numero});
        ASSERT_TRUE(m->SelecionaNumeroProntuarioCLiente(300, 1));
        EXPECT_EQ(m->cdsCL_CLiente_NUm_Prontuario->FieldByName("xNumero").AsString(), n.texto) << n.numero;
    }
    // The last round left a stored number 0, so the maximum for 1 is 0. No row exists for 2, and
    // the maximum of nothing must come back as 0 too, not as null.
    EXPECT_EQ(m->MaxPronturarioClienteEmpresa(1), 0);
    EXPECT_EQ(m->MaxPronturarioClienteEmpresa(2), 0);

    // The code X is not one of the known ones: its text is empty, neither the raw letter nor an
    // error.
    const std::pair<const char*, const char*> status[] = {{"P", "Pendente"}, {"I", "Iniciado"}, {"E", "Executado"}, {"X", ""}};
    int item = 0;
    for (const auto& [codigo, texto] : status)
        exec("insert into CL_TRATAMENTOITEM (ID, ID_TRATAMENTO, ID_EMPRESA, ID_PROCEDIMENTO, VALOR, STATUS_PROC) values (?, 30, 1, 1, 10, ?)",
             {++item, codigo});
    ASSERT_TRUE(m->ConsultaTramentosItens(30, 1));
    TClientDataSet& i = *m->cdsConsTratamentosItens;
    QStringList textos;
    // The loop ends with the cursor still on the last row, which is the one PROCEDIMENTO is read
    // from below. All four items name procedure 1, so the row makes no difference. Their IDs ran
    // from 1 to 4, hence the maximum of 4.
    for (i.First(); !i.Eof(); i.Next()) textos << i.FieldByName("xStatusProc").AsString();
    EXPECT_EQ(textos, QStringList({"Pendente", "Iniciado", "Executado", ""}));
    EXPECT_EQ(i.FieldByName("PROCEDIMENTO").AsString().trimmed(), "LIMPEZA");
    EXPECT_EQ(m->MaximoTratamentoItem(30, 1), 4);

    ASSERT_TRUE(m->LocalicarProcedimentos(1, SqlFragment(), "order by ID"));
    TClientDataSet& p = *m->cdsCL_Procedimento;
    QStringList ativos;
    for (p.First(); !p.Eof(); p.Next()) ativos << p.FieldByName("xAtivo").AsString();
    EXPECT_EQ(ativos, QStringList({"Sim", "Não"}));

    // The same day is given as start and end, and the treatment of that day is found: the range
    // includes both its ends.
    ASSERT_TRUE(m->LocalizarTratamentosClienteData(300, 1, kHoje, kHoje));
    EXPECT_EQ(m->cdsConsTratamentos->FieldByName("SSTATUS").AsString().trimmed(), "Finalizado");
    EXPECT_EQ(TDM_Client_Clinica::TextoStatusTratamento("N"), "Não Compareceu");
}

TEST_F(ClinicaTest, TheCommissionTakesTheInsurersAndCardsPartsOffBeforeTheRate)
{
    // Values are kept as text and parsed to `Money`, so that the expected cents are exact; the
    // three percentages are plain doubles.
    struct Caso {
        const char* valor;
        double convenio, cartao, comissao;
        const char* liquido;
        const char* pagar;
        const char* soma;
    };
    // First case: 10 % and 2 % of 100,00 are 12,00, which leaves 88,00, and 40 % of that is 35,20.
    // Last case: 3,5 % of 250,00 is 8,75, leaving 241,25; 10 % of it is 24,125, and the half cent
    // goes up to 24,13.
    const Caso casos[] = {
        {"100.00", 10, 2, 40, "88.00", "35.20", "12.00"},
        {"100.00", 0, 0, 40, "100.00", "40.00", "0.00"},
        {"250.00", 0, 3.5, 10, "241.25", "24.13", "8.75"},
    };
    for (const Caso& c : casos) {
        // Both percentages are taken from the gross value and added together. Taken one after the
        // other, 10 % and then 2 % of 100,00 would leave 88,20 instead of 88,00.
        const auto r = TDM_Client_Clinica::CalculaComissao(Money::parse(c.valor), c.convenio, c.cartao, c.comissao);
        EXPECT_EQ(r.liquido, Money::parse(c.liquido)) << c.valor << " " << c.cartao;
        EXPECT_EQ(r.aPagar, Money::parse(c.pagar)) << c.valor << " " << c.cartao;
        EXPECT_EQ(r.somaComTar, Money::parse(c.soma)) << c.valor << " " << c.cartao;
    }
    // The report's in-memory rows compute the same fields.
    TClientDataSet& d = *m->cdsDadosRelComissao;
    // The dataset is created in memory and filled by hand, without a query. The two x fields are
    // not assigned: they are worked out from the four stored ones and must repeat the first case
    // above.
    d.CreateDataSet();
    d.Append();
    d.FieldByName("VALOR").SetAsMoney(Money::parse("100.00"));
    d.FieldByName("COMISSAO_CONVENIO").SetAsMoney(Money::parse("10"));
    d.FieldByName("TARIFA_CARTAO").SetAsMoney(Money::parse("2"));
    d.FieldByName("COMISSAO").SetAsMoney(Money::parse("40"));
    d.Post();
    EXPECT_EQ(d.FieldByName("xValorPagar").AsMoney(), Money::parse("35.20"));
    EXPECT_EQ(d.FieldByName("xLiquido").AsMoney(), Money::parse("88.00"));
}

TEST_F(ClinicaTest, TheCashEntryOfATreatmentLeavesOnlyThroughAnOpenDay)
{
    // No cash row of the operator for the day.
    dialogs->clear();
    // The routine is given a moment, 10:00, but the cash it looks for is that of the whole day.
    // Without one it refuses with a message before deleting anything.
    EXPECT_FALSE(m->ExcluirTratam_Caixa_Movimento(1, 1, QDateTime(kHoje, QTime(10, 0)), 30));
    EXPECT_EQ(dialogs->texts(), QStringList({"Atenção o Caixa precisa ser aberto para este Dia e Usuário. Erro de Lógica."}));

    const int caixa = dia(1, kHoje, "N");
    const int mov = movimento(caixa, "80.00", "0");
    // The link row is what ties movement `mov` to treatment 30; the same call has to remove both.
    exec("insert into CL_TRATAMENTO_CAIXA_MOVIMENTO (ID_TRATAMENTO, ID_CAIXA_MOVIMENTO, ID_EMPRESA, ID_PLANO_CONTA, ID_CAIXA, VALOR) "
         "values (30, ?, 1, 5, ?, 80)",
         {mov, caixa});
    // A closed day keeps its movement.
    exec("update CAIXA set FECHADO = 'S' where ID = ?", {caixa});
    dialogs->clear();
    EXPECT_FALSE(m->ExcluirTratam_Caixa_Movimento(1, 1, QDateTime(kHoje, QTime(10, 0)), 30));
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = ?", {mov}), 1);
    EXPECT_FALSE(dialogs->shown.empty()) << "the closed-cash panel";
    // Open: the movement, its link and the audit row go together.
    exec("update CAIXA set FECHADO = 'N' where ID = ?", {caixa});
    EXPECT_TRUE(m->ExcluirTratam_Caixa_Movimento(1, 1, QDateTime(kHoje, QTime(10, 0)), 30));
    EXPECT_EQ(count("CAIXA_MOVIMENTO where ID = ?", {mov}), 0);
    EXPECT_EQ(count("CL_TRATAMENTO_CAIXA_MOVIMENTO"), 0);
    // One audit row for the whole test: the movement and its link share it, and the two refused
    // attempts before wrote none.
    EXPECT_EQ(logs("D").size(), 1);
}

TEST_F(ClinicaTest, PaymentAndReceivableDeletionsWriteOneAuditRowEach)
{
    exec("insert into CL_TRATAMENTOPAGTO (ID, ID_TRATAMENTO, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) values (1, 30, 1, 1, 50, ?)", {kHoje});
    exec("insert into CL_TRATAMENTOPAGTO (ID, ID_TRATAMENTO, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) values (2, 30, 1, 1, 30, ?)", {kHoje});
    ASSERT_TRUE(m->ExcluirRegTratamPagamentos(30, 1));
    EXPECT_EQ(count("CL_TRATAMENTOPAGTO"), 0);
    const QStringList l = logs("D");
    ASSERT_EQ(l.size(), 2);
    // The compared text stops at "DATA=", so the way the date is written into the audit row is
    // left open.
    EXPECT_TRUE(l[0].startsWith("Tratamento Pagamentos:ID=1 | ID_TRATAMENTO=30 | ID_TIPOPAGAMENTO=1 | DATA=")) << l[0].toStdString();

    exec("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'DUPLICATA') matching (ID)");
    exec("insert into VENDEDOR (ID, ID_EMPRESA, NOME) values (7, 1, 'V')");
    // The receivable belongs to the treatment by its type T together with the treatment's number
    // in NUM_NOTA.
    exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, "
         "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO) "
         "values (900, 1, 300, 1, 0, 7, 1, 'T', 30, 1, 1, ?, ?, 80, 'TRAT', 0)",
         {kHoje, kHoje});
    exec("insert into CL_TRATAM_LANCTO_A_REC (ID_TRATAMENTO, ID_EMPRESA, ID_LANCAMENTO_A_RECEBER, ID_TRATAMENTO_ITEM) values (30, 1, 900, 1)");
    ASSERT_TRUE(m->LocalizaTratamentoLanctoRec(30, 1));
    EXPECT_TRUE(m->ExcluirVinculoTratamAReceber(30));
    EXPECT_EQ(count("CL_TRATAM_LANCTO_A_REC"), 0);
    // The two rows counted are still those of the payments deleted above. Deleting the receivable
    // afterwards adds the third, which is why that one is read with `last()`.
    EXPECT_EQ(logs("D").size(), 2) << "the link goes without an audit row";
    ASSERT_TRUE(m->ExcluirRegTratamAReceber(30, 1));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where NUM_NOTA = 30"), 0);
    EXPECT_TRUE(logs("D").last().startsWith("Lançamentos A Receber:ID=900 | NUM_NOTA =30 | ID_TIPO_DOCUMENTO=1"))
        << logs("D").last().toStdString();
}

// Deleting a treatment's receivables takes its own instalments with their payment rows, and
// none of another document numbered like it: a buffet order of the same number, or a receipt
// of the patient's.
TEST_F(ClinicaTest, DeletingATreatmentsReceivablesTakesOnlyItsOwnWithTheirPayments)
{
    exec("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'DUPLICATA') matching (ID)");
    exec("insert into VENDEDOR (ID, ID_EMPRESA, NOME) values (7, 1, 'V')");
    exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, "
         "ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, CPF) "
         "values (301, 1, 'FESTEIRO', 'FESTEIRO', 0, 0, 9001, 'F', '1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1, '222')");
    // All four receivables share number 30 and company 1. Only the client, the type and the amount
    // paid differ, so these are what the deletion has to tell them apart by.
    auto receber = [&](int id, int cliente, const char* tipo, const char* pago) {
        exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, "
             "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, QTD_PAGTOS, "
             "DT_ULT_PAGTO) values (?, 1, ?, 1, 0, 7, 1, ?, 30, 1, 1, ?, ?, 80, 'DOC', ?, ?, ?)",
             {id, cliente, tipo, kHoje, kHoje, pago, QString(pago) == "0" ? 0 : 1,
              QString(pago) == "0" ? QVariant(QMetaType::fromType<QDate>()) : QVariant(kHoje)});
        // Writes the payment rows that match the paid totals. Without them the count of zero for
        // 900 below would prove nothing, and 902 would have no payment to keep.
        exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {id}));
    };
    receber(900, 300, "T", "80");  // the treatment's, paid
    receber(901, 300, "T", "0");   // the treatment's, open
    receber(902, 301, "P", "80");  // another client's buffet order 30, paid
    receber(903, 300, "C", "0");   // the patient's receipt 30
    ASSERT_TRUE(m->ExcluirRegTratamAReceber(30, 1));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID in (900, 901)"), 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = 900"), 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER where ID in (902, 903)"), 2);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = 902"), 1);
    // One audit row for each of the two receivables; the payment row that went with 900 adds none.
    EXPECT_EQ(logs("D").size(), 2);
}

TEST_F(ClinicaTest, ANewTreatmentGetsItsIdAndANewItemWaitsForTheFormToNumberIt)
{
    exec("insert into CL_TRATAMENTOITEM (ID, ID_TRATAMENTO, ID_EMPRESA, ID_PROCEDIMENTO, VALOR) values (1, 30, 1, 1, 100)");
    ASSERT_TRUE(m->SelecionaTratamento(30, 1));
    m->cdsCL_Tratamentos->Append();
    // The ID is there as soon as the record is appended, before any post, and must differ from the
    // existing 30. The record is then cancelled, so nothing is stored.
    const int novo = m->cdsCL_Tratamentos->FieldByName("ID").AsInteger();
    EXPECT_GT(novo, 0);
    EXPECT_NE(novo, 30);
    m->cdsCL_Tratamentos->Cancel();

    ASSERT_TRUE(m->LocalizarTratamentosItens(30, 1));
    m->cdsCL_TratamentoItem->Append();
    // Unlike the treatment, an appended item has a null ID: whoever appends it must fill the
    // number in before posting.
    EXPECT_TRUE(m->cdsCL_TratamentoItem->FieldByName("ID").IsNull());
    m->cdsCL_TratamentoItem->Cancel();
}

TEST_F(ClinicaTest, AFailingRoutineShowsItsTitleAndGivesFalse)
{
    // The call is wrapped in a function so that it runs inside the loop, after the dialogs were
    // cleared, and not while the table of cases is built.
    struct Caso {
        std::function<bool()> rotina;
        const char* titulo;
    };
    // A condition on a column that does not exist makes the server refuse whichever statement it
    // is added to, so one fragment serves all the routines.
    const SqlFragment ruim(" and NAO_EXISTE = 1");
    const Caso casos[] = {
        {[&] { return m->LocalizarTratamentos(1, ruim, QString()); }, "Consulta Tratamentos "},
        {[&] { return m->LocalizarEspecialidades(ruim, QString()); }, "Consulta Especialidades"},
        {[&] { return m->RelComissaoPagot(1, ruim, kHoje, kHoje); }, "Relatório de Comissão "},
        {[&] { return m->ConsultaProcedimentos(1, 1, QString(), ruim, 1); }, "Consulta Procedimentos por Convênio"},
    };
    for (const Caso& c : casos) {
        dialogs->clear();
        EXPECT_FALSE(c.rotina()) << c.titulo;
        ASSERT_EQ(dialogs->texts().size(), 1) << c.titulo;
        // The title is compared to the letter between the quotes, including the blank that ends
        // two of them. What follows the line break is the engine's own text and is not compared.
        EXPECT_TRUE(dialogs->texts()[0].startsWith(QString("Erro SQL \"%1\":\n").arg(QString::fromUtf8(c.titulo))))
            << dialogs->texts()[0].toStdString();
    }
}

}  // namespace
