// Mass SMS against a new database and the tests' own HTTPS server playing both providers: the
// selections and their numbering, the run's lot and own numbers, scheduled sends, a refused
// recipient in the middle of a run, the character counter and the list kept off the disk.
#include "tests/messaging/CrmFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimeEdit>
#include <QComboBox>

#include "messaging/uSMSMassa.h"
#include "formparts/uConsultaTabela.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Screenshot.h"
#include "tests/support/HttpsStub.h"

namespace {

// Drives the mass SMS window from a selection to the rows it leaves in the history, with a local
// HTTPS stub answering for both providers. SetUp adds or changes clients 300 to 302 and supplier
// 77, and the lists the tests expect are built from those rows. A sending test starts the stub,
// points an account at it with conta, opens the window with Abre, fills the list by a selection
// and calls EnviarEmMassa. conta has to come before Abre, since the tests expect the window to
// open with that account already shown.
class SmsMassa : public Crm {
protected:
    void SetUp() override
    {
        Crm::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so this check keeps
        // the SQL below from running on a fixture that was not finished.
        if (HasFatalFailure()) return;
        // This is a static setting that outlives the test, which is why TearDown switches the
        // pauses on again.
        Clock::SetPausas(false);
        // Two different mobiles give client 300 two lines in a list. With the single mobile of
        // client 302, a selection without further filters gives three.
        Exec("update CLIENTE set CELULAR1 = '(011)99999-0001', CELULAR2 = '(011)99999-0002' where ID = 300");
        // Empty masks and blanks are no numbers.
        Exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
             "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, CELULAR1, CELULAR2) "
             "values (301, 1, 'ANA SEM CELULAR', 'X', 0, 7, 9001, 'F', '1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1, '(000)00000-0000', '   ')");
        // The only inactive client, with its one number in CELULAR1 and a mask of blanks in
        // CELULAR2. This lets a test tell the effect of the activity filter from that of the two
        // number boxes.
        Exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
             "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, CELULAR1, CELULAR2) "
             "values (302, 1, 'BETO INATIVO', 'X', 0, 7, 9001, 'M', '1990-01-01', 'N', 9001, 9001, 0, 0, 0, 0, 1, '(019)98888-0003', '(   )    -')");
        Exec("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL') matching (ID)");
        // The second number is the mask with eight digits, while client 301 has the one with nine,
        // so both forms have to be recognised as empty.
        Exec("insert into FORNECEDOR (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_FORNECEDORTIPO, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, "
             "ID_MUNICIPIO, ID_PLANO_CONTA, ID_PAIS, CELULAR1, CELULAR2) values (77, 'DOCES FINOS', 'DOCES LTDA', 0, 'J', 0, 0, 9001, 0, 1, "
             "'(011)97777-0001', '(000)0000-0000')");
    }
    void TearDown() override
    {
        Clock::SetPausas(true);
        Crm::TearDown();
    }
    // The account "nome" made the default, its user and password set, the hosts on the stub.
    void conta(const HttpsStub& s, int id)
    {
        TIniFile ini(db->folder() + "/ConfigCaminhos.ini");
        const QString host = QStringLiteral("127.0.0.1:%1").arg(s.port());
        // Both host settings name the same stub, so the default account alone decides which
        // provider's request is made, and one stub can count the requests of both.
        ini.WriteString("SMS", "HOST_WS_TWW", host);
        ini.WriteString("SMS", "HOST_WS_SMS_DIGITAL", host);
        ini.WriteString("SMS", "ARQUIVO_CA", HttpsStub::ca());
        Exec(QStringLiteral("update CONFIGURACOES_GERAIS set EMPRESA_SMS_PADRAO = %1 where ID_EMPRESA = 1").arg(id));
        Exec(QStringLiteral("update EMPRESAS_SMS set USUARIO = 'festa' where ID = %1").arg(id));
        // A failed ASSERT here returns from this helper only: the calling test is marked as failed
        // but still runs on.
        ASSERT_TRUE(DMClient2->GravarSenhaEmpresaSMS(id, QStringLiteral("segredo")));
        // Comes last, so that what is loaded for company 1 already has the new default account.
        ConfigGerais::Carrega(1);
    }
    // Shows the window without a modal loop and runs the pending events once before a test touches
    // it. The caller owns the window.
    std::unique_ptr<TfSMSMassa> Abre()
    {
        auto f = std::make_unique<TfSMSMassa>();
        f->resize(1366, 738);
        f->show();
        QApplication::processEvents();
        return f;
    }
    // Gives each row as ID:celular:Nome:IdCliente:Marcar, in list order, so one comparison checks
    // numbering, order and marks together. The walk leaves the cursor past the last row, so a test
    // that reads a field afterwards must first place it again.
    static QStringList Lista(TfSMSMassa& f)
    {
        QStringList l;
        TClientDataSet& d = *f.cdsSMS;
        for (d.First(); !d.Eof(); d.Next())
            l << d.FieldByName("ID").AsString() + ":" + d.FieldByName("celular").AsString() + ":" + d.FieldByName("Nome").AsString() + ":"
                     + d.FieldByName("IdCliente").AsString() + ":" + d.FieldByName("Marcar").AsString();
        return l;
    }
    // Sets the mark on every row, "S" for the given ids and "N" for the others, so a call replaces
    // the earlier marks instead of adding to them. The ids are the list's own numbers from one,
    // not client ids: {1, 3} means the first and third rows.
    static void Marca(TfSMSMassa& f, std::initializer_list<int> ids)
    {
        TClientDataSet& d = *f.cdsSMS;
        for (d.First(); !d.Eof(); d.Next()) {
            d.Edit();
            d.FieldByName("Marcar").SetAsString(std::find(ids.begin(), ids.end(), d.FieldByName("ID").AsInteger()) != ids.end() ? "S" : "N");
            d.Post();
        }
    }
};

}  // namespace

