// The fiscal-pack window's NF-e processes: filling the note from the database, the public
// fields and the caller's datasets, then transmission, re-verification, preview, the TXT file,
// the reprint panel and the e-mail of an authorised note.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "data/SqlFragment.h"
#include "data/finance/ParcelasVenda.h"
#include "data/uDMClient.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "fiscal/DanfeNFCe.h"
#include "fiscal/uProgresso_NFe_NFCe.h"
#include "nfe/model/Auxiliar.h"
#include "nfe/model/Conversao.h"
#include "nfe/model/ConversaoNFe.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/ZUZuNFeWebServices.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Money.h"
#include "platform/ZUZuMail.h"
#include "platform/NomeArquivo.h"
#include "platform/Process.h"

namespace {

// Removes each character of the list wherever it occurs: with "/.-", "12.345.678/0001-95" becomes
// "12345678000195". The text is taken by value, so the caller's own stays masked.
QString pnSemCaracteres(QString s, const char* caracteres)
{
    for (const char* c = caracteres; *c; ++c) s.remove(QLatin1Char(*c));
    return s;
}

// A number of the caller's text fields ("1234.56" or "1234,56"); anything else is the
// conversion error that ends the process.
Money pnNumero(const QString& texto)
{
    QString t = texto.trimmed();
    // A comma counts as the decimal sign only when there is no dot. "1234,56" becomes "1234.56",
    // while "1.234,56" reaches the parser unchanged, because dropping or swapping one of its signs
    // would be a guess at the amount.
    if (t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('.'))) t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const Money m = Money::parse(t, &ok);
    if (!ok) throw EKorva(QStringLiteral("'%1' não é um valor numérico válido.").arg(texto));
    return m;
}

// Spaces around the number are accepted; an empty text, a mask or a decimal sign is not, and
// throws. A postal code therefore has to lose its dash first: "01310100" is read as 1310100.
int pnInteiro(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok) throw EKorva(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
    return v;
}

// The field is read as a double and turned into decimal at once, so that the sums made with it add
// up in decimal and do not gather binary remainders.
Money pnDinheiro(TClientDataSet& ds, const char* campo)
{
    return Money::fromDouble(ds.FieldByName(QString::fromLatin1(campo)).AsFloat());
}

// An item's gross value as the note carries it: quantity times unit price, plus the item's
// surcharge, in exact decimal and rounded half-up to cents. The note's product total is the
// sum of these, so the written items add up to it.
Money pnValorProduto(Money quantidade, Money unitario, Money acrescimo)
{
    // The surcharge is added before the rounding, so the cents are rounded once. 3 units at 1.115
    // with 0.10 of surcharge give 3.345 + 0.10 = 3.445, written as 3.45.
    return (quantidade.mul(unitario, Rounding::HalfAwayFromZero) + acrescimo).roundedHalfUp(2);
}

// Deletes the rows of a dataset the caller filled, one by one from the first. It is used once a
// note has taken its rows, so that they do not end up in the next one as well.
void pnEsvaziar(TClientDataSet& ds)
{
    ds.First();
    while (ds.RecordCount() > 0) ds.Delete();
}

// The folder of authorised notes below the XML folder. Transmission writes there and the reprint
// and the e-mail look there, so a change would leave the notes already stored out of their reach.
const QString kPnAutorizada = QStringLiteral("NFe/Autorizada");

}  // namespace

// ---------------------------------------------------------------- filling the note

bool TfProgresso_NFe_NFCe::PreencherDestinatario()
{
    // An EKorva becomes a message and False; other exceptions pass to the caller. The recipient
    // fields are assigned one after another, so after a failure halfway some hold the new
    // recipient and the rest what they had before.
    try {
        if (!DMClient) throw EKorva(QStringLiteral("Sem conexão com o banco de dados."));
        // A note from the outgoing-note module takes its recipient from the suppliers' table,
        // another module from the customers'. The id is passed as a parameter and not written into
        // the SQL.
        const QString tabela = Modulo_Emissao_Sistema == mNotaSaida ? QStringLiteral("FORNECEDOR") : QStringLiteral("CLIENTE");
        DMClient->Selecionar_ClienteFonrecedor_Dest_NFe(tabela, SqlFragment(QStringLiteral(" and D.ID = ?"), {iID_Destinatario}));
        TClientDataSet& d = *DMClient->sdsClienteFornecedor_Dest_NFe;
        auto campo = [&d](const char* n) { return d.FieldByName(QString::fromLatin1(n)).AsString(); };
        // A foreign recipient has no CNPJ or CPF, so the identity document takes its place in
        // Dest_CNPJCPF. PreencherNFe tests the same state code and moves it to the field for
        // foreigners.
        const bool exterior = campo("UF") == UFExterior;
        if (campo("PF_PJ") == QLatin1String("J")) {
            Dest_xNome = campo("RAZAOSOCIAL");
            // The slash of a masked CNPJ goes too: the note takes the digits only.
            Dest_CNPJCPF = pnSemCaracteres(exterior ? campo("DOC_IDENTIDADE") : campo("CNPJ"), "/.-");
            Dest_IE = pnSemCaracteres(campo("IE"), ".-");
        } else {
            Dest_xNome = campo("NOMEFANTASIA");
            Dest_CNPJCPF = pnSemCaracteres(exterior ? campo("DOC_IDENTIDADE") : campo("CPF"), "/.-");
            // A person carries no state registration. Clearing it keeps the one of a company read
            // earlier from staying in the field.
            Dest_IE.clear();
        }
        Dest_ISUF.clear();
        Dest_EnderDest_Fone = pnSemCaracteres(campo("FONE1"), "().-");
        Dest_EnderDest_CEP = pnSemCaracteres(campo("CEP"), ".-");
        Dest_EnderDest_xLgr = campo("ENDERECO");
        Dest_EnderDest_nro = campo("ENDERECONUM");
        Dest_EnderDest_xCpl = campo("COMPLEMENTO");
        Dest_EnderDest_xBairro = campo("BAIRRO");
        Dest_EnderDest_cMun = campo("CODIGOCIDADE");
        Dest_EnderDest_xMun = campo("CIDADE");
        Dest_EnderDest_UF = campo("UF");
        Dest_EnderDest_cPais = campo("CODIGOPAIS");
        Dest_EnderDest_xPais = campo("NOMEPAIS");
        Dest_email = campo("EMAIL1");
        Dest_PessaoFJ = campo("PF_PJ");
        return true;
    } catch (const EKorva& e) {
        Dialogs().ShowMessage(QStringLiteral("Erro ao preencher destinatário:\r") + e.message());
        return false;
    }
}

bool TfProgresso_NFe_NFCe::SelecionarItens()
{
    try {
        if (!DMClient) throw EKorva(QStringLiteral("Sem conexão com o banco de dados."));
        // An outgoing note's items are found by the note's id alone; a coupon's need the company's
        // id too. An EKorva is shown and reported as False, as for the recipient.
        if (Modulo_Emissao_Sistema == mNotaSaida)
            return DMClient->Selecionar_Cupom_NotaFiscal_Dest_NFe(QStringLiteral("NOTAFISCAL_ITEM"),
                                                                  SqlFragment(QStringLiteral(" and I.ID_NOTAFISCAL = ?"), {iID_Nota_ou_Cupom}));
        return DMClient->Selecionar_Cupom_NotaFiscal_Dest_NFe(
            QStringLiteral("CUPOMITEM"),
            SqlFragment(QStringLiteral(" and I.IDCUPOM = ? and I.ID_EMPRESA = ?"), {iID_Nota_ou_Cupom, DMClient->idEmpresa_DM}));
    } catch (const EKorva& e) {
        Dialogs().ShowMessage(QStringLiteral("Erro ao preencher Item Produtos Nota:\r") + e.message());
        return false;
    }
}

