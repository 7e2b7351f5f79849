// The NF-e XML reader: 1,000 notes of 50 items, written by the writer, each read into a fresh
// model (SetXMLString: the libxml2 gate, then the reader), in notes per second; against a
// floor that parses each text with libxml2, walks the tree and converts the same fields
// (texts, integers, exact amounts, unit prices) into plain structures. Prints the ratio.
#include <QHash>
#include <cstdio>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <vector>

#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include "nfe/model/DocumentoNFe.h"
#include "nfe/model/NFeW.h"
#include "platform/DateTime.h"

namespace {

// Prepares all the texts before any clock starts: preencheNota fills a model, TNFeW writes it and
// comTotal adds the totals if they are absent. The reader then turns each text into a new TNFe,
// while the floor parses it with libxml2 and lets percorre walk the tree, handing each leaf to
// converte, which finds the field's type and slot in the campos table. Both sides add to sumidouro
// a number taken from the last item, so the whole note has to be read.
constexpr int NumNotas = 1000;
constexpr int NumItens = 50;

// Fields such as tpEmis, tpAmb and procEmi are not set and keep the model's initial values. Only
// numero changes between notes, in cNF and nNF; the items are the same in each.
void preencheNota(TNFe& n, int numero)
{
    n.infNFe.SetVersao(4.00);
    TIde& i = n.Ide;
    i.cUF = 35;
    i.cNF = 10000000 + numero;
    i.natOp = QStringLiteral("VENDA DE MERCADORIA");
    i.modelo = 55;
    i.serie = 1;
    i.nNF = numero + 1;
    i.dEmi = EncodeDateTime(2018, 3, 25, 13, 5, 9);
    i.dSaiEnt = i.dEmi;
    i.tpNF = tnSaida;
    i.idDest = doInterna;
    i.cMunFG = 3550308;
    i.tpImp = tiRetrato;
    i.finNFe = fnNormal;
    i.indFinal = cfConsumidorFinal;
    i.indPres = pcPresencial;
    i.verProc = QStringLiteral("Korva 1.0");
    TEmit& e = n.Emit;
    e.CNPJCPF = QStringLiteral("11222333000181");
    e.xNome = QStringLiteral("BUFFET ALEGRIA LTDA");
    e.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    e.EnderEmit.nro = QStringLiteral("100");
    e.EnderEmit.xBairro = QStringLiteral("CENTRO");
    e.EnderEmit.cMun = 3550308;
    e.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    e.EnderEmit.UF = QStringLiteral("SP");
    e.EnderEmit.CEP = 1001000;
    e.IE = QStringLiteral("111222333444");
    e.CRT = crtRegimeNormal;
    TDest& d = n.Dest;
    d.CNPJCPF = QStringLiteral("52998224725");
    d.xNome = QStringLiteral("MARIA DA SILVA");
    d.EnderDest.xLgr = QStringLiteral("AVENIDA PAULISTA");
    d.EnderDest.nro = QStringLiteral("1000");
    d.EnderDest.xBairro = QStringLiteral("BELA VISTA");
    d.EnderDest.cMun = 3550308;
    d.EnderDest.xMun = QStringLiteral("SAO PAULO");
    d.EnderDest.UF = QStringLiteral("SP");
    d.EnderDest.CEP = 1311000;
    d.indIEDest = inNaoContribuinte;
    Money total;
    for (int k = 0; k < NumItens; ++k) {
        TDetCollectionItem& it = n.Det.Add();
        TProd& p = it.Prod;
        p.nItem = k + 1;
        p.cProd = QStringLiteral("PROD%1").arg(k);
        p.cEAN = QStringLiteral("SEM GTIN");
        p.xProd = QStringLiteral("PRODUTO DE FESTA NUMERO %1").arg(k);
        p.NCM = QStringLiteral("19059090");
        p.CFOP = QStringLiteral("5102");
        p.uCom = QStringLiteral("UN");
        p.qCom = Money(1 + k % 5);
        p.vUnCom = 2.5 + k;
        // The same price as vUnCom, in raw ten-thousandths, times the quantity. For k = 1 the
        // price is 3.5 and the quantity 2, so 35000 * 2 = 70000, or 7.00.
        p.vProd = Money::fromRaw((25000 + 10000LL * k) * (1 + k % 5));
        p.cEANTrib = p.cEAN;
        p.uTrib = p.uCom;
        p.qTrib = p.qCom;
        p.vUnTrib = p.vUnCom;
        p.IndTot = itSomaTotalNFe;
        TICMS& c = it.Imposto.ICMS;
        c.orig = oeNacional;
        c.CST = cst00;
        c.modBC = dbiValorOperacao;
        c.vBC = p.vProd;
        c.pICMS = Money(18);
        // Raw value times 18 over 100: 70000 gives 12600, or 1.26. With these prices and
        // quantities the result is always a whole number of cents, so the integer division loses
        // nothing.
        c.vICMS = Money::fromRaw(p.vProd.raw() * 18 / 100);
        it.Imposto.vTotTrib = c.vICMS;
        total += p.vProd;
    }
    n.Total.ICMSTot.vProd = total;
    n.Total.ICMSTot.vNF = total;
}

// The totals of a text whose writer writes none yet, after the last item.
QString comTotal(const QString& xml, const TNFe& n)
{
    if (xml.contains(QLatin1String("<total>")))
        return xml;
    QString r = xml;
    // The 6 is the length of the closing det tag, so the totals land right behind the last item.
    // The text must hold at least one item for that position to make sense.
    r.insert(r.lastIndexOf(QLatin1String("</det>")) + 6,
             QStringLiteral("<total><ICMSTot><vProd>%1</vProd><vNF>%2</vNF></ICMSTot></total>")
                 .arg(n.Total.ICMSTot.vProd.toSqlText(2), n.Total.ICMSTot.vNF.toSqlText(2)));
    return r;
}

// ==== The floor: libxml2 tree, the same fields into plain structures

enum Tipo { Texto, Inteiro, Valor, Real };
// slot is an index into the GrupoPlano array that tipo selects, so the same number may stand for
// different fields under different types.
struct Campo {
    Tipo tipo;
    int slot;
};

// One group serves the header and one each item. A tag that occurs twice within a group, such as
// xNome for issuer and recipient, shares one slot and the later value stays.
struct GrupoPlano {
    QString textos[24];
    qint64 inteiros[24] = {};
    Money valores[40];
    double reais[4] = {};
};

struct NotaPlana {
    QString id;
    GrupoPlano cabeca;
    std::vector<GrupoPlano> itens;
};

const QHash<QByteArray, Campo>& campos()
{
    // Built once, on the first call, and then shared by every lookup. Slots follow the order of
    // the names, so vProd, second in its list, is slot 1, which main reads by number; reordering
    // that list would change what main sums. The text and integer lists fill their 24 slots
    // exactly, and one more name would wrap round to slot 0. The real slots have no such wrap and
    // must stay below 4.
    static const QHash<QByteArray, Campo> c = [] {
        QHash<QByteArray, Campo> h;
        int t = 0, i = 0, v = 0, r = 0;
        for (const char* n : {"natOp", "verProc", "CNPJ", "CPF", "xNome", "xLgr", "nro", "xBairro", "xMun", "UF", "IE",
                              "cProd", "cEAN", "xProd", "NCM", "CFOP", "uCom", "cEANTrib", "uTrib", "infAdProd", "xPais",
                              "fone", "email", "xFant"})
            h.insert(n, {Texto, t++ % 24});
        for (const char* n : {"cUF", "cNF", "mod", "serie", "nNF", "tpNF", "idDest", "cMunFG", "tpImp", "tpEmis", "cDV",
                              "tpAmb", "finNFe", "indFinal", "indPres", "procEmi", "cMun", "CEP", "cPais", "indIEDest",
                              "CRT", "indTot", "orig", "CST"})
            h.insert(n, {Inteiro, i++ % 24});
        for (const char* n : {"qCom", "vProd", "qTrib", "vFrete", "vSeg", "vDesc", "vOutro", "vTotTrib", "vBC", "pICMS",
                              "vICMS", "modBC", "vNF", "vST", "vBCST", "vIPI", "vPIS", "vCOFINS", "vII", "vICMSDeson",
                              "vFCP", "vFCPST", "vFCPSTRet", "vIPIDevol"})
            h.insert(n, {Valor, v++ % 40});
        for (const char* n : {"vUnCom", "vUnTrib"})
            h.insert(n, {Real, r++});
        return h;
    }();
    return c;
}

void converte(xmlNodePtr folha, GrupoPlano& g)
{
    const auto it = campos().constFind(QByteArray(reinterpret_cast<const char*>(folha->name)));
    // Tags outside the table are passed over, which costs the floor a lookup but no conversion.
    if (it == campos().constEnd())
        return;
    // libxml2 hands back a newly allocated copy, which has to be released with xmlFree once the
    // QString has been made.
    xmlChar* c = xmlNodeGetContent(folha);
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(c)).trimmed();
    xmlFree(c);
    switch (it->tipo) {
    case Texto: g.textos[it->slot] = texto; break;
    case Inteiro: g.inteiros[it->slot] = texto.toLongLong(); break;
    case Valor: g.valores[it->slot] = Money::parse(texto); break;
    case Real: g.reais[it->slot] = texto.toDouble(); break;
    }
}

