// The CF-e SAT sale document in memory: identification, issuer, buyer, delivery address,
// items with their product and tax groups, totals, payments, additional information and the
// signature block; and the operations that turn it into XML (CFeW) and back (CFeR).
//
// The SAT component owns one TCFe: it clears it when a sale starts (ClearSessao keeps the
// device's fixed data and the issuer), asks GerarXML(true) for the input form it sends to the
// device, loads the signed CF-e the device returns with SetXMLString and saves it untouched.
//
// The group classes live in namespace CFe: the NF-e model has classes of the same names.
// Text is Unicode inside; the XML crosses the model's edge as bytes (UTF-8 with the
// declaration when generated here, the device's bytes as they came when loaded).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "nfe/model/Conversao.h"
#include "nfe/model/Modelo.h"
#include "nfe/model/Signature.h"
#include "platform/DateTime.h"
#include "platform/Money.h"
#include "platform/Persistent.h"
#include "sat/CFeComum.h"

namespace CFe {

#define CFE_TInfCFe(F) F(double, versao) F(double, versaoDadosEnt) F(int, versaoSB) F(QString, ID)
class TInfCFe : public TPersistent {
    NFE_CAMPOS(TInfCFe, CFE_TInfCFe);
    void Clear();
};

// dEmi and hEmi are two views of one stored date-time, dhEmi: the day and the time of day.
#define CFE_Tide(F)                                                                                                  \
    F(int, cUF) F(int, cNF) F(int, modelo) F(int, nserieSAT) F(int, nCFe) F(TDateTime, dhEmi) F(int, cDV)            \
    F(TfisTipoAmbiente, tpAmb) F(QString, CNPJ) F(QString, signAC) F(QString, assinaturaQRCODE) F(int, numeroCaixa)
class Tide : public TPersistent {
    NFE_CAMPOS(Tide, CFE_Tide);
    Tide() { tpAmb = taHomologacao; }
    // The whole-day part of the stored date-time.
    TDateTime dEmi() const;
    // Its fractional part (the time of day, on day 0).
    TDateTime hEmi() const;
    // The value's day with the stored time of day.
    void SetdEmi(TDateTime v);
    // The stored day with the value's time of day.
    void SethEmi(TDateTime v);
    // Everything, the device's fixed part too.
    void Clear();
    // The per-sale part: numbers, check digit, date-time, the QR-code signature.
    void ClearSessao();
};

#define CFE_TenderEmit(F) F(QString, xLgr) F(QString, nro) F(QString, xCpl) F(QString, xBairro) F(QString, xMun) F(int, CEP)
class TenderEmit : public TPersistent {
    NFE_CAMPOS(TenderEmit, CFE_TenderEmit);
    void Clear();
};

#define CFE_TEmit(F)                                                                                                 \
    F(QString, CNPJ) F(QString, xNome) F(QString, xFant) F(TenderEmit, EnderEmit) F(QString, IE) F(QString, IM)      \
    F(TfisRegTrib, cRegTrib) F(TfisRegTribISSQN, cRegTribISSQN) F(TfisindRatISSQN, indRatISSQN)
class TEmit : public TPersistent {
    NFE_CAMPOS(TEmit, CFE_TEmit);
    TEmit() { cRegTribISSQN = RTISSNenhum; }
    void Clear();
};

#define CFE_TDest(F) F(QString, CNPJCPF) F(QString, xNome)
class TDest : public TPersistent {
    NFE_CAMPOS(TDest, CFE_TDest);
    void Clear();
};

#define CFE_TEntrega(F) F(QString, xLgr) F(QString, nro) F(QString, xCpl) F(QString, xBairro) F(QString, xMun) F(QString, UF)
class TEntrega : public TPersistent {
    NFE_CAMPOS(TEntrega, CFE_TEntrega);
    void Clear();
    bool Vazio() const;
};

#define CFE_TobsFiscoDetCollectionItem(F) F(QString, xCampoDet) F(QString, xTextoDet)
class TobsFiscoDetCollectionItem : public TCollectionItem {
    NFE_CAMPOS(TobsFiscoDetCollectionItem, CFE_TobsFiscoDetCollectionItem);
};
NFE_COLECAO(TobsFiscoDetCollection, TobsFiscoDetCollectionItem);

#define CFE_TProd(F)                                                                                                 \
    F(QString, cProd) F(QString, cEAN) F(QString, xProd) F(QString, NCM) F(QString, CEST) F(QString, CFOP)           \
    F(QString, uCom) F(bool, EhCombustivel) F(Money, qCom) F(double, vUnCom) F(Money, vProd)                        \
    F(TfisindRegra, indRegra) F(Money, vDesc) F(Money, vOutro) F(Money, vItem) F(Money, vRatDesc) F(Money, vRatAcr) \
    F(TobsFiscoDetCollection, obsFiscoDet)
class TProd : public TPersistent {
    NFE_CAMPOS(TProd, CFE_TProd);
    void Clear();
};

#define CFE_TICMS(F) F(TfisOrigemMercadoria, orig) F(TfisCSTIcms, CST) F(TfisCSOSNIcms, CSOSN) F(Money, pICMS) F(Money, vICMS)
class TICMS : public TPersistent {
    NFE_CAMPOS(TICMS, CFE_TICMS);
    void Clear();
};

#define CFE_TPIS(F) F(TfisCstPis, CST) F(Money, vBC) F(Money, pPIS) F(Money, vPIS) F(Money, qBCProd) F(Money, vAliqProd)
class TPIS : public TPersistent {
    NFE_CAMPOS(TPIS, CFE_TPIS);
    void Clear();
};

#define CFE_TPISST(F) F(Money, vBc) F(Money, pPis) F(Money, qBCProd) F(Money, vAliqProd) F(Money, vPIS)
class TPISST : public TPersistent {
    NFE_CAMPOS(TPISST, CFE_TPISST);
    void Clear();
};

#define CFE_TCOFINS(F)                                                                                               \
    F(TfisCstCofins, CST) F(Money, vBC) F(Money, pCOFINS) F(Money, vCOFINS) F(Money, vAliqProd) F(Money, qBCProd)
class TCOFINS : public TPersistent {
    NFE_CAMPOS(TCOFINS, CFE_TCOFINS);
    void Clear();
};

#define CFE_TCOFINSST(F) F(Money, vBC) F(Money, pCOFINS) F(Money, qBCProd) F(Money, vAliqProd) F(Money, vCOFINS)
class TCOFINSST : public TPersistent {
    NFE_CAMPOS(TCOFINSST, CFE_TCOFINSST);
    void Clear();
};

// cNatOp 1 or more marks the item as a service.
#define CFE_TISSQN(F)                                                                                                \
    F(Money, vDeducISSQN) F(Money, vBC) F(Money, vAliq) F(Money, vISSQN) F(int, cMunFG) F(QString, cListServ)        \
    F(QString, cServTribMun) F(int, cNatOp) F(TfisindIncentivo, indIncFisc)
class TISSQN : public TPersistent {
    NFE_CAMPOS(TISSQN, CFE_TISSQN);
    TISSQN() { indIncFisc = iiNao; }
    void Clear();
};

#define CFE_TImposto(F)                                                                                              \
    F(Money, vItem12741) F(TICMS, ICMS) F(TPIS, PIS) F(TPISST, PISST) F(TCOFINS, COFINS) F(TCOFINSST, COFINSST)      \
    F(TISSQN, ISSQN)
class TImposto : public TPersistent {
    NFE_CAMPOS(TImposto, CFE_TImposto);
    void Clear();
};

// nItem is the number written as the item's attribute; the list position plays no part.
#define CFE_TDetCollectionItem(F) F(int, nItem) F(TProd, Prod) F(TImposto, Imposto) F(QString, infAdProd)
class TDetCollectionItem : public TCollectionItem {
    NFE_CAMPOS(TDetCollectionItem, CFE_TDetCollectionItem);
    void Clear();
};
NFE_COLECAO(TDetCollection, TDetCollectionItem);

#define CFE_TICMSTot(F)                                                                                              \
    F(Money, vICMS) F(Money, vProd) F(Money, vDesc) F(Money, vPIS) F(Money, vCOFINS) F(Money, vPISST)                \
    F(Money, vCOFINSST) F(Money, vOutro)
class TICMSTot : public TPersistent {
    NFE_CAMPOS(TICMSTot, CFE_TICMSTot);
    void Clear();
};

#define CFE_TISSQNtot(F) F(Money, vBC) F(Money, vISS) F(Money, vPIS) F(Money, vCOFINS) F(Money, vPISST) F(Money, vCOFINSST)
class TISSQNtot : public TPersistent {
    NFE_CAMPOS(TISSQNtot, CFE_TISSQNtot);
    void Clear();
};

#define CFE_TDescAcrEntr(F) F(Money, vDescSubtot) F(Money, vAcresSubtot)
class TDescAcrEntr : public TPersistent {
    NFE_CAMPOS(TDescAcrEntr, CFE_TDescAcrEntr);
    void Clear();
};

#define CFE_TTotal(F)                                                                                                \
    F(TICMSTot, ICMSTot) F(Money, vCFe) F(TISSQNtot, ISSQNtot) F(TDescAcrEntr, DescAcrEntr) F(Money, vCFeLei12741)
class TTotal : public TPersistent {
    NFE_CAMPOS(TTotal, CFE_TTotal);
    void Clear();
};

#define CFE_TMPCollectionItem(F) F(TfisCodigoMP, cMP) F(Money, vMP) F(int, cAdmC)
class TMPCollectionItem : public TCollectionItem {
    NFE_CAMPOS(TMPCollectionItem, CFE_TMPCollectionItem);
};

// The payments and the change.
class TMPCollection : public TCollectionOf<TMPCollectionItem> {
public:
    Money vTroco;
    // The items removed and the change 0.
    void Clear();
    void Assign(const TPersistent& Source) override;
};

#define CFE_TobsFiscoCollectionItem(F) F(QString, xCampo) F(QString, xTexto)
class TobsFiscoCollectionItem : public TCollectionItem {
    NFE_CAMPOS(TobsFiscoCollectionItem, CFE_TobsFiscoCollectionItem);
};
NFE_COLECAO(TobsFiscoCollection, TobsFiscoCollectionItem);

#define CFE_TInfAdic(F) F(QString, infCpl) F(TobsFiscoCollection, obsFisco)
class TInfAdic : public TPersistent {
    NFE_CAMPOS(TInfAdic, CFE_TInfAdic);
    void Clear();
};

}  // namespace CFe

