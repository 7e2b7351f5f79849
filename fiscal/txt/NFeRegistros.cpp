/*
 * Turns one invoice held in a TNFe into the text lines of its export. GerarRegistros hands the
 * same string list to one writer per group; each writer reads its part of the model, chains field
 * calls on a TRegistro and appends the finished line, so the order of calls is the order of the
 * output. A field is known only by its position in the line, so a value that does not apply still
 * has to leave an empty field wherever others follow it. The run also writes to the model: the
 * check digit and each item's indTot are set on the way.
 */
#include "fiscal/txt/NFeRegistros.h"

#include "fiscal/txt/NFe.h"
#include "nfe/model/Auxiliar.h"
#include "platform/Formats.h"
#include "platform/Money.h"

namespace NFe {

// The value is rounded by RoundDouble first, so ties go away from zero: with 0 decimals, 2.5 gives
// "3" and -2.5 gives "-3". QString::number then writes it with a point, whatever the locale of the
// machine.
QString NumeroTXT(double valor, int casas)
{
    const double r = RoundDouble(valor, casas, Rounding::HalfAwayFromZero);
    QString t = QString::number(r, 'f', casas);
    // A small negative can round to zero and keep its sign. The scan stops at the first character
    // that is neither "0" nor ".", so "-0.00" loses the minus while "-0.01" keeps it.
    if (t.startsWith(QLatin1Char('-'))) {
        bool zero = true;
        for (qsizetype i = 1; i < t.size() && zero; ++i)
            zero = t[i] == QLatin1Char('0') || t[i] == QLatin1Char('.');
        if (zero) t.remove(0, 1);
    }
    return t;
}

namespace registros {

namespace {

// Shared by D and DH, so both read "03/04/2024" as 3 April on every machine.
QDate dataDoTexto(const QString& data)
{
    // Day/month/year whatever the program's current settings say.
    return StrToDate(data, FormatSettings::ptBR()).toQDate();
}

// Blanks around the number are dropped before the conversion. Text that still is not an integer
// raises, and nothing in this file catches it.
int inteiro(const QString& v) { return StrToInt(v.trimmed()); }

}  // namespace

QString Limpo(const QString& v) { return TNFe::RemoverAcentos(v, true); }

TRegistro& TRegistro::T(const QString& v, int n) { return campo(TNFe::Formatar(v, n, true, QLatin1Char(' '))); }
TRegistro& TRegistro::R(const QString& v, int n) { return campo(TNFe::Formatar(v, n, false, QLatin1Char(' '))); }
TRegistro& TRegistro::Z(const QString& v, int n) { return campo(TNFe::Formatar(v, n, false, QLatin1Char('0'))); }
TRegistro& TRegistro::ZR(const QString& v, int n) { return campo(TNFe::Formatar(v, n, true, QLatin1Char('0'))); }
TRegistro& TRegistro::N2(double v) { return campo(NumeroTXT(v, 2)); }
TRegistro& TRegistro::N4(double v) { return campo(NumeroTXT(v, 4)); }
TRegistro& TRegistro::N0(double v) { return campo(NumeroTXT(v, 0)); }
// The test looks at the unrounded value: 0.001 is above zero and is written as "0.00", while 0 and
// negatives leave the field empty. N2NaoZero differs in that it writes negatives.
TRegistro& TRegistro::N2Positivo(double v) { return v > 0 ? N2(v) : vazio(); }
TRegistro& TRegistro::N2NaoZero(double v) { return v != 0 ? N2(v) : vazio(); }
TRegistro& TRegistro::D(const QString& data) { return campo(dataDoTexto(data).toString(QStringLiteral("yyyy-MM-dd"))); }
TRegistro& TRegistro::DH(const QString& data, const QString& uf)
{
    // The model's dates carry no time of day: midnight, with the offset in force then in the
    // issuer's state by the time-zone setting (the one the XML writer follows).
    const QDate dia = dataDoTexto(data);
    // The offset is asked for the date being written, not for today. 05/03/2024 gives
    // "2024-03-05T00:00:00" followed by the offset text for the state.
    return campo(dia.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00") + FusoHorarioUF(uf, TDateTime(dia)));
}
TRegistro& TRegistro::Bruto(const QString& v)
{
    // The characters are deleted, not replaced, so "A|B" becomes "AB". The work is done on a copy
    // because remove changes the string in place. Unlike T and R, no width is applied.
    QString t = v;
    t.remove(QLatin1Char('|')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return campo(t);
}

namespace {

// The seven address fields shared by E05, F and G, appended to a record the caller has already
// opened. C05 lists its own fields because it gives cMun a width of 60 instead of 7.
void endereco7(TRegistro& r, const TEndereco& e)
{
    r.T(e.xLgr, 60).T(e.nro, 60).T(e.xCpl, 60).T(e.xBairro, 60).T(e.cMun, 7).T(e.xMun, 60).T(e.UF, 2);
}

// ---------------------------------------------------------------- B
void registroB(TNFe& n, QStringList& l)
{
    TIDNFe& id = n.IDNFe;
    // Stored before the record is built, because the cDV field further down reads it from the
    // model. This assignment is why the note is taken by non-const reference.
    id.cDV = inteiro(n.DVChaveAcesso());
    TRegistro r(QStringLiteral("B"));
    r.Z(id.cUF(), 2).Z(id.cNF, 8).T(id.natOp, 60).Z(id.indPag, 1).T(id.modf, 2);
    // Going through an integer drops leading zeros: a series "001" becomes 1 and is written as "1"
    // followed by two blanks. Text that is not a number stops the export here, before record B is
    // appended.
    r.T(inteiro(id.serie), 3).T(inteiro(id.nNF), 9);
    // DH needs the state's letters, while the model holds its numeric code. toInt does not raise:
    // a code that is not a number becomes 0 and is passed on as such.
    const QString uf = CodigoParaUF(id.cUF().trimmed().toInt());
    r.DH(id.dEmi, uf).DH(id.dSaiEnt, uf);
    r.Z(id.tpNF, 1).Z(id.idDest, 1).T(id.cMunFG, 9).T(id.tpImp, 1).T(id.tpEmis, 1).T(id.cDV, 1).T(id.tpAmb, 1);
    r.T(id.finNFe, 1).ZR(id.indFinal, 1).ZR(id.indPres, 1).T(id.procEmi, 1).T(id.verProc, 20).vazio().vazio();
    l << r.texto();
}

// ---------------------------------------------------------------- C
void registroC(TNFe& n, QStringList& l)
{
    const TEmissor& e = n.Emissor;
    TRegistro c(QStringLiteral("C"));
    c.T(e.xNome, 60).T(e.xFant, 60).T(e.IE, 14).T(e.IEST, 14).T(e.IM, 14).T(e.CNAE, 7).T(e.CRT, 1);
    l << c.texto();
    // The choice is made on the digits alone, so a CNPJ that holds nothing but the punctuation of
    // its mask counts as blank and the CPF record is written instead.
    if (!Limpo(e.CNPJ).trimmed().isEmpty()) l << TRegistro(QStringLiteral("C02")).Z(Limpo(e.CNPJ), 14).texto();
    else l << TRegistro(QStringLiteral("C02a")).Z(Limpo(e.CPF), 11).texto();
    const TEndereco& a = e.enderEmit;
    TRegistro c05(QStringLiteral("C05"));
    c05.T(a.xLgr, 60).T(a.nro, 60).T(a.xCpl, 60).T(a.xBairro, 60).T(a.cMun, 60).T(a.xMun, 60).T(a.UF, 2);
    c05.Z(Limpo(a.CEP), 8).T(a.cPais, 4).T(a.xPais, 60).T(Limpo(e.fone), 14);
    l << c05.texto();
}

// ---------------------------------------------------------------- D
void registroD(TNFe& n, QStringList& l)
{
    const TFisco& f = n.FIsco;
    // Without a CNPJ the whole group is left out. Returning here also keeps the two dates below
    // from being converted when the group was never filled in.
    if (f.CNPJ.trimmed().isEmpty()) return;
    TRegistro d(QStringLiteral("D"));
    d.T(f.CNPJ, 14).T(f.xOrgao, 60).T(f.matr, 60).T(f.xAgente, 60).T(Limpo(f.fone), 14).T(f.UF, 2).T(f.nDAR, 60);
    d.D(f.dEmi).N2(f.vDAR).T(f.repEmi, 60).D(f.dPag);
    l << d.texto();
}

// ---------------------------------------------------------------- E
void registroE(TNFe& n, QStringList& l)
{
    const TDestinatario& d = n.Destinatario;
    TRegistro e(QStringLiteral("E"));
    e.T(d.xNome, 60).T(d.indIEDest, 1).T(d.IE, 14).T(d.ISUF, 9).T(d.IM, 15).T(d.Email, 60);
    l << e.texto();
    // Only an exact "F" selects the CPF record; any other value, blank included, is written as a
    // CNPJ.
    if (d.TipoPessoa == QLatin1String("F")) {
        // A missing CPF is replaced by eleven nines. The all-zero number is recognised in its
        // punctuated form, which is why the raw text is compared and not the cleaned one.
        const bool semCPF = Limpo(d.CPF).trimmed().isEmpty() || d.CPF == QLatin1String("000.000.000-00");
        l << TRegistro(QStringLiteral("E03")).Z(semCPF ? QStringLiteral("99999999999") : Limpo(d.CPF), 11).texto();
    } else {
        l << TRegistro(QStringLiteral("E02")).Z(Limpo(d.CNPJ), 14).texto();
    }
    const TEndereco& a = d.enderDest;
    TRegistro e05(QStringLiteral("E05"));
    endereco7(e05, a);
    e05.ZR(Limpo(a.CEP), 8).T(a.cPais, 4).T(a.xPais, 60).T(Limpo(d.fone), 14);
    l << e05.texto();
}

// ---------------------------------------------------------------- F, G
void registroLocal(const QString& codigo, const QString& cnpj, const TEndereco& a, QStringList& l)
{
    // Serves both F and G: a blank CNPJ means there is no separate place, and neither line is
    // written. The code of the second line is derived from the first, so "F" is followed by "F02"
    // and "G" by "G02".
    if (cnpj.trimmed().isEmpty()) return;
    TRegistro r(codigo);
    endereco7(r, a);
    l << r.texto();
    l << TRegistro(codigo + QStringLiteral("02")).T(cnpj, 14).texto();
}

// ---------------------------------------------------------------- items
void registroICMS(const TICMS& i, QStringList& l)
{
    // Opens every variant with the origin and one situation code: the CSOSN, filled with zeros on
    // the left to 3 digits, or the CST. The caller then adds the fields of its own variant.
    auto base = [&i](const char* codigo, bool comCSOSN) {
        TRegistro r(QString::fromLatin1(codigo));
        r.R(i.orig, 1);
        if (comCSOSN) r.Z(i.CSOSN, 3);
        else r.ZR(i.CST, 2);
        return r;
    };
    // Appends the six ST fields to the record it is given, so where it is called decides their
    // position: straight after the opening fields in N05, but after the variant's own base, rate
    // and tax in N03.
    auto st = [&i](TRegistro& r) {
        r.Z(i.modBCST, 1).N2(i.pMVAST).N2(i.pRedBCST).N2(i.vBCST).N2(i.pICMSST).N2(i.vICMSST);
    };
    // Only a placeholder with an empty code, replaced in each case below. A new TTipoICMS value
    // needs its own case here, otherwise the line appended at the end would be just "|".
    TRegistro r(QString{});
    switch (i.TipoICMS) {
    case TTipoICMS::ICMS00: r = base("N02", false); r.Z(i.modBC, 1).N2(i.vBC).N2(i.pICMS).N2(i.vICMS); break;
    case TTipoICMS::ICMS10:
        r = base("N03", false);
        r.Z(i.modBC, 1).N2(i.vBC).N2(i.pICMS).N2(i.vICMS);
        st(r);
        break;
    case TTipoICMS::ICMS20:
        r = base("N04", false);
        r.Z(i.modBC, 1).N2(i.PRedBC).N2(i.vBC).N2(i.pICMS).N2(i.vICMS).N2(i.VICMSDeson).N2(i.motDesICMS);
        break;
    case TTipoICMS::ICMS30:
        r = base("N05", false);
        st(r);
        r.N2(i.VICMSDeson).N2(i.motDesICMS);
        break;
    case TTipoICMS::ICMS40: r = base("N06", false); r.N2(i.VICMSDeson).R(i.motDesICMS, 1); break;
    // Shares record N06 with ICMS40 but leaves the exempted value and its reason empty when they
    // are zero, where ICMS40 writes them regardless.
    case TTipoICMS::ICMS41:
        r = base("N06", false);
        r.N2NaoZero(i.VICMSDeson);
        if (i.motDesICMS != 0) r.R(i.motDesICMS, 1);
        else r.vazio();
        break;
    case TTipoICMS::ICMS51:
        r = base("N07", false);
        r.Z(i.modBC, 1).N2(i.PRedBC).N2(i.vBC).N2(i.pICMS).N2(i.VICMSop).N2(i.pDIF).N2(i.vICMSDif).N2(i.vICMS);
        break;
    case TTipoICMS::ICMS60: r = base("N08", false); r.N2(i.vBCSTRet).N2(i.vICMSSTRet); break;
    case TTipoICMS::ICMS70:
        r = base("N09", false);
        r.Z(i.modBC, 1).N2(i.PRedBC).N2(i.vBC).N2(i.pICMS).N2(i.vICMS);
        st(r);
        r.N2(i.VICMSDeson).N2(i.motDesICMS);
        break;
    case TTipoICMS::ICMS90:
        r = base("N10", false);
        // The base comes before its reduction here, in N10a and in N10h; N04, N07 and N09 have
        // them the other way round. Making them uniform would put each value in the other's field
        // with no error to show it.
        r.Z(i.modBC, 1).N2(i.vBC).N2(i.PRedBC).N2(i.pICMS).N2(i.vICMS);
        st(r);
        r.N2(i.VICMSDeson).N2(i.motDesICMS);
        break;
    case TTipoICMS::ICMSPart:
        r = base("N10a", false);
        r.Z(i.modBC, 1).N2(i.vBC).N2(i.PRedBC).N2(i.pICMS).N2(i.vICMS);
        st(r);
        r.N2(i.pBCOp).R(i.UFST, 2);
        break;
    case TTipoICMS::ICMSST:
        r = base("N10b", false);
        r.N2(i.vBCSTRet).N2(i.vICMSSTRet).N2(i.vBCSTDest).N2(i.vICMSSTDest);
        break;
    case TTipoICMS::ICMSSN101: r = base("N10c", true); r.N2(i.pCredSN).N2(i.vCredICMSSN); break;
    case TTipoICMS::ICMSSN102: r = base("N10d", true); break;
    case TTipoICMS::ICMSSN201:
        r = base("N10e", true);
        st(r);
        r.N2(i.pCredSN).N2(i.vCredICMSSN);
        break;
    case TTipoICMS::ICMSSN202: r = base("N10f", true); st(r); break;
    case TTipoICMS::ICMSSN500: r = base("N10g", true); r.N2(i.vBCSTRet).N2(i.vICMSSTRet); break;
    case TTipoICMS::ICMSSN900:
        r = base("N10h", true);
        r.Z(i.modBC, 1).N2(i.vBC).N2(i.PRedBC).N2(i.pICMS).N2(i.vICMS);
        st(r);
        r.N2(i.pCredSN).N2(i.vCredICMSSN);
        break;
    }
    l << r.texto();
}

// The comparison is exact, so callers trim the code first and "1" does not match "01".
bool umDe(const QString& v, std::initializer_list<const char*> valores)
{
    for (const char* c : valores)
        if (v == QLatin1String(c)) return true;
    return false;
}

void registrosIPI(const TIPI& i, QStringList& l)
{
    // A blank clEnq leaves out the whole group, including the records chosen by CST below.
    if (i.clEnq.trimmed().isEmpty()) return;
    l << TRegistro(QStringLiteral("O")).R(i.clEnq, 5).R(i.CNPJProd, 14).R(i.cSelo, 60).R(i.qSelo, 12).R(i.cEnq, 3).texto();
    const QString cst = i.CST.trimmed();
    // These codes carry a tax value: O07 holds it, and one more record shows how it was reached,
    // O10 by percentage or O11 by quantity. With a rate of 5, O10 gets the base and "5.00"; with a
    // rate of 0, O11 is used. The codes of the second list get a single O08 with no amounts.
    if (umDe(cst, {"00", "49", "50", "99"})) {
        l << TRegistro(QStringLiteral("O07")).T(i.CST, 2).N2(i.vIPI).texto();
        if (i.pIPI != 0) l << TRegistro(QStringLiteral("O10")).N2(i.vBC).N2(i.pIPI).texto();
        else l << TRegistro(QStringLiteral("O11")).N2(i.qUnid).N2(i.vUnid).N2(i.vIPI).texto();
    } else if (umDe(cst, {"01", "02", "03", "04", "51", "52", "53", "54", "55"})) {
        l << TRegistro(QStringLiteral("O08")).T(i.CST, 2).texto();
    }
}

void registrosPIS(const TProdutosServicos& p, QStringList& l)
{
    const TPIS& i = p.PIS;
    // The group line has no fields and is written for every item, before the CST is looked at.
    l << QStringLiteral("Q|");
    const QString cst = i.CST.trimmed();
    // The CST decides which fields exist: 01 and 02 are by percentage, 03 is by quantity, and 04
    // to 09 as listed carry the code alone.
    if (umDe(cst, {"01", "02"})) {
        l << TRegistro(QStringLiteral("Q02")).R(i.CST, 2).N2(i.vBC).N2(i.pPIS).N2(i.vPIS).texto();
    } else if (cst == QLatin1String("03")) {
        l << TRegistro(QStringLiteral("Q03")).R(i.CST, 2).N2(i.qBCProd).N2(i.vAliqProd).N2(i.vPIS).texto();
    } else if (umDe(cst, {"04", "06", "07", "08", "09"})) {
        l << TRegistro(QStringLiteral("Q04")).R(i.CST, 2).texto();
    } else if (cst == QLatin1String("99")) {
        l << TRegistro(QStringLiteral("Q05")).R(i.CST, 2).texto();
        // Code 99 allows both ways of calculation, so a non-zero rate picks the percentage record
        // and a zero rate the quantity one.
        if (i.pPIS != 0) l << TRegistro(QStringLiteral("Q07")).N2(i.vBC).N2(i.pPIS).N2(i.vPIS).texto();
        else l << TRegistro(QStringLiteral("Q10")).N2(i.qBCProd).N2(i.vAliqProd).texto();
    }
    const TPISST& s = p.PISST;
    // Independent of the CST above: the ST records appear whenever their tax value is not zero,
    // and the rate then picks R02 or R04.
    if (s.vPIS != 0) {
        l << TRegistro(QStringLiteral("R")).N2(s.vPIS).texto();
        if (s.pPIS != 0) l << TRegistro(QStringLiteral("R02")).N2(s.vBC).N2(s.pPIS).texto();
        else l << TRegistro(QStringLiteral("R04")).N2(s.qBCProd).N2(s.vAliqProd).N2(s.vPIS).texto();
    }
}

void registrosCOFINS(const TProdutosServicos& p, QStringList& l)
{
    const TCofins& i = p.Cofins;
    l << QStringLiteral("S|");
    const QString cst = i.CST.trimmed();
    if (umDe(cst, {"01", "02"})) {
        l << TRegistro(QStringLiteral("S02")).R(i.CST, 2).N2(i.vBC).N2(i.pCOFINS).N2(i.vCOFINS).texto();
    } else if (cst == QLatin1String("03")) {
        l << TRegistro(QStringLiteral("S03")).R(i.CST, 2).N2(i.qBCProd).N2(i.vAliqProd).N2(i.vCOFINS).texto();
    } else if (umDe(cst, {"04", "06", "07", "08", "09"})) {
        l << TRegistro(QStringLiteral("S04")).R(i.CST, 2).texto();
    } else if (cst == QLatin1String("99")) {
        // Unlike Q05, this record carries the tax value itself, so S07 does not repeat it as Q07
        // does. The base, not the rate, chooses between S07 and S09.
        l << TRegistro(QStringLiteral("S05")).R(i.CST, 2).N2(i.vCOFINS).texto();
        if (i.vBC != 0) l << TRegistro(QStringLiteral("S07")).N2(i.vBC).N2(i.pCOFINS).texto();
        else l << TRegistro(QStringLiteral("S09")).N2(i.qBCProd).N2(i.vAliqProd).texto();
    }
    const TCofinsST& s = p.CofinsST;
    if (s.VCOFINS != 0) {
        l << TRegistro(QStringLiteral("T")).N2(s.VCOFINS).texto();
        if (s.pCOFINS != 0) l << TRegistro(QStringLiteral("T02")).N2(s.vBC).N2(s.pCOFINS).texto();
        else l << TRegistro(QStringLiteral("T04")).N2(s.qBCProd).N2(s.vAliqProd).texto();
    }
}

void registrosItem(TProdutosServicos& p, int numero, QStringList& l)
{
    l << TRegistro(QStringLiteral("H")).R(numero, 3).vazio().texto();
    p.indTot = 1;
    TRegistro i(QStringLiteral("I"));
    i.R(p.cProd, 60).R(p.cEAN, 14).R(p.xProd, 120).R(p.NCM, 8).R(p.EXTIPI, 3).R(Limpo(p.CFOP), 4).R(p.uCom, 6);
    // Quantities and unit prices take four decimals and the total takes two: 1.5 is written as
    // "1.5000" and a total of 10 as "10.00".
    i.N4(p.qCom).N4(p.vUnCom).N2(p.vProd).R(p.cEANTrib, 14).R(p.uTrib, 6).N4(p.qTrib).N4(p.vUnTrib);
    // These amounts are optional, so zero leaves an empty field here instead of "0.00".
    i.N2Positivo(p.vFrete).N2Positivo(p.vSeg).N2Positivo(p.vDesc).N2Positivo(p.vOutro);
    i.R(p.indTot, 1).R(p.xPed, 15).R(p.nItemPed, 6).vazio();
    l << i.texto();
    // The declaration number decides for both import lines. The test also protects the two date
    // conversions, which would otherwise run on items that were not imported.
    if (!p.nDI.trimmed().isEmpty()) {
        TRegistro di(QStringLiteral("I18"));
        di.R(p.nDI, 12).D(p.dDi).R(p.xLocDesemb, 60).R(p.UFDesemb, 2).D(p.dDesemb).R(p.cExportador, 60);
        l << di.texto();
        l << TRegistro(QStringLiteral("I25")).R(p.nAdicao, 3).R(p.nSeqAdic, 3).R(p.cFabricante, 60).N2(p.vDescDI).texto();
    }
    // M and N only open their groups and have no fields. The ICMS record has to come straight
    // after N, since it is the detail of that group.
    l << QStringLiteral("M|") << QStringLiteral("N|");
    registroICMS(p.ICMS, l);
    registrosIPI(p.IPI, l);
    const TImportacao& ii = p.Importacao;
    if (ii.vBC != 0) l << TRegistro(QStringLiteral("P")).N2(ii.vBC).N2(ii.vDespAdu).N2(ii.vII).N2(ii.vIOF).texto();
    registrosPIS(p, l);
    registrosCOFINS(p, l);
    const TISSQN& s = p.ISSQN;
    if (s.vBC != 0) {
        l << TRegistro(QStringLiteral("U")).N2(s.vBC).N2(s.vAliq).N2(s.vISSQN).R(s.cMunFG, 7).R(s.cListServ, 4)
                 .R(s.cSitTrib, 1).texto();
    }
}

// ---------------------------------------------------------------- W
void registrosW(const TTotalNFe& t, QStringList& l)
{
    l << QStringLiteral("W|");
    TRegistro w(QStringLiteral("W02"));
    // The order of this list is the order of the sixteen fields, so a total inserted in the middle
    // shifts all those after it. Zeros are written as "0.00", never left empty.
    for (double v : {t.vBC, t.vICMS, t.vICMSDeson, t.vBCST, t.vST, t.vProd, t.vFrete, t.vSeg, t.vDesc, t.vII, t.vIPI,
                     t.vPIS, t.vCOFINS, t.vOutro, t.vNF, t.vTotalTrib})
        w.N2(v);
    l << w.texto();
    // At most one of W17 and W23 is written, and the service total is tested first.
    if (t.vServ > 0) {
        l << TRegistro(QStringLiteral("W17")).N2(t.vServ).N2(t.vBC).N2(t.vISS).N2(t.vPIS).N2(t.vCOFINS).texto();
    } else if (t.vRetPIS > 0) {
        TRegistro r(QStringLiteral("W23"));
        for (double v : {t.vRetPIS, t.vRetCOFINS, t.vRetCSLL, t.vBCIRRF, t.vIRRF, t.vBCRetPrev, t.vRetPrev}) r.N2(v);
        l << r.texto();
    }
}

// ---------------------------------------------------------------- X
void registrosX(const TTransportadora& t, QStringList& l)
{
    l << TRegistro(QStringLiteral("X")).T(t.modFrete, 1).texto();
    // X04 or X05 belongs to the carrier named in X03, so without a name none of the three is
    // written.
    if (!t.xNome.trimmed().isEmpty()) {
        l << TRegistro(QStringLiteral("X03")).T(t.xNome, 60).T(t.IE, 14).T(t.xEnder.xLgr, 60).T(t.xEnder.xMun, 60)
                 .T(t.xEnder.UF, 2).texto();
        if (!t.CNPJ.trimmed().isEmpty()) l << TRegistro(QStringLiteral("X04")).T(Limpo(t.CNPJ), 14).texto();
        else l << TRegistro(QStringLiteral("X05")).T(Limpo(t.CPF), 11).texto();
    }
    if (t.vServ > 0) {
        l << TRegistro(QStringLiteral("X11")).N2(t.vServ).N2(t.vBCRet).N2(t.pICMSRet).N2(t.vICMSRet)
                 .T(Limpo(t.CFOP), 4).T(t.cMunFG, 7).texto();
    }
    if (!t.placa.trimmed().isEmpty()) {
        l << TRegistro(QStringLiteral("X18")).T(t.placa, 7).T(t.UF, 2).T(t.RNTC, 20).texto();
        l << TRegistro(QStringLiteral("X26")).T(t.qVol, 15).T(t.esp, 60).T(t.marca, 60).T(t.nVol, 60).N0(t.pesoL)
                 .N0(t.pesoB).T(t.nLacre, 60).texto();
    }
}

// ---------------------------------------------------------------- Y
void registrosY(const TListaCobrancas& c, QStringList& l)
{
    l << QStringLiteral("Y|");
    // Each entry gives one line at most. The invoice number is tested first, so an entry with both
    // numbers gives Y02 only, and the due date is converted only for Y07.
    for (int i = 0; i < c.Count(); ++i) {
        const TCobranca& d = c[i];
        if (!d.nFat.trimmed().isEmpty())
            l << TRegistro(QStringLiteral("Y02")).T(d.nFat, 60).N2(d.vOrig).N2(d.vDesc).N2(d.vLiq).texto();
        else if (!d.nDup.trimmed().isEmpty())
            l << TRegistro(QStringLiteral("Y07")).T(d.nDup, 60).D(d.dVenc).N2(d.vDup).texto();
    }
}

// ---------------------------------------------------------------- YA
// The file is of layout 3.10 (record A): there the payment group belongs to the NFC-e only
// (an NF-e carrying it is refused, 768) and its record has no indicator, which record B holds.
void registrosYA(const TNFe& n, QStringList& l)
{
    if (n.IDNFe.modf.trimmed() != QLatin1String("65")) return;
    const TListaPagamentos& p = n.ListaPagamento;
    for (int i = 0; i < p.Count(); ++i) {
        const TPagamento& g = p[i];
        // The card slot stays empty; the card's data, when there are none, are empty fields.
        TRegistro r(QStringLiteral("YA"));
        r.Z(g.tPag, 2).N2(g.vPag).vazio();
        const QString cnpj = Limpo(g.CNPJ).trimmed();
        // Blanks are tested before Z because zero fill would turn a missing CNPJ into fourteen
        // zeros instead of an empty field. The same holds for the two digits of tBand.
        cnpj.isEmpty() ? r.vazio() : r.Z(cnpj, 14);
        g.tBand.trimmed().isEmpty() ? r.vazio() : r.Z(g.tBand.trimmed(), 2);
        g.cAut.trimmed().isEmpty() ? r.vazio() : r.T(g.cAut.trimmed(), 20);
        l << r.texto();
    }
}

// ---------------------------------------------------------------- Z, ZA
void registrosZ(const TInfoNFe& i, QStringList& l)
{
    l << TRegistro(QStringLiteral("Z")).T(i.infAdFisco, 2000).T(i.infCpl, 5000).texto();
    // Z04 and Z10 exclude each other, with xCampo taking precedence.
    if (!i.xCampo.trimmed().isEmpty()) l << TRegistro(QStringLiteral("Z04")).T(i.xCampo, 20).T(i.xTexto, 60).texto();
    else if (!i.nProc.trimmed().isEmpty()) l << TRegistro(QStringLiteral("Z10")).T(i.nProc, 60).T(i.indProc, 1).texto();
}

void registroZA(const TNFe& n, QStringList& l)
{
    // "EX" is the state code used for an address abroad, so the record is written for exports
    // only. The comparison is exact, without trimming.
    if (n.Destinatario.enderDest.UF != QLatin1String("EX")) return;
    const TEndereco& e = n.Emissor.enderEmit;
    l << TRegistro(QStringLiteral("ZA")).Bruto(e.UF).Bruto(e.xLgr).Bruto(e.xLgr).texto();
}

}  // namespace

// Lines are appended and the list is not cleared first. If a later writer raises on a bad date,
// the lines of the earlier groups are already in the list, so the caller must not take it for a
// complete note.
void GerarRegistros(TNFe& nfe, QStringList& l)
{
    registroB(nfe, l);
    registroC(nfe, l);
    registroD(nfe, l);
    registroE(nfe, l);
    registroLocal(QStringLiteral("F"), nfe.LocalRetirada.CNPJ, nfe.LocalRetirada.endRetirada, l);
    // The delivery place keeps its address in a member also called endRetirada; it is read from
    // LocalEntrega, not from the pickup place.
    registroLocal(QStringLiteral("G"), nfe.LocalEntrega.CNPJ, nfe.LocalEntrega.endRetirada, l);
    for (int i = 0; i < nfe.ListaProdutoServico.Count(); ++i) registrosItem(nfe.ListaProdutoServico[i], i + 1, l);
    registrosW(nfe.TotalNFe, l);
    registrosX(nfe.Transportadora, l);
    registrosY(nfe.ListaCobranca, l);
    registrosYA(nfe, l);
    registrosZ(nfe.InfoNFe, l);
    registroZA(nfe, l);
}

}  // namespace registros
}  // namespace NFe