TEST_F(SmsMassa, SelectionsListEveryMobileNumberAndNumberTheListFromOne)
{
    auto f = Abre();
    EXPECT_EQ(f->windowTitle(), "Envio de SMS em massa.");
    EXPECT_EQ(f->PageControl1->currentIndex(), 0);
    EXPECT_EQ(f->cdsSMS->RecordCount(), 0);

    f->SelecionarClientes();
    // The rows follow the client's name, not the ID: 302 comes before 300. Client 301 is active
    // but missing, because its first number is a zero mask and its second is blank. The inactive
    // 302 is listed, so the window does not filter by activity at first.
    const QStringList todos{"1:(019)98888-0003:BETO INATIVO:302:S", "2:(011)99999-0001:MARIA DA FESTA:300:S",
                            "3:(011)99999-0002:MARIA DA FESTA:300:S"};
    EXPECT_EQ(Lista(*f), todos);
    EXPECT_EQ(f->StatusBar1->currentMessage(), "Quantidade de Celulares selecionados : 3");
    f->PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    SaveScreenshot(f.get(), "janela_TfSMSMassa_Cliente");
    EXPECT_EQ(dialogs->lastText(), QString::fromUtf8("Seleção de clientes executada com sucesso!!!"));
    // A second selection starts the list again; the filters are bound values.
    f->filtrosCli->cboAtivo->setCurrentIndex(2);
    // With the first number left out, client 302 has only its blank mask to offer, so the list
    // must come out empty. Ticking the box again brings back that one row, while the active client
    // 300 stays filtered out.
    f->chkCelular1Cli->setChecked(false);
    f->SelecionarClientes();
    EXPECT_EQ(Lista(*f), QStringList());
    f->chkCelular1Cli->setChecked(true);
    f->SelecionarClientes();
    EXPECT_EQ(Lista(*f), QStringList{"1:(019)98888-0003:BETO INATIVO:302:S"});

    // Even with the second number asked for, the supplier gives one line, as its CELULAR2 is a
    // zero mask. The clients listed before are gone, because both selections fill the same cdsSMS.
    f->chkCelular2For->setChecked(true);
    f->SelecionarFornecedores();
    EXPECT_EQ(Lista(*f), QStringList{"1:(011)97777-0001:DOCES FINOS:77:S"});
    EXPECT_EQ(dialogs->lastText(), QString::fromUtf8("Seleção de fornecedores executada com sucesso!!!"));
    // Repeating the selection must leave one row; a list that was added to would hold two.
    f->SelecionarFornecedores();
    EXPECT_EQ(f->cdsSMS->RecordCount(), 1);
}

