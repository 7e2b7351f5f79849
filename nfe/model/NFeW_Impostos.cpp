// The NF-e XML writer: the item taxes other than ICMS (IPI, II, PIS, PIS-ST, COFINS,
// COFINS-ST, ISSQN, the partition to the destination state and the devolved tax).
#include "nfe/model/NFeW.h"

#include "nfe/model/Auxiliar.h"
#include "nfe/model/Conversao.h"
#include "platform/Money.h"

namespace NFeW_Impostos_cpp {

const QString ConteudoInvalido = QStringLiteral("Conteúdo inválido");

// Strictly above zero: zero and negative amounts both count as not filled. emNFCe tests with
// isZero instead, so there a negative amount does count as filled.
bool positivo(const Money& v)
{
    return v > Money();
}

// The rows of the taxes: money, rates (four decimals from layout 3.10 on), quantities and
// unit values of four decimals, and texts.
class EscritorImposto {
public:
    // Binds to the caller's generator and writes straight into it, so the rows come out in call
    // order. The callers build one on the stack for a single tax group and pass Usar_tcDe4 as de4.
    EscritorImposto(TGerador& g, bool de4) : g(g), de4(de4) {}

    // Money goes out with two decimals and a maximum of 15. occ defaults to 1; the ISSQN
    // deductions and discounts pass 0.
    void dinheiro(const char* id, const char* tag, const Money& valor, const char* descricao, int occ = 1)
    {
        g.wCampo(tcDe2, NFeW::Texto(id), NFeW::Texto(tag), 1, 15, occ, valor, NFeW::Texto(descricao));
    }
    void taxa(const char* id, const char* tag, const Money& valor, const char* descricao)
    {
        // The field type and the maximum length change together: 12.3456 takes seven characters
        // with its point, 12.34 takes five. Changing one without the other would let the length
        // check disagree with the decimals. Rates that keep two decimals whatever de4 says
        // (pDevol, pICMSInter) bypass this method and call wCampo directly.
        g.wCampo(de4 ? tcDe4 : tcDe2, NFeW::Texto(id), NFeW::Texto(tag), 1, de4 ? 7 : 5, 1, valor,
                 NFeW::Texto(descricao));
    }
    // Always four decimals, independent of de4, because quantities and values per unit do not
    // follow the rate setting.
    void quatro(const char* id, const char* tag, int max, const Money& valor, const char* descricao)
    {
        g.wCampo(tcDe4, NFeW::Texto(id), NFeW::Texto(tag), 1, max, 1, valor, NFeW::Texto(descricao));
    }
    void texto(const char* id, const char* tag, int min, int max, int occ, const QString& valor, const char* descricao)
    {
        g.wCampo(tcStr, NFeW::Texto(id), NFeW::Texto(tag), min, max, occ, valor, NFeW::Texto(descricao));
    }
    void inteiro(const char* id, const char* tag, int min, int max, int occ, int valor, const char* descricao)
    {
        g.wCampo(tcInt, NFeW::Texto(id), NFeW::Texto(tag), min, max, occ, valor, NFeW::Texto(descricao));
    }
    void alerta(const char* id, const char* tag, const char* descricao, const QString& mensagem)
    {
        g.wAlerta(NFeW::Texto(id), NFeW::Texto(tag), NFeW::Texto(descricao), mensagem);
    }
    // The tag comes before the ID here, the reverse of the field methods above. Both are plain C
    // strings, so swapped arguments would still compile.
    void abre(const char* tag, const char* id) { g.wGrupo(NFeW::Texto(tag), NFeW::Texto(id)); }
    // `fechamento`: the closing tag's literal, "/" and the name.
    void fecha(const char* fechamento) { g.wGrupo(NFeW::Texto(fechamento)); }

private:
    // A reference, not an owned object: the writer must not outlive the generator it was given.
    TGerador& g;
    bool de4;
};

bool ipiTributado(TfisCstIpi cst)
{
    // These four codes lead to IPITrib with base and value; any other code leads to IPINT, which
    // holds the CST alone.
    return cst == ipi00 || cst == ipi49 || cst == ipi50 || cst == ipi99;
}

// The sub-group of PIS and COFINS by the CST's position in its list: rate, quantity, not
// taxed, other operations. Both lists have the same codes in the same order.
enum class SubGrupo { Aliquota, Quantidade, NaoTributado, Outras };

// The tests rely on the order of the codes in the enumeration, so they must run from the lowest
// position up. pis02 stops at the first test, pis03 at the second, pis04 to pis09 at the third,
// and a position past pis09 falls through to Outras. Inserting a code in the middle of the list
// would move these borders.
SubGrupo subGrupo(int posicao)
{
    if (posicao <= pis02)
        return SubGrupo::Aliquota;
    if (posicao == pis03)
        return SubGrupo::Quantidade;
    if (posicao <= pis09)
        return SubGrupo::NaoTributado;
    return SubGrupo::Outras;
}

// Whether an NFC-e item carries the group: a value filled, or a CST that says why not.
bool emNFCe(int posicao, const Money& vBC, const Money& p, const Money& v, const Money& qBCProd, const Money& vAliqProd)
{
    // Only exact zeros count as empty here, so one non-zero amount is enough to keep the group.
    const bool valor = !vBC.isZero() || !p.isZero() || !v.isZero() || !qBCProd.isZero() || !vAliqProd.isZero();
    // With all amounts at zero, a pis01 item gives false and loses its group, while pis06, pis49
    // or pis99 gives true and keeps it. The callers ask this only when the model is not 55.
    return valor || (posicao >= pis04 && posicao <= pis09) || posicao == pis49 || posicao == pis99;
}

// The fields of PIS and COFINS, each with its IDs and texts.
struct Contribuicao {
    const char* grupo;       // "PIS" / "COFINS"
    const char* id;          // "Q01" / "S01"
    // The three arrays of four are indexed by int(SubGrupo), so their order must follow the
    // enumeration. NaoTributado is 2 and picks "Q04", "PISNT" and "/PISNT" for PIS.
    const char* idGrupos[4]; // Aliq, Qtde, NT, Outr
    const char* subGrupos[4];
    const char* fechaSubGrupos[4];
    // The closing literals are stored beside the opening names rather than built from them;
    // renaming a group means changing both.
    const char* fechaGrupo;
    const char* idCST;
    const char* idBC;
    const char* tagP;
    const char* idP;
    const char* descP;
    const char* idQBC;
    const char* idAliq;
    const char* tagV;
    const char* idV;
    const char* descV;
    const char* descOutr;
    // The alert text for an item that fills both the rate pair and the quantity pair.
    const char* mensagem;
};

// Initialised by position: a field added to or moved in Contribuicao must be added or moved here
// and in COFINS too. Since most members are const char*, a shifted entry would compile and put the
// wrong ID or tag in the XML.
const Contribuicao PIS{"PIS",  "Q01", {"Q02", "Q03", "Q04", "Q05"}, {"PISAliq", "PISQtde", "PISNT", "PISOutr"},
                       {"/PISAliq", "/PISQtde", "/PISNT", "/PISOutr"}, "/PIS", "Q06", "Q07", "pPIS", "Q08",
                       "Alíquota do PIS (em percentual)", "Q10", "Q11", "vPIS", "Q09", "Valor do PIS",
                       "Grupo PIS outras operações",
                       "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"};
const Contribuicao COFINS{"COFINS", "S01", {"S02", "S03", "S04", "S05"},
                          {"COFINSAliq", "COFINSQtde", "COFINSNT", "COFINSOutr"},
                          {"/COFINSAliq", "/COFINSQtde", "/COFINSNT", "/COFINSOutr"}, "/COFINS", "S06", "S07", "pCOFINS", "S08",
                          "Alíquota da COFINS (em percentual)", "S09", "S10", "vCOFINS", "S11", "Valor do COFINS",
                          "Grupo PIS outras operações",
                          "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"};

// Writes the outer group, the one sub-group chosen by the CST and the fields that sub-group takes.
// posicao selects the form and cst is the text written, so both must come from the same code. The
// outer group is written unconditionally; a caller that may leave it out has to decide that first.
void escreveContribuicao(EscritorImposto& e, const Contribuicao& c, int posicao, const QString& cst, const Money& vBC,
                         const Money& p, const Money& v, const Money& qBCProd, const Money& vAliqProd)
{
    const SubGrupo s = subGrupo(posicao);
    const char* const nome = c.subGrupos[int(s)];
    // Adding a base to a rate has no fiscal meaning; the sum only tells whether the pair is
    // filled. A base of 100.00 with a rate of 1.65 gives 101.65, and two zeros give 0, which is
    // not filled.
    const bool porRate = positivo(vBC + p);
    const bool porQuantidade = positivo(qBCProd + vAliqProd);
    e.abre(c.grupo, c.id);
    // Only Outras accepts either form, so only there can the two pairs conflict. The alert does
    // not stop the writing: the switch below then takes the quantity pair and leaves the base and
    // rate out.
    if (s == SubGrupo::Outras && porRate && porQuantidade)
        e.alerta(c.idGrupos[3], nome, c.descOutr, NFeW::Texto(c.mensagem));
    e.abre(nome, c.idGrupos[int(s)]);
    e.texto(c.idCST, "CST", 2, 2, 1, cst, "Código da situação tributária");
    // The two field pairs are lambdas because Outras reuses the pair of Aliquota or of Quantidade,
    // and the row order has to be the same in both places.
    const auto porAliquota = [&] {
        e.dinheiro(c.idBC, "vBC", vBC, "Valor da BC do ICMS");
        e.taxa(c.idP, c.tagP, p, c.descP);
    };
    const auto porQtde = [&] {
        e.quatro(c.idQBC, "qBCProd", 16, qBCProd, "BC da CIDE");
        e.quatro(c.idAliq, "vAliqProd", 15, vAliqProd, "Valor da alíquota (em reais)");
    };
    switch (s) {
    case SubGrupo::Aliquota:
        porAliquota();
        e.dinheiro(c.idV, c.tagV, v, c.descV);
        break;
    case SubGrupo::Quantidade:
        porQtde();
        e.dinheiro(c.idV, c.tagV, v, c.descV);
        break;
    // Not taxed: the sub-group closes with the CST as its single field, even when amounts are
    // filled in the item.
    case SubGrupo::NaoTributado:
        break;
    case SubGrupo::Outras:
        // Quantity has priority. With neither pair filled the rate form is written, so an Outras
        // item of all zeros still gets its vBC, rate and value rows.
        if (porQuantidade)
            porQtde();
        else
            porAliquota();
        e.dinheiro(c.idV, c.tagV, v, c.descV);
        break;
    }
    // Inner group first, then the outer one, the reverse of the opening order.
    e.fecha(c.fechaSubGrupos[int(s)]);
    e.fecha(c.fechaGrupo);
}

// PIS-ST and COFINS-ST: one group per filled pair, both after the alert when both are.
struct Substituicao {
    // Unlike Contribuicao there is no sub-group and no CST: the rate form and the quantity form
    // share one tag and one ID, and differ only in the rows inside.
    const char* grupo;
    const char* fechaGrupo;
    const char* id;
    const char* idBC;
    const char* tagP;
    const char* idP;
    const char* descP;
    const char* idQBC;
    const char* idAliq;
    const char* tagV;
    const char* idV;
    const char* descV;
    const char* descAlerta;
    const char* mensagem;
};

// Positional initialisation again, in the order of Substituicao and not of Contribuicao: here the
// closing tag comes second, before the IDs.
const Substituicao PISST{"PISST", "/PISST", "R01", "R02", "pPIS", "R03", "Alíquota do PIS (em percentual)", "R04", "R05", "vPIS",
                         "R06", "Valor do PIS", "Grupo PIS outras operações",
                         "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"};
const Substituicao COFINSST{"COFINSST", "/COFINSST", "T01", "T02", "pCOFINS", "T03", "Alíquota da COFINS (em percentual)", "T04",
                            "T05", "vCOFINS", "T06", "Valor do COFINS", "Grupo de COFINS Substituição Tributária",
                            "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
                            "<vAliqProd>"};

// Does its own presence test, so the callers need none. A base of 100.00, a rate of 1.65 and a
// value of 1.65 give one group in the rate form. A value of 5.00 alone gives one group in the
// quantity form, with zeros for qBCProd and vAliqProd.
void escreveSubstituicao(EscritorImposto& e, const Substituicao& s, const Money& vBC, const Money& p,
                         const Money& qBCProd, const Money& vAliqProd, const Money& v)
{
    // All five amounts zero or negative means the item has no such tax, and nothing is written.
    if (!(positivo(vBC) || positivo(p) || positivo(qBCProd) || positivo(vAliqProd) || positivo(v)))
        return;
    const bool porAliquota = positivo(vBC + p);
    // A value alone (no base, rate or quantity) is written in the quantity form with its
    // zeros, the one whose fields the layout lets be zero: the value is never dropped.
    const bool porQuantidade = positivo(qBCProd + vAliqProd) || !porAliquota;
    // The quantity sum is tested again instead of using porQuantidade, which is also true for a
    // value alone and so does not prove that a quantity was given.
    if (porAliquota && positivo(qBCProd + vAliqProd))
        e.alerta(s.id, s.grupo, s.descAlerta, NFeW::Texto(s.mensagem));
    if (porAliquota) {
        e.abre(s.grupo, s.id);
        e.dinheiro(s.idBC, "vBC", vBC, "Valor da BC do ICMS");
        e.taxa(s.idP, s.tagP, p, s.descP);
        e.dinheiro(s.idV, s.tagV, v, s.descV);
        e.fecha(s.fechaGrupo);
    }
    // Not an else: when both pairs are filled, this writes a second group after the first, and v
    // appears in both.
    if (porQuantidade) {
        e.abre(s.grupo, s.id);
        e.quatro(s.idQBC, "qBCProd", 16, qBCProd, "BC da CIDE");
        e.quatro(s.idAliq, "vAliqProd", 15, vAliqProd, "Valor da alíquota (em reais)");
        e.dinheiro(s.idV, s.tagV, v, s.descV);
        e.fecha(s.fechaGrupo);
    }
}

}  // namespace NFeW_Impostos_cpp

