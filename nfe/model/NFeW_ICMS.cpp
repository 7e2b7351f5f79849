// The NF-e XML writer: the ICMS group of a goods item, one sub-group chosen by the issuer's
// tax regime, the item's CST or CSOSN and the layout version.
#include "nfe/model/NFeW.h"

#include "nfe/model/Conversao.h"

namespace NFeW_ICMS_cpp {

// The fields of the ICMS groups, each with its row of the layout, writing from one item's
// ICMS. Rates are four-decimal from layout 3.10 on (de4), two-decimal before.
class EscritorICMS {
public:
    // The writer keeps references to the builder and the item's ICMS, so both must outlive it;
    // version and rate format are fixed for its whole life.
    EscritorICMS(TGerador& g, const TICMS& icms, double versao, bool de4) : g(g), c(icms), v(versao), de4(de4) {}

    // The small tolerance lets a version held as a double slightly under the threshold still
    // count: 3.0999999999 passes for 3.10.
    bool versaoMinima(double minimo) const { return v + 1e-9 >= minimo; }
    // True when one of the amounts or rates is strictly positive. Negative values count as absent,
    // and the zero defaults of x and y let callers pass two, three or four values.
    static bool algum(const Money& a, const Money& b, const Money& x = Money(), const Money& y = Money())
    {
        const Money zero;
        return a > zero || b > zero || x > zero || y > zero;
    }

    void dinheiro(const char* id, const char* tag, const Money& valor, const char* descricao, int occ = 1)
    {
        g.wCampo(tcDe2, NFeW::Texto(id), NFeW::Texto(tag), 1, 15, occ, valor, NFeW::Texto(descricao));
    }
    // A rate; `sempreDe2` keeps the two-decimal form of the rows that have it in every layout.
    void taxa(const char* id, const char* tag, const Money& valor, const char* descricao, int occ = 1, bool sempreDe2 = false)
    {
        // Format and maximum size must change together: the two extra decimals of tcDe4 are the
        // two added to the size, 5 becoming 7.
        const bool quatro = de4 && !sempreDe2;
        g.wCampo(quatro ? tcDe4 : tcDe2, NFeW::Texto(id), NFeW::Texto(tag), 1, quatro ? 7 : 5, occ, valor,
                 NFeW::Texto(descricao));
    }
    void texto(const char* id, const char* tag, int min, int max, const QString& valor, const char* descricao, int occ = 1)
    {
        g.wCampo(tcStr, NFeW::Texto(id), NFeW::Texto(tag), min, max, occ, valor, NFeW::Texto(descricao));
    }