// Checks the recipient and the totals before a note is built. It does not stop at the first
// problem: each one adds a line to the memo, so the user can correct them together.
bool TfProgresso_NFe_NFCe::ValidarDados()
{
    bool ok = true;
    // Writing a line and failing the check are tied together here, so a message cannot appear
    // without the result turning False. That includes the one worded as an alert.
    auto linha = [this, &ok](const QString& texto) {
        MemoInfo->appendPlainText(texto);
        ok = false;
    };
    const QString doc = Dest_CNPJCPF.trimmed();
    const bool exterior = Dest_EnderDest_UF.trimmed().toUpper() == UFExterior;
    // Filler documents made of one repeated digit are refused like an empty one; the null string
    // at the end of the list is what matches the empty text. For a foreign recipient only the
    // empty document fails.
    static const QStringList invalidos{QStringLiteral("99999999999"), QStringLiteral("00000000000"),
                                       QStringLiteral("00000000000000"), QStringLiteral("99999999999999"), QString()};
    if (invalidos.contains(doc)) {
        if (!exterior)
            linha(QStringLiteral("Validação: Campo CPF/CNPJ Destinatário  inválido. ->") + Dest_CNPJCPF);
        else if (doc.isEmpty())
            linha(QStringLiteral("Alerta:> Validação: Estrangeiro Documento Vazio...Campo CPF/CNPJ Destinatário  inválido. ->") + Dest_CNPJCPF);
    }
    // The table holds pointers to the fields and their messages, so one more required field is one
    // more row. Only blank text fails: "0" passes, and so does text that is no number, which
    // PreencherNFe turns into an error.
    const struct {
        const QString* campo;
        const char* texto;
    } vazios[] = {
        {&Dest_xNome, "Validação: Campo Nome Destinatário vazio."},
        {&Dest_EnderDest_CEP, "Validação: Campo CEP Destinatário vazio."},
        {&Dest_EnderDest_xLgr, "Validação: Campo Endereço do Destinatário vazio."},
        {&Dest_EnderDest_nro, "Validação: Campo Numero Endereço do Destinatário vazio."},
        {&Dest_EnderDest_xBairro, "Validação: Campo Bairro do Destinatário vazio."},
        {&Dest_EnderDest_cMun, "Validação: Campo Código Municipio do Destinatário vazio."},
        {&Dest_EnderDest_xMun, "Validação: Campo Código Municipio do Destinatário vazio."},
        {&Dest_EnderDest_UF, "Validação: Campo UF Municipio do Destinatário vazio."},
        {&Dest_EnderDest_cPais, "Validação: Campo Código Pais do Destinatário vazio."},
        {&Dest_EnderDest_xPais, "Validação: Campo Pais do Destinatário vazio."},
        {&Total_ICMSTot_vBC, "Validação: Campo Base de Calculo ICMS vazio."},
        {&Total_ICMSTot_vICMS, "Validação: Campo Total ICMS vazio."},
        {&Total_ICMSTot_vBCST, "Validação: Campo Base Calculo ICMS ST vazio."},
        {&Total_ICMSTot_vST, "Validação: Campo Total ST vazio."},
        {&Total_ICMSTot_vProd, "Validação: Campo Total Produto vazio."},
        {&Total_ICMSTot_vFrete, "Validação: Campo Total Frete vazio."},
        {&Total_ICMSTot_vSeg, "Validação: Campo Total Seguro vazio."},
        {&Total_ICMSTot_vDesc, "Validação: Campo Total Desconto vazio."},
        {&Total_ICMSTot_vIPI, "Validação: Campo Total IPI vazio."},
        {&Total_ICMSTot_vPIS, "Validação: Campo Total PIS vazio."},
        {&Total_ICMSTot_vCOFINS, "Validação: Campo Total COFINS vazio."},
        {&Total_ICMSTot_vOutro, "Validação: Campo Total Outros vazio."},
        {&Total_ICMSTot_vNF, "Validação: Campo Total Nota vazio."},
    };
    for (const auto& v : vazios)
        if (v.campo->trimmed().isEmpty()) linha(QString::fromUtf8(v.texto));
    if (exterior) {
        if (exporta_UFembarq.trimmed().isEmpty())
            linha(QStringLiteral("Validação: Campo UF Embarque do Destinatário vazio (Exportação/Venda para estrangeiro."));
        if (exporta_xLocEmbarq.trimmed().isEmpty())
            linha(QStringLiteral("Validação: Campo Endereço de Embarque do Destinatário vazio (Exportação/Venda para estrangeiro."));
    }
    return ok;
}

// Makes the component's emission form the same as the note's. PreencherNFe calls it right after
// choosing tpEmis, so a contingency used for an earlier note does not stay in the shared
// configuration.
void TfProgresso_NFe_NFCe::EmissaoPelaNota(const TNFe& nota)
{
    ZUZuNFe().Configuracoes().Geral().FormaEmissao = nota.Ide.tpEmis;
}

