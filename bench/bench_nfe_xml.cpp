// Writing NF-e XML: 1,000 notes of 50 items each through TNFeW::GerarXml, against a floor
// that writes the same element tree with libxml2's text writer into a memory buffer, every
// value formatted by snprintf from plain structures; notes per second for both and their
// ratio. The floor's text of every note is checked equal to the writer's, so both do the
// same work.
//
// The texts are saved, one document a line, for the reader's benchmark: to the file named
// by the first argument, or to korva-nfe-1000x50.xml in the temporary folder.
//
// The note: an NF-e 4.00 of the normal regime, issuer, recipient, 50 goods items with ICMS 00,
// PIS and COFINS by rate, the totals, no freight and one cash payment.
#include <QDir>
#include <QFile>
#include <cstdio>
#include <libxml/xmlwriter.h>
#include <string>
#include <vector>

#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include "nfe/model/Auxiliar.h"
#include "nfe/model/DocumentoNFe.h"
#include "nfe/model/NFeW.h"
#include "platform/DateTime.h"

namespace {

// Each note starts as plain integers in montaPlana, and preencheModelo copies those numbers into a
// TNFe model, so both sides work from one source. A first pass of GerarXml fills in the Id and
// check digit, which main copies back to the plain notes; only then can escrevePiso write a
// complete text. Escritor wraps libxml2's text writer and formats each number in one small shared
// buffer. Timing starts once every pair of texts has compared equal, and the file is saved last.
// Names, dates and codes stand both in preencheModelo and in escrevePiso, so a change to one needs
// the same change in the other.
constexpr int NumNotas = 1000;
constexpr int NumItens = 50;

// One item's values, as whole cents (money), ten-thousandths (quantities and rates) and
// ten-billionths (unit prices).
struct ItemPlano {
    std::string cProd, xProd;
    int64_t qCom;     // 4 decimals
    int64_t vUnCom;   // 10 decimals
    int64_t vProd;    // cents
    int64_t vICMS, vPIS, vCOFINS;
};

// id and cDV are not known when montaPlana builds the note: main copies them in from the model
// after the first GerarXml, and escrevePiso must not run before that. The totals are sums of item
// values already rounded, so rounding happens once, item by item.
struct NotaPlana {
    std::string id;
    int cNF, cDV, nNF;
    std::vector<ItemPlano> itens;
    int64_t vProd, vICMS, vPIS, vCOFINS;
};

const int64_t PICMS = 180000, PPIS = 16500, PCOFINS = 76000;  // 18%, 1.65%, 7.6% (4 decimals)

// x * p / 1000000 in cents, halves up (the rates carry four decimals and percent).
int64_t aplica(int64_t cents, int64_t p)
{
    // The divisor joins the 10000 of the four decimals and the 100 of the percentage, and half of
    // it is added so that the integer division rounds. For 150 cents, 18% gives 27000000 + 500000,
    // cut to 27 cents, and 1.65% gives 2475000 + 500000, cut to 2. This holds for amounts of zero
    // or more, since the division cuts towards zero.
    return (cents * p + 500000) / 1000000;
}

// Every value follows from n and the item's index alone, with no random source, so each run builds
// the same notes and its figures can be set beside those of another run.
NotaPlana montaPlana(int n)
{
    NotaPlana p;
    p.nNF = 1000 + n;
    // Steps of 37 give each note its own code and keep it at eight digits up to the last note:
    // 10000000 + 999 * 37 = 10036963.
    p.cNF = 10000000 + n * 37;
    p.vProd = p.vICMS = p.vPIS = p.vCOFINS = 0;
    for (int i = 0; i < NumItens; ++i) {
        ItemPlano it;
        it.cProd = "P" + std::to_string(n) + "-" + std::to_string(i + 1);
        it.xProd = "ITEM DE FESTA NUMERO " + std::to_string(i + 1);
        it.qCom = (1 + i % 5) * 10000;
        // Prices run from 1.50 to 91.49 and vary with both note and item. For n = 2 and i = 1,
        // 7919 + 26 = 7945 stays below 9000, so the price is 8095 cents, vUnCom is 809500000000
        // (80.95 with ten decimals) and, with a quantity of 2, vProd is 16190 cents. Quantities
        // are whole, so this product needs no rounding.
        const int64_t precoCents = 150 + (i * 7919 + n * 13) % 9000;
        it.vUnCom = precoCents * 100000000LL;
        it.vProd = precoCents * (1 + i % 5);
        it.vICMS = aplica(it.vProd, PICMS);
        it.vPIS = aplica(it.vProd, PPIS);
        it.vCOFINS = aplica(it.vProd, PCOFINS);
        p.vProd += it.vProd;
        p.vICMS += it.vICMS;
        p.vPIS += it.vPIS;
        p.vCOFINS += it.vCOFINS;
        p.itens.push_back(it);
    }
    return p;
}

Money centavos(int64_t c)
{
    // The raw unit is the ten-thousandth, so one cent is 100 of them: 150 cents become raw 15000,
    // that is 1.5000.
    return Money::fromRaw(c * 100);
}

// Whatever is set here must come out of the writer exactly as escrevePiso spells it by hand,
// because main compares the two texts character by character. Fields left alone keep the model's
// initial values, and the floor has to agree with what the writer makes of those too.
void preencheModelo(TNFe& nfe, const NotaPlana& p)
{
    nfe.infNFe.SetVersao(4.00);
    TIde& i = nfe.Ide;
    i.cUF = 35;
    i.cNF = p.cNF;
    i.natOp = QStringLiteral("VENDA DE MERCADORIA");
    i.modelo = 55;
    i.serie = 1;
    i.nNF = p.nNF;
    // The floor holds this moment as fixed text ending in -03:00, so the two agree only under the
    // offset that main sets before the first text is made.
    i.dEmi = EncodeDateTime(2018, 3, 25, 13, 5, 9);
    i.dSaiEnt = i.dEmi;
    i.tpNF = tnSaida;
    i.idDest = doInterestadual;
    i.cMunFG = 3550308;
    i.tpImp = tiRetrato;
    i.tpEmis = teNormal;
    i.tpAmb = taProducao;
    i.finNFe = fnNormal;
    i.indFinal = cfConsumidorFinal;
    i.indPres = pcPresencial;
    i.procEmi = peAplicativoContribuinte;
    i.verProc = QStringLiteral("Korva 1.0");
    TEmit& e = nfe.Emit;
    e.CNPJCPF = QStringLiteral("11222333000181");
    e.xNome = QStringLiteral("BUFFET ALEGRIA LTDA");
    e.xFant = QStringLiteral("BUFFET ALEGRIA");
    e.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    e.EnderEmit.nro = QStringLiteral("100");
    e.EnderEmit.xBairro = QStringLiteral("CENTRO");
    e.EnderEmit.cMun = 3550308;
    e.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    e.EnderEmit.UF = QStringLiteral("SP");
    e.EnderEmit.CEP = 1001000;
    e.EnderEmit.xPais = QStringLiteral("BRASIL");
    e.EnderEmit.fone = QStringLiteral("1133334444");
    e.IE = QStringLiteral("111222333444");
    e.CRT = crtRegimeNormal;
    TDest& d = nfe.Dest;
    d.CNPJCPF = QStringLiteral("52998224725");
    d.xNome = QStringLiteral("MARIA DA SILVA");
    d.EnderDest.xLgr = QStringLiteral("AVENIDA RIO BRANCO");
    d.EnderDest.nro = QStringLiteral("700");
    d.EnderDest.xBairro = QStringLiteral("CENTRO");
    d.EnderDest.cMun = 3304557;
    d.EnderDest.xMun = QStringLiteral("RIO DE JANEIRO");
    d.EnderDest.UF = QStringLiteral("RJ");
    d.EnderDest.CEP = 20040002;
    d.EnderDest.cPais = 1058;
    d.EnderDest.xPais = QStringLiteral("BRASIL");
    d.indIEDest = inNaoContribuinte;
    d.Email = QStringLiteral("maria@example.com");
    for (int k = 0; k < NumItens; ++k) {
        const ItemPlano& it = p.itens[size_t(k)];
        TDetCollectionItem& det = nfe.Det.Add();
        TProd& pr = det.Prod;
        pr.nItem = k + 1;
        pr.cProd = QString::fromStdString(it.cProd);
        pr.cEAN = QStringLiteral("SEM GTIN");
        pr.xProd = QString::fromStdString(it.xProd);
        pr.NCM = QStringLiteral("19059090");
        pr.CFOP = QStringLiteral("6102");
        pr.uCom = QStringLiteral("UN");
        pr.qCom = Money::fromRaw(it.qCom);
        // The unit price is a double in the model, unlike the Money amounts around it: 15000000000
        // becomes 1.5. The writer's text for it must still match the ten decimals the floor works
        // out from the integer.
        pr.vUnCom = double(it.vUnCom) / 1e10;
        pr.vProd = centavos(it.vProd);
        pr.cEANTrib = QStringLiteral("SEM GTIN");
        pr.uTrib = QStringLiteral("UN");
        pr.qTrib = pr.qCom;
        pr.vUnTrib = pr.vUnCom;
        pr.IndTot = itSomaTotalNFe;
        TICMS& c = det.Imposto.ICMS;
        c.orig = oeNacional;
        c.CST = cst00;
        c.modBC = dbiValorOperacao;
        c.vBC = pr.vProd;
        c.pICMS = Money::fromRaw(PICMS);
        c.vICMS = centavos(it.vICMS);
        det.Imposto.PIS.CST = pis01;
        det.Imposto.PIS.vBC = pr.vProd;
        det.Imposto.PIS.pPIS = Money::fromRaw(PPIS);
        det.Imposto.PIS.vPIS = centavos(it.vPIS);
        det.Imposto.COFINS.CST = cof01;
        det.Imposto.COFINS.vBC = pr.vProd;
        det.Imposto.COFINS.pCOFINS = Money::fromRaw(PCOFINS);
        det.Imposto.COFINS.vCOFINS = centavos(it.vCOFINS);
    }
    TICMSTot& t = nfe.Total.ICMSTot;
    // Every item is taxed on its full value, so the tax base equals the sum of the goods. With no
    // freight, discount or other charge, vNF and the payment are that same sum.
    t.vBC = centavos(p.vProd);
    t.vICMS = centavos(p.vICMS);
    t.vProd = centavos(p.vProd);
    t.vPIS = centavos(p.vPIS);
    t.vCOFINS = centavos(p.vCOFINS);
    t.vNF = centavos(p.vProd);
    nfe.Transp.modFrete = mfSemFrete;
    TpagCollectionItem& pg = nfe.pag.Add();
    pg.tPag = fpDinheiro;
    pg.vPag = centavos(p.vProd);
}

// ==== The floor

struct Escritor {
    // Created at the top of escrevePiso and freed at its end; the struct has no destructor that
    // would do it.
    xmlTextWriterPtr w;
    // Shared by all the number methods, so it holds just the latest value. That is enough because
    // libxml2 takes the text during the call, before the next number overwrites it.
    char buf[64];

