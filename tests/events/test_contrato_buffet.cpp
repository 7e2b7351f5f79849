// The party contract from the order form's contract tab, on a template in the program folder:
// every value tag replaced everywhere (also a tag split over styled runs), the five lists in
// their order, the "none" texts, a missing list tag, values that look like markup or tags, a
// missing template; the booking written back when the tab is left. Also the order sheet's
// memos and the client analysis of the order's client.
#include "tests/events/EventosFormsFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

#include "events/ContratoBuffet.h"
#include "events/uCadBuffet_Inf_Pedido.h"
#include "platform/Clock.h"
#include "platform/DocumentoTexto.h"
#include "platform/IniFile.h"
#include "platform/report/ReportPreview.h"
#include "registrations/uAnaliseClienteCompleta.h"
#include "registrations/uCadCliente_Buffet.h"
#include "shell/uPrincipal.h"
#include "tests/support/OdtTeste.h"
#include "tests/support/ModoArquivo.h"

namespace {

const QStringList kParagrafosModelo = {
    "&lt;nomeempresa&gt; - &lt;cidadeempresa&gt; - Contrato nº &lt;numerocontrato&gt;",
    "Contratante: &lt;nomecliente&gt;, CPF &lt;cpfcliente&gt;, CNPJ &lt;cnpjcliente&gt;, RG &lt;rgcliente&gt;, "
    "&lt;enderecocliente&gt;, &lt;bairrocliente&gt;, &lt;cidadecliente&gt;/&lt;ufcliente&gt;.",
    "Evento em &lt;enderecoevento&gt;, tema &lt;temaevento&gt;, pacote &lt;pacoteevento&gt;, das &lt;horarioinicio&gt; às "
    "&lt;horariofinal&gt;, &lt;quantidadeconvidados&gt; convidados.",
    "Valor &lt;valorcontrato&gt; &lt;valorextenso&gt;",
    "Evento: &lt;diaevento&gt; de &lt;mesevento&gt; de &lt;anoevento&gt; (&lt;dataevento&gt;)",
    "Assinatura: &lt;diacontrato&gt;/&lt;mescontrato&gt;/&lt;anocontrato&gt; - &lt;datacontrato&gt;",
    "Repete: <text:span>&lt;nome</text:span><text:span text:style-name=\"T1\">cliente&gt;</text:span> e &lt;nomeempresa&gt; "
    "em &lt;cidadecliente&gt;",
};
// The order matters: birthdays, package, extra menu, instalments, cheques. One test leaves out the
// second entry by its position.
const QStringList kListas = {"&lt;aniversariantes&gt;", "&lt;tagpacote&gt;", "&lt;tagadicional&gt;", "&lt;formaspagamento&gt;",
                             "&lt;chequesemitidos&gt;"};

// Sets up one party order, number 42 of client 3 on 16 May 2026, whose booking has the same
// number. The program folder is a temporary directory, so templates and saved contracts stay apart
// from a real installation. Listas and Modelo add the data and the template a test wants, Abre
// opens the order form, and Gera produces the contract and reads it back.
class ContratoBuffet : public EventosForms {
protected:
    void SetUp() override
    {
        EventosForms::SetUp();
        Clock::SetFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // invalid folder.
        ASSERT_TRUE(pasta.isValid());
        SetProgramFolderForTests(pasta.path());
        // The finished contract would otherwise be opened for the user. The hook notes the path
        // instead and answers true, and the tests count the entries.
        MostrarDocumentoHook() = [this](const QString& a) {
            mostrados << a;
            return true;
        };
        // The company sits in Campinas and the client in São Paulo, so a mix-up of the two cities
        // shows in the contract.
        Exec("update EMPRESA set ID_MUNICIPIO = 3509502 where ID = 1");
        // The empty CNPJ is intended: the contract has to drop that label together with its comma.
        Exec("update CLIENTE set CPF = '123.456.789-09', RG = '12.345.678-9', CNPJ = '', ENDERECO = 'RUA DAS FLORES', "
             "ENDERECONUM = '10', BAIRRO = 'CENTRO' where ID = 3");
        Exec("UPDATE OR INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (1, 1, 'BANCO DO BRASIL') MATCHING (ID)");
        Exec("UPDATE OR INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (1, 'DOC. PROMISSÓRIA') MATCHING (ID)");
        Pacote(1, "PACOTE OURO");
        Preco(1, 1, "SEG A QUI", "1500", 50);
        dia = QDate(2026, 5, 16);
        // The booking says 13 May and the order 16 May. The difference lets a later test prove
        // that the order's date is written back to the booking.
        Agenda(42, dia.addDays(-3), 1, "R", QDate(), "N");  // the booking still on an older date
        Pedido(42, dia);
        // Gives the order the figures, times and contract date that the value tags print. The
        // contract date, 2 March, differs from the fixed today, 10 March, so the signature line
        // can't pass by printing today.
        Exec("update BUFFET_INF_PEDIDO set TOTALBRUTO = 1500, TOTALLIQUIDO = 1500, QTD_CONVIDADOS = 60, HORARIO_INICIO = '14:00:00', "
             "HORARIO_FIM = '18:00:00', DATA_CONTRATO = '2026-03-02' where ID = 42");
        principal = std::make_unique<TfPrincipal>();
        sNomeFantasiaEmpresaAtual = QStringLiteral("BUFFET ALEGRIA");
    }
    void TearDown() override
    {
        // The order form goes before the main form, the reverse of the order in which they were
        // made, since Abre feeds the order form through the main form's fields.
        f.reset();
        principal.reset();
        // The hook from SetUp holds a pointer to this fixture, so it has to be replaced before the
        // fixture is destroyed.
        MostrarDocumentoHook() = [](const QString&) { return false; };
        SetProgramFolderForTests(QString());
        Clock::SetFixed(QDateTime());
        EventosForms::TearDown();
    }
    // Fills the five lists for order 42 and adds a cheque and an instalment that look like the
    // order's but belong to a receipt. Tests that want the "none" texts don't call it.
    void Listas()
    {
        Item(1, 1, "DECORAÇÃO COMPLETA");
        Item(2, 1, "BOLO DE 3 KG");
        Exec("INSERT INTO BUFFET_INF_UNIDADE (ID, UNIDADE_MEDIDA) VALUES (1, 'CENTO')");
        Exec("INSERT INTO BUFFET_INF_CARDAPIO (ID, ID_EMPRESA, ID_UNIDADE, DESCRICAO, VALOR) VALUES (1, 1, 1, 'SALGADOS', 80)");
        // Two units at 80.5 each. The contract prints the quantity and this price side by side,
        // not the product 161.
        Exec("INSERT INTO BUFFET_INF_PED_CARD_ADIC (ID_PEDIDO, ID_EMPRESA, ID_CARDAPIO, QUANTIDADE, VALOR, CORTESIA) "
             "VALUES (42, 1, 1, 2, 80.5, 'S')");
        // LUCAS will be seven months old at the party on 16 May 2026 and his line must say 1 year,
        // the birthday still to come in October.
        Exec("INSERT INTO BUFFET_INF_HOMENAGEADOS (ID, ID_EMPRESA, ID_BUFFET_INF_PEDIDO, ID_CLIENTE, NOME, COMO_CHAMAR, DTNASCIMENTO) "
             "VALUES (1, 1, 42, 3, 'LUCAS', 'LUQUINHAS', '2025-10-01')");
        // MARIA is 4 at the party and turns 5 on 1 June, sixteen days later. Her line must say 5.
        Exec("INSERT INTO BUFFET_INF_HOMENAGEADOS (ID, ID_EMPRESA, ID_BUFFET_INF_PEDIDO, ID_CLIENTE, NOME, COMO_CHAMAR, DTNASCIMENTO) "
             "VALUES (2, 1, 42, 3, 'MARIA', 'MAH', '2021-06-01')");
        // Six already (the form says 6) and six on the party's date: the party celebrates 6.
        Exec("INSERT INTO BUFFET_INF_HOMENAGEADOS (ID, ID_EMPRESA, ID_BUFFET_INF_PEDIDO, ID_CLIENTE, NOME, COMO_CHAMAR, DTNASCIMENTO) "
             "VALUES (3, 1, 42, 3, 'PEDRO', 'PEDRINHO', '2020-03-01')");
        // Instalments of the order are those with type 'P' and the order's number as NUM_NOTA.
        // PARCELA and PARCELA_DE print as "1/2".
        Exec("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, "
             "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) VALUES "
             "(70, 1, 3, 1, 0, 1, 5, 'P', 42, 1, 2, '2026-03-02', '2026-04-10', 1234.5)");
        Exec("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, "
             "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) VALUES "
             "(71, 1, 3, 1, 0, 1, 5, 'P', 42, 2, 2, '2026-03-02', '2026-05-10', 1234.5)");
        Cheque(80, 3, QDate(2026, 4, 20), "300");
        // NUM_PEDIDO ties the cheque to the order. Number 77 prints as 000077.
        Exec("update CHEQUE_EXTERNO set NUM_NOTA = 42, NUM_PEDIDO = 42, NUM_CHEQUE = 77 where ID = 80");
        // The receipt of the same number and client: its cheque and its instalment are not the order's.
        Cheque(81, 3, QDate(2026, 4, 20), "999");
        // This cheque shares NUM_NOTA and the client with the first one but gets no NUM_PEDIDO, so
        // a search by note number would wrongly take it in. Its amount of 999 appears nowhere
        // else, which makes it easy to look for.
        Exec("update CHEQUE_EXTERNO set NUM_NOTA = 42 where ID = 81");
        // The type 'C' is what sets this instalment apart from the two of the order, since number
        // and client are the same.
        Exec("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, "
             "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) VALUES "
             "(72, 1, 3, 1, 0, 1, 5, 'C', 42, 1, 1, '2026-03-02', '2026-04-15', 999)");
    }
    // Writes a small template to the place where the program looks for it. The folder has to be
    // made first, as the temporary directory starts empty.
    void Modelo(const QStringList& paragrafos)
    {
        QDir().mkpath(pasta.filePath("Contrato"));
        odtteste::Grava(pasta.filePath("Contrato/Contrato.odt"), odtteste::Conteudo(odtteste::Paragrafos(paragrafos)));
    }
    void Abre()
    {
        // The main form's fields say which order, client and date are meant. They are set before
        // the query is prepared and the form opened, so that it opens on the existing order 42
        // instead of starting another.
        principal->bChamaPedidoDireto = false;
        principal->bIncluirPedidoContrato = false;
        principal->iID_Agenda_idem_ID_Pedido = 42;
        principal->iID_ClienteAgenda = 3;
        principal->dtDataAgendamento = QDateTime(dia, QTime(0, 0));
        ev->Prepara_SQL_Abertura_Buffet_Inf_Pedido();
        f = Tabelas::Abre<TfCadBuffet_Inf_Pedido>("ac_eve_pedido");
        // A fatal assertion leaves this helper but not the test that called it, so a failure here
        // is usually followed by further ones.
        ASSERT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 42);
    }
    // Generates from the contract tab and reads the saved contract back.
    QString Gera()
    {
        // The tab's show handler runs before the button's, the order in which a user would reach
        // them.
        f->tbsGerarContratoShow();
        f->sbGerarContratoClick();
        const QString salvo = pasta.filePath("Contratos_Salvos/Contrato_42.odt");
        // An empty text means that no contract was saved. Callers test for that before they look
        // at lines. After a second generation the file read is the one at the same path.
        if (!QFile::exists(salvo)) return QString();
        TDocumentoTexto doc;
        doc.Abrir(salvo);
        return doc.Texto();
    }

