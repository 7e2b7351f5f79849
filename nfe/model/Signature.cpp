// The XML signature block.
#include "nfe/model/Signature.h"

// Writes the XML-DSig Signature element from four stored texts, in a fixed sequence of calls to
// the object's own builder. GerarXML resets the builder's output, alerts and options first, so
// each call stands alone and can be repeated. The result is read from Gerador afterwards.
NFE_ASSIGN(TSignature)

void TSignature::Clear()
{
    // PrefixoURI and the builder, with any text already written, are left as they are.
    URI.clear();
    DigestValue.clear();
    SignatureValue.clear();
    X509Certificate.clear();
}

bool TSignature::GerarXML()
{
    using namespace Signature;
    Gerador.ArquivoFormatoXML.clear();
    // Every writer starts from an empty alert list: a long certificate of an earlier call
    // must not make this one fail.
    Gerador.ListaDeAlertas.clear();
    Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
    // A self-closing element raises the level like an opening group; each of these tags
    // takes that level back.
    Gerador.IgnorarTagIdentacao = QStringLiteral("|Reference URI|SignatureMethod|Transform Algorithm=\"http://www.w3.org/TR/|/Transforms|/Reference|");

    // The closing "/" makes the element self-closing, so no matching end call follows.
    const auto algoritmo = [](const QString& elemento, const QString& uri) {
        return elemento + QStringLiteral(" Algorithm=\"") + uri + QStringLiteral("\"/");
    };
    // Five self-closing elements are written below and the list above names five tags to offset
    // them. Adding or removing one means changing that list too, or the indentation drifts.
    TGerador& g = Gerador;
    // XML-DSig fixes the order of the children: SignedInfo, SignatureValue, KeyInfo.
    g.wGrupo(QStringLiteral("Signature xmlns=\"") + NameSpaceDSig + u'"', QStringLiteral("XS01"));
    g.wGrupo(QStringLiteral("SignedInfo"), QStringLiteral("XS02"));
    g.wGrupo(algoritmo(QStringLiteral("CanonicalizationMethod"), AlgoritmoC14N), QStringLiteral("XS03"));
    g.wGrupo(algoritmo(QStringLiteral("SignatureMethod"), AlgoritmoRSASHA1), QStringLiteral("XS05"));
    // With the default prefix and a URI of "35..." this gives "#NFe35...", which must equal the Id
    // of the signed element.
    g.wGrupo(QStringLiteral("Reference URI=\"#") + PrefixoURI + URI + u'"', QStringLiteral("XS07"));
    g.wGrupo(QStringLiteral("Transforms"), QStringLiteral("XS10"));
    g.wGrupo(algoritmo(QStringLiteral("Transform"), AlgoritmoEnveloped), QStringLiteral("SX12"));
    g.wGrupo(algoritmo(QStringLiteral("Transform"), AlgoritmoC14N), QStringLiteral("SX12"));
    g.wGrupo(QStringLiteral("/Transforms"));
    g.wGrupo(algoritmo(QStringLiteral("DigestMethod"), AlgoritmoSHA1), QStringLiteral("XS15"));
    g.wCampo(tcStr, QStringLiteral("XS17"), QStringLiteral("DigestValue"), 0, 999, 1, DigestValue,
             QStringLiteral("Digest Value"), false);
    g.wGrupo(QStringLiteral("/Reference"));
    g.wGrupo(QStringLiteral("/SignedInfo"));
    g.wCampo(tcStr, QStringLiteral("XS18"), QStringLiteral("SignatureValue"), 0, 999, 1, SignatureValue,
             QStringLiteral("Signature Value"), false);
    g.wGrupo(QStringLiteral("KeyInfo"), QStringLiteral("XS19"));
    g.wGrupo(QStringLiteral("X509Data"), QStringLiteral("XS20"));
    g.wCampo(tcStr, QStringLiteral("XS21"), QStringLiteral("X509Certificate"), 0, 999, 1, X509Certificate,
             QStringLiteral("X509 Certificate"), false);
    g.wGrupo(QStringLiteral("/X509Data"));
    g.wGrupo(QStringLiteral("/KeyInfo"));
    g.wGrupo(QStringLiteral("/Signature"));
    // An over-long value gives false although the element is complete.
    return g.ListaDeAlertas.isEmpty();
}
