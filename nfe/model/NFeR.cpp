// The NF-e XML reader: head, document groups, items, signature and protocol.
#include "nfe/model/NFeR.h"

#include <QRegularExpression>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/ConversaoNFe.h"
#include "nfe/model/XmlSeguro.h"
#include "platform/Formats.h"

namespace NFeR_detail {

// The reading kinds of the fields.
QString texto(TLeitor& l, const char* tag)
{
    return l.rCampo(tcStr, QLatin1String(tag)).AsString();
}

// Reads the field as tcEsp instead of tcStr; either way the result is text. It serves for keys and
// codes such as refNFe, AAMM and CFOP, and LerNFref also uses it to test whether an element is
// there, since a missing field comes back empty.
QString bruto(TLeitor& l, const char* tag)
{
    return l.rCampo(tcEsp, QLatin1String(tag)).AsString();
}

// AsInteger gives 64 bits and the cast keeps an int, so only fields that stay within 2147483647
// belong here; longer numbers such as access keys are read as text. A missing field gives 0, which
// a caller cannot tell from a written 0.
int inteiro(TLeitor& l, const char* tag)
{
    return int(l.rCampo(tcInt, QLatin1String(tag)).AsInteger());
}

// An amount, exactly from its decimal text.
Money decimal(TLeitor& l, const char* tag)
{
    // tcDe10 is used for every decimal field, however many places it is written with. The amount
    // comes from the element's text and not from a double, so "1.00005" becomes 1.0001 with no
    // binary rounding in between.
    return l.rCampo(tcDe10, QLatin1String(tag)).AsMoney();
}

// For numbers that may need more than the four decimals Money keeps, such as unit prices:
// 0.0000123 stays itself here but would become 0.0000 through decimal. The price is binary
// rounding, so totals and other amounts use decimal.
double real(TLeitor& l, const char* tag)
{
    return l.rCampo(tcDe10, QLatin1String(tag)).AsFloat();
}

// A missing field gives the zero date-time, but a text that is not a date raises EConvertError,
// which nothing in this reader catches: it leaves LerXml with the document partly filled.
TDateTime data(TLeitor& l, const char* tag)
{
    return l.rCampo(tcDat, QLatin1String(tag)).AsDateTime();
}

// Reads date and time in one field. The UTC offset is not part of what this returns to the caller
// as a separate value; fuso takes it from the same tag, so the two calls go in pairs.
TDateTime dataHora(TLeitor& l, const char* tag)
{
    return l.rCampo(tcDatHor, QLatin1String(tag)).AsDateTime();
}

// The UTC offset at the end of a date-time with offset ("2015-01-15T10:00:00-02:00" gives
// "-02:00"); empty when the text carries none.
QString fuso(TLeitor& l, const char* tag)
{
    // Static, so the pattern is compiled once and not at every call. It is anchored at both ends
    // and the text is trimmed first: a date-time ending in "Z", one with fractions of a second, or
    // a plain date does not match and gives an empty offset instead of an error.
    static const QRegularExpression comFuso(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d([+-]\\d\\d:\\d\\d)$"));
    const QRegularExpressionMatch m = comFuso.match(l.rCampo(tcStr, QLatin1String(tag)).AsString().trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

// The time of day alone. LerIde needs it only for layouts below 3, where the date and the time of
// departure are two separate fields.
TDateTime hora(TLeitor& l, const char* tag)
{
    return l.rCampo(tcHor, QLatin1String(tag)).AsDateTime();
}

// A code field through its enumeration's conversion (the fallback value when unknown).
template <class E>
E codigo(TLeitor& l, const char* tag, E (*conversao)(bool&, const QString&))
{
    // The conversion reports through ok whether it knew the code, and the flag is dropped here: an
    // unknown or missing code never stops the reading, and the caller sees just the value the
    // conversion returned.
    bool ok = false;
    return conversao(ok, texto(l, tag));
}

// A code written as a number: leading zeros drop before the look-up ("01" is "1").
template <class E>
E codigoNumerico(TLeitor& l, const char* tag, E (*conversao)(bool&, const QString&))
{
    // The text goes through inteiro and back, so the conversion sees "1" for "01". A missing field
    // is therefore looked up as "0" and not as an empty text, which is the difference from codigo.
    bool ok = false;
    return conversao(ok, QString::number(inteiro(l, tag)));
}

// The value of an attribute or of a field that must be an integer: EConvertError when it
// is empty or no number.
int inteiroEstrito(const QString& valor)
{
    // Unlike inteiro, which turns a missing field into 0, this raises and so ends the whole
    // reading. It is kept for numbers that must be there: the item number, cMunFG of retTransp and
    // the day of a forDia group.
    return StrToInt(valor.trimmed());
}

// Accepts only the ASCII digits 0 to 9, not the digits of other scripts. LerCabecalho uses it to
// tell a missing or empty Id from one that is present but wrong, because the two get different
// messages.
bool contemDigito(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            return true;
    return false;
}

// "NFe" followed by the 44 digits of a valid access key.
bool chaveValida(const QString& id)
{
    // 47 is the 3 letters of the prefix plus the 44 digits. Testing the size first also guarantees
    // that the positions read in the loop exist.
    if (id.size() != 47 || !id.startsWith(QLatin1String("NFe")))
        return false;
    for (qsizetype i = 3; i < id.size(); ++i)
        if (id.at(i).unicode() < u'0' || id.at(i).unicode() > u'9')
            return false;
    // Only the 44 digits are handed over, without the prefix, and only after each has been checked
    // to be an ASCII digit, so ValidarChave never receives any other character.
    return ValidarChave(id.mid(3));
}

// The part of `secao` from the first "<det nItem=" at or after `de` through the first
// "</det>" after it; `de` moves past it. Empty when no item is left.
QString proximoItem(const QString& secao, qsizetype& de)
{
    // The start text includes the attribute name and the end text includes the closing bracket, so
    // detExport groups inside an item neither start nor end one: "</detExport>" does not contain
    // "</det>".
    static const QString inicio = QStringLiteral("<det nItem=");
    static const QString fim = QStringLiteral("</det>");
    const qsizetype p = secao.indexOf(inicio, de);
    // Moving the position to the end makes every later call return empty as well, so a caller can
    // keep asking without a test of its own.
    if (p < 0) {
        de = secao.size();
        return QString();
    }
    // An item with no end tag runs to the end of the section. Otherwise the end tag is included:
    // in `<det nItem="1">a</det><det nItem="2">b</det>` the first call finds the end tag at 16,
    // returns characters 0 to 21 and sets the position to 22, where the second item starts.
    const qsizetype f = secao.indexOf(fim, p);
    const qsizetype ate = f < 0 ? secao.size() : f + fim.size();
    de = ate;
    return secao.mid(p, ate - p);
}

}  // namespace NFeR_detail

using namespace NFeR_detail;

TNFeR::TNFeR(TNFe& AOwner) : NFe(AOwner) {}

// Reads the whole document from Leitor.Arquivo, which must be filled beforehand. The order
// matters: LerCabecalho sets the layout version that later steps test and the quote character
// LerItens needs, and LerIde sets the direction of the note that LerImposto uses for a default.
// LerItens replaces Leitor.Arquivo while it works and puts it back for the steps after it. The
// result is true whenever the method returns; failures leave it as exceptions. A missing group
// mostly leaves its part of the model as it was, so a fresh document gives the cleanest result.
bool TNFeR::LerXml()
{
    VerificarXmlSeguro(Leitor.Arquivo);
    LerCabecalho();
    LerIde();
    LerEmit();
    LerAvulsa();
    LerDest();
    LerLocais();
    LerAutXML();
    LerItens();
    LerTotal();
    LerTransp();
    LerCobr();
    LerPag();
    LerInfAdic();
    LerExportaCompraCana();
    LerAssinatura();
    LerInfNFeSupl();
    LerProtNFe();
    return true;
}

// ==== Head

void TNFeR::LerCabecalho()
{
    TLeitor& l = Leitor;
    // rAtributo searches Grupo, and no group has been extracted yet, so the whole text is made the
    // current group by hand.
    l.Grupo = l.Arquivo;
    // The quote style is judged once, from the versao attribute, and kept for the whole reading.
    // LerItens uses it to find the end of each item number and to rebuild the item's start tag.
    FAspas = l.Arquivo.contains(QLatin1String("versao=\"")) ? QChar(u'"') : QChar(u'\'');

    const QString id = l.rAtributo(QStringLiteral("Id="), QStringLiteral("infNFe"));
    // An Id without a single digit, for instance an empty one or just "NFe", counts as missing.
    // What was found is still stored before raising, so the caller can look at it.
    if (!contemDigito(id)) {
        NFe.infNFe.ID = id;
        throw EKorva(QStringLiteral("Não encontrei o atributo: Id"));
    }
    // The key identifies the document wherever it goes next (file names, queries): one that
    // is not a valid key stops the reading before anything is taken from the text.
    if (!chaveValida(id))
        throw EKorva(QStringLiteral("Chave de acesso inválida: ") + id);
    // The stored value keeps the "NFe" prefix, 47 characters in all. The signature's URI, in
    // contrast, is stored without it.
    NFe.infNFe.ID = id;

    QString versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("infNFe"));
    versao.replace(u',', u'.');
    bool ok = false;
    const double v = versao.toDouble(&ok);
    if (versao.isEmpty() || !ok)
        throw EKorva(QStringLiteral("Não encontrei o atributo: versao"));
    NFe.infNFe.SetVersao(v);
}

// ==== Identification

void TNFeR::LerIde()
{
    TLeitor& l = Leitor;
    // A level 1 search starts from the whole text. When the group is missing the method returns at
    // once and NFe.Ide keeps what it had, including its list of references, because LerNFref is
    // not reached.
    if (l.rExtrai(1, QStringLiteral("ide")).isEmpty())
        return;
    const double versao = NFe.infNFe.Versao();
    TIde& i = NFe.Ide;
    i.cUF = inteiro(l, "cUF");
    i.cNF = inteiro(l, "cNF");
    // inteiro gives 0 both for a missing cNF and for one written as zeros. Both are stored as -2,
    // so this method never leaves 0 in the field.
    if (i.cNF == 0)
        i.cNF = -2;
    i.natOp = texto(l, "natOp");
    i.indPag = codigo(l, "indPag", StrToIndicadorPagamento);
    i.modelo = inteiro(l, "mod");
    i.serie = inteiro(l, "serie");
    i.nNF = inteiro(l, "nNF");
    // From layout 3 on, date and time share one field that may end in an offset, so each tag is
    // read twice, once for the moment and once for the offset. Earlier layouts have plain dates
    // and a separate departure time. Each branch leaves the fields of the other untouched.
    if (versao >= 3) {
        i.dEmi = dataHora(l, "dhEmi");
        i.FusoEmi = fuso(l, "dhEmi");
        i.dSaiEnt = dataHora(l, "dhSaiEnt");
        i.FusoSaiEnt = fuso(l, "dhSaiEnt");
    } else {
        i.dEmi = data(l, "dEmi");
        i.dSaiEnt = data(l, "dSaiEnt");
        i.hSaiEnt = hora(l, "hSaiEnt");
    }
    i.tpNF = codigo(l, "tpNF", StrToTipoNFe);
    // Below layout 3 the field is not read at all, rather than read as missing, so idDest keeps
    // its earlier value and does not take the conversion's fallback. The same holds for indFinal
    // and indPres below.
    if (versao >= 3)
        i.idDest = codigo(l, "idDest", StrToDestinoOperacao);
    i.cMunFG = inteiro(l, "cMunFG");
    i.tpImp = codigo(l, "tpImp", StrToTipoImpressao);
    i.tpEmis = codigo(l, "tpEmis", StrToTipoEmissao);
    i.cDV = inteiro(l, "cDV");
    i.tpAmb = codigo(l, "tpAmb", StrToTipoAmbiente);
    i.finNFe = codigo(l, "finNFe", StrToFinalidadeNFe);
    if (versao >= 3) {
        i.indFinal = codigo(l, "indFinal", StrToConsumidorFinal);
        i.indPres = codigo(l, "indPres", StrToPresencaComprador);
    }
    i.procEmi = codigo(l, "procEmi", StrToProcessoEmissao);
    i.verProc = texto(l, "verProc");
    i.dhCont = dataHora(l, "dhCont");
    i.FusoCont = fuso(l, "dhCont");
    i.xJust = texto(l, "xJust");
    // This has to be the last step: it extracts other groups, after which Grupo is no longer the
    // ide group and the fields above would be searched in the wrong text.
    LerNFref();
}

void TNFeR::LerNFref()
{
    TLeitor& l = Leitor;
    TNFrefCollection& refs = NFe.Ide.NFref;
    // Emptied first, so that reading into the same document again does not add the references a
    // second time. The other collections are cleared before their loops for the same reason.
    refs.Clear();
    l.rExtrai(1, QStringLiteral("ide"));
    // The pattern for repeated groups throughout this reader: n counts from 1, each call searches
    // the level above afresh for the n-th group, and the first empty result ends the loop. The
    // level above must stay unchanged while the loop runs; here it is ide, at level 1.
    for (int n = 1; !l.rExtrai(2, QStringLiteral("NFref"), QString(), n).isEmpty(); ++n) {
        // Every sub-field is read from the whole reference, whichever kind it holds.
        TNFrefCollectionItem& r = refs.Add();
        r.refNFe = bruto(l, "refNFe");
        // The content of refNF is its child elements, so a non-empty text means this kind of
        // reference is present. Without the test, cUF, CNPJ and the rest, whose names other kinds
        // also use, would be copied into RefNF for those kinds too.
        if (!bruto(l, "refNF").isEmpty()) {
            r.RefNF.cUF = inteiro(l, "cUF");
            r.RefNF.AAMM = bruto(l, "AAMM");
            r.RefNF.CNPJ = bruto(l, "CNPJ");
            r.RefNF.modelo = inteiro(l, "mod");
            r.RefNF.serie = inteiro(l, "serie");
            r.RefNF.nNF = inteiro(l, "nNF");
        }
        if (!bruto(l, "refNFP").isEmpty()) {
            r.RefNFP.cUF = inteiro(l, "cUF");
            r.RefNFP.AAMM = bruto(l, "AAMM");
            r.RefNFP.CNPJCPF = l.rCampoCNPJCPF();
            r.RefNFP.IE = bruto(l, "IE");
            // This modelo is text while the one in RefNF is a number. Going through inteiro drops
            // leading zeros, so "04" is stored as "4", and a missing field is stored as "0", not
            // as empty.
            r.RefNFP.modelo = QString::number(inteiro(l, "mod"));
            r.RefNFP.serie = inteiro(l, "serie");
            r.RefNFP.nNF = inteiro(l, "nNF");
        }
        r.refCTe = bruto(l, "refCTe");
        // These three are read without a presence test. A reference of another kind that has a mod
        // element also passes it through StrToECFModRef, so modelo alone does not show that the
        // reference is of this kind; nECF and nCOO are empty when their elements are missing.
        r.RefECF.modelo = codigo(l, "mod", StrToECFModRef);
        r.RefECF.nECF = texto(l, "nECF");
        r.RefECF.nCOO = texto(l, "nCOO");
    }
}

// ==== Parties and places

namespace NFeR_detail {

// A template because the issuer's and the recipient's addresses are filled through the same field
// names. The address group must already be the current group: the function extracts nothing
// itself, and would otherwise pick up the first matching tags of whatever group is current.
template <class Endereco>
void lerEndereco(TLeitor& l, Endereco& e)
{
    e.xLgr = texto(l, "xLgr");
    e.nro = texto(l, "nro");
    e.xCpl = texto(l, "xCpl");
    e.xBairro = texto(l, "xBairro");
    e.cMun = inteiro(l, "cMun");
    e.xMun = texto(l, "xMun");
    e.UF = texto(l, "UF");
    e.CEP = inteiro(l, "CEP");
    e.cPais = inteiro(l, "cPais");
    // A missing country code and a code written as 0 look the same here, and both become 1058. The
    // name has its own default below, applied independently, so an address with neither element
    // ends up with 1058 and "BRASIL".
    if (e.cPais == 0)
        e.cPais = 1058;
    e.xPais = texto(l, "xPais");
    if (e.xPais.isEmpty())
        e.xPais = QStringLiteral("BRASIL");
    e.fone = texto(l, "fone");
}

// Shared by the pickup and the delivery place. Unlike lerEndereco it reads the CNPJ or CPF of the
// place, and it neither reads nor fills in a postal code, country or telephone. The place must be
// the current group when it is called.
template <class Local>
void lerLocal(TLeitor& l, Local& e)
{
    e.CNPJCPF = l.rCampoCNPJCPF();
    e.xLgr = texto(l, "xLgr");
    e.nro = texto(l, "nro");
    e.xCpl = texto(l, "xCpl");
    e.xBairro = texto(l, "xBairro");
    e.cMun = inteiro(l, "cMun");
    e.xMun = texto(l, "xMun");
    e.UF = texto(l, "UF");
}

}  // namespace NFeR_detail

void TNFeR::LerEmit()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("emit")).isEmpty())
        return;
    TEmit& e = NFe.Emit;
    // These fields are read from the whole emit group, the address included, so they must come
    // before enderEmit is extracted and becomes the current group.
    e.CNPJCPF = l.rCampoCNPJCPF();
    e.xNome = texto(l, "xNome");
    e.xFant = texto(l, "xFant");
    e.IE = texto(l, "IE");
    e.IEST = texto(l, "IEST");
    e.IM = texto(l, "IM");
    e.CNAE = texto(l, "CNAE");
    e.CRT = codigo(l, "CRT", StrToCRT);
    l.rExtrai(1, QStringLiteral("emit"));
    // Level 2 is searched inside the emit group held at level 1, so the recipient's address cannot
    // be taken by mistake. When enderEmit is missing, EnderEmit is left alone and gets no country
    // defaults.
    if (!l.rExtrai(2, QStringLiteral("enderEmit")).isEmpty())
        lerEndereco(l, e.EnderEmit);
}