    QTemporaryDir pasta;
    QDate dia;
    QStringList mostrados;
    std::unique_ptr<TfPrincipal> principal;
    std::unique_ptr<TfCadBuffet_Inf_Pedido> f;
};

TEST_F(ContratoBuffet, EveryValueTagIsReplacedEverywhereAndTheListsFollowInTheirOrder)
{
    Listas();
    // A last paragraph stands behind the lists, so values after them are tested too, and the check
    // on the lists has a fixed end.
    Modelo(kParagrafosModelo + kListas + QStringList{"Fim: &lt;nomecliente&gt; &lt;numerocontrato&gt;"});
    Abre();
    const QString t = Gera();
    ASSERT_FALSE(t.isEmpty()) << Mensagens().toStdString();
    // The tags come from the same functions the contract uses, so a tag added there is covered
    // here without a change to the test.
    for (const auto& [tag, valor] : contrato::ValoresDoContrato(f->DadosDoContrato())) EXPECT_FALSE(t.contains(tag)) << tag.toStdString();
    for (const QString& tag : contrato::TagsDeLista()) EXPECT_FALSE(t.contains(tag)) << tag.toStdString();
    const QStringList linhas = t.split('\n');
    ASSERT_GE(linhas.size(), 14) << t.toStdString();
    // The contract number is padded to six digits, 42 giving 000042.
    EXPECT_EQ(linhas[0], QStringLiteral("BUFFET ALEGRIA - Campinas - Contrato nº 000042"));
    // The template has "CNPJ" between CPF and RG. With no CNPJ on record, label, tag and comma all
    // go, and no double comma stays behind.
    EXPECT_EQ(linhas[1], QStringLiteral("Contratante: ANA MARIA SOUZA, CPF 123.456.789-09, RG 12.345.678-9, RUA DAS FLORES Nº 10, "
                                        "CENTRO, São Paulo/SP."));
    EXPECT_EQ(linhas[2], QStringLiteral("Evento em SALAO 1, tema PIRATAS, pacote PACOTE OURO, das 14:00 às 18:00, 60 convidados."));
    // The amount in words is tested by its surrounding brackets alone; its wording isn't compared
    // here.
    EXPECT_TRUE(linhas[3].startsWith(QStringLiteral("Valor 1.500,00 ( "))) << linhas[3].toStdString();
    EXPECT_TRUE(linhas[3].endsWith(QStringLiteral(" )")));
    // The first 27 characters end with the blank after 2026. What follows in brackets is the full
    // date, which is left out of the comparison.
    EXPECT_EQ(linhas[4].left(27), QStringLiteral("Evento: 16 de maio de 2026 "));
    EXPECT_TRUE(linhas[5].startsWith(QStringLiteral("Assinatura: 02/março/2026 - "))) << linhas[5].toStdString();
    // The tag cut in two spans is filled as one, and the tags already used further up are filled
    // again here.
    EXPECT_EQ(linhas[6], QStringLiteral("Repete: ANA MARIA SOUZA e BUFFET ALEGRIA em São Paulo"));
    // The lists: each line followed by a line break, in the template's order.
    const QString listas = linhas.mid(7).join('\n');
    // Each entry ends with its own line break and the paragraph then ends as well, hence the empty
    // line after each list. The ages agree with the birth years: 2026 - 2025 = 1, 2026 - 2021 = 5
    // and 2026 - 2020 = 6. The package items keep the order of their IDs, not the alphabet, and
    // nothing of 999 appears.
    EXPECT_TRUE(listas.startsWith(QStringLiteral(" * Comemorando : 1 ano   Aniversáriante: LUCAS\n"
                                                 " * Comemorando : 5 anos   Aniversáriante: MARIA\n"
                                                 " * Comemorando : 6 anos   Aniversáriante: PEDRO\n\n"
                                                 " * DECORAÇÃO COMPLETA\n * BOLO DE 3 KG\n\n"
                                                 " * SALGADOS  Qtde:2  Un.Medida:CENTO  Valor:R$ 80,50  Cortesia:Sim\n\n"
                                                 "DOC. PROMISSÓRIA Parcela:1/2  Vencimento: 10/04/2026 Valor: 1.234,50\n"
                                                 "DOC. PROMISSÓRIA Parcela:2/2  Vencimento: 10/05/2026 Valor: 1.234,50\n\n"
                                                 "BANCO DO BRASIL Agência:0202 Conta:5555 Ch.Nº: 000077  Vencimento: 20/04/2026  Valor: 300,00\n\n"
                                                 "Fim: ANA MARIA SOUZA 000042")))
        << listas.toStdString();
    // One entry, with the full path: the contract is shown once, and it is the saved copy, not the
    // template.
    EXPECT_EQ(mostrados, QStringList{pasta.filePath("Contratos_Salvos/Contrato_42.odt")});
    EXPECT_TRUE(Mensagens().contains(QStringLiteral("Contrato Gerado com Sucesso !!!\nSalvo em :") +
                                     QDir::toNativeSeparators(pasta.filePath("Contratos_Salvos/Contrato_42.odt"))))
        << Mensagens().toStdString();
    EXPECT_TRUE(QFile::exists(pasta.filePath("Contrato/Contrato.odt")));  // the template stays as it was
    TDocumentoTexto modelo;
    modelo.Abrir(pasta.filePath("Contrato/Contrato.odt"));
    // The tag must still be in the template, or the next contract would repeat this client's data.
    EXPECT_TRUE(modelo.Texto().contains("<numerocontrato>"));

    // A second generation overwrites the first contract.
    Exec("update BUFFET_INF_PEDIDO set QTD_CONVIDADOS = 70 where ID = 42");
    // The update went straight to the database, so the form's own dataset has to be read again
    // before it knows of the 70 guests.
    f->DsPrinc()->Refresh();
    EXPECT_TRUE(Gera().contains(QStringLiteral(", 70 convidados.")));
    // The folder holds this file alone, so no numbered copy and no leftover working file may stay
    // there.
    EXPECT_EQ(QDir(pasta.filePath("Contratos_Salvos")).entryList(QDir::Files), QStringList{"Contrato_42.odt"});
    // The filled contract holds the client's CPF and RG: its owner alone reads it.
    EXPECT_EQ(ModoDoArquivo(pasta.filePath("Contratos_Salvos/Contrato_42.odt")), 0600u);
}

