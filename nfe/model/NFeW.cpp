// The NF-e XML writer: the frame, identification, parties, the authorised form, and the
// additional information, export, purchase and sugar-cane groups.
#include "nfe/model/NFeW.h"

#include <unordered_map>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/ConversaoNFe.h"
#include "nfe/model/LayoutTXT.h"
#include "nfe/model/ProcNFe.h"
#include "nfe/transmission/ZUZuDFeUtil.h"

namespace NFeW_detail {

// QStringLiteral builds the UTF-16 text at compile time, so the accents below depend on the
// compiler reading this source as UTF-8. Several of the Desc texts go both to wCampo and to the
// wAlerta beside it, which makes the two messages call a field by the same name.
const QString ConteudoInvalido = QStringLiteral("Conteúdo inválido");
const QString NenhumValor = QStringLiteral("Nenhum valor informado");
const QString TamanhoMaior = QStringLiteral("Tamanho maior que o máximo permitido");
// The limit of a collection fills %1 through arg(): arg(500) for the referenced documents ends the
// text in "Máximo 500". Without the placeholder the limit would be lost and Qt would print a
// warning.
const QString MaximoOcorrencias = QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo %1");
// Written by GerarGrupoDest in place of the recipient's name unless tpAmb is taProducao; the name
// in the model itself stays as it is.
const QString NomeHomologacao = QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
const QString DescUF = QStringLiteral("Sigla da UF");
const QString DescMunicipio = QStringLiteral("Código do Município");
const QString DescCodigoUF = QStringLiteral("Código do UF (Unidade da Federação)");
const QString DescAnoMes = QStringLiteral("Ano e Mês");
const QString DescModelo = QStringLiteral("Modelo");
const QString DescSerie = QStringLiteral("Série do Documento Fiscal");
const QString DescNumero = QStringLiteral("Número do Documento Fiscal");
const QString DescIE = QStringLiteral("Inscrição Estadual");
const QString DescCampo = QStringLiteral("Identificação do Campo");

// The protocol's values come from outside: escaped, they cannot break the document.
QString elemento(const char* tag, const QString& valor)
{
    const QString t = QLatin1String(tag);
    return u'<' + t + u'>' + EscaparTextoXML(valor) + QStringLiteral("</") + t + u'>';
}

// The municipality rows of an address group (code, name, UF), with the alerts of a code or
// UF that is not valid.
void escreveMunicipioUF(TGerador& g, const QString& idMun, const QString& idNome, const QString& idUF,
                        const NFeW::TMunicipioUF& m)
{
    // The ids come in as parameters because the same three rows appear in the C, E, F and G groups
    // under other numbers. A row is written whether or not its value passes; the validation adds
    // an alert and leaves the text alone.
    g.wCampo(tcInt, idMun, QStringLiteral("cMun"), 1, 7, 1, m.cMun, DescMunicipio);
    if (!ValidarMunicipio(m.cMun))
        g.wAlerta(idMun, QStringLiteral("cMun"), DescMunicipio, ConteudoInvalido);
    g.wCampo(tcStr, idNome, QStringLiteral("xMun"), 2, 60, 1, m.xMun, QStringLiteral("Nome do Município"));
    g.wCampo(tcStr, idUF, QStringLiteral("UF"), 2, 2, 1, m.UF, DescUF);
    if (!ValidarUFDFe(m.UF))
        g.wAlerta(idUF, QStringLiteral("UF"), DescUF, ConteudoInvalido);
}

}  // namespace NFeW_detail

// Converts a UTF-8 literal once per thread and hands out the stored QString. The key is the
// pointer, not the characters: equal literals at two addresses are converted twice, which costs
// only memory, but a buffer whose content changes would get its first text back. Pass string
// literals only. The map is thread_local, so no lock is needed, and a reference must not outlive
// the thread that asked for it.
const QString& NFeW::Texto(const char* literal)
{
    // A node-based map: the references handed out stay valid while more texts are added.
    thread_local std::unordered_map<const char*, QString> convertidos;
    auto it = convertidos.find(literal);
    if (it == convertidos.end())
        it = convertidos.emplace(literal, QString::fromUtf8(literal)).first;
    return it->second;
}

// Keeps a reference to the model, so the model has to outlive the writer. Writing also changes it:
// GerarXml stores the key, its check digit and the numeric code, and GerarGrupoDest may set
// indIEDest.
TNFeW::TNFeW(TNFe& AOwner) : NFe(AOwner)
{
    // The entries stand between bars and repeat openings as the groups write them, attribute name
    // included, as in "infNFe versao". A group renamed below has to be renamed here as well.
    Gerador.IgnorarTagNivel = QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|");
}

// The digits of the Id and a fixed ending: "NFe" plus 44 digits gives the 44 digits followed by
// "-nfe.xml". GerarXml is what computes the Id, so a name asked for earlier reflects whatever Id
// the model already held.
QString TNFeW::ObterNomeArquivo() const
{
    return ApenasDigitos(NFe.infNFe.ID) + QStringLiteral("-nfe.xml");
}

double TNFeW::V() const
{
    return NFe.infNFe.Versao();
}

// The bound is inclusive: a 3.10 note passes both 3.00 and 3.10, a 2.00 note neither. The two free
// functions below have no writer to ask, so they repeat the comparison with the same margin; a
// change to the margin belongs in all three places.
bool TNFeW::VersaoMinima(double minimo) const
{
    // 3.10 read from a text or typed in is the same double as the literal; the margin only
    // guards against a version computed by arithmetic.
    return V() + 1e-9 >= minimo;
}

// Gives the 25-character form of the dh rows: 19 characters of date and time plus an offset such
// as -03:00. With no offset read, the text and offset are those of the issuer's state, found
// through cUF. With one, the moment is taken as already local to it and is not converted.
QString TNFeW::DataHoraComFuso(TDateTime momento, const QString& fusoLido) const
{
    // A note read keeps the offsets it came with: written again, its text stays the one signed.
    return fusoLido.isEmpty() ? DataHoraXMLDaUF(CodigoParaUF(NFe.Ide.cUF), momento) : FormatarDataHoraXML(momento) + fusoLido;
}

// The issue date as the XML shows it. GerarXml feeds it to the access key, which carries the year
// and month of issue, so the key has to agree with the dhEmi text even when a moment close to
// midnight falls on another day in the state's time.
TDateTime NFeW::DataEmissaoDoDocumento(const TNFe& n)
{
    const TDateTime dia = n.Ide.dEmi.Date();
    // Below 3.00 the issue date is written as a plain date, without time or offset, so there is no
    // zone to apply. An empty date also leaves here, before it is turned into text.
    if (n.infNFe.Versao() + 1e-9 < 3.00 || n.Ide.dEmi.isEmpty())
        return dia;
    // The same choice as in DataHoraComFuso: an offset that was read means dEmi is already the
    // local time, otherwise the state's time is worked out. The offset itself is left off in the
    // first case because just the date part is used.
    const QString texto = n.Ide.FusoEmi.isEmpty() ? DataHoraXMLDaUF(CodigoParaUF(n.Ide.cUF), n.Ide.dEmi)
                                                  : FormatarDataHoraXML(n.Ide.dEmi);
    // The first 10 characters are the yyyy-MM-dd part. If they do not parse, the plain date of
    // dEmi serves as the fallback, so the caller gets a date either way.
    const QDate data = QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
    return data.isValid() ? TDateTime(data) : dia;
}

