// The CF-e XML writer's item group: det with the product, its observations, the taxes and
// the additional product text.
#include "nfe/model/Auxiliar.h"
#include "sat/CFe.h"
#include "sat/CFeW.h"

using namespace CFe;

namespace CFeW_Itens_cpp {

// Shared alert text for the two content checks in GerarISSQN, the city code and the service list
// code, so both report in the same words.
const QString ConteudoInvalido = QStringLiteral("Conteúdo inválido");

// Strict comparison with a default-built Money: an amount equal to it counts as not given. The
// group writers below use this to decide whether a group is written and which pair of fields goes
// in it.
bool Positivo(const Money& m)
{
    return m > Money();
}

}  // namespace CFeW_Itens_cpp

using namespace CFeW_Itens_cpp;

// Writes one item in document order: product, taxes, then the free text, all inside the det group.
// The sub-writers append to the same Gerador, so the order of these calls is the order of the tags
// in the XML.
void TCFeW::GerarDet(TDetCollectionItem& item)
{
    // The item number travels as an attribute inside the group name, so item 3 opens as det
    // nItem="3". The closing call below names det alone, without the attribute.
    Gerador.wGrupo(QStringLiteral("det nItem=\"%1\"").arg(item.nItem), QStringLiteral("H01"));
    GerarProd(item);
    GerarImposto(item);
    Gerador.wCampo(tcStr, QStringLiteral("V01"), QStringLiteral("infAdProd"), 1, 500, 0, item.infAdProd,
                   QStringLiteral("Informações adicionais do Produto"));
    Gerador.wGrupo(QStringLiteral("/det"));
}

