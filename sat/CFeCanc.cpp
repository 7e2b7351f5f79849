// The CF-e cancellation document: model, writer and reader.
#include "sat/CFeCanc.h"

#include "nfe/model/Auxiliar.h"
#include "sat/CFeComum.h"

namespace CFeCanc {

NFE_ASSIGN(TobsFiscoCollectionItem)

TDateTime TVistasEmissao::dEmi() const
{
    // The view is the stored value without its fraction, so 45000.75 reads as 45000 here and as
    // 0.75 in hEmi.
    return cfe_comum::Dia(dhEmi);
}

TDateTime TVistasEmissao::hEmi() const
{
    return cfe_comum::Hora(dhEmi);
}

void TVistasEmissao::SetdEmi(TDateTime v)
{
    // Replaces only the day and keeps the stored time: 45000.75 given day 45001 becomes 45001.75.
    // Any time of day inside v is dropped.
    dhEmi = cfe_comum::ComDia(dhEmi, v);
}

void TVistasEmissao::SethEmi(TDateTime v)
{
    // The mirror of SetdEmi: the stored day stays and only the fraction of v is used. The two
    // setters can therefore be called in either order.
    dhEmi = cfe_comum::ComHora(dhEmi, v);
}

void TInfCFe::Clear()
{
    versao = 0;
    ID.clear();
    chCanc.clear();
}

void Tide::Clear()
{
    cUF = 0;
    modelo = 0;
    nserieSAT = 0;
    numeroCaixa = 0;
    CNPJ.clear();
    signAC.clear();
    // The remaining fields are the per-document ones, reset in one place so that the full and the
    // session clear cannot drift apart.
    ClearSessao();
}

void Tide::ClearSessao()
{
    // Only what changes from one document to the next is reset. State code, model, SAT serial,
    // till, CNPJ and signAC survive, so the next request can reuse them.
    cNF = 0;
    nCFe = 0;
    cDV = 0;
    dhEmi = TDateTime();
    assinaturaQRCODE.clear();
}

void TEmit::Clear()
{
    CNPJ.clear();
    xNome.clear();
    xFant.clear();
    IE.clear();
    IM.clear();
    EnderEmit.Clear();
}

}  // namespace CFeCanc


// ---------------------------------------------------------------------------------------------

TCFeCanc::TCFeCanc()
{
    Clear();
}

void TCFeCanc::Clear()
{
    infCFe.Clear();
    ide.Clear();
    Emit.Clear();
    // ide.ClearSessao runs a second time through this call, which does no harm. The call is still
    // needed for the stored XML, the file name, buyer, total, observations and signature.
    ClearSessao();
}

// Prepares the object for another document while keeping infCFe, the issuer and the lasting part
// of ide. Dropping FXMLOriginal matters: while it holds bytes, AsXMLString returns them instead of
// generating from the model.
void TCFeCanc::ClearSessao()
{
    FXMLOriginal.clear();
    NomeArquivo.clear();
    ide.ClearSessao();
    Dest.Clear();
    Total.Clear();
    InfAdic.Clear();
    signature.Clear();
}

QByteArray TCFeCanc::GerarXML(bool ApenasTagsAplicacao)
{
    // The writer lives only for this call and works on this object through a pointer. The four
    // layout options are copied in; the writer's own Opcoes keep their defaults.
    TCFeCancW w(this);
    w.Gerador.Opcoes.RetirarAcentos = RetirarAcentos;
    w.Gerador.Opcoes.RetirarEspacos = RetirarEspacos;
    w.Gerador.Opcoes.IdentarXML = IdentarXML;
    w.Gerador.Opcoes.TamanhoIdentacao = TamanhoIdentacao;
    w.GerarXml(ApenasTagsAplicacao);
    // Copied out before the writer is destroyed. GerarXml's boolean is not used here, so callers
    // learn of problems through Alertas().
    FAlertas = w.Gerador.ListaDeAlertas;
    // The text declares UTF-8: its bytes are UTF-8.
    FXMLOriginal = w.Gerador.ArquivoFormatoXML.toUtf8();
    return FXMLOriginal;
}

void TCFeCanc::LerTexto(const QString& texto)
{
    // LerXml starts by clearing the model, FXMLOriginal included. SetXMLString therefore stores
    // the original bytes after this call; storing them before would lose them.
    TCFeCancR r(this);
    r.Leitor.Arquivo = texto;
    r.LerXml();
}