TEST_F(SmsMassa, RunsWriteOneLotEachAndKeepCountingTheOwnNumbers)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    conta(stub, 1);  // TWW
    auto f = Abre();
    EXPECT_EQ(f->cboEmpresaPadrao->currentText(), "TWW");
    EXPECT_EQ(f->edtUsuario->text(), "festa");
    EXPECT_EQ(f->edtSenha->text(), "segredo");
    f->SelecionarClientes();
    f->memoMensagem->setPlainText(QString::fromUtf8("Promoção de festa"));
    stub.responde(RespostaSoap12("EnviaSMS", "OK"));
    // The clock is held over both runs, so that the date and time of all five history rows can be
    // compared exactly. The first run sends three messages and the second, with row 2 unmarked,
    // sends two.
    Clock::SetFixed(QDateTime(QDate(2026, 5, 2), QTime(9, 15, 0)));
    f->EnviarEmMassa(false);
    Marca(*f, {1, 3});
    f->EnviarEmMassa(false);
    Clock::SetFixed(QDateTime());

    EXPECT_EQ(stub.pedidos(), 5);
    // The number goes out as digits only: (019)98888-0003 becomes 019988880003. Requests are
    // counted from one in pedido, whereas log() is a list that starts at zero.
    EXPECT_TRUE(stub.pedido(1).contains("<ns1:SeuNum>1</ns1:SeuNum><ns1:Celular>019988880003</ns1:Celular>"))
        << stub.pedido(1).toStdString();
    // The own number runs on from one run to the next: the first uses 1 to 3, so the last message
    // of the second is 5.
    EXPECT_TRUE(stub.pedido(5).contains("<ns1:SeuNum>5</ns1:SeuNum>")) << stub.pedido(5).toStdString();
    EXPECT_TRUE(stub.log().at(0).contains("/reluzcap/wsreluzcap/EnviaSMS\"")) << stub.log().at(0).toStdString();
    const auto linhas = Rows("select LOTE, SEUNUMERO, ID_CLIENTE, ID_EMPRESA, RETORNO, AGENDADO, DATAENVIO, HORAENVIO, MENSAGEM, "
                             "DATAAGENDADA from SMS_CLIENTES order by ID");
    ASSERT_EQ(linhas.size(), 5u);
    // Each entry holds lot, own number and client. The second run skips list row 2, yet its own
    // numbers stay without a gap: rows 1 and 3 become 4 and 5.
    const int esperado[][3] = {{1, 1, 302}, {1, 2, 300}, {1, 3, 300}, {2, 4, 302}, {2, 5, 300}};
    for (size_t i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(linhas[i][0].toInt(), esperado[i][0]);
        EXPECT_EQ(linhas[i][1].toInt(), esperado[i][1]);
        EXPECT_EQ(linhas[i][2].toInt(), esperado[i][2]);
        EXPECT_EQ(linhas[i][3].toInt(), 1);
        EXPECT_EQ(linhas[i][4].toString(), "OK");
        EXPECT_EQ(linhas[i][5].toString(), "N");
        EXPECT_EQ(linhas[i][6].toDate(), QDate(2026, 5, 2));
        EXPECT_EQ(linhas[i][7].toTime(), QTime(9, 15, 0));
        EXPECT_EQ(linhas[i][8].toString(), QString::fromUtf8("Promoção de festa"));
        EXPECT_TRUE(linhas[i][9].isNull());
    }
    f->cdsSMS->First();
    EXPECT_EQ(f->cdsSMS->FieldByName("Retorno").AsString(), "OK");
    // The status bar names the row's ID in the list, padded to three digits, not the own number:
    // the last message sent was number 5 but row 3.
    EXPECT_EQ(f->StatusBar1->currentMessage(), "Celular ID = 003 enviado com sucesso... ");
    EXPECT_TRUE(f->botoesCli.enviar->isEnabled());
    EXPECT_TRUE(dialogs->progress.contains("closed:Aguarde... iniciando processo de envio de sms.")) << dialogs->progress.join("|").toStdString();

    // The supplier history counts on its own.
    f->SelecionarFornecedores();
    // The argument chooses the history: true writes to SMS_FORNECEDORES, false to SMS_CLIENTES.
    // The supplier row therefore gets lot 1 and own number 1, although the clients have already
    // reached lot 2 and number 5.
    f->EnviarEmMassa(true);
    EXPECT_EQ(Rows("select LOTE, SEUNUMERO, ID_FORNECEDOR from SMS_FORNECEDORES").at(0), (QVariantList{1, 1, 77}));
}

