// The fiscal-document base component: the look-ups in the web-service parameter table (versions,
// "Usar" chains, missing sections and services), the schema files, the log and error path,
// saving files and e-mail through a linked mail component.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "nfe/transmission/ZUZuDFe.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "tests/nfe/transmission/ApoioTeste.h"

namespace test_dfe {

using ApoioTeste::Mensagem;

// The table is written as the lines of an INI file, one section per model, state and environment:
// NFe_SP_P is read with taProducao and NFe_SP_H with taHomologacao. Several sections exist only to
// fail or to chain. PA and PB point at each other, RO points at a section that is not in the list,
// RR has no status service, and AP lists a 5.00 address that the schema tests need.
const QStringList Parametros = {
    QStringLiteral("[NFe_SP_P]"),
    QStringLiteral("NfeStatusServico_3.10=https://sp/status310"),
    QStringLiteral("NfeStatusServico_4.00=https://sp/status400"),
    QStringLiteral("WSDL=WSDL_SP"),
    QStringLiteral("[WSDL_SP]"),
    QStringLiteral("NfeStatusServico_3.10=http://ns/status3"),
    QStringLiteral("NfeStatusServico_4.00=http://ns/status4"),
    QStringLiteral("[NFe_SP_H]"),
    QStringLiteral("NfeStatusServico_4.00=https://sp-h/status400"),
    QStringLiteral("NfeStatusServico=https://sp-h/status"),
    QStringLiteral("[NFe_MG_P]"),
    QStringLiteral("NfeStatusServico_4.00=https://mg/status400"),
    QStringLiteral("Usar=NFe_SVRS_P"),
    QStringLiteral("[NFe_AC_P]"),
    QStringLiteral("Usar=NFe_SVRS_P"),
    QStringLiteral("[NFe_SVRS_P]"),
    QStringLiteral("NfeStatusServico_4.00=https://svrs/status400"),
    QStringLiteral("SoapAction=ACAO_SVRS"),
    QStringLiteral("[ACAO_SVRS]"),
    QStringLiteral("NfeStatusServico_4.00=acao-status"),
    QStringLiteral("[NFe_PA_P]"),
    QStringLiteral("Usar=NFe_PB_P"),
    QStringLiteral("[NFe_PB_P]"),
    QStringLiteral("Usar=NFe_PA_P"),
    QStringLiteral("[NFe_RO_P]"),
    QStringLiteral("Usar=NFe_NADA_P"),
    QStringLiteral("[NFe_RR_P]"),
    QStringLiteral("NfeConsultaCadastro_4.00=https://rr/cad"),
    QStringLiteral("[NFe_AP_P]"),
    QStringLiteral("NfeStatusServico_3.10=https://ap/status310"),
    QStringLiteral("NfeStatusServico_4.00=https://ap/status400"),
    QStringLiteral("NfeStatusServico_5.00=https://ap/status500"),
};

class Base : public ::testing::Test {
protected:
    // Params has to be filled before a test makes its first look-up, because the table is loaded
    // then and later changes are not seen without a forced load. The folder "salvar" is only named
    // here, not created, so Gravar has to make it.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        dfe.Configuracoes().WebServices().Params = Parametros;
        // This name is quoted in the look-up messages as the file name, so the expected texts in
        // BrokenChainsRaiseTheirMessages depend on it.
        dfe.Configuracoes().WebServices().ResourceName = QStringLiteral("ZUZuNFeServicos");
        dfe.Configuracoes().Arquivos().SetPathSalvar(pasta.path() + QStringLiteral("/salvar"));
        // The handler reads tratar at each call, so a test can switch halfway from "not handled"
        // to "handled" without installing another handler.
        dfe.OnGerarLog = [this](const QString& linha, bool& tratado) {
            log << linha;
            tratado = tratar;
        };
    }
    QTemporaryDir pasta;
    TZUZuDFe dfe;
    QStringList log;
    // While this is false GerarException raises after logging; set to true, the same error is only
    // logged.
    bool tratar = false;
};

