// The CF-e XML writer and reader on one sale of 500 items (the most a CF-e may hold), in the
// full form a signed CF-e has.
//
// Writer: TCFe::GerarXML against a floor that writes the same element tree with libxml2's
// text writer into a memory buffer, every value formatted by snprintf from plain structures;
// the floor's text is checked equal to the writer's, so both do the same work.
// Reader: TCFe::SetXMLString (decoding and the reader) into a fresh model against a floor
// that parses the text with libxml2, walks the tree and converts the same fields (texts,
// integers, exact amounts, unit prices) into plain structures.
//
// Each item: a Simples Nacional product (CSOSN 102, PIS and COFINS 49).
#include <QByteArray>
#include <cstdio>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>
#include <string>
#include <vector>

#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include "sat/CFe.h"

namespace {

// Times an XML writer and reader against hand-written libxml2 counterparts on one made-up sale.
// The plain items are generated once and feed both the model and the plain writer, so the two
// texts can be compared byte for byte. That comparison must pass before any timing, and the text
// it approves is the input of both readers. The fixed header values appear twice, once in the
// filling of the model and once in the plain writer, and must be changed together.
constexpr int NumItens = 500;

// Quantities and money are whole numbers in fixed scales, so this side does its sums without
// rounding.
struct ItemPlano {
    int nItem;
    std::string cProd, xProd;
    int64_t qCom;    // 4 decimals
    int64_t vUnCom;  // cents
    int64_t vProd;   // cents
    int64_t vTrib;   // cents
};

// Derives each item from its index alone, so every run has the same sale. Index 7 gives item 8,
// code P1007, quantity 3.0000, unit price 150 + 91 = 241 cents, total 723 cents and tax 103 cents.
std::vector<ItemPlano> itensPlanos()
{
    std::vector<ItemPlano> v;
    for (int i = 0; i < NumItens; ++i) {
        ItemPlano p;
        p.nItem = i + 1;
        p.cProd = "P" + std::to_string(1000 + i);
        p.xProd = "PRODUTO DE FESTA NUMERO " + std::to_string(i + 1);
        p.qCom = int64_t(1 + i % 5) * 10000;
        p.vUnCom = 150 + (i % 97) * 13;
        // Uses the whole quantity, not the scaled one in qCom, so the product is exact in cents.
        p.vProd = p.vUnCom * (1 + i % 5);
        // Integer division drops the fraction: 723 / 7 gives 103.
        p.vTrib = p.vProd / 7;
        v.push_back(p);
    }
    return v;
}

// Raw Money counts ten-thousandths, so cents are multiplied by 100: 241 cents become 24100, which
// is 2.41.
Money centavos(int64_t c)
{
    return Money::fromRaw(c * 100);
}

// Fills the model with the values that escreveChao writes out as literals. Some elements written
// there, such as tpAmb, cRegTrib, indRegra and cMP, are not set here, so the model has to supply
// them itself for the texts to agree.
void preencheVenda(TCFe& c, const std::vector<ItemPlano>& itens)
{
    using namespace CFe;
    c.infCFe.versao = 0.07;
    c.infCFe.versaoDadosEnt = 0.07;
    // Written with six digits, as 010000 in the plain writer's attribute.
    c.infCFe.versaoSB = 10000;
    c.infCFe.ID = QStringLiteral("35150811222333000181599000040190001681234561");
    c.ide.cUF = 35;
    c.ide.cNF = 123456;
    c.ide.modelo = 59;
    c.ide.nserieSAT = 900004019;
    c.ide.nCFe = 168;
    // One moment in the model becomes two elements in the text, 20150811 and 134512.
    c.ide.dhEmi = TDateTime(QDate(2015, 8, 11), QTime(13, 45, 12));
    c.ide.cDV = 1;
    c.ide.CNPJ = QStringLiteral("11222333000181");
    c.ide.signAC = QStringLiteral("SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT");
    c.ide.numeroCaixa = 1;
    c.Emit.CNPJ = QStringLiteral("12345678000195");
    c.Emit.xNome = QStringLiteral("BUFFET ALEGRIA LTDA");
    c.Emit.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    c.Emit.EnderEmit.nro = QStringLiteral("100");
    c.Emit.EnderEmit.xBairro = QStringLiteral("CENTRO");
    c.Emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    // As a number the postal code loses its leading zero; the plain writer restores it by padding
    // to eight digits, 01001000.
    c.Emit.EnderEmit.CEP = 1001000;
    c.Emit.IE = QStringLiteral("111111111111");
    int64_t total = 0;
    for (const ItemPlano& p : itens) {
        TDetCollectionItem& d = c.Det.Add();
        d.nItem = p.nItem;
        d.Prod.cProd = QString::fromStdString(p.cProd);
        d.Prod.cEAN = QStringLiteral("7891234567895");
        d.Prod.xProd = QString::fromStdString(p.xProd);
        d.Prod.NCM = QStringLiteral("22021000");
        d.Prod.CFOP = QStringLiteral("5102");
        d.Prod.uCom = QStringLiteral("UN");
        d.Prod.qCom = Money::fromRaw(p.qCom);
        // The unit price is a double in the model, unlike the other amounts, which are exact.
        d.Prod.vUnCom = double(p.vUnCom) / 100;
        d.Prod.vProd = centavos(p.vProd);
        // Equal to vProd, as the items have no discount or surcharge.
        d.Prod.vItem = centavos(p.vProd);
        d.Imposto.vItem12741 = centavos(p.vTrib);
        d.Imposto.ICMS.CSOSN = csosn102;
        d.Imposto.PIS.CST = pis49;
        d.Imposto.COFINS.CST = cof49;
        total += p.vProd;
    }
    c.Total.ICMSTot.vProd = centavos(total);
    c.Total.vCFe = centavos(total);
    // A single payment of the whole total, which agrees with the zero change written in vTroco.
    c.Pagto.Add().vMP = centavos(total);
}

// ---- The writer's floor ----

struct Escritor {
    // Created and freed by escreveChao; this struct only uses it.
    xmlTextWriterPtr w;
    // Scratch space for one formatted value, overwritten by the next number. It is also used
    // directly for the item number attribute.
    char buf[64];
    void abre(const char* tag) { xmlTextWriterStartElement(w, BAD_CAST tag); }
    // Closes the innermost open element without naming it, so every abre needs its own fecha in
    // the right order.
    void fecha() { xmlTextWriterEndElement(w); }
    void texto(const char* tag, const char* v) { xmlTextWriterWriteElement(w, BAD_CAST tag, BAD_CAST v); }
    // Pads with zeros to the given width: 168 at width 6 gives 000168. A longer number is written
    // whole, not cut.
    void inteiro(const char* tag, long long v, int largura)
    {
        snprintf(buf, sizeof buf, "%0*lld", largura, v);
        texto(tag, buf);
    }
    // Splits a scaled integer into whole and fraction and pads the fraction: 205 with 2 places
    // gives 2.05, and 30000 with 4 gives 3.0000. The value must not be negative, since the
    // remainder would carry a sign of its own, and casas must be 2 or 4 to match the scale.
    void decimal(const char* tag, int64_t v, int casas)
    {
        const int64_t escala = casas == 2 ? 100 : 10000;
        snprintf(buf, sizeof buf, "%lld.%0*lld", (long long)(v / escala), casas, (long long)(v % escala));
        texto(tag, buf);
    }
};

// Writes the whole sale in document order and returns it as a string. The element order must be
// exactly the model writer's, because main compares the texts byte by byte.
std::string escreveChao(const std::vector<ItemPlano>& itens)
{
    xmlBufferPtr b = xmlBufferCreate();
    Escritor e{xmlNewTextWriterMemory(b, 0), {}};
    xmlTextWriterStartDocument(e.w, "1.0", "UTF-8", nullptr);
    e.abre("CFe");
    e.abre("infCFe");
    xmlTextWriterWriteAttribute(e.w, BAD_CAST "versao", BAD_CAST "0.07");
    xmlTextWriterWriteAttribute(e.w, BAD_CAST "versaoDadosEnt", BAD_CAST "0.07");
    xmlTextWriterWriteAttribute(e.w, BAD_CAST "versaoSB", BAD_CAST "010000");
    xmlTextWriterWriteAttribute(e.w, BAD_CAST "Id", BAD_CAST "35150811222333000181599000040190001681234561");
    e.abre("ide");
    e.inteiro("cUF", 35, 2);
    e.inteiro("cNF", 123456, 6);
    e.inteiro("mod", 59, 2);
    e.inteiro("nserieSAT", 900004019, 9);
    e.inteiro("nCFe", 168, 6);
    e.texto("dEmi", "20150811");
    e.texto("hEmi", "134512");
    e.inteiro("cDV", 1, 1);
    e.texto("tpAmb", "2");
    e.texto("CNPJ", "11222333000181");
    e.texto("signAC", "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT");
    e.inteiro("numeroCaixa", 1, 3);
    e.fecha();
    e.abre("emit");
    e.texto("CNPJ", "12345678000195");
    e.texto("xNome", "BUFFET ALEGRIA LTDA");
    e.abre("enderEmit");
    e.texto("xLgr", "RUA DAS FLORES");
    e.texto("nro", "100");
    e.texto("xBairro", "CENTRO");
    e.texto("xMun", "SAO PAULO");
    e.inteiro("CEP", 1001000, 8);
    e.fecha();
    e.texto("IE", "111111111111");
    e.texto("cRegTrib", "1");
    e.texto("indRatISSQN", "S");
    e.fecha();
    e.abre("dest");
    // Whichever form the empty element takes, main brings it to a separate opening and closing tag
    // before comparing.
    xmlTextWriterWriteString(e.w, BAD_CAST "");
    e.fecha();
    int64_t total = 0;
    for (const ItemPlano& p : itens) {
        e.abre("det");
        snprintf(e.buf, sizeof e.buf, "%d", p.nItem);
        xmlTextWriterWriteAttribute(e.w, BAD_CAST "nItem", BAD_CAST e.buf);
        e.abre("prod");
        e.texto("cProd", p.cProd.c_str());
        e.texto("cEAN", "7891234567895");
        e.texto("xProd", p.xProd.c_str());
        e.texto("NCM", "22021000");
        e.texto("CFOP", "5102");
        e.texto("uCom", "UN");
        e.decimal("qCom", p.qCom, 4);
        // Two places are enough here because the unit prices are whole cents.
        e.decimal("vUnCom", p.vUnCom, 2);
        e.decimal("vProd", p.vProd, 2);
        e.texto("indRegra", "A");
        e.decimal("vItem", p.vProd, 2);
        e.fecha();
        e.abre("imposto");
        e.decimal("vItem12741", p.vTrib, 2);
        e.abre("ICMS");
        e.abre("ICMSSN102");
        e.texto("Orig", "0");
        e.texto("CSOSN", "102");
        e.fecha();
        e.fecha();
        e.abre("PIS");
        e.abre("PISSN");
        e.texto("CST", "49");
        e.fecha();
        e.fecha();
        e.abre("COFINS");
        e.abre("COFINSSN");
        e.texto("CST", "49");
        // These four calls close COFINSSN, COFINS, imposto and det, in that order.
        e.fecha();
        e.fecha();
        e.fecha();
        e.fecha();
        total += p.vProd;
    }
    e.abre("total");
    e.abre("ICMSTot");
    // The array fixes the order of the totals. Only vProd carries a value; the rest are written as
    // 0.00, since the sale sets none of them.
    const char* zeros[] = {"vICMS", "vProd", "vDesc", "vPIS", "vCOFINS", "vPISST", "vCOFINSST", "vOutro"};
    for (const char* t : zeros) e.decimal(t, std::strcmp(t, "vProd") == 0 ? total : 0, 2);
    e.fecha();
    e.decimal("vCFe", total, 2);
    e.decimal("vCFeLei12741", 0, 2);
    e.fecha();
    e.abre("pgto");
    e.abre("MP");
    e.texto("cMP", "01");
    e.decimal("vMP", total, 2);
    e.fecha();
    e.decimal("vTroco", 0, 2);
    // Closes pgto, then infCFe, then the root element.
    e.fecha();
    e.fecha();
    e.fecha();
    xmlTextWriterEndDocument(e.w);
    // The writer is ended and freed before the buffer is read, so that all the text has reached
    // it, and the buffer is freed only after the copy into s.
    xmlFreeTextWriter(e.w);
    std::string s(reinterpret_cast<const char*>(xmlBufferContent(b)), size_t(xmlBufferLength(b)));
    xmlBufferFree(b);
    return s;
}

// libxml2 writes <?xml ...?> with a line break and empty elements as <dest></dest>; the
// builder puts the element right after the declaration.
std::string semQuebras(std::string s)
{
    // Drops every line feed, wherever it stands. That is harmless here because no value of the
    // sale contains one.
    std::string r;
    for (char ch : s)
        if (ch != '\n') r += ch;
    return r;
}

// ---- The reader's floor ----

struct ItemLido {
    // Text fields are copies, so an item outlives the parsed document. The integer amounts are in
    // ten-thousandths, as valor4 returns them.
    int nItem = 0;
    std::string cProd, cEAN, xProd, NCM, CFOP, uCom, indRegra, orig, csosn, cstPis, cstCofins;
    int64_t qCom = 0, vProd = 0, vItem = 0, vTrib = 0;
    double vUnCom = 0;
};

// Reads decimal text without going through a double: 2.41 gives 2 and 41, the fraction is filled
// up to 4100, and the result is 24100. Digits after the fourth are dropped and empty text gives 0.
// It expects only digits, one point and a leading minus.
int64_t valor4(const char* t)
{
    // The amount in ten-thousandths, exactly.
    int64_t inteiro = 0, frac = 0;
    int casas = 0;
    // The sign is kept apart because a whole part of zero cannot carry it: -0.5 must give -5000.
    bool neg = false;
    const char* p = t;
    if (*p == '-') {
        neg = true;
        ++p;
    }
    for (; *p && *p != '.'; ++p) inteiro = inteiro * 10 + (*p - '0');
    if (*p == '.')
        for (++p; *p && casas < 4; ++p, ++casas) frac = frac * 10 + (*p - '0');
    for (; casas < 4; ++casas) frac *= 10;
    const int64_t v = inteiro * 10000 + frac;
    return neg ? -v : v;
}

// Looks only at the first child, which is the text in a simple element; an element with no child
// gives empty text. The pointer belongs to the document, so callers copy or convert it before the
// document is freed.
const char* conteudo(xmlNodePtr n)
{
    return n->children && n->children->content ? reinterpret_cast<const char*>(n->children->content) : "";
}

// Walks the tree once and appends the items to the vector without clearing it, so the caller
// passes an empty one. The text must be well formed.
void lePlano(const QByteArray& texto, std::vector<ItemLido>& itens, std::string& emitente, int64_t& total)
{
    xmlDocPtr doc = xmlReadMemory(texto.constData(), int(texto.size()), "cfe.xml", "UTF-8", XML_PARSE_NONET);
    // Takes the root's first child as infCFe, which holds because the text has no white space
    // between the elements.
    xmlNodePtr inf = xmlDocGetRootElement(doc)->children;
    for (xmlNodePtr g = inf->children; g; g = g->next) {
        if (g->type != XML_ELEMENT_NODE) continue;
        const char* nome = reinterpret_cast<const char*>(g->name);
        if (std::strcmp(nome, "emit") == 0) {
            for (xmlNodePtr f = g->children; f; f = f->next)
                if (std::strcmp(reinterpret_cast<const char*>(f->name), "xNome") == 0) emitente = conteudo(f);
        } else if (std::strcmp(nome, "det") == 0) {
            ItemLido it;
            // xmlGetProp returns an allocated copy, which has to be released with xmlFree once the
            // number is read.
            xmlChar* n = xmlGetProp(g, BAD_CAST "nItem");
            it.nItem = std::atoi(reinterpret_cast<const char*>(n));
            xmlFree(n);
            for (xmlNodePtr s = g->children; s; s = s->next) {
                const char* sn = reinterpret_cast<const char*>(s->name);
                if (std::strcmp(sn, "prod") == 0) {
                    for (xmlNodePtr f = s->children; f; f = f->next) {
                        const char* fn = reinterpret_cast<const char*>(f->name);
                        const char* v = conteudo(f);
                        if (!std::strcmp(fn, "cProd")) it.cProd = v;
                        else if (!std::strcmp(fn, "cEAN")) it.cEAN = v;
                        else if (!std::strcmp(fn, "xProd")) it.xProd = v;
                        else if (!std::strcmp(fn, "NCM")) it.NCM = v;
                        else if (!std::strcmp(fn, "CFOP")) it.CFOP = v;
                        else if (!std::strcmp(fn, "uCom")) it.uCom = v;
                        else if (!std::strcmp(fn, "qCom")) it.qCom = valor4(v);
                        else if (!std::strcmp(fn, "vUnCom")) it.vUnCom = std::atof(v);
                        else if (!std::strcmp(fn, "vProd")) it.vProd = valor4(v);
                        else if (!std::strcmp(fn, "indRegra")) it.indRegra = v;
                        else if (!std::strcmp(fn, "vItem")) it.vItem = valor4(v);
                    }
                } else if (std::strcmp(sn, "imposto") == 0) {
                    for (xmlNodePtr t = s->children; t; t = t->next) {
                        const char* tn = reinterpret_cast<const char*>(t->name);
                        // This element holds its value directly, while the other children of
                        // imposto are groups, so it is handled before the descent.
                        if (!std::strcmp(tn, "vItem12741")) {
                            it.vTrib = valor4(conteudo(t));
                            continue;
                        }
                        // Goes down two levels, from the tax to its regime group and on to the
                        // fields, so the regime's name (ICMSSN102, PISSN) does not matter.
                        for (xmlNodePtr in = t->children; in; in = in->next)
                            for (xmlNodePtr f = in->children; f; f = f->next) {
                                const char* fn = reinterpret_cast<const char*>(f->name);
                                // PIS and COFINS both name their field CST, so the name of the
                                // outer tax decides where the value goes. ICMS does not interfere
                                // because it carries CSOSN in this sale.
                                if (!std::strcmp(fn, "Orig")) it.orig = conteudo(f);
                                else if (!std::strcmp(fn, "CSOSN")) it.csosn = conteudo(f);
                                else if (!std::strcmp(fn, "CST"))
                                    (std::strcmp(tn, "PIS") == 0 ? it.cstPis : it.cstCofins) = conteudo(f);
                            }
                    }
                }
            }
            itens.push_back(std::move(it));
        } else if (std::strcmp(nome, "total") == 0) {
            // Only direct children are looked at, so the amounts inside ICMSTot are passed over.
            for (xmlNodePtr f = g->children; f; f = f->next)
                if (std::strcmp(reinterpret_cast<const char*>(f->name), "vCFe") == 0) total = valor4(conteudo(f));
        }
    }
    xmlFreeDoc(doc);
}

}  // namespace

