// The CF-e XML reader.
#include "sat/pcnCFeR.h"

#include "platform/Formats.h"
#include "sat/pcnCFe.h"

using namespace pcnCFe;

namespace pcnCFeR_cpp {

QString Texto(TLeitor& l, const char* tag)
{
    // Reads from the group the reader last extracted, so the result depends on the rExtrai call
    // made before. The same holds for Inteiro, Valor, De2 and De4.
    return l.rCampo(tcStr, QString::fromLatin1(tag)).AsString();
}

int Inteiro(TLeitor& l, const char* tag)
{
    return int(l.rCampo(tcInt, QString::fromLatin1(tag)).AsInteger());
}

Money Valor(TLeitor& l, TfisTipoCampo tipo, const char* tag)
{
    return l.rCampo(tipo, QString::fromLatin1(tag)).AsMoney();
}

Money De2(TLeitor& l, const char* tag)
{
    return Valor(l, tcDe2, tag);
}

Money De4(TLeitor& l, const char* tag)
{
    return Valor(l, tcDe4, tag);
}

// A number attribute; the old value stays when the text is no number.
template <class T>
void Numero(const QString& texto, T& destino)
{
    // Qt's conversions give 0 on failure, so the assignment waits for ok; otherwise a missing
    // attribute would wipe the old value. An integral target takes the toInt path, where "0.08"
    // counts as no number.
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
    const qsizetype p = trecho.indexOf(QLatin1String("<det nItem="), de);
    // With no further item the position goes to the end and the empty text stops the loop in
    // LerItens.
    if (p < 0) {
        de = trecho.size();
        return QString();
    }
    const qsizetype f = trecho.indexOf(QLatin1String("</det>"), p);
    // The 6 is the length of "</det>". For <det nItem="1">A</det> at position 0 the closing tag
    // starts at 16, so `de` becomes 22 and the whole element is returned. An item that is never
    // closed takes the rest of the stretch.
    de = f < 0 ? trecho.size() : f + 6;
    return trecho.mid(p, de - p);
}

}  // namespace pcnCFeR_cpp

using namespace pcnCFeR_cpp;

// Keeps only the pointer to the model. The Ler methods all write through it, so AOwner must not be
// null and must stay alive as long as the reader is used.
TCFeR::TCFeR(TCFe* AOwner) : CFe(AOwner) {}

// Runs the group readers over Leitor.Arquivo. A missing group is no error: its reader leaves that
// part of the model as it stands, and the result is true in either case.
bool TCFeR::LerXml()
{
    // The quote character must be known before LerItens runs, which uses it both to cut out the
    // item number and to build the group name it searches for.
    FAspas = Leitor.Arquivo.contains(QLatin1String("versao='")) ? QStringLiteral("'") : QStringLiteral("\"");
    // A document the device returned replaces the whole model.
    if (Leitor.Arquivo.contains(QLatin1String("<nserieSAT>"))) CFe->Clear();
    // This comes before LerItens because the item reader decides by infCFe.versao whether CEST is
    // read.
    LerInfCFe();
    LerIde();
    LerEmit();
    LerDest();
    LerEntrega();
    LerItens();
    LerTotal();
    LerPagto();
    LerInfAdic();
    LerAssinatura();
    return true;
}

void TCFeR::LerInfCFe()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("infCFe")).isEmpty()) return;
    TInfCFe& i = CFe->infCFe;
    // Upper case comes first so that the prefix is found however it is written: "CFe3524" becomes
    // "CFE3524" and then "3524".
    i.ID = l.rAtributo(QStringLiteral("Id="), QStringLiteral("infCFe")).toUpper().remove(QLatin1String("CFE"));
    // An input form has no "versao": the lookup finds "versaoDadosEnt" and reads its value.
    Numero(l.rAtributo(QStringLiteral("versao")), i.versao);
    Numero(l.rAtributo(QStringLiteral("versaoSB")), i.versaoSB);
    Numero(l.rAtributo(QStringLiteral("versaoDadosEnt")), i.versaoDadosEnt);
}

