// The CF-e XML reader.
#include "sat/CFeR.h"

#include "platform/Formats.h"
#include "sat/CFe.h"

using namespace CFe;

namespace CFeR_detail {

// The tag is looked up in the group the reader holds at that moment, so a caller first selects one
// with rExtrai or, as LerAssinatura does, sets Grupo itself. The same holds for Inteiro, De2 and
// De4.
QString Texto(TLeitor& l, const QString& tag)
{
    return l.rCampo(tcStr, tag).AsString();
}

// The cast narrows to int. The longest number read through it, by the sizes TCFeW writes, is the
// nine-digit nserieSAT, and 999999999 still fits.
int Inteiro(TLeitor& l, const QString& tag)
{
    return int(l.rCampo(tcInt, tag).AsInteger());
}

Money Valor(TLeitor& l, TfisTipoCampo tipo, const QString& tag)
{
    return l.rCampo(tipo, tag).AsMoney();
}

// Used for amounts, and also for the ICMS and ISSQN rates. The PIS and COFINS rates go through
// De4, so the two helpers can't be swapped by looking at "rate" or "amount" alone.
Money De2(TLeitor& l, const QString& tag)
{
    return Valor(l, tcDe2, tag);
}

Money De4(TLeitor& l, const QString& tag)
{
    return Valor(l, tcDe4, tag);
}

// A number attribute; the old value stays when the text is no number.
template <class T>
void Numero(const QString& texto, T& destino)
{
    // Qt's conversions return 0 on failure, so the result goes into the target only when ok is
    // set. Both ignore the system locale: "0.07" is read with a point everywhere, while "0,07" and
    // an empty text leave the old value.
    bool ok = false;
    if constexpr (std::is_integral_v<T>) {
        const int v = texto.trimmed().toInt(&ok);
        if (ok) destino = v;
    } else {
        const double v = texto.trimmed().toDouble(&ok);
        if (ok) destino = v;
    }
}

// The next item of the stretch from `de` on: from its first "<det nItem=" through its first
// "</det>"; `de` moves past it. The stretch starts at an item, so what lies before that item
// holds no copy of it: moving past it is removing its first occurrence.
QString ProximoItem(const QString& trecho, qsizetype& de)
{
    // With items of 22 characters each, such as <det nItem="1">A</det>, the first call returns
    // characters 0 to 21 and leaves de at 22, the second starts there and leaves it at 44. The
    // next call finds nothing.
    const qsizetype p = trecho.indexOf(QLatin1String("<det nItem="), de);
    if (p < 0) {
        // Putting de at the end makes any later call on the same stretch come back empty too.
        de = trecho.size();
        return QString();
    }
    const qsizetype f = trecho.indexOf(QLatin1String("</det>"), p);
    // The 6 is the length of "</det>", so the closing tag belongs to the item. An item that is
    // never closed takes the rest of the stretch.
    de = f < 0 ? trecho.size() : f + 6;
    return trecho.mid(p, de - p);
}

}  // namespace CFeR_detail

using namespace CFeR_detail;

// Only the pointer is kept. The model belongs to the caller and has to be alive for as long as
// LerXml runs, since the group readers use it directly.
TCFeR::TCFeR(TCFe* AOwner) : CFe(AOwner) {}

