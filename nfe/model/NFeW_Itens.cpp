// The NF-e XML writer: the items (det), their product with the import declarations, export
// details, batches and the groups of vehicles, medicines, weapons and fuel, and the frame of
// the item's taxes.
#include "nfe/model/NFeW.h"

#include "nfe/model/Auxiliar.h"
#include "nfe/model/ConversaoNFe.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "platform/Documentos.h"
#include "platform/Money.h"

namespace NFeW_Itens_cpp {

// The same name exists in the tax writer; the separate namespaces let each file keep its own
// constant.
const QString ConteudoInvalido = QStringLiteral("Conteúdo inválido");
// The %1 is filled with the limit by alertaOcorrencias.
const QString MaximoOcorrencias = QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo %1");
const QString DescNumeroItem = QStringLiteral("Numero do item");
// Replaces the description of the first item in a test-environment NFC-e; see GerarGrupoProd.
const QString ProdutoHomologacao = QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
const QString SemGTIN = QStringLiteral("SEM GTIN");
const QString DescUFCons = QStringLiteral("Sigla da UF de consumo");

// The platform's GTIN check, skipped for an empty code and for "SEM GTIN".
void alertaGTIN(TGerador& g, const char* id, const char* tag, const QString& descricao, const QString& codigo)
{
    // The comparison is exact, so another spelling or case of "SEM GTIN" goes to the check like
    // any other code.
    if (codigo.isEmpty() || codigo == SemGTIN)
        return;
    // The result is the message itself: an empty text means the code passed.
    const QString erro = ErroGTIN(codigo);
    if (!erro.isEmpty())
        g.wAlerta(QLatin1String(id), QLatin1String(tag), descricao, erro);
}

// Called after a group's loop, once its rows are in the XML, so an excess raises an alert and
// nothing is cut off. The limit itself is allowed: 990 items pass and 991 raise the alert with
// "Máximo 990". The description is the same for all groups; the ID and tag tell them apart.
void alertaOcorrencias(TGerador& g, const char* id, const char* tag, int quantidade, int maximo)
{
    if (quantidade > maximo)
        g.wAlerta(QLatin1String(id), QLatin1String(tag), DescNumeroItem, MaximoOcorrencias.arg(maximo));
}

// A unit price is a double: it is rounded on its decimal text, halves away from zero, so that
// the written value is the one typed.
double precoUnitario(double valor, int casas)
{
    // A tie moves away from zero on either side: at four places 1.00005 becomes 1.0001 and
    // -1.00005 becomes -1.0001.
    return RoundDouble(valor, casas, Rounding::HalfAwayFromZero);
}

// A gas percentage: 100 with two decimals, anything else with four.
TfisTipoCampo tipoPercentualGas(const Money& valor)
{
    // The percentages have a maximum length of 7. 99.9999 just fits, but 100.0000 would take eight
    // characters, while 100.00 takes six.
    return valor == Money(100) ? tcDe2 : tcDe4;
}

// The batch rows of a traced product or of a medicine: number, quantity, manufacture and
// expiry dates, under the four IDs of the group.
template <class Lote>
void escreveLote(TGerador& g, const char* idNumero, const char* idQuantidade, const char* idFabricacao,
                 const char* idValidade, const Lote& l)
{
    // Any type with nLote, qLote, dFab and dVal fits the template; it serves the items of rastro
    // and the items of med before 4.00. The surrounding group is opened and closed by the caller.
    g.wCampo(tcStr, QLatin1String(idNumero), QStringLiteral("nLote"), 1, 20, 1, l.nLote,
             QStringLiteral("Número do Lote do medicamento"));
    g.wCampo(tcDe3, QLatin1String(idQuantidade), QStringLiteral("qLote"), 0, 11, 1, l.qLote,
             QStringLiteral("Quantidade de produto no Lote do medicamento"));
    g.wCampo(tcDat, QLatin1String(idFabricacao), QStringLiteral("dFab"), 10, 10, 1, l.dFab, QStringLiteral("Data de fabricação"));
    g.wCampo(tcDat, QLatin1String(idValidade), QStringLiteral("dVal"), 10, 10, 1, l.dVal, QStringLiteral("Data de validade"));
}

}  // namespace NFeW_Itens_cpp

// ==== Items

void TNFeW::GerarGrupoDet()
{
    using namespace NFeW_Itens_cpp;
    TGerador& g = Gerador;
    // Items go out in collection order, and the index i is what the group methods use to find
    // their data. The nItem written is the number stored in the product, not i + 1.
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const TDetCollectionItem& det = NFe.Det.Items(i);
        const QString nItem = QString::number(det.Prod.nItem);
        // The attribute is part of the text given to wGrupo, whereas the closing call below
        // carries the bare name.
        g.wGrupo(QStringLiteral("det nItem=\"") + nItem + u'"', QStringLiteral("H01"));
        g.gtCampo(QStringLiteral("nItem"), nItem);
        // Product first, then taxes, then the devolved tax: the layout fixes the sequence of the
        // elements inside det, so these calls cannot be reordered.
        GerarGrupoProd(i);
        GerarGrupoImposto(i);
        // The devolved tax group has no test of its own, so this condition is what keeps it out of
        // ordinary items.
        if (det.pDevol > Money())
            GerarGrupoImpostoDevol(i);
        // Sets the level ID to that of det before infAdProd, which belongs directly to det and not
        // to the groups written just above.
        g.IDNivel = QStringLiteral("H01");
        g.wCampo(tcStr, QStringLiteral("V01"), QStringLiteral("infAdProd"), 1, 500, 0, det.infAdProd,
                 QStringLiteral("Informações adicionais do Produto"));
        g.wGrupo(QStringLiteral("/det"));
    }
    // Tested once, after all items have been written.
    alertaOcorrencias(g, "H02", "nItem", NFe.Det.Count(), 990);
}

