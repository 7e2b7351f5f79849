// The INI exchange of one NF-e: NotaFiscal::LerArqIni fills the model from an INI text
// (the layout's key names and the older names earlier producers wrote) and generates the
// XML; NotaFiscal::GerarNFeIni writes the model, with its protocol, in the same layout.
// Numbers, dates and times follow the program's regional settings (platform/Formats),
// never the process locale.
#include <cctype>
#include <initializer_list>

#include <QFile>

#include "nfe/model/Auxiliar.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/ZUZuNFeNotasFiscais.h"
#include "platform/Cp1252.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"

namespace ZUZuNFeIni_cpp {

// The section name followed by each number in three digits: Sec("NVE", 1, 2) = "NVE001002".
QString Sec(const QString& nome, int a, int b = -1, int c = -1)
{
    // Numbers are padded, not cut: 7 gives "007" and 1000 gives "1000". A negative b or c means
    // that the level is absent, so an item has one number, a group inside it two, and a group
    // inside that three.
    QString s = nome + QString::number(a).rightJustified(3, u'0');
    if (b >= 0)
        s += QString::number(b).rightJustified(3, u'0');
    if (c >= 0)
        s += QString::number(c).rightJustified(3, u'0');
    return s;
}

// Every "\x" followed by two hexadecimal digits becomes the character of that code in the
// Windows code page that the INI texts of other programs are written in.
QString TrocarEscapesHex(const QString& texto)
{
    // Without a backslash there can be no escape, and the text goes back as it came.
    if (!texto.contains(u'\\'))
        return texto;
    QString out;
    out.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // All four characters of the escape must lie inside the text; one cut short at the end is
        // copied as plain characters.
        if (texto.at(i) == u'\\' && i + 3 < texto.size() && (texto.at(i + 1) == u'x' || texto.at(i + 1) == u'X')) {
            bool ok = false;
            const int codigo = texto.mid(i + 2, 2).toInt(&ok, 16);
            // toInt on its own also accepts a sign or a blank, as in "+5", so each of the two
            // characters is checked to be a hexadecimal digit.
            if (ok && isxdigit(texto.at(i + 2).unicode()) && isxdigit(texto.at(i + 3).unicode())) {
                // Worked example: "\xE7" gives the code 231, which is "ç" in Windows-1252. Adding
                // 3 here and the loop's own increment step over the four characters of the escape.
                out += Cp1252ToQString(QByteArray(1, char(codigo)));
                i += 3;
                continue;
            }
        }
        out += texto.at(i);
    }
    return out;
}

// ==== Reading

class LeitorIni {
public:
    // Only references are kept, so the INI structure and the settings must outlive the reader, as
    // the locals of NotaFiscal::LerIni do. The reader changes nothing, and one instance serves the
    // whole note.
    LeitorIni(const TMemIniFile& ini, const FormatSettings& fs) : ini_(ini), fs_(fs) {}

    // The overloads with an older key name choose by this test, by the presence of the key and not
    // by its content.
    bool Existe(const QString& s, const QString& k) const { return ini_.ValueExists(s, k); }
    bool ExisteSecao(const QString& s) const { return ini_.SectionExists(s); }
    // The first name when such a section exists, otherwise the second.
    QString Nome(const QString& primeiro, const QString& segundo) const
    {
        // The choice covers the whole section: when the first name exists, keys standing under the
        // second one are not looked at.
        return ini_.SectionExists(primeiro) ? primeiro : segundo;
    }

    QString Str(const QString& s, const QString& k, const QString& def = QString()) const
    {
        return ini_.ReadString(s, k, def);
    }
    // Both names read; the older one's value wins when it is present.
    QString Str(const QString& s, const QString& k, const char* antigo, const QString& def) const
    {
        // An older key that is present hides the newer one even if its value is empty, and def is
        // then not used. It applies only when neither key is there.
        const QString antigoNome = QString::fromLatin1(antigo);
        return Existe(s, antigoNome) ? Str(s, antigoNome) : Str(s, k, def);
    }
    // The last of the names that is present.
    QString Ultimo(const QString& s, std::initializer_list<const char*> nomes, const QString& def = QString()) const
    {
        // The order of the list is the precedence, weakest first: with {"dhEmi", "dEmi",
        // "Emissao"} and both dEmi and Emissao in the section, the value of Emissao is returned.
        QString v = def;
        for (const char* n : nomes)
            if (Existe(s, QString::fromLatin1(n)))
                v = Str(s, QString::fromLatin1(n));
        return v;
    }

    // Tolerant reading: a text that is no integer gives def and raises nothing. Estrito is the
    // counterpart for the numbers that must be right.
    int Int(const QString& texto, int def) const { return StrToIntDef(Trim(texto), def); }
    int Int(const QString& s, const QString& k, int def) const
    {
        return Existe(s, k) ? Int(Str(s, k), def) : def;
    }
    int Int(const QString& s, const QString& k, const char* antigo, int def) const
    {
        // Once the older key is present it is the only one tried; if its text is no integer the
        // result is def, not the value of the newer key.
        const QString antigoNome = QString::fromLatin1(antigo);
        return Existe(s, antigoNome) ? Int(s, antigoNome, def) : Int(s, k, def);
    }
    // A text that is not an integer stops the reading.
    static int Estrito(const QString& texto) { return StrToInt(Trim(texto)); }

    Money Num(const QString& texto, const Money& def) const
    {
        // Both decimal signs are accepted, whatever the regional settings: "12,50" and "12.50"
        // give the same amount. Thousands separators have no place here, since "1.234,56" would
        // become "1.234.56", with two points.
        QString t = Trim(texto);
        t.replace(u',', u'.');
        Money v;
        return TryStrToCurr(t, v, FormatSettings::withDecimalPoint()) ? v : def;
    }
    // An absent key and a text that is no amount end alike, in def, which is zero unless the
    // caller passes something else. A mistyped amount therefore does not stop the reading.
    Money Num(const QString& s, const QString& k, const Money& def = Money()) const
    {
        return Existe(s, k) ? Num(Str(s, k), def) : def;
    }
    Money Num(const QString& s, const QString& k, const char* antigo, const Money& def = Money()) const
    {
        const QString antigoNome = QString::fromLatin1(antigo);
        return Existe(s, antigoNome) ? Num(s, antigoNome, def) : Num(s, k, def);
    }
    double Flt(const QString& s, const QString& k, double def = 0) const
    {
        if (!Existe(s, k))
            return def;
        // The same rules as Num, with a double as the result; unit prices and the sugar-cane
        // quantities are read this way.
        QString t = Trim(Str(s, k));
        t.replace(u',', u'.');
        double v = 0;
        return TryStrToFloat(t, v, FormatSettings::withDecimalPoint()) ? v : def;
    }
    double Flt(const QString& s, const QString& k, const char* antigo, double def) const
    {
        const QString antigoNome = QString::fromLatin1(antigo);
        return Existe(s, antigoNome) ? Flt(s, antigoNome, def) : Flt(s, k, def);
    }

    // The system's short date, a blank and the time; empty or "0" is no date; anything else
    // that does not convert stops the reading.
    TDateTime Data(const QString& texto) const
    {
        QString t = Trim(texto);
        if (t.isEmpty() || t == u"0")
            return TDateTime();
        // Texts with "/" and ":" are accepted on a system with other separators: where the date
        // separator is "-", "25/12/2020" is read as "25-12-2020". The order of day and month is
        // still that of the settings.
        t.replace(u'/', fs_.DateSeparator);
        t.replace(u':', fs_.TimeSeparator);
        return StrToDateTime(t, fs_);
    }
    // An absent key reads as an empty text and so gives no date, without an error.
    TDateTime Data(const QString& s, const QString& k) const { return Data(Str(s, k)); }
    TDateTime Data(const QString& s, const QString& k, const char* antigo) const { return Data(Str(s, k, antigo, QString())); }

private:
    const TMemIniFile& ini_;
    const FormatSettings& fs_;
};

// The presence key's value ends a repeating group when empty (or "FIM", its default).
bool Fim(const QString& valor, bool comFIM = true)
{
    // The groups are numbered from 1 without gaps, and the first section whose key is missing ends
    // the loop. With comFIM false, "FIM" counts as an ordinary value and only an empty text ends
    // the group.
    const QString t = Trim(valor);
    return t.isEmpty() || (comFIM && t == u"FIM");
}

template <class E, class Conversor>
E Codigo(Conversor conversor, const QString& texto)
{
    // The converter's verdict in ok is dropped: an unknown code does not stop the reading, and the
    // field takes whatever the converter returns for it.
    bool ok = false;
    return conversor(ok, Trim(texto));
}

// Assigns the address keys of the issuer or recipient section; nro and xCpl only when one
// of their two names holds a value.
template <class Endereco>
void LerEndereco(const LeitorIni& l, const QString& s, Endereco& e)
{
    e.xLgr = l.Str(s, QStringLiteral("xLgr"), "Logradouro", QString());
    const QString nro = l.Str(s, QStringLiteral("Numero"));
    const QString nroNovo = l.Str(s, QStringLiteral("nro"));
    // With both names empty the field keeps what the model already holds. Otherwise the older name
    // "Numero" wins, but unlike in Str only when it has content.
    if (!nro.isEmpty() || !nroNovo.isEmpty())
        e.nro = nro.isEmpty() ? nroNovo : nro;
    const QString cpl = l.Str(s, QStringLiteral("Complemento"));
    const QString cplNovo = l.Str(s, QStringLiteral("xCpl"));
    if (!cpl.isEmpty() || !cplNovo.isEmpty())
        e.xCpl = cpl.isEmpty() ? cplNovo : cpl;
    e.xBairro = l.Str(s, QStringLiteral("xBairro"), "Bairro", QString());
    e.cMun = l.Int(s, QStringLiteral("cMun"), "CidadeCod", 0);
    e.xMun = l.Str(s, QStringLiteral("xMun"), "Cidade", QString());
    e.UF = l.Str(s, QStringLiteral("UF"));
    e.CEP = l.Int(s, QStringLiteral("CEP"), 0);
    // Without a country in the section the address gets the code 1058 and the name "BRASIL"; the
    // two defaults belong together and should change together.
    e.cPais = l.Int(s, QStringLiteral("cPais"), "PaisCod", 1058);
    e.xPais = l.Str(s, QStringLiteral("xPais"), "Pais", QStringLiteral("BRASIL"));
    e.fone = l.Str(s, QStringLiteral("Fone"));
}

template <class Local>
void LerLocal(const LeitorIni& l, const QString& s, Local& r)
{
    // If several keys are present CNPJ wins over CPF, and CPF over CNPJCPF, because Ultimo returns
    // the last one found.
    const QString doc = l.Ultimo(s, {"CNPJCPF", "CPF", "CNPJ"});
    // The document decides whether the place exists at all: without one the model is left
    // untouched, even if the section carries an address.
    if (doc.isEmpty())
        return;
    r.CNPJCPF = doc;
    r.xLgr = l.Str(s, QStringLiteral("xLgr"));
    r.nro = l.Str(s, QStringLiteral("nro"));
    r.xCpl = l.Str(s, QStringLiteral("xCpl"));
    r.xBairro = l.Str(s, QStringLiteral("xBairro"));
    r.cMun = l.Int(s, QStringLiteral("cMun"), 0);
    r.xMun = l.Str(s, QStringLiteral("xMun"));
    r.UF = l.Str(s, QStringLiteral("UF"));
}

// QStringLiteral needs a literal, so K cannot take a variable; names held in a const char* go
// through QString::fromLatin1 instead. The macro is undefined again at the end of the namespace.
#define K(x) QStringLiteral(x)

void LerIdentificacao(const LeitorIni& l, TNFe& n, const TConfiguracoesNFe& c)
{
    {
        // The layout version comes from the text, or from the settings when the key is absent. A
        // comma is accepted as decimal sign, and a text that is no number leaves the model's
        // version as it was.
        QString v = Trim(l.Str(K("infNFe"), K("versao"), VersaoDFToStr(c.Geral().VersaoDF)));
        v.replace(u',', u'.');
        double d = 0;
        if (TryStrToFloat(v, d, FormatSettings::withDecimalPoint()))
            n.infNFe.SetVersao(d);
    }
    // From here on the section comes from one of two names, and each key may have an older name,
    // given as a plain literal in the third argument.
    const QString s = l.Nome(K("Identificacao"), K("ide"));
    TIde& i = n.Ide;
    i.cNF = l.Int(s, K("cNF"), "Codigo", 0);
    i.natOp = l.Str(s, K("natOp"), "NaturezaOperacao", QString());
    i.indPag = Codigo<TfisIndicadorPagamento>(StrToIndicadorPagamento, l.Str(s, K("indPag"), "FormaPag", K("0")));
    // A text that names no model is read as model 65; the model chosen in the settings is not
    // consulted.
    i.modelo = l.Int(s, K("mod"), "Modelo", 65);
    i.serie = l.Int(s, K("Serie"), 1);
    i.nNF = l.Int(s, K("nNF"), "Numero", 0);
    // Three names lead to the moment of issue, and the last present one counts: "Emissao" over
    // "dEmi" over "dhEmi". The line below treats the exit date in the same way.
    i.dEmi = l.Data(l.Ultimo(s, {"dhEmi", "dEmi", "Emissao"}));
    i.dSaiEnt = l.Data(l.Ultimo(s, {"dhSaiEnt", "dSaiEnt", "Saida"}));
    i.hSaiEnt = l.Data(s, K("hSaiEnt"));
    i.tpNF = Codigo<TfisTipoNFe>(StrToTipoNFe, l.Str(s, K("tpNF"), "Tipo", K("1")));
    i.idDest = Codigo<TfisDestinoOperacao>(StrToDestinoOperacao, l.Str(s, K("idDest"), K("1")));
    i.tpImp = Codigo<TfisTipoImpressao>(StrToTipoImpressao, l.Str(s, K("tpImp"), K("1")));
    // The form of issue and the environment fall back on the settings. The default is first turned
    // into its code, so that it passes through the same converter as a code from the text.
    i.tpEmis = Codigo<TfisTipoEmissao>(StrToTipoEmissao, l.Str(s, K("tpEmis"), TipoEmissaoToStr(c.Geral().FormaEmissao)));
    i.tpAmb = Codigo<TfisTipoAmbiente>(StrToTipoAmbiente, l.Str(s, K("tpAmb"), TipoAmbienteToStr(c.WebServices().Ambiente)));
    i.finNFe = Codigo<TfisFinalidadeNFe>(StrToFinalidadeNFe, l.Str(s, K("finNFe"), "Finalidade", K("0")));
    i.indFinal = Codigo<TfisConsumidorFinal>(StrToConsumidorFinal, l.Str(s, K("indFinal"), K("0")));
    i.indPres = Codigo<TfisPresencaComprador>(StrToPresencaComprador, l.Str(s, K("indPres"), K("0")));
    i.procEmi = Codigo<TfisProcessoEmissao>(StrToProcessoEmissao, l.Str(s, K("procEmi"), K("0")));
    i.verProc = l.Str(s, K("verProc"), K("ZUZuNFe"));
    i.dhCont = l.Data(s, K("dhCont"));
    i.xJust = l.Str(s, K("xJust"));
}