bool TCFeR::LerXml()
{
    // LerItens uses this quote to find the end of the item number and to rebuild the item's
    // opening tag, so it has to be set before the items are read.
    FAspas = Leitor.Arquivo.contains(QLatin1String("versao='")) ? QStringLiteral("'") : QStringLiteral("\"");
    // A document the device returned replaces the whole model.
    if (Leitor.Arquivo.contains(QLatin1String("<nserieSAT>"))) CFe->Clear();
    // Everything but the items is looked up in the text without the items' stretch: no tag
    // of those groups can stand inside an item, and each search then crosses no items.
    const QString documento = Leitor.Arquivo;
    // QString shares its data until one copy changes, so the remove below alters semItens and
    // leaves documento whole for LerItens.
    QString semItens = documento;
    const qsizetype inicio = documento.indexOf(QLatin1String("<det nItem="));
    if (inicio >= 0) {
        // With the first item at 300 and "<total" at 900, 600 characters go and the totals follow
        // straight after the text before the items. Without a "<total" the cut runs to the end of
        // the document.
        const qsizetype total = documento.indexOf(QLatin1String("<total"), inicio);
        semItens.remove(inicio, (total < 0 ? documento.size() : total) - inicio);
    }
    // LerInfCFe has to run before LerItens, which looks at infCFe.versao to decide whether to read
    // CEST.
    Leitor.Arquivo = semItens;
    LerInfCFe();
    LerIde();
    LerEmit();
    LerDest();
    LerEntrega();
    // LerItens cuts its own stretch out of Leitor.Arquivo, so it needs the full text. It also
    // leaves the full text there, which is why the shortened one is set again afterwards.
    Leitor.Arquivo = documento;
    LerItens();
    Leitor.Arquivo = semItens;
    LerTotal();
    LerPagto();
    LerInfAdic();
    LerAssinatura();
    // On a normal end the caller finds in Leitor.Arquivo the text it put there.
    Leitor.Arquivo = documento;
    return true;
}

void TCFeR::LerInfCFe()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("infCFe")).isEmpty()) return;
    TInfCFe& i = CFe->infCFe;
    // Upper case comes first so that the prefix is removed in any spelling: "CFe3518" becomes
    // "CFE3518" and then "3518".
    i.ID = l.rAtributo(QStringLiteral("Id="), QStringLiteral("infCFe")).toUpper().remove(QLatin1String("CFE"));
    // An input form has no "versao": the lookup finds "versaoDadosEnt" and reads its value.
    Numero(l.rAtributo(QStringLiteral("versao")), i.versao);
    // Leading zeros are lost here, "000101" giving 101. TCFeW pads the number back to six digits.
    Numero(l.rAtributo(QStringLiteral("versaoSB")), i.versaoSB);
    Numero(l.rAtributo(QStringLiteral("versaoDadosEnt")), i.versaoDadosEnt);
}

// Once the group is found, every field is assigned whether or not its own tag is there. This
// differs from the issuer's texts, which keep the model's value when the document has none.
void TCFeR::LerIde()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("ide")).isEmpty()) return;
    Tide& ide = CFe->ide;
    ide.cUF = Inteiro(l, QStringLiteral("cUF"));
    ide.cNF = Inteiro(l, QStringLiteral("cNF"));
    ide.modelo = QString::number(Inteiro(l, QStringLiteral("mod"))).toInt();
    ide.nserieSAT = Inteiro(l, QStringLiteral("nserieSAT"));
    ide.nCFe = Inteiro(l, QStringLiteral("nCFe"));
    // Date and time come in two tags with two field types, and go in through two setters. TCFeW
    // reads them back with dEmi() and hEmi().
    ide.SetdEmi(l.rCampo(tcDatCFe, QStringLiteral("dEmi")).AsDateTime());
    ide.SethEmi(l.rCampo(tcHorCFe, QStringLiteral("hEmi")).AsDateTime());
    ide.cDV = Inteiro(l, QStringLiteral("cDV"));
    bool ok = false;
    // The converter wants the flag, but it isn't tested: an unknown code does not stop the
    // reading, and the field takes what the converter returns.
    ide.tpAmb = StrToTipoAmbiente(ok, Texto(l, QStringLiteral("tpAmb")));
    ide.CNPJ = l.rCampo(tcEsp, QStringLiteral("CNPJ")).AsString();
    ide.signAC = Texto(l, QStringLiteral("signAC"));
    ide.assinaturaQRCODE = Texto(l, QStringLiteral("assinaturaQRCODE"));
    ide.numeroCaixa = Inteiro(l, QStringLiteral("numeroCaixa"));
}

