/*
 * Builds the XML requests to the tax authority (service status, receipt, situation, registry,
 * recipient, CSC, distribution, number voiding, download) and reads the replies into fields. A
 * writer clears its Gerador, writes groups and fields in layout order and returns true when no
 * alert was recorded. A reply reader works on the text already placed in its Leitor, fails when
 * the reply's group is absent, then moves from group to group; a field is read from the group
 * extracted last, so the order of extraction matters. An exception inside a reader becomes a false
 * result. Compressed notes in the download reply are inflated within size limits.
 */
#include "nfe/transmission/MensagensNFe.h"

#include "nfe/model/Auxiliar.h"
#include "platform/Clock.h"

#include <QRegularExpression>
#include <algorithm>
#include <zlib.h>

#include "platform/Exceptions.h"

namespace LeituraCampos {

// Like the helpers below, it reads from the group the reader extracted last, so rExtrai has to run
// before it.
QString Texto(TLeitor& l, const QString& tag) { return l.rCampo(tcStr, tag).AsString(); }
// Narrowed to int, which is enough for status codes and for note numbers of up to 9 digits.
// Receipt, protocol and NSU numbers may have 15 digits and are therefore read with Texto.
int Inteiro(TLeitor& l, const QString& tag) { return int(l.rCampo(tcInt, tag).AsInteger()); }
TDateTime DataHora(TLeitor& l, const QString& tag) { return l.rCampo(tcDatHor, tag).AsDateTime(); }
TDateTime Data(TLeitor& l, const QString& tag) { return l.rCampo(tcDat, tag).AsDateTime(); }
TfisTipoAmbiente Ambiente(TLeitor& l)
{
    // The flag is dropped: an absent or unknown tpAmb is not reported, and the caller gets
    // whatever StrToTipoAmbiente returns for it.
    bool ok = false;
    return StrToTipoAmbiente(ok, Texto(l, QStringLiteral("tpAmb")));
}

} // namespace LeituraCampos

namespace MensagensNFe_detail {

const QString Identificacao = QStringLiteral("Identificação do Ambiente");
const QString DescricaoServico = QStringLiteral("Descrição do serviço");

// Gives the inside of the opening tag, without brackets, because wGrupo adds them. The closing
// call passes just the slash and the name, so the name must be the same in both places.
QString Raiz(const QString& nome, const QString& versao)
{
    return nome + QStringLiteral(" xmlns=\"") + ProcNFe::NameSpaceNFe + QStringLiteral("\" versao=\"") + versao +
           QLatin1Char('"');
}

// Starts from an empty text, so a second GerarXML on the same object does not append to the first
// one's result.
void Inicia(TGerador& g) { g.ArquivoFormatoXML.clear(); }

// The result of each GerarXML here. The text is completed even when alerts were recorded, so a
// caller has to look at the result before using it.
bool SemAlertas(const TGerador& g) { return g.ListaDeAlertas.isEmpty(); }

using LeituraCampos::Ambiente;
using LeituraCampos::Data;
using LeituraCampos::DataHora;
using LeituraCampos::Inteiro;
using LeituraCampos::Texto;

// Runs the reading; any failure is a false result.
template <class F>
bool Lendo(F&& f)
{
    // Fields assigned before a failure keep their new values, so after a false result the object
    // may be partly filled.
    try {
        return f();
    } catch (...) {
        return false;
    }
}

// Trimmed; a value shorter than `largura` is zero-filled on the left.
QString Completa(const QString& v, int largura)
{
    const QString t = v.trimmed();
    // With width 11, "123" becomes "00000000123". An empty value stays empty, so that an absent
    // CPF does not turn into eleven zeros, and a longer value is not cut.
    return !t.isEmpty() && t.size() < largura ? t.rightJustified(largura, QLatin1Char('0')) : t;
}

// A text that is not a number counts as 0; written with 15 digits.
QString Nsu15(const QString& v)
{
    bool ok = false;
    const qulonglong n = v.trimmed().toULongLong(&ok);
    // "123" becomes "000000000000123", and an empty text becomes fifteen zeros. A number with more
    // than 15 digits is not shortened.
    return QString::number(ok ? n : 0).rightJustified(15, QLatin1Char('0'));
}

} // namespace MensagensNFe_detail
using namespace MensagensNFe_detail;

// Names the requests that have no key, receipt or Id to be named by. With the year first and fixed
// widths, the names sort by time.
QString CarimboDeTempoArquivo() { return Clock::Now().toString(QStringLiteral("yyyyMMddHHmmss")); }

// ==== Writers of the status, receipt and situation requests

bool TConsStatServ::GerarXML()
{
    Inicia(Gerador);
    Gerador.wGrupo(Raiz(QStringLiteral("consStatServ"), Versao));
    Gerador.wCampo(tcStr, QStringLiteral("FP03"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb), Identificacao);
    Gerador.wCampo(tcInt, QStringLiteral("FP04"), QStringLiteral("cUF"), 2, 2, 1, cUF,
                   QStringLiteral("Código do UF (Unidade da Federação)"));
    // The two sizes match the fixed text, 6 for STATUS, and have to change with it; the same holds
    // for the xServ of the other requests.
    Gerador.wCampo(tcStr, QStringLiteral("FP05"), QStringLiteral("xServ"), 6, 6, 1, QStringLiteral("STATUS"), DescricaoServico);
    Gerador.wGrupo(QStringLiteral("/consStatServ"));
    return SemAlertas(Gerador);
}

QString TConsStatServ::ObterNomeArquivo() const { return CarimboDeTempoArquivo() + QStringLiteral("-ped-sta.xml"); }

bool TConsReciNFe::GerarXML()
{
    Inicia(Gerador);
    Gerador.wGrupo(Raiz(QStringLiteral("consReciNFe"), Versao));
    Gerador.wCampo(tcStr, QStringLiteral("BP03"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb), Identificacao);
    // The receipt number is text of exactly 15 positions, too long for an int.
    Gerador.wCampo(tcEsp, QStringLiteral("BP04"), QStringLiteral("nRec"), 15, 15, 1, nRec, QStringLiteral("Numero do recibo"));
    Gerador.wGrupo(QStringLiteral("/consReciNFe"));
    return SemAlertas(Gerador);
}

// Punctuation in nRec is dropped so that the file is named by the bare receipt number.
QString TConsReciNFe::ObterNomeArquivo() const { return ApenasDigitos(nRec) + QStringLiteral("-ped-rec.xml"); }

bool TConsSitNFe::GerarXML()
{
    Inicia(Gerador);
    Gerador.wGrupo(Raiz(QStringLiteral("consSitNFe"), Versao));
    Gerador.wCampo(tcStr, QStringLiteral("EP03"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb), Identificacao);
    Gerador.wCampo(tcStr, QStringLiteral("EP04"), QStringLiteral("xServ"), 9, 9, 1, QStringLiteral("CONSULTAR"), DescricaoServico);
    // An access key has 44 positions, so a key stored with separators or a prefix has to be
    // reduced before it gets here, unlike in the file name below, which keeps just the digits.
    Gerador.wCampo(tcEsp, QStringLiteral("EP05"), QStringLiteral("chNFe"), 44, 44, 1, chNFe, QStringLiteral("Chave da NFe"));
    Gerador.wGrupo(QStringLiteral("/consSitNFe"));
    return SemAlertas(Gerador);
}

