// The follow-up data module and the client follow-up entry dialog.
#include "tests/messaging/CrmFixture.h"

#include "data/upgrade/SqlScript.h"
#include "formparts/uCadAcompanhamentoCliente.h"
#include "platform/Clock.h"
#include "formparts/CadastroControles.h"
#include "shell/base/DBControls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

namespace {

// Runs the follow-up dialog and its data module against a real database, with the clock held at
// this moment so that default dates and hours can be compared exactly. A test seeds rows with
// Insere or through the dialog, opens it with Abre, works its controls and reads the table back
// over the fixture's second connection. Dialog and test share crm->cdsCliente_Acompanhar: for an
// edit, the record must be selected through the module before Abre(false), which edits what that
// dataset then holds.
const QDateTime kAgora(QDate(2026, 5, 14), QTime(15, 42, 10));

class Acompanhamento : public Crm {
protected:
    // The base fixture comes first; only what the test itself does runs under kAgora.
    void SetUp() override
    {
        Crm::SetUp();
        Clock::SetFixed(kAgora);
    }
    void TearDown() override
    {
        // The clock is set by a static call and so outlives the fixture; without this kAgora would
        // reach later tests.
        Clock::SetFixed(QDateTime());
        Crm::TearDown();
    }
    // Writes a record directly, past the dialog's checks, with channel 2 (WHATSAPP) and contact
    // JOANA. A null tipo must become a bare NULL, which is why %9 has no quotes in the statement
    // and the quotes come with the value. The five texts go in by one arg call, so a "%" followed
    // by a digit inside one of them is not taken as the place of the next.
    void Insere(int id, int cliente, int empresa, int usuario, const char* data, const char* hora, const char* tipo,
                const char* motivo = "Venda", const char* motivoTipo = "Prospecção")
    {
        Exec(QStringLiteral("insert into CLIENTE_ACOMPANHAR (ID, ID_CLIENTE, ID_EMPRESA, ID_USUARIO, ID_CANAL, CONTATO, DATA, HORA, "
                            "MOTIVO, MOTIVO_TIPO, TIPO_CONTATO, CONVERSA) values (%1, %2, %3, %4, 2, 'JOANA', '%5', '%6', '%7', '%8', %9, 'texto')")
                 .arg(id).arg(cliente).arg(empresa).arg(usuario)
                 .arg(QLatin1String(data), QLatin1String(hora), QString::fromUtf8(motivo), QString::fromUtf8(motivoTipo),
                      tipo ? QStringLiteral("'%1'").arg(QLatin1String(tipo)) : QStringLiteral("NULL")));
    }
    // Uses click() and not setChecked(), so the clicked signal fires as it does for the operator.
    // A label that matches no button changes nothing, and the test's next expectation shows it.
    static void Clica(QGroupBox* g, const QString& rotulo)
    {
        for (QRadioButton* r : g->findChildren<QRadioButton*>())
            if (r->text() == rotulo) r->click();
    }
    // The mode and the client are set before show(), and the pending events are run, so the caller
    // gets a dialog that has finished opening.
    std::unique_ptr<TfCadAcompanhamentoCliente> Abre(bool inserir)
    {
        auto f = std::make_unique<TfCadAcompanhamentoCliente>();
        f->bInserir = inserir;
        f->id_cliente = 300;
        f->show();
        QApplication::processEvents();
        return f;
    }
};

// Follows a new record from its defaults, through five refusals, to the stored row and back
// through the module.
TEST_F(Acompanhamento, InsertDefaultsTheFiveChecksInOrderAndTheAccentedConversation)
{
    auto f = Abre(true);
    TClientDataSet& ds = *crm->cdsCliente_Acompanhar;
    ASSERT_EQ(ds.State(), TDataSetState::dsInsert);
    EXPECT_EQ(ds.FieldByName("ID_EMPRESA").AsInteger(), 1);
    EXPECT_EQ(ds.FieldByName("ID_CLIENTE").AsInteger(), 300);
    EXPECT_EQ(ds.FieldByName("ID_USUARIO").AsInteger(), 2);
    EXPECT_EQ(ds.FieldByName("DATA").AsDate(), kAgora.date());
    EXPECT_EQ(ds.FieldByName("HORA").Value().toTime().hour(), 15);
    EXPECT_EQ(ds.FieldByName("HORA").Value().toTime().minute(), 42);
    EXPECT_EQ(ds.FieldByName("MOTIVO").AsString(), "Atendimento");
    EXPECT_EQ(ds.FieldByName("TIPO_CONTATO").AsString().trimmed(), "A");
    EXPECT_EQ(f->ValorRadio(f->DBrgTipoDeContato), "A");
    // "Atendimento" offers three types (Financeiro, Projeto, Suporte) and "Venda" four, so the
    // count shows that the list follows the default motive.
    EXPECT_EQ(f->DBcboxMotivoTipo->count(), 3);

    // Each check refuses in turn; the record is not written until all pass.
    f->dbl_id_CanalContato->setCurrentIndex(-1);
    // The defaults would satisfy the checks on contact type and motive, so both groups are cleared
    // to make those checks refuse too.
    f->MarcaRadio(f->DBrgTipoDeContato, QString());
    f->MarcaRadio(f->DBrgMotivo, QString());
    // In the order in which the dialog checks its fields; entry i here belongs to entry i of
    // corrige.
    const char* const esperadas[] = {
        "Atenção...\nO campo \"Canal de Contato\" deve ser preenchido.", "Atenção...\nO campo \"Contato\" deve ser preenchido.",
        "Atenção...\nO campo \"Tipo de Contato\" deve ser preenchido.", "Atenção...\nO campo \"Motivo do Contato\" deve ser preenchido.",
        "Atenção...\nO campo \"Motivo Tipo\" deve ser preenchido."};
    // Each step fills only the field its message names, so the next refusal must come from the
    // next check. The motive has to be chosen before its type: "Qualificação" is in the list of
    // "Venda" only.
    const std::function<void()> corrige[] = {
        [&] { f->dbl_id_CanalContato->setCurrentIndex(f->dbl_id_CanalContato->findText("WHATSAPP")); },
        [&] { f->DBEditContato->setText("  JOANA (MAE)  "); },
        [&] { Clica(f->DBrgTipoDeContato, "Receptivo"); },
        [&] { Clica(f->DBrgMotivo, "Venda"); },
        [&] { f->DBcboxMotivoTipo->setCurrentIndex(f->DBcboxMotivoTipo->findText("Qualificação")); },
    };
    for (int i = 0; i < 5; ++i) {
        dialogs->clear();
        f->bbGravar->click();
        // A wrong message ends the test, since the later corrections would no longer match their
        // messages.
        ASSERT_EQ(dialogs->lastText(), QString::fromUtf8(esperadas[i])) << i;
        EXPECT_FALSE(f->bConfirmar);
        // Nothing may be written while a field is still missing, not even a partly filled record.
        EXPECT_EQ(Value("select count(*) from CLIENTE_ACOMPANHAR").toInt(), 0);
        corrige[i]();
    }
    f->DBMemoConversa->setPlainText(QString::fromUtf8("não, ação, você"));
    dialogs->clear();
    f->bbGravar->click();
    EXPECT_TRUE(f->bConfirmar) << Mensagens().toStdString();
    const auto r = Rows("select ID_CLIENTE, ID_EMPRESA, ID_USUARIO, ID_CANAL, CONTATO, DATA, MOTIVO, MOTIVO_TIPO, TIPO_CONTATO, CONVERSA "
                        "from CLIENTE_ACOMPANHAR");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toInt(), 300);
    EXPECT_EQ(r[0][1].toInt(), 1);
    EXPECT_EQ(r[0][2].toInt(), 2);
    EXPECT_EQ(r[0][3].toInt(), 2);
    // Typed with two blanks on each side. The leading ones are stored as typed; the trailing ones
    // are cut by Rows, so this says nothing about them.
    EXPECT_EQ(r[0][4].toString(), "  JOANA (MAE)");
    EXPECT_EQ(r[0][5].toDate(), kAgora.date());
    EXPECT_EQ(r[0][6].toString(), "Venda");
    EXPECT_EQ(r[0][7].toString(), QString::fromUtf8("Qualificação"));
    EXPECT_EQ(r[0][8].toString(), "R");
    EXPECT_EQ(r[0][9].toString(), QString::fromUtf8("não, ação, você"));

