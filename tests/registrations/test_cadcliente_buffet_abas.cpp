// The history tabs of the buffet client form through their buttons: the children dialog and
// its deletion, the follow-up filters with the count and the report, the lot-contract buttons
// on a document without a lot, the orders' totals, the cheque's operation account, the
// booking cards and what navigation refreshes.
#include "tests/registrations/ClienteBuffetFixture.h"
#include "tests/support/DocumentosDeTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "platform/ValidateEdit.h"
#include "lots/uCalcularValorPresente.h"
#include "lots/uReajusteIGPM.h"
#include "formparts/uCadAcompanhamentoCliente.h"
#include "data/uDMCRM_Client.h"
#include "registrations/HistoricoCliente.h"
#include "registrations/uCadClienteFilhos.h"
#include "registrations/uCadCliente_Buffet.h"
#include "shell/base/uFormBaseConsulta.h"
#include "tests/support/DigestoDeTeste.h"

namespace cliente_buffet_abas {

// Kept here in plain text because SetUp stores only its digest in SENHA_MASTER, while the deletion
// tests hand this same text to the password prompt. Changing it in one place keeps both sides in
// step.
const QString kSenhaAbas = QStringLiteral("Qz7#wpk");
// The program's "today" while these tests run. The tabs open with periods that start and end on
// this day, so each test places its rows by offsets from it: offset 0 is listed at once, other
// days need a wider filter.
const QDate kDiaAbas(2026, 6, 10);

// Adds to the base fixture what the tabs share: a fixed clock, a known master password, clients 3
// and 4 of company 1, user 5 and two contact channels. The helpers insert rows by SQL and must run
// before the form opens, because showing a tab is what reads them.
class AbasClienteBuffet : public ClientesBuffet {
protected:
    void SetUp() override
    {
        // Comes first, since the statements below write to the database the base fixture prepares.
        ClientesBuffet::SetUp();
        Clock::SetFixed(QDateTime(kDiaAbas, QTime(14, 30, 0)));
        Exec("update CONFIGURACOES_GERAIS set SENHA_MASTER = '" + korva::test::DigestoDeTeste(kSenhaAbas)
             + "' where ID_EMPRESA = 1");
        // Called after the update, so that what it loads for company 1 includes the digest just
        // written. In the other order the right password would be compared with the earlier value.
        ConfigGerais::Carrega(1);
        // One struct serves both clients; only the id and the name change between the two inserts.
        // Their names also sort in id order, ANA before BRUNO, which the navigation test needs to
        // go from 3 to 4.
        NovoCliente c;
        c.id = 3;
        c.nome = "ANA MARIA SOUZA";
        Cliente(c);
        c.id = 4;
        c.nome = "BRUNO LIMA";
        Cliente(c);
        // User 5 may already be there, so the row is matched on PKIDUSUARIO rather than simply
        // inserted. The contacts, bookings and orders made by the helpers all carry this id.
        Exec("update or insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT) "
             "values (5, 1, 1, 'ANA PAULA', 'ANA', 'x', 'S', '2026-01-01') matching (PKIDUSUARIO)");
        // Contacts inserted by hand use small ids such as 1 to 6. Starting the generator at 100
        // keeps the ids given to contacts made through the dialog clear of them.
        Exec("set generator GEN_CLIENTE_ACOMPANHAR_ID to 100");
        Exec("insert into CRM_CANAL_CONTATO (ID, DESCRICAO) values (1, 'TELEFONE')");
        Exec("insert into CRM_CANAL_CONTATO (ID, DESCRICAO) values (2, 'WHATSAPP')");
    }
    void TearDown() override
    {
        // The fixed time is dropped here so that it does not reach tests of other fixtures run in
        // the same process.
        Clock::SetFixed(QDateTime());
        ClientesBuffet::TearDown();
    }
    // The form on the register page of client `id`, tab `tab` shown.
    std::unique_ptr<TfCadCliente_Buffet> AbreNaAba(int id, int tab)
    {
        auto f = Tabelas::Abre<TfCadCliente_Buffet>("ac_cliente");
        // Searching the code with "equal" leaves a single client in the result, so the view action
        // opens exactly that one. It also means there is no next record to navigate to from a form
        // opened this way.
        f->cbxCampos->setCurrentIndex(f->cbxCampos->findText("Código"));
        f->cboxTipoConsulta->setCurrentIndex(tcIgual);
        f->edtPesquisa->setText(QString::number(id));
        f->bbLocalizar->click();
        f->ac_visualizar->trigger();
        // The tab changes last, once the client is loaded: showing a history tab reads the rows of
        // the client on the register page.
        f->PageControlCliente->setCurrentIndex(tab);
        QApplication::processEvents();
        return f;
    }
    // `tipo` goes to MOTIVO_TIPO; TIPO_CONTATO is the constant 'A'. The conversation text holds
    // the id, so contact 1 reads "conversa 1" and can be recognised in the memo. The texts are put
    // between quotes as they are, so a quote in `motivo` would break the statement.
    void Contato(int id, int cliente, const QDate& data, const QString& motivo, const QString& tipo, int canal, int empresa = 1)
    {
        Exec(QStringLiteral("insert into CLIENTE_ACOMPANHAR (ID, ID_EMPRESA, ID_CLIENTE, ID_USUARIO, ID_CANAL, DATA, HORA, CONTATO, "
                            "TIPO_CONTATO, MOTIVO, MOTIVO_TIPO, CONVERSA) values (%1, %2, %3, 5, %4, '%5', '10:00:00', 'FALOU COM ANA', "
                            "'A', '%6', '%7', 'conversa %1')")
                 .arg(id).arg(empresa).arg(cliente).arg(canal).arg(data.toString(Qt::ISODate), motivo, tipo));
    }
    // The children dialog answered: the name typed, the sex chosen (empty: as shown), Gravar.
    void RespondeFilho(const QString& nome, const QString& sexo = QString())
    {
        // The handler runs later, when a button opens the dialog and this method has already
        // returned, so name and sex are captured by value. It stays in place for further dialogs
        // until another one is assigned. Windows of another type are answered with 1.
        dialogs->onShowModal = [nome, sexo](QDialog* d) {
            auto* c = qobject_cast<TfCadClienteFilhos*>(d);
            if (!c) return 1;
            c->show();
            QApplication::processEvents();
            c->edtNome->setText(nome);
            // The same birth date is given for each child, so tests that want another one
            // overwrite it by SQL.
            c->dtpNascimento->setDate(QDate(2019, 3, 15));
            if (sexo == "Masculino") c->rbMasculino->setChecked(true);
            if (sexo == "Feminino") c->rbFeminino->setChecked(true);
            c->bbGravar->click();
            // A refused name leaves the dialog open: the operator cancels it.
            if (c->isVisible() && !c->bConfirmar) c->bbCancelar->click();
            const int r = c->result();
            c->hide();
            return r;
        };
    }
    // The messages shown, without the titles of the modal windows.
    QStringList Avisos() const
    {
        // Used where a dialog of the program opens too: its own title is recorded among the
        // messages and would spoil an exact comparison with `texts()`.
        QStringList l;
        for (const auto& x : dialogs.service->shown)
            if (x.kind != "modal") l << x.text;
        return l;
    }
    // A hall, an event type, a theme, a package with its price and the user of the bookings.
    void Eventos()
    {
        // The ids are all 1 because Agendamento and Pedido refer to them by that number. Call this
        // once, before either of them.
        Exec("insert into EVENTOS_LOCAL_SALAO (ID, DESCRICAO_LOCAL, ID_MUNICIPIO) values (1, 'SALÃO AZUL', 4766)");
        Exec("insert into EVENTOS_TIPO_EVENTO (ID, ID_EMPRESA, DESCRICAO) values (1, 1, 'ANIVERSÁRIO')");
        Exec("insert into EVENTOS_TEMA (ID, ID_EMPRESA, DESCRICAO) values (1, 1, 'PIRATAS')");
        Exec("insert into BUFFET_INF_PACOTES (ID, ID_EMPRESA, NOME_PACOTE) values (1, 1, 'PACOTE OURO')");
        Exec("insert into BUFFET_INF_PACOTES_PRECOS (ID, ID_EMPRESA, ID_BUFFET_INF_PACOTES, PAGANTES) values (1, 1, 1, 50)");
    }
    // The hall and event type must exist already, see Eventos. Hours, seller 1 and user 5 are
    // fixed; only the day and the client vary.
    void Agendamento(int id, int cliente, const QDate& data)
    {
        Exec(QStringLiteral("insert into EVENTOS_AGENDAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, ID_USUARIO, ID_LOCAL_SALAO, "
                            "ID_TIPO_EVENTO, DATA, HORARIO_INICIO, HORARIO_FIM) values (%1, 1, %2, 1, 5, 1, 1, '%3', '18:00:00', "
                            "'22:00:00')")
                 .arg(id).arg(cliente).arg(data.toString(Qt::ISODate)));
    }
    // An order whose net is its package `bruto` less `desconto`.
    void Pedido(int id, int cliente, const QDate& evento, const char* status, const char* bruto, const char* desconto = "0")
    {
        // Each order gets a booking of its own, numbered 200 plus the order's id: order 3 stands
        // on booking 203. It is inserted first because the order row refers to it.
        Agendamento(200 + id, cliente, evento);
        // The amounts enter the SQL without quotes, so they must be numeric literals with a
        // decimal point, such as "500.50". The event date equals the booking's day, while the
        // order date is always 1 June; the tab's period is tested on the event date.
        Exec(QStringLiteral("insert into BUFFET_INF_PEDIDO (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, ID_LOCAL_SALAO, ID_TIPO_EVENTO, "
                            "ID_BUFFET_INF_PACOTES, ID_BUFFET_INF_PACOTES_PRECO, ID_AGENDAMENTO, ID_USUARIO, ID_VENDEDOR, DATA, "
                            "DATA_EVENTO, STATUS_PEDIDO, PACOTE_PRECO_FIXO, TOTALBRUTO, DESCONTO) values (%1, 1, 1, %2, 1, 1, 1, 1, "
                            "%3, 5, 1, '2026-06-01', '%4', '%5', 'N', %6, %7)")
                 .arg(id).arg(cliente).arg(200 + id).arg(evento.toString(Qt::ISODate), QString::fromLatin1(status),
                                                         QString::fromLatin1(bruto), QString::fromLatin1(desconto)));
        // The returned statement works on the stored order, so it runs after the insert.
        Exec(korva::test::TotaisDoDocumento(korva::test::Documento::PedidoBuffet, {id}));
    }
    // A closed dataset gives an empty list, just like an open one without rows; check Active()
    // where the difference matters. The loop leaves the cursor at the end, so a test that needs a
    // certain current row must Locate it afterwards.
    static QStringList Coluna(TClientDataSet* ds, const char* campo)
    {
        QStringList l;
        if (!ds->Active()) return l;
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName(campo).AsString().trimmed();
        return l;
    }
};

// Three passes over one list: a blank name is refused, a padded lower-case name is stored trimmed
// and in capitals, and a child without a sex is altered. The refused pass writes neither a row nor
// a log entry, hence just "I" and "U" at the end.
TEST_F(AbasClienteBuffet, AChildIsNamedTrimmedWithItsSexAndAudited)
{
    auto f = AbreNaAba(3, TfCadCliente_Buffet::tabFilhos);
    TPainelFilhosCliente& p = *f->PainelFilhos;

    // Three spaces trim to nothing, so saving is refused and the handler's cancel branch closes
    // the dialog.
    RespondeFilho("   ");
    // This forgets the messages recorded so far but leaves the handler assigned above, which still
    // answers the next click.
    dialogs->clear();
    p.btnInserir->click();
    EXPECT_EQ(Avisos(), QStringList({"Atenção...\nÉ necessario informar o Nome."}));
    EXPECT_EQ(Count("CLIENTEFILHOS"), 0);

    // No sex is passed, so the radio buttons stay as the dialog shows them and the stored value
    // proves what was preselected.
    RespondeFilho("  lucas souza  ");
    dialogs->clear();
    p.btnInserir->click();
    EXPECT_EQ(Avisos(), QStringList({"Registro inserido com sucesso."}));
    auto r = Rows("select NOME, SEXO, ID_CLIENTE, ID_EMPRESA, DTNASCFILHOS from CLIENTEFILHOS");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toString(), "LUCAS SOUZA");
    EXPECT_EQ(r[0][1].toString(), "Masculino") << "preselected";
    EXPECT_EQ(r[0][2].toInt(), 3);
    EXPECT_EQ(r[0][3].toInt(), 1);
    EXPECT_EQ(r[0][4].toDate(), QDate(2019, 3, 15));
    EXPECT_EQ(DMClient2->cdsClienteFilhos->RecordCount(), 1) << "the list was read again";