TEST_F(SmsMassa, ScheduledRunsCarryThePickedMomentToEitherProvider)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    conta(stub, 1);
    auto f = Abre();
    f->SelecionarFornecedores();
    f->memoMensagem->setPlainText("Festa");
    f->chkAgendar->setChecked(true);
    f->dtpData->setDate(QDate(2026, 6, 10));
    f->dtpHora->setTime(QTime(14, 30, 0));
    stub.responde(RespostaSoap12("EnviaSMSAge", "OK"));
    f->EnviarEmMassa(true);
    ASSERT_EQ(stub.pedidos(), 1);
    EXPECT_TRUE(stub.log().at(0).contains("/EnviaSMSAge\"")) << stub.log().at(0).toStdString();
    // This account takes the moment as one ISO value; the other one, further down, takes separate
    // date and time fields and an expiry as well.
    EXPECT_TRUE(stub.pedido(1).contains("<ns1:Agendamento>2026-06-10T14:30:00</ns1:Agendamento>")) << stub.pedido(1).toStdString();

    conta(stub, 2);  // SMS DIGITAL
    // A new window is needed to show account 2. The assignment builds it before the first one is
    // destroyed, so for a moment both exist.
    f = Abre();
    ASSERT_EQ(f->cboEmpresaPadrao->currentText(), "SMS DIGITAL");
    f->SelecionarFornecedores();
    f->memoMensagem->setPlainText("Festa");
    f->chkAgendar->setChecked(true);
    f->dtpData->setDate(QDate(2026, 6, 10));
    f->dtpHora->setTime(QTime(14, 30, 0));
    stub.responde(RespostaSoap12("SendSms", "OK"));
    f->EnviarEmMassa(true);
    ASSERT_EQ(stub.pedidos(), 2);
    // Lots are counted in the supplier history whichever account sends: the first run took lot 1,
    // so this one is 2. The own number goes from 1 to 2 in the same way.
    EXPECT_TRUE(stub.pedido(2).contains("<ns1:Lote>2</ns1:Lote>")) << stub.pedido(2).toStdString();
    EXPECT_TRUE(stub.pedido(2).contains("<ns1:Data>10/06/2026</ns1:Data><ns1:Hora>14:30:00</ns1:Hora>"
                                        "<ns1:DataExpira>11/06/2026</ns1:DataExpira><ns1:HoraExpira>14:30:00</ns1:HoraExpira>"))
        << stub.pedido(2).toStdString();
    const auto linhas = Rows("select LOTE, SEUNUMERO, AGENDADO, DATAAGENDADA, HORAAGENDADA from SMS_FORNECEDORES order by ID");
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[1], (QVariantList{2, 2, "S", QDate(2026, 6, 10), QTime(14, 30, 0)}));
}

