/*
 * Asks for one whole number in a small modal window and remembers how the window was closed. The
 * constructor builds the controls and wires both buttons to slots that set bConfirmado before
 * ending the dialog, so whoever opened it tests the flag first and then reads Quantidade().
 */
#include "fiscal/uNotaFiscal_QtdParcelasFatura.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfNotaFiscal_QtdParcelasFatura::TfNotaFiscal_QtdParcelasFatura(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fNotaFiscal_QtdParcelasFatura"));
    setWindowTitle(QStringLiteral("Dados para Faturamento "));
    auto* v = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Quantidade de parcelas / faturas :"), this));
    editQtdParcelas = new QLineEdit(QStringLiteral("1"), this);
    editQtdParcelas->setObjectName(QStringLiteral("editQtdParcelas"));
    // Typing above 999 is blocked, but 0 is valid and the field can still be left empty, so the
    // number read back may be 0.
    editQtdParcelas->setValidator(new QIntValidator(0, 999, editQtdParcelas));
    linha->addWidget(editQtdParcelas);
    v->addLayout(linha);
    auto* botoes = new QHBoxLayout;
    bbtOK = new QPushButton(QStringLiteral("OK"), this);
    bbtOK->setObjectName(QStringLiteral("bbtOK"));
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    // Inside a QDialog a QPushButton is autoDefault and clicks itself on Enter. With that off,
    // Enter reaches keyPressEvent() even while a button has the focus.
    for (QPushButton* b : {bbtOK, bbCancelar}) b->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(bbtOK);
    botoes->addWidget(bbCancelar);
    v->addLayout(botoes);
    connect(bbtOK, &QPushButton::clicked, this, &TfNotaFiscal_QtdParcelasFatura::bbtOKClick);
    connect(bbCancelar, &QPushButton::clicked, this, &TfNotaFiscal_QtdParcelasFatura::bbCancelarClick);
    bConfirmado = false;
}

// " 12 " gives 12; an empty field gives 0, since toInt() returns 0 on failure.
int TfNotaFiscal_QtdParcelasFatura::Quantidade() const { return editQtdParcelas->text().trimmed().toInt(); }

void TfNotaFiscal_QtdParcelasFatura::bbtOKClick()
{
    bConfirmado = true;
    accept();
}

void TfNotaFiscal_QtdParcelasFatura::bbCancelarClick()
{
    bConfirmado = false;
    reject();
}

void TfNotaFiscal_QtdParcelasFatura::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    editQtdParcelas->setFocus();
    editQtdParcelas->selectAll();
}

void TfNotaFiscal_QtdParcelasFatura::keyPressEvent(QKeyEvent* e)
{
    // Enter moves to the next control; it never closes the window by itself.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