    // A child stored without a sex shows "Feminino" and keeps it unless changed.
    Exec("update CLIENTEFILHOS set SEXO = NULL");
    // The update went straight to the table, so the list must be read again or the dialog would
    // open on the earlier sex.
    p.Carrega();
    // Read inside the handler, before saving, since the dialog may be gone once the click returns.
    bool feminino = false;
    dialogs->onShowModal = [&feminino](QDialog* d) {
        auto* c = qobject_cast<TfCadClienteFilhos*>(d);
        if (!c) return 1;
        c->show();
        QApplication::processEvents();
        feminino = c->rbFeminino->isChecked();
        c->bbGravar->click();
        return c->result();
    };
    dialogs->clear();
    p.btnAlterar->click();
    EXPECT_TRUE(feminino);
    EXPECT_TRUE(Avisos().isEmpty()) << "no message after an alteration";
    // The value was NULL before: saving writes the sex that is shown, even though nobody chose it.
    EXPECT_EQ(Value("select SEXO from CLIENTEFILHOS").toString(), "Feminino");

    std::vector<QString> acoes;
    // Other tables may write to the log as well, so only the children's entries are compared, in
    // the order they were made.
    for (const auto& l : Log())
        if (l.tabela == "ClienteFilhos") acoes.push_back(l.acao);
    EXPECT_EQ(acoes, (std::vector<QString>{"I", "U"}));
}

