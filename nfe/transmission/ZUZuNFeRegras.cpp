// The business-rule check of an NF-e or NFC-e before it is sent: the tax authority's
// rejection rules that can be judged from the document and the settings, each with the
// authority's own code and wording. Every rule runs, in a fixed order (general, NFC-e or
// NF-e, billing, authorised downloads, items, totals, payments); each failure adds one line.
// Sums are kept in the model's exact decimal, so totals compare exactly.
#include "nfe/transmission/ZUZuNFeNotasFiscais.h"

#include <initializer_list>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/NFeW.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "platform/Clock.h"

namespace ZUZuNFeRegras_cpp {

// Ends each reported failure and the heading line, so the stored text splits into one line per
// broken rule.
const QString FimDeLinha = QStringLiteral("\r\n");
// This literal counts as a filled cEAN, so rule 889 accepts it, but not as a real GTIN, so the
// digit and prefix checks skip it.
const QString SemGTIN = QStringLiteral("SEM GTIN");
// Compared with comb.cProdANP. It switches on rules 854, 855 and 856 for such an item and switches
// off rule 461.
constexpr int ProdutoGLP = 210203001;

// The states without off-line contingency of the NFC-e, the states that forbid home
// delivery, and the CFOPs an NFC-e may carry: one table each, looked up as the authority's
// lists are ("the digits occur in the text").
const QStringList UFsSemContingenciaOffLine = {QStringLiteral("SP")};
// Looked up by whole entry and with case respected, so another state needs its own upper-case
// element in the list.
const QStringList UFsSemEntregaDomicilio = {QStringLiteral("XX")};
// Searched as plain text, not as a list. The commas keep the end of one code and the start of the
// next from forming a false match, since the searched text holds digits only.
const QString CFOPsNFCe = QStringLiteral("XXXX,5101,5102,5103,5104,5115,5401,5403,5405,5653,5656,5667,5933");

// The layout version in hundredths (4.00 -> 400), so that versions compare exactly.
int Versao(const TNFe& n)
{
    // Rounding, not truncation: a product that lands just under 310 in binary would otherwise
    // become 309 and trip rule 701.
    return qRound(n.infNFe.Versao() * 100);
}

// The state code of a municipality: its first two digits, 0 when they are no number.
int UFDoMunicipio(int cMun)
{
    // For example 3550308 gives "35" and then 35, which callers compare with UFparaCodigo of the
    // state's letters.
    return QString::number(cMun).left(2).toInt();
}

// True when t is one of the listed emission types; an empty list gives false.
bool Em(TfisTipoEmissao t, std::initializer_list<TfisTipoEmissao> lista)
{
    for (auto v : lista)
        if (t == v)
            return true;
    return false;
}

// These two issuing processes have their own series range, 890 to 899, and must use normal
// emission (rules 451 and 370). The other processes fall under rule 266 instead.
bool Avulsa(TfisProcessoEmissao p)
{
    return p == peAvulsaFisco || p == peAvulsaContribuinte;
}

// One value above zero is enough. Zero and negative amounts do not count, so a group left at its
// defaults reads as not informed.
bool Positivo(std::initializer_list<Money> valores)
{
    for (const Money& v : valores)
        if (v > Money())
            return true;
    return false;
}

// Text made only of spaces counts as empty, so a padded blank field does not make a group look
// informed.
bool AlgumPreenchido(std::initializer_list<QString> textos)
{
    for (const QString& t : textos)
        if (!t.trimmed().isEmpty())
            return true;
    return false;
}

// The access key's pieces against the model; stops at the first mismatch. The check digit
// is rule 253's.
bool ChaveConfereComCampos(const TNFe& n)
{
    // Stripping to digits and putting "NFe" back gives the same positions whether or not the ID
    // came with its prefix. The key's digits therefore start at position 4. A key that is too
    // short yields shorter or empty pieces, which fail the comparison.
    const QString chave = QStringLiteral("NFe") + ApenasDigitos(n.infNFe.ID);
    // Characters de to ate, counted from 1.
    const auto pedaco = [&](int de, int ate) { return chave.mid(de - 1, ate - de + 1); };
    // The key reserves 14 places for the issuer's document, so an 11-digit CPF is compared with
    // three zeros in front of it.
    QString cnpj = ApenasDigitos(n.Emit.CNPJCPF);
    if (cnpj.size() < 14)
        cnpj = QString(14 - cnpj.size(), QLatin1Char('0')) + cnpj;
    // The ranges are inclusive, follow one another without a gap and include the three letters of
    // the prefix. Model 55, series 1 and number 123 are expected as "55" at 24-25, "001" at 26-28
    // and "000000123" at 29-37. Position 47 is left out because it holds the check digit.
    const struct {
        int de, ate;
        QString esperado;
    } pedacos[] = {
        {4, 5, IntToStrZero(n.Ide.cUF, 2)},
        {6, 7, IntToStrZero(YearOf(NFeW::DataEmissaoDoDocumento(n)), 4).right(2)},
        {8, 9, IntToStrZero(MonthOf(NFeW::DataEmissaoDoDocumento(n)), 2)},
        {10, 23, cnpj.left(14)},
        {24, 25, IntToStrZero(n.Ide.modelo, 2)},
        {26, 28, IntToStrZero(n.Ide.serie, 3)},
        {29, 37, IntToStrZero(n.Ide.nNF, 9)},
        {38, 38, TipoEmissaoToStr(n.Ide.tpEmis)},
        {39, 46, IntToStrZero(n.Ide.cNF, 8)},
    };
    for (const auto& p : pedacos)
        if (pedaco(p.de, p.ate) != p.esperado)
            return false;
    return true;
}

// The exact check of rule 528: vBC x pICMS / 100 against vICMS, more than 0.01 apart.
bool ICMSDifereDoProduto(const TICMS& icms)
{
    // Both in units of 10^-10: raw values carry four decimals each.
    const __int128 produto = __int128(icms.vBC.raw()) * icms.pICMS.raw();
    // Dividing by 100 for the percentage turns the product's scale from 10^-8 to 10^-10, and the
    // factor 1000000 brings the four-decimal tax to the same scale. A base of 100.00 at 18 gives
    // 1000000 x 180000 = 180000000000, and a tax of 18.00 gives 180000 x 1000000, the same number.
    // The 128-bit type is needed because two 64-bit raw values are multiplied.
    const __int128 valor = __int128(icms.vICMS.raw()) * 1000000;
    // The sign is dropped below, so a tax that is too high and one that is too low are judged
    // alike.
    __int128 diferenca = produto - valor;
    if (diferenca < 0)
        diferenca = -diferenca;
    // 100000000 units of 10^-10 are 0.01. In the example above a tax of 18.01 is exactly that far
    // off and still passes, while 18.02 is reported.
    return diferenca > __int128(100000000);
}

// Filled by the item loop and read by the totals rules, so the loop must be complete before any
// total is compared. vBCISSQN has no total of its own to match and serves only rule 610. The two
// flags are set by a single matching item and are not reset by later ones.
struct Somas {
    Money vTotTrib, vBC, vICMS, vICMSDeson, vBCST, vICMSST, vFCP, vFCPST, vFCPSTRet;
    Money vFrete, vSeg, vDesc, vOutro, vII, vIPI, vPIS, vCOFINS, vBCISSQN, vIPIDevol, vProd;
    bool faturamentoDireto = false;
    bool cfopImportacao = false;
};

}  // namespace ZUZuNFeRegras_cpp