// Writes one product in the sequence of the layout. The methods for NVE, DI, exports, batches,
// vehicle, medicine, weapon and fuel are called in the middle of the product's own rows because
// their groups stand at those places. They write nothing when the item has no such data, so apart
// from the version test on the batches no condition is needed here.
void TNFeW::GerarGrupoProd(int i)
{
    using namespace NFeW_Itens_cpp;
    TGerador& g = Gerador;
    const TProd& p = NFe.Det.Items(i).Prod;
    // The two thresholds that change the product rows: 2.00 brings ten-decimal prices and indTot,
    // and 4.00 brings the extended CEST rows and the batches.
    const bool v2 = VersaoMinima(2.00);
    const bool v4 = VersaoMinima(4.00);
    g.wGrupo(QStringLiteral("prod"), QStringLiteral("I01"));
    g.wCampo(tcStr, QStringLiteral("I02"), QStringLiteral("cProd"), 1, 60, 1, p.cProd,
             QStringLiteral("Código do produto ou serviço"));
    const QString descEAN = QStringLiteral("Código de Barra do Item");
    g.wCampo(tcStr, QStringLiteral("I03"), QStringLiteral("cEAN"), 0, 14, 1, p.cEAN, descEAN);
    // The row is written first and checked afterwards, so a wrong code stays in the XML and is
    // reported beside it.
    alertaGTIN(g, "I03", "cEAN", descEAN, p.cEAN);
    // All three conditions are needed: item number 1, the test environment and model 65. The
    // number tested is the product's nItem, not the loop index. The other items keep their own
    // descriptions.
    const bool homologacaoNFCe = p.nItem == 1 && NFe.Ide.tpAmb == taHomologacao && NFe.Ide.modelo == 65;
    g.wCampo(tcStr, QStringLiteral("I04"), QStringLiteral("xProd"), 1, 120, 1, homologacaoNFCe ? ProdutoHomologacao : p.xProd,
             QStringLiteral("Descrição do Produto ou Serviço"));
    g.wCampo(tcStr, QStringLiteral("I05"), QStringLiteral("NCM"), 2, 8, v2 ? 1 : 0, p.NCM, QStringLiteral("Código NCM"));
    GerarGrupoNVE(i);
    const QString descCEST = QStringLiteral("Código Identificador da Substitução Tributária");
    // Stripping the punctuation turns "17.049.00" into "1704900", the seven digits that the
    // field's length asks for.
    const QString cest = ApenasDigitos(p.CEST);
    if (v4) {
        // From 4.00 indEscala and CNPJFab accompany the CEST and are left out with it when it has
        // no digits. cBenef below stands outside this test because it does not depend on the CEST.
        if (!cest.isEmpty()) {
            g.wCampo(tcStr, QStringLiteral("I05c"), QStringLiteral("CEST"), 7, 7, 1, cest, descCEST);
            g.wCampo(tcStr, QStringLiteral("I05d"), QStringLiteral("indEscala"), 1, 1, 0, IndEscalaToStr(p.indEscala),
                     QStringLiteral("Indicador de Escala de Produção"));
            g.wCampo(tcStr, QStringLiteral("I05e"), QStringLiteral("CNPJFab"), 14, 14, 0, p.CNPJFab,
                     QStringLiteral("CNPJ do Fabricante da Mercadoria"));
        }
        g.wCampo(tcStr, QStringLiteral("I05f"), QStringLiteral("cBenef"), 8, 10, 0, p.cBenef,
                 QStringLiteral("Código de Benefício Fiscal na UF aplicado ao item"));
    } else {
        // Before 4.00 the CEST has another ID and stands alone. The call is made even when the
        // text is empty, with occ 0 in place of the 1 used above.
        g.wCampo(tcStr, QStringLiteral("I05w"), QStringLiteral("CEST"), 7, 7, 0, cest, descCEST);
    }
    g.wCampo(tcStr, QStringLiteral("I06"), QStringLiteral("EXTIPI"), 2, 3, 0, p.EXTIPI, QStringLiteral("EX_TIPI"));
    // Digits only, so a CFOP typed as "5.102" is written as "5102" and fits the length of four.
    g.wCampo(tcEsp, QStringLiteral("I08"), QStringLiteral("CFOP"), 4, 4, 1, ApenasDigitos(p.CFOP), QStringLiteral("CFOP"));
    g.wCampo(tcStr, QStringLiteral("I09"), QStringLiteral("uCom"), 1, 6, 1, p.uCom, QStringLiteral("Unidade Comercial"));
    g.wCampo(tcDe4, QStringLiteral("I10"), QStringLiteral("qCom"), 0, 15, 1, p.qCom, QStringLiteral("Quantidade Comercial"));
    // The field type and the number of decimals must agree: the price is rounded to casasPreco
    // before wCampo receives it, and tipoPreco says how many decimals to print. Both serve vUnCom
    // and vUnTrib.
    const TfisTipoCampo tipoPreco = v2 ? tcDe10 : tcDe4;
    const int casasPreco = v2 ? 10 : 4;
    g.wCampo(tipoPreco, QStringLiteral("I10a"), QStringLiteral("vUnCom"), 0, 21, 1, precoUnitario(p.vUnCom, casasPreco),
             QStringLiteral("Valor Unitário de Comercialização"));
    // The total is taken from the item as it stands; it is not recomputed from qCom and vUnCom, so
    // a caller who changes either must update vProd as well.
    g.wCampo(tcDe2, QStringLiteral("I11"), QStringLiteral("vProd"), 0, 15, 1, p.vProd,
             QStringLiteral("Valor Total Bruto dos Produtos ou Serviços"));
    const QString descEANTrib = QStringLiteral("Código de Barra do Item Tributação");
    // The taxable unit has a barcode, unit, quantity and price of its own. They are written from
    // their own fields and are not copied from the commercial ones when empty.
    g.wCampo(tcStr, QStringLiteral("I12"), QStringLiteral("cEANTrib"), 0, 14, 1, p.cEANTrib, descEANTrib);
    alertaGTIN(g, "I12", "cEANTrib", descEANTrib, p.cEANTrib);
    g.wCampo(tcStr, QStringLiteral("I13"), QStringLiteral("uTrib"), 1, 6, 1, p.uTrib, QStringLiteral("Unidade Tributável"));
    g.wCampo(tcDe4, QStringLiteral("I14"), QStringLiteral("qTrib"), 0, 15, 1, p.qTrib, QStringLiteral("Quantidade Tributável"));
    g.wCampo(tipoPreco, QStringLiteral("I14a"), QStringLiteral("vUnTrib"), 0, 21, 1, precoUnitario(p.vUnTrib, casasPreco),
             QStringLiteral("Valor unitário de Tributação"));
    g.wCampo(tcDe2, QStringLiteral("I15"), QStringLiteral("vFrete"), 0, 15, 0, p.vFrete, QStringLiteral("Valor Total do Frete"));
    g.wCampo(tcDe2, QStringLiteral("I16"), QStringLiteral("vSeg"), 0, 15, 0, p.vSeg, QStringLiteral("Valor Total do Seguro"));
    g.wCampo(tcDe2, QStringLiteral("I17"), QStringLiteral("vDesc"), 0, 15, 0, p.vDesc, QStringLiteral("Valor do desconto"));
    g.wCampo(tcDe2, QStringLiteral("I17a"), QStringLiteral("vOutro"), 0, 15, 0, p.vOutro,
             QStringLiteral("Outras Despesas Acessórias"));
    if (v2)
        g.wCampo(tcStr, QStringLiteral("I17b"), QStringLiteral("indTot"), 1, 1, 1, IndicadorTotalToStr(p.IndTot),
                 QStringLiteral("Indicador de soma no total da NFe"));
    // Imports before exports, both ahead of the purchase order rows, as the layout orders them.
    GerarGrupoDI(i);
    GerarGrupoDetExport(i);
    g.wCampo(tcStr, QStringLiteral("I30"), QStringLiteral("xPed"), 1, 15, 0, p.xPed, QStringLiteral("Pedido"));
    g.wCampo(tcStr, QStringLiteral("I31"), QStringLiteral("nItemPed"), 6, 6, 0, ApenasDigitos(p.nItemPed),
             QStringLiteral("Item do Pedido de Compra da DI – adição"));
    g.wCampo(tcStr, QStringLiteral("I70"), QStringLiteral("nFCI"), 36, 36, 0, p.nFCI, QStringLiteral("Número de Controle da FCI"));
    // From 4.00 the batches are a group of the product. In older layouts escreveLote is reached
    // through the medicines instead.
    if (v4)
        GerarGrupoRastro(i);
    GerarGrupoVeicProd(i);
    GerarGrupoMed(i);
    GerarGrupoArma(i);
    GerarGrupoComb(i);
    const QString descRECOPI = QStringLiteral("Número do RECOPI");
    g.wCampo(tcStr, QStringLiteral("L109"), QStringLiteral("nRECOPI"), 20, 20, 0, p.nRECOPI, descRECOPI);
    // An empty or blank number is allowed and skips the check; only a filled one can raise the
    // alert.
    if (!p.nRECOPI.trimmed().isEmpty() && !ValidarRECOPI(p.nRECOPI))
        g.wAlerta(QStringLiteral("L109"), QStringLiteral("nRECOPI"), descRECOPI, ConteudoInvalido);
    g.wGrupo(QStringLiteral("/prod"));
}