TEST_F(ContratoBuffet, TheTemplateShippedBesideTheProgramHoldsEveryTagAndFillsWithoutWarnings)
{
    // The build puts the default template in the program's folder, where the test programs run too.
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/Contrato/Contrato.odt");
    ASSERT_TRUE(QFile::exists(shipped)) << shipped.toStdString();
    TDocumentoTexto modelo;
    modelo.Abrir(shipped);
    const QString m = modelo.Texto();
    // Empty order data will do here, as the tag names alone are wanted and not the values.
    for (const auto& [tag, valor] : contrato::ValoresDoContrato({})) EXPECT_TRUE(m.contains(tag)) << tag.toStdString();
    // The lists once each, in the order they are filled.
    qsizetype depois = 0;
    for (const QString& tag : contrato::TagsDeLista()) {
        EXPECT_EQ(m.count(tag), 1) << tag.toStdString();
        const qsizetype em = m.indexOf(tag);
        // Each list tag must stand after the one before it. The generator's order and the
        // template's order therefore have to be changed together.
        EXPECT_GT(em, depois) << tag.toStdString();
        depois = em;
    }

    Listas();
    QDir().mkpath(pasta.filePath("Contrato"));
    ASSERT_TRUE(QFile::copy(shipped, pasta.filePath("Contrato/Contrato.odt")));
    Abre();
    const QString t = Gera();
    ASSERT_FALSE(t.isEmpty()) << Mensagens().toStdString();
    // When the variable names a folder, the result is copied there to be looked at. Without it
    // nothing happens, and the outcome of the test doesn't depend on it.
    if (const QString copia = qEnvironmentVariable("KORVA_TEST_PDF_DIR"); !copia.isEmpty())
        QFile::copy(pasta.filePath("Contratos_Salvos/Contrato_42.odt"), copia + QStringLiteral("/Contrato_42.odt"));
    EXPECT_FALSE(Mensagens().contains(QStringLiteral("NÃO ACHOU"))) << Mensagens().toStdString();
    // Catches any lower-case tag left in the text, including one that the template has but the
    // program doesn't know.
    EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("<[a-z]+>")))) << t.toStdString();
    for (const char* esperado : {"Contrato nº 000042", "CONTRATANTE: ANA MARIA SOUZA, CPF 123.456.789-09", "PACOTE OURO",
                                 "Aniversáriante: LUCAS", " * BOLO DE 3 KG", "DOC. PROMISSÓRIA Parcela:1/2",
                                 "DOC. PROMISSÓRIA Parcela:2/2", "Ch.Nº: 000077"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
}

TEST_F(ContratoBuffet, TheShippedPartiesLineNamesOnlyTheDocumentsTheClientHas)
{
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/Contrato/Contrato.odt");
    QDir().mkpath(pasta.filePath("Contrato"));
    ASSERT_TRUE(QFile::copy(shipped, pasta.filePath("Contrato/Contrato.odt")));
    // Four mixes of documents: CPF alone, CNPJ alone, CPF with RG, and none. In the last one the
    // address follows the name directly, with one comma between them.
    const struct {
        const char *cpf, *cnpj, *rg, *linha;
    } casos[] = {
        {"123.456.789-09", "", "", "CONTRATANTE: ANA MARIA SOUZA, CPF 123.456.789-09, residente em RUA DAS FLORES"},
        {"", "12.345.678/0001-95", "", "CONTRATANTE: ANA MARIA SOUZA, CNPJ 12.345.678/0001-95, residente em"},
        {"123.456.789-09", "", "12.345.678-9", "CONTRATANTE: ANA MARIA SOUZA, CPF 123.456.789-09, RG 12.345.678-9, residente em"},
        {"", "", "", "CONTRATANTE: ANA MARIA SOUZA, residente em"},
    };
    Abre();
    for (const auto& c : casos) {
        // The loop repeats the same checks, so the expected line is added to the failure text to
        // tell which client was being tried.
        SCOPED_TRACE(c.linha);
        // The client is changed behind the open form and no dataset is refreshed here, so each
        // generation has to fetch the client's documents anew.
        Exec(QStringLiteral("update CLIENTE set CPF = '%1', CNPJ = '%2', RG = '%3' where ID = 3")
                 .arg(QString::fromLatin1(c.cpf), QString::fromLatin1(c.cnpj), QString::fromLatin1(c.rg)));
        const QString t = Gera();
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.linha))) << t.toStdString();
        // A label followed by a blank and a comma is what an empty value would leave behind.
        EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("(CPF|CNPJ|RG) ,")))) << t.toStdString();
    }
}

