// The business-rule check: a correct NF-e passes; each rule fails on a document that breaks
// it alone (its exact line under the heading) and passes on the correct one; the edge cases
// of times, places, series, payments, totals and items.
#include <gtest/gtest.h>

#include <functional>

#include "nfe/model/Auxiliar.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "platform/Clock.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/FusoDoSistema.h"
#include "tests/support/QtPrinters.h"

namespace test_regras {

// Stands after the heading and after each rule's line in a document's text, and the collection
// adds one more after each document. Linhas splits on it and the joined text is compared with it,
// so a bare "\n" would match neither.
const QString FimDeLinha = QStringLiteral("\r\n");
// TDateTime arithmetic counts in days, so a minute is 1/1440 of a day. The dates of the cases are
// moved the same way: "+ 31" is 31 days, "- Minuto" one minute back.
constexpr double Minuto = 1.0 / (24 * 60);

// gtest builds a new fixture for each TEST_F, so settings and documents start fresh in every test.
// Within one test they pile up in the same nfe, which matters when the whole collection is checked
// or when a setting is changed inside a loop.
class Regras : public ::testing::Test {
protected:
    // Fixes the clock before any document is made, because the rules on issue, contingency and
    // manufacturing dates compare with the current time. With the real clock the documents of 2018
    // would fail as issued too long ago.
    void SetUp() override
    {
        // One minute after the documents' moment of issue.
        Clock::SetFixed(DocumentoBase::MomentoEmissao().addDays(Minuto).toQDateTime());
        TConfiguracoesNFe& c = nfe.Configuracoes();
        c.Geral().VersaoDF = ve400;
        // Rule 252 compares the document's environment with this one. The documents are for
        // production, and the 252 case breaks the agreement from the other side by setting tpAmb
        // to taHomologacao.
        c.WebServices().Ambiente = taProducao;
    }
    // Clock is static and outlives the fixture. The moment fixed by SetUp, or moved later by a
    // test, must not reach the next test, so a default QDateTime takes its place.
    void TearDown() override { Clock::SetFixed(QDateTime()); }

    // The writer tests' NF-e with a valid state registration, its key generated.
    NotaFiscal& NFe()
    {
        // The note belongs to nfe and the caller gets a reference into its collection. Several
        // tests go on using an earlier note after adding more, so these references have to stay
        // valid across Add.
        NotaFiscal& n = nfe.NotasFiscais().Add();
        DocumentoBase::PreencheComItem(n.NFe);
        // Written with its mask on purpose: the base note must pass, so rule 209 has to accept the
        // dots. The 209 case takes the same number with the last digit changed from 4 to 5.
        n.NFe.Emit.IE = QStringLiteral("110.042.490.114");
        // Generates the key from the fields as they stand now. A test that later changes a field
        // held in the key, such as the number, the series or the emission type, must call GerarXML
        // again, or 502 finds that key and fields disagree.
        n.GerarXML();
        return n;
    }
    // Turns the NF-e into an NFC-e by changing what the consumer rules look at: the DANFE format
    // (709), the destination (707), the exit date (705) and the CFOP (725). The changes come
    // before GerarXML because the model is part of the key.
    NotaFiscal& NFCe()
    {
        NotaFiscal& n = nfe.NotasFiscais().Add();
        TNFe& m = n.NFe;
        DocumentoBase::PreencheComItem(m);
        m.Emit.IE = QStringLiteral("110.042.490.114");
        m.Ide.modelo = 65;
        m.Ide.tpImp = tiNFCe;
        m.Ide.idDest = doInterna;
        // A default TDateTime means that no exit was given. Leaving the date filled in by
        // DocumentoBase would raise 705 on every NFC-e.
        m.Ide.dSaiEnt = TDateTime();
        // An in-state CFOP to go with doInterna, and one that the list of 725 holds; 5106 in the
        // case table is one that it does not.
        m.Det.Items(0).Prod.CFOP = QStringLiteral("5102");
        n.GerarXML();
        return n;
    }
    // The lines under the heading (empty when the document passed).
    QStringList Linhas(NotaFiscal& n)
    {
        // Runs the check and ties its two results together: it returns true exactly when the text
        // is empty. The expectations here are EXPECT and not ASSERT, since gtest allows ASSERT
        // only in functions that return void, so a bad heading is reported and the lines are still
        // returned.
        const bool ok = n.ValidarRegrasdeNegocios();
        const QString e = n.ErroRegrasdeNegocios();
        EXPECT_EQ(ok, e.isEmpty());
        if (e.isEmpty())
            return {};
        // The number is read from the note at this point, after the test's change. The 502 case
        // sets nNF to 999, and the heading is then expected to say 999.
        const QString cabecalho = QStringLiteral("Erro(s) nas Regras de negócios da nota: %1\r\n").arg(n.NFe.Ide.nNF);
        EXPECT_TRUE(e.startsWith(cabecalho)) << e.toStdString();
        EXPECT_TRUE(e.endsWith(FimDeLinha)) << e.toStdString();
        // The text ends with a line break, so the split leaves an empty last piece: "A\r\nB\r\n"
        // gives "A", "B" and "". Taking that piece off leaves one entry per failed rule, in the
        // order reported.
        QStringList linhas = e.mid(cabecalho.size()).split(FimDeLinha);
        linhas.removeLast();
        return linhas;
    }

