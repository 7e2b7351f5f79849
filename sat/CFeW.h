// The CF-e XML writer: a TCFe written through the XML text builder in one of two forms, the
// input form the sales application sends to the SAT device (only the tags it fills) or the
// full form of the signed CF-e. It never stops on bad data: each check becomes an alert line
// in the builder and GerarXml answers false. The builder's text has no declaration: TCFe adds
// it with the UTF-8 encoding.
#pragma once

#include <QString>

#include "nfe/model/Gerador.h"

class TCFe;

namespace CFe {

class TDetCollectionItem;

// The writer's own options (the builder has options of the same name, TGeradorOpcoes at
// global scope). Only AjustarTagNro, GerarTagAssinatura and ValidarListaServicos matter to
// the CF-e; the others are kept for the callers' configuration.
struct TGeradorOpcoes {
    bool AjustarTagNro = true;  // street numbers of one or two digits zero-filled to three
    bool GerarTagIPIparaNaoTributado = true;
    bool GerarTXTSimultaneamente = false;
    bool NormatizarMunicipios = false;
    TfisTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    QString PathArquivoMunicipios;
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;  // cListServ checked against the service list
};

}  // namespace CFe

class TCFeW {
public:
    explicit TCFeW(TCFe* AOwner);

    TGerador Gerador;
    TCFe* CFe;
    CFe::TGeradorOpcoes Opcoes;

    // The whole document into Gerador.ArquivoFormatoXML; true when no alert arose.
    bool GerarXml(bool ApenasTagsAplicacao);
    // The digits of infCFe.ID followed by "-cfe.xml".
    QString ObterNomeArquivo() const;

private:
    bool FApenasTagsAplicacao = false;

    void GerarInfCFe();
    void GerarIde();
    void GerarEmit();
    void GerarDest();
    void GerarEntrega();
    void GerarTotal();
    void GerarPagto();
    void GerarInfAdic();
    void GerarAssinatura();
    // The item group: product, taxes, additional text.
    void GerarDet(CFe::TDetCollectionItem& item);
    void GerarProd(CFe::TDetCollectionItem& item);
    void GerarImposto(CFe::TDetCollectionItem& item);
    void GerarICMS(CFe::TDetCollectionItem& item);
    void GerarPIS(CFe::TDetCollectionItem& item);
    void GerarPISST(CFe::TDetCollectionItem& item);
    void GerarCOFINS(CFe::TDetCollectionItem& item);
    void GerarCOFINSST(CFe::TDetCollectionItem& item);
    void GerarISSQN(CFe::TDetCollectionItem& item);
    // True in the full form: the fields the device fills.
    bool Completo() const { return !FApenasTagsAplicacao; }
};