    // Read back through the module, the conversation is whole.
    ASSERT_TRUE(crm->Selecionar_Acompanhar_Cliente_CRUD(SqlFragment(" and ID_CLIENTE = ?", {300})));
    EXPECT_EQ(crm->cdsCliente_Acompanhar->FieldByName("CONVERSA").AsString(), QString::fromUtf8("não, ação, você"));
    // Neither text is a column written above: "Receptivo" is derived from the stored "R", and
    // "WHATSAPP" is looked up from channel 2.
    EXPECT_EQ(crm->cdsCliente_Acompanhar->FieldByName("xTipo_Contato").AsString(), "Receptivo");
    EXPECT_EQ(crm->cdsCliente_Acompanhar->FieldByName("loockupCanal_Contato").AsString(), "WHATSAPP");
}

// The record belongs to user 3 and is saved by user 2, so a change of user can be told from a
// value left alone.
TEST_F(Acompanhamento, AnEditChangesOnlyTheUserAndTheMotiveSwitchKeepsTheStoredType)
{
    Insere(10, 300, 1, 3, "2026-04-02", "09:15:00", "R", "Atendimento", "Suporte");
    ASSERT_TRUE(crm->Selecionar_Acompanhar_Cliente_CRUD(SqlFragment(" and ID = ?", {10})));
    // Leaves out ID_USUARIO, the one column that is meant to change, so the whole result can be
    // compared after the save.
    const auto antes = Rows("select ID_CLIENTE, ID_EMPRESA, DATA, HORA, MOTIVO, MOTIVO_TIPO, TIPO_CONTATO, CONTATO from CLIENTE_ACOMPANHAR");
    auto f = Abre(false);
    EXPECT_EQ(crm->cdsCliente_Acompanhar->State(), TDataSetState::dsEdit);
    EXPECT_EQ(f->DBcboxMotivoTipo->currentText(), "Suporte");
    QStringList itens;
    for (int i = 0; i < f->DBcboxMotivoTipo->count(); ++i) itens << f->DBcboxMotivoTipo->itemText(i);
    EXPECT_EQ(itens, (QStringList{"Financeiro", "Projeto", "Suporte"}));

    // Switching the motive refills the list; the stored type stays until another is picked.
    Clica(f->DBrgMotivo, "Venda");
    itens.clear();
    for (int i = 0; i < f->DBcboxMotivoTipo->count(); ++i) itens << f->DBcboxMotivoTipo->itemText(i);
    EXPECT_EQ(itens, (QStringList{QString::fromUtf8("Prospecção"), QString::fromUtf8("Apresentação"), "Follow up - Retorno",
                                  QString::fromUtf8("Qualificação")}));
    // "Suporte" is not in the list of "Venda", yet both the field and the box must go on showing
    // it: refilling the list must not clear the record.
    EXPECT_EQ(crm->cdsCliente_Acompanhar->FieldByName("MOTIVO_TIPO").AsString(), "Suporte");
    EXPECT_EQ(f->DBcboxMotivoTipo->currentText(), "Suporte");
    // Back to the stored motive, or the comparison after the save would fail on MOTIVO.
    Clica(f->DBrgMotivo, "Atendimento");

    f->bbGravar->click();
    EXPECT_TRUE(f->bConfirmar) << Mensagens().toStdString();
    EXPECT_EQ(Value("select ID_USUARIO from CLIENTE_ACOMPANHAR where ID = 10").toInt(), 2);
    // Also proves that an edit keeps 2026-04-02 09:15 and does not put in the clock's 2026-05-14
    // 15:42.
    EXPECT_EQ(Rows("select ID_CLIENTE, ID_EMPRESA, DATA, HORA, MOTIVO, MOTIVO_TIPO, TIPO_CONTATO, CONTATO from CLIENTE_ACOMPANHAR"), antes);
}

