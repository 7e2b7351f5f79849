// The NFC-e receipt and the event receipt on a receipt printer: the composed lines, the side
// layout's QR sizes, the failures and the bytes written to a file port.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeESCPOS.h"
#include "nfe/transmission/EventoNFe.h"
#include "platform/Exceptions.h"
#include "platform/report/ReportReciboPos.h"
#include "tests/nfe/transmission/danfe/NotaDanfe.h"
#include "tests/support/FusoDoSistema.h"

using namespace Qt::StringLiterals;

namespace {

// Builds on PreencherNota, which must run first: the payment and the product total are both copied
// from the vNF it leaves in the note.
void PreencherNFCe(TNFe& n, int itens = 1)
{
    PreencherNota(n, itens);
    n.Ide.modelo = 65;
    // The bar code tests compare against this whole string. With the 44-digit key it is 56 + 44 +
    // 13 = 113 characters, well under the 600 that the side layout refuses.
    n.infNFeSupl.qrCode = u"https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p="_s + kChave + u"|2|1|1|ABCDEF"_s;
    n.infNFeSupl.urlChave = u"www.nfce.fazenda.sp.gov.br/consulta"_s;
    auto& pg = n.pag.Add();
    // One cash payment of exactly the note's total, so the payment itself leaves no change; the
    // change test sets its amounts by hand.
    pg.tPag = fpDinheiro;
    pg.vPag = n.Total.ICMSTot.vNF;
    // Items count from 1, which is what gives the first one the "001 " that the item line test
    // looks for.
    for (int i = 0; i < n.Det.Count(); ++i)
        n.Det.Items(i).Prod.nItem = i + 1;
    n.Total.ICMSTot.vProd = n.Total.ICMSTot.vNF;
}

// gtest builds a new fixture for each test, so column counts, models and links changed in one test
// don't reach the next. Members are destroyed in reverse order: danfe goes before the two printers
// it may be linked to, and the temporary folder that holds the port goes after them.
class DanfeEscPos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test prints to a port
        // that could not be created.
        ASSERT_TRUE(pasta.isValid());
        porta = pasta.path() + u"/porta"_s;
        // The port is a plain file in the temporary folder, created empty here so that it exists
        // before the first print.
        QFile f(porta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        Preparar(impressora, 48);
        Preparar(comModoPagina, 48);
        comModoPagina.SetModelo(ppEscBematech);  // an ESC/POS model offers page mode
        // The plain printer is the default; a test of the side layout has to link comModoPagina
        // itself.
        danfe.SetPosPrinter(&impressora);
        PreencherNFCe(nota);
    }
    // Both printers write to the same port file, so a test that reads the bytes back should print
    // through one of them at a time.
    void Preparar(TZUZuPosPrinter& p, int condensadas)
    {
        p.Porta = porta;
        p.ColunasFonteCondensada = condensadas;
    }
    // Reads from whichever printer is linked at the moment, so it follows a later SetPosPrinter. A
    // printer must be linked, as the pointer is used unchecked.
    QStringList Linhas() const { return danfe.PosPrinter()->UltimasLinhas(); }
    // The line that starts with the prefix, without that prefix; empty when none does.
    QString LinhaCom(const QString& prefixo) const
    {
        // The first match wins. A line equal to the prefix also gives an empty string, so an empty
        // result alone does not prove that the line is missing.
        for (const QString& l : Linhas())
            if (l.startsWith(prefixo))
                return l.mid(prefixo.size());
        return QString();
    }

    QTemporaryDir pasta;
    QString porta;
    TZUZuPosPrinter impressora;
    TZUZuPosPrinter comModoPagina;
    REVAzAZaDANFeESCPOS danfe;
    TNFe nota;
};

