/*
 * Three dialogs that copy settings between their widgets and one INI file, with test prints that
 * go straight to the printer port. The helpers of config_impressoras hold what the dialogs share:
 * the file's path, reading and writing by section and key, the SIM/NÃO text of a check box, the
 * port box and the OK/Cancel row. A dialog builds its widgets first and fills them from the file
 * afterwards, and the file is written only when OK is pressed. The tests ask TImpTermica for the
 * printer's status and print only when it answers true.
 */
#include "sales/uCabecalhoImpressoraTermica.h"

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
#include "sales/uImpTermica.h"
#include "shell/util/uFuncoes.h"

namespace config_impressoras {

// The one path that all three dialogs read and write. Their values stay apart by section:
// CabecalhoCupom and RodapeCupom for the receipt, DR700 and MP20 for the two printers.
QString ini() { return ProgramFile(QStringLiteral("ConfigCaminhos.ini")); }
// Section and key are converted as Latin-1, so the names passed here must be plain ASCII: an
// accented letter in a UTF-8 source would turn into two characters and point to another key.
QString ler(const char* secao, const char* chave)
{
    return LerValorIni(ini(), QString::fromLatin1(secao), QString::fromLatin1(chave));
}
void gravar(const char* secao, const char* chave, const QString& valor)
{
    GravarValorIni(ini(), QString::fromLatin1(secao), QString::fromLatin1(chave), valor);
}
// The readers compare only with "SIM", so "NÃO", an empty value or a missing key all leave a check
// box clear. Changing the "SIM" text here means changing the comparisons in LerConfiguracaoDR700
// and RetornaDadosINI too.
QString simNao(bool v) { return v ? QStringLiteral("SIM") : QStringLiteral("NÃO"); }

// The OK and Cancel buttons at the foot of a window.
void botoes(QDialog* d, QVBoxLayout* lay, QPushButton*& ok, QPushButton*& cancelar)
{
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    // ok and cancelar are references to the caller's own fields and are set here, so a dialog can
    // connect its buttons only after this call.
    ok = new QPushButton(QStringLiteral("OK"), d);
    ok->setObjectName(QStringLiteral("bbOK"));
    // As the default button, OK answers the Enter key in the dialog.
    ok->setDefault(true);
    cancelar = new QPushButton(QStringLiteral("Cancelar"), d);
    cancelar->setObjectName(QStringLiteral("bbCancelar"));
    linha->addWidget(ok);
    linha->addWidget(cancelar);
    lay->addLayout(linha);
}

QComboBox* porta(QWidget* pai, const QStringList& lista, const QString& texto = QString())
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QStringLiteral("cbPorta"));
    // Editable, so that a port outside the list can be typed. The dialogs therefore read
    // currentText and not the index.
    c->setEditable(true);
    c->addItems(lista);
    // Filling an empty combo box selects its first entry, so the text is set after addItems. With
    // the default argument the box opens blank instead of showing LPT1.
    c->setEditText(texto);
    return c;
}

}  // namespace config_impressoras

namespace ci = config_impressoras;

// ====================================================================== receipt header

TFCabecalhoImpressoraTermica::TFCabecalhoImpressoraTermica(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FCabecalhoImpressoraTermica"));
    setWindowTitle(QStringLiteral("Cabeçalho de Impressão \"Cupom Adicional\""));
    auto* lay = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("Cabeçalho"), this);
    auto* form = new QFormLayout(grupo);
    for (int i = 0; i < 5; ++i) {
        edtCabecalho[i] = new QLineEdit(grupo);
        // Names and labels count from 1 while the array counts from 0: edtCabecalho[0] is
        // "edtCabecalho1" and belongs to the key Cabecalho1.
        edtCabecalho[i]->setObjectName(QStringLiteral("edtCabecalho%1").arg(i + 1));
        edtCabecalho[i]->setMaxLength(60);
        edtCabecalho[i]->setMinimumWidth(420);
        form->addRow(QStringLiteral("Linha %1 :").arg(i + 1), edtCabecalho[i]);
    }
    lay->addWidget(grupo);
    auto* rodape = new QGroupBox(QStringLiteral("Rodapé"), this);
    auto* lr = new QVBoxLayout(rodape);
    mmRodape = new QPlainTextEdit(rodape);
    mmRodape->setObjectName(QStringLiteral("mmRodape"));
    mmRodape->setFixedHeight(70);
    lr->addWidget(mmRodape);
    lay->addWidget(rodape);
    ci::botoes(this, lay, bbOK, bbCancelar);
    connect(bbOK, &QPushButton::clicked, this, &TFCabecalhoImpressoraTermica::bbOKClick);
    connect(bbCancelar, &QPushButton::clicked, this, &TFCabecalhoImpressoraTermica::bbCancelarClick);
    // Last, because it writes into the edits and the footer box created above.
    FormCreate();
}