// A child stored without a birth date, altered in its name only, keeps no birth date: the picker's
// own date (today) is not written as the child's. One with a birth date keeps it.
TEST_F(AbasClienteBuffet, AlteringAChildWithoutABirthDateInventsNone)
{
    auto f = AbreNaAba(3, TfCadCliente_Buffet::tabFilhos);
    TPainelFilhosCliente& p = *f->PainelFilhos;
    RespondeFilho("ANA");
    p.btnInserir->click();
    ASSERT_EQ(Count("CLIENTEFILHOS"), 1);
    // The first pass stores NULL and the second 04/07/2018, both by SQL over the date
    // RespondeFilho entered. The handler below leaves the picker alone, so any date found after a
    // NULL would have come from the picker itself.
    for (const QVariant& nascimento : {QVariant(), QVariant(QDate(2018, 7, 4))}) {
        Exec(QStringLiteral("update CLIENTEFILHOS set DTNASCFILHOS = %1")
                 .arg(nascimento.isNull() ? QStringLiteral("NULL") : QStringLiteral("'2018-07-04'")));
        p.Carrega();
        dialogs->onShowModal = [](QDialog* d) {
            auto* c = qobject_cast<TfCadClienteFilhos*>(d);
            if (!c) return 1;
            c->show();
            QApplication::processEvents();
            c->edtNome->setText(QStringLiteral("ANA MARIA"));
            c->bbGravar->click();
            return c->result();
        };
        p.btnAlterar->click();
        const auto r = Rows("select NOME, DTNASCFILHOS from CLIENTEFILHOS");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][0].toString(), "ANA MARIA");
        EXPECT_EQ(r[0][1].isNull(), nascimento.isNull()) << r[0][1].toString().toStdString();
        if (!nascimento.isNull()) EXPECT_EQ(r[0][1].toDate(), nascimento.toDate());
    }
}