    void abre(const char* tag) { xmlTextWriterStartElement(w, BAD_CAST tag); }
    // Takes no name: it closes the element opened last, so one call too many or too few shifts the
    // nesting of all that follows.
    void fecha() { xmlTextWriterEndElement(w); }
    void texto(const char* tag, const char* v) { xmlTextWriterWriteElement(w, BAD_CAST tag, BAD_CAST v); }
    void texto(const char* tag, const std::string& v) { texto(tag, v.c_str()); }
    void inteiro(const char* tag, long long v, int largura = 0)
    {
        // A largura of 0 asks for no padding, while 8 fills with zeros on the left, so the postal
        // code 1001000 is written as 01001000.
        snprintf(buf, sizeof buf, "%0*lld", largura, v);
        texto(tag, buf);
    }
    void dinheiro(const char* tag, int64_t cents)
    {
        // The two-digit remainder keeps the zero of small amounts: 150 gives 1.50 and 5 gives
        // 0.05. Cents must not be negative, or the remainder would bring a second minus sign.
        snprintf(buf, sizeof buf, "%lld.%02lld", (long long)(cents / 100), (long long)(cents % 100));
        texto(tag, buf);
    }
    void decimal(const char* tag, int64_t raw, int casas)
    {
        // casas sets both the divisor and the digits after the point: 16500 with 4 gives quotient
        // 1 and remainder 6500, written 1.6500. Ten decimals need a divisor of 10000000000, which
        // is why escala has 64 bits.
        long long escala = 1;
        for (int i = 0; i < casas; ++i)
            escala *= 10;
        snprintf(buf, sizeof buf, "%lld.%0*lld", (long long)(raw / escala), casas, (long long)(raw % escala));
        texto(tag, buf);
    }
};

void escrevePiso(xmlBufferPtr saida, const NotaPlana& p)
{
    // One buffer serves all the notes and the text writer appends to it, so without this each note
    // would follow the one before.
    xmlBufferEmpty(saida);
    Escritor e{xmlNewTextWriterMemory(saida, 0), {}};
    e.abre("NFe");
    xmlTextWriterWriteAttribute(e.w, BAD_CAST "xmlns", BAD_CAST "http://www.portalfiscal.inf.br/nfe");
    e.abre("infNFe");
    xmlTextWriterWriteAttribute(e.w, BAD_CAST "versao", BAD_CAST "4.00");
    xmlTextWriterWriteAttribute(e.w, BAD_CAST "Id", BAD_CAST p.id.c_str());
    e.abre("ide");
    e.inteiro("cUF", 35);
    e.inteiro("cNF", p.cNF, 8);
    e.texto("natOp", "VENDA DE MERCADORIA");
    e.inteiro("mod", 55);
    e.inteiro("serie", 1);
    e.inteiro("nNF", p.nNF);
    e.texto("dhEmi", "2018-03-25T13:05:09-03:00");
    e.texto("dhSaiEnt", "2018-03-25T13:05:09-03:00");
    e.texto("tpNF", "1");
    e.texto("idDest", "2");
    e.inteiro("cMunFG", 3550308);
    e.texto("tpImp", "1");
    e.texto("tpEmis", "1");
    e.inteiro("cDV", p.cDV);
    e.texto("tpAmb", "1");
    e.texto("finNFe", "1");
    e.texto("indFinal", "1");
    e.texto("indPres", "1");
    e.texto("procEmi", "0");
    e.texto("verProc", "Korva 1.0");
    e.fecha();
    e.abre("emit");
    e.texto("CNPJ", "11222333000181");
    e.texto("xNome", "BUFFET ALEGRIA LTDA");
    e.texto("xFant", "BUFFET ALEGRIA");
    e.abre("enderEmit");
    e.texto("xLgr", "RUA DAS FLORES");
    e.texto("nro", "100");
    e.texto("xBairro", "CENTRO");
    e.inteiro("cMun", 3550308);
    e.texto("xMun", "SAO PAULO");
    e.texto("UF", "SP");
    e.inteiro("CEP", 1001000, 8);
    // preencheModelo sets no country code for the issuer, so the match here rests on the writer
    // giving 1058 by itself.
    e.inteiro("cPais", 1058);
    e.texto("xPais", "BRASIL");
    e.texto("fone", "1133334444");
    e.fecha();
    e.texto("IE", "111222333444");
    e.texto("CRT", "3");
    e.fecha();
    e.abre("dest");
    e.texto("CPF", "52998224725");
    e.texto("xNome", "MARIA DA SILVA");
    e.abre("enderDest");
    e.texto("xLgr", "AVENIDA RIO BRANCO");
    e.texto("nro", "700");
    e.texto("xBairro", "CENTRO");
    e.inteiro("cMun", 3304557);
    e.texto("xMun", "RIO DE JANEIRO");
    e.texto("UF", "RJ");
    e.inteiro("CEP", 20040002, 8);
    e.inteiro("cPais", 1058);
    e.texto("xPais", "BRASIL");
    e.fecha();
    e.texto("indIEDest", "9");
    e.texto("email", "maria@example.com");
    e.fecha();
    for (size_t k = 0; k < p.itens.size(); ++k) {
        const ItemPlano& it = p.itens[k];
        e.abre("det");
        snprintf(e.buf, sizeof e.buf, "%zu", k + 1);
        xmlTextWriterWriteAttribute(e.w, BAD_CAST "nItem", BAD_CAST e.buf);
        e.abre("prod");
        e.texto("cProd", it.cProd);
        e.texto("cEAN", "SEM GTIN");
        e.texto("xProd", it.xProd);
        e.texto("NCM", "19059090");
        e.texto("CFOP", "6102");
        e.texto("uCom", "UN");
        e.decimal("qCom", it.qCom, 4);
        e.decimal("vUnCom", it.vUnCom, 10);
        e.dinheiro("vProd", it.vProd);
        e.texto("cEANTrib", "SEM GTIN");
        e.texto("uTrib", "UN");
        e.decimal("qTrib", it.qCom, 4);
        e.decimal("vUnTrib", it.vUnCom, 10);
        e.texto("indTot", "1");
        e.fecha();
        e.abre("imposto");
        e.abre("ICMS");
        e.abre("ICMS00");
        e.texto("orig", "0");
        e.texto("CST", "00");
        e.texto("modBC", "3");
        e.dinheiro("vBC", it.vProd);
        e.decimal("pICMS", PICMS, 4);
        e.dinheiro("vICMS", it.vICMS);
        e.fecha();
        e.fecha();
        e.abre("PIS");
        e.abre("PISAliq");
        e.texto("CST", "01");
        e.dinheiro("vBC", it.vProd);
        e.decimal("pPIS", PPIS, 4);
        e.dinheiro("vPIS", it.vPIS);
        e.fecha();
        e.fecha();
        e.abre("COFINS");
        e.abre("COFINSAliq");
        e.texto("CST", "01");
        e.dinheiro("vBC", it.vProd);
        e.decimal("pCOFINS", PCOFINS, 4);
        e.dinheiro("vCOFINS", it.vCOFINS);
        // These four calls close COFINSAliq, COFINS, imposto and det, in that order.
        e.fecha();
        e.fecha();
        e.fecha();
        e.fecha();
    }
    e.abre("total");
    e.abre("ICMSTot");
    // valores and nomes are read in step, so position is all that ties a number to its tag: 0, 8
    // and 18 carry the goods sum as vBC, vProd and vNF, and 1, 15 and 16 the taxes. The zeros are
    // written out as 0.00. A new total needs an entry at the same place in both arrays and a
    // higher loop limit.
    const int64_t valores[] = {p.vProd, p.vICMS, 0, 0, 0, 0, 0, 0, p.vProd, 0, 0, 0, 0, 0, 0, p.vPIS, p.vCOFINS, 0, p.vProd};
    const char* const nomes[] = {"vBC",  "vICMS", "vICMSDeson", "vFCP", "vBCST", "vST",      "vFCPST",
                                 "vFCPSTRet", "vProd", "vFrete", "vSeg", "vDesc", "vII", "vIPI",
                                 "vIPIDevol", "vPIS", "vCOFINS", "vOutro", "vNF"};
    for (int k = 0; k < 19; ++k)
        e.dinheiro(nomes[k], valores[k]);
    e.fecha();
    e.fecha();
    e.abre("transp");
    e.texto("modFrete", "9");
    e.fecha();
    e.abre("pag");
    e.abre("detPag");
    e.texto("tPag", "01");
    e.dinheiro("vPag", p.vProd);
    e.fecha();
    e.fecha();
    e.fecha();
    e.fecha();
    // Freeing the writer also flushes what it still holds into saida, so the buffer may be read
    // only after this.
    xmlFreeTextWriter(e.w);
}

}  // namespace