// The moment as a reader of the document sees it, in the state's local time. It comes back
// unchanged when no conversion applies: a layout below 3.00, an empty moment, or an offset that
// was read, in which case the value is already local.
TDateTime NFeW::MomentoDoDocumento(const TNFe& n, TDateTime momento, const QString& fusoLido)
{
    if (n.infNFe.Versao() + 1e-9 < 3.00 || momento.isEmpty() || !fusoLido.isEmpty())
        return momento;
    const QString texto = DataHoraXMLDaUF(CodigoParaUF(n.Ide.cUF), momento);
    // The conversion goes through the XML text so that the result matches what is written. The
    // first 19 characters, yyyy-MM-ddTHH:mm:ss, leave the offset out; parsing it too would bring
    // the time zone back into the value.
    const QDateTime naUF = QDateTime::fromString(texto.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return naUF.isValid() ? TDateTime(naUF) : momento;
}

// ==== Frame

bool TNFeW::GerarXml()
{
    // Builds the document in a fixed sequence: reset the builder, compute the key and store it in
    // the model, prepare the TXT layout, then write the frame from the outside in. The group
    // methods share Gerador and NFe and append to one text, so their order of calls is the order
    // in the XML. Alerts from an earlier call are dropped first because the return value depends
    // on that list.
    Gerador.ListaDeAlertas.clear();
    // Each call starts from the same builder state, so that writing twice gives one text.
    Gerador.TagNivel.clear();
    // IDNivel is put back to a group's own id after nested groups further down, so it holds a
    // leftover value when a call ends; TagNivel is cleared for the same reason.
    Gerador.IDNivel.clear();
    Gerador.Opcoes.NivelIdentacao = 0;

    Usar_tcDe4 = VersaoMinima(3.10);
    // VersaoStr is the attribute text, such as versao="4.00". The name, the equals sign and the
    // opening quote take 8 characters, so the 4 that follow are "4.00". LinhasLayoutTXT is asked
    // for the layout by this text.
    Versao = NFe.infNFe.VersaoStr().mid(8, 4);

    // The access key; the separate issuing office's CNPJ when there is one.
    const QString cnpj = NFe.Avulsa.CNPJ.isEmpty() ? NFe.Emit.CNPJCPF : NFe.Avulsa.CNPJ;
    // An avulsa note is issued by a tax office for somebody else, so the office's CNPJ goes into
    // the key instead of the issuer's. The key is computed anew on each call: changing the state,
    // date, series, number or another of these inputs changes the Id that an existing signature
    // refers to.
    const QString chave = GerarChaveAcesso(NFe.Ide.cUF, NFeW::DataEmissaoDoDocumento(NFe), cnpj, NFe.Ide.serie, NFe.Ide.nNF,
                                           TipoEmissaoToStr(NFe.Ide.tpEmis).toInt(), NFe.Ide.cNF, NFe.Ide.modelo);
    // The check digit and numeric code are read back from the finished key rather than kept from
    // the model, so the cNF and cDV rows agree with the Id. This has to come before
    // GerarGrupoInfNFe, as GerarGrupoIde reads all three.
    NFe.infNFe.ID = QStringLiteral("NFe") + chave;
    NFe.Ide.cDV = ExtrairDigitoChave(NFe.infNFe.ID);
    NFe.Ide.cNF = ExtrairCodigoNumericoChave(NFe.infNFe.ID);

    // The TXT records of the version, filled by the builder as the groups are written.
    Gerador.LayoutArquivoTXT.clear();
    // With the option off the layout stays empty, and the TXT header step further down is skipped
    // through that same emptiness.
    if (Opcoes.GerarTXTSimultaneamente)
        Gerador.LayoutArquivoTXT = LinhasLayoutTXT(Versao);
    // Emptied keeping its room, and room for the whole text at once (about 1.5 kB an item),
    // so that it is neither copied as it grows nor given back between calls.
    Gerador.ArquivoFormatoXML.truncate(0);
    // For a note of 10 items this asks for 8192 + 20480 = 28672 characters, which is twice as many
    // bytes in a QString. It is an estimate, not a limit: a longer text makes the string grow.
    Gerador.ArquivoFormatoXML.reserve(8192 + 2048 * NFe.Det.Count());
    Gerador.ArquivoFormatoTXT.clear();
    // No group opens the header's key: the header line starts the TXT of its own.
    if (!Gerador.LayoutArquivoTXT.isEmpty())
        Gerador.gtNivel(QStringLiteral("B"));

    const QString xmlns = QStringLiteral("xmlns=\"") + ProcNFe::NameSpaceNFe + u'"';
    // A protocol number is what marks the note as authorised. It decides both the nfeProc wrapper
    // opened here and the protocol written at the end, so the flag is taken once and the opening
    // and closing tags cannot disagree.
    const bool autorizada = !NFe.procNFe.nProt.isEmpty();
    if (autorizada)
        Gerador.wGrupo(QStringLiteral("nfeProc ") + NFe.infNFe.VersaoStr() + u' ' + xmlns);
    Gerador.wGrupo(QStringLiteral("NFe ") + xmlns);
    // The Id attribute is what the signature's reference points to, so it uses the value stored in
    // the model just above.
    Gerador.wGrupo(QStringLiteral("infNFe ") + NFe.infNFe.VersaoStr() + QStringLiteral(" Id=\"") + NFe.infNFe.ID + u'"');
    GerarGrupoInfNFe();
    Gerador.wGrupo(QStringLiteral("/infNFe"));
    // The supplement stands after infNFe and before the signature, as the schema orders them.
    // Being outside infNFe, it is not part of the content the signature covers.
    GerarGrupoInfNFeSupl();

    const TSignature& s = NFe.signature;
    // Digest, signature value and certificate must all be present; with one missing the note is
    // written unsigned and no alert is raised here. Nothing is signed at this point: values
    // already in the model are put into text.
    if (!s.DigestValue.isEmpty() && !s.SignatureValue.isEmpty() && !s.X509Certificate.isEmpty()) {
        // The signature has a builder of its own. It gets the digits of the Id for its reference
        // and this writer's indentation setting, writes its XML there, and the result is appended
        // as ready-made text.
        NFe.signature.URI = ApenasDigitos(NFe.infNFe.ID);
        NFe.signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
        NFe.signature.GerarXML();
        Gerador.wTexto(NFe.signature.Gerador.ArquivoFormatoXML);
    }
    Gerador.wGrupo(QStringLiteral("/NFe"));

    if (autorizada) {
        // The protocol follows the closed NFe as its sibling inside nfeProc, which is why it comes
        // after "/NFe" and before the wrapper closes.
        GerarGrupoProtNFe();
        Gerador.wGrupo(QStringLiteral("/nfeProc"));
    }

    // Runs last because it works on the TXT records, which are complete only once the groups have
    // been written.
    Gerador.gtAjustarRegistros(NFe.infNFe.ID);
    // False means there are alerts, not that nothing was written: ArquivoFormatoXML holds the
    // whole document in both cases, and the caller decides whether to use it.
    return Gerador.ListaDeAlertas.isEmpty();
}

// Writes the content of infNFe in the sequence the schema prescribes. Most groups decide for
// themselves whether they have something to write, so they are called without a test; the
// recipient and the payment are decided here.
void TNFeW::GerarGrupoInfNFe()
{
    GerarGrupoIde();
    GerarGrupoEmit();
    GerarGrupoAvulsa();
    // A consumer note, model 65, may leave the buyer out. That needs the CNPJ or CPF and the
    // foreign document both empty and a state other than the abroad code, since a buyer abroad may
    // be known by address alone. Model 55 has the group in every case.
    const bool semDestinatario = NFe.Ide.modelo == 65 && NFe.Dest.CNPJCPF.isEmpty() && NFe.Dest.idEstrangeiro.isEmpty()
                              && NFe.Dest.EnderDest.UF != UFExterior;
    if (!semDestinatario)
        GerarGrupoDest();
    GerarGrupoRetirada();
    GerarGrupoEntrega();
    GerarGrupoAutXML();
    GerarGrupoDet();
    GerarGrupoTotal();
    GerarGrupoTransp();
    GerarGrupoCobr();
    // From 4.00 the payment group belongs to both models. In 3.00 and 3.10 it is written for
    // models other than 55, so a 3.10 note of model 65 has it and one of model 55 does not; below
    // 3.00 it is left out.
    if (VersaoMinima(4.00) || (VersaoMinima(3.00) && NFe.Ide.modelo != 55))
        GerarGrupoPag();
    GerarGrupoInfAdic();
    GerarGrupoExporta();
    GerarGrupoCompra();
    GerarGrupoCana();
}

// The QR code decides whether the supplement exists. A urlChave without a qrCode writes nothing.
void TNFeW::GerarGrupoInfNFeSupl()
{
    if (NFe.infNFeSupl.qrCode.isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("infNFeSupl"));
    // A QR code holds a web address with & signs, which CDATA lets stand as they are. The value
    // handed over is the wrapped one, 12 characters longer than the code itself: 9 for the opening
    // and 3 for the closing.
    Gerador.wCampo(tcStr, QStringLiteral("ZX02"), QStringLiteral("qrCode"), 100, 600, 1,
                   QStringLiteral("<![CDATA[") + NFe.infNFeSupl.qrCode + QStringLiteral("]]>"),
                   QStringLiteral("Texto com o QR-Code impresso no DANFE NFC-e."), false);
    // The consultation address joined the supplement with layout 4.00; in a 3.10 note the value in
    // the model is ignored.
    if (VersaoMinima(4.00))
        Gerador.wCampo(tcStr, QStringLiteral("ZX03"), QStringLiteral("urlChave"), 21, 85, 1, NFe.infNFeSupl.urlChave,
                       QStringLiteral("URL de consulta por chave de acesso a ser impressa no DANFE NFC-e"), false);
    Gerador.wGrupo(QStringLiteral("/infNFeSupl"));
}

// Puts the protocol together as one ready-made text instead of calling wCampo, so its values get
// no length checks and raise no alerts.
void TNFeW::GerarGrupoProtNFe()
{
    // The protocol's values come from the tax authority's reply: each is escaped.
    const TProcNFe& p = NFe.procNFe;
    QString dhRecbto = FormatarDataHoraXML(p.dhRecbto);
    // Below 3.10 the moment of receipt stays at 19 characters. From 3.10 an offset follows: the
    // one read with the protocol or, without it, the one the issuer's state has at that moment,
    // which allows for daylight saving time.
    if (VersaoMinima(3.10))
        dhRecbto += p.FusoRecbto.isEmpty() ? FusoHorarioUF(CodigoParaUF(NFe.Ide.cUF), p.dhRecbto) : p.FusoRecbto;
    Gerador.wTexto(QStringLiteral("<protNFe ") + NFe.infNFe.VersaoStr() + QStringLiteral("><infProt>")
                   + NFeW_detail::elemento("tpAmb", TipoAmbienteToStr(p.tpAmb)) + NFeW_detail::elemento("verAplic", p.verAplic)
                   + NFeW_detail::elemento("chNFe", p.chNFe) + NFeW_detail::elemento("dhRecbto", dhRecbto) + NFeW_detail::elemento("nProt", p.nProt)
                   + NFeW_detail::elemento("digVal", p.digVal) + NFeW_detail::elemento("cStat", QString::number(p.cStat))
                   + NFeW_detail::elemento("xMotivo", p.xMotivo) + QStringLiteral("</infProt></protNFe>"));
}

// ==== Identification

void TNFeW::GerarGrupoIde()
{
    // One method serves all the layouts, with version tests around the rows that differ. Rows
    // marked 1 after their two lengths are required, rows marked 0 may be missing; the lengths are
    // the shortest and longest allowed, so 2, 2, 1 asks for exactly two characters.
    TGerador& g = Gerador;
    const TIde& ide = NFe.Ide;
    g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    g.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, ide.cUF, NFeW_detail::DescCodigoUF);
    if (!ValidarCodigoUF(ide.cUF))
        g.wAlerta(QStringLiteral("B02"), QStringLiteral("cUF"), NFeW_detail::DescCodigoUF, NFeW_detail::ConteudoInvalido);
    // Taken from the key and not from ide.cNF, so the row and the Id cannot differ. The code is 8
    // digits wide inside the key, hence the padding: 1234 is written as 00001234, and as a string
    // so that the zeros survive.
    g.wCampo(tcStr, QStringLiteral("B03"), QStringLiteral("cNF"), 8, 8, 1,
             IntToStrZero(ExtrairCodigoNumericoChave(NFe.infNFe.ID), 8), QStringLiteral("Número da Nota Fiscal Eletrônica"));
    g.wCampo(tcStr, QStringLiteral("B04"), QStringLiteral("natOp"), 1, 60, 1, ide.natOp,
             QStringLiteral("Descrição da Natureza da Operação"));
    // From layout 4.00 the form of payment is told by the payment group, so this row leaves the
    // identification.
    if (!VersaoMinima(4.00))
        g.wCampo(tcStr, QStringLiteral("B05"), QStringLiteral("indPag"), 1, 1, 1, IndicadorPagamentoToStr(ide.indPag),
                 QStringLiteral("Indicador da forma de pagamento"));
    g.wCampo(tcInt, QStringLiteral("B06"), QStringLiteral("mod"), 2, 2, 1, ide.modelo, NFeW_detail::DescModelo);
    g.wCampo(tcInt, QStringLiteral("B07"), QStringLiteral("serie"), 1, 3, 1, ide.serie, NFeW_detail::DescSerie);
    g.wCampo(tcInt, QStringLiteral("B08"), QStringLiteral("nNF"), 1, 9, 1, ide.nNF, NFeW_detail::DescNumero);
    const QString descEmi = QStringLiteral("Data de emissão");
    const QString descSaiEnt = QStringLiteral("Data de saída ou entrada da mercadoria/produto");
    // From 3.00 the issue and exit moments are single dh rows with an offset, under the same ids
    // B09 and B10 that older layouts use for plain dates. Ids must therefore not be taken as a
    // sign of which tag was written.
    if (VersaoMinima(3.00)) {
        g.wCampo(tcStr, QStringLiteral("B09"), QStringLiteral("dhEmi"), 25, 25, 1, DataHoraComFuso(ide.dEmi, ide.FusoEmi), descEmi);
        // The exit moment exists for model 55 alone, and a zero value means it was not given;
        // writing it anyway would put the zero date in the note.
        if (ide.modelo == 55 && ide.dSaiEnt.value() != 0)
            g.wCampo(tcStr, QStringLiteral("B10"), QStringLiteral("dhSaiEnt"), 25, 25, 0, DataHoraComFuso(ide.dSaiEnt, ide.FusoSaiEnt),
                     descSaiEnt);
    } else {
        g.wCampo(tcDat, QStringLiteral("B09"), QStringLiteral("dEmi"), 10, 10, 1, ide.dEmi, descEmi);
        g.wCampo(tcDat, QStringLiteral("B10"), QStringLiteral("dSaiEnt"), 10, 10, 0, ide.dSaiEnt, descSaiEnt);
        // Older layouts split the exit into a date and a time. The time is tied to the date:
        // without a date, hSaiEnt is not written whatever it holds.
        if (ide.dSaiEnt.value() > 0)
            g.wCampo(tcHor, QStringLiteral("B10a"), QStringLiteral("hSaiEnt"), 8, 8, 0, ide.hSaiEnt,
                     QStringLiteral("Hora de saída ou entrada da mercadoria/produto"));
    }
    g.wCampo(tcStr, QStringLiteral("B11"), QStringLiteral("tpNF"), 1, 1, 1, TipoNFeToStr(ide.tpNF),
             QStringLiteral("Tipo do Documento Fiscal"));
    if (VersaoMinima(3.00))
        g.wCampo(tcStr, QStringLiteral("B11a"), QStringLiteral("idDest"), 1, 1, 1, DestinoOperacaoToStr(ide.idDest),
                 QStringLiteral("Destino da Operação"));
    const QString descMunFG = QStringLiteral("Código do Município FG");
    g.wCampo(tcInt, QStringLiteral("B12"), QStringLiteral("cMunFG"), 7, 7, 1, ide.cMunFG, descMunFG);
    if (!ValidarMunicipio(ide.cMunFG))
        g.wAlerta(QStringLiteral("B12"), QStringLiteral("cMunFG"), descMunFG, NFeW_detail::ConteudoInvalido);
    // The referenced documents change place with the layout: below 3.00 they come here, before
    // tpImp, and from 3.00 at the very end of ide. The two tests are opposites, so the group is
    // written exactly once.
    if (!VersaoMinima(3.00))
        GerarGrupoNFref();
    // The NFref groups above open with ids of their own. The rows that follow belong to ide again,
    // so the level goes back to B01.
    g.IDNivel = QStringLiteral("B01");
    g.wCampo(tcStr, QStringLiteral("B21"), QStringLiteral("tpImp"), 1, 1, 1, TipoImpressaoToStr(ide.tpImp),
             QStringLiteral("Formato de Impressão do Documento Auxiliar"));
    g.wCampo(tcStr, QStringLiteral("B22"), QStringLiteral("tpEmis"), 1, 1, 1, TipoEmissaoToStr(ide.tpEmis),
             QStringLiteral("Forma de Emissão do DF-e"));
    g.wCampo(tcInt, QStringLiteral("B23"), QStringLiteral("cDV"), 1, 1, 1, ide.cDV, QStringLiteral("Digito Verificador"));
    g.wCampo(tcStr, QStringLiteral("B24"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(ide.tpAmb),
             QStringLiteral("Identificação do Ambiente"));
    g.wCampo(tcStr, QStringLiteral("B25"), QStringLiteral("finNFe"), 1, 1, 1, FinalidadeNFeToStr(ide.finNFe),
             QStringLiteral("Finalidade de emissão da NFe"));
    if (VersaoMinima(3.00)) {
        g.wCampo(tcStr, QStringLiteral("B25a"), QStringLiteral("indFinal"), 1, 1, 1, ConsumidorFinalToStr(ide.indFinal),
                 QStringLiteral("Indicador de Operação com Consumidor Final"));
        g.wCampo(tcStr, QStringLiteral("B25b"), QStringLiteral("indPres"), 1, 1, 1, PresencaCompradorToStr(ide.indPres),
                 QStringLiteral("Indicador de Presença do Consumidor Final"));
    }
    g.wCampo(tcStr, QStringLiteral("B26"), QStringLiteral("procEmi"), 1, 1, 1, ProcessoEmissaoToStr(ide.procEmi),
             QStringLiteral("Processo de emissão do DF-e"));
    g.wCampo(tcStr, QStringLiteral("B27"), QStringLiteral("verProc"), 1, 20, 1, ide.verProc,
             QStringLiteral("Versão do Processo de emissão do DF-e"));
    // Either value is enough to mark a contingency, and then both rows are written as required. A
    // start without a justification, or the reverse, is thus sent to the builder as a required row
    // with no content instead of being dropped silently.
    if (ide.dhCont.value() > 0 || !ide.xJust.isEmpty()) {
        const QString descCont = QStringLiteral("Data e Hora de entrada em contingencia");
        // The same id B28 in two lengths: 25 characters with the offset from 3.00, 19 without it
        // before.
        if (VersaoMinima(3.00))
            g.wCampo(tcStr, QStringLiteral("B28"), QStringLiteral("dhCont"), 25, 25, 1, DataHoraComFuso(ide.dhCont, ide.FusoCont), descCont);
        else
            g.wCampo(tcStr, QStringLiteral("B28"), QStringLiteral("dhCont"), 19, 19, 1, FormatarDataHoraXML(ide.dhCont),
                     descCont);
        g.wCampo(tcStr, QStringLiteral("B29"), QStringLiteral("xJust"), 1, 256, 1, ide.xJust,
                 QStringLiteral("Justificativa de entrada em contingencia"));
    }
    if (VersaoMinima(3.00))
        GerarGrupoNFref();
    g.wGrupo(QStringLiteral("/ide"));
}

// Writes one NFref per entry of the collection. The kind of reference is recognised by its main
// field: a key that is not empty, a document number above zero, or a COO that is not empty. The
// tests do not exclude each other, so the model should fill one kind per entry.
void TNFeW::GerarGrupoNFref()
{
    const TNFrefCollection& refs = NFe.Ide.NFref;
    for (int i = 0; i < refs.Count(); ++i) {
        const TNFrefCollectionItem& r = refs.Items(i);
        Gerador.wGrupo(QStringLiteral("NFref"), QStringLiteral("B12a"));
        if (!r.refNFe.isEmpty())
            GerarGrupoRefNFe(i);
        if (r.RefNF.nNF > 0)
            GerarGrupoRefNF(i);
        if (r.RefNFP.nNF > 0)
            GerarGrupoRefNFP(i);
        if (!r.refCTe.isEmpty())
            GerarGrupoRefCTe(i);
        if (!r.RefECF.nCOO.isEmpty())
            GerarGrupoRefECF(i);
        Gerador.wGrupo(QStringLiteral("/NFref"));
    }
    // Entries beyond the 500th are still written; the alert is the sole effect of the limit. The
    // same holds for the other collection limits in this file.
    if (refs.Count() > 500)
        Gerador.wAlerta(QStringLiteral("B12a"), QStringLiteral("NFref"), QStringLiteral("Quantidade de Documento Fiscal"),
                        NFeW_detail::MaximoOcorrencias.arg(500));
}

// Reduces the key to its digits for the row, so a key typed with spaces or dots still gives 44
// characters, while the validation is given the key as the model holds it. GerarGrupoRefCTe works
// the same way.
void TNFeW::GerarGrupoRefNFe(int i)
{
    const QString& chave = NFe.Ide.NFref.Items(i).refNFe;
    const QString desc = QStringLiteral("Chave de acesso das NF-e referenciadas");
    Gerador.wCampo(tcEsp, QStringLiteral("B13"), QStringLiteral("refNFe"), 44, 44, 1, ApenasDigitos(chave), desc);
    if (!ValidarChave(chave))
        Gerador.wAlerta(QStringLiteral("B13"), QStringLiteral("refNFe"), desc, NFeW_detail::ConteudoInvalido);
}

void TNFeW::GerarGrupoRefCTe(int i)
{
    const QString& chave = NFe.Ide.NFref.Items(i).refCTe;
    const QString desc = QStringLiteral("Chave de acesso do CT-e referenciado");
    Gerador.wCampo(tcEsp, QStringLiteral("B20i"), QStringLiteral("refCTe"), 44, 44, 1, ApenasDigitos(chave), desc);
    if (!ValidarChave(chave))
        Gerador.wAlerta(QStringLiteral("B20i"), QStringLiteral("refCTe"), desc, NFeW_detail::ConteudoInvalido);
}

// A reference to a paper invoice, which has no access key and is identified by state, year and
// month, issuer, model, series and number instead.
void TNFeW::GerarGrupoRefNF(int i)
{
    TGerador& g = Gerador;
    const TRefNF& r = NFe.Ide.NFref.Items(i).RefNF;
    g.wGrupo(QStringLiteral("refNF"), QStringLiteral("B14"));
    g.wCampo(tcInt, QStringLiteral("B15"), QStringLiteral("cUF"), 2, 2, 1, r.cUF, NFeW_detail::DescCodigoUF);
    if (!ValidarCodigoUF(r.cUF))
        g.wAlerta(QStringLiteral("B15"), QStringLiteral("cUF"), NFeW_detail::DescCodigoUF, NFeW_detail::ConteudoInvalido);
    g.wCampo(tcEsp, QStringLiteral("B16"), QStringLiteral("AAMM"), 4, 4, 1, r.AAMM, NFeW_detail::DescAnoMes);
    if (!ValidarAnoMesChave(r.AAMM))
        g.wAlerta(QStringLiteral("B16"), QStringLiteral("AAMM"), NFeW_detail::DescAnoMes, QStringLiteral("Periodo inválido"));
    // This group knows a CNPJ only, so B17 is given for both the CNPJ and the CPF id.
    g.wCampoCNPJCPF(QStringLiteral("B17"), QStringLiteral("B17"), r.CNPJ, true, true);
    g.wCampo(tcInt, QStringLiteral("B18"), QStringLiteral("mod"), 2, 2, 1, r.modelo, NFeW_detail::DescModelo);
    // Which models may be referenced depends on the layout, so the validation also gets the
    // version.
    if (!ValidarModeloReferenciado(r.modelo, V()))
        g.wAlerta(QStringLiteral("B18"), QStringLiteral("mod"), NFeW_detail::DescModelo, QStringLiteral("Modelo de documento inválido"));
    g.wCampo(tcInt, QStringLiteral("B19"), QStringLiteral("serie"), 1, 3, 1, r.serie, NFeW_detail::DescSerie);
    g.wCampo(tcInt, QStringLiteral("B20"), QStringLiteral("nNF"), 1, 9, 1, r.nNF, NFeW_detail::DescNumero);
    g.wGrupo(QStringLiteral("/refNF"));
}

// A rural producer's invoice. It differs from GerarGrupoRefNF in that the issuer may be a person,
// with separate ids for CNPJ and CPF, and has a state registration; the model is not validated
// here.
void TNFeW::GerarGrupoRefNFP(int i)
{
    TGerador& g = Gerador;
    const TRefNFP& r = NFe.Ide.NFref.Items(i).RefNFP;
    g.wGrupo(QStringLiteral("refNFP"), QStringLiteral("B20a"));
    g.wCampo(tcInt, QStringLiteral("B20b"), QStringLiteral("cUF"), 2, 2, 1, r.cUF, NFeW_detail::DescCodigoUF);
    if (!ValidarCodigoUF(r.cUF))
        g.wAlerta(QStringLiteral("B20b"), QStringLiteral("cUF"), NFeW_detail::DescCodigoUF, NFeW_detail::ConteudoInvalido);
    g.wCampo(tcEsp, QStringLiteral("B20c"), QStringLiteral("AAMM"), 4, 4, 1, r.AAMM, NFeW_detail::DescAnoMes);
    if (!ValidarAnoMesChave(r.AAMM))
        g.wAlerta(QStringLiteral("B20c"), QStringLiteral("AAMM"), NFeW_detail::DescAnoMes, QStringLiteral("Periodo inválido"));
    g.wCampoCNPJCPF(QStringLiteral("B20d"), QStringLiteral("B20e"), r.CNPJCPF, true, true);
    g.wCampo(tcStr, QStringLiteral("B20f"), QStringLiteral("IE"), 1, 14, 1, r.IE, NFeW_detail::DescIE);
    g.wCampo(tcInt, QStringLiteral("B20f"), QStringLiteral("mod"), 2, 2, 1, r.modelo, NFeW_detail::DescModelo);
    g.wCampo(tcInt, QStringLiteral("B20g"), QStringLiteral("serie"), 1, 3, 1, r.serie, NFeW_detail::DescSerie);
    g.wCampo(tcInt, QStringLiteral("B20h"), QStringLiteral("nNF"), 1, 9, 1, r.nNF, NFeW_detail::DescNumero);
    g.wGrupo(QStringLiteral("/refNFP"));
}

// A receipt from a fiscal printer, identified by the printer's number and the operation counter.
// Whether the entry is one of these was decided in GerarGrupoNFref by nCOO, which is a text and
// not a number.
void TNFeW::GerarGrupoRefECF(int i)
{
    TGerador& g = Gerador;
    const TRefECF& r = NFe.Ide.NFref.Items(i).RefECF;
    g.wGrupo(QStringLiteral("refECF"), QStringLiteral("B20j"));
    g.wCampo(tcStr, QStringLiteral("B20k"), QStringLiteral("mod"), 2, 2, 1, ECFModRefToStr(r.modelo), NFeW_detail::DescModelo);
    g.wCampo(tcInt, QStringLiteral("B20l"), QStringLiteral("nECF"), 3, 3, 1, r.nECF,
             QStringLiteral("Número de ordem seqüencial do ECF"));
    g.wCampo(tcInt, QStringLiteral("B20m"), QStringLiteral("nCOO"), 6, 6, 1, r.nCOO,
             QStringLiteral("Número do Contador de Ordem de Operação - COO"));
    g.wGrupo(QStringLiteral("/refECF"));
}

// ==== Parties

NFeW::TMunicipioUF TNFeW::NormalizarMunicipioUF(int cPais, int cMun, const QString& xMun, const QString& UF) const
{
    // Returns the municipality to write and leaves the model untouched. 1058 is the country code
    // of Brazil: with it the given values are kept, and with another code the fixed abroad code,
    // name and state replace whatever the address holds.
    NFeW::TMunicipioUF r;
    if (cPais == 1058) {
        r.cMun = cMun;
        r.xMun = xMun;
        r.UF = UF;
    } else {
        r.cMun = CodigoMunicipioExterior;
        r.xMun = NomeMunicipioExterior;
        r.UF = UFExterior;
    }
    // Fills in the missing half from the municipality table. A zero code is looked up by name and
    // state, an empty name by state and code; when both are present nothing is replaced. The
    // abroad values are excluded because they are no entry of a state. With both missing, the
    // lookup by name is the one tried.
    if (Opcoes.NormatizarMunicipios) {
        if (r.cMun == 0 && r.xMun != NomeMunicipioExterior)
            r.cMun = ObterCodigoMunicipio(r.xMun, r.UF, Opcoes.PathArquivoMunicipios);
        else if (r.xMun.isEmpty() && r.cMun != CodigoMunicipioExterior)
            r.xMun = ObterNomeMunicipio(r.UF, r.cMun, Opcoes.PathArquivoMunicipios);
    }
    return r;
}

void TNFeW::GerarGrupoEmit()
{
    // The nested address splits the issuer's rows in two, so the order of calls matters: names
    // first, then the address, then the registrations.
    TGerador& g = Gerador;
    const TEmit& e = NFe.Emit;
    g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), e.CNPJCPF, true, true);
    g.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("xNome"), 2, 60, 1, e.xNome, QStringLiteral("Razão Social ou Nome"));
    g.wCampo(tcStr, QStringLiteral("C04"), QStringLiteral("xFant"), 1, 60, 0, e.xFant, QStringLiteral("Nome de Fantasia"));
    GerarGrupoEnderEmit();
    // The address opened with C05; the rows from here on belong to the issuer's own group again.
    g.IDNivel = QStringLiteral("C01");
    // "ISENTO" is a legal value for an exempt issuer and is kept as a word; other values lose dots
    // and dashes. The comparison is exact, so "isento" in lower case would be reduced to its
    // digits and leave an empty row. A length of 0 is allowed and the row is required, so the tag
    // is expected even when empty.
    g.wCampo(tcStr, QStringLiteral("C17"), QStringLiteral("IE"), 0, 14, 1,
             e.IE == QLatin1String("ISENTO") ? e.IE : ApenasDigitos(e.IE), NFeW_detail::DescIE);
    g.wCampo(tcStr, QStringLiteral("C18"), QStringLiteral("IEST"), 2, 14, 0, e.IEST,
             QStringLiteral("Inscrição Estadual do Substituto tributário"));
    g.wCampo(tcStr, QStringLiteral("C19"), QStringLiteral("IM"), 1, 15, 0, e.IM, QStringLiteral("Inscrição Municipal"));
    // The schema allows CNAE only together with the municipal registration, so a CNAE without IM
    // is left out.
    if (!e.IM.isEmpty())
        g.wCampo(tcStr, QStringLiteral("C20"), QStringLiteral("CNAE"), 7, 7, 0, e.CNAE,
                 QStringLiteral("Classificação Nacional de Atividades Econômicas"));
    if (VersaoMinima(2.00))
        g.wCampo(tcStr, QStringLiteral("C21"), QStringLiteral("CRT"), 1, 1, 1, CRTToStr(e.CRT),
                 QStringLiteral("Código de Regime Tributário"));
    g.wGrupo(QStringLiteral("/emit"));
}