// Adds one note to the component's list and fills it from the settings, the public fields and the
// datasets. Callers clear the list first, since they go on to use item 0. A text that is no number
// throws EKorva and leaves a half-filled note in the list. The billing and import rows are used
// up, so a second call would not find them.
bool TfProgresso_NFe_NFCe::PreencherNFe()
{
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    TGeralConfNFe& g = ZUZuNFe().Configuracoes().Geral();
    // An NFC-e (model 65) goes to the consumer: no address, no carrier, no billing.
    const bool nfce = Tipo_Geracao_NF == obNFCe;
    g.SetModeloDF(nfce ? moNFCe : moNFe);
    const QString versao = cfg->Versao_Processo_Emissao.trimmed();
    // A version other than 2.00, 3.00 and 4.00, an empty setting included, is taken as 3.10. The
    // same text decides further down whether the payment group is written.
    g.VersaoDF = versao == QLatin1String("2.00")   ? ve200
                 : versao == QLatin1String("3.00") ? ve300
                 : versao == QLatin1String("4.00") ? ve400
                                                   : ve310;
    TNFe& n = ZUZuNFe().NotasFiscais().Add().NFe;
    const bool exterior = Dest_EnderDest_UF == UFExterior;

    // ---- identification
    TIde& ide = n.Ide;
    // The numeric code is drawn by the writer (a 0 asks for it); a note that already has its
    // key keeps the code the key was made with.
    const QString chave = QString(sChaveAcessoNFe.trimmed()).remove(QStringLiteral("NFe"));
    // In a 44-digit key the numeric code takes digits 36 to 43, just before the check digit, hence
    // mid(35, 8). Re-verification depends on this: a new code would give the rebuilt note another
    // key than the one being checked. A key of another length counts as none.
    ide.cNF = chave.size() == 44 ? chave.mid(35, 8).toInt() : 0;
    ide.natOp = sCFOPCompleta;
    ide.indPres = pcPresencial;
    // Cash and instalments have their own values; whatever else the caller chose is written as
    // "other".
    ide.indPag = Indicador_Pagamento == obVista ? ipVista : Indicador_Pagamento == obPrazo ? ipPrazo : ipOutras;
    ide.modelo = nfce ? 65 : 55;
    ide.verProc = cfg->Versao_Processo_Emissao;
    ide.serie = iSerie;
    // The note's number must be a plain whole number. A blank or masked one ends the process here.
    ide.nNF = pnInteiro(sNumNF);
    // The moment of issue: an NFC-e is issued now (the authority refuses one dated hours before
    // its reception); a note's date without a time of day takes the clock's, as the coupon does.
    const auto comHora = [](const QDateTime& d) {
        // A date at 00:00 filled at 14:25 becomes the same day at 14:25, while one that already
        // says 08:30 keeps it. An invalid date passes through untouched.
        return d.isValid() && d.time() == QTime(0, 0) ? QDateTime(d.date(), Clock::Now().time()) : d;
    };
    ide.dEmi = nfce ? TDateTime(Clock::Now()) : TDateTime(comHora(dtDataEntrada));
    ide.dSaiEnt = TDateTime(comHora(dtDataSaida));
    ide.hSaiEnt = TDateTime(Clock::Now());
    ide.tpNF = Tipo_Operacao_NF == obEntrada ? tnEntrada : tnSaida;
    // The position in this table is the value of NFe_TipoEmissao, so both must keep the same
    // order. A type added to the enumeration needs its entry here at the same place, or the index
    // would run past the end.
    static const TfisTipoEmissao emissoes[] = {teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine};
    ide.tpEmis = emissoes[int(NFe_TipoEmissao)];
    EmissaoPelaNota(n);
    ide.tpAmb = cfg->WebService_AMBIENTE == 1 ? taProducao : taHomologacao;
    ide.cUF = UFparaCodigo(cfg->Emit_UF);
    ide.cMunFG = cfg->Emit_CodigoCidade;
    switch (NFe_Finalidade) {
    case obNormal: ide.finNFe = fnNormal; break;
    case obComplementar: ide.finNFe = fnComplementar; break;
    case obAjuste: ide.finNFe = fnAjuste; break;
    case obDevolucao: ide.finNFe = fnDevolucao; break;
    // Contingency is no purpose of a note, so finNFe keeps the value the note was created with.
    case obContingencia: break;
    }
    ide.indFinal = Dest_PessaoFJ == QLatin1String("J") ? cfNao : cfConsumidorFinal;
    // The foreign test comes first because a foreign state code differs from the issuer's too and
    // would pass as interstate. For an issuer in SP, a recipient in RJ is interstate and one in SP
    // internal.
    ide.idDest = exterior ? doExterior : Dest_EnderDest_UF != cfg->Emit_UF ? doInterestadual : doInterna;
    // The print layout follows the attached DANFE component; without one the note keeps its
    // default.
    if (REVAzAZaDANFEClass* d = ZUZuNFe().DANFE()) ide.tpImp = d->TipoDANFE;
    // These three replace what was worked out above: an NFC-e is a sale inside the state to a
    // final consumer, whatever the recipient's record says. The block therefore has to stay after
    // the general assignments.
    if (nfce) {
        ide.tpImp = tiNFCe;
        ide.indFinal = cfConsumidorFinal;
        ide.idDest = doInterna;
    }
    // A contingency note has to state when and why it was issued that way. The time is the moment
    // of filling, not the start of the outage.
    if (NFe_TipoEmissao != obteNormal) {
        ide.dhCont = TDateTime(Clock::Now());
        ide.xJust = QStringLiteral("Site Receita fora do ar / sem internet.");
    }

    // ---- referenced document
    switch (NFe_Referencia) {
    // The referenced key is typed with dashes at times; they are removed because the note takes
    // the digits only.
    case obOutraNFe: ide.NFref.Add().refNFe = pnSemCaracteres(RefnNFe, "-"); break;
    case obModelo1A: {
        TNFrefCollectionItem& r = ide.NFref.Add();
        r.RefNF.cUF = UFparaCodigo(RefUF);
        r.RefNF.AAMM = RefAAMM;
        r.RefNF.CNPJ = pnSemCaracteres(RefCNPJ, "./");
        // Model, series and number of the old paper note must be whole numbers. One left blank
        // throws and stops the process instead of being written as 0.
        r.RefNF.modelo = pnInteiro(Refmodelo);
        r.RefNF.serie = pnInteiro(Refserie);
        r.RefNF.nNF = pnInteiro(RefnNF);
        r.refNFe = pnSemCaracteres(RefnNFe, "-");
        break;
    }
    case obECF_COO: ide.NFref.Add().RefECF.modelo = ECFModRef2B; break;
    case obProd_Rural: ide.NFref.Add().RefNFP.serie = 1; break;
    case obSemReferencia: break;
    }

    // ---- issuer
    TEmit& e = n.Emit;
    e.CNPJCPF = cfg->Emit_CNPJ;
    e.IE = cfg->Emit_IE;
    e.xNome = cfg->Emit_Razao;
    e.xFant = cfg->Emit_Fantsia;
    e.EnderEmit.fone = cfg->Emit_Telefone;
    // The postal code is kept as a number, so the setting must hold digits only; a mask in it
    // throws. A leading zero is not part of the number: "01310100" is held as 1310100.
    e.EnderEmit.CEP = pnInteiro(cfg->Emit_CEP);
    e.EnderEmit.xLgr = cfg->Emit_Logradouro;
    e.EnderEmit.nro = cfg->Emit_Logra_numero;
    e.EnderEmit.xCpl = cfg->Emit_Logra_Complemento;
    e.EnderEmit.xBairro = cfg->Emit_Bairro;
    e.EnderEmit.cMun = cfg->Emit_CodigoCidade;
    e.EnderEmit.xMun = cfg->Emit_Cidade;
    e.EnderEmit.UF = cfg->Emit_UF;
    e.EnderEmit.cPais = cfg->Emit_CodigoPais;
    e.EnderEmit.xPais = cfg->Emit_Pais;
    e.IEST = cfg->Emit_IE_ST;
    e.IM = cfg->Emit_IM;
    e.CNAE = cfg->Emit_CNAE;
    // The settings hold the regime as one letter. Another letter leaves the CRT the note was
    // created with.
    const QString regime = cfg->Emit_TipoRegime;
    if (regime == QLatin1String("S"))
        e.CRT = crtSimplesNacional;
    else if (regime == QLatin1String("P"))
        e.CRT = crtSimplesExcessoReceita;
    else if (regime == QLatin1String("R"))
        e.CRT = crtRegimeNormal;
    // Only "S" counts as simple here. A company over the revenue limit ("P") gets the normal
    // regime's CST codes and totals, unlike in the CF-e configuration, where both letters are the
    // simple regime.
    const bool simples = e.CRT == crtSimplesNacional;

    // ---- recipient
    TDest& dst = n.Dest;
    if (nfce) {
        // The consumer is named only when the sale carries a document of theirs; no address.
        static const QStringList semDocumento{QStringLiteral("00000000000"), QStringLiteral("99999999999"),
                                              QStringLiteral("00000000000000"), QStringLiteral("99999999999999")};
        // A foreign consumer's document is dropped, because this branch fills only the CNPJ/CPF
        // field. The sale then goes out without a named consumer, like one with no document or a
        // filler one.
        const QString doc = exterior ? QString() : Dest_CNPJCPF.trimmed();
        if (!doc.isEmpty() && !semDocumento.contains(doc)) {
            dst.CNPJCPF = doc;
            dst.xNome = Dest_xNome;
            dst.indIEDest = inNaoContribuinte;
        }
    } else if (!exterior) {
        dst.CNPJCPF = Dest_CNPJCPF;
        // The length tells a person from a company: up to 11 digits is a CPF and never a taxpayer.
        // A 14-digit CNPJ is a taxpayer when it has a state registration and exempt when it has
        // none. The document must have lost its mask by now, as a masked CPF has 14 characters.
        dst.indIEDest = Dest_CNPJCPF.size() <= 11 ? inNaoContribuinte : !Dest_IE.trimmed().isEmpty() ? inContribuinte : inIsento;
    } else {
        dst.CNPJCPF.clear();
        // For a foreigner Dest_CNPJCPF holds the identity document, so it goes to idEstrangeiro
        // and the CNPJ/CPF stays empty.
        dst.idEstrangeiro = Dest_CNPJCPF;
        dst.indIEDest = inNaoContribuinte;
    }
    if (!nfce) {
        dst.IE = Dest_IE;
        dst.ISUF = Dest_ISUF;
        dst.xNome = Dest_xNome;
        dst.EnderDest.fone = Dest_EnderDest_Fone;
        // Postal code, city code and country code are converted to numbers, and a blank one
        // throws. ValidarDados has refused blank ones before, which is why the processes validate
        // before they fill the note.
        dst.EnderDest.CEP = pnInteiro(Dest_EnderDest_CEP);
        dst.EnderDest.xLgr = Dest_EnderDest_xLgr;
        dst.EnderDest.nro = Dest_EnderDest_nro;
        dst.EnderDest.xCpl = Dest_EnderDest_xCpl;
        dst.EnderDest.xBairro = Dest_EnderDest_xBairro;
        dst.EnderDest.cMun = pnInteiro(Dest_EnderDest_cMun);
        dst.EnderDest.xMun = Dest_EnderDest_xMun;
        dst.EnderDest.UF = Dest_EnderDest_UF;
        dst.EnderDest.cPais = pnInteiro(Dest_EnderDest_cPais);
        dst.EnderDest.xPais = Dest_EnderDest_xPais;
    }

    // ---- items
    Money descontoItens, vFCP, vICMSDest, vICMSRemet, somaProdutos, somaPIS, somaCOFINS, somaOutros;
    // Turns true with the first item and decides where the totals come from: the sums of the items
    // when there are some, the caller's texts otherwise.
    bool comItens = false;
    if (DMClient && DMClient->sdsItem_Produto_NFe) {
        TClientDataSet& it = *DMClient->sdsItem_Produto_NFe;
        const int total = it.RecordCount();
        // The global discount split in cents, the first item taking the remainder, so that
        // the items' discounts add up to the note's.
        const Money descGlobal = Money::fromDouble(Total_Desc_Global).roundedHalfUp(2);
        // A discount of 10.00 over three items is split as 3.34, 3.33 and 3.33. Without a global
        // discount the list stays empty and the size test in the loop adds nothing.
        const QList<Money> partes = descGlobal > Money() ? ParcelasVenda::Divide(descGlobal, total) : QList<Money>();
        // Notes and coupons have separate settings for the long description, so the module is
        // looked at first.
        const bool longa = (Modulo_Emissao_Sistema == mNotaSaida ? cfg->UsarDescr_Longa_NF : cfg->UsarDescr_Longa_Cupom) == QLatin1String("S");
        int i = 0;
        for (it.First(); !it.Eof(); it.Next(), ++i) {
            auto texto = [&it](const char* c) { return it.FieldByName(QString::fromLatin1(c)).AsString(); };
            TDetCollectionItem& det = n.Det.Add();
            TProd& p = det.Prod;
            p.nItem = it.FieldByName(QStringLiteral("SEQUENCIA")).AsInteger();
            const QString ref = texto("REFFABRICANTE").trimmed();
            // The manufacturer's reference is preferred as the product code. Without one the
            // product id is used, padded to four digits, so 37 becomes "0037".
            p.cProd = !ref.isEmpty() ? ref : QStringLiteral("%1").arg(it.FieldByName(QStringLiteral("ID_PRODUTO")).AsInteger(), 4, 10, QLatin1Char('0'));
            p.cEAN = p.cEANTrib = QStringLiteral("SEM GTIN");
            const QString descrLonga = texto("DESCRICAOLONGA");
            // The long description is cut to 119 characters. When it has 120 or more, the whole
            // text is also written to infAdProd further down, so the cut part still reaches the
            // recipient; one of exactly 119 fits and needs no copy.
            p.xProd = longa ? descrLonga.left(119) : texto("DESCRICAOECF");
            p.NCM = texto("NCM_DIRETO_ITEM");
            p.EXTIPI.clear();
            p.CFOP = texto("CFOP_ITEM");
            const QString un = texto("UN_MED_ABREVIATURA");
            p.uCom = un;
            // The taxable unit gets an "x" when it has one or two characters: "UN" becomes "UNx".
            // The commercial unit keeps the text as registered.
            p.uTrib = un.trimmed().size() <= 2 ? un + QLatin1Char('x') : un;
            const double qtd = it.FieldByName(QStringLiteral("QUANTIDADE")).AsFloat();
            p.qCom = p.qTrib = Money::fromDouble(qtd);
            double unitario = it.FieldByName(QStringLiteral("VALOR_UNITARIO")).AsFloat();
            const double acrescimo = it.FieldByName(QStringLiteral("VALORACRESCIMO")).AsFloat();
            // The surcharge is spread over the units: 1.00 on 4 units at 10.00 gives a unit price
            // of 10.25. An item with quantity 0 is left out to avoid a division by zero, and the
            // gross value below leaves the surcharge out under the same condition.
            if (acrescimo > 0 && qtd != 0) unitario += acrescimo / qtd;
            p.vUnCom = p.vUnTrib = unitario;
            // Worked out from the stored price and the surcharge, not from the adjusted unit
            // price. With 1.00 on 3 units at 10.00 that price is 10.333..., but the value is
            // exactly 31.00.
            p.vProd = pnValorProduto(pnDinheiro(it, "QUANTIDADE"), pnDinheiro(it, "VALOR_UNITARIO"),
                                     acrescimo > 0 && qtd != 0 ? pnDinheiro(it, "VALORACRESCIMO") : Money());
            somaProdutos += p.vProd;
            comItens = true;
            p.vFrete = p.vSeg = Money();
            // The item's other expenses, for every recipient: the note's total of them is their sum.
            p.vOutro = pnDinheiro(it, "VALOR_OUTRO");
            somaOutros += p.vOutro;
            Money desc = pnDinheiro(it, "VALORDESCONTO");
            // The item's own discount and its share of the global one are declared as a single
            // figure. The sum of these figures becomes the note's discount.
            if (i < partes.size()) desc += partes.at(i);
            p.vDesc = desc;
            descontoItens += desc;
            det.infAdProd = descrLonga.size() >= 120 ? descrLonga : QString();

            // ICMS
            TICMS& icms = det.Imposto.ICMS;
            const QString cst = texto("CST");
            icms.orig = exterior ? oeEstrangeiraImportacaoDireta : oeNacional;
            if (!simples) {
                bool ok = false;
                // The stored code has the origin as its first character and the tax situation in
                // the next two: "060" gives "60". An unknown code leaves the note's default, and
                // base, rate and value are filled only when the item has ICMS to declare.
                const TfisCSTIcms c = StrToCSTIcms(ok, cst.mid(1, 2));
                if (ok) icms.CST = c;
                if (it.FieldByName(QStringLiteral("VALOR_ICMS")).AsFloat() > 0) {
                    icms.modBC = dbiValorOperacao;
                    icms.vBC = pnDinheiro(it, "BASE_ICMS");
                    icms.pICMS = pnDinheiro(it, "TAXA_ICMS");
                    icms.vICMS = pnDinheiro(it, "VALOR_ICMS");
                }
            } else {
                // Under the simple regime the situation has three digits after the origin: "0102"
                // gives "102". A foreign recipient's items take 300 whatever is stored.
                const QString csosn = exterior ? QStringLiteral("300") : cst.mid(1, 3);
                bool ok = false;
                const TfisCSOSNIcms c = StrToCSOSNIcms(ok, csosn);
                if (ok) icms.CSOSN = c;
                // Placed after the lookup so that it wins: on a return note, the code "000" is
                // declared as 101.
                if (NFe_Finalidade == obDevolucao && csosn == QLatin1String("000")) icms.CSOSN = csosn101;
                icms.modBC = dbiValorOperacao;
                if (!exterior) {
                    icms.vBC = pnDinheiro(it, "BASE_ICMS");
                    icms.pICMS = pnDinheiro(it, "TAXA_ICMS");
                    icms.vICMS = pnDinheiro(it, "VALOR_ICMS");
                }
            }
            // The ICMS-ST method and the base reduction are written for each item; the ST amounts
            // follow only for an item that has an ST rate.
            icms.modBCST = dbisMargemValorAgregado;
            icms.pRedBC = pnDinheiro(it, "REDUCAO_BASE_CALC_ICMS");
            // The item's ICMS-ST as it was worked out and stored; none on an import under the
            // simple regimes.
            if ((!simples || !exterior) && it.FieldByName(QStringLiteral("TAXA_ICMS_ST")).AsFloat() > 0) {
                icms.pMVAST = pnDinheiro(it, "MVA_IVA");
                icms.vBCST = pnDinheiro(it, "BASE_ICMS_ST");
                icms.pICMSST = pnDinheiro(it, "TAXA_ICMS_ST");
                icms.vICMSST = pnDinheiro(it, "VALOR_ICMS_ST");
            }

            // IPI
            TIPI& ipi = det.Imposto.IPI;
            ipi.cEnq = QStringLiteral("999");
            if (it.FieldByName(QStringLiteral("VALOR_IPI")).AsFloat() > 0 && exterior) {
                ipi.CST = ipi49;
                // With a foreign recipient the import duty is part of the IPI base: goods of
                // 100.00 with 14.00 of duty are taxed on 114.00. The domestic branch below uses
                // the item's total alone.
                ipi.vBC = pnDinheiro(it, "VALOR_TOTAL") + pnDinheiro(it, "VALOR_IMPOSTO_IMPORT");
                ipi.pIPI = pnDinheiro(it, "TAXA_IPI");
                ipi.vIPI = pnDinheiro(it, "VALOR_IPI");
            } else if (it.FieldByName(QStringLiteral("VALOR_IPI")).AsFloat() > 0) {
                // A domestic item that carries IPI declares it taxed, on its own value: the items'
                // IPI is what the note's total holds.
                ipi.CST = Tipo_Operacao_NF == obEntrada ? ipi00 : ipi50;
                ipi.vBC = pnDinheiro(it, "VALOR_TOTAL");
                ipi.pIPI = pnDinheiro(it, "TAXA_IPI");
                ipi.vIPI = pnDinheiro(it, "VALOR_IPI");
            } else {
                ipi.CST = ipi01;
            }
            if (exterior) {
                det.Imposto.II.vBc = pnDinheiro(it, "BASE_IMPOSTO_IMPORT");
                det.Imposto.II.vII = pnDinheiro(it, "VALOR_IMPOSTO_IMPORT");
            }
            // PIS and COFINS
            TPIS& pis = det.Imposto.PIS;
            TCOFINS& cof = det.Imposto.COFINS;
            // Taxed PIS and COFINS need both the normal regime and a CFOP marked with their
            // incidence. Rate and value come as stored in the row, while the base is the gross
            // value just computed. Only these items enter the two sums, so the note's totals match
            // what the items declare.
            if (!simples && sIncide_PIS_Confins == QLatin1String("S")) {
                pis.CST = pis01;
                pis.vBC = p.vProd;
                pis.pPIS = pnDinheiro(it, "TAXA_PIS");
                pis.vPIS = pnDinheiro(it, "VALOR_PIS");
                cof.CST = cof01;
                cof.vBC = p.vProd;
                cof.pCOFINS = pnDinheiro(it, "TAXA_COFINS");
                cof.vCOFINS = pnDinheiro(it, "VALOR_COFINS");
                somaPIS += pis.vPIS;
                somaCOFINS += cof.vCOFINS;
            } else {
                pis.CST = simples ? pis99 : pis49;
                cof.CST = simples ? cof99 : cof49;
            }
            // Interstate difference.
            if (it.FieldByName(QStringLiteral("VALOR_ICMS_DEST")).AsFloat() > 0) {
                TICMSUFDest& u = det.Imposto.ICMSUFDest;
                u.vBCUFDest = pnDinheiro(it, "ICMS_BC");
                u.pFCPUFDest = pnDinheiro(it, "ALIQUOTA_FCP");
                u.pICMSUFDest = pnDinheiro(it, "ALIQUOTA_ICMS_DEST");
                u.pICMSInter = pnDinheiro(it, "ALIQUOTA_ICMS_INTER");
                u.pICMSInterPart = pnDinheiro(it, "ALIQUOTA_ICMS_PART");
                u.vFCPUFDest = pnDinheiro(it, "VALOR_FCP");
                u.vICMSUFDest = pnDinheiro(it, "VALOR_ICMS_DEST");
                u.vICMSUFRemet = pnDinheiro(it, "VALOR_ICMS_REMET");
                // The three sums go to the note's totals after the loop. Items without a
                // destination share add nothing, so a note with none of them gets zeros there.
                vFCP += u.vFCPUFDest;
                vICMSDest += u.vICMSUFDest;
                vICMSRemet += u.vICMSUFRemet;
            }
            // Import declarations of the item and their additions.
            for (cdsDecImportacao.First(); !cdsDecImportacao.Eof(); cdsDecImportacao.Next()) {
                auto di = [this](const char* c) -> TField& { return cdsDecImportacao.FieldByName(QString::fromLatin1(c)); };
                // Import declarations of all items lie in one dataset, so it is walked again for
                // each item and filtered by the document's id and the item's number. That needs
                // p.nItem set before this loop, and the rows must stay until the last item is
                // done.
                if (di("ID_NF_CUP").AsInteger() != iID_Nota_ou_Cupom || di("ID_ITEM_NF_CUP").AsInteger() != p.nItem) continue;
                TDICollectionItem& d = p.DI.Add();
                // The declaration number loses its mask and gets a leading "2": "19/0123456-7"
                // becomes "21901234567".
                d.nDi = QStringLiteral("2") + pnSemCaracteres(di("nDI ").AsString(), "/-");
                d.dDi = TDateTime(di("dDI ").AsDateTime());
                d.xLocDesemb = di("xLocDesemb ").AsString();
                d.UFDesemb = di("UFDesemb ").AsString();
                // This date is kept as text, unlike dDI above, and is read as day/month/year only.
                // A text in another form gives an invalid date, not an exception.
                d.dDesemb = TDateTime(QDate::fromString(di("dDesemb ").AsString(), QStringLiteral("dd/MM/yyyy")));
                // The row holds positions counted from 1 and the enumeration counts from 0, so 1
                // becomes the first entry. A 0 or an empty field would give -1 and is held at the
                // first entry; tpIntermedio follows the same rule.
                d.tpViaTransp = TfisTipoViaTransp(qMax(0, di("tpViaTransp ").AsInteger() - 1));
                d.vAFRMM = Money::fromDouble(di("vAFRMM ").AsFloat());
                d.tpIntermedio = TfisTipoIntermedio(qMax(0, di("tpIntermedio ").AsInteger() - 1));
                d.CNPJ = di("CNPJ ").AsString();
                d.UFTerceiro = di("UFTerceiro ").AsString();
                d.cExportador = di("cExportador ").AsString();
                const int idDI = di("ID").AsInteger();
                for (cdsAdicao.First(); !cdsAdicao.Eof(); cdsAdicao.Next()) {
                    auto ad = [this](const char* c) -> TField& { return cdsAdicao.FieldByName(QString::fromLatin1(c)); };
                    // Additions are tied to their declaration by its ID, and those of other
                    // declarations are skipped. This dataset too is walked once more for each
                    // declaration.
                    if (ad("ID_DI").AsInteger() != idDI) continue;
                    TAdiCollectionItem& a = d.adi.Add();
                    a.nAdicao = ad("nAdicao ").AsInteger();
                    a.nSeqAdi = ad("nSeqAdic ").AsInteger();
                    a.cFabricante = ad("cFabricante ").AsString();
                    a.vDescDI = Money::fromDouble(ad("vDescDI ").AsFloat());
                }
            }
        }
    }
    // Emptied only after the last item, since the loop above reads the rows again for each one. It
    // happens outside the item block, so the rows also go when there were no items.
    pnEsvaziar(cdsDecImportacao);
    pnEsvaziar(cdsAdicao);

    // ---- totals
    TICMSTot& t = n.Total.ICMSTot;
    // The ICMS bases and value come from the caller's texts in two of the three cases. Under the
    // simple regime with a foreign recipient they stay at zero, matching the items, which carry no
    // ICMS base there. The PIS and COFINS totals are filled for the other regimes only.
    if (!simples) {
        t.vBC = pnNumero(Total_ICMSTot_vBC);
        t.vICMS = pnNumero(Total_ICMSTot_vICMS);
        t.vBCST = pnNumero(Total_ICMSTot_vBCST);
        // PIS and COFINS as the items declare them: an item without the CFOP's incidence
        // declares none, whatever its row computed.
        t.vPIS = comItens ? somaPIS : pnNumero(Total_ICMSTot_vPIS);
        t.vCOFINS = comItens ? somaCOFINS : pnNumero(Total_ICMSTot_vCOFINS);
    } else if (!exterior) {
        t.vBC = pnNumero(Total_ICMSTot_vBC);
        t.vICMS = pnNumero(Total_ICMSTot_vICMS);
        t.vBCST = pnNumero(Total_ICMSTot_vBCST);
    }
    t.vST = pnNumero(Total_ICMSTot_vST);
    // Summing the rounded item values makes the total match the written items to the cent; the
    // caller's figure counts only for a note without items.
    t.vProd = comItens ? somaProdutos : pnNumero(Total_ICMSTot_vProd);
    t.vFrete = pnNumero(Total_ICMSTot_vFrete);
    t.vSeg = pnNumero(Total_ICMSTot_vSeg);
    // The import duty is the one total ValidarDados does not require, so a blank means zero here.
    // A blank in the other texts would throw in pnNumero.
    t.vII = Total_ICMSTot_vII.trimmed().isEmpty() ? Money() : pnNumero(Total_ICMSTot_vII);
    t.vIPI = pnNumero(Total_ICMSTot_vIPI);
    // A note's other expenses are its items' own; a receipt's items carry none (its header
    // holds them).
    t.vOutro = comItens && Modulo_Emissao_Sistema == mNotaSaida ? somaOutros : pnNumero(Total_ICMSTot_vOutro);
    t.vNF = pnNumero(Total_ICMSTot_vNF);
    // The note's discount is what its items declare (their own and their shares of the note's),
    // whatever figure of the whole the caller holds.
    t.vDesc = descontoItens;
    t.vFCPUFDest = vFCP;
    t.vICMSUFDest = vICMSDest;
    t.vICMSUFRemet = vICMSRemet;
    t.vTotTrib = Money();

    // ---- transport
    n.Transp.modFrete = Modalidade_Frete == 0   ? mfContaEmitente
                        : Modalidade_Frete == 1 ? mfContaDestinatario
                        : Modalidade_Frete == 2 ? mfContaTerceiros
                                                : mfSemFrete;
    // An NFC-e carries no freight, so the caller's choice above is replaced.
    if (nfce) n.Transp.modFrete = mfSemFrete;
    if (!nfce && Transp_Possui_Transp.trimmed() == QLatin1String("S")) {
        TTransporta& tr = n.Transp.Transporta;
        const QString doc = pnSemCaracteres(Transp_Transporta_CNPJCPF, "./-");
        // A carrier registered with a CNPJ of zeros is written without a document.
        tr.CNPJCPF = doc == QLatin1String("00000000000000") ? QString() : doc;
        tr.xNome = Transp_Transporta_xNome;
        tr.IE = Transp_Transporta_IE;
        tr.xEnder = Transp_Transporta_xEnder;
        tr.xMun = Transp_Transporta_xMun;
        tr.UF = Transp_Transporta_UF;
        n.Transp.veicTransp.placa = Transp_veicTransp_placa;
        n.Transp.veicTransp.UF = Transp_veicTransp_UF;
        n.Transp.veicTransp.RNTC = Transp_veicTransp_RNTC;
        TVolCollectionItem& v = n.Transp.Vol.Add();
        v.qVol = Volume_Quantidade;
        v.esp = Volume_Especie;
        v.marca = Volume_Marca;
        v.nVol = Volume_Numeracao;
        v.pesoL = Money::fromDouble(Volume_Peso_Liquido);
        v.pesoB = Money::fromDouble(Volume_Peso_Bruto);
    }

    // ---- billing
    if (!nfce && cdsCobranca.RecordCount() > 0) {
        // The invoice repeats figures already worked out above, so this block must stay after the
        // totals. Each charge row then becomes one instalment with its number, due date and
        // amount.
        n.Cobr.Fat.nFat = sNumNF;
        n.Cobr.Fat.vOrig = t.vProd;
        n.Cobr.Fat.vDesc = descontoItens;
        n.Cobr.Fat.vLiq = pnNumero(Total_ICMSTot_vNF);
        for (cdsCobranca.First(); !cdsCobranca.Eof(); cdsCobranca.Next()) {
            TDupCollectionItem& d = n.Cobr.Dup.Add();
            d.nDup = cdsCobranca.FieldByName(QStringLiteral("NumeroDoc")).AsString();
            d.dVenc = TDateTime(cdsCobranca.FieldByName(QStringLiteral("Vencimento")).AsDateTime());
            d.vDup = Money::fromDouble(cdsCobranca.FieldByName(QStringLiteral("Valor")).AsFloat());
        }
    }
    // Emptied outside the billing block, so an NFC-e, which writes no billing, does not leave its
    // charges for the next note.
    pnEsvaziar(cdsCobranca);

    n.InfAdic.infCpl = InfAdic_infCpl;
    n.InfAdic.infAdFisco = InfAdic_infAdFisco;

    // ---- payment (layout 4.00 only)
    if (versao == QLatin1String("4.00")) {
        // An adjustment or a return moves no money, so it declares "no payment" and the caller's
        // payment rows are not read.
        if (NFe_Finalidade == obAjuste || NFe_Finalidade == obDevolucao) {
            n.pag.Add().tPag = fpSemPagamento;
        } else {
            for (cdsPagamentos.First(); !cdsPagamentos.Eof(); cdsPagamentos.Next()) {
                TpagCollectionItem& pg = n.pag.Add();
                // The stored code counts from 1 and the enumeration from 0: 3 becomes entry 2. A
                // code of 0 is held at the first form, and one past the end becomes "other", so
                // the cast cannot leave the enumeration.
                pg.tPag = TfisFormaPagamento(qBound(0, cdsPagamentos.FieldByName(QStringLiteral("tPag")).AsInteger() - 1, int(fpOutro)));
                pg.vPag = Money::fromDouble(cdsPagamentos.FieldByName(QStringLiteral("vPag")).AsFloat());
            }
        }
        pnEsvaziar(cdsPagamentos);
    }

    // ---- export
    if (exterior && Tipo_Operacao_NF == obSaida) {
        n.exporta.UFembarq = n.exporta.UFSaidaPais = cfg->Emit_UF;
        n.exporta.xLocEmbarq = n.exporta.xLocExporta = n.exporta.xLocDespacho =
            cfg->Emit_Logradouro + QLatin1Char(' ') + cfg->Emit_Logra_numero;
    }
    EditChave->setText(n.infNFe.ID);
    return true;
}