void TCFeR::LerIde()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("ide")).isEmpty()) return;
    Tide& ide = CFe->ide;
    ide.cUF = Inteiro(l, "cUF");
    ide.cNF = Inteiro(l, "cNF");
    ide.modelo = QString::number(Inteiro(l, "mod")).toInt();
    ide.nserieSAT = Inteiro(l, "nserieSAT");
    ide.nCFe = Inteiro(l, "nCFe");
    ide.SetdEmi(l.rCampo(tcDatCFe, QStringLiteral("dEmi")).AsDateTime());
    ide.SethEmi(l.rCampo(tcHorCFe, QStringLiteral("hEmi")).AsDateTime());
    ide.cDV = Inteiro(l, "cDV");
    bool ok = false;
    ide.tpAmb = StrToTipoAmbiente(ok, Texto(l, "tpAmb"));
    ide.CNPJ = l.rCampo(tcEsp, QStringLiteral("CNPJ")).AsString();
    ide.signAC = Texto(l, "signAC");
    ide.assinaturaQRCODE = Texto(l, "assinaturaQRCODE");
    ide.numeroCaixa = Inteiro(l, "numeroCaixa");
}

void TCFeR::LerEmit()
{
    TLeitor& l = Leitor;
    TEmit& e = CFe->Emit;
    if (!l.rExtrai(1, QStringLiteral("emit")).isEmpty()) {
        // The issuer's texts replace the model's only when the document has them.
        const auto texto = [](const QString& lido, QString& destino) {
            // The trim serves the test alone; the text is stored as it was read. A text of blanks
            // counts as absent and leaves the issuer already in the model.
            if (!lido.trimmed().isEmpty()) destino = lido;
        };
        texto(l.rCampoCNPJCPF(), e.CNPJ);
        texto(Texto(l, "xNome"), e.xNome);
        texto(Texto(l, "xFant"), e.xFant);
        texto(Texto(l, "IE"), e.IE);
        texto(Texto(l, "IM"), e.IM);
        bool ok = false;
        QString s = Texto(l, "cRegTrib");
        // An empty text is not converted, because the result of the conversion would replace the
        // regime the model already holds. The two settings below follow the same rule.
        if (!s.isEmpty()) e.cRegTrib = StrToRegTrib(ok, s);
        s = Texto(l, "cRegTribISSQN");
        if (!s.isEmpty()) e.cRegTribISSQN = StrToRegTribISSQN(ok, s);
        s = Texto(l, "indRatISSQN");
        if (!s.isEmpty()) e.indRatISSQN = StrToindRatISSQN(ok, s);
    }
    // The address is searched at level 2, inside emit. Its fields are assigned without the blank
    // test used above, so once enderEmit is present they replace the model's address field by
    // field.
    if (!l.rExtrai(1, QStringLiteral("emit")).isEmpty() && !l.rExtrai(2, QStringLiteral("enderEmit")).isEmpty()) {
        TenderEmit& a = e.EnderEmit;
        a.xLgr = Texto(l, "xLgr");
        a.nro = Texto(l, "nro");
        a.xCpl = Texto(l, "xCpl");
        a.xBairro = Texto(l, "xBairro");
        a.xMun = Texto(l, "xMun");
        a.CEP = Inteiro(l, "CEP");
    }
}

void TCFeR::LerDest()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("dest")).isEmpty()) return;
    CFe->Dest.CNPJCPF = l.rCampoCNPJCPF();
    CFe->Dest.xNome = Texto(l, "xNome");
}

void TCFeR::LerEntrega()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("entrega")).isEmpty()) return;
    TEntrega& e = CFe->Entrega;
    e.xLgr = Texto(l, "xLgr");
    e.nro = Texto(l, "nro");
    e.xCpl = Texto(l, "xCpl");
    e.xBairro = Texto(l, "xBairro");
    e.xMun = Texto(l, "xMun");
    e.UF = Texto(l, "UF");
}

