// The import of supplier NF-e files on a new database: an NF-e written in the test (checked
// against the layout's schema) and the same note in the TXT layout fill the same rows; the
// registration of new suppliers and products in one run; the bar-code update; the final
// import's route; and a run with another connection inserting products at the same time.
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include "fiscal/uImportaXMLNfe.h"
#include "data/registrations/CadastrosComum.h"
#include "nfe/transmission/ZUZuDFeSSL.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "nfe/transmission/ZUZuNFeNotasFiscais.h"
#include "platform/Screenshot.h"
#include "tests/data/fiscal/FiscalFixture.h"
#include "tests/nfe/model/DocumentoBase.h"
#include "tests/support/HttpsStub.h"

namespace {

// Fourteen bare digits, as the note carries them. The supplier table holds the masked form
// 11.222.333/0001-81, which is what fornecedores() searches for, so each use of that count also
// checks the masking.
const QString kCNPJEmitenteImporta = DocumentoBase::CNPJEmitente;  // 11222333000181

// The window with a note of the test after each item of the product registration.
class JanelaImportaXML : public TfrmImportaXMLNfe {
public:
    using TfrmImportaXMLNfe::TfrmImportaXMLNfe;
};

// The tests drive the window as a user would, in this order: escreve() makes the files, abre()
// reads one, incluir() registers suppliers and products, ac_AtualizarExecute() refreshes bar codes
// and ac_importarNfeExecute() writes the final document. Several tests change the note in memory
// between two steps, which works because the later steps read NotasFiscais() again and not the
// file.
class ImportaXML : public FiscalTest {
protected:
    void SetUp() override
    {
        FiscalTest::SetUp();
        // A skip in the base SetUp leaves only that function, so without this check the statements
        // below would still run in a test that is already skipped.
        if (IsSkipped()) return;
        // The items' units are resolved against these rows. The expected products show "UN"
        // landing on 900, UNIDADE, while "CX" and "XYZ" both fall to unit 1, PADRAO, even though a
        // CAIXA row exists.
        exec("update UNIDADEMEDIDA set DESCRICAO = 'UNIDADE' where ID = 900");
        exec("insert into UNIDADEMEDIDA (ID, DESCRICAO) values (901, 'CAIXA')");
        exec("update or insert into UNIDADEMEDIDA (ID, DESCRICAO) values (1, 'PADRAO') matching (ID)");
        exec("insert into PRODUTO_MARCA (ID, DESCRICAO) values (901, 'Outra Marca')");
        exec("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (1, 'Setor 1') matching (IDSETOR)");
        exec("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = ?", {kMunicipio});
        // The window is made after the rows above, so whatever it loads on FormShow already
        // includes them. A test that adds lookup rows later has to call FormShow again.
        janela = std::make_unique<JanelaImportaXML>();
        janela->FormShow();
        marca(900);
    }
    void TearDown() override
    {
        // The window goes first, while the database and dialogs that the base fixture provides are
        // still there.
        janela.reset();
        FiscalTest::TearDown();
    }
    void marca(int id) { janela->EscolherMarca(id); }

