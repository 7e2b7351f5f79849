/*
 * Builds a window with an animation beside a label that starts empty; TextoInformado reads back
 * whatever the label holds, and the animation runs from FormShow until the destructor.
 */
#include "shell/uVelarim_Informar.h"

#include <QHBoxLayout>
#include <QLabel>

TfVelarim_Informar* fVelarim_Informar = nullptr;

TfVelarim_Informar::TfVelarim_Informar(QWidget* owner) : TJanelaEspera(owner, QStringLiteral("Pesquisa..."))
{
    setObjectName(QStringLiteral("fVelarim_Informar"));
    Animacao = new TAnimacaoEspera(this);
    lblInformacao = new QLabel(this);
    lblInformacao->setObjectName(QStringLiteral("lblInformacao"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(15);
    f.setBold(true);
    lblInformacao->setFont(f);
    QPalette pal = lblInformacao->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 128, 128));  // teal
    lblInformacao->setPalette(pal);
    lblInformacao->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Animacao, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(lblInformacao, 1);
    resize(420, 90);
}

TfVelarim_Informar::~TfVelarim_Informar()
{
    Animacao->Stop();
    // If the global has since been given to another window it must keep pointing there; a match is
    // reset so that no pointer to a freed window remains.
    if (fVelarim_Informar == this) fVelarim_Informar = nullptr;
}

QString TfVelarim_Informar::TextoInformado() const { return lblInformacao->text(); }

void TfVelarim_Informar::FormShow()
{
    Animacao->Start();
    EsperarProcessando(200);
}
