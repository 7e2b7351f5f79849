// The registration prints rendered to the page model: record layouts over the
// report data module, list layouts over a registration's rows, the company header,
// the footer, and one record print written to PDF and read back.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ReportsFixture.h"
#include "platform/ClientDataSet.h"
#include "reports/uRelFichaFornec.h"
#include "reports/uRelFornecedorTipo.h"
#include "reports/uRelMunicipios.h"
#include "reports/uRelUnidadeMedida.h"
#include "reports/uRelVendedor.h"
#include "reports/uRelVendedor_Regiao.h"

namespace {

using RecordPrints = ReportsTest;

// The record is selected in the report data module first and the form then renders it. The
// supplier row holds only the city code 3509502, so CAMPINAS on the page proves that the name was
// looked up.
TEST_F(RecordPrints, SupplierRecordShowsItsDataTheCityTheCompanyHeaderAndTheFooter)
{
    Fornecedor(20, "DOCES FINOS", "DOCES FINOS COMERCIO LTDA", 3509502);
    ASSERT_TRUE(RelClient().SelecionaFornecedorID(20));
    TfRelFichaFornec rel;
    const ReportDocument doc = rel.RLReport().render();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList t = doc.texts();
    // The list is searched for whole items, so "20" must be a printed text of its own and is not
    // satisfied by digits inside another one.
    for (const char* s : {"Ficha de Fornecedores", "Código ID", "20", "DOCES FINOS", "DOCES FINOS COMERCIO LTDA",
                          "Cidade", "CAMPINAS", "Inscrição Estadual", "123.456.789.110",
                          "Quantidade de Registros selecionados : 1",
                          // the company block
                          "Razão Social :", "BUFFET ALEGRIA LTDA", "BUFFET ALEGRIA", "11.222.333/0001-81", "SAO PAULO",
                          "contato@alegria.com.br",
                          // the footer
                          "Página : 1", "de: 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << " in " << t.join(" | ").toStdString();
    // This points into doc and is read again at the end of the test, to compare the footer of the
    // list layout.
    const ReportItem* sistema = doc.pages[0].findControl("rlSistema");
    ASSERT_NE(sistema, nullptr);
    EXPECT_TRUE(sistema->text.startsWith("(Sistema Korva - Versão: ")) << sistema->text.toStdString();
    EXPECT_TRUE(sistema->text.contains(" e-mail contato : "));
    // The header sits above the record, the footer at the bottom of the page.
    EXPECT_LT(doc.pages[0].findText("BUFFET ALEGRIA LTDA")->rect.top(), doc.pages[0].findText("Ficha de Fornecedores")->rect.top());
    // At 96 units per inch a portrait A4 sheet is about 1123 units high, so a top beyond 1000 lies
    // in its last ninth.
    EXPECT_GT(doc.pages[0].findText("Página : 1")->rect.top(), 1000);

    // The list layout is the form's second report, landscape, with its own system line.
    TClientDataSet lista;
    // Only ID is given a type; the other two fields keep the default of TFieldDef and receive
    // strings in the rows below.
    std::vector<TFieldDef> defs(3);
    defs[0].name = "ID";
    defs[0].type = TFieldType::ftInteger;
    defs[1].name = "NOMEFANTASIA";
    defs[2].name = "CNPJ";
    lista.LoadRows(defs, {{1, "ALFA", "11"}, {2, "BETA", "22"}, {3, "GAMA", "33"}});
    // The list layout takes its rows from dsRelLista, apart from the record selected earlier, so
    // the data set must be attached before rendering. Its three rows account for the count of 3
    // below.
    rel.dsRelLista.SetDataSet(&lista);
    const ReportDocument l = rel.Layout("RLReportLista").render();
    EXPECT_GT(l.pages[0].size.width(), l.pages[0].size.height());
    EXPECT_EQ(TextsOf(l, "RLDBListaNOMEFANTASIA"), (QStringList{"ALFA", "BETA", "GAMA"}));
    EXPECT_TRUE(l.texts().contains("Listagem de Fornecedores"));
    EXPECT_TRUE(l.texts().contains("Quantidade de Registros selecionados : 3"));
    ASSERT_NE(l.pages[0].findControl("rlSistema1"), nullptr);
    // The label has another name in this layout, but its text must match the record's footer
    // exactly.
    EXPECT_EQ(l.pages[0].findControl("rlSistema1")->text, sistema->text);
}

TEST_F(RecordPrints, MunicipalityPrintsShowTheIbgeCodeFromCdPrevidencia)
{
    ASSERT_TRUE(RelClient().SelecionaMunicipioID(3509502));
    TfRelMunicipios rel;
    const ReportDocument doc = rel.Layout("RLReportResumo").render();
    EXPECT_TRUE(doc.texts().contains("Ficha de Município"));
    // Comparing the whole list also proves that the field printed exactly once, which a contains
    // check would not.
    EXPECT_EQ(TextsOf(doc, "RLDBResumoCD_PREVIDENCIA"), QStringList{"3509502"});
    EXPECT_EQ(TextsOf(doc, "RLDBResumoNOME"), QStringList{"CAMPINAS"});
    EXPECT_TRUE(doc.texts().contains("Cód. IBGE"));
    EXPECT_FALSE(doc.texts().contains("11"));  // CD_FEDERAL is not printed

    // The same form now prints a list: dsRel is pointed at this query before RLReport is rendered.
    // The ORDER BY fixes the sequence checked below, and ID > 0 leaves out rows numbered zero or
    // lower.
    TClientDataSet* todos = DMClient->AddDataSet("cdsMunicipioTeste", "select * from MUNICIPIO where ID > 0 order by NOME");
    todos->Open();
    rel.dsRel.SetDataSet(todos);
    const ReportDocument lista = rel.RLReport().render();
    EXPECT_TRUE(lista.texts().contains("Listagem de Municípios"));
    // This test inserts no municipality, so the three names come from the shared set-up; adding
    // another with a positive ID there changes both this list and the count.
    EXPECT_EQ(TextsOf(lista, "RLDBNOME"), (QStringList{"CAMPINAS", "SANTO ANDRE", "SAO PAULO"}));
    EXPECT_TRUE(lista.texts().contains("Quantidade de Registros selecionados : 3"));
}

TEST_F(RecordPrints, SupplierTypeAndUnitRecordsRetitleAndCount)
{
    Exec("INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (7, 'DISTRIBUIDOR')");
    ASSERT_TRUE(RelClient().SelecionaFornecedorTipo(7));
    TfRelFornecedorTipo tipo;
    const ReportDocument d = tipo.Layout("RLReportResumo").render();
    EXPECT_TRUE(d.texts().contains("Relatório de Tipo de Fornecedor"));
    EXPECT_EQ(TextsOf(d, "RLDBResumoDESCRICAO"), QStringList{"DISTRIBUIDOR"});

    Exec("INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) VALUES (900, 'FARDO COM 6', 6)");
    ASSERT_TRUE(RelClient().SelecionaUnidadeMedidaID(900));
    TfRelUnidadeMedida un;
    // Ficha must run before rendering: it turns the list report into the record print, and the
    // checks below require the record title to replace the list title, not to join it.
    un.Ficha();
    const ReportDocument u = un.RLReport().render();
    EXPECT_TRUE(u.texts().contains("Ficha de Unidade de Medida"));
    EXPECT_FALSE(u.texts().contains("Listagem de Unidades de Medida"));
    EXPECT_EQ(TextsOf(u, "RLDBDESCRICAO"), QStringList{"FARDO COM 6"});
    EXPECT_TRUE(u.texts().contains("Quantidade de Registros selecionados : 1"));
}

TEST_F(RecordPrints, TheHeaderShowsTheCompanyCurrentWhenTheFormIsCreated)
{
    // The order matters: the data set is opened first and company 2 is inserted afterwards, so a
    // header relying on the rows already loaded would not find it.
    DMClient->cdsEmpresa->Open();  // opened while only the first company existed
    Exec("INSERT INTO EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, CNPJ) "
         "VALUES (2, 'FESTAS FILIAL LTDA', 'FILIAL', 3509502, '99.888.777/0001-66')");
    // Set before the form is constructed, because the header takes the company that is current at
    // that moment.
    DMClient->idEmpresa_DM = 2;
    TfRelFornecedorTipo rel;
    const QStringList t = rel.RLReport().render().texts();
    EXPECT_TRUE(t.contains("FESTAS FILIAL LTDA")) << t.join(" | ").toStdString();
    // Either spelling passes, since this test is about which company is shown and not about the
    // letter case of its city.
    EXPECT_TRUE(t.contains("Campinas") || t.contains("CAMPINAS"));
    EXPECT_FALSE(t.contains("BUFFET ALEGRIA LTDA"));
}

TEST_F(RecordPrints, RegionListPrintsAMunicipalityUnderEachOfItsRegions)
{
    Vendedor(1, "ANA LIMA", 3550308);
    // Municipality 3509502 belongs to both regions, so it must print twice. Its place after
    // 3550308 here also shows that the printed order does not follow the order of insertion.
    Regiao(10, 1, "CAPITAL", {3550308, 3509502});
    Regiao(11, 1, "INTERIOR", {3509502});
    ASSERT_TRUE(RelClient().SelectionaRegiaoVendedor(TDMRelClient::FragmentoRegiaoVendedor(1, 1),
                                                     TDMRelClient::OrdemRegiaoVendedor()));
    TfRelVendedor_Regiao rel;
    const ReportDocument doc = rel.Layout("RlRegiaoSimples").render();
    // CAPITAL has two cities but its name prints once, so the name belongs to the group and not to
    // each city row.
    EXPECT_EQ(TextsOf(doc, "RLDBNomeRegiaoSimples"), (QStringList{"CAPITAL", "INTERIOR"}));
    EXPECT_EQ(TextsOf(doc, "RLDBCidadeSimples"), (QStringList{"Campinas", "São Paulo", "Campinas"}));
    // The count restarts with each region: 2 for CAPITAL and 1 for INTERIOR, not a running total
    // of 3.
    EXPECT_EQ(TextsOf(doc, "rlQtdCidadesSimples"),
              (QStringList{"Quantidade de Cidades : 2", "Quantidade de Cidades : 1"}));
    EXPECT_EQ(TextsOf(doc, "RLDBNomeVendedorSimples"), QStringList{"ANA LIMA"});
    EXPECT_TRUE(doc.texts().contains("Relação de Região dos Vendedores"));
    EXPECT_LT(doc.pages[0].size.width(), doc.pages[0].size.height());  // portrait
}

TEST_F(RecordPrints, SalespersonRecordPreviewsThroughTheDialogServiceAndSavesAsPdf)
{
    Vendedor(3, "MARIA SOUZA", 3548708);
    ASSERT_TRUE(RelClient().SelecionaVendedorID(3));
    // Needed before Preview, so that the rendered document is recorded in previews, where the
    // checks below read it.
    CapturaPreview();
    TfRelVendedor rel;
    rel.Preview(rel.RLReport());
    // Fatal on purpose: the lines below index previews and take the last dialog, which needs a
    // preview to have happened.
    ASSERT_EQ(previewCount, 1);
    EXPECT_EQ(dialogs->shown.back().kind, "modal");
    EXPECT_EQ(dialogs->shown.back().text, "Korva - Pré-Visualizar Documento");
    EXPECT_TRUE(previews[0].texts().contains("Ficha de Vendedores"));
    EXPECT_TRUE(previews[0].texts().contains("SANTO ANDRE"));

    // GTEST_SKIP leaves the test here, so the preview checks above still run on a machine without
    // the tool and only the PDF part is dropped.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext not installed";
    // The directory and the PDF in it are deleted when the test ends, which is why keeping the
    // file takes a copy.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("ficha_vendedor.pdf");
    rel.RLReport().savePdf(pdf);
    // Kept for a look at the layout when asked for.
    if (qEnvironmentVariableIsSet("KORVA_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("KORVA_KEEP_PDF"));
    QProcess p;
    // The final "-" sends the text to standard output, where it is read back, and -layout keeps
    // words in their arrangement on the page.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Here the search runs on one long string, so a phrase may sit anywhere within a line, unlike
    // the whole-item matches on the page model.
    for (const char* s : {"Ficha de Vendedores", "MARIA SOUZA", "SANTO ANDRE", "123.456.789-09", "BUFFET ALEGRIA LTDA",
                          "Quantidade de Registros selecionados : 1", "Página : 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << " in " << text.toStdString();
}

}  // namespace
