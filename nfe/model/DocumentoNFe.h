// The NF-e document model: the in-memory form of one NF-e (model 55) or NFC-e (model 65) of
// layout 4.00, a tree of group objects and collections named after the elements of the tax
// authority's layout. The issuing windows fill it, the XML writer writes it, the XML and TXT
// readers fill it, the DANFE reads it. It holds data only: it checks and computes nothing.
//
// Rules shared by every class (see Modelo.h for the frame):
//  - properties are public members, in declaration order; currency is Money (four decimals),
//    float is double, date-time is TDateTime (0: not informed), coded fields are the
//    enumerations of Conversao.h and ConversaoNFe.h;
//  - groups and collections are owned and never replaced: a group property is always there;
//    a collection is filled with Add and read with Items(i) (zero-based; an index out of
//    range raises EListError);
//  - constructors set the defaults; everything else starts at zero, empty, 0 date-time or the
//    first value of its enumeration;
//  - Assign copies a whole tree, property by property in declaration order; a collection is
//    emptied and refilled item by item.
#pragma once

#include <QString>

#include "nfe/model/Conversao.h"
#include "nfe/model/ConversaoNFe.h"
#include "nfe/model/Emit.h"
#include "nfe/model/Modelo.h"
#include "nfe/model/ProcNFe.h"
#include "nfe/model/Signature.h"
#include "platform/DateTime.h"
#include "platform/Money.h"

// A party abroad: the municipality and state written for it.
inline constexpr int CodigoMunicipioExterior = 9999999;
inline const QString NomeMunicipioExterior = QStringLiteral("EXTERIOR");
inline const QString UFExterior = QStringLiteral("EX");

// Declares a group class from its property list.
#define NFE_GRUPO(Classe, LISTA)                                                                                     \
    class Classe : public TPersistent {                                                                              \
        NFE_CAMPOS(Classe, LISTA);                                                                                   \
    }
// The same for a collection item.
#define NFE_ITEM(Classe, LISTA)                                                                                      \
    class Classe : public TCollectionItem {                                                                          \
        NFE_CAMPOS(Classe, LISTA);                                                                                   \
    }

// ==== Identification and referenced documents

class TInfNFe : public TPersistent {
public:
    QString ID;
    // The stored version when above 0, else 2. The writers branch on it.
    double Versao() const { return FVersao > 0 ? FVersao : 2.0; }
    void SetVersao(double valor) { FVersao = valor; }
    // The version attribute: versao="4.00" (versao="2.00" for a stored 0 or less).
    QString VersaoStr() const;
    // Copies ID and the version as read, so a stored 0 gives a copy with 2.
    void Assign(const TPersistent& Source) override;
    template <class F>
    static void Campos(F&& f)
    {
        f("ID", &TInfNFe::ID);
        f("Versao", &TInfNFe::Versao);
    }

private:
    double FVersao = 0;
};

// Referenced model 1/1A paper note.
#define NFE_TRefNF(F) F(int, cUF) F(QString, AAMM) F(QString, CNPJ) F(int, modelo) F(int, serie) F(int, nNF)
NFE_GRUPO(TRefNF, NFE_TRefNF);

// Referenced rural producer's note.
#define NFE_TRefNFP(F)                                                                                               \
    F(int, cUF) F(QString, AAMM) F(QString, CNPJCPF) F(QString, IE) F(QString, modelo) F(int, serie) F(int, nNF)
NFE_GRUPO(TRefNFP, NFE_TRefNFP);

// Referenced fiscal-printer receipt.
#define NFE_TRefECF(F) F(TfisECFModRef, modelo) F(QString, nECF) F(QString, nCOO)
NFE_GRUPO(TRefECF, NFE_TRefECF);

// One referenced document; the filler uses one of its members.
#define NFE_TNFrefCollectionItem(F)                                                                                  \
    F(QString, refNFe) F(QString, refCTe) F(TRefNF, RefNF) F(TRefNFP, RefNFP) F(TRefECF, RefECF)
NFE_ITEM(TNFrefCollectionItem, NFE_TNFrefCollectionItem);
NFE_COLECAO(TNFrefCollection, TNFrefCollectionItem);