// One NVE row per code, with no group around them. Each code is checked as it is written, and the
// count is tested at the end against a limit of 8.
void TNFeW::GerarGrupoNVE(int i)
{
    using namespace NFeW_Itens_cpp;
    const TNVECollection& nve = NFe.Det.Items(i).Prod.NVE;
    const QString desc = QStringLiteral("Nomenclatura de Valor Aduaneiro e Estatística");
    for (int n = 0; n < nve.Count(); ++n) {
        const QString codigo = nve.Items(n).NVE;
        Gerador.wCampo(tcStr, QStringLiteral("I05a"), QStringLiteral("NVE"), 6, 6, 0, codigo, desc);
        // The check has no exception for an empty code, unlike the checks of the optional RECOPI
        // and drawback numbers.
        if (!ValidarNVE(codigo))
            Gerador.wAlerta(QStringLiteral("I05a"), QStringLiteral("NVE"), desc, ConteudoInvalido);
    }
    alertaOcorrencias(Gerador, "I05a", "NVE", nve.Count(), 8);
}

// Writes the import declarations, each with its additions nested before the closing tag. An item
// without declarations leaves nothing in the XML.
void TNFeW::GerarGrupoDI(int i)
{
    using namespace NFeW_Itens_cpp;
    TGerador& g = Gerador;
    const TDICollection& dis = NFe.Det.Items(i).Prod.DI;
    const bool v3 = VersaoMinima(3.00);
    for (int d = 0; d < dis.Count(); ++d) {
        const TDICollectionItem& di = dis.Items(d);
        g.wGrupo(QStringLiteral("DI"), QStringLiteral("I18"));
        const QString descDI = QStringLiteral("Numero do Documento de Importação DI/DSI/DA");
        g.wCampo(tcStr, QStringLiteral("I19"), QStringLiteral("nDI"), 1, 12, 1, di.nDi, descDI);
        // Two kinds of document number are accepted, so the alert needs both checks to refuse it.
        // Joining the tests with "or" would report numbers that are valid in one of the two forms.
        if (!ValidarNumeroDI(di.nDi) && !ValidarNumeroDocImportacaoDV(di.nDi))
            g.wAlerta(QStringLiteral("I19"), QStringLiteral("nDI"), descDI, ConteudoInvalido);
        g.wCampo(tcDat, QStringLiteral("I20"), QStringLiteral("dDI"), 10, 10, 1, di.dDi, QStringLiteral("Data de registro da DI/DSI/DA"));
        g.wCampo(tcStr, QStringLiteral("I21"), QStringLiteral("xLocDesemb"), 1, 60, 1, di.xLocDesemb,
                 QStringLiteral("Local de Desembaraço"));
        const QString descUFDesemb = QStringLiteral("Sigla da UF onde ocorreu o Desembaraço Aduaneiro");
        g.wCampo(tcStr, QStringLiteral("I22"), QStringLiteral("UFDesemb"), 2, 2, 1, di.UFDesemb, descUFDesemb);
        if (!ValidarUFDFe(di.UFDesemb))
            g.wAlerta(QStringLiteral("I22"), QStringLiteral("UFDesemb"), descUFDesemb, ConteudoInvalido);
        g.wCampo(tcDat, QStringLiteral("I23"), QStringLiteral("dDesemb"), 10, 10, 1, di.dDesemb,
                 QStringLiteral("Data do Desembaraço Aduaneiro"));
        // The transport route, the freight surcharge, the form of import and the third party
        // belong to the layout from 3.00 on.
        if (v3) {
            g.wCampo(tcStr, QStringLiteral("I23a"), QStringLiteral("tpViaTransp"), 2, 2, 1, TipoViaTranspToStr(di.tpViaTransp),
                     QStringLiteral("Via de Transporte Internacional"));
            // occ depends on the route: 1 for maritime transport, where the surcharge applies, and
            // 0 for the other routes.
            g.wCampo(tcDe2, QStringLiteral("I23b"), QStringLiteral("vAFRMM"), 0, 15, di.tpViaTransp == tvMaritima ? 1 : 0,
                     di.vAFRMM, QStringLiteral("Valor da AFRMM"));
            g.wCampo(tcStr, QStringLiteral("I23c"), QStringLiteral("tpIntermedio"), 1, 1, 1, TipoIntermedioToStr(di.tpIntermedio),
                     QStringLiteral("Forma de Importação"));
            g.wCampo(tcStr, QStringLiteral("I23d"), QStringLiteral("CNPJ"), 14, 14, 0, di.CNPJ, QStringLiteral("CNPJ(MF)"));
            const QString descUFTerceiro = QStringLiteral("Sigla da UF");
            g.wCampo(tcStr, QStringLiteral("I23e"), QStringLiteral("UFTerceiro"), 2, 2, 0, di.UFTerceiro, descUFTerceiro);
            // The third party's state is optional, so an empty one is not checked. The state of
            // clearance above has no such exception.
            if (!di.UFTerceiro.isEmpty() && !ValidarUFDFe(di.UFTerceiro))
                g.wAlerta(QStringLiteral("I23e"), QStringLiteral("UFTerceiro"), descUFTerceiro, ConteudoInvalido);
        }
        g.wCampo(tcStr, QStringLiteral("I24"), QStringLiteral("cExportador"), 1, 60, 1, di.cExportador,
                 QStringLiteral("Código do exportador"));
        // Passes both indexes, since the additions hang from declaration d of item i.
        GerarGrupoAdi(i, d);
        g.wGrupo(QStringLiteral("/DI"));
    }
    // The limit of 100 is for the declarations of this item; GerarGrupoAdi counts the additions
    // separately.
    alertaOcorrencias(g, "I18", "DI", dis.Count(), 100);
}