// A scheduled run of three messages: each expires a day after the picked date, and a message
// the provider answers "NOK" is told as not sent and kept with that return.
TEST_F(SmsMassa, EveryMessageOfAScheduledRunExpiresWithTheRunAndARefusalIsToldAsOne)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    conta(stub, 2);  // SMS DIGITAL
    auto f = Abre();
    f->SelecionarClientes();
    ASSERT_EQ(f->cdsSMS->RecordCount(), 3);
    f->memoMensagem->setPlainText("Festa");
    f->chkAgendar->setChecked(true);
    f->dtpData->setDate(QDate(2026, 6, 10));
    f->dtpHora->setTime(QTime(14, 30, 0));
    stub.responde(RespostaSoap12("SendSms", "OK"));
    // Replaces the answer for the second request only; the first and third still get "OK".
    stub.respondePedido(2, RespostaSoap12("SendSms", "NOK"));
    f->EnviarEmMassa(false);
    ASSERT_EQ(stub.pedidos(), 3);
    // The expiry is the picked date plus one day, 10/06 to 11/06, in each request. If the day were
    // added again for each message, the second request would already say 12/06.
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(stub.pedido(i).contains("<ns1:DataExpira>11/06/2026</ns1:DataExpira><ns1:HoraExpira>14:30:00</ns1:HoraExpira>"))
            << i << ": " << stub.pedido(i).toStdString();
    const auto linhas = Rows("select SEUNUMERO, RETORNO from SMS_CLIENTES order by ID");
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[1], (QVariantList{2, "NOK"}));
    // A reply that arrives without a fault is not enough to count as sent; the returned text
    // decides.
    EXPECT_EQ(dialogs->progressTexts.filter("Celular ID = 002 enviado com sucesso").size(), 0)
        << dialogs->progressTexts.join("|").toStdString();
    EXPECT_EQ(dialogs->progressTexts.filter("Celular ID = 002 não enviado: NOK").size(), 1)
        << dialogs->progressTexts.join("|").toStdString();
    EXPECT_EQ(dialogs->progressTexts.filter("Celular ID = 003 enviado com sucesso").size(), 1);
}

TEST_F(SmsMassa, ARefusedRecipientDoesNotEndTheRun)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    conta(stub, 1);
    auto f = Abre();
    f->SelecionarClientes();
    f->memoMensagem->setPlainText("Festa");
    stub.responde(RespostaSoap12("EnviaSMS", "OK"));
    // Here the second request fails with a SOAP fault and status 500, unlike a "NOK", which is a
    // normal reply carrying a refusal.
    stub.respondePedido(2, FalhaSoap12("numero bloqueado"), 500);
    f->EnviarEmMassa(false);
    EXPECT_EQ(stub.pedidos(), 3);
    const auto linhas = Rows("select SEUNUMERO, RETORNO from SMS_CLIENTES order by ID");
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[0], (QVariantList{1, "OK"}));
    // The refused message keeps its own number and its history row, with "Erro" in place of a
    // provider's return, and the third message still gets number 3.
    EXPECT_EQ(linhas[1], (QVariantList{2, "Erro"}));
    EXPECT_EQ(linhas[2], (QVariantList{3, "OK"}));
    f->cdsSMS->SetRecNo(2);
    EXPECT_NE(f->cdsSMS->FieldByName("Retorno").AsString(), "OK");
    EXPECT_FALSE(f->cdsSMS->FieldByName("Retorno").AsString().isEmpty());
    // The second filter works on what the first one left, so a single text must name the row and
    // also carry the fault's reason.
    EXPECT_TRUE(dialogs->progressTexts.filter("Celular ID = 002 não enviado").filter("numero bloqueado").size() == 1)
        << dialogs->progressTexts.join("|").toStdString();
    EXPECT_TRUE(f->botoesCli.enviar->isEnabled());
}