    // The note of the test: three items of the same supplier.
    void preenche(TNFe& n, const QString& emitente = kCNPJEmitenteImporta)
    {
        // The base document supplies everything but the items, so the three added below are the
        // whole of Det, and its payment entry is already there to be given the total at the end.
        DocumentoBase::Preenche(n);
        n.Emit.CNPJCPF = emitente;
        n.Emit.CRT = crtRegimeNormal;
        struct Item {
            const char *cProd, *ean, *xProd, *ncm, *uCom;
            double vUnCom;
            TfisCSTIcms cst;
        };
        // The order matters, as tests reach the items by position: Items(0) is P1 and Items(2) is
        // P3. P1 has a 13-digit code and a known unit, P2 has no GTIN, and P3 has an 8-digit code
        // and a unit that matches nothing.
        const Item itens[] = {
            {"P1", "7891000100103", "BOLO DE CHOCOLATE", "19059090", "UN", 1.5, cst00},
            {"P2", "SEM GTIN", "VELA DE ANIVERSARIO", "96020000", "CX", 2.25, cst60},
            {"P3", "78912344", "BALAO COLORIDO", "39269090", "XYZ", 0.35, cst41},
        };
        Money total;
        for (const Item& i : itens) {
            TDetCollectionItem& d = DocumentoBase::AdicionaItem(n);
            d.Prod.cProd = i.cProd;
            d.Prod.cEAN = i.ean;
            d.Prod.cEANTrib = i.ean;
            d.Prod.xProd = i.xProd;
            d.Prod.NCM = i.ncm;
            d.Prod.uCom = i.uCom;
            d.Prod.uTrib = i.uCom;
            d.Prod.qCom = Money(2);
            d.Prod.qTrib = Money(2);
            d.Prod.vUnCom = i.vUnCom;
            d.Prod.vUnTrib = i.vUnCom;
            // Quantity 2 throughout, so the item values are 3.00, 4.50 and 0.70, and the note's
            // total is 8.20, the figure the window must show.
            d.Prod.vProd = Money::fromDouble(i.vUnCom * 2);
            d.Imposto.ICMS.CST = i.cst;
            d.Imposto.ICMS.modBC = dbiValorOperacao;
            // Only P1 is taxed in full, so only it gets a base and a rate: 3.00 at 18% is 0.54.
            // The note's ICMS totals further down repeat these two figures and must change with
            // them.
            if (i.cst == cst00) {
                d.Imposto.ICMS.vBC = d.Prod.vProd;
                d.Imposto.ICMS.pICMS = Money(18);
                d.Imposto.ICMS.vICMS = Money::parse("0.54");
            }
            total = total + d.Prod.vProd;
        }
        n.Total.ICMSTot.vProd = total;
        n.Total.ICMSTot.vNF = total;
        n.Total.ICMSTot.vBC = Money(3);
        n.Total.ICMSTot.vICMS = Money::parse("0.54");
        n.pag.Items(0).vPag = total;
    }
    // The note written as XML (validated) and as TXT in the folder; returns the XML path.
    QString escreve(const QString& nomeXml = QStringLiteral("NOTA.XML"), const QString& emitente = kCNPJEmitenteImporta)
    {
        REVAzAZa c;
        NotaFiscal& n = c.NotasFiscais().Add();
        preenche(n.NFe, emitente);
        const QString xml = n.GerarXML();
        TDFeSSL ssl;
        ssl.SetSSLXmlSignLib(xsXmlSec);
        QString erro;
        // The schema requires a signature element, so a copy with one added is what gets
        // validated. The file written below is the plain XML without it.
        EXPECT_TRUE(ssl.Validar(DocumentoBase::ComAssinatura(xml, n.NFe.infNFe.ID),
                                HttpsStub::PastaEsquemas() + QStringLiteral("/nfe_v4.00.xsd"), erro))
            << erro.toStdString();
        QFile f(pasta.filePath(nomeXml));
        // EXPECT and not ASSERT, because the fatal macros return without a value and do not
        // compile in a function that returns a QString.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml.toUtf8());
        f.close();
        // The TXT comes from the same note object as the XML, which is what makes their rows
        // comparable. Its name is fixed, whatever nomeXml says.
        EXPECT_TRUE(n.GravarTXT(QStringLiteral("nota.txt"), pasta.path()));
        return f.fileName();
    }
    void abre(const QString& arquivo)
    {
        // The path is queued first because the open action asks for its file through the test's
        // dialogs, which answer from this list.
        dialogs->files.push_back(arquivo);
        janela->ac_abrirExecute();
    }
    // Every row of the three views, one text per row.
    QStringList linhas()
    {
        QStringList r;
        // The order fixes the positions the tests use: for the one note of escreve(), row 0 is the
        // issuer, row 1 the recipient and rows 2 to 4 the items, five in all.
        for (TClientDataSet* ds : {&janela->cdsNotasFiscaisEmitentes, &janela->cdsNotasFiscaisDestinatatios, &janela->cdsNFeItens}) {
            const bool filtrado = ds->Filtered();
            // A filtered view would give only part of its rows, so the filter is lifted for the
            // reading and then put back as it was. The current row is not restored.
            ds->SetFiltered(false);
            for (ds->First(); !ds->Eof(); ds->Next()) {
                QStringList campos;
                // The fields are joined in dataset order, so adding or moving a field changes the
                // expected texts.
                for (int i = 0; i < ds->FieldCount(); ++i) campos << ds->Fields(i).AsString();
                r << campos.join('|');
            }
            ds->SetFiltered(filtrado);
        }
        return r;
    }
    // Blanks at both ends are dropped, so padding in a column does not disturb a comparison. A
    // test that cares about trailing blanks has to keep them inside the text, as the list with '|'
    // separators does with "P1  ".
    QString texto(const QString& sql, const QVariantList& v = {}) { return scalar(sql, v).toString().trimmed(); }
    // The messages shown (questions and file choosers left out).
    QStringList mensagens() const
    {
        QStringList r;
        for (const auto& m : dialogs.service->shown)
            if (m.kind == QLatin1String("message")) r << m.text;
        return r;
    }
    int fornecedores() { return count(QStringLiteral("FORNECEDOR where CNPJ = '11.222.333/0001-81'")); }
    void incluir()
    {
        // Earlier messages are dropped, so lastText() and mensagens() afterwards speak of this run
        // only.
        dialogs->clear();
        janela->ac_inlcuirnovosExecute();
    }