#define NFE_TIde(F)                                                                                                  \
    F(int, cUF) F(int, cNF) F(QString, natOp) F(TfisIndicadorPagamento, indPag) F(int, modelo) F(int, serie)         \
    F(int, nNF) F(TDateTime, dEmi) F(TDateTime, dSaiEnt) F(TDateTime, hSaiEnt) F(TfisTipoNFe, tpNF)                  \
    F(TfisDestinoOperacao, idDest) F(int, cMunFG) F(TNFrefCollection, NFref) F(TfisTipoImpressao, tpImp)             \
    F(TfisTipoEmissao, tpEmis) F(int, cDV) F(TfisTipoAmbiente, tpAmb) F(TfisFinalidadeNFe, finNFe)                   \
    F(TfisConsumidorFinal, indFinal) F(TfisPresencaComprador, indPres) F(TfisProcessoEmissao, procEmi)               \
    F(QString, verProc) F(TDateTime, dhCont) F(QString, xJust)                                                         \
    /* The UTC offsets that came with dhEmi, dhSaiEnt and dhCont when the note was read ("-02:00"), written   */     \
    /* back with those moments; empty: the offset of the time-zone setting.                                   */     \
    F(QString, FusoEmi) F(QString, FusoSaiEnt) F(QString, FusoCont)
NFE_GRUPO(TIde, NFE_TIde);

// ==== Parties and places

// Tax-authority office that issues a separate note.
#define NFE_TAvulsa(F)                                                                                               \
    F(QString, CNPJ) F(QString, xOrgao) F(QString, matr) F(QString, xAgente) F(QString, fone) F(QString, UF)         \
    F(QString, nDAR) F(TDateTime, dEmi) F(Money, vDAR) F(QString, repEmi) F(TDateTime, dPag)
NFE_GRUPO(TAvulsa, NFE_TAvulsa);

// The recipient's address: the same eleven properties as the issuer's (Emit.h).
NFE_GRUPO(TenderDest, NFE_ENDERECO);

#define NFE_TDest(F)                                                                                                 \
    F(QString, CNPJCPF) F(QString, idEstrangeiro) F(QString, xNome) F(TenderDest, EnderDest)                         \
    F(TfisindIEDest, indIEDest) F(QString, IE) F(QString, ISUF) F(QString, IM) F(QString, Email)
NFE_GRUPO(TDest, NFE_TDest);

// Pick-up and delivery places.
#define NFE_LOCAL(F)                                                                                                 \
    F(QString, CNPJCPF) F(QString, xLgr) F(QString, nro) F(QString, xCpl) F(QString, xBairro) F(int, cMun)           \
    F(QString, xMun) F(QString, UF)
NFE_GRUPO(TRetirada, NFE_LOCAL);
NFE_GRUPO(TEntrega, NFE_LOCAL);

// Party authorised to download the XML.
#define NFE_TautXMLCollectionItem(F) F(QString, CNPJCPF)
NFE_ITEM(TautXMLCollectionItem, NFE_TautXMLCollectionItem);
NFE_COLECAO(TautXMLCollection, TautXMLCollectionItem);

// ==== Product

#define NFE_TNVECollectionItem(F) F(QString, NVE)
NFE_ITEM(TNVECollectionItem, NFE_TNVECollectionItem);
NFE_COLECAO(TNVECollection, TNVECollectionItem);

// Addition of an import declaration.
#define NFE_TAdiCollectionItem(F)                                                                                    \
    F(int, nAdicao) F(int, nSeqAdi) F(QString, cFabricante) F(Money, vDescDI) F(QString, nDraw)
NFE_ITEM(TAdiCollectionItem, NFE_TAdiCollectionItem);
NFE_COLECAO(TAdiCollection, TAdiCollectionItem);

// Import declaration.
#define NFE_TDICollectionItem(F)                                                                                     \
    F(QString, nDi) F(TDateTime, dDi) F(QString, xLocDesemb) F(QString, UFDesemb) F(TDateTime, dDesemb)              \
    F(TfisTipoViaTransp, tpViaTransp) F(Money, vAFRMM) F(TfisTipoIntermedio, tpIntermedio) F(QString, CNPJ)          \
    F(QString, UFTerceiro) F(QString, cExportador) F(TAdiCollection, adi)