// Writes the item's IPI for model 55 only. It can change the item: an empty cEnq is replaced in
// the document itself, not just in the XML.
void TNFeW::GerarGrupoIPI(int i)
{
    using namespace NFeW_Impostos_cpp;
    if (NFe.Ide.modelo != 55)
        return;
    // A non-const reference, needed for the default given to cEnq below.
    TIPI& ipi = NFe.Det.Items(i).Imposto.IPI;
    const bool tributado = ipiTributado(ipi.CST);
    // Non-taxed codes are written only when the option asks for them.
    if (!tributado && !Opcoes.GerarTagIPIparaNaoTributado())
        return;
    // An untouched group: no cEnq, the code ipi00 and no amounts. A non-taxed code fails the ipi00
    // test, so it is not taken for empty even with all amounts at zero.
    const bool vazio = ipi.cEnq.isEmpty() && ipi.CST == ipi00 && ipi.vBC.isZero() && ipi.qUnid.isZero()
                    && ipi.vUnid.isZero() && ipi.pIPI.isZero() && ipi.vIPI.isZero();
    if (vazio)
        return;
    // Must come after the emptiness test, which looks at cEnq: with the default already set, no
    // item would count as empty and blank IPI groups would be written.
    if (ipi.cEnq.isEmpty())
        ipi.cEnq = QStringLiteral("999");

    EscritorImposto e(Gerador, Usar_tcDe4);
    e.abre("IPI", "O01");
    // clEnq leaves the layout at 4.00, so the row is skipped from there on.
    if (!VersaoMinima(4.00))
        e.texto("O02", "clEnq", 1, 5, 0, ipi.clEnq, "Classe de enquadramento do IPI para Cigarros e Bebidas");
    e.texto("O03", "CNPJProd", 14, 14, 0, ipi.CNPJProd, "CNPJ do produtor da mercadoria, quando diferente do emitente");
    e.texto("O04", "cSelo", 1, 60, 0, ipi.cSelo, "Código do selo");
    e.inteiro("O05", "qSelo", 1, 12, 0, ipi.qSelo, "Quantidade de selo de controle");
    e.texto("O06", "cEnq", 3, 3, 1, ipi.cEnq, "Código de Enquadramento Legal do IPI");
    if (tributado) {
        // Taxation per unit wins over the rate. With vBC 100.00, pIPI 5.00 and qUnid 10 the alert
        // is raised and only qUnid and vUnid are written. With neither pair filled the rate form
        // is used.
        const bool porUnidade = positivo(ipi.qUnid + ipi.vUnid);
        if (positivo(ipi.vBC + ipi.pIPI) && porUnidade)
            e.alerta("O07", "IPITrib", "IPI Tributável",
                     QStringLiteral("As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>"));
        e.abre("IPITrib", "O07");
        e.texto("O09", "CST", 2, 2, 1, CstIpiToStr(ipi.CST), "Código da situação tributária");
        if (porUnidade) {
            e.quatro("O11", "qUnid", 16, ipi.qUnid,
                     "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por unidade)");
            e.quatro("O12", "vUnid", 15, ipi.vUnid, "Valor por Unidade Tributável");
        } else {
            e.dinheiro("O10", "vBC", ipi.vBC, "Valor da BC do ICMS");
            e.taxa("O13", "pIPI", ipi.pIPI, "Alíquota do IPI");
        }
        e.dinheiro("O14", "vIPI", ipi.vIPI, "Valor do Imposto sobre Produtos Industrializados");
        e.fecha("/IPITrib");
    } else {
        e.abre("IPINT", "O08");
        e.texto("O09", "CST", 2, 2, 1, CstIpiToStr(ipi.CST), "Código da situação tributária");
        e.fecha("/IPINT");
    }
    e.fecha("/IPI");
}