void TNFeW::GerarGrupoEnderEmit()
{
    TGerador& g = Gerador;
    const TenderEmit& a = NFe.Emit.EnderEmit;
    // The issuer is in Brazil by definition, so the country passed is the constant 1058 and not
    // the one in the model. The cPais row below writes the same constant.
    const NFeW::TMunicipioUF m = NormalizarMunicipioUF(1058, a.cMun, a.xMun, a.UF);
    g.wGrupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
    g.wCampo(tcStr, QStringLiteral("C06"), QStringLiteral("xLgr"), 2, 60, 1, a.xLgr, QStringLiteral("Logradouro"));
    g.wCampo(tcStr, QStringLiteral("C07"), QStringLiteral("nro"), 1, 60, 1, AjustarNumeroEndereco(Opcoes.AjustarTagNro(), a.nro),
             QStringLiteral("Número"));
    g.wCampo(tcStr, QStringLiteral("C08"), QStringLiteral("xCpl"), 1, 60, 0, a.xCpl, QStringLiteral("Complemento (Endereço)"));
    g.wCampo(tcStr, QStringLiteral("C09"), QStringLiteral("xBairro"), 2, 60, 1, a.xBairro, QStringLiteral("Bairro"));
    NFeW_detail::escreveMunicipioUF(g, QStringLiteral("C10"), QStringLiteral("C11"), QStringLiteral("C12"), m);
    g.wCampo(tcInt, QStringLiteral("C13"), QStringLiteral("CEP"), 8, 8, 1, a.CEP, QStringLiteral("CEP"));
    g.wCampo(tcInt, QStringLiteral("C14"), QStringLiteral("cPais"), 4, 4, 0, 1058, QStringLiteral("Código do País"));
    g.wCampo(tcStr, QStringLiteral("C15"), QStringLiteral("xPais"), 1, 60, 0, a.xPais, QStringLiteral("Nome do País"));
    g.wCampo(tcStr, QStringLiteral("C16"), QStringLiteral("fone"), 6, 14, 0, ApenasDigitos(a.fone), QStringLiteral("Telefone"));
    g.wGrupo(QStringLiteral("/enderEmit"));
}