QString TConsSitNFe::ObterNomeArquivo() const { return ApenasDigitos(chNFe) + QStringLiteral("-ped-sit.xml"); }

// ==== Readers of the status, sending, receipt and situation replies

bool TRetConsStatServ::LerXml()
{
    return Lendo([this] {
        TLeitor& l = Leitor;
        // Without the reply's own group the text is something else, such as a transport fault. The
        // test comes before the assignments, so the fields keep their former values.
        if (l.rExtrai(1, QStringLiteral("retConsStatServ")).isEmpty())
            return false;
        versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("retConsStatServ"));
        tpAmb = Ambiente(l);
        verAplic = Texto(l, QStringLiteral("verAplic"));
        cStat = Inteiro(l, QStringLiteral("cStat"));
        xMotivo = Texto(l, QStringLiteral("xMotivo"));
        cUF = Inteiro(l, QStringLiteral("cUF"));
        dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
        tMed = Inteiro(l, QStringLiteral("tMed"));
        dhRetorno = DataHora(l, QStringLiteral("dhRetorno"));
        xObs = Texto(l, QStringLiteral("xObs"));
        return true;
    });
}

bool TretEnvNFe::LerXml()
{
    return Lendo([this] {
        TLeitor& l = Leitor;
        if (l.rExtrai(1, QStringLiteral("retEnviNFe")).isEmpty())
            return false;
        versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("retEnviNFe"));
        tpAmb = Ambiente(l);
        verAplic = Texto(l, QStringLiteral("verAplic"));
        cStat = Inteiro(l, QStringLiteral("cStat"));
        xMotivo = Texto(l, QStringLiteral("xMotivo"));
        cUF = Inteiro(l, QStringLiteral("cUF"));
        // The infRec group is not extracted first: the receipt fields are found by tag inside
        // retEnviNFe.
        infRec.nRec = Texto(l, QStringLiteral("nRec"));
        infRec.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
        infRec.tMed = Inteiro(l, QStringLiteral("tMed"));
        return true;
    });
}

bool TRetConsReciNFe::LerXML()
{
    return Lendo([this] {
        TLeitor& l = Leitor;
        if (l.rExtrai(1, QStringLiteral("retConsReciNFe")).isEmpty())
            return false;
        versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("retConsReciNFe"));
        tpAmb = Ambiente(l);
        verAplic = Texto(l, QStringLiteral("verAplic"));
        nRec = Texto(l, QStringLiteral("nRec"));
        cStat = Inteiro(l, QStringLiteral("cStat"));
        xMotivo = Texto(l, QStringLiteral("xMotivo"));
        cUF = Inteiro(l, QStringLiteral("cUF"));
        cMsg = Inteiro(l, QStringLiteral("cMsg"));
        xMsg = Texto(l, QStringLiteral("xMsg"));
        // Status 104 means the batch was processed, and the protocols of its notes are read in
        // that case alone. With another status, such as a batch still in process, ProtNFe gets no
        // new item.
        if (cStat == 104) {
            l.rExtraiCada(1, QStringLiteral("protNFe"), [&] {
                TProtNFeCollectionItem& p = ProtNFe.Add();
                // The protocol's XML is taken before infProt is extracted, because that extraction
                // replaces Grupo and would leave just the inner part.
                p.XMLprotNFe = l.Grupo;
                l.rExtrai(2, QStringLiteral("infProt"));
                p.tpAmb = Ambiente(l);
                p.verAplic = Texto(l, QStringLiteral("verAplic"));
                p.chNFe = Texto(l, QStringLiteral("chNFe"));
                p.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
                p.nProt = Texto(l, QStringLiteral("nProt"));
                p.digVal = Texto(l, QStringLiteral("digVal"));
                // This is the note's own status, apart from the batch's: a batch with 104 can hold
                // one note with 100 and another that was rejected.
                p.cStat = Inteiro(l, QStringLiteral("cStat"));
                p.xMotivo = Texto(l, QStringLiteral("xMotivo"));
            });
        }
        return true;
    });
}

namespace MensagensNFe_detail {

// Cancellation accepted: 101 in time, 151 and 155 after the time limit. Both the cancellation
// reply and the situation reply decide by this list, so a new status added here affects the two
// readers.
bool StatusCancelado(int c) { return c == 101 || c == 151 || c == 155; }

} // namespace MensagensNFe_detail
using namespace MensagensNFe_detail;

bool TRetCancNFe::LerXml()
{
    return Lendo([this] {
        TLeitor& l = Leitor;
        // The search is for infCanc itself and not for an outer group, so the same reader serves a
        // whole reply and the fragment that TRetConsSitNFe hands to it.
        if (l.rExtrai(1, QStringLiteral("infCanc")).isEmpty())
            return false;
        versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("infCanc"));
        tpAmb = Ambiente(l);
        verAplic = Texto(l, QStringLiteral("verAplic"));
        cStat = Inteiro(l, QStringLiteral("cStat"));
        xMotivo = Texto(l, QStringLiteral("xMotivo"));
        cUF = Inteiro(l, QStringLiteral("cUF"));
        // Key, moment and protocol are taken for an accepted cancellation alone; after a refusal
        // these three keep what they held before.
        if (StatusCancelado(cStat)) {
            chNFE = Texto(l, QStringLiteral("chNFe"));
            dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
            nProt = Texto(l, QStringLiteral("nProt"));
        }
        return true;
    });
}