class TCFe : public cfe_comum::TDocumentoSAT<TCFe> {
public:
    TCFe();
    TCFe(const TCFe&) = delete;
    TCFe& operator=(const TCFe&) = delete;

    CFe::TInfCFe infCFe;
    CFe::Tide ide;
    CFe::TEmit Emit;
    CFe::TDest Dest;
    CFe::TEntrega Entrega;
    CFe::TDetCollection Det;
    CFe::TTotal Total;
    CFe::TMPCollection Pagto;
    CFe::TInfAdic InfAdic;
    TSignature signature;

    // Copied into the XML builder's options when writing.
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    int TamanhoIdentacao = 3;
    // Copied into the writer's options: one- and two-digit street numbers zero-filled to three.
    bool AjustarTagNro = true;

    // Everything, the version attributes, identifier, device data and issuer too.
    void Clear();
    // One sale's part: the fixed part of ide, infCFe and the issuer stay for the next sale.
    void ClearSessao();

    // The XML of the model: the input form for the device (ApenasTagsAplicacao) or the full
    // form; UTF-8 with the declaration, kept as XMLOriginal. The writer's alerts stay in
    // Alertas(); the XML is produced all the same.
    QByteArray GerarXML(bool ApenasTagsAplicacao);


    // Writing the collections copies the given one into the owned one, items deeply.
    void SetDet(const CFe::TDetCollection& v) { Det.Assign(v); }

private:
    friend class cfe_comum::TDocumentoSAT<TCFe>;
    void LerTexto(const QString& texto);
};