// Written when an amount is positive or when the CFOP marks the item as an import, in which case
// the group goes out even with all amounts at zero.
void TNFeW::GerarGrupoII(int i)
{
    using namespace NFeW_Impostos_cpp;
    const TDetCollectionItem& det = NFe.Det.Items(i);
    const TII& ii = det.Imposto.II;
    // A CFOP starting with 3, such as 3102, is an entry from abroad. Trimming keeps a leading
    // blank from hiding the first digit.
    const bool importacao = det.Prod.CFOP.trimmed().startsWith(u'3');
    if (!(positivo(ii.vBc) || positivo(ii.vDespAdu) || positivo(ii.vII) || positivo(ii.vIOF) || importacao))
        return;
    EscritorImposto e(Gerador, Usar_tcDe4);
    e.abre("II", "P01");
    e.dinheiro("P02", "vBC", ii.vBc, "Valor da BC do ICMS");
    e.dinheiro("P03", "vDespAdu", ii.vDespAdu, "Valor das despesas aduaneiras");
    e.dinheiro("P04", "vII", ii.vII, "Valor do Imposto de Importação");
    e.dinheiro("P05", "vIOF", ii.vIOF, "Valor do Imposto sobre operações Financeiras");
    e.fecha("/II");
}

// Model 55 gets the group for every item; other models only when emNFCe finds an amount or a CST
// that explains the lack of one.
void TNFeW::GerarGrupoPIS(int i)
{
    using namespace NFeW_Impostos_cpp;
    const TPIS& p = NFe.Det.Items(i).Imposto.PIS;
    if (NFe.Ide.modelo != 55 && !emNFCe(p.CST, p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd))
        return;
    EscritorImposto e(Gerador, Usar_tcDe4);
    // PIS here is the table of tags and IDs from this file's namespace, while Imposto.PIS above is
    // the item's data. The CST goes in twice, as a position for the choice of sub-group and as the
    // text of the field.
    escreveContribuicao(e, PIS, p.CST, CstPisToStr(p.CST), p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd);
}

