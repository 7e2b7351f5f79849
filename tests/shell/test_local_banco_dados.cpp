// The database-location form: its checks in order, what it writes into the chosen
// connection file, the closing notice and the end of the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/IniFile.h"
#include "shell/pasMensagem.h"
#include "shell/uLocalBancoDados.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Gives each test its own connection file in a temporary folder, with old locations in both
// sections, and replaces the program's end by a counter so that the test process keeps running.
class LocalBancoDados : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        iniPath = QDir(dir.path()).filePath("dbxconnections.ini");
        TIniFile ini(iniPath);
        ini.WriteString("KORVA", "database", "/antigo/KORVA.FDB");
        // The form has no business with this key; it is here so that a test can see it survive the
        // writing of the locations.
        ini.WriteString("KORVA", "user_name", "SYSDBA");
        ini.WriteString("DBNFE", "database", "/antigo/DBNFE.FDB");
        // EncerrarPrograma hands out a reference to one shared function. The earlier one is kept
        // for TearDown, because the lambda holds this fixture's address and must not remain once
        // the fixture is gone.
        saved = TFLocalBancoDados::EncerrarPrograma();
        TFLocalBancoDados::EncerrarPrograma() = [this] { ++ended; };
    }
    void TearDown() override { TFLocalBancoDados::EncerrarPrograma() = saved; }

    ScopedScriptedDialogs dialogs;
    QTemporaryDir dir;
    QString iniPath;
    int ended = 0;
    std::function<void()> saved;
};

TEST_F(LocalBancoDados, CaptionsAreTheFormsOwn)
{
    TFLocalBancoDados f;
    EXPECT_EQ(f.windowTitle(), "Localize o o arquivo do banco de dados");
    EXPECT_EQ(f.lblTitulo->text(), "O Banco de Dados não foi encontrado, por favor localize o arquivo KORVA.FDB");
    EXPECT_EQ(f.btnProximo->text(), "Próximo");
    EXPECT_EQ(f.btnAbortar->text(), "Abortar");
    EXPECT_EQ(f.btnLocalizarKorva->text(), "Localizar Arquivo KORVA.FDB");
    // The examples name a Debian server's folder and a Windows one's.
    bool hint = false;
    // The hint is looked up by its text among all the form's labels, and one match is enough to
    // make the flag true.
    for (QLabel* l : f.findChildren<QLabel*>())
        hint |= l->text() == "Para configuração dos clientes defina o caminho com endereço IP do servidor antes do caminho "
                             "Exemplo: 192.168.1.2/3050:/var/lib/korva/DBNFE.FDB (servidor Windows: "
                             "192.168.1.2/3050:C:\\KORVA\\Banco de Dados\\DBNFE.FDB)";
    EXPECT_TRUE(hint);
    // No reason shown until one is given.
    EXPECT_TRUE(f.lblMotivo->isHidden());
    f.MostraMotivo("O servidor do banco de dados não respondeu (192.168.1.2, porta 3050).");
    // The form is never shown here, so isVisible would be false in either state. isHidden tells
    // whether the label itself was hidden.
    EXPECT_FALSE(f.lblMotivo->isHidden());
    EXPECT_EQ(f.lblMotivo->text(), "Motivo: O servidor do banco de dados não respondeu (192.168.1.2, porta 3050).");
}