// Written just when an issuing office is given, as told by its CNPJ. That CNPJ is also the one
// GerarXml puts in the access key, so this group explains a key that does not match the issuer.
void TNFeW::GerarGrupoAvulsa()
{
    const TAvulsa& a = NFe.Avulsa;
    if (a.CNPJ.trimmed().isEmpty())
        return;
    TGerador& g = Gerador;
    g.wGrupo(QStringLiteral("avulsa"), QStringLiteral("D01"));
    g.wCampo(tcStr, QStringLiteral("D02"), QStringLiteral("CNPJ"), 14, 14, 1, a.CNPJ, QStringLiteral("CNPJ(MF)"));
    g.wCampo(tcStr, QStringLiteral("D03"), QStringLiteral("xOrgao"), 1, 60, 1, a.xOrgao, QStringLiteral("Orgão emitente"));
    g.wCampo(tcStr, QStringLiteral("D04"), QStringLiteral("matr"), 1, 60, 1, a.matr, QStringLiteral("Matrícula do agente"));
    g.wCampo(tcStr, QStringLiteral("D05"), QStringLiteral("xAgente"), 1, 60, 1, a.xAgente, QStringLiteral("Nome do agente"));
    g.wCampo(tcStr, QStringLiteral("D06"), QStringLiteral("fone"), 6, 14, 0, ApenasDigitos(a.fone), QStringLiteral("Telefone"));
    g.wCampo(tcStr, QStringLiteral("D07"), QStringLiteral("UF"), 2, 2, 1, a.UF, NFeW_detail::DescUF);
    if (!ValidarUFDFe(a.UF))
        g.wAlerta(QStringLiteral("D07"), QStringLiteral("UF"), NFeW_detail::DescUF, NFeW_detail::ConteudoInvalido);
    g.wCampo(tcStr, QStringLiteral("D08"), QStringLiteral("nDAR"), 1, 60, 0, a.nDAR,
             QStringLiteral("Número do Documento Arrecadação de Receita"));
    g.wCampo(tcDat, QStringLiteral("D09"), QStringLiteral("dEmi"), 10, 10, 0, a.dEmi, QStringLiteral("Data de emissão"));
    g.wCampo(tcDe2, QStringLiteral("D10"), QStringLiteral("vDAR"), 1, 15, 0, a.vDAR,
             QStringLiteral("Valor total constante no Documento de arrecadação de Receita"));
    g.wCampo(tcStr, QStringLiteral("D11"), QStringLiteral("repEmi"), 1, 60, 1, a.repEmi,
             QStringLiteral("Repartição Fiscal emitente"));
    g.wCampo(tcDat, QStringLiteral("D12"), QStringLiteral("dPag"), 10, 10, 0, a.dPag,
             QStringLiteral("Data de pagamento do Documento de Arrecadação"));
    g.wGrupo(QStringLiteral("/avulsa"));
}