// ---------------------------------------------------------------- the processes

QString TfProgresso_NFe_NFCe::chaveSemPrefixo() const
{
    // "NFe3519..." becomes "3519..."; a text without the letters keeps its start. The key is read
    // from the window's control, so EditChave has to be set before a file name is built from it.
    QString chave = EditChave->text();
    if (chave.contains(QLatin1String("NFe"))) chave = chave.mid(3);
    // The key names the note's files: only its letters and digits.
    return ParteNomeArquivo(chave);
}

// Resets the screen for a new run. The flag chooses only which pictures are shown: the CF-e sale
// passes true and the NF-e processes pass false through validarNota.
void TfProgresso_NFe_NFCe::iniciarValidacao(bool nfce)
{
    ImageNFe->setVisible(!nfce);
    ImageNFe_Danfe->setVisible(!nfce);
    ImageNFCe->setVisible(nfce);
    imageNFCe_Danfe->setVisible(nfce);
    JvGIFAnimatorProgresso->setVisible(true);
    MemoInfo->clear();
    MemoInfo->appendPlainText(QStringLiteral("\"Informções para Validação\""));
    mostrarValidando();
}

void TfProgresso_NFe_NFCe::mostrarValidando()
{
    lbl_validar->setText(QStringLiteral("Validando NF-e..."));
    lbl_validar->setVisible(true);
    img_validando->setVisible(true);
    img_validando->raise();
}