void TNFeR::LerAvulsa()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("avulsa")).isEmpty())
        return;
    TAvulsa& a = NFe.Avulsa;
    a.CNPJ = texto(l, "CNPJ");
    a.xOrgao = texto(l, "xOrgao");
    a.matr = texto(l, "matr");
    a.xAgente = texto(l, "xAgente");
    a.fone = texto(l, "fone");
    a.UF = texto(l, "UF");
    a.nDAR = texto(l, "nDAR");
    // Both dates in this group are plain dates in every layout, so no version test and no offset
    // are needed here.
    a.dEmi = data(l, "dEmi");
    a.vDAR = decimal(l, "vDAR");
    a.repEmi = texto(l, "repEmi");
    a.dPag = data(l, "dPag");
}

void TNFeR::LerDest()
{
    TLeitor& l = Leitor;
    TDest& d = NFe.Dest;
    // A note without a recipient group is accepted. Only indIEDest is then set, to
    // inNaoContribuinte; the other recipient fields keep what they had.
    if (l.rExtrai(1, QStringLiteral("dest")).isEmpty()) {
        d.indIEDest = inNaoContribuinte;
        return;
    }
    // The tests below skip fields for layouts under 3 instead of reading them as missing. For
    // indIEDest this matters: with a dest group in an older layout the field keeps its earlier
    // value, not the conversion's fallback.
    const bool v3 = NFe.infNFe.Versao() >= 3;
    d.CNPJCPF = l.rCampoCNPJCPF();
    if (v3)
        d.idEstrangeiro = texto(l, "idEstrangeiro");
    d.xNome = texto(l, "xNome");
    if (v3)
        d.indIEDest = codigo(l, "indIEDest", StrToindIEDest);
    d.IE = texto(l, "IE");
    d.ISUF = texto(l, "ISUF");
    if (v3)
        d.IM = texto(l, "IM");
    d.Email = texto(l, "email");
    l.rExtrai(1, QStringLiteral("dest"));
    if (!l.rExtrai(2, QStringLiteral("enderDest")).isEmpty())
        lerEndereco(l, d.EnderDest);
}

