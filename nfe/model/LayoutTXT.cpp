// The record templates of the NF-e TXT layout, version by version: 4.00 in full, each older
// version as the changes to the one after it.
#include "nfe/model/LayoutTXT.h"

#include <vector>

namespace LayoutTXT {

// A record template is three pointers to string literals, which live as long as the program, so a
// Modelo owns nothing and copying it from one version's list to the next costs three pointers.
// LinhasLayoutTXT joins the three parts into one line and puts that line in upper case, so the
// mixed case used in the tables has no effect on the result.
struct Modelo {
    // The key need not be unique: "<C01>" stands on the templates C, C02 and C02a. For that reason
    // the change lists address a template by its position and not by its key.
    const char16_t* chave;     // "<E05>"
    // Can differ from the key, as in "<B01>" with record "B" or "<YA>" with record "YA";
    // LinhasLayoutTXT writes it right after the padded key.
    const char16_t* registro;  // "E05"
    // Must be an empty literal, not a null pointer, for a record without fields: LinhasLayoutTXT
    // tests the converted text for emptiness to decide whether to write the first "|". Field names
    // are separated by "|" with none at the start or the end.
    const char16_t* campos;    // "XLgr¨|Nro¨|..." (empty for a record without fields)
};

// Lines primeira..ultima (counted from 1) of the list before it are replaced by modelos.
struct Troca {
    // Position in the list of the next newer version as it was before any change of the same set.
    // Within a set the ranges must rise and must not overlap, because Aplica works from the last
    // to the first and checks nothing.
    int primeira;
    // Inclusive: primeira equal to ultima replaces a single template. It must not exceed the
    // length of the list the set is applied to, since Aplica turns it into an iterator without a
    // range check.
    int ultima;
    // May hold more or fewer templates than the range covers, so a change can lengthen or shorten
    // the list. An empty vector deletes the range: {36, 36, {}} in Trocas310 drops I80, the 36th
    // template of 4.00.
    std::vector<Modelo> modelos;
};

// The base from which the other versions are derived, 118 templates. The position of an entry is
// its address in Trocas310: E05 is the 19th and N08 the 52nd. Inserting, removing or moving an
// entry here therefore means renumbering the later ranges of Trocas310, and checking the sets
// after it, whose positions depend on its result. A changed text also reaches every older version
// that does not replace that template: C05 is replaced by none of the sets, so one edit alters it
// in all four versions.
const Modelo Layout400[] = {
    {u"<B>", u"NOTA FISCAL", u"1"},
    {u"<B01>", u"A", u"4.00|^id^"},
    {u"<B01>", u"B", u"cUF¨|cNF¨|NatOp¨|mod¨|serie¨|nNF¨|dhEmi¨|dhSaiEnt¨|tpNF¨|idDest¨|cMunFG¨|tpImp¨|tpEmis¨|CDV¨|tpAmb¨|finNFe¨|indFinal¨|indPres¨|procEmi¨|verProc¨|dhCont¨|xJust¨"},
    {u"<BA>", u"BA02", u"refNFe¨"},
    {u"<BA03>", u"BA03", u"cUF¨|AAMM¨|CNPJ¨|Mod¨|serie¨|nNF¨"},
    {u"<BA10>", u"BA10", u"cUF¨|AAMM¨|IE¨|Mod¨|serie¨|nNF¨|refCTe¨"},
    {u"<BA13>", u"BA13", u"CNPJ¨"},
    {u"<BA14>", u"BA14", u"CPF¨"},
    {u"<BA20>", u"BA20", u"mod¨|nECF¨|nCOO¨"},
    {u"<C01>", u"C", u"XNome¨|XFant¨|IE¨|IEST¨|IM¨|CNAE¨|CRT¨"},
    {u"<C01>", u"C02", u"CNPJ¨"},
    {u"<C01>", u"C02a", u"CPF¨"},
    {u"<C05>", u"C05", u"XLgr¨|Nro¨|xCpl¨|xBairro¨|CMun¨|XMun¨|UF¨|CEP¨|CPais¨|XPais¨|Fone¨"},
    {u"<D01>", u"D", u"CNPJ¨|XOrgao¨|Matr¨|XAgente¨|Fone¨|UF¨|NDAR¨|DEmi¨|VDAR¨|RepEmi¨|DPag¨"},
    {u"<E01>", u"E", u"XNome¨|indIEDest¨|IE¨|ISUF¨|IM¨|EMAIL¨"},
    {u"<E01>", u"E02", u"CNPJ¨"},
    {u"<E01>", u"E03", u"CPF¨"},
    {u"<E01>", u"E03a", u"idEstrangeiro¨"},
    {u"<E05>", u"E05", u"XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨|CEP¨|CPais¨|XPais¨|Fone¨"},
    {u"<F01>", u"F", u"XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨"},
    {u"<F01>", u"F02", u"CNPJ¨"},
    {u"<F01>", u"F02a", u"CPF¨"},
    {u"<G01>", u"G", u"XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨"},
    {u"<G01>", u"G02", u"CNPJ¨"},
    {u"<G01>", u"G02a", u"CPF¨"},
    {u"<G01>", u"GA02", u"CNPJ¨"},
    {u"<G01>", u"GA03", u"CPF¨"},
    {u"<H01>", u"H", u"NItem¨|InfAdProd¨"},
    {u"<I01>", u"I", u"CProd¨|CEAN¨|XProd¨|NCM¨|CEST¨|indEscala¨|CNPJFab¨|cBenef¨|EXTIPI¨|CFOP¨|UCom¨|QCom¨|VUnCom¨|VProd¨|CEANTrib¨|UTrib¨|QTrib¨|VUnTrib¨|VFrete¨|VSeg¨|VDesc¨|VOutro¨|indTot¨|xPed¨|nItemPed¨|nFCI¨"},
    {u"<I05A>", u"I05a", u"NVE¨"},
    {u"<I05c>", u"I05c", u"CEST¨|indEscala¨|CNPJFab¨"},
    {u"<I18>", u"I18", u"NDI¨|DDI¨|XLocDesemb¨|UFDesemb¨|DDesemb¨|tpViaTransp¨|vAFRMM¨|tpIntermedio¨|CNPJ¨|UFTerceiro¨|CExportador¨"},
    {u"<I25>", u"I25", u"NAdicao¨|NSeqAdic¨|CFabricante¨|VDescDI¨|nDraw¨"},
    {u"<I50>", u"I50", u"nDraw¨"},
    {u"<I52>", u"I52", u"nRE¨|chNFe¨|qExport¨"},
    {u"<I80>", u"I80", u"nLote¨|qLote¨|dFab¨|dVal¨|cAgreg¨"},
    {u"<J01>", u"JA", u"tpOp¨|chassi¨|cCor¨|xCor¨|pot¨|Cilin¨|pesoL¨|pesoB¨|NSerie¨|TpComb¨|NMotor¨|CMT¨|Dist¨|AnoMod¨|AnoFab¨|TpPint¨|TpVeic¨|EspVeic¨|VIN¨|CondVeic¨|CMod¨|cCorDENATRAN¨|lota¨|tpRest¨"},
    {u"<K01>", u"K", u"cProdANVISA¨|vPMC¨"},
    {u"<L01>", u"L", u"TpArma¨|NSerie¨|NCano¨|Descr¨"},
    {u"<LA>", u"LA", u"cProdANP¨|descANP¨|pGLP¨|pGNn¨|pGNi¨|vPart¨|CODIF¨|qTemp¨|UFCons¨"},
    {u"<LA07>", u"LA07", u"QBCProd¨|VAliqProd¨|VCIDE¨"},
    {u"<LA11>", u"LA11", u"nBico¨|nBomba¨|nTanque¨|vEncIni¨|vEncFin¨"},
    {u"<LB>", u"LB", u"nRECOPI¨"},
    {u"<M01>", u"M", u"VTotTrib¨"},
    {u"<N01>", u"N", u""},
    {u"<N02>", u"N02", u"Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨|pFCP¨|vFCP¨"},
    {u"<N03>", u"N03", u"Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨|vBCFCP¨|pFCP¨|vFCP¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨"},
    {u"<N04>", u"N04", u"Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|vBCFCP¨|pFCP¨|vFCP¨|VICMSDeson¨|MotDesICMS¨"},
    {u"<N05>", u"N05", u"Orig¨|CST¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|VICMSDeson¨|MotDesICMS¨"},
    {u"<N06>", u"N06", u"Orig¨|CST¨|vICMSDeson¨|MotDesICMS¨"},
    {u"<N07>", u"N07", u"Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMSOp¨|PDif¨|VICMSDif¨|VICMS¨|vBCFCP¨|pFCP¨|vFCP¨"},
    {u"<N08>", u"N08", u"Orig¨|CST¨|VBCSTRet¨|pST¨|VICMSSTRet¨|vICMSSTRet¨|vBCFCPSTRet¨|pFCPSTRet¨|vFCPSTRet¨|pRedBCEfet¨|vBCEfet¨|pICMSEfet¨|vICMSEfet¨"},
    {u"<N09>", u"N09", u"Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|vBCFCP¨|pFCP¨|vFCP¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|VICMSDeson¨|MotDesICMS¨"},
    {u"<N10>", u"N10", u"Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|vBCFCP¨|pFCP¨|vFCP¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|VICMSDeson¨|MotDesICMS¨"},
    {u"<N10a>", u"N10a", u"Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|pBCOp¨|UFST¨"},
    {u"<N10b>", u"N10b", u"Orig¨|CST¨|vBCSTRet¨|vICMSSTRet¨|vBCSTDest¨|vICMSSTDest¨"},
    {u"<N10c>", u"N10c", u"Orig¨|CSOSN¨|pCredSN¨|vCredICMSSN¨"},
    {u"<N10d>", u"N10d", u"Orig¨|CSOSN¨"},
    {u"<N10e>", u"N10e", u"Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|pCredSN¨|vCredICMSSN¨"},
    {u"<N10f>", u"N10f", u"Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨"},
    {u"<N10g>", u"N10g", u"Orig¨|CSOSN¨|vBCSTRet¨|pST¨|vICMSSTRet¨|vBCFCPSTRet¨|pFCPSTRet¨|vFCPSTRet¨|pRedBCEfet¨|vBCEfet¨|pICMSEfet¨|vICMSEfet¨"},
    {u"<N10h>", u"N10h", u"Orig¨|CSOSN¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|pCredSN¨|vCredICMSSN¨"},
    {u"<NA>", u"NA", u"vBCUFDest¨|vBCFCPUFDest¨|pFCPUFDest¨|pICMSUFDest¨|pICMSInter¨|pICMSInterPart¨|vFCPUFDest¨|vICMSUFDest¨|vICMSUFRemet¨"},
    {u"<O01>", u"O", u"CNPJProd¨|CSelo¨|QSelo¨|CEnq¨"},
    {u"<O07>", u"O07", u"CST¨|VIPI¨"},
    {u"<O07>", u"O10", u"VBC¨|PIPI¨|VIPI¨"},
    {u"<O07>", u"O11", u"QUnid¨|VUnid¨|VIPI¨"},
    {u"<O08>", u"O08", u"CST¨"},
    {u"<P01>", u"P", u"VBC¨|VDespAdu¨|VII¨|VIOF¨"},
    {u"<Q01>", u"Q", u""},
    {u"<Q02>", u"Q02", u"CST¨|VBC¨|PPIS¨|VPIS¨"},
    {u"<Q03>", u"Q03", u"CST¨|QBCProd¨|VAliqProd¨|VPIS¨"},
    {u"<Q04>", u"Q04", u"CST¨"},
    {u"<Q05>", u"Q05", u"CST¨|VPIS¨"},
    {u"<Q05>", u"Q07", u"VBC¨|PPIS¨|VPIS¨"},
    {u"<Q05>", u"Q10", u"QBCProd¨|VAliqProd¨"},
    {u"<R01>", u"R", u"VPIS¨"},
    {u"<R01>", u"R02", u"VBC¨|PPIS¨|VPIS¨"},
    {u"<R01>", u"R04", u"QBCProd¨|VAliqProd¨|VPIS¨"},
    {u"<S01>", u"S", u""},
    {u"<S02>", u"S02", u"CST¨|VBC¨|PCOFINS¨|VCOFINS¨"},
    {u"<S03>", u"S03", u"CST¨|QBCProd¨|VAliqProd¨|VCOFINS¨"},
    {u"<S04>", u"S04", u"CST¨"},
    {u"<S05>", u"S05", u"CST¨|VCOFINS¨"},
    {u"<S05>", u"S07", u"VBC¨|PCOFINS¨"},
    {u"<S05>", u"S09", u"QBCProd¨|VAliqProd¨"},
    {u"<T01>", u"T", u"VCOFINS¨"},
    {u"<T01>", u"T02", u"VBC¨|PCOFINS¨"},
    {u"<T01>", u"T04", u"QBCProd¨|VAliqProd¨"},
    {u"<U01>", u"U", u"VBC¨|VAliq¨|VISSQN¨|CMunFG¨|CListServ¨|VDeducao¨|VOutro¨|VDescIncond¨|VDescCond¨|VISSRet¨|IndISS¨|CServico¨|CMun¨|CPais¨|NProcesso¨|IndIncentivo¨"},
    {u"<UA>", u"UA", u"ImpostoDevol¨|PDevol¨|IPI¨|VIPIDevol¨"},
    {u"<W01>", u"W", u""},
    {u"<W02>", u"W02", u"vBC¨|vICMS¨|vICMSDeson¨|vFCP¨|vFCPUFDest¨|vICMSUFDest¨|vICMSUFRemet¨|vBCST¨|vST¨|vFCPST¨|vFCPSTRet¨|vProd¨|vFrete¨|vSeg¨|vDesc¨|vII¨|vIPI¨|vIPIDevol¨|vPIS¨|vCOFINS¨|vOutro¨|vNF¨|vTotTrib¨"},
    {u"<W17>", u"W17", u"VServ¨|VBC¨|VISS¨|VPIS¨|VCOFINS¨|dCompet¨|vDeducao¨|vOutro¨|vDescIncond¨|vDescCond¨|vISSRet¨|cRegTrib¨"},
    {u"<W23>", u"W23", u"VRetPIS¨|VRetCOFINS¨|VRetCSLL¨|VBCIRRF¨|VIRRF¨|VBCRetPrev¨|VRetPrev¨"},
    {u"<X01>", u"X", u"ModFrete¨"},
    {u"<X03>", u"X03", u"XNome¨|IE¨|XEnder¨|XMun¨|UF¨"},
    {u"<X03>", u"X04", u"CNPJ¨"},
    {u"<X03>", u"X05", u"CPF¨"},
    {u"<X11>", u"X11", u"VServ¨|VBCRet¨|PICMSRet¨|VICMSRet¨|CFOP¨|CMunFG¨"},
    {u"<X18>", u"X18", u"Placa¨|UF¨|RNTC¨"},
    {u"<X22>", u"X22", u"Placa¨|UF¨|RNTC¨|Vagao¨|Balsa¨"},
    {u"<X26>", u"X26", u"QVol¨|Esp¨|Marca¨|NVol¨|PesoL¨|PesoB¨"},
    {u"<X26>", u"X33", u"NLacre¨"},
    {u"<Y01>", u"Y", u""},
    {u"<Y02>", u"Y02", u"NFat¨|VOrig¨|VDesc¨|VLiq¨"},
    {u"<Y07>", u"Y07", u"NDup¨|DVenc¨|VDup¨"},
    {u"<YA>", u"YA", u"indPag¨|TPag¨|VPag¨|Card¨|CNPJ¨|TBand¨|CAut¨"},
    {u"<YA09>", u"YA09", u"vTroco¨"},
    {u"<Z01>", u"Z", u"InfAdFisco¨|InfCpl¨"},
    {u"<Z04>", u"Z04", u"XCampo¨|XTexto¨"},
    {u"<Z07>", u"Z07", u"XCampo¨|XTexto¨"},
    {u"<Z10>", u"Z10", u"NProc¨|IndProc¨"},
    {u"<ZA>", u"ZA", u"UFSaidaPais¨|XLocExporta¨|XLocDespacho¨"},
    {u"<ZB>", u"ZB", u"XNEmp¨|XPed¨|XCont¨"},
    {u"<ZC>", u"ZC", u"Safra¨|Ref¨|QTotMes¨|QTotAnt¨|QTotGer¨|VFor¨|VTotDed¨|VLiqFor¨"},
    {u"<ZC04>", u"ZC04", u"Dia¨|Qtde¨"},
    {u"<ZC10>", u"ZC10", u"XDed¨|VDed¨"},
};
// Turns the 4.00 list into the 3.10 list; positions count in Layout400. The length stays at 118
// because the changes cancel out: I80, LA11 and YA09 go (three fewer), while position 93, the
// single W02 of 4.00, becomes W02, W04c, W04e and W04g (three more). Positions after a deletion
// still count the deleted line, so K is addressed as 38 although I80 at 36 is removed by the same
// set.
const std::vector<Troca> Trocas310 = {
    {2, 3, {{u"<B01>", u"A", u"3.10|^id^"}, {u"<B01>", u"B", u"cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dhEmi¨|dhSaiEnt¨|tpNF¨|idDest¨|cMunFG¨|tpImp¨|tpEmis¨|CDV¨|tpAmb¨|finNFe¨|indFinal¨|indPres¨|procEmi¨|verProc¨|dhCont¨|xJust¨"}}},
    {29, 29, {{u"<I01>", u"I", u"CProd¨|CEAN¨|XProd¨|NCM¨|EXTIPI¨|CFOP¨|UCom¨|QCom¨|VUnCom¨|VProd¨|CEANTrib¨|UTrib¨|QTrib¨|VUnTrib¨|VFrete¨|VSeg¨|VDesc¨|VOutro¨|indTot¨|xPed¨|nItemPed¨|nFCI¨"}}},
    {31, 31, {{u"<I05c>", u"I05c", u"CEST¨"}}},
    {36, 36, {}},
    {38, 38, {{u"<K01>", u"K", u"NLote¨|QLote¨|DFab¨|DVal¨|VPMC¨"}}},
    {40, 40, {{u"<LA>", u"LA", u"CProdANP¨|pMixGN¨|CODIF¨|QTemp¨|UFCons¨"}}},
    {42, 42, {}},
    {46, 49, {{u"<N02>", u"N02", u"Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨"}, {u"<N03>", u"N03", u"Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨"}, {u"<N04>", u"N04", u"Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|VICMSDeson¨|MotDesICMS¨"}, {u"<N05>", u"N05", u"Orig¨|CST¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|VICMSDeson¨|MotDesICMS¨"}}},
    {51, 54, {{u"<N07>", u"N07", u"Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMSOp¨|PDif¨|VICMSDif¨|VICMS¨"}, {u"<N08>", u"N08", u"Orig¨|CST¨|VBCSTRet¨|VICMSSTRet¨"}, {u"<N09>", u"N09", u"Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|VICMSDeson¨|MotDesICMS¨"}, {u"<N10>", u"N10", u"Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|VICMSDeson¨|MotDesICMS¨"}}},
    {59, 64, {{u"<N10e>", u"N10e", u"Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|pCredSN¨|vCredICMSSN¨"}, {u"<N10f>", u"N10f", u"Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨"}, {u"<N10g>", u"N10g", u"Orig¨|CSOSN¨|vBCSTRet¨|vICMSSTRet¨"}, {u"<N10h>", u"N10h", u"Orig¨|CSOSN¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|pCredSN¨|vCredICMSSN¨"}, {u"<NA>", u"NA", u"vBCUFDest¨|pFCPUFDest¨|pICMSUFDest¨|pICMSInter¨|pICMSInterPart¨|vFCPUFDest¨|vICMSUFDest¨|vICMSUFRemet¨"}, {u"<O01>", u"O", u"ClEnq¨|CNPJProd¨|CSelo¨|QSelo¨|CEnq¨"}}},
    {78, 79, {{u"<R01>", u"R02", u"VBC¨|PPIS¨"}, {u"<R01>", u"R04", u"QBCProd¨|VAliqProd¨"}}},
    {93, 93, {{u"<W02>", u"W02", u"vBC¨|vICMS¨|vICMSDeson¨|vBCST¨|vST¨|vProd¨|vFrete¨|vSeg¨|vDesc¨|vII¨|vIPI¨|vPIS¨|vCOFINS¨|vOutro¨|vNF¨|vTotTrib¨"}, {u"<W04c>", u"W04c", u"vFCPUFDest¨"}, {u"<W04e>", u"W04e", u"vICMSUFDest¨"}, {u"<W04g>", u"W04g", u"vICMSUFRemet¨"}}},
    {108, 109, {{u"<YA>", u"YA", u"TPag¨|VPag¨|Card¨|CNPJ¨|TBand¨|CAut¨"}}},
};
// Turns the 3.10 list into the 2.00 list; positions count in the result of Trocas310, not in
// Layout400. JA, for instance, is 37th in 4.00 but 36th here, since I80 is already gone, and it
// closes the range 30 to 36 that shrinks to I18, I25 and J. The first range grows from nine
// templates to ten, the last shrinks from five to two, and the whole set takes the list from 118
// to 105.
const std::vector<Troca> Trocas200 = {
    {1, 9, {{u"<B01>", u"NOTA FISCAL", u"1"}, {u"<B01>", u"A", u"2.00|^id^"}, {u"<B01>", u"B", u"cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dEmi¨|dSaiEnt¨|hSaiEnt¨|tpNF¨|cMunFG¨|TpImp¨|TpEmis¨|CDV¨|TpAmb¨|FinNFe¨|ProcEmi¨|VerProc¨|dhCont¨|xJust¨"}, {u"<B12a>", u"B13", u"refNFe¨"}, {u"<B14>", u"B14", u"cUF¨|AAMM¨|CNPJ¨|Mod¨|serie¨|nNF¨"}, {u"<B20a>", u"B20a", u"cUF¨|AAMM¨|IE¨|Mod¨|serie¨|nNF¨"}, {u"<B20d>", u"B20d", u"CNPJ¨"}, {u"<B20e>", u"B20e", u"CPF¨"}, {u"<B20i>", u"B20i", u"refCTe¨"}, {u"<B20j>", u"B20j", u"mod¨|nECF¨|nCOO¨"}}},
    {15, 15, {{u"<E01>", u"E", u"XNome¨|IE¨|ISUF¨|EMAIL¨"}}},
    {18, 18, {}},
    {26, 27, {}},
    {30, 36, {{u"<I18>", u"I18", u"NDI¨|DDI¨|XLocDesemb¨|UFDesemb¨|DDesemb¨|CExportador¨"}, {u"<I25>", u"I25", u"NAdicao¨|NSeqAdic¨|CFabricante¨|VDescDI¨"}, {u"<J01>", u"J", u"tpOp¨|chassi¨|cCor¨|xCor¨|pot¨|Cilin¨|pesoL¨|pesoB¨|NSerie¨|TpComb¨|NMotor¨|CMT¨|Dist¨|AnoMod¨|AnoFab¨|TpPint¨|TpVeic¨|EspVeic¨|VIN¨|CondVeic¨|CMod¨|cCorDENATRAN¨|lota¨|tpRest¨"}}},
    {38, 41, {{u"<L00>", u"L", u"TpArma¨|NSerie¨|NCano¨|Descr¨"}, {u"<L01>", u"L01", u"CProdANP¨|CODIF¨|QTemp¨|UFCons¨"}, {u"<L105>", u"L105", u"QBCProd¨|VAliqProd¨|VCIDE¨"}, {u"<L109>", u"L109", u"VBCICMS¨|VICMS¨|VBCICMSST¨|VICMSST¨"}, {u"<L114>", u"L114", u"VBCICMSSTDest¨|VICMSSTDest¨"}, {u"<L117>", u"L117", u"VBCICMSSTCons¨|VICMSSTCons¨|UFCons¨"}}},
    {46, 49, {{u"<N04>", u"N04", u"Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨"}, {u"<N05>", u"N05", u"Orig¨|CST¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨"}, {u"<N06>", u"N06", u"Orig¨|CST¨"}, {u"<N07>", u"N07", u"Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨"}}},
    {51, 53, {{u"<N09>", u"N09", u"Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨"}, {u"<N10>", u"N10", u"Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨"}, {u"<N10a>", u"N10a", u"Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|pBCOp¨|UFST¨"}}},
    {59, 59, {{u"<N10g>", u"N10g", u"Orig¨|CSOSN¨|modBCST¨|vBCSTRet¨|vICMSSTRet¨"}}},
    {61, 61, {}},
    {64, 65, {{u"<O07>", u"O10", u"VBC¨|PIPI¨"}, {u"<O07>", u"O11", u"QUnid¨|VUnid¨"}}},
    {73, 73, {{u"<Q05>", u"Q07", u"VBC¨|PPIS¨"}}},
    {88, 89, {{u"<U01>", u"U", u"VBC¨|VAliq¨|VISSQN¨|CMunFG¨|CListServ¨|CSitTrib¨"}}},
    {91, 95, {{u"<W02>", u"W02", u"VBC¨|VICMS¨|VBCST¨|VST¨|VProd¨|VFrete¨|VSeg¨|VDesc¨|VII¨|VIPI¨|VPIS¨|VCOFINS¨|VOutro¨|VNF¨|VTotTrib¨"}, {u"<W17>", u"W17", u"VServ¨|VBC¨|VISS¨|VPIS¨|VCOFINS¨"}}},
    {98, 98, {{u"<X03>", u"X03", u"XNome¨|IE¨|XEnder¨|UF¨|XMun¨"}}},
    {103, 103, {{u"<X22>", u"X22", u"Placa¨|UF¨|RNTC¨"}}},
    {105, 105, {{u"<X33>", u"X33", u"NLacre¨"}}},
    {109, 109, {}},
    {114, 118, {{u"<ZA01>", u"ZA", u"UFEmbarq¨|XLocEmbarq¨"}, {u"<ZB01>", u"ZB", u"XNEmp¨|XPed¨|XCont¨"}}},
};
// Turns the 2.00 list into the 1.10 list; positions count in the result of Trocas200. Range 6 to
// 11 runs from B20a to C and leaves only C, range 20 to 25 folds the F and G records with their
// CNPJ and CPF lines into one F and one G, and range 48 to 56 replaces N10 to N10h by a single
// N10. With Z07 deleted at 102, 105 templates become 87.
const std::vector<Troca> Trocas110 = {
    {2, 3, {{u"<B01>", u"A", u"1.10|^id^"}, {u"<B01>", u"B", u"cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dEmi¨|dSaiEnt¨|tpNF¨|cMunFG¨|TpImp¨|TpEmis¨|CDV¨|TpAmb¨|FinNFe¨|ProcEmi¨|VerProc¨"}}},
    {6, 11, {{u"<C01>", u"C", u"XNome¨|XFant¨|IE¨|IEST¨|IM¨|CNAE¨"}}},
    {16, 16, {{u"<E01>", u"E", u"XNome¨|IE¨|ISUF¨"}}},
    {20, 25, {{u"<F01>", u"F", u"CNPJ¨|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨"}, {u"<G01>", u"G", u"CNPJ¨|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨"}}},
    {27, 27, {{u"<I01>", u"I", u"CProd¨|CEAN¨|XProd¨|NCM¨|EXTIPI¨|Genero¨|CFOP¨|UCom¨|QCom¨|VUnCom¨|VProd¨|CEANTrib¨|UTrib¨|QTrib¨|VUnTrib¨|VFrete¨|VSeg¨|VDesc¨"}}},
    {30, 30, {{u"<J01>", u"J", u"TpOp¨|Chassi¨|CCor¨|XCor¨|Pot¨|CM3¨|PesoL¨|PesoB¨|NSerie¨|TpComb¨|NMotor¨|CMKG¨|Dist¨|RENAVAM¨|AnoMod¨|AnoFab¨|TpPint¨|TpVeic¨|EspVeic¨|VIN¨|CondVeic¨|CMod¨"}}},
    {33, 33, {{u"<L01>", u"L01", u"CProdANP¨|CODIF¨|QTemp¨"}}},
    {46, 46, {{u"<N08>", u"N08", u"Orig¨|CST¨|VBCST¨|VICMSST¨"}}},
    {48, 56, {{u"<N10>", u"N10", u"Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨"}}},
    {83, 83, {{u"<U01>", u"U", u"VBC¨|VAliq¨|VISSQN¨|CMunFG¨|CListServ¨"}}},
    {102, 102, {}},
};

// Applies one set of changes and returns the older version's list. The list is taken by value, so
// the caller's vector stays intact and can still be returned or used as the base of another set.
std::vector<Modelo> Aplica(std::vector<Modelo> lista, const std::vector<Troca>& trocas)
{
    // The line numbers are those of the list before any change: from the last one up.
    for (auto t = trocas.rbegin(); t != trocas.rend(); ++t) {
        // Positions count from 1 and iterators from 0, hence the minus one. Going backwards keeps
        // this valid: were Trocas310 applied forwards, deleting position 36 would move L to
        // position 38, and the change meant for K would overwrite L.
        auto inicio = lista.begin() + (t->primeira - 1);
        // The end iterator of erase is exclusive, so begin plus ultima, without a minus one, makes
        // the range include the template number ultima. The returned iterator is kept because
        // erase invalidates the old one from the point of erasure on.
        inicio = lista.erase(inicio, lista.begin() + t->ultima);
        // Inserts before the element that followed the erased range, or at the end when the range
        // closed the list, as with 114 to 118 in Trocas200. With an empty modelos nothing is
        // inserted and the change is a pure deletion.
        lista.insert(inicio, t->modelos.begin(), t->modelos.end());
    }
    // A by-value parameter is moved out on return, so the list is not copied again.
    return lista;
}

// Builds the list of a version by walking back from 4.00 through each set in turn, stopping at the
// version asked for. The text must match exactly: "4.0" or " 4.00" is unknown. Nothing is cached,
// so each call builds its lists again.
std::vector<Modelo> Modelos(const QString& versao)
{
    // A copy in a vector, because Layout400 is a constant array and Aplica needs a list that can
    // change its length.
    std::vector<Modelo> v400(std::begin(Layout400), std::end(Layout400));
    if (versao == QLatin1String("4.00"))
        return v400;
    // Trocas310 must be applied to the plain 4.00 list and nothing else, since its positions are
    // only right there.
    std::vector<Modelo> v310 = Aplica(v400, Trocas310);
    if (versao == QLatin1String("3.10"))
        return v310;
    // Starts from v310, not v400: the sets form a chain, and skipping one would shift the
    // positions of the next.
    std::vector<Modelo> v200 = Aplica(v310, Trocas200);
    if (versao == QLatin1String("2.00"))
        return v200;
    // The last link of the chain, so its result needs no variable of its own.
    if (versao == QLatin1String("1.10"))
        return Aplica(v200, Trocas110);
    // An unknown version gets here after the lists down to 2.00 were built; the empty list then
    // becomes an empty list of lines and an empty text in the two public functions.
    return {};
}

}  // namespace LayoutTXT