void TFCabecalhoImpressoraTermica::FormCreate()
{
    // A key that gives an empty text leaves its line blank. All five lines are trimmed on the way
    // in, whatever spaces the file holds.
    for (int i = 0; i < 5; ++i)
        edtCabecalho[i]->setText(LerValorIni(ci::ini(), QStringLiteral("CabecalhoCupom"), QStringLiteral("Cabecalho%1").arg(i + 1)).trimmed());
    mmRodape->setPlainText(ci::ler("RodapeCupom", "Rodape1"));
}

void TFCabecalhoImpressoraTermica::bbOKClick()
{
    for (int i = 0; i < 4; ++i)
        GravarValorIni(ci::ini(), QStringLiteral("CabecalhoCupom"), QStringLiteral("Cabecalho%1").arg(i + 1), edtCabecalho[i]->text().trimmed());
    // The fifth line is stored as typed. FormCreate trims it when it fills the window, so outer
    // spaces remain in the file but do not show here.
    ci::gravar("CabecalhoCupom", "Cabecalho5", edtCabecalho[4]->text());
    // An INI value holds one line: the footer's first line is what comes back.
    ci::gravar("RodapeCupom", "Rodape1", mmRodape->toPlainText().section(QLatin1Char('\n'), 0, 0));
    accept();
}

// Leaves the file as it was, since the edits reach it only through bbOKClick.
void TFCabecalhoImpressoraTermica::bbCancelarClick() { reject(); }

// ====================================================================== DR-700

