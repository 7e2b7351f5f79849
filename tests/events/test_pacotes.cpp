// The package form through its actions: prices and items entered, changed and deleted (with
// the question, the supervisor password and the audit row in one transaction), the first price
// of a package never saved, the warnings of an empty price list, the texts of the printed lists
// and the prints, which cover the current company only.
#include "tests/events/EventosFormsFixture.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "events/uCadBuffet_Inf_Pacote_Itens.h"
#include "events/uCadBuffet_Inf_Pacotes.h"
#include "formparts/CadastroControles.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uParamRelDinamico.h"
#include "reports/uRelListaPacotesEventosProdutos.h"
#include "platform/Clock.h"
#include "platform/report/ReportDocument.h"
#include "shell/base/DBControls.h"

namespace {

// Most tests here lean on three seeded packages: 1 has two prices and two items, 2 has neither,
// and 3 belongs to company 2 with one price and one item. Expected counts and ids in the tests
// come straight from these rows, so a row added here shifts them. The fixture's helpers fill the
// tables, the form is driven through its buttons and actions, and the result is read back from the
// database, the log and the recorded messages.
class Pacotes : public EventosForms {
protected:
    void SetUp() override
    {
        EventosForms::SetUp();
        Pacote(1, "PACOTE OURO");
        // The arguments follow the audit text checked below: price id, package id, period, value
        // and paying guests; the company comes last when it is given.
        Preco(1, 1, "SEG A QUI", "1500.50", 50);
        Preco(2, 1, "SEX A DOM", "2100", 60);
        Item(1, 1, "BOLO");
        Item(2, 1, "DOCES");
        // Left without prices and items on purpose: the test of the empty-list warnings needs it
        // so, and a test that needs rows under it adds its own.
        Pacote(2, "PACOTE PRATA");
        Pacote(3, "PACOTE DA FILIAL", 2);
        Preco(3, 3, "TODOS OS DIAS", "999", 40, 2);
        Item(3, 3, "ITEM DA FILIAL", 2);
    }
    // The caller owns the form, so resetting the pointer destroys it.
    std::unique_ptr<TfCadBuffet_Inf_Pacotes> Abre() { return Tabelas::Abre<TfCadBuffet_Inf_Pacotes>("ac_even_pacotes"); }
    // The register page of a package, read-only.
    void Mostra(TfCadBuffet_Inf_Pacotes& f, int id)
    {
        // The row is located first because the action shows the current record. A failed ASSERT
        // here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(f.DsPrinc()->Locate("ID", id));
        f.ac_visualizar->trigger();
        ASSERT_TRUE(f.NaPaginaCadastro());
    }
    // The condition goes into the statement as written and no company filter is added, so rows of
    // company 2 count too unless the caller leaves them out.
    int Linhas(const QString& tabela, const QString& where) { return Value("select count(*) from " + tabela + " where " + where).toInt(); }
    int Avisos(const QString& parte) const
    {
        int n = 0;
        // Each message adds 0 or 1, however often the text occurs in it. The messages pile up
        // until they are cleared, so a second warning raises the count to 2.
        for (const QString& t : dialogs.service->texts()) n += t.contains(parte);
        return n;
    }
};

TEST_F(Pacotes, DeletingAPriceTakesYesThePasswordAndWritesItsAuditRowWithTheSixFields)
{
    auto f = Abre();
    Mostra(*f, 1);
    TClientDataSet& precos = *ev->cdsBuffet_inf_pac_Precos;
    ASSERT_EQ(precos.RecordCount(), 2);
    ASSERT_TRUE(precos.Locate("ID", 1));
    // Taken after the form is open, so that only rows written by the clicks below are compared.
    const size_t logAntes = Log().size();

    // No to the question, then a refused password: nothing happens.
    dialogs->answers = {IDNO};
    f->sbExcluir_Homenageado->click();
    dialogs->answers = {IDYES};
    // The Yes is needed to get as far as the password; the wrong password then has to stop the
    // deletion by itself.
    dialogs->supervisorPasswords = {"errada"};
    f->sbExcluir_Homenageado->click();
    EXPECT_EQ(Linhas("BUFFET_INF_PACOTES_PRECOS", "ID = 1"), 1);
    // The refused password has its own row; the price none.
    ASSERT_EQ(Log().size(), logAntes + 1);
    // The two clicks together added a single row, so answering No leaves no trace in the log.
    EXPECT_EQ(Log().back().acao, "F");
    EXPECT_TRUE(dialogs->sawText("Senha Master Inválida"));

    dialogs->clear();
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    // The button deletes the current row of the price dataset, so the cursor is put on price 1
    // again before the click that counts.
    ASSERT_TRUE(precos.Locate("ID", 1));
    f->sbExcluir_Homenageado->click();
    EXPECT_EQ(Linhas("BUFFET_INF_PACOTES_PRECOS", "ID = 1"), 0);
    EXPECT_EQ(Linhas("BUFFET_INF_PACOTES_PRECOS", "ID = 2"), 1);
    const TabelaLogRow l = Log().back();
    EXPECT_EQ(l.acao, "D");
    EXPECT_EQ(l.tabela, "Buffet_Inf_Pacotes_Precos");
    // The value was seeded as 1500.50 and is logged without its trailing zero. The separator after
    // the last field is part of the text.
    EXPECT_EQ(l.campos, "ID:1 | ID_EMPRESA:1 | ID_BUFFET_INF_PACOTES:1 | DESCRICAO_PERIODO:SEG A QUI | VALOR:1500.5 | PAGANTES:50 | ");
    // The open dataset must follow the table: two prices less the deleted one leaves 1, without
    // reopening the form.
    EXPECT_EQ(precos.RecordCount(), 1);
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
}

TEST_F(Pacotes, APackageOrPriceAnOrderNamesStaysAndAPackageGoesWithItsItemsAndPrices)
{
    Pedido(40, QDate(2026, 6, 6));  // package 1, price row 1
    // Package 2 gets a price and an item here so that its deletion has dependent rows to take
    // along; as seeded, the zero counts below would prove nothing.
    Preco(4, 2, "SABADO", "800", 30);
    Item(4, 2, "PIPOCA");
    auto f = Abre();
    Mostra(*f, 1);
    TClientDataSet& precos = *ev->cdsBuffet_inf_pac_Precos;
    dialogs->clear();
    // Yes and the right password are supplied although a refusal is expected, so that the refusal
    // can come only from the order that uses the price.
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    ASSERT_TRUE(precos.Locate("ID", 1));
    f->sbExcluir_Homenageado->click();
    EXPECT_TRUE(dialogs->sawText("Atenção...\nEste preço é usado em pedidos e não pode ser excluído."));
    EXPECT_EQ(Linhas("BUFFET_INF_PACOTES_PRECOS", "ID = 1"), 1);
    // Destroys the first form before the next one is built. Assigning the new form directly would
    // build it while the old one was still alive.
    f.reset();

    f = Abre();
    // Package 1 is named by the order and stays; package 2 is not and goes. One loop runs the same
    // steps for the two outcomes.
    for (const auto& [pacote, fica] : {std::pair{1, true}, std::pair{2, false}}) {
        SCOPED_TRACE(pacote);
        dialogs->clear();
        dialogs->answers = {IDYES};
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", pacote));
        f->ac_excluir->trigger();
        const int n = fica ? 1 : 0;
        EXPECT_EQ(Linhas("BUFFET_INF_PACOTES", QStringLiteral("ID = %1").arg(pacote)), n) << dialogs->texts().join('|').toStdString();
        // Package 1 must keep both its prices, and both its items below, since a refused deletion
        // may not remove part of them. For package 2 the counts fall from 1 to 0.
        EXPECT_EQ(Linhas("BUFFET_INF_PACOTES_PRECOS", QStringLiteral("ID_BUFFET_INF_PACOTES = %1").arg(pacote)), fica ? 2 : 0);
        EXPECT_EQ(Linhas("BUFFET_INF_PACOTES_ITENS", QStringLiteral("ID_BUFFET_INF_PACOTES = %1").arg(pacote)), fica ? 2 : 0);
        // The refusal must appear exactly when the package stays: seen for 1, not seen for 2.
        EXPECT_EQ(dialogs->sawText("Atenção...\nEste pacote é usado em pedidos e não pode ser excluído."), fica);
    }
    // The branch's package is not touched.
    EXPECT_EQ(Linhas("BUFFET_INF_PACOTES_PRECOS", "ID_BUFFET_INF_PACOTES = 3"), 1);
}

TEST_F(Pacotes, AFailedDeleteStatementWritesNoAuditRowAndKeepsThePrice)
{
    // The trigger makes the database itself refuse any deletion from the price table, so the
    // failure comes after the question and the password were passed.
    Exec("CREATE EXCEPTION E_PRECO_PRESO 'preco preso'");
    Exec("CREATE TRIGGER TR_PRECO_PRESO FOR BUFFET_INF_PACOTES_PRECOS ACTIVE BEFORE DELETE AS BEGIN EXCEPTION E_PRECO_PRESO; END");
    auto f = Abre();
    Mostra(*f, 1);
    const size_t logAntes = Log().size();
    dialogs->clear();
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    f->sbExcluir_Homenageado->click();
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Script\":"));
    EXPECT_FALSE(dialogs->sawText("Registro excluido com sucesso."));
    // Both seeded prices are still there, and the log has its earlier size: the failed statement
    // left neither a change nor a record of one.
    EXPECT_EQ(Linhas("BUFFET_INF_PACOTES_PRECOS", "ID_BUFFET_INF_PACOTES = 1"), 2);
    EXPECT_EQ(Log().size(), logAntes);
}

