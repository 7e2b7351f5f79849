// CFOP and ECF registrations.
#include "TabelasFixture.h"

#include "registrations/uCadCFOP.h"
#include "registrations/uCadECF.h"
#include "shell/base/DBControls.h"

namespace {

using CadCFOP = Tabelas;

// Drives the CFOP and ECF registration forms through their own actions and checks what reaches the
// dataset, the tables, the messages and the log. A test opens a form by its access name, includes
// or locates a record, fills the edits and saves; a refusal is read from the last dialog, an
// accepted save from the database. A refused save leaves the record open, so the test either
// completes the same record or cancels before starting another.
TEST_F(CadCFOP, ANewCodeStartsInternalEntryMovingStockAndADevolutionIsTypeD)
{
    // The code must be free, or the save below would be refused as a duplicate.
    Exec("DELETE FROM CFOP WHERE ID = '1.949'");
    auto f = Abre<TfCadCFOP>("ac_pcad_cfop");
    f->ac_incluir->trigger();
    TClientDataSet& ds = *f->DsPrinc();
    EXPECT_EQ(ds.FieldByName("TIPO").AsString(), "C");
    EXPECT_EQ(ds.FieldByName("OPERACAO").AsString(), "E");
    EXPECT_EQ(ds.FieldByName("MOV_ESTOQUE").AsString(), "S");
    EXPECT_EQ(ds.FieldByName("TIPO_TRANSACAO").AsString(), "INTER");
    EXPECT_EQ(f->cbxOperacao->currentText(), "( Entrada )");
    f->edtID->setText("1.949");
    f->edtDescricao->setText("OUTRA ENTRADA DE MERCADORIA");
    // Only the operation is changed on screen; the save has to carry TIPO along, from the initial
    // C to D.
    f->cbxOperacao->setCurrentIndex(f->cbxOperacao->findText("( Devolução )"));
    f->ac_salvar->trigger();
    const auto r = Rows("select TIPO, OPERACAO, DESCRICAOLONGA, INCIDE_PIS_CONFIS from CFOP where ID = '1.949'");
    ASSERT_EQ(r.size(), 1u) << Mensagens().toStdString();
    EXPECT_EQ(r[0][0].toString(), "D");
    EXPECT_EQ(r[0][1].toString(), "D");
    EXPECT_EQ(r[0][2].toString(), "OUTRA ENTRADA DE MERCADORIA");  // the long description takes the short one
    EXPECT_EQ(r[0][3].toString(), "N");
    ASSERT_TRUE(ds.Locate("ID", "1.949"));
    EXPECT_EQ(ds.FieldByName("xOperacao").AsString(), "---");
}

TEST_F(CadCFOP, ACodeAlreadyRegisteredIsRefusedOnInsertAndAcceptedOnAlteration)
{
    Exec("UPDATE OR INSERT INTO CFOP (ID, DESCRICAO, TIPO, OPERACAO, TIPO_TRANSACAO, MOV_ESTOQUE) "
         "VALUES ('5.102', 'VENDA DE MERCADORIA', 'D', 'S', 'INTER', 'S') MATCHING (ID)");
    auto f = Abre<TfCadCFOP>("ac_pcad_cfop");
    f->ac_incluir->trigger();
    f->edtID->setText("5.102");
    // The duplicate check runs when Enter is pressed in the code and again on saving. The dialogs
    // are cleared in between, so the second message can only come from the save.
    f->edtIDKeyEnter();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nCFOP já existe para o cadastro !!!");
    f->edtDescricao->setText("DUPLICADA");
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nCFOP já existe para o cadastro !!!");
    EXPECT_EQ(Value("select DESCRICAO from CFOP where ID = '5.102'").toString(), "VENDA DE MERCADORIA");
    f->ac_cancelar->trigger();

    dialogs->clear();
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", "5.102"));
    // On an alteration the code is naturally in the table already, so the duplicate check must not
    // apply here.
    f->ac_alterar->trigger();
    f->edtDescricao->setText("VENDA DE MERCADORIA ADQUIRIDA");
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select DESCRICAO from CFOP where ID = '5.102'").toString(), "VENDA DE MERCADORIA ADQUIRIDA") << Mensagens().toStdString();
    EXPECT_EQ(Value("select TIPO from CFOP where ID = '5.102'").toString(), "D");  // exit operation
    EXPECT_EQ(Log().back().acao, "U");
    EXPECT_EQ(Log().back().tabela, "CFOP");

    // A blank code or description is refused.
    f->ac_incluir->trigger();
    // The code is asked for first, and the description only once there is a code.
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar a CFOP !");
    f->edtID->setText("2.999");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar a Descrição Curda da CFOP !");
    f->ac_cancelar->trigger();
}

TEST_F(CadCFOP, PrintsTheCurrentCodeAsARecord)
{
    Exec("UPDATE OR INSERT INTO CFOP (ID, DESCRICAO, DESCRICAOLONGA, TIPO, OPERACAO) "
         "VALUES ('5.102', 'VENDA DE MERCADORIA', 'VENDA MERC.', 'D', 'S') MATCHING (ID)");
    // Comes before the print, so that the report lands in docs, where its texts can be read.
    CapturaRelatorios();
    auto f = Abre<TfCadCFOP>("ac_pcad_cfop");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", "5.102"));
    // Moves to the record's own page, so that printing gives the sheet of this one code.
    f->ac_visualizar->trigger();
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
    EXPECT_TRUE(docs[0].texts().contains("Ficha de CFOP"));
    EXPECT_TRUE(docs[0].texts().contains("VENDA MERC."));
    EXPECT_TRUE(docs[0].texts().contains("Quantidade de Registros selecionados : 1"));
}

TEST_F(CadCFOP, EcfBrandAndModelAreRequired)
{
    auto f = Abre<TfCadECF>("ac_pcad_ecf");
    EXPECT_EQ(f->windowTitle(), "Cad. ECF");
    f->ac_incluir->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("ATIVO").AsString(), "S");
    // Saved three times on the same record: the brand is asked for, then the model, then the save
    // passes.
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção... é necessário informar a Marca.");
    f->edtMarca->setText("BEMATECH");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção... é necessário informar o Modelo.");
    f->edtModelo->setText("MP-4200 TH");
    f->ac_salvar->trigger();
    // Reads the whole table: a single row also shows that the two refused saves stored nothing.
    const auto r = Rows("select MARCA, MODELO, ATIVO, DATA_ALT from ECF");
    ASSERT_EQ(r.size(), 1u) << Mensagens().toStdString();
    EXPECT_EQ(r[0][1].toString(), "MP-4200 TH");
    EXPECT_EQ(r[0][2].toString(), "S");
    EXPECT_EQ(r[0][3].toDate(), QDate::currentDate());
}

}  // namespace