NFE_ITEM(TDICollectionItem, NFE_TDICollectionItem);
NFE_COLECAO(TDICollection, TDICollectionItem);

// Export detail.
#define NFE_TdetExportCollectionItem(F) F(QString, nDraw) F(QString, nRE) F(QString, chNFe) F(Money, qExport)
NFE_ITEM(TdetExportCollectionItem, NFE_TdetExportCollectionItem);
NFE_COLECAO(TdetExportCollection, TdetExportCollectionItem);

// Batch traceability.
#define NFE_TrastroCollectionItem(F)                                                                                 \
    F(QString, nLote) F(Money, qLote) F(TDateTime, dFab) F(TDateTime, dVal) F(QString, cAgreg)
NFE_ITEM(TrastroCollectionItem, NFE_TrastroCollectionItem);
NFE_COLECAO(TrastroCollection, TrastroCollectionItem);

// New vehicle.
#define NFE_TveicProd(F)                                                                                             \
    F(TfisTipoOperacao, tpOP) F(QString, chassi) F(QString, cCor) F(QString, xCor) F(QString, pot)                   \
    F(QString, Cilin) F(QString, pesoL) F(QString, pesoB) F(QString, nSerie) F(QString, tpComb)                      \
    F(QString, nMotor) F(QString, CMT) F(QString, dist) F(int, anoMod) F(int, anoFab) F(QString, tpPint)             \
    F(int, tpVeic) F(int, espVeic) F(QString, VIN) F(TfisCondicaoVeiculo, condVeic) F(QString, cMod)                 \
    F(QString, cCorDENATRAN) F(int, lota) F(int, tpRest)
class TveicProd : public TPersistent {
    NFE_CAMPOS(TveicProd, NFE_TveicProd);
    // The description of the fuel code tpComb (01 to 18: "02 - GASOLINA"); any other code,
    // or a text that is no number, is returned as it is.
    QString CombDescricao() const;
};

// Medicine.
#define NFE_TmedCollectionItem(F)                                                                                    \
    F(QString, cProdANVISA) F(QString, nLote) F(Money, qLote) F(TDateTime, dFab) F(TDateTime, dVal) F(Money, vPMC)
NFE_ITEM(TmedCollectionItem, NFE_TmedCollectionItem);
NFE_COLECAO(TmedCollection, TmedCollectionItem);

// Weapon.
#define NFE_TarmaCollectionItem(F) F(TfisTipoArma, tpArma) F(QString, nSerie) F(QString, nCano) F(QString, descr)
NFE_ITEM(TarmaCollectionItem, NFE_TarmaCollectionItem);
NFE_COLECAO(TarmaCollection, TarmaCollectionItem);

// Fuel and its groups.
#define NFE_TCIDE(F) F(Money, qBCProd) F(Money, vAliqProd) F(Money, vCIDE)
NFE_GRUPO(TCIDE, NFE_TCIDE);
#define NFE_TICMSComb(F) F(Money, vBCICMS) F(Money, vICMS) F(Money, vBCICMSST) F(Money, vICMSST)
NFE_GRUPO(TICMSComb, NFE_TICMSComb);
#define NFE_TICMSInter(F) F(Money, vBCICMSSTDest) F(Money, vICMSSTDest)
NFE_GRUPO(TICMSInter, NFE_TICMSInter);
#define NFE_TICMSCons(F) F(Money, vBCICMSSTCons) F(Money, vICMSSTCons) F(QString, UFcons)
NFE_GRUPO(TICMSCons, NFE_TICMSCons);
// Pump meter readings.
#define NFE_Tencerrante(F) F(int, nBico) F(int, nBomba) F(int, nTanque) F(Money, vEncIni) F(Money, vEncFin)
NFE_GRUPO(Tencerrante, NFE_Tencerrante);

#define NFE_TComb(F)                                                                                                 \
    F(int, cProdANP) F(Money, pMixGN) F(QString, descANP) F(Money, pGLP) F(Money, pGNn) F(Money, pGNi)               \
    F(Money, vPart) F(QString, CODIF) F(Money, qTemp) F(QString, UFcons) F(TCIDE, CIDE) F(TICMSComb, ICMS)           \
    F(TICMSInter, ICMSInter) F(TICMSCons, ICMSCons) F(Tencerrante, encerrante)