// The child's birth date picker takes the date as it is typed, however it was entered and whatever
// month it showed (it opens on today, 10/06/2026: June has no 31st); Tab leaves it.
TEST_F(AbasClienteBuffet, TheChildsBirthDateIsTakenAsTyped)
{
    auto f = AbreNaAba(3, TfCadCliente_Buffet::tabFilhos);
    TPainelFilhosCliente& p = *f->PainelFilhos;
    // Two ways into the picker: Tab from the name field, or a click on the year at its right end.
    // The second starts the typing with the cursor away from the day.
    enum Entrada { PorTab, CliqueNoAno };
    struct Caso {
        Entrada entrada;
        const char* digitado;
        QDate esperada;
        QString aviso;
    };
    // Half-typed dates must not be judged against the month on show. In "31011990" the 31 has to
    // survive June until 01 arrives; in "29022016" the 29 has to wait for 2016, as 2026 has no 29
    // February. "3" could still become 30 or 31, so Tab settles it as the 3rd. "31022019" exists
    // in no year: the picker warns and goes back to 10/06/2026.
    const Caso casos[] = {
        {PorTab, "31011990", QDate(1990, 1, 31), {}},
        {CliqueNoAno, "15031988", QDate(1988, 3, 15), {}},
        {PorTab, "29022016", QDate(2016, 2, 29), {}},
        {PorTab, "5031988", QDate(1988, 3, 5), {}},   // no day starts with 5: the 5th, then the month
        {PorTab, "3", QDate(2026, 6, 3), {}},          // the day alone: the month and year stay
        {PorTab, "1509", QDate(2026, 9, 15), {}},
        {PorTab, "150388", QDate(1988, 3, 15), {}},     // a two-digit year, in the program's window
        {PorTab, "31022019", QDate(2026, 6, 10), QStringLiteral("Atenção...a data digitada é inválida!")},
    };
    for (const Caso& c : casos) {
        QDate lida;
        bool saiu = false;
        dialogs->onShowModal = [&c, &lida, &saiu](QDialog* d) {
            auto* dlg = qobject_cast<TfCadClienteFilhos*>(d);
            if (!dlg) return 1;
            dlg->show();
            dlg->activateWindow();
            // Keyboard focus exists only in the active window; without this wait the focus checks
            // below could fail at random.
            EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
            dlg->edtNome->setFocus();
            // A name is required, or saving would be refused and no row would be there to compare.
            QTest::keyClicks(dlg->edtNome, "LIA");
            auto* texto = dlg->dtpNascimento->findChild<QLineEdit*>();
            // The click goes to the inner line edit, 6 pixels from its right edge, while the keys
            // are sent to the picker that holds the focus.
            if (c.entrada == PorTab) QTest::keyClick(dlg->edtNome, Qt::Key_Tab);
            else QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(texto->width() - 6, texto->height() / 2));
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), dlg->dtpNascimento) << c.digitado;
            QTest::keyClicks(dlg->dtpNascimento, c.digitado);
            QTest::keyClick(dlg->dtpNascimento, Qt::Key_Tab);
            QApplication::processEvents();
            // A date editor can use Tab to step from day to month to year. True here means a
            // single Tab left the whole field.
            saiu = QApplication::focusWidget() != dlg->dtpNascimento;
            lida = dlg->dtpNascimento->date();
            QTest::mouseClick(dlg->bbGravar, Qt::LeftButton);
            const int r = dlg->result();
            dlg->hide();
            return r;
        };
        dialogs->clear();
        p.btnInserir->click();
        EXPECT_EQ(lida, c.esperada) << c.digitado;
        EXPECT_TRUE(saiu) << c.digitado;
        if (!c.aviso.isEmpty()) EXPECT_TRUE(dialogs->sawText(c.aviso)) << c.digitado << " " << Mensagens().toStdString();
        // Each case adds a child, so the highest id is the one just saved. The stored date must
        // equal the one shown, also for the invalid entry, which is saved with the opening day.
        EXPECT_EQ(Value("select first 1 DTNASCFILHOS from CLIENTEFILHOS order by ID desc").toDate(), c.esperada) << c.digitado;
    }
}

// The button is clicked with "no", with "yes" but no password, and with both; only the last
// removes the row. A fourth click finds the list empty.
TEST_F(AbasClienteBuffet, DeletingAChildAsksThenWantsThePasswordAndAuditsInOneGo)
{
    Exec("insert into CLIENTEFILHOS (ID, ID_CLIENTE, ID_EMPRESA, NOME, SEXO) values (70, 3, 1, 'BIA', 'Feminino')");
    // A child of client 4, absent from the list on screen, shows that the deletion takes one row:
    // the total drops from 2 to 1 and not to 0.
    Exec("insert into CLIENTEFILHOS (ID, ID_CLIENTE, ID_EMPRESA, NOME, SEXO) values (71, 4, 1, 'OUTRO', 'Masculino')");
    auto f = AbreNaAba(3, TfCadCliente_Buffet::tabFilhos);
    TPainelFilhosCliente& p = *f->PainelFilhos;
    EXPECT_EQ(Coluna(DMClient2->cdsClienteFilhos, "NOME"), QStringList{"BIA"});

    dialogs->answers = {IDNO};
    p.btnExcluir->click();
    dialogs->answers = {IDYES};  // no password given
    p.btnExcluir->click();
    EXPECT_EQ(Count("CLIENTEFILHOS"), 2);
    dialogs->clear();
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenhaAbas};
    p.btnExcluir->click();
    EXPECT_EQ(Count("CLIENTEFILHOS where ID = 70"), 0);
    EXPECT_EQ(Count("CLIENTEFILHOS"), 1);
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    const auto log = Log();
    ASSERT_FALSE(log.empty());
    // The deletion must be the newest entry, and it carries the values of the lost row, here the
    // name BIA, so they can still be read after it is gone.
    EXPECT_EQ(log.back().acao, "D");
    EXPECT_EQ(log.back().tabela, "ClienteFilhos");
    EXPECT_TRUE(log.back().campos.contains("NOME:BIA | ")) << log.back().campos.toStdString();

    dialogs->clear();
    p.btnExcluir->click();
    // Exactly one message: on an empty list neither the question nor the password prompt appears.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "panel");
    EXPECT_EQ(dialogs->shown[0].text, "Atenção...Nenhum Registro para ser Excluido.");
    EXPECT_TRUE(dialogs->shown[0].caption.endsWith("|Modulo - Filhos Cliente"));
}