    QTemporaryDir pasta;
    std::unique_ptr<JanelaImportaXML> janela;
};

TEST_F(ImportaXML, TheXmlAndTheTxtOfOneNoteFillTheSameRowsAndABadFileChangesNothing)
{
    const QString xml = escreve();
    abre(xml);  // "NOTA.XML": the extension in any case
    const QStringList doXml = linhas();
    ASSERT_EQ(doXml.size(), 5) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(doXml[0], "123|1|25/03/2018|BUFFET ALEGRIA LTDA|BUFFET ALEGRIA|11222333000181|111222333444");
    EXPECT_EQ(doXml[1], "MARIA DA SILVA|52998224725|8.2|8.2|||1|123");
    EXPECT_EQ(doXml[2], "P1|BOLO DE CHOCOLATE|UN|1.5|7891000100103||0|1|123");
    EXPECT_EQ(janela->edtQtdeNotas->text(), "1");
    EXPECT_EQ(janela->edtQtItens->text(), "3");
    // The counter shows the total in the Brazilian format with two decimals, while the recipient's
    // row above holds the same amount as the raw 8.2.
    EXPECT_EQ(janela->edtTotalNotas->text(), "8,20");
    EXPECT_TRUE(janela->ac_inlcuirnovos->isEnabled());

    // A new window has none of the XML's rows, so the comparison below is with what the TXT alone
    // produced.
    janela = std::make_unique<JanelaImportaXML>();
    janela->FormShow();
    abre(pasta.filePath("nota.txt"));
    EXPECT_EQ(linhas(), doXml) << dialogs->texts().join(" | ").toStdString();

    // Unreadable files: the message, and the notes, rows and counters as they were.
    QFile ruim(pasta.filePath("ruim.txt"));
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    ruim.write("isto nao e uma nota\r\n");
    ruim.close();
    QFile ruimXml(pasta.filePath("ruim.xml"));
    ASSERT_TRUE(ruimXml.open(QIODevice::WriteOnly));
    ruimXml.write("<nada/>");
    ruimXml.close();
    // One file for each reader: text that is not in the TXT layout, and XML that is well formed
    // but has no note in it. Both must end in the same single message.
    for (const char* arquivo : {"ruim.txt", "ruim.xml"}) {
        SCOPED_TRACE(arquivo);
        dialogs->clear();
        abre(pasta.filePath(arquivo));
        EXPECT_EQ(mensagens(), QStringList({"Arquivo não pode ser lido!"}));
        EXPECT_EQ(linhas(), doXml);
        // The note objects are checked as well as the rows, since the later steps work from them:
        // a half-read note left in the list would be registered by the next run.
        EXPECT_EQ(janela->NotasFiscais().Count(), 1);
        EXPECT_EQ(janela->NotasFiscais().Items(0).NFe.Det.Count(), 3);
        EXPECT_EQ(janela->edtQtItens->text(), "3");
    }
}

TEST_F(ImportaXML, NewProductsGetTheirSupplierUnitCstBarCodeLinkAndStockOnceForTheChosenBrand)
{
    abre(escreve());
    // Products may exist before the run, so the test compares differences and not totals.
    const int produtosAntes = count("PRODUTO");
    incluir();
    EXPECT_EQ(dialogs->lastText(), "Produtos incluidos com sucesso!") << dialogs->texts().join(" | ").toStdString();
    EXPECT_TRUE(janela->ac_Atualizar->isEnabled());
    EXPECT_EQ(fornecedores(), 1);
    const int fornecedor = scalar("select ID from FORNECEDOR where CNPJ = '11.222.333/0001-81'").toInt();
    ASSERT_EQ(count("PRODUTO") - produtosAntes, 3);
    const int p1 = scalar("select ID from PRODUTO where REFFABRICANTE = 'P1'").toInt();
    const int p2 = scalar("select ID from PRODUTO where REFFABRICANTE = 'P2'").toInt();
    // Sorted by ID, the products come in the order of the note's items. P2 has no GTIN, so its bar
    // code is the internal one made from its own ID. The CST is the origin digit followed by the
    // situation: origin 0 with 60 gives 060.
    EXPECT_EQ(texto("select list(REFFABRICANTE || ':' || ID_UNIDADEMEDIDA || ':' || CST || ':' || CODBAR || ':' || ID_PRODUTO_MARCA "
                    "|| ':' || NCM_SH || ':' || PRCOMPRA, ' ') from (select * from PRODUTO where REFFABRICANTE starting with 'P' order by ID)"),
              QString("P1:900:000:7891000100103:900:19059090:1.50 P2:1:060:%1:900:96020000:2.25 "
                      "P3:1:041:78912344:900:39269090:0.35")
                  .arg(TDMClient::CodigoInternoProduto(p2)));
    EXPECT_EQ(texto("select ID_ICMS from PRODUTO where ID = ?", {p1}), "900");
    // The NCM table keeps the dotted form, 1905.90.90, while the product row checked above keeps
    // the bare digits, 19059090.
    EXPECT_EQ(count("PRODUTO_NCM_SH where NCM_SH in ('1905.90.90', '9602.00.00', '3926.90.90')"), 3);
    EXPECT_EQ(count("PRODUTO_FORNECEDOR where ID_FORNECEDOR = ? and ID_PRODUTO in (select ID from PRODUTO where REFFABRICANTE starting with 'P')",
                    {fornecedor}),
              3);
    // Cost and sale price both start equal to the purchase price of 1.50, the travel price starts
    // at zero, and the row goes to sector 1, which SetUp made sure exists.
    EXPECT_EQ(texto("select ID_EMPRESA || ':' || PRCOMPRA || ':' || PRCUSTO || ':' || PRVENDA || ':' || PRVIAGEM || ':' || "
                    "ID_PRODUTOSETOR || ':' || ID_PRODUTOSUBSETOR || ':' || ATIVO || ':' || MOSTRAR_APP from PRODUTOESTOQUE where ID_PRODUTO = ?",
                    {p1}),
              "1:1.500000:1.500000:1.500000:0.000000:1:1:S:S");
    EXPECT_EQ(janela->cdsNovosProdutosCad.RecordCount(), 3);
    // P3 is taken to be p2 + 1, which holds because nothing else inserts products during this run.
    // The list is read through the class, so it does not belong to one window.
    EXPECT_EQ(TfrmImportaXMLNfe::ListaProdutosCriados(), QString("%1, %2, %3").arg(p1).arg(p2).arg(p2 + 1));
    EXPECT_EQ(DMClient->cdsProduto->RecordCount(), 3);

    // A second run adds nothing; another brand makes new products of the same supplier.
    incluir();
    EXPECT_EQ(dialogs->lastText(), "Produtos incluidos com sucesso!");
    EXPECT_EQ(count("PRODUTO") - produtosAntes, 3);
    EXPECT_EQ(fornecedores(), 1);
    // The dataset tells of the last run only: the three products of the first run are gone from it
    // once a second run finds nothing to create.
    EXPECT_EQ(janela->cdsNovosProdutosCad.RecordCount(), 0);
    // A product is recognised by its code within the chosen brand. Under brand 901 the codes P1 to
    // P3 are unknown again, so three more are made, six in all, while the supplier is found and
    // not repeated.
    marca(901);
    incluir();
    EXPECT_EQ(count("PRODUTO") - produtosAntes, 6);
    EXPECT_EQ(count("PRODUTO where ID_PRODUTO_MARCA = 901"), 3);
    EXPECT_EQ(fornecedores(), 1);
}

// A new database has no sector 1, only the default sector 0 it keeps for products still to be
// classified: the new products' stock rows go there instead of failing the run.
TEST_F(ImportaXML, WithoutSectorOneTheNewProductsGoToTheDefaultSector)
{
    exec("delete from PRODUTOSETOR where IDSETOR = 1");
    // The default row has to be there already, or the test would prove nothing about falling back
    // to it.
    ASSERT_EQ(count("PRODUTOSETOR where IDSETOR = 0"), 1);
    abre(escreve());
    incluir();
    EXPECT_EQ(dialogs->lastText(), "Produtos incluidos com sucesso!") << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(count("PRODUTOESTOQUE where ID_PRODUTOSETOR = 0 and ID_PRODUTOSUBSETOR = 1 and ID_PRODUTO in "
                    "(select ID from PRODUTO where REFFABRICANTE starting with 'P')"),
              3);
}

// The run reads the brand's products once: codes still match as the database compares them
// (trailing blanks do not count, case does), and a code repeated in the note finds the
// product the run has just made.
TEST_F(ImportaXML, CodesMatchAsTheDatabaseComparesThemAndARepeatedCodeMakesOneProduct)
{
    abre(escreve());
    incluir();
    // After these two updates, item P1 must still match "P1  " and item P3 must not match "p3".
    // The next run therefore creates one product, a new P3.
    exec("update PRODUTO set REFFABRICANTE = 'P1  ' where REFFABRICANTE = 'P1'");
    exec("update PRODUTO set REFFABRICANTE = 'p3' where REFFABRICANTE = 'P3'");
    TNFe& nfe = janela->NotasFiscais().Items(0).NFe;
    TDetCollectionItem& repetido = nfe.Det.Add();
    // Items(2) is P3, so the note now has the codes P1, P2, P3 and P3. The third item creates the
    // product and the fourth has to find it, though it was not there when the run read the brand's
    // products.
    repetido.Assign(nfe.Det.Items(2));
    incluir();
    EXPECT_EQ(dialogs->lastText(), "Produtos incluidos com sucesso!") << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(texto("select list(REFFABRICANTE, '|') from (select REFFABRICANTE from PRODUTO where upper(REFFABRICANTE) starting with 'P' "
                    "order by ID)"),
              "P1  |P2|p3|P3");
    const int p3 = scalar("select ID from PRODUTO where REFFABRICANTE = 'P3'").toInt();
    EXPECT_EQ(TfrmImportaXMLNfe::ListaProdutosCriados(), QString::number(p3));
    // The repeated item must not give the product a second stock row either.
    EXPECT_EQ(count("PRODUTOESTOQUE where ID_PRODUTO = ?", {p3}), 1);

    // The bar-code update finds the products the same way.
    exec("update PRODUTO set CODBAR = 'VELHO' where REFFABRICANTE in ('P1', 'P3')");
    dialogs->clear();
    janela->ac_AtualizarExecute();
    EXPECT_EQ(mensagens(), QStringList({"Produtos atualizados com sucesso!"}));
    EXPECT_EQ(texto("select list(CODBAR, '|') from (select CODBAR from PRODUTO where REFFABRICANTE in ('P1', 'P3') order by ID)"),
              "7891000100103|78912344");
}

TEST_F(ImportaXML, AnIssuerWithACpfIsFoundByItsMaskedCpf)
{
    abre(escreve());
    ASSERT_EQ(janela->NotasFiscais().Count(), 1) << mensagens().join(" | ").toStdString();
    // The issuer is changed after the file was read. Eleven digits make it a CPF, so 52998224725
    // must be stored and searched for as 529.982.247-25.
    janela->NotasFiscais().Items(0).NFe.Emit.CNPJCPF = "52998224725";
    incluir();
    EXPECT_EQ(mensagens().join(" | "), "Produtos incluidos com sucesso!");
    // The second run is the real check: if the search used the bare digits, it would miss the
    // masked row and add a second supplier.
    incluir();
    EXPECT_EQ(count("FORNECEDOR where CPF = '529.982.247-25'"), 1);
    EXPECT_EQ(count("PRODUTO where REFFABRICANTE starting with 'P'"), 3);
}

TEST_F(ImportaXML, TheCstTableAndSemGtinInAnyCase)
{
    // The origin digit and the two-digit situation (a Simples Nacional item: its CSOSN), which
    // the note's emission reads back as the same origin and situation.
    const struct {
        TfisOrigemMercadoria orig;
        TfisCSTIcms cst;
        TfisCSOSNIcms csosn;
        const char* texto;
    } casos[] = {
        {oeNacional, cst00, csosnVazio, "000"}, {oeNacional, cst10, csosnVazio, "010"},
        {oeNacional, cst20, csosnVazio, "020"}, {oeNacional, cst30, csosnVazio, "030"},
        {oeNacional, cst40, csosnVazio, "040"}, {oeNacional, cst41, csosnVazio, "041"},
        {oeNacional, cst45, csosnVazio, "045"}, {oeNacional, cst50, csosnVazio, "050"},
        {oeNacional, cst51, csosnVazio, "051"}, {oeNacional, cst60, csosnVazio, "060"},
        {oeNacional, cst70, csosnVazio, "070"}, {oeNacional, cst80, csosnVazio, "080"},
        {oeNacional, cst81, csosnVazio, "081"}, {oeNacional, cst90, csosnVazio, "090"},
        {oeNacional, cstPart10, csosnVazio, "010"}, {oeNacional, cstPart90, csosnVazio, "090"},
        {oeNacional, cstRep41, csosnVazio, "041"}, {oeNacional, cstRep60, csosnVazio, "060"},
        {oeNacional, cstICMSOutraUF, csosnVazio, "090"}, {oeNacional, cstVazio, csosnVazio, ""},
        {oeEstrangeiraImportacaoDireta, cst00, csosnVazio, "100"},
        {oeEstrangeiraAdquiridaBrasil, cst60, csosnVazio, "260"},
        {oeNacionalConteudoImportacaoSuperior70, cst40, csosnVazio, "840"},
        {oeNacional, cstICMSSN, csosn102, "0102"}, {oeEstrangeiraImportacaoDireta, cstVazio, csosn500, "1500"},
    };
    // The text is the origin's digit followed by the code: origin 8 with 40 gives "840", and
    // origin 1 with CSOSN 500 gives "1500", four characters. An empty situation gives an empty
    // text only when the CSOSN is empty too, and the Part and Rep variants give the same two
    // digits as their plain ones.
    for (const auto& c : casos) EXPECT_EQ(TfrmImportaXMLNfe::CSTProduto(c.orig, c.cst, c.csosn), c.texto) << c.texto;

    abre(escreve());
    // Blanks around the words and lower case must still count as having no GTIN, so P3 gets its
    // internal code and not this text.
    janela->NotasFiscais().Items(0).NFe.Det.Items(2).Prod.cEAN = "  sem gtin ";
    incluir();
    const int p3 = scalar("select ID from PRODUTO where REFFABRICANTE = 'P3'").toInt();
    EXPECT_EQ(texto("select CODBAR from PRODUTO where ID = ?", {p3}), TDMClient::CodigoInternoProduto(p3));
}

// The product registered from a file keeps the item's origin and situation, and reads them back.
TEST_F(ImportaXML, TheProductsCstReadsBackAsTheItemsOriginAndSituation)
{
    abre(escreve());
    // Only P3 gets a foreign origin, so its CST must come out as 141 while the other two keep the
    // leading 0.
    janela->NotasFiscais().Items(0).NFe.Det.Items(2).Imposto.ICMS.orig = oeEstrangeiraImportacaoDireta;
    incluir();
    const TNFe& nfe = janela->NotasFiscais().Items(0).NFe;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TICMS& icms = nfe.Det.Items(i).Imposto.ICMS;
        const QString cst = texto("select CST from PRODUTO where REFFABRICANTE = ?", {nfe.Det.Items(i).Prod.cProd}).trimmed();
        bool ok = false;
        // Positions 1 and 2 hold the situation and position 0 the origin, so "141" splits into 1
        // and 41. The origin check relies on each enumeration value being equal to its digit.
        EXPECT_EQ(StrToCSTIcms(ok, cst.mid(1, 2)), icms.CST) << cst.toStdString();
        EXPECT_TRUE(ok) << cst.toStdString();
        EXPECT_EQ(cst.left(1), QString::number(int(icms.orig))) << cst.toStdString();
    }
    EXPECT_EQ(texto("select list(trim(CST), ' ') from (select CST from PRODUTO where REFFABRICANTE in ('P1', 'P2', 'P3') order by REFFABRICANTE)"),
              "000 060 141");
}