bool TRetConsSitNFe::LerXml()
{
    return Lendo([this] {
        TLeitor& l = Leitor;
        if (l.rExtrai(1, QStringLiteral("retConsSitNFe")).isEmpty())
            return false;
        versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("retConsSitNFe"));
        tpAmb = Ambiente(l);
        verAplic = Texto(l, QStringLiteral("verAplic"));
        nRec = Texto(l, QStringLiteral("nRec"));
        cStat = Inteiro(l, QStringLiteral("cStat"));
        xMotivo = Texto(l, QStringLiteral("xMotivo"));
        cUF = Inteiro(l, QStringLiteral("cUF"));
        dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
        chNfe = Texto(l, QStringLiteral("chNFe"));

        // Statuses under which the note has a protocol to read: authorised (100, 150), processed
        // (104), denied (110, 301, 302, 303) and also cancelled (101, 151, 155), since a cancelled
        // note still has the protocol of its authorisation.
        static const int comProtocolo[] = {100, 101, 104, 110, 150, 151, 155, 301, 302, 303};
        if (std::find(std::begin(comProtocolo), std::end(comProtocolo), cStat) != std::end(comProtocolo) &&
            !l.rExtrai(1, QStringLiteral("protNFe")).isEmpty()) {
            // Taken before infProt is extracted, which would replace Grupo by the inner part.
            XMLprotNFe = l.Grupo;
            protNFe.Versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("protNFe"));
            l.rExtrai(2, QStringLiteral("infProt"));
            protNFe.tpAmb = Ambiente(l);
            protNFe.verAplic = Texto(l, QStringLiteral("verAplic"));
            protNFe.chNFe = Texto(l, QStringLiteral("chNFe"));
            protNFe.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
            protNFe.nProt = Texto(l, QStringLiteral("nProt"));
            protNFe.digVal = Texto(l, QStringLiteral("digVal"));
            // Kept apart from the reply's cStat: for a cancelled note the reply can say 101 while
            // the protocol still says 100. Code that asks for the present situation has to look at
            // the outer one.
            protNFe.cStat = Inteiro(l, QStringLiteral("cStat"));
            protNFe.xMotivo = Texto(l, QStringLiteral("xMotivo"));
        }

        // Reset first, so that a cancellation read earlier with this object is not taken for one
        // of this note. A cStat of 0 means that no cancellation was read.
        retCancNFe.cStat = 0;
        if (StatusCancelado(cStat)) {
            const QString canc = l.rExtrai(1, QStringLiteral("infCanc"));
            if (!canc.isEmpty()) {
                // The nested object has its own reader, so reading the cancellation does not move
                // this one. Its result is not used: a failure there does not fail the situation
                // reply.
                retCancNFe.Leitor.Arquivo = canc;
                retCancNFe.LerXml();
            }
        }

        procEventoNFe.clear();
        // The index counts from 1 and the first empty extraction ends the loop. The list is
        // cleared before it, so a repeated read does not double the events.
        for (int i = 1; !l.rExtrai(1, QStringLiteral("procEventoNFe"), QString(), i).isEmpty(); ++i)
            procEventoNFe.push_back({l.Grupo});
        return true;
    });
}

// ==== Writers of the registry, recipient, CSC and distribution requests

bool TConsCad::GerarXML()
{
    Inicia(Gerador);
    Gerador.wGrupo(Raiz(QStringLiteral("ConsCad"), Versao));
    Gerador.wGrupo(QStringLiteral("infCons"));
    Gerador.wCampo(tcStr, QStringLiteral("GP04"), QStringLiteral("xServ"), 8, 8, 1, QStringLiteral("CONS-CAD"), DescricaoServico);
    // The layout knows the states in capitals only, whoever fills the request.
    Gerador.wCampo(tcStr, QStringLiteral("GP05"), QStringLiteral("UF"), 2, 2, 1, UF.trimmed().toUpper(), QStringLiteral("Sigla da UF"));
    // One identifier at most is sent, in the order IE, CNPJ, CPF. A filled IE wins even when the
    // CNPJ is filled too, so to search by CNPJ the IE has to be left empty.
    if (!IE.isEmpty())
        Gerador.wCampo(tcStr, QStringLiteral("GP06"), QStringLiteral("IE"), 2, 14, 1, IE, QStringLiteral("Inscrição Estadual"));
    else if (!CNPJ.isEmpty())
        Gerador.wCampoCNPJCPF(QStringLiteral("GP07"), QStringLiteral("GP08"), CNPJ);
    else if (!CPF.isEmpty())
        Gerador.wCampoCNPJCPF(QStringLiteral("GP07"), QStringLiteral("GP08"), CPF);
    Gerador.wGrupo(QStringLiteral("/infCons"));
    Gerador.wGrupo(QStringLiteral("/ConsCad"));
    return SemAlertas(Gerador);
}

bool TConsNFeDest::GerarXML()
{
    Inicia(Gerador);
    Gerador.wGrupo(Raiz(QStringLiteral("consNFeDest"), Versao));
    Gerador.wCampo(tcStr, QStringLiteral("IP03"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb), Identificacao);
    Gerador.wCampo(tcStr, QStringLiteral("IP04"), QStringLiteral("xServ"), 18, 18, 1, QStringLiteral("CONSULTAR NFE DEST"),
                   DescricaoServico);
    // Reduced to digits once, so that the field written and the validation below see the same text
    // and a CNPJ with punctuation is accepted.
    const QString cnpj = ApenasDigitos(CNPJ);
    Gerador.wCampo(tcStr, QStringLiteral("IP05"), QStringLiteral("CNPJ"), 14, 14, 1, cnpj, QStringLiteral("CNPJ(MF)"));
    // The size check passes 14 digits of any kind, so the content is validated separately. The
    // alert does not stop the writing; it makes the result false.
    if (!ValidarCNPJDFe(cnpj))
        Gerador.wAlerta(QStringLiteral("IP05"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), QStringLiteral("Conteúdo inválido"));
    Gerador.wCampo(tcStr, QStringLiteral("IP06"), QStringLiteral("indNFe"), 1, 1, 1, IndicadorNFeToStr(indNFe),
                   QStringLiteral("Indicador de NF-e consultada"));
    Gerador.wCampo(tcStr, QStringLiteral("IP07"), QStringLiteral("indEmi"), 1, 1, 1, IndicadorEmissorToStr(indEmi),
                   QStringLiteral("Indicador do Emissor da NF-e"));
    // An empty value is sent as "0", which asks from the beginning. Unlike in TDistDFeInt the
    // number is not padded here, as the field takes 1 to 15 positions.
    Gerador.wCampo(tcStr, QStringLiteral("IP08"), QStringLiteral("ultNSU"), 1, 15, 1,
                   ultNSU.isEmpty() ? QStringLiteral("0") : ultNSU, QStringLiteral("Último NSU recebido pela Empresa"));
    Gerador.wGrupo(QStringLiteral("/consNFeDest"));
    return SemAlertas(Gerador);
}

QString TConsNFeDest::ObterNomeArquivo() const { return CarimboDeTempoArquivo() + QStringLiteral("-con-nfe-dest.xml"); }

bool TAdmCSCNFCe::GerarXML()
{
    Inicia(Gerador);
    Gerador.wGrupo(Raiz(QStringLiteral("admCscNFCe"), Versao));
    Gerador.wCampo(tcStr, QStringLiteral("AP03"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb), Identificacao);
    Gerador.wCampo(tcStr, QStringLiteral("AP04"), QStringLiteral("indOp"), 1, 1, 1, IndOperacaoToStr(indOP),
                   QStringLiteral("Indicador de Operação"));
    Gerador.wCampo(tcStr, QStringLiteral("AP05"), QStringLiteral("raizCNPJ"), 8, 8, 1, raizCNPJ, QStringLiteral("Raiz do CNPJ"));
    // Revoking has to say which code is meant, so the group goes with that operation alone; for
    // the other operations idCsc and codigoCsc are ignored.
    if (indOP == ioRevogaCSC) {
        Gerador.wGrupo(QStringLiteral("dadosCsc"));
        // The identifier has a fixed width of six: 7 is written as "000007".
        Gerador.wCampo(tcStr, QStringLiteral("AP07"), QStringLiteral("idCsc"), 6, 6, 1,
                       QString::number(idCsc).rightJustified(6, QLatin1Char('0')), QStringLiteral("Identificador do CSC"));
        Gerador.wCampo(tcStr, QStringLiteral("AP08"), QStringLiteral("codigoCsc"), 16, 16, 1, codigoCsc,
                       QStringLiteral("Código do CSC"));
        Gerador.wGrupo(QStringLiteral("/dadosCsc"));
    }
    Gerador.wGrupo(QStringLiteral("/admCscNFCe"));
    return SemAlertas(Gerador);
}