TEST_F(Pacotes, DeletingAnItemWritesItsAuditRowAndReloadsTheItems)
{
    auto f = Abre();
    Mostra(*f, 1);
    f->PaginaExtra->setCurrentWidget(f->tshHistorio);
    TClientDataSet& itens = *ev->cdsBuffet_inf_pacotes_itens;
    ASSERT_EQ(itens.RecordCount(), 2);
    ASSERT_TRUE(itens.Locate("ID", 2));
    dialogs->answers = {IDYES};
    dialogs->supervisorPasswords = {kSenhaSupervisor};
    f->sbExluir->click();
    EXPECT_EQ(Linhas("BUFFET_INF_PACOTES_ITENS", "ID = 2"), 0);
    EXPECT_EQ(itens.RecordCount(), 1);
    const TabelaLogRow l = Log().back();
    EXPECT_EQ(l.tabela, "Buffet_Inf_Pacotes_Itens");
    // Only the start is compared, up to the name of the date field, so the test does not depend on
    // the date's value.
    EXPECT_TRUE(l.campos.startsWith("ID:2 | ID_EMPRESA:1 | ID_BUFFET_INF_PACOTES:1 | DESCRICAO_ITEM:DOCES | DATA_ALT:")) << l.campos.toStdString();
}

TEST_F(Pacotes, TheFirstPriceOfAPackageNeverSavedWritesThePackageWithItsAuditRow)
{
    auto f = Abre();
    f->ac_incluir->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("ATIVO").AsString(), "S");
    // Without a name nothing is written.
    dialogs->clear();
    f->sbInserir_Preco->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar a Descrição do Pacote.");
    // 21 is the id the new package receives further down, so its absence shows that the refused
    // click wrote nothing.
    EXPECT_EQ(Linhas("BUFFET_INF_PACOTES", "ID = 21"), 0);

    f->DBEditNomePacote->setText("PACOTE NOVO");
    // Set up before the click, because the function runs while the price dialog is open, inside
    // that click.
    Conduz<TfCadBuffet_Inf_Pacotes_Precos>([this](TfCadBuffet_Inf_Pacotes_Precos& d) {
        // The package exists before the price dialog opens.
        EXPECT_EQ(Linhas("BUFFET_INF_PACOTES", "ID = 21 and NOME_PACOTE = 'PACOTE NOVO' and ID_EMPRESA = 1"), 1);
        EXPECT_EQ(d.iID_Pacote, 21);
        EXPECT_EQ(d.DBEditPagantes->text(), "0");
        d.DBEditPagantes->setText("80");
        d.DBEditPeriodo->setText("FERIADOS");
        // Typed with a decimal comma, as the form shows amounts.
        d.DBEditValor->setText("3200,00");
        d.bbGravar->click();
    });
    f->sbInserir_Preco->click();
    const auto precos = Rows("select ID_BUFFET_INF_PACOTES, DESCRICAO_PERIODO, PAGANTES, ID_EMPRESA from BUFFET_INF_PACOTES_PRECOS where ID = 31");
    // Fatal on purpose: the lines below index the first row and would read past an empty result.
    ASSERT_EQ(precos.size(), 1u);
    EXPECT_EQ(precos[0][0].toInt(), 21);
    EXPECT_EQ(precos[0][1].toString(), "FERIADOS");
    EXPECT_EQ(precos[0][2].toInt(), 80);
    EXPECT_EQ(ev->cdsBuffet_inf_pac_Precos->RecordCount(), 1);
    bool auditado = false;
    // The whole log is searched because the package's row need not be the last one once the price
    // is saved too. The table name is compared without regard to case.
    for (const TabelaLogRow& l : Log()) auditado |= l.acao == "I" && l.tabela.compare("Buffet_Inf_Pacotes", Qt::CaseInsensitive) == 0;
    EXPECT_TRUE(auditado);
    // The package is already in the table, so the form has moved from insertion to editing. That
    // is why the cancel below cannot take the package or its price away.
    EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsEdit);

    // Cancelling the package afterwards leaves it and its price.
    f->ac_cancelar->trigger();
    EXPECT_EQ(Linhas("BUFFET_INF_PACOTES", "ID = 21"), 1);
    EXPECT_EQ(Linhas("BUFFET_INF_PACOTES_PRECOS", "ID_BUFFET_INF_PACOTES = 21"), 1);
}