TEST_F(ImportaXML, AFailureAtTheThirdItemLeavesNoneOfTheRunsRows)
{
    abre(escreve());
    exec("create exception E_TESTE 'falha do teste'");
    // The trigger fails on P3 only, so P1 and P2 are already inserted, with their supplier, when
    // the error comes. Equal counts afterwards prove that the run is undone as a whole and not
    // item by item.
    exec("create trigger TR_TESTE_FALHA for PRODUTO before insert as begin if (new.REFFABRICANTE = 'P3') then exception E_TESTE; end");
    const QStringList tabelas = {"PRODUTO", "FORNECEDOR", "PRODUTO_NCM_SH", "PRODUTO_FORNECEDOR", "PRODUTOESTOQUE"};
    QList<int> antes;
    for (const QString& t : tabelas) antes << count(t);
    incluir();
    for (int i = 0; i < tabelas.size(); ++i) EXPECT_EQ(count(tabelas[i]), antes[i]) << tabelas[i].toStdString();
    // Only the start is compared, as the rest of the message is the database's own text.
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Atualizar Itens NF\":\r")) << dialogs->lastText().toStdString();
    EXPECT_FALSE(janela->ac_Atualizar->isEnabled());
    EXPECT_EQ(janela->cdsNovosProdutosCad.RecordCount(), 0);
    EXPECT_TRUE(TfrmImportaXMLNfe::ListaProdutosCriados().isEmpty());
}

