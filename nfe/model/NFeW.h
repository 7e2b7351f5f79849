// The NF-e XML writer: turns one filled document model (TNFe) into the text of an NF-e
// (model 55) or NFC-e (model 65) in the tax authority's XML layout, in the NF-e namespace,
// without an XML declaration:
//
//   [nfeProc] NFe infNFe (the groups) /infNFe [infNFeSupl] [Signature] /NFe [protNFe /nfeProc]
//
// On the way it computes the access key and stores the Id, cDV and cNF back into the model
// (a random code drawn for a cNF of 0 or -1 stays in the model, so a second call gives the
// same key). It never stops on bad data: every breach of a layout rule is an alert line of
// the builder, and GerarXml answers whether there was none. The only exception that leaves
// it is the access key's "Código Numérico inválido, Chave não Gerada" (cNF below -2).
//
// The writer branches on infNFe.Versao at 2.00, 3.00, 3.10 and 4.00. One routine per XML
// group, called in the layout's order.
#pragma once

#include <QString>

#include "nfe/model/Conversao.h"
#include "nfe/model/Gerador.h"
#include "nfe/model/DocumentoNFe.h"
#include "platform/Persistent.h"

namespace NFeW {

// Defined by the writer's tests alone.
struct TGeradorOpcoesFixas;

// A UTF-8 string literal of the writer (an ID, tag or description) as a QString, converted
// once per thread and kept: the groups pass hundreds of them per item. Only for literals,
// whose address names one text for the whole run.
const QString& Texto(const char* literal);

// The date of issue as the document carries it, at midnight: from layout 3.00 on, the
// date of the state's time that dhEmi writes (the offset read with a note read, otherwise
// the issuer state's); before, the date held. The access key's year and month are this
// date's.
TDateTime DataEmissaoDoDocumento(const TNFe& n);

// A moment of the document (dEmi, dSaiEnt, dhCont) as its XML carries it, for what prints
// it: from layout 3.00 on, the issuer state's time the writer writes for this computer's
// moment; a moment read with its own offset (fusoLido), and any moment before 3.00, as held.
TDateTime MomentoDoDocumento(const TNFe& n, TDateTime momento, const QString& fusoLido);

// The writer's options (not the builder's options of the same name in Gerador.h). The
// read-only ones have fixed values.
class TGeradorOpcoes : public TPersistent {
public:
    // Address numbers "nro" of one or two digits get zeros in front up to three.
    bool AjustarTagNro() const { return true; }
    // The IPI group of items not taxed by IPI is written all the same.
    bool GerarTagIPIparaNaoTributado() const { return FGerarTagIPIparaNaoTributado; }
    // Load the TXT layout of the version before writing, so that the TXT file comes with
    // the XML (Gerador.ArquivoFormatoTXT).
    bool GerarTXTSimultaneamente = false;
    // Fill a missing municipality code or name of the address groups from the municipality
    // files in PathArquivoMunicipios.
    bool NormatizarMunicipios = false;
    // The signature block is written only when the model carries all its values.
    TfisTagAssinatura GerarTagAssinatura() const { return taSomenteSeAssinada; }
    QString PathArquivoMunicipios;
    // No state-registration check of issuer and recipient is made.
    bool ValidarInscricoes() const { return false; }
    // No check of the service list in the ISSQN group.
    bool ValidarListaServicos() const { return FValidarListaServicos; }
    // The billing group's fields are mandatory.
    bool CamposFatObrigatorios = true;

private:
    // Fixed for the program; only the writer's tests change them, to see the other branch.
    friend struct TGeradorOpcoesFixas;
    bool FGerarTagIPIparaNaoTributado = true;
    bool FValidarListaServicos = false;
};

// The municipality code, name and UF an address group writes.
struct TMunicipioUF {
    int cMun = 0;
    QString xMun;
    QString UF;
};

}  // namespace NFeW

class TNFeW : public TPersistent {
public:
    // Keeps the document (not owned).
    explicit TNFeW(TNFe& AOwner);
    TNFeW(const TNFeW&) = delete;
    TNFeW& operator=(const TNFeW&) = delete;
    ~TNFeW() override = default;

    // The builder that receives the text and the alerts.
    TGerador Gerador;
    TNFe& NFe;
    NFeW::TGeradorOpcoes Opcoes;

