// The XML text reader: groups by level and item, typed fields, attributes and file loading.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "nfe/model/Leitor.h"
#include "platform/Cp1252.h"
#include "platform/Formats.h"
#include "tests/support/QtPrinters.h"

namespace test_leitor {

// The sample puts the awkward cases side by side: empty dSaiEnt and CNPJ tags, an escaped "&", a
// date with slashes, a tag in lower case (xnome), a decimal comma in one item and a point in the
// other, and an attribute between apostrophes. The tests below depend on these exact texts.
const QString Nota = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<NFe><infNFe versao=\"4.00\" Id=\"NFe3518\">"
    "<ide><dhEmi>2018-03-25T13:05:09-03:00</dhEmi><dSaiEnt></dSaiEnt><natOp>Venda &amp; troca</natOp>"
    "<dVenc>25/03/2018</dVenc><hSai>13:05:09</hSai></ide>"
    "<emit><CNPJ></CNPJ><CPF>52998224725</CPF><xnome>Loja</xnome></emit>"
    "<det nItem=\"1\"><prod><vProd>10,50</vProd><nItemPed>-12a3</nItemPed></prod></det>"
    "<det nItem='2'><prod><vProd>10.50</vProd></prod></det>"
    "<total><ICMSTot><vBC>99.00</vBC></ICMSTot></total>"
    "</infNFe></NFe>");

TEST(TLeitor, GruposPorNivelEItem)
{
    TLeitor l;
    l.Arquivo = Nota;
    // rExtrai returns the group and also leaves it in Grupo, which the attribute reads that follow
    // work on. They would have nothing to read if this failed, hence the ASSERT.
    ASSERT_FALSE(l.rExtrai(1, QStringLiteral("infNFe")).isEmpty());
    // The attribute name is passed with its equals sign. The tag is optional, as the next read
    // shows.
    EXPECT_EQ(l.rAtributo(QStringLiteral("Id="), QStringLiteral("infNFe")), QStringLiteral("NFe3518"));
    EXPECT_EQ(l.rAtributo(QStringLiteral("versao=")), QStringLiteral("4.00"));

    // The last argument picks the group by its place among those of the same name, counted from 1;
    // the empty third one sets no other closing tag.
    const QString det2 = l.rExtrai(2, QStringLiteral("det"), QString(), 2);
    EXPECT_EQ(det2, QStringLiteral("<det nItem='2'><prod><vProd>10.50</vProd></prod></det>"));
    EXPECT_EQ(l.Grupo, det2);
    EXPECT_EQ(l.rAtributo(QStringLiteral("nItem="), QStringLiteral("det")), QStringLiteral("2"));  // apostrophes
    // A missing item gives an empty text and empties Grupo as well, so fields read after a failed
    // extraction do not come from the item before.
    EXPECT_EQ(l.rExtrai(2, QStringLiteral("det"), QString(), 3), QString());
    EXPECT_EQ(l.Grupo, QString());
    EXPECT_EQ(l.Nivel[2], det2);  // the level keeps what it held

    // Inner groups at the next level, read from the level above.
    l.rExtrai(2, QStringLiteral("det"), QString(), 1);
    // Which prod is found depends on the det held at level 2, so the det has to be extracted
    // first. Swapping the two calls would read the product of the item chosen earlier.
    l.rExtrai(3, QStringLiteral("prod"));
    EXPECT_DOUBLE_EQ(l.rCampo(tcDe2, QStringLiteral("vProd")).AsFloat(), 10.5);  // comma
    EXPECT_EQ(l.rCampo(tcDe2, QStringLiteral("vProd")).AsMoney(), Money::parse(QStringLiteral("10.5")));
    EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("nItemPed")).AsInteger(), 123);  // digits only, sign lost
    l.rExtrai(2, QStringLiteral("det"), QString(), 2);
    l.rExtrai(3, QStringLiteral("prod"));
    EXPECT_DOUBLE_EQ(l.rCampo(tcDe2, QStringLiteral("vProd")).AsFloat(), 10.5);  // point
}