// Lengths are checked without the tags, which take no paper. LinhaCom removes "</ae><c>" and the
// start of the text, so each check adds back just the visible part removed: 4 for "001 ", 10 for
// "acréscimo ", 2 for "2 ".
TEST_F(DanfeEscPos, ItemLinesAtBothWidths)
{
    for (int cols : {48, 42}) {
        SCOPED_TRACE(cols);
        impressora.ColunasFonteCondensada = cols;
        auto& p = nota.Det.Items(0).Prod;
        // The first description is far shorter than the paper and the second, with 58 characters,
        // is longer than either width. One needs filling and the other cutting, and both must end
        // exactly at the last column.
        for (const QString& descricao : {u"Bolo"_s, u"Kit festa infantil completo com decoração temática e doces"_s}) {
            p.xProd = descricao;
            // The pass for 48 columns ends with a discount, a surcharge and two-line mode set;
            // they are reset here or the pass for 42 would start from them.
            p.vDesc = Money();
            p.vOutro = Money();
            danfe.ImprimeEmUmaLinha = true;
            danfe.ImprimirDANFE(&nota);
            const QString linha = LinhaCom(u"</ae><c>001 "_s);
            EXPECT_EQ(linha.size() + 4, cols) << qPrintable(linha);
            EXPECT_TRUE(linha.startsWith(u"P001 "_s + descricao.left(4))) << qPrintable(linha);
            // The values survive whole however long the description is: 2 x 10,50 = 21,00.
            EXPECT_TRUE(linha.endsWith(u" 2 UN X 10,50 21,00"_s)) << qPrintable(linha);
        }
        // A discount with a surcharge: the net value only on the surcharge line.
        p.vDesc = Money::fromDouble(1);
        // The net value is 21,00 - 1,00 + 0,50 = 20,50. With both amounts present the discount
        // line holds just "-1,00", and 20,50 closes the surcharge line.
        p.vOutro = Money::fromDouble(0.5);
        danfe.ImprimirDANFE(&nota);
        const QString desconto = LinhaCom(u"</ae><c>desconto "_s);
        const QString acrescimo = LinhaCom(u"</ae><c>acréscimo "_s);
        EXPECT_EQ(desconto.trimmed(), u"-1,00"_s);
        EXPECT_TRUE(acrescimo.endsWith(u"20,50"_s)) << qPrintable(acrescimo);
        EXPECT_EQ(acrescimo.size() + 10, cols);
        EXPECT_TRUE(acrescimo.startsWith(u"          +0,50"_s)) << qPrintable(acrescimo);
        // Two-line mode.
        danfe.ImprimeEmUmaLinha = false;
        danfe.ImprimirDANFE(&nota);
        // In two-line mode the description has its own line and is not cut: p.xProd still holds
        // the 58-character text, longer than both widths.
        EXPECT_EQ(LinhaCom(u"</ae><c>001 "_s), u"P001 "_s + p.xProd);
        const QString valores = LinhaCom(u"</ae><c>2 "_s);
        EXPECT_EQ(valores.size() + 2, cols);
        // The values line ends with the gross 21,00 although the discount and the surcharge are
        // still set.
        EXPECT_TRUE(valores.endsWith(u"21,00"_s));
    }
}