// ---------------------------------------------------------------------------------------------

TCFeCancW::TCFeCancW(TCFeCanc* AOwner) : CFeCanc(AOwner)
{
    Gerador.IgnorarTagNivel = QStringLiteral("|?xml version|CFe xmlns|infCFe versao|obsCont|obsFisco|");
}

QString TCFeCancW::ObterNomeArquivo() const
{
    return ApenasDigitos(CFeCanc->infCFe.ID) + QStringLiteral("-can-cfe.xml");
}

bool TCFeCancW::GerarXml(bool ApenasTagsAplicacao)
{
    // The application's form carries chCanc, CNPJ, signAC and numeroCaixa, with emit and total as
    // empty groups. Everything guarded by completo belongs to the full document only.
    const bool completo = !ApenasTagsAplicacao;
    const TCFeCanc& c = *CFeCanc;
    TGerador& g = Gerador;
    g.LayoutArquivoTXT.clear();
    g.ArquivoFormatoXML = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    if (g.Opcoes.IdentarXML) g.ArquivoFormatoXML += QStringLiteral("\r\n");
    g.ArquivoFormatoTXT.clear();
    g.wGrupo(QStringLiteral("CFeCanc"));

    QString abertura = QStringLiteral("infCFe");
    // The version is written with two decimals and a point whatever the locale, so 0.07 gives
    // "0.07" and 0.1 gives "0.10".
    if (completo)
        abertura += QStringLiteral(" versao=\"%1\"  Id=\"%2\" ").arg(QString::number(c.infCFe.versao, 'f', 2), c.infCFe.ID);
    abertura += QStringLiteral(" chCanc=\"%1\"").arg(c.infCFe.chCanc);
    g.wGrupo(abertura, QStringLiteral("A01"));
    // These come from infCFe's own date-time, while B07 and B08 below come from ide's. Setting one
    // does not change the other.
    if (completo) {
        g.wCampo(tcDatCFe, QStringLiteral("A07"), QStringLiteral("dEmi"), 8, 8, 0, c.infCFe.dEmi(), QStringLiteral("Data de emissão"));
        g.wCampo(tcHorCFe, QStringLiteral("A08"), QStringLiteral("hEmi"), 6, 6, 0, c.infCFe.hEmi(), QStringLiteral("Hora de emissão"));
    }

    // ide
    const CFeCanc::Tide& ide = c.ide;
    g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    if (completo) {
        const QString descUF = QStringLiteral("Código do UF (Unidade da Federação)");
        g.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, ide.cUF, descUF);
        // The alert does not stop the writing: cUF is already in the text, and the problem shows
        // only in the alert list and the false result.
        if (!ValidarCodigoUF(ide.cUF))
            g.wAlerta(QStringLiteral("B02"), QStringLiteral("cUF"), descUF, QStringLiteral("Conteúdo inválido"));
        g.wCampo(tcStr, QStringLiteral("B03"), QStringLiteral("cNF"), 6, 6, 1, IntToStrZero(ide.cNF, 6),
                 QStringLiteral("Número da Nota Fiscal Eletrônica"));
        g.wCampo(tcInt, QStringLiteral("B04"), QStringLiteral("mod"), 2, 2, 1, ide.modelo, QStringLiteral("Modelo"));
        g.wCampo(tcInt, QStringLiteral("B05"), QStringLiteral("nserieSAT"), 9, 9, 1, ide.nserieSAT,
                 QStringLiteral("Série do Documento Fiscal"));
        g.wCampo(tcInt, QStringLiteral("B06"), QStringLiteral("nCFe"), 6, 6, 1, IntToStrZero(ide.nCFe, 6),
                 QStringLiteral("Número do Cupom Fiscal Eletronico"));
        g.wCampo(tcDatCFe, QStringLiteral("B07"), QStringLiteral("dEmi"), 8, 8, 1, ide.dEmi(), QStringLiteral("Data de emissão"));
        g.wCampo(tcHorCFe, QStringLiteral("B08"), QStringLiteral("hEmi"), 6, 6, 0, ide.hEmi(), QStringLiteral("Hora de emissão"));
        g.wCampo(tcInt, QStringLiteral("B09"), QStringLiteral("cDV"), 1, 1, 1, ide.cDV, QStringLiteral("Digito Verificador"));
    }
    g.wCampoCNPJCPF(QStringLiteral("B10"), QStringLiteral("B10"), ide.CNPJ, true, true);
    g.wCampo(tcStr, QStringLiteral("B11"), QStringLiteral("signAC"), 344, 344, 1, ide.signAC,
             QStringLiteral("Assinatura do Aplicativo Comercial"));
    // Kept apart from the block above so that the fields stay in B10 to B13 order: this one falls
    // between signAC and numeroCaixa, which both forms write.
    if (completo)
        g.wCampo(tcStr, QStringLiteral("B12"), QStringLiteral("assinaturaQRCODE"), 441, 441, 1, ide.assinaturaQRCODE,
                 QStringLiteral("Assinatura Digital para uso em QRCODE"));
    g.wCampo(tcInt, QStringLiteral("B13"), QStringLiteral("numeroCaixa"), 3, 3, 1, ide.numeroCaixa,
             QStringLiteral("Número do Caixa ao qual o SAT está conectado"));
    g.wGrupo(QStringLiteral("/ide"));

    // emit: an empty group in the application's form
    const CFeCanc::TEmit& e = c.Emit;
    g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    if (completo) {
        g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02"), e.CNPJ, true, true);
        g.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("xNome"), 1, 60, 1, e.xNome, QStringLiteral("Razão Social ou Nome"));
        g.wCampo(tcStr, QStringLiteral("C04"), QStringLiteral("xFant"), 1, 60, 0, e.xFant, QStringLiteral("Razão Social ou Nome"));
        const CFeCanc::TenderEmit& a = e.EnderEmit;
        g.wGrupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
        g.wCampo(tcStr, QStringLiteral("C06"), QStringLiteral("xLgr"), 2, 60, 1, a.xLgr, QStringLiteral("Logradouro"));
        // The number passes through the adjustment chosen by AjustarTagNro, which is on unless a
        // caller using the writer directly turns it off.
        g.wCampo(tcStr, QStringLiteral("C07"), QStringLiteral("nro"), 1, 60, 1, AjustarNumeroEndereco(Opcoes.AjustarTagNro, a.nro),
                 QStringLiteral("Número"));
        g.wCampo(tcStr, QStringLiteral("C08"), QStringLiteral("xCpl"), 1, 60, 0, a.xCpl, QStringLiteral("Complemento (Endereço)"));
        g.wCampo(tcStr, QStringLiteral("C09"), QStringLiteral("xBairro"), 2, 60, 1, a.xBairro, QStringLiteral("Bairro"));
        g.wCampo(tcStr, QStringLiteral("C10"), QStringLiteral("xMun"), 2, 60, 1, a.xMun, QStringLiteral("Nome do Município"));
        g.wCampo(tcInt, QStringLiteral("C11"), QStringLiteral("CEP"), 8, 8, 1, a.CEP, QStringLiteral("CEP"));
        g.wGrupo(QStringLiteral("/enderEmit"));
        g.wCampo(tcStr, QStringLiteral("C12"), QStringLiteral("IE"), 12, 12, 1, ApenasDigitos(e.IE), QStringLiteral("Inscrição Estadual"));
        g.wCampo(tcStr, QStringLiteral("C13"), QStringLiteral("IM"), 1, 15, 0, e.IM, QStringLiteral("Inscrição Municipal"));
    }
    g.wGrupo(QStringLiteral("/emit"));

    // dest: the buyer only in the full form, or in the application's form of layouts before 0.07
    g.wGrupo(QStringLiteral("dest"), QStringLiteral("E01"));
    // The small margin keeps a version of 0.07 with rounding noise from counting as older: 0.06
    // passes the test, 0.07 does not. An unset version is 0 and so counts as an old layout, which
    // writes the buyer.
    if (completo || c.infCFe.versao < 0.07 - 1e-9)
        g.wCampoCNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), c.Dest.CNPJCPF, false, true);
    g.wGrupo(QStringLiteral("/dest"));

    g.wGrupo(QStringLiteral("total"), QStringLiteral("W01"));
    if (completo)
        g.wCampo(tcDe2, QStringLiteral("W11"), QStringLiteral("vCFe"), 1, 15, 1, c.Total.vCFe, QStringLiteral("Valor Total do CF-e"));
    g.wGrupo(QStringLiteral("/total"));

    const CFeCanc::TobsFiscoCollection& obs = c.InfAdic.obsFisco;
    // With no observations the group is left out altogether. With some, the application's form
    // writes infAdic empty, since the items belong to the full form.
    if (obs.Count() > 0) {
        g.wGrupo(QStringLiteral("infAdic"), QStringLiteral("Z01"));
        if (completo) {
            // Layout 0.08 renumbered these fields, so the identifiers follow the version: 0.07
            // uses Z03 to Z05 and 0.08 uses ZA01 to ZA03. The margin again absorbs rounding.
            const bool novo = c.infCFe.versao >= 0.08 - 1e-9;
            const QString id1 = novo ? QStringLiteral("ZA01") : QStringLiteral("Z03");
            const QString id2 = novo ? QStringLiteral("ZA02") : QStringLiteral("Z04");
            const QString id3 = novo ? QStringLiteral("ZA03") : QStringLiteral("Z05");
            // Too many items raise one alert but none is cut: eleven observations still produce
            // eleven groups.
            if (obs.Count() > 10)
                g.wAlerta(id1, QStringLiteral("obsFisco"), QStringLiteral("Observações de interesse do fisco"),
                          QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"));
            for (int i = 0; i < obs.Count(); ++i) {
                const CFeCanc::TobsFiscoCollectionItem& o = obs.Items(i);
                // The trimmed name serves the attribute and both checks below, so a name of blanks
                // counts as empty. The model keeps its own text unchanged.
                const QString campo = o.xCampo.trimmed();
                // The name is placed directly inside the tag's opening, so it must be escaped
                // here. The length check uses the unescaped name, where an ampersand counts as one
                // character.
                g.wGrupo(QStringLiteral("obsFisco xCampo=\"%1\"").arg(EscaparTextoXML(campo)), id2);
                if (campo.size() > 20)
                    g.wAlerta(id2, QStringLiteral("xCampo"), QStringLiteral("Identificação do Campo"),
                              QStringLiteral("Tamanho maior que o máximo permitido"));
                if (campo.isEmpty())
                    g.wAlerta(id2, QStringLiteral("xCampo"), QStringLiteral("Identificação do Campo"),
                              QStringLiteral("Nenhum valor informado"));
                g.wCampo(tcStr, id3, QStringLiteral("xTexto"), 1, 60, 1, o.xTexto, QStringLiteral("Conteúdo do Campo"));
                g.wGrupo(QStringLiteral("/obsFisco"));
            }
        }
        g.wGrupo(QStringLiteral("/infAdic"));
    }
    g.wGrupo(QStringLiteral("/infCFe"));

    // The signature goes after infCFe is closed and inside CFeCanc, as its sibling. It is passed
    // through the pointer because c is const and the call changes the signature's URI and prefix.
    cfe_comum::GerarAssinatura(g, CFeCanc->signature, Opcoes.GerarTagAssinatura, c.infCFe.ID);
    g.wGrupo(QStringLiteral("/CFeCanc"));
    // False means at least one alert; the text has been built to its end either way.
    return g.ListaDeAlertas.isEmpty();
}