// Takes the item by non-const reference because it changes the model: indRegra is set here from
// EhCombustivel, and whatever the caller had put there is replaced before the field is written.
void TCFeW::GerarProd(TDetCollectionItem& item)
{
    TProd& p = item.Prod;
    // Short alias for the same builder, not a copy; alerts raised through it count towards the
    // result of GerarXml.
    TGerador& g = Gerador;
    // A fuel item is truncated and priced with three decimals; the model keeps the rule.
    p.indRegra = p.EhCombustivel ? irTruncamento : irArredondamento;
    g.wGrupo(QStringLiteral("prod"), QStringLiteral("I01"));
    g.wCampo(tcStr, QStringLiteral("I02"), QStringLiteral("cProd"), 1, 60, 1, p.cProd, QStringLiteral("Código do produto ou serviço"));
    g.wCampo(tcStr, QStringLiteral("I03"), QStringLiteral("cEAN"), 8, 14, 0, p.cEAN, QStringLiteral("Código de Barra do Item"));
    g.wCampo(tcStr, QStringLiteral("I04"), QStringLiteral("xProd"), 1, 120, 1, p.xProd, QStringLiteral("Descrição do Produto ou Serviço"));
    g.wCampo(tcStr, QStringLiteral("I05"), QStringLiteral("NCM"), 2, 8, 0, p.NCM, QStringLiteral("Código NCM"));
    // The version is a floating-point number, so the limit is lowered by a tiny margin: a 0.08
    // that is stored slightly under its decimal value still gets CEST, while 0.07 does not.
    if (CFe->infCFe.versaoDadosEnt >= 0.08 - 1e-9)
        g.wCampo(tcStr, QStringLiteral("I05w"), QStringLiteral("CEST"), 2, 7, 0, p.CEST,
                 QStringLiteral("Código Identificador da Substitução Tributária"));
    // The code is reduced by ApenasDigitos first, so the length limits of exactly four apply to
    // the reduced text and not to what the user typed.
    g.wCampo(tcEsp, QStringLiteral("I06"), QStringLiteral("CFOP"), 4, 4, 1, ApenasDigitos(p.CFOP), QStringLiteral("CFOP"));
    g.wCampo(tcStr, QStringLiteral("I07"), QStringLiteral("uCom"), 1, 6, 1, p.uCom, QStringLiteral("Unidade Comercial"));
    g.wCampo(tcDe4, QStringLiteral("I08"), QStringLiteral("qCom"), 5, 15, 1, p.qCom, QStringLiteral("Quantidade Comercial"));
    // The flag that chose the rounding rule above also chooses the decimals here: three for fuel,
    // two for other items. Keep both choices on the same flag, or the price written and the rule
    // declared for it will disagree.
    g.wCampo(p.EhCombustivel ? tcDe3 : tcDe2, QStringLiteral("I09"), QStringLiteral("vUnCom"), 3, 15, 1, p.vUnCom,
             QStringLiteral("Valor Unitário de Comercialização"));
    // The gross total belongs to the fields the device fills, so the input form goes straight from
    // the unit price to indRegra.
    if (Completo())
        g.wCampo(tcDe2, QStringLiteral("I10"), QStringLiteral("vProd"), 3, 15, 1, p.vProd,
                 QStringLiteral("Valor Total Bruto dos Produtos ou Serviços"));
    g.wCampo(tcStr, QStringLiteral("I11"), QStringLiteral("indRegra"), 1, 1, 1, indRegraToStr(p.indRegra),
             QStringLiteral("Item do Pedido de Compra da DI – adição"));
    g.wCampo(tcDe2, QStringLiteral("I12"), QStringLiteral("vDesc"), 3, 15, 0, p.vDesc, QStringLiteral("Valor do desconto"));
    g.wCampo(tcDe2, QStringLiteral("I13"), QStringLiteral("vOutro"), 3, 15, 0, p.vOutro, QStringLiteral("Outras Despesas Acessórias"));
    // The net value and the shares of the subtotal discount and surcharge are also filled by the
    // device. The item's own vDesc and vOutro above are input, which is why they stand outside
    // this test.
    if (Completo()) {
        g.wCampo(tcDe2, QStringLiteral("I14"), QStringLiteral("vItem"), 3, 15, 1, p.vItem, QStringLiteral("Valor líquido do Item"));
        g.wCampo(tcDe2, QStringLiteral("I15"), QStringLiteral("vRatDesc"), 3, 15, 0, p.vRatDesc, QStringLiteral("Rateio do desconto sobre subtotal"));
        g.wCampo(tcDe2, QStringLiteral("I16"), QStringLiteral("vRatAcr"), 3, 15, 0, p.vRatAcr, QStringLiteral("Rateio do acréscimo sobre subtotal"));
    }
    // Writes one group per observation in the collection's order; an empty collection adds nothing
    // to prod.
    for (int i = 0; i < p.obsFiscoDet.Count(); ++i) {
        const TobsFiscoDetCollectionItem& o = p.obsFiscoDet.Items(i);
        // The field name becomes part of the tag itself through wGrupo, so it is escaped here by
        // hand. Without that, a quote in the name would end the attribute early and break the XML.
        g.wGrupo(QStringLiteral("obsFiscoDet xCampoDet=\"%1\"").arg(EscaparTextoXML(o.xCampoDet)), QStringLiteral("I18"));
        g.wCampo(tcStr, QStringLiteral("I19"), QStringLiteral("xTextoDet"), 1, 60, 1, o.xTextoDet, QStringLiteral("Conteúdo do Campo"));
        g.wGrupo(QStringLiteral("/obsFiscoDet"));
    }
    g.wGrupo(QStringLiteral("/prod"));
}

// Writes the tax group of one item. ICMS and ISSQN exclude each other, while the PIS and COFINS
// writers run for goods and services alike; the two ST writers may add nothing.
void TCFeW::GerarImposto(TDetCollectionItem& item)
{
    Gerador.wGrupo(QStringLiteral("imposto"), QStringLiteral("M01"));
    Gerador.wCampo(tcDe2, QStringLiteral("M02"), QStringLiteral("vItem12741"), 3, 15, 0, item.Imposto.vItem12741,
                   QStringLiteral("Valor aproximado dos tributos do Produto ou serviço – Lei 12741/12"));
    // The ISSQN operation code tells goods from services: 0 leads to GerarICMS, 1 or more to
    // GerarISSQN. ISSQN amounts on an item whose cNatOp is below 1 are therefore not written.
    if (item.Imposto.ISSQN.cNatOp < 1)
        GerarICMS(item);
    else
        GerarISSQN(item);
    // The four calls follow the field identifiers Q, R, S and T, which keeps each ST group right
    // behind its own tax.
    GerarPIS(item);
    GerarPISST(item);
    GerarCOFINS(item);
    GerarCOFINSST(item);
    Gerador.wGrupo(QStringLiteral("/imposto"));
}

