// The CF-e SAT sale document.
#include "sat/CFe.h"

#include "sat/CFeComum.h"
#include "sat/CFeR.h"
#include "sat/CFeW.h"

namespace CFe {

// One line for each class the header declares with NFE_CAMPOS; a class added there needs its line
// here. TMPCollection is absent because it writes its own Assign further down.
NFE_ASSIGN(TInfCFe)
NFE_ASSIGN(Tide)
NFE_ASSIGN(TenderEmit)
NFE_ASSIGN(TEmit)
NFE_ASSIGN(TDest)
NFE_ASSIGN(TEntrega)
NFE_ASSIGN(TobsFiscoDetCollectionItem)
NFE_ASSIGN(TProd)
NFE_ASSIGN(TICMS)
NFE_ASSIGN(TPIS)
NFE_ASSIGN(TPISST)
NFE_ASSIGN(TCOFINS)
NFE_ASSIGN(TCOFINSST)
NFE_ASSIGN(TISSQN)
NFE_ASSIGN(TImposto)
NFE_ASSIGN(TDetCollectionItem)
NFE_ASSIGN(TICMSTot)
NFE_ASSIGN(TISSQNtot)
NFE_ASSIGN(TDescAcrEntr)
NFE_ASSIGN(TTotal)
NFE_ASSIGN(TMPCollectionItem)
NFE_ASSIGN(TobsFiscoCollectionItem)
NFE_ASSIGN(TInfAdic)

void TInfCFe::Clear()
{
    versao = 0;
    versaoDadosEnt = 0;
    versaoSB = 0;
    ID.clear();
}

TDateTime Tide::dEmi() const
{
    return cfe_comum::Dia(dhEmi);
}

TDateTime Tide::hEmi() const
{
    return cfe_comum::Hora(dhEmi);
}

// Only the day changes, so SetdEmi and SethEmi may be called in either order. With 10 March 14:30
// stored, setting 12 March gives 12 March 14:30.
void Tide::SetdEmi(TDateTime v)
{
    dhEmi = cfe_comum::ComDia(dhEmi, v);
}

void Tide::SethEmi(TDateTime v)
{
    dhEmi = cfe_comum::ComHora(dhEmi, v);
}

// Resets the device's fixed fields here and leaves the rest to ClearSessao. A new field belongs in
// just one of the two: in ClearSessao it is lost at each sale, here it survives until a full
// clear.
void Tide::Clear()
{
    cUF = 0;
    modelo = 0;
    nserieSAT = 0;
    numeroCaixa = 0;
    // A cleared document points to the test environment until the caller sets another.
    tpAmb = taHomologacao;
    CNPJ.clear();
    signAC.clear();
    ClearSessao();
}

void Tide::ClearSessao()
{
    cNF = 0;
    nCFe = 0;
    cDV = 0;
    dhEmi = TDateTime();
    assinaturaQRCODE.clear();
}

void TenderEmit::Clear()
{
    xLgr.clear();
    nro.clear();
    xCpl.clear();
    xBairro.clear();
    xMun.clear();
    CEP = 0;
}

void TEmit::Clear()
{
    CNPJ.clear();
    xNome.clear();
    xFant.clear();
    IE.clear();
    IM.clear();
    EnderEmit.Clear();
    cRegTrib = RTSimplesNacional;
    cRegTribISSQN = RTISSNenhum;
    indRatISSQN = irSim;
}

void TDest::Clear()
{
    CNPJCPF.clear();
    xNome.clear();
}

void TEntrega::Clear()
{
    xLgr.clear();
    nro.clear();
    xCpl.clear();
    xBairro.clear();
    xMun.clear();
    UF.clear();
}

// One filled field is enough to make the address count as present, even UF alone; a text of blanks
// also counts as filled.
bool TEntrega::Vazio() const
{
    for (const QString* t : {&xLgr, &nro, &xCpl, &xBairro, &xMun, &UF})
        if (!t->isEmpty()) return false;
    return true;
}

void TProd::Clear()
{
    cProd.clear();
    cEAN.clear();
    xProd.clear();
    NCM.clear();
    CEST.clear();
    CFOP.clear();
    uCom.clear();
    EhCombustivel = false;
    qCom = vProd = vDesc = vOutro = vItem = vRatDesc = vRatAcr = Money();
    // vUnCom is a double, not Money, so it is reset apart from this chain.
    vUnCom = 0;
    indRegra = irArredondamento;
    obsFiscoDet.Clear();
}

void TICMS::Clear()
{
    orig = oeNacional;
    CST = cst00;
    CSOSN = csosnVazio;
    pICMS = vICMS = Money();
}

void TPIS::Clear()
{
    CST = pis01;
    vBC = pPIS = vPIS = qBCProd = vAliqProd = Money();
}

void TPISST::Clear()
{
    vBc = pPis = qBCProd = vAliqProd = vPIS = Money();
}

void TCOFINS::Clear()
{
    CST = cof01;
    vBC = pCOFINS = vCOFINS = vAliqProd = qBCProd = Money();
}

void TCOFINSST::Clear()
{
    vBC = pCOFINS = qBCProd = vAliqProd = vCOFINS = Money();
}

void TISSQN::Clear()
{
    vDeducISSQN = vBC = vAliq = vISSQN = Money();
    cMunFG = 0;
    cListServ.clear();
    cServTribMun.clear();
    // Zero returns the item to goods; a leftover 1 would mark the next one as a service.
    cNatOp = 0;
    indIncFisc = iiNao;
}

void TImposto::Clear()
{
    vItem12741 = Money();
    ICMS.Clear();
    PIS.Clear();
    PISST.Clear();
    COFINS.Clear();
    COFINSST.Clear();
    ISSQN.Clear();
}

void TDetCollectionItem::Clear()
{
    nItem = 0;
    infAdProd.clear();
    Prod.Clear();
    Imposto.Clear();
}

void TICMSTot::Clear()
{
    vICMS = vProd = vDesc = vPIS = vCOFINS = vPISST = vCOFINSST = vOutro = Money();
}

void TISSQNtot::Clear()
{
    vBC = vISS = vPIS = vCOFINS = vPISST = vCOFINSST = Money();
}

void TDescAcrEntr::Clear()
{
    vDescSubtot = vAcresSubtot = Money();
}

void TTotal::Clear()
{
    ICMSTot.Clear();
    vCFe = Money();
    ISSQNtot.Clear();
    DescAcrEntr.Clear();
    vCFeLei12741 = Money();
}

void TMPCollection::Clear()
{
    // The base call removes only the items; the change lives outside them and needs its own reset.
    TCollection::Clear();
    vTroco = Money();
}

// Source must really be a TMPCollection, since the cast is unchecked. The base copies the payments
// but knows nothing of vTroco.
void TMPCollection::Assign(const TPersistent& Source)
{
    TCollectionOf<TMPCollectionItem>::Assign(Source);
    vTroco = static_cast<const TMPCollection&>(Source).vTroco;
}

void TInfAdic::Clear()
{
    infCpl.clear();
    obsFisco.Clear();
}

}  // namespace CFe