void TCFeR::LerEmit()
{
    TLeitor& l = Leitor;
    TEmit& e = CFe->Emit;
    if (!l.rExtrai(1, QStringLiteral("emit")).isEmpty()) {
        // The issuer's texts replace the model's only when the document has them.
        const auto texto = [](const QString& lido, QString& destino) {
            // The trimming serves the test only. A text that is not blank is stored as it was
            // read, outer blanks included.
            if (!lido.trimmed().isEmpty()) destino = lido;
        };
        texto(l.rCampoCNPJCPF(), e.CNPJ);
        texto(Texto(l, QStringLiteral("xNome")), e.xNome);
        texto(Texto(l, QStringLiteral("xFant")), e.xFant);
        texto(Texto(l, QStringLiteral("IE")), e.IE);
        texto(Texto(l, QStringLiteral("IM")), e.IM);
        bool ok = false;
        // The three tax regime codes follow the same rule as the texts: an empty one is not
        // converted, so the model's setting stays.
        QString s = Texto(l, QStringLiteral("cRegTrib"));
        if (!s.isEmpty()) e.cRegTrib = StrToRegTrib(ok, s);
        s = Texto(l, QStringLiteral("cRegTribISSQN"));
        if (!s.isEmpty()) e.cRegTribISSQN = StrToRegTribISSQN(ok, s);
        s = Texto(l, QStringLiteral("indRatISSQN"));
        if (!s.isEmpty()) e.indRatISSQN = StrToindRatISSQN(ok, s);
    }
    // The address is looked up as a level 2 group inside emit, so emit is selected again first.
    // Once enderEmit is found, its fields replace the model's even when they are empty, unlike the
    // issuer's texts above.
    if (!l.rExtrai(1, QStringLiteral("emit")).isEmpty() && !l.rExtrai(2, QStringLiteral("enderEmit")).isEmpty()) {
        TenderEmit& a = e.EnderEmit;
        a.xLgr = Texto(l, QStringLiteral("xLgr"));
        a.nro = Texto(l, QStringLiteral("nro"));
        a.xCpl = Texto(l, QStringLiteral("xCpl"));
        a.xBairro = Texto(l, QStringLiteral("xBairro"));
        a.xMun = Texto(l, QStringLiteral("xMun"));
        a.CEP = Inteiro(l, QStringLiteral("CEP"));
    }
}

void TCFeR::LerDest()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("dest")).isEmpty()) return;
    // One model field holds either kind of number, and TCFeW likewise writes it through a single
    // call.
    CFe->Dest.CNPJCPF = l.rCampoCNPJCPF();
    CFe->Dest.xNome = Texto(l, QStringLiteral("xNome"));
}

// Without the group the model's delivery address stays as it is. With it, all six fields are
// replaced together.
void TCFeR::LerEntrega()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("entrega")).isEmpty()) return;
    TEntrega& e = CFe->Entrega;
    e.xLgr = Texto(l, QStringLiteral("xLgr"));
    e.nro = Texto(l, QStringLiteral("nro"));
    e.xCpl = Texto(l, QStringLiteral("xCpl"));
    e.xBairro = Texto(l, QStringLiteral("xBairro"));
    e.xMun = Texto(l, QStringLiteral("xMun"));
    e.UF = Texto(l, QStringLiteral("UF"));
}