NFE_GRUPO(TComb, NFE_TComb);

#define NFE_TProd(F)                                                                                                 \
    F(QString, cProd) F(int, nItem) F(QString, cEAN) F(QString, xProd) F(QString, NCM) F(TNVECollection, NVE)        \
    F(QString, EXTIPI) F(QString, CFOP) F(QString, uCom) F(Money, qCom) F(double, vUnCom) F(Money, vProd)            \
    F(QString, cEANTrib) F(QString, uTrib) F(Money, qTrib) F(double, vUnTrib) F(Money, vFrete) F(Money, vSeg)        \
    F(Money, vDesc) F(Money, vOutro) F(TfisIndicadorTotal, IndTot) F(TDICollection, DI) F(QString, xPed)             \
    F(QString, nItemPed) F(TdetExportCollection, detExport) F(TrastroCollection, rastro) F(TveicProd, veicProd)      \
    F(TmedCollection, med) F(TarmaCollection, arma) F(TComb, comb) F(QString, nRECOPI) F(QString, nFCI)              \
    F(QString, CEST) F(TfisIndEscala, indEscala) F(QString, CNPJFab) F(QString, cBenef)
class TProd : public TPersistent {
    NFE_CAMPOS(TProd, NFE_TProd);
    TProd() { indEscala = ieNenhum; }
};

// ==== Item taxes

// One object serves every CST and CSOSN: the writer picks the fields the code needs.
#define NFE_TICMS(F)                                                                                                 \
    F(TfisOrigemMercadoria, orig) F(TfisCSTIcms, CST) F(TfisCSOSNIcms, CSOSN) F(TfisDeterminacaoBaseIcms, modBC)     \
    F(Money, pRedBC) F(Money, vBC) F(Money, pICMS) F(Money, vICMS) F(TfisDeterminacaoBaseIcmsST, modBCST)            \
    F(Money, pMVAST) F(Money, pRedBCST) F(Money, vBCST) F(Money, pICMSST) F(Money, vICMSST) F(QString, UFST)         \
    F(Money, pBCOp) F(Money, vBCSTRet) F(Money, vICMSSTRet) F(TfisMotivoDesoneracaoICMS, motDesICMS)                 \
    F(Money, pCredSN) F(Money, vCredICMSSN) F(Money, vBCSTDest) F(Money, vICMSSTDest) F(Money, vICMSDeson)           \
    F(Money, vICMSOp) F(Money, pDif) F(Money, vICMSDif) F(Money, vBCFCP) F(Money, pFCP) F(Money, vFCP)               \
    F(Money, vBCFCPST) F(Money, pFCPST) F(Money, vFCPST) F(Money, vBCFCPSTRet) F(Money, pFCPSTRet)                   \
    F(Money, vFCPSTRet) F(Money, pST) F(Money, pRedBCEfet) F(Money, vBCEfet) F(Money, pICMSEfet) F(Money, vICMSEfet)
NFE_GRUPO(TICMS, NFE_TICMS);

#define NFE_TIPI(F)                                                                                                  \
    F(QString, clEnq) F(QString, CNPJProd) F(QString, cSelo) F(int, qSelo) F(QString, cEnq) F(TfisCstIpi, CST)       \
    F(Money, vBC) F(Money, qUnid) F(Money, vUnid) F(Money, pIPI) F(Money, vIPI)
NFE_GRUPO(TIPI, NFE_TIPI);

// Import tax.
#define NFE_TII(F) F(Money, vBc) F(Money, vDespAdu) F(Money, vII) F(Money, vIOF)
NFE_GRUPO(TII, NFE_TII);

#define NFE_TPIS(F)                                                                                                  \
    F(TfisCstPis, CST) F(Money, vBC) F(Money, pPIS) F(Money, vPIS) F(Money, qBCProd) F(Money, vAliqProd)
NFE_GRUPO(TPIS, NFE_TPIS);
#define NFE_TPISST(F) F(Money, vBc) F(Money, pPis) F(Money, qBCProd) F(Money, vAliqProd) F(Money, vPIS)
NFE_GRUPO(TPISST, NFE_TPISST);

