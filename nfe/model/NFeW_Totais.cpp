// The NF-e XML writer: the total frame with the ICMS, service and withheld totals, the
// transport with carrier, withheld ICMS on freight, vehicle, trailers, volumes and seals,
// the billing with invoice and instalments, and the payments with their card data.
#include "nfe/model/NFeW.h"

#include "nfe/model/Auxiliar.h"
#include "nfe/model/Conversao.h"
#include "nfe/model/ConversaoNFe.h"
#include "platform/Money.h"

namespace NFeW_Totais_cpp {

const QString ConteudoInvalido = QStringLiteral("Conteúdo inválido");
// The %1 is filled by arg() at each alert, so arg(5) yields a text ending in "Máximo 5". The
// limits themselves sit beside the loops that count against them.
const QString MaximoOcorrencias = QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo %1");
const QString DescUF = QStringLiteral("Sigla da UF");

// The comparison is strict against a default-constructed Money, so an amount equal to it, or a
// negative one, does not count as present. The guards that decide whether an optional group is
// written rest on this.
bool positivo(const Money& v)
{
    return v > Money();
}

// Trimming serves the test alone: a string of blanks counts as empty, but callers pass the
// original, untrimmed string on to the writer.
bool preenchido(const QString& s)
{
    return !s.trimmed().isEmpty();
}

// Fixes the type tcDe2 and the size range 1 to 15 for amounts. Because occ defaults to 1, an
// amount is mandatory unless the call passes 0 as its last argument, so dropping that 0 changes
// what the field requires.
void dinheiro(TGerador& g, const char* id, const char* tag, const Money& valor, const char* descricao, int occ = 1)
{
    g.wCampo(tcDe2, NFeW::Texto(id), NFeW::Texto(tag), 1, 15, occ, valor, NFeW::Texto(descricao));
}

// Unlike dinheiro, this has no default for occ: each caller states whether the text is mandatory
// (1) or optional (0).
void texto(TGerador& g, const char* id, const char* tag, int min, int max, int occ, const QString& valor,
           const char* descricao)
{
    g.wCampo(tcStr, NFeW::Texto(id), NFeW::Texto(tag), min, max, occ, valor, NFeW::Texto(descricao));
}

// Plate, UF and RNTC of the vehicle and of each trailer, under the IDs of its group.
template <class Veiculo>
void escreveVeiculo(TGerador& g, const char* idPlaca, const char* idUF, const char* idRNTC, const Veiculo& v)
{
    // The template needs nothing from Veiculo but the members placa, UF and RNTC, which lets the
    // towing vehicle and the trailer items share it without a common base type.
    texto(g, idPlaca, "placa", 6, 7, 1, v.placa, "Placa do Veículo");
    texto(g, idUF, "UF", 2, 2, 1, v.UF, "Sigla da UF");
    // The UF is tested after it has been handed to the writer, so a rejected one raises an alert
    // but is not held back. The test also runs when UF is blank, as with a vehicle for which just
    // the plate was given.
    if (!ValidarUFDFe(v.UF))
        g.wAlerta(NFeW::Texto(idUF), QStringLiteral("UF"), DescUF, ConteudoInvalido);
    texto(g, idRNTC, "RNTC", 1, 20, 0, v.RNTC, "Registro Nacional de Transportador de Carga (ANTT)");
}

}  // namespace NFeW_Totais_cpp

// ==== Totals

void TNFeW::GerarGrupoTotal()
{
    // The three calls must stay between the opening and closing wGrupo, since each writes its own
    // group into the same Gerador. ICMSTot has no guard and so total is never left without
    // content; the other two return without writing when none of their tested amounts is positive.
    Gerador.wGrupo(QStringLiteral("total"), QStringLiteral("W01"));
    GerarGrupoICMSTot();
    GerarGrupoISSQNtot();
    GerarGrupoRetTrib();
    Gerador.wGrupo(QStringLiteral("/total"));
}