// Reads the recipient, then the items, then validates. The order matters because ValidarDados
// checks the fields PreencherDestinatario fills. The pause and processEvents before each step let
// the window show its progress.
bool TfProgresso_NFe_NFCe::lerEValidar(int pausa)
{
    for (auto passo : {&TfProgresso_NFe_NFCe::PreencherDestinatario, &TfProgresso_NFe_NFCe::SelecionarItens}) {
        Clock::Pausa(pausa);
        QCoreApplication::processEvents();
        (this->*passo)();
    }
    Clock::Pausa(pausa);
    QCoreApplication::processEvents();
    return ValidarDados();
}

// Sets the validation row to failed. The memo's closing lines are in falhaDados, apart from this,
// because the text-file process fails with a wording of its own.
void TfProgresso_NFe_NFCe::falhaValidacao(const QString& texto)
{
    lbl_validar->setText(texto);
    img_validando->setVisible(false);
    img_validado->setVisible(false);
    img_validando_nao->setVisible(true);
    img_validando_nao->raise();
}

void TfProgresso_NFe_NFCe::falhaDados()
{
    MemoInfo->appendPlainText(QStringLiteral("Alerta : analisar os erros apontados acima. NFe:") + sNumNF);
    MemoInfo->appendPlainText(QStringLiteral("**** Dados do Emissor/Destinatário/Itens NF com problemas ***"));
    MemoInfo->setVisible(true);
    JvGIFAnimatorProgresso->setVisible(false);
}

// The gate in front of transmission, re-verification and preview. False means the failure is
// already on the screen and the result is False, so callers just return.
bool TfProgresso_NFe_NFCe::validarNota()
{
    iniciarValidacao(false);
    if (lerEValidar(100)) return true;
    falhaValidacao(QStringLiteral("Problemas na validação dos \"Dados\"."));
    falhaDados();
    bProcesso_Geracao_OK = false;
    return false;
}

