// The events of an authorised NF-e (correction letter, cancellation, the recipient's
// manifestations, EPEC, the suspension-term requests): the request batch envEvento (written and
// read back), the authority's reply retEnvEvento, and the older writer of correction letters.
//
// Each event's Id is "ID" + the six-digit type + the key's digits + the sequence with two
// digits, computed every time the batch is written. The writers never raise for bad content:
// they record the builder's alerts and return false. The readers return false on any failure.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "nfe/model/Conversao.h"
#include "nfe/model/ConversaoNFe.h"
#include "nfe/model/Gerador.h"
#include "nfe/model/Leitor.h"
#include "nfe/model/Signature.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Money.h"

// The fixed conditions of use of a correction letter.
extern const QString CondicoesDeUsoCCe;

class EventoException : public EKorva {
public:
    using EKorva::EKorva;
};

struct TDestinatarioEvento {
    QString UF, CNPJCPF, idEstrangeiro, IE;
};

struct TitemPedidoCollectionItem {
    int numItem = 0;
    Money qtdeItem;
};

class TDetEvento {
public:
    QString versao;
    QString descEvento;
    QString xCorrecao;
    QString xCondUso() const { return FxCondUso; }
    // An empty value stores the fixed conditions of use.
    void SetxCondUso(const QString& v) { FxCondUso = v.isEmpty() ? CondicoesDeUsoCCe : v; }
    QString nProt;
    QString xJust;
    int cOrgaoAutor = 0;
    TfisTipoAutor tpAutor = taEmpresaEmitente;
    QString verAplic;
    TDateTime dhEmi;
    TfisTipoNFe tpNF = tnSaida;
    QString IE;
    TDestinatarioEvento dest;
    Money vNF, vICMS, vST;
    std::vector<TitemPedidoCollectionItem> itemPedido;
    QString idPedidoCancelado;

private:
    QString FxCondUso = CondicoesDeUsoCCe;
};

class TInfEvento {
public:
    QString id;
    // The stored value, or the first two digits of the key when it is 0.
    int cOrgao() const;
    void SetcOrgao(int v) { FcOrgao = v; }
    TfisTipoAmbiente tpAmb = taHomologacao;
    QString CNPJ;
    QString chNFe;
    TDateTime dhEvento;
    // The UTC offset read with dhEvento ("-03:00"), whose digits are then the event's own;
    // empty: dhEvento is this computer's moment, written in the authority's state time.
    QString FusoEvento;
    TfisTpEvento tpEvento = teCCe;
    int nSeqEvento = 0;
    QString versaoEvento;
    TDetEvento detEvento;

    // dhEvento as the event's XML carries it (the state's time), for what prints it.
    TDateTime MomentoDoEvento() const;
    // The dhEvento text of the XML, with its offset.
    QString DhEventoXML() const;

    // The six-digit code of the type; empty when it has none.
    QString TipoEvento() const;
    QString DescEvento() const;
    static QString DescricaoTipoEvento(TfisTpEvento t);

private:
    int FcOrgao = 0;
};

struct TChavePend {
    QString ChavePend;
};

class TRetInfEvento {
public:
    QString Id;
    QString NomeArquivo;
    TfisTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chNFe;
    TfisTpEvento tpEvento = teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest;
    QString emailDest;
    int cOrgaoAutor = 0;
    TDateTime dhRegEvento;
    QString nProt;
    std::vector<TChavePend> chNFePend;
    QByteArray XML;
};

class TInfEventoCollectionItem {
public:
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
};

class TInfEventoCollection {
public:
    TInfEventoCollectionItem& Add()
    {
        FItens.push_back(std::make_unique<TInfEventoCollectionItem>());
        return *FItens.back();
    }
    int Count() const { return int(FItens.size()); }
    TInfEventoCollectionItem& Items(int i) { return *FItens.at(std::size_t(i)); }
    const TInfEventoCollectionItem& Items(int i) const { return *FItens.at(std::size_t(i)); }
    void Clear() { FItens.clear(); }

private:
    std::vector<std::unique_ptr<TInfEventoCollectionItem>> FItens;
};

class TEventoNFe {
public:
    TGerador Gerador;
    int idLote = 0;
    TInfEventoCollection Evento;
    QString Versao;

    bool GerarXML();
    bool LerXML(const QString& CaminhoArquivo);
    // Appends the event of a stored event or procEventoNFe text.
    bool LerXMLFromString(const QString& AXML);
    // Replaces the events by those of sections EVENTO001, EVENTO002, ... (idLote from EVENTO,
    // else CCE); always true.
    bool LerFromIni(const QString& AIniString, bool CCe = false);
    // EventoException "Obter nome do arquivo de Evento não Implementado!" for a type without one.
    QString ObterNomeArquivo(TfisTpEvento tpEvento) const;
};

class TRetEventoNFe {
public:
    int idLote = 0;
    TLeitor Leitor;
    QString versao;
    TfisTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    TInfEvento InfEvento;
    TSignature signature;
    std::vector<TRetInfEvento> retEvento;
    QByteArray XML;

    bool LerXml();
};

// The correction-letter-only writer: the same batch with the correction letter's fields.
namespace CCeNFe {

class TDetEvento {
public:
    QString versao;
    QString descEvento = QStringLiteral("Carta de Correcao");
    QString xCorrecao;
    QString xCondUso() const { return FxCondUso; }
    void SetxCondUso(const QString& v) { FxCondUso = v.isEmpty() ? CondicoesDeUsoCCe : v; }

private:
    QString FxCondUso = CondicoesDeUsoCCe;
};

class TInfEvento {
public:
    QString id;
    int cOrgao = 0;
    TfisTipoAmbiente tpAmb = taHomologacao;
    QString CNPJ;
    QString chNFe;
    TDateTime dhEvento;
    int tpEvento = 110110;
    int nSeqEvento = 1;
    QString versaoEvento = QStringLiteral("1.00");
    TDetEvento detEvento;
};

struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
};

} // namespace CCeNFe

class TCCeNFe {
public:
    TGerador Gerador;
    int idLote = 0;
    std::vector<CCeNFe::TInfEventoCollectionItem> Evento;
    QString Versao;

    bool GerarXML();
    // idLote + "-cce.xml".
    QString ObterNomeArquivo() const { return QString::number(idLote) + QStringLiteral("-cce.xml"); }
};
