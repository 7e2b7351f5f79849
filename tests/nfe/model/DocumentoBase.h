// The base document of the writer's tests: one NF-e (model 55, layout 4.00, production) of
// a buffet in São Paulo to a person in Rio de Janeiro, whose identification, parties, totals,
// transport and payment write without a single alert, and the goods item the item tests add
// to it. With its item it is a whole document the layout's schema accepts. Each test varies
// it.
//
// Also the routine every writer test writes through (Escreve: the text parses, is strict
// UTF-8 without declaration, and a document written without alerts is one the schema
// accepts), and the few reading helpers the writer's tests share: a group cut out of the
// text, and the content or attribute of an element as libxml2 reads them (entities
// resolved).
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "nfe/model/DocumentoNFe.h"
#include "nfe/model/NFeW.h"
#include "platform/Cp1252.h"
#include "platform/DateTime.h"
#include "tests/nfe/model/EsquemaXml.h"

namespace DocumentoBase {

inline const QString CNPJEmitente = QStringLiteral("11222333000181");
inline const QString CPFDestinatario = QStringLiteral("52998224725");

// The moment of issue of every base document: 25 March 2018, 13:05:09.
inline TDateTime MomentoEmissao() { return EncodeDateTime(2018, 3, 25, 13, 5, 9); }

inline void PreencheIdentificacao(TNFe& n)
{
    n.infNFe.SetVersao(4.00);
    TIde& i = n.Ide;
    i.cUF = 35;
    i.cNF = 12345678;
    i.natOp = QStringLiteral("VENDA DE MERCADORIA");
    i.indPag = ipVista;
    i.modelo = 55;
    i.serie = 1;
    i.nNF = 123;
    i.dEmi = MomentoEmissao();
    i.dSaiEnt = MomentoEmissao();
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
}

inline void PreencheEmitente(TNFe& n)
{
    TEmit& e = n.Emit;
    e.CNPJCPF = CNPJEmitente;
    e.xNome = QStringLiteral("BUFFET ALEGRIA LTDA");
    e.xFant = QStringLiteral("BUFFET ALEGRIA");
    e.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    e.EnderEmit.nro = QStringLiteral("100");
    e.EnderEmit.xBairro = QStringLiteral("CENTRO");
    e.EnderEmit.cMun = 3550308;
    e.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    e.EnderEmit.UF = QStringLiteral("SP");
    e.EnderEmit.CEP = 1001000;
    e.EnderEmit.cPais = 1058;
    e.EnderEmit.xPais = QStringLiteral("BRASIL");
    e.EnderEmit.fone = QStringLiteral("(11) 3333-4444");
    e.IE = QStringLiteral("111.222.333.444");
    e.CRT = crtSimplesNacional;
}

inline void PreencheDestinatario(TNFe& n)
{
    TDest& d = n.Dest;
    d.CNPJCPF = CPFDestinatario;
    d.xNome = QStringLiteral("MARIA DA SILVA");
    d.EnderDest.xLgr = QStringLiteral("AVENIDA RIO BRANCO");
    d.EnderDest.nro = QStringLiteral("7");
    d.EnderDest.xBairro = QStringLiteral("CENTRO");
    d.EnderDest.cMun = 3304557;
    d.EnderDest.xMun = QStringLiteral("RIO DE JANEIRO");
    d.EnderDest.UF = QStringLiteral("RJ");
    d.EnderDest.CEP = 20040002;
    d.EnderDest.cPais = 1058;
    d.EnderDest.xPais = QStringLiteral("BRASIL");
    d.indIEDest = inNaoContribuinte;
    d.Email = QStringLiteral("maria@example.com");
}

// One goods item of the Simples Nacional (CSOSN 102) without barcode, number nItem.
inline TDetCollectionItem& AdicionaItem(TNFe& n, int nItem = 0)
{
    TDetCollectionItem& d = n.Det.Add();
    TProd& p = d.Prod;
    p.nItem = nItem > 0 ? nItem : n.Det.Count();
    p.cProd = QStringLiteral("BOLO%1").arg(p.nItem);
    p.cEAN = QStringLiteral("SEM GTIN");
    p.xProd = QStringLiteral("BOLO DE ANIVERSARIO");
    p.NCM = QStringLiteral("19059090");
    p.CFOP = QStringLiteral("6102");
    p.uCom = QStringLiteral("UN");
    p.qCom = Money(2);
    p.vUnCom = 1.5;
    p.vProd = Money(3);
    p.cEANTrib = QStringLiteral("SEM GTIN");
    p.uTrib = QStringLiteral("UN");
    p.qTrib = Money(2);
    p.vUnTrib = 1.5;
    p.IndTot = itSomaTotalNFe;
    d.Imposto.ICMS.orig = oeNacional;
    d.Imposto.ICMS.CSOSN = csosn102;
    return d;
}

// The totals of the base item (3.00 of goods), no freight, and one cash payment of the whole.
inline void PreencheTotais(TNFe& n)
{
    n.Total.ICMSTot.vProd = Money(3);
    n.Total.ICMSTot.vNF = Money(3);
}

inline void PreencheTransporte(TNFe& n)
{
    n.Transp.modFrete = mfSemFrete;
}

inline void PreenchePagamento(TNFe& n)
{
    TpagCollectionItem& p = n.pag.Add();
    p.tPag = fpDinheiro;
    p.vPag = Money(3);
}

// The whole base document, without items (the frame's tests read what follows the parties).
inline void Preenche(TNFe& n)
{
    PreencheIdentificacao(n);
    PreencheEmitente(n);
    PreencheDestinatario(n);
    PreencheTotais(n);
    PreencheTransporte(n);
    PreenchePagamento(n);
}

// The base document with one item.
inline void PreencheComItem(TNFe& n)
{
    Preenche(n);
    AdicionaItem(n);
}

// The text from the first "<tag" start tag (with or without attributes) to its "</tag>",
// both included; empty when the group is not there.
inline QString Grupo(const QString& xml, const QString& tag)
{
    qsizetype inicio = -1;
    for (qsizetype p = xml.indexOf(u'<' + tag); p >= 0; p = xml.indexOf(u'<' + tag, p + 1)) {
        const QChar depois = p + 1 + tag.size() < xml.size() ? xml.at(p + 1 + tag.size()) : QChar();
        if (depois == u'>' || depois == u' ' || depois == u'/') {
            inicio = p;
            break;
        }
    }
    if (inicio < 0)
        return QString();
    const QString fim = QStringLiteral("</") + tag + u'>';
    const qsizetype f = xml.indexOf(fim, inicio);
    if (f < 0) {
        const qsizetype vazio = xml.indexOf(QStringLiteral("/>"), inicio);
        return vazio < 0 ? QString() : xml.mid(inicio, vazio + 2 - inicio);
    }
    return xml.mid(inicio, f + fim.size() - inicio);
}

// Whether the whole text is one well-formed XML document.
inline bool Analisavel(const QString& xml)
{
    const QByteArray bytes = xml.toUtf8();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "nfe.xml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlFreeDoc(doc);
    return doc != nullptr;
}

// The content (or, with `atributo`, that attribute's value) of the first element named
// `nome`, in document order, as libxml2 reads it; "<ausente>" when there is none.
inline QString Lido(const QString& xml, const char* nome, const char* atributo = nullptr)
{
    const QByteArray bytes = xml.toUtf8();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "nfe.xml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return QStringLiteral("<mal formado>");
    QString r = QStringLiteral("<ausente>");
    std::function<bool(xmlNodePtr)> procura = [&](xmlNodePtr n) {
        for (; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            if (xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(nome)) == 0) {
                xmlChar* c = atributo ? xmlGetProp(n, reinterpret_cast<const xmlChar*>(atributo)) : xmlNodeGetContent(n);
                r = c ? QString::fromUtf8(reinterpret_cast<const char*>(c)) : QStringLiteral("<ausente>");
                xmlFree(c);
                return true;
            }
            if (procura(n->children))
                return true;
        }
        return false;
    };
    procura(xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
    return r;
}

// How a test's input stands to the layout: a document written from it without alerts is one
// the schema accepts, or it is one of the inputs the writer writes, without an alert, outside
// the layout (a bare ICMS group, a doubled PISST, an empty NFref, an empty IE, ...), which the
// schema must refuse.
enum class Leiaute { Dentro, Fora };

// The text with a signature block of dummy values in front of "</NFe>" when it has none, so
// that the schema, which requires one, judges the rest.
inline QString ComAssinatura(const QString& xml, const QString& id)
{
    if (xml.contains(QStringLiteral("<Signature ")))
        return xml;
    TSignature s;
    s.URI = id.mid(3);
    s.DigestValue = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    s.SignatureValue = QStringLiteral("AAAA");
    s.X509Certificate = QStringLiteral("AAAA");
    s.GerarXML();
    QString r = xml;
    const qsizetype fim = r.indexOf(QStringLiteral("</NFe>"));
    if (fim >= 0)
        r.insert(fim, s.Gerador.ArquivoFormatoXML);
    return r;
}

// The schema's errors for a written text: the authorised form against procNFe, the rest
// against nfe.
inline QStringList ErrosDeEsquema(const QString& xml, const QString& id)
{
    const bool autorizada = xml.startsWith(QStringLiteral("<nfeProc"));
    return EsquemaXml::Valida(autorizada ? QStringLiteral("procNFe_v4.00.xsd") : QStringLiteral("nfe_v4.00.xsd"),
                              ComAssinatura(xml, id));
}

// Writes the document and checks what holds for every text the writer gives: it parses, its
// bytes are strict UTF-8 without a byte-order mark, and it has no XML declaration. At layout
// 4.00 a text written without alerts from an input `Dentro` the layout is accepted by the
// schema; one from an input marked `Fora` is refused. The result of GerarXml.
inline bool Escreve(TNFeW& w, Leiaute leiaute = Leiaute::Dentro)
{
    const bool ok = w.GerarXml();
    const QString& xml = w.Gerador.ArquivoFormatoXML;
    const QByteArray bytes = xml.toUtf8();
    EXPECT_TRUE(isValidUtf8(bytes));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(xml.startsWith(QStringLiteral("<?xml")));
    EXPECT_TRUE(Analisavel(xml)) << xml.toStdString();
    const bool v4 = w.NFe.infNFe.Versao() > 4.00 - 1e-9 && w.NFe.infNFe.Versao() < 4.00 + 1e-9;
    if (!v4)
        return ok;
    if (leiaute == Leiaute::Fora) {
        EXPECT_FALSE(ErrosDeEsquema(xml, w.NFe.infNFe.ID).isEmpty()) << "the schema accepts an input marked outside the layout";
    } else if (ok) {
        const QStringList erros = ErrosDeEsquema(xml, w.NFe.infNFe.ID);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString() << "\n" << xml.toStdString();
    }
    return ok;
}

}  // namespace DocumentoBase