void TCFeR::LerItens()
{
    TLeitor& l = Leitor;
    // The loop below overwrites Leitor.Arquivo with one item at a time; this copy is what the
    // later readers get back.
    const QString documento = l.Arquivo;
    // The items' stretch: from the first item up to the totals.
    QString trecho;
    const qsizetype inicio = documento.indexOf(QLatin1String("<det nItem="));
    if (inicio >= 0) {
        // The totals bound the stretch only when they come after the first item. With the first
        // item at 500 and the totals at 2300, 1800 characters are taken; otherwise the stretch
        // runs to the end of the text.
        const qsizetype total = documento.indexOf(QLatin1String("<total"));
        trecho = total > inicio ? documento.mid(inicio, total - inicio) : documento.mid(inicio);
    }
    qsizetype de = 0;
    QString item = ProximoItem(trecho, de);
    while (item.contains(QLatin1String("<det nItem="))) {
        // Every lookup below sees this item alone.
        l.Arquivo = QStringLiteral("Item ") + item;
        // Skips the six characters of "nItem=" and the opening quote. In <det nItem="12"> the name
        // is at 5, so p is 12, the closing quote is at 14 and the two characters between give 12.
        const qsizetype p = item.indexOf(QLatin1String("nItem=")) + 7;
        const qsizetype q = item.indexOf(FAspas, p);
        const int numero = StrToInt((q < 0 ? item.mid(p) : item.mid(p, q - p)).trimmed());
        // The search works on `trecho`, not on the reader, so replacing Leitor.Arquivo does not
        // disturb it.
        const QString proximo = ProximoItem(trecho, de);
        // The opening name carries the attribute, such as det nItem="1", while the closing tag is
        // plain "det"; that is why both names are passed.
        l.rExtrai(1, QStringLiteral("det nItem=") + FAspas + QString::number(numero) + FAspas, QStringLiteral("det"));

        // Items are appended. Within this reader only the Clear in LerXml empties the model, and
        // it runs only for a text with <nserieSAT>.
        TDetCollectionItem& d = CFe->Det.Add();
        d.Clear();
        d.nItem = numero;
        // Read while the whole item is the current group; once "prod" is extracted, lookups see
        // that group instead.
        d.infAdProd = Texto(l, "infAdProd");
        if (!l.rExtrai(2, QStringLiteral("prod")).isEmpty()) {
            TProd& pr = d.Prod;
            pr.cProd = Texto(l, "cProd");
            pr.cEAN = Texto(l, "cEAN");
            pr.xProd = Texto(l, "xProd");
            pr.NCM = Texto(l, "NCM");
            // The small tolerance admits a version stored up to 1e-9 below 0.08. The version is
            // the one LerInfCFe read, or the model's earlier value when the document gave no
            // number.
            if (CFe->infCFe.versao >= 0.08 - 1e-9) pr.CEST = Texto(l, "CEST");
            pr.CFOP = l.rCampo(tcEsp, QStringLiteral("CFOP")).AsString();
            pr.uCom = Texto(l, "uCom");
            pr.qCom = De4(l, "qCom");
            pr.vUnCom = l.rCampo(tcDe10, QStringLiteral("vUnCom")).AsFloat();
            pr.vProd = De2(l, "vProd");
            bool ok = false;
            pr.indRegra = StrToindRegra(ok, Texto(l, "indRegra"));
            pr.vDesc = De2(l, "vDesc");
            pr.vOutro = De2(l, "vOutro");
            pr.vItem = De2(l, "vItem");
            pr.vRatDesc = De2(l, "vRatDesc");
            pr.vRatAcr = De2(l, "vRatAcr");
            // No tag is read for this flag: it is true exactly when the rule read above is
            // irTruncamento, so indRegra must be set first.
            pr.EhCombustivel = pr.indRegra == irTruncamento;
            // The last argument picks the n-th occurrence, counted from 1. With two groups, n = 1
            // and 2 each add an entry and n = 3 comes back empty and ends the loop. The loop
            // changes the current group, so the fields of prod are read before it.
            for (int n = 1; !l.rExtrai(3, QStringLiteral("obsFiscoDet"), QString(), n).isEmpty(); ++n) {
                TobsFiscoDetCollectionItem& o = pr.obsFiscoDet.Add();
                o.xCampoDet = l.rAtributo(QStringLiteral("xCampoDet"));
                o.xTextoDet = Texto(l, "xTextoDet");
            }
        }
        if (!l.rExtrai(2, QStringLiteral("imposto")).isEmpty()) {
            TImposto& im = d.Imposto;
            // This value belongs to "imposto" itself and is read before the first tax group
            // becomes the current one.
            im.vItem12741 = De2(l, "vItem12741");
            bool ok = false;
            // Each tax is extracted at level 3 before its fields are read, because tags such as
            // CST, vBC and vPIS occur in more than one tax. An absent tax leaves the values set by
            // d.Clear().
            if (!l.rExtrai(3, QStringLiteral("ICMS")).isEmpty()) {
                im.ICMS.orig = StrToOrigemMercadoria(ok, Texto(l, "Orig"));
                im.ICMS.CST = StrToCSTIcms(ok, Texto(l, "CST"));
                // Passing through an integer normalises the code before the conversion: "0102"
                // becomes 102 and then "102".
                im.ICMS.CSOSN = StrToCSOSNIcms(ok, QString::number(Inteiro(l, "CSOSN")));
                im.ICMS.pICMS = De2(l, "pICMS");
                im.ICMS.vICMS = De2(l, "vICMS");
            }
            if (!l.rExtrai(3, QStringLiteral("PIS")).isEmpty()) {
                im.PIS.CST = StrToCstPis(ok, Texto(l, "CST"));
                im.PIS.vBC = De2(l, "vBC");
                im.PIS.pPIS = De4(l, "pPIS");
                im.PIS.vPIS = De2(l, "vPIS");
                im.PIS.qBCProd = De4(l, "qBCProd");
                im.PIS.vAliqProd = De4(l, "vAliqProd");
            }
            if (!l.rExtrai(3, QStringLiteral("PISST")).isEmpty()) {
                im.PISST.vBc = De2(l, "vBC");
                im.PISST.pPis = De4(l, "pPIS");
                im.PISST.qBCProd = De4(l, "qBCProd");
                im.PISST.vAliqProd = De4(l, "vAliqProd");
                im.PISST.vPIS = De2(l, "vPIS");
            }
            if (!l.rExtrai(3, QStringLiteral("COFINS")).isEmpty()) {
                im.COFINS.CST = StrToCstCofins(ok, Texto(l, "CST"));
                im.COFINS.vBC = De2(l, "vBC");
                im.COFINS.pCOFINS = De4(l, "pCOFINS");
                im.COFINS.qBCProd = De4(l, "qBCProd");
                im.COFINS.vAliqProd = De4(l, "vAliqProd");
                im.COFINS.vCOFINS = De2(l, "vCOFINS");
            }
            if (!l.rExtrai(3, QStringLiteral("COFINSST")).isEmpty()) {
                im.COFINSST.vBC = De2(l, "vBC");
                im.COFINSST.pCOFINS = De4(l, "pCOFINS");
                im.COFINSST.qBCProd = De4(l, "qBCProd");
                im.COFINSST.vAliqProd = De4(l, "vAliqProd");
                im.COFINSST.vCOFINS = De2(l, "vCOFINS");
            }
            if (!l.rExtrai(3, QStringLiteral("ISSQN")).isEmpty()) {
                TISSQN& s = im.ISSQN;
                s.vDeducISSQN = De2(l, "vDeducISSQN");
                s.vBC = De2(l, "vBC");
                s.vAliq = De2(l, "vAliq");
                s.vISSQN = De2(l, "vISSQN");
                s.cMunFG = Inteiro(l, "cMunFG");
                s.cListServ = Texto(l, "cListServ");
                s.cServTribMun = Texto(l, "cServTribMun");
                s.cNatOp = Inteiro(l, "cNatOp");
                s.indIncFisc = StrToindIncentivo(ok, QString::number(Inteiro(l, "indIncFisc")));
            }
        }
        item = proximo;
    }
    // Gives the whole document back. Without this the totals, payments, additional data and
    // signature would be searched in the last item alone.
    l.Arquivo = documento;
}