void LerReferencias(const LeitorIni& l, TNFe& n)
{
    for (int i = 1;; ++i) {
        const QString s = Sec(K("NFref"), i);
        // The type is compared in capitals, so "NFe" and "CTe", as EscreverCabecalho writes them,
        // match the branches below.
        QString tipo = UpperCase(Trim(l.Str(s, K("Tipo"))));
        if (tipo.isEmpty()) {
            // Texts without "Tipo" are classified by the first of these keys found in the section.
            // The order matters: a producer's reference carries both IE and CNPJ, so IE is tested
            // first, and CNPJ alone means a paper note ("NF").
            const struct {
                const char* chave;
                const char* tipo;
            } inferidos[] = {{"refNFe", "NFE"}, {"refCTe", "CTE"}, {"nECF", "ECF"}, {"IE", "NFP"}, {"CNPJ", "NF"}};
            for (const auto& p : inferidos)
                if (l.Existe(s, QString::fromLatin1(p.chave))) {
                    tipo = QString::fromLatin1(p.tipo);
                    break;
                }
            // Neither a type nor a telling key: the section is missing or empty, and the list ends
            // here.
            if (tipo.isEmpty())
                break;
        }
        // The item is added once the type is known to be non-empty, and the branches below then
        // fill just the part of it that belongs to that type.
        TNFrefCollectionItem& r = n.Ide.NFref.Add();
        if (tipo == u"NFE") {
            r.refNFe = l.Str(s, K("refNFe"));
        } else if (tipo == u"NF") {
            r.RefNF.cUF = l.Int(s, K("cUF"), 0);
            r.RefNF.AAMM = l.Str(s, K("AAMM"));
            r.RefNF.CNPJ = l.Str(s, K("CNPJ"));
            r.RefNF.modelo = l.Int(s, K("mod"), "Modelo", 0);
            r.RefNF.serie = l.Int(s, K("Serie"), 0);
            r.RefNF.nNF = l.Int(s, K("nNF"), 0);
        } else if (tipo == u"NFP") {
            r.RefNFP.cUF = l.Int(s, K("cUF"), 0);
            r.RefNFP.AAMM = l.Str(s, K("AAMM"));
            // A producer may be a person or a company, so the document is looked for under three
            // names; the plain "NF" above takes CNPJ alone.
            r.RefNFP.CNPJCPF = l.Ultimo(s, {"CNPJCPF", "CPF", "CNPJ"});
            r.RefNFP.IE = l.Str(s, K("IE"));
            r.RefNFP.modelo = l.Str(s, K("mod"), "Modelo", QString());
            r.RefNFP.serie = l.Int(s, K("Serie"), 0);
            r.RefNFP.nNF = l.Int(s, K("nNF"), 0);
        } else if (tipo == u"CTE") {
            r.refCTe = l.Str(s, K("refCTe"));
        } else if (tipo == u"ECF") {
            r.RefECF.modelo = Codigo<TfisECFModRef>(StrToECFModRef, l.Str(s, K("mod"), "ModECF", QString()));
            r.RefECF.nECF = l.Str(s, K("nECF"));
            r.RefECF.nCOO = l.Str(s, K("nCOO"));
        }
    }
}

void LerPartes(const LeitorIni& l, TNFe& n)
{
    {
        const QString s = l.Nome(K("Emitente"), K("emit"));
        TEmit& e = n.Emit;
        e.CNPJCPF = l.Str(s, K("CNPJCPF"), "CNPJ", QString());
        e.xNome = l.Str(s, K("xNome"), "Razao", QString());
        e.xFant = l.Str(s, K("xFant"), "Fantasia", QString());
        e.IE = l.Str(s, K("IE"));
        e.IEST = l.Str(s, K("IEST"));
        e.IM = l.Str(s, K("IM"));
        e.CNAE = l.Str(s, K("CNAE"));
        e.CRT = Codigo<TfisCRT>(StrToCRT, l.Str(s, K("CRT"), K("3")));
        LerEndereco(l, s, e.EnderEmit);
        // The state code is part of the identification but is read from the issuer's section. Its
        // default is derived from the state LerEndereco has just stored, so this line has to come
        // after that call.
        n.Ide.cUF = l.Int(s, K("cUF"), UFparaCodigo(e.EnderEmit.UF));
        // The municipality of the taxable event falls back on the issuer's own city, which is also
        // known only after LerEndereco.
        n.Ide.cMunFG = l.Int(s, K("cMunFG"), "CidadeCod", e.EnderEmit.cMun);
    }
    {
        const QString s = K("Avulsa");
        // The group exists only with its CNPJ; otherwise nothing in it is touched. The writer
        // applies the same test to the model.
        if (l.Existe(s, K("CNPJ"))) {
            TAvulsa& a = n.Avulsa;
            a.CNPJ = l.Str(s, K("CNPJ"));
            a.xOrgao = l.Str(s, K("xOrgao"));
            a.matr = l.Str(s, K("matr"));
            a.xAgente = l.Str(s, K("xAgente"));
            a.fone = l.Str(s, K("fone"));
            a.UF = l.Str(s, K("UF"));
            a.nDAR = l.Str(s, K("nDAR"));
            a.dEmi = l.Data(s, K("dEmi"));
            a.vDAR = l.Num(s, K("vDAR"));
            a.repEmi = l.Str(s, K("repEmi"));
            a.dPag = l.Data(s, K("dPag"));
        }
    }
    {
        const QString s = l.Nome(K("Destinatario"), K("dest"));
        TDest& d = n.Dest;
        d.idEstrangeiro = l.Str(s, K("idEstrangeiro"));
        // The precedence differs from that of LerLocal: here CNPJCPF wins over CPF, and CNPJ over
        // both.
        d.CNPJCPF = l.Ultimo(s, {"CPF", "CNPJCPF", "CNPJ"});
        d.xNome = l.Str(s, K("xNome"), "NomeRazao", QString());
        d.indIEDest = Codigo<TfisindIEDest>(StrToindIEDest, l.Str(s, K("indIEDest"), K("1")));
        d.IE = l.Str(s, K("IE"));
        d.ISUF = l.Str(s, K("ISUF"));
        d.IM = l.Str(s, K("IM"));
        d.Email = l.Str(s, K("Email"));
        LerEndereco(l, s, d.EnderDest);
    }
    // The places of collection and delivery share one reader and one set of keys; only the section
    // name differs.
    LerLocal(l, K("Retirada"), n.Retirada);
    LerLocal(l, K("Entrega"), n.Entrega);
    for (int i = 1;; ++i) {
        const QString s = Sec(K("autXML"), i);
        // Punctuation is stripped before the test, so a document without a single digit counts as
        // empty and ends the list.
        const QString doc = ApenasDigitos(l.Ultimo(s, {"CNPJCPF", "CPF", "CNPJ"}));
        if (doc.isEmpty())
            break;
        n.autXML.Add().CNPJCPF = doc;
    }
}

// Reads the groups below one product. i is the item's number and j the position of the group in
// it, both from 1 and both part of the section name: the second batch of item 3 is in
// "rastro003002".
void LerSubgruposItem(const LeitorIni& l, int i, TDetCollectionItem& det)
{
    TProd& p = det.Prod;
    for (int j = 1;; ++j) {
        const QString s = Sec(K("NVE"), i, j);
        const QString v = l.Str(s, K("NVE"));
        // For NVE, batches and import declarations only an empty or missing key ends the list; the
        // word "FIM" would be taken as a value.
        if (Fim(v, false))
            break;
        p.NVE.Add().NVE = v;
    }
    for (int j = 1;; ++j) {
        const QString s = Sec(K("rastro"), i, j);
        const QString v = l.Str(s, K("nLote"));
        if (Fim(v, false))
            break;
        TrastroCollectionItem& r = p.rastro.Add();
        // The batch number doubles as the presence key, so the value already read for the loop
        // test is reused.
        r.nLote = v;
        r.qLote = l.Num(s, K("qLote"));
        r.dFab = l.Data(s, K("dFab"));
        r.dVal = l.Data(s, K("dVal"));
        r.cAgreg = l.Str(s, K("cAgreg"));
    }
    for (int j = 1;; ++j) {
        const QString s = Sec(K("DI"), i, j);
        // The number of the declaration decides whether there is one more, under its newer or its
        // older name.
        const QString v = l.Str(s, K("nDi"), "NumeroDI", QString());
        if (Fim(v, false))
            break;
        TDICollectionItem& d = p.DI.Add();
        d.nDi = v;
        d.dDi = l.Data(s, K("dDi"), "DataRegistroDI");
        d.xLocDesemb = l.Str(s, K("xLocDesemb"), "LocalDesembaraco", QString());
        d.UFDesemb = l.Str(s, K("UFDesemb"), "UFDesembaraco", QString());
        d.dDesemb = l.Data(s, K("dDesemb"), "DataDesembaraco");
        d.tpViaTransp = Codigo<TfisTipoViaTransp>(StrToTipoViaTransp, l.Str(s, K("tpViaTransp")));
        d.vAFRMM = l.Num(s, K("vAFRMM"));
        d.tpIntermedio = Codigo<TfisTipoIntermedio>(StrToTipoIntermedio, l.Str(s, K("tpIntermedio")));
        d.CNPJ = l.Str(s, K("CNPJ"));
        d.UFTerceiro = l.Str(s, K("UFTerceiro"));
        d.cExportador = l.Str(s, K("cExportador"), "CodigoExportador", QString());
        for (int k = 1;; ++k) {
            // Additions need three numbers: the third addition of the second declaration of item 1
            // is in "LADI001002003", or in "adi001002003" when no such LADI section exists. The
            // name is chosen anew for each addition.
            const QString sa = l.Nome(Sec(K("LADI"), i, j, k), Sec(K("adi"), i, j, k));
            const QString na = l.Str(sa, K("nAdicao"), "NumeroAdicao", K("FIM"));
            if (Fim(na))
                break;
            TAdiCollectionItem& a = d.adi.Add();
            // The number of the addition is mandatory: anything but an integer raises an exception
            // and abandons the note, where the other numbers of the group fall back on a default.
            a.nAdicao = LeitorIni::Estrito(na);
            // Without a sequence number the addition takes its position in the declaration, so the
            // first gets 1 and the second 2.
            a.nSeqAdi = l.Int(sa, K("nSeqAdi"), k);
            a.cFabricante = l.Str(sa, K("cFabricante"), "CodigoFabricante", QString());
            a.vDescDI = l.Num(sa, K("vDescDI"), "DescontoADI");
            a.nDraw = l.Str(sa, K("nDraw"));
        }
    }
    for (int j = 1;; ++j) {
        const QString s = Sec(K("detExport"), i, j);
        // The key nRE decides whether there is one more export group; its absence gives the
        // default "FIM" and ends the list.
        if (Fim(l.Str(s, K("nRE"), K("FIM"))))
            break;
        TdetExportCollectionItem& e = p.detExport.Add();
        e.nDraw = l.Str(s, K("nDraw"));
        e.nRE = l.Str(s, K("nRE"));
        e.chNFe = l.Str(s, K("chNFe"));
        e.qExport = l.Num(s, K("qExport"));
    }
    {
        const QString s = Sec(K("impostoDevol"), i);
        // LerItens has already read these two fields from the product section. They are replaced
        // only when this section has pDevol, so either place may carry the returned IPI.
        if (l.Existe(s, K("pDevol"))) {
            det.pDevol = l.Num(s, K("pDevol"));
            det.vIPIDevol = l.Num(s, K("vIPIDevol"));
        }
    }
    {
        const QString s = l.Nome(Sec(K("Veiculo"), i), Sec(K("veicProd"), i));
        // An item has at most one vehicle, and the chassis number tells whether it has one; the
        // remaining keys are not looked at without it.
        if (l.Existe(s, K("Chassi"))) {
            TveicProd& v = p.veicProd;
            v.chassi = l.Str(s, K("Chassi"));
            v.tpOP = Codigo<TfisTipoOperacao>(StrToTipoOperacao, l.Str(s, K("tpOP"), K("0")));
            v.cCor = l.Str(s, K("cCor"));
            v.xCor = l.Str(s, K("xCor"));
            v.pot = l.Str(s, K("pot"));
            v.Cilin = l.Str(s, K("Cilin"), "CM3", QString());
            v.pesoL = l.Str(s, K("pesoL"));
            v.pesoB = l.Str(s, K("pesoB"));
            v.nSerie = l.Str(s, K("nSerie"));
            v.tpComb = l.Str(s, K("tpComb"));
            v.nMotor = l.Str(s, K("nMotor"));
            v.CMT = l.Str(s, K("CMT"), "CMKG", QString());
            v.dist = l.Str(s, K("dist"));
            v.anoMod = l.Int(s, K("anoMod"), 0);
            v.anoFab = l.Int(s, K("anoFab"), 0);
            v.tpPint = l.Str(s, K("tpPint"));
            v.tpVeic = l.Int(s, K("tpVeic"), 0);
            v.espVeic = l.Int(s, K("espVeic"), 0);
            v.VIN = l.Str(s, K("VIN"));
            v.condVeic = Codigo<TfisCondicaoVeiculo>(StrToCondicaoVeiculo, l.Str(s, K("condVeic"), K("1")));
            v.cMod = l.Str(s, K("cMod"));
            v.cCorDENATRAN = l.Str(s, K("cCorDENATRAN"));
            v.lota = l.Int(s, K("lota"), 0);
            v.tpRest = l.Int(s, K("tpRest"), 0);
        }
    }
    for (int j = 1;; ++j) {
        // The section name is chosen per medicine, and the ANVISA code, the default of which is
        // "FIM", ends the list.
        const QString s = l.Nome(Sec(K("Medicamento"), i, j), Sec(K("med"), i, j));
        const QString v = l.Str(s, K("cProdANVISA"), K("FIM"));
        if (Fim(v))
            break;
        TmedCollectionItem& m = p.med.Add();
        m.cProdANVISA = v;
        m.nLote = l.Str(s, K("nLote"));
        m.qLote = l.Num(s, K("qLote"));
        m.dFab = l.Data(s, K("dFab"));
        m.dVal = l.Data(s, K("dVal"));
        m.vPMC = l.Num(s, K("vPMC"));
    }
    for (int j = 1;; ++j) {
        const QString s = Sec(K("Arma"), i, j);
        // The serial number is the presence key here, so a weapon without one ends the list.
        const QString v = l.Str(s, K("nSerie"), K("FIM"));
        if (Fim(v))
            break;
        TarmaCollectionItem& a = p.arma.Add();
        a.nSerie = v;
        a.tpArma = Codigo<TfisTipoArma>(StrToTipoArma, l.Str(s, K("tpArma"), K("0")));
        a.nCano = l.Str(s, K("nCano"));
        a.descr = l.Str(s, K("descr"));
    }
    {
        const QString s = l.Nome(Sec(K("Combustivel"), i), Sec(K("comb"), i));
        // The product code of the fuel opens the whole block: the sections CIDE, encerrante,
        // ICMSComb, ICMSInter and ICMSCons are read only inside it.
        if (l.Existe(s, K("cProdANP"))) {
            TComb& c = p.comb;
            c.cProdANP = l.Int(s, K("cProdANP"), 0);
            c.pMixGN = l.Num(s, K("pMixGN"));
            c.descANP = l.Str(s, K("descANP"));
            c.pGLP = l.Num(s, K("pGLP"));
            c.pGNn = l.Num(s, K("pGNn"));
            c.pGNi = l.Num(s, K("pGNi"));
            c.vPart = l.Num(s, K("vPart"));
            c.CODIF = l.Str(s, K("CODIF"));
            c.qTemp = l.Num(s, K("qTemp"));
            c.UFcons = l.Str(s, K("UFCons"));
            // This section and the next two are read without a test of their own. When one is
            // missing its amounts are set to zero and its integers to 0.
            const QString sc = Sec(K("CIDE"), i);
            c.CIDE.qBCProd = l.Num(sc, K("qBCprod"));
            c.CIDE.vAliqProd = l.Num(sc, K("vAliqProd"));
            c.CIDE.vCIDE = l.Num(sc, K("vCIDE"));
            const QString se = Sec(K("encerrante"), i);
            c.encerrante.nBico = l.Int(se, K("nBico"), 0);
            c.encerrante.nBomba = l.Int(se, K("nBomba"), 0);
            c.encerrante.nTanque = l.Int(se, K("nTanque"), 0);
            c.encerrante.vEncIni = l.Num(se, K("vEncIni"));
            c.encerrante.vEncFin = l.Num(se, K("vEncFin"));
            const QString si = Sec(K("ICMSComb"), i);
            c.ICMS.vBCICMS = l.Num(si, K("vBCICMS"));
            c.ICMS.vICMS = l.Num(si, K("vICMS"));
            c.ICMS.vBCICMSST = l.Num(si, K("vBCICMSST"));
            c.ICMS.vICMSST = l.Num(si, K("vICMSST"));
            const QString sd = Sec(K("ICMSInter"), i);
            // In contrast to the sections above, this one and ICMSCons leave the model untouched
            // when their base is absent.
            if (l.Existe(sd, K("vBCICMSSTDest"))) {
                c.ICMSInter.vBCICMSSTDest = l.Num(sd, K("vBCICMSSTDest"));
                c.ICMSInter.vICMSSTDest = l.Num(sd, K("vICMSSTDest"));
            }
            const QString so = Sec(K("ICMSCons"), i);
            if (l.Existe(so, K("vBCICMSSTCons"))) {
                c.ICMSCons.vBCICMSSTCons = l.Num(so, K("vBCICMSSTCons"));
                c.ICMSCons.vICMSSTCons = l.Num(so, K("vICMSSTCons"));
                c.ICMSCons.UFcons = l.Str(so, K("UFCons"));
            }
        }
    }
}