QString TAdmCSCNFCe::ObterNomeArquivo() const { return CarimboDeTempoArquivo() + QStringLiteral("-ped-csc.xml"); }

bool TDistDFeInt::GerarXML()
{
    Inicia(Gerador);
    // This request alone is wrapped in nfeDadosMsg; the other writers here begin with their own
    // root. The closing calls at the end have to follow the reverse order.
    Gerador.wGrupo(QStringLiteral("nfeDadosMsg"));
    Gerador.wGrupo(Raiz(QStringLiteral("distDFeInt"), Versao));
    Gerador.wCampo(tcStr, QStringLiteral("A03"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb), Identificacao);
    if (cUFAutor != 0)
        Gerador.wCampo(tcInt, QStringLiteral("A04"), QStringLiteral("cUFAutor"), 2, 2, 0, cUFAutor, QStringLiteral("Sigla da UF"));
    Gerador.wCampoCNPJCPF(QStringLiteral("A05"), QStringLiteral("A06"), CNPJCPF);
    // One of three queries is written: a given NSU wins over a key, and a key wins over the
    // default, the documents after ultNSU. A caller that reuses the object has to empty NSU and
    // chNFe to get back to the default.
    if (!NSU.isEmpty()) {
        Gerador.wGrupo(QStringLiteral("consNSU"));
        Gerador.wCampo(tcStr, QStringLiteral("A10"), QStringLiteral("NSU"), 1, 15, 1, Nsu15(NSU), QStringLiteral("NSU específico"));
        Gerador.wGrupo(QStringLiteral("/consNSU"));
    } else if (!chNFe.isEmpty()) {
        Gerador.wGrupo(QStringLiteral("consChNFe"));
        Gerador.wCampo(tcStr, QStringLiteral("A12"), QStringLiteral("chNFe"), 44, 44, 1, chNFe, QStringLiteral("Chave do DFe"));
        // The size check alone would accept any 44 characters, so the key itself is validated and
        // a bad one is recorded as an alert.
        if (!ValidarChave(chNFe))
            Gerador.wAlerta(QStringLiteral("A12"), QStringLiteral("chNFe"), QString(), QStringLiteral("Chave de NFe inválida"));
        Gerador.wGrupo(QStringLiteral("/consChNFe"));
    } else {
        Gerador.wGrupo(QStringLiteral("distNSU"));
        // An empty ultNSU goes out as fifteen zeros, which asks from the beginning.
        Gerador.wCampo(tcStr, QStringLiteral("A08"), QStringLiteral("ultNSU"), 1, 15, 1, Nsu15(ultNSU),
                       QStringLiteral("Último NSU recebido pela Empresa"));
        Gerador.wGrupo(QStringLiteral("/distNSU"));
    }
    Gerador.wGrupo(QStringLiteral("/distDFeInt"));
    Gerador.wGrupo(QStringLiteral("/nfeDadosMsg"));
    return SemAlertas(Gerador);
}

QString TDistDFeInt::ObterNomeArquivo() const { return CarimboDeTempoArquivo() + QStringLiteral("-con-dist-dfe.xml"); }

// ==== Readers of the registry, recipient and CSC replies

bool TRetConsCad::LerXML()
{
    return Lendo([this] {
        TLeitor& l = Leitor;
        // Emptied before the group is looked for, so a failed read does not leave the records of
        // an earlier reply.
        InfCad.clear();
        // The version is taken from the first versao attribute in the whole text, whatever tag
        // carries it, with either kind of quotes and with spaces around the equals sign. It is
        // empty when there is none.
        static const QRegularExpression atributo(QStringLiteral("\\bversao\\s*=\\s*[\"']([^\"']*)[\"']"));
        versao = atributo.match(l.Arquivo).captured(1);
        if (l.rExtrai(1, QStringLiteral("infCons")).isEmpty())
            return false;
        // Leading zeros missing from the reply are restored, to 14 digits for a CNPJ and 11 for a
        // CPF; an absent one stays empty.
        CNPJ = Completa(Texto(l, QStringLiteral("CNPJ")), 14);
        CPF = Completa(Texto(l, QStringLiteral("CPF")), 11);
        verAplic = Texto(l, QStringLiteral("verAplic"));
        cStat = Inteiro(l, QStringLiteral("cStat"));
        xMotivo = Texto(l, QStringLiteral("xMotivo"));
        UF = Texto(l, QStringLiteral("UF"));
        IE = Texto(l, QStringLiteral("IE"));
        dhCons = DataHora(l, QStringLiteral("dhCons"));
        cUF = Inteiro(l, QStringLiteral("cUF"));
        // Level 2 looks inside the infCons extracted above. The index counts from 1 and the first
        // empty extraction ends the loop.
        for (int i = 1; !l.rExtrai(2, QStringLiteral("infCad"), QString(), i).isEmpty(); ++i) {
            TInfCadCollectionItem c;
            c.CNPJ = Completa(Texto(l, QStringLiteral("CNPJ")), 14);
            c.CPF = Completa(Texto(l, QStringLiteral("CPF")), 11);
            // The reply's own CNPJ and CPF follow the records, so after the loop they hold those
            // of the last one, even when empty there.
            CNPJ = c.CNPJ;
            CPF = c.CPF;
            c.IE = Texto(l, QStringLiteral("IE"));
            c.UF = Texto(l, QStringLiteral("UF"));
            c.cSit = Inteiro(l, QStringLiteral("cSit"));
            c.indCredNFe = Inteiro(l, QStringLiteral("indCredNFe"));
            c.indCredCTe = Inteiro(l, QStringLiteral("indCredCTe"));
            c.xNome = Texto(l, QStringLiteral("xNome"));
            c.xFant = Texto(l, QStringLiteral("xFant"));
            c.xRegApur = Texto(l, QStringLiteral("xRegApur"));
            c.CNAE = Inteiro(l, QStringLiteral("CNAE"));
            c.dIniAtiv = Data(l, QStringLiteral("dIniAtiv"));
            c.dUltSit = Data(l, QStringLiteral("dUltSit"));
            c.dBaixa = Data(l, QStringLiteral("dBaixa"));
            c.IEUnica = Texto(l, QStringLiteral("IEUnica"));
            c.IEAtual = Texto(l, QStringLiteral("IEAtual"));
            c.xLgr = Texto(l, QStringLiteral("xLgr"));
            c.nro = Texto(l, QStringLiteral("nro"));
            c.xCpl = Texto(l, QStringLiteral("xCpl"));
            c.xBairro = Texto(l, QStringLiteral("xBairro"));
            c.cMun = Inteiro(l, QStringLiteral("cMun"));
            c.xMun = Texto(l, QStringLiteral("xMun"));
            c.CEP = Inteiro(l, QStringLiteral("CEP"));
            InfCad.push_back(c);
        }
        // The list has at least one record after a successful read, so callers can use the first
        // without testing. A size of 1 therefore does not prove that a taxpayer was found; cStat
        // tells that.
        if (InfCad.empty())
            InfCad.emplace_back();
        return true;
    });
}