// An empty message (or blanks only) is refused before anything reaches the provider or the history.
TEST_F(SmsMassa, AnEmptyMessageIsRefusedAndNothingIsSent)
{
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    conta(stub, 1);
    auto f = Abre();
    f->SelecionarClientes();
    // The stub is ready to accept, so a message that slipped through would be counted and
    // recorded, not hidden by a failed call.
    stub.responde(RespostaSoap12("EnviaSMS", "OK"));
    for (const char* texto : {"", "  \n "}) {
        SCOPED_TRACE(texto);
        f->memoMensagem->setPlainText(QString::fromLatin1(texto));
        // Without this the second round could pass on the text left by the first.
        dialogs->clear();
        f->EnviarEmMassa(false);
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("Atenção...\nInforme a mensagem a ser enviada."));
    }
    EXPECT_EQ(stub.pedidos(), 0);
    EXPECT_TRUE(Rows("select ID from SMS_CLIENTES").empty());
    EXPECT_TRUE(f->botoesCli.enviar->isEnabled());
}

TEST_F(SmsMassa, CounterPickedClientAndNoListFile)
{
    // A line break counts as two characters: three letters and one break make 005.
    EXPECT_EQ(ContagemCaracteresSms("ab\nc"), "Quantidade de Caracter : 005");
    EXPECT_EQ(ContagemCaracteresSms(""), "Quantidade de Caracter : 000");
    for (const char* vazio : {"", "   ", "(000)00000-0000", "(000)0000-0000", "(   )    -", " (000)0000-0000 "})
        EXPECT_FALSE(CelularPreenchido(QString::fromLatin1(vazio))) << vazio;
    EXPECT_TRUE(CelularPreenchido("(011)99999-0001"));

    auto f = Abre();
    f->memoMensagem->setPlainText("ab\nc");
    EXPECT_EQ(f->lbQtdCaracter->text(), "Quantidade de Caracter : 005");
    // The text is longer than the limit, so the field has to cut it down to kMaxMensagem even when
    // it is set from code.
    f->memoMensagem->setPlainText(QString(200, 'x'));
    EXPECT_EQ(f->memoMensagem->toPlainText().size(), TfSMSMassa::kMaxMensagem);

    // The client lookup puts the client's first number on the list at once; a client whose
    // number is the bare mask is told and not listed. (The lookup lists clients with their
    // salesperson and city.)
    Exec("update VENDEDOR set ID_MUNICIPIO = 9001 where ID = 7");
    DMClient->bModuloEventos = true;
    // Runs in place of the modal loop and works the lookup as a user would: choose the field and
    // the kind of search, search, then double-click the row found. The return value is the
    // dialog's result, so 0 ends it without a choice if another dialog turns up.
    dialogs->onShowModal = [](QDialog* d) {
        auto* c = qobject_cast<TfConsultaTabela*>(d);
        EXPECT_NE(c, nullptr);
        if (!c) return 0;
        c->cbxCampos->setCurrentIndex(1);
        c->cbxCamposChange();
        c->cboxTipoConsulta->setCurrentIndex(tcContenha);
        c->edtPesquisa->setText("ANA SEM");
        c->bbLocalizar->click();
        c->GridDblClick();
        return 1;
    };
    // The click returns after the hook above has finished. The field then shows client 301, but
    // the list stays empty because both its numbers are blank or a mask.
    f->filtrosCli->cliente.sb->click();
    EXPECT_EQ(f->filtrosCli->cliente.edt->text(), "301") << Mensagens().toStdString();
    EXPECT_EQ(Lista(*f), QStringList{});
    EXPECT_TRUE(dialogs->sawText("Atenção...\nO cliente não tem celular cadastrado; ele não foi incluído na lista."))
        << Mensagens().toStdString();

    f->close();
    f.reset();
    // Checked after the window is closed and destroyed, so a list written at either moment would
    // be found too.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("SMS.xml")));
    EXPECT_FALSE(QFile::exists(db->folder() + "/SMS.xml"));
}

