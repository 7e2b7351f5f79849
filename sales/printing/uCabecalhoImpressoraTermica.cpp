/*
 * Edits the header lines and the footer of the thermal receipt, which live in the shared settings
 * file. The constructor builds the fields and ends with FormCreate, which fills them from the
 * file. From then on the window works on its own copy: bbOKClick checks the footer, writes the
 * values back and closes, while Cancel closes without writing.
 */
#include "sales/printing/uCabecalhoImpressoraTermica.h"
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


// ====================================================================== receipt header

TFCabecalhoImpressoraTermica::TFCabecalhoImpressoraTermica(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FCabecalhoImpressoraTermica"));
    setWindowTitle(QStringLiteral("Cabeçalho de Impressão \"Cupom Adicional\""));
    auto* lay = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("Cabeçalho"), this);
    auto* form = new QFormLayout(grupo);
    for (int i = 0; i < 5; ++i) {
        // Index i goes with the key Cabecalho(i + 1), in reading as in saving: edtCabecalho[0]
        // holds Cabecalho1 and edtCabecalho[4] holds Cabecalho5.
        edtCabecalho[i] = new QLineEdit(grupo);
        edtCabecalho[i]->setObjectName(QStringLiteral("edtCabecalho%1").arg(i + 1));
        // The limit also applies to text set by code, so a longer value in the file is cut to 60
        // characters on loading and saved that way by OK.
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
    // botoes creates both buttons and assigns them to the members, so it has to run before the
    // connects below.
    ci::botoes(this, lay, bbOK, bbCancelar);
    connect(bbOK, &QPushButton::clicked, this, [this] { RunHandler([this] { bbOKClick(); }); });
    connect(bbCancelar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbCancelarClick(); }); });
    FormCreate();
}

void TFCabecalhoImpressoraTermica::FormCreate()
{
    for (int i = 0; i < 5; ++i)
        edtCabecalho[i]->setText(LerValorIni(ci::ini(), QStringLiteral("CabecalhoCupom"), QStringLiteral("Cabecalho%1").arg(i + 1)).trimmed());
    mmRodape->setPlainText(ci::ler("RodapeCupom", "Rodape1"));
}

void TFCabecalhoImpressoraTermica::bbOKClick()
{
    // The receipt prints its footer on one line and the file keeps one: a second line typed
    // would be lost without a word, so it is refused and nothing is written.
    const QString rodape = mmRodape->toPlainText().trimmed();
    if (rodape.contains(QLatin1Char('\n'))) {
        ShowMessage(QStringLiteral("Atenção...\rO rodapé do cupom é impresso em uma linha só: escreva-o numa linha, sem quebras."));
        mmRodape->setFocus();
        return;
    }
    // Stops before index 4, because the fifth line is saved without trimming, just below.
    for (int i = 0; i < 4; ++i)
        GravarValorIni(ci::ini(), QStringLiteral("CabecalhoCupom"), QStringLiteral("Cabecalho%1").arg(i + 1), edtCabecalho[i]->text().trimmed());
    ci::gravar("CabecalhoCupom", "Cabecalho5", edtCabecalho[4]->text());
    ci::gravar("RodapeCupom", "Rodape1", rodape);
    // Reached only after the last write, so an exception in one of them leaves the window open
    // with the typed text.
    accept();
}

void TFCabecalhoImpressoraTermica::bbCancelarClick() { reject(); }