void TCFeR::LerItens()
{
    TLeitor& l = Leitor;
    const QString documento = l.Arquivo;
    // The items' stretch: from the first item up to the totals.
    QString trecho;
    const qsizetype inicio = documento.indexOf(QLatin1String("<det nItem="));
    if (inicio >= 0) {
        // A "<total" that is missing (-1) or stands before the first item fails the comparison
        // below, and the stretch then runs to the end. Without any item the stretch stays empty
        // and the loop never starts.
        const qsizetype total = documento.indexOf(QLatin1String("<total"));
        trecho = total > inicio ? documento.mid(inicio, total - inicio) : documento.mid(inicio);
    }
    qsizetype de = 0;
    QString item = ProximoItem(trecho, de);
    while (item.contains(QLatin1String("<det nItem="))) {
        // Every lookup below sees this item alone.
        l.Arquivo = QStringLiteral("Item ") + item;
        // The 7 covers the six characters of "nItem=" and the quote after it. In <det nItem="12">
        // the name starts at 5, so p is 12, the closing quote is at 14, and the two characters
        // between them are the number.
        const qsizetype p = item.indexOf(QLatin1String("nItem=")) + 7;
        const qsizetype q = item.indexOf(FAspas, p);
        // The number is converted before Det.Add, so one that fails leaves the earlier items in
        // the model and adds none for itself.
        const int numero = StrToInt((q < 0 ? item.mid(p) : item.mid(p, q - p)).trimmed());
        const QString proximo = ProximoItem(trecho, de);
        // The opening tag carries the attribute and the closing tag does not, so the name to close
        // with is given apart. This selects the level 1 group the lookups of levels 2 and 3 below
        // rest on.
        l.rExtrai(1, QStringLiteral("det nItem=") + FAspas + QString::number(numero) + FAspas, QStringLiteral("det"));

        TDetCollectionItem& d = CFe->Det.Add();
        d.Clear();
        d.nItem = numero;
        // Read while the whole item is still the current group. After the product group is
        // selected, the lookup would see the product's text only.
        d.infAdProd = Texto(l, QStringLiteral("infAdProd"));
        if (!l.rExtrai(2, QStringLiteral("prod")).isEmpty()) {
            TProd& pr = d.Prod;
            pr.cProd = Texto(l, QStringLiteral("cProd"));
            pr.cEAN = Texto(l, QStringLiteral("cEAN"));
            pr.xProd = Texto(l, QStringLiteral("xProd"));
            pr.NCM = Texto(l, QStringLiteral("NCM"));
            // CEST is read from layout 0.08 on; for 0.07 the field stays as Clear left it. The
            // small margin lets a version pass that lies a rounding error under 0.08.
            if (CFe->infCFe.versao >= 0.08 - 1e-9) pr.CEST = Texto(l, QStringLiteral("CEST"));
            pr.CFOP = l.rCampo(tcEsp, QStringLiteral("CFOP")).AsString();
            pr.uCom = Texto(l, QStringLiteral("uCom"));
            pr.qCom = De4(l, QStringLiteral("qCom"));
            // The unit price has its own field type and is taken as a floating-point number, while
            // the other amounts of the product are Money.
            pr.vUnCom = l.rCampo(tcDe10, QStringLiteral("vUnCom")).AsFloat();
            pr.vProd = De2(l, QStringLiteral("vProd"));
            bool ok = false;
            pr.indRegra = StrToindRegra(ok, Texto(l, QStringLiteral("indRegra")));
            pr.vDesc = De2(l, QStringLiteral("vDesc"));
            pr.vOutro = De2(l, QStringLiteral("vOutro"));
            pr.vItem = De2(l, QStringLiteral("vItem"));
            pr.vRatDesc = De2(l, QStringLiteral("vRatDesc"));
            pr.vRatAcr = De2(l, QStringLiteral("vRatAcr"));
            // No tag carries this flag. It follows from the rule just read, so it has to come
            // after indRegra.
            pr.EhCombustivel = pr.indRegra == irTruncamento;
            // n asks for the first, second and further occurrence, and the first empty answer ends
            // the loop. Each hit also becomes the current group for the two reads inside.
            for (int n = 1; !l.rExtrai(3, QStringLiteral("obsFiscoDet"), QString(), n).isEmpty(); ++n) {
                TobsFiscoDetCollectionItem& o = pr.obsFiscoDet.Add();
                o.xCampoDet = l.rAtributo(QStringLiteral("xCampoDet"));
                o.xTextoDet = Texto(l, QStringLiteral("xTextoDet"));
            }
        }
        if (!l.rExtrai(2, QStringLiteral("imposto")).isEmpty()) {
            TImposto& im = d.Imposto;
            // Taken before any tax group is selected, because each of those narrows the lookups to
            // itself.
            im.vItem12741 = De2(l, QStringLiteral("vItem12741"));
            bool ok = false;
            if (!l.rExtrai(3, QStringLiteral("ICMS")).isEmpty()) {
                im.ICMS.orig = StrToOrigemMercadoria(ok, Texto(l, QStringLiteral("Orig")));
                im.ICMS.CST = StrToCSTIcms(ok, Texto(l, QStringLiteral("CST")));
                // Going through an integer drops leading zeros, so "0102" reaches the converter as
                // "102".
                im.ICMS.CSOSN = StrToCSOSNIcms(ok, QString::number(Inteiro(l, QStringLiteral("CSOSN"))));
                im.ICMS.pICMS = De2(l, QStringLiteral("pICMS"));
                im.ICMS.vICMS = De2(l, QStringLiteral("vICMS"));
            }
            // Each tax group is read on its own. One that is absent leaves its fields as d.Clear()
            // set them.
            if (!l.rExtrai(3, QStringLiteral("PIS")).isEmpty()) {
                im.PIS.CST = StrToCstPis(ok, Texto(l, QStringLiteral("CST")));
                im.PIS.vBC = De2(l, QStringLiteral("vBC"));
                im.PIS.pPIS = De4(l, QStringLiteral("pPIS"));
                im.PIS.vPIS = De2(l, QStringLiteral("vPIS"));
                im.PIS.qBCProd = De4(l, QStringLiteral("qBCProd"));
                im.PIS.vAliqProd = De4(l, QStringLiteral("vAliqProd"));
            }
            // The tags have the same names as in the PIS group, so only the group selected here
            // keeps the two sets of values apart. COFINS and COFINSST work the same way.
            if (!l.rExtrai(3, QStringLiteral("PISST")).isEmpty()) {
                im.PISST.vBc = De2(l, QStringLiteral("vBC"));
                im.PISST.pPis = De4(l, QStringLiteral("pPIS"));
                im.PISST.qBCProd = De4(l, QStringLiteral("qBCProd"));
                im.PISST.vAliqProd = De4(l, QStringLiteral("vAliqProd"));
                im.PISST.vPIS = De2(l, QStringLiteral("vPIS"));
            }
            if (!l.rExtrai(3, QStringLiteral("COFINS")).isEmpty()) {
                im.COFINS.CST = StrToCstCofins(ok, Texto(l, QStringLiteral("CST")));
                im.COFINS.vBC = De2(l, QStringLiteral("vBC"));
                im.COFINS.pCOFINS = De4(l, QStringLiteral("pCOFINS"));
                im.COFINS.qBCProd = De4(l, QStringLiteral("qBCProd"));
                im.COFINS.vAliqProd = De4(l, QStringLiteral("vAliqProd"));
                im.COFINS.vCOFINS = De2(l, QStringLiteral("vCOFINS"));
            }
            if (!l.rExtrai(3, QStringLiteral("COFINSST")).isEmpty()) {
                im.COFINSST.vBC = De2(l, QStringLiteral("vBC"));
                im.COFINSST.pCOFINS = De4(l, QStringLiteral("pCOFINS"));
                im.COFINSST.qBCProd = De4(l, QStringLiteral("qBCProd"));
                im.COFINSST.vAliqProd = De4(l, QStringLiteral("vAliqProd"));
                im.COFINSST.vCOFINS = De2(l, QStringLiteral("vCOFINS"));
            }
            if (!l.rExtrai(3, QStringLiteral("ISSQN")).isEmpty()) {
                TISSQN& s = im.ISSQN;
                s.vDeducISSQN = De2(l, QStringLiteral("vDeducISSQN"));
                s.vBC = De2(l, QStringLiteral("vBC"));
                s.vAliq = De2(l, QStringLiteral("vAliq"));
                s.vISSQN = De2(l, QStringLiteral("vISSQN"));
                s.cMunFG = Inteiro(l, QStringLiteral("cMunFG"));
                s.cListServ = Texto(l, QStringLiteral("cListServ"));
                s.cServTribMun = Texto(l, QStringLiteral("cServTribMun"));
                s.cNatOp = Inteiro(l, QStringLiteral("cNatOp"));
                s.indIncFisc = StrToindIncentivo(ok, QString::number(Inteiro(l, QStringLiteral("indIncFisc"))));
            }
        }
        item = proximo;
    }
    // The loop left the last item's text in the reader, so the full document is put back for the
    // caller.
    l.Arquivo = documento;
}