TCFe::TCFe()
{
    Clear();
}

// Clears the parts that outlive a sale, then ClearSessao does the rest. The session fields of ide
// are reset twice, with the same result.
void TCFe::Clear()
{
    infCFe.Clear();
    ide.Clear();
    Emit.Clear();
    ClearSessao();
}

// Drops the kept XML and file name together with the data, so the last sale's bytes cannot be
// taken for the new one's.
void TCFe::ClearSessao()
{
    FXMLOriginal.clear();
    NomeArquivo.clear();
    ide.ClearSessao();
    Dest.Clear();
    Entrega.Clear();
    Det.Clear();
    Total.Clear();
    Pagto.Clear();
    InfAdic.Clear();
    signature.Clear();
}

// The flags are copied into a new writer at each call, so a change to them counts from the next
// call on. The result replaces the bytes held in FXMLOriginal, including those of a loaded
// document.
QByteArray TCFe::GerarXML(bool ApenasTagsAplicacao)
{
    TCFeW w(this);
    w.Gerador.Opcoes.RetirarAcentos = RetirarAcentos;
    w.Gerador.Opcoes.RetirarEspacos = RetirarEspacos;
    w.Gerador.Opcoes.IdentarXML = IdentarXML;
    w.Gerador.Opcoes.TamanhoIdentacao = TamanhoIdentacao;
    w.Opcoes.AjustarTagNro = AjustarTagNro;
    w.GerarXml(ApenasTagsAplicacao);
    // Copied now because the writer and its list end with this method.
    FAlertas = w.Gerador.ListaDeAlertas;
    const QString texto = w.Gerador.ArquivoFormatoXML;
    // The builder's text is Unicode: it goes to UTF-8 as it is, declaration in front.
    if (cfe_comum::DeclaraUtf8(texto))
        FXMLOriginal = texto.toUtf8();
    else
        FXMLOriginal = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + texto.toUtf8();
    return FXMLOriginal;
}

// The reader fills this object directly; fields are not cleared here first, and FXMLOriginal is
// left alone.
void TCFe::LerTexto(const QString& texto)
{
    TCFeR r(this);
    r.Leitor.Arquivo = texto;
    r.LerXml();
}