#define NFE_TCOFINS(F)                                                                                               \
    F(TfisCstCofins, CST) F(Money, vBC) F(Money, pCOFINS) F(Money, vCOFINS) F(Money, vBCProd) F(Money, vAliqProd)    \
    F(Money, qBCProd)
NFE_GRUPO(TCOFINS, NFE_TCOFINS);
#define NFE_TCOFINSST(F) F(Money, vBC) F(Money, pCOFINS) F(Money, qBCProd) F(Money, vAliqProd) F(Money, vCOFINS)
NFE_GRUPO(TCOFINSST, NFE_TCOFINSST);

// Service tax.
#define NFE_TISSQN(F)                                                                                                \
    F(Money, vBC) F(Money, vAliq) F(Money, vISSQN) F(int, cMunFG) F(QString, cListServ)                              \
    F(TfisISSQNcSitTrib, cSitTrib) F(Money, vDeducao) F(Money, vOutro) F(Money, vDescIncond) F(Money, vDescCond)     \
    F(TfisindISSRet, indISSRet) F(Money, vISSRet) F(TfisindISS, indISS) F(QString, cServico) F(int, cMun)            \
    F(int, cPais) F(QString, nProcesso) F(TfisindIncentivo, indIncentivo)
NFE_GRUPO(TISSQN, NFE_TISSQN);

// Interstate sale to a final consumer.
#define NFE_TICMSUFDest(F)                                                                                           \
    F(Money, vBCUFDest) F(Money, vBCFCPUFDest) F(Money, pFCPUFDest) F(Money, pICMSUFDest) F(Money, pICMSInter)       \
    F(Money, pICMSInterPart) F(Money, vFCPUFDest) F(Money, vICMSUFDest) F(Money, vICMSUFRemet)
NFE_GRUPO(TICMSUFDest, NFE_TICMSUFDest);

#define NFE_TImposto(F)                                                                                              \
    F(Money, vTotTrib) F(TICMS, ICMS) F(TIPI, IPI) F(TII, II) F(TPIS, PIS) F(TPISST, PISST) F(TCOFINS, COFINS)       \
    F(TCOFINSST, COFINSST) F(TISSQN, ISSQN) F(TICMSUFDest, ICMSUFDest)
NFE_GRUPO(TImposto, NFE_TImposto);

// One item (det).
#define NFE_TDetCollectionItem(F)                                                                                    \
    F(TProd, Prod) F(TImposto, Imposto) F(Money, pDevol) F(Money, vIPIDevol) F(QString, infAdProd)
NFE_ITEM(TDetCollectionItem, NFE_TDetCollectionItem);
NFE_COLECAO(TDetCollection, TDetCollectionItem);

// ==== Totals (filled by the caller: nothing sums the items)

#define NFE_TICMSTot(F)                                                                                              \
    F(Money, vBC) F(Money, vICMS) F(Money, vICMSDeson) F(Money, vFCPUFDest) F(Money, vICMSUFDest)                    \
    F(Money, vICMSUFRemet) F(Money, vFCP) F(Money, vBCST) F(Money, vST) F(Money, vFCPST) F(Money, vFCPSTRet)         \
    F(Money, vProd) F(Money, vFrete) F(Money, vSeg) F(Money, vDesc) F(Money, vII) F(Money, vIPI)                     \
    F(Money, vIPIDevol) F(Money, vPIS) F(Money, vCOFINS) F(Money, vOutro) F(Money, vNF) F(Money, vTotTrib)
NFE_GRUPO(TICMSTot, NFE_TICMSTot);

#define NFE_TISSQNtot(F)                                                                                             \
    F(Money, vServ) F(Money, vBC) F(Money, vISS) F(Money, vPIS) F(Money, vCOFINS) F(TDateTime, dCompet)              \
    F(Money, vDeducao) F(Money, vOutro) F(Money, vDescIncond) F(Money, vDescCond) F(Money, vISSRet)                  \
    F(TfisRegTribISSQN, cRegTrib)
NFE_GRUPO(TISSQNtot, NFE_TISSQNtot);