void TCFeR::LerTotal()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("total")).isEmpty()) return;
    TTotal& t = CFe->Total;
    // These two stand directly in the group and are read before a subgroup narrows the lookup.
    t.vCFe = De2(l, QStringLiteral("vCFe"));
    t.vCFeLei12741 = De2(l, QStringLiteral("vCFeLei12741"));
    if (!l.rExtrai(2, QStringLiteral("ICMSTot")).isEmpty()) {
        TICMSTot& i = t.ICMSTot;
        i.vICMS = De2(l, QStringLiteral("vICMS"));
        i.vProd = De2(l, QStringLiteral("vProd"));
        i.vDesc = De2(l, QStringLiteral("vDesc"));
        i.vPIS = De2(l, QStringLiteral("vPIS"));
        i.vCOFINS = De2(l, QStringLiteral("vCOFINS"));
        i.vPISST = De2(l, QStringLiteral("vPISST"));
        i.vCOFINSST = De2(l, QStringLiteral("vCOFINSST"));
        i.vOutro = De2(l, QStringLiteral("vOutro"));
    }
    // vPIS, vCOFINS, vPISST and vCOFINSST exist in both subtotals. Selecting the group first
    // decides which of them is read.
    if (!l.rExtrai(2, QStringLiteral("ISSQNtot")).isEmpty()) {
        TISSQNtot& s = t.ISSQNtot;
        s.vBC = De2(l, QStringLiteral("vBC"));
        s.vISS = De2(l, QStringLiteral("vISS"));
        s.vPIS = De2(l, QStringLiteral("vPIS"));
        s.vCOFINS = De2(l, QStringLiteral("vCOFINS"));
        s.vPISST = De2(l, QStringLiteral("vPISST"));
        s.vCOFINSST = De2(l, QStringLiteral("vCOFINSST"));
    }
    if (!l.rExtrai(2, QStringLiteral("DescAcrEntr")).isEmpty()) {
        t.DescAcrEntr.vDescSubtot = De2(l, QStringLiteral("vDescSubtot"));
        t.DescAcrEntr.vAcresSubtot = De2(l, QStringLiteral("vAcresSubtot"));
    }
}