TEST_F(Base, TheServiceKeyFallsBackToTheBestLowerVersionThenToTheBareKey)
{
    // The version is passed by reference: pedida goes in and versao is what must come back. The
    // 2.00 case runs in homologation because NFe_SP_H is the section with a bare key. Its 4.00
    // entry is higher than the version asked for and so is not eligible, the bare key answers, and
    // 2.00 is left as it was.
    struct Caso {
        const char* nome;
        QString secaoUF;
        TfisTipoAmbiente amb;
        double pedida;
        QString url;
        double versao;
    } casos[] = {
        {"exact 4.00", QStringLiteral("SP"), taProducao, 4.00, QStringLiteral("https://sp/status400"), 4.00},
        {"5.00 gets 4.00", QStringLiteral("SP"), taProducao, 5.00, QStringLiteral("https://sp/status400"), 4.00},
        {"3.50 gets 3.10", QStringLiteral("SP"), taProducao, 3.50, QStringLiteral("https://sp/status310"), 3.10},
        {"2.00: the bare key, 2.00 stays", QStringLiteral("SP"), taHomologacao, 2.00, QStringLiteral("https://sp-h/status"), 2.00},
        {"only Usar", QStringLiteral("AC"), taProducao, 4.00, QStringLiteral("https://svrs/status400"), 4.00},
    };
    for (const Caso& c : casos) {
        // A copy is needed because the look-up overwrites the version with the one it found.
        double versao = c.pedida;
        QString url, servico, acao;
        dfe.LerServicoDeParams(QStringLiteral("NFe"), c.secaoUF, c.amb, QStringLiteral("NfeStatusServico"), versao, url,
                               servico, acao);
        EXPECT_EQ(url, c.url) << c.nome;
        EXPECT_DOUBLE_EQ(versao, c.versao) << c.nome;
    }

    // The namespace and the action come from the sections the service section names, at the
    // version the address was found in.
    double versao = 3.50;
    QString url, servico, acao;
    dfe.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), taProducao, QStringLiteral("NfeStatusServico"),
                           versao, url, servico, acao);
    EXPECT_EQ(servico, QStringLiteral("http://ns/status3"));
    // NFe_SP_P has no SoapAction key, and that leaves the action empty instead of raising.
    EXPECT_TRUE(acao.isEmpty());
    versao = 4.00;
    dfe.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("AC"), taProducao, QStringLiteral("NfeStatusServico"),
                           versao, url, servico, acao);
    // NFe_AC_P holds nothing but Usar, so the SoapAction key is read from NFe_SVRS_P, the section
    // in which the chain ended.
    EXPECT_EQ(acao, QStringLiteral("acao-status"));

    EXPECT_DOUBLE_EQ(dfe.LerVersaoDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), taProducao,
                                           QStringLiteral("NfeStatusServico"), 3.50), 3.10);
    // Model and state are given in lower case here and still find NFe_SP_P, so section names are
    // compared without regard to case.
    EXPECT_EQ(dfe.LerURLDeParams(QStringLiteral("nfe"), QStringLiteral("sp"), taProducao,
                                 QStringLiteral("NfeStatusServico"), 4.00), QStringLiteral("https://sp/status400"));
}