// Picks the inner ICMS group in two steps: the issuer's tax regime decides whether CST or CSOSN is
// read, then the code decides the group. The lambdas hold the fields that several groups share, so
// a change to one of them reaches all groups that call it.
void TCFeW::GerarICMS(TDetCollectionItem& item)
{
    const TICMS& i = item.Imposto.ICMS;
    TGerador& g = Gerador;
    const auto orig = [&] {
        g.wCampo(tcStr, QStringLiteral("N06"), QStringLiteral("Orig"), 1, 1, 1, OrigemMercadoriaToStr(i.orig), QStringLiteral("Origem da mercadoria"));
    };
    // The rate is input and goes out in both forms; the amount is the device's result and needs
    // the full form.
    const auto valores = [&] {
        g.wCampo(tcDe2, QStringLiteral("N08"), QStringLiteral("pICMS"), 3, 5, 1, i.pICMS, QStringLiteral("Alíquota do imposto"));
        if (Completo()) g.wCampo(tcDe2, QStringLiteral("N09"), QStringLiteral("vICMS"), 3, 15, 1, i.vICMS, QStringLiteral("Valor do ICMS"));
    };
    const auto cst = [&] {
        g.wCampo(tcStr, QStringLiteral("N07"), QStringLiteral("CST"), 2, 2, 1, CSTIcmsToStr(i.CST), QStringLiteral("Código da situação tributária"));
    };
    const auto csosn = [&] {
        g.wCampo(tcStr, QStringLiteral("N10"), QStringLiteral("CSOSN"), 3, 3, 1, CSOSNIcmsToStr(i.CSOSN),
                 QStringLiteral("Código de Situação da Operação – Simples Nacional"));
    };
    // The outer group is opened and closed whatever the code is. A new code must be added to one
    // of the lists below to get an inner group.
    g.wGrupo(QStringLiteral("ICMS"), QStringLiteral("N01"));
    // The regime comes from the issuer and not from the item, so all items of a document are read
    // by the same code table. The code of the other table is ignored even when it is filled.
    if (CFe->Emit.cRegTrib == RTRegimeNormal) {
        // Codes with a rate. With cst20 in the input form the group holds Orig, CST and pICMS; the
        // full form adds vICMS.
        if (i.CST == cst00 || i.CST == cst20 || i.CST == cst90) {
            g.wGrupo(QStringLiteral("ICMS00"));
            orig();
            cst();
            valores();
            g.wGrupo(QStringLiteral("/ICMS00"));
        } else if (i.CST == cst40 || i.CST == cst41 || i.CST == cst50 || i.CST == cst60) {
            // These codes carry no rate or amount: pICMS and vICMS in the model are left out even
            // when filled.
            g.wGrupo(QStringLiteral("ICMS40"));
            orig();
            cst();
            g.wGrupo(QStringLiteral("/ICMS40"));
        }
    } else {
        // Reached for any regime other than RTRegimeNormal. The four codes listed here write only
        // origin and CSOSN.
        if (i.CSOSN == csosn102 || i.CSOSN == csosn300 || i.CSOSN == csosn400 || i.CSOSN == csosn500) {
            g.wGrupo(QStringLiteral("ICMSSN102"));
            orig();
            csosn();
            g.wGrupo(QStringLiteral("/ICMSSN102"));
        } else if (i.CSOSN == csosn900) {
            // Among the CSOSN codes handled here, 900 is the one that also carries the rate and,
            // in the full form, the amount.
            g.wGrupo(QStringLiteral("ICMSSN900"));
            orig();
            csosn();
            valores();
            g.wGrupo(QStringLiteral("/ICMSSN900"));
        }
    }
    g.wGrupo(QStringLiteral("/ICMS"));
}