void TNFeR::LerLocais()
{
    TLeitor& l = Leitor;
    // The two places are independent, either can be missing, and each extraction replaces level 1.
    // Each place is therefore read completely before the next one is looked for.
    if (!l.rExtrai(1, QStringLiteral("retirada")).isEmpty())
        lerLocal(l, NFe.Retirada);
    if (!l.rExtrai(1, QStringLiteral("entrega")).isEmpty())
        lerLocal(l, NFe.Entrega);
}

void TNFeR::LerAutXML()
{
    TLeitor& l = Leitor;
    NFe.autXML.Clear();
    // Each autXML group is searched directly in the whole text at level 1 and contributes one
    // entry, its CNPJ or, when that is blank, its CPF. An entry with neither is still added, with
    // an empty value.
    for (int n = 1; !l.rExtrai(1, QStringLiteral("autXML"), QString(), n).isEmpty(); ++n)
        NFe.autXML.Add().CNPJCPF = l.rCampoCNPJCPF();
}

// ==== Items

void TNFeR::LerItens()
{
    TLeitor& l = Leitor;
    // The whole text is put aside because the loop below replaces l.Arquivo. Level 0 of the reader
    // follows Arquivo at every extraction, so changing it redirects all the searches made by
    // LerItem and the methods it calls.
    const QString documento = l.Arquivo;
    NFe.Det.Clear();

    // The item section: from the first item up to the totals. Its line breaks stay: between
    // elements the reading passes over them, and inside a text (a product note on two lines)
    // they keep the lines apart, as they do in the texts after the items.
    QString secao;
    // If there is no item, no totals group, or the totals come before the first item, the section
    // stays empty and so does NFe.Det. Stopping at the totals keeps later parts of the text out of
    // the last item when its end tag is missing.
    const qsizetype inicio = documento.indexOf(QLatin1String("<det nItem="));
    const qsizetype total = documento.indexOf(QLatin1String("<total"));
    if (inicio >= 0 && total > inicio)
        secao = documento.mid(inicio, total - inicio);

    // Each item is read from a text of its own, so that every search sees that item alone.
    qsizetype de = 0;
    QString item = proximoItem(secao, de);
    // proximoItem returns an empty text once the section is used up, and an empty text fails this
    // test, which ends the loop.
    while (item.contains(QLatin1String("<det nItem="))) {
        l.Arquivo = QStringLiteral("Item ") + item;
        // 7 is the length of "nItem=" plus the opening quote. In `<det nItem="12">` the attribute
        // name starts at 5, so p is 12, the closing quote is at 14 and the number is the two
        // characters between.
        const qsizetype p = item.indexOf(QLatin1String("nItem=")) + 7;
        const qsizetype q = item.indexOf(FAspas, p);
        // The number as written: "05" is item 5 written with a zero in front.
        const QString numero = q < 0 ? item.mid(p) : item.mid(p, q - p);
        // Converted before the item is added, so a number that is empty or not an integer raises
        // without leaving an unfinished entry in NFe.Det.
        const int nItem = inteiroEstrito(numero);
        const QString proximo = proximoItem(secao, de);
        // The start tag is rebuilt with the number exactly as written and with the document's own
        // quotes, since the search is by text: for "05" a tag built from the integer 5 would not
        // be found. The end tag has no attribute, so it is passed separately. This puts the item
        // at level 1, where LerProd and LerImposto expect it.
        l.rExtrai(1, QStringLiteral("det nItem=") + FAspas + numero + FAspas, QStringLiteral("det"));
        TDetCollectionItem& d = NFe.Det.Add();
        // The item keeps the number it was written with.
        d.Prod.nItem = nItem;
        LerItem(d);
        item = proximo;
    }
    // The steps after the items search the whole document again, so the text put aside has to
    // return before LerTotal runs.
    l.Arquivo = documento;
}

