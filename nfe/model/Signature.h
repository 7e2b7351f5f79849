// The XML signature block (XML-DSig "Signature" element) of a signed fiscal document: it
// holds the four variable parts and writes the element as text. It computes nothing: the
// digest, the signature value and the certificate come from a signed document that was read
// back, or from whoever sets them. Signing is the signing facade's work.
//
// The algorithms are fixed: Canonical XML 1.0, RSA-SHA1, the enveloped-signature transform
// and SHA-1; the reference points at "#" plus PrefixoURI ("NFe", the CF-e's "CFe") plus URI.
#pragma once

#include <QString>

#include "nfe/model/Gerador.h"
#include "nfe/model/Modelo.h"

// The identifiers the block writes.
namespace Signature {
inline const QString NameSpaceDSig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
inline const QString AlgoritmoC14N = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
inline const QString AlgoritmoRSASHA1 = QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1");
inline const QString AlgoritmoEnveloped = QStringLiteral("http://www.w3.org/2000/09/xmldsig#enveloped-signature");
inline const QString AlgoritmoSHA1 = QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1");
}  // namespace Signature

#define NFE_TSignature(F)                                                                                            \
    F(QString, URI)            /* what follows "#" + PrefixoURI in the reference: the key */                            \
    F(QString, DigestValue)    /* Base64 */                                                                          \
    F(QString, SignatureValue) /* Base64 */                                                                          \
    F(QString, X509Certificate) /* Base64 DER certificate of the signer */

class TSignature : public TPersistent {
    // Assign copies the four texts, not the builder.
    NFE_CAMPOS(TSignature, NFE_TSignature);

    // What stands between "#" and URI in the reference: the document's element name.
    QString PrefixoURI = QStringLiteral("NFe");

    // The block's own builder; GerarXML leaves the element in its ArquivoFormatoXML.
    TGerador Gerador;

    // Empties the four texts.
    void Clear();
    // Writes the block into the builder's output (emptied first, with the alert list). A
    // value longer than 999 characters is written in full with the builder's too-long alert.
    // True when the builder holds no alert. With Gerador.Opcoes.IdentarXML each element
    // stands on its own line; the indentation level is back where it started afterwards.
    bool GerarXML();
};