TEST_F(Pacotes, APackageWithoutPricesWarnsOnEveryShowOfItsTab)
{
    auto f = Abre();
    const QString aviso = QStringLiteral("Aviso : \"Preços\"\nEste Pacote ainda não contem listagem de Preços.");
    Mostra(*f, 2);
    // Opening the page shows the price tab, which gives the first warning.
    EXPECT_EQ(Avisos(aviso), 1);
    f->PaginaExtra->setCurrentWidget(f->tshHistorio);
    EXPECT_TRUE(dialogs->sawText("Este Pacote ainda não contem Itens relacionados."));
    f->PaginaExtra->setCurrentWidget(f->tshCadastroExtra);
    // Coming back from the items tab shows the price tab again. The messages were not cleared, so
    // the count is now 2, and it must stay 2 for package 1, which has prices.
    EXPECT_EQ(Avisos(aviso), 2);
    // A package with prices does not warn.
    f->ac_visualizar->trigger();
    Mostra(*f, 1);
    EXPECT_EQ(Avisos(aviso), 2);
    // The prices stay usable while the package data are read-only.
    EXPECT_TRUE(f->sbInserir_Preco->isEnabled());
    EXPECT_FALSE(f->PainelDados->isEnabled());
}

TEST_F(Pacotes, AnotherCompanysPackagesAreNeitherListedNorPrinted)
{
    auto f = Abre();
    QStringList nomes;
    TClientDataSet& p = *f->DsPrinc();
    for (p.First(); !p.Eof(); p.Next()) nomes << p.FieldByName("NOME_PACOTE").AsString();
    EXPECT_EQ(nomes, QStringList({"PACOTE OURO", "PACOTE PRATA"}));

    Config("BUFFET_INF_PAC_PROMOCAO = 'LEVE 2', BUFFET_INF_PAC_FORMAPGTO = 'PIX OU CARTAO'");
    f->hide();
    f->show();  // the texts are read again on show
    QApplication::processEvents();
    // Variant 0 is the full list with items and notices, variant 1 the summary.
    for (int variante : {0, 1}) {
        SCOPED_TRACE(variante);
        QStringList textos;
        // One handler serves the two windows that printing opens: it picks the variant in the
        // parameter dialog and collects the texts from the preview. It captures this round's
        // variables by reference, so it is set anew in each round.
        dialogs->onShowModal = [&](QDialog* d) {
            if (auto* r = qobject_cast<TfParamRelDinamico*>(d)) {
                r->rgTipoParam->SetItemIndex(variante);
                r->bbOKClick();
            }
            if (auto* r = qobject_cast<ReportPreviewWindow*>(d)) textos = r->document().texts();
            return int(QDialog::Accepted);
        };
        f->ac_imprimir->trigger();
        const QString j = textos.join('|');
        EXPECT_TRUE(j.contains("PACOTE OURO")) << j.toStdString();
        EXPECT_FALSE(j.contains("FILIAL")) << j.toStdString();
        // This is the period of the branch's price, so its absence shows that the prices are
        // filtered as well as the package names.
        EXPECT_FALSE(j.contains("TODOS OS DIAS")) << j.toStdString();
        // Only packages with prices print: the list is one line per price.
        EXPECT_FALSE(j.contains("PACOTE PRATA"));
        if (variante == 0) {
            // The list matches a whole printed text, while the joined string above finds a part of
            // one.
            EXPECT_TRUE(textos.contains("BOLO")) << j.toStdString();
            EXPECT_TRUE(textos.contains("DOCES"));
            EXPECT_TRUE(textos.contains("LEVE 2"));
            EXPECT_TRUE(textos.contains("PIX OU CARTAO"));
            EXPECT_TRUE(j.contains("Valores válidos para contratos fechados em (" + Clock::Today().toString("MM/yyyy") + ")"));
        } else {
            EXPECT_TRUE(textos.contains("Listagem de Pacotes para Buffet - Resumido"));
            // One record per price row: the two prices of package 1. Package 2 has none and the
            // branch's price is left out.
            EXPECT_TRUE(textos.contains("Quantidade de registros : 2")) << j.toStdString();
        }
    }
}