// Finds the declaration again through i and d, so both must be valid indexes. It is meant to run
// between the opening and closing of that DI group, which GerarGrupoDI does.
void TNFeW::GerarGrupoAdi(int i, int d)
{
    using namespace NFeW_Itens_cpp;
    TGerador& g = Gerador;
    const TAdiCollection& adicoes = NFe.Det.Items(i).Prod.DI.Items(d).adi;
    const QString descDraw = QStringLiteral("Número do Drawback");
    for (int a = 0; a < adicoes.Count(); ++a) {
        const TAdiCollectionItem& x = adicoes.Items(a);
        g.wGrupo(QStringLiteral("adi"), QStringLiteral("I25"));
        g.wCampo(tcInt, QStringLiteral("I26"), QStringLiteral("nAdicao"), 1, 3, 1, x.nAdicao, QStringLiteral("Numero da Adição"));
        g.wCampo(tcInt, QStringLiteral("I27"), QStringLiteral("nSeqAdic"), 1, 3, 1, x.nSeqAdi,
                 QStringLiteral("Numero seqüencial do item dentro da adição"));
        g.wCampo(tcStr, QStringLiteral("I28"), QStringLiteral("cFabricante"), 1, 60, 1, x.cFabricante, QStringLiteral("Fabricante"));
        g.wCampo(tcDe2, QStringLiteral("I29"), QStringLiteral("vDescDI"), 0, 15, 0, x.vDescDI,
                 QStringLiteral("Valor do desconto do item da DI – adição"));
        g.wCampo(tcStr, QStringLiteral("I29a"), QStringLiteral("nDraw"), 9, 11, 0, x.nDraw, descDraw);
        // Drawback is optional: blanks count as absent and are not reported.
        if (!x.nDraw.trimmed().isEmpty() && !ValidarNumeroDrawback(x.nDraw))
            g.wAlerta(QStringLiteral("I29a"), QStringLiteral("nDraw"), descDraw, ConteudoInvalido);
        g.wGrupo(QStringLiteral("/adi"));
    }
    // Counted per declaration: two declarations with 60 additions each raise no alert, while a
    // single one with 101 does.
    alertaOcorrencias(g, "I25", "adi", adicoes.Count(), 100);
}

// Writes one detExport per entry, with the drawback number and, when there is one, the indirect
// export nested inside it.
void TNFeW::GerarGrupoDetExport(int i)
{
    using namespace NFeW_Itens_cpp;
    TGerador& g = Gerador;
    const TdetExportCollection& exportacoes = NFe.Det.Items(i).Prod.detExport;
    const QString descDraw = QStringLiteral("Número do Drawback");
    for (int e = 0; e < exportacoes.Count(); ++e) {
        const TdetExportCollectionItem& x = exportacoes.Items(e);
        g.wGrupo(QStringLiteral("detExport"), QStringLiteral("I50"));
        g.wCampo(tcStr, QStringLiteral("I51"), QStringLiteral("nDraw"), 9, 11, 0, x.nDraw, descDraw);
        if (!x.nDraw.trimmed().isEmpty() && !ValidarNumeroDrawback(x.nDraw))
            g.wAlerta(QStringLiteral("I51"), QStringLiteral("nDraw"), descDraw, ConteudoInvalido);
        // Either the export registration or the access key opens the group, and then both are
        // written and checked. An entry with nRE alone still gets a chNFe row and has its key
        // checked.
        if (!x.nRE.isEmpty() || !x.chNFe.isEmpty()) {
            g.wGrupo(QStringLiteral("exportInd"), QStringLiteral("I52"));
            const QString descRE = QStringLiteral("Número do Registro de Exportação");
            g.wCampo(tcStr, QStringLiteral("I53"), QStringLiteral("nRE"), 12, 12, 1, x.nRE, descRE);
            if (!ValidarNumeroRE(x.nRE))
                g.wAlerta(QStringLiteral("I53"), QStringLiteral("nRE"), descRE, ConteudoInvalido);
            const QString descChave = QStringLiteral("Chave de acesso das NF-e referenciadas");
            // The key is written as bare digits, so the spaces of a key typed in blocks do not
            // count towards the 44.
            g.wCampo(tcEsp, QStringLiteral("I54"), QStringLiteral("chNFe"), 44, 44, 1, ApenasDigitos(x.chNFe), descChave);
            if (!ValidarChave(x.chNFe))
                g.wAlerta(QStringLiteral("I54"), QStringLiteral("chNFe"), descChave, ConteudoInvalido);
            g.wCampo(tcDe4, QStringLiteral("I55"), QStringLiteral("qExport"), 0, 15, 1, x.qExport, QStringLiteral("Qtde Exportada"));
            g.wGrupo(QStringLiteral("/exportInd"));
        }
        g.wGrupo(QStringLiteral("/detExport"));
    }
    alertaOcorrencias(g, "I50", "detExport", exportacoes.Count(), 500);
}