TEST_F(LocalBancoDados, EachEmptyPathStopsWithItsMessageAndWritesNothing)
{
    // "ini" stands for the temporary file's path, known only at run time. Two blanks count as
    // empty, and the row with all three empty shows that the connection file is checked first.
    const struct { const char* ini; const char* korva; const char* dbnfe; const char* message; } cases[] = {
        {"", "/novo/KORVA.FDB", "/novo/DBNFE.FDB", "Por favor selecione o arquivo dbxconnection.ini"},
        {"ini", "  ", "/novo/DBNFE.FDB", "Por favor selecione o arquivo KORVA.FDB"},
        {"ini", "/novo/KORVA.FDB", "", "Por favor selecione o arquivo DBNFE.FDB"},
        {"", "", "", "Por favor selecione o arquivo dbxconnection.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The scripted dialogs live as long as the test, so without this the count of one message
        // below would include those of earlier cases.
        dialogs->clear();
        TFLocalBancoDados f;
        f.edtDbxConnections->setText(QString::fromLatin1(c.ini) == "ini" ? iniPath : QString());
        f.edtKorva->setText(QString::fromLatin1(c.korva));
        f.edtDBNFe->setText(QString::fromLatin1(c.dbnfe));
        f.btnProximo->click();
        // Exactly one message also shows that the checks stop at the first empty path: with all
        // three empty, the other two are not reported.
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->lastText(), QString::fromUtf8(c.message));
        EXPECT_FALSE(f.bProgramaEncerrado);
        EXPECT_EQ(ended, 0);
        // A new TIniFile reads the file again, so this looks at what is stored and not at the
        // form's fields.
        EXPECT_EQ(TIniFile(iniPath).ReadString("KORVA", "database", ""), "/antigo/KORVA.FDB");
    }
}

TEST_F(LocalBancoDados, NextWritesBothLocationsShowsTheNoticeAndEndsTheProgram)
{
    TFLocalBancoDados f;
    f.sTituloLongo = "Korva - Sistema de Gestão";
    // Each locate button takes the next answer from this list, so the clicks below must keep its
    // order: connection file, KORVA, DBNFE.
    dialogs->files = {iniPath, "localhost/3050:/dados/KORVA.FDB", "/dados/DBNFE.FDB"};
    f.btnLocalizarDbxConnections->click();
    f.btnLocalizarKorva->click();
    f.btnLocalizarDBNFe->click();
    EXPECT_EQ(f.edtDbxConnections->text(), iniPath);
    QString notice, second, third;
    bool okShown = false;
    // The texts are copied while the panel is open, since the pointer is only sure to be valid
    // during this call. Accepted is returned for whatever dialog comes, so the form goes on.
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* m = qobject_cast<TfrmMensagem*>(d)) {
            notice = m->lblMensagem->text();
            second = m->sLabelVias->text();
            third = m->sLabel009Mens->text();
            okShown = !m->BBOK->isHidden();
        }
        return int(QDialog::Accepted);
    };
    f.btnProximo->click();

    TIniFile ini(iniPath);
    // The location is stored as chosen, with its server and port prefix.
    EXPECT_EQ(ini.ReadString("KORVA", "database", ""), "localhost/3050:/dados/KORVA.FDB");
    EXPECT_EQ(ini.ReadString("DBNFE", "database", ""), "/dados/DBNFE.FDB");
    EXPECT_EQ(ini.ReadString("KORVA", "user_name", ""), "SYSDBA");
    EXPECT_EQ(notice, "Atenção...O sistema será fechado por favor inicie novamente.");
    EXPECT_EQ(second, "Korva - Sistema de Gestão");
    // This would hold even if no panel had come up; the check of the notice text is what proves
    // that one did.
    EXPECT_EQ(third, "");
    EXPECT_TRUE(okShown);
    EXPECT_TRUE(f.bProgramaEncerrado);
    // The count, unlike a flag, would also reveal a second call.
    EXPECT_EQ(ended, 1);
}

TEST_F(LocalBancoDados, AbortAsksAndEndsOnlyOnYes)
{
    TFLocalBancoDados f;
    // No and then Yes are answered on the same form, so a refused abort must leave it usable: the
    // count stays 0 after the first click and becomes 1 after the second.
    dialogs->answers = {IDNO};
    f.btnAbortar->click();
    EXPECT_EQ(dialogs->lastText(), "Deseja realmente abortar a configuração da Conexão ?");
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(f.bProgramaEncerrado);

    dialogs->answers = {IDYES};
    f.btnAbortar->click();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(f.bProgramaEncerrado);
    // Ending through abort, unlike through btnProximo, leaves the old location in the file.
    EXPECT_EQ(TIniFile(iniPath).ReadString("KORVA", "database", ""), "/antigo/KORVA.FDB");
}

} // namespace