TEST_F(Pacotes, TheTextsOfThePrintedListsAreSavedOnlyByTheirButton)
{
    auto f = Abre();
    Mostra(*f, 1);
    f->PaginaExtra->setCurrentWidget(f->tbsInformacoes);
    f->DBMemoPromocao->setPlainText("PROMOCAO DE NATAL");
    f->PaginaExtra->setCurrentWidget(f->tshCadastroExtra);
    // Changing tabs must not save: the column is still empty although text was typed.
    EXPECT_TRUE(Value("select BUFFET_INF_PAC_PROMOCAO from CONFIGURACOES_GERAIS where ID_EMPRESA = 1").toString().isEmpty());
    f->PaginaExtra->setCurrentWidget(f->tbsInformacoes);
    // Returning to the tab loads the stored texts again, so what was typed and not saved is gone.
    EXPECT_TRUE(f->DBMemoPromocao->toPlainText().isEmpty());
    f->DBMemoPromocao->setPlainText("PROMOCAO DE NATAL");
    f->DBMemoFormaPagto->setPlainText("10X SEM JUROS");
    // One click writes both memos.
    f->bbSalvarInformacoes->click();
    EXPECT_EQ(dialogs->lastText(), "Informações dos Pacotes salvas com sucesso !!!");
    EXPECT_EQ(Value("select BUFFET_INF_PAC_PROMOCAO from CONFIGURACOES_GERAIS where ID_EMPRESA = 1").toString(), "PROMOCAO DE NATAL");
    EXPECT_EQ(Value("select BUFFET_INF_PAC_FORMAPGTO from CONFIGURACOES_GERAIS where ID_EMPRESA = 1").toString(), "10X SEM JUROS");
}