// The amounts of a PIS or COFINS section, under the layout's names or the older ones.
template <class Tributo>
void LerContribuicao(const LeitorIni& l, const QString& s, Tributo& p, const QString& chaveAliquota,
                     Money Tributo::*aliquota, const QString& chaveValor, Money Tributo::*valor)
{
    // PIS and COFINS have the same shape, and only the names of rate and tax differ. The caller
    // therefore passes both keys together with pointers to the members they fill, for instance
    // "pPIS" with &TPIS::pPIS, while the other three fields are addressed by name.
    p.vBC = l.Num(s, K("vBC"), "ValorBase");
    p.*aliquota = l.Num(s, chaveAliquota, "Aliquota");
    p.qBCProd = l.Num(s, K("qBCProd"), "Quantidade");
    p.vAliqProd = l.Num(s, K("vAliqProd"), "ValorAliquota");
    p.*valor = l.Num(s, chaveValor, "Valor");
}

// Reads the taxes of item i, each from a section of its own such as "ICMS001" or "PIS001". A tax
// whose telling key is missing is skipped as a whole and keeps the state the model gave it.
void LerImpostosItem(const LeitorIni& l, int i, TImposto& t)
{
    {
        const QString s = Sec(K("ICMS"), i);
        // Either code is enough, since an issuer under Simples Nacional gives a CSOSN where others
        // give a CST.
        if (l.Existe(s, K("CSOSN")) || l.Existe(s, K("CST"))) {
            TICMS& c = t.ICMS;
            c.orig = Codigo<TfisOrigemMercadoria>(StrToOrigemMercadoria, l.Str(s, K("orig"), "Origem", K("0")));
            // With only a CSOSN in the section the CST becomes "00", so both fields always go
            // through their converters.
            c.CST = Codigo<TfisCSTIcms>(StrToCSTIcms, l.Str(s, K("CST"), K("00")));
            c.CSOSN = Codigo<TfisCSOSNIcms>(StrToCSOSNIcms, l.Str(s, K("CSOSN")));
            c.modBC = Codigo<TfisDeterminacaoBaseIcms>(StrToDeterminacaoBaseIcms, l.Str(s, K("modBC"), "Modalidade", K("0")));
            // All the ICMS amounts are read whatever the CST is; a key that does not belong to the
            // situation is simply absent and gives zero.
            c.pRedBC = l.Num(s, K("pRedBC"), "PercentualReducao");
            c.vBC = l.Num(s, K("vBC"), "ValorBase");
            c.pICMS = l.Num(s, K("pICMS"), "Aliquota");
            c.vICMS = l.Num(s, K("vICMS"), "Valor");
            c.vBCFCP = l.Num(s, K("vBCFCP"), "ValorBaseFCP");
            c.pFCP = l.Num(s, K("pFCP"), "PercentualFCP");
            c.vFCP = l.Num(s, K("vFCP"), "ValorFCP");
            c.modBCST = Codigo<TfisDeterminacaoBaseIcmsST>(StrToDeterminacaoBaseIcmsST,
                                                           l.Str(s, K("modBCST"), "ModalidadeST", K("0")));
            c.pMVAST = l.Num(s, K("pMVAST"), "PercentualMargemST");
            c.pRedBCST = l.Num(s, K("pRedBCST"), "PercentualReducaoST");
            c.vBCST = l.Num(s, K("vBCST"), "ValorBaseST");
            c.pICMSST = l.Num(s, K("pICMSST"), "AliquotaST");
            c.vICMSST = l.Num(s, K("vICMSST"), "ValorST");
            c.vBCFCPST = l.Num(s, K("vBCFCPST"), "ValorBaseFCPST");
            c.pFCPST = l.Num(s, K("pFCPST"), "PercentualFCPST");
            c.vFCPST = l.Num(s, K("vFCPST"), "ValorFCPST");
            c.UFST = l.Str(s, K("UFST"));
            c.pBCOp = l.Num(s, K("pBCOp"));
            c.vBCSTRet = l.Num(s, K("vBCSTRet"));
            c.pST = l.Num(s, K("pST"));
            c.vICMSSTRet = l.Num(s, K("vICMSSTRet"));
            c.vBCFCPSTRet = l.Num(s, K("vBCFCPSTRet"), "ValorBaseFCPSTRes");
            c.pFCPSTRet = l.Num(s, K("pFCPSTRet"), "PercentualFCPSTRet");
            c.vFCPSTRet = l.Num(s, K("vFCPSTRet"), "ValorFCPSTRet");
            c.motDesICMS = Codigo<TfisMotivoDesoneracaoICMS>(StrToMotivoDesoneracaoICMS, l.Str(s, K("motDesICMS"), K("0")));
            c.pCredSN = l.Num(s, K("pCredSN"));
            c.vCredICMSSN = l.Num(s, K("vCredICMSSN"));
            c.vBCSTDest = l.Num(s, K("vBCSTDest"));
            c.vICMSSTDest = l.Num(s, K("vICMSSTDest"));
            c.vICMSDeson = l.Num(s, K("vICMSDeson"));
            c.vICMSOp = l.Num(s, K("vICMSOp"));
            c.pDif = l.Num(s, K("pDif"));
            c.vICMSDif = l.Num(s, K("vICMSDif"));
            c.pRedBCEfet = l.Num(s, K("pRedBCEfet"));
            c.vBCEfet = l.Num(s, K("vBCEfet"));
            c.pICMSEfet = l.Num(s, K("pICMSEfet"));
            c.vICMSEfet = l.Num(s, K("vICMSEfet"));
        }
    }
    {
        const QString s = Sec(K("ICMSUFDest"), i);
        // The base for the state of destination decides whether the item has this group.
        if (l.Existe(s, K("vBCUFDest"))) {
            TICMSUFDest& u = t.ICMSUFDest;
            u.vBCUFDest = l.Num(s, K("vBCUFDest"));
            u.vBCFCPUFDest = l.Num(s, K("vBCFCPUFDest"));
            u.pFCPUFDest = l.Num(s, K("pFCPUFDest"));
            u.pICMSUFDest = l.Num(s, K("pICMSUFDest"));
            u.pICMSInter = l.Num(s, K("pICMSInter"));
            u.pICMSInterPart = l.Num(s, K("pICMSInterPart"));
            u.vFCPUFDest = l.Num(s, K("vFCPUFDest"));
            u.vICMSUFDest = l.Num(s, K("vICMSUFDest"));
            u.vICMSUFRemet = l.Num(s, K("vICMSUFRemet"));
        }
    }
    {
        const QString s = Sec(K("IPI"), i);
        // Without a CST there is no IPI, even if the section gives a rate or a value.
        if (l.Existe(s, K("CST"))) {
            TIPI& p = t.IPI;
            p.CST = Codigo<TfisCstIpi>(StrToCstIpi, l.Str(s, K("CST")));
            p.clEnq = l.Str(s, K("clEnq"), "ClasseEnquadramento", QString());
            p.CNPJProd = l.Str(s, K("CNPJProd"), "CNPJProdutor", QString());
            p.cSelo = l.Str(s, K("cSelo"), "CodigoSeloIPI", QString());
            p.qSelo = l.Int(s, K("qSelo"), "QuantidadeSelos", 0);
            p.cEnq = l.Str(s, K("cEnq"), "CodigoEnquadramento", QString());
            p.vBC = l.Num(s, K("vBC"), "ValorBase");
            p.qUnid = l.Num(s, K("qUnid"), "Quantidade");
            p.vUnid = l.Num(s, K("vUnid"), "ValorUnidade");
            p.pIPI = l.Num(s, K("pIPI"), "Aliquota");
            p.vIPI = l.Num(s, K("vIPI"), "Valor");
        }
    }
    {
        const QString s = Sec(K("II"), i);
        // The base has two names and either of them opens the group. The field it fills is spelled
        // vBc in this type.
        if (l.Existe(s, K("vBC")) || l.Existe(s, K("ValorBase"))) {
            TII& p = t.II;
            p.vBc = l.Num(s, K("vBC"), "ValorBase");
            p.vDespAdu = l.Num(s, K("vDespAdu"), "ValorDespAduaneiras");
            p.vII = l.Num(s, K("vII"), "ValorII");
            p.vIOF = l.Num(s, K("vIOF"), "ValorIOF");
        }
    }
    {
        const QString s = Sec(K("PIS"), i);
        if (l.Existe(s, K("CST"))) {
            TPIS& p = t.PIS;
            p.CST = Codigo<TfisCstPis>(StrToCstPis, l.Str(s, K("CST"), K("01")));
            // The CST is read here because its type differs between the two taxes; the amounts go
            // through the reader shared with COFINS.
            LerContribuicao(l, s, p, K("pPIS"), &TPIS::pPIS, K("vPIS"), &TPIS::vPIS);
        }
    }
    // The substitution sections have no CST to test. They count as present with a base or a
    // quantity, under the newer or the older name; the key is enough, so a base of zero still
    // opens the group.
    const auto substituicao = [&](const QString& s) {
        return l.Existe(s, K("vBC")) || l.Existe(s, K("qBCProd")) || l.Existe(s, K("ValorBase"))
               || l.Existe(s, K("Quantidade"));
    };
    {
        const QString s = Sec(K("PISST"), i);
        if (substituicao(s)) {
            TPISST& p = t.PISST;
            p.vBc = l.Num(s, K("vBC"), "ValorBase");
            // The rate and the amount per unit have older names of their own here, "AliquotaPerc"
            // and "AliquotaValor", which is why LerContribuicao does not serve.
            p.pPis = l.Num(s, K("pPis"), "AliquotaPerc");
            p.qBCProd = l.Num(s, K("qBCProd"), "Quantidade");
            p.vAliqProd = l.Num(s, K("vAliqProd"), "AliquotaValor");
            p.vPIS = l.Num(s, K("vPIS"), "ValorPISST");
        }
    }
    {
        const QString s = Sec(K("COFINS"), i);
        // The same steps as for PIS, with the members of TCOFINS.
        if (l.Existe(s, K("CST"))) {
            TCOFINS& p = t.COFINS;
            p.CST = Codigo<TfisCstCofins>(StrToCstCofins, l.Str(s, K("CST"), K("01")));
            LerContribuicao(l, s, p, K("pCOFINS"), &TCOFINS::pCOFINS, K("vCOFINS"), &TCOFINS::vCOFINS);
        }
    }
    {
        const QString s = Sec(K("COFINSST"), i);
        // The lambda defined above for PISST applies unchanged, because both sections use the same
        // names for base and quantity.
        if (substituicao(s)) {
            TCOFINSST& p = t.COFINSST;
            p.vBC = l.Num(s, K("vBC"), "ValorBase");
            p.pCOFINS = l.Num(s, K("pCOFINS"), "AliquotaPerc");
            p.qBCProd = l.Num(s, K("qBCProd"), "Quantidade");
            p.vAliqProd = l.Num(s, K("vAliqProd"), "AliquotaValor");
            p.vCOFINS = l.Num(s, K("vCOFINS"), "ValorCOFINSST");
        }
    }
    {
        const QString s = Sec(K("ISSQN"), i);
        // Unlike the other taxes, the service tax needs a base above zero and not just the key: a
        // section with "vBC=0" is skipped.
        if ((l.Existe(s, K("vBC")) || l.Existe(s, K("ValorBase"))) && l.Num(s, K("vBC"), "ValorBase") > Money()) {
            TISSQN& p = t.ISSQN;
            p.vBC = l.Num(s, K("vBC"), "ValorBase");
            p.vAliq = l.Num(s, K("vAliq"), "Aliquota");
            p.vISSQN = l.Num(s, K("vISSQN"), "ValorISSQN");
            // Once there is a base the municipality is mandatory: a missing key gives an empty
            // text, which is no integer and stops the reading of the note.
            p.cMunFG = LeitorIni::Estrito(l.Str(s, K("cMunFG"), "MunicipioFatoGerador", QString()));
            p.cListServ = l.Str(s, K("cListServ"), "CodigoServico", QString());
            p.cSitTrib = Codigo<TfisISSQNcSitTrib>(StrToISSQNcSitTrib, l.Str(s, K("cSitTrib")));
            p.vDeducao = l.Num(s, K("vDeducao"), "ValorDeducao");
            p.vOutro = l.Num(s, K("vOutro"), "ValorOutro");
            p.vDescIncond = l.Num(s, K("vDescIncond"), "ValorDescontoIncondicional");
            p.vDescCond = l.Num(s, K("vDescCond"), "vDescontoCondicional");
            p.vISSRet = l.Num(s, K("vISSRet"), "ValorISSRetido");
            p.indISS = Codigo<TfisindISS>(StrToindISS, l.Str(s, K("indISS")));
            p.cServico = l.Str(s, K("cServico"));
            p.cMun = l.Int(s, K("cMun"), 0);
            // The country falls back on 1058, the same default that LerEndereco uses.
            p.cPais = l.Int(s, K("cPais"), 1058);
            p.nProcesso = l.Str(s, K("nProcesso"));
            p.indIncentivo = Codigo<TfisindIncentivo>(StrToindIncentivo, l.Str(s, K("indIncentivo")));
        }
    }
}

