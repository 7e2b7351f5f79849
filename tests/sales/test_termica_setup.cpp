// The receipt printers' set-up windows: what they keep in ConfigCaminhos.ini, which of them
// close on OK, and the port tests over a file port and a port that is not there.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "sales/printing/uCabecalhoImpressoraTermica.h"
#include "sales/printing/uConfigMP20.h"
#include "sales/printing/uConfigurarImpDR700.h"
#include "shell/util/uFuncoes.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Runs the windows against a temporary program folder, so ConfigCaminhos.ini starts out missing,
// and against an empty file as the port. The windows are driven through their own fields and
// buttons, then checked by the INI, the port bytes and the boxes.
class ConfigImpressorasTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScopedScriptedDialogs dialogs;
    QString porta;
    void SetUp() override
    {
        SetProgramFolderForTests(dir.path());
        porta = dir.filePath("impressora.bin");
        QFile f(porta);
        f.open(QIODevice::WriteOnly);
        // Fixed because the MP20 window puts the current date in its authentication text.
        Clock::SetFixed(QDateTime(QDate(2026, 5, 12), QTime(9, 0)));
    }
    void TearDown() override
    {
        Clock::SetFixed(QDateTime());
        SetProgramFolderForTests(QString());
    }
    QString ini() const { return ProgramFile("ConfigCaminhos.ini"); }
    QString raw(const QString& chave) const
    {
        // The value as it stands in the file (the INI reader trims).
        for (const QString& l : ReadCp1252Lines(ini()))
            if (l.startsWith(chave + "=")) return l.mid(chave.size() + 1);
        return "<none>";
    }
    QByteArray impresso() const
    {
        QFile f(porta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ConfigImpressorasTest, TheHeaderKeepsLinesOneToFourTrimmedAndTheFifthAsTyped)
{
    GravarValorIni(ini(), "CabecalhoCupom", "Cabecalho2", "  LOJA  ");
    TFCabecalhoImpressoraTermica f;
    // The array counts from 0 and the INI keys from 1, so edtCabecalho[1] holds Cabecalho2.
    EXPECT_EQ(f.edtCabecalho[1]->text(), "LOJA");
    EXPECT_EQ(f.edtCabecalho[0]->maxLength(), 60);
    f.edtCabecalho[2]->setText("   Rua das Festas, 10   ");
    f.edtCabecalho[4]->setText("  Fone 1234  ");
    // A footer of two lines is refused, nothing written: the receipt has one line for it.
    f.mmRodape->setPlainText("Volte sempre\nsegunda linha");
    f.bbOK->click();
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs->sawText("Atenção...\rO rodapé do cupom é impresso em uma linha só"));
    // The footer is checked before the first write, so a refused OK leaves the header keys out of
    // the file as well.
    EXPECT_EQ(raw("Cabecalho3"), "<none>");
    // A line end after the single line does not count as a second line, and it is dropped on
    // saving.
    f.mmRodape->setPlainText("Volte sempre\n");
    f.bbOK->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(raw("Cabecalho3"), "Rua das Festas, 10");
    EXPECT_EQ(raw("Cabecalho5"), "  Fone 1234  ");
    // This field was not touched, yet OK writes all the lines back, so the blanks around the
    // stored value are gone.
    EXPECT_EQ(raw("Cabecalho2"), "LOJA");
    TFCabecalhoImpressoraTermica g;
    EXPECT_EQ(g.mmRodape->toPlainText(), "Volte sempre");

    g.edtCabecalho[0]->setText("outro");
    g.bbCancelar->click();
    EXPECT_EQ(g.result(), QDialog::Rejected);
    EXPECT_EQ(raw("Cabecalho1"), "");
}

