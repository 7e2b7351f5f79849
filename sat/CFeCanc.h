// The CF-e cancellation document: the request that cancels a SAT device's last sale and the
// cancellation CF-e the device returns. The SAT component fills it from the sale (key,
// version, emission date-time, software house, application signature, till, buyer), asks for
// the application's tags only and loads the device's answer back.
//
// Its group classes live in namespace CFeCanc: the sale document has classes of the same
// names, richer ones. The XML declares UTF-8 and crosses the model's edge as UTF-8 bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "nfe/model/Gerador.h"
#include "nfe/model/Leitor.h"
#include "nfe/model/Modelo.h"
#include "nfe/model/Signature.h"
#include "platform/DateTime.h"
#include "platform/Money.h"
#include "platform/Persistent.h"
#include "sat/CFeComum.h"
#include "sat/CFe.h"

namespace CFeCanc {

// dEmi and hEmi of infCFe and of ide are two views of one stored date-time each.
class TVistasEmissao {
public:
    TDateTime dhEmi;
    TDateTime dEmi() const;
    TDateTime hEmi() const;
    void SetdEmi(TDateTime v);
    void SethEmi(TDateTime v);
};

class TInfCFe : public TVistasEmissao {
public:
    double versao = 0;
    QString ID;
    QString chCanc;
    void Clear();
};

class Tide : public TVistasEmissao {
public:
    int cUF = 0, cNF = 0, modelo = 0, nserieSAT = 0, nCFe = 0, cDV = 0;
    QString CNPJ, signAC, assinaturaQRCODE;
    int numeroCaixa = 0;
    void Clear();
    void ClearSessao();
};

// The issuer's address is the sale document's own group.
using TenderEmit = CFe::TenderEmit;

class TEmit {
public:
    QString CNPJ, xNome, xFant;
    TenderEmit EnderEmit;
    QString IE, IM;
    void Clear();
};

class TDest {
public:
    QString CNPJCPF;
    void Clear() { CNPJCPF.clear(); }
};

class TTotal {
public:
    Money vCFe;
    void Clear() { vCFe = Money(); }
};

#define CFECANC_TobsFiscoCollectionItem(F) F(QString, xCampo) F(QString, xTexto)
class TobsFiscoCollectionItem : public TCollectionItem {
    NFE_CAMPOS(TobsFiscoCollectionItem, CFECANC_TobsFiscoCollectionItem);
};
NFE_COLECAO(TobsFiscoCollection, TobsFiscoCollectionItem);

class TInfAdic {
public:
    TobsFiscoCollection obsFisco;
    void Clear() { obsFisco.Clear(); }
    // Writing the collection copies the given items into the owned one.
    void SetobsFisco(const TobsFiscoCollection& v) { obsFisco.Assign(v); }
};

// The writer's options; only AjustarTagNro and GerarTagAssinatura matter here.
struct TGeradorOpcoes {
    bool AjustarTagNro = true;
    bool GerarTXTSimultaneamente = false;
    bool GerarTagIPIparaNaoTributado = true;
    bool NormatizarMunicipios = false;
    TfisTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
};

}  // namespace CFeCanc

class TCFeCanc : public cfe_comum::TDocumentoSAT<TCFeCanc> {
public:
    TCFeCanc();
    TCFeCanc(const TCFeCanc&) = delete;
    TCFeCanc& operator=(const TCFeCanc&) = delete;

    CFeCanc::TInfCFe infCFe;
    CFeCanc::Tide ide;
    CFeCanc::TEmit Emit;
    CFeCanc::TDest Dest;
    CFeCanc::TTotal Total;
    CFeCanc::TInfAdic InfAdic;
    TSignature signature;

    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    int TamanhoIdentacao = 3;

    void Clear();
    void ClearSessao();

    // The document, the application's tags only or the full one; kept as XMLOriginal (UTF-8
    // bytes, as its declaration says). The writer's alerts stay in Alertas().
    QByteArray GerarXML(bool ApenasTagsAplicacao);

private:
    friend class cfe_comum::TDocumentoSAT<TCFeCanc>;
    void LerTexto(const QString& texto);
};

class TCFeCancW {
public:
    explicit TCFeCancW(TCFeCanc* AOwner);
    TGerador Gerador;
    TCFeCanc* CFeCanc;
    CFeCanc::TGeradorOpcoes Opcoes;
    bool GerarXml(bool ApenasTagsAplicacao);
    // The digits of infCFe.ID followed by "-can-cfe.xml".
    QString ObterNomeArquivo() const;
};

class TCFeCancR {
public:
    explicit TCFeCancR(TCFeCanc* AOwner);
    TLeitor Leitor;
    TCFeCanc* CFeCanc;
    bool LerXml();
};