void LerItens(const LeitorIni& l, TNFe& n)
{
    for (int i = 1;; ++i) {
        // The name is chosen for each item, so one text may hold "Produto001" next to "det002".
        const QString s = l.Nome(Sec(K("Produto"), i), Sec(K("det"), i));
        // The product code ends the list: an absent section gives "FIM", and products numbered
        // after a gap are not reached.
        const QString cProd = l.Str(s, K("cProd"), "Codigo", K("FIM"));
        if (Fim(cProd))
            break;
        TDetCollectionItem& det = n.Det.Add();
        TProd& p = det.Prod;
        // The item number is the position in the text; a number written in the section itself is
        // not read.
        p.nItem = i;
        p.cProd = cProd;
        det.infAdProd = l.Str(s, K("infAdProd"));
        const QString ean = l.Str(s, K("cEAN"), "EAN", QString());
        // The older name "EAN" wins if it has content. When it is present but empty, the newer
        // cEAN is tried on its own, and when both are empty the model's value stays.
        if (!ean.isEmpty() || !l.Str(s, K("cEAN")).isEmpty())
            p.cEAN = ean.isEmpty() ? l.Str(s, K("cEAN")) : ean;
        p.xProd = l.Str(s, K("xProd"), "Descricao", QString());
        p.NCM = l.Str(s, K("NCM"));
        p.CEST = l.Str(s, K("CEST"));
        p.indEscala = Codigo<TfisIndEscala>(StrToIndEscala, l.Str(s, K("indEscala")));
        p.CNPJFab = l.Str(s, K("CNPJFab"));
        p.cBenef = l.Str(s, K("cBenef"));
        p.EXTIPI = l.Str(s, K("EXTIPI"));
        p.CFOP = l.Str(s, K("CFOP"));
        p.uCom = l.Str(s, K("uCom"), "Unidade", QString());
        p.qCom = l.Num(s, K("qCom"), "Quantidade");
        // The unit price is read as a double, whereas the quantity above and the total below are
        // Money. EscreverItens makes the same distinction.
        p.vUnCom = l.Flt(s, K("vUnCom"), "ValorUnitario", 0);
        p.vProd = l.Num(s, K("vProd"), "ValorTotal");
        const QString eanTrib = l.Str(s, K("cEANTrib"));
        // The code of the taxable unit is assigned only when the text gives one, so an initial
        // value set by the model survives.
        if (!eanTrib.isEmpty())
            p.cEANTrib = eanTrib;
        // The taxable unit, quantity and price default to the commercial ones, so these lines must
        // follow the reading of uCom, qCom and vUnCom. With qCom=10 and no qTrib the taxable
        // quantity is 10.
        p.uTrib = l.Str(s, K("uTrib"), p.uCom);
        p.qTrib = l.Num(s, K("qTrib"), p.qCom);
        p.vUnTrib = l.Flt(s, K("vUnTrib"), p.vUnCom);
        p.vFrete = l.Num(s, K("vFrete"));
        p.vSeg = l.Num(s, K("vSeg"));
        p.vOutro = l.Num(s, K("vOutro"));
        p.vDesc = l.Num(s, K("vDesc"), "ValorDesconto");
        // An item counts towards the total of the note unless the text says otherwise.
        p.IndTot = Codigo<TfisIndicadorTotal>(StrToIndicadorTotal, l.Str(s, K("indTot"), K("1")));
        p.xPed = l.Str(s, K("xPed"));
        p.nItemPed = l.Str(s, K("nItemPed"));
        p.nFCI = l.Str(s, K("nFCI"));
        p.nRECOPI = l.Str(s, K("nRECOPI"));
        det.pDevol = l.Num(s, K("pDevol"));
        det.vIPIDevol = l.Num(s, K("vIPIDevol"));
        det.Imposto.vTotTrib = l.Num(s, K("vTotTrib"));
        // The groups and taxes come last and find their sections through the same number i.
        // LerSubgruposItem may then replace the returned IPI read just above.
        LerSubgruposItem(l, i, det);
        LerImpostosItem(l, i, det.Imposto);
    }
}

void LerTotais(const LeitorIni& l, TNFe& n)
{
    // The totals are taken as the text states them; nothing is summed from the items here, and an
    // absent key gives zero.
    const QString s = K("Total");
    TICMSTot& t = n.Total.ICMSTot;
    t.vBC = l.Num(s, K("vBC"), "BaseICMS");
    t.vICMS = l.Num(s, K("vICMS"), "ValorICMS");
    t.vICMSDeson = l.Num(s, K("vICMSDeson"));
    t.vFCP = l.Num(s, K("vFCP"), "ValorFCP");
    t.vBCST = l.Num(s, K("vBCST"), "BaseICMSSubstituicao");
    t.vST = l.Num(s, K("vST"), "ValorICMSSubstituicao");
    t.vFCPST = l.Num(s, K("vFCPST"), "ValorFCPST");
    t.vFCPSTRet = l.Num(s, K("vFCPSTRet"), "ValorFCPSTRet");
    t.vProd = l.Num(s, K("vProd"), "ValorProduto");
    t.vFrete = l.Num(s, K("vFrete"), "ValorFrete");
    t.vSeg = l.Num(s, K("vSeg"), "ValorSeguro");
    t.vDesc = l.Num(s, K("vDesc"), "ValorDesconto");
    t.vII = l.Num(s, K("vII"), "ValorII");
    t.vIPI = l.Num(s, K("vIPI"), "ValorIPI");
    t.vIPIDevol = l.Num(s, K("vIPIDevol"), "ValorIPIDevol");
    t.vPIS = l.Num(s, K("vPIS"), "ValorPIS");
    t.vCOFINS = l.Num(s, K("vCOFINS"), "ValorCOFINS");
    t.vOutro = l.Num(s, K("vOutro"), "ValorOutrasDespesas");
    t.vNF = l.Num(s, K("vNF"), "ValorNota");
    t.vTotTrib = l.Num(s, K("vTotTrib"));
    t.vFCPUFDest = l.Num(s, K("vFCPUFDest"));
    t.vICMSUFDest = l.Num(s, K("vICMSUFDest"));
    t.vICMSUFRemet = l.Num(s, K("vICMSUFRemet"));

    // The service totals also come from older keys of the Total section.
    const QString si = K("ISSQNtot");
    // The older key is looked for in the Total section (s) and the newer one in ISSQNtot (si). The
    // older one wins when present, so the two sections may complement each other.
    const auto doTotal = [&](const char* chave, const char* antigo) {
        const QString antigoNome = QString::fromLatin1(antigo);
        return l.Existe(s, antigoNome) ? l.Num(s, antigoNome) : l.Num(si, QString::fromLatin1(chave));
    };
    TISSQNtot& q = n.Total.ISSQNtot;
    q.vServ = doTotal("vServ", "ValorServicos");
    q.vBC = doTotal("vBC", "ValorBaseISS");
    q.vISS = doTotal("vISS", "ValorISSQN");
    q.vPIS = doTotal("vPIS", "ValorPISISS");
    q.vCOFINS = doTotal("vCOFINS", "ValorCONFINSISS");
    // These service totals have no older name and come from ISSQNtot alone.
    q.dCompet = l.Data(si, K("dCompet"));
    q.vDeducao = l.Num(si, K("vDeducao"));
    q.vOutro = l.Num(si, K("vOutro"));
    q.vDescIncond = l.Num(si, K("vDescIncond"));
    q.vDescCond = l.Num(si, K("vDescCond"));
    q.vISSRet = l.Num(si, K("vISSRet"));
    q.cRegTrib = Codigo<TfisRegTribISSQN>(StrToRegTribISSQN, l.Str(si, K("cRegTrib"), K("1")));

    const QString sr = K("retTrib");
    TretTrib& r = n.Total.retTrib;
    // The withheld taxes are read without a presence test, so a missing section sets all seven
    // amounts to zero.
    r.vRetPIS = l.Num(sr, K("vRetPIS"));
    r.vRetCOFINS = l.Num(sr, K("vRetCOFINS"));
    r.vRetCSLL = l.Num(sr, K("vRetCSLL"));
    r.vBCIRRF = l.Num(sr, K("vBCIRRF"));
    r.vIRRF = l.Num(sr, K("vIRRF"));
    r.vBCRetPrev = l.Num(sr, K("vBCRetPrev"));
    r.vRetPrev = l.Num(sr, K("vRetPrev"));
}

void LerTransporteCobranca(const LeitorIni& l, TNFe& n)
{
    {
        // One section holds the carrier, the freight tax withheld and the vehicle, which the model
        // keeps in three separate parts.
        const QString s = l.Nome(K("Transportador"), K("transp"));
        TTransp& t = n.Transp;
        t.modFrete = Codigo<TfisModalidadeFrete>(StrToModalidadeFrete, l.Str(s, K("modFrete"), "FretePorConta", K("0")));
        t.Transporta.CNPJCPF = l.Str(s, K("CNPJCPF"));
        t.Transporta.xNome = l.Str(s, K("xNome"), "NomeRazao", QString());
        t.Transporta.IE = l.Str(s, K("IE"));
        t.Transporta.xEnder = l.Str(s, K("xEnder"), "Endereco", QString());
        t.Transporta.xMun = l.Str(s, K("xMun"), "Cidade", QString());
        t.Transporta.UF = l.Str(s, K("UF"));
        // "ValorBase", "Aliquota" and "Valor" are also the older names used in the tax sections;
        // here they mean the freight service, as the section is another one.
        t.retTransp.vServ = l.Num(s, K("vServ"), "ValorServico");
        t.retTransp.vBCRet = l.Num(s, K("vBCRet"), "ValorBase");
        t.retTransp.pICMSRet = l.Num(s, K("pICMSRet"), "Aliquota");
        t.retTransp.vICMSRet = l.Num(s, K("vICMSRet"), "Valor");
        t.retTransp.CFOP = l.Str(s, K("CFOP"));
        t.retTransp.cMunFG = l.Int(s, K("cMunFG"), "CidadeCod", 0);
        t.veicTransp.placa = l.Str(s, K("Placa"));
        t.veicTransp.UF = l.Str(s, K("UFPlaca"));
        t.veicTransp.RNTC = l.Str(s, K("RNTC"));
        t.vagao = l.Str(s, K("vagao"));
        t.balsa = l.Str(s, K("balsa"));
    }
    for (int i = 1;; ++i) {
        const QString s = Sec(K("Reboque"), i);
        // The plate marks a further trailer, and its absence ends the list.
        const QString v = l.Str(s, K("placa"), K("FIM"));
        if (Fim(v))
            break;
        TreboqueCollectionItem& r = n.Transp.Reboque.Add();
        r.placa = v;
        r.UF = l.Str(s, K("UF"));
        r.RNTC = l.Str(s, K("RNTC"));
    }
    for (int i = 1;; ++i) {
        const QString s = l.Nome(Sec(K("Volume"), i), Sec(K("vol"), i));
        // The quantity marks a further volume. "0" is a value like any other here and does not end
        // the list.
        const QString q = l.Str(s, K("qVol"), "Quantidade", K("FIM"));
        if (Fim(q))
            break;
        TVolCollectionItem& v = n.Transp.Vol.Add();
        // The text is known to be neither empty nor "FIM", but it must still be an integer;
        // otherwise the reading stops with an exception.
        v.qVol = LeitorIni::Estrito(q);
        v.esp = l.Str(s, K("esp"), "Especie", QString());
        v.marca = l.Str(s, K("Marca"));
        v.nVol = l.Str(s, K("nVol"), "Numeracao", QString());
        v.pesoL = l.Num(s, K("pesoL"), "PesoLiquido");
        v.pesoB = l.Num(s, K("pesoB"), "PesoBruto");
        for (int j = 1;; ++j) {
            // Seals are numbered inside their volume: the second seal of volume 1 is in
            // "lacres001002" or "Lacre001002".
            const QString sl = l.Nome(Sec(K("lacres"), i, j), Sec(K("Lacre"), i, j));
            const QString nl = l.Str(sl, K("nLacre"), K("FIM"));
            if (Fim(nl))
                break;
            v.Lacres.Add().nLacre = nl;
        }
    }
    {
        const QString s = l.Nome(K("Fatura"), K("fat"));
        // The invoice is read without a test, so a text without the section leaves an empty number
        // and three zero amounts.
        TFat& f = n.Cobr.Fat;
        f.nFat = l.Str(s, K("nFat"), "Numero", QString());
        f.vOrig = l.Num(s, K("vOrig"), "ValorOriginal");
        f.vDesc = l.Num(s, K("vDesc"), "ValorDesconto");
        f.vLiq = l.Num(s, K("vLiq"), "ValorLiquido");
    }
    for (int i = 1;; ++i) {
        const QString s = l.Nome(Sec(K("Duplicata"), i), Sec(K("dup"), i));
        // The number of the instalment marks a further one. It is kept as text, so it may hold
        // letters or leading zeros.
        const QString nd = l.Str(s, K("nDup"), "Numero", K("FIM"));
        if (Fim(nd))
            break;
        TDupCollectionItem& d = n.Cobr.Dup.Add();
        d.nDup = nd;
        d.dVenc = l.Data(s, K("dVenc"), "DataVencimento");
        d.vDup = l.Num(s, K("vDup"), "Valor");
    }
    for (int i = 1;; ++i) {
        const QString s = Sec(K("pag"), i);
        const QString tp = l.Str(s, K("tPag"), K("FIM"));
        // A payment without its means of payment ends the list, whatever other keys its section
        // has.
        if (Fim(tp))
            break;
        TpagCollectionItem& p = n.pag.Add();
        p.tPag = Codigo<TfisFormaPagamento>(StrToFormaPagamento, tp);
        p.vPag = l.Num(s, K("vPag"));
        p.indPag = Codigo<TfisIndicadorPagamento>(StrToIndicadorPagamento, l.Str(s, K("indPag"), K("0")));
        p.tpIntegra = Codigo<TtpIntegra>(StrTotpIntegra, l.Str(s, K("tpIntegra")));
        p.CNPJ = l.Str(s, K("CNPJ"));
        p.tBand = Codigo<TfisBandeiraCartao>(StrToBandeiraCartao, l.Str(s, K("tBand"), K("99")));
        p.cAut = l.Str(s, K("cAut"));
        // The change belongs to the list of payments and not to one of them. Each section assigns
        // it again, so the last one decides, and if that has no vTroco the result is zero. The
        // writer puts it into the last section for this reason.
        n.pag.vTroco = l.Num(s, K("vTroco"));
    }
}