TEST(TLeitor, CamposTipados)
{
    TLeitor l;
    l.Arquivo = Nota;
    // The level is not the depth in the XML: level 1 searches Arquivo, so ide is found directly
    // although it lies inside infNFe.
    l.rExtrai(1, QStringLiteral("ide"));
    // The offset "-03:00" is not applied: the result keeps the local time as written, 13:05:09.
    EXPECT_EQ(l.rCampo(tcDatHor, QStringLiteral("dhEmi")).AsDateTime(), EncodeDateTime(2018, 3, 25, 13, 5, 9));
    // An empty tag and an absent one both give the zero date without an error, so a caller cannot
    // tell them apart by the value.
    EXPECT_EQ(l.rCampo(tcDatHor, QStringLiteral("dSaiEnt")).AsDateTime(), TDateTime());
    EXPECT_EQ(l.rCampo(tcDatHor, QStringLiteral("ausente")).AsDateTime(), TDateTime());
    EXPECT_EQ(l.rCampo(tcDatVcto, QStringLiteral("dVenc")).AsDateTime(), EncodeDate(2018, 3, 25));
    EXPECT_EQ(l.rCampo(tcHor, QStringLiteral("hSai")).AsDateTime(), EncodeTime(13, 5, 9));
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("natOp")).AsString(), QStringLiteral("Venda & troca"));
    // tcStr decodes the XML entities, while tcEsp returns the text as it stands in the file.
    EXPECT_EQ(l.rCampo(tcEsp, QStringLiteral("natOp")).AsString(), QStringLiteral("Venda &amp; troca"));
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("NATOP")).AsString(), QStringLiteral("Venda & troca"));  // any case
    // Text that is present but is no date raises, unlike the empty or missing tag above.
    EXPECT_THROW(l.rCampo(tcDat, QStringLiteral("natOp")), EConvertError);
    // The error is caught by hand to check its text: the tag appears in upper case and the content
    // undecoded, with "&amp;".
    try {
        l.rCampo(tcBoolStr, QStringLiteral("natOp"));
        ADD_FAILURE() << "tcBoolStr read";
    } catch (const EKorva& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tag <NATOP> com conteúdo inválido. Venda &amp; troca"));
    }
    // A type that rCampo does not read raises even when the tag is absent, so a wrong type does
    // not pass as an empty field.
    EXPECT_THROW(l.rCampo(tcNumStr, QStringLiteral("ausente")), EKorva);

    l.rExtrai(1, QStringLiteral("emit"));
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("xNome")).AsString(), QStringLiteral("Loja"));
    // The CNPJ tag is there but empty, so the value comes from CPF.
    EXPECT_EQ(l.rCampoCNPJCPF(), QStringLiteral("52998224725"));

    // A start tag with an attribute is not a field's start tag.
    l.rExtrai(1, QStringLiteral("NFe"));
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("infNFe")).AsString(), QString());
}

TEST(TLeitor, TagDeParada)
{
    TLeitor l;
    l.Arquivo = Nota;
    l.rExtrai(1, QStringLiteral("infNFe"));
    // vBC comes after the start of ICMSTot, so the stop tag hides it and the number read is 0.
    // vProd comes before that tag and is still found, as the last check shows.
    EXPECT_EQ(l.rCampo(tcDe2, QStringLiteral("vBC"), QStringLiteral("ICMSTot")).AsFloat(), 0.0);
    EXPECT_EQ(l.rCampo(tcDe2, QStringLiteral("vBC")).AsFloat(), 99.0);
    EXPECT_EQ(l.rCampo(tcDe2, QStringLiteral("vProd"), QStringLiteral("ICMSTot")).AsFloat(), 10.5);
}

TEST(TLeitor, PosLast)
{
    TLeitor l;
    // Positions count from 1: the bars of "/a/b/c.xml" stand at 1, 3 and 5. A text that does not
    // occur gives 0.
    EXPECT_EQ(l.PosLast(QStringLiteral("/"), QStringLiteral("/a/b/c.xml")), 5);
    EXPECT_EQ(l.PosLast(QStringLiteral("\\"), QStringLiteral("/a/b/c.xml")), 0);
}

TEST(TLeitor, CarregarArquivoMesmaTextoEmTodaCodificacao)
{
    QTemporaryDir dir;
    // The euro sign exists in code page 1252 but not in Latin-1, so reading the bytes as Latin-1
    // would show. The text has a bare LF and no end of line after its last line, which the
    // expected result below relies on.
    const QString texto = QStringLiteral("<a>Ação é €</a>\n<b>x</b>");
    const QByteArray utf8 = texto.toUtf8();
    const struct {
        const char* nome;
        QByteArray bytes;
    } arquivos[] = {
        {"utf8.xml", utf8},
        {"utf8bom.xml", QByteArray("\xEF\xBB\xBF") + utf8},
        {"cp1252.xml", QStringToCp1252(texto)},
        {"crlf.xml", QStringToCp1252(texto).replace("\n", "\r\n") + "\r\n"},
    };
    for (const auto& a : arquivos) {
        const QString caminho = dir.filePath(QString::fromLatin1(a.nome));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(a.bytes);
        // The file is closed before the reader opens it, because the bytes written may still be in
        // the buffer of QFile until then.
        f.close();
        TLeitor l;
        EXPECT_TRUE(l.CarregarArquivo(caminho));
        // Loading by path gives the same text for the four files: no byte order mark, CR LF
        // between the lines and after the last one, even where the file had none, and no doubling
        // where it had them already.
        EXPECT_EQ(l.Arquivo, QStringLiteral("<a>Ação é €</a>\r\n<b>x</b>\r\n")) << a.nome;
        l.rExtrai(1, QStringLiteral("a"));
        EXPECT_EQ(l.Grupo, QStringLiteral("<a>Ação é €</a>")) << a.nome;
    }
    TLeitor l;
    EXPECT_THROW(l.CarregarArquivo(dir.filePath(QStringLiteral("nao-existe.xml"))), EFileError);

    QByteArray bytes = utf8;
    // QBuffer works on the array it is given without owning it, so bytes has to outlive the
    // buffer.
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(l.CarregarArquivo(buffer));
    // Loading from a device keeps the line ends as they are: the LF stays alone and nothing is
    // added at the end, unlike loading by path.
    EXPECT_EQ(l.Arquivo, texto);
}

