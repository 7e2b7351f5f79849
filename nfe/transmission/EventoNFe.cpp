/*
 * Builds and reads the XML of NF-e events: a batch goes out under envEvento, and a sent event, an
 * authority's answer or both together come back in. TEventoNFe fills its Evento list from XML or
 * from INI text and writes the batch through Gerador; the id of each event is recomputed while
 * writing. Reading XML goes through a temporary TRetEventoNFe, whose LerXml fills the event, the
 * signature and the returned results, and LerXMLFromString copies these into a new item. TCCeNFe
 * writes a batch of correction letters from a model of its own, with the same helpers for id,
 * author and date.
 */
#include "nfe/transmission/EventoNFe.h"

#include <QTemporaryFile>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/ProcNFe.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "platform/IniFile.h"

// Neighbouring literals join into one string, so each piece but the last must keep its trailing
// space or two words would run together. The wording carries no accents.
const QString CondicoesDeUsoCCe = QStringLiteral(
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 e "
    "pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao esteja "
    "relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, aliquota, "
    "diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados cadastrais que "
    "implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.");

namespace EventoNFe_detail {

// Passed with tpAmb by both GerarXML methods, so the two batches describe that field in the same
// words.
const QString EvIdentificacao = QStringLiteral("Identificação do Ambiente");

QString EvTexto(TLeitor& l, const QString& tag) { return l.rCampo(tcStr, tag).AsString(); }
int EvInteiro(TLeitor& l, const QString& tag) { return int(l.rCampo(tcInt, tag).AsInteger()); }
TDateTime EvDataHora(TLeitor& l, const QString& tag) { return l.rCampo(tcDatHor, tag).AsDateTime(); }
// A missing or unreadable amount becomes a default Money instead of an error, so the caller cannot
// tell it from an amount that was given with that value.
Money EvValor(TLeitor& l, const QString& tag)
{
    bool ok = false;
    const Money m = Money::parse(EvTexto(l, tag), &ok);
    return ok ? m : Money();
}
TfisTipoAmbiente EvAmbiente(TLeitor& l)
{
    bool ok = false;
    return StrToTipoAmbiente(ok, EvTexto(l, QStringLiteral("tpAmb")));
}
// Blanks around the code are dropped first. A code with no mapping becomes teNaoMapeado, so an
// unknown event type does not stop the reading.
TfisTpEvento EvTipo(const QString& codigo)
{
    bool ok = false;
    const TfisTpEvento t = StrToTpEvento(ok, codigo.trimmed());
    return ok ? t : teNaoMapeado;
}

// Runs a reading function and turns an exception of any kind into false. Nothing is rolled back:
// fields assigned before the exception keep their new values.
template <class F>
bool EvLendo(F&& f)
{
    try {
        return f();
    } catch (...) {
        return false;
    }
}

// Gives an element name followed by its namespace and version attributes, without angle brackets,
// as wGrupo takes it. The matching close is written with the bare name, as in "/envEvento".
QString EvRaiz(const QString& nome, const QString& versao)
{
    return nome + QStringLiteral(" xmlns=\"") + ProcNFe::NameSpaceNFe + QStringLiteral("\" versao=\"") + versao +
           QLatin1Char('"');
}

// The moment as the state's time with its UTC offset; a code of no state counts as DF.
QString DataHoraFuso(TDateTime d, int cOrgao)
{
    // The state is taken from the code only if a name comes back and the code also passes
    // ValidarCodigoUF; failing either test leads to DF, so a date is still written when the organ
    // is unknown.
    QString uf = CodigoParaUF(cOrgao);
    if (uf.isEmpty() || !ValidarCodigoUF(cOrgao))
        uf = QStringLiteral("DF");
    return DataHoraXMLDaUF(uf, d);
}

// The UTC offset at the end of an XML date-time ("2018-03-25T10:00:00-03:00" gives "-03:00");
// empty when the text carries none.
QString FusoDoTexto(const QString& t)
{
    // A date and time to the second take 19 characters and the offset 6, hence the minimum of 25.
    // "2018-03-25T10:00:00Z" has 20 and gives an empty string, which makes DhEventoXML use the
    // state's offset instead.
    const QString s = t.trimmed();
    if (s.size() < 25)
        return QString();
    // In "-03:00" the sign is at position 0 and the colon at position 3; testing both keeps other
    // endings of a long text from being taken for an offset.
    const QString f = s.right(6);
    return (f.at(0) == QLatin1Char('-') || f.at(0) == QLatin1Char('+')) && f.at(3) == QLatin1Char(':') ? f : QString();
}

// The author's CNPJ (14 digits) or CPF (11 digits); any other length writes neither.
void CampoAutor(TGerador& g, const QString& id14, const QString& id11, const QString& valor, bool cnpjPrimeiro)
{
    // Punctuation is removed before the length is measured, so a formatted number is recognised
    // too. A number with the right length but failing validation is still written, and an alert is
    // added beside it.
    const QString d = ApenasDigitos(valor);
    auto cpf = [&] {
        g.wCampo(tcStr, id11, QStringLiteral("CPF"), 11, 11, 1, d);
        if (!ValidarCPFDFe(d))
            g.wAlerta(id11, QStringLiteral("CPF"), QStringLiteral("CPF"), QStringLiteral("Conteúdo inválido"));
    };
    auto cnpj = [&] {
        g.wCampo(tcStr, id14, QStringLiteral("CNPJ"), 14, 14, 1, d, QStringLiteral("CNPJ(MF)"));
        if (!ValidarCNPJDFe(d))
            g.wAlerta(id14, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), QStringLiteral("Conteúdo inválido"));
    };
    if (cnpjPrimeiro ? d.size() == 14 : d.size() != 11) {
        if (d.size() == 14)
            cnpj();
    } else if (d.size() == 11)
        cpf();
}