namespace MensagensNFe_detail {

// Serves both resNFe and resCanc, whose summaries share the type TresNFe. The caller must have
// extracted the group just before, since the NSU is an attribute of that group and the rest are
// its fields.
void LerRes(TLeitor& l, TresNFe& r)
{
    bool ok = false;
    r.NSU = l.rAtributo(QStringLiteral("NSU="));
    r.chNFe = Texto(l, QStringLiteral("chNFe"));
    r.CNPJCPF = Texto(l, QStringLiteral("CNPJ"));
    // The issuer is a company or a person; the CPF is tried when no CNPJ is there, and both share
    // one field.
    if (r.CNPJCPF.isEmpty())
        r.CNPJCPF = Texto(l, QStringLiteral("CPF"));
    r.xNome = Texto(l, QStringLiteral("xNome"));
    r.IE = Texto(l, QStringLiteral("IE"));
    r.dEmi = Data(l, QStringLiteral("dEmi"));
    // The flag is shared by the conversions and not looked at, so an unknown code does not fail
    // the reading.
    r.tpNF = StrToTipoNFe(ok, Texto(l, QStringLiteral("tpNF")));
    r.vNF = l.rCampo(tcDe2, QStringLiteral("vNF")).AsFloat();
    r.digVal = Texto(l, QStringLiteral("digVal"));
    r.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
    r.cSitNFe = StrToSituacaoDFe(ok, Texto(l, QStringLiteral("cSitNFe")));
    r.cSitConf = StrToSituacaoManifDest(ok, Texto(l, QStringLiteral("cSitConf")));
}

} // namespace MensagensNFe_detail
using namespace MensagensNFe_detail;

bool TRetConsNFeDest::LerXml()
{
    return Lendo([this] {
        TLeitor& l = Leitor;
        ret.clear();
        if (l.rExtrai(1, QStringLiteral("retConsNFeDest")).isEmpty())
            return false;
        bool ok = false;
        versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("retConsNFeDest"));
        tpAmb = Ambiente(l);
        verAplic = Texto(l, QStringLiteral("verAplic"));
        cStat = Inteiro(l, QStringLiteral("cStat"));
        xMotivo = Texto(l, QStringLiteral("xMotivo"));
        dhResp = DataHora(l, QStringLiteral("dhResp"));
        indCont = StrToIndicadorContinuacao(ok, Texto(l, QStringLiteral("indCont")));
        ultNSU = Texto(l, QStringLiteral("ultNSU"));
        // Each ret is tested for the three kinds of summary, and those absent keep their default
        // values. To learn which kind an item holds, look at which of its parts has a key.
        for (int i = 1; !l.rExtrai(2, QStringLiteral("ret"), QString(), i).isEmpty(); ++i) {
            TRetCollectionItem item;
            // Level 3 searches within the ret just extracted at level 2, so the summary belongs to
            // this item and not to a neighbour.
            if (!l.rExtrai(3, QStringLiteral("resNFe")).isEmpty())
                LerRes(l, item.resNFe);
            if (!l.rExtrai(3, QStringLiteral("resCanc")).isEmpty())
                LerRes(l, item.resCanc);
            if (!l.rExtrai(3, QStringLiteral("resCCe")).isEmpty()) {
                TresCCe& c = item.resCCe;
                c.NSU = l.rAtributo(QStringLiteral("NSU="));
                c.chNFe = Texto(l, QStringLiteral("chNFe"));
                c.dhEvento = DataHora(l, QStringLiteral("dhEvento"));
                c.tpEvento = StrToTpEvento(ok, Texto(l, QStringLiteral("tpEvento")));
                c.nSeqEvento = Inteiro(l, QStringLiteral("nSeqEvento"));
                c.descEvento = Texto(l, QStringLiteral("descEvento"));
                c.xCorrecao = Texto(l, QStringLiteral("xCorrecao"));
                c.tpNF = StrToTipoNFe(ok, Texto(l, QStringLiteral("tpNF")));
                c.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
            }
            ret.push_back(item);
        }
        // As in the registry reply, a blank item stands for an empty result, so the size of the
        // list is not the number of documents found.
        if (ret.empty())
            ret.emplace_back();
        return true;
    });
}

bool TRetAdmCSCNFCe::LerXml()
{
    return Lendo([this] {
        TLeitor& l = Leitor;
        dadosCsc.clear();
        if (l.rExtrai(1, QStringLiteral("retAdmCscNFCe")).isEmpty())
            return false;
        bool ok = false;
        versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("retAdmCscNFCe"));
        tpAmb = Ambiente(l);
        indOP = StrToIndOperacao(ok, Texto(l, QStringLiteral("indOp")));
        cStat = Inteiro(l, QStringLiteral("cStat"));
        xMotivo = Texto(l, QStringLiteral("xMotivo"));
        // The braces evaluate from left to right, so the order must follow the declaration:
        // identifier first, then the code.
        for (int i = 1; !l.rExtrai(2, QStringLiteral("dadosCsc"), QString(), i).isEmpty(); ++i)
            dadosCsc.push_back({Inteiro(l, QStringLiteral("idCsc")), Texto(l, QStringLiteral("codigoCsc"))});
        // A reply without codes, for example a refused request, gives one blank entry, so that the
        // first can be read without a test.
        if (dadosCsc.empty())
            dadosCsc.emplace_back();
        return true;
    });
}

// ==== Number voiding

namespace MensagensNFe_detail {

// Pads to at least the width: 12 in width 3 gives "012", while 1234 in width 3 stays as it is and
// lengthens the text it is put into.
QString Zeros(qint64 v, int largura) { return QString::number(v).rightJustified(largura, QLatin1Char('0')); }

void LerAssinatura(TLeitor& l, TSignature& s)
{
    // Without a Signature the target is left as it was. When there is one, the reader afterwards
    // stands on that group, so fields of the document have to be read before this call.
    if (l.rExtrai(1, QStringLiteral("Signature")).isEmpty())
        return;
    s.URI = l.rAtributo(QStringLiteral("URI="), QStringLiteral("Reference"));
    s.DigestValue = Texto(l, QStringLiteral("DigestValue"));
    s.SignatureValue = Texto(l, QStringLiteral("SignatureValue"));
    s.X509Certificate = Texto(l, QStringLiteral("X509Certificate"));
}

} // namespace MensagensNFe_detail
using namespace MensagensNFe_detail;

