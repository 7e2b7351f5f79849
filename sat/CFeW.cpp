// The CF-e XML writer: the document frame and every group outside the items.
#include "sat/CFeW.h"

#include "nfe/model/Auxiliar.h"
#include "sat/CFeComum.h"
#include "sat/CFe.h"

namespace CFeW_detail {

const QString ConteudoInvalido = QStringLiteral("Conteúdo inválido");
const QString NenhumValor = QStringLiteral("Nenhum valor informado");
const QString TamanhoMaior = QStringLiteral("Tamanho maior que o máximo permitido");

// Always two decimals and a point, whatever the system locale: 0.1 gives "0.10".
QString Versao(double v)
{
    return QString::number(v, 'f', 2);
}

}  // namespace CFeW_detail

using namespace CFe;
using namespace CFeW_detail;

// The entries stand between bars and match how the tags are opened below. "infCFe versao" fits
// both forms of that tag, because the short one starts with versaoDadosEnt.
TCFeW::TCFeW(TCFe* AOwner) : CFe(AOwner)
{
    Gerador.IgnorarTagNivel = QStringLiteral("|?xml version|CFe xmlns|infCFe versao|obsCont|obsFisco|");
}

// Only the digits of the ID are used, so "CFe3518" and "3518" give the same name, 3518-cfe.xml. An
// empty ID leaves just "-cfe.xml".
QString TCFeW::ObterNomeArquivo() const
{
    return ApenasDigitos(CFe->infCFe.ID) + QStringLiteral("-cfe.xml");
}