TEST_F(AbasClienteBuffet, TheFollowUpFiltersCombineAndBindTheirValues)
{
    // Each contact fails a different condition. 1 to 3 lie within the ten days filtered later, 4
    // is 40 days old, 5 belongs to client 4 and 6 to company 2. The last three must stay out of
    // each result.
    Contato(1, 3, kDiaAbas, "Atendimento", "Suporte", 1);
    Contato(2, 3, kDiaAbas.addDays(-2), "Venda", "Suporte", 2);
    Contato(3, 3, kDiaAbas.addDays(-3), "Venda", "Projeto", 2);
    Contato(4, 3, kDiaAbas.addDays(-40), "Venda", "Projeto", 2);
    Contato(5, 4, kDiaAbas, "Venda", "Projeto", 2);
    // Client ids repeat between companies: this is another client 3, in company 2. Contact 6 hangs
    // on it, so a filter by client id alone would let it in.
    NovoCliente outra;
    outra.id = 3;
    outra.empresa = 2;
    outra.nome = "ANA NA FILIAL";
    Cliente(outra);
    Contato(6, 3, kDiaAbas, "Venda", "Projeto", 2, 2);
    auto f = AbreNaAba(3, TfCadCliente_Buffet::tabAcompanhamento);
    TPainelAcompanhamentoCliente& p = *f->PainelAcompanhamento;
    TClientDataSet* ds = CRMClient()->cdsCliente_Acompanhar;
    EXPECT_EQ(p.lblQtdConversas->text(), "Conversas selecionadas : 1") << "today only, on showing the tab";
    EXPECT_EQ(p.mmoConversa->toPlainText(), "conversa 1");

    // An end before the start is refused before anything is read.
    p.dtpInicio->setDate(kDiaAbas.addDays(-10));
    p.dtpFim->setDate(kDiaAbas.addDays(-11));
    // Closed by hand so that it works as a probe: had the refused filter read anything, the
    // dataset would be active again.
    ds->Close();
    dialogs->clear();
    p.btnFiltrar->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Atenção...\nData inicial deve ser menor ou igual a data final."}));
    EXPECT_FALSE(ds->Active());

    // "Nenhum" and channel index 0 leave that condition out. With "Venda" alone contacts 2 and 3
    // remain; adding "Suporte" leaves 2. "Projeto" on channel 2 gives 3, and "Atendimento" with
    // "Projeto" gives nothing because contact 1 is "Suporte".
    const struct {
        const char* motivo;
        const char* tipo;
        int canal;  // index in the channel filter
        QStringList ids;
    } casos[] = {
        {"Nenhum", "Nenhum", 0, {"1", "2", "3"}},
        {"Venda", "Nenhum", 0, {"2", "3"}},
        {"Venda", "Suporte", 0, {"2"}},
        {"Nenhum", "Projeto", 2, {"3"}},
        {"Atendimento", "Projeto", 0, {}},
    };
    // The start stays ten days back from the refused attempt, so the period is now 31 May to 10
    // June.
    p.dtpFim->setDate(kDiaAbas);
    for (const auto& c : casos) {
        p.cbxFiltroMotivo->setCurrentIndex(p.cbxFiltroMotivo->findText(c.motivo));
        p.cbxFiltroMotivoTipo->setCurrentIndex(p.cbxFiltroMotivoTipo->findText(c.tipo));
        p.cbxFiltroCanal->setCurrentIndex(c.canal);
        dialogs->clear();
        p.btnFiltrar->click();
        EXPECT_EQ(Coluna(ds, "ID"), c.ids) << c.motivo << " " << c.tipo << " " << c.canal;
        EXPECT_EQ(p.lblQtdConversas->text(), "Conversas selecionadas : " + QString::number(c.ids.size()));
        EXPECT_EQ(dialogs->lastText(), c.ids.isEmpty() ? "Nenhum registro foi localizado." : "Registro(s) localizado(s) com sucesso!!!");
    }

    // A quote in a filter text is a value like any other.
    p.cbxFiltroMotivo->addItem("Venda' or '1'='1");
    p.cbxFiltroMotivo->setCurrentIndex(p.cbxFiltroMotivo->count() - 1);
    p.cbxFiltroMotivoTipo->setCurrentIndex(0);
    p.cbxFiltroCanal->setCurrentIndex(0);
    dialogs->clear();
    p.btnFiltrar->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Nenhum registro foi localizado."}));
    EXPECT_EQ(p.lblQtdConversas->text(), "Conversas selecionadas : 0");
}