TEST_F(ContratoBuffet, AnOrderWithoutListsGetsEachNoneTextAndAMissingListTagIsReported)
{
    // The second list tag, the package one, is left out of the template on purpose; the other four
    // stay.
    Modelo(QStringList{"Início"} + kListas.mid(0, 1) + kListas.mid(2) + QStringList{"&lt;nomecliente&gt;"});
    Abre();
    const QString t = Gera();
    // The whole text is compared, so nothing may stand in for the missing list. Each "none" text
    // is laid out like a filled list, with an empty line after it.
    EXPECT_EQ(t, QStringLiteral("Início\nNenhum aniversáriante definido.\n\nNenhum item do pacote adicional definido.\n\n"
                                "Nenhum pagamento definido.\n\nNenhum cheque emitido.\n\nANA MARIA SOUZA"));
    EXPECT_TRUE(Mensagens().contains(QStringLiteral("NÃO ACHOU O TEXTO...\nTag:\"<tagpacote>\""))) << Mensagens().toStdString();
    // A missing tag is a warning and not a failure: the contract is still saved and shown.
    EXPECT_EQ(mostrados.size(), 1);
}

TEST_F(ContratoBuffet, ValuesThatLookLikeMarkupOrTagsAppearAsTyped)
{
    // The name holds markup, an ampersand, quotes, a value tag and a list tag. If filled text were
    // searched again for tags, the city would land inside the name, and so would the package list.
    // If it went into the XML unescaped, <b> would be read as an element.
    Exec("update CLIENTE set NOME = 'ANA <b> & \"<cidadecliente>\" <tagpacote>' where ID = 3");
    Modelo(QStringList{"Cliente &lt;nomecliente&gt; de &lt;cidadecliente&gt;"} + kListas);
    Abre();
    const QString t = Gera();
    EXPECT_TRUE(t.startsWith(QStringLiteral("Cliente ANA <b> & \"<cidadecliente>\" <tagpacote> de São Paulo\n"))) << t.toStdString();
    // The package list went to its own tag, not into the client's name.
    EXPECT_TRUE(t.contains(QStringLiteral("\nNenhum item do pacote definido.\n"))) << t.toStdString();
    EXPECT_FALSE(Mensagens().contains(QStringLiteral("NÃO ACHOU")));
}

