// The landscape DANFE: duplicates in five columns, the item panels and their columns, the
// places in the additional information, the stub panels on page 1 only, the rotated titles
// and the PDF.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "nfe/transmission/ZUZuDFeUtil.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLClass.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLPaisagem.h"
#include "tests/nfe/transmission/danfe/FormularioDanfe.h"
#include "tests/nfe/transmission/danfe/GeometriaDanfe.h"

namespace {

// Adds instalments to the shared form fixture. They go into the note, so Duplicatas has to be
// called before Gerar.
struct Paisagem : FormularioDanfe<TfrlDANFeRLPaisagem> {
    using FormularioDanfe::FormularioDanfe;
    void Duplicatas(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto& d = nota.Cobr.Dup.Add();
            // Pads to three digits, base 10: the first duplicate is "001", the sixteenth "016".
            // Due dates run every 30 days from 1 July 2018, and each is worth 10.
            d.nDup = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
            d.dVenc = TDateTime(QDate(2018, 7, 1).addDays(30 * i), QTime());
            d.vDup = Money(10);
        }
    }
};

QStringList TextosDe(const ReportDocument& doc, const QString& controle)
{
    // Gathers the texts in the order itemsOf returns them. A control that was not printed gives an
    // empty list, and items that are not text, such as lines or pictures, are left out.
    QStringList r;
    for (const ReportItem* it : doc.itemsOf(controle))
        if (it->isText()) r << it->text;
    return r;
}
QStringList TextosNaoVazios(const ReportDocument& doc, const QString& prefixo, int ate)
{
    // Reads the controls prefix1 to prefixN in number order. Slots printed with no text are
    // dropped, so the size of the result is the number of slots in use.
    QStringList r;
    for (int n = 1; n <= ate; ++n)
        for (const QString& t : TextosDe(doc, prefixo + QString::number(n)))
            if (!t.isEmpty()) r << t;
    return r;
}
// Returns null when the control is not on the page. Tests use that to prove absence, and assert
// the pointer before they read through it.
const ReportItem* Item(const ReportPage& p, const char* nome) { return p.findControl(QString::fromLatin1(nome)); }

}  // namespace

// The first block holds 15 duplicates in rows of five; the others print in the continuation
// block after the items, in rows of five as well, so that every instalment is on the DANFE.
TEST(DanfePaisagem, DuplicatesFillFifteenSlotsInFiveColumnsAndTheRestContinue)
{
    struct Caso {
        int duplicatas;
        int impressas;
        qreal moldura;
        QString titulo;
    };
    // The frame is 15 high plus 12 for each row: 27 for one, 39 for two and 51 for three. Five
    // duplicates still fit one row and the sixth opens the second. At one row the frame is too low
    // for the full rotated title, which is shortened to "DUPL".
    const Caso casos[] = {{16, 15, 51, QStringLiteral("DUPLICATA")}, {5, 5, 27, QStringLiteral("DUPL")},
                          {6, 6, 39, QStringLiteral("DUPLICATA")}, {27, 15, 51, QStringLiteral("DUPLICATA")}};
    for (const Caso& c : casos) {
        Paisagem p;
        p.Duplicatas(c.duplicatas);
        const ReportDocument doc = p.Gerar();
        // Looks up to slot 60, far beyond the 15 of the block, so an extra slot would be noticed.
        // The continuation controls have "Cont" in their names and are not counted here.
        const QStringList numeros = TextosNaoVazios(doc, QStringLiteral("rllFatNum"), 60);
        EXPECT_EQ(numeros.size(), c.impressas) << c.duplicatas;
        EXPECT_FALSE(numeros.contains(QStringLiteral("016")));
        // The sixteenth on go on in the continuation block, in order.
        QStringList continuacao;
        // The continuation controls keep the duplicate's own number, so the first one is 16 and
        // not 1.
        for (int n = 16; n <= c.duplicatas; ++n)
            continuacao += TextosDe(doc, QStringLiteral("rllFatNumCont%1").arg(n));
        QStringList esperadas;
        for (int n = 16; n <= c.duplicatas; ++n)
            esperadas << QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(continuacao, esperadas) << c.duplicatas;
        // Only the case of 27 gets here. Duplicate 21 is five after 16, so it stands in the same
        // column one row down.
        if (c.duplicatas >= 22) {
            // Five to a row, 12 apart, as in the first block.
            const auto s16 = doc.itemsOf(QStringLiteral("rllFatNumCont16"));
            const auto s21 = doc.itemsOf(QStringLiteral("rllFatNumCont21"));
            ASSERT_TRUE(s16.size() == 1 && s21.size() == 1);
            EXPECT_EQ(s21[0]->rect.left(), s16[0]->rect.left());
            EXPECT_EQ(s21[0]->rect.top() - s16[0]->rect.top(), 12);
        }
        const ReportItem* moldura = Item(doc.pages[0], "rlsQuadroDuplicatas");
        ASSERT_TRUE(moldura);
        EXPECT_EQ(moldura->rect.height(), c.moldura) << c.duplicatas;
        // The band is 1 higher than its frame, so it grows and shrinks with the number of rows.
        EXPECT_EQ(p.f->RLNFe.band(QStringLiteral("rlbFatura")).height, c.moldura + 1);
        const ReportItem* titulo = Item(doc.pages[0], "rllTituloDuplicatas");
        ASSERT_TRUE(titulo);
        EXPECT_EQ(titulo->text, c.titulo);
        EXPECT_EQ(titulo->angle, 90);
        // Slot 6 opens the second row, in the first column.
        if (c.duplicatas >= 6) {
            const ReportItem* s1 = Item(doc.pages[0], "rllFatNum1");
            const ReportItem* s6 = Item(doc.pages[0], "rllFatNum6");
            ASSERT_TRUE(s1 && s6);
            EXPECT_EQ(s6->rect.left(), s1->rect.left());
            EXPECT_EQ(s6->rect.top() - s1->rect.top(), 12);
        }
    }
}