// ---------------------------------------------------------------------------------------------

TCFeCancR::TCFeCancR(TCFeCanc* AOwner) : CFeCanc(AOwner) {}

bool TCFeCancR::LerXml()
{
    TLeitor& l = Leitor;
    TCFeCanc& c = *CFeCanc;
    // Groups missing from the text must read as blank, and observations are appended below, so
    // without this a second load would add to the first one's items.
    c.Clear();
    // These helpers read from the group last selected by rExtrai, so each must be called after the
    // extraction it depends on.
    const auto texto = [&l](const char* tag) { return l.rCampo(tcStr, QString::fromLatin1(tag)).AsString(); };
    const auto inteiro = [&l](const char* tag) { return int(l.rCampo(tcInt, QString::fromLatin1(tag)).AsInteger()); };
    const auto data = [&l](const char* tag) { return l.rCampo(tcDatCFe, QString::fromLatin1(tag)).AsDateTime(); };
    const auto hora = [&l](const char* tag) { return l.rCampo(tcHorCFe, QString::fromLatin1(tag)).AsDateTime(); };

    if (!l.rExtrai(1, QStringLiteral("infCFe")).isEmpty()) {
        // Upper-casing first lets one removal catch "CFe", "cfe" and "CFE", leaving the key
        // without its prefix.
        c.infCFe.ID = l.rAtributo(QStringLiteral("Id="), QStringLiteral("infCFe")).toUpper().remove(QLatin1String("CFE"));
        bool ok = false;
        // The conversion expects a decimal point: "0.07" is read, while "0,07" or a missing
        // attribute gives 0.
        const double v = l.rAtributo(QStringLiteral("versao=")).trimmed().toDouble(&ok);
        c.infCFe.versao = ok ? v : 0;
        c.infCFe.chCanc = l.rAtributo(QStringLiteral("chCanc="));
        // Each setter replaces one half of the same stored value: day 45000 and time 0.5 end as
        // 45000.5.
        c.infCFe.SetdEmi(data("dEmi"));
        c.infCFe.SethEmi(hora("hEmi"));
    }
    if (!l.rExtrai(1, QStringLiteral("ide")).isEmpty()) {
        CFeCanc::Tide& ide = c.ide;
        ide.cUF = inteiro("cUF");
        ide.cNF = inteiro("cNF");
        ide.modelo = inteiro("mod");
        ide.nserieSAT = inteiro("nserieSAT");
        ide.nCFe = inteiro("nCFe");
        ide.SetdEmi(data("dEmi"));
        ide.SethEmi(hora("hEmi"));
        ide.cDV = inteiro("cDV");
        ide.CNPJ = l.rCampo(tcEsp, QStringLiteral("CNPJ")).AsString();
        ide.signAC = texto("signAC");
        ide.assinaturaQRCODE = texto("assinaturaQRCODE");
        ide.numeroCaixa = inteiro("numeroCaixa");
    }
    if (!l.rExtrai(1, QStringLiteral("emit")).isEmpty()) {
        CFeCanc::TEmit& e = c.Emit;
        e.CNPJ = l.rCampoCNPJCPF();
        e.xNome = texto("xNome");
        e.xFant = texto("xFant");
        e.IE = texto("IE");
        e.IM = texto("IM");
        // IE and IM are read before this, though the writer puts them after the address, because
        // extracting enderEmit moves the reader into the inner group.
        if (!l.rExtrai(2, QStringLiteral("enderEmit")).isEmpty()) {
            CFeCanc::TenderEmit& a = e.EnderEmit;
            a.xLgr = texto("xLgr");
            a.nro = texto("nro");
            a.xCpl = texto("xCpl");
            a.xBairro = texto("xBairro");
            a.xMun = texto("xMun");
            a.CEP = inteiro("CEP");
        }
    }
    if (!l.rExtrai(1, QStringLiteral("dest")).isEmpty()) c.Dest.CNPJCPF = l.rCampoCNPJCPF();
    if (!l.rExtrai(1, QStringLiteral("total")).isEmpty()) c.Total.vCFe = l.rCampo(tcDe2, QStringLiteral("vCFe")).AsMoney();
    if (!l.rExtrai(1, QStringLiteral("infAdic")).isEmpty()) {
        // Occurrences count from 1 and the loop ends at the first one not found. The writer's
        // limit of ten is not applied when reading.
        for (int n = 1; !l.rExtrai(2, QStringLiteral("obsFisco"), QString(), n).isEmpty(); ++n) {
            CFeCanc::TobsFiscoCollectionItem& o = c.InfAdic.obsFisco.Add();
            o.xCampo = l.rAtributo(QStringLiteral("xCampo"));
            o.xTexto = texto("xTexto");
        }
    }
    // The signature lies outside the groups read above, so the search scope goes back to the whole
    // text before its fields are read.
    l.Grupo = l.Arquivo;
    TSignature& s = c.signature;
    s.URI = l.rAtributo(QStringLiteral("Reference URI="));
    s.DigestValue = texto("DigestValue");
    s.SignatureValue = texto("SignatureValue");
    s.X509Certificate = texto("X509Certificate");
    // Success is reported whatever was found; absent groups simply add nothing to the model.
    return true;
}