void TNFeR::LerItem(TDetCollectionItem& d)
{
    TLeitor& l = Leitor;
    // Read first, while the item itself is still the current group; LerProd and LerImposto make
    // other groups current. Both of them search from level 1, which neither replaces, so each
    // finds its part inside this item.
    d.infAdProd = texto(l, "infAdProd");
    LerProd(d);
    LerImposto(d);
}

void TNFeR::LerProd(TDetCollectionItem& d)
{
    TLeitor& l = Leitor;
    // Without a prod group nothing else here is read, including the fuel group, while LerImposto
    // still runs for the item. Number and additional text were set by the callers and remain.
    if (l.rExtrai(2, QStringLiteral("prod")).isEmpty())
        return;
    const bool v4 = NFe.infNFe.Versao() >= 4;
    TProd& p = d.Prod;
    p.cProd = texto(l, "cProd");
    p.cEAN = texto(l, "cEAN");
    p.xProd = texto(l, "xProd");
    p.NCM = texto(l, "NCM");
    p.CEST = texto(l, "CEST");
    if (v4) {
        p.indEscala = codigo(l, "indEscala", StrToIndEscala);
        p.CNPJFab = texto(l, "CNPJFab");
        p.cBenef = texto(l, "cBenef");
    }
    p.EXTIPI = texto(l, "EXTIPI");
    p.CFOP = bruto(l, "CFOP");
    p.uCom = texto(l, "uCom");
    p.qCom = decimal(l, "qCom");
    p.vUnCom = real(l, "vUnCom");
    p.vProd = decimal(l, "vProd");
    p.cEANTrib = texto(l, "cEANTrib");
    p.uTrib = texto(l, "uTrib");
    p.qTrib = decimal(l, "qTrib");
    p.vUnTrib = real(l, "vUnTrib");
    p.vFrete = decimal(l, "vFrete");
    p.vSeg = decimal(l, "vSeg");
    p.vDesc = decimal(l, "vDesc");
    p.vOutro = decimal(l, "vOutro");
    {
        // Read as a decimal number and looked up as its text: absent is "0".
        bool ok = false;
        // QString::number writes a whole value without decimals, so "1", "01" and "1.00" are all
        // looked up as "1". The flag is ignored, as in codigo.
        p.IndTot = StrToIndicadorTotal(ok, QString::number(real(l, "indTot")));
    }
    p.xPed = texto(l, "xPed");
    p.nItemPed = texto(l, "nItemPed");
    p.nRECOPI = texto(l, "nRECOPI");
    p.nFCI = texto(l, "nFCI");

    // Grupo includes its own start and end tags, which is why texto can find the NVE element
    // inside the very group that was extracted by that name.
    for (int n = 1; !l.rExtrai(3, QStringLiteral("NVE"), QString(), n).isEmpty(); ++n)
        p.NVE.Add().NVE = texto(l, "NVE");

    for (int n = 1; !l.rExtrai(3, QStringLiteral("DI"), QString(), n).isEmpty(); ++n) {
        TDICollectionItem& di = p.DI.Add();
        di.nDi = texto(l, "nDI");
        di.dDi = data(l, "dDI");
        di.xLocDesemb = texto(l, "xLocDesemb");
        di.UFDesemb = texto(l, "UFDesemb");
        di.dDesemb = data(l, "dDesemb");
        // This code and tpIntermedio may be written with or without a leading zero, so they go
        // through codigoNumerico; a missing one is looked up as "0".
        di.tpViaTransp = codigoNumerico(l, "tpViaTransp", StrToTipoViaTransp);
        di.vAFRMM = decimal(l, "vAFRMM");
        di.tpIntermedio = codigoNumerico(l, "tpIntermedio", StrToTipoIntermedio);
        di.CNPJ = l.rCampoCNPJCPF();
        di.UFTerceiro = texto(l, "UFTerceiro");
        di.cExportador = texto(l, "cExportador");
        // The additions are searched at level 4, inside the declaration held at level 3. The loop
        // replaces Grupo, so every field of the declaration has to be read before it. Level 2
        // still holds prod, so the outer loop goes on correctly afterwards.
        for (int a = 1; !l.rExtrai(4, QStringLiteral("adi"), QString(), a).isEmpty(); ++a) {
            TAdiCollectionItem& adi = di.adi.Add();
            adi.nAdicao = inteiro(l, "nAdicao");
            adi.nSeqAdi = inteiro(l, "nSeqAdic");
            adi.cFabricante = texto(l, "cFabricante");
            adi.vDescDI = decimal(l, "vDescDI");
            adi.nDraw = texto(l, "nDraw");
        }
    }

    for (int n = 1; !l.rExtrai(3, QStringLiteral("detExport"), QString(), n).isEmpty(); ++n) {
        TdetExportCollectionItem& e = p.detExport.Add();
        e.nDraw = texto(l, "nDraw");
        // The result is not tested: when exportInd is missing, Grupo becomes empty and the three
        // fields below simply read as empty or zero. nDraw belongs to the outer group and must
        // therefore be read before this line.
        l.rExtrai(4, QStringLiteral("exportInd"));
        e.nRE = texto(l, "nRE");
        e.chNFe = texto(l, "chNFe");
        e.qExport = decimal(l, "qExport");
    }

    for (int n = 1; !l.rExtrai(3, QStringLiteral("rastro"), QString(), n).isEmpty(); ++n) {
        TrastroCollectionItem& r = p.rastro.Add();
        r.nLote = texto(l, "nLote");
        r.qLote = decimal(l, "qLote");
        r.dFab = data(l, "dFab");
        r.dVal = data(l, "dVal");
        r.cAgreg = texto(l, "cAgreg");
    }

    // A single group and not a collection, hence a test instead of a loop. Its weights are kept as
    // written, as text, whereas the weights of the transport volumes are read as amounts.
    if (!l.rExtrai(3, QStringLiteral("veicProd")).isEmpty()) {
        TveicProd& v = p.veicProd;
        v.tpOP = codigo(l, "tpOp", StrToTipoOperacao);
        v.chassi = texto(l, "chassi");
        v.cCor = texto(l, "cCor");
        v.xCor = texto(l, "xCor");
        v.pot = texto(l, "pot");
        v.Cilin = texto(l, "cilin");
        v.pesoL = texto(l, "pesoL");
        v.pesoB = texto(l, "pesoB");
        v.nSerie = texto(l, "nSerie");
        v.tpComb = texto(l, "tpComb");
        v.nMotor = texto(l, "nMotor");
        v.CMT = texto(l, "CMT");
        v.dist = texto(l, "dist");
        v.anoMod = inteiro(l, "anoMod");
        v.anoFab = inteiro(l, "anoFab");
        v.tpPint = texto(l, "tpPint");
        v.tpVeic = inteiro(l, "tpVeic");
        v.espVeic = inteiro(l, "espVeic");
        v.VIN = texto(l, "VIN");
        v.condVeic = codigo(l, "condVeic", StrToCondicaoVeiculo);
        v.cMod = texto(l, "cMod");
        v.cCorDENATRAN = texto(l, "cCorDENATRAN");
        v.lota = inteiro(l, "lota");
        v.tpRest = inteiro(l, "tpRest");
    }

    for (int n = 1; !l.rExtrai(3, QStringLiteral("med"), QString(), n).isEmpty(); ++n) {
        TmedCollectionItem& m = p.med.Add();
        m.cProdANVISA = texto(l, "cProdANVISA");
        m.nLote = texto(l, "nLote");
        m.qLote = decimal(l, "qLote");
        m.dFab = data(l, "dFab");
        m.dVal = data(l, "dVal");
        m.vPMC = decimal(l, "vPMC");
    }

    for (int n = 1; !l.rExtrai(3, QStringLiteral("arma"), QString(), n).isEmpty(); ++n) {
        TarmaCollectionItem& a = p.arma.Add();
        a.tpArma = codigo(l, "tpArma", StrToTipoArma);
        a.nSerie = texto(l, "nSerie");
        a.nCano = texto(l, "nCano");
        a.descr = texto(l, "descr");
    }

    // Left to the end because it takes over level 3 and makes other groups current. It needs level
    // 2 to still be the prod group, which the loops above do not change.
    LerComb(p);
}