// Runs the whole set of rules on the note without changing it and returns true when none failed.
// The text of the failures goes to FErroRegrasdeNegocios, which is overwritten on each run, so a
// passing run also clears the messages of an earlier one.
bool NotaFiscal::ValidarRegrasdeNegocios()
{
    using namespace ZUZuNFeRegras_cpp;
    const TNFe& n = NFe;
    const TIde& ide = n.Ide;
    const TConfiguracoesNFe& conf = Configuracoes();
    // The emission type set in the configuration, as opposed to ide.tpEmis, the one written in the
    // note. Rules 570, 571 and 713 compare the two.
    const TfisTipoEmissao formaEmissao = conf.Geral().FormaEmissao;
    // Every moment is taken as the note's XML carries it, in the issuer state's time (a note
    // read keeps the digits of its own offset): the reception time, taken once, is the
    // state's now plus five minutes.
    const TDateTime recebimento = NFeW::MomentoDoDocumento(n, TDateTime(Clock::Now()), QString()) + 5.0 / (24 * 60);
    // TDateTime counts in days, so 30.0 in the rules below is thirty days and 10.0 / (24 * 60) is
    // ten minutes.
    const TDateTime dEmi = NFeW::MomentoDoDocumento(n, ide.dEmi, ide.FusoEmi);
    const TDateTime dSaiEnt = NFeW::MomentoDoDocumento(n, ide.dSaiEnt, ide.FusoSaiEnt);
    const TDateTime dhCont = NFeW::MomentoDoDocumento(n, ide.dhCont, ide.FusoCont);
    const int versao = Versao(n);
    // A model other than 65 or 55 goes through neither specific block; only the rules common to
    // both are applied to it.
    const bool nfce = ide.modelo == 65;
    const bool nfe = ide.modelo == 55;

    QString erros;
    // The condition is the failure, not the requirement: true adds the message. It does not stop
    // the method, and its argument is evaluated before the call, so a condition that reads a list
    // element needs its guard outside, as with the referenced note further down.
    const auto regra = [&erros](bool falhou, const char* mensagem) {
        if (falhou)
            erros += QString::fromUtf8(mensagem) + FimDeLinha;
    };

    // ---- General rules
    const TEmit& emitente = n.Emit;
    const QString ufEmit = emitente.EnderEmit.UF;
    regra(versao < 310, "701-Rejeição: Versão inválida");
    regra(!ChaveConfereComCampos(n),
          "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes");
    // Both sides are compared as text: the first two digits of the municipality against the state
    // code configured for the web service.
    regra(QString::number(emitente.EnderEmit.cMun).left(2) != QString::number(conf.WebServices().UFCodigo()),
          "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
    regra(ide.serie > 899 && ide.tpEmis != teSCAN, "503-Rejeição: Série utilizada fora da faixa permitida no SCAN (900-999)");
    // Because the reception time lies five minutes ahead of now, an issue time up to five minutes
    // in the future is accepted.
    regra(dEmi > recebimento, "703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento");
    // The limit also counts from the shifted reception time, so a note is late once it is older
    // than thirty days less five minutes.
    regra(recebimento - dEmi > 30.0, "228-Rejeição: Data de Emissão muito atrasada");
    regra(!ValidarChave(n.infNFe.ID), "253-Rejeição: Digito Verificador da chave de acesso composta inválida");
    regra(!ValidarMunicipio(ide.cMunFG), "270-Rejeição: Código Município do Fato Gerador: dígito inválido");
    regra(UFDoMunicipio(ide.cMunFG) != UFparaCodigo(ufEmit), "271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente");
    // Catches a note marked for SCAN or SVC while the configuration is set to normal emission. The
    // two rules after it look the other way, from a configured contingency to the note.
    regra(Em(ide.tpEmis, {teSCAN, teSVCAN, teSVCRS}) && formaEmissao == teNormal,
          "570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC");
    regra(ide.tpEmis != teSCAN && formaEmissao == teSCAN,
          "571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN");
    // Either SVC type in the note satisfies either SVC type in the configuration; the two need not
    // be the same one.
    regra(Em(formaEmissao, {teSVCAN, teSVCRS}) && !Em(ide.tpEmis, {teSVCAN, teSVCRS}),
          "713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada");
    regra(conf.WebServices().Ambiente != ide.tpAmb,
          "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do ambiente do Web Service)");
    regra(!Avulsa(ide.procEmi) && ide.serie > 889, "266-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)");
    // The limits are inclusive: 890 and 899 pass, 889 and 900 do not.
    regra(Avulsa(ide.procEmi) && (ide.serie < 890 || ide.serie > 899), "451-Rejeição: Processo de emissão informado inválido");
    regra(Avulsa(ide.procEmi) && ide.tpEmis != teNormal, "370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido");
    // Presence is judged on the raw ide.dhCont field, not on the moment converted above. Either a
    // justification or a date is enough to fail a note of normal emission.
    regra(ide.tpEmis == teNormal && (!ide.xJust.isEmpty() || ide.dhCont != TDateTime()),
          "556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal");
    regra(Em(ide.tpEmis, {teContingencia, teFSDA, teOffLine}) && ide.xJust.isEmpty(),
          "557-A Justificativa de entrada em contingência deve ser informada");
    regra(dhCont > recebimento, "558-Rejeição: Data de entrada em contingência posterior a data de recebimento");
    // The first test exempts a note without a contingency date. An unset date lies far more than
    // thirty days back and would otherwise be reported as late.
    regra(dhCont > TDateTime() && recebimento - dhCont > 30.0,
          "559-Rejeição: Data de entrada em contingência muito atrasada");
    regra(!ValidarCNPJDFe(emitente.CNPJCPF), "207-Rejeição: CNPJ do emitente inválido");
    regra(!ValidarMunicipio(emitente.EnderEmit.cMun), "272-Rejeição: Código Município do Emitente: dígito inválido");
    regra(UFDoMunicipio(emitente.EnderEmit.cMun) != UFparaCodigo(ufEmit), "273-Rejeição: Código Município do Emitente: difere da UF do emitente");
    regra(emitente.IE.isEmpty(), "229-Rejeição: IE do emitente não informada");
    regra(!ValidarIEDFe(emitente.IE, ufEmit), "209-Rejeição: IE do emitente inválida ");
    // The number of digits decides which document this is: more than 13 is checked as a CNPJ in
    // the next rule, and up to 11 as a CPF in rule 237, which belongs to the NF-e block.
    const QString docDest = ApenasDigitos(n.Dest.CNPJCPF.trimmed());
    regra(docDest.size() > 13 && !ValidarCNPJDFe(n.Dest.CNPJCPF), "208-Rejeição: CNPJ do destinatário inválido");

    const TRetirada& ret = n.Retirada;
    regra(ret.UF == UFExterior && ret.cMun != CodigoMunicipioExterior,
          "513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = \"EX\"");
    // The check digit is tested only when a municipality name is given, so a note without a pickup
    // place passes. The delivery place below follows the same three steps.
    regra(ret.UF != UFExterior && !ret.xMun.isEmpty() && !ValidarMunicipio(ret.cMun),
          "276-Rejeição: Código Município do Local de Retirada: dígito inválido");
    // Needs both a state and a positive municipality code, since a blank on either side leaves
    // nothing to compare.
    regra(!ret.UF.isEmpty() && ret.UF != UFExterior && ret.cMun > 0 && UFDoMunicipio(ret.cMun) != UFparaCodigo(ret.UF),
          "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada");
    const TEntrega& ent = n.Entrega;
    regra(ent.UF == UFExterior && ent.cMun != CodigoMunicipioExterior,
          "515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\"");
    regra(ent.UF != UFExterior && !ent.xMun.isEmpty() && !ValidarMunicipio(ent.cMun),
          "278-Rejeição: Código Município do Local de Entrega: dígito inválido");
    regra(!ent.UF.isEmpty() && ent.UF != UFExterior && ent.cMun > 0 && UFDoMunicipio(ent.cMun) != UFparaCodigo(ent.UF),
          "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega");

    const TTransporta& transp = n.Transp.Transporta;
    const QString docTransp = transp.CNPJCPF.trimmed();
    // The digit count chooses between rule 542 for a CNPJ and rule 543 for a CPF. Both first
    // require some text, so a note without a carrier document passes.
    const QString digitosTransp = ApenasDigitos(docTransp);
    regra(!docTransp.isEmpty() && digitosTransp.size() > 13 && !ValidarCNPJDFe(docTransp), "542-Rejeição: CNPJ do Transportador inválido");
    regra(!docTransp.isEmpty() && digitosTransp.size() < 12 && !ValidarCPFDFe(docTransp), "543-Rejeição: CPF do Transportador inválido");
    // The state registration is validated by the rules of a state, so it cannot be judged without
    // the UF; this rule reports that gap by itself.
    regra(!transp.IE.trimmed().isEmpty() && transp.UF.trimmed().isEmpty(), "559-Rejeição: UF do Transportador não informada");
    regra(!transp.IE.trimmed().isEmpty() && !ValidarIEDFe(transp.IE, transp.UF), "544-Rejeição: IE do Transportador inválida");

    const TveicTransp& veic = n.Transp.veicTransp;
    // Shared by the two models: an NFC-e may not carry a vehicle at all (756), an NF-e of layout
    // 4.00 may not in an interstate operation (868).
    const bool temVeiculo = AlgumPreenchido({veic.placa, veic.UF, veic.RNTC});

    if (nfce) {
        // ---- NFC-e
        const bool entregaDomicilio = ide.indPres == pcEntregaDomicilio;
        // The ten minutes count back from a reception time already five minutes ahead, which
        // leaves five minutes from now. At 12:00 the reception time is 12:05 and the limit 11:55,
        // so 11:54 fails and 11:55 passes. Off-line emission is not in the list, because such a
        // note is sent later than it was issued.
        regra(dEmi < recebimento - 10.0 / (24 * 60) && Em(ide.tpEmis, {teNormal, teSCAN, teSVCAN, teSVCRS}),
              "704-Rejeição: NFC-e com Data-Hora de emissão atrasada");
        regra(ide.dSaiEnt != TDateTime(), "705-Rejeição: NFC-e com data de entrada/saída");
        regra(ide.tpNF == tnEntrada, "706-Rejeição: NFC-e para operação de entrada");
        regra(ide.idDest != doInterna, "707-NFC-e para operação interestadual ou com o exterior");
        regra(ide.tpImp != tiNFCe && ide.tpImp != tiMsgEletronica, "709-Rejeição: NFC-e com formato de DANFE inválido");
        regra(ide.tpEmis == teOffLine && UFsSemContingenciaOffLine.contains(ufEmit), "712-Rejeição: NF-e com contingência off-line");
        regra(ide.tpEmis == teSCAN, "782-Rejeição: NFC-e não é autorizada pelo SCAN");
        regra(Em(ide.tpEmis, {teSVCAN, teSVCRS}), "783-Rejeição: NFC-e não é autorizada pela SVC");
        regra(ide.finNFe != fnNormal, "715-Rejeição: Rejeição: NFC-e com finalidade inválida");
        regra(ide.indFinal == cfNao, "716-Rejeição: NFC-e em operação não destinada a consumidor final");
        // An NFC-e is either in person or a home delivery. The second case loosens or reverses
        // several rules below, on address, freight and carrier.
        regra(ide.indPres != pcPresencial && !entregaDomicilio, "717-Rejeição: NFC-e em operação não presencial");
        regra(entregaDomicilio && UFsSemEntregaDomicilio.contains(ufEmit), "785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF");
        regra(ide.NFref.Count() > 0, "708-Rejeição: NFC-e não pode referenciar documento fiscal");
        regra(!emitente.IEST.trimmed().isEmpty(), "718-Rejeição: NFC-e não deve informar IE de Substituto Tributário");
        // The street of the delivery place or that of the recipient is enough; the rule fails only
        // when both are blank.
        regra(entregaDomicilio && ent.xLgr.trimmed().isEmpty() && n.Dest.EnderDest.xLgr.trimmed().isEmpty(),
              "787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário");
        regra(n.Dest.indIEDest != inNaoContribuinte, "789-Rejeição: NFC-e para destinatário contribuinte de ICMS");
        regra(!n.Dest.IE.trimmed().isEmpty(), "729-Rejeição: NFC-e com informação da IE do destinatário");
        regra(!n.Dest.ISUF.trimmed().isEmpty(), "730-Rejeição: NFC-e com Inscrição Suframa");
        regra(n.Transp.modFrete != mfSemFrete && !entregaDomicilio, "753-Rejeição: NFC-e com Frete");
        // Mirror of rule 786 below: without home delivery any carrier field is an error, and with
        // it the carrier's document and name are both required.
        regra(!entregaDomicilio && AlgumPreenchido({transp.CNPJCPF, transp.xNome, transp.IE, transp.xEnder, transp.xMun, transp.UF}),
              "754-Rejeição: NFC-e com dados do Transportador");
        regra(entregaDomicilio && (transp.CNPJCPF.trimmed().isEmpty() || transp.xNome.trimmed().isEmpty()),
              "786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador");
        const TretTransp& rt = n.Transp.retTransp;
        // The group is recognised by its content: one positive amount, a CFOP or a municipality
        // code is enough to count it as informed.
        regra(Positivo({rt.vServ, rt.vBCRet, rt.pICMSRet, rt.vICMSRet}) || !rt.CFOP.trimmed().isEmpty() || rt.cMunFG > 0,
              "755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte");
        regra(temVeiculo, "756-Rejeição: NFC-e com dados do veículo de Transporte");
        regra(n.Transp.Reboque.Count() > 0, "757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte");
        regra(!n.Transp.vagao.trimmed().isEmpty(), "758-Rejeição: NFC-e com dados do Vagão de Transporte");
        regra(!n.Transp.balsa.trimmed().isEmpty(), "759-Rejeição: NFC-e com dados da Balsa de Transporte");
        const TFat& fat = n.Cobr.Fat;
        regra(!fat.nFat.trimmed().isEmpty() || Positivo({fat.vOrig, fat.vDesc, fat.vLiq}) || n.Cobr.Dup.Count() > 0,
              "760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)");
        // Applies to an NFC-e of any layout version, whereas for an NF-e the payment group depends
        // on the version (rules 769 and 768 below).
        regra(n.pag.Count() == 0, "769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento");
        regra(!(n.compra.xNEmp.trimmed() + n.compra.xPed.trimmed() + n.compra.xCont.trimmed()).isEmpty(),
              "762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)");
        regra(AlgumPreenchido({n.cana.safra, n.cana.ref}) || n.cana.fordia.Count() > 0 || n.cana.deduc.Count() > 0,
              "763-Rejeição: NFC-e com dados de aquisição de Cana");
    } else if (nfe) {
        // ---- NF-e
        const TDest& dest = n.Dest;
        const QString ufDest = dest.EnderDest.UF;
        // No test for an empty date is needed here: an unset date lies in the past and cannot be
        // thirty days after reception. The next two rules look backwards and therefore need that
        // test.
        regra(dSaiEnt - recebimento > 30.0, "504-Rejeição: Data de Entrada/Saída posterior ao permitido");
        regra(dSaiEnt != TDateTime() && recebimento - dSaiEnt > 30.0, "505-Rejeição: Data de Entrada/Saída anterior ao permitido");
        regra(dSaiEnt != TDateTime() && dSaiEnt < dEmi, "506-Rejeição: Data de Saída menor que a Data de Emissão");
        regra(ide.tpImp == tiNFCe || ide.tpImp == tiMsgEletronica, "710-Rejeição: NF-e com formato de DANFE inválido");
        regra(ide.tpEmis == teOffLine, "711-Rejeição: NF-e com contingência off-line");
        const bool complementar = ide.finNFe == fnComplementar;
        regra(complementar && ide.NFref.Count() == 0, "254-Rejeição: NF-e complementar não possui NF referenciada");
        regra(complementar && ide.NFref.Count() > 1, "255-Rejeição: NF-e complementar possui mais de uma NF referenciada");
        // Items(0) is read only when there is exactly one reference; rules 254 and 255 have
        // already reported none or several.
        if (complementar && ide.NFref.Count() == 1) {
            const TNFrefCollectionItem& ref = ide.NFref.Items(0);
            // RefNF and RefNFP are each compared only when their document is filled, so a
            // reference that uses neither passes. The comparison is of the text as written,
            // punctuation included.
            regra((!ref.RefNF.CNPJ.isEmpty() && ref.RefNF.CNPJ != emitente.CNPJCPF) ||
                      (!ref.RefNFP.CNPJCPF.isEmpty() && ref.RefNFP.CNPJCPF != emitente.CNPJCPF),
                  "269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada");
            const int ufCodigo = UFparaCodigo(ufEmit);
            // A number above zero marks which kind of reference is in use, so the default state
            // code of the unused one is not compared.
            regra((ref.RefNF.nNF > 0 && ref.RefNF.cUF != ufCodigo) || (ref.RefNFP.nNF > 0 && ref.RefNFP.cUF != ufCodigo),
                  "678-Rejeição: NF referenciada com UF diferente da NF-e complementar");
        }
        regra(ide.finNFe == fnDevolucao && ide.NFref.Count() == 0, "321-Rejeição: NF-e devolução não possui NF referenciada");
        regra(ide.indPres == pcEntregaDomicilio, "794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio");
        // An empty document is let through here, since rule 721 decides when a CNPJ or CPF is
        // required.
        regra(!docDest.isEmpty() && docDest.size() <= 11 && !ValidarCPFDFe(dest.CNPJCPF), "237-Rejeição: CPF do destinatário inválido");
        regra(ide.idDest == doInterestadual && dest.CNPJCPF.trimmed().isEmpty(), "721-Rejeição: Operação interestadual deve informar CNPJ ou CPF");
        regra(ide.idDest == doInterna && !dest.idEstrangeiro.trimmed().isEmpty() && ide.indFinal != cfConsumidorFinal,
              "723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final");
        regra(dest.xNome.trimmed().isEmpty(), "724-Rejeição: NF-e sem o nome do destinatário");
        regra(dest.EnderDest.xLgr.trimmed().isEmpty(), "726-Rejeição: NF-e sem a informação de endereço do destinatário");
        regra(ufDest == UFExterior && dest.EnderDest.cMun != CodigoMunicipioExterior,
              "509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior");
        regra(ide.idDest == doExterior && ufDest != UFExterior, "727-Rejeição: Operação com Exterior e UF diferente de EX");
        regra(ide.idDest == doInterestadual && ufDest == UFExterior, "771-Rejeição: Operação Interestadual e UF de destino com EX");
        regra(ide.idDest == doInterestadual && ufDest == ufEmit, "772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente");
        // A buyer from another state may still make an internal purchase in person, so only the
        // other presence indicators are reported.
        regra(ide.idDest == doInterna && ufDest != ufEmit && ide.indPres != pcPresencial,
              "773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial");
        regra(ide.idDest == doExterior && dest.indIEDest != inNaoContribuinte,
              "790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS");
        // Layout 4.00 is the dividing line: from it on the payment group is required, and before
        // it, by the next rule, it is forbidden.
        regra(versao >= 400 && n.pag.Count() == 0, "769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento");
        regra(versao < 400 && n.pag.Count() > 0, "768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento");
        regra(versao >= 400 && ide.indPres == pcPresencialForaEstabelecimento && ide.NFref.Count() == 0,
              "864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF referenciada");
        regra(versao >= 400 && ide.idDest == doInterestadual && (temVeiculo || n.Transp.Reboque.Count() > 0),
              "868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados");

        // ---- Billing
        if (versao >= 400 && (ide.finNFe == fnNormal || complementar)) {
            const TFat& fat = n.Cobr.Fat;
            const Money vNF = n.Total.ICMSTot.vNF;
            regra(fat.vOrig < fat.vDesc, "895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura");
            // With an original value of 100.00 and a discount of 10.00 the net must be exactly
            // 90.00. A note without an invoice has zero in the three fields and passes.
            regra(fat.vLiq != fat.vOrig - fat.vDesc, "896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto");
            // The net value is compared only when it is positive; the original value is compared
            // in either case.
            regra((fat.vLiq > Money() && vNF < fat.vLiq) || vNF < fat.vOrig, "897-Rejeição: Valor da Fatura maior que Valor Total da NF-e");
            // A due date is a day: it is compared with the day of issue, not its time.
            const TDateTime diaEmissao = dEmi.Date();
            // Starting at the day of issue gives the first instalment something to be compared
            // with. A first due date before that day is thus reported by both 894 and 867.
            TDateTime anterior = diaEmissao;
            Money parcelas;
            for (int i = 0; i < n.Cobr.Dup.Count(); ++i) {
                const TDupCollectionItem& dup = n.Cobr.Dup.Items(i);
                regra(dup.nDup.isEmpty(), "857-Rejeição: Número da parcela inválido ou não informado");
                regra(dup.dVenc < diaEmissao, "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão");
                // Equal dates pass; only a step backwards fails.
                regra(dup.dVenc < anterior,
                      "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela anterior");
                // Moves on even after a failure, so each instalment is compared with its direct
                // predecessor, not with the latest date seen.
                anterior = dup.dVenc;
                parcelas += dup.vDup;
            }
            // Only a shortfall is reported: for a net of 90.00, instalments of 45.00 and 45.00
            // pass and 45.00 and 44.00 fail. A positive net without any instalment fails too,
            // because the sum stays at zero.
            regra((fat.vLiq > Money() && fat.vLiq > parcelas) || parcelas < fat.vOrig - fat.vDesc,
                  "872-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura");
        }
    }

    // ---- Authorised downloads
    for (int i = 0; i < n.autXML.Count(); ++i) {
        // The two rules below split on 11 digits without a gap, so each entry is checked as one
        // kind or the other; an entry without digits goes to the CPF check.
        const QString d = ApenasDigitos(n.autXML.Items(i).CNPJCPF.trimmed());
        regra(d.size() <= 11 && !ValidarCPFDFe(d), "325-Rejeição: CPF autorizado para download inválido");
        regra(d.size() > 11 && !ValidarCNPJDFe(d), "323-Rejeição: CNPJ autorizado para download inválido");
    }

    // ---- Items
    Somas s;
    for (int i = 0; i < n.Det.Count(); ++i) {
        const TDetCollectionItem& item = n.Det.Items(i);
        const TProd& prod = item.Prod;
        const TImposto& imp = item.Imposto;
        const TICMS& icms = imp.ICMS;
        // Items are numbered from 1 in the messages. The closing bracket belongs here because the
        // texts given to regraItem end in "[nItem:", so the third item reads "[nItem:3]".
        const QString nItem = QString::number(i + 1) + QLatin1Char(']');
        // Adds the item number to the message and appends to the same text as regra, which keeps
        // the order of the failures. Messages without the open bracket must go through regra
        // instead.
        const auto regraItem = [&](bool falhou, const char* mensagem) {
            if (falhou)
                erros += QString::fromUtf8(mensagem) + nItem + FimDeLinha;
        };

        // An item marked as not part of the total adds nothing to the sums, so the note's totals
        // must leave it out as well. Its other rules, and the two flags below, still apply.
        if (prod.IndTot == itSomaTotalNFe) {
            s.vTotTrib += imp.vTotTrib;
            s.vBC += icms.vBC;
            s.vICMS += icms.vICMS;
            s.vICMSDeson += icms.vICMSDeson;
            s.vBCST += icms.vBCST;
            s.vICMSST += icms.vICMSST;
            s.vFCP += icms.vFCP;
            s.vFCPST += icms.vFCPST;
            s.vFCPSTRet += icms.vFCPSTRet;
            s.vFrete += prod.vFrete;
            s.vSeg += prod.vSeg;
            s.vDesc += prod.vDesc;
            s.vOutro += prod.vOutro;
            s.vII += imp.II.vII;
            s.vIPI += imp.IPI.vIPI;
            s.vPIS += imp.PIS.vPIS;
            s.vCOFINS += imp.COFINS.vCOFINS;
            s.vBCISSQN += imp.ISSQN.vBC;
            s.vIPIDevol += item.vIPIDevol;
            // The product value of an item with NCM "00" is left out, except in an adjustment
            // note, while its ISSQN base is summed above. With 100.00 in both fields, rule 610
            // then counts 100.00 and not 200.00.
            if (prod.NCM != QLatin1String("00") || ide.finNFe == fnAjuste)
                s.vProd += prod.vProd;
        }
        if (prod.veicProd.tpOP == toFaturamentoDireto)
            s.faturamentoDireto = true;
        // One item with a CFOP starting with 3 is enough to switch off rule 610 for the whole
        // note.
        if (prod.CFOP.startsWith(QLatin1Char('3')))
            s.cfopImportacao = true;

        const QString ncm = prod.NCM.trimmed();
        // The code "00" is accepted as it is; any other needs at least eight characters.
        regra(ncm != QLatin1String("00") && ncm.size() < 8, "777-Rejeição: Obrigatória a informação do NCM completo");

        if (nfce) {
            const QString cfop = ApenasDigitos(prod.CFOP);
            // The empty test is needed because an empty text is found in any text and would pass
            // the search.
            regra(cfop.isEmpty() || !CFOPsNFCe.contains(cfop), "725-Rejeição: NFC-e com CFOP inválido");
            regra(prod.IndTot == itNaoSomaTotalNFe, "774-Rejeição: NFC-e com indicador de item não participante do total");
            regra(!prod.veicProd.chassi.isEmpty(), "736-Rejeição: NFC-e com grupo de Veículos novos");
            regra(prod.med.Count() > 0, "737-Rejeição: NFC-e com grupo de Medicamentos");
            regra(prod.arma.Count() > 0, "738-Rejeição: NFC-e com grupo de Armamentos");
            regra(!prod.nRECOPI.isEmpty(), "348-Rejeição: NFC-e com grupo RECOPI");
            regra(icms.CST == cst50, "766-Rejeição: NFC-e com CST 50-Suspensão");
            regra(icms.CST == cst51, "740-Rejeição: NFC-e com CST 51-Diferimento");
            regra(icms.CST == cstPart10 || icms.CST == cstPart90, "741-Rejeição: NFC-e com Partilha de ICMS entre UF");
            const TIPI& ipi = imp.IPI;
            // Tests for not zero, so unlike in Positivo a negative amount also counts as an
            // informed group.
            regra(!ipi.cEnq.isEmpty() || !ipi.vBC.isZero() || !ipi.qUnid.isZero() || !ipi.vUnid.isZero() || !ipi.pIPI.isZero() ||
                      !ipi.vIPI.isZero(),
                  "742-Rejeição: NFC-e com grupo do IPI");
            regra(Positivo({imp.II.vBc, imp.II.vDespAdu, imp.II.vII, imp.II.vIOF}) || prod.CFOP.startsWith(QLatin1Char('3')),
                  "743-Rejeição: NFC-e com grupo do II");
            regra(Positivo({imp.PISST.vBc, imp.PISST.pPis, imp.PISST.qBCProd, imp.PISST.vAliqProd, imp.PISST.vPIS}),
                  "746-Rejeição: NFC-e com grupo do PIS-ST");
            regra(Positivo({imp.COFINSST.vBC, imp.COFINSST.pCOFINS, imp.COFINSST.qBCProd, imp.COFINSST.vAliqProd, imp.COFINSST.vCOFINS}),
                  "749-Rejeição: NFC-e com grupo da COFINS-ST");
        } else if (nfe && versao >= 400) {
            // Written as "not above zero", so both a missing and a negative value are reported.
            regraItem(prod.comb.cProdANP == ProdutoGLP && !(prod.comb.vPart > Money()),
                      "856-Rejeição: Campo valor de partida não preenchido para produto GLP [nItem:");
        }

        // The product check is limited to these four tax situations in a normal note; for the
        // others vICMS is not compared with base times rate.
        regra((icms.CST == cst00 || icms.CST == cst10 || icms.CST == cst20 || icms.CST == cst70) && ide.finNFe == fnNormal &&
                  ICMSDifereDoProduto(icms),
              "528-Rejeição: Valor do ICMS difere do produto BC e Alíquota");
        regra(icms.motDesICMS == mdiSuframa && n.Dest.ISUF.isEmpty(), "625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM");
        const TISSQN& iss = imp.ISSQN;
        // The ISSQN group counts as informed when any of its values, its municipality or its
        // service code is filled.
        regra(emitente.IM.isEmpty() && (Positivo({iss.vBC, iss.vAliq, iss.vISSQN}) || iss.cMunFG > 0 || !iss.cListServ.isEmpty()),
              "530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal");
        regra(iss.cMunFG > 0 && !ValidarMunicipio(iss.cMunFG), "287-Rejeição: Código Município do FG - ISSQN: dígito inválido");

        if (versao >= 400) {
            const QString ean = prod.cEAN.trimmed(), eanTrib = prod.cEANTrib.trimmed();
            // Neither a blank nor the "SEM GTIN" text counts as a GTIN, so the check-digit and
            // prefix rules run only on a real code.
            const bool temGTIN = !ean.isEmpty() && ean != SemGTIN;
            const bool temGTINTrib = !eanTrib.isEmpty() && eanTrib != SemGTIN;
            regraItem(temGTIN && !ValidarGTINDFe(prod.cEAN), "611-Rejeição: GTIN (cEAN) inválido [nItem:");
            regraItem(temGTIN && !ValidarPrefixoGTINDFe(prod.cEAN), "882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem:");
            // Together with rule 886 this makes the two codes go in pairs: a real GTIN in one
            // field requires a real one in the other.
            regraItem(temGTIN && (eanTrib.isEmpty() || eanTrib == SemGTIN),
                      "885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem:");
            regraItem(temGTINTrib && !ValidarGTINDFe(prod.cEANTrib), "612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem:");
            regraItem(temGTINTrib && !ValidarPrefixoGTINDFe(prod.cEANTrib),
                      "884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem:");
            regraItem(temGTINTrib && (ean.isEmpty() || ean == SemGTIN),
                      "886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN [nItem:");
            // The field must hold something: a blank fails, while "SEM GTIN" states that the
            // product has no code and passes.
            regraItem(ean.isEmpty(), "889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem:");
            regraItem(prod.indEscala == ieNaoRelevante && prod.CNPJFab.isEmpty(),
                      "879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do Fabricante [nItem:");
            regra(!prod.CNPJFab.isEmpty() && !ValidarCNPJDFe(prod.CNPJFab), "489-Rejeição: CNPJFab informado inválido (DV ou zeros)");
            const TComb& comb = prod.comb;
            // Upper-casing first lets "kg" and "Kg" pass as well.
            regraItem(comb.cProdANP == ProdutoGLP && prod.uTrib.toUpper() != QLatin1String("KG"),
                      "854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem:");
            for (int r = 0; r < prod.rastro.Count(); ++r) {
                const TrastroCollectionItem& rastro = prod.rastro.Items(r);
                regraItem(rastro.dFab > dEmi, "877-Rejeição: Data de fabricação maior que a data de processamento [nItem:");
                regraItem(rastro.dFab > rastro.dVal, "870-Rejeição: Data de validade incompatível com data de fabricação [nItem:");
            }
            // Runs once for each medicine entry, so an item with two of them and no batch data
            // gets two lines.
            for (int m = 0; m < prod.med.Count(); ++m)
                regraItem(!prod.med.Items(m).cProdANVISA.isEmpty() && prod.rastro.Count() == 0,
                          "873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade [nItem:");
            regraItem(comb.cProdANP != ProdutoGLP && Positivo({comb.pGLP, comb.pGNn, comb.pGNi}),
                      "461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente de GLP [nItem:");
            // The three percentages must add up to exactly 100: 60, 25 and 15 pass, while a sum of
            // 99.99 fails.
            regraItem(comb.cProdANP == ProdutoGLP && comb.pGLP + comb.pGNn + comb.pGNi != Money(100),
                      "855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100 [nItem:");
        }
    }

    // ---- Totals
    const TICMSTot& tot = n.Total.ICMSTot;
    // From here on the sums are final. A note without items has sums of zero, so any total other
    // than zero is reported.
    regra(s.vBC != tot.vBC, "531-Rejeição: Total da BC ICMS difere do somatório dos itens");
    regra(s.vICMS != tot.vICMS, "532-Rejeição: Total do ICMS difere do somatório dos itens");
    regra(s.vICMSDeson != tot.vICMSDeson, "795-Rejeição: Total do ICMS desonerado difere do somatório dos itens");
    regra(s.vBCST != tot.vBCST, "533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens");
    regra(s.vICMSST != tot.vST, "534-Rejeição: Total do ICMS-ST difere do somatório dos itens");
    regra(s.vProd != tot.vProd, "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens");
    regra(s.vFrete != tot.vFrete, "535-Rejeição: Total do Frete difere do somatório dos itens");
    regra(s.vSeg != tot.vSeg, "536-Rejeição: Total do Seguro difere do somatório dos itens");
    regra(s.vDesc != tot.vDesc, "537-Rejeição: Total do Desconto difere do somatório dos itens");
    regra(s.vII != tot.vII, "601-Rejeição: Total do II difere do somatório dos itens");
    regra(s.vIPI != tot.vIPI, "538-Rejeição: Total do IPI difere do somatório dos itens");
    regra(s.vPIS != tot.vPIS, "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS");
    regra(s.vCOFINS != tot.vCOFINS, "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS");
    regra(s.vOutro != tot.vOutro, "604-Rejeição: Total do vOutro difere do somatório dos itens");
    regra(s.vFCP != tot.vFCP, "861-Rejeição: Total do FCP difere do somatório dos itens");
    // These three are compared for an NF-e only, although the loop sums them for both models and
    // rule 610 uses two of them.
    if (nfe) {
        regra(s.vFCPST != tot.vFCPST, "862-Rejeição: Total do FCP ST difere do somatório dos itens");
        regra(s.vFCPSTRet != tot.vFCPSTRet,
              "859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos itens");
        regra(s.vIPIDevol != tot.vIPIDevol, "863-Rejeição: Total do IPI devolvido difere do somatório dos itens");
    }
    if (!s.cfopImportacao) {
        // With direct invoicing the ICMS-ST, the FCP-ST and the returned IPI stay out of the
        // expected total; otherwise the three are added.
        const Money total = s.faturamentoDireto
            ? s.vProd + s.vFrete + s.vSeg + s.vOutro + s.vII + s.vIPI + s.vBCISSQN - (s.vDesc + s.vICMSDeson)
            : s.vProd + s.vICMSST + s.vFrete + s.vSeg + s.vOutro + s.vII + s.vIPI + s.vBCISSQN + s.vFCPST + s.vIPIDevol -
                  (s.vDesc + s.vICMSDeson);
        // The note may either deduct the exempted ICMS or not. With products of 100.00, a discount
        // of 5.00 and exempted ICMS of 10.00 the expected total is 85.00, and both 85.00 and 95.00
        // are accepted.
        regra(tot.vNF != total && tot.vNF != total + s.vICMSDeson,
              "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.");
    }
    regra(s.vTotTrib != tot.vTotTrib, "685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens");

    // ---- Payments
    Money pagos;
    for (int i = 0; i < n.pag.Count(); ++i)
        pagos += n.pag.Items(i).vPag;
    // Before layout 4.00 the payments must equal the total exactly, as no change is taken into
    // account.
    if (nfce && versao < 400) {
        regra(pagos != tot.vNF, "767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal");
    } else if (versao >= 400 && (ide.finNFe == fnNormal || ide.finNFe == fnComplementar)) {
        // From 4.00 on the payments may exceed the total, but the excess must equal the change.
        // For a total of 95.00, a payment of 100.00 needs change of 5.00; with no change given,
        // this rule passes and 869 fails.
        regra(tot.vNF > pagos, "767-Rejeição: Somatório dos pagamentos diferente do total da Nota Fiscal");
        regra(tot.vNF != pagos - n.pag.vTroco, "869-Rejeição: Valor do troco incorreto");
    }
    // In a return note each payment entry with another payment method adds its own line.
    if (versao >= 400 && ide.finNFe == fnDevolucao)
        for (int i = 0; i < n.pag.Count(); ++i)
            regra(n.pag.Items(i).tPag != fpSemPagamento,
                  "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento");

    // The heading is added only when something failed, because an empty text is what marks success
    // in the return below.
    if (!erros.isEmpty())
        erros = QStringLiteral("Erro(s) nas Regras de negócios da nota: ") + QString::number(ide.nNF) + FimDeLinha + erros;
    FErroRegrasdeNegocios = erros;
    return erros.isEmpty();
}

// Reads the same table as rule 712, so changing the list changes both. An empty state is refused,
// and the text is trimmed and upper-cased first, so " sp" is recognised as SP.
bool ContingenciaOffLineAdmitida(const QString& uf)
{
    const QString u = uf.trimmed().toUpper();
    return !u.isEmpty() && !ZUZuNFeRegras_cpp::UFsSemContingenciaOffLine.contains(u);
}