TEST_F(Acompanhamento, ConsultationsByDayIgnoreTheTimeAndPairTheCompany)
{
    // Records 1 and 2 are the first and last second of 2 April; record 4 is one second before that
    // day and record 3 lies on the day after. The types R, NULL, X and A serve the checks of the
    // type text.
    Insere(1, 300, 1, 2, "2026-04-02", "00:00:00", "R");
    Insere(2, 300, 1, 2, "2026-04-02", "23:59:59", nullptr);
    Insere(3, 300, 1, 2, "2026-04-03", "08:00:00", "X");
    Insere(4, 300, 1, 2, "2026-04-01", "23:59:59", "A");
    // A second company's record of the same client id: not the client of company 1.
    Exec("update or insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) values (2, 'OUTRA', 'OUTRA', 9001) matching (ID)");
    // Client id 300 now exists in both companies, so only id and company together tell which
    // client is meant.
    Exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, ID_MUNICIPIO_COBR, "
         "ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) values "
         "(300, 2, 'OUTRA MARIA', 'X', 0, 7, 9001, 'F', '1980-02-02', 'S', 9001, 9001, 0, 0, 0, 0, 1)");
    Insere(5, 300, 2, 2, "2026-04-02", "12:00:00", "A");

    // The start hour is later than the end hour on the same day. Compared with their times, the
    // two limits would select nothing; by day alone they select the whole of 2 April.
    const QDateTime inicio(QDate(2026, 4, 2), QTime(18, 0)), fim(QDate(2026, 4, 2), QTime(6, 0));
    ASSERT_TRUE(crm->Selecionar_Consulta_Acompanhar_Cliente(inicio, fim, SqlFragment(" and C.ID_EMPRESA = ?", {1}), " Order By C.ID,CA.DATA DESC, CA.HORA "))
        << Mensagens().toStdString();
    TClientDataSet& c = *crm->cdsConsulta_Cliente_Acompanhar;
    QStringList vistos;
    for (c.First(); !c.Eof(); c.Next())
        vistos << c.FieldByName("ID_ACOMPANHAR").AsString() + ":" + c.FieldByName("xTipo_Contato").AsString() + ":" + c.FieldByName("NOME").AsString()
                      + ":" + c.FieldByName("CANALCONTATO").AsString();
    // A NULL type reads "Ativo". Both records have the same client and day, so CA.HORA puts 1
    // before 2.
    EXPECT_EQ(vistos, (QStringList{"1:Receptivo:MARIA DA FESTA:WHATSAPP", "2:Ativo:MARIA DA FESTA:WHATSAPP"}));
    // Without the company condition the other company's record pairs with its own client only.
    ASSERT_TRUE(crm->Selecionar_Consulta_Acompanhar_Cliente(inicio, fim));
    vistos.clear();
    for (c.First(); !c.Eof(); c.Next()) vistos << c.FieldByName("ID_ACOMPANHAR").AsString() + ":" + c.FieldByName("NOME").AsString();
    // No order was passed to this call, so the rows are sorted here before comparing.
    vistos.sort();
    // Joined by client id alone, records 1, 2 and 5 would each meet both clients and give six
    // rows, not three.
    EXPECT_EQ(vistos, (QStringList{"1:MARIA DA FESTA", "2:MARIA DA FESTA", "5:OUTRA MARIA"}));
    // Another value than "R" reads "Ativo".
    ASSERT_TRUE(crm->Selecionar_Acompanhar_Cliente_CRUD(SqlFragment(" and ID = ?", {3})));
    EXPECT_EQ(crm->cdsCliente_Acompanhar->FieldByName("xTipo_Contato").AsString(), "Ativo");
    // This False comes without a message, as the next line checks; the SQL error further down
    // returns False and shows one.
    EXPECT_FALSE(crm->Selecionar_Acompanhar_Fornecedor_CRUD());
    EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();

    // A bad caller fragment: the labelled SQL error and False.
    EXPECT_FALSE(crm->Selecionar_Consulta_Acompanhar_Fornecedor(inicio, fim, SqlFragment(" and NAO_EXISTE = ?", {1})));
    // Only the label is compared, because the database's own error text follows it.
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Consulta Acompanhamento Fornecedor\":")) << Mensagens().toStdString();
}