// A note with the most duplicates a note may carry (120) and items over more than one page:
// every duplicate prints once, in order, and nothing prints past the bottom of its page.
TEST(DanfePaisagem, EveryDuplicateOfAFullNotePrintsOnceInsideItsPage)
{
    Paisagem f(40);
    for (int i = 0; i < 120; ++i) {
        auto& d = f.nota.Cobr.Dup.Add();
        d.nDup = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        d.dVenc = TDateTime(QDate(2018, 7, 1).addDays(30 * i));
        d.vDup = Money::fromDouble(10);
    }
    const ReportDocument doc = f.Gerar();
    ASSERT_GE(doc.pages.size(), 2u);
    QStringList numeros, esperados;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const ReportPage& pg = doc.pages[i];
        for (const ReportItem& it : pg.items) {
            // The prefix matches the slots of the first block and those of the continuation alike.
            // Gathering them page by page gives the order in which a reader meets them.
            if (it.isText() && it.name.startsWith(QStringLiteral("rllFatNum")) && !it.text.isEmpty())
                numeros << it.text;
            // Checks each item of the page, not just the duplicates, since a long continuation
            // could also push other bands past the edge.
            EXPECT_LE(it.rect.bottom(), pg.size.height()) << it.name.toStdString() << " page " << i + 1;
        }
    }
    for (int n = 1; n <= 120; ++n)
        esperados << QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    // Comparing the whole lists catches a missing, a repeated and a misplaced duplicate at once.
    EXPECT_EQ(numeros, esperados);
}

// Due dates and values in bold at the size an office sets are printed whole, side by side in
// their columns and clear of the grid's lines, whatever the font and however wide the value;
// rows keep their design height while the font fits it.
TEST(DanfePaisagem, DuplicatesPrintWholeInsideTheGridWithBoldValues)
{
    // Nine combinations of font and size, in bold, where texts are widest. The trace names the
    // combination that failed.
    for (TNomeFonte fonte : {nfArial, nfTimesNewRoman, nfCourierNew}) {
        for (int tamanho : {8, 10, 12}) {
            SCOPED_TRACE(QStringLiteral("font %1, size %2").arg(int(fonte)).arg(tamanho).toStdString());
            Paisagem p;
            p.f->FNomeFonte = fonte;
            p.f->FNegrito = true;
            p.danfe.TamanhoFonte_DemaisCampos = tamanho;
            // Seven duplicates fill one row and begin a second, so neighbours to the side and
            // below can both collide.
            p.Duplicatas(7);
            // Wide values go into the second and seventh duplicates and a long number into the
            // fourth, so both rows hold a text that strains its column.
            p.nota.Cobr.Dup.Items(1).vDup = Money::parse("1234567.89");
            p.nota.Cobr.Dup.Items(6).vDup = Money::parse("987654.32");
            p.nota.Cobr.Dup.Items(3).nDup = QStringLiteral("2027/0004-A");
            const ReportDocument doc = p.Gerar();
            // The helper returns a description of each bad print, so comparing with an empty list
            // shows the faulty texts when it fails.
            EXPECT_EQ(DuplicatasMalImpressas(doc.pages[0]), QStringList());
            // Items counts from 0 and the slots from 1: Items(1) is printed in slot 2.
            EXPECT_EQ(TextosDe(doc, QStringLiteral("rllFatValor2")).value(0), QStringLiteral("1.234.567,89"));
            const ReportItem* quadro = Item(doc.pages[0], "rlsQuadroDuplicatas");
            ASSERT_TRUE(quadro);
            // 39 is the design height of two rows (15 + 2 x 12). It is required only at size 8,
            // because a larger font may need higher rows.
            if (tamanho == 8)
                EXPECT_EQ(quadro->rect.height(), 39);
        }
    }
}