bool TinutNFe::GerarXML()
{
    // The layout wants two digits, so 2024 becomes 24. The member itself is changed, and running
    // the method again leaves 24 as it is.
    if (ano > 2000)
        ano -= 2000;
    const QString cnpj = ApenasDigitos(CNPJ);
    // Computed anew on every call, whatever ID held. With a 14-digit CNPJ it has 43 characters:
    // "ID" 2, state 2, year 2, CNPJ 14, model 2, series 3 and two note numbers of 9 each.
    ID = QStringLiteral("ID") + Zeros(cUF, 2) + Zeros(ano, 4).right(2) + cnpj + Zeros(modelo, 2) + Zeros(serie, 3) +
         Zeros(nNFIni, 9) + Zeros(nNFFin, 9);

    Inicia(Gerador);
    Gerador.wGrupo(Raiz(QStringLiteral("inutNFe"), Versao));
    Gerador.wGrupo(QStringLiteral("infInut Id=\"") + ID + QLatin1Char('"'));
    // The parts besides the CNPJ have at least 29 characters, so a shorter result means that the
    // CNPJ lacks digits.
    if (ID.size() < 43)
        Gerador.wAlerta(QStringLiteral("DP04"), QStringLiteral("ID"), QString(), QStringLiteral("ID de inutilização inválido"));
    Gerador.wCampo(tcStr, QStringLiteral("DP05"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb), Identificacao);
    Gerador.wCampo(tcStr, QStringLiteral("DP06"), QStringLiteral("xServ"), 10, 10, 1, QStringLiteral("INUTILIZAR"), DescricaoServico);
    Gerador.wCampo(tcInt, QStringLiteral("DP07"), QStringLiteral("cUF"), 2, 2, 1, cUF, QStringLiteral("Código do UF (Unidade da Federação)"));
    if (!ValidarCodigoUF(cUF))
        Gerador.wAlerta(QStringLiteral("DP07"), QStringLiteral("cUF"), QStringLiteral("Código do UF (Unidade da Federação)"),
                        QStringLiteral("Conteúdo inválido"));
    Gerador.wCampo(tcInt, QStringLiteral("DP08"), QStringLiteral("ano"), 2, 2, 1, ano, QStringLiteral("Ano"));
    Gerador.wCampo(tcStr, QStringLiteral("DP09"), QStringLiteral("CNPJ"), 14, 14, 1, cnpj, QStringLiteral("CNPJ(MF)"));
    if (!ValidarCNPJDFe(cnpj))
        Gerador.wAlerta(QStringLiteral("DP09"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), QStringLiteral("Conteúdo inválido"));
    Gerador.wCampo(tcInt, QStringLiteral("DP10"), QStringLiteral("mod"), 2, 2, 1, modelo, QStringLiteral("Modelo"));
    Gerador.wCampo(tcInt, QStringLiteral("DP11"), QStringLiteral("serie"), 1, 3, 1, serie, QStringLiteral("Série do Documento Fiscal"));
    Gerador.wCampo(tcInt, QStringLiteral("DP12"), QStringLiteral("nNFIni"), 1, 9, 1, nNFIni, QStringLiteral("Numero inicial"));
    Gerador.wCampo(tcInt, QStringLiteral("DP13"), QStringLiteral("nNFFin"), 1, 9, 1, nNFFin, QStringLiteral("Numero final"));
    // Equal numbers are accepted: they void a single number.
    if (nNFFin < nNFIni)
        Gerador.wAlerta(QStringLiteral("DP13"), QStringLiteral("nNFFin"), QStringLiteral("Numero final"),
                        QStringLiteral("O numero final não pode ser menor que o inicial"));
    Gerador.wCampo(tcStr, QStringLiteral("CP14"), QStringLiteral("xJust"), 15, 255, 1, xJust, QStringLiteral("Justificativa"));
    Gerador.wGrupo(QStringLiteral("/infInut"));
    // A signature with a URI, such as one taken over by LerXMLFromString, is written back after
    // infInut and still inside inutNFe. Without a URI the request goes out unsigned.
    if (!signature.URI.isEmpty()) {
        // The signature is built by its own Gerador, so the indentation setting is copied to give
        // both parts the same format.
        signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
        signature.GerarXML();
        Gerador.wTexto(signature.Gerador.ArquivoFormatoXML);
    }
    Gerador.wGrupo(QStringLiteral("/inutNFe"));
    return SemAlertas(Gerador);
}

// Depends on ID, so GerarXML or a read has to come first. The letters "ID" are dropped and the
// digits remain.
QString TinutNFe::ObterNomeArquivo() const { return ApenasDigitos(ID) + QStringLiteral("-ped-inu.xml"); }

bool TinutNFe::LerXML(const QString& CaminhoArquivo)
{
    // This local reader just loads the file; the parsing is done by the member Leitor in
    // LerXMLFromString.
    TLeitor l;
    if (!l.CarregarArquivo(CaminhoArquivo))
        return false;
    return LerXMLFromString(l.Arquivo);
}

bool TinutNFe::LerXMLFromString(const QString& AXML)
{
    // The result of this block is not used. The text may be a request, a reply or both together,
    // and the method's result comes from the second reading below.
    Lendo([&] {
        TLeitor& l = Leitor;
        l.Arquivo = AXML;
        if (!l.rExtrai(1, QStringLiteral("infInut")).isEmpty()) {
            ID = l.rAtributo(QStringLiteral("Id="), QStringLiteral("infInut"));
            Versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("infInut"));
            // The version may stand on infInut or on the root. To look at the root the reader has
            // to move to inutNFe, and it is then put back on infInut, from which the fields below
            // are read.
            if (Versao.isEmpty()) {
                l.rExtrai(1, QStringLiteral("inutNFe"));
                Versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("inutNFe"));
                l.rExtrai(1, QStringLiteral("infInut"));
            }
            tpAmb = Ambiente(l);
            cUF = Inteiro(l, QStringLiteral("cUF"));
            ano = Inteiro(l, QStringLiteral("ano"));
            CNPJ = Texto(l, QStringLiteral("CNPJ"));
            modelo = Inteiro(l, QStringLiteral("mod"));
            serie = Inteiro(l, QStringLiteral("serie"));
            nNFIni = Inteiro(l, QStringLiteral("nNFIni"));
            nNFFin = Inteiro(l, QStringLiteral("nNFFin"));
            xJust = Texto(l, QStringLiteral("xJust"));
        }
        // Comes last because it moves the reader to the Signature group. It runs even when there
        // is no infInut.
        LerAssinatura(l, signature);
        return true;
    });
    // The same text is read a second time as a reply, with a fresh object, so nothing of an
    // earlier reply can remain in it.
    TRetInutNFe r;
    r.Leitor.Arquivo = AXML;
    const bool ok = r.LerXml();
    if (ID.isEmpty()) {
        ID = r.Id;
        tpAmb = r.tpAmb;
    }
    // Copied even when the reading failed, so RetInutNFe then shows the fresh or partly filled
    // values and not those of an earlier read.
    r.CopiarPara(RetInutNFe);
    return ok;
}

