// The tag-driven receipt printer: the commands its tags become, the plain-text model, and the
// port it writes to.
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Exceptions.h"
#include "platform/ZUZuPosPrinter.h"

using namespace Qt::StringLiterals;

namespace {

// Feeds tagged lines to a TZUZuPosPrinter and compares the bytes Traduzir returns with expected
// commands, which B builds from numbers and characters. Traduzir works without a port; the last
// test alone goes through Porta, Buffer and Imprimir, with an ordinary file in place of the
// device. A printer that gets no SetModelo call acts as the plain-text model, which drops tags and
// lists them as unsupported.
QByteArray B(std::initializer_list<int> v)
{
    QByteArray b;
    for (int c : v)
        b.append(char(c));
    return b;
}

TEST(PosPrinter, TagsBecomeEscPosCommands)
{
    TZUZuPosPrinter p;
    p.SetModelo(ppEscBematech);
    // The <c> case expects 53 dashes and not 40, because ESC ! 1 selects the smaller font and more
    // characters fit the same width.
    p.SetColunas(40);
    p.LinhasEntreCupons = 3;
    // Text goes out in a single-byte encoding, so á is the one byte 0xE1. A line that holds only
    // commands, such as </logo>, gets no line feed, while text, a barcode or an empty line does.
    const struct {
        QString linha;
        // In the barcode cases the byte after 73 counts what follows it. The odd-length 12345 is
        // padded to 01 23 45 and sent as three bytes, which with '{' and 'C' makes 5.
        QByteArray bytes;
    } casos[] = {
        {u"</ce><n>Olá</n>"_s, B({0x1B, 'a', 1, 0x1B, 'E', 1}) + "Ol\xE1" + B({0x1B, 'E', 0}) + "\n"},
        {u"</ae>x"_s, B({0x1B, 'a', 0}) + "x\n"},
        {u"<c></linha_simples>"_s, B({0x1B, '!', 1, 0x1D, '!', 0, 0x1B, 'E', 0}) + QByteArray(53, '-') + "\n"},
        {u"<e>T</e>"_s, B({0x1B, '!', 0, 0x1D, '!', 0x10, 0x1B, 'E', 0}) + "T" + B({0x1B, '!', 0, 0x1D, '!', 0, 0x1B, 'E', 0}) + "\n"},
        {u"</logo>"_s, B({0x1C, 'p', 1, 0})},
        {u"</corte_total>"_s, B({0x1D, 'V', 0})},
        {u"</pular_linhas>"_s, B({0x1B, 'd', 3})},
        {u"</zera>"_s, B({0x1B, '!', 0, 0x1D, '!', 0, 0x1B, 'E', 0, 0x1B, 'a', 0, 0x1B, 't', 16, 0x1B, '2'})},
        {u"<code128c>12345</code128c>"_s, B({0x1D, 'H', 2, 0x1D, 'k', 73, 5, '{', 'C', 1, 23, 45}) + "\n"},
        {u"<code128>AB</code128>"_s, B({0x1D, 'H', 2, 0x1D, 'k', 73, 4, '{', 'B', 'A', 'B'}) + "\n"},
        {u"a <b> c"_s, "a <b> c\n"},  // an unknown tag is text
        {QString(), "\n"},
    };
    // The third case leaves <c> open and the fourth still expects ESC ! 0, so no style may carry
    // over from one call to the next.
    for (const auto& c : casos)
        EXPECT_EQ(p.Traduzir({c.linha}), c.bytes) << qPrintable(c.linha);
    // A line spacing set in the component is what the reset restores.
    p.EspacoEntreLinhas = 40;
    EXPECT_TRUE(p.Traduzir({u"</zera>"_s}).endsWith(B({0x1B, 't', 16, 0x1B, '3', 40})));
}

TEST(PosPrinter, QrCodeCarriesUtf8AndItsSettings)
{
    TZUZuPosPrinter p;
    p.SetModelo(ppEscDaruma);
    // The ç takes two bytes in UTF-8, and the 300 letters push the length past 255, so the high
    // length byte is tested too.
    const QString conteudo = u"ç|"_s + QString(300, u'x');
    const QByteArray dados = conteudo.toUtf8();
    // The command counts its own '1', 'P', '0' along with the data: 2 + 1 + 300 + 3 = 306, sent
    // low byte first as 50, 1.
    const int n = int(dados.size()) + 3;
    // Type and error level go out as the characters '1' and '2', but the width as the number 6.
    const QByteArray esperado = B({0x1D, '(', 'k', 4, 0, '1', 'A', '1', 0}) + B({0x1D, '(', 'k', 3, 0, '1', 'C', 6})
                                + B({0x1D, '(', 'k', 3, 0, '1', 'E', '2'})
                                + B({0x1D, '(', 'k', n & 0xFF, n >> 8, '1', 'P', '0'}) + dados
                                + B({0x1D, '(', 'k', 3, 0, '1', 'Q', '0'}) + "\n";
    EXPECT_EQ(p.Traduzir({u"<qrcode_tipo>1</qrcode_tipo><qrcode_largura>6</qrcode_largura><qrcode_error>2</qrcode_error>"
                          "<qrcode>"_s + conteudo + u"</qrcode>"_s}),
              esperado);
}

TEST(PosPrinter, PageModeRegionsPrintSideBySide)
{
    TZUZuPosPrinter p;
    p.SetModelo(ppEscBematech);
    EXPECT_TRUE(p.TagsNaoSuportadas().isEmpty());
    const QStringList linhas = {
        u"<mp><mp_esquerda>10</mp_esquerda><mp_topo>0</mp_topo><mp_largura>260</mp_largura>"
        "<mp_altura>300</mp_altura></mp_configurar></logo>"_s,
        u"<mp_esquerda>270</mp_esquerda><mp_topo>0</mp_topo><mp_largura>325</mp_largura><mp_altura>300</mp_altura>"
        "<mp_espaco>30</mp_espaco></mp_configurar>A\nB</mp>"_s,
        u"C"_s};
    // Coordinates are sent low byte first: 260 is 4, 1 and 270 is 14, 1. The second region starts
    // at 10 + 260 = 270, where the first ends. B's line feed must come before the form feed that
    // prints the page. "C\n" is a separate literal because \x0CC would be read as a single escape.
    const QByteArray esperado = B({0x1B, 'L', 0x1B, 'W', 10, 0, 0, 0, 4, 1, 44, 1, 0x1C, 'p', 1, 0})
                                + B({0x1B, 'W', 14, 1, 0, 0, 69, 1, 44, 1, 0x1B, '3', 30}) + "A\nB\n\x0C" + "C\n";
    EXPECT_EQ(p.Traduzir(linhas), esperado);
    // The plain-text model keeps only the texts.
    TZUZuPosPrinter texto;
    EXPECT_TRUE(texto.TagsNaoSuportadas().contains(u"<mp>"_s));
    // The region numbers vanish with their tags, and the first line leaves not even a line feed.
    EXPECT_EQ(texto.Traduzir(linhas), QByteArray("A\nB\nC\n"));
}

TEST(PosPrinter, PlainTextModelAndThePort)
{
    TZUZuPosPrinter p;
    EXPECT_TRUE(p.TagsNaoSuportadas().contains(u"<code128c>"_s));
    EXPECT_EQ(TZUZuPosPrinter::RemoverTags(u"</ce><n>A</n><qrcode>x</qrcode><code128>12</code128>"_s), u"A12"_s);

    const std::pair<QString, QString> erros[] = {{QString(), u"Porta não definida"_s},
                                                 {u"nada"_s, u"Porta nada não encontrada"_s}};
    for (const auto& [porta, mensagem] : erros) {
        p.Porta = porta;
        try {
            p.Ativar();
            // Without this, an Ativar that does not throw would pass unnoticed.
            ADD_FAILURE() << qPrintable(mensagem);
        } catch (const EKorva& e) {
            EXPECT_EQ(e.message(), mensagem);
        }
    }

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"lp"_s);
    // The file has to exist beforehand, since a port that is not found is an error.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    p.Porta = arquivo;
    p.Buffer << u"<n>um</n>"_s << u"dois"_s;
    // The final 2 asks for two copies, so "um\ndois\n\n" is expected twice in the file.
    p.Imprimir(QString(), true, true, true, 2);
    EXPECT_TRUE(p.Buffer.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("um\ndois\n\num\ndois\n\n"));
    f.close();

    // A port that is gone: the error reaches the caller and the lines do not stay behind.
    ASSERT_TRUE(QFile::remove(arquivo));
    p.Buffer << u"perdida"_s;
    EXPECT_THROW(p.Imprimir(), EKorva);
    // Lines left in Buffer would come out with the next receipt.
    EXPECT_TRUE(p.Buffer.isEmpty());
}

}  // namespace
