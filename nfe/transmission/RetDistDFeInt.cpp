/*
 * Reads the reply of the NF-e distribution service into a list of documents. LerXml takes the
 * reply's header fields, then handles one docZip at a time: Desempacotar checks and inflates its
 * Base64 text, LerDocumento recognises the inflated document by its root element and fills the
 * matching part of the item, and the item joins docZip. One inflation budget is shared by the
 * documents of a reply. Unlike the readers of MensagensNFe.h, a failure here leaves LerXml as
 * EKorva, and false means only that the root was not found.
 */
#include "nfe/transmission/RetDistDFeInt.h"

#include "nfe/transmission/MensagensNFe.h"
#include "platform/Exceptions.h"

namespace RetDistDFeInt_detail {
using namespace RetDistDFeInt;

using LeituraCampos::Ambiente;
using LeituraCampos::Data;
using LeituraCampos::DataHora;
using LeituraCampos::Inteiro;
using LeituraCampos::Texto;

// The ok flag is dropped, so an unrecognised code is not reported: the caller gets whatever
// StrToTpEvento returns for it.
TfisTpEvento TpEvento(TLeitor& l)
{
    bool ok = false;
    return StrToTpEvento(ok, Texto(l, QStringLiteral("tpEvento")));
}

const QString Declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// The element's text as a file: with the UTF-8 declaration in front unless it holds one.
QString ComoArquivo(const QString& grupo)
{
    return grupo.contains(QStringLiteral("<?xml")) ? grupo : Declaracao + grupo;
}

// The Base64 text checked strictly (the lenient decoder would skip what it cannot read and
// inflate garbage), then inflated within the document limit and what the reply's other
// documents left of the reply's limit.
QString Desempacotar(const QString& base64, qsizetype& restante)
{
    // Only white space at the ends is removed. The strict decoding below rejects a line break
    // inside the text.
    const QByteArray texto = base64.trimmed().toLatin1();
    const auto r = QByteArray::fromBase64Encoding(texto, QByteArray::AbortOnBase64DecodingErrors);
    // The second test catches text that decodes to nothing without an error. An empty text passes
    // both tests and is left to DescompactarDocumento.
    if (!r || (r.decoded.isEmpty() && !texto.isEmpty()))
        throw EKorva(QStringLiteral("Documento em Base64 inválido"));
    // The decoding above served only as a check: DescompactarDocumento takes the Base64 text
    // itself and lowers restante by the inflated size.
    return DescompactarDocumento(QString::fromLatin1(texto), &restante);
}

// Expects the reader to stand on the resNFe group already, since each field is taken from the
// current group.
void LerResNFe(TLeitor& l, RetDistDFeInt::TresNFe& r)
{
    bool ok = false;
    r.chNFe = Texto(l, QStringLiteral("chNFe"));
    r.CNPJCPF = l.rCampoCNPJCPF();
    r.xNome = Texto(l, QStringLiteral("xNome"));
    r.IE = Texto(l, QStringLiteral("IE"));
    r.dhEmi = DataHora(l, QStringLiteral("dhEmi"));
    r.tpNF = StrToTipoNFe(ok, Texto(l, QStringLiteral("tpNF")));
    r.vNF = Money::parse(Texto(l, QStringLiteral("vNF")));
    r.digVal = Texto(l, QStringLiteral("digVal"));
    r.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
    r.nProt = Texto(l, QStringLiteral("nProt"));
    const QString sit = Texto(l, QStringLiteral("cSitNFe"));
    const TSituacaoDFe s = StrToSituacaoDFe(ok, sit);
    // ok now belongs to the situation, not to tpNF. An unknown or absent cSitNFe leaves the value
    // the item already had.
    if (ok)
        r.cSitNFe = s;
}

// Expects InfZip to hold the inflated text. The four roots are tested independently, and a
// document with none of them leaves item.XML and the detail groups untouched, without an error.
void LerDocumento(TdocZipCollectionItem& item)
{
    bool ok = false;
    // A reader of its own keeps this parsing from moving the reply's reader, which is still going
    // through the docZip elements.
    TLeitor l;
    l.Arquivo = item.InfZip;
    if (!l.rExtrai(1, QStringLiteral("resNFe")).isEmpty()) {
        item.XML = ComoArquivo(l.Grupo);
        LerResNFe(l, item.resNFe);
    }
    if (!l.rExtrai(1, QStringLiteral("resEvento")).isEmpty()) {
        TresEvento& e = item.resEvento;
        item.XML = ComoArquivo(l.Grupo);
        e.cOrgao = Inteiro(l, QStringLiteral("cOrgao"));
        e.CNPJCPF = l.rCampoCNPJCPF();
        e.chNFe = Texto(l, QStringLiteral("chNFe"));
        e.dhEvento = DataHora(l, QStringLiteral("dhEvento"));
        e.tpEvento = TpEvento(l);
        e.nSeqEvento = qint8(Inteiro(l, QStringLiteral("nSeqEvento")));
        e.xEvento = Texto(l, QStringLiteral("xEvento"));
        e.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
        e.nProt = Texto(l, QStringLiteral("nProt"));
    }
    // A complete note fills the same resNFe fields as a summary does, so a caller finds key,
    // issuer, value and protocol in one place for both.
    if (!l.rExtrai(1, QStringLiteral("nfeProc")).isEmpty()) {
        RetDistDFeInt::TresNFe& r = item.resNFe;
        item.XML = ComoArquivo(l.Grupo);
        const QString proc = l.Grupo;
        const qsizetype p = proc.indexOf(QStringLiteral("Id=\"NFe"));
        // The searched text is 7 characters long and the access key has 44 digits: a match at 100
        // takes the characters from 107 to 150. Without a match the key stays as it was.
        if (p >= 0)
            r.chNFe = proc.mid(p + 7, 44);
        if (!l.rExtrai(2, QStringLiteral("emit")).isEmpty()) {
            r.CNPJCPF = l.rCampoCNPJCPF();
            r.xNome = Texto(l, QStringLiteral("xNome"));
            r.IE = Texto(l, QStringLiteral("IE"));
        }
        if (!l.rExtrai(2, QStringLiteral("ide")).isEmpty()) {
            r.dhEmi = DataHora(l, QStringLiteral("dhEmi"));
            // A zero dhEmi means the note gave no date and time there, so the plain date of dEmi
            // is used, without a time of day.
            if (r.dhEmi.value() == 0)
                r.dhEmi = Data(l, QStringLiteral("dEmi"));
            r.tpNF = StrToTipoNFe(ok, Texto(l, QStringLiteral("tpNF")));
        }
        if (!l.rExtrai(2, QStringLiteral("total")).isEmpty())
            r.vNF = Money::parse(Texto(l, QStringLiteral("vNF")));
        if (!l.rExtrai(2, QStringLiteral("infProt")).isEmpty()) {
            r.digVal = Texto(l, QStringLiteral("digVal"));
            r.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
            r.nProt = Texto(l, QStringLiteral("nProt"));
            // The situation comes from the protocol's status. With another code, or without an
            // infProt group, cSitNFe keeps its earlier value.
            switch (Inteiro(l, QStringLiteral("cStat"))) {
            case 100: r.cSitNFe = snAutorizado; break;
            case 101: r.cSitNFe = snCancelado; break;
            case 110: r.cSitNFe = snDenegado; break;
            default: break;
            }
        }
    }
    if (!l.rExtrai(1, QStringLiteral("procEventoNFe")).isEmpty()) {
        TprocEvento& e = item.procEvento;
        item.XML = ComoArquivo(l.Grupo);
        // Stands only when evento or infEvento is missing; otherwise the Id read from infEvento
        // replaces it.
        e.Id = l.rAtributo(QStringLiteral("Id="));
        if (!l.rExtrai(2, QStringLiteral("evento")).isEmpty() && !l.rExtrai(3, QStringLiteral("infEvento")).isEmpty()) {
            e.Id = l.rAtributo(QStringLiteral("Id="));
            e.cOrgao = Inteiro(l, QStringLiteral("cOrgao"));
            e.tpAmb = Ambiente(l);
            e.CNPJ = l.rCampoCNPJCPF();
            e.chNFe = Texto(l, QStringLiteral("chNFe"));
            e.dhEvento = DataHora(l, QStringLiteral("dhEvento"));
            e.tpEvento = TpEvento(l);
            e.nSeqEvento = Inteiro(l, QStringLiteral("nSeqEvento"));
            e.verEvento = Texto(l, QStringLiteral("verEvento"));
            // The levels follow the nesting: detEvento is sought within infEvento (3), and CTe and
            // emit, both at 5, are siblings within detEvento.
            if (!l.rExtrai(4, QStringLiteral("detEvento")).isEmpty()) {
                TdetEvento& d = e.detEvento;
                d.versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("detEvento"));
                d.nProt = Texto(l, QStringLiteral("nProt"));
                d.xJust = Texto(l, QStringLiteral("xJust"));
                d.xCorrecao = Texto(l, QStringLiteral("xCorrecao"));
                d.descEvento = Texto(l, QStringLiteral("descEvento"));
                if (!l.rExtrai(5, QStringLiteral("CTe")).isEmpty()) {
                    d.CTe.chCTe = Texto(l, QStringLiteral("chCTe"));
                    d.CTe.modal = StrToModal(ok, Texto(l, QStringLiteral("modal")));
                    d.CTe.dhEmi = DataHora(l, QStringLiteral("dhEmi"));
                    d.CTe.nProt = Texto(l, QStringLiteral("nProt"));
                    d.CTe.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
                }
                if (!l.rExtrai(5, QStringLiteral("emit")).isEmpty()) {
                    d.Emit.CNPJ = Texto(l, QStringLiteral("CNPJ"));
                    d.Emit.IE = Texto(l, QStringLiteral("IE"));
                    d.Emit.xNome = Texto(l, QStringLiteral("xNome"));
                }
            }
        }
        // Back at level 2, beside evento and outside its condition, so the registration result is
        // read even when the event itself could not be.
        if (!l.rExtrai(2, QStringLiteral("retEvento")).isEmpty()) {
            TRetinfEvento& r = e.RetinfEvento;
            r.Id = l.rAtributo(QStringLiteral("Id="));
            r.tpAmb = Ambiente(l);
            r.verAplic = Texto(l, QStringLiteral("verAplic"));
            r.cOrgao = Inteiro(l, QStringLiteral("cOrgao"));
            r.cStat = Inteiro(l, QStringLiteral("cStat"));
            r.xMotivo = Texto(l, QStringLiteral("xMotivo"));
            r.chNFe = Texto(l, QStringLiteral("chNFe"));
            r.tpEvento = TpEvento(l);
            r.xEvento = Texto(l, QStringLiteral("xEvento"));
            r.nSeqEvento = Inteiro(l, QStringLiteral("nSeqEvento"));
            r.CNPJDest = Texto(l, QStringLiteral("CNPJDest"));
            r.dhRegEvento = DataHora(l, QStringLiteral("dhRegEvento"));
            r.nProt = Texto(l, QStringLiteral("nProt"));
        }
    }
}

} // namespace RetDistDFeInt_detail