TEST_F(ImportaXML, BarCodesAreUpdatedAndAMissingProductIsNamed)
{
    abre(escreve());
    incluir();
    const int p1 = scalar("select ID from PRODUTO where REFFABRICANTE = 'P1'").toInt();
    const int p3 = scalar("select ID from PRODUTO where REFFABRICANTE = 'P3'").toInt();
    exec("update PRODUTO set CODBAR = 'VELHO' where ID in (?, ?)", {p1, p3});
    // P2 keeps its product row and loses only its stock row, yet the update must report it as not
    // registered: the search needs both rows.
    exec("delete from PRODUTOESTOQUE where ID_PRODUTO in (select ID from PRODUTO where REFFABRICANTE = 'P2')");
    dialogs->clear();
    janela->ac_AtualizarExecute();
    // The missing item is named and the run goes on, since P3, which comes after it, is still
    // updated. The import is enabled at the end all the same.
    EXPECT_EQ(mensagens(), QStringList({"O item VELA DE ANIVERSARIO não está cadastrado!", "Produtos atualizados com sucesso!"}));
    EXPECT_EQ(texto("select CODBAR from PRODUTO where ID = ?", {p1}), "7891000100103");
    EXPECT_EQ(texto("select CODBAR from PRODUTO where ID = ?", {p3}), "78912344");
    EXPECT_TRUE(janela->ac_importarNfe->isEnabled());
}