// Builds the note, signs it and stores its XML. True promises callers one signed note at position
// 0, which they use without checking the count again.
bool TfProgresso_NFe_NFCe::gerarEAssinar()
{
    QCoreApplication::processEvents();
    TNotasFiscais& notas = ZUZuNFe().NotasFiscais();
    // The list may still hold a note from an earlier step. Without this the new one would not be
    // item 0, and the old one would be signed and sent along with it.
    notas.Clear();
    ZUZuNFe().Configuracoes().Geral().SetModeloDF(moNFe);
    PreencherNFe();
    // The XML is generated from the filled fields, so this comes after PreencherNFe and before the
    // signature, which is made over the generated XML.
    notas.GerarNFe();
    bProcesso_Geracao_OK = true;
    lbl_validar->setText(QStringLiteral("NF-e Validada."));
    img_validando->setVisible(false);
    img_validado->setVisible(true);
    lbl_assinar->setText(QStringLiteral("Assiando NF-e..."));
    lbl_assinar->setVisible(true);
    img_assinado->setVisible(true);
    Clock::Pausa(200);
    QString alertas;
    if (notas.Count() > 0) {
        AssinarNotas();
        notas.Items(0).GravarXML();
        // The key is shown again after generation and signing, because the id PreencherNFe put in
        // the control was read before the XML was generated.
        EditChave->setText(notas.Items(0).NFe.infNFe.ID);
        alertas = notas.Items(0).Alertas();
    }
    // An empty list and a note with alerts both count as a failed signature. The alerts go to the
    // memo, the result is withdrawn and nothing is transmitted.
    if (notas.Count() == 0 || !alertas.isEmpty()) {
        bProcesso_Geracao_OK = false;
        lbl_assinar->setText(QStringLiteral("Problemas na assinatura."));
        img_assinando->setVisible(false);
        img_assinado->setVisible(false);
        img_assinar_nao->setVisible(true);
        MemoInfo->appendPlainText(QStringLiteral("Alerta : Erro ao Validar Assinatura NFe:") + sNumNF);
        MemoInfo->appendPlainText(QStringLiteral("Erro: "));
        MemoInfo->appendPlainText(QStringLiteral("Alertas: ") + alertas);
        MemoInfo->appendPlainText(QStringLiteral(" "));
        MemoInfo->setVisible(true);
        JvGIFAnimatorProgresso->setVisible(false);
        return false;
    }
    lbl_assinar->setText(QStringLiteral("NF-e Assinada."));
    return true;
}

// Copies the authority's answer to the result fields. TransmitirNFe calls it after the batch and
// again after the query by key, so the fields end with what the note's protocol holds at that
// point. The message text is the batch's in both cases.
void TfProgresso_NFe_NFCe::lerRetornoLote()
{
    const RespostaWS r = RespostaLote();
    sRespostaSEFAZ = r.mensagem;
    TNotasFiscais& notas = ZUZuNFe().NotasFiscais();
    // The note's own answer from its protocol; the batch's when the note has none.
    if (notas.Count() > 0 && notas.Items(0).NFe.procNFe.cStat != 0) {
        WS_cStat = notas.Items(0).NFe.procNFe.cStat;
        sWS_Protocolo = notas.Items(0).NFe.procNFe.nProt;
    } else {
        WS_cStat = r.cStat;
        sWS_Protocolo = r.protocolo;
    }
    MostrarMensagemStatus(WS_cStat);
}

// The single test of whether a status closes the note. Transmission and re-verification both use
// it, so they cannot disagree about the same code.
bool TfProgresso_NFe_NFCe::notaAceita(int cStat) { return REVAzAZa::CstatConfirmada(cStat); }

void TfProgresso_NFe_NFCe::AssinarNotas() { ZUZuNFe().NotasFiscais().Assinar(); }

bool TfProgresso_NFe_NFCe::EnviarLote(const QString& lote) { return ZUZuNFe().Enviar(lote, true, false, false); }

// Gathers the batch's answer as status, "code - text" message, protocol and raw XML.
// RespostaConsulta gives the same four for a query by key, so callers read either in the same way.
TfProgresso_NFe_NFCe::RespostaWS TfProgresso_NFe_NFCe::RespostaLote()
{
    const TNFeRetRecepcao& r = ZUZuNFe().WebServices().Retorno();
    return {r.cStat(), QString::number(r.cMsg()) + QStringLiteral(" - ") + r.xMsg(), r.Protocolo, r.RetWS};
}

// Takes the bare 44 digits. Callers hold the key with its "NFe" letters and pass mid(3).
bool TfProgresso_NFe_NFCe::ConsultarChave(const QString& chave)
{
    TNFeConsulta& c = ZUZuNFe().WebServices().Consulta();
    c.SetNFeChave(chave);
    return c.Executar();
}

TfProgresso_NFe_NFCe::RespostaWS TfProgresso_NFe_NFCe::RespostaConsulta()
{
    const TNFeConsulta& c = ZUZuNFe().WebServices().Consulta();
    return {c.cStat(), QString::number(c.cStat()) + QStringLiteral(" - ") + c.XMotivo(), c.Protocolo(), c.RetWS};
}

void TfProgresso_NFe_NFCe::ConsultarRecibo(const QString& recibo)
{
    TNFeRecibo& r = ZUZuNFe().WebServices().Recibo();
    r.Recibo = recibo;
    r.Executar();
}

void TfProgresso_NFe_NFCe::falhaResposta()
{
    lbl_RespostaSEFAZ->setText(QStringLiteral("Problemas NF-e."));
    img_Resposta->setVisible(false);
    img_resposta_ok->setVisible(false);
    img_resposta_nao->setVisible(true);
    alertaNota();
    JvGIFAnimatorProgresso->setVisible(false);
}

// Marks the answer as accepted, puts the full path in sNomeCaminhoArquivoXML and returns just the
// file name. The caller saves with that name and the same folder, so the file and the result field
// agree. The name comes from EditChave.
QString TfProgresso_NFe_NFCe::respostaAutorizada(const QString& pasta)
{
    img_Resposta->setVisible(false);
    img_resposta_ok->setVisible(true);
    const QString arquivo = chaveSemPrefixo() + QStringLiteral("-procNFe.xml");
    sNomeCaminhoArquivoXML = pasta + QLatin1Char('/') + arquivo;
    return arquivo;
}

void TfProgresso_NFe_NFCe::alertaNota()
{
    MemoInfo->appendPlainText(QStringLiteral("Alerta NFe:") + sNumNF + QStringLiteral(": "));
    MemoInfo->appendPlainText(QStringLiteral(" "));
    MemoInfo->setVisible(true);
}

void TfProgresso_NFe_NFCe::iniciarTransmissao(const QString& texto)
{
    lbl_transmitir->setText(texto);
    lbl_transmitir->setVisible(true);
    img_transmitindo->setVisible(true);
}

void TfProgresso_NFe_NFCe::falhaEnvio(const QString& texto)
{
    lbl_transmitir->setText(texto);
    img_transmitindo->setVisible(false);
    img_transmitido->setVisible(false);
    img_transmitir_nao->setVisible(true);
}

// After this call WS_cStat holds the answer's status, which TransmitirNFe tests on its next steps.
void TfProgresso_NFe_NFCe::mostrarRetornoLote()
{
    Clock::Pausa(500);
    MemoInfo->appendPlainText(QStringLiteral("---- Retorno WebService Envio NFe:") + sNumNF + QStringLiteral("----- "));
    MemoInfo->setPlainText(RespostaLote().retWS);
    lerRetornoLote();
}

void TfProgresso_NFe_NFCe::aguardarResposta()
{
    lbl_transmitir->setText(QStringLiteral("NF-e Transmitida."));
    img_transmitido->setVisible(true);
    lbl_RespostaSEFAZ->setText(QStringLiteral("Aguardando Resposta SEFAZ..."));
    lbl_RespostaSEFAZ->setVisible(true);
    img_Resposta->setVisible(true);
    Clock::Pausa(500);
}

// Lets the caller record the key before the document leaves. If the answer is then lost, the key
// is there to check the note with. Without a callback sending goes on; a callback that returns
// false stops it. The callback gets digits only, without the "NFe" letters of the id.
bool TfProgresso_NFe_NFCe::ChaveGravadaAntesDoEnvio(const QString& idInfNFe)
{
    if (!GravarChaveAntesDoEnvio) return true;
    const QString chave = QString(idInfNFe).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (GravarChaveAntesDoEnvio(chave)) return true;
    bProcesso_Geracao_OK = false;
    falhaEnvio(QStringLiteral("A chave de acesso não pôde ser gravada: nada foi enviado."));
    JvGIFAnimatorProgresso->setVisible(false);
    return false;
}

// Withdraws the recorded key by calling the callback with an empty one, but only on an HTTP status
// of 300 or more. After a 503 the key is taken back; after a 200 it stays, since the note may have
// been received.
void TfProgresso_NFe_NFCe::EnvioNaoRecebido()
{
    // No HTTP answer (a time-out, a dropped connection) or a 2xx one leaves the document possibly
    // received; an HTTP error status says the web server took nothing.
    if (GravarChaveAntesDoEnvio && ZUZuNFe().SSL().HTTPResultCode() >= 300) GravarChaveAntesDoEnvio(QString());
}