void percorre(xmlNodePtr n, NotaPlana& nota, GrupoPlano& g)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrcmp(n->name, BAD_CAST "det") == 0) {
            // From here down the values go to a new group, so an item's vProd does not overwrite
            // the header's. The reference to back() holds because no further item is added while
            // this one's children are walked.
            nota.itens.emplace_back();
            percorre(n->children, nota, nota.itens.back());
            continue;
        }
        if (xmlStrcmp(n->name, BAD_CAST "infNFe") == 0) {
            // Also an allocated copy to be freed. The element is not finished here: the code below
            // goes on into its children with the same group.
            xmlChar* id = xmlGetProp(n, BAD_CAST "Id");
            nota.id = QString::fromUtf8(reinterpret_cast<const char*>(id));
            xmlFree(id);
        }
        // A leaf has a single child, and that child is text. An empty element has no children, so
        // the recursion gets a null pointer and returns at once.
        const bool folha = n->children && n->children->type == XML_TEXT_NODE && !n->children->next;
        if (folha)
            converte(n, g);
        else
            percorre(n->children, nota, g);
    }
}

// Being volatile, it obliges the compiler to carry out each addition, so the work that leads to
// the sums cannot be dropped.
volatile qint64 sumidouro = 0;

}  // namespace

int main()
{
    std::vector<QString> textos;
    textos.reserve(NumNotas);
    for (int k = 0; k < NumNotas; ++k) {
        TNFe n;
        preencheNota(n, k);
        TNFeW w(n);
        w.GerarXml();
        textos.push_back(comTotal(w.Gerador.ArquivoFormatoXML, n));
    }
    // size() counts UTF-16 units of two bytes, and the first note stands for all of them.
    std::printf("%d notes of %d items, %.1f MB of XML\n", NumNotas, NumItens,
                double(textos.front().size()) * NumNotas * 2 / 1e6);

    const double msLeitor = MelhorTempoMs(3, [&] {
        for (const QString& t : textos) {
            TNFe n;
            n.SetXMLString(t);
            // Item 49 must exist. Its value is (25000 + 490000) * 5 = 2575000 raw, or 257.50, the
            // same amount the floor adds below.
            sumidouro += n.Det.Count() + n.Det.Items(NumItens - 1).Prod.vProd.raw();
        }
    });
    const double msPiso = MelhorTempoMs(3, [&] {
        for (const QString& t : textos) {
            // The conversion to UTF-8 is inside the measured time, since the reader also starts
            // from a QString.
            const QByteArray bytes = t.toUtf8();
            xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "nfe.xml", "UTF-8", XML_PARSE_NONET);
            NotaPlana nota;
            nota.itens.reserve(NumItens);
            percorre(xmlDocGetRootElement(doc), nota, nota.cabeca);
            // The nodes go with the document, so this waits until the walk has copied every value
            // out.
            xmlFreeDoc(doc);
            sumidouro += qint64(nota.itens.size()) + nota.itens.back().valores[1].raw();
        }
    });
    std::printf("reader (SetXMLString)        %9.1f ms  %8.1f notes/s\n", msLeitor, NumNotas * 1000.0 / msLeitor);
    std::printf("floor (libxml2 tree walk)    %9.1f ms  %8.1f notes/s\n", msPiso, NumNotas * 1000.0 / msPiso);
    std::printf("ratio reader / floor         %9.2f   (target at most 3)\n", msLeitor / msPiso);
    LinhaDaRazao("reader / floor", msLeitor / msPiso, 3);
    return 0;
}