TEST_F(Acompanhamento, AnOlderConversationColumnBecomesUtf8KeepingItsText)
{
    // Puts back the older column, in WIN1250, so that the upgrade step has something to convert.
    Exec("alter table CLIENTE_ACOMPANHAR drop CONVERSA");
    Exec("alter table CLIENTE_ACOMPANHAR add CONVERSA BLOB SUB_TYPE 1 SEGMENT SIZE 300 CHARACTER SET WIN1250");
    Insere(1, 300, 1, 2, "2026-04-02", "10:00:00", "A");
    // The letter "é" exists in WIN1250, so the old column can hold this text, and the conversion
    // has an accent to carry over.
    Exec(QString::fromUtf8("update CLIENTE_ACOMPANHAR set CONVERSA = 'café é bom' where ID = 1"));
    // Firebird keeps a column's character set with its field definition in RDB$FIELDS, hence the
    // join; 4 is UTF8.
    auto charset = [this] {
        return Value("select F.RDB$CHARACTER_SET_ID from RDB$RELATION_FIELDS RF join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                     "where RF.RDB$RELATION_NAME = 'CLIENTE_ACOMPANHAR' and RF.RDB$FIELD_NAME = 'CONVERSA'").toInt();
    };
    // Makes sure the older layout is really in place; otherwise the test would pass without
    // converting anything.
    ASSERT_NE(charset(), 4);
    // The step twice: the second run finds nothing to do.
    for (int vez = 0; vez < 2; ++vez)
        for (const SqlStatement& s : LoadSqlResource(":/upgrade/50_ReestruturarConversaUtf8.sql")) Exec(s.text);
    EXPECT_EQ(charset(), 4);
    EXPECT_EQ(Value("select CONVERSA from CLIENTE_ACOMPANHAR where ID = 1").toString(), QString::fromUtf8("café é bom"));
    // The step must not leave a column of this name behind in the table.
    EXPECT_EQ(Value("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'CLIENTE_ACOMPANHAR' and RDB$FIELD_NAME = 'CONVERSA_UTF8'").toInt(), 0);
    // WIN1250 has neither "ã" nor "ê", so this text can be stored only if the column really is
    // UTF-8 now.
    Exec(QString::fromUtf8("update CLIENTE_ACOMPANHAR set CONVERSA = 'não, ação, você' where ID = 1"));
    EXPECT_EQ(Value("select CONVERSA from CLIENTE_ACOMPANHAR where ID = 1").toString(), QString::fromUtf8("não, ação, você"));
}

}  // namespace