TEST_F(AbasClienteBuffet, TheFollowUpDialogAndDeletionAndTheReport)
{
    Contato(1, 3, kDiaAbas, "Atendimento", "Suporte", 1);
    auto f = AbreNaAba(3, TfCadCliente_Buffet::tabAcompanhamento);
    TPainelAcompanhamentoCliente& p = *f->PainelAcompanhamento;
    TClientDataSet* ds = CRMClient()->cdsCliente_Acompanhar;

    // Start values the dialog cannot produce here, so the checks fail if the handler did not run.
    int cliente = -1;
    bool inserindo = false;
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* a = qobject_cast<TfCadAcompanhamentoCliente*>(d)) {
            cliente = a->id_cliente;
            inserindo = a->bInserir;
            return 2;  // cancelled
        }
        if (auto* r = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(r->document());
        return 1;
    };
    dialogs->clear();
    p.btnInserir->click();
    EXPECT_EQ(cliente, 3);
    EXPECT_TRUE(inserindo);
    EXPECT_TRUE(Avisos().isEmpty()) << "a cancelled dialog says nothing";

    // Inserted through the dialog: the list is read again, on the new contact.
    int novo = 0;
    dialogs->onShowModal = [&novo](QDialog* d) {
        auto* a = qobject_cast<TfCadAcompanhamentoCliente*>(d);
        if (!a) return 1;
        a->show();
        QApplication::processEvents();
        // Chosen by the description shown, not by index, so the order of the channels does not
        // matter.
        a->dbl_id_CanalContato->setCurrentIndex(a->dbl_id_CanalContato->findText("WHATSAPP"));
        a->DBEditContato->setText("PAI DA ANA");
        a->DBcboxMotivoTipo->setCurrentIndex(a->DBcboxMotivoTipo->findText("Suporte"));
        a->bbGravar->click();
        // The new id is taken from the dialog, to be compared with the row the list stands on
        // after it is read again.
        novo = a->iID;
        const int r = a->result();
        a->hide();
        return r;
    };
    dialogs->clear();
    p.btnInserir->click();
    EXPECT_EQ(Avisos(), QStringList({"Registro inserido com sucesso."}));
    ASSERT_GT(novo, 0);
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), novo);
    EXPECT_EQ(ds->FieldByName("CONTATO").AsString().trimmed(), "PAI DA ANA");
    EXPECT_EQ(p.lblQtdConversas->text(), "Conversas selecionadas : 2");
    // The list stands on the new contact. The deletion further down removes the current row and
    // expects it to be contact 1, so the cursor goes back there.
    ASSERT_TRUE(ds->Locate("ID", 1));

    dialogs->onShowModal = [this](QDialog* d) {
        if (auto* r = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(r->document());
        return 1;
    };
    p.btnRelatorio->click();
    ASSERT_EQ(docs.size(), 1u);
    const QStringList t = docs[0].texts();
    EXPECT_TRUE(t.contains("Hístórico de acompanhamento do Cliente.")) << t.join("|").toStdString();
    EXPECT_TRUE(t.contains("Nome do Cliente:"));
    EXPECT_TRUE(t.contains("ANA MARIA SOUZA"));
    EXPECT_TRUE(t.contains("Período de :" + kDiaAbas.toString("dd/MM/yyyy") + " à " + kDiaAbas.toString("dd/MM/yyyy")));
    EXPECT_TRUE(t.contains("RUA DAS FLORES  Nº 10 Bairro :CENTRO"));
    EXPECT_TRUE(t.contains("São Paulo"));
    EXPECT_TRUE(t.contains("FALOU COM ANA"));

    dialogs->clear();
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenhaAbas};
    p.btnExcluir->click();
    EXPECT_EQ(Count("CLIENTE_ACOMPANHAR where ID = 1"), 0);
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    EXPECT_EQ(Log().back().tabela, "Cliente_Acompanhar");
    // Two contacts less one. The cursor is then on the remaining contact, so the second deletion
    // needs no Locate.
    EXPECT_EQ(p.lblQtdConversas->text(), "Conversas selecionadas : 1");
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenhaAbas};
    p.btnExcluir->click();
    EXPECT_EQ(Count("CLIENTE_ACOMPANHAR"), 0);

    // With no contact left, altering and reporting each answer with one message and open no
    // window; the two texts differ.
    dialogs->clear();
    p.btnAlterar->click();
    p.btnRelatorio->click();
    ASSERT_EQ(dialogs->shown.size(), 2u) << Avisos().join("|").toStdString();
    EXPECT_EQ(dialogs->shown[0].text, "Atenção...Nenhum Registro para ser Alterado.");
    EXPECT_TRUE(dialogs->shown[0].caption.endsWith("|Módulo - Acompanhamento Cliente"));
    EXPECT_EQ(dialogs->shown[1].text, "Nenhum registro foi localizado.");
}

TEST_F(AbasClienteBuffet, TheLotButtonsRefuseADocumentWithoutTheLot)
{
    Receber(80, 3, kDiaAbas, "150.00");
    // The instalment numbers are valid, so only the document number can be the reason for the
    // refusal.
    Exec("update LANCAMENTO_A_RECEBER set NUM_DOCUMENTO = 'CUPOM 80', PARCELA = 2, PARCELA_DE = 10 where ID = 80");
    Receber(81, 3, kDiaAbas.addDays(30), "150.00");
    // Read as development 3, block B and lot 012. The lot is kept as text, with its leading zero.
    Exec("update LANCAMENTO_A_RECEBER set NUM_DOCUMENTO = 'E3-QB-L012', PARCELA = 3, PARCELA_DE = 10 where ID = 81");
    auto f = AbreNaAba(3, TfCadCliente_Buffet::tabHistoricoReceber);
    TPainelReceberCliente& p = *f->PainelReceber;
    int abertos = 0;
    TfCalcularValorPresente* vpl = nullptr;
    QString parcelas, parcelaDe, quadra, lote, fim;
    int empreendimento = 0;
    dialogs->onShowModal = [&](QDialog* d) {
        // Counts each window opened, whatever its type, so a refusal can be proved by 0.
        ++abertos;
        if (auto* v = qobject_cast<TfCalcularValorPresente*>(d)) {
            // Kept only to show that the right dialog came up. The dialog may be destroyed once
            // the click returns, so its texts are copied here and the pointer is not followed
            // later.
            vpl = v;
            parcelas = v->EditParcelasRestante->text();
            parcelaDe = v->lblParcelaDe->text();
            quadra = v->sQuadra;
            lote = v->sNumero_Lote;
            empreendimento = v->id_Empreendimento;
        }
        if (auto* r = qobject_cast<TfReajusteIGPM*>(d)) fim = r->EditParcelaFim->text() + "|" + r->sNumDocumentoFiltro;
        return 2;
    };
    ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", 80));
    for (QPushButton* b : {p.btnValorPresente, p.btnReajuste}) {
        dialogs->clear();
        b->click();
        EXPECT_EQ(dialogs->texts(),
                  QStringList({"Atenção...\nO Nº do Documento \"CUPOM 80\" não identifica o Empreendimento, a Quadra e o Lote."}));
    }
    EXPECT_EQ(abertos, 0);

    ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", 81));
    p.btnValorPresente->click();
    EXPECT_EQ(abertos, 1);
    EXPECT_NE(vpl, nullptr);
    // Instalments 3 to 10 are still due, counting the current one: 10 - 3 + 1 = 8.
    EXPECT_EQ(parcelas, "8");
    EXPECT_EQ(parcelaDe, "Parcela: 3/10");
    EXPECT_EQ(empreendimento, 3);
    EXPECT_EQ(quadra, "B");
    EXPECT_EQ(lote, "012");
    ASSERT_TRUE(DMClient2->cdsLancamento_A_Receber->Locate("ID", 81));
    p.btnReajuste->click();
    EXPECT_EQ(fim, "15|E3-QB-L012");

    // The lot reader on its own.
    EXPECT_FALSE(LeLoteDoDocumento("").has_value());
    // A letter stands where the development's number belongs. The last case below stops before the
    // lot.
    EXPECT_FALSE(LeLoteDoDocumento("EX-QB-L012").has_value());
    EXPECT_FALSE(LeLoteDoDocumento("E3-Q -L012").has_value()) << "no block";
    EXPECT_FALSE(LeLoteDoDocumento("E3-Q").has_value());
}