// GerarGrupoProd calls this from 4.00 on. The batch rows are shared with the older medicine group
// through escreveLote, and the aggregation code exists only here.
void TNFeW::GerarGrupoRastro(int i)
{
    using namespace NFeW_Itens_cpp;
    TGerador& g = Gerador;
    const TrastroCollection& lotes = NFe.Det.Items(i).Prod.rastro;
    for (int r = 0; r < lotes.Count(); ++r) {
        const TrastroCollectionItem& l = lotes.Items(r);
        g.wGrupo(QStringLiteral("rastro"), QStringLiteral("I80"));
        // The IDs are given in the order number, quantity, manufacture, expiry; a swap would
        // compile and mislabel the rows.
        escreveLote(g, "I81", "I82", "I83", "I84", l);
        g.wCampo(tcStr, QStringLiteral("I85"), QStringLiteral("cAgreg"), 1, 20, 0, l.cAgreg, QStringLiteral("Código de Agregação"));
        g.wGrupo(QStringLiteral("/rastro"));
    }
    alertaOcorrencias(g, "I80", "rastro", lotes.Count(), 500);
}

// ==== Vehicles, medicines, weapons and fuel

void TNFeW::GerarGrupoVeicProd(int i)
{
    TGerador& g = Gerador;
    const TveicProd& v = NFe.Det.Items(i).Prod.veicProd;
    // The chassis decides whether the item is a vehicle: with it blank the group is left out, even
    // if other vehicle fields are filled. An item holds a single vehicle, so there is no loop and
    // no count to test.
    if (v.chassi.trimmed().isEmpty())
        return;
    const bool v2 = VersaoMinima(2.00);
    g.wGrupo(QStringLiteral("veicProd"), QStringLiteral("J01"));
    g.wCampo(tcStr, QStringLiteral("J02"), QStringLiteral("tpOp"), 1, 1, 1, TipoOperacaoToStr(v.tpOP), QStringLiteral("Tipo da operação"));
    g.wCampo(tcStr, QStringLiteral("J03"), QStringLiteral("chassi"), 17, 17, 1, v.chassi, QStringLiteral("Número do chassi"));
    g.wCampo(tcStr, QStringLiteral("J04"), QStringLiteral("cCor"), 4, 4, 1, v.cCor, QStringLiteral("Cor do Veículo"));
    g.wCampo(tcStr, QStringLiteral("J05"), QStringLiteral("xCor"), 1, 40, 1, v.xCor, QStringLiteral("Descrição da Cor"));
    g.wCampo(tcStr, QStringLiteral("J06"), QStringLiteral("pot"), 1, 4, 1, v.pot, QStringLiteral("Potência Motor"));
    // Only the tag changes with the version, cilin from 2.00 and CM3 before; ID, length and value
    // stay the same. CMT and CMKG below work in the same way.
    g.wCampo(tcStr, QStringLiteral("J07"), v2 ? QStringLiteral("cilin") : QStringLiteral("CM3"), 4, 4, 1, v.Cilin,
             QStringLiteral("Cilindradas"));
    g.wCampo(tcStr, QStringLiteral("J08"), QStringLiteral("pesoL"), 0, 9, 1, v.pesoL, QStringLiteral("Peso Líquido (em kg)"));
    g.wCampo(tcStr, QStringLiteral("J09"), QStringLiteral("pesoB"), 0, 9, 1, v.pesoB, QStringLiteral("Peso Bruto (em kg)"));
    g.wCampo(tcStr, QStringLiteral("J10"), QStringLiteral("nSerie"), 0, 9, 1, v.nSerie, QStringLiteral("Número de série"));
    g.wCampo(tcStr, QStringLiteral("J11"), QStringLiteral("tpComb"), 2, 2, 1, v.tpComb, QStringLiteral("Tipo de combustível"));
    g.wCampo(tcStr, QStringLiteral("J12"), QStringLiteral("nMotor"), 0, 21, 1, v.nMotor, QStringLiteral("Número de Motor"));
    g.wCampo(tcStr, QStringLiteral("J13"), v2 ? QStringLiteral("CMT") : QStringLiteral("CMKG"), 9, 9, 1, v.CMT,
             QStringLiteral("Capacidade Máxima de Tração"));
    g.wCampo(tcStr, QStringLiteral("J14"), QStringLiteral("dist"), 0, 4, 1, v.dist, QStringLiteral("Distância entre os eixos"));
    g.wCampo(tcInt, QStringLiteral("J16"), QStringLiteral("anoMod"), 0, 4, 1, v.anoMod, QStringLiteral("Ano do Modelo de Fabricação"));
    g.wCampo(tcInt, QStringLiteral("J17"), QStringLiteral("anoFab"), 0, 4, 1, v.anoFab, QStringLiteral("Ano de Fabricação"));
    g.wCampo(tcStr, QStringLiteral("J18"), QStringLiteral("tpPint"), 0, 1, 1, v.tpPint, QStringLiteral("Tipo de Pintura"));
    g.wCampo(tcInt, QStringLiteral("J19"), QStringLiteral("tpVeic"), 0, 2, 1, v.tpVeic, QStringLiteral("Tipo de Veículo"));
    g.wCampo(tcInt, QStringLiteral("J20"), QStringLiteral("espVeic"), 0, 1, 1, v.espVeic, QStringLiteral("Espécie de veículo"));
    g.wCampo(tcStr, QStringLiteral("J21"), QStringLiteral("VIN"), 0, 1, 1, v.VIN, QStringLiteral("Condição do VIN"));
    g.wCampo(tcStr, QStringLiteral("J22"), QStringLiteral("condVeic"), 0, 1, 1, CondicaoVeiculoToStr(v.condVeic),
             QStringLiteral("Condições do Veículo"));
    g.wCampo(tcStr, QStringLiteral("J23"), QStringLiteral("cMod"), 0, 6, 1, v.cMod, QStringLiteral("Modelo do Veículo"));
    // These three rows were added to the end of the group at 2.00, and an older layout must not
    // contain them.
    if (v2) {
        g.wCampo(tcStr, QStringLiteral("J24"), QStringLiteral("cCorDENATRAN"), 0, 2, 1, v.cCorDENATRAN,
                 QStringLiteral("Código da Cor DENATRAN"));
        g.wCampo(tcInt, QStringLiteral("J25"), QStringLiteral("lota"), 1, 3, 1, v.lota, QStringLiteral("Indicador de lotação"));
        g.wCampo(tcInt, QStringLiteral("J26"), QStringLiteral("tpRest"), 1, 1, 1, v.tpRest, QStringLiteral("Restrição"));
    }
    g.wGrupo(QStringLiteral("/veicProd"));
}