// No test of its own: escreveSubstituicao returns without writing when the amounts are not
// positive. The value is its last argument, after the quantity pair.
void TNFeW::GerarGrupoPISST(int i)
{
    using namespace NFeW_Impostos_cpp;
    const TPISST& p = NFe.Det.Items(i).Imposto.PISST;
    EscritorImposto e(Gerador, Usar_tcDe4);
    escreveSubstituicao(e, PISST, p.vBc, p.pPis, p.qBCProd, p.vAliqProd, p.vPIS);
}

// Same path as PIS with the COFINS table. emNFCe and subGrupo compare against the pis constants,
// so the position of a COFINS code is only meaningful while the two enumerations stay aligned.
void TNFeW::GerarGrupoCOFINS(int i)
{
    using namespace NFeW_Impostos_cpp;
    const TCOFINS& c = NFe.Det.Items(i).Imposto.COFINS;
    // The COFINS codes stand in the same positions as the PIS codes.
    static_assert(int(cof04) == int(pis04) && int(cof09) == int(pis09) && int(cof49) == int(pis49)
                  && int(cof99) == int(pis99));
    if (NFe.Ide.modelo != 55 && !emNFCe(c.CST, c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd))
        return;
    EscritorImposto e(Gerador, Usar_tcDe4);
    escreveContribuicao(e, COFINS, c.CST, CstCofinsToStr(c.CST), c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd);
}