    // Holds the settings and owns every note the test makes. NFe and NFCe add to it, and its
    // settings apply to all of them.
    REVAzAZa nfe;
};

// The base of the whole suite: since both documents pass untouched, a line that appears in a later
// test can be put down to the change made there.
TEST_F(Regras, ACorrectNFeAndNFCePass)
{
    NotaFiscal& n = NFe();
    EXPECT_TRUE(n.ValidarRegrasdeNegocios()) << n.ErroRegrasdeNegocios().toStdString();
    EXPECT_TRUE(n.ErroRegrasdeNegocios().isEmpty());
    // Added to the same collection as the NF-e, so that the collection's check below runs over one
    // document of each model.
    NotaFiscal& c = NFCe();
    EXPECT_EQ(Linhas(c), QStringList());
    // Starts with text in it, so the test also shows that a passing check empties the string and
    // does not merely leave it as it was.
    QString erros = QStringLiteral("x");
    EXPECT_TRUE(nfe.NotasFiscais().ValidarRegrasdeNegocios(erros));
    EXPECT_TRUE(erros.isEmpty());
}

using Mudanca = std::function<void(TNFe&)>;
// One row of the rule tables: the change to make on a correct document and the line that must then
// appear.
struct Caso {
    // The whole line in UTF-8, compared exactly, with the [nItem:1] suffix where the rule gives
    // one. Spaces count too: the text of 209 ends in a blank that must stay.
    const char* mensagem;
    Mudanca muda;
    // Set where the series or the emission type changes and the key should follow. With false the
    // old key stays, and a change to one of its fields can bring 502 along with the expected line;
    // TestaCasos allows that because it does not compare the whole list.
    bool regerar = false;  // the key generated again after the change
};

// Runs a table against documents made by base. It looks for the expected line among those reported
// instead of comparing the list, because one change may break several rules: naming the LPG
// product raises both 854 and 856. A rule that reports too much therefore goes unnoticed here; the
// tests that compare whole lists cover that side.
void TestaCasos(Regras* t, const std::function<NotaFiscal&()>& base, const std::vector<Caso>& casos,
                const std::function<QStringList(NotaFiscal&)>& linhas)
{
    for (const Caso& c : casos) {
        // A new document for each row, so no change carries over to the next one and the order of
        // the rows does not matter.
        NotaFiscal& n = base();
        // The change must come before the key is generated again, or the new key would still be
        // made from the old values.
        c.muda(n.NFe);
        if (c.regerar)
            n.GerarXML();
        const QString esperada = QString::fromUtf8(c.mensagem);
        const QStringList l = linhas(n);
        EXPECT_TRUE(l.contains(esperada)) << esperada.toStdString() << "\n got: " << l.join(u'|').toStdString();
    }
    (void)t;
}

// Each row starts from the NF-e that passes. It is an interstate sale from SP with one item and
// one payment of 3.00, which explains many of the values: setting the recipient's state to SP
// breaks 772, and a total of 4 for the goods breaks 564.
TEST_F(Regras, EachGeneralAndNFeRuleFailsOnItsOwnBreach)
{
    const std::vector<Caso> casos = {
        {"701-Rejeição: Versão inválida", [](TNFe& m) { m.infNFe.SetVersao(3.00); }},
        {"502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes",
         [](TNFe& m) { m.Ide.nNF = 999; }},
        {"226-Rejeição: Código da UF do Emitente diverge da UF autorizadora", [](TNFe& m) { m.Emit.EnderEmit.cMun = 3304557; }},
        {"503-Rejeição: Série utilizada fora da faixa permitida no SCAN (900-999)", [](TNFe& m) { m.Ide.serie = 900; }, true},
        {"228-Rejeição: Data de Emissão muito atrasada", [](TNFe& m) { m.Ide.dEmi = m.Ide.dEmi - 31; }},
        {"253-Rejeição: Digito Verificador da chave de acesso composta inválida",
         [](TNFe& m) { m.infNFe.ID.chop(1); m.infNFe.ID += m.infNFe.ID.endsWith(u'1') ? u'2' : u'1'; }},
        {"270-Rejeição: Código Município do Fato Gerador: dígito inválido", [](TNFe& m) { m.Ide.cMunFG = 3550309; }},
        {"271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente", [](TNFe& m) { m.Ide.cMunFG = 3304557; }},
        {"570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC", [](TNFe& m) { m.Ide.tpEmis = teSVCAN; }},
        {"252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da NF-e difere do ambiente do Web Service)",
         [](TNFe& m) { m.Ide.tpAmb = taHomologacao; }},
        {"370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido",
         [](TNFe& m) { m.Ide.procEmi = peAvulsaContribuinte; m.Ide.tpEmis = teContingencia; }},
        {"556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal",
         [](TNFe& m) { m.Ide.xJust = QStringLiteral("QUEDA DO SERVIDOR DA SEFAZ"); }},
        {"557-A Justificativa de entrada em contingência deve ser informada", [](TNFe& m) { m.Ide.tpEmis = teFSDA; }},
        {"558-Rejeição: Data de entrada em contingência posterior a data de recebimento",
         [](TNFe& m) { m.Ide.dhCont = m.Ide.dEmi + 1; }},
        {"207-Rejeição: CNPJ do emitente inválido", [](TNFe& m) { m.Emit.CNPJCPF = QStringLiteral("11222333000182"); }},
        {"272-Rejeição: Código Município do Emitente: dígito inválido", [](TNFe& m) { m.Emit.EnderEmit.cMun = 3550301; }},
        {"273-Rejeição: Código Município do Emitente: difere da UF do emitente", [](TNFe& m) { m.Emit.EnderEmit.UF = QStringLiteral("RJ"); }},
        {"229-Rejeição: IE do emitente não informada", [](TNFe& m) { m.Emit.IE.clear(); }},
        {"209-Rejeição: IE do emitente inválida ", [](TNFe& m) { m.Emit.IE = QStringLiteral("110042490115"); }},
        {"208-Rejeição: CNPJ do destinatário inválido", [](TNFe& m) { m.Dest.CNPJCPF = QStringLiteral("11222333000180"); }},
        {"515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = \"EX\"",
         [](TNFe& m) { m.Entrega.UF = QStringLiteral("EX"); m.Entrega.cMun = 3550308; }},
        {"278-Rejeição: Código Município do Local de Entrega: dígito inválido",
         [](TNFe& m) { m.Entrega.UF = QStringLiteral("SP"); m.Entrega.xMun = QStringLiteral("SAO PAULO"); m.Entrega.cMun = 3550309; }},
        {"279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega",
         [](TNFe& m) { m.Entrega.UF = QStringLiteral("RJ"); m.Entrega.cMun = 3550308; }},
        {"276-Rejeição: Código Município do Local de Retirada: dígito inválido",
         [](TNFe& m) { m.Retirada.UF = QStringLiteral("SP"); m.Retirada.xMun = QStringLiteral("SAO PAULO"); m.Retirada.cMun = 3550309; }},
        {"277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada",
         [](TNFe& m) { m.Retirada.UF = QStringLiteral("RJ"); m.Retirada.cMun = 3550308; }},
        {"542-Rejeição: CNPJ do Transportador inválido", [](TNFe& m) { m.Transp.Transporta.CNPJCPF = QStringLiteral("11222333000180"); }},
        {"543-Rejeição: CPF do Transportador inválido", [](TNFe& m) { m.Transp.Transporta.CNPJCPF = QStringLiteral("52998224720"); }},
        {"544-Rejeição: IE do Transportador inválida",
         [](TNFe& m) { m.Transp.Transporta.IE = QStringLiteral("110042490115"); m.Transp.Transporta.UF = QStringLiteral("SP"); }},
        // NF-e
        {"504-Rejeição: Data de Entrada/Saída posterior ao permitido", [](TNFe& m) { m.Ide.dSaiEnt = m.Ide.dEmi + 31; }},
        {"505-Rejeição: Data de Entrada/Saída anterior ao permitido", [](TNFe& m) { m.Ide.dSaiEnt = m.Ide.dEmi - 31; }},
        {"506-Rejeição: Data de Saída menor que a Data de Emissão", [](TNFe& m) { m.Ide.dSaiEnt = m.Ide.dEmi - Minuto; }},
        {"710-Rejeição: NF-e com formato de DANFE inválido", [](TNFe& m) { m.Ide.tpImp = tiNFCe; }},
        {"711-Rejeição: NF-e com contingência off-line", [](TNFe& m) { m.Ide.tpEmis = teOffLine; }, true},
        {"254-Rejeição: NF-e complementar não possui NF referenciada", [](TNFe& m) { m.Ide.finNFe = fnComplementar; }},
        {"255-Rejeição: NF-e complementar possui mais de uma NF referenciada",
         [](TNFe& m) { m.Ide.finNFe = fnComplementar; m.Ide.NFref.Add(); m.Ide.NFref.Add(); }},
        {"269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada",
         [](TNFe& m) { m.Ide.finNFe = fnComplementar; m.Ide.NFref.Add().RefNF.CNPJ = QStringLiteral("11444777000161"); }},
        {"678-Rejeição: NF referenciada com UF diferente da NF-e complementar",
         [](TNFe& m) {
             // A complementary note must have one reference: none gives 254 and two give 255. With
             // just one, what is left to fail is its state.
             m.Ide.finNFe = fnComplementar;
             TRefNFP& r = m.Ide.NFref.Add().RefNFP;
             r.nNF = 5;
             // State code 33 is RJ, while the issuer is in SP, code 35.
             r.cUF = 33;
         }},
        {"321-Rejeição: NF-e devolução não possui NF referenciada", [](TNFe& m) { m.Ide.finNFe = fnDevolucao; }},
        {"794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio", [](TNFe& m) { m.Ide.indPres = pcEntregaDomicilio; }},
        {"237-Rejeição: CPF do destinatário inválido", [](TNFe& m) { m.Dest.CNPJCPF = QStringLiteral("52998224724"); }},
        {"721-Rejeição: Operação interestadual deve informar CNPJ ou CPF", [](TNFe& m) { m.Dest.CNPJCPF.clear(); }},
        {"723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final",
         [](TNFe& m) {
             // Rule 723 needs the three together: an operation inside the state, a buyer who is
             // not the final consumer, and a foreign identification.
             m.Ide.idDest = doInterna;
             m.Ide.indFinal = cfNao;
             m.Dest.idEstrangeiro = QStringLiteral("AB123");
         }},
        {"724-Rejeição: NF-e sem o nome do destinatário", [](TNFe& m) { m.Dest.xNome = QStringLiteral("  "); }},
        {"726-Rejeição: NF-e sem a informação de endereço do destinatário", [](TNFe& m) { m.Dest.EnderDest.xLgr.clear(); }},
        {"727-Rejeição: Operação com Exterior e UF diferente de EX", [](TNFe& m) { m.Ide.idDest = doExterior; }},
        {"771-Rejeição: Operação Interestadual e UF de destino com EX",
         [](TNFe& m) { m.Dest.EnderDest.UF = QStringLiteral("EX"); m.Dest.EnderDest.cMun = 9999999; }},
        {"772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente", [](TNFe& m) { m.Dest.EnderDest.UF = QStringLiteral("SP"); }},
        {"773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial",
         [](TNFe& m) { m.Ide.idDest = doInterna; m.Ide.indPres = pcInternet; }},
        {"790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS",
         [](TNFe& m) { m.Ide.idDest = doExterior; m.Dest.indIEDest = inContribuinte; }},
        {"769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento", [](TNFe& m) { m.pag.Clear(); }},
        {"768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento", [](TNFe& m) { m.infNFe.SetVersao(3.10); }},
        {"864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada NF referenciada",
         [](TNFe& m) { m.Ide.indPres = pcPresencialForaEstabelecimento; }},
        {"868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados", [](TNFe& m) { m.Transp.Reboque.Add(); }},
        // billing
        {"895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura",
         [](TNFe& m) { m.Cobr.Fat.vOrig = Money(1); m.Cobr.Fat.vDesc = Money(2); }},
        {"896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto",
         [](TNFe& m) { m.Cobr.Fat.vOrig = Money(3); m.Cobr.Fat.vLiq = Money(2); }},
        {"897-Rejeição: Valor da Fatura maior que Valor Total da NF-e", [](TNFe& m) { m.Cobr.Fat.vOrig = Money(4); m.Cobr.Fat.vLiq = Money(4); }},
        {"857-Rejeição: Número da parcela inválido ou não informado", [](TNFe& m) { m.Cobr.Dup.Add().dVenc = m.Ide.dEmi + 30; }},
        {"894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão",
         [](TNFe& m) { m.Cobr.Dup.Add().nDup = QStringLiteral("001"); }},
        {"867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela anterior",
         [](TNFe& m) {
             // The first instalment is filled in completely before the second is added. The due
             // dates are 30 and 10 days after issue: both come after the issue, as 894 asks, but
             // the second falls before the first, which is what 867 refuses.
             TDupCollectionItem& a = m.Cobr.Dup.Add();
             a.nDup = QStringLiteral("001");
             a.dVenc = m.Ide.dEmi + 30;
             TDupCollectionItem& b = m.Cobr.Dup.Add();
             b.nDup = QStringLiteral("002");
             b.dVenc = m.Ide.dEmi + 10;
         }},
        {"872-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura",
         [](TNFe& m) { m.Cobr.Fat.vOrig = Money(3); m.Cobr.Fat.vLiq = Money(3); }},
        // downloads
        {"325-Rejeição: CPF autorizado para download inválido", [](TNFe& m) { m.autXML.Add().CNPJCPF = QStringLiteral("52998224724"); }},
        {"323-Rejeição: CNPJ autorizado para download inválido", [](TNFe& m) { m.autXML.Add().CNPJCPF = QStringLiteral("11222333000180"); }},
        // items
        {"777-Rejeição: Obrigatória a informação do NCM completo", [](TNFe& m) { m.Det.Items(0).Prod.NCM = QStringLiteral("1905"); }},
        {"528-Rejeição: Valor do ICMS difere do produto BC e Alíquota",
         [](TNFe& m) {
             // 3.00 at 18% is 0.54. The 0.5288 given is 0.0112 below it, just past the cent of
             // tolerance that TheItemsICMSAgainstItsBaseAndRateToTheCent tests from both sides.
             TICMS& i = m.Det.Items(0).Imposto.ICMS;
             i.CST = cst00;
             i.vBC = Money(3);
             i.pICMS = Money(18);
             i.vICMS = Money::parse(QStringLiteral("0.5288"));
         }},
        {"625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM",
         [](TNFe& m) { m.Det.Items(0).Imposto.ICMS.motDesICMS = mdiSuframa; }},
        {"530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal",
         [](TNFe& m) { m.Det.Items(0).Imposto.ISSQN.cListServ = QStringLiteral("01.01"); }},
        {"287-Rejeição: Código Município do FG - ISSQN: dígito inválido",
         [](TNFe& m) { m.Emit.IM = QStringLiteral("123"); m.Det.Items(0).Imposto.ISSQN.cMunFG = 3550309; }},
        {"856-Rejeição: Campo valor de partida não preenchido para produto GLP [nItem:1]",
         [](TNFe& m) { m.Det.Items(0).Prod.comb.cProdANP = 210203001; }},
        {"882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem:1]",
         [](TNFe& m) { m.Det.Items(0).Prod.cEAN = QStringLiteral("2001234567893"); m.Det.Items(0).Prod.cEANTrib = QStringLiteral("7891000315507"); }},
        {"885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem:1]",
         [](TNFe& m) { m.Det.Items(0).Prod.cEAN = QStringLiteral("7891000315507"); }},
        {"612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem:1]",
         [](TNFe& m) { m.Det.Items(0).Prod.cEAN = QStringLiteral("7891000315507"); m.Det.Items(0).Prod.cEANTrib = QStringLiteral("7891000315508"); }},
        {"884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem:1]",
         [](TNFe& m) { m.Det.Items(0).Prod.cEAN = QStringLiteral("7891000315507"); m.Det.Items(0).Prod.cEANTrib = QStringLiteral("2001234567893"); }},
        {"886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN [nItem:1]",
         [](TNFe& m) { m.Det.Items(0).Prod.cEANTrib = QStringLiteral("7891000315507"); }},
        {"889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem:1]", [](TNFe& m) { m.Det.Items(0).Prod.cEAN.clear(); }},
        {"879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do Fabricante [nItem:1]",
         [](TNFe& m) { m.Det.Items(0).Prod.indEscala = ieNaoRelevante; }},
        {"489-Rejeição: CNPJFab informado inválido (DV ou zeros)", [](TNFe& m) { m.Det.Items(0).Prod.CNPJFab = QStringLiteral("00000000000000"); }},
        {"854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem:1]",
         [](TNFe& m) { m.Det.Items(0).Prod.comb.cProdANP = 210203001; }},
        {"877-Rejeição: Data de fabricação maior que a data de processamento [nItem:1]",
         [](TNFe& m) {
             // Made one day after issue, while the clock stands one minute after it, so the date
             // is in the future. The expiry is later still, which keeps 870 out of the case.
             TrastroCollectionItem& r = m.Det.Items(0).Prod.rastro.Add();
             r.dFab = m.Ide.dEmi + 1;
             r.dVal = m.Ide.dEmi + 100;
         }},
        {"870-Rejeição: Data de validade incompatível com data de fabricação [nItem:1]",
         [](TNFe& m) {
             // Both dates are in the past, so 877 has nothing to say, but the expiry comes ten
             // days before the manufacture.
             TrastroCollectionItem& r = m.Det.Items(0).Prod.rastro.Add();
             r.dFab = m.Ide.dEmi - 10;
             r.dVal = m.Ide.dEmi - 20;
         }},
        {"873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade [nItem:1]",
         [](TNFe& m) { m.Det.Items(0).Prod.med.Add().cProdANVISA = QStringLiteral("1234567890123"); }},
        {"461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto diferente de GLP [nItem:1]",
         [](TNFe& m) { m.Det.Items(0).Prod.comb.pGLP = Money(10); }},
        {"855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100 [nItem:1]",
         [](TNFe& m) {
             // The product code marks the item as LPG; with percentages and no such code the rule
             // would be 461, as in the row above. The shares are 60 and 30 with the third left at
             // zero, so they add up to 90 and not 100.
             TComb& c = m.Det.Items(0).Prod.comb;
             c.cProdANP = 210203001;
             c.pGLP = Money(60);
             c.pGNn = Money(30);
         }},
        // totals
        {"531-Rejeição: Total da BC ICMS difere do somatório dos itens", [](TNFe& m) { m.Total.ICMSTot.vBC = Money(1); }},
        {"532-Rejeição: Total do ICMS difere do somatório dos itens", [](TNFe& m) { m.Total.ICMSTot.vICMS = Money(1); }},
        {"795-Rejeição: Total do ICMS desonerado difere do somatório dos itens", [](TNFe& m) { m.Total.ICMSTot.vICMSDeson = Money(1); }},
        {"533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens", [](TNFe& m) { m.Total.ICMSTot.vBCST = Money(1); }},
        {"534-Rejeição: Total do ICMS-ST difere do somatório dos itens", [](TNFe& m) { m.Det.Items(0).Imposto.ICMS.vICMSST = Money(1); }},
        {"564-Rejeição: Total do Produto / Serviço difere do somatório dos itens", [](TNFe& m) { m.Total.ICMSTot.vProd = Money(4); }},
        {"535-Rejeição: Total do Frete difere do somatório dos itens", [](TNFe& m) { m.Det.Items(0).Prod.vFrete = Money(1); }},
        {"536-Rejeição: Total do Seguro difere do somatório dos itens", [](TNFe& m) { m.Total.ICMSTot.vSeg = Money(1); }},
        {"537-Rejeição: Total do Desconto difere do somatório dos itens", [](TNFe& m) { m.Total.ICMSTot.vDesc = Money(1); }},
        {"601-Rejeição: Total do II difere do somatório dos itens", [](TNFe& m) { m.Total.ICMSTot.vII = Money(1); }},
        {"538-Rejeição: Total do IPI difere do somatório dos itens", [](TNFe& m) { m.Total.ICMSTot.vIPI = Money(1); }},
        {"602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS", [](TNFe& m) { m.Total.ICMSTot.vPIS = Money(1); }},
        {"603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS", [](TNFe& m) { m.Total.ICMSTot.vCOFINS = Money(1); }},
        {"604-Rejeição: Total do vOutro difere do somatório dos itens", [](TNFe& m) { m.Total.ICMSTot.vOutro = Money(1); }},
        {"861-Rejeição: Total do FCP difere do somatório dos itens", [](TNFe& m) { m.Total.ICMSTot.vFCP = Money(1); }},
        {"862-Rejeição: Total do FCP ST difere do somatório dos itens", [](TNFe& m) { m.Total.ICMSTot.vFCPST = Money(1); }},
        {"859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos itens",
         [](TNFe& m) { m.Total.ICMSTot.vFCPSTRet = Money(1); }},
        {"863-Rejeição: Total do IPI devolvido difere do somatório dos itens", [](TNFe& m) { m.Total.ICMSTot.vIPIDevol = Money(1); }},
        {"610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.", [](TNFe& m) { m.Total.ICMSTot.vNF = Money(2); }},
        {"685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens", [](TNFe& m) { m.Total.ICMSTot.vTotTrib = Money(1); }},
        // payments
        {"767-Rejeição: Somatório dos pagamentos diferente do total da Nota Fiscal", [](TNFe& m) { m.pag.Items(0).vPag = Money(2); }},
        {"871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento",
         [](TNFe& m) { m.Ide.finNFe = fnDevolucao; }},
    };
    // NFe and Linhas are protected members of the fixture, out of reach of a free function. The
    // lambdas are written inside the test, which derives from the fixture, and so can pass them
    // on.
    TestaCasos(this, [this]() -> NotaFiscal& { return NFe(); }, casos, [this](NotaFiscal& n) { return Linhas(n); });
}

// The same procedure from the NFC-e base. Some numbers are shared with the NF-e table but with
// another text, such as 767 and 769, so it is the text that shows that the consumer version of the
// rule ran.
TEST_F(Regras, EachNFCeRuleFailsOnItsOwnBreach)
{
    const std::vector<Caso> casos = {
        {"705-Rejeição: NFC-e com data de entrada/saída", [](TNFe& m) { m.Ide.dSaiEnt = m.Ide.dEmi; }},
        {"706-Rejeição: NFC-e para operação de entrada", [](TNFe& m) { m.Ide.tpNF = tnEntrada; }},
        {"707-NFC-e para operação interestadual ou com o exterior", [](TNFe& m) { m.Ide.idDest = doInterestadual; }},
        {"709-Rejeição: NFC-e com formato de DANFE inválido", [](TNFe& m) { m.Ide.tpImp = tiRetrato; }},
        {"712-Rejeição: NF-e com contingência off-line", [](TNFe& m) { m.Ide.tpEmis = teOffLine; }, true},
        {"782-Rejeição: NFC-e não é autorizada pelo SCAN", [](TNFe& m) { m.Ide.tpEmis = teSCAN; }, true},
        {"783-Rejeição: NFC-e não é autorizada pela SVC", [](TNFe& m) { m.Ide.tpEmis = teSVCRS; }, true},
        {"715-Rejeição: Rejeição: NFC-e com finalidade inválida", [](TNFe& m) { m.Ide.finNFe = fnAjuste; }},
        {"716-Rejeição: NFC-e em operação não destinada a consumidor final", [](TNFe& m) { m.Ide.indFinal = cfNao; }},
        {"717-Rejeição: NFC-e em operação não presencial", [](TNFe& m) { m.Ide.indPres = pcInternet; }},
        {"708-Rejeição: NFC-e não pode referenciar documento fiscal", [](TNFe& m) { m.Ide.NFref.Add().refNFe = QStringLiteral("1"); }},
        {"718-Rejeição: NFC-e não deve informar IE de Substituto Tributário", [](TNFe& m) { m.Emit.IEST = QStringLiteral("123"); }},
        {"787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário",
         [](TNFe& m) { m.Ide.indPres = pcEntregaDomicilio; m.Dest.EnderDest.xLgr.clear(); }},
        {"789-Rejeição: NFC-e para destinatário contribuinte de ICMS", [](TNFe& m) { m.Dest.indIEDest = inIsento; }},
        {"729-Rejeição: NFC-e com informação da IE do destinatário", [](TNFe& m) { m.Dest.IE = QStringLiteral("ISENTO"); }},
        {"730-Rejeição: NFC-e com Inscrição Suframa", [](TNFe& m) { m.Dest.ISUF = QStringLiteral("123"); }},
        {"753-Rejeição: NFC-e com Frete", [](TNFe& m) { m.Transp.modFrete = mfContaEmitente; }},
        {"754-Rejeição: NFC-e com dados do Transportador", [](TNFe& m) { m.Transp.Transporta.xMun = QStringLiteral("SAO PAULO"); }},
        {"786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador", [](TNFe& m) { m.Ide.indPres = pcEntregaDomicilio; }},
        {"755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte", [](TNFe& m) { m.Transp.retTransp.cMunFG = 3550308; }},
        {"756-Rejeição: NFC-e com dados do veículo de Transporte", [](TNFe& m) { m.Transp.veicTransp.placa = QStringLiteral("ABC1234"); }},
        {"757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte", [](TNFe& m) { m.Transp.Reboque.Add(); }},
        {"758-Rejeição: NFC-e com dados do Vagão de Transporte", [](TNFe& m) { m.Transp.vagao = QStringLiteral("V1"); }},
        {"759-Rejeição: NFC-e com dados da Balsa de Transporte", [](TNFe& m) { m.Transp.balsa = QStringLiteral("B1"); }},
        {"760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)", [](TNFe& m) { m.Cobr.Fat.nFat = QStringLiteral("1"); }},
        {"769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento", [](TNFe& m) { m.pag.Clear(); }},
        {"762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)", [](TNFe& m) { m.compra.xPed = QStringLiteral("P1"); }},
        {"763-Rejeição: NFC-e com dados de aquisição de Cana", [](TNFe& m) { m.cana.deduc.Add(); }},
        {"725-Rejeição: NFC-e com CFOP inválido", [](TNFe& m) { m.Det.Items(0).Prod.CFOP = QStringLiteral("5106"); }},
        {"774-Rejeição: NFC-e com indicador de item não participante do total", [](TNFe& m) { m.Det.Items(0).Prod.IndTot = itNaoSomaTotalNFe; }},
        {"736-Rejeição: NFC-e com grupo de Veículos novos", [](TNFe& m) { m.Det.Items(0).Prod.veicProd.chassi = QStringLiteral("9BW"); }},
        {"737-Rejeição: NFC-e com grupo de Medicamentos", [](TNFe& m) { m.Det.Items(0).Prod.med.Add(); }},
        {"738-Rejeição: NFC-e com grupo de Armamentos", [](TNFe& m) { m.Det.Items(0).Prod.arma.Add(); }},
        {"348-Rejeição: NFC-e com grupo RECOPI", [](TNFe& m) { m.Det.Items(0).Prod.nRECOPI = QStringLiteral("1"); }},
        {"766-Rejeição: NFC-e com CST 50-Suspensão", [](TNFe& m) { m.Det.Items(0).Imposto.ICMS.CST = cst50; }},
        {"740-Rejeição: NFC-e com CST 51-Diferimento", [](TNFe& m) { m.Det.Items(0).Imposto.ICMS.CST = cst51; }},
        {"741-Rejeição: NFC-e com Partilha de ICMS entre UF", [](TNFe& m) { m.Det.Items(0).Imposto.ICMS.CST = cstPart90; }},
        {"742-Rejeição: NFC-e com grupo do IPI", [](TNFe& m) { m.Det.Items(0).Imposto.IPI.cEnq = QStringLiteral("999"); }},
        {"743-Rejeição: NFC-e com grupo do II", [](TNFe& m) { m.Det.Items(0).Imposto.II.vIOF = Money(1); }},
        {"746-Rejeição: NFC-e com grupo do PIS-ST", [](TNFe& m) { m.Det.Items(0).Imposto.PISST.pPis = Money(1); }},
        {"749-Rejeição: NFC-e com grupo da COFINS-ST", [](TNFe& m) { m.Det.Items(0).Imposto.COFINSST.qBCProd = Money(1); }},
        {"767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal",
         [](TNFe& m) { m.infNFe.SetVersao(3.10); m.pag.Items(0).vPag = Money(4); }},
    };
    TestaCasos(this, [this]() -> NotaFiscal& { return NFCe(); }, casos, [this](NotaFiscal& n) { return Linhas(n); });

    // 712 and 785 go by their lists of states.
    NotaFiscal& rj = NFCe();
    // The table has 712 for an issuer in SP; the same emission type from RJ must not raise it. The
    // key is left as it was, since the test asks about this one line alone.
    rj.NFe.Ide.tpEmis = teOffLine;
    rj.NFe.Emit.EnderEmit.UF = QStringLiteral("RJ");
    EXPECT_FALSE(Linhas(rj).contains(QStringLiteral("712-Rejeição: NF-e com contingência off-line")));
    NotaFiscal& xx = NFCe();
    xx.NFe.Ide.indPres = pcEntregaDomicilio;
    // A state that does not exist cannot be in the list of those that allow home delivery, so 785
    // must appear whatever states the list holds.
    xx.NFe.Emit.EnderEmit.UF = QStringLiteral("XX");
    EXPECT_TRUE(Linhas(xx).contains(QStringLiteral("785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF")));
    // The CFOP list is searched as text: an empty CFOP does not occur in it.
    NotaFiscal& vazio = NFCe();
    // QString::contains is true for an empty argument, so a search written with it alone would let
    // the empty CFOP through.
    vazio.NFe.Det.Items(0).Prod.CFOP.clear();
    EXPECT_TRUE(Linhas(vazio).contains(QStringLiteral("725-Rejeição: NFC-e com CFOP inválido")));
}

// Moves the clock around a fixed moment of issue. The note and its key stay the same in every row;
// what changes is how early or late the issue looks.
TEST_F(Regras, TimesOfIssueAgainstTheReceptionTime)
{
    // Now is one minute after issue; the reception time five minutes after now.
    struct {
        // Offset used to place the clock. 7 puts the issue 6 minutes ahead of now and 5 puts it 4
        // ahead, so the limit of 703 lies between them; -5 puts it 6 minutes behind and -3 puts it
        // 4 behind, which does the same for 704.
        double minutos;
        // falha704 holds for the NFC-e alone; the check below combines it with consumidor, so a
        // late NF-e is expected to raise no 704.
        bool falha703, falha704;
    } casos[] = {{7, true, false}, {5, false, false}, {-5, false, true}, {-3, false, false}};
    for (const auto& c : casos) {
        for (bool consumidor : {false, true}) {
            NotaFiscal& n = consumidor ? NFCe() : NFe();
            // Worked for 7: the clock is set to dEmi - 7 + 1, six minutes before the issue, so the
            // note seems to come from the future and 703 is due.
            Clock::SetFixed(n.NFe.Ide.dEmi.addDays(-c.minutos * Minuto + Minuto).toQDateTime());
            // The note's time relative to now: c.minutos - 1 minutes.
            const QStringList l = Linhas(n);
            EXPECT_EQ(l.contains(QStringLiteral("703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento")), c.falha703)
                << c.minutos << " " << consumidor;
            EXPECT_EQ(l.contains(QStringLiteral("704-Rejeição: NFC-e com Data-Hora de emissão atrasada")), consumidor && c.falha704)
                << c.minutos;
        }
    }
    // 704 only for the emission types that reach the authority at once.
    NotaFiscal& offline = NFCe();
    // Off-line emission needs its justification, or 557 would apply, and a new key, because the
    // emission type is part of it.
    offline.NFe.Ide.tpEmis = teOffLine;
    offline.NFe.Ide.xJust = QStringLiteral("SEM CONEXAO COM A SEFAZ");
    offline.GerarXML();
    // An hour late is far beyond the few minutes allowed to a normal NFC-e, so the emission type
    // is what keeps 704 away.
    Clock::SetFixed(offline.NFe.Ide.dEmi.addDays(60 * Minuto).toQDateTime());
    EXPECT_FALSE(Linhas(offline).contains(QStringLiteral("704-Rejeição: NFC-e com Data-Hora de emissão atrasada")));
}

// A note read from its XML carries its moments in the state's time with their offset: on a
// computer three hours ahead of the state, an NFC-e issued a minute ago there is neither late
// nor early, and a note made here is judged by the same instant.
TEST_F(Regras, TimesOfANoteReadWithItsOffsetOnAComputerInAnotherZone)
{
    // Kept in a named variable so that it lives until the end of the test, and made before the
    // moments and notes below, which are to be handled in UTC.
    const FusoDoSistema utc("UTC");
    const QString r703 = QStringLiteral("703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento");
    const QString r704 = QStringLiteral("704-Rejeição: NFC-e com Data-Hora de emissão atrasada");
    const QString r506 = QStringLiteral("506-Rejeição: Data de Saída menor que a Data de Emissão");
    // Now here: 13:06:09 (10:06:09 in São Paulo).
    const TDateTime agora = DocumentoBase::MomentoEmissao().addDays(Minuto);
    NotaFiscal& lida = NFCe();
    // Taking off three hours turns the computer's time into the state's, and one minute more makes
    // the note a minute old: 13:06:09 becomes 10:05:09.
    lida.NFe.Ide.dEmi = agora.addDays(-3.0 / 24 - Minuto);  // 10:05:09
    // Tells that dEmi is already in the state's time. Without it 10:05:09 would count as this
    // computer's time, three hours and one minute before now, and 704 would be raised.
    lida.NFe.Ide.FusoEmi = QStringLiteral("-03:00");
    lida.GerarXML();
    // Makes sure of the starting point: the time is written as it stands, with its offset and not
    // shifted again. If that failed, the checks below would prove nothing.
    ASSERT_TRUE(lida.XMLOriginal().contains(QStringLiteral("<dhEmi>2018-03-25T10:05:09-03:00</dhEmi>")));
    // SetUp fixed the clock before the zone was changed, so it is fixed again under UTC.
    Clock::SetFixed(agora.toQDateTime());
    QStringList l = Linhas(lida);
    EXPECT_FALSE(l.contains(r704)) << l.join(u'|').toStdString();
    EXPECT_FALSE(l.contains(r703));
    // Made here: 13:05:09 here is the same 10:05:09 there.
    NotaFiscal& feita = NFCe();
    l = Linhas(feita);
    EXPECT_FALSE(l.contains(r704)) << l.join(u'|').toStdString();
    EXPECT_FALSE(l.contains(r703));
    // An NF-e read with its issue at 10:05:09 there, and an exit typed here at 11:00, which is
    // 08:00 there: the exit comes before the issue.
    NotaFiscal& nfe = NFe();
    nfe.NFe.Ide.dEmi = lida.NFe.Ide.dEmi;
    nfe.NFe.Ide.FusoEmi = QStringLiteral("-03:00");
    // Compared as plain numbers, 11:00 would come after 10:05:09 and the rule would stay silent.
    // Brought to the state's time it is 08:00, two hours before the issue. The issue is read with
    // its offset and the exit in the computer's zone, so the two must be put on one scale before
    // they are compared.
    nfe.NFe.Ide.dSaiEnt = EncodeDateTime(2018, 3, 25, 11, 0, 0);
    nfe.GerarXML();
    ASSERT_TRUE(nfe.XMLOriginal().contains(QStringLiteral("<dhSaiEnt>2018-03-25T08:00:00-03:00</dhSaiEnt>")));
    l = Linhas(nfe);
    EXPECT_TRUE(l.contains(r506)) << l.join(u'|').toStdString();
    EXPECT_FALSE(l.contains(r703));
}

// Comparing whole lists, as most of this test does, also shows which rules stay silent beside the
// one expected.
TEST_F(Regras, PlacesSeriesAndProcesses)
{
    const QString r513 = QStringLiteral("513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = \"EX\"");
    const QString r276 = QStringLiteral("276-Rejeição: Código Município do Local de Retirada: dígito inválido");
    const QString r277 = QStringLiteral("277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada");
    NotaFiscal& exterior = NFe();
    // For a place abroad the municipality must be 9999999. The code of a city in SP, set further
    // down, gives 513 and nothing else, so the check digit and state rules 276 and 277 do not add
    // lines of their own.
    exterior.NFe.Retirada.UF = QStringLiteral("EX");
    exterior.NFe.Retirada.xMun = QStringLiteral("EXTERIOR");
    exterior.NFe.Retirada.cMun = 9999999;
    EXPECT_EQ(Linhas(exterior), QStringList());
    exterior.NFe.Retirada.cMun = 3550308;
    EXPECT_EQ(Linhas(exterior), QStringList{r513});

    const QString r509 = QStringLiteral("509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior");
    NotaFiscal& dest = NFe();
    // The document number gives way to a foreign identification. The other fields still describe a
    // sale inside the country and may break other rules, so the test looks for 509 alone.
    dest.NFe.Ide.idDest = doExterior;
    dest.NFe.Dest.EnderDest.UF = QStringLiteral("EX");
    dest.NFe.Dest.EnderDest.cMun = 9999999;
    dest.NFe.Dest.CNPJCPF.clear();
    dest.NFe.Dest.idEstrangeiro = QStringLiteral("AB123");
    EXPECT_FALSE(Linhas(dest).contains(r509));
    dest.NFe.Dest.EnderDest.cMun = 3304557;
    EXPECT_TRUE(Linhas(dest).contains(r509));

    const QString r451 = QStringLiteral("451-Rejeição: Processo de emissão informado inválido");
    const QString r266 = QStringLiteral("266-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)");
    const QString r503 = QStringLiteral("503-Rejeição: Série utilizada fora da faixa permitida no SCAN (900-999)");
    // The rows pin the edges of the series ranges. For the taxpayer's own application 889 passes
    // and 890 gives 266. For the tax office's loose notes 895 passes and 10 gives 451. Series 900
    // gives 503 first and 451 after it, in that order.
    struct {
        int serie;
        TfisProcessoEmissao proc;
        QStringList falhas;
    } casos[] = {
        {895, peAvulsaFisco, {}},
        {10, peAvulsaFisco, {r451}},
        {900, peAvulsaContribuinte, {r503, r451}},
        {895, peAplicativoContribuinte, {r266}},
        {889, peAplicativoContribuinte, {}},
        {890, peAplicativoContribuinte, {r266}},
    };
    for (const auto& c : casos) {
        NotaFiscal& n = NFe();
        n.NFe.Ide.serie = c.serie;
        n.NFe.Ide.procEmi = c.proc;
        // The series is part of the key. Without a new key 502 would join the list and the exact
        // comparison would fail.
        n.GerarXML();
        EXPECT_EQ(Linhas(n), c.falhas) << c.serie << " " << c.proc;
    }
}

// Pairs the emission type in the settings with the one in the note. The two SVC types stand for
// each other, a normal note fails under either contingency, and a contingency note fails when the
// settings are normal.
TEST_F(Regras, EmissionTypeAgainstTheContingencyOfTheSettings)
{
    const QString r570 = QStringLiteral("570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC");
    const QString r571 = QStringLiteral("571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN");
    const QString r713 = QStringLiteral("713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada");
    const QString r503 = QStringLiteral("503-Rejeição: Série utilizada fora da faixa permitida no SCAN (900-999)");
    struct {
        TfisTipoEmissao configurada, nota;
        QStringList falhas;
    } casos[] = {
        {teNormal, teNormal, {}},
        {teSCAN, teNormal, {r571}},
        {teSVCAN, teNormal, {r713}},
        {teSVCRS, teSVCAN, {}},
        {teNormal, teSVCRS, {r570}},
        {teSCAN, teSCAN, {}},
    };
    for (const auto& c : casos) {
        // The setting stays in the shared nfe after each pass, which is why it is put back to
        // normal after the loop.
        nfe.Configuracoes().Geral().FormaEmissao = c.configurada;
        NotaFiscal& n = NFe();
        n.NFe.Ide.tpEmis = c.nota;
        // A note in contingency needs a justification (557), while a normal one must not have it
        // (556), so the fields are filled only for the former.
        if (c.nota != teNormal) {
            n.NFe.Ide.xJust = QStringLiteral("SEM CONEXAO COM A SEFAZ");
            // The moment of issue is neither after the reception (558) nor too far back (559), so
            // the contingency date adds no line.
            n.NFe.Ide.dhCont = n.NFe.Ide.dEmi;
        }
        n.GerarXML();
        EXPECT_EQ(Linhas(n), c.falhas) << c.configurada << " " << c.nota;
    }
    // The SCAN series are for SCAN alone.
    nfe.Configuracoes().Geral().FormaEmissao = teNormal;
    NotaFiscal& serie = NFe();
    serie.NFe.Ide.serie = 900;
    serie.NFe.Ide.procEmi = peAvulsaFisco;
    serie.GerarXML();
    EXPECT_TRUE(Linhas(serie).contains(r503));
}

TEST_F(Regras, PaymentsAndChange)
{
    const QString r767 = QStringLiteral("767-Rejeição: Somatório dos pagamentos diferente do total da Nota Fiscal");
    const QString r869 = QStringLiteral("869-Rejeição: Valor do troco incorreto");
    // Builds a note of 100.00 paid with 60.00 and 50.00, so 110.00 is handed over and 10.00 is the
    // right change. The return type is spelled out because a lambda with a deduced type would
    // return a copy, and later changes would miss the note in the collection. The amounts are not
    // part of the key, so it need not be generated again.
    const auto nota = [this](const Money& troco) -> NotaFiscal& {
        NotaFiscal& n = NFe();
        TNFe& m = n.NFe;
        m.Det.Items(0).Prod.vProd = Money(100);
        m.Total.ICMSTot.vProd = Money(100);
        m.Total.ICMSTot.vNF = Money(100);
        m.pag.Items(0).vPag = Money(60);
        m.pag.Add().vPag = Money(50);
        // The base note already has one payment, so the one just added is at index 1.
        m.pag.Items(1).tPag = fpCartaoCredito;
        m.pag.vTroco = troco;
        return n;
    };
    EXPECT_EQ(Linhas(nota(Money(10))), QStringList());
    // 110.00 paid against 100.00 leaves 10.00, not the zero given. 767 does not appear: paying
    // more than the total is a matter of change.
    EXPECT_EQ(Linhas(nota(Money())), QStringList{r869});
    // Less paid than the total fails both.
    NotaFiscal& pouco = nota(Money());
    // 60.00 and 30.00 make 90.00, below the total, so 767 joins 869; no change of zero can account
    // for the 10.00 still owed.
    pouco.NFe.pag.Items(1).vPag = Money(30);
    EXPECT_EQ(Linhas(pouco), (QStringList{r767, r869}));
    // No payment rule for an adjustment.
    NotaFiscal& ajuste = nota(Money());
    // The same zero change that gave 869 above; the purpose of the note is the one difference.
    ajuste.NFe.Ide.finNFe = fnAjuste;
    EXPECT_FALSE(Linhas(ajuste).contains(r869));
    // A return pays nothing: one line per other payment.
    NotaFiscal& devolucao = nota(Money(10));
    devolucao.NFe.Ide.finNFe = fnDevolucao;
    devolucao.NFe.Ide.NFref.Add().refNFe = QStringLiteral("35180311222333000181550010000001231123456780");
    EXPECT_EQ(Linhas(devolucao).count(QStringLiteral("871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento")), 2);
}

TEST_F(Regras, TheNoteTotal)
{
    const QString r610 = QStringLiteral("610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.");
    // A second item of imported goods skips the rule.
    NotaFiscal& importado = NFe();
    // Each item is worth 3.00, so the goods add up to 6.00 while the note total is set to 1.00. An
    // ordinary note would fail 610. The payment follows the false total so that the payment rules
    // stay silent and the list can be empty.
    DocumentoBase::AdicionaItem(importado.NFe).Prod.CFOP = QStringLiteral("3102");
    importado.NFe.Total.ICMSTot.vProd = Money(6);
    importado.NFe.Total.ICMSTot.vNF = Money(1);
    importado.NFe.pag.Items(0).vPag = Money(1);
    EXPECT_EQ(Linhas(importado), QStringList());

    // The exempted ICMS may be deducted or not.
    for (const Money& vNF : {Money(3), Money(-2), Money(2)}) {
        NotaFiscal& n = NFe();
        n.NFe.Det.Items(0).Imposto.ICMS.vICMSDeson = Money(5);
        n.NFe.Total.ICMSTot.vICMSDeson = Money(5);
        n.NFe.Total.ICMSTot.vNF = vNF;
        n.NFe.pag.Items(0).vPag = vNF;
        EXPECT_EQ(Linhas(n).contains(r610), vNF == Money(2)) << vNF.toPlainString().toStdString();
    }

    // Direct billing of vehicles leaves the ST and FCP-ST out of the total.
    NotaFiscal& veiculo = NFe();
    TDetCollectionItem& item = veiculo.NFe.Det.Items(0);
    item.Prod.veicProd.tpOP = toFaturamentoDireto;
    // The ST of 1.00 is entered in the item and in the total, so 534 agrees. The note total stays
    // at 3.00 and not 4.00, which passes because the vehicle is billed directly.
    item.Imposto.ICMS.vICMSST = Money(1);
    veiculo.NFe.Total.ICMSTot.vST = Money(1);
    EXPECT_EQ(Linhas(veiculo), QStringList());

    // An NCM "00" item is out of the goods sum, except in an adjustment.
    const QString r564 = QStringLiteral("564-Rejeição: Total do Produto / Serviço difere do somatório dos itens");
    NotaFiscal& servico = NFe();
    // The totals say 6.00 for two items of 3.00. With the second left out of the sum only 3.00 is
    // found and 564 appears; in an adjustment both count and the 6.00 is right.
    DocumentoBase::AdicionaItem(servico.NFe).Prod.NCM = QStringLiteral("00");
    servico.NFe.Total.ICMSTot.vProd = Money(6);
    servico.NFe.Total.ICMSTot.vNF = Money(6);
    servico.NFe.pag.Items(0).vPag = Money(6);
    EXPECT_TRUE(Linhas(servico).contains(r564));
    servico.NFe.Ide.finNFe = fnAjuste;
    EXPECT_FALSE(Linhas(servico).contains(r564));
    // An item not in the total adds nothing.
    NotaFiscal& fora = NFe();
    // The note has two items but its totals still hold one, 3.00, and that is correct because the
    // second is marked as outside the total.
    DocumentoBase::AdicionaItem(fora.NFe).Prod.IndTot = itNaoSomaTotalNFe;
    EXPECT_EQ(Linhas(fora), QStringList());
}

// The ICMS of an item against its base and rate: one cent apart either way is accepted, a
// hundredth of a cent more is not; a rate with four decimals counts whole.
TEST_F(Regras, TheItemsICMSAgainstItsBaseAndRateToTheCent)
{
    const QString r528 = QStringLiteral("528-Rejeição: Valor do ICMS difere do produto BC e Alíquota");
    // The expected tax is base times rate over 100. 33.33 at 18% is 5.9994, so 6.00 is near enough
    // and 5.98 is not. 1234.56 at 12.3456% is about 152.4138: 152.41 passes and 152.43 is over by
    // 0.016. With the rate rounded to 12.35 the result would be about 152.47, and the correct
    // 152.41 would be refused.
    const struct {
        const char *vBC, *pICMS, *vICMS;
        bool falha;
    } casos[] = {
        {"100.00", "18.00", "18.00", false}, {"100.00", "18.00", "18.01", false}, {"100.00", "18.00", "17.99", false},
        {"100.00", "18.00", "18.0101", true}, {"100.00", "18.00", "17.9899", true}, {"33.33", "18.00", "6.00", false},
        {"33.33", "18.00", "5.98", true},     {"1234.56", "12.3456", "152.41", false}, {"1234.56", "12.3456", "152.43", true},
    };
    for (const auto& c : casos) {
        NotaFiscal& n = NFe();
        TICMS& i = n.NFe.Det.Items(0).Imposto.ICMS;
        i.CST = cst00;
        // The amounts are kept as text and parsed, because a double cannot hold a value like
        // 18.0101 exactly and the rows lie a hundredth of a cent past the limit.
        i.vBC = Money::parse(QString::fromLatin1(c.vBC));
        i.pICMS = Money::parse(QString::fromLatin1(c.pICMS));
        i.vICMS = Money::parse(QString::fromLatin1(c.vICMS));
        // The totals repeat the item's base and tax, so that 531 and 532 agree and the tax amount
        // is the point in question.
        n.NFe.Total.ICMSTot.vBC = i.vBC;
        n.NFe.Total.ICMSTot.vICMS = i.vICMS;
        EXPECT_EQ(Linhas(n).contains(r528), c.falha) << c.vBC << " x " << c.pICMS << " = " << c.vICMS;
    }
}

TEST_F(Regras, ItemNumbersOrderAndTheTwo559s)
{
    NotaFiscal& n = NFe();
    DocumentoBase::AdicionaItem(n.NFe);
    // The third item has a GTIN whose last digit is wrong, 8 in place of 7, while the taxable
    // unit's GTIN is correct, which keeps 612 and 885 out. The line must carry 3, the number of
    // the item that failed.
    TProd& terceiro = DocumentoBase::AdicionaItem(n.NFe).Prod;
    terceiro.cEAN = QStringLiteral("7891000315508");
    terceiro.cEANTrib = QStringLiteral("7891000315507");
    // Three items of 3.00 make 9.00. Goods, note total and payment move together, so that the GTIN
    // is the one thing wrong.
    n.NFe.Total.ICMSTot.vProd = Money(9);
    n.NFe.Total.ICMSTot.vNF = Money(9);
    n.NFe.pag.Items(0).vPag = Money(9);
    EXPECT_EQ(Linhas(n), QStringList{QStringLiteral("611-Rejeição: GTIN (cEAN) inválido [nItem:3]")});

    // Five failures in table order, each line ended by CR LF.
    NotaFiscal& cinco = NFe();
    TNFe& m = cinco.NFe;
    // The breaches are made in the reverse of the order expected, so the order of the text comes
    // from the check and not from the order of the changes. Raising the freight total alone gives
    // 535 but no 610, so the note total is not measured against this field.
    m.Total.ICMSTot.vFrete = Money(1);                      // 535, table 9
    m.pag.vTroco = Money(1);                                // 869, table 10
    m.Det.Items(0).Prod.NCM = QStringLiteral("19");         // 777, table 6
    m.autXML.Add().CNPJCPF = QStringLiteral("52998224724"); // 325, table 5
    m.Dest.xNome.clear();                                   // 724, table 3
    // Called directly and not through Linhas, because the whole text is compared below, with its
    // heading and line breaks.
    cinco.ValidarRegrasdeNegocios();
    EXPECT_EQ(cinco.ErroRegrasdeNegocios(),
              QStringLiteral("Erro(s) nas Regras de negócios da nota: 123\r\n"
                             "724-Rejeição: NF-e sem o nome do destinatário\r\n"
                             "325-Rejeição: CPF autorizado para download inválido\r\n"
                             "777-Rejeição: Obrigatória a informação do NCM completo\r\n"
                             "535-Rejeição: Total do Frete difere do somatório dos itens\r\n"
                             "869-Rejeição: Valor do troco incorreto\r\n"));

    // The contingency date and the carrier both give a 559.
    NotaFiscal& c = NFe();
    c.NFe.Ide.tpEmis = teContingencia;
    c.NFe.Ide.xJust = QStringLiteral("SEM CONEXAO COM A SEFAZ");
    // Thirty-one days before the issue is too old for the contingency date. The justification is
    // given so that 557 does not add a line.
    c.NFe.Ide.dhCont = c.NFe.Ide.dEmi - 31;
    // A carrier with a registration but no state gives the second 559. The two lines share a
    // number, so the text has to tell them apart, and the contingency one comes first.
    c.NFe.Transp.Transporta.IE = QStringLiteral("ISENTO");
    c.GerarXML();
    EXPECT_EQ(Linhas(c), (QStringList{QStringLiteral("559-Rejeição: Data de entrada em contingência muito atrasada"),
                                      QStringLiteral("559-Rejeição: UF do Transportador não informada")}));

    // The collection joins the documents' texts.
    QString erros;
    EXPECT_FALSE(nfe.NotasFiscais().ValidarRegrasdeNegocios(erros));
    // Each document's text already ends with a line break and the collection adds another, which
    // leaves a blank line after each. The documents come in the order they were added, and the
    // comparison relies on the fixture holding just these three.
    EXPECT_EQ(erros, n.ErroRegrasdeNegocios() + FimDeLinha + cinco.ErroRegrasdeNegocios() + FimDeLinha + c.ErroRegrasdeNegocios() + FimDeLinha);
}

TEST_F(Regras, DueDatesAreDaysAndTheFirstMayFallOnTheDayOfIssue)
{
    NotaFiscal& n = NFe();
    TNFe& m = n.NFe;
    m.Cobr.Fat.nFat = QStringLiteral("123");
    // Original and net value are equal, as no discount is given, and match both the note total and
    // the single instalment below. That keeps 896, 897 and 872 silent and leaves the due date to
    // decide.
    m.Cobr.Fat.vOrig = Money(3);
    m.Cobr.Fat.vLiq = Money(3);
    TDupCollectionItem& d = m.Cobr.Dup.Add();
    d.nDup = QStringLiteral("001");
    // Midnight is earlier than the moment of issue on the same day, so comparing full moments
    // would refuse an instalment due at once. The rule has to compare the days.
    d.dVenc = m.Ide.dEmi.Date();  // the day of issue, at midnight
    d.vDup = Money(3);
    EXPECT_EQ(Linhas(n), QStringList());
    // One day earlier breaks two rules. 867 speaks of the instalment before, yet it is raised for
    // the first one as well, so both lines are expected when that date falls before the issue.
    d.dVenc = m.Ide.dEmi.Date() - 1;
    EXPECT_EQ(Linhas(n), (QStringList{
                             QStringLiteral("894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão"),
                             QStringLiteral("867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da parcela anterior"),
                         }));
}

// A note issued in the first hours of a month on a computer ahead of the issuer's state
// (here in UTC, São Paulo three hours behind) is of the month before in the state's time:
// its key carries that month, and the key's check agrees with the date of issue written.
TEST_F(Regras, TheKeyOfANoteIssuedAtMonthStartOnAComputerInAnotherZone)
{
    // Set before the dates below are used, because the month in the key depends on the zone from
    // which the time of issue is converted.
    const FusoDoSistema utc("UTC");
    // 01:30 on June 1 in UTC is 22:30 on May 31 in São Paulo, so the two places disagree on the
    // day and also on the month.
    const TDateTime emissao = EncodeDateTime(2026, 6, 1, 1, 30, 0);
    Clock::SetFixed(emissao.addDays(Minuto).toQDateTime());
    // Put together here and not by NFe(), which generates the key at once with the date of 2018.
    // The dates must be in place before GerarXML runs.
    NotaFiscal& n = nfe.NotasFiscais().Add();
    DocumentoBase::PreencheComItem(n.NFe);
    n.NFe.Emit.IE = QStringLiteral("110.042.490.114");
    n.NFe.Ide.dEmi = emissao;
    n.NFe.Ide.dSaiEnt = emissao;
    n.GerarXML();
    // ApenasDigitos leaves the digits of the Id. The first two are the state and the next four the
    // year and month, so May 2026 gives 2605; a key made from the computer's date would have 2606.
    EXPECT_EQ(ApenasDigitos(n.NFe.infNFe.ID).mid(2, 4), QStringLiteral("2605"));
    EXPECT_TRUE(n.XMLOriginal().contains(QStringLiteral("<dhEmi>2026-05-31T22:30:00-03:00</dhEmi>")));
    const QStringList linhas = Linhas(n);
    // Only 502, which compares the key with the fields, is of interest here, so it is found by its
    // number and other lines are let through.
    for (const QString& l : linhas)
        EXPECT_FALSE(l.startsWith(QStringLiteral("502-"))) << l.toStdString();
}

}  // namespace test_regras