TEST(DanfePaisagem, EanColumnAndItemLineHeightByFont)
{
    struct Caso {
        bool ean;
        TNomeFonte fonte;
        qreal altura;
    };
    // An item line is 10 high in Courier New and 11 in the other two fonts. The EAN column is on
    // in one case only, to compare the header with and without it.
    const Caso casos[] = {{false, nfCourierNew, 10}, {true, nfArial, 11}, {false, nfTimesNewRoman, 11}};
    for (const Caso& c : casos) {
        Paisagem p;
        p.nota.Det.Items(0).Prod.cEAN = QStringLiteral("7891234567895");
        p.nota.Det.Items(0).Prod.cProd = QStringLiteral("ABC-1");
        p.nota.Det.Items(0).Imposto.ICMS.vBCST = Money(50);
        p.nota.Det.Items(0).Imposto.ICMS.vICMSST = Money(9);
        p.f->FExibirEAN = c.ean;
        p.f->FNomeFonte = c.fonte;
        const ReportDocument doc = p.Gerar();
        const ReportPage& pg = doc.pages[0];
        EXPECT_EQ(p.f->RLNFe.band(QStringLiteral("rlbItens")).height, c.altura) << int(c.fonte);
        // The column title and the cell must come and go together, so both are compared with the
        // same flag.
        EXPECT_EQ(bool(Item(pg, "rllCabEAN")), c.ean);
        EXPECT_EQ(TextosDe(doc, QStringLiteral("rllItemEAN")).contains(QStringLiteral("7891234567895")), c.ean);
        // The code cell shows the product code unchanged, whatever the EAN.
        EXPECT_EQ(TextosDe(doc, QStringLiteral("rlmCodProd")), QStringList{QStringLiteral("ABC-1")});
        EXPECT_EQ(TextosDe(doc, QStringLiteral("rllItemBaseICMSST")), QStringList{QStringLiteral("50,00")});
        EXPECT_EQ(TextosDe(doc, QStringLiteral("rllItemValorICMSST")), QStringList{QStringLiteral("9,00")});
        const ReportItem* divCodigo = Item(pg, "rlsCabDescricao");
        const ReportItem* desc = Item(pg, "rllCabDescricao");
        ASSERT_TRUE(divCodigo && desc);
        // With the EAN column on, its title takes the place right after the code divider and the
        // description starts beyond it. Without it, the description moves up to the divider, so no
        // gap is left.
        if (c.ean) {
            const ReportItem* tEan = Item(pg, "rllCabEAN");
            EXPECT_NEAR(tEan->rect.left(), divCodigo->rect.left() + 2, 1);  // a line's page box is centred on it
            EXPECT_GT(desc->rect.left(), tEan->rect.right());
        } else {
            EXPECT_NEAR(desc->rect.left(), divCodigo->rect.left() + 2, 1);
        }
        // The item cells stand at the top of their line.
        const ReportItem* ncm = Item(pg, "rllItemNCM");
        const ReportItem* linha = Item(pg, "rlsItemMoldura");
        ASSERT_TRUE(ncm && linha);
        EXPECT_EQ(ncm->rect.top(), linha->rect.top());
    }
}

TEST(DanfePaisagem, PickupAndDeliveryGoIntoTheAdditionalInformation)
{
    Paisagem p;
    auto& r = p.nota.Retirada;
    r.xLgr = QStringLiteral("Rua A");
    // A number "0" is left out: the address reads "Rua A - Centro", while the delivery's 10 gives
    // "Rua B, 10".
    r.nro = QStringLiteral("0");
    r.xBairro = QStringLiteral("Centro");
    r.xMun = QStringLiteral("Campinas");
    r.UF = QStringLiteral("SP");
    r.CNPJCPF = QStringLiteral("12345678000195");
    auto& e = p.nota.Entrega;
    e.xLgr = QStringLiteral("Rua B");
    e.nro = QStringLiteral("10");
    e.xCpl = QStringLiteral("Salão");
    e.xBairro = QStringLiteral("Jardim");
    e.xMun = QStringLiteral("Sorocaba");
    e.UF = QStringLiteral("SP");
    e.CNPJCPF = QStringLiteral("52998224725");
    p.nota.InfAdic.infCpl = QStringLiteral("Festa de aniversario");
    const ReportDocument doc = p.Gerar();
    const QStringList caixa = TextosDe(doc, QStringLiteral("rlmDadosAdicionais"));
    ASSERT_GE(caixa.size(), 3);
    EXPECT_EQ(caixa[0], QStringLiteral("LOCAL DE RETIRADA: Rua A - Centro - Campinas-SP CNPJ: 12.345.678/0001-95"));
    EXPECT_EQ(caixa[1], QStringLiteral("LOCAL DE ENTREGA: Rua B, 10 - Salão - Jardim - Sorocaba-SP CPF: 529.982.247-25"));
    EXPECT_TRUE(caixa[2].startsWith(QStringLiteral("Festa de aniversario")));
    // The places take no blocks of their own in this layout, so these labels must be absent.
    EXPECT_FALSE(Item(doc.pages[0], "rllEnderecoEntrega"));
    EXPECT_FALSE(Item(doc.pages[0], "rllEnderecoRetirada"));
    // No street, no text.
    p.nota.Retirada.xLgr.clear();
    // The text is built from the note at the time of the call, so no new run is needed. An empty
    // street empties the whole text, even though district, town and document are still filled in.
    EXPECT_TRUE(p.f->TextoLocalRetirada().isEmpty());
}

