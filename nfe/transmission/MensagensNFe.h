// The request and reply messages of the NF-e web services: service status, batch sending,
// receipt query, situation query (with the cancellation result inside it), taxpayer registry,
// notes addressed to a recipient, NFC-e security-code administration and the distribution
// request.
//
// Writers fill their own XML text builder (GerarXML: true when the builder recorded no alert;
// the text is there either way). Readers parse Leitor.Arquivo with the text reader (LerXml:
// true when the reply's root was found and read; false when it is missing or anything fails
// while reading; nothing leaves a reader as an exception).
//
// Every request carries the NF-e namespace as default namespace and the layout version in the
// attribute "versao".
#pragma once

#include <QString>
#include <vector>

#include "nfe/model/Conversao.h"
#include "nfe/model/ConversaoNFe.h"
#include "nfe/model/Gerador.h"
#include "nfe/model/Leitor.h"
#include "nfe/model/ProcNFe.h"
#include "nfe/model/Signature.h"
#include "platform/DateTime.h"

// The current moment as "yyyymmddhhnnss", the stem of the time-stamped file names.
QString CarimboDeTempoArquivo();

// The field readings the reply readers share: the field of the current group as text, whole
// number, date and time or date; Ambiente reads its tpAmb.
namespace LeituraCampos {
QString Texto(TLeitor& l, const QString& tag);
int Inteiro(TLeitor& l, const QString& tag);
TDateTime DataHora(TLeitor& l, const QString& tag);
TDateTime Data(TLeitor& l, const QString& tag);
TfisTipoAmbiente Ambiente(TLeitor& l);
} // namespace LeituraCampos

// ==== Status, sending, receipt and situation

class TConsStatServ {
public:
    TGerador Gerador;
    TfisTipoAmbiente tpAmb = taHomologacao;
    int cUF = 0;
    QString Versao;

    bool GerarXML();
    // Time stamp + "-ped-sta.xml".
    QString ObterNomeArquivo() const;
};

class TConsReciNFe {
public:
    TGerador Gerador;
    TfisTipoAmbiente tpAmb = taHomologacao;
    QString nRec;
    QString Versao;

    bool GerarXML();
    // The digits of nRec + "-ped-rec.xml".
    QString ObterNomeArquivo() const;
};

class TConsSitNFe {
public:
    TGerador Gerador;
    TfisTipoAmbiente tpAmb = taHomologacao;
    QString chNFe;
    QString Versao;

    bool GerarXML();
    // The digits of chNFe + "-ped-sit.xml".
    QString ObterNomeArquivo() const;
};

class TRetConsStatServ {
public:
    TLeitor Leitor;
    QString versao;
    TfisTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    TDateTime dhRecbto;
    int tMed = 0;
    TDateTime dhRetorno;
    QString xObs;

    bool LerXml();
};

struct TInfREC {
    QString nRec;
    TDateTime dhRecbto;
    int tMed = 0;
};

class TretEnvNFe {
public:
    TLeitor Leitor;
    QString versao;
    TfisTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    TInfREC infRec;

    bool LerXml();
};

struct TProtNFeCollectionItem {
    TfisTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    QString chNFe;
    TDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    QString XMLprotNFe;  // the whole protNFe element as received
};

class TProtNFeCollection {
public:
    TProtNFeCollectionItem& Add()
    {
        FItens.emplace_back();
        return FItens.back();
    }
    int Count() const { return int(FItens.size()); }
    TProtNFeCollectionItem& Items(int i) { return FItens.at(std::size_t(i)); }
    const TProtNFeCollectionItem& Items(int i) const { return FItens.at(std::size_t(i)); }
    void Clear() { FItens.clear(); }

private:
    std::vector<TProtNFeCollectionItem> FItens;
};

class TRetConsReciNFe {
public:
    TLeitor Leitor;
    QString versao;
    TfisTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    QString nRec;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    int cMsg = 0;
    QString xMsg;
    // Read only when cStat is 104, in the reply's order.
    TProtNFeCollection ProtNFe;

    bool LerXML();
};

class TRetCancNFe {
public:
    TLeitor Leitor;
    QString versao;
    TfisTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QString chNFE;
    TDateTime dhRecbto;
    QString nProt;