// An item that brings no GTIN, written "SEM GTIN" or left empty, leaves the bar code the
// product already has: the shop's scanners keep finding it.
TEST_F(ImportaXML, AnItemWithoutGtinKeepsTheProductsBarCode)
{
    abre(escreve());
    incluir();
    for (const char* ean : {"", "  ", "sem gtin"}) {
        SCOPED_TRACE(std::string("[") + ean + "]");
        const int p1 = scalar("select ID from PRODUTO where REFFABRICANTE = 'P1'").toInt();
        // The code is set again on each pass, and it differs from the note's 7891000100103, so a
        // pass that wrote anything at all would show.
        exec("update PRODUTO set CODBAR = '7899999000017' where ID = ?", {p1});
        janela->NotasFiscais().Items(0).NFe.Det.Items(0).Prod.cEAN = QString::fromLatin1(ean);
        dialogs->clear();
        janela->ac_AtualizarExecute();
        EXPECT_EQ(mensagens(), QStringList({"Produtos atualizados com sucesso!"}));
        EXPECT_EQ(texto("select CODBAR from PRODUTO where ID = ?", {p1}), "7899999000017");
    }
}

TEST_F(ImportaXML, TheImportGoesToTheInvoiceOrTheReceiptRoutineWithTheChosenBrand)
{
    abre(escreve());
    incluir();
    janela->ac_AtualizarExecute();
    janela->sTipoNota = "N";
    // Addressed to a person, not to this company: refused, naming the recipient, nothing written.
    TNFe& nfe = janela->NotasFiscais().Items(0).NFe;
    const QString cpf = cadastros_comum::AplicaMascara(DocumentoBase::CPFDestinatario, QStringLiteral("999.999.999-99"));
    janela->ac_importarNfeExecute();
    EXPECT_EQ(count("NOTAFISCAL"), 0);
    EXPECT_EQ(count("NOTAFISCAL_ITEM"), 0);
    EXPECT_TRUE(dialogs->lastText().contains(nfe.Dest.xNome) && dialogs->lastText().contains(cpf)
                && dialogs->lastText().contains(QStringLiteral("não é destinada a esta empresa")))
        << dialogs->lastText().toStdString();
    EXPECT_FALSE(dialogs->texts().join(" | ").contains(QStringLiteral("gradava com sucesso")));
    // Addressed to the company's CNPJ: imported.
    exec("update EMPRESA set CNPJ = '34.028.316/0001-03' where ID = ?", {DMClient->idEmpresa_DM});
    nfe.Dest.CNPJCPF = QStringLiteral("34028316000103");
    janela->ac_importarNfeExecute();
    EXPECT_EQ(count("NOTAFISCAL"), 1) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_PRODUTO in (select ID from PRODUTO where ID_PRODUTO_MARCA = 900)"), 3);
    const int cupons = count("CUPOMFISCAL");
    // Set by name this time, as a caller that knows only the class name would do. It must reach
    // the same value as the member assigned above, or the note would be imported as an invoice
    // again and the last check would find two.
    janela->setProperty("sTipoNota", "C");
    janela->ac_importarNfeExecute();
    EXPECT_EQ(count("CUPOMFISCAL"), cupons + 1) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(count("NOTAFISCAL"), 1);
}

