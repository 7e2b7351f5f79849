// The reply of the DF-e distribution (retDistDFeInt): the documents in which the company takes
// part, each sent as Base64 text of a gzip or zlib stream (docZip), unpacked within the limit
// of DescompactarDocumento and read for its main fields by kind: summary of an NF-e (resNFe),
// summary of an event (resEvento), whole authorised NF-e (nfeProc) and whole event
// (procEventoNFe). Every kind found in a document is read.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "nfe/model/Conversao.h"
#include "nfe/model/ConversaoNFe.h"
#include "nfe/model/Leitor.h"
#include "platform/Money.h"

namespace RetDistDFeInt {

struct TresNFe {
    QString chNFe, CNPJCPF, xNome, IE;
    TDateTime dhEmi;
    TfisTipoNFe tpNF = tnEntrada;
    Money vNF;
    QString digVal;
    TDateTime dhRecbto;
    QString nProt;
    TSituacaoDFe cSitNFe = snAutorizado;
};

struct TresEvento {
    int cOrgao = 0;
    QString CNPJCPF, chNFe;
    TDateTime dhEvento;
    TfisTpEvento tpEvento{};
    qint8 nSeqEvento = 0;
    QString xEvento;
    TDateTime dhRecbto;
    QString nProt;
};

struct TCTeEvento {
    QString chCTe;
    TpcteModal modal = mdRodoviario;
    TDateTime dhEmi;
    QString nProt;
    TDateTime dhRecbto;
};

struct TemitEvento {
    QString CNPJ, IE, xNome;
};

struct TdetEvento {
    QString versao, descEvento, nProt, xJust, xCorrecao;
    TCTeEvento CTe;
    TemitEvento Emit;  // the emit group (a Qt keyword in lower case)
};

struct TRetinfEvento {
    QString Id;
    TfisTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo, chNFe;
    TfisTpEvento tpEvento{};
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest, emailDest;
    int cOrgaoAutor = 0;
    TDateTime dhRegEvento;
    QString nProt;
};

struct TprocEvento {
    QString Id;
    int cOrgao = 0;
    TfisTipoAmbiente tpAmb = taHomologacao;
    QString CNPJ, chNFe;
    TDateTime dhEvento;
    TfisTpEvento tpEvento{};
    int nSeqEvento = 0;
    QString verEvento;
    TdetEvento detEvento;
    TRetinfEvento RetinfEvento;
};

struct TdocZipCollectionItem {
    QString NSU;
    TSchemaNFe schema{};
    bool schemaConhecido = false;
    QString InfZip;
    TresNFe resNFe;
    TresEvento resEvento;
    TprocEvento procEvento;
    QString XML;
};

} // namespace RetDistDFeInt

class TRetDistDFeInt {
public:
    TLeitor Leitor;
    QString versao;
    TfisTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    TDateTime dhResp;
    QString ultNSU, maxNSU;
    std::vector<RetDistDFeInt::TdocZipCollectionItem> docZip;
    QByteArray XML;

    // False without a retDistDFeInt element. A document that cannot be decoded or unpacked
    // raises EKorva with the decoder's message.
    bool LerXml();
    bool LerXMLFromFile(const QString& CaminhoArquivo);
};