TEST(DanfePaisagem, ThirteenLinesOfAdditionalDataPutTwelveInTheBox)
{
    Paisagem p;
    QStringList partes;
    // The closing semicolon of each piece ends its line, so 13 pieces make 13 lines although they
    // are short.
    for (int i = 1; i <= 13; ++i)
        partes << QStringLiteral("Linha %1 das informacoes;").arg(i);
    p.nota.InfAdic.infCpl = partes.join(QString());
    const ReportDocument doc = p.Gerar();
    const QStringList caixa = TextosDe(doc, QStringLiteral("rlmDadosAdicionais"));
    // The box takes the 12 lines of the landscape limit and the thirteenth moves to the
    // continuation, where the final semicolon is not printed.
    EXPECT_EQ(caixa.size(), 12);
    EXPECT_EQ(TextosDe(doc, QStringLiteral("rlmContinuacaoDadosAdicionais")),
              QStringList{QStringLiteral("Linha 13 das informacoes")});
    // Long pieces are cut at 142 characters in the box.
    Paisagem longo;
    // 300 letters without a blank offer no place to break, so the cut falls exactly at the limit.
    longo.nota.InfAdic.infCpl = QString(300, QLatin1Char('x'));
    const QStringList l = TextosDe(longo.Gerar(), QStringLiteral("rlmDadosAdicionais"));
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l[0].size(), 142);
}

TEST(DanfePaisagem, StubPanelsByPositionOnPageOneOnly)
{
    for (TPosRecibo pos : {prCabecalho, prRodape}) {
        // 120 items force a second page, needed to compare the page with the stub to one without
        // it.
        Paisagem p(120);
        p.f->FPosCanhoto = pos;
        const ReportDocument doc = p.Gerar();
        ASSERT_GE(doc.pageCount(), 2);
        const ReportPage& p1 = doc.pages[0];
        const ReportItem* canhoto = Item(p1, "pnlCanhoto");
        const ReportItem* corte = Item(p1, "rlsDivisaoCanhoto");
        const ReportItem* chave = Item(p1, "rlsQuadroChave");
        const ReportItem* emitente = Item(p1, "rlsQuadroEmitente");
        ASSERT_TRUE(canhoto && corte && chave && emitente);
        // The panel is 57 wide in both positions; only its side changes.
        EXPECT_EQ(canhoto->rect.width(), 57);
        if (pos == prRodape) {
            // At the right edge, the cutting line to its left; the bands start at the margin.
            EXPECT_GT(canhoto->rect.left(), chave->rect.right());
            EXPECT_LT(corte->rect.left(), canhoto->rect.left());
        } else {
            EXPECT_LT(canhoto->rect.right(), corte->rect.left());
            EXPECT_LT(corte->rect.left(), emitente->rect.left());
        }
        EXPECT_EQ(Item(p1, "rllCanhotoRecebemos")->angle, 90);
        EXPECT_TRUE(Item(p1, "rllCanhotoRecebemos")->text.contains(p.nota.Emit.xNome));

        // Page 2: no panels; the key box and item header span the freed width.
        const ReportPage& p2 = doc.pages[1];
        EXPECT_FALSE(Item(p2, "pnlCanhoto"));
        EXPECT_FALSE(Item(p2, "rlsDivisaoCanhoto"));
        const ReportItem* chave2 = Item(p2, "rlsQuadroChave");
        const ReportItem* emitente2 = Item(p2, "rlsQuadroEmitente");
        ASSERT_TRUE(chave2 && emitente2);
        // Without the stub, 73 units come free: the 57 of the panel and 16 more. The key box takes
        // all of them. With the stub on the right its right edge moves out by 73; with the stub on
        // the left its right edge stays and the issuer box moves 73 to the left.
        EXPECT_NEAR(chave2->rect.width(), chave->rect.width() + 73, 0.01);
        EXPECT_NEAR(chave2->rect.right(), pos == prRodape ? chave->rect.right() + 73 : chave->rect.right(), 0.01);
        EXPECT_NEAR(emitente2->rect.left(), pos == prRodape ? emitente->rect.left() : emitente->rect.left() - 73, 0.01);
        const ReportItem* cab1 = Item(p1, "rlsCabecalhoItens");
        const ReportItem* cab2 = Item(p2, "rlsCabecalhoItens");
        ASSERT_TRUE(cab1 && cab2);
        // The item header grows by the same 73; otherwise the table would end short of the boxes
        // above it.
        EXPECT_NEAR(cab2->rect.width(), cab1->rect.width() + 73, 0.01);
    }
}