// From 4.00 a medicine is identified by its ANVISA code, and its batches go to the rastro group.
// Before that the batch rows are written inside med itself. The maximum price closes the group in
// both forms.
void TNFeW::GerarGrupoMed(int i)
{
    using namespace NFeW_Itens_cpp;
    TGerador& g = Gerador;
    const TmedCollection& meds = NFe.Det.Items(i).Prod.med;
    const bool v4 = VersaoMinima(4.00);
    for (int m = 0; m < meds.Count(); ++m) {
        const TmedCollectionItem& x = meds.Items(m);
        g.wGrupo(QStringLiteral("med"), QStringLiteral("K01"));
        if (v4) {
            g.wCampo(tcStr, QStringLiteral("K01a"), QStringLiteral("cProdANVISA"), 13, 13, 1, x.cProdANVISA,
                     QStringLiteral("Código de Produto da ANVISA"));
        } else {
            // The medicine's batch uses the same rows as rastro, under the IDs K02 to K05.
            escreveLote(g, "K02", "K03", "K04", "K05", x);
        }
        g.wCampo(tcDe2, QStringLiteral("K06"), QStringLiteral("vPMC"), 0, 15, 1, x.vPMC, QStringLiteral("Preço Máximo ao Consumidor"));
        g.wGrupo(QStringLiteral("/med"));
    }
    // The limit falls with the layout because one med entry no longer stands for one batch. Two
    // entries raise the alert at 4.00 and none at 3.10, where up to 500 are allowed.
    alertaOcorrencias(g, "K01", "med", meds.Count(), v4 ? 1 : 500);
}

// One group per weapon, each with the serial number of the weapon and of its barrel as separate
// rows.
void TNFeW::GerarGrupoArma(int i)
{
    using namespace NFeW_Itens_cpp;
    TGerador& g = Gerador;
    const TarmaCollection& armas = NFe.Det.Items(i).Prod.arma;
    for (int a = 0; a < armas.Count(); ++a) {
        const TarmaCollectionItem& x = armas.Items(a);
        g.wGrupo(QStringLiteral("arma"), QStringLiteral("L01"));
        g.wCampo(tcStr, QStringLiteral("L02"), QStringLiteral("tpArma"), 1, 1, 1, TipoArmaToStr(x.tpArma),
                 QStringLiteral("Indicador do tipo de arma de fogo"));
        g.wCampo(tcStr, QStringLiteral("L03"), QStringLiteral("nSerie"), 1, 15, 1, x.nSerie, QStringLiteral("Número de série"));
        g.wCampo(tcStr, QStringLiteral("L04"), QStringLiteral("nCano"), 1, 15, 1, x.nCano, QStringLiteral("Numero de série do cano"));
        g.wCampo(tcStr, QStringLiteral("L05"), QStringLiteral("descr"), 1, 256, 1, x.descr, QStringLiteral("Descrição completa"));
        g.wGrupo(QStringLiteral("/arma"));
    }
    // Up to 500 weapons pass without an alert, and those beyond are written all the same.
    alertaOcorrencias(g, "L01", "arma", armas.Count(), 500);
}

