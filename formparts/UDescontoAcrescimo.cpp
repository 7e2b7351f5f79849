/*
 * Builds a small modal dialog that collects an operation and an amount and leaves both in its
 * widgets for the caller to read. The buttons and the F12 and Escape keys meet in confirma and
 * cancela, which both end in done(). There `confirmou`, not the code passed in, decides whether
 * the dialog counts as accepted.
 */
#include "formparts/UDescontoAcrescimo.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "formparts/ValorCortado.h"

TFDescontoAcrescimo::TFDescontoAcrescimo(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FDescontoAcrescimo"));
    setWindowTitle(QStringLiteral("Desconto ou Acréscimo"));
    auto* grade = new QGridLayout(this);
    ComboOperacao = new QComboBox(this);
    ComboOperacao->setObjectName(QStringLiteral("ComboOperacao"));
    // The caller reads the operation by index, so the order is fixed: the blank entry holds index
    // 4 and the cancelling one is 5.
    ComboOperacao->addItems({QStringLiteral("Desconto em Dinheiro"), QStringLiteral("Desconto Percentual"),
                             QStringLiteral("Acréscimo em Dinheiro"), QStringLiteral("Acréscimo Percentual"), QString(),
                             QStringLiteral("Cancelar Desconto ou Acréscimo")});
    ComboOperacao->setCurrentIndex(0);
    EditEntrada = new QLineEdit(this);
    EditEntrada->setObjectName(QStringLiteral("EditEntrada"));
    // Ten characters are enough for 999.999,99.
    EditEntrada->setMaxLength(10);
    EditEntrada->setAlignment(Qt::AlignRight);
    EditEntrada->setText(QStringLiteral("0,00"));
    btnConfirma = new QPushButton(QStringLiteral("&Confirma (F12)"), this);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    btnCancelar = new QPushButton(QStringLiteral("Ca&ncelar (ESC)"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Buttons in a dialog are auto-default unless told otherwise; with this off, Enter in the
    // amount does not press one of them.
    btnConfirma->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    grade->addWidget(new QLabel(QStringLiteral("Operação :"), this), 0, 0);
    grade->addWidget(ComboOperacao, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Valor :"), this), 1, 0);
    grade->addWidget(EditEntrada, 1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirma);
    botoes->addWidget(btnCancelar);
    grade->addLayout(botoes, 2, 0, 1, 2);
    connect(btnConfirma, &QPushButton::clicked, this, &TFDescontoAcrescimo::confirma);
    connect(btnCancelar, &QPushButton::clicked, this, &TFDescontoAcrescimo::cancela);
    setFixedSize(360, 130);
    confirmou = false;
}

Money TFDescontoAcrescimo::Valor() const
{
    Money v;
    // A text that cannot be read gives zero, the same as a typed zero; 12,345 gives 12.34.
    if (!VendaValores::LeValorCortado(EditEntrada->text(), v)) return Money();
    return v;
}

void TFDescontoAcrescimo::confirma()
{
    // Must be set before done(), which would otherwise turn Accepted into Rejected.
    confirmou = true;
    done(QDialog::Accepted);
}

void TFDescontoAcrescimo::cancela()
{
    done(QDialog::Rejected);
}

void TFDescontoAcrescimo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F12) {
        confirma();
        return;
    }
    // Escape is taken here so that it follows the same path as the cancel button.
    if (e->key() == Qt::Key_Escape) {
        cancela();
        return;
    }
    QDialog::keyPressEvent(e);
}

// With `confirmou` set, whatever code comes in leaves as Accepted. Without it, Accepted becomes
// Rejected and other codes pass unchanged.
void TFDescontoAcrescimo::done(int r)
{
    // The modal result follows the confirmation, whatever way the window closes.
    QDialog::done(confirmou ? QDialog::Accepted : (r == QDialog::Accepted ? QDialog::Rejected : r));
}