TEST(DanfePaisagem, BlockTitlesAreWrittenUpwards)
{
    Paisagem p;
    // The duplicates block needs at least one instalment for its title to be on the page.
    p.Duplicatas(2);
    const ReportDocument doc = p.Gerar();
    const ReportPage& p1 = doc.pages[0];
    // An A4 page on its side at 96 units to the inch: 297 mm gives 1123 and 210 mm gives 794, both
    // rounded.
    EXPECT_EQ(p1.size.width(), 1123);
    EXPECT_EQ(p1.size.height(), 794);
    for (const char* n : {"rllTituloDestinatario", "rllTituloImposto", "rllTituloTransp", "rllTituloDadosAdicionais",
                          "rllTituloDuplicatas"}) {
        const ReportItem* t = Item(p1, n);
        ASSERT_TRUE(t) << n;
        EXPECT_EQ(t->angle, 90) << n;
        // At an angle of 90 the text runs along the height, so the width has to stay within the
        // narrow strip beside the block.
        EXPECT_LT(t->rect.width(), 32) << n;
    }
    // The recipient's title is split into two labels, each tested on its own.
    EXPECT_EQ(Item(p1, "rllTituloDestinatario")->text, QStringLiteral("DESTINATÁRIO"));
    EXPECT_EQ(Item(p1, "rllTituloDestinatario2")->text, QStringLiteral("/ REMETENTE"));
    EXPECT_EQ(Item(p1, "rllNumNF1")->text, QStringLiteral("Nº 000.000.123"));
    EXPECT_EQ(Item(p1, "rllSERIE1")->text, QStringLiteral("SÉRIE 1"));
    // A second run lays the page out the same.
    const ReportDocument outra = p.Gerar();
    // The items are compared by index below, so the counts have to agree first. Running one form
    // twice shows that layout changes made during a run do not add up.
    ASSERT_EQ(outra.pages[0].items.size(), p1.items.size());
    for (size_t i = 0; i < p1.items.size(); ++i) {
        EXPECT_EQ(outra.pages[0].items[i].name, p1.items[i].name);
        EXPECT_EQ(outra.pages[0].items[i].rect, p1.items[i].rect) << p1.items[i].name.toStdString();
    }
}

TEST(DanfePaisagem, RowsFollowTheCommonLineHeight)
{
    // Band heights are rows of h plus fixed parts. With h = 30 the issuer band is 61 + 105 + 2 =
    // 168 and the recipient band 93; with h = 24 they are 156 and 75. Two values of h show that
    // the rows scale while the fixed parts stay.
    for (int h : {30, 24}) {
        Paisagem p;
        p.Duplicatas(1);
        // An invoice number gives the invoice band something to print.
        p.nota.Cobr.Fat.nFat = QStringLiteral("F1");
        // Has to be set before Gerar, which lays out the bands from it.
        p.f->fAltLinhaComun = h;
        const ReportDocument doc = p.Gerar();
        auto altura = [&](const char* banda) { return p.f->RLNFe.band(QString::fromLatin1(banda)).height; };
        EXPECT_EQ(altura("rlbEmitente"), (2 * h + 1) + 105 + 2) << h;
        EXPECT_EQ(altura("rlbDestinatario"), 3 * h + 1 + 2) << h;
        EXPECT_EQ(altura("rlbFaturaReal"), h + 4 + 2) << h;
        EXPECT_EQ(altura("rlbImposto"), 2 * h + 2) << h;
        EXPECT_EQ(altura("rlbTransp"), 3 * h + 2 + 2) << h;
        const ReportItem* destinatario = Item(doc.pages[0], "rlsQuadroDestinatario");
        const ReportItem* titulo = Item(doc.pages[0], "rllTituloDestinatario");
        ASSERT_TRUE(destinatario && titulo);
        // The frame is 2 lower than its band, which leaves the gap to the next block.
        EXPECT_EQ(destinatario->rect.height(), 3 * h + 1);
        // The rotated title: 1 below the box top, 3 shorter than the box.
        EXPECT_EQ(titulo->rect.top(), destinatario->rect.top() + 1);
        EXPECT_EQ(titulo->rect.height(), destinatario->rect.height() - 3);
    }
}

TEST(DanfePaisagem, TaxRowByApproximateTributes)
{
    // The cell for approximate taxes exists only when the note carries an amount, so 12 and 0 give
    // the two forms of the first row.
    for (bool tributos : {true, false}) {
        Paisagem p;
        p.nota.Total.ICMSTot.vTotTrib = Money(tributos ? 12 : 0);
        const ReportDocument doc = p.Gerar();
        const ReportPage& pg = doc.pages[0];
        const qreal x0 = Item(pg, "rlsQuadroImposto")->rect.left();
        QList<int> divisores, linha2;
        for (int i = 1; i <= 5; ++i) {
            // A divider that is not printed is skipped, so the list has four entries instead of
            // five and the size check in perto can tell the two forms apart.
            if (const ReportItem* d = Item(pg, QStringLiteral("rlsDivImp1_%1").arg(i).toLatin1().constData()))
                divisores << qRound(d->rect.center().x() - x0);
            linha2 << qRound(Item(pg, QStringLiteral("rlsDivImp2_%1").arg(i).toLatin1().constData())->rect.center().x() - x0);
        }
        // Within a unit: a line's page box is centred on it, a frame's on its edge.
        auto perto = [](const QList<int>& a, const QList<int>& b) {
            // The sizes are compared first, since the loop reads both lists by the same index.
            if (a.size() != b.size()) return false;
            for (int i = 0; i < a.size(); ++i)
                if (std::abs(a[i] - b[i]) > 1) return false;
            return true;
        };
        // Five dividers stand about 152 apart; without the tax cell four stand 190 apart. Both
        // sets end at 789, so the last column keeps its place and lines up with the second row,
        // which does not change.
        EXPECT_TRUE(perto(divisores, tributos ? QList<int>{182, 334, 486, 638, 789} : QList<int>{219, 409, 599, 789}))
            << tributos;
        EXPECT_TRUE(perto(linha2, {182, 334, 486, 638, 789}));
        EXPECT_EQ(bool(Item(pg, "rllTitTotalTributos")), tributos);
        if (tributos)
            EXPECT_EQ(Item(pg, "rllTitTotalTributos")->text, QStringLiteral("VALOR APROXIMADO DOS TRIBUTOS"));
        EXPECT_EQ(Item(pg, "rllTitBaseICMSST")->text, QStringLiteral("BASE CÁLC. ICMS SUBSTITUIÇÃO"));
        EXPECT_EQ(Item(pg, "rllTitAcessorias")->text, QStringLiteral("OUTRAS DESPESAS ACESSÓRIAS"));
    }
}