// A line may end after a slash or before a dot, and is filled as far as the width allows. A break
// elsewhere is accepted just for a run that offers no such place.
TEST_F(DanfeEscPos, ConsultationAddressBreaksOnlyWhereAnAddressMay)
{
    const QString sp = u"http://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaPublica.aspx"_s;
    const QString digitos = QString(50, u'7');
    // An address, the condensed columns of the paper and the lines expected, in order.
    struct Caso {
        QString url;
        int cols;
        QStringList linhas;
    };
    // At 48 columns the first line takes 46 characters, up to the slash, and the second exactly
    // 48. At 42 the text up to "gov" fills the line exactly, so ".br" moves down. At 32 the host
    // part takes 28, and "NFCE/" would make it 33, one too many. The run of 50 digits starts on
    // its own line and splits into 42 and 8.
    const Caso casos[] = {
        {sp, 48, {u"http://www.homologacao.nfce.fazenda.sp.gov.br/"_s, u"NFCeConsultaPublica/Paginas/ConsultaPublica.aspx"_s}},
        {sp, 42,
         {u"http://www.homologacao.nfce.fazenda.sp.gov"_s, u".br/NFCeConsultaPublica/Paginas/"_s, u"ConsultaPublica.aspx"_s}},
        {u"https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?tpAmb=2"_s, 32,
         {u"https://www.sefaz.rs.gov.br/"_s, u"NFCE/NFCE-COM.aspx?tpAmb=2"_s}},
        {u"www.nfce.fazenda.sp.gov.br/consulta"_s, 48, {u"www.nfce.fazenda.sp.gov.br/consulta"_s}},
        // A run with no place to break is cut at the width.
        {u"https://x.br/"_s + digitos, 42, {u"https://x.br/"_s, digitos.left(42), digitos.mid(42)}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.url + u" / "_s + QString::number(c.cols)));
        // The address prints in the condensed font, so this is the column count that decides its
        // width.
        impressora.ColunasFonteCondensada = c.cols;
        nota.infNFeSupl.urlChave = c.url;
        danfe.ImprimirDANFE(&nota);
        const QStringList l = Linhas();
        const qsizetype titulo = l.indexOf(u"</ce><c><n>Consulte pela Chave de Acesso em</n>"_s);
        // indexOf gives -1 when the title is missing, and titulo + 1 would then point at the
        // receipt's first line; the assertion stops the test before that.
        ASSERT_GE(titulo, 0);
        ASSERT_TRUE(l.at(titulo + 1).startsWith(u"</ce><c>"_s));
        // The address is a single entry of the list, with its breaks as line feeds inside. mid(8)
        // drops the "</ce><c>" checked just above.
        const QStringList linhas = l.at(titulo + 1).mid(8).split(u'\n');
        EXPECT_EQ(linhas, c.linhas);
        for (const QString& linha : linhas)
            EXPECT_LE(linha.size(), c.cols) << qPrintable(linha);
    }
}

// The note is made an offline one with no protocol, no identified consumer and no change of its
// own, so the fallback of each of these shows in a single print.
TEST_F(DanfeEscPos, MessagesConsumerAndChange)
{
    nota.Ide.tpAmb = taHomologacao;
    nota.Ide.tpEmis = teOffLine;
    nota.procNFe.nProt.clear();
    nota.Dest.CNPJCPF.clear();
    // With the note's change at zero, the amount set on the report is the one printed.
    nota.pag.vTroco = Money();
    danfe.vTroco = Money::fromDouble(3.5);
    danfe.ImprimirDANFE(&nota);
    const QStringList l = Linhas();
    // The message has 23 characters, which leaves 25 of the 48 columns: 12 go to the left and the
    // odd one to the right, making 13.
    const QString pendente = u"<c><n>"_s + QString(12, u'=') + u"Pendente de autorização"_s + QString(13, u'=') + u"</n>"_s;
    EXPECT_TRUE(l.contains(pendente)) << qPrintable(l.join(u'\n'));
    EXPECT_TRUE(l.contains(u"</ce></fn><e><n>EMITIDA EM CONTINGÊNCIA</n></e>"_s));
    const QString embaixo = u"<c><n>"_s + QString(12, u' ') + u"Pendente de autorização"_s + QString(13, u' ') + u"</n>"_s;
    EXPECT_TRUE(l.contains(embaixo));  // the lower message, filled with blanks
    EXPECT_TRUE(l.contains(u"<c>CONSUMIDOR NÃO IDENTIFICADO"_s));
    EXPECT_EQ(LinhaCom(u"<c>Troco R$"_s).trimmed(), u"3,50"_s);
    EXPECT_FALSE(l.join(u'\n').contains(u"Protocolo de Autorização"_s));  // offline without protocol
    // The printer is reset before anything else and the paper is cut after everything else; a line
    // added outside these two would print with old settings or fall on the next receipt.
    EXPECT_EQ(l.first(), u"</zera></ce></logo>"_s);
    EXPECT_EQ(l.last(), u"</corte_total>"_s);

    nota.pag.vTroco = Money::fromDouble(1.25);
    danfe.ImprimirDANFE(&nota);
    EXPECT_EQ(LinhaCom(u"<c>Troco R$"_s).trimmed(), u"1,25"_s);  // the note's own change wins
}