void LerAdicionais(const LeitorIni& l, TNFe& n)
{
    {
        // The unnumbered section holds the two free texts. The numbered sections with a similar
        // name, read just below, hold the taxpayer's named remarks.
        const QString s = l.Nome(K("DadosAdicionais"), K("infAdic"));
        n.InfAdic.infAdFisco = l.Str(s, K("infAdFisco"), "Fisco", QString());
        n.InfAdic.infCpl = l.Str(s, K("infCpl"), "Complemento", QString());
    }
    for (int i = 1;; ++i) {
        // "InfAdic001" is the older name of "obsCont001" and the one that EscreverAdicionais
        // writes.
        const QString s = l.Nome(Sec(K("obsCont"), i), Sec(K("InfAdic"), i));
        const QString c = l.Str(s, K("xCampo"), "Campo", K("FIM"));
        if (Fim(c))
            break;
        TobsContCollectionItem& o = n.InfAdic.obsCont.Add();
        o.xCampo = c;
        o.xTexto = l.Str(s, K("xTexto"), "Texto", QString());
    }
    for (int i = 1;; ++i) {
        const QString s = Sec(K("obsFisco"), i);
        const QString c = l.Str(s, K("xCampo"), "Campo", K("FIM"));
        // The field name ends this list as it does that of the taxpayer's remarks; a remark with
        // text but no name is not read.
        if (Fim(c))
            break;
        TobsFiscoCollectionItem& o = n.InfAdic.obsFisco.Add();
        o.xCampo = c;
        o.xTexto = l.Str(s, K("xTexto"), "Texto", QString());
    }
    for (int i = 1;; ++i) {
        const QString s = Sec(K("procRef"), i);
        // The process number marks a further reference; the indicator of its origin defaults to
        // "0".
        const QString np = l.Str(s, K("nProc"), K("FIM"));
        if (Fim(np))
            break;
        TprocRefCollectionItem& p = n.InfAdic.procRef.Add();
        p.nProc = np;
        p.indProc = Codigo<TfisIndicadorProcesso>(StrToIndicadorProcesso, l.Str(s, K("indProc"), K("0")));
    }
    {
        const QString s = K("exporta");
        // One of the two state keys is enough, since UFSaidaPais and UFembarq name the state of
        // departure in different layouts. The other fields are then read as they come.
        if (l.Existe(s, K("UFSaidaPais")) || l.Existe(s, K("UFembarq"))) {
            n.exporta.UFembarq = l.Str(s, K("UFembarq"));
            n.exporta.xLocEmbarq = l.Str(s, K("xLocEmbarq"));
            n.exporta.UFSaidaPais = l.Str(s, K("UFSaidaPais"));
            n.exporta.xLocExporta = l.Str(s, K("xLocExporta"));
            n.exporta.xLocDespacho = l.Str(s, K("xLocDespacho"));
        }
    }
    {
        const QString s = K("compra");
        // Any one of the three purchase references opens the group.
        if (l.Existe(s, K("xNEmp")) || l.Existe(s, K("xPed")) || l.Existe(s, K("xCont"))) {
            n.compra.xNEmp = l.Str(s, K("xNEmp"));
            n.compra.xPed = l.Str(s, K("xPed"));
            n.compra.xCont = l.Str(s, K("xCont"));
        }
    }
    {
        const QString s = K("cana");
        // The sugar-cane data are read without a test and end up empty or zero for notes that have
        // none.
        TCana& c = n.cana;
        c.safra = l.Str(s, K("safra"));
        c.ref = l.Str(s, K("ref"));
        c.qTotMes = l.Flt(s, K("qTotMes"));
        c.qTotAnt = l.Flt(s, K("qTotAnt"));
        c.qTotGer = l.Flt(s, K("qTotGer"));
        c.vFor = l.Num(s, K("vFor"));
        c.vTotDed = l.Num(s, K("vTotDed"));
        c.vLiqFor = l.Num(s, K("vLiqFor"));
    }
    for (int i = 1;; ++i) {
        const QString s = Sec(K("forDia"), i);
        const QString d = l.Str(s, K("dia"), K("FIM"));
        if (Fim(d))
            break;
        TForDiaCollectionItem& f = n.cana.fordia.Add();
        // The day must be an integer, or the reading stops; the quantity beside it falls back on
        // zero.
        f.dia = LeitorIni::Estrito(d);
        f.qtde = l.Num(s, K("qtde"));
    }
    for (int i = 1;; ++i) {
        const QString s = Sec(K("deduc"), i);
        const QString x = l.Str(s, K("xDed"), K("FIM"));
        // The description marks a further deduction, and an amount without one is not read.
        if (Fim(x))
            break;
        TDeducCollectionItem& d = n.cana.deduc.Add();
        d.xDed = x;
        d.vDed = l.Num(s, K("vDed"));
    }
}

// ==== Writing

class EscritorIni {
public:
    // The writer owns its INI structure and keeps only a reference to the settings, which must
    // live as long as it does. Keys are passed as Latin-1 literals, and the typed methods below
    // all end in Str.
    explicit EscritorIni(const FormatSettings& fs) : fs_(fs) {}

    void Str(const QString& s, const char* k, const QString& v) { ini_.WriteString(s, QString::fromLatin1(k), v); }
    // Integers are written as bare digits, independent of the regional settings.
    void Int(const QString& s, const char* k, qint64 v) { Str(s, k, QString::number(v)); }
    // Amounts carry the decimal sign of the settings. With a comma, 12.5 is written as "12,5", and
    // LeitorIni::Num turns the comma back into a point.
    void Num(const QString& s, const char* k, const Money& v) { Str(s, k, CurrToStr(v, fs_)); }
    void Flt(const QString& s, const char* k, double v) { Str(s, k, FloatToStr(v, fs_)); }
    // Moments are written in the system's date and time format, the one LeitorIni::Data expects.
    // Writing and reading therefore have to run under the same order of day, month and year.
    void DataHora(const QString& s, const char* k, TDateTime v) { Str(s, k, DateTimeToStr(v, fs_)); }
    void Data(const QString& s, const char* k, TDateTime v) { Str(s, k, DateToStr(v, fs_)); }