// The groups are written in the order of the calls, which is the order of the document, so moving
// a call moves its group in the XML. The return value only says whether the alert list is empty;
// the text is built to the end either way.
bool TCFeW::GerarXml(bool ApenasTagsAplicacao)
{
    // Stored before any group is written, because the group methods take no argument for it and
    // ask Completo() which fields to write.
    FApenasTagsAplicacao = ApenasTagsAplicacao;
    // A second call starts from an empty text instead of adding to the former one. The room is
    // reserved after the clearing: for 3 items it is 4096 + 1536 = 5632 characters.
    Gerador.ArquivoFormatoXML.clear();
    // Some five hundred characters an item: the text is not copied over as it grows.
    Gerador.ArquivoFormatoXML.reserve(4096 + 512 * qsizetype(CFe->Det.Count()));
    Gerador.ArquivoFormatoTXT.clear();
    // This group stays open until the end. infCFe is opened by GerarInfCFe but closed here, after
    // the additional information, so that the signature lands between /infCFe and /CFe.
    Gerador.wGrupo(QStringLiteral("CFe"));
    GerarInfCFe();
    GerarIde();
    GerarEmit();
    GerarDest();
    GerarEntrega();
    for (int i = 0; i < CFe->Det.Count(); ++i) GerarDet(CFe->Det.Items(i));
    // The alert does not shorten the document: with 501 items all 501 are written, and 500 raise
    // nothing.
    if (CFe->Det.Count() > 500)
        Gerador.wAlerta(QStringLiteral("H02"), QStringLiteral("nItem"), QStringLiteral("Numero do item"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 500"));
    GerarTotal();
    GerarPagto();
    GerarInfAdic();
    Gerador.wGrupo(QStringLiteral("/infCFe"));
    GerarAssinatura();
    Gerador.wGrupo(QStringLiteral("/CFe"));
    return Gerador.ListaDeAlertas.isEmpty();
}

// Builds the opening tag with its attributes as one text. In the full form the order is versao,
// versaoDadosEnt, versaoSB, Id; the application's form has versaoDadosEnt alone. The group is left
// open for GerarXml to close.
void TCFeW::GerarInfCFe()
{
    const TInfCFe& i = CFe->infCFe;
    QString grupo = QStringLiteral("infCFe");
    if (Completo()) grupo += QStringLiteral(" versao=\"%1\"").arg(Versao(i.versao));
    grupo += QStringLiteral(" versaoDadosEnt=\"%1\"").arg(Versao(i.versaoDadosEnt));
    // Both values go into one arg call, which fills the markers in a single pass, so a percent
    // sign in the ID can't be taken for a marker. A versaoSB of 101 is written as 000101.
    if (Completo())
        grupo += QStringLiteral(" versaoSB=\"%1\" Id=\"%2\"").arg(IntToStrZero(i.versaoSB, 6), i.ID);
    Gerador.wGrupo(grupo, QStringLiteral("A01"));
}

// Three fields go out in both forms: the CNPJ, signAC and numeroCaixa. The rest stands under
// Completo(). In the wCampo calls the two numbers after the tag are the least and greatest length.
void TCFeW::GerarIde()
{
    const Tide& ide = CFe->ide;
    TGerador& g = Gerador;
    g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    if (Completo()) {
        const QString descUF = QStringLiteral("Código do UF (Unidade da Federação)");
        g.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 0, ide.cUF, descUF);
        // The field has already been written at this point; a code that fails the check adds an
        // alert and does not remove it.
        if (!ValidarCodigoUF(ide.cUF)) g.wAlerta(QStringLiteral("B02"), QStringLiteral("cUF"), descUF, ConteudoInvalido);
        g.wCampo(tcInt, QStringLiteral("B03"), QStringLiteral("cNF"), 6, 6, 0, ide.cNF, QStringLiteral("Número da Nota Fiscal Eletrônica"));
        g.wCampo(tcInt, QStringLiteral("B04"), QStringLiteral("mod"), 2, 2, 0, ide.modelo, QStringLiteral("Modelo"));
        g.wCampo(tcInt, QStringLiteral("B05"), QStringLiteral("nserieSAT"), 9, 9, 0, ide.nserieSAT, QStringLiteral("Série do Documento Fiscal"));
        g.wCampo(tcInt, QStringLiteral("B06"), QStringLiteral("nCFe"), 6, 6, 0, ide.nCFe, QStringLiteral("Número do Cupom Fiscal Eletronico"));
        g.wCampo(tcDatCFe, QStringLiteral("B07"), QStringLiteral("dEmi"), 8, 8, 0, ide.dEmi(), QStringLiteral("Data de emissão"));
        g.wCampo(tcHorCFe, QStringLiteral("B08"), QStringLiteral("hEmi"), 6, 6, 0, ide.hEmi(), QStringLiteral("Hora de emissão"));
        g.wCampo(tcInt, QStringLiteral("B09"), QStringLiteral("cDV"), 1, 1, 0, ide.cDV, QStringLiteral("Digito Verificador"));
        g.wCampo(tcStr, QStringLiteral("B10"), QStringLiteral("tpAmb"), 1, 1, 0, TipoAmbienteToStr(ide.tpAmb),
                 QStringLiteral("Identificação do Ambiente"));
    }
    // Both identifiers are B11 because this field has a single one. The recipient's call passes
    // two, E02 and E03.
    g.wCampoCNPJCPF(QStringLiteral("B11"), QStringLiteral("B11"), ide.CNPJ, true, true);
    g.wCampo(tcStr, QStringLiteral("B12"), QStringLiteral("signAC"), 1, 344, 1, ide.signAC, QStringLiteral("Assinatura do Aplicativo Comercial"));
    if (Completo())
        g.wCampo(tcStr, QStringLiteral("B13"), QStringLiteral("assinaturaQRCODE"), 344, 344, 0, ide.assinaturaQRCODE,
                 QStringLiteral("Assinatura Digital para uso em QRCODE"));
    g.wCampo(tcInt, QStringLiteral("B14"), QStringLiteral("numeroCaixa"), 3, 3, 1, ide.numeroCaixa,
             QStringLiteral("Número do Caixa ao qual o SAT está conectado"));
    g.wGrupo(QStringLiteral("/ide"));
}

// The application's form carries the issuer's CNPJ, the registrations and the ISSQN settings.
// Name, address and cRegTrib are for the full document.
void TCFeW::GerarEmit()
{
    const TEmit& e = CFe->Emit;
    TGerador& g = Gerador;
    g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02"), e.CNPJ, true, true);
    if (Completo()) {
        g.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("xNome"), 1, 60, 0, e.xNome, QStringLiteral("Razão Social ou Nome"));
        g.wCampo(tcStr, QStringLiteral("C04"), QStringLiteral("xFant"), 1, 60, 0, e.xFant, QStringLiteral("Razão Social ou Nome"));
        const TenderEmit& a = e.EnderEmit;
        g.wGrupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
        g.wCampo(tcStr, QStringLiteral("C06"), QStringLiteral("xLgr"), 2, 60, 0, a.xLgr, QStringLiteral("Logradouro"));
        // The street number passes through AjustarNumeroEndereco under the AjustarTagNro option,
        // here and in GerarEntrega, so both addresses follow one setting.
        g.wCampo(tcStr, QStringLiteral("C07"), QStringLiteral("nro"), 1, 60, 0, AjustarNumeroEndereco(Opcoes.AjustarTagNro, a.nro),
                 QStringLiteral("Número"));
        g.wCampo(tcStr, QStringLiteral("C08"), QStringLiteral("xCpl"), 1, 60, 0, a.xCpl, QStringLiteral("Complemento (Endereço)"));
        g.wCampo(tcStr, QStringLiteral("C09"), QStringLiteral("xBairro"), 2, 60, 0, a.xBairro, QStringLiteral("Bairro"));
        g.wCampo(tcStr, QStringLiteral("C10"), QStringLiteral("xMun"), 2, 60, 0, a.xMun, QStringLiteral("Nome do Município"));
        g.wCampo(tcInt, QStringLiteral("C11"), QStringLiteral("CEP"), 8, 8, 0, a.CEP, QStringLiteral("CEP"));
        g.wGrupo(QStringLiteral("/enderEmit"));
    }
    // The digits filled with blanks to 12 for the size check; the builder's filter trims them.
    QString ie = ApenasDigitos(e.IE).trimmed();
    // Blanks are added on the right only: "123.456" becomes "123456" and six blanks. Twelve digits
    // or more stay as they are, and an empty registration becomes twelve blanks.
    if (ie.size() < 12) ie = ie.leftJustified(12, u' ');
    g.wCampo(tcStrOrig, QStringLiteral("C12"), QStringLiteral("IE"), 2, 14, 1, ie, QStringLiteral("Inscrição Estadual"));
    // A blank municipal registration holds back both IM and cRegTribISSQN, even when that regime
    // is set in the model.
    const bool temIM = !e.IM.trimmed().isEmpty();
    if (temIM) g.wCampo(tcStr, QStringLiteral("C13"), QStringLiteral("IM"), 1, 15, 1, e.IM, QStringLiteral("Inscrição Municipal"));
    if (Completo())
        g.wCampo(tcInt, QStringLiteral("C14"), QStringLiteral("cRegTrib"), 1, 1, 1, RegTribToStr(e.cRegTrib),
                 QStringLiteral("Código de Regime Tributário"));
    // Needs the municipal registration and a chosen regime, but not the full form, so the
    // application's document can carry it as well.
    if (temIM && e.cRegTribISSQN != RTISSNenhum)
        g.wCampo(tcInt, QStringLiteral("C15"), QStringLiteral("cRegTribISSQN"), 1, 1, 1, RegTribISSQNToStr(e.cRegTribISSQN),
                 QStringLiteral("Regime Especial de Tributação do ISSQN"));
    g.wCampo(tcStr, QStringLiteral("C16"), QStringLiteral("indRatISSQN"), 1, 1, 1, indRatISSQNToStr(e.indRatISSQN),
             QStringLiteral("Indicador de rateio do Desconto sobre subtotal entre itens sujeitos à tributação pelo ISSQN."));
    g.wGrupo(QStringLiteral("/emit"));
}