// One number reaches the provider once a run: the same mobile in both fields of a client, the
// same mobile written another way by a second client, and the picked client already listed are
// listed (and charged) once; the other company's client sharing it is never listed.
TEST_F(SmsMassa, OneNumberIsListedAndSentOnceARun)
{
    Exec("update CLIENTE set CELULAR1 = '(011)99999-0001', CELULAR2 = '(011)99999-0001' where ID = 300");
    // Client 301 now shares one number with 300, written with a space, and the other with 302.
    // Company 1 thus has five filled fields but only two different numbers.
    Exec("update CLIENTE set CELULAR1 = '(011) 99999-0001', CELULAR2 = '(019)98888-0003' where ID = 301");
    Exec("insert into EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO) values (2, 'OUTRA LTDA', 'OUTRA', 9001, '2026-01-01')");
    Exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
         "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, CELULAR1) "
         "values (303, 2, 'CLIENTE DA OUTRA', 'X', 0, 7, 9001, 'F', '1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1, '(011)95555-0009')");
    HttpsStub stub;
    ASSERT_GT(stub.port(), 0) << stub.erro();
    conta(stub, 1);
    auto f = Abre();
    f->SelecionarClientes();
    // Numbers are matched by their digits and the first row by name wins, so 301 keeps both lines,
    // in its own spelling, and 302 and 300 get none. The client of company 2 has a number nobody
    // else uses, so only its company can explain its absence.
    EXPECT_EQ(Lista(*f), (QStringList{"1:(011) 99999-0001:ANA SEM CELULAR:301:S", "2:(019)98888-0003:ANA SEM CELULAR:301:S"}));
    EXPECT_EQ(f->StatusBar1->currentMessage(), "Quantidade de Celulares selecionados : 2");
    f->memoMensagem->setPlainText("Festa");
    stub.responde(RespostaSoap12("EnviaSMS", "OK"));
    f->EnviarEmMassa(false);
    EXPECT_EQ(stub.pedidos(), 2);
    EXPECT_EQ(Rows("select ID from SMS_CLIENTES").size(), 2u);
    // The client picked with the lookup whose number is listed already is told, not listed again.
    f->filtrosCli->AoEscolherCliente(300);
    EXPECT_EQ(f->cdsSMS->RecordCount(), 2);
    EXPECT_TRUE(dialogs->sawText(QString::fromUtf8("Atenção...\nO celular deste cliente já está na lista."))) << Mensagens().toStdString();
}

// A client or supplier marked "Não enviar SMS" is never listed: not by a selection, not by the
// client lookup.
TEST_F(SmsMassa, WhoAskedForNoSmsIsNeverListed)
{
    Exec("update CLIENTE set NAO_ENVIA_SMS = 'S' where ID = 300");
    // An explicit "N" must not exclude anyone, so 302 remains as the single row.
    Exec("update CLIENTE set NAO_ENVIA_SMS = 'N' where ID = 302");
    Exec("update FORNECEDOR set NAO_ENVIA_SMS = 'S' where ID = 77");
    auto f = Abre();
    f->SelecionarClientes();
    EXPECT_EQ(Lista(*f), QStringList{"1:(019)98888-0003:BETO INATIVO:302:S"});
    f->SelecionarFornecedores();
    // The client row from the selection before must be gone as well: a selection that finds nobody
    // still empties the list.
    EXPECT_EQ(Lista(*f), QStringList());
    // Cleared so that the text looked for below can only come from the client lookup.
    dialogs->clear();
    f->filtrosCli->AoEscolherCliente(300);
    EXPECT_EQ(Lista(*f), QStringList());
    EXPECT_TRUE(dialogs->sawText(QString::fromUtf8("Atenção...\nO cliente não deseja receber SMS; ele não foi incluído na lista.")))
        << Mensagens().toStdString();
}