// Writes the fuel data of the item in one of two shapes: the state of consumption with CIDE and
// the pump readings, or, below 2.00 with ICMS amounts filled, CIDE followed by the three ICMS
// groups.
void TNFeW::GerarGrupoComb(int i)
{
    using namespace NFeW_Itens_cpp;
    TGerador& g = Gerador;
    const TComb& c = NFe.Det.Items(i).Prod.comb;
    // The ANP code marks the item as fuel; zero or a negative code means there is no group,
    // whatever the other fields hold.
    if (c.cProdANP <= 0)
        return;
    const bool v2 = VersaoMinima(2.00);
    const bool v4 = VersaoMinima(4.00);
    g.wGrupo(QStringLiteral("comb"), QStringLiteral("L01"));
    g.wCampo(tcInt, QStringLiteral("L102"), QStringLiteral("cProdANP"), 9, 9, 1, c.cProdANP, QStringLiteral("Código do produto ANP"));
    // 4.00 replaces the single natural gas percentage with the product description, three separate
    // percentages and the starting value.
    if (v4) {
        g.wCampo(tcStr, QStringLiteral("LA03"), QStringLiteral("descANP"), 2, 95, 1, c.descANP,
                 QStringLiteral("Descrição do produto conforme ANP"));
        // The type is chosen for each percentage separately: a product that is entirely GLP gets
        // 100 with two decimals here, and the two rows below get four decimals for their zeros.
        g.wCampo(tipoPercentualGas(c.pGLP), QStringLiteral("LA03a"), QStringLiteral("pGLP"), 1, 7, 0, c.pGLP,
                 QStringLiteral("Percentual do GLP derivado do petróleo no produto GLP"));
        g.wCampo(tipoPercentualGas(c.pGNn), QStringLiteral("LA03b"), QStringLiteral("pGNn"), 1, 7, 0, c.pGNn,
                 QStringLiteral("Percentual de Gás Natural Nacional – GLGNn para o produto GLP"));
        g.wCampo(tipoPercentualGas(c.pGNi), QStringLiteral("LA03c"), QStringLiteral("pGNi"), 1, 7, 0, c.pGNi,
                 QStringLiteral("Percentual de Gás Natural Importado – GLGNi para o produto GLP"));
        g.wCampo(tcDe2, QStringLiteral("LA03d"), QStringLiteral("vPart"), 1, 15, 0, c.vPart, QStringLiteral("Valor de partida"));
    } else {
        g.wCampo(tcDe4, QStringLiteral("L102a"), QStringLiteral("pMixGN"), 0, 6, 0, c.pMixGN, QStringLiteral("Percentual de Gás Natural"));
    }
    // The test stands outside the call because the row passes occ 1. qTemp below is guarded in the
    // same way.
    if (!c.CODIF.trimmed().isEmpty())
        g.wCampo(tcEsp, QStringLiteral("L103"), QStringLiteral("CODIF"), 0, 21, 1, c.CODIF,
                 QStringLiteral("Código de autorização / registro do CODIF"));
    if (!c.qTemp.isZero())
        g.wCampo(tcDe4, QStringLiteral("L104"), QStringLiteral("qTemp"), 1, 16, 1, c.qTemp,
                 QStringLiteral("Quantidade de combustível faturada à temperatura ambiente."));

    const Money zero;
    // True when none of the eight amounts of the three ICMS groups is positive. A single positive
    // one, such as vICMS of 5.00, makes it false.
    const bool semICMSComb = c.ICMS.vBCICMS <= zero && c.ICMS.vICMS <= zero && c.ICMS.vBCICMSST <= zero
                          && c.ICMS.vICMSST <= zero && c.ICMSInter.vBCICMSSTDest <= zero
                          && c.ICMSInter.vICMSSTDest <= zero && c.ICMSCons.vBCICMSSTCons <= zero
                          && c.ICMSCons.vICMSSTCons <= zero;
    // From 2.00 on this branch is taken whatever the amounts, so the three ICMS groups are not
    // written there. Below 2.00 it serves only fuel without ICMS amounts.
    if (v2 || semICMSComb) {
        // This is the fuel's own UFcons. The other branch writes the one stored in ICMSCons, a
        // different field, inside that group.
        g.wCampo(tcStr, QStringLiteral("L120"), QStringLiteral("UFCons"), 2, 2, 1, c.UFcons, DescUFCons);
        if (!ValidarUFDFe(c.UFcons))
            g.wAlerta(QStringLiteral("L120"), QStringLiteral("UFcons"), DescUFCons, ConteudoInvalido);
        GerarGrupoCIDE(i);
        // The pump readings are tied to a nozzle, so a nozzle number of zero means there are none.
        if (c.encerrante.nBico > 0)
            GerarGrupoEncerrante(i);
    } else {
        // CIDE comes first here too, and the ICMS groups follow in the order own, destination,
        // consumption. The last two decide for themselves whether they have anything to write.
        GerarGrupoCIDE(i);
        GerarGrupoICMSComb(i);
        GerarGrupoICMSInter(i);
        GerarGrupoICMSCons(i);
    }
    g.wGrupo(QStringLiteral("/comb"));
}

// One positive amount among the three writes the whole group, zeros included for the others. It is
// called from both branches of GerarGrupoComb.
void TNFeW::GerarGrupoCIDE(int i)
{
    TGerador& g = Gerador;
    const TCIDE& c = NFe.Det.Items(i).Prod.comb.CIDE;
    const Money zero;
    if (!(c.qBCProd > zero || c.vAliqProd > zero || c.vCIDE > zero))
        return;
    g.wGrupo(QStringLiteral("CIDE"), QStringLiteral("L105"));
    g.wCampo(tcDe4, QStringLiteral("L106"), QStringLiteral("qBCProd"), 1, 16, 1, c.qBCProd, QStringLiteral("BC da CIDE"));
    g.wCampo(tcDe4, QStringLiteral("L107"), QStringLiteral("vAliqProd"), 1, 15, 1, c.vAliqProd, QStringLiteral("Valor da alíquota (em reais)"));
    g.wCampo(tcDe2, QStringLiteral("L108"), QStringLiteral("vCIDE"), 1, 15, 1, c.vCIDE, QStringLiteral("Valor da CIDE"));
    g.wGrupo(QStringLiteral("/CIDE"));
}

// Relies on GerarGrupoComb having found a positive nozzle number. The opening and closing readings
// are written as stored, with three decimals, and are not compared with each other or with the
// quantity sold.
void TNFeW::GerarGrupoEncerrante(int i)
{
    TGerador& g = Gerador;
    const Tencerrante& e = NFe.Det.Items(i).Prod.comb.encerrante;
    g.wGrupo(QStringLiteral("encerrante"), QStringLiteral("LA11"));
    g.wCampo(tcInt, QStringLiteral("LA12"), QStringLiteral("nBico"), 1, 3, 1, e.nBico, QStringLiteral("Número de identificação do bico"));
    // The pump number passes occ 0, while the nozzle and the tank pass 1.
    g.wCampo(tcInt, QStringLiteral("LA13"), QStringLiteral("nBomba"), 1, 3, 0, e.nBomba, QStringLiteral("Número de identificação da bomba"));
    g.wCampo(tcInt, QStringLiteral("LA14"), QStringLiteral("nTanque"), 1, 3, 1, e.nTanque,
             QStringLiteral("Número de identificação do tanque"));
    g.wCampo(tcDe3, QStringLiteral("LA15"), QStringLiteral("vEncIni"), 1, 15, 1, e.vEncIni,
             QStringLiteral("Valor do Encerrante no início do abastecimento"));
    g.wCampo(tcDe3, QStringLiteral("LA16"), QStringLiteral("vEncFin"), 1, 15, 1, e.vEncFin,
             QStringLiteral("Valor do Encerrante no final do abastecimento"));
    g.wGrupo(QStringLiteral("/encerrante"));
}