// There is no test for an empty recipient: the group is opened and closed even when neither number
// nor name is filled in. GerarEntrega, by contrast, skips its group.
void TCFeW::GerarDest()
{
    const TDest& d = CFe->Dest;
    Gerador.wGrupo(QStringLiteral("dest"), QStringLiteral("E01"));
    Gerador.wCampoCNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), d.CNPJCPF, false, true);
    Gerador.wCampo(tcStr, QStringLiteral("E04"), QStringLiteral("xNome"), 1, 60, 0, d.xNome, QStringLiteral("Razão Social ou Nome"));
    Gerador.wGrupo(QStringLiteral("/dest"));
}

void TCFeW::GerarEntrega()
{
    const TEntrega& e = CFe->Entrega;
    // An empty address writes nothing at all, not even the group, and so raises no alert for its
    // missing fields or its UF.
    if (e.Vazio()) return;
    TGerador& g = Gerador;
    g.wGrupo(QStringLiteral("entrega"), QStringLiteral("G01"));
    g.wCampo(tcStr, QStringLiteral("G02"), QStringLiteral("xLgr"), 2, 60, 1, e.xLgr, QStringLiteral("Logradouro"));
    g.wCampo(tcStr, QStringLiteral("G03"), QStringLiteral("nro"), 1, 60, 1, AjustarNumeroEndereco(Opcoes.AjustarTagNro, e.nro),
             QStringLiteral("Número"));
    g.wCampo(tcStr, QStringLiteral("G04"), QStringLiteral("xCpl"), 1, 60, 0, e.xCpl, QStringLiteral("Complemento (Endereço)"));
    g.wCampo(tcStr, QStringLiteral("G05"), QStringLiteral("xBairro"), 1, 60, 1, e.xBairro, QStringLiteral("Bairro"));
    g.wCampo(tcStr, QStringLiteral("G06"), QStringLiteral("xMun"), 2, 60, 1, e.xMun, QStringLiteral("Nome do Município"));
    g.wCampo(tcStr, QStringLiteral("G07"), QStringLiteral("UF"), 2, 2, 1, e.UF, QStringLiteral("Sigla da UF"));
    // As with cUF, the field is already written and the alert comes on top.
    if (!ValidarUFDFe(e.UF)) g.wAlerta(QStringLiteral("G07"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"), ConteudoInvalido);
    g.wGrupo(QStringLiteral("/entrega"));
}

// Most of this group is for the full document. The application's form gets just DescAcrEntr, when
// it has an amount, and vCFeLei12741.
void TCFeW::GerarTotal()
{
    const TTotal& t = CFe->Total;
    TGerador& g = Gerador;
    g.wGrupo(QStringLiteral("total"), QStringLiteral("W01"));
    const TICMSTot& i = t.ICMSTot;
    const Money zero;
    // Stops at the first amount above zero. Zero and negative amounts do not count, so a group
    // that has nothing else is left out.
    const auto algum = [&](std::initializer_list<Money> v) {
        for (const Money& m : v)
            if (m > zero) return true;
        return false;
    };
    // One positive amount is enough to open the group, and then all eight are handed to the
    // builder. With vProd at 10.00 and the others at zero, the zeros are passed on as well.
    if (Completo() && algum({i.vICMS, i.vProd, i.vDesc, i.vPIS, i.vCOFINS, i.vPISST, i.vCOFINSST, i.vOutro})) {
        g.wGrupo(QStringLiteral("ICMSTot"), QStringLiteral("W02"));
        g.wCampo(tcDe2, QStringLiteral("W03"), QStringLiteral("vICMS"), 3, 15, 1, i.vICMS, QStringLiteral("Valor do ICMS"));
        g.wCampo(tcDe2, QStringLiteral("W04"), QStringLiteral("vProd"), 3, 15, 1, i.vProd, QStringLiteral("Valor Total Bruto dos Produtos ou Serviços"));
        g.wCampo(tcDe2, QStringLiteral("W05"), QStringLiteral("vDesc"), 3, 15, 1, i.vDesc, QStringLiteral("Valor do desconto"));
        g.wCampo(tcDe2, QStringLiteral("W06"), QStringLiteral("vPIS"), 3, 15, 1, i.vPIS, QStringLiteral("Valor do PIS"));
        g.wCampo(tcDe2, QStringLiteral("W07"), QStringLiteral("vCOFINS"), 3, 15, 1, i.vCOFINS, QStringLiteral("Valor do COFINS"));
        g.wCampo(tcDe2, QStringLiteral("W08"), QStringLiteral("vPISST"), 3, 15, 1, i.vPISST, QStringLiteral("Valor do PIS ST"));
        g.wCampo(tcDe2, QStringLiteral("W09"), QStringLiteral("vCOFINSST"), 3, 15, 1, i.vCOFINSST, QStringLiteral("Valor do COFINS ST"));
        g.wCampo(tcDe2, QStringLiteral("W10"), QStringLiteral("vOutro"), 3, 15, 1, i.vOutro, QStringLiteral("Outras Despesas Acessórias"));
        g.wGrupo(QStringLiteral("/ICMSTot"));
    }
    // Stands between the two subtotals, outside both groups. It is passed on in every full
    // document, without a test of the amount.
    if (Completo()) g.wCampo(tcDe2, QStringLiteral("W11"), QStringLiteral("vCFe"), 3, 15, 1, t.vCFe, QStringLiteral("Valor Total do CF-e"));
    const TISSQNtot& s = t.ISSQNtot;
    if (Completo() && algum({s.vBC, s.vISS, s.vPIS, s.vCOFINS, s.vPISST, s.vCOFINSST})) {
        g.wGrupo(QStringLiteral("ISSQNtot"), QStringLiteral("W12"));
        g.wCampo(tcDe2, QStringLiteral("W13"), QStringLiteral("vBC"), 3, 15, 1, s.vBC, QStringLiteral("Valor da BC do ICMS"));
        g.wCampo(tcDe2, QStringLiteral("W14"), QStringLiteral("vISS"), 3, 15, 1, s.vISS, QStringLiteral("Valor do Imposto sobre Serviço"));
        g.wCampo(tcDe2, QStringLiteral("W15"), QStringLiteral("vPIS"), 3, 15, 1, s.vPIS, QStringLiteral("Valor do PIS"));
        g.wCampo(tcDe2, QStringLiteral("W16"), QStringLiteral("vCOFINS"), 3, 15, 1, s.vCOFINS, QStringLiteral("Valor do COFINS"));
        g.wCampo(tcDe2, QStringLiteral("W17"), QStringLiteral("vPISST"), 3, 15, 1, s.vPISST, QStringLiteral("Valor do PIS ST"));
        g.wCampo(tcDe2, QStringLiteral("W18"), QStringLiteral("vCOFINSST"), 3, 15, 1, s.vCOFINSST, QStringLiteral("Valor do COFINS ST"));
        g.wGrupo(QStringLiteral("/ISSQNtot"));
    }
    const TDescAcrEntr& d = t.DescAcrEntr;
    // Not tied to Completo(), because a discount or surcharge on the subtotal belongs in the
    // application's form too. Either amount opens the group, and both are then handed over.
    if (d.vDescSubtot > zero || d.vAcresSubtot > zero) {
        g.wGrupo(QStringLiteral("DescAcrEntr"), QStringLiteral("W19"));
        g.wCampo(tcDe2, QStringLiteral("W20"), QStringLiteral("vDescSubtot"), 3, 15, 0, d.vDescSubtot, QStringLiteral("Valor de Desconto sobre Subtotal"));
        g.wCampo(tcDe2, QStringLiteral("W21"), QStringLiteral("vAcresSubtot"), 3, 15, 0, d.vAcresSubtot, QStringLiteral("Valor de Acréscimo sobre Subtotal"));
        g.wGrupo(QStringLiteral("/DescAcrEntr"));
    }
    g.wCampo(tcDe2, QStringLiteral("W22"), QStringLiteral("vCFeLei12741"), 3, 15, 1, t.vCFeLei12741,
             QStringLiteral("Valor aproximado dos tributos do CFe-SAT – Lei 12741/12."));
    g.wGrupo(QStringLiteral("/total"));
}

// The payments are written in the order of the collection, in both forms.
void TCFeW::GerarPagto()
{
    const TMPCollection& p = CFe->Pagto;
    TGerador& g = Gerador;
    // An eleventh payment raises the alert, yet the loop below still writes all of them. The alert
    // is raised once for the collection, not once per extra payment.
    if (p.Count() > 10)
        g.wAlerta(QStringLiteral("WA02"), QStringLiteral("MP"), QStringLiteral("Grupo de informações sobre Pagamento do CFe"),
                  QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"));
    g.wGrupo(QStringLiteral("pgto"), QStringLiteral("WA01"));
    for (int i = 0; i < p.Count(); ++i) {
        const TMPCollectionItem& mp = p.Items(i);
        g.wGrupo(QStringLiteral("MP"), QStringLiteral("WA02"));
        g.wCampo(tcStr, QStringLiteral("WA03"), QStringLiteral("cMP"), 2, 2, 0, CodigoMPToStr(mp.cMP), QStringLiteral("Código do Meio de Pagamento"));
        g.wCampo(tcDe2, QStringLiteral("WA04"), QStringLiteral("vMP"), 3, 15, 1, mp.vMP, QStringLiteral("Valor do Meio de Pagamento"));
        g.wCampo(tcInt, QStringLiteral("WA05"), QStringLiteral("cAdmC"), 3, 3, 0, mp.cAdmC,
                 QStringLiteral("Credenciadora de cartão de débito ou crédito"));
        g.wGrupo(QStringLiteral("/MP"));
    }
    // The change is a field of the collection, not of a payment, so it follows the last MP inside
    // pgto.
    if (Completo()) g.wCampo(tcDe2, QStringLiteral("WA06"), QStringLiteral("vTroco"), 3, 15, 1, p.vTroco, QStringLiteral("Valor do troco"));
    g.wGrupo(QStringLiteral("/pgto"));
}

void TCFeW::GerarInfAdic()
{
    const TInfAdic& a = CFe->InfAdic;
    // The group is left out only when the text is blank and there are no observations.
    if (a.infCpl.trimmed().isEmpty() && a.obsFisco.Count() == 0) return;
    TGerador& g = Gerador;
    g.wGrupo(QStringLiteral("infAdic"), QStringLiteral("Z01"));
    {
        // Runs of blanks stay in the taxpayer's text; the setting comes back whatever happens.
        struct Volta {
            // A reference to the live option next to a copy of its value. The copy is made when
            // volta is built, so this has to stand before the line that switches the option off;
            // otherwise false would be the value put back.
            bool& opcao;
            bool antes;
            ~Volta() { opcao = antes; }
        } volta{g.Opcoes.RetirarEspacos, g.Opcoes.RetirarEspacos};
        // Applies to infCpl alone. The block closes right after that field, so the observations
        // below are written under the caller's setting again.
        g.Opcoes.RetirarEspacos = false;
        g.wCampo(tcStr, QStringLiteral("Z02"), QStringLiteral("infCpl"), 1, 5000, 0, a.infCpl,
                 QStringLiteral("Informações complementares de interesse do contribuinte"));
    }
    if (Completo()) {
        // Only the identifiers given to the builder depend on this, not the tags: 0.08 uses ZA01
        // to ZA03, 0.07 uses Z03 to Z05. The small margin lets a version pass that lies a rounding
        // error under 0.08.
        const bool novo = CFe->infCFe.versaoDadosEnt >= 0.08 - 1e-9;
        const QString id1 = novo ? QStringLiteral("ZA01") : QStringLiteral("Z03");
        const QString id2 = novo ? QStringLiteral("ZA02") : QStringLiteral("Z04");
        const QString id3 = novo ? QStringLiteral("ZA03") : QStringLiteral("Z05");
        // Ten observations pass. From eleven on there is one alert, and the loop still writes
        // every one.
        if (a.obsFisco.Count() > 10)
            g.wAlerta(id1, QStringLiteral("obsFisco"), QStringLiteral("Observações de interesse do fisco"),
                      QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"));
        for (int i = 0; i < a.obsFisco.Count(); ++i) {
            const TobsFiscoCollectionItem& o = a.obsFisco.Items(i);
            // The trimmed name is used for the tag and for both checks, so outer blanks neither
            // reach the XML nor count towards the length.
            const QString campo = o.xCampo.trimmed();
            // The name becomes part of the opening tag as an attribute, so it is escaped here by
            // hand: a bare & or quote would break the tag.
            g.wGrupo(QStringLiteral("obsFisco xCampo=\"%1\"").arg(EscaparTextoXML(campo)), id2);
            // The length is measured before escaping, so "A&B" counts as 3 characters. Twenty pass
            // and twenty-one raise the alert, with the name written in full.
            if (campo.size() > 20) g.wAlerta(id2, QStringLiteral("xCampo"), QStringLiteral("Identificação do Campo"), TamanhoMaior);
            // An empty name is written as an empty attribute and reported. The text of the
            // observation still follows.
            if (campo.isEmpty()) g.wAlerta(id2, QStringLiteral("xCampo"), QStringLiteral("Identificação do Campo"), NenhumValor);
            g.wCampo(tcStr, id3, QStringLiteral("xTexto"), 1, 60, 1, o.xTexto, QStringLiteral("Conteúdo do Campo"));
            g.wGrupo(QStringLiteral("/obsFisco"));
        }
    }
    g.wGrupo(QStringLiteral("/infAdic"));
}

// The work is done by the shared function, which gets the signature data, the option that governs
// the tag and the document's ID. GerarXml calls it after closing infCFe, because the signature
// stands beside that group and not inside it.
void TCFeW::GerarAssinatura()
{
    cfe_comum::GerarAssinatura(Gerador, CFe->signature, Opcoes.GerarTagAssinatura, CFe->infCFe.ID);
}
