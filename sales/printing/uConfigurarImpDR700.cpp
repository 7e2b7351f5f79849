/*
 * Edits the printer's stored port, cut lines and in-use flag, and tries the port out from the same
 * window. The constructor builds the widgets and then loads the saved values into them; from there
 * on the widgets are the working copy, and bbOKClick is the one handler that writes them back. The
 * test handlers read the port from the combo box, so a port can be tried before it is saved. Both
 * print tests ask for the printer's status first and stop if that test fails.
 */
#include "sales/printing/uConfigurarImpDR700.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "sales/printing/ConfigImpressoras.h"
#include "sales/printing/uImpTermica.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/util/uFuncoes.h"

// ====================================================================== DR-700

TfConfigurarImpDR700::TfConfigurarImpDR700(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fConfigurarImpDR700"));
    setWindowTitle(QStringLiteral("Configuração Impressora DARUMA DR700"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    QStringList portas{QStringLiteral("LPT1")};
    for (int i = 1; i <= 9; ++i) portas << QStringLiteral("COM%1").arg(i);
    cbPorta = ci::porta(this, portas, QStringLiteral("DEFAULT"));
    form->addRow(QStringLiteral("Porta :"), cbPorta);
    seLinhas = new QSpinBox(this);
    seLinhas->setObjectName(QStringLiteral("seLinhas"));
    // The spin box clamps what LerConfiguracaoDR700 loads: a stored 35 shows as 20, and the next
    // OK writes 20 back.
    seLinhas->setRange(0, 20);
    form->addRow(QStringLiteral("Linhas para acionar a guilhotina :"), seLinhas);
    ckUsar = new QCheckBox(QStringLiteral("Usar / Definir como Produto DUAL"), this);
    ckUsar->setObjectName(QStringLiteral("ckUsar"));
    form->addRow(ckUsar);
    lay->addLayout(form);

    auto* testes = new QGroupBox(QStringLiteral("Testes"), this);
    auto* lt = new QFormLayout(testes);
    auto* linhaArquivo = new QHBoxLayout;
    edtArquivo = new QLineEdit(testes);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    sbTemp = new QPushButton(QStringLiteral("..."), testes);
    sbTemp->setObjectName(QStringLiteral("sbTemp"));
    linhaArquivo->addWidget(edtArquivo);
    linhaArquivo->addWidget(sbTemp);
    lt->addRow(QStringLiteral("Arquivo para Impressão teste :"), linhaArquivo);
    sbImprimirArquivo = new QPushButton(QStringLiteral("Imprimir Arquivo ao lado."), testes);
    sbImprimirArquivo->setObjectName(QStringLiteral("sbImprimirArquivo"));
    lt->addRow(sbImprimirArquivo);
    edtTexto = new QLineEdit(testes);
    edtTexto->setObjectName(QStringLiteral("edtTexto"));
    lt->addRow(QStringLiteral("Texto :"), edtTexto);
    sbImprimirTexto = new QPushButton(QStringLiteral("Imprimir Texto ao lado."), testes);
    sbImprimirTexto->setObjectName(QStringLiteral("sbImprimirTexto"));
    lt->addRow(sbImprimirTexto);
    sbStatusImpressora = new QPushButton(QStringLiteral("Verificar o Status da Impressora."), testes);
    sbStatusImpressora->setObjectName(QStringLiteral("sbStatusImpressora"));
    lt->addRow(sbStatusImpressora);
    bbChamaExecutavel = new QPushButton(QStringLiteral("Chama Sistema Daruma"), testes);
    bbChamaExecutavel->setObjectName(QStringLiteral("bbChamaExecutavel"));
    lt->addRow(bbChamaExecutavel);
    lay->addWidget(testes);
    // bbOK and bbCancelar are still null up to this call, so the connects below have to come after
    // it.
    ci::botoes(this, lay, bbOK, bbCancelar);

    connect(bbOK, &QPushButton::clicked, this, [this] { RunHandler([this] { bbOKClick(); }); });
    connect(bbCancelar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbCancelarClick(); }); });
    connect(sbStatusImpressora, &QPushButton::clicked, this, [this] { RunHandler([this] { sbStatusImpressoraClick(); }); });
    connect(sbImprimirArquivo, &QPushButton::clicked, this, [this] { RunHandler([this] { sbImprimirArquivoClick(); }); });
    connect(sbImprimirTexto, &QPushButton::clicked, this, [this] { RunHandler([this] { sbImprimirTextoClick(); }); });
    connect(sbTemp, &QPushButton::clicked, this, [this] { RunHandler([this] { sbTempClick(); }); });
    connect(bbChamaExecutavel, &QPushButton::clicked, this, [this] { RunHandler([this] { bbChamaExecutavelClick(); }); });
    // Loading comes last because it writes into the three setting widgets created above.
    LerConfiguracaoDR700();
}