TEST_F(ConfigImpressorasTest, TheDr700StaysOpenOnOkAndTestsTheShownPort)
{
    TfConfigurarImpDR700 f;
    f.show();
    EXPECT_EQ(f.cbPorta->currentText(), "DEFAULT");
    f.cbPorta->setEditText(porta);
    f.seLinhas->setValue(7);
    f.ckUsar->setChecked(true);
    f.bbOK->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(dialogs->texts(), QStringList({"Dados registrados com sucesso."}));
    EXPECT_EQ(LerValorIni(ini(), "DR700", "LINHAS"), "7");
    EXPECT_EQ(LerValorIni(ini(), "DR700", "USAR"), "SIM");
    // A second window shows that the values come back from the file, not from the first window's
    // fields.
    TfConfigurarImpDR700 g;
    EXPECT_EQ(g.cbPorta->currentText(), porta);
    EXPECT_EQ(g.seLinhas->value(), 7);
    EXPECT_TRUE(g.ckUsar->isChecked());

    dialogs->clear();
    f.edtTexto->setText("teste");
    f.sbImprimirTexto->click();
    WriteCp1252Lines(dir.filePath("t.txt"), {"a", "b"});
    // The answer to the file dialog has to be queued before the click that opens it.
    dialogs->files.push_back(dir.filePath("t.txt"));
    f.sbTemp->click();
    EXPECT_EQ(f.edtArquivo->text(), dir.filePath("t.txt"));
    f.sbImprimirArquivo->click();
    f.sbStatusImpressora->click();
    // The text and the file follow each other with no cut tag, and the status test sends no bytes.
    EXPECT_EQ(impresso(), "teste\na\nb\n");
    EXPECT_EQ(dialogs->lastText(), "OK... Impressora Ligada.");

    // A port that is not there: the status says nothing, the prints say the printer is off.
    dialogs->clear();
    // The new port is not saved with OK, so these failures show that the buttons use the port on
    // screen and not the stored one.
    f.cbPorta->setEditText(dir.filePath("nada"));
    f.sbStatusImpressora->click();
    EXPECT_TRUE(dialogs->shown.empty());
    f.sbImprimirTexto->click();
    f.sbImprimirArquivo->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Atenção... Impressora Desligada.", "Atenção... Impressora Desligada."}));

    dialogs->clear();
    f.bbChamaExecutavel->click();
    // Stops the test here if there is no box, as the next line reads the last one.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->lastText().contains("ToolDarumaNaoFiscal.exe"));
}

TEST_F(ConfigImpressorasTest, TheMp20AuthenticatesAndClosesOnOk)
{
    // The blanks around SIM must not keep the box from being ticked.
    GravarValorIni(ini(), "MP20", "USAR", " SIM ");
    TfConfigMP20 f;
    f.show();
    // The date is the fixed clock's, 12 May 2026, written day first.
    EXPECT_EQ(f.edtTextoAutenticacao->text(), "Autencicacao 12-05-2026");
    EXPECT_TRUE(f.ckUsar->isChecked());
    EXPECT_EQ(f.edtAutDescr->maxLength(), 8);
    f.cbPorta->setEditText(porta);
    f.btnAutenticacao->click();
    f.btnStatusPorta->click();
    EXPECT_EQ(impresso(), "Autencicacao 12-05-2026\n");
    EXPECT_EQ(f.mmStatus->toPlainText(), "OK... Impressora ligada.");
    // One box for two clicks: a print that succeeds is silent, while the status test fills the
    // memo and also shows a box.
    EXPECT_EQ(dialogs->texts(), QStringList({"OK... Impressora Ligada."}));

    dialogs->clear();
    f.cbPorta->setEditText(dir.filePath("nada"));
    f.btnStatusPorta->click();
    // As in the DR700 window, a failed status test shows no box; the failed print does.
    EXPECT_TRUE(dialogs->shown.empty());
    f.btnAutenticacao->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Atenção... Impressora Desligada."}));

    f.cbPorta->setEditText("USB");
    f.edtAutDescr->setText("CAIXA1");
    f.ckUsar->setChecked(false);
    f.bbOK->click();
    // Here OK closes the window, unlike in the DR700 one.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(LerValorIni(ini(), "MP20", "PORTA"), "USB");
    EXPECT_EQ(LerValorIni(ini(), "MP20", "AUTDESCR"), "CAIXA1");
    // An unticked box is stored as NÃO, not by removing the key.
    EXPECT_EQ(LerValorIni(ini(), "MP20", "USAR"), "NÃO");
}

}  // namespace