    // The infCanc group of Leitor.Arquivo; the key, receipt and protocol only for a cancelled
    // status (101, 151, 155).
    bool LerXml();
};

// One procEventoNFe of a situation reply: its text, for the event reply reader.
struct TRetEventoNFeCollectionItem {
    QString XML;
};

class TRetConsSitNFe {
public:
    TLeitor Leitor;
    QString versao;
    TfisTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    TDateTime dhRecbto;
    QString chNfe;
    // The protocol of a processed or cancelled note (kept from the last reply that had one).
    TProcNFe protNFe;
    TRetCancNFe retCancNFe;
    std::vector<TRetEventoNFeCollectionItem> procEventoNFe;
    QString nRec;
    QString XMLprotNFe;

    bool LerXml();
};

// ==== Number voiding

class TRetInutNFe {
public:
    TLeitor Leitor;
    QString versao;
    QString Id;
    TfisTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QString xJust;
    int cUF = 0;
    int ano = 0;
    QString CNPJ;
    // The issuer's CPF, in the reply of a state that identifies it so (CNPJ then empty).
    QString CPF;
    int Modelo = 0;
    int Serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    TDateTime dhRecbto;
    QString nProt;

    // The retInutNFe group (or, in a stored request, the infInut group); the Id of the
    // inutNFe it answers when the text holds one.
    bool LerXml();
    // Every field but versao (and the reader).
    void CopiarPara(TRetInutNFe& destino) const;
};

class TinutNFe {
public:
    TGerador Gerador;
    TLeitor Leitor;
    TfisTipoAmbiente tpAmb = taHomologacao;
    int cUF = 0;
    int ano = 0;
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QString xJust;
    QString ID;
    QString Versao;
    TRetInutNFe RetInutNFe;
    TSignature signature;

    // Builds ID ("ID" + cUF + year + CNPJ + model + series + first and last numbers) and the
    // inutNFe request; an ano above 2000 becomes its last two digits. True without alerts;
    // the text is written either way.
    bool GerarXML();
    // The digits of ID + "-ped-inu.xml".
    QString ObterNomeArquivo() const;
    bool LerXML(const QString& CaminhoArquivo);
    // A stored request (with its reply, when the text holds one): the result is the reply's.
    bool LerXMLFromString(const QString& AXML);
};

// ==== Download of notes addressed to the company

// The largest document a compressed part of a reply may inflate to. Beyond it the reading
// stops with "Documento compactado excede o tamanho permitido".
constexpr qsizetype TamanhoMaximoDocumentoDescompactado = 16 * 1024 * 1024;
// The largest text all the compressed documents of one reply may inflate to together. Beyond
// it the reading stops with "Documentos compactados da resposta excedem o tamanho permitido".
constexpr qsizetype TamanhoMaximoRespostaDescompactada = 64 * 1024 * 1024;
// Base64 text of a gzip or zlib stream, inflated within the document limit; EKorva when it is
// too big or no such stream. `restante`, when given, is what the reply's other documents left
// of TamanhoMaximoRespostaDescompactada: the document must fit in it too, and its size is taken
// from it.
QString DescompactarDocumento(const QString& base64, qsizetype* restante = nullptr);

struct TChaveDownload {
    QString chNFe;
};

class TDownloadNFe {
public:
    TGerador Gerador;
    TfisTipoAmbiente tpAmb = taHomologacao;
    QString CNPJ;
    std::vector<TChaveDownload> Chaves;
    QString Versao;

    // Alerts (but writes) with no key or more than 10.
    bool GerarXML();
    // Time stamp + "-ped-down-nfe.xml".
    QString ObterNomeArquivo() const;
};

struct TRetNFeCollectionItem {
    QString chNFe;
    int cStat = 0;
    QString xMotivo;
    QByteArray procNFe;
    TDateTime dhEmi;
    QString NFeZip;
    QString ProtNFeZip;
    // Why its document could not be read (damaged, over the budget); empty when it was.
    QString Erro;
};

class TRetDownloadNFe {
public:
    TLeitor Leitor;
    QString versao;
    TfisTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    TDateTime dhResp;
    std::vector<TRetNFeCollectionItem> retNFe;
    QByteArray XML;

    // A document that cannot be read stops the reading; the items read so far stay.
    bool LerXml();
};

// ==== Registry, recipient, CSC and distribution