bool TRetInutNFe::LerXml()
{
    return Lendo([this] {
        TLeitor& l = Leitor;
        // The Id is taken from the request part, so it is filled when the text carries the request
        // along with the reply.
        if (!l.rExtrai(1, QStringLiteral("inutNFe")).isEmpty())
            Id = l.rAtributo(QStringLiteral("Id="), QStringLiteral("infInut"));
        // When there is no retInutNFe the fields are taken from infInut, so a text with the
        // request alone is still read with success, and its cStat shows that it holds no reply.
        // The variable keeps the tag found, which the version is then read from.
        QString raiz = QStringLiteral("retInutNFe");
        if (l.rExtrai(1, raiz).isEmpty()) {
            raiz = QStringLiteral("infInut");
            if (l.rExtrai(1, raiz).isEmpty())
                return false;
        }
        versao = l.rAtributo(QStringLiteral("versao="), raiz);
        tpAmb = Ambiente(l);
        verAplic = Texto(l, QStringLiteral("verAplic"));
        cStat = Inteiro(l, QStringLiteral("cStat"));
        xMotivo = Texto(l, QStringLiteral("xMotivo"));
        cUF = Inteiro(l, QStringLiteral("cUF"));
        ano = Inteiro(l, QStringLiteral("ano"));
        CNPJ = Texto(l, QStringLiteral("CNPJ"));
        CPF = Texto(l, QStringLiteral("CPF"));
        Modelo = Inteiro(l, QStringLiteral("mod"));
        Serie = Inteiro(l, QStringLiteral("serie"));
        nNFIni = Inteiro(l, QStringLiteral("nNFIni"));
        nNFFin = Inteiro(l, QStringLiteral("nNFFin"));
        dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
        nProt = Texto(l, QStringLiteral("nProt"));
        // The justification is looked for in infInut, after the reply's fields because the
        // extraction moves the reader. An empty one does not overwrite the value already held.
        if (!l.rExtrai(1, QStringLiteral("infInut")).isEmpty()) {
            const QString j = Texto(l, QStringLiteral("xJust"));
            if (!j.isEmpty())
                xJust = j;
        }
        return true;
    });
}

void TRetInutNFe::CopiarPara(TRetInutNFe& d) const
{
    // LerXMLFromString passes the reply on through this list, so a field added to the reader has
    // to be added here too, or it is lost on the way.
    d.Id = Id;
    d.tpAmb = tpAmb;
    d.verAplic = verAplic;
    d.cStat = cStat;
    d.xMotivo = xMotivo;
    d.xJust = xJust;
    d.cUF = cUF;
    d.ano = ano;
    d.CNPJ = CNPJ;
    d.CPF = CPF;
    d.Modelo = Modelo;
    d.Serie = Serie;
    d.nNFIni = nNFIni;
    d.nNFFin = nNFFin;
    d.dhRecbto = dhRecbto;
    d.nProt = nProt;
}

// ==== Download