void TCFeR::LerPagto()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("pgto")).isEmpty()) return;
    // The change is read before the loop, where every payment found replaces the current group.
    CFe->Pagto.vTroco = De2(l, QStringLiteral("vTroco"));
    // The payments are looked up in the whole text.
    for (int n = 1; !l.rExtrai(1, QStringLiteral("MP"), QString(), n).isEmpty(); ++n) {
        // The collection is not emptied here. For a document from the device LerXml has already
        // cleared the model.
        TMPCollectionItem& mp = CFe->Pagto.Add();
        bool ok = false;
        mp.cMP = StrToCodigoMP(ok, Texto(l, QStringLiteral("cMP")));
        mp.vMP = De2(l, QStringLiteral("vMP"));
        mp.cAdmC = Inteiro(l, QStringLiteral("cAdmC"));
    }
}

void TCFeR::LerInfAdic()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("infAdic")).isEmpty()) return;
    // The free text comes before the loop for the same reason as vTroco in LerPagto: each obsFisco
    // found becomes the current group.
    CFe->InfAdic.infCpl = Texto(l, QStringLiteral("infCpl"));
    for (int n = 1; !l.rExtrai(2, QStringLiteral("obsFisco"), QString(), n).isEmpty(); ++n) {
        TobsFiscoCollectionItem& o = CFe->InfAdic.obsFisco.Add();
        o.xCampo = l.rAtributo(QStringLiteral("xCampo"));
        o.xTexto = Texto(l, QStringLiteral("xTexto"));
    }
}

void TCFeR::LerAssinatura()
{
    TLeitor& l = Leitor;
    // The signature is not reached through rExtrai. Without this line its fields would be looked
    // up in the group the last reader selected, such as infAdic.
    l.Grupo = l.Arquivo;
    TSignature& s = CFe->signature;
    // The element's name is part of the search text, so the URI is taken from the Reference
    // element and not from another attribute called URI.
    s.URI = l.rAtributo(QStringLiteral("Reference URI="));
    s.DigestValue = Texto(l, QStringLiteral("DigestValue"));
    s.SignatureValue = Texto(l, QStringLiteral("SignatureValue"));
    s.X509Certificate = Texto(l, QStringLiteral("X509Certificate"));
}
