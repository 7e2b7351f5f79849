// The authorised-NF-e builder.
#include "nfe/model/ProcNFe.h"

#include <QFileInfo>
#include <utility>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/Leitor.h"

// Wraps a signed NF-e and its protocol in one nfeProc text, cutting most pieces out of the sources
// by plain text search. GerarXML first gathers the two texts, unless the caller has set them, and
// then joins them. The protocol comes from a receipt reply, a situation reply or the object's own
// fields, and the key cut from the document decides which reply is accepted, so the document must
// be read first. Problems do not stop the run: they collect as alerts in Gerador, and the final
// step writes only while that list is empty.
NFE_ASSIGN(TProcNFe)

namespace ProcNFe_detail {

const QString NaoEncontrado = QStringLiteral("Arquivo não encontrado");
const QString NenhumValor = QStringLiteral("Nenhum valor informado");
const QString SemElementoNFe = QStringLiteral("XML da NF-e sem o elemento NFe");

// The text after the first `de` up to the next `ate`; empty when either is missing.
QString entre(const QString& texto, const QString& de, const QString& ate)
{
    // Worked case: in "<a>x</a>" with "<a>" and "</a>", inicio is 0, p is 3 and fim is 4, so
    // mid(3, 1) gives "x". An empty result may mean a missing mark or an element without content;
    // callers treat both as no value.
    const qsizetype inicio = texto.indexOf(de);
    if (inicio < 0)
        return QString();
    const qsizetype p = inicio + de.size();
    const qsizetype fim = texto.indexOf(ate, p);
    return fim < 0 ? QString() : texto.mid(p, fim - p);
}

// "<nome>" + the content of the first element `nome` of `fonte` + "</nome>".
QString elementoDe(const QString& nome, const QString& fonte)
{
    // The opening mark includes the ">", so an element written with attributes is not matched.
    // When nothing is found both tags are still written, as in "<digVal></digVal>". The content is
    // copied as it stands, being XML text already.
    const QString abre = u'<' + nome + u'>';
    const QString fecha = QStringLiteral("</") + nome + u'>';
    return abre + entre(fonte, abre, fecha) + fecha;
}

// "<nome a="v" ...>"; the values are XML text already.
QString abreTag(const QString& nome, std::initializer_list<std::pair<const char*, QString>> atributos)
{
    QString r = u'<' + nome;
    for (const auto& [atributo, valor] : atributos)
        r += u' ' + QLatin1String(atributo) + QStringLiteral("=\"") + valor + u'"';
    return r + u'>';
}

QString escapa(const QString& valor)
{
    // Turns <, >, & and the double quote into entities that XML also knows, so the result fits
    // both element content and a double-quoted attribute. Apply it once, and only to plain values:
    // text cut from a reply is already escaped, and a second pass would make "&amp;" into
    // "&amp;amp;".
    return valor.toHtmlEscaped();
}

// The file's text, or false when it is missing or cannot be read.
bool carrega(const QString& caminho, QString& texto)
{
    // An empty path counts as a missing file, and so does a directory. On every false return texto
    // keeps what the caller had in it.
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
        return false;
    try {
        TLeitor leitor;
        leitor.CarregarArquivo(caminho);
        texto = leitor.Arquivo;
        return true;
    } catch (const EKorva&) {
        return false;
    }
}

}  // namespace ProcNFe_detail

