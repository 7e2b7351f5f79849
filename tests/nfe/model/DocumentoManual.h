// A note written by hand from the layout, not by the writer: an NF-e 4.00 of a buffet
// (signed, with a QR code) whose items the tests choose. The text is compact; the
// presentation variants (line breaks and indentation, quotes, attribute order, declaration,
// byte-order mark) are made from it.
#pragma once

#include <QRegularExpression>
#include <QString>

#include "nfe/model/Auxiliar.h"

namespace DocumentoManual {

// The access key of the hand-written notes: SP, March 2018, the buffet's CNPJ, model 55,
// series 1, number 123, normal emission, code 12345678, and its check digit.
inline QString Chave(const QString& modelo = QStringLiteral("55"))
{
    const QString base = QStringLiteral("35180311222333000181") + modelo + QStringLiteral("001000000123112345678");
    int dv = 0;
    CalcularDigitoChave(dv, base);
    return base + QString::number(dv);
}

// Item 5: a cake under the ICMS partition (CST 10), with a description holding an escaped
// entity text.
inline QString ItemParticao(int nItem = 5)
{
    return QStringLiteral(
               "<det nItem=\"%1\"><prod><cProd>BOLO5</cProd><cEAN>SEM GTIN</cEAN><xProd>BOLO &amp;lt;GRANDE&gt;</xProd>"
               "<NCM>19059090</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>1.5000000000</vUnCom>"
               "<vProd>3.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>2.0000</qTrib>"
               "<vUnTrib>1.5000000000</vUnTrib><indTot>1</indTot></prod>"
               "<imposto><ICMS><ICMSPart><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>3.00</vBC><pICMS>18.0000</pICMS>"
               "<vICMS>0.54</vICMS><modBCST>4</modBCST><vBCST>3.90</vBCST><pICMSST>18.0000</pICMSST><vICMSST>0.16</vICMSST>"
               "<pBCOp>100.0000</pBCOp><UFST>RJ</UFST></ICMSPart></ICMS></imposto>"
               "<infAdProd>FATIA &#233; GRANDE</infAdProd></det>")
        .arg(nItem);
}

// Item 9: candles with ICMS withheld before (CST 60 in ICMSST).
inline QString ItemRetido(int nItem = 9)
{
    return QStringLiteral(
               "<det nItem=\"%1\"><prod><cProd>VELA9</cProd><cEAN>SEM GTIN</cEAN><xProd>VELA DE ANIVERS&#xC1;RIO</xProd>"
               "<NCM>34060000</NCM><CFOP>5405</CFOP><uCom>CX</uCom><qCom>1.0000</qCom><vUnCom>7.0000000000</vUnCom>"
               "<vProd>7.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>CX</uTrib><qTrib>1.0000</qTrib>"
               "<vUnTrib>7.0000000000</vUnTrib><indTot>1</indTot></prod>"
               "<imposto><ICMS><ICMSST><orig>0</orig><CST>60</CST><vBCSTRet>7.00</vBCSTRet><vICMSSTRet>1.26</vICMSSTRet>"
               "<vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest></ICMSST></ICMS></imposto></det>")
        .arg(nItem);
}

// An item of the Simples Nacional, CSOSN 102.
inline QString ItemSimples(int nItem = 1)
{
    return QStringLiteral(
               "<det nItem=\"%1\"><prod><cProd>DOCE1</cProd><cEAN>SEM GTIN</cEAN><xProd>BRIGADEIRO</xProd>"
               "<NCM>17049020</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>10.0000</qCom><vUnCom>0.9000000000</vUnCom>"
               "<vProd>9.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>10.0000</qTrib>"
               "<vUnTrib>0.9000000000</vUnTrib><indTot>1</indTot></prod>"
               "<imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS></imposto></det>")
        .arg(nItem);
}

// The whole signed note with the given items; the QR code in a CDATA section.
inline QString Documento(const QString& itens = ItemParticao() + ItemRetido())
{
    const QString chave = Chave();
    QString t = QStringLiteral(
        "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe%1\">"
        "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod><serie>1</serie>"
        "<nNF>123</nNF><dhEmi>2018-03-25T13:05:09-03:00</dhEmi><dhSaiEnt>2018-03-25T14:00:00-03:00</dhSaiEnt>"
        "<tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>%2</cDV>"
        "<tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
        "<verProc>Korva 1.0</verProc></ide>"
        "<emit><CNPJ>11222333000181</CNPJ><xNome>CONFEITARIA S&#xC3;O JOS&#201; LTDA</xNome><xFant>DOCES &amp; FESTAS</xFant>"
        "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
        "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais>"
        "<fone>1133334444</fone></enderEmit><IE>111222333444</IE><CRT>3</CRT></emit>"
        "<dest><CPF>52998224725</CPF><xNome>MARIA DA SILVA</xNome><enderDest><xLgr>AVENIDA PAULISTA</xLgr>"
        "<nro>7</nro><xBairro>BELA VISTA</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF>"
        "<CEP>01311000</CEP></enderDest><indIEDest>9</indIEDest><email>maria@example.com</email></dest>"
        "%3"
        "<total><ICMSTot><vBC>3.00</vBC><vICMS>0.54</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
        "<vBCST>3.90</vBCST><vST>0.16</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>10.00</vProd>"
        "<vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI>"
        "<vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro>"
        "<vNF>10.16</vNF></ICMSTot></total>"
        "<transp><modFrete>9</modFrete></transp>"
        "<pag><detPag><tPag>01</tPag><vPag>20.00</vPag></detPag><vTroco>9.84</vTroco></pag>"
        "<infAdic><infCpl>FESTA DO JO&#195;O</infCpl><obsCont xCampo=\"Festa\"><xTexto>SABADO</xTexto></obsCont>"
        "<obsCont xCampo=\"Sala\"><xTexto>2</xTexto></obsCont></infAdic>"
        "</infNFe>"
        "<infNFeSupl><qrCode><![CDATA[https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=%1|2|1|1|"
        "0123456789ABCDEF0123456789ABCDEF01234567]]></qrCode>"
        "<urlChave>https://www.nfce.fazenda.sp.gov.br/consulta</urlChave></infNFeSupl>"
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
        "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
        "<Reference URI=\"#NFe%1\"><Transforms>"
        "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
        "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
        "<DigestValue>ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk=</DigestValue></Reference></SignedInfo>"
        "<SignatureValue>c2lnbmF0dXJl</SignatureValue><KeyInfo><X509Data>"
        "<X509Certificate>Y2VydGlmaWNhZG8=</X509Certificate></X509Data></KeyInfo></Signature></NFe>");
    return t.arg(chave, chave.right(1), itens);
}

// The same text with a line break (CR LF) and two spaces per level between the elements
// (not around the CDATA section, whose content would change).
inline QString Indentado(const QString& compacto)
{
    QString r;
    int nivel = 0;
    for (qsizetype i = 0; i < compacto.size(); ++i) {
        const QChar c = compacto.at(i);
        if (c == u'<') {
            const QChar prox = i + 1 < compacto.size() ? compacto.at(i + 1) : QChar();
            const bool fecha = prox == u'/';
            if (fecha)
                --nivel;
            const bool entreTags = i > 0 && compacto.at(i - 1) == u'>' && prox != u'!' && !compacto.left(i).endsWith(QLatin1String("]]>"));
            if (entreTags)
                r += QStringLiteral("\r\n") + QString(2 * nivel, u' ');
            const qsizetype fim = compacto.indexOf(u'>', i);
            const bool autoFechada = fim > 0 && compacto.at(fim - 1) == u'/';
            if (!fecha && prox != u'!' && !autoFechada)
                ++nivel;
        }
        r += c;
    }
    return r;
}

// Every attribute between apostrophes instead of double quotes.
inline QString ComApostrofos(QString texto)
{
    return texto.replace(u'"', u'\'');
}

// infNFe with Id before versao.
inline QString IdAntesDaVersao(QString texto)
{
    static const QRegularExpression re(QStringLiteral("<infNFe versao=\"4.00\" Id=\"(NFe[0-9]{44})\">"));
    return texto.replace(re, QStringLiteral("<infNFe Id=\"\\1\" versao=\"4.00\">"));
}

}  // namespace DocumentoManual