void TNFeW::GerarGrupoDest()
{
    TGerador& g = Gerador;
    // Not const, unlike the other groups' references: older layouts get a fixed indIEDest written
    // into the model below.
    TDest& d = NFe.Dest;
    // Model 55 requires the recipient's identification, name and address; in model 65 the same
    // rows are optional and appear when filled.
    const bool obrigatorio = NFe.Ide.modelo == 55;
    g.wGrupo(QStringLiteral("dest"), QStringLiteral("E01"));
    if (!VersaoMinima(3.00)) {
        g.wCampoCNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), d.CNPJCPF, obrigatorio, true);
    } else if (!d.idEstrangeiro.isEmpty() || (d.EnderDest.cPais != 0 && d.EnderDest.cPais != 1058)) {
        g.wCampo(tcStr, QStringLiteral("E03a"), QStringLiteral("idEstrangeiro"), 0, 20, 1, d.idEstrangeiro,
                 QStringLiteral("Documento de Identificação do Estrangeiro"));
    } else {
        g.wCampoCNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), d.CNPJCPF, obrigatorio, true);
    }
    g.wCampo(tcStr, QStringLiteral("E04"), QStringLiteral("xNome"), 2, 60, obrigatorio ? 1 : 0,
             NFe.Ide.tpAmb == taProducao ? d.xNome : NFeW_detail::NomeHomologacao, QStringLiteral("Razão Social ou Nome"));
    // A consumer note gets the address when the street is filled; the other address fields alone
    // do not bring it in.
    if (obrigatorio || !d.EnderDest.xLgr.isEmpty())
        GerarGrupoEnderDest();
    g.IDNivel = QStringLiteral("E01");
    // The indicator has a row from 3.10. In older layouts the model is set to inContribuinte, so
    // that a value left from another layout, such as inIsento, cannot suppress the IE row tested
    // next.
    if (VersaoMinima(3.10))
        g.wCampo(tcStr, QStringLiteral("E16a"), QStringLiteral("indIEDest"), 1, 1, 1, indIEDestToStr(d.indIEDest),
                 QStringLiteral("Indicador da IE do Destinatário"));
    else
        d.indIEDest = inContribuinte;
    // An exempt recipient has no IE row. For the others an empty IE is skipped from 3.00 but
    // written as an empty tag before that, where the row is expected even without a value.
    if (d.indIEDest != inIsento && (!d.IE.isEmpty() || !VersaoMinima(3.00))) {
        if (d.IE.isEmpty())
            g.wCampo(tcStr, QStringLiteral("E17"), QStringLiteral("IE"), 0, 14, 1, QString(), NFeW_detail::DescIE);
        else if (d.IE == QLatin1String("ISENTO"))
            g.wCampo(tcStr, QStringLiteral("E17"), QStringLiteral("IE"), 0, 14, 1, d.IE, NFeW_detail::DescIE);
        else if (!(d.IE.trimmed().isEmpty() && NFe.Ide.modelo == 65))
            g.wCampo(tcStr, QStringLiteral("E17"), QStringLiteral("IE"), 0, 14, 1, ApenasDigitos(d.IE), NFeW_detail::DescIE);
    }
    g.wCampo(tcStr, QStringLiteral("E18"), QStringLiteral("ISUF"), 8, 9, 0, d.ISUF, QStringLiteral("Inscrição na SUFRAMA"));
    g.wCampo(tcStr, QStringLiteral("E18a"), QStringLiteral("IM"), 1, 15, 0, d.IM, QStringLiteral("Inscrição Municipal"));
    g.wCampo(tcStr, QStringLiteral("E19"), QStringLiteral("email"), 1, 60, 0, d.Email, QStringLiteral("Endereço de Email"));
    g.wGrupo(QStringLiteral("/dest"));
}