void TCFeR::LerTotal()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("total")).isEmpty()) return;
    TTotal& t = CFe->Total;
    // The two overall values are read before the level 2 groups below replace "total" as the
    // current group.
    t.vCFe = De2(l, "vCFe");
    t.vCFeLei12741 = De2(l, "vCFeLei12741");
    // ICMSTot and ISSQNtot share tag names such as vPIS and vCOFINS, so each set is read only
    // after its own group is extracted.
    if (!l.rExtrai(2, QStringLiteral("ICMSTot")).isEmpty()) {
        TICMSTot& i = t.ICMSTot;
        i.vICMS = De2(l, "vICMS");
        i.vProd = De2(l, "vProd");
        i.vDesc = De2(l, "vDesc");
        i.vPIS = De2(l, "vPIS");
        i.vCOFINS = De2(l, "vCOFINS");
        i.vPISST = De2(l, "vPISST");
        i.vCOFINSST = De2(l, "vCOFINSST");
        i.vOutro = De2(l, "vOutro");
    }
    if (!l.rExtrai(2, QStringLiteral("ISSQNtot")).isEmpty()) {
        TISSQNtot& s = t.ISSQNtot;
        s.vBC = De2(l, "vBC");
        s.vISS = De2(l, "vISS");
        s.vPIS = De2(l, "vPIS");
        s.vCOFINS = De2(l, "vCOFINS");
        s.vPISST = De2(l, "vPISST");
        s.vCOFINSST = De2(l, "vCOFINSST");
    }
    if (!l.rExtrai(2, QStringLiteral("DescAcrEntr")).isEmpty()) {
        t.DescAcrEntr.vDescSubtot = De2(l, "vDescSubtot");
        t.DescAcrEntr.vAcresSubtot = De2(l, "vAcresSubtot");
    }
}