TEST_F(ContratoBuffet, AMissingTemplateShowsTheErrorAndWritesNoContract)
{
    Abre();
    // Modelo isn't called, so the program folder has no template.
    EXPECT_TRUE(Gera().isEmpty());
    EXPECT_TRUE(Mensagens().contains(QStringLiteral("Atenção...Erro Word!!!\nO Documento será fechado.\nerro:"))) << Mensagens().toStdString();
    EXPECT_FALSE(Mensagens().contains(QStringLiteral("Contrato Gerado com Sucesso")));
    // Besides the message, nothing may remain that could be taken for a contract: no saved file
    // and no document shown.
    EXPECT_FALSE(QFile::exists(pasta.filePath("Contratos_Salvos/Contrato_42.odt")));
    EXPECT_TRUE(mostrados.isEmpty());
}

TEST_F(ContratoBuffet, LeavingTheTabConfirmsTheBookingWithTheOrdersStateAndDate)
{
    Agenda(43, dia.addDays(-3), 2, "R", QDate(), "N");  // another booking stays
    Abre();
    // A date left by another screen. The booking must take the order's date, 16 May, and the
    // global date has to follow it too.
    DMClient->dtDataEvento_Global = QDate(2026, 1, 1);  // left over from elsewhere
    EXPECT_EQ(f->PaginaExtra->tabText(f->PaginaExtra->indexOf(f->tshContrato)), "Gerar Contrato");
    f->PaginaExtra->setTabVisible(f->PaginaExtra->indexOf(f->tshContrato), true);
    // Entering the tab fills its labels. Nothing is compared in the booking table until the tab
    // has been left again.
    f->PaginaExtra->setCurrentWidget(f->tshContrato);
    QApplication::processEvents();
    EXPECT_EQ(f->DBTextNumContrato->text(), "42");
    EXPECT_EQ(f->DBTextNome->text(), "ANA MARIA SOUZA");
    EXPECT_TRUE(f->sbAlterarDataEvento->isVisibleTo(f.get()));
    // Leaving the tab is what writes the booking. FECHADO goes from N to A, STATUS from R to C and
    // the date from 13 to 16 May.
    f->PaginaExtra->setCurrentWidget(f->tshCadastroExtra);
    QApplication::processEvents();
    const auto a = Rows("select FECHADO, STATUS, DATA from EVENTOS_AGENDAMENTO where ID in (42, 43) order by ID");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0][0].toString(), "A");
    EXPECT_EQ(a[0][1].toString(), "C");
    EXPECT_EQ(a[0][2].toDate(), dia);
    // Booking 43 started with the same state and date as 42, so an update without the right ID
    // would show here.
    EXPECT_EQ(a[1][0].toString(), "N");
    EXPECT_EQ(a[1][1].toString(), "R");
    EXPECT_EQ(a[1][2].toDate(), dia.addDays(-3));
    EXPECT_EQ(DMClient->dtDataEvento_Global, dia);
}