TEST_F(Base, BrokenChainsRaiseTheirMessages)
{
    // Each message names the section where the search stopped, which is not always the one it
    // started from. RO reports NFe_NADA_P, the target of its Usar, and MG reports NFe_SVRS_P,
    // because NfeInutilizacao is absent from its own section and the search moved on. RR has no
    // Usar, so it reports itself. PA goes to PB and back, and the circle is reported at the
    // section met twice.
    struct Caso {
        QString uf;
        QString servico;
        QString mensagem;
    } casos[] = {
        {QStringLiteral("PA"), QStringLiteral("NfeStatusServico"),
         QStringLiteral("Redirecionamento circular detectado: Sessão \"NFe_PA_P\" no arquivo \"ZUZuNFeServicos\"")},
        {QStringLiteral("RO"), QStringLiteral("NfeStatusServico"),
         QStringLiteral("Sessão \"NFe_NADA_P\", não encontrada no arquivo \"ZUZuNFeServicos\"")},
        {QStringLiteral("TO"), QStringLiteral("NfeStatusServico"),
         QStringLiteral("Sessão \"NFe_TO_P\", não encontrada no arquivo \"ZUZuNFeServicos\"")},
        {QStringLiteral("RR"), QStringLiteral("NfeStatusServico"),
         QStringLiteral("URL para o serviço \"NfeStatusServico\" não encontrada na sessão \"NFe_RR_P\" no arquivo "
                        "\"ZUZuNFeServicos\"")},
        {QStringLiteral("MG"), QStringLiteral("NfeInutilizacao"),
         QStringLiteral("URL para o serviço \"NfeInutilizacao\" não encontrada na sessão \"NFe_SVRS_P\" no arquivo "
                        "\"ZUZuNFeServicos\"")},
        {QString(), QStringLiteral("NfeStatusServico"), QStringLiteral("UF não pode ser vazia")},
    };
    for (const Caso& c : casos) {
        double versao = 4.00;
        QString url;
        EXPECT_EQ(Mensagem([&] { dfe.LerServicoDeParams(QStringLiteral("NFe"), c.uf, taProducao, c.servico, versao, url); }),
                  c.mensagem);
    }
    // The model is checked on its own: with a valid state and an empty model the message is about
    // the model, and no section name is built from an empty part.
    double versao = 4.00;
    QString url;
    EXPECT_EQ(Mensagem([&] { dfe.LerServicoDeParams(QString(), QStringLiteral("SP"), taProducao, QStringLiteral("x"), versao, url); }),
              QStringLiteral("ModeloDFe não pode ser vazio"));
}

TEST_F(Base, ParametersChangedAfterTheFirstLookUpCountOnlyAfterAForcedLoad)
{
    EXPECT_EQ(dfe.LerURLDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), taProducao, QStringLiteral("NfeStatusServico"), 4.00),
              QStringLiteral("https://sp/status400"));
    // The new list replaces the old one completely in the settings, yet the look-up below still
    // gives the old address, since it works on the table loaded by the first call.
    dfe.Configuracoes().WebServices().Params = {QStringLiteral("[NFe_SP_P]"), QStringLiteral("NfeStatusServico_4.00=https://novo")};
    EXPECT_EQ(dfe.LerURLDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), taProducao, QStringLiteral("NfeStatusServico"), 4.00),
              QStringLiteral("https://sp/status400"));
    // This drops the loaded table and reads Params again. Code that edits Params after a look-up
    // must make this call for the edit to count.
    dfe.CarregarParamsIni();
    EXPECT_EQ(dfe.LerURLDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), taProducao, QStringLiteral("NfeStatusServico"), 4.00),
              QStringLiteral("https://novo"));
}

// The NF-e component gives the status service the schema name consStatServ.
class Esquemas : public ::testing::Test {
protected:
    // PathSchemas is the temporary folder itself, so whatever files a test creates through Cria
    // are the entire set of schemas the component can find.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        nfe.Configuracoes().WebServices().Params = Parametros;
        nfe.Configuracoes().Arquivos().SetPathSchemas(pasta.path());
    }
    // The file is created empty and closed when f goes out of scope. Empty files are enough
    // because these look-ups decide by file name and do not read the contents.
    void Cria(const QString& nome)
    {
        QFile f(pasta.path() + QLatin1Char('/') + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QTemporaryDir pasta;
    REVAzAZa nfe;
};

TEST_F(Esquemas, AFolderWithoutSchemasMakesTheLookUpRaise)
{
    // A file that is not a schema makes sure that the error depends on the absence of schemas and
    // not on the folder being empty.
    Cria(QStringLiteral("leiame.txt"));
    double versao = 4.00;
    QString url;
    EXPECT_EQ(Mensagem([&] { nfe.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), taProducao,
                                                    QStringLiteral("NfeStatusServico"), versao, url); }),
              QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta.path() + QLatin1Char('/'));
}