TEST_F(AbasClienteBuffet, TheOrdersTotalsCountClosedAndOpenApart)
{
    // Each order stands on its booking, package, price, theme, hall and event type.
    Eventos();
    // Orders 1 and 2 are closed: gross 1000 + 500.50 = 1500.50, net 900 + 450.25 = 1350.25. Order
    // 3 is open: 300 - 20 = 280. Order 4 belongs to another client and order 5 has its event 30
    // days ahead, outside the period of today, so neither adds to a total.
    Pedido(1, 3, kDiaAbas, "F", "1000", "100");
    Pedido(2, 3, kDiaAbas, "F", "500.50", "50.25");
    Pedido(3, 3, kDiaAbas, "A", "300", "20");
    Pedido(4, 4, kDiaAbas, "F", "999");
    Pedido(5, 3, kDiaAbas.addDays(30), "F", "777");
    auto f = AbreNaAba(3, TfCadCliente_Buffet::tabPedidos);
    EXPECT_EQ(f->lblQtdPedidos->text(), "Quantidade de Pedidos : 2");
    EXPECT_EQ(f->lblTotalBruto->text(), "Total Geral Bruto : R$ 1.500,50");
    EXPECT_EQ(f->lblTotalLiquido->text(), "Total Geral Liquido : R$ 1.350,25");
    EXPECT_EQ(f->lblQtdPedidosNaoFechados->text(), "Quantidade de Pedidos Não Fechados : 1");
    EXPECT_EQ(f->lblTotalBrutoNaoFechados->text(), "Total Geral Bruto Não Fechados : R$ 300,00");
    EXPECT_EQ(f->lblTotalLiquidoNaoFechados->text(), "Total Geral Liquido Não Fechados : R$ 280,00");

    dialogs->clear();
    f->btnRelPedidos->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Relatório em construção..."}));
    // 11 to 12 June holds no event of this client, so the labels must go back to zero rather than
    // keep the earlier sums.
    f->dtpPedidoInicio->setDate(kDiaAbas.addDays(1));
    f->dtpPedidoFim->setDate(kDiaAbas.addDays(2));
    dialogs->clear();
    f->btnFiltrarPedidos->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Nenhum registro foi localizado."}));
    EXPECT_EQ(f->lblQtdPedidos->text(), "Quantidade de Pedidos : 0");
}

TEST_F(AbasClienteBuffet, ADepositedAndAnticipatedChequeShowsTheAnticipationsAccount)
{
    // A cheque both deposited and anticipated, as an older database may hold it: which account
    // the tab shows for that broken state is the case, the check of the database is left out.
    korva::test::DesligaInvariantes();
    Exec("insert into BANCO (ID, CODIGO, NOME) values (1, 341, 'ITAU') ");
    // Two accounts with different numbers, so the label alone tells which operation was used.
    Exec("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, AGENCIA, NUM_CONTA, CORRENTISTA) values (21, 1, 1, '1', '11111-1', 'X')");
    Exec("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, AGENCIA, NUM_CONTA, CORRENTISTA) values (22, 1, 1, '1', '22222-2', 'X')");
    // Each letter is one flag of the cheque. The first goes with a row in the deposited table and
    // the third with one in the anticipated table; the inserts below match them.
    Cheque(60, 3, kDiaAbas, "500.00", "SNSN");
    Cheque(61, 3, kDiaAbas.addDays(1), "200.00", "SNNN");
    Cheque(62, 3, kDiaAbas.addDays(2), "100.00", "NNNN");
    Exec("insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_BANCO_CONTA, DATA_DEPOSITO) values (60, 1, 21, '2026-06-01')");
    Exec("insert into CHEQUE_EXTERNO_ANTECIPADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_BANCO_CONTA, DATA_ANTECIPADO) values (60, 1, 22, '2026-06-02')");
    Exec("insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_BANCO_CONTA, DATA_DEPOSITO) values (61, 1, 21, '2026-06-01')");
    auto f = AbreNaAba(3, TfCadCliente_Buffet::tabHistoricoCheques);
    TPainelChequesCliente& p = *f->PainelCheques;
    EXPECT_GT(esperaIniciada, 0) << "the progress window";
    EXPECT_EQ(Coluna(DMClient->cdsCheque_Externo, "ID"), (QStringList{"60", "61", "62"}));
    ASSERT_TRUE(DMClient->cdsCheque_Externo->Locate("ID", 60));
    // The details are those of the current cheque, so they are loaded after each Locate.
    p.CarregaDetalhes();
    // isHidden() tells the label's own state. isVisible() would also depend on its parents being
    // on screen.
    EXPECT_FALSE(p.lblContaOperacao->isHidden());
    EXPECT_EQ(p.lblNumContaOperacao->text(), "22222-2");
    EXPECT_TRUE(p.chkDepositado->isChecked());
    EXPECT_TRUE(p.chkAntecipado->isChecked());
    EXPECT_FALSE(p.chkDevolvido->isChecked());
    ASSERT_TRUE(DMClient->cdsCheque_Externo->Locate("ID", 61));
    p.CarregaDetalhes();
    EXPECT_EQ(p.lblNumContaOperacao->text(), "11111-1");
    ASSERT_TRUE(DMClient->cdsCheque_Externo->Locate("ID", 62));
    p.CarregaDetalhes();
    EXPECT_TRUE(p.lblContaOperacao->isHidden());
    EXPECT_TRUE(p.lblNumContaOperacao->isHidden());
}

