/*
 * Builds a window of two labels beside an animation that runs from FormShow until the destructor
 * stops it.
 */
#include "shell/uVelarim_Fechar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfVelarim_Fechar* fVelarim_Fechar = nullptr;

TfVelarim_Fechar::TfVelarim_Fechar(QWidget* owner) : TJanelaEspera(owner, QStringLiteral("..."))
{
    setObjectName(QStringLiteral("fVelarim_Fechar"));
    Animacao = new TAnimacaoEspera(this);
    Label1 = new QLabel(QStringLiteral("Aguarde..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f1(QStringLiteral("Tahoma"));
    f1.setPixelSize(16);
    f1.setBold(true);
    Label1->setFont(f1);
    Label2 = new QLabel(QStringLiteral("Fechando tela..."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont f2(QStringLiteral("Trebuchet MS"));
    f2.setPixelSize(13);
    Label2->setFont(f2);
    auto* texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Animacao, 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    resize(260, 80);
}

TfVelarim_Fechar::~TfVelarim_Fechar()
{
    // Animacao is still alive here, as Qt frees child widgets only after this body ends.
    Animacao->Stop();
    // Cleared only when it points at this window, so freeing another one leaves the registered
    // window reachable.
    if (fVelarim_Fechar == this) fVelarim_Fechar = nullptr;
}

QString TfVelarim_Fechar::TextoInformado() const { return Label2->text(); }

void TfVelarim_Fechar::FormShow()
{
    Animacao->Start();
    // repaint draws at once instead of queueing an event, so both texts are requested before the
    // wait.
    Label1->repaint();
    Label2->repaint();
    EsperarProcessando(200);
}