TEST_F(Esquemas, TheSchemaFilesNarrowTheVersionFound)
{
    Cria(QStringLiteral("consStatServ_v3.10.xsd"));
    Cria(QStringLiteral("consStatServ_v4.00.xsd"));
    Cria(QStringLiteral("nfe_v4.00.xsd"));
    // The address and the version are settled in two steps. Asked for 5.00, the table gives the
    // 5.00 address, then the schema files lower the version to 4.00, and the address is not looked
    // up again. That is why the first case pairs status500 with 4.00.
    struct Caso {
        double pedida;
        QString url;
        double versao;
    } casos[] = {
        {5.00, QStringLiteral("https://ap/status500"), 4.00},  // the table lists 5.00, the schemas stop at 4.00
        {3.50, QStringLiteral("https://ap/status310"), 3.10},
        {4.00, QStringLiteral("https://ap/status400"), 4.00},
    };
    for (const Caso& c : casos) {
        double versao = c.pedida;
        QString url;
        nfe.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("AP"), taProducao, QStringLiteral("NfeStatusServico"),
                               versao, url);
        EXPECT_EQ(url, c.url) << c.pedida;
        EXPECT_DOUBLE_EQ(versao, c.versao) << c.pedida;
    }

    // ProcurarArqSchema changes its version argument as well: 3.50 has no file of its own, so v
    // comes back as 3.10, the highest one not above it.
    double v = 3.50;
    EXPECT_EQ(nfe.ProcurarArqSchema(QStringLiteral("consStatServ"), v), pasta.path() + QStringLiteral("/consStatServ_v3.10.xsd"));
    EXPECT_DOUBLE_EQ(v, 3.10);
    // 3.00 lies below the lowest file, 3.10. There is no search upwards: the name comes back empty
    // and v becomes 0, so v must be set again before the next call.
    v = 3.00;
    EXPECT_TRUE(nfe.ProcurarArqSchema(QStringLiteral("consStatServ"), v).isEmpty());
    EXPECT_DOUBLE_EQ(v, 0);
    v = 4.00;
    // The name is matched without regard to case, and the path returned carries the spelling of
    // the file on disk, which matters on a case-sensitive file system.
    EXPECT_EQ(nfe.ProcurarArqSchema(QStringLiteral("CONSSTATSERV"), v), pasta.path() + QStringLiteral("/consStatServ_v4.00.xsd"));
    // The layout supplies the name consStatServ, and the version falls from 4.50 to 4.00 by the
    // same rule as above.
    EXPECT_EQ(nfe.GerarNomeArqSchema(LayNfeStatusServico, 4.50), pasta.path() + QStringLiteral("/consStatServ_v4.00.xsd"));
    EXPECT_EQ(nfe.VersaoDoArqSchema(QStringLiteral("procEventoNFe_v1.00.xsd")), QStringLiteral("1.00"));
    EXPECT_TRUE(nfe.VersaoDoArqSchema(QStringLiteral("tiposBasico.xsd")).isEmpty());
    // Zero stands for "no version" in both directions: it turns into an empty text, and a text
    // that is not a number turns into zero.
    EXPECT_TRUE(nfe.VersaoSchemaParaTexto(0).isEmpty());
    EXPECT_DOUBLE_EQ(nfe.TextoParaVersaoSchema(QStringLiteral("x")), 0);
}

TEST_F(Base, GerarExceptionRaisesUnlessTheLogHandlerTakesCareOfIt)
{
    // The message of the cause is appended after a line break, in the exception and in the log
    // alike.
    const EKorva causa(QStringLiteral("disco cheio"));
    EXPECT_EQ(Mensagem([&] { dfe.GerarException(QStringLiteral("Erro ao salvar."), &causa); }),
              QStringLiteral("Erro ao salvar.\r\ndisco cheio"));
    // The line is logged even though the call raises, so the log handler runs first and its answer
    // decides whether the exception follows.
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0], QStringLiteral("ERRO: Erro ao salvar.\r\ndisco cheio"));

    tratar = true;
    EXPECT_NO_THROW(dfe.GerarException(QStringLiteral("tratado")));
    EXPECT_EQ(log.last(), QStringLiteral("ERRO: tratado"));

    // t starts as true so that the reset can be seen. The handler would have set it to true again,
    // as tratar is true here; together with the unchanged count this shows that an empty line does
    // not reach the handler.
    bool t = true;
    dfe.FazerLog(QString(), t);
    EXPECT_FALSE(t);
    EXPECT_EQ(log.size(), 2);
}