namespace CFeW_Itens_cpp {

// The PIS and COFINS groups share their shape: which inner group the CST picks, and the
// fields each writes.
enum class Forma { Aliquota, Quantidade, NaoTributado, SimplesNacional, Outras };

// What differs between PIS and COFINS when GerarContribuicao writes them: names, identifier
// letter, descriptions and two minimum lengths. The callers fill it by position, so a new or moved
// member means changing both initialisers.
struct CamposContribuicao {
    QString letra;       // "Q" (PIS) or "S" (COFINS)
    QString nome;        // "PIS" or "COFINS"
    QString aliquota;    // "pPIS" or "pCOFINS"
    QString valor;       // "vPIS" or "vCOFINS"
    QString descAliquota;
    QString descValor;
    int minValorAliq;    // the minimum of the value in the aliquot group (1 for PIS, 3 for COFINS)
    int minQtde;         // the minimum of qBCProd in the quantity group (1 for PIS, 5 for COFINS)
};

// Writes the inner group of either tax; the caller has already opened the outer one and chosen the
// shape. The CST arrives as text and is just written, it is not examined again. Amounts that the
// chosen shape does not use are ignored.
void GerarContribuicao(TGerador& g, bool completo, Forma forma, const CamposContribuicao& c, const QString& cst,
                       const Money& vBC, const Money& aliq, const Money& valor, const Money& qBCProd, const Money& vAliqProd)
{
    // Builds the field identifier from the tax letter and a two-digit number: 7 gives Q07 for PIS
    // and S07 for COFINS, 10 gives Q10 and S10.
    const auto id = [&](int n) { return c.letra + QString::number(n).rightJustified(2, u'0'); };
    const auto wCST = [&] {
        g.wCampo(tcStr, id(7), QStringLiteral("CST"), 2, 2, 1, cst, QStringLiteral("Código da situação tributária"));
    };
    // The tax amount is the device's result, so the input form skips it in whatever group calls
    // this. The minimum length is a parameter because the groups do not agree on it.
    const auto wValor = [&](int min) {
        if (completo) g.wCampo(tcDe2, id(10), c.valor, min, 15, 1, valor, c.descValor);
    };
    const auto wBase = [&] {
        g.wCampo(tcDe2, id(8), QStringLiteral("vBC"), 3, 15, 1, vBC, QStringLiteral("Valor da BC do ICMS"));
        g.wCampo(tcDe4, id(9), c.aliquota, 5, 5, 1, aliq, c.descAliquota);
    };
    const auto wQtde = [&](int min) {
        g.wCampo(tcDe4, id(11), QStringLiteral("qBCProd"), min, 16, 1, qBCProd, QStringLiteral("BC da CIDE"));
        g.wCampo(tcDe4, id(12), QStringLiteral("vAliqProd"), 5, 15, 1, vAliqProd, QStringLiteral("Valor da alíquota (em reais)"));
    };
    // Adding the two lets either one select taxation by quantity: qBCProd 10 with vAliqProd 0 is
    // enough. Only the Outras shape looks at it; Quantidade writes the pair without asking.
    const bool porQtde = Positivo(qBCProd + vAliqProd);
    switch (forma) {
    case Forma::Aliquota:
        g.wGrupo(c.nome + QStringLiteral("Aliq"), c.letra + QStringLiteral("02"));
        wCST();
        wBase();
        wValor(c.minValorAliq);
        g.wGrupo(QStringLiteral("/") + c.nome + QStringLiteral("Aliq"));
        break;
    case Forma::Quantidade:
        g.wGrupo(c.nome + QStringLiteral("Qtde"), c.letra + QStringLiteral("03"));
        wCST();
        wQtde(c.minQtde);
        wValor(3);
        g.wGrupo(QStringLiteral("/") + c.nome + QStringLiteral("Qtde"));
        break;
    // Both shapes write the CST alone and differ in suffix and identifier: PIS gives PISNT with
    // Q04 or PISSN with Q05.
    case Forma::NaoTributado:
    case Forma::SimplesNacional: {
        const QString grupo = c.nome + (forma == Forma::NaoTributado ? QStringLiteral("NT") : QStringLiteral("SN"));
        g.wGrupo(grupo, c.letra + (forma == Forma::NaoTributado ? QStringLiteral("04") : QStringLiteral("05")));
        wCST();
        g.wGrupo(QStringLiteral("/") + grupo);
        break;
    }
    case Forma::Outras:
        // Base with rate and quantity with unit rate are two exclusive ways to tax. Filling both,
        // say vBC 100 and qBCProd 2, raises an alert, so GerarXml answers false, but the group is
        // still written.
        if (Positivo(vBC + aliq) && porQtde)
            g.wAlerta(c.letra + QStringLiteral("06"), c.nome + QStringLiteral("Outr"), QStringLiteral("Grupo PIS outras operações"),
                      QStringLiteral("As TAG <vBC> e <%1> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>")
                          .arg(c.aliquota));
        g.wGrupo(c.nome + QStringLiteral("Outr"), c.letra + QStringLiteral("06"));
        wCST();
        // Quantity wins when both ways are filled. When no amount is filled, the base and rate
        // pair is the one written.
        if (porQtde)
            wQtde(5);
        else
            wBase();
        wValor(3);
        g.wGrupo(QStringLiteral("/") + c.nome + QStringLiteral("Outr"));
        break;
    }
}

}  // namespace CFeW_Itens_cpp