TfConfigurarImpDR700::TfConfigurarImpDR700(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fConfigurarImpDR700"));
    setWindowTitle(QStringLiteral("Configuração Impressora DARUMA DR700"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    QStringList portas{QStringLiteral("LPT1")};
    for (int i = 1; i <= 9; ++i) portas << QStringLiteral("COM%1").arg(i);
    // "DEFAULT" is what the box shows until a port has been saved; LerConfiguracaoDR700 replaces
    // it only with a stored value that is not empty.
    cbPorta = ci::porta(this, portas, QStringLiteral("DEFAULT"));
    form->addRow(QStringLiteral("Porta :"), cbPorta);
    seLinhas = new QSpinBox(this);
    seLinhas->setObjectName(QStringLiteral("seLinhas"));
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
    ci::botoes(this, lay, bbOK, bbCancelar);

    connect(bbOK, &QPushButton::clicked, this, &TfConfigurarImpDR700::bbOKClick);
    connect(bbCancelar, &QPushButton::clicked, this, &TfConfigurarImpDR700::bbCancelarClick);
    connect(sbStatusImpressora, &QPushButton::clicked, this, &TfConfigurarImpDR700::sbStatusImpressoraClick);
    connect(sbImprimirArquivo, &QPushButton::clicked, this, &TfConfigurarImpDR700::sbImprimirArquivoClick);
    connect(sbImprimirTexto, &QPushButton::clicked, this, &TfConfigurarImpDR700::sbImprimirTextoClick);
    connect(sbTemp, &QPushButton::clicked, this, &TfConfigurarImpDR700::sbTempClick);
    connect(bbChamaExecutavel, &QPushButton::clicked, this, &TfConfigurarImpDR700::bbChamaExecutavelClick);
    // Runs once the combo, the spin box and the check box exist, since it sets all three.
    LerConfiguracaoDR700();
}

void TfConfigurarImpDR700::LerConfiguracaoDR700()
{
    const QString p = ci::ler("DR700", "PORTA");
    // An empty PORTA keeps the text given by the constructor instead of blanking the box.
    if (!p.isEmpty()) cbPorta->setEditText(p);
    // toInt gives 0 for a missing or non-numeric value, and the spin box holds the number to its
    // range of 0 to 20: a stored "25" shows as 20 and is saved as 20 at the next OK.
    seLinhas->setValue(ci::ler("DR700", "LINHAS").trimmed().toInt());
    ckUsar->setChecked(ci::ler("DR700", "USAR").trimmed() == QLatin1String("SIM"));
}

// Saves without closing: there is no accept here, so the window stays open for the test buttons
// and is left through Cancelar, which does not undo what was saved.
void TfConfigurarImpDR700::bbOKClick()
{
    ci::gravar("DR700", "PORTA", cbPorta->currentText());
    ci::gravar("DR700", "LINHAS", QString::number(seLinhas->value()));
    ci::gravar("DR700", "USAR", ci::simNao(ckUsar->isChecked()));
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Dados registrados com sucesso."));
}

void TfConfigurarImpDR700::bbCancelarClick() { reject(); }

void TfConfigurarImpDR700::sbStatusImpressoraClick()
{
    // Only the positive answer has a message here; on false this handler says nothing itself,
    // unlike the two print tests below.
    if (TImpTermica::Impressao_Direto_StatusImpressora(cbPorta->currentText())) ShowMessage(QStringLiteral("OK... Impressora Ligada."));
}

void TfConfigurarImpDR700::sbImprimirArquivoClick()
{
    const QString porta = cbPorta->currentText();
    // The status is asked before the print, so a printer that does not answer gets no data and the
    // user learns why nothing came out.
    if (!TImpTermica::Impressao_Direto_StatusImpressora(porta)) {
        ShowMessage(QStringLiteral("Atenção... Impressora Desligada."));
        return;
    }
    // An EKorva raised while the file is printed ends as a message and the dialog stays usable,
    // for instance to choose another file.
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
    // Reached only after the status check above. The text goes out as it stands in the box, which
    // may also be empty.
    TImpTermica::Impressao_Direto_ImprimirLinha(porta, edtTexto->text(), false);
}

void TfConfigurarImpDR700::sbTempClick()
{
    const QString f = Dialogs().OpenFileName(QStringLiteral("Arquivo para Impressão teste"), edtArquivo->text(),
                                             QtFileFilter(QStringLiteral("Texto|*.txt")));
    // An empty name means that no file was chosen, and the path already in the box is kept.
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

// ====================================================================== MP-20

TfConfigMP20::TfConfigMP20(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fConfigMP20"));
    setWindowTitle(QStringLiteral("Configuração Impressora Bematech MP 20"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // No starting text is given, so the box is blank until RetornaDadosINI fills it when the
    // window is shown.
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

    connect(bbOK, &QPushButton::clicked, this, &TfConfigMP20::bbOKClick);
    connect(bbCancelar, &QPushButton::clicked, this, &TfConfigMP20::bbCancelarClick);
    connect(btnStatusPorta, &QPushButton::clicked, this, &TfConfigMP20::btnStatusPortaClick);
    connect(btnAutenticacao, &QPushButton::clicked, this, &TfConfigMP20::btnAutenticacaoClick);
}

void TfConfigMP20::showEvent(QShowEvent* e)
{
    // The fields are filled here and not in the constructor, so a dialog object shown a second
    // time starts again from the stored values and a fresh test text.
    QDialog::showEvent(e);
    FormShow();
    RetornaDadosINI();
}

void TfConfigMP20::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // ActivationChange arrives both when the window gains and when it loses activation;
    // isActiveWindow keeps the gain only. The three settings then show what the file holds.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) RetornaDadosINI();
}

void TfConfigMP20::FormShow()
{
    edtTextoAutenticacao->setText(QStringLiteral("Autencicacao ") + Clock::Today().toString(QStringLiteral("dd-MM-yyyy")));
}

void TfConfigMP20::RetornaDadosINI()
{
    // Unlike the DR-700 dialog, an empty PORTA is put in the box as it is, since this window has
    // no substitute port text.
    cbPorta->setEditText(ci::ler("MP20", "PORTA"));
    edtAutDescr->setText(ci::ler("MP20", "AUTDESCR"));
    ckUsar->setChecked(ci::ler("MP20", "USAR").trimmed() == QLatin1String("SIM"));
}

void TfConfigMP20::btnStatusPortaClick()
{
    // On false the handler leaves without a line in mmStatus or a message of its own.
    if (!TImpTermica::Impressao_Direto_StatusImpressora(cbPorta->currentText())) return;
    mmStatus->appendPlainText(QStringLiteral("OK... Impressora ligada."));
    ShowMessage(QStringLiteral("OK... Impressora Ligada."));
}

void TfConfigMP20::btnAutenticacaoClick()
{
    const QString porta = cbPorta->currentText();
    // Same order as the DR-700 tests: status first, then the line, so the text is sent only to a
    // printer that reported itself ready.
    if (!TImpTermica::Impressao_Direto_StatusImpressora(porta)) {
        ShowMessage(QStringLiteral("Atenção... Impressora Desligada."));
        return;
    }
    TImpTermica::Impressao_Direto_ImprimirLinha(porta, edtTextoAutenticacao->text(), false);
}

void TfConfigMP20::bbOKClick()
{
    // The three keys are the ones RetornaDadosINI reads back; a new field has to be added to both
    // methods.
    ci::gravar("MP20", "PORTA", cbPorta->currentText());
    ci::gravar("MP20", "AUTDESCR", edtAutDescr->text());
    ci::gravar("MP20", "USAR", ci::simNao(ckUsar->isChecked()));
    accept();
}

void TfConfigMP20::bbCancelarClick() { reject(); }