void TCFeR::LerPagto()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("pgto")).isEmpty()) return;
    // The change is read before the loop, since each MP extracted there becomes the current group.
    CFe->Pagto.vTroco = De2(l, "vTroco");
    // The payments are looked up in the whole text.
    for (int n = 1; !l.rExtrai(1, QStringLiteral("MP"), QString(), n).isEmpty(); ++n) {
        TMPCollectionItem& mp = CFe->Pagto.Add();
        bool ok = false;
        mp.cMP = StrToCodigoMP(ok, Texto(l, "cMP"));
        mp.vMP = De2(l, "vMP");
        mp.cAdmC = Inteiro(l, "cAdmC");
    }
}

void TCFeR::LerInfAdic()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("infAdic")).isEmpty()) return;
    // Must come before the loop, which moves the current group to each obsFisco in turn.
    CFe->InfAdic.infCpl = Texto(l, "infCpl");
    for (int n = 1; !l.rExtrai(2, QStringLiteral("obsFisco"), QString(), n).isEmpty(); ++n) {
        TobsFiscoCollectionItem& o = CFe->InfAdic.obsFisco.Add();
        o.xCampo = l.rAtributo(QStringLiteral("xCampo"));
        o.xTexto = Texto(l, "xTexto");
    }
}

void TCFeR::LerAssinatura()
{
    TLeitor& l = Leitor;
    // Sets the current group by hand to the whole text, as no group is extracted here. Without it
    // the lookups would still read the group left by an earlier reader. It relies on LerItens
    // having restored Leitor.Arquivo.
    l.Grupo = l.Arquivo;
    TSignature& s = CFe->signature;
    s.URI = l.rAtributo(QStringLiteral("Reference URI="));
    s.DigestValue = Texto(l, "DigestValue");
    s.SignatureValue = Texto(l, "SignatureValue");
    s.X509Certificate = Texto(l, "X509Certificate");
}