    // The digits of infNFe.ID followed by "-nfe.xml".
    QString ObterNomeArquivo() const;
    // Writes the document into Gerador.ArquivoFormatoXML; true when no alert arose. Sets
    // infNFe.ID, Ide.cDV and Ide.cNF from the key, and Dest.indIEDest to inContribuinte
    // below layout 3.10.
    bool GerarXml();

    // The municipality of an address: for a country other than 1058 the three become
    // 9999999, "EXTERIOR" and "EX"; with NormatizarMunicipios a missing code (or else a
    // missing name) is then taken from the municipality files.
    NFeW::TMunicipioUF NormalizarMunicipioUF(int cPais, int cMun, const QString& xMun, const QString& UF) const;

private:
    // Set by GerarXml: layout 3.10 or later (the tax groups write rates with four decimals),
    // and the version as four characters ("4.00").
    bool Usar_tcDe4 = false;
    QString Versao;

    // The layout version as a number, and whether it is at least `minimo`.
    double V() const;
    bool VersaoMinima(double minimo) const;
    // A moment as "yyyy-mm-ddThh:nn:ss" and the UTC offset of the issuer's state.
    QString DataHoraComFuso(TDateTime momento, const QString& fusoLido = QString()) const;

    void GerarGrupoInfNFe();
    void GerarGrupoIde();
    void GerarGrupoNFref();
    void GerarGrupoRefNFe(int i);
    void GerarGrupoRefNF(int i);
    void GerarGrupoRefNFP(int i);
    void GerarGrupoRefCTe(int i);
    void GerarGrupoRefECF(int i);
    void GerarGrupoEmit();
    void GerarGrupoEnderEmit();
    void GerarGrupoAvulsa();
    void GerarGrupoDest();
    void GerarGrupoEnderDest();
    void GerarGrupoRetirada();
    void GerarGrupoEntrega();
    void GerarGrupoAutXML();
    // Items, totals, transport, billing and payment.
    void GerarGrupoDet();
    // One item's product and its groups (i: the item's index in NFe.Det; d: the import
    // declaration's index in its adi collection).
    void GerarGrupoProd(int i);
    void GerarGrupoNVE(int i);
    void GerarGrupoDI(int i);
    void GerarGrupoAdi(int i, int d);
    void GerarGrupoDetExport(int i);
    void GerarGrupoRastro(int i);
    void GerarGrupoVeicProd(int i);
    void GerarGrupoMed(int i);
    void GerarGrupoArma(int i);
    void GerarGrupoComb(int i);
    void GerarGrupoCIDE(int i);
    void GerarGrupoEncerrante(int i);
    void GerarGrupoICMSComb(int i);
    void GerarGrupoICMSInter(int i);
    void GerarGrupoICMSCons(int i);
    // One item's taxes: the frame, ICMS, and the other taxes.
    void GerarGrupoImposto(int i);
    void GerarGrupoICMS(int i);
    void GerarGrupoIPI(int i);
    void GerarGrupoII(int i);
    void GerarGrupoISSQN(int i);
    void GerarGrupoPIS(int i);
    void GerarGrupoPISST(int i);
    void GerarGrupoCOFINS(int i);
    void GerarGrupoCOFINSST(int i);
    void GerarGrupoICMSUFDest(int i);
    void GerarGrupoImpostoDevol(int i);
    // The total frame and its groups.
    void GerarGrupoTotal();
    void GerarGrupoICMSTot();
    void GerarGrupoISSQNtot();
    void GerarGrupoRetTrib();
    // Transport (v: the volume's index in Transp.Vol), billing and payment.
    void GerarGrupoTransp();
    void GerarGrupoTransporta();
    void GerarGrupoRetTransp();
    void GerarGrupoVeicTransp();
    void GerarGrupoReboque();
    void GerarGrupoVol();
    void GerarGrupoLacres(int v);
    void GerarGrupoCobr();
    void GerarGrupoFat();
    void GerarGrupoDup();
    void GerarGrupoPag();
    // Additional information, export, purchase and sugar cane.
    void GerarGrupoInfAdic();
    void GerarGrupoObsCont();
    void GerarGrupoObsFisco();
    void GerarGrupoProcRef();
    void GerarGrupoExporta();
    void GerarGrupoCompra();
    void GerarGrupoCana();
    void GerarGrupoForDia();
    void GerarGrupoDeduc();
    void GerarGrupoInfNFeSupl();
    void GerarGrupoProtNFe();
};