TEST_F(ImportaXML, TheSectorAndSubSectorGoToTheCreatedProductsOnly)
{
    exec("insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (2, 'Festas')");
    exec("insert into PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) values (7, 2, 'Velas')");
    exec("insert into PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) values (8, 1, 'Outro')");
    // The window was first shown in SetUp, before these sectors existed, so it is shown again to
    // list them.
    janela->FormShow();
    janela->SpeedButton1Click();
    EXPECT_EQ(mensagens(), QStringList({"Nenhum novo produto foi inserido!"}));
    abre(escreve());
    incluir();
    // The entry is found by its data, the sector's ID, so the test does not depend on the order of
    // the list.
    janela->cbSetor->setCurrentIndex(janela->cbSetor->findData(2));
    janela->SpeedButton1Click();
    EXPECT_EQ(count("PRODUTO where ID_PRODUTOSETOR = 2"), 3);
    EXPECT_TRUE(janela->SpeedButton2->isEnabled());
    // Subsector 8 belongs to sector 1, so with sector 2 picked only subsector 7 may be offered.
    ASSERT_EQ(janela->cbSubSetor->count(), 1);  // the picked sector's only
    janela->cbSubSetor->setCurrentIndex(0);
    janela->SpeedButton2Click();
    EXPECT_EQ(count("PRODUTO where ID_PRODUTOSUBSETOR = 7"), 3);
    EXPECT_EQ(DMClient->cdsProduto->RecordCount(), 3);
    // A product that cannot take the sector: none of them does, after the one message.
    exec("create exception E_SETOR_RECUSADO 'setor recusado'");
    // The trigger refuses sector 1 only for the product with the highest ID, the last of the three
    // created. Whatever was changed before it must go back, so all three are still in sector 2
    // afterwards.
    exec("create trigger TR_SETOR_RECUSADO for PRODUTO before update as begin "
         "if (new.ID_PRODUTOSETOR = 1 and new.ID = (select max(ID) from PRODUTO)) then exception E_SETOR_RECUSADO; end");
    dialogs->clear();
    janela->cbSetor->setCurrentIndex(janela->cbSetor->findData(1));
    janela->SpeedButton1Click();
    EXPECT_EQ(count("PRODUTO where ID_PRODUTOSETOR = 2"), 3);
    EXPECT_EQ(dialogs->avisos().size(), 1) << dialogs->texts().join(" | ").toStdString();
}

// The item's brand is picked over its "Código Marca" cell: the lookup opens when the cell
// becomes the focused one, a pick writes the item's brand and moves the window's brand list,
// and leaving the column closes it.
TEST_F(ImportaXML, TheItemBrandIsPickedOverItsCellInTheItemsGrid)
{
    janela->resize(1366, 768);
    // The window has to be really shown, with the items' page in front, because the lookup's
    // visibility and its place over the cell are checked below.
    janela->show();
    abre(escreve());
    janela->PageControl->setCurrentWidget(janela->TabSheet2);
    QTableView* g = janela->GridItens;
    const int coluna = janela->ColunaMarcaItem();
    ASSERT_GE(coluna, 0);
    EXPECT_EQ(g->model()->headerData(coluna, Qt::Horizontal).toString(), "Código Marca");
    // Row 1 is P2, between two others, so a pick written to the wrong row would show in the list
    // of brands below.
    const QModelIndex celula = g->model()->index(1, coluna);
    g->setFocus();
    g->setCurrentIndex(celula);
    auto* lookup = qobject_cast<QComboBox*>(g->indexWidget(celula));
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->objectName(), "dbLookMarcaItem");
    EXPECT_TRUE(lookup->isVisible());
    EXPECT_TRUE(g->visualRect(celula).contains(lookup->geometry().center()));
    EXPECT_EQ(lookup->currentIndex(), -1);  // the item has no brand yet

    const int outra = lookup->findText("Outra Marca");
    ASSERT_GE(outra, 0);
    lookup->setCurrentIndex(outra);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the test
    // emits it to stand for the click.
    Q_EMIT lookup->activated(outra);
    QStringList marcas;
    for (int r = 0; r < g->model()->rowCount(); ++r) marcas << g->model()->index(r, coluna).data(Qt::EditRole).toString();
    EXPECT_EQ(marcas, QStringList({"0", "901", "0"}));
    QCoreApplication::processEvents();
    // The lookup is fetched again because the pick may have replaced it, and the earlier pointer
    // could then be stale.
    lookup = qobject_cast<QComboBox*>(g->indexWidget(celula));  // back over the cell, showing the pick
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->currentText(), "Outra Marca");
    SaveScreenshot(janela.get(), "importa_xml_marca_do_item");
    EXPECT_EQ(janela->cdsProduto_Marca->FieldByName("ID").AsInteger(), 901);
    // Two brands are in play: the item's pick moves the brand dataset to 901, but the brand used
    // to register and find products stays the 900 chosen in SetUp.
    EXPECT_EQ(janela->MarcaEscolhida(), 900);  // the product steps keep the chosen brand

    g->setCurrentIndex(g->model()->index(2, 0));
    EXPECT_EQ(g->indexWidget(celula), nullptr);
    EXPECT_EQ(g->model()->index(1, coluna).data(Qt::EditRole).toString(), "901");
}

