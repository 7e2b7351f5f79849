// The authorised NF-e: the tax authority's protocol (protNFe) and the builder of the
// nfeProc element that wraps the signed NFe element and its protNFe element.
//
// Every TNFe owns one as procNFe, holding the protocol fields of the document. The services
// create one of their own, set XML_NFe (the signed XML) and XML_prot (the protNFe element of
// the reply) and Versao, and take Gerador.ArquivoFormatoXML after GerarXML. A caller may give
// file paths instead: the signed NF-e file and a saved receipt (retConsReciNFe) or situation
// (retConsSitNFe) reply, or the protocol's fields themselves.
//
// Nothing raises; problems are alerts of the builder (XR01, XR04, XR06).
#pragma once

#include <QString>

#include "nfe/model/Conversao.h"
#include "nfe/model/Gerador.h"
#include "nfe/model/Modelo.h"
#include "platform/DateTime.h"

namespace ProcNFe {
// The namespace of the NF-e layout.
inline const QString NameSpaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
}  // namespace ProcNFe

#define NFE_TProcNFe(F)                                                                                              \
    F(QString, PathNFe)            /* file holding the signed NF-e XML */                                            \
    F(QString, PathRetConsReciNFe) /* saved receipt-query reply */                                                   \
    F(QString, PathRetConsSitNFe)  /* saved situation-query reply */                                                 \
    F(TfisTipoAmbiente, tpAmb)                                                                                       \
    F(QString, verAplic)           /* version of the authorising application */                                      \
    F(QString, chNFe)              /* 44-digit access key */                                                         \
    F(TDateTime, dhRecbto)         /* moment of receipt by the tax authority */                                      \
    F(QString, FusoRecbto)         /* UTC offset read with dhRecbto ("-03:00"); empty: the setting's */              \
    F(QString, nProt)              /* protocol number */                                                             \
    F(QString, digVal)             /* digest value of the authorised document (Base64) */                            \
    F(int, cStat)                                                                                                    \
    F(QString, xMotivo)                                                                                              \
    F(QString, Versao)             /* layout version of the versao attributes, as "4.00" */                          \
    F(QString, XML_NFe)            /* the signed NF-e XML (input) */                                                 \
    F(QString, XML_prot)           /* the protNFe element as text (input) */

class TProcNFe : public TPersistent {
    // Assign copies every property from PathNFe to XML_prot, not the builder.
    NFE_CAMPOS(TProcNFe, NFE_TProcNFe);

    // The own builder: the alert list and, after GerarXML, the nfeProc text.
    TGerador Gerador;

    // Builds the nfeProc text into Gerador.ArquivoFormatoXML:
    //  - with XML_NFe and XML_prot both given, from them;
    //  - with both empty, XML_NFe from the file PathNFe and XML_prot from the receipt reply
    //    (the protNFe group of chNFe, or the first one when nProt is already set), from the
    //    situation reply, or, with no reply path, from the properties (values XML-escaped);
    //  - with only one of them given, nothing is done.
    // The text is written only when no alert is left and both texts are there. True when the
    // builder holds no alert.
    bool GerarXML();
};