TEST_F(Base, GravarWritesIntoPathSalvarWithOneDeclaration)
{
    // The accented letters make the comparison fail if the file is written in anything but UTF-8.
    const QString comDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ção</a>");
    ASSERT_TRUE(dfe.Gravar(QStringLiteral("um.xml"), comDeclaracao));
    QFile um(pasta.path() + QStringLiteral("/salvar/um.xml"));
    ASSERT_TRUE(um.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(um.readAll()), comDeclaracao);

    // Two things are checked at once: the <-> marks are taken out of the text, and a declaration
    // is put in front because the text had none. The path given as argument is used in place of
    // PathSalvar.
    ASSERT_TRUE(dfe.Gravar(QStringLiteral("dois.xml"), QStringLiteral("<b>x<-><-></b>"), pasta.path() + QStringLiteral("/outra")));
    QFile dois(pasta.path() + QStringLiteral("/outra/dois.xml"));
    ASSERT_TRUE(dois.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(dois.readAll()), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><b>x</b>"));

    // A folder in the name wins over aPath.
    ASSERT_TRUE(dfe.Gravar(pasta.path() + QStringLiteral("/propria/tres.xml"), QStringLiteral("<c/>"), pasta.path() + QStringLiteral("/outra")));
    EXPECT_TRUE(QFile::exists(pasta.path() + QStringLiteral("/propria/tres.xml")));

    // A name that ends in a slash gives a folder but no file name. tratar is still false, so the
    // error is raised and not returned.
    EXPECT_EQ(Mensagem([&] { dfe.Gravar(pasta.path() + QStringLiteral("/"), QStringLiteral("<c/>")); }),
              QStringLiteral("Erro ao salvar.\r\nNome de arquivo não informado"));
    // A folder that cannot be made: handled by the log, the result is false.
    QFile bloqueio(pasta.path() + QStringLiteral("/arquivo"));
    // A plain file now occupies the name "arquivo", so the folder "arquivo/sub" cannot be created
    // under it.
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    tratar = true;
    EXPECT_FALSE(dfe.Gravar(QStringLiteral("x.xml"), QStringLiteral("<c/>"), pasta.path() + QStringLiteral("/arquivo/sub")));
    // Just the start is compared, since the text after the line break depends on the cause
    // reported.
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("ERRO: Erro ao salvar.\r\n")));
}

// A mail component that records what it was given.
class MailGravador : public TZUZuMail {
public:
    // chamadas notes only Clear, ClearAttachments and Send, the calls whose order and number
    // matter; the setters merely keep their last value.
    QStringList para, copia, responder, anexos, chamadas;
    QString assunto, alternativo;
    QStringList corpo;
    QByteArray dadosStream;
    void Clear() override { chamadas << QStringLiteral("Clear"); para.clear(); copia.clear(); responder.clear(); corpo.clear(); }
    void AddAddress(const QString& e, const QString&) override { para << e; }
    void AddCC(const QString& e, const QString&) override { copia << e; }
    void AddReplyTo(const QString& e, const QString&) override { responder << e; }
    void setSubject(const QString& a) override { assunto = a; }
    void setBody(const QStringList& l) override { corpo = l; }
    void setAltBody(const QString& t) override { alternativo = t; }
    void ClearAttachments() override { chamadas << QStringLiteral("ClearAttachments"); anexos.clear(); }
    void AddAttachment(const QString& arquivo, const QString&, TZUZuMailDisposicao) override { anexos << arquivo; }
    // The contents are copied during the call because the device belongs to the caller and may be
    // gone once EnviarEmail returns.
    void AddAttachmentStream(QIODevice* dados, const QString& nome, TZUZuMailDisposicao) override
    {
        anexos << nome;
        dadosStream = LerStreamInteiro(dados);
    }
    void Send() override { chamadas << QStringLiteral("Send"); }
};