TEST_F(ImportaXML, TheFormsOpenTheWindowByItsClassNameWithTheirNoteType)
{
    QString classe, tipo;
    // The handler takes the place of the modal loop, so the dialog is inspected at the moment it
    // would open and the call returns at once. It refers to local variables, so it must not be
    // called after this test ends.
    dialogs->onShowModal = [&](QDialog* d) {
        classe = d->metaObject()->className();
        tipo = d->property("sTipoNota").toString();
        return 0;
    };
    AbrirImportaXMLNfe(nullptr, "C");
    EXPECT_EQ(classe, "TfrmImportaXMLNfe");
    EXPECT_EQ(tipo, "C");
}

}  // namespace

namespace {

// Another station inserts a product after each product of the run: every supplier link and
// stock row of the run hangs on the run's own product.
class JanelaImportaComEstacao : public TfrmImportaXMLNfe {
public:
    std::function<void()> aoIncluir;

protected:
    // The run calls this after each product it inserts, inside its own work, which is the moment
    // when another station's insert could be mistaken for the run's product.
    void ProdutoIncluido(int) override
    {
        // Calling an empty std::function throws, so a window with no handler set just goes on.
        if (aoIncluir) aoIncluir();
    }
};

class ImportaXMLServidor : public ImportaXML {
protected:
    // The scenario needs two connections open on one database at the same time, so this fixture
    // asks for the server.
    TestDatabase::Where onde() const override { return TestDatabase::Where::Server; }
};

TEST_F(ImportaXMLServidor, AnotherStationInsertingProductsNeverTakesTheRunsLinksOrStock)
{
    auto janela2 = std::make_unique<JanelaImportaComEstacao>();
    janela2->FormShow();
    janela2->EscolherMarca(900);
    QSqlDatabase outra = db->OpenSecondConnection("estacao2");
    int inseridos = 0;
    // An ASSERT here leaves only the lambda, not the test. A failed insert also skips the
    // increment, so the count of three at the end would catch it.
    janela2->aoIncluir = [&] {
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec(QString("insert into PRODUTO (ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                                   "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE, PRCOMPRA, "
                                   "PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO) values (0, 1, 900, 900, 900, 900, "
                                   "'OUTRA%1', 'OUTRA', 'OUTRA ESTACAO', 'OUTRA%1', 1, 1, 1, 'S', '5.102', 1, 0)")
                               .arg(inseridos)))
            << q.lastError().text().toStdString();
        ++inseridos;
    };
    // Before the run, the other station leaves a product with an identifier far above the
    // run's: the highest identifier is never the run's new product.
    {
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, "
                           "ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, "
                           "ID_TIPOPRODUTO, ID_ESTACAO) values (900000, 0, 1, 900, 900, 900, 900, 'OUTRA-ALTA', 'OUTRA', 'OUTRA ESTACAO', "
                           "'OUTRA-ALTA', 1, 1, 1, 'S', '5.102', 1, 0)"))
            << q.lastError().text().toStdString();
    }
    dialogs->files.push_back(escreve());
    janela2->ac_abrirExecute();
    janela2->ac_inlcuirnovosExecute();
    EXPECT_EQ(inseridos, 3);
    EXPECT_EQ(mensagens().last(), "Produtos incluidos com sucesso!");
    // Counted over the whole table and then for the P codes only: both being three shows that no
    // link went to another station's product.
    EXPECT_EQ(count("PRODUTO_FORNECEDOR"), 3);
    EXPECT_EQ(count("PRODUTO_FORNECEDOR where ID_PRODUTO in (select ID from PRODUTO where REFFABRICANTE starting with 'P')"), 3);
    EXPECT_EQ(count("PRODUTOESTOQUE where ID_PRODUTO in (select ID from PRODUTO where REFFABRICANTE starting with 'OUTRA')"), 0);
    EXPECT_EQ(count("PRODUTOESTOQUE where ID_PRODUTO in (select ID from PRODUTO where REFFABRICANTE starting with 'P')"), 3);
    // The window holds a handler that refers to inseridos and outra, so it is destroyed while both
    // still exist.
    janela2.reset();
}

}  // namespace
