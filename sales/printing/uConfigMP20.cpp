/*
 * Edits the MP20 section of the settings file and tries out the printer on the chosen port. The
 * fields are filled from the file when the window is shown and again when it becomes active, and
 * only OK writes them back. The two test buttons use the port and the text on screen, saved or
 * not, and go through TImpTermica, asking for the printer's status first.
 */
#include "sales/printing/uConfigMP20.h"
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

// ====================================================================== MP-20

TfConfigMP20::TfConfigMP20(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fConfigMP20"));
    setWindowTitle(QStringLiteral("Configuração Impressora Bematech MP 20"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The list only offers common names; the box is editable, so another port name can be typed.
    cbPorta = ci::porta(this, {QStringLiteral("LPT1"), QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                               QStringLiteral("USB")});
    form->addRow(QStringLiteral("Porta :"), cbPorta);
    edtAutDescr = new QLineEdit(this);
    edtAutDescr->setObjectName(QStringLiteral("edtAutDescr"));
    edtAutDescr->setMaxLength(8);
    auto* linhaAut = new QHBoxLayout;
    linhaAut->addWidget(edtAutDescr);
    linhaAut->addWidget(new QLabel(QStringLiteral("Dddmmaaa-Hhhmmss R$0,00 ID0"), this));
    form->addRow(QStringLiteral("Complemento Autenticação :"), linhaAut);
    ckUsar = new QCheckBox(QStringLiteral("Usar / Definir Impressora para Autenticar pagamentos."), this);
    ckUsar->setObjectName(QStringLiteral("ckUsar"));
    form->addRow(ckUsar);
    lay->addLayout(form);

    auto* testes = new QGroupBox(QStringLiteral("Testes"), this);
    auto* lt = new QVBoxLayout(testes);
    edtTextoAutenticacao = new QLineEdit(testes);
    edtTextoAutenticacao->setObjectName(QStringLiteral("edtTextoAutenticacao"));
    lt->addWidget(edtTextoAutenticacao);
    auto* linhaBotoes = new QHBoxLayout;
    btnStatusPorta = new QPushButton(QStringLiteral("Status da impressora"), testes);
    btnStatusPorta->setObjectName(QStringLiteral("btnStatusPorta"));
    btnAutenticacao = new QPushButton(QStringLiteral("Autenticar &Documento"), testes);
    btnAutenticacao->setObjectName(QStringLiteral("btnAutenticacao"));
    linhaBotoes->addWidget(btnStatusPorta);
    linhaBotoes->addWidget(btnAutenticacao);
    lt->addLayout(linhaBotoes);
    mmStatus = new QPlainTextEdit(testes);
    mmStatus->setObjectName(QStringLiteral("mmStatus"));
    mmStatus->setReadOnly(true);
    mmStatus->setFixedHeight(80);
    lt->addWidget(mmStatus);
    lay->addWidget(testes);
    ci::botoes(this, lay, bbOK, bbCancelar);

    connect(bbOK, &QPushButton::clicked, this, [this] { RunHandler([this] { bbOKClick(); }); });
    connect(bbCancelar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbCancelarClick(); }); });
    connect(btnStatusPorta, &QPushButton::clicked, this, [this] { RunHandler([this] { btnStatusPortaClick(); }); });
    connect(btnAutenticacao, &QPushButton::clicked, this, [this] { RunHandler([this] { btnAutenticacaoClick(); }); });
}

// Loading on show rather than in the constructor means that a window shown again starts from the
// file's current values and a new test text.
void TfConfigMP20::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
    RetornaDadosINI();
}

void TfConfigMP20::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // ActivationChange comes both when the window becomes active and when it stops being so;
    // isActiveWindow keeps the first case only. The reading then replaces what stands in the
    // fields with the file's values.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) RetornaDadosINI();
}

void TfConfigMP20::FormShow()
{
    edtTextoAutenticacao->setText(QStringLiteral("Autencicacao ") + Clock::Today().toString(QStringLiteral("dd-MM-yyyy")));
}

void TfConfigMP20::RetornaDadosINI()
{
    // setEditText shows the saved port even when it is not one of the listed names.
    cbPorta->setEditText(ci::ler("MP20", "PORTA"));
    edtAutDescr->setText(ci::ler("MP20", "AUTDESCR"));
    // Only "SIM", in capitals and apart from surrounding blanks, ticks the box. A missing key, an
    // empty value or "NÃO" leaves it clear.
    ckUsar->setChecked(ci::ler("MP20", "USAR").trimmed() == QLatin1String("SIM"));
}

void TfConfigMP20::btnStatusPortaClick()
{
    // When the status check answers false the click ends here, and mmStatus gets no new line.
    // Successful checks are appended, so earlier ones stay readable.
    if (!TImpTermica::Impressao_Direto_StatusImpressora(cbPorta->currentText())) return;
    mmStatus->appendPlainText(QStringLiteral("OK... Impressora ligada."));
    ShowMessage(QStringLiteral("OK... Impressora Ligada."));
}

void TfConfigMP20::btnAutenticacaoClick()
{
    // The port is taken once, so the status check and the print go to the same one. A printer that
    // does not answer as ready is sent nothing.
    const QString porta = cbPorta->currentText();
    if (!TImpTermica::Impressao_Direto_StatusImpressora(porta)) {
        ShowMessage(QStringLiteral("Atenção... Impressora Desligada."));
        return;
    }
    TImpTermica::Impressao_Direto_ImprimirLinha(porta, edtTextoAutenticacao->text(), false);
}

void TfConfigMP20::bbOKClick()
{
    // The port and the complement are saved as typed, without trimming. The check box goes through
    // simNao, whose "SIM" is the very text RetornaDadosINI compares with, so the two must change
    // together. The keys are written one by one: if a write throws, those before it stay saved and
    // the window remains open.
    ci::gravar("MP20", "PORTA", cbPorta->currentText());
    ci::gravar("MP20", "AUTDESCR", edtAutDescr->text());
    ci::gravar("MP20", "USAR", ci::simNao(ckUsar->isChecked()));
    accept();
}

void TfConfigMP20::bbCancelarClick() { reject(); }