bool TProcNFe::GerarXML()
{
    using namespace ProcNFe_detail;
    // The return value is judged by this list alone, so alerts of an earlier call must go before
    // anything else runs.
    Gerador.ListaDeAlertas.clear();

    if (XML_NFe.isEmpty() && XML_prot.isEmpty()) {
        // The signed document and its key.
        QString textoNFe;
        // A failed load leaves textoNFe empty and the run goes on, so the key search below fails
        // as well and both XR04 and XR01 are reported.
        if (!carrega(PathNFe, textoNFe))
            Gerador.wAlerta(QStringLiteral("XR04"), QStringLiteral("NFE"), QStringLiteral("NFE"), NaoEncontrado);
        // The search mark takes in the "NFe" prefix, so Id="NFe35..." yields the key from "35" on,
        // without the prefix. It replaces whatever chNFe the caller had set.
        chNFe = entre(textoNFe, QStringLiteral("Id=\"NFe"), QStringLiteral("\""));
        if (chNFe.trimmed().isEmpty())
            Gerador.wAlerta(QStringLiteral("XR01"), QStringLiteral("ID/NFE"), QStringLiteral("Numero da chave da NFe"),
                            NenhumValor);

        bool protocoloDasPropriedades = false;
        // With no reply file the protocol must come from the fields of this object. The key just
        // read, or failing that a protocol number set beforehand, is enough to choose this source.
        if (PathRetConsReciNFe.isEmpty() && PathRetConsSitNFe.isEmpty()) {
            if (!chNFe.isEmpty() || !nProt.isEmpty())
                protocoloDasPropriedades = true;
            else
                Gerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("RECIBO/SITUAÇÃO"),
                                QStringLiteral("RECIBO/SITUAÇÃO"), NaoEncontrado);
        }

        QString protocolo;
        // A reply is used only when its path is the only one of the two given.
        if (!PathRetConsReciNFe.isEmpty() && PathRetConsSitNFe.isEmpty() && !protocoloDasPropriedades) {
            TLeitor leitor;
            // The text goes straight into the reader's Arquivo, which is what rExtraiCada walks
            // below.
            if (!carrega(PathRetConsReciNFe, leitor.Arquivo)) {
                Gerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("PROTOCOLO"), QStringLiteral("PROTOCOLO"),
                                NaoEncontrado);
            } else {
                // The group of the document's key, whatever nProt held before the call: a
                // reply of a batch carries the protocols of other notes too. Finding it drops
                // the alerts of the groups visited before it, not those of the document.
                bool achou = false;
                // Marks where the document's own alerts end. If the key matches the third group of
                // a reply, the first two have added two alerts, and cutting the list back to this
                // size removes just those two.
                const qsizetype alertasAntes = Gerador.ListaDeAlertas.size();
                leitor.rExtraiCada(1, QStringLiteral("protNFe"), [&] {
                    // The callback cannot end the walk, so groups after the match are passed over
                    // here; otherwise they would add alerts again.
                    if (achou)
                        return;
                    QString protocoloDoGrupo;
                    try {
                        const QString chaveDoGrupo = leitor.rCampo(tcStr, QStringLiteral("chNFe")).AsString();
                        if (!chNFe.trimmed().isEmpty() && chaveDoGrupo == chNFe)
                            protocoloDoGrupo = leitor.rCampo(tcStr, QStringLiteral("nProt")).AsString();
                    } catch (const EKorva&) {
                        // An unreadable field counts as absent.
                    }
                    // Empty for another note's group, for a group without a number and for one
                    // whose fields could not be read; all three end in the alert below.
                    if (!protocoloDoGrupo.trimmed().isEmpty()) {
                        nProt = protocoloDoGrupo;
                        // The group is taken over as the reply holds it, so nothing is rebuilt or
                        // escaped.
                        protocolo = leitor.Grupo;
                        Gerador.ListaDeAlertas.resize(alertasAntes);
                        achou = true;
                        return;
                    }
                    Gerador.wAlerta(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
                                    QStringLiteral("Numero do protocolo"), NenhumValor);
                });
            }
        }

        if (!PathRetConsSitNFe.isEmpty() && PathRetConsReciNFe.isEmpty() && !protocoloDasPropriedades) {
            QString resposta;
            if (!carrega(PathRetConsSitNFe, resposta)) {
                Gerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("SITUAÇÃO"), QStringLiteral("SITUAÇÃO"),
                                NaoEncontrado);
            } else {
                // This is the first cStat in the whole reply. It selects the group that supplies
                // the receipt moment and the protocol number: infCanc for the three cancellation
                // codes, infProt for the rest.
                const QString status = entre(resposta, QStringLiteral("<cStat>"), QStringLiteral("</cStat>")).trimmed();
                const bool cancelada = status == QLatin1String("101") || status == QLatin1String("151") ||
                                       status == QLatin1String("155");
                // The mark has no ">" because the group's tag may carry attributes; they end up at
                // the start of parte, which does no harm to the element searches in it.
                const QString parte = cancelada ? entre(resposta, QStringLiteral("<infCanc"), QStringLiteral("</infCanc>"))
                                                : entre(resposta, QStringLiteral("<infProt"), QStringLiteral("</infProt>"));
                // A reply of another note, or one without a protocol (a note the authority
                // does not hold), authorises nothing.
                const QString chaveDaResposta = entre(resposta, QStringLiteral("<chNFe>"), QStringLiteral("</chNFe>")).trimmed();
                const QString protocoloDaParte = entre(parte, QStringLiteral("<nProt>"), QStringLiteral("</nProt>")).trimmed();
                // An empty document key is refused first, since it would otherwise equal the empty
                // key of a reply that has none.
                if (chNFe.trimmed().isEmpty() || chaveDaResposta != chNFe.trimmed() || protocoloDaParte.isEmpty())
                    Gerador.wAlerta(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
                                    QStringLiteral("Numero do protocolo"), NenhumValor);
                else
                protocolo = abreTag(QStringLiteral("protNFe"), {{"versao", escapa(Versao)}}) +
                            abreTag(QStringLiteral("infProt"),
                                    {{"Id", QStringLiteral("ID") + entre(parte, QStringLiteral("<nProt>"), QStringLiteral("</nProt>"))}}) +
                            elementoDe(QStringLiteral("tpAmb"), resposta) + elementoDe(QStringLiteral("verAplic"), resposta) +
                            elementoDe(QStringLiteral("chNFe"), resposta) + elementoDe(QStringLiteral("dhRecbto"), parte) +
                            elementoDe(QStringLiteral("nProt"), parte) + elementoDe(QStringLiteral("digVal"), resposta) +
                            elementoDe(QStringLiteral("cStat"), resposta) + elementoDe(QStringLiteral("xMotivo"), resposta) +
                            QStringLiteral("</infProt></protNFe>");
            }
        }

        if (protocoloDasPropriedades) {
            // The contingency services answer with their own zone; otherwise the key's state.
            const QString UF = verAplic.left(2) == QLatin1String("SV") ? verAplic.left(2)
                                                                         : CodigoParaUF(chNFe.left(2).toInt());
            // An offset is added from layout 3.10 on, and one read with the reply goes before the
            // one worked out from the state. The versions are compared as text: "4.00" passes
            // because "4" sorts after "3", while "2.00" gets no offset.
            QString recebimento = FormatarDataHoraXML(dhRecbto);
            if (Versao.compare(QLatin1String("3.10")) >= 0)
                recebimento += FusoRecbto.isEmpty() ? FusoHorarioUF(UF, dhRecbto) : FusoRecbto;
            // The values come from the tax authority's replies: escaped, so that the text
            // stays XML whatever they hold.
            const QString id = nProt.contains(QLatin1String("ID")) ? nProt : QStringLiteral("ID") + nProt;
            // Here plain field values are joined, unlike the reply branches, which copy XML text.
            // cStat is a number and needs no escaping.
            protocolo = abreTag(QStringLiteral("protNFe"), {{"versao", escapa(Versao)}}) +
                        abreTag(QStringLiteral("infProt"), {{"Id", escapa(id)}}) +
                        QStringLiteral("<tpAmb>") + TipoAmbienteToStr(tpAmb) + QStringLiteral("</tpAmb>") +
                        QStringLiteral("<verAplic>") + escapa(verAplic) + QStringLiteral("</verAplic>") +
                        QStringLiteral("<chNFe>") + escapa(chNFe) + QStringLiteral("</chNFe>") +
                        QStringLiteral("<dhRecbto>") + recebimento + QStringLiteral("</dhRecbto>") +
                        QStringLiteral("<nProt>") + escapa(nProt) + QStringLiteral("</nProt>") +
                        QStringLiteral("<digVal>") + escapa(digVal) + QStringLiteral("</digVal>") +
                        QStringLiteral("<cStat>") + QString::number(cStat) + QStringLiteral("</cStat>") +
                        QStringLiteral("<xMotivo>") + escapa(xMotivo) + QStringLiteral("</xMotivo>") +
                        QStringLiteral("</infProt></protNFe>");
        }

        // Both texts stay in the object. A later call that finds them filled uses them and does
        // not read the paths, so empty both before building another document.
        XML_NFe = textoNFe;
        XML_prot = protocolo;
    }

    // The document must hold its NFe element: without it there is nothing to authorise.
    const QString elementoNFe = entre(XML_NFe, QStringLiteral("<NFe xmlns"), QStringLiteral("</NFe>"));
    // Checked only when the rest is in order, so this alert does not pile up on an earlier one.
    if (Gerador.ListaDeAlertas.isEmpty() && !XML_NFe.isEmpty() && !XML_prot.isEmpty() && elementoNFe.isEmpty())
        Gerador.wAlerta(QStringLiteral("XR04"), QStringLiteral("NFE"), QStringLiteral("NFE"), SemElementoNFe);
    if (Gerador.ListaDeAlertas.isEmpty() && !XML_NFe.isEmpty() && !XML_prot.isEmpty()) {
        Gerador.ArquivoFormatoXML.clear();
        Gerador.wGrupo(QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?"), QString(), false);
        Gerador.wGrupo(QStringLiteral("nfeProc versao=\"") + escapa(Versao) + QStringLiteral("\" xmlns=\"") +
                       ProcNFe::NameSpaceNFe + u'"');
        // entre drops its two marks, so they are put back around the content. What stands outside
        // the NFe element in the source, such as its XML declaration, is left out of nfeProc.
        Gerador.wTexto(QStringLiteral("<NFe xmlns") + elementoNFe + QStringLiteral("</NFe>"));
        Gerador.wTexto(XML_prot);
        Gerador.wGrupo(QStringLiteral("/nfeProc"));
    }
    return Gerador.ListaDeAlertas.isEmpty();
}