// On a computer three hours ahead of São Paulo the receipt prints the moment of issue the
// NFC-e carries: 01:30 on 16 June here is 22:30 on 15 June there.
TEST_F(DanfeEscPos, TheMomentOfIssueIsTheIssuerStates)
{
    // Must come before the date is set and printed, since 01:30 is meant as this computer's local
    // time.
    const FusoDoSistema utc("UTC");
    // 35 is São Paulo's state code. The printed time follows the issuer's state, not the
    // computer's zone.
    nota.Ide.cUF = 35;
    nota.infNFe.SetVersao(4.00);
    nota.Ide.dEmi = TDateTime(QDate(2018, 6, 16), QTime(1, 30, 0));
    danfe.ImprimirDANFE(&nota);
    const QString texto = Linhas().join(u'\n');
    EXPECT_TRUE(texto.contains(u"15/06/2018 22:30:00"_s)) << qPrintable(texto);
    // No line may show the computer's own date, which is already the next day.
    EXPECT_FALSE(texto.contains(u"16/06/2018"_s));
}

// Three conditions are tried in turn: the normal column count, the step from QR payload size to
// module count, and the payload size from which the receipt is refused.
TEST_F(DanfeEscPos, SideLayoutOnlyFromFortyEightColumnsAndBySize)
{
    danfe.SetPosPrinter(&comModoPagina);
    danfe.QRCodeLateral = true;
    // The normal font's columns decide here; the condensed ones stay at 48 throughout, so they
    // cannot be what turns the layout off.
    for (int normal : {48, 42}) {
        comModoPagina.ColunasFonteNormal = normal;
        danfe.ImprimirDANFE(&nota);
        const bool lateral = Linhas().join(u'\n').contains(u"<mp>"_s);
        EXPECT_EQ(lateral, normal >= 48) << normal;
    }
    // The loop above ends with 42, where the side layout is off and no QR region would be printed.
    comModoPagina.ColunasFonteNormal = 48;
    struct Caso { int tamanho; int modulos; };
    // Pairs on either side of a step: 19 and 20 characters go from 21 to 25 modules, 527 and 528
    // from 73 to 77. 599 is the largest size accepted, as 600 fails below.
    const Caso casos[] = {{19, 21}, {20, 25}, {527, 73}, {528, 77}, {599, 77}};
    for (const Caso& c : casos)
        EXPECT_EQ(ModulosQRCodeLateral(c.tamanho), c.modulos) << c.tamanho;
    // The QR region: (modules + 8) x 8 dots, its left half of what is left of 270 dots.
    struct Regiao { int tamanho; int esquerda; int altura; };
    // The heights follow from the module counts above: (21 + 8) x 8 = 232 and (77 + 8) x 8 = 680.
    // The width is what remains of 270 after the left offset, so 270 - 77 = 193 in the first case
    // and the full 270 in the second.
    const Regiao regioes[] = {{19, 77, 232}, {528, 0, 680}};
    for (const Regiao& r : regioes) {
        nota.infNFeSupl.qrCode = QString(r.tamanho, u'x');
        danfe.ImprimirDANFE(&nota);
        EXPECT_TRUE(LinhaCom(u"<mp><mp_esquerda>"_s).startsWith(
            u"%1</mp_esquerda><mp_topo>0</mp_topo><mp_largura>%2</mp_largura><mp_altura>%3</mp_altura>"_s
                .arg(r.esquerda).arg(270 - r.esquerda).arg(r.altura)))
            << r.tamanho;
    }
    nota.infNFeSupl.qrCode = QString(600, u'x');
    // Written out instead of using EXPECT_THROW because the text of the exception is checked too;
    // FAIL is reached only when nothing was thrown.
    try {
        danfe.ImprimirDANFE(&nota);
        FAIL();
    } catch (const EKorva& e) {
        EXPECT_STREQ(e.what(), "QRCode muito grande");
    }
}