namespace {

// What the operator types reaches the record; each new record gets its own id; a record
// another station removed while the dialog was open is not told as saved.
TEST_F(Acompanhamento, TypedDateAndHourAreStoredEachInsertGetsItsIdAndAStaleEditIsRefused)
{
    // Fills only what has no default. The motive stays "Atendimento", so the type must come from
    // that list, as "Projeto" does.
    auto preenche = [](TfCadAcompanhamentoCliente& f) {
        f.dbl_id_CanalContato->setCurrentIndex(f.dbl_id_CanalContato->findText("TELEFONE"));
        f.DBEditContato->setText("JOANA");
        f.DBcboxMotivoTipo->setCurrentIndex(f.DBcboxMotivoTipo->findText("Projeto"));
    };
    {
        auto f = Abre(true);
        preenche(*f);
        f->JvDBDateEditData->setDate(QDate(2026, 5, 10));
        // The default hour is selected first so that the typed digits replace it; "0830" has to
        // arrive as 08:30.
        f->DBEditHora->selectAll();
        QTest::keyClicks(f->DBEditHora, "0830");
        f->bbGravar->click();
        ASSERT_TRUE(f->bConfirmar) << Mensagens().toStdString();
    }
    {
        // The first dialog was destroyed at the end of its block, so the two never work on the
        // shared dataset together. Date and hour are left at their defaults here.
        auto f = Abre(true);
        preenche(*f);
        f->bbGravar->click();
        ASSERT_TRUE(f->bConfirmar) << Mensagens().toStdString();
    }
    // By date the typed 10 May comes before the clock's 14 May, so r[0] is the first record and
    // r[1] the second.
    const auto r = Rows("select ID, DATA, HORA, MOTIVO_TIPO from CLIENTE_ACOMPANHAR order by DATA");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NE(r[0][0].toInt(), r[1][0].toInt());
    EXPECT_EQ(r[0][1].toDate(), QDate(2026, 5, 10));
    EXPECT_EQ(r[0][2].toTime().toString("HH:mm"), "08:30");
    EXPECT_EQ(r[1][1].toDate(), kAgora.date());
    EXPECT_EQ(r[1][2].toTime().toString("HH:mm"), "15:42");

    Insere(10, 300, 1, 3, "2026-04-02", "09:15:00", "R", "Atendimento", "Suporte");
    ASSERT_TRUE(crm->Selecionar_Acompanhar_Cliente_CRUD(SqlFragment(" and ID = ?", {10})));
    auto f = Abre(false);
    // Plays the other station: the row goes while the dialog still holds it in edit.
    Exec("delete from CLIENTE_ACOMPANHAR where ID = 10");
    // A changed field, so that the save has an update to send for the row that is gone.
    f->DBEditContato->setText("OUTRA PESSOA");
    dialogs->clear();
    f->bbGravar->click();
    EXPECT_FALSE(f->bConfirmar);
    EXPECT_FALSE(dialogs->shown.empty());
    // The refused save must not bring the deleted record back as a new one either.
    EXPECT_EQ(Value("select count(*) from CLIENTE_ACOMPANHAR where ID = 10").toInt(), 0);
}

}  // namespace