// A note the authority denied is stamped so, whichever denial it was, and its protocol is
// titled as a denial; an authorised one keeps the authorisation title.
TEST(DanfePaisagem, EveryDenialIsStamped)
{
    // 100 is the authorised case, kept for contrast; the other four are denials that must give the
    // same stamp and title.
    for (int cStat : {100, 110, 301, 302, 303}) {
        Paisagem p;
        p.nota.procNFe.cStat = cStat;
        const ReportDocument doc = p.Gerar();
        const ReportItem* status = Item(doc.pages[0], "rllXmotivo");
        if (cStat != 100) {
            ASSERT_TRUE(status) << cStat;
            EXPECT_EQ(status->text, QStringLiteral("NF-e DENEGADA")) << cStat;
        }
        const ReportItem* titulo = Item(doc.pages[0], "rllTituloProtocolo");
        ASSERT_TRUE(titulo) << cStat;
        EXPECT_EQ(titulo->text, cStat == 100 ? QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO")
                                             : QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO"))
            << cStat;
    }
}

TEST(DanfePaisagem, ThePrinterChoosesTheLandscapeLayoutAndThePdfReadsBack)
{
    // Asks for the landscape factory directly, so a missing registration shows up here and not as
    // a failure inside the PDF helper. It also runs where the PDF tools are absent.
    EXPECT_NO_THROW(REVAzAZaDANFeRL::FabricaLayout(ldPaisagem));
    if (!ProgramaDisponivel(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "pdftotext ausente";
    QTemporaryDir pasta;
    // The lambda sets the type on the printer before the file is made, so the landscape form is
    // reached through the printer's own choice and not by creating it here.
    const QString pdf = PdfDanfe<TfrlDANFeRLPaisagem>(pasta.path() + QStringLiteral("/paisagem.pdf"),
                                                      [](REVAzAZaDANFeRL& d) { d.SetTipoDANFE(tiPaisagem); });
    const QString texto = TextoPdf(pdf);
    // The text layer holds the key in its printed grouping, the bar code further down the bare
    // digits.
    EXPECT_TRUE(texto.contains(FormatarChaveAcesso(kChave))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("ou no site da Sefaz autorizadora")));
    EXPECT_TRUE(texto.contains(QStringLiteral("DADOS DO PRODUTO / SERVIÇOS")));
    if (ProgramaDisponivel(QStringLiteral("zbarimg")) && ProgramaDisponivel(QStringLiteral("pdftoppm")))
        EXPECT_TRUE(CodigoDeBarrasPdf(pdf, pasta.path()).contains(kChave));
}

TEST(DanfePaisagem, FontRulesForMarksThreeAndSeventy)
{
    struct Caso {
        TNomeFonte fonte;
        QString familia;
    };
    const Caso casos[] = {{nfArial, QStringLiteral("Arial")}, {nfCourierNew, QStringLiteral("Courier New")},
                          {nfTimesNewRoman, QStringLiteral("Times New Roman")}};
    for (const Caso& c : casos) {
        Paisagem p;
        // The size is set on the printer and the family on the form; both have to be in place
        // before Gerar applies the fonts.
        p.danfe.TamanhoFonte_DemaisCampos = 10;
        p.f->FNegrito = false;
        p.f->FNomeFonte = c.fonte;
        const ReportDocument doc = p.Gerar();
        const ReportItem* valor = Item(doc.pages[0], "rllInscricaoEstadual");
        const ReportItem* endereco = Item(doc.pages[0], "rlmEndereco");
        ASSERT_TRUE(valor && endereco);
        // Values with this mark print one point above the setting, so 10 gives 11, and the same
        // holds in all three families.
        EXPECT_EQ(valor->font.pointSizeF(), 11) << int(c.fonte);
        EXPECT_FALSE(valor->font.bold());
        EXPECT_EQ(valor->font.family(), c.familia);
        // The address (mark 3) takes the family; its size is the address size setting, applied after.
        EXPECT_EQ(endereco->font.pointSizeF(), 7) << int(c.fonte);
        EXPECT_EQ(endereco->font.family(), c.familia);
        // The tag is the mark that picks the font rule, so a control that lost it would no longer
        // follow the size setting.
        EXPECT_EQ(p.f->RLNFe.control(QStringLiteral("rllInscricaoEstadual")).tag, TfrlDANFeRLPaisagem::mkValorPaisagem);
    }
    Paisagem negrito;
    negrito.f->FNegrito = true;
    // The document is a temporary that lives until the end of this statement, so the pointer into
    // it must not be kept.
    EXPECT_TRUE(Item(negrito.Gerar().pages[0], "rllInscricaoEstadual")->font.bold());
}

TEST(DanfePaisagem, StubSummarySeparatorAndPrePrintedForm)
{
    // The summary needs room within the panel, so it moves the separator from 15 to 25 units from
    // the panel's left edge.
    for (bool resumo : {false, true}) {
        Paisagem p;
        p.f->FResumoCanhoto = resumo;
        const ReportDocument doc = p.Gerar();
        const ReportPage& pg = doc.pages[0];
        const ReportItem* painel = Item(pg, "pnlCanhoto");
        const ReportItem* separador = Item(pg, "rlsCanhotoSeparador");
        ASSERT_TRUE(painel && separador);
        EXPECT_NEAR(separador->rect.center().x() - painel->rect.left(), resumo ? 25 : 15, 1) << resumo;
        EXPECT_EQ(bool(Item(pg, "rllCanhotoResumo")), resumo);
        if (resumo)
            EXPECT_TRUE(Item(pg, "rllCanhotoResumo")->text.contains(QStringLiteral("VALOR TOTAL: R$ ")));
        EXPECT_EQ(Item(pg, "rllCanhotoIdentificacao")->text, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"));
        EXPECT_EQ(Item(pg, "rllCanhotoData")->text, QStringLiteral("DATA DE RECEBIMENTO"));
    }
    Paisagem continuo;
    // On continuous forms the stub is already on the paper: its panel and wording are left out and
    // only the number is printed, here without the dots used elsewhere.
    continuo.f->FFormularioContinuo = true;
    continuo.f->FPosCanhoto = prRodape;
    // Copies the page out of the temporary document, so the lookups below can go on using it.
    const ReportPage pg = continuo.Gerar().pages[0];
    EXPECT_FALSE(Item(pg, "rllCanhotoRecebemos"));
    EXPECT_FALSE(Item(pg, "pnlCanhoto"));
    ASSERT_TRUE(Item(pg, "rllCanhotoNumero"));
    EXPECT_EQ(Item(pg, "rllCanhotoNumero")->text, QStringLiteral("Nº 000000123"));
}

TEST(DanfePaisagem, ItemInformationLineTakesTheFreedWidthAfterPageOne)
{
    // 90 items, each with a line of information, run past the first page, so the line can be
    // measured both beside the stub and without it.
    Paisagem p(90);
    p.danfe.ExibirBandInforAdicProduto = true;
    for (int i = 0; i < p.nota.Det.Count(); ++i)
        p.nota.Det.Items(i).infAdProd = QStringLiteral("lote %1").arg(i);
    const ReportDocument doc = p.Gerar();
    ASSERT_GE(doc.pageCount(), 2);
    const ReportItem* primeira = doc.pages[0].findControl(QStringLiteral("rlsInfAdFundo"));
    const ReportItem* segunda = doc.pages[1].findControl(QStringLiteral("rlsInfAdFundo"));
    ASSERT_TRUE(primeira && segunda);
    // The stored width is checked apart from the printed ones: the line is 73 wider on page 2, as
    // the other bands are.
    EXPECT_EQ(p.f->fTamanhoBandInf, 998);
    EXPECT_NEAR(segunda->rect.width(), primeira->rect.width() + 73, 0.01);
}

TEST(DanfePaisagem, IssuerBandTextsAndLogo)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("logo.png"));
    // The picture's proportions differ from both logo boxes, so the sizes checked below come from
    // the layout and not from the file.
    QImage imagem(40, 30, QImage::Format_RGB32);
    imagem.fill(Qt::darkBlue);
    ASSERT_TRUE(imagem.save(arquivo));
    for (bool expandir : {false, true}) {
        Paisagem p;
        // Sets the note as authorised, the state for which the two lines on checking it at the
        // portal are expected.
        p.nota.procNFe.cStat = 100;
        p.f->FLogo = arquivo;
        p.f->FExpandirLogoMarca = expandir;
        const ReportDocument doc = p.Gerar();
        const ReportPage& pg = doc.pages[0];
        // Page positions from the issuer box's left edge.
        const qreal x0 = Item(pg, "rlsQuadroEmitente")->rect.left();
        const ReportItem* logo = Item(pg, "rliLogo");
        ASSERT_TRUE(logo);
        EXPECT_NEAR(logo->rect.left() - x0, 8, 0.01);
        EXPECT_EQ(logo->rect.top() - Item(pg, "rlsQuadroEmitente")->rect.top(), 16);
        // The height is 81 in both forms. The normal logo ends at 8 + 89 = 97, before the memo at
        // 116; the expanded one ends at 458, inside the box of 465.
        EXPECT_EQ(logo->rect.size(), QSizeF(expandir ? 450 : 89, 81)) << expandir;
        EXPECT_EQ(logo->stretch, expandir);
        EXPECT_EQ(bool(Item(pg, "rlmEmitente")), !expandir);
        // The expanded logo leaves out the issuer's texts, so the lookups below would return null.
        if (expandir)
            continue;
        EXPECT_NEAR(Item(pg, "rlmEmitente")->rect.left() - x0, 116, 0.01);
        const QString endereco = Item(pg, "rlmEndereco")->text;
        // The postal code follows the town after a single blank, without the dash that parts other
        // pieces of the address.
        EXPECT_TRUE(endereco.contains(QStringLiteral(" CEP:"))) << endereco.toStdString();
        EXPECT_FALSE(endereco.contains(QStringLiteral(" - CEP:")));
        EXPECT_EQ(Item(pg, "rllMsg1")->text, QStringLiteral("Consulta de autenticidade no portal nacional da NF-e"));
        EXPECT_EQ(Item(pg, "rllMsg2")->text,
                  QStringLiteral("www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora"));
        EXPECT_FALSE(Item(pg, "rllMsg3"));
        // The issuer's three boxes: 0-465, 465-636, 636-997.
        EXPECT_NEAR(Item(pg, "rlsQuadroEmitente")->rect.width(), 465, 1);
        EXPECT_NEAR(Item(pg, "rlsQuadroTitulo")->rect.left() - x0, 465, 0.01);
        EXPECT_NEAR(Item(pg, "rlsQuadroChave")->rect.left() - x0, 636, 0.01);
        EXPECT_NEAR(Item(pg, "rlsQuadroChave")->rect.right() - x0, 997, 0.01);
    }
}

TEST(DanfePaisagem, HomologationStampStaysInsideTheFiscoCell)
{
    for (TNomeFonte fonte : {nfArial, nfTimesNewRoman, nfCourierNew}) {
        SCOPED_TRACE(int(fonte));
        Paisagem p;
        p.nota.Ide.tpAmb = taHomologacao;
        p.f->FNomeFonte = fonte;
        const ReportDocument doc = p.Gerar();
        const ReportItem* selo = Item(doc.pages[0], "rllHomologacao");
        const ReportItem* divisor = Item(doc.pages[0], "rlsDivisorDadosAdicionais");
        ASSERT_TRUE(selo && divisor);
        EXPECT_EQ(selo->text, QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"));
        // The text is not cut at its box, so the size of the box proves nothing; the drawn ink has
        // to be measured instead.
        EXPECT_FALSE(selo->clip);
        EXPECT_GT(TintaDoTexto(*selo).left(), divisor->rect.left());
        // The list covers the whole page, so it is filtered by the stamp's name to leave out
        // crossings of other texts.
        EXPECT_EQ(TextosCruzadosPorLinhas(doc.pages[0]).filter(QStringLiteral("(rllHomologacao)")), QStringList());
    }
}

// The dividers of the transport block and of the rates' header stop where the texts they
// separate end: the gross weight and the "ALÍQUOTAS" title are crossed by no line.
TEST(DanfePaisagem, TheTransportAndRateDividersCrossNoText)
{
    for (TNomeFonte fonte : {nfArial, nfTimesNewRoman, nfCourierNew}) {
        SCOPED_TRACE(int(fonte));
        Paisagem p;
        // Bold type at size 10 on the fuller note makes the texts wide, which is when they could
        // reach a divider.
        PreencherNotaCheia(p.nota);
        p.f->FNomeFonte = fonte;
        p.f->FNegrito = true;
        p.danfe.TamanhoFonte_DemaisCampos = 10;
        const ReportDocument doc = p.Gerar();
        const QStringList cruzados = TextosCruzadosPorLinhas(doc.pages[0]);
        // An entry names the text, then " x " and the line that crosses it, so filtering by the
        // line's name leaves just the crossings of that divider.
        EXPECT_EQ(cruzados.filter(QStringLiteral(" x rlsDiv_rllTransCNPJ")), QStringList());
        EXPECT_EQ(cruzados.filter(QStringLiteral(" x rlsCabAliqIPI")), QStringList());
        EXPECT_EQ(TextosDe(doc, QStringLiteral("rllCabAliquotas")).value(0), QStringLiteral("ALÍQUOTAS"));
        // The weight is compared in full, so the crossing check cannot pass because of a shortened
        // or missing value.
        EXPECT_EQ(TextosDe(doc, QStringLiteral("rllVolPesoB")).value(0), QStringLiteral("123.456,789"));
        const ReportItem* divisor = Item(doc.pages[0], "rlsCabAliqIPI");
        ASSERT_TRUE(divisor);
        EXPECT_GT(divisor->rect.height(), 5);  // the rates are still parted
    }
}