TEST_F(DanfeEscPos, Failures)
{
    // Runs an action and returns the text of its exception, or an empty string if it throws
    // nothing. Since the expected texts are not empty, a missing exception fails the comparison as
    // well.
    auto mensagem = [](auto&& f) -> QString {
        try {
            f();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    REVAzAZaDANFeESCPOS semImpressora;
    EXPECT_EQ(mensagem([&] { semImpressora.ImprimirDANFE(&nota); }), u"Componente PosPrinter não associado"_s);
    // The overload without a note takes its notes from the linked component, and none is linked
    // yet. The order matters: after SetZUZuNFe below, this message could no longer be reached.
    EXPECT_EQ(mensagem([&] { danfe.ImprimirDANFE(); }), u"Componente ZUZuNFe não atribuído"_s);
    REVAzAZa componente;
    danfe.SetZUZuNFe(&componente);
    EXPECT_EQ(mensagem([&] { danfe.ImprimirDANFECancelado(); }),
              u"XML da NFe não informado, obrigatório para o modelo ESCPOS"_s);
    // Passing a note is not enough for an event receipt: the events come from SetEventoNFe, which
    // this test never calls.
    EXPECT_EQ(mensagem([&] { danfe.ImprimirEVENTO(&nota); }), u"Arquivo de Evento não informado!"_s);
    // A destroyed printer leaves no dangling link.
    {
        TZUZuPosPrinter temporaria;
        // This link replaces the one to impressora, and the inner block ends the printer's life
        // while danfe lives on. The pointer must then be null, not go back to the former printer.
        danfe.SetPosPrinter(&temporaria);
    }
    EXPECT_EQ(danfe.PosPrinter(), nullptr);
}

// Checks what reaches the port after the tags are translated: the reset at the start, the QR
// payload stored whole, and the cut at the end only when CortaPapel is on.
TEST_F(DanfeEscPos, BytesOnTheFilePort)
{
    impressora.SetModelo(ppEscBematech);
    for (bool corta : {true, false}) {
        impressora.CortaPapel = corta;
        // Emptied before each print, so that what is read back belongs to this pass alone.
        QFile(porta).resize(0);
        danfe.ImprimirDANFE(&nota);
        QFile f(porta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QByteArray zera = impressora.Traduzir({u"</zera>"_s});
        EXPECT_TRUE(bytes.startsWith(zera));
        const QByteArray qr = nota.infNFeSupl.qrCode.toUtf8();
        // The length field of the QR store command counts the three bytes "1P0" as well as the
        // payload, and goes out low byte first. Here 113 + 3 = 116, sent as 0x74 0x00.
        const int n = int(qr.size()) + 3;
        const QByteArray guarda = QByteArray("\x1D(k") + char(n & 0xFF) + char(n >> 8) + "1P0" + qr;
        EXPECT_TRUE(bytes.contains(guarda));
        // The length 3 is given because the cut command ends in a zero byte, where a plain C
        // string would stop.
        EXPECT_EQ(bytes.endsWith(QByteArray("\x1DV\x00", 3)), corta);
    }
}

TEST_F(DanfeEscPos, EventReceipts)
{
    const FusoDoSistema saoPaulo("America/Sao_Paulo");  // the computer in the issuer's zone
    TEventoNFe eventos;
    // A reference into the collection, used again further down to turn the same event into a
    // correction letter.
    auto& ev = eventos.Evento.Add();
    ev.InfEvento.tpEvento = teCancelamento;
    ev.InfEvento.chNFe = kChave;
    ev.InfEvento.dhEvento = TDateTime(QDate(2018, 6, 16), QTime(9, 0, 0));
    ev.InfEvento.nSeqEvento = 1;
    ev.InfEvento.versaoEvento = u"1.00"_s;
    ev.InfEvento.detEvento.xJust = u"Cliente desistiu da compra"_s;
    ev.RetInfEvento.tpAmb = taProducao;
    ev.RetInfEvento.xMotivo = u"Evento registrado e vinculado a NF-e"_s;
    ev.RetInfEvento.nProt = u"135180000099999"_s;
    ev.RetInfEvento.dhRegEvento = TDateTime(QDate(2018, 6, 16), QTime(9, 0, 5));
    // The address is handed over, not a copy, so later changes made through ev show in the next
    // print without another call.
    danfe.SetEventoNFe(&eventos);
    danfe.ImprimirEVENTO(&nota);
    const QString inf = u"</fn></ae>"_s;
    // The whole receipt in print order, blank line included. The event's type and description sit
    // at positions 13 and 14, counted from 0, and are replaced by number further down: a line
    // added above them must move those numbers too.
    const QStringList esperadas = {
        u"</zera></ce></logo>"_s,
        u"</ce><c>CNPJ: 12.345.678/0001-95 <n>Festa Alegre Buffet Ltda</n>"_s,
        u"<c>Rua das Flores, 100    Centro São Paulo-SP"_s,
        u"</ce></fn><c>Fone: <n>(11)3333-4444</n> I.E.: 123456789110"_s,
        u"</fn></ce><n>Nota Fiscal para Consumidor Final</n>"_s,
        u"Número: 000000123 Série: 001"_s,
        u"Emissão: 15/06/2018 10:30:00</n>"_s,
        u"Valor Documento: R$ 21,00</n>"_s,
        QString(),
        u"<c>CHAVE ACESSO"_s,
        u"3518 0612 3456 7800 0195 5500 1000 0001 2310 0000 1234"_s,
        u"</linha_simples>"_s,
        u"</fn><n>EVENTO</n>"_s,
        inf + u"Evento:    "_s + ev.InfEvento.TipoEvento(),
        inf + u"Descrição: "_s + ev.InfEvento.DescEvento(),
        inf + u"Orgão:     "_s + QString::number(ev.InfEvento.cOrgao()),
        inf + u"Ambiente:  PRODUCAO"_s,
        inf + u"Emissão:   16/06/2018 09:00:00"_s,
        inf + u"Sequencia: 1"_s,
        inf + u"Versão:    1.00"_s,
        inf + u"Status:    Evento registrado e vinculado a NF-e"_s,
        inf + u"Protocolo: 135180000099999"_s,
        inf + u"Registro:  16/06/2018 09:00:05"_s,
        u"</linha_simples>"_s,
        u"</ce><c><n>CONSUMIDOR - CPF 529.982.247-25</n> "_s,
        u"Maria da Silva"_s,
        u"<c>Avenida Brasil 0   Campinas SP"_s,
        u"</linha_simples>"_s,
        u"</fn></ce><n>JUSTIFICATIVA</n>"_s,
        inf + u"Cliente desistiu da compra"_s,
        u"</fn></linha_simples>"_s,
        u"</ce>Consulta via leitor de QR Code"_s,
        u"<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode_largura>4</qrcode_largura><qrcode>"_s
            + nota.infNFeSupl.qrCode + u"</qrcode>"_s,
        u"<c>Protocolo de Autorização"_s,
        u"<c>135180000012345 15/06/2018 10:31:05</fn>"_s,
        u"</linha_simples>"_s,
        u"</corte_total>"_s,
    };
    const QStringList l = Linhas();
    // Runs to the longer of the two lists. value() gives an empty string past the end, so a
    // surplus line is reported with its position instead of being read out of range.
    for (int i = 0; i < std::max(l.size(), esperadas.size()); ++i)
        EXPECT_EQ(l.value(i), esperadas.value(i)) << i;

    // A correction letter prints its correction instead of a justification.
    ev.InfEvento.tpEvento = teCCe;
    ev.InfEvento.detEvento.xJust.clear();
    ev.InfEvento.detEvento.xCorrecao = u"Endereço do destinatário corrigido"_s;
    danfe.ImprimirEVENTO(&nota);
    const QStringList c = Linhas();
    const int i = int(c.indexOf(u"</fn></ce><n>CORREÇÃO</n>"_s));
    // Also guards the neighbours read next: i - 1 is a valid position only when the title was
    // found after the first line.
    ASSERT_GT(i, 0);
    EXPECT_EQ(c.value(i - 1), u"</linha_simples>"_s);
    EXPECT_EQ(c.value(i + 1), inf + u"Endereço do destinatário corrigido"_s);
    EXPECT_FALSE(c.contains(u"</fn></ce><n>JUSTIFICATIVA</n>"_s));
    // Line by line: the cancellation's receipt with the letter's event and correction.
    QStringList carta = esperadas;
    // Only four entries differ between the two receipts: type, description, the section's title
    // and its text. All the rest must stay as in the cancellation.
    carta.replace(13, inf + u"Evento:    "_s + ev.InfEvento.TipoEvento());
    carta.replace(14, inf + u"Descrição: "_s + ev.InfEvento.DescEvento());
    carta.replace(carta.indexOf(u"</fn></ce><n>JUSTIFICATIVA</n>"_s), u"</fn></ce><n>CORREÇÃO</n>"_s);
    carta.replace(carta.indexOf(inf + u"Cliente desistiu da compra"_s), inf + u"Endereço do destinatário corrigido"_s);
    for (int k = 0; k < std::max(c.size(), carta.size()); ++k)
        EXPECT_EQ(c.value(k), carta.value(k)) << k;
}

TEST_F(DanfeEscPos, FreeTextReport)
{
    struct Caso { bool corta; bool logo; QStringList esperadas; };
    // Without a logo its line disappears altogether, and without a cut the paper is fed instead,
    // so the last line is always one or the other.
    const Caso casos[] = {
        {true, true, {u"</zera>"_s, u"</ce></logo>"_s, u"</ae>"_s, u"linha 1"_s, u"linha 2"_s, u"</corte_parcial>"_s}},
        {false, false, {u"</zera>"_s, u"</ae>"_s, u"linha 1"_s, u"linha 2"_s, u"</pular_linhas>"_s}},
    };
    for (const Caso& c : casos) {
        danfe.ImprimirRelatorio({u"linha 1"_s, u"linha 2"_s}, 2, c.corta, c.logo);
        EXPECT_EQ(Linhas(), c.esperadas);
    }
}

TEST_F(DanfeEscPos, ReceiptPageInPdf)
{
    // The page is read back with outside programs; where they are not installed the test is
    // skipped rather than failed.
    if (!ProgramaDisponivel(u"pdftotext"_s) || !ProgramaDisponivel(u"zbarimg"_s))
        GTEST_SKIP() << "pdftotext and zbarimg are needed";
    // Brings up the homologation banner that is looked for in the page below.
    nota.Ide.tpAmb = taHomologacao;
    // The printer's report back end: no port, the receipt goes to a PDF file.
    TReciboPosRelatorio pagina;
    const QString pdf = pasta.path() + u"/recibo.pdf"_s;
    pagina.ArquivoPDF = pdf;
    // With the port empty and Destino set, the same receipt is drawn on a page instead of being
    // sent as bytes.
    impressora.Porta.clear();
    impressora.Destino = &pagina;
    impressora.SetColunas(48);  // an 80 mm printer: 64 condensed columns
    danfe.ImprimirDANFE(&nota);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texto = TextoPdf(pdf);
    for (const QString& esperado :
         {u"CNPJ: 12.345.678/0001-95 Festa Alegre Buffet Ltda"_s, u"Documento Auxiliar da Nota Fiscal de Consumidor"_s,
          u"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR"_s, u"Consulte pela Chave de Acesso em"_s,
          u"3518 0612 3456 7800 0195 5500 1000 0001 2310 0000 1234"_s, u"CONSUMIDOR - CPF 529.982.247-25"_s})
        EXPECT_TRUE(texto.contains(esperado)) << qPrintable(esperado) << "\n" << qPrintable(texto);
    // The condensed font tag must have been applied and not printed as text.
    EXPECT_FALSE(texto.contains(u"<c>"_s));
    // A line longer than the paper goes on in the next line, as on the printer.
    impressora.SetColunas(32);
    danfe.ImprimirDANFE(&nota);
    const QString estreito = TextoPdf(pdf);
    // 42 condensed columns: the key's first 42 characters, then the rest.
    EXPECT_TRUE(estreito.contains(u"3518 0612 3456 7800 0195 5500 1000 0001 23\n10 0000 1234"_s)) << qPrintable(estreito);
    // Read from the narrow page, since the second print wrote to the same PDF path. The QR code
    // must still be readable there and give back the payload unchanged.
    EXPECT_EQ(CodigoDeBarrasPdf(pdf, pasta.path()), nota.infNFeSupl.qrCode);
}

}  // namespace
