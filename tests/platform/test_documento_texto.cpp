// The text-document engine on small OpenDocument packages: every occurrence replaced, also
// of a text split over styled runs and in the header; the next occurrence after the last
// replacement, without wrapping; values kept as text however they look; line breaks and
// blank runs; the package saved with its other parts, and a failed open or save.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <libxml/xmlmemory.h>

#include "platform/DocumentoTexto.h"
#include "platform/Exceptions.h"
#include "tests/support/OdtTeste.h"

namespace {

class DocumentoTexto : public ::testing::Test {
protected:
    QString Caminho(const QString& nome) const { return pasta.filePath(nome); }
    QString Modelo(const QStringList& paragrafos, const QByteArray& styles = QByteArray())
    {
        const QString arquivo = Caminho(QStringLiteral("modelo.odt"));
        odtteste::Grava(arquivo, odtteste::Conteudo(odtteste::Paragrafos(paragrafos)), styles);
        return arquivo;
    }
    QTemporaryDir pasta;
};

TEST_F(DocumentoTexto, EveryOccurrenceIsReplacedAlsoWhenATagIsSplitOverStyledRuns)
{
    const QByteArray estilos(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-styles "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:master-styles>"
        "<style:master-page style:name=\"Standard\"><style:header><text:p>Cabeçalho &lt;nome&gt;</text:p></style:header>"
        "</style:master-page></office:master-styles></office:document-styles>");
    TDocumentoTexto doc;
    doc.Abrir(Modelo({QStringLiteral("Olá &lt;nome&gt;, &lt;nome&gt;!"),
                      QStringLiteral("Assina: <text:span>&lt;no</text:span><text:span>me</text:span>&gt; em &lt;cidade&gt;."),
                      QStringLiteral("&lt;nome<text:tab/>&gt; não é a tag")},
                     estilos));
    EXPECT_EQ(doc.SubstituirTodos(QStringLiteral("<nome>"), QStringLiteral("Ana")), 4);
    EXPECT_EQ(doc.SubstituirTodos(QStringLiteral("<cidade>"), QString()), 1);
    EXPECT_EQ(doc.SubstituirTodos(QStringLiteral("<ausente>"), QStringLiteral("x")), 0);
    EXPECT_EQ(doc.Texto(), QStringLiteral("Olá Ana, Ana!\nAssina: Ana em .\n<nome\t> não é a tag"));
    const QString salvo = Caminho(QStringLiteral("saida/salvo.odt"));
    QDir().mkpath(Caminho(QStringLiteral("saida")));
    doc.SalvarComo(salvo);
    const QString estilosSalvos = QString::fromUtf8(odtteste::Entrada(salvo, "styles.xml"));
    EXPECT_TRUE(estilosSalvos.contains(QStringLiteral("Cabeçalho Ana"))) << estilosSalvos.toStdString();
    // The package keeps its other parts, and its mimetype first and stored.
    EXPECT_EQ(odtteste::PrimeiraEntrada(salvo), std::make_pair(QStringLiteral("mimetype"), true));
    EXPECT_FALSE(odtteste::Entrada(salvo, "META-INF/manifest.xml").isEmpty());
    TDocumentoTexto relido;
    relido.Abrir(salvo);
    EXPECT_EQ(relido.Texto(), doc.Texto());
}

TEST_F(DocumentoTexto, ValuesGoInAsTextWhateverTheyHold)
{
    TDocumentoTexto doc;
    doc.Abrir(Modelo({QStringLiteral("[&lt;a&gt;] [&lt;b&gt;]")}));
    const QString perigoso = QStringLiteral("</text:p><text:p>X & Y <b> \"q\" '");
    EXPECT_EQ(doc.SubstituirTodos(QStringLiteral("<a>"), perigoso), 1);
    // What a replacement put in is not searched again, even when it holds a tag's text.
    EXPECT_EQ(doc.SubstituirTodos(QStringLiteral("<b>"), QStringLiteral("<b><b>")), 1);
    EXPECT_EQ(doc.SubstituirTodos(QStringLiteral("<b>"), QStringLiteral("z")), 0);
    EXPECT_FALSE(doc.SubstituirProximo(QStringLiteral("<b>"), QStringLiteral("z")));
    const QString salvo = Caminho(QStringLiteral("s.odt"));
    doc.SalvarComo(salvo);
    TDocumentoTexto relido;
    relido.Abrir(salvo);
    EXPECT_EQ(relido.Texto(), QStringLiteral("[</text:p><text:p>X & Y <b> \"q\" '] [<b><b>]"));
}

TEST_F(DocumentoTexto, TheNextOccurrenceFollowsTheLastReplacementWithoutWrapping)
{
    TDocumentoTexto doc;
    doc.Abrir(Modelo({QStringLiteral("&lt;um&gt; e &lt;dois&gt;"), QStringLiteral("&lt;um&gt; de novo"), QStringLiteral("fim &lt;tres&gt;")}));
    EXPECT_TRUE(doc.SubstituirProximo(QStringLiteral("<dois>"), QStringLiteral(" * A\n * B  largo\n")));
    // "<um>" of the first paragraph lies before the last replacement: the second one is taken.
    EXPECT_TRUE(doc.SubstituirProximo(QStringLiteral("<um>"), QStringLiteral("1")));
    EXPECT_FALSE(doc.SubstituirProximo(QStringLiteral("<um>"), QStringLiteral("9")));
    EXPECT_TRUE(doc.SubstituirProximo(QStringLiteral("<tres>"), QStringLiteral("<um>")));
    EXPECT_FALSE(doc.SubstituirProximo(QStringLiteral("<um>"), QStringLiteral("9")));  // the value just typed is not searched
    const QString salvo = Caminho(QStringLiteral("s.odt"));
    doc.SalvarComo(salvo);
    TDocumentoTexto relido;
    relido.Abrir(salvo);
    EXPECT_EQ(relido.Texto(), QStringLiteral("<um> e  * A\n * B  largo\n\n1 de novo\nfim <um>"));
}

TEST_F(DocumentoTexto, AMissingOrForeignFileIsRefusedAndAFailedSaveLeavesNoFile)
{
    TDocumentoTexto doc;
    EXPECT_THROW(doc.Abrir(Caminho(QStringLiteral("nao_existe.odt"))), EKorva);
    EXPECT_FALSE(doc.Aberto());
    QFile texto(Caminho(QStringLiteral("texto.odt")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("apenas texto");
    texto.close();
    EXPECT_THROW(doc.Abrir(texto.fileName()), EKorva);
    doc.Abrir(Modelo({QStringLiteral("a")}));
    const QString semPasta = Caminho(QStringLiteral("nao/existe/s.odt"));
    EXPECT_THROW(doc.SalvarComo(semPasta), EKorva);
    EXPECT_FALSE(QFile::exists(semPasta));
}

// A part that declares a document type (with entities of its own) is refused as it is read:
// nothing of it is opened, and the same text without the declaration opens.
TEST_F(DocumentoTexto, APartWithADoctypeIsRefusedAndItsEntitiesAreNeverRead)
{
    const QString arquivo = Caminho(QStringLiteral("doctype.odt"));
    QByteArray conteudo = odtteste::Conteudo(odtteste::Paragrafos({QStringLiteral("nome: &e;")}));
    const QByteArray declaracao("<!DOCTYPE office:document-content [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY e \"&a;&a;&a;&a;\">]>");
    for (const char* parte : {"content", "styles"}) {
        SCOPED_TRACE(parte);
        QByteArray com = conteudo;
        com.insert(com.indexOf("?>") + 2, declaracao);
        if (qstrcmp(parte, "content") == 0)
            odtteste::Grava(arquivo, com);
        else
            odtteste::Grava(arquivo, odtteste::Conteudo(odtteste::Paragrafos({QStringLiteral("a")})), com);
        TDocumentoTexto doc;
        try {
            doc.Abrir(arquivo);
            ADD_FAILURE() << "opened";
        } catch (const EKorva& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("DOCTYPE"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(arquivo)) << e.message().toStdString();
        }
        EXPECT_FALSE(doc.Aberto());
    }
    TDocumentoTexto doc;
    doc.Abrir(Modelo({QStringLiteral("nome: &amp;e;")}));
    EXPECT_EQ(doc.Texto(), QStringLiteral("nome: &e;"));
}

// The bytes libxml2 allocates while an instance lives.
class BytesXmlAlocados {
public:
    BytesXmlAlocados()
    {
        xmlMemGet(&free_, &malloc_, &realloc_, &strdup_);
        total() = 0;
        xmlMemSetup(std::free, aloca, realoca, duplica);
    }
    ~BytesXmlAlocados() { xmlMemSetup(free_, malloc_, realloc_, strdup_); }
    std::size_t quantos() const { return total(); }

private:
    static std::size_t& total()
    {
        static std::size_t t = 0;
        return t;
    }
    static void* aloca(size_t n)
    {
        total() += n;
        return std::malloc(n);
    }
    static void* realoca(void* p, size_t n)
    {
        total() += n;
        return std::realloc(p, n);
    }
    static char* duplica(const char* s)
    {
        const size_t n = std::strlen(s) + 1;
        total() += n;
        return static_cast<char*>(std::memcpy(std::malloc(n), s, n));
    }
    xmlFreeFunc free_ = nullptr;
    xmlMallocFunc malloc_ = nullptr;
    xmlReallocFunc realloc_ = nullptr;
    xmlStrdupFunc strdup_ = nullptr;
};

// Many occurrences of a tag in one paragraph: each is replaced, and the work stays linear in
// the paragraph (the text is not copied again for every occurrence).
TEST_F(DocumentoTexto, ManyOccurrencesInOneParagraphAreReplacedInLinearWork)
{
    const int n = 4000;
    QString paragrafo;
    for (int i = 0; i < n; ++i) paragrafo += QStringLiteral("[NOME] e ");
    TDocumentoTexto doc;
    doc.Abrir(Modelo({paragrafo, QStringLiteral("<text:span>[NO</text:span>ME] fim")}));
    std::size_t bytes = 0;
    int trocas = 0;
    {
        BytesXmlAlocados contagem;
        trocas = doc.SubstituirTodos(QStringLiteral("[NOME]"), QStringLiteral("Ana"));
        bytes = contagem.quantos();
    }
    EXPECT_EQ(trocas, n + 1);
    QString esperado;
    for (int i = 0; i < n; ++i) esperado += QStringLiteral("Ana e ");
    EXPECT_TRUE(doc.Texto().contains(esperado)) << doc.Texto().left(200).toStdString();
    EXPECT_TRUE(doc.Texto().contains(QStringLiteral("Ana fim")));
    EXPECT_FALSE(doc.Texto().contains(QStringLiteral("[NOME]")));
    // A few hundred bytes of nodes per occurrence; copying the rest of the paragraph for each
    // would be n * 18 kB on average.
    EXPECT_LT(bytes, std::size_t(n) * 1000) << bytes;
}

TEST_F(DocumentoTexto, ShowingHandsTheFileToTheHook)
{
    QStringList mostrados;
    auto antigo = MostrarDocumentoHook();
    MostrarDocumentoHook() = [&](const QString& a) {
        mostrados << a;
        return true;
    };
    EXPECT_TRUE(MostrarDocumento(QStringLiteral("/tmp/x.odt")));
    MostrarDocumentoHook() = antigo;
    EXPECT_EQ(mostrados, QStringList{QStringLiteral("/tmp/x.odt")});
}

}  // namespace