    void orig() { texto("N11", "orig", 1, 1, OrigemMercadoriaToStr(c.orig), "Origem da mercadoria"); }
    void CST() { texto("N12", "CST", 2, 2, CSTIcmsToStr(c.CST), "Código da situação tributária"); }
    void CSOSN() { texto("N12a", "CSOSN", 3, 3, CSOSNIcmsToStr(c.CSOSN), "Código de Situação da Operação – Simples Nacional"); }
    void modBC(int occ = 1)
    {
        texto("N13", "modBC", 1, 1, DeterminacaoBaseIcmsToStr(c.modBC), "Modalidade de determinação da BC do ICMS", occ);
    }
    void pRedBC(int occ = 1, bool sempreDe2 = false)
    {
        taxa("N14", "pRedBC", c.pRedBC, "Percentual da Redução de BC", occ, sempreDe2);
    }
    void vBC(int occ = 1) { dinheiro("N15", "vBC", c.vBC, "Valor da BC do ICMS", occ); }
    void pICMS(int occ = 1) { taxa("N16", "pICMS", c.pICMS, "Alíquota do imposto", occ); }
    void vICMS(int occ = 1) { dinheiro("N17", "vICMS", c.vICMS, "Valor do ICMS", occ); }
    void pFCP() { taxa("N17b", "pFCP", c.pFCP, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"); }
    void vFCP() { dinheiro("N17c", "vFCP", c.vFCP, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"); }
    void pBCOp() { taxa("N25", "pBCOp", c.pBCOp, "Percentual da BC operação própria"); }
    void UFST() { texto("N24", "UFST", 2, 2, c.UFST, "UF para qual é devido o ICMS ST"); }
    // Writes rate and amount with no test of its own; the caller decides whether the credit
    // belongs in the group.
    void creditoSN()
    {
        taxa("N29", "pCredSN", c.pCredSN, "Alíquota aplicável de cálculo do crédito (Simples Nacional).");
        dinheiro("N30", "vCredICMSSN", c.vCredICMSSN,
                 "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)");
    }

    // The item's own FCP.
    void blocoFCP(int occ = 1)
    {
        // The three fields go together or not at all. In layout 4.00 a vFCP of 2.00 alone is
        // enough to pass all three to the builder, zeros included; in 3.10 nothing is written
        // whatever the values.
        if (!versaoMinima(4.00) || !algum(c.vBCFCP, c.pFCP, c.vFCP))
            return;
        dinheiro("N17a", "vBCFCP", c.vBCFCP, "Valor da Base de Cálculo do FCP", occ);
        taxa("N17b", "pFCP", c.pFCP, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", occ);
        dinheiro("N17c", "vFCP", c.vFCP, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", occ);
    }
    // The tax substitution; `pMVASTDe2` keeps the margin two-decimal.
    void blocoST(bool pMVASTDe2 = false)
    {
        // There is no guard here: CST 10, 30 and 70 and CSOSN 201, 202 and 203 write the block
        // even with zero amounts, while CST 90 and CSOSN 900 test vBCST and vICMSST before
        // calling.
        texto("N18", "modBCST", 1, 1, DeterminacaoBaseIcmsSTToStr(c.modBCST), "Modalidade de determinação da BC do ICMS ST");
        taxa("N19", "pMVAST", c.pMVAST, "Percentual da margem de valor Adicionado do ICMS ST", 0, pMVASTDe2);
        taxa("N20", "pRedBCST", c.pRedBCST, "Percentual da Redução de BC do ICMS ST", 0);
        dinheiro("N21", "vBCST", c.vBCST, "Valor da BC do ICMS ST");
        taxa("N22", "pICMSST", c.pICMSST, "Alíquota do imposto do ICMS ST");
        dinheiro("N23", "vICMSST", c.vICMSST, "Valor do ICMS Substituição Tributaria");
    }
    void blocoFCPST(int occ = 1)
    {
        if (!versaoMinima(4.00) || !algum(c.vBCFCPST, c.pFCPST, c.vFCPST))
            return;
        dinheiro("N23a", "vBCFCPST", c.vBCFCPST, "Valor da Base de Cálculo do FCP por Substituição Tributária", occ);
        taxa("N23b", "pFCPST", c.pFCPST, "Percentual do FCP retido por Substituição Tributária", occ);
        dinheiro("N23d", "vFCPST", c.vFCPST, "Valor do FCP retido por Substituição Tributária", occ);
    }
    // Amount and reason are written as a pair, and only for a positive amount, so a reason filled
    // in beside a zero vICMSDeson is not written. The version parameter exists because CST 70
    // starts at 3.00 and the other callers at 3.10.
    void blocoDesoneracao(double versaoDesde = 3.10)
    {
        if (!versaoMinima(versaoDesde) || !(c.vICMSDeson > Money()))
            return;
        dinheiro("N27a", "vICMSDeson", c.vICMSDeson, "Valor do ICMS Desoneração");
        texto("N28", "motDesICMS", 1, 2, MotivoDesoneracaoICMSToStr(c.motDesICMS), "Motivo da desoneração do ICMS");
    }
    // One sign is enough: a UFST filled in, a pBCOp other than zero, or the CST the caller names
    // as its sharing variant. A plain CST 10 or 90 can therefore also get the sharing fields.
    bool testeDePartilha(TfisCSTIcms valorDePartilha) const
    {
        return !c.UFST.isEmpty() || !c.pBCOp.isZero() || c.CST == valorDePartilha;
    }
    // The base or the tax must be positive; pST is not part of the test, so a pST alone writes
    // nothing. When written, it must stand between the two amounts, as the layout orders them.
    void blocoSTRetido()
    {
        if (!algum(c.vBCSTRet, c.vICMSSTRet))
            return;
        dinheiro("N26", "vBCSTRet", c.vBCSTRet, "Valor da BC do ICMS ST Retido");
        if (versaoMinima(4.00))
            taxa("N26.1", "pST", c.pST, "Alíquota suportada pelo Consumidor Final");
        dinheiro("N27", "vICMSSTRet", c.vICMSSTRet, "Valor do ICMS Substituição Tributaria Retido");
    }
    // Checks the values but not the version, so callers must first make sure the layout is at
    // least 4.00.
    void blocoFCPSTRetido()
    {
        if (!algum(c.vBCFCPSTRet, c.pFCPSTRet, c.vFCPSTRet))
            return;
        dinheiro("N27a", "vBCFCPSTRet", c.vBCFCPSTRet, "Valor da Base de Cálculo do FCP por Substituição Tributária");
        taxa("N27b", "pFCPSTRet", c.pFCPSTRet, "Percentual do FCP retido anteriormente por Substituição Tributária");
        dinheiro("N27d", "vFCPSTRet", c.vFCPSTRet, "Valor do FCP retido por Substituição Tributária");
    }
    // As with the retained FCP, the version test is left to the caller. One positive value brings
    // all four fields: a vBCEfet of 100.00 with no reduction still passes pRedBCEfet as zero.
    void blocoEfetivo()
    {
        if (!algum(c.pRedBCEfet, c.vBCEfet, c.pICMSEfet, c.vICMSEfet))
            return;
        taxa("N34", "pRedBCEfet", c.pRedBCEfet, "Percentual de redução da base de cálculo efetiva");
        dinheiro("N35", "vBCEfet", c.vBCEfet, "Valor da base de cálculo efetiva");
        taxa("N36", "pICMSEfet", c.pICMSEfet, "Alíquota do ICMS efetiva");
        dinheiro("N37", "vICMSEfet", c.vICMSEfet, "Valor do ICMS efetivo");
    }

    // The fields after orig and CST.
    void regimeNormal();
    // The fields after orig and CSOSN.
    void simplesNacional();

private:
    TGerador& g;
    const TICMS& c;
    double v;
    bool de4;
};

void EscritorICMS::regimeNormal()
{
    // The order of calls in each case is the order of the XML elements, which the schema fixes per
    // group, so calls can't be rearranged or made uniform between cases. A CST without a case adds
    // nothing after orig and CST.
    switch (c.CST) {
    case cst00:
        modBC();
        vBC();
        pICMS();
        vICMS();
        // The group for CST 00 has no FCP base, so blocoFCP can't be used here: rate and amount go
        // alone, and a filled vBCFCP neither triggers them nor is written.
        if (versaoMinima(4.00) && algum(c.pFCP, c.vFCP)) {
            pFCP();
            vFCP();
        }
        break;
    case cst10:
    case cstPart10: {
        const bool partilha = testeDePartilha(cstPart10);
        modBC();
        vBC();
        // Here, as in CST 90, the reduction follows vBC, whereas CST 20 and 70 put it before. It
        // also stays two-decimal in every layout.
        if (partilha)
            pRedBC(0, true);
        pICMS();
        vICMS();
        blocoFCP();
        blocoST();
        blocoFCPST();
        if (partilha) {
            pBCOp();
            UFST();
        }
        break;
    }
    case cst20:
        modBC();
        pRedBC();
        vBC();
        pICMS();
        vICMS();
        blocoFCP();
        blocoDesoneracao();
        break;
    case cst30:
        // Only the substitution is written for CST 30; the item's own base, rate and tax are left
        // out even when the model holds them.
        blocoST();
        blocoFCPST();
        blocoDesoneracao();
        break;
    case cst40:
    case cst41:
    case cst50:
        // From 3.10 on, the relieved tax comes from vICMSDeson; earlier layouts carry it in vICMS.
        // In both, the reason is written only beside a positive amount.
        if (versaoMinima(3.10)) {
            if (c.vICMSDeson > Money()) {
                dinheiro("N13a", "vICMSDeson", c.vICMSDeson, "Valor do ICMS Desoneração");
                texto("N13b", "motDesICMS", 1, 2, MotivoDesoneracaoICMSToStr(c.motDesICMS), "Motivo da desoneração do ICMS");
            }
        } else {
            vICMS(0);
            if (c.vICMS > Money())
                texto("N28", "motDesICMS", 1, 1, MotivoDesoneracaoICMSToStr(c.motDesICMS), "Motivo da desoneração do ICMS", 0);
        }
        break;
    case cst51:
        modBC(0);
        pRedBC(0);
        vBC(0);
        pICMS(0);
        dinheiro("N16a", "vICMSOp", c.vICMSOp, "Valor do ICMS", 0);
        taxa("N16b", "pDif", c.pDif, "Alíquota do imposto", 0);
        dinheiro("N16c", "vICMSDif", c.vICMSDif, "Valor do ICMS", 0);
        // With rate and deferral both zero, vICMS is passed as an optional field. Otherwise it is
        // written only when positive: pICMS 18, vICMSOp 180.00 and vICMSDif 60.00 with vICMS
        // 120.00 writes 120.00, while a full deferral with vICMS 0 leaves the tag out.
        if (c.pICMS.isZero() && c.pDif.isZero())
            vICMS(0);
        else if (c.vICMS > Money())
            vICMS();
        blocoFCP();
        break;
    case cst60:
        // Layouts from 2.00 on write the retained amounts, and only if there are some; older ones
        // write vBCST and vICMSST unconditionally.
        if (versaoMinima(2.00)) {
            blocoSTRetido();
            if (versaoMinima(4.00)) {
                blocoFCPSTRetido();
                blocoEfetivo();
            }
        } else {
            dinheiro("N21", "vBCST", c.vBCST, "Valor da BC do ICMS ST");
            dinheiro("N23", "vICMSST", c.vICMSST, "Valor do ICMS Substituição Tributaria");
        }
        break;
    case cst70:
        modBC();
        pRedBC();
        vBC();
        pICMS();
        vICMS();
        blocoFCP();
        blocoST();
        blocoFCPST();
        // The relief is written from 3.00 on here, not from the default 3.10.
        blocoDesoneracao(3.00);
        break;
    case cst90:
    case cstPart90: {
        // Each part of CST 90 depends on its own amounts. A pICMS of 18 with vBC and vICMS both
        // zero writes none of these five fields.
        if (algum(c.vBC, c.vICMS)) {
            modBC();
            vBC();
            pRedBC(0);
            pICMS();
            vICMS();
        }
        blocoFCP(0);
        if (algum(c.vBCST, c.vICMSST))
            blocoST(true);
        blocoFCPST(0);
        // The sharing variant uses this case too, but its group takes no relief fields.
        if (c.CST == cst90)
            blocoDesoneracao();
        if (testeDePartilha(cstPart90)) {
            pBCOp();
            UFST();
        }
        break;
    }
    case cstRep41:
    case cstRep60:
        // All four amounts go to the builder without a test, zeros included.
        dinheiro("N26", "vBCSTRet", c.vBCSTRet, "BC do ICMS ST retido");
        dinheiro("N27", "vICMSSTRet", c.vICMSSTRet, "Valor do ICMS Substituição Tributaria Retido");
        dinheiro("N31", "vBCSTDest", c.vBCSTDest, "BC do ICMS ST da UF de destino");
        dinheiro("N32", "vICMSSTDest", c.vICMSSTDest, "BC do ICMS ST da UF de destino");
        break;
    default:
        break;
    }
}

void EscritorICMS::simplesNacional()
{
    // As in the normal regime, call order is element order, and a CSOSN without a case leaves the
    // group with orig and CSOSN only.
    switch (c.CSOSN) {
    case csosn101:
        creditoSN();
        break;
    case csosn201:
        blocoST();
        blocoFCPST(0);
        creditoSN();
        break;
    case csosn202:
    case csosn203:
        blocoST();
        blocoFCPST();
        break;
    case csosn500:
        blocoSTRetido();
        if (versaoMinima(4.00)) {
            blocoFCPSTRetido();
            blocoEfetivo();
        }
        break;
    case csosn900:
        if (algum(c.vBC, c.vICMS)) {
            modBC();
            vBC();
            pRedBC(0);
            pICMS();
            vICMS();
        }
        if (algum(c.vBCST, c.vICMSST))
            blocoST();
        blocoFCPST();
        // The rate alone decides: a vCredICMSSN with a zero pCredSN is not written, unlike in
        // CSOSN 101 and 201, which write the credit unconditionally.
        if (c.pCredSN > Money())
            creditoSN();
        break;
    default:
        break;
    }
}

// The sub-group's name after "ICMS" for a CST of the normal regime.
QString sufixoCST(TfisCSTIcms cst, bool v4)
{
    switch (cst) {
    case cst00: return QStringLiteral("00");
    case cst10: return QStringLiteral("10");
    case cst20: return QStringLiteral("20");
    case cst30: return QStringLiteral("30");
    // Three CSTs share one group name; the CST field inside still tells them apart.
    case cst40:
    case cst41:
    case cst50: return QStringLiteral("40");
    case cst51: return QStringLiteral("51");
    case cst60: return QStringLiteral("60");
    case cst70: return QStringLiteral("70");
    case cst80: return QStringLiteral("80");
    case cst81: return QStringLiteral("81");
    case cst90: return QStringLiteral("90");
    case cstPart10:
    case cstPart90: return QStringLiteral("Part");
    case cstRep41: return QStringLiteral("ST");
    // The same CST changes group with the layout: ICMSST from 4.00 on, ICMS60 before, though the
    // fields written are the same.
    case cstRep60: return v4 ? QStringLiteral("ST") : QStringLiteral("60");
    default: return QString();
    }
}

// The sub-group's name after "ICMSSN" for a CSOSN.
QString sufixoCSOSN(TfisCSOSNIcms csosn)
{
    // The empty value is caught before the conversion, which leaves the group name as plain
    // ICMSSN.
    return csosn == csosnVazio ? QString() : CSOSNIcmsToGrupoStr(csosn);
}

}  // namespace NFeW_ICMS_cpp

void TNFeW::GerarGrupoICMS(int i)
{
    using namespace NFeW_ICMS_cpp;
    TGerador& g = Gerador;
    const TICMS& icms = NFe.Det.Items(i).Imposto.ICMS;
    // Versao and Usar_tcDe4 must already be set, which GerarXml does, since they decide the fields
    // and the rate format here.
    EscritorICMS e(g, icms, V(), Usar_tcDe4);
    g.wGrupo(QStringLiteral("ICMS"), QStringLiteral("N01"));
    // The regime decides whether CST or CSOSN is read; the other is ignored. An issuer of the
    // Simples over the revenue limit is written by CST, like the normal regime. For CST 20 the
    // result is ICMS, ICMS20, orig, CST, then modBC, pRedBC, vBC and the rest.
    switch (NFe.Emit.CRT) {
    case crtSimplesExcessoReceita:
    case crtRegimeNormal: {
        const QString grupo = QStringLiteral("ICMS") + sufixoCST(icms.CST, VersaoMinima(4.00));
        g.wGrupo(grupo, u'N' + CSTIcmsToIdGrupoStr(icms.CST));
        e.orig();
        e.CST();
        e.regimeNormal();
        // Closing reuses the name built above, so opening and closing tags match even where the
        // suffix depends on the version.
        g.wGrupo(u'/' + grupo);
        break;
    }
    case crtSimplesNacional: {
        const QString grupo = QStringLiteral("ICMSSN") + sufixoCSOSN(icms.CSOSN);
        g.wGrupo(grupo, u'N' + (icms.CSOSN == csosnVazio ? QString() : CSOSNIcmsToIdGrupoStr(icms.CSOSN)));
        e.orig();
        e.CSOSN();
        e.simplesNacional();
        g.wGrupo(u'/' + grupo);
        break;
    }
    }
    g.wGrupo(QStringLiteral("/ICMS"));
}