namespace MensagensNFe_detail {

// The text between `abre` and `fecha` (exclusive), from `de`; empty when absent.
QString Entre(const QString& t, const QString& abre, const QString& fecha)
{
    const qsizetype a = t.indexOf(abre);
    if (a < 0)
        return QString();
    // The search for the end starts after the opening text, so an earlier occurrence of `fecha` is
    // skipped. An empty result can mean absent or present without content.
    const qsizetype f = t.indexOf(fecha, a + abre.size());
    return f < 0 ? QString() : t.mid(a + abre.size(), f - a - abre.size());
}

// Takes the digits by position from yyyy-MM-ddTHH:mm:ss and ignores what follows, so a UTC offset
// is not applied and the issuer's clock time is kept. A date without time has 10 characters and
// gives an empty moment, as do impossible values.
TDateTime DataPorPosicao(const QString& t)
{
    const QString s = t.trimmed();
    if (s.size() < 19)
        return TDateTime();
    const QDateTime d(QDate(s.mid(0, 4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt()),
                      QTime(s.mid(11, 2).toInt(), s.mid(14, 2).toInt(), s.mid(17, 2).toInt()));
    return d.isValid() ? TDateTime(d) : TDateTime();
}

// An XML declaration may stand only at the start of a document, so it has to go before the note is
// put inside another element. Just this exact spelling is removed; one with other quotes or
// encoding stays.
QString SemDeclaracaoUTF8(QString t)
{
    t.remove(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    return t;
}

} // namespace MensagensNFe_detail
using namespace MensagensNFe_detail;

QString DescompactarDocumento(const QString& base64, qsizetype* restante)
{
    // Qt skips characters outside the base64 alphabet here, so line breaks do no harm, and damaged
    // data shows up in the inflating below.
    const QByteArray dados = QByteArray::fromBase64(base64.trimmed().toLatin1());
    // Zeroed because zlib reads the allocator fields during initialisation; null there selects its
    // own.
    z_stream z{};
    // 15 + 32: gzip or zlib, told apart by the header.
    if (inflateInit2(&z, 15 + 32) != Z_OK)
        throw EKorva(QStringLiteral("Documento compactado inválido"));
    // The cast is needed because next_in may be declared without const; inflate does not write to
    // its input. The array has to live until the loop ends.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    QByteArray saida;
    char bloco[16384];
    int r = Z_OK;
    // Ends at the stream's own end mark and not when the input runs out, so a truncated document
    // raises an error instead of giving half a text. Empty input fails in the same way.
    while (r != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(bloco);
        z.avail_out = sizeof bloco;
        r = inflate(&z, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END) {
            inflateEnd(&z);
            throw EKorva(QStringLiteral("Documento compactado inválido"));
        }
        const qsizetype n = qsizetype(sizeof bloco - z.avail_out);
        // Tested before the block is added, so the buffer does not grow past the limit: a few
        // compressed bytes can expand to a huge text, and the compressed size tells nothing about
        // it.
        if (saida.size() + n > TamanhoMaximoDocumentoDescompactado) {
            inflateEnd(&z);
            throw EKorva(QStringLiteral("Documento compactado excede o tamanho permitido"));
        }
        // The second limit is what remains of the budget shared by several documents. A null
        // pointer means that there is no such budget.
        if (restante && saida.size() + n > *restante) {
            inflateEnd(&z);
            throw EKorva(QStringLiteral("Documentos compactados da resposta excedem o tamanho permitido"));
        }
        saida.append(bloco, n);
        // No output, no error and no input left means that the stream was cut; without this test
        // the loop could make no progress.
        if (r == Z_OK && n == 0 && z.avail_in == 0) {
            inflateEnd(&z);
            throw EKorva(QStringLiteral("Documento compactado inválido"));
        }
    }
    // The stream frees nothing by itself, so every exit after a successful initialisation, the
    // throws included, has to pass through inflateEnd.
    inflateEnd(&z);
    // Charged after success alone. The test in the loop keeps the size within the budget, so it
    // cannot fall below zero.
    if (restante)
        *restante -= saida.size();
    return QString::fromUtf8(saida);
}

bool TDownloadNFe::GerarXML()
{
    Inicia(Gerador);
    Gerador.wGrupo(Raiz(QStringLiteral("downloadNFe"), Versao));
    Gerador.wCampo(tcStr, QStringLiteral("JP03"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb), Identificacao);
    Gerador.wCampo(tcStr, QStringLiteral("JP04"), QStringLiteral("xServ"), 12, 12, 1, QStringLiteral("DOWNLOAD NFE"), DescricaoServico);
    const QString cnpj = ApenasDigitos(CNPJ);
    Gerador.wCampo(tcStr, QStringLiteral("JP05"), QStringLiteral("CNPJ"), 14, 14, 1, cnpj, QStringLiteral("CNPJ(MF)"));
    if (!ValidarCNPJDFe(cnpj))
        Gerador.wAlerta(QStringLiteral("JP05"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), QStringLiteral("Conteúdo inválido"));
    // Every key is written, even past the limit of 10; the alert that follows makes the result
    // false.
    for (const TChaveDownload& c : Chaves)
        Gerador.wCampo(tcStr, QStringLiteral("JP06"), QStringLiteral("chNFe"), 44, 44, 1, c.chNFe);
    if (Chaves.size() > 10)
        Gerador.wAlerta(QStringLiteral("JP06"), QStringLiteral("chNFe"), QStringLiteral("Numero do item"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"));
    if (Chaves.empty())
        Gerador.wAlerta(QStringLiteral("JP06"), QStringLiteral("chNFe"), QStringLiteral("Numero do item"),
                        QStringLiteral("Número de ocorrências menor que o mínimo permitido - Mínimo 1"));
    Gerador.wGrupo(QStringLiteral("/downloadNFe"));
    return SemAlertas(Gerador);
}

QString TDownloadNFe::ObterNomeArquivo() const { return CarimboDeTempoArquivo() + QStringLiteral("-ped-down-nfe.xml"); }

bool TRetDownloadNFe::LerXml()
{
    return Lendo([this] {
        TLeitor& l = Leitor;
        // Kept before the first test, so the raw reply is at hand even when it cannot be read.
        XML = l.Arquivo.toUtf8();
        if (l.rExtrai(1, QStringLiteral("retDownloadNFe")).isEmpty())
            return false;
        versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("retDownloadNFe"));
        tpAmb = Ambiente(l);
        verAplic = Texto(l, QStringLiteral("verAplic"));
        cStat = Inteiro(l, QStringLiteral("cStat"));
        xMotivo = Texto(l, QStringLiteral("xMotivo"));
        dhResp = DataHora(l, QStringLiteral("dhResp"));
        // The character required after the name keeps procNFeZip and procNFeGrupoZip from
        // matching.
        static const QRegularExpression procNFe(QStringLiteral("<procNFe[\\s>]"));
        // The notes of one reply share one budget of inflated text, besides each one's own limit.
        qsizetype restante = TamanhoMaximoRespostaDescompactada;
        l.rExtraiCada(1, QStringLiteral("retNFe"), [&] {
            // Copied because the branches below search this note's text by themselves, without
            // moving the reader.
            const QString g = l.Grupo;
            retNFe.emplace_back();
            TRetNFeCollectionItem& item = retNFe.back();
            item.chNFe = Texto(l, QStringLiteral("chNFe"));
            item.cStat = Inteiro(l, QStringLiteral("cStat"));
            item.xMotivo = Texto(l, QStringLiteral("xMotivo"));
            // A note that cannot be read is kept with the reason; the notes after it are read.
            try {
            // A note comes in one of three forms: zipped whole, zipped as note and protocol apart,
            // or as plain XML. When none is present, as for a refused key, the item has just key,
            // status and reason.
            if (g.contains(QStringLiteral("procNFeZip"))) {
                item.NFeZip =
                    DescompactarDocumento(Entre(g, QStringLiteral("<procNFeZip>"), QStringLiteral("</procNFeZip")), &restante);
                item.dhEmi = DataPorPosicao(Entre(item.NFeZip, QStringLiteral("<dhEmi>"), QStringLiteral("</dhEmi")));
                item.procNFe = SemDeclaracaoUTF8(item.NFeZip).toUtf8();
            } else if (g.contains(QStringLiteral("procNFeGrupoZip"))) {
                // Both inflations draw on the same budget, the note first, so the protocol has
                // what the note leaves over.
                item.NFeZip = DescompactarDocumento(Entre(g, QStringLiteral("<NFeZip>"), QStringLiteral("</NFeZip")), &restante);
                item.dhEmi = DataPorPosicao(Entre(item.NFeZip, QStringLiteral("<dhEmi>"), QStringLiteral("</dhEmi")));
                item.ProtNFeZip =
                    DescompactarDocumento(Entre(g, QStringLiteral("<protNFeZip>"), QStringLiteral("</protNFeZip")), &restante);
                // The first versao attribute of the note, cut to four characters such as "1.00",
                // becomes the version of the nfeProc built below.
                const QString versao = Entre(item.NFeZip, QStringLiteral("versao=\""), QStringLiteral("\"")).left(4);
                const qsizetype a = item.ProtNFeZip.indexOf(QStringLiteral("<protNFe"));
                const qsizetype f = item.ProtNFeZip.indexOf(QStringLiteral("</protNFe>"));
                // The closing tag has 10 characters, hence f + 10. Cutting from tag to tag leaves
                // out an XML declaration; if either tag is missing, the note is joined without a
                // protocol.
                const QString prot = a >= 0 && f > a ? item.ProtNFeZip.mid(a, f + 10 - a) : QString();
                // Rebuilds the usual distribution document, the note followed by its protocol, so
                // that procNFe can be used alike whichever form was sent.
                item.procNFe = (QStringLiteral("<nfeProc versao=\"") + versao + QStringLiteral("\" xmlns=\"") +
                                ProcNFe::NameSpaceNFe + QStringLiteral("\">") + SemDeclaracaoUTF8(item.NFeZip) + prot +
                                QStringLiteral("</nfeProc>"))
                                   .toUtf8();
            } else if (procNFe.match(g).hasMatch()) {
                item.dhEmi = DataPorPosicao(Entre(g, QStringLiteral("<dhEmi>"), QStringLiteral("</dhEmi")));
                const QRegularExpressionMatch m = procNFe.match(g);
                // Drops the procNFe wrapper: the content starts after the end of the opening tag,
                // which may carry attributes, and goes up to the last closing tag. If a tag is
                // missing, procNFe stays empty.
                const qsizetype a = g.indexOf(QLatin1Char('>'), m.capturedStart());
                const qsizetype f = g.lastIndexOf(QStringLiteral("</procNFe>"));
                if (a >= 0 && f > a)
                    item.procNFe = SemDeclaracaoUTF8(g.mid(a + 1, f - a - 1)).trimmed().toUtf8();
            }
            } catch (const EKorva& e) {
                // Nothing half-built is left in procNFe, though NFeZip and dhEmi may already be
                // filled when the protocol is what failed. Exceptions of other types leave this
                // handler, and the whole reading returns false.
                item.procNFe.clear();
                item.Erro = e.message();
            }
        });
        return true;
    });
}