TEST_F(AbasClienteBuffet, NavigationRefreshesTheTabInFront)
{
    Exec("insert into CLIENTEFILHOS (ID, ID_CLIENTE, ID_EMPRESA, NOME, SEXO) values (70, 3, 1, 'BIA', 'Feminino')");
    Exec("insert into CLIENTEFILHOS (ID, ID_CLIENTE, ID_EMPRESA, NOME, SEXO) values (71, 4, 1, 'DUDU', 'Masculino')");
    Receber(90, 3, kDiaAbas, "100.00");
    Receber(91, 4, kDiaAbas, "250.00");
    // AbreNaAba would leave one client in the result. The empty search by name lists both, so
    // there is a next and a previous record.
    auto f = Tabelas::Abre<TfCadCliente_Buffet>("ac_cliente");
    f->cbxCampos->setCurrentIndex(f->cbxCampos->findText("Nome do Cliente"));
    f->edtPesquisa->clear();
    f->bbLocalizar->click();
    ASSERT_TRUE(DMClient->cdsConsCliente->Locate("ID", 3));
    f->ac_visualizar->trigger();
    f->PageControlCliente->setCurrentIndex(TfCadCliente_Buffet::tabFilhos);
    EXPECT_EQ(Coluna(DMClient2->cdsClienteFilhos, "NOME"), QStringList{"BIA"});
    f->ac_nav_proximo->trigger();
    ASSERT_EQ(DMClient->cdsCliente->FieldByName("ID").AsInteger(), 4);
    EXPECT_EQ(Coluna(DMClient2->cdsClienteFilhos, "NOME"), QStringList{"DUDU"});

    // The tab is switched on client 4, then the previous record is taken: the receivables in front
    // must follow to client 3. The total of 100,00 shows that the 250.00 of client 4 is not
    // carried along.
    f->PageControlCliente->setCurrentIndex(TfCadCliente_Buffet::tabHistoricoReceber);
    EXPECT_EQ(Coluna(DMClient2->cdsLancamento_A_Receber, "ID"), QStringList{"91"});
    f->ac_nav_anterior->trigger();
    EXPECT_EQ(Coluna(DMClient2->cdsLancamento_A_Receber, "ID"), QStringList{"90"});
    EXPECT_EQ(f->PainelReceber->lblTotais->text(), "Total Valor : R$ 100,00           Total Pago :R$ 0,00");
}

TEST_F(AbasClienteBuffet, TheBookingsShowAsCards)
{
    Eventos();
    // Bookings 100 to 108 fall on 10 to 18 June, one a day. Booking 120 shares the first day but
    // belongs to client 4 and must not appear in the count.
    for (int i = 0; i < 9; ++i) Agendamento(100 + i, 3, kDiaAbas.addDays(i));
    Agendamento(120, 4, kDiaAbas);
    auto f = AbreNaAba(3, TfCadCliente_Buffet::tabAgendaBuffet);
    EXPECT_EQ(f->CartoesAgenda->Quantidade(), 1) << "today's";
    f->dtpAgendaFim->setDate(kDiaAbas.addDays(30));
    dialogs->clear();
    f->btnFiltrarAgenda->click();
    // Unlike the follow-up filter, a successful search here is silent.
    EXPECT_TRUE(dialogs->texts().isEmpty());
    ASSERT_EQ(f->CartoesAgenda->Quantidade(), 9);
    // The first card is the booking of 18/06/2026, the last of the nine. The seller's name comes
    // from seller 1, which Agendamento sets.
    EXPECT_EQ(f->CartoesAgenda->TextosCartao(0),
              (QStringList{"ANA MARIA SOUZA", "SALÃO AZUL", "ANIVERSÁRIO", "18:00", "22:00", "CARLA VENDAS",
                           kDiaAbas.addDays(8).toString("dd/MM/yyyy")}))
        << "newest first";
    f->dtpAgendaInicio->setDate(kDiaAbas.addDays(-5));
    f->dtpAgendaFim->setDate(kDiaAbas.addDays(-1));
    f->btnFiltrarAgenda->click();
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado.");
    EXPECT_EQ(f->CartoesAgenda->Quantidade(), 0);
}

TEST_F(AbasClienteBuffet, TheHistoryTabsFitTheScreen)
{
    // The tab page the main window gives a form at 1366x768.
    const QSize pagina(1366, 538);
    auto f = AbreNaAba(3, TfCadCliente_Buffet::tabFilhos);
    f->resize(pagina);
    // Optional: with the variable set, a picture of each tab is saved in that folder for viewing.
    // The checks are the same without it.
    const QString dir = qEnvironmentVariable("KORVA_FORM_PNG_DIR");
    // Walks the tabs by number, so a tab added between these two constants is measured too.
    for (int tab = TfCadCliente_Buffet::tabFilhos; tab <= TfCadCliente_Buffet::tabPedidos; ++tab) {
        f->PageControlCliente->setCurrentIndex(tab);
        // The layout must settle before the picture and the size hints are taken.
        QApplication::processEvents();
        if (!dir.isEmpty()) f->grab().save(QDir(dir).filePath(QStringLiteral("CadCliente_Buffet_aba%1.png").arg(tab)));
        EXPECT_LE(f->minimumSizeHint().height(), pagina.height()) << tab;
        EXPECT_LE(f->minimumSizeHint().width(), pagina.width()) << tab;
    }
    // Qt enlarges a window whose layout needs more room than it was given; an unchanged size shows
    // that no tab forced this.
    EXPECT_EQ(f->size(), pagina);
}

}  // namespace cliente_buffet_abas