// Joins "ID", the event code, the digits of the access key and the sequence padded to two places:
// 2 + 6 + 44 + 2 = 54 characters. Sequence 1 becomes "01"; padding does not cut, so 100 stays
// three digits and gives 55.
QString IdEvento(const QString& codigo, const QString& chave, int seq)
{
    return QStringLiteral("ID") + codigo + ApenasDigitos(chave) + QString::number(seq).rightJustified(2, QLatin1Char('0'));
}

// Expects the reader to stand on the dest group already, since IE is also the name of a field
// outside it. LerXml extracts dest immediately before calling this.
void LerDestinatario(TLeitor& l, TDestinatarioEvento& d)
{
    d.UF = EvTexto(l, QStringLiteral("UF"));
    d.CNPJCPF = l.rCampoCNPJCPF();
    d.idEstrangeiro = EvTexto(l, QStringLiteral("idEstrangeiro"));
    d.IE = EvTexto(l, QStringLiteral("IE"));
}

} // namespace EventoNFe_detail
using namespace EventoNFe_detail;

// ==== TInfEvento

int TInfEvento::cOrgao() const
{
    // Zero means that no organ was set. The code then comes from the first two digits of the
    // access key, so a key starting with 35 gives 35; an empty or non-numeric start gives 0.
    if (FcOrgao != 0)
        return FcOrgao;
    bool ok = false;
    const int v = chNFe.left(2).toInt(&ok);
    return ok ? v : 0;
}

// An event that was read with an offset is written back with that same offset, next to the clock
// time as stored. Without one, the time goes through DataHoraFuso and takes the offset of the
// organ's state.
QString TInfEvento::DhEventoXML() const
{
    return FusoEvento.isEmpty() ? DataHoraFuso(dhEvento, cOrgao()) : FormatarDataHoraXML(dhEvento) + FusoEvento;
}