// Withheld taxes.
#define NFE_TretTrib(F)                                                                                              \
    F(Money, vRetPIS) F(Money, vRetCOFINS) F(Money, vRetCSLL) F(Money, vBCIRRF) F(Money, vIRRF) F(Money, vBCRetPrev) \
    F(Money, vRetPrev)
NFE_GRUPO(TretTrib, NFE_TretTrib);

#define NFE_TTotal(F) F(TICMSTot, ICMSTot) F(TISSQNtot, ISSQNtot) F(TretTrib, retTrib)
NFE_GRUPO(TTotal, NFE_TTotal);

// ==== Transport

// Carrier.
#define NFE_TTransporta(F)                                                                                           \
    F(QString, CNPJCPF) F(QString, xNome) F(QString, IE) F(QString, xEnder) F(QString, xMun) F(QString, UF)
NFE_GRUPO(TTransporta, NFE_TTransporta);

// ICMS withheld on the freight.
#define NFE_TretTransp(F)                                                                                            \
    F(Money, vServ) F(Money, vBCRet) F(Money, pICMSRet) F(Money, vICMSRet) F(QString, CFOP) F(int, cMunFG)
NFE_GRUPO(TretTransp, NFE_TretTransp);

// Vehicle and trailer.
#define NFE_VEICULO(F) F(QString, placa) F(QString, UF) F(QString, RNTC)
NFE_GRUPO(TveicTransp, NFE_VEICULO);
NFE_ITEM(TreboqueCollectionItem, NFE_VEICULO);
NFE_COLECAO(TreboqueCollection, TreboqueCollectionItem);

// Seal.
#define NFE_TLacresCollectionItem(F) F(QString, nLacre)
NFE_ITEM(TLacresCollectionItem, NFE_TLacresCollectionItem);
NFE_COLECAO(TLacresCollection, TLacresCollectionItem);

// Volumes.
#define NFE_TVolCollectionItem(F)                                                                                    \
    F(int, qVol) F(QString, esp) F(QString, marca) F(QString, nVol) F(Money, pesoL) F(Money, pesoB)                  \
    F(TLacresCollection, Lacres)
NFE_ITEM(TVolCollectionItem, NFE_TVolCollectionItem);
NFE_COLECAO(TVolCollection, TVolCollectionItem);

#define NFE_TTransp(F)                                                                                               \
    F(TfisModalidadeFrete, modFrete) F(TTransporta, Transporta) F(TretTransp, retTransp)                             \
    F(TveicTransp, veicTransp) F(TVolCollection, Vol) F(TreboqueCollection, Reboque) F(QString, vagao)               \
    F(QString, balsa)
NFE_GRUPO(TTransp, NFE_TTransp);

// ==== Billing and payment

#define NFE_TFat(F) F(QString, nFat) F(Money, vOrig) F(Money, vDesc) F(Money, vLiq)
NFE_GRUPO(TFat, NFE_TFat);

// Instalment.
#define NFE_TDupCollectionItem(F) F(QString, nDup) F(TDateTime, dVenc) F(Money, vDup)
NFE_ITEM(TDupCollectionItem, NFE_TDupCollectionItem);
NFE_COLECAO(TDupCollection, TDupCollectionItem);

#define NFE_TCobr(F) F(TFat, Fat) F(TDupCollection, Dup)
NFE_GRUPO(TCobr, NFE_TCobr);

// One payment; tpIntegra, CNPJ, tBand and cAut are the card data.
#define NFE_TpagCollectionItem(F)                                                                                    \
    F(TfisIndicadorPagamento, indPag) F(TfisFormaPagamento, tPag) F(Money, vPag) F(TtpIntegra, tpIntegra)            \
    F(QString, CNPJ) F(TfisBandeiraCartao, tBand) F(QString, cAut)
class TpagCollectionItem : public TCollectionItem {
    NFE_CAMPOS(TpagCollectionItem, NFE_TpagCollectionItem);
    // The writer leaves the payment indicator out unless the caller sets it.
    TpagCollectionItem() { indPag = ipNenhum; }
};

// The payments, with the change given.
class TpagCollection : public TCollectionOf<TpagCollectionItem> {
public:
    Money vTroco;
    // vTroco first, then the payments.
    void Assign(const TPersistent& Source) override;
    template <class F>
    static void Campos(F&& f)
    {
        f("vTroco", &TpagCollection::vTroco);
    }
};