    // The structure's text without its blank lines: each section directly after the last key
    // of the one before, and one CR LF at the end.
    QString Texto() const { return ini_.Text().replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n")); }

private:
    TMemIniFile ini_;
    const FormatSettings& fs_;
};

// The amounts of a PIS or COFINS section: the base and the rate when the tax is on the value,
// the quantity and the amount per unit when it is on the quantity (both for "99"), and the tax
// when either.
template <class Tributo>
void EscreverContribuicao(EscritorIni& w, const QString& s, const Tributo& p, bool noValor, bool naQuantidade,
                          const char* chaveAliquota, Money Tributo::*aliquota, const char* chaveValor,
                          Money Tributo::*valor)
{
    // Both flags may be set at once, and both pairs are then written. With neither, the method
    // adds nothing and the section keeps just the CST its caller wrote.
    if (noValor) {
        w.Num(s, "vBC", p.vBC);
        w.Num(s, chaveAliquota, p.*aliquota);
    }
    if (naQuantidade) {
        w.Num(s, "qBCProd", p.qBCProd);
        w.Num(s, "vAliqProd", p.vAliqProd);
    }
    if (noValor || naQuantidade)
        w.Num(s, chaveValor, p.*valor);
}

template <class Endereco>
void EscreverEndereco(EscritorIni& w, const QString& s, const Endereco& e)
{
    // The keys are the first-choice names of LerEndereco, shared by issuer and recipient. The
    // country is always written, so the reader's default for it is not needed for such a text.
    w.Str(s, "xLgr", e.xLgr);
    w.Str(s, "nro", e.nro);
    w.Str(s, "xCpl", e.xCpl);
    w.Str(s, "xBairro", e.xBairro);
    w.Int(s, "cMun", e.cMun);
    w.Str(s, "xMun", e.xMun);
    w.Str(s, "UF", e.UF);
    w.Int(s, "CEP", e.CEP);
    w.Int(s, "cPais", e.cPais);
    w.Str(s, "xPais", e.xPais);
    w.Str(s, "Fone", e.fone);
}

template <class Local>
void EscreverLocal(EscritorIni& w, const QString& s, const Local& r)
{
    // The same rule as in LerLocal: a place without a document does not exist, and its section is
    // left out.
    if (r.CNPJCPF.isEmpty())
        return;
    w.Str(s, "CNPJCPF", r.CNPJCPF);
    w.Str(s, "xLgr", r.xLgr);
    w.Str(s, "nro", r.nro);
    w.Str(s, "xCpl", r.xCpl);
    w.Str(s, "xBairro", r.xBairro);
    w.Int(s, "cMun", r.cMun);
    w.Str(s, "xMun", r.xMun);
    w.Str(s, "UF", r.UF);
}

void EscreverCabecalho(EscritorIni& w, const TNFe& n, const FormatSettings& fs)
{
    w.Str(K("infNFe"), "ID", n.infNFe.ID);
    // The version follows the regional settings, so it may appear as "4" or "3,1";
    // LerIdentificacao accepts the comma.
    w.Str(K("infNFe"), "Versao", FloatToStr(n.infNFe.Versao(), fs));
    const QString s = K("Identificacao");
    const TIde& i = n.Ide;
    w.Int(s, "cUF", i.cUF);
    // Some keys here, such as "Codigo" and "Modelo", are the older names. The reader prefers
    // those, so the values come back all the same.
    w.Int(s, "Codigo", i.cNF);
    w.Str(s, "natOp", i.natOp);
    w.Str(s, "indPag", IndicadorPagamentoToStr(i.indPag));
    w.Int(s, "Modelo", i.modelo);
    w.Int(s, "Serie", i.serie);
    w.Int(s, "nNF", i.nNF);
    // The dates of issue and exit carry their time of day, although their keys are the ones
    // without "dh".
    w.DataHora(s, "dEmi", i.dEmi);
    w.DataHora(s, "dSaiEnt", i.dSaiEnt);
    w.Str(s, "tpNF", TipoNFeToStr(i.tpNF));
    w.Str(s, "idDest", DestinoOperacaoToStr(i.idDest));
    w.Int(s, "cMunFG", i.cMunFG);
    w.Str(s, "tpAmb", TipoAmbienteToStr(i.tpAmb));
    w.Str(s, "tpImp", TipoImpressaoToStr(i.tpImp));
    w.Str(s, "tpemis", TipoEmissaoToStr(i.tpEmis));
    w.Str(s, "finNFe", FinalidadeNFeToStr(i.finNFe));
    w.Str(s, "indFinal", ConsumidorFinalToStr(i.indFinal));
    w.Str(s, "indPres", PresencaCompradorToStr(i.indPres));
    w.Str(s, "procEmi", ProcessoEmissaoToStr(i.procEmi));
    w.Str(s, "verProc", i.verProc);
    // The moment of entry into contingency goes with its time of day, as the XML carries it.
    w.DataHora(s, "dhCont", i.dhCont);
    w.Str(s, "xJust", i.xJust);

    for (int k = 0; k < i.NFref.Count(); ++k) {
        const TNFrefCollectionItem& r = i.NFref.Items(k);
        const QString sr = Sec(K("NFRef"), k + 1);
        // The first kind with content decides and the others are not written, so a reference gives
        // one section with one "Tipo". The type is stated so that the reader does not have to
        // infer it from the keys.
        if (!Trim(r.refNFe).isEmpty()) {
            w.Str(sr, "Tipo", K("NFe"));
            w.Str(sr, "refNFe", r.refNFe);
        } else if (!Trim(r.RefNF.CNPJ).isEmpty()) {
            w.Str(sr, "Tipo", K("NF"));
            w.Int(sr, "cUF", r.RefNF.cUF);
            w.Str(sr, "AAMM", r.RefNF.AAMM);
            w.Str(sr, "CNPJ", r.RefNF.CNPJ);
            w.Int(sr, "Modelo", r.RefNF.modelo);
            w.Int(sr, "Serie", r.RefNF.serie);
            w.Int(sr, "nNF", r.RefNF.nNF);
        } else if (!Trim(r.RefNFP.CNPJCPF).isEmpty()) {
            w.Str(sr, "Tipo", K("NFP"));
            w.Int(sr, "cUF", r.RefNFP.cUF);
            w.Str(sr, "AAMM", r.RefNFP.AAMM);
            // The document is written under "CNPJ" even if it is a person's; the reader's list of
            // names ends with that key and finds it.
            w.Str(sr, "CNPJ", r.RefNFP.CNPJCPF);
            w.Str(sr, "IE", r.RefNFP.IE);
            w.Str(sr, "Modelo", r.RefNFP.modelo);
            w.Int(sr, "Serie", r.RefNFP.serie);
            w.Int(sr, "nNF", r.RefNFP.nNF);
        } else if (!Trim(r.refCTe).isEmpty()) {
            w.Str(sr, "Tipo", K("CTe"));
            w.Str(sr, "refCTe", r.refCTe);
        } else if (!Trim(r.RefECF.nCOO).isEmpty()) {
            w.Str(sr, "Tipo", K("ECF"));
            w.Str(sr, "modelo", ECFModRefToStr(r.RefECF.modelo));
            w.Str(sr, "nECF", r.RefECF.nECF);
            w.Str(sr, "nCOO", r.RefECF.nCOO);
        }
    }
}

// Writes issuer, single-note issuer, recipient, the two places and the parties with access to the
// XML. Sections whose reader tests for a document are written only when the model has one.
void EscreverPartes(EscritorIni& w, const TNFe& n)
{
    {
        const QString s = K("Emitente");
        const TEmit& e = n.Emit;
        w.Str(s, "CNPJCPF", e.CNPJCPF);
        w.Str(s, "xNome", e.xNome);
        w.Str(s, "xFant", e.xFant);
        w.Str(s, "IE", e.IE);
        w.Str(s, "IEST", e.IEST);
        w.Str(s, "IM", e.IM);
        w.Str(s, "CNAE", e.CNAE);
        w.Str(s, "CRT", CRTToStr(e.CRT));
        EscreverEndereco(w, s, e.EnderEmit);
    }
    // The CNPJ decides, as in LerPartes, so most notes go without this section.
    if (!n.Avulsa.CNPJ.isEmpty()) {
        const QString s = K("Avulsa");
        const TAvulsa& a = n.Avulsa;
        w.Str(s, "CNPJ", a.CNPJ);
        w.Str(s, "xOrgao", a.xOrgao);
        w.Str(s, "matr", a.matr);
        w.Str(s, "xAgente", a.xAgente);
        w.Str(s, "fone", a.fone);
        w.Str(s, "UF", a.UF);
        w.Str(s, "nDAR", a.nDAR);
        // Both dates of this section are written without a time of day.
        w.Data(s, "dEmi", a.dEmi);
        w.Num(s, "vDAR", a.vDAR);
        w.Str(s, "repEmi", a.repEmi);
        w.Data(s, "dPag", a.dPag);
    }
    {
        const QString s = K("Destinatario");
        const TDest& d = n.Dest;
        // The foreign identification appears only when there is one; an absent key reads back as
        // an empty text.
        if (!d.idEstrangeiro.isEmpty())
            w.Str(s, "idEstrangeiro", d.idEstrangeiro);
        w.Str(s, "CNPJCPF", d.CNPJCPF);
        w.Str(s, "xNome", d.xNome);
        w.Str(s, "indIEDest", indIEDestToStr(d.indIEDest));
        w.Str(s, "IE", d.IE);
        w.Str(s, "ISUF", d.ISUF);
        w.Str(s, "IM", d.IM);
        w.Str(s, "Email", d.Email);
        EscreverEndereco(w, s, d.EnderDest);
    }
    EscreverLocal(w, K("Retirada"), n.Retirada);
    EscreverLocal(w, K("Entrega"), n.Entrega);
    // The parties allowed to download the XML, up to the first without a document.
    for (int j = 0; j < n.autXML.Count() && !ApenasDigitos(n.autXML.Items(j).CNPJCPF).isEmpty(); ++j)
        w.Str(Sec(K("autXML"), j + 1), "CNPJCPF", n.autXML.Items(j).CNPJCPF);
}

void EscreverSubgruposItem(EscritorIni& w, int i, const TDetCollectionItem& det)
{
    // i is already the item's number from 1, while j and k count from 0 and are raised by one in
    // the section names.
    const TProd& p = det.Prod;
    // The list stops at the first empty code. The reader ends at an empty value too, so entries
    // after it could not be read back.
    for (int j = 0; j < p.NVE.Count() && !p.NVE.Items(j).NVE.isEmpty(); ++j)
        w.Str(Sec(K("NVE"), i, j + 1), "NVE", p.NVE.Items(j).NVE);
    for (int j = 0; j < p.rastro.Count() && !p.rastro.Items(j).nLote.isEmpty(); ++j) {
        const TrastroCollectionItem& r = p.rastro.Items(j);
        const QString s = Sec(K("Rastro"), i, j + 1);
        w.Str(s, "nLote", r.nLote);
        w.Num(s, "qLote", r.qLote);
        // The dates of manufacture and expiry of a batch go out with their time; those of a
        // medicine, further down, go out as dates alone.
        w.DataHora(s, "dFab", r.dFab);
        w.DataHora(s, "dVal", r.dVal);
        w.Str(s, "cAgreg", r.cAgreg);
    }
    // A declaration without a number ends the list, since the number is the reader's presence key.
    for (int j = 0; j < p.DI.Count() && !p.DI.Items(j).nDi.isEmpty(); ++j) {
        const TDICollectionItem& d = p.DI.Items(j);
        const QString s = Sec(K("DI"), i, j + 1);
        w.Str(s, "nDi", d.nDi);
        w.Data(s, "dDi", d.dDi);
        w.Str(s, "xLocDesemb", d.xLocDesemb);
        w.Str(s, "UFDesemb", d.UFDesemb);
        w.Data(s, "dDesemb", d.dDesemb);
        w.Str(s, "cExportador", d.cExportador);
        const QString via = TipoViaTranspToStr(d.tpViaTransp);
        // A value for which the converter has no code is left out instead of being written as an
        // empty key.
        if (!via.isEmpty())
            w.Str(s, "tpViaTransp", via);
        // The freight surcharge AFRMM applies to transport by sea only; for the other routes the
        // key is missing and is read back as zero.
        if (d.tpViaTransp == tvMaritima)
            w.Num(s, "vAFRMM", d.vAFRMM);
        const QString intermedio = TipoIntermedioToStr(d.tpIntermedio);
        if (!intermedio.isEmpty())
            w.Str(s, "tpIntermedio", intermedio);
        // A purchaser or principal exists only when the import is not on the importer's own
        // account, so both of his keys depend on that.
        if (d.tpIntermedio != tiContaPropria) {
            w.Str(s, "CNPJ", d.CNPJ);
            w.Str(s, "UFTerceiro", d.UFTerceiro);
        }
        for (int k = 0; k < d.adi.Count(); ++k) {
            const TAdiCollectionItem& a = d.adi.Items(k);
            // The name "LADI" is written because the reader looks for it before "adi". It joins
            // the item, the declaration and the addition, each counted from 1.
            const QString sa = Sec(K("LADI"), i, j + 1, k + 1);
            w.Int(sa, "nAdicao", a.nAdicao);
            w.Int(sa, "nSeqAdi", a.nSeqAdi);
            w.Str(sa, "cFabricante", a.cFabricante);
            w.Num(sa, "vDescDI", a.vDescDI);
            w.Str(sa, "nDraw", a.nDraw);
        }
    }
    for (int j = 0; j < p.detExport.Count(); ++j) {
        const TdetExportCollectionItem& e = p.detExport.Items(j);
        if (e.nDraw.isEmpty())
            continue;
        const QString s = Sec(K("detExport"), i, j + 1);
        w.Str(s, "nDraw", e.nDraw);
        w.Str(s, "nRe", e.nRE);
        w.Str(s, "chNFe", e.chNFe);
        w.Num(s, "qExport", e.qExport);
    }
    // A percentage above zero calls for the separate section. EscreverItens has written both
    // values into the product section as well, so they are read back either way.
    if (det.pDevol > Money()) {
        const QString s = Sec(K("impostoDevol"), i);
        w.Num(s, "pDevol", det.pDevol);
        w.Num(s, "vIPIDevol", det.vIPIDevol);
    }
    // The chassis decides here as it does in LerSubgruposItem, where a section without it is
    // ignored.
    if (!p.veicProd.chassi.isEmpty()) {
        const TveicProd& v = p.veicProd;
        const QString s = Sec(K("Veiculo"), i);
        w.Str(s, "tpOP", TipoOperacaoToStr(v.tpOP));
        w.Str(s, "Chassi", v.chassi);
        w.Str(s, "cCor", v.cCor);
        w.Str(s, "xCor", v.xCor);
        w.Str(s, "pot", v.pot);
        w.Str(s, "Cilin", v.Cilin);
        w.Str(s, "pesoL", v.pesoL);
        w.Str(s, "pesoB", v.pesoB);
        w.Str(s, "nSerie", v.nSerie);
        w.Str(s, "tpComb", v.tpComb);
        w.Str(s, "nMotor", v.nMotor);
        w.Str(s, "CMT", v.CMT);
        w.Str(s, "dist", v.dist);
        w.Int(s, "anoMod", v.anoMod);
        w.Int(s, "anoFab", v.anoFab);
        w.Str(s, "tpPint", v.tpPint);
        w.Int(s, "tpVeic", v.tpVeic);
        w.Int(s, "espVeic", v.espVeic);
        w.Str(s, "VIN", v.VIN);
        w.Str(s, "condVeic", CondicaoVeiculoToStr(v.condVeic));
        w.Str(s, "cMod", v.cMod);
        w.Str(s, "cCorDENATRAN", v.cCorDENATRAN);
        w.Int(s, "lota", v.lota);
        w.Int(s, "tpRest", v.tpRest);
    }
    for (int j = 0; j < p.med.Count(); ++j) {
        const TmedCollectionItem& m = p.med.Items(j);
        const QString s = Sec(K("Medicamento"), i, j + 1);
        // The code goes out first, and the reader relies on it to know that there is one more
        // medicine.
        w.Str(s, "cProdANVISA", m.cProdANVISA);
        w.Str(s, "nLote", m.nLote);
        w.Num(s, "qLote", m.qLote);
        w.Data(s, "dFab", m.dFab);
        w.Data(s, "dVal", m.dVal);
        w.Num(s, "vPMC", m.vPMC);
    }
    for (int j = 0; j < p.arma.Count(); ++j) {
        const TarmaCollectionItem& a = p.arma.Items(j);
        const QString s = Sec(K("Arma"), i, j + 1);
        w.Str(s, "tpArma", TipoArmaToStr(a.tpArma));
        w.Str(s, "nSerie", a.nSerie);
        w.Str(s, "nCano", a.nCano);
        w.Str(s, "descr", a.descr);
    }
    // A product code of zero means that the item is no fuel, and then none of the fuel sections is
    // written.
    if (p.comb.cProdANP > 0) {
        const TComb& c = p.comb;
        const QString s = Sec(K("Combustivel"), i);
        w.Int(s, "cProdANP", c.cProdANP);
        w.Num(s, "pMixGN", c.pMixGN);
        w.Str(s, "descANP", c.descANP);
        w.Num(s, "pGLP", c.pGLP);
        w.Num(s, "pGNn", c.pGNn);
        w.Num(s, "pGNi", c.pGNi);
        w.Num(s, "vPart", c.vPart);
        w.Str(s, "CODIF", c.CODIF);
        w.Num(s, "qTemp", c.qTemp);
        w.Str(s, "UFCons", c.UFcons);
        // The CIDE, pump and ICMS sections always go with the fuel, even with zero amounts; the
        // reader takes them without a test.
        const QString sc = Sec(K("CIDE"), i);
        w.Num(sc, "qBCprod", c.CIDE.qBCProd);
        w.Num(sc, "vAliqProd", c.CIDE.vAliqProd);
        w.Num(sc, "vCIDE", c.CIDE.vCIDE);
        const QString se = Sec(K("encerrante"), i);
        w.Int(se, "nBico", c.encerrante.nBico);
        w.Int(se, "nBomba", c.encerrante.nBomba);
        w.Int(se, "nTanque", c.encerrante.nTanque);
        w.Num(se, "vEncIni", c.encerrante.vEncIni);
        w.Num(se, "vEncFin", c.encerrante.vEncFin);
        const QString si = Sec(K("ICMSComb"), i);
        w.Num(si, "vBCICMS", c.ICMS.vBCICMS);
        w.Num(si, "vICMS", c.ICMS.vICMS);
        w.Num(si, "vBCICMSST", c.ICMS.vBCICMSST);
        w.Num(si, "vICMSST", c.ICMS.vICMSST);
        // The two sections for other states are written only with a base above zero, which spares
        // the reader a group that the note does not have.
        if (c.ICMSInter.vBCICMSSTDest > Money()) {
            const QString sd = Sec(K("ICMSInter"), i);
            w.Num(sd, "vBCICMSSTDest", c.ICMSInter.vBCICMSSTDest);
            w.Num(sd, "vICMSSTDest", c.ICMSInter.vICMSSTDest);
        }
        if (c.ICMSCons.vBCICMSSTCons > Money()) {
            const QString so = Sec(K("ICMSCons"), i);
            w.Num(so, "vBCICMSSTCons", c.ICMSCons.vBCICMSSTCons);
            w.Num(so, "vICMSSTCons", c.ICMSCons.vICMSSTCons);
            w.Str(so, "UFCons", c.ICMSCons.UFcons);
        }
    }
}

bool AlgumValorPositivo(std::initializer_list<Money> valores)
{
    // One amount above zero is enough. Zeros and negative amounts do not count, so a group made up
    // of them is treated as absent.
    for (const Money& v : valores)
        if (v > Money())
            return true;
    return false;
}

// The item's ICMS situation as the reader takes it back: the partition between states, the
// substitution transfer and the other state's ICMS have codes of their own ("10part",
// "41rep", "91"), where the XML writes the plain CST of their group.
QString CodigoCSTIni(TfisCSTIcms cst)
{
    // The default branch covers the situations whose ordinary code is already unambiguous.
    switch (cst) {
    case cstPart10: return QStringLiteral("10part");
    case cstPart90: return QStringLiteral("90part");
    case cstRep41: return QStringLiteral("41rep");
    case cstRep60: return QStringLiteral("60rep");
    case cstICMSOutraUF: return QStringLiteral("91");
    default: return CSTIcmsToStr(cst);
    }
}

void EscreverImpostosItem(EscritorIni& w, int i, const TImposto& t)
{
    {
        const TICMS& c = t.ICMS;
        const QString s = Sec(K("ICMS"), i);
        // The ICMS section is written for each item, with every field and without regard to the
        // situation, so the reader finds at least the CST and takes the whole group back.
        w.Str(s, "orig", OrigemMercadoriaToStr(c.orig));
        w.Str(s, "CST", CodigoCSTIni(c.CST));
        // CST and CSOSN are both written, whichever of them the issuer's regime uses. The model
        // holds both, and the text does not choose between them.
        w.Str(s, "CSOSN", CSOSNIcmsToStr(c.CSOSN));
        w.Str(s, "modBC", DeterminacaoBaseIcmsToStr(c.modBC));
        w.Num(s, "pRedBC", c.pRedBC);
        w.Num(s, "vBC", c.vBC);
        w.Num(s, "pICMS", c.pICMS);
        w.Num(s, "vICMS", c.vICMS);
        w.Num(s, "vBCFCP", c.vBCFCP);
        w.Num(s, "pFCP", c.pFCP);
        w.Num(s, "vFCP", c.vFCP);
        w.Str(s, "modBCST", DeterminacaoBaseIcmsSTToStr(c.modBCST));
        w.Num(s, "pMVAST", c.pMVAST);
        w.Num(s, "pRedBCST", c.pRedBCST);
        w.Num(s, "vBCST", c.vBCST);
        w.Num(s, "pICMSST", c.pICMSST);
        w.Num(s, "vICMSST", c.vICMSST);
        w.Num(s, "vBCFCPST", c.vBCFCPST);
        w.Num(s, "pFCPST", c.pFCPST);
        w.Num(s, "vFCPST", c.vFCPST);
        w.Str(s, "UFST", c.UFST);
        w.Num(s, "pBCOp", c.pBCOp);
        w.Num(s, "vBCSTRet", c.vBCSTRet);
        w.Num(s, "pST", c.pST);
        w.Num(s, "vICMSSTRet", c.vICMSSTRet);
        w.Num(s, "vBCFCPSTRet", c.vBCFCPSTRet);
        w.Num(s, "pFCPSTRet", c.pFCPSTRet);
        w.Num(s, "vFCPSTRet", c.vFCPSTRet);
        w.Str(s, "motDesICMS", MotivoDesoneracaoICMSToStr(c.motDesICMS));
        w.Num(s, "pCredSN", c.pCredSN);
        w.Num(s, "vCredICMSSN", c.vCredICMSSN);
        w.Num(s, "vBCSTDest", c.vBCSTDest);
        w.Num(s, "vICMSSTDest", c.vICMSSTDest);
        w.Num(s, "vICMSDeson", c.vICMSDeson);
        w.Num(s, "vICMSOp", c.vICMSOp);
        w.Num(s, "pDif", c.pDif);
        w.Num(s, "vICMSDif", c.vICMSDif);
        w.Num(s, "pRedBCEfet", c.pRedBCEfet);
        w.Num(s, "vBCEfet", c.vBCEfet);
        w.Num(s, "pICMSEfet", c.pICMSEfet);
        w.Num(s, "vICMSEfet", c.vICMSEfet);
    }
    {
        const TICMSUFDest& u = t.ICMSUFDest;
        const QString s = Sec(K("ICMSUFDEST"), i);
        // Written without a test, unlike IPI or II; a note without this group gives a section full
        // of zeros.
        w.Num(s, "vBCUFDest", u.vBCUFDest);
        w.Num(s, "vBCFCPUFDest", u.vBCFCPUFDest);
        w.Num(s, "pICMSUFDest", u.pICMSUFDest);
        w.Num(s, "pICMSInter", u.pICMSInter);
        w.Num(s, "pICMSInterPart", u.pICMSInterPart);
        w.Num(s, "vICMSUFDest", u.vICMSUFDest);
        w.Num(s, "vICMSUFRemet", u.vICMSUFRemet);
        w.Num(s, "pFCPUFDest", u.pFCPUFDest);
        w.Num(s, "vFCPUFDest", u.vFCPUFDest);
    }
    {
        const TIPI& p = t.IPI;
        // Every IPI the XML writes comes back: a code of framing, a CST or any figure.
        if (!p.cEnq.isEmpty() || p.CST != ipi00 || !p.vBC.isZero() || !p.qUnid.isZero() || !p.vUnid.isZero() ||
            !p.pIPI.isZero() || !p.vIPI.isZero()) {
            // Once one of the conditions holds the whole group is written, zeros included. The CST
            // goes with it because the reader ignores an IPI section without one.
            const QString s = Sec(K("IPI"), i);
            w.Str(s, "CST", CstIpiToStr(p.CST));
            w.Str(s, "cEnq", p.cEnq);
            w.Str(s, "clEnq", p.clEnq);
            w.Str(s, "CNPJProd", p.CNPJProd);
            w.Str(s, "cSelo", p.cSelo);
            w.Int(s, "qSelo", p.qSelo);
            w.Num(s, "vBC", p.vBC);
            w.Num(s, "qUnid", p.qUnid);
            w.Num(s, "vUnid", p.vUnid);
            w.Num(s, "pIPI", p.pIPI);
            w.Num(s, "vIPI", p.vIPI);
        }
    }
    // The import tax appears when at least one of its four amounts is above zero, and then with
    // all four.
    if (AlgumValorPositivo({t.II.vBc, t.II.vDespAdu, t.II.vII, t.II.vIOF})) {
        const QString s = Sec(K("II"), i);
        w.Num(s, "vBc", t.II.vBc);
        w.Num(s, "vDespAdu", t.II.vDespAdu);
        w.Num(s, "vII", t.II.vII);
        w.Num(s, "vIOF", t.II.vIOF);
    }
    {
        const TPIS& p = t.PIS;
        const QString s = Sec(K("PIS"), i);
        w.Str(s, "CST", CstPisToStr(p.CST));
        // The other operations (49 and up) carry a base by rate or by quantity, as 99 does.
        const bool outras = p.CST >= pis49;
        // Which amounts go out depends on the CST: pis01 and pis02 give base and rate, pis03 gives
        // quantity and amount per unit, and the values from pis49 on give both pairs. Those
        // between pis03 and pis49 leave the CST alone in the section.
        EscreverContribuicao(w, s, p, p.CST == pis01 || p.CST == pis02 || outras, p.CST == pis03 || outras, "pPIS",
                             &TPIS::pPIS, "vPIS", &TPIS::vPIS);
    }
    // The substitution by rate, by quantity or its value alone, as the XML writes it.
    if (AlgumValorPositivo({t.PISST.vBc, t.PISST.pPis, t.PISST.qBCProd, t.PISST.vAliqProd, t.PISST.vPIS})) {
        // All five keys are written even when one amount alone opened the section, so the reader's
        // test for a base or a quantity key is met.
        const QString s = Sec(K("PISST"), i);
        w.Num(s, "vBc", t.PISST.vBc);
        w.Num(s, "pPis", t.PISST.pPis);
        w.Num(s, "qBCProd", t.PISST.qBCProd);
        w.Num(s, "vAliqProd", t.PISST.vAliqProd);
        w.Num(s, "vPIS", t.PISST.vPIS);
    }
    {
        const TCOFINS& p = t.COFINS;
        const QString s = Sec(K("COFINS"), i);
        w.Str(s, "CST", CstCofinsToStr(p.CST));
        // As for PIS, this comparison relies on the order of the enumeration: every situation from
        // cof49 on must be declared after the others.
        const bool outras = p.CST >= cof49;
        EscreverContribuicao(w, s, p, p.CST == cof01 || p.CST == cof02 || outras, p.CST == cof03 || outras,
                             "pCOFINS", &TCOFINS::pCOFINS, "vCOFINS", &TCOFINS::vCOFINS);
    }
    // The same condition as for PISST, applied to the substitution of COFINS.
    if (AlgumValorPositivo({t.COFINSST.vBC, t.COFINSST.pCOFINS, t.COFINSST.qBCProd, t.COFINSST.vAliqProd, t.COFINSST.vCOFINS})) {
        const QString s = Sec(K("COFINSST"), i);
        w.Num(s, "vBC", t.COFINSST.vBC);
        w.Num(s, "pCOFINS", t.COFINSST.pCOFINS);
        w.Num(s, "qBCProd", t.COFINSST.qBCProd);
        w.Num(s, "vAliqProd", t.COFINSST.vAliqProd);
        w.Num(s, "vCOFINS", t.COFINSST.vCOFINS);
    }
    // The reader also requires a base above zero, so a service tax without one is neither written
    // nor read.
    if (t.ISSQN.vBC > Money()) {
        const TISSQN& p = t.ISSQN;
        const QString s = Sec(K("ISSQN"), i);
        w.Num(s, "vBC", p.vBC);
        w.Num(s, "vAliq", p.vAliq);
        w.Num(s, "vISSQN", p.vISSQN);
        w.Int(s, "cMunFG", p.cMunFG);
        w.Str(s, "cListServ", p.cListServ);
        w.Str(s, "cSitTrib", ISSQNcSitTribToStr(p.cSitTrib));
        w.Num(s, "vDeducao", p.vDeducao);
        w.Num(s, "vOutro", p.vOutro);
        w.Num(s, "vDescIncond", p.vDescIncond);
        w.Num(s, "vDescCond", p.vDescCond);
        w.Num(s, "vISSRet", p.vISSRet);
        w.Str(s, "indISS", indISSToStr(p.indISS));
        w.Str(s, "cServico", p.cServico);
        w.Int(s, "cMun", p.cMun);
        w.Int(s, "cPais", p.cPais);
        w.Str(s, "nProcesso", p.nProcesso);
        w.Str(s, "indIncentivo", indIncentivoToStr(p.indIncentivo));
    }
}

void EscreverItens(EscritorIni& w, const TNFe& n)
{
    for (int k = 0; k < n.Det.Count(); ++k) {
        const TDetCollectionItem& det = n.Det.Items(k);
        const TProd& p = det.Prod;
        // The sections are numbered by the position in the list, from 1 and without gaps, because
        // the reader stops at the first number missing.
        const int i = k + 1;
        const QString s = Sec(K("Produto"), i);
        // The model's own item number is recorded for information; LerItens numbers the items by
        // their sections again.
        w.Int(s, "nItem", p.nItem);
        w.Str(s, "infAdProd", det.infAdProd);
        w.Str(s, "cProd", p.cProd);
        w.Str(s, "cEAN", p.cEAN);
        w.Str(s, "xProd", p.xProd);
        w.Str(s, "NCM", p.NCM);
        w.Str(s, "CEST", p.CEST);
        w.Str(s, "indEscala", IndEscalaToStr(p.indEscala));
        w.Str(s, "CNPJFab", p.CNPJFab);
        w.Str(s, "cBenef", p.cBenef);
        w.Str(s, "EXTIPI", p.EXTIPI);
        w.Str(s, "CFOP", p.CFOP);
        w.Str(s, "uCom", p.uCom);
        w.Num(s, "qCom", p.qCom);
        // Unit prices are written as doubles and so are not bound to the decimals of a Money
        // amount; LerItens reads them with Flt.
        w.Flt(s, "vUnCom", p.vUnCom);
        w.Num(s, "vProd", p.vProd);
        w.Str(s, "cEANTrib", p.cEANTrib);
        w.Str(s, "uTrib", p.uTrib);
        w.Num(s, "qTrib", p.qTrib);
        w.Flt(s, "vUnTrib", p.vUnTrib);
        w.Num(s, "vFrete", p.vFrete);
        w.Num(s, "vSeg", p.vSeg);
        w.Num(s, "vDesc", p.vDesc);
        w.Num(s, "vOutro", p.vOutro);
        w.Str(s, "IndTot", IndicadorTotalToStr(p.IndTot));
        w.Str(s, "xPed", p.xPed);
        w.Str(s, "nItemPed", p.nItemPed);
        w.Str(s, "nFCI", p.nFCI);
        w.Str(s, "nRECOPI", p.nRECOPI);
        w.Num(s, "pDevol", det.pDevol);
        w.Num(s, "vIPIDevol", det.vIPIDevol);
        w.Num(s, "vTotTrib", det.Imposto.vTotTrib);
        // The number i passes on to the groups and the taxes, and it ties their sections to this
        // product.
        EscreverSubgruposItem(w, i, det);
        EscreverImpostosItem(w, i, det.Imposto);
    }
}

void EscreverTotais(EscritorIni& w, const TNFe& n)
{
    {
        const TICMSTot& t = n.Total.ICMSTot;
        const QString s = K("Total");
        // The totals go out under the layout's names and always in full, zeros included, as they
        // stand in the model.
        w.Num(s, "vBC", t.vBC);
        w.Num(s, "vICMS", t.vICMS);
        w.Num(s, "vICMSDeson", t.vICMSDeson);
        w.Num(s, "vFCP", t.vFCP);
        w.Num(s, "vICMSUFDest", t.vICMSUFDest);
        w.Num(s, "vICMSUFRemet", t.vICMSUFRemet);
        w.Num(s, "vFCPUFDest", t.vFCPUFDest);
        w.Num(s, "vBCST", t.vBCST);
        w.Num(s, "vST", t.vST);
        w.Num(s, "vFCPST", t.vFCPST);
        w.Num(s, "vFCPSTRet", t.vFCPSTRet);
        w.Num(s, "vProd", t.vProd);
        w.Num(s, "vFrete", t.vFrete);
        w.Num(s, "vSeg", t.vSeg);
        w.Num(s, "vDesc", t.vDesc);
        w.Num(s, "vII", t.vII);
        w.Num(s, "vIPI", t.vIPI);
        w.Num(s, "vIPIDevol", t.vIPIDevol);
        w.Num(s, "vPIS", t.vPIS);
        w.Num(s, "vCOFINS", t.vCOFINS);
        w.Num(s, "vOutro", t.vOutro);
        w.Num(s, "vNF", t.vNF);
        w.Num(s, "vTotTrib", t.vTotTrib);
    }
    {
        const TISSQNtot& q = n.Total.ISSQNtot;
        const QString s = K("ISSQNtot");
        // The service totals have a section of their own. The older keys in Total, which the
        // reader would prefer, are not written, so these values are the ones read back.
        w.Num(s, "vServ", q.vServ);
        w.Num(s, "vBC", q.vBC);
        w.Num(s, "vISS", q.vISS);
        w.Num(s, "vPIS", q.vPIS);
        w.Num(s, "vCOFINS", q.vCOFINS);
        w.DataHora(s, "dCompet", q.dCompet);
        w.Num(s, "vDeducao", q.vDeducao);
        w.Num(s, "vOutro", q.vOutro);
        w.Num(s, "vDescIncond", q.vDescIncond);
        w.Num(s, "vDescCond", q.vDescCond);
        w.Num(s, "vISSRet", q.vISSRet);
        w.Str(s, "cRegTrib", RegTribISSQNToStr(q.cRegTrib));
    }
    {
        const TretTrib& r = n.Total.retTrib;
        const QString s = K("retTrib");
        // Written even when nothing is withheld; zero amounts and a missing section read back
        // alike.
        w.Num(s, "vRetPIS", r.vRetPIS);
        w.Num(s, "vRetCOFINS", r.vRetCOFINS);
        w.Num(s, "vRetCSLL", r.vRetCSLL);
        w.Num(s, "vBCIRRF", r.vBCIRRF);
        w.Num(s, "vIRRF", r.vIRRF);
        w.Num(s, "vBCRetPrev", r.vBCRetPrev);
        w.Num(s, "vRetPrev", r.vRetPrev);
    }
}

void EscreverTransporteCobranca(EscritorIni& w, const TNFe& n)
{
    {
        const TTransp& t = n.Transp;
        const QString s = K("Transportador");
        // Carrier, withheld freight tax and vehicle are joined in one section, in the keys
        // LerTransporteCobranca takes apart again.
        w.Str(s, "modFrete", ModalidadeFreteToStr(t.modFrete));
        w.Str(s, "CNPJCPF", t.Transporta.CNPJCPF);
        w.Str(s, "xNome", t.Transporta.xNome);
        w.Str(s, "IE", t.Transporta.IE);
        w.Str(s, "xEnder", t.Transporta.xEnder);
        w.Str(s, "xMun", t.Transporta.xMun);
        w.Str(s, "UF", t.Transporta.UF);
        w.Num(s, "vServ", t.retTransp.vServ);
        w.Num(s, "vBCRet", t.retTransp.vBCRet);
        w.Num(s, "pICMSRet", t.retTransp.pICMSRet);
        w.Num(s, "vICMSRet", t.retTransp.vICMSRet);
        w.Str(s, "CFOP", t.retTransp.CFOP);
        w.Int(s, "cMunFG", t.retTransp.cMunFG);
        w.Str(s, "Placa", t.veicTransp.placa);
        w.Str(s, "UFPlaca", t.veicTransp.UF);
        w.Str(s, "RNTC", t.veicTransp.RNTC);
        w.Str(s, "vagao", t.vagao);
        w.Str(s, "balsa", t.balsa);
    }
    for (int k = 0; k < n.Transp.Reboque.Count(); ++k) {
        const TreboqueCollectionItem& r = n.Transp.Reboque.Items(k);
        const QString s = Sec(K("Reboque"), k + 1);
        // The plate is the reader's presence key, and the trailers after one without a plate would
        // not be read back.
        w.Str(s, "placa", r.placa);
        w.Str(s, "UF", r.UF);
        w.Str(s, "RNTC", r.RNTC);
    }
    for (int k = 0; k < n.Transp.Vol.Count(); ++k) {
        const TVolCollectionItem& v = n.Transp.Vol.Items(k);
        const QString s = Sec(K("Volume"), k + 1);
        // The quantity is always written, even as 0, which keeps the list of volumes going when it
        // is read.
        w.Int(s, "qVol", v.qVol);
        w.Str(s, "esp", v.esp);
        w.Str(s, "marca", v.marca);
        w.Str(s, "nVol", v.nVol);
        w.Num(s, "pesoL", v.pesoL);
        w.Num(s, "pesoB", v.pesoB);
        // The seals follow their volume and carry its number: the first seal of volume 2 is in
        // "Lacre002001".
        for (int j = 0; j < v.Lacres.Count(); ++j)
            w.Str(Sec(K("Lacre"), k + 1, j + 1), "nLacre", v.Lacres.Items(j).nLacre);
    }
    {
        const TFat& f = n.Cobr.Fat;
        const QString s = K("Fatura");
        w.Str(s, "nFat", f.nFat);
        w.Num(s, "vOrig", f.vOrig);
        w.Num(s, "vDesc", f.vDesc);
        w.Num(s, "vLiq", f.vLiq);
    }
    for (int k = 0; k < n.Cobr.Dup.Count(); ++k) {
        const TDupCollectionItem& d = n.Cobr.Dup.Items(k);
        const QString s = Sec(K("Duplicata"), k + 1);
        // The instalments are numbered by position, and the number of each one is the key that the
        // reader tests.
        w.Str(s, "nDup", d.nDup);
        w.Data(s, "dVenc", d.dVenc);
        w.Num(s, "vDup", d.vDup);
    }
    for (int k = 0; k < n.pag.Count(); ++k) {
        const TpagCollectionItem& p = n.pag.Items(k);
        const QString s = Sec(K("pag"), k + 1);
        // The code of the means of payment must not be missing, as it is what tells the reader
        // that there is one more payment.
        w.Str(s, "tPag", FormaPagamentoToStr(p.tPag));
        w.Num(s, "vPag", p.vPag);
        w.Str(s, "indPag", IndicadorPagamentoToStr(p.indPag));
        w.Str(s, "tpIntegra", tpIntegraToStr(p.tpIntegra));
        w.Str(s, "CNPJ", p.CNPJ);
        w.Str(s, "tBand", BandeiraCartaoToStr(p.tBand));
        w.Str(s, "cAut", p.cAut);
        // The change is a value of the whole list and is written once, in the last payment. The
        // reader assigns it anew for each section, so in an earlier one it would be overwritten
        // with zero. Without payments it is not written at all.
        if (k == n.pag.Count() - 1)
            w.Num(s, "vTroco", n.pag.vTroco);
    }
}

void EscreverAdicionais(EscritorIni& w, const TNFe& n)
{
    // The two free texts share the unnumbered section "DadosAdicionais", apart from the numbered
    // remarks that follow.
    w.Str(K("DadosAdicionais"), "infAdFisco", n.InfAdic.infAdFisco);
    w.Str(K("DadosAdicionais"), "infCpl", n.InfAdic.infCpl);
    for (int k = 0; k < n.InfAdic.obsCont.Count(); ++k) {
        // The remarks go out under the older section name, which the reader takes when there is no
        // "obsCont" of that number.
        const QString s = Sec(K("InfAdic"), k + 1);
        w.Str(s, "xCampo", n.InfAdic.obsCont.Items(k).xCampo);
        w.Str(s, "xTexto", n.InfAdic.obsCont.Items(k).xTexto);
    }
    for (int k = 0; k < n.InfAdic.obsFisco.Count(); ++k) {
        const QString s = Sec(K("ObsFisco"), k + 1);
        w.Str(s, "xCampo", n.InfAdic.obsFisco.Items(k).xCampo);
        w.Str(s, "xTexto", n.InfAdic.obsFisco.Items(k).xTexto);
    }
    for (int k = 0; k < n.InfAdic.procRef.Count(); ++k) {
        const QString s = Sec(K("procRef"), k + 1);
        w.Str(s, "nProc", n.InfAdic.procRef.Items(k).nProc);
        w.Str(s, "indProc", IndicadorProcessoToStr(n.InfAdic.procRef.Items(k).indProc));
    }
    // The same condition as in LerAdicionais: one of the two state fields has to be filled.
    if (!n.exporta.UFembarq.isEmpty() || !n.exporta.UFSaidaPais.isEmpty()) {
        const QString s = K("Exporta");
        w.Str(s, "UFembarq", n.exporta.UFembarq);
        w.Str(s, "xLocEmbarq", n.exporta.xLocEmbarq);
        w.Str(s, "UFSaidaPais", n.exporta.UFSaidaPais);
        w.Str(s, "xLocExporta", n.exporta.xLocExporta);
        w.Str(s, "xLocDespacho", n.exporta.xLocDespacho);
    }
    if (!n.compra.xNEmp.isEmpty()) {
        const QString s = K("Compra");
        w.Str(s, "xNEmp", n.compra.xNEmp);
        w.Str(s, "xPed", n.compra.xPed);
        w.Str(s, "xCont", n.compra.xCont);
    }
    {
        const TCana& c = n.cana;
        const QString s = K("cana");
        // The sugar-cane section is written for every note, and its days and deductions only as
        // far as the lists have entries.
        w.Str(s, "safra", c.safra);
        w.Str(s, "ref", c.ref);
        w.Flt(s, "qTotMes", c.qTotMes);
        w.Flt(s, "qTotAnt", c.qTotAnt);
        w.Flt(s, "qTotGer", c.qTotGer);
        w.Num(s, "vFor", c.vFor);
        w.Num(s, "vTotDed", c.vTotDed);
        w.Num(s, "vLiqFor", c.vLiqFor);
        for (int k = 0; k < c.fordia.Count(); ++k) {
            const QString sf = Sec(K("forDia"), k + 1);
            // The day is what the reader tests and demands as an integer, so it is written for
            // each entry.
            w.Int(sf, "dia", c.fordia.Items(k).dia);
            w.Num(sf, "qtde", c.fordia.Items(k).qtde);
        }
        for (int k = 0; k < c.deduc.Count(); ++k) {
            const QString sd = Sec(K("deduc"), k + 1);
            w.Str(sd, "xDed", c.deduc.Items(k).xDed);
            w.Num(sd, "vDed", c.deduc.Items(k).vDed);
        }
    }
    {
        const TProcNFe& p = n.procNFe;
        const QString s = K("procNFe");
        // The authority's answer is recorded with the note for whoever takes the text. The reading
        // side has no step for this section, so a note read back from the text does not regain its
        // protocol.
        w.Str(s, "tpAmb", TipoAmbienteToStr(p.tpAmb));
        w.Str(s, "verAplic", p.verAplic);
        w.Str(s, "chNFe", p.chNFe);
        w.DataHora(s, "dhRecbto", p.dhRecbto);
        w.Str(s, "nProt", p.nProt);
        w.Str(s, "digVal", p.digVal);
        w.Int(s, "cStat", p.cStat);
        w.Str(s, "xMotivo", p.xMotivo);
    }
}

#undef K

}  // namespace ZUZuNFeIni_cpp