// Translates the PIS CST into a shape and lets GerarContribuicao write it inside the PIS group.
// That outer group is written for every item, whatever the code.
void TCFeW::GerarPIS(TDetCollectionItem& item)
{
    const TPIS& p = item.Imposto.PIS;
    // The starting value is the answer for codes the switch does not name, so they end up in
    // PISOutr. As an example of the named ones, pis03 gives PISQtde.
    Forma forma = Forma::Outras;
    switch (p.CST) {
    case pis01: case pis02: case pis05: forma = Forma::Aliquota; break;
    case pis03: forma = Forma::Quantidade; break;
    case pis04: case pis06: case pis07: case pis08: case pis09: forma = Forma::NaoTributado; break;
    case pis49: forma = Forma::SimplesNacional; break;
    default: break;
    }
    // Built once, at the first call, and only read afterwards. The closing numbers are
    // minValorAliq and minQtde.
    static const CamposContribuicao c{QStringLiteral("Q"), QStringLiteral("PIS"), QStringLiteral("pPIS"), QStringLiteral("vPIS"),
                                      QStringLiteral("Alíquota do PIS (em percentual)"), QStringLiteral("Valor do PIS"), 1, 1};
    Gerador.wGrupo(QStringLiteral("PIS"), QStringLiteral("Q01"));
    GerarContribuicao(Gerador, Completo(), forma, c, CstPisToStr(p.CST), p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd);
    Gerador.wGrupo(QStringLiteral("/PIS"));
}

// Twin of GerarPIS with the same mapping from code to shape. The two switches are separate because
// the enumerations differ, so a change to one mapping usually has to be made in the other too.
void TCFeW::GerarCOFINS(TDetCollectionItem& item)
{
    const TCOFINS& p = item.Imposto.COFINS;
    Forma forma = Forma::Outras;
    switch (p.CST) {
    case cof01: case cof02: case cof05: forma = Forma::Aliquota; break;
    case cof03: forma = Forma::Quantidade; break;
    case cof04: case cof06: case cof07: case cof08: case cof09: forma = Forma::NaoTributado; break;
    case cof49: forma = Forma::SimplesNacional; break;
    default: break;
    }
    // Here the minimum lengths are 3 for the amount in the aliquot group and 5 for the quantity,
    // where PIS has 1 for both.
    static const CamposContribuicao c{QStringLiteral("S"), QStringLiteral("COFINS"), QStringLiteral("pCOFINS"), QStringLiteral("vCOFINS"),
                                      QStringLiteral("Alíquota da COFINS (em percentual)"), QStringLiteral("Valor do COFINS"), 3, 5};
    Gerador.wGrupo(QStringLiteral("COFINS"), QStringLiteral("S01"));
    GerarContribuicao(Gerador, Completo(), forma, c, CstCofinsToStr(p.CST), p.vBC, p.pCOFINS, p.vCOFINS, p.qBCProd, p.vAliqProd);
    Gerador.wGrupo(QStringLiteral("/COFINS"));
}