void TNFeW::GerarGrupoEnderDest()
{
    TGerador& g = Gerador;
    const TenderDest& a = NFe.Dest.EnderDest;
    // Here the country comes from the model, so for a recipient abroad the three municipality rows
    // carry the fixed abroad values while street, number and district stay as given.
    const NFeW::TMunicipioUF m = NormalizarMunicipioUF(a.cPais, a.cMun, a.xMun, a.UF);
    g.wGrupo(QStringLiteral("enderDest"), QStringLiteral("E05"));
    g.wCampo(tcStr, QStringLiteral("E06"), QStringLiteral("xLgr"), 2, 60, 1, a.xLgr, QStringLiteral("Logradouro"));
    g.wCampo(tcStr, QStringLiteral("E07"), QStringLiteral("nro"), 1, 60, 1, AjustarNumeroEndereco(Opcoes.AjustarTagNro(), a.nro),
             QStringLiteral("Número"));
    g.wCampo(tcStr, QStringLiteral("E08"), QStringLiteral("xCpl"), 1, 60, 0, a.xCpl, QStringLiteral("Complemento (Endereço)"));
    g.wCampo(tcStr, QStringLiteral("E09"), QStringLiteral("xBairro"), 1, 60, 1, a.xBairro, QStringLiteral("Bairro"));
    NFeW_detail::escreveMunicipioUF(g, QStringLiteral("E10"), QStringLiteral("E11"), QStringLiteral("E12"), m);
    g.wCampo(tcInt, QStringLiteral("E13"), QStringLiteral("CEP"), 8, 8, 0, a.CEP, QStringLiteral("CEP"));
    const QString descPais = QStringLiteral("Código do País");
    // The country code is written as it stands in the model, not normalised like the municipality.
    // VerificarCodigoPais answers -1 for a code it does not know, and that adds an alert without
    // holding the row back.
    g.wCampo(tcInt, QStringLiteral("E14"), QStringLiteral("cPais"), 2, 4, 0, a.cPais, descPais);
    if (VerificarCodigoPais(a.cPais) == -1)
        g.wAlerta(QStringLiteral("E14"), QStringLiteral("cPais"), descPais, NFeW_detail::ConteudoInvalido);
    g.wCampo(tcStr, QStringLiteral("E15"), QStringLiteral("xPais"), 2, 60, 0, a.xPais, QStringLiteral("Nome do País"));
    g.wCampo(tcStr, QStringLiteral("E16"), QStringLiteral("fone"), 6, 14, 0, ApenasDigitos(a.fone), QStringLiteral("Telefone"));
    g.wGrupo(QStringLiteral("/enderDest"));
}