void TNFeW::GerarGrupoCOFINSST(int i)
{
    using namespace NFeW_Impostos_cpp;
    const TCOFINSST& c = NFe.Det.Items(i).Imposto.COFINSST;
    EscritorImposto e(Gerador, Usar_tcDe4);
    escreveSubstituicao(e, COFINSST, c.vBC, c.pCOFINS, c.qBCProd, c.vAliqProd, c.vCOFINS);
}

// Writes the service tax. A positive base, rate, value or municipality, or a service code, is
// enough to open the group. The checks raise alerts after the field has been written and do not
// remove it.
void TNFeW::GerarGrupoISSQN(int i)
{
    using namespace NFeW_Impostos_cpp;
    const TISSQN& s = NFe.Det.Items(i).Imposto.ISSQN;
    if (!(positivo(s.vBC) || positivo(s.vAliq) || positivo(s.vISSQN) || s.cMunFG > 0 || !s.cListServ.isEmpty()))
        return;
    const bool v310 = VersaoMinima(3.10);
    EscritorImposto e(Gerador, Usar_tcDe4);
    e.abre("ISSQN", "U01");
    e.dinheiro("U02", "vBC", s.vBC, "Valor da Base de Cálculo do ISSQN");
    e.taxa("U03", "vAliq", s.vAliq, "Alíquota");
    e.dinheiro("U04", "vISSQN", s.vISSQN, "Valor do Imposto sobre Serviço de Qualquer Natureza");
    e.inteiro("U05", "cMunFG", 7, 7, 1, s.cMunFG, "Código do Município FG");
    if (!ValidarMunicipio(s.cMunFG))
        e.alerta("U05", "cMunFG", "Código do Município FG", ConteudoInvalido);
    // The length follows the format: "14.01" is exactly five characters from 3.10 on, and before
    // that the code has no dot and three or four digits, such as "107" or "1401".
    e.texto("U06", "cListServ", v310 ? 5 : 3, v310 ? 5 : 4, 1, s.cListServ, "Lista Prestação de Serviços");
    if (Opcoes.ValidarListaServicos() && !s.cListServ.isEmpty()) {
        // From 3.10 the code is written "14.01": the test leaves the dot out.
        const QString codigo = v310 ? s.cListServ.mid(0, 2) + s.cListServ.mid(3, 2) : s.cListServ;
        // Text that is not a number goes to the check as 0 instead of a partly read value.
        bool numero = false;
        const int n = codigo.toInt(&numero);
        if (!ValidarItemListaServicos(numero ? n : 0))
            e.alerta("U06", "cListServ", "Lista Prestação de Serviços", ConteudoInvalido);
    }
    // Only for versions from 2.00 up to but not including 3.00. U07 is used again for vDeducao
    // from 3.10 on, and the two ranges do not overlap.
    if (VersaoMinima(2.00) && !VersaoMinima(3.00))
        e.texto("U07", "cSitTrib", 1, 1, 1, ISSQNcSitTribToStr(s.cSitTrib), "Código de Tributação do ISSQN");
    if (v310) {
        // The amounts from here to vISSRet pass occ 0, unlike the base, rate and value above,
        // which keep the default of 1.
        e.dinheiro("U07", "vDeducao", s.vDeducao, "Valor da Dedução", 0);
        e.dinheiro("U08", "vOutro", s.vOutro, "Valor Outras Deduções", 0);
        e.dinheiro("U09", "vDescIncond", s.vDescIncond, "Valor Desconto Incondicionado", 0);
        e.dinheiro("U10", "vDescCond", s.vDescCond, "Valor Desconto Condicionado", 0);
        e.dinheiro("U12", "vISSRet", s.vISSRet, "Valor Retenção ISS", 0);
        e.texto("U13", "indISS", 1, 1, 1, indISSToStr(s.indISS), "Indicador da Exigibilidade do ISS");
        e.texto("U14", "cServico", 1, 20, 0, s.cServico, "Código do Serviço");
        e.inteiro("U15", "cMun", 1, 7, 0, s.cMun, "Código do Município");
        e.inteiro("U16", "cPais", 1, 4, 0, s.cPais, "Código do País");
        e.texto("U17", "nProcesso", 1, 30, 0, s.nProcesso, "Número do Processo");
        e.texto("U18", "indIncentivo", 1, 1, 1, indIncentivoToStr(s.indIncentivo), "Indicador de Incentivo Fiscal");
    }
    e.fecha("/ISSQN");
}