TEST_F(Base, EnviarEmailFillsTheLinkedMailAndForgetsItWhenItIsDestroyed)
{
    EXPECT_EQ(Mensagem([&] { dfe.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("x")); }),
              QStringLiteral("Componente ZUZuMail não associado"));

    // The test creates and deletes this object itself. SetMAIL only links it, so the component
    // must not delete it.
    auto* mail = new MailGravador;
    dfe.SetMAIL(mail);
    const QStringList mensagem{QStringLiteral("<p>Segue a <b>nota</b></p>")};
    // The empty entry in the middle must be skipped; the expected copy list below holds just the
    // two real addresses.
    const QStringList cc{QStringLiteral("c@d.com"), QString(), QStringLiteral("e@f.com")};
    const QStringList anexos{QStringLiteral("/tmp/danfe.pdf")};
    const QStringList responder{QStringLiteral("r@s.com")};
    QByteArray xml("<nfeProc/>");
    QBuffer stream(&xml);
    stream.open(QIODevice::ReadOnly);
    dfe.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("NF-e 1"), &mensagem, &cc, &anexos, &stream,
                    QStringLiteral("1-nfe.xml"), &responder);
    EXPECT_EQ(mail->para, QStringList{QStringLiteral("a@b.com")});
    EXPECT_EQ(mail->assunto, QStringLiteral("NF-e 1"));
    EXPECT_EQ(mail->corpo, mensagem);
    // The alternative text is the HTML body with its tags removed.
    EXPECT_EQ(mail->alternativo, QStringLiteral("Segue a nota"));
    // The stream is attached before the files, so it comes first in the list although it is passed
    // after them.
    EXPECT_EQ(mail->anexos, (QStringList{QStringLiteral("1-nfe.xml"), QStringLiteral("/tmp/danfe.pdf")}));
    EXPECT_EQ(mail->dadosStream, xml);
    EXPECT_EQ(mail->copia, (QStringList{QStringLiteral("c@d.com"), QStringLiteral("e@f.com")}));
    EXPECT_EQ(mail->responder, responder);
    EXPECT_EQ(mail->chamadas, (QStringList{QStringLiteral("Clear"), QStringLiteral("ClearAttachments"), QStringLiteral("Send")}));

    // Deleting the linked component must reset the link. Otherwise the next EnviarEmail would use
    // a dangling pointer instead of raising its "não associado" message.
    delete mail;
    EXPECT_EQ(dfe.MAIL(), nullptr);
}

TEST(DonoDasConfiguracoes, SettingsAreHandedToTheFacadeAndTheAboutTexts)
{
    REVAzAZa nfe;
    EXPECT_EQ(nfe.About(), QStringLiteral("ZUZuNFe Ver: 2.0.0a"));
    TZUZuDFe dfe;
    EXPECT_EQ(dfe.About(), QStringLiteral("ZUZuDFe Ver: 0.1.0a"));
    EXPECT_EQ(nfe.Configuracoes().SessaoIni, QStringLiteral("NFe"));
    EXPECT_EQ(nfe.SSL().NameSpaceURI, QStringLiteral("http://www.portalfiscal.inf.br/nfe"));
    // The path is set in the settings and read back from the facade, so a setting changed after
    // construction has to be handed on at once.
    nfe.Configuracoes().Certificados().SetArquivoPFX(QStringLiteral("/tmp/empresa.pfx"));
    EXPECT_EQ(nfe.SSL().ArquivoPFX(), QStringLiteral("/tmp/empresa.pfx"));
    bool chamado = false;
    nfe.SetOnAntesDeAssinar([&](QString&, const QString&, const QString&, const QString&, const QString&, const QString&) { chamado = true; });
    // An assertion, not an expectation: calling an empty handler on the next lines would end the
    // test in an unrelated error.
    ASSERT_TRUE(bool(nfe.SSL().AntesDeAssinar));
    QString x;
    nfe.SSL().AntesDeAssinar(x, x, x, x, x, x);
    EXPECT_TRUE(chamado);
}

} // namespace test_dfe