void TNFeW::GerarGrupoICMSTot()
{
    using namespace NFeW_Totais_cpp;
    TGerador& g = Gerador;
    const TICMSTot& t = NFe.Total.ICMSTot;
    // The version tests are taken once and gate fields in the middle of the list. The NF-e schema
    // fixes the sequence of elements, so a new field has to go at its schema position, not in a
    // block at the end of its version.
    const bool v310 = VersaoMinima(3.10);
    const bool v4 = VersaoMinima(4.00);
    // The totals go as the model holds them: they are neither summed from the items nor
    // checked against them here.
    g.wGrupo(QStringLiteral("ICMSTot"), QStringLiteral("W02"));
    dinheiro(g, "W03", "vBC", t.vBC, "Valor da BC do ICMS");
    dinheiro(g, "W04", "vICMS", t.vICMS, "Valor do ICMS");
    if (v310) {
        dinheiro(g, "W04a", "vICMSDeson", t.vICMSDeson, "Valor do ICMS Desoneração");
        // The three UF-sharing amounts pass 0 and are optional, whereas vICMSDeson in the same
        // version block keeps the default of 1.
        dinheiro(g, "W04c", "vFCPUFDest", t.vFCPUFDest, "Valor do ICMS", 0);
        dinheiro(g, "W04e", "vICMSUFDest", t.vICMSUFDest, "Valor do ICMS", 0);
        dinheiro(g, "W04g", "vICMSUFRemet", t.vICMSUFRemet, "Valor do ICMS", 0);
    }
    if (v4)
        dinheiro(g, "W04h", "vFCP", t.vFCP, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
    dinheiro(g, "W05", "vBCST", t.vBCST, "Valor da BC do ICMS ST");
    dinheiro(g, "W06", "vST", t.vST, "Valor TOTAL Icms substituição Tributária");
    if (v4) {
        dinheiro(g, "W06a", "vFCPST", t.vFCPST, "Valor do FCP retido por Substituição Tributária");
        dinheiro(g, "W06b", "vFCPSTRet", t.vFCPSTRet, "Valor do FCP retido por Substituição Tributária");
    }
    dinheiro(g, "W07", "vProd", t.vProd, "Valor Total Bruto dos Produtos ou Serviços");
    dinheiro(g, "W08", "vFrete", t.vFrete, "Valor Total do Frete");
    dinheiro(g, "W09", "vSeg", t.vSeg, "Valor Total do Seguro");
    dinheiro(g, "W10", "vDesc", t.vDesc, "Valor do desconto");
    dinheiro(g, "W11", "vII", t.vII, "Valor do Imposto de Importação");
    dinheiro(g, "W12", "vIPI", t.vIPI, "Valor do Imposto sobre Produtos Industrializados");
    if (v4)
        dinheiro(g, "W12a", "vIPIDevol", t.vIPIDevol, "Valor do IPI Devolvido");
    dinheiro(g, "W13", "vPIS", t.vPIS, "Valor do PIS");
    dinheiro(g, "W14", "vCOFINS", t.vCOFINS, "Valor do COFINS");
    dinheiro(g, "W15", "vOutro", t.vOutro, "Outras Despesas Acessórias");
    dinheiro(g, "W16", "vNF", t.vNF, "Valor Total do DF-e");
    // Optional, unlike the other amounts of this group that are written without a version test.
    dinheiro(g, "W16a", "vTotTrib", t.vTotTrib, "Valor Aproximado Total de Tributos", 0);
    g.wGrupo(QStringLiteral("/ICMSTot"));
}

void TNFeW::GerarGrupoISSQNtot()
{
    using namespace NFeW_Totais_cpp;
    TGerador& g = Gerador;
    const TISSQNtot& t = NFe.Total.ISSQNtot;
    // These five amounts alone open the group. The deductions, discounts, withheld ISS, dCompet
    // and cRegTrib written further down do not: with vServ, vBC, vISS, vPIS and vCOFINS at zero
    // and vISSRet at 50.00, nothing is written.
    if (!(positivo(t.vServ) || positivo(t.vBC) || positivo(t.vISS) || positivo(t.vPIS) || positivo(t.vCOFINS)))
        return;
    g.wGrupo(QStringLiteral("ISSQNtot"), QStringLiteral("W17"));
    dinheiro(g, "W18", "vServ", t.vServ,
             "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço", 0);
    dinheiro(g, "W19", "vBC", t.vBC, "Valor da BC do ICMS", 0);
    dinheiro(g, "W20", "vISS", t.vISS, "Valor do Imposto sobre Serviço", 0);
    dinheiro(g, "W21", "vPIS", t.vPIS, "Valor do PIS", 0);
    dinheiro(g, "W22", "vCOFINS", t.vCOFINS, "Valor do COFINS", 0);
    if (VersaoMinima(3.10)) {
        // The date is mandatory once the group is open, while the amounts around it are optional.
        g.wCampo(tcDat, QStringLiteral("W22a"), QStringLiteral("dCompet"), 10, 10, 1, t.dCompet,
                 QStringLiteral("Data da Prestação do Serviço"));
        dinheiro(g, "W22b", "vDeducao", t.vDeducao, "Valor da Dedução", 0);
        dinheiro(g, "W22c", "vOutro", t.vOutro, "Valor Outras Deduções", 0);
        dinheiro(g, "W22d", "vDescIncond", t.vDescIncond, "Valor Desconto Incondicionado", 0);
        dinheiro(g, "W22e", "vDescCond", t.vDescCond, "Valor Desconto Condicionado", 0);
        dinheiro(g, "W22f", "vISSRet", t.vISSRet, "Valor Retenção ISS", 0);
        // The "none" value is filtered out here, before conversion, so no code for it reaches the
        // field.
        if (t.cRegTrib != RTISSNenhum)
            texto(g, "W22g", "cRegTrib", 1, 1, 0, RegTribISSQNToStr(t.cRegTrib), "Código do Regime Especial de Tributação");
    }
    g.wGrupo(QStringLiteral("/ISSQNtot"));
}

void TNFeW::GerarGrupoRetTrib()
{
    using namespace NFeW_Totais_cpp;
    TGerador& g = Gerador;
    const TretTrib& t = NFe.Total.retTrib;
    // The guard tests the same seven amounts that are written below, each of them optional. A
    // positive vIRRF by itself opens the group. A field added below needs its test here too, or it
    // is lost when it is the sole value filled.
    if (!(positivo(t.vRetPIS) || positivo(t.vRetCOFINS) || positivo(t.vRetCSLL) || positivo(t.vBCIRRF)
          || positivo(t.vIRRF) || positivo(t.vBCRetPrev) || positivo(t.vRetPrev)))
        return;
    g.wGrupo(QStringLiteral("retTrib"), QStringLiteral("W23"));
    dinheiro(g, "W24", "vRetPIS", t.vRetPIS, "Valor Retido do PIS", 0);
    dinheiro(g, "W25", "vRetCOFINS", t.vRetCOFINS, "Valor Retido do COFINS", 0);
    dinheiro(g, "W26", "vRetCSLL", t.vRetCSLL, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO", 0);
    dinheiro(g, "W27", "vBCIRRF", t.vBCIRRF, "Base de Cálculo do IRRF", 0);
    dinheiro(g, "W28", "vIRRF", t.vIRRF, "Valor do Imposto de Renda Retido na Fonte", 0);
    dinheiro(g, "W29", "vBCRetPrev", t.vBCRetPrev, "Base de Cálculo da Retenção da Previdência Social", 0);
    dinheiro(g, "W30", "vRetPrev", t.vRetPrev, "Valor da Retenção da Previdência Social", 0);
    g.wGrupo(QStringLiteral("/retTrib"));
}

// ==== Transport

void TNFeW::GerarGrupoTransp()
{
    using namespace NFeW_Totais_cpp;
    TGerador& g = Gerador;
    const TTransp& t = NFe.Transp;
    // No guard here: transp is written even for a note without carrier, vehicle or volumes,
    // because modFrete is mandatory.
    g.wGrupo(QStringLiteral("transp"), QStringLiteral("X01"));
    texto(g, "X02", "modFrete", 1, 1, 1, ModalidadeFreteToStr(t.modFrete), "Modalidade do Frete");
    // Each of these four decides for itself whether it has anything to write, so they can be
    // called unconditionally. Their order, with vagao and balsa before the volumes, is the order
    // of the elements in the XML.
    GerarGrupoTransporta();
    GerarGrupoRetTransp();
    GerarGrupoVeicTransp();
    GerarGrupoReboque();
    texto(g, "X25a", "vagao", 1, 20, 0, t.vagao, "Identificação do vagão");
    texto(g, "X25b", "balsa", 1, 20, 0, t.balsa, "Identificação da balsa");
    GerarGrupoVol();
    g.wGrupo(QStringLiteral("/transp"));
}

void TNFeW::GerarGrupoTransporta()
{
    using namespace NFeW_Totais_cpp;
    TGerador& g = Gerador;
    const TTransporta& t = NFe.Transp.Transporta;
    // One filled field out of the six is enough to open the group, and the remaining ones are then
    // passed as optional. A carrier known just by name therefore still gets its transporta.
    if (!(preenchido(t.CNPJCPF) || preenchido(t.xNome) || preenchido(t.IE) || preenchido(t.xEnder)
          || preenchido(t.xMun) || preenchido(t.UF)))
        return;
    g.wGrupo(QStringLiteral("transporta"), QStringLiteral("X03"));
    // Both IDs are handed over because one model field holds either document: X04 belongs to the
    // CNPJ and X05 to the CPF.
    if (preenchido(t.CNPJCPF))
        g.wCampoCNPJCPF(QStringLiteral("X04"), QStringLiteral("X05"), t.CNPJCPF, true, true);
    texto(g, "X06", "xNome", 1, 60, 0, t.xNome, "Razão Social ou Nome");
    // ISENTO is a legitimate value made of letters, so it has to bypass the reduction to digits
    // that other registrations go through, such as 12.345-6 becoming 123456. The match ignores
    // surrounding blanks but is case-sensitive: "isento" takes the digits path.
    const bool isento = t.IE.trimmed() == QLatin1String("ISENTO");
    texto(g, "X07", "IE", 2, 14, 0, isento ? t.IE : ApenasDigitos(t.IE), "Inscrição Estadual");
    // No state-registration check: ValidarInscricoes is fixed off.
    texto(g, "X08", "xEnder", 1, 60, 0, t.xEnder, "Endereço Completo");
    texto(g, "X09", "xMun", 1, 60, 0, t.xMun, "Nome do Município");
    // The UF is optional for a carrier, so a blank one skips both the field and its check. This
    // differs from escreveVeiculo, where the UF is mandatory and checked regardless.
    if (preenchido(t.UF)) {
        texto(g, "X10", "UF", 1, 2, 0, t.UF, "Sigla da UF");
        if (!ValidarUFDFe(t.UF))
            g.wAlerta(QStringLiteral("X10"), QStringLiteral("UF"), DescUF, ConteudoInvalido);
    }
    g.wGrupo(QStringLiteral("/transporta"));
}

void TNFeW::GerarGrupoRetTransp()
{
    using namespace NFeW_Totais_cpp;
    TGerador& g = Gerador;
    const TretTransp& r = NFe.Transp.retTransp;
    // Any one of the six values opens the group, and from then on all six fields are passed as
    // mandatory. If just the CFOP is filled, the amounts, the rate and the municipality go to the
    // writer as well, with whatever the model holds.
    if (!(positivo(r.vServ) || positivo(r.vBCRet) || positivo(r.pICMSRet) || positivo(r.vICMSRet) || preenchido(r.CFOP)
          || r.cMunFG >= 1))
        return;
    g.wGrupo(QStringLiteral("retTransp"), QStringLiteral("X11"));
    dinheiro(g, "X12", "vServ", r.vServ,
             "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço");
    dinheiro(g, "X13", "vBCRet", r.vBCRet, "BC da Retenção do ICMS");
    // The rate calls wCampo directly because dinheiro would set its maximum size to 15 instead of
    // 5.
    g.wCampo(tcDe2, QStringLiteral("X14"), QStringLiteral("pICMSRet"), 1, 5, 1, r.pICMSRet, QStringLiteral("Alíquota da Retenção"));
    dinheiro(g, "X15", "vICMSRet", r.vICMSRet, "Valor do ICMS Retido");
    g.wCampo(tcEsp, QStringLiteral("X16"), QStringLiteral("CFOP"), 4, 4, 1, ApenasDigitos(r.CFOP), QStringLiteral("CFOP"));
    // The municipality is numeric in the model and becomes text here: a seven-digit code meets the
    // size range of 7 to 7, while 0 becomes the single character "0". The check below uses the
    // number and runs after the field is written.
    texto(g, "X17", "cMunFG", 7, 7, 1, QString::number(r.cMunFG), "Código do Município FG");
    if (!ValidarMunicipio(r.cMunFG))
        g.wAlerta(QStringLiteral("X17"), QStringLiteral("cMunFG"), QStringLiteral("Código do Município FG"), ConteudoInvalido);
    g.wGrupo(QStringLiteral("/retTransp"));
}

void TNFeW::GerarGrupoVeicTransp()
{
    using namespace NFeW_Totais_cpp;
    const TveicTransp& v = NFe.Transp.veicTransp;
    // A filled RNTC is enough to open the group, although escreveVeiculo treats it as optional and
    // the plate and UF as mandatory.
    if (!(preenchido(v.placa) || preenchido(v.UF) || preenchido(v.RNTC)))
        return;
    Gerador.wGrupo(QStringLiteral("veicTransp"), QStringLiteral("X18"));
    escreveVeiculo(Gerador, "X19", "X20", "X21", v);
    Gerador.wGrupo(QStringLiteral("/veicTransp"));
}

void TNFeW::GerarGrupoReboque()
{
    using namespace NFeW_Totais_cpp;
    const TreboqueCollection& reboques = NFe.Transp.Reboque;
    // The limit raises one alert and does not cut the list: with six trailers the alert is given
    // and six groups are still written.
    if (reboques.Count() > 5)
        Gerador.wAlerta(QStringLiteral("X22"), QStringLiteral("reboque"), QStringLiteral("Reboque"), MaximoOcorrencias.arg(5));
    // There is no test for blank trailers, unlike the towing vehicle: each item in the collection
    // produces a group, so adding an item is itself the decision to write it.
    for (int r = 0; r < reboques.Count(); ++r) {
        Gerador.wGrupo(QStringLiteral("reboque"), QStringLiteral("X22"));
        escreveVeiculo(Gerador, "X23", "X24", "X25", reboques.Items(r));
        Gerador.wGrupo(QStringLiteral("/reboque"));
    }
}

void TNFeW::GerarGrupoVol()
{
    using namespace NFeW_Totais_cpp;
    TGerador& g = Gerador;
    const TVolCollection& volumes = NFe.Transp.Vol;
    for (int v = 0; v < volumes.Count(); ++v) {
        const TVolCollectionItem& x = volumes.Items(v);
        g.wGrupo(QStringLiteral("vol"), QStringLiteral("X26"));
        // The quantity is mandatory in each vol; the descriptions and weights are optional.
        g.wCampo(tcInt, QStringLiteral("X27"), QStringLiteral("qVol"), 1, 15, 1, x.qVol,
                 QStringLiteral("Quantidade de volumes transportados"));
        texto(g, "X28", "esp", 1, 60, 0, x.esp, "Espécie dos volumes transportados");
        texto(g, "X29", "marca", 1, 60, 0, x.marca, "Marca dos volumes transportados");
        texto(g, "X30", "nVol", 1, 60, 0, x.nVol, "Numeração dos volumes transportados");
        // The weights go out as tcDe3, not as the tcDe2 that dinheiro applies, so they call wCampo
        // directly.
        g.wCampo(tcDe3, QStringLiteral("X31"), QStringLiteral("pesoL"), 1, 15, 0, x.pesoL, QStringLiteral("Peso Líquido (em kg)"));
        g.wCampo(tcDe3, QStringLiteral("X32"), QStringLiteral("pesoB"), 1, 15, 0, x.pesoB, QStringLiteral("Peso Bruto (em kg)"));
        // The seals nest inside their volume, so this call has to come before /vol. It passes the
        // index, not the item.
        GerarGrupoLacres(v);
        g.wGrupo(QStringLiteral("/vol"));
    }
}

// Looks the volume up again by its index, so v must be a valid position in NFe.Transp.Vol;
// GerarGrupoVol guarantees that through its loop bounds. A volume without seals writes nothing
// here.
void TNFeW::GerarGrupoLacres(int v)
{
    using namespace NFeW_Totais_cpp;
    const TLacresCollection& lacres = NFe.Transp.Vol.Items(v).Lacres;
    for (int l = 0; l < lacres.Count(); ++l) {
        Gerador.wGrupo(QStringLiteral("lacres"), QStringLiteral("X33"));
        texto(Gerador, "X34", "nLacre", 1, 60, 1, lacres.Items(l).nLacre, "Número dos Lacres");
        Gerador.wGrupo(QStringLiteral("/lacres"));
    }
}

// ==== Billing

void TNFeW::GerarGrupoCobr()
{
    using namespace NFeW_Totais_cpp;
    const TFat& f = NFe.Cobr.Fat;
    // This repeats the guard of GerarGrupoFat and must stay equal to it. If it accepted more than
    // that one does, a note without instalments could get a cobr with nothing inside.
    const bool fatura = preenchido(f.nFat) || positivo(f.vOrig) || positivo(f.vDesc) || positivo(f.vLiq);
    // Either part justifies the group. With instalments but no invoice data, cobr is opened,
    // GerarGrupoFat returns without writing and the dup groups follow.
    if (!fatura && NFe.Cobr.Dup.Count() == 0)
        return;
    Gerador.wGrupo(QStringLiteral("cobr"), QStringLiteral("Y01"));
    GerarGrupoFat();
    GerarGrupoDup();
    Gerador.wGrupo(QStringLiteral("/cobr"));
}

void TNFeW::GerarGrupoFat()
{
    using namespace NFeW_Totais_cpp;
    TGerador& g = Gerador;
    const TFat& f = NFe.Cobr.Fat;
    if (!(preenchido(f.nFat) || positivo(f.vOrig) || positivo(f.vDesc) || positivo(f.vLiq)))
        return;
    // F is the occurrence shared by the four invoice fields. It is 1 only when the option is on
    // and the 4.00 version test passes; with the option off, or the version test failing, it is 0
    // and the fields are optional.
    const int F = Opcoes.CamposFatObrigatorios && VersaoMinima(4.00) ? 1 : 0;
    g.wGrupo(QStringLiteral("fat"), QStringLiteral("Y02"));
    texto(g, "Y03", "nFat", 1, 60, F, f.nFat, "Número da fatura");
    dinheiro(g, "Y04", "vOrig", f.vOrig, "Valor Original da Fatura", F);
    dinheiro(g, "Y05", "vDesc", f.vDesc, "Valor do desconto", F);
    dinheiro(g, "Y06", "vLiq", f.vLiq, "Valor Líquido da Fatura", F);
    g.wGrupo(QStringLiteral("/fat"));
}

void TNFeW::GerarGrupoDup()
{
    using namespace NFeW_Totais_cpp;
    TGerador& g = Gerador;
    const TDupCollection& dups = NFe.Cobr.Dup;
    // From the 4.00 test on, the number and due date of an instalment are mandatory, with no
    // option to relax it as there is for the invoice. The amount vDup is mandatory in either case.
    const int D = VersaoMinima(4.00) ? 1 : 0;
    for (int d = 0; d < dups.Count(); ++d) {
        const TDupCollectionItem& x = dups.Items(d);
        g.wGrupo(QStringLiteral("dup"), QStringLiteral("Y07"));
        texto(g, "Y08", "nDup", 1, 60, D, x.nDup, "Número da duplicata");
        g.wCampo(tcDat, QStringLiteral("Y09"), QStringLiteral("dVenc"), 10, 10, D, x.dVenc, QStringLiteral("Data de vencimento"));
        dinheiro(g, "Y10", "vDup", x.vDup, "Valor da duplicata");
        g.wGrupo(QStringLiteral("/dup"));
    }
    // Checked after the loop, so 121 instalments are all written and a single alert follows.
    if (dups.Count() > 120)
        g.wAlerta(QStringLiteral("Y07"), QStringLiteral("dup"), QStringLiteral("Numero do item"), MaximoOcorrencias.arg(120));
}

// ==== Payment

void TNFeW::GerarGrupoPag()
{
    using namespace NFeW_Totais_cpp;
    TGerador& g = Gerador;
    const TpagCollection& pags = NFe.pag;
    const bool v4 = VersaoMinima(4.00);
    // Two layouts share this method. Under 4.00 one pag wraps a detPag per payment and closes
    // after the change amount; before it, pag itself repeats per payment with no wrapper. Under
    // 4.00 the wrapper is written even when there are no payments.
    if (v4)
        g.wGrupo(QStringLiteral("pag"), QStringLiteral("YA01"));
    for (int p = 0; p < pags.Count(); ++p) {
        const TpagCollectionItem& x = pags.Items(p);
        // The name is kept in a variable because the closing tag at the end of the iteration is
        // built from it, which keeps both layouts balanced.
        const QString grupo = v4 ? QStringLiteral("detPag") : QStringLiteral("pag");
        g.wGrupo(grupo, v4 ? QStringLiteral("YA01a") : QStringLiteral("YA01"));
        if (v4)
            texto(g, "YA01b", "indPag", 1, 1, 0, IndicadorPagamentoToStr(x.indPag), "Indicador da forma de pagamento");
        texto(g, "YA02", "tPag", 2, 2, 1, FormaPagamentoToStr(x.tPag), "Forma de Pagamento");
        dinheiro(g, "YA03", "vPag", x.vPag, "Valor do Pagamento");
        const bool cartao = x.tPag == fpCartaoCredito || x.tPag == fpCartaoDebito;
        // Card data applies to credit and debit alone, and needs either a CNPJ or a stated
        // integration type. The CNPJ test is isEmpty, not preenchido, so a CNPJ made of blanks
        // counts as present.
        if (cartao && (!x.CNPJ.isEmpty() || x.tpIntegra != tiNaoInformado)) {
            g.wGrupo(QStringLiteral("card"), QStringLiteral("YA04"));
            texto(g, "YA04a", "tpIntegra", 1, 1, 1, tpIntegraToStr(x.tpIntegra), "Tipo de Integração para pagamento");
            // Flag and authorisation depend on the CNPJ: with tpIntegra stated and no CNPJ, card
            // holds tpIntegra alone, and a cAut in the model is left out.
            if (!x.CNPJ.isEmpty()) {
                texto(g, "YA05", "CNPJ", 14, 14, 0, x.CNPJ, "CNPJ(MF)");
                texto(g, "YA06", "tBand", 2, 2, 0, BandeiraCartaoToStr(x.tBand), "Bandeira da Operadora de Cartão");
                texto(g, "YA07", "cAut", 1, 20, 0, x.cAut, "Número da Autorização");
            }
            g.wGrupo(QStringLiteral("/card"));
        }
        g.wGrupo(u'/' + grupo);
    }
    if (v4) {
        // The change belongs to the payment collection as a whole, not to one payment, so it is
        // written once, after the last detPag and before the wrapper closes.
        dinheiro(g, "YA09", "vTroco", pags.vTroco, "Valor do Pagamento", 0);
        g.wGrupo(QStringLiteral("/pag"));
    }
    // The count is of payments in both layouts, and the alert names pag even where the repeated
    // group is detPag. Payments past the hundredth have already been written by then.
    if (pags.Count() > 100)
        g.wAlerta(QStringLiteral("YA01"), QStringLiteral("pag"), QString(), MaximoOcorrencias.arg(100));
}