void TNFeR::LerComb(TProd& p)
{
    TLeitor& l = Leitor;
    if (l.rExtrai(3, QStringLiteral("comb")).isEmpty())
        return;
    TComb& c = p.comb;
    c.cProdANP = inteiro(l, "cProdANP");
    c.pMixGN = decimal(l, "pMixGN");
    c.descANP = texto(l, "descANP");
    c.pGLP = decimal(l, "pGLP");
    c.pGNn = decimal(l, "pGNn");
    c.pGNi = decimal(l, "pGNi");
    c.vPart = decimal(l, "vPart");
    c.CODIF = bruto(l, "CODIF");
    c.qTemp = decimal(l, "qTemp");
    // Grupo is the whole comb group, nested groups included, so a UFCons element inside ICMSCons
    // is found here as well. The value is copied to ICMSCons at once and read again below when
    // that group exists, so both places are filled in either layout.
    c.UFcons = texto(l, "UFCons");
    c.ICMSCons.UFcons = c.UFcons;

    // Each group from here on is searched at level 4, inside the comb group at level 3, so their
    // order does not matter and a missing one leaves its fields as they were.
    if (!l.rExtrai(4, QStringLiteral("CIDE")).isEmpty()) {
        c.CIDE.qBCProd = decimal(l, "qBCProd");
        c.CIDE.vAliqProd = decimal(l, "vAliqProd");
        c.CIDE.vCIDE = decimal(l, "vCIDE");
    }
    if (!l.rExtrai(4, QStringLiteral("encerrante")).isEmpty()) {
        c.encerrante.nBico = inteiro(l, "nBico");
        c.encerrante.nBomba = inteiro(l, "nBomba");
        c.encerrante.nTanque = inteiro(l, "nTanque");
        c.encerrante.vEncIni = decimal(l, "vEncIni");
        c.encerrante.vEncFin = decimal(l, "vEncFin");
    }
    if (!l.rExtrai(4, QStringLiteral("ICMSComb")).isEmpty()) {
        c.ICMS.vBCICMS = decimal(l, "vBCICMS");
        c.ICMS.vICMS = decimal(l, "vICMS");
        c.ICMS.vBCICMSST = decimal(l, "vBCICMSST");
        c.ICMS.vICMSST = decimal(l, "vICMSST");
    }
    if (!l.rExtrai(4, QStringLiteral("ICMSInter")).isEmpty()) {
        c.ICMSInter.vBCICMSSTDest = decimal(l, "vBCICMSSTDest");
        c.ICMSInter.vICMSSTDest = decimal(l, "vICMSSTDest");
    }
    if (!l.rExtrai(4, QStringLiteral("ICMSCons")).isEmpty()) {
        c.ICMSCons.vBCICMSSTCons = decimal(l, "vBCICMSSTCons");
        c.ICMSCons.vICMSSTCons = decimal(l, "vICMSSTCons");
        c.ICMSCons.UFcons = texto(l, "UFCons");
    }
}