// Runs the full NF-e transmission: validate, sign, record the key, send, query by key, store the
// XML and PDF, then mail them. Each stage starts only when the one before succeeded, and WS_cStat
// carries the authority's verdict between them.
void TfProgresso_NFe_NFCe::TransmitirNFe()
{
    if (!validarNota() || !gerarEAssinar()) return;
    // Must stay between signing and sending: earlier there is no final key, and later a lost
    // answer would leave a sent note without a record.
    if (!ChaveGravadaAntesDoEnvio(ZUZuNFe().NotasFiscais().Items(0).NFe.infNFe.ID)) return;
    iniciarTransmissao(QStringLiteral("Transmitindo NF-e..."));
    // The note's number doubles as the batch number, digits only.
    const QString lote = QString(sNumNF).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    // Nothing counts as done until the answer says so; a refusal that leaves the component as
    // an error still records what the authority answered.
    bProcesso_Geracao_OK = false;
    bool r = false;
    try {
        r = EnviarLote(lote);
    } catch (...) {
        // First the recorded key is settled, then the answer is copied to the result fields, and
        // the exception goes on to the caller. The result is already False at this point.
        EnvioNaoRecebido();
        lerRetornoLote();
        throw;
    }
    mostrarRetornoLote();
    TNotasFiscais& notas = ZUZuNFe().NotasFiscais();
    // Only an authorised or denied note counts as processed; a rejected one is a failure.
    bProcesso_Geracao_OK = r && notaAceita(WS_cStat);
    if (!bProcesso_Geracao_OK) {
        falhaEnvio(QStringLiteral("Problemas ao Transmitir."));
        alertaNota();
        JvGIFAnimatorProgresso->setVisible(false);
        return;
    }
    aguardarResposta();
    EditChave->setText(notas.Items(0).NFe.infNFe.ID);
    sChaveAcessoNFe = EditChave->text();
    // An accepted batch is checked once more by the note's own key, and the second verdict decides
    // the result. mid(3) drops the "NFe" letters.
    const bool q = ConsultarChave(sChaveAcessoNFe.mid(3));
    MemoInfo->appendPlainText(QStringLiteral("--------------- Resposta SEFAZ ----------------"));
    MemoInfo->setPlainText(RespostaConsulta().retWS);
    lerRetornoLote();
    bProcesso_Geracao_OK = q && notaAceita(WS_cStat);
    if (!bProcesso_Geracao_OK) {
        falhaResposta();
        return;
    }
    const QString chave = chaveSemPrefixo();
    const QString pasta = CaminhoFiscal(CaminhoXML(), kPnAutorizada);
    const QString arquivo = respostaAutorizada(pasta);
    // A file that cannot be saved is only a warning: the authority has already accepted the note,
    // so the process must not end as a failure for it.
    if (!notas.Items(0).GravarXML(arquivo, pasta))
        MemoInfo->appendPlainText(QStringLiteral("Atenção: Não foi possível salvar o xml no diretorio: ") + sNomeCaminhoArquivoXML);
    // The list is loaded again from the stored file, so the PDF is drawn from the XML that was
    // kept. If loading fails no PDF is made, and the process still succeeds.
    notas.Clear();
    if (REVAzAZaDANFEClass* d = ZUZuNFe().DANFE()) d->SetPathPDF(pasta);
    if (notas.LoadFromFile(sNomeCaminhoArquivoXML) && ZUZuNFe().DANFE()) notas.ImprimirPDF();
    exibirSucesso();
    bProcesso_Geracao_OK = true;

    // The e-mail goes by itself; a failed check ends the process here.
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    // With no recipient address or an incomplete mail account the process ends after the click
    // handler, without the file checks below.
    if (Dest_email.trimmed().isEmpty() || cfg->Email_Servidor_SMTP.isEmpty() || cfg->Email_USUARIO.isEmpty() ||
        cfg->Email_SENHA.isEmpty()) {
        bbEnviarEmailClick();
        return;
    }
    bbEnviarEmailClick();
    // After the e-mail step the stored XML and its PDF are looked for again and written anew if
    // missing. The PDF is recognised by the name key + "-nfe.pdf" in the same folder.
    if (!QFile::exists(sNomeCaminhoArquivoXML) && notas.Count() > 0) {
        notas.Items(0).GravarXML(arquivo, pasta);
        if (ZUZuNFe().DANFE()) notas.ImprimirPDF();
    }
    if (!QFile::exists(pasta + QLatin1Char('/') + chave + QStringLiteral("-nfe.pdf")) && ZUZuNFe().DANFE()) {
        notas.Clear();
        if (notas.LoadFromFile(sNomeCaminhoArquivoXML)) notas.ImprimirPDF();
    }
}

// Checks a note whose answer was not received. The note is rebuilt and signed first, with the
// numeric code of its known key, so that an accepted one can be stored. Nothing is sent for
// authorisation here.
void TfProgresso_NFe_NFCe::VerificarNFe()
{
    if (!validarNota() || !gerarEAssinar()) return;
    iniciarTransmissao(QStringLiteral("Consultando NF-e..."));
    bProcesso_Geracao_OK = false;
    const QString lote = QString(sNumNF).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (sChaveAcessoNFe.trimmed().isEmpty()) ConsultarRecibo(lote);
    mostrarRetornoLote();
    aguardarResposta();
    // Without the key there is nothing to check the note against: a failure.
    bool a = false;
    TNotasFiscais& notas = ZUZuNFe().NotasFiscais();
    if (!sChaveAcessoNFe.trimmed().isEmpty()) {
        // The rebuilt note's own id is what gets queried, and it replaces the key the caller
        // passed in.
        EditChave->setText(notas.Items(0).NFe.infNFe.ID);
        sChaveAcessoNFe = EditChave->text();
        a = ConsultarChave(sChaveAcessoNFe.mid(3));
    }
    const RespostaWS consulta = RespostaConsulta();
    MemoInfo->appendPlainText(QStringLiteral("--------------- Resposta SEFAZ ----------------"));
    MemoInfo->setPlainText(consulta.retWS);
    // The verdict comes from the query by key, not from a batch, since this process sends none.
    WS_cStat = consulta.cStat;
    MostrarMensagemStatus(WS_cStat);
    sRespostaSEFAZ = RespostaLote().mensagem;
    sWS_Protocolo = consulta.protocolo;
    // Only a note the authority authorised (or denied) is kept as such.
    bProcesso_Geracao_OK = a && notaAceita(WS_cStat);
    // Both conditions are needed: the query must have succeeded and its status must be a confirmed
    // one. Only then is the note written to the folder of authorised notes.
    a = bProcesso_Geracao_OK;
    if (!a) {
        falhaResposta();
        return;
    }
    const QString pasta = CaminhoFiscal(ZUZuNFe().Configuracoes().Arquivos().PathSalvar(), kPnAutorizada);
    notas.Items(0).GravarXML(respostaAutorizada(pasta), pasta);
    exibirSucesso();
}

// Shows the note as it would print, after the same validation as a transmission but without
// signing or sending it. An NFC-e takes its own receipt form and an NF-e the component's print.
void TfProgresso_NFe_NFCe::PreVisualizarDANFE()
{
    if (!validarNota()) return;
    QCoreApplication::processEvents();
    ZUZuNFe().NotasFiscais().Clear();
    const bool nfce = Tipo_Geracao_NF == obNFCe;
    ZUZuNFe().Configuracoes().Geral().SetModeloDF(nfce ? moNFCe : moNFe);
    PreencherNFe();
    TNotasFiscais& notas = ZUZuNFe().NotasFiscais();
    if (notas.Count() > 0 && DanfeNFCe::EhNFCe(notas.Items(0).NFe)) {
        // The consumer's receipt as it would go, opened from the preview folder; nothing is
        // printed for a note not sent.
        notas.GerarNFe();
        // Previews have a folder of their own, so an unsent note's PDF does not lie among the
        // authorised ones. The folder is created first because it may not exist yet.
        const QString pasta = CaminhoFiscal(CaminhoXML(), QStringLiteral("NFe/Previa"));
        QDir().mkpath(pasta);
        const QString pdf = QDir(pasta).filePath(notas.Items(0).NumID() + QStringLiteral("-nfe.pdf"));
        DanfeNFCe::Gerar(ZUZuNFe(), notas.Items(0), pdf, false);
        ShellOpen(pdf);
        return;
    }
    notas.Imprimir();
}

// The DANFE of a loaded NFC-e: its 80 mm PDF beside its file, opened, and, once authorised,
// the receipt printer's copy. A printer that fails is told; the PDF stays.
void TfProgresso_NFe_NFCe::ImprimirDANFENFCe(NotaFiscal& nota, const QString& arquivoXML)
{
    // The PDF takes the XML's name: "x-procNFe.xml" gives "x-procNFe.pdf". A path without the .xml
    // ending just gets .pdf added.
    QString pdf = arquivoXML;
    if (pdf.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) pdf.chop(4);
    pdf += QStringLiteral(".pdf");
    // The last argument asks for the printed copy, so paper comes out only for an authorised
    // status. The returned text is the printer's failure, empty when there is none; the PDF is
    // opened before it is reported.
    const QString falha = DanfeNFCe::Gerar(ZUZuNFe(), nota, pdf, REVAzAZa::CstatAutorizada(nota.NFe.procNFe.cStat));
    ShellOpen(pdf);
    if (!falha.isEmpty()) {
        Dialogs().BringToFront();
        Dialogs().ShowMessage(QStringLiteral("Atenção...\rO DANFE da NFC-e não foi impresso: ") + falha);
    }
}