// ==== Additional information, export, purchase, sugar cane, NFC-e supplement

// Observation of the taxpayer, and for the tax authority.
#define NFE_OBSERVACAO(F) F(QString, xCampo) F(QString, xTexto)
NFE_ITEM(TobsContCollectionItem, NFE_OBSERVACAO);
NFE_COLECAO(TobsContCollection, TobsContCollectionItem);
NFE_ITEM(TobsFiscoCollectionItem, NFE_OBSERVACAO);
NFE_COLECAO(TobsFiscoCollection, TobsFiscoCollectionItem);

// Referenced process.
#define NFE_TprocRefCollectionItem(F) F(QString, nProc) F(TfisIndicadorProcesso, indProc)
NFE_ITEM(TprocRefCollectionItem, NFE_TprocRefCollectionItem);
NFE_COLECAO(TprocRefCollection, TprocRefCollectionItem);

#define NFE_TInfAdic(F)                                                                                              \
    F(QString, infAdFisco) F(QString, infCpl) F(TobsContCollection, obsCont) F(TobsFiscoCollection, obsFisco)        \
    F(TprocRefCollection, procRef)
NFE_GRUPO(TInfAdic, NFE_TInfAdic);

#define NFE_TExporta(F)                                                                                              \
    F(QString, UFembarq) F(QString, xLocEmbarq) F(QString, UFSaidaPais) F(QString, xLocExporta)                      \
    F(QString, xLocDespacho)
NFE_GRUPO(TExporta, NFE_TExporta);

// Public purchase.
#define NFE_TCompra(F) F(QString, xNEmp) F(QString, xPed) F(QString, xCont)
NFE_GRUPO(TCompra, NFE_TCompra);

// Daily supply and deduction of the sugar-cane supply.
#define NFE_TForDiaCollectionItem(F) F(int, dia) F(Money, qtde)
NFE_ITEM(TForDiaCollectionItem, NFE_TForDiaCollectionItem);
NFE_COLECAO(TForDiaCollection, TForDiaCollectionItem);
#define NFE_TDeducCollectionItem(F) F(QString, xDed) F(Money, vDed)
NFE_ITEM(TDeducCollectionItem, NFE_TDeducCollectionItem);
NFE_COLECAO(TDeducCollection, TDeducCollectionItem);

#define NFE_TCana(F)                                                                                                 \
    F(QString, safra) F(QString, ref) F(TForDiaCollection, fordia) F(double, qTotMes) F(double, qTotAnt)             \
    F(double, qTotGer) F(TDeducCollection, deduc) F(Money, vFor) F(Money, vTotDed) F(Money, vLiqFor)
NFE_GRUPO(TCana, NFE_TCana);

// NFC-e supplement.
#define NFE_TinfNFeSupl(F) F(QString, qrCode) F(QString, urlChave)
NFE_GRUPO(TinfNFeSupl, NFE_TinfNFeSupl);

// ==== The document

#define NFE_TNFe(F)                                                                                                  \
    F(TInfNFe, infNFe) F(TIde, Ide) F(TEmit, Emit) F(TAvulsa, Avulsa) F(TDest, Dest) F(TRetirada, Retirada)          \
    F(TEntrega, Entrega) F(TautXMLCollection, autXML) F(TDetCollection, Det) F(TTotal, Total) F(TTransp, Transp)     \
    F(TCobr, Cobr) F(TpagCollection, pag) F(TInfAdic, InfAdic) F(TExporta, exporta) F(TCompra, compra)               \
    F(TCana, cana) F(TinfNFeSupl, infNFeSupl) F(TSignature, signature) F(TProcNFe, procNFe)
class TNFe : public TPersistent {
    NFE_CAMPOS(TNFe, NFE_TNFe);
    // The whole empty tree; both countries "BRASIL", 1058.
    TNFe();
    // Fills this document from the XML text of an NF-e or NFC-e through the XML reader
    // (NFeR.h): what the text lacks keeps its value; the reader's errors reach the caller.
    void SetXMLString(const QString& AValue);
    // The same from the file's bytes: UTF-8 (with or without a byte-order mark) or CP1252.
    void SetXMLString(const QByteArray& AValue);
};