// Unlike PIS, this group is optional: it appears when at least one of its five amounts is
// positive. The test comes before the group is opened, so leaving early leaves no open tag behind.
void TCFeW::GerarPISST(TDetCollectionItem& item)
{
    const TPISST& p = item.Imposto.PISST;
    if (!(Positivo(p.vBc) || Positivo(p.pPis) || Positivo(p.qBCProd) || Positivo(p.vAliqProd) || Positivo(p.vPIS))) return;
    TGerador& g = Gerador;
    g.wGrupo(QStringLiteral("PISST"), QStringLiteral("R01"));
    // One positive value of the quantity pair selects it, and the base and rate are then left out.
    // Unlike the Outras shape, this choice raises no alert when both pairs are filled.
    if (Positivo(p.qBCProd + p.vAliqProd)) {
        g.wCampo(tcDe4, QStringLiteral("R04"), QStringLiteral("qBCProd"), 5, 16, 0, p.qBCProd, QStringLiteral("BC da CIDE"));
        g.wCampo(tcDe4, QStringLiteral("R05"), QStringLiteral("vAliqProd"), 5, 15, 0, p.vAliqProd, QStringLiteral("Valor da alíquota (em reais)"));
    } else {
        g.wCampo(tcDe2, QStringLiteral("R02"), QStringLiteral("vBC"), 3, 15, 0, p.vBc, QStringLiteral("Valor da BC do ICMS"));
        g.wCampo(tcDe4, QStringLiteral("R03"), QStringLiteral("pPIS"), 5, 5, 0, p.pPis, QStringLiteral("Alíquota do PIS (em percentual)"));
    }
    if (Completo()) g.wCampo(tcDe2, QStringLiteral("R06"), QStringLiteral("vPIS"), 3, 15, 1, p.vPIS, QStringLiteral("Valor do PIS"));
    g.wGrupo(QStringLiteral("/PISST"));
}

// Same structure as GerarPISST, with identifiers under T. The length limits are not the same, for
// example a minimum of 4 for the quantity pair against 5 there, so the two cannot be merged
// without parameters.
void TCFeW::GerarCOFINSST(TDetCollectionItem& item)
{
    const TCOFINSST& p = item.Imposto.COFINSST;
    if (!(Positivo(p.vBC) || Positivo(p.pCOFINS) || Positivo(p.qBCProd) || Positivo(p.vAliqProd) || Positivo(p.vCOFINS))) return;
    TGerador& g = Gerador;
    g.wGrupo(QStringLiteral("COFINSST"), QStringLiteral("T01"));
    if (Positivo(p.qBCProd + p.vAliqProd)) {
        g.wCampo(tcDe4, QStringLiteral("T04"), QStringLiteral("qBCProd"), 4, 16, 0, p.qBCProd, QStringLiteral("BC da CIDE"));
        g.wCampo(tcDe4, QStringLiteral("T05"), QStringLiteral("vAliqProd"), 4, 15, 0, p.vAliqProd, QStringLiteral("Valor da alíquota (em reais)"));
    } else {
        g.wCampo(tcDe2, QStringLiteral("T02"), QStringLiteral("vBC"), 3, 15, 0, p.vBC, QStringLiteral("Valor da BC do ICMS"));
        g.wCampo(tcDe4, QStringLiteral("T03"), QStringLiteral("pCOFINS"), 5, 5, 0, p.pCOFINS, QStringLiteral("Alíquota da COFINS (em percentual)"));
    }
    if (Completo()) g.wCampo(tcDe2, QStringLiteral("T06"), QStringLiteral("vCOFINS"), 1, 15, 0, p.vCOFINS, QStringLiteral("Valor do COFINS"));
    g.wGrupo(QStringLiteral("/COFINSST"));
}