TEST_F(ContratoBuffet, TheOrderSheetFillsItsMemosAndHidesTheEmptyOnes)
{
    Listas();
    Abre();
    std::vector<ReportDocument> docs;
    // Printing ends in a preview window. The hook keeps a copy of its document, since the window
    // need not outlive the call.
    dialogs->onShowModal = [&docs](QDialog* d) {
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(p->document());
        return 1;
    };
    f->ac_visualizar->trigger();  // the list, on the order
    // The print action works on the current row of the list, so order 42 has to be located before
    // it.
    ASSERT_TRUE(ev->cdsConsulta_Buffet_Inf_Pedido->Locate("PED_ID", 42));
    f->ac_imprimirExecute();
    ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
    if (const QString pdf = qEnvironmentVariable("KORVA_TEST_PDF_DIR"); !pdf.isEmpty())
        SaveReportPdf(docs[0], pdf + QStringLiteral("/pedido_buffet_listas.pdf"));
    const QStringList t = docs[0].texts();
    // The sheet words its lists differently from the contract, for example "Qtd.: 2  Valor.: R$
    // 80,50" instead of "Qtde:2". The two sets of texts have to be kept up separately.
    for (const char* esperado : {"Pedido do Buffet Infantil", "LUCAS", "LUQUINHAS", "( 1 ano. )", "MARIA", "( 5 anos. )", "PEDRO",
                                 "( 6 anos. )",
                                 "Data.: 10/04/2026 => R$ 1.234,50 - DOC. PROMISSÓRIA",
                                 "-> SALGADOS  Qtd.: 2  Valor.: R$ 80,50 - CENTO  Cortesia: (Sim)",
                                 "BANCO DO BRASIL  Agência:0202  Conta:5555  Nº Cheque:000077  Vencimento: 20/04/2026  Valor: 300,00",
                                 "- DECORAÇÃO COMPLETA", "Itens e serviços que compõem o Pacote"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.join(" | ").toStdString();
    EXPECT_FALSE(t.join(" ").contains("999,00"));  // the receipt's cheque and instalment
    // The list is whole again afterwards.
    EXPECT_FALSE(ev->cdsConsulta_Buffet_Inf_Pedido->Filtered());

    // The order's client chosen in the order form is BRUNO, its booking still ANA's: the sheet
    // names the order's client, with the cheques and instalments of the order.
    Exec("update BUFFET_INF_PEDIDO set ID_CLIENTE = 4 where ID = 42");
    Exec("update CHEQUE_EXTERNO set ID_CLIENTE = 4 where NUM_PEDIDO = 42");
    // The type condition leaves the receipt's instalment with the old client; the order's two
    // instalments move to client 4.
    Exec("update LANCAMENTO_A_RECEBER set ID_CLIENTE = 4 where NUM_NOTA = 42 and TIPO_LANCAMENTO = 'P'");
    f->ac_visualizar->trigger();
    // The rows were changed behind the list, so it is read again and the order is located once
    // more before printing.
    ev->cdsConsulta_Buffet_Inf_Pedido->Refresh();
    ASSERT_TRUE(ev->cdsConsulta_Buffet_Inf_Pedido->Locate("PED_ID", 42));
    // Emptied before each further print, so that the size check counts that print alone and index
    // 0 is its document.
    docs.clear();
    f->ac_imprimirExecute();
    ASSERT_EQ(docs.size(), 1u);
    const QStringList b = docs[0].texts();
    EXPECT_TRUE(b.join(" | ").contains("BRUNO LIMA")) << b.join(" | ").toStdString();
    EXPECT_FALSE(b.join(" | ").contains("ANA MARIA SOUZA")) << b.join(" | ").toStdString();
    EXPECT_TRUE(b.contains(QString::fromUtf8("BANCO DO BRASIL  Agência:0202  Conta:5555  Nº Cheque:000077  Vencimento: 20/04/2026  Valor: 300,00")))
        << b.join(" | ").toStdString();

    // Without extra menu and cheques: no extra band, no cheque memo.
    Exec("delete from BUFFET_INF_PED_CARD_ADIC");
    Exec("delete from CHEQUE_EXTERNO");
    docs.clear();
    f->ac_imprimirExecute();
    ASSERT_EQ(docs.size(), 1u);
    const QStringList u = docs[0].texts();
    EXPECT_FALSE(u.contains("Cardápio Adicional :"));
    EXPECT_FALSE(u.join(" ").contains("Nº Cheque:"));
    EXPECT_TRUE(u.contains("( 1 ano. )"));
}

TEST_F(ContratoBuffet, TheOrderSheetPrintsMoneyWithTwoDecimalsTheDiscountBesideItsRateAndTheCompanysDocumentsMasked)
{
    // The company's CNPJ and CEP kept as bare digits, as a first registration may leave them.
    Exec("update EMPRESA set CNPJ = '11222333000181', CEP = '13010000' where ID = 1");
    Exec("update CLIENTE set FONE1 = '(011)3333-4444', CELULAR1 = '(011)99999-8888'");
    // The figures agree with each other: 1800 + 100 - 149.5 = 1750.5. The rates are shares of the
    // gross total, 100 / 1800 = 5.5556 % and 149.5 / 1800 = 8.3056 %, and print rounded as 5,56 %
    // and 8,31 %.
    Exec("update BUFFET_INF_PEDIDO set TOTALBRUTO = 1800, ACRESCIMO = 100, TAXAACRESCIMO = 5.5556, DESCONTO = 149.5, "
         "TAXADESCONTO = 8.3056, TOTALLIQUIDO = 1750.5 where ID = 42");
    Abre();
    std::vector<ReportDocument> docs;
    dialogs->onShowModal = [&docs](QDialog* d) {
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(p->document());
        return 1;
    };
    f->ac_visualizar->trigger();
    ASSERT_TRUE(ev->cdsConsulta_Buffet_Inf_Pedido->Locate("PED_ID", 42));
    f->ac_imprimirExecute();
    ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
    if (const QString pdf = qEnvironmentVariable("KORVA_TEST_PDF_DIR"); !pdf.isEmpty())
        SaveReportPdf(docs[0], pdf + QStringLiteral("/pedido_buffet.pdf"));
    const QStringList t = docs[0].texts();
    // The telephones print whole in their boxes.
    for (const char* campo : {"RLDBFONE1", "RLDBCELULAR1"}) {
        const auto itens = docs[0].itemsOf(QString::fromLatin1(campo));
        ASSERT_EQ(itens.size(), 1u) << campo;
        // A clipped item would lose digits on paper although its text is complete, so looking for
        // the text alone isn't enough.
        EXPECT_FALSE(itens[0]->clip) << campo << " [" << itens[0]->text.toStdString() << "]";
    }
    EXPECT_TRUE(t.contains("(011)99999-8888")) << t.join(" | ").toStdString();
    for (const char* esperado : {"11.222.333/0001-81", "13010-000", "1.500,00", "1.800,00", "1.750,50"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.join(" | ").toStdString();
    // Looking in a QStringList compares whole entries, so "1500" is found only if a field prints
    // exactly that, not as part of a longer text.
    for (const char* cru : {"11222333000181", "13010000", "1500", "1800", "1750.5", "1750,5", "5,5556", "8,3056"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(cru))) << cru;
    // The surcharge and the discount as amounts, each beside its rate: the sheet adds up from
    // the gross total to the net one.
    const std::pair<const char*, const char*> pares[] = {{"Acréscimo", "100,00"}, {"Taxa Acréscimo", "5,56 %"},
                                                         {"Desconto", "149,50"}, {"Taxa Desconto", "8,31 %"}};
    const ReportPage& pg = docs[0].pages.at(0);
    for (const auto& [rotulo, valor] : pares) {
        const ReportItem* cap = pg.findText(QString::fromUtf8(rotulo));
        const ReportItem* val = pg.findText(QString::fromUtf8(valor));
        ASSERT_TRUE(cap && val) << rotulo << " / " << valor << "\n" << t.join(" | ").toStdString();
        // The left edges may differ by half a unit at most, and the value must lie lower on the
        // page than its caption.
        EXPECT_NEAR(cap->rect.left(), val->rect.left(), 0.5) << rotulo;  // the value under its caption
        EXPECT_GT(val->rect.top(), cap->rect.top()) << rotulo;
    }
}

TEST_F(ContratoBuffet, TheClientAnalysisShowsTheOrdersClientAfterAnotherWasLoaded)
{
    Abre();
    // Puts client 4 into the shared client query after the order form opened with client 3. An
    // analysis that trusted whatever client was loaded last would show the wrong person.
    DMClient->LocalizaCliente(SqlFragment(" and C.ID_EMPRESA = ? and C.ID = ?", {1, 4}), SqlFragment(" Order By C.Nome "));
    ASSERT_EQ(DMClient->cdsConsCliente->FieldByName("ID").AsInteger(), 4);
    int cliente = 0;
    QString nome;
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* a = qobject_cast<TfAnaliseClienteCompleta*>(d)) {
            // ID and name are read while the window exists. They are compared together, because an
            // ID passed rightly could still come with the name of the client loaded before.
            cliente = a->iID_Cliente;
            nome = a->lblNome->text();
        }
        return 1;
    };
    f->MostrarAnaliseCliente();
    EXPECT_EQ(cliente, 3);
    EXPECT_EQ(nome, "3-ANA MARIA SOUZA");
}

TEST_F(ContratoBuffet, CompletingTheClientOpensTheBuffetClientFormOnTheOrdersClient)
{
    Abre();
    DMClient->LocalizaCliente(SqlFragment(" and C.ID_EMPRESA = ? and C.ID = ?", {1, 4}), SqlFragment(" Order By C.Nome "));
    int cliente = 0;
    bool flag = false;
    dialogs->onShowModal = [&](QDialog* d) {
        d->show();
        QApplication::processEvents();
        // The client form sits inside the dialog as a child, so it is searched for there instead
        // of casting the dialog itself.
        if (auto* c = d->findChild<TfCadCliente_Buffet*>()) {
            // The flag is read while the form is open, since it is expected to be off again
            // afterwards.
            flag = DMClient->bModuloEventes_AlterarClientePelaAgenda;
            cliente = c->DsPrinc()->FieldByName("ID").AsInteger();
            // Cancelling leaves the client as it was and ends the edit that the form was opened
            // for.
            c->ac_cancelar->trigger();
        }
        return 1;
    };
    f->ac_visualizar->trigger();  // the list
    ASSERT_TRUE(ev->cdsConsulta_Buffet_Inf_Pedido->Locate("PED_ID", 42));
    // The same action goes to the list the first time and back to the located order the second
    // time.
    f->ac_visualizar->trigger();  // the order, read-only, with the tab's buttons usable
    EXPECT_FALSE(f->painelDados->isEnabled());
    // click() does nothing on a disabled button, so the test stops here rather than fail later
    // with a client of 0.
    ASSERT_TRUE(f->bbCompletarCadastroCliente->isEnabled());
    ASSERT_TRUE(f->sbAnaliseCliente->isEnabled());
    f->bbCompletarCadastroCliente->click();
    EXPECT_EQ(cliente, 3) << Mensagens().toStdString();
    EXPECT_TRUE(flag);
    // The flag must not outlast the form, or client forms opened later from elsewhere would still
    // find it set.
    EXPECT_FALSE(DMClient->bModuloEventes_AlterarClientePelaAgenda);
}

}  // namespace