TEST_F(Pacotes, APackageWithoutNameIsRefusedAndASavedOneGetsTheCompanyAndDate)
{
    auto f = Abre();
    f->ac_incluir->trigger();
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar a Descrição do Pacote.");
    f->DBEditNomePacote->setText("PACOTE BRONZE");
    f->ac_salvar->trigger();
    const auto r = Rows("select ID_EMPRESA, ATIVO, DATA_ALT from BUFFET_INF_PACOTES where NOME_PACOTE = 'PACOTE BRONZE'");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toInt(), 1);
    EXPECT_EQ(r[0][1].toString(), "S");
    EXPECT_FALSE(r[0][2].isNull());
    EXPECT_EQ(Log().back().acao, "I");
}

// The printed package list: one block per package with its items read before it and one line per
// price row; a package without items keeps an empty memo; the notice has the month of printing.
TEST_F(Pacotes, ThePackageListPrintsOneBlockPerPackageWithItsItemsAndTheMonthsNotice)
{
    // April 2026 is fixed so that the notice checked at the end reads 04/2026 whatever the day of
    // the run.
    Clock::SetFixed(QDateTime(QDate(2026, 4, 15), QTime(10, 0)));
    Pacote(4, "PACOTE BRONZE");
    Preco(4, 4, "SABADO", "800", 30);
    // Fills the dataset for company 1 in name order before the report is rendered; the order of
    // the blocks below comes from here.
    ASSERT_TRUE(ev->Selecionar_Buffet_Inf_Pacotes_Rel(SqlFragment(QStringLiteral(" and BIP.ID_EMPRESA = ? "), {1}),
                                                      QStringLiteral(" Order By BIP.NOME_PACOTE ")));
    TfRelListaPacotesEventosProdutos rel;
    rel.SetMemo("RLMemoPromocao", "LEVE 2\r\nPAGUE 1");
    const ReportDocument doc = rel.RLReport().render();
    Clock::SetFixed(QDateTime());
    // Kept as a PDF when KORVA_KEEP_PDF_DIR names a folder (for a look at the layout).
    if (qEnvironmentVariableIsSet("KORVA_KEEP_PDF_DIR"))
        SaveReportPdf(doc, QDir(qEnvironmentVariable("KORVA_KEEP_PDF_DIR")).filePath(QStringLiteral("pacotes.pdf")));
    // Collects the texts of every printed item with that name, in document order, so a list
    // compares both the number of prints and their sequence.
    auto textos = [&doc](const char* nome) {
        QStringList l;
        for (const ReportItem* it : doc.itemsOf(QString::fromLatin1(nome))) l << it->text;
        return l;
    };
    EXPECT_EQ(textos("rlTitulo"), QStringList{"Pacotes do Buffet Infatil"});
    // Name order, not id order: package 4 comes before package 1. Package 2 has no price and does
    // not print.
    EXPECT_EQ(textos("RLDBNomePacote"), (QStringList{"PACOTE BRONZE", "PACOTE OURO"}));
    EXPECT_EQ(textos("RLDBPeriodo"), (QStringList{"SABADO", "SEG A QUI", "SEX A DOM"}));
    EXPECT_EQ(textos("RLDBValor"), (QStringList{"R$ 800,00", "R$ 1.500,50", "R$ 2.100,00"}));
    // The bronze package has no items: its memo stays empty; the gold one lists its two.
    EXPECT_EQ(textos("rlItensTitulo").size(), 2);
    EXPECT_EQ(textos("RLMemoItens"), (QStringList{"", "BOLO", "DOCES"}));
    // The line break in the memo's text gives two printed items, one per line.
    EXPECT_EQ(textos("RLMemoPromocao"), (QStringList{"LEVE 2", "PAGUE 1"}));
    EXPECT_EQ(textos("rlblAviso"),
              QStringList{"Valores válidos para contratos fechados em (04/2026). Sujeito a alteração sem aviso prévio."});
}

}  // namespace