// Checks first and measures afterwards: the sale must raise no alerts and both writers must agree,
// otherwise the program ends with 1 and prints no ratio.
int main()
{
    const std::vector<ItemPlano> itens = itensPlanos();
    TCFe venda;
    preencheVenda(venda, itens);
    const QByteArray texto = venda.GerarXML(false);
    if (!venda.Alertas().isEmpty()) {
        fprintf(stderr, "the sale has alerts: %s\n", qPrintable(venda.Alertas().join(u'\n')));
        return 1;
    }
    // The clean-up of the text happens here, outside the timed runs, so it does not count against
    // the plain writer.
    std::string chao = semQuebras(escreveChao(itens));
    // libxml2 writes an empty element as <dest/>; the builder as <dest></dest>.
    const std::string vazio = "<dest></dest>";
    const size_t p = chao.find("<dest/>");
    if (p != std::string::npos) chao.replace(p, 7, vazio);
    if (chao != texto.toStdString()) {
        // Finds the first byte that differs, so that the message can show up to 120 bytes of each
        // text from that point.
        size_t i = 0;
        while (i < chao.size() && i < size_t(texto.size()) && chao[i] == texto[qsizetype(i)]) ++i;
        fprintf(stderr, "the floor's text differs from the writer's at %zu\nwriter: %s\nfloor:  %s\n", i,
                texto.mid(qsizetype(i), 120).constData(), chao.substr(i, 120).c_str());
        return 1;
    }

    const int rodadas = 20;
    const double escritor = MelhorTempoMs(rodadas, [&] { venda.GerarXML(false); });
    // Times the plain writer alone; the items were generated before and are shared by all rounds.
    const double escritorChao = MelhorTempoMs(rodadas, [&] { escreveChao(itens); });

    const double leitor = MelhorTempoMs(rodadas, [&] {
        TCFe c;
        c.SetXMLString(texto);
        // A reader that lost items would look fast, so a wrong count aborts the run.
        if (c.Det.Count() != NumItens) std::abort();
    });
    const double leitorChao = MelhorTempoMs(rodadas, [&] {
        // The containers are created inside the timed code, so their allocation counts as it does
        // for the model, and each round starts empty.
        std::vector<ItemLido> lidos;
        std::string emitente;
        int64_t total = 0;
        lePlano(texto, lidos, emitente, total);
        if (lidos.size() != size_t(NumItens)) std::abort();
    });

    printf("CF-e of %d items, %lld bytes\n", NumItens, (long long)texto.size());
    printf("writer: %.2f ms, floor (libxml2 text writer): %.2f ms, ratio %.2f (target <= 2)\n", escritor, escritorChao,
           escritor / escritorChao);
    // The limits passed here, 2 for the writer and 3 for the reader below, repeat the targets in
    // the printed lines and must be changed with them.
    LinhaDaRazao("writer", escritor / escritorChao, 2);
    printf("reader: %.2f ms, floor (libxml2 parse and walk): %.2f ms, ratio %.2f (target <= 3)\n", leitor, leitorChao,
           leitor / leitorChao);
    LinhaDaRazao("reader", leitor / leitorChao, 3);
    return 0;
}