// Gives the clock time that DhEventoXML would write. With a stored offset dhEvento is already that
// time, and an empty date is returned as it is.
TDateTime TInfEvento::MomentoDoEvento() const
{
    if (!FusoEvento.isEmpty() || dhEvento.isEmpty())
        return dhEvento;
    // The first 19 characters are the date and time without the offset ("2018-03-25T10:00:00").
    // Should they not parse, dhEvento itself is returned.
    const QDateTime t = QDateTime::fromString(DhEventoXML().left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return t.isValid() ? TDateTime(t) : dhEvento;
}

// A code text that starts with a minus sign stands for a type without a real event code and
// becomes empty. The id built from it then has 48 characters instead of 54, which GerarXML
// reports.
QString TInfEvento::TipoEvento() const
{
    const QString c = TpEventoToStr(tpEvento);
    return c.startsWith(QLatin1Char('-')) ? QString() : c;
}

namespace EventoNFe_detail {

// One row serves several event types that share a description. desc is the unaccented text written
// in descEvento; impressa is the text for display.
struct Descricao {
    std::initializer_list<TfisTpEvento> tipos;
    const char* desc;
    const char* impressa;  // null: the same text
};

// The search stops at the first match, so a type should appear in one row only. Changing a text in
// the first column changes the XML sent, not just what a user sees.
const Descricao Descricoes[] = {
    {{teCCe}, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {{teCancelamento}, "Cancelamento", "CANCELAMENTO DE NF-e"},
    {{teManifDestConfirmacao}, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {{teManifDestCiencia}, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {{teManifDestDesconhecimento}, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {{teManifDestOperNaoRealizada}, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {{teEncerramento}, "Encerramento", "ENCERRAMENTO"},
    {{teEPEC, teEPECNFe}, "EPEC", "EPEC"},
    {{teInclusaoCondutor}, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {{teMultiModal}, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {{teRegistroPassagem}, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {{teRegistroPassagemBRId}, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {{teRegistroCTe}, "CT-e Autorizado para NF-e", nullptr},
    {{teRegistroPassagemNFeCancelado}, "Registro de Passagem para NF-e Cancelado", nullptr},
    {{teRegistroPassagemNFeRFID}, "Registro de Passagem para NF-e RFID", nullptr},
    {{teCTeCancelado}, "CT-e Cancelado", nullptr},
    {{teMDFeCancelado, teMDFeCancelado2}, "MDF-e Cancelado", nullptr},
    {{teVistoriaSuframa}, "Vistoria SUFRAMA", nullptr},
    {{tePedProrrog1, tePedProrrog2}, "Pedido de Prorrogacao", nullptr},
    {{teCanPedProrrog1, teCanPedProrrog2}, "Cancelamento de Pedido de Prorrogacao", nullptr},
    {{teEventoFiscoPP1, teEventoFiscoPP2, teEventoFiscoCPP1, teEventoFiscoCPP2}, "Evento Fisco", nullptr},
    {{teRegistroPassagemNFe}, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
    {{teConfInternalizacao}, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr},
    {{teCTeAutorizado}, "CT-e Autorizado", nullptr},
    {{teMDFeAutorizado, teMDFeAutorizado2}, "MDF-e Autorizado", nullptr},
};

// Returns a pointer into the constant table, which the caller must not free, or null for a type
// that is not listed; both callers test for null.
const Descricao* DescricaoDe(TfisTpEvento t)
{
    for (const Descricao& d : Descricoes)
        for (TfisTpEvento x : d.tipos)
            if (x == t)
                return &d;
    return nullptr;
}

} // namespace EventoNFe_detail

// The text for the XML; a type outside the table gives an empty string, where DescricaoTipoEvento
// gives a readable phrase.
QString TInfEvento::DescEvento() const
{
    const Descricao* d = DescricaoDe(tpEvento);
    return d ? QString::fromUtf8(d->desc) : QString();
}

// The text for people: the display form if the row has one, otherwise the XML text. For
// teCTeCancelado, whose display form is null, this gives "CT-e Cancelado".
QString TInfEvento::DescricaoTipoEvento(TfisTpEvento t)
{
    const Descricao* d = DescricaoDe(t);
    if (!d)
        return QStringLiteral("Não Definido");
    return QString::fromUtf8(d->impressa ? d->impressa : d->desc);
}

// ==== TEventoNFe

bool TEventoNFe::GerarXML()
{
    TGerador& g = Gerador;
    // The output is emptied first because the calls below append to it; a second run would
    // otherwise follow the first one's text.
    g.ArquivoFormatoXML.clear();
    g.wGrupo(EvRaiz(QStringLiteral("envEvento"), Versao));
    g.wCampo(tcInt, QStringLiteral("HP03"), QStringLiteral("idLote"), 1, 15, 1, idLote, QStringLiteral("Numero do Lote"));
    for (int i = 0; i < Evento.Count(); ++i) {
        TInfEventoCollectionItem& item = Evento.Items(i);
        TInfEvento& e = item.InfEvento;
        const TDetEvento& d = e.detEvento;
        // The id is rebuilt from type, key and sequence and stored in the model, replacing one set
        // or read earlier. It must be ready before infEvento is opened, as it goes into that tag.
        e.id = IdEvento(e.TipoEvento(), e.chNFe, e.nSeqEvento);
        g.wGrupo(EvRaiz(QStringLiteral("evento"), Versao));
        g.wGrupo(QStringLiteral("infEvento Id=\"") + e.id + QLatin1Char('"'));
        // A full id has 54 characters; an empty type or a short key makes it shorter. The alert
        // does not interrupt the writing.
        if (e.id.size() < 54)
            g.wAlerta(QStringLiteral("HP07"), QStringLiteral("ID"), QString(), QStringLiteral("ID de Evento inválido"));
        g.wCampo(tcInt, QStringLiteral("HP08"), QStringLiteral("cOrgao"), 1, 2, 1, e.cOrgao());
        g.wCampo(tcStr, QStringLiteral("HP09"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(e.tpAmb), EvIdentificacao);
        CampoAutor(g, QStringLiteral("HP10"), QStringLiteral("HP11"), e.CNPJ, false);
        g.wCampo(tcStr, QStringLiteral("HP12"), QStringLiteral("chNFe"), 44, 44, 1, e.chNFe, QStringLiteral("Chave do DFe"));
        if (!ValidarChave(e.chNFe))
            g.wAlerta(QStringLiteral("HP12"), QStringLiteral("chNFe"), QStringLiteral("Chave do DFe"),
                      QStringLiteral("Chave de NFe inválida"));
        g.wCampo(tcStr, QStringLiteral("HP13"), QStringLiteral("dhEvento"), 1, 50, 1, e.DhEventoXML());
        g.wCampo(tcInt, QStringLiteral("HP14"), QStringLiteral("tpEvento"), 6, 6, 1, e.TipoEvento());
        g.wCampo(tcInt, QStringLiteral("HP15"), QStringLiteral("nSeqEvento"), 1, 2, 1, e.nSeqEvento);
        // The batch's Versao is written here, not the event's own versaoEvento; TCCeNFe uses the
        // value held by each event.
        g.wCampo(tcStr, QStringLiteral("HP16"), QStringLiteral("verEvento"), 1, 4, 1, Versao);
        g.wGrupo(QStringLiteral("detEvento versao=\"") + Versao + QLatin1Char('"'));
        // The text comes from the type through the table, so a descEvento read from XML into the
        // detail is not what gets written. The minimum length of 4 lets "EPEC" through.
        g.wCampo(tcStr, QStringLiteral("HP19"), QStringLiteral("descEvento"), 4, 60, 1, e.DescEvento());
        // Adds the fields that belong to one type. A type without a case, such as
        // teManifDestCiencia, gets a detEvento that holds only its description.
        switch (e.tpEvento) {
        case teCCe:
            g.wCampo(tcStr, QStringLiteral("HP20"), QStringLiteral("xCorrecao"), 15, 1000, 1, d.xCorrecao);
            g.wCampo(tcStr, QStringLiteral("HP20a"), QStringLiteral("xCondUso"), 1, 5000, 1, d.xCondUso());
            break;
        case teCancelamento:
            g.wCampo(tcStr, QStringLiteral("HP20"), QStringLiteral("nProt"), 15, 15, 1, d.nProt);
            g.wCampo(tcStr, QStringLiteral("HP21"), QStringLiteral("xJust"), 15, 255, 1, d.xJust);
            break;
        case teManifDestOperNaoRealizada:
            g.wCampo(tcStr, QStringLiteral("HP21"), QStringLiteral("xJust"), 15, 255, 1, d.xJust);
            break;
        case teEPECNFe: {
            g.wCampo(tcInt, QStringLiteral("P20"), QStringLiteral("cOrgaoAutor"), 1, 2, 1, d.cOrgaoAutor);
            g.wCampo(tcStr, QStringLiteral("P21"), QStringLiteral("tpAutor"), 1, 1, 1, TipoAutorToStr(d.tpAutor));
            g.wCampo(tcStr, QStringLiteral("P22"), QStringLiteral("verAplic"), 1, 20, 1, d.verAplic);
            // The issue date takes the offset of the authoring organ's state, whereas dhEvento
            // follows the event's organ or its stored offset.
            g.wCampo(tcStr, QStringLiteral("P23"), QStringLiteral("dhEmi"), 1, 50, 1, DataHoraFuso(d.dhEmi, d.cOrgaoAutor));
            g.wCampo(tcStr, QStringLiteral("P24"), QStringLiteral("tpNF"), 1, 1, 1, TipoNFeToStr(d.tpNF));
            g.wCampo(tcStr, QStringLiteral("P25"), QStringLiteral("IE"), 2, 14, 1, d.IE);
            // In the 44-digit key, 2 digits of state, 4 of year and month and 14 of CNPJ come
            // before the model, so the model is at positions 20 and 21, counted from zero. This
            // choice decides the layout of the recipient and the totals below.
            const bool nfe = ApenasDigitos(e.chNFe).mid(20, 2) == QStringLiteral("55");
            // Shared by both layouts. A foreign recipient, known by a filled idEstrangeiro or by
            // UF "EX", is written with that identifier; others with CNPJ or CPF. The caller opens
            // and closes dest around it.
            auto identificacao = [&] {
                g.wCampo(tcStr, QStringLiteral("P27"), QStringLiteral("UF"), 2, 2, 1, d.dest.UF);
                if (!d.dest.idEstrangeiro.isEmpty() || d.dest.UF == QStringLiteral("EX"))
                    g.wCampo(tcStr, QStringLiteral("P30"), QStringLiteral("idEstrangeiro"), 5, 20, 1, d.dest.idEstrangeiro);
                else
                    CampoAutor(g, QStringLiteral("P28"), QStringLiteral("P29"), d.dest.CNPJCPF, false);
            };
            // For model 55 the dest group is always written and holds the totals, vST among them.
            // For other models dest appears only when there is a UF and an identification, and vNF
            // and vICMS follow outside it.
            if (nfe) {
                g.wGrupo(QStringLiteral("dest"));
                identificacao();
                if (!d.dest.IE.isEmpty())
                    g.wCampo(tcStr, QStringLiteral("P31"), QStringLiteral("IE"), 2, 14, 1, d.dest.IE);
                g.wCampo(tcDe2, QStringLiteral("P32"), QStringLiteral("vNF"), 1, 15, 1, d.vNF, QStringLiteral("Valor Total do DF-e"));
                g.wCampo(tcDe2, QStringLiteral("P33"), QStringLiteral("vICMS"), 1, 15, 1, d.vICMS, QStringLiteral("Valor do ICMS"));
                g.wCampo(tcDe2, QStringLiteral("P34"), QStringLiteral("vST"), 1, 15, 1, d.vST,
                         QStringLiteral("Valor TOTAL Icms substituição Tributária"));
                g.wGrupo(QStringLiteral("/dest"));
            } else {
                if (!d.dest.UF.isEmpty() && (!d.dest.CNPJCPF.isEmpty() || !d.dest.idEstrangeiro.isEmpty())) {
                    g.wGrupo(QStringLiteral("dest"));
                    identificacao();
                    g.wGrupo(QStringLiteral("/dest"));
                }
                g.wCampo(tcDe2, QStringLiteral("P32"), QStringLiteral("vNF"), 1, 15, 1, d.vNF, QStringLiteral("Valor Total do DF-e"));
                g.wCampo(tcDe2, QStringLiteral("P33"), QStringLiteral("vICMS"), 1, 15, 1, d.vICMS, QStringLiteral("Valor do ICMS"));
            }
            break;
        }
        case tePedProrrog1:
        case tePedProrrog2:
            g.wCampo(tcStr, QStringLiteral("P19"), QStringLiteral("nProt"), 15, 15, 1, d.nProt);
            for (const TitemPedidoCollectionItem& p : d.itemPedido) {
                // The item number travels as an attribute of the tag, so the closing call names
                // the element alone.
                g.wGrupo(QStringLiteral("itemPedido numItem=\"") + QString::number(p.numItem) + QLatin1Char('"'));
                g.wCampo(tcDe2, QStringLiteral("P22"), QStringLiteral("qtdeItem"), 1, 15, 1, p.qtdeItem, QStringLiteral("***"));
                g.wGrupo(QStringLiteral("/itemPedido"));
            }
            break;
        case teCanPedProrrog1:
        case teCanPedProrrog2:
            g.wCampo(tcStr, QStringLiteral("P19"), QStringLiteral("idPedidoCancelado"), 54, 54, 1, d.idPedidoCancelado);
            g.wCampo(tcStr, QStringLiteral("P20"), QStringLiteral("nProt"), 15, 15, 1, d.nProt);
            break;
        default: break;
        }
        g.wGrupo(QStringLiteral("/detEvento"));
        g.wGrupo(QStringLiteral("/infEvento"));
        // A signature is written only when its URI is filled, as happens after reading a signed
        // event. It goes after infEvento closes and before evento closes, so it stands beside the
        // data it refers to and not inside it.
        if (!item.signature.URI.isEmpty()) {
            // The signature has a generator of its own; it takes over this one's indentation
            // setting before it writes, and its finished text is then inserted whole.
            item.signature.Gerador.Opcoes.IdentarXML = g.Opcoes.IdentarXML;
            item.signature.GerarXML();
            g.wTexto(item.signature.Gerador.ArquivoFormatoXML);
        }
        g.wGrupo(QStringLiteral("/evento"));
    }
    g.wGrupo(QStringLiteral("/envEvento"));
    // True means that the alert list is empty. On false the complete XML is still in Gerador, so a
    // caller that must not send doubtful data has to test the result.
    return g.ListaDeAlertas.isEmpty();
}

// When the file cannot be loaded, Evento is left as it was; otherwise the text takes the same path
// as LerXMLFromString.
bool TEventoNFe::LerXML(const QString& CaminhoArquivo)
{
    TLeitor l;
    if (!l.CarregarArquivo(CaminhoArquivo))
        return false;
    return LerXMLFromString(l.Arquivo);
}

// Appends one event per call and does not clear the list, so several texts can be gathered into
// one batch. The item is added even when reading fails, holding whatever was read up to then.
bool TEventoNFe::LerXMLFromString(const QString& AXML)
{
    TRetEventoNFe r;
    r.Leitor.Arquivo = AXML;
    const bool ok = r.LerXml();
    TInfEventoCollectionItem& item = Evento.Add();
    TInfEvento& e = item.InfEvento;
    const TInfEvento& o = r.InfEvento;
    e.id = o.id;
    // The getter is used, so an organ missing from the XML is stored as the one derived from the
    // key, not as 0.
    e.SetcOrgao(o.cOrgao());
    e.tpAmb = o.tpAmb;
    e.CNPJ = o.CNPJ;
    e.chNFe = o.chNFe;
    e.dhEvento = o.dhEvento;
    e.FusoEvento = o.FusoEvento;
    e.tpEvento = o.tpEvento;
    e.nSeqEvento = o.nSeqEvento;
    e.versaoEvento = o.versaoEvento;
    e.detEvento = o.detEvento;
    // Copying the signature lets GerarXML write it again, since it looks at this URI.
    item.signature.URI = r.signature.URI;
    item.signature.DigestValue = r.signature.DigestValue;
    item.signature.SignatureValue = r.signature.SignatureValue;
    item.signature.X509Certificate = r.signature.X509Certificate;
    // Only the first returned result is kept, because the item has room for one. The item's
    // NomeArquivo is saved beforehand, as the whole-record assignment would overwrite it, and the
    // authoring organ and pending keys are reset.
    if (!r.retEvento.empty()) {
        const QString nome = item.RetInfEvento.NomeArquivo;
        item.RetInfEvento = r.retEvento.front();
        item.RetInfEvento.NomeArquivo = nome;
        item.RetInfEvento.cOrgaoAutor = 0;
        item.RetInfEvento.chNFePend.clear();
    }
    return ok;
}

// Replaces the current events with those of an INI text. With CCe set, the events become
// correction letters whatever their tpEvento says.
bool TEventoNFe::LerFromIni(const QString& AIniString, bool CCe)
{
    Evento.Clear();
    QTemporaryFile arquivo;
    if (!arquivo.open())
        return true;
    arquivo.write(AIniString.toUtf8());
    // Closing flushes the text to disk before TIniFile opens it by name. The temporary file is
    // deleted with its object, so arquivo must outlive the use of ini.
    arquivo.close();
    const TIniFile ini(arquivo.fileName());
    // The batch number is looked for in section EVENTO, then in CCE, and is 0 if neither has it.
    idLote = ini.ReadInteger(QStringLiteral("EVENTO"), QStringLiteral("idLote"),
                             ini.ReadInteger(QStringLiteral("CCE"), QStringLiteral("idLote"), 0));
    // An empty value or "0" counts as no date and gives an empty TDateTime without trying to
    // convert it.
    auto data = [&](const QString& sec, const QString& chave) {
        const QString v = ini.ReadString(sec, chave, QString()).trimmed();
        if (v.isEmpty() || v == QStringLiteral("0"))
            return TDateTime();
        return ini.ReadDateTime(sec, chave, TDateTime());
    };
    // Accepts a decimal comma by turning it into a point: "1234,56" is parsed as "1234.56". Text
    // that does not parse gives a default Money.
    auto valor = [&](const QString& sec, const QString& chave) {
        bool ok = false;
        const Money m = Money::parse(ini.ReadString(sec, chave, QString()).trimmed().replace(QLatin1Char(','), QLatin1Char('.')), &ok);
        return ok ? m : Money();
    };
    // Sections are numbered from EVENTO001 without gaps: the first one lacking chNFe, or holding
    // FIM there, ends the loop. With 001 and 003 present but not 002, only the first is read.
    for (int n = 1;; ++n) {
        const QString sec = QStringLiteral("EVENTO") + QString::number(n).rightJustified(3, QLatin1Char('0'));
        const QString chave = ini.ReadString(sec, QStringLiteral("chNFe"), QStringLiteral("FIM"));
        if (chave == QStringLiteral("FIM") || chave.isEmpty())
            break;
        TInfEvento& e = Evento.Add().InfEvento;
        e.SetcOrgao(ini.ReadInteger(sec, QStringLiteral("cOrgao"), 0));
        e.CNPJ = ini.ReadString(sec, QStringLiteral("CNPJ"), QString());
        e.chNFe = chave;
        e.dhEvento = data(sec, QStringLiteral("dhEvento"));
        e.tpEvento = CCe ? teCCe : EvTipo(ini.ReadString(sec, QStringLiteral("tpEvento"), QString()));
        e.nSeqEvento = ini.ReadInteger(sec, QStringLiteral("nSeqEvento"), 1);
        e.versaoEvento = ini.ReadString(sec, QStringLiteral("versaoEvento"), QStringLiteral("1.00"));
        TDetEvento& d = e.detEvento;
        // The type must be set before this point, since it decides which keys are read. The
        // recipient comes from the single DEST section, so several such events in one text share
        // it.
        if (e.tpEvento == teEPECNFe) {
            bool ok = false;
            d.cOrgaoAutor = ini.ReadInteger(sec, QStringLiteral("cOrgaoAutor"), 0);
            d.tpAutor = StrToTipoAutor(ok, ini.ReadString(sec, QStringLiteral("tpAutor"), QStringLiteral("1")));
            d.verAplic = ini.ReadString(sec, QStringLiteral("verAplic"), QStringLiteral("1.0"));
            d.dhEmi = data(sec, QStringLiteral("dhEmi"));
            d.tpNF = StrToTipoNFe(ok, ini.ReadString(sec, QStringLiteral("tpNF"), QStringLiteral("1")));
            d.IE = ini.ReadString(sec, QStringLiteral("IE"), QString());
            d.dest.UF = ini.ReadString(QStringLiteral("DEST"), QStringLiteral("DestUF"), QString());
            d.dest.CNPJCPF = ini.ReadString(QStringLiteral("DEST"), QStringLiteral("DestCNPJCPF"), QString());
            d.dest.IE = ini.ReadString(QStringLiteral("DEST"), QStringLiteral("DestIE"), QString());
            d.vNF = valor(sec, QStringLiteral("vNF"));
            d.vICMS = valor(sec, QStringLiteral("vICMS"));
            d.vST = valor(sec, QStringLiteral("vST"));
        } else {
            d.xCorrecao = ini.ReadString(sec, QStringLiteral("xCorrecao"), QString());
            d.SetxCondUso(ini.ReadString(sec, QStringLiteral("xCondUso"), QString()));
            d.nProt = ini.ReadString(sec, QStringLiteral("nProt"), QString());
            d.xJust = ini.ReadString(sec, QStringLiteral("xJust"), QString());
        }
    }
    return true;
}

// Types named after the batch use idLote, as in "7-cce.xml" for batch 7; the others use the key
// digits of the first event, so with an empty list such a name begins at the hyphen. A type
// without a case raises EventoException, so a new type needs one here.
QString TEventoNFe::ObterNomeArquivo(TfisTpEvento tpEvento) const
{
    const QString lote = QString::number(idLote);
    const QString chave = ApenasDigitos(Evento.Count() > 0 ? Evento.Items(0).InfEvento.chNFe : QString());
    switch (tpEvento) {
    case teCCe: return lote + QStringLiteral("-cce.xml");
    case teCancelamento: return lote + QStringLiteral("-can-eve.xml");
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada: return lote + QStringLiteral("-man-des.xml");
    case teEPECNFe: return chave + QStringLiteral("-ped-epec.xml");
    case tePedProrrog1:
    case tePedProrrog2: return chave + QStringLiteral("-ped-prorr.xml");
    case teCanPedProrrog1:
    case teCanPedProrrog2: return chave + QStringLiteral("-can-prorr.xml");
    default: throw EventoException(QStringLiteral("Obter nome do arquivo de Evento não Implementado!"));
    }
}

// ==== TRetEventoNFe

bool TRetEventoNFe::LerXml()
{
    // Reads two independent parts from one text: the event as sent and the authority's answer.
    // True means that at least one was found; a text with neither gives false, as does an
    // exception.
    return EvLendo([this] {
        TLeitor& l = Leitor;
        bool resultado = false;
        if (!l.rExtrai(1, QStringLiteral("evento")).isEmpty()) {
            l.rExtrai(2, QStringLiteral("infEvento"));
            TInfEvento& e = InfEvento;
            e.id = l.rAtributo(QStringLiteral("Id="), QStringLiteral("infEvento"));
            e.SetcOrgao(EvInteiro(l, QStringLiteral("cOrgao")));
            e.tpAmb = EvAmbiente(l);
            // detEvento can hold the recipient's CNPJ or CPF as well; the call names that group
            // because the author's number stands before it.
            e.CNPJ = l.rCampoCNPJCPF(QStringLiteral("detEvento"));
            e.chNFe = EvTexto(l, QStringLiteral("chNFe"));
            e.dhEvento = EvDataHora(l, QStringLiteral("dhEvento"));
            // The offset is taken from the raw text and kept apart from the date, so DhEventoXML
            // can write the same one again.
            e.FusoEvento = FusoDoTexto(EvTexto(l, QStringLiteral("dhEvento")));
            e.tpEvento = EvTipo(EvTexto(l, QStringLiteral("tpEvento")));
            e.nSeqEvento = EvInteiro(l, QStringLiteral("nSeqEvento"));
            e.versaoEvento = EvTexto(l, QStringLiteral("verEvento"));
            if (!l.rExtrai(3, QStringLiteral("detEvento")).isEmpty()) {
                TDetEvento& d = e.detEvento;
                bool ok = false;
                d.versao = l.rAtributo(QStringLiteral("versao="), QStringLiteral("detEvento"));
                d.descEvento = EvTexto(l, QStringLiteral("descEvento"));
                d.xCorrecao = EvTexto(l, QStringLiteral("xCorrecao"));
                d.SetxCondUso(EvTexto(l, QStringLiteral("xCondUso")));
                d.nProt = EvTexto(l, QStringLiteral("nProt"));
                d.xJust = EvTexto(l, QStringLiteral("xJust"));
                d.cOrgaoAutor = EvInteiro(l, QStringLiteral("cOrgaoAutor"));
                d.tpAutor = StrToTipoAutor(ok, EvTexto(l, QStringLiteral("tpAutor")));
                d.verAplic = EvTexto(l, QStringLiteral("verAplic"));
                d.dhEmi = EvDataHora(l, QStringLiteral("dhEmi"));
                d.tpNF = StrToTipoNFe(ok, EvTexto(l, QStringLiteral("tpNF")));
                // An EPEC has two fields named IE, the issuer's directly in detEvento and the
                // recipient's within dest. This is the issuer's; LerDestinatario reads the other
                // once dest has been extracted.
                d.IE = l.rCampo(tcStr, QStringLiteral("IE"), QStringLiteral("dest")).AsString();
                if (!l.rExtrai(4, QStringLiteral("dest")).isEmpty()) {
                    LerDestinatario(l, d.dest);
                    d.vNF = EvValor(l, QStringLiteral("vNF"));
                    d.vICMS = EvValor(l, QStringLiteral("vICMS"));
                    d.vST = EvValor(l, QStringLiteral("vST"));
                }
            }
            // Signature is a sibling of infEvento inside evento, so the search goes back to level
            // 2 after the deeper groups.
            if (!l.rExtrai(2, QStringLiteral("Signature")).isEmpty()) {
                signature.URI = l.rAtributo(QStringLiteral("URI="), QStringLiteral("Reference"));
                signature.DigestValue = EvTexto(l, QStringLiteral("DigestValue"));
                signature.SignatureValue = EvTexto(l, QStringLiteral("SignatureValue"));
                signature.X509Certificate = EvTexto(l, QStringLiteral("X509Certificate"));
            }
            resultado = true;
        }

        // The batch answer is tried first because it contains retEvento elements itself; starting
        // with the inner name would skip the batch's own header. A lone retEvento is the fallback,
        // and with neither the result depends on whether an event was found.
        QString raiz = QStringLiteral("retEnvEvento");
        if (l.rExtrai(1, raiz).isEmpty()) {
            raiz = QStringLiteral("retEvento");
            if (l.rExtrai(1, raiz).isEmpty())
                return resultado;
        }
        const QString grupo = l.Grupo;
        versao = l.rAtributo(QStringLiteral("versao="), raiz);
        idLote = EvInteiro(l, QStringLiteral("idLote"));
        tpAmb = EvAmbiente(l);
        verAplic = EvTexto(l, QStringLiteral("verAplic"));
        cOrgao = EvInteiro(l, QStringLiteral("cOrgao"));
        cStat = EvInteiro(l, QStringLiteral("cStat"));
        xMotivo = EvTexto(l, QStringLiteral("xMotivo"));
        // Results from an earlier reading are dropped only here, after an answer group has been
        // found.
        retEvento.clear();
        // The last argument picks the occurrence, counted from 1, and the loop ends at the first
        // one that does not exist. An answer without infEvento leaves the list empty.
        for (int i = 1; !l.rExtrai(2, QStringLiteral("infEvento"), QString(), i).isEmpty(); ++i) {
            TRetInfEvento r;
            // The group's text is kept as UTF-8 before further extraction replaces it in the
            // reader.
            r.XML = l.Grupo.toUtf8();
            r.Id = l.rAtributo(QStringLiteral("Id="), QStringLiteral("infEvento"));
            r.tpAmb = EvAmbiente(l);
            r.verAplic = EvTexto(l, QStringLiteral("verAplic"));
            r.cOrgao = EvInteiro(l, QStringLiteral("cOrgao"));
            r.cStat = EvInteiro(l, QStringLiteral("cStat"));
            r.xMotivo = EvTexto(l, QStringLiteral("xMotivo"));
            r.chNFe = EvTexto(l, QStringLiteral("chNFe"));
            r.tpEvento = EvTipo(EvTexto(l, QStringLiteral("tpEvento")));
            r.xEvento = EvTexto(l, QStringLiteral("xEvento"));
            r.nSeqEvento = EvInteiro(l, QStringLiteral("nSeqEvento"));
            r.CNPJDest = EvTexto(l, QStringLiteral("CNPJDest"));
            // One field serves both kinds of recipient: the CPF is looked up only when no CNPJ was
            // given.
            if (r.CNPJDest.isEmpty())
                r.CNPJDest = EvTexto(l, QStringLiteral("CPFDest"));
            r.emailDest = EvTexto(l, QStringLiteral("emailDest"));
            r.cOrgaoAutor = EvInteiro(l, QStringLiteral("cOrgaoAutor"));
            r.dhRegEvento = EvDataHora(l, QStringLiteral("dhRegEvento"));
            r.nProt = EvTexto(l, QStringLiteral("nProt"));
            // Must come after the other fields of the result: each extraction moves the reader to
            // a chNFePend group, where those fields would no longer be found.
            for (int k = 1; !l.rExtrai(3, QStringLiteral("chNFePend"), QString(), k).isEmpty(); ++k)
                r.chNFePend.push_back({EvTexto(l, QStringLiteral("chNFePend"))});
            retEvento.push_back(std::move(r));
        }
        Q_UNUSED(grupo);
        return true;
    });
}

// ==== TCCeNFe

bool TCCeNFe::GerarXML()
{
    // Follows the same outline as TEventoNFe::GerarXML but writes no signature, and takes the
    // event's description, type and version from the model instead of from the type table and
    // Versao.
    TGerador& g = Gerador;
    g.ArquivoFormatoXML.clear();
    g.wGrupo(EvRaiz(QStringLiteral("envEvento"), Versao));
    g.wCampo(tcInt, QStringLiteral("HP03"), QStringLiteral("idLote"), 1, 15, 1, idLote, QStringLiteral("Numero do Lote"));
    for (CCeNFe::TInfEventoCollectionItem& item : Evento) {
        CCeNFe::TInfEvento& e = item.InfEvento;
        // The code 110110 is fixed because this batch carries only correction letters. The id is
        // stored in the model, as in the general batch.
        e.id = IdEvento(QStringLiteral("110110"), e.chNFe, e.nSeqEvento);
        g.wGrupo(EvRaiz(QStringLiteral("evento"), Versao));
        g.wGrupo(QStringLiteral("infEvento Id=\"") + e.id + QLatin1Char('"'));
        if (e.id.size() < 54)
            g.wAlerta(QStringLiteral("HP07"), QStringLiteral("ID"), QString(), QStringLiteral("ID de carta de correção inválido"));
        // The fallback to the key's first two digits stays in a local variable, so the model's
        // cOrgao is not changed. The same value then sets the offset of dhEvento; a key that does
        // not start with a number gives 0, and so the time of DF.
        int orgao = e.cOrgao;
        if (orgao == 0)
            orgao = e.chNFe.left(2).toInt();
        g.wCampo(tcInt, QStringLiteral("HP08"), QStringLiteral("cOrgao"), 1, 2, 1, orgao);
        g.wCampo(tcStr, QStringLiteral("HP09"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(e.tpAmb), EvIdentificacao);
        CampoAutor(g, QStringLiteral("HP10"), QStringLiteral("HP11"), e.CNPJ, true);
        g.wCampo(tcStr, QStringLiteral("HP12"), QStringLiteral("chNFe"), 44, 44, 1, e.chNFe, QStringLiteral("Chave do DFe"));
        if (!ValidarChave(e.chNFe))
            g.wAlerta(QStringLiteral("HP12"), QStringLiteral("chNFe"), QStringLiteral("Chave do DFe"),
                      QStringLiteral("Chave de NFe inválida"));
        g.wCampo(tcStr, QStringLiteral("HP13"), QStringLiteral("dhEvento"), 1, 50, 1, DataHoraFuso(e.dhEvento, orgao));
        g.wCampo(tcInt, QStringLiteral("HP14"), QStringLiteral("tpEvento"), 6, 6, 1, e.tpEvento);
        g.wCampo(tcInt, QStringLiteral("HP15"), QStringLiteral("nSeqEvento"), 1, 2, 1, e.nSeqEvento);
        g.wCampo(tcStr, QStringLiteral("HP16"), QStringLiteral("verEvento"), 1, 4, 1, e.versaoEvento);
        g.wGrupo(QStringLiteral("detEvento versao=\"") + Versao + QLatin1Char('"'));
        g.wCampo(tcStr, QStringLiteral("HP19"), QStringLiteral("descEvento"), 5, 60, 1, e.detEvento.descEvento);
        g.wCampo(tcStr, QStringLiteral("HP20"), QStringLiteral("xCorrecao"), 15, 1000, 1, e.detEvento.xCorrecao);
        g.wCampo(tcStr, QStringLiteral("HP20a"), QStringLiteral("xCondUso"), 1, 5000, 1, e.detEvento.xCondUso());
        g.wGrupo(QStringLiteral("/detEvento"));
        g.wGrupo(QStringLiteral("/infEvento"));
        g.wGrupo(QStringLiteral("/evento"));
    }
    g.wGrupo(QStringLiteral("/envEvento"));
    // As in the general batch, alerts do not cut the XML short; the result only tells whether the
    // list is empty.
    return g.ListaDeAlertas.isEmpty();
}