// No presence test here. It can be reached because of a destination or consumption amount alone,
// and then its four rows are written with zeros.
void TNFeW::GerarGrupoICMSComb(int i)
{
    TGerador& g = Gerador;
    const TICMSComb& c = NFe.Det.Items(i).Prod.comb.ICMS;
    g.wGrupo(QStringLiteral("ICMSComb"), QStringLiteral("L109"));
    g.wCampo(tcDe2, QStringLiteral("L110"), QStringLiteral("vBCICMS"), 1, 15, 1, c.vBCICMS, QStringLiteral("BC do ICMS"));
    g.wCampo(tcDe2, QStringLiteral("L111"), QStringLiteral("vICMS"), 1, 15, 1, c.vICMS, QStringLiteral("Valor do ICMS"));
    g.wCampo(tcDe2, QStringLiteral("L112"), QStringLiteral("vBCICMSST"), 1, 15, 1, c.vBCICMSST, QStringLiteral("BC do ICMS ST retido"));
    g.wCampo(tcDe2, QStringLiteral("L113"), QStringLiteral("vICMSST"), 1, 15, 1, c.vICMSST,
             QStringLiteral("Valor do ICMS Substituição Tributaria"));
    g.wGrupo(QStringLiteral("/ICMSComb"));
}

// Needs a positive base or value for the destination state; otherwise the group is left out.
void TNFeW::GerarGrupoICMSInter(int i)
{
    TGerador& g = Gerador;
    const TICMSInter& c = NFe.Det.Items(i).Prod.comb.ICMSInter;
    if (!(c.vBCICMSSTDest > Money() || c.vICMSSTDest > Money()))
        return;
    g.wGrupo(QStringLiteral("ICMSInter"), QStringLiteral("L114"));
    g.wCampo(tcDe2, QStringLiteral("L115"), QStringLiteral("vBCICMSSTDest"), 1, 15, 1, c.vBCICMSSTDest,
             QStringLiteral("BC do ICMS ST da UF de destino"));
    g.wCampo(tcDe2, QStringLiteral("L116"), QStringLiteral("vICMSSTDest"), 1, 15, 1, c.vICMSSTDest,
             QStringLiteral("Valor do ICMS Substituição Tributaria da UF de Destino"));
    g.wGrupo(QStringLiteral("/ICMSInter"));
}

void TNFeW::GerarGrupoICMSCons(int i)
{
    using namespace NFeW_Itens_cpp;
    TGerador& g = Gerador;
    const TICMSCons& c = NFe.Det.Items(i).Prod.comb.ICMSCons;
    // A filled state is enough by itself, so the group can go out with both amounts at zero.
    // Blanks do not count as a state.
    if (!(c.vBCICMSSTCons > Money() || c.vICMSSTCons > Money() || !c.UFcons.trimmed().isEmpty()))
        return;
    g.wGrupo(QStringLiteral("ICMSCons"), QStringLiteral("L117"));
    g.wCampo(tcDe2, QStringLiteral("L118"), QStringLiteral("vBCICMSSTCons"), 1, 15, 1, c.vBCICMSSTCons,
             QStringLiteral("Valor do ICMS ST da UF de consumo"));
    g.wCampo(tcDe2, QStringLiteral("L119"), QStringLiteral("vICMSSTCons"), 1, 15, 1, c.vICMSSTCons,
             QStringLiteral("Valor do ICMS Substituição Tributaria da UF de Consumo"));
    g.wCampo(tcStr, QStringLiteral("L120"), QStringLiteral("UFCons"), 2, 2, 1, c.UFcons, DescUFCons);
    // Runs for an empty state too, which can happen when the group was opened by an amount alone.
    if (!ValidarUFDFe(c.UFcons))
        g.wAlerta(QStringLiteral("L120"), QStringLiteral("UFcons"), DescUFCons, ConteudoInvalido);
    g.wGrupo(QStringLiteral("/ICMSCons"));
}

// ==== Taxes

void TNFeW::GerarGrupoImposto(int i)
{
    TGerador& g = Gerador;
    const TImposto& imposto = NFe.Det.Items(i).Imposto;
    g.wGrupo(QStringLiteral("imposto"), QStringLiteral("M01"));
    g.wCampo(tcDe2, QStringLiteral("M02"), QStringLiteral("vTotTrib"), 1, 15, 0, imposto.vTotTrib,
             QStringLiteral("Valor Aproximado Total de Tributos"));
    // A version of exactly 3.00 does not make an item with a service code a service item.
    const bool servico = imposto.ISSQN.cSitTrib != ISSQNcSitTribVazio
                      || (V() > 3.00 + 1e-9 && !imposto.ISSQN.cListServ.isEmpty());
    // A filled cSitTrib makes a service in any version; a service code alone does so only above
    // 3.00. The 1e-9 absorbs the inexactness of a double, so 3.00 stays out while 3.10 is well
    // past it. An item with only the code "14.01" therefore gets ISSQN at 3.10 and ICMS at 3.00.
    if (servico) {
        if (VersaoMinima(3.00))
            GerarGrupoIPI(i);
        GerarGrupoISSQN(i);
    } else {
        GerarGrupoICMS(i);
        GerarGrupoIPI(i);
        GerarGrupoII(i);
    }
    // The plain contribution comes before its ST counterpart, PIS before COFINS, as the layout
    // orders them. Each method applies its own test for presence.
    GerarGrupoPIS(i);
    GerarGrupoPISST(i);
    GerarGrupoCOFINS(i);
    GerarGrupoCOFINSST(i);
    // The share of the partition is the marker for the group: with it at zero the group is left
    // out, even if other amounts of the partition are filled.
    if (imposto.ICMSUFDest.pICMSInterPart > Money())
        GerarGrupoICMSUFDest(i);
    g.wGrupo(QStringLiteral("/imposto"));
}