void TNFeR::LerImposto(TDetCollectionItem& d)
{
    TLeitor& l = Leitor;
    TImposto& imp = d.Imposto;
    // The tax groups below are siblings, each taken at level 3 from the imposto group at level 2.
    // Narrowing to one group before reading is essential, because tags such as CST, vBC and
    // vAliqProd occur in several of them and a search in all of imposto would return the first.
    if (!l.rExtrai(2, QStringLiteral("imposto")).isEmpty()) {
        imp.vTotTrib = decimal(l, "vTotTrib");

        if (!l.rExtrai(3, QStringLiteral("ICMS")).isEmpty()) {
            // The fields of the whole group, whichever ICMS00 ... ICMSSN900 it holds.
            TICMS& i = imp.ICMS;
            i.orig = codigo(l, "orig", StrToOrigemMercadoria);
            i.CST = codigo(l, "CST", StrToCSTIcms);
            // A group normally carries either CST or CSOSN. The one that is missing still receives
            // a value: CST the result of looking up an empty text, CSOSN that of looking up "0".
            i.CSOSN = codigoNumerico(l, "CSOSN", StrToCSOSNIcms);
            i.modBC = codigo(l, "modBC", StrToDeterminacaoBaseIcms);
            i.pRedBC = decimal(l, "pRedBC");
            i.vBC = decimal(l, "vBC");
            i.pICMS = decimal(l, "pICMS");
            i.vICMSOp = decimal(l, "vICMSOp");
            i.pDif = decimal(l, "pDif");
            i.vICMSDif = decimal(l, "vICMSDif");
            i.vICMS = decimal(l, "vICMS");
            i.vBCFCP = decimal(l, "vBCFCP");
            i.pFCP = decimal(l, "pFCP");
            i.vFCP = decimal(l, "vFCP");
            i.modBCST = codigo(l, "modBCST", StrToDeterminacaoBaseIcmsST);
            i.pMVAST = decimal(l, "pMVAST");
            i.pRedBCST = decimal(l, "pRedBCST");
            i.vBCST = decimal(l, "vBCST");
            i.pICMSST = decimal(l, "pICMSST");
            i.vICMSST = decimal(l, "vICMSST");
            i.vBCFCPST = decimal(l, "vBCFCPST");
            i.pFCPST = decimal(l, "pFCPST");
            i.vFCPST = decimal(l, "vFCPST");
            i.UFST = texto(l, "UFST");
            i.pBCOp = decimal(l, "pBCOp");
            i.vBCSTRet = decimal(l, "vBCSTRet");
            i.vICMSSTRet = decimal(l, "vICMSSTRet");
            i.vICMSDeson = decimal(l, "vICMSDeson");
            i.vBCFCPSTRet = decimal(l, "vBCFCPSTRet");
            i.pFCPSTRet = decimal(l, "pFCPSTRet");
            i.vFCPSTRet = decimal(l, "vFCPSTRet");
            i.pST = decimal(l, "pST");
            i.motDesICMS = codigo(l, "motDesICMS", StrToMotivoDesoneracaoICMS);
            i.pCredSN = decimal(l, "pCredSN");
            i.vCredICMSSN = decimal(l, "vCredICMSSN");
            i.vBCSTDest = decimal(l, "vBCSTDest");
            i.vICMSSTDest = decimal(l, "vICMSSTDest");
            i.pRedBCEfet = decimal(l, "pRedBCEfet");
            i.vBCEfet = decimal(l, "vBCEfet");
            i.pICMSEfet = decimal(l, "pICMSEfet");
            i.vICMSEfet = decimal(l, "vICMSEfet");
            // The partition and the withheld-ICMS groups carry the plain codes 10/90 and 41/60.
            if (!l.rExtrai(4, QStringLiteral("ICMSPart")).isEmpty()) {
                // The CST was read above from the whole ICMS group; the extraction only shows
                // which inner group holds it. Inside ICMSPart a "10" was read as cst10 and becomes
                // cstPart10 here, while any code other than 10 and 90 stays as read. This must
                // follow the field reads, since Grupo is no longer the ICMS group.
                if (i.CST == cst10)
                    i.CST = cstPart10;
                else if (i.CST == cst90)
                    i.CST = cstPart90;
            } else if (!l.rExtrai(4, QStringLiteral("ICMSST")).isEmpty()) {
                // Reached only when there is no ICMSPart. ICMSST is here the name of a group, not
                // the amount vICMSST read above. A "60" in it ends up as cstRep60, and the same
                // "60" in another group stays cst60.
                if (i.CST == cst41)
                    i.CST = cstRep41;
                else if (i.CST == cst60)
                    i.CST = cstRep60;
            }
        }

        if (!l.rExtrai(3, QStringLiteral("ICMSUFDest")).isEmpty()) {
            TICMSUFDest& u = imp.ICMSUFDest;
            u.vBCUFDest = decimal(l, "vBCUFDest");
            u.vBCFCPUFDest = decimal(l, "vBCFCPUFDest");
            u.pFCPUFDest = decimal(l, "pFCPUFDest");
            u.pICMSUFDest = decimal(l, "pICMSUFDest");
            u.pICMSInter = decimal(l, "pICMSInter");
            u.pICMSInterPart = decimal(l, "pICMSInterPart");
            u.vFCPUFDest = decimal(l, "vFCPUFDest");
            u.vICMSUFDest = decimal(l, "vICMSUFDest");
            u.vICMSUFRemet = decimal(l, "vICMSUFRemet");
        }

        if (!l.rExtrai(3, QStringLiteral("IPI")).isEmpty()) {
            // These fields must be read now: the extractions below also use level 3, so they
            // search the imposto group and put IPITrib or IPINT in the place of the IPI group.
            TIPI& i = imp.IPI;
            i.clEnq = texto(l, "clEnq");
            i.CNPJProd = texto(l, "CNPJProd");
            i.cSelo = texto(l, "cSelo");
            i.qSelo = inteiro(l, "qSelo");
            i.cEnq = texto(l, "cEnq");
            // Without a CST of its own the item takes the code of the note's direction.
            i.CST = NFe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
            // The code just assigned stands only when neither IPITrib nor IPINT is found. It
            // depends on Ide.tpNF, so LerIde has to run before the items are read.
            if (!l.rExtrai(3, QStringLiteral("IPITrib")).isEmpty()) {
                i.CST = codigo(l, "CST", StrToCstIpi);
                i.vBC = decimal(l, "vBC");
                i.qUnid = decimal(l, "qUnid");
                i.vUnid = decimal(l, "vUnid");
                i.pIPI = decimal(l, "pIPI");
                i.vIPI = decimal(l, "vIPI");
            }
            // This group contributes nothing but its code, so the amounts are left alone.
            if (!l.rExtrai(3, QStringLiteral("IPINT")).isEmpty())
                i.CST = codigo(l, "CST", StrToCstIpi);
        }

        if (!l.rExtrai(3, QStringLiteral("II")).isEmpty()) {
            imp.II.vBc = decimal(l, "vBC");
            imp.II.vDespAdu = decimal(l, "vDespAdu");
            imp.II.vII = decimal(l, "vII");
            imp.II.vIOF = decimal(l, "vIOF");
        }

        if (!l.rExtrai(3, QStringLiteral("PIS")).isEmpty()) {
            TPIS& p = imp.PIS;
            // The code and amounts sit in an inner group whose name depends on the kind of
            // taxation. Reading from the outer PIS group avoids naming each variant; fields the
            // variant lacks, a percentage or a quantity for instance, come out as zero. COFINS
            // below works in the same way.
            p.CST = codigo(l, "CST", StrToCstPis);
            p.vBC = decimal(l, "vBC");
            p.pPIS = decimal(l, "pPIS");
            p.vPIS = decimal(l, "vPIS");
            p.qBCProd = decimal(l, "qBCProd");
            p.vAliqProd = decimal(l, "vAliqProd");
        }
        if (!l.rExtrai(3, QStringLiteral("PISST")).isEmpty()) {
            TPISST& p = imp.PISST;
            p.vBc = decimal(l, "vBC");
            p.pPis = decimal(l, "pPIS");
            p.qBCProd = decimal(l, "qBCProd");
            p.vAliqProd = decimal(l, "vAliqProd");
            p.vPIS = decimal(l, "vPIS");
        }
        if (!l.rExtrai(3, QStringLiteral("COFINS")).isEmpty()) {
            TCOFINS& c = imp.COFINS;
            c.CST = codigo(l, "CST", StrToCstCofins);
            c.vBC = decimal(l, "vBC");
            c.pCOFINS = decimal(l, "pCOFINS");
            c.qBCProd = decimal(l, "qBCProd");
            c.vAliqProd = decimal(l, "vAliqProd");
            c.vCOFINS = decimal(l, "vCOFINS");
        }
        if (!l.rExtrai(3, QStringLiteral("COFINSST")).isEmpty()) {
            TCOFINSST& c = imp.COFINSST;
            c.vBC = decimal(l, "vBC");
            c.pCOFINS = decimal(l, "pCOFINS");
            c.qBCProd = decimal(l, "qBCProd");
            c.vAliqProd = decimal(l, "vAliqProd");
            c.vCOFINS = decimal(l, "vCOFINS");
        }

        if (!l.rExtrai(3, QStringLiteral("ISSQN")).isEmpty()) {
            // The fields of both layouts alike, whatever the version.
            TISSQN& s = imp.ISSQN;
            s.vBC = decimal(l, "vBC");
            s.vAliq = decimal(l, "vAliq");
            s.vISSQN = decimal(l, "vISSQN");
            s.cMunFG = inteiro(l, "cMunFG");
            s.cListServ = texto(l, "cListServ");
            // The code that the note's layout does not have, this one or indISS further down, is
            // looked up as an empty text and takes whatever its conversion returns for that, so
            // the value alone does not show that the element was present.
            s.cSitTrib = codigo(l, "cSitTrib", StrToISSQNcSitTrib);
            s.vDeducao = decimal(l, "vDeducao");
            s.vOutro = decimal(l, "vOutro");
            s.vDescIncond = decimal(l, "vDescIncond");
            s.vDescCond = decimal(l, "vDescCond");
            s.vISSRet = decimal(l, "vISSRet");
            s.indISS = codigo(l, "indISS", StrToindISS);
            s.cServico = texto(l, "cServico");
            s.cMun = inteiro(l, "cMun");
            s.cPais = inteiro(l, "cPais");
            s.nProcesso = texto(l, "nProcesso");
            s.indIncentivo = codigo(l, "indIncentivo", StrToindIncentivo);
        }
    }

    // impostoDevol is a sibling of imposto, searched in the item and read even when imposto is
    // missing. Taking it at level 2 changes the parent for level 3, so the IPI group found below
    // is the one inside impostoDevol, not the item's own IPI group.
    if (!l.rExtrai(2, QStringLiteral("impostoDevol")).isEmpty()) {
        d.pDevol = decimal(l, "pDevol");
        if (!l.rExtrai(3, QStringLiteral("IPI")).isEmpty())
            d.vIPIDevol = decimal(l, "vIPIDevol");
    }
}

// ==== Totals, transport, billing and payment

