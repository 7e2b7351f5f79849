/*
 * Asks the operator how a reduction percentage is to be applied and keeps the answer for the
 * caller to read after the dialog closes. The constructor builds the controls, connects them and
 * selects option 1. The radio buttons are the only record of the option: TipoAjuste reads them,
 * and rgTipoAjusteClick shows or hides the percentage field from it. Nothing is recalculated here.
 */
#include "fiscal/UNotaFiscal_Ajustar_RedBCICMS.h"
#include "platform/Formats.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfNotaFiscal_Ajustar_RedBCICMS::TfNotaFiscal_Ajustar_RedBCICMS(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fNotaFiscal_Ajustar_RedBCICMS"));
    setWindowTitle(QStringLiteral("Ajustar e Recalcular"));
    auto* v = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("Tipo de Ajuste : "), this);
    auto* gv = new QVBoxLayout(grupo);
    rgTipoAjuste0 = new QRadioButton(QStringLiteral("Pegar o valor da Redução direto no cadastro de Produtos."), grupo);
    rgTipoAjuste1 = new QRadioButton(QStringLiteral("Aplicar um valor especifico para todos os itens."), grupo);
    gv->addWidget(rgTipoAjuste0);
    gv->addWidget(rgTipoAjuste1);
    v->addWidget(grupo);
    auto* linha = new QHBoxLayout;
    lblReducao = new QLabel(QStringLiteral("(%)-Redução da Base de Calculo do ICMS : "), this);
    edtRedBaseCalcICMS = new QLineEdit(QStringLiteral("0,00"), this);
    edtRedBaseCalcICMS->setObjectName(QStringLiteral("edtRedBaseCalcICMS"));
    edtRedBaseCalcICMS->setAlignment(Qt::AlignRight);
    lblPorcento = new QLabel(QStringLiteral("%"), this);
    linha->addWidget(lblReducao);
    linha->addWidget(edtRedBaseCalcICMS);
    linha->addWidget(lblPorcento);
    v->addLayout(linha);
    auto* botoes = new QHBoxLayout;
    bbOK = new QPushButton(QStringLiteral("Processar"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    botoes->addStretch();
    botoes->addWidget(bbOK);
    botoes->addWidget(bbCancelar);
    v->addLayout(botoes);
    connect(bbOK, &QPushButton::clicked, this, &TfNotaFiscal_Ajustar_RedBCICMS::bbOKClick);
    connect(bbCancelar, &QPushButton::clicked, this, &TfNotaFiscal_Ajustar_RedBCICMS::bbCancelarClick);
    // One connection serves both options: the buttons exclude each other inside the group box, so
    // once one is chosen, any change of option toggles this one too.
    connect(rgTipoAjuste0, &QRadioButton::toggled, this, &TfNotaFiscal_Ajustar_RedBCICMS::rgTipoAjusteClick);
    rgTipoAjuste1->setChecked(true);
    // Called by hand because selecting option 1 while neither was checked does not toggle
    // rgTipoAjuste0, so its signal has not run the slot.
    rgTipoAjusteClick();
    // Esc and the window's close button do not pass through bbCancelarClick, so on a new dialog
    // this value is what they leave for the caller.
    bConfirmar = false;
}

int TfNotaFiscal_Ajustar_RedBCICMS::TipoAjuste() const { return rgTipoAjuste0->isChecked() ? 0 : 1; }

// Any value other than 0 selects option 1.
void TfNotaFiscal_Ajustar_RedBCICMS::SetTipoAjuste(int i) { (i == 0 ? rgTipoAjuste0 : rgTipoAjuste1)->setChecked(true); }

Money TfNotaFiscal_Ajustar_RedBCICMS::Percentual() const
{
    // The field is read even while it is hidden, so check TipoAjuste before using the percentage.
    // Rounding affects the returned value only, not the text in the field.
    return ValorDigitado(edtRedBaseCalcICMS->text(), 4).roundedHalfUp(2);
}

void TfNotaFiscal_Ajustar_RedBCICMS::bbOKClick()
{
    // Set before accept(), so code that reacts to the dialog's closing already finds the answer.
    bConfirmar = true;
    accept();
}

void TfNotaFiscal_Ajustar_RedBCICMS::bbCancelarClick()
{
    bConfirmar = false;
    reject();
}

void TfNotaFiscal_Ajustar_RedBCICMS::rgTipoAjusteClick()
{
    const bool especifico = TipoAjuste() == 1;
    lblReducao->setVisible(especifico);
    edtRedBaseCalcICMS->setVisible(especifico);
    lblPorcento->setVisible(especifico);
}