// Takes the place of the ICMS group for services. Checks on content run after the field is
// written: a bad code stays in the XML and the alert reports it.
void TCFeW::GerarISSQN(TDetCollectionItem& item)
{
    const TISSQN& s = item.Imposto.ISSQN;
    TGerador& g = Gerador;
    if (!(Positivo(s.vDeducISSQN) || Positivo(s.vBC) || Positivo(s.vAliq) || Positivo(s.vISSQN))) {
        // A service without ISSQN values gets no tax group, but it is not silent about it.
        g.wAlerta(QStringLiteral("U01"), QStringLiteral("ISSQN"), QStringLiteral("Grupo do ISSQN"), QStringLiteral("Nenhum valor informado"));
        return;
    }
    g.wGrupo(QStringLiteral("ISSQN"), QStringLiteral("U01"));
    g.wCampo(tcDe2, QStringLiteral("U02"), QStringLiteral("vDeducISSQN"), 3, 15, 1, s.vDeducISSQN, QStringLiteral("Valor das deduções para ISSQN"));
    // Base and amount of the tax are filled by the device; deductions and rate are input and go
    // out in both forms.
    if (Completo()) g.wCampo(tcDe2, QStringLiteral("U03"), QStringLiteral("vBC"), 3, 15, 1, s.vBC, QStringLiteral("Valor da Base de Cálculo do ISSQN"));
    g.wCampo(tcDe2, QStringLiteral("U04"), QStringLiteral("vAliq"), 5, 5, 1, s.vAliq, QStringLiteral("Alíquota"));
    if (Completo())
        g.wCampo(tcDe2, QStringLiteral("U05"), QStringLiteral("vISSQN"), 3, 15, 1, s.vISSQN,
                 QStringLiteral("Valor do Imposto sobre Serviço de Qualquer Natureza"));
    // Kept in a variable so that the field and its alert describe the same thing; descLista below
    // does the same for the service code.
    const QString descMun = QStringLiteral("Código do Município FG");
    g.wCampo(tcInt, QStringLiteral("U06"), QStringLiteral("cMunFG"), 7, 7, 0, s.cMunFG, descMun);
    // Runs for every ISSQN group, independently of the options; the service list check below has
    // to be switched on.
    if (!ValidarMunicipio(s.cMunFG)) g.wAlerta(QStringLiteral("U06"), QStringLiteral("cMunFG"), descMun, CFeW_Itens_cpp::ConteudoInvalido);
    const QString descLista = QStringLiteral("Lista Prestação de Serviços");
    g.wCampo(tcStr, QStringLiteral("U07"), QStringLiteral("cListServ"), 5, 5, 0, s.cListServ, descLista);
    // Reads the writer's own Opcoes, not the builder's options. The check is off by default, and
    // an empty code is left alone even when it is on.
    if (Opcoes.ValidarListaServicos && !s.cListServ.isEmpty()) {
        bool ok = false;
        const int codigo = s.cListServ.toInt(&ok);
        if (!ValidarItemListaServicos(ok ? codigo : 0))
            g.wAlerta(QStringLiteral("U07"), QStringLiteral("cListServ"), descLista, CFeW_Itens_cpp::ConteudoInvalido);
    }
    g.wCampo(tcStr, QStringLiteral("U08"), QStringLiteral("cServTribMun"), 20, 20, 0, s.cServTribMun,
             QStringLiteral("Codigo de tributação pelo ISSQN do municipio"));
    // At least 1 at this point, because GerarImposto sends items with a lower value to GerarICMS.
    g.wCampo(tcInt, QStringLiteral("U09"), QStringLiteral("cNatOp"), 2, 2, 1, s.cNatOp, QStringLiteral("Natureza da Operação de ISSQN"));
    g.wCampo(tcStr, QStringLiteral("U10"), QStringLiteral("indIncFisc"), 1, 1, 1, indIncentivoToStr(s.indIncFisc),
             QStringLiteral("Indicador de Incentivo Fiscal do ISSQN"));
    g.wGrupo(QStringLiteral("/ISSQN"));
}