void TNFeR::LerTotal()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("total")).isEmpty())
        return;
    TTotal& t = NFe.Total;
    // The three totals groups share tags such as vBC, vPIS and vCOFINS with one another or with
    // the items, so each is made the current group before its fields are read. A missing group
    // leaves its totals unchanged.
    if (!l.rExtrai(2, QStringLiteral("ICMSTot")).isEmpty()) {
        TICMSTot& i = t.ICMSTot;
        i.vBC = decimal(l, "vBC");
        i.vICMS = decimal(l, "vICMS");
        i.vICMSDeson = decimal(l, "vICMSDeson");
        i.vFCPUFDest = decimal(l, "vFCPUFDest");
        i.vICMSUFDest = decimal(l, "vICMSUFDest");
        i.vICMSUFRemet = decimal(l, "vICMSUFRemet");
        i.vFCP = decimal(l, "vFCP");
        i.vBCST = decimal(l, "vBCST");
        i.vST = decimal(l, "vST");
        i.vFCPST = decimal(l, "vFCPST");
        i.vFCPSTRet = decimal(l, "vFCPSTRet");
        i.vProd = decimal(l, "vProd");
        i.vFrete = decimal(l, "vFrete");
        i.vSeg = decimal(l, "vSeg");
        i.vDesc = decimal(l, "vDesc");
        i.vII = decimal(l, "vII");
        i.vIPI = decimal(l, "vIPI");
        i.vIPIDevol = decimal(l, "vIPIDevol");
        i.vPIS = decimal(l, "vPIS");
        i.vCOFINS = decimal(l, "vCOFINS");
        i.vOutro = decimal(l, "vOutro");
        i.vNF = decimal(l, "vNF");
        i.vTotTrib = decimal(l, "vTotTrib");
    }
    if (!l.rExtrai(2, QStringLiteral("ISSQNtot")).isEmpty()) {
        TISSQNtot& s = t.ISSQNtot;
        s.vServ = decimal(l, "vServ");
        s.vBC = decimal(l, "vBC");
        s.vISS = decimal(l, "vISS");
        s.vPIS = decimal(l, "vPIS");
        s.vCOFINS = decimal(l, "vCOFINS");
        // The fields of this block are read only from layout 3 on; for older notes they keep their
        // earlier values.
        if (NFe.infNFe.Versao() >= 3) {
            s.dCompet = data(l, "dCompet");
            s.vDeducao = decimal(l, "vDeducao");
            s.vOutro = decimal(l, "vOutro");
            s.vDescIncond = decimal(l, "vDescIncond");
            s.vDescCond = decimal(l, "vDescCond");
            s.vISSRet = decimal(l, "vISSRet");
            s.cRegTrib = codigo(l, "cRegTrib", StrToRegTribISSQN);
        }
    }
    if (!l.rExtrai(2, QStringLiteral("retTrib")).isEmpty()) {
        TretTrib& r = t.retTrib;
        r.vRetPIS = decimal(l, "vRetPIS");
        r.vRetCOFINS = decimal(l, "vRetCOFINS");
        r.vRetCSLL = decimal(l, "vRetCSLL");
        r.vBCIRRF = decimal(l, "vBCIRRF");
        r.vIRRF = decimal(l, "vIRRF");
        r.vBCRetPrev = decimal(l, "vBCRetPrev");
        r.vRetPrev = decimal(l, "vRetPrev");
    }
}

void TNFeR::LerTransp()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("transp")).isEmpty())
        return;
    TTransp& t = NFe.Transp;
    t.modFrete = codigo(l, "modFrete", StrToModalidadeFrete);
    t.vagao = texto(l, "vagao");
    t.balsa = texto(l, "balsa");
    // Both collections are emptied before the loops below add to them, but only once a transp
    // group has been found; without one the method has already returned.
    t.Reboque.Clear();
    t.Vol.Clear();

    if (!l.rExtrai(2, QStringLiteral("transporta")).isEmpty()) {
        t.Transporta.CNPJCPF = l.rCampoCNPJCPF();
        t.Transporta.xNome = texto(l, "xNome");
        t.Transporta.IE = texto(l, "IE");
        t.Transporta.xEnder = texto(l, "xEnder");
        t.Transporta.xMun = texto(l, "xMun");
        t.Transporta.UF = texto(l, "UF");
    }
    if (!l.rExtrai(2, QStringLiteral("retTransp")).isEmpty()) {
        t.retTransp.vServ = decimal(l, "vServ");
        t.retTransp.vBCRet = decimal(l, "vBCRet");
        t.retTransp.pICMSRet = decimal(l, "pICMSRet");
        t.retTransp.vICMSRet = decimal(l, "vICMSRet");
        t.retTransp.CFOP = bruto(l, "CFOP");
        // Stricter than cMunFG elsewhere: once a retTransp group is present, a missing, empty or
        // non-numeric municipality code raises and stops the reading, where inteiro would have
        // given 0.
        t.retTransp.cMunFG = inteiroEstrito(texto(l, "cMunFG"));
    }
    if (!l.rExtrai(2, QStringLiteral("veicTransp")).isEmpty()) {
        t.veicTransp.placa = texto(l, "placa");
        t.veicTransp.UF = texto(l, "UF");
        t.veicTransp.RNTC = texto(l, "RNTC");
    }
    for (int n = 1; !l.rExtrai(2, QStringLiteral("reboque"), QString(), n).isEmpty(); ++n) {
        TreboqueCollectionItem& r = t.Reboque.Add();
        r.placa = texto(l, "placa");
        r.UF = texto(l, "UF");
        r.RNTC = texto(l, "RNTC");
    }
    for (int n = 1; !l.rExtrai(2, QStringLiteral("vol"), QString(), n).isEmpty(); ++n) {
        TVolCollectionItem& v = t.Vol.Add();
        v.qVol = inteiro(l, "qVol");
        v.esp = texto(l, "esp");
        v.marca = texto(l, "marca");
        v.nVol = texto(l, "nVol");
        v.pesoL = decimal(l, "pesoL");
        v.pesoB = decimal(l, "pesoB");
        // The seals are searched at level 3, inside the volume just read, and after its fields
        // because the loop changes Grupo. Every lacres group gives one seal, the first nLacre in
        // it.
        for (int s = 1; !l.rExtrai(3, QStringLiteral("lacres"), QString(), s).isEmpty(); ++s)
            v.Lacres.Add().nLacre = texto(l, "nLacre");
    }
}

void TNFeR::LerCobr()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("cobr")).isEmpty())
        return;
    TCobr& c = NFe.Cobr;
    c.Dup.Clear();
    // fat and dup are searched at level 1, which means in the whole text and not inside cobr. The
    // extraction above serves only to test that billing is present, and its group is replaced
    // here.
    if (!l.rExtrai(1, QStringLiteral("fat")).isEmpty()) {
        c.Fat.nFat = texto(l, "nFat");
        c.Fat.vOrig = decimal(l, "vOrig");
        c.Fat.vDesc = decimal(l, "vDesc");
        c.Fat.vLiq = decimal(l, "vLiq");
    }
    for (int n = 1; !l.rExtrai(1, QStringLiteral("dup"), QString(), n).isEmpty(); ++n) {
        TDupCollectionItem& d = c.Dup.Add();
        d.nDup = texto(l, "nDup");
        d.dVenc = data(l, "dVenc");
        d.vDup = decimal(l, "vDup");
    }
}