int main(int argc, char** argv)
{
    const QString destino = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QDir::temp().filePath(QStringLiteral("korva-nfe-1000x50.xml"));
    // The offsets of the issuer's state as the program's settings give them.
    TimeZoneConf().SetModoDeteccao(tzManual);
    TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
    std::vector<NotaPlana> planas;
    std::vector<TNFe*> modelos;
    std::vector<TNFeW*> escritores;
    for (int n = 0; n < NumNotas; ++n) {
        planas.push_back(montaPlana(n));
        // The writer works on this very object: GerarXml leaves the Id and check digit in it,
        // where main reads them. The model therefore has to stay in place for as long as its
        // writer is used.
        TNFe* nfe = new TNFe;
        preencheModelo(*nfe, planas.back());
        modelos.push_back(nfe);
        escritores.push_back(new TNFeW(*nfe));
    }

    // One pass of the writer first: the Ids and check digits the floor writes as values, and
    // the texts to compare and save.
    std::vector<QString> textos;
    for (int n = 0; n < NumNotas; ++n) {
        if (!escritores[size_t(n)]->GerarXml()) {
            fprintf(stderr, "note %d: %s\n", n, qPrintable(escritores[size_t(n)]->Gerador.ListaDeAlertas.join(u'\n')));
            return 1;
        }
        planas[size_t(n)].id = modelos[size_t(n)]->infNFe.ID.toStdString();
        planas[size_t(n)].cDV = modelos[size_t(n)]->Ide.cDV;
        textos.push_back(escritores[size_t(n)]->Gerador.ArquivoFormatoXML);
    }
    xmlBufferPtr buffer = xmlBufferCreate();
    for (int n = 0; n < NumNotas; ++n) {
        escrevePiso(buffer, planas[size_t(n)]);
        // The content pointer belongs to the buffer, which the next note empties, so the text is
        // copied into a QString first.
        const QString piso = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
        if (piso.trimmed() != textos[size_t(n)]) {
            const QString& t = textos[size_t(n)];
            qsizetype d = 0;
            // Walks to the first character that differs, so the message can show 300 characters
            // starting up to 100 before it. A difference at 250 prints from 150 on.
            while (d < t.size() && d < piso.size() && t.at(d) == piso.at(d))
                ++d;
            fprintf(stderr, "note %d: the floor's text differs from the writer's at %lld\nwriter: %s\nfloor:  %s\n", n,
                    (long long)d, qPrintable(t.mid(std::max<qsizetype>(0, d - 100), 300)),
                    qPrintable(piso.mid(std::max<qsizetype>(0, d - 100), 300)));
            return 1;
        }
    }

    // Rounds taken in turn, the best of each kept, so that a busy machine weighs on both alike.
    const int rodadas = 7;
    // Starts far above any real time, so the first round always replaces it.
    double tempoEscritor = 1e18, tempoPiso = 1e18;
    size_t bytes = 0;
    for (int r = 0; r < rodadas; ++r) {
        // Models and writers were built earlier, so the time covers GerarXml alone.
        tempoEscritor = std::min(tempoEscritor, MelhorTempoMs(1, [&] {
                                     for (TNFeW* w : escritores)
                                         w->GerarXml();
                                 }));
        tempoPiso = std::min(tempoPiso, MelhorTempoMs(1, [&] {
                                 for (const NotaPlana& p : planas) {
                                     escrevePiso(buffer, p);
                                     bytes += size_t(xmlBufferLength(buffer));
                                 }
                             }));
    }
    xmlBufferFree(buffer);

    printf("notes: %d of %d items, %lld bytes each on average\n", NumNotas, NumItens,
           (long long)(textos.front().toUtf8().size()));
    printf("GerarXml                  %8.1f notes/s (%.1f ms)\n", NumNotas * 1000.0 / tempoEscritor, tempoEscritor);
    printf("libxml2 text writer floor %8.1f notes/s (%.1f ms)\n", NumNotas * 1000.0 / tempoPiso, tempoPiso);
    // Time over time, so above 1 the writer is slower than the floor: 200 ms against 100 ms gives
    // 2.00, or 5000 notes/s against 10000.
    printf("ratio GerarXml / floor    %8.2f (target <= 2)\n", tempoEscritor / tempoPiso);
    LinhaDaRazao("GerarXml / floor", tempoEscritor / tempoPiso, 2);

    QFile arquivo(destino);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fprintf(stderr, "cannot write %s\n", qPrintable(destino));
        return 1;
    }
    for (const QString& t : textos) {
        arquivo.write(t.toUtf8());
        arquivo.write("\n");
    }
    printf("texts saved to %s\n", qPrintable(destino));
    // Writers go before the models they work on.
    for (TNFeW* w : escritores)
        delete w;
    for (TNFe* n : modelos)
        delete n;
    return 0;
}