// Can be called again on the same object: the document list starts afresh. When the root is
// missing, XML already holds the received text, docZip is empty and the header fields keep their
// previous values.
bool TRetDistDFeInt::LerXml()
{
    try {
        TLeitor& l = Leitor;
        XML = l.Arquivo.toUtf8();
        docZip.clear();
        if (l.rExtrai(1, QStringLiteral("retDistDFeInt")).isEmpty())
            return false;
        versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("retDistDFeInt"));
        tpAmb = RetDistDFeInt_detail::Ambiente(l);
        verAplic = RetDistDFeInt_detail::Texto(l, QStringLiteral("verAplic"));
        cStat = RetDistDFeInt_detail::Inteiro(l, QStringLiteral("cStat"));
        xMotivo = RetDistDFeInt_detail::Texto(l, QStringLiteral("xMotivo"));
        dhResp = RetDistDFeInt_detail::DataHora(l, QStringLiteral("dhResp"));
        ultNSU = RetDistDFeInt_detail::Texto(l, QStringLiteral("ultNSU"));
        maxNSU = RetDistDFeInt_detail::Texto(l, QStringLiteral("maxNSU"));
        // Declared outside the loop so that it carries over from one document to the next: after
        // one of 10 MiB, 54 of the 64 MiB remain for the others.
        qsizetype restante = TamanhoMaximoRespostaDescompactada;
        l.rExtraiCada(2, QStringLiteral("docZip"), [&] {
            const QString g = l.Grupo;
            RetDistDFeInt::TdocZipCollectionItem item;
            item.NSU = l.rAtributo(QStringLiteral("NSU="), QStringLiteral("docZip"));
            // An unknown schema only leaves schemaConhecido false. The document is still read,
            // because LerDocumento goes by the root element.
            const auto sch = StrToSchemaNFe(l.rAtributo(QStringLiteral("schema="), QStringLiteral("docZip")));
            item.schemaConhecido = sch.has_value();
            if (sch)
                item.schema = *sch;
            const qsizetype abre = g.indexOf(u'>');
            const qsizetype fecha = g.lastIndexOf(QStringLiteral("</docZip"));
            // Takes what lies between the end of the start tag and the closing tag: with abre 15
            // and fecha 20, mid(16, 4) gives the four characters between. An element without a
            // closing tag yields an empty text.
            item.InfZip = RetDistDFeInt_detail::Desempacotar(abre >= 0 && fecha > abre ? g.mid(abre + 1, fecha - abre - 1) : QString(),
                                                              restante);
            RetDistDFeInt_detail::LerDocumento(item);
            // Added last, so a document that fails to inflate or parse never enters the list,
            // while those before it remain there after the exception.
            docZip.push_back(std::move(item));
        });
        return true;
    } catch (const EKorva& e) {
        // Both handlers end in EKorva, so a caller has one exception type to catch for standard
        // exceptions too, with the message kept.
        throw EKorva(e.message());
    } catch (const std::exception& e) {
        throw EKorva(QString::fromUtf8(e.what()));
    }
}

bool TRetDistDFeInt::LerXMLFromFile(const QString& CaminhoArquivo)
{
    // Runs outside the try block of LerXml, so an exception from loading the file reaches the
    // caller unconverted.
    Leitor.CarregarArquivo(CaminhoArquivo);
    return LerXml();
}