namespace NFeW_detail {

// The rows of a pick-up or delivery place; `p` is "F" or "G".
template <class Local>
void escreveLocal(TGerador& g, const char* tag, const QString& p, const Local& l, const NFeW::TMunicipioUF& m,
                  bool ajustarNro)
{
    // One template for two unrelated types that share the field names CNPJCPF, xLgr, nro, xCpl and
    // xBairro. The ids are put together from the letter, so "F" gives F01 to F09. The municipality
    // is a separate parameter because the two callers prepare it differently.
    const QString t = QLatin1String(tag);
    g.wGrupo(t, p + QStringLiteral("01"));
    g.wCampoCNPJCPF(p + QStringLiteral("02"), p + QStringLiteral("02a"), l.CNPJCPF, true, false);
    g.wCampo(tcStr, p + QStringLiteral("03"), QStringLiteral("xLgr"), 2, 60, 1, l.xLgr, QStringLiteral("Logradouro"));
    g.wCampo(tcStr, p + QStringLiteral("04"), QStringLiteral("nro"), 1, 60, 1, AjustarNumeroEndereco(ajustarNro, l.nro),
             QStringLiteral("Número"));
    g.wCampo(tcStr, p + QStringLiteral("05"), QStringLiteral("xCpl"), 1, 60, 0, l.xCpl, QStringLiteral("Complemento (Endereço)"));
    g.wCampo(tcStr, p + QStringLiteral("06"), QStringLiteral("xBairro"), 1, 60, 1, l.xBairro, QStringLiteral("Bairro"));
    escreveMunicipioUF(g, p + QStringLiteral("07"), p + QStringLiteral("08"), p + QStringLiteral("09"), m);
    g.wGrupo(u'/' + t);
}

}  // namespace NFeW_detail

// The street decides whether there is a pick-up place. The group has no country row, so the
// issuer's country tells whether the municipality counts as abroad.
void TNFeW::GerarGrupoRetirada()
{
    const TRetirada& r = NFe.Retirada;
    if (r.xLgr.trimmed().isEmpty())
        return;
    NFeW_detail::escreveLocal(Gerador, "retirada", QStringLiteral("F"), r,
                 NormalizarMunicipioUF(NFe.Emit.EnderEmit.cPais, r.cMun, r.xMun, r.UF), Opcoes.AjustarTagNro());
}

void TNFeW::GerarGrupoEntrega()
{
    const TEntrega& e = NFe.Entrega;
    if (e.xLgr.trimmed().isEmpty())
        return;
    // Copied field by field without NormalizarMunicipioUF, so the given values are written as they
    // are: no abroad replacement and no lookup of a missing code or name, even with
    // NormatizarMunicipios on.
    NFeW::TMunicipioUF m;
    m.cMun = e.cMun;
    m.xMun = e.xMun;
    m.UF = e.UF;
    NFeW_detail::escreveLocal(Gerador, "entrega", QStringLiteral("G"), e, m, Opcoes.AjustarTagNro());
}

// The people and companies allowed to fetch the XML, one group each with a CNPJ or a CPF. Beyond
// 10 an alert is added after the groups have been written.
void TNFeW::GerarGrupoAutXML()
{
    const TautXMLCollection& aut = NFe.autXML;
    for (int i = 0; i < aut.Count(); ++i) {
        Gerador.wGrupo(QStringLiteral("autXML"), QStringLiteral("G50"));
        Gerador.wCampoCNPJCPF(QStringLiteral("G51"), QStringLiteral("G52"), aut.Items(i).CNPJCPF, true, true);
        Gerador.wGrupo(QStringLiteral("/autXML"));
    }
    if (aut.Count() > 10)
        Gerador.wAlerta(QStringLiteral("G50"), QStringLiteral("autXML"), QString(), NFeW_detail::MaximoOcorrencias.arg(10));
}

// ==== Additional information, export, purchase and sugar cane

void TNFeW::GerarGrupoInfAdic()
{
    // The group exists when one of its parts does. Texts of blanks count as empty, while a
    // collection counts by its number of entries, so an entry with empty fields still opens the
    // group and shows up in the alerts.
    const TInfAdic& a = NFe.InfAdic;
    if (a.infAdFisco.trimmed().isEmpty() && a.infCpl.trimmed().isEmpty() && a.obsCont.Count() == 0
        && a.obsFisco.Count() == 0 && a.procRef.Count() == 0)
        return;
    TGerador& g = Gerador;
    g.wGrupo(QStringLiteral("infAdic"), QStringLiteral("Z01"));
    g.wCampo(tcStr, QStringLiteral("Z02"), QStringLiteral("infAdFisco"), 1, 2000, 0, a.infAdFisco,
             QStringLiteral("Informações adicionais de interesse do Fisco"));
    g.wCampo(tcStr, QStringLiteral("Z03"), QStringLiteral("infCpl"), 1, 5000, 0, a.infCpl,
             QStringLiteral("Informações complementares de interesse do contribuinte"));
    GerarGrupoObsCont();
    GerarGrupoObsFisco();
    GerarGrupoProcRef();
    g.wGrupo(QStringLiteral("/infAdic"));
}

namespace NFeW_detail {

// One observation; xCampo goes in the attribute as given (escaped), its checks on the
// trimmed text.
void escreveObservacao(TGerador& g, const char* tag, const char* idGrupo, const char* idCampo, const char* idTexto,
                       const QString& xCampo, const QString& xTexto)
{
    // xCampo is an attribute and so part of the group's opening text, which wCampo does not see.
    // That is why it is escaped by hand here and why its length and presence are checked here too:
    // a name of blanks raises NenhumValor, one of more than 20 characters TamanhoMaior.
    const QString t = QLatin1String(tag);
    g.wGrupo(t + QStringLiteral(" xCampo=\"") + EscaparTextoXML(xCampo) + u'"', QLatin1String(idGrupo));
    const QString aparado = xCampo.trimmed();
    if (aparado.size() > 20)
        g.wAlerta(QLatin1String(idCampo), QStringLiteral("xCampo"), DescCampo, TamanhoMaior);
    if (aparado.isEmpty())
        g.wAlerta(QLatin1String(idCampo), QStringLiteral("xCampo"), DescCampo, NenhumValor);
    g.wCampo(tcStr, QLatin1String(idTexto), QStringLiteral("xTexto"), 1, 60, 1, xTexto, QStringLiteral("Conteúdo do Campo"));
    g.wGrupo(u'/' + t);
}

}  // namespace NFeW_detail

// Observations by the issuer. The name is passed on with its blanks, so they reach the attribute,
// whereas GerarGrupoObsFisco trims it first.
void TNFeW::GerarGrupoObsCont()
{
    const TobsContCollection& obs = NFe.InfAdic.obsCont;
    if (obs.Count() > 10)
        Gerador.wAlerta(QStringLiteral("Z04"), QStringLiteral("obsCont"), QStringLiteral("Observações de interesse do contribuite"),
                        NFeW_detail::MaximoOcorrencias.arg(10));
    for (int i = 0; i < obs.Count(); ++i)
        NFeW_detail::escreveObservacao(Gerador, "obsCont", "Z04", "Z05", "Z06", obs.Items(i).xCampo, obs.Items(i).xTexto);
}

void TNFeW::GerarGrupoObsFisco()
{
    const TobsFiscoCollection& obs = NFe.InfAdic.obsFisco;
    if (obs.Count() > 10)
        Gerador.wAlerta(QStringLiteral("Z07"), QStringLiteral("obsFisco"), QStringLiteral("Observações de interesse do fisco"),
                        NFeW_detail::MaximoOcorrencias.arg(10));
    for (int i = 0; i < obs.Count(); ++i)
        NFeW_detail::escreveObservacao(Gerador, "obsFisco", "Z07", "Z08", "Z09", obs.Items(i).xCampo.trimmed(), obs.Items(i).xTexto);
}

// Legal or administrative processes the note refers to. Unlike the observation groups, no limit on
// their number is checked.
void TNFeW::GerarGrupoProcRef()
{
    const TprocRefCollection& procs = NFe.InfAdic.procRef;
    for (int i = 0; i < procs.Count(); ++i) {
        Gerador.wGrupo(QStringLiteral("procRef"), QStringLiteral("Z10"));
        Gerador.wCampo(tcStr, QStringLiteral("Z11"), QStringLiteral("nProc"), 1, 60, 1, procs.Items(i).nProc,
                       QStringLiteral("Identificador do processo ou ato concessório"));
        Gerador.wCampo(tcStr, QStringLiteral("Z12"), QStringLiteral("indProc"), 1, 1, 1,
                       IndicadorProcessoToStr(procs.Items(i).indProc), QStringLiteral("Indicador da origem do processo"));
        Gerador.wGrupo(QStringLiteral("/procRef"));
    }
}