using namespace ZUZuNFeIni_cpp;

bool NotaFiscal::LerArqIni(const QString& AIniString)
{
    // Escapes are replaced in the whole text before it is split into sections and keys. Only this
    // way in does so; LerArqIniArquivo passes the file's text on as decoded.
    return LerIni(TrocarEscapesHex(AIniString));
}

bool NotaFiscal::LerArqIniArquivo(const QString& NomeArquivo)
{
    // The whole file is read at once. Any failure to open it, for example a lack of rights, ends
    // in the exception below before the model is touched.
    QFile f(NomeArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ZEDArEZoRadavuvir(QStringLiteral("Arquivo INI não encontrado: ") + NomeArquivo);
    // The encoding is settled on the raw bytes, because INI files arrive both in UTF-8 and in the
    // Windows code page.
    return LerIni(DecodeUtf8OrCp1252(f.readAll()));
}

bool NotaFiscal::LerIni(const QString& texto)
{
    // The structure and the settings are locals declared before the reader, since LeitorIni keeps
    // references to both.
    TMemIniFile ini;
    ini.SetText(texto);
    // The regional settings are fetched once, so all dates of the note are read by the same rules
    // even if the settings change meanwhile.
    const FormatSettings fs = CurrentFormatSettings();
    const LeitorIni l(ini, fs);
    // Each step fills its own part of the model and adds to its lists without emptying them, so
    // the note should be a new one. The order matters in one place: LerPartes completes the
    // identification with the state and municipality of the issuer.
    LerIdentificacao(l, NFe, Configuracoes());
    LerReferencias(l, NFe);
    LerPartes(l, NFe);
    LerItens(l, NFe);
    LerTotais(l, NFe);
    LerTransporteCobranca(l, NFe);
    LerAdicionais(l, NFe);
    // The XML is generated last, from the complete model. The result is always true, as failures
    // leave this method as exceptions.
    GerarXML();
    return true;
}

QString NotaFiscal::GerarNFeIni() const
{
    // The access key is checked before anything is written, so a note without a valid one gives an
    // exception and no partial text.
    if (!ValidarChave(NFe.infNFe.ID))
        throw ZEDArEZoRadavuvir(QStringLiteral("NFe Inconsistente para gerar INI. Chave Inválida."));
    const FormatSettings fs = CurrentFormatSettings();
    // The writer collects everything in memory and refers to fs, which therefore has to be
    // declared before it.
    EscritorIni w(fs);
    // The order of these calls sets the order of the sections in the text. It has no bearing on
    // reading, where sections are found by name.
    EscreverCabecalho(w, NFe, fs);
    EscreverPartes(w, NFe);
    EscreverItens(w, NFe);
    EscreverTotais(w, NFe);
    EscreverTransporteCobranca(w, NFe);
    EscreverAdicionais(w, NFe);
    return w.Texto();
}

bool TNotasFiscais::LoadFromIni(const QString& AIniString)
{
    // A new note is appended and then filled, so the notes already loaded stay as they are. With
    // the note added the count is above zero, and errors are reported by exceptions.
    Add().LerArqIni(AIniString);
    return Count() > 0;
}

bool TNotasFiscais::LoadFromIniArquivo(const QString& NomeArquivo)
{
    // The same steps as LoadFromIni, with the text taken from a file.
    Add().LerArqIniArquivo(NomeArquivo);
    return Count() > 0;
}

QString TNotasFiscais::GerarIni() const
{
    // Only the first note of the list is written, and an empty list gives an empty text. An
    // invalid key in that note raises the exception of GerarNFeIni.
    return Count() > 0 ? Items(0).GerarNFeIni() : QString();
}