TEST(TLeitor, FieldsFollowTheGroupWhenItChanges)
{
    // The group is read field by field; whatever way Grupo changes, the next field comes
    // from the new text.
    TLeitor l;
    // Grupo is set directly here, with no extraction, so a field read must not rely on rExtrai
    // having prepared anything.
    l.Grupo = QStringLiteral("<a><x>1</x></a>");
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("x")).AsString(), QStringLiteral("1"));
    // The change is made in place and keeps the length, so a reader that remembered the old text
    // and compared only lengths would still answer 1.
    l.Grupo.replace(u'1', u'2');
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("X")).AsString(), QStringLiteral("2"));
    l.Grupo += QStringLiteral("<y>3</y>");
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("y")).AsString(), QStringLiteral("3"));
    l.Arquivo = QStringLiteral("<r><b><x>4</x></b><c><x>5</x></c></r>");
    l.rExtrai(1, QStringLiteral("b"));
    EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("x")).AsInteger(), 4);
    l.rExtrai(1, QStringLiteral("c"));
    EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("x")).AsInteger(), 5);
    l.Grupo.clear();
    // After the clear the answer must be empty, not the 5 of the group read just before.
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("x")).AsString(), QString());
}

TEST(TLeitor, EachGroupInTurnIsWhatTheItemsGiveUpToTheFirstMissingOne)
{
    // rExtraiCada against rExtrai(item 1, 2, ... until empty) on texts with the variants a
    // group can take: attributes, a prefix, stray end tags, a last group never closed.
    const QString textos[] = {
        QStringLiteral("<r><p>1</p><p a='x'>2</p>\r\n<p:q>3</p></r>"),
        QStringLiteral("<r><p>1</p></p><p>2</p></r>"),
        QStringLiteral("<r><p>1</p><q/><p>2</p:x><p>3"),
        QStringLiteral("<r><px>0</px><p>1</p></r>"),
        QStringLiteral("<r>sem grupos</r>"),
        QStringLiteral("<r><P>maiúsculas</P></r>"),
        QString(),
    };
    for (const QString& texto : textos) {
        SCOPED_TRACE(texto.toStdString());
        TLeitor porItem;
        porItem.Arquivo = texto;
        QStringList esperados;
        // The expected list comes from rExtrai itself, so the test asks that both ways agree, also
        // on malformed text, and not that a given text be split in a certain way.
        for (int i = 1; !porItem.rExtrai(1, QStringLiteral("p"), QString(), i).isEmpty(); ++i)
            esperados << porItem.Grupo;
        TLeitor l;
        l.Arquivo = texto;
        QStringList grupos, niveis;
        // At each step the group is in Grupo and in Nivel[1] before the function runs. Both are
        // saved first, because the extraction at level 2 that follows replaces Grupo.
        l.rExtraiCada(1, QStringLiteral("p"), [&] {
            grupos << l.Grupo;
            niveis << l.Nivel[1];
            l.rExtrai(2, QStringLiteral("x"));  // what the step reads does not move the walk
        });
        EXPECT_EQ(grupos, esperados);
        EXPECT_EQ(niveis, esperados);
    }
    // many groups, each read in its turn
    QString muitos = QStringLiteral("<r>");
    // The size makes a walk that restarts for each group stand out: it would pass about 200
    // million groups (1 + 2 + ... + 20000), against 20000 in a single pass.
    for (int i = 0; i < 20000; ++i)
        muitos += QStringLiteral("<p><n>%1</n></p>").arg(i);
    TLeitor l;
    l.Arquivo = muitos + QStringLiteral("</r>");
    int lidos = 0;
    // lidos is both the number expected in the group and the count of steps, so a group skipped,
    // repeated or out of order fails.
    l.rExtraiCada(1, QStringLiteral("p"), [&] { EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("n")).AsInteger(), lidos++); });
    // Needed because a walk that ran no step at all would fail none of the checks inside it.
    EXPECT_EQ(lidos, 20000);
}

}  // namespace test_leitor