void TNFeR::LerPag()
{
    TLeitor& l = Leitor;
    const double versao = NFe.infNFe.Versao();
    // Layouts below 3 leave the payment list as it is, not even cleared. For the others it is
    // emptied and filled again.
    if (versao < 3)
        return;
    TpagCollection& pag = NFe.pag;
    pag.Clear();
    QString linha = QStringLiteral("pag");
    // In layout 3 every pag group is one payment. From layout 4 on, a single pag group holds the
    // change and the payments are detPag groups inside it, so the name the loop looks for changes.
    // The loop itself searches the whole text at level 1 in both cases.
    if (versao >= 4) {
        if (!l.rExtrai(1, QStringLiteral("pag")).isEmpty())
            pag.vTroco = decimal(l, "vTroco");
        linha = QStringLiteral("detPag");
    }
    for (int n = 1; !l.rExtrai(1, linha, QString(), n).isEmpty(); ++n) {
        TpagCollectionItem& p = pag.Add();
        p.indPag = codigo(l, "indPag", StrToIndicadorPagamento);
        p.tPag = codigo(l, "tPag", StrToFormaPagamento);
        p.vPag = decimal(l, "vPag");
        // The payment's own fields are read before this extraction makes card the current group.
        // Without a card group the four card fields keep the initial values of the newly added
        // entry.
        if (!l.rExtrai(2, QStringLiteral("card")).isEmpty()) {
            p.tpIntegra = codigo(l, "tpIntegra", StrTotpIntegra);
            p.CNPJ = texto(l, "CNPJ");
            p.tBand = codigo(l, "tBand", StrToBandeiraCartao);
            p.cAut = texto(l, "cAut");
        }
    }
}

// ==== Additional information, export, purchase and sugar cane

void TNFeR::LerInfAdic()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("infAdic")).isEmpty())
        return;
    TInfAdic& a = NFe.InfAdic;
    // Both texts are read before the loops, which make the individual notes and processes the
    // current group.
    a.infAdFisco = texto(l, "infAdFisco");
    a.infCpl = texto(l, "infCpl");
    a.obsCont.Clear();
    a.obsFisco.Clear();
    a.procRef.Clear();
    for (int n = 1; !l.rExtrai(2, QStringLiteral("obsCont"), QString(), n).isEmpty(); ++n) {
        TobsContCollectionItem& o = a.obsCont.Add();
        // The name of the note is an attribute of the group's start tag, while its text is a child
        // element. This works because the extracted group includes its start tag. obsFisco below
        // has the same form.
        o.xCampo = l.rAtributo(QStringLiteral("xCampo="), QStringLiteral("obsCont"));
        o.xTexto = texto(l, "xTexto");
    }
    for (int n = 1; !l.rExtrai(2, QStringLiteral("obsFisco"), QString(), n).isEmpty(); ++n) {
        TobsFiscoCollectionItem& o = a.obsFisco.Add();
        o.xCampo = l.rAtributo(QStringLiteral("xCampo="), QStringLiteral("obsFisco"));
        o.xTexto = texto(l, "xTexto");
    }
    for (int n = 1; !l.rExtrai(2, QStringLiteral("procRef"), QString(), n).isEmpty(); ++n) {
        TprocRefCollectionItem& p = a.procRef.Add();
        p.nProc = texto(l, "nProc");
        p.indProc = codigo(l, "indProc", StrToIndicadorProcesso);
    }
}

void TNFeR::LerExportaCompraCana()
{
    TLeitor& l = Leitor;
    // The three groups are unrelated and any of them can be missing; they are read one after the
    // other at level 1, each replacing the one before.
    if (!l.rExtrai(1, QStringLiteral("exporta")).isEmpty()) {
        TExporta& e = NFe.exporta;
        e.UFembarq = texto(l, "UFEmbarq");
        e.xLocEmbarq = texto(l, "xLocEmbarq");
        e.UFSaidaPais = texto(l, "UFSaidaPais");
        e.xLocExporta = texto(l, "xLocExporta");
        e.xLocDespacho = texto(l, "xLocDespacho");
    }
    if (!l.rExtrai(1, QStringLiteral("compra")).isEmpty()) {
        NFe.compra.xNEmp = texto(l, "xNEmp");
        NFe.compra.xPed = texto(l, "xPed");
        NFe.compra.xCont = texto(l, "xCont");
    }
    if (!l.rExtrai(1, QStringLiteral("cana")).isEmpty()) {
        TCana& c = NFe.cana;
        c.safra = texto(l, "safra");
        c.ref = texto(l, "ref");
        // The three quantity totals are kept as floating point so that places beyond the fourth
        // survive; the amounts below use decimal.
        c.qTotMes = real(l, "qTotMes");
        c.qTotAnt = real(l, "qTotAnt");
        c.qTotGer = real(l, "qTotGer");
        c.vFor = decimal(l, "vFor");
        c.vTotDed = decimal(l, "vTotDed");
        c.vLiqFor = decimal(l, "vLiqFor");
        c.fordia.Clear();
        c.deduc.Clear();
        for (int n = 1; !l.rExtrai(2, QStringLiteral("forDia"), QString(), n).isEmpty(); ++n) {
            TForDiaCollectionItem& f = c.fordia.Add();
            // The day is required: a forDia group whose attribute is missing or not an integer
            // raises and ends the reading.
            f.dia = inteiroEstrito(l.rAtributo(QStringLiteral("dia="), QStringLiteral("forDia")));
            f.qtde = decimal(l, "qtde");
        }
        for (int n = 1; !l.rExtrai(2, QStringLiteral("deduc"), QString(), n).isEmpty(); ++n) {
            TDeducCollectionItem& d = c.deduc.Add();
            d.xDed = texto(l, "xDed");
            d.vDed = decimal(l, "vDed");
        }
    }
}

// ==== Signature, NFC-e supplement, protocol

void TNFeR::LerAssinatura()
{
    TLeitor& l = Leitor;
    // As in LerCabecalho, the whole text becomes the current group and nothing is extracted, so
    // each signature field is the first one of that name in the document. The values are copied as
    // text and not checked against the content here.
    l.Grupo = l.Arquivo;
    TSignature& s = NFe.signature;
    // The model keeps what follows "#NFe" in the reference (the key), as the block writes it.
    QString uri = l.rAtributo(QStringLiteral("Reference URI="));
    // Removes the 4 characters of "#NFe", so "#NFe" followed by the 44 digits leaves just the
    // digits. Any other reference, an empty one included, is kept unchanged.
    if (uri.startsWith(QLatin1String("#NFe")))
        uri.remove(0, 4);
    s.URI = uri;
    s.DigestValue = texto(l, "DigestValue");
    s.SignatureValue = texto(l, "SignatureValue");
    s.X509Certificate = texto(l, "X509Certificate");
}

void TNFeR::LerInfNFeSupl()
{
    TLeitor& l = Leitor;
    if (l.rExtrai(1, QStringLiteral("infNFeSupl")).isEmpty())
        return;
    QString qr = texto(l, "qrCode");
    // The address may come wrapped in a CDATA section. 9 and 3 are the lengths of the two markers,
    // and the end marker is looked up after the first removal, in the shortened text:
    // "<![CDATA[abc]]>" becomes "abc]]>" and then, with the marker at 3, "abc". A text without
    // markers passes unchanged.
    const qsizetype a = qr.indexOf(QLatin1String("<![CDATA["));
    if (a >= 0)
        qr.remove(a, 9);
    const qsizetype f = qr.indexOf(QLatin1String("]]>"));
    if (f >= 0)
        qr.remove(f, 3);
    NFe.infNFeSupl.qrCode = qr;
    NFe.infNFeSupl.urlChave = texto(l, "urlChave");
}

void TNFeR::LerProtNFe()
{
    TLeitor& l = Leitor;
    // A note that carries no protocol is accepted and leaves procNFe as it was. When the group is
    // present, a missing cStat reads as 0, and the receipt time is stored with its offset kept
    // apart, as for the dates in LerIde.
    if (l.rExtrai(1, QStringLiteral("protNFe")).isEmpty())
        return;
    TProcNFe& p = NFe.procNFe;
    p.tpAmb = codigo(l, "tpAmb", StrToTipoAmbiente);
    p.verAplic = texto(l, "verAplic");
    p.chNFe = texto(l, "chNFe");
    p.dhRecbto = dataHora(l, "dhRecbto");
    p.FusoRecbto = fuso(l, "dhRecbto");
    p.nProt = texto(l, "nProt");
    p.digVal = texto(l, "digVal");
    p.cStat = inteiro(l, "cStat");
    p.xMotivo = texto(l, "xMotivo");
}