// Has no presence test: GerarGrupoDet calls it only when pDevol is positive.
void TNFeW::GerarGrupoImpostoDevol(int i)
{
    using namespace NFeW_Impostos_cpp;
    const TDetCollectionItem& det = NFe.Det.Items(i);
    EscritorImposto e(Gerador, Usar_tcDe4);
    e.abre("impostoDevol", "U50");
    // Written directly because taxa would give four decimals when de4 is set, and this percentage
    // stays at two.
    Gerador.wCampo(tcDe2, QStringLiteral("U51"), QStringLiteral("pDevol"), 1, 5, 1, det.pDevol,
                   QStringLiteral("Percentual da Mercadoria Devolvida"));
    // This IPI group is nested in impostoDevol and is separate from the one GerarGrupoIPI writes,
    // with an ID of its own.
    e.abre("IPI", "U60");
    e.dinheiro("U61", "vIPIDevol", det.vIPIDevol, "Valor do IPI Devolvido");
    e.fecha("/IPI");
    e.fecha("/impostoDevol");
}

// The caller decides on presence, by a positive pICMSInterPart; from then on the rows are written
// whatever their amounts, with vBCFCPUFDest added from 4.00.
void TNFeW::GerarGrupoICMSUFDest(int i)
{
    using namespace NFeW_Impostos_cpp;
    const TICMSUFDest& u = NFe.Det.Items(i).Imposto.ICMSUFDest;
    EscritorImposto e(Gerador, Usar_tcDe4);
    e.abre("ICMSUFDest", "NA01");
    e.dinheiro("NA03", "vBCUFDest", u.vBCUFDest, "Valor da BC do ICMS na UF do destinatário");
    if (VersaoMinima(4.00))
        e.dinheiro("NA04", "vBCFCPUFDest", u.vBCFCPUFDest, "Valor da BC do ICMS na UF do destinatário");
    e.taxa("NA05", "pFCPUFDest", u.pFCPUFDest, "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza");
    e.taxa("NA07", "pICMSUFDest", u.pICMSUFDest, "Alíquota interna da UF do destinatário");
    // The interstate rate keeps two decimals even when the other rates of the group are written
    // with four.
    Gerador.wCampo(tcDe2, QStringLiteral("NA09"), QStringLiteral("pICMSInter"), 1, 5, 1, u.pICMSInter,
                   QStringLiteral("Alíquota interestadual das UF envolvidas"));
    e.taxa("NA11", "pICMSInterPart", u.pICMSInterPart, "Percentual provisório de partilha entre os Estados");
    e.dinheiro("NA13", "vFCPUFDest", u.vFCPUFDest, "Valor do ICMS realtivo ao Fundo de Combate à Pobreza");
    e.dinheiro("NA15", "vICMSUFDest", u.vICMSUFDest, "Valor do ICMS de partilha para a UF do destinatário");
    e.dinheiro("NA17", "vICMSUFRemet", u.vICMSUFRemet, "Valor do ICMS de partilha para a UF do remetente");
    e.fecha("/ICMSUFDest");
}