void TfConfigurarImpDR700::LerConfiguracaoDR700()
{
    const QString p = ci::ler("DR700", "PORTA");
    // An empty setting leaves the combo box as ci::porta set it up. In Qt setEditText acts only on
    // an editable combo box, and there it can also show a port outside the listed LPT1 and COM1 to
    // COM9.
    if (!p.isEmpty()) cbPorta->setEditText(p);
    // toInt gives 0 for missing or non-numeric text, which is within the spin box's range.
    seLinhas->setValue(ci::ler("DR700", "LINHAS").trimmed().toInt());
    // The comparison is case-sensitive after trimming: " SIM " ticks the box, while "sim" or an
    // empty value clears it.
    ckUsar->setChecked(ci::ler("DR700", "USAR").trimmed() == QLatin1String("SIM"));
}

void TfConfigurarImpDR700::bbOKClick()
{
    // The confirmation follows the three writes, so an exception from one of them would skip it.
    // The handler itself does not close the dialog.
    ci::gravar("DR700", "PORTA", cbPorta->currentText());
    ci::gravar("DR700", "LINHAS", QString::number(seLinhas->value()));
    ci::gravar("DR700", "USAR", ci::simNao(ckUsar->isChecked()));
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Dados registrados com sucesso."));
}

// Drops unsaved edits; values stored by an earlier OK stay stored.
void TfConfigurarImpDR700::bbCancelarClick() { reject(); }

void TfConfigurarImpDR700::sbStatusImpressoraClick()
{
    if (TImpTermica::Impressao_Direto_StatusImpressora(cbPorta->currentText())) ShowMessage(QStringLiteral("OK... Impressora Ligada."));
}

void TfConfigurarImpDR700::sbImprimirArquivoClick()
{
    // One copy of the port serves both the status test and the print.
    const QString porta = cbPorta->currentText();
    if (!TImpTermica::Impressao_Direto_StatusImpressora(porta)) {
        ShowMessage(QStringLiteral("Atenção... Impressora Desligada."));
        return;
    }
    // An EKorva from the print is shown here as a plain message; other exceptions go on to the
    // wrapper in the constructor's connect.
    try {
        TImpTermica::Impressao_Direto_ImprimirArquivo(porta, edtArquivo->text(), false);
    } catch (const EKorva& e) {
        ShowMessage(e.message());
    }
}

void TfConfigurarImpDR700::sbImprimirTextoClick()
{
    const QString porta = cbPorta->currentText();
    if (!TImpTermica::Impressao_Direto_StatusImpressora(porta)) {
        ShowMessage(QStringLiteral("Atenção... Impressora Desligada."));
        return;
    }
    TImpTermica::Impressao_Direto_ImprimirLinha(porta, edtTexto->text(), false);
}

void TfConfigurarImpDR700::sbTempClick()
{
    const QString f = Dialogs().OpenFileName(QStringLiteral("Arquivo para Impressão teste"), edtArquivo->text(),
                                             QtFileFilter(QStringLiteral("Texto|*.txt")));
    // An empty name, as after a cancelled dialog, keeps the path already in the box.
    if (!f.isEmpty()) edtArquivo->setText(f);
}

void TfConfigurarImpDR700::bbChamaExecutavelClick()
{
    const QString programa = ProgramFile(QStringLiteral("ToolDarumaNaoFiscal.exe"));
    // The maker's set-up program is installed apart from this one.
    if (!StartProgram(programa))
        ShowMessage(QStringLiteral("Atenção... O programa de configuração da Daruma (\"ToolDarumaNaoFiscal.exe\") não foi "
                                   "encontrado na pasta do sistema."));
}