// Writes the note as a text file for another program instead of sending it. The steps reuse the
// rows of the transmission, with other wording, and nothing is signed.
void TfProgresso_NFe_NFCe::GerarArquivoTxtNFe()
{
    lblStatus->setVisible(false);
    PanelStatusWS->setVisible(false);
    ImageNFe->setVisible(true);
    ImageNFe_txt->setVisible(true);
    ImageNFe_Danfe->setVisible(false);
    JvGIFAnimatorProgresso->setVisible(true);
    MemoInfo->clear();
    MemoInfo->appendPlainText(QStringLiteral("\"Informções para Validação\""));
    QCoreApplication::processEvents();
    mostrarValidando();
    bProcesso_Geracao_OK = lerEValidar(500);
    if (!bProcesso_Geracao_OK) {
        falhaValidacao(QStringLiteral("Problemas com dados do emissor."));
        MemoInfo->appendPlainText(QStringLiteral("Alerta : analisar os erros apontados. NFe:") + sNumNF);
        MemoInfo->setVisible(true);
        return;
    }
    lbl_validar->setText(QStringLiteral("Dados do emissor - OK."));
    img_validando->setVisible(false);
    img_validado->setVisible(true);
    lbl_assinar->setText(QStringLiteral("Criar NF-e..."));
    lbl_assinar->setVisible(true);
    img_assinado->setVisible(true);
    TNotasFiscais& notas = ZUZuNFe().NotasFiscais();
    notas.Clear();
    ZUZuNFe().Configuracoes().Geral().SetModeloDF(moNFe);
    Clock::Pausa(200);
    const bool preenchida = PreencherNFe();
    Clock::Pausa(200);
    bProcesso_Geracao_OK = preenchida;
    lbl_assinar->setText(QStringLiteral("NF-e Criada."));
    iniciarTransmissao(QStringLiteral("Salvar Txt - NF-e..."));
    Clock::Pausa(500);

    // Nothing is done until the file is written: an error of the writer leaves the process
    // as a failure.
    bProcesso_Geracao_OK = false;
    // Number 1234 leaving on 5 March 2024 gives "IntegracaoNFe_1234_050324". The base path is
    // built before ".txt" is added to the name, because the .xml of the same name is looked for
    // too.
    sNomeArquivoTxtGerado = QStringLiteral("IntegracaoNFe_") + sNumNF + QLatin1Char('_') + dtDataSaida.date().toString(QStringLiteral("ddMMyy"));
    const QString base = CaminhoFiscal(sCaminho_integracao_nfe, sNomeArquivoTxtGerado);
    sNomeArquivoTxtGerado += QStringLiteral(".txt");
    // Files left by an earlier run for the same number and day are removed, so what lies there
    // afterwards comes from this run.
    if (QFile::exists(base + QStringLiteral(".xml"))) QFile::remove(base + QStringLiteral(".xml"));
    // Generation gives the note its id, which the next line shows, so it has to come first.
    notas.GerarNFe();
    EditChave->setText(notas.Items(0).NFe.infNFe.ID);
    const QString txt = base + QStringLiteral(".txt");
    if (QFile::exists(txt)) QFile::remove(txt);
    const bool gravou = notas.GravarTXT(txt);
    lblCaminhoSaldoTxt->setText(txt);
    Clock::Pausa(500);
    bProcesso_Geracao_OK = gravou;
    if (!gravou) {
        falhaEnvio(QStringLiteral("Problemas ao Salvar txt."));
        alertaNota();
        return;
    }
    lbl_transmitir->setText(QStringLiteral("NF-e txt Salvo."));
    img_transmitindo->setVisible(false);
    img_transmitido->setVisible(true);
    JvGIFAnimatorProgresso->setVisible(false);
    img_ok->setVisible(true);
    lbl_ok->setText(QStringLiteral("(Arquivo.txt) NF-e gerada com sucesso!!!"));
    lbl_ok->setVisible(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ImageNFe_txt, lblCaminhoSaldoTxt, EditChave, lbl_ChaveAcesso}) w->setVisible(true);
    // The note exists only as a text file, so the buttons that print, mail or cancel an issued
    // note are switched off.
    for (QPushButton* b : {bbDANFE, bbEnviarEmail, bbCancelarNFe}) b->setEnabled(false);
    repaint();
}

// Only prepares the screen: the recipient is read again, which gives the e-mail its address, and
// the key is shown. Printing waits for the DANFE button.
void TfProgresso_NFe_NFCe::PrepararReimpressao()
{
    Clock::Pausa(100);
    PreencherDestinatario();
    Clock::Pausa(100);
    if (!SelecionarItens()) {
        lbl_validar->setText(QStringLiteral("Problemas na validação dos \"Dados\"."));
        lbl_validar->setVisible(true);
        img_validando_nao->setVisible(true);
        falhaDados();
        return;
    }
    JvGIFAnimatorProgresso->setVisible(false);
    PanelStatusWS->setVisible(true);
    MemoInfo->setVisible(false);
    ImageNFe->setVisible(true);
    ImageNFe_Danfe->setVisible(true);
    ImageNFCe->setVisible(false);
    imageNFCe_Danfe->setVisible(false);
    mostrarReimpressao(sChaveAcessoNFe);
    if (auto* l = PanelStatusWS->findChild<QLabel*>(QStringLiteral("Label1"))) l->setText(bbDANFE->text());
    lbl_Ambiente->setVisible(false);
    lbl_Status_Servico->setVisible(false);
}

// Prints according to the process the window was opened for: the DANFE on a reprint, the letter on
// a correction letter. In the other processes the button does nothing.
void TfProgresso_NFe_NFCe::bbDANFEClick()
{
    const QString chave = chaveSemPrefixo();
    if (NFe_Executar == obImprimirDANFE) {
        TNotasFiscais& notas = ZUZuNFe().NotasFiscais();
        notas.Clear();
        const QString arquivo = CaminhoFiscal(CaminhoXML().isEmpty() ? TConfiguracao_NFe_NFCe::GetInstance()->Caminho_Salvar_XML : CaminhoXML(),
                                              kPnAutorizada + QLatin1Char('/') + chave + QStringLiteral("-procNFe.xml"));
        // The tests run from left to right: the file must exist, load and hold a note before item
        // 0 is used.
        if (!QFile::exists(arquivo) || !notas.LoadFromFile(arquivo) || notas.Count() == 0) {
            Dialogs().BringToFront();
            Dialogs().ShowMessage(QStringLiteral("Atenção...\rNão foi possível abrir o XML para imprimir o DANFE."));
            return;
        }
        if (DanfeNFCe::EhNFCe(notas.Items(0).NFe)) {
            // An NFC-e has the consumer's DANFE, never the NF-e's A4 form.
            ImprimirDANFENFCe(notas.Items(0), arquivo);
        } else if (Tipo_Geracao_NF == obNFe) {
            notas.Imprimir();
            notas.ImprimirPDF();
        }
    } else if (NFe_Executar == obImprimirCCe) {
        ImprimirCartaCorrecao();
    }
}

// Copies the mail account from the settings into the component before each sending; without a mail
// component there is nothing to set.
void TfProgresso_NFe_NFCe::configurarEmail()
{
    TZUZuMail* mail = ZUZuNFe().MAIL();
    if (!mail) return;
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    TZUZuMailConta& c = mail->Conta;
    c.host = cfg->Email_Servidor_SMTP;
    c.porta = QString::number(cfg->Email_PORTA);
    c.usuario = cfg->Email_USUARIO;
    c.senha = cfg->Email_SENHA;
    c.remetente = cfg->Email_USUARIO;
    c.nomeRemetente = cfg->Email_Assunto;
    c.ssl = cfg->Email_Autentica_SSL == QLatin1String("S");
    c.tls = true;
    c.confirmarLeitura = false;
    // Sending must finish before the call returns, because EnviarEmailNFe shows its success text
    // on the very next lines.
    c.usarThread = false;
}

// Mails the note to the recipient with the configured text. On a reprint the XML is loaded from
// the authorised folder; otherwise the note still in the component's list is sent, as
// TransmitirNFe leaves it.
void TfProgresso_NFe_NFCe::EnviarEmailNFe(const QString& chave)
{
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    lbl_ok->setText(QStringLiteral("Aguarde... Enviando email ao destinatário!"));
    lbl_ok->setVisible(true);
    QCoreApplication::processEvents();
    const QString pastaXML = CaminhoXML().isEmpty() ? cfg->Caminho_Salvar_XML : CaminhoXML();
    ZUZuNFe().Configuracoes().Arquivos().SetPathSalvar(pastaXML);
    mmEmailMsg->clear();
    const QStringList corpo{QStringLiteral("Segue arquivo XML gerado pela Empresa : ") + cfg->Emit_Fantsia,
                            QStringLiteral("Razão Social : ") + cfg->Emit_Razao, QStringLiteral("Chave de Acesso : ") + chave,
                            cfg->Email_Texto};
    for (const QString& l : corpo) mmEmailMsg->appendPlainText(l);
    TNotasFiscais& notas = ZUZuNFe().NotasFiscais();
    if (NFe_Executar == obImprimirDANFE) {
        notas.Clear();
        const QString arquivo = CaminhoFiscal(pastaXML, kPnAutorizada + QLatin1Char('/') + chave + QStringLiteral("-procNFe.xml"));
        if (QFile::exists(arquivo)) notas.LoadFromFile(arquivo);
    }
    if (REVAzAZaDANFEClass* d = ZUZuNFe().DANFE()) d->SetPathPDF(pastaXML);
    // Covers both a file that was not found and an empty list, before item 0 is used below.
    if (notas.Count() == 0) {
        Dialogs().BringToFront();
        Dialogs().ShowMessage(QStringLiteral("Atenção...\rNão foi possível abrir o XML."));
        return;
    }
    if (DanfeNFCe::EhNFCe(notas.Items(0).NFe)) {
        // An NFC-e goes with the consumer's DANFE, not the NF-e's A4 form.
        const QString pdf = CaminhoFiscal(pastaXML, notas.Items(0).NumID() + QStringLiteral("-nfe.pdf"));
        // The receipt is drawn just for the attachment: false leaves the printer out.
        DanfeNFCe::Gerar(ZUZuNFe(), notas.Items(0), pdf, false);
        configurarEmail();
        const QStringList copia{Dest_email};
        const QStringList anexos{pdf};
        // The fourth argument is false because the receipt's PDF travels as an attachment. The
        // NF-e below passes true and no attachments. An exception while sending skips the success
        // texts in both cases.
        notas.Items(0).EnviarEmail(Dest_email, cfg->Email_Assunto, &corpo, false, &copia, &anexos, nullptr);
        lblStatus->setText(QStringLiteral("Email enviado com sucesso!"));
        lbl_ok->setText(QStringLiteral("Processo concluído com sucesso!"));
        return;
    }
    if (Tipo_Geracao_NF != obNFe) return;
    if (ZUZuNFe().DANFE()) notas.ImprimirPDF();
    configurarEmail();
    const QStringList copia{Dest_email};
    notas.Items(0).EnviarEmail(Dest_email, cfg->Email_Assunto, &corpo, true, &copia, nullptr, nullptr);
    lblStatus->setText(QStringLiteral("Email enviado com sucesso!"));
    lbl_ok->setText(QStringLiteral("Processo concluído com sucesso!"));
}