namespace {

// Two packages of one name are two offers: each printed list gives each its own block with its
// own courtesy, items and prices, never the prices of one under the texts of the other.
TEST_F(Pacotes, TwoPackagesOfOneNamePrintAsTwoBlocksEachWithItsOwnTextsItemsAndPrices)
{
    // Same name as package 1 but with its own id; only the courtesy, duration, items and prices
    // can tell the two blocks apart.
    Pacote(4, "PACOTE OURO");
    Exec("UPDATE BUFFET_INF_PACOTES SET DESCRICAO_CORTESIA = 'PISCINA', DESCRICAO_DURACAO = '5 HORAS' WHERE ID = 4");
    Preco(4, 4, "SABADO", "3000", 80);
    Item(4, 4, "PULA-PULA");
    auto f = Abre();
    for (int variante : {0, 1}) {
        SCOPED_TRACE(variante);
        ReportDocument doc;
        dialogs->onShowModal = [&](QDialog* d) {
            if (auto* r = qobject_cast<TfParamRelDinamico*>(d)) {
                r->rgTipoParam->SetItemIndex(variante);
                r->bbOKClick();
            }
            // The document is copied out because it is examined after the print action has
            // returned.
            if (auto* r = qobject_cast<ReportPreviewWindow*>(d)) doc = r->document();
            return int(QDialog::Accepted);
        };
        f->ac_imprimir->trigger();
        auto textos = [&doc](const char* nome) {
            QStringList l;
            for (const ReportItem* it : doc.itemsOf(QString::fromLatin1(nome))) l << it->text;
            return l;
        };
        // Grouping by name alone would print a single block here; two equal names show that the
        // packages are kept apart.
        EXPECT_EQ(textos("RLDBNomePacote"), (QStringList{"PACOTE OURO", "PACOTE OURO"}));
        EXPECT_EQ(textos("RLDBCortesia"), (QStringList{"BOLO", "PISCINA"}));
        EXPECT_EQ(textos("RLDBDuracao"), (QStringList{"4 HORAS", "5 HORAS"}));
        // Two prices of package 1, then the one of package 4. Together with the courtesies in the
        // same order, this shows that no price moved to the other block.
        EXPECT_EQ(textos("RLDBValor"), (QStringList{"R$ 1.500,50", "R$ 2.100,00", "R$ 3.000,00"}));
        // Checked for the full list only, the variant that prints the items.
        if (variante == 0) EXPECT_EQ(textos("RLMemoItens"), (QStringList{"BOLO", "DOCES", "PULA-PULA"}));
    }
}

}  // namespace