void TNFeW::GerarGrupoExporta()
{
    // The place of boarding has other tag names from 3.10 on, and the model keeps a separate pair
    // of fields for each form: a value in UFembarq does not appear in a 4.00 note, nor UFSaidaPais
    // in a 2.00 one. Both forms use the ids ZA02 and ZA03.
    TGerador& g = Gerador;
    const TExporta& e = NFe.exporta;
    const QString descUF = QStringLiteral("Sigla da UF onde ocorrerá o embarque dos produtos");
    const QString descLocal = QStringLiteral("Local onde ocorrerá o embarque dos produtos");
    if (VersaoMinima(3.10)) {
        // Joining the two trimmed texts is a test for either being filled. One is enough to open
        // the group, and the other is then treated as a required row.
        if ((e.UFSaidaPais.trimmed() + e.xLocExporta.trimmed()).isEmpty())
            return;
        g.wGrupo(QStringLiteral("exporta"), QStringLiteral("ZA01"));
        g.wCampo(tcStr, QStringLiteral("ZA02"), QStringLiteral("UFSaidaPais"), 2, 2, 1, e.UFSaidaPais, descUF);
        // The goods leave through a Brazilian state: the abroad code is no place of boarding.
        if (!ValidarUFDFe(e.UFSaidaPais) || e.UFSaidaPais == UFExterior)
            g.wAlerta(QStringLiteral("ZA02"), QStringLiteral("UFSaidaPais"), descUF, NFeW_detail::ConteudoInvalido);
        g.wCampo(tcStr, QStringLiteral("ZA03"), QStringLiteral("xLocExporta"), 1, 60, 1, e.xLocExporta, descLocal);
        g.wCampo(tcStr, QStringLiteral("ZA04"), QStringLiteral("xLocDespacho"), 1, 60, 0, e.xLocDespacho,
                 QStringLiteral("Local de Despacho"));
    } else {
        if ((e.UFembarq.trimmed() + e.xLocEmbarq.trimmed()).isEmpty())
            return;
        g.wGrupo(QStringLiteral("exporta"), QStringLiteral("ZA01"));
        g.wCampo(tcStr, QStringLiteral("ZA02"), QStringLiteral("UFEmbarq"), 2, 2, 1, e.UFembarq, descUF);
        if (!ValidarUFDFe(e.UFembarq) || e.UFembarq == UFExterior)
            g.wAlerta(QStringLiteral("ZA02"), QStringLiteral("UFEmbarq"), descUF, NFeW_detail::ConteudoInvalido);
        g.wCampo(tcStr, QStringLiteral("ZA03"), QStringLiteral("xLocEmbarq"), 1, 60, 1, e.xLocEmbarq, descLocal);
    }
    g.wGrupo(QStringLiteral("/exporta"));
}

// The three references of a purchase are optional one by one, but the group is left out when none
// has more than blanks, so no empty compra tag is written.
void TNFeW::GerarGrupoCompra()
{
    const TCompra& c = NFe.compra;
    if ((c.xNEmp.trimmed() + c.xPed.trimmed() + c.xCont.trimmed()).isEmpty())
        return;
    TGerador& g = Gerador;
    g.wGrupo(QStringLiteral("compra"), QStringLiteral("ZB01"));
    g.wCampo(tcStr, QStringLiteral("ZB02"), QStringLiteral("xNEmp"), 1, 22, 0, c.xNEmp, QStringLiteral("Nota de Empenho"));
    g.wCampo(tcStr, QStringLiteral("ZB03"), QStringLiteral("xPed"), 1, 60, 0, c.xPed, QStringLiteral("Pedido"));
    g.wCampo(tcStr, QStringLiteral("ZB04"), QStringLiteral("xCont"), 1, 60, 0, c.xCont, QStringLiteral("Contrato"));
    g.wGrupo(QStringLiteral("/compra"));
}

void TNFeW::GerarGrupoCana()
{
    // The season, the reference month or an entry in one of the two lists opens the group; totals
    // on their own do not. Once it is open, the quantities and values are required rows, so zeros
    // are written too.
    const TCana& c = NFe.cana;
    if (c.safra.trimmed().isEmpty() && c.ref.trimmed().isEmpty() && c.fordia.Count() == 0 && c.deduc.Count() == 0)
        return;
    TGerador& g = Gerador;
    g.wGrupo(QStringLiteral("cana"), QStringLiteral("ZC01"));
    g.wCampo(tcStr, QStringLiteral("ZC02"), QStringLiteral("safra"), 4, 9, 0, c.safra, QStringLiteral("Identificação da safra"));
    g.wCampo(tcStr, QStringLiteral("ZC03"), QStringLiteral("ref"), 4, 9, 0, c.ref, QStringLiteral("Mês e ano de referência"));
    // The daily supplies stand between the reference and the quantities, and the deductions
    // between the quantities and the values, as the schema orders them. The totals are taken from
    // the model and not summed from these lists.
    GerarGrupoForDia();
    g.wCampo(tcDe10, QStringLiteral("ZC07"), QStringLiteral("qTotMes"), 1, 21, 1, c.qTotMes, QStringLiteral("Quantidade Total do Mês"));
    g.wCampo(tcDe10, QStringLiteral("ZC08"), QStringLiteral("qTotAnt"), 1, 21, 1, c.qTotAnt,
             QStringLiteral("Quantidade Total Anterior"));
    g.wCampo(tcDe10, QStringLiteral("ZC09"), QStringLiteral("qTotGer"), 1, 21, 1, c.qTotGer, QStringLiteral("Quantidade Total Geral"));
    GerarGrupoDeduc();
    g.wCampo(tcDe2, QStringLiteral("ZC13"), QStringLiteral("vFor"), 1, 15, 1, c.vFor, QStringLiteral("Valor dos Fornecimentos"));
    g.wCampo(tcDe2, QStringLiteral("ZC14"), QStringLiteral("vTotDed"), 1, 15, 1, c.vTotDed, QStringLiteral("Valor Total da Dedução"));
    g.wCampo(tcDe2, QStringLiteral("ZC15"), QStringLiteral("vLiqFor"), 1, 15, 1, c.vLiqFor,
             QStringLiteral("Valor Líquido dos Fornecimentos"));
    g.wGrupo(QStringLiteral("/cana"));
}

// A month has at most 31 days, hence the limit. It counts entries only: the day numbers are
// neither checked for range nor for repetition.
void TNFeW::GerarGrupoForDia()
{
    const TForDiaCollection& dias = NFe.cana.fordia;
    if (dias.Count() > 31)
        Gerador.wAlerta(QStringLiteral("ZC04"), QStringLiteral("forDia"), QStringLiteral("Grupo de Fornecimento diário de cana"),
                        NFeW_detail::MaximoOcorrencias.arg(31));
    for (int i = 0; i < dias.Count(); ++i) {
        // The day is an attribute, so it goes into the opening text: day 5 gives forDia dia="5".
        // Being a number, it needs no escaping.
        Gerador.wGrupo(QStringLiteral("forDia dia=\"") + QString::number(dias.Items(i).dia) + u'"', QStringLiteral("ZC04"));
        Gerador.wCampo(tcDe10, QStringLiteral("ZC06"), QStringLiteral("qtde"), 11, 21, 1, dias.Items(i).qtde,
                       QStringLiteral("Quantidade"));
        Gerador.wGrupo(QStringLiteral("/forDia"));
    }
}

// Taxes and contributions held back from the supplier, each with a description and a value. The
// entries are written in the order of the collection and are not compared with vTotDed.
void TNFeW::GerarGrupoDeduc()
{
    const TDeducCollection& deducoes = NFe.cana.deduc;
    if (deducoes.Count() > 10)
        Gerador.wAlerta(QStringLiteral("ZC10"), QStringLiteral("deduc"), QStringLiteral("Grupo de Deduções – Taxas e Contribuições"),
                        NFeW_detail::MaximoOcorrencias.arg(10));
    for (int i = 0; i < deducoes.Count(); ++i) {
        Gerador.wGrupo(QStringLiteral("deduc"), QStringLiteral("ZC10"));
        Gerador.wCampo(tcStr, QStringLiteral("ZC11"), QStringLiteral("xDed"), 1, 60, 1, deducoes.Items(i).xDed,
                       QStringLiteral("Descrição da Dedução"));
        Gerador.wCampo(tcDe2, QStringLiteral("ZC12"), QStringLiteral("vDed"), 1, 15, 1, deducoes.Items(i).vDed,
                       QStringLiteral("Valor da Dedução"));
        Gerador.wGrupo(QStringLiteral("/deduc"));
    }
}