class TConsCad {
public:
    TGerador Gerador;
    QString UF, IE, CNPJ, CPF, Versao;

    // One identification only: IE, else CNPJ, else CPF.
    bool GerarXML();
};

class TConsNFeDest {
public:
    TGerador Gerador;
    TfisTipoAmbiente tpAmb = taHomologacao;
    QString CNPJ;
    TfisIndicadorNFe indNFe = inTodas;
    TfisIndicadorEmissor indEmi = ieTodos;
    QString ultNSU;
    QString Versao;

    bool GerarXML();
    // Time stamp + "-con-nfe-dest.xml".
    QString ObterNomeArquivo() const;
};

class TAdmCSCNFCe {
public:
    TGerador Gerador;
    QString Versao;
    TfisTipoAmbiente tpAmb = taHomologacao;
    TfisIndOperacao indOP = ioConsultaCSC;
    QString raizCNPJ;
    int idCsc = 0;
    QString codigoCsc;

    // The dadosCsc group only to revoke a code.
    bool GerarXML();
    // Time stamp + "-ped-csc.xml".
    QString ObterNomeArquivo() const;
};

class TDistDFeInt {
public:
    TGerador Gerador;
    QString Versao;
    TfisTipoAmbiente tpAmb = taHomologacao;
    int cUFAutor = 0;
    QString CNPJCPF;
    QString ultNSU;
    QString NSU;
    QString chNFe;

    // The text includes its body element: nfeDadosMsg around distDFeInt. One of consNSU (NSU
    // given), consChNFe (key given) or distNSU.
    bool GerarXML();
    // Time stamp + "-con-dist-dfe.xml".
    QString ObterNomeArquivo() const;
};

struct TInfCadCollectionItem {
    QString IE, CNPJ, CPF, UF;
    int cSit = 0, indCredNFe = 0, indCredCTe = 0;
    QString xNome, xFant, xRegApur;
    int CNAE = 0;
    TDateTime dIniAtiv, dUltSit, dBaixa;
    QString IEUnica, IEAtual, xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun;
    int CEP = 0;
};

class TRetConsCad {
public:
    TLeitor Leitor;
    QString versao, verAplic;
    int cStat = 0;
    QString xMotivo, UF, IE, CNPJ, CPF;
    TDateTime dhCons;
    int cUF = 0;
    // Never empty after a successful read: one empty item when the reply had none.
    std::vector<TInfCadCollectionItem> InfCad;

    bool LerXML();
};

struct TresNFe {
    QString NSU, chNFe, CNPJCPF, xNome, IE;
    TDateTime dEmi;
    TfisTipoNFe tpNF = tnEntrada;
    double vNF = 0;
    QString digVal;
    TDateTime dhRecbto;
    TSituacaoDFe cSitNFe = snAutorizado;
    TfisSituacaoManifDest cSitConf = smdSemManifestacao;
};
using TresCanc = TresNFe;

struct TresCCe {
    QString NSU, chNFe;
    TDateTime dhEvento;
    TfisTpEvento tpEvento{};
    int nSeqEvento = 0;
    QString descEvento, xCorrecao;
    TfisTipoNFe tpNF = tnEntrada;
    TDateTime dhRecbto;
};

struct TRetCollectionItem {
    TresNFe resNFe;
    TresCanc resCanc;
    TresCCe resCCe;
};

class TRetConsNFeDest {
public:
    TLeitor Leitor;
    QString versao;
    TfisTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    TDateTime dhResp;
    TfisIndicadorContinuacao indCont = icNaoPossuiMaisDocumentos;
    QString ultNSU;
    // Never empty after a successful read: one empty item when the reply had none.
    std::vector<TRetCollectionItem> ret;
    QByteArray XML;

    bool LerXml();
};

struct TRetdadosCscCollectionItem {
    int idCsc = 0;
    QString codigoCsc;
};

class TRetAdmCSCNFCe {
public:
    TLeitor Leitor;
    QString versao;
    TfisTipoAmbiente tpAmb = taProducao;
    TfisIndOperacao indOP = ioConsultaCSC;
    int cStat = 0;
    QString xMotivo;
    // Never empty after a successful read: one item (idCsc 0) when the reply had none.
    std::vector<TRetdadosCscCollectionItem> dadosCsc;

    bool LerXml();
};
