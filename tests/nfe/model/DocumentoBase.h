// The base document of the writer's tests: one NF-e (model 55, layout 4.00, production) of
// a buffet in São Paulo to a person in Rio de Janeiro, whose identification and parties
// write without a single alert, and the goods item the item tests add to it. Each test varies
// it; the groups of the totals, transport, billing and payment are filled by their own
// Preenche routines as their writers come.
//
// Also the few reading helpers the writer's tests share: a group cut out of the text, and
// the content or attribute of an element as libxml2 reads them (entities resolved).
#pragma once

#include <QString>
#include <functional>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "nfe/model/pcnNFe.h"
#include "nfe/model/pcnNFeW.h"
#include "platform/DateTime.h"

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

// The whole base document, without items (the frame's tests read what follows the parties).
inline void Preenche(TNFe& n)
{
    PreencheIdentificacao(n);
    PreencheEmitente(n);
    PreencheDestinatario(n);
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

}  // namespace DocumentoBase