// Makes each template into its final line, for example "<E05>   E05|XLGR¨|NRO¨|XCPL¨|..." from the
// 19th entry of 4.00. The order is that of the table.
QStringList LinhasLayoutTXT(const QString& versao)
{
    QStringList linhas;
    for (const LayoutTXT::Modelo& m : LayoutTXT::Modelos(versao)) {
        const QString chave = QString::fromUtf16(m.chave);
        // Pads the key with blanks to eight columns, so "<E05>" gets three and "<BA03>" two. A
        // longer key would be left whole, without any blank before the record identifier.
        QString linha = chave.leftJustified(8) + QString::fromUtf16(m.registro);
        const QString campos = QString::fromUtf16(m.campos);
        // Without this test a record that has no fields, such as N, Q or W, would end in a stray
        // "|" and look as if it had one nameless field.
        if (!campos.isEmpty())
            linha += u'|' + campos;
        // Upper case covers the whole line, the key and the placeholder included: "<I05c>" becomes
        // "<I05C>" and "^id^" becomes "^ID^". Searches in these lines must therefore use
        // upper-case names.
        linhas.append(linha.toUpper());
    }
    return linhas;
}

// Joins the lines of LinhasLayoutTXT into one text; that function is the one to use when the
// templates are wanted one by one.
QString ObterLayoutTXT(const QString& versao)
{
    QString texto;
    // The last template gets its line end too, so splitting the text on that pair gives one empty
    // piece at the end. The pair is not the usual CR LF: a search for CR LF finds nothing in this
    // text.
    for (const QString& linha : LinhasLayoutTXT(versao))
        texto += linha + QStringLiteral("\n\r");
    return texto;
}
